// Mines and countermeasure pods: the hazards a ship beams into space with its
// transporter. A hazard lives in a world slot of kind 2 (projectile) that
// carries its hazard record, the way a drone carries its own; slots 0..28
// may hold one, slot 29 never. This file creates hazards, deploys them for
// the acting ship and scrambles a ship's sensors for a pod.
//
// Every procedure that changes the match is all-or-nothing: a refusal (-1 or
// false) leaves the match as it was, random words included.
#pragma once
#include "rules/records.h"

// Creates a mine (kind 1) or pod (kind 2) owned by world slot `owner` at
// (x, y) in the lowest free projectile slot, or appended to the world. No
// energy or stock is spent. The new slot, or -1 when the owner is not an
// active non-projectile object with a class character, the position is not
// finite within 1e12, the world counts disagree, or no slot up to 28 is free.
int64_t GAMECREATEENVIRONMENTALHAZARD(GAMESTATE& game, int64_t kind, int64_t owner, double x, double y);

// The acting ship's transporter range, when it has a hazard left to deploy;
// false with range 0 otherwise.
bool GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(const GAMESTATE& game, int64_t& range);

// The acting ship beams a mine or pod to (x, y) within its transporter range:
// one hazard of its stock and one transporter cost are spent. The new slot,
// or -1.
int64_t GAMEDEPLOYENVIRONMENTALHAZARD(GAMESTATE& game, int64_t kind, double x, double y);

// A pod scrambles the sensors of the active ship in the slot by points 0..10
// (the damage saturates at wrecked) and the repair roster follows. A slot
// without an active ship is left alone and gives true.
bool GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(GAMESTATE& game, int64_t slot, int64_t points);
