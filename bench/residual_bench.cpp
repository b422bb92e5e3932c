// Cost of resolving the residual points of one hit (two draws and a device
// hit per point, a critical roll inside a whole-match copy on about one point
// in fifty) beside its peer, putting the ship back between iterations alone.
// The ship of a local duel gets reliability 100 on every device, so a
// thousand points wear nothing out and every iteration resolves the same
// points from the same seed without destroying the ship.
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rulesinternal.h"
#include "ships/setup.h"

static std::unique_ptr<GAMESTATE> duelInOperations() {
  auto game = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZELOCALDUEL(*game)) return nullptr;
  if (game->PHASE == PHASE_ALLOCATION && !OPERATIONSBEGIN(game->OPERATIONS, *game)) return nullptr;
  for (DEVICECONDITION& c : game->SHIPS[0].CONDITION) c.RELIABILITY = 100;
  return game;
}

// Puts back what a resolution changes: the hit ship, the notices and the seed.
static void resetHit(GAMESTATE& game, const GAMESTATE& start, RANDOMWORDS& words) {
  game.SHIPS[0] = start.SHIPS[0];
  game.CRITICALNOTICES.COUNT = 0;
  ORIGINALRANDOMSEEDWORDS(words, 4321, 8765);
}

static void BM_ResidualResolveReset(benchmark::State& state) {
  auto game = duelInOperations();
  if (game == nullptr) return state.SkipWithError("no duel");
  const auto start = std::make_unique<GAMESTATE>(*game);
  RANDOMWORDS words;
  for (auto _ : state) {
    resetHit(*game, *start, words);
    benchmark::DoNotOptimize(game->SHIPS[0].CONDITION[WARPDRIVE].DAMAGE);
  }
}
BENCHMARK(BM_ResidualResolveReset);

static void BM_ResidualResolve(benchmark::State& state) {
  auto game = duelInOperations();
  if (game == nullptr || !GAMEISSHIPACTIVE(*game, 0)) return state.SkipWithError("no duel in operations");
  const auto start = std::make_unique<GAMESTATE>(*game);
  const int64_t points = state.range(0);
  RANDOMWORDS words;
  for (auto _ : state) {
    resetHit(*game, *start, words);
    int64_t destroyed = 0, last = 0;
    const bool ok = GAMERESOLVERANDOMRESIDUALPOINTS(*game, 0, points, words, destroyed, last);
    if (!ok || destroyed != 0) return state.SkipWithError("the hit did not resolve");
    benchmark::DoNotOptimize(last);
  }
  state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_ResidualResolve)->Arg(10)->Arg(100)->Arg(1000);
