#include "platform/input.h"
bool spacePressed() { return INPUT_KEYPRESSEVENT(57) != 0; }
bool released(const KEYEVENTRECORD& e) { return e.KIND == 2; }
bool named(const KEYEVENTRECORD& e) { return e.KIND == KEYEVENT_RELEASE && INPUT_KEYPRESSEVENT(SCANCODE_SPACE); }
bool down() { return (INPUT_MOUSEBUTTONS() & 1) != 0; }
