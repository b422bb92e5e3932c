/*
 * Checks the rules for device damage: which kinds and damage codes exist, what condition may be
 * stored, how a hit moves the damage, and how the repair roster mirrors it. Most tests walk a
 * table of cases, build a fresh condition array for each, apply one rule and compare the result
 * with a value worked out by hand. Output arguments are usually preset to a marker, so that an
 * output left unwritten shows up. Where a refusal must change nothing, the records are compared
 * byte by byte with a copy taken before the call. The roster tests start from the consistent ship
 * that fittedShip builds and then spoil it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

using CONDITIONS = DEVICECONDITION[GAMEDEVICEKINDS];

// The reference parameters keep the array bound in the type, so an array of another length does
// not compile. The comparison is bytewise over the whole array, so a change to any field of any
// kind counts.
static bool sameConditions(const CONDITIONS& a, const CONDITIONS& b) { return std::memcmp(a, b, sizeof(CONDITIONS)) == 0; }
static bool sameRepair(const REPAIRRECORD& a, const REPAIRRECORD& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every kind fitted at reliability 90 and damage 0, with the roster laid out
// in repair order as the roster build lays it out.
static void fittedShip(CONDITIONS& c, REPAIRRECORD& repair) {
  DEVICECONDITIONINITIALIZE(c);
  // A failed ASSERT returns from this helper but not from the calling test, which would go on with
  // a half-built ship.
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) ASSERT_TRUE(DEVICECONDITIONCONFIGURE(c, k, 1, 90, 0));
  repair = REPAIRRECORD{};
  // Configuring leaves ROSTERSLOT at -1, so the slots are handed out here: position 0 goes to kind
  // 2, position 2 to kind 0. The CIC has no place in the repair order and keeps -1, which the
  // validity check demands of it.
  for (int64_t p = 0; p < DEVICEREPAIRORDERLENGTH; ++p) {
    int64_t kind = 0;
    ASSERT_TRUE(DEVICECONDITIONGETREPAIRORDERKIND(p, kind));
    c[kind].ROSTERSLOT = p;
    // The roster holds what is left of a device, 100 minus its damage, so damage 0 is entered as
    // 100.
    repair.ROSTER[p] = 100;
  }
  repair.ROSTERCOUNT = DEVICEREPAIRORDERLENGTH;
}

TEST(DeviceConditions, Tables) {
  // Sixteen of the 17 kinds have a place; kind 10 is the one left out. The roster tests rely on
  // these positions, for example kind 0 at position 2 and kind 9 at position 15.
  const int64_t order[16] = {2, 3, 0, 1, 4, 8, 16, 5, 6, 7, 11, 12, 13, 14, 15, 9};
  for (int64_t p = 0; p < 16; ++p) {
    int64_t kind = -1;
    EXPECT_TRUE(DEVICECONDITIONGETREPAIRORDERKIND(p, kind));
    EXPECT_EQ(kind, order[p]) << "position " << p;
  }
  // The marker 5 must come back as 0: a refused position clears the output as well as returning
  // false.
  int64_t kind = 5;
  EXPECT_FALSE(DEVICECONDITIONGETREPAIRORDERKIND(16, kind));
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(DEVICECONDITIONGETREPAIRORDERKIND(-1, kind));

  // The index is the residual code and the entry its device kind. Codes 0, 5 and 14 have no
  // device, and kinds 10 and 16 are reached by no code.
  const int64_t codeKind[18] = {-1, 8, 4, 3, 1, -1, 11, 7, 0, 2, 5, 6, 15, 9, -1, 12, 13, 14};
  // Runs one step past each end of the table, so codes -1 and 18 must be refused like the unmapped
  // ones inside it.
  for (int64_t code = -1; code <= 18; ++code) {
    const int64_t expected = code >= 0 && code <= 17 ? codeKind[code] : -1;
    kind = 7;
    EXPECT_EQ(DEVICECONDITIONMAPRESIDUALTARGET(code, kind), expected >= 0) << "code " << code;
    EXPECT_EQ(kind, expected >= 0 ? expected : 0) << "code " << code;
  }

  EXPECT_FALSE(DEVICECONDITIONKINDISVALID(-1));
  EXPECT_FALSE(DEVICECONDITIONKINDISVALID(17));
  EXPECT_FALSE(DEVICECONDITIONKINDISREPAIRABLE(CIC));
  EXPECT_TRUE(DEVICECONDITIONKINDISREPAIRABLE(SIGNALMASKING));
  // These ceilings cap a residual hit and also limit what may be configured, as the next tests
  // show.
  EXPECT_EQ(DEVICECONDITIONMAXIMUMDAMAGE(AUXILIARYPOWER), 80);
  EXPECT_EQ(DEVICECONDITIONMAXIMUMDAMAGE(DAMAGECONTROL), 80);
  EXPECT_EQ(DEVICECONDITIONMAXIMUMDAMAGE(HULLSTRUCTURE), 90);
  EXPECT_EQ(DEVICECONDITIONMAXIMUMDAMAGE(WARPDRIVE), 100);
}

// Configuring takes damage from 0 to the kind's maximum, except that sensors and CIC are signed
// and may go down to -128. Reliability must lie in 0..100. A refusal must leave the array as it
// was.
TEST(DeviceConditions, ConfigureLimits) {
  struct Case { const char* what; int64_t kind, reliability, damage; bool ok; };
  const Case cases[] = {
      {"auxiliary power at 80", AUXILIARYPOWER, 90, 80, true},
      {"auxiliary power at 81", AUXILIARYPOWER, 90, 81, false},
      {"damage control at 81", DAMAGECONTROL, 90, 81, false},
      {"hull at 90", HULLSTRUCTURE, 90, 90, true},
      {"hull at 91", HULLSTRUCTURE, 90, 91, false},
      {"sensors at -128", SENSORS, 90, -128, true},
      {"sensors at 127", SENSORS, 90, 127, true},
      {"sensors at 128", SENSORS, 90, 128, false},
      {"CIC at -128", CIC, 90, -128, true},
      {"warp at -1", WARPDRIVE, 90, -1, false},
      {"warp at 100", WARPDRIVE, 90, 100, true},
      {"reliability 101", WARPDRIVE, 101, 0, false},
      {"reliability -1", WARPDRIVE, -1, 0, false},
      {"kind 17", 17, 90, 0, false},
      {"kind -1", -1, 90, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONDITIONS cond;
    DEVICECONDITIONINITIALIZE(cond);
    CONDITIONS before;
    std::memcpy(before, cond, sizeof cond);
    // Installed is passed as 5 to show that the flag is stored as -1 and not as the number given.
    EXPECT_EQ(DEVICECONDITIONCONFIGURE(cond, c.kind, 5, c.reliability, c.damage), c.ok);
    // The refused rows include kinds -1 and 17, which must not be used as an index, so the fields
    // are read for accepted rows alone.
    if (c.ok) {
      EXPECT_EQ(cond[c.kind].INSTALLED, -1);
      EXPECT_EQ(cond[c.kind].RELIABILITY, c.reliability);
      EXPECT_EQ(cond[c.kind].DAMAGE, c.damage);
      EXPECT_EQ(cond[c.kind].ROSTERSLOT, -1);
    } else {
      EXPECT_TRUE(sameConditions(cond, before));
    }
  }
  CONDITIONS cond;
  DEVICECONDITIONINITIALIZE(cond);
  for (const DEVICECONDITION& c : cond) {
    EXPECT_EQ(c.INSTALLED, 0);
    EXPECT_EQ(c.ROSTERSLOT, -1);
  }
  ASSERT_TRUE(DEVICECONDITIONCONFIGURE(cond, PULSERS, 0, 50, 10));
  EXPECT_EQ(cond[PULSERS].INSTALLED, 0);
}

// The percentage is 100 minus damage. Sensor damage is first brought into 0..100, so -20 reads 100
// and 120 reads 0, while the CIC value is used raw: 100 - (-100) = 200 and 100 - 127 = -27.
TEST(DeviceConditions, OperationalPercent) {
  struct Case { const char* what; int64_t kind, installed, damage; bool ok; int64_t percent; };
  const Case cases[] = {
      {"sensors below zero damage read 100", SENSORS, -1, -20, true, 100},
      {"sensors above 100 read 0", SENSORS, -1, 120, true, 0},
      {"CIC is not clamped", CIC, -1, -100, true, 200},
      {"CIC at its lowest", CIC, -1, 127, true, -27},
      {"warp at 30", WARPDRIVE, -1, 30, true, 70},
      {"warp not fitted", WARPDRIVE, 0, 30, false, 0},
      {"hull with an invalid damage", HULLSTRUCTURE, -1, 95, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONDITIONS cond;
    DEVICECONDITIONINITIALIZE(cond);
    // Written directly instead of through the configure call, which would refuse hull damage 95
    // and so could not set up the last row.
    cond[c.kind] = DEVICECONDITION{c.installed, 90, c.damage, -1};
    int64_t percent = 55;
    EXPECT_EQ(DEVICECONDITIONGETOPERATIONALPERCENT(cond, c.kind, percent), c.ok);
    EXPECT_EQ(percent, c.percent);
  }
  CONDITIONS cond;
  DEVICECONDITIONINITIALIZE(cond);
  int64_t percent = 55;
  EXPECT_FALSE(DEVICECONDITIONGETOPERATIONALPERCENT(cond, 17, percent));
  EXPECT_EQ(percent, 0);
}

// Usability is strictly damage < reliability; weapons and sensors use <=.
TEST(DeviceConditions, AllowsUse) {
  // Sensors serve as the example kind. Damage -1 is refused here although the operational
  // percentage would read it as 100. On an undefined ship the fitted flag and the damage are not
  // held against the device, hence the last row.
  struct Case { const char* what; int64_t defined, installed, reliability, damage; bool allowed; };
  const Case cases[] = {
      {"damage below reliability", -1, -1, 90, 89, true},
      {"damage equal to reliability", -1, -1, 90, 90, false},
      {"negative damage", -1, -1, 90, -1, false},
      {"undamaged at reliability 0", -1, -1, 0, 0, false},
      {"not fitted on a defined ship", -1, 0, 90, 0, false},
      {"not fitted on an undefined ship", 0, 0, 0, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship;
    ship.DEFINED = c.defined;
    ship.CONDITION[SENSORS] = DEVICECONDITION{c.installed, c.reliability, c.damage, -1};
    EXPECT_EQ(GAMECONDITIONALLOWSUSE(ship, SENSORS), c.allowed);
    // The robot's allocation test must agree with the general one on each row.
    EXPECT_EQ(GAMEROBOTCONDITIONALLOWSALLOCATION(ship, SENSORS), c.allowed);
  }
  CLONESHIP ship;
  EXPECT_FALSE(GAMECONDITIONALLOWSUSE(ship, 17));
  EXPECT_FALSE(GAMEROBOTCONDITIONALLOWSALLOCATION(ship, -1));
}

// The new damage is damage + (100 - reliability) + delta, held between 0 and the maximum: 75 + 10
// + 4 = 89 becomes 80, and 2 + 0 - 5 = -3 becomes 0. Delta spans the ten values -5..4. A damage
// already above the maximum is refused, not pulled down to it.
TEST(DeviceConditions, ResidualArithmetic) {
  struct Case { const char* what; int64_t damage, reliability, delta, maximum; bool ok; int64_t out; };
  const Case cases[] = {
      {"plain hit", 10, 90, 0, 100, true, 20},
      {"spread up", 10, 90, 4, 100, true, 24},
      {"reliability 100 with delta -5 repairs 5", 10, 100, -5, 100, true, 5},
      {"not below zero", 2, 100, -5, 100, true, 0},
      {"capped at the maximum", 75, 90, 4, 80, true, 80},
      {"at the maximum stays there", 80, 90, 0, 80, true, 80},
      {"damage above the maximum", 81, 90, 0, 80, false, 0},
      {"damage 101", 101, 90, 0, 100, false, 0},
      {"damage -1", -1, 90, 0, 100, false, 0},
      {"delta 5", 10, 90, 5, 100, false, 0},
      {"delta -6", 10, 90, -6, 100, false, 0},
      {"reliability 101", 10, 101, 0, 100, false, 0},
      {"maximum 101", 10, 90, 0, 101, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(RESIDUALDAMAGECALCULATECONDITION(c.damage, c.reliability, c.delta, c.maximum, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

// The earlier game's CIC counter is a signed byte that wraps.
TEST(DeviceConditions, CriticalCicWraps) {
  // The sum is the same as for other devices, but it wraps at 8 bits instead of being capped: 127
  // + 100 + 4 = 231, less 256, gives -25. Inputs must already fit -128..127 and are refused
  // otherwise.
  struct Case { const char* what; int64_t damage, reliability, delta; bool ok; int64_t out; };
  const Case cases[] = {
      {"120 at 90 wraps to -126", 120, 90, 0, true, -126},
      {"20 at 90 is 30", 20, 90, 0, true, 30},
      {"127 at 0 with 4", 127, 0, 4, true, -25},
      {"-128 at 100 with -5", -128, 100, -5, true, -133 + 256},
      {"exactly 127", 27, 0, 0, true, 127},
      {"exactly 128 wraps to -128", 28, 0, 0, true, -128},
      {"damage 128", 128, 90, 0, false, 0},
      {"damage -129", -129, 90, 0, false, 0},
      {"delta 5", 0, 90, 5, false, 0},
      {"reliability -1", 0, -1, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(RESIDUALDAMAGECALCULATECRITICALCIC(c.damage, c.reliability, c.delta, out), c.ok);
    EXPECT_EQ(out, c.out);
    // The second routine must match the first in result and output on each row, refusals included.
    int64_t other = 99;
    EXPECT_EQ(RESIDUALDAMAGECALCULATECOMMONDEVICE11(c.damage, c.reliability, c.delta, other), c.ok);
    EXPECT_EQ(other, c.out);
  }
}

TEST(DeviceConditions, ResidualHits) {
  // In the second row the deflectors go from 10 to 10 + 30 = 40; counting the delta of 4 would
  // give 44. Auxiliary power would reach 70 + 50 + 4 = 124 and stops at its maximum of 80. A
  // device that is not fitted keeps its damage.
  struct Case { const char* what; int64_t code, kind, installed, reliability, damage, delta; int64_t result, after; };
  const Case cases[] = {
      {"deflectors ignore the spread", 7, DEFLECTORS, -1, 90, 95, -5, DEVICEHIT_DAMAGED, 100},
      {"deflectors take 100 - reliability", 7, DEFLECTORS, -1, 70, 10, 4, DEVICEHIT_DAMAGED, 40},
      {"auxiliary power stops at 80", 3, AUXILIARYPOWER, -1, 50, 70, 4, DEVICEHIT_DAMAGED, 80},
      {"damage control stops at 80", 1, DAMAGECONTROL, -1, 50, 70, 0, DEVICEHIT_DAMAGED, 80},
      {"hull stops at 90", 13, HULLSTRUCTURE, -1, 50, 80, 0, DEVICEHIT_DAMAGED, 90},
      {"warp with spread", 8, WARPDRIVE, -1, 90, 10, -3, DEVICEHIT_DAMAGED, 17},
      {"not fitted", 6, PULSERS, 0, 90, 10, 0, DEVICEHIT_NOTFITTED, 10},
      // A pod can leave the sensor damage outside 0..100: the hit reads it as
      // the nearest end instead of refusing.
      {"sensors below 0 take the hit from 0", 2, SENSORS, -1, 90, -20, 0, DEVICEHIT_DAMAGED, 10},
      {"sensors wrapped to -126 take the hit from 0", 2, SENSORS, -1, 90, -126, 3, 1, 13},
      {"sensors past 100 stay wrecked at 100", 2, SENSORS, -1, 90, 120, 0, 1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONDITIONS cond;
    DEVICECONDITIONINITIALIZE(cond);
    cond[c.kind] = DEVICECONDITION{c.installed, c.reliability, c.damage, -1};
    // The same hit is applied once by code and once by kind to equal arrays. Both must end
    // identical, so the code route may add nothing beyond the lookup.
    CONDITIONS viaKind;
    std::memcpy(viaKind, cond, sizeof cond);
    EXPECT_EQ(DEVICECONDITIONAPPLYRESIDUAL(cond, c.code, c.delta), c.result);
    EXPECT_EQ(cond[c.kind].DAMAGE, c.after);
    EXPECT_EQ(DEVICECONDITIONAPPLYKIND(viaKind, c.kind, c.delta), c.result);
    EXPECT_TRUE(sameConditions(cond, viaKind));
  }
  CONDITIONS cond;
  DEVICECONDITIONINITIALIZE(cond);
  CONDITIONS before;
  std::memcpy(before, cond, sizeof cond);
  // Codes 0, 5 and 14 are unmapped, 18 and -1 lie outside the table; they share one answer. A bad
  // kind gets a different one, DEVICEHIT_REFUSED.
  for (int64_t code : {0, 5, 14, 18, -1}) EXPECT_EQ(DEVICECONDITIONAPPLYRESIDUAL(cond, code, 0), DEVICEHIT_NODEVICE) << code;
  EXPECT_EQ(DEVICECONDITIONAPPLYKIND(cond, 17, 0), DEVICEHIT_REFUSED);
  EXPECT_TRUE(sameConditions(cond, before));
}

TEST(DeviceConditions, SecondaryHits) {
  // A secondary hit goes to the named device until that device stands at 100 or more; then the CIC
  // takes it and kindOut reports the CIC. At reliability 90 and delta 0 a hit adds 10, so the CIC
  // goes from 10 to 20, while torpedoes at 99 stop at 100.
  struct Case { const char* what; int64_t code, target, targetDamage; int64_t result, kindOut, targetAfter, cicAfter; };
  const Case cases[] = {
      {"torpedoes at 100 pass the hit to CIC", 15, PHOTONTORPEDOES, 100, DEVICEHIT_DAMAGED, CIC, 100, 20},
      {"torpedoes at 99 take it themselves, up to 100", 15, PHOTONTORPEDOES, 99, DEVICEHIT_DAMAGED, PHOTONTORPEDOES, 100, 10},
      {"sensors at 100 pass it on", 2, SENSORS, 100, DEVICEHIT_DAMAGED, CIC, 100, 20},
      {"sensors past 100 read as wrecked and pass it on", 2, SENSORS, 120, DEVICEHIT_DAMAGED, CIC, 120, 20},
      {"disruptors", 16, DISRUPTORS, 0, DEVICEHIT_DAMAGED, DISRUPTORS, 10, 10},
      {"plasma", 17, PLASMATORPEDOES, 50, DEVICEHIT_DAMAGED, PLASMATORPEDOES, 60, 10},
      {"not a secondary code", 8, WARPDRIVE, 0, DEVICEHIT_NODEVICE, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONDITIONS cond;
    DEVICECONDITIONINITIALIZE(cond);
    for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) ASSERT_TRUE(DEVICECONDITIONCONFIGURE(cond, k, 1, 90, 0));
    cond[CIC].DAMAGE = 10;
    cond[c.target].DAMAGE = c.targetDamage;
    int64_t kind = 99;
    EXPECT_EQ(DEVICECONDITIONAPPLYSECONDARYRESIDUAL(cond, c.code, 0, kind), c.result);
    // Kind 0 is also a real device, the warp drive, so the output means something only together
    // with the result code.
    EXPECT_EQ(kind, c.kindOut);
    EXPECT_EQ(cond[c.target].DAMAGE, c.targetAfter);
    EXPECT_EQ(cond[CIC].DAMAGE, c.cicAfter);
  }
  // A wrecked secondary device on the wrapping CIC: 120 at 90 -> -126.
  CONDITIONS cond;
  DEVICECONDITIONINITIALIZE(cond);
  ASSERT_TRUE(DEVICECONDITIONCONFIGURE(cond, DISRUPTORS, 1, 90, 100));
  ASSERT_TRUE(DEVICECONDITIONCONFIGURE(cond, CIC, 1, 90, 120));
  int64_t kind = 0;
  EXPECT_EQ(DEVICECONDITIONAPPLYSECONDARYRESIDUAL(cond, 16, 0, kind), DEVICEHIT_DAMAGED);
  EXPECT_EQ(cond[CIC].DAMAGE, -126);
  // Not fitted: nothing changes.
  DEVICECONDITIONINITIALIZE(cond);
  CONDITIONS before;
  std::memcpy(before, cond, sizeof cond);
  // The variable still holds the kind from the call above, so the 0 expected next shows that it is
  // rewritten when nothing is hit.
  EXPECT_EQ(DEVICECONDITIONAPPLYSECONDARYRESIDUAL(cond, 15, 0, kind), DEVICEHIT_NOTFITTED);
  EXPECT_EQ(kind, 0);
  EXPECT_TRUE(sameConditions(cond, before));
}

TEST(DeviceConditions, RosterSynchronizes) {
  CONDITIONS cond;
  REPAIRRECORD repair;
  fittedShip(cond, repair);
  EXPECT_TRUE(DEVICECONDITIONSTATEISVALID(cond, repair));
  // Damage alone is changed, so ROSTER[2] still says 100 where the warp drive now has 70 left. The
  // state counts as invalid until the synchronisation has run.
  cond[WARPDRIVE].DAMAGE = 30;
  cond[SENSORS].DAMAGE = -20;
  EXPECT_FALSE(DEVICECONDITIONSTATEISVALID(cond, repair)) << "roster out of step";
  ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(cond, repair));
  EXPECT_EQ(repair.ROSTER[2], 70);
  EXPECT_EQ(repair.ROSTER[4], 100) << "sensors are clamped";
  EXPECT_TRUE(DEVICECONDITIONSTATEISVALID(cond, repair));

  struct Case { const char* what; void (*spoil)(CONDITIONS&, REPAIRRECORD&); };
  // A fitted device other than the CIC needs a slot below ROSTERCOUNT, and the CIC or an unfitted
  // device must have none. The count itself must lie in 0..64.
  const Case cases[] = {
      {"fitted device without a slot", [](CONDITIONS& c, REPAIRRECORD&) { c[PULSERS].ROSTERSLOT = -1; }},
      {"slot past the roster", [](CONDITIONS& c, REPAIRRECORD& r) { c[PULSERS].ROSTERSLOT = r.ROSTERCOUNT; }},
      {"CIC with a slot", [](CONDITIONS& c, REPAIRRECORD&) { c[CIC].ROSTERSLOT = 3; }},
      {"unfitted device with a slot", [](CONDITIONS& c, REPAIRRECORD&) { c[DRONES].INSTALLED = 0; }},
      {"roster count past 64", [](CONDITIONS&, REPAIRRECORD& r) { r.ROSTERCOUNT = 65; }},
      {"roster count negative", [](CONDITIONS&, REPAIRRECORD& r) { r.ROSTERCOUNT = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONDITIONS spoiled;
    REPAIRRECORD r;
    fittedShip(spoiled, r);
    spoiled[WARPDRIVE].DAMAGE = 40;  // a change the synchronisation would write
    c.spoil(spoiled, r);
    CONDITIONS before;
    std::memcpy(before, spoiled, sizeof spoiled);
    // The warp drive uses slot 2, ahead of the pulsers' slot 10. A routine that wrote while it was
    // still checking could already have stored 60 there before meeting the bad slot.
    const REPAIRRECORD repairBefore = r;
    EXPECT_FALSE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(spoiled, r));
    EXPECT_TRUE(sameRepair(r, repairBefore)) << "a refused synchronisation writes no slot";
    EXPECT_TRUE(sameConditions(spoiled, before));
    EXPECT_FALSE(DEVICECONDITIONSTATEISVALID(spoiled, r));
  }
}

TEST(DeviceConditions, Validation) {
  struct Case { const char* what; void (*spoil)(CONDITIONS&, REPAIRRECORD&); bool valid; };
  // Starting from a valid ship, each row changes as little as it can, so that one rule decides the
  // outcome. The installed flag, for instance, must be 0 or -1, and 1 is refused.
  const Case cases[] = {
      {"as built", [](CONDITIONS&, REPAIRRECORD&) {}, true},
      {"installed 1", [](CONDITIONS& c, REPAIRRECORD&) { c[WARPDRIVE].INSTALLED = 1; }, false},
      {"reliability 101", [](CONDITIONS& c, REPAIRRECORD&) { c[WARPDRIVE].RELIABILITY = 101; }, false},
      {"hull damage 91", [](CONDITIONS& c, REPAIRRECORD& r) {
         c[HULLSTRUCTURE].DAMAGE = 91;
         // The roster is kept in step, 100 - 91 = 9, so the hull limit of 90 is what fails and not
         // a roster mismatch.
         r.ROSTER[15] = 9;
       }, false},
      {"two kinds share a slot", [](CONDITIONS& c, REPAIRRECORD&) { c[AUXILIARYPOWER].ROSTERSLOT = 0; }, false},
      {"roster value differs", [](CONDITIONS&, REPAIRRECORD& r) { r.ROSTER[7] = 99; }, false},
      {"slots out of repair order", [](CONDITIONS& c, REPAIRRECORD&) {
         // Both devices are undamaged and both slots read 100, so the swap breaks the repair order
         // alone.
         c[MAINPOWER].ROSTERSLOT = 1;
         c[AUXILIARYPOWER].ROSTERSLOT = 0;
       }, false},
      {"an unfitted device leaves a gap", [](CONDITIONS& c, REPAIRRECORD&) {
         // The later devices keep their slots and the count stays 16: slots have to rise in repair
         // order but need not be consecutive.
         c[WARPDRIVE].INSTALLED = 0;
         c[WARPDRIVE].ROSTERSLOT = -1;
       }, true},
      {"sensors at -128 read 100", [](CONDITIONS& c, REPAIRRECORD&) { c[SENSORS].DAMAGE = -128; }, true},
      {"CIC at 127 without a slot", [](CONDITIONS& c, REPAIRRECORD&) { c[CIC].DAMAGE = 127; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONDITIONS cond;
    REPAIRRECORD r;
    fittedShip(cond, r);
    c.spoil(cond, r);
    EXPECT_EQ(DEVICECONDITIONSTATEISVALID(cond, r), c.valid);
  }
}

// The fixture ships other tests build on are consistent records.
TEST(DeviceConditions, FixtureShipsAreValid) {
  for (FIXTURESHIP which : {FIXTURESHIP::CRUISER, FIXTURESHIP::EARLIERCLASS, FIXTURESHIP::STARBASE,
                            FIXTURESHIP::NODEFLECTORBANK}) {
    auto game = FIXTUREMATCH();
    const int64_t s = FIXTUREADDSHIP(*game, which, 0, 0, 0, "Vega");
    ASSERT_EQ(s, 0);
    const CLONESHIP& ship = game->SHIPS[s];
    EXPECT_TRUE(DEVICECONDITIONSTATEISVALID(ship.CONDITION, ship.REPAIR));
    EXPECT_EQ(ship.REPAIR.ROSTERCOUNT, 16);
    // The deflectors are kind 7, which stands at position 9 of the repair order.
    EXPECT_EQ(ship.DEFLECTORREPAIRINDEX, 9);
    EXPECT_EQ(ship.ENERGY.TOTAL, 24);
    EXPECT_EQ(ship.ENERGY.AVAILABLE, 24);
    // A ship without a deflector bank has a negative index here, which must not be used on BANKS.
    if (ship.DEFLECTORBANK >= 0) { EXPECT_EQ(ship.ENERGY.BANKS[ship.DEFLECTORBANK].MODE, ENERGYMODEDEFLECTOR); }
  }
}
