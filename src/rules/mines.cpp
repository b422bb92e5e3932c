// Creation, deployment, sensor disruption and the sub-turn steps of mines and
// countermeasure pods.
#include "rules/mines.h"

#include <cmath>

#include "common/numeric.h"
#include "robots/relationships.h"
#include "rules/energy.h"
#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "rules/random.h"
#include "rules/removal.h"
#include "rules/removalinternal.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "rules/temporaryslots.h"
#include "rules/transporter.h"
#include "rules/world.h"
#include "weapons/damageroute.h"
#include "weapons/devices.h"
#include "weapons/effects.h"

static constexpr double HAZARDLARGESTCOORDINATE = 1e12;
static constexpr const char* HAZARDMINENAME = "Proximity Mine";
static constexpr const char* HAZARDPODNAME = "Countermeasure Pod";
static constexpr int64_t HAZARDMINETRIGGER = 39;                       // rounded distance that sets a mine off
static constexpr int64_t HAZARDBURSTMAGNITUDE = HAZARDMINEDAMAGE / 2;  // what the display shows of a detonation
static constexpr int64_t HAZARDPODREACH = 199;
static constexpr int64_t HAZARDPODDISRUPTIONBOUND = 11;  // draws 0..10
static constexpr int64_t HAZARDPODLUREDAMAGEBOUND = 6;   // draws 0..5
// Positions within 1e12 of the origin are never farther apart than this.
static constexpr int64_t HAZARDLARGESTDISTANCE = 4000000000000;

static bool coordinateIsValid(double value) {
  return std::isfinite(value) && std::fabs(value) <= HAZARDLARGESTCOORDINATE;
}

// The world count, or -1 when it is not one the world can hold.
static int64_t worldCount(const GAMESTATE& game) {
  return game.WORLD.COUNT >= 0 && game.WORLD.COUNT <= GAMEMAXOBJECTS ? game.WORLD.COUNT : -1;
}

static WORLDPOSITION positionOf(const WORLDOBJECT& o) { return WORLDPOSITION{o.X, o.Y}; }

// The distance rounded halves to even; false when it is not finite or farther
// than any two points of a map.
static bool roundedDistance(WORLDPOSITION a, WORLDPOSITION b, int64_t& distance) {
  return VDROUNDEVENCHECKED(WORLDDISTANCE(a, b), 0, HAZARDLARGESTDISTANCE, &distance);
}

// The acting participant when it is an active ship, else -1.
static int64_t actingShip(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  return GAMEISSHIPACTIVE(game, ship) ? ship : -1;
}

int64_t GAMECREATEENVIRONMENTALHAZARD(GAMESTATE& game, int64_t kind, int64_t owner, double x, double y) {
  const int64_t count = game.WORLD.COUNT;
  if (count < 0 || count > GAMEMAXOBJECTS || game.OBJECTCOUNT != count) return -1;
  if (owner < 0 || owner >= count) return -1;
  const WORLDOBJECT& from = game.WORLD.OBJECTS[owner];
  // A projectile or another hazard cannot lay hazards of its own.
  if (from.ACTIVE == 0 || from.KIND == WORLDKIND_PROJECTILE) return -1;
  if (!coordinateIsValid(x) || !coordinateIsValid(y)) return -1;
  const int64_t classChar = game.CLASSCHAR[owner];
  if (classChar < 0 || classChar > 255) return -1;
  // The slot a drone or torpedo would take, written as theirs are.
  const int64_t slot = GAMEFINDFREETEMPORARYRECORDSLOT(game);
  if (slot < 0) return -1;
  ENVIRONMENTALHAZARDRECORD record;
  if (!ENVIRONMENTALHAZARDCONFIGURE(record, kind, owner, slot)) return -1;
  const char* name = kind == HAZARDKINDMINE ? HAZARDMINENAME : HAZARDPODNAME;
  if (!GAMEOCCUPYTEMPORARYRECORDSLOT(game, slot, x, y, name, classChar, owner)) return -1;
  game.HAZARDS[slot] = record;
  return slot;
}

bool GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(const GAMESTATE& game, int64_t& range) {
  range = 0;
  int64_t reach = 0;
  if (!GAMEGETACTIVETRANSPORTERRANGE(game, reach)) return false;
  const int64_t ship = actingShip(game);
  if (ship < 0 || game.SHIPS[ship].DEPLOYSTOCK < 1) return false;
  range = reach;
  return true;
}

int64_t GAMEDEPLOYENVIRONMENTALHAZARD(GAMESTATE& game, int64_t kind, double x, double y) {
  int64_t range = 0;
  if (kind != HAZARDKINDMINE && kind != HAZARDKINDPOD) return -1;
  if (!GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(game, range)) return -1;
  if (!coordinateIsValid(x) || !coordinateIsValid(y)) return -1;
  CLONESHIP& ship = game.SHIPS[actingShip(game)];
  const WORLDOBJECT& own = game.WORLD.OBJECTS[ship.WORLDOBJECT];
  if (!TRANSPORTERREACHESDISTANCE(WORLDDISTANCE(WORLDPOSITION{own.X, own.Y}, WORLDPOSITION{x, y}), range)) return -1;
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return -1;
  const int64_t slot = GAMECREATEENVIRONMENTALHAZARD(game, kind, ship.WORLDOBJECT, x, y);
  if (slot < 0) {
    GAMESNAPSHOTRELEASE(snapshot);  // creation refuses before it writes anything
    return -1;
  }
  ship.DEPLOYSTOCK -= 1;
  if (!ENERGYUSE(ship.ENERGY, ship.TRANSPORTERBANK, ship.TRANSPORTERCOST)) {
    GAMERESTORESNAPSHOT(game, snapshot);
    return -1;
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return slot;
}

bool GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(GAMESTATE& game, int64_t slot, int64_t points) {
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
  if (ship < 0) return true;
  CLONESHIP& s = game.SHIPS[ship];
  DEVICECONDITION& sensors = s.CONDITION[SENSORS];
  int64_t damage = 0;
  // The damage changes whether or not the ship carries sensors.
  if (!ENVIRONMENTALHAZARDAPPLYSENSORDISRUPTION(sensors.DAMAGE, points, damage)) return false;
  const int64_t before = sensors.DAMAGE;
  sensors.DAMAGE = damage;
  if (DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR)) return true;
  sensors.DAMAGE = before;
  return false;
}

bool GAMEADVANCEPROXIMITYMINE(GAMESTATE& game, int64_t mine, RANDOMWORDS& words, GAMEDAMAGEREPORT& report) {
  const int64_t count = worldCount(game);
  if (mine < 0 || mine >= count) return false;
  const ENVIRONMENTALHAZARDRECORD& record = game.HAZARDS[mine];
  if (record.ACTIVE == 0 || record.KIND != HAZARDKINDMINE || game.WORLD.OBJECTS[mine].ACTIVE == 0) return false;
  const WORLDPOSITION at = positionOf(game.WORLD.OBJECTS[mine]);
  const int64_t owner = record.OWNER;  // the record is freed when the mine leaves play
  bool marked[GAMEMAXOBJECTS] = {};
  bool triggered = false;
  for (int64_t j = 0; j < count; ++j) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[j];
    if (j == mine || o.ACTIVE == 0 || WORLDSTATICHAZARDRADIUS(o.KIND) != 0) continue;
    // Mines ignore one another, so one detonation never sets off a field.
    if (game.HAZARDS[j].ACTIVE != 0 && game.HAZARDS[j].KIND == HAZARDKINDMINE) continue;
    int64_t d = 0;
    if (roundedDistance(at, positionOf(o), d) && d <= HAZARDMINETRIGGER) marked[j] = triggered = true;
  }
  if (!triggered) return true;
  // The mine is gone before its blast lands: nothing it hits can hit it back.
  if (!GAMEDEACTIVATEWORLDOBJECTTARGET(game, mine)) return false;
  for (int64_t j = 0; j < count; ++j) {
    if (!marked[j]) continue;
    const WORLDOBJECT& o = game.WORLD.OBJECTS[j];
    int64_t d = 0;
    int64_t damage = 0;
    int64_t x = 0;
    int64_t y = 0;
    if (!roundedDistance(at, positionOf(o), d) || !ENVIRONMENTALHAZARDMINEDAMAGE(d, damage)) return false;
    if (!VDROUNDEVENCHECKED(o.X, -HAZARDLARGESTDISTANCE, HAZARDLARGESTDISTANCE, &x) ||
        !VDROUNDEVENCHECKED(o.Y, -HAZARDLARGESTDISTANCE, HAZARDLARGESTDISTANCE, &y))
      return false;
    if (!GAMERECORDORIGINALBURST(game, owner, j, HAZARDBURSTMAGNITUDE, x, y, words)) return false;
    if (!GAMEAPPLYWEAPONDAMAGETOOBJECT(game, j, damage, words, report, owner)) return false;
  }
  return true;
}

// A drone or plasma torpedo in the slot that homes on the pod's owner turns
// on the pod, and one homing on the pod is worn down by a draw 0..5.
static bool lureProjectile(GAMESTATE& game, int64_t slot, int64_t pod, int64_t owner, RANDOMWORDS& words) {
  int64_t* target = nullptr;
  if (game.DRONES[slot].ACTIVE != 0)
    target = &game.DRONES[slot].TARGET;
  else if (game.PLASMAS[slot].ACTIVE != 0)
    target = &game.PLASMAS[slot].TARGET;
  else
    return true;
  if (*target == owner) *target = pod;
  if (*target != pod) return true;
  int64_t damage = 0;
  int64_t destroyed = 0;
  return ORIGINALRANDOMNEXTBOUNDED(words, HAZARDPODLUREDAMAGEBOUND, damage) &&
         GAMEDAMAGEPROJECTILE(game, slot, damage, destroyed);
}

static bool classInByte(int64_t classChar) { return classChar >= 0 && classChar <= 255; }

bool GAMEADVANCECOUNTERMEASUREPOD(GAMESTATE& game, int64_t pod, RANDOMWORDS& words, GAMEDAMAGEREPORT& report) {
  // A pod deals no weapon damage that could wreck a ship, so nothing reaches
  // the report; it is taken so both steps share the advance's shape.
  static_cast<void>(report);
  const int64_t count = worldCount(game);
  if (pod < 0 || pod >= count) return false;
  const ENVIRONMENTALHAZARDRECORD& record = game.HAZARDS[pod];
  if (record.ACTIVE == 0 || record.KIND != HAZARDKINDPOD) return false;
  const int64_t owner = record.OWNER;
  if (owner < 0 || owner >= count) return false;
  const int64_t podClass = game.CLASSCHAR[pod];  // its owner's class when it was laid
  const WORLDPOSITION at = positionOf(game.WORLD.OBJECTS[pod]);
  for (int64_t j = 0; j < count; ++j) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[j];
    int64_t d = 0;
    if (j == pod || o.ACTIVE == 0 || !roundedDistance(at, positionOf(o), d) || d > HAZARDPODREACH) continue;
    const int64_t objectClass = game.CLASSCHAR[j];
    // Every hostile-class object in reach costs a draw; only ships feel it.
    if (classInByte(objectClass) && classInByte(podClass) &&
        ROBOTRELATIONSHIPFORCLASSES(objectClass, podClass) == ROBOTHOSTILE) {
      int64_t points = 0;
      if (!ORIGINALRANDOMNEXTBOUNDED(words, HAZARDPODDISRUPTIONBOUND, points)) return false;
      if (!GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(game, j, points)) return false;
    }
    if (!lureProjectile(game, j, pod, owner, words)) return false;
  }
  return true;
}

// The slots an advance visits that hold an active hazard record.
static bool advanceVisits(const GAMESTATE& game, int64_t slot, int64_t i) {
  return (slot < 0 || i == slot) && game.HAZARDS[i].ACTIVE != 0;
}

bool GAMEADVANCEENVIRONMENTALHAZARDS(GAMESTATE& game, int64_t slot) {
  const int64_t count = worldCount(game);
  if (game.PHASE != PHASE_OPERATIONS || slot < -1 || slot >= GAMEMAXOBJECTS || count < 0) return false;
  bool any = false;
  for (int64_t i = 0; i < count; ++i) any = any || advanceVisits(game, slot, i);
  if (!any) return true;
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  RANDOMWORDS words = game.RANDOMWORDS;
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  // A ship a mine destroys must not hand the record walk on from inside this
  // advance. The walk marks its own advances; a direct call is marked here.
  const int64_t advancing = game.OPERATIONS.ADVANCING;
  game.OPERATIONS.ADVANCING = VDTRUE;
  // Highest slot first, as the earlier game walked its hazards.
  for (int64_t i = count - 1; i >= 0; --i) {
    if (!advanceVisits(game, slot, i)) continue;
    const ENVIRONMENTALHAZARDRECORD& h = game.HAZARDS[i];
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    if (o.ACTIVE == 0 || o.KIND != WORLDKIND_PROJECTILE || h.SLOT != i || !ENVIRONMENTALHAZARDSTATEISVALID(h))
      return GAMERESTORESNAPSHOT(game, snapshot);
    bool stepped = false;
    if (h.KIND == HAZARDKINDMINE)
      stepped = GAMEADVANCEPROXIMITYMINE(game, i, words, report);
    else if (h.KIND == HAZARDKINDPOD)
      stepped = GAMEADVANCECOUNTERMEASUREPOD(game, i, words, report);
    if (!stepped) return GAMERESTORESNAPSHOT(game, snapshot);
  }
  game.OPERATIONS.ADVANCING = advancing;
  game.RANDOMWORDS = words;
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}
