// Drones: guided projectiles launched from the active ship's drone fire
// control, one for every drone assigned to a target. A drone becomes a world
// object of kind 2 named "Drone" near its ship, with its record at the same
// slot of GAMESTATE.DRONES; it fights on its ship's team. Launching costs no
// energy: the racks and the stock limit it. The launch is all-or-nothing: 0
// and the match exactly as before, random words included, when it is
// refused or any drone cannot be launched.
#pragma once
#include "rules/records.h"

// Launches every drone of the active ship's open drone plan; the drones
// launched (at least 1), or 0. A target that is no longer active fails the
// whole launch; a human ship also needs a clear contact (class 2) with each
// target, while a robot's drones go whatever contact was recorded. Draws
// from GAMESTATE.RANDOMWORDS (no seed words); closes the plan on success.
int64_t GAMECOMMITACTIVEDRONEFIRECONTROL(GAMESTATE& game);
