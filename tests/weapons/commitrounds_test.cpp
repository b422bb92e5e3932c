/*
 * Checks two steps of committing weapon rounds: summing a fire control plan and charging fired
 * rounds to an energy bank. Both tests are tables whose rows each build a new record or ship, so
 * no row leans on another. A refused sum is -1; a refused charge is false and leaves the bank as
 * it was.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "weapons/commitrounds.h"

TEST(WeaponCommitRounds, PlanRoundsRefuseWhatFireControlCannotBuild) {
  // The most one slot may hold: with this limit, a sum over GAMEMAXOBJECTS slots cannot overflow.
  // One more is refused even when the other slot is 0.
  constexpr int64_t HUGE = INT64_MAX / GAMEMAXOBJECTS;
  struct Case { const char* what; int64_t targetCount, first, second; int64_t rounds; };
  const Case cases[] = {
      {"plain plan", 30, 2, 3, 5},
      {"no rounds", 5, 0, 0, 0},
      {"the largest count a slot may hold", 30, HUGE, 0, HUGE},
      {"a negative slot hiding rounds", 30, 3, -2, -1},
      {"a slot beyond what 30 slots can sum", 30, HUGE + 1, 0, -1},
      {"target count beyond the world's slots", 31, 1, 0, -1},
      {"negative target count", -1, 0, 0, -1},
      {"slots beyond the target count are not read", 1, 4, -9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FIRECONTROLRECORD plan;
    plan.TARGETCOUNT = c.targetCount;
    plan.ROUNDS[0] = c.first;
    plan.ROUNDS[1] = c.second;
    EXPECT_EQ(WEAPONSCOMMITPLANROUNDS(plan), c.rounds);
  }
}

// Rounds times energy is formed only when it fits in 64 bits.
TEST(WeaponCommitRounds, ChargeWithoutOverflow) {
  // Two rounds of 2^62 make 2^63, one past INT64_MAX. Four rounds of 2 make 8, which fits in 64
  // bits but not in the bank's 7.
  struct Case { const char* what; int64_t bank, fired, energy, allocated; bool ok; int64_t left; };
  const Case cases[] = {
      {"three rounds of two", 0, 3, 2, 7, true, 1},
      {"the whole bank", 0, 1, INT64_MAX, INT64_MAX, true, 0},
      {"a product one past 64 bits", 0, 2, INT64_C(1) << 62, INT64_MAX, false, INT64_MAX},
      {"a product far past 64 bits", 0, INT64_MAX, INT64_MAX, INT64_MAX, false, INT64_MAX},
      {"more than the bank holds", 0, 4, 2, 7, false, 7},
      {"no bank", -1, 1, 1, 7, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship;
    ship.ENERGY.BANKCOUNT = 1;
    ship.ENERGY.BANKS[0].ALLOCATED = c.allocated;
    // A nonzero pool, so a change in either direction would show.
    ship.ENERGY.AVAILABLE = 5;
    EXPECT_EQ(WEAPONSCHARGEROUNDS(ship, c.bank, c.fired, c.energy), c.ok);
    EXPECT_EQ(ship.ENERGY.BANKS[0].ALLOCATED, c.left);
    EXPECT_EQ(ship.ENERGY.AVAILABLE, 5);  // spending never returns energy to the pool
  }
}
