// Disruptor fire: the hit roll against a miss threshold that grows with range,
// with the disruptor's own damage and with a degraded contact and shrinks with
// the ship's accuracy and inside ion nebulae; the damage that falls off with
// range; the quarter of it that splashes around the impact point; and the
// scatter of a miss. The degraded-contact penalty and the ion-nebula bonus are
// the photon torpedo's too.
//
// The commit is all-or-nothing: a refusal before it starts changes nothing,
// and any failure while it fires restores the match as it was (random words,
// plan, effects and damage included). Every calculation sets its output to 0
// first and refuses an argument outside its range with false; none of them
// changes anything else.
#pragma once
#include "rules/records.h"

// Fires the rounds of the active ship's open disruptor plan, slot by slot:
// each round rolls to hit; a hit deals its range-reduced damage to the
// target, a miss lands scattered around it, and either way a quarter of the
// damage splashes onto every other object within 10 of the impact point. A
// target already out of play takes no more rounds. The rounds fired are
// charged at the end and the plan closes. Seed words, when given, replace
// the match's words as the start of every draw (they themselves are never
// written) and become the match's words on success. The number of rounds
// fired, or 0 when refused or failed.
[[nodiscard]] int64_t GAMECOMMITACTIVEDISRUPTORFIRECONTROL(GAMESTATE& game, const RANDOMWORDS* seedWords);

// penalty + device damage / 2 + distance / 10 - accuracy + 100. Refused for
// an accuracy or device damage outside 0..100, a distance outside 0..32767,
// or a penalty other than 0, 50 and 90.
[[nodiscard]] bool DISRUPTORCALCULATEMISSTHRESHOLD(int64_t accuracy, int64_t deviceDamage, int64_t distance, int64_t penalty,
                                     int64_t& out);

// hit is -1 when the threshold is negative or at most roll + 1, else 0;
// refused for a roll outside 0..99.
[[nodiscard]] bool DISRUPTORROLLHITS(int64_t threshold, int64_t roll, int64_t& hit);

// damage - distance / 120, never below 0; refused for a damage below 1 or a
// distance outside 0..32767.
[[nodiscard]] bool DISRUPTORCALCULATEDAMAGE(int64_t damage, int64_t distance, int64_t& out);

// A quarter of the damage; refused for a negative damage.
[[nodiscard]] bool DISRUPTORCALCULATESPLASHDAMAGE(int64_t damage, int64_t& out);

// coordinate + draw - 10; refused for a draw outside 0..19 or a coordinate
// or result outside -32768..32767.
[[nodiscard]] bool DISRUPTORCALCULATESCATTERCOORDINATE(int64_t coordinate, int64_t draw, int64_t& out);

// What a round assigned at a degraded contact loses from the chance to hit,
// for the disruptor and the photon torpedo alike.
constexpr int64_t DEGRADEDCONTACTPENALTY = 50;

// The threshold penalty of the contact a round was assigned with: none for a
// clear contact (class 2), the penalty for a degraded one (classes 1 and 4).
// Refused for any other class and for a negative penalty.
[[nodiscard]] bool GAMEGETDEGRADEDCONTACTPENALTY(int64_t contactClass, int64_t penalty, int64_t& out);

// 15 for each of the two objects that lies inside an ion nebula (0, 15 or
// 30); an object out of range or not active counts as outside.
int64_t GAMEIONNEBULAACCURACYBONUS(const WORLD& world, int64_t shooter, int64_t target);
