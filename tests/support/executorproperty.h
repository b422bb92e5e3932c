// Test-only: what every command must keep, shared by the executor's property
// test and its fuzz target (so it uses no test framework). A command is made
// from a few bytes, biased toward the acting ship, small values and valid
// slots so that many are accepted, with now and then a value no caller
// should send. FIXTURECHECKEDCOMMAND applies it and returns what went wrong,
// or nullptr:
//   - a refused command leaves the match equal to the match before it with
//     the per-command fields cleared (the robot command may keep the actions
//     its robot completed), adds no event, and has a code 1..4 or 6;
//   - an accepted one has ACCEPTED 1, code 0, a message, and a batch of 1 to
//     32 events of its sequence that ends with its closing event;
//   - the match stays in shape: phase, sub-turn, counts, energy pools,
//     locks, hails, choices and scan stages within their ranges.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "rules/rulesinternal.h"

// Bytes a command is made from.
constexpr size_t FIXTURECOMMANDBYTES = 12;

inline GAMECOMMAND FIXTUREDECODECOMMAND(const GAMESTATE& game, const uint8_t* b) {
  GAMECOMMAND c;
  // 1..21 mostly, 22 and 0 now and then; in allocation the energy step half the time.
  // These are made as numbers on purpose: the executor must refuse a kind
  // no command has, whatever brought it.
  const int64_t number = b[0] % 48 == 47 ? 0 : 1 + b[0] % (GAMECOMMANDKINDNUMBER(GAMECOMMANDKINDS) + 1);
  GAMECOMMANDKIND kind = static_cast<GAMECOMMANDKIND>(number);
  // (The high bit, not the low one: that would leave only even kinds.)
  if (game.PHASE == PHASE_ALLOCATION && b[0] >= 128) kind = COMMAND_ALLOCATE;
  GAMECOMMANDINITIALIZE(c, kind);
  c.SEQUENCE = b[1];
  const int64_t acting = game.PHASE == PHASE_OPERATIONS ? game.OPERATIONS.ACTIVEPARTICIPANT : game.ALLOCATINGSHIP;
  c.SHIP = b[2] % 8 == 0 ? static_cast<int64_t>(b[2] / 8) - 2 : acting;
  c.SLOT = b[3] % 32 == 0 ? 8 : (b[3] % 32 == 1 ? -1 : b[3] % 8);
  if (c.SHIP >= 0 && c.SHIP < game.SHIPCOUNT && c.SHIP < GAMEMAXSHIPS && b[3] % 2 == 0) {
    const int64_t slot = game.SHIPS[c.SHIP].WORLDOBJECT;
    if (slot >= 0 && slot < GAMEMAXOBJECTS) c.SLOT = game.TEAM[slot] % GAMEMAXTEAMS;
  }
  const int64_t count = game.WORLD.COUNT > 0 && game.WORLD.COUNT <= GAMEMAXOBJECTS ? game.WORLD.COUNT : 1;
  c.TARGET = b[4] % 16 == 0 ? static_cast<int64_t>(b[4] / 16) * 2 - 2 : b[4] % count;
  const GAMEPHASE other = game.PHASE == PHASE_OPERATIONS ? PHASE_ALLOCATION : PHASE_OPERATIONS;
  c.PHASE = b[5] % 16 == 0 ? other : (b[5] % 16 == 1 ? game.PHASE : PHASE_ANY);
  c.VALUE1 = static_cast<int64_t>(b[6] % 8) - 1;
  c.VALUE2 = static_cast<int64_t>(b[7] % 5) - 1;
  if (b[6] == 255) c.VALUE1 = std::numeric_limits<int64_t>::max();
  if (b[7] == 255) c.VALUE2 = std::numeric_limits<int64_t>::min();
  static const double SPECIAL[] = {0, 1e13, -1e13, std::numeric_limits<double>::infinity(), std::nan(""), 0.0000005};
  c.X = b[8] >= 250 ? SPECIAL[b[8] - 250] : (static_cast<double>(b[8]) - 125) / 2.5;
  c.Y = b[9] >= 250 ? SPECIAL[b[9] - 250] : (static_cast<double>(b[9]) - 125) / 2.5;
  c.SEEDMARKER = b[10] % 16 == 0 ? -1 : (b[10] % 32 == 1 ? 1 : 0);
  ORIGINALRANDOMSEEDWORDS(c.SEEDWORDS, b[10] * 257, b[11] * 263);
  if (b[11] % 4 == 0 && c.VALUE1 > 0 && c.VALUE1 < 1000) {
    c.REPAIRPLAN.POINTS[b[11] % GAMEDEVICEKINDS] = c.VALUE1 - (b[11] % 8 == 0 ? 1 : 0);
    c.VALUE2 = -1;
  }
  return c;
}

inline const char* FIXTURECHECKSHAPE(const GAMESTATE& game, int64_t shipCount) {
  if (game.PHASE != PHASE_ALLOCATION && game.PHASE != PHASE_OPERATIONS) return "phase out of range";
  if (game.SUBTURN < 0 || game.SUBTURN > 9) return "sub-turn out of range";
  if (game.WORLD.COUNT < 0 || game.WORLD.COUNT > GAMEMAXOBJECTS) return "world count out of range";
  if (game.SHIPCOUNT != shipCount) return "the ship count changed";
  for (int64_t s = 0; s < game.SHIPCOUNT; ++s) {
    const ENERGYPOOL& pool = game.SHIPS[s].ENERGY;
    if (pool.BANKCOUNT < 0 || pool.BANKCOUNT > GAMEMAXBANKS) return "bank count out of range";
    if (pool.AVAILABLE < 0) return "negative energy available";
    int64_t held = pool.AVAILABLE;
    for (int64_t k = 0; k < pool.BANKCOUNT; ++k) {
      if (pool.BANKS[k].ALLOCATED < 0) return "a bank holds negative energy";
      held += pool.BANKS[k].ALLOCATED;
    }
    if (held > pool.TOTAL) return "a pool holds more energy than it had";
  }
  for (int i = 0; i < GAMEMAXOBJECTS; ++i) {
    if (game.TOWLOCK[i] < -1 || game.TRANSFERLOCK[i] < -1 || game.DOCKLOCK[i] < -1) return "a lock below -1";
    if (game.TOWLOCK[i] >= shipCount || game.TRANSFERLOCK[i] >= shipCount || game.DOCKLOCK[i] >= shipCount)
      return "a lock names no ship";
  }
  for (int t = 0; t < GAMEMAXTEAMS; ++t) {
    if (game.HAIL[t] < -1 || game.HAIL[t] >= GAMEMAXOBJECTS) return "a hail names no slot";
    if (game.CHOICE[t] < -1 || game.CHOICE[t] > 3) return "a dialogue choice out of range";
  }
  for (uint8_t stage : game.SCANSTAGE)
    if (stage > 3) return "a scan stage above 3";
  return nullptr;
}

inline const char* FIXTURECHECKEDCOMMAND(GAMESTATE& game, const GAMECOMMAND& command, bool fromPeer,
                                         bool& accepted) {
  // One copy for every command: a fresh 200 KB allocation each time would
  // cost the fuzz target most of its speed under the sanitizers.
  static GAMESTATE* const expected = new GAMESTATE;
  *expected = game;
  GAMECLEARPERCOMMANDFIELDS(*expected);
  const int64_t ships = game.SHIPCOUNT;
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  accepted = fromPeer ? GAMEAPPLYCOMMANDFROMPEER(game, command, result, events, 0)
                      : GAMEAPPLYCOMMAND(game, command, result, events, 0);
  if (result.MESSAGE.EMPTY()) return "no message";
  if (!accepted) {
    if (result.ACCEPTED != 0) return "refused but marked accepted";
    if (result.CODE < GAMERESULT_BADKIND || result.CODE > GAMERESULT_REFUSED || result.CODE == GAMERESULT_RESERVED) return "a refusal code out of range";
    if (events.COUNT != 0) return "a refusal left events";
    // Only a robot that acted before its driver failed (a refusal) keeps what it did.
    const bool robotActed = command.KIND == COMMAND_ROBOT && result.CODE == GAMERESULT_REFUSED;
    if (!robotActed && !GAMESTATEEQUAL(game, *expected)) return "a refused command changed the match";
  } else {
    if (result.ACCEPTED != 1 || result.CODE != GAMERESULT_ACCEPTED) return "accepted with a wrong result";
    if (events.COUNT < 1 || events.COUNT > GAMEMAXEVENTS) return "accepted with an event count out of range";
    const GAMEEVENT& closing = events.EVENTS[events.COUNT - 1];
    if (closing.KIND != 1 || closing.SHIP != command.SHIP || closing.TARGET != command.TARGET)
      return "the batch does not end with the closing event";
    for (int64_t i = 0; i < events.COUNT; ++i)
      if (events.EVENTS[i].SEQUENCE != command.SEQUENCE) return "an event of another sequence";
  }
  return FIXTURECHECKSHAPE(game, ships);
}
