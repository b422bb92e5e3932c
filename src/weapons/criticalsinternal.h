// Included only by the rules, weapons and robots themselves and by their tests:
// the undo of a critical attempt inside the residual-damage resolution.
#pragma once
#include <cstdint>

#include "rules/records.h"

struct RESIDUALRESOLUTION;

// Undoes a critical attempt: the resolution record gets its saved copy back
// (all twelve fields) and the match its snapshot, which is released. Always
// step code 0, so a failing step can return it directly.
int64_t GAMEREJECTCRITICALATTEMPT(GAMESTATE& game, RESIDUALRESOLUTION& record, GAMESTATE*& snapshot,
                                  const RESIDUALRESOLUTION& saved);
