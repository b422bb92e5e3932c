// The energy allocation screen's row model: twelve fixed rows, one per kind
// of energy bank, which of them the allocating ship has (a row mask: bit r for
// row r, 4095 all twelve), the texts of the value columns, and the plus and
// minus buttons enabled by trying the rules' own step on a copy of the pool.
// The real pool is only ever read. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/rules.h"

constexpr int64_t ENERGYROWCOUNT = 12;
constexpr int64_t ENERGYALLROWS = 4095;

// What each row reads of the allocating ship.
struct ENERGYROWFIELDS {
  int64_t BANK;      // the ship's bank index for the row's device (-1 when it has none)
  int64_t QUANTITY;  // the explicit quantity for NUM (below 1: the bank's mode decides)
  int64_t COST;      // the energy of one step, for COST
};

// The row's word ("impulse" ... "disruptor").
std::string_view CLIENTENERGYROWWORD(int64_t row);
// "energy_" + the row's word; rows 0 to 11 only.
std::string CLIENTENERGYWIDGETSTEM(int64_t row);
// The row's name in the active vocabulary, and its not-fitted caption.
std::string CLIENTENERGYROWCAPTION(int64_t row);
std::string CLIENTENERGYROWNOTFITTEDCAPTION(int64_t row);
// The device kind whose operational percentage the row shows.
int64_t CLIENTENERGYROWDEVICEKIND(int64_t row);
ENERGYROWFIELDS CLIENTENERGYROWFIELDSOF(const CLONESHIP& ship, int64_t row);
// True when the bank index lies in 0 .. bank count - 1.
[[nodiscard]] bool CLIENTENERGYBANKFITTED(const ENERGYPOOL& pool, int64_t bank);

// The fitted rows of the allocating ship; 0 when none is allocating.
int64_t CLIENTENERGYALLOCATIONROWS(const GAMESTATE& game);
int64_t CLIENTENERGYROWCOUNT(int64_t mask);

std::string CLIENTENERGYOPERATIONALTEXT(const CLONESHIP& ship, int64_t kind);
std::string CLIENTENERGYBANKQUANTITYTEXT(const CLONESHIP& ship, int64_t bank, int64_t quantity);
std::string CLIENTENERGYCOSTTEXT(int64_t cost);
// The sensor radius rounded to the nearest whole number, halves to even.
int64_t CLIENTENERGYSENSORQUANTITY(double radius);

// Enables stem + "_plus" exactly when one +1 step of the bank is accepted on a
// copy of the pool, and stem + "_minus" likewise for -1.
void CLIENTENABLEENERGYADJUSTMENT(std::string_view stem, const ENERGYPOOL& pool, int64_t bank);
// The two trials alone.
[[nodiscard]] bool CLIENTENERGYSTEPACCEPTED(const ENERGYPOOL& pool, int64_t bank, int64_t direction);
