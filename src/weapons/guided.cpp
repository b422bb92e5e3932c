// Guided projectiles: the launch shared by drones and plasma torpedoes.
#include "weapons/guided.h"

#include "rules/energy.h"
#include "rules/gamestate.h"
#include "rules/random.h"
#include "rules/temporaryslots.h"
#include "weapons/firecontrol.h"
#include "weapons/projectiles.h"

static constexpr int64_t LAUNCHOFFSETBOUND = 11;  // 0..10, placed 5 - draw from the ship on each axis
static constexpr const char* DRONENAME = "Drone";
static constexpr const char* PLASMANAME = "Plasma Torpedo";

// What one family launches: its record array, its record procedures and the
// ship's values that go into a new record.
template <typename R>
struct GUIDEDFAMILY {
  R (&RECORDS)[GAMEMAXOBJECTS];
  bool (*COORDINATE)(double, int64_t, double&);
  bool (*CONFIGURE)(R&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t);
  const char* NAME;
  int64_t DAMAGE, STRENGTH, SPEED, RANGE;
};

template <typename R>
static bool launchOne(GAMESTATE& game, int64_t ship, int64_t target, const GUIDEDFAMILY<R>& family,
                      RANDOMWORDS& words) {
  const CLONESHIP& s = game.SHIPS[ship];
  const int64_t slot = GAMEFINDFREETEMPORARYRECORDSLOT(game);
  if (slot < 0) return false;
  int64_t ox = 0;
  int64_t oy = 0;
  if (!ORIGINALRANDOMNEXTBOUNDED(words, LAUNCHOFFSETBOUND, ox)) return false;
  if (!ORIGINALRANDOMNEXTBOUNDED(words, LAUNCHOFFSETBOUND, oy)) return false;
  const WORLDOBJECT& from = game.WORLD.OBJECTS[s.WORLDOBJECT];
  double x = 0;
  double y = 0;
  if (!family.COORDINATE(from.X, ox, x) || !family.COORDINATE(from.Y, oy, y)) return false;
  R record;
  if (!family.CONFIGURE(record, ship, target, slot, family.DAMAGE, family.STRENGTH, family.SPEED, family.RANGE))
    return false;
  if (!GAMEOCCUPYTEMPORARYRECORDSLOT(game, slot, x, y, family.NAME, s.CLASSCHAR, s.WORLDOBJECT)) return false;
  family.RECORDS[slot] = record;
  return true;
}

template <typename R>
static int64_t launchPlan(GAMESTATE& game, int64_t ship, int64_t kind, const GUIDEDFAMILY<R>& family) {
  CLONESHIP& s = game.SHIPS[ship];
  const bool torpedo = kind == WEAPON_PLASMA;
  FIRECONTROLRECORD& open = s.FIRECONTROL[WEAPONFIRECONTROLPLAN(kind)];
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return 0;
  RANDOMWORDS words = game.RANDOMWORDS;
  const FIRECONTROLRECORD plan = open;
  const int64_t targets = plan.TARGETCOUNT < GAMEMAXOBJECTS ? plan.TARGETCOUNT : GAMEMAXOBJECTS;
  int64_t launched = 0;
  bool failed = false;
  for (int64_t t = 0; t < targets && !failed; ++t) {
    for (int64_t r = 0; r < plan.ROUNDS[t]; ++r) {
      if (game.WORLD.OBJECTS[t].ACTIVE == 0) {
        failed = !torpedo;  // a torpedo's target gone: the rest stay aboard
        break;
      }
      // A robot's drones go at whatever contact its planning recorded.
      const bool needsContact = torpedo || s.ROBOT == 0;
      if (needsContact && !WEAPONCANTARGETCONTACT(kind, plan.CONTACTCLASS[t])) failed = true;
      if (!failed && !launchOne(game, ship, t, family, words)) failed = true;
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
  if (failed || launched < 1) {
    GAMERESTORESNAPSHOT(game, snapshot);
    return 0;
  }
  game.RANDOMWORDS = words;
  open.OPEN = 0;
  GAMESNAPSHOTRELEASE(snapshot);
  return launched;
}

int64_t GUIDEDLAUNCHPLAN(GAMESTATE& game, int64_t ship, int64_t kind) {
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.WORLDOBJECT < 0 || s.WORLDOBJECT >= game.WORLD.COUNT || s.WORLDOBJECT >= GAMEMAXOBJECTS) return 0;
  if (kind == WEAPON_DRONE) {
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
