// Every built-in match setup yields a state that the session validator
// accepts and that survives save and load unchanged, and the rules engine's
// queries work on it as on any match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "robots/relationships.h"
#include "rules/rulesinternal.h"
#include "rules/status.h"
#include "ships/scenario_fixture.h"
#include "ships/scenariosetup.h"
#include "ships/session.h"
#include "ships/setup.h"
#include "ships/session_fixture.h"

namespace {
std::string sessionFakeContactName(int64_t, int64_t, int64_t) { return "Academy Beacon"; }

// A fresh scenario: a human ship of built-in class `code` (0..27) beside a
// robot of the default profile and a planet; 28 and 29 are all-robot and
// embedded-profile scenarios.
bool freshScenario(GAMESTATE& g, int64_t code) {
  auto w = SCENARIOFIXTUREWORLD();
  if (code < SHIPDEFINITIONCOUNT) {
    const std::string_view c = SHIPDEFINITIONCODEAT(code);
    SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Subject", std::string(c), ROBOTCLASSCODEISKNOWN(c[0]) ? c[0] : 'F',
                       false, 0);
    SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Stranger", "UNLISTED", 'K', true, 1);
  } else {
    SCENARIOFIXTUREADD(*w, WORLDKIND_STARBASE, "Haven", "FSB", 'F', code == 28, 0);
    SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Raptor", "KBB", 'K', true, 1);
    if (code == 29) {
      w->SHIPPROFILES[1] = SCENARIOFIXTUREPROFILE();
      w->HASSHIPPROFILE[1] = -1;
    }
  }
  SCENARIOFIXTUREADD(*w, WORLDKIND_PLANET, "Cinder", "", 'R', false, 2);
  return GAMEINITIALIZESCENARIO(g, *w);
}

// A resumed scenario at earlier-game sub-turn `saved` (1..10) with a drone in
// flight; 11 to 13 carry a plasma torpedo, a mine and a pod instead.
bool resumedScenario(GAMESTATE& g, int64_t variant) {
  auto w = SCENARIOFIXTURERESUMABLE(variant <= 10 ? variant : 4);
  if (variant == 11) w->TEMPORARYRECORDS[2] = {SCENARIOTEMPORARY_PLASMA, 40, 20, 0, 1, 0, 0, 300};
  if (variant == 12) w->TEMPORARYRECORDS[2] = {SCENARIOTEMPORARY_MINE, 50, 7, 0, 0, 2, 0, 0};
  if (variant == 13) w->TEMPORARYRECORDS[2] = {SCENARIOTEMPORARY_POD, 0, 15, 0, 0, 2, 0, 0};
  return GAMEINITIALIZESCENARIO(g, *w) && g.PHASE == PHASE_OPERATIONS;
}

struct MATCHSETUP {
  std::string what;
  bool (*run)(GAMESTATE&, int64_t);
  int64_t argument;
};

std::vector<MATCHSETUP> everySetup() {
  std::vector<MATCHSETUP> setups = {
      {"training", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZETRAINING(g); }, 0},
      {"local duel", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZELOCALDUEL(g); }, 0},
      {"academy shuttle", [](GAMESTATE& g, int64_t) { return GAMEINITIALIZEACADEMYSHUTTLE(g, sessionFakeContactName); }, 0},
  };
  for (int64_t ships = 1; ships <= 30; ++ships)
    setups.push_back({"multiplayer fleet of " + std::to_string(ships),
                      [](GAMESTATE& g, int64_t n) { return GAMEINITIALIZEMULTIPLAYERFLEET(g, n); }, ships});
  // The robot fleet's teams run from 2 to 8 as the fleet grows.
  for (int64_t ships = 2; ships <= 30; ++ships)
    setups.push_back({"robot fleet of " + std::to_string(ships),
                      [](GAMESTATE& g, int64_t n) { return MATCHSETUPROBOTFLEET(g, n, 2 + n % 7, 0x0badf00du); },
                      ships});
  for (int64_t code = 0; code < SHIPDEFINITIONCOUNT + 2; ++code)
    setups.push_back({"fresh scenario " + std::to_string(code), freshScenario, code});
  for (int64_t variant = 1; variant <= 13; ++variant)
    setups.push_back({"resumed scenario " + std::to_string(variant), resumedScenario, variant});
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
    EXPECT_EQ(GAMEGETMATCHOUTCOME(*game), MATCHOUTCOME_UNDECIDED);
    EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  }
}
