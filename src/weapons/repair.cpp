// Repair and damage control.
#include "weapons/repair.h"

#include "rules/status.h"
#include "weapons/deflectors.h"
#include "weapons/devices.h"
#include "weapons/repairinternal.h"
#include "weapons/shipbanks.h"

static constexpr int64_t REPAIRCREWLIMIT = 46340;  // the largest c with c * c within 31 bits
static constexpr int64_t REPAIRPOINTLIMIT = 2147483647;

static bool isPercent(int64_t value) { return value >= 0 && value <= 100; }

static int64_t rosterCount(const REPAIRRECORD& record) {
  return record.ROSTERCOUNT < 0 ? 0 : (record.ROSTERCOUNT > GAMEMAXROSTER ? GAMEMAXROSTER : record.ROSTERCOUNT);
}

static bool isRosterSlot(const REPAIRRECORD& record, int64_t slot) { return slot >= 0 && slot < rosterCount(record); }

static int64_t smallest(int64_t a, int64_t b, int64_t c) {
  const int64_t ab = a < b ? a : b;
  return ab < c ? ab : c;
}

bool REPAIRCALCULATECAPACITY(int64_t energy, int64_t crewCapacity, int64_t percent, int64_t carried,
                             int64_t& capacity) {
  capacity = 0;
  if (crewCapacity < 0 || crewCapacity > REPAIRCREWLIMIT) return false;
  if (energy < 0 || energy > crewCapacity || !isPercent(percent) || carried < 0) return false;
  if (energy >= 1 && REPAIRPOINTLIMIT / energy < crewCapacity) return false;
  const int64_t product = energy * crewCapacity;
  // The earlier game kept this in 31 bits: split at the hundreds.
  const int64_t base = percent * (product / 100) + (percent * (product % 100)) / 100;
  if (carried > REPAIRPOINTLIMIT - base) return false;
  capacity = base + carried;
  return true;
}

bool REPAIRPREPAREOPERATIONALBUDGET(REPAIRRECORD& record, int64_t energy, int64_t crewCapacity, int64_t percent) {
  int64_t capacity = 0;
  if (!REPAIRCALCULATECAPACITY(energy, crewCapacity, percent, record.CARRIED, capacity)) return false;
  record.BUDGET = capacity;
  record.ROSTERCOUNT = 0;
  for (int64_t& slot : record.ROSTER) slot = 0;
  return true;
}

bool REPAIRINITIALIZE(REPAIRRECORD& record, int64_t energy, int64_t crewCapacity) {
  record.CARRIED = 0;
  return REPAIRPREPAREOPERATIONALBUDGET(record, energy, crewCapacity, 100);
}

int64_t REPAIRADDDEVICE(REPAIRRECORD& record, int64_t percent) {
  if (!isPercent(percent) || record.ROSTERCOUNT < 0 || record.ROSTERCOUNT >= GAMEMAXROSTER) return -1;
  const int64_t slot = record.ROSTERCOUNT;
  record.ROSTER[slot] = percent;
  record.ROSTERCOUNT += 1;
  return slot;
}

int64_t REPAIRAPPLY(REPAIRRECORD& record, int64_t slot, int64_t points) {
  if (!isRosterSlot(record, slot) || points < 1 || record.BUDGET < 1) return 0;
  const int64_t need = 100 - record.ROSTER[slot];
  if (need <= 0) return 0;
  const int64_t applied = smallest(points, record.BUDGET, need);
  record.ROSTER[slot] += applied;
  record.BUDGET -= applied;
  return applied;
}

bool DEVICECONDITIONBUILDREPAIRROSTER(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], REPAIRRECORD& record) {
  if (record.ROSTERCOUNT < 0 || record.ROSTERCOUNT > GAMEMAXROSTER) return false;
  int64_t fitted = 0;
  for (int64_t position = 0; position < DEVICEREPAIRORDERLENGTH; ++position) {
    int64_t kind = 0;
    if (DEVICECONDITIONGETREPAIRORDERKIND(position, kind) && conditions[kind].INSTALLED != 0) fitted += 1;
  }
  if (GAMEMAXROSTER - record.ROSTERCOUNT < fitted) return false;
  for (DEVICECONDITION& c : conditions) c.ROSTERSLOT = -1;
  for (int64_t position = 0; position < DEVICEREPAIRORDERLENGTH; ++position) {
    int64_t kind = 0;
    if (!DEVICECONDITIONGETREPAIRORDERKIND(position, kind) || conditions[kind].INSTALLED == 0) continue;
    const int64_t slot =
        REPAIRADDDEVICE(record, DEVICECONDITIONOPERATIONALPERCENT(kind, conditions[kind].DAMAGE));
    if (slot < 0) return false;
    conditions[kind].ROSTERSLOT = slot;
  }
  return true;
}

int64_t DEVICECONDITIONREPAIR(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], REPAIRRECORD& record, int64_t kind,
                              int64_t points) {
  if (!DEVICECONDITIONKINDISVALID(kind) || !DEVICECONDITIONKINDISREPAIRABLE(kind)) return 0;
  DEVICECONDITION& c = conditions[kind];
  if (c.INSTALLED == 0 || !isRosterSlot(record, c.ROSTERSLOT)) return 0;
  if (kind == SENSORS && !isPercent(c.DAMAGE)) {
    // Disrupted sensors hold damage above 100 (or a bonus below 0) that the
    // roster's percent cannot show: repair works on the damage itself.
    if (c.DAMAGE < 0 || points < 1 || record.BUDGET < 1) return 0;
    const int64_t applied = smallest(points, record.BUDGET, c.DAMAGE);
    c.DAMAGE -= applied;
    record.BUDGET -= applied;
    record.ROSTER[c.ROSTERSLOT] = DEVICECONDITIONOPERATIONALPERCENT(kind, c.DAMAGE);
    return applied;
  }
  const int64_t applied = REPAIRAPPLY(record, c.ROSTERSLOT, points);
  if (applied < 1) return 0;
  c.DAMAGE = 100 - record.ROSTER[c.ROSTERSLOT];
  return applied;
}

bool GAMEBUILDREPAIRROSTER(CLONESHIP& ship) {
  if (!DEVICECONDITIONBUILDREPAIRROSTER(ship.CONDITION, ship.REPAIR)) return false;
  if (ship.CONDITION[DEFLECTORS].INSTALLED != 0) {
    ship.DEFLECTORREPAIRINDEX = ship.CONDITION[DEFLECTORS].ROSTERSLOT;
  } else if (ship.DEFINED != 0) {
    // A ship built from a definition without deflectors has none to repair.
    ship.DEFLECTORREPAIRINDEX = -1;
    return true;
  } else {
    ship.DEFLECTORREPAIRINDEX = REPAIRADDDEVICE(ship.REPAIR, ship.DEFLECTOR.OPERATIONAL);
  }
  return ship.DEFLECTORREPAIRINDEX >= 0;
}

bool GAMEDAMCONREPAIRALLOCATIONISVALID(const CLONESHIP& ship, int64_t& budget) {
  budget = ship.REPAIR.BUDGET;
  if (budget < 1 || !WEAPONSSHIPHASBANK(ship, ship.DAMCONBANK)) return false;
  const int64_t allocated = ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED;
  return allocated >= 0 && allocated <= ship.DAMCONCAPACITY;
}

int64_t GAMECONSUMEDAMCONREPAIRALLOCATION(CLONESHIP& ship, int64_t budgetBefore) {
  // Without these checks a zero budget before would divide by zero and a
  // stored wild allocation would overflow the product.
  if (!WEAPONSSHIPHASBANK(ship, ship.DAMCONBANK) || budgetBefore < 1) return -1;
  int64_t& allocated = ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED;
  const int64_t budget = ship.REPAIR.BUDGET;
  if (allocated < 0 || budget < 0) return -1;
  int64_t product = 0;
  if (__builtin_mul_overflow(allocated, budget, &product)) return -1;
  allocated = product / budgetBefore;
  return allocated;
}

int64_t GAMEREPAIRSHIPCONDITION(CLONESHIP& ship, int64_t kind, int64_t points) {
  DEVICECONDITION savedConditions[GAMEDEVICEKINDS];
  for (int k = 0; k < GAMEDEVICEKINDS; ++k) savedConditions[k] = ship.CONDITION[k];
  const DEFLECTORRECORD savedDeflector = ship.DEFLECTOR;
  const REPAIRRECORD savedRepair = ship.REPAIR;
  auto restore = [&]() {
    for (int k = 0; k < GAMEDEVICEKINDS; ++k) ship.CONDITION[k] = savedConditions[k];
    ship.DEFLECTOR = savedDeflector;
    ship.REPAIR = savedRepair;
    return int64_t{0};
  };
  // A human crew's deflector repair gives reliability back twice: by the
  // band of the damage before the repair and by the band after it. Robot
  // crews restore none.
  const bool restoresReliability = ship.ROBOT == 0 && kind == DEFLECTORS;
  int64_t amount = 0;
  if (restoresReliability) {
    DEVICECONDITION& d = ship.CONDITION[DEFLECTORS];
    if (!DEFLECTORRESTORERELIABILITYFORREPAIR(d.DAMAGE, d.RELIABILITY, amount)) return restore();
  }
  const int64_t repaired = DEVICECONDITIONREPAIR(ship.CONDITION, ship.REPAIR, kind, points);
  if (repaired <= 0) return restore();
  if (restoresReliability) {
    DEVICECONDITION& d = ship.CONDITION[DEFLECTORS];
    if (!DEFLECTORRESTORERELIABILITYFORREPAIR(d.DAMAGE, d.RELIABILITY, amount)) return restore();
  }
  return repaired;
}

// The opening checks of every repair order: an active ship whose damage
// control may spend points now; b0 is the budget before the repair.
static CLONESHIP* repairingShip(GAMESTATE& game, int64_t ship, int64_t& b0) {
  b0 = 0;
  if (!GAMEISSHIPACTIVE(game, ship)) return nullptr;
  CLONESHIP& s = game.SHIPS[ship];
  return GAMEDAMCONREPAIRALLOCATIONISVALID(s, b0) ? &s : nullptr;
}

int64_t GAMEREPAIRSHIPDEVICE(GAMESTATE& game, int64_t ship, int64_t kind, int64_t points) {
  int64_t b0 = 0;
  CLONESHIP* s = repairingShip(game, ship, b0);
  if (s == nullptr) return 0;
  const int64_t repaired = GAMEREPAIRSHIPCONDITION(*s, kind, points);
  if (repaired <= 0) return 0;
  if (kind == DEFLECTORS) s->DEFLECTOR.OPERATIONAL = 100 - s->CONDITION[DEFLECTORS].DAMAGE;
  // The bank and budget that let the repair start let it pay too.
  if (s->ROBOT == 0) (void)GAMECONSUMEDAMCONREPAIRALLOCATION(*s, b0);
  return repaired;
}

int64_t GAMEREPAIRSHIPDEFLECTORS(GAMESTATE& game, int64_t ship, int64_t points) {
  int64_t b0 = 0;
  CLONESHIP* s = repairingShip(game, ship, b0);
  if (s == nullptr) return 0;
  int64_t repaired = 0;
  if (s->CONDITION[DEFLECTORS].INSTALLED != 0) {
    repaired = GAMEREPAIRSHIPCONDITION(*s, DEFLECTORS, points);
    if (repaired < 1) return 0;
    s->DEFLECTOR.OPERATIONAL = 100 - s->CONDITION[DEFLECTORS].DAMAGE;
  } else {
    repaired = REPAIRAPPLY(s->REPAIR, s->DEFLECTORREPAIRINDEX, points);
    if (repaired < 1) return 0;
    s->DEFLECTOR.OPERATIONAL = s->REPAIR.ROSTER[s->DEFLECTORREPAIRINDEX];
  }
  // Robot and human crews alike pay for a deflector repair.
  // The bank and budget that let the repair start let it pay too.
  (void)GAMECONSUMEDAMCONREPAIRALLOCATION(*s, b0);
  return repaired;
}

int64_t GAMEREPAIRSHIPPLAN(GAMESTATE& game, int64_t ship, const GAMEREPAIRPLAN& plan) {
  int64_t b0 = 0;
  CLONESHIP* s = repairingShip(game, ship, b0);
  if (s == nullptr) return 0;
  int64_t total = 0;
  if (!GAMEREPAIRPLANTOTAL(plan, total) || total < 1 || total > b0) return 0;
  // Every entry is checked before the first point is spent, so a plan that
  // asks too much of one device repairs nothing at all.
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) {
    const int64_t asked = plan.POINTS[k];
    if (asked <= 0) continue;
    const DEVICECONDITION& c = s->CONDITION[k];
    if (c.INSTALLED == 0 || !isRosterSlot(s->REPAIR, c.ROSTERSLOT)) return 0;
    if (100 - s->REPAIR.ROSTER[c.ROSTERSLOT] < asked) return 0;
  }
  const CLONESHIP saved = *s;
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) {
    const int64_t asked = plan.POINTS[k];
    if (asked <= 0) continue;
    if (GAMEREPAIRSHIPCONDITION(*s, k, asked) != asked) {
      *s = saved;
      return 0;
    }
  }
  if (plan.POINTS[DEFLECTORS] > 0) s->DEFLECTOR.OPERATIONAL = 100 - s->CONDITION[DEFLECTORS].DAMAGE;
  // The bank and budget that let the repair start let it pay too.
  if (s->ROBOT == 0) (void)GAMECONSUMEDAMCONREPAIRALLOCATION(*s, b0);
  return total;
}
