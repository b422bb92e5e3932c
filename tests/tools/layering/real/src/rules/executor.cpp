#include "rules/records.h"
// A tree shaped like the real one: no private second name anywhere, and
// each road to a bare code planted once, one a line.
static bool within(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }
bool known(const COMMAND& command) { return command.KIND == COMMANDMOVE || command.KIND == COMMANDSCAN; }
bool blank(const COMMAND& command) { return command.KIND < 1; }
bool beyond(const COMMAND& command) { return command.KIND >= 4; }
bool playable(const COMMAND& command) { return within(command.KIND, COMMANDMOVE, 4); }
COMMAND planned() { return COMMAND{.KIND = 3, .AMOUNT = 4}; }
COMMAND fire() { return COMMAND{2, 5}; }
bool idle(const COMMAND& command) { return command.KIND == 0; }
