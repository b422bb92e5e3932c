// The records of mission scripts: a parsed script (rules with their
// conditions and actions, fixed capacities of 64 rules, 8 conditions and 8
// actions a rule), the read-only holder a running mission keeps it in, and
// the run state of one mission's script with its two request queues. The
// procedures that parse, validate and run scripts are missionscript.h and
// missionscriptrun.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

constexpr int64_t MISSIONSCRIPTMAXRULES = 64;
constexpr int64_t MISSIONSCRIPTMAXCONDITIONS = 8;
constexpr int64_t MISSIONSCRIPTMAXACTIONS = 8;
constexpr int64_t MISSIONSCRIPTMAXIDLENGTH = 32;
constexpr int64_t MISSIONSCRIPTMAXTEXT = 192;

// Triggers: 1 mission start, then 2..11 for the event kinds 5..14.
enum : int64_t {
  MISSIONTRIGGERSTART = 1,
  MISSIONTRIGGERTURNCHANGED = 2,
  MISSIONTRIGGERSCANPROGRESS = 3,
  MISSIONTRIGGERSCANCOMPLETE = 4,
  MISSIONTRIGGERHAIL = 5,
  MISSIONTRIGGERDIALOGUECHOICE = 6,
  MISSIONTRIGGERTOWCOMPLETE = 7,
  MISSIONTRIGGERTRANSFERCOMPLETE = 8,
  MISSIONTRIGGEROBJECTDAMAGE = 9,
  MISSIONTRIGGEROBJECTREMOVED = 10,
  MISSIONTRIGGEROBJECTIVECHANGED = 11,
};

// Actions; 0 is an unknown keyword, which does nothing.
enum : int64_t {
  MISSIONACTIONNONE = 0,
  MISSIONACTIONDIALOGUE = 1,
  MISSIONACTIONSETOBJECTIVE = 2,
  MISSIONACTIONSETFLAG = 3,
  MISSIONACTIONADJUSTCOUNTER = 4,
  MISSIONACTIONUNLOCKCONTROL = 5,
  MISSIONACTIONADDMARKER = 6,
  MISSIONACTIONCHECKPOINT = 7,
  MISSIONACTIONPROMOTE = 8,
  MISSIONACTIONCOMPLETE = 9,
  MISSIONACTIONFAIL = 10,
  MISSIONACTIONACTIVATEOBJECT = 11,
  MISSIONACTIONSPAWNOBJECT = 12,
  MISSIONACTIONCHANGERELATIONSHIP = 13,
};

// Conditions.
enum : int64_t {
  MISSIONCONDITIONNONE = 0,
  MISSIONCONDITIONFLAGSET = 1,
  MISSIONCONDITIONCOUNTERATLEAST = 2,
  MISSIONCONDITIONOBJECTIVESTATE = 3,
  MISSIONCONDITIONEVENTVALUEATLEAST = 4,
};

struct MISSIONSCRIPTCONDITION {
  int64_t KIND = MISSIONCONDITIONNONE;
  int64_t A = 0;
  int64_t B = 0;
};

struct MISSIONSCRIPTACTION {
  int64_t KIND = 0;
  int64_t A = 0;
  int64_t B = 0;
  std::string TEXT;  // at most 192 bytes
};

// Whether a rule fires once or on every matching run.
enum : int64_t { MISSIONRULEONCE = 0, MISSIONRULEREPEATS = 1 };

struct MISSIONSCRIPTRULE {
  std::string ID;           // 1..32 of A-Z, a-z, 0-9, "_", "."; unique in the script
  int64_t TRIGGER = 0;      // 1..11
  int64_t REPEAT = MISSIONRULEONCE;
  int64_t CONDITIONCOUNT = 0;
  MISSIONSCRIPTCONDITION CONDITIONS[MISSIONSCRIPTMAXCONDITIONS];
  int64_t ACTIONCOUNT = 0;
  MISSIONSCRIPTACTION ACTIONS[MISSIONSCRIPTMAXACTIONS];
};

// A plain value; copies are deep.
struct MISSIONSCRIPT {
  int64_t RULECOUNT = 0;
  MISSIONSCRIPTRULE RULES[MISSIONSCRIPTMAXRULES];
};

// A parsed script held read-only, so that copying the running mission that
// holds it costs one reference: nothing changes a script once it is shared,
// and MISSIONSCRIPTSHAREDSET gives the holder a new one, so no copy ever
// sees another's change.
struct MISSIONSCRIPTSHARED {
  std::shared_ptr<const MISSIONSCRIPT> SCRIPT;
};

constexpr int64_t MISSIONSCRIPTMAXREQUESTS = 8;
constexpr int64_t MISSIONSCRIPTMAXRUNACTIONS = 32;
constexpr int64_t MISSIONSCRIPTMAXMARKERS = 32;

// An object to activate (MISSIONACTIONACTIVATEOBJECT) or spawn
// (MISSIONACTIONSPAWNOBJECT); a free slot is
// {0, -1, 0, -1, empty} once cleared.
struct MISSIONSCRIPTOBJECTREQUEST {
  int64_t ACTIONKIND = 0;
  int64_t OBJECT = 0;        // the object to activate; -1 for a spawn
  int64_t SPAWNKIND = 0;     // the world kind to spawn; 0 for an activation
  int64_t RELATIONSHIP = 0;  // the object's team
  std::string NAME;          // the spawned object's name
};

// An object that changes sides; {-1, -1} in a cleared free slot.
struct MISSIONSCRIPTRELATIONSHIPREQUEST {
  int64_t OBJECT = 0;
  int64_t TEAM = 0;
};

// A plain value; copies are deep.
struct MISSIONSCRIPTRUNTIME {
  int64_t FIRED[MISSIONSCRIPTMAXRULES] = {};  // -1 once rule i has fired
  int64_t ACTIONSRUN = 0;                      // actions applied by completed runs
  std::string DIALOGUE;
  int64_t UNLOCKEDCONTROLS = 0;
  int64_t MARKERCOUNT = 0;  // 0..32
  int64_t COMPLETE = 0;
  int64_t FAILED = 0;
  int64_t OBJECTREQUESTCOUNT = 0;
  MISSIONSCRIPTOBJECTREQUEST OBJECTREQUESTS[MISSIONSCRIPTMAXREQUESTS];
  int64_t RELATIONSHIPREQUESTCOUNT = 0;
  MISSIONSCRIPTRELATIONSHIPREQUEST RELATIONSHIPREQUESTS[MISSIONSCRIPTMAXREQUESTS];
};
