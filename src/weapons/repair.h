// Repair and damage control: the turn's repair budget, the repair roster that
// mirrors the operational percent of every repairable device, and the repair
// of devices and deflectors by points (one point restores one percent).
// Spending points uses up the damage-control energy in proportion.
//
// Refusals return 0 (or false, or -1 for a slot index) and leave the ship as
// it was: a single-condition repair restores its three records, a plan the
// whole ship.
#pragma once
#include "rules/commands.h"
#include "rules/records.h"

// p * e * c / 100 rounded down, plus the carried points; refused (out 0) for
// a crew capacity outside 0..46340, energy outside 0..crew capacity, a
// percent outside 0..100, negative carried points, or a sum above 2^31 - 1.
[[nodiscard]] bool REPAIRCALCULATECAPACITY(int64_t energy, int64_t crewCapacity, int64_t percent, int64_t carried,
                             int64_t& capacity);
// The budget of a new turn, with an empty roster.
[[nodiscard]] bool REPAIRPREPAREOPERATIONALBUDGET(REPAIRRECORD& record, int64_t energy, int64_t crewCapacity, int64_t percent);
// A new ship's record: nothing carried, an undamaged damage-control device.
[[nodiscard]] bool REPAIRINITIALIZE(REPAIRRECORD& record, int64_t energy, int64_t crewCapacity);
// Appends a roster slot holding percent 0..100; its index, or -1 when full.
[[nodiscard]] int64_t REPAIRADDDEVICE(REPAIRRECORD& record, int64_t percent);
// Raises one slot by up to points, within the budget and 100 %; the points applied.
int64_t REPAIRAPPLY(REPAIRRECORD& record, int64_t slot, int64_t points);

// Gives every fitted repairable device a roster slot, in repair order.
[[nodiscard]] bool DEVICECONDITIONBUILDREPAIRROSTER(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], REPAIRRECORD& record);
// Repairs one device through its roster slot; the points used.
int64_t DEVICECONDITIONREPAIR(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], REPAIRRECORD& record, int64_t kind,
                              int64_t points);
// The roster of a ship, with the slot that stands for its deflectors.
[[nodiscard]] bool GAMEBUILDREPAIRROSTER(CLONESHIP& ship);

// May the ship spend repair points now? out budget is the budget left.
[[nodiscard]] bool GAMEDAMCONREPAIRALLOCATIONISVALID(const CLONESHIP& ship, int64_t& budget);
// Leaves the damage-control bank the share of its energy that matches the
// budget left; the new allocation, or -1 (nothing changed) without a valid
// bank or a budget before of at least 1.
[[nodiscard]] int64_t GAMECONSUMEDAMCONREPAIRALLOCATION(CLONESHIP& ship, int64_t budgetBefore);
// Repairs one device condition, all or nothing; the points repaired.
int64_t GAMEREPAIRSHIPCONDITION(CLONESHIP& ship, int64_t kind, int64_t points);

