/*
 * Turns a ship's energy banks into what the allocation table shows: captions, value texts, a mask
 * of fitted rows, and enabled or disabled step buttons. The row number ties it together: it picks
 * an entry of the constant DEVICES table and a case in CLIENTENERGYROWFIELDSOF, which yields the
 * bank index, quantity and step cost. The bank index is then tested for being fitted before the
 * pool is read through it. Button states come from running the rules' step on a scratch copy, so
 * the ship's own pool stays unchanged.
 */
#include "client/screens/energymodel.h"

#include <cmath>
#include <memory>

#include "client/presentation/vocabulary.h"
#include "gui/core/widget.h"

namespace {

// The position in DEVICES is the row number, the mask bit and the case in CLIENTENERGYROWFIELDSOF,
// so reordering the entries means changing all of these together. WORD is also part of the widget
// ids.
struct ENERGYROWSPEC {
  const char* WORD;
  const char* OWN;
  const char* EARLIER;
  int64_t DEVICEKIND;
};

// The rows in their fixed order; the words are the DEVICES table.
constexpr ENERGYROWSPEC DEVICES[ENERGYROWCOUNT] = {
    {"impulse", "Maneuver drive", "Impulse Engines", 1},
    {"sensor", "Survey array", "Sensors", 4},
    {"masking", "Signal masking", "Cloak", 16},
    {"deflector", "Shields", "Deflectors", 7},
    {"damcon", "Repair crews", "Damage Control", 8},
    {"transporter", "Transfer shuttles", "Transporters", 6},
    {"tractor", "Tow field", "Tractor Beam", 5},
    {"pulser", "Pulse cannons", "Pulsers", 11},
    {"photon", "Burst missiles", "Photon Torpedoes", 12},
    {"warp", "Transit drive", "Warp Drive", 0},
    {"plasma", "Plasma launcher", "Plasma Torpedoes", 14},
    {"disruptor", "Arc cannons", "Disruptors", 13},
};

// An unfitted bank gives 0, which CLIENTENERGYCOSTTEXT shows as "--".
int64_t requiredOf(const ENERGYPOOL& pool, int64_t bank) {
  return CLIENTENERGYBANKFITTED(pool, bank) ? pool.BANKS[bank].REQUIRED : 0;
}

}  // namespace

std::string_view CLIENTENERGYROWWORD(int64_t row) { return DEVICES[row].WORD; }

std::string CLIENTENERGYWIDGETSTEM(int64_t row) { return std::string("energy_") + DEVICES[row].WORD; }

std::string CLIENTENERGYROWCAPTION(int64_t row) { return CLIENTPRESENTATIONTERM(DEVICES[row].OWN, DEVICES[row].EARLIER); }

std::string CLIENTENERGYROWNOTFITTEDCAPTION(int64_t row) {
  // Row 9 is the "warp" entry of DEVICES, so this number must follow that entry if it moves.
  return CLIENTENERGYROWCAPTION(row) + (row == 9 ? " (not required)" : " (not fitted)");
}

int64_t CLIENTENERGYROWDEVICEKIND(int64_t row) { return DEVICES[row].DEVICEKIND; }

int64_t CLIENTENERGYSENSORQUANTITY(double radius) {
  // A radius no count could hold reads as none; the bank's mode decides then.
  if (!std::isfinite(radius) || radius < 0.5 || radius > 1e15) return 0;
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. A radius of exactly 0.5 passes the
  // test above and gives 0, the same as none.
  return static_cast<int64_t>(std::nearbyint(radius));
}

// A quantity of 0 leaves the NUM text to the bank's mode. Rows 1, 3 and 4 take their step cost
// from the bank itself, the others from a field of the ship.
ENERGYROWFIELDS CLIENTENERGYROWFIELDSOF(const CLONESHIP& ship, int64_t row) {
  switch (row) {
    case 0: return {ship.IMPULSEBANK, 0, ship.IMPULSECOST};
    case 1: return {ship.SENSORBANK, CLIENTENERGYSENSORQUANTITY(ship.SENSORRADIUS), requiredOf(ship.ENERGY, ship.SENSORBANK)};
    case 2: return {ship.MASKING.BANK, ship.MASKING.FACTOR, ship.MASKING.STEP};
    case 3: return {ship.DEFLECTORBANK, ship.DEFLECTORCOUNT, requiredOf(ship.ENERGY, ship.DEFLECTORBANK)};
    case 4: return {ship.DAMCONBANK, ship.DAMCONCAPACITY, requiredOf(ship.ENERGY, ship.DAMCONBANK)};
    case 5: return {ship.TRANSPORTERBANK, 0, ship.TRANSPORTERCOST};
    case 6: return {ship.TRACTORBANK, 0, ship.TRACTORCOST};
    case 7: return {ship.PULSERBANK, ship.PULSERCOUNT, ship.PULSERENERGY};
    case 8: return {ship.PHOTONBANK, 0, ship.PHOTONENERGY};
    case 9: return {ship.WARPBANK, 0, ship.WARPCOST};
    case 10: return {ship.PLASMABANK, ship.PLASMACOUNT, ship.PLASMAENERGY};
    // Row 11, and also whatever number lies outside 0 to 10.
    default: return {ship.DISRUPTORBANK, ship.DISRUPTORCOUNT, ship.DISRUPTORENERGY};
  }
}

bool CLIENTENERGYBANKFITTED(const ENERGYPOOL& pool, int64_t bank) {
  // The count is capped, so a pool stating more than GAMEMAXBANKS banks still admits no index
  // beyond that limit.
  const int64_t count = pool.BANKCOUNT < GAMEMAXBANKS ? pool.BANKCOUNT : GAMEMAXBANKS;
  return bank >= 0 && bank < count;
}

int64_t CLIENTENERGYALLOCATIONROWS(const GAMESTATE& game) {
  const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(game);
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  int64_t mask = 0;
  // With only rows 0, 1 and 9 fitted the mask is 1 + 2 + 512 = 515.
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row)
    if (CLIENTENERGYBANKFITTED(s.ENERGY, CLIENTENERGYROWFIELDSOF(s, row).BANK)) mask |= int64_t{1} << row;
  return mask;
}

int64_t CLIENTENERGYROWCOUNT(int64_t mask) {
  int64_t count = 0;
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row)
    if (mask & (int64_t{1} << row)) ++count;
  return count;
}

std::string CLIENTENERGYOPERATIONALTEXT(const CLONESHIP& ship, int64_t kind) {
  int64_t percent = 0;
  if (!DEVICECONDITIONGETOPERATIONALPERCENT(ship.CONDITION, kind, percent)) return "--";
  return std::to_string(percent) + "%";
}

// An explicit quantity wins even before the bank is checked; otherwise the number is how many
// steps the mode holds.
std::string CLIENTENERGYBANKQUANTITYTEXT(const CLONESHIP& ship, int64_t bank, int64_t quantity) {
  if (quantity >= 1) return std::to_string(quantity);
  if (!CLIENTENERGYBANKFITTED(ship.ENERGY, bank)) return "--";
  const ENERGYBANK& b = ship.ENERGY.BANKS[bank];
  if (b.REQUIRED <= 0) return "--";
  if (b.MODE == ENERGYMODEWHOLESTEP) return "1";
  // The mode must be a whole multiple of the step: mode 6 with 2 required shows "3", mode 7 shows
  // "--".
  if (b.MODE < 1 || b.MODE % b.REQUIRED != 0) return "--";
  const int64_t steps = b.MODE / b.REQUIRED;
  return steps > 0 ? std::to_string(steps) : "--";
}

std::string CLIENTENERGYCOSTTEXT(int64_t cost) { return cost > 0 ? "-" + std::to_string(cost) : "--"; }

bool CLIENTENERGYSTEPACCEPTED(const ENERGYPOOL& pool, int64_t bank, int64_t direction) {
  // The pool is a few kilobytes: one reused copy, taken afresh for each trial.
  static ENERGYPOOL trial;
  trial = pool;
  // Only the acceptance is returned; the altered copy is overwritten by the next trial.
  return ENERGYADJUSTCONFIGUREDBANK(trial, bank, direction);
}

void CLIENTENABLEENERGYADJUSTMENT(std::string_view stem, const ENERGYPOOL& pool, int64_t bank) {
  std::string id(stem);
  const size_t base = id.size();
  id += "_plus";
  SETWIDGETENABLED(id, CLIENTENERGYSTEPACCEPTED(pool, bank, 1) ? -1 : 0);
  // Cuts "_plus" off again, so the second id is the stem with "_minus" alone.
  id.resize(base);
  id += "_minus";
  SETWIDGETENABLED(id, CLIENTENERGYSTEPACCEPTED(pool, bank, -1) ? -1 : 0);
}
