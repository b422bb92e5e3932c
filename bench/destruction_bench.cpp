// Cost of the longest blast chain a match can hold: thirty ships packed
// within the blast radius of each other, every one so damaged that a reactor
// critical breaches its containment, one self-destruct setting them all off. The
// self-destruct takes its whole-match snapshot and every critical attempt its
// own, so this is the worst case a single command can meet. Its peer is
// BM_GameStateCopy, the copy that every critical attempt of the chain makes.
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rulesinternal.h"
#include "ships/setup.h"

// Core damages past the containment threshold of 335 (on the devices a
// training ship has fitted).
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
    // Worn devices, so every residual hit adds damage instead of wandering.
    for (DEVICECONDITION& c : s.CONDITION)
      if (c.INSTALLED != 0) c.RELIABILITY = 50;
    if (!DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR)) return nullptr;
  }
  if (!OPERATIONSBEGIN(game->OPERATIONS, *game)) return nullptr;
  // Which ships survive a hit is up to the draws: take the first seed whose
  // chain takes every ship, so each iteration times the whole chain of thirty.
  auto probe = std::make_unique<GAMESTATE>();
  for (int64_t seed = 1; seed <= 1000; ++seed) {
    ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, seed, 3);
    *probe = *game;
    GAMEDAMAGEREPORT report;
    if (GAMERESOLVESELFDESTRUCTBLAST(*probe, 0, report) && report.BLASTS == 30) return game;
  }
  return nullptr;
}

static void BM_BlastChain30(benchmark::State& state) {
  const std::unique_ptr<GAMESTATE> start = clusterOfThirty();
  if (!start) {
    state.SkipWithError("no thirty-ship chain could be set up");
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
