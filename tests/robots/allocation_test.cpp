/*
 * Checks how a robot ship shares its turn's energy among the banks of its pool, and which damaged
 * device it chooses to repair. The tests climb from single rules (repair thresholds, checked
 * products, one bank's request) to the allocation as a whole, then to its separate steps and the
 * choice to hide behind signal masking. Most are tables whose rows adjust a newly built scene,
 * call the rule and compare the answer with figures worked by hand. Two promises run through them:
 * energy given to a bank leaves the pool's available amount by the same number, and a refused call
 * leaves the state as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "robots/allocation.h"
#include "robots/relationships.h"
#include "rules/opponents.h"
#include "robot_fixture.h"

// The choice follows a fixed order of devices and takes the first that is due, not the worst
// damaged: sensors at 41 are chosen over warp at 21 while withdrawing. The damage that makes a
// device due depends on posture and strategy: deflectors are due at 11 when unalerted but not
// until 31 when engaged or alerted, and warp at 21 when withdrawing but at 71 when merely engaged.
TEST(RobotAllocation, RepairChoice) {
  // A kind of -1 means that the row damages no second device, or none at all; a chosen value of -1
  // means that no repair is due.
  struct Case { const char* what; int64_t posture, strategy; int64_t kind1, damage1, kind2, damage2; int64_t chosen; };
  const Case cases[] = {
      {"unalerted: deflector damage 11 is due", POSTUREUNALERTED, 5, DEFLECTORS, 11, -1, 0, DEFLECTORS},
      {"engaged: deflector damage 11 is not", POSTUREENGAGED, STRATEGYCLOSE, DEFLECTORS, 11, -1, 0, -1},
      {"engaged: deflector damage 31 is", POSTUREENGAGED, STRATEGYCLOSE, DEFLECTORS, 31, -1, 0, DEFLECTORS},
      {"alerted counts as engaged", POSTUREALERTED, STRATEGYSTANDOFF, DEFLECTORS, 30, -1, 0, -1},
      {"main power needs 21 in any posture", POSTUREUNALERTED, 5, MAINPOWER, 20, -1, 0, -1},
      {"main power at 21", POSTUREENGAGED, STRATEGYCLOSE, MAINPOWER, 21, -1, 0, MAINPOWER},
      {"main power comes before sensors", POSTUREUNALERTED, 5, SENSORS, 11, MAINPOWER, 21, MAINPOWER},
      {"withdrawing: warp damage 21 is due even when engaged", POSTUREENGAGED, STRATEGYWITHDRAW, WARPDRIVE, 21, -1, 0, WARPDRIVE},
      {"... not without the strategy", POSTUREENGAGED, STRATEGYCLOSE, WARPDRIVE, 21, -1, 0, -1},
      {"... unless an earlier row qualifies", POSTUREENGAGED, STRATEGYWITHDRAW, WARPDRIVE, 21, SENSORS, 41, SENSORS},
      {"the strategy-4 rows come in table order", POSTUREENGAGED, STRATEGYWITHDRAW, WARPDRIVE, 21, PHOTONTORPEDOES, 21, PHOTONTORPEDOES},
      {"withdrawing does not lower the pulser row", POSTUREENGAGED, STRATEGYWITHDRAW, PULSERS, 50, -1, 0, -1},
      {"engaged warp at 71", POSTUREENGAGED, STRATEGYSTANDOFF, WARPDRIVE, 71, -1, 0, WARPDRIVE},
      {"transporters last", POSTUREUNALERTED, 5, TRANSPORTERS, 11, PULSERS, 11, PULSERS},
      {"a device outside the table never is", POSTUREUNALERTED, 5, TRACTORBEAM, 90, -1, 0, -1},
      {"nothing damaged", POSTUREENGAGED, STRATEGYCLOSE, -1, 0, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each row keeps one row's damage from counting in the next.
    ROBOTSCENE scene;
    CLONESHIP& ship = scene.game->SHIPS[scene.ADDSHIP('K', 1, 0, 0, true)];
    ship.POSTURE = c.posture;
    ship.STRATEGY = c.strategy;
    // The check keeps the -1 of an unused entry from being used as an index.
    if (c.kind1 >= 0) ship.CONDITION[c.kind1].DAMAGE = c.damage1;
    if (c.kind2 >= 0) ship.CONDITION[c.kind2].DAMAGE = c.damage2;
    EXPECT_EQ(GAMEROBOTSELECTREPAIRCONDITION(ship), c.chosen);
  }

  ROBOTSCENE scene;
  CLONESHIP& ship = scene.game->SHIPS[scene.ADDSHIP('K', 1, 0, 0, true)];
  ship.POSTURE = POSTUREUNALERTED;
  ship.CONDITION[DEFLECTORS].DAMAGE = 50;
  ship.CONDITION[DEFLECTORS].INSTALLED = 0;  // damage on a device that is not there
  EXPECT_EQ(GAMEROBOTSELECTREPAIRCONDITION(ship), -1);
  // With the device installed again and its damage still at 50, a false answer below can come only
  // from the arguments.
  ship.CONDITION[DEFLECTORS].INSTALLED = VDTRUE;
  EXPECT_TRUE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, DEFLECTORS, 11, 31, 0));
  // A negative number in any of the three places refuses, although damage 50 is far above the
  // others; a 0 in the first two places is accepted as a real threshold.
  EXPECT_FALSE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, DEFLECTORS, -1, 31, 0));
  EXPECT_TRUE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, DEFLECTORS, 11, 0, 0)) << "a threshold of 0 is a threshold";
  EXPECT_TRUE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, DEFLECTORS, 0, 31, 0));
  EXPECT_FALSE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, DEFLECTORS, 11, -1, 0));
  EXPECT_FALSE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, DEFLECTORS, 11, 31, -1));
  // With thresholds of 0 nothing but the device number can refuse, so these two lines pin its
  // range: 17 and -1 are both outside it.
  EXPECT_FALSE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, 17, 0, 0, 0));
  EXPECT_FALSE(GAMEROBOTREPAIRTHRESHOLDREACHED(ship, -1, 0, 0, 0));
}

TEST(RobotAllocation, Products) {
  // Both factors must be 0 or more and the product at most 2147483647. 46341 x 46341 is
  // 2147488281, just past that limit, and 0 x -1 is refused although its product would be 0. The
  // INT64_MAX row has a product that does not fit in 64 bits, so the limit cannot be tested by
  // multiplying first.
  struct Case { int64_t a, b; bool ok; int64_t out; };
  const Case cases[] = {
      {3, 4, true, 12},         {0, 5, true, 0},          {5, 0, true, 0},
      {0, -1, false, 0},        {-1, 2, false, 0},        {2147483647, 1, true, 2147483647},
      {46341, 46341, false, 0}, {1, 2147483648, false, 0}, {INT64_MAX, INT64_MAX, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " x " + std::to_string(c.b));
    // Starting from -7 shows that a refusal writes 0 to the result instead of leaving the caller's
    // old value there.
    int64_t out = -7;
    EXPECT_EQ(GAMEROBOTCALCULATEMAXIMUM(c.a, c.b, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

// A request is cut to the smallest of the want, the bank's limit and the free energy, then rounded
// down to whole steps. With 7 free, step 3 and a want of 9, the bank gets 6 and 1 stays in the
// pool. Getting nothing is still a success; false is kept for input that makes no sense, such as a
// negative want or a bank number past the pool.
TEST(RobotAllocation, BankRequests) {
  struct Case {
    const char* what;
    // In these rows a positive mode is the bank's limit, while 0 and -2 set none. A bank number of
    // -1 stands for a ship without such a bank and succeeds with nothing moved.
    int64_t required, mode, allocated, available, bank, wanted;
    bool configured, ok;
    int64_t after;
  };
  const Case cases[] = {
      {"whole steps of the requirement", 2, 0, 0, 20, 0, 5, false, true, 4},
      {"less than one step: nothing, and no refusal", 3, 0, 0, 20, 0, 2, false, true, 0},
      {"short of energy: what whole steps the pool holds", 3, 0, 0, 7, 0, 9, false, true, 6},
      {"a limited bank caps the want", 3, 6, 0, 20, 0, 9, false, true, 6},
      {"a limited bank is asked for its limit: 7 free, step 3, limit 9 gives 6", 3, 9, 0, 7, 0, 9, true, true, 6},
      {"... whatever the product says", 3, 9, 0, 20, 0, 0, true, true, 9},
      {"an unlimited configured bank takes the want", 3, -2, 0, 20, 0, 7, true, true, 6},
      {"no bank at all", 3, 0, 0, 20, -1, 5, false, true, 0},
      {"a bank beyond the pool", 3, 0, 0, 20, 1, 5, false, false, 0},
      {"... also when configured", 3, 0, 0, 20, 1, 5, true, false, 0},
      {"a negative want", 3, 0, 0, 20, 0, -1, false, false, 0},
      {"a bank that already holds energy", 3, 0, 3, 20, 0, 6, false, false, 3},
      {"a bank without a requirement", 0, 0, 0, 20, 0, 6, false, false, 0},
      {"a pool in debt gives nothing", 3, 0, 0, -5, 0, 6, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship{};
    EXPECT_TRUE(ENERGYINITIALIZE(ship.ENERGY, 0));
    ship.ENERGY.BANKCOUNT = 1;
    // The bank is written directly, so that a row can start from states such as energy already
    // held or no requirement. A bank that still holds energy refuses a new request, which is why a
    // full allocation has to empty the banks first.
    ship.ENERGY.BANKS[0] = ENERGYBANK{c.required, c.allocated, c.mode};
    ship.ENERGY.AVAILABLE = c.available;
    const ENERGYPOOL before = ship.ENERGY;
    // The two calls differ on a limited bank: the plain one treats the limit as a cap on the want,
    // the configured one asks for the limit itself. With limit 9 and a want of 0, the configured
    // call still fills the bank to 9.
    const bool ok = c.configured ? GAMEROBOTALLOCATECONFIGUREDBANK(ship, c.bank, c.wanted)
                                 : GAMEROBOTALLOCATEBANK(ship, c.bank, c.wanted);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(ship.ENERGY.BANKS[0].ALLOCATED, c.after);
    // Energy is neither made nor lost: a bank that goes from 0 to 4 takes a pool of 20 to 16, and
    // a refusal, where the two bank figures are equal, leaves the pool alone.
    EXPECT_EQ(ship.ENERGY.AVAILABLE, before.AVAILABLE - (c.after - c.allocated));
  }
}

namespace {
// The fixture ship's banks, in the order match_builder adds them.
// A masking bank, when a row adds one, comes last.
enum : int64_t { IMPULSE, WARP, PULSER, DISRUPTOR, PHOTON, SENSOR, TRACTOR, TRANSPORTER, DAMCON, DEFLECTOR, MASK, BANKS };

// The amounts stand in the order of the bank names above, followed by what is left unallocated, so
// a row of expected numbers can be read straight across.
struct Allocation { int64_t bank[BANKS]; int64_t available; };

// A robot K ship at the origin with 24 to allocate and, unless a row takes it
// away, a hostile F ship on the x axis.
struct AllocationScene : ROBOTSCENE {
  int64_t robot = -1, hostile = -1;
  // Rows start from an engaged robot in the close strategy, with the two ships on different teams;
  // a row that needs another posture, strategy or team overrides it afterwards.
  explicit AllocationScene(double hostileDistance) {
    robot = ADDSHIP('K', 1, 0, 0, true);
    hostile = ADDSHIP('F', 2, hostileDistance, 0, false);
    R().POSTURE = POSTUREENGAGED;
    R().STRATEGY = STRATEGYCLOSE;
  }
  CLONESHIP& R() { return game->SHIPS[robot]; }
  // The new bank goes behind the ship's ten others and so lands at the index MASK, where the
  // result is read. Calling this twice for one scene would put the second bank beyond the part
  // that is compared.
  void MASKING(int64_t step) {
    const int64_t bank = ENERGYADDDEVICE(R().ENERGY, step);
    EXPECT_TRUE(SIGNALMASKINGCONFIGURE(R().MASKING, bank, step, 2, 50));
  }
  Allocation RESULT() {
    Allocation a{};
    for (int64_t b = 0; b < BANKS; ++b) a.bank[b] = R().ENERGY.BANKS[b].ALLOCATED;
    a.available = R().ENERGY.AVAILABLE;
    return a;
  }
};

// The names must keep the order of the bank enumeration, or a failure would be reported against
// the wrong bank.
void expectAllocation(const Allocation& got, const Allocation& want) {
  static const char* const names[BANKS] = {"impulse", "warp",        "pulser", "disruptor", "photon",
                                           "sensor",  "tractor",     "transporter", "damage control", "deflector",
                                           "masking"};
  for (int64_t b = 0; b < BANKS; ++b) EXPECT_EQ(got.bank[b], want.bank[b]) << names[b];
  EXPECT_EQ(got.available, want.available) << "available";
}
}  // namespace

// Worked from the fixture: pool 24; deflector bank 5 (deflector mode),
// photon step 4 at 2 x 2, disruptor step 2 at 2 x 2, pulser step 2 at 1 x 4,
// sensors 1, warp step 4 at cost 4, transporter 2, tractor 2, damage control
// step 2 with crew capacity 6 (whose request stops at the capacity, 6, not
// 6 x 2: the start of operations refuses more than the crews accept).
TEST(RobotAllocation, WholeAllocation) {
  // The first row shows the order of claims on 24: deflectors 5, photon, disruptor and pulser 4
  // each, leaving 7; sensors 1, transporter 2 and tractor 2, leaving 2; and that rest goes to the
  // deflectors, which end at 7. Without pulsers the rest is 6 and the deflectors end at 11.
  // Unalerted and hiding robots skip that last step, so their rows keep energy available.
  struct Case { const char* what; double distance; void (*arrange)(AllocationScene&); Allocation want; };
  const Case cases[] = {
      {"engaged at 150: deflectors, weapons, support, the rest into the deflectors", 150, [](AllocationScene&) {},
       {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
      {"pulsers at exactly 200", 200, [](AllocationScene&) {}, {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
      {"no pulsers at 200.5", 200.5, [](AllocationScene&) {}, {{0, 0, 0, 4, 4, 1, 2, 2, 0, 11, 0}, 0}},
      {"no hostile: no pulsers and no warp", 150,
       [](AllocationScene& s) { s.game->WORLD.OBJECTS[s.SLOT(s.hostile)].ACTIVE = 0; },
       {{0, 0, 0, 4, 4, 1, 2, 2, 0, 11, 0}, 0}},
      {"a hostile beyond the full sensor radius is no target", 800, [](AllocationScene&) {},
       {{0, 0, 0, 4, 4, 1, 2, 2, 0, 11, 0}, 0}},
      {"unalerted: sensors, warp toward a distant target and transporter only", 300,
       [](AllocationScene& s) { s.R().POSTURE = POSTUREUNALERTED; s.R().STRATEGY = 5; s.R().MOVEMENT.SPEED = 2; },
       {{0, 8, 0, 0, 0, 1, 0, 2, 0, 0, 0}, 13}},
      {"unalerted still powers damage control when a repair is due", 300, [](AllocationScene& s) {
         // Sensor damage 11 is due for repair when unalerted, so damage control takes 6; with
         // sensors 1 and transporter 2 that leaves 15 of the 24.
         s.R().POSTURE = POSTUREUNALERTED;
         s.R().STRATEGY = 5;
         s.R().CONDITION[SENSORS].DAMAGE = 11;
       }, {{0, 0, 0, 0, 0, 1, 0, 2, 6, 0, 0}, 15}},
      {"withdrawing: no weapon energy", 150, [](AllocationScene& s) { s.R().STRATEGY = STRATEGYWITHDRAW; },
       {{0, 0, 0, 0, 0, 1, 2, 2, 0, 19, 0}, 0}},
      {"strategy 5: no weapon energy", 150, [](AllocationScene& s) { s.R().POSTURE = POSTUREALERTED; s.R().STRATEGY = 5; },
       {{0, 0, 0, 0, 0, 1, 2, 2, 0, 19, 0}, 0}},
      {"warp only for a target farther than 80", 80, [](AllocationScene& s) { s.R().MOVEMENT.SPEED = 1; },
       {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
      {"... at 81 one warp step at speed 1", 81, [](AllocationScene& s) { s.R().MOVEMENT.SPEED = 1; },
       {{0, 4, 4, 4, 4, 1, 0, 2, 0, 5, 0}, 0}},
      {"speed 0 asks no warp energy", 150, [](AllocationScene&) {}, {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
      {"... unless the warp bank has a limit, which it asks for", 150,
       [](AllocationScene& s) { EXPECT_TRUE(ENERGYCONFIGURELIMITEDBANK(s.R().ENERGY, WARP, 4, 4)); },
       {{0, 4, 4, 4, 4, 1, 0, 2, 0, 5, 0}, 0}},
      {"a repair due powers damage control up to its crew capacity", 150,
       [](AllocationScene& s) { s.R().CONDITION[WARPDRIVE].DAMAGE = 71; },
       {{0, 0, 4, 4, 4, 0, 0, 0, 6, 6, 0}, 0}},
      {"... in whole steps: capacity 5 at step 2 is 4", 150, [](AllocationScene& s) {
         // Damage control 4, deflectors 5 and weapons 12 leave 3, which sensors and transporter
         // use up before the tractor's turn. In the row above, with 6 for damage control, only 1
         // is left: sensors need more free energy than their requirement of 1, so they stay dark
         // and the deflectors get it.
         s.R().CONDITION[WARPDRIVE].DAMAGE = 71;
         s.R().DAMCONCAPACITY = 5;
       }, {{0, 0, 4, 4, 4, 1, 0, 2, 4, 5, 0}, 0}},
      {"... and a limited damage-control bank asks for its limit", 150, [](AllocationScene& s) {
         // The damage makes a repair due, without which the bank would not be asked for at all;
         // its limit of 4 then replaces the crew capacity of 6 as the request.
         s.R().CONDITION[WARPDRIVE].DAMAGE = 71;
         EXPECT_TRUE(ENERGYCONFIGURELIMITEDBANK(s.R().ENERGY, DAMCON, 2, 4));
       }, {{0, 0, 4, 4, 4, 1, 0, 2, 4, 5, 0}, 0}},
      {"... not when damage control itself is unusable", 150, [](AllocationScene& s) {
         s.R().CONDITION[WARPDRIVE].DAMAGE = 71;
         // The warp drive is still due for repair, but damage control at 90 cannot do it, so the
         // energy is shared out as in the first row.
         s.R().CONDITION[DAMAGECONTROL].DAMAGE = 90;
       }, {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
      {"sensors whose requirement matches the free energy stay dark", 150,
       [](AllocationScene& s) { s.R().POSTURE = POSTUREUNALERTED; s.R().STRATEGY = 5; s.BANK(s.robot, SENSOR).REQUIRED = 24; },
       {{0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, 22}},
      {"a device at damage 80 of reliability 80 is not usable", 150, [](AllocationScene& s) {
         // A device stops being usable when its damage reaches its reliability, not when it passes
         // it. The tractor's 2 then end up in the deflectors, 9 instead of 7.
         s.R().CONDITION[TRACTORBEAM].RELIABILITY = 80;
         s.R().CONDITION[TRACTORBEAM].DAMAGE = 80;
       }, {{0, 0, 4, 4, 4, 1, 0, 2, 0, 9, 0}, 0}},
      {"... at damage 79 it is", 150, [](AllocationScene& s) {
         s.R().CONDITION[TRACTORBEAM].RELIABILITY = 80;
         s.R().CONDITION[TRACTORBEAM].DAMAGE = 79;
       }, {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
      {"a withdrawing robot hides: one masking step, no deflectors, weapons or tractor", 150,
       [](AllocationScene& s) { s.R().STRATEGY = STRATEGYWITHDRAW; s.MASKING(3); },
       {{0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 3}, 18}},
      {"masking is preferred at half the planner sensor radius", 375,
       [](AllocationScene& s) { s.MASKING(3); }, {{0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 3}, 18}},
      {"... not nearer", 374, [](AllocationScene& s) { s.MASKING(3); }, {{0, 0, 0, 4, 4, 1, 2, 2, 0, 11, 0}, 0}},
      {"... nor with five guided records closing in", 375, [](AllocationScene& s) {
         // The distance alone would make the robot hide, so it is the five records that turn the
         // choice. The expected figures are those of a robot without masking that is out of pulser
         // reach.
         s.MASKING(3);
         for (int i = 0; i < 5; ++i) s.ADDGUIDED(false, s.SLOT(s.robot), 500, 10.0 * i);
       }, {{0, 0, 0, 4, 4, 1, 2, 2, 0, 11, 0}, 0}},
      {"... nor with its masking device unusable", 375, [](AllocationScene& s) {
         // The bank is present and configured; the damage to the device is what rules masking out.
         s.MASKING(3);
         s.R().CONDITION[SIGNALMASKING].DAMAGE = 95;
       }, {{0, 0, 0, 4, 4, 1, 2, 2, 0, 11, 0}, 0}},
      {"the escort on team 0: one photon round, sensors, transporter, tractor", 150, [](AllocationScene& s) {
         // The escort's own allocation needs both the class code and team 0. It fills one photon
         // round of 4 and no other weapon or deflector, so 4, 1, 2 and 2 leave 15 unspent.
         EXPECT_TRUE(s.R().CLASSCODE.SET(CAMPAIGNESCORTCODE));
         s.R().PHOTONENERGY = 4;
         s.game->TEAM[s.SLOT(s.robot)] = 0;
       }, {{0, 0, 0, 0, 4, 1, 2, 2, 0, 0, 0}, 15}},
      {"... unalerted, no tractor", 150, [](AllocationScene& s) {
         EXPECT_TRUE(s.R().CLASSCODE.SET(CAMPAIGNESCORTCODE));
         s.R().PHOTONENERGY = 4;
         s.R().POSTURE = POSTUREUNALERTED;
         s.game->TEAM[s.SLOT(s.robot)] = 0;
       }, {{0, 0, 0, 0, 4, 1, 0, 2, 0, 0, 0}, 17}},
      {"the escort on another team allocates like any robot", 150, [](AllocationScene& s) {
         // The same ship on team 1 takes the ordinary path: photon energy 4 now asks for two
         // rounds, 8, where the escort on team 0 got 4. That leaves 3 after weapons and
         // deflectors, and the tractor goes without.
         EXPECT_TRUE(s.R().CLASSCODE.SET(CAMPAIGNESCORTCODE));
         s.R().PHOTONENERGY = 4;
         s.game->TEAM[s.SLOT(s.robot)] = 1;
         s.game->TEAM[s.SLOT(s.hostile)] = 2;
       }, {{0, 0, 4, 4, 8, 1, 0, 2, 0, 5, 0}, 0}},
      {"the code in upper case is no escort", 150, [](AllocationScene& s) {
         // The class code is compared with regard to case, so even on team 0 this ship gets the
         // figures of the first row.
         EXPECT_TRUE(s.R().CLASSCODE.SET("VDC-ESCORT"));
         s.game->TEAM[s.SLOT(s.robot)] = 0;
         s.game->TEAM[s.SLOT(s.hostile)] = 2;
       }, {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
      {"last turn's allocations are emptied first", 150, [](AllocationScene& s) {
         // The 3 and 2 already in the banks match the 19 available out of 24. The result equals
         // that of the first row, which shows that the old amounts return to the pool before
         // anything is handed out.
         s.BANK(s.robot, IMPULSE).ALLOCATED = 3;
         s.BANK(s.robot, TRACTOR).ALLOCATED = 2;
         s.R().ENERGY.AVAILABLE = 19;
       }, {{0, 0, 4, 4, 4, 1, 2, 2, 0, 7, 0}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AllocationScene scene(c.distance);
    c.arrange(scene);
    ASSERT_TRUE(scene.ACTIVATE());
    // The copy is taken after activation, so that whatever activation changes is not counted
    // against the allocation.
    auto before = std::make_unique<GAMESTATE>(*scene.game);
    ASSERT_TRUE(GAMEALLOCATEROBOTENERGY(*scene.game, scene.robot));
    expectAllocation(scene.RESULT(), c.want);
    // Only the robot's energy pool changes.
    before->SHIPS[scene.robot].ENERGY = scene.R().ENERGY;
    EXPECT_TRUE(GAMESTATEEQUAL(*before, *scene.game));
  }
}

TEST(RobotAllocation, RefusalsChangeNothing) {
  // Each row breaks one precondition. Some are found at once, others only after several banks have
  // been filled, and those show that the work already done is undone.
  struct Case { const char* what; void (*spoil)(AllocationScene&); };
  const Case cases[] = {
      {"not a robot", [](AllocationScene& s) { s.R().ROBOT = 0; }},
      {"out of play", [](AllocationScene& s) { s.game->WORLD.OBJECTS[s.SLOT(s.robot)].ACTIVE = 0; }},
      {"no plan yet: strategy 0", [](AllocationScene& s) { s.R().STRATEGY = 0; }},
      {"strategy 3 is none", [](AllocationScene& s) { s.R().STRATEGY = 3; }},
      {"posture 3 is none", [](AllocationScene& s) { s.R().POSTURE = 3; }},
      {"a negative total", [](AllocationScene& s) { s.R().ENERGY.TOTAL = -1; }},
      {"65 banks", [](AllocationScene& s) { s.R().ENERGY.BANKCOUNT = 65; }},
      {"a transporter cost below 0, after weapons and deflectors are filled",
       [](AllocationScene& s) { s.R().TRANSPORTERCOST = -2; }},
      {"a pulser product beyond 2147483647", [](AllocationScene& s) { s.R().PULSERENERGY = 2147483648; }},
      {"a masking bank beyond the pool", [](AllocationScene& s) {
         // Set by hand, because the scene's own helper would add a real bank and so could not name
         // one beyond the pool.
         s.R().MASKING.CONFIGURED = VDTRUE;
         s.R().MASKING.BANK = 40;
         s.R().MASKING.STEP = 3;
       }},
      {"a masking step below 1", [](AllocationScene& s) {
         // Configured with a valid step first, since the helper expects that to succeed, and
         // spoiled afterwards.
         s.MASKING(3);
         s.R().MASKING.STEP = 0;
       }},
      {"a deflector bank beyond the pool", [](AllocationScene& s) { s.R().DEFLECTORBANK = 12; }},
      {"a sensor bank without a requirement", [](AllocationScene& s) { s.BANK(s.robot, SENSOR).REQUIRED = 0; }},
      {"a damage-control bank beyond the pool when a repair is due", [](AllocationScene& s) {
         // The damage-control bank is not looked at until a repair is due, so the damage is needed
         // for the bad bank number to matter.
         s.R().CONDITION[WARPDRIVE].DAMAGE = 71;
         s.R().DAMCONBANK = 20;
       }},
      {"the escort's photon energy below 0", [](AllocationScene& s) {
         // Code and team together lead into the escort's path, where the negative photon energy is
         // met.
         EXPECT_TRUE(s.R().CLASSCODE.SET(CAMPAIGNESCORTCODE));
         s.R().PHOTONENERGY = -4;
         s.game->TEAM[s.SLOT(s.robot)] = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AllocationScene scene(150);
    c.spoil(scene);
    ASSERT_TRUE(scene.ACTIVATE());
    scene.BANK(scene.robot, IMPULSE).ALLOCATED = 3;  // last turn's, still in the pool
    // 3 in a bank and 21 free add up to the 24 of the pool. A call that emptied the old amounts
    // and then refused without putting them back would show in the comparison below.
    scene.R().ENERGY.AVAILABLE = 21;
    auto before = std::make_unique<GAMESTATE>(*scene.game);
    EXPECT_FALSE(GAMEALLOCATEROBOTENERGY(*scene.game, scene.robot));
    EXPECT_TRUE(GAMESTATEEQUAL(*before, *scene.game));
  }
  AllocationScene scene(150);
  ASSERT_TRUE(scene.ACTIVATE());
  // Ship numbers outside the two ships that the scene adds are refused as well.
  EXPECT_FALSE(GAMEALLOCATEROBOTENERGY(*scene.game, 2));
  EXPECT_FALSE(GAMEALLOCATEROBOTENERGY(*scene.game, -1));
  // The edges themselves are allocated: a total of 0 and a pool of 64 banks.
  const Case edges[] = {
      {"a total of 0", [](AllocationScene& s) { s.R().ENERGY.TOTAL = 0; }},
      {"64 banks", [](AllocationScene& s) { s.R().ENERGY.BANKCOUNT = 64; }},
  };
  // These rows ask only that the call succeeds; the amounts are not checked.
  for (const Case& c : edges) {
    SCOPED_TRACE(c.what);
    AllocationScene edge(150);
    c.spoil(edge);
    ASSERT_TRUE(edge.ACTIVATE());
    EXPECT_TRUE(GAMEALLOCATEROBOTENERGY(*edge.game, edge.robot));
  }
}

// Each step is whole on its own: a step that refuses half-way puts back what
// it had already moved.
TEST(RobotAllocation, StepsRefuseWhole) {
  AllocationScene scene(150);
  ASSERT_TRUE(scene.ACTIVATE());
  CLONESHIP& ship = scene.R();
  ship.PULSERENERGY = 2147483648;  // photon and disruptor are filled before the pulser product fails
  // The steps are called directly here, so undoing a half-finished change has to be the work of
  // the step itself and not of the allocation around it.
  const ENERGYPOOL before = ship.ENERGY;
  EXPECT_FALSE(GAMEROBOTALLOCATEWEAPONENERGY(ship, 150, true));
  // Comparing the bytes takes in the entire pool, including banks that the step had no reason to
  // touch.
  EXPECT_EQ(0, std::memcmp(&before, &ship.ENERGY, sizeof before));
  // The product is still too large, yet the call succeeds, because at 250 the target is beyond the
  // pulser reach of 200 and the product is not needed. Photon and disruptor stay filled for the
  // checks that follow.
  EXPECT_TRUE(GAMEROBOTALLOCATEWEAPONENERGY(ship, 250, true));  // out of pulser reach: no product needed
  EXPECT_EQ(ship.ENERGY.BANKS[PHOTON].ALLOCATED, 4);

  ship.TRACTORCOST = -1;  // sensors and transporter first, then the tractor refuses
  const ENERGYPOOL filled = ship.ENERGY;
  EXPECT_FALSE(GAMEROBOTALLOCATESUPPORTENERGY(ship, 150, true));
  EXPECT_EQ(0, std::memcmp(&filled, &ship.ENERGY, sizeof filled));

  ship.CONDITION[WARPDRIVE].DAMAGE = 71;  // damage control first, then the deflector bank is missing
  ship.DEFLECTORBANK = 30;
  EXPECT_FALSE(GAMEROBOTALLOCATEDEFENSIVEENERGY(ship));
  // The earlier copy still serves, because the refused support step left the pool exactly as it
  // was.
  EXPECT_EQ(0, std::memcmp(&filled, &ship.ENERGY, sizeof filled));
}

TEST(RobotAllocation, TargetDistanceAndMaskingPreference) {
  AllocationScene scene(300);
  GAMESTATE& g = *scene.game;
  ASSERT_TRUE(scene.ACTIVATE());
  double distance = -1;
  EXPECT_TRUE(GAMEROBOTTARGETDISTANCE(g, scene.robot, distance));
  EXPECT_DOUBLE_EQ(distance, 300);
  // A failed lookup also sets the distance to 0, so the 300 from the call before cannot be
  // mistaken for an answer.
  EXPECT_FALSE(GAMEROBOTTARGETDISTANCE(g, 5, distance));
  EXPECT_EQ(distance, 0);

  // Without masking there is nothing to prefer.
  EXPECT_FALSE(GAMEROBOTPREFERSMASKING(g, scene.robot, 500, true));
  // Two rules lead to hiding. A withdrawing robot hides with at most two guided records closing
  // in, whatever the target; otherwise there must be a target at half the sensor radius or farther
  // and at most four records. Sensor damage shrinks the radius: 20 percent takes 750 to 600, and
  // half of that is 300. At 100 percent the radius is gone and the answer is no, however far the
  // target.
  struct Case { const char* what; int64_t strategy, guided, sensorDamage; double distance; bool target, prefers; };
  const Case cases[] = {
      {"withdrawing, two records closing in", STRATEGYWITHDRAW, 2, 0, 0, false, true},
      {"withdrawing, three: only the distance rule is left", STRATEGYWITHDRAW, 3, 0, 0, false, false},
      {"withdrawing, three, a far target", STRATEGYWITHDRAW, 3, 0, 375, true, true},
      {"at half the planner radius of 750", STRATEGYCLOSE, 0, 0, 375, true, true},
      {"nearer", STRATEGYCLOSE, 0, 0, 374.9, true, false},
      {"no target", STRATEGYCLOSE, 0, 0, 375, false, false},
      {"four records still hide", STRATEGYSTANDOFF, 4, 0, 400, true, true},
      {"five do not", STRATEGYSTANDOFF, 5, 0, 400, true, false},
      {"sensor damage halves the radius: 20 percent gives 300", STRATEGYCLOSE, 0, 20, 300, true, true},
      {"blind sensors never hide", STRATEGYCLOSE, 0, 100, 400, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hostile at 300 plays no part in the answer: distance and target are passed in as
    // arguments, so a row may state figures that differ from the scene.
    AllocationScene s(300);
    s.MASKING(3);
    ASSERT_TRUE(s.ACTIVATE());
    s.R().STRATEGY = c.strategy;
    s.R().CONDITION[SENSORS].DAMAGE = c.sensorDamage;
    // The flag alternates so that records of both settings have to be counted. With five records,
    // counting just one setting would find three or two and wrongly let the robot hide.
    for (int64_t i = 0; i < c.guided; ++i) s.ADDGUIDED(i % 2 == 0, s.SLOT(s.robot), 600, 10.0 * i);
    EXPECT_EQ(GAMEROBOTPREFERSMASKING(*s.game, s.robot, c.distance, c.target), c.prefers);
  }
  EXPECT_FALSE(GAMEROBOTPREFERSMASKING(g, 9, 500, true));
}
