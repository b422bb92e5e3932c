// Commands, results and event batches: everything a player, the client, the
// campaign or a peer asks of a match arrives as one GAMECOMMAND; everything the
// command did leaves as one GAMECOMMANDRESULT and one GAMEEVENTBATCH.
//
// A batch holds 32 events. An event that finds no room is never lost without a
// trace: GAMEEVENTBATCH.LOST counts it, and the layers that append after the
// executor (the campaign's objective events) first give up presentation events
// (tactical effects and critical notices) to make room for their own.
#pragma once
#include "common/codenumber.h"
#include "rules/records.h"

// Command kinds (GAMECOMMAND.KIND); GAMECOMMANDKINDS is the highest. A
// scoped type: a kind is never a number but where bytes carry it, through
// GAMECOMMANDKINDFROMNUMBER and GAMECOMMANDKINDNUMBER. COMMAND_NONE is the
// empty record's kind, which the executor refuses as it refuses any kind it
// does not know.
enum class GAMECOMMANDKIND : int64_t {
  COMMAND_NONE = 0,
  COMMAND_WARP = 1,
  COMMAND_RELINQUISH = 2,          // the rest of the sub-turn
  COMMAND_SKIP = 3,                // the ship's remaining sub-turns
  COMMAND_CONTINUE = 4,            // after a completed turn
  COMMAND_ALLOCATE = 5,            // one energy step
  COMMAND_SCAN = 6,
  COMMAND_HAIL = 7,                // a hail or a dialogue choice
  COMMAND_TOW = 8,
  COMMAND_TRANSFER = 9,
  COMMAND_REPAIR = 10,
  COMMAND_WEAPON = 11,             // weapon planning
  COMMAND_DOCK = 12,
  COMMAND_FINISHALLOCATION = 13,
  COMMAND_ROBOT = 14,              // a robot's sub-turn
  COMMAND_TRAININGHAZARD = 15,
  COMMAND_IMPULSE = 16,
  COMMAND_DEPLOY = 17,             // a mine or a countermeasure pod
  COMMAND_DAMCONTRANSFER = 18,     // repair-team transfer
  COMMAND_SABOTAGE = 19,           // transporter sabotage
  COMMAND_TRACTOR = 20,
  COMMAND_FINISHSELFDESTRUCT = 21, // finish allocation and arm self-destruct
};
using enum GAMECOMMANDKIND;
constexpr GAMECOMMANDKIND GAMECOMMANDKINDS = COMMAND_FINISHSELFDESTRUCT;
static_assert(sizeof(GAMECOMMANDKIND) == sizeof(int64_t));
// The kind a number read from bytes stands for: false, kind untouched, for a
// number that is no command kind (COMMAND_NONE's 0 included).
[[nodiscard]] bool GAMECOMMANDKINDFROMNUMBER(int64_t number, GAMECOMMANDKIND& kind);
// The number bytes carry for a kind.
constexpr int64_t GAMECOMMANDKINDNUMBER(GAMECOMMANDKIND kind) { return CODENUMBER(kind); }

// Weapon planning actions (GAMECOMMAND.VALUE2 of the weapon command).
enum GAMEWEAPONACTION : int64_t {
  WEAPONACTION_REMOVE = -1,  // a round from the target
  WEAPONACTION_COMMIT = 0,
  WEAPONACTION_ALLOCATE = 1, // a round at the target
  WEAPONACTION_BEGIN = 2,
  WEAPONACTION_CANCEL = 3,
};

// Repair modes (GAMECOMMAND.VALUE2 of the repair command).
enum GAMEREPAIRMODE : int64_t {
  REPAIR_BYPLAN = -1,
  REPAIR_DEFLECTORS = 0,
};
constexpr int GAMEMAXEVENTS = 32;

// Repair points by device kind 0..16.
struct GAMEREPAIRPLAN {
  int64_t POINTS[GAMEDEVICEKINDS] = {};
};

struct GAMECOMMAND {
  GAMECOMMANDKIND KIND = COMMAND_NONE;
  int64_t SEQUENCE = 0;
  int64_t SLOT = 0;  // player slot, which is also the team, 0..7
  int64_t SHIP = 0;
  int64_t SHIPIDENTITY = 0;
  int64_t TARGET = 0;
  int64_t TARGETIDENTITY = 0;
  GAMEPHASE PHASE = PHASE_ALLOCATION;  // the phase it was issued in, or any
  int64_t VALUE1 = 0;
  int64_t VALUE2 = 0;
  double X = 0;
  double Y = 0;
  struct RANDOMWORDS SEEDWORDS;  // resolver words, used when SEEDMARKER is -1
  int64_t SEEDMARKER = 0;
  GAMEREPAIRPLAN REPAIRPLAN;
};

// Result codes (GAMECOMMANDRESULT.CODE). A scoped type: a code is a number
// only where a program writes it out (the result line of a run), through
// GAMERESULTCODENUMBER; no bytes read carry one.
enum class GAMERESULTCODE : int64_t {
  GAMERESULT_ACCEPTED = 0,
  GAMERESULT_BADKIND = 1,
  GAMERESULT_NOTNOW = 2,
  GAMERESULT_WRONGSHIP = 3,
  GAMERESULT_BADARGUMENT = 4,
  GAMERESULT_RESERVED = 5,  // the campaign and network layers' own
  GAMERESULT_REFUSED = 6,
};
using enum GAMERESULTCODE;
static_assert(sizeof(GAMERESULTCODE) == sizeof(int64_t));
// The number written out for a code.
constexpr int64_t GAMERESULTCODENUMBER(GAMERESULTCODE code) { return CODENUMBER(code); }

struct GAMECOMMANDRESULT {
  int64_t ACCEPTED = 0;  // 1 when accepted (not -1), else 0
  GAMERESULTCODE CODE = GAMERESULT_ACCEPTED;
  FIXEDTEXT<255> MESSAGE;
  // The rounds an accepted weapon commit fired or launched, 0 for every other
  // command and every refusal: a commit given as a command is told in rounds
  // as one given to the weapon dispatch directly is. It stays with the
  // program that applied the command; no peer is sent it.
  int64_t ROUNDS = 0;
};

struct GAMEEVENT {
  int64_t KIND = 0;
  int64_t SEQUENCE = 0;
  int64_t SHIP = 0;
  int64_t TARGET = 0;
  int64_t VALUE1 = 0;
  int64_t VALUE2 = 0;
  int64_t VALUE3 = 0;
  int64_t VALUE4 = 0;
  int32_t MASK = 0;
};

struct GAMEEVENTBATCH {
  int64_t COUNT = 0;
  GAMEEVENT EVENTS[GAMEMAXEVENTS];
  int64_t LOST = 0;  // events that found no room in this batch
};

// Event kinds that the rules produce.
enum GAMEEVENTKIND : int64_t {
  GAMEEVENT_COMMAND = 1,
  GAMEEVENT_MOVED = 2,
  GAMEEVENT_RELINQUISHED = 3,
  GAMEEVENT_SKIPPED = 4,
  GAMEEVENT_CONTINUED = 5,
  GAMEEVENT_SCANSTAGE = 6,
  GAMEEVENT_SCANCOMPLETE = 7,
  GAMEEVENT_HAIL = 8,
  GAMEEVENT_CHOICE = 9,
  GAMEEVENT_TOWLOCK = 10,
  GAMEEVENT_TRANSFERLOCK = 11,
  GAMEEVENT_TRAININGHAZARD = 12,
  GAMEEVENT_ENERGYALLOCATED = 17,
  GAMEEVENT_REPAIRED = 18,
  GAMEEVENT_DOCKED = 19,
  GAMEEVENT_DEPLOYED = 21,
  GAMEEVENT_CAPTURED = 22,
  GAMEEVENT_ALLOCATIONFINISHED = 23,
  GAMEEVENT_LOCALHAZARDHIT = 24,  // a campaign's own hazard hit; the rules never produce it
  GAMEEVENT_TEAMSTRANSFERRED = 25,
  GAMEEVENT_SABOTAGE = 26,
  GAMEEVENT_TACTICALEFFECT = 27,
  GAMEEVENT_TRACTORED = 28,
  GAMEEVENT_CRITICALNOTICE = 29,
  GAMEEVENT_CAMPAIGNHITS = 30,
};

// Every field to its initial value; the kind is stored as given, unchecked.
void GAMECOMMANDINITIALIZE(GAMECOMMAND& command, GAMECOMMANDKIND kind);
void GAMECOMMANDRESULTINITIALIZE(GAMECOMMANDRESULT& result);
// Count 0, LOST 0 and all 32 events to their initial values.
void GAMEEVENTBATCHINITIALIZE(GAMEEVENTBATCH& batch);
void GAMEREPAIRPLANINITIALIZE(GAMEREPAIRPLAN& plan);
// The plan's total; false (total 0) when an entry is negative or the running
// sum passes 2147483647.
[[nodiscard]] bool GAMEREPAIRPLANTOTAL(const GAMEREPAIRPLAN& plan, int64_t& total);

// Appends one event; VALUE3, VALUE4 and MASK start at 0 and the caller may set
// them on the event just added. False when the batch already holds 32 events:
// the event is counted in GAMEEVENTBATCH.LOST and the batch is unchanged.
[[nodiscard]] bool GAMECOMMANDADDEVENT(GAMEEVENTBATCH& batch, int64_t kind, const GAMECOMMAND& command, int64_t ship,
                         int64_t target, int64_t value1, int64_t value2);

// For the layers that add events after the executor (the campaign): like
// GAMECOMMANDADDEVENT, but a full batch first gives up its last tactical-effect
// or critical-notice event (counted in LOST) to make room. False, counted,
// only when no presentation event is left to give up.
[[nodiscard]] bool GAMEEVENTBATCHADDLAYEREVENT(GAMEEVENTBATCH& batch, int64_t kind, const GAMECOMMAND& command, int64_t ship,
                                 int64_t target, int64_t value1, int64_t value2);

// One kind-29 event per gathered critical notice, one kind-27 event per
// gathered tactical effect, in order, each stopping once the batch holds 31
// events so the closing event always finds room. What is not carried is
// counted in GAMEEVENTBATCH.LOST.
void GAMECOMMANDADDCRITICALNOTICES(const GAMESTATE& game, const GAMECOMMAND& command, GAMEEVENTBATCH& batch);
void GAMECOMMANDADDTACTICALEFFECTS(const GAMESTATE& game, const GAMECOMMAND& command, GAMEEVENTBATCH& batch);

// Empty batches: counts 0, sources, targets, objects and devices -1.
void GAMETACTICALEFFECTBATCHINITIALIZE(GAMETACTICALEFFECTBATCH& effects);
void GAMECRITICALNOTICEBATCHINITIALIZE(GAMECRITICALNOTICEBATCH& notices);

// Switches the earlier game's sound emulation (RULESMODE_EARLIER <->
// RULESMODE_EARLIERSOUND); false and no change under this game's own rules
// (RULESMODE_OWN).
[[nodiscard]] bool GAMESETORIGINALSOUNDENABLED(GAMESTATE& game, int64_t enabled);
[[nodiscard]] bool GAMEORIGINALSOUNDISENABLED(const GAMESTATE& game);
