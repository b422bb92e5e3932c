// The robot sub-turn driver and the robots' weapon use.
#include "robots/driver.h"

#include "robots/plan.h"
#include "robots/relationships.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/devices.h"
#include "weapons/drones.h"
#include "weapons/firecontrol.h"
#include "weapons/plasma.h"
#include "weapons/pulser.h"

static constexpr double PRIMARYTOOCLOSEFORSECONDARY = 40;  // a primary this near takes every round
static constexpr int64_t DAMAGEDDEFLECTORS = 51;           // deflector damage that invites a second target
static constexpr double PLASMAPRIMARYRANGE = 200;
static constexpr int64_t PLASMASECONDARYRANGE = 300;
static constexpr int64_t NOLIMIT = -1;
static constexpr int64_t DRONESFEWESTFREERECORDS = 4;  // fewer free slots than this keep the racks shut

static int64_t slotsInUse(const GAMESTATE& game) {
  if (game.WORLD.COUNT < 0 || game.WORLD.COUNT > GAMEMAXOBJECTS) return 0;
  return game.WORLD.COUNT;
}

static bool slotIsValid(const GAMESTATE& game, int64_t slot) { return slot >= 0 && slot < slotsInUse(game); }

static bool shipInRange(const GAMESTATE& game, int64_t ship) {
  return ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS;
}

// The weapon routines fire through the acting ship's plans, so they only
// ever act for the acting ship: measuring from one ship and firing another's
// plan would be nonsense.
static bool isActingShip(const GAMESTATE& game, int64_t ship) {
  return shipInRange(game, ship) && OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game) == ship;
}

// A drone, plasma torpedo or hazard sits in the slot.
static bool isProjectileTarget(const GAMESTATE& game, int64_t slot) {
  return game.DRONES[slot].ACTIVE != 0 || game.PLASMAS[slot].ACTIVE != 0 || game.HAZARDS[slot].ACTIVE != 0;
}

static double slotDistance(const GAMESTATE& game, int64_t a, int64_t b) {
  return WORLDDISTANCE(game.WORLD.OBJECTS[a], game.WORLD.OBJECTS[b]);
}

// Within the ship's full sensor radius; a distance that is no number is not.
static bool withinSensors(const CLONESHIP& ship, double distance) { return distance <= ship.SENSORRADIUS; }

// Nothing the line of fire would strike stands between own and object. An
// asteroid field near the line costs a draw from the match's words, which
// stays drawn; a line that cannot be worked out is not clear and draws
// nothing.
static bool lineIsClear(GAMESTATE& game, int64_t own, int64_t object) {
  RANDOMWORDS words = game.RANDOMWORDS;
  int64_t hit = -1;
  if (!PULSERRESOLVEIMPACTWORLDOBJECT(game.WORLD, object, own, words, hit)) return false;
  game.RANDOMWORDS = words;
  return hit == object;
}

static bool beginPlan(GAMESTATE& game, int64_t kind) {
  switch (kind) {
    case WEAPON_PULSER: return GAMEBEGINACTIVEPULSERFIRECONTROL(game);
    case WEAPON_DISRUPTOR: return GAMEBEGINACTIVEDISRUPTORFIRECONTROL(game);
    case WEAPON_PHOTON: return GAMEBEGINACTIVEPHOTONFIRECONTROL(game);
    case WEAPON_DRONE: return GAMEBEGINACTIVEDRONEFIRECONTROL(game);
    default: return GAMEBEGINACTIVEPLASMAFIRECONTROL(game);
  }
}

static void cancelPlan(GAMESTATE& game, int64_t kind) {
  switch (kind) {
    case WEAPON_PULSER: GAMECANCELACTIVEPULSERFIRECONTROL(game); break;
    case WEAPON_DISRUPTOR: GAMECANCELACTIVEDISRUPTORFIRECONTROL(game); break;
    case WEAPON_PHOTON: GAMECANCELACTIVEPHOTONFIRECONTROL(game); break;
    case WEAPON_DRONE: GAMECANCELACTIVEDRONEFIRECONTROL(game); break;
    default: GAMECANCELACTIVEPLASMAFIRECONTROL(game); break;
  }
}

// The launches of the guided weapons, which draw from the match's words.
static int64_t commitPlan(GAMESTATE& game, int64_t kind) {
  return kind == WEAPON_DRONE ? GAMECOMMITACTIVEDRONEFIRECONTROL(game) : GAMECOMMITACTIVEPLASMAFIRECONTROL(game);
}

// The commit's rounds; a commit that fired nothing leaves its plan cancelled.
static int64_t commitOrCancel(GAMESTATE& game, int64_t kind) {
  const int64_t fired = commitPlan(game, kind);
  if (fired < 1) cancelPlan(game, kind);
  return fired;
}

// Opens the plan, puts `primaryRounds` at the primary and `secondaryRounds`
// at the secondary, and fires; the class of the primary serves an
// earlier-game ship for both targets.
static int64_t planAndFire(GAMESTATE& game, int64_t ship, int64_t kind, int64_t primary, int64_t primaryRounds,
                           int64_t secondary, int64_t secondaryRounds, int64_t contactClass) {
  if (!beginPlan(game, kind)) return 0;
  for (int64_t i = 0; i < primaryRounds; ++i)
    if (!GAMEALLOCATEROBOTWEAPONROUND(game, ship, primary, contactClass, kind)) {
      cancelPlan(game, kind);
      return 0;
    }
  for (int64_t i = 0; i < secondaryRounds; ++i)
    if (!GAMEALLOCATEROBOTWEAPONROUND(game, ship, secondary, contactClass, kind)) {
      cancelPlan(game, kind);
      return 0;
    }
  return commitOrCancel(game, kind);
}

bool GAMEALLOCATEROBOTWEAPONROUND(GAMESTATE& game, int64_t ship, int64_t object, int64_t contactClass, int64_t kind) {
  if (!shipInRange(game, ship)) return false;
  if (!GAMEISEARLIERGAMESHIP(game.SHIPS[ship])) contactClass = GAMEEVALUATETACTICALCONTACT(game, ship, object);
  return GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, object, kind, contactClass);
}

bool GAMEALLOCATEACTIVEROBOTDRONEROUND(GAMESTATE& game, int64_t ship, int64_t object) {
  if (!shipInRange(game, ship) || !slotIsValid(game, object)) return false;
  FIRECONTROLRECORD& plan = game.SHIPS[ship].FIRECONTROL[FIRECONTROLPLAN_DRONE];
  if (plan.OPEN == 0 || game.WORLD.OBJECTS[object].ACTIVE == 0) return false;
  return FIRECONTROLALLOCATEROUND(plan, object, GAMEEVALUATETACTICALCONTACT(game, ship, object));
}

int64_t GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(const GAMESTATE& game, int64_t ship, int64_t fallback) {
  if (!shipInRange(game, ship)) return -1;
  const CLONESHIP& s = game.SHIPS[ship];
  const bool earlier = GAMEISEARLIERGAMESHIP(s);
  if (earlier && (s.CLASSCHAR < 0 || s.CLASSCHAR > 255)) return -1;
  int64_t found = fallback;
  for (int64_t slot = 0; slot < slotsInUse(game); ++slot) {
    const int64_t other = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
    if (other < 0 || other == ship) continue;
    if (!earlier && !GAMEROBOTMAYATTACKSHIP(game, other)) continue;
    const DEVICECONDITION& deflectors = game.SHIPS[other].CONDITION[DEFLECTORS];
    if (deflectors.INSTALLED == 0 || deflectors.DAMAGE < DAMAGEDDEFLECTORS) continue;
    if (GAMEROBOTRELATIONSHIPFOROBJECT(game, ship, slot) == ROBOTHOSTILE) found = slot;
  }
  return found;
}

int64_t GAMEROBOTSECONDARYTARGETROUNDS(GAMESTATE& game, int64_t ship, int64_t own, int64_t primary,
                                       double primaryDistance, int64_t available, int64_t limit,
                                       int64_t& secondary) {
  secondary = GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(game, ship, primary);
  // A primary distance that is no number counts as near: no second target.
  if (!(primaryDistance > PRIMARYTOOCLOSEFORSECONDARY) || secondary < 0) return 0;
  if (!slotIsValid(game, secondary) || !slotIsValid(game, own)) return 0;
  const double x = slotDistance(game, own, secondary);
  if (!withinSensors(game.SHIPS[ship], x)) return 0;
  if (limit >= 0 && x > static_cast<double>(limit)) return 0;
  if (!lineIsClear(game, own, secondary)) return 0;
  if (available == 2 || available == 3) return 1;
  if (available == 4 || available == 5) return 2;
  return 0;
}

int64_t ROBOTDRONEROUNDSFORTARGET(int64_t available, int64_t freeRecords, bool projectileTarget) {
  if (available < 1 || freeRecords < DRONESFEWESTFREERECORDS) return 0;
  return projectileTarget ? available / 2 : available;
}

int64_t GAMERUNACTIVEROBOTPLASMA(GAMESTATE& game, int64_t ship) {
  if (!isActingShip(game, ship) || game.SHIPS[ship].CONCEALED != 0) return 0;
  const int64_t available = GAMEPLASMAROUNDSAVAILABLE(game, ship);
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (available <= 0 || !slotIsValid(game, own)) return 0;
  const int64_t primary = GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(game, ship, false);
  if (primary < 0) return 0;
  const double d = slotDistance(game, own, primary);
  int64_t primaryRounds = 0;
  if (d <= PLASMAPRIMARYRANGE && withinSensors(game.SHIPS[ship], d) && lineIsClear(game, own, primary))
    primaryRounds = GAMEROBOTPRIMARYTARGETROUNDS(available);
  int64_t secondary = -1;
  int64_t secondaryRounds =
      GAMEROBOTSECONDARYTARGETROUNDS(game, ship, own, primary, d, available, PLASMASECONDARYRANGE, secondary);
  // With no other ship to spread to, the second-target count is what the
  // primary gets.
  if (secondary == primary && secondaryRounds > 0) {
    primaryRounds = secondaryRounds;
    secondaryRounds = 0;
  }
  GAMELIMITROBOTGUIDEDTARGETPLAN(primary, primaryRounds, secondary, secondaryRounds, GAMECOUNTFREEGUIDEDRECORDS(game));
  if (primaryRounds + secondaryRounds <= 0) return 0;
  const int64_t contactClass = GAMEEVALUATETACTICALCONTACT(game, ship, primary);
  return planAndFire(game, ship, WEAPON_PLASMA, primary, primaryRounds, secondary, secondaryRounds, contactClass);
}

int64_t GAMERUNACTIVEROBOTDRONE(GAMESTATE& game, int64_t ship, int64_t target) {
  if (!isActingShip(game, ship) || game.SHIPS[ship].CONCEALED != 0) return 0;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!slotIsValid(game, target) || !slotIsValid(game, own) || game.WORLD.OBJECTS[target].ACTIVE == 0) return 0;
  if (!withinSensors(game.SHIPS[ship], slotDistance(game, own, target))) return 0;
  const int64_t freeRecords = GAMECOUNTFREEGUIDEDRECORDS(game);
  int64_t drones =
      ROBOTDRONEROUNDSFORTARGET(GAMEDRONEROUNDSAVAILABLE(game, ship), freeRecords, isProjectileTarget(game, target));
  if (drones > freeRecords) drones = freeRecords;
  if (drones < 1 || !beginPlan(game, WEAPON_DRONE)) return 0;
  for (int64_t i = 0; i < drones; ++i)
    if (!GAMEALLOCATEACTIVEROBOTDRONEROUND(game, ship, target)) {
      cancelPlan(game, WEAPON_DRONE);
      return 0;
    }
  return commitOrCancel(game, WEAPON_DRONE);
}
