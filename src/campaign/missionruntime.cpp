/*
 * Keeps the record of a running campaign mission: it clears the record, fills its objective slots,
 * answers questions about it and turns it into its saved form and back. The runtime holds the
 * goals, progress and evidence, while whether an objective is open or done is read from the
 * campaign state under the same index, so the two must belong to the same mission. Capture copies
 * out the values that change during play. Restore compares them with the objectives and script
 * rules already in the runtime, so the mission has to be built before its save is applied.
 */
#include "campaign/missionruntime.h"

#include <algorithm>

#include "campaign/catalogrecords.h"
#include "campaign/missionfault.h"
#include "campaign/missionperformance.h"

namespace {

constexpr int64_t PICKUPOBJECTIVE = 2;
// The most progress a saved training hazard objective may show where the academy defense limit
// applies, even if the objective now requires less.
constexpr int64_t ACADEMYDEFENSEHOLD = 5;
// The same kind of ceiling for the saved progress of choice objectives.
constexpr int64_t REPLYHOLD = 32;

// Truth values are exactly 0 or -1. A saved 1 is refused as out of range, not read as true.
bool isTruth(int64_t value) { return value == 0 || value == -1; }

// The objectives in use, however the count field was left.
int64_t objectivesInUse(const CAMPAIGNMISSIONRUNTIME& runtime) {
  // The clamp keeps loops over the objectives inside the array: a count of -2 gives 0, and one
  // above the maximum gives the maximum.
  return std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
}

int64_t objectiveState(const CAMPAIGNSTATE& state, int64_t index) {
  // An index outside the state array reads as not yet reached, so a question about being done is
  // answered with no.
  if (index < 0 || index >= CAMPAIGNOBJECTIVESTATECOUNT) return CAMPAIGNOBJECTIVENEXT;
  return state.OBJECTIVES[index];
}

void clearPersisted(CAMPAIGNMISSIONPERSISTEDSTATE& persisted) {
  persisted = CAMPAIGNMISSIONPERSISTEDSTATE{};
  // Mission 0 is a real mission number, so the zeroed record needs -1 to stand for no mission.
  persisted.MISSION = -1;
}

// One hook for the whole program, not one for each runtime.
CAMPAIGNMISSIONFAULTHOOK faultHook = nullptr;

}  // namespace

void CAMPAIGNMISSIONSETFAULTHOOK(CAMPAIGNMISSIONFAULTHOOK hook) { faultHook = hook; }

// Without a hook no step is refused.
bool missionStepRefused(CAMPAIGNMISSIONSTEP step) { return faultHook != nullptr && faultHook(step); }

void CAMPAIGNMISSIONRESETRUNTIME(CAMPAIGNMISSIONRUNTIME& runtime) {
  runtime.FACTION = CAMPAIGNFACTIONSERVICE;
  runtime.MISSION = -1;
  runtime.OBJECTIVECOUNT = 0;
  runtime.FLEETCOUNT = 0;
  runtime.SITECOUNT = 0;
  runtime.SCENEORDER = 0;
  runtime.HIDDENSITEMASK = 0;
  runtime.OPPONENTSWITHSCENE = 0;
  runtime.SCENETEXT.clear();
  runtime.PICKUPWATCHES = 0;
  runtime.PICKUPEXPIRYTEXT.clear();
  runtime.DESIGNID = 0;
  runtime.PROTECTEDOBJECT = -1;
  runtime.VARIANT = 0;
  runtime.OPPONENTCOUNT = 0;
  // Index 0 is a valid opponent, so an empty place in the order is -1.
  runtime.OPPONENTORDER[0] = -1;
  runtime.OPPONENTORDER[1] = -1;
  runtime.BRIEFINGACKNOWLEDGED = 0;
  runtime.ACTIVE = 0;
  runtime.SUCCEEDED = 0;
  runtime.FAILED = 0;
  runtime.MISCONDUCTKIND = 0;
  runtime.MISCONDUCTOBJECT = -1;
  for (int64_t i = 0; i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    runtime.PROGRESS[i] = 0;
    runtime.EVIDENCE[i] = 0;
    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    // The fresh definition drops the texts and limits of the last mission. The target and both
    // ships are then set to -1, because 0 would name the first fleet ship.
    objective = CAMPAIGNMISSIONOBJECTIVEDEFINITION{};
    objective.TARGET = -1;
    objective.ACTINGSHIP = -1;
    objective.KEPTSHIP = -1;
  }
  // An empty script is no script at all: nothing is shared.
  runtime.SCRIPT.SCRIPT.reset();
  MISSIONSCRIPTRUNTIMEINITIALIZE(runtime.SCRIPTSTATE);
  CAMPAIGNMISSIONRESETPERFORMANCE(runtime.PERFORMANCE);
}

int64_t CAMPAIGNMISSIONGETOBJECTIVE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t index,
                                    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, int64_t& progress,
                                    int64_t& objectiveStateOut) {
  // The outputs are written only when the index is in use. On 0 the caller's variables keep what
  // they held.
  if (index < 0 || index >= objectivesInUse(runtime)) return 0;
  objective = runtime.OBJECTIVES[index];
  progress = runtime.PROGRESS[index];
  objectiveStateOut = state.OBJECTIVES[index];
  return -1;
}

int64_t CAMPAIGNMISSIONISCOMPLETE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state) {
  // Two separate conditions have to meet: the success flag of the runtime and, below, every
  // objective done in the campaign state. A failure outweighs both.
  if (runtime.FAILED != 0 || runtime.SUCCEEDED == 0) return 0;
  const int64_t count = objectivesInUse(runtime);
  // Without this check a mission with no objectives would pass the loop untested and count as
  // complete.
  if (count < 1) return 0;
  for (int64_t i = 0; i < count; ++i)
    if (state.OBJECTIVES[i] != CAMPAIGNOBJECTIVEDONE) return 0;
  return -1;
}

int64_t CAMPAIGNMISSIONCOMPLETE(const CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state) {
  // The campaign state is left alone unless the mission is complete, so a call made too early does
  // not move the campaign on.
  if (!CAMPAIGNMISSIONISCOMPLETE(runtime, state)) return 0;
  return CAMPAIGNCOMPLETECURRENTMISSION(state);
}

int64_t CAMPAIGNMISSIONSCENEREVEALED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state) {
  // The scene order is a 1-based objective number and 0 means there is no scene, which counts as
  // revealed. With an order of 2, the scene is revealed once the objective at index 1 is done.
  if (runtime.SCENEORDER == 0) return -1;
  return objectiveState(state, runtime.SCENEORDER - 1) == CAMPAIGNOBJECTIVEDONE ? -1 : 0;
}

int64_t CAMPAIGNMISSIONORDERVISIBLE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    int64_t index) {
  if (index < 0 || index >= objectivesInUse(runtime)) return 0;
  // The fleet objective (3) is always shown, and so are the orders before
  // the scene.
  if (index > 2 || index < runtime.SCENEORDER) return -1;
  return CAMPAIGNMISSIONSCENEREVEALED(runtime, state);
}

int64_t CAMPAIGNMISSIONPICKUPWATCHESLEFT(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state) {
  if (runtime.PICKUPWATCHES == 0 || state.OBJECTIVES[PICKUPOBJECTIVE] == CAMPAIGNOBJECTIVEDONE) return -1;
  // With 6 watches and 4 turn changes, 2 are left. After 7 turn changes the answer stays 0, so it
  // can't be mistaken for the -1 that means no limit.
  return std::max<int64_t>(0, runtime.PICKUPWATCHES - runtime.PERFORMANCE.TURNCHANGES);
}

int64_t CAMPAIGNMISSIONACTIVEHAZARDSITE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state) {
  if (runtime.ACTIVE == 0 || runtime.FAILED != 0 || runtime.SUCCEEDED != 0) return -1;
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    // The first open hazard objective decides; later ones are not looked at.
    if (state.OBJECTIVES[i] != CAMPAIGNOBJECTIVEOPEN || objective.EVENTKIND != GAMEEVENT_TRAININGHAZARD) continue;
    // Sites are numbered after the fleet ships, so an objective without a target falls back to the
    // first site: with 3 ships that is object 3.
    return objective.TARGET >= 0 ? objective.TARGET : runtime.FLEETCOUNT;
  }
  return -1;
}

int64_t CAMPAIGNMISSIONWORKSITE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                int64_t& radius, int64_t secondCircle) {
  radius = 0;
  for (int64_t i = 0; i < objectivesInUse(runtime); ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    if (state.OBJECTIVES[i] != CAMPAIGNOBJECTIVEOPEN || objective.RADIUS <= 0) continue;
    // The radius is set before the circle is chosen, so a call for the second circle can answer -1
    // and still return a radius above 0. Callers go by the returned object.
    radius = objective.RADIUS;
    const int64_t order = objective.ORDERKIND;
    if (secondCircle == 0) {
      // These two orders draw the first circle at the first site, whatever the target is.
      if (order == CAMPAIGNORDERFIRSTBERTH || order == CAMPAIGNORDERDELIVERTOW) return runtime.FLEETCOUNT;
      return objective.TARGET;
    }
    // Only these two orders have a second circle, at the second site: with 3 fleet ships, object
    // 4.
    if (order == CAMPAIGNORDERBASELINE || order == CAMPAIGNORDERFIRSTBERTH) return runtime.FLEETCOUNT + 1;
    return -1;
  }
  return -1;
}

void CAMPAIGNMISSIONSETOBJECTIVE(CAMPAIGNMISSIONRUNTIME& runtime, int64_t slot, std::string_view id,
                                 std::string_view text, int64_t eventKind, int64_t required, int64_t target,
                                 int64_t distinctShips) {
  if (slot < 0 || slot >= CAMPAIGNMISSIONMAXOBJECTIVES) return;
  CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[slot];
  // The order, ships and radius go back to none here, so a caller that needs any of them sets it
  // after this call.
  objective.ORDERKIND = CAMPAIGNORDERNONE;
  objective.ID.assign(id);
  objective.TEXT.assign(text);
  objective.EVENTKIND = eventKind;
  objective.REQUIRED = required;
  objective.TARGET = target;
  objective.DISTINCTSHIPS = distinctShips;
  objective.ACTINGSHIP = -1;
  objective.KEPTSHIP = -1;
  objective.RADIUS = 0;
  runtime.PROGRESS[slot] = 0;
  runtime.EVIDENCE[slot] = 0;
}

int64_t CAMPAIGNMISSIONCAPTURESTATE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    CAMPAIGNMISSIONPERSISTEDSTATE& persisted) {
  // The record is cleared first, so a finished campaign and the early refusals leave nothing
  // captured in it.
  clearPersisted(persisted);
  if (CAMPAIGNISCOMPLETE(state)) return -1;
  if (runtime.MISSION != state.CURRENTMISSION || runtime.FACTION != state.FACTION) return 0;
  if (runtime.OBJECTIVECOUNT < 1 || runtime.OBJECTIVECOUNT > CAMPAIGNMISSIONMAXOBJECTIVES) return 0;
  if (runtime.SCRIPTSTATE.DIALOGUE.size() > static_cast<size_t>(MISSIONSCRIPTMAXTEXT)) return 0;
  if (!isTruth(runtime.BRIEFINGACKNOWLEDGED) || !CAMPAIGNMISSIONPERFORMANCEISVALID(runtime.PERFORMANCE)) return 0;
  persisted.CAPTURED = -1;
  persisted.MISSION = runtime.MISSION;
  persisted.OBJECTIVECOUNT = runtime.OBJECTIVECOUNT;
  persisted.DESIGNID = runtime.DESIGNID;
  // Every slot is checked, used or not. An unused slot passes because a reset leaves its progress
  // and requirement at 0.
  for (int64_t i = 0; i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    const int64_t progress = runtime.PROGRESS[i];
    if (progress < 0 || progress > objective.REQUIRED) return 0;
    if (objective.DISTINCTSHIPS < 0 || objective.DISTINCTSHIPS > 5 || objective.DISTINCTSHIPS > objective.REQUIRED)
      return 0;
    if (!CAMPAIGNMISSIONEVIDENCEVALID(objective, progress, runtime.EVIDENCE[i])) return 0;
    persisted.PROGRESS[i] = progress;
    persisted.EVIDENCE[i] = runtime.EVIDENCE[i];
  }
  const MISSIONSCRIPTRUNTIME& run = runtime.SCRIPTSTATE;
  // Any nonzero mark becomes -1, since the restore accepts nothing but 0 and -1.
  for (int64_t i = 0; i < MISSIONSCRIPTMAXRULES; ++i) persisted.FIRED[i] = run.FIRED[i] != 0 ? -1 : 0;
  // The run state counts every action of the mission and ORs in any control
  // bits, while a save holds at most 32 actions and one truth value for the
  // controls; nothing reads either back but the restore, so they are stored
  // within the save's ranges rather than written into a save that can never
  // be loaded.
  persisted.ACTIONSRUN = std::clamp<int64_t>(run.ACTIONSRUN, 0, MISSIONSCRIPTMAXRUNACTIONS);
  persisted.UNLOCKEDCONTROLS = run.UNLOCKEDCONTROLS != 0 ? -1 : 0;
  persisted.DIALOGUE = run.DIALOGUE;
  persisted.MARKERCOUNT = run.MARKERCOUNT;
  persisted.SCRIPTCOMPLETE = run.COMPLETE != 0 ? -1 : 0;
  persisted.SCRIPTFAILED = run.FAILED != 0 ? -1 : 0;
  persisted.PERFORMANCE = runtime.PERFORMANCE;
  persisted.BRIEFINGACKNOWLEDGED = runtime.BRIEFINGACKNOWLEDGED;
  persisted.ACTIVE = runtime.ACTIVE != 0 ? -1 : 0;
  persisted.SUCCEEDED = runtime.SUCCEEDED != 0 ? -1 : 0;
  persisted.FAILED = runtime.FAILED != 0 ? -1 : 0;
  return -1;
}

int64_t CAMPAIGNMISSIONRESTORESTATE(CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    const CAMPAIGNMISSIONPERSISTEDSTATE& persisted) {
  if (persisted.CAPTURED == 0) {
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    return -1;
  }
  if (persisted.CAPTURED != -1 || persisted.MISSION != state.CURRENTMISSION || persisted.MISSION != runtime.MISSION)
    return 0;
  if (persisted.OBJECTIVECOUNT != runtime.OBJECTIVECOUNT || persisted.OBJECTIVECOUNT < 1 ||
      persisted.OBJECTIVECOUNT > CAMPAIGNMISSIONMAXOBJECTIVES)
    return 0;
  // The mission number alone is not enough: the saved progress fits only the design it was made
  // with.
  if (persisted.DESIGNID != runtime.DESIGNID) return 0;
  if (persisted.DIALOGUE.size() > static_cast<size_t>(MISSIONSCRIPTMAXTEXT)) return 0;
  if (persisted.ACTIONSRUN < 0 || persisted.ACTIONSRUN > MISSIONSCRIPTMAXRUNACTIONS) return 0;
  if (!isTruth(persisted.ACTIVE) || !isTruth(persisted.SUCCEEDED) || !isTruth(persisted.FAILED) ||
      !isTruth(persisted.BRIEFINGACKNOWLEDGED))
    return 0;
  if (!CAMPAIGNMISSIONPERFORMANCEISVALID(persisted.PERFORMANCE)) return 0;

  const int64_t defenseLimit = CAMPAIGNACADEMYDEFENSELIMIT(runtime.FACTION, runtime.MISSION);
  for (int64_t i = 0; i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = runtime.OBJECTIVES[i];
    int64_t progress = persisted.PROGRESS[i];
    const int64_t mask = persisted.EVIDENCE[i];
    // Evidence has to fit in five bits, 0 to 31, in line with the limit of 5 distinct ships in the
    // capture.
    if (progress < 0 || mask < 0 || mask > 31) return 0;
    // Objectives whose required count the build may have lowered since the
    // save was written still take the saved progress.
    int64_t limit = objective.REQUIRED;
    if (objective.EVENTKIND == GAMEEVENT_TRAININGHAZARD && defenseLimit > 0) limit = ACADEMYDEFENSEHOLD;
    if (objective.EVENTKIND == GAMEEVENT_CHOICE) limit = REPLYHOLD;
    // The saved progress is held against the older, higher limit first and only then lowered. With
    // a limit of 5 and 2 now required, a saved 4 becomes 2, and 1 if the objective is still open;
    // a saved 6 is refused.
    if (progress > limit) return 0;
    if (progress > objective.REQUIRED) progress = objective.REQUIRED;
    // An open objective that now stands at its goal is left one short, so
    // that the next fitting event completes it in the ordinary way.
    if (limit > objective.REQUIRED && state.OBJECTIVES[i] == CAMPAIGNOBJECTIVEOPEN && progress == objective.REQUIRED)
      progress -= 1;
    if (!CAMPAIGNMISSIONEVIDENCEVALID(objective, progress, mask)) return 0;
    // For this order the evidence is a 1-based site number and not a set of bits. With 3 fleet
    // ships, evidence 2 gives object 4, the second site.
    if (objective.ORDERKIND == CAMPAIGNORDERFIRSTBERTH && progress > 0)
      CAMPAIGNMISSIONRECORDBERTH(runtime, i, runtime.FLEETCOUNT + mask - 1);
    runtime.PROGRESS[i] = progress;
    runtime.EVIDENCE[i] = mask;
  }
  // The rule count comes from the script the runtime holds now. A fired mark beyond it means that
  // the save belongs to another script, and it is refused.
  const int64_t rules = MISSIONSCRIPTSHAREDGET(runtime.SCRIPT).RULECOUNT;
  for (int64_t i = 0; i < MISSIONSCRIPTMAXRULES; ++i) {
    const int64_t fired = persisted.FIRED[i];
    if (!isTruth(fired)) return 0;
    if (i < rules)
      runtime.SCRIPTSTATE.FIRED[i] = fired;
    else if (fired != 0)
      return 0;
  }
  MISSIONSCRIPTRUNTIME& run = runtime.SCRIPTSTATE;
  run.ACTIONSRUN = persisted.ACTIONSRUN;
  run.DIALOGUE = persisted.DIALOGUE;
  run.UNLOCKEDCONTROLS = persisted.UNLOCKEDCONTROLS;
  run.MARKERCOUNT = persisted.MARKERCOUNT;
  run.COMPLETE = persisted.SCRIPTCOMPLETE;
  run.FAILED = persisted.SCRIPTFAILED;
  runtime.PERFORMANCE = persisted.PERFORMANCE;
  runtime.BRIEFINGACKNOWLEDGED = persisted.BRIEFINGACKNOWLEDGED;
  runtime.ACTIVE = persisted.ACTIVE;
  runtime.SUCCEEDED = persisted.SUCCEEDED;
  runtime.FAILED = persisted.FAILED;
  return -1;
}

int64_t CAMPAIGNACADEMYDEFENSELIMIT(int64_t faction, int64_t mission) {
  // An answer of 0 also tells the restore that no higher limit applies to hazard objectives here.
  if (mission > 5 || mission < 0 || (faction != CAMPAIGNFACTIONANCHOR && faction != CAMPAIGNFACTIONENDURANCE)) return 0;
  return mission == 5 ? 2 : 1;
}
