// Scenario world: the one description of a playing field that every match
// source produces (map files, the earlier game's scenario files, the
// compatibility editor's scenario) and that match setup, the identity table,
// the network preparation and the map inspection read. It holds the world
// geometry and, per object, everything a source can say about it.
//
// Object i is world slot i and entry i of every array. A world owns its 60
// strings: copying one is a deep copy and a copy never shares a name with its
// source. A newly constructed world is all zeros with empty strings; it is
// empty only after SCENARIOWORLDINITIALIZE, which also numbers the stable ids
// 1 to 30, so a producer always starts from that.
//
// Nothing here keeps global state or fails; the producers that fill a world
// and the consumers that refuse an inconsistent one have their own rules.
// The record is a library of its own that needs only src/common: the rules
// read it, and the rest of the maps subsystem, which calls the setups and the
// rules, sits above both.
#pragma once
#include <cstdint>
#include <string>

#include "common/worldrecord.h"

// Kinds of SCENARIOTEMPORARYRECORD.KIND.
enum SCENARIOTEMPORARYKIND : int64_t {
  SCENARIOTEMPORARY_NONE = 0,
  SCENARIOTEMPORARY_DRONE = 1,
  SCENARIOTEMPORARY_PLASMA = 2,
  SCENARIOTEMPORARY_MINE = 3,
  SCENARIOTEMPORARY_POD = 4,
};

// The saved state of a drone, plasma torpedo, mine or countermeasure pod.
struct SCENARIOTEMPORARYRECORD {
  int64_t KIND = SCENARIOTEMPORARY_NONE;
  int16_t DAMAGE = 0;
  int16_t STRENGTH = 0;
  int16_t LINK = 0;      // target as the 1-based record slot of the earlier-game file
  int16_t TARGET = 0;    // target as a 1-based object index, resolved from LINK
  int16_t OWNER = 0;     // owner of a mine or pod as a 1-based object index
  int16_t DISTANCE = 0;  // distance travelled so far
  int16_t RANGE = 0;     // maximum range
};

// One system of an embedded ship profile, in the order the earlier game's
// record holds its fields. The 8-bit values are stored unsigned; match setup
// reads the damage of the sensors and the internal system as a signed byte.
struct SCENARIOPROFILEDEVICE {
  uint8_t INSTALLED = 0;
  int16_t ALLOCATED = 0;   // energy allocation
  int16_t ENERGY = 0;      // second value: energy cost (negative) or power capacity
  int16_t UNITS = 0;       // third value
  uint8_t DAMAGE = 0;      // condition damage
  uint8_t RELIABILITY = 0; // percent
  uint8_t RATING = 0;      // the further 8-bit value
};

// One of the three direct weapons (pulsers, photon torpedoes, disruptors).
struct SCENARIOPROFILEWEAPON {
  uint8_t INSTALLED = 0;
  int16_t ALLOCATED = 0;
  int16_t ENERGY = 0;      // second value
  int16_t FIRSTVALUE = 0;  // third value
  uint8_t DAMAGE = 0;
  uint8_t RELIABILITY = 0;
  int16_t UNITS = 0;       // first further 16-bit value
  int16_t SPARE = 0;       // second further 16-bit value
  uint8_t PERCENT = 0;     // the further 8-bit value
};

// The plasma projector or the seeker (drone) rack.
struct SCENARIOPROFILELAUNCHER {
  uint8_t INSTALLED = 0;
  int16_t ALLOCATED = 0;
  int16_t ENERGY = 0;           // first further 16-bit value
  int16_t PAYLOADDAMAGE = 0;    // second
  int16_t PAYLOADSTRENGTH = 0;  // third
  uint8_t DAMAGE = 0;
  uint8_t RELIABILITY = 0;
  int16_t UNITS = 0;
  uint8_t CAPACITY = 0;
  int16_t SPEED = 0;
  int16_t ENDURANCE = 0;
};

constexpr int SCENARIOPROFILEDEVICES = 12;
constexpr int SCENARIOPROFILEWEAPONS = 3;

// The ship characteristics embedded in an earlier-game object record.
struct SCENARIOSHIPPROFILE {
  SCENARIOPROFILEDEVICE DEVICES[SCENARIOPROFILEDEVICES] = {};
  SCENARIOPROFILEWEAPON WEAPONS[SCENARIOPROFILEWEAPONS] = {};
  SCENARIOPROFILELAUNCHER PLASMA;
  SCENARIOPROFILELAUNCHER SEEKER;
};

constexpr int SCENARIOMAXOBJECTS = GAMEMAXOBJECTS;

struct SCENARIOWORLDSTATE {
  struct WORLD WORLD;
  std::string NAMES[SCENARIOMAXOBJECTS];
  std::string TEMPLATECODES[SCENARIOMAXOBJECTS];  // template or class code
  uint8_t CLASSCHARS[SCENARIOMAXOBJECTS] = {};
  int64_t ROBOTCONTROLLED[SCENARIOMAXOBJECTS] = {};
  int64_t NONPARTICIPANT[SCENARIOMAXOBJECTS] = {};  // enters the world without a ship record or player slot
  int64_t STABLEIDS[SCENARIOMAXOBJECTS] = {};
  int64_t TEAMS[SCENARIOMAXOBJECTS] = {};
  uint32_t TAGS[SCENARIOMAXOBJECTS] = {};
  int64_t SCANPROFILES[SCENARIOMAXOBJECTS] = {};
  uint8_t TERRAINCELLS[SCENARIOMAXOBJECTS][TERRAINCELLCOUNT] = {};
  int64_t HASTERRAINCELLS[SCENARIOMAXOBJECTS] = {};
  SCENARIOSHIPPROFILE SHIPPROFILES[SCENARIOMAXOBJECTS];
  int64_t HASSHIPPROFILE[SCENARIOMAXOBJECTS] = {};
  int16_t SPEEDS[SCENARIOMAXOBJECTS] = {};
  // Set for an object read from an earlier-game record: its speed and saved
  // state were stored with it.
  int64_t ORIGINALRECORD[SCENARIOMAXOBJECTS] = {};
  SCENARIOTEMPORARYRECORD TEMPORARYRECORDS[SCENARIOMAXOBJECTS];
  int64_t HASSAVEDSUBTURN = 0;
  int64_t SAVEDSUBTURN = 0;  // 0..10, 0 none
  int64_t OBJECTCOUNT = 0;
};

// Every field of the profile to 0.
void SCENARIOSHIPPROFILEINITIALIZE(SCENARIOSHIPPROFILE& profile);

// The empty world: no objects, empty strings, stable ids 1 to 30 and every
// other value 0.
void SCENARIOWORLDINITIALIZE(SCENARIOWORLDSTATE& world);

// True when the world keeps the layout every producer promises: OBJECTCOUNT
// in 0..30 and equal to the world's own count, objects 0..OBJECTCOUNT-1 active
// in their slots with a kind 0..11, every slot's drift values 0, and every
// entry at and beyond OBJECTCOUNT holding its empty value. It judges the
// layout, not the values a consumer validates (teams, profiles, speeds).
[[nodiscard]] bool SCENARIOWORLDISCONSISTENT(const SCENARIOWORLDSTATE& world);
