// Critical hits.
#include "weapons/criticals.h"

#include "common/ascii.h"
#include "rules/gamestate.h"
#include "rules/masking.h"
#include "weapons/criticalsinternal.h"
#include "weapons/deflectors.h"
#include "weapons/devices.h"
#include "weapons/firecontrol.h"
#include "weapons/residual.h"
#include "weapons/shipbanks.h"

// Decides and applies critical hits. GAMEBUILDCRITICALAGGREGATE and GAMEBUILDCRITICALCANDIDATE
// read the ship, CRITICALDAMAGESELECT turns a roll and those readings into an outcome without
// touching the ship, and GAMEAPPLYCRITICALDEVICE carries out a device outcome on energy, history
// and the systems that depend on the bank. Two thresholds on summed damage percentages decide
// destruction. The device table ties the parts together, since the roll is its row number and also
// the index into the ship's critical history.
static constexpr int64_t PRESELECTIONLIMIT = 500;
// Compared with a sum of six percentages, so the scale runs to 600 and not to 100.
static constexpr int64_t CONTAINMENTLIMIT = 335;
// The character code of 'X', passed to the masking rules as a flag of its own beside the one for
// class B.
static constexpr int64_t CLASSCHARX = 88;

// The twelve device targets: the device, the field of CLONESHIP that names
// its bank, its energy effect and the fire-control plan the critical closes
// (-1 none).
struct CRITICALDEVICETARGET {
  // Indexes CONDITION, which is a different numbering from the target's row in the table.
  int64_t DEVICE;
  int64_t CLONESHIP::*BANK;  // nullptr: the masking bank, which lives in the masking record
  int64_t EFFECT;
  int64_t PLAN;
};
// The row number is the rolled target and the slot in CRITICALHISTORY, so a moved row changes what
// a roll hits and must be matched in the three row constants below.
static const CRITICALDEVICETARGET CRITICALDEVICES[GAMECRITICALTARGETS] = {
    {PHOTONTORPEDOES, &CLONESHIP::PHOTONBANK, CRITICALENERGY_EMPTIED, FIRECONTROLPLAN_PHOTON},
    {DISRUPTORS, &CLONESHIP::DISRUPTORBANK, CRITICALENERGY_EMPTIED, FIRECONTROLPLAN_DISRUPTOR},
    {PLASMATORPEDOES, &CLONESHIP::PLASMABANK, CRITICALENERGY_REQUIREMENT, FIRECONTROLPLAN_PLASMA},
    {PULSERS, &CLONESHIP::PULSERBANK, CRITICALENERGY_EMPTIED, FIRECONTROLPLAN_PULSER},
    {WARPDRIVE, &CLONESHIP::WARPBANK, CRITICALENERGY_EMPTIED, -1},
    {IMPULSEENGINES, &CLONESHIP::IMPULSEBANK, CRITICALENERGY_EMPTIED, -1},
    {SENSORS, &CLONESHIP::SENSORBANK, CRITICALENERGY_EMPTIED, -1},
    {SIGNALMASKING, nullptr, CRITICALENERGY_EMPTIED, -1},
    {TRACTORBEAM, &CLONESHIP::TRACTORBANK, CRITICALENERGY_EMPTIED, -1},
    {TRANSPORTERS, &CLONESHIP::TRANSPORTERBANK, CRITICALENERGY_EMPTIED, -1},
    {DEFLECTORS, &CLONESHIP::DEFLECTORBANK, CRITICALENERGY_REQUIREMENT, -1},
    {DAMAGECONTROL, &CLONESHIP::DAMCONBANK, CRITICALENERGY_EMPTIED, -1},
};
// These three must name the rows of SIGNALMASKING, DEFLECTORS and DAMAGECONTROL, whose criticals
// need a further step after the energy loss.
static constexpr int64_t CRITICALTARGETMASKING = 7;
static constexpr int64_t CRITICALTARGETDEFLECTORS = 10;
static constexpr int64_t CRITICALTARGETDAMAGECONTROL = 11;

// To be asked before a target indexes the device table or a history.
static bool isDeviceTarget(int64_t target) { return target >= 0 && target < GAMECRITICALTARGETS; }

// Does not check the target; the caller must have passed it through isDeviceTarget.
static int64_t targetBank(const CLONESHIP& ship, int64_t target) {
  const CRITICALDEVICETARGET& t = CRITICALDEVICES[target];
  return t.BANK != nullptr ? ship.*t.BANK : ship.MASKING.BANK;
}

// The roll is the target itself, with no weighting; one outside the range gives -1 and false.
bool CRITICALDAMAGETARGETFROMROLL(int64_t roll, int64_t& target) {
  target = roll >= 0 && roll < CRITICALTARGETS ? roll : -1;
  return target >= 0;
}

// False means that the target has no energy effect, and effect is then -1.
bool CRITICALDAMAGETARGETEFFECT(int64_t target, int64_t& effect) {
  effect = -1;
  if (isDeviceTarget(target)) {
    effect = CRITICALDEVICES[target].EFFECT;
  } else if (target == CRITICALCOSMETIC) {
    effect = CRITICALENERGY_COSMETIC;
  } else if (target == CRITICALREACTOR) {
    effect = CRITICALENERGY_REACTOR;
  }
  return effect >= 0;
}

bool CRITICALDAMAGEPERCENTISVALID(int64_t value) { return value >= 0 && value <= 100; }

// Exact on purpose of the comparison: a nonzero value other than VDTRUE is refused, not read as
// true.
bool CRITICALDAMAGEFLAGISVALID(int64_t value) { return value == 0 || value == VDTRUE; }

// One field outside 0..100 refuses the whole aggregate, which also bounds the sums built from it.
bool CRITICALDAMAGEAGGREGATEISVALID(const GAMECRITICALAGGREGATE& a) {
  return CRITICALDAMAGEPERCENTISVALID(a.HULLSTRUCTURE) && CRITICALDAMAGEPERCENTISVALID(a.SENSORS) &&
         CRITICALDAMAGEPERCENTISVALID(a.AUXILIARYPOWER) && CRITICALDAMAGEPERCENTISVALID(a.MAINPOWER) &&
         CRITICALDAMAGEPERCENTISVALID(a.PULSERS) && CRITICALDAMAGEPERCENTISVALID(a.IMPULSEENGINES) &&
         CRITICALDAMAGEPERCENTISVALID(a.WARPDRIVE);
}

// Leaves out PULSERS, which only the preselection test adds. Callers validate first, so the sum
// lies in 0..600.
static int64_t containmentSum(const GAMECRITICALAGGREGATE& a) {
  return a.HULLSTRUCTURE + a.SENSORS + a.AUXILIARYPOWER + a.MAINPOWER + a.IMPULSEENGINES + a.WARPDRIVE;
}

// The return value tells whether the aggregate could be judged, flag tells the verdict. Six fields
// at 70 and PULSERS at 80 make exactly 500 and the ship survives; PULSERS at 81 makes 501 and flag
// is set.
bool CRITICALDAMAGEPRESELECTIONDESTROYS(const GAMECRITICALAGGREGATE& aggregate, int64_t& flag) {
  flag = 0;
  if (!CRITICALDAMAGEAGGREGATEISVALID(aggregate)) return false;
  if (containmentSum(aggregate) + aggregate.PULSERS > PRESELECTIONLIMIT) flag = VDTRUE;
  return true;
}

// Same split between return value and flag. Six fields at 55 give 330 and hold; at 56 they give
// 336, which is over the limit.
bool CRITICALDAMAGECONTAINMENTDESTROYS(const GAMECRITICALAGGREGATE& aggregate, int64_t& flag) {
  flag = 0;
  if (!CRITICALDAMAGEAGGREGATEISVALID(aggregate)) return false;
  if (containmentSum(aggregate) > CONTAINMENTLIMIT) flag = VDTRUE;
  return true;
}

// The devices a starbase cannot lose to a critical.
bool CRITICALDAMAGECLASSBEXCLUDES(int64_t target) {
  return target == AUXILIARYPOWER || target == TRANSPORTERS || target == CIC || target == PULSERS;
}

void CRITICALDAMAGECLEARSELECTION(GAMECRITICALSELECTION& selection) { selection = GAMECRITICALSELECTION{}; }

int64_t CRITICALDAMAGESELECT(int64_t roll, int64_t hasCandidate, int64_t deviceDamage, int64_t alreadyHit,
                             int64_t starbase, const GAMECRITICALAGGREGATE& aggregate,
                             GAMECRITICALSELECTION& selection) {
  // Cleared before the checks, so a refused call leaves no target from an earlier one.
  CRITICALDAMAGECLEARSELECTION(selection);
  // Everything is checked whatever the roll, so a bad aggregate refuses even a cosmetic hit.
  if (!CRITICALDAMAGEFLAGISVALID(hasCandidate) || !CRITICALDAMAGEFLAGISVALID(alreadyHit) ||
      !CRITICALDAMAGEFLAGISVALID(starbase) || !CRITICALDAMAGEPERCENTISVALID(deviceDamage) ||
      !CRITICALDAMAGEAGGREGATEISVALID(aggregate) || roll < 0 || roll >= CRITICALTARGETS)
    return CRITICALOUTCOME_INVALID;
  // Stays set for outcomes without effect as well, so callers must go by the outcome and not by
  // the presence of a target.
  selection.TARGET = roll;
  // A target with no energy effect leaves the selection's effect at -1.
  (void)CRITICALDAMAGETARGETEFFECT(roll, selection.EFFECT);
  if (isDeviceTarget(roll)) {
    // Damage of 99 can still take a critical, 100 cannot.
    if (hasCandidate == 0 || deviceDamage > 99) return CRITICALOUTCOME_NOEFFECT;  // missing or already wrecked
    if (alreadyHit != 0) return CRITICALOUTCOME_NOEFFECT;                         // had its critical
    if (starbase != 0 && CRITICALDAMAGECLASSBEXCLUDES(roll)) return CRITICALOUTCOME_NOEFFECT;
    return CRITICALOUTCOME_DEVICE;
  }
  if (roll == CRITICALCOSMETIC) return CRITICALOUTCOME_COSMETIC;
  // Rolls that are neither a device nor cosmetic come down to whether the ship holds together.
  int64_t destroys = 0;
  if (!CRITICALDAMAGECONTAINMENTDESTROYS(aggregate, destroys)) {
    // Keeps the rule that an invalid outcome carries no target.
    CRITICALDAMAGECLEARSELECTION(selection);
    return CRITICALOUTCOME_INVALID;
  }
  selection.DESTROYS = destroys;
  return destroys != 0 ? CRITICALOUTCOME_DESTROYED : CRITICALOUTCOME_CONTAINED;
}

// Works out what the bank keeps and writes nothing to the ship. The result never exceeds the old
// allocation.
bool CRITICALDAMAGEAPPLYENERGY(int64_t effect, int64_t allocated, int64_t required, int64_t& newAllocation) {
  newAllocation = 0;
  if (allocated < 0 || required < 0) return false;
  // The zero set above is already the answer.
  if (effect == CRITICALENERGY_EMPTIED) return true;
  if (effect != CRITICALENERGY_REQUIREMENT) return false;
  // With a requirement of 4, an allocation of 10 falls to 4, while an allocation of 4 or 3 falls
  // to 0.
  newAllocation = required < allocated ? required : 0;
  return true;
}

void CRITICALDAMAGEHISTORYINITIALIZE(int64_t (&history)[GAMECRITICALTARGETS]) {
  for (int64_t& flag : history) flag = 0;
}

bool CRITICALDAMAGEHISTORYISVALID(const int64_t (&history)[GAMECRITICALTARGETS]) {
  for (int64_t flag : history)
    if (!CRITICALDAMAGEFLAGISVALID(flag)) return false;
  return true;
}

// Allows one critical per target until the history is cleared. The target is range-checked before
// it indexes the array, and a refusal changes nothing.
bool CRITICALDAMAGEHISTORYMARK(int64_t (&history)[GAMECRITICALTARGETS], int64_t target) {
  if (!CRITICALDAMAGEHISTORYISVALID(history) || !isDeviceTarget(target) || history[target] != 0) return false;
  history[target] = VDTRUE;
  return true;
}

bool CRITICALDAMAGECALCULATECRITICALCIC(int64_t damage, int64_t reliability, int64_t& out) {
  return RESIDUALDAMAGECALCULATECRITICALCIC(damage, reliability, 0, out);
}

// Makes the same call as the CIC version, so equal damage and reliability give equal results.
bool CRITICALDAMAGECALCULATECOMMONDEVICE11(int64_t damage, int64_t reliability, int64_t& out) {
  return RESIDUALDAMAGECALCULATECRITICALCIC(damage, reliability, 0, out);
}

// A missing device counts as 0, so it adds nothing to the destruction sums. The kind is tested
// before it indexes CONDITION.
int64_t GAMECRITICALCONDITIONDAMAGE(const CLONESHIP& ship, int64_t kind) {
  if (kind < 0 || kind >= GAMEDEVICEKINDS || ship.CONDITION[kind].INSTALLED == 0) return 0;
  return ship.CONDITION[kind].DAMAGE;
}

void GAMEBUILDCRITICALAGGREGATE(const CLONESHIP& ship, GAMECRITICALAGGREGATE& aggregate) {
  aggregate.HULLSTRUCTURE = GAMECRITICALCONDITIONDAMAGE(ship, HULLSTRUCTURE);
  // A pod may have left the sensor damage outside 0..100; read as the nearest
  // end, it neither makes every critical of the ship refuse nor counts more
  // than a wrecked array.
  aggregate.SENSORS = DEVICECONDITIONARITHMETICDAMAGE(SENSORS, GAMECRITICALCONDITIONDAMAGE(ship, SENSORS));
  aggregate.AUXILIARYPOWER = GAMECRITICALCONDITIONDAMAGE(ship, AUXILIARYPOWER);
  aggregate.MAINPOWER = GAMECRITICALCONDITIONDAMAGE(ship, MAINPOWER);
  aggregate.PULSERS = GAMECRITICALCONDITIONDAMAGE(ship, PULSERS);
  aggregate.IMPULSEENGINES = GAMECRITICALCONDITIONDAMAGE(ship, IMPULSEENGINES);
  aggregate.WARPDRIVE = GAMECRITICALCONDITIONDAMAGE(ship, WARPDRIVE);
}

bool GAMEAPPLYCRITICALPREPARATIONDAMAGE(CLONESHIP& ship) {
  DEVICECONDITION& cic = ship.CONDITION[CIC];
  // Calculated into a local, so a refused calculation leaves the CIC's stored damage as it was.
  int64_t damage = 0;
  if (!CRITICALDAMAGECALCULATECRITICALCIC(cic.DAMAGE, cic.RELIABILITY, damage)) return false;
  cic.DAMAGE = damage;
  return true;
}

// True only says that the target is a valid one; hasCandidate tells whether the ship has a device
// to hit. hasCandidate and damage are inputs of CRITICALDAMAGESELECT, bank and required of
// GAMEAPPLYCRITICALDEVICE.
bool GAMEBUILDCRITICALCANDIDATE(const CLONESHIP& ship, int64_t target, int64_t& hasCandidate, int64_t& damage,
                                int64_t& bank, int64_t& required) {
  hasCandidate = 0;
  damage = 0;
  bank = -1;
  required = 0;
  // These two hit no device, so having no candidate is their normal answer.
  if (target == CRITICALCOSMETIC || target == CRITICALREACTOR) return true;
  if (!isDeviceTarget(target)) return false;
  bank = targetBank(ship, target);
  const DEVICECONDITION& c = ship.CONDITION[CRITICALDEVICES[target].DEVICE];
  // The bank is tested before it indexes BANKS below.
  if (WEAPONSSHIPHASBANK(ship, bank) && c.INSTALLED != 0) {
    hasCandidate = VDTRUE;
    // CRITICALDAMAGESELECT refuses a damage outside 0..100, so the value goes through the same
    // reading as the sensors in the aggregate.
    damage = DEVICECONDITIONARITHMETICDAMAGE(CRITICALDEVICES[target].DEVICE, c.DAMAGE);
    required = ship.ENERGY.BANKS[bank].REQUIRED;
  }
  return true;
}

// Everything up to the history mark can refuse with the ship unchanged. After it the bank is
// already cut, so a false from the fire-control, masking or deflector step leaves the ship half
// changed and the caller has to restore it.
bool GAMEAPPLYCRITICALDEVICE(CLONESHIP& ship, const GAMECRITICALSELECTION& selection, int64_t bank, int64_t required) {
  const int64_t target = selection.TARGET;
  if (!isDeviceTarget(target) || !WEAPONSSHIPHASBANK(ship, bank)) return false;
  ENERGYBANK& b = ship.ENERGY.BANKS[bank];
  int64_t remaining = 0;
  if (!CRITICALDAMAGEAPPLYENERGY(selection.EFFECT, b.ALLOCATED, required, remaining)) return false;
  // Must come before the bank is written: a target already marked is refused here with its energy
  // intact.
  if (!CRITICALDAMAGEHISTORYMARK(ship.CRITICALHISTORY, target)) return false;
  // The energy knocked out is lost for the turn; it does not go back to the pool.
  b.ALLOCATED = remaining;
  // Only the four weapon rows have a plan. It was laid against the old allocation, so it is closed
  // and set up anew instead of being fired from the reduced bank.
  const int64_t plan = CRITICALDEVICES[target].PLAN;
  if (plan >= 0) {
    FIRECONTROLRECORD& record = ship.FIRECONTROL[plan];
    record.OPEN = 0;
    return FIRECONTROLINITIALIZE(record, 0, 0);
  }
  if (target == CRITICALTARGETMASKING) {
    // The masking bought with the energy left; without this the ship would
    // keep the whole turn's masking effect after losing its power.
    return SIGNALMASKINGREFRESHEFFECT(ship.MASKING, remaining, ship.CONDITION[SIGNALMASKING].DAMAGE,
                                      ship.CLASSCHAR == SHIPCLASSB ? VDTRUE : VDFALSE,
                                      ship.CLASSCHAR == CLASSCHARX ? VDTRUE : VDFALSE);
  }
  // Keeps the deflector record in step with the bank: if 4 of 10 remain, it is set to 4 as well.
  if (target == CRITICALTARGETDEFLECTORS) return DEFLECTORSETALLOCATION(ship.DEFLECTOR, remaining);
  if (target == CRITICALTARGETDAMAGECONTROL) ship.REPAIR.BUDGET = 0;  // no more repairs this turn
  // Warp, impulse, sensors, tractor and transporters have no further step; they lose their energy
  // and are marked.
  return true;
}

int64_t GAMECRITICALCOSMETICVARIANT(const CLONESHIP& ship) {
  const std::string code = VDUPPER(VDTRIM(ship.CLASSCODE.VIEW()));
  // Matches exactly one character followed by CA: "kca" gives 1 after upper-casing, "CA" and
  // "KKCA" do not. It is tested before the class, so a class B ship with such a code also gives 1.
  if (code.size() >= 2 && code.substr(1) == "CA") return 1;
  if (ship.CLASSCHAR == SHIPCLASSB) return 2;
  return 3;
}

// Undoes an attempt that failed part way. The resolution record is put back separately from the
// match, so saved must have been copied before the attempt began. The step result is returned so
// that a caller can pass it straight on.
int64_t GAMEREJECTCRITICALATTEMPT(GAMESTATE& game, RESIDUALRESOLUTION& record, GAMESTATE*& snapshot,
                                  const RESIDUALRESOLUTION& saved) {
  record = saved;
  GAMERESTORESNAPSHOT(game, snapshot);
  return RESIDUALSTEP_FAILED;
}
