// Cost of a whole match: four robot cruisers on two teams played from their
// first continue to the outcome through the command executor and the match
// runner, as the program plays its match. Reported as turns per second beside
// the turns and commands the match took.
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/gamestateinternal.h"
#include "rules/rulesinternal.h"
#include "support/robotmatch.h"

static void BM_RobotMatchToOutcome(benchmark::State& state) {
  const auto start = FIXTUREROBOTSQUARE(1999, 300);
  if (start == nullptr) {
    state.SkipWithError("the robot match could not be built");
    return;
  }
  auto game = std::make_unique<GAMESTATE>();
  int64_t turns = 0, commands = 0, copies = 0, bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    *game = *start;
    const int64_t copiesBefore = snapshotCopyCount();
    const int64_t bytesBefore = snapshotCopyBytes();
    state.ResumeTiming();
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    if (!MATCHRUNTOOUTCOME(*game, run, 200, nullptr, nullptr)) {
      state.SkipWithError("the match ended undecided");
      return;
    }
    turns += run.TURN;
    commands += run.SEQUENCE;
    copies += snapshotCopyCount() - copiesBefore;
    bytes += snapshotCopyBytes() - bytesBefore;
    benchmark::DoNotOptimize(game->RANDOMWORDS);
  }
  state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["turns/match"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
  state.counters["commands/match"] =
      benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kAvgIterations);
  // The whole-match copies the rules made over the match (the fresh copy each
  // match starts from is not one of them).
  state.counters["copies/match"] = benchmark::Counter(static_cast<double>(copies), benchmark::Counter::kAvgIterations);
  // What those copies moved, beside a whole match for each of them.
  state.counters["copied_kb/match"] =
      benchmark::Counter(static_cast<double>(bytes) / 1024.0, benchmark::Counter::kAvgIterations);
  state.counters["whole_kb/match"] = benchmark::Counter(
      static_cast<double>(copies) * static_cast<double>(sizeof(GAMESTATE)) / 1024.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RobotMatchToOutcome)->Unit(benchmark::kMillisecond);
