/*
 * Tests the drone and plasma projectile records by themselves, without a match around them. A
 * record is first emptied, then filled by a configure or restore call that checks its fields, and
 * after that it can be damaged or advanced while it is active. The position is not part of the
 * record: the caller holds x and y and the advance function updates them. Arrival, a spent range
 * and destruction each end the record's active state, after which further calls are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "weapons/projectiles.h"

TEST(Projectiles, EmptyRecords) {
  DRONEPROJECTILERECORD d;
  // A nonzero value is planted first, so the zero found afterwards must come from the initializer.
  // The links become -1 because 0 is a usable ship or slot number.
  d.DAMAGE = 4;
  DRONEPROJECTILEINITIALIZE(d);
  EXPECT_EQ(d.ACTIVE, 0);
  EXPECT_EQ(d.OWNER, -1);
  EXPECT_EQ(d.TARGET, -1);
  EXPECT_EQ(d.SLOT, -1);
  EXPECT_EQ(d.DAMAGE, 0);
  PLASMAPROJECTILERECORD p;
  p.RANGE = 3;
  PLASMAPROJECTILEINITIALIZE(p);
  EXPECT_EQ(p.SLOT, -1);
  EXPECT_EQ(p.RANGE, 0);
}

TEST(Projectiles, RestoreChecksEveryField) {
  struct Case { const char* what; int64_t owner, target, slot, damage, strength, speed, flown, range; bool ok; };
  const Case cases[] = {
      {"launch", 0, 3, 4, 10, 2, 5, 0, 200, true},
      {"scenario owner -1", -1, 3, 4, 10, 2, 5, 0, 200, true},
      {"owner -2", -2, 3, 4, 10, 2, 5, 0, 200, false},
      {"target -1", 0, -1, 4, 10, 2, 5, 0, 200, false},
      {"slot -1", 0, 3, -1, 10, 2, 5, 0, 200, false},
      {"slot 0", 1, 3, 0, 10, 2, 5, 0, 200, true},
      {"strength 1, speed 1, range 1", 0, 3, 4, 10, 1, 1, 0, 1, true},
      {"speed 10, flown one short of the range", 0, 3, 4, 0, 2, 10, 199, 200, true},
      {"damage -1", 0, 3, 4, -1, 2, 5, 0, 200, false},
      {"strength 0", 0, 3, 4, 10, 0, 5, 0, 200, false},
      {"speed 0", 0, 3, 4, 10, 2, 0, 0, 200, false},
      {"speed 11", 0, 3, 4, 10, 2, 11, 0, 200, false},
      {"flown -1", 0, 3, 4, 10, 2, 5, -1, 200, false},
      {"flown equals range", 0, 3, 4, 10, 2, 5, 200, 200, false},
      {"range 0", 0, 3, 4, 10, 2, 5, 0, 0, false},
  };
  // Both record types must give the same verdict. Owner may be -1 or more, target, slot and damage
  // 0 or more, strength and range at least 1, and speed 1 to 10. Flown must lie from 0 to one
  // below the range: 199 of 200 passes, 200 of 200 does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRONEPROJECTILERECORD d;
    DRONEPROJECTILEINITIALIZE(d);
    EXPECT_EQ(DRONEPROJECTILERESTORE(d, c.owner, c.target, c.slot, c.damage, c.strength, c.speed, c.flown, c.range),
              c.ok);
    // An active record holds -1, not 1. A refused restore leaves the emptied record inactive.
    EXPECT_EQ(d.ACTIVE, c.ok ? -1 : 0);
    PLASMAPROJECTILERECORD p;
    PLASMAPROJECTILEINITIALIZE(p);
    EXPECT_EQ(PLASMAPROJECTILERESTORE(p, c.owner, c.target, c.slot, c.damage, c.strength, c.speed, c.flown, c.range),
              c.ok);
  }
  DRONEPROJECTILERECORD d;
  DRONEPROJECTILEINITIALIZE(d);
  EXPECT_FALSE(DRONEPROJECTILECONFIGURE(d, -1, 3, 4, 10, 2, 5, 200));  // a launch needs a ship
  EXPECT_TRUE(DRONEPROJECTILECONFIGURE(d, 2, 3, 4, 10, 2, 5, 200));
  // Configuring takes no flown distance, so a launch starts at 0.
  EXPECT_EQ(d.FLOWN, 0);
}

TEST(Projectiles, LaunchCoordinate) {
  double out = -1;
  // The coordinate is the ship's plus 5 minus the draw, so draws 0 to 10 spread the launch from 5
  // above to 5 below it.
  EXPECT_TRUE(DRONEPROJECTILELAUNCHCOORDINATE(100.0, 0, out));
  EXPECT_EQ(out, 105.0);
  EXPECT_TRUE(PLASMAPROJECTILELAUNCHCOORDINATE(100.0, 10, out));
  EXPECT_EQ(out, 95.0);
  // The marker shows that a refused draw leaves the output untouched.
  out = -1;
  EXPECT_FALSE(DRONEPROJECTILELAUNCHCOORDINATE(100.0, 11, out));
  EXPECT_FALSE(DRONEPROJECTILELAUNCHCOORDINATE(100.0, -1, out));
  EXPECT_EQ(out, -1);
}

TEST(Projectiles, DamageToTheProjectile) {
  DRONEPROJECTILERECORD d;
  ASSERT_TRUE(DRONEPROJECTILECONFIGURE(d, 0, 1, 2, 10, 3, 5, 100));
  // Starting from 9, which is neither answer, makes the written 0 visible.
  int64_t destroyed = 9;
  EXPECT_TRUE(DRONEPROJECTILEAPPLYDAMAGE(d, 2, destroyed));
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(d.STRENGTH, 1);
  // A negative hit is refused, because subtracting it would raise the strength.
  EXPECT_FALSE(DRONEPROJECTILEAPPLYDAMAGE(d, -1, destroyed));
  EXPECT_EQ(d.STRENGTH, 1);
  EXPECT_TRUE(DRONEPROJECTILEAPPLYDAMAGE(d, 1, destroyed));
  EXPECT_EQ(destroyed, -1);
  EXPECT_EQ(d.ACTIVE, 0);
  // A destroyed projectile takes no more damage, and the flag falls back from -1 to 0, so a caller
  // cannot count the same destruction twice.
  EXPECT_FALSE(DRONEPROJECTILEAPPLYDAMAGE(d, 1, destroyed));
  EXPECT_EQ(destroyed, 0);
}

// Moves along a straight line from (0, 0) toward a target on the x axis,
// with the results and positions of each move.
TEST(Projectiles, DroneMoves) {
  struct Case {
    const char* what;
    double targetX;
    int64_t range;
    // The results are 1 for flying, 2 for arrived and 3 for spent; one entry stands for one move.
    std::vector<int64_t> results;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {"100 units: 40, 40, then the last 20", 100, 1000, {1, 1, 2}, {40, 80, 100}},
      {"exactly 50: 10 short is not yet arrival", 50, 1000, {1, 2}, {40, 50}},
      {"49.5 units: 40, then arrival 9.5 short", 49.5, 1000, {2}, {40}},
      {"range 80 spent before arrival", 100, 80, {1, 3}, {40, 80}},
      {"already there: step 0 arrives", 0, 10, {2}, {0}},
  };
  // A move covers at most 40. Ending less than 10 from the target counts as arrival without moving
  // on to it: from 49.5 the drone stops at 40, but from 50 it is exactly 10 short and needs a
  // second move. With range 80, the second step brings the flown distance to the range and ends
  // the flight.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRONEPROJECTILERECORD d;
    ASSERT_TRUE(DRONEPROJECTILECONFIGURE(d, 0, 1, 2, 10, 3, 5, c.range));
    double x = 0, y = 0;
    for (size_t i = 0; i < c.results.size(); ++i) {
      EXPECT_EQ(DRONEPROJECTILEADVANCE(d, x, y, c.targetX, 0), c.results[i]) << "move " << i;
      EXPECT_DOUBLE_EQ(x, c.xs[i]) << "move " << i;
      EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(d.ACTIVE, 0);
    // However the flight ended, the inactive record refuses another move.
    EXPECT_EQ(DRONEPROJECTILEADVANCE(d, x, y, c.targetX, 0), PROJECTILEMOVE_REFUSED);
  }
}

TEST(Projectiles, MoveRefusals) {
  struct Case { const char* what; double tx, ty; };
  const Case cases[] = {
      {"beyond 32767", 32768, 0},
      {"not a number", std::nan(""), 0},
      {"infinite", HUGE_VAL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRONEPROJECTILERECORD d;
    ASSERT_TRUE(DRONEPROJECTILECONFIGURE(d, 0, 1, 2, 10, 3, 5, 100));
    double x = 0, y = 0;
    // The target is checked before anything is written, so position, flown distance and active
    // state all stay as they were.
    EXPECT_EQ(DRONEPROJECTILEADVANCE(d, x, y, c.tx, c.ty), PROJECTILEMOVE_REFUSED);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(d.FLOWN, 0);
    EXPECT_EQ(d.ACTIVE, -1);
  }
  DRONEPROJECTILERECORD d;
  ASSERT_TRUE(DRONEPROJECTILECONFIGURE(d, 0, 1, 2, 10, 3, 5, 100));
  double x = 0, y = 0;
  EXPECT_EQ(DRONEPROJECTILEADVANCE(d, x, y, 32767, 0), PROJECTILEMOVE_FLYING);  // the bound itself is flown
  // A flown distance a whole step short of the 64-bit top still takes the
  // step, and is spent; one unit nearer is refused before it could overflow.
  struct Top { const char* what; int64_t flown; int64_t result; int64_t after; };
  const Top tops[] = {
      {"a step short of the top", INT64_MAX - PROJECTILESTEP, PROJECTILEMOVE_SPENT, INT64_MAX},
      {"less than a step short", INT64_MAX - PROJECTILESTEP + 1, PROJECTILEMOVE_REFUSED, INT64_MAX - PROJECTILESTEP + 1},
  };
  for (const Top& c : tops) {
    SCOPED_TRACE(c.what);
    DRONEPROJECTILERECORD t;
    ASSERT_TRUE(DRONEPROJECTILECONFIGURE(t, 0, 1, 2, 10, 3, 5, 100));
    // The field is written directly because a restore would refuse a flown distance beyond the
    // range of 100.
    t.FLOWN = c.flown;
    double tx = 0, ty = 0;
    EXPECT_EQ(DRONEPROJECTILEADVANCE(t, tx, ty, 1000, 0), c.result);
    EXPECT_EQ(t.FLOWN, c.after);
  }
}

// Damage after each flying move: 10 carries 8, 6, 4, 2, 0, then 1; 9
// carries 7, 5, 3, 1, then 1. Arrival and a spent range leave it alone.
TEST(Projectiles, PlasmaDamageDecays) {
  struct Case { int64_t damage; std::vector<int64_t> after; };
  const Case cases[] = {{10, {8, 6, 4, 2, 0, 1, 1}}, {9, {7, 5, 3, 1, 1, 1}}, {0, {1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    PLASMAPROJECTILERECORD p;
    // The target at 10000 and the range of 100000 are far beyond the 280 units that seven moves
    // cover, so nothing but decay acts on the damage.
    ASSERT_TRUE(PLASMAPROJECTILECONFIGURE(p, 0, 1, 2, c.damage, 3, 5, 100000));
    double x = 0, y = 0;
    for (size_t i = 0; i < c.after.size(); ++i) {
      ASSERT_EQ(PLASMAPROJECTILEADVANCE(p, x, y, 10000, 0), PROJECTILEMOVE_FLYING);
      // Each flying move takes off 2, and a result below zero becomes 1. So 2 goes to 0, 0 goes to
      // 1, and 1 stays at 1.
      EXPECT_EQ(p.DAMAGE, c.after[i]) << "move " << i;
    }
  }
  PLASMAPROJECTILERECORD p;
  ASSERT_TRUE(PLASMAPROJECTILECONFIGURE(p, 0, 1, 2, 10, 3, 5, 1000));
  double x = 0, y = 0;
  // At 30 units the first step reaches the target, so no flying move has taken its 2 points.
  EXPECT_EQ(PLASMAPROJECTILEADVANCE(p, x, y, 30, 0), PROJECTILEMOVE_ARRIVED);
  EXPECT_EQ(p.DAMAGE, 10);
}
