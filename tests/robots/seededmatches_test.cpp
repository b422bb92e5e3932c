#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "support/goldenmatch.h"

// Seeded matches of robot cruisers that fight to an outcome, committed turn
// by turn in tests/data/robotmatches.txt: their paths go through damage,
// critical hits, blasts and destruction, not only the turn cycle. When a
// change of rules or setups changes them on purpose, `cmake --build --preset
// release --target regenerate_golden` writes the data anew and says what
// changed.

namespace {

class SeededRobotMatches : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(GOLDENREADROBOTMATCHES(committed, error)) << error;
    ASSERT_EQ(static_cast<int64_t>(committed.size()), GOLDENROBOTMATCHCOUNT) << "one record per match of the table";
  }
  std::vector<GOLDENMATCH> committed;
};

}  // namespace

// Every match, played anew, reaches the committed digest after every turn
// and the committed outcome.
TEST_F(SeededRobotMatches, EveryTurnAgreesWithTheCommittedMatch) {
  GOLDENTALLY total;
  for (int64_t i = 0; i < GOLDENROBOTMATCHCOUNT; ++i) {
    const GOLDENROBOTMATCHENTRY& entry = GOLDENROBOTMATCHES[i];
    SCOPED_TRACE(entry.NAME);
    ASSERT_EQ(committed[i].NAME, entry.NAME) << "the records follow the table";
    GOLDENMATCH played;
    std::string error;
    ASSERT_TRUE(GOLDENPLAYROBOTMATCH(entry, played, error)) << error;
    std::string difference;
    EXPECT_TRUE(GOLDENCOMPARE(committed[i], played, difference)) << difference;
    // Every destroyed ship exploded on screen.
    EXPECT_EQ(played.TALLY.EXPLOSIONS, std::popcount(played.OUTCOME.DESTROYED));
    EXPECT_GT(played.TALLY.SHOTS, 0);
    total.CRITICALS += played.TALLY.CRITICALS;
    total.BLASTHITS += played.TALLY.BLASTHITS;
  }
  EXPECT_GT(total.CRITICALS, 0) << "critical hits are on the path";
  EXPECT_GT(total.BLASTHITS, 0) << "blasts are on the path";
}

// The committed matches are what the table promises: decided within the turn
// limit, one team left, every ship of the other teams destroyed.
TEST_F(SeededRobotMatches, CommittedMatchesAreDecided) {
  for (int64_t i = 0; i < GOLDENROBOTMATCHCOUNT; ++i) {
    const GOLDENROBOTMATCHENTRY& entry = GOLDENROBOTMATCHES[i];
    const GOLDENOUTCOME& o = committed[i].OUTCOME;
    SCOPED_TRACE(entry.NAME);
    EXPECT_EQ(o.STATUS, MATCHRUN_DECIDED);
    EXPECT_LT(o.TURNS, GOLDENROBOTTURNLIMIT);
    ASSERT_TRUE(o.WINNERTEAM == 0 || o.WINNERTEAM == 1) << "ship i is on team i mod 2";
    for (int64_t ship = 0; ship < entry.SHIPS; ++ship) {
      const bool loser = ship % 2 != o.WINNERTEAM;
      EXPECT_TRUE(!loser || ((o.DESTROYED >> ship) & 1u)) << "ship " << ship << " of the losing team left in play";
    }
    EXPECT_EQ(o.DESTROYED >> entry.SHIPS, 0u);
    ASSERT_FALSE(committed[i].TURNS.empty());
    EXPECT_EQ(committed[i].TURNS.back().TURN, o.TURNS);
    EXPECT_EQ(committed[i].TURNS.back().COMMANDS, o.COMMANDS);
  }
}
