#include <gtest/gtest.h>

#include "weapons/guided_fixture.h"

// Opens ship 0's drone plan and assigns `rounds` drones at the slot.
static void planDrones(GAMESTATE& game, int64_t slot, int rounds) {
  ASSERT_TRUE(GAMEBEGINACTIVEDRONEFIRECONTROL(game));
  for (int i = 0; i < rounds; ++i) ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, slot, WEAPON_DRONE, 2));
}

TEST(DroneLaunch, LaunchesIntoNewSlotsOnTheOwnersSide) {
  auto game = FIXTUREGUIDEDDUEL();
  planDrones(*game, 1, 2);
  RANDOMWORDS words = game->RANDOMWORDS;
  int64_t draws[4] = {};
  for (int64_t& d : draws) ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(words, 11, d));

  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 2);
  EXPECT_EQ(game->WORLD.COUNT, 4);
  EXPECT_EQ(game->OBJECTCOUNT, 4);
  for (int64_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const int64_t slot = 2 + n;
    const DRONEPROJECTILERECORD& d = game->DRONES[slot];
    EXPECT_EQ(d.ACTIVE, VDTRUE);
    EXPECT_EQ(d.OWNER, 0);
    EXPECT_EQ(d.TARGET, 1);
    EXPECT_EQ(d.SLOT, slot);
    EXPECT_EQ(d.DAMAGE, 7);
    EXPECT_EQ(d.STRENGTH, 3);
    EXPECT_EQ(d.SPEED, 5);
    EXPECT_EQ(d.FLOWN, 0);
    EXPECT_EQ(d.RANGE, 200);
    const WORLDOBJECT& o = game->WORLD.OBJECTS[slot];
    EXPECT_EQ(o.ACTIVE, VDTRUE);
    EXPECT_EQ(o.KIND, WORLDKIND_PROJECTILE);
    // x offset drawn first, then y; 5 - draw around the ship.
    EXPECT_EQ(o.X, 105.0 - static_cast<double>(draws[2 * n]));
    EXPECT_EQ(o.Y, 105.0 - static_cast<double>(draws[2 * n + 1]));
    EXPECT_EQ(game->OBJECTNAME[slot].VIEW(), "Drone");
    EXPECT_EQ(game->CLASSCHAR[slot], game->SHIPS[0].CLASSCHAR);
    EXPECT_EQ(game->TEAM[slot], 0);
    EXPECT_EQ(game->HAZARDS[slot].OWNER, -1);
  }
  EXPECT_EQ(game->RANDOMWORDS.LOW, words.LOW);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, words.HIGH);
  EXPECT_EQ(game->SHIPS[0].DRONESLAUNCHED, 2);
  EXPECT_EQ(game->SHIPS[0].DRONESTOCK, 4);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN, 0);
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].PLASMABANK].ALLOCATED, 10);  // drones cost no energy
}

TEST(DroneLaunch, ReusesTheLowestFreeSlotAndTakesItsOwnersTeam) {
  auto game = FIXTUREGUIDEDDUEL();
  // Wreckage of team 1's projectiles at slots 2 and 3: seen by team 0,
  // scanned, locked and scored.
  for (int i = 0; i < 2; ++i) {
    const int64_t slot = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 50, 50, "Drone");
    game->WORLD.OBJECTS[slot].ACTIVE = 0;
    game->TEAM[slot] = 1;
    game->SCANLIMIT[slot] = 2;
    game->SCANSTAGE[0 * GAMEMAXOBJECTS + slot] = 3;
    game->TOWLOCK[slot] = 1;
    game->DOCKLOCK[slot] = 1;
    game->TRANSFERLOCK[slot] = 1;
    game->COMBATSCORE[slot] = 40;
  }
  planDrones(*game, 1, 1);
  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 1);
  EXPECT_EQ(game->WORLD.COUNT, 4);
  EXPECT_EQ(game->DRONES[2].ACTIVE, VDTRUE);
  EXPECT_EQ(game->WORLD.OBJECTS[3].ACTIVE, 0);
  // The drone is team 0's, fresh to every scanner and lock; its score stays.
  EXPECT_EQ(game->TEAM[2], 0);
  EXPECT_EQ(game->SCANLIMIT[2], 0);
  EXPECT_EQ(game->SCANSTAGE[0 * GAMEMAXOBJECTS + 2], 0);
  EXPECT_EQ(game->TOWLOCK[2], -1);
  EXPECT_EQ(game->DOCKLOCK[2], -1);
  EXPECT_EQ(game->TRANSFERLOCK[2], -1);
  EXPECT_EQ(game->COMBATSCORE[2], 40);
  EXPECT_EQ(game->TEAM[3], 1);
}

TEST(DroneLaunch, ContactRuleForHumansAndRobots) {
  struct Case { const char* what; bool robot; int64_t contactClass; int64_t launched; };
  const Case cases[] = {
      {"a human ship with a clear contact", false, 2, 1},
      {"a human ship with a degraded contact recorded", false, 4, 0},
      {"a human ship with contact class 1 recorded", false, 1, 0},
      {"a robot ship launches whatever was recorded", true, 4, 1},
      {"a robot ship with contact class 1 recorded", true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    game->SHIPS[0].ROBOT = c.robot ? VDTRUE : VDFALSE;
    planDrones(*game, 1, 1);
    // The plan as a stored match or the robots' planning may leave it.
    game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].CONTACTCLASS[1] = c.contactClass;
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), c.launched);
    if (c.launched == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}

TEST(DroneLaunch, AnInactiveTargetFailsTheWholeLaunch) {
  auto game = FIXTUREGUIDEDDUEL();
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 200, 200, "Rock");
  planDrones(*game, 1, 1);  // launched first, then undone
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, rock, WEAPON_DRONE, 2));
  game->WORLD.OBJECTS[rock].ACTIVE = 0;
  const auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN, VDTRUE);
}

TEST(DroneLaunch, NoSlotBeyond28) {
  struct Case { const char* what; int filled; int rounds; int64_t launched; };
  const Case cases[] = {
      {"28 slots in use: one drone takes slot 28", 28, 1, 1},
      {"28 slots in use: a second drone would need slot 29", 28, 2, 0},
      {"29 slots in use and none free", 29, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    while (game->WORLD.COUNT < c.filled) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 900, 900, "Rock");
    planDrones(*game, 1, c.rounds);
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), c.launched);
    if (c.launched == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    } else {
      EXPECT_EQ(game->DRONES[28].ACTIVE, VDTRUE);
    }
  }
}

TEST(DroneLaunch, RefusedBeforeAnythingIsCopied) {
  struct Case { const char* what; void (*spoil)(GAMESTATE&); };
  const Case cases[] = {
      {"outside operations", [](GAMESTATE& g) { g.PHASE = 0; }},
      {"the plan is not open", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN = 0; }},
      {"the racks are held", [](GAMESTATE& g) { g.SHIPS[0].DRONEHOLD = 1; }},
      {"the racks are damaged past their reliability",
       [](GAMESTATE& g) { g.SHIPS[0].CONDITION[DRONES].DAMAGE = 91; }},
      {"fewer drones left than assigned", [](GAMESTATE& g) { g.SHIPS[0].DRONESTOCK = 1; }},
      {"the racks are spent for the turn", [](GAMESTATE& g) { g.SHIPS[0].DRONESLAUNCHED = 3; }},
      {"no drone assigned",
       [](GAMESTATE& g) { FIRECONTROLCANCEL(g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE]); }},
      {"the world grew since the plan opened",
       [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_ASTEROIDS, 0, 0, "Rock"); }},
      {"the ship's world slot is outside the world", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    planDrones(*game, 1, 2);
    c.spoil(*game);
    const auto before = std::make_unique<GAMESTATE>(*game);
    SNAPSHOTFAILGUARD guard(100);
    EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 0);
    EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(DroneLaunch, NoMemoryForTheSnapshot) {
  auto game = FIXTUREGUIDEDDUEL();
  planDrones(*game, 1, 1);
  const auto before = std::make_unique<GAMESTATE>(*game);
  SNAPSHOTFAILGUARD guard(0);
  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}
