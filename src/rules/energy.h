// Energy pool: the energy a ship's power sources give it for the current turn
// and the up to 64 banks it spreads that energy over during allocation, with
// the rules that step and spend what a bank holds. Every procedure refuses
// out-of-range arguments with false (or -1) and then leaves the pool exactly
// as it was. Moving energy between pool and bank keeps AVAILABLE plus the sum
// of every ALLOCATED unchanged; spending takes energy out for good.
//
// Bank modes (ENERGYBANK.MODE): 0 plain (steps of one); L > 0 limited
// (multiples of REQUIRED from 0 to L); -1 deflector (0, or at least REQUIRED);
// -2 whole-step (multiples of REQUIRED, no limit). Any other negative mode is
// never stepped.
#pragma once
#include "rules/records.h"

constexpr int64_t ENERGYMODEPLAIN = 0;
constexpr int64_t ENERGYMODEDEFLECTOR = -1;
constexpr int64_t ENERGYMODEWHOLESTEP = -2;

// TOTAL = AVAILABLE = total, no banks, all 64 banks zeroed; false when total < 0.
[[nodiscard]] bool ENERGYINITIALIZE(ENERGYPOOL& pool, int64_t total);

// The output of one power source after damage percent: the loss is damage
// percent of the power rounded down (power 255 at 33 percent yields 171).
// out is 0 for an absent source. False, with out 0, when power < 0 or damage
// is outside 0..100.
[[nodiscard]] bool ENERGYCALCULATEAVAILABLEPOWER(int64_t power, int64_t damage, int64_t present, int64_t& out);

// The sum of two sources' outputs; false, with out 0, when either source is
// refused or the sum exceeds 2147483647.
[[nodiscard]] bool ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(int64_t power1, int64_t damage1, int64_t present1, int64_t power2,
                                              int64_t damage2, int64_t present2, int64_t& out);

// ENERGYINITIALIZE with the combined output of the two sources.
[[nodiscard]] bool ENERGYINITIALIZEFROMPOWERSOURCES(ENERGYPOOL& pool, int64_t power1, int64_t damage1, int64_t present1,
                                      int64_t power2, int64_t damage2, int64_t present2);

// Appends a plain bank that needs `required` per use; its index, or -1 when
// required < 0 or the pool already holds 64 banks.
int64_t ENERGYADDDEVICE(ENERGYPOOL& pool, int64_t required);

// Mode configuration for match setup. step must equal the bank's REQUIRED and
// the current allocation must already be one the mode allows.
[[nodiscard]] bool ENERGYCONFIGURELIMITEDBANK(ENERGYPOOL& pool, int64_t bank, int64_t step, int64_t limit);
[[nodiscard]] bool ENERGYCONFIGUREDEFLECTORBANK(ENERGYPOOL& pool, int64_t bank, int64_t step);
[[nodiscard]] bool ENERGYCONFIGUREWHOLESTEPBANK(ENERGYPOOL& pool, int64_t bank, int64_t step);

// The raw transfer between pool and bank that setup, the robots and the
// allocation command use; it obeys no bank mode. Negative amounts go back to
// the pool. Refused when the pool or the bank does not hold the amount.
[[nodiscard]] bool ENERGYASSIGN(ENERGYPOOL& pool, int64_t bank, int64_t amount);

// One step (direction +1 or -1) of a limited bank with the given step and limit.
[[nodiscard]] bool ENERGYADJUSTLIMITEDBANK(ENERGYPOOL& pool, int64_t bank, int64_t step, int64_t limit, int64_t direction);

// One step (direction +1 or -1) in the bank's own mode: what a player's step
// commands use.
[[nodiscard]] bool ENERGYADJUSTCONFIGUREDBANK(ENERGYPOOL& pool, int64_t bank, int64_t direction);

// True when the bank holds at least what it needs; false for an invalid bank.
[[nodiscard]] bool ENERGYISOPERATIONAL(const ENERGYPOOL& pool, int64_t bank);

// Spends amount (at least 1) from the bank; AVAILABLE is never touched.
[[nodiscard]] bool ENERGYUSE(ENERGYPOOL& pool, int64_t bank, int64_t amount);
