// Costs of the match-state foundation: a whole-state snapshot beside a plain
// memcpy of the same bytes, and the bounded draw beside the std engine.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "rules/rulesinternal.h"

// Each benchmark builds its own state before its timed loop. The two copies and the snapshot pair
// all start from a default-made match, so their times compare directly, and the two draws share
// the bound 100.
static void BM_Memcpy(benchmark::State& state) {
  auto from = std::make_unique<GAMESTATE>();
  auto to = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    std::memcpy(static_cast<void*>(to.get()), from.get(), sizeof(GAMESTATE));
    // Nothing reads the target, so without this barrier the compiler could drop the copy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof(GAMESTATE)));
}
BENCHMARK(BM_Memcpy);

static void BM_GameStateCopy(benchmark::State& state) {
  auto from = std::make_unique<GAMESTATE>();
  auto to = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    *to = *from;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof(GAMESTATE)));
}
BENCHMARK(BM_GameStateCopy);

static void BM_SnapshotTakeRelease(benchmark::State& state) {
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    GAMESTATE* s = GAMESNAPSHOTTAKE(*game);
    benchmark::DoNotOptimize(s);
    // Released inside the loop, so the time covers both calls and no snapshot outlives its
    // iteration.
    GAMESNAPSHOTRELEASE(s);
  }
}
BENCHMARK(BM_SnapshotTakeRelease);

static void BM_NextBounded(benchmark::State& state) {
  RANDOMWORDS w;
  int64_t out = 0;
  for (auto _ : state) {
    (void)ORIGINALRANDOMNEXTBOUNDED(w, 100, out);  // the bound is valid: only the draw's cost is measured
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_NextBounded);

static void BM_StdEngineBounded(benchmark::State& state) {
  // A modulus of 0 means the full range of uint32_t, so the state wraps at 2^32.
  std::linear_congruential_engine<uint32_t, 134775813u, 1u, 0u> engine(1u);
  for (auto _ : state) {
    const uint64_t x = engine();
    // The 64-bit product cannot overflow, and its high half lies in 0 to 99: the first draw,
    // 134775814, gives 3.
    int64_t out = static_cast<int64_t>((100u * x) >> 32);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_StdEngineBounded);
