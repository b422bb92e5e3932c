// Cost of the operations record walk: one sub-turn in which two still ships
// let 28 drones fly past them, each drone advanced inside its own snapshot.
// The fresh copy of the match that every iteration starts from is measured
// alone beside it (BM_SubturnWalkCopyOnly).
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rulesinternal.h"

static constexpr int64_t BENCHSHIPS = 2;

// Two ships far apart and 28 drones of speed 10 homing on ship 1 from far
// enough that none arrives or runs out of range in the sub-turn.
static std::unique_ptr<GAMESTATE> walkMatch() {
  auto game = std::make_unique<GAMESTATE>();
  for (int64_t slot = 0; slot < GAMEMAXOBJECTS; ++slot) {
    WORLDOBJECT& o = game->WORLD.OBJECTS[slot];
    o.ACTIVE = VDTRUE;
    o.KIND = slot < BENCHSHIPS ? WORLDKIND_SHIP : WORLDKIND_PROJECTILE;
    o.X = slot < BENCHSHIPS ? 5000.0 * static_cast<double>(slot) : -2000.0;
    o.Y = slot < BENCHSHIPS ? 0.0 : 100.0 * static_cast<double>(slot);
    if (slot >= BENCHSHIPS && !DRONEPROJECTILERESTORE(game->DRONES[slot], 0, 1, slot, 5, 3, 10, 0, 20000))
      std::abort();  // a broken fixture is not measured
  }
  game->WORLD.COUNT = GAMEMAXOBJECTS;
  game->OBJECTCOUNT = GAMEMAXOBJECTS;
  game->SHIPCOUNT = BENCHSHIPS;
  for (int64_t i = 0; i < BENCHSHIPS; ++i) {
    game->SHIPS[i].WORLDOBJECT = i;
    game->SHIPS[i].DRONEDAMAGE = 5;
  }
  if (!OPERATIONSINITIALIZE(game->OPERATIONS, BENCHSHIPS)) std::abort();  // a broken fixture is not measured
  if (!GAMECONFIGUREOPERATIONSSCHEDULE(*game)) std::abort();  // a broken fixture is not measured
  if (!OPERATIONSBEGIN(game->OPERATIONS, *game)) std::abort();  // a broken fixture is not measured
  return game;
}

static void BM_SubturnWalkCopyOnly(benchmark::State& state) {
  auto start = walkMatch();
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    *game = *start;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SubturnWalkCopyOnly);

static void BM_SubturnWalk(benchmark::State& state) {
  auto start = walkMatch();
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    *game = *start;
    const bool walked = GAMEADVANCEOPERATIONSRECORDRANGE(*game, 0, GAMEMAXOBJECTS - 1);
    benchmark::DoNotOptimize(walked);
    if (!walked) state.SkipWithError("the walk refused");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (GAMEMAXOBJECTS - BENCHSHIPS));
}
BENCHMARK(BM_SubturnWalk);
