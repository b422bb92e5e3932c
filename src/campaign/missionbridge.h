// The campaign transaction of one accepted command: the running mission, the
// campaign state, the match and the command's event batch change together or
// not at all. The conduct checks run first; then the batch advances the
// mission (missionevents.h), and what the mission asks of the match is
// carried out: objects a script activates or spawns, relationship changes,
// the local hazard's hit, recovered or withdrawing opponents, and contacts
// reopened for the objectives that still need them. Every event the campaign
// adds is appended to the batch itself through the rules' layer append.
//
// Two preparations of a mission's launch live here too: the repair work its
// repair orders need, and the restoring of available contacts.
#pragma once
#include <cstdint>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "rules/rules.h"

// True when the batch was consumed (also when the mission was just failed);
// false leaves the runtime, the campaign state, the match and the batch as
// they were.
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYEVENTSTOGAME(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, GAMESTATE& match,
                                         GAMEEVENTBATCH& batch);
// Carries out the queued script requests and clears the queues; false, with
// nothing changed, when they do not fit.
[[nodiscard]] int64_t CAMPAIGNAPPLYMISSIONSCRIPTREQUESTS(GAMESTATE& match, MISSIONSCRIPTRUNTIME& run, GAMEEVENTBATCH& batch);
void CAMPAIGNRESTOREAVAILABLECONTACTS(GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                                      const CAMPAIGNSTATE& state);
[[nodiscard]] int64_t CAMPAIGNPREPAREMISSIONREPAIRS(GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                                      const CAMPAIGNSTATE& state);

// The steps, named so tests can reach them.
[[nodiscard]] int64_t CAMPAIGNSCRIPTVALIDWORLDKIND(int64_t kind);
[[nodiscard]] int64_t CAMPAIGNSCRIPTAPPENDEVENT(GAMEEVENTBATCH& batch, int64_t kind, int64_t ship, int64_t value1);
[[nodiscard]] int64_t CAMPAIGNSCRIPTVALIDATEREQUESTS(const GAMESTATE& match, const MISSIONSCRIPTRUNTIME& run,
                                       const GAMEEVENTBATCH& batch, int64_t& spawns);
int64_t CAMPAIGNSCRIPTRESOLVELOCALHAZARD(GAMESTATE& match, const CAMPAIGNMISSIONRUNTIME& runtime,
                                         const CAMPAIGNSTATE& state, GAMEEVENTBATCH& batch);
int64_t CAMPAIGNMISSIONNEEDSHAZARDSNAPSHOT(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                           const GAMEEVENTBATCH& batch);
int64_t CAMPAIGNMISSIONHASROUTINEHANDOFF(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                         const GAMEEVENTBATCH& batch);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYHAZARDTRANSACTION(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state,
                                              GAMESTATE& match, GAMEEVENTBATCH& batch);
int64_t CAMPAIGNRESOLVEOPPOSITION(GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, GAMEEVENTBATCH& batch);
