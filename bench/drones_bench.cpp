// Cost of one sub-turn of guided projectiles: 28 drones (every slot a launch
// may use but the target's) each making a full 40-unit move inside the
// flight's snapshot. Its peer is the whole-match copy that resets the match
// for every iteration (BM_DroneFlightReset), which the flight pays once more
// for its own snapshot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "rules/rulesinternal.h"

static constexpr int64_t BENCHDRONES = 28;

// Slot 0 an asteroid field at the origin; slots 1..28 scenario drones of no
// ship, on a ring 1,000 units out, all homing on it at speed 10.
static std::unique_ptr<GAMESTATE> droneRing() {
  auto game = std::make_unique<GAMESTATE>();
  game->PHASE = PHASE_OPERATIONS;
  game->SUBTURN = 0;
  game->WORLD.OBJECTS[0] = WORLDOBJECT{VDTRUE, WORLDKIND_ASTEROIDS, 0, 0, 0, 0};
  for (int64_t i = 1; i <= BENCHDRONES; ++i) {
    const double angle = 0.2243994752564138 * static_cast<double>(i);  // 2 pi / 28
    game->WORLD.OBJECTS[i] =
        WORLDOBJECT{VDTRUE, WORLDKIND_PROJECTILE, 1000 * std::cos(angle), 1000 * std::sin(angle), 0, 0};
    if (!DRONEPROJECTILERESTORE(game->DRONES[i], -1, 0, i, 5, 3, 10, 0, 100000)) std::abort();  // a broken fixture is not measured
  }
  game->WORLD.COUNT = BENCHDRONES + 1;
  game->OBJECTCOUNT = game->WORLD.COUNT;
  return game;
}

static void BM_DroneFlightReset(benchmark::State& state) {
  const auto start = droneRing();
  auto game = std::make_unique<GAMESTATE>(*start);
  for (auto _ : state) {
    *game = *start;
    benchmark::DoNotOptimize(game->WORLD.OBJECTS[1].X);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DroneFlightReset);

static void BM_DroneFlight(benchmark::State& state) {
  const auto start = droneRing();
  auto game = std::make_unique<GAMESTATE>(*start);
  for (auto _ : state) {
    *game = *start;
    const bool ok = GAMEADVANCEDRONEPROJECTILES(*game, -1);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("the flight was refused");
  }
  state.SetItemsProcessed(state.iterations() * BENCHDRONES);
}
BENCHMARK(BM_DroneFlight);
