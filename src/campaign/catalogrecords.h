// The campaign's authored content in memory: a faction's profile, a mission's
// definition, a mission's design with its sites, opponents and orders, and the
// catalog that holds all of them for nine factions of twenty-four missions.
//
// Every integer is signed 64-bit, truth values are -1 and 0, texts are byte
// strings. A record starts zero-filled and copies deeply (a copy shares
// nothing with its source). The limits named here are the ones the catalog
// parser enforces on what it stores.
//
// A catalog is large (216 missions and 216 designs in fixed arrays): it lives
// in global or heap storage, never on a call stack.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int64_t CAMPAIGNFACTIONCOUNT = 9;
// The factions in the catalog's order; the first is the player's own service.
enum : int64_t {
  CAMPAIGNFACTIONSERVICE = 0,
  CAMPAIGNFACTIONANCHOR = 1,
  CAMPAIGNFACTIONEVIDENCE = 2,
  CAMPAIGNFACTIONFREEWING = 3,
  CAMPAIGNFACTIONCONVOY = 4,
  CAMPAIGNFACTIONCONSENSUS = 5,
  CAMPAIGNFACTIONENDURANCE = 6,
  CAMPAIGNFACTIONADAPTIVE = 7,
  CAMPAIGNFACTIONPASSAGE = 8,
};
constexpr int64_t CAMPAIGNMISSIONCOUNT = 24;

// Longest line of a catalog or record file.
constexpr size_t CAMPAIGNCATALOGLINELIMIT = 2048;
// The longest text of each field of a profile line (fields 0..10) and of a
// mission line (fields 0..12); 0 for a field that holds no free text.
constexpr int64_t CAMPAIGNPROFILETEXTLIMIT[11] = {0, 0, 24, 48, 48, 64, 64, 0, 32, 160, 768};
constexpr int64_t CAMPAIGNMISSIONTEXTLIMIT[13] = {0, 0, 0, 64, 64, 512, 768, 0, 0, 0, 0, 512, 512};
// A mission's mechanics mask (field 9) lies in 1..511 with the movement bit
// (1) set.
constexpr int64_t CAMPAIGNMECHANICSMASKHIGHEST = 511;
constexpr int64_t CAMPAIGNCATALOGSLOTCOUNT = CAMPAIGNFACTIONCOUNT * CAMPAIGNMISSIONCOUNT;

// One faction (the catalog's "P" line).
struct CAMPAIGNFACTIONPROFILE {
  std::string KEY;             // 1..24 bytes, unique among installed factions; names the save file
  std::string CAMPAIGNNAME;    // 1..48
  std::string PROTAGONIST;     // 1..48
  std::string ORGANIZATION;    // 1..64
  std::string STORYTITLE;      // 1..64
  int64_t TIER = 0;            // always the faction index + 1
  std::string COMPLEXITYLABEL; // 1..32
  std::string SPECIALIZATION;  // 1..160
  std::string BACKSTORY;       // 1..768
};

// One mission (the "M" line).
struct CAMPAIGNMISSIONDEFINITION {
  std::string KEY;           // 1..64 bytes, unique over every installed mission
  std::string TITLE;         // 1..64
  std::string STORYCONTEXT;  // 1..512
  std::string BRIEFING;      // 1..768
  int64_t FLEETCOUNT = 0;    // fixed by the mission index
  int64_t RANKTIER = 0;      // fixed by the mission index
  int64_t MECHANICSMASK = 0; // 1..511, odd
  int64_t TRAINING = 0;      // -1 for missions 0..5, 0 after
  std::string DEBRIEF;       // 0..512; empty when the line had 11 fields
  std::string RADIOCALL;     // 0..512; likewise
};

// Order kinds, as the catalog's order keywords number them.
enum : int64_t {
  CAMPAIGNORDERNONE = 0,
  CAMPAIGNORDERSTATION = 1,
  CAMPAIGNORDERSCAN = 2,
  CAMPAIGNORDERCALL = 3,
  CAMPAIGNORDERREPLY = 4,
  CAMPAIGNORDERTOW = 5,
  CAMPAIGNORDERTRANSFER = 6,
  CAMPAIGNORDERREPAIR = 7,
  CAMPAIGNORDERDOCK = 8,
  CAMPAIGNORDERSCREEN = 9,
  CAMPAIGNORDERWITHSTAND = 10,
  CAMPAIGNORDERREPEL = 11,
  CAMPAIGNORDERRECOVER = 12,
  CAMPAIGNORDERBASELINE = 13,
  CAMPAIGNORDERFIRSTBERTH = 14,
  CAMPAIGNORDEROTHERBERTH = 15,
  CAMPAIGNORDERDELIVERTOW = 16,
  CAMPAIGNORDERPORTSERVICE = 17,
};

// Site and opponent kinds; none is an empty slot of the design.
enum : int64_t {
  CAMPAIGNSITENONE = 0,
  CAMPAIGNSITEMARKER = 1,
  CAMPAIGNSITEPORT = 2,
  CAMPAIGNSITEDEBRIS = 3,
  CAMPAIGNSITECRAFT = 4,
};
enum : int64_t {
  CAMPAIGNOPPONENTNONE = 0,
  CAMPAIGNOPPONENTPICKET = 1,
  CAMPAIGNOPPONENTGUARD = 2,
  CAMPAIGNOPPONENTPURSUIT = 3,
};

// What an order of a design aims at: nothing, one of the two sites, or one of
// the two opponents.
constexpr int64_t CAMPAIGNTARGETNONE = 0;
constexpr int64_t CAMPAIGNTARGETFIRSTSITE = 1;
constexpr int64_t CAMPAIGNTARGETSECONDSITE = 2;
constexpr int64_t CAMPAIGNTARGETFIRSTOPPONENT = 3;
constexpr int64_t CAMPAIGNTARGETSECONDOPPONENT = 4;

// A site of a design; an empty name means the design has no such site.
struct CAMPAIGNDESIGNSITE {
  std::string NAME;  // 1..48
  int64_t X = 0;     // 0..1000
  int64_t Y = 0;     // 0..480
  int64_t KIND = CAMPAIGNSITENONE;
};

// An opposing ship of a design.
struct CAMPAIGNDESIGNOPPONENT {
  std::string NAME;            // 1..48
  int64_t X = 0;               // 0..1000
  int64_t Y = 0;               // 0..480
  int64_t PHOTONSTRENGTH = 0;  // 2..18
  int64_t DEPLOYABLES = 0;     // -1 keeps the ship's own value, else 0..6
  int64_t KIND = CAMPAIGNOPPONENTNONE;
  int64_t BOUNDORDER = 0;      // -1, or the index of the repel or recover order aimed at it
};

// One order of a design, seven integers.
struct CAMPAIGNDESIGNORDER {
  int64_t KIND = CAMPAIGNORDERNONE;
  int64_t COUNT = 0;          // 1..32
  int64_t TARGET = CAMPAIGNTARGETNONE;
  int64_t ACTINGSHIP = 0;     // 0 any ship, else the 1-based fleet ship
  int64_t KEPTSHIP = 0;       // 0 none, else the 1-based fleet ship kept inside the circle
  int64_t RADIUS = 0;         // 0..600
  int64_t DISTINCTSHIPS = 0;  // 0..5, never above COUNT
};

// A mission's authored design (the "D" line).
struct CAMPAIGNMISSIONDESIGN {
  int64_t DESIGNID = 0;            // odd hash of the whole line; 0 = no design
  int64_t VARIANT = 0;             // 0..3; 0..1 with one site
  int64_t OPPONENTCOUNT = 0;       // 0..2
  int64_t SOLOSHIP = 0;            // 0, or the 1-based fleet ship that flies alone (missions 12..23)
  int64_t SCENEORDER = 0;          // 0 no scene, else the orders before the scene (1..2)
  int64_t HIDDENSITEMASK = 0;      // bit k: site k+1 hidden until the scene
  int64_t OPPONENTSWITHSCENE = 0;  // 1: the opponents belong to the scene
  std::string SCENETEXT;           // 0..192
  int64_t PICKUPWATCHES = 0;       // 0, or 1..32 watches for the closing pickup
  std::string PICKUPEXPIRYTEXT;    // 0..192
  std::string LINE;                // the whole "D" line as read
  CAMPAIGNDESIGNSITE SITES[2];
  CAMPAIGNDESIGNOPPONENT OPPONENTS[2];
  CAMPAIGNDESIGNORDER ORDERS[3];
};

// A whole catalog. Slots are faction * 24 + mission. A slot whose present
// flag is false, or whose design id is 0, is empty whatever else it holds.
struct CAMPAIGNCONTENTCATALOG {
  int64_t LOADED = 0;        // a whole file was read and every check passed
  int64_t FACTIONCOUNT = 0;  // 9, or 1 (version-4 files only)
  CAMPAIGNFACTIONPROFILE PROFILES[CAMPAIGNFACTIONCOUNT];
  int64_t PROFILEPRESENT[CAMPAIGNFACTIONCOUNT] = {};
  CAMPAIGNMISSIONDEFINITION MISSIONS[CAMPAIGNCATALOGSLOTCOUNT];
  CAMPAIGNMISSIONDESIGN DESIGNS[CAMPAIGNCATALOGSLOTCOUNT];
  int64_t MISSIONPRESENT[CAMPAIGNCATALOGSLOTCOUNT] = {};
};

// The slot of a faction's mission in a catalog's arrays.
constexpr int64_t CAMPAIGNCATALOGSLOT(int64_t faction, int64_t mission) {
  return faction * CAMPAIGNMISSIONCOUNT + mission;
}
