// The compatibility scenario and the scenario world: import and build.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "maps/clonescenario.h"
#include "maps/earlierdata.h"
#include "maps/earlierscenario.h"
#include "rules/rules.h"
#include "ships/scenariosetup.h"

namespace {

using World = std::unique_ptr<SCENARIOWORLDSTATE>;

// Every test starts from a world passed through SCENARIOWORLDINITIALIZE, with no objects in it.
World emptyWorld() {
  auto w = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*w);
  return w;
}

// Puts an object in the inner world and fills the name and code arrays at the same index, as the
// parallel arrays must agree. The ASSERT stops before writing if the world gave out another index,
// but it leaves only this helper and not the calling test.
void add(SCENARIOWORLDSTATE& w, const char* name, const char* code, WORLDKIND kind, double x, double y) {
  WORLDOBJECT o;
  o.KIND = kind;
  o.X = x;
  o.Y = y;
  const int64_t i = WORLDADDOBJECT(w.WORLD, o);
  ASSERT_EQ(i, w.OBJECTCOUNT);
  w.NAMES[i] = name;
  w.TEMPLATECODES[i] = code;
  // The scenario world keeps its own count beside the inner world's. The two have to stay equal,
  // or the import refuses the world.
  w.OBJECTCOUNT += 1;
}

// A scenario with known contents, so that a test can tell whether an import replaced them or left
// them alone.
std::unique_ptr<CLONESCENARIO> marked() {
  auto s = std::make_unique<CLONESCENARIO>();
  CLONESCENARIOINITIALIZE(*s);
  EXPECT_TRUE(CLONESCENARIOSETDESCRIPTION(*s, "kept"));
  EXPECT_EQ(CLONESCENARIOADDOBJECT(*s, "Kept", "FBB", WORLDKIND_SHIP, 1, 2), 0);
  return s;
}

TEST(CloneScenarioWorld, ImportKeepsNamesCodesKindsAndRoundedPositions) {
  World w = emptyWorld();
  // Halves round to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12, and likewise 0.5
  // becomes 0 for the drone below. 12.49 and 12.51 go to the nearest whole number, 12 and 13.
  add(*w, "ROBOT Korak", "KBB", WORLDKIND_SHIP, 10.5, 11.5);
  add(*w, "Tarsis", "FP", WORLDKIND_PLANET, 1000.0, 2000.0);
  add(*w, "Outpost", "FSB", WORLDKIND_STARBASE, 12.49, 12.51);
  add(*w, "Drone", "KDR", WORLDKIND_PROJECTILE, 0.5, 65535.0);
  // The drone's record and the saved sub-turn are extra state that the scenario's objects have no
  // field for. The import succeeds all the same.
  w->TEMPORARYRECORDS[3].KIND = SCENARIOTEMPORARY_DRONE;
  w->HASSAVEDSUBTURN = -1;
  w->SAVEDSUBTURN = 4;
  auto s = marked();
  ASSERT_TRUE(CLONESCENARIOIMPORTWORLD(*s, *w, "An imported copy"));
  EXPECT_EQ(s->DESCRIPTION, "An imported copy");
  ASSERT_EQ(s->OBJECTCOUNT, 4);
  struct Row { const char* name; const char* code; WORLDKIND kind; int64_t x, y; };
  const Row rows[] = {{"ROBOT Korak", "KBB", WORLDKIND_SHIP, 10, 12},
                      {"Tarsis", "FP", WORLDKIND_PLANET, 1000, 2000},
                      {"Outpost", "FSB", WORLDKIND_STARBASE, 12, 13},
                      {"Drone", "KDR", WORLDKIND_PROJECTILE, 0, 65535}};
  for (int64_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CLONESCENARIOOBJECT& o = s->OBJECTS[i];
    EXPECT_EQ(o.NAME, rows[i].name);
    EXPECT_EQ(o.CODE, rows[i].code);
    EXPECT_EQ(o.KIND, rows[i].kind);
    EXPECT_EQ(o.X, rows[i].x);
    EXPECT_EQ(o.Y, rows[i].y);
  }
  EXPECT_TRUE(CLONESCENARIOOBJECTISROBOTCONTROLLED(*s, 0));
}

TEST(CloneScenarioWorld, ImportRefusalsLeaveTheScenario) {
  struct Case { const char* what; void (*spoil)(SCENARIOWORLDSTATE&); size_t description; };
  // Each case changes one thing in a world with a single valid ship. The nebula comes second,
  // after an object that could be taken. -0.6 rounds to -1 and is therefore negative. The count of
  // 2 stands against one object in the inner world. The number at the end is the length of the
  // description, valid at 10 and one too long at 46.
  const Case cases[] = {
      {"a static hazard", [](SCENARIOWORLDSTATE& w) { add(w, "Nebula", "N", WORLDKIND_IONNEBULA, 5, 5); }, 10},
      {"a 46-character description", [](SCENARIOWORLDSTATE&) {}, 46},
      {"an empty name", [](SCENARIOWORLDSTATE& w) { w.NAMES[0].clear(); }, 10},
      {"a 4-character code", [](SCENARIOWORLDSTATE& w) { w.TEMPLATECODES[0] = "ABCD"; }, 10},
      {"a negative position", [](SCENARIOWORLDSTATE& w) { w.WORLD.OBJECTS[0].X = -0.6; }, 10},
      {"a position past what a coordinate holds", [](SCENARIOWORLDSTATE& w) { w.WORLD.OBJECTS[0].Y = 9.1e18; }, 10},
      {"a count that differs from the world's", [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = 2; }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w = emptyWorld();
    add(*w, "Valiant", "FBB", WORLDKIND_SHIP, 5, 5);
    c.spoil(*w);
    auto s = marked();
    EXPECT_FALSE(CLONESCENARIOIMPORTWORLD(*s, *w, std::string(c.description, 'd')));
    // The marked contents must still be there, so the whole world is checked before the scenario
    // is changed.
    EXPECT_EQ(s->DESCRIPTION, "kept");
    EXPECT_EQ(s->OBJECTCOUNT, 1);
    EXPECT_EQ(s->OBJECTS[0].NAME, "Kept");
  }
  // -0.5 rounds to the even neighbour 0 and is taken.
  World w = emptyWorld();
  add(*w, "Valiant", "FBB", WORLDKIND_SHIP, -0.5, 0);
  auto s = marked();
  // An empty description is valid.
  EXPECT_TRUE(CLONESCENARIOIMPORTWORLD(*s, *w, ""));
  EXPECT_EQ(s->OBJECTS[0].X, 0);
  // An empty world is a count of 0, inside the range: an empty scenario.
  World empty = emptyWorld();
  EXPECT_TRUE(CLONESCENARIOIMPORTWORLD(*s, *empty, "Nothing yet"));
  EXPECT_EQ(s->OBJECTCOUNT, 0);
  EXPECT_EQ(s->DESCRIPTION, "Nothing yet");
  // A world filled to every slot is imported whole, its last object too.
  World full = emptyWorld();
  // The positions are 10 apart, so the last of the 30 ships, number 29, stands at x 290.
  for (int64_t i = 0; i < SCENARIOMAXOBJECTS; ++i)
    add(*full, ("Ship " + std::to_string(i)).c_str(), "FBB", WORLDKIND_SHIP, static_cast<double>(10 * i), 5);
  ASSERT_EQ(full->OBJECTCOUNT, SCENARIOMAXOBJECTS);
  EXPECT_TRUE(CLONESCENARIOIMPORTWORLD(*s, *full, "Full"));
  ASSERT_EQ(s->OBJECTCOUNT, SCENARIOMAXOBJECTS);
  EXPECT_EQ(s->OBJECTS[SCENARIOMAXOBJECTS - 1].NAME, "Ship 29");
  EXPECT_EQ(s->OBJECTS[SCENARIOMAXOBJECTS - 1].X, 290);
}

TEST(CloneScenarioWorld, BuildGivesTheWorldForPlay) {
  auto s = std::make_unique<CLONESCENARIO>();
  CLONESCENARIOINITIALIZE(*s);
  World w = emptyWorld();
  ASSERT_TRUE(CLONESCENARIOBUILDWORLD(*s, *w));
  EXPECT_EQ(w->OBJECTCOUNT, 0);
  auto game = std::make_unique<GAMESTATE>();
  // An empty scenario can be built, but a game cannot be started from it.
  EXPECT_FALSE(GAMEINITIALIZESCENARIO(*game, *w));

  ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "Valiant", "FBB", WORLDKIND_SHIP, 1000, 1000), 0);
  ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "Robot Korak", "kbb", WORLDKIND_SHIP, 3000, 1000), 1);
  ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "Planet", "FP", WORLDKIND_PLANET, 2000, 2000), 2);
  // Builds into the same world a second time, so the new contents replace the earlier empty build.
  ASSERT_TRUE(CLONESCENARIOBUILDWORLD(*s, *w));
  EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*w));
  ASSERT_EQ(w->OBJECTCOUNT, 3);
  EXPECT_EQ(w->NAMES[1], "Robot Korak");
  EXPECT_EQ(w->TEMPLATECODES[1], "KBB");
  // The class character comes from the code: match setup refuses a ship of
  // no known class.
  EXPECT_EQ(w->CLASSCHARS[0], 'F');
  EXPECT_EQ(w->CLASSCHARS[1], 'K');
  EXPECT_EQ(w->ROBOTCONTROLLED[0], 0);
  // The flag comes from the "Robot " prefix of the name, with -1 for true and 0 for false.
  EXPECT_EQ(w->ROBOTCONTROLLED[1], -1);
  EXPECT_EQ(w->WORLD.OBJECTS[2].KIND, WORLDKIND_PLANET);
  EXPECT_EQ(w->WORLD.OBJECTS[1].X, 3000.0);
  // Stable ids start at 1, so the object at index 2 has id 3.
  EXPECT_EQ(w->STABLEIDS[2], 3);
  // The compatibility scenario carries no ship profiles, terrain cells or saved sub-turn, so the
  // flags for them stay 0.
  EXPECT_EQ(w->HASSHIPPROFILE[0], 0);
  EXPECT_EQ(w->HASTERRAINCELLS[2], 0);
  EXPECT_EQ(w->HASSAVEDSUBTURN, 0);
  // The world that was refused while empty now starts a game, which opens in the allocation phase.
  ASSERT_TRUE(GAMEINITIALIZESCENARIO(*game, *w));
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);

  // An invalid object leaves the world as it was.
  s->OBJECTS[2].NAME.clear();
  // The bad object is the last of three. The two before it are valid, so a build that copied while
  // checking would already have changed the world.
  const std::string before = w->NAMES[2];
  EXPECT_FALSE(CLONESCENARIOBUILDWORLD(*s, *w));
  EXPECT_EQ(w->NAMES[2], before);
  EXPECT_EQ(w->OBJECTCOUNT, 3);
}

TEST(CloneScenarioWorld, BuildTakesACountFromZeroToThirty) {
  auto s = std::make_unique<CLONESCENARIO>();
  CLONESCENARIOINITIALIZE(*s);
  for (int64_t i = 0; i < CLONESCENARIOMAXOBJECTS; ++i)
    ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "Valiant", "FBB", WORLDKIND_SHIP, 100 * i, 1000), i);
  World w = emptyWorld();
  ASSERT_TRUE(CLONESCENARIOBUILDWORLD(*s, *w));
  EXPECT_EQ(w->OBJECTCOUNT, CLONESCENARIOMAXOBJECTS);
  // Every object valid, so only the count refuses; the world is left as built.
  for (const int64_t count : {int64_t{-1}, CLONESCENARIOMAXOBJECTS + 1}) {
    SCOPED_TRACE(count);
    // Sets the count directly, as the editing functions keep it in range. With 31 the build would
    // read past the last slot, so the count must be checked before the objects.
    s->OBJECTCOUNT = count;
    EXPECT_FALSE(CLONESCENARIOBUILDWORLD(*s, *w));
    EXPECT_EQ(w->OBJECTCOUNT, CLONESCENARIOMAXOBJECTS);
  }
}

// Adds nothing of its own. It gives the round trip a suite name and the data folder of
// EarlierDataTest.
class CloneScenarioRoundTrip : public EarlierDataTest {};

TEST_F(CloneScenarioRoundTrip, AnEarlierScenarioComesBackAsItWas) {
  // Takes a scenario along the whole path: earlier file, world, compatibility scenario, ".mvc"
  // file, scenario again, and a second world to compare with the first.
  writeData(EARLIERGAMESCENARIOEDGES());
  World original = emptyWorld();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*original, "ROBOTS.MV"));
  auto s = std::make_unique<CLONESCENARIO>();
  ASSERT_TRUE(CLONESCENARIOIMPORTWORLD(*s, *original, "Robots and names"));
  ASSERT_TRUE(CLONESCENARIOSAVE(*s, "build/copy.mvc"));
  // A separate scenario receives the load, so whatever reaches the second world has passed through
  // the file.
  auto loaded = std::make_unique<CLONESCENARIO>();
  ASSERT_TRUE(CLONESCENARIOLOAD(*loaded, "build/copy.mvc"));
  World built = emptyWorld();
  ASSERT_TRUE(CLONESCENARIOBUILDWORLD(*loaded, *built));
  ASSERT_EQ(built->OBJECTCOUNT, original->OBJECTCOUNT);
  for (int64_t i = 0; i < original->OBJECTCOUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(built->NAMES[i], original->NAMES[i]);
    EXPECT_EQ(built->TEMPLATECODES[i], original->TEMPLATECODES[i]);
    EXPECT_EQ(built->WORLD.OBJECTS[i].KIND, original->WORLD.OBJECTS[i].KIND);
    // The import rounds and the file stores two bytes, so exact equality holds only for whole
    // positions from 0 to 65,535.
    EXPECT_EQ(built->WORLD.OBJECTS[i].X, original->WORLD.OBJECTS[i].X);
    EXPECT_EQ(built->WORLD.OBJECTS[i].Y, original->WORLD.OBJECTS[i].Y);
    // The file has no field for robot control. The flag survives because the name carries the
    // prefix and the build reads it again.
    EXPECT_EQ(built->ROBOTCONTROLLED[i], original->ROBOTCONTROLLED[i]);
  }
}

}  // namespace
