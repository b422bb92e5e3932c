// Included only by the rules, weapons and robots themselves and by their tests:
// the purge of a slot that the damage chain, the projectiles and the hazards
// take inside the snapshot of the operation that started them. It is not
// all-or-nothing by itself: a false result leaves a partly purged match that
// the caller restores.
#pragma once
#include <cstdint>

#include "rules/records.h"

// Takes the slot out of play: its projectile and hazard records, every ship's
// fire-control plans aimed at it, and (recursively, in ascending slot order)
// every drone or plasma torpedo homing on it. False for a slot outside the
// world, or when a plan refuses to let go of the slot.
[[nodiscard]] bool GAMEDEACTIVATEWORLDOBJECTTARGET(GAMESTATE& game, int64_t slot);
