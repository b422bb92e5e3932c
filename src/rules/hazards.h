// One environmental hazard record (a proximity mine or a countermeasure pod):
// emptying, configuring, validation, damage to the hazard, the damage a mine
// deals at a distance and a pod's sensor disruption. They touch only the
// record and their arguments; refusals leave the record unchanged.
#pragma once
#include "rules/records.h"

constexpr int64_t HAZARDKINDMINE = 1;
constexpr int64_t HAZARDKINDPOD = 2;
constexpr int64_t HAZARDMINEDAMAGE = 50;
constexpr int64_t HAZARDMINESTRENGTH = 10;
constexpr int64_t HAZARDPODSTRENGTH = 20;
constexpr int64_t HAZARDMINERADIUS = 40;  // a mine harms nothing 40 units away or more

// The free form {0, 0, -1, -1, 0, 0}.
void ENVIRONMENTALHAZARDINITIALIZE(ENVIRONMENTALHAZARDRECORD& record);

// A fresh mine (damage 50, strength 10) or pod (damage 0, strength 20) owned
// by world slot `owner` in world slot `slot`; false for another kind, a slot
// outside 0..29 or an owner equal to the slot.
[[nodiscard]] bool ENVIRONMENTALHAZARDCONFIGURE(ENVIRONMENTALHAZARDRECORD& record, int64_t kind, int64_t owner, int64_t slot);

// True for the exact free form or a well-formed active mine or pod.
[[nodiscard]] bool ENVIRONMENTALHAZARDSTATEISVALID(const ENVIRONMENTALHAZARDRECORD& record);

// Weapon damage to the hazard; destroyed is -1 when its strength is used up
// (the caller then removes the world slot). False for an invalid or inactive
// record or a negative damage.
[[nodiscard]] bool ENVIRONMENTALHAZARDAPPLYDAMAGE(ENVIRONMENTALHAZARDRECORD& record, int64_t damage, int64_t& destroyed);

// The damage a mine deals at `distance`: 50 - distance below 40, else 0.
[[nodiscard]] bool ENVIRONMENTALHAZARDMINEDAMAGE(int64_t distance, int64_t& damage);

// A pod adds `points` (0..10) to a ship's sensor damage `current`
// (-128..127). The sum never falls below 0 and never rises past 100, so a
// disrupted array is at worst wrecked, never made better by wrapping round.
[[nodiscard]] bool ENVIRONMENTALHAZARDAPPLYSENSORDISRUPTION(int64_t current, int64_t points, int64_t& result);
