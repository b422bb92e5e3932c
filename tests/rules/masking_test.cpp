/*
 * Checks the signal masking record from reset to wear. Configuration gives a record its step,
 * factor and strength; a refresh turns allocated energy and device damage into EFFECT and
 * EFFECTSTART; threshold queries read those, and absorbing a hit spends EFFECT and may wear the
 * reliability. The reliability belongs to the caller and is passed by reference, while
 * PENALTYBANDS in the record remembers which wear has been paid.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "rules/rulesinternal.h"

// Uses bank 3, so a validity check of the result needs a pool of at least 4 banks, which is why
// the tests below pass 4.
static SIGNALMASKINGRECORD configured(int64_t step, int64_t factor, int64_t strength) {
  SIGNALMASKINGRECORD r;
  EXPECT_TRUE(SIGNALMASKINGCONFIGURE(r, 3, step, factor, strength));
  return r;
}

// Compares bytes rather than named fields, so a change to any part of the record is noticed,
// including fields added later.
static bool sameRecord(const SIGNALMASKINGRECORD& a, const SIGNALMASKINGRECORD& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(SignalMasking, ConfigureAndInitialize) {
  SIGNALMASKINGRECORD r;
  SIGNALMASKINGINITIALIZE(r);
  EXPECT_EQ(r.BANK, -1);
  EXPECT_EQ(r.CONFIGURED, 0);
  // A reset record is valid even for a pool of 0, because bank -1 claims no bank.
  EXPECT_TRUE(SIGNALMASKINGSTATEISVALID(r, 0));
  const SIGNALMASKINGRECORD before = r;
  // Each call spoils one argument: the bank, the step, the factor, then the strength on either
  // side of its range.
  EXPECT_FALSE(SIGNALMASKINGCONFIGURE(r, -1, 5, 10, 50));
  EXPECT_FALSE(SIGNALMASKINGCONFIGURE(r, 3, 0, 10, 50));
  EXPECT_FALSE(SIGNALMASKINGCONFIGURE(r, 3, 5, 0, 50));
  EXPECT_FALSE(SIGNALMASKINGCONFIGURE(r, 3, 5, 10, 101));
  EXPECT_FALSE(SIGNALMASKINGCONFIGURE(r, 3, 5, 10, -1));
  EXPECT_TRUE(sameRecord(r, before));
  ASSERT_TRUE(SIGNALMASKINGCONFIGURE(r, 3, 5, 10, 50));
  EXPECT_EQ(r.CONFIGURED, -1);
  // The second argument is the size of the pool: bank 3 fits into 4 banks but not into 3.
  EXPECT_TRUE(SIGNALMASKINGSTATEISVALID(r, 4));
  EXPECT_FALSE(SIGNALMASKINGSTATEISVALID(r, 3)) << "bank beyond the pool";
  EXPECT_FALSE(SIGNALMASKINGSTATEISVALID(r, -1));
  // Strength runs 0 to 100 in a stored record as in the configuration.
  for (int64_t strength : {0, 100, 101, -1}) {
    SIGNALMASKINGRECORD s = r;
    s.STRENGTH = strength;
    EXPECT_EQ(SIGNALMASKINGSTATEISVALID(s, 4), strength >= 0 && strength <= 100) << strength;
  }
  EXPECT_TRUE(SIGNALMASKINGCONFIGURE(r, 3, 5, 10, 100));
  EXPECT_EQ(r.STRENGTH, 100);
}

TEST(SignalMasking, EffectExamples) {
  struct Case { const char* what; int64_t allocation, damage, classB, classX; bool ok; int64_t effect; };
  // With step 5 and factor 10, 15 energy gives 15 * 10 / 5 = 30. Energy below one step gives 0, so
  // 4 does not give 8. Class B counts at most 30, so 40 gives 60. The result may not pass
  // 2147483647: 1073741824 doubled is one too many and is refused. Damage 100 leaves nothing to
  // multiply, so even the largest allocation then succeeds with 0.
  const Case cases[] = {
      {"allocation 15", 15, 0, 0, 0, true, 30},
      {"damage 20", 15, 20, 0, 0, true, 22},
      {"exactly one step powers it", 5, 0, 0, 0, true, 10},
      {"one below a step gives nothing", 4, 0, 0, 0, true, 0},
      {"class B counts 30 of 40", 40, 0, -1, 0, true, 60},
      {"class B below its cap", 20, 0, -1, 0, true, 40},
      {"class X buys nothing", 40, 0, 0, -1, true, 0},
      {"damage 100 leaves nothing", 15, 100, 0, 0, true, 0},
      {"negative allocation", -1, 0, 0, 0, false, 0},
      {"damage 101", 15, 101, 0, 0, false, 0},
      {"effect past 2147483647", 1073741824, 0, 0, 0, false, 0},
      {"allocation 2147483647 gives twice the limit", 2147483647, 0, 0, 0, false, 0},
      {"the largest allocation does not overflow", std::numeric_limits<int64_t>::max(), 0, 0, 0, false, 0},
      {"nor with damage", std::numeric_limits<int64_t>::max(), 1, 0, 0, false, 0},
      {"a huge allocation fully damaged is 0", std::numeric_limits<int64_t>::max(), 100, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SIGNALMASKINGRECORD r = configured(5, 10, 50);
    // The 77 shows that a refused refresh writes 0 to both fields instead of leaving the old
    // effect in place.
    r.EFFECT = r.EFFECTSTART = 77;
    EXPECT_EQ(SIGNALMASKINGREFRESHEFFECT(r, c.allocation, c.damage, c.classB, c.classX), c.ok);
    EXPECT_EQ(r.EFFECT, c.effect);
    EXPECT_EQ(r.EFFECTSTART, c.effect);
  }
  // A factor as large as the field allows is refused, not wrapped.
  SIGNALMASKINGRECORD r = configured(1, std::numeric_limits<int64_t>::max(), 50);
  EXPECT_FALSE(SIGNALMASKINGREFRESHEFFECT(r, 1000, 0, 0, 0));
  EXPECT_FALSE(SIGNALMASKINGREFRESHEFFECT(r, 1000, 50, 0, 0));
  EXPECT_EQ(r.EFFECT, 0);
  // Wide products that divide back into range are kept exactly.
  SIGNALMASKINGRECORD wide = configured(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(), 50);
  EXPECT_TRUE(SIGNALMASKINGREFRESHEFFECT(wide, 1000, 0, 0, 0));
  EXPECT_EQ(wide.EFFECT, 0) << "below one step";
  SIGNALMASKINGRECORD unconfigured;
  SIGNALMASKINGINITIALIZE(unconfigured);
  EXPECT_TRUE(SIGNALMASKINGREFRESHEFFECT(unconfigured, 0, 0, 0, 0));
  EXPECT_EQ(unconfigured.EFFECT, 0);
}

TEST(SignalMasking, Thresholds) {
  SIGNALMASKINGRECORD r = configured(5, 10, 50);
  // EFFECT is set directly, above EFFECTSTART, which the validity check would refuse but these
  // queries accept. Concealment begins at 11, a direct attack ends at 5, which is one step, and
  // the weakened trace ends at 15, half of the starting 30.
  r.EFFECT = 10;
  EXPECT_FALSE(SIGNALMASKINGCONCEALSMAPICON(r));
  r.EFFECT = 11;
  EXPECT_TRUE(SIGNALMASKINGCONCEALSMAPICON(r));
  r.EFFECT = 4;
  EXPECT_TRUE(SIGNALMASKINGCPUMAYDIRECTATTACK(r));
  r.EFFECT = 5;
  EXPECT_FALSE(SIGNALMASKINGCPUMAYDIRECTATTACK(r));
  r.EFFECTSTART = 30;
  r.EFFECT = 14;
  EXPECT_TRUE(SIGNALMASKINGSHOWSWEAKENEDTRACE(r));
  r.EFFECT = 15;
  EXPECT_FALSE(SIGNALMASKINGSHOWSWEAKENEDTRACE(r));

  struct Case { const char* what; int64_t effect, damage, reliability; bool affects; };
  // Contact is affected when the effect reaches one step and the damage is at most half the
  // reliability: 85 allows 42 but not 43.
  const Case cases[] = {
      {"damage 42 at reliability 85", 30, 42, 85, true},
      {"damage 43 at reliability 85", 30, 43, 85, false},
      {"effect one below a step", 4, 0, 85, false},
      {"effect exactly a step", 5, 0, 85, true},
      {"damage outside 0..100", 30, -1, 85, false},
      {"reliability outside 0..100", 30, 0, 101, false},
      {"reliability 100, damage 50", 30, 50, 100, true},
      {"reliability 100, damage 51", 30, 51, 100, false},
      {"damage 100 at reliability 100", 30, 100, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SIGNALMASKINGRECORD m = configured(5, 10, 50);
    m.EFFECT = c.effect;
    EXPECT_EQ(SIGNALMASKINGAFFECTSCONTACT(m, c.damage, c.reliability), c.affects);
  }
  SIGNALMASKINGRECORD none;
  SIGNALMASKINGINITIALIZE(none);
  EXPECT_FALSE(SIGNALMASKINGAFFECTSCONTACT(none, 0, 100));
}

TEST(SignalMasking, Absorption) {
  struct Case {
    const char* what; int64_t strength, effect, allocation, damage, reliability, points;
    bool ok; int64_t left, absorbed, effectAfter, reliabilityAfter;
  };
  // The absorbed share is points * strength / 100, rounded down and capped by the effect: 25 at
  // strength 50 absorbs 12 and lets 13 through, while 100 would absorb 50 but finds only 30.
  // Damage 45 costs 5 reliability even when the share rounds to 0, yet costs nothing when the hit
  // uses up the effect, has 0 points or meets energy below a step.
  const Case cases[] = {
      {"25 against 30", 50, 30, 15, 0, 90, 25, true, 13, 12, 18, 90},
      {"100 takes it all", 50, 30, 15, 45, 60, 100, true, 70, 30, 0, 60},
      {"a hit of 0 absorbs and wears nothing", 50, 30, 15, 45, 60, 0, true, 0, 0, 30, 60},
      {"rounds down, wear still applies", 30, 30, 15, 45, 60, 3, true, 3, 0, 30, 55},
      {"unpowered", 50, 30, 4, 45, 60, 25, true, 25, 0, 30, 60},
      {"no effect left", 50, 0, 15, 45, 60, 25, true, 25, 0, 0, 60},
      {"reliability 25 is not worn", 50, 30, 15, 45, 25, 10, true, 5, 5, 25, 25},
      {"negative points", 50, 30, 15, 45, 60, -1, false, 0, 0, 30, 60},
      {"negative allocation", 50, 30, -1, 45, 60, 10, false, 0, 0, 30, 60},
      {"damage 101", 50, 30, 15, 101, 60, 10, false, 0, 0, 30, 60},
      {"reliability 101", 50, 30, 15, 45, 101, 10, false, 0, 0, 30, 101},
      {"damage 100 at reliability 100", 50, 30, 15, 100, 100, 10, true, 5, 5, 25, 100},
      {"huge hit does not overflow", 100, 30, 15, 0, 90, std::numeric_limits<int64_t>::max(), true,
       std::numeric_limits<int64_t>::max() - 30, 30, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SIGNALMASKINGRECORD r = configured(5, 10, c.strength);
    r.EFFECT = r.EFFECTSTART = c.effect;
    int64_t reliability = c.reliability;
    // No row expects 9, so both outputs must be written. A refusal sets them to 0, so callers must
    // check the result before trusting left.
    int64_t left = 9, absorbed = 9;
    EXPECT_EQ(SIGNALMASKINGABSORBDAMAGE(r, c.allocation, c.damage, reliability, c.points, left, absorbed), c.ok);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(absorbed, c.absorbed);
    EXPECT_EQ(r.EFFECT, c.effectAfter);
    EXPECT_EQ(reliability, c.reliabilityAfter);
  }
}

// Each damage band wears the reliability once for the life of the record.
TEST(SignalMasking, BandWear) {
  struct Case { int64_t damage, amount, bit; };
  // Damage below 20 or above 90 lies in no band and must overwrite the 99 with bit 0.
  const Case bands[] = {{19, 0, 0}, {20, 5, 1}, {29, 5, 1}, {30, 5, 2}, {44, 5, 2}, {45, 5, 4}, {59, 5, 4},
                        {60, 10, 8}, {69, 10, 8}, {70, 10, 16}, {90, 10, 16}, {91, 0, 0}, {-5, 0, 0}};
  for (const Case& c : bands) {
    int64_t bit = 99;
    EXPECT_EQ(SIGNALMASKINGPENALTYFORDAMAGE(c.damage, bit), c.amount) << c.damage;
    EXPECT_EQ(bit, c.bit) << c.damage;
  }
  SIGNALMASKINGRECORD r = configured(5, 10, 50);
  // An effect of 100 outlasts the four hits, which absorb 5 each. A hit that emptied it would skip
  // the wear.
  r.EFFECT = r.EFFECTSTART = 100;
  int64_t reliability = 60;
  int64_t left = 0, absorbed = 0;
  ASSERT_TRUE(SIGNALMASKINGABSORBDAMAGE(r, 15, 45, reliability, 10, left, absorbed));
  EXPECT_EQ(reliability, 55);
  EXPECT_EQ(r.PENALTYBANDS, 4);
  for (int64_t damage : {45, 50, 59}) {
    ASSERT_TRUE(SIGNALMASKINGABSORBDAMAGE(r, 15, damage, reliability, 10, left, absorbed));
    EXPECT_EQ(reliability, 55) << "band already paid, damage " << damage;
  }
  // Damage 75 lies in a band not yet paid: 55 - 10 = 45, and bit 16 joins bit 4 to make 20.
  SIGNALMASKINGAPPLYRELIABILITYPENALTY(r, 75, reliability);
  EXPECT_EQ(reliability, 45);
  EXPECT_EQ(r.PENALTYBANDS, 20);
  EXPECT_TRUE(SIGNALMASKINGSTATEISVALID(r, 4));
  // The five bands use bits 1 to 16, together 31, so 32 belongs to none of them.
  r.PENALTYBANDS = 32;
  EXPECT_FALSE(SIGNALMASKINGSTATEISVALID(r, 4));
}

TEST(SignalMasking, Validity) {
  struct Case { const char* what; void (*spoil)(SIGNALMASKINGRECORD&); bool valid; };
  const Case cases[] = {
      {"configured as built", [](SIGNALMASKINGRECORD&) {}, true},
      {"configured 1", [](SIGNALMASKINGRECORD& r) { r.CONFIGURED = 1; }, false},
      {"effect above its start", [](SIGNALMASKINGRECORD& r) { r.EFFECT = 5; }, false},
      {"negative effect", [](SIGNALMASKINGRECORD& r) { r.EFFECT = -1; }, false},
      {"step 0", [](SIGNALMASKINGRECORD& r) { r.STEP = 0; }, false},
      {"factor 0", [](SIGNALMASKINGRECORD& r) { r.FACTOR = 0; }, false},
      {"strength 101", [](SIGNALMASKINGRECORD& r) { r.STRENGTH = 101; }, false},
      {"unconfigured with a step", [](SIGNALMASKINGRECORD& r) {
         // The reset comes first so that the step is the one thing wrong with an otherwise valid
         // unconfigured record.
         SIGNALMASKINGINITIALIZE(r);
         r.STEP = 5;
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SIGNALMASKINGRECORD r = configured(5, 10, 50);
    c.spoil(r);
    EXPECT_EQ(SIGNALMASKINGSTATEISVALID(r, 4), c.valid);
  }
}
