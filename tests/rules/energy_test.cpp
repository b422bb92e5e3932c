/*
 * Checks how whole units of energy move between a pool and its banks. A pool is initialized from a
 * total or from power sources, banks are added, a mode may be configured, and steps or assignments
 * then shift units between AVAILABLE and a bank's ALLOCATED. The tables pair each input with its
 * result, and refused calls are mostly compared with a copy of the pool taken before. The last
 * test walks through random operations and checks that the sum is kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "rules/rulesinternal.h"

// Compares the whole record byte by byte, including banks beyond BANKCOUNT, so a stray write to an
// unused bank counts as a change. This needs a record without padding, whose bytes could differ
// between equal pools.
static bool samePool(const ENERGYPOOL& a, const ENERGYPOOL& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Adds the free energy and what the counted banks hold. BANKCOUNT must be within the array, so the
// tests that break the count do not call this.
static int64_t poolSum(const ENERGYPOOL& pool) {
  int64_t sum = pool.AVAILABLE;
  for (int64_t i = 0; i < pool.BANKCOUNT; ++i) sum += pool.BANKS[i].ALLOCATED;
  return sum;
}

TEST(EnergyPool, PowerOfASource) {
  struct Case { const char* what; int64_t power, damage, present; bool ok; int64_t out; };
  // The loss is rounded down, which rounds the output up: 255 * 33 / 100 is 84, leaving 171. An
  // absent source (present 0) gives 0 and still succeeds. For the largest power, 99 * power would
  // overflow, so the expected loss is worked out from the quotient and the remainder of power /
  // 100.
  const Case cases[] = {
      {"250 at 30 percent", 250, 30, -1, true, 175},
      {"255 at 33 percent rounds the output up", 255, 33, -1, true, 171},
      {"undamaged", 40, 0, -1, true, 40},
      {"fully damaged", 40, 100, -1, true, 0},
      {"absent source gives nothing", 250, 30, 0, true, 0},
      {"damage 101", 250, 101, -1, false, 0},
      {"damage -1", 250, -1, -1, false, 0},
      {"power -1", -1, 0, -1, false, 0},
      {"largest power cannot overflow", std::numeric_limits<int64_t>::max(), 99, -1, true,
       std::numeric_limits<int64_t>::max() - (99 * (std::numeric_limits<int64_t>::max() / 100) +
                                              (99 * (std::numeric_limits<int64_t>::max() % 100)) / 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects 77, so the output must be written on each call, with 0 on a refusal.
    int64_t out = 77;
    EXPECT_EQ(ENERGYCALCULATEAVAILABLEPOWER(c.power, c.damage, c.present, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(EnergyPool, TwoSources) {
  int64_t out = 5;
  EXPECT_TRUE(ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(250, 30, -1, 255, 33, -1, out));
  // 175 from the first source and 171 from the second, each rounded by itself before adding.
  EXPECT_EQ(out, 346);
  // The sum may not pass 2147483647, so one more unit is refused. With the second source absent,
  // the same numbers stay exactly at the limit and are taken.
  EXPECT_FALSE(ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(2147483647, 0, -1, 1, 0, -1, out));
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(2147483647, 0, -1, 1, 0, 0, out));
  EXPECT_EQ(out, 2147483647);
  // Sums past the int64_t range are refused, not wrapped.
  const int64_t big = std::numeric_limits<int64_t>::max();
  EXPECT_FALSE(ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(big, 0, -1, big, 0, -1, out));
  // The second source is absent, but its damage of 101 still makes the call fail: the ranges are
  // checked whether or not a source is present.
  EXPECT_FALSE(ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(20, 0, -1, 4, 101, 0, out));
  EXPECT_EQ(out, 0);

  ENERGYPOOL pool;
  // 20 at 50 percent gives 10, and the undamaged 4 brings the pool to 14.
  ASSERT_TRUE(ENERGYINITIALIZEFROMPOWERSOURCES(pool, 20, 50, -1, 4, 0, -1));
  EXPECT_EQ(pool.TOTAL, 14);
  EXPECT_EQ(pool.AVAILABLE, 14);
  const ENERGYPOOL before = pool;
  // A refusal here leaves the pool as it was, unlike the plain output number above, which is set
  // to 0.
  EXPECT_FALSE(ENERGYINITIALIZEFROMPOWERSOURCES(pool, -1, 0, -1, 4, 0, -1));
  EXPECT_TRUE(samePool(pool, before));
}

TEST(EnergyPool, InitializeClearsEveryBank) {
  ENERGYPOOL pool;
  pool.BANKCOUNT = 3;
  // Bank 63 lies far beyond the count of 3, so clearing only the counted banks would leave it
  // dirty.
  pool.BANKS[63] = ENERGYBANK{4, 5, -2};
  ASSERT_TRUE(ENERGYINITIALIZE(pool, 30));
  // The expected pool is a new record with just the two totals set, so the byte comparison also
  // demands default values in the banks.
  ENERGYPOOL expected;
  expected.TOTAL = expected.AVAILABLE = 30;
  EXPECT_TRUE(samePool(pool, expected));
  const ENERGYPOOL before = pool;
  EXPECT_FALSE(ENERGYINITIALIZE(pool, -1));
  EXPECT_TRUE(samePool(pool, before));
  // A ship with no power at all still has a pool, an empty one.
  ASSERT_TRUE(ENERGYINITIALIZE(pool, 0));
  EXPECT_TRUE(samePool(pool, ENERGYPOOL{}));
}

TEST(EnergyPool, SixtyFourBanksAtMost) {
  ENERGYPOOL pool;
  ASSERT_TRUE(ENERGYINITIALIZE(pool, 10));
  // A negative requirement is refused with -1 and must not use up a slot: the loop below still
  // gets index 0 first.
  EXPECT_EQ(ENERGYADDDEVICE(pool, -1), -1);
  // The result is the index of the new bank. Each requirement equals its index, which is why bank
  // 63 must show 63.
  for (int64_t i = 0; i < GAMEMAXBANKS; ++i) ASSERT_EQ(ENERGYADDDEVICE(pool, i), i);
  EXPECT_EQ(pool.BANKS[63].REQUIRED, 63);
  EXPECT_EQ(pool.BANKS[63].MODE, 0);
  const ENERGYPOOL full = pool;
  EXPECT_EQ(ENERGYADDDEVICE(pool, 1), -1);
  EXPECT_TRUE(samePool(pool, full));
  // A corrupted count is not trusted as an index.
  pool.BANKCOUNT = -1;
  const ENERGYPOOL corrupt = pool;
  EXPECT_EQ(ENERGYADDDEVICE(pool, 1), -1);
  EXPECT_FALSE(ENERGYASSIGN(pool, 0, 1));
  EXPECT_TRUE(samePool(pool, corrupt));
  pool.BANKCOUNT = 65;
  // With a count of 65, index 64 would pass a test against the count alone, but the array ends at
  // 63. The index has to be held against the array size too.
  EXPECT_FALSE(ENERGYASSIGN(pool, 64, 1));
  EXPECT_FALSE(ENERGYISOPERATIONAL(pool, 64));
}

// A pool with one bank in the given mode holding `allocated`.
static ENERGYPOOL oneBank(int64_t required, int64_t mode, int64_t allocated, int64_t available) {
  ENERGYPOOL pool;
  // The pool starts with both amounts together, so that assigning `allocated` leaves exactly
  // `available`: 3 and 5 start as 8.
  EXPECT_TRUE(ENERGYINITIALIZE(pool, available + allocated));
  EXPECT_EQ(ENERGYADDDEVICE(pool, required), 0);
  EXPECT_TRUE(ENERGYASSIGN(pool, 0, allocated));
  // The mode is written directly, past the checks of the configure calls, so a case can start from
  // a state they refuse, such as a deflector holding 3 of its 5.
  pool.BANKS[0].MODE = mode;
  return pool;
}

TEST(EnergyPool, StepsByMode) {
  struct Case { const char* what; int64_t required, mode, before, available, direction; bool ok; int64_t after; };
  // Mode 0 moves one unit at a time. Mode -1 jumps from 0 to the requirement, goes on in single
  // units, and drops from the requirement straight to 0. A positive mode is a limit reached in
  // steps of the requirement, so 8 goes to 12 and 16 is refused when the limit is 12. Mode -2 uses
  // the same steps without a limit. An allocation that does not fit its mode is refused rather
  // than rounded.
  const Case cases[] = {
      {"plain up", 2, 0, 3, 5, +1, true, 4},
      {"plain down", 2, 0, 3, 5, -1, true, 2},
      {"plain down at zero", 2, 0, 0, 5, -1, false, 0},
      {"plain up with nothing left", 2, 0, 3, 0, +1, false, 3},
      {"deflector 0 -> 5", 5, -1, 0, 20, +1, true, 5},
      {"deflector 5 -> 6", 5, -1, 5, 20, +1, true, 6},
      {"deflector 6 -> 7", 5, -1, 6, 20, +1, true, 7},
      {"deflector 7 -> 6", 5, -1, 7, 20, -1, true, 6},
      {"deflector 6 -> 5", 5, -1, 6, 20, -1, true, 5},
      {"deflector 5 -> 0", 5, -1, 5, 20, -1, true, 0},
      {"deflector down at 0", 5, -1, 0, 20, -1, false, 0},
      {"deflector up short of the requirement", 5, -1, 0, 4, +1, false, 0},
      {"deflector holding less than its requirement", 5, -1, 3, 20, +1, false, 3},
      {"limited 0 -> 4", 4, 12, 0, 20, +1, true, 4},
      {"limited 8 -> 12", 4, 12, 8, 20, +1, true, 12},
      {"limited past its limit", 4, 12, 12, 20, +1, false, 12},
      {"limited down", 4, 12, 12, 20, -1, true, 8},
      {"limited down at 0", 4, 12, 0, 20, -1, false, 0},
      {"limited up short of a step", 4, 12, 4, 3, +1, false, 4},
      {"one-unit limited 0 -> 1", 1, 2, 0, 5, +1, true, 1},
      {"one-unit deflector 0 -> 1", 1, -1, 0, 5, +1, true, 1},
      {"one-unit deflector 1 -> 0", 1, -1, 1, 5, -1, true, 0},
      {"one-unit whole-step up", 1, -2, 0, 1, +1, true, 1},
      {"whole-step up", 3, -2, 6, 3, +1, true, 9},
      {"whole-step up short", 3, -2, 6, 2, +1, false, 6},
      {"whole-step down", 3, -2, 6, 0, -1, true, 3},
      {"whole-step off its steps", 3, -2, 5, 9, +1, false, 5},
      {"unknown negative mode", 3, -3, 3, 9, +1, false, 3},
      {"whole-step with no requirement", 0, -2, 0, 9, +1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ENERGYPOOL pool = oneBank(c.required, c.mode, c.before, c.available);
    ASSERT_EQ(pool.BANKS[0].ALLOCATED, c.before);
    const ENERGYPOOL before = pool;
    EXPECT_EQ(ENERGYADJUSTCONFIGUREDBANK(pool, 0, c.direction), c.ok);
    EXPECT_EQ(pool.BANKS[0].ALLOCATED, c.after);
    // A step only moves energy, so whatever the bank gains the pool must lose, and the reverse.
    EXPECT_EQ(poolSum(pool), poolSum(before));
    if (!c.ok) { EXPECT_TRUE(samePool(pool, before)); }
  }
}

TEST(EnergyPool, StepSequences) {
  ENERGYPOOL pool = oneBank(5, -1, 0, 30);
  int64_t seen[4];
  // The first step takes the whole requirement of 5, the next three take one unit each.
  for (int64_t& s : seen) {
    ASSERT_TRUE(ENERGYADJUSTCONFIGUREDBANK(pool, 0, +1));
    s = pool.BANKS[0].ALLOCATED;
  }
  EXPECT_EQ(seen[0], 5);
  EXPECT_EQ(seen[1], 6);
  EXPECT_EQ(seen[2], 7);
  EXPECT_EQ(seen[3], 8);

  ENERGYPOOL limited = oneBank(4, 0, 0, 30);
  ASSERT_TRUE(ENERGYCONFIGURELIMITEDBANK(limited, 0, 4, 12));
  for (int64_t expect : {4, 8, 12}) {
    ASSERT_TRUE(ENERGYADJUSTCONFIGUREDBANK(limited, 0, +1));
    EXPECT_EQ(limited.BANKS[0].ALLOCATED, expect);
  }
  // The limit of 12 stops the fourth step, not the pool, which still has 18 units.
  EXPECT_FALSE(ENERGYADJUSTCONFIGUREDBANK(limited, 0, +1));

  ENERGYPOOL whole = oneBank(3, 0, 0, 10);
  ASSERT_TRUE(ENERGYCONFIGUREWHOLESTEPBANK(whole, 0, 3));
  for (int64_t expect : {3, 6, 9}) {
    ASSERT_TRUE(ENERGYADJUSTCONFIGUREDBANK(whole, 0, +1));
    EXPECT_EQ(whole.BANKS[0].ALLOCATED, expect);
  }
  EXPECT_EQ(whole.AVAILABLE, 1);
  // Here the pool is what stops the step: 10 - 9 leaves 1, less than the 3 a step needs.
  EXPECT_FALSE(ENERGYADJUSTCONFIGUREDBANK(whole, 0, +1));
}

TEST(EnergyPool, LimitedStepChecksItsOwnArguments) {
  struct Case { const char* what; int64_t step, limit, direction; bool ok; };
  // The step and limit come from the call, not from the bank: 4 goes to 6 although the requirement
  // is 5 and the mode is 0. In the last case the step and limit are valid together, but the bank
  // already holds 4 with a limit of 2, so even a step down is refused.
  const Case cases[] = {
      {"a step of 2 up to 6, ignoring the requirement", 2, 6, +1, true},
      {"step 0", 0, 6, +1, false},
      {"limit below step", 4, 2, +1, false},
      {"limit not a multiple", 4, 10, +1, false},
      {"direction 2", 2, 6, 2, false},
      {"allocation above limit", 2, 2, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ENERGYPOOL pool = oneBank(5, 0, 4, 10);
    const ENERGYPOOL before = pool;
    EXPECT_EQ(ENERGYADJUSTLIMITEDBANK(pool, 0, c.step, c.limit, c.direction), c.ok);
    if (c.ok) {
      EXPECT_EQ(pool.BANKS[0].ALLOCATED, 6);
    } else {
      EXPECT_TRUE(samePool(pool, before));
    }
  }
}

TEST(EnergyPool, ConfigureRefusals) {
  // Configuring checks what the bank already holds and moves no energy. The step must equal the
  // requirement, and the allocation must be one the mode can reach: 7 suits a deflector of 5,
  // while 3 lies in the gap between 0 and 5. A limited bank stores its limit as the mode, hence
  // 12; the limit column is unused by the other two.
  struct Case { const char* what; int64_t required, allocated, which, step, limit; bool ok; int64_t mode; };
  // which: 0 limited, 1 deflector, 2 whole-step
  const Case cases[] = {
      {"limited", 4, 8, 0, 4, 12, true, 12},
      {"limited step differs from the requirement", 4, 0, 0, 2, 12, false, 0},
      {"limited step 0", 0, 0, 0, 0, 12, false, 0},
      {"limited limit below step", 4, 0, 0, 4, 3, false, 0},
      {"limited limit not a multiple", 4, 0, 0, 4, 10, false, 0},
      {"limited allocation above limit", 4, 16, 0, 4, 12, false, 0},
      {"limited allocation off the steps", 4, 6, 0, 4, 12, false, 0},
      {"deflector", 5, 7, 1, 5, 0, true, -1},
      {"deflector empty", 5, 0, 1, 5, 0, true, -1},
      {"deflector allocation below its step", 5, 3, 1, 5, 0, false, 0},
      {"deflector step differs", 5, 0, 1, 4, 0, false, 0},
      {"whole-step", 3, 9, 2, 3, 0, true, -2},
      {"whole-step allocation off the steps", 3, 8, 2, 3, 0, false, 0},
      {"whole-step step 0", 0, 0, 2, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ENERGYPOOL pool = oneBank(c.required, 0, c.allocated, 20);
    const ENERGYPOOL before = pool;
    bool ok = false;
    if (c.which == 0) ok = ENERGYCONFIGURELIMITEDBANK(pool, 0, c.step, c.limit);
    if (c.which == 1) ok = ENERGYCONFIGUREDEFLECTORBANK(pool, 0, c.step);
    if (c.which == 2) ok = ENERGYCONFIGUREWHOLESTEPBANK(pool, 0, c.step);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(pool.BANKS[0].MODE, c.mode);
    if (!c.ok) { EXPECT_TRUE(samePool(pool, before)); }
  }
  ENERGYPOOL pool = oneBank(4, 0, 0, 20);
  const ENERGYPOOL before = pool;
  // The pool has only bank 0, so 1 and -1 are outside it on either side.
  EXPECT_FALSE(ENERGYCONFIGURELIMITEDBANK(pool, 1, 4, 12));
  EXPECT_FALSE(ENERGYCONFIGUREDEFLECTORBANK(pool, -1, 4));
  EXPECT_FALSE(ENERGYCONFIGUREWHOLESTEPBANK(pool, 1, 4));
  EXPECT_TRUE(samePool(pool, before));
}

TEST(EnergyPool, AssignUseAndOperational) {
  ENERGYPOOL pool = oneBank(3, 0, 0, 10);
  // A second bank with requirement 0 is operational while empty, since holding at least the
  // requirement is all that is asked.
  ENERGYADDDEVICE(pool, 0);
  EXPECT_TRUE(ENERGYISOPERATIONAL(pool, 1)) << "requirement 0 with nothing allocated";
  EXPECT_FALSE(ENERGYISOPERATIONAL(pool, 0));
  EXPECT_FALSE(ENERGYISOPERATIONAL(pool, 2));
  ASSERT_TRUE(ENERGYASSIGN(pool, 0, 3));
  EXPECT_TRUE(ENERGYISOPERATIONAL(pool, 0));
  EXPECT_EQ(pool.AVAILABLE, 7);

  const ENERGYPOOL before = pool;
  EXPECT_FALSE(ENERGYASSIGN(pool, 0, 8)) << "more than the pool holds";
  // A negative amount gives energy back, and the bank has only 3 to give.
  EXPECT_FALSE(ENERGYASSIGN(pool, 0, -4)) << "more than the bank holds";
  // The smallest int64_t has no positive counterpart, so negating it to compare with the
  // allocation would overflow.
  EXPECT_FALSE(ENERGYASSIGN(pool, 0, std::numeric_limits<int64_t>::min()));
  EXPECT_FALSE(ENERGYASSIGN(pool, 2, 1));
  // Using 0 is refused, while assigning 0 further down is accepted and changes nothing.
  EXPECT_FALSE(ENERGYUSE(pool, 0, 0));
  EXPECT_FALSE(ENERGYUSE(pool, 0, 4));
  EXPECT_FALSE(ENERGYUSE(pool, 2, 1));
  EXPECT_TRUE(samePool(pool, before));
  EXPECT_TRUE(ENERGYASSIGN(pool, 0, 0));
  EXPECT_TRUE(samePool(pool, before));

  // Spending takes 2 of the bank's 3 units out altogether: available plus allocated falls from 10
  // to 8.
  ASSERT_TRUE(ENERGYUSE(pool, 0, 2));
  EXPECT_EQ(pool.BANKS[0].ALLOCATED, 1);
  EXPECT_EQ(pool.AVAILABLE, 7) << "spending never returns energy to the pool";

  // A bank near the limit of its field refuses instead of wrapping.
  ENERGYPOOL edge = oneBank(0, 0, 0, 10);
  // The bank is filled directly, as no pool here could supply that much. The pool has the unit
  // asked for, so it is the bank's own overflow that must be noticed.
  edge.BANKS[0].ALLOCATED = std::numeric_limits<int64_t>::max();
  const ENERGYPOOL edgeBefore = edge;
  EXPECT_FALSE(ENERGYASSIGN(edge, 0, 1));
  EXPECT_TRUE(samePool(edge, edgeBefore));
}

// Whatever a player, a robot or setup does, moving energy between pool and
// banks never creates or loses any: available plus allocated stays the same.
TEST(EnergyPool, TransfersKeepTheSum) {
  // A fixed seed gives the same walk on each run, so a failing round and step can be reproduced.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    // Unsigned arithmetic wraps by definition, which this generator relies on. The low 8 bits are
    // shifted away because they repeat after short cycles. The bound must not be 0.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int64_t>((seed >> 8) % bound);
  };
  for (int round = 0; round < 200; ++round) {
    ENERGYPOOL pool;
    ASSERT_TRUE(ENERGYINITIALIZE(pool, next(100)));
    const int64_t banks = 1 + next(8);
    // Requirements run from 1 to 5, never 0, because the limited and whole-step modes set up below
    // refuse a step of 0.
    for (int64_t b = 0; b < banks; ++b) ENERGYADDDEVICE(pool, 1 + next(5));
    for (int64_t b = 0; b < banks; ++b) {
      // Kind 0 leaves the bank plain. The banks are still empty, so each configure call must
      // succeed, and a limited bank may hold three steps.
      const int64_t kind = next(4);
      if (kind == 1) {
        ASSERT_TRUE(ENERGYCONFIGUREDEFLECTORBANK(pool, b, pool.BANKS[b].REQUIRED));
      }
      if (kind == 2) {
        ASSERT_TRUE(ENERGYCONFIGUREWHOLESTEPBANK(pool, b, pool.BANKS[b].REQUIRED));
      }
      if (kind == 3) {
        ASSERT_TRUE(ENERGYCONFIGURELIMITEDBANK(pool, b, pool.BANKS[b].REQUIRED, pool.BANKS[b].REQUIRED * 3));
      }
    }
    const int64_t sum = poolSum(pool);
    for (int step = 0; step < 100; ++step) {
      const int64_t bank = next(static_cast<uint32_t>(banks + 1));  // sometimes one past the end
      const int64_t op = next(3);
      // Refusals are part of the walk: what must hold is checked after each step.
      if (op == 0) (void)ENERGYASSIGN(pool, bank, next(41) - 20);
      if (op == 1) (void)ENERGYADJUSTCONFIGUREDBANK(pool, bank, next(2) == 0 ? -1 : 1);
      // Steps of 1 to 3 and limits of 3 to 11 are drawn without regard to the bank's mode, so some
      // pairs, such as 2 and 5, are refused. Spending is left out of the walk because it lowers
      // the sum on purpose.
      if (op == 2) (void)ENERGYADJUSTLIMITEDBANK(pool, bank, 1 + next(3), 3 + next(9), next(2) == 0 ? -1 : 1);
      ASSERT_EQ(poolSum(pool), sum) << "round " << round << " step " << step;
      // The sum alone would not notice a negative amount balanced by a larger one elsewhere, so
      // the pool and each bank are also checked against 0.
      ASSERT_GE(pool.AVAILABLE, 0);
      for (int64_t b = 0; b < banks; ++b) ASSERT_GE(pool.BANKS[b].ALLOCATED, 0);
    }
  }
}
