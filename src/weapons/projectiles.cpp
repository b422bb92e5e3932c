// Drone and plasma torpedo records. The two record types share one layout, so
// each procedure is written once over either and the plasma twin adds only
// its damage decay.
#include "weapons/projectiles.h"

#include <cmath>

#include "common/numeric.h"

namespace {

template <typename R>
void initialize(R& r) {
  r = R{};
  // 0 is a valid owner, target and slot, so an empty record needs -1 to mean none.
  r.OWNER = -1;
  r.TARGET = -1;
  r.SLOT = -1;
}

// Saved values and launches both come through here, so the limits on a record stand in one place.
// All of them are tested before the first write, which is what leaves a refused record unchanged.
// An owner of -1 is let through here and stopped in configure. Flown must be below range, so a
// range of 1 admits only 0 flown.
template <typename R>
bool restore(R& r, int64_t owner, int64_t target, int64_t slot, int64_t damage, int64_t strength, int64_t speed,
             int64_t flown, int64_t range) {
  if (owner < -1 || target < 0 || slot < 0 || damage < 0 || strength < 1 || speed < 1 || speed > 10 || flown < 0 ||
      range < 1 || flown >= range)
    return false;
  // Clears whatever the slot held before, so no field of an earlier projectile survives into this
  // one.
  initialize(r);
  r.ACTIVE = VDTRUE;
  r.OWNER = owner;
  r.TARGET = target;
  r.SLOT = slot;
  r.DAMAGE = damage;
  r.STRENGTH = strength;
  r.SPEED = speed;
  r.FLOWN = flown;
  r.RANGE = range;
  return true;
}

template <typename R>
bool configure(R& r, int64_t owner, int64_t target, int64_t slot, int64_t damage, int64_t strength, int64_t speed,
               int64_t range) {
  if (owner < 0) return false;
  return restore(r, owner, target, slot, damage, strength, speed, 0, range);
}

bool launchCoordinate(double coordinate, int64_t draw, double& out) {
  if (draw < 0 || draw > 10) return false;
  // The draw moves the coordinate by +5 to -5: from 100, a draw of 0 gives 105, 5 gives 100 and 10
  // gives 95.
  out = 5.0 + coordinate - static_cast<double>(draw);
  return true;
}

// Wears down the projectile's STRENGTH; the DAMAGE it carries is not touched. The output is
// cleared first, so a refused call also reports nothing destroyed.
template <typename R>
bool applyDamage(R& r, int64_t damage, int64_t& destroyed) {
  destroyed = VDFALSE;
  if (r.ACTIVE == 0 || r.STRENGTH < 1 || damage < 0) return false;
  // Damage equal to the strength destroys: at strength 10, damage 9 leaves 1 and damage 10 ends
  // the projectile. An active record thus never keeps a strength of 0 after a hit.
  if (damage < r.STRENGTH) {
    r.STRENGTH -= damage;
    return true;
  }
  r.STRENGTH = 0;
  r.ACTIVE = 0;
  destroyed = VDTRUE;
  return true;
}

// One move: measure, step, count the distance, then decide how the move ended. Each refusal comes
// before x, y or the record is written. Both endings that stop the flight clear ACTIVE, so a
// further call on that record is refused.
template <typename R>
int64_t advance(R& r, double& x, double& y, double targetX, double targetY) {
  if (r.ACTIVE == 0 || r.FLOWN < 0 || r.RANGE < 1) return PROJECTILEMOVE_REFUSED;
  const double dx = targetX - x;
  const double dy = targetY - y;
  const double distance = std::sqrt(dx * dx + dy * dy);
  // A position that is not finite cannot be flown toward; refuse it rather
  // than turn a NaN into a step.
  if (!std::isfinite(distance) || distance > PROJECTILEMAXDISTANCE) return PROJECTILEMOVE_REFUSED;
  // The step is whole units while the position is not: a distance of 25.4 gives a step of 25 and
  // stops 0.4 short. A distance of 0.3 gives a step of 0, and the projectile arrives without
  // moving.
  int64_t step = VDROUNDEVEN(distance);
  if (step > PROJECTILESTEP) step = PROJECTILESTEP;
  // The flown distance is checked before it grows, so a saved value near the
  // top of the range cannot overflow.
  if (r.FLOWN > INT64_MAX - step) return PROJECTILEMOVE_REFUSED;
  // Keeps a projectile already on its target from dividing by a distance of 0.
  if (step > 0 && distance > 0) {
    // Scales both differences by step / distance to keep the heading. A target 30 and 40 away is
    // at distance 50, so the step of 40 moves 24 and 32 and leaves exactly 10, which is not yet
    // arrival.
    x += dx * static_cast<double>(step) / distance;
    y += dy * static_cast<double>(step) / distance;
  }
  r.FLOWN += step;
  const double rx = targetX - x;
  const double ry = targetY - y;
  // Arrival is tested before range, so a projectile that reaches its target on the move that uses
  // up its range still strikes.
  if (std::sqrt(rx * rx + ry * ry) < PROJECTILEARRIVAL) {
    r.ACTIVE = 0;
    return PROJECTILEMOVE_ARRIVED;
  }
  // Flown equal to range is spent: with range 80, the first full move flies on and the second ends
  // the flight unless it arrives.
  if (r.FLOWN < r.RANGE) return PROJECTILEMOVE_FLYING;
  r.ACTIVE = 0;
  return PROJECTILEMOVE_SPENT;
}

}  // namespace

void DRONEPROJECTILEINITIALIZE(DRONEPROJECTILERECORD& record) { initialize(record); }
bool DRONEPROJECTILERESTORE(DRONEPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                            int64_t damage, int64_t strength, int64_t speed, int64_t flown, int64_t range) {
  return restore(record, owner, target, slot, damage, strength, speed, flown, range);
}
bool DRONEPROJECTILECONFIGURE(DRONEPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                              int64_t damage, int64_t strength, int64_t speed, int64_t range) {
  return configure(record, owner, target, slot, damage, strength, speed, range);
}
bool DRONEPROJECTILELAUNCHCOORDINATE(double coordinate, int64_t draw, double& out) {
  return launchCoordinate(coordinate, draw, out);
}
bool DRONEPROJECTILEAPPLYDAMAGE(DRONEPROJECTILERECORD& record, int64_t damage, int64_t& destroyed) {
  return applyDamage(record, damage, destroyed);
}
int64_t DRONEPROJECTILEADVANCE(DRONEPROJECTILERECORD& record, double& x, double& y, double targetX, double targetY) {
  return advance(record, x, y, targetX, targetY);
}

void PLASMAPROJECTILEINITIALIZE(PLASMAPROJECTILERECORD& record) { initialize(record); }
bool PLASMAPROJECTILERESTORE(PLASMAPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                             int64_t damage, int64_t strength, int64_t speed, int64_t flown, int64_t range) {
  return restore(record, owner, target, slot, damage, strength, speed, flown, range);
}
bool PLASMAPROJECTILECONFIGURE(PLASMAPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                               int64_t damage, int64_t strength, int64_t speed, int64_t range) {
  return configure(record, owner, target, slot, damage, strength, speed, range);
}
bool PLASMAPROJECTILELAUNCHCOORDINATE(double coordinate, int64_t draw, double& out) {
  return launchCoordinate(coordinate, draw, out);
}
bool PLASMAPROJECTILEAPPLYDAMAGE(PLASMAPROJECTILERECORD& record, int64_t damage, int64_t& destroyed) {
  return applyDamage(record, damage, destroyed);
}
int64_t PLASMAPROJECTILEADVANCE(PLASMAPROJECTILERECORD& record, double& x, double& y, double targetX,
                                double targetY) {
  // The decay follows the shared move and applies only to a torpedo still flying, so an arriving
  // one keeps the damage it brought into the move.
  const int64_t result = advance(record, x, y, targetX, targetY);
  if (result == PROJECTILEMOVE_FLYING) {
    // The torpedo weakens as it flies; once it falls below nothing it keeps a
    // last point of damage.
    record.DAMAGE -= 2;
    // Exactly 0 is left alone for one move: 4 goes to 2, 0, then 1, while 3 goes to 1 and stays
    // there, since 1 - 2 is again below 0.
    if (record.DAMAGE < 0) record.DAMAGE = 1;
  }
  return result;
}
