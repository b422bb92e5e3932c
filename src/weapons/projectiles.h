// One drone or plasma torpedo record: emptying, filling from a launch or from
// saved values, the launch offset, damage to the projectile and one move
// toward a target position. The two families behave alike, except that a
// plasma torpedo's damage decays by 2 on every move after which it still
// flies (a last point of damage once it falls below 0). Refusals (false, or
// move result 0) leave the record unchanged.
#pragma once
#include "rules/records.h"

constexpr int64_t PROJECTILESTEP = 40;          // most units one move covers
constexpr double PROJECTILEARRIVAL = 10.0;      // nearer than this to the target is arrival
constexpr double PROJECTILEMAXDISTANCE = 32767.0;

// Results of one move.
enum PROJECTILEMOVE : int64_t {
  PROJECTILEMOVE_REFUSED = 0,
  PROJECTILEMOVE_FLYING = 1,
  PROJECTILEMOVE_ARRIVED = 2,
  PROJECTILEMOVE_SPENT = 3,
};

void DRONEPROJECTILEINITIALIZE(DRONEPROJECTILERECORD& record);
// Checks owner >= -1, target >= 0, slot >= 0, damage >= 0, strength >= 1,
// speed 1..10, 0 <= flown < range; then fills the record as active.
[[nodiscard]] bool DRONEPROJECTILERESTORE(DRONEPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                            int64_t damage, int64_t strength, int64_t speed, int64_t flown, int64_t range);
// A launch: a ship owner (not -1) and nothing flown yet.
[[nodiscard]] bool DRONEPROJECTILECONFIGURE(DRONEPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                              int64_t damage, int64_t strength, int64_t speed, int64_t range);
// out = 5 + coordinate - draw, for a draw 0..10.
[[nodiscard]] bool DRONEPROJECTILELAUNCHCOORDINATE(double coordinate, int64_t draw, double& out);
[[nodiscard]] bool DRONEPROJECTILEAPPLYDAMAGE(DRONEPROJECTILERECORD& record, int64_t damage, int64_t& destroyed);
// One move of at most 40 units toward (targetX, targetY); x and y are the
// projectile's position, updated in place.
int64_t DRONEPROJECTILEADVANCE(DRONEPROJECTILERECORD& record, double& x, double& y, double targetX, double targetY);

void PLASMAPROJECTILEINITIALIZE(PLASMAPROJECTILERECORD& record);
[[nodiscard]] bool PLASMAPROJECTILERESTORE(PLASMAPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                             int64_t damage, int64_t strength, int64_t speed, int64_t flown, int64_t range);
[[nodiscard]] bool PLASMAPROJECTILECONFIGURE(PLASMAPROJECTILERECORD& record, int64_t owner, int64_t target, int64_t slot,
                               int64_t damage, int64_t strength, int64_t speed, int64_t range);
[[nodiscard]] bool PLASMAPROJECTILELAUNCHCOORDINATE(double coordinate, int64_t draw, double& out);
[[nodiscard]] bool PLASMAPROJECTILEAPPLYDAMAGE(PLASMAPROJECTILERECORD& record, int64_t damage, int64_t& destroyed);
int64_t PLASMAPROJECTILEADVANCE(PLASMAPROJECTILERECORD& record, double& x, double& y, double targetX,
                                double targetY);
