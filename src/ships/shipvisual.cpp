// Ship visual profiles: the constant faction and hull tables and the
// procedures that assemble a profile from them.
#include "ships/shipvisual.h"

#include "common/ascii.h"

namespace {

// Turns a class character, a template code and a seed into the colours and outline of one ship
// symbol. SHIPVISUALBUILDPROFILE drives the path: it resets the profile, settles the faction and
// then the hull, and only then picks palette and outline, because those two steps read FACTION and
// HULL back from the profile. A known faction brings its own outline, stretched to the hull's
// proportions; without one the hull's own outline is used as it stands. The tables are constant
// and nothing is kept between calls, so equal arguments give equal profiles.
struct SHIPVISUALPOINT {
  int8_t X, Y;
};

// COUNT has to agree with the points listed: a smaller one drops the tail of the shape, a larger
// one adds the zero-filled slots behind it as points at the centre.
struct SHIPVISUALOUTLINE {
  int64_t COUNT;
  SHIPVISUALPOINT POINTS[SHIPVISUALMAXPOINTS];
};

// A row's place is its faction number less one, so rows cannot be reordered without renumbering
// the factions. LETTER must be upper case, since it is compared exactly.
struct SHIPVISUALFACTIONROW {
  char LETTER;
  const char* NAME;
  const char* DESIGN;
  uint8_t PALETTE[9];
  SHIPVISUALOUTLINE OUTLINE;
};

// Factions 1..9 in order.
constexpr SHIPVISUALFACTIONROW SHIPVISUALFACTIONTABLE[SHIPVISUALFACTIONS] = {
    {'B', "Bastion", "armored citadel", {225, 82, 54, 255, 184, 72, 255, 64, 32},
     {12, {{-44, -82}, {44, -82}, {78, -54}, {100, -8}, {94, 70}, {55, 88}, {24, 70}, {-24, 70}, {-55, 88},
           {-94, 70}, {-100, -8}, {-78, -54}}}},
    {'C', "Cairn", "archive spine", {82, 226, 158, 222, 255, 232, 72, 205, 112},
     {12, {{0, -100}, {28, -62}, {18, -34}, {50, 0}, {23, 33}, {34, 70}, {0, 100}, {-34, 70}, {-23, 33}, {-50, 0},
           {-18, -34}, {-28, -62}}}},
    {'F', "Vardane Service", "modular service frame", {92, 210, 255, 225, 245, 255, 90, 140, 255},
     {12, {{0, -100}, {30, -56}, {68, -28}, {54, 4}, {86, 54}, {26, 74}, {0, 58}, {-26, 74}, {-86, 54}, {-54, 4},
           {-68, -28}, {-30, -56}}}},
    {'G', "Gale", "swept pressure wing", {168, 242, 88, 244, 255, 188, 112, 255, 124},
     {12, {{-18, -100}, {34, -72}, {78, -24}, {100, 28}, {45, 12}, {72, 70}, {18, 52}, {-12, 88}, {-35, 44},
           {-80, 60}, {-55, 4}, {-76, -56}}}},
    {'K', "Kestrel", "convoy raptor", {255, 166, 48, 255, 224, 116, 255, 72, 34},
     {12, {{0, -90}, {21, -56}, {100, -16}, {58, 20}, {86, 78}, {20, 52}, {0, 96}, {-20, 52}, {-86, 78}, {-58, 20},
           {-100, -16}, {-21, -56}}}},
    {'O', "Orison", "harmonic shell", {205, 130, 255, 245, 220, 255, 130, 90, 255},
     {10, {{0, -100}, {49, -78}, {79, -32}, {74, 22}, {45, 74}, {0, 100}, {-45, 74}, {-74, 22}, {-79, -32},
           {-49, -78}}}},
    {'R', "Rime", "thermal crystal", {92, 148, 255, 210, 236, 255, 72, 232, 255},
     {10, {{0, -100}, {20, -54}, {14, 18}, {44, 72}, {16, 61}, {0, 100}, {-16, 61}, {-44, 72}, {-14, 18},
           {-20, -54}}}},
    {'X', "Anomaly", "negotiated cluster", {255, 80, 200, 255, 190, 235, 180, 80, 255},
     {12, {{-12, -100}, {35, -62}, {28, -20}, {92, -2}, {45, 28}, {68, 78}, {8, 55}, {-30, 95}, {-25, 42},
           {-78, 55}, {-52, 0}, {-88, -45}}}},
    {'Z', "Zephyr", "solar sail rig", {54, 232, 205, 255, 220, 112, 56, 166, 255},
     {13, {{-10, -100}, {10, -100}, {25, -32}, {100, -60}, {88, 30}, {38, 12}, {46, 80}, {0, 56}, {-46, 80},
           {-38, 12}, {-88, 30}, {-100, -60}, {-25, -32}}}},
};

// WIDTH and LENGTH are percentages that shape a faction's outline for this hull. OUTLINE is used
// only for a profile without faction and already has the hull's proportions, so the percentages
// are not applied to it.
struct SHIPVISUALHULLROW {
  const char* NAME;
  int64_t WIDTH, LENGTH;
  SHIPVISUALOUTLINE OUTLINE;
};

// Hull kinds 0..8 in order.
constexpr SHIPVISUALHULLROW SHIPVISUALHULLTABLE[SHIPVISUALHULLS] = {
    {"Shuttle", 62, 72, {6, {{0, -80}, {58, 15}, {38, 72}, {0, 55}, {-38, 72}, {-58, 15}}}},
    {"Scout", 50, 100, {6, {{0, -100}, {38, 65}, {10, 48}, {0, 78}, {-10, 48}, {-38, 65}}}},
    {"Survey Frigate", 74, 95,
     {10, {{0, -100}, {20, -25}, {70, 35}, {42, 30}, {28, 75}, {0, 55}, {-28, 75}, {-42, 30}, {-70, 35},
           {-20, -25}}}},
    {"Escort", 88, 92,
     {12, {{0, -100}, {28, -20}, {82, 15}, {45, 30}, {65, 78}, {12, 52}, {0, 78}, {-12, 52}, {-65, 78}, {-45, 30},
           {-82, 15}, {-28, -20}}}},
    {"Cruiser", 84, 90,
     {10, {{0, -100}, {45, -45}, {80, 15}, {65, 60}, {20, 78}, {0, 60}, {-20, 78}, {-65, 60}, {-80, 15},
           {-45, -45}}}},
    {"Tender", 100, 80,
     {11, {{-22, -90}, {22, -90}, {42, -35}, {85, -15}, {85, 68}, {28, 68}, {0, 88}, {-28, 68}, {-85, 68},
           {-85, -15}, {-42, -35}}}},
    {"Carrier", 100, 94,
     {12, {{0, -95}, {22, -65}, {38, -65}, {88, -15}, {88, 75}, {38, 75}, {20, 45}, {-20, 45}, {-38, 75},
           {-88, 75}, {-88, -15}, {-38, -65}}}},
    {"Command Ship", 94, 100,
     {12, {{0, -100}, {25, -55}, {70, -42}, {48, 0}, {82, 50}, {22, 70}, {0, 92}, {-22, 70}, {-82, 50}, {-48, 0},
           {-70, -42}, {-25, -55}}}},
    {"Station", 100, 100,
     {12, {{-30, -100}, {30, -100}, {30, -40}, {100, -40}, {100, 40}, {30, 40}, {30, 100}, {-30, 100}, {-30, 40},
           {-100, 40}, {-100, -40}, {-30, -40}}}},
};

// Stays in force for a profile without faction, because the faction palette step then changes
// nothing.
constexpr uint8_t SHIPVISUALDEFAULTPALETTE[9] = {180, 190, 205, 235, 240, 245, 100, 180, 255};
// Used for a hull outside 0..8; the pair equals the Cruiser row's 84 and 90.
constexpr int64_t SHIPVISUALUNKNOWNHULLWIDTH = 84;
constexpr int64_t SHIPVISUALUNKNOWNHULLLENGTH = 90;

// The hull a code's suffix names, checked in this order; -1 for none.
struct SHIPVISUALSUFFIX {
  const char* SUFFIX;
  int64_t HULL;
};
// The suffixes are all different and two letters long, so a code can end in at most one of them.
// The order would start to matter if one suffix were the ending of another.
constexpr SHIPVISUALSUFFIX SHIPVISUALSUFFIXES[] = {
    {"FF", SHIPVISUALHULLSURVEYFRIGATE}, {"DD", SHIPVISUALHULLESCORT}, {"ML", SHIPVISUALHULLTENDER},
    {"MS", SHIPVISUALHULLSCOUT}, {"BB", SHIPVISUALHULLCARRIER}, {"BC", SHIPVISUALHULLCOMMANDSHIP},
    {"CA", SHIPVISUALHULLCRUISER}, {"CL", SHIPVISUALHULLCRUISER}, {"CS", SHIPVISUALHULLCRUISER},
    {"CU", SHIPVISUALHULLCRUISER}};

// The hull a word in the code names, after the station rule, first match wins.
struct SHIPVISUALWORD {
  const char* WORD;
  int64_t HULL;
};
// The order decides for a code that holds two words: one with both TENDER and SCOUT becomes a
// scout, since SCOUT stands earlier. Words must be upper case, as only the code's letters are
// folded.
constexpr SHIPVISUALWORD SHIPVISUALWORDS[] = {
    {"SHUTTLE", SHIPVISUALHULLSHUTTLE}, {"CUTTER", SHIPVISUALHULLSCOUT}, {"SCOUT", SHIPVISUALHULLSCOUT},
    {"SURVEY", SHIPVISUALHULLSURVEYFRIGATE}, {"ESCORT", SHIPVISUALHULLESCORT}, {"TENDER", SHIPVISUALHULLTENDER},
    {"CARRIER", SHIPVISUALHULLCARRIER}, {"COMMAND", SHIPVISUALHULLCOMMANDSHIP}};

// Seed remainders 0..6 to hulls: never the shuttle or the station.
constexpr int64_t SHIPVISUALSEEDHULL[7] = {
    SHIPVISUALHULLCRUISER, SHIPVISUALHULLESCORT, SHIPVISUALHULLSCOUT, SHIPVISUALHULLSURVEYFRIGATE, SHIPVISUALHULLTENDER,
    SHIPVISUALHULLCARRIER, SHIPVISUALHULLCOMMANDSHIP};

// Guards the index faction - 1; faction 0 means none and has no row.
bool factionIsKnown(int64_t faction) { return faction >= 1 && faction <= SHIPVISUALFACTIONS; }
// Hulls count from 0, unlike factions, and index their table directly.
bool hullIsKnown(int64_t hull) { return hull >= 0 && hull < SHIPVISUALHULLS; }

// Whether `text` holds the upper-case `word` at `at`, letters compared
// without case. A profile is built for every symbol of every frame, so the
// code is never copied into an upper-cased string.
bool holdsAt(std::string_view text, size_t at, std::string_view word) {
  // Keeps text[at + i] inside the view; a word that would run past the end does not match.
  if (at + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (VDASCIIUPPER(text[at + i]) != word[i]) return false;
  return true;
}

bool holdsWord(std::string_view text, std::string_view word) {
  // The length is added to the position rather than subtracted from the text size, which is
  // unsigned and would wrap for a text shorter than the word: "CA" against "STATION" tests 7 <= 2
  // and ends at once.
  for (size_t at = 0; at + word.size() <= text.size(); ++at)
    if (holdsAt(text, at, word)) return true;
  return false;
}

// The size test must come first, as the unsigned subtraction would wrap for a short text. "KCA"
// with "CA" compares from position 1, and a code that is nothing but the suffix matches too.
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && holdsAt(text, text.size() - suffix.size(), suffix);
}

// Adds behind the points already held, so a caller that wants only this outline sets POINTCOUNT to
// 0 first.
void appendOutline(SHIPVISUALPROFILE& profile, const SHIPVISUALOUTLINE& outline) {
  for (int64_t i = 0; i < outline.COUNT; ++i)
    SHIPVISUALADDOUTLINEPOINT(profile, outline.POINTS[i].X, outline.POINTS[i].Y);
}

}  // namespace

// Case is not folded here: 'K' sits in row 4 and gives 5, while 'k' gives 0.
int64_t SHIPVISUALFACTIONFORCLASS(int64_t classChar) {
  for (int64_t f = 0; f < SHIPVISUALFACTIONS; ++f)
    if (classChar == SHIPVISUALFACTIONTABLE[f].LETTER) return f + 1;
  return 0;
}

int64_t SHIPVISUALCLASSCODEFORTEMPLATE(std::string_view templateCode) {
  const std::string_view code = VDTRIM(templateCode);
  // Must stay ahead of code[0], which may not be read from an empty view.
  if (code.empty()) return 0;
  const char first = VDASCIIUPPER(code[0]);
  // The result is the upper-case letter, not the faction number; the profile builder maps it to a
  // number afterwards.
  return SHIPVISUALFACTIONFORCLASS(first) != 0 ? first : 0;
}

// Goes from the strongest evidence to the weakest: station, word, suffix, seed. "KCA" ends in CA
// and is a cruiser, but "SCOUTCA" is a scout because words are tried before suffixes. Words match
// anywhere in the code, even inside a longer word.
int64_t SHIPVISUALHULLFORTEMPLATE(std::string_view templateCode, int64_t hullSeed, bool station) {
  const std::string_view code = VDTRIM(templateCode);
  if (station || holdsWord(code, "STATION") || endsWith(code, "SB")) return SHIPVISUALSTATIONHULL;
  for (const SHIPVISUALWORD& w : SHIPVISUALWORDS)
    if (holdsWord(code, w.WORD)) return w.HULL;
  for (const SHIPVISUALSUFFIX& s : SHIPVISUALSUFFIXES)
    if (endsWith(code, s.SUFFIX)) return s.HULL;
  // Taken in 0..6 for negative seeds too: -1 gives 6.
  const int64_t r = ((hullSeed % 7) + 7) % 7;
  // A seed of 9 leaves 2, a scout. An object keeps its hull from frame to frame as long as its
  // seed and code stay the same.
  return SHIPVISUALSEEDHULL[r];
}

// The view points at a string literal, so it stays valid for the whole run and callers need not
// copy it.
std::string_view SHIPVISUALFACTIONNAME(int64_t faction) {
  return factionIsKnown(faction) ? SHIPVISUALFACTIONTABLE[faction - 1].NAME : "Unidentified";
}

std::string_view SHIPVISUALFACTIONDESIGNNAME(int64_t faction) {
  return factionIsKnown(faction) ? SHIPVISUALFACTIONTABLE[faction - 1].DESIGN : "neutral contact";
}

std::string_view SHIPVISUALHULLNAME(int64_t hull) {
  return hullIsKnown(hull) ? SHIPVISUALHULLTABLE[hull].NAME : "Unknown Hull";
}

int64_t SHIPVISUALHULLWIDTHPERCENTAGE(int64_t hull) {
  return hullIsKnown(hull) ? SHIPVISUALHULLTABLE[hull].WIDTH : SHIPVISUALUNKNOWNHULLWIDTH;
}

int64_t SHIPVISUALHULLLENGTHPERCENTAGE(int64_t hull) {
  return hullIsKnown(hull) ? SHIPVISUALHULLTABLE[hull].LENGTH : SHIPVISUALUNKNOWNHULLLENGTH;
}

// Both the reset and the faction step write the palette through here, which keeps one order of the
// nine bytes for the two tables.
void SHIPVISUALSETPALETTE(SHIPVISUALPROFILE& profile, uint8_t primaryRed, uint8_t primaryGreen,
                          uint8_t primaryBlue, uint8_t secondaryRed, uint8_t secondaryGreen, uint8_t secondaryBlue,
                          uint8_t engineRed, uint8_t engineGreen, uint8_t engineBlue) {
  const uint8_t palette[9] = {primaryRed,     primaryGreen, primaryBlue, secondaryRed, secondaryGreen,
                              secondaryBlue, engineRed,    engineGreen, engineBlue};
  for (int i = 0; i < 9; ++i) profile.PALETTE[i] = palette[i];
}

void SHIPVISUALRESETPROFILE(SHIPVISUALPROFILE& profile) {
  // Has to precede the palette, since it zeroes all nine colour bytes along with the old points.
  profile = SHIPVISUALPROFILE{};
  const uint8_t* p = SHIPVISUALDEFAULTPALETTE;
  SHIPVISUALSETPALETTE(profile, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
}

void SHIPVISUALAPPLYFACTIONPALETTE(SHIPVISUALPROFILE& profile) {
  // Leaves the colours the reset put there, so the reset must have run before.
  if (!factionIsKnown(profile.FACTION)) return;
  const uint8_t* p = SHIPVISUALFACTIONTABLE[profile.FACTION - 1].PALETTE;
  SHIPVISUALSETPALETTE(profile, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
}

void SHIPVISUALADDOUTLINEPOINT(SHIPVISUALPROFILE& profile, int64_t x, int64_t y) {
  const int64_t n = profile.POINTCOUNT;
  // The count serves as the array index, so it is tested at both ends before any write.
  if (n < 0 || n >= SHIPVISUALMAXPOINTS) return;
  // An x of 120 is stored as 100 and one of -130 as -100; the point is kept, only pulled to the
  // edge.
  const auto clamp = [](int64_t v) { return v < -100 ? -100 : (v > 100 ? 100 : v); };
  profile.OUTLINEX[n] = clamp(x);
  profile.OUTLINEY[n] = clamp(y);
  profile.POINTCOUNT = n + 1;
}

// Does not clear the outline; SHIPVISUALBUILDFACTIONOUTLINE does that beforehand. An unknown hull
// adds no point.
void SHIPVISUALBUILDNEUTRALHULLOUTLINE(SHIPVISUALPROFILE& profile) {
  if (!hullIsKnown(profile.HULL)) return;
  appendOutline(profile, SHIPVISUALHULLTABLE[profile.HULL].OUTLINE);
}

// Works in place, so it may run only once per outline: at width 62 an x of 100 becomes 62, and a
// second pass would make it 38.
void SHIPVISUALSCALEFACTIONOUTLINEFORHULL(SHIPVISUALPROFILE& profile) {
  const int64_t width = SHIPVISUALHULLWIDTHPERCENTAGE(profile.HULL);
  const int64_t length = SHIPVISUALHULLLENGTHPERCENTAGE(profile.HULL);
  // Limits the loop to the arrays even if the profile arrives with a count outside 0..16.
  const int64_t n = profile.POINTCOUNT < 0 ? 0 : (profile.POINTCOUNT > SHIPVISUALMAXPOINTS ? SHIPVISUALMAXPOINTS
                                                                                           : profile.POINTCOUNT);
  // C++ division truncates toward zero: -44 * 62 / 100 is -27.
  for (int64_t i = 0; i < n; ++i) {
    // The product comes before the division; dividing first would turn every coordinate short of
    // 100 into 0.
    profile.OUTLINEX[i] = profile.OUTLINEX[i] * width / 100;
    profile.OUTLINEY[i] = profile.OUTLINEY[i] * length / 100;
  }
}

void SHIPVISUALBUILDFACTIONOUTLINE(SHIPVISUALPROFILE& profile) {
  // Drops the points of an earlier build; without it the new outline would be added behind the old
  // one.
  profile.POINTCOUNT = 0;
  if (factionIsKnown(profile.FACTION)) {
    appendOutline(profile, SHIPVISUALFACTIONTABLE[profile.FACTION - 1].OUTLINE);
    // Bastion's first point (-44, -82) on a cruiser becomes (-36, -73).
    SHIPVISUALSCALEFACTIONOUTLINEFORHULL(profile);
  } else {
    SHIPVISUALBUILDNEUTRALHULLOUTLINE(profile);
  }
}

bool SHIPVISUALBUILDPROFILE(std::string_view templateCode, int64_t classChar, int64_t hullSeed, bool station,
                            SHIPVISUALPROFILE& profile) {
  SHIPVISUALRESETPROFILE(profile);
  // A class character 'Q' belongs to no faction, so with the code "KCA" the 'K' decides: faction
  // 5, hull cruiser. A valid class character wins over the code's letter, but the hull still comes
  // from the code.
  const int64_t character =
      SHIPVISUALFACTIONFORCLASS(classChar) != 0 ? classChar : SHIPVISUALCLASSCODEFORTEMPLATE(templateCode);
  profile.FACTION = SHIPVISUALFACTIONFORCLASS(character);
  profile.HULL = SHIPVISUALHULLFORTEMPLATE(templateCode, hullSeed, station);
  SHIPVISUALAPPLYFACTIONPALETTE(profile);
  SHIPVISUALBUILDFACTIONOUTLINE(profile);
  // Fewer than three points enclose no area.
  return profile.POINTCOUNT >= 3 && profile.POINTCOUNT <= SHIPVISUALMAXPOINTS;
}
