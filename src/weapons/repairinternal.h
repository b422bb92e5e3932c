// Included only by the rules, weapons and robots themselves and by their tests:
// the repairs of a ship in a match, which a screen orders through the command
// executor and the robot driver makes for a robot crew.
#pragma once
#include <cstdint>

#include "rules/commands.h"
#include "rules/records.h"

// One device of an active ship, with the damage-control energy it uses (a
// robot crew's single-device repair keeps its energy); the points repaired.
int64_t GAMEREPAIRSHIPDEVICE(GAMESTATE& game, int64_t ship, int64_t kind, int64_t points);
// The deflectors, through their condition or their own roster slot.
int64_t GAMEREPAIRSHIPDEFLECTORS(GAMESTATE& game, int64_t ship, int64_t points);
// A whole plan, checked before anything is repaired; the plan's total.
int64_t GAMEREPAIRSHIPPLAN(GAMESTATE& game, int64_t ship, const GAMEREPAIRPLAN& plan);
