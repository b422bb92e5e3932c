/*
 * Checks the deflector rules from the bottom up: first the bare record with its display code, wear
 * and repair, then the integer arithmetic of a hit and of the reserve, and last the same rules
 * applied to ships inside a match. Table rows feed a rule and state both its return value and its
 * outputs. Outputs are often loaded with a stale number first, so a rule that forgets to write one
 * is caught. Tests that expect no change copy the whole match beforehand and compare it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <climits>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// A negative requirement and an operational percentage outside 0 to 100 are refused. The later
// steps build on one record: an allocation of 15 against a requirement of 12 makes it active with
// 15 - 12 = 3 of reinforcement.
TEST(Deflectors, RecordProcedures) {
  DEFLECTORRECORD d;
  EXPECT_FALSE(DEFLECTORINITIALIZE(d, -1, 100));
  EXPECT_FALSE(DEFLECTORINITIALIZE(d, 5, 101));
  EXPECT_FALSE(DEFLECTORINITIALIZE(d, 5, -1));
  // Stale values, so that the zeros expected below prove that a successful initialise clears the
  // allocation and the band marks of a reused record.
  d.ALLOCATION = 9;
  d.PENALTYBANDS = 4;
  ASSERT_TRUE(DEFLECTORINITIALIZE(d, 12, 80));
  EXPECT_EQ(d.REQUIREMENT, 12);
  EXPECT_EQ(d.ALLOCATION, 0);
  EXPECT_EQ(d.OPERATIONAL, 80);
  EXPECT_EQ(d.PENALTYBANDS, 0);
  EXPECT_FALSE(DEFLECTORISACTIVE(d));
  EXPECT_FALSE(DEFLECTORSETALLOCATION(d, -1));
  EXPECT_EQ(d.ALLOCATION, 0);
  ASSERT_TRUE(DEFLECTORSETALLOCATION(d, 15));
  EXPECT_TRUE(DEFLECTORISACTIVE(d));
  EXPECT_EQ(DEFLECTORREINFORCEMENTENERGY(d), 3);
  // The allocation is still 15 here. Both results drop only because nothing is operational, so
  // allocated energy alone neither activates the deflectors nor reinforces them.
  d.OPERATIONAL = 0;
  EXPECT_FALSE(DEFLECTORISACTIVE(d));
  EXPECT_EQ(DEFLECTORREINFORCEMENTENERGY(d), 0);
}

// With a start of 100, code 1 needs at least half left (50), code 2 covers 49 down to 11, and 10
// or less gives 0. Readings that make no sense, such as 101 left of 100 or a start of 0, also give
// 0. An allocation of 11 against the requirement of 12 gives 0 even with a full reserve, because
// the record is not active.
TEST(Deflectors, DisplayState) {
  struct Case { const char* what; int64_t allocation, remaining, start, code; };
  const Case cases[] = {
      {"full reserve", 12, 100, 100, 1},       {"exactly half", 12, 50, 100, 1},
      {"below half", 12, 49, 100, 2},          {"10 left is down", 12, 10, 100, 0},
      {"11 left is weakened", 12, 11, 100, 2}, {"negative remaining", 12, -1, 100, 0},
      {"no start", 12, 0, 0, 0},               {"more than the start", 12, 101, 100, 0},
      {"not active", 11, 100, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DEFLECTORRECORD d;
    ASSERT_TRUE(DEFLECTORINITIALIZE(d, 12, 100));
    ASSERT_TRUE(DEFLECTORSETALLOCATION(d, c.allocation));
    EXPECT_EQ(DEFLECTORGETDISPLAYSTATE(d, c.remaining, c.start), c.code);
  }
}

TEST(Deflectors, WearBands) {
  struct Case { int64_t damage, amount, bit; };
  // The rows sit on both edges of each band: 20-29 costs 5 (bit 1), 30-44 costs 5 (bit 2), 45-59
  // costs 5 (bit 4), 60-69 costs 10 (bit 8) and 70-90 costs 10 (bit 16). Damage below 20 or above
  // 90 belongs to no band and costs nothing.
  const Case cases[] = {{-5, 0, 0}, {0, 0, 0},  {19, 0, 0},  {20, 5, 1},   {29, 5, 1},  {30, 5, 2},  {44, 5, 2},
                        {45, 5, 4}, {59, 5, 4}, {60, 10, 8}, {69, 10, 8},  {70, 10, 16}, {90, 10, 16},
                        {91, 0, 0}, {100, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // A value no band uses, so the rows expecting 0 show that the bit is written even when no band
    // applies.
    int64_t bit = 99;
    EXPECT_EQ(DEFLECTORRELIABILITYADJUSTMENT(c.damage, bit), c.amount);
    EXPECT_EQ(bit, c.bit);
  }
}

// The worked sequence: damage 45 at reliability 60, then more hits in the
// same band, then a hit in the next band.
TEST(Deflectors, WearEachBandOnce) {
  DEFLECTORRECORD d;
  ASSERT_TRUE(DEFLECTORINITIALIZE(d, 5, 100));
  // Reliability is carried from step to step, so each row depends on the ones before it and their
  // order matters.
  int64_t reliability = 60, amount = -1;
  struct Step { int64_t damage, reliability, bands, amount; };
  // Damage 45 takes 5 and sets bit 4, so 60 becomes 55; damage 60 takes 10 and adds bit 8, giving
  // 45 and a band set of 4 + 8 = 12. Falling back to 10 does not clear the marks, and 95 lies
  // outside the bands, so neither changes anything.
  const Step steps[] = {{45, 55, 4, 5}, {45, 55, 4, 0}, {59, 55, 4, 0}, {60, 45, 12, 10}, {65, 45, 12, 0},
                        {10, 45, 12, 0}, {95, 45, 12, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.damage);
    ASSERT_TRUE(DEFLECTORAPPLYRELIABILITYPENALTY(d, s.damage, reliability, amount));
    EXPECT_EQ(reliability, s.reliability);
    EXPECT_EQ(d.PENALTYBANDS, s.bands);
    EXPECT_EQ(amount, s.amount);
  }
  // Wear stops at 25, so reliability never falls below 16.
  DEFLECTORRECORD low;
  // 26 is the lowest reliability that still wears: the band of damage 75 takes its full 10 and
  // leaves 16. The next hit opens a new band, yet takes nothing because 16 is already under the
  // limit.
  int64_t r = 26;
  ASSERT_TRUE(DEFLECTORAPPLYRELIABILITYPENALTY(low, 75, r, amount));
  EXPECT_EQ(r, 16);
  ASSERT_TRUE(DEFLECTORAPPLYRELIABILITYPENALTY(low, 20, r, amount));
  EXPECT_EQ(r, 16);
  EXPECT_EQ(amount, 0);
  DEFLECTORRECORD floor;
  r = 25;
  ASSERT_TRUE(DEFLECTORAPPLYRELIABILITYPENALTY(floor, 75, r, amount));
  EXPECT_EQ(r, 25);
  // No wear was taken at 25, and the band is not marked as used either.
  EXPECT_EQ(floor.PENALTYBANDS, 0);
}

TEST(Deflectors, WearAndRestoreRefusals) {
  struct Case { const char* what; int64_t damage, reliability, bands; };
  // The five band bits add up to 1 + 2 + 4 + 8 + 16 = 31, so 32 is the first set that cannot
  // occur.
  const Case cases[] = {{"damage 101", 101, 50, 0}, {"damage -1", -1, 50, 0}, {"reliability 101", 50, 101, 0},
                        {"reliability -1", 50, -1, 0}, {"band set 32", 50, 50, 32}, {"band set -1", 50, 50, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DEFLECTORRECORD d;
    d.PENALTYBANDS = c.bands;
    // The amount starts at 7 because a refusal must still write 0 to it, while the reliability and
    // the band set keep their values.
    int64_t reliability = c.reliability, amount = 7;
    EXPECT_FALSE(DEFLECTORAPPLYRELIABILITYPENALTY(d, c.damage, reliability, amount));
    EXPECT_EQ(reliability, c.reliability);
    EXPECT_EQ(d.PENALTYBANDS, c.bands);
    EXPECT_EQ(amount, 0);
    // Restoring takes no band set, so the two rows with a bad set do not apply to it; their damage
    // and reliability of 50 are in range.
    if (c.bands == 0) {
      amount = 7;
      EXPECT_FALSE(DEFLECTORRESTORERELIABILITYFORREPAIR(c.damage, reliability, amount));
      EXPECT_EQ(reliability, c.reliability);
      EXPECT_EQ(amount, 0);
    }
  }
}

TEST(Deflectors, RestoreForRepair) {
  struct Case { int64_t damage, reliability, after, amount; };
  // Repair gives back the amount of the band the damage lies in, up to 100: damage 65 at 94 would
  // reach 104, so only 6 is added. At 95 nothing is restored, although 5 would still fit. Damage
  // of 10 or 95 has no band and restores nothing, but the call still succeeds.
  const Case cases[] = {
      {45, 60, 65, 5}, {65, 60, 70, 10}, {65, 94, 100, 6}, {65, 95, 95, 0}, {10, 60, 60, 0}, {95, 60, 60, 0},
      {25, 90, 95, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.damage << " at " << c.reliability);
    int64_t reliability = c.reliability, amount = -1;
    ASSERT_TRUE(DEFLECTORRESTORERELIABILITYFORREPAIR(c.damage, reliability, amount));
    EXPECT_EQ(reliability, c.after);
    EXPECT_EQ(amount, c.amount);
  }
}

TEST(HitArithmetic, OperationalDamage) {
  struct Case { int64_t percent, points, taken, after; };
  // The amount taken is the smaller of the points and what is left: 150 on 40 takes 40, 10 on 40
  // takes 10. Zero or negative points take nothing, and a percentage outside 0 to 100 is left as
  // it stands, not clamped.
  const Case cases[] = {{40, 150, 40, 0}, {40, 10, 10, 30}, {0, 5, 0, 0}, {50, 0, 0, 50}, {50, -3, 0, 50},
                        {101, 5, 0, 101}, {-1, 5, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " on " << c.percent);
    int64_t percent = c.percent;
    EXPECT_EQ(DAMAGEAPPLYOPERATIONAL(percent, c.points), c.taken);
    EXPECT_EQ(percent, c.after);
  }
  DEFLECTORRECORD d;
  d.OPERATIONAL = 40;
  EXPECT_EQ(DAMAGEAPPLYDEFLECTOR(d, 150), 40);
  EXPECT_EQ(d.OPERATIONAL, 0);
}

TEST(HitArithmetic, DeterministicImpact) {
  struct Case {
    const char* what;
    int64_t points;
    bool halve, quarter, deflect;
    int64_t percent, reserve;
    bool ok;
    int32_t adjusted, absorbed, residual;
    int64_t reserveAfter;
  };
  // The points are first halved or quartered, rounding down at each step: 37 becomes 18, and 18
  // becomes 4. The deflectors then absorb the given percentage, at most what the reserve holds: 50
  // % of 37 is 18, leaving 19 residual and 82 of 100 in reserve. A refused row zeroes the impact
  // and leaves the reserve alone. The size limit applies after the reduction, and INT64_MAX is
  // still too large at an eighth.
  const Case cases[] = {
      {"37 points at 50 % absorb 18", 37, false, false, true, 50, 100, true, 37, 18, 19, 82},
      {"37 points at 100 % from a reserve of 20", 37, false, false, true, 100, 20, true, 37, 20, 17, 0},
      {"a starbase counts 18 of 37", 37, true, false, false, 100, 100, true, 18, 0, 18, 100},
      {"a planet counts a quarter", 37, false, true, false, 100, 100, true, 9, 0, 9, 100},
      {"halved, then quartered", 37, true, true, false, 100, 100, true, 4, 0, 4, 100},
      {"hundreds split: 250 at 33 %", 250, false, false, true, 33, 1000, true, 250, 82, 168, 918},
      {"a negative reserve counts as empty", 10, false, false, true, 100, -5, true, 10, 0, 10, 0},
      {"no deflection leaves the reserve", 10, false, false, false, 100, -5, true, 10, 0, 10, -5},
      {"negative points", -1, false, false, true, 100, 20, false, 0, 0, 0, 20},
      {"percent 101", 10, false, false, true, 101, 20, false, 0, 0, 0, 20},
      {"too large for the impact", int64_t{INT32_MAX} + 1, false, false, false, 100, 0, false, 0, 0, 0, 0},
      {"the largest impact", INT64_MAX, true, true, true, 100, 5, false, 0, 0, 0, 5},
      {"at the 32-bit limit", INT32_MAX, false, false, true, 100, 5, true, INT32_MAX, 5, INT32_MAX - 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t reserve = c.reserve;
    DAMAGEIMPACT impact;
    impact.ADJUSTED = 99;
    EXPECT_EQ(DAMAGERESOLVEDETERMINISTICIMPACT(c.points, c.halve, c.quarter, c.deflect, c.percent, reserve, impact),
              c.ok);
    EXPECT_EQ(impact.ADJUSTED, c.adjusted);
    EXPECT_EQ(impact.ABSORBED, c.absorbed);
    EXPECT_EQ(impact.RESIDUAL, c.residual);
    EXPECT_EQ(reserve, c.reserveAfter);
  }
}

TEST(HitArithmetic, ReserveComputation) {
  struct Case {
    const char* what;
    int64_t count, allocation, requirement, damage;
    bool starbase, ok;
    int64_t counted, reserve;
  };
  // The reserve is count times counted allocation over requirement, less the damage percentage,
  // rounded down: 100 * 13 / 12 gives 108, and damage 5 brings it to 102. An allocation below the
  // requirement still succeeds, with a reserve of 0. A starbase counts at most 30, so 100 * 30 /
  // 20 gives 150. Refused rows return 0 in both outputs.
  const Case cases[] = {
      {"allocation at the requirement", 100, 12, 12, 0, false, true, 12, 100},
      {"one above", 100, 13, 12, 0, false, true, 13, 108},
      {"one above, damage 5", 100, 13, 12, 5, false, true, 13, 102},
      {"double, damage 10", 100, 24, 12, 10, false, true, 24, 180},
      {"one below the requirement", 100, 11, 12, 0, false, true, 11, 0},
      {"a starbase counts 30 of 40", 100, 40, 20, 0, true, true, 30, 150},
      {"an ordinary ship counts all 40", 100, 40, 20, 0, false, true, 40, 200},
      {"damage 100", 100, 12, 12, 100, false, true, 12, 0},
      {"overflow of the 31-bit reserve", 2147483647, 2, 1, 0, false, false, 0, 0},
      {"the largest product", 1073741823, 2, 1, 0, false, true, 2, 2147483646},
      {"requirement 0", 100, 12, 0, 0, false, false, 0, 0},
      {"negative count", -1, 12, 12, 0, false, false, 0, 0},
      {"negative allocation", 100, -1, 12, 0, false, false, 0, 0},
      {"damage 101", 100, 12, 12, 101, false, false, 0, 0},
      // A negative requirement is never stored, but nothing counted must not divide by zero.
      {"nothing counted, negative requirement", 100, 0, -5, 0, false, true, 0, 0},
      {"negative requirement", 100, 10, -5, 0, false, true, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t counted = -9, reserve = -9;
    EXPECT_EQ(DAMAGECALCULATEDEFLECTORRESERVE(c.count, c.allocation, c.requirement, c.damage, c.starbase, counted,
                                              reserve),
              c.ok);
    EXPECT_EQ(counted, c.counted);
    EXPECT_EQ(reserve, c.reserve);
  }
}

TEST(HitArithmetic, PrepareReserve) {
  struct Case {
    const char* what;
    FIXTURESHIP which;
    void (*change)(CLONESHIP&);
    bool ok;
    int64_t reserve;
  };
  // A ship with no deflector bank is accepted when its device is unfitted and its count and
  // absorption are 0; the two refused rows each leave one of these set. A bank index equal to
  // BANKCOUNT is the first one past the pool, while bank 0 is an ordinary bank.
  const Case cases[] = {
      {"allocation at the requirement", FIXTURESHIP::CRUISER, [](CLONESHIP&) {}, true, 100},
      {"deflector damage 10", FIXTURESHIP::CRUISER, [](CLONESHIP& s) { s.CONDITION[DEFLECTORS].DAMAGE = 10; }, true, 90},
      {"damage of an unfitted device is not counted", FIXTURESHIP::CRUISER,
       [](CLONESHIP& s) { s.CONDITION[DEFLECTORS].DAMAGE = 10; s.CONDITION[DEFLECTORS].INSTALLED = 0; }, true, 100},
      {"allocation one below", FIXTURESHIP::CRUISER,
       [](CLONESHIP& s) { s.ENERGY.BANKS[s.DEFLECTORBANK].ALLOCATED -= 1; }, true, 0},
      {"a starbase caps the counted allocation", FIXTURESHIP::STARBASE,
       [](CLONESHIP& s) { s.DEFLECTOR.REQUIREMENT = 20; s.ENERGY.BANKS[s.DEFLECTORBANK].ALLOCATED = 40; }, true, 150},
      {"a ship without deflectors at all", FIXTURESHIP::NODEFLECTORBANK,
       [](CLONESHIP& s) { s.CONDITION[DEFLECTORS].INSTALLED = 0; s.DEFLECTORCOUNT = 0; s.DEFLECTORABSORPTION = 0; }, true, 0},
      {"no deflector bank but the default count", FIXTURESHIP::NODEFLECTORBANK,
       [](CLONESHIP& s) { s.CONDITION[DEFLECTORS].INSTALLED = 0; s.DEFLECTORCOUNT = 100; s.DEFLECTORABSORPTION = 0; }, false, 0},
      {"no deflector bank but a fitted device", FIXTURESHIP::NODEFLECTORBANK,
       [](CLONESHIP& s) { s.DEFLECTORCOUNT = 0; s.DEFLECTORABSORPTION = 0; }, false, 0},
      {"a bank beyond the pool", FIXTURESHIP::CRUISER, [](CLONESHIP& s) { s.DEFLECTORBANK = s.ENERGY.BANKCOUNT; }, false, 0},
      {"deflectors on bank 0", FIXTURESHIP::CRUISER,
       [](CLONESHIP& s) { s.DEFLECTORBANK = 0; s.ENERGY.BANKS[0].ALLOCATED = 12; }, true, 100},
      {"absorption 101", FIXTURESHIP::CRUISER, [](CLONESHIP& s) { s.DEFLECTORABSORPTION = 101; }, false, 0},
      {"negative count", FIXTURESHIP::CRUISER, [](CLONESHIP& s) { s.DEFLECTORCOUNT = -1; }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREMATCH();
    const int64_t i = FIXTUREADDSHIP(*game, c.which, 0, 0, 0, "Vega");
    CLONESHIP& ship = game->SHIPS[i];
    ship.DEFLECTORCOUNT = 100;
    ship.DEFLECTOR.REQUIREMENT = 12;
    // A ship without a deflector bank has a negative index here, which must not be used on the
    // array.
    if (ship.DEFLECTORBANK >= 0) ship.ENERGY.BANKS[ship.DEFLECTORBANK].ALLOCATED = 12;
    // The row's change runs after the common setup, so it can override the count of 100 and the 12
    // against 12. The stale 77s come later still and show that a refusal writes 0 to both reserve
    // fields.
    c.change(ship);
    ship.DEFLECTORRESERVE = 77;
    ship.DEFLECTORRESERVESTART = 77;
    EXPECT_EQ(GAMEPREPAREDEFLECTORRESERVE(ship), c.ok);
    EXPECT_EQ(ship.DEFLECTORRESERVE, c.reserve);
    EXPECT_EQ(ship.DEFLECTORRESERVESTART, c.reserve);
  }
}

// Two cruisers in operations, ship 0 acting.
static std::unique_ptr<GAMESTATE> twoShipsInOperations() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 100, 0, "Deneb");
  // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a function
  // returning a pointer cannot do.
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

TEST(Deflectors, DirectDamage) {
  auto game = twoShipsInOperations();
  CLONESHIP& ship = game->SHIPS[1];
  ship.DEFLECTOR.OPERATIONAL = 40;
  // The condition holds damage and the record what still works, so 60 here matches the 40 above.
  // The roster is then synchronized, so all three agree before the hit.
  ship.CONDITION[DEFLECTORS].DAMAGE = 60;
  ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR));
  EXPECT_EQ(GAMEDAMAGESHIPDEFLECTORS(*game, 1, 150), 40);
  EXPECT_EQ(ship.DEFLECTOR.OPERATIONAL, 0);
  EXPECT_EQ(ship.CONDITION[DEFLECTORS].DAMAGE, 100);
  // The roster slot holds the working percentage, not the damage, so a wrecked device reads 0.
  EXPECT_EQ(ship.REPAIR.ROSTER[ship.CONDITION[DEFLECTORS].ROSTERSLOT], 0);

  // At 0 % nothing more is taken and nothing changes.
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_EQ(GAMEDAMAGESHIPDEFLECTORS(*game, 1, 150), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  // The match has ships 0 and 1, so 2 and -1 are the nearest indexes outside it. Both return 0 and
  // leave the match as it was.
  EXPECT_EQ(GAMEDAMAGESHIPDEFLECTORS(*game, 2, 1), 0);
  EXPECT_EQ(GAMEDAMAGESHIPDEFLECTORS(*game, -1, 1), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// With the device unfitted, its condition has no roster slot and the ship's DEFLECTORREPAIRINDEX
// names the slot to update. One point brings 70 down to 69 in the record and in slot 3 alike. An
// index that names no slot refuses the hit before the record is touched.
TEST(Deflectors, DirectDamageWithoutTheDevice) {
  struct Case { const char* what; int64_t slot; int64_t taken; };
  const Case cases[] = {{"the roster slot follows", 3, 1}, {"no roster slot: refused unchanged", -1, 0},
                        {"a slot beyond the roster: refused unchanged", 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = twoShipsInOperations();
    CLONESHIP& ship = game->SHIPS[0];
    ship.CONDITION[DEFLECTORS].INSTALLED = 0;
    ship.CONDITION[DEFLECTORS].ROSTERSLOT = -1;
    ship.DEFLECTORREPAIRINDEX = c.slot;
    ship.DEFLECTOR.OPERATIONAL = 70;
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEDAMAGESHIPDEFLECTORS(*game, 0, 1), c.taken);
    if (c.taken == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    } else {
      EXPECT_EQ(ship.DEFLECTOR.OPERATIONAL, 69);
      EXPECT_EQ(ship.REPAIR.ROSTER[c.slot], 69);
    }
  }
}
