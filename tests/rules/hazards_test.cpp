/*
 * Checks the record of an environmental hazard, a mine or a pod, through its life: free,
 * configured, damaged and destroyed. Configuring fills a free record with the starting values of
 * its kind, the validity check accepts only the free form or a consistent live hazard, and damage
 * lowers the strength until the hazard is gone. Refused calls must leave the record as it was. Two
 * further rules work on plain numbers: mine damage by distance and sensor disruption by a pod.
 */
#include <gtest/gtest.h>

#include "rules/hazards.h"

namespace {
ENVIRONMENTALHAZARDRECORD freeRecord() {
  ENVIRONMENTALHAZARDRECORD r;
  ENVIRONMENTALHAZARDINITIALIZE(r);
  return r;
}
// Used to show that a refused call changed nothing, so a field missing from this list could change
// unnoticed.
bool same(const ENVIRONMENTALHAZARDRECORD& a, const ENVIRONMENTALHAZARDRECORD& b) {
  return a.ACTIVE == b.ACTIVE && a.KIND == b.KIND && a.OWNER == b.OWNER && a.SLOT == b.SLOT &&
         a.DAMAGE == b.DAMAGE && a.STRENGTH == b.STRENGTH;
}
}  // namespace

TEST(Hazards, FreeForm) {
  const ENVIRONMENTALHAZARDRECORD r = freeRecord();
  EXPECT_EQ(r.ACTIVE, 0);
  EXPECT_EQ(r.KIND, 0);
  // Owner and slot use -1 for none because 0 is a real index: the pod case in Configure has owner
  // 0.
  EXPECT_EQ(r.OWNER, -1);
  EXPECT_EQ(r.SLOT, -1);
  EXPECT_TRUE(ENVIRONMENTALHAZARDSTATEISVALID(r));
  ENVIRONMENTALHAZARDRECORD zero;  // a zero-filled record is not the free form
  EXPECT_FALSE(ENVIRONMENTALHAZARDSTATEISVALID(zero));
}

TEST(Hazards, Configure) {
  struct Case { const char* what; int64_t kind, owner, slot; bool ok; int64_t damage, strength; };
  // Owner and slot must be valid object indexes and differ from each other. The kind alone sets
  // the starting values: damage 50 and strength 10 for a mine, 0 and 20 for a pod. The zeros in
  // the refused rows are not checked.
  const Case cases[] = {
      {"mine", HAZARDKINDMINE, 3, 4, true, 50, 10},
      {"pod", HAZARDKINDPOD, 0, 29, true, 0, 20},
      {"kind 0", 0, 3, 4, false, 0, 0},
      {"kind 3", 3, 3, 4, false, 0, 0},
      {"owner is the slot", HAZARDKINDMINE, 4, 4, false, 0, 0},
      {"owner 30", HAZARDKINDMINE, 30, 4, false, 0, 0},
      {"slot -1", HAZARDKINDPOD, 3, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ENVIRONMENTALHAZARDRECORD r = freeRecord();
    r.STRENGTH = 0;
    const ENVIRONMENTALHAZARDRECORD before = r;
    EXPECT_EQ(ENVIRONMENTALHAZARDCONFIGURE(r, c.kind, c.owner, c.slot), c.ok);
    if (c.ok) {
      // A live hazard is marked by -1, not 1. The validity check refuses 1, as the Validation
      // cases show.
      EXPECT_EQ(r.ACTIVE, -1);
      EXPECT_EQ(r.KIND, c.kind);
      EXPECT_EQ(r.OWNER, c.owner);
      EXPECT_EQ(r.SLOT, c.slot);
      EXPECT_EQ(r.DAMAGE, c.damage);
      EXPECT_EQ(r.STRENGTH, c.strength);
      EXPECT_TRUE(ENVIRONMENTALHAZARDSTATEISVALID(r));
    } else {
      EXPECT_TRUE(same(r, before));
    }
  }
}

TEST(Hazards, Validation) {
  struct Case { const char* what; ENVIRONMENTALHAZARDRECORD r; bool ok; };
  // The values of a record are active, kind, owner, slot, damage and strength, in that order.
  // Strength may run from 1 up to the starting value of the kind, so 11 is too much for a mine but
  // fine for a pod.
  const Case cases[] = {
      {"mine strength 1", {-1, HAZARDKINDMINE, 2, 3, 50, 1}, true},
      {"mine strength 11", {-1, HAZARDKINDMINE, 2, 3, 50, 11}, false},
      {"mine damage 49", {-1, HAZARDKINDMINE, 2, 3, 49, 5}, false},
      {"pod strength 20", {-1, HAZARDKINDPOD, 2, 3, 0, 20}, true},
      {"pod strength 0", {-1, HAZARDKINDPOD, 2, 3, 0, 0}, false},
      {"pod strength 1", {-1, HAZARDKINDPOD, 2, 3, 0, 1}, true},
      {"pod strength 21", {-1, HAZARDKINDPOD, 2, 3, 0, 21}, false},
      {"pod with damage", {-1, HAZARDKINDPOD, 2, 3, 1, 5}, false},
      {"kind 3", {-1, 3, 2, 3, 0, 5}, false},
      {"owner equals slot", {-1, HAZARDKINDMINE, 3, 3, 50, 5}, false},
      {"active 1", {1, HAZARDKINDMINE, 2, 3, 50, 5}, false},
      {"inactive with leftovers", {0, HAZARDKINDMINE, 2, 3, 50, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ENVIRONMENTALHAZARDSTATEISVALID(c.r), c.ok) << c.what;
}

TEST(Hazards, DamageToTheHazard) {
  ENVIRONMENTALHAZARDRECORD mine = freeRecord();
  ASSERT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(mine, HAZARDKINDMINE, 0, 1));
  // Starts at 5, which is neither of the answers 0 and -1, so the check below proves that the call
  // writes it.
  int64_t destroyed = 5;
  EXPECT_TRUE(ENVIRONMENTALHAZARDAPPLYDAMAGE(mine, 9, destroyed));
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(mine.STRENGTH, 1);
  EXPECT_TRUE(ENVIRONMENTALHAZARDAPPLYDAMAGE(mine, 0, destroyed)) << "a hit of 0 is a hit that does nothing";
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(mine.STRENGTH, 1);
  // A free record passes the validity check and still cannot be hit, so being valid is not enough
  // for damage to apply.
  ENVIRONMENTALHAZARDRECORD free = freeRecord();
  ASSERT_TRUE(ENVIRONMENTALHAZARDSTATEISVALID(free));
  EXPECT_FALSE(ENVIRONMENTALHAZARDAPPLYDAMAGE(free, 5, destroyed)) << "no hazard in the record";
  EXPECT_EQ(destroyed, 0);
  const ENVIRONMENTALHAZARDRECORD before = mine;
  EXPECT_FALSE(ENVIRONMENTALHAZARDAPPLYDAMAGE(mine, -1, destroyed));
  EXPECT_TRUE(same(mine, before));
  // The last point of strength goes, so the hazard is reported destroyed with -1. The record left
  // behind is not the free form and would fail the validity check, like the case of an inactive
  // record with leftovers, until it is initialised again.
  EXPECT_TRUE(ENVIRONMENTALHAZARDAPPLYDAMAGE(mine, 1, destroyed));
  EXPECT_EQ(destroyed, -1);
  EXPECT_EQ(mine.ACTIVE, 0);
  EXPECT_EQ(mine.STRENGTH, 0);
  EXPECT_EQ(mine.KIND, HAZARDKINDMINE);  // kind, owner, slot and damage stay for the caller
  EXPECT_EQ(mine.SLOT, 1);
  EXPECT_FALSE(ENVIRONMENTALHAZARDAPPLYDAMAGE(mine, 1, destroyed));  // already gone
  EXPECT_EQ(destroyed, 0);
}

TEST(Hazards, MineDamageByDistance) {
  struct Case { int64_t distance; bool ok; int64_t damage; };
  // Damage is 50 less the distance, but only below 40: 39 gives 11, while 40 gives 0 and not 10. A
  // negative distance is refused and still sets the result to 0, replacing the 77.
  const Case cases[] = {{0, true, 50}, {39, true, 11}, {40, true, 0}, {1000, true, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    int64_t damage = 77;
    EXPECT_EQ(ENVIRONMENTALHAZARDMINEDAMAGE(c.distance, damage), c.ok) << c.distance;
    EXPECT_EQ(damage, c.damage) << c.distance;
  }
}

// A pod's disruption adds to sensor damage, floors at 0 and saturates at
// wrecked (100): it never wraps round to a value that reads as better.
TEST(Hazards, SensorDisruption) {
  struct Case { const char* what; int64_t current, points; bool ok; int64_t result; };
  // Points from 0 to 10 and current values from -128 to 127 are taken. For example 91 + 10 = 101
  // is cut to 100, and -126 + 5 = -121 is raised to 0. A value already above 100, such as 120, is
  // kept rather than pulled down to 100.
  const Case cases[] = {
      {"plain sum", 30, 10, true, 40},
      {"reaches wrecked", 95, 10, true, 100},
      {"one past wrecked", 91, 10, true, 100},
      {"exactly wrecked", 90, 10, true, 100},
      {"one past wrecked already is kept", 101, 1, true, 101},
      {"past 127 no longer wraps", 120, 10, true, 120},
      {"already wrecked stays", 100, 10, true, 100},
      {"negative floors at 0", -126, 5, true, 0},
      {"no points", 55, 0, true, 55},
      {"points 11 refused", 10, 11, false, 10},
      {"negative points refused", 10, -1, false, 10},
      {"current 128 refused", 128, 1, false, 128},
      {"current -129 refused", -129, 1, false, -129},
      {"current -128, the lowest taken", -128, 10, true, 0},
      {"current 127, the highest taken", 127, 10, true, 127},
      {"ten points, the most taken", 20, 10, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Even a refusal writes the result: it hands back the current value unchanged, so -999 must
    // not survive in any case.
    int64_t result = -999;
    EXPECT_EQ(ENVIRONMENTALHAZARDAPPLYSENSORDISRUPTION(c.current, c.points, result), c.ok);
    EXPECT_EQ(result, c.result);
    if (c.ok) {
      EXPECT_GE(result, c.current < 0 ? 0 : c.current);
    }
  }
}
