// Included only by the rules, weapons and robots themselves and by their tests:
// the rounds a ship could fire of a weapon kind now, which fire control opens
// its plans with and the robot driver plans its shots by.
#pragma once
#include <cstdint>

#include "rules/records.h"

// The rounds available of `kind` to `ship` (the five per-weapon counts), 0
// for an unknown kind.
int64_t weaponRoundsAvailable(const GAMESTATE& game, int64_t ship, int64_t kind);
