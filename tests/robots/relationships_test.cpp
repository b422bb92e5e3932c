#include <gtest/gtest.h>

#include <string>

#include "robots/relationships.h"

// The nine classes as the earlier game's players know them, column by
// column: which classes each one counts as friends and as enemies; all the
// rest are neutral. Checking every one of the 81 pairs against these
// descriptions keeps the table honest in both directions.
TEST(RobotRelationships, ClassTableByColumn) {
  struct Column { char own; const char* friends; const char* enemies; };
  const Column columns[] = {
      {'B', "B", "CFGKORXZ"}, {'C', "C", "BO"},       {'F', "FGZ", "BKOR"}, {'G', "FGZ", "BKOR"},
      {'K', "KR", "BFGOZ"},   {'O', "O", "BCFGKRZ"},  {'R', "KR", "BFGOZ"}, {'X', "", ""},
      {'Z', "FGZ", "BKOR"},
  };
  const std::string classes = "BCFGKORXZ";
  for (const Column& c : columns) {
    for (char other : classes) {
      SCOPED_TRACE(std::string(1, c.own) + " looking at " + other);
      const int64_t expected = std::string(c.friends).find(other) != std::string::npos   ? ROBOTFRIENDLY
                               : std::string(c.enemies).find(other) != std::string::npos ? ROBOTHOSTILE
                                                                                         : ROBOTNEUTRAL;
      EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES(other, c.own), expected);
    }
  }
}

TEST(RobotRelationships, AsymmetryAndUnknownClasses) {
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('X', 'B'), ROBOTHOSTILE);  // a B ship sees X as hostile
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('B', 'X'), ROBOTNEUTRAL);  // an X ship sees B as neutral
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('X', 'X'), ROBOTNEUTRAL);
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('V', 'B'), ROBOTNEUTRAL);
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('B', 'b'), ROBOTNEUTRAL);  // lower case is no class
  // Only the low byte counts: 322 is 256 + 'B'.
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES(322, 'C'), ROBOTHOSTILE);
}

TEST(RobotRelationships, ValueSets) {
  struct Case { int64_t value; bool knownClass, posture, strategy; };
  const Case cases[] = {
      {-1, false, false, false}, {0, false, true, true},   {1, false, true, true},  {2, false, true, true},
      {3, false, false, false},  {4, false, false, true},  {5, false, false, true}, {6, false, false, false},
      {'B', true, false, false}, {'Z', true, false, false}, {'A', false, false, false},
      {'V', false, false, false}, {322, true, false, false}, {'B' - 256, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ROBOTCLASSCODEISKNOWN(c.value), c.knownClass);
    EXPECT_EQ(ROBOTTACTICALPOSTUREISVALID(c.value), c.posture);
    EXPECT_EQ(ROBOTMOVEMENTSTRATEGYISVALID(c.value), c.strategy);
  }
}

TEST(RobotRelationships, EarlierGameShipsByClassCode) {
  struct Case { const char* code; bool authored; };
  const Case cases[] = {{"KBB", false}, {" kbb\t", false}, {"VDC-CRUISER", true}, {"KB", true},
                        {"KBBB", true}, {"", true}, {"K B", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CLONESHIP ship{};
    ship.CLASSCODE.SET(c.code);
    EXPECT_EQ(GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(ship), c.authored);
  }
}
