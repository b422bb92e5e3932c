// Building the running mission for the campaign's current mission: the
// authored objectives of the mission index, the fleet objective, the changes
// of the faction's doctrine, the faction's difficulty, the finale workload,
// the faction's wording, and then the mission's design and script
// (missiondesign.h). The build is repeated from a reset on every launch,
// retry and resume; it does not start the mission.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"

// Builds mission m of the state's faction; m must be the state's current
// mission. Writes 0 into every campaign objective state first. On a refusal
// the runtime is left partly built and the caller discards it.
[[nodiscard]] int64_t CAMPAIGNMISSIONINITIALIZE(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, int64_t mission);

// The hazard of a hold-through-hits objective: "Falling ice", "Flying
// debris", "Test impacts" or "Guard fire".
std::string CAMPAIGNMISSIONHAZARDNAME(const CAMPAIGNMISSIONRUNTIME& runtime);

// The steps of the build, each true on success.
[[nodiscard]] int64_t CAMPAIGNMISSIONAUTHOROBJECTIVES(CAMPAIGNMISSIONRUNTIME& runtime);
int64_t CAMPAIGNMISSIONAPPENDFLEETOBJECTIVE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYFACTIONDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYANCHORACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYEVIDENCEACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYFREEWINGACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYCONVOYACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYCONSENSUSACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYENDURANCEACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYADAPTIVEACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYCOMBINEDACADEMYDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYFIELDDOCTRINE(CAMPAIGNMISSIONRUNTIME& runtime);
[[nodiscard]] int64_t CAMPAIGNMISSIONAPPLYFACTIONCOMPLEXITY(CAMPAIGNMISSIONRUNTIME& runtime);
int64_t CAMPAIGNMISSIONFINDDOCTRINEANCHOR(const CAMPAIGNMISSIONRUNTIME& runtime);  // objective index, -1 none
[[nodiscard]] int64_t CAMPAIGNMISSIONENSUREFINALEWORKLOAD(CAMPAIGNMISSIONRUNTIME& runtime);
int64_t CAMPAIGNMISSIONAPPLYFACTIONOBJECTIVEWRITING(CAMPAIGNMISSIONRUNTIME& runtime);

// Replaces an objective's event kind, required count, target and distinct
// ships (id, text and the rest stay); false, changing nothing, for an index
// out of use, kind below 1, required outside 1..32, target below -1,
// distinct ships outside 0..5 or above required.
int64_t CAMPAIGNMISSIONRECONFIGUREOBJECTIVE(CAMPAIGNMISSIONRUNTIME& runtime, int64_t index, int64_t eventKind,
                                            int64_t required, int64_t target, int64_t distinctShips);
// Adds to REQUIRED; false, changing nothing, for a negative amount, REQUIRED
// outside 1..32 or a sum above 32.
int64_t CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, int64_t amount);
