// Small scenes for the robot tests: earlier-game ships of a chosen class
// (the fixture's "KBB" ships, so the class table decides who is an enemy),
// guided records homing on a slot, and the schedule that puts every ship in
// play while the match stays in energy allocation.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "support/match_builder.h"

struct ROBOTSCENE {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();

  // An earlier-game ship of class `classChar`; a robot when asked.
  int64_t ADDSHIP(int64_t classChar, int64_t team, double x, double y, bool robot) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, team, x, y, "Ship");
    SETCLASS(ship, classChar);
    game->SHIPS[ship].ROBOT = robot ? VDTRUE : VDFALSE;
    return ship;
  }
  // An own-rules ship (teams decide) carrying a class character all the same.
  int64_t ADDOWNRULESSHIP(int64_t classChar, int64_t team, double x, double y) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, team, x, y, "Cruiser");
    SETCLASS(ship, classChar);
    return ship;
  }
  void SETCLASS(int64_t ship, int64_t classChar) {
    game->SHIPS[ship].CLASSCHAR = classChar;
    game->CLASSCHAR[game->SHIPS[ship].WORLDOBJECT] = classChar;
  }
  // A drone (or plasma torpedo) in flight at (x, y) toward world slot `target`.
  int64_t ADDGUIDED(bool plasma, int64_t target, double x, double y) {
    const int64_t slot = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, x, y, plasma ? "Plasma" : "Drone");
    if (plasma)
      EXPECT_TRUE(PLASMAPROJECTILERESTORE(game->PLASMAS[slot], -1, target, slot, 20, 1, 5, 0, 400));
    else
      EXPECT_TRUE(DRONEPROJECTILERESTORE(game->DRONES[slot], -1, target, slot, 10, 1, 5, 0, 400));
    return slot;
  }
  int64_t SLOT(int64_t ship) const { return game->SHIPS[ship].WORLDOBJECT; }
  ENERGYBANK& BANK(int64_t ship, int64_t bank) { return game->SHIPS[ship].ENERGY.BANKS[bank]; }
  // Every ship takes part in the schedule, so every ship is in play.
  bool ACTIVATE() { return OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT); }
};
