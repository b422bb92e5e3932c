// Drones: guided projectiles launched from the active ship's drone fire
// control, one for every drone assigned to a target. A drone becomes a world
// object of WORLDKIND_PROJECTILE named "Drone" near its ship, with its record
// at the same slot of GAMESTATE.DRONES; it fights on its ship's team.
// Launching costs no energy: the racks and the stock limit it. The launch is
// all-or-nothing: 0 and the match exactly as before, random words included,
// when it is refused or any drone cannot be launched.
#pragma once
#include "rules/records.h"

// Launches every drone of the active ship's open drone plan; the drones
// launched (at least 1), or 0. A target that is no longer active fails the
// whole launch; a human ship also needs a clear contact (class 2) with each
// target, while a robot's drones go whatever contact was recorded. Draws
// from GAMESTATE.RANDOMWORDS (no seed words); closes the plan on success.
[[nodiscard]] int64_t GAMECOMMITACTIVEDRONEFIRECONTROL(GAMESTATE& game);

// Moves the drone of one world slot (0..29), or of every slot (-1), for the
// current sub-turn, in ascending slot order. A drone moves only in the
// sub-turns its speed's movement schedule holds, at most 40 units straight
// at its target's position. Ending a move within 10 units it arrives: its
// burst is recorded, it leaves play, and its damage goes to the target on
// behalf of its ship (or of itself, when no ship launched it). Having flown
// its range, or finding its target gone, it leaves play without damage.
// Refused (false) outside operations and for a slot outside -1..29; false,
// with the match exactly as before, when a record is inconsistent or a burst
// or damage fails.
[[nodiscard]] bool GAMEADVANCEDRONEPROJECTILES(GAMESTATE& game, int64_t slot);
