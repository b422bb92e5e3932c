// Costs of the robots' start of turn: the plan alone and the plan followed by
// the energy allocation, for every robot of a full fleet match (16 robot
// ships on two teams), as the turn cycle runs them once the humans are done.
#include <benchmark/benchmark.h>

#include <memory>

#include "rules/rulesinternal.h"
#include "ships/setup.h"

constexpr int64_t BENCHFLEET = 16;

// Sixteen robots, the even ones on team 0 and the odd ones on team 1, so
// every robot has enemies in sensor range.
static std::unique_ptr<GAMESTATE> robotFleet() {
  auto game = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(*game, BENCHFLEET)) return nullptr;
  for (int64_t i = 0; i < game->SHIPCOUNT; ++i) {
    game->SHIPS[i].ROBOT = VDTRUE;
    game->TEAM[game->SHIPS[i].WORLDOBJECT] = static_cast<uint8_t>(i % 2);
  }
  return game;
}

// Plans (and with `allocate` also allocates for) every robot once per iteration.
static void runRobotStartOfTurn(benchmark::State& state, bool allocate) {
  auto game = robotFleet();
  if (!game) {
    state.SkipWithError("fleet setup refused");
    return;
  }
  for (auto _ : state) {
    bool ok = true;
    for (int64_t i = 0; i < game->SHIPCOUNT; ++i)
      ok = GAMEPLANROBOTTACTICS(*game, i) && (!allocate || GAMEALLOCATEROBOTENERGY(*game, i)) && ok;
    if (!ok) state.SkipWithError("a robot refused");
    benchmark::DoNotOptimize(game->SHIPS[0]);
  }
}

static void BM_RobotTurnPlan(benchmark::State& state) { runRobotStartOfTurn(state, false); }
BENCHMARK(BM_RobotTurnPlan);

static void BM_RobotEnergyAllocation(benchmark::State& state) { runRobotStartOfTurn(state, true); }
BENCHMARK(BM_RobotEnergyAllocation);
