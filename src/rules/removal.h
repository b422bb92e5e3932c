// Removal from play: a world object that is destroyed, detonates or burns
// out, together with every plan and projectile that would otherwise keep
// pointing at it, and a whole ship taken out of the match with its world
// object and its place in the operations schedule. Removal never deletes a
// slot: the slot stays in the world with ACTIVE 0 and the world count stays.
//
// GAMEDEACTIVATESHIP is all-or-nothing: a refusal leaves the match as it was.
// The purge of a single slot, which is not, is the rules' own
// (rules/removalinternal.h).
#pragma once
#include "rules/records.h"

// Returns the rounds the ship's five plans (photon, pulser, disruptor, drone,
// plasma) hold against the slot to their pools; a plan that does not reach
// the slot is skipped. False at the first plan that refuses, and for a
// negative slot.
[[nodiscard]] bool GAMECLEARREMOVEDTARGET(CLONESHIP& ship, int64_t slot);

// Takes an active ship out of play during operations: its plans cancelled and
// closed, an armed self-destruct dropped, its world object removed, its
// schedule entry retired (the action passes on when it was acting). When the
// removal ends the turn, the turn waits for the continue command.
[[nodiscard]] bool GAMEDEACTIVATESHIP(GAMESTATE& game, int64_t ship);
