// Cost of one robot sub-turn through the executor: the robot command (kind
// 14) of the acting robot in a six-ship match of robot cruisers on two teams
// (pulsers, disruptors and photons), played into its third turn, where every
// ship has enemies in weapon range and the robot about to act fires, runs its
// movement and hands its sub-turn on. Every iteration starts from a fresh copy
// of that match; the copy alone is measured beside it
// (BM_RobotSubturnCopyOnly). The counter match_copies gives the whole-match
// copies one command makes, copied_bytes what they moved.
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

#include "rules/gamestateinternal.h"
#include "rules/rulesinternal.h"
#include "support/robotmatch.h"

// Two rows of three, 300 apart, the teams alternating along the ring, so
// every cruiser starts with two enemies beside it.
static constexpr FIXTUREPLACE BENCHPLACES[] = {{0, 0}, {300, 0}, {600, 0}, {600, 300}, {300, 300}, {0, 300}};
static constexpr int64_t BENCHSHIPS = static_cast<int64_t>(std::size(BENCHPLACES));
static constexpr uint32_t BENCHSEED = 1999;
static constexpr int64_t BENCHTURN = 3;             // mid-match: the first turns have been fought
static constexpr int64_t BENCHCOMMANDLIMIT = 1000;  // far more than three turns of six robots take

static bool batchShowsFire(const GAMEEVENTBATCH& events) {
  for (int64_t i = 0; i < events.COUNT; ++i)
    if (events.EVENTS[i].KIND == GAMEEVENT_TACTICALEFFECT) return true;
  return false;
}

// The match just before the first robot command of the benchmark's turn
// whose batch shows a shot, and that command; nullptr when the match gets
// there with fewer than six ships in play or never gets there.
static std::unique_ptr<GAMESTATE> robotMatchBeforeShot(GAMECOMMAND& command) {
  auto game = FIXTUREROBOTCRUISERS(BENCHSEED, BENCHPLACES, BENCHSHIPS);
  if (!game) return nullptr;
  MATCHRUN run;
  MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
  auto trial = std::make_unique<GAMESTATE>();
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  for (int64_t n = 0; n < BENCHCOMMANDLIMIT && run.STATUS == MATCHRUN_PLAYING; ++n) {
    bool human = false;
    if (run.TURN >= BENCHTURN && game->TURNCOMPLETE == 0 && MATCHNEXTCOMMAND(*game, run, command, human) &&
        command.KIND == COMMAND_ROBOT) {
      *trial = *game;
      if (GAMEAPPLYCOMMAND(*trial, command, result, events, VDFALSE) && batchShowsFire(events))
        return GAMEGETACTIVESHIPCOUNT(*game) == BENCHSHIPS ? std::move(game) : nullptr;
    }
    if (!MATCHRUNSTEP(*game, run, events)) return nullptr;
  }
  return nullptr;
}

// The prepared match, or nullptr with the benchmark skipped.
static std::unique_ptr<GAMESTATE> startingMatch(benchmark::State& state, GAMECOMMAND& command) {
  auto start = robotMatchBeforeShot(command);
  if (!start) state.SkipWithError("the robot match never reached a robot's shot");
  return start;
}

static void BM_RobotSubturnCopyOnly(benchmark::State& state) {
  GAMECOMMAND command;
  const auto start = startingMatch(state, command);
  if (!start) return;
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    *game = *start;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RobotSubturnCopyOnly)->Unit(benchmark::kMicrosecond);

static void BM_RobotSubturn(benchmark::State& state) {
  GAMECOMMAND command;
  const auto start = startingMatch(state, command);
  if (!start) return;
  auto game = std::make_unique<GAMESTATE>();
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  const int64_t copiesBefore = snapshotCopyCount();
  const int64_t bytesBefore = snapshotCopyBytes();
  for (auto _ : state) {
    *game = *start;
    const bool accepted = GAMEAPPLYCOMMAND(*game, command, result, events, VDFALSE);
    benchmark::DoNotOptimize(accepted);
    benchmark::ClobberMemory();
    if (!accepted) {
      state.SkipWithError(result.MESSAGE.CSTR());
      return;
    }
  }
  // The whole-match copies the rules made for one command (the fresh copy
  // each iteration starts from is not one of them).
  state.counters["match_copies"] = benchmark::Counter(static_cast<double>(snapshotCopyCount() - copiesBefore),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["copied_bytes"] = benchmark::Counter(static_cast<double>(snapshotCopyBytes() - bytesBefore),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RobotSubturn)->Unit(benchmark::kMicrosecond);
