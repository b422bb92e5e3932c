#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/rulesinternal.h"
#include "support/goldenmatch.h"
#include "support/wholematch.h"

// The committed whole match lives in tests/data/wholematch.txt; when a change
// of rules or setups changes it on purpose, `cmake --build --preset release
// --target regenerate_golden` writes it anew and says what changed.

namespace {

class WholeMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(GOLDENREADWHOLEMATCH(committed, error)) << error;
    ASSERT_TRUE(GOLDENPLAYWHOLEMATCH(played, error)) << error;
  }
  GOLDENMATCH committed;
  GOLDENMATCH played;  // the script played anew, ship names and all
};

}  // namespace

// The human's scripted orders and the robots' commands carry the match to
// its outcome; the human gave orders of every kind the script knows.
TEST_F(WholeMatch, PlayedByCommandsToItsOutcome) {
  EXPECT_EQ(played.OUTCOME.STATUS, MATCHRUN_DECIDED);
  EXPECT_GE(played.OUTCOME.WINNERTEAM, 0);
  EXPECT_NE(played.OUTCOME.DESTROYED, 0u);
  bool kinds[GAMECOMMANDKINDNUMBER(GAMECOMMANDKINDS) + 1] = {};
  for (const GAMECOMMAND& c : played.COMMANDS) kinds[GAMECOMMANDKINDNUMBER(c.KIND)] = true;
  for (const GAMECOMMANDKIND kind : {COMMAND_RELINQUISH, COMMAND_CONTINUE, COMMAND_ALLOCATE, COMMAND_WEAPON,
                                     COMMAND_FINISHALLOCATION, COMMAND_ROBOT})
    EXPECT_TRUE(kinds[GAMECOMMANDKINDNUMBER(kind)]) << "no command of kind " << GAMECOMMANDKINDNUMBER(kind);
  EXPECT_EQ(static_cast<int64_t>(played.COMMANDS.size()), played.OUTCOME.COMMANDS);
  ASSERT_FALSE(played.TURNS.empty());
  EXPECT_EQ(played.TURNS.back().COMMANDS, played.OUTCOME.COMMANDS) << "the last digest is the final match";
}

// The golden replay: the committed commands, applied to a fresh match as a
// client would, reach the committed digest after every turn.
TEST_F(WholeMatch, CommittedCommandsReplayToEveryCommittedTurn) {
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  ASSERT_NE(game, nullptr);
  GOLDENMATCH replayed;
  std::string error;
  ASSERT_TRUE(GOLDENREPLAY(*game, committed, replayed, error)) << error;
  std::string difference;
  EXPECT_TRUE(GOLDENCOMPARE(committed, replayed, difference)) << difference;
}

// The script, played anew, gives the committed commands and turns: the
// match is the same to the last bit here and in every other build.
TEST_F(WholeMatch, ScriptPlaysTheCommittedMatch) {
  std::string difference;
  EXPECT_TRUE(GOLDENCOMPARE(committed, played, difference)) << difference;
}

// Another seed plays another match from its first turn on.
TEST_F(WholeMatch, AnotherSeedPlaysAnotherMatch) {
  auto other = WHOLEMATCHSETUP(GOLDENREPLAYSEED + 1);
  ASSERT_NE(other, nullptr);
  GOLDENMATCH otherPlayed;
  std::string error;
  WHOLEMATCHSCRIPT script;
  ASSERT_TRUE(GOLDENPLAY(*other, WHOLEMATCHHUMAN, &script, WHOLEMATCHTURNLIMIT, true, otherPlayed, error)) << error;
  ASSERT_FALSE(otherPlayed.TURNS.empty());
  EXPECT_NE(otherPlayed.TURNS[0].DIGEST.WHOLE, committed.TURNS[0].DIGEST.WHOLE);
}

// A mismatch names the first turn that differs and the part of the match
// that differs in it, the first command that differs, or the outcome.
TEST_F(WholeMatch, ComparisonNamesTheFirstDifference) {
  ASSERT_GE(played.TURNS.size(), 7u);
  ASSERT_EQ(played.SHIPNAMES.size(), 4u);
  struct Case { const char* what; void (*change)(GOLDENMATCH&); std::vector<std::string> says; };
  const Case cases[] = {
      {"a ship's digest in turn 4 and a later one",
       [](GOLDENMATCH& m) {
         m.TURNS[4].DIGEST.WHOLE ^= 1;
         m.TURNS[4].DIGEST.SHIPS[2] ^= 1;
         m.TURNS[6].DIGEST.WHOLE ^= 1;
       },
       {"turn 4 differs first", "ship 2 (Kestrel)"}},
      {"the rest of the match in turn 1",
       [](GOLDENMATCH& m) {
         m.TURNS[1].DIGEST.WHOLE ^= 1;
         m.TURNS[1].DIGEST.MATCH ^= 1;
       },
       {"turn 1 differs first", "the match outside the ships"}},
      {"the opening state, before any command",
       [](GOLDENMATCH& m) {
         m.TURNS[0].DIGEST.WHOLE ^= 1;
         m.TURNS[0].DIGEST.MATCH ^= 1;
       },
       {"turn 0 differs first (after 0 commands)"}},
      {"a command of turn 2",
       [](GOLDENMATCH& m) { m.COMMANDS[static_cast<size_t>(m.TURNS[1].COMMANDS) + 3].VALUE1 += 1; },
       {"in turn 2) differs first"}},
      {"a turn record too few",
       [](GOLDENMATCH& m) { m.TURNS.pop_back(); },
       {"turn records were played"}},
      {"the winner", [](GOLDENMATCH& m) { m.OUTCOME.WINNERTEAM = 1 - m.OUTCOME.WINNERTEAM; }, {"outcome: team"}},
  };
  std::string difference;
  ASSERT_TRUE(GOLDENCOMPARE(played, played, difference)) << difference;
  EXPECT_TRUE(difference.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GOLDENMATCH expected = played;
    c.change(expected);
    EXPECT_FALSE(GOLDENCOMPARE(expected, played, difference));
    for (const std::string& words : c.says) EXPECT_NE(difference.find(words), std::string::npos) << difference;
    EXPECT_EQ(difference.find("turn 6 differs"), std::string::npos) << "only the first turn is named";
  }
}

// A replay of a damaged list stops at the refused command and names it.
TEST_F(WholeMatch, ReplayNamesTheRefusedCommand) {
  GOLDENMATCH damaged = committed;
  const size_t index = static_cast<size_t>(committed.TURNS[2].COMMANDS) + 1;  // in turn 3
  damaged.COMMANDS[index].KIND = static_cast<GAMECOMMANDKIND>(99);  // no command has it
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  ASSERT_NE(game, nullptr);
  GOLDENMATCH replayed;
  std::string error;
  EXPECT_FALSE(GOLDENREPLAY(*game, damaged, replayed, error));
  EXPECT_NE(error.find("turn 3: command " + std::to_string(index) + " (kind 99"), std::string::npos) << error;
}

// What GOLDENWRITE writes, GOLDENREAD reads back to the same match; a line
// that is no record is refused by its number and nothing is read.
TEST_F(WholeMatch, DataReadsBackAndRefusesDamage) {
  std::vector<GOLDENMATCH> back;
  std::string error;
  const std::string text = GOLDENWRITE({played}, {"a header", ""});
  ASSERT_TRUE(GOLDENREAD(text, back, error)) << error;
  ASSERT_EQ(back.size(), 1u);
  back[0].SHIPNAMES = played.SHIPNAMES;
  std::string difference;
  EXPECT_TRUE(GOLDENCOMPARE(back[0], played, difference)) << difference;

  const std::string match = "match|m\noutcome|1|0|3|1|2\n";
  const std::string turn = "turn|1|2|0123456789abcdef|0123456789abcdef|0123456789abcdef\n";
  std::string command = "command|4|0|0|-1|0|-1|0|-1|0|0|0000000000000000|0000000000000000|0|0|0";
  for (int k = 0; k < GAMEDEVICEKINDS; ++k) command += "|0";
  command += "\n";
  struct Case { const char* what; std::string text; const char* says; };
  const Case cases[] = {
      {"a record before any match", turn, "line 1: a record before the first match record"},
      {"an unknown record", match + "score|3\n", "line 3: an unknown record"},
      {"a digest of 15 digits", match + "turn|1|2|0123456789abcde|0123456789abcdef\n", "line 3: not a turn record"},
      {"a digest in capitals", match + "turn|1|2|0123456789ABCDEF|0123456789abcdef\n", "line 3: not a turn record"},
      {"a turn without its count", match + "turn|1\n", "line 3: not a turn record"},
      {"a number with trailing text", match + "turn|1x|2|0123456789abcdef|0123456789abcdef\n",
       "line 3: not a turn record"},
      {"an outcome short of a field", "match|m\noutcome|1|0|3|1\n", "line 2: not an outcome record"},
      {"a match without a name", "match|\n", "line 1: a match record holds one name"},
      {"a command short of its repair plan", match + command.substr(0, command.size() - 3) + "\n",
       "line 3: not a command record"},
      {"a turn taken before the one above", match + command + command + "turn|1|2|0123456789abcdef|0123456789abcdef\n" +
       "turn|2|1|0123456789abcdef|0123456789abcdef\n", "line 6: a turn record taken before the one above it"},
      {"commands after the last turn", match + command + command + turn + command,
       "its commands do not end with a turn record"},
  };
  const std::vector<GOLDENMATCH> kept = back;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GOLDENMATCH> matches = kept;
    EXPECT_FALSE(GOLDENREAD(c.text, matches, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_TRUE(GOLDENCOMPARE(kept[0], matches[0], difference)) << "the matches read before are untouched";
  }
  // The pieces the damaged texts are made of are sound on their own.
  EXPECT_TRUE(GOLDENREAD(match + command + command + turn, back, error)) << error;
}
