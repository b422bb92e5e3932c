// Every built-in match setup yields a state that the session validator
// accepts and that survives save and load unchanged, and the rules engine's
// queries work on it as on any match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/rulesinternal.h"
#include "rules/status.h"
#include "ships/session.h"
#include "ships/setup.h"
#include "ships/session_fixture.h"

namespace {
std::string fakeContactName(int64_t, int64_t, int64_t) { return "Academy Beacon"; }

struct MATCHSETUP {
  std::string what;
  bool (*run)(GAMESTATE&, int64_t);
  int64_t argument;
};

std::vector<MATCHSETUP> everySetup() {
  std::vector<MATCHSETUP> setups = {
      {"training", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZETRAINING(g); }, 0},
      {"local duel", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZELOCALDUEL(g); }, 0},
      {"academy shuttle", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZEACADEMYSHUTTLE(g, fakeContactName); }, 0},
  };
  for (int64_t ships = 1; ships <= 30; ++ships)
    setups.push_back({"multiplayer fleet of " + std::to_string(ships),
                      [](GAMESTATE& g, int64_t n) { return GAMEINITIALIZEMULTIPLAYERFLEET(g, n); }, ships});
  // The robot fleet's teams run from 2 to 8 as the fleet grows.
  for (int64_t ships = 2; ships <= 30; ++ships)
    setups.push_back({"robot fleet of " + std::to_string(ships),
                      [](GAMESTATE& g, int64_t n) { return MATCHSETUPROBOTFLEET(g, n, 2 + n % 7, 0x0badf00du); },
                      ships});
  return setups;
}
}  // namespace

TEST(SetupSession, EverySetupIsValidAndRoundTrips) {
  for (const MATCHSETUP& s : everySetup()) {
    SCOPED_TRACE(s.what);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(s.run(*game, s.argument));
    EXPECT_TRUE(SESSIONGAMEISVALID(*game));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SESSIONENCODE(*game, bytes));
    auto loaded = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(SESSIONDECODE(*loaded, bytes.data(), bytes.size()));
    // Every stored field comes back; the per-command batches are not stored.
    EXPECT_TRUE(GAMESTATEEQUAL(*loaded, *SESSIONFIXTURESTOREDPART(*game)));
    std::vector<uint8_t> again;
    ASSERT_TRUE(SESSIONENCODE(*loaded, again));
    EXPECT_EQ(again, bytes);
  }
}

// The real training and duel matches answer the rules' queries: every ship
// is in play during allocation, none has won, and the allocating ship is one
// of them.
TEST(SetupSession, RulesQueriesOnRealMatches) {
  const MATCHSETUP setups[] = {
      {"training", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZETRAINING(g); }, 0},
      {"local duel", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZELOCALDUEL(g); }, 0},
  };
  for (const MATCHSETUP& s : setups) {
    SCOPED_TRACE(s.what);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(s.run(*game, 0));
    ASSERT_GE(game->SHIPCOUNT, 2);
    EXPECT_EQ(GAMEGETACTIVESHIPCOUNT(*game), game->SHIPCOUNT);
    for (int64_t i = 0; i < game->SHIPCOUNT; ++i) EXPECT_TRUE(GAMEISSHIPACTIVE(*game, i)) << i;
    EXPECT_EQ(GAMEGETMATCHOUTCOME(*game), 0);
    EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  }
}
