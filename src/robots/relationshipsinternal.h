// Internal to the robot rules: a ship's regard for world objects read once
// for a search over many slots, so the search asks the ship's own questions
// (is it active, a campaign opponent, which rule set) once and not per slot.
#pragma once
#include <cstdint>

#include "rules/records.h"

// What GAMEROBOTRELATIONSHIPFOROBJECT takes from the ship that asks.
struct ROBOTVIEW {
  int64_t OWN = -1;          // the ship's world slot; -1: the ship regards every slot as neutral
  int64_t OPPONENT = 0;      // -1: a campaign opponent, which regards only ships and projectiles
  int64_t AUTHORED = 0;      // -1: authored team bytes decide, not the class table
  int64_t CLASSCHAR = 0;
};

void ROBOTVIEWREAD(ROBOTVIEW& view, const GAMESTATE& game, int64_t ship);
// GAMEROBOTRELATIONSHIPFOROBJECT(game, ship, slot) for the ship the view was
// read from, while the match stays as it was then.
int64_t ROBOTVIEWRELATIONSHIP(const ROBOTVIEW& view, const GAMESTATE& game, int64_t slot);
