// Included only by the rules, weapons and robots themselves and by their tests:
// the tractor move, which a screen orders through the command executor.
#pragma once
#include <cstdint>

#include "rules/records.h"

// Moves the target to (x, y), at most forty units (rounded) from where it is,
// for one unit of tractor energy, and reveals a concealed acting ship: a code
// 1..10. The target keeps its drift, records and locks.
int64_t GAMEMOVEACTIVETRACTORTARGET(GAMESTATE& game, int64_t target, double x, double y);
