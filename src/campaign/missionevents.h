// Mission event processing: a built mission is put in play, and from then on
// every command's event batch advances it: objective progress and
// completions, the mission script's runs for the batch's events, the script's
// outcome, the performance counters and the pickup watches. A client of a
// shared bridge takes the host's reported progress instead of judging the
// events itself.
//
// A false result may leave the runtime, the campaign state and the batch
// partly changed: callers work on copies (the campaign transaction).
//
// Events the mission appends (CAMPAIGNEVENTOBJECTIVECHANGED) go through the
// rules' layer append: a full batch gives up a presentation event first.
// When even that leaves no room, the completion's own objective_changed run
// still sees its event, on a batch of that one event, so the mission's rules
// that open the next objective or complete the mission always run.
#pragma once
#include <cstdint>

#include "campaign/campaignstate.h"
#include "campaign/catalogrecords.h"
#include "campaign/missionruntime.h"
#include "rules/rules.h"

// Event kinds the campaign appends to a command's batch itself.
enum : int64_t {
  CAMPAIGNEVENTOBJECTREMOVED = 13,
  CAMPAIGNEVENTOBJECTIVECHANGED = 14,
  CAMPAIGNEVENTOBJECTACTIVATED = 20,
  CAMPAIGNEVENTOBJECTSPAWNED = 21,
  CAMPAIGNEVENTSIDESCHANGED = 22,
  CAMPAIGNEVENTLOCALHAZARDHIT = 24,
};

[[nodiscard]] int64_t CAMPAIGNMISSIONSTART(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch);

// Applies one command's batch; the match may be absent (a shared-bridge
// client), in which case every rule that needs positions does not fit.
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYEVENTS(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch,
                                   const GAMESTATE* match);

// The host's progress for objectives 0..count-1 (reported[i] for objective i;
// `entries` the array's length).
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state,
                                             GAMEEVENTBATCH& batch, const int64_t* reported, int64_t entries);

int64_t CAMPAIGNMISSIONEVENTFITSORDER(const CAMPAIGNMISSIONRUNTIME& runtime,
                                      const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, const GAMEEVENT& event,
                                      const GAMESTATE* match);
int64_t CAMPAIGNMISSIONONSTATION(const CAMPAIGNMISSIONRUNTIME& runtime,
                                 const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, const GAMESTATE& match);
int64_t CAMPAIGNMISSIONSUPPORTSITE(const CAMPAIGNMISSIONRUNTIME& runtime,
                                   const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective);
int64_t CAMPAIGNMISSIONSHIPATSITE(const GAMESTATE& match, int64_t ship, int64_t object, double radius);

[[nodiscard]] int64_t CAMPAIGNMISSIONMARKORDERCOMPLETE(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch,
                                         int64_t objective);
// Appends the kind-14 event; false when the batch has no room even after
// giving up a presentation event.
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPENDOBJECTIVEEVENT(GAMEEVENTBATCH& batch, int64_t objective, int64_t newState);
int64_t CAMPAIGNMISSIONTRIGGERFOREVENT(int64_t kind);
int64_t CAMPAIGNMISSIONFINISHEVENTBATCH(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch,
                                       int64_t ownEvents);
