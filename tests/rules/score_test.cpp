/*
 * Checks combat scoring from its parts up to a whole destruction. The first tests look up ship
 * codes in two value tables and try the transfer arithmetic on plain integers. The rest call the
 * game-level functions, which decide whether the pair is hostile, look up the victim's value and
 * move it from victim to destroyer in COMBATSCORE, indexed by world slot. ScoreMatch prepares the
 * pair, so a test has to change a code, class, team or score before it applies the destruction. A
 * destruction that earns nothing still returns true; false is expected where the transfer would
 * overflow.
 */
#include <gtest/gtest.h>

#include "rules/score.h"
#include "rules/scoreinternal.h"
#include "support/match_builder.h"

// A code counts after outer white space is trimmed and case is ignored, and then it must match in
// full. That is why "KCAX", "CA" and "K C" are worth 0, as are null and the empty string.
TEST(CombatScore, EarlierGameClassValues) {
  struct Case { const char* code; int64_t value; };
  const Case cases[] = {
      {"KFF", 25},   {"KDD", 50},    {"KCL", 75},   {"KCA", 100},  {"KCS", 110},   {"KBC", 120},
      {"KBB", 200},  {"KSB", 1000},  {"kca", 100},  {"  KCA", 100}, {"\tkCa \r\n", 100},
      {"KXX", 0},    {"FFK", 0},     {"CA", 0},     {"KCAX", 0},   {"K C", 0},     {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code == nullptr ? "(null)" : c.code);
    EXPECT_EQ(COMBATSCORECOMPATIBILITYVALUE(c.code), c.value);
    // The same code held in a CLASSCODETEXT must give the same value. Null is left out because
    // there is no text to store.
    if (c.code != nullptr) {
      CLASSCODETEXT text;
      ASSERT_TRUE(text.SET(c.code));
      EXPECT_EQ(COMBATSCORECOMPATIBILITYVALUE(text), c.value);
    }
  }
}

TEST(CombatScore, TemplateValuesByFirstMatchingRow) {
  // The rows of the value table are searched in order and the first word found in the code wins.
  // "SCOUT-CARRIER" gets the 75 of a scout and not the 200 of a carrier, and "COMMAND-ESCORT" gets
  // 100 and not 120, so reordering the table changes scores. A starbase argument other than 0
  // gives 1000 whatever the code says, and a code without a match gives 50.
  struct Case { const char* code; int64_t starbase; int64_t value; };
  const Case cases[] = {
      {"VDC-SHUTTLE", 0, 25},     {"vdc-skiff", 0, 25},        {"RELAY-7", 0, 75},
      {"SURVEY", 0, 75},          {"VDC-SCOUT", 0, 75},        {"VDC-ESCORT", 0, 100},
      {"GUARDIAN", 0, 100},       {"TENDER", 0, 110},          {"COMMAND-DECK", 0, 120},
      {"VDC-CARRIER", 0, 200},    {"ARK", 0, 200},             {"SPARKLER", 0, 200},  // "ARK" inside a word
      {"SCOUT-CARRIER", 0, 75},   {"COMMAND-ESCORT", 0, 100},  {"SHUTTLE-ARK", 0, 25},
      {"  vdc-escort  ", 0, 100}, {"VDC-ESCORT", -1, 1000},    {"VDC-ESCORT", 1, 1000},
      {"VDC-CRUISER", 0, 50},     {"", 0, 50},                 {nullptr, 0, 50},
      {"A R K", 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code == nullptr ? "(null)" : c.code);
    EXPECT_EQ(COMBATSCOREOPENDATAVALUE(c.code, c.starbase), c.value);
  }
}

TEST(CombatScore, TransferByMode) {
  // Scores are stored in 64 bits but must stay within the signed 32-bit range, so the edge rows
  // are built from these two limits.
  constexpr int64_t MAX32 = 2147483647;
  constexpr int64_t MIN32 = -2147483647 - 1;
  // Mode 1 moves half, 2 the full value and 3 double. Half of 101 is 50, while half of 1 is 0 and
  // refused. Doubling 1073741823 gives 2147483646 and fits; one more gives 2147483648, one above
  // the limit. In the failing rows both scores keep their start values, so both results have to be
  // checked before either is written.
  struct Case { const char* what; int64_t p, q, value, mode; bool ok; int64_t pAfter, qAfter; };
  const Case cases[] = {
      {"half, truncated",                  0, 0, 101, 1, true, 50, -50},
      {"full",                             10, 5, 75, 2, true, 85, -70},
      {"double",                           0, 0, 100, 3, true, 200, -200},
      {"double at the limit",              0, 0, 1073741823, 3, true, 2147483646, -2147483646},
      {"double above the limit",           0, 0, 1073741824, 3, false, 0, 0},
      {"half of 1 is nothing",             0, 0, 1, 1, false, 0, 0},
      {"unknown mode 0",                   0, 0, 100, 0, false, 0, 0},
      {"unknown mode 4",                   0, 0, 100, 4, false, 0, 0},
      {"value 0",                          0, 0, 0, 2, false, 0, 0},
      {"negative value",                   0, 0, -5, 2, false, 0, 0},
      {"destroyer exactly reaches the top", MAX32 - 100, 0, 100, 2, true, MAX32, -100},
      {"destroyer would pass the top",     MAX32 - 99, 0, 100, 2, false, MAX32 - 99, 0},
      {"victim exactly reaches the floor", 0, MIN32 + 100, 100, 2, true, 100, MIN32},
      {"victim would pass the floor",      0, MIN32 + 99, 100, 2, false, 0, MIN32 + 99},
      {"huge value",                       0, 0, INT64_MAX, 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t p = c.p, q = c.q;
    EXPECT_EQ(COMBATSCOREAPPLY(p, q, c.value, c.mode), c.ok);
    EXPECT_EQ(p, c.pAfter);
    EXPECT_EQ(q, c.qAfter);
  }
  // One variable stands on both sides here, so gain and loss would fall on the same score; the
  // call refuses and leaves the 7.
  int64_t same = 7;
  EXPECT_FALSE(COMBATSCOREAPPLY(same, same, 10, 2));
  EXPECT_EQ(same, 7);
}

// Two ships in operations, then the victim is taken out of play by hand, as
// the damage route leaves a wreck before it scores it.
struct ScoreMatch {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  int64_t destroyer = -1, victim = -1;
  ScoreMatch(FIXTURESHIP destroyerKind, int64_t destroyerTeam, FIXTURESHIP victimKind, int64_t victimTeam) {
    destroyer = FIXTUREADDSHIP(*game, destroyerKind, destroyerTeam, 0, 0, "Hunter");
    victim = FIXTUREADDSHIP(*game, victimKind, victimTeam, 20, 0, "Quarry");
    // Operations begin while both ships are still in play; the victim is put out of play
    // afterwards.
    EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
    // Just the world object is switched off. The ship record keeps its class code and slot, from
    // which the value is still read.
    game->WORLD.OBJECTS[game->SHIPS[victim].WORLDOBJECT].ACTIVE = 0;
  }
  // Scores and hostility go by world slot, while destroyer and victim are ship indices. These two
  // translate at the time of the call, so they follow a WORLDOBJECT that a test has changed.
  int64_t D() const { return game->SHIPS[destroyer].WORLDOBJECT; }
  int64_t V() const { return game->SHIPS[victim].WORLDOBJECT; }
};

TEST(CombatScore, AuthoredTeamDestructions) {
  struct Case { const char* what; const char* victimCode; int64_t victimTeam; bool destroyerOut; int64_t gained; };
  const Case cases[] = {
      {"other team, carrier: -200 stays on the wreck", "VDC-CARRIER", 1, false, 200},
      {"other team, plain cruiser",                    "VDC-CRUISER", 2, false, 50},
      {"own team earns nothing",                       "VDC-CARRIER", 0, false, 0},
      {"a destroyer already out of play earns nothing", "VDC-CARRIER", 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreMatch m(FIXTURESHIP::CRUISER, 0, FIXTURESHIP::CRUISER, c.victimTeam);
    // Both ships come from the cruiser fixture; overwriting the code is enough to change the
    // value, here to 200 for a carrier.
    ASSERT_TRUE(m.game->SHIPS[m.victim].CLASSCODE.SET(c.victimCode));
    if (c.destroyerOut) m.game->WORLD.OBJECTS[m.D()].ACTIVE = 0;
    // True is expected in the rows that earn nothing as well, because no transfer being due is not
    // a failure.
    EXPECT_TRUE(GAMEAPPLYCOMBATSCOREFORDESTRUCTION(*m.game, m.V(), m.D(), COMBATSCOREFULL));
    EXPECT_EQ(GAMEGETCOMBATSCOREFOROBJECT(*m.game, m.D()), c.gained);
    EXPECT_EQ(GAMEGETCOMBATSCOREFORSHIP(*m.game, m.destroyer), c.gained);
    EXPECT_EQ(GAMEGETCOMBATSCOREFORSHIP(*m.game, m.victim), -c.gained);
    EXPECT_EQ(GAMEGETCOMBATSCOREFORSHIP(*m.game, m.game->SHIPCOUNT), 0) << "one past the last ship";
  }
}

TEST(CombatScore, EarlierGameClassesFollowTheDestroyersTable) {
  // A K ship regards F as hostile and R as a friend; X and V are no enemies of it.
  struct Case { const char* what; int64_t victimClass; const char* victimCode; int64_t gained; };
  const Case cases[] = {
      {"K destroys a hostile F heavy cruiser", 'F', "FCA", 100},
      {"K destroys a friendly R",             'R', "RCA", 0},
      {"K destroys a neutral X",              'X', "XCA", 0},
      {"unknown victim class",                'V', "VCA", 0},
      {"class outside a byte",                'F' + 256, "FCA", 0},
      {"hostile, but worth nothing",          'F', "FQQ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both ships are on team 0, so a gain here can come from the class table and not from the
    // teams.
    ScoreMatch m(FIXTURESHIP::EARLIERCLASS, 0, FIXTURESHIP::EARLIERCLASS, 0);
    ASSERT_TRUE(m.game->SHIPS[m.victim].CLASSCODE.SET(c.victimCode));
    // 'F' + 256 would become 'F' again if cut down to a byte, so the range has to be checked
    // before the table is read. In the "FQQ" row the value is 0, which COMBATSCOREAPPLY refuses,
    // yet the destruction as a whole succeeds.
    m.game->CLASSCHAR[m.V()] = c.victimClass;
    EXPECT_TRUE(GAMEAPPLYCOMBATSCOREFORDESTRUCTION(*m.game, m.V(), m.D(), COMBATSCOREFULL));
    EXPECT_EQ(m.game->COMBATSCORE[m.D()], c.gained);
    EXPECT_EQ(m.game->COMBATSCORE[m.V()], -c.gained);
  }
  // The destroyer's class is held to a byte as the victim's is: K + 256 is no K.
  ScoreMatch m(FIXTURESHIP::EARLIERCLASS, 0, FIXTURESHIP::EARLIERCLASS, 0);
  ASSERT_TRUE(m.game->SHIPS[m.victim].CLASSCODE.SET("FCA"));
  m.game->CLASSCHAR[m.V()] = 'F';
  m.game->CLASSCHAR[m.D()] += 256;
  EXPECT_TRUE(GAMEAPPLYCOMBATSCOREFORDESTRUCTION(*m.game, m.V(), m.D(), COMBATSCOREFULL));
  EXPECT_EQ(m.game->COMBATSCORE[m.D()], 0);
}

TEST(CombatScore, HostilityRefusesOddPairs) {
  ScoreMatch m(FIXTURESHIP::CRUISER, 0, FIXTURESHIP::CRUISER, 1);
  const int64_t mine = FIXTUREADDOBJECT(*m.game, WORLDKIND_PROJECTILE, 5, 5, "Mine");
  // Hostility holds although the victim is already inactive. It must, since scoring happens after
  // the ship has left play.
  EXPECT_TRUE(GAMECOMBATSCOREOBJECTSAREHOSTILE(*m.game, m.V(), m.D()));
  EXPECT_FALSE(GAMECOMBATSCOREOBJECTSAREHOSTILE(*m.game, m.D(), m.D()));  // a ship is no enemy of itself
  EXPECT_FALSE(GAMECOMBATSCOREOBJECTSAREHOSTILE(*m.game, m.V(), mine));   // mines earn nothing
  EXPECT_FALSE(GAMECOMBATSCOREOBJECTSAREHOSTILE(*m.game, -1, m.D()));
  EXPECT_FALSE(GAMECOMBATSCOREOBJECTSAREHOSTILE(*m.game, m.game->WORLD.COUNT, m.D()));
  EXPECT_FALSE(GAMECOMBATSCOREOBJECTSAREHOSTILE(*m.game, m.V(), 99));
  EXPECT_EQ(GAMECOMBATSCOREVALUEFORTARGET(*m.game, mine), 0);
  EXPECT_EQ(GAMECOMBATSCOREVALUEFORTARGET(*m.game, m.V()), 50);  // the wreck keeps its value
  EXPECT_EQ(GAMECOMBATSCOREVALUEFORTARGET(*m.game, -1), 0);
}

TEST(CombatScore, StarbaseAndEarlierGameValuesForTargets) {
  ScoreMatch m(FIXTURESHIP::CRUISER, 0, FIXTURESHIP::STARBASE, 1);
  // A starbase record gets the 1000 of the template table, which the three-letter code below then
  // takes precedence over.
  EXPECT_EQ(GAMECOMBATSCOREVALUEFORTARGET(*m.game, m.V()), 1000);
  // A three-letter code reads the class table even on a starbase record.
  ASSERT_TRUE(m.game->SHIPS[m.victim].CLASSCODE.SET(" kdd "));
  EXPECT_EQ(GAMECOMBATSCOREVALUEFORTARGET(*m.game, m.V()), 50);
}

TEST(CombatScore, OverflowingTransferFailsAndChangesNothing) {
  ScoreMatch m(FIXTURESHIP::CRUISER, 0, FIXTURESHIP::CRUISER, 1);
  ASSERT_TRUE(m.game->SHIPS[m.victim].CLASSCODE.SET("VDC-ESCORT"));
  // An escort is worth 100, so a start 99 below the limit would end one above it. The start 100
  // below, tried afterwards in the same match, lands exactly on 2147483647.
  m.game->COMBATSCORE[m.D()] = 2147483647 - 99;
  const GAMESTATE before = *m.game;
  EXPECT_FALSE(GAMEAPPLYCOMBATSCOREFORDESTRUCTION(*m.game, m.V(), m.D(), COMBATSCOREFULL));
  EXPECT_TRUE(GAMESTATEEQUAL(*m.game, before));
  m.game->COMBATSCORE[m.D()] = 2147483647 - 100;
  EXPECT_TRUE(GAMEAPPLYCOMBATSCOREFORDESTRUCTION(*m.game, m.V(), m.D(), COMBATSCOREFULL));
  EXPECT_EQ(m.game->COMBATSCORE[m.D()], 2147483647);
}

TEST(CombatScore, QueriesOutsideTheMatchAreZero) {
  ScoreMatch m(FIXTURESHIP::CRUISER, 0, FIXTURESHIP::CRUISER, 1);
  // The 77 is a marker: slot 5 exists in the array but lies past WORLD.COUNT, so a check against
  // the array size alone would return it.
  m.game->COMBATSCORE[5] = 77;  // beyond the world count: never read
  for (int64_t object : {int64_t{-1}, m.game->WORLD.COUNT, int64_t{5}, int64_t{30}, INT64_MAX})
    EXPECT_EQ(GAMEGETCOMBATSCOREFOROBJECT(*m.game, object), 0) << object;
  for (int64_t ship : {int64_t{-1}, m.game->SHIPCOUNT, int64_t{30}, INT64_MIN})
    EXPECT_EQ(GAMEGETCOMBATSCOREFORSHIP(*m.game, ship), 0) << ship;
  // The ship index is valid but leads to slot 40, so the slot found in the record needs its own
  // range check.
  m.game->SHIPS[m.victim].WORLDOBJECT = 40;  // a damaged record
  EXPECT_EQ(GAMEGETCOMBATSCOREFORSHIP(*m.game, m.victim), 0);
}
