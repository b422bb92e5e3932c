// Internal to the weapons rules: where a disruptor or photon round lands and
// what it splashes there. The two weapons differ only in the reach of their
// splash and in the value their splash effects show.
#pragma once
#include "rules/records.h"
#include "weapons/destruction.h"

// The impact point of a round on the object it met: the object's position
// rounded to integers (halves to even); a miss lands scattered around it by
// a draw 0..19 less 10, x drawn before y. False when the position is not
// finite or beyond the map's limit, a draw fails, or a scattered coordinate
// would leave -32768..32767.
[[nodiscard]] bool WEAPONSIMPACTPOINT(const WORLDOBJECT& met, bool hit, RANDOMWORDS& words, int64_t& x, int64_t& y);

// Deals damage to every object but the one struck whose exact position lies
// less than `radius` from the integer point (x, y) in x, in y and in
// straight-line distance, in slot order over the world count read once.
// Inactive objects and static hazards are never splashed; the shooter may
// be. Each victim first gets a splash effect showing effectValue (none when
// it is 0) and then its damage through the weapon damage route. False at the
// first damage that fails; the caller restores its snapshot.
[[nodiscard]] bool WEAPONSAPPLYSPLASH(GAMESTATE& game, int64_t struck, int64_t x, int64_t y, double radius, int64_t damage,
                        int64_t effectValue, RANDOMWORDS& words, GAMEDAMAGEREPORT& report, int64_t source);
