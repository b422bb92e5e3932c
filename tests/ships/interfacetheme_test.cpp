// Faction interface themes: the looks of the nine factions and of the
// earlier game's content, the fields they leave alone, and the majority
// count that picks a team's faction.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ships/interfacetheme.h"
#include "ships/setup.h"

namespace {

// Compares raw bytes, so theme fields that no test names count too. This and the memset in Marked
// work only while THEMECOLORS is plain data; a string or another owning member would break both.
bool SameTheme(const THEMECOLORS& a, const THEMECOLORS& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Goes field by field because DESIGNNAME is a string, whose bytes say nothing reliable about
// equality. A field added to the profile must be added here and in Marked, or a stray write to it
// goes unnoticed.
bool SameProfile(const INTERFACETHEMEPROFILE& a, const INTERFACETHEMEPROFILE& b) {
  return a.FACTION == b.FACTION && a.DESIGNNAME == b.DESIGNNAME && SameTheme(a.THEME, b.THEME) &&
         a.BACKGROUND == b.BACKGROUND && a.HEADINGTEXT == b.HEADINGTEXT && a.BODYTEXT == b.BODYTEXT &&
         a.SECONDARYTEXT == b.SECONDARYTEXT && a.RESERVEDCOLOR == b.RESERVEDCOLOR && a.MAPFILL == b.MAPFILL &&
         a.MAPGRID == b.MAPGRID;
}

// Every field of the record set to a marker value.
INTERFACETHEMEPROFILE Marked() {
  INTERFACETHEMEPROFILE p;
  // No faction has this number, so it cannot be mistaken for a value that a builder wrote.
  p.FACTION = 77;
  p.DESIGNNAME = "marker";
  // Each four-byte field then reads 0x5A5A5A5A, which differs from the zeros of a fresh profile
  // and from the colours expected below.
  std::memset(&p.THEME, 0x5A, sizeof p.THEME);
  p.BACKGROUND = p.HEADINGTEXT = p.BODYTEXT = p.SECONDARYTEXT = 1;
  p.RESERVEDCOLOR = p.MAPFILL = p.MAPGRID = 2;
  return p;
}

}  // namespace

// Samples both ends and the middle of the range 1 to 9. Faction 1 uses one colour for emphasis and
// heading, so only factions 5 and 9 would reveal those two being swapped.
TEST(InterfaceTheme, FactionLooks) {
  struct Case {
    int64_t faction;
    const char* design;
    uint32_t background, face, text, highlight, emphasis, heading, secondary, grid;
  };
  const Case cases[] = {
      {1, "armored citadel", 0xFF120C0B, 0xFF58281C, 0xFFFFEAD2, 0xFFE15236, 0xFFFFB848, 0xFFFFB848, 0xFFCDA68C,
       0xFF683426},
      {5, "convoy raptor", 0xFF181008, 0xFF6C3B13, 0xFFFFECC4, 0xFFF28F24, 0xFFFFCC52, 0xFFFFC34C, 0xFFDCB178,
       0xFF693D18},
      {9, "solar sail rig", 0xFF071819, 0xFF195B56, 0xFFDEFFF8, 0xFF26CCB8, 0xFFFAAB46, 0xFF64EED7, 0xFF9BD3CA,
       0xFF235B58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faction);
    INTERFACETHEMEPROFILE p;
    ASSERT_TRUE(INTERFACETHEMEBUILDPROFILE(c.faction, p));
    EXPECT_EQ(p.FACTION, c.faction);
    EXPECT_EQ(p.DESIGNNAME, c.design);
    EXPECT_EQ(p.BACKGROUND, c.background);
    EXPECT_EQ(p.THEME.FACE, c.face);
    EXPECT_EQ(p.THEME.TEXT, c.text);
    // The text colour is kept in two places, in the theme and in the profile, and a builder has to
    // set both alike.
    EXPECT_EQ(p.BODYTEXT, c.text);
    EXPECT_EQ(p.THEME.HIGHLIGHT, c.highlight);
    EXPECT_EQ(p.THEME.EMPHASIS, c.emphasis);
    EXPECT_EQ(p.HEADINGTEXT, c.heading);
    EXPECT_EQ(p.SECONDARYTEXT, c.secondary);
    EXPECT_EQ(p.MAPGRID, c.grid);
    // The reserved colour and the map fill are the same for each faction tested here, unlike the
    // columns of the table.
    EXPECT_EQ(p.RESERVEDCOLOR, 0xFFFFDC78u);
    EXPECT_EQ(p.MAPFILL, 0xFF000000u);
    EXPECT_EQ(p.THEME.TAG, c.faction);
    // Fields no builder writes stay zero in a fresh profile.
    EXPECT_EQ(p.THEME.MENUFACE, 0u);
    EXPECT_EQ(p.THEME.FLATFACE, 0u);
    EXPECT_EQ(p.THEME.STYLE, 0);
    EXPECT_EQ(p.THEME.MODE, 0);
  }
}

TEST(InterfaceTheme, FactionsOutsideOneToNineAreRefused) {
  for (int64_t faction : {int64_t{0}, int64_t{10}, int64_t{-1}}) {
    SCOPED_TRACE(faction);
    // The marker values make a partial write visible: a refused build must leave the whole profile
    // as it was, not half filled or cleared.
    INTERFACETHEMEPROFILE p = Marked();
    const INTERFACETHEMEPROFILE before = p;
    EXPECT_FALSE(INTERFACETHEMEBUILDPROFILE(faction, p));
    EXPECT_TRUE(SameProfile(p, before));
  }
}

TEST(InterfaceTheme, CompatibilityLook) {
  INTERFACETHEMEPROFILE p;
  INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(p);
  // The compatibility look reports faction 3 but has TAG 0, whereas a look built for a faction
  // carries its number in TAG as well.
  EXPECT_EQ(p.FACTION, 3);
  EXPECT_EQ(p.DESIGNNAME, "DOS compatibility");
  EXPECT_EQ(p.BACKGROUND, 0xFF0000AAu);
  EXPECT_EQ(p.THEME.WINDOW, 0xFFAAAAAAu);
  EXPECT_EQ(p.THEME.HIGHLIGHT, 0xFF00AAAAu);
  EXPECT_EQ(p.THEME.TEXT, 0xFFFFFFFFu);
  EXPECT_EQ(p.THEME.HIGHLIGHTTEXT, 0xFF000000u);
  EXPECT_EQ(p.RESERVEDCOLOR, 0xFF00FFFFu);
  EXPECT_EQ(p.MAPFILL, 0xFF000000u);
  EXPECT_EQ(p.MAPGRID, 0xFF0064AAu);
  EXPECT_EQ(p.THEME.TAG, 0);
}

// Faction 2 over a compatibility look: every colour of the table changes,
// the fields the builders never write keep what they held.
TEST(InterfaceTheme, BuildingOverACompatibilityLook) {
  // The order gives three layers: markers, then the compatibility look, then faction 2. A marker
  // that survives to the end was written by neither builder.
  INTERFACETHEMEPROFILE p = Marked();
  INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(p);
  ASSERT_TRUE(INTERFACETHEMEBUILDPROFILE(2, p));
  EXPECT_EQ(p.FACTION, 2);
  EXPECT_EQ(p.DESIGNNAME, "archive spine");
  EXPECT_EQ(p.BACKGROUND, 0xFF081411u);
  EXPECT_EQ(p.THEME.FACE, 0xFF1C4A39u);
  EXPECT_EQ(p.THEME.SHADOW, 0xFF0A221Bu);
  EXPECT_EQ(p.THEME.WINDOW, 0xFF387658u);
  EXPECT_EQ(p.THEME.TEXT, 0xFFE0FFEBu);
  EXPECT_EQ(p.BODYTEXT, 0xFFE0FFEBu);
  EXPECT_EQ(p.THEME.HIGHLIGHTTEXT, 0xFFF6FFFAu);
  EXPECT_EQ(p.THEME.HIGHLIGHT, 0xFF52E29Eu);
  EXPECT_EQ(p.THEME.BORDER, 0xFF48AA7Cu);
  EXPECT_EQ(p.THEME.PANEL, 0xFF0D231Du);
  EXPECT_EQ(p.THEME.EMPHASIS, 0xFFB0EBBEu);
  EXPECT_EQ(p.HEADINGTEXT, 0xFF7EF4B8u);
  EXPECT_EQ(p.SECONDARYTEXT, 0xFF9ACAAEu);
  EXPECT_EQ(p.MAPGRID, 0xFF265C46u);
  EXPECT_EQ(p.RESERVEDCOLOR, 0xFFFFDC78u);
  EXPECT_EQ(p.THEME.TAG, 2);
  const INTERFACETHEMEPROFILE marked = Marked();
  EXPECT_EQ(p.THEME.FLATFACE, marked.THEME.FLATFACE);
  EXPECT_EQ(p.THEME.MENUFACE, marked.THEME.MENUFACE);
  EXPECT_EQ(p.THEME.TITLETEXT, marked.THEME.TITLETEXT);
  EXPECT_EQ(p.THEME.STYLE, marked.THEME.STYLE);
  EXPECT_EQ(p.THEME.MODE, marked.THEME.MODE);
  EXPECT_EQ(std::memcmp(p.THEME.CLASSIC, marked.THEME.CLASSIC, sizeof p.THEME.CLASSIC), 0);
  EXPECT_EQ(std::memcmp(p.THEME.SYNTAX, marked.THEME.SYNTAX, sizeof p.THEME.SYNTAX), 0);
  // A copy is a whole copy, the name included.
  INTERFACETHEMEPROFILE copy = p;
  // Changes only the copy; if the two profiles shared the name, the original would gain the "!"
  // too.
  copy.DESIGNNAME += "!";
  EXPECT_EQ(p.DESIGNNAME, "archive spine");
}

// The highest counter wins, and among equal counters the lowest alphabetical rank. With factions 3
// and 4 at one ship each, their ranks are 4 and 3, so faction 4 wins although it comes later by
// number. Without any counted ship the answer is 3.
TEST(InterfaceTheme, MajorityAndTieBreak) {
  struct Case { const char* what; int64_t counts[10]; int64_t faction; };
  const Case cases[] = {
      {"no ships", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},
      {"1 and 8 tie at 2: rank 0 wins", {0, 2, 0, 0, 0, 0, 0, 0, 2, 0}, 8},
      {"3 and 4 tie at 1: rank 3 wins", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0}, 4},
      {"4 and 5 tie at 1: the later rank 5 loses", {0, 0, 0, 0, 1, 1, 0, 0, 0, 0}, 4},
      {"9 has 3, 8 has 2", {0, 0, 0, 0, 0, 0, 0, 0, 2, 3}, 9},
      {"index 0 is never a faction", {5, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 5},
      {"one ship of faction 7", {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 7},
      {"faction 1, the first, beats 3", {0, 2, 0, 1, 0, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t counters[INTERFACETHEMECOUNTERS];
    // The index is the faction number, so index 0 belongs to no faction; in one case it holds 5
    // and still loses to a single ship of faction 5.
    for (int i = 0; i < 10; ++i) counters[i] = c.counts[i];
    EXPECT_EQ(INTERFACETHEMESELECTMAJORITY(counters), c.faction);
  }
  const int64_t ranks[10] = {9, 1, 2, 4, 3, 5, 6, 7, 0, 8};
  for (int64_t f = 0; f < 10; ++f) EXPECT_EQ(INTERFACETHEMEALPHABETICALRANK(f), ranks[f]) << f;
  // Numbers outside the table share rank 9 with index 0, behind the nine factions with their ranks
  // 0 to 8.
  EXPECT_EQ(INTERFACETHEMEALPHABETICALRANK(10), 9);
  EXPECT_EQ(INTERFACETHEMEALPHABETICALRANK(-4), 9);
}

TEST(InterfaceTheme, CountingClasses) {
  int64_t counters[INTERFACETHEMECOUNTERS];
  // Filled with 9 first, so that a counter missed by the clearing would show.
  for (int64_t& c : counters) c = 9;
  INTERFACETHEMECLEARCOUNTS(counters);
  for (int64_t c : counters) EXPECT_EQ(c, 0);
  for (int64_t classChar : {int64_t{'B'}, int64_t{'Z'}, int64_t{'Z'}, int64_t{'q'}, int64_t{0}, int64_t{-1},
                            int64_t{'Z' + 256}})
    INTERFACETHEMECOUNTCLASS(counters, classChar);
  // B counts for faction 1 and the two Z for faction 9. The other characters are ignored and not
  // gathered at index 0. 'Z' + 256 is 346; cut down to one byte it would be Z again and make the
  // last counter 3.
  const int64_t expected[10] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 2};
  for (int f = 0; f < 10; ++f) EXPECT_EQ(counters[f], expected[f]) << f;
  // Counting stops at 2147483647 although the counters are 64 bits wide: the first K reaches that
  // value and the second leaves it there.
  counters[5] = 2147483646;
  INTERFACETHEMECOUNTCLASS(counters, 'K');
  EXPECT_EQ(counters[5], 2147483647);
  INTERFACETHEMECOUNTCLASS(counters, 'K');
  EXPECT_EQ(counters[5], 2147483647);
}

TEST(InterfaceTheme, FactionOfTeamsAndShips) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*game, 4));  // classes F, K, F, K on team 0
  // TEAM is indexed by world object, not by ship number, hence the way through WORLDOBJECT. Moving
  // both K ships to team 2 leaves two F ships on team 0, so the teams give 3 and 5.
  game->TEAM[game->SHIPS[1].WORLDOBJECT] = 2;
  game->TEAM[game->SHIPS[3].WORLDOBJECT] = 2;
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, 0), 3);
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, 2), 5);
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, 1), 3);  // a team without ships
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, 8), 3);
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, -1), 3);
  {
    // A team whose one ship stands in world slot 0.
    auto alone = std::make_unique<GAMESTATE>(*game);
    ASSERT_EQ(alone->SHIPS[0].WORLDOBJECT, 0);
    alone->TEAM[0] = 4;
    // K gives 5, which cannot be confused with the 3 returned when no ship is found.
    alone->SHIPS[0].CLASSCHAR = 'K';
    EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*alone, 4), 5);
    // the last team there is, and the first past it
    alone->TEAM[0] = GAMEMAXTEAMS - 1;
    EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*alone, GAMEMAXTEAMS - 1), 5);
    // The ship really carries this team number, so the 3 must come from the range check on the
    // team and not from a lack of ships.
    alone->TEAM[0] = GAMEMAXTEAMS;
    EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*alone, GAMEMAXTEAMS), 3);
  }
  // A ship whose world object is -1 or past the world count is not counted.
  game->SHIPS[1].WORLDOBJECT = -1;
  game->SHIPS[3].WORLDOBJECT = game->WORLD.COUNT;
  // Gives the slot just past the world count the team asked for, so that only the check against
  // the count can keep ship 3 out.
  game->TEAM[game->WORLD.COUNT] = 2;
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, 2), 3);
  // Three K ships against two F ships on team 0.
  game->SHIPS[1].WORLDOBJECT = 1;
  game->SHIPS[3].WORLDOBJECT = 3;
  game->TEAM[1] = game->TEAM[3] = 0;
  // Ships 0, 1 and 3 are K now and ship 2 is still F, so faction 5 leads.
  game->SHIPS[0].CLASSCHAR = 'K';
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, 0), 5);
  // The same ships have just given 5, so the 3 shows that this ship count is turned down before a
  // majority is taken.
  game->SHIPCOUNT = 31;
  EXPECT_EQ(INTERFACETHEMEFACTIONFORTEAM(*game, 0), 3);
  // Restored because the checks below treat ship 3 as the last and ship 4 as out of range.
  game->SHIPCOUNT = 4;

  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, 0), 5) << "the first ship is a ship like the others";
  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, 1), 5);
  // Ship 2 gets 3 from its own class F, although its team as a whole gives 5.
  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, 2), 3);
  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, 3), 5) << "the last ship";
  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, 4), 3);
  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, -1), 3);
  // An unknown class letter falls back to 3, as an invalid ship number does, while X below is a
  // known class of faction 8.
  game->SHIPS[1].CLASSCHAR = 'q';
  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, 1), 3);
  game->SHIPS[1].CLASSCHAR = 'X';
  EXPECT_EQ(INTERFACETHEMEFACTIONFORSHIP(*game, 1), 8);
}
