// Disruptor fire.
#include "weapons/disruptor.h"

#include "rules/world.h"

static constexpr int64_t DISRUPTORLARGESTDISTANCE = 32767;
static constexpr int64_t DISRUPTORDISTANCEDIVISOR = 10;    // of the threshold
static constexpr int64_t DISRUPTORFALLOFFDIVISOR = 120;    // one point of damage per 120 units
static constexpr int64_t DISRUPTORSPLASHDIVISOR = 4;
static constexpr int64_t DISRUPTORSCATTERBOUND = 20;       // a draw 0..19, offset -10..9
static constexpr int64_t DISRUPTORSCATTERCENTRE = 10;
static constexpr int64_t DISRUPTORCOORDINATELOW = -32768;
static constexpr int64_t DISRUPTORCOORDINATEHIGH = 32767;
static constexpr int64_t DISRUPTORROLLBOUND = 100;
static constexpr int64_t CONTACTLEGACYDEGRADED = 1;
static constexpr int64_t CONTACTCLEAR = 2;
static constexpr int64_t CONTACTDEGRADED = 4;
static constexpr int64_t IONNEBULABONUS = 15;  // for each of shooter and target

static bool isPercent(int64_t value) { return value >= 0 && value <= 100; }

static bool isDistance(int64_t distance) { return distance >= 0 && distance <= DISRUPTORLARGESTDISTANCE; }

bool DISRUPTORCALCULATEMISSTHRESHOLD(int64_t accuracy, int64_t deviceDamage, int64_t distance, int64_t penalty,
                                     int64_t& out) {
  out = 0;
  if (!isPercent(accuracy) || !isPercent(deviceDamage) || !isDistance(distance)) return false;
  if (penalty != 0 && penalty != 50 && penalty != 90) return false;
  out = penalty + deviceDamage / 2 + distance / DISRUPTORDISTANCEDIVISOR - accuracy + 100;
  return true;
}

bool DISRUPTORROLLHITS(int64_t threshold, int64_t roll, int64_t& hit) {
  hit = VDFALSE;
  if (roll < 0 || roll >= DISRUPTORROLLBOUND) return false;
  hit = threshold < 0 || threshold <= roll + 1 ? VDTRUE : VDFALSE;
  return true;
}

bool DISRUPTORCALCULATEDAMAGE(int64_t damage, int64_t distance, int64_t& out) {
  out = 0;
  if (damage < 1 || !isDistance(distance)) return false;
  const int64_t dealt = damage - distance / DISRUPTORFALLOFFDIVISOR;
  out = dealt < 0 ? 0 : dealt;
  return true;
}

bool DISRUPTORCALCULATESPLASHDAMAGE(int64_t damage, int64_t& out) {
  out = 0;
  if (damage < 0) return false;
  out = damage / DISRUPTORSPLASHDIVISOR;
  return true;
}

bool DISRUPTORCALCULATESCATTERCOORDINATE(int64_t coordinate, int64_t draw, int64_t& out) {
  out = 0;
  if (draw < 0 || draw >= DISRUPTORSCATTERBOUND) return false;
  if (coordinate < DISRUPTORCOORDINATELOW || coordinate > DISRUPTORCOORDINATEHIGH) return false;
  const int64_t scattered = coordinate + draw - DISRUPTORSCATTERCENTRE;
  if (scattered < DISRUPTORCOORDINATELOW || scattered > DISRUPTORCOORDINATEHIGH) return false;
  out = scattered;
  return true;
}

bool GAMEGETDEGRADEDCONTACTPENALTY(int64_t contactClass, int64_t penalty, int64_t& out) {
  out = 0;
  if (penalty < 0) return false;
  if (contactClass == CONTACTCLEAR) return true;
  if (contactClass != CONTACTLEGACYDEGRADED && contactClass != CONTACTDEGRADED) return false;
  out = penalty;
  return true;
}

int64_t GAMEIONNEBULAACCURACYBONUS(const WORLD& world, int64_t shooter, int64_t target) {
  int64_t bonus = 0;
  if (WORLDOBJECTINHAZARD(world, shooter, WORLDKIND_IONNEBULA)) bonus += IONNEBULABONUS;
  if (WORLDOBJECTINHAZARD(world, target, WORLDKIND_IONNEBULA)) bonus += IONNEBULABONUS;
  return bonus;
}
