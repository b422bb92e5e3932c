// Costs of pulser fire: a commit of four rounds at a planet behind a field of
// twelve candidate obstacles (each round resolves its line, draws, records its
// effect and routes its damage, all inside the commit's whole-match snapshot),
// beside the four line-of-fire resolutions alone.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rulesinternal.h"

// Ship 0 on slot 0 at the origin acting in the operations phase, a planet
// without terrain 300 below, and asteroid fields, planets and a neutron star
// scattered off the line so that every resolution weighs them.
static std::unique_ptr<GAMESTATE> pulserBenchMatch() {
  auto game = std::make_unique<GAMESTATE>();
  WORLD& world = game->WORLD;
  world.COUNT = 14;
  world.OBJECTS[0] = WORLDOBJECT{VDTRUE, WORLDKIND_SHIP, 0, 0, 0, 0};
  world.OBJECTS[1] = WORLDOBJECT{VDTRUE, WORLDKIND_PLANET, 0, -300, 0, 0};
  for (int i = 2; i < world.COUNT; ++i) {
    const WORLDKIND kind = i % 3 == 0 ? WORLDKIND_PLANET : (i % 5 == 0 ? WORLDKIND_NEUTRONSTAR : WORLDKIND_ASTEROIDS);
    world.OBJECTS[i] = WORLDOBJECT{VDTRUE, kind, 30.0 + 9.0 * i, -20.0 * i, 0, 0};
  }
  for (int i = 0; i < GAMEMAXOBJECTS; ++i) game->CLASSCHAR[i] = 'V';
  game->SHIPCOUNT = 1;
  CLONESHIP& ship = game->SHIPS[0];
  ship.DEFINED = VDTRUE;
  ship.WORLDOBJECT = 0;
  ship.PULSERDAMAGE = 20;
  ship.PULSERCOUNT = 4;
  ship.PULSERENERGY = 1;
  if (!ENERGYINITIALIZE(ship.ENERGY, 4)) std::abort();  // a broken fixture is not measured
  ship.PULSERBANK = ENERGYADDDEVICE(ship.ENERGY, 1);
  DEVICECONDITIONINITIALIZE(ship.CONDITION);
  if (!DEVICECONDITIONCONFIGURE(ship.CONDITION, PULSERS, 1, 90, 0)) std::abort();  // a broken fixture is not measured
  if (!OPERATIONSINITIALIZE(game->OPERATIONS, 1)) std::abort();  // a broken fixture is not measured
  if (!OPERATIONSBEGIN(game->OPERATIONS, *game)) std::abort();  // a broken fixture is not measured
  GAMETACTICALEFFECTBATCHINITIALIZE(game->TACTICALEFFECTS);
  return game;
}

// Opens the plan again with four rounds at the planet and the energy for them.
static void rearm(GAMESTATE& game) {
  CLONESHIP& ship = game.SHIPS[0];
  FIRECONTROLRECORD& plan = ship.FIRECONTROL[FIRECONTROLPLAN_PULSER];
  if (!FIRECONTROLINITIALIZE(plan, 4, game.WORLD.COUNT)) std::abort();  // a broken fixture is not measured
  for (int i = 0; i < 4; ++i)
    if (!FIRECONTROLALLOCATEROUND(plan, 1, 2)) std::abort();  // a broken fixture is not measured
  plan.OPEN = VDTRUE;
  ship.ENERGY.BANKS[ship.PULSERBANK].ALLOCATED = 4;
  game.TACTICALEFFECTS.COUNT = 0;
}

static void BM_PulserCommit4(benchmark::State& state) {
  auto game = pulserBenchMatch();
  int64_t fired = 0;
  for (auto _ : state) {
    rearm(*game);
    fired += GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr);
  }
  if (fired != 4 * static_cast<int64_t>(state.iterations())) state.SkipWithError("a commit did not fire four rounds");
}
BENCHMARK(BM_PulserCommit4);

static void BM_PulserLineOfFire4(benchmark::State& state) {
  auto game = pulserBenchMatch();
  int64_t struck = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      int64_t hit = -1;
      if (!PULSERRESOLVEIMPACTWORLDOBJECT(game->WORLD, 1, 0, game->RANDOMWORDS, hit)) std::abort();  // a broken fixture is not measured
      struck += hit;
    }
  }
  benchmark::DoNotOptimize(struck);
}
BENCHMARK(BM_PulserLineOfFire4);
