// The match state and every record inside it. A match is exactly the value of
// one GAMESTATE: no pointers, no hidden state, texts stored inline. The record
// is trivially copyable, so a snapshot of the whole match is one block copy.
// Field order and widths are the ones the session file and the network
// checksum read: INTEGER int64_t, LONG int32_t, BYTE int8_t, UBYTE uint8_t.
// Truth values are -1 (true) and 0 (false). A constructed record is all zero,
// sentinels included; only the initialising procedures write the -1s.
#pragma once
#include <cstdint>
#include <type_traits>

#include "common/codenumber.h"
#include "common/fixedtext.h"
#include "common/worldrecord.h"

constexpr int64_t VDTRUE = -1;
constexpr int64_t VDFALSE = 0;

// The earlier game's ship classes that its rules single out, by the class
// letter a ship and its world slot carry (CLASSCHAR).
constexpr int64_t SHIPCLASSB = 'B';
constexpr int64_t SHIPCLASSX = 'X';

constexpr int GAMEMAXSHIPS = 30;
constexpr int GAMEMAXTEAMS = 8;
constexpr int GAMEMAXBANKS = 64;     // energy banks of one ship
constexpr int GAMEMAXROSTER = 64;    // repair roster slots
constexpr int GAMEDEVICEKINDS = 17;
constexpr int GAMECRITICALTARGETS = 12;
constexpr int GAMEMAXEFFECTS = 30;
constexpr int GAMEMAXNOTICES = 30;
constexpr int GAMEFIRECONTROLPLANS = 5;

// GAMESTATE.PHASE: every turn is an energy-allocation phase, then an
// operations phase of ten sub-turns. GAMECOMMAND.PHASE may also be PHASE_ANY,
// a command that is valid in either. A scoped type as wide as the fields: a
// phase is a number only where bytes carry it (the session file, the wire,
// the checksum), through GAMEPHASEFROMNUMBER and GAMEPHASENUMBER.
enum class GAMEPHASE : int64_t {
  PHASE_ANY = -1,
  PHASE_ALLOCATION = 0,
  PHASE_OPERATIONS = 1,
};
using enum GAMEPHASE;
static_assert(sizeof(GAMEPHASE) == sizeof(int64_t));
// The phase a number read from bytes stands for: false, phase untouched, for
// a number no phase has.
[[nodiscard]] constexpr bool GAMEPHASEFROMNUMBER(int64_t number, GAMEPHASE& phase) {
  return CODEFROMNUMBER(number, PHASE_ANY, PHASE_OPERATIONS, phase);
}
// The number bytes carry for a phase.
constexpr int64_t GAMEPHASENUMBER(GAMEPHASE phase) { return CODENUMBER(phase); }

// GAMESTATE.RULESMODE: this game's own rules, the earlier game's rules, or
// the earlier game's rules with its sound emulation (the rules spend the
// earlier game's speaker draws only in the last). A scoped type as wide as
// the field: a mode is a number only where bytes carry it (the session file,
// the checksum), through GAMERULESMODEFROMNUMBER and GAMERULESMODENUMBER.
enum class GAMERULESMODE : int64_t {
  RULESMODE_OWN = 0,
  RULESMODE_EARLIER = 1,
  RULESMODE_EARLIERSOUND = 2,
};
using enum GAMERULESMODE;
static_assert(sizeof(GAMERULESMODE) == sizeof(int64_t));
// The mode a number read from bytes stands for: false, mode untouched, for a
// number no mode has.
[[nodiscard]] constexpr bool GAMERULESMODEFROMNUMBER(int64_t number, GAMERULESMODE& mode) {
  return CODEFROMNUMBER(number, RULESMODE_OWN, RULESMODE_EARLIERSOUND, mode);
}
// The number bytes carry for a mode.
constexpr int64_t GAMERULESMODENUMBER(GAMERULESMODE mode) { return CODENUMBER(mode); }

// A valid match holds names of at most 80 bytes and class codes of at most 16.
using OBJECTNAMETEXT = FIXEDTEXT<80>;
using CLASSCODETEXT = FIXEDTEXT<16>;

struct OPERATIONSSCHEDULE {
  int64_t PARTICIPANTCOUNT = 0;
  int64_t ACTIVEPARTICIPANT = 0;
  int64_t ORDER[GAMEMAXSHIPS] = {};
  int64_t RECORDORDER[GAMEMAXOBJECTS] = {};
  int64_t CURRENTRECORD = 0;
  int64_t ADVANCING = 0;
  int64_t AVAILABLE[GAMEMAXSHIPS] = {};
  int64_t TURNDONE[GAMEMAXSHIPS] = {};
  int64_t SUBTURNDONE[GAMEMAXSHIPS] = {};
};

struct ENERGYBANK {
  int64_t REQUIRED = 0;
  int64_t ALLOCATED = 0;
  int64_t MODE = 0;
};

struct ENERGYPOOL {
  int64_t TOTAL = 0;
  int64_t AVAILABLE = 0;
  int64_t BANKCOUNT = 0;
  ENERGYBANK BANKS[GAMEMAXBANKS] = {};
};

// Terrain states (TERRAINRECORD.STATE). A scoped type as wide as the field:
// a state is a number only where bytes carry it (the session file, the
// checksum), through TERRAINSTATEFROMNUMBER and TERRAINSTATENUMBER.
enum class TERRAINSTATE : int64_t { TERRAINSTATENONE = 0, TERRAINSTATEPLANET = 1, TERRAINSTATERUBBLE = 2 };
using enum TERRAINSTATE;
static_assert(sizeof(TERRAINSTATE) == sizeof(int64_t));
// The state a number read from bytes stands for: false, state untouched, for
// a number no state has.
[[nodiscard]] constexpr bool TERRAINSTATEFROMNUMBER(int64_t number, TERRAINSTATE& state) {
  return CODEFROMNUMBER(number, TERRAINSTATENONE, TERRAINSTATERUBBLE, state);
}
// The number bytes carry for a state.
constexpr int64_t TERRAINSTATENUMBER(TERRAINSTATE state) { return CODENUMBER(state); }

struct TERRAINRECORD {
  TERRAINSTATE STATE = TERRAINSTATENONE;
  int64_t EROSION = 0;  // 0..100
  int64_t DEBRIS = 0;
  uint8_t CELLS[TERRAINCELLCOUNT] = {};  // row-major, rows 1..15, columns 1..15
};

struct MOVEMENT {
  int32_t SPEED = 0;
  int32_t ACTIONSLEFT = 0;
  int32_t LASTWARPSUBTURN = 0;
  int32_t LASTIMPULSESUBTURN = 0;
};

struct SIGNALMASKINGRECORD {
  int64_t CONFIGURED = 0;
  int64_t BANK = 0;
  int64_t STEP = 0;
  int64_t FACTOR = 0;
  int64_t STRENGTH = 0;
  int64_t EFFECT = 0;
  int64_t EFFECTSTART = 0;
  int64_t PENALTYBANDS = 0;
};

struct ENVIRONMENTALHAZARDRECORD {
  int64_t ACTIVE = 0;
  int64_t KIND = 0;  // HAZARDKINDMINE or HAZARDKINDPOD (rules/hazards.h)
  int64_t OWNER = 0;
  int64_t SLOT = 0;
  int64_t DAMAGE = 0;
  int64_t STRENGTH = 0;
};

struct FIRECONTROLRECORD {
  int64_t ROUNDSLEFT = 0;
  int64_t TARGETCOUNT = 0;
  int64_t ROUNDS[GAMEMAXOBJECTS] = {};
  int64_t CONTACTCLASS[GAMEMAXOBJECTS] = {};
  int64_t OPEN = 0;
};

// Weapon kinds, the weapon argument of every procedure here and of the weapon
// command. Their plans lie in CLONESHIP.FIRECONTROL in another order
// (FIRECONTROLPLAN). A scoped type: a kind is a number only where the weapon
// command carries it (GAMECOMMAND.VALUE1), through WEAPONKINDFROMNUMBER and
// WEAPONKINDNUMBER.
enum class WEAPONKIND : int64_t {
  WEAPON_PULSER = 0,
  WEAPON_DISRUPTOR = 1,
  WEAPON_PHOTON = 2,
  WEAPON_DRONE = 3,
  WEAPON_PLASMA = 4,
};
using enum WEAPONKIND;
static_assert(sizeof(WEAPONKIND) == sizeof(int64_t));
// The kind a number stands for: false, kind untouched, for a number no
// weapon kind has.
[[nodiscard]] constexpr bool WEAPONKINDFROMNUMBER(int64_t number, WEAPONKIND& kind) {
  return CODEFROMNUMBER(number, WEAPON_PULSER, WEAPON_PLASMA, kind);
}
// The number a command carries for a kind.
constexpr int64_t WEAPONKINDNUMBER(WEAPONKIND kind) { return CODENUMBER(kind); }
// Every kind in number order, for a walk over the family.
constexpr WEAPONKIND WEAPONKINDLIST[5] = {WEAPON_PULSER, WEAPON_DISRUPTOR, WEAPON_PHOTON, WEAPON_DRONE, WEAPON_PLASMA};
// Whether a commit of the kind is resolved with the resolver's random words
// (the pulser, the disruptor and the photon); drones and plasma take none.
constexpr bool WEAPONKINDTAKESRESOLVERWORDS(WEAPONKIND kind) {
  return kind == WEAPON_PULSER || kind == WEAPON_DISRUPTOR || kind == WEAPON_PHOTON;
}

// The operations screen's weapon controls, numbered as the screen numbers
// them (its weapon control mode); a control fires the weapon kind that
// WEAPONKINDOFCONTROL gives, and none is no control. A scoped type: no
// bytes carry a control.
enum class WEAPONCONTROL : int64_t {
  WEAPONCONTROL_NONE = 0,
  WEAPONCONTROL_PHOTON = 1,
  WEAPONCONTROL_PULSER = 2,
  WEAPONCONTROL_PLASMA = 3,
  WEAPONCONTROL_DISRUPTOR = 4,
  WEAPONCONTROL_DRONE = 5,
};
using enum WEAPONCONTROL;
static_assert(sizeof(WEAPONCONTROL) == sizeof(int64_t));

// Order of CLONESHIP.FIRECONTROL; differs from the weapon kind numbers.
enum FIRECONTROLPLAN : int {
  FIRECONTROLPLAN_PHOTON = 0,
  FIRECONTROLPLAN_PULSER = 1,
  FIRECONTROLPLAN_DISRUPTOR = 2,
  FIRECONTROLPLAN_DRONE = 3,
  FIRECONTROLPLAN_PLASMA = 4,
};

struct DRONEPROJECTILERECORD {
  int64_t ACTIVE = 0;
  int64_t OWNER = 0;
  int64_t TARGET = 0;
  int64_t SLOT = 0;
  int64_t DAMAGE = 0;
  int64_t STRENGTH = 0;
  int64_t SPEED = 0;
  int64_t FLOWN = 0;
  int64_t RANGE = 0;
};

// Laid out as the drone record; a torpedo's damage decays as it flies.
struct PLASMAPROJECTILERECORD {
  int64_t ACTIVE = 0;
  int64_t OWNER = 0;
  int64_t TARGET = 0;
  int64_t SLOT = 0;
  int64_t DAMAGE = 0;
  int64_t STRENGTH = 0;
  int64_t SPEED = 0;
  int64_t FLOWN = 0;
  int64_t RANGE = 0;
};

struct DEFLECTORRECORD {
  int64_t REQUIREMENT = 0;
  int64_t ALLOCATION = 0;
  int64_t OPERATIONAL = 0;
  int64_t PENALTYBANDS = 0;
};

struct DEVICECONDITION {
  int64_t INSTALLED = 0;
  int64_t RELIABILITY = 0;
  int64_t DAMAGE = 0;
  int64_t ROSTERSLOT = 0;
};

struct REPAIRRECORD {
  int64_t BUDGET = 0;
  int64_t CARRIED = 0;
  int64_t ROSTERCOUNT = 0;
  int64_t ROSTER[GAMEMAXROSTER] = {};
};

// Tactical-effect kinds.
enum GAMETACTICALEFFECTKIND : int64_t {
  GAMEEFFECT_EXPLOSION = 1,          // a ship explodes (own rules); value the blast radius
  GAMEEFFECT_BLASTHIT = 2,           // a blast or a splash hits an object
  GAMEEFFECT_PHOTONSHOT = 3,
  GAMEEFFECT_DISRUPTORSHOT = 4,
  GAMEEFFECT_PULSERROUND = 5,
  GAMEEFFECT_CLASSBPULSERROUND = 6,  // extra carries its presentation seed
  GAMEEFFECT_IMPACTBURST = 7,        // extra carries its presentation seed
  GAMEEFFECT_ORIGINALEXPLOSION = 8,  // extra carries its presentation seed
};

// Critical-notice types.
enum GAMECRITICALNOTICETYPE : int64_t {
  GAMENOTICE_SECONDARYEXPLOSION = 1,  // the first critical hit of a damage resolution
  GAMENOTICE_DEVICEHIT = 2,           // value: energy left in the device's bank
  GAMENOTICE_COSMETICHIT = 3,         // extra: the cosmetic variant 1..3
  GAMENOTICE_CONTAINMENTBREACH = 4,
};

struct GAMETACTICALEFFECT {
  int64_t KIND = 0;
  int64_t SOURCE = 0;
  int64_t TARGET = 0;
  int64_t VALUE = 0;
  int64_t X = 0;
  int64_t Y = 0;
  int32_t EXTRA = 0;
};

struct GAMETACTICALEFFECTBATCH {
  int64_t COUNT = 0;
  int64_t DROPPED = 0;
  GAMETACTICALEFFECT EFFECTS[GAMEMAXEFFECTS] = {};
};

struct GAMECRITICALNOTICE {
  int64_t TYPE = 0;
  int64_t OBJECT = 0;
  int64_t DEVICE = 0;
  int64_t VALUE = 0;
  int64_t EXTRA = 0;
};

struct GAMECRITICALNOTICEBATCH {
  int64_t COUNT = 0;
  int64_t DROPPED = 0;
  GAMECRITICALNOTICE NOTICES[GAMEMAXNOTICES] = {};
};

struct CAMPAIGNHIT {
  int64_t COUNT = 0;
  int64_t ATTACKER = 0;
  int64_t VICTIM = 0;
};

// The generator state: the 32-bit value is HIGH * 65536 + LOW, stored LOW first.
struct RANDOMWORDS {
  uint16_t LOW = 0;
  uint16_t HIGH = 0;
};

// One ship. Bank fields index CLONESHIP.ENERGY.BANKS, -1 when the device has no bank.
struct CLONESHIP {
  OBJECTNAMETEXT NAME;
  CLASSCODETEXT CLASSCODE;  // upper case; three characters mark an earlier-game class
  int64_t DEFINED = 0;
  int64_t ROBOT = 0;
  int64_t CLASSCHAR = 0;
  int64_t POSTURE = 0;
  int64_t STRATEGY = 0;
  int64_t CONCEALED = 0;
  int64_t STARBASE = 0;
  int64_t SELFDESTRUCT = 0;
  double SENSORRADIUS = 0;
  int64_t SENSORACCURACY = 0;
  SIGNALMASKINGRECORD MASKING;
  int64_t MAINPOWER = 0;
  int64_t AUXPOWER = 0;
  int64_t SENSORBANK = 0;
  int64_t IMPULSEBANK = 0;
  int64_t IMPULSECOST = 0;
  int64_t TRANSPORTERBANK = 0;
  int64_t TRANSPORTERCOST = 0;
  int64_t DEPLOYSTOCK = 0;
  int64_t TRACTORBANK = 0;
  int64_t TRACTORCOST = 0;
  int64_t PULSERBANK = 0;
  int64_t PULSERENERGY = 0;
  int64_t PULSERDAMAGE = 0;
  int64_t PULSERCOUNT = 0;
  int64_t DISRUPTORBANK = 0;
  int64_t DISRUPTORENERGY = 0;
  int64_t DISRUPTORDAMAGE = 0;
  int64_t DISRUPTORCOUNT = 0;
  int64_t DISRUPTORACCURACY = 0;
  int64_t DRONEFITTED = 0;
  int64_t DRONEHOLD = 0;
  int64_t DRONEDAMAGE = 0;
  int64_t DRONESTRENGTH = 0;
  int64_t DRONECOUNT = 0;
  int64_t DRONESLAUNCHED = 0;
  int64_t DRONESTOCKSTART = 0;
  int64_t DRONESTOCK = 0;
  int64_t DRONESPEED = 0;
  int64_t DRONERANGE = 0;
  int64_t PLASMABANK = 0;
  int64_t PLASMAENERGY = 0;
  int64_t PLASMADAMAGE = 0;
  int64_t PLASMASTRENGTH = 0;
  int64_t PLASMACOUNT = 0;
  int64_t PLASMASLAUNCHED = 0;
  int64_t PLASMASTOCKSTART = 0;
  int64_t PLASMASTOCK = 0;
  int64_t PLASMASPEED = 0;
  int64_t PLASMARANGE = 0;
  int64_t WARPBANK = 0;
  int64_t WARPCOST = 0;
  int64_t WORLDOBJECT = 0;
  int64_t DEFLECTORBANK = 0;
  int64_t DEFLECTORCOUNT = 0;
  int64_t DEFLECTORABSORPTION = 0;
  int64_t DEFLECTORRESERVE = 0;
  int64_t DEFLECTORRESERVESTART = 0;
  int64_t PHOTONBANK = 0;
  int64_t PHOTONENERGY = 0;
  int64_t PHOTONDAMAGE = 0;
  int64_t PHOTONACCURACY = 0;
  int64_t DAMCONBANK = 0;
  int64_t DAMCONCAPACITY = 0;
  int64_t DEFLECTORREPAIRINDEX = 0;
  FIRECONTROLRECORD FIRECONTROL[GAMEFIRECONTROLPLANS];  // photon, pulser, disruptor, drone, plasma
  ENERGYPOOL ENERGY;
  DEFLECTORRECORD DEFLECTOR;
  struct MOVEMENT MOVEMENT;
  REPAIRRECORD REPAIR;
  DEVICECONDITION CONDITION[GAMEDEVICEKINDS];
  int64_t CRITICALHISTORY[GAMECRITICALTARGETS] = {};
};

// The whole match.
struct GAMESTATE {
  GAMEPHASE PHASE = PHASE_ALLOCATION;
  int64_t SUBTURN = 0;   // 0..9 during operations
  int64_t OBJECTCOUNT = 0;
  struct OPERATIONSSCHEDULE OPERATIONS;
  struct WORLD WORLD;         // WORLD.COUNT is the world count
  int64_t SHIPCOUNT = 0;
  int64_t ALLOCATINGSHIP = 0;
  int64_t TURNCOMPLETE = 0;
  GAMERULESMODE RULESMODE = RULESMODE_OWN;
  struct RANDOMWORDS RANDOMWORDS;
  uint8_t TEAM[GAMEMAXOBJECTS] = {};
  uint8_t SCANLIMIT[GAMEMAXOBJECTS] = {};
  uint8_t SCANSTAGE[GAMEMAXTEAMS * GAMEMAXOBJECTS] = {};  // team * 30 + slot
  int8_t HAIL[GAMEMAXTEAMS] = {};
  int8_t CHOICE[GAMEMAXTEAMS] = {};
  int8_t TOWLOCK[GAMEMAXOBJECTS] = {};
  int8_t TRANSFERLOCK[GAMEMAXOBJECTS] = {};
  int8_t DOCKLOCK[GAMEMAXOBJECTS] = {};
  uint8_t INTERACTIONBYTE = 0;
  OBJECTNAMETEXT OBJECTNAME[GAMEMAXOBJECTS];
  int64_t CLASSCHAR[GAMEMAXOBJECTS] = {};
  int64_t COMBATSCORE[GAMEMAXOBJECTS] = {};
  TERRAINRECORD TERRAIN[GAMEMAXOBJECTS];
  DRONEPROJECTILERECORD DRONES[GAMEMAXOBJECTS];
  PLASMAPROJECTILERECORD PLASMAS[GAMEMAXOBJECTS];
  ENVIRONMENTALHAZARDRECORD HAZARDS[GAMEMAXOBJECTS];
  CLONESHIP SHIPS[GAMEMAXSHIPS];
  // Gathered during one command; the executor clears them when a command starts.
  GAMETACTICALEFFECTBATCH TACTICALEFFECTS;
  GAMECRITICALNOTICEBATCH CRITICALNOTICES;
  CAMPAIGNHIT CAMPAIGNHITS[2];
  int32_t PLAYERKILLMASK = 0;
  int32_t PLAYERSELFDESTRUCTMASK = 0;
};

// The rules copy, hash and send the match as a block: it must stay flat.
static_assert(std::is_trivially_copyable_v<GAMESTATE>, "GAMESTATE must stay trivially copyable");
static_assert(std::is_trivially_copyable_v<CLONESHIP>, "CLONESHIP must stay trivially copyable");
