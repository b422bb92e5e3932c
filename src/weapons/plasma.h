// Plasma torpedoes: guided projectiles of the drones' family, launched from
// the active ship's plasma fire control. Each becomes a world object of kind
// 2 named "Plasma Torpedo" near its ship, with its record at the same slot of
// GAMESTATE.PLASMAS, on its ship's team. Unlike a drone, each torpedo costs
// its energy from the plasma bank as it is launched, every launching ship
// needs a clear contact with each target, and a target that is no longer
// active is passed over rather than failing the launch. All-or-nothing: 0
// and the match exactly as before when it is refused or fails.
#pragma once
#include "rules/records.h"

// Launches the torpedoes of the active ship's open plasma plan; the
// torpedoes launched (at least 1), or 0. Torpedoes at an inactive target
// stay aboard and cost nothing. Draws from GAMESTATE.RANDOMWORDS; closes the
// plan on success.
[[nodiscard]] int64_t GAMECOMMITACTIVEPLASMAFIRECONTROL(GAMESTATE& game);

// The drone flight of GAMEADVANCEDRONEPROJECTILES on plasma records: a
// torpedo loses 2 points of damage on every move after which it still flies
// (a last point once that goes below 0) and strikes with the damage it
// carried into its last move.
[[nodiscard]] bool GAMEADVANCEPLASMAPROJECTILES(GAMESTATE& game, int64_t slot);
