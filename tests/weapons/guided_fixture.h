// Test fixture for the guided projectiles: a duel of two cruisers, ship 0 on
// team 0 at (100, 100) acting and ship 1 on team 1 at (300, 100), with drone
// racks and plasma projectors fitted on both.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

inline void FIXTUREARMDRONES(CLONESHIP& ship) {
  ship.DRONEFITTED = VDTRUE;
  ship.DRONEHOLD = 0;
  ship.DRONEDAMAGE = 7;
  ship.DRONESTRENGTH = 3;
  ship.DRONECOUNT = 4;
  ship.DRONESLAUNCHED = 0;
  ship.DRONESTOCKSTART = 6;
  ship.DRONESTOCK = 6;
  ship.DRONESPEED = 5;
  ship.DRONERANGE = 200;
}

// A plasma bank holding `energy`, 2 per torpedo.
inline void FIXTUREARMPLASMA(CLONESHIP& ship, int64_t energy) {
  ship.PLASMABANK = ENERGYADDDEVICE(ship.ENERGY, 2);
  ship.ENERGY.AVAILABLE += energy;
  ship.ENERGY.TOTAL += energy;
  EXPECT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.PLASMABANK, energy));
  ship.PLASMAENERGY = 2;
  ship.PLASMADAMAGE = 10;
  ship.PLASMASTRENGTH = 4;
  ship.PLASMACOUNT = 3;
  ship.PLASMASLAUNCHED = 0;
  ship.PLASMASTOCKSTART = 5;
  ship.PLASMASTOCK = 5;
  ship.PLASMASPEED = 10;
  ship.PLASMARANGE = 400;
}

inline std::unique_ptr<GAMESTATE> FIXTUREGUIDEDDUEL() {
  auto game = FIXTUREMATCH();
  for (int team = 0; team < 2; ++team) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, team, 100 + 200 * team, 100,
                                        team == 0 ? "Lance" : "Warden");
    FIXTUREARMDRONES(game->SHIPS[ship]);
    FIXTUREARMPLASMA(game->SHIPS[ship], 10);
  }
  ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, 4660, 22136);
  FIXTUREBEGINOPERATIONS(*game);
  return game;
}

// A drone or torpedo of `owner` (-1: placed by a scenario) in flight at
// (x, y), in the slot the free-slot rule gives, on the team of world slot
// `side`; its slot.
inline int64_t FIXTUREPLACEDRONE(GAMESTATE& game, double x, double y, int64_t owner, int64_t target, int64_t damage,
                                 int64_t strength, int64_t speed, int64_t range, int64_t side = 1) {
  const int64_t slot = GAMEFINDFREETEMPORARYRECORDSLOT(game);
  if (slot < 0 || !GAMEOCCUPYTEMPORARYRECORDSLOT(game, slot, x, y, "Drone", 'V', side)) return -1;
  if (!DRONEPROJECTILERESTORE(game.DRONES[slot], owner, target, slot, damage, strength, speed, 0, range)) return -1;
  return slot;
}

inline int64_t FIXTUREPLACEPLASMA(GAMESTATE& game, double x, double y, int64_t owner, int64_t target,
                                  int64_t damage, int64_t strength, int64_t speed, int64_t range, int64_t side = 1) {
  const int64_t slot = GAMEFINDFREETEMPORARYRECORDSLOT(game);
  if (slot < 0 || !GAMEOCCUPYTEMPORARYRECORDSLOT(game, slot, x, y, "Plasma Torpedo", 'V', side)) return -1;
  if (!PLASMAPROJECTILERESTORE(game.PLASMAS[slot], owner, target, slot, damage, strength, speed, 0, range))
    return -1;
  return slot;
}
