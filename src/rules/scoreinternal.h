// Included only by the rules, weapons and robots themselves and by their tests:
// the damage chain scores a destruction here, and no screen may.
#pragma once
#include <cstdint>

#include "rules/records.h"

// The score of one destruction: true with no change when the two are not
// hostile or the wreck is worth nothing, else the transfer's result.
[[nodiscard]] bool GAMEAPPLYCOMBATSCOREFORDESTRUCTION(GAMESTATE& game, int64_t victim, int64_t destroyer, int64_t mode);
