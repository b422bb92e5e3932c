/*
 * Tests the damage points that get through to a ship, from the roll tables up to whole hits. A
 * RESIDUALRESOLUTION record carries a hit from step to step: a primary roll damages a device,
 * fails and is rolled again, or moves the record to a secondary or critical stage, until the
 * points are spent or the ship is destroyed. The tests drive the record alone first, then the GAME
 * functions that also keep roster, deflector record, notices and match in step. Random forms are
 * checked by replaying the generator from a known state and counting its steps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "weapons/residualreference.h"

namespace {
using CONDITIONS = DEVICECONDITION[GAMEDEVICEKINDS];

// Two cruisers in operations; Vega (ship 0) takes the hits.
std::unique_ptr<GAMESTATE> residualTwoShips() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 300, 0, "Altair");
  // This has to be an EXPECT, because the ASSERT macros return without a value and do not compile
  // in a function that returns the match. A failed start is recorded, but the caller still gets
  // the match and goes on.
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// Overwrites the whole condition entry, so earlier damage on the device is lost as well. The
// repair roster is not touched here; a test that leaves nothing fitted also sets ROSTERCOUNT to 0.
void unfit(CLONESHIP& ship, std::initializer_list<int64_t> kinds) {
  for (int64_t k : kinds) ship.CONDITION[k] = DEVICECONDITION{VDFALSE, 90, 0, -1};
}

// Damage has to be written together with the roster: the ship-level steps refuse a ship whose
// conditions and roster disagree, as ShipStepRefusals shows by writing DAMAGE directly. A failed
// ASSERT leaves this helper but not the test that called it.
void setDamage(CLONESHIP& ship, int64_t kind, int64_t damage) {
  ship.CONDITION[kind].DAMAGE = damage;
  ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR));
  ASSERT_TRUE(DEVICECONDITIONSTATEISVALID(ship.CONDITION, ship.REPAIR));
}

// Core damage summing to 570 (above the 500 that dooms a ship at its first critical).
void doomResidual(CLONESHIP& ship) {
  for (auto [kind, damage] : {std::pair{HULLSTRUCTURE, 90}, {SENSORS, 100}, {AUXILIARYPOWER, 80},
                              {MAINPOWER, 100}, {PULSERS, 100}, {IMPULSEENGINES, 100}})
    setDamage(ship, kind, damage);
}

// Gives a record ready for its first primary roll, or one already complete when points is 0.
RESIDUALRESOLUTION started(int64_t points) {
  RESIDUALRESOLUTION r;
  EXPECT_TRUE(RESIDUALDAMAGERESOLUTIONINITIALIZE(r, points));
  return r;
}

// Compares bytes, so a field added to the record later is covered without a change here. That
// works as long as the record has no padding, whose bytes could differ between equal records.
bool sameRecord(const RESIDUALRESOLUTION& a, const RESIDUALRESOLUTION& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Generator steps from one state to another (-1 beyond the limit).
int64_t drawsBetween(RANDOMWORDS from, const RANDOMWORDS& to, int64_t limit = 100000) {
  // The comparison comes before the step, so equal states give 0 and a limit of 0 makes this a
  // plain equality test. The start state is a copy, so the caller's words do not move.
  for (int64_t n = 0; n <= limit; ++n) {
    if (from.LOW == to.LOW && from.HIGH == to.HIGH) return n;
    ORIGINALRANDOMNEXT(from);
  }
  return -1;
}

// Draws a value from 0 to bound - 1 and moves the caller's words on. The tests count one generator
// step for each such draw, whatever the bound.
int64_t residualDraw(RANDOMWORDS& words, int64_t bound) {
  int64_t v = -1;
  EXPECT_TRUE(ORIGINALRANDOMNEXTBOUNDED(words, bound, v));
  return v;
}

// The first seed (HIGH 7, LOW counting up) whose draws satisfy the premise a
// test relies on; the test fails rather than run on a seed that does not.
RANDOMWORDS seedWhere(const std::function<bool(RANDOMWORDS)>& premise) {
  RANDOMWORDS words;
  for (int64_t low = 0; low < 65536; ++low) {
    ORIGINALRANDOMSEEDWORDS(words, low, 7);
    // The premise gets its own copy of the words and may draw from it freely. What is returned is
    // therefore the state before those draws, and the code under test meets the same rolls again.
    if (premise(words)) return words;
  }
  // ADD_FAILURE does not stop the test, so the caller carries on with the last seed tried, already
  // marked as failed.
  ADD_FAILURE() << "no seed satisfies the premise";
  return words;
}

// Takes both draws of a primary attempt, the roll of bound 99 and the delta roll of bound 10, even
// though the delta is not looked at. The words then stand where the next step begins, so a premise
// can go on to check the roll after it.
bool primaryRollIn(RANDOMWORDS& words, int64_t low, int64_t high) {
  const int64_t roll = residualDraw(words, 99);
  residualDraw(words, 10);
  return roll >= low && roll <= high;
}
}  // namespace

// The bands adjoin and cover 0 to 98, so checking both ends of each one pins every border: 20 is
// still code 4 and 21 is already code 5. Codes 0 and 5 are the critical and secondary bands; the
// other codes go to a device or, as 14 does, to none.
TEST(ResidualDamage, RollTables) {
  struct Band { int64_t low, high, code; };
  const Band bands[] = {{0, 1, 0},   {2, 5, 1},   {6, 10, 2},  {11, 13, 3}, {14, 20, 4},
                        {21, 27, 5}, {28, 34, 6}, {35, 40, 7}, {41, 49, 8}, {50, 62, 9},
                        {63, 67, 10}, {68, 72, 11}, {73, 77, 12}, {78, 90, 13}, {91, 98, 14}};
  for (const Band& b : bands) {
    for (int64_t roll : {b.low, b.high}) {
      SCOPED_TRACE(roll);
      // A preset that is no real code, so a function that returns true without writing its output
      // is caught.
      int64_t code = -9;
      EXPECT_TRUE(RESIDUALDAMAGESELECTPRIMARY(roll, code));
      EXPECT_EQ(code, b.code);
    }
  }
  // The fourth weapon group roll leads back to code 2, the sensors, which the primary rolls 6 to
  // 10 reach too. A ship has to lose its sensors as well before all secondary rolls fail.
  const int64_t secondary[] = {15, 16, 17, 2};
  for (int64_t roll = 0; roll < 4; ++roll) {
    int64_t code = -9;
    EXPECT_TRUE(RESIDUALDAMAGESELECTWEAPONGROUP(roll, code));
    EXPECT_EQ(code, secondary[roll]);
  }
  // The delta is the roll minus 5, so rolls 0 to 9 give -5 to 4. A refused roll writes 0 to the
  // delta, while a refused table roll writes -1 to the code.
  int64_t delta = 9;
  EXPECT_TRUE(RESIDUALDAMAGECALCULATEDELTA(0, delta));
  EXPECT_EQ(delta, -5);
  EXPECT_TRUE(RESIDUALDAMAGECALCULATEDELTA(9, delta));
  EXPECT_EQ(delta, 4);
  for (int64_t bad : {int64_t{-1}, int64_t{99}}) {
    int64_t code = 9;
    EXPECT_FALSE(RESIDUALDAMAGESELECTPRIMARY(bad, code));
    EXPECT_EQ(code, -1);
  }
  int64_t code = 9;
  EXPECT_FALSE(RESIDUALDAMAGESELECTWEAPONGROUP(4, code));
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(RESIDUALDAMAGECALCULATEDELTA(10, delta));
  EXPECT_EQ(delta, 0);
}

// Checks the start of a record and then the two validity functions. The stage check covers what a
// stage demands of the other fields; the full check adds the ranges and the point arithmetic, so
// in this table a record that fails the stage check fails the full one too.
TEST(ResidualDamage, InitializeAndValidity) {
  RESIDUALRESOLUTION fresh = started(0);
  EXPECT_EQ(fresh.STAGE, RESIDUALSTAGE_COMPLETE);
  EXPECT_TRUE(RESIDUALDAMAGERESOLUTIONSTATEISVALID(fresh));
  fresh = started(3);
  EXPECT_EQ(fresh.STAGE, RESIDUALSTAGE_PRIMARY);
  EXPECT_EQ(fresh.TOTAL, 3);
  EXPECT_EQ(fresh.REMAINING, 3);
  EXPECT_EQ(fresh.LASTTARGET, -1);
  // The refusal is given a record in use, which shows that its old contents are cleared and not
  // kept.
  EXPECT_FALSE(RESIDUALDAMAGERESOLUTIONINITIALIZE(fresh, -1));
  RESIDUALRESOLUTION cleared;
  RESIDUALDAMAGERESOLUTIONCLEAR(cleared);
  EXPECT_TRUE(sameRecord(fresh, cleared)) << "a refused start leaves the cleared record";
  EXPECT_FALSE(RESIDUALDAMAGERESOLUTIONSTATEISVALID(cleared)) << "stage 0";

  // A valid record of each stage, then one rule broken at a time.
  //                            STAGE TOTAL REM RETR DMG WST CARRY PREP DESTR LASTD LASTT LASTK
  const RESIDUALRESOLUTION primary{1, 5, 3, 4, 1, 1, 0, 0, 0, -1, 8, 0};
  // In the valid records DAMAGING plus WASTED equals TOTAL minus REMAINING: here 2 + 0 = 5 - 3,
  // and in the primary one 1 + 1 = 5 - 3. Flags are 0 or -1.
  const RESIDUALRESOLUTION secondary{2, 5, 3, 0, 2, 0, -5, 0, 0, 0, 5, 15};
  const RESIDUALRESOLUTION critical{3, 5, 1, 0, 4, 0, 0, -1, -1, 0, 0, 10};
  const RESIDUALRESOLUTION destroyed{4, 5, 0, 0, 5, 0, 0, 0, 0, -1, 0, 0};
  const RESIDUALRESOLUTION complete{5, 5, 0, 0, 3, 2, 0, 0, 0, 0, 17, 0};
  struct Case { const char* what; RESIDUALRESOLUTION base; void (*spoil)(RESIDUALRESOLUTION&); bool valid, stageValid; };
  // Some cases change two fields so that the point sum still holds and another rule has to reject
  // the record. With REMAINING 2, DAMAGING 5 and WASTED -2 the sum is 3 = 5 - 2, but the single
  // counts are impossible. The cases "without points" start from the complete record for a similar
  // reason: its REMAINING is already 0 and its arithmetic is sound.
  const Case cases[] = {
      {"primary", primary, [](RESIDUALRESOLUTION&) {}, true, true},
      {"secondary", secondary, [](RESIDUALRESOLUTION&) {}, true, true},
      {"critical", critical, [](RESIDUALRESOLUTION&) {}, true, true},
      {"destroyed with points left", destroyed, [](RESIDUALRESOLUTION& r) { r.REMAINING = 2, r.WASTED = -2; }, false, true},
      {"destroyed", destroyed, [](RESIDUALRESOLUTION&) {}, true, true},
      {"complete", complete, [](RESIDUALRESOLUTION&) {}, true, true},
      {"stage 6", primary, [](RESIDUALRESOLUTION& r) { r.STAGE = 6; }, false, false},
      {"remaining above total", primary, [](RESIDUALRESOLUTION& r) { r.REMAINING = 6; }, false, true},
      {"wasted out of step", primary, [](RESIDUALRESOLUTION& r) { r.WASTED = 2; }, false, true},
      {"damaging beyond the finished", primary, [](RESIDUALRESOLUTION& r) { r.DAMAGING = 3, r.WASTED = -1; }, false, true},
      {"50 retries", primary, [](RESIDUALRESOLUTION& r) { r.RETRIES = 50; }, false, true},
      {"last damaged 1", primary, [](RESIDUALRESOLUTION& r) { r.LASTDAMAGED = 1; }, false, true},
      {"last target 18", primary, [](RESIDUALRESOLUTION& r) { r.LASTTARGET = 18; }, false, true},
      {"last target -2", primary, [](RESIDUALRESOLUTION& r) { r.LASTTARGET = -2; }, false, true},
      {"last kind 16", primary, [](RESIDUALRESOLUTION& r) { r.LASTKIND = 16; }, false, true},
      {"primary without points", complete, [](RESIDUALRESOLUTION& r) { r.STAGE = 1; }, false, false},
      {"primary with a carried delta", primary, [](RESIDUALRESOLUTION& r) { r.CARRYDELTA = 1; }, false, false},
      {"primary with a prepared critical", primary, [](RESIDUALRESOLUTION& r) { r.CRITICALPREPARED = -1; }, false, false},
      {"secondary delta 5", secondary, [](RESIDUALRESOLUTION& r) { r.CARRYDELTA = 5; }, false, false},
      {"secondary delta -6", secondary, [](RESIDUALRESOLUTION& r) { r.CARRYDELTA = -6; }, false, false},
      {"secondary delta 4", secondary, [](RESIDUALRESOLUTION& r) { r.CARRYDELTA = 4; }, true, true},
      {"secondary delta -5", secondary, [](RESIDUALRESOLUTION& r) { r.CARRYDELTA = -5; }, true, true},
      {"secondary without points", complete, [](RESIDUALRESOLUTION& r) { r.STAGE = RESIDUALSTAGE_SECONDARY; }, false, false},
      {"critical without points", complete, [](RESIDUALRESOLUTION& r) { r.STAGE = RESIDUALSTAGE_CRITICAL; }, false, false},
      {"critical with a delta", critical, [](RESIDUALRESOLUTION& r) { r.CARRYDELTA = 1; }, false, false},
      {"critical destroys unprepared", critical, [](RESIDUALRESOLUTION& r) { r.CRITICALPREPARED = 0; }, false, false},
      {"destroyed with retries", destroyed, [](RESIDUALRESOLUTION& r) { r.RETRIES = 1; }, false, false},
      {"complete with retries", complete, [](RESIDUALRESOLUTION& r) { r.RETRIES = 1; }, false, false},
      {"complete with a prepared critical", complete, [](RESIDUALRESOLUTION& r) { r.CRITICALPREPARED = -1; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils its own copy, so the base records stay valid for the cases that follow.
    RESIDUALRESOLUTION r = c.base;
    c.spoil(r);
    EXPECT_EQ(RESIDUALDAMAGERESOLUTIONSTATEISVALID(r), c.valid);
    EXPECT_EQ(RESIDUALDAMAGERESOLUTIONSTAGEISVALID(r), c.stageValid);
  }
}

// Feeds fixed rolls to the primary step. Results are 0 refused, 1 roll again, 2 secondary, 3
// damaged and 5 critical; stages are 1 primary, 2 secondary and 3 critical. The delta argument is
// the raw roll from 0 to 9, not the spread itself.
TEST(ResidualDamage, PrimaryStep) {
  struct Case {
    const char* what; int64_t primary, delta;
    int64_t result, stage, lastTarget, lastKind, lastDamaged, carry, retries, damaging;
    int64_t kind, damageAfter;
  };
  // Worked damages: the warp drive with delta roll 2 takes 10 - 3 = 7, and the hull with delta
  // roll 0 takes 10 - 5 = 5. The deflectors take 10 although roll 9 would add 4. A refused roll
  // leaves the record as it started, with last target -1, while a failed attempt names its target
  // and counts a retry.
  const Case cases[] = {
      {"critical band", 1, 5, 5, 3, 0, 0, 0, 0, 0, 0, WARPDRIVE, 0},
      {"secondary band keeps the delta", 21, 9, 2, 2, 5, 0, 0, 4, 0, 0, WARPDRIVE, 0},
      {"no device rolls again", 91, 0, 1, 1, 14, 0, 0, 0, 1, 0, WARPDRIVE, 0},
      {"an unfitted device rolls again", 28, 0, 1, 1, 6, 0, 0, 0, 1, 0, PULSERS, 0},
      {"warp drive takes 100 - 90 + delta", 45, 2, 3, 1, 8, WARPDRIVE, -1, 0, 0, 1, WARPDRIVE, 7},
      {"deflectors take no spread", 35, 9, 3, 1, 7, DEFLECTORS, -1, 0, 0, 1, DEFLECTORS, 10},
      {"drones", 77, 5, 3, 1, 12, DRONES, -1, 0, 0, 1, DRONES, 10},
      {"hull", 90, 0, 3, 1, 13, HULLSTRUCTURE, -1, 0, 0, 1, HULLSTRUCTURE, 5},
      {"primary roll 99", 99, 5, 0, 1, -1, 0, 0, 0, 0, 0, WARPDRIVE, 0},
      {"delta roll 10", 45, 10, 0, 1, -1, 0, 0, 0, 0, 0, WARPDRIVE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship = residualTwoShips()->SHIPS[0];
    unfit(ship, {PULSERS});
    // Two points are used so that a damaging step returns to the primary stage; with one, the
    // resolution would be complete and the result would be 7.
    RESIDUALRESOLUTION r = started(2);
    EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(r, ship.CONDITION, c.primary, c.delta), c.result);
    EXPECT_EQ(r.STAGE, c.stage);
    EXPECT_EQ(r.LASTTARGET, c.lastTarget);
    EXPECT_EQ(r.LASTKIND, c.lastKind);
    EXPECT_EQ(r.LASTDAMAGED, c.lastDamaged);
    EXPECT_EQ(r.CARRYDELTA, c.carry);
    EXPECT_EQ(r.RETRIES, c.retries);
    EXPECT_EQ(r.DAMAGING, c.damaging);
    EXPECT_EQ(ship.CONDITION[c.kind].DAMAGE, c.damageAfter);
    EXPECT_TRUE(RESIDUALDAMAGERESOLUTIONSTATEISVALID(r));
  }
  CLONESHIP ship = residualTwoShips()->SHIPS[0];
  RESIDUALRESOLUTION secondary = started(1);
  // The stage is moved by hand and the rolls are good ones, so the stage alone can cause the
  // refusal.
  secondary.STAGE = RESIDUALSTAGE_SECONDARY;
  EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(secondary, ship.CONDITION, 45, 5), 0) << "not in stage 1";
}

// A point gets 50 attempts. The first 49 failures return RETRY and raise RETRIES; the 50th counts
// the point as wasted and sets RETRIES back to 0, so the stored count stays below the 50 that the
// validity check rejects. What follows depends on whether points are left.
TEST(ResidualDamage, FiftiethFailedAttemptWastesThePoint) {
  struct Case { int64_t total, lastResult, stage; };
  for (const Case& c : {Case{2, RESIDUALSTEP_WASTED, RESIDUALSTAGE_PRIMARY}, Case{1, RESIDUALSTEP_COMPLETE,
                                                                                   RESIDUALSTAGE_COMPLETE}}) {
    SCOPED_TRACE(c.total);
    CONDITIONS cond;
    DEVICECONDITIONINITIALIZE(cond);  // nothing fitted: every device code fails too
    RESIDUALRESOLUTION r = started(c.total);
    for (int attempt = 1; attempt < 50; ++attempt) {
      // Alternates the two ways to fail: 95 falls in code 14, which has no device, and 60 in code
      // 9, the main power, which is not fitted here. Both must count towards the same limit.
      ASSERT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(r, cond, attempt % 2 == 0 ? 95 : 60, 5), RESIDUALSTEP_RETRY);
      ASSERT_EQ(r.RETRIES, attempt);
    }
    EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(r, cond, 95, 5), c.lastResult);
    EXPECT_EQ(r.STAGE, c.stage);
    EXPECT_EQ(r.WASTED, 1);
    EXPECT_EQ(r.DAMAGING, 0);
    EXPECT_EQ(r.RETRIES, 0);
    EXPECT_EQ(r.LASTDAMAGED, 0);
    EXPECT_TRUE(RESIDUALDAMAGERESOLUTIONSTATEISVALID(r));
  }
}

// The delta is rolled once, with the primary roll, and kept in CARRYDELTA until a secondary roll
// finds a fitted device. Unfitted rolls report SECONDARY again, not RETRY, though they raise the
// same RETRIES counter.
TEST(ResidualDamage, SecondaryStepKeepsItsDeltaAndCountsUnfittedRolls) {
  CLONESHIP ship = residualTwoShips()->SHIPS[0];
  unfit(ship, {PHOTONTORPEDOES});
  RESIDUALRESOLUTION r = started(2);
  // Roll 25 lies in the secondary band and delta roll 8 gives 8 - 5 = 3.
  ASSERT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(r, ship.CONDITION, 25, 8), RESIDUALSTEP_SECONDARY);
  EXPECT_EQ(r.CARRYDELTA, 3);
  EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(r, ship.CONDITION, 0), RESIDUALSTEP_SECONDARY) << "photon unfitted";
  EXPECT_EQ(r.STAGE, RESIDUALSTAGE_SECONDARY);
  EXPECT_EQ(r.LASTTARGET, 15);
  EXPECT_EQ(r.RETRIES, 1);
  EXPECT_EQ(r.CARRYDELTA, 3) << "the delta survives the re-roll";
  EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(r, ship.CONDITION, 1), RESIDUALSTEP_DAMAGED);
  EXPECT_EQ(ship.CONDITION[DISRUPTORS].DAMAGE, 13) << "0 + (100 - 90) + 3";
  EXPECT_EQ(r.LASTKIND, DISRUPTORS);
  EXPECT_EQ(r.STAGE, RESIDUALSTAGE_PRIMARY);
  EXPECT_EQ(r.CARRYDELTA, 0);
  EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(r, ship.CONDITION, 1), 0) << "not in stage 2";

  // None of the four secondary devices fitted: 49 re-rolls wait, the 50th
  // failed attempt drops the point instead of rolling for ever.
  unfit(ship, {SENSORS, DISRUPTORS, PLASMATORPEDOES});
  RESIDUALRESOLUTION last = started(1);
  // The failed primary roll makes RETRIES 1 before the secondary stage begins. Roll 22 then
  // changes the stage without counting as a failure.
  ASSERT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(last, ship.CONDITION, 91, 5), RESIDUALSTEP_RETRY);
  ASSERT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(last, ship.CONDITION, 22, 0), RESIDUALSTEP_SECONDARY);
  // Attempts 2 to 49 are 48 secondary failures, which with the one primary failure make 49. The
  // remainder by 4 goes round all four weapon group rolls, so no single device accounts for the
  // result.
  for (int attempt = 2; attempt < 50; ++attempt)
    ASSERT_EQ(RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(last, ship.CONDITION, attempt % 4), RESIDUALSTEP_SECONDARY)
        << attempt;
  EXPECT_EQ(last.RETRIES, 49) << "primary and secondary failures count together";
  EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(last, ship.CONDITION, 3), RESIDUALSTEP_COMPLETE);
  EXPECT_EQ(last.WASTED, 1);
  EXPECT_EQ(last.STAGE, RESIDUALSTAGE_COMPLETE);
}

// Ending a critical takes two calls in order: the preparation stores whether the critical destroys
// the ship, and the completion adds the breach flag and spends the point. Either flag leads to the
// destroyed stage, which wins over completion when it was the last point.
TEST(ResidualDamage, CriticalBookkeeping) {
  struct Case { const char* what; int64_t total, destroys, breach; int64_t result, stage, remaining; };
  const Case cases[] = {
      {"last point completes", 1, 0, 0, 7, 5, 0},
      {"points remain", 2, 0, 0, 3, 1, 1},
      {"a destroying critical on the last point is 6, not 7", 1, -1, 0, 6, 4, 0},
      {"a breach ends the resolution with points left", 3, 0, -1, 6, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONDITIONS cond;
    DEVICECONDITIONINITIALIZE(cond);
    RESIDUALRESOLUTION r = started(c.total);
    // Roll 0 reaches the critical stage although nothing is fitted, because the critical band
    // needs no device.
    ASSERT_EQ(RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(r, cond, 0, 5), RESIDUALSTEP_CRITICAL);
    EXPECT_EQ(RESIDUALDAMAGERESOLUTIONCOMPLETECRITICAL(r, 0), 0) << "not prepared";
    ASSERT_TRUE(RESIDUALDAMAGERESOLUTIONPREPARECRITICAL(r, c.destroys));
    EXPECT_FALSE(RESIDUALDAMAGERESOLUTIONPREPARECRITICAL(r, 0)) << "prepared once";
    // A refused breach flag must leave the preparation in place, or the correct call on the next
    // line would be refused as well.
    EXPECT_EQ(RESIDUALDAMAGERESOLUTIONCOMPLETECRITICAL(r, 1), 0) << "breach flag 1";
    EXPECT_EQ(RESIDUALDAMAGERESOLUTIONCOMPLETECRITICAL(r, c.breach), c.result);
    EXPECT_EQ(r.STAGE, c.stage);
    EXPECT_EQ(r.REMAINING, c.remaining);
    // A critical counts as a damaging point even when no device took damage from it.
    EXPECT_EQ(r.DAMAGING, 1);
    EXPECT_EQ(r.CRITICALPREPARED, 0);
    EXPECT_EQ(r.CRITICALDESTROYS, 0);
    EXPECT_TRUE(RESIDUALDAMAGERESOLUTIONSTATEISVALID(r));
  }
  RESIDUALRESOLUTION primary = started(1);
  EXPECT_FALSE(RESIDUALDAMAGERESOLUTIONPREPARECRITICAL(primary, 0)) << "not in stage 3";
}

// The random step looks at the stage before it draws. On the bare record a critical cannot be
// rolled, so the step reports it as pending and leaves the words alone; finished stages repeat
// their final result.
TEST(ResidualDamage, RandomStepDrawsWhatItsStageNeeds) {
  struct Case { const char* what; int64_t stage; int64_t draws; int64_t result; };
  // A result of -1 means that the outcome depends on the rolls, and the test then asks just for a
  // step that was not refused.
  const Case cases[] = {
      {"primary: bound 99 then bound 10", 1, 2, -1},
      {"secondary: bound 4", 2, 1, -1},
      {"critical: nothing", 3, 0, 5},
      {"destroyed: nothing", 4, 0, 6},
      {"complete: nothing", 5, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship = residualTwoShips()->SHIPS[0];
    RESIDUALRESOLUTION r = started(1);
    // One point in total, none remaining, one damaging: a finished record has to satisfy the
    // arithmetic too, or the step would return 0 in place of its final result.
    if (c.stage == 4 || c.stage == 5) r = RESIDUALRESOLUTION{c.stage, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    if (c.stage == 2 || c.stage == 3) r.STAGE = c.stage;
    RANDOMWORDS words;
    ORIGINALRANDOMSEEDWORDS(words, 1234, 5678);
    const RANDOMWORDS start = words;
    const int64_t result = RESIDUALDAMAGERESOLUTIONADVANCERANDOM(r, ship.CONDITION, words);
    if (c.result >= 0) {
      EXPECT_EQ(result, c.result);
    }
    EXPECT_NE(result, 0);
    EXPECT_EQ(drawsBetween(start, words), c.draws);
  }
  CLONESHIP ship = residualTwoShips()->SHIPS[0];
  RESIDUALRESOLUTION invalid = started(1);
  invalid.RETRIES = 60;
  RANDOMWORDS words;
  ORIGINALRANDOMSEEDWORDS(words, 1, 2);
  EXPECT_EQ(RESIDUALDAMAGERESOLUTIONADVANCERANDOM(invalid, ship.CONDITION, words), 0);
  // Seeding stores its two arguments as LOW and HIGH unchanged, so these values show that nothing
  // was drawn before the refusal.
  EXPECT_EQ(words.LOW, 1);
  EXPECT_EQ(words.HIGH, 2);
}

// A deflector hit sets DEFLECTOR.OPERATIONAL to 100 minus the damage, 100 - 10 = 90. The value 77
// is a marker that no hit here would produce, so a write on behalf of another device would show.
TEST(ResidualDamage, DeflectorRecordFollowsOnlyDeflectorHits) {
  struct Case { const char* what; int64_t primary, code, kind; int64_t operational; };
  const Case cases[] = {
      {"deflectors: 100 - their damage", 38, 7, DEFLECTORS, 90},
      {"main power leaves the record alone", 55, 9, MAINPOWER, 77},
      {"warp drive leaves the record alone", 45, 8, WARPDRIVE, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int form = 0; form < 2; ++form) {
      SCOPED_TRACE(form == 0 ? "resolution step" : "single target");
      auto game = residualTwoShips();
      CLONESHIP& ship = game->SHIPS[0];
      ship.DEFLECTOR.OPERATIONAL = 77;
      RESIDUALRESOLUTION r = started(3);
      if (form == 0) {
        EXPECT_EQ(GAMEADVANCERESIDUALDAMAGEPRIMARY(*game, 0, r, c.primary, 5), RESIDUALSTEP_DAMAGED);
      } else {
        // This form takes the delta itself, where the step above takes the roll. Delta 0 here and
        // roll 5 there both mean no spread, so the two forms must agree on 10 damage.
        EXPECT_EQ(GAMEAPPLYRESIDUALDAMAGE(*game, 0, c.code, 0), DEVICEHIT_DAMAGED);
      }
      EXPECT_EQ(ship.CONDITION[c.kind].DAMAGE, 10);
      EXPECT_EQ(ship.REPAIR.ROSTER[ship.CONDITION[c.kind].ROSTERSLOT], 90) << "the roster follows";
      EXPECT_EQ(ship.DEFLECTOR.OPERATIONAL, c.operational);
      EXPECT_TRUE(DEVICECONDITIONSTATEISVALID(ship.CONDITION, ship.REPAIR));
    }
  }
}

// The single target forms take a target code and a delta and report a DEVICEHIT result without a
// resolution record. Here code 16 with delta -2 gives the disruptors 10 - 2 = 8.
TEST(ResidualDamage, SingleTargetForms) {
  auto game = residualTwoShips();
  unfit(game->SHIPS[0], {TRACTORBEAM});
  int64_t kind = 9;
  EXPECT_EQ(GAMEAPPLYSECONDARYRESIDUALDAMAGE(*game, 0, 16, -2, kind), DEVICEHIT_DAMAGED);
  EXPECT_EQ(kind, DISRUPTORS);
  EXPECT_EQ(game->SHIPS[0].CONDITION[DISRUPTORS].DAMAGE, 8);
  const GAMESTATE before = *game;
  EXPECT_EQ(GAMEAPPLYRESIDUALDAMAGE(*game, 0, 10, 0), DEVICEHIT_NOTFITTED);
  EXPECT_EQ(GAMEAPPLYRESIDUALDAMAGE(*game, 0, 5, 0), DEVICEHIT_NODEVICE);
  EXPECT_EQ(GAMEAPPLYRESIDUALDAMAGE(*game, 2, 8, 0), DEVICEHIT_REFUSED) << "no such ship";
  // The pulsers stay fitted, so the hit finds its device and fails when the roster is to follow.
  // By then the damage may already be written, and the function has to take it back.
  game->SHIPS[1].CONDITION[PULSERS].ROSTERSLOT = -1;  // a roster that cannot follow
  const GAMESTATE spoiled = *game;
  EXPECT_EQ(GAMEAPPLYRESIDUALDAMAGE(*game, 1, 6, 0), DEVICEHIT_REFUSED);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, spoiled)) << "the conditions are put back";
  // With ship 1 restored, the whole match must equal the copy taken after the first hit, which
  // also shows that the unfitted, deviceless and unknown ship calls changed nothing.
  game->SHIPS[1] = before.SHIPS[1];
  EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
}

// Synchronisation acts on LASTDAMAGED and LASTKIND of the record. When the roster cannot follow,
// the deflector record must keep its old value too, here 55, so that a refusal does not leave it
// half updated.
TEST(ResidualDamage, SynchronisationAfterADamagingStepOnly) {
  CLONESHIP ship = residualTwoShips()->SHIPS[0];
  ship.CONDITION[WARPDRIVE].ROSTERSLOT = -1;  // the roster cannot follow
  RESIDUALRESOLUTION r = started(1);
  EXPECT_TRUE(GAMESYNCHRONIZERESIDUALRESOLUTION(ship, r)) << "nothing damaged, nothing to follow";
  r.LASTDAMAGED = VDTRUE;
  r.LASTKIND = DEFLECTORS;
  ship.DEFLECTOR.OPERATIONAL = 55;
  EXPECT_FALSE(GAMESYNCHRONIZERESIDUALRESOLUTION(ship, r));
  EXPECT_EQ(ship.DEFLECTOR.OPERATIONAL, 55);
}

// A refusal must show in the return value alone: match, record and random words all stay as they
// were. The copies are taken after the case is spoiled, so they hold the state the step was given.
TEST(ResidualDamage, ShipStepRefusals) {
  struct Case { const char* what; int64_t ship; void (*spoil)(GAMESTATE&, RESIDUALRESOLUTION&); };
  const Case cases[] = {
      {"ship out of play", 1, [](GAMESTATE& g, RESIDUALRESOLUTION&) { g.WORLD.OBJECTS[1].ACTIVE = 0; }},
      {"ship beyond the count", 2, [](GAMESTATE&, RESIDUALRESOLUTION&) {}},
      {"conditions out of step with the roster",
       0, [](GAMESTATE& g, RESIDUALRESOLUTION&) { g.SHIPS[0].CONDITION[WARPDRIVE].DAMAGE = 30; }},
      {"an invalid record", 0, [](GAMESTATE&, RESIDUALRESOLUTION& r) { r.WASTED = 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = residualTwoShips();
    RESIDUALRESOLUTION r = started(2);
    c.spoil(*game, r);
    const GAMESTATE before = *game;
    const RESIDUALRESOLUTION saved = r;
    RANDOMWORDS words;
    ORIGINALRANDOMSEEDWORDS(words, 11, 22);
    EXPECT_EQ(GAMEADVANCERESIDUALDAMAGERANDOM(*game, c.ship, r, words), 0);
    EXPECT_EQ(GAMEADVANCERESIDUALDAMAGEPRIMARY(*game, c.ship, r, 45, 5), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
    EXPECT_TRUE(sameRecord(r, saved));
    // Equal words mean that the checks come before the first draw. A refused hit therefore does
    // not shift the rolls of whatever draws next.
    EXPECT_EQ(drawsBetween(RANDOMWORDS{11, 22}, words), 0);
  }
}

// Runs a critical on a whole match with a chosen roll: 4 is the warp drive, 12 is cosmetic and 13
// is the reactor. The expected notices begin with type 1 from the preparation; a second entry of 0
// means that none follows, as with a contained reactor.
TEST(ResidualDamage, CriticalStep) {
  struct Case {
    const char* what; void (*prepare)(CLONESHIP&); int64_t total, roll;
    int64_t result, stage; bool active; int64_t notices[2];
  };
  const Case cases[] = {
      {"cosmetic on the last point", [](CLONESHIP&) {}, 1, 12, 7, 5, true, {1, 3}},
      {"device critical", [](CLONESHIP&) {}, 2, 4, 3, 1, true, {1, 2}},
      {"reactor contained", [](CLONESHIP&) {}, 1, 13, 7, 5, true, {1, 0}},
      {"reactor breach",
       [](CLONESHIP& s) {
         // These damages sum to 340, below the limit that dooms a ship, so the destruction in this
         // case comes from the breach and not from the core damage.
         for (auto [k, d] : {std::pair{HULLSTRUCTURE, 90}, {SENSORS, 100}, {AUXILIARYPOWER, 80}, {MAINPOWER, 70}})
           setDamage(s, k, d);
       },
       2, 13, 6, 4, false, {1, 4}},
      {"a doomed ship dies of a cosmetic hit", doomResidual, 2, 12, 6, 4, false, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = residualTwoShips();
    CLONESHIP& ship = game->SHIPS[0];
    c.prepare(ship);
    RESIDUALRESOLUTION r = started(c.total);
    // Primary roll 0 moves the record to the critical stage, which the critical step requires.
    ASSERT_EQ(GAMEADVANCERESIDUALDAMAGEPRIMARY(*game, 0, r, 0, 5), RESIDUALSTEP_CRITICAL);
    EXPECT_EQ(GAMEADVANCERESIDUALDAMAGECRITICAL(*game, 0, r, c.roll), c.result);
    EXPECT_EQ(r.STAGE, c.stage);
    EXPECT_EQ(GAMEISSHIPACTIVE(*game, 0), c.active);
    // The ship is still read from its slot in the cases where it was destroyed: it leaves play,
    // but its conditions stay readable.
    EXPECT_EQ(ship.CONDITION[CIC].DAMAGE, 10) << "the preparation damage: 0 - 90 + 100";
    const GAMECRITICALNOTICEBATCH& n = game->CRITICALNOTICES;
    ASSERT_EQ(n.COUNT, c.notices[1] != 0 ? 2 : 1);
    EXPECT_EQ(n.NOTICES[0].TYPE, GAMENOTICE_SECONDARYEXPLOSION);
    EXPECT_EQ(n.NOTICES[0].OBJECT, 0);
    EXPECT_EQ(n.NOTICES[0].DEVICE, -1);
    if (c.notices[1] != 0) {
      EXPECT_EQ(n.NOTICES[1].TYPE, c.notices[1]);
    }
    if (c.notices[1] == GAMENOTICE_DEVICEHIT) {
      EXPECT_EQ(n.NOTICES[1].DEVICE, 4);
      EXPECT_EQ(n.NOTICES[1].VALUE, 0) << "the warp bank emptied";
      EXPECT_EQ(ship.CRITICALHISTORY[4], VDTRUE);
    }
    if (c.notices[1] == GAMENOTICE_COSMETICHIT) {
      EXPECT_EQ(n.NOTICES[1].EXTRA, 3);
    }
  }
}

// A critical on a device that already had one does nothing, which is not the same as a refusal.
// The step returns CRITICAL instead of 0, keeps its preparation and waits for another roll.
// CRITICALPREPARED stops later attempts from adding the preparation damage and its notice again.
TEST(ResidualDamage, CriticalOfNothingStaysPendingAndPreparesOnce) {
  auto game = residualTwoShips();
  CLONESHIP& ship = game->SHIPS[0];
  ship.CRITICALHISTORY[4] = VDTRUE;  // the warp drive has had its critical
  RESIDUALRESOLUTION r = started(1);
  ASSERT_EQ(GAMEADVANCERESIDUALDAMAGEPRIMARY(*game, 0, r, 1, 5), RESIDUALSTEP_CRITICAL);
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(GAMEADVANCERESIDUALDAMAGECRITICAL(*game, 0, r, 4), RESIDUALSTEP_CRITICAL);
    EXPECT_EQ(r.STAGE, RESIDUALSTAGE_CRITICAL);
    EXPECT_EQ(r.CRITICALPREPARED, VDTRUE);
    EXPECT_EQ(ship.CONDITION[CIC].DAMAGE, 10) << "prepared once";
    EXPECT_EQ(game->CRITICALNOTICES.COUNT, 1) << "the first attempt's notice only";
  }
  EXPECT_EQ(GAMEADVANCERESIDUALDAMAGECRITICAL(*game, 0, r, 12), RESIDUALSTEP_COMPLETE);
  EXPECT_EQ(game->CRITICALNOTICES.COUNT, 2) << "a cosmetic notice, no second type 1";
  EXPECT_EQ(game->CRITICALNOTICES.NOTICES[1].TYPE, GAMENOTICE_COSMETICHIT);
}

// A critical step changes match and record in several places, so a refusal at any point has to
// restore both. The roll of 14 is just past the range 0 to 13, and the flag cases use 1, which is
// not a valid flag value.
TEST(ResidualDamage, RejectedCriticalPutsMatchAndRecordBack) {
  struct Case { const char* what; int snapshots; void (*spoil)(GAMESTATE&); int64_t roll; };
  const Case cases[] = {
      {"the device critical refuses", 1,
       [](GAMESTATE& g) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].PHOTONBANK].ALLOCATED = -1; }, 0},
      {"no memory for the copy", 0, [](GAMESTATE&) {}, 12},
      {"a roll of 14", 1, [](GAMESTATE&) {}, 14},
      {"an invalid history", 1, [](GAMESTATE& g) { g.SHIPS[0].CRITICALHISTORY[3] = 1; }, 12},
      {"a starbase flag of 1", 1, [](GAMESTATE& g) { g.SHIPS[0].STARBASE = 1; }, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = residualTwoShips();
    RESIDUALRESOLUTION r = started(1);
    ASSERT_EQ(GAMEADVANCERESIDUALDAMAGEPRIMARY(*game, 0, r, 0, 5), RESIDUALSTEP_CRITICAL);
    c.spoil(*game);
    const GAMESTATE before = *game;
    const RESIDUALRESOLUTION saved = r;
    // The guard is set after the primary step and lasts to the end of this pass. With 0 the
    // critical cannot make its copy and must refuse before it changes anything; with 1 the copy
    // succeeds, so the refusal comes from the spoiled state or the roll.
    SNAPSHOTFAILGUARD guard(c.snapshots);
    EXPECT_EQ(GAMEADVANCERESIDUALDAMAGECRITICAL(*game, 0, r, c.roll), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
    EXPECT_TRUE(sameRecord(r, saved));
  }
}

// With the earlier game's sound on, a first critical on the photon launcher costs 25 further draws
// after its roll, 1 + 25 = 26. Another device costs just the roll.
TEST(ResidualDamage, CriticalRandomDraws) {
  struct Case { const char* what; GAMERULESMODE rulesMode; bool photonRoll; int64_t draws; };
  const Case cases[] = {
      {"one draw of bound 14", RULESMODE_OWN, true, 1},
      {"sound on, not the photon launcher", RULESMODE_EARLIERSOUND, false, 1},
      {"sound on, the photon launcher's first critical beeps", RULESMODE_EARLIERSOUND, true, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = residualTwoShips();
    game->RULESMODE = c.rulesMode;
    RESIDUALRESOLUTION r = started(2);
    ASSERT_EQ(GAMEADVANCERESIDUALDAMAGEPRIMARY(*game, 0, r, 0, 5), RESIDUALSTEP_CRITICAL);
    // Roll 0 is the photon launcher. The premise reads the first draw after the seed, since this
    // step rolls before it beeps.
    const RANDOMWORDS start = seedWhere([&](RANDOMWORDS w) { return (residualDraw(w, 14) == 0) == c.photonRoll; });
    RANDOMWORDS words = start;
    EXPECT_NE(GAMEADVANCERESIDUALDAMAGECRITICALRANDOM(*game, 0, r, words), 0);
    EXPECT_EQ(drawsBetween(start, words), c.draws);
    // The history entry has the same index as the roll, so entry 0 tells whether the launcher was
    // really the one hit.
    EXPECT_EQ(game->SHIPS[0].CRITICALHISTORY[0], c.photonRoll ? VDTRUE : 0);
  }
  // A rejected step puts the words back.
  auto game = residualTwoShips();
  RESIDUALRESOLUTION primary = started(1);
  RANDOMWORDS words{3, 4};
  EXPECT_EQ(GAMEADVANCERESIDUALDAMAGECRITICALRANDOM(*game, 0, primary, words), 0);
  EXPECT_EQ(drawsBetween(RANDOMWORDS{3, 4}, words), 0);
}

// Zero points is a valid hit in which no step runs, so the last result is 0 and not COMPLETE. A
// negative count is refused. The presets of 5 show that both outputs are written.
TEST(ResidualDamage, ZeroPointsDrawNothing) {
  auto game = residualTwoShips();
  const GAMESTATE before = *game;
  RANDOMWORDS words{100, 200};
  int64_t destroyed = 5, last = 5;
  EXPECT_TRUE(GAMERESOLVERANDOMRESIDUALPOINTS(*game, 0, 0, words, destroyed, last));
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(drawsBetween(RANDOMWORDS{100, 200}, words), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
  EXPECT_FALSE(GAMERESOLVERANDOMRESIDUALPOINTS(*game, 0, -1, words, destroyed, last));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
}

// A single point whose every attempt fails is wasted after 50 attempts: it
// damages nothing, the hit succeeds, and the draws show which stage failed.
TEST(ResidualDamage, WastedPointsCostTheirDrawsAndTheHitSucceeds) {
  // Primary rolls that name neither the critical nor the secondary band.
  auto fiftyPlainRolls = [](RANDOMWORDS w) {
    for (int i = 0; i < 50; ++i) {
      const int64_t roll = residualDraw(w, 99);
      residualDraw(w, 10);
      // These are the critical band 0 to 1 and the secondary band 21 to 27. Either would leave the
      // primary stage and change the draw count, so all 50 rolls have to miss both.
      if (roll <= 1 || (roll >= 21 && roll <= 27)) return false;
    }
    return true;
  };
  // Entering the secondary stage is not a failed attempt, so all 50 failures are still to come: 2
  // draws for the primary pair and one for each secondary roll make 52.
  auto secondaryFirst = [](RANDOMWORDS w) { return primaryRollIn(w, 21, 27); };
  struct Case { const char* what; bool allUnfitted; std::function<bool(RANDOMWORDS)> premise; int64_t draws; };
  const Case cases[] = {
      {"50 failed primary attempts cost exactly 100 draws", true, fiftyPlainRolls, 100},
      // Secondary re-rolls count as failed attempts: without that, a ship
      // with none of the four secondary devices would re-roll until the
      // 100,000-step limit and the whole hit would fail.
      {"no secondary device: one primary pair, then 50 secondary rolls", false, secondaryFirst, 2 + 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = residualTwoShips();
    CLONESHIP& ship = game->SHIPS[0];
    if (c.allUnfitted) {
      for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) unfit(ship, {k});
      // The roster is emptied along with the last device, and the check below confirms that the
      // two agree before the hit.
      ship.REPAIR.ROSTERCOUNT = 0;
    } else {
      unfit(ship, {SENSORS, PHOTONTORPEDOES, DISRUPTORS, PLASMATORPEDOES});
    }
    ASSERT_TRUE(DEVICECONDITIONSTATEISVALID(ship.CONDITION, ship.REPAIR));
    const RANDOMWORDS start = seedWhere(c.premise);
    const CLONESHIP before = ship;
    RANDOMWORDS words = start;
    int64_t destroyed = 5, last = 5;
    EXPECT_TRUE(GAMERESOLVERANDOMRESIDUALPOINTS(*game, 0, 1, words, destroyed, last));
    EXPECT_EQ(last, RESIDUALSTEP_COMPLETE);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(drawsBetween(start, words), c.draws);
    EXPECT_EQ(std::memcmp(&before, &ship, sizeof ship), 0) << "a wasted point damages nothing";
  }
}

// The draw order of a critical point: the primary pair, then per critical
// attempt 25 speaker draws when the earlier game's sound is on, then the
// roll. Every device target has had its critical, so device rolls do nothing
// and the point ends at the first cosmetic or reactor roll.
TEST(ResidualDamage, CriticalDrawOrderWithAndWithoutSound) {
  for (const GAMERULESMODE rulesMode : {RULESMODE_OWN, RULESMODE_EARLIERSOUND}) {
    SCOPED_TRACE(GAMERULESMODENUMBER(rulesMode));
    const bool sound = rulesMode == RULESMODE_EARLIERSOUND;
    auto replay = [sound](RANDOMWORDS& w) {
      // Returning 0 for a seed outside the critical band makes the premise below reject it.
      if (!primaryRollIn(w, 0, 1)) return int64_t{0};
      int64_t attempts = 0;
      for (;;) {
        if (sound)
          for (int i = 0; i < 25; ++i) residualDraw(w, 200);
        ++attempts;
        // Rolls 12 and 13 end the point. With the history full the lower rolls do nothing, and the
        // reactor of this undamaged ship is contained, so 13 does not destroy it.
        if (residualDraw(w, 14) >= 12) return attempts;
      }
    };
    // At least three attempts are asked for, so that the speaker draws have to repeat and the
    // preparation has a chance to run twice if it were wrong.
    const RANDOMWORDS start = seedWhere([&](RANDOMWORDS w) { return replay(w) >= 3; });
    RANDOMWORDS expected = start;
    const int64_t attempts = replay(expected);
    auto game = residualTwoShips();
    game->RULESMODE = rulesMode;
    // A full history also keeps the photon launcher from adding its own 25 beeps, which would
    // upset the count.
    for (int64_t& flag : game->SHIPS[0].CRITICALHISTORY) flag = VDTRUE;
    RANDOMWORDS words = start;
    int64_t destroyed = 5, last = 5;
    EXPECT_TRUE(GAMERESOLVERANDOMRESIDUALPOINTS(*game, 0, 1, words, destroyed, last));
    EXPECT_EQ(last, RESIDUALSTEP_COMPLETE);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(drawsBetween(expected, words), 0);
    // With three attempts this is 2 + 3 = 5 draws without sound and 2 + 3 * 26 = 80 with it.
    EXPECT_EQ(drawsBetween(start, words), 2 + attempts * (sound ? 26 : 1));
    EXPECT_EQ(game->SHIPS[0].CONDITION[CIC].DAMAGE, 10) << "prepared once over all attempts";
    EXPECT_EQ(game->CRITICALNOTICES.NOTICES[0].TYPE, GAMENOTICE_SECONDARYEXPLOSION);
    int64_t secondaryNotices = 0;
    for (int64_t i = 0; i < game->CRITICALNOTICES.COUNT; ++i)
      secondaryNotices += game->CRITICALNOTICES.NOTICES[i].TYPE == GAMENOTICE_SECONDARYEXPLOSION;
    EXPECT_EQ(secondaryNotices, 1);
  }
}

// A doomed ship is lost at its first critical, whatever that critical does. Of four points one is
// rolled: two draws for the primary pair and one for the critical. The ship must then be out of
// the world, and the active participant must be the other ship.
TEST(ResidualDamage, DoomedShipIsDestroyedAndRemoved) {
  auto game = residualTwoShips();
  doomResidual(game->SHIPS[0]);
  // The critical band first, then any critical that completes.
  const RANDOMWORDS start = seedWhere([](RANDOMWORDS w) { return primaryRollIn(w, 0, 1) && residualDraw(w, 14) >= 12; });
  RANDOMWORDS words = start;
  int64_t destroyed = 5, last = 5;
  EXPECT_TRUE(GAMERESOLVERANDOMRESIDUALPOINTS(*game, 0, 4, words, destroyed, last));
  EXPECT_EQ(destroyed, VDTRUE);
  EXPECT_EQ(last, RESIDUALSTEP_DESTROYED);
  EXPECT_EQ(drawsBetween(start, words), 3) << "the other three points are never rolled";
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, 0));
  EXPECT_EQ(game->WORLD.OBJECTS[0].ACTIVE, 0);
  EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, 1);
}

// A pod can leave the sensor damage outside 0..100 (a signed byte in the
// session file, -126 after the earlier game's wrap): hits on such a ship
// still resolve, and a hit on the sensors counts from the nearest end.
TEST(ResidualDamage, SensorDamageOutsideItsRangeNeverFailsAHit) {
  for (int64_t stored : {int64_t{-126}, int64_t{120}, int64_t{127}}) {
    SCOPED_TRACE(stored);
    int64_t sensorHits = 0, criticals = 0;
    for (int64_t seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE(seed);
      auto game = residualTwoShips();
      setDamage(game->SHIPS[0], SENSORS, stored);
      RANDOMWORDS words;
      ORIGINALRANDOMSEEDWORDS(words, seed * 977, 31);
      int64_t destroyed = 0, last = 0;
      EXPECT_TRUE(GAMERESOLVERANDOMRESIDUALPOINTS(*game, 0, 10, words, destroyed, last));
      EXPECT_TRUE(last == RESIDUALSTEP_COMPLETE || last == RESIDUALSTEP_DESTROYED) << last;
      const int64_t after = game->SHIPS[0].CONDITION[SENSORS].DAMAGE;
      // The stored values all lie outside 0 to 100 and a hit brings the damage back inside, so any
      // hit on the sensors shows as a change.
      if (after != stored) {
        ++sensorHits;
        // The smallest hit is 10 - 5 = 5 counted from 0, which is the least that can remain after
        // one.
        EXPECT_GE(after, 5) << "counted up from 0, never from the wrapped value";
        EXPECT_LE(after, 100);
      }
      criticals += game->CRITICALNOTICES.COUNT > 0;
    }
    EXPECT_GT(sensorHits, 0) << "premise: some hit reached the sensors";
    EXPECT_GT(criticals, 0) << "premise: some hit rolled a critical";
  }
  // The direct forms agree: -126 counts from 0.
  auto game = residualTwoShips();
  setDamage(game->SHIPS[0], SENSORS, -126);
  RESIDUALRESOLUTION r = started(1);
  // Roll 8 is the sensors and delta roll 7 adds 2, so counting from 0 gives 10 + 2 = 12.
  EXPECT_EQ(GAMEADVANCERESIDUALDAMAGEPRIMARY(*game, 0, r, 8, 7), RESIDUALSTEP_COMPLETE);
  EXPECT_EQ(game->SHIPS[0].CONDITION[SENSORS].DAMAGE, 12);
}

// The resolution of many points checks the ship once and then steps without
// the literal step's checks and copy; it must leave the match, the words and
// the results exactly as the literal step at every point would, on ships
// fresh and worn, with unfitted devices, a wrapped sensor byte, criticals
// that keep rolling, doomed ships, the earlier game's sound on, and a roster
// that the first check refuses.
TEST(ResidualDamage, ManyPointsMatchTheLiteralStepAtEveryPoint) {
  struct Shape {
    const char* what;
    std::function<void(GAMESTATE&)> shape;
  };
  const Shape shapes[] = {
      {"fresh", [](GAMESTATE&) {}},
      {"worn", [](GAMESTATE& g) {
         for (auto [kind, damage] : {std::pair{DEFLECTORS, 60}, {PULSERS, 35}, {SENSORS, 20}, {HULLSTRUCTURE, 50},
                                     {WARPDRIVE, 99}, {PHOTONTORPEDOES, 100}, {CIC, 120}})
           setDamage(g.SHIPS[0], kind, damage);
       }},
      {"unfitted", [](GAMESTATE& g) { unfit(g.SHIPS[0], {SENSORS, PHOTONTORPEDOES, DISRUPTORS, DEFLECTORS}); }},
      {"wrapped sensors", [](GAMESTATE& g) { setDamage(g.SHIPS[0], SENSORS, -126); }},
      {"criticals spent, sound on", [](GAMESTATE& g) {
         g.RULESMODE = RULESMODE_EARLIERSOUND;
         for (int64_t& flag : g.SHIPS[0].CRITICALHISTORY) flag = VDTRUE;
       }},
      {"doomed", [](GAMESTATE& g) { doomResidual(g.SHIPS[0]); }},
      {"roster out of step", [](GAMESTATE& g) { g.SHIPS[0].REPAIR.ROSTER[g.SHIPS[0].CONDITION[PULSERS].ROSTERSLOT] = 7; }},
  };
  // These counters guard against a comparison that passes because nothing happened: they show that
  // the runs included changed ships, destroyed ships and refusals.
  int64_t manyStepHits = 0, destroyedHits = 0, refusedHits = 0;
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    auto start = residualTwoShips();
    s.shape(*start);
    auto fast = std::make_unique<GAMESTATE>();
    auto literal = std::make_unique<GAMESTATE>();
    for (int64_t points : {1, 2, 7, 30}) {
      for (int64_t seed = 0; seed < 25; ++seed) {
        SCOPED_TRACE(testing::Message() << points << " points, seed " << seed);
        *fast = *start;
        *literal = *start;
        // Both runs start from the same words and the same match, and both are copied afresh for
        // each seed because the resolution changes them. Adding the point count to the seed gives
        // hits of different sizes different rolls.
        RANDOMWORDS fastWords, literalWords;
        ORIGINALRANDOMSEEDWORDS(fastWords, seed * 7919 + points, 13);
        literalWords = fastWords;
        int64_t fastDestroyed = 5, fastLast = 5, literalDestroyed = 5, literalLast = 5;
        const bool a = GAMERESOLVERANDOMRESIDUALPOINTS(*fast, 0, points, fastWords, fastDestroyed, fastLast);
        const bool b =
            GAMERESOLVERANDOMRESIDUALPOINTSREFERENCE(*literal, 0, points, literalWords, literalDestroyed, literalLast);
        ASSERT_EQ(a, b);
        ASSERT_EQ(fastDestroyed, literalDestroyed);
        ASSERT_EQ(fastLast, literalLast);
        // With a limit of 0 this demands identical words, so one draw too many or too few fails
        // even when the ships look alike.
        ASSERT_EQ(drawsBetween(literalWords, fastWords, 0), 0);
        ASSERT_TRUE(GAMESTATEEQUAL(*fast, *literal));
        manyStepHits += a && points > 1 && !GAMESTATEEQUAL(*fast, *start);
        destroyedHits += fastDestroyed != 0;
        refusedHits += !a;
      }
    }
  }
  EXPECT_GT(manyStepHits, 0) << "premise: hits of several points changed the ship";
  EXPECT_GT(destroyedHits, 0) << "premise: some hit destroyed the ship";
  EXPECT_GT(refusedHits, 0) << "premise: some hit was refused";
}
