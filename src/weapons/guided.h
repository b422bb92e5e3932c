// Internal to the weapons rules: what drones and plasma torpedoes share. A
// guided projectile is launched into a temporary-record slot near its ship
// and then homes on its target; the two families differ only in their
// records, their names, a torpedo's energy and its damage decay, so the
// launch of a plan is written once here for both.
#pragma once
#include "rules/records.h"

// Launches the open drone or plasma plan (kind WEAPON_DRONE or WEAPON_PLASMA)
// of the ship, whose preconditions the caller has checked: snapshot, then for
// each target slot in order and each projectile assigned to it the contact
// test, the free-slot rule, the two offset draws, the record and the slot,
// and for a torpedo its energy; on success the words are kept and the plan
// closed. A drone's inactive target fails the launch, a torpedo's is passed
// over; a human ship's drones and every torpedo need a clear contact. The
// projectiles launched, or 0 with the match exactly as before.
[[nodiscard]] int64_t GUIDEDLAUNCHPLAN(GAMESTATE& game, int64_t ship, WEAPONKIND kind);

// Moves the drones (kind WEAPON_DRONE) or plasma torpedoes (WEAPON_PLASMA)
// of one world slot, or of every slot for -1, for the current sub-turn: see
// GAMEADVANCEDRONEPROJECTILES. False, with the match exactly as before, on
// any failure.
[[nodiscard]] bool GUIDEDADVANCE(GAMESTATE& game, int64_t slot, WEAPONKIND kind);
