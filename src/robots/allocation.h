// Robot energy allocation: how a robot ship spreads its power over its banks
// once per turn, right after its turn plan. Starting from an empty pool it
// fills, in this order: one step of signal masking when it would rather hide;
// damage control when a device is due for repair; the deflectors at their
// bare requirement; the weapons its strategy calls for; sensors, warp drive,
// transporter and tractor; and last every free unit into the deflectors.
// What it powers follows its posture and strategy, the distance of the
// nearest hostile object, each device's condition and the bank modes. The
// campaign's escort template allocates its own way while it sails with the
// player's team. No random draws.
//
// This file also holds the rule which device a robot repairs first.
//
// The allocating procedures write only the ship's energy pool, and only when
// they succeed: a refusal leaves the pool as it was. A request that cannot be
// met in full is no refusal; the bank gets fewer whole steps, or none.
#pragma once
#include <cstdint>

#include "rules/records.h"

// True when an installed device of kind 0..16 has at least the damage of the
// ship's posture (posture 2: `unalerted`, any other: `otherwise`), or, with a
// `strategy4` threshold above 0 and strategy 4, at least that. False for a
// negative threshold and an unfitted device.
[[nodiscard]] bool GAMEROBOTREPAIRTHRESHOLDREACHED(const CLONESHIP& ship, int64_t kind, int64_t unalerted, int64_t otherwise,
                                     int64_t strategy4);
// The device kind a robot repairs first, -1 when none is due.
int64_t GAMEROBOTSELECTREPAIRCONDITION(const CLONESHIP& ship);

// out = a * b; false (out 0) for a negative factor or a product above 2147483647.
[[nodiscard]] bool GAMEROBOTCALCULATEMAXIMUM(int64_t a, int64_t b, int64_t& out);
// Moves up to `wanted` (capped by a limited bank's limit and by what is
// free) into an empty bank, in whole steps of its requirement. True with
// nothing done for bank -1 and for less than one step; false for an invalid
// bank, a negative want, a bank that already holds energy or a requirement
// below 1.
[[nodiscard]] bool GAMEROBOTALLOCATEBANK(CLONESHIP& ship, int64_t bank, int64_t wanted);
// The same, asking a limited bank for its whole limit whatever is wanted.
[[nodiscard]] bool GAMEROBOTALLOCATECONFIGUREDBANK(CLONESHIP& ship, int64_t bank, int64_t wanted);

// Distance to the nearest hostile object the robot may attack; false
// (distance 0) when there is none.
[[nodiscard]] bool GAMEROBOTTARGETDISTANCE(const GAMESTATE& game, int64_t ship, double& distance);
// Would the robot rather hide behind its signal masking this turn.
[[nodiscard]] bool GAMEROBOTPREFERSMASKING(const GAMESTATE& game, int64_t ship, double distance, bool hasTarget);

// The steps of one allocation, in the order they run.
[[nodiscard]] bool GAMEROBOTALLOCATEMASKINGMINIMUM(CLONESHIP& ship, bool prefersMasking);
[[nodiscard]] bool GAMEROBOTALLOCATEDEFENSIVEENERGY(CLONESHIP& ship);
[[nodiscard]] bool GAMEROBOTALLOCATEWEAPONENERGY(CLONESHIP& ship, double distance, bool hasTarget);
[[nodiscard]] bool GAMEROBOTALLOCATESUPPORTENERGY(CLONESHIP& ship, double distance, bool hasTarget);

// The whole allocation of one active robot ship with a valid plan; false,
// with its pool unchanged, when any step refuses.
[[nodiscard]] bool GAMEALLOCATEROBOTENERGY(GAMESTATE& game, int64_t ship);
