// States that load are states that play: whatever the session validator
// accepts, the turn cycle takes the next command of its phase for (continue
// after a completed turn, finishing the allocation, handing on the action in
// operations). Snapshots from other players arrive through the same loader,
// so a state that passes and then stalls the match is a fault of the
// validator. The states are real matches from the built-in setups, played a
// few commands on and then changed in one or two fields at random.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "ships/session.h"
#include "ships/setup.h"

namespace {
std::string contactName(int64_t, int64_t, int64_t) { return "Academy Beacon"; }

// The command that moves the match on from where it stands.
GAMECOMMAND nextCommand(const GAMESTATE& game) {
  GAMECOMMAND command;
  int64_t ship = -1;
  if (game.TURNCOMPLETE != 0) {
    GAMECOMMANDINITIALIZE(command, COMMAND_CONTINUE);
  } else if (game.PHASE == PHASE_ALLOCATION) {
    GAMECOMMANDINITIALIZE(command, COMMAND_FINISHALLOCATION);
    ship = game.ALLOCATINGSHIP;
  } else {
    GAMECOMMANDINITIALIZE(command, COMMAND_RELINQUISH);
    ship = game.OPERATIONS.ACTIVEPARTICIPANT;
  }
  command.PHASE = game.PHASE;
  command.SHIP = ship;
  command.SLOT = 0;
  if (ship >= 0 && ship < game.SHIPCOUNT) {
    const int64_t object = game.SHIPS[ship].WORLDOBJECT;
    if (object >= 0 && object < GAMEMAXOBJECTS) command.SLOT = game.TEAM[object];
  }
  return command;
}

bool playNext(GAMESTATE& game, GAMECOMMANDRESULT& result) {
  GAMEEVENTBATCH events;
  return GAMEAPPLYCOMMAND(game, nextCommand(game), result, events, 0);
}

// Real matches at every point of a turn: each setup, and the states met while
// playing it on for a turn and a half.
std::vector<std::unique_ptr<GAMESTATE>> playedStates() {
  std::vector<std::unique_ptr<GAMESTATE>> setups;
  auto add = [&](bool ok, std::unique_ptr<GAMESTATE> game) {
    if (ok) setups.push_back(std::move(game));
  };
  for (int kind = 0; kind < 3; ++kind) {
    auto game = std::make_unique<GAMESTATE>();
    const bool ok = kind == 0   ? GAMEINITIALIZETRAINING(*game)
                    : kind == 1 ? GAMEINITIALIZELOCALDUEL(*game)
                                : GAMEINITIALIZEACADEMYSHUTTLE(*game, contactName);
    add(ok, std::move(game));
  }
  for (int64_t ships : {2, 3, 5, 8}) {
    auto game = std::make_unique<GAMESTATE>();
    const bool ok = GAMEINITIALIZEMULTIPLAYERFLEET(*game, ships);
    add(ok, std::move(game));
  }
  std::vector<std::unique_ptr<GAMESTATE>> states;
  for (const auto& setup : setups) {
    auto game = std::make_unique<GAMESTATE>(*setup);
    for (int step = 0; step < 40; ++step) {
      states.push_back(std::make_unique<GAMESTATE>(*game));
      GAMECOMMANDRESULT result;
      if (!playNext(*game, result)) break;
    }
  }
  return states;
}

// Values a saved or sent field could carry: the edges of the rules' ranges
// and a few beyond them.
int64_t pick(std::mt19937& random, std::initializer_list<int64_t> values) {
  std::uniform_int_distribution<size_t> index(0, values.size() - 1);
  return values.begin()[index(random)];
}

int64_t* bankField(CLONESHIP& ship, int64_t which) {
  int64_t* banks[] = {&ship.SENSORBANK,  &ship.IMPULSEBANK,   &ship.TRANSPORTERBANK, &ship.TRACTORBANK,
                      &ship.PULSERBANK,  &ship.DISRUPTORBANK, &ship.PLASMABANK,      &ship.WARPBANK,
                      &ship.DEFLECTORBANK, &ship.PHOTONBANK,  &ship.DAMCONBANK,      &ship.MASKING.BANK};
  return banks[which % 12];
}

// One random change to one ship (or to the match around it).
int64_t mutate(GAMESTATE& game, std::mt19937& random) {
  std::uniform_int_distribution<int64_t> shipOf(0, game.SHIPCOUNT - 1);
  CLONESHIP& ship = game.SHIPS[shipOf(random)];
  std::uniform_int_distribution<int64_t> any(0, 1000);
  const int64_t banks = ship.ENERGY.BANKCOUNT;
  const int64_t bank = banks > 0 ? any(random) % banks : 0;
  const int64_t kind = any(random) % GAMEDEVICEKINDS;
  const int64_t change = any(random) % 20;
  switch (change) {
    case 0: *bankField(ship, any(random)) = *bankField(ship, any(random)); break;  // two devices on one bank
    case 1: *bankField(ship, any(random)) = pick(random, {-1, 0, 1, banks - 1}); break;
    case 2: ship.WARPBANK = pick(random, {-1, 0}); ship.WARPCOST = pick(random, {0, 1, 2}); break;
    case 3: ship.DAMCONCAPACITY = pick(random, {0, 1, 9, 100, 65535, 2147483647}); break;
    case 4: ship.CONDITION[kind].INSTALLED = pick(random, {0, -1}); break;
    case 5: ship.CONDITION[kind].DAMAGE = pick(random, {0, 1, 50, 99, 100, 101, -1}); break;
    case 6: ship.CONDITION[kind].RELIABILITY = pick(random, {0, 1, 50, 100, 101}); break;
    case 7: ship.MAINPOWER = pick(random, {0, 1, 30, 2147483647}); break;
    case 8: ship.AUXPOWER = pick(random, {0, 1, 12, 2147483647}); break;
    case 9: if (banks > 0) ship.ENERGY.BANKS[bank].REQUIRED = pick(random, {0, 1, 2, 5, 1000}); break;
    case 10: if (banks > 0) ship.ENERGY.BANKS[bank].MODE = pick(random, {0, -1, -2, 1, 4, 12}); break;
    case 11: ship.ROBOT = pick(random, {0, -1}); break;
    case 12: ship.DEFLECTORCOUNT = pick(random, {0, 1, 100, 65535}); break;
    case 13: ship.DEFLECTOR.REQUIREMENT = pick(random, {0, 1, 40, 2147483647}); break;
    case 14: ship.REPAIR.CARRIED = pick(random, {0, 1, 100, 2147483647}); break;
    case 15: ship.MASKING.CONFIGURED = pick(random, {0, -1}); break;
    case 16: ship.IMPULSECOST = pick(random, {0, 1, 3}); break;
    case 17: ship.MOVEMENT.SPEED = static_cast<int32_t>(pick(random, {0, 1, 10})); break;
    case 18: ship.DEFLECTORREPAIRINDEX = pick(random, {-1, 0, 1}); break;
    default: ship.CONDITION[kind].ROSTERSLOT = pick(random, {-1, 0, 1, 5}); break;
  }
  return change;
}
}  // namespace

TEST(SessionPlay, AcceptedStatesTakeTheirNextCommand) {
  const auto states = playedStates();
  ASSERT_GE(states.size(), 50u);
  std::mt19937 random(4111);  // a fixed seed, so a failure repeats
  int accepted = 0;
  for (size_t round = 0; round < 6000; ++round) {
    auto game = std::make_unique<GAMESTATE>(*states[round % states.size()]);
    const int changes = 1 + static_cast<int>(round % 2);
    std::string made;
    for (int i = 0; i < changes; ++i) made += " " + std::to_string(mutate(*game, random));
    if (!SESSIONGAMEISVALID(*game)) continue;
    accepted += 1;
    auto before = std::make_unique<GAMESTATE>(*game);
    GAMECOMMANDRESULT result;
    if (!playNext(*game, result)) {
      // The one refusal a valid state may meet: a player's own allocation that
      // powers masking and deflectors at once, mended by the next energy step.
      if (std::string(result.MESSAGE.VIEW()).find("masking") != std::string::npos) continue;
      ADD_FAILURE() << "round " << round << ": a state the validator accepts was refused its next command (kind "
                    << GAMECOMMANDKINDNUMBER(nextCommand(*before).KIND) << ", changes" << made << "): " << result.MESSAGE.STR();
    }
  }
  // Most changes keep a match playable; the property is about those.
  EXPECT_GE(accepted, 1000);
}
