// The incoming damage route: projectiles, ships and terrain.
#include "weapons/damageroute.h"

#include "rules/commands.h"
#include "rules/hazards.h"
#include "rules/masking.h"
#include "rules/removal.h"
#include "rules/removalinternal.h"
#include "rules/score.h"
#include "rules/scoreinternal.h"
#include "rules/status.h"
#include "rules/terrain.h"
#include "rules/world.h"
#include "rules/opponents.h"
#include "weapons/deflectors.h"
#include "weapons/devices.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"
#include "weapons/residual.h"
#include "weapons/shipbanks.h"

// Sends one amount of damage to whatever holds a world slot: a projectile record, a ship or
// terrain. A ship's points pass through masking, deflectors and residual resolution in that order,
// each stage receiving what the last one left. A destroyed ship is scored and then blasts its
// surroundings, and that blast calls back into these functions, so they must tolerate being
// re-entered in the middle of a hit. All stages share the caller's match and the same generator
// words, so the order of draws is part of the result.
static constexpr int64_t RESOLUTIONCOMPLETE = 7;          // every point resolved
static constexpr int64_t DEFLECTORSDOWNDAMAGE = 99;       // above this the deflectors cannot absorb
// Equals the limit DEFLECTORAPPLYRELIABILITYPENALTY enforces. If the two drift apart, a record
// could pass here and then be refused after the reserve is already spent.
static constexpr int64_t DEFLECTORMAXIMUMBANDS = 31;
static constexpr int64_t WEARSOUNDDAMAGE = 69;            // wear above this damage sounds the alarm
static constexpr int64_t WEARSOUNDDRAWS = 25;
static constexpr const char* DEBRISNAME = "Debris";

// Tests both the live count and the array size, so a wild COUNT cannot lead to an index past the
// arrays.
static bool slotInWorld(const GAMESTATE& game, int64_t slot) {
  return slot >= 0 && slot < game.WORLD.COUNT && slot < GAMEMAXOBJECTS;
}

static bool shipInMatch(const GAMESTATE& game, int64_t ship) {
  return ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS;
}

bool GAMEDAMAGEPROJECTILE(GAMESTATE& game, int64_t slot, int64_t damage, int64_t& destroyed) {
  destroyed = VDFALSE;
  if (!slotInWorld(game, slot) || damage < 0) return false;
  const WORLDOBJECT& object = game.WORLD.OBJECTS[slot];
  if (object.ACTIVE == 0 || object.KIND != WORLDKIND_PROJECTILE) return false;

  DRONEPROJECTILERECORD& drone = game.DRONES[slot];
  PLASMAPROJECTILERECORD& plasma = game.PLASMAS[slot];
  ENVIRONMENTALHAZARDRECORD& hazard = game.HAZARDS[slot];
  // The three record arrays are indexed by the same slot. With none or several active there is no
  // telling which should take the hit, so the slot is refused before anything changes.
  const int records = (drone.ACTIVE != 0) + (plasma.ACTIVE != 0) + (hazard.ACTIVE != 0);
  if (records != 1) return false;

  // A launched projectile fights with its owner's class; a mine, a pod or a
  // projectile placed by the map with the slot's own.
  int64_t classChar = game.CLASSCHAR[slot];
  if (hazard.ACTIVE == 0) {
    const int64_t owner = drone.ACTIVE != 0 ? drone.OWNER : plasma.OWNER;
    if (owner != -1) {
      if (!shipInMatch(game, owner)) return false;
      classChar = game.SHIPS[owner].CLASSCHAR;
    }
  }
  if (classChar < 0 || classChar > 255) return false;

  // Halving is integer division: 7 points become 3, and a single point becomes 0.
  int64_t adjusted = 0;
  if (!DAMAGECALCULATETARGETADJUSTED(damage, classChar == SHIPCLASSB, false, adjusted)) return false;
  bool applied = false;
  if (drone.ACTIVE != 0) applied = DRONEPROJECTILEAPPLYDAMAGE(drone, adjusted, destroyed);
  else if (plasma.ACTIVE != 0) applied = PLASMAPROJECTILEAPPLYDAMAGE(plasma, adjusted, destroyed);
  else applied = ENVIRONMENTALHAZARDAPPLYDAMAGE(hazard, adjusted, destroyed);
  if (!applied) return false;
  if (destroyed != 0 && !GAMEDEACTIVATEWORLDOBJECTTARGET(game, slot)) return false;
  return true;
}

// Terrain erodes; a planet broken into debris is renamed and becomes an
// asteroid slot, rubble eroded away leaves play. Both count as the attacker's
// kill in the campaign's loss mask.
static bool damageTerrain(GAMESTATE& game, int64_t slot, int64_t points, RANDOMWORDS& words, int64_t attacker) {
  // Debris and destruction are tested independently. If one hit reports both, the loss is recorded
  // twice, which is harmless because it only sets the same mask bit again.
  TERRAINRECORD& terrain = game.TERRAIN[slot];
  if (terrain.STATE == TERRAINSTATENONE) return true;  // stars, static hazards and empty slots shrug it off
  TERRAINDAMAGERESULT result;
  if (!TERRAINDAMAGEAPPLY(terrain, points, game.CLASSCHAR[slot] == SHIPCLASSB, words, result)) return false;
  if (result.BECAMEDEBRIS != 0) {
    game.WORLD.OBJECTS[slot].KIND = WORLDKIND_ASTEROIDS;
    (void)game.OBJECTNAME[slot].SET(DEBRISNAME);  // a constant that fits
    GAMERECORDCAMPAIGNPLAYERLOSS(game, attacker, slot);
  }
  if (result.DESTROYED != 0) {
    if (!GAMEDEACTIVATEWORLDOBJECTTARGET(game, slot)) return false;
    GAMERECORDCAMPAIGNPLAYERLOSS(game, attacker, slot);
  }
  return true;
}

bool GAMEAPPLYWEAPONDAMAGETOOBJECT(GAMESTATE& game, int64_t slot, int64_t points, RANDOMWORDS& words,
                                   GAMEDAMAGEREPORT& report, int64_t attacker) {
  if (!slotInWorld(game, slot) || points < 0) return false;
  const WORLDOBJECT& object = game.WORLD.OBJECTS[slot];
  // An empty slot counts as success, so a shot whose target is already gone does not make the
  // caller roll back.
  if (object.ACTIVE == 0) return true;
  if (object.KIND == WORLDKIND_PROJECTILE) {
    int64_t destroyed = 0;
    return GAMEDAMAGEPROJECTILE(game, slot, points, destroyed);
  }
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
  if (ship >= 0) return GAMEAPPLYWEAPONDAMAGE(game, ship, points, words, report, attacker);
  return damageTerrain(game, slot, points, words, attacker);
}

// The campaign counts hits that human team-0 ships land on its opponents, in
// two slots: one per victim, the first free slot for a new one.
static void recordCampaignHit(GAMESTATE& game, int64_t ship, int64_t victim, int64_t attacker) {
  if (GAMESHIPISCAMPAIGNOPPONENT(game.SHIPS[ship]) == 0) return;
  if (!slotInWorld(game, victim) || game.TEAM[victim] == 0) return;
  const int64_t shooter = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, attacker);
  if (shooter < 0 || game.SHIPS[shooter].ROBOT != 0 || game.TEAM[attacker] != 0) return;
  for (CAMPAIGNHIT& hit : game.CAMPAIGNHITS) {
    // A used slot is passed over unless it holds this victim. With two free slots, hits on victims
    // 5, 9, 5 leave counts of 2 and 1; a hit on a third victim then finds no slot and is dropped.
    if (hit.COUNT >= 1 && hit.VICTIM != victim) continue;
    if (hit.COUNT < INT64_MAX) hit.COUNT += 1;
    hit.ATTACKER = attacker;
    hit.VICTIM = victim;
    return;
  }
}

// Zero points succeed before the ship index is even checked. Blast damage to ships calls
// GAMEAPPLYRANDOMINCOMINGDAMAGE directly, so only hits arriving through this function reach the
// campaign hit slots.
bool GAMEAPPLYWEAPONDAMAGE(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words,
                           GAMEDAMAGEREPORT& report, int64_t attacker) {
  if (points == 0) return true;
  if (!shipInMatch(game, ship)) return false;
  const int64_t victim = game.SHIPS[ship].WORLDOBJECT;
  int64_t residual = 0, destroyed = 0, lastCode = 0;
  if (!GAMEAPPLYRANDOMINCOMINGDAMAGE(game, ship, points, words, residual, destroyed, lastCode)) return false;
  recordCampaignHit(game, ship, victim, attacker);
  if (destroyed == 0) return true;
  if (!GAMEAPPLYCOMBATSCOREFORDESTRUCTION(game, victim, attacker, COMBATSCOREFULL)) return false;
  // BLASTWRECK is refused for a ship still in play, so this relies on the hit having already
  // removed it. Scoring comes first, so this kill is scored before any kills its blast causes.
  return GAMERESOLVESELFDESTRUCTBLASTINTERNAL(game, ship, BLASTWRECK, words, report, attacker);
}

// Masking takes its share first; false when the record names a bank or a
// device the ship does not have.
static bool absorbByMasking(CLONESHIP& s, int64_t points, int64_t& left) {
  left = points;
  if (s.MASKING.CONFIGURED == 0) return true;
  DEVICECONDITION& masking = s.CONDITION[SIGNALMASKING];
  if (!WEAPONSSHIPHASBANK(s, s.MASKING.BANK) || masking.INSTALLED == 0) return false;
  int64_t absorbed = 0;
  return SIGNALMASKINGABSORBDAMAGE(s.MASKING, s.ENERGY.BANKS[s.MASKING.BANK].ALLOCATED, masking.DAMAGE,
                                   masking.RELIABILITY, points, left, absorbed);
}

bool GAMEAPPLYRANDOMINCOMINGDAMAGE(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words,
                                   int64_t& residual, int64_t& destroyed, int64_t& lastCode) {
  residual = 0;
  destroyed = VDFALSE;
  lastCode = 0;
  if (!GAMEISSHIPACTIVE(game, ship) || points < 0) return false;
  CLONESHIP& s = game.SHIPS[ship];

  int64_t left = 0;
  if (!absorbByMasking(s, points, left)) return false;
  // With nothing left, the hit ends before the deflectors: no reserve is spent, no reliability is
  // worn and no residual points are resolved.
  if (left == 0) {
    lastCode = RESOLUTIONCOMPLETE;
    return true;
  }

  DEVICECONDITION& deflector = s.CONDITION[DEFLECTORS];
  const bool fitted = deflector.INSTALLED != 0;
  bool deflect = DEFLECTORISACTIVE(s.DEFLECTOR);
  if (WORLDOBJECTSHIELDSSUPPRESSED(game.WORLD, s.WORLDOBJECT)) deflect = false;
  if (fitted && deflector.DAMAGE > DEFLECTORSDOWNDAMAGE) deflect = false;
  // Checked before the impact so that a bad record is refused while the reserve is still
  // untouched, even when the deflectors are down.
  if (fitted && (deflector.RELIABILITY < 0 || deflector.RELIABILITY > 100 || s.DEFLECTOR.PENALTYBANDS < 0 ||
                 s.DEFLECTOR.PENALTYBANDS > DEFLECTORMAXIMUMBANDS))
    return false;

  DAMAGEIMPACT impact;
  // Halves for a starbase first, then absorbs, reducing the ship's reserve in place. 75 points on
  // a starbase become 37; at 50 % the deflectors take 18 and leave 19, but with only 10 in reserve
  // they take 10 and leave 27.
  if (!DAMAGERESOLVEDETERMINISTICIMPACT(left, s.STARBASE != 0, false, deflect, s.DEFLECTORABSORPTION,
                                        s.DEFLECTORRESERVE, impact))
    return false;

  // A hit that empties the reserve exactly leaves nothing to wear.
  if (deflect && s.DEFLECTORRESERVE > 0 && fitted) {
    // Here the reserve is the one left after the hit. The penalty call lowers the device's
    // reliability directly and sets the band bit.
    int64_t amount = 0;
    if (!DEFLECTORAPPLYRELIABILITYPENALTY(s.DEFLECTOR, deflector.DAMAGE, deflector.RELIABILITY, amount))
      return false;
    // The amount is above 0 only when this hit wore a new band, so later hits in that band spend
    // no alarm draws. These draws come before the residual resolution uses the same words;
    // swapping the two would change its rolls.
    if (amount >= 1 && deflector.DAMAGE > WEARSOUNDDAMAGE && GAMEORIGINALSOUNDISENABLED(game) &&
        !GAMECONSUMEORIGINALSPEAKERDRAWS(words, WEARSOUNDDRAWS, SPEAKERBOUND))
      return false;
  }

  residual = impact.RESIDUAL;
  return GAMERESOLVERANDOMRESIDUALPOINTS(game, ship, residual, words, destroyed, lastCode);
}
