// The robots' tractor, mine, pod, damage-control and sabotage actions.
#include "robots/utility.h"

#include <cmath>
#include <string_view>

#include "common/ascii.h"
#include "robots/plan.h"
#include "robots/relationships.h"
#include "robots/robotslots.h"
#include "rules/energy.h"
#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "rules/mines.h"
#include "rules/random.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/tractor.h"
#include "rules/transporter.h"
#include "rules/transporterinternal.h"
#include "rules/world.h"
#include "weapons/devices.h"
#include "weapons/shipbanks.h"

// Each robot action here runs one ship's turn step and answers true only when it took place. The
// transporter actions (mine, pod, damage-control transfer, sabotage) all pass
// GAMEROBOTTRANSPORTERACTIONGATE first, which yields the reach and own slot they then measure
// with. Each next picks its own target, changes the match, and pays the transporter's energy last,
// under a snapshot that undoes everything if a step fails. The tractor has its own tests and needs
// no snapshot, because it pays before it moves anything. The finders and position helpers only
// read the match, and answer -1 or false when nothing fits.
static constexpr double TRACTORREACHGUIDED = 35;       // drones, plasma torpedoes and hazards
static constexpr double TRACTORREACHOTHER = 40;
static constexpr int64_t TRACTORMOSTINCOMING = 2;      // more guided records than this keep the tractor for ships
static constexpr double TRACTORPUSHDISTANCE = 40;      // beyond the target, away from the robot
static constexpr double TRACTORPULLDISTANCE = 25;      // from the robot
static constexpr double TRACTORPUSHWITHIN = 25;        // nearer than this a target is pushed, not pulled
static constexpr int64_t TRACTORDEFLECTORHOLD = 10;    // a reserve of this much holds against a robot's tractor
static constexpr int64_t TRANSPORTERROBOTRESERVE = 4;  // the most reserve a robot's team beams through
static constexpr double MINEPROJECTILEBEYOND = 55;     // a projectile nearer than this is left alone
static constexpr double MINEAHEADOFPROJECTILE = 15;
static constexpr double PODHOSTILEBEYOND = 25;
static constexpr double PODPLASMACLEARANCE = 40;
static constexpr double PODDRONECLEARANCE = 60;
static constexpr int64_t TRANSFERRECEIVERDAMAGE = 200;  // a friend this damaged or less is not helped
static constexpr int64_t DEPLOYSTOCKREACH = 127;        // the largest stock an earlier-game reach is read from
static constexpr int64_t ROBOTPOINTLIMIT = 2147483647;  // budgets and carried points stay in 31 bits
static constexpr double ROBOTLARGESTVALUE = 1e12;       // coordinates and distances the robots work with
static constexpr std::string_view PODCLASSCODES[] = {"BB", "CA", "BC", "DD"};

// A distance a robot rule measures at all: a number, not negative.
static bool isMeasured(double d) { return d >= 0; }

// The bound is inclusive and works on either side of zero; NaN and infinities fail, so neither can
// be written into an object's position.
static bool isMapValue(double v) { return std::isfinite(v) && std::fabs(v) <= ROBOTLARGESTVALUE; }

// Drones, plasmas and hazards are indexed by world slot, so one slot number serves all three
// tables. The caller must have a valid slot.
static bool carriesGuidedOrHazard(const GAMESTATE& game, int64_t slot) {
  return game.DRONES[slot].ACTIVE != 0 || game.PLASMAS[slot].ACTIVE != 0 || game.HAZARDS[slot].ACTIVE != 0;
}

// Largest distance the ship's transporter covers, in map units. A false answer leaves reach at 0.
bool GAMEROBOTTRANSPORTERMAXIMUMDISTANCE(const CLONESHIP& ship, int64_t& reach) {
  reach = 0;
  // This applies under both rule sets, though only an earlier-game ship reads its reach from the
  // stock. For any other ship the stock merely has to lie in 1..127.
  if (ship.DEPLOYSTOCK < 1 || ship.DEPLOYSTOCK > DEPLOYSTOCKREACH) return false;
  if (!GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(ship)) {
    reach = ship.DEPLOYSTOCK;
    return true;
  }
  const int64_t accuracy = ship.SENSORACCURACY;
  const int64_t damage = ship.CONDITION[TRANSPORTERS].DAMAGE;
  if (accuracy < 0 || accuracy > 100 || damage < 0 || damage > 100) return false;
  // Damage takes its percentage off the accuracy, with the loss rounded down: accuracy 90 and
  // damage 25 lose 2250 / 100 = 22 and leave 68. Within the ranges checked above, the result is 0
  // only for accuracy 0 or damage 100.
  const int64_t r = accuracy - accuracy * damage / 100;
  if (r <= 0) return false;
  reach = r;
  return true;
}

// Tests equipment, power and condition before asking for the reach. Energy is only checked here,
// not spent; the actions spend it once their work is done.
bool GAMEROBOTTRANSPORTERCANOPERATE(const CLONESHIP& ship, int64_t& reach) {
  reach = 0;
  // The bank must be known to belong to the ship before its number indexes BANKS below.
  if (ship.TRANSPORTERCOST < 1 || !WEAPONSSHIPHASBANK(ship, ship.TRANSPORTERBANK)) return false;
  if (!ENERGYISOPERATIONAL(ship.ENERGY, ship.TRANSPORTERBANK)) return false;
  if (ship.ENERGY.BANKS[ship.TRANSPORTERBANK].ALLOCATED < ship.TRANSPORTERCOST) return false;
  if (!GAMECONDITIONALLOWSUSE(ship, TRANSPORTERS)) return false;
  return GAMEROBOTTRANSPORTERMAXIMUMDISTANCE(ship, reach);
}

// The slot must be active, no farther than the sensor radius (the radius itself counts) and not
// hidden by a countermeasure. An unmeasurable distance is no contact.
bool GAMEROBOTHASCLEARCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0 || !ROBOTSLOTISACTIVE(game, slot)) return false;
  const double d = ROBOTSLOTDISTANCE(game, own, slot);
  if (!isMeasured(d) || d > GAMEGETSHIPSENSORRADIUS(game, ship)) return false;
  return !GAMEWORLDOBJECTHASCOUNTERMEASUREMASK(game, slot);
}

// Earlier-game ships use the shared class-based search. Other ships take the nearest active object
// of a different team, which need not be a ship. With skipSwarmed, targets that already have
// guided weapons closing on them are passed over.
int64_t GAMEFINDROBOTTRANSPORTERHOSTILETARGET(const GAMESTATE& game, int64_t ship, bool skipSwarmed) {
  if (!GAMEISSHIPACTIVE(game, ship)) return -1;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(s)) return GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(game, ship, skipSwarmed);
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0) return -1;
  int64_t best = -1;
  double bestDistance = 0;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    if (slot == own || game.WORLD.OBJECTS[slot].ACTIVE == 0 || game.TEAM[slot] == game.TEAM[own]) continue;
    const int64_t other = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
    // Only a slot with an active ship is asked whether it may be attacked; an object with no such
    // ship stays a candidate.
    if (other >= 0 && !GAMEROBOTMAYATTACKSHIP(game, other)) continue;
    // One incoming record near the target is still accepted; two or more rule it out.
    if (skipSwarmed && GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(game, slot) > 1) continue;
    const double d = ROBOTSLOTDISTANCE(game, own, slot);
    if (!isMeasured(d) || d > s.SENSORRADIUS) continue;
    // The strict comparison lets the lowest slot win when two targets are equally far.
    if (best < 0 || d < bestDistance) {
      best = slot;
      bestDistance = d;
    }
  }
  return best;
}

// Common precondition of the four transporter actions. The outputs are filled only on success, so
// a caller must not use ownSlot after a false answer, when it is -1.
bool GAMEROBOTTRANSPORTERACTIONGATE(const GAMESTATE& game, int64_t ship, int64_t& reach, int64_t& ownSlot) {
  reach = 0;
  ownSlot = -1;
  // The reach is held in a local until every test has passed; otherwise a later refusal would hand
  // back a usable distance.
  int64_t r = 0;
  if (!GAMEISSHIPACTIVE(game, ship) || !GAMEROBOTTRANSPORTERCANOPERATE(game.SHIPS[ship], r)) return false;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!ROBOTSLOTISVALID(game, own)) return false;
  // Only the single target found is tested for contact and reach. If it fails, the gate closes and
  // no farther target is tried.
  const int64_t t = GAMEFINDROBOTTRANSPORTERHOSTILETARGET(game, ship, true);
  if (t < 0 || !GAMEROBOTHASCLEARCONTACT(game, ship, t)) return false;
  const double d = ROBOTSLOTDISTANCE(game, own, t);
  // Even a transfer to a friend waits for an enemy within beaming reach.
  if (!isMeasured(d) || d > static_cast<double>(r)) return false;
  reach = r;
  ownSlot = own;
  return true;
}

// Unlike the transporter's target search, this one accepts only active ships, uses the asking
// ship's own regard for them under either rule set, and tests clear contact for each candidate, so
// a masked ship does not hide a visible one behind it.
int64_t GAMEFINDNEARESTORDINARYHOSTILEROBOTWORLDOBJECT(const GAMESTATE& game, int64_t ship) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0) return -1;
  int64_t best = -1;
  double bestDistance = 0;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    if (slot == own || game.WORLD.OBJECTS[slot].ACTIVE == 0) continue;
    const int64_t other = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
    if (other < 0 || !GAMEROBOTMAYATTACKSHIP(game, other) || !GAMEROBOTSHIPSAREHOSTILE(game, ship, other)) continue;
    if (!GAMEROBOTHASCLEARCONTACT(game, ship, slot)) continue;
    const double d = ROBOTSLOTDISTANCE(game, own, slot);
    if (!isMeasured(d) || d > ROBOTLARGESTVALUE) continue;
    if (best < 0 || d < bestDistance) {
      best = slot;
      bestDistance = d;
    }
  }
  return best;
}

// Whether a drone or plasma torpedo launched by any ship of this ship's class, itself included, is
// nearer than the distance. Unusable input answers true, because the caller takes true as a reason
// to hold its pod back.
bool GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(const GAMESTATE& game, int64_t ship, int64_t kind, double distance) {
  if (!GAMEISSHIPACTIVE(game, ship)) return true;
  // Written as a negation so that NaN is caught along with zero and negative distances.
  if (!(distance > 0) || distance > ROBOTLARGESTVALUE) return true;
  if (kind != ROBOTGUIDEDDRONE && kind != ROBOTGUIDEDPLASMA) return true;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.CLASSCHAR > 255 || !ROBOTSLOTISVALID(game, s.WORLDOBJECT)) return true;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[slot];
    if (o.ACTIVE == 0 || o.KIND != WORLDKIND_PROJECTILE) continue;
    // Stays -1 unless the slot holds an active record of the kind asked for, and the range test
    // below then skips the slot. That same test keeps a bad owner number from indexing SHIPS.
    int64_t launcher = -1;
    if (kind == ROBOTGUIDEDPLASMA && game.PLASMAS[slot].ACTIVE != 0) launcher = game.PLASMAS[slot].OWNER;
    if (kind == ROBOTGUIDEDDRONE && game.DRONES[slot].ACTIVE != 0) launcher = game.DRONES[slot].OWNER;
    if (launcher < 0 || launcher >= game.SHIPCOUNT || launcher >= GAMEMAXSHIPS) continue;
    if (game.SHIPS[launcher].CLASSCHAR != s.CLASSCHAR) continue;
    const double d = ROBOTSLOTDISTANCE(game, s.WORLDOBJECT, slot);
    // A distance that cannot be measured counts as near, in line with the cautious answers above.
    if (std::isnan(d) || d < distance) return true;
  }
  return false;
}

bool GAMEROBOTMAYDEPLOYCOUNTERMEASURE(const CLONESHIP& ship) {
  if (GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(ship)) return true;
  const std::string code = VDUPPER(VDTRIM(ship.CLASSCODE.VIEW()));
  // Codes that get here have exactly three characters, so taking two from position 1 stays in
  // range. The first character is ignored: a code ending in CA, in either case, passes, while one
  // ending in FF does not.
  for (std::string_view hull : PODCLASSCODES)
    if (code.substr(1, 2) == hull) return true;
  return false;
}

// Places a mine or pod at the given point on behalf of the ship's slot, then charges stock and
// energy. The point is taken as given: reach and map limits are the caller's to check.
bool GAMEROBOTDEPLOYTRANSPORTERHAZARD(GAMESTATE& game, int64_t ship, int64_t kind, double x, double y) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0) return false;
  const bool spendsStock = GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(game.SHIPS[ship]);
  // Nothing left in the hold is nothing to beam out (and no stock to count below zero).
  if (spendsStock && game.SHIPS[ship].DEPLOYSTOCK < 1) return false;
  // Taken before the hazard exists, since the energy charge comes last and may still fail. Every
  // exit from here on either releases the snapshot or restores from it.
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  if (GAMECREATEENVIRONMENTALHAZARD(game, kind, own, x, y) < 0) {
    GAMESNAPSHOTRELEASE(snapshot);  // creation refuses before it writes anything
    return false;
  }
  CLONESHIP& s = game.SHIPS[ship];
  // An earlier-game stock is also the transporter's reach and stays as it is.
  if (spendsStock) s.DEPLOYSTOCK -= 1;
  // By now the hazard is placed and the stock may be reduced, so a failed payment has to take back
  // both.
  if (!ENERGYUSE(s.ENERGY, s.TRANSPORTERBANK, s.TRANSPORTERCOST)) return GAMERESTORESNAPSHOT(game, snapshot);
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

// The point `along` units from slot b toward slot a; false unless both slots are distinct active objects a measurable
// distance apart and the point lies on the map.
static bool pointFromTowards(const GAMESTATE& game, int64_t a, int64_t b, double along, double& x, double& y) {
  // Cleared first so that a refusal leaves 0, 0 and not a stale point.
  x = 0;
  y = 0;
  if (!ROBOTSLOTISACTIVE(game, a) || !ROBOTSLOTISACTIVE(game, b) || a == b) return false;
  const WORLDOBJECT& from = game.WORLD.OBJECTS[a];
  const WORLDOBJECT& to = game.WORLD.OBJECTS[b];
  const double g = ROBOTSLOTDISTANCE(game, a, b);
  // The distance is a divisor below, so zero and NaN must be turned away here.
  if (!(g > 0) || g > ROBOTLARGESTVALUE) return false;
  // With a at x = 0, b at x = 100 and along = 15, this gives 100 + (0 - 100) * 15 / 100 = 85.
  // Nothing clamps it: an along greater than the distance would land beyond a.
  const double px = to.X + (from.X - to.X) * along / g;
  const double py = to.Y + (from.Y - to.Y) * along / g;
  if (!isMapValue(px) || !isMapValue(py)) return false;
  x = px;
  y = py;
  return true;
}

// Here a is the robot and b the projectile, so the mine lies on the projectile's near side.
// Swapping the slots would put it beside the robot.
bool GAMECALCULATEROBOTTRANSPORTERMINEPOSITION(const GAMESTATE& game, int64_t a, int64_t b, double& x, double& y) {
  return pointFromTowards(game, a, b, MINEAHEADOFPROJECTILE, x, y);
}

// Returns a ship index, not a world slot. Friends are judged from this ship's point of view, and
// the answer depends on slot order because both limits tighten as the search goes on.
int64_t GAMEFINDROBOTDAMCONTRANSFERTARGET(const GAMESTATE& game, int64_t ship) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0) return -1;
  double limit = GAMEGETSHIPSENSORRADIUS(game, ship);
  if (!(limit > 0) || limit > ROBOTLARGESTVALUE) return -1;
  // Used as a floor that must be exceeded: damage 200 is refused, 201 is accepted.
  int64_t best = TRANSFERRECEIVERDAMAGE;
  int64_t choice = -1;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    const int64_t other = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
    if (other < 0 || other == ship || !GAMEROBOTSHIPSAREFRIENDLY(game, ship, other)) continue;
    const double d = ROBOTSLOTDISTANCE(game, own, slot);
    if (!isMeasured(d) || !(d < limit)) continue;
    const int64_t damage = GAMEROBOTPLANNERTOTALDAMAGE(game.SHIPS[other]);
    // Suppose the first friend is at 30 with damage 300. One at 20 with damage 250 is then
    // refused, as is one at 40 with damage 500; one at 10 with damage 310 replaces it.
    if (damage <= best) continue;
    // Each later choice must be nearer and more damaged than the one before.
    choice = other;
    limit = d;
    best = damage;
  }
  return choice;
}

// Anything without an active ship counts as low, as does a ship whose shields are suppressed or
// whose deflector bank is absent or has no energy allocated.
bool GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(const GAMESTATE& game, int64_t slot) {
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
  if (ship < 0 || WORLDOBJECTSHIELDSSUPPRESSED(game.WORLD, slot)) return true;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!WEAPONSSHIPHASBANK(s, s.DEFLECTORBANK) || s.ENERGY.BANKS[s.DEFLECTORBANK].ALLOCATED < 1) return true;
  // A negative reserve reads as 0. A reserve of 9 is low, while 10 holds.
  return (s.DEFLECTORRESERVE < 0 ? 0 : s.DEFLECTORRESERVE) < TRACTORDEFLECTORHOLD;
}

// True makes the tractor push the target whatever its distance. A ship qualifies when its trimmed
// class code has at most one character; without a ship, every kind but the fixtures below
// qualifies.
bool GAMEROBOTTRACTORTARGETHASEMPTYCONFIGURATION(const GAMESTATE& game, int64_t slot) {
  if (!ROBOTSLOTISVALID(game, slot)) return false;
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
  if (ship >= 0) return VDTRIM(game.SHIPS[ship].CLASSCODE.VIEW()).size() <= 1;
  const WORLDKIND kind = game.WORLD.OBJECTS[slot].KIND;
  // The range test relies on the order of the WORLDKIND values: a kind inserted between planet and
  // caustic nebula becomes a fixture too.
  const bool fixture = kind == WORLDKIND_ASTEROIDS || (kind >= WORLDKIND_PLANET && kind <= WORLDKIND_CAUSTICNEBULA);
  return !fixture;
}

// Slot a is the robot and b the target. Both results lie on the line from the robot through the
// target, so the target's bearing from the robot is kept.
bool GAMECALCULATEROBOTTRACTORPOSITION(const GAMESTATE& game, int64_t a, int64_t b, bool push, double& x,
                                       double& y) {
  x = 0;
  y = 0;
  if (!ROBOTSLOTISACTIVE(game, a) || !ROBOTSLOTISACTIVE(game, b) || a == b) return false;
  const WORLDOBJECT& robot = game.WORLD.OBJECTS[a];
  const WORLDOBJECT& target = game.WORLD.OBJECTS[b];
  if (!isMapValue(robot.X) || !isMapValue(robot.Y) || !isMapValue(target.X) || !isMapValue(target.Y)) return false;
  const double g = ROBOTSLOTDISTANCE(game, a, b);
  if (!(g > 0) || g > ROBOTLARGESTVALUE) return false;
  const double ex = target.X - robot.X;
  const double ey = target.Y - robot.Y;
  // With the robot at x = 0 and the target at x = 30, a push gives 30 + 30 * 40 / 30 = 70 and a
  // pull gives 0 + 30 * 25 / 30 = 25. A pull on a target nearer than 25 would move it outward,
  // which is why the caller pushes at that range.
  const double px = push ? target.X + ex * TRACTORPUSHDISTANCE / g : robot.X + ex * TRACTORPULLDISTANCE / g;
  const double py = push ? target.Y + ey * TRACTORPUSHDISTANCE / g : robot.Y + ey * TRACTORPULLDISTANCE / g;
  if (!isMapValue(px) || !isMapValue(py)) return false;
  x = px;
  y = py;
  return true;
}

// Moves the nearest suitable hostile object in one step. All refusals come before the first write
// to the target's position.
bool GAMERUNACTIVEROBOTTRACTOR(GAMESTATE& game, int64_t ship) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0 || game.SHIPS[ship].CONCEALED != 0) return false;
  int64_t units = 0;
  int64_t range = 0;
  if (!GAMETRACTORSTRENGTH(game.SHIPS[ship], units, range)) return false;
  const int64_t t = GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(game, ship, true);
  if (t < 0) return false;
  const double d = ROBOTSLOTDISTANCE(game, own, t);
  // The tractor's strength limits the distance as well as its range does, so the smallest of
  // strength, range and sensor radius decides. Zero and NaN distances are refused because no
  // direction can be drawn from them.
  if (!(d > 0) || d > static_cast<double>(units) || d > static_cast<double>(range) ||
      d > GAMEGETSHIPSENSORRADIUS(game, ship))
    return false;
  if (!GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(game, t)) return false;
  bool push = true;
  // Guided weapons and hazards are always pushed, and must be within 35.
  if (carriesGuidedOrHazard(game, t)) {
    if (d > TRACTORREACHGUIDED) return false;
  } else {
    // With three or more guided records incoming, the robot will not spend its tractor on a target
    // that is neither guided nor a hazard.
    if (d > TRACTORREACHOTHER || GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(game, ship) > TRACTORMOSTINCOMING) return false;
    // A ship with a longer class code is pulled from 30 in to 25, but at 20 it is pushed out to
    // 60.
    push = GAMEROBOTTRACTORTARGETHASEMPTYCONFIGURATION(game, t) || d <= TRACTORPUSHWITHIN;
  }
  double x = 0;
  double y = 0;
  if (!GAMECALCULATEROBOTTRACTORPOSITION(game, own, t, push, x, y)) return false;
  CLONESHIP& s = game.SHIPS[ship];
  // Payment is the last step that can fail, so the target is still in its place if it does.
  if (!ENERGYUSE(s.ENERGY, s.TRACTORBANK, s.TRACTORCOST)) return false;
  // The robot moves the target itself: none of the human tractor's movability
  // or clear-contact tests apply, so planets and asteroids it regards as
  // hostile move too.
  game.WORLD.OBJECTS[t].X = x;
  game.WORLD.OBJECTS[t].Y = y;
  s.CONCEALED = VDFALSE;
  return true;
}

// Lays a mine in the path between the robot and an incoming projectile. The hostile that opened
// the gate need not be related to that projectile.
bool GAMERUNACTIVEROBOTTRANSPORTERMINE(GAMESTATE& game, int64_t ship) {
  int64_t reach = 0;
  int64_t own = -1;
  if (!GAMEROBOTTRANSPORTERACTIONGATE(game, ship, reach, own)) return false;
  // The slot test that follows also turns away a negative result, so p is not used as an index
  // when no projectile was found.
  const int64_t p = GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(game, ship, true);
  // The earlier game never mined a projectile in slots 0..2.
  if (p <= 2) return false;
  const double d = ROBOTSLOTDISTANCE(game, own, p);
  // Both ends are exclusive, so a reach of 55 or less never lays a mine. As the mine sits 15 short
  // of the projectile, it ends up more than 40 from the robot.
  if (!(d > MINEPROJECTILEBEYOND) || !(d < static_cast<double>(reach))) return false;
  double x = 0;
  double y = 0;
  if (!GAMECALCULATEROBOTTRANSPORTERMINEPOSITION(game, own, p, x, y)) return false;
  return GAMEROBOTDEPLOYTRANSPORTERHAZARD(game, ship, HAZARDKINDMINE, x, y);
}

bool GAMERUNACTIVEROBOTTRANSPORTERCOUNTERMEASURE(GAMESTATE& game, int64_t ship) {
  int64_t reach = 0;
  int64_t own = -1;
  if (!GAMEROBOTTRANSPORTERACTIONGATE(game, ship, reach, own)) return false;
  const int64_t strategy = game.SHIPS[ship].STRATEGY;
  // This leaves standoff, withdraw and no threat: a robot that is closing in, or has no plan yet,
  // drops no pod.
  if (strategy == STRATEGYUNPLANNED || strategy == STRATEGYCLOSE || !ROBOTMOVEMENTSTRATEGYISVALID(strategy))
    return false;
  if (!GAMEROBOTMAYDEPLOYCOUNTERMEASURE(game.SHIPS[ship])) return false;
  // The pod is placed against this ship, which may differ from the target that opened the gate,
  // since that one need not be a ship.
  const int64_t t = GAMEFINDNEARESTORDINARYHOSTILEROBOTWORLDOBJECT(game, ship);
  if (t < 0) return false;
  const double d = ROBOTSLOTDISTANCE(game, own, t);
  if (!(d > PODHOSTILEBEYOND) || d > ROBOTLARGESTVALUE) return false;
  // A pod would lure the robot's own class's torpedoes and drones away.
  if (GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(game, ship, ROBOTGUIDEDPLASMA, PODPLASMACLEARANCE)) return false;
  if (GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(game, ship, ROBOTGUIDEDDRONE, PODDRONECLEARANCE)) return false;
  const WORLDOBJECT& robot = game.WORLD.OBJECTS[own];
  const WORLDOBJECT& hostile = game.WORLD.OBJECTS[t];
  // Halfway between the two: robot at 10 and hostile at 50 give (10 - 50) / 2 + 50 = 30.
  const double x = (robot.X - hostile.X) / 2 + hostile.X;
  const double y = (robot.Y - hostile.Y) / 2 + hostile.Y;
  if (!isMapValue(x) || !isMapValue(y)) return false;
  // The halfway point may lie beyond the transporter's reach.
  return GAMEROBOTDEPLOYTRANSPORTERHAZARD(game, ship, HAZARDKINDPOD, x, y);
}

// Gives half of this ship's damage-control capacity to a damaged friend. The giver must be
// strictly less damaged than the taker.
bool GAMERUNACTIVEROBOTDAMCONTRANSFER(GAMESTATE& game, int64_t ship) {
  int64_t reach = 0;
  int64_t own = -1;
  if (!GAMEROBOTTRANSPORTERACTIONGATE(game, ship, reach, own)) return false;
  const int64_t r = GAMEFINDROBOTDAMCONTRANSFERTARGET(game, ship);
  if (r < 0) return false;
  // The receiver was found through its world slot, so that slot is valid to measure from.
  const double d = ROBOTSLOTDISTANCE(game, own, game.SHIPS[r].WORLDOBJECT);
  if (!isMeasured(d) || d > static_cast<double>(reach)) return false;
  if (GAMEROBOTPLANNERTOTALDAMAGE(game.SHIPS[ship]) >= GAMEROBOTPLANNERTOTALDAMAGE(game.SHIPS[r])) return false;
  int64_t reserve = 0;
  if (!GAMEGETTRANSPORTERTARGETDEFLECTORRESERVE(game, r, reserve) || reserve > TRANSPORTERROBOTRESERVE) return false;
  int64_t capacity = 0;
  if (!GAMEROBOTGETDAMCONTRANSFERCAPACITY(game.SHIPS[ship], capacity)) return false;
  // Rounded down: a capacity of 7 sends 3.
  const int64_t h = capacity / 2;
  const REPAIRRECORD& taker = game.SHIPS[r].REPAIR;
  if (h < 0 || taker.BUDGET < 0 || taker.CARRIED < 0) return false;
  // The limit is compared by subtraction so that the test itself cannot overflow. It runs before
  // the snapshot because nothing has changed yet.
  if (taker.BUDGET > ROBOTPOINTLIMIT - h || taker.CARRIED > ROBOTPOINTLIMIT - h) return false;
  // An earlier-game robot goes through the motions even with nothing to give.
  if (GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(game.SHIPS[ship]) && h == 0) return false;

  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  // The taker gains the points in both fields, so each had to have room for h.
  game.SHIPS[r].REPAIR.BUDGET += h;
  game.SHIPS[r].REPAIR.CARRIED += h;
  CLONESHIP& giver = game.SHIPS[ship];
  // Half the crews leave with their energy; it does not go back to the pool.
  if (giver.DAMCONBANK >= 0) {
    // A negative bank number skips the halving; any other number must be a bank the ship has
    // before it is used as an index. The taker has already been credited, so failure here has to
    // restore.
    if (!WEAPONSSHIPHASBANK(giver, giver.DAMCONBANK)) return GAMERESTORESNAPSHOT(game, snapshot);
    giver.ENERGY.BANKS[giver.DAMCONBANK].ALLOCATED /= 2;
  }
  giver.REPAIR.CARRIED /= 2;
  int64_t budget = 0;
  // The capacity is asked for again only after the bank and carried points have been halved, so
  // the giver's new budget reflects what it has left. Asking earlier would leave it the budget it
  // had before the transfer.
  if (!GAMEROBOTGETDAMCONTRANSFERCAPACITY(giver, budget)) return GAMERESTORESNAPSHOT(game, snapshot);
  giver.REPAIR.BUDGET = budget;
  if (!ENERGYUSE(giver.ENERGY, giver.TRANSPORTERBANK, giver.TRANSPORTERCOST)) return GAMERESTORESNAPSHOT(game, snapshot);
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

// Beams a team onto the hostile ship and applies a random sabotage result.
bool GAMERUNACTIVEROBOTSABOTAGE(GAMESTATE& game, int64_t ship) {
  int64_t reach = 0;
  int64_t own = -1;
  if (!GAMEROBOTTRANSPORTERACTIONGATE(game, ship, reach, own)) return false;
  // The match has not changed since the gate ran this same search, so it finds the same object.
  // The gate accepts objects that are not ships, and those are dropped here.
  const int64_t target = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, GAMEFINDROBOTTRANSPORTERHOSTILETARGET(game, ship, true));
  if (target < 0) return false;
  int64_t reserve = 0;
  if (!GAMEGETTRANSPORTERTARGETDEFLECTORRESERVE(game, target, reserve) || reserve > TRANSPORTERROBOTRESERVE) return false;
  // Taken before the roll because the random state is part of the match: restoring also takes back
  // the draw. The three steps below run in order and stop at the first failure, with energy
  // charged only after the sabotage has been applied.
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  int64_t roll = 0;
  int64_t outcome = SABOTAGE_NONE;
  CLONESHIP& s = game.SHIPS[ship];
  // The robot keeps its outcome to itself; the effects on the target stand.
  if (!ORIGINALRANDOMNEXTBOUNDED(game.RANDOMWORDS, SABOTAGEROLLBOUND, roll) ||
      !GAMEAPPLYTRANSPORTERSABOTAGEROLL(game, ship, target, roll, outcome) ||
      !ENERGYUSE(s.ENERGY, s.TRANSPORTERBANK, s.TRANSPORTERCOST))
    return GAMERESTORESNAPSHOT(game, snapshot);
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}
