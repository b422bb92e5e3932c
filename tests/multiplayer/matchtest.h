// What the match-layer tests share: training matches in their operations
// phase, commands for the acting ship, and the session bytes of a state (the
// byte form that leaves out the per-command fields a refused command clears).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "multiplayer/command.h"
#include "rules/commands.h"
#include "rules/schedule.h"
#include "rules/turncycle.h"
#include "ships/session.h"
#include "ships/setup.h"

namespace matchtest {

// A training fleet of `ships` advanced through its first allocation phase.
inline std::unique_ptr<GAMESTATE> trainingInOperations(int64_t ships) {
  auto state = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(*state, ships)) return nullptr;
  for (int step = 0; step < 31; ++step) {
    const GAMEALLOCATIONRESULT answer = GAMEADVANCEENERGYALLOCATION(*state);
    if (answer == ALLOCATION_OPERATIONS) return state;
    if (answer == ALLOCATION_REFUSED) return nullptr;
  }
  return nullptr;
}

inline int64_t activeShip(const GAMESTATE& state) { return OPERATIONSGETACTIVEPARTICIPANT(state.OPERATIONS, state); }

// The acting ship gives up the rest of its sub-turn: a command every
// training ship may give when it acts.
inline GAMECOMMAND relinquish(const GAMESTATE& state, int64_t slot, int64_t sequence) {
  GAMECOMMAND command;
  GAMECOMMANDINITIALIZE(command, COMMAND_RELINQUISH);
  command.SLOT = slot;
  command.SEQUENCE = sequence;
  command.SHIP = activeShip(state);
  command.PHASE = PHASE_OPERATIONS;
  return command;
}

inline std::vector<uint8_t> payloadOf(const GAMECOMMAND& command, int64_t turn = 1) {
  std::vector<uint8_t> payload;
  EXPECT_TRUE(MULTIPLAYERCOMMANDENCODE(command, turn, payload));
  return payload;
}

inline std::vector<uint8_t> sessionBytes(const GAMESTATE& state) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(SESSIONENCODE(state, bytes));
  return bytes;
}

}  // namespace matchtest
