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
// The record is a plain value: a copy shares nothing a holder can change
// (the script is held read-only, see MISSIONSCRIPTSHARED). Every query answers
// -1 or false for an index out of range and changes nothing.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/missionscript.h"
#include "campaign/missionscriptrun.h"

constexpr int64_t CAMPAIGNMISSIONMAXOBJECTIVES = 4;
constexpr int64_t CAMPAIGNMISSIONPERFORMANCELIMIT = 1000000;

// One objective.
struct CAMPAIGNMISSIONOBJECTIVEDEFINITION {
  int64_t ORDERKIND = 0;      // 0 authored; else the design order kind 1..17
  std::string ID;
  std::string TEXT;
  int64_t EVENTKIND = 0;      // the event kind that advances it
  int64_t REQUIRED = 0;       // 1..32 once built
  int64_t TARGET = 0;         // world object; -1 any
  int64_t DISTINCTSHIPS = 0;  // 0..5
  int64_t ACTINGSHIP = 0;     // fleet ship that must act; -1 any
  int64_t KEPTSHIP = 0;       // fleet ship kept inside the circle; -1 none
  int64_t RADIUS = 0;         // circle around the objective's site; 0 none
};

// Twelve counters for the debrief, each 0..1,000,000.
struct CAMPAIGNMISSIONPERFORMANCE {
  int64_t ACCEPTED = 0;
  int64_t MOVES = 0;
  int64_t TURNCHANGES = 0;
  int64_t ALLOCATIONS = 0;
  int64_t SCANSTAGES = 0;
  int64_t HAILS = 0;
  int64_t CHOICES = 0;
  int64_t TOWS = 0;
  int64_t TRANSFERS = 0;
  int64_t REPAIRS = 0;
  int64_t DOCKS = 0;
  int64_t DAMAGE = 0;
};

struct CAMPAIGNMISSIONRUNTIME {
  int64_t FACTION = 0;
  int64_t MISSION = 0;  // 0..23; -1 once reset
  int64_t OBJECTIVECOUNT = 0;
  int64_t FLEETCOUNT = 0;  // also the world object of the first site
  int64_t SITECOUNT = 0;
  int64_t SCENEORDER = 0;  // 0 no scene; k: objective k-1's completion reveals it
  int64_t HIDDENSITEMASK = 0;
  int64_t OPPONENTSWITHSCENE = 0;
  std::string SCENETEXT;
  int64_t PICKUPWATCHES = 0;
  std::string PICKUPEXPIRYTEXT;
  int64_t DESIGNID = 0;
  int64_t PROTECTEDOBJECT = 0;
  int64_t VARIANT = 0;
  int64_t OPPONENTCOUNT = 0;
  int64_t OPPONENTORDER[2] = {};
  CAMPAIGNMISSIONOBJECTIVEDEFINITION OBJECTIVES[CAMPAIGNMISSIONMAXOBJECTIVES];
  int64_t PROGRESS[CAMPAIGNMISSIONMAXOBJECTIVES] = {};
  int64_t EVIDENCE[CAMPAIGNMISSIONMAXOBJECTIVES] = {};
  MISSIONSCRIPTSHARED SCRIPT;
  MISSIONSCRIPTRUNTIME SCRIPTSTATE;
  CAMPAIGNMISSIONPERFORMANCE PERFORMANCE;
  int64_t BRIEFINGACKNOWLEDGED = 0;
  int64_t ACTIVE = 0;
  int64_t SUCCEEDED = 0;
  int64_t FAILED = 0;
  int64_t MISCONDUCTKIND = 0;
  int64_t MISCONDUCTOBJECT = 0;
};

// The saved part of the running mission, in the save file's field order.
struct CAMPAIGNMISSIONPERSISTEDSTATE {
  int64_t CAPTURED = 0;
  int64_t MISSION = 0;
  int64_t OBJECTIVECOUNT = 0;
  int64_t PROGRESS[CAMPAIGNMISSIONMAXOBJECTIVES] = {};
  int64_t EVIDENCE[CAMPAIGNMISSIONMAXOBJECTIVES] = {};
  int64_t FIRED[MISSIONSCRIPTMAXRULES] = {};
  int64_t ACTIONSRUN = 0;
  std::string DIALOGUE;
  int64_t UNLOCKEDCONTROLS = 0;
  int64_t MARKERCOUNT = 0;
  int64_t SCRIPTCOMPLETE = 0;
  int64_t SCRIPTFAILED = 0;
  int64_t ACTIVE = 0;
  int64_t SUCCEEDED = 0;
  int64_t FAILED = 0;
  CAMPAIGNMISSIONPERFORMANCE PERFORMANCE;
  int64_t BRIEFINGACKNOWLEDGED = 0;
  int64_t DESIGNID = 0;
};

// Every field back to "no mission" (mission -1, nothing protected, no
// opponent orders, empty script, cleared run state and counters); the
// campaign state is not touched.
void CAMPAIGNMISSIONRESETRUNTIME(CAMPAIGNMISSIONRUNTIME& runtime);

int64_t CAMPAIGNMISSIONGETOBJECTIVE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t index,
                                    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, int64_t& progress,
                                    int64_t& objectiveState);

// Complete: not failed, at least one objective, every objective done and the
// script's complete action seen. Completing moves the campaign on.
int64_t CAMPAIGNMISSIONISCOMPLETE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);
int64_t CAMPAIGNMISSIONCOMPLETE(const CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state);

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
int64_t CAMPAIGNMISSIONCAPTURESTATE(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    CAMPAIGNMISSIONPERSISTEDSTATE& persisted);
// Writes a saved record back into a runtime freshly built for that mission;
// a record with nothing captured resets it. A refusal may leave the runtime
// partly restored: the caller treats the save as unusable.
int64_t CAMPAIGNMISSIONRESTORESTATE(CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                                    const CAMPAIGNMISSIONPERSISTEDSTATE& persisted);

// 2 in mission 5 and 1 in missions 0..4 for factions 1 and 6; else 0.
int64_t CAMPAIGNACADEMYDEFENSELIMIT(int64_t faction, int64_t mission);
