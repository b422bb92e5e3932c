// The energy pool of one ship: initialisation from the power sources, banks,
// their modes, the raw transfer and the mode steps, and spending.
#include "rules/energy.h"

#include "common/numeric.h"

static constexpr int64_t ENERGYLARGESTOUTPUT = 2147483647;

// A bank index is valid only inside BANKCOUNT, and BANKCOUNT itself is only
// trusted inside the 64 banks the record holds: a pool read from a damaged
// file must not lead us past the array.
static bool bankIsValid(const ENERGYPOOL& pool, int64_t bank) {
  if (pool.BANKCOUNT < 0 || pool.BANKCOUNT > GAMEMAXBANKS) return false;
  return bank >= 0 && bank < pool.BANKCOUNT;
}

bool ENERGYINITIALIZE(ENERGYPOOL& pool, int64_t total) {
  if (total < 0) return false;
  pool = ENERGYPOOL{};
  pool.TOTAL = total;
  pool.AVAILABLE = total;
  return true;
}

bool ENERGYCALCULATEAVAILABLEPOWER(int64_t power, int64_t damage, int64_t present, int64_t& out) {
  out = 0;
  if (power < 0 || damage < 0 || damage > 100) return false;
  if (present == 0) return true;
  // Split at the hundreds so the product cannot overflow for any power; the
  // loss is rounded down, so the output is rounded up.
  const int64_t loss = damage * (power / 100) + (damage * (power % 100)) / 100;
  out = power - loss;
  return true;
}

bool ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(int64_t power1, int64_t damage1, int64_t present1, int64_t power2,
                                              int64_t damage2, int64_t present2, int64_t& out) {
  out = 0;
  int64_t first = 0;
  int64_t second = 0;
  if (!ENERGYCALCULATEAVAILABLEPOWER(power1, damage1, present1, first)) return false;
  if (!ENERGYCALCULATEAVAILABLEPOWER(power2, damage2, present2, second)) return false;
  int64_t sum = 0;
  if (!VDADDCHECKED(first, second, &sum) || sum > ENERGYLARGESTOUTPUT) return false;
  out = sum;
  return true;
}

bool ENERGYINITIALIZEFROMPOWERSOURCES(ENERGYPOOL& pool, int64_t power1, int64_t damage1, int64_t present1,
                                      int64_t power2, int64_t damage2, int64_t present2) {
  int64_t total = 0;
  if (!ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(power1, damage1, present1, power2, damage2, present2, total))
    return false;
  return ENERGYINITIALIZE(pool, total);
}

int64_t ENERGYADDDEVICE(ENERGYPOOL& pool, int64_t required) {
  if (required < 0) return -1;
  if (pool.BANKCOUNT < 0 || pool.BANKCOUNT >= GAMEMAXBANKS) return -1;
  const int64_t bank = pool.BANKCOUNT;
  pool.BANKS[bank] = ENERGYBANK{required, 0, ENERGYMODEPLAIN};
  pool.BANKCOUNT += 1;
  return bank;
}

bool ENERGYCONFIGURELIMITEDBANK(ENERGYPOOL& pool, int64_t bank, int64_t step, int64_t limit) {
  if (!bankIsValid(pool, bank)) return false;
  ENERGYBANK& b = pool.BANKS[bank];
  if (step < 1 || step != b.REQUIRED) return false;
  if (limit < step || limit % step != 0) return false;
  if (b.ALLOCATED < 0 || b.ALLOCATED > limit || b.ALLOCATED % step != 0) return false;
  b.MODE = limit;
  return true;
}

bool ENERGYCONFIGUREDEFLECTORBANK(ENERGYPOOL& pool, int64_t bank, int64_t step) {
  if (!bankIsValid(pool, bank)) return false;
  ENERGYBANK& b = pool.BANKS[bank];
  if (step < 1 || step != b.REQUIRED) return false;
  if (b.ALLOCATED < 0 || (b.ALLOCATED > 0 && b.ALLOCATED < step)) return false;
  b.MODE = ENERGYMODEDEFLECTOR;
  return true;
}

bool ENERGYCONFIGUREWHOLESTEPBANK(ENERGYPOOL& pool, int64_t bank, int64_t step) {
  if (!bankIsValid(pool, bank)) return false;
  ENERGYBANK& b = pool.BANKS[bank];
  if (step < 1 || step != b.REQUIRED) return false;
  if (b.ALLOCATED < 0 || b.ALLOCATED % step != 0) return false;
  b.MODE = ENERGYMODEWHOLESTEP;
  return true;
}

bool ENERGYASSIGN(ENERGYPOOL& pool, int64_t bank, int64_t amount) {
  if (!bankIsValid(pool, bank)) return false;
  ENERGYBANK& b = pool.BANKS[bank];
  if (amount > pool.AVAILABLE) return false;
  if (amount == 0) return true;
  // ALLOCATED + amount < 0 is the "-amount > ALLOCATED" refusal without
  // forming -amount, which overflows for the most negative amount. A pool read
  // from a file may hold values near the limits: the transfer is refused
  // rather than wrapped.
  int64_t allocated = 0;
  int64_t available = 0;
  if (!VDADDCHECKED(b.ALLOCATED, amount, &allocated)) return false;
  if (amount < 0 && allocated < 0) return false;
  if (__builtin_sub_overflow(pool.AVAILABLE, amount, &available)) return false;
  b.ALLOCATED = allocated;
  pool.AVAILABLE = available;
  return true;
}

bool ENERGYADJUSTLIMITEDBANK(ENERGYPOOL& pool, int64_t bank, int64_t step, int64_t limit, int64_t direction) {
  if (!bankIsValid(pool, bank)) return false;
  if (step < 1 || limit < step || limit % step != 0) return false;
  if (direction != 1 && direction != -1) return false;
  const int64_t a = pool.BANKS[bank].ALLOCATED;
  if (a < 0 || a > limit) return false;
  if (direction < 0) {
    if (a < step) return false;
    return ENERGYASSIGN(pool, bank, -step);
  }
  if (a > limit - step || pool.AVAILABLE < step) return false;
  return ENERGYASSIGN(pool, bank, step);
}

bool ENERGYADJUSTCONFIGUREDBANK(ENERGYPOOL& pool, int64_t bank, int64_t direction) {
  if (!bankIsValid(pool, bank)) return false;
  if (direction != 1 && direction != -1) return false;
  const ENERGYBANK& b = pool.BANKS[bank];
  const int64_t r = b.REQUIRED;
  const int64_t a = b.ALLOCATED;
  if (b.MODE == ENERGYMODEPLAIN) return ENERGYASSIGN(pool, bank, direction);
  if (b.MODE == ENERGYMODEWHOLESTEP) {
    if (r < 1 || a < 0 || a % r != 0) return false;
    if (direction > 0) {
      if (pool.AVAILABLE < r) return false;
      return ENERGYASSIGN(pool, bank, r);
    }
    if (a < r) return false;
    return ENERGYASSIGN(pool, bank, -r);
  }
  if (b.MODE > 0) return ENERGYADJUSTLIMITEDBANK(pool, bank, r, b.MODE, direction);
  if (b.MODE == ENERGYMODEDEFLECTOR) {
    if (r < 1 || a < 0 || (a > 0 && a < r)) return false;
    if (direction > 0) return ENERGYASSIGN(pool, bank, a == 0 ? r : 1);
    if (a == 0) return false;
    return ENERGYASSIGN(pool, bank, a == r ? -r : -1);
  }
  return false;
}

bool ENERGYISOPERATIONAL(const ENERGYPOOL& pool, int64_t bank) {
  if (!bankIsValid(pool, bank)) return false;
  return pool.BANKS[bank].ALLOCATED >= pool.BANKS[bank].REQUIRED;
}

bool ENERGYUSE(ENERGYPOOL& pool, int64_t bank, int64_t amount) {
  if (!bankIsValid(pool, bank)) return false;
  if (amount < 1 || pool.BANKS[bank].ALLOCATED < amount) return false;
  pool.BANKS[bank].ALLOCATED -= amount;
  return true;
}
