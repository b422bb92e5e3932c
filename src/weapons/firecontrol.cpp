// Fire control and weapon targeting.
#include "weapons/firecontrol.h"

#include "weapons/devices.h"

static constexpr int64_t CONTACTNONE = 0;
static constexpr int64_t CONTACTLEGACYDEGRADED = 1;  // accepted wherever a degraded contact is
static constexpr int64_t CONTACTCLEAR = 2;
static constexpr int64_t CONTACTDEGRADED = 4;

// Plan position and device kind of each weapon kind.
struct WEAPONENTRY {
  int64_t PLAN, DEVICE;
};
static constexpr WEAPONENTRY WEAPONS[] = {
    {FIRECONTROLPLAN_PULSER, PULSERS},          {FIRECONTROLPLAN_DISRUPTOR, DISRUPTORS},
    {FIRECONTROLPLAN_PHOTON, PHOTONTORPEDOES},  {FIRECONTROLPLAN_DRONE, DRONES},
    {FIRECONTROLPLAN_PLASMA, PLASMATORPEDOES},
};

// A stored count beyond the array is read as the array's size.
static int64_t targetCount(const FIRECONTROLRECORD& record) {
  return record.TARGETCOUNT < 0 ? 0 : (record.TARGETCOUNT > GAMEMAXOBJECTS ? GAMEMAXOBJECTS : record.TARGETCOUNT);
}

static bool isTargetSlot(const FIRECONTROLRECORD& record, int64_t slot) {
  return slot >= 0 && slot < targetCount(record);
}

bool FIRECONTROLINITIALIZE(FIRECONTROLRECORD& record, int64_t rounds, int64_t count) {
  if (rounds < 0 || count < 0 || count > GAMEMAXOBJECTS) return false;
  record.ROUNDSLEFT = rounds;
  record.TARGETCOUNT = count;
  for (int i = 0; i < GAMEMAXOBJECTS; ++i) {
    record.ROUNDS[i] = 0;
    record.CONTACTCLASS[i] = CONTACTNONE;
  }
  return true;
}

bool FIRECONTROLALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot, int64_t contactClass) {
  if (!isTargetSlot(record, slot) || record.ROUNDSLEFT <= 0) return false;
  if (contactClass != CONTACTLEGACYDEGRADED && contactClass != CONTACTCLEAR && contactClass != CONTACTDEGRADED)
    return false;
  // All rounds at one object share the class they were assigned with: the
  // commit sets the hit penalty from it.
  if (record.ROUNDS[slot] > 0 && record.CONTACTCLASS[slot] != contactClass) return false;
  record.ROUNDS[slot] += 1;
  record.CONTACTCLASS[slot] = contactClass;
  record.ROUNDSLEFT -= 1;
  return true;
}

bool FIRECONTROLDEALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot) {
  if (!isTargetSlot(record, slot) || record.ROUNDS[slot] <= 0) return false;
  record.ROUNDS[slot] -= 1;
  record.ROUNDSLEFT += 1;
  if (record.ROUNDS[slot] == 0) record.CONTACTCLASS[slot] = CONTACTNONE;
  return true;
}

bool FIRECONTROLREMOVETARGET(FIRECONTROLRECORD& record, int64_t slot) {
  if (!isTargetSlot(record, slot) || record.ROUNDS[slot] < 0 || record.ROUNDSLEFT < 0) return false;
  record.ROUNDSLEFT += record.ROUNDS[slot];
  record.ROUNDS[slot] = 0;
  record.CONTACTCLASS[slot] = CONTACTNONE;
  return true;
}

int64_t FIRECONTROLASSIGNEDROUNDS(const FIRECONTROLRECORD& record) {
  int64_t sum = 0;
  for (int64_t i = 0; i < targetCount(record); ++i) sum += record.ROUNDS[i];
  return sum;
}

void FIRECONTROLCANCEL(FIRECONTROLRECORD& record) {
  for (int64_t i = 0; i < targetCount(record); ++i) {
    record.ROUNDSLEFT += record.ROUNDS[i];
    record.ROUNDS[i] = 0;
    record.CONTACTCLASS[i] = CONTACTNONE;
  }
}

bool WEAPONKINDISVALID(int64_t kind) { return kind >= WEAPON_PULSER && kind <= WEAPON_PLASMA; }

bool WEAPONREQUIRESDIRECTFIRE(int64_t kind) { return kind == WEAPON_PULSER || kind == WEAPON_DISRUPTOR; }

bool WEAPONCANTARGETCONTACT(int64_t kind, int64_t contactClass) {
  if (!WEAPONKINDISVALID(kind)) return false;
  if (kind == WEAPON_DISRUPTOR || kind == WEAPON_PHOTON)
    return contactClass == CONTACTLEGACYDEGRADED || contactClass == CONTACTCLEAR || contactClass == CONTACTDEGRADED;
  return contactClass == CONTACTCLEAR;
}

int64_t WEAPONFIRECONTROLPLAN(int64_t kind) { return WEAPONKINDISVALID(kind) ? WEAPONS[kind].PLAN : -1; }

bool GAMEPULSERCONDITIONALLOWSFIRE(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[PULSERS];
  return ship.PULSERDAMAGE >= 1 && ship.PULSERCOUNT >= 1 && c.INSTALLED != 0 && c.DAMAGE >= 0 &&
         c.RELIABILITY >= c.DAMAGE;
}

bool GAMEDISRUPTORCONDITIONALLOWSFIRE(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[DISRUPTORS];
  return ship.DISRUPTORDAMAGE >= 1 && ship.DISRUPTORACCURACY >= 0 && ship.DISRUPTORACCURACY <= 100 &&
         c.INSTALLED != 0 && c.DAMAGE >= 0 && c.DAMAGE <= c.RELIABILITY;
}

bool GAMEDRONECONDITIONALLOWSFIRE(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[DRONES];
  return ship.DRONEFITTED != 0 && ship.DRONEHOLD == 0 && ship.DRONEDAMAGE >= 0 && ship.DRONESTRENGTH >= 1 &&
         ship.DRONECOUNT >= 1 && ship.DRONESPEED >= 1 && ship.DRONESPEED <= 10 && ship.DRONERANGE >= 1 &&
         c.INSTALLED != 0 && c.DAMAGE >= 0 && c.DAMAGE <= c.RELIABILITY;
}
