// Cost of one command through the executor on the two-player duel as match
// setup builds it: the common kinds, each applied to a fresh copy of the same
// match, beside a refused command that only runs the frame. Every iteration
// copies the match and applies the command; the copy alone is measured beside
// it (BM_ApplyCommandCopyOnly), so the command's own cost is the difference.
// Pausing the timer around the copy instead would cost as much as the
// command itself and blur the figure.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "client/operations/capture.h"
#include "client/operations/orderpath.h"
#include "client/presentation/soundeffects.h"
#include "multiplayer/command.h"
#include "rules/rulesinternal.h"
#include "ships/setup.h"
#include "support/match_builder.h"

namespace {
// The duel in operations, Player One acting with speed 10, power in its
// sensors, warp and impulse, Player Two 100 units away.
std::unique_ptr<GAMESTATE> duelInOperations() {
  auto game = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZELOCALDUEL(*game)) return nullptr;
  CLONESHIP& one = game->SHIPS[0];
  // A broken fixture is not measured.
  for (const int64_t bank : {one.SENSORBANK, one.WARPBANK, one.IMPULSEBANK})
    if (bank >= 0 && !ENERGYASSIGN(one.ENERGY, bank, one.ENERGY.BANKS[bank].REQUIRED * 2)) std::abort();
  if (!MOVEMENTINITIALIZE(one.MOVEMENT, 10)) std::abort();  // a broken fixture is not measured
  WORLDOBJECT& two = game->WORLD.OBJECTS[game->SHIPS[1].WORLDOBJECT];
  const WORLDOBJECT& own = game->WORLD.OBJECTS[one.WORLDOBJECT];
  two.X = own.X + 100;
  two.Y = own.Y;
  if (!OPERATIONSBEGIN(game->OPERATIONS, *game)) return nullptr;
  return game;
}

// A benchmark's argument is a number; 0 stands for the empty kind.
GAMECOMMANDKIND kindOfArg(const benchmark::State& state) { return static_cast<GAMECOMMANDKIND>(state.range(0)); }

GAMECOMMAND commandOfKind(const GAMESTATE& game, GAMECOMMANDKIND kind) {
  GAMECOMMAND c;
  GAMECOMMANDINITIALIZE(c, kind);
  c.SHIP = 0;
  c.TARGET = game.SHIPS[1].WORLDOBJECT;
  switch (kind) {
    case COMMAND_WARP: c.X = 20; break;
    case COMMAND_IMPULSE: c.X = 5; break;
    case COMMAND_ALLOCATE: c.VALUE1 = game.SHIPS[0].SENSORBANK; c.VALUE2 = -1; break;  // the duel starts it full
    case COMMAND_SCAN: c.VALUE1 = 1; break;
    case COMMAND_HAIL: c.VALUE1 = -1; break;
    case COMMAND_WEAPON: c.VALUE1 = WEAPONKINDNUMBER(WEAPON_PULSER); c.VALUE2 = WEAPONACTION_CANCEL; break;  // cancel: a plan action every ship can take
    default: break;
  }
  return c;
}
}  // namespace

// The match a command of `kind` starts from, and the command; null with the
// benchmark skipped when the command is not answered as it should be (kind 0
// refused, every other kind accepted).
static std::unique_ptr<GAMESTATE> startingMatch(benchmark::State& state, GAMECOMMANDKIND kind, GAMECOMMAND& command) {
  auto base = duelInOperations();
  if (base && kind == COMMAND_ALLOCATE) {  // the energy step belongs to the allocation phase
    base = std::make_unique<GAMESTATE>();
    if (!GAMEINITIALIZELOCALDUEL(*base)) base = nullptr;
  }
  if (!base) {
    state.SkipWithError("the duel could not be set up");
    return nullptr;
  }
  command = commandOfKind(*base, kind);
  auto trial = std::make_unique<GAMESTATE>(*base);
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  if (GAMEAPPLYCOMMAND(*trial, command, result, events, 0) != (kind != COMMAND_NONE)) {
    state.SkipWithError(result.MESSAGE.CSTR());
    return nullptr;
  }
  return base;
}

// The match is one flat record of the same size whatever the kind, so one
// copy serves as the baseline of them all.
static void BM_ApplyCommandCopyOnly(benchmark::State& state) {
  GAMECOMMAND command;
  const auto base = startingMatch(state, kindOfArg(state), command);
  if (!base) return;
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    *game = *base;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ApplyCommandCopyOnly)->Arg(0);

static void BM_ApplyCommand(benchmark::State& state) {
  GAMECOMMAND command;
  const auto base = startingMatch(state, kindOfArg(state), command);
  if (!base) return;
  auto game = std::make_unique<GAMESTATE>();
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  for (auto _ : state) {
    *game = *base;
    benchmark::DoNotOptimize(GAMEAPPLYCOMMAND(*game, command, result, events, 0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ApplyCommand)->Arg(0)->Arg(GAMECOMMANDKINDNUMBER(COMMAND_WARP))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_ALLOCATE))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_SCAN))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_HAIL))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_WEAPON))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_IMPULSE));

// The same commands as a peer's payload through the host authority: decode,
// the twelve checks and the executor. Beside BM_ApplyCommand of the same kind,
// the difference is the authority's own cost.
static void BM_AuthorityApply(benchmark::State& state) {
  GAMECOMMAND command;
  const auto base = startingMatch(state, kindOfArg(state), command);
  if (!base) return;
  MULTIPLAYERAUTHORITYSTATE authority;
  MULTIPLAYERAUTHORITYINITIALIZE(authority, 1);
  GAMEOBJECTIDENTITYTABLE identities;
  std::vector<uint8_t> payload;
  if (!MULTIPLAYERAUTHORITYASSIGNSHIP(authority, 0, 0, 0) ||
      !GAMEOBJECTIDENTITYBUILDSEQUENTIAL(identities, base->WORLD) || !MULTIPLAYERCOMMANDENCODE(command, 1, payload)) {
    state.SkipWithError("the authority could not be set up");
    return;
  }
  auto game = std::make_unique<GAMESTATE>();
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  for (auto _ : state) {
    *game = *base;
    authority.NEXTSEQUENCE = 0;
    benchmark::DoNotOptimize(MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(authority, *game, identities, payload, 0,
                                                                          result, events, VDTRUE));
    benchmark::ClobberMemory();
  }
  if (!result.ACCEPTED) state.SkipWithError(result.MESSAGE.CSTR());
}
BENCHMARK(BM_AuthorityApply)->Arg(GAMECOMMANDKINDNUMBER(COMMAND_WARP))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_SCAN))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_HAIL))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_WEAPON))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_IMPULSE));

// The order path's own cost: the same command through APPLYCLIENTCOMMAND's
// local route (the command filled, host-clock words for the earlier-game
// robot, the batch captured into the presentation queues, the cue chosen
// with sound off, the counter advanced) and straight through the executor
// (BM_ApplyClientCommandExecutorOnly), each on a fresh copy of one match:
// Arg 11 a pulser commit of a fixture cruiser at two ships (the training
// ship carries photons only), Arg 14 a robot's sub-turn on the training
// match put into operations.
static std::unique_ptr<GAMESTATE> orderPathMatch(benchmark::State& state, GAMECOMMAND& command) {
  std::unique_ptr<GAMESTATE> game;
  if (kindOfArg(state) == COMMAND_WEAPON) {
    game = FIXTUREMATCH();
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 60, 0, "Altair");
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 0, 50, "Rigel");
    CLONESHIP& vega = game->SHIPS[0];
    GAMECOMMAND begin;
    GAMECOMMANDINITIALIZE(begin, COMMAND_WEAPON);
    begin.SHIP = 0;
    begin.VALUE1 = WEAPONKINDNUMBER(WEAPON_PULSER);
    begin.VALUE2 = WEAPONACTION_BEGIN;
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    if (!ENERGYASSIGN(vega.ENERGY, vega.PULSERBANK, 2) || !FIXTUREBEGINOPERATIONS(*game) ||
        !GAMEAPPLYCOMMAND(*game, begin, result, events, 0) ||
        !GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 1, WEAPON_PULSER, CONTACT_CLEAR) ||
        !GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 2, WEAPON_PULSER, CONTACT_CLEAR))
      game = nullptr;
    GAMECOMMANDINITIALIZE(command, COMMAND_WEAPON);
    command.VALUE1 = WEAPONKINDNUMBER(WEAPON_PULSER);
    command.VALUE2 = WEAPONACTION_COMMIT;
  } else {
    // The training match with its allocations finished by command; the
    // ship that acts first is then handed to the robot.
    game = std::make_unique<GAMESTATE>();
    if (!GAMEINITIALIZETRAINING(*game)) game = nullptr;
    for (int guard = 0; game && game->PHASE == PHASE_ALLOCATION && guard < GAMEMAXSHIPS; ++guard) {
      GAMECOMMAND finish;
      GAMECOMMANDINITIALIZE(finish, COMMAND_FINISHALLOCATION);
      finish.SHIP = game->ALLOCATINGSHIP;
      GAMECOMMANDRESULT result;
      GAMEEVENTBATCH events;
      if (!GAMEAPPLYCOMMAND(*game, finish, result, events, 0)) {
        state.SkipWithError(result.MESSAGE.CSTR());
        return nullptr;
      }
    }
    if (game) {
      const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game);
      if (acting >= 0 && acting < game->SHIPCOUNT) game->SHIPS[acting].ROBOT = VDTRUE;
    }
    GAMECOMMANDINITIALIZE(command, COMMAND_ROBOT);
  }
  if (!game) {
    state.SkipWithError("the match could not be set up");
    return nullptr;
  }
  command.SHIP = OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game);
  command.PHASE = game->PHASE;
  command.TARGET = -1;
  return game;
}

static void BM_ApplyClientCommand(benchmark::State& state) {
  GAMECOMMAND command;
  const auto base = orderPathMatch(state, command);
  if (!base) return;
  SOUNDEFFECTSINITIALIZE(false);
  auto game = std::make_unique<GAMESTATE>();
  std::string status;
  int64_t sequence = 0;
  bool accepted = true;
  for (auto _ : state) {
    *game = *base;
    accepted &= APPLYCLIENTCOMMAND(
        *game, {.KIND = command.KIND, .SHIP = command.SHIP, .VALUE1 = command.VALUE1, .VALUE2 = command.VALUE2}, status,
        sequence);
    benchmark::ClobberMemory();
  }
  if (!accepted) state.SkipWithError(status.c_str());
  OPERATIONSPRESENTATIONQUEUESCLEAR();
}
BENCHMARK(BM_ApplyClientCommand)->Arg(GAMECOMMANDKINDNUMBER(COMMAND_WEAPON))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_ROBOT));

static void BM_ApplyClientCommandExecutorOnly(benchmark::State& state) {
  GAMECOMMAND command;
  const auto base = orderPathMatch(state, command);
  if (!base) return;
  auto game = std::make_unique<GAMESTATE>();
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  bool accepted = true;
  for (auto _ : state) {
    *game = *base;
    accepted &= GAMEAPPLYCOMMAND(*game, command, result, events, 0);
    benchmark::ClobberMemory();
  }
  if (!accepted) state.SkipWithError(result.MESSAGE.CSTR());
}
BENCHMARK(BM_ApplyClientCommandExecutorOnly)->Arg(GAMECOMMANDKINDNUMBER(COMMAND_WEAPON))->Arg(GAMECOMMANDKINDNUMBER(COMMAND_ROBOT));
