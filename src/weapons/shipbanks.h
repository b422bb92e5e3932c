// Internal to the weapons rules: whether a bank field of a ship names one of
// its energy banks. A stored bank count beyond the array reads as full, so no
// rule indexes past it.
#pragma once
#include "rules/records.h"

[[nodiscard]] inline bool WEAPONSSHIPHASBANK(const CLONESHIP& ship, int64_t bank) {
  const int64_t banks = ship.ENERGY.BANKCOUNT < GAMEMAXBANKS ? ship.ENERGY.BANKCOUNT : GAMEMAXBANKS;
  return bank >= 0 && bank < banks;
}
