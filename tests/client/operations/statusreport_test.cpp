// The operations status report: the fixed system order and what closes up,
// the current values (power after damage, allocated banks, drones, none for
// the hull), the score rows of every ship, and the failures.
#include "client/operations/statusreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "support/match_builder.h"

namespace {

// Cruisers that carry every device: the fixture's cruiser lacks the plasma
// launcher's and the cloak's banks and a drone launcher, so they are fitted
// here.
std::unique_ptr<GAMESTATE> cruisers(int64_t count) {
  std::unique_ptr<GAMESTATE> g = FIXTUREMATCH();
  for (int64_t i = 0; i < count; ++i) {
    // The ships stand on one line, 5 apart on x from 10: ship 0 at 10, ship 1 at 15, ship 29 at
    // 155. The third argument alternates between 0 and 1.
    const int64_t index =
        FIXTUREADDSHIP(*g, FIXTURESHIP::CRUISER, i % 2, 10.0 + 5.0 * i, 10.0, "Ship " + std::to_string(i));
    EXPECT_GE(index, 0);
    // EXPECT_GE lets the loop run on, so a refused ship has to be skipped here or SHIPS would be
    // indexed with a negative number.
    if (index < 0) continue;
    CLONESHIP& s = g->SHIPS[index];
    // The post-increment takes the next free bank index and enlarges the pool. With n banks the
    // plasma launcher gets n, the masking n + 1, and the count ends at n + 2.
    s.PLASMABANK = s.ENERGY.BANKCOUNT++;
    s.MASKING.BANK = s.ENERGY.BANKCOUNT++;
    s.DRONEFITTED = VDTRUE;
  }
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*g));
  g->PHASE = PHASE_OPERATIONS;
  return g;
}

// Reads no further than SYSTEMROWCOUNT, because the array entries past the count are not rows of
// the report.
std::vector<int64_t> kinds(const OPERATIONSSTATUSREPORTRECORD& r) {
  std::vector<int64_t> k;
  for (int64_t i = 0; i < r.SYSTEMROWCOUNT; ++i) k.push_back(r.SYSTEMROWS[i].KIND);
  return k;
}

TEST(StatusReport, EveryKindInstalledGivesSixteenRowsInTheFixedOrder) {
  auto g = cruisers(2);
  OPERATIONSSTATUSREPORTRECORD r;
  ASSERT_TRUE(OPERATIONSSTATUSBUILD(*g, r));
  EXPECT_EQ(r.SHIPINDEX, 0);
  EXPECT_EQ(r.WORLDOBJECTINDEX, g->SHIPS[0].WORLDOBJECT);
  EXPECT_EQ(r.SHIPNAME, "Ship 0");
  // These are device kind numbers in display order, not row numbers. Of the kinds 0 to 16, number
  // 10 is the one without a row.
  EXPECT_EQ(kinds(r), (std::vector<int64_t>{2, 3, 0, 1, 4, 7, 11, 12, 13, 8, 14, 15, 6, 5, 16, 9}));
  for (int64_t i = 0; i < 16; ++i) EXPECT_EQ(r.SYSTEMROWS[i].PERCENT, 100) << i;
}

TEST(StatusReport, NoCloakOrDronesClosesUp) {
  auto g = cruisers(2);
  // Without kinds 16 and 15 the expected list is the full order with those two taken out and no
  // gap left.
  g->SHIPS[0].CONDITION[SIGNALMASKING].INSTALLED = 0;
  g->SHIPS[0].CONDITION[DRONES].INSTALLED = 0;
  g->SHIPS[0].CONDITION[DISRUPTORS].DAMAGE = 40;
  OPERATIONSSTATUSREPORTRECORD r;
  ASSERT_TRUE(OPERATIONSSTATUSBUILD(*g, r));
  EXPECT_EQ(kinds(r), (std::vector<int64_t>{2, 3, 0, 1, 4, 7, 11, 12, 13, 8, 14, 6, 5, 9}));
  // The disruptors, kind 13, stand before both removed kinds, so they keep row 8: 100 - 40 = 60.
  EXPECT_EQ(r.SYSTEMROWS[8].PERCENT, 60);
}

TEST(StatusReport, CurrentValues) {
  auto g = cruisers(1);
  CLONESHIP& s = g->SHIPS[0];
  struct CASE {
    int64_t source, damage, value;
  };
  // The damage scales the source and is not subtracted from it: 100 * 75 / 100 = 75, but 250 * 90
  // / 100 = 225, where subtracting would give 240.
  for (const CASE& c : {CASE{100, 25, 75}, CASE{250, 10, 225}}) {
    s.MAINPOWER = c.source;
    s.CONDITION[MAINPOWER].DAMAGE = c.damage;
    int64_t v = -1;
    EXPECT_TRUE(OPERATIONSSTATUSREADCURRENTVALUE(s, MAINPOWER, v));
    EXPECT_EQ(v, c.value) << c.source << " " << c.damage;
  }
  // A negative source has no value.
  s.AUXPOWER = -1;
  // Starts at 9 so that the 0 expected below shows that a failed read overwrites the output.
  int64_t v = 9;
  EXPECT_FALSE(OPERATIONSSTATUSREADCURRENTVALUE(s, AUXILIARYPOWER, v));
  EXPECT_EQ(v, 0);
  // An allocated bank, the drones left, the hull.
  s.ENERGY.BANKS[s.DEFLECTORBANK].ALLOCATED = 12;
  EXPECT_TRUE(OPERATIONSSTATUSREADCURRENTVALUE(s, DEFLECTORS, v));
  EXPECT_EQ(v, 12);
  s.DRONEFITTED = VDTRUE;
  s.DRONESTOCK = 4;
  EXPECT_TRUE(OPERATIONSSTATUSREADCURRENTVALUE(s, DRONES, v));
  EXPECT_EQ(v, 4);
  // The stock still holds 4 drones, so the missing launcher alone takes the value away.
  s.DRONEFITTED = 0;
  EXPECT_FALSE(OPERATIONSSTATUSREADCURRENTVALUE(s, DRONES, v));
  EXPECT_FALSE(OPERATIONSSTATUSREADCURRENTVALUE(s, HULLSTRUCTURE, v));
  // The hull draws on no bank, which the index lookup reports as -1.
  EXPECT_EQ(OPERATIONSSTATUSBANKINDEX(s, HULLSTRUCTURE), -1);
  EXPECT_EQ(OPERATIONSSTATUSBANKINDEX(s, TRANSPORTERS), s.TRANSPORTERBANK);
}

// The energy screen calls a device without its bank "not fitted", and the
// status list leaves it out instead of rating it at 100 %; the transit
// drive, which may need no power, keeps its row.
TEST(StatusReport, ADeviceWithoutItsBankOrLauncherHasNoRow) {
  // Each case removes one thing through a captureless lambda, which converts to the plain function
  // pointer.
  struct Case {
    const char* what;
    int64_t kind;
    void (*strip)(CLONESHIP&);
    bool listed;
  };
  // A bank counts as missing when it is -1 and also when it lies past the pool. BANKCOUNT is the
  // first such index, as the valid ones end at BANKCOUNT - 1.
  const Case cases[] = {
      {"transporters", TRANSPORTERS, [](CLONESHIP& s) { s.TRANSPORTERBANK = -1; }, false},
      {"plasma launcher", PLASMATORPEDOES, [](CLONESHIP& s) { s.PLASMABANK = -1; }, false},
      {"pulse cannons past the pool", PULSERS, [](CLONESHIP& s) { s.PULSERBANK = s.ENERGY.BANKCOUNT; }, false},
      {"signal masking", SIGNALMASKING, [](CLONESHIP& s) { s.MASKING.BANK = -1; }, false},
      {"drones without a launcher", DRONES, [](CLONESHIP& s) { s.DRONEFITTED = 0; }, false},
      {"transit drive", WARPDRIVE, [](CLONESHIP& s) { s.WARPBANK = -1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new match for each case keeps one stripped device from lowering the next case's row count.
    auto g = cruisers(2);
    c.strip(g->SHIPS[0]);
    OPERATIONSSTATUSREPORTRECORD r;
    ASSERT_TRUE(OPERATIONSSTATUSBUILD(*g, r));
    const std::vector<int64_t> k = kinds(r);
    EXPECT_EQ(std::count(k.begin(), k.end(), c.kind), c.listed ? 1 : 0);
    EXPECT_EQ(r.SYSTEMROWCOUNT, c.listed ? 16 : 15);
  }
}

TEST(StatusReport, ADamagedDeviceAndAnUninstalledAuxiliary) {
  auto g = cruisers(2);
  g->SHIPS[0].CONDITION[TRANSPORTERS].DAMAGE = 10;
  g->SHIPS[0].CONDITION[AUXILIARYPOWER].INSTALLED = 0;
  OPERATIONSSTATUSREPORTRECORD r;
  ASSERT_TRUE(OPERATIONSSTATUSBUILD(*g, r));
  const std::vector<int64_t> k = kinds(r);
  EXPECT_EQ(std::count(k.begin(), k.end(), AUXILIARYPOWER), 0);
  // An assertion that stops the test, since row 11 is read next. The transporters are row 12 in
  // the full order and move up one because the auxiliary power, row 1, is gone.
  ASSERT_EQ(r.SYSTEMROWCOUNT, 15);
  const OPERATIONSSTATUSSYSTEM& t = r.SYSTEMROWS[11];
  ASSERT_EQ(t.KIND, TRANSPORTERS);
  EXPECT_EQ(t.PERCENT, 90);
  EXPECT_EQ(t.HASVALUE, -1);
  EXPECT_EQ(r.SYSTEMROWS[0].HASVALUE, -1) << "main power has its value";
}

TEST(StatusReport, ScoreRowsForEveryShipDestroyedOrNot) {
  auto g = cruisers(3);
  // Clearing the world object's flag is what makes the ship inactive; its entry in SHIPS stays,
  // and so must its score row.
  g->WORLD.OBJECTS[g->SHIPS[2].WORLDOBJECT].ACTIVE = 0;
  ASSERT_FALSE(GAMEISSHIPACTIVE(*g, 2));
  OPERATIONSSTATUSREPORTRECORD r;
  ASSERT_TRUE(OPERATIONSSTATUSBUILD(*g, r));
  ASSERT_EQ(r.SCOREROWCOUNT, 3);
  for (int64_t j = 0; j < 3; ++j) {
    EXPECT_EQ(r.SCOREROWS[j].SHIPINDEX, j);
    EXPECT_EQ(r.SCOREROWS[j].SHIPNAME, "Ship " + std::to_string(j));
    EXPECT_EQ(r.SCOREROWS[j].WORLDOBJECTINDEX, g->SHIPS[j].WORLDOBJECT);
    EXPECT_EQ(r.SCOREROWS[j].COMBATSCORE, GAMEGETCOMBATSCOREFORSHIP(*g, j));
  }
  // The same record is built again with 30 ships, the most a report accepts, so it has to grow
  // from 3 score rows to 30.
  auto full = cruisers(30);
  ASSERT_EQ(full->SHIPCOUNT, 30);
  ASSERT_TRUE(OPERATIONSSTATUSBUILD(*full, r));
  EXPECT_EQ(r.SCOREROWCOUNT, 30);
  EXPECT_EQ(r.SCOREROWS[29].SHIPNAME, "Ship 29");
}

TEST(StatusReport, FailuresAndTheClearedReport) {
  auto g = cruisers(2);
  OPERATIONSSTATUSREPORTRECORD r;
  ASSERT_TRUE(OPERATIONSSTATUSBUILD(*g, r));
  OPERATIONSSTATUSCLEAR(r);
  EXPECT_EQ(r.SHIPINDEX, -1);
  EXPECT_EQ(r.WORLDOBJECTINDEX, -1);
  EXPECT_EQ(r.SYSTEMROWCOUNT, 0);
  EXPECT_EQ(r.SCOREROWS[0].SHIPINDEX, -1);
  EXPECT_TRUE(r.SHIPNAME.empty());
  // No acting ship.
  g->PHASE = PHASE_ALLOCATION;
  // With the phase changed and each AVAILABLE flag cleared, no ship is left for the report to be
  // about.
  for (int64_t i = 0; i < g->SHIPCOUNT; ++i) g->OPERATIONS.AVAILABLE[i] = 0;
  EXPECT_FALSE(OPERATIONSSTATUSBUILD(*g, r));
  EXPECT_EQ(r.SHIPINDEX, -1);
  // A ship count outside 0 to 30.
  auto h = cruisers(2);
  // One past the limit. Only the count changes; the match still holds two ships.
  h->SHIPCOUNT = 31;
  EXPECT_FALSE(OPERATIONSSTATUSBUILD(*h, r));
  // An installed device without an operational percent.
  auto d = cruisers(2);
  d->SHIPS[0].CONDITION[SENSORS].DAMAGE = 500;
  EXPECT_FALSE(OPERATIONSSTATUSBUILD(*d, r));
  // The marker 77 shows that a refused index leaves the output alone, unlike
  // OPERATIONSSTATUSREADCURRENTVALUE, which sets it to 0.
  int64_t k = 77;
  EXPECT_TRUE(OPERATIONSSTATUSKINDAT(15, k));
  EXPECT_EQ(k, HULLSTRUCTURE);
  k = 77;
  EXPECT_FALSE(OPERATIONSSTATUSKINDAT(16, k));
  EXPECT_FALSE(OPERATIONSSTATUSKINDAT(-1, k));
  EXPECT_EQ(k, 77);
  // A full report refuses a seventeenth row.
  r.SYSTEMROWCOUNT = 16;
  EXPECT_FALSE(OPERATIONSSTATUSADDSYSTEM(g->SHIPS[0], MAINPOWER, r));
  r.SYSTEMROWCOUNT = 0;
  // The count was put back to 0 first, so this refusal comes from kind 17, one past the last kind,
  // and not from a full report.
  EXPECT_FALSE(OPERATIONSSTATUSADDSYSTEM(g->SHIPS[0], 17, r));
}

}  // namespace
