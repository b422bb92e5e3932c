// The records of the running campaign mission: its objectives, the twelve
// performance counters of the debrief, the running mission itself and the
// saved part of it. The world objects, the objective states and the rules
// that read and change these records are described with their procedures in
// missionruntime.h and missionperformance.h.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/catalogrecords.h"
#include "campaign/missionscriptrecords.h"

constexpr int64_t CAMPAIGNMISSIONMAXOBJECTIVES = 4;
constexpr int64_t CAMPAIGNMISSIONPERFORMANCELIMIT = 1000000;

// One objective.
struct CAMPAIGNMISSIONOBJECTIVEDEFINITION {
  int64_t ORDERKIND = CAMPAIGNORDERNONE;  // an authored objective, else the design order's CAMPAIGNORDER kind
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
  int64_t FACTION = CAMPAIGNFACTIONSERVICE;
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
