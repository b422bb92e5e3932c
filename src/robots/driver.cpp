// The robot sub-turn driver and the robots' weapon use.
#include "robots/driver.h"

#include <cmath>
#include <string_view>

#include "robots/movement.h"
#include "robots/plan.h"
#include "robots/relationships.h"
#include "robots/relationshipsinternal.h"
#include "robots/robotslots.h"
#include "robots/utility.h"
#include "rules/executor.h"
#include "rules/gamestate.h"
#include "rules/gamestateinternal.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/turncycle.h"
#include "rules/turncycleinternal.h"
#include "rules/world.h"
#include "rules/opponents.h"
#include "weapons/devices.h"
#include "weapons/disruptor.h"
#include "weapons/drones.h"
#include "weapons/firecontrol.h"
#include "weapons/photon.h"
#include "weapons/plasma.h"
#include "weapons/pulser.h"

static constexpr double PRIMARYTOOCLOSEFORSECONDARY = 40;  // a primary this near takes every round
static constexpr int64_t DAMAGEDDEFLECTORS = 51;           // deflector damage that invites a second target
static constexpr double PLASMAPRIMARYRANGE = 200;
static constexpr int64_t PLASMASECONDARYRANGE = 300;
static constexpr int64_t NOLIMIT = -1;
static constexpr int64_t DRONESFEWESTFREERECORDS = 4;  // fewer free slots than this keep the racks shut
static constexpr double PHOTONINTERCEPTRANGE = 29;       // projectiles are shot at while no farther
static constexpr double DISRUPTORINTERCEPTBASE = 40;     // and 40 more for every earlier-game sub-turn left
static constexpr double DISRUPTORINTERCEPTPERSUBTURN = 40;
static constexpr double PULSERREACHPERDAMAGE = 10;       // a pulser reaches 10 per point of damage, plus 20
static constexpr double PULSERREACHBASE = 20;
static constexpr double PULSERINTERCEPTRANGE = 40;       // projectiles are shot at while no farther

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

// Within the ship's full sensor radius; a distance that is no number is not.
static bool withinSensors(const CLONESHIP& ship, double distance) { return distance <= ship.SENSORRADIUS; }

// Nothing the line of fire would strike stands between own and object. An
// asteroid field near the line costs a draw from the match's words, which
// stays drawn; a line that cannot be worked out is not clear and draws
// nothing. An object on the ship's own position has no line to be blocked:
// nothing can stand nearer than it, and a weapon that strikes at distance 0
// must not be held back by a bearing that cannot be formed; left unclear, a
// robot that had closed onto its target sat on it and never fired again.
static bool lineIsClear(GAMESTATE& game, int64_t own, int64_t object) {
  if (ROBOTSLOTISACTIVE(game, own) && ROBOTSLOTISACTIVE(game, object) && own != object &&
      game.WORLD.OBJECTS[own].X == game.WORLD.OBJECTS[object].X &&
      game.WORLD.OBJECTS[own].Y == game.WORLD.OBJECTS[object].Y)
    return true;
  RANDOMWORDS words = game.RANDOMWORDS;
  int64_t hit = -1;
  if (!PULSERRESOLVEIMPACTWORLDOBJECT(game.WORLD, object, own, words, hit)) return false;
  game.RANDOMWORDS = words;
  return hit == object;
}

// The commit's rounds; a commit that fired nothing leaves its plan cancelled.
// Seed words reach only the direct-fire commits; the guided launches draw
// from the match's words.
static int64_t commitOrCancel(GAMESTATE& game, WEAPONKIND kind, const RANDOMWORDS* seedWords) {
  const int64_t fired = GAMECOMMANDCOMMITWEAPON(game, kind, seedWords);
  if (fired < 1) GAMECOMMANDCANCELWEAPON(game, kind);
  return fired;
}

static constexpr int64_t CLASSSEENNOW = -1;

// Opens the acting ship's plan, puts `rounds` at the object with the given
// contact class (CLASSSEENNOW: as the acting ship sees the object now), and
// fires.
static int64_t fireAt(GAMESTATE& game, int64_t object, int64_t rounds, WEAPONKIND kind, int64_t contactClass,
                      const RANDOMWORDS* seedWords) {
  if (!GAMECOMMANDBEGINWEAPON(game, kind)) return 0;
  // An allocation writes only the plan, so the acting ship sees the object
  // the same way at every round: its class is worked out once.
  if (contactClass == CLASSSEENNOW)
    contactClass = GAMEEVALUATETACTICALCONTACT(game, OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game), object);
  for (int64_t i = 0; i < rounds; ++i) {
    if (!GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, object, kind, contactClass)) {
      GAMECOMMANDCANCELWEAPON(game, kind);
      return 0;
    }
  }
  return commitOrCancel(game, kind, seedWords);
}

// `rounds` rounds of the acting ship's open plan of `kind` at the object, as
// GAMEALLOCATEROBOTWEAPONROUND allocates one; an allocation writes only the
// plan, so the class the ship sees the object with is worked out once.
static bool allocateRobotRounds(GAMESTATE& game, int64_t ship, int64_t object, int64_t rounds, int64_t contactClass,
                                WEAPONKIND kind) {
  if (rounds <= 0) return true;
  if (!shipInRange(game, ship)) return false;
  if (!GAMEISEARLIERGAMESHIP(game.SHIPS[ship])) contactClass = GAMEEVALUATETACTICALCONTACT(game, ship, object);
  for (int64_t i = 0; i < rounds; ++i)
    if (!GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, object, kind, contactClass)) return false;
  return true;
}

// Opens the plan, puts `primaryRounds` at the primary and `secondaryRounds`
// at the secondary, and fires; the class of the primary serves an
// earlier-game ship for both targets.
static int64_t planAndFire(GAMESTATE& game, int64_t ship, WEAPONKIND kind, int64_t primary, int64_t primaryRounds,
                           int64_t secondary, int64_t secondaryRounds, int64_t contactClass,
                           const RANDOMWORDS* seedWords) {
  if (!GAMECOMMANDBEGINWEAPON(game, kind)) return 0;
  if (!allocateRobotRounds(game, ship, primary, primaryRounds, contactClass, kind) ||
      !allocateRobotRounds(game, ship, secondary, secondaryRounds, contactClass, kind)) {
    GAMECOMMANDCANCELWEAPON(game, kind);
    return 0;
  }
  return commitOrCancel(game, kind, seedWords);
}

bool GAMEALLOCATEROBOTWEAPONROUND(GAMESTATE& game, int64_t ship, int64_t object, int64_t contactClass, WEAPONKIND kind) {
  return allocateRobotRounds(game, ship, object, 1, contactClass, kind);
}

bool GAMEALLOCATEACTIVEROBOTDRONEROUND(GAMESTATE& game, int64_t ship, int64_t object) {
  if (!shipInRange(game, ship) || !ROBOTSLOTISVALID(game, object)) return false;
  FIRECONTROLRECORD& plan = game.SHIPS[ship].FIRECONTROL[FIRECONTROLPLAN_DRONE];
  if (plan.OPEN == 0 || game.WORLD.OBJECTS[object].ACTIVE == 0) return false;
  return FIRECONTROLALLOCATEROUND(plan, object, GAMEEVALUATETACTICALCONTACT(game, ship, object));
}

int64_t GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(const GAMESTATE& game, int64_t ship, int64_t fallback) {
  if (!shipInRange(game, ship)) return -1;
  const CLONESHIP& s = game.SHIPS[ship];
  const bool earlier = GAMEISEARLIERGAMESHIP(s);
  if (earlier && (s.CLASSCHAR < 0 || s.CLASSCHAR > 255)) return -1;
  ROBOTVIEW view;
  ROBOTVIEWREAD(view, game, ship);
  int64_t ships[GAMEMAXOBJECTS];
  ROBOTSHIPSBYSLOT(game, ships);
  int64_t found = fallback;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    const int64_t other = ships[slot];
    if (other < 0 || other == ship) continue;
    if (!earlier && !GAMEROBOTMAYATTACKSHIP(game, other)) continue;
    const DEVICECONDITION& deflectors = game.SHIPS[other].CONDITION[DEFLECTORS];
    if (deflectors.INSTALLED == 0 || deflectors.DAMAGE < DAMAGEDDEFLECTORS) continue;
    if (ROBOTVIEWRELATIONSHIP(view, game, slot) == ROBOTHOSTILE) found = slot;
  }
  return found;
}

int64_t GAMEROBOTSECONDARYTARGETROUNDS(GAMESTATE& game, int64_t ship, int64_t own, int64_t primary,
                                       double primaryDistance, int64_t available, int64_t limit,
                                       int64_t& secondary) {
  secondary = GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(game, ship, primary);
  // A primary distance that is no number counts as near: no second target.
  if (!(primaryDistance > PRIMARYTOOCLOSEFORSECONDARY) || secondary < 0) return 0;
  if (!ROBOTSLOTISVALID(game, secondary) || !ROBOTSLOTISVALID(game, own)) return 0;
  const double x = ROBOTSLOTDISTANCE(game, own, secondary);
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

// How a heavy weapon picks its rounds at the primary and at a second target.
struct HEAVYWEAPON {
  WEAPONKIND KIND;
  bool FILTER;           // pass over objects already swarmed by guided records
  double PRIMARYRANGE;   // the primary count only for a primary no farther
  int64_t SECONDLIMIT;   // farthest second target, NOLIMIT for none
  bool GUIDED;           // the rounds take free guided slots
};
static constexpr HEAVYWEAPON PLASMAPLAN = {WEAPON_PLASMA, false, PLASMAPRIMARYRANGE, PLASMASECONDARYRANGE, true};
static constexpr HEAVYWEAPON PHOTONPLAN = {WEAPON_PHOTON, true, INFINITY, NOLIMIT, false};
static constexpr HEAVYWEAPON DISRUPTORPLAN = {WEAPON_DISRUPTOR, true, INFINITY, NOLIMIT, false};

// The plasma, photon and disruptor fire at ordinary targets: the nearest
// hostile one takes the primary count, a damaged ship the secondary count.
static int64_t fireHeavyWeapon(GAMESTATE& game, int64_t ship, const HEAVYWEAPON& weapon,
                               const RANDOMWORDS* seedWords) {
  if (!isActingShip(game, ship)) return 0;
  const int64_t available = GAMEWEAPONROUNDSAVAILABLE(game, ship, weapon.KIND);
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (available <= 0 || !ROBOTSLOTISVALID(game, own)) return 0;
  const int64_t primary = GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(game, ship, weapon.FILTER);
  if (primary < 0) return 0;
  const double d = ROBOTSLOTDISTANCE(game, own, primary);
  int64_t primaryRounds = 0;
  if (d <= weapon.PRIMARYRANGE && withinSensors(game.SHIPS[ship], d) && lineIsClear(game, own, primary))
    primaryRounds = GAMEROBOTPRIMARYTARGETROUNDS(available);
  int64_t secondary = -1;
  int64_t secondaryRounds =
      GAMEROBOTSECONDARYTARGETROUNDS(game, ship, own, primary, d, available, weapon.SECONDLIMIT, secondary);
  // With no other ship to spread to, the second-target count is what the
  // primary gets.
  if (secondary == primary && secondaryRounds > 0) {
    primaryRounds = secondaryRounds;
    secondaryRounds = 0;
  }
  if (weapon.GUIDED)
    GAMELIMITROBOTGUIDEDTARGETPLAN(primary, primaryRounds, secondary, secondaryRounds,
                                   GAMECOUNTFREEGUIDEDRECORDS(game));
  if (primaryRounds + secondaryRounds <= 0) return 0;
  const int64_t contactClass = GAMEEVALUATETACTICALCONTACT(game, ship, primary);
  return planAndFire(game, ship, weapon.KIND, primary, primaryRounds, secondary, secondaryRounds, contactClass,
                     seedWords);
}

// Photons and disruptors at the guided records homing on the ship, nearest
// first, one round at a time while each is within reach (`reachIncluded`:
// also exactly at it) and in clear line.
static int64_t interceptProjectiles(GAMESTATE& game, int64_t ship, bool drones, WEAPONKIND kind, double reach,
                                    bool reachIncluded, const RANDOMWORDS* seedWords) {
  if (!isActingShip(game, ship)) return 0;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!ROBOTSLOTISVALID(game, own)) return 0;
  int64_t fired = 0;
  // Every round that fires spends its energy, so the rounds at hand now
  // bound the loop even if a commit ever failed to charge.
  for (int64_t left = GAMEWEAPONROUNDSAVAILABLE(game, ship, kind); left > 0; --left) {
    const int64_t projectile = GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(game, ship, drones);
    if (projectile < 0 || GAMEWEAPONROUNDSAVAILABLE(game, ship, kind) < 1) break;
    const double d = ROBOTSLOTDISTANCE(game, own, projectile);
    if (reachIncluded ? !(d <= reach) : !(d < reach)) break;
    if (!lineIsClear(game, own, projectile)) break;
    const int64_t shot = fireAt(game, projectile, 1, kind, CLASSSEENNOW, seedWords);
    if (shot < 1) break;
    fired += shot;
  }
  return fired;
}

int64_t GAMERUNACTIVEROBOTPLASMA(GAMESTATE& game, int64_t ship) {
  if (!isActingShip(game, ship) || game.SHIPS[ship].CONCEALED != 0) return 0;
  return fireHeavyWeapon(game, ship, PLASMAPLAN, nullptr);
}

// Plasma torpedoes first, then plasma torpedoes and drones, then ordinary
// targets.
static int64_t runThreePhases(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords,
                              int64_t (*projectiles)(GAMESTATE&, int64_t, bool, const RANDOMWORDS*),
                              int64_t (*ordinary)(GAMESTATE&, int64_t, const RANDOMWORDS*)) {
  int64_t fired = projectiles(game, ship, false, seedWords);
  fired += projectiles(game, ship, true, seedWords);
  fired += ordinary(game, ship, seedWords);
  return fired;
}

int64_t GAMERUNACTIVEROBOTPHOTONROUND(GAMESTATE& game, int64_t object, const RANDOMWORDS* seedWords) {
  return fireAt(game, object, 1, WEAPON_PHOTON, CLASSSEENNOW, seedWords);
}

int64_t GAMERUNACTIVEROBOTPHOTONPROJECTILEPHASE(GAMESTATE& game, int64_t ship, bool drones,
                                                const RANDOMWORDS* seedWords) {
  return interceptProjectiles(game, ship, drones, WEAPON_PHOTON, PHOTONINTERCEPTRANGE, true, seedWords);
}

int64_t GAMERUNACTIVEROBOTPHOTONORDINARYPHASE(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords) {
  return fireHeavyWeapon(game, ship, PHOTONPLAN, seedWords);
}

int64_t GAMERUNACTIVEROBOTPHOTON(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords) {
  if (!isActingShip(game, ship) || game.SHIPS[ship].CONCEALED != 0) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.PHOTONDAMAGE < 1 || s.PHOTONACCURACY < 0 || s.PHOTONACCURACY > 100) return 0;
  if (GAMEPHOTONROUNDSAVAILABLE(game, ship) < 1) return 0;
  const DEVICECONDITION& launcher = s.CONDITION[PHOTONTORPEDOES];
  if (launcher.INSTALLED != 0 && (launcher.DAMAGE < 0 || launcher.DAMAGE > launcher.RELIABILITY)) return 0;
  return runThreePhases(game, ship, seedWords, GAMERUNACTIVEROBOTPHOTONPROJECTILEPHASE,
                        GAMERUNACTIVEROBOTPHOTONORDINARYPHASE);
}

int64_t GAMERUNACTIVEROBOTDISRUPTORROUND(GAMESTATE& game, int64_t object, const RANDOMWORDS* seedWords) {
  return fireAt(game, object, 1, WEAPON_DISRUPTOR, CLASSSEENNOW, seedWords);
}

int64_t GAMERUNACTIVEROBOTDISRUPTORPROJECTILEPHASE(GAMESTATE& game, int64_t ship, bool drones,
                                                   const RANDOMWORDS* seedWords) {
  // The reach shrinks as the turn runs out: 440 in the first sub-turn, 80 in the last.
  const int64_t n = SIMULATIONGETORIGINALSUBTURNNUMBER(game);
  if (n <= 0) return 0;
  const double reach = DISRUPTORINTERCEPTBASE + DISRUPTORINTERCEPTPERSUBTURN * static_cast<double>(n);
  return interceptProjectiles(game, ship, drones, WEAPON_DISRUPTOR, reach, false, seedWords);
}

int64_t GAMERUNACTIVEROBOTDISRUPTORORDINARYPHASE(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords) {
  return fireHeavyWeapon(game, ship, DISRUPTORPLAN, seedWords);
}

int64_t GAMERUNACTIVEROBOTDISRUPTOR(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords) {
  // Whether the disruptors may fire at all is their begin's question.
  if (!isActingShip(game, ship) || game.SHIPS[ship].CONCEALED != 0) return 0;
  return runThreePhases(game, ship, seedWords, GAMERUNACTIVEROBOTDISRUPTORPROJECTILEPHASE,
                        GAMERUNACTIVEROBOTDISRUPTORORDINARYPHASE);
}

int64_t GAMERUNACTIVEROBOTPULSER(GAMESTATE& game, int64_t ship, int64_t target, const RANDOMWORDS* seedWords) {
  if (!isActingShip(game, ship) || game.SHIPS[ship].CONCEALED != 0) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  const int64_t own = s.WORLDOBJECT;
  if (!ROBOTSLOTISVALID(game, target) || !ROBOTSLOTISVALID(game, own) || game.WORLD.OBJECTS[target].ACTIVE == 0) return 0;
  const double reach = PULSERREACHPERDAMAGE * static_cast<double>(s.PULSERDAMAGE) + PULSERREACHBASE;
  const double d = ROBOTSLOTDISTANCE(game, own, target);
  if (!withinSensors(s, d) || !(d <= reach)) return 0;

  if (isProjectileTarget(game, target)) {
    int64_t fired = 0;
    for (int64_t left = GAMEPULSERROUNDSAVAILABLE(game, ship); left > 0; --left) {
      if (game.WORLD.OBJECTS[target].ACTIVE == 0 || GAMEPULSERROUNDSAVAILABLE(game, ship) < 1) break;
      if (!(ROBOTSLOTDISTANCE(game, own, target) <= PULSERINTERCEPTRANGE)) break;
      if (!lineIsClear(game, own, target)) break;
      // Every drone and torpedo is its own guided cover, so the best contact
      // the sensors give one is degraded, and the pulsers take only clear
      // contacts: so close in and in clear line, the robot counts a degraded
      // contact as clear, or its point defence could never fire.
      int64_t contactClass = GAMEEVALUATETACTICALCONTACT(game, ship, target);
      if (contactClass == CONTACT_DEGRADED) contactClass = CONTACT_CLEAR;
      const int64_t shot = fireAt(game, target, 1, WEAPON_PULSER, contactClass, seedWords);
      if (shot < 1) break;
      fired += shot;
    }
    return fired;
  }

  // A drone or torpedo closing in: the pulsers are kept for it.
  if (GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(game, ship) > 0) return 0;
  const int64_t rounds = GAMEPULSERROUNDSAVAILABLE(game, ship);
  if (rounds <= 0 || !lineIsClear(game, own, target)) return 0;
  return fireAt(game, target, rounds, WEAPON_PULSER, CLASSSEENNOW, seedWords);
}

int64_t GAMERUNACTIVEROBOTDRONE(GAMESTATE& game, int64_t ship, int64_t target) {
  if (!isActingShip(game, ship) || game.SHIPS[ship].CONCEALED != 0) return 0;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!ROBOTSLOTISVALID(game, target) || !ROBOTSLOTISVALID(game, own) || game.WORLD.OBJECTS[target].ACTIVE == 0) return 0;
  if (!withinSensors(game.SHIPS[ship], ROBOTSLOTDISTANCE(game, own, target))) return 0;
  const int64_t freeRecords = GAMECOUNTFREEGUIDEDRECORDS(game);
  int64_t drones =
      ROBOTDRONEROUNDSFORTARGET(GAMEDRONEROUNDSAVAILABLE(game, ship), freeRecords, isProjectileTarget(game, target));
  if (drones > freeRecords) drones = freeRecords;
  if (drones < 1 || !GAMECOMMANDBEGINWEAPON(game, WEAPON_DRONE)) return 0;
  for (int64_t i = 0; i < drones; ++i)
    if (!GAMEALLOCATEACTIVEROBOTDRONEROUND(game, ship, target)) {
      GAMECOMMANDCANCELWEAPON(game, WEAPON_DRONE);
      return 0;
    }
  return commitOrCancel(game, WEAPON_DRONE, nullptr);
}

// The sub-turn's actions end early when the robot no longer holds it: a
// ship destroyed by the blast of its own target, say, has already handed
// the sub-turn on and must not go on acting.
static bool stillActing(const GAMESTATE& game, int64_t ship) {
  return OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game) == ship && GAMEISSHIPACTIVE(game, ship);
}

static bool playSubturn(GAMESTATE& game, int64_t ship, const RANDOMWORDS* seedWords) {
  const CLONESHIP& s = game.SHIPS[ship];
  // The campaign's escort sails with the player and leaves its fighting to
  // the player's orders.
  if (s.CLASSCODE == CAMPAIGNESCORTCODE && game.TEAM[s.WORLDOBJECT] == 0)
    return GAMERELINQUISHACTIVESHIP(game);
  if (!GAMEISEARLIERGAMESHIP(s)) seedWords = nullptr;

  // Each action keeps what it did; a later one failing undoes none of it.
  GAMERUNACTIVEROBOTPLASMA(game, ship);
  if (!stillActing(game, ship)) return true;
  GAMERUNACTIVEROBOTPHOTON(game, ship, seedWords);
  if (!stillActing(game, ship)) return true;
  GAMERUNACTIVEROBOTDISRUPTOR(game, ship, seedWords);
  if (!stillActing(game, ship)) return true;
  // An action the robot cannot take now is one it skips; only a damage
  // transfer it made rules out the sabotage.
  (void)GAMERUNACTIVEROBOTTRACTOR(game, ship);
  (void)GAMERUNACTIVEROBOTTRANSPORTERMINE(game, ship);
  (void)GAMERUNACTIVEROBOTTRANSPORTERCOUNTERMEASURE(game, ship);
  if (!GAMERUNACTIVEROBOTDAMCONTRANSFER(game, ship)) (void)GAMERUNACTIVEROBOTSABOTAGE(game, ship);
  if (!stillActing(game, ship)) return true;
  GAMERUNACTIVEROBOTPULSER(game, ship, GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(game, ship, true), seedWords);
  if (!stillActing(game, ship)) return true;
  GAMERUNACTIVEROBOTDRONE(game, ship, GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(game, ship));
  if (!stillActing(game, ship)) return true;
  // A step that cannot be formed also ends the movement, so a robot never
  // holds its sub-turn with nothing left that it could do.
  if (!GAMERUNACTIVEROBOTMOVEMENT(game, ship)) return false;
  return GAMERELINQUISHACTIVESHIP(game);
}

bool GAMERUNACTIVEROBOTINTERNAL(GAMESTATE& game, const RANDOMWORDS* seedWords) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (!GAMEISSHIPACTIVE(game, ship) || game.SHIPS[ship].ROBOT == 0) return false;
  // Every weapon commit, utility action and the hand-over is all-or-nothing
  // and would copy the whole match for it; the sub-turn holds one copy for
  // all of them instead.
  return withOneSnapshot(game, [&] { return playSubturn(game, ship, seedWords); });
}

bool GAMERUNACTIVEROBOT(GAMESTATE& game) { return GAMERUNACTIVEROBOTINTERNAL(game, nullptr); }

bool GAMERUNACTIVEROBOTSEEDED(GAMESTATE& game, const RANDOMWORDS& seedWords) {
  return GAMERUNACTIVEROBOTINTERNAL(game, &seedWords);
}
