// Match setup's side of the scenario world: what it refuses and what it
// resumes, on worlds built here object by object, and the worlds maps build.
#include <gtest/gtest.h>

#include <memory>

#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "scenarioworld/scenarioworld.h"
#include "rules/gamestate.h"
#include "rules/identity.h"
#include "rules/world.h"
#include "ships/scenario_fixture.h"
#include "ships/scenariosetup.h"
#include "ships/setup.h"

namespace {

// A match the caller already holds; a refused world must leave it alone.
std::unique_ptr<GAMESTATE> callerMatch() {
  auto game = std::make_unique<GAMESTATE>();
  EXPECT_TRUE(GAMEINITIALIZETRAINING(*game));
  return game;
}

bool start(const SCENARIOWORLDSTATE& world, std::unique_ptr<GAMESTATE>& game) {
  game = callerMatch();
  auto before = std::make_unique<GAMESTATE>(*game);
  const bool ok = GAMEINITIALIZESCENARIO(*game, world);
  if (!ok) {
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "a refused world changed the caller's match";
  }
  return ok;
}

// Adds object i through the world itself, as every producer does.
void add(SCENARIOWORLDSTATE& w, WORLDKIND kind, const char* name, const char* code, char classChar, int64_t team,
         double x) {
  WORLDOBJECT object;
  object.KIND = kind;
  object.X = x;
  object.Y = 300;
  const int64_t i = WORLDADDOBJECT(w.WORLD, object);
  ASSERT_EQ(i, w.OBJECTCOUNT);
  w.NAMES[i] = name;
  w.TEMPLATECODES[i] = code;
  w.CLASSCHARS[i] = static_cast<uint8_t>(classChar);
  w.TEAMS[i] = team;
  w.SCANPROFILES[i] = 3;
  w.OBJECTCOUNT += 1;
}

// An earlier-game world saved during operations: two ships with embedded
// profiles and a drone of the second one in flight toward the first.
std::unique_ptr<SCENARIOWORLDSTATE> earlierGameWorld() {
  auto w = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*w);
  add(*w, WORLDKIND_SHIP, "Vigil", "FFF", 'F', 0, 100);
  add(*w, WORLDKIND_SHIP, "Raptor", "KFF", 'K', 1, 400);
  add(*w, WORLDKIND_PROJECTILE, "Drone", "", 'K', 1, 300);
  w->ROBOTCONTROLLED[1] = -1;
  for (int i = 0; i < 2; ++i) {
    w->SHIPPROFILES[i] = SCENARIOFIXTUREPROFILE();
    w->HASSHIPPROFILE[i] = -1;
  }
  for (int i = 0; i < 3; ++i) w->ORIGINALRECORD[i] = -1;
  w->SPEEDS[2] = 4;
  // kind, damage, strength, link, target, owner, distance, range
  w->TEMPORARYRECORDS[2] = {SCENARIOTEMPORARY_DRONE, 12, 6, 0, 1, 0, 2, 200};
  return w;
}

TEST(ScenarioMatch, InitialisedWorldIsRefused) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  std::unique_ptr<GAMESTATE> game;
  EXPECT_FALSE(start(*world, game));
}

TEST(ScenarioMatch, CountOtherThanTheWorldsOwnIsRefused) {
  struct Case {
    const char* what;
    int64_t objectCount;
    bool ok;
  };
  const Case cases[] = {{"counts agree", 2, true}, {"one fewer", 1, false}, {"one more", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<SCENARIOWORLDSTATE>();
    SCENARIOWORLDINITIALIZE(*w);
    add(*w, WORLDKIND_SHIP, "Vigil", "SVC-CUTTER", 'F', 0, 100);
    add(*w, WORLDKIND_SHIP, "Raptor", "KST-GUARD", 'K', 1, 400);
    w->OBJECTCOUNT = c.objectCount;
    std::unique_ptr<GAMESTATE> game;
    EXPECT_EQ(start(*w, game), c.ok);
    GAMEOBJECTIDENTITYTABLE table;
    EXPECT_EQ(GAMEOBJECTIDENTITYBUILDSCENARIO(table, *w), c.ok);
  }
}

TEST(ScenarioMatch, EarlierGameDroneNeedsASavedSubTurn) {
  auto w = earlierGameWorld();
  std::unique_ptr<GAMESTATE> game;
  EXPECT_FALSE(start(*w, game)) << "a drone in flight with no saved sub-turn";

  w->HASSAVEDSUBTURN = -1;
  w->SAVEDSUBTURN = 5;
  ASSERT_TRUE(start(*w, game));
  EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(game->ALLOCATINGSHIP, -1);
  EXPECT_EQ(SIMULATIONGETORIGINALSUBTURNNUMBER(*game), 5);
  EXPECT_EQ(game->DRONES[2].ACTIVE, -1);

  // Without its drone the same world starts fresh at energy allocation.
  auto fresh = earlierGameWorld();
  fresh->WORLD.OBJECTS[2] = WORLDOBJECT{};
  fresh->WORLD.COUNT = 2;
  fresh->OBJECTCOUNT = 2;
  fresh->NAMES[2].clear();
  fresh->CLASSCHARS[2] = 0;
  fresh->TEAMS[2] = 0;
  fresh->SCANPROFILES[2] = 0;
  fresh->ORIGINALRECORD[2] = 0;
  fresh->SPEEDS[2] = 0;
  fresh->TEMPORARYRECORDS[2] = SCENARIOTEMPORARYRECORD{};
  ASSERT_TRUE(SCENARIOWORLDISCONSISTENT(*fresh));
  ASSERT_TRUE(start(*fresh, game));
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
}

TEST(ScenarioMatch, MapWorldsStartMatches) {
  struct Case {
    const char* what;
    uint32_t shipTwoTags;
    int64_t ships;
  };
  const Case cases[] = {{"two ships and a starbase", 0, 3}, {"one ship a non-participant", 0x80000000u, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = MAPFIXTURE();
    map->OBJECTS[2].TAGS = c.shipTwoTags;
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*map, *world));
    std::unique_ptr<GAMESTATE> game;
    ASSERT_TRUE(start(*world, game));
    EXPECT_EQ(game->SHIPCOUNT, c.ships);
    EXPECT_EQ(game->SHIPS[0].ROBOT, 0);
    EXPECT_NE(game->SHIPS[c.ships - 1].ROBOT, 0);  // the robot slot's starbase
  }
}

}  // namespace
