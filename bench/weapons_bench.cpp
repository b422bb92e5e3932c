// Costs of the weapons rules: the earlier game's explosion presentation (its
// 1,400 generator steps in rules mode 2) beside the same number of bare steps.
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rules.h"

static std::unique_ptr<GAMESTATE> benchMatch(int64_t rulesMode) {
  auto game = std::make_unique<GAMESTATE>();
  game->WORLD.COUNT = 2;
  game->WORLD.OBJECTS[0].ACTIVE = VDTRUE;
  game->WORLD.OBJECTS[1].ACTIVE = VDTRUE;
  game->RULESMODE = rulesMode;
  return game;
}

static void BM_RandomSteps1400(benchmark::State& state) {
  RANDOMWORDS words;
  for (auto _ : state) {
    for (int i = 0; i < 1400; ++i) ORIGINALRANDOMNEXT(words);
    benchmark::DoNotOptimize(words);
  }
}
BENCHMARK(BM_RandomSteps1400);

static void BM_Explosion_Mode2(benchmark::State& state) {
  auto game = benchMatch(2);
  for (auto _ : state) {
    game->TACTICALEFFECTS.COUNT = 0;
    const bool ok = GAMERECORDORIGINALEXPLOSION(*game, 1, 40, 10, 20, game->RANDOMWORDS);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_Explosion_Mode2);
