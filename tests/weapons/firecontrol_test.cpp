#include <gtest/gtest.h>

#include <cstring>

#include "rules/rules.h"
#include "support/match_builder.h"

static bool samePlan(const FIRECONTROLRECORD& a, const FIRECONTROLRECORD& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FireControl, InitializeRefusals) {
  FIRECONTROLRECORD r;
  r.OPEN = VDTRUE;
  r.ROUNDS[4] = 3;
  r.CONTACTCLASS[4] = 2;
  const FIRECONTROLRECORD before = r;
  EXPECT_FALSE(FIRECONTROLINITIALIZE(r, -1, 5));
  EXPECT_FALSE(FIRECONTROLINITIALIZE(r, 4, -1));
  EXPECT_FALSE(FIRECONTROLINITIALIZE(r, 4, 31));
  EXPECT_TRUE(samePlan(r, before));
  ASSERT_TRUE(FIRECONTROLINITIALIZE(r, 4, 30));
  EXPECT_EQ(r.ROUNDSLEFT, 4);
  EXPECT_EQ(r.TARGETCOUNT, 30);
  EXPECT_EQ(r.ROUNDS[4], 0);
  EXPECT_EQ(r.CONTACTCLASS[4], 0);
  EXPECT_EQ(r.OPEN, VDTRUE);  // opening and closing is the cycle's business
}

TEST(FireControl, AllocateAndDeallocate) {
  FIRECONTROLRECORD r;
  ASSERT_TRUE(FIRECONTROLINITIALIZE(r, 4, 5));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 1, 2));
  EXPECT_FALSE(FIRECONTROLALLOCATEROUND(r, 2, 2));  // a fifth round
  EXPECT_TRUE(FIRECONTROLDEALLOCATEROUND(r, 1));
  EXPECT_TRUE(FIRECONTROLALLOCATEROUND(r, 2, 4));
  EXPECT_EQ(r.ROUNDS[1], 3);
  EXPECT_EQ(r.ROUNDS[2], 1);
  EXPECT_EQ(r.ROUNDSLEFT, 0);
  EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(r), 4);

  // A second class at one slot is refused until the slot is empty.
  FIRECONTROLRECORD p;
  ASSERT_TRUE(FIRECONTROLINITIALIZE(p, 4, 5));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(p, 3, 2));
  FIRECONTROLRECORD before = p;
  EXPECT_FALSE(FIRECONTROLALLOCATEROUND(p, 3, 4));
  EXPECT_TRUE(samePlan(p, before));
  ASSERT_TRUE(FIRECONTROLDEALLOCATEROUND(p, 3));
  EXPECT_EQ(p.CONTACTCLASS[3], 0);
  EXPECT_TRUE(FIRECONTROLALLOCATEROUND(p, 3, 4));
  EXPECT_EQ(p.CONTACTCLASS[3], 4);

  struct Case { const char* what; int64_t slot, contactClass; };
  const Case refused[] = {{"slot -1", -1, 2}, {"slot at the target count", 5, 2}, {"class 0", 0, 0},
                          {"class 3", 0, 3}, {"class 5", 0, 5}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    before = p;
    EXPECT_FALSE(FIRECONTROLALLOCATEROUND(p, c.slot, c.contactClass));
    EXPECT_TRUE(samePlan(p, before));
  }
  before = p;
  EXPECT_FALSE(FIRECONTROLDEALLOCATEROUND(p, 0));  // holds no rounds
  EXPECT_FALSE(FIRECONTROLDEALLOCATEROUND(p, 5));
  EXPECT_TRUE(samePlan(p, before));
}

TEST(FireControl, RemoveTargetAndCancel) {
  FIRECONTROLRECORD r;
  ASSERT_TRUE(FIRECONTROLINITIALIZE(r, 6, 8));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 2, 2));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 2, 2));
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(r, 6, 1));
  FIRECONTROLRECORD before = r;
  EXPECT_TRUE(FIRECONTROLREMOVETARGET(r, 4));  // held nothing: no change
  EXPECT_TRUE(samePlan(r, before));
  EXPECT_FALSE(FIRECONTROLREMOVETARGET(r, 8));
  EXPECT_TRUE(FIRECONTROLREMOVETARGET(r, 2));
  EXPECT_EQ(r.ROUNDS[2], 0);
  EXPECT_EQ(r.CONTACTCLASS[2], 0);
  EXPECT_EQ(r.ROUNDSLEFT, 5);
  r.OPEN = VDTRUE;
  FIRECONTROLCANCEL(r);
  EXPECT_EQ(r.ROUNDSLEFT, 6);
  EXPECT_EQ(r.ROUNDS[6], 0);
  EXPECT_EQ(r.CONTACTCLASS[6], 0);
  EXPECT_EQ(r.OPEN, VDTRUE);
  r.ROUNDSLEFT = -1;
  before = r;
  EXPECT_FALSE(FIRECONTROLREMOVETARGET(r, 1));
  EXPECT_TRUE(samePlan(r, before));
}

TEST(FireControl, WeaponKinds) {
  struct Case { int64_t kind; bool valid, direct; int64_t plan; bool classes[6]; };
  //                                                   class 0      1      2     3      4      5
  const Case cases[] = {
      {0, true, true, FIRECONTROLPLAN_PULSER, {false, false, true, false, false, false}},
      {1, true, true, FIRECONTROLPLAN_DISRUPTOR, {false, true, true, false, true, false}},
      {2, true, false, FIRECONTROLPLAN_PHOTON, {false, true, true, false, true, false}},
      {3, true, false, FIRECONTROLPLAN_DRONE, {false, false, true, false, false, false}},
      {4, true, false, FIRECONTROLPLAN_PLASMA, {false, false, true, false, false, false}},
      {5, false, false, -1, {false, false, false, false, false, false}},
      {-1, false, false, -1, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(WEAPONKINDISVALID(c.kind), c.valid);
    EXPECT_EQ(WEAPONREQUIRESDIRECTFIRE(c.kind), c.direct);
    EXPECT_EQ(WEAPONFIRECONTROLPLAN(c.kind), c.plan);
    for (int64_t cls = 0; cls < 6; ++cls) EXPECT_EQ(WEAPONCANTARGETCONTACT(c.kind, cls), c.classes[cls]) << cls;
    EXPECT_FALSE(WEAPONCANTARGETCONTACT(c.kind, -1));
  }
}

TEST(FireControl, ConditionTests) {
  auto game = FIXTUREMATCH();
  const CLONESHIP base = game->SHIPS[FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega")];
  struct Case { const char* what; void (*change)(CLONESHIP&); bool pulser, disruptor; };
  const Case cases[] = {
      {"as built", [](CLONESHIP&) {}, true, true},
      {"damage equal to reliability", [](CLONESHIP& s) { s.CONDITION[PULSERS].DAMAGE = 90; s.CONDITION[DISRUPTORS].DAMAGE = 90; }, true, true},
      {"damage above reliability", [](CLONESHIP& s) { s.CONDITION[PULSERS].DAMAGE = 91; s.CONDITION[DISRUPTORS].DAMAGE = 91; }, false, false},
      {"not fitted", [](CLONESHIP& s) { s.CONDITION[PULSERS].INSTALLED = 0; s.CONDITION[DISRUPTORS].INSTALLED = 0; }, false, false},
      {"no damage", [](CLONESHIP& s) { s.PULSERDAMAGE = 0; s.DISRUPTORDAMAGE = 0; }, false, false},
      {"no pulser mounts", [](CLONESHIP& s) { s.PULSERCOUNT = 0; }, false, true},
      {"disruptor accuracy 101", [](CLONESHIP& s) { s.DISRUPTORACCURACY = 101; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP s = base;
    c.change(s);
    EXPECT_EQ(GAMEPULSERCONDITIONALLOWSFIRE(s), c.pulser);
    EXPECT_EQ(GAMEDISRUPTORCONDITIONALLOWSFIRE(s), c.disruptor);
  }
  CLONESHIP drone = base;
  drone.DRONEFITTED = VDTRUE;
  drone.DRONESTRENGTH = 2;
  drone.DRONECOUNT = 4;
  drone.DRONESPEED = 5;
  drone.DRONERANGE = 300;
  EXPECT_TRUE(GAMEDRONECONDITIONALLOWSFIRE(drone));
  struct DroneCase { const char* what; void (*change)(CLONESHIP&); };
  const DroneCase refused[] = {
      {"not fitted", [](CLONESHIP& s) { s.DRONEFITTED = 0; }},   {"held", [](CLONESHIP& s) { s.DRONEHOLD = 1; }},
      {"speed 11", [](CLONESHIP& s) { s.DRONESPEED = 11; }},    {"no range", [](CLONESHIP& s) { s.DRONERANGE = 0; }},
      {"no racks", [](CLONESHIP& s) { s.DRONECOUNT = 0; }},     {"no strength", [](CLONESHIP& s) { s.DRONESTRENGTH = 0; }},
      {"device above reliability", [](CLONESHIP& s) { s.CONDITION[DRONES].DAMAGE = 91; }},
  };
  for (const DroneCase& c : refused) {
    SCOPED_TRACE(c.what);
    CLONESHIP s = drone;
    c.change(s);
    EXPECT_FALSE(GAMEDRONECONDITIONALLOWSFIRE(s));
  }
}
