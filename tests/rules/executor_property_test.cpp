#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "rules/rulesinternal.h"
#include "ships/setup.h"
#include "support/executor_fixture.h"
#include "support/executorproperty.h"

namespace {
// The starting matches: the executor fixture in operations and in allocation,
// the two-player duel as match setup builds it, in allocation and put
// straight into operations, and a four-robot fleet awaiting its first turn.
std::unique_ptr<GAMESTATE> startingMatch(int which) {
  switch (which) {
    case 0: return FIXTUREEXECUTORMATCH();
    case 1: return FIXTUREEXECUTORALLOCATION();
    case 4: {
      auto game = std::make_unique<GAMESTATE>();
      EXPECT_TRUE(MATCHSETUPROBOTFLEET(*game, 4, 2, 77));
      return game;
    }
    default: {
      auto game = std::make_unique<GAMESTATE>();
      EXPECT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
      if (which == 3) {
        EXPECT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
      }
      return game;
    }
  }
}
}  // namespace

// Random commands, from local callers and peers, against every starting
// match, each applied to the match the ones before it left.
TEST(ExecutorProperty, RandomCommandsKeepTheRules) {
  std::mt19937 bytes(20261215);
  int64_t accepted = 0;
  int64_t refused = 0;
  bool kindsAccepted[24] = {};
  for (int run = 0; run < 200; ++run) {
    auto game = startingMatch(run % 5);
    ASSERT_EQ(FIXTURECHECKSHAPE(*game, game->SHIPCOUNT), nullptr) << "starting match " << run % 5;
    for (int step = 0; step < 60; ++step) {
      uint8_t b[FIXTURECOMMANDBYTES];
      for (uint8_t& x : b) x = static_cast<uint8_t>(bytes());
      const GAMECOMMAND command = FIXTUREDECODECOMMAND(*game, b);
      bool wasAccepted = false;
      const char* failure = FIXTURECHECKEDCOMMAND(*game, command, b[1] % 2 == 0, wasAccepted);
      ASSERT_EQ(failure, nullptr) << failure << ": run " << run << ", step " << step << ", kind " << GAMECOMMANDKINDNUMBER(command.KIND);
      (wasAccepted ? accepted : refused) += 1;
      kindsAccepted[GAMECOMMANDKINDNUMBER(command.KIND)] |= wasAccepted;
    }
  }
  // The commands must reach the branches, not stop at the general checks.
  EXPECT_GT(accepted, 400);
  EXPECT_GT(refused, 1000);
  for (const GAMECOMMANDKIND kind :
       {COMMAND_WARP, COMMAND_RELINQUISH, COMMAND_SKIP, COMMAND_CONTINUE, COMMAND_ALLOCATE, COMMAND_SCAN, COMMAND_HAIL,
        COMMAND_TOW, COMMAND_TRANSFER, COMMAND_WEAPON, COMMAND_DOCK, COMMAND_FINISHALLOCATION, COMMAND_ROBOT,
        COMMAND_TRAININGHAZARD, COMMAND_IMPULSE, COMMAND_DEPLOY, COMMAND_TRACTOR, COMMAND_FINISHSELFDESTRUCT})
    EXPECT_TRUE(kindsAccepted[GAMECOMMANDKINDNUMBER(kind)])
        << "no command of kind " << GAMECOMMANDKINDNUMBER(kind) << " was accepted";
}
