// The mission power plan on the fixture cruiser Vega (allocating, 24 energy,
// every bank empty: impulse, warp, pulser, disruptor, photon, sensor,
// tractor, transporter, damage control, deflector in deflector mode), and
// the campaign watch's two tests.
#include "campaign/campaignwatch.h"
#include "rules/movement.h"
#include "rules/status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/executor_fixture.h"

namespace {

CAMPAIGNMISSIONRUNTIME noOrders() {
  CAMPAIGNMISSIONRUNTIME r;
  r.PROTECTEDOBJECT = -1;
  return r;
}

// Fills one order across both records: the kind, the required amount and the progress go to the
// runtime, the state to the campaign record. The order count grows to cover slot i and does not
// shrink, so slots can be set in any order.
void setObjective(CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s, int64_t i, int64_t kind, int64_t required,
                  int64_t progress, int64_t state) {
  r.OBJECTIVES[i].EVENTKIND = kind;
  r.OBJECTIVES[i].REQUIRED = required;
  r.PROGRESS[i] = progress;
  s.OBJECTIVES[i] = state;
  r.OBJECTIVECOUNT = std::max(r.OBJECTIVECOUNT, i + 1);
}

std::vector<int64_t> planOf(const GAMESTATE& g, const CAMPAIGNMISSIONRUNTIME& r, const CAMPAIGNSTATE& s) {
  CAMPAIGNPOWERPLAN plan;
  // The count starts out wrong on purpose. A builder that returns early without setting it leaves
  // 99, which is clamped to 64 entries below, so a test that expects an empty plan fails without
  // reading past BANKS.
  plan.COUNT = 99;
  CAMPAIGNBUILDPOWERPLAN(g, r, s, plan);
  return std::vector<int64_t>(plan.BANKS, plan.BANKS + std::clamp<int64_t>(plan.COUNT, 0, 64));
}

}  // namespace

TEST(MissionPowerPlan, FollowsTheOpenOrders) {
  auto g = FIXTUREEXECUTORALLOCATION();
  const CLONESHIP& v = g->SHIPS[0];
  const int64_t warp = v.WARPBANK, impulse = v.IMPULSEBANK, sensor = v.SENSORBANK, transporter = v.TRANSPORTERBANK,
                tractor = v.TRACTORBANK, damcon = v.DAMCONBANK, photon = v.PHOTONBANK, deflector = v.DEFLECTORBANK;
  const std::vector<int64_t> tail = {warp, impulse, sensor, transporter, tractor, damcon};
  // Builds the expected plan: the banks the orders ask for come first, then the standard tail
  // without those already named. With {sensor} the result is sensor, warp, impulse, transporter,
  // tractor, damage control. Photon and deflector are not in the tail and appear only when a row
  // names them.
  auto withTail = [&](std::vector<int64_t> head) {
    for (int64_t b : tail)
      if (std::find(head.begin(), head.end(), b) == head.end()) head.push_back(b);
    return head;
  };
  struct Case {
    const char* what;
    void (*setup)(CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&);
    std::vector<int64_t> plan;
  };
  // Attack orders are judged by progress: 1 of 3 hits asks for power even in state 0, while 3 of 3
  // asks for nothing even in state 1. The other orders count only while open, which is state 1;
  // states 0, 2 and 3 bring nothing although their progress is 0 of 1.
  const Case cases[] = {
      {"no orders: the drive and the systems", [](CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&) {}, withTail({})},
      {"an attack order still to do: photon, then deflector",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) { setObjective(r, s, 0, GAMEEVENT_CAMPAIGNHITS, 3, 1, 0); },
       withTail({photon, deflector})},
      {"an attack order already done adds nothing",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) { setObjective(r, s, 0, GAMEEVENT_CAMPAIGNHITS, 3, 3, 1); },
       withTail({})},
      {"an attack order behind an unrevealed scene adds nothing",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) {
         setObjective(r, s, 0, GAMEEVENT_SCANSTAGE, 1, 0, 2);
         setObjective(r, s, 1, GAMEEVENT_CAMPAIGNHITS, 3, 0, 1);
         // Replaces the state 2 set two lines up, so the scan order is open and brings the
         // sensors. As it is not done, the scene stays hidden, and the attack order behind it adds
         // nothing despite 0 of 3 hits.
         s.OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
         r.SCENEORDER = 1;  // revealed once objective 0 is done
       },
       withTail({sensor})},
      {"a protected contact: deflector, then transporter",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE&) { r.PROTECTEDOBJECT = 4; }, withTail({deflector, transporter})},
      {"an open hazard order: deflector, then damage control",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) { setObjective(r, s, 0, GAMEEVENT_TRAININGHAZARD, 2, 0, 1); },
       withTail({deflector, damcon})},
      {"open orders each bring their system once, in order of first need",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) {
         setObjective(r, s, 0, GAMEEVENT_TOWLOCK, 1, 0, 1);
         setObjective(r, s, 1, GAMEEVENT_REPAIRED, 1, 0, 1);
         // Asks for the tractor bank a second time, after the tow order; the expected plan still
         // lists that bank once, in its first place.
         setObjective(r, s, 2, GAMEEVENT_TRACTORED, 1, 0, 1);
         setObjective(r, s, 3, GAMEEVENT_DEPLOYED, 1, 0, 1);
       },
       withTail({tractor, damcon, transporter})},
      {"orders not yet open or already done bring nothing",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) {
         setObjective(r, s, 0, GAMEEVENT_TRANSFERLOCK, 1, 0, 0);
         setObjective(r, s, 1, GAMEEVENT_HAIL, 1, 0, 2);
         setObjective(r, s, 2, GAMEEVENT_TRAININGHAZARD, 1, 0, 3);
       },
       withTail({})},
      {"a dialogue order needs the sensors",
       [](CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE& s) { setObjective(r, s, 0, GAMEEVENT_CHOICE, 1, 0, 1); },
       {sensor, warp, impulse, transporter, tractor, damcon}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONRUNTIME r = noOrders();
    CAMPAIGNSTATE s;
    c.setup(r, s);
    EXPECT_EQ(planOf(*g, r, s), c.plan);
  }
}

TEST(MissionPowerPlan, SkipsWhatIsPoweredMaskedOrMissing) {
  struct Case {
    const char* what;
    void (*setup)(GAMESTATE&);
    bool deflectorPlanned, warpPlanned, impulsePlanned;
    int64_t count;
  };
  // The full plan has 7 banks: deflector, damage control and transporter from the two orders
  // below, then warp, impulse, sensor and tractor from the tail. Each row's count is 7 less the
  // banks it suppresses, so powered warp and impulse leave 5.
  const Case cases[] = {
      {"an unmasked ship plans its deflectors", [](GAMESTATE&) {}, true, true, true, 7},
      {"powered masking suppresses every deflector entry",
       [](GAMESTATE& g) {
         CLONESHIP& v = g.SHIPS[0];
         v.MASKING.BANK = ENERGYADDDEVICE(v.ENERGY, 3);
         // A failed ASSERT here leaves only the lambda, not the test; the row then goes on and
         // fails on its expectations instead.
         ASSERT_TRUE(ENERGYASSIGN(v.ENERGY, v.MASKING.BANK, 3));
       },
       false, true, true, 6},
      {"unpowered masking leaves the deflectors in",
       [](GAMESTATE& g) {
         CLONESHIP& v = g.SHIPS[0];
         v.MASKING.BANK = ENERGYADDDEVICE(v.ENERGY, 3);
       },
       true, true, true, 7},
      {"powered warp and impulse are skipped",
       [](GAMESTATE& g) {
         CLONESHIP& v = g.SHIPS[0];
         ASSERT_TRUE(ENERGYASSIGN(v.ENERGY, v.WARPBANK, 4));
         ASSERT_TRUE(ENERGYASSIGN(v.ENERGY, v.IMPULSEBANK, 1));
       },
       true, false, false, 5},
      {"a ship without a deflector bank plans none", [](GAMESTATE& g) { g.SHIPS[0].DEFLECTORBANK = -1; }, false,
       true, true, 6},
      {"a bank index beyond the pool is ignored", [](GAMESTATE& g) { g.SHIPS[0].WARPBANK = 63; }, true, false, true,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = FIXTUREEXECUTORALLOCATION();
    c.setup(*g);
    // The bank numbers are read after the setup, so a row that sets a bank to -1 or 63 checks that
    // this very number is not in the plan.
    const CLONESHIP& v = g->SHIPS[0];
    CAMPAIGNMISSIONRUNTIME r = noOrders();
    CAMPAIGNSTATE s;
    // A hazard order and a protected contact both ask for the deflectors.
    setObjective(r, s, 0, GAMEEVENT_TRAININGHAZARD, 2, 0, 1);
    r.PROTECTEDOBJECT = 4;
    const GAMESTATE before = *g;
    const std::vector<int64_t> plan = planOf(*g, r, s);
    auto has = [&](int64_t b) { return std::find(plan.begin(), plan.end(), b) != plan.end(); };
    EXPECT_EQ(has(v.DEFLECTORBANK), c.deflectorPlanned);
    EXPECT_EQ(has(v.WARPBANK), c.warpPlanned);
    EXPECT_EQ(has(v.IMPULSEBANK), c.impulsePlanned);
    EXPECT_EQ(static_cast<int64_t>(plan.size()), c.count);
    EXPECT_EQ(std::memcmp(&before.SHIPS[0].ENERGY, &g->SHIPS[0].ENERGY, sizeof(ENERGYPOOL)), 0)
        << "the plan is worked out on a copy";
  }
}

TEST(MissionPowerPlan, StopsAtWhatThePoolHolds) {
  auto g = FIXTUREEXECUTORALLOCATION();
  CLONESHIP& v = g->SHIPS[0];
  ASSERT_TRUE(ENERGYASSIGN(v.ENERGY, v.PULSERBANK, 18));  // 6 left
  CAMPAIGNMISSIONRUNTIME r = noOrders();
  // The protected contact puts deflectors and transporter ahead of the tail. Without it the 6
  // units left would go to the drive first, and the plan would show nothing about where the
  // orders' own requests stop.
  r.PROTECTEDOBJECT = 4;
  CAMPAIGNSTATE s;
  // The deflectors' first step takes their whole requirement of 5, the
  // transporter's plain step the last one; every later step is refused.
  const std::vector<int64_t> plan = planOf(*g, r, s);
  EXPECT_EQ(plan, (std::vector<int64_t>{v.DEFLECTORBANK, v.TRANSPORTERBANK}));
}

TEST(MissionPowerPlan, EmptyWithoutAnAllocatingShip) {
  struct Case {
    const char* what;
    void (*setup)(GAMESTATE&);
  };
  // Each row breaks one condition of a ship that would otherwise get the six tail banks, so an
  // empty plan can only come from that condition.
  const Case cases[] = {
      {"nobody allocating", [](GAMESTATE& g) { g.ALLOCATINGSHIP = -1; }},
      {"the operations phase", [](GAMESTATE& g) { g.PHASE = PHASE_OPERATIONS; }},
      {"a robot allocating", [](GAMESTATE& g) { g.SHIPS[0].ROBOT = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = FIXTUREEXECUTORALLOCATION();
    c.setup(*g);
    CAMPAIGNSTATE s;
    EXPECT_TRUE(planOf(*g, noOrders(), s).empty());
  }
}

TEST(CampaignWatch, AttentionAndDrive) {
  struct Case {
    const char* what;
    std::vector<int64_t> kinds;
    int64_t count;  // -2: the number of kinds
    bool attention;
  };
  const Case cases[] = {
      {"an empty batch", {}, -2, false},
      {"accepted and relinquished", {GAMEEVENT_COMMAND, GAMEEVENT_RELINQUISHED}, -2, false},
      {"a scan stage", {GAMEEVENT_COMMAND, GAMEEVENT_SCANSTAGE}, -2, true},
      {"a count below 0 reads nothing", {GAMEEVENT_SCANSTAGE}, -1, false},
      {"an event past the count is not read", {GAMEEVENT_COMMAND, GAMEEVENT_MOVED}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    for (int64_t k : c.kinds) batch.EVENTS[batch.COUNT++].KIND = k;
    // The count is overwritten after the events are stored, so the scan event in slot 0 and the
    // move event in slot 1 are really there. Answering false shows that the count, not the
    // contents of the slots, decides what is read.
    if (c.count != -2) batch.COUNT = c.count;
    EXPECT_EQ(CAMPAIGNWATCHREQUIRESATTENTION(batch), c.attention);
  }
  auto ops = FIXTUREEXECUTORMATCH();
  EXPECT_TRUE(CAMPAIGNDRIVEREADY(*ops));
  auto alloc = FIXTUREEXECUTORALLOCATION();
  EXPECT_FALSE(CAMPAIGNDRIVEREADY(*alloc)) << "never in the allocation phase";
  // Either drive is enough: warp alone, and neither.
  auto warpOnly = FIXTUREEXECUTORMATCH();
  // The result can be negative when no ship is active, so it is checked before it is used as an
  // index.
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(warpOnly->OPERATIONS, *warpOnly);
  ASSERT_GE(ship, 0);
  warpOnly->SHIPS[ship].IMPULSEBANK = -1;
  // These two ASSERTs establish the premise: the ship can move by warp and cannot by impulse.
  // Otherwise the next expectation could pass because of the wrong drive.
  ASSERT_TRUE(GAMECANACTIVESHIPMOVE(*warpOnly));
  ASSERT_FALSE(GAMECANACTIVESHIPIMPULSEMOVE(*warpOnly));
  EXPECT_TRUE(CAMPAIGNDRIVEREADY(*warpOnly)) << "warp alone";
  // Works on the same match, where impulse is already gone. Taking the ship's world object out of
  // play removes the warp move as well, which gives the case with neither drive.
  warpOnly->WORLD.OBJECTS[warpOnly->SHIPS[ship].WORLDOBJECT].ACTIVE = 0;
  EXPECT_FALSE(CAMPAIGNDRIVEREADY(*warpOnly)) << "a ship out of play moves by neither";
}
