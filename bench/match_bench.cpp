// Cost of a whole headless match: four robot training ships on two teams
// played from their first continue to the outcome through the command
// executor, as the program plays it. Reported as turns per second beside the
// commands the match took.
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rules.h"

static void BM_RobotMatchToOutcome(benchmark::State& state) {
  auto start = std::make_unique<GAMESTATE>();
  if (!MATCHSETUPROBOTFLEET(*start, 4, 2, 1999)) {
    state.SkipWithError("robot fleet setup refused");
    return;
  }
  auto game = std::make_unique<GAMESTATE>();
  int64_t turns = 0, commands = 0;
  for (auto _ : state) {
    state.PauseTiming();
    *game = *start;
    state.ResumeTiming();
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    if (!MATCHRUNTOOUTCOME(*game, run, 200, nullptr, nullptr)) {
      state.SkipWithError("the match ended undecided");
      return;
    }
    turns += run.TURN;
    commands += run.SEQUENCE;
    benchmark::DoNotOptimize(game->RANDOMWORDS);
  }
  state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["commands/match"] =
      benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RobotMatchToOutcome)->Unit(benchmark::kMillisecond);
