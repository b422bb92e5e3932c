// Mines and countermeasure pods: the hazards a ship beams into space with its
// transporter. A hazard lives in a world slot of WORLDKIND_PROJECTILE that
// carries its hazard record, the way a drone carries its own; slots 0..28
// may hold one, slot 29 never. This file creates hazards, deploys them for
// the acting ship, and advances them once per sub-turn: a mine detonates when
// anything but another mine comes within 39, damaging all it found; a pod
// scrambles the sensors of hostile ships within 199 and lures the drones and
// plasma torpedoes aimed at its owner onto itself, wearing them down.
//
// GAMECREATEENVIRONMENTALHAZARD, GAMEDEPLOYENVIRONMENTALHAZARD and
// GAMEADVANCEENVIRONMENTALHAZARDS are all-or-nothing: a refusal (-1 or false)
// leaves the match as it was, random words included. The single mine and pod
// steps may write before they fail; their caller restores.
#pragma once
#include "rules/records.h"
#include "weapons/destruction.h"

// Creates a mine (HAZARDKINDMINE) or pod (HAZARDKINDPOD) owned by world slot
// `owner` at (x, y) in the lowest free projectile slot, or appended to the
// world. No energy or stock is spent. The new slot, or -1 when the owner is
// not an active non-projectile object with a class character, the position is not
// finite within 1e12, the world counts disagree, or no slot up to 28 is free.
int64_t GAMECREATEENVIRONMENTALHAZARD(GAMESTATE& game, int64_t kind, int64_t owner, double x, double y);

// The acting ship's transporter range, when it has a hazard left to deploy;
// false with range 0 otherwise.
[[nodiscard]] bool GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(const GAMESTATE& game, int64_t& range);

// The acting ship beams a mine or pod to (x, y) within its transporter range:
// one hazard of its stock and one transporter cost are spent. The new slot,
// or -1.
int64_t GAMEDEPLOYENVIRONMENTALHAZARD(GAMESTATE& game, int64_t kind, double x, double y);

// A pod scrambles the sensors of the active ship in the slot by points 0..10
// (the damage saturates at wrecked) and the repair roster follows. A slot
// without an active ship is left alone and gives true.
[[nodiscard]] bool GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(GAMESTATE& game, int64_t slot, int64_t points);

// One step of every hazard (slot -1), or of the hazard in one slot, during
// operations: slots from the highest down, sharing one copy of the random
// words and one damage report that are kept only when every step succeeds. A
// hazard record out of step with its slot fails the whole advance. A slot
// without a hazard changes nothing and gives true.
[[nodiscard]] bool GAMEADVANCEENVIRONMENTALHAZARDS(GAMESTATE& game, int64_t slot);

// One mine: when any object but another mine or a static hazard lies within
// a rounded 39, the mine leaves play and deals 50 - d to each of them (its
// owner included), a burst recorded before each hit.
[[nodiscard]] bool GAMEADVANCEPROXIMITYMINE(GAMESTATE& game, int64_t mine, RANDOMWORDS& words, GAMEDAMAGEREPORT& report);

// One pod: for each object within a rounded 199, in slot order, a draw 0..10
// of sensor disruption when its class is hostile to the pod's, then a drone
// or torpedo aimed at the owner is retargeted to the pod, and one aimed at
// the pod takes a draw 0..5 of damage.
[[nodiscard]] bool GAMEADVANCECOUNTERMEASUREPOD(GAMESTATE& game, int64_t pod, RANDOMWORDS& words, GAMEDAMAGEREPORT& report);
