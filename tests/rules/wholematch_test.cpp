#include <gtest/gtest.h>

#include <memory>

#include "rules/rulesinternal.h"
#include "support/wholematch.h"

// The human's scripted orders and the robots' commands carry the match to
// its outcome; the human gave orders of every kind the script knows.
TEST(WholeMatch, PlayedByCommandsToItsOutcome) {
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  ASSERT_NE(game, nullptr);
  WHOLEMATCHRESULT played;
  ASSERT_TRUE(WHOLEMATCHPLAY(*game, played)) << "status " << played.RUN.STATUS << ": "
                                             << played.RUN.LASTRESULT.MESSAGE.CSTR();
  EXPECT_NE(GAMEGETMATCHOUTCOME(*game), MATCHOUTCOME_UNDECIDED);
  EXPECT_GT(played.RUN.ROBOTCOMMANDS, 0);
  bool kinds[22] = {};
  for (const GAMECOMMAND& c : played.COMMANDS) kinds[c.KIND] = true;
  for (const int kind : {2, 4, 5, 11, 13, 14}) EXPECT_TRUE(kinds[kind]) << "no command of kind " << kind;
}

// The golden replay: the same seed and commands give the same match to the
// last bit, here and in every other build. Replaying the recorded list as a
// client would reaches the same digest.
TEST(WholeMatch, GoldenReplay) {
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  ASSERT_NE(game, nullptr);
  WHOLEMATCHRESULT played;
  WHOLEMATCHPLAY(*game, played);
  EXPECT_EQ(played.CHECKSUM, GOLDENREPLAYCHECKSUM);
  auto replayed = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  ASSERT_TRUE(WHOLEMATCHREPLAY(*replayed, played.COMMANDS));
  EXPECT_EQ(MATCHCHECKSUM(*replayed), GOLDENREPLAYCHECKSUM);
  EXPECT_TRUE(GAMESTATEEQUAL(*replayed, *game));
  // Another seed plays another match.
  auto other = WHOLEMATCHSETUP(GOLDENREPLAYSEED + 1);
  WHOLEMATCHRESULT otherPlayed;
  WHOLEMATCHPLAY(*other, otherPlayed);
  EXPECT_NE(otherPlayed.CHECKSUM, GOLDENREPLAYCHECKSUM);
}
