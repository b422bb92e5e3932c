// Photon torpedo fire.
#include "weapons/photon.h"

#include "rules/gamestate.h"
#include "rules/random.h"
#include "rules/schedule.h"
#include "rules/world.h"
#include "weapons/commitrounds.h"
#include "weapons/damageroute.h"
#include "weapons/devices.h"
#include "weapons/disruptor.h"
#include "weapons/effects.h"
#include "weapons/firecontrol.h"
#include "weapons/impact.h"
#include "weapons/pulser.h"
#include "weapons/shipbanks.h"

// The active ship's photon plan is fired here, round by round, as one transaction.
// GAMECOMMITACTIVEPHOTONFIRECONTROL makes its tests, takes a snapshot and calls fireRound for each
// assigned round; that finds the object met, rolls to hit, and deals direct and splash damage. The
// volley carries the random words and the damage report from round to round. Energy is charged and
// the plan closed only after the last round, and any failure before that restores the snapshot.
static constexpr int64_t PHOTONLARGESTDISTANCE = 32767;
static constexpr int64_t PHOTONDISTANCEDIVISOR = 5;
static constexpr int64_t PHOTONLARGESTDAMAGE = 32767;
static constexpr int64_t PHOTONSPLASHDIVISOR = 8;
static constexpr int64_t PHOTONEFFECTDIVISOR = 4;  // the ring a splash shows, not the damage it deals
static constexpr double PHOTONSPLASHRADIUS = 20.0;
static constexpr int64_t PHOTONROLLBOUND = 100;

static bool isPercent(int64_t value) { return value >= 0 && value <= 100; }

bool GAMEPHOTONCONDITIONALLOWSFIRE(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[PHOTONTORPEDOES];
  if (ship.PHOTONDAMAGE < 1 || !isPercent(ship.PHOTONACCURACY)) return false;
  // Launchers that are not installed do not block fire. Installed ones may fire while their damage
  // is no more than their reliability, equality included.
  return c.INSTALLED == 0 || (c.DAMAGE >= 0 && c.DAMAGE <= c.RELIABILITY);
}

bool PHOTONCALCULATEMISSTHRESHOLD(int64_t accuracy, int64_t deviceDamage, int64_t distance, int64_t penalty,
                                  int64_t& out) {
  out = 0;
  if (!isPercent(accuracy) || !isPercent(deviceDamage)) return false;
  if (distance < 0 || distance > PHOTONLARGESTDISTANCE) return false;
  if (penalty != 0 && penalty != 50 && penalty != 90) return false;
  // Each division drops its remainder. Accuracy 80, device damage 15, distance 123 and penalty 50
  // give 50 + 7 + 24 - 80 + 100 = 101. The result can pass 100 but cannot fall below 0, as
  // accuracy is at most 100.
  out = penalty + deviceDamage / 2 + distance / PHOTONDISTANCEDIVISOR - accuracy + 100;
  return true;
}

bool PHOTONROLLHITS(int64_t threshold, int64_t roll, int64_t& hit) { return DISRUPTORROLLHITS(threshold, roll, hit); }

bool PHOTONCALCULATEDIRECTDAMAGE(int64_t damage, int64_t& out) {
  out = 0;
  if (damage < 1 || damage > PHOTONLARGESTDAMAGE) return false;
  out = damage;
  return true;
}

bool PHOTONCALCULATESPLASHDAMAGE(int64_t damage, int64_t& out) {
  out = 0;
  if (damage < 1 || damage > PHOTONLARGESTDAMAGE) return false;
  // Rounds down: damage 100 splashes 12, and damage below 8 splashes 0, which is still a success.
  out = damage / PHOTONSPLASHDIVISOR;
  return true;
}

bool PHOTONCALCULATESCATTERCOORDINATE(int64_t coordinate, int64_t draw, int64_t& out) {
  return DISRUPTORCALCULATESCATTERCOORDINATE(coordinate, draw, out);
}

bool GAMEAPPLYPHOTONSPLASH(GAMESTATE& game, int64_t struck, int64_t x, int64_t y, int64_t splash,
                           int64_t effectValue, RANDOMWORDS& words, GAMEDAMAGEREPORT& report, int64_t source) {
  if (struck < 0 || struck >= game.WORLD.COUNT || struck >= GAMEMAXOBJECTS) return false;
  if (splash < 0 || effectValue < 0) return false;
  // No splash damage means no splash effects either, even when effectValue is above 0, as it is
  // for photon damage 4 to 7.
  if (splash == 0) return true;
  return WEAPONSAPPLYSPLASH(game, struck, x, y, PHOTONSPLASHRADIUS, splash, effectValue, words, report, source);
}

namespace {
// What every round of one commit shares.
struct PHOTONVOLLEY {
  int64_t SHIP, SHOOTER, DEVICEDAMAGE;
  // A working copy, stored in the match only when the commit succeeds.
  RANDOMWORDS WORDS;
  GAMEDAMAGEREPORT REPORT;
};
}  // namespace

// One round aimed at world object target with the slot's contact penalty.
// False fails the whole commit.
static bool fireRound(GAMESTATE& game, PHOTONVOLLEY& volley, int64_t target, int64_t penalty) {
  int64_t struck = -1;
  // The object met may differ from the one aimed at. Distance, nebula bonus and damage below use
  // the one met, while the contact penalty stays that of the target.
  if (!PULSERRESOLVEIMPACTWORLDOBJECT(game.WORLD, target, volley.SHOOTER, volley.WORDS, struck)) return false;
  // Everything from here on is about the object the round actually meets.
  const WORLDOBJECT& from = game.WORLD.OBJECTS[volley.SHOOTER];
  const WORLDOBJECT& met = game.WORLD.OBJECTS[struck];
  int64_t distance = 0, threshold = 0, roll = 0, hit = 0, damage = 0, splash = 0;
  if (!PULSERINTEGERDISTANCE(WORLDPOSITION{from.X, from.Y}, WORLDPOSITION{met.X, met.Y}, distance)) return false;
  const CLONESHIP& ship = game.SHIPS[volley.SHIP];
  if (!PHOTONCALCULATEMISSTHRESHOLD(ship.PHOTONACCURACY, volley.DEVICEDAMAGE, distance, penalty, threshold))
    return false;
  // The draws run in a fixed order: impact object, hit roll, scatter on a miss, then whatever the
  // burst and damage use. Moving one changes the outcome of the ones after it.
  if (!ORIGINALRANDOMNEXTBOUNDED(volley.WORDS, PHOTONROLLBOUND, roll)) return false;
  const int64_t bonus = GAMEIONNEBULAACCURACYBONUS(game.WORLD, volley.SHOOTER, struck);
  // The bonus is taken off the miss threshold, which makes a hit easier. It is applied after the
  // calculation, so the value rolled against may be negative.
  if (!PHOTONROLLHITS(threshold - bonus, roll, hit)) return false;
  if (!PHOTONCALCULATEDIRECTDAMAGE(ship.PHOTONDAMAGE, damage)) return false;
  if (!PHOTONCALCULATESPLASHDAMAGE(ship.PHOTONDAMAGE, splash)) return false;
  const int64_t effectValue = ship.PHOTONDAMAGE / PHOTONEFFECTDIVISOR;
  // A miss lands somewhere around what it met.
  int64_t x = 0, y = 0;
  if (!WEAPONSIMPACTPOINT(met, hit == VDTRUE, volley.WORDS, x, y)) return false;
  GAMERECORDTACTICALEFFECT(game, GAMEEFFECT_PHOTONSHOT, volley.SHOOTER, struck, 0, x, y, 0);
  // Only a hit deals direct damage. Splash follows either way but leaves out the object met, so a
  // miss does that object no damage, however close it lands.
  if (hit == VDTRUE) {
    if (!GAMERECORDORIGINALBURST(game, volley.SHOOTER, struck, damage, x, y, volley.WORDS)) return false;
    if (!GAMEAPPLYWEAPONDAMAGETOOBJECT(game, struck, damage, volley.WORDS, volley.REPORT, volley.SHOOTER))
      return false;
  }
  return GAMEAPPLYPHOTONSPLASH(game, struck, x, y, splash, effectValue, volley.WORDS, volley.REPORT,
                               volley.SHOOTER);
}

// Returns the rounds fired, or 0 when nothing was committed. The refusals before the snapshot need
// no undoing, because nothing has been changed yet.
int64_t GAMECOMMITACTIVEPHOTONFIRECONTROL(GAMESTATE& game, const RANDOMWORDS* seedWords) {
  const int64_t s = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (s < 0 || s >= game.SHIPCOUNT || s >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& ship = game.SHIPS[s];
  const FIRECONTROLRECORD& plan = ship.FIRECONTROL[FIRECONTROLPLAN_PHOTON];
  if (plan.OPEN == 0) return 0;
  if (!GAMEPHOTONCONDITIONALLOWSFIRE(ship)) return 0;
  if (!WEAPONSSHIPHASBANK(ship, ship.PHOTONBANK)) return 0;
  const int64_t assigned = WEAPONSCOMMITPLANROUNDS(plan);
  // The rounds available are counted again now, since the ship may have lost energy or launchers
  // after the plan was opened.
  if (assigned < 1 || GAMEPHOTONROUNDSAVAILABLE(game, s) < assigned) return 0;
  // Rounds are stored by world slot, so a plan made for a different object count is refused.
  if (plan.TARGETCOUNT != game.WORLD.COUNT) return 0;
  const int64_t shooter = ship.WORLDOBJECT;
  if (shooter < 0 || shooter >= game.WORLD.COUNT) return 0;

  // A launcher that is not fitted adds nothing to the threshold.
  const DEVICECONDITION& launcher = ship.CONDITION[PHOTONTORPEDOES];
  const int64_t deviceDamage = launcher.INSTALLED != 0 ? launcher.DAMAGE : 0;
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return 0;
  // Given seed words replace the match's own for this volley, and on success their advanced state
  // becomes the match's random words.
  PHOTONVOLLEY volley{s, shooter, deviceDamage, seedWords != nullptr ? *seedWords : game.RANDOMWORDS, {}};
  GAMEDAMAGEREPORTSTART(volley.REPORT);
  const FIRECONTROLRECORD fired = plan;
  int64_t count = 0;
  for (int64_t t = 0; t < fired.TARGETCOUNT; ++t) {
    if (fired.ROUNDS[t] < 1) continue;
    int64_t penalty = 0;
    // Uses the contact class recorded in the plan, not the contact as it stands now. A class
    // without a valid penalty abandons the whole commit.
    if (!GAMEGETDEGRADEDCONTACTPENALTY(fired.CONTACTCLASS[t], DEGRADEDCONTACTPENALTY, penalty))
      return WEAPONSABANDONCOMMIT(game, snapshot);
    for (int64_t r = 0; r < fired.ROUNDS[t]; ++r) {
      // A target that an earlier round took out of play takes no more rounds.
      if (game.WORLD.OBJECTS[t].ACTIVE == 0) break;
      if (!fireRound(game, volley, t, penalty)) return WEAPONSABANDONCOMMIT(game, snapshot);
      count += 1;
    }
  }
  // Reached with no rounds when every assigned target was already out of play; the plan then stays
  // open.
  if (count < 1) return WEAPONSABANDONCOMMIT(game, snapshot);
  CLONESHIP& firing = game.SHIPS[s];
  // Only rounds actually fired are charged: if four are assigned to one target and it leaves play
  // after the second, two are paid for. The shooter can be caught in its own splash before this
  // point, so a charge that no longer succeeds undoes the volley.
  if (!WEAPONSCHARGEROUNDS(firing, firing.PHOTONBANK, count, firing.PHOTONENERGY)) return WEAPONSABANDONCOMMIT(game, snapshot);
  game.RANDOMWORDS = volley.WORDS;
  firing.FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = VDFALSE;
  GAMESNAPSHOTRELEASE(snapshot);
  return count;
}
