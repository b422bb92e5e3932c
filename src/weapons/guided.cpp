// Guided projectiles: the launch and the flight shared by drones and plasma
// torpedoes.
#include "weapons/guided.h"

#include "common/numeric.h"
#include "rules/energy.h"
#include "rules/gamestate.h"
#include "rules/movement.h"
#include "rules/random.h"
#include "rules/removal.h"
#include "rules/removalinternal.h"
#include "rules/temporaryslots.h"
#include "rules/world.h"
#include "weapons/damageroute.h"
#include "weapons/effects.h"
#include "weapons/firecontrol.h"
#include "weapons/projectiles.h"

// A plan of drones or torpedoes becomes projectiles in temporary world slots, and these are then
// moved toward their targets sub-turn by sub-turn until they arrive, are spent or lose their
// target. GUIDEDLAUNCHPLAN and GUIDEDADVANCE pick the records and procedures of one family and
// hand them to shared templates. Each pass takes a snapshot and draws from a local copy of the
// random words. Success stores the words and releases the snapshot, while a failure restores it,
// so a pass takes effect whole or not at all.
static constexpr int64_t LAUNCHOFFSETBOUND = 11;  // 0..10, placed 5 - draw from the ship on each axis
static constexpr const char* DRONENAME = "Drone";
static constexpr const char* PLASMANAME = "Plasma Torpedo";

// What one family launches: its record array, its record procedures and the
// ship's values that go into a new record.
template <typename R>
struct GUIDEDFAMILY {
  // Indexed by world slot: the record at i belongs to the world object at i, which flyOne checks
  // through SLOT.
  R (&RECORDS)[GAMEMAXOBJECTS];
  bool (*COORDINATE)(double, int64_t, double&);
  bool (*CONFIGURE)(R&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t);
  const char* NAME;
  int64_t DAMAGE, STRENGTH, SPEED, RANGE;
};

// Puts one projectile into play. It changes the match before the whole plan is known to succeed,
// so it relies on launchPlan's snapshot to undo it.
template <typename R>
static bool launchOne(GAMESTATE& game, int64_t ship, int64_t target, const GUIDEDFAMILY<R>& family,
                      RANDOMWORDS& words) {
  const CLONESHIP& s = game.SHIPS[ship];
  const int64_t slot = GAMEFINDFREETEMPORARYRECORDSLOT(game);
  if (slot < 0) return false;
  int64_t ox = 0;
  int64_t oy = 0;
  // The draw for x comes before the draw for y; swapping them would place projectiles differently
  // from the same random words.
  if (!ORIGINALRANDOMNEXTBOUNDED(words, LAUNCHOFFSETBOUND, ox)) return false;
  if (!ORIGINALRANDOMNEXTBOUNDED(words, LAUNCHOFFSETBOUND, oy)) return false;
  const WORLDOBJECT& from = game.WORLD.OBJECTS[s.WORLDOBJECT];
  double x = 0;
  double y = 0;
  if (!family.COORDINATE(from.X, ox, x) || !family.COORDINATE(from.Y, oy, y)) return false;
  R record;
  if (!family.CONFIGURE(record, ship, target, slot, family.DAMAGE, family.STRENGTH, family.SPEED, family.RANGE))
    return false;
  // The record is built in a local and stored only once the slot is occupied, so a refusal here
  // leaves the family's array untouched.
  if (!GAMEOCCUPYTEMPORARYRECORDSLOT(game, slot, x, y, family.NAME, s.CLASSCHAR, s.WORLDOBJECT)) return false;
  family.RECORDS[slot] = record;
  return true;
}

template <typename R>
static int64_t launchPlan(GAMESTATE& game, int64_t ship, WEAPONKIND kind, const GUIDEDFAMILY<R>& family) {
  CLONESHIP& s = game.SHIPS[ship];
  const bool torpedo = kind == WEAPON_PLASMA;
  FIRECONTROLRECORD& open = s.FIRECONTROL[WEAPONFIRECONTROLPLAN(kind)];
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return 0;
  RANDOMWORDS words = game.RANDOMWORDS;
  // The loops read a copy, so nothing a launch changes in the ship's record can alter which rounds
  // are still to come.
  const FIRECONTROLRECORD plan = open;
  const int64_t targets = plan.TARGETCOUNT < GAMEMAXOBJECTS ? plan.TARGETCOUNT : GAMEMAXOBJECTS;
  int64_t launched = 0;
  bool failed = false;
  for (int64_t t = 0; t < targets && !failed; ++t) {
    for (int64_t r = 0; r < plan.ROUNDS[t]; ++r) {
      // Tested once per round, so an inactive target that has no rounds assigned does not fail a
      // drone plan.
      if (game.WORLD.OBJECTS[t].ACTIVE == 0) {
        failed = !torpedo;  // a torpedo's target gone: the rest stay aboard
        break;
      }
      // A robot's drones go at whatever contact its planning recorded.
      const bool needsContact = torpedo || s.ROBOT == 0;
      if (needsContact && !WEAPONCANTARGETCONTACT(kind, plan.CONTACTCLASS[t])) failed = true;
      // One refusal fails the whole plan: with three drones assigned and only two free slots, the
      // third launch fails and the first two are undone as well.
      if (!failed && !launchOne(game, ship, t, family, words)) failed = true;
      // Energy is drawn torpedo by torpedo after each launch, so a bank that runs short midway
      // also takes back the torpedoes already launched.
      if (!failed && torpedo && !ENERGYUSE(s.ENERGY, s.PLASMABANK, s.PLASMAENERGY)) failed = true;
      if (failed) break;
      if (torpedo) {
        s.PLASMASLAUNCHED += 1;
        s.PLASMASTOCK -= 1;
      } else {
        s.DRONESLAUNCHED += 1;
        s.DRONESTOCK -= 1;
      }
      launched += 1;
    }
  }
  // Zero launches count as failure too. A torpedo plan whose targets are all gone ends here with
  // the plan still open and the stock unchanged.
  if (failed || launched < 1) {
    GAMERESTORESNAPSHOT(game, snapshot);
    return 0;
  }
  game.RANDOMWORDS = words;
  // The plan is closed through the reference into the ship, since the local copy is only for
  // reading.
  open.OPEN = 0;
  GAMESNAPSHOTRELEASE(snapshot);
  return launched;
}

int64_t GUIDEDLAUNCHPLAN(GAMESTATE& game, int64_t ship, WEAPONKIND kind) {
  // These bounds protect the indexing here and in launchPlan. Whether the plan is open, and
  // whether the ship may fire it, is left to the caller.
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.WORLDOBJECT < 0 || s.WORLDOBJECT >= game.WORLD.COUNT || s.WORLDOBJECT >= GAMEMAXOBJECTS) return 0;
  if (kind == WEAPON_DRONE) {
    // The ship's values are copied before the first launch, so all projectiles of one plan carry
    // the same damage, strength, speed and range.
    const GUIDEDFAMILY<DRONEPROJECTILERECORD> drones{game.DRONES, DRONEPROJECTILELAUNCHCOORDINATE,
                                                      DRONEPROJECTILECONFIGURE, DRONENAME, s.DRONEDAMAGE,
                                                      s.DRONESTRENGTH, s.DRONESPEED, s.DRONERANGE};
    return launchPlan(game, ship, kind, drones);
  }
  if (kind != WEAPON_PLASMA) return 0;
  const GUIDEDFAMILY<PLASMAPROJECTILERECORD> plasmas{game.PLASMAS, PLASMAPROJECTILELAUNCHCOORDINATE,
                                                      PLASMAPROJECTILECONFIGURE, PLASMANAME, s.PLASMADAMAGE,
                                                      s.PLASMASTRENGTH, s.PLASMASPEED, s.PLASMARANGE};
  return launchPlan(game, ship, kind, plasmas);
}

// Where a projectile is when it bursts on arrival, as the integer point of
// its effect; positions are bounded well inside this.
static constexpr int64_t BURSTCOORDINATELIMIT = int64_t{1} << 52;

static bool burstCoordinate(double coordinate, int64_t& out) {
  return VDROUNDEVENCHECKED(coordinate, -BURSTCOORDINATELIMIT, BURSTCOORDINATELIMIT, &out);
}

// One scheduled move of the projectile in slot i. False fails the call.
template <typename R>
static bool flyOne(GAMESTATE& game, int64_t i, R& record, int64_t (*advance)(R&, double&, double&, double, double),
                   int64_t count, RANDOMWORDS& words, GAMEDAMAGEREPORT& report) {
  WORLDOBJECT& self = game.WORLD.OBJECTS[i];
  // The record and the world object in its slot must agree. A mismatch fails the whole pass rather
  // than moving some other object.
  if (record.SLOT != i || self.ACTIVE == 0 || self.KIND != WORLDKIND_PROJECTILE) return false;
  // A projectile no ship launched does its damage in its own name.
  int64_t source = i;
  if (record.OWNER != -1) {
    if (record.OWNER < 0 || record.OWNER >= game.SHIPCOUNT || record.OWNER >= GAMEMAXSHIPS) return false;
    source = game.SHIPS[record.OWNER].WORLDOBJECT;
  }
  const int64_t target = record.TARGET;
  // Its target gone, the projectile falls away quietly, taking out of play
  // with it whatever was aimed at it.
  if (target < 0 || target >= count || game.WORLD.OBJECTS[target].ACTIVE == 0)
    return GAMEDEACTIVATEWORLDOBJECTTARGET(game, i);
  const double targetX = game.WORLD.OBJECTS[target].X;
  const double targetY = game.WORLD.OBJECTS[target].Y;
  const int64_t damage = record.DAMAGE;  // a torpedo strikes with what it carried into the move
  // The position goes in by reference, so the move is written straight into the world object, and
  // the burst below uses the point after the move.
  switch (advance(record, self.X, self.Y, targetX, targetY)) {
    case PROJECTILEMOVE_FLYING: return true;
    case PROJECTILEMOVE_SPENT: return GAMEDEACTIVATEWORLDOBJECTTARGET(game, i);
    case PROJECTILEMOVE_ARRIVED: {
      int64_t x = 0, y = 0;
      if (!burstCoordinate(self.X, x) || !burstCoordinate(self.Y, y)) return false;
      if (!GAMERECORDORIGINALBURST(game, source, i, damage, x, y, words)) return false;
      // The projectile leaves play after its burst is recorded and before its damage is dealt, so
      // it is already gone when the damage takes effect.
      if (!GAMEDEACTIVATEWORLDOBJECTTARGET(game, i)) return false;
      return GAMEAPPLYWEAPONDAMAGETOOBJECT(game, target, damage, words, report, source);
    }
    default: return false;
  }
}

template <typename R>
static bool flyAll(GAMESTATE& game, int64_t only, R (&records)[GAMEMAXOBJECTS],
                   int64_t (*advance)(R&, double&, double&, double, double)) {
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  RANDOMWORDS words = game.RANDOMWORDS;
  // The report lives only for this call. It is shared by all arrivals of the pass and is not
  // handed back to the caller.
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  // Fixed before the loop, so an object added beyond it during the pass does not fly until a later
  // call.
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < count; ++i) {
    if (only >= 0 && i != only) continue;
    R& record = records[i];
    // Read when the slot's turn comes, so a record made inactive by an earlier arrival in this
    // pass is passed over.
    if (record.ACTIVE == 0) continue;
    if (!MOVEMENTSCHEDULECONTAINS(record.SPEED, game.SUBTURN)) continue;
    // A failure in one slot also undoes the moves and damage of the slots before it.
    if (!flyOne(game, i, record, advance, count, words, report)) return GAMERESTORESNAPSHOT(game, snapshot);
  }
  game.RANDOMWORDS = words;
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

// A slot without an active record, or one whose speed is not scheduled in this sub-turn, still
// gives true, because having nothing to move is no failure.
bool GUIDEDADVANCE(GAMESTATE& game, int64_t slot, WEAPONKIND kind) {
  if (game.PHASE != PHASE_OPERATIONS || slot < -1 || slot >= GAMEMAXOBJECTS) return false;
  if (kind == WEAPON_DRONE) return flyAll(game, slot, game.DRONES, DRONEPROJECTILEADVANCE);
  if (kind == WEAPON_PLASMA) return flyAll(game, slot, game.PLASMAS, PLASMAPROJECTILEADVANCE);
  return false;
}
