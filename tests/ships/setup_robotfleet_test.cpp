// The robot fleet: the headless program's match of robot training ships.
#include <gtest/gtest.h>

#include <memory>

#include "rules/rules.h"
#include "ships/setup.h"
#include "support/match_builder.h"

TEST(RobotFleetSetup, CountsTeamsAndTheAwaitedFirstTurn) {
  // The seed's low half seeds the generator's low word, its high half the high word.
  struct Case { const char* what; int64_t ships, teams; uint32_t seed; bool ok; uint16_t low, high; };
  const Case cases[] = {
      {"four ships on two teams", 4, 2, 0x00030002u, true, 2, 3},
      {"thirty ships on eight teams", 30, 8, 0x00030002u, true, 2, 3},
      {"every bit of both halves set somewhere", 4, 2, 0xBEEFCAFEu, true, 0xCAFE, 0xBEEF},
      {"one ship cannot make a match", 1, 2, 0x00030002u, false, 0, 0},
      {"thirty-one ships do not fit", 31, 2, 0x00030002u, false, 0, 0},
      {"one team has no enemy", 4, 1, 0x00030002u, false, 0, 0},
      {"nine teams have no player slot", 4, 9, 0x00030002u, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
    auto before = std::make_unique<GAMESTATE>(*game);
    ASSERT_EQ(MATCHSETUPROBOTFLEET(*game, c.ships, c.teams, c.seed), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
      continue;
    }
    ASSERT_EQ(game->SHIPCOUNT, c.ships);
    for (int64_t i = 0; i < c.ships; ++i) {
      EXPECT_EQ(game->SHIPS[i].ROBOT, VDTRUE);
      EXPECT_EQ(game->TEAM[game->SHIPS[i].WORLDOBJECT], i % c.teams);
      EXPECT_TRUE(GAMEISSHIPACTIVE(*game, i));
    }
    EXPECT_EQ(game->RANDOMWORDS.LOW, c.low);
    EXPECT_EQ(game->RANDOMWORDS.HIGH, c.high);
    EXPECT_EQ(game->PHASE, 0);
    EXPECT_EQ(game->TURNCOMPLETE, VDTRUE);
    EXPECT_EQ(game->ALLOCATINGSHIP, -1);
    // Nobody acts before the continue, as after any completed turn.
    EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, -1);
    EXPECT_EQ(game->OPERATIONS.CURRENTRECORD, -1);
    EXPECT_EQ(game->OPERATIONS.PARTICIPANTCOUNT, c.ships);
    EXPECT_EQ(GAMEGETMATCHOUTCOME(*game), MATCHOUTCOME_UNDECIDED);
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    EXPECT_EQ(run.TURN, 0);
  }
}

// When the fleet setup under it refuses, the robot fleet refuses too and the
// caller's match is left as it was.
TEST(RobotFleetSetup, RefusesWhenTheFleetSetupRefuses) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
  game->RANDOMWORDS = RANDOMWORDS{123, 456};
  const auto before = std::make_unique<GAMESTATE>(*game);
  {
    SNAPSHOTFAILGUARD fail(0);
    EXPECT_FALSE(MATCHSETUPROBOTFLEET(*game, 4, 2, 99));
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}
