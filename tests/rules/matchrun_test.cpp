#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "rules/rulesinternal.h"
#include "ships/setup.h"
#include "support/match_builder.h"

namespace {

// Two cruisers in operations, ship 0 (team 5) acting; `robot` makes ship 0 a robot.
std::unique_ptr<GAMESTATE> operationsMatch(bool robot) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 5, 0, 0, "Resolute");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 300, 0, "Kestrel");
  game->SHIPS[0].ROBOT = robot ? VDTRUE : VDFALSE;
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// The hook's script: the kind it answers with, and whether it answers at all.
// A run still asking after a few seconds has lost its stall guard: the hook
// then falls silent, which stops any run, and says so.
struct SCRIPT {
  bool ANSWER = true;
  GAMECOMMANDKIND KIND = COMMAND_NONE;
  int64_t CALLS = 0;
  int64_t LASTSHIP = -2;
  std::chrono::steady_clock::time_point UNTIL = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool TIMEDOUT = false;
};

bool scriptedHuman(const GAMESTATE& game, int64_t ship, void* context, GAMECOMMAND& command) {
  SCRIPT& script = *static_cast<SCRIPT*>(context);
  script.CALLS += 1;
  script.LASTSHIP = ship;
  if (std::chrono::steady_clock::now() > script.UNTIL) script.TIMEDOUT = true;
  if (!script.ANSWER || script.TIMEDOUT) return false;
  command.KIND = script.KIND;
  if (script.KIND == COMMAND_ALLOCATE) {
    // An energy step up and back down, forever: every one is accepted and
    // none finishes the allocation.
    const CLONESHIP& s = game.SHIPS[ship];
    command.VALUE1 = s.IMPULSEBANK;
    command.VALUE2 = s.ENERGY.BANKS[s.IMPULSEBANK].ALLOCATED > 0 ? -1 : +1;
  }
  return true;
}

}  // namespace

TEST(MatchRun, NextCommandFollowsTheMatchState) {
  // Each row: the match, the hook's answer, and the command asked for.
  struct Case {
    const char* what;
    int which;  // 0 robot acting, 1 human acting, 2 turn complete, 3 human allocating
    bool hook, answer;
    bool ok, human;
    GAMECOMMANDKIND kind;
    int64_t ship, slot;
  };
  const Case cases[] = {
      {"an acting robot gets the robot command from its team's slot", 0, false, false, true, false, COMMAND_ROBOT, 0, 5},
      {"a completed turn gets the continue", 2, false, false, true, false, COMMAND_CONTINUE, -1, 0},
      {"an acting human without a hook stops", 1, false, false, false, true, COMMAND_NONE, 0, 0},
      {"an acting human gets the hook's command", 1, true, true, true, true, COMMAND_RELINQUISH, 0, 5},
      {"a hook that gives nothing stops", 1, true, false, false, true, COMMAND_NONE, 0, 0},
      {"the allocating human gets the hook's command", 3, true, true, true, true, COMMAND_RELINQUISH, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GAMESTATE> game;
    if (c.which == 3) {
      game = std::make_unique<GAMESTATE>();
      ASSERT_TRUE(GAMEINITIALIZETRAINING(*game));
    } else {
      game = operationsMatch(c.which == 0);
      if (c.which == 2) {
        game->PHASE = PHASE_ALLOCATION;
        game->TURNCOMPLETE = VDTRUE;
        game->ALLOCATINGSHIP = -1;
      }
    }
    SCRIPT script;
    script.ANSWER = c.answer;
    script.KIND = COMMAND_RELINQUISH;
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, c.hook ? scriptedHuman : nullptr, &script);
    run.SEQUENCE = 41;
    GAMECOMMAND command;
    bool human = !c.human;
    EXPECT_EQ(MATCHNEXTCOMMAND(*game, run, command, human), c.ok);
    EXPECT_EQ(human, c.human);
    EXPECT_EQ(script.CALLS, c.hook && c.human ? 1 : 0);
    if (!c.ok) continue;
    EXPECT_EQ(command.KIND, c.kind);
    EXPECT_EQ(command.SHIP, c.ship);
    EXPECT_EQ(command.SLOT, c.slot);
    EXPECT_EQ(command.PHASE, PHASE_ANY);
    EXPECT_EQ(command.SEQUENCE, 41);
    EXPECT_EQ(command.SEEDMARKER, 0);
  }
}

TEST(MatchRun, AllocationWithNobodyToAllocateHasNoCommand) {
  // A robot-only match that was never put into its waiting state: nobody
  // allocates by command and no turn awaits its continue.
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*game, 2));
  for (int64_t i = 0; i < game->SHIPCOUNT; ++i) game->SHIPS[i].ROBOT = VDTRUE;
  MATCHRUN run;
  MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
  GAMEEVENTBATCH events;
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(MATCHRUNSTEP(*game, run, events));
  EXPECT_EQ(run.STATUS, MATCHRUN_STALLED);
  EXPECT_EQ(run.SEQUENCE, 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(MatchRun, StopsAndStaysStopped) {
  // Each row: what the human hook answers in a training match's allocation,
  // and the status the run stops with.
  struct Case { const char* what; bool answer; GAMECOMMANDKIND kind; MATCHRUNSTATUS status; int64_t applied; };
  const Case cases[] = {
      {"a refused command", true, COMMAND_NONE, MATCHRUN_REFUSED, 0},
      {"no command from the hook", false, COMMAND_NONE, MATCHRUN_NOHUMAN, 0},
      {"accepted commands that never end the turn", true, COMMAND_ALLOCATE, MATCHRUN_STALLED, MATCHTURNCOMMANDLIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZETRAINING(*game));
    SCRIPT script;
    script.ANSWER = c.answer;
    script.KIND = c.kind;
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, scriptedHuman, &script);
    EXPECT_EQ(run.TURN, 1);
    MATCHTURNREPORT report;
    EXPECT_FALSE(MATCHRUNTURN(*game, run, report));
    ASSERT_FALSE(script.TIMEDOUT) << "the run still asked for commands after 5 s (" << script.CALLS << " asked)";
    EXPECT_EQ(run.STATUS, c.status);
    EXPECT_EQ(run.SEQUENCE, c.applied);
    EXPECT_EQ(run.HUMANCOMMANDS, c.applied);
    EXPECT_EQ(report.COMMANDS, c.applied);
    EXPECT_EQ(report.ACTIVESHIPS, GAMEGETACTIVESHIPCOUNT(*game));
    EXPECT_GT(report.ACTIVESHIPS, 0);
    EXPECT_EQ(report.TURN, run.TURN);
    EXPECT_EQ(script.LASTSHIP, 0);
    if (c.status == MATCHRUN_REFUSED) {
      EXPECT_EQ(run.LASTRESULT.CODE, GAMERESULT_BADKIND);
      EXPECT_STREQ(run.LASTRESULT.MESSAGE.CSTR(), "The command kind is not recognized.");
    }
    // A stopped run applies nothing more and does not ask the hook again.
    const int64_t calls = script.CALLS;
    auto before = std::make_unique<GAMESTATE>(*game);
    GAMEEVENTBATCH events;
    EXPECT_FALSE(MATCHRUNSTEP(*game, run, events));
    EXPECT_FALSE(MATCHRUNTOOUTCOME(*game, run, 200, nullptr, nullptr));
    EXPECT_EQ(run.STATUS, c.status);
    EXPECT_EQ(script.CALLS, calls);
    EXPECT_EQ(events.COUNT, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(MatchRun, ADecidedMatchTakesNoCommand) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(MATCHSETUPROBOTFLEET(*game, 2, 2, 7));
  // Ship 1's world object has left play, so only team 0 is left.
  game->WORLD.OBJECTS[game->SHIPS[1].WORLDOBJECT].ACTIVE = VDFALSE;
  MATCHRUN run;
  MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
  EXPECT_EQ(run.OUTCOME, MATCHOUTCOME_ONETEAM);
  EXPECT_EQ(run.WINNER, 0);
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_TRUE(MATCHRUNTOOUTCOME(*game, run, 200, nullptr, nullptr));
  EXPECT_EQ(run.STATUS, MATCHRUN_DECIDED);
  EXPECT_EQ(run.SEQUENCE, 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}
