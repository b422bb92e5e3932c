// Scenes for the robot driver tests: a robot cruiser of this game's rules as
// ship 0 on team 0, acting in operations, with enemies on team 1, and the
// means to arm it, damage deflectors, put guided records in flight and fill
// the world so that only a few guided slots stay free.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "robots/driver.h"
#include "robots/plan.h"
#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "weapons/guided_fixture.h"

struct DRIVERSCENE {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();

  DRIVERSCENE() { ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, 4660, 22136); }

  // A ship of this game's rules on `team` at (x, y), a robot when asked,
  // with its sensors powered.
  int64_t ADDSHIP(int64_t team, double x, double y, bool robot) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, team, x, y, "Cruiser");
    game->SHIPS[ship].ROBOT = robot ? VDTRUE : VDFALSE;
    POWER(ship, game->SHIPS[ship].SENSORBANK, 1);
    return ship;
  }
  // An earlier-game ship of a class, with the class on its world slot too.
  int64_t ADDEARLIERSHIP(int64_t classChar, double x, double y, bool robot) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, 0, x, y, "Ship");
    game->SHIPS[ship].CLASSCHAR = classChar;
    game->CLASSCHAR[game->SHIPS[ship].WORLDOBJECT] = classChar;
    game->SHIPS[ship].ROBOT = robot ? VDTRUE : VDFALSE;
    POWER(ship, game->SHIPS[ship].SENSORBANK, 1);
    return ship;
  }
  int64_t ADDOBJECT(WORLDKIND kind, double x, double y) { return FIXTUREADDOBJECT(*game, kind, x, y, "Object"); }
  // A drone (or plasma torpedo) of `strength` in flight at (x, y) toward
  // world slot `target`, launched by ship `owner` and on `team`.
  int64_t ADDGUIDED(bool plasma, int64_t target, double x, double y, int64_t owner, int64_t team,
                    int64_t strength = 1) {
    const int64_t slot = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, x, y, plasma ? "Plasma" : "Drone");
    if (plasma)
      EXPECT_TRUE(PLASMAPROJECTILERESTORE(game->PLASMAS[slot], owner, target, slot, 20, strength, 5, 0, 400));
    else
      EXPECT_TRUE(DRONEPROJECTILERESTORE(game->DRONES[slot], owner, target, slot, 10, strength, 5, 0, 400));
    game->TEAM[slot] = static_cast<uint8_t>(team);
    return slot;
  }
  // Inert friendly starbase slots far away until the world holds `count`
  // objects, so that 29 - count guided slots stay free.
  void FILLWORLD(int64_t count) {
    while (game->WORLD.COUNT < count) ADDOBJECT(WORLDKIND_STARBASE, 9000 + 10.0 * game->WORLD.COUNT, 9000);
  }
  void POWER(int64_t ship, int64_t bank, int64_t energy) { game->SHIPS[ship].ENERGY.BANKS[bank].ALLOCATED = energy; }
  // Deflector damage as the hit rules leave it: the repair roster agrees.
  void DAMAGEDEFLECTORS(int64_t ship, int64_t damage) {
    CLONESHIP& s = game->SHIPS[ship];
    s.CONDITION[DEFLECTORS].DAMAGE = damage;
    ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR));
  }
  // Warp speed 10 with the energy for every step of the turn.
  void MOBILE(int64_t ship) {
    CLONESHIP& s = game->SHIPS[ship];
    ASSERT_TRUE(MOVEMENTINITIALIZE(s.MOVEMENT, 10));
    POWER(ship, s.WARPBANK, 40);
  }
  int64_t SLOT(int64_t ship) const { return game->SHIPS[ship].WORLDOBJECT; }
  // Every ship in the schedule and ship 0 acting in sub-turn `subturn`.
  void BEGIN(int64_t subturn = 0) {
    ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*game));
    game->SUBTURN = subturn;
  }
  // Operations as the turn cycle begins them: the ships and the records in
  // speed order, the fastest acting; the record walk can then move on.
  void BEGINSCHEDULED() {
    ASSERT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT));
    ASSERT_TRUE(GAMECONFIGUREOPERATIONSSCHEDULE(*game));
    ASSERT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
    ASSERT_TRUE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(*game, 0));
  }
  // Guided records of a family aimed at a slot.
  int64_t AIMEDAT(bool plasma, int64_t slot) const {
    int64_t n = 0;
    for (int64_t i = 0; i < game->WORLD.COUNT; ++i) {
      const bool active = plasma ? game->PLASMAS[i].ACTIVE != 0 : game->DRONES[i].ACTIVE != 0;
      const int64_t target = plasma ? game->PLASMAS[i].TARGET : game->DRONES[i].TARGET;
      if (active && target == slot) ++n;
    }
    return n;
  }
  bool NOPLANOPEN(int64_t ship) const {
    for (const FIRECONTROLRECORD& plan : game->SHIPS[ship].FIRECONTROL)
      if (plan.OPEN != 0) return false;
    return true;
  }
};

// Robot 0 at the origin on team 0, able to move, with 4 pulser rounds and 3
// photon rounds ready; hostile ship 1 on team 1 at (60, 0), within pulser
// reach, and ship 2 of team 1 far away; both human, and both act after it.
inline DRIVERSCENE DRIVERARMEDROBOT() {
  DRIVERSCENE scene;
  scene.ADDSHIP(0, 0, 0, true);
  scene.ADDSHIP(1, 60, 0, false);
  scene.ADDSHIP(1, 0, 700, false);
  scene.POWER(0, scene.game->SHIPS[0].PULSERBANK, 4);
  scene.POWER(0, scene.game->SHIPS[0].PHOTONBANK, 6);
  scene.MOBILE(0);
  scene.game->SHIPS[0].STRATEGY = STRATEGYCLOSE;  // close in on hostile ships
  // The robots' nearest-hostile search asks for one of the nine classes.
  scene.game->SHIPS[0].CLASSCHAR = 'K';
  return scene;
}
