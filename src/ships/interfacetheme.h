// Faction interface themes: each of the nine factions' look of the interface
// (a whole GUI colour theme and seven further colours for the backdrop,
// headings, text and the tactical map), the fixed look shown with the
// earlier game's content, and the rule that picks the faction a screen
// wears: the one most ships of a team belong to, ties broken by a fixed rank.
//
// Only the theme record type comes from the platform; nothing here installs
// a theme (the front end does, with THEME_SETCURRENT), so the ships library
// links nothing of the platform. No procedure reports an error: out-of-range
// factions, teams, ships and counts give faction 3.
#pragma once
#include <cstdint>
#include <string>

#include "platform/theme.h"
#include "rules/records.h"

constexpr int64_t INTERFACETHEMECOUNTERS = 10;  // indexed by faction 0..9; 0 is never counted
constexpr int64_t INTERFACETHEMEFALLBACKFACTION = 3;

struct INTERFACETHEMEPROFILE {
  int64_t FACTION = 0;     // 1..9
  std::string DESIGNNAME;  // the faction's design language, or "DOS compatibility"
  THEMECOLORS THEME = {};
  uint32_t BACKGROUND = 0;     // the whole screen, cleared before a frame
  uint32_t HEADINGTEXT = 0;
  uint32_t BODYTEXT = 0;       // always the theme's TEXT
  uint32_t SECONDARYTEXT = 0;
  uint32_t RESERVEDCOLOR = 0;  // carried with the profile; no screen reads it
  uint32_t MAPFILL = 0;        // the tactical map and the movement close-up
  uint32_t MAPGRID = 0;
};

// Faction 1..9: fills the faction's look and answers true. Any other value:
// false, the profile untouched. Only the fields of the look are written;
// the theme's other colours, style and mode stay as they were.
[[nodiscard]] bool INTERFACETHEMEBUILDPROFILE(int64_t faction, INTERFACETHEMEPROFILE& profile);
// The look of the earlier game's content (faction 3, tag 0).
void INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(INTERFACETHEMEPROFILE& profile);
// TEXT and BODYTEXT to `text`, HIGHLIGHTTEXT to `highlightText`.
void INTERFACETHEMESETCOMMONTEXT(INTERFACETHEMEPROFILE& profile, uint32_t text, uint32_t highlightText);

// The majority faction of the ships whose world object stands on `team`.
int64_t INTERFACETHEMEFACTIONFORTEAM(const GAMESTATE& state, int64_t team);
// The faction of ship `ship`.
int64_t INTERFACETHEMEFACTIONFORSHIP(const GAMESTATE& state, int64_t ship);
// The faction of a class character; the fallback faction for a class of none.
int64_t INTERFACETHEMEFACTIONFORCLASS(int64_t classChar);

void INTERFACETHEMECLEARCOUNTS(int64_t (&counters)[INTERFACETHEMECOUNTERS]);
// One ship of the class's faction; a class of no faction counts nothing, and
// a counter stops at 2147483647.
void INTERFACETHEMECOUNTCLASS(int64_t (&counters)[INTERFACETHEMECOUNTERS], int64_t classChar);
// The faction with the most ships, a tie to the smaller rank; 3 when none.
int64_t INTERFACETHEMESELECTMAJORITY(const int64_t (&counters)[INTERFACETHEMECOUNTERS]);
// The tie-break rank: 8 0, 1 1, 2 2, 4 3, 3 4, 5 5, 6 6, 7 7, 9 8, any other 9.
int64_t INTERFACETHEMEALPHABETICALRANK(int64_t faction);
