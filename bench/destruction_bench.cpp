// Cost of the longest blast chain a match can hold: thirty ships packed
// within the blast radius of each other, every one so damaged that its first
// completed critical destroys it, one self-destruct setting them all off. The
// self-destruct takes its whole-match snapshot and every critical attempt its
// own, so this is the worst case a single command can meet. Its peer is
// BM_GameStateCopy: the chain costs some hundreds of match copies.
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rules.h"
#include "ships/setup.h"

// Damages that sum past the critical preselection threshold of 500.
static constexpr int64_t DOOMED[][2] = {{HULLSTRUCTURE, 90}, {SENSORS, 100},       {AUXILIARYPOWER, 80},
                                        {MAINPOWER, 100},    {IMPULSEENGINES, 100}, {WARPDRIVE, 100}};

static std::unique_ptr<GAMESTATE> clusterOfThirty() {
  auto game = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(*game, 30)) return nullptr;
  for (int64_t i = 0; i < 30; ++i) {
    CLONESHIP& s = game->SHIPS[i];
    WORLDOBJECT& o = game->WORLD.OBJECTS[s.WORLDOBJECT];
    o.X = static_cast<double>((i % 6) * 5);
    o.Y = static_cast<double>((i / 6) * 5);
    game->TEAM[s.WORLDOBJECT] = static_cast<uint8_t>(i % 2);
    s.MAINPOWER = 400;  // full strength anywhere inside the radius
    for (const auto& d : DOOMED)
      if (s.CONDITION[d[0]].INSTALLED != 0) s.CONDITION[d[0]].DAMAGE = d[1];
    if (!DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR)) return nullptr;
  }
  if (!OPERATIONSBEGIN(game->OPERATIONS, *game)) return nullptr;
  ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, 7, 3);
  return game;
}

static void BM_BlastChain30(benchmark::State& state) {
  const std::unique_ptr<GAMESTATE> start = clusterOfThirty();
  if (!start) {
    state.SkipWithError("the thirty-ship match could not be set up");
    return;
  }
  auto game = std::make_unique<GAMESTATE>();
  int64_t blasts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    *game = *start;
    state.ResumeTiming();
    GAMEDAMAGEREPORT report;
    if (!GAMERESOLVESELFDESTRUCTBLAST(*game, 0, report)) {
      state.SkipWithError("the chain failed");
      break;
    }
    blasts = report.BLASTS;
    benchmark::DoNotOptimize(blasts);
  }
  state.counters["blasts"] = static_cast<double>(blasts);
}
BENCHMARK(BM_BlastChain30)->Unit(benchmark::kMillisecond);
