/*
 * Fails a running mission when the player breaks its rules of engagement or loses what it still
 * needs. CAMPAIGNCHECKATTACKORDERS judges the order in a batch's first event, while
 * CAMPAIGNCHECKREQUIREDASSETS judges the state of the match: sites first, then ships, then the
 * open objectives. Both ask the two STILLNEEDED functions whether an unfinished objective depends
 * on an object, and both write their verdict into the runtime through
 * CAMPAIGNMISSIONFAILMISCONDUCT or CAMPAIGNFAILASSIGNMENT. The match and the campaign state are
 * only read. Yes is returned as -1 and no as 0.
 */
#include "campaign/missionconduct.h"

#include <algorithm>
#include <string>

#include "campaign/factions.h"
#include "rules/rules.h"

namespace {

int64_t worldCount(const GAMESTATE& match) { return std::clamp<int64_t>(match.WORLD.COUNT, 0, GAMEMAXOBJECTS); }

bool brokenUp(const GAMESTATE& match, int64_t object) {
  return object >= 0 && object < GAMEMAXOBJECTS && match.TERRAIN[object].DEBRIS != 0;
}

// Objects outside 0..31 get an empty mask, which avoids an undefined shift and means that they can
// match no aimed, blamed, kill or self-destruct mask.
uint32_t bitOf(int64_t object) { return object >= 0 && object < 32 ? uint32_t{1} << object : 0; }

// Prefers the live name in the match. A broken-up object skips that name and falls back to the
// catalog's contact name for its site, so a lost planet is still called what the briefing data
// calls it.
std::string nameOf(const CAMPAIGNMISSIONRUNTIME& runtime, const GAMESTATE& match, int64_t object) {
  std::string name;
  if (object < worldCount(match) && !brokenUp(match, object)) name = match.OBJECTNAME[object].STR();
  const int64_t site = object - runtime.FLEETCOUNT;
  if (name.empty() && site >= 0 && site < runtime.SITECOUNT)
    name = CAMPAIGNGETMISSIONCONTACTNAME(runtime.FACTION, runtime.MISSION, site);
  if (name.empty()) name = "that contact";
  return name;
}

// The caller has already checked the range of kind, so the empty default only keeps the switch
// complete.
std::string misconductSentence(int64_t kind, const std::string& x) {
  switch (kind) {
    case CAMPAIGNMISCONDUCTFRIENDLYSHIP: return x + " was on our side. Do check.";
    case CAMPAIGNMISCONDUCTNEEDEDSHIP: return "Protect " + x + ". That was the whole idea.";
    case CAMPAIGNMISCONDUCTPLANET: return x + " asked for help. You sent live fire.";
    case CAMPAIGNMISCONDUCTSTARBASE: return "Docking at " + x + " rarely calls for live fire.";
    case CAMPAIGNMISCONDUCTCONTACT: return "We did say to keep " + x + " intact.";
    case CAMPAIGNMISCONDUCTBOTHSIDES: return "Firing at both sides? We needed " + x + " intact.";
    case CAMPAIGNMISCONDUCTSELFDESTRUCT: return "We needed " + x + ". Nice fireworks, though.";
    case CAMPAIGNMISCONDUCTSELFDESTRUCTKILL: return "Great fireworks. You just took out " + x + ".";
    case CAMPAIGNMISCONDUCTSABOTAGE: return "Infiltrating our own " + x + ". Inspired.";
    case CAMPAIGNMISCONDUCTKILL: return "Your shot took out " + x + ". Nice cover.";
    case CAMPAIGNMISCONDUCTWEAPONSHOLD:
      return "Weapons hold violated. The crew aboard " + x + " needed your protection.";
    default: return std::string();
  }
}

int64_t objectivesInUse(const CAMPAIGNMISSIONRUNTIME& runtime) {
  return std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
}

int64_t fleetCount(const CAMPAIGNMISSIONRUNTIME& runtime) {
  return std::clamp<int64_t>(runtime.FLEETCOUNT, 0, GAMEMAXSHIPS);
}

// The world object of fleet ship i, -1 when the match has no such ship.
int64_t shipObject(const GAMESTATE& match, int64_t ship) {
  if (ship < 0 || ship >= match.SHIPCOUNT || ship >= GAMEMAXSHIPS) return -1;
  const int64_t object = match.SHIPS[ship].WORLDOBJECT;
  return object >= 0 && object < worldCount(match) ? object : -1;
}

}  // namespace

// Sets the runtime and its script state together so the two agree that the mission has failed. The
// message is cut to the script's text limit. The misconduct fields are reset here, so a caller
// that wants them must set them after this call.
void CAMPAIGNFAILASSIGNMENT(CAMPAIGNMISSIONRUNTIME& runtime, std::string_view message) {
  runtime.SUCCEEDED = 0;
  runtime.FAILED = -1;
  runtime.SCRIPTSTATE.COMPLETE = 0;
  runtime.SCRIPTSTATE.FAILED = -1;
  runtime.SCRIPTSTATE.DIALOGUE.assign(message.substr(0, MISSIONSCRIPTMAXTEXT));
  runtime.MISCONDUCTKIND = 0;
  runtime.MISCONDUCTOBJECT = -1;
}

int64_t CAMPAIGNMISSIONFAILMISCONDUCT(CAMPAIGNMISSIONRUNTIME& runtime, const GAMESTATE& match, int64_t kind,
                                      int64_t object) {
  if (object < 0 || object > 29) return 0;
  if (kind < CAMPAIGNMISCONDUCTFRIENDLYSHIP || kind > CAMPAIGNMISCONDUCTWEAPONSHOLD) return 0;
  const std::string sentence = misconductSentence(kind, nameOf(runtime, match, object));
  // The weapons-hold sentence stands alone; the other kinds get the scolding opening.
  CAMPAIGNFAILASSIGNMENT(runtime,
                         kind == CAMPAIGNMISCONDUCTWEAPONSHOLD ? sentence : "What the hell, hero? " + sentence);
  runtime.MISCONDUCTKIND = kind;
  runtime.MISCONDUCTOBJECT = object;
  return -1;
}

// A set VARIANT bit makes the site needed whatever the objectives say. Otherwise an open objective
// must target its world object, which is FLEETCOUNT + site: with a fleet of 3, site 1 is object 4.
// Objectives counted in campaign hits do not protect their target, since they ask for it to be
// shot at. The limit of 62 keeps the shift within a signed 64-bit value.
int64_t CAMPAIGNSITESTILLNEEDED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t site) {
  if (site < 0 || site > 62) return 0;
  if ((runtime.VARIANT & (int64_t{1} << site)) != 0) return -1;
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i) {
    if (state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEDONE) continue;
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    if (o.TARGET == runtime.FLEETCOUNT + site && o.EVENTKIND != GAMEEVENT_CAMPAIGNHITS) return -1;
    // A training hazard objective without a target is tied to the first site.
    if (site == 0 && o.TARGET < 0 && o.EVENTKIND == GAMEEVENT_TRAININGHAZARD) return -1;
  }
  return 0;
}

// A ship is needed when an open order names it, or when the order wants as many different ships as
// the fleet has and this one has not counted yet. With a fleet of 3, DISTINCTSHIPS 3 and EVIDENCE
// 0b011, ship 2 is needed for that order and ships 0 and 1 are not.
int64_t CAMPAIGNSHIPSTILLNEEDED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t ship) {
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i) {
    if (state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEDONE) continue;
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    if (o.ACTINGSHIP == ship || o.KEPTSHIP == ship) return -1;
    const bool counted = ship >= 0 && ship < 63 && (runtime.EVIDENCE[i] & (int64_t{1} << ship)) != 0;
    if (o.DISTINCTSHIPS == runtime.FLEETCOUNT && !counted) return -1;
  }
  return 0;
}

void CAMPAIGNCHECKATTACKORDERS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                               const GAMEEVENTBATCH& batch) {
  if (runtime.ACTIVE == 0 || batch.COUNT < 1) return;
  const GAMEEVENT& e = batch.EVENTS[0];
  // Orders are judged only for a ship of this fleet that is on team 0 and not flown as a robot.
  if (e.SHIP < 0 || e.SHIP >= fleetCount(runtime)) return;
  const int64_t own = shipObject(match, e.SHIP);
  if (own < 0 || match.SHIPS[e.SHIP].ROBOT != 0 || match.TEAM[own] != 0) return;
  const bool volley = e.KIND == GAMEEVENT_COMMAND && e.VALUE3 == GAMECOMMANDKINDNUMBER(COMMAND_WEAPON);
  const bool friendlySabotage = e.KIND == GAMEEVENT_COMMAND && e.VALUE3 == GAMECOMMANDKINDNUMBER(COMMAND_SABOTAGE);
  // This test comes before the sabotage and target checks, so while an object is protected a
  // volley or sabotage order is reported as a broken hold whatever it was aimed at. Laying a mine
  // breaks the hold too.
  if (runtime.PROTECTEDOBJECT >= 0 &&
      (volley || friendlySabotage || (e.KIND == GAMEEVENT_DEPLOYED && e.VALUE1 == HAZARDKINDMINE) ||
       e.KIND == GAMEEVENT_SABOTAGE)) {
    CAMPAIGNMISSIONFAILMISCONDUCT(runtime, match, CAMPAIGNMISCONDUCTWEAPONSHOLD, runtime.PROTECTEDOBJECT);
    return;
  }
  if (e.KIND != GAMEEVENT_COMMAND) return;
  if (friendlySabotage) {
    CAMPAIGNMISSIONFAILMISCONDUCT(runtime, match, CAMPAIGNMISCONDUCTSABOTAGE, e.TARGET);
    return;
  }
  const uint32_t aimed = static_cast<uint32_t>(e.MASK);
  if (!volley || aimed == 0) return;
  // VALUE4 supplies the first blamed objects, and the loop adds aimed sites the mission still
  // needs. The team of such a site is not asked, so shooting a needed contact on the other side is
  // blamed as well.
  uint32_t blamed = static_cast<uint32_t>(e.VALUE4);
  for (int64_t k = 0; k < runtime.SITECOUNT; ++k) {
    const uint32_t bit = bitOf(runtime.FLEETCOUNT + k);
    if ((aimed & bit) != 0 && CAMPAIGNSITESTILLNEEDED(runtime, state, k) != 0) blamed |= bit;
  }
  if (blamed == 0) return;
  // Both sides means that the volley also aimed at an unblamed object off team 0. If objects 3 and
  // 5 are aimed at, only 3 is blamed and 5 is on team 1, the report names object 3 with the
  // both-sides kind.
  bool bothSides = false;
  for (int64_t j = 0; j < worldCount(match); ++j) {
    const uint32_t bit = bitOf(j);
    if ((aimed & bit) != 0 && (blamed & bit) == 0 && match.TEAM[j] != 0) bothSides = true;
  }
  // The lowest blamed object that can be reported decides the sentence. The order of the tests
  // matters: a volley at both sides outranks the kind of target, and broken-up terrain counts as a
  // planet whatever its kind is now.
  for (int64_t j = 0; j < 32; ++j) {
    if ((blamed & bitOf(j)) == 0) continue;
    // A blamed bit past the world's slots stands for no object: no ship.
    const bool inWorld = j < GAMEMAXOBJECTS;
    const WORLDKIND kind = inWorld ? match.WORLD.OBJECTS[j].KIND : WORLDKIND_SHIP;
    int64_t misconduct = CAMPAIGNMISCONDUCTFRIENDLYSHIP;
    if (bothSides) {
      misconduct = CAMPAIGNMISCONDUCTBOTHSIDES;
    } else if ((inWorld && kind == WORLDKIND_PLANET) || brokenUp(match, j)) {
      misconduct = CAMPAIGNMISCONDUCTPLANET;
    } else if (inWorld && kind == WORLDKIND_STARBASE) {
      misconduct = CAMPAIGNMISCONDUCTSTARBASE;
    } else if (!inWorld || kind != WORLDKIND_SHIP) {
      misconduct = CAMPAIGNMISCONDUCTCONTACT;
    } else if (j < runtime.FLEETCOUNT) {
      misconduct = CAMPAIGNSHIPSTILLNEEDED(runtime, state, j) != 0 ? CAMPAIGNMISCONDUCTNEEDEDSHIP
                                                                   : CAMPAIGNMISCONDUCTFRIENDLYSHIP;
    } else if (j < runtime.FLEETCOUNT + runtime.SITECOUNT) {
      misconduct = CAMPAIGNSITESTILLNEEDED(runtime, state, j - runtime.FLEETCOUNT) != 0 ? CAMPAIGNMISCONDUCTNEEDEDSHIP
                                                                                       : CAMPAIGNMISCONDUCTFRIENDLYSHIP;
    }
    // A refusal, as for objects 30 and 31, moves on to the next blamed bit.
    if (CAMPAIGNMISSIONFAILMISCONDUCT(runtime, match, misconduct, j) != 0) return;
  }
}

// The object's own self-destruct is tested before the kill mask. A kill is blamed on the fireworks
// as soon as any self-destruct bit is set: with ship 1 self-destructed and object 4 in the kill
// mask, object 4 gives CAMPAIGNMISCONDUCTSELFDESTRUCTKILL. A return of 0 means the player did not
// cause the loss, or that the object is outside the world, including the -1 of a ship without one.
int64_t CAMPAIGNREPORTPLAYERLOSS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, int64_t object) {
  if (object < 0 || object >= worldCount(match)) return 0;
  const uint32_t bit = bitOf(object);
  const uint32_t selfDestructs = static_cast<uint32_t>(match.PLAYERSELFDESTRUCTMASK);
  if ((selfDestructs & bit) != 0)
    return CAMPAIGNMISSIONFAILMISCONDUCT(runtime, match, CAMPAIGNMISCONDUCTSELFDESTRUCT, object);
  if ((static_cast<uint32_t>(match.PLAYERKILLMASK) & bit) != 0)
    return CAMPAIGNMISSIONFAILMISCONDUCT(
        runtime, match, selfDestructs != 0 ? CAMPAIGNMISCONDUCTSELFDESTRUCTKILL : CAMPAIGNMISCONDUCTKILL, object);
  return 0;
}

// Bit i of available marks a fleet ship that must not be blamed. The first other ship whose loss
// the player caused is reported.
int64_t CAMPAIGNREPORTPLAYERFLEETLOSS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, int64_t available) {
  for (int64_t i = 0; i < fleetCount(runtime); ++i) {
    if ((available & (int64_t{1} << i)) != 0) continue;
    const int64_t object = shipObject(match, i);
    if (object >= 0 && CAMPAIGNREPORTPLAYERLOSS(match, runtime, object) != 0) return -1;
  }
  return 0;
}

void CAMPAIGNCHECKREQUIREDASSETS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime,
                                 const CAMPAIGNSTATE& state) {
  // Leaving early on a failed mission keeps an earlier verdict and its message from being
  // overwritten.
  if (runtime.ACTIVE == 0 || runtime.FAILED != 0) return;
  const int64_t fleet = fleetCount(runtime);
  const uint32_t selfDestructs = static_cast<uint32_t>(match.PLAYERSELFDESTRUCTMASK);
  if (selfDestructs != 0) {
    for (int64_t i = 0; i < fleet; ++i) {
      const int64_t object = shipObject(match, i);
      if (object < 0 || (selfDestructs & bitOf(object)) == 0) continue;
      // In a fleet of one, a self-destruct fails the mission even if no open order names the ship.
      // In a larger fleet an unneeded ship may go, and the later checks decide whether enough are
      // left.
      if (fleet == 1 || CAMPAIGNSHIPSTILLNEEDED(runtime, state, i) != 0) {
        if (CAMPAIGNREPORTPLAYERLOSS(match, runtime, object) != 0) return;
      }
    }
  }
  const bool revealed = CAMPAIGNMISSIONSCENEREVEALED(runtime, state) != 0;
  for (int64_t k = 0; k < runtime.SITECOUNT; ++k) {
    // A hidden site is not yet active by design, so it cannot count as lost until the scene is
    // revealed.
    if (!revealed && (runtime.HIDDENSITEMASK & (int64_t{1} << k)) != 0) continue;
    const int64_t object = runtime.FLEETCOUNT + k;
    const bool exists = object >= 0 && object < worldCount(match);
    if (exists && match.WORLD.OBJECTS[object].ACTIVE != 0 && !brokenUp(match, object)) continue;
    bool lost = false;
    // A team 0 planet, starbase or broken-up object is a loss even after its objectives are done.
    // Other missing or inactive sites matter only while they are still needed.
    if (exists && match.TEAM[object] == 0 &&
        (match.WORLD.OBJECTS[object].KIND == WORLDKIND_PLANET ||
         match.WORLD.OBJECTS[object].KIND == WORLDKIND_STARBASE || brokenUp(match, object))) {
      lost = true;
    } else {
      lost = CAMPAIGNSITESTILLNEEDED(runtime, state, k) != 0;
    }
    if (!lost) continue;
    // Misconduct is tried first and the plain message is used only when it finds nothing. The same
    // order is kept for ships below, because the plain failure clears the misconduct fields.
    if (CAMPAIGNREPORTPLAYERLOSS(match, runtime, object) != 0) return;
    CAMPAIGNFAILASSIGNMENT(runtime, CAMPAIGNGETMISSIONCONTACTNAME(runtime.FACTION, runtime.MISSION, k) + " was lost.");
    return;
  }
  int64_t available = 0;
  int64_t count = 0;
  for (int64_t i = 0; i < fleet; ++i) {
    const int64_t object = shipObject(match, i);
    if (!GAMEISSHIPACTIVE(match, i) || match.SHIPS[i].ROBOT != 0 || object < 0 || match.TEAM[object] != 0) continue;
    available |= int64_t{1} << i;
    ++count;
  }
  if (count == fleet) return;
  if (count == 0) {
    if (CAMPAIGNREPORTPLAYERFLEETLOSS(match, runtime, available) != 0) return;
    CAMPAIGNFAILASSIGNMENT(runtime, "The assignment has lost every ship.");
    return;
  }
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i) {
    if (state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEDONE) continue;
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    const struct {
      int64_t ship;
      const char* words;
    } named[2] = {{o.ACTINGSHIP, " can no longer carry out its order."},
                  {o.KEPTSHIP, " can no longer cover the approach."}};
    for (const auto& n : named) {
      // An index of -1 means the order names no ship. The upper bound protects the shift.
      if (n.ship < 0 || n.ship >= 63 || (available & (int64_t{1} << n.ship)) != 0) continue;
      if (CAMPAIGNREPORTPLAYERLOSS(match, runtime, shipObject(match, n.ship)) != 0) return;
      const std::string name = n.ship < match.SHIPCOUNT && n.ship < GAMEMAXSHIPS ? match.SHIPS[n.ship].NAME.STR()
                                                                                  : std::string("that contact");
      CAMPAIGNFAILASSIGNMENT(runtime, name + n.words);
      return;
    }
    // Ships that already counted stay credited after they are lost. With a fleet of 4,
    // DISTINCTSHIPS 3, EVIDENCE 0b0001 and ships 1 and 2 left, the union 0b0111 still holds 3
    // ships. With only ship 1 left it is 0b0011, and the order can no longer be finished.
    if (count < o.DISTINCTSHIPS) {
      const int64_t combined = available | (runtime.EVIDENCE[i] & ((int64_t{1} << fleet) - 1));
      const int64_t ships = __builtin_popcountll(static_cast<unsigned long long>(combined));
      if (ships < o.DISTINCTSHIPS) {
        // Passing the union keeps blame off ships that had already done their part.
        if (CAMPAIGNREPORTPLAYERFLEETLOSS(match, runtime, combined) != 0) return;
        CAMPAIGNFAILASSIGNMENT(runtime, "The assignment has too few ships left to finish the fleet order.");
        return;
      }
    }
  }
}
