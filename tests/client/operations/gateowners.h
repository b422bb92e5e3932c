// Test-only: the two owners of an acting ship that the local player does not
// command, as the gate's tables try them: another slot's ship (a network
// match on the host, whose authority gives the ship to Player 2) and a
// robot's ship in a local match; with the words the gate refuses in.
#pragma once
#include <cstdint>

#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"
#include "rules/rules.h"

struct GATEOWNER {
  const char* WHAT;
  bool NETWORK;
  const char* REASON;
};

inline constexpr GATEOWNER GATEOWNERS[] = {
    {"another slot's ship", true, "That ship belongs to Player 2."},
    {"a robot ship", false, "The computer commands that ship."},
};

// Gives the ship to the owner; GATERETURN gives it back to the local player
// of a local match.
inline void GATEGIVE(GAMESTATE& match, int64_t ship, const GATEOWNER& owner) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = owner.NETWORK ? -1 : 0;
  PRESENTATION.HOSTMATCH.INITIALIZED = owner.NETWORK ? -1 : 0;
  PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[ship] = owner.NETWORK ? 1 : 0;
  match.SHIPS[ship].ROBOT = owner.NETWORK ? 0 : -1;
}

inline void GATERETURN(GAMESTATE& match, int64_t ship) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  PRESENTATION.HOSTMATCH.INITIALIZED = 0;
  PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[ship] = 0;
  match.SHIPS[ship].ROBOT = 0;
}
