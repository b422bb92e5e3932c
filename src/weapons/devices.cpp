// Device conditions: the kind tables, configuration, usability, residual hit
// arithmetic and the repair-roster mirror.
#include "weapons/devices.h"

// Kinds in the order the repair roster and the damage-control screen list them.
static constexpr int64_t REPAIRORDER[DEVICEREPAIRORDERLENGTH] = {
    MAINPOWER,     AUXILIARYPOWER, WARPDRIVE,       IMPULSEENGINES, SENSORS,         DAMAGECONTROL,
    SIGNALMASKING, TRACTORBEAM,    TRANSPORTERS,    DEFLECTORS,     PULSERS,         PHOTONTORPEDOES,
    DISRUPTORS,    PLASMATORPEDOES, DRONES,         HULLSTRUCTURE,
};

// Residual target codes 0..17; -1 where the code hits no device.
static constexpr int64_t RESIDUALTARGETKIND[18] = {
    -1, DAMAGECONTROL, SENSORS, AUXILIARYPOWER, IMPULSEENGINES, -1, PULSERS, DEFLECTORS, WARPDRIVE,
    MAINPOWER, TRACTORBEAM, TRANSPORTERS, DRONES, HULLSTRUCTURE, -1, PHOTONTORPEDOES, DISRUPTORS,
    PLASMATORPEDOES,
};

static constexpr int64_t RESIDUALDELTALOWEST = -5;
static constexpr int64_t RESIDUALDELTAHIGHEST = 4;

static bool isFitted(const DEVICECONDITION& c) { return c.INSTALLED != 0; }

bool DEVICECONDITIONKINDISVALID(int64_t kind) { return kind >= 0 && kind < GAMEDEVICEKINDS; }

bool DEVICECONDITIONKINDISREPAIRABLE(int64_t kind) { return DEVICECONDITIONKINDISVALID(kind) && kind != CIC; }

int64_t DEVICECONDITIONMAXIMUMDAMAGE(int64_t kind) {
  if (kind == AUXILIARYPOWER || kind == DAMAGECONTROL) return 80;
  if (kind == HULLSTRUCTURE) return 90;
  return 100;
}

bool DEVICECONDITIONDAMAGEISVALID(int64_t kind, int64_t damage) {
  if (kind == SENSORS || kind == CIC) return damage >= -128 && damage <= 127;
  return damage >= 0 && damage <= DEVICECONDITIONMAXIMUMDAMAGE(kind);
}

int64_t DEVICECONDITIONOPERATIONALPERCENT(int64_t kind, int64_t damage) {
  // A valid damage is at most a signed byte; a value from a damaged record is
  // held far from the int64_t limits so that 100 - damage cannot overflow.
  if (damage < -1000000 || damage > 1000000) damage = damage < 0 ? -1000000 : 1000000;
  const int64_t percent = 100 - damage;
  if (kind == SENSORS) return percent < 0 ? 0 : (percent > 100 ? 100 : percent);
  return percent;
}

int64_t DEVICECONDITIONARITHMETICDAMAGE(int64_t kind, int64_t damage) {
  if (kind != SENSORS) return damage;
  return damage < 0 ? 0 : (damage > 100 ? 100 : damage);
}

void DEVICECONDITIONINITIALIZE(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS]) {
  for (DEVICECONDITION& c : conditions) c = DEVICECONDITION{VDFALSE, 0, 0, -1};
}

bool DEVICECONDITIONCONFIGURE(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t kind, int64_t fitted,
                              int64_t reliability, int64_t damage) {
  if (!DEVICECONDITIONKINDISVALID(kind)) return false;
  if (reliability < 0 || reliability > 100) return false;
  if (!DEVICECONDITIONDAMAGEISVALID(kind, damage)) return false;
  conditions[kind] = DEVICECONDITION{fitted != 0 ? VDTRUE : VDFALSE, reliability, damage, -1};
  return true;
}

bool DEVICECONDITIONGETOPERATIONALPERCENT(const DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t kind,
                                          int64_t& percent) {
  percent = 0;
  if (!DEVICECONDITIONKINDISVALID(kind)) return false;
  const DEVICECONDITION& c = conditions[kind];
  if (!isFitted(c) || !DEVICECONDITIONDAMAGEISVALID(kind, c.DAMAGE)) return false;
  percent = DEVICECONDITIONOPERATIONALPERCENT(kind, c.DAMAGE);
  return true;
}

bool GAMEROBOTCONDITIONALLOWSALLOCATION(const CLONESHIP& ship, int64_t kind) {
  if (!DEVICECONDITIONKINDISVALID(kind)) return false;
  const DEVICECONDITION& c = ship.CONDITION[kind];
  // Strictly below: a device whose damage has reached its reliability is
  // unusable, unlike the weapon and sensor checks, which allow equality.
  if (isFitted(c)) return c.DAMAGE >= 0 && c.DAMAGE < c.RELIABILITY;
  return ship.DEFINED == 0;
}

bool GAMECONDITIONALLOWSUSE(const CLONESHIP& ship, int64_t kind) { return GAMEROBOTCONDITIONALLOWSALLOCATION(ship, kind); }

bool DEVICECONDITIONGETREPAIRORDERKIND(int64_t position, int64_t& kind) {
  kind = 0;
  if (position < 0 || position >= DEVICEREPAIRORDERLENGTH) return false;
  kind = REPAIRORDER[position];
  return true;
}

bool DEVICECONDITIONMAPRESIDUALTARGET(int64_t code, int64_t& kind) {
  kind = 0;
  if (code < 1 || code > 17 || RESIDUALTARGETKIND[code] < 0) return false;
  kind = RESIDUALTARGETKIND[code];
  return true;
}

bool RESIDUALDAMAGECALCULATECONDITION(int64_t damage, int64_t reliability, int64_t delta, int64_t maximum,
                                      int64_t& out) {
  out = 0;
  if (damage < 0 || damage > 100) return false;
  if (reliability < 0 || reliability > 100) return false;
  if (delta < RESIDUALDELTALOWEST || delta > RESIDUALDELTAHIGHEST) return false;
  if (maximum < 0 || maximum > 100 || damage > maximum) return false;
  const int64_t raised = damage + (100 - reliability) + delta;
  out = raised < 0 ? 0 : (raised > maximum ? maximum : raised);
  return true;
}

bool RESIDUALDAMAGECALCULATECRITICALCIC(int64_t damage, int64_t reliability, int64_t delta, int64_t& out) {
  out = 0;
  if (damage < -128 || damage > 127) return false;
  if (reliability < 0 || reliability > 100) return false;
  if (delta < RESIDUALDELTALOWEST || delta > RESIDUALDELTAHIGHEST) return false;
  // The earlier game kept this counter in a signed byte and let it wrap.
  int64_t x = (damage - reliability + delta + 100) % 256;
  if (x < 0) x += 256;
  if (x > 127) x -= 256;
  out = x;
  return true;
}

bool RESIDUALDAMAGECALCULATECOMMONDEVICE11(int64_t damage, int64_t reliability, int64_t delta, int64_t& out) {
  return RESIDUALDAMAGECALCULATECRITICALCIC(damage, reliability, delta, out);
}

int64_t DEVICECONDITIONAPPLYKIND(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t kind, int64_t delta) {
  if (!DEVICECONDITIONKINDISVALID(kind)) return DEVICEHIT_REFUSED;
  DEVICECONDITION& c = conditions[kind];
  if (!isFitted(c)) return DEVICEHIT_NOTFITTED;
  // Deflectors take no spread: every hit costs exactly 100 - reliability.
  const int64_t spread = kind == DEFLECTORS ? 0 : delta;
  int64_t damage = 0;
  if (!RESIDUALDAMAGECALCULATECONDITION(DEVICECONDITIONARITHMETICDAMAGE(kind, c.DAMAGE), c.RELIABILITY, spread,
                                        DEVICECONDITIONMAXIMUMDAMAGE(kind), damage))
    return DEVICEHIT_REFUSED;
  c.DAMAGE = damage;
  return DEVICEHIT_DAMAGED;
}

int64_t DEVICECONDITIONAPPLYRESIDUAL(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t code, int64_t delta) {
  int64_t kind = 0;
  if (!DEVICECONDITIONMAPRESIDUALTARGET(code, kind)) return DEVICEHIT_NODEVICE;
  return DEVICECONDITIONAPPLYKIND(conditions, kind, delta);
}

int64_t DEVICECONDITIONAPPLYSECONDARYRESIDUAL(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t code,
                                              int64_t delta, int64_t& kind) {
  kind = 0;
  if (code != 2 && code != 15 && code != 16 && code != 17) return DEVICEHIT_NODEVICE;
  int64_t target = 0;
  (void)DEVICECONDITIONMAPRESIDUALTARGET(code, target);  // the four codes above all map to a device
  const DEVICECONDITION& c = conditions[target];
  if (!isFitted(c)) return DEVICEHIT_NOTFITTED;
  if (DEVICECONDITIONARITHMETICDAMAGE(target, c.DAMAGE) == 100) {
    // A secondary device already wrecked passes the hit on to CIC.
    DEVICECONDITION& cic = conditions[CIC];
    int64_t wrapped = 0;
    if (!RESIDUALDAMAGECALCULATECRITICALCIC(cic.DAMAGE, cic.RELIABILITY, delta, wrapped)) return DEVICEHIT_REFUSED;
    cic.DAMAGE = wrapped;
    kind = CIC;
    return DEVICEHIT_DAMAGED;
  }
  const int64_t result = DEVICECONDITIONAPPLYKIND(conditions, target, delta);
  if (result == DEVICEHIT_DAMAGED) kind = target;
  return result;
}

// The roster slot a kind must hold: a slot inside the roster for a fitted
// repairable device, -1 for everything else.
static bool rosterSlotIsRight(const DEVICECONDITION& c, int64_t kind, const REPAIRRECORD& repair) {
  if (isFitted(c) && DEVICECONDITIONKINDISREPAIRABLE(kind))
    return c.ROSTERSLOT >= 0 && c.ROSTERSLOT < repair.ROSTERCOUNT;
  return c.ROSTERSLOT == -1;
}

static bool rosterCountIsValid(const REPAIRRECORD& repair) {
  return repair.ROSTERCOUNT >= 0 && repair.ROSTERCOUNT <= GAMEMAXROSTER;
}

bool DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(const DEVICECONDITION (&conditions)[GAMEDEVICEKINDS],
                                            REPAIRRECORD& repair) {
  if (!rosterCountIsValid(repair)) return false;
  // Every slot is checked before any is written, so a refusal changes nothing.
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k)
    if (!rosterSlotIsRight(conditions[k], k, repair)) return false;
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) {
    const DEVICECONDITION& c = conditions[k];
    if (isFitted(c) && DEVICECONDITIONKINDISREPAIRABLE(k))
      repair.ROSTER[c.ROSTERSLOT] = DEVICECONDITIONOPERATIONALPERCENT(k, c.DAMAGE);
  }
  return true;
}

bool DEVICECONDITIONSTATEISVALID(const DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], const REPAIRRECORD& repair) {
  if (!rosterCountIsValid(repair)) return false;
  // One bit per roster slot: every step of a hit checks the conditions, and
  // a cleared array of 64 flags each time cost more than the checks.
  static_assert(GAMEMAXROSTER <= 64, "the used roster slots fit one word");
  uint64_t used = 0;
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) {
    const DEVICECONDITION& c = conditions[k];
    if (c.INSTALLED != 0 && c.INSTALLED != -1) return false;
    if (c.RELIABILITY < 0 || c.RELIABILITY > 100) return false;
    if (!DEVICECONDITIONDAMAGEISVALID(k, c.DAMAGE)) return false;
    if (!rosterSlotIsRight(c, k, repair)) return false;
    if (isFitted(c) && DEVICECONDITIONKINDISREPAIRABLE(k)) {
      const uint64_t bit = uint64_t{1} << c.ROSTERSLOT;
      if ((used & bit) != 0) return false;
      used |= bit;
      if (repair.ROSTER[c.ROSTERSLOT] != DEVICECONDITIONOPERATIONALPERCENT(k, c.DAMAGE)) return false;
    }
  }
  int64_t previous = -1;
  for (int64_t kind : REPAIRORDER) {
    const DEVICECONDITION& c = conditions[kind];
    if (!isFitted(c)) continue;
    if (c.ROSTERSLOT <= previous) return false;
    previous = c.ROSTERSLOT;
  }
  return true;
}
