// Weapon targeting: which objects the active ship may fire at now, the
// nearest such object or ship to a point, and the name a target is shown
// under. Queries only: nothing here changes the match.
#include "weapons/targeting.h"

#include "rules/hazards.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/firecontrol.h"

static bool isActiveObject(const GAMESTATE& game, int64_t object) {
  return object >= 0 && object < game.WORLD.COUNT && object < GAMEMAXOBJECTS &&
         game.WORLD.OBJECTS[object].ACTIVE != 0;
}

// A contact the weapon refuses, said by what made it so. A degraded
// contact is beyond clear range, covered, or blurred by masking, read in that
// order from what the sensors judged it by; nothing at all is beyond every
// sensor range.
static int64_t refusedContact(const GAMESTATE& game, int64_t ship, int64_t object, int64_t contact) {
  if (contact == CONTACT_MASKED) return WEAPONTARGET_MASKED;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!isActiveObject(game, own) || own == object) return WEAPONTARGET_NOOBJECT;
  TACTICALCONTACTINPUTS seen;
  if (contact != CONTACT_DEGRADED || !GAMEGATHERTACTICALCONTACT(game, ship, object, seen))
    return WEAPONTARGET_OUTOFRANGE;
  if (seen.DISTANCE > seen.RADIUS) return WEAPONTARGET_OUTOFRANGE;
  if (seen.COVERED != 0) return WEAPONTARGET_COVERED;
  return WEAPONTARGET_MASKED;
}

int64_t GAMEEVALUATEACTIVEWEAPONTARGET(const GAMESTATE& game, int64_t object, WEAPONKIND kind) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (!GAMEISSHIPACTIVE(game, ship)) return WEAPONTARGET_NOSHIP;
  if (!isActiveObject(game, object)) return WEAPONTARGET_NOOBJECT;
  if (WORLDSTATICHAZARDRADIUS(game.WORLD.OBJECTS[object].KIND) != 0) return WEAPONTARGET_NOOBJECT;
  const int64_t contact = GAMEEVALUATETACTICALCONTACT(game, ship, object);
  if (WEAPONCANTARGETCONTACT(kind, contact)) return WEAPONTARGET_ALLOWED;
  // Only a refusal looks further, so that the search for a target stays as
  // cheap as the permission itself.
  if (!WEAPONKINDISVALID(kind)) return WEAPONTARGET_NOWEAPON;
  if (GAMEGETSHIPSENSORSTATE(game, ship) != SENSORS_WORKING) return WEAPONTARGET_NOSENSORS;
  return refusedContact(game, ship, object, contact);
}

bool GAMECANACTIVESHIPTARGETWORLDOBJECT(const GAMESTATE& game, int64_t object, WEAPONKIND kind) {
  return GAMEEVALUATEACTIVEWEAPONTARGET(game, object, kind) == WEAPONTARGET_ALLOWED;
}

bool GAMECANACTIVESHIPTARGET(const GAMESTATE& game, int64_t ship, WEAPONKIND kind) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  return GAMECANACTIVESHIPTARGETWORLDOBJECT(game, game.SHIPS[ship].WORLDOBJECT, kind);
}

// Keeps the candidate when it is nearer than the best so far, or exactly on
// the limit while nothing is found yet; distances compared squared.
static void consider(const WORLDOBJECT& o, double x, double y, int64_t index, double& limit, int64_t& best) {
  const double d = (o.X - x) * (o.X - x) + (o.Y - y) * (o.Y - y);
  if (d < limit || (d == limit && best < 0)) {
    limit = d;
    best = index;
  }
}

int64_t GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(const GAMESTATE& game, double x, double y, double radius,
                                                     WEAPONKIND kind) {
  if (!(radius >= 0)) return -1;  // a negative (or not-a-number) radius finds nothing
  double limit = radius * radius;
  int64_t best = -1;
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i)
    if (GAMECANACTIVESHIPTARGETWORLDOBJECT(game, i, kind)) consider(game.WORLD.OBJECTS[i], x, y, i, limit, best);
  return best;
}

static int64_t nearestShip(const GAMESTATE& game, double x, double y, double radius, WEAPONKIND kind) {
  if (!(radius >= 0)) return -1;
  double limit = radius * radius;
  int64_t best = -1;
  const int64_t ships = game.SHIPCOUNT < GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  for (int64_t i = 0; i < ships; ++i) {
    const int64_t object = game.SHIPS[i].WORLDOBJECT;
    if (object < 0 || object >= game.WORLD.COUNT || object >= GAMEMAXOBJECTS) continue;
    if (GAMECANACTIVESHIPTARGET(game, i, kind)) consider(game.WORLD.OBJECTS[object], x, y, i, limit, best);
  }
  return best;
}

int64_t GAMEFINDNEARESTACTIVEPHOTONTARGET(const GAMESTATE& game, double x, double y, double radius) {
  return nearestShip(game, x, y, radius, WEAPON_PHOTON);
}
int64_t GAMEFINDNEARESTACTIVEPULSERTARGET(const GAMESTATE& game, double x, double y, double radius) {
  return nearestShip(game, x, y, radius, WEAPON_PULSER);
}
int64_t GAMEFINDNEARESTACTIVEDISRUPTORTARGET(const GAMESTATE& game, double x, double y, double radius) {
  return nearestShip(game, x, y, radius, WEAPON_DISRUPTOR);
}
int64_t GAMEFINDNEARESTACTIVEPLASMATARGET(const GAMESTATE& game, double x, double y, double radius) {
  return nearestShip(game, x, y, radius, WEAPON_PLASMA);
}
int64_t GAMEFINDNEARESTACTIVEDRONETARGET(const GAMESTATE& game, double x, double y, double radius) {
  return nearestShip(game, x, y, radius, WEAPON_DRONE);
}

std::string GAMEGETWORLDOBJECTTARGETNAME(const GAMESTATE& game, int64_t object) {
  if (object < 0 || object >= game.WORLD.COUNT || object >= GAMEMAXOBJECTS) return "Unknown";
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, object);
  if (ship >= 0) return game.SHIPS[ship].NAME.STR();
  if (game.DRONES[object].ACTIVE != 0) return "Drone";
  if (game.PLASMAS[object].ACTIVE != 0) return "Plasma Torpedo";
  const ENVIRONMENTALHAZARDRECORD& hazard = game.HAZARDS[object];
  if (hazard.ACTIVE != 0 && hazard.KIND == HAZARDKINDMINE) return "Proximity Mine";
  if (hazard.ACTIVE != 0 && hazard.KIND == HAZARDKINDPOD) return "Countermeasure Pod";
  if (!game.OBJECTNAME[object].EMPTY()) return game.OBJECTNAME[object].STR();
  const WORLDKIND kind = game.WORLD.OBJECTS[object].KIND;
  switch (kind) {
    case WORLDKIND_ASTEROIDS: return "Asteroid";
    case WORLDKIND_PROJECTILE: return "Projectile";
    case WORLDKIND_PLANET: return "Planet";
    case WORLDKIND_STARBASE: return "StarBase";
    case WORLDKIND_NEUTRONSTAR: return "Neutron Star";
    default: break;
  }
  if (kind >= WORLDKIND_CORROSIVENEBULA && kind <= WORLDKIND_CAUSTICNEBULA) return std::string(WORLDSTATICHAZARDCAPTION(kind));
  return "Ship";
}
