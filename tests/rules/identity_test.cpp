/*
 * Checks the table that gives each object slot a stable identity and a tag. A table is built
 * either by numbering the objects of a world or by copying the ids and tags of a scenario, and is
 * then read in both directions, from identity to slot and from slot to identity. Both lookups
 * answer only from a table that is valid as a whole. The helpers make tables and scenarios by
 * hand, broken ones included, and most build cases start from a filled table so that stale
 * contents show up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "rules/rulesinternal.h"

// Compares all slots, not just those below COUNT, so that old ids or tags left beyond the count
// are noticed.
static bool tablesEqual(const GAMEOBJECTIDENTITYTABLE& a, const GAMEOBJECTIDENTITYTABLE& b) {
  if (a.COUNT != b.COUNT) return false;
  for (int i = 0; i < GAMEMAXOBJECTS; ++i)
    if (a.IDS[i] != b.IDS[i] || a.TAGS[i] != b.TAGS[i]) return false;
  return true;
}

// Stricter than a COUNT of 0: every id and tag must also match a newly constructed table.
static bool tableIsEmpty(const GAMEOBJECTIDENTITYTABLE& t) { return tablesEqual(t, GAMEOBJECTIDENTITYTABLE{}); }

// A table built by hand, left-over entries beyond the count included.
static GAMEOBJECTIDENTITYTABLE tableOf(int64_t count, std::vector<int64_t> ids) {
  GAMEOBJECTIDENTITYTABLE t;
  // The count is stored as given and need not match the number of ids, which lets the cases make
  // tables with a count of 31 or -1. The ids themselves must fit in the slots of the table.
  t.COUNT = count;
  for (size_t i = 0; i < ids.size(); ++i) t.IDS[i] = ids[i];
  return t;
}

// A table already built from four objects: a refused build must leave it so.
static GAMEOBJECTIDENTITYTABLE previousTable() {
  GAMEOBJECTIDENTITYTABLE t = tableOf(4, {11, 12, 13, 14});
  // The tag lets the comparison notice a refused build that wiped the tags but kept the ids.
  t.TAGS[2] = 0xDEADBEEFu;
  return t;
}

TEST(ObjectIdentity, Validation) {
  struct Case { const char* what; GAMEOBJECTIDENTITYTABLE table; bool valid; };
  // Identities below the count must be distinct and not 0, while negative ones are fine. The two
  // 7s sit at slots 1 and 4, so comparing neighbours only would miss them.
  const Case cases[] = {
      {"an empty table", tableOf(0, {}), true},
      {"three distinct identities", tableOf(3, {5, -9, 1}), true},
      {"a full table", tableOf(30, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}), true},
      {"a zero identity in use", tableOf(3, {5, 0, 1}), false},
      {"the same identity twice", tableOf(5, {1, 7, 2, 3, 7}), false},
      {"repeats and zeros beyond the count do not count", tableOf(2, {1, 2, 2, 0}), true},
      {"count 31", tableOf(31, {1}), false},
      {"a negative count", tableOf(-1, {}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEOBJECTIDENTITYVALIDATE(c.table), c.valid);
  }
  GAMEOBJECTIDENTITYTABLE t = previousTable();
  GAMEOBJECTIDENTITYINITIALIZE(t);
  EXPECT_TRUE(tableIsEmpty(t));
}

TEST(ObjectIdentity, SequentialFromTheWorld) {
  struct Case { const char* what; int64_t count; bool ok; };
  const Case cases[] = {
      {"a world of 0 objects gives a valid empty table", 0, true},
      {"three objects", 3, true},
      {"thirty objects", 30, true},
      {"count 31 is refused", 31, false},
      {"a negative count is refused", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the count is enough, because the numbering comes from the slot and not from the
    // objects.
    WORLD world;
    world.COUNT = c.count;
    GAMEOBJECTIDENTITYTABLE table = previousTable();
    EXPECT_EQ(GAMEOBJECTIDENTITYBUILDSEQUENTIAL(table, world), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(tablesEqual(table, previousTable())) << "a refusal leaves the built table";
      continue;
    }
    EXPECT_EQ(table.COUNT, c.count);
    for (int64_t i = 0; i < GAMEMAXOBJECTS; ++i) {
      // Slot i gets i + 1, since 0 means no identity. With three objects the ids are 1, 2 and 3,
      // and slot 3 must become 0 although the previous table had 14 there.
      EXPECT_EQ(table.IDS[i], i < c.count ? i + 1 : 0) << i;
      EXPECT_EQ(table.TAGS[i], 0u) << "numbered tables carry no tags";
    }
    EXPECT_TRUE(GAMEOBJECTIDENTITYVALIDATE(table));
  }
  WORLD empty;
  GAMEOBJECTIDENTITYTABLE table;
  ASSERT_TRUE(GAMEOBJECTIDENTITYBUILDSEQUENTIAL(table, empty));
  // Identity 0 is tried as well because the unused slots hold it, and a search that ran past the
  // count would find it.
  for (int64_t id : {1, -1, 30, 0}) EXPECT_EQ(GAMEOBJECTIDENTITYFINDINDEX(table, id), -1) << id;
}

// A scenario world of n objects added in order, as its producers add them,
// with stable ids 101.. and tags 0xA0.. unless a case changes them.
static std::unique_ptr<SCENARIOWORLDSTATE> scenarioOf(int64_t n) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  for (int64_t i = 0; i < n; ++i) {
    // The add returns the slot it used. That must be i, because the id and tag below are stored
    // under the same index.
    EXPECT_EQ(WORLDADDOBJECT(world->WORLD, WORLDOBJECT{0, WORLDKIND_SHIP, 10.0 * i, 0, 0, 0}), i);
    world->STABLEIDS[i] = 101 + i;
    world->TAGS[i] = 0xA0u + static_cast<uint32_t>(i);
  }
  // The number of objects is kept twice, here and in WORLD.COUNT, which the adds raise. The two
  // must agree or the scenario build is refused.
  world->OBJECTCOUNT = n;
  return world;
}

TEST(ObjectIdentity, FromAScenario) {
  // UNTOUCHED and CLEARED both mean that the build returned false. Bad counts leave the old table
  // as it was. With good counts but a zero or repeated identity, the table ends up empty, so
  // neither the old contents nor a partly copied set remains.
  enum Outcome { BUILT, UNTOUCHED, CLEARED };
  struct Case {
    const char* what;
    int64_t objects;
    std::function<void(SCENARIOWORLDSTATE&)> change;
    Outcome outcome;
  };
  // In the rows with both counts at 31 or at -1 the two agree with each other, so only the range
  // check can refuse them.
  const Case cases[] = {
      {"identities and tags copied", 4, [](SCENARIOWORLDSTATE&) {}, BUILT},
      {"an empty scenario gives an empty table", 0, [](SCENARIOWORLDSTATE&) {}, BUILT},
      {"the empty state's ids 1..n", 3,
       [](SCENARIOWORLDSTATE& w) {
         for (int64_t i = 0; i < 3; ++i) w.STABLEIDS[i] = i + 1;
       },
       BUILT},
      {"a tag with the top bit set", 2, [](SCENARIOWORLDSTATE& w) { w.TAGS[1] = 0x80000000u; }, BUILT},
      {"object count 3 while the world counts 4", 4, [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = 3; }, UNTOUCHED},
      {"object count 5 while the world counts 4", 4, [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = 5; }, UNTOUCHED},
      {"both counts 31", 0, [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = w.WORLD.COUNT = 31; }, UNTOUCHED},
      {"both counts negative", 0, [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = w.WORLD.COUNT = -1; }, UNTOUCHED},
      {"an identity of 0", 4, [](SCENARIOWORLDSTATE& w) { w.STABLEIDS[2] = 0; }, CLEARED},
      {"the same identity twice", 4, [](SCENARIOWORLDSTATE& w) { w.STABLEIDS[3] = w.STABLEIDS[0]; }, CLEARED},
      {"ids beyond the count are not read", 2,
       [](SCENARIOWORLDSTATE& w) {
         // Slots 2 and 3 lie beyond the count of 2. The 0 and the 101, which repeats the identity
         // in slot 0, would each fail the build if they were read.
         w.STABLEIDS[2] = 0;
         w.STABLEIDS[3] = 101;
       },
       BUILT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto world = scenarioOf(c.objects);
    c.change(*world);
    GAMEOBJECTIDENTITYTABLE table = previousTable();
    EXPECT_EQ(GAMEOBJECTIDENTITYBUILDSCENARIO(table, *world), c.outcome == BUILT);
    if (c.outcome == UNTOUCHED) {
      EXPECT_TRUE(tablesEqual(table, previousTable()));
    } else if (c.outcome == CLEARED) {
      EXPECT_TRUE(tableIsEmpty(table));
    } else {
      EXPECT_EQ(table.COUNT, world->OBJECTCOUNT);
      for (int64_t i = 0; i < GAMEMAXOBJECTS; ++i) {
        // Slots past the count must be zeroed. With two objects this covers the 13, the 14 and the
        // tag that the previous table held in slots 2 and 3.
        const bool used = i < world->OBJECTCOUNT;
        EXPECT_EQ(table.IDS[i], used ? world->STABLEIDS[i] : 0) << i;
        EXPECT_EQ(table.TAGS[i], used ? world->TAGS[i] : 0u) << i;
      }
    }
  }
}

TEST(ObjectIdentity, Lookups) {
  struct Case {
    const char* what;
    GAMEOBJECTIDENTITYTABLE table;
    int64_t identity, index;  // GAMEOBJECTIDENTITYFINDINDEX(table, identity) should give index
  };
  const GAMEOBJECTIDENTITYTABLE four = tableOf(4, {7, 31, -2, 1000});
  // The answer -1 covers both an identity that is not there and a table that is invalid. In the
  // table with a zero identity, 9 is present once at slot 2 and is still not reported.
  const Case cases[] = {
      {"the first slot", four, 7, 0},
      {"the last slot in use", four, 1000, 3},
      {"a negative identity", four, -2, 2},
      {"identity 0 is never found", four, 0, -1},
      {"an identity not in the table", four, 8, -1},
      {"an identity beyond the count", tableOf(2, {7, 31, -2}), -2, -1},
      // Identities 7 and 7 at slots 1 and 4: the table is invalid and names
      // no slot, not even the first one holding 7.
      {"a corrupt table answers nothing", tableOf(5, {3, 7, 4, 5, 7}), 7, -1},
      {"a table with a zero identity answers nothing", tableOf(3, {3, 0, 9}), 9, -1},
      {"a count of 31 answers nothing", tableOf(31, {7}), 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEOBJECTIDENTITYFINDINDEX(c.table, c.identity), c.index);
  }

  struct IdCase {
    const char* what;
    GAMEOBJECTIDENTITYTABLE table;
    int64_t index;
    bool ok;
    int64_t out;
  };
  // Valid indexes run from 0 to one below the count, so 4 is refused for four objects. In the
  // corrupt table slot 0 holds 3, which is not repeated, yet it is refused because other slots
  // clash.
  const IdCase ids[] = {
      {"slot 0", four, 0, true, 7},
      {"the last slot in use", four, 3, true, 1000},
      {"index equal to the count", four, 4, false, 0},
      {"a negative index", four, -1, false, 0},
      {"slot 30", four, 30, false, 0},
      {"a valid index of a corrupt table", tableOf(5, {3, 7, 4, 5, 7}), 0, false, 0},
      {"an empty table", tableOf(0, {}), 0, false, 0},
  };
  for (const IdCase& c : ids) {
    SCOPED_TRACE(c.what);
    // Starts at 55 to show that a refusal writes 0, a value that no valid identity can have.
    int64_t out = 55;
    EXPECT_EQ(GAMEOBJECTIDENTITYGETID(c.table, c.index, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

// Host and client build the same table from the same scenario, and every
// object's identity leads back to its slot.
TEST(ObjectIdentity, RoundTripThroughTheTable) {
  auto world = scenarioOf(30);
  // 7919 shares no factor with 1000, so the remainders differ for all 30 slots, and adding 1 keeps
  // them off 0. Slot 0 gets 1, slot 1 gets 920 and slot 2 gets 839. A repeat would make both
  // builds fail.
  for (int64_t i = 0; i < 30; ++i) world->STABLEIDS[i] = (i * 7919) % 1000 + 1;  // distinct, unordered
  GAMEOBJECTIDENTITYTABLE host;
  GAMEOBJECTIDENTITYTABLE client;
  ASSERT_TRUE(GAMEOBJECTIDENTITYBUILDSCENARIO(host, *world));
  ASSERT_TRUE(GAMEOBJECTIDENTITYBUILDSCENARIO(client, *world));
  EXPECT_TRUE(tablesEqual(host, client));
  for (int64_t slot = 0; slot < 30; ++slot) {
    int64_t id = 0;
    ASSERT_TRUE(GAMEOBJECTIDENTITYGETID(host, slot, id));
    // The identity is read from one table and looked up in the other, so the slot comes back only
    // if both builds placed it alike.
    EXPECT_EQ(GAMEOBJECTIDENTITYFINDINDEX(client, id), slot);
  }
}
