#include <gtest/gtest.h>

#include <cstdint>

#include "rules/rules.h"
#include "support/match_builder.h"

// Accuracy 70, device damage 20, distance 155.5 rounded to 156.
TEST(DisruptorHitRoll, WorkedThresholds) {
  struct Case { const char* what; int64_t contactClass, bonus, threshold, lowestHit; };
  const Case cases[] = {
      {"clear contact, no nebula", 2, 0, 55, 54},
      {"degraded contact: no roll hits", 4, 0, 105, -1},
      {"degraded contact, both in ion nebulae: 75 is compared", 4, 30, 105, 74},
      {"earlier-game degraded contact, one in an ion nebula", 1, 15, 105, 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t penalty = -1, threshold = -1;
    ASSERT_TRUE(GAMEGETDEGRADEDCONTACTPENALTY(c.contactClass, 50, penalty));
    ASSERT_TRUE(DISRUPTORCALCULATEMISSTHRESHOLD(70, 20, 156, penalty, threshold));
    EXPECT_EQ(threshold, c.threshold);
    int64_t lowest = -1;
    for (int64_t roll = 99; roll >= 0; --roll) {
      int64_t hit = 0;
      ASSERT_TRUE(DISRUPTORROLLHITS(threshold - c.bonus, roll, hit));
      if (hit == VDTRUE) lowest = roll;
      else EXPECT_EQ(hit, VDFALSE);
    }
    EXPECT_EQ(lowest, c.lowestHit);
  }
  int64_t damage = -1, splash = -1;
  ASSERT_TRUE(DISRUPTORCALCULATEDAMAGE(30, 156, damage));
  ASSERT_TRUE(DISRUPTORCALCULATESPLASHDAMAGE(damage, splash));
  EXPECT_EQ(damage, 29);
  EXPECT_EQ(splash, 7);
}

TEST(DisruptorHitRoll, ThresholdLimits) {
  struct Case { const char* what; int64_t accuracy, device, distance, penalty; bool ok; int64_t out; };
  const Case cases[] = {
      {"lowest", 100, 0, 0, 0, true, 0},
      {"highest", 0, 100, 32767, 90, true, 3516},
      {"odd device damage and distance truncate", 50, 21, 19, 50, true, 111},
      {"accuracy -1", -1, 0, 0, 0, false, 0},
      {"accuracy 101", 101, 0, 0, 0, false, 0},
      {"device damage -1", 50, -1, 0, 0, false, 0},
      {"device damage 101", 50, 101, 0, 0, false, 0},
      {"distance -1", 50, 0, -1, 0, false, 0},
      {"distance 32768", 50, 0, 32768, 0, false, 0},
      {"penalty 10", 50, 0, 0, 10, false, 0},
      {"penalty -50", 50, 0, 0, -50, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATEMISSTHRESHOLD(c.accuracy, c.device, c.distance, c.penalty, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(DisruptorHitRoll, RollAgainstThreshold) {
  struct Case { const char* what; int64_t threshold, roll; bool ok; int64_t hit; };
  const Case cases[] = {
      {"threshold 1 hits on roll 0", 1, 0, true, VDTRUE},
      {"threshold 0 hits on roll 0", 0, 0, true, VDTRUE},
      {"a negative threshold always hits", -40, 0, true, VDTRUE},
      {"threshold 100 hits on roll 99", 100, 99, true, VDTRUE},
      {"threshold 101 never hits", 101, 99, true, VDFALSE},
      {"threshold 55, roll 53 misses", 55, 53, true, VDFALSE},
      {"threshold 55, roll 54 hits", 55, 54, true, VDTRUE},
      {"roll -1", 10, -1, false, VDFALSE},
      {"roll 100", 10, 100, false, VDFALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t hit = 5;
    EXPECT_EQ(DISRUPTORROLLHITS(c.threshold, c.roll, hit), c.ok);
    EXPECT_EQ(hit, c.hit);
  }
}

TEST(DisruptorDamage, FallOffSplashAndScatter) {
  struct Case { const char* what; int64_t damage, distance; bool ok; int64_t out; };
  const Case damages[] = {
      {"119 units cost nothing", 30, 119, true, 30},
      {"120 units cost one point", 30, 120, true, 29},
      {"long range falls to 0, not below", 1, 32767, true, 0},
      {"damage 0", 0, 10, false, 0},
      {"distance -1", 30, -1, false, 0},
      {"distance 32768", 30, 32768, false, 0},
  };
  for (const Case& c : damages) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATEDAMAGE(c.damage, c.distance, out), c.ok);
    EXPECT_EQ(out, c.out);
  }

  struct Splash { int64_t damage; bool ok; int64_t out; };
  const Splash splashes[] = {{0, true, 0}, {3, true, 0}, {4, true, 1}, {401, true, 100}, {-1, false, 0}};
  for (const Splash& c : splashes) {
    SCOPED_TRACE(c.damage);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATESPLASHDAMAGE(c.damage, out), c.ok);
    EXPECT_EQ(out, c.out);
  }

  struct Scatter { const char* what; int64_t coordinate, draw; bool ok; int64_t out; };
  const Scatter scatters[] = {
      {"draw 0 is -10", 100, 0, true, 90},
      {"draw 19 is +9", 100, 19, true, 109},
      {"32767 with draw 10 stays", 32767, 10, true, 32767},
      {"32767 with draw 11 leaves the range", 32767, 11, false, 0},
      {"-32768 with draw 9 leaves the range", -32768, 9, false, 0},
      {"-32768 with draw 10 stays", -32768, 10, true, -32768},
      {"coordinate 32768", 32768, 10, false, 0},
      {"draw -1", 0, -1, false, 0},
      {"draw 20", 0, 20, false, 0},
  };
  for (const Scatter& c : scatters) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATESCATTERCOORDINATE(c.coordinate, c.draw, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(DisruptorHitRoll, DegradedContactPenalty) {
  struct Case { int64_t contactClass, penalty; bool ok; int64_t out; };
  const Case cases[] = {
      {2, 50, true, 0},  {1, 50, true, 50}, {4, 50, true, 50}, {4, 0, true, 0},
      {0, 50, false, 0}, {3, 50, false, 0}, {5, 50, false, 0}, {2, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.contactClass << " penalty " << c.penalty);
    int64_t out = 99;
    EXPECT_EQ(GAMEGETDEGRADEDCONTACTPENALTY(c.contactClass, c.penalty, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(DisruptorHitRoll, IonNebulaBonus) {
  auto game = FIXTUREMATCH();
  FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 0, 0, "Ion Nebula");  // radius 125
  const int64_t inside = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 30, 0, "inside");
  const int64_t rim = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 125, 0, "on the rim");
  const int64_t outside = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 500, 0, "outside");
  const int64_t asleep = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 20, 0, "inactive, inside");
  game->WORLD.OBJECTS[asleep].ACTIVE = VDFALSE;
  FIXTUREADDOBJECT(*game, WORLDKIND_DAMPENINGNEBULA, 500, 0, "Dampening Nebula");
  struct Case { const char* what; int64_t shooter, target, bonus; };
  const Case cases[] = {
      {"neither", outside, outside, 0},        {"shooter only", inside, outside, 15},
      {"target only", outside, inside, 15},    {"both", inside, rim, 30},
      {"inactive counts as outside", inside, asleep, 15},
      {"out of range counts as outside", -1, 30, 0},
      {"another nebula gives nothing", outside, outside, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEIONNEBULAACCURACYBONUS(game->WORLD, c.shooter, c.target), c.bonus);
  }
}
