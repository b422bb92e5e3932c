// Creation, deployment and sensor disruption of mines and countermeasure pods.
#include "rules/mines.h"

#include <cmath>

#include "rules/energy.h"
#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "rules/terrain.h"
#include "rules/transporter.h"
#include "rules/world.h"
#include "weapons/devices.h"

static constexpr int64_t HAZARDLASTSLOT = 28;  // the search for a hazard's slot never reaches slot 29
static constexpr double HAZARDLARGESTCOORDINATE = 1e12;
static constexpr const char* HAZARDMINENAME = "Proximity Mine";
static constexpr const char* HAZARDPODNAME = "Countermeasure Pod";

static bool coordinateIsValid(double value) {
  return std::isfinite(value) && std::fabs(value) <= HAZARDLARGESTCOORDINATE;
}

// The acting participant when it is an active ship, else -1.
static int64_t actingShip(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  return GAMEISSHIPACTIVE(game, ship) ? ship : -1;
}

static bool slotCarriesNoRecord(const GAMESTATE& game, int64_t slot) {
  return game.DRONES[slot].ACTIVE == 0 && game.PLASMAS[slot].ACTIVE == 0 && game.HAZARDS[slot].ACTIVE == 0;
}

// A removed projectile slot that no drone, torpedo or hazard holds any more.
static bool slotIsFreeForTemporaryRecord(const GAMESTATE& game, int64_t slot) {
  const WORLDOBJECT& o = game.WORLD.OBJECTS[slot];
  return o.ACTIVE == 0 && o.KIND == WORLDKIND_PROJECTILE && slotCarriesNoRecord(game, slot);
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
  int64_t slot = 0;
  while (slot < count && !slotIsFreeForTemporaryRecord(game, slot)) ++slot;
  if (slot > HAZARDLASTSLOT) return -1;
  // A slot beyond the world that still holds a record would end up with two.
  if (slot == count && !slotCarriesNoRecord(game, slot)) return -1;
  ENVIRONMENTALHAZARDRECORD record;
  if (!ENVIRONMENTALHAZARDCONFIGURE(record, kind, owner, slot)) return -1;

  game.WORLD.OBJECTS[slot] = WORLDOBJECT{VDTRUE, WORLDKIND_PROJECTILE, x, y, 0, 0};
  game.HAZARDS[slot] = record;
  game.OBJECTNAME[slot].SET(kind == HAZARDKINDMINE ? HAZARDMINENAME : HAZARDPODNAME);
  game.CLASSCHAR[slot] = classChar;
  game.TEAM[slot] = game.TEAM[owner];
  game.SCANLIMIT[slot] = 0;
  for (int64_t team = 0; team < GAMEMAXTEAMS; ++team) game.SCANSTAGE[team * GAMEMAXOBJECTS + slot] = 0;
  game.TOWLOCK[slot] = -1;
  game.TRANSFERLOCK[slot] = -1;
  game.DOCKLOCK[slot] = -1;
  TERRAINDAMAGEINITIALIZE(game.TERRAIN[slot], WORLDKIND_PROJECTILE);
  if (slot == count) {
    game.WORLD.COUNT = count + 1;
    SIMULATIONSETOBJECTCOUNT(game, count + 1);
  }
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
