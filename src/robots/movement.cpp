// The robots' bearings, obstructions, evasion and movement decision list.
#include "robots/movement.h"

#include <cmath>
#include <string_view>

#include "common/numeric.h"
#include "robots/plan.h"
#include "robots/relationships.h"
#include "robots/robotslots.h"
#include "robots/utility.h"
#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "rules/movement.h"
#include "rules/movementinternal.h"
#include "rules/random.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/opponents.h"
#include "rules/world.h"
#include "weapons/firecontrol.h"
#include "weapons/pulser.h"

static constexpr double STEPLENGTH = 40;           // one warp action
// Inputs beyond this bound are refused, and the negated comparisons that use it refuse NaN as
// well, so no later rounding to an integer meets a value it cannot hold.
static constexpr double LARGESTVALUE = 1e12;       // coordinate differences, lengths and distances
static constexpr double LARGESTOFFSET = 32767;     // threat offsets taken into integers
static constexpr double CONTACTDIVISOR = 5;        // contact reach: radius + radius / 5
// Within 44 degrees the sine still grows with the angle, so the lateral distance worked out from
// it stays a fair measure of how far an object lies off the line.
static constexpr int64_t WIDESTDIFFERENCE = 44;    // bearings further apart never obstruct
static constexpr double LATERALANY = 5;
static constexpr double LATERALASTEROIDS = 20;
static constexpr double LATERALNEUTRONSTAR = 40;
static constexpr int64_t ASTEROIDBOUND = 100;
static constexpr int64_t ASTEROIDBLOCKSABOVE = 50;
static constexpr double THREATRADIUS = 100;        // obstructing objects this near count as threats
// The x sum is held between 10 and 630, while the y sum has only the lower clamp and may be
// replaced by a random draw instead.
static constexpr int64_t THREATLOW = 10;           // clamps of the summed threat offsets
static constexpr int64_t THREATXLAST = 629;
static constexpr int64_t THREATXHIGH = 630;
static constexpr int64_t EVASIONBOUND = 390;
static constexpr int64_t EARLIERGAMEONTARGET = 349;  // the step of an earlier-game ship lying on its target
static constexpr int64_t ATTACKBELOWDAMAGE = 300;
static constexpr int64_t WITHDRAWFROMDAMAGE = 401;
static constexpr double CLOSINGAVOIDANCE = 70;
static constexpr double SUPPORTAVOIDANCE = 60;
static constexpr double STANDOFF = 175;
static constexpr double RAIDERSTANDOFF = 110;

// A count outside 0 to GAMEMAXOBJECTS is read as an empty world: the loops here then visit nothing
// and inWorld refuses each slot, so a bad count never indexes past the arrays.
static int64_t countOf(const WORLD& world) {
  if (world.COUNT < 0 || world.COUNT > GAMEMAXOBJECTS) return 0;
  return world.COUNT;
}

static bool inWorld(const WORLD& world, int64_t slot) { return slot >= 0 && slot < countOf(world); }

static WORLDPOSITION positionOf(const WORLD& world, int64_t slot) {
  return WORLDPOSITION{world.OBJECTS[slot].X, world.OBJECTS[slot].Y};
}

// Gives -1 when the participant whose turn it is is no active ship, so callers must refuse
// negative ships before comparing.
static int64_t actingShip(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  return GAMEISSHIPACTIVE(game, ship) ? ship : -1;
}

// Whole degrees from 0 to 359, counted counterclockwise on the screen from the positive x axis. A
// step of 40, 40 goes right and down: the angle is 45, negated to -45, and wrapped to 315.
bool ROBOTORIGINALBEARINGFORVECTOR(double dx, double dy, int64_t& out) {
  out = 0;
  if (!(std::fabs(dx) <= LARGESTVALUE) || !(std::fabs(dy) <= LARGESTVALUE)) return false;  // NaN fails too
  // A zero vector has no direction. GAMEROBOTMOVETOWARDTARGET relies on this refusal to notice a
  // ship lying exactly on its target.
  if (dx == 0 && dy == 0) return false;
  // The map's y axis points down, so a step toward smaller y is bearing 90.
  int64_t bearing = VDROUNDEVEN(-std::atan2(dy, dx) * DEGREESPERRADIAN);
  if (bearing < 0) bearing += 360;
  if (bearing > 359) bearing -= 360;
  out = bearing;
  return true;
}

bool ROBOTORIGINALBEARINGTOTARGET(const WORLD& world, int64_t from, int64_t to, int64_t& out) {
  out = 0;
  if (!inWorld(world, from) || !inWorld(world, to) || from == to) return false;
  const WORLDOBJECT& a = world.OBJECTS[from];
  const WORLDOBJECT& b = world.OBJECTS[to];
  if (a.ACTIVE == 0 || b.ACTIVE == 0) return false;
  return ROBOTORIGINALBEARINGFORVECTOR(b.X - a.X, b.Y - a.Y, out);
}

// The reverse of the bearing calculation, with both components rounded to whole units. Bearings
// from -360 to 720 are accepted so that callers can add or subtract a quarter turn without
// wrapping first.
bool ROBOTCHOOSEMOVEMENTATBEARING(int64_t bearing, double length, double& dx, double& dy) {
  dx = 0;
  dy = 0;
  if (bearing < -360 || bearing > 720 || !(length > 0) || length > LARGESTVALUE) return false;
  // The remainder keeps the sign of a negative bearing, hence the second step: -90 stays -90,
  // becomes 270 after adding 360, and the last remainder leaves it there. 449 becomes 89.
  const int64_t b = (bearing % 360 + 360) % 360;
  const double radians = static_cast<double>(b) / DEGREESPERRADIAN;
  dx = static_cast<double>(VDROUNDEVEN(std::cos(radians) * length));
  dy = static_cast<double>(VDROUNDEVEN(-std::sin(radians) * length));
  return true;
}

// Steps straight along the line to the target, without rounding and never past it. With a gap of
// 30, 40 at distance 50 and a limit of 40, the step is 24, 32; with a limit of 50 or more it is
// the whole gap.
bool ROBOTCHOOSEMOVEMENTTOWARDTARGET(const WORLD& world, int64_t from, int64_t to, double limit, double& dx,
                                     double& dy) {
  dx = 0;
  dy = 0;
  if (!inWorld(world, from) || !inWorld(world, to) || from == to || !(limit > 0)) return false;
  const WORLDOBJECT& a = world.OBJECTS[from];
  const WORLDOBJECT& b = world.OBJECTS[to];
  if (a.ACTIVE == 0 || b.ACTIVE == 0) return false;
  const double d = WORLDDISTANCE(a, b);
  // Objects at the same place are refused here, which also keeps the division below from dividing
  // by zero.
  if (!(d > 0)) return false;
  const double ex = b.X - a.X;
  const double ey = b.Y - a.Y;
  if (limit >= d) {
    dx = ex;
    dy = ey;
  } else {
    dx = ex * limit / d;
    dy = ey * limit / d;
  }
  return true;
}

// Heads for the nearest active object whatever its kind or side; at equal distances the lower slot
// wins. An object at distance zero makes the whole choice fail instead of being passed over for
// the next one.
bool ROBOTCHOOSEMOVEMENT(const WORLD& world, int64_t from, double limit, double& dx, double& dy) {
  dx = 0;
  dy = 0;
  if (from < 0 || from >= GAMEMAXOBJECTS || !(limit > 0) || world.OBJECTS[from].ACTIVE == 0) return false;
  int64_t nearest = -1;
  double best = 0;
  for (int64_t i = 0; i < GAMEMAXOBJECTS; ++i) {
    if (i == from || world.OBJECTS[i].ACTIVE == 0) continue;
    const double d = WORLDDISTANCE(world.OBJECTS[from], world.OBJECTS[i]);
    // A NaN taken as the first best would stay, because no later distance compares as less than
    // it.
    if (std::isnan(d)) continue;
    if (nearest < 0 || d < best) {
      nearest = i;
      best = d;
    }
  }
  if (nearest < 0 || best == 0) return false;
  return ROBOTCHOOSEMOVEMENTTOWARDTARGET(world, from, nearest, limit, dx, dy);
}

bool GAMEROBOTMOVEMENTINTEGERDISTANCE(WORLDPOSITION a, WORLDPOSITION b, int64_t& out) {
  // The pulser and the disruptor round distances the same way, up to the same 32767.
  return PULSERINTEGERDISTANCE(a, b, out);
}

// Drone and plasma records share their index with the world object they steer, so one slot number
// serves all three arrays.
bool GAMEROBOTMOVEMENTOBJECTISGUIDED(const GAMESTATE& game, int64_t slot) {
  return ROBOTSLOTISVALID(game, slot) && (game.DRONES[slot].ACTIVE != 0 || game.PLASMAS[slot].ACTIVE != 0);
}

// Guided projectiles are ruled out first, whatever their kind or class. Ships of either side do
// not obstruct unless their slot carries SHIPCLASSX.
bool GAMEROBOTMOVEMENTOBJECTCANOBSTRUCT(const GAMESTATE& game, int64_t slot) {
  if (!ROBOTSLOTISVALID(game, slot) || GAMEROBOTMOVEMENTOBJECTISGUIDED(game, slot)) return false;
  const WORLDKIND kind = game.WORLD.OBJECTS[slot].KIND;
  if (kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET || kind == WORLDKIND_NEUTRONSTAR) return true;
  return game.CLASSCHAR[slot] == SHIPCLASSX;
}

static bool classInByte(int64_t c) { return c >= 0 && c <= 255; }

// Two rule sets decide: ships under the authored rules compare teams, the others look up the
// relationship between class characters. A ship is never hostile to itself, and inactive slots are
// never hostile.
bool GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(const GAMESTATE& game, int64_t ship, int64_t slot) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0 || !ROBOTSLOTISACTIVE(game, slot) || slot == own) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(s)) {
    // Planets, asteroids and the like belong to no side of an authored match.
    const bool counts = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot) >= 0 ||
                        GAMEROBOTMOVEMENTOBJECTISGUIDED(game, slot) || game.HAZARDS[slot].ACTIVE != 0;
    return counts && game.TEAM[own] != game.TEAM[slot];
  }
  int64_t c = game.CLASSCHAR[slot];
  // A slot without a known class code is judged by its launcher's class, so that a projectile can
  // take the side of the ship that fired it.
  if (!classInByte(c) || !ROBOTCLASSCODEISKNOWN(c)) c = ROBOTLAUNCHERCLASS(game, slot, c);
  // The relationship lookup is reached only with both characters in byte range; anything else
  // counts as not hostile.
  if (!classInByte(c) || !classInByte(s.CLASSCHAR)) return false;
  return ROBOTRELATIONSHIPFORCLASSES(c, s.CLASSCHAR) == ROBOTHOSTILE;
}

// Contact reaches a fifth beyond the sensor radius: a radius of 100 gives contact up to and
// including 120. A distance that cannot be measured comes back negative and gives no contact.
bool GAMEROBOTMOVEMENTHASCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0 || !ROBOTSLOTISACTIVE(game, slot)) return false;
  const int64_t other = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
  // Tested before the sensor bank, so concealment also hides a ship from an observer whose
  // negative bank otherwise lets it see at any range.
  if (other >= 0 && GAMESHIPCONCEALSMAPICON(game, other)) return false;
  if (game.SHIPS[ship].SENSORBANK < 0) return true;
  double r = GAMEGETSHIPSENSORRADIUS(game, ship);
  if (!(r > 0)) return false;
  r = r + r / CONTACTDIVISOR;
  const double d = ROBOTSLOTDISTANCE(game, own, slot);
  return d >= 0 && d <= r;
}

// Picks the nearest hostile object the ship has contact with, or -1; the lower slot wins a tie.
// The two flags narrow the candidates to ships, and to those not already under guided fire.
int64_t GAMEFINDROBOTMOVEMENTTARGET(const GAMESTATE& game, int64_t ship, bool shipsOnly, bool avoidGuided) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0) return -1;
  int64_t best = -1;
  double bestDistance = 0;
  for (int64_t i = 0; i < countOf(game.WORLD); ++i) {
    if (i == own || game.WORLD.OBJECTS[i].ACTIVE == 0) continue;
    if (shipsOnly && GAMEFINDACTIVESHIPBYWORLDOBJECT(game, i) < 0) continue;
    if (!GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(game, ship, i) || !GAMEROBOTMOVEMENTHASCONTACT(game, ship, i)) continue;
    // One guided record near the candidate is tolerated; from two on it is passed over.
    if (avoidGuided && GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(game, i) > 1) continue;
    const double d = ROBOTSLOTDISTANCE(game, own, i);
    if (!(d >= 0) || d > LARGESTVALUE) continue;
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int64_t GAMECOUNTINCOMINGROBOTPLASMARECORDS(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  return GAMEROBOTPLANNERINCOMINGPLASMACOUNT(game, game.SHIPS[ship].WORLDOBJECT);
}

// Sums the rounds of all five weapons, to be weighed against the number of incoming projectiles.
int64_t GAMEROBOTREMAININGWEAPONCAPACITY(const GAMESTATE& game, int64_t ship) {
  const int64_t rounds[] = {GAMEPLASMAROUNDSAVAILABLE(game, ship), GAMEPHOTONROUNDSAVAILABLE(game, ship),
                            GAMEDISRUPTORROUNDSAVAILABLE(game, ship), GAMEPULSERROUNDSAVAILABLE(game, ship),
                            GAMEDRONEROUNDSAVAILABLE(game, ship)};
  int64_t total = 0;
  for (int64_t r : rounds)
    if (!VDADDCHECKED(total, r, &total)) return r > 0 ? INT64_MAX : INT64_MIN;
  return total;
}

// The nearest projectile homing on the ship is nearer than reach.
static bool homingWithin(const GAMESTATE& game, int64_t ship, int64_t own, bool drones, double reach) {
  const int64_t p = GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(game, ship, drones);
  return p >= 0 && ROBOTSLOTDISTANCE(game, own, p) < reach;
}

// Evasion has two causes: a plasma torpedo within reach, or more guided projectiles homing on the
// ship than it has rounds left, the nearest of them within reach. Two rounds against three
// projectiles qualify, three against three do not. Reach is 80 at sub-turn number 1 and 200 at
// number 4, and a projectile exactly at that distance does not count yet.
bool GAMEROBOTMOVEMENTEVASIONISREQUIRED(const GAMESTATE& game, int64_t ship) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  const int64_t n = SIMULATIONGETORIGINALSUBTURNNUMBER(game);
  if (own < 0 || n < 1) return false;
  // Early in the turn a projectile has more sub-turns left to close in.
  const double reach = STEPLENGTH * static_cast<double>(n) + STEPLENGTH;
  if (GAMECOUNTINCOMINGROBOTPLASMARECORDS(game, ship) > 0 && homingWithin(game, ship, own, false, reach)) return true;
  if (GAMEROBOTREMAININGWEAPONCAPACITY(game, ship) < GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(game, ship) &&
      homingWithin(game, ship, own, true, reach))
    return true;
  return false;
}

// Finds the nearest object blocking the straight line from own to the target. A clear line is a
// success with obstruction equal to the target; false, with -1, means the question could not be
// answered. Random draws made before a failure are kept.
bool GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(GAMESTATE& game, int64_t target, int64_t own, int64_t& obstruction) {
  obstruction = -1;
  if (!ROBOTSLOTISACTIVE(game, target) || !ROBOTSLOTISACTIVE(game, own) || target == own) return false;
  const WORLD& world = game.WORLD;
  const WORLDPOSITION from = positionOf(world, own);
  int64_t targetDistance = 0;
  int64_t targetBearing = 0;
  if (!GAMEROBOTMOVEMENTINTEGERDISTANCE(positionOf(world, target), from, targetDistance)) return false;
  if (!ROBOTORIGINALBEARINGTOTARGET(world, own, target, targetBearing)) return false;
  int64_t out = target;
  for (int64_t i = 0; i < countOf(world); ++i) {
    if (i == own || world.OBJECTS[i].ACTIVE == 0 || !GAMEROBOTMOVEMENTOBJECTCANOBSTRUCT(game, i)) continue;
    int64_t distance = 0;
    int64_t bearing = 0;
    // The target is skipped here too, since its distance equals targetDistance, and so is whatever
    // lies level with it or beyond.
    if (!GAMEROBOTMOVEMENTINTEGERDISTANCE(positionOf(world, i), from, distance) || distance >= targetDistance) continue;
    if (!ROBOTORIGINALBEARINGTOTARGET(world, own, i, bearing)) continue;
    // Compared without wrapping: bearings 5 and 355 are 350 apart.
    const int64_t apart = targetBearing > bearing ? targetBearing - bearing : bearing - targetBearing;
    if (apart > WIDESTDIFFERENCE) continue;
    // How far the object lies off the line. At distance 100 and 10 degrees apart this is about 17:
    // a neutron star blocks, an asteroid field gets a roll, and a planet lets the ship pass.
    const double lateral = std::sin(static_cast<double>(apart) / DEGREESPERRADIAN) * static_cast<double>(distance);
    int64_t current = 0;
    if (!GAMEROBOTMOVEMENTINTEGERDISTANCE(positionOf(world, out), from, current)) return false;
    // Only something nearer than the blocker found so far can replace it. Asteroid fields behind
    // that blocker are skipped before their roll, so the number of draws depends on the slot
    // order.
    if (distance >= current) continue;
    const WORLDKIND kind = world.OBJECTS[i].KIND;
    bool blocks = lateral <= LATERALANY;
    if (kind == WORLDKIND_NEUTRONSTAR && lateral <= LATERALNEUTRONSTAR) blocks = true;
    if (kind == WORLDKIND_ASTEROIDS && lateral <= LATERALASTEROIDS) {
      // Drawn for every asteroid field this close, even one that blocks anyway.
      int64_t roll = 0;
      if (!ORIGINALRANDOMNEXTBOUNDED(game.RANDOMWORDS, ASTEROIDBOUND, roll)) return false;
      if (roll > ASTEROIDBLOCKSABOVE) blocks = true;
    }
    if (blocks) out = i;
  }
  obstruction = out;
  return true;
}

// The nominal length goes along with the step because rounding shifts the real one: bearing 30
// gives 35, -20, which is about 40.3 long.
bool GAMEROBOTMOVEATBEARING(GAMESTATE& game, int64_t bearing) {
  double dx = 0;
  double dy = 0;
  if (!ROBOTCHOOSEMOVEMENTATBEARING(bearing, STEPLENGTH, dx, dy)) return false;
  return GAMEMOVEACTIVESHIPMEASURED(game, dx, dy, STEPLENGTH);
}

// Makes one step of 40 toward the target, or a quarter turn aside when something blocks the way.
// Avoidance is the distance to the blocker up to which the ship turns aside. True does not prove a
// move: an authored ship lying on its target returns true and stays.
bool GAMEROBOTMOVETOWARDTARGET(GAMESTATE& game, int64_t own, int64_t target, double avoidance) {
  if (!(avoidance >= 0)) return false;
  int64_t toTarget = 0;
  if (!ROBOTORIGINALBEARINGTOTARGET(game.WORLD, own, target, toTarget)) {
    if (!ROBOTSLOTISVALID(game, own) || !ROBOTSLOTISVALID(game, target)) return false;
    const WORLDOBJECT& a = game.WORLD.OBJECTS[own];
    const WORLDOBJECT& b = game.WORLD.OBJECTS[target];
    // The bearing can also fail for an inactive object, so differing coordinates mean a real
    // failure and not a ship on its target.
    if (a.X != b.X || a.Y != b.Y) return false;
    // Lying on the target: the earlier game's ships step off it at 349, the
    // authored ones stay.
    const int64_t ship = GAMEFINDSHIPBYWORLDOBJECT(game, own);
    if (ship >= 0 && !GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(game.SHIPS[ship]))
      return GAMEROBOTMOVEATBEARING(game, EARLIERGAMEONTARGET);
    return true;
  }
  // Every evaluation below is a fresh one that may draw: they are made at
  // exactly these points, in this order, because the draws move the words
  // that every later random decision of the match reads.
  int64_t blocking = -1;
  if (!GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(game, target, own, blocking)) return false;
  if (blocking == target) return GAMEROBOTMOVEATBEARING(game, toTarget);
  // Asteroid fields are rolled anew, so this answer may differ from the one just tested and may
  // even be the target itself.
  if (!GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(game, target, own, blocking)) return false;
  // Neutron stars and mines skip the distance test and are passed by a sidestep however far away
  // they are.
  if (game.WORLD.OBJECTS[blocking].KIND != WORLDKIND_NEUTRONSTAR) {
    if (!GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(game, target, own, blocking)) return false;
    if (game.HAZARDS[blocking].KIND != HAZARDKINDMINE) {
      if (!GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(game, target, own, blocking)) return false;
      // Far enough away to keep going straight.
      if (ROBOTSLOTDISTANCE(game, own, blocking) > avoidance) return GAMEROBOTMOVEATBEARING(game, toTarget);
    }
  }
  int64_t first = 0;
  int64_t second = 0;
  // The two bearings come from separate evaluations and may belong to different obstacles when an
  // asteroid roll turns out differently.
  if (!GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(game, target, own, blocking) ||
      !ROBOTORIGINALBEARINGTOTARGET(game.WORLD, own, blocking, first))
    return false;
  if (!GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(game, target, own, blocking) ||
      !ROBOTORIGINALBEARINGTOTARGET(game.WORLD, own, blocking, second))
    return false;
  // With both bearings equal this asks whether the blocker has the smaller bearing, and then turns
  // away from it. For a target at 50, a blocker at 40 gives 80 < 90 and a step at 140; a blocker
  // at 60 gives 120 against 110 and a step at -40, which is wrapped to 320.
  return GAMEROBOTMOVEATBEARING(game, 2 * first < second + toTarget ? toTarget + 90 : toTarget - 90);
}

// Adds up the offsets of all threats, turns the sum into a bearing and steps the opposite way.
// Threats are projectiles homing on the ship and obstructing objects nearer than 100. With none,
// both sums are 10 before the draw.
bool GAMEROBOTMOVEEVASIVELY(GAMESTATE& game, int64_t ship) {
  const int64_t own = ROBOTOWNSLOT(game, ship);
  if (own < 0) return false;
  const WORLDOBJECT& self = game.WORLD.OBJECTS[own];
  int64_t sx = 0;
  int64_t sy = 0;
  for (int64_t i = 0; i < countOf(game.WORLD); ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    if (o.ACTIVE == 0) continue;
    // Own is never negative here, so -1 can never match it and an object that homes on nothing is
    // judged as an obstacle only.
    int64_t homingOn = -1;
    if (game.DRONES[i].ACTIVE != 0)
      homingOn = game.DRONES[i].TARGET;
    else if (game.PLASMAS[i].ACTIVE != 0)
      homingOn = game.PLASMAS[i].TARGET;
    const bool threat = homingOn == own ||
                        (GAMEROBOTMOVEMENTOBJECTCANOBSTRUCT(game, i) && ROBOTSLOTDISTANCE(game, own, i) < THREATRADIUS);
    if (!threat) continue;
    const double dx = o.X - self.X;
    const double dy = o.Y - self.Y;
    if (!(std::fabs(dx) <= LARGESTOFFSET) || !(std::fabs(dy) <= LARGESTOFFSET)) return false;
    sx += VDROUNDEVEN(dx);
    sy += VDROUNDEVEN(dy);
  }
  // Both sums stay positive, so the step away never increases x or y.
  if (sx <= THREATLOW) sx = THREATLOW;
  if (sy <= THREATLOW) sy = THREATLOW;
  if (sx > THREATXLAST) sx = THREATXHIGH;
  int64_t roll = 0;
  if (!ORIGINALRANDOMNEXTBOUNDED(game.RANDOMWORDS, EVASIONBOUND, roll)) return false;
  // The larger the y sum, the likelier a second draw replaces it. With sums of 100 and 200, a roll
  // of 150 discards the 200; if the next draw is 60, the bearing is 329 and the ship steps at 149,
  // by -34, -21.
  if (roll <= sy && !ORIGINALRANDOMNEXTBOUNDED(game.RANDOMWORDS, EVASIONBOUND, sy)) return false;
  int64_t bearing = 0;
  if (!ROBOTORIGINALBEARINGFORVECTOR(static_cast<double>(sx), static_cast<double>(sy), bearing)) return false;
  return GAMEROBOTMOVEATBEARING(game, (bearing + 180) % 360);
}

// A decision list in which the first branch that applies ends the movement: campaign opponents,
// evasion, attack, withdrawal, then support of a damaged friend. False means only that the ship is
// not the acting one or has no valid world slot; a ship that may not move returns true.
bool GAMERUNACTIVEROBOTMOVEMENT(GAMESTATE& game, int64_t ship) {
  if (ship < 0 || ship != actingShip(game)) return false;
  if (!GAMECANACTIVESHIPMOVE(game)) return true;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!ROBOTSLOTISVALID(game, own)) return false;
  const CLONESHIP& s = game.SHIPS[ship];

  // Each branch below ends the movement whether or not its step could be
  // formed and made: a ship that cannot step where it chose (a bearing of a
  // zero vector, a distance beyond 32767) stays put with the draws it took,
  // and gives up its sub-turn instead of holding it with nothing left to do.
  if (GAMESHIPISCAMPAIGNOPPONENT(s) != 0) {
    const std::string_view code = s.CLASSCODE.VIEW();
    if (code == CAMPAIGNPICKETCODE) return true;
    // The raider closes in to 110 and the other campaign opponents to 175; at or inside that
    // distance they hold position.
    const double standoff = code == CAMPAIGNRAIDERCODE ? RAIDERSTANDOFF : STANDOFF;
    const int64_t hostile = GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(game, ship);
    if (hostile >= 0 && ROBOTSLOTDISTANCE(game, own, hostile) > standoff)
      (void)GAMEROBOTMOVETOWARDTARGET(game, own, hostile, CLOSINGAVOIDANCE);
    return true;
  }

  if (GAMEROBOTMOVEMENTEVASIONISREQUIRED(game, ship)) {
    // A B-class ship holds its ground.
    if (s.CLASSCHAR != SHIPCLASSB) (void)GAMEROBOTMOVEEVASIVELY(game, ship);
    return true;
  }

  const int64_t total = GAMEROBOTPLANNERTOTALDAMAGE(s);
  // The attack needs at least one enemy ship that is not already under guided fire, but the ship
  // then steers for the nearest enemy ship of all, which may be another one.
  if (s.STRATEGY == STRATEGYCLOSE && GAMEFINDROBOTMOVEMENTTARGET(game, ship, true, true) >= 0 &&
      total < ATTACKBELOWDAMAGE) {
    const int64_t target = GAMEFINDROBOTMOVEMENTTARGET(game, ship, true, false);
    if (target >= 0) (void)GAMEROBOTMOVETOWARDTARGET(game, own, target, CLOSINGAVOIDANCE);
    return true;
  }

  const int64_t away = GAMEFINDROBOTMOVEMENTTARGET(game, ship, false, true);
  // Here any hostile object counts, not just ships. A closing ship with damage from 300 to 400
  // neither attacks nor withdraws and goes on to the support step.
  if (away >= 0 && (s.STRATEGY == STRATEGYWITHDRAW || total >= WITHDRAWFROMDAMAGE)) {
    int64_t bearing = 0;
    if (ROBOTORIGINALBEARINGTOTARGET(game.WORLD, own, away, bearing))
      (void)GAMEROBOTMOVEATBEARING(game, (bearing + 180) % 360);
    return true;
  }

  // Head for the enemy a damaged friend is in contact with, as the friend sees it.
  const int64_t friendShip = GAMEFINDROBOTDAMCONTRANSFERTARGET(game, ship);
  if (friendShip < 0) return true;
  // The search runs from the friend's place, with its sensors and its view of who is hostile, so
  // the enemy may lie outside this ship's own contact range.
  const int64_t enemy = GAMEFINDROBOTMOVEMENTTARGET(game, friendShip, false, true);
  if (enemy >= 0) (void)GAMEROBOTMOVETOWARDTARGET(game, own, enemy, SUPPORTAVOIDANCE);
  return true;
}
