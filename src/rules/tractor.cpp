// Tractor strength and range, the tractor's target rules, the nearest object
// to a point and the tractor move.
#include "rules/tractor.h"

#include <cmath>

#include "common/numeric.h"
#include "rules/energy.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/tractorinternal.h"
#include "rules/world.h"
#include "weapons/devices.h"

static constexpr int64_t TRACTORLONGESTMOVE = 40;          // per move, after rounding
static constexpr double TRACTORLARGESTDISTANCE = 2147483647;  // beyond it a distance is not measured
static constexpr double TRACTORLARGESTCOORDINATE = 1e12;
static constexpr int64_t TRACTORRESERVELIMIT = 6;           // a reserve of this much holds the target
static constexpr int64_t TRACTORLOCKEDCLASS = SHIPCLASSX;          // immovable to the earlier game's ships

static bool worldSlotIsValid(const GAMESTATE& game, int64_t slot) {
  return slot >= 0 && slot < game.WORLD.COUNT && slot < GAMEMAXOBJECTS;
}

static bool bankIsValid(const CLONESHIP& ship, int64_t bank) {
  const int64_t banks = ship.ENERGY.BANKCOUNT < GAMEMAXBANKS ? ship.ENERGY.BANKCOUNT : GAMEMAXBANKS;
  return bank >= 0 && bank < banks;
}

// A coordinate or radius a tractor rule accepts: a number within the map.
static bool isMapValue(double v) { return !std::isnan(v) && std::fabs(v) <= TRACTORLARGESTCOORDINATE; }

// A distance the tractor measures; a NaN fails the first test.
static bool isMeasurable(double d) { return d >= 0 && d <= TRACTORLARGESTDISTANCE; }

// The acting participant when it is an active ship, else -1.
static int64_t activeShip(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  return GAMEISSHIPACTIVE(game, ship) ? ship : -1;
}

// The tractor's damage percent, or -1 when the ship cannot use a tractor: an
// installed condition must hold a sound damage and reliability, and a defined
// ship without one has no tractor at all.
static int64_t tractorDamage(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[TRACTORBEAM];
  if (c.INSTALLED == 0) return ship.DEFINED != 0 ? -1 : 0;
  if (c.DAMAGE < 0 || c.DAMAGE > 100 || c.RELIABILITY < 0 || c.RELIABILITY > 100) return -1;
  return c.DAMAGE <= c.RELIABILITY ? c.DAMAGE : -1;
}

bool GAMETRACTORSTRENGTH(const CLONESHIP& ship, int64_t& units, int64_t& range) {
  units = 0;
  range = 0;
  const int64_t cost = ship.TRACTORCOST;
  if (!bankIsValid(ship, ship.TRACTORBANK) || cost < 1) return false;
  const ENERGYBANK& bank = ship.ENERGY.BANKS[ship.TRACTORBANK];
  if (bank.ALLOCATED < cost) return false;  // not even one move is powered
  if (bank.MODE <= 0 || bank.MODE % cost != 0) return false;
  const int64_t steps = bank.MODE / cost;  // the bank's capacity, not this turn's energy
  if (steps <= 0) return false;
  const int64_t damage = tractorDamage(ship);
  if (damage < 0) return false;
  // units x damage / 100, split so that a limit read from a save near the top
  // of the 64-bit range cannot overflow: with damage at most 100 neither part
  // exceeds the units.
  const int64_t reduction = steps / 100 * damage + steps % 100 * damage / 100;
  if (reduction < 0 || reduction > steps) return false;
  units = steps;
  range = steps - reduction;
  return true;
}

bool GAMEGETACTIVETRACTORRANGE(const GAMESTATE& game, int64_t& range) {
  range = 0;
  if (game.PHASE != PHASE_OPERATIONS) return false;
  const int64_t ship = activeShip(game);
  if (ship < 0) return false;
  int64_t units = 0;
  int64_t reach = 0;
  if (!GAMETRACTORSTRENGTH(game.SHIPS[ship], units, reach)) return false;
  range = reach;
  return true;
}

int64_t GAMEEVALUATEACTIVETRACTORTARGET(const GAMESTATE& game, int64_t target) {
  const int64_t ship = activeShip(game);
  if (ship < 0) return TRACTOR_NOSHIP;
  int64_t range = 0;
  if (!GAMEGETACTIVETRACTORRANGE(game, range)) return TRACTOR_NORANGE;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!worldSlotIsValid(game, own) || !worldSlotIsValid(game, target) || target == own ||
      game.WORLD.OBJECTS[target].ACTIVE == 0)
    return TRACTOR_NOCONTACT;
  const double d = WORLDDISTANCE(game.WORLD.OBJECTS[own], game.WORLD.OBJECTS[target]);
  if (!isMeasurable(d) || VDROUNDEVEN(d) > range) return TRACTOR_OUTOFRANGE;
  if (GAMEEVALUATETACTICALCONTACT(game, ship, target) != CONTACT_CLEAR) return TRACTOR_NOTCLEAR;
  if (!GAMEACTIVETRACTORTARGETHASLOWDEFLECTORS(game, target)) return TRACTOR_DEFLECTORS;
  if (!GAMEACTIVETRACTORTARGETISMOVABLE(game, ship, target)) return TRACTOR_IMMOVABLE;
  return TRACTOR_ALLOWED;
}

bool GAMECANACTIVESHIPTRACTORTARGET(const GAMESTATE& game, int64_t target) {
  return GAMEEVALUATEACTIVETRACTORTARGET(game, target) == TRACTOR_ALLOWED;
}

bool GAMEACTIVETRACTORTARGETHASLOWDEFLECTORS(const GAMESTATE& game, int64_t target) {
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, target);
  if (ship < 0) return true;
  if (WORLDOBJECTSHIELDSSUPPRESSED(game.WORLD, target)) return true;
  const int64_t reserve = game.SHIPS[ship].DEFLECTORRESERVE;
  return (reserve < 0 ? 0 : reserve) < TRACTORRESERVELIMIT;
}

bool GAMEACTIVETRACTORTARGETISMOVABLE(const GAMESTATE& game, int64_t ship, int64_t target) {
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return false;
  if (!worldSlotIsValid(game, target)) return false;
  const WORLDKIND kind = game.WORLD.OBJECTS[target].KIND;
  // A kind outside the world's twelve is nothing a tractor knows how to hold.
  if (kind != WORLDKIND_SHIP && kind != WORLDKIND_PROJECTILE && kind != WORLDKIND_STARBASE) return false;
  return !(GAMEISEARLIERGAMESHIP(game.SHIPS[ship]) && game.CLASSCHAR[target] == TRACTORLOCKEDCLASS);
}

int64_t GAMEFINDNEARESTACTIVETRACTORTARGET(const GAMESTATE& game, double x, double y, double radius) {
  if (!isMapValue(x) || !isMapValue(y) || !isMapValue(radius) || radius < 0) return -1;
  const int64_t ship = activeShip(game);
  if (ship < 0) return -1;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!worldSlotIsValid(game, own)) return -1;
  double best = radius * radius;
  int64_t taken = -1;
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    if (i == own || o.ACTIVE == 0) continue;
    const double d = (o.Y - y) * (o.Y - y) + (o.X - x) * (o.X - x);
    if (std::isnan(d) || d > best || (taken >= 0 && d >= best)) continue;
    taken = i;
    best = d;
  }
  return taken;
}

int64_t GAMEMOVEACTIVETRACTORTARGET(GAMESTATE& game, int64_t target, double x, double y) {
  const int64_t code = GAMEEVALUATEACTIVETRACTORTARGET(game, target);
  if (code != TRACTOR_ALLOWED) return code;
  if (!isMapValue(x) || !isMapValue(y)) return TRACTOR_BADPOINT;
  WORLDOBJECT& object = game.WORLD.OBJECTS[target];
  const double d = WORLDDISTANCE(WORLDPOSITION{object.X, object.Y}, WORLDPOSITION{x, y});
  // Rounded halves to even: 40.5 units is a move of 40, 40.6 is not allowed.
  if (!isMeasurable(d) || VDROUNDEVEN(d) > TRACTORLONGESTMOVE) return TRACTOR_TOOFAR;
  CLONESHIP& ship = game.SHIPS[activeShip(game)];
  if (!ENERGYUSE(ship.ENERGY, ship.TRACTORBANK, ship.TRACTORCOST)) return TRACTOR_NORANGE;
  // The last fallible step is behind us: the move itself cannot fail.
  object.X = x;
  object.Y = y;
  ship.CONCEALED = VDFALSE;
  return TRACTOR_ALLOWED;
}
