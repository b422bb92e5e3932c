/*
 * Turns the event batch of one command into mission progress. CAMPAIGNMISSIONSTART must succeed
 * first, because both apply functions refuse a runtime whose ACTIVE is 0. After that a batch goes
 * either through CAMPAIGNMISSIONAPPLYEVENTS, which judges the events itself, or through
 * CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS, which takes finished counts. Both complete objectives
 * through CAMPAIGNMISSIONMARKORDERCOMPLETE, which changes the campaign state, appends an event and
 * runs the script, and both end in CAMPAIGNMISSIONFINISHEVENTBATCH for the outcome. Yes or success
 * is -1 and no or failure is 0.
 */
#include "campaign/missionevents.h"

#include <algorithm>

#include "campaign/missionfault.h"
#include "campaign/missionperformance.h"
#include "rules/rules.h"

namespace {

// Clamped so that loops over the objective arrays stay inside them whatever the count holds.
int64_t objectiveCount(const CAMPAIGNMISSIONRUNTIME& runtime) {
  return std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
}

// Tests the world's count and the array's capacity, so an index that passes may be used on
// OBJECTS. Inactive objects pass too; objectPresent adds that test.
bool objectInWorld(const GAMESTATE& match, int64_t object) {
  return object >= 0 && object < match.WORLD.COUNT && object < GAMEMAXOBJECTS;
}

bool objectPresent(const GAMESTATE& match, int64_t object) {
  return objectInWorld(match, object) && match.WORLD.OBJECTS[object].ACTIVE != 0;
}

// Taken before and after the objectives are processed; the difference is the number of events the
// mission appended.
int64_t objectiveEvents(const GAMEEVENTBATCH& batch) {
  int64_t n = 0;
  for (int64_t e = 0; e < std::clamp<int64_t>(batch.COUNT, 0, GAMEMAXEVENTS); ++e)
    n += batch.EVENTS[e].KIND == CAMPAIGNEVENTOBJECTIVECHANGED ? 1 : 0;
  return n;
}

// The command's own events left in the batch: a full batch gives up
// presentation events of the command for the mission's appends.
int64_t ownEventsLeft(const GAMEEVENTBATCH& batch, int64_t count, int64_t objectiveEventsBefore) {
  // With 32 own events in a full batch and one append that displaced one of them, COUNT is still
  // 32 and appended is 1, so 31 own events remain.
  const int64_t appended = objectiveEvents(batch) - objectiveEventsBefore;
  return std::clamp<int64_t>(batch.COUNT - appended, 0, count);
}

// A result of 0 means the run failed, and callers pass it straight up.
int64_t runScript(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, int64_t trigger,
                  const GAMEEVENTBATCH& batch) {
  return MISSIONSCRIPTRUN(MISSIONSCRIPTSHAREDGET(runtime.SCRIPT), runtime.SCRIPTSTATE, state, trigger, batch);
}

}  // namespace

// A result of 0 means that no script trigger belongs to the kind; CAMPAIGNMISSIONFINISHEVENTBATCH
// skips such events.
int64_t CAMPAIGNMISSIONTRIGGERFOREVENT(int64_t kind) {
  switch (kind) {
    case GAMEEVENT_CONTINUED: return MISSIONTRIGGERTURNCHANGED;
    case GAMEEVENT_SCANSTAGE: return MISSIONTRIGGERSCANPROGRESS;
    case GAMEEVENT_SCANCOMPLETE: return MISSIONTRIGGERSCANCOMPLETE;
    case GAMEEVENT_HAIL: return MISSIONTRIGGERHAIL;
    case GAMEEVENT_CHOICE: return MISSIONTRIGGERDIALOGUECHOICE;
    case GAMEEVENT_TOWLOCK: return MISSIONTRIGGERTOWCOMPLETE;
    case GAMEEVENT_TRANSFERLOCK: return MISSIONTRIGGERTRANSFERCOMPLETE;
    case GAMEEVENT_TRAININGHAZARD:
    case GAMEEVENT_REPAIRED:
    case GAMEEVENT_LOCALHAZARDHIT: return MISSIONTRIGGEROBJECTDAMAGE;
    case CAMPAIGNEVENTOBJECTREMOVED: return MISSIONTRIGGEROBJECTREMOVED;
    case CAMPAIGNEVENTOBJECTIVECHANGED: return MISSIONTRIGGEROBJECTIVECHANGED;
    default: return 0;
  }
}

// Measures from the ship's own world object, and a distance equal to the radius still counts as
// being there. An inactive ship or object is never at a site.
int64_t CAMPAIGNMISSIONSHIPATSITE(const GAMESTATE& match, int64_t ship, int64_t object, double radius) {
  if (!GAMEISSHIPACTIVE(match, ship) || !objectPresent(match, object)) return 0;
  const WORLDOBJECT& own = match.WORLD.OBJECTS[match.SHIPS[ship].WORLDOBJECT];
  return WORLDDISTANCE(own, match.WORLD.OBJECTS[object]) <= radius ? -1 : 0;
}

// For a baseline order the kept ship holds the second site, object FLEETCOUNT + 1, while the
// acting ship holds TARGET. With a fleet of 3 that is object 4. Other orders keep both ships at
// TARGET.
int64_t CAMPAIGNMISSIONSUPPORTSITE(const CAMPAIGNMISSIONRUNTIME& runtime,
                                   const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective) {
  return objective.ORDERKIND == CAMPAIGNORDERBASELINE ? runtime.FLEETCOUNT + 1 : objective.TARGET;
}

int64_t CAMPAIGNMISSIONONSTATION(const CAMPAIGNMISSIONRUNTIME& runtime,
                                 const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, const GAMESTATE& match) {
  const double radius = static_cast<double>(objective.RADIUS);
  if (CAMPAIGNMISSIONSHIPATSITE(match, objective.ACTINGSHIP, objective.TARGET, radius) == 0) return 0;
  // A negative KEPTSHIP means no second ship is asked for, so the acting ship alone decides.
  if (objective.KEPTSHIP < 0) return -1;
  return CAMPAIGNMISSIONSHIPATSITE(match, objective.KEPTSHIP, CAMPAIGNMISSIONSUPPORTSITE(runtime, objective), radius);
}

// Judges an event whose kind already matches the objective. Checks run from the special orders
// down to the plain target rule, and each branch returns, so their order decides which rule
// applies. Positions are those in match at the time of the call, not at the time of the event.
int64_t CAMPAIGNMISSIONEVENTFITSORDER(const CAMPAIGNMISSIONRUNTIME& runtime,
                                      const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, const GAMEEVENT& event,
                                      const GAMESTATE* match) {
  const int64_t order = objective.ORDERKIND;
  const double radius = static_cast<double>(objective.RADIUS);
  // These two orders look only at where the ships stand; the event's own ship and target play no
  // part.
  if (order == CAMPAIGNORDERRECOVER || order == CAMPAIGNORDERBASELINE)
    return match == nullptr ? 0 : CAMPAIGNMISSIONONSTATION(runtime, objective, *match);
  if (objective.ACTINGSHIP >= 0 && objective.ACTINGSHIP != event.SHIP) return 0;
  // The kept ship has to be inside the circle around TARGET whatever the acting ship did.
  if (objective.KEPTSHIP >= 0) {
    if (match == nullptr || CAMPAIGNMISSIONSHIPATSITE(*match, objective.KEPTSHIP, objective.TARGET, radius) == 0)
      return 0;
  }
  if (order == CAMPAIGNORDERDELIVERTOW) {
    if (match == nullptr || event.TARGET != objective.TARGET) return 0;
    // The first site is the world object right after the fleet, so the towed TARGET must lie
    // within the radius of object FLEETCOUNT.
    const int64_t site = runtime.FLEETCOUNT;
    if (!objectInWorld(*match, objective.TARGET) || !objectInWorld(*match, site)) return 0;
    if (!objectPresent(*match, objective.TARGET) || !objectPresent(*match, site)) return 0;
    return WORLDDISTANCE(match->WORLD.OBJECTS[site], match->WORLD.OBJECTS[objective.TARGET]) <= radius ? -1 : 0;
  }
  if (order == CAMPAIGNORDERFIRSTBERTH || order == CAMPAIGNORDEROTHERBERTH) {
    if (match == nullptr) return 0;
    // Sites follow the fleet in the world. With a fleet of 3 and 2 sites, targets 3 and 4 give 0
    // and 1, while target 5 gives 2 and is refused.
    const int64_t site = event.TARGET - runtime.FLEETCOUNT;
    if (site < 0 || site >= runtime.SITECOUNT) return 0;
    // The first berth accepts either site, but the other berth must be the TARGET that
    // CAMPAIGNMISSIONRECORDBERTH set from the first choice.
    if (order == CAMPAIGNORDEROTHERBERTH && event.TARGET != objective.TARGET) return 0;
    return CAMPAIGNMISSIONSHIPATSITE(*match, event.SHIP, event.TARGET, radius);
  }
  if (objective.TARGET < 0) return -1;
  // Without a circle the event must name the target itself.
  if (objective.RADIUS < 1) return event.TARGET == objective.TARGET ? -1 : 0;
  // A move is judged by where the ship is now, not by the event's target.
  if (objective.EVENTKIND == GAMEEVENT_MOVED) {
    return match == nullptr ? 0 : CAMPAIGNMISSIONSHIPATSITE(*match, event.SHIP, objective.TARGET, radius);
  }
  if (objective.EVENTKIND != GAMEEVENT_DEPLOYED) return event.TARGET == objective.TARGET ? -1 : 0;
  // A deployment counts by the distance between the deployed object, which the event names as its
  // target, and the objective's target.
  if (match == nullptr || event.VALUE1 != HAZARDKINDPOD) return 0;
  if (!objectInWorld(*match, event.TARGET) || !objectInWorld(*match, objective.TARGET)) return 0;
  return WORLDDISTANCE(match->WORLD.OBJECTS[event.TARGET], match->WORLD.OBJECTS[objective.TARGET]) <= radius ? -1
                                                                                                             : 0;
}

int64_t CAMPAIGNMISSIONAPPENDOBJECTIVEEVENT(GAMEEVENTBATCH& batch, int64_t objective, int64_t newState) {
  GAMECOMMAND command;
  // The appended event takes the sequence of the batch's first event, so it stays tied to the same
  // command; an empty batch gives 0.
  command.SEQUENCE = batch.COUNT > 0 ? batch.EVENTS[0].SEQUENCE : 0;
  return GAMEEVENTBATCHADDLAYEREVENT(batch, CAMPAIGNEVENTOBJECTIVECHANGED, command, objective, -1, objective, newState)
             ? -1
             : 0;
}

// The state changes before the script runs, so rules triggered by the completion already find the
// objective done. A refused state change appends nothing and runs nothing.
int64_t CAMPAIGNMISSIONMARKORDERCOMPLETE(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch,
                                         int64_t objective) {
  if (CAMPAIGNSETOBJECTIVE(state, objective, CAMPAIGNOBJECTIVEDONE) == 0) return 0;
  if (CAMPAIGNMISSIONAPPENDOBJECTIVEEVENT(batch, objective, CAMPAIGNOBJECTIVEDONE) != 0)
    return runScript(runtime, state, MISSIONTRIGGEROBJECTIVECHANGED, batch);
  // No room at all: the completion's own run sees its event on a batch of
  // that one event, so the mission goes on.
  GAMEEVENTBATCH scratch;
  GAMEEVENTBATCHINITIALIZE(scratch);
  GAMECOMMAND command;
  command.SEQUENCE = batch.COUNT > 0 ? batch.EVENTS[0].SEQUENCE : 0;
  (void)GAMECOMMANDADDEVENT(scratch, CAMPAIGNEVENTOBJECTIVECHANGED, command, objective, -1, objective,
                            CAMPAIGNOBJECTIVEDONE);  // empty: it fits
  return runScript(runtime, state, MISSIONTRIGGEROBJECTIVECHANGED, scratch);
}

int64_t CAMPAIGNMISSIONSTART(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch) {
  if (runtime.MISSION != state.CURRENTMISSION || runtime.OBJECTIVECOUNT < 1) return 0;
  // Empties the caller's batch, so events it held before the start are gone.
  GAMEEVENTBATCHINITIALIZE(batch);
  if (missionStepRefused(CAMPAIGNMISSIONSTEP::START)) return 0;
  if (runScript(runtime, state, MISSIONTRIGGERSTART, batch) == 0) return 0;
  // A mission with four objectives has its last one, index 3, opened here in addition to whatever
  // the start script did.
  if (runtime.OBJECTIVECOUNT == 4 && CAMPAIGNSETOBJECTIVE(state, 3, CAMPAIGNOBJECTIVEOPEN) == 0) return 0;
  // Set last, so a start that fails on the way does not put the mission in play.
  runtime.ACTIVE = -1;
  return -1;
}

int64_t CAMPAIGNMISSIONAPPLYEVENTS(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch,
                                   const GAMESTATE* match) {
  // Only a failed mission stops here; a succeeded one still takes events.
  if (runtime.ACTIVE == 0 || runtime.FAILED != 0) return 0;
  if (batch.COUNT < 0 || batch.COUNT > GAMEMAXEVENTS) return 0;
  // Both numbers are taken before the mission can append anything, since ownEventsLeft needs the
  // batch as the command left it.
  const int64_t count = batch.COUNT;
  const int64_t before = objectiveEvents(batch);
  const int64_t objectives = objectiveCount(runtime);
  // Station orders need an unbroken stay: progress on an open one falls back to zero when the
  // ships are off station now, before this batch's events are counted. Without a match nothing is
  // reset.
  if (match != nullptr) {
    for (int64_t i = 0; i < objectives; ++i) {
      const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
      if (state.OBJECTIVES[i] != CAMPAIGNOBJECTIVEOPEN || runtime.PROGRESS[i] <= 0) continue;
      if (o.ORDERKIND != CAMPAIGNORDERRECOVER && o.ORDERKIND != CAMPAIGNORDERBASELINE) continue;
      if (CAMPAIGNMISSIONONSTATION(runtime, o, *match) == 0) runtime.PROGRESS[i] = 0;
    }
  }
  // The command's own events as they stand now: the mission's appends may
  // give up a presentation event and move later ones down.
  GAMEEVENT events[GAMEMAXEVENTS];
  std::copy(batch.EVENTS, batch.EVENTS + count, events);
  for (int64_t e = 0; e < count; ++e) {
    const GAMEEVENT& event = events[e];
    int64_t kind = event.KIND;
    // A local hazard hit that did damage counts as a training hazard for objectives, while a
    // training hazard event itself is turned into kind 0. The copied event keeps its kind, so only
    // this matching is affected.
    if (kind == GAMEEVENT_LOCALHAZARDHIT && event.VALUE1 > 0) kind = GAMEEVENT_TRAININGHAZARD;
    else if (kind == GAMEEVENT_TRAININGHAZARD) kind = 0;  // advances nothing
    // The repaired amount is a pool that the repair objectives draw from in order. With 5 repaired
    // and a first objective at 1 of 3, it takes 2 and leaves 3 for the next.
    int64_t repair = kind == GAMEEVENT_REPAIRED ? event.VALUE1 : 0;
    for (int64_t i = 0; i < objectives; ++i) {
      CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
      // Read anew for each objective, so one that the script opens on an earlier objective's
      // completion can still count this same event.
      const int64_t s = state.OBJECTIVES[i];
      int64_t& p = runtime.PROGRESS[i];
      if (o.EVENTKIND == GAMEEVENT_REPAIRED) {
        // Repairs also build up on an objective that is not open yet; the check at the end of the
        // loop completes it once it is open.
        if (repair >= 1 && s != CAMPAIGNOBJECTIVEDONE) {
          const int64_t share = std::min(o.REQUIRED - p, repair);
          if (share > 0) {
            p += share;
            repair -= share;
          }
        }
      } else if (o.EVENTKIND == GAMEEVENT_CAMPAIGNHITS) {
        if (kind == GAMEEVENT_CAMPAIGNHITS && event.TARGET == o.TARGET && event.SHIP >= 0 && event.SHIP < runtime.FLEETCOUNT &&
            event.VALUE1 > 0) {
          // A positive VALUE2 fills the objective at once. Otherwise hits are cut to what is
          // missing: 2 of 5 with 4 more hits gives 5.
          p = event.VALUE2 > 0 ? o.REQUIRED : p + std::min(event.VALUE1, o.REQUIRED - p);
        }
      } else if (s == CAMPAIGNOBJECTIVEOPEN && kind == o.EVENTKIND &&
                 CAMPAIGNMISSIONEVENTFITSORDER(runtime, o, event, match) != 0) {
        if (kind == GAMEEVENT_MOVED && event.VALUE2 <= 3) continue;  // too short a move: no count, no completion check
        if (o.DISTINCTSHIPS > 0) {
          if (event.SHIP < 0 || event.SHIP > 4) continue;
          const int64_t bit = int64_t{1} << event.SHIP;
          // A ship already counted adds nothing until enough different ships have acted. With
          // DISTINCTSHIPS 2 and REQUIRED 3, ships 0, 0, 1, 0 give progress 1, 1, 2, 3.
          if ((runtime.EVIDENCE[i] & bit) != 0) {
            if (p < o.DISTINCTSHIPS) continue;
          } else {
            runtime.EVIDENCE[i] |= bit;
          }
        }
        // Must come before the completion check, because the script run there may open the next
        // objective, whose target and text depend on this berth.
        if (o.ORDERKIND == CAMPAIGNORDERFIRSTBERTH) CAMPAIGNMISSIONRECORDBERTH(runtime, i, event.TARGET);
        p += 1;
      }
      if (state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEOPEN && p >= o.REQUIRED) {
        if (CAMPAIGNMISSIONMARKORDERCOMPLETE(runtime, state, batch, i) == 0) return 0;
      }
    }
  }
  return CAMPAIGNMISSIONFINISHEVENTBATCH(runtime, state, batch, ownEventsLeft(batch, count, before));
}

int64_t CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state,
                                             GAMEEVENTBATCH& batch, const int64_t* reported, int64_t entries) {
  if (runtime.ACTIVE == 0 || runtime.FAILED != 0) return 0;
  if (runtime.OBJECTIVECOUNT < 1 || runtime.OBJECTIVECOUNT > 4) return 0;
  if (batch.COUNT < 1 || batch.COUNT > GAMEMAXEVENTS) return 0;
  if (reported == nullptr || entries < runtime.OBJECTIVECOUNT) return 0;
  const int64_t objectives = runtime.OBJECTIVECOUNT;
  // A first pass only checks, so a report with one bad entry is refused before anything has
  // changed.
  for (int64_t i = 0; i < objectives; ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    if (reported[i] < 0 || reported[i] > o.REQUIRED) return 0;
    // Only open station orders may go backwards, matching the reset in CAMPAIGNMISSIONAPPLYEVENTS;
    // any other drop is refused.
    const bool mayDrop = state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEOPEN &&
                         (o.ORDERKIND == CAMPAIGNORDERRECOVER || o.ORDERKIND == CAMPAIGNORDERBASELINE);
    if (reported[i] < runtime.PROGRESS[i] && !mayDrop) return 0;
  }
  const int64_t count = batch.COUNT;
  const int64_t before = objectiveEvents(batch);
  for (int64_t i = 0; i < objectives; ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
    // A count does not tell which berth was chosen, so it is recovered from the acting ship's
    // docking events. If several fit, the last one stands.
    if (o.ORDERKIND == CAMPAIGNORDERFIRSTBERTH && reported[i] > runtime.PROGRESS[i]) {
      for (int64_t e = 0; e < batch.COUNT; ++e) {
        const GAMEEVENT& event = batch.EVENTS[e];
        if (event.KIND == GAMEEVENT_DOCKED && event.SHIP == o.ACTINGSHIP) CAMPAIGNMISSIONRECORDBERTH(runtime, i, event.TARGET);
      }
      // Progress on a first berth without a known berth would leave the following objective
      // without its aim, so the report is refused.
      if (runtime.EVIDENCE[i] == 0) return 0;
    }
    runtime.PROGRESS[i] = reported[i];
    // Equality is enough, since the first pass refused counts above REQUIRED.
    if (state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEOPEN && runtime.PROGRESS[i] == o.REQUIRED) {
      if (CAMPAIGNMISSIONMARKORDERCOMPLETE(runtime, state, batch, i) == 0) return 0;
    }
  }
  return CAMPAIGNMISSIONFINISHEVENTBATCH(runtime, state, batch, ownEventsLeft(batch, count, before));
}

int64_t CAMPAIGNMISSIONFINISHEVENTBATCH(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch,
                                       int64_t ownEvents) {
  const int64_t count = std::clamp<int64_t>(batch.COUNT, 0, GAMEMAXEVENTS);
  // Covers the mission's appended events too, so a completion whose event is in the batch triggers
  // the script here again, after the run made at the completion.
  for (int64_t e = 0; e < count; ++e) {
    const int64_t trigger = CAMPAIGNMISSIONTRIGGERFOREVENT(batch.EVENTS[e].KIND);
    if (trigger != 0 && runScript(runtime, state, trigger, batch) == 0) return 0;
  }
  if (runtime.SCRIPTSTATE.FAILED != 0) runtime.FAILED = -1;
  if (runtime.SCRIPTSTATE.COMPLETE != 0) runtime.SUCCEEDED = -1;
  // Limited to the command's own events, which stand at the front of the batch.
  CAMPAIGNMISSIONRECORDPERFORMANCE(runtime, batch, ownEvents);
  // Has to follow the copying of the script's outcome: running out of pickups overrides a success
  // reached in the same batch. The script's flags are changed as well, because the debrief shows
  // DIALOGUE only when the script itself is marked failed.
  if (runtime.PICKUPWATCHES >= 1 && runtime.FAILED == 0 && CAMPAIGNMISSIONPICKUPWATCHESLEFT(runtime, state) == 0) {
    runtime.FAILED = -1;
    runtime.SUCCEEDED = 0;
    runtime.SCRIPTSTATE.FAILED = -1;
    runtime.SCRIPTSTATE.COMPLETE = 0;
    runtime.SCRIPTSTATE.DIALOGUE = runtime.PICKUPEXPIRYTEXT;
  }
  return -1;
}
