// Internal to the weapons rules: the splash of a round around its impact
// point, which the photon torpedo and the disruptor deal alike and differ in
// only by reach and by the value their splash effects show.
#pragma once
#include "rules/records.h"
#include "weapons/destruction.h"

// Deals damage to every object but the one struck whose exact position lies
// less than `radius` from the integer point (x, y) in x, in y and in
// straight-line distance, in slot order over the world count read once.
// Inactive objects and static hazards are never splashed; the shooter may
// be. Each victim first gets a splash effect showing effectValue (none when
// it is 0) and then its damage through the weapon damage route. False at the
// first damage that fails; the caller restores its snapshot.
bool WEAPONSAPPLYSPLASH(GAMESTATE& game, int64_t struck, int64_t x, int64_t y, double radius, int64_t damage,
                        int64_t effectValue, RANDOMWORDS& words, GAMEDAMAGEREPORT& report, int64_t source);
