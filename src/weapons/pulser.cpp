// Pulser fire and line of fire.
#include "weapons/pulser.h"

#include <cmath>

#include "common/numeric.h"
#include "rules/commands.h"
#include "rules/gamestate.h"
#include "rules/random.h"
#include "rules/schedule.h"
#include "rules/world.h"
#include "weapons/commitrounds.h"
#include "weapons/damageroute.h"
#include "weapons/devices.h"
#include "weapons/effects.h"
#include "weapons/firecontrol.h"
#include "weapons/shipbanks.h"

static constexpr int64_t PULSERLARGESTRANGE = 32767;
static constexpr int64_t PULSERANGULARWINDOW = 44;      // whole degrees, inclusive
static constexpr double PULSERLATERALANYKIND = 5.0;
static constexpr double PULSERLATERALNEUTRONSTAR = 40.0;
static constexpr double PULSERLATERALASTEROIDS = 20.0;
static constexpr int64_t PULSERASTEROIDBOUND = 100;
static constexpr int64_t PULSERASTEROIDBLOCKSABOVE = 50;
static constexpr int64_t PULSERDAMAGEPRODUCTLIMIT = 2147483647;  // the earlier game kept it in 31 bits
static constexpr int64_t PULSERRANGEDIVISOR = 20;
static constexpr int64_t PULSERSHOWNBOUND = 4;       // damage -1..+2
static constexpr int64_t PULSEROFFSETBOUND = 8;      // -3..4
static constexpr int64_t PULSEROFFSETBASE = 3;
static constexpr int64_t PULSERBEAMBEATS = 200;      // a class B shooter's beam animation
static constexpr int64_t PULSERBEAMBOUND = 15;
static constexpr int64_t PULSERBEAMSOUNDBOUND = 1000;
static constexpr double PULSEREFFECTLOW = -32764;   // impact positions before the offset
static constexpr double PULSEREFFECTHIGH = 32763;
static constexpr int64_t PULSERSHOWNCAP = 100;

bool PULSEROBJECTCANOBSTRUCT(WORLDKIND kind) {
  return kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET || kind == WORLDKIND_NEUTRONSTAR;
}

bool PULSERINTEGERDISTANCE(WORLDPOSITION a, WORLDPOSITION b, int64_t& out) {
  out = 0;
  const double d = WORLDDISTANCE(a, b);
  // Written as a negated comparison so that a distance that is not a number is refused too. The
  // limit is tested before rounding, which keeps the result within 0..32767.
  if (!(d >= 0) || d > static_cast<double>(PULSERLARGESTRANGE)) return false;
  out = VDROUNDEVEN(d);
  return true;
}

static bool withinRange(double difference) {
  return difference >= -static_cast<double>(PULSERLARGESTRANGE) &&
         difference <= static_cast<double>(PULSERLARGESTRANGE);  // false for a difference that is not a number
}

bool PULSERORIGINALBEARING(WORLDPOSITION a, WORLDPOSITION b, int64_t& out) {
  out = 0;
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  if (!withinRange(dx) || !withinRange(dy)) return false;
  // Equal positions have no direction, and atan2 would still return an angle for them.
  if (dx == 0 && dy == 0) return false;
  // Subtracting from 180 makes a point toward -X bear 0, +Y 90, +X 180 and -Y 270. Rounding can
  // give 360, which the loops below bring back to 0.
  int64_t bearing = VDROUNDEVEN(180.0 - std::atan2(dy, dx) * DEGREESPERRADIAN);
  while (bearing < 0) bearing += 360;
  while (bearing > 359) bearing -= 360;
  out = bearing;
  return true;
}

bool GAMECALCULATEPULSERDAMAGE(int64_t baseDamage, int64_t deviceDamage, int64_t range, int64_t& out) {
  out = 0;
  if (baseDamage <= 0 || deviceDamage < 0 || deviceDamage > 100) return false;
  if (range < 0 || range > PULSERLARGESTRANGE) return false;
  // Tests the product by division before it is formed. Device damage 0 skips the test, as it would
  // divide by zero and its product is 0 anyway.
  if (deviceDamage != 0 && baseDamage > PULSERDAMAGEPRODUCTLIMIT / deviceDamage) return false;
  // Both divisions drop their remainder: base 50, device damage 25 and range 110 give 50 - 12 - 5
  // = 33. Base 10 at range 400 with an undamaged device gives -10, which becomes 0.
  const int64_t damage = baseDamage - (baseDamage * deviceDamage) / 100 - range / PULSERRANGEDIVISOR;
  out = damage < 0 ? 0 : damage;
  return true;
}

// The order of draws is part of the result: shown value, x offset, y offset, seed, then the beam.
// Later rounds and their damage draw from the same words, so adding, dropping or moving a draw
// changes everything after it.
bool GAMECONSUMEPULSERPRESENTATIONRANDOM(RANDOMWORDS& words, int64_t damage, bool classB, bool sound,
                                         int64_t& shown, int64_t& offsetX, int64_t& offsetY, int32_t& seed) {
  shown = 0;
  offsetX = 0;
  offsetY = 0;
  seed = 0;
  int64_t r = 0;
  // The shown value is drawn for every round, also one that does no damage.
  if (!ORIGINALRANDOMNEXTBOUNDED(words, PULSERSHOWNBOUND, r)) return false;
  if (damage > 0) {
    // A damage near the top of the range shows as the largest value instead
    // of wrapping: the screens cap it at 100 anyway.
    int64_t value = 0;
    // Draws 0..3 show a damage of 10 as 9..12, and a damage of 1 can show as 0.
    shown = VDADDCHECKED(damage - 1, r, &value) ? value : INT64_MAX;
  }
  if (!ORIGINALRANDOMNEXTBOUNDED(words, PULSEROFFSETBOUND, r)) return false;
  const int64_t x = r - PULSEROFFSETBASE;
  if (!ORIGINALRANDOMNEXTBOUNDED(words, PULSEROFFSETBOUND, r)) return false;
  const int64_t y = r - PULSEROFFSETBASE;
  // Stored only once both draws have succeeded, so a failure never leaves one offset without the
  // other.
  offsetX = x;
  offsetY = y;
  // Taken for every round, although fireRound passes it on only for a class B shooter.
  seed = GAMEPRESENTATIONSEED(words);
  if (!classB) return true;
  // The class B beam flickers for 200 beats, beeping on each when the
  // earlier game's sound is on; only the advance of the words matters.
  for (int64_t i = 0; i < PULSERBEAMBEATS; ++i) {
    if (!ORIGINALRANDOMNEXTBOUNDED(words, PULSERBEAMBOUND, r)) return false;
    if (sound && !ORIGINALRANDOMNEXTBOUNDED(words, PULSERBEAMSOUNDBOUND, r)) return false;
  }
  return true;
}

static WORLDPOSITION positionOf(const WORLD& world, int64_t slot) {
  return WORLDPOSITION{world.OBJECTS[slot].X, world.OBJECTS[slot].Y};
}

// Starts with the target as the object struck and walks the world in slot order, replacing it with
// any nearer obstacle that blocks. Asteroid draws depend on what has been struck so far, so the
// order of the walk affects both the result and the random words.
bool PULSERRESOLVEIMPACTWORLDOBJECT(const WORLD& world, int64_t target, int64_t shooter, RANDOMWORDS& words,
                                    int64_t& hit) {
  hit = -1;
  const int64_t count = world.COUNT;
  if (count < 1 || count > GAMEMAXOBJECTS) return false;
  if (target < 0 || target >= count || shooter < 0 || shooter >= count || target == shooter) return false;
  // Tested again for each round: if the shooter is out of play when a later round comes, that
  // round fails and the whole commit with it.
  if (world.OBJECTS[target].ACTIVE == 0 || world.OBJECTS[shooter].ACTIVE == 0) return false;
  const WORLDPOSITION from = positionOf(world, shooter);
  int64_t targetDistance = 0, targetBearing = 0;
  if (!PULSERINTEGERDISTANCE(positionOf(world, target), from, targetDistance)) return false;
  // Both this bearing and each obstacle's are taken from the object toward the shooter. Their
  // difference is therefore the angle between the two lines as seen from the shooter.
  if (!PULSERORIGINALBEARING(positionOf(world, target), from, targetBearing)) return false;
  hit = target;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = world.OBJECTS[i];
    if (o.ACTIVE == 0 || i == shooter || !PULSEROBJECTCANOBSTRUCT(o.KIND)) continue;
    int64_t distance = 0, bearing = 0;
    // The target itself is as far as the target and never stands in its own way.
    if (!PULSERINTEGERDISTANCE(positionOf(world, i), from, distance) || distance >= targetDistance) continue;
    // An obstacle at the shooter's own position has no bearing and is passed over instead of
    // failing the round.
    if (!PULSERORIGINALBEARING(positionOf(world, i), from, bearing)) continue;
    // The earlier game compared bearings without wrapping: 359 and 1 are 358 apart.
    const int64_t apart = targetBearing > bearing ? targetBearing - bearing : bearing - targetBearing;
    if (apart > PULSERANGULARWINDOW) continue;
    // The sine turns the angle into the obstacle's offset from the line of fire. At distance 100
    // and 3 degrees apart it is about 5.2: too far for a planet, near enough for a neutron star,
    // and near enough for an asteroid field to draw.
    const double lateral =
        std::sin(static_cast<double>(apart) / DEGREESPERRADIAN) * static_cast<double>(distance);
    int64_t hitDistance = 0;
    // Measured afresh because hit may have moved to a nearer obstacle. At equal distances the
    // earlier slot keeps the hit. Since this stands before the asteroid draw, a field no nearer
    // than the present hit costs no random word.
    if (!PULSERINTEGERDISTANCE(positionOf(world, hit), from, hitDistance)) return false;
    if (distance >= hitDistance) continue;
    bool blocks = lateral <= PULSERLATERALANYKIND;
    if (o.KIND == WORLDKIND_NEUTRONSTAR && lateral <= PULSERLATERALNEUTRONSTAR) blocks = true;
    if (o.KIND == WORLDKIND_ASTEROIDS && lateral <= PULSERLATERALASTEROIDS) {
      // Drawn for every asteroid field this close, even one that blocks anyway.
      int64_t roll = 0;
      if (!ORIGINALRANDOMNEXTBOUNDED(words, PULSERASTEROIDBOUND, roll)) return false;
      // A roll of 50 lets the round through; 51..99 stop it.
      if (roll > PULSERASTEROIDBLOCKSABOVE) blocks = true;
    }
    if (blocks) hit = i;
  }
  return true;
}

// What every round of one commit shares.
namespace {
// SHIP indexes the ships and SHOOTER the world objects. WORDS is a working copy that all rounds
// draw from in turn, so the match's own words need not be touched while the volley is still under
// way.
struct PULSERVOLLEY {
  int64_t SHIP, SHOOTER, DEVICEDAMAGE;
  bool CLASSB, SOUND;
  RANDOMWORDS WORDS;
  GAMEDAMAGEREPORT REPORT;
};
}  // namespace

// One round at world object target: what it strikes, its damage, its effect
// and the damage dealt. False fails the whole commit.
static bool fireRound(GAMESTATE& game, PULSERVOLLEY& volley, int64_t target) {
  int64_t hit = -1, range = 0, damage = 0;
  if (!PULSERRESOLVEIMPACTWORLDOBJECT(game.WORLD, target, volley.SHOOTER, volley.WORDS, hit)) return false;
  const WORLDOBJECT& struck = game.WORLD.OBJECTS[hit];
  // The range runs to the object struck, not to the intended target, so a planet halfway there is
  // hit with less loss for range.
  if (!PULSERINTEGERDISTANCE(positionOf(game.WORLD, volley.SHOOTER), positionOf(game.WORLD, hit), range))
    return false;
  if (!GAMECALCULATEPULSERDAMAGE(game.SHIPS[volley.SHIP].PULSERDAMAGE, volley.DEVICEDAMAGE, range, damage))
    return false;
  int64_t shown = 0, offsetX = 0, offsetY = 0;
  int32_t seed = 0;
  if (!GAMECONSUMEPULSERPRESENTATIONRANDOM(volley.WORDS, damage, volley.CLASSB, volley.SOUND, shown, offsetX,
                                           offsetY, seed))
    return false;
  // The bounds leave room for the offsets: 32763 + 4 is 32767 and -32764 - 3 is -32767. A position
  // that is not a number fails the comparison and the round.
  if (!(struck.X >= PULSEREFFECTLOW && struck.X <= PULSEREFFECTHIGH)) return false;
  if (!(struck.Y >= PULSEREFFECTLOW && struck.Y <= PULSEREFFECTHIGH)) return false;
  const int64_t x = VDROUNDEVEN(struck.X) + offsetX;
  const int64_t y = VDROUNDEVEN(struck.Y) + offsetY;
  const int64_t kind = volley.CLASSB ? GAMEEFFECT_CLASSBPULSERROUND : GAMEEFFECT_PULSERROUND;
  // The cap also catches the INT64_MAX that stands for a shown value too large to add.
  GAMERECORDTACTICALEFFECT(game, kind, volley.SHOOTER, hit, shown < PULSERSHOWNCAP ? shown : PULSERSHOWNCAP, x, y,
                           volley.CLASSB ? seed : 0);
  return GAMEAPPLYWEAPONDAMAGETOOBJECT(game, hit, damage, volley.WORDS, volley.REPORT, volley.SHOOTER);
}

// Works in three stages: checks that only read, the volley fired under a snapshot, and a finish
// that charges the bank. A new check belongs before the snapshot, where a plain return of 0 is
// enough.
int64_t GAMECOMMITACTIVEPULSERFIRECONTROL(GAMESTATE& game, const RANDOMWORDS* seedWords) {
  const int64_t s = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (s < 0 || s >= game.SHIPCOUNT || s >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& ship = game.SHIPS[s];
  const FIRECONTROLRECORD& plan = ship.FIRECONTROL[FIRECONTROLPLAN_PULSER];
  if (plan.OPEN == 0) return 0;
  if (!WEAPONSSHIPHASBANK(ship, ship.PULSERBANK)) return 0;
  if (!GAMEPULSERCONDITIONALLOWSFIRE(ship)) return 0;
  // Read once, so all rounds use the damage the pulsers had when the volley began.
  const int64_t deviceDamage = ship.CONDITION[PULSERS].DAMAGE;
  const int64_t rounds = WEAPONSCOMMITPLANROUNDS(plan);
  if (rounds < 1) return 0;
  // Whole rounds the bank can pay for: 35 allocated at 10 a round pays for 3. Dividing avoids a
  // product that could overflow, and the test before it rules out a zero divisor.
  if (ship.PULSERENERGY < 1 || ship.ENERGY.BANKS[ship.PULSERBANK].ALLOCATED / ship.PULSERENERGY < rounds) return 0;
  // The loops below use one index for both the plan's targets and the world's objects, so the two
  // counts must agree.
  if (plan.TARGETCOUNT != game.WORLD.COUNT) return 0;
  const int64_t shooter = ship.WORLDOBJECT;
  if (shooter < 0 || shooter >= game.WORLD.COUNT) return 0;

  // From here on, a failure has to go through WEAPONSABANDONCOMMIT with this snapshot.
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return 0;
  PULSERVOLLEY volley{s, shooter, deviceDamage, game.CLASSCHAR[shooter] == SHIPCLASSB,
                      GAMEORIGINALSOUNDISENABLED(game), seedWords != nullptr ? *seedWords : game.RANDOMWORDS, {}};
  GAMEDAMAGEREPORTSTART(volley.REPORT);
  // A copy, because plan refers into the match that the rounds are about to change.
  const FIRECONTROLRECORD assigned = plan;
  int64_t count = 0;
  for (int64_t t = 0; t < assigned.TARGETCOUNT; ++t) {
    for (int64_t r = 0; r < assigned.ROUNDS[t]; ++r) {
      // A target that an earlier round took out of play takes no more rounds.
      if (game.WORLD.OBJECTS[t].ACTIVE == 0) break;
      // Counts rounds fired, not assigned: if the second of 5 rounds takes the target out of play,
      // only 2 are charged for it.
      count += 1;
      if (!fireRound(game, volley, t)) return WEAPONSABANDONCOMMIT(game, snapshot);
    }
  }
  const CLONESHIP& firing = game.SHIPS[s];
  return WEAPONSFINISHCOMMIT(game, snapshot, s, FIRECONTROLPLAN_PULSER, firing.PULSERBANK, firing.PULSERENERGY, count, volley.WORDS);
}
