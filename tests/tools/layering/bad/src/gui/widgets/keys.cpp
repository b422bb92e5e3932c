/*
 * Yes-or-no tests on key events, mouse buttons and touches, with nothing kept between calls.
 */
#include "platform/input.h"
bool spacePressed() { return INPUT_KEYPRESSEVENT(57) != 0; }
bool released(const KEYEVENTRECORD& e) { return e.KIND == 2; }
bool named(const KEYEVENTRECORD& e) { return e.KIND == KEYEVENT_RELEASE && INPUT_KEYPRESSEVENT(SCANCODE_SPACE); }
// The mask drops the bits of the other buttons.
bool down() { return (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0; }
bool escape(const KEYEVENTRECORD& key) { return key.SCANCODE == 1; }
bool lifted(long touch) { return INPUT_TOUCHPHASE(touch) == 3; }
