// Disruptor fire.
#include "weapons/disruptor.h"

#include "rules/gamestate.h"
#include "rules/random.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/world.h"
#include "weapons/commitrounds.h"
#include "weapons/damageroute.h"
#include "weapons/devices.h"
#include "weapons/effects.h"
#include "weapons/firecontrol.h"
#include "weapons/impact.h"
#include "weapons/pulser.h"
#include "weapons/shipbanks.h"

// Resolves one ship's disruptor fire, from its fire-control plan to damage on the targets.
// GAMECOMMITACTIVEDISRUPTORFIRECONTROL checks the active ship, takes a snapshot and sends each
// planned round through fireRound, which builds a miss threshold, rolls against it and deals
// direct and splash damage. The rounds change the match in place and share one working set of
// random words, so their order affects the result. One refused calculation ends the commit through
// WEAPONSABANDONCOMMIT; otherwise WEAPONSFINISHCOMMIT receives the number of rounds fired and the
// advanced words.
static constexpr int64_t DISRUPTORLARGESTDISTANCE = 32767;
static constexpr int64_t DISRUPTORDISTANCEDIVISOR = 10;    // of the threshold
static constexpr int64_t DISRUPTORFALLOFFDIVISOR = 120;    // one point of damage per 120 units
static constexpr int64_t DISRUPTORSPLASHDIVISOR = 4;
static constexpr int64_t DISRUPTORSCATTERBOUND = 20;       // a draw 0..19, offset -10..9
static constexpr int64_t DISRUPTORSCATTERCENTRE = 10;
static constexpr int64_t DISRUPTORCOORDINATELOW = -32768;
static constexpr int64_t DISRUPTORCOORDINATEHIGH = 32767;
static constexpr int64_t DISRUPTORROLLBOUND = 100;
static constexpr int64_t IONNEBULABONUS = 15;  // for each of shooter and target
static constexpr double DISRUPTORSPLASHRADIUS = 10;   // exclusive, in x, in y and in distance

static bool isPercent(int64_t value) { return value >= 0 && value <= 100; }

static bool isDistance(int64_t distance) { return distance >= 0 && distance <= DISRUPTORLARGESTDISTANCE; }

// A lower threshold favours the shooter. Accuracy 80, device damage 20, distance 150 and no
// penalty give 0 + 10 + 15 - 80 + 100 = 45.
bool DISRUPTORCALCULATEMISSTHRESHOLD(int64_t accuracy, int64_t deviceDamage, int64_t distance, int64_t penalty,
                                     int64_t& out) {
  out = 0;
  if (!isPercent(accuracy) || !isPercent(deviceDamage) || !isDistance(distance)) return false;
  if (penalty != 0 && penalty != 50 && penalty != 90) return false;
  out = penalty + deviceDamage / 2 + distance / DISRUPTORDISTANCEDIVISOR - accuracy + 100;
  return true;
}

// The roll counts as 1..100, so threshold 45 hits on rolls 44..99, 56 chances in 100. A threshold
// of 1 or less hits on every valid roll, one above 100 on none.
bool DISRUPTORROLLHITS(int64_t threshold, int64_t roll, int64_t& hit) {
  hit = VDFALSE;
  if (roll < 0 || roll >= DISRUPTORROLLBOUND) return false;
  hit = threshold < 0 || threshold <= roll + 1 ? VDTRUE : VDFALSE;
  return true;
}

bool DISRUPTORCALCULATEDAMAGE(int64_t damage, int64_t distance, int64_t& out) {
  out = 0;
  if (damage < 1 || !isDistance(distance)) return false;
  // Only whole steps of 120 cost a point: damage 20 deals 18 at distance 250 and still 20 at 119.
  const int64_t dealt = damage - distance / DISRUPTORFALLOFFDIVISOR;
  out = dealt < 0 ? 0 : dealt;
  return true;
}

bool DISRUPTORCALCULATESPLASHDAMAGE(int64_t damage, int64_t& out) {
  out = 0;
  if (damage < 0) return false;
  out = damage / DISRUPTORSPLASHDIVISOR;
  return true;
}

bool DISRUPTORCALCULATESCATTERCOORDINATE(int64_t coordinate, int64_t draw, int64_t& out) {
  out = 0;
  if (draw < 0 || draw >= DISRUPTORSCATTERBOUND) return false;
  if (coordinate < DISRUPTORCOORDINATELOW || coordinate > DISRUPTORCOORDINATEHIGH) return false;
  const int64_t scattered = coordinate + draw - DISRUPTORSCATTERCENTRE;
  // A point pushed outside the range is refused, not clamped: 32760 with draw 19 would be 32769.
  if (scattered < DISRUPTORCOORDINATELOW || scattered > DISRUPTORCOORDINATEHIGH) return false;
  out = scattered;
  return true;
}

bool GAMEGETDEGRADEDCONTACTPENALTY(int64_t contactClass, int64_t penalty, int64_t& out) {
  out = 0;
  if (penalty < 0) return false;
  // A clear contact succeeds with penalty 0, while an unknown class is refused and so abandons the
  // whole commit.
  if (contactClass == CONTACT_CLEAR) return true;
  if (contactClass != CONTACT_BEYOND && contactClass != CONTACT_DEGRADED) return false;
  out = penalty;
  return true;
}

// Gives 0, 15 or 30, which fireRound subtracts from the threshold: with one of the two in a
// nebula, 45 becomes 30 and hits on rolls 29..99.
int64_t GAMEIONNEBULAACCURACYBONUS(const WORLD& world, int64_t shooter, int64_t target) {
  int64_t bonus = 0;
  if (WORLDOBJECTINHAZARD(world, shooter, WORLDKIND_IONNEBULA)) bonus += IONNEBULABONUS;
  if (WORLDOBJECTINHAZARD(world, target, WORLDKIND_IONNEBULA)) bonus += IONNEBULABONUS;
  return bonus;
}

// What every round of one commit shares.
namespace {
// DEVICEDAMAGE is copied before the first round, so harm the shooter suffers during the volley
// does not change this term for later rounds. WORDS is a working copy that every round advances.
struct DISRUPTORVOLLEY {
  int64_t SHIP, SHOOTER, DEVICEDAMAGE;
  RANDOMWORDS WORDS;
  GAMEDAMAGEREPORT REPORT;
};
}  // namespace

// One round at world object target with the slot's contact penalty. False
// fails the whole commit.
static bool fireRound(GAMESTATE& game, DISRUPTORVOLLEY& volley, int64_t target, int64_t penalty) {
  const WORLD& world = game.WORLD;
  const WORLDOBJECT& aimed = world.OBJECTS[target];
  int64_t distance = 0, threshold = 0, roll = 0, hit = 0, damage = 0, splash = 0;
  if (!PULSERINTEGERDISTANCE(WORLDPOSITION{world.OBJECTS[volley.SHOOTER].X, world.OBJECTS[volley.SHOOTER].Y},
                             WORLDPOSITION{aimed.X, aimed.Y}, distance))
    return false;
  const CLONESHIP& ship = game.SHIPS[volley.SHIP];
  if (!DISRUPTORCALCULATEMISSTHRESHOLD(ship.DISRUPTORACCURACY, volley.DEVICEDAMAGE, distance, penalty, threshold))
    return false;
  // The hit roll is drawn before the impact point, burst, damage and splash use the same words;
  // reordering these steps changes the outcome for a given seed.
  if (!ORIGINALRANDOMNEXTBOUNDED(volley.WORDS, DISRUPTORROLLBOUND, roll)) return false;
  const int64_t bonus = GAMEIONNEBULAACCURACYBONUS(world, volley.SHOOTER, target);
  if (!DISRUPTORROLLHITS(threshold - bonus, roll, hit)) return false;
  if (!DISRUPTORCALCULATEDAMAGE(ship.DISRUPTORDAMAGE, distance, damage)) return false;
  if (!DISRUPTORCALCULATESPLASHDAMAGE(damage, splash)) return false;
  // A miss lands somewhere around the target.
  int64_t x = 0, y = 0;
  if (!WEAPONSIMPACTPOINT(aimed, hit == VDTRUE, volley.WORDS, x, y)) return false;
  GAMERECORDTACTICALEFFECT(game, GAMEEFFECT_DISRUPTORSHOT, volley.SHOOTER, target, 0, x, y, 0);
  // A miss skips the direct damage but still splashes around its impact point, with a quarter of
  // the damage left after falloff.
  if (hit == VDTRUE) {
    if (!GAMERECORDORIGINALBURST(game, volley.SHOOTER, target, damage, x, y, volley.WORDS)) return false;
    if (!GAMEAPPLYWEAPONDAMAGETOOBJECT(game, target, damage, volley.WORDS, volley.REPORT, volley.SHOOTER))
      return false;
  }
  // The quarter of the round reaches every other object near (x, y), shown
  // with the damage it deals.
  return splash <= 0 || WEAPONSAPPLYSPLASH(game, target, x, y, DISRUPTORSPLASHRADIUS, splash, splash, volley.WORDS,
                                           volley.REPORT, volley.SHOOTER);
}

int64_t GAMECOMMITACTIVEDISRUPTORFIRECONTROL(GAMESTATE& game, const RANDOMWORDS* seedWords) {
  const int64_t s = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (s < 0 || s >= game.SHIPCOUNT || s >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& ship = game.SHIPS[s];
  const FIRECONTROLRECORD& plan = ship.FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR];
  if (plan.OPEN == 0) return 0;
  if (!GAMEDISRUPTORCONDITIONALLOWSFIRE(ship)) return 0;
  if (!WEAPONSSHIPHASBANK(ship, ship.DISRUPTORBANK)) return 0;
  const int64_t shooter = ship.WORLDOBJECT;
  if (shooter < 0 || shooter >= game.WORLD.COUNT || shooter >= GAMEMAXOBJECTS) return 0;
  const int64_t rounds = WEAPONSCOMMITPLANROUNDS(plan);
  if (rounds < 1) return 0;
  if (GAMEDISRUPTORROUNDSAVAILABLE(game, s) < rounds) return 0;
  // Plan slot t aims at world object t, so the plan must cover exactly the objects now in the
  // world.
  if (plan.TARGETCOUNT != game.WORLD.COUNT) return 0;

  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return 0;
  DISRUPTORVOLLEY volley{s, shooter, ship.CONDITION[DISRUPTORS].DAMAGE,
                         seedWords != nullptr ? *seedWords : game.RANDOMWORDS, {}};
  GAMEDAMAGEREPORTSTART(volley.REPORT);
  // The plan is a reference into the live match, which the rounds modify; the copy keeps the loop
  // on the orders as they stood at the start.
  const FIRECONTROLRECORD assigned = plan;
  int64_t count = 0;
  for (int64_t t = 0; t < assigned.TARGETCOUNT; ++t) {
    // Slots without rounds are skipped before their contact class is read, so an odd class there
    // cannot fail the commit.
    if (assigned.ROUNDS[t] < 1) continue;
    int64_t penalty = 0;
    if (!GAMEGETDEGRADEDCONTACTPENALTY(assigned.CONTACTCLASS[t], DEGRADEDCONTACTPENALTY, penalty))
      return WEAPONSABANDONCOMMIT(game, snapshot);
    for (int64_t r = 0; r < assigned.ROUNDS[t]; ++r) {
      // A target that an earlier round took out of play takes no more rounds.
      if (game.WORLD.OBJECTS[t].ACTIVE == 0) break;
      if (!fireRound(game, volley, t, penalty)) return WEAPONSABANDONCOMMIT(game, snapshot);
      // Counts rounds fired, not assigned: if the second of five destroys the target, this slot
      // adds 2.
      count += 1;
    }
  }
  // Bank and energy are read after the volley, so they include whatever the rounds did to the
  // ship.
  const CLONESHIP& firing = game.SHIPS[s];
  return WEAPONSFINISHCOMMIT(game, snapshot, s, FIRECONTROLPLAN_DISRUPTOR, firing.DISRUPTORBANK, firing.DISRUPTORENERGY, count, volley.WORDS);
}
