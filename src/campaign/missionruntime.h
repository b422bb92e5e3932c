// The running campaign mission: which mission it is, its up to four
// objectives with their progress and evidence, the values the mission's
// design contributes (scene, pickup watches, protected contact, opponents),
// the parsed script with its run state, the performance counters and the
// outcome. The objective states the player sees live in
// CAMPAIGNSTATE.OBJECTIVES, indexed like the objectives here.
//
// World objects of a campaign match: the fleet ships 0..F-1 (F the fleet
// count), then site k at F + k, then opponent j at F + S + j (S the site
// count). Fleet ship indexes (acting and kept ships, an event's ship) are
// ship indexes 0..F-1.
//
// The records are missionrecords.h. A running mission is a plain value: a
// copy shares nothing a holder can change (the script is held read-only, see
// MISSIONSCRIPTSHARED). Every query answers
// -1 or false for an index out of range and changes nothing.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/missionscript.h"
#include "campaign/missionrecords.h"
#include "campaign/missionscriptrun.h"

// The steps that build a running mission once its definition is accepted:
// CAMPAIGNMISSIONINITIALIZE and CAMPAIGNMISSIONSTART. While a hook is set,
// each asks it first, and an answer of true makes the step refuse as it
// would on content it cannot use; tests show with it what a mission refused
// half-way leaves behind. nullptr removes the hook.
enum class CAMPAIGNMISSIONSTEP { INITIALIZE, START };
using CAMPAIGNMISSIONFAULTHOOK = bool (*)(CAMPAIGNMISSIONSTEP step);
void CAMPAIGNMISSIONSETFAULTHOOK(CAMPAIGNMISSIONFAULTHOOK hook);

// Every field back to "no mission" (mission -1, nothing protected, no
// opponent orders, empty script, cleared run state and counters); the
// campaign state is not touched.
void CAMPAIGNMISSIONRESETRUNTIME(CAMPAIGNMISSIONRUNTIME& runtime);

int64_t CAMPAIGNMISSIONGETOBJECTIVE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t index,
                                    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, int64_t& progress,
                                    int64_t& objectiveState);

// Complete: not failed, at least one objective, every objective done and the
// script's complete action seen. Completing moves the campaign on.
[[nodiscard]] int64_t CAMPAIGNMISSIONISCOMPLETE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);
[[nodiscard]] int64_t CAMPAIGNMISSIONCOMPLETE(const CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state);

int64_t CAMPAIGNMISSIONSCENEREVEALED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);
int64_t CAMPAIGNMISSIONORDERVISIBLE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    int64_t index);
// -1 without a pickup limit or once the pickup objective (2) is done; else
// the watches left, never below 0.
int64_t CAMPAIGNMISSIONPICKUPWATCHESLEFT(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);
// The world objects of the hazard area and of the work circle to draw; -1
// when none.
int64_t CAMPAIGNMISSIONACTIVEHAZARDSITE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);
int64_t CAMPAIGNMISSIONWORKSITE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                int64_t& radius, int64_t secondCircle);

// Writes objective slot 0..3 (authored: no order, any ship, no circle) and
// clears its progress and evidence; the objective count is the caller's.
void CAMPAIGNMISSIONSETOBJECTIVE(CAMPAIGNMISSIONRUNTIME& runtime, int64_t slot, std::string_view id,
                                 std::string_view text, int64_t eventKind, int64_t required, int64_t target,
                                 int64_t distinctShips);

// The saved part of the runtime. Refused for a runtime of another mission or
// faction than the state's or with values out of range; a finished campaign
// captures the cleared record, which stands for no mission. What is captured
// is always something the restore and the save reader accept.
[[nodiscard]] int64_t CAMPAIGNMISSIONCAPTURESTATE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    CAMPAIGNMISSIONPERSISTEDSTATE& persisted);
// Writes a saved record back into a runtime freshly built for that mission;
// a record with nothing captured resets it. A refusal may leave the runtime
// partly restored: the caller treats the save as unusable.
[[nodiscard]] int64_t CAMPAIGNMISSIONRESTORESTATE(CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    const CAMPAIGNMISSIONPERSISTEDSTATE& persisted);

// 2 in mission 5 and 1 in missions 0..4 for factions 1 and 6; else 0.
int64_t CAMPAIGNACADEMYDEFENSELIMIT(int64_t faction, int64_t mission);
