#include <gtest/gtest.h>

#include <cmath>

#include "rules/rules.h"
#include "support/match_builder.h"

namespace {
// Minelayer (ship 0, team 2) acts at (100, 100) with four energy in its
// transporter (cost 2, range 80) and three hazards in stock; Target (ship 1,
// team 1) waits at (400, 100).
std::unique_ptr<GAMESTATE> minefield() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 2, 100, 100, "Minelayer");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 400, 100, "Target");
  CLONESHIP& s = game->SHIPS[0];
  EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.SENSORBANK, 1));
  EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.TRANSPORTERBANK, 4));
  s.DEPLOYSTOCK = 3;
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

std::unique_ptr<GAMESTATE> copyOf(const GAMESTATE& game) { return std::make_unique<GAMESTATE>(game); }

int64_t transporterEnergy(const GAMESTATE& game) {
  const CLONESHIP& s = game.SHIPS[0];
  return s.ENERGY.BANKS[s.TRANSPORTERBANK].ALLOCATED;
}

// A removed projectile slot, free for the next temporary record.
int64_t addFreeProjectileSlot(GAMESTATE& game) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, 0, 0, "Spent Drone");
  game.WORLD.OBJECTS[slot].ACTIVE = 0;
  return slot;
}
}  // namespace

TEST(Mines, CreationFillsTheSlot) {
  auto game = minefield();
  game->SCANSTAGE[3 * GAMEMAXOBJECTS + 2] = 2;
  game->SCANLIMIT[2] = 3;
  game->COMBATSCORE[2] = 45;
  game->TERRAIN[2].STATE = 1;
  game->TOWLOCK[2] = 0;
  const int64_t slot = GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDPOD, 0, 130.25, -70);
  ASSERT_EQ(slot, 2);
  EXPECT_EQ(game->WORLD.COUNT, 3);
  EXPECT_EQ(game->OBJECTCOUNT, 3);
  const WORLDOBJECT& o = game->WORLD.OBJECTS[2];
  EXPECT_EQ(o.ACTIVE, -1);
  EXPECT_EQ(o.KIND, WORLDKIND_PROJECTILE);
  EXPECT_EQ(o.X, 130.25);
  EXPECT_EQ(o.Y, -70);
  EXPECT_EQ(o.VX, 0);
  EXPECT_EQ(o.VY, 0);
  const ENVIRONMENTALHAZARDRECORD& h = game->HAZARDS[2];
  EXPECT_EQ(h.ACTIVE, -1);
  EXPECT_EQ(h.KIND, HAZARDKINDPOD);
  EXPECT_EQ(h.OWNER, 0);
  EXPECT_EQ(h.SLOT, 2);
  EXPECT_EQ(h.STRENGTH, 20);
  EXPECT_EQ(game->OBJECTNAME[2].VIEW(), "Countermeasure Pod");
  EXPECT_EQ(game->CLASSCHAR[2], 'V');
  EXPECT_EQ(game->TEAM[2], 2);
  EXPECT_EQ(game->SCANLIMIT[2], 0);
  for (int64_t t = 0; t < GAMEMAXTEAMS; ++t) EXPECT_EQ(game->SCANSTAGE[t * GAMEMAXOBJECTS + 2], 0) << t;
  EXPECT_EQ(game->TOWLOCK[2], -1);
  EXPECT_EQ(game->TRANSFERLOCK[2], -1);
  EXPECT_EQ(game->DOCKLOCK[2], -1);
  EXPECT_EQ(game->TERRAIN[2].STATE, 0);
  EXPECT_EQ(game->COMBATSCORE[2], 45) << "the slot's score is left as it was";
  EXPECT_EQ(game->SHIPS[0].DEPLOYSTOCK, 3) << "creation spends no stock";
  EXPECT_EQ(transporterEnergy(*game), 4) << "creation spends no energy";
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), 3);
  EXPECT_EQ(game->OBJECTNAME[3].VIEW(), "Proximity Mine");
  EXPECT_EQ(game->HAZARDS[3].STRENGTH, 10);
  EXPECT_EQ(game->TEAM[3], 1);
}

TEST(Mines, CreationTakesTheLowestFreeProjectileSlot) {
  auto game = minefield();
  const int64_t drone = addFreeProjectileSlot(*game);   // slot 2, but its drone record still flies
  game->DRONES[drone].ACTIVE = VDTRUE;
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 0, 0, "Rock");  // slot 3
  game->WORLD.OBJECTS[rock].ACTIVE = 0;  // a removed slot of another kind is never reused
  const int64_t spent = addFreeProjectileSlot(*game);  // slot 4
  addFreeProjectileSlot(*game);                        // slot 5
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), spent);
  EXPECT_EQ(game->WORLD.COUNT, 6);
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), 5);
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), 6);
  EXPECT_EQ(game->WORLD.COUNT, 7);
}

TEST(Mines, CreationRefusals) {
  struct Case { const char* what; int64_t kind, owner; double x, y; int mutate; };
  // mutate: 0 nothing, 1 owner inactive, 2 object count off by one, 3 world count 31,
  // 4 owner class -1, 5 owner class 256, 6 stale record beyond the world
  const Case cases[] = {
      {"kind 0", 0, 0, 0, 0, 0},
      {"kind 3", 3, 0, 0, 0, 0},
      {"owner -1", 1, -1, 0, 0, 0},
      {"owner beyond the world", 1, 2, 0, 0, 0},
      {"owner out of play", 1, 0, 0, 0, 1},
      {"object count disagrees with the world", 1, 0, 0, 0, 2},
      {"world count 31", 1, 0, 0, 0, 3},
      {"x not a number", 1, 0, std::nan(""), 0, 0},
      {"y beyond 1e12", 1, 0, 0, -1.0000001e12, 0},
      {"x infinite", 1, 0, INFINITY, 0, 0},
      {"owner without a class character", 1, 0, 0, 0, 4},
      {"owner class above a byte", 1, 0, 0, 0, 5},
      {"the appended slot still holds a plasma record", 1, 0, 0, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    if (c.mutate == 1) game->WORLD.OBJECTS[0].ACTIVE = 0;
    if (c.mutate == 2) game->OBJECTCOUNT = 3;
    if (c.mutate == 3) game->WORLD.COUNT = game->OBJECTCOUNT = 31;
    if (c.mutate == 4) game->CLASSCHAR[0] = -1;
    if (c.mutate == 5) game->CLASSCHAR[0] = 256;
    if (c.mutate == 6) game->PLASMAS[2].ACTIVE = VDTRUE;
    const auto before = copyOf(*game);
    EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, c.kind, c.owner, c.x, c.y), -1);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  auto game = minefield();
  const int64_t mine = GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 0, 1e12, -1e12);
  ASSERT_EQ(mine, 2) << "1e12 itself is a valid coordinate";
  const auto before = copyOf(*game);
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDPOD, mine, 0, 0), -1) << "a mine lays no pods";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// Hazards never go beyond slot 28: with 29 slots in use and none of them a
// free projectile slot, creation is refused although the world could hold 30.
TEST(Mines, TwentyNineSlotLimit) {
  struct Case { const char* what; int64_t used; bool freeSlot29; int64_t expected; };
  const Case cases[] = {
      {"28 slots in use: the hazard takes slot 28", 28, false, 28},
      {"29 slots in use: refused", 29, false, -1},
      {"30 in use with slot 29 free: still refused", 30, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    while (game->WORLD.COUNT < c.used) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 900, 900, "Rock");
    if (c.freeSlot29) {
      game->WORLD.OBJECTS[29].KIND = WORLDKIND_PROJECTILE;
      game->WORLD.OBJECTS[29].ACTIVE = 0;
    }
    const auto before = copyOf(*game);
    EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 0, 0, 0), c.expected);
    if (c.expected < 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    } else {
      EXPECT_EQ(game->WORLD.COUNT, c.used + 1);
    }
  }
}

TEST(Mines, DeploymentRange) {
  auto game = minefield();
  int64_t range = -7;
  EXPECT_TRUE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range));
  EXPECT_EQ(range, 80);
  game->SHIPS[0].DEPLOYSTOCK = 0;
  EXPECT_FALSE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range)) << "nothing left to deploy";
  EXPECT_EQ(range, 0);
  game->SHIPS[0].DEPLOYSTOCK = 1;
  game->SHIPS[0].CONDITION[TRANSPORTERS].DAMAGE = 25;
  EXPECT_TRUE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range));
  EXPECT_EQ(range, 60);
  game->PHASE = 0;
  EXPECT_FALSE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range)) << "outside operations";
  EXPECT_EQ(range, 0);
}

TEST(Mines, Deployment) {
  struct Case { const char* what; int64_t kind; double dx, dy; int64_t stock; bool ok; };
  const Case cases[] = {
      {"a mine at 50", 1, 50, 0, 3, true},
      {"a pod at the full range of 80", 2, 0, 80, 3, true},
      {"80.5 rounds to 80 and is inside", 1, 80.5, 0, 3, true},
      {"80.6 rounds to 81 and is outside", 1, 80.6, 0, 3, false},
      {"32767.5 is refused before rounding", 1, 32767.5, 0, 3, false},
      {"on the ship itself", 2, 0, 0, 1, true},
      {"kind 3", 3, 10, 0, 3, false},
      {"kind 0", 0, 10, 0, 3, false},
      {"no stock left", 1, 10, 0, 0, false},
      {"x not a number", 1, std::nan(""), 0, 3, false},
      {"y beyond 1e12", 1, 0, 2e12, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    game->SHIPS[0].DEPLOYSTOCK = c.stock;
    const auto before = copyOf(*game);
    const int64_t slot = GAMEDEPLOYENVIRONMENTALHAZARD(*game, c.kind, 100 + c.dx, 100 + c.dy);
    if (!c.ok) {
      EXPECT_EQ(slot, -1);
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
      continue;
    }
    ASSERT_EQ(slot, 2);
    EXPECT_EQ(game->HAZARDS[2].KIND, c.kind);
    EXPECT_EQ(game->HAZARDS[2].OWNER, 0) << "the owner is the ship's world slot";
    EXPECT_EQ(game->WORLD.OBJECTS[2].X, 100 + c.dx);
    EXPECT_EQ(game->SHIPS[0].DEPLOYSTOCK, c.stock - 1);
    EXPECT_EQ(transporterEnergy(*game), 2);
  }
}

// The transporter holds two costs: the third deployment finds no energy and
// leaves stock, world and records as they were.
TEST(Mines, DeploymentWithoutEnergyChangesNothing) {
  auto game = minefield();
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 120, 100), 2);
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDPOD, 100, 140), 3);
  EXPECT_EQ(transporterEnergy(*game), 0);
  const auto before = copyOf(*game);
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 100, 60), -1);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_EQ(game->SHIPS[0].DEPLOYSTOCK, 1);
  EXPECT_EQ(game->WORLD.COUNT, 4);
}

TEST(Mines, DeploymentRefusedWithoutASnapshotOrASlot) {
  auto game = minefield();
  const auto before = copyOf(*game);
  {
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 120, 100), -1);
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  while (game->WORLD.COUNT < 29) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 900, 900, "Rock");
  const auto full = copyOf(*game);
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 120, 100), -1);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *full));
}

TEST(Mines, SensorDisruption) {
  struct Case { const char* what; int64_t fitted, damage, points; bool ok; int64_t after; };
  const Case cases[] = {
      {"10 points on whole sensors", 1, 0, 10, true, 10},
      {"0 points change nothing", 1, 37, 0, true, 37},
      {"95 saturates at wrecked", 1, 95, 10, true, 100},
      {"120 stays 120 instead of wrapping to -126", 1, 120, 10, true, 120},
      {"unfitted sensors are disrupted too", 0, 20, 5, true, 25},
      {"11 points are refused", 1, 0, 11, false, 0},
      {"negative points are refused", 1, 0, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    CLONESHIP& t = game->SHIPS[1];
    t.CONDITION[SENSORS].INSTALLED = c.fitted;
    t.CONDITION[SENSORS].DAMAGE = c.damage;
    if (c.fitted == 0) {
      // Without sensors the roster has no sensor slot; build it afresh.
      ASSERT_TRUE(GAMEBUILDREPAIRROSTER(t));
    }
    const auto before = copyOf(*game);
    EXPECT_EQ(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 1, c.points), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
      continue;
    }
    EXPECT_EQ(t.CONDITION[SENSORS].DAMAGE, c.after);
    if (c.fitted != 0) {
      const int64_t percent = c.after > 100 ? 0 : 100 - c.after;
      EXPECT_EQ(t.REPAIR.ROSTER[t.CONDITION[SENSORS].ROSTERSLOT], percent) << "the roster follows";
    }
  }
}

TEST(Mines, SensorDisruptionLeavesOtherSlotsAlone) {
  auto game = minefield();
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 0, 0, "Rock");
  const auto before = copyOf(*game);
  EXPECT_TRUE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, rock, 10)) << "no ship in the slot";
  EXPECT_TRUE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 29, 10)) << "a slot beyond the world";
  game->WORLD.OBJECTS[1].ACTIVE = 0;
  auto removed = copyOf(*game);
  EXPECT_TRUE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 1, 10)) << "a ship out of play";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *removed));
  game->WORLD.OBJECTS[1].ACTIVE = VDTRUE;
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  // A roster that cannot follow refuses and keeps the old damage.
  game->SHIPS[1].CONDITION[SENSORS].ROSTERSLOT = GAMEMAXROSTER;
  const auto broken = copyOf(*game);
  EXPECT_FALSE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 1, 4));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *broken));
}
