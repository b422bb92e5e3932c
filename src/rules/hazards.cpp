// Procedures on one mine or countermeasure-pod record.
#include "rules/hazards.h"

static constexpr int64_t SENSORDAMAGEWRECKED = 100;

// Rejects -1, the value a free record keeps in OWNER and SLOT.
static bool slotInWorld(int64_t slot) { return slot >= 0 && slot < GAMEMAXOBJECTS; }

void ENVIRONMENTALHAZARDINITIALIZE(ENVIRONMENTALHAZARDRECORD& record) {
  record.ACTIVE = 0;
  record.KIND = 0;
  record.OWNER = -1;
  record.SLOT = -1;
  record.DAMAGE = 0;
  record.STRENGTH = 0;
}

// Both checks come before the first write, so a refused call cannot leave a half-filled record.
// Resetting first means nothing from the previous use of the record survives.
bool ENVIRONMENTALHAZARDCONFIGURE(ENVIRONMENTALHAZARDRECORD& record, int64_t kind, int64_t owner, int64_t slot) {
  if (kind != HAZARDKINDMINE && kind != HAZARDKINDPOD) return false;
  if (!slotInWorld(owner) || !slotInWorld(slot) || owner == slot) return false;
  ENVIRONMENTALHAZARDINITIALIZE(record);
  record.ACTIVE = VDTRUE;
  record.KIND = kind;
  record.OWNER = owner;
  record.SLOT = slot;
  record.DAMAGE = kind == HAZARDKINDMINE ? HAZARDMINEDAMAGE : 0;
  record.STRENGTH = kind == HAZARDKINDMINE ? HAZARDMINESTRENGTH : HAZARDPODSTRENGTH;
  return true;
}

bool ENVIRONMENTALHAZARDSTATEISVALID(const ENVIRONMENTALHAZARDRECORD& record) {
  if (record.ACTIVE == 0) {
    return record.KIND == 0 && record.OWNER == -1 && record.SLOT == -1 && record.DAMAGE == 0 &&
           record.STRENGTH == 0;
  }
  if (record.ACTIVE != VDTRUE) return false;
  // A strength of 0 is refused for an active record below, because a hazard that loses its last
  // point becomes inactive.
  if (!slotInWorld(record.OWNER) || !slotInWorld(record.SLOT) || record.OWNER == record.SLOT) return false;
  if (record.KIND == HAZARDKINDMINE)
    return record.DAMAGE == HAZARDMINEDAMAGE && record.STRENGTH >= 1 && record.STRENGTH <= HAZARDMINESTRENGTH;
  if (record.KIND == HAZARDKINDPOD)
    return record.DAMAGE == 0 && record.STRENGTH >= 1 && record.STRENGTH <= HAZARDPODSTRENGTH;
  return false;
}

bool ENVIRONMENTALHAZARDAPPLYDAMAGE(ENVIRONMENTALHAZARDRECORD& record, int64_t damage, int64_t& destroyed) {
  destroyed = 0;
  if (!ENVIRONMENTALHAZARDSTATEISVALID(record) || record.ACTIVE == 0 || damage < 0) return false;
  // The strict comparison keeps an active hazard at strength 1 or more, as validation demands: a
  // fresh mine hit for 9 stays with 1, hit for 10 it is destroyed.
  if (damage < record.STRENGTH) {
    record.STRENGTH -= damage;
    return true;
  }
  // KIND, OWNER, SLOT and DAMAGE stay as they were, so the record does not count as free until
  // ENVIRONMENTALHAZARDINITIALIZE has run on it.
  record.STRENGTH = 0;
  record.ACTIVE = 0;
  destroyed = VDTRUE;
  return true;
}

bool ENVIRONMENTALHAZARDMINEDAMAGE(int64_t distance, int64_t& damage) {
  damage = 0;
  if (distance < 0) return false;
  // Damage stops abruptly at the radius: distance 39 still gives 11, distance 40 gives 0 rather
  // than 10.
  if (distance >= HAZARDMINERADIUS) return true;
  damage = HAZARDMINEDAMAGE - distance;
  return true;
}

bool ENVIRONMENTALHAZARDAPPLYSENSORDISRUPTION(int64_t current, int64_t points, int64_t& result) {
  // Set ahead of the checks, so a refusal hands back the sensor damage unchanged.
  result = current;
  if (current < -128 || current > 127 || points < 0 || points > 10) return false;
  int64_t s = current + points;
  // A negative current can stay below 0 after the addition: -5 with 3 points gives -2, reported as
  // 0.
  if (s < 0) s = 0;
  // The earlier arithmetic wrapped at 128 (120 + 10 gave -126), which left a
  // wrecked array reading as better than whole and put the ship's sensor
  // damage outside what the damage rules accept. Disruption saturates at
  // wrecked instead, and a value already past it is left as it is.
  if (s > SENSORDAMAGEWRECKED) s = current > SENSORDAMAGEWRECKED ? current : SENSORDAMAGEWRECKED;
  result = s;
  return true;
}
