// The robot-only matches: the robot fleet of training ships and the
// headless program's skirmish of guard ships.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/matchrun.h"
#include "rules/rules.h"
#include "weapons/firecontrol.h"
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
    EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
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

// The headless program's skirmish: guard ships, every one a robot, on
// alternating teams along one line, their first turn's
// energy allocated and its operations begun, the generator seeded from the
// seed's halves; a refusal leaves the caller's match as it was.
TEST(RobotSkirmishSetup, GuardShipsOnAlternatingTeamsInOperations) {
  struct Case { const char* what; int64_t ships, teams; uint32_t seed; bool ok; uint16_t low, high; };
  const Case cases[] = {
      {"four ships on two teams", 4, 2, 0x00030002u, true, 2, 3},
      {"two ships, the fewest", 2, 2, 0xBEEFCAFEu, true, 0xCAFE, 0xBEEF},
      {"thirty ships on eight teams, the most", 30, 8, 7, true, 7, 0},
      {"one ship cannot make a match", 1, 2, 7, false, 0, 0},
      {"thirty-one ships do not fit", 31, 2, 7, false, 0, 0},
      {"one team has no enemy", 4, 1, 7, false, 0, 0},
      {"nine teams have no player slot", 4, 9, 7, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
    auto before = std::make_unique<GAMESTATE>(*game);
    ASSERT_EQ(MATCHSETUPROBOTSKIRMISH(*game, c.ships, c.teams, c.seed), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
      continue;
    }
    ASSERT_EQ(game->SHIPCOUNT, c.ships);
    for (int64_t i = 0; i < c.ships; ++i) {
      SCOPED_TRACE(i);
      const CLONESHIP& ship = game->SHIPS[i];
      const WORLDOBJECT& object = game->WORLD.OBJECTS[ship.WORLDOBJECT];
      EXPECT_STREQ(ship.NAME.CSTR(), ("Robot Ship " + std::to_string(i + 1)).c_str());
      EXPECT_STREQ(ship.CLASSCODE.CSTR(), "KST-GUARD");
      EXPECT_EQ(ship.CLASSCHAR, i % 2 == 0 ? 'F' : 'K');
      EXPECT_EQ(ship.ROBOT, VDTRUE);
      EXPECT_EQ(game->TEAM[ship.WORLDOBJECT], i % c.teams);
      EXPECT_EQ(object.X, 100.0 + 80.0 * static_cast<double>(i));
      EXPECT_EQ(object.Y, 100.0 + 40.0 * static_cast<double>(i));
      EXPECT_TRUE(GAMEISSHIPACTIVE(*game, i));
      // The guard's photons are powered for the first turn: it can fire at once.
      EXPECT_GT(GAMEPHOTONROUNDSAVAILABLE(*game, i), 0);
    }
    EXPECT_EQ(game->RANDOMWORDS.LOW, c.low);
    EXPECT_EQ(game->RANDOMWORDS.HIGH, c.high);
    EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
    EXPECT_EQ(GAMEGETMATCHOUTCOME(*game), MATCHOUTCOME_UNDECIDED);
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    EXPECT_EQ(run.TURN, 1);
  }
}

// The robot fleet's training ships cannot hurt one another in a small match,
// the skirmish's guards can: in the same first three turns of the default
// seed, the fleet's deflector reserves soak up every hit and the skirmish
// loses a ship.
TEST(RobotSkirmishSetup, GuardsWearEachOtherDownWhereTrainingShipsCannot) {
  struct Case { const char* what; bool skirmish; bool shipLost; };
  const Case cases[] = {{"training ships of the robot fleet", false, false}, {"guard ships of the skirmish", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(c.skirmish ? MATCHSETUPROBOTSKIRMISH(*game, 4, 2, 1999) : MATCHSETUPROBOTFLEET(*game, 4, 2, 1999));
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    for (int turn = 0; turn < 3; ++turn) {
      MATCHTURNREPORT report;
      ASSERT_TRUE(MATCHRUNTURN(*game, run, report)) << "status " << MATCHRUNSTATUSNUMBER(run.STATUS) << ": " << run.LASTRESULT.MESSAGE.CSTR();
    }
    EXPECT_EQ(GAMEGETACTIVESHIPCOUNT(*game) < 4, c.shipLost);
  }
}
