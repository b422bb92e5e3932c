// Running a mission script against a command's event batch: the run state of
// one mission's script, the matching of triggers and conditions, the effect
// of every action and the two queues of requests that the mission bridge
// later applies to the match.
//
// A run may leave the run state and the campaign state partly changed when
// it fails (the actions before the failing one stay applied): its callers
// work on copies and keep them only when the whole command succeeded. A
// script that does not validate never runs.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/missionscript.h"
#include "campaign/missionscriptrecords.h"
#include "rules/rules.h"

// Nothing fired, no actions, no dialogue, nothing unlocked, no markers,
// neither complete nor failed, both queues cleared.
void MISSIONSCRIPTRUNTIMEINITIALIZE(MISSIONSCRIPTRUNTIME& run);
void MISSIONSCRIPTCLEARPENDINGREQUESTS(MISSIONSCRIPTRUNTIME& run);

// Fires every rule of the trigger that may still fire, whose trigger matches
// the batch and whose conditions hold, in rule order; at most 32 actions a
// run. False for a script that does not validate, a trigger outside 1..11, a
// 33rd action or an action that cannot be applied.
int64_t MISSIONSCRIPTRUN(const MISSIONSCRIPT& script, MISSIONSCRIPTRUNTIME& run, CAMPAIGNSTATE& state,
                         int64_t trigger, const GAMEEVENTBATCH& batch);

// Mission start always matches; trigger t of 2..11 matches an event of kind
// t + 3 among the batch's events.
int64_t MISSIONSCRIPTEVENTMATCHES(int64_t trigger, const GAMEEVENTBATCH& batch);
int64_t MISSIONSCRIPTCONDITIONSMATCH(const MISSIONSCRIPTRULE& rule, const CAMPAIGNSTATE& state,
                                     const GAMEEVENTBATCH& batch);
[[nodiscard]] int64_t MISSIONSCRIPTAPPLYACTION(const MISSIONSCRIPTACTION& action, MISSIONSCRIPTRUNTIME& run,
                                 CAMPAIGNSTATE& state);
int64_t MISSIONSCRIPTQUEUEOBJECTREQUEST(const MISSIONSCRIPTACTION& action, MISSIONSCRIPTRUNTIME& run);
int64_t MISSIONSCRIPTQUEUERELATIONSHIPREQUEST(const MISSIONSCRIPTACTION& action, MISSIONSCRIPTRUNTIME& run);
