/*
 * Checks that a ship counts as a campaign opponent when its class code equals one of four codes
 * exactly, with -1 for yes and 0 for no.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/opponents.h"

TEST(CampaignOpponent, OnlyTheFourExactCodes) {
  struct Case { const char* code; int64_t expected; };
  // Changes of case, added spaces, shortened and lengthened codes guard against a loose or prefix
  // match.
  const Case cases[] = {
      {"vdc-interceptor", -1}, {"vdc-picket", -1},  {"vdc-raider", -1},   {"vdc-escort", -1},
      {"VDC-PICKET", 0},       {"Vdc-raider", 0},   {" vdc-escort", 0},   {"vdc-escort ", 0},
      {"vdc-picke", 0},        {"vdc-pickets", 0},  {"vdc-", 0},          {"", 0},
      {"SVC-CUTTER", 0},       {"KBB", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CLONESHIP ship;
    ASSERT_TRUE(ship.CLASSCODE.SET(c.code));
    const CLONESHIP before = ship;
    EXPECT_EQ(GAMESHIPISCAMPAIGNOPPONENT(ship), c.expected);
    // The query must leave the ship as it was, byte for byte.
    EXPECT_EQ(std::memcmp(&ship, &before, sizeof ship), 0);
  }
}

// The name and every other field play no part: a ship named like an opponent
// code is not one.
TEST(CampaignOpponent, ReadsTheClassCodeNotTheName) {
  CLONESHIP ship;
  EXPECT_TRUE(ship.NAME.SET("vdc-raider"));
  ship.CLASSCHAR = 'K';
  ship.ROBOT = -1;
  EXPECT_EQ(GAMESHIPISCAMPAIGNOPPONENT(ship), 0);
}
