// Pulser fire and the line of fire. A pulser round travels the straight line
// from the firing ship to its target and strikes the first asteroid field,
// planet or neutron star close enough to that line, or else the target; its
// damage falls with the pulser's own damage and with the range.
//
// The line-of-fire resolver is shared: photon rounds use it to find what they
// strike, and the robots use it to check a clear line before they fire. It
// works in the earlier game's whole-degree bearings (57.3 degrees per radian)
// and keeps that game's habit of never wrapping a bearing difference across
// 0/360.
//
// The commit is all-or-nothing: a refusal before it starts changes nothing,
// and any failure while it fires restores the match as it was (random words,
// plan, effects and damage included). The other procedures refuse bad
// arguments with false and set their outputs to 0 (the resolver's hit to -1);
// the only thing they change is the random words they are given.
#pragma once
#include "rules/records.h"
#include "rules/world.h"

// Fires the active ship's open pulser plan, one round at a time, slot by slot:
// each round strikes what its line of fire meets, records its tactical effect
// and deals its damage; a target already out of play takes no more rounds.
// The rounds fired are charged at the end and the plan closes. Seed words,
// when given, replace the match's words as the start of every draw and become
// the match's words on success. The number of rounds fired, or 0 when refused
// or failed.
[[nodiscard]] int64_t GAMECOMMITACTIVEPULSERFIRECONTROL(GAMESTATE& game, const RANDOMWORDS* seedWords);

// Asteroid fields, planets and neutron stars stand in a line of fire.
[[nodiscard]] bool PULSEROBJECTCANOBSTRUCT(WORLDKIND kind);

// The distance between two positions rounded to the nearest integer, halves
// to even; false when it is not a number or above 32767.
[[nodiscard]] bool PULSERINTEGERDISTANCE(WORLDPOSITION a, WORLDPOSITION b, int64_t& out);

// The earlier game's bearing 0..359 in whole degrees from a to b: false when
// a coordinate difference is not a number or exceeds 32767 in magnitude, or
// when the two positions are equal.
[[nodiscard]] bool PULSERORIGINALBEARING(WORLDPOSITION a, WORLDPOSITION b, int64_t& out);

// The damage of one round: base - base * device damage / 100 - range / 20,
// never below 0. False for base <= 0, device damage outside 0..100, range
// outside 0..32767, or a base so large that base * device damage would leave
// 31 bits.
[[nodiscard]] bool GAMECALCULATEPULSERDAMAGE(int64_t baseDamage, int64_t deviceDamage, int64_t range, int64_t& out);

// The presentation draws of one round: the shown value (damage -1..+2, never
// below 0; 0 for a round of no damage), the impact offsets -3..4 and the
// effect seed; a class B shooter's beam then spends 200 more draws (two per
// beat when the earlier game's sound is on). False when a draw fails.
[[nodiscard]] bool GAMECONSUMEPULSERPRESENTATIONRANDOM(RANDOMWORDS& words, int64_t damage, bool classB, bool sound,
                                         int64_t& shown, int64_t& offsetX, int64_t& offsetY, int32_t& seed);

// The world object struck by a line of fire from shooter at target: the
// nearest blocking obstacle nearer than the target, or the target itself. An
// asteroid field within 20 of the line costs one draw from words (values above
// 50 block), even when it blocks anyway. False when the world, the two
// objects or a distance or bearing on the way cannot be used, and when a draw
// fails; hit must then not be used.
[[nodiscard]] bool PULSERRESOLVEIMPACTWORLDOBJECT(const WORLD& world, int64_t target, int64_t shooter, RANDOMWORDS& words,
                                    int64_t& hit);
