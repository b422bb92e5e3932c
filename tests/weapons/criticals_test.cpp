/*
 * Checks the critical hit rules, from the bare arithmetic up to a whole ship. A roll picks a
 * target and an effect class; the ship's damage is gathered into an aggregate and the target's
 * candidate data, the selection weighs both, and a selected device critical then cuts the bank's
 * energy and marks the history. The early tests feed single steps from tables, while later ones
 * build a fixture ship and run the steps in order through rollOn. Rule flags are 0 or -1, and the
 * tables expect a 1 or 2 in such a flag to be refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Compares whole objects byte by byte, so fields added later are covered with no change here.
// Padding bytes count too.
static bool sameShip(const CLONESHIP& a, const CLONESHIP& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Returns the ship by value, so a test can change its copy without touching the match built here.
static CLONESHIP fixtureShip(FIXTURESHIP which = FIXTURESHIP::CRUISER) {
  auto game = FIXTUREMATCH();
  return game->SHIPS[FIXTUREADDSHIP(*game, which, 0, 0, 0, "Vega")];
}

TEST(CriticalHits, TargetTable) {
  // A roll from 0 to 13 is its own target. Targets 2 and 10 have effect 1, the cosmetic 12 has
  // effect 2, the reactor 13 has effect 3, and the rest have effect 0.
  struct Case { int64_t roll, effect; bool classBExcluded; };
  const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 1, false},  {3, 0, true},   {4, 0, false},
                        {5, 0, false}, {6, 0, true},  {7, 0, false},  {8, 0, false},  {9, 0, false},
                        {10, 1, true}, {11, 0, true}, {12, 2, false}, {13, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    // No row expects -5, so an output left unwritten fails the checks.
    int64_t target = -5, effect = -5;
    EXPECT_TRUE(CRITICALDAMAGETARGETFROMROLL(c.roll, target));
    EXPECT_EQ(target, c.roll);
    EXPECT_TRUE(CRITICALDAMAGETARGETEFFECT(target, effect));
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(CRITICALDAMAGECLASSBEXCLUDES(target), c.classBExcluded);
  }
  // The nearest values outside each end. A refusal must still overwrite both outputs with -1, so a
  // caller does not go on with an old target.
  for (int64_t bad : {int64_t{-1}, int64_t{14}}) {
    int64_t target = 5, effect = 5;
    EXPECT_FALSE(CRITICALDAMAGETARGETFROMROLL(bad, target));
    EXPECT_EQ(target, -1);
    EXPECT_FALSE(CRITICALDAMAGETARGETEFFECT(bad, effect));
    EXPECT_EQ(effect, -1);
  }
}

TEST(CriticalHits, AggregateThresholds) {
  // Preselection adds all seven values and destroys above 500: 500 passes, 501 does not.
  // Containment leaves out the fifth value, the pulsers, and fails from 336: 90 + 100 + 80 + 65 is
  // 335 and holds, while 66 in the last place tips it over.
  struct Case { const char* what; GAMECRITICALAGGREGATE a; bool valid; int64_t preselection, containment; };
  const Case cases[] = {
      {"undamaged", {0, 0, 0, 0, 0, 0, 0}, true, 0, 0},
      {"six values sum to 335", {90, 100, 80, 65, 0, 0, 0}, true, 0, 0},
      {"six values sum to 336", {90, 100, 80, 66, 0, 0, 0}, true, 0, -1},
      {"pulsers do not count for containment", {90, 100, 80, 65, 100, 0, 0}, true, 0, 0},
      {"seven values sum to 500", {90, 100, 80, 100, 100, 30, 0}, true, 0, -1},
      {"seven values sum to 501", {90, 100, 80, 100, 100, 30, 1}, true, -1, -1},
      {"a value of 101", {0, 101, 0, 0, 0, 0, 0}, false, 0, 0},
      {"a negative value", {0, 0, 0, 0, 0, 0, -1}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CRITICALDAMAGEAGGREGATEISVALID(c.a), c.valid);
    // 9 is neither 0 nor -1, so each call has to write the flag. For an invalid aggregate the call
    // returns false and the flag becomes 0.
    int64_t flag = 9;
    EXPECT_EQ(CRITICALDAMAGEPRESELECTIONDESTROYS(c.a, flag), c.valid);
    EXPECT_EQ(flag, c.preselection);
    flag = 9;
    EXPECT_EQ(CRITICALDAMAGECONTAINMENTDESTROYS(c.a, flag), c.valid);
    EXPECT_EQ(flag, c.containment);
  }
}

TEST(CriticalHits, Selection) {
  const GAMECRITICALAGGREGATE calm{};
  const GAMECRITICALAGGREGATE breach{90, 100, 80, 66, 0, 0, 0};   // six values 336
  const GAMECRITICALAGGREGATE held{90, 100, 80, 65, 0, 0, 0};     // six values 335
  // Outcomes as the rows use them: 0 refused, 1 no effect, 2 device critical, 3 cosmetic, 4
  // reactor contained, 5 ship destroyed. A refusal also sets target and effect to -1, while no
  // effect keeps the rolled target.
  struct Case {
    const char* what;
    int64_t roll, candidate, damage, hit, starbase;
    // A pointer, so that rows can share the three aggregates above.
    const GAMECRITICALAGGREGATE* aggregate;
    int64_t outcome, target, effect, destroys;
  };
  const Case cases[] = {
      {"pulsers on an ordinary ship", 3, -1, 0, 0, 0, &calm, 2, 3, 0, 0},
      {"pulsers on a starbase", 3, -1, 0, 0, -1, &calm, 1, 3, 0, 0},
      {"sensors on a starbase", 6, -1, 0, 0, -1, &calm, 1, 6, 0, 0},
      {"warp drive on a starbase", 4, -1, 0, 0, -1, &calm, 2, 4, 0, 0},
      {"a device that had its critical", 0, -1, 0, -1, 0, &calm, 1, 0, 0, 0},
      {"a device at 100 % damage", 0, -1, 100, 0, 0, &calm, 1, 0, 0, 0},
      {"a device at 99 % damage", 0, -1, 99, 0, 0, &calm, 2, 0, 0, 0},
      {"no candidate device", 5, 0, 0, 0, 0, &calm, 1, 5, 0, 0},
      {"plasma keeps its requirement", 2, -1, 0, 0, 0, &calm, 2, 2, 1, 0},
      {"cosmetic", 12, 0, 0, 0, 0, &calm, 3, 12, 2, 0},
      {"reactor, 335: contained", 13, 0, 0, 0, 0, &held, 4, 13, 3, 0},
      {"reactor, 336: destroyed", 13, 0, 0, 0, 0, &breach, 5, 13, 3, -1},
      {"roll 14", 14, 0, 0, 0, 0, &calm, 0, -1, -1, 0},
      {"candidate flag 1", 0, 1, 0, 0, 0, &calm, 0, -1, -1, 0},
      {"starbase flag 2", 0, -1, 0, 0, 2, &calm, 0, -1, -1, 0},
      {"damage 101", 0, -1, 101, 0, 0, &calm, 0, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAMECRITICALSELECTION s;
    // A stale target, so a refusal is seen to replace it with -1.
    s.TARGET = 77;
    EXPECT_EQ(CRITICALDAMAGESELECT(c.roll, c.candidate, c.damage, c.hit, c.starbase, *c.aggregate, s), c.outcome);
    EXPECT_EQ(s.TARGET, c.target);
    EXPECT_EQ(s.EFFECT, c.effect);
    EXPECT_EQ(s.DESTROYS, c.destroys);
  }
  // An invalid aggregate refuses every roll, the cosmetic one included.
  const GAMECRITICALAGGREGATE wild{0, 120, 0, 0, 0, 0, 0};
  GAMECRITICALSELECTION s;
  EXPECT_EQ(CRITICALDAMAGESELECT(12, 0, 0, 0, 0, wild, s), 0);
  EXPECT_EQ(s.TARGET, -1);
}

TEST(CriticalHits, EnergyEffect) {
  // Effect 1 keeps the required amount only if more is held: 6 against 3 leaves 3, but 3 or 2
  // against 3 leaves 0. Effect 0 empties the bank. Effect 2 and negative amounts are refused, with
  // the result set to 0.
  struct Case { int64_t effect, allocated, required; bool ok; int64_t after; };
  const Case cases[] = {{1, 6, 3, true, 3}, {1, 3, 3, true, 0}, {1, 2, 3, true, 0}, {0, 6, 3, true, 0},
                        {2, 6, 3, false, 0}, {1, -1, 3, false, 0}, {1, 6, -1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.effect << ": " << c.allocated << "/" << c.required);
    int64_t after = 9;
    EXPECT_EQ(CRITICALDAMAGEAPPLYENERGY(c.effect, c.allocated, c.required, after), c.ok);
    EXPECT_EQ(after, c.after);
  }
}

TEST(CriticalHits, History) {
  int64_t history[GAMECRITICALTARGETS];
  // 5 is not a legal flag, so the history is invalid until it is initialized.
  for (int64_t& f : history) f = 5;
  EXPECT_FALSE(CRITICALDAMAGEHISTORYISVALID(history));
  CRITICALDAMAGEHISTORYINITIALIZE(history);
  EXPECT_TRUE(CRITICALDAMAGEHISTORYISVALID(history));
  EXPECT_TRUE(CRITICALDAMAGEHISTORYMARK(history, 4));
  EXPECT_EQ(history[4], -1);
  // Marking works once for each target; a second mark is refused, which is how a repeated critical
  // is caught.
  EXPECT_FALSE(CRITICALDAMAGEHISTORYMARK(history, 4));
  // The cosmetic target 12 cannot be marked, nor can a negative one.
  EXPECT_FALSE(CRITICALDAMAGEHISTORYMARK(history, 12));
  EXPECT_FALSE(CRITICALDAMAGEHISTORYMARK(history, -1));
  // One illegal flag spoils the whole history: target 0 is still unmarked, yet marking it is
  // refused and its entry stays 0.
  history[9] = 1;
  EXPECT_FALSE(CRITICALDAMAGEHISTORYMARK(history, 0));
  EXPECT_EQ(history[0], 0);
}

// The earlier game kept the core counter in a signed byte, so a wrecked core
// wraps around and reads as up to 228 % operational. That is the rule.
TEST(CriticalHits, PreparationDamageWrapsTheCoreCounter) {
  // The damage grows by 100 minus the reliability. 120 at 90 gives 130, which wraps to 130 - 256 =
  // -126, and 100 - (-126) reads as 226 % operational. 127 at 99 gives 128, which wraps to -128
  // and reads as 228 %. A starting damage of 128 does not fit a signed byte, so it is refused and
  // left alone.
  struct Case { int64_t damage, reliability; bool ok; int64_t after, operational; };
  const Case cases[] = {{20, 90, true, 30, 70}, {120, 90, true, -126, 226}, {127, 99, true, 128 - 256, 228},
                        {0, 100, true, 0, 100}, {128, 90, false, 128, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    CLONESHIP ship = fixtureShip();
    ship.CONDITION[CIC].DAMAGE = c.damage;
    ship.CONDITION[CIC].RELIABILITY = c.reliability;
    EXPECT_EQ(GAMEAPPLYCRITICALPREPARATIONDAMAGE(ship), c.ok);
    EXPECT_EQ(ship.CONDITION[CIC].DAMAGE, c.after);
    // The refused row's operational value is a filler and is not checked.
    if (c.ok) {
      EXPECT_EQ(DEVICECONDITIONOPERATIONALPERCENT(CIC, ship.CONDITION[CIC].DAMAGE), c.operational);
    }
  }
  int64_t out = 0;
  // The calculation without a ship must wrap in the same way as the call on one.
  ASSERT_TRUE(CRITICALDAMAGECALCULATECOMMONDEVICE11(120, 90, out));
  EXPECT_EQ(out, -126);
}

TEST(CriticalHits, AggregateAndCandidate) {
  CLONESHIP ship = fixtureShip();
  // Each device gets a different value, so two fields swapped by the builder would show.
  ship.CONDITION[HULLSTRUCTURE].DAMAGE = 11;
  ship.CONDITION[SENSORS].DAMAGE = 12;
  ship.CONDITION[AUXILIARYPOWER].DAMAGE = 13;
  ship.CONDITION[MAINPOWER].DAMAGE = 14;
  ship.CONDITION[PULSERS].DAMAGE = 15;
  ship.CONDITION[IMPULSEENGINES].DAMAGE = 16;
  ship.CONDITION[WARPDRIVE].DAMAGE = 17;
  // A device that is not fitted counts as undamaged: the stored 17 must read as 0 in the
  // aggregate.
  ship.CONDITION[WARPDRIVE].INSTALLED = 0;
  GAMECRITICALAGGREGATE a;
  GAMEBUILDCRITICALAGGREGATE(ship, a);
  EXPECT_EQ(a.HULLSTRUCTURE, 11);
  EXPECT_EQ(a.SENSORS, 12);
  EXPECT_EQ(a.AUXILIARYPOWER, 13);
  EXPECT_EQ(a.MAINPOWER, 14);
  EXPECT_EQ(a.PULSERS, 15);
  EXPECT_EQ(a.IMPULSEENGINES, 16);
  EXPECT_EQ(a.WARPDRIVE, 0);
  EXPECT_EQ(GAMECRITICALCONDITIONDAMAGE(ship, 17), 0);

  // A fitted device gives candidate -1 with its damage, bank and requirement. One that is not
  // fitted gives candidate 0 and requirement 0, though the warp drive still reports its bank. The
  // refused target 14 writes the same 0, 0, -1, 0 as a target without a device.
  struct Case { const char* what; int64_t target; bool ok; int64_t candidate, damage, bank, required; };
  const Case cases[] = {
      {"pulsers", 3, true, -1, 15, ship.PULSERBANK, ship.ENERGY.BANKS[ship.PULSERBANK].REQUIRED},
      {"deflectors", 10, true, -1, 0, ship.DEFLECTORBANK, ship.ENERGY.BANKS[ship.DEFLECTORBANK].REQUIRED},
      {"a device not fitted keeps its bank", 4, true, 0, 0, ship.WARPBANK, 0},
      {"plasma without a bank", 2, true, 0, 0, -1, 0},
      {"masking without a bank", 7, true, 0, 0, -1, 0},
      {"cosmetic", 12, true, 0, 0, -1, 0},
      {"reactor", 13, true, 0, 0, -1, 0},
      {"target 14", 14, false, 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No row expects 9, so all four outputs must be written, on a refusal as well.
    int64_t candidate = 9, damage = 9, bank = 9, required = 9;
    EXPECT_EQ(GAMEBUILDCRITICALCANDIDATE(ship, c.target, candidate, damage, bank, required), c.ok);
    EXPECT_EQ(candidate, c.candidate);
    EXPECT_EQ(damage, c.damage);
    EXPECT_EQ(bank, c.bank);
    EXPECT_EQ(required, c.required);
  }
}

// Runs one roll's rules on the ship as the resolution does: candidate, select,
// and the device critical when selected.
static int64_t rollOn(CLONESHIP& ship, int64_t roll) {
  int64_t candidate = 0, damage = 0, bank = -1, required = 0;
  // -1 means that building the candidate or applying the critical was refused. A refusal by
  // CRITICALDAMAGESELECT comes back as its own outcome 0 instead.
  if (!GAMEBUILDCRITICALCANDIDATE(ship, roll, candidate, damage, bank, required)) return -1;
  GAMECRITICALAGGREGATE a;
  GAMEBUILDCRITICALAGGREGATE(ship, a);
  // Rolls past the end of the history have no flag to read; they are passed on as not yet hit.
  const int64_t hit = roll < GAMECRITICALTARGETS ? ship.CRITICALHISTORY[roll] : 0;
  GAMECRITICALSELECTION s;
  const int64_t outcome = CRITICALDAMAGESELECT(roll, candidate, damage, hit, ship.STARBASE, a, s);
  // Only a device outcome is applied to the ship here; cosmetic and reactor outcomes are just
  // reported.
  if (outcome == CRITICALOUTCOME_DEVICE && !GAMEAPPLYCRITICALDEVICE(ship, s, bank, required)) return -1;
  return outcome;
}

// A pod can leave the sensor damage outside 0..100 (the session file keeps a
// signed byte): the critical arithmetic reads it as the nearest end, so the
// ship's criticals are not all refused.
TEST(CriticalHits, SensorDamageOutsideItsRangeReadsAsTheNearestEnd) {
  // -126 and -1 read as 0, so the sensors count as whole and can take a critical. 101 and 127 read
  // as 100, which is wrecked already, so the roll has no effect.
  struct Case { int64_t stored, read, sensorOutcome; };
  const Case cases[] = {{-126, 0, CRITICALOUTCOME_DEVICE}, {-1, 0, CRITICALOUTCOME_DEVICE},
                        {101, 100, CRITICALOUTCOME_NOEFFECT}, {127, 100, CRITICALOUTCOME_NOEFFECT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    CLONESHIP ship = fixtureShip();
    ship.CONDITION[SENSORS].DAMAGE = c.stored;
    GAMECRITICALAGGREGATE a;
    GAMEBUILDCRITICALAGGREGATE(ship, a);
    EXPECT_EQ(a.SENSORS, c.read);
    EXPECT_TRUE(CRITICALDAMAGEAGGREGATEISVALID(a));
    int64_t candidate = 0, damage = 9, bank = -1, required = 0;
    ASSERT_TRUE(GAMEBUILDCRITICALCANDIDATE(ship, 6, candidate, damage, bank, required));
    EXPECT_EQ(damage, c.read);
    EXPECT_EQ(rollOn(ship, 6), c.sensorOutcome) << "sensors: wrecked past 100, whole below 0";
    // Rolled on the same ship after the sensor roll. Sensors read as 100 at most, which alone
    // stays well short of the 336 that breaks containment.
    EXPECT_EQ(rollOn(ship, 13), CRITICALOUTCOME_CONTAINED) << "the reactor roll is not refused";
    EXPECT_EQ(ship.CONDITION[SENSORS].DAMAGE, c.stored) << "the stored value is not rewritten";
  }
}

// Each block prepares a new ship, sends a roll through rollOn and checks what the critical took: 0
// for photons, 10 for deflectors, 2 for plasma, 11 for damage control and 3 for pulsers.
TEST(CriticalHits, DeviceCriticalEffects) {
  // A photon plan with rounds, closed and emptied by its critical.
  CLONESHIP ship = fixtureShip();
  ship.ENERGY.BANKS[ship.PHOTONBANK].ALLOCATED = 4;
  ASSERT_TRUE(FIRECONTROLINITIALIZE(ship.FIRECONTROL[FIRECONTROLPLAN_PHOTON], 2, 5));
  // Puts rounds into the plan, so the checks on ROUNDS and ROUNDSLEFT have something to see
  // cleared.
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(ship.FIRECONTROL[FIRECONTROLPLAN_PHOTON], 3, 2));
  ship.FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = VDTRUE;
  const int64_t available = ship.ENERGY.AVAILABLE;
  ASSERT_EQ(rollOn(ship, 0), CRITICALOUTCOME_DEVICE);
  const FIRECONTROLRECORD& photon = ship.FIRECONTROL[FIRECONTROLPLAN_PHOTON];
  EXPECT_EQ(photon.OPEN, 0);
  EXPECT_EQ(photon.ROUNDSLEFT, 0);
  EXPECT_EQ(photon.TARGETCOUNT, 0);
  EXPECT_EQ(photon.ROUNDS[3], 0);
  EXPECT_EQ(photon.CONTACTCLASS[3], 0);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.PHOTONBANK].ALLOCATED, 0);
  EXPECT_EQ(ship.ENERGY.AVAILABLE, available);  // the energy is lost, not returned
  EXPECT_EQ(ship.CRITICALHISTORY[0], -1);
  // A second critical on the same target changes nothing.
  const CLONESHIP after = ship;
  // The mark left in CRITICALHISTORY[0] now reaches the selection as its hit argument, and that
  // stops the roll before the device step.
  EXPECT_EQ(rollOn(ship, 0), CRITICALOUTCOME_NOEFFECT);
  EXPECT_TRUE(sameShip(ship, after));

  // Deflectors keep their requirement when they hold more, else drop to 0.
  struct Case { int64_t allocated, after; };
  // The requirement here is 5: holding 6 leaves 5, while holding exactly 5 is not more and leaves
  // 0. DEFLECTOR.ALLOCATION mirrors the bank, so both are set before the roll and must agree after
  // it.
  for (const Case c : {Case{6, 5}, Case{5, 0}}) {
    SCOPED_TRACE(c.allocated);
    CLONESHIP s = fixtureShip();
    s.ENERGY.BANKS[s.DEFLECTORBANK].ALLOCATED = c.allocated;
    s.DEFLECTOR.ALLOCATION = c.allocated;
    ASSERT_EQ(rollOn(s, 10), CRITICALOUTCOME_DEVICE);
    EXPECT_EQ(s.ENERGY.BANKS[s.DEFLECTORBANK].ALLOCATED, c.after);
    EXPECT_EQ(s.DEFLECTOR.ALLOCATION, c.after);
  }

  // Plasma: 6 with a requirement of 3 keeps 3; 3 drops to 0.
  for (const Case c : {Case{6, 3}, Case{3, 0}}) {
    SCOPED_TRACE(c.allocated);
    CLONESHIP s = fixtureShip();
    // The fixture ship has no plasma bank, and without one the roll finds no candidate, so a bank
    // requiring 3 is added first.
    s.PLASMABANK = ENERGYADDDEVICE(s.ENERGY, 3);
    ASSERT_GE(s.PLASMABANK, 0);
    s.ENERGY.BANKS[s.PLASMABANK].ALLOCATED = c.allocated;
    s.FIRECONTROL[FIRECONTROLPLAN_PLASMA].OPEN = VDTRUE;
    ASSERT_EQ(rollOn(s, 2), CRITICALOUTCOME_DEVICE);
    EXPECT_EQ(s.ENERGY.BANKS[s.PLASMABANK].ALLOCATED, c.after);
    EXPECT_EQ(s.FIRECONTROL[FIRECONTROLPLAN_PLASMA].OPEN, 0);
  }

  // Damage control: no more repairs this turn and the bank is emptied.
  CLONESHIP damcon = fixtureShip();
  damcon.ENERGY.BANKS[damcon.DAMCONBANK].ALLOCATED = 2;
  // A nonzero budget, so the check below proves that the critical cleared it.
  damcon.REPAIR.BUDGET = 12;
  ASSERT_EQ(rollOn(damcon, 11), CRITICALOUTCOME_DEVICE);
  EXPECT_EQ(damcon.REPAIR.BUDGET, 0);
  EXPECT_EQ(damcon.ENERGY.BANKS[damcon.DAMCONBANK].ALLOCATED, 0);

  // A starbase cannot lose its pulsers to a critical, an ordinary ship can.
  CLONESHIP base = fixtureShip(FIXTURESHIP::STARBASE);
  // Energy in the bank gives a wrongly applied critical something to take, which the comparison of
  // the whole ship would catch.
  base.ENERGY.BANKS[base.PULSERBANK].ALLOCATED = 2;
  const CLONESHIP baseBefore = base;
  EXPECT_EQ(rollOn(base, 3), CRITICALOUTCOME_NOEFFECT);
  EXPECT_TRUE(sameShip(base, baseBefore));
}

TEST(CriticalHits, DeviceCriticalRefusals) {
  struct Case { const char* what; int64_t target, effect, bank; };
  CLONESHIP ship = fixtureShip();
  const Case cases[] = {
      {"cosmetic target", 12, 2, ship.PULSERBANK},
      {"bank -1", 3, 0, -1},
      {"bank beyond the pool", 3, 0, ship.ENERGY.BANKCOUNT},
      {"effect code 2 on a device", 3, 2, ship.PULSERBANK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on a copy, so ship stays the untouched reference for the comparison.
    CLONESHIP s = ship;
    GAMECRITICALSELECTION sel;
    sel.TARGET = c.target;
    sel.EFFECT = c.effect;
    EXPECT_FALSE(GAMEAPPLYCRITICALDEVICE(s, sel, c.bank, 2));
    EXPECT_TRUE(sameShip(s, ship));
  }
  // A target already in the history is refused before the bank loses anything.
  CLONESHIP s = ship;
  s.ENERGY.BANKS[s.PULSERBANK].ALLOCATED = 2;
  // Set by hand, not by an earlier roll, so the bank still holds its 2 units and a loss would
  // show.
  s.CRITICALHISTORY[3] = VDTRUE;
  const CLONESHIP before = s;
  GAMECRITICALSELECTION sel;
  sel.TARGET = 3;
  sel.EFFECT = 0;
  EXPECT_FALSE(GAMEAPPLYCRITICALDEVICE(s, sel, s.PULSERBANK, 2));
  EXPECT_TRUE(sameShip(s, before));
}

TEST(CriticalHits, CosmeticVariant) {
  // The code is judged before the class: three characters ending in CA give 1 even for class B.
  // Otherwise class B with a longer code gives 2, so VDC-CA is 2 and not 1, and the rest give 3.
  // Case and outer spaces do not matter, so " zca " counts as ZCA.
  struct Case { const char* what; const char* code; int64_t classChar, variant; };
  const Case cases[] = {
      {"three characters ending in CA", "ZCA", 'Z', 1},
      {"ending in CA whatever the class character", "ZCA", 'B', 1},
      {"lower case and spaces", " zca ", 'K', 1},
      {"class B with a longer template code", "VDC-BASE", SHIPCLASSB, 2},
      {"a longer code ending in CA", "VDC-CA", 'B', 2},
      {"anything else", "KBB", 'K', 3},
      {"two characters", "CA", 'K', 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship = fixtureShip();
    EXPECT_TRUE(ship.CLASSCODE.SET(c.code));
    ship.CLASSCHAR = c.classChar;
    EXPECT_EQ(GAMECRITICALCOSMETICVARIANT(ship), c.variant);
  }
}
