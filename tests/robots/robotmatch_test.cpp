#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "rules/rulesinternal.h"
#include "ships/setup.h"
#include "support/robotmatch.h"

namespace {

struct TURNLOG {
  int64_t TURNS = 0;
  int64_t MOSTCOMMANDS = 0;
  int64_t SHIPSBEFORE = 4;
  bool SHIPSNEVERRETURN = true;
  uint32_t INPLAY = 0;          // bit i: ship i in play when the turn began
  uint32_t DESTROYED = 0;       // every report's ships destroyed, together
  int64_t WRONGDESTROYED = 0;   // reports that named other ships than left play
};

uint32_t inPlay(const GAMESTATE& game) {
  uint32_t mask = 0;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i)
    if (GAMEISSHIPACTIVE(game, i)) mask |= uint32_t{1} << i;
  return mask;
}

void logTurn(const GAMESTATE& game, const MATCHRUN&, const MATCHTURNREPORT& report, void* context) {
  TURNLOG& log = *static_cast<TURNLOG*>(context);
  log.TURNS += 1;
  if (report.COMMANDS > log.MOSTCOMMANDS) log.MOSTCOMMANDS = report.COMMANDS;
  if (report.ACTIVESHIPS > log.SHIPSBEFORE) log.SHIPSNEVERRETURN = false;
  log.SHIPSBEFORE = report.ACTIVESHIPS;
  // The log line names the ships the report says were destroyed: exactly
  // those in play when the turn began and out of it when it ended.
  const uint32_t now = inPlay(game);
  if (report.DESTROYED != (log.INPLAY & ~now)) log.WRONGDESTROYED += 1;
  EXPECT_EQ(report.ACTIVESHIPS, std::popcount(now)) << "turn " << report.TURN;
  log.DESTROYED |= report.DESTROYED;
  log.INPLAY = now;
}

}  // namespace

// Robots alone play the match to its outcome through the turn cycle, a robot
// command for every robot sub-turn, without a refusal or a stall, and the
// ships left in play are the winner's team.
TEST(RobotMatch, FourRobotsFightToAnOutcome) {
  struct Case { uint32_t seed; double side; };
  const Case cases[] = {{1999, 300}, {0x00020003u, 500}, {77, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    auto game = FIXTUREROBOTSQUARE(c.seed, c.side);
    ASSERT_NE(game, nullptr);
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    TURNLOG log;
    log.INPLAY = inPlay(*game);
    const uint32_t first = log.INPLAY;
    const bool decided = MATCHRUNTOOUTCOME(*game, run, 300, logTurn, &log);
    ASSERT_TRUE(decided) << "status " << MATCHRUNSTATUSNUMBER(run.STATUS) << " in turn " << run.TURN << ": "
                         << run.LASTRESULT.MESSAGE.CSTR();
    EXPECT_EQ(run.STATUS, MATCHRUN_DECIDED);
    EXPECT_EQ(run.HUMANCOMMANDS, 0);
    EXPECT_EQ(run.ROBOTCOMMANDS + run.TURN, run.SEQUENCE) << "a continue a turn, robot commands otherwise";
    EXPECT_LE(log.MOSTCOMMANDS, 1 + 10 * 4) << "one command per robot and sub-turn";
    EXPECT_TRUE(log.SHIPSNEVERRETURN);
    EXPECT_EQ(log.TURNS, run.TURN) << "one report for every turn played";
    EXPECT_EQ(log.WRONGDESTROYED, 0) << "turns whose report named other ships destroyed than left play";
    EXPECT_EQ(log.DESTROYED, first & ~inPlay(*game)) << "every ship that left play was reported";
    EXPECT_NE(log.DESTROYED, 0u);
    const GAMEMATCHOUTCOME outcome = GAMEGETMATCHOUTCOME(*game);
    ASSERT_NE(outcome, MATCHOUTCOME_UNDECIDED);
    for (int64_t i = 0; i < game->SHIPCOUNT; ++i) {
      if (!GAMEISSHIPACTIVE(*game, i)) continue;
      ASSERT_EQ(outcome, MATCHOUTCOME_ONETEAM);
      EXPECT_EQ(game->TEAM[game->SHIPS[i].WORLDOBJECT], game->TEAM[game->SHIPS[run.WINNER].WORLDOBJECT]);
    }
  }
}

// In these seeds of the headless skirmish a drone, moving in the record walk
// after a robot ended its action, destroys the one ship still to act in the
// sub-turn: the schedule moves on to the next sub-turn, whose first ship's
// record lies before the drone's. The walk finishes the old sub-turn and
// starts the new one; the robot's action stands and the match plays on to
// its outcome instead of stopping on a refused robot command.
TEST(RobotMatch, AShipDestroyedBeforeItsTurnLeavesTheMatchPlaying) {
  for (const uint32_t seed : {9u, 62u, 289u}) {
    SCOPED_TRACE(seed);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(MATCHSETUPROBOTSKIRMISH(*game, 4, 2, seed));
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    const bool decided = MATCHRUNTOOUTCOME(*game, run, 200, nullptr, nullptr);
    EXPECT_TRUE(decided) << "status " << MATCHRUNSTATUSNUMBER(run.STATUS) << " in turn " << run.TURN << ": "
                         << run.LASTRESULT.MESSAGE.CSTR();
    EXPECT_EQ(run.STATUS, MATCHRUN_DECIDED);
  }
}
