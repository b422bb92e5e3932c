// Explosions, their chain reactions, self-destruct and the campaign loss masks.
#include "weapons/destruction.h"

#include <cmath>

#include "common/numeric.h"
#include "rules/commands.h"
#include "rules/gamestate.h"
#include "rules/removal.h"
#include "rules/score.h"
#include "rules/scoreinternal.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/damageroute.h"
#include "weapons/effects.h"

static constexpr int64_t BLASTSTRENGTHCAP = 100;
static constexpr int64_t BLASTFALLOFF = 10;       // strength = 10 * magnitude / (distance + 1)
static constexpr int64_t EXPLOSIONRADIUS = 40;    // the presentation's radius
static constexpr int64_t BLASTSPEAKERDRAWS = 25;  // per object hit, with the earlier game's sound
static constexpr int64_t POSITIONLIMIT = 1000000000000;  // map coordinates the rules accept

void GAMEDAMAGEREPORTSTART(GAMEDAMAGEREPORT& report) {
  report = GAMEDAMAGEREPORT{};
  report.LASTSHIP = -1;
}

bool SELFDESTRUCTTARGETISINBLAST(int64_t distance) { return distance >= 0 && distance < BLASTRADIUS; }

bool SELFDESTRUCTCALCULATEBLASTSTRENGTH(int64_t magnitude, int64_t distance, int64_t& strength) {
  strength = 0;
  if (magnitude < 0 || distance < 0) return false;
  if (distance >= BLASTRADIUS || magnitude == 0) return true;
  // Below the cap the magnitude is under 400, so 10 * magnitude cannot overflow.
  if (magnitude >= BLASTFALLOFF * (distance + 1)) strength = BLASTSTRENGTHCAP;
  else strength = (BLASTFALLOFF * magnitude) / (distance + 1);
  return true;
}

static bool slotInWorld(const GAMESTATE& game, int64_t slot) {
  return slot >= 0 && slot < game.WORLD.COUNT && slot < GAMEMAXOBJECTS;
}

static uint32_t slotBit(int64_t slot) { return uint32_t{1} << static_cast<uint32_t>(slot); }

// The report is the caller's scratch record and may start anywhere; its sums
// stop at the top rather than wrap.
static void tally(int64_t& field, int64_t amount) {
  if (!VDADDCHECKED(field, amount, &field)) field = amount < 0 ? INT64_MIN : INT64_MAX;
}

void GAMERECORDCAMPAIGNPLAYERLOSS(GAMESTATE& game, int64_t responsible, int64_t victim) {
  if (!slotInWorld(game, responsible) || game.TEAM[responsible] != 0 || !slotInWorld(game, victim)) return;
  const int64_t ship = GAMEFINDSHIPBYWORLDOBJECT(game, responsible);
  if (ship < 0 || game.SHIPS[ship].ROBOT != 0) return;
  game.PLAYERKILLMASK = static_cast<int32_t>(static_cast<uint32_t>(game.PLAYERKILLMASK) | slotBit(victim));
}

// The explosion itself, for the screens; the earlier game's explosion also
// spends its display draws.
static bool presentExplosion(GAMESTATE& game, int64_t object, RANDOMWORDS& words) {
  const WORLDOBJECT& o = game.WORLD.OBJECTS[object];
  int64_t x = 0, y = 0;
  if (!VDROUNDEVENCHECKED(o.X, -POSITIONLIMIT, POSITIONLIMIT, &x) ||
      !VDROUNDEVENCHECKED(o.Y, -POSITIONLIMIT, POSITIONLIMIT, &y))
    return false;
  if (game.RULESMODE == RULESMODE_EARLIER || game.RULESMODE == RULESMODE_EARLIERSOUND)
    return GAMERECORDORIGINALEXPLOSION(game, object, EXPLOSIONRADIUS, x, y, words);
  GAMERECORDTACTICALEFFECT(game, GAMEEFFECT_EXPLOSION, object, object, EXPLOSIONRADIUS, x, y, 0);
  return true;
}

// One object inside the blast of the wreck on `centre`. Ships go through the
// hit itself and, when it kills, score and explode at once (depth first).
static bool blastObject(GAMESTATE& game, int64_t ship, int64_t centre, int64_t object, RANDOMWORDS& words,
                        GAMEDAMAGEREPORT& report, int64_t responsible) {
  const WORLDOBJECT& c = game.WORLD.OBJECTS[centre];
  const WORLDOBJECT& o = game.WORLD.OBJECTS[object];
  const double dx = c.X - o.X;
  const double dy = c.Y - o.Y;
  // Written as "not inside" so that a position that is not a number stays out.
  if (!(std::fabs(dx) < BLASTRADIUS) || !(std::fabs(dy) < BLASTRADIUS)) return true;
  const int64_t distance = VDROUNDEVEN(std::sqrt(dx * dx + dy * dy));
  int64_t strength = 0;
  if (!SELFDESTRUCTCALCULATEBLASTSTRENGTH(game.SHIPS[ship].MAINPOWER, distance, strength)) {
    report.STATUS = GAMEDAMAGE_STRENGTHFAILED;
    return false;
  }
  if (!SELFDESTRUCTTARGETISINBLAST(distance)) return true;
  tally(report.OBJECTSHIT, 1);
  tally(report.STRENGTHSUM, strength);
  // Inside the blast the object lies within 40 of a centre already rounded.
  GAMERECORDTACTICALEFFECT(game, GAMEEFFECT_BLASTHIT, centre, object, strength / 2, VDROUNDEVEN(o.X),
                           VDROUNDEVEN(o.Y), 0);
  if (GAMEORIGINALSOUNDISENABLED(game) && !GAMECONSUMEORIGINALSPEAKERDRAWS(words, BLASTSPEAKERDRAWS, SPEAKERBOUND)) {
    report.STATUS = GAMEDAMAGE_OBJECTFAILED;
    return false;
  }
  const int64_t target = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, object);
  if (target < 0) {
    if (GAMEAPPLYWEAPONDAMAGETOOBJECT(game, object, strength, words, report, responsible)) return true;
    report.STATUS = GAMEDAMAGE_OBJECTFAILED;
    return false;
  }
  report.LASTSHIP = target;
  int64_t applied = 0, destroyed = 0;
  const bool hit = GAMEAPPLYRANDOMINCOMINGDAMAGE(game, target, strength, words, applied, destroyed, report.LASTOUTCOME);
  report.LASTAPPLIED = applied;
  if (!hit) {
    report.STATUS = GAMEDAMAGE_OBJECTFAILED;
    return false;
  }
  tally(report.DAMAGESUM, applied);
  if (destroyed == 0) return true;
  if (!GAMEAPPLYCOMBATSCOREFORDESTRUCTION(game, object, responsible, COMBATSCOREFULL)) return false;
  return GAMERESOLVESELFDESTRUCTBLASTINTERNAL(game, target, BLASTWRECK, words, report, responsible);
}

bool GAMERESOLVESELFDESTRUCTBLASTINTERNAL(GAMESTATE& game, int64_t ship, int64_t mode, RANDOMWORDS& words,
                                          GAMEDAMAGEREPORT& report, int64_t responsible) {
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) {
    report.STATUS = GAMEDAMAGE_BADINDEX;
    return false;
  }
  if (mode != BLASTSELFDESTRUCT && mode != BLASTWRECK) {
    report.STATUS = GAMEDAMAGE_REFUSED;
    return false;
  }
  const int64_t centre = game.SHIPS[ship].WORLDOBJECT;
  if (!slotInWorld(game, centre)) {
    report.STATUS = GAMEDAMAGE_BADINDEX;
    return false;
  }
  const bool active = GAMEISSHIPACTIVE(game, ship);
  if (mode == BLASTSELFDESTRUCT) {
    if (!active) {
      report.STATUS = GAMEDAMAGE_REFUSED;
      return false;
    }
    if (!GAMEDEACTIVATESHIP(game, ship)) {
      report.STATUS = GAMEDAMAGE_REMOVALFAILED;
      return false;
    }
  } else if (active) {
    report.STATUS = GAMEDAMAGE_REFUSED;  // a wreck must already be out of play
    return false;
  }

  tally(report.BLASTS, 1);
  GAMERECORDCAMPAIGNPLAYERLOSS(game, responsible, centre);
  if (!presentExplosion(game, centre, words)) {
    report.STATUS = GAMEDAMAGE_REFUSED;
    return false;
  }
  // The centre is out of play by now and skips itself. Each ship explodes at
  // most once, so the chain is never deeper than the ships in the match.
  for (int64_t i = 0; i < game.WORLD.COUNT && i < GAMEMAXOBJECTS; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    if (o.ACTIVE == 0 || WORLDSTATICHAZARDRADIUS(o.KIND) != 0) continue;
    if (!blastObject(game, ship, centre, i, words, report, responsible)) return false;
  }
  return true;
}

bool GAMERESOLVESELFDESTRUCTBLAST(GAMESTATE& game, int64_t ship, GAMEDAMAGEREPORT& report) {
  GAMETACTICALEFFECTBATCHINITIALIZE(game.TACTICALEFFECTS);
  GAMECRITICALNOTICEBATCHINITIALIZE(game.CRITICALNOTICES);
  GAMEDAMAGEREPORTSTART(report);
  if (game.PHASE != PHASE_OPERATIONS || !GAMEISSHIPACTIVE(game, ship)) {
    report.STATUS = GAMEDAMAGE_REFUSED;
    return false;
  }
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) {
    report.STATUS = GAMEDAMAGE_REFUSED;
    return false;
  }
  RANDOMWORDS words = game.RANDOMWORDS;
  if (!GAMERESOLVESELFDESTRUCTBLASTINTERNAL(game, ship, BLASTSELFDESTRUCT, words, report,
                                            game.SHIPS[ship].WORLDOBJECT)) {
    report.BLASTS = report.OBJECTSHIT = report.STRENGTHSUM = report.DAMAGESUM = 0;
    return GAMERESTORESNAPSHOT(game, snapshot);
  }
  game.RANDOMWORDS = words;
  report.STATUS = GAMEDAMAGE_DONE;
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

bool GAMERESOLVEQUEUEDSELFDESTRUCTS(GAMESTATE& game) {
  GAMETACTICALEFFECTBATCH effects;
  GAMECRITICALNOTICEBATCH notices;
  GAMETACTICALEFFECTBATCHINITIALIZE(effects);
  GAMECRITICALNOTICEBATCHINITIALIZE(notices);
  const int64_t ships = game.SHIPCOUNT < GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  bool armed = false;
  for (int64_t s = 0; s < ships; ++s) armed = armed || game.SHIPS[s].SELFDESTRUCT != 0;
  // Only a turn with an armed ship pays for the snapshot.
  GAMESTATE* snapshot = nullptr;
  if (armed && (snapshot = GAMESNAPSHOTTAKE(game)) == nullptr) return false;
  for (int64_t s = 0; s < ships; ++s) {
    CLONESHIP& ship = game.SHIPS[s];
    // A ship an earlier blast destroyed lost its flag when it left play.
    if (ship.SELFDESTRUCT == 0) continue;
    if (!GAMEISSHIPACTIVE(game, s)) return GAMERESTORESNAPSHOT(game, snapshot);
    ship.SELFDESTRUCT = 0;
    GAMEDAMAGEREPORT report;
    if (!GAMERESOLVESELFDESTRUCTBLAST(game, s, report)) return GAMERESTORESNAPSHOT(game, snapshot);
    const int64_t object = ship.WORLDOBJECT;
    if (ship.ROBOT == 0 && game.TEAM[object] == 0)
      game.PLAYERSELFDESTRUCTMASK =
          static_cast<int32_t>(static_cast<uint32_t>(game.PLAYERSELFDESTRUCTMASK) | slotBit(object));
    GAMEAPPENDTACTICALEFFECTBATCH(effects, game.TACTICALEFFECTS);
    GAMEAPPENDCRITICALNOTICEBATCH(notices, game.CRITICALNOTICES);
  }
  game.TACTICALEFFECTS = effects;
  game.CRITICALNOTICES = notices;
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}
