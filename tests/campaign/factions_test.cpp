/*
 * Pins the faction lookups that are tested here with no catalog installed: validity, doctrine,
 * class codes, ship names, fleet sizes and the splitting of delimited text. Expected values are
 * typed out again in tables, so a slip in the program's own tables shows up as a difference.
 * Out-of-range input must give neutral answers, mostly 0 or an empty string. The last test joins
 * two lookups, taking the fleet size from one and asking the other for a name for each ship.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "campaign/factions.h"

TEST(Factions, ValidityDoctrineNameAndClassCode) {
  struct Case { int64_t faction; int64_t valid, doctrine; const char* name; int64_t classCode; };
  // Class codes are compared as numbers: 'F' widens to 70. An invalid faction gives 0, which is no
  // letter's code. Its doctrine also falls back to 0, so validity has to be asked separately.
  const Case cases[] = {
      {0, -1, 0, "Service Fundamentals", 'F'}, {1, -1, 1, "Anchor Fortress", 'B'},
      {2, -1, 2, "Evidence Chain", 'C'},       {3, -1, 3, "Freewing Swarm", 'G'},
      {4, -1, 4, "Convoy Guard", 'K'},         {5, -1, 5, "Consensus Command", 'O'},
      {6, -1, 6, "Endurance Line", 'R'},       {7, -1, 7, "Adaptive Systems", 'X'},
      {8, -1, 8, "Combined Passage", 'Z'},
      // Out of range: neutral answers, and the doctrine name of doctrine 0.
      {9, 0, 0, "Service Fundamentals", 0},    {-1, 0, 0, "Service Fundamentals", 0},
      {std::numeric_limits<int64_t>::min(), 0, 0, "Service Fundamentals", 0},
      {std::numeric_limits<int64_t>::max(), 0, 0, "Service Fundamentals", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faction);
    EXPECT_EQ(CAMPAIGNFACTIONISVALID(c.faction), c.valid);
    EXPECT_EQ(CAMPAIGNGETFACTIONDOCTRINE(c.faction), c.doctrine);
    EXPECT_EQ(CAMPAIGNGETFACTIONDOCTRINENAME(c.faction), c.name);
    EXPECT_EQ(CAMPAIGNGETFACTIONCLASSCODE(c.faction), c.classCode);
  }
}

// Every faction's seven names, typed again from the fleet table: missions 12
// and above name position p with entry p + 2, so positions 0..4 reach entries
// 2..6 and missions 0 and 6 reach entries 0 and 1.
TEST(Factions, FleetShipNamesOfAllNineFactions) {
  // Rows are factions and columns are entries. For faction 4, mission 12 and position 0 read entry
  // 2, "Banner".
  const char* const names[9][7] = {
      {"Academy Shuttle", "Service Cutter", "Command Ship", "Survey Vessel", "Escort Vessel", "Service Tender",
       "Flight Carrier"},
      {"Gate Shuttle", "Bulwark Cutter", "Keystone", "Rampart", "Watchtower", "Mason Tender", "Citadel Carrier"},
      {"Marker Skiff", "Archive Cutter", "Witness", "Reliquary", "Procession Guard", "Pilgrim Tender",
       "Memory Ark"},
      {"Windskiff", "Freewing Cutter", "Current Rider", "Stormwatch", "Swift Scout", "Mooring Tender",
       "Sky Caravan"},
      {"Talon Shuttle", "Oath Cutter", "Banner", "Tracker", "House Guard", "Debt Tender", "Convoy Crown"},
      {"Note Shuttle", "Chorus Vessel", "Cantor", "Listener", "Harmonist", "Cadence Tender", "Resonance Ark"},
      {"Ice Skiff", "Survey Cutter", "Borealis", "Sounder", "Iceguard", "Thermal Tender", "Winter Ark"},
      {"Mobile Probe", "Field Node", "Prime Vector", "Observer", "Constraint Node", "Recovery Node",
       "Lattice Carrier"},
      {"Sail Skiff", "Route Cutter", "Sunward", "Wake Reader", "Passage Guard", "Market Tender", "Caravan Sail"},
  };
  for (int64_t f = 0; f < 9; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(CAMPAIGNGETFLEETSHIPNAME(0, 0, f), names[f][0]);
    EXPECT_EQ(CAMPAIGNGETFLEETSHIPNAME(6, 0, f), names[f][1]);
    for (int64_t p = 0; p < 5; ++p) EXPECT_EQ(CAMPAIGNGETFLEETSHIPNAME(12, p, f), names[f][p + 2]) << p;
    // Position 5 would be entry 7, one past the seven names, and gives an empty string.
    EXPECT_EQ(CAMPAIGNGETFLEETSHIPNAME(12, 5, f), "");
  }
}

TEST(Factions, FleetShipNameByMissionPositionAndFaction) {
  // Adding 2 to this position would overflow a signed 64-bit number, so the range has to be
  // checked before the sum.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case { const char* what; int64_t mission, position, faction; const char* name; };
  // Before mission 12 a position of 0 or less is the lead, with entry 0 up to mission 5 and entry
  // 1 from 6 to 11. Later ships use entry p + 2 at once: mission 5, position 4 reads entry 6,
  // "Flight Carrier". From mission 12 a negative position names nothing.
  const Case cases[] = {
      {"mission 5 lead", 5, 0, 0, "Academy Shuttle"},
      {"mission 5: a later ship has its fleet position's name", 5, 4, 0, "Flight Carrier"},
      {"negative mission counts as an early one", -3, 0, 0, "Academy Shuttle"},
      {"mission 2: the second Freewing ship is not a second Windskiff", 2, 1, 3, "Stormwatch"},
      {"mission 3: any ship (a negative position) is the lead", 3, -1, 3, "Windskiff"},
      {"mission 8: the lead has the second name", 8, 0, 3, "Freewing Cutter"},
      {"mission 8: the third ship its own", 8, 2, 3, "Swift Scout"},
      {"mission 11 still the second name", 11, 0, 7, "Field Node"},
      {"mission 12 position 0", 12, 0, 4, "Banner"},
      {"mission 23 position 4 is the last name", 23, 4, 8, "Caravan Sail"},
      {"mission 12 position 5 is past the list", 12, 5, 1, ""},
      {"a huge position names nothing", 12, kMax, 1, ""},
      {"a negative position names no fleet ship", 12, -1, 1, ""},
      {"invalid faction", 0, 0, 9, ""},
      {"negative faction", 12, 0, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CAMPAIGNGETFLEETSHIPNAME(c.mission, c.position, c.faction), c.name);
  }
}

TEST(Factions, DelimitedValue) {
  struct Case { const char* text; int64_t index; const char* item; };
  // Empty items keep their place, so "alpha||gamma" has three and "gamma" is at index 2. An empty
  // answer does not tell an empty item from one past the end: indexes 1 and 3 look alike.
  const Case cases[] = {
      {"alpha||gamma", 0, "alpha"}, {"alpha||gamma", 1, ""},  {"alpha||gamma", 2, "gamma"},
      {"alpha||gamma", 3, ""},      {"alpha||gamma", -1, ""}, {"", 0, ""},
      {"", 1, ""},                  {"single", 0, "single"}, {"single", 1, ""},
      {"trailing|", 1, ""},         {"|leading", 0, ""},     {"|leading", 1, "leading"},
      {"a|b", std::numeric_limits<int64_t>::max(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.index));
    EXPECT_EQ(CAMPAIGNDELIMITEDVALUE(c.text, c.index), c.item);
  }
}

// The whole table, typed once by its mission columns 0, 1-5, 6-11, 12-14,
// 15, 16-17, 18-20 and 21-23, against every doctrine and every mission.
TEST(Factions, DoctrineFleetCount) {
  const int64_t firsts[8] = {0, 1, 6, 12, 15, 16, 18, 21};
  const int64_t table[9][8] = {
      {1, 1, 1, 2, 3, 3, 4, 5}, {1, 1, 1, 2, 2, 2, 2, 2}, {1, 1, 2, 3, 3, 3, 4, 5},
      {1, 2, 3, 4, 4, 4, 5, 5}, {1, 1, 2, 3, 3, 3, 4, 5}, {1, 1, 1, 2, 2, 2, 3, 4},
      {1, 1, 1, 2, 2, 2, 3, 4}, {1, 1, 2, 3, 3, 3, 4, 5}, {1, 1, 2, 3, 4, 4, 5, 5},
  };
  int64_t expected[9][24] = {}, got[9][24] = {};
  for (int64_t f = 0; f < 9; ++f)
    for (int64_t m = 0; m < 24; ++m) {
      // Finds the last column whose first mission is not after m. Mission 14 stops at column 3,
      // since 12 is reached and 15 is not. The limit of 7 keeps firsts[column + 1] inside the
      // array for missions 21 to 23.
      int64_t column = 0;
      while (column < 7 && m >= firsts[column + 1]) ++column;
      expected[f][m] = table[f][column];
      got[f][m] = CAMPAIGNGETDOCTRINEFLEETCOUNT(f, m);
    }
  for (int64_t f = 0; f < 9; ++f) {
    SCOPED_TRACE(f);
    // Whole rows are compared, so a failure prints all 24 counts of the doctrine and shows where
    // the steps have shifted.
    EXPECT_EQ(std::vector<int64_t>(got[f], got[f] + 24), std::vector<int64_t>(expected[f], expected[f] + 24));
  }
  // Doctrine 0's row is the base fleet size.
  for (int64_t m = 0; m < 24; ++m) EXPECT_EQ(CAMPAIGNGETFLEETCOUNT(m), expected[0][m]) << m;
  struct Case { const char* what; int64_t faction, mission; };
  // 0 cannot be mistaken for a real fleet, because the smallest count in the table is 1.
  const Case outside[] = {
      {"mission 24 is outside the campaign", 0, 24},
      {"negative mission", 2, -1},
      {"invalid faction", 9, 3},
      {"negative faction", -1, 3},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CAMPAIGNGETDOCTRINEFLEETCOUNT(c.faction, c.mission), 0);
  }
  EXPECT_EQ(CAMPAIGNGETFLEETCOUNT(24), 0);
  EXPECT_EQ(CAMPAIGNGETFLEETCOUNT(-1), 0);
}

// Every fleet the campaigns put in the field names each of its ships apart,
// so that an order to use two different ships and the status line can tell
// them apart.
TEST(Factions, NoTwoShipsOfAFleetShareAName) {
  // The bounds are the program's own constants, so a faction or mission added there is tested here
  // without an edit.
  for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f)
    for (int64_t m = 0; m < CAMPAIGNMISSIONCOUNT; ++m) {
      const int64_t count = CAMPAIGNGETDOCTRINEFLEETCOUNT(f, m);
      // A count of 0 would skip the loop below and let the test pass without looking at a name, so
      // it stops here instead.
      ASSERT_GE(count, 1) << f << " " << m;
      std::set<std::string> names;
      for (int64_t p = 0; p < count; ++p) {
        const std::string name = CAMPAIGNGETFLEETSHIPNAME(m, p, f);
        EXPECT_FALSE(name.empty()) << "faction " << f << " mission " << m << " ship " << p;
        // The insertion reports false for a name already in the set. Faction 3 flies two ships in
        // mission 1: the lead takes entry 0, "Windskiff", and the second entry 3, "Stormwatch".
        EXPECT_TRUE(names.insert(name).second) << "faction " << f << " mission " << m << " repeats " << name;
      }
    }
}
