// Ship visual profiles: everything that tells one ship symbol of the tactical
// map from another, computed from a ship's class character and template
// code: its faction (one of nine, or none), its hull kind (one of nine), a
// palette of three colours and a closed outline of 3 to 16 points. The names
// of factions, their design languages and hull kinds live here too.
//
// A profile is a fixed-size value built again for every symbol of every
// frame: nothing allocates and every table is constant. Nothing fails
// loudly; unknown characters and codes give the neutral contact.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int64_t SHIPVISUALMAXPOINTS = 16;
constexpr int64_t SHIPVISUALFACTIONS = 9;
constexpr int64_t SHIPVISUALHULLS = 9;

// A profile's faction: none, or one of the nine by its class letter.
enum : int64_t {
  SHIPVISUALFACTIONNONE = 0,
  SHIPVISUALFACTIONBASTION = 1,  // B
  SHIPVISUALFACTIONCAIRN = 2,    // C
  SHIPVISUALFACTIONSERVICE = 3,  // F, the player's own service
  SHIPVISUALFACTIONGALE = 4,     // G
  SHIPVISUALFACTIONKESTREL = 5,  // K
  SHIPVISUALFACTIONORISON = 6,   // O
  SHIPVISUALFACTIONRIME = 7,     // R
  SHIPVISUALFACTIONANOMALY = 8,  // X
  SHIPVISUALFACTIONZEPHYR = 9,   // Z
};
// A profile's hull kind. The starbase's hull is the last: drawn without
// engines.
enum : int64_t {
  SHIPVISUALHULLSHUTTLE = 0,
  SHIPVISUALHULLSCOUT = 1,
  SHIPVISUALHULLSURVEYFRIGATE = 2,
  SHIPVISUALHULLESCORT = 3,
  SHIPVISUALHULLCRUISER = 4,
  SHIPVISUALHULLTENDER = 5,
  SHIPVISUALHULLCARRIER = 6,
  SHIPVISUALHULLCOMMANDSHIP = 7,
  SHIPVISUALSTATIONHULL = 8,
};

// Outline coordinates are percentages of the symbol's radius, -100..100: x
// across the hull, y along it with negative y toward the bow; the last point
// joins the first. PALETTE is primary, secondary and engine red, green, blue.
struct SHIPVISUALPROFILE {
  int64_t FACTION = SHIPVISUALFACTIONNONE;
  int64_t HULL = SHIPVISUALHULLSHUTTLE;
  uint8_t PALETTE[9] = {};
  int64_t POINTCOUNT = 0;
  int64_t OUTLINEX[SHIPVISUALMAXPOINTS] = {};
  int64_t OUTLINEY[SHIPVISUALMAXPOINTS] = {};
};

// The whole profile; true when its outline holds 3..16 points (otherwise the
// drawing draws nothing). A class character of no faction gives way to the
// first letter of the template code. Callers pass the drawn object's index as
// the hull seed and whether it is a starbase as the station flag.
[[nodiscard]] bool SHIPVISUALBUILDPROFILE(std::string_view templateCode, int64_t classChar, int64_t hullSeed, bool station,
                            SHIPVISUALPROFILE& profile);

// B 1, C 2, F 3, G 4, K 5, O 6, R 7, X 8, Z 9; 0 for any other value.
int64_t SHIPVISUALFACTIONFORCLASS(int64_t classChar);
// The first character of the trimmed, upper-cased code when it is a faction
// letter; 0 otherwise (an empty code included).
int64_t SHIPVISUALCLASSCODEFORTEMPLATE(std::string_view templateCode);
// The hull kind from the code's words and suffix, else from the seed.
int64_t SHIPVISUALHULLFORTEMPLATE(std::string_view templateCode, int64_t hullSeed, bool station);

// "Unidentified", "neutral contact" and "Unknown Hull" for values out of range.
std::string_view SHIPVISUALFACTIONNAME(int64_t faction);
std::string_view SHIPVISUALFACTIONDESIGNNAME(int64_t faction);
std::string_view SHIPVISUALHULLNAME(int64_t hull);

// Faction 0, hull 0, no points and the default palette.
void SHIPVISUALRESETPROFILE(SHIPVISUALPROFILE& profile);
void SHIPVISUALSETPALETTE(SHIPVISUALPROFILE& profile, uint8_t primaryRed, uint8_t primaryGreen,
                          uint8_t primaryBlue, uint8_t secondaryRed, uint8_t secondaryGreen, uint8_t secondaryBlue,
                          uint8_t engineRed, uint8_t engineGreen, uint8_t engineBlue);
// The palette of the profile's faction; any other faction keeps its palette.
void SHIPVISUALAPPLYFACTIONPALETTE(SHIPVISUALPROFILE& profile);
// Appends a point clamped to -100..100; dropped once 16 points are held.
void SHIPVISUALADDOUTLINEPOINT(SHIPVISUALPROFILE& profile, int64_t x, int64_t y);
// The outline from nothing: the faction's, scaled for the hull, or the
// hull's own for a profile without faction.
void SHIPVISUALBUILDFACTIONOUTLINE(SHIPVISUALPROFILE& profile);
// Appends the hull's outline without faction, unscaled.
void SHIPVISUALBUILDNEUTRALHULLOUTLINE(SHIPVISUALPROFILE& profile);
// Every held point x * width % / 100 and y * length % / 100, truncated toward 0.
void SHIPVISUALSCALEFACTIONOUTLINEFORHULL(SHIPVISUALPROFILE& profile);
int64_t SHIPVISUALHULLWIDTHPERCENTAGE(int64_t hull);
int64_t SHIPVISUALHULLLENGTHPERCENTAGE(int64_t hull);
