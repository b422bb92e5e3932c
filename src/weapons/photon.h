// Photon torpedo fire. Photon rounds are fired and resolved within the
// sub-turn: each round meets the first asteroid field, planet or neutron star
// on its line of fire (or its target), rolls to hit against a threshold that
// grows with a fifth of the distance, deals the ship's full photon damage on
// a hit at any range, and splashes an eighth of it onto everything else
// within 20 units of where it lands, hit or miss. A miss lands scattered
// around the object struck.
//
// The commit is all-or-nothing: a refusal before it starts changes nothing,
// and any failure while it fires restores the match as it was, random words
// included. Every calculation sets its output to 0 first and refuses an
// argument outside its range with false.
#pragma once
#include "rules/records.h"
#include "weapons/destruction.h"

// Fires the rounds of the active ship's open photon plan, slot by slot; a
// target already out of play takes no more rounds, and those cost nothing.
// The rounds fired are charged at the end and the plan closes. Seed words,
// when given, replace the match's words as the start of every draw and
// become the match's words on success. The rounds fired, or 0.
[[nodiscard]] int64_t GAMECOMMITACTIVEPHOTONFIRECONTROL(GAMESTATE& game, const RANDOMWORDS* seedWords);

// Photon damage 1 or more, accuracy 0..100, and a launcher that is either
// not fitted (which does not stop photons) or damaged 0..its reliability.
[[nodiscard]] bool GAMEPHOTONCONDITIONALLOWSFIRE(const CLONESHIP& ship);

// penalty + device damage / 2 + distance / 5 - accuracy + 100. Refused for an
// accuracy or device damage outside 0..100, a distance outside 0..32767, or
// a penalty other than 0, 50 and 90.
[[nodiscard]] bool PHOTONCALCULATEMISSTHRESHOLD(int64_t accuracy, int64_t deviceDamage, int64_t distance, int64_t penalty,
                                  int64_t& out);

// As the disruptor's: a hit when the threshold is negative or at most roll
// + 1; refused for a roll outside 0..99.
[[nodiscard]] bool PHOTONROLLHITS(int64_t threshold, int64_t roll, int64_t& hit);

// The full damage, at any distance; refused outside 1..32767.
[[nodiscard]] bool PHOTONCALCULATEDIRECTDAMAGE(int64_t damage, int64_t& out);

// An eighth of the damage; refused outside 1..32767.
[[nodiscard]] bool PHOTONCALCULATESPLASHDAMAGE(int64_t damage, int64_t& out);

// As the disruptor's: coordinate + draw - 10, refused for a draw outside
// 0..19 or a coordinate or result outside -32768..32767.
[[nodiscard]] bool PHOTONCALCULATESCATTERCOORDINATE(int64_t coordinate, int64_t draw, int64_t& out);

// The splash of one round around the integer point (x, y): splash damage to
// every other object within 20, each first shown by a splash effect of
// effectValue (no effect for 0; one above 100 is dropped by the effect batch
// while the damage is still dealt). Refused for a struck slot outside the
// world or a negative damage or effect value; true at once for a splash of
// 0; false when a damage application fails (the caller restores its
// snapshot).
[[nodiscard]] bool GAMEAPPLYPHOTONSPLASH(GAMESTATE& game, int64_t struck, int64_t x, int64_t y, int64_t splash,
                           int64_t effectValue, RANDOMWORDS& words, GAMEDAMAGEREPORT& report, int64_t source);
