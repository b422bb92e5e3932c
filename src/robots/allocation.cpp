// Robot energy allocation and the robots' repair choice.
#include "robots/allocation.h"

#include "robots/plan.h"
#include "robots/relationships.h"
#include "rules/energy.h"
#include "rules/status.h"
#include "rules/world.h"
#include "rules/opponents.h"
#include "weapons/devices.h"
#include "weapons/shipbanks.h"

static constexpr double PULSERREACH = 200;   // pulsers are powered for a target no farther
static constexpr double WARPDISTANCE = 80;   // the warp drive for a target farther than this
static constexpr int64_t PHOTONROUNDS = 2;
static constexpr int64_t MASKINGGUIDEDWITHDRAWING = 2;  // most guided records a withdrawing robot hides from
static constexpr int64_t MASKINGGUIDEDOTHERWISE = 4;
static constexpr int64_t LARGESTREQUEST = 2147483647;

// Which device a robot crew repairs first: the first row whose threshold the
// device's damage reaches. A threshold of 0 in the last column means the
// strategy-4 rule does not apply to that row.
struct REPAIRTHRESHOLDROW {
  int64_t KIND;
  int64_t UNALERTED;  // posture 2
  int64_t OTHERWISE;  // posture 0 or 1
  int64_t WITHDRAWING;
};
static constexpr REPAIRTHRESHOLDROW REPAIRTHRESHOLDS[] = {
    {DEFLECTORS, 11, 31, 0},       {MAINPOWER, 21, 21, 0},  {SENSORS, 11, 41, 0},
    {PLASMATORPEDOES, 11, 51, 21}, {PHOTONTORPEDOES, 11, 41, 21}, {DISRUPTORS, 11, 51, 21},
    {WARPDRIVE, 11, 71, 21},       {PULSERS, 11, 51, 0},    {TRANSPORTERS, 11, 51, 0},
};

static bool usable(const CLONESHIP& ship, int64_t kind) { return GAMEROBOTCONDITIONALLOWSALLOCATION(ship, kind); }

// A bank field that names a bank the pool does not have; -1 (no bank) is not one.
static bool beyondBanks(const CLONESHIP& ship, int64_t bank) { return bank >= 0 && !WEAPONSSHIPHASBANK(ship, bank); }

static bool holdsEnergy(const CLONESHIP& ship, int64_t bank) {
  return WEAPONSSHIPHASBANK(ship, bank) && ship.ENERGY.BANKS[bank].ALLOCATED != 0;
}

static bool hasMasking(const CLONESHIP& ship) { return ship.MASKING.CONFIGURED != 0; }

static bool maskingBankBroken(const CLONESHIP& ship) {
  return hasMasking(ship) && !WEAPONSSHIPHASBANK(ship, ship.MASKING.BANK);
}

// A robot hiding behind its masking this turn leaves deflectors, weapons and
// tractor cold: they would give it away.
static bool maskingOn(const CLONESHIP& ship) { return hasMasking(ship) && holdsEnergy(ship, ship.MASKING.BANK); }

bool GAMEROBOTREPAIRTHRESHOLDREACHED(const CLONESHIP& ship, int64_t kind, int64_t unalerted, int64_t otherwise,
                                     int64_t strategy4) {
  if (!DEVICECONDITIONKINDISVALID(kind) || unalerted < 0 || otherwise < 0 || strategy4 < 0) return false;
  const DEVICECONDITION& device = ship.CONDITION[kind];
  if (device.INSTALLED == 0) return false;
  if (device.DAMAGE >= (ship.POSTURE == POSTUREUNALERTED ? unalerted : otherwise)) return true;
  return strategy4 > 0 && ship.STRATEGY == STRATEGYWITHDRAW && device.DAMAGE >= strategy4;
}

int64_t GAMEROBOTSELECTREPAIRCONDITION(const CLONESHIP& ship) {
  for (const REPAIRTHRESHOLDROW& row : REPAIRTHRESHOLDS)
    if (GAMEROBOTREPAIRTHRESHOLDREACHED(ship, row.KIND, row.UNALERTED, row.OTHERWISE, row.WITHDRAWING))
      return row.KIND;
  return -1;
}

bool GAMEROBOTCALCULATEMAXIMUM(int64_t a, int64_t b, int64_t& out) {
  out = 0;
  if (a < 0 || b < 0) return false;
  if (a == 0 || b == 0) return true;
  // Tested by division, so the product is only formed when it fits.
  if (a > LARGESTREQUEST / b) return false;
  out = a * b;
  return true;
}

bool GAMEROBOTALLOCATEBANK(CLONESHIP& ship, int64_t bank, int64_t wanted) {
  if (bank < 0) return true;
  if (!WEAPONSSHIPHASBANK(ship, bank) || wanted < 0) return false;
  ENERGYPOOL& pool = ship.ENERGY;
  const ENERGYBANK& b = pool.BANKS[bank];
  if (b.ALLOCATED != 0 || b.REQUIRED < 1) return false;
  const int64_t step = b.REQUIRED;
  int64_t amount = wanted;
  if (b.MODE > 0 && amount > b.MODE) amount = b.MODE;
  if (pool.AVAILABLE < amount) amount = step * (pool.AVAILABLE / step);
  if (amount < step) return true;
  amount -= amount % step;
  if (amount <= 0) return true;
  return ENERGYASSIGN(pool, bank, amount);
}

bool GAMEROBOTALLOCATECONFIGUREDBANK(CLONESHIP& ship, int64_t bank, int64_t wanted) {
  if (bank < 0) return true;
  if (!WEAPONSSHIPHASBANK(ship, bank)) return false;
  const int64_t limit = ship.ENERGY.BANKS[bank].MODE;
  return GAMEROBOTALLOCATEBANK(ship, bank, limit > 0 ? limit : wanted);
}

// A configured request for units x energy per unit; a product that does not
// fit refuses even when the bank would have asked for its limit.
static bool requestUnits(CLONESHIP& ship, int64_t bank, int64_t energy, int64_t units) {
  int64_t wanted = 0;
  return GAMEROBOTCALCULATEMAXIMUM(energy, units, wanted) && GAMEROBOTALLOCATECONFIGUREDBANK(ship, bank, wanted);
}

bool GAMEROBOTTARGETDISTANCE(const GAMESTATE& game, int64_t ship, double& distance) {
  distance = 0;
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return false;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (own < 0 || own >= game.WORLD.COUNT || own >= GAMEMAXOBJECTS) return false;
  const int64_t target = GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(game, ship);
  if (target < 0) return false;
  distance = WORLDDISTANCE(game.WORLD.OBJECTS[own], game.WORLD.OBJECTS[target]);
  return true;
}

bool GAMEROBOTPREFERSMASKING(const GAMESTATE& game, int64_t ship, double distance, bool hasTarget) {
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!hasMasking(s) || !usable(s, SIGNALMASKING)) return false;
  const int64_t guided = GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(game, ship);
  if (guided < 0) return false;
  if (s.STRATEGY == STRATEGYWITHDRAW && guided <= MASKINGGUIDEDWITHDRAWING) return true;
  if (!hasTarget || guided > MASKINGGUIDEDOTHERWISE) return false;
  // Hidden while the enemy is still far off; at close range masking no longer pays.
  const double radius = GAMEROBOTPLANNERSENSORRADIUS(s);
  if (radius <= 0) return false;
  return distance >= radius / 2;
}

bool GAMEROBOTALLOCATEMASKINGMINIMUM(CLONESHIP& ship, bool prefersMasking) {
  if (!prefersMasking || !hasMasking(ship)) return true;
  if (!WEAPONSSHIPHASBANK(ship, ship.MASKING.BANK) || beyondBanks(ship, ship.DEFLECTORBANK)) return false;
  // Masking and powered deflectors cannot go together into operations.
  if (holdsEnergy(ship, ship.DEFLECTORBANK) || !usable(ship, SIGNALMASKING)) return true;
  return GAMEROBOTALLOCATEBANK(ship, ship.MASKING.BANK, ship.MASKING.STEP);
}

// The steps below may have filled some banks before one refuses; their
// public forms put the pool back.

// Damage control asks its crew capacity in steps of its requirement. The
// crews never take more energy than their capacity (operations would refuse
// to prepare the repair budget, turn after turn), so a requirement above 1
// does not multiply the request beyond it.
static bool damageControlEnergy(CLONESHIP& ship) {
  if (ship.DAMCONBANK < 0) return true;
  int64_t wanted = 0;
  if (!GAMEROBOTCALCULATEMAXIMUM(ship.DAMCONCAPACITY, ship.ENERGY.BANKS[ship.DAMCONBANK].REQUIRED, wanted))
    return false;
  if (wanted > ship.DAMCONCAPACITY) wanted = ship.DAMCONCAPACITY;
  return GAMEROBOTALLOCATECONFIGUREDBANK(ship, ship.DAMCONBANK, wanted);
}

static bool defensiveEnergy(CLONESHIP& ship) {
  if (GAMEROBOTSELECTREPAIRCONDITION(ship) >= 0 && usable(ship, DAMAGECONTROL)) {
    if (beyondBanks(ship, ship.DAMCONBANK) || !damageControlEnergy(ship)) return false;
  }
  if (maskingBankBroken(ship) || (hasMasking(ship) && ship.MASKING.STEP < 1)) return false;
  if (beyondBanks(ship, ship.DEFLECTORBANK)) return false;
  if (maskingOn(ship) || ship.POSTURE == POSTUREUNALERTED) return true;
  if (ship.DEFLECTORBANK >= 0 && usable(ship, DEFLECTORS))
    return GAMEROBOTALLOCATEBANK(ship, ship.DEFLECTORBANK, ship.ENERGY.BANKS[ship.DEFLECTORBANK].REQUIRED);
  return true;
}

static bool weaponEnergy(CLONESHIP& ship, double distance, bool hasTarget) {
  if (maskingBankBroken(ship)) return false;
  if (maskingOn(ship) || ship.POSTURE == POSTUREUNALERTED) return true;
  if (ship.STRATEGY != STRATEGYCLOSE && ship.STRATEGY != STRATEGYSTANDOFF) return true;
  if (usable(ship, PLASMATORPEDOES) && !requestUnits(ship, ship.PLASMABANK, ship.PLASMAENERGY, ship.PLASMACOUNT))
    return false;
  if (usable(ship, PHOTONTORPEDOES) && !requestUnits(ship, ship.PHOTONBANK, ship.PHOTONENERGY, PHOTONROUNDS))
    return false;
  if (usable(ship, DISRUPTORS) &&
      !requestUnits(ship, ship.DISRUPTORBANK, ship.DISRUPTORENERGY, ship.DISRUPTORCOUNT))
    return false;
  if (hasTarget && distance <= PULSERREACH && usable(ship, PULSERS) &&
      !requestUnits(ship, ship.PULSERBANK, ship.PULSERENERGY, ship.PULSERCOUNT))
    return false;
  return true;
}

static bool supportEnergy(CLONESHIP& ship, double distance, bool hasTarget) {
  if (maskingBankBroken(ship) || beyondBanks(ship, ship.SENSORBANK)) return false;
  ENERGYPOOL& pool = ship.ENERGY;
  if (ship.SENSORBANK >= 0 && usable(ship, SENSORS)) {
    const int64_t required = pool.BANKS[ship.SENSORBANK].REQUIRED;
    if (required < 1) return false;
    // Sensors that would take the last unit are left dark rather than
    // starving every other system.
    if (required < pool.AVAILABLE && !GAMEROBOTALLOCATEBANK(ship, ship.SENSORBANK, required)) return false;
  }
  if (hasTarget && distance > WARPDISTANCE && usable(ship, WARPDRIVE) && ship.WARPCOST > 0 &&
      ship.WARPCOST < pool.AVAILABLE && !requestUnits(ship, ship.WARPBANK, ship.WARPCOST, ship.MOVEMENT.SPEED))
    return false;
  if (usable(ship, TRANSPORTERS) && !GAMEROBOTALLOCATECONFIGUREDBANK(ship, ship.TRANSPORTERBANK, ship.TRANSPORTERCOST))
    return false;
  const bool hidden = maskingOn(ship);
  if (usable(ship, TRACTORBEAM) && ship.POSTURE != POSTUREUNALERTED && !hidden &&
      !GAMEROBOTALLOCATECONFIGUREDBANK(ship, ship.TRACTORBANK, ship.TRACTORCOST))
    return false;
  // Whatever is left strengthens deflectors that are already up.
  if (!hidden && ship.POSTURE != POSTUREUNALERTED && holdsEnergy(ship, ship.DEFLECTORBANK) && pool.AVAILABLE > 0)
    return ENERGYASSIGN(pool, ship.DEFLECTORBANK, pool.AVAILABLE);
  return true;
}

bool GAMEROBOTALLOCATEDEFENSIVEENERGY(CLONESHIP& ship) {
  const ENERGYPOOL before = ship.ENERGY;
  if (defensiveEnergy(ship)) return true;
  ship.ENERGY = before;
  return false;
}

bool GAMEROBOTALLOCATEWEAPONENERGY(CLONESHIP& ship, double distance, bool hasTarget) {
  const ENERGYPOOL before = ship.ENERGY;
  if (weaponEnergy(ship, distance, hasTarget)) return true;
  ship.ENERGY = before;
  return false;
}

bool GAMEROBOTALLOCATESUPPORTENERGY(CLONESHIP& ship, double distance, bool hasTarget) {
  const ENERGYPOOL before = ship.ENERGY;
  if (supportEnergy(ship, distance, hasTarget)) return true;
  ship.ENERGY = before;
  return false;
}

bool GAMEALLOCATEROBOTENERGY(GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  CLONESHIP& s = game.SHIPS[ship];
  if (s.ROBOT == 0) return false;
  if (s.ENERGY.TOTAL < 0 || s.ENERGY.BANKCOUNT < 0 || s.ENERGY.BANKCOUNT > GAMEMAXBANKS) return false;
  if (!ROBOTTACTICALPOSTUREISVALID(s.POSTURE) || !ROBOTMOVEMENTSTRATEGYISVALID(s.STRATEGY) || s.STRATEGY == STRATEGYUNPLANNED)
    return false;

  const ENERGYPOOL before = s.ENERGY;
  s.ENERGY.AVAILABLE = s.ENERGY.TOTAL;
  for (int64_t b = 0; b < s.ENERGY.BANKCOUNT; ++b) s.ENERGY.BANKS[b].ALLOCATED = 0;

  bool done = false;
  if (s.CLASSCODE == CAMPAIGNESCORTCODE && game.TEAM[s.WORLDOBJECT] == 0) {
    // An escort sailing with the player keeps one torpedo ready and its
    // sensors, transporter and tractor up; it never fights for itself.
    done = GAMEROBOTALLOCATEBANK(s, s.PHOTONBANK, s.PHOTONENERGY) && supportEnergy(s, 0, false);
  } else {
    double distance = 0;
    const bool hasTarget = GAMEROBOTTARGETDISTANCE(game, ship, distance);
    const bool prefersMasking = GAMEROBOTPREFERSMASKING(game, ship, distance, hasTarget);
    done = GAMEROBOTALLOCATEMASKINGMINIMUM(s, prefersMasking) && defensiveEnergy(s) &&
           weaponEnergy(s, distance, hasTarget) && supportEnergy(s, distance, hasTarget);
  }
  if (done) return true;
  s.ENERGY = before;
  return false;
}
