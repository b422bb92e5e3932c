/*
 * Checks how a scenario world is emptied, copied and judged consistent. The state is a set of
 * parallel arrays in which index i means the same object as WORLD.OBJECTS[i]. A world has to go
 * through SCENARIOWORLDINITIALIZE first; objects are then added to WORLD, and OBJECTCOUNT is set
 * to match its COUNT. The helpers fill fields with values that are not empty, so that a reset or
 * an assignment that skips one is noticed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "scenarioworld/scenarioworld.h"
#include "rules/world.h"

// Every field of a profile added up: 0 exactly when every field is 0.
static int64_t profileSum(const SCENARIOSHIPPROFILE& p) {
  // Fields that may be negative count as 0 or 1, since plain adding could cancel them: an
  // ALLOCATED of -2 and an ENERGY of 2 would give 0, but as tests they give 2. The fields added as
  // they are must not be negative for the result to hold.
  int64_t sum = 0;
  for (const SCENARIOPROFILEDEVICE& d : p.DEVICES)
    sum += d.INSTALLED + (d.ALLOCATED != 0) + (d.ENERGY != 0) + (d.UNITS != 0) + d.DAMAGE + d.RELIABILITY + d.RATING;
  for (const SCENARIOPROFILEWEAPON& w : p.WEAPONS)
    sum += w.INSTALLED + (w.ALLOCATED != 0) + (w.ENERGY != 0) + (w.FIRSTVALUE != 0) + w.DAMAGE + w.RELIABILITY +
           (w.UNITS != 0) + (w.SPARE != 0) + w.PERCENT;
  for (const SCENARIOPROFILELAUNCHER* l : {&p.PLASMA, &p.SEEKER})
    sum += l->INSTALLED + (l->ALLOCATED != 0) + (l->ENERGY != 0) + (l->PAYLOADDAMAGE != 0) +
           (l->PAYLOADSTRENGTH != 0) + l->DAMAGE + l->RELIABILITY + (l->UNITS != 0) + l->CAPACITY +
           (l->SPEED != 0) + (l->ENDURANCE != 0);
  return sum;
}

// The values go in by position, so they follow the order in which the fields are declared. A field
// added to a profile needs a value here and a term in profileSum, or a reset that misses it goes
// unseen.
static void fillProfile(SCENARIOSHIPPROFILE& p) {
  for (SCENARIOPROFILEDEVICE& d : p.DEVICES) d = {1, -2, 3, 4, 200, 90, 7};
  for (SCENARIOPROFILEWEAPON& w : p.WEAPONS) w = {1, 2, -3, 4, 5, 80, 7, 8, 9};
  p.PLASMA = {1, 2, -3, 4, 5, 6, 70, 8, 9, 10, 11};
  p.SEEKER = p.PLASMA;
}

// Every field of every entry set to something other than its empty value.
static void dirty(SCENARIOWORLDSTATE& w) {
  for (int i = 0; i < SCENARIOMAXOBJECTS; ++i) {
    w.WORLD.OBJECTS[i] = WORLDOBJECT{-1, WORLDKIND_PLANET, 10.5, -4, 1, 2};
    w.NAMES[i] = "Kestrel Reach";
    w.TEMPLATECODES[i] = "FSB";
    w.CLASSCHARS[i] = 'F';
    w.ROBOTCONTROLLED[i] = -1;
    w.NONPARTICIPANT[i] = -1;
    // Runs from 900 to 929, so no slot happens to hold the id i + 1 that an emptied world must
    // have.
    w.STABLEIDS[i] = 900 + i;
    w.TEAMS[i] = 5;
    w.TAGS[i] = 0x80000001u;
    w.SCANPROFILES[i] = 3;
    for (uint8_t& c : w.TERRAINCELLS[i]) c = 1;
    w.HASTERRAINCELLS[i] = -1;
    fillProfile(w.SHIPPROFILES[i]);
    w.HASSHIPPROFILE[i] = -1;
    w.SPEEDS[i] = 7;
    w.ORIGINALRECORD[i] = -1;
    w.TEMPORARYRECORDS[i] = {3, 50, 7, 2, 2, 1, 4, 9};
  }
  // Both counts are at the limit of 30, but the drift set above keeps this from being a consistent
  // world; it serves only as something to overwrite.
  w.WORLD.COUNT = 30;
  w.HASSAVEDSUBTURN = -1;
  w.SAVEDSUBTURN = 4;
  w.OBJECTCOUNT = 30;
}

// Starts from a dirty world because a newly made one is zero nearly everywhere and would hide a
// field the call leaves alone.
TEST(ScenarioWorld, InitializeEmptiesEveryField) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  dirty(*world);
  SCENARIOWORLDINITIALIZE(*world);
  const SCENARIOWORLDSTATE& w = *world;
  EXPECT_EQ(w.OBJECTCOUNT, 0);
  EXPECT_EQ(w.WORLD.COUNT, 0);
  EXPECT_EQ(w.HASSAVEDSUBTURN, 0);
  EXPECT_EQ(w.SAVEDSUBTURN, 0);
  for (int i = 0; i < SCENARIOMAXOBJECTS; ++i) {
    SCOPED_TRACE(i);
    const WORLDOBJECT& o = w.WORLD.OBJECTS[i];
    EXPECT_TRUE(o.ACTIVE == 0 && o.KIND == WORLDKIND_SHIP && o.X == 0 && o.Y == 0 && o.VX == 0 && o.VY == 0);
    EXPECT_TRUE(w.NAMES[i].empty());
    EXPECT_TRUE(w.TEMPLATECODES[i].empty());
    // The one array whose empty value is not zero: ids count from 1, so slot 0 holds 1 and slot 29
    // holds 30.
    EXPECT_EQ(w.STABLEIDS[i], i + 1);
    // A single field left dirty moves the sum away from 0; a missed TEAMS entry alone would make
    // it 5.
    EXPECT_EQ(w.CLASSCHARS[i] + w.ROBOTCONTROLLED[i] + w.NONPARTICIPANT[i] + w.TEAMS[i] + w.TAGS[i] +
                  w.SCANPROFILES[i] + w.HASTERRAINCELLS[i] + w.HASSHIPPROFILE[i] + w.SPEEDS[i] + w.ORIGINALRECORD[i],
              0);
    // Dirty cells are 1 each, so the sum is the number of cells that were not cleared.
    int64_t cells = 0;
    for (uint8_t c : w.TERRAINCELLS[i]) cells += c;
    EXPECT_EQ(cells, 0);
    EXPECT_EQ(profileSum(w.SHIPPROFILES[i]), 0);
    const SCENARIOTEMPORARYRECORD& t = w.TEMPORARYRECORDS[i];
    EXPECT_TRUE(t.KIND == 0 && t.DAMAGE == 0 && t.STRENGTH == 0 && t.LINK == 0 && t.TARGET == 0 && t.OWNER == 0 &&
                t.DISTANCE == 0 && t.RANGE == 0);
  }
  EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(w));
}

// A constructed world is all zeros: it differs from the empty one in its
// stable ids, so it is not yet a world any producer may hand on.
TEST(ScenarioWorld, ConstructedWorldIsZeroNotEmpty) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  for (int i = 0; i < SCENARIOMAXOBJECTS; ++i) {
    EXPECT_EQ(world->STABLEIDS[i], 0);
    EXPECT_TRUE(world->NAMES[i].empty());
    EXPECT_EQ(profileSum(world->SHIPPROFILES[i]), 0);
  }
  // OBJECTCOUNT is 0, so every slot is free and must hold its empty values. Slot 0 already breaks
  // this with an id of 0 where 1 is due.
  EXPECT_FALSE(SCENARIOWORLDISCONSISTENT(*world));
  SCENARIOWORLDINITIALIZE(*world);
  EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*world));
}

TEST(ScenarioWorld, ProfileInitializeClearsEveryGroup) {
  SCENARIOSHIPPROFILE profile;
  fillProfile(profile);
  // Makes sure the profile really was filled; otherwise the 0 expected after the reset would prove
  // nothing.
  ASSERT_GT(profileSum(profile), 0);
  SCENARIOSHIPPROFILEINITIALIZE(profile);
  EXPECT_EQ(profileSum(profile), 0);
}

// Covers the copy constructor and assignment, and changes text both in place and by replacing it,
// since shared text would show only through a change in place.
TEST(ScenarioWorld, CopiesAreDeep) {
  auto source = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*source);
  source->NAMES[0] = "Kestrel Reach";
  source->TEMPLATECODES[0] = "SVC-CUTTER";
  auto copy = std::make_unique<SCENARIOWORLDSTATE>(*source);
  copy->NAMES[0][0] = 'X';
  copy->TEMPLATECODES[0] = "BST-TENDER";
  EXPECT_EQ(source->NAMES[0], "Kestrel Reach");
  EXPECT_EQ(source->TEMPLATECODES[0], "SVC-CUTTER");
  EXPECT_EQ(copy->NAMES[0], "Xestrel Reach");

  // Assigning over a world that already holds names replaces them; the source
  // keeps its own.
  auto target = std::make_unique<SCENARIOWORLDSTATE>();
  // Fills all 30 names, so that assignment has to clear those the source leaves empty. Slot 1
  // shows it: its name must be gone and its id must go from 901 to 2.
  dirty(*target);
  *target = *source;
  target->NAMES[0].append(" II");
  EXPECT_EQ(source->NAMES[0], "Kestrel Reach");
  EXPECT_TRUE(target->NAMES[1].empty());
  EXPECT_EQ(target->STABLEIDS[1], 2);
}

// Two objects added in order, as every producer adds them.
static void twoObjects(SCENARIOWORLDSTATE& w) {
  // Must come first: it gives the free slots their ids and clears whatever the world held.
  SCENARIOWORLDINITIALIZE(w);
  // ACTIVE is passed as 0 because WORLDADDOBJECT sets it. A failed ASSERT leaves only this helper,
  // and the calling test goes on.
  ASSERT_EQ(WORLDADDOBJECT(w.WORLD, WORLDOBJECT{0, WORLDKIND_SHIP, 100, 200, 0, 0}), 0);
  ASSERT_EQ(WORLDADDOBJECT(w.WORLD, WORLDOBJECT{0, WORLDKIND_CAUSTICNEBULA, -50, 75, 0, 0}), 1);
  // WORLDADDOBJECT raises only WORLD.COUNT; this second count has to follow by hand, or the world
  // is not consistent.
  w.OBJECTCOUNT = 2;
  w.NAMES[0] = "Vega";
  w.TEAMS[1] = 3;
  w.TEMPORARYRECORDS[1].KIND = SCENARIOTEMPORARY_MINE;
}

// The cases spell out the layout rule: both counts are equal and within 0 to 30, slots below the
// count are active, no slot has drift, and slots from the count on hold exactly their empty
// values. For an id the empty value is slot + 1, so slot 2 must hold 3 and a 2 there is refused.
TEST(ScenarioWorld, ConsistencyOfTheLayout) {
  struct Case {
    const char* what;
    std::function<void(SCENARIOWORLDSTATE&)> change;
    bool consistent;
  };
  const Case cases[] = {
      {"two objects added in order", [](SCENARIOWORLDSTATE&) {}, true},
      {"object count above the world's", [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = 3; }, false},
      {"object count below the world's", [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = 1; }, false},
      {"both counts 31", [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = w.WORLD.COUNT = 31; }, false},
      {"both counts negative", [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = w.WORLD.COUNT = -1; }, false},
      {"an object in use left inactive", [](SCENARIOWORLDSTATE& w) { w.WORLD.OBJECTS[1].ACTIVE = 0; }, false},
      {"drift on an object in use", [](SCENARIOWORLDSTATE& w) { w.WORLD.OBJECTS[0].VX = 0.5; }, false},
      {"drift on a free slot", [](SCENARIOWORLDSTATE& w) { w.WORLD.OBJECTS[5].VY = -1; }, false},
      {"an active slot beyond the count", [](SCENARIOWORLDSTATE& w) { w.WORLD.OBJECTS[2].ACTIVE = -1; }, false},
      {"a position beyond the count", [](SCENARIOWORLDSTATE& w) { w.WORLD.OBJECTS[29].X = 1; }, false},
      {"a name beyond the count", [](SCENARIOWORLDSTATE& w) { w.NAMES[2] = "Ghost"; }, false},
      {"a template code beyond the count", [](SCENARIOWORLDSTATE& w) { w.TEMPLATECODES[3] = "FSB"; }, false},
      {"a team beyond the count", [](SCENARIOWORLDSTATE& w) { w.TEAMS[2] = 1; }, false},
      {"a tag beyond the count", [](SCENARIOWORLDSTATE& w) { w.TAGS[29] = 1; }, false},
      {"a stable id beyond the count changed", [](SCENARIOWORLDSTATE& w) { w.STABLEIDS[2] = 2; }, false},
      {"a terrain cell beyond the count", [](SCENARIOWORLDSTATE& w) { w.TERRAINCELLS[2][224] = 1; }, false},
      {"a profile value beyond the count", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[4].SEEKER.ENDURANCE = 1; },
       false},
      {"a temporary record beyond the count", [](SCENARIOWORLDSTATE& w) { w.TEMPORARYRECORDS[2].RANGE = 9; },
       false},
      {"a speed beyond the count", [](SCENARIOWORLDSTATE& w) { w.SPEEDS[2] = 1; }, false},
      {"a third object added and counted",
       [](SCENARIOWORLDSTATE& w) {
         // The new object takes slot 2 and raises WORLD.COUNT to 3. With OBJECTCOUNT raised too, a
         // name in slot 2 is allowed, though the same slot may not hold one while only two objects
         // are counted.
         WORLDADDOBJECT(w.WORLD, WORLDOBJECT{0, WORLDKIND_PLANET, 0, 0, 0, 0});
         w.OBJECTCOUNT = 3;
         w.NAMES[2] = "Thule";
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new world and makes its change to that alone, so the verdict cannot come
    // from an earlier case.
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    twoObjects(*world);
    c.change(*world);
    EXPECT_EQ(SCENARIOWORLDISCONSISTENT(*world), c.consistent);
  }
}
