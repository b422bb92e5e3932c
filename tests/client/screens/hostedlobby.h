// Test-only: the host's side of a running network match as far as its
// decisions on departed players need it: a host worker listening on
// loopback, so that a decision can close a peer's connection or end the
// network, and the lobby's seats as they were when the match started.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "multiplayer/lobby.h"
#include "multiplayer/nettest.h"
#include "multiplayer/worker.h"

struct HOSTEDLOBBY {
  // A joined player's program heard that Player 3 left while the host
  // decides: its notice reads "Player 3 left; the host is deciding.".
  static void HEARPLAYERTHREELEFT() {
    MULTIPLAYERLOBBYSTATE start, left;
    MULTIPLAYERLOBBYINITIALIZE(start);
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(start, 2, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
    left = start;
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(left, 2, MULTIPLAYERLOBBYHUMAN, 1, 0, 0, 0));
    CLIENTDEPARTURESCLEAR();
    CLIENTDEPARTURENOTICEHEARD(start, left);
    ASSERT_EQ(CLIENTDEPARTURENOTICE(), "Player 3 left; the host is deciding.");
  }
  static void LISTENONLOOPBACK() {
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(OPERATIONSSTATE.MULTIPLAYERWORKER, "127.0.0.1", nettest::freePort()));
    ASSERT_TRUE(nettest::waitFor([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.listening != 0; }));
  }
  // The host in slot 0, the joined player of each peer in slot peer + 1.
  static void SEATS(std::initializer_list<int64_t> peers) {
    MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
    for (int64_t peer : peers)
      ASSERT_TRUE(
          MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, peer + 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0));
    PRESENTATION.MULTIPLAYERLOBBY.STARTED = -1;
  }
  // Who holds the peer's seat in the lobby now (MULTIPLAYERLOBBYOPEN when
  // nobody does).
  static MULTIPLAYERLOBBYCONTROLLER SEATOF(int64_t peer) {
    if (!PRESENTATION.MULTIPLAYERLOBBY.SLOTACTIVE[peer + 1]) return MULTIPLAYERLOBBYOPEN;
    return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[peer + 1];
  }
  static bool NETWORKENDED() { return OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted == 0; }
};
