// Deflectors and hit arithmetic.
#include "weapons/deflectors.h"

#include <climits>

#include "rules/masking.h"
#include "rules/status.h"
#include "weapons/devices.h"
#include "weapons/shipbanks.h"

static constexpr int64_t STARBASECOUNTEDALLOCATION = 30;
static constexpr int64_t RESERVELIMIT = 2147483647;
// Wear stops at this reliability, so it never falls below 16.
static constexpr int64_t WEARFLOOR = 25;
// A repair gives no reliability back above this.
static constexpr int64_t RESTORECEILING = 94;
static constexpr int64_t BANDSETLIMIT = 31;
static constexpr int64_t DISPLAYLOWRESERVE = 10;

static bool isPercent(int64_t value) { return value >= 0 && value <= 100; }

bool DEFLECTORINITIALIZE(DEFLECTORRECORD& record, int64_t requirement, int64_t operational) {
  if (requirement < 0 || !isPercent(operational)) return false;
  record.REQUIREMENT = requirement;
  record.ALLOCATION = 0;
  record.OPERATIONAL = operational;
  record.PENALTYBANDS = 0;
  return true;
}

bool DEFLECTORSETALLOCATION(DEFLECTORRECORD& record, int64_t allocation) {
  if (allocation < 0) return false;
  record.ALLOCATION = allocation;
  return true;
}

bool DEFLECTORISACTIVE(const DEFLECTORRECORD& record) {
  return record.OPERATIONAL > 0 && record.ALLOCATION >= record.REQUIREMENT;
}

int64_t DEFLECTORREINFORCEMENTENERGY(const DEFLECTORRECORD& record) {
  // Both fields are never negative in a valid record; a stored wild pair
  // must not overflow the subtraction.
  if (!DEFLECTORISACTIVE(record) || record.REQUIREMENT < 0) return 0;
  return record.ALLOCATION - record.REQUIREMENT;
}

int64_t DEFLECTORGETDISPLAYSTATE(const DEFLECTORRECORD& record, int64_t remaining, int64_t start) {
  if (remaining < 0 || start < 1 || remaining > start || !DEFLECTORISACTIVE(record) || remaining <= DISPLAYLOWRESERVE)
    return DEFLECTORDISPLAY_DOWN;
  if (remaining < start / 2) return DEFLECTORDISPLAY_WEAKENED;
  return DEFLECTORDISPLAY_UP;
}

int64_t DEFLECTORRELIABILITYADJUSTMENT(int64_t damage, int64_t& bandBit) {
  // Deflectors and signal masking wear by the same damage bands.
  return SIGNALMASKINGPENALTYFORDAMAGE(damage, bandBit);
}

bool DEFLECTORAPPLYRELIABILITYPENALTY(DEFLECTORRECORD& record, int64_t damage, int64_t& reliability, int64_t& amount) {
  amount = 0;
  if (!isPercent(damage) || !isPercent(reliability)) return false;
  if (record.PENALTYBANDS < 0 || record.PENALTYBANDS > BANDSETLIMIT) return false;
  int64_t bit = 0;
  const int64_t wear = DEFLECTORRELIABILITYADJUSTMENT(damage, bit);
  if (wear == 0 || reliability <= WEARFLOOR) return true;
  if ((record.PENALTYBANDS & bit) != 0) return true;  // each band costs reliability once in a ship's life
  reliability -= wear;
  record.PENALTYBANDS |= bit;
  amount = wear;
  return true;
}

bool DEFLECTORRESTORERELIABILITYFORREPAIR(int64_t damage, int64_t& reliability, int64_t& amount) {
  amount = 0;
  if (!isPercent(damage) || !isPercent(reliability)) return false;
  int64_t bit = 0;
  const int64_t gain = DEFLECTORRELIABILITYADJUSTMENT(damage, bit);
  if (gain == 0 || reliability > RESTORECEILING) return true;
  amount = gain < 100 - reliability ? gain : 100 - reliability;
  reliability += amount;
  return true;
}

int64_t DAMAGEAPPLYOPERATIONAL(int64_t& percent, int64_t points) {
  if (!isPercent(percent) || points < 1) return 0;
  const int64_t taken = points < percent ? points : percent;
  percent -= taken;
  return taken;
}

int64_t DAMAGEAPPLYDEFLECTOR(DEFLECTORRECORD& record, int64_t points) {
  return DAMAGEAPPLYOPERATIONAL(record.OPERATIONAL, points);
}

bool DAMAGECALCULATETARGETADJUSTED(int64_t points, bool halve, bool quarter, int64_t& out) {
  out = 0;
  if (points < 0) return false;
  out = points;
  if (halve) out /= 2;
  if (quarter) out /= 4;
  return true;
}

bool DAMAGECALCULATEDEFLECTORABSORPTION(int64_t points, int64_t percent, int64_t& reserve, int64_t& residual) {
  residual = 0;
  if (points < 0 || !isPercent(percent)) return false;
  if (reserve < 0) reserve = 0;
  // Split at the hundreds so the product never grows past the points: 37
  // points at 50 % absorb 18.
  int64_t absorbed = (points / 100) * percent + ((points % 100) * percent) / 100;
  if (absorbed > reserve) absorbed = reserve;
  reserve -= absorbed;
  residual = points - absorbed;
  return true;
}

bool DAMAGERESOLVEDETERMINISTICIMPACT(int64_t points, bool halve, bool quarter, bool deflect, int64_t percent,
                                      int64_t& reserve, DAMAGEIMPACT& impact) {
  impact = DAMAGEIMPACT{};
  int64_t adjusted = 0;
  if (!DAMAGECALCULATETARGETADJUSTED(points, halve, quarter, adjusted)) return false;
  // The impact keeps 32-bit fields; a larger hit would be cut to a wrong
  // value, so it is refused instead.
  if (adjusted > INT32_MAX) return false;
  if (!deflect) {
    impact.ADJUSTED = static_cast<int32_t>(adjusted);
    impact.RESIDUAL = static_cast<int32_t>(adjusted);
    return true;
  }
  const int64_t before = reserve < 0 ? 0 : reserve;
  int64_t residual = 0;
  if (!DAMAGECALCULATEDEFLECTORABSORPTION(adjusted, percent, reserve, residual)) return false;
  impact.ADJUSTED = static_cast<int32_t>(adjusted);
  impact.ABSORBED = static_cast<int32_t>(before - reserve);
  impact.RESIDUAL = static_cast<int32_t>(residual);
  return true;
}

bool DAMAGECALCULATEDEFLECTORRESERVE(int64_t count, int64_t allocation, int64_t requirement, int64_t damage,
                                     bool starbase, int64_t& counted, int64_t& reserve) {
  counted = 0;
  reserve = 0;
  if (count < 0 || allocation < 0 || requirement == 0 || !isPercent(damage)) return false;
  counted = allocation;
  if (starbase && counted > STARBASECOUNTEDALLOCATION) counted = STARBASECOUNTEDALLOCATION;
  if (counted < requirement) return true;  // the deflectors cannot come up
  // The earlier game kept the reserve in 31 bits. With nothing counted the
  // product is 0 and the test (a division by counted) must not run.
  if (counted > 0 && count > RESERVELIMIT / counted) {
    counted = 0;
    return false;
  }
  int64_t value = (counted * count) / requirement;
  if (damage > 0) {
    // value * (100 - damage) / 100 without the product.
    const int64_t q = value / 4;
    value = (q / 25) * (100 - damage) + ((q % 25) * (100 - damage)) / 25;
  }
  reserve = value < 0 ? 0 : value;
  return true;
}

bool GAMEPREPAREDEFLECTORRESERVE(CLONESHIP& ship) {
  ship.DEFLECTORRESERVE = 0;
  ship.DEFLECTORRESERVESTART = 0;
  const DEVICECONDITION& deflectors = ship.CONDITION[DEFLECTORS];
  if (ship.DEFLECTORBANK == -1) {
    // Only a ship that has no deflectors at all may go without their bank.
    return deflectors.INSTALLED == 0 && ship.DEFLECTORCOUNT == 0 && ship.DEFLECTORABSORPTION == 0;
  }
  if (!WEAPONSSHIPHASBANK(ship, ship.DEFLECTORBANK)) return false;
  if (ship.DEFLECTORCOUNT < 0 || !isPercent(ship.DEFLECTORABSORPTION)) return false;
  const int64_t damage = deflectors.INSTALLED != 0 ? deflectors.DAMAGE : 0;
  int64_t counted = 0;
  int64_t reserve = 0;
  if (!DAMAGECALCULATEDEFLECTORRESERVE(ship.DEFLECTORCOUNT, ship.ENERGY.BANKS[ship.DEFLECTORBANK].ALLOCATED,
                                       ship.DEFLECTOR.REQUIREMENT, damage, ship.STARBASE != 0, counted, reserve))
    return false;
  ship.DEFLECTORRESERVE = reserve;
  ship.DEFLECTORRESERVESTART = reserve;
  return true;
}

int64_t GAMEDAMAGESHIPDEFLECTORS(GAMESTATE& game, int64_t ship, int64_t points) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  CLONESHIP& s = game.SHIPS[ship];
  // The training hazard and the campaign call this outside any snapshot of
  // their own, so a refusal puts the three records back itself.
  const DEFLECTORRECORD savedDeflector = s.DEFLECTOR;
  const DEVICECONDITION savedCondition = s.CONDITION[DEFLECTORS];
  const REPAIRRECORD savedRepair = s.REPAIR;
  auto refuse = [&]() {
    s.DEFLECTOR = savedDeflector;
    s.CONDITION[DEFLECTORS] = savedCondition;
    s.REPAIR = savedRepair;
    return int64_t{0};
  };
  const int64_t taken = DAMAGEAPPLYDEFLECTOR(s.DEFLECTOR, points);
  if (taken <= 0) return refuse();
  if (s.CONDITION[DEFLECTORS].INSTALLED != 0) {
    s.CONDITION[DEFLECTORS].DAMAGE = 100 - s.DEFLECTOR.OPERATIONAL;
    if (!DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR)) return refuse();
    return taken;
  }
  const int64_t slot = s.DEFLECTORREPAIRINDEX;
  if (slot < 0 || slot >= s.REPAIR.ROSTERCOUNT || slot >= GAMEMAXROSTER) return refuse();
  s.REPAIR.ROSTER[slot] = s.DEFLECTOR.OPERATIONAL;
  return taken;
}
