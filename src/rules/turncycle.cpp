// The turn cycle: allocation, the start of operations, the hand-over of the
// action and the continue after a turn.
#include "rules/turncycle.h"

#include "rules/energy.h"
#include "rules/masking.h"
#include "rules/status.h"
#include "weapons/shipbanks.h"

static constexpr int64_t TURNCYCLELARGESTCHARGE = 2147483647;

static int64_t bankAllocation(const CLONESHIP& ship, int64_t bank) { return ship.ENERGY.BANKS[bank].ALLOCATED; }

// The energy steps belong to the human ship allocating now and to no other.
static bool isAllocatingShip(const GAMESTATE& game, int64_t ship) {
  return ship >= 0 && ship == GAMEGETENERGYALLOCATIONSHIPINDEX(game);
}

bool GAMEASSIGNENERGY(GAMESTATE& game, int64_t ship, int64_t bank, int64_t amount) {
  if (!isAllocatingShip(game, ship)) return false;
  return ENERGYASSIGN(game.SHIPS[ship].ENERGY, bank, amount);
}

bool GAMEADJUSTENERGYBANK(GAMESTATE& game, int64_t ship, int64_t bank, int64_t direction) {
  if (!isAllocatingShip(game, ship)) return false;
  return ENERGYADJUSTCONFIGUREDBANK(game.SHIPS[ship].ENERGY, bank, direction);
}

bool GAMEASSIGNPLASMAENERGY(GAMESTATE& game, int64_t ship, int64_t amount) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!WEAPONSSHIPHASBANK(s, s.PLASMABANK)) return false;
  const int64_t charge = s.PLASMAENERGY;
  const int64_t projectors = s.PLASMACOUNT;
  if (charge < 1 || projectors < 1 || TURNCYCLELARGESTCHARGE / charge < projectors) return false;
  const int64_t full = charge * projectors;
  const int64_t held = bankAllocation(s, s.PLASMABANK);
  if (held < 0 || held > full) return false;
  // Compared without forming held + amount or -amount, which an amount near
  // the limits would overflow.
  if (amount > 0 && amount > full - held) return false;
  if (amount < 0 && amount < -held) return false;
  if ((held + amount) % charge != 0) return false;
  return GAMEASSIGNENERGY(game, ship, s.PLASMABANK, amount);
}

bool GAMEASSIGNDAMCONENERGY(GAMESTATE& game, int64_t ship, int64_t amount) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!WEAPONSSHIPHASBANK(s, s.DAMCONBANK)) return false;
  const int64_t held = bankAllocation(s, s.DAMCONBANK);
  // Capacity and allocation come from a record and may lie anywhere: a room
  // that does not fit 64 bits is refused, and -amount is never formed.
  int64_t room = 0;
  if (__builtin_sub_overflow(s.DAMCONCAPACITY, held, &room)) return false;
  if (amount > 0 && amount > room) return false;
  if (amount < 0 && (held < 0 || amount < -held)) return false;
  return GAMEASSIGNENERGY(game, ship, s.DAMCONBANK, amount);
}

bool GAMESHIPHASMASKINGDEFLECTORCONFLICT(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.MASKING.CONFIGURED == 0) return false;
  if (!WEAPONSSHIPHASBANK(s, s.DEFLECTORBANK) || !WEAPONSSHIPHASBANK(s, s.MASKING.BANK)) return false;
  return bankAllocation(s, s.DEFLECTORBANK) > 0 &&
         SIGNALMASKINGISPOWERED(s.MASKING, bankAllocation(s, s.MASKING.BANK));
}
