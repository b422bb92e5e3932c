// Costs of the weapons rules: the earlier game's explosion presentation (its
// 1,400 generator steps in rules mode 2) beside the same number of bare steps,
// and a critical roll inside its whole-match snapshot beside the bare copy.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rulesinternal.h"

static std::unique_ptr<GAMESTATE> benchMatch(GAMERULESMODE rulesMode) {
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
  auto game = benchMatch(RULESMODE_EARLIERSOUND);
  for (auto _ : state) {
    game->TACTICALEFFECTS.COUNT = 0;
    const bool ok = GAMERECORDORIGINALEXPLOSION(*game, 1, 40, 10, 20, game->RANDOMWORDS);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_Explosion_Mode2);

// One critical attempt as the resolution makes it: a snapshot of the whole
// match, the roll, the candidate, the aggregate, the selection and a device
// critical, then the rollback that a rejected attempt makes, so every
// iteration starts from the same ship.
static void BM_CriticalAttempt(benchmark::State& state) {
  auto game = std::make_unique<GAMESTATE>();
  game->SHIPCOUNT = 1;
  CLONESHIP& ship = game->SHIPS[0];
  ship.ENERGY.BANKCOUNT = 12;
  for (int64_t b = 0; b < 12; ++b) ship.ENERGY.BANKS[b] = ENERGYBANK{2, 4, 0};
  int64_t bank = 0;
  for (int64_t CLONESHIP::*field : {&CLONESHIP::PHOTONBANK, &CLONESHIP::DISRUPTORBANK, &CLONESHIP::PLASMABANK,
                                    &CLONESHIP::PULSERBANK, &CLONESHIP::WARPBANK, &CLONESHIP::IMPULSEBANK,
                                    &CLONESHIP::SENSORBANK, &CLONESHIP::TRACTORBANK, &CLONESHIP::TRANSPORTERBANK,
                                    &CLONESHIP::DEFLECTORBANK, &CLONESHIP::DAMCONBANK})
    ship.*field = bank++;
  ship.MASKING.BANK = -1;
  for (DEVICECONDITION& c : ship.CONDITION) c = DEVICECONDITION{VDTRUE, 90, 10, -1};
  int64_t outcomes = 0;
  for (auto _ : state) {
    GAMESTATE* snapshot = GAMESNAPSHOTTAKE(*game);
    CLONESHIP& s = game->SHIPS[0];
    int64_t roll = 0, candidate = 0, damage = 0, target = -1, required = 0;
    (void)ORIGINALRANDOMNEXTBOUNDED(game->RANDOMWORDS, CRITICALTARGETS, roll);  // the bound is valid: only the draw's cost is measured
    (void)GAMEBUILDCRITICALCANDIDATE(s, roll, candidate, damage, target, required);  // the roll is below the bound
    GAMECRITICALAGGREGATE aggregate;
    GAMEBUILDCRITICALAGGREGATE(s, aggregate);
    GAMECRITICALSELECTION selection;
    const int64_t hit = roll < GAMECRITICALTARGETS ? s.CRITICALHISTORY[roll] : 0;
    const int64_t outcome = CRITICALDAMAGESELECT(roll, candidate, damage, hit, s.STARBASE, aggregate, selection);
    // The snapshot below puts back whatever the critical did or refused.
    if (outcome == CRITICALOUTCOME_DEVICE) (void)GAMEAPPLYCRITICALDEVICE(s, selection, target, required);
    outcomes += outcome;
    const RANDOMWORDS words = game->RANDOMWORDS;  // keep the generator moving across iterations
    GAMERESTORESNAPSHOT(*game, snapshot);
    game->RANDOMWORDS = words;
  }
  benchmark::DoNotOptimize(outcomes);
}
BENCHMARK(BM_CriticalAttempt);

static void BM_GameStateSnapshot(benchmark::State& state) {
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    GAMESTATE* snapshot = GAMESNAPSHOTTAKE(*game);
    benchmark::DoNotOptimize(snapshot);
    GAMESNAPSHOTRELEASE(snapshot);
  }
}
BENCHMARK(BM_GameStateSnapshot);
