// Warp and impulse movement of the acting ship and their schedule, range and
// cost rules.
#include "rules/movement.h"

#include <cmath>

#include "common/numeric.h"
#include "rules/energy.h"
#include "rules/movementinternal.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "weapons/devices.h"

// Decides whether the acting ship may move, prices the move and shifts its world object. Two paths
// share the ten-sub-turn schedule drawn from SPEED but keep separate last-used sub-turns: warp
// spends one action and, when a bank is assigned, a fixed energy cost, while impulse spends energy
// by distance. The MOVEMENT functions are plain arithmetic on numbers or on one movement record;
// the GAME functions add the ship, its banks and its device conditions. Moves given as a target
// point are turned into a delta and handed to the delta moves, which do the spending.
// MOVEMENTINITIALIZE has to fill the record before the schedule tests mean anything.
static constexpr int64_t MOVEMENTACTIONDISTANCE = 40;
static constexpr double MOVEMENTLARGESTCOORDINATE = 1e12;
// Lets the straight displacement exceed the measured length a little: a measured 39.5 accepts a
// displacement of up to 40.5.
static constexpr double MOVEMENTMEASUREDSLACK = 1;
static constexpr int64_t MOVEMENTLARGESTCOST = 2147483647;

// Tested against the fixed limit as well as the count, so a count above GAMEMAXOBJECTS cannot let
// a larger index through.
static bool worldSlotIsValid(const GAMESTATE& game, int64_t slot) {
  return slot >= 0 && slot < game.WORLD.COUNT && slot < GAMEMAXOBJECTS;
}

// The acting ship's index when it is a ship of the match, else -1.
static int64_t actingShip(const GAMESTATE& game) {
  // Only the index range is settled here; whether the ship is still active is left to the callers.
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return -1;
  return ship;
}

bool MOVEMENTINITIALIZE(struct MOVEMENT& movement, int64_t speed) {
  if (speed < 0 || speed > 10) return false;
  movement.SPEED = static_cast<int32_t>(speed);
  movement.ACTIONSLEFT = static_cast<int32_t>(speed);
  // -1 lies below sub-turn 0, so the strict "last < subturn" tests accept the first sub-turn too.
  movement.LASTWARPSUBTURN = -1;
  movement.LASTIMPULSESUBTURN = -1;
  return true;
}

// Uses SPEED, not ACTIONSLEFT, so the answer stays the same as actions are spent: speed 6 gives
// 240.
int64_t MOVEMENTMAXIMUMTURNDISTANCE(const struct MOVEMENT& movement) {
  return static_cast<int64_t>(movement.SPEED) * MOVEMENTACTIONDISTANCE;
}

int64_t MOVEMENTMAXIMUMACTIONDISTANCE(const struct MOVEMENT& movement) {
  return movement.ACTIONSLEFT > 0 ? MOVEMENTACTIONDISTANCE : 0;
}

// Integer division spreads n entries over sub-turns 0..9 and puts the last one on 9. Speed 4 gives
// 9/4, 19/4, 29/4 and 39/4, which are sub-turns 2, 4, 7 and 9. Speed 0 is refused, so such a ship
// has no sub-turn for warp or impulse.
bool MOVEMENTSCHEDULECONTAINS(int64_t n, int64_t subturn) {
  if (n < 1 || n > 10 || subturn < 0 || subturn > 9) return false;
  for (int64_t i = 0; i < n; ++i)
    if ((10 * i + 9) / n == subturn) return true;
  return false;
}

// The strict comparison with LASTWARPSUBTURN allows one warp action per sub-turn, and none in a
// sub-turn before the last one used.
bool MOVEMENTACTIONISAVAILABLE(const struct MOVEMENT& movement, int64_t subturn) {
  return movement.ACTIONSLEFT >= 1 && movement.LASTWARPSUBTURN < subturn &&
         MOVEMENTSCHEDULECONTAINS(movement.SPEED, subturn);
}

bool MOVEMENTUSEACTION(struct MOVEMENT& movement) {
  if (movement.ACTIONSLEFT < 1) return false;
  movement.ACTIONSLEFT -= 1;
  return true;
}

bool MOVEMENTUSEACTIONATSUBTURN(struct MOVEMENT& movement, int64_t subturn) {
  // Availability is tested first, so a refused sub-turn costs no action.
  if (!MOVEMENTACTIONISAVAILABLE(movement, subturn) || !MOVEMENTUSEACTION(movement)) return false;
  movement.LASTWARPSUBTURN = static_cast<int32_t>(subturn);
  return true;
}

// ACTIONSLEFT plays no part: a ship that has spent its warp actions can still use impulse in its
// scheduled sub-turns.
bool MOVEMENTIMPULSEACTIONISAVAILABLE(const struct MOVEMENT& movement, int64_t subturn) {
  return movement.LASTIMPULSESUBTURN < subturn && MOVEMENTSCHEDULECONTAINS(movement.SPEED, subturn);
}

bool MOVEMENTEXHAUSTIMPULSEATSUBTURN(struct MOVEMENT& movement, int64_t subturn) {
  if (!MOVEMENTIMPULSEACTIONISAVAILABLE(movement, subturn)) return false;
  movement.LASTIMPULSESUBTURN = static_cast<int32_t>(subturn);
  return true;
}

// Undamaged, each whole cost held in the bank buys 5 units, so eight costs reach the cap. With
// energy 17, cost 3 and damage 20, 17 / 3 is 5, times 400 is 2000, and the reach is 20. Damage 100
// gives true with reach 0, so callers must test the reach as well.
bool MOVEMENTIMPULSEMAXIMUMDISTANCE(int64_t energy, int64_t cost, int64_t damage, int64_t& out) {
  out = 0;
  if (energy < 0 || cost < 1 || damage < 0 || damage > 100) return false;
  // Both factors are non-negative, so a product past the int64_t range is
  // far past the 40-unit cap: the cap is the answer, without overflowing.
  int64_t product = 0;
  if (!VDMULCHECKED(500 - 5 * damage, energy / cost, &product)) {
    out = MOVEMENTACTIONDISTANCE;
    return true;
  }
  const int64_t reach = product / 100;
  out = reach < MOVEMENTACTIONDISTANCE ? reach : MOVEMENTACTIONDISTANCE;
  return true;
}

// Distance is charged in whole fives. For distance 23, cost 3 and damage 20, 23 / 5 is 4, 3 * 4 *
// 120 is 1440, and the cost is 14. Damage therefore raises the price here while it also shortens
// the reach.
bool MOVEMENTIMPULSEENERGYCOST(int64_t distance, int64_t cost, int64_t damage, int64_t& out) {
  out = 0;
  if (distance < 1 || distance > MOVEMENTACTIONDISTANCE || cost <= 0 || damage < 0 || damage > 100) return false;
  // Tested before the limit is compared: a cost from a session file may be
  // large enough for the product to leave the int64_t range, and then it is
  // far beyond the limit anyway.
  int64_t e = 0;
  if (!VDMULCHECKED(cost, distance / 5, &e) || !VDMULCHECKED(e, damage + 100, &e)) return false;
  e /= 100;
  // Distances 1 to 4 divide to 0 fives and would otherwise be free.
  if (e < 1) e = 1;
  if (e > MOVEMENTLARGESTCOST) return false;
  out = e;
  return true;
}

bool MOVEMENTDESTINATIONISINSIDERANGE(double dx, double dy, double range) {
  if (std::isnan(dx) || std::isnan(dy) || std::isnan(range)) return false;
  if (range <= 0 || range > MOVEMENTLARGESTCOORDINATE) return false;
  // Also turns away infinite offsets, and keeps the squares below far inside the range of a
  // double.
  if (std::fabs(dx) > MOVEMENTLARGESTCOORDINATE || std::fabs(dy) > MOVEMENTLARGESTCOORDINATE) return false;
  const double d2 = dx * dx + dy * dy;
  // The edge counts as inside: (24, 32) gives 1600, which is accepted for range 40. A zero offset
  // is no move.
  return d2 > 0 && d2 <= range * range;
}

bool GAMECANACTIVESHIPMOVE(const GAMESTATE& game) {
  const int64_t ship = actingShip(game);
  if (ship < 0 || !GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!worldSlotIsValid(game, s.WORLDOBJECT)) return false;
  if (MOVEMENTMAXIMUMACTIONDISTANCE(s.MOVEMENT) <= 0 || !MOVEMENTACTIONISAVAILABLE(s.MOVEMENT, game.SUBTURN))
    return false;
  // A negative WARPBANK means warp moves need no energy.
  if (s.WARPBANK < 0) return true;
  return s.WARPCOST >= 1 && s.WARPBANK < s.ENERGY.BANKCOUNT && s.WARPBANK < GAMEMAXBANKS &&
         s.ENERGY.BANKS[s.WARPBANK].ALLOCATED >= s.WARPCOST;
}

// The measured length, not the displacement, is held to the action limit. Every test comes before
// the first write, and a failed energy payment undoes the action.
bool GAMEMOVEACTIVESHIPMEASURED(GAMESTATE& game, double dx, double dy, double measured) {
  const int64_t ship = actingShip(game);
  if (ship < 0) return false;
  if (std::isnan(dx) || std::isnan(dy) || std::isnan(measured) || !(measured > 0)) return false;
  CLONESHIP& s = game.SHIPS[ship];
  const double d = std::sqrt(dy * dy + dx * dx);
  // With no actions left the limit is 0, so every positive length is refused here.
  if (measured > static_cast<double>(MOVEMENTMAXIMUMACTIONDISTANCE(s.MOVEMENT))) return false;
  if (!(d <= measured + MOVEMENTMEASUREDSLACK) || !(d > 0)) return false;
  if (!GAMECANACTIVESHIPMOVE(game)) return false;
  const int32_t lastWarp = s.MOVEMENT.LASTWARPSUBTURN;
  if (!MOVEMENTUSEACTIONATSUBTURN(s.MOVEMENT, game.SUBTURN)) return false;
  if (s.WARPBANK < 0 || ENERGYUSE(s.ENERGY, s.WARPBANK, s.WARPCOST)) {
    // The slot was checked by GAMECANACTIVESHIPMOVE above; this index relies on it.
    WORLDOBJECT& o = game.WORLD.OBJECTS[s.WORLDOBJECT];
    o.X += dx;
    o.Y += dy;
    return true;
  }
  // The bank refused the cost, so the action and the sub-turn mark go back to what they were.
  s.MOVEMENT.ACTIONSLEFT += 1;
  s.MOVEMENT.LASTWARPSUBTURN = lastWarp;
  return false;
}

bool GAMEMOVEACTIVESHIP(GAMESTATE& game, double dx, double dy) {
  if (std::isnan(dx) || std::isnan(dy)) return false;
  return GAMEMOVEACTIVESHIPMEASURED(game, dx, dy, std::sqrt(dy * dy + dx * dx));
}

// A target beyond the action limit is refused; the ship does not travel part of the way.
bool GAMEMOVEACTIVESHIPTOWARD(GAMESTATE& game, double x, double y) {
  const int64_t ship = actingShip(game);
  if (ship < 0) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!worldSlotIsValid(game, s.WORLDOBJECT)) return false;
  const WORLDOBJECT& o = game.WORLD.OBJECTS[s.WORLDOBJECT];
  const double dx = x - o.X;
  const double dy = y - o.Y;
  if (!(std::sqrt(dy * dy + dx * dx) > 0)) return false;
  const int64_t range = MOVEMENTMAXIMUMACTIONDISTANCE(s.MOVEMENT);
  if (range == 0 || !MOVEMENTDESTINATIONISINSIDERANGE(dx, dy, static_cast<double>(range))) return false;
  return GAMEMOVEACTIVESHIP(game, dx, dy);
}

bool GAMEIMPULSECONDITIONALLOWSMOVEMENT(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[IMPULSEENGINES];
  // Not above reliability: equality still moves, unlike the strict test of
  // device usability.
  if (c.INSTALLED != 0) return c.DAMAGE >= 0 && c.DAMAGE <= 100 && c.DAMAGE <= c.RELIABILITY;
  // With no impulse engines installed, only a ship whose DEFINED is 0 may still move.
  return ship.DEFINED == 0;
}

// The damage the impulse rules count: the device's own when it is fitted.
static int64_t impulseDamage(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[IMPULSEENGINES];
  return c.INSTALLED != 0 ? c.DAMAGE : 0;
}

bool GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(const GAMESTATE& game, int64_t& out) {
  out = 0;
  const int64_t ship = actingShip(game);
  if (ship < 0 || !GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  // The bank count is bounded first, because the bank index is checked against it before BANKS is
  // read.
  if (s.ENERGY.BANKCOUNT < 0 || s.ENERGY.BANKCOUNT > GAMEMAXBANKS) return false;
  if (s.IMPULSEBANK < 0 || s.IMPULSEBANK >= s.ENERGY.BANKCOUNT || s.IMPULSECOST < 1) return false;
  if (!GAMEIMPULSECONDITIONALLOWSMOVEMENT(s)) return false;
  return MOVEMENTIMPULSEMAXIMUMDISTANCE(s.ENERGY.BANKS[s.IMPULSEBANK].ALLOCATED, s.IMPULSECOST, impulseDamage(s),
                                        out);
}

bool GAMECANACTIVESHIPIMPULSEMOVE(const GAMESTATE& game) {
  // The phase is tested here and not in the reach query, which therefore answers in other phases
  // too.
  if (game.PHASE != PHASE_OPERATIONS) return false;
  int64_t reach = 0;
  if (!GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(game, reach) || reach < 1) return false;
  const int64_t ship = actingShip(game);
  return MOVEMENTIMPULSEACTIONISAVAILABLE(game.SHIPS[ship].MOVEMENT, game.SUBTURN);
}

// Shorter moves leave impulse open, so several fit in one sub-turn, each with a reach worked out
// from the energy left. With energy 17, cost 3 and damage 20 the reach is 20; a move of 10 costs
// 7, and the remaining 10 give a reach of 12.
bool GAMEIMPULSEMOVEACTIVESHIP(GAMESTATE& game, double dx, double dy) {
  if (std::isnan(dx) || std::isnan(dy)) return false;
  const double limit = static_cast<double>(MOVEMENTACTIONDISTANCE);
  if (std::fabs(dx) > limit || std::fabs(dy) > limit) return false;
  const double length = std::sqrt(dy * dy + dx * dx);
  if (!(length > 0) || length > limit) return false;
  if (!GAMECANACTIVESHIPIMPULSEMOVE(game)) return false;
  int64_t reach = 0;
  if (!GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(game, reach)) return false;
  if (!MOVEMENTDESTINATIONISINSIDERANGE(dx, dy, static_cast<double>(reach))) return false;
  // The rounded length is what is paid for and compared with the reach. A length of 19.6 counts as
  // 20 and closes a reach of 20, while 0.3 rounds to 0 and is refused.
  const int64_t n = VDROUNDEVEN(length);
  if (n < 1 || n > reach) return false;
  const int64_t ship = actingShip(game);
  CLONESHIP& s = game.SHIPS[ship];
  if (!worldSlotIsValid(game, s.WORLDOBJECT)) return false;
  int64_t cost = 0;
  if (!MOVEMENTIMPULSEENERGYCOST(n, s.IMPULSECOST, impulseDamage(s), cost)) return false;
  // Both values are saved before the payment so that the failure branch below can put them back.
  const int64_t allocated = s.ENERGY.BANKS[s.IMPULSEBANK].ALLOCATED;
  const int32_t lastImpulse = s.MOVEMENT.LASTIMPULSESUBTURN;
  if (!ENERGYUSE(s.ENERGY, s.IMPULSEBANK, cost)) return false;
  // A move over the whole reach closes the impulse for the rest of the sub-turn.
  if (n == reach && !MOVEMENTEXHAUSTIMPULSEATSUBTURN(s.MOVEMENT, game.SUBTURN)) {
    s.ENERGY.BANKS[s.IMPULSEBANK].ALLOCATED = allocated;
    s.MOVEMENT.LASTIMPULSESUBTURN = lastImpulse;
    return false;
  }
  WORLDOBJECT& o = game.WORLD.OBJECTS[s.WORLDOBJECT];
  o.X += dx;
  o.Y += dy;
  return true;
}

bool GAMEIMPULSEMOVEACTIVESHIPTOWARD(GAMESTATE& game, double x, double y) {
  int64_t reach = 0;
  if (!GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(game, reach) || reach < 1) return false;
  const int64_t ship = actingShip(game);
  const CLONESHIP& s = game.SHIPS[ship];
  if (!worldSlotIsValid(game, s.WORLDOBJECT)) return false;
  const WORLDOBJECT& o = game.WORLD.OBJECTS[s.WORLDOBJECT];
  const double dx = x - o.X;
  const double dy = y - o.Y;
  if (std::isnan(dx) || std::isnan(dy)) return false;
  if (std::fabs(dx) > MOVEMENTLARGESTCOORDINATE || std::fabs(dy) > MOVEMENTLARGESTCOORDINATE) return false;
  if (!(std::sqrt(dy * dy + dx * dx) > 0)) return false;
  if (!MOVEMENTDESTINATIONISINSIDERANGE(dx, dy, static_cast<double>(reach))) return false;
  // The phase and the schedule have not been tested yet; the delta move does that and works out
  // the reach again.
  return GAMEIMPULSEMOVEACTIVESHIP(game, dx, dy);
}

bool GAMECALCULATESHIPAVAILABLEPOWER(const CLONESHIP& ship, int64_t& out) {
  out = 0;
  if (ship.MAINPOWER < 0 || ship.AUXPOWER < 0) return false;
  const DEVICECONDITION& main = ship.CONDITION[MAINPOWER];
  const DEVICECONDITION& aux = ship.CONDITION[AUXILIARYPOWER];
  // A source with output but no condition counts, undamaged: a ship without
  // a device model still has its power.
  const int64_t mainPresent = (main.INSTALLED != 0 || ship.MAINPOWER > 0) ? VDTRUE : VDFALSE;
  const int64_t auxPresent = (aux.INSTALLED != 0 || ship.AUXPOWER > 0) ? VDTRUE : VDFALSE;
  // A stored DAMAGE counts only while the source is installed.
  const int64_t mainDamage = main.INSTALLED != 0 ? main.DAMAGE : 0;
  const int64_t auxDamage = aux.INSTALLED != 0 ? aux.DAMAGE : 0;
  return ENERGYCALCULATEAVAILABLEPOWERFROMSOURCES(ship.MAINPOWER, mainDamage, mainPresent, ship.AUXPOWER, auxDamage,
                                                  auxPresent, out);
}
