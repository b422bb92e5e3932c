/*
 * Carries a batch of match events into the campaign mission, and what the mission answers back
 * into the match. CAMPAIGNMISSIONAPPLYEVENTSTOGAME is the way in: it checks bounds, attack orders
 * and required assets, then takes the hazard path, the short path for routine batches or the
 * general path. The hazard and general paths work on copies of the runtime, state, match and batch
 * and assign them back together after the last step that can refuse. Script requests are validated
 * as a whole before the first one touches a world object. Throughout, -1 means yes or done and 0
 * means no or refused.
 */
#include "campaign/missionbridge.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "campaign/missionconduct.h"
#include "campaign/missionevents.h"
#include "rules/rules.h"

namespace {

constexpr int8_t LOCKFREE = -1;  // 255 as a byte
// Inclusive: a ship exactly 300 away is still hit.
constexpr int64_t HAZARDREACH = 300;
constexpr int64_t HAZARDDAMAGE = 3;

// Clamped so that loops over the objective arrays stay in bounds whatever the count holds.
int64_t objectivesInUse(const CAMPAIGNMISSIONRUNTIME& runtime) {
  return std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
}

int64_t worldCount(const GAMESTATE& match) { return std::clamp<int64_t>(match.WORLD.COUNT, 0, GAMEMAXOBJECTS); }

// A negative count also answers true, so it goes on to the validation and is refused there instead
// of passing for "none".
bool hasRequests(const MISSIONSCRIPTRUNTIME& run) {
  return run.OBJECTREQUESTCOUNT != 0 || run.RELATIONSHIPREQUESTCOUNT != 0;
}

}  // namespace

// A spawned object is terrain or a station; a projectile is never spawned.
int64_t CAMPAIGNSCRIPTVALIDWORLDKIND(int64_t number) {
  WORLDKIND kind = WORLDKIND_SHIP;
  if (!WORLDKINDFROMNUMBER(number, kind)) return 0;
  const bool placeable = kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET || kind == WORLDKIND_STARBASE ||
                         kind == WORLDKIND_NEUTRONSTAR;
  return placeable ? -1 : 0;
}

// The event borrows the sequence of the batch's first event, or 0 in an empty batch. A caller that
// needs a target sets it on the appended entry afterwards, as the hazard does.
int64_t CAMPAIGNSCRIPTAPPENDEVENT(GAMEEVENTBATCH& batch, int64_t kind, int64_t ship, int64_t value1) {
  if (batch.COUNT < 0) return 0;
  GAMECOMMAND command;
  command.SEQUENCE = batch.COUNT > 0 ? batch.EVENTS[0].SEQUENCE : 0;
  return GAMEEVENTBATCHADDLAYEREVENT(batch, kind, command, ship, -1, value1, 0) ? -1 : 0;
}

// Changes nothing but `spawns`, so it can run against live records. `spawns` is the full number
// only when the answer is -1; on a refusal it may hold a partial count.
int64_t CAMPAIGNSCRIPTVALIDATEREQUESTS(const GAMESTATE& match, const MISSIONSCRIPTRUNTIME& run,
                                       const GAMEEVENTBATCH& batch, int64_t& spawns) {
  spawns = 0;
  const int64_t objects = run.OBJECTREQUESTCOUNT;
  const int64_t relationships = run.RELATIONSHIPREQUESTCOUNT;
  if (objects < 0 || objects > MISSIONSCRIPTMAXREQUESTS || relationships < 0 ||
      relationships > MISSIONSCRIPTMAXREQUESTS)
    return 0;
  if (batch.COUNT < 0 || batch.COUNT > GAMEMAXEVENTS) return 0;
  // Applying writes one event per request, so room for all of them is demanded here: two object
  // requests and one relationship request need three free entries.
  if (GAMEMAXEVENTS - batch.COUNT < objects + relationships) return 0;
  const int64_t count = match.WORLD.COUNT;
  for (int64_t i = 0; i < objects; ++i) {
    const MISSIONSCRIPTOBJECTREQUEST& r = run.OBJECTREQUESTS[i];
    if (r.ACTIONKIND == MISSIONACTIONACTIVATEOBJECT) {
      // `count` is the world before any spawn, so a request cannot activate an object spawned by
      // the same set.
      if (r.OBJECT < 0 || r.OBJECT >= count || !r.NAME.empty()) return 0;
    } else if (r.ACTIONKIND == MISSIONACTIONSPAWNOBJECT) {
      if (CAMPAIGNSCRIPTVALIDWORLDKIND(r.SPAWNKIND) == 0 || r.RELATIONSHIP < 0 || r.RELATIONSHIP > 7) return 0;
      if (r.NAME.empty() || static_cast<int64_t>(r.NAME.size()) > MISSIONSCRIPTMAXTEXT) return 0;
      spawns += 1;
    } else {
      return 0;
    }
  }
  const int64_t reserved = match.INTERACTIONBYTE;
  if (reserved < 0 || reserved > GAMEMAXOBJECTS) return 0;
  // INTERACTIONBYTE holds object slots back from spawning. With 2 held back and the world 3 short
  // of GAMEMAXOBJECTS, one spawn passes and a second is refused.
  const int64_t free = GAMEMAXOBJECTS - reserved;
  if (count < 0 || count > free || count + spawns > free) return 0;
  for (int64_t i = 0; i < relationships; ++i) {
    const MISSIONSCRIPTRELATIONSHIPREQUEST& r = run.RELATIONSHIPREQUESTS[i];
    if (r.OBJECT < 0 || r.OBJECT >= count || r.TEAM < 0 || r.TEAM > 7) return 0;
  }
  return -1;
}

// Objects come first, then relationships, each with its event. An event refused part-way leaves
// earlier changes in place, so the callers pass copies of the match and batch and drop them on 0.
int64_t CAMPAIGNAPPLYMISSIONSCRIPTREQUESTS(GAMESTATE& match, MISSIONSCRIPTRUNTIME& run, GAMEEVENTBATCH& batch) {
  int64_t spawns = 0;
  if (CAMPAIGNSCRIPTVALIDATEREQUESTS(match, run, batch, spawns) == 0) return 0;
  for (int64_t i = 0; i < run.OBJECTREQUESTCOUNT; ++i) {
    const MISSIONSCRIPTOBJECTREQUEST& r = run.OBJECTREQUESTS[i];
    if (r.ACTIONKIND == MISSIONACTIONACTIVATEOBJECT) {
      match.WORLD.OBJECTS[r.OBJECT].ACTIVE = VDTRUE;
      if (CAMPAIGNSCRIPTAPPENDEVENT(batch, CAMPAIGNEVENTOBJECTACTIVATED, r.OBJECT, 0) == 0) return 0;
      continue;
    }
    // The new object takes the slot just past the old count, so the object numbers already
    // validated keep their meaning.
    const int64_t n = match.WORLD.COUNT;
    WORLDOBJECT& object = match.WORLD.OBJECTS[n];
    object.ACTIVE = VDTRUE;
    // The request was checked above: its number is a placeable kind.
    WORLDKIND kind = WORLDKIND_ASTEROIDS;
    (void)WORLDKINDFROMNUMBER(r.SPAWNKIND, kind);
    object.KIND = kind;
    // The slot number alone sets the place, which keeps spawns apart: slot 5 lands at (300, 225),
    // slot 6 at (340, 250).
    object.X = 100.0 + 40.0 * static_cast<double>(n);
    object.Y = 100.0 + 25.0 * static_cast<double>(n);
    object.VX = 0.0;
    object.VY = 0.0;
    // The match keeps its object count in two places that a session file
    // requires to agree.
    match.WORLD.COUNT = n + 1;
    match.OBJECTCOUNT = n + 1;
    // A script may name a spawn with up to 192 bytes, a match keeps 80: the
    // name is cut to fit, or the slot would keep the name of whatever stood
    // there before.
    (void)match.OBJECTNAME[n].SET(std::string_view(r.NAME).substr(0, OBJECTNAMETEXT::CAPACITY));
    match.CLASSCHAR[n] = -1;  // no class: this match's "none"
    // A slot past the old count may hold a stale lock or scan stage.
    match.TOWLOCK[n] = LOCKFREE;
    match.TRANSFERLOCK[n] = LOCKFREE;
    match.DOCKLOCK[n] = LOCKFREE;
    // Scan stages lie in one row of GAMEMAXOBJECTS per team, so the object has one entry to clear
    // in each row.
    for (int64_t t = 0; t < GAMEMAXTEAMS; ++t) match.SCANSTAGE[t * GAMEMAXOBJECTS + n] = 0;
    match.TEAM[n] = static_cast<uint8_t>(r.RELATIONSHIP);
    match.SCANLIMIT[n] = 3;
    TERRAINDAMAGEINITIALIZE(match.TERRAIN[n], kind);
    TERRAINCELLIMAGEBUILDOPENDATA(match.TERRAIN[n].CELLS, kind, n + 1);
    if (CAMPAIGNSCRIPTAPPENDEVENT(batch, CAMPAIGNEVENTOBJECTSPAWNED, n, r.RELATIONSHIP) == 0) return 0;
  }
  for (int64_t i = 0; i < run.RELATIONSHIPREQUESTCOUNT; ++i) {
    const MISSIONSCRIPTRELATIONSHIPREQUEST& r = run.RELATIONSHIPREQUESTS[i];
    match.TEAM[r.OBJECT] = static_cast<uint8_t>(r.TEAM);
    if (CAMPAIGNSCRIPTAPPENDEVENT(batch, CAMPAIGNEVENTSIDESCHANGED, r.OBJECT, r.TEAM) == 0) return 0;
  }
  // Without this the same requests would be applied again with the next batch.
  MISSIONSCRIPTCLEARPENDINGREQUESTS(run);
  return -1;
}

// Reopens contacts for objectives that are not done, so that a scan or lock already spent on the
// object does not block them. Scans are wound back only for open objectives, locks also for those
// not yet open. A mission that has ended is left alone.
void CAMPAIGNRESTOREAVAILABLECONTACTS(GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                                      const CAMPAIGNSTATE& state) {
  if (runtime.FAILED != 0 || runtime.SUCCEEDED != 0) return;
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i) {
    const int64_t s = state.OBJECTIVES[i];
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    const int64_t t = o.TARGET;
    if (s == CAMPAIGNOBJECTIVEDONE || t < 0 || t >= worldCount(match)) continue;
    uint8_t& stage = match.SCANSTAGE[t];  // team 0
    switch (o.EVENTKIND) {
      case GAMEEVENT_SCANSTAGE:
        // The stage falls back to the progress the objective has counted: stage 3 with progress 1
        // becomes 1. A lower stage is never raised.
        if (s == CAMPAIGNOBJECTIVEOPEN && stage > runtime.PROGRESS[i])
          stage = static_cast<uint8_t>(std::max<int64_t>(0, runtime.PROGRESS[i]));
        break;
      case GAMEEVENT_SCANCOMPLETE:
        // Starts over only when team 0 has no next stage left; a scan still under way keeps its
        // stage.
        if (s == CAMPAIGNOBJECTIVEOPEN && stage != 0 && GAMECOMMANDNEXTSCANSTAGE(match, 0, t) == 0) stage = 0;
        break;
      case GAMEEVENT_TOWLOCK: match.TOWLOCK[t] = LOCKFREE; break;
      case GAMEEVENT_TRANSFERLOCK: match.TRANSFERLOCK[t] = LOCKFREE; break;
      default: break;
    }
  }
}

// Makes sure the fleet has enough deflector damage for the unfinished repair objectives. If they
// still need 30 and one ship stands at 90, 10 are already there and 20 more are dealt. Answers 0
// when the ships cannot take the whole remainder.
int64_t CAMPAIGNPREPAREMISSIONREPAIRS(GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                                      const CAMPAIGNSTATE& state) {
  int64_t work = 0;
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i)
    if (state.OBJECTIVES[i] != CAMPAIGNOBJECTIVEDONE && runtime.OBJECTIVES[i].EVENTKIND == GAMEEVENT_REPAIRED)
      work += runtime.OBJECTIVES[i].REQUIRED - runtime.PROGRESS[i];
  if (work < 1 || runtime.FAILED != 0) return -1;
  const int64_t ships = std::clamp<int64_t>(match.SHIPCOUNT, 0, GAMEMAXSHIPS);
  for (int64_t s = 0; s < ships; ++s)
    if (GAMESHIPISCAMPAIGNOPPONENT(match.SHIPS[s]) == 0 && GAMEISSHIPACTIVE(match, s))
      work += match.SHIPS[s].DEFLECTOR.OPERATIONAL - 100;
  if (work <= 0) return -1;
  for (int64_t s = 0; s < ships; ++s) {
    if (GAMESHIPISCAMPAIGNOPPONENT(match.SHIPS[s]) != 0) continue;
    // Ships are damaged in slot order, each passing on to the next what it could not take.
    const int64_t dealt = GAMEDAMAGESHIPDEFLECTORS(match, s, work);
    if (dealt == work) return -1;
    work -= dealt;
  }
  return 0;
}

// When a batch holds a turn change, the active hazard site hits the nearest fleet ship in reach.
// No hazard, no turn change or no ship in reach is a success with nothing done.
int64_t CAMPAIGNSCRIPTRESOLVELOCALHAZARD(GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                                         const CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch) {
  const int64_t h = CAMPAIGNMISSIONACTIVEHAZARDSITE(runtime, state);
  if (h < 0 || h >= worldCount(match) || match.WORLD.OBJECTS[h].ACTIVE == 0) return -1;
  bool turnChange = false;
  for (int64_t e = 0; e < std::clamp<int64_t>(batch.COUNT, 0, GAMEMAXEVENTS) && !turnChange; ++e)
    turnChange = batch.EVENTS[e].KIND == GAMEEVENT_CONTINUED;
  if (!turnChange) return -1;
  int64_t chosen = -1;
  double best = 0;
  for (int64_t s = 0; s < std::clamp<int64_t>(runtime.FLEETCOUNT, 0, GAMEMAXSHIPS); ++s) {
    // A ship without deflectors is passed over, since a hit that deals nothing is refused at the
    // end.
    if (!GAMEISSHIPACTIVE(match, s) || match.SHIPS[s].DEFLECTOR.OPERATIONAL < 1) continue;
    const double distance =
        WORLDDISTANCE(match.WORLD.OBJECTS[h], match.WORLD.OBJECTS[match.SHIPS[s].WORLDOBJECT]);
    if (distance > HAZARDREACH) continue;
    // With `<=` a tie goes to the higher slot: if ships 1 and 3 are both 120 away, ship 3 is hit.
    if (chosen < 0 || distance <= best) {
      chosen = s;
      best = distance;
    }
  }
  if (chosen < 0) return -1;
  // The event goes in before the damage, so a full batch refuses while the ship is still whole.
  if (CAMPAIGNSCRIPTAPPENDEVENT(batch, CAMPAIGNEVENTLOCALHAZARDHIT, chosen, 0) == 0) return 0;
  GAMEEVENT& hit = batch.EVENTS[batch.COUNT - 1];
  hit.TARGET = h;
  // Records the damage really dealt, which may be less than HAZARDDAMAGE.
  hit.VALUE1 = GAMEDAMAGESHIPDEFLECTORS(match, chosen, HAZARDDAMAGE);
  return hit.VALUE1 >= 1 ? -1 : 0;
}

// Tests the site and the turn change but not the distance, so the transaction it calls for may
// still hit no one.
int64_t CAMPAIGNMISSIONNEEDSHAZARDSNAPSHOT(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                           const GAMEEVENTBATCH& batch) {
  if (CAMPAIGNMISSIONACTIVEHAZARDSITE(runtime, state) < 0) return 0;
  for (int64_t e = 0; e < std::clamp<int64_t>(batch.COUNT, 0, GAMEMAXEVENTS); ++e)
    if (batch.EVENTS[e].KIND == GAMEEVENT_CONTINUED) return -1;
  return 0;
}

// True only for a batch that can finish no objective: nothing but command and relinquish events,
// no open objective waiting for either kind, and no script request pending. An empty batch
// qualifies too.
int64_t CAMPAIGNMISSIONHASROUTINEHANDOFF(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                         const GAMEEVENTBATCH& batch) {
  if (runtime.ACTIVE == 0 || runtime.FAILED != 0) return 0;
  if (runtime.OBJECTIVECOUNT < 1 || runtime.OBJECTIVECOUNT > 4) return 0;
  for (int64_t e = 0; e < std::clamp<int64_t>(batch.COUNT, 0, GAMEMAXEVENTS); ++e) {
    const int64_t kind = batch.EVENTS[e].KIND;
    if (kind != GAMEEVENT_COMMAND && kind != GAMEEVENT_RELINQUISHED) return 0;
  }
  for (int64_t i = 0; i < runtime.OBJECTIVECOUNT; ++i) {
    if (state.OBJECTIVES[i] != CAMPAIGNOBJECTIVEOPEN) continue;
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    if (o.EVENTKIND == GAMEEVENT_COMMAND || o.EVENTKIND == GAMEEVENT_RELINQUISHED) return 0;
    // An open objective already at its required count could be completed by this batch, so it
    // needs the path with copies.
    if (runtime.PROGRESS[i] >= o.REQUIRED) return 0;
  }
  return hasRequests(runtime.SCRIPTSTATE) ? 0 : -1;
}

int64_t CAMPAIGNRESOLVEOPPOSITION(GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, GAMEEVENTBATCH& batch) {
  for (int64_t j = 0; j < std::clamp<int64_t>(runtime.OPPONENTCOUNT, 0, 2); ++j) {
    // Opponents sit right behind the fleet: with a fleet of 3 they are ships 3 and 4.
    const int64_t p = runtime.FLEETCOUNT + j;
    if (p < 0 || p >= match.SHIPCOUNT || p >= GAMEMAXSHIPS) return 0;
    if (GAMESHIPISCAMPAIGNOPPONENT(match.SHIPS[p]) == 0) return 0;
    const int64_t b = runtime.OPPONENTORDER[j];
    if (b < 0 || b >= objectivesInUse(runtime)) continue;
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[b];
    const bool active = GAMEISSHIPACTIVE(match, p);
    const int64_t object = match.SHIPS[p].WORLDOBJECT;
    const bool complete = runtime.PROGRESS[b] >= o.REQUIRED;
    // A ship to be recovered must survive: its loss fails the assignment even after the
    // objective's count is reached. Once complete it joins team 0, and the team test keeps the
    // event from repeating.
    if (o.ORDERKIND == CAMPAIGNORDERRECOVER) {
      if (active) {
        if (complete && match.TEAM[object] != 0) {
          if (CAMPAIGNSCRIPTAPPENDEVENT(batch, CAMPAIGNEVENTSIDESCHANGED, object, 0) == 0) return 0;
          match.TEAM[object] = 0;
        }
      } else {
        CAMPAIGNFAILASSIGNMENT(runtime, match.SHIPS[p].NAME.STR() + " was lost with the crew aboard.");
      }
      continue;
    }
    if (!complete) {
      if (active) continue;
      // A loss that CAMPAIGNREPORTPLAYERLOSS answers for keeps its own report; otherwise the
      // general text is used. Either way the remaining opponent is not looked at.
      if (CAMPAIGNREPORTPLAYERLOSS(match, runtime, object) == 0)
        CAMPAIGNFAILASSIGNMENT(runtime, "The assigned target was lost before the fleet secured the contact.");
      return -1;
    }
    // Outside the operations phase a beaten opponent stays until a later call finds the match in
    // that phase.
    if (active && match.PHASE == PHASE_OPERATIONS) {
      if (!GAMEDEACTIVATESHIP(match, p)) return 0;
      (void)CAMPAIGNSCRIPTAPPENDEVENT(batch, CAMPAIGNEVENTOBJECTREMOVED, object, 1);  // a full batch does not stop this
    }
  }
  return -1;
}

// The hazard strikes first, so its hit is in the batch when the mission reads the events. Any
// refusal returns before the assignments at the end and leaves all four arguments as they were.
int64_t CAMPAIGNMISSIONAPPLYHAZARDTRANSACTION(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state,
                                              GAMESTATE& match, GAMEEVENTBATCH& batch) {
  CAMPAIGNMISSIONRUNTIME runtimeCopy = runtime;
  CAMPAIGNSTATE stateCopy = state;
  auto matchCopy = std::make_unique<GAMESTATE>(match);
  GAMEEVENTBATCH batchCopy = batch;
  if (CAMPAIGNSCRIPTRESOLVELOCALHAZARD(*matchCopy, runtimeCopy, stateCopy, batchCopy) == 0) return 0;
  CAMPAIGNCHECKREQUIREDASSETS(*matchCopy, runtimeCopy, stateCopy);
  // The hit may have cost a required asset. The failed mission is then still written back with the
  // damage, but its events and script requests are not applied.
  if (runtimeCopy.FAILED == 0) {
    if (CAMPAIGNMISSIONAPPLYEVENTS(runtimeCopy, stateCopy, batchCopy, matchCopy.get()) == 0) return 0;
    CAMPAIGNRESTOREAVAILABLECONTACTS(*matchCopy, runtimeCopy, stateCopy);
    if (CAMPAIGNAPPLYMISSIONSCRIPTREQUESTS(*matchCopy, runtimeCopy.SCRIPTSTATE, batchCopy) == 0) return 0;
  }
  runtime = std::move(runtimeCopy);
  state = stateCopy;
  match = *matchCopy;
  batch = batchCopy;
  return -1;
}

// Answers 0 when the batch is refused and -1 when it was handled, which includes a mission that
// fails on the way; callers must read FAILED to tell.
int64_t CAMPAIGNMISSIONAPPLYEVENTSTOGAME(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMESTATE& match,
                                         GAMEEVENTBATCH& batch) {
  if (batch.COUNT < 0 || batch.COUNT > GAMEMAXEVENTS) return 0;
  if (runtime.OBJECTIVECOUNT < 0 || runtime.OBJECTIVECOUNT > 4 || runtime.SITECOUNT < 0 || runtime.SITECOUNT > 2 ||
      runtime.FLEETCOUNT < 1 || runtime.FLEETCOUNT > 5 || match.WORLD.COUNT < 0 || match.WORLD.COUNT > GAMEMAXOBJECTS)
    return 0;
  if (runtime.FAILED != 0) return 0;
  // These two checks work on the live runtime. A failure they find stands, and the batch's events
  // are not applied to the mission.
  CAMPAIGNCHECKATTACKORDERS(match, runtime, state, batch);
  if (runtime.FAILED != 0) return -1;
  CAMPAIGNCHECKREQUIREDASSETS(match, runtime, state);
  if (runtime.FAILED != 0) return -1;
  if (CAMPAIGNMISSIONNEEDSHAZARDSNAPSHOT(runtime, state, batch) != 0)
    return CAMPAIGNMISSIONAPPLYHAZARDTRANSACTION(runtime, state, match, batch);
  if (CAMPAIGNMISSIONHASROUTINEHANDOFF(runtime, state, batch) != 0) {
    // Straight to the live records: a batch of accepts and relinquishes
    // completes nothing and runs no script, so once its first checks pass
    // the events cannot refuse half-way.
    int64_t spawns = 0;
    if (CAMPAIGNSCRIPTVALIDATEREQUESTS(match, runtime.SCRIPTSTATE, batch, spawns) == 0) return 0;
    if (CAMPAIGNMISSIONAPPLYEVENTS(runtime, state, batch, &match) == 0) return 0;
    CAMPAIGNRESTOREAVAILABLECONTACTS(match, runtime, state);
    return -1;
  }
  CAMPAIGNMISSIONRUNTIME runtimeCopy = runtime;
  CAMPAIGNSTATE stateCopy = state;
  GAMEEVENTBATCH batchCopy = batch;
  if (CAMPAIGNMISSIONAPPLYEVENTS(runtimeCopy, stateCopy, batchCopy, &match) == 0) return 0;
  // Script requests go in before the opposition, so a team changed by a script is the one the
  // recover order then sees.
  if (hasRequests(runtimeCopy.SCRIPTSTATE)) {
    auto matchCopy = std::make_unique<GAMESTATE>(match);
    CAMPAIGNRESTOREAVAILABLECONTACTS(*matchCopy, runtimeCopy, stateCopy);
    if (CAMPAIGNAPPLYMISSIONSCRIPTREQUESTS(*matchCopy, runtimeCopy.SCRIPTSTATE, batchCopy) == 0) return 0;
    if (CAMPAIGNRESOLVEOPPOSITION(*matchCopy, runtimeCopy, batchCopy) == 0) return 0;
    match = *matchCopy;
  } else {
    int64_t spawns = 0;
    // With no requests this still checks the batch count and the world's object limits.
    if (CAMPAIGNSCRIPTVALIDATEREQUESTS(match, runtimeCopy.SCRIPTSTATE, batchCopy, spawns) == 0) return 0;
    // The opposition works on a copy too, so a later opponent's refusal
    // leaves the match as it was.
    auto matchCopy = std::make_unique<GAMESTATE>(match);
    if (CAMPAIGNRESOLVEOPPOSITION(*matchCopy, runtimeCopy, batchCopy) == 0) return 0;
    CAMPAIGNRESTOREAVAILABLECONTACTS(*matchCopy, runtimeCopy, stateCopy);
    match = *matchCopy;
  }
  runtime = std::move(runtimeCopy);
  state = stateCopy;
  batch = batchCopy;
  return -1;
}
