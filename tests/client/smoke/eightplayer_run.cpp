// Eight players on 127.0.0.1: the host is the game in the real window under a
// virtual X server, the seven others are peer programs that join, ready and
// play their own ships (tests/client/peer). The host plays its own ship
// through its screens for two whole turns; then three players are killed at
// once in the middle of a turn, and the host answers one dialog after
// another, each naming the next departed player, and hands each to the
// computer; every decision reaches the host match, and the match goes on through another whole turn with the
// four players left and the computer. Each wait has its own short limit and
// names what it waited for. Only loopback is used.
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/operations/commandslots.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobby.h"
#include "client/smoke/windowrun.h"
#include "common/netguard.h"
#include "multiplayer/adapters.h"
#include "multiplayer/nettest.h"
#include "support/childprocess.h"

namespace {

using namespace windowrun;
using childprocess::hasLine;

constexpr int64_t PLAYERS = 7;
childprocess::Peer peers[PLAYERS];

bool loopbackOnly(std::vector<std::string>& addresses) {
  addresses = {"127.0.0.1"};
  return true;
}

void collectPeers() {
  for (childprocess::Peer& peer : peers) childprocess::collect(peer);
}

int64_t turnsCompleted = 0;
bool turnWasComplete = false;

// Frames, the peers' output read, until the condition holds; after `limit`
// the failure names what was awaited.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit, const std::string& what,
             const std::function<void()>& step = {}) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    frames(1);
    collectPeers();
    const bool complete = CLIENT.CLIENTGAMESTATE.TURNCOMPLETE != 0;
    if (complete && !turnWasComplete) ++turnsCompleted;
    turnWasComplete = complete;
    if (done()) return true;
    if (step) step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return check(false, "Waited " + std::to_string(limit.count()) + " s for " + what + "; host status: " +
                          CLIENT.OPERATIONSSTATUSTEXT);
}

// The host's own part, as its player gives it: DONE on its ship's
// allocation, Relinquish (confirmed) when its ship acts, Continue at the
// turn's end. Nothing while a departure waits.
void hostPlays() {
  if (MULTIPLAYERDISCONNECTPEER >= 0) return;
  const GAMESTATE& g = CLIENT.CLIENTGAMESTATE;
  if (shown("ops_confirmation_yes")) {
    click("ops_confirmation_yes");
  } else if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
    const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(g);
    if (ship >= 0 && CLIENTLOCALCOMMANDSSHIP(g, ship)) click("energy_begin_ops");
  } else if (CLIENT.CURRENTSCREEN == SCREENOPERATIONS) {
    if (g.TURNCOMPLETE) {
      click("turn_continue");
      return;
    }
    const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
    if (ship >= 0 && CLIENTLOCALCOMMANDSSHIP(g, ship) && shown("relinquish")) click("relinquish");
  }
}

int64_t peerLines(const childprocess::Peer& peer, const std::string& start) {
  int64_t n = 0;
  for (const std::string& line : peer.lines) n += line.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

bool run() {
  MULTIPLAYERADAPTERSETSOURCE(loopbackOnly);
  if (!open(1280, 720)) return false;
  frames(3);
  if (!click("main_multiplayer", true)) return false;
  const int64_t port = nettest::freePort();
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", std::to_string(port));
  if (!click("multiplayer_host_button", true)) return false;
  if (!waitFor([] { return MULTIPLAYERWORKER.listening != 0; }, std::chrono::seconds(5), "the host to listen"))
    return false;
  for (int64_t i = 0; i < PLAYERS; ++i) {
    if (!check(childprocess::start(peers[i], VARDANE_LOBBYPEER, {"play", std::to_string(port)}),
               "A player's program could not be started."))
      return false;
    // One after another, so that player i + 2 takes slot i + 1.
    if (!waitFor([i] { return MULTIPLAYERLOBBY.SLOTCONNECTED[i + 1] != 0; }, std::chrono::seconds(10),
                 "player " + std::to_string(i + 2) + " to join"))
      return false;
  }
  if (!waitFor(
          [] {
            for (int64_t slot = 1; slot <= PLAYERS; ++slot)
              if (!MULTIPLAYERLOBBY.SLOTREADY[slot]) return false;
            return true;
          },
          std::chrono::seconds(10), "the seven players to be ready"))
    return false;
  screenshot("eightplayer_lobby");
  if (!click("multiplayer_start_button", true)) return false;
  if (!waitFor(
          [] {
            for (const childprocess::Peer& peer : peers)
              if (!hasLine(peer, "screen ")) return false;
            return MULTIPLAYERMATCHACTIVE != 0;
          },
          std::chrono::seconds(15), "every program to reach the match"))
    return false;

  // Two whole turns (the first begins in operations), every player giving
  // their own orders.
  if (!waitFor([] { return turnsCompleted >= 2; }, std::chrono::seconds(60), "two whole turns", hostPlays))
    return false;
  for (int64_t i = 0; i < PLAYERS; ++i)
    check(peerLines(peers[i], "allocated") >= 1 && peerLines(peers[i], "ordered") >= 2,
          "Player " + std::to_string(i + 2) + " did not play its own ship in both turns.");

  // Three players leave at once, in the middle of a turn.
  if (!waitFor(
          [] {
            const GAMESTATE& g = MULTIPLAYERHOSTMATCH_.STATE;
            return g.PHASE == PHASE_OPERATIONS && !g.TURNCOMPLETE;
          },
          std::chrono::seconds(30), "the operations of the third turn", hostPlays))
    return false;
  const int64_t turnsBefore = turnsCompleted;
  const int64_t gone[] = {4, 5, 6};  // players 6, 7 and 8
  for (const int64_t peer : gone) ::kill(peers[peer].pid, SIGKILL);
  bool decided[PLAYERS] = {};
  for (int64_t k = 0; k < 3; ++k) {
    if (!waitFor(
            [&] {
              const int64_t p = MULTIPLAYERDISCONNECTPEER;
              return p >= 0 && p < PLAYERS && !decided[p] && shown("multiplayer_disconnect_backdrop_fill");
            },
            std::chrono::seconds(10), "the dialog of departure " + std::to_string(k + 1)))
      return false;
    const int64_t peer = MULTIPLAYERDISCONNECTPEER;
    const int64_t slot = peer + 1;
    check(peer >= 4, "A player who stayed was reported gone: peer " + std::to_string(peer));
    const std::string detail = caption("multiplayer_disconnect_detail");
    check(detail.rfind("Player " + std::to_string(peer + 2) + " disconnected.", 0) == 0,
          "The dialog named someone else: " + detail);
    if (k == 0) screenshot("eightplayer_departure");
    // Each goes to the computer: the training fleet is one team, and a ship
    // taken out of play would end its match.
    check(GUI_FINDWIDGET("multiplayer_disconnect_remove")->ENABLED != 0,
          "Remove Player was not offered during operations.");
    if (!click("multiplayer_disconnect_cpu", true)) return false;
    decided[peer] = true;
    check(MULTIPLAYERHOSTMATCH_.SLOTCPU[slot] != 0 && MULTIPLAYERHOSTMATCH_.PEERBOUND[peer] == 0,
          "The computer did not take player " + std::to_string(peer + 2) + "'s slot: " + CLIENT.OPERATIONSSTATUSTEXT +
              " / " + caption("multiplayer_disconnect_detail"));
  }
  check(MULTIPLAYERDISCONNECTPEER < 0 && MULTIPLAYERDEPARTURES.COUNT == 0 &&
            !shown("multiplayer_disconnect_backdrop_fill"),
        "A dialog stayed up after the last departure was decided.");

  // The match goes on with the four players left and the computer.
  int64_t ordersBefore[PLAYERS] = {};
  for (int64_t i = 0; i < 4; ++i) ordersBefore[i] = peerLines(peers[i], "ordered");
  if (!waitFor([turnsBefore] { return turnsCompleted >= turnsBefore + 2; }, std::chrono::seconds(60),
               "the match to go on through another whole turn", hostPlays))
    return false;
  for (int64_t i = 0; i < 4; ++i)
    check(peerLines(peers[i], "ordered") > ordersBefore[i] && !peers[i].exited,
          "Player " + std::to_string(i + 2) + " stopped playing after the departures.");
  check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS || CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION,
        "The host left the match.");
  for (childprocess::Peer& peer : peers) {
    if (peer.pid > 0 && !peer.exited) ::kill(peer.pid, SIGKILL);
    if (peer.pid > 0) ::waitpid(peer.pid, nullptr, 0);
  }
  CLIENTSHUTDOWN();
  MULTIPLAYERADAPTERSETSOURCE(nullptr);
  return failure.empty();
}

}  // namespace

int main() {
  NETGUARDSETLOOPBACKONLY(true);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool held = run();
  for (childprocess::Peer& peer : peers)
    if (peer.pid > 0 && !peer.exited) ::kill(peer.pid, SIGKILL);
  if (!held) {
    for (int64_t i = 0; i < PLAYERS; ++i) {
      std::string said;
      for (const std::string& line : peers[i].lines) said += " | " + line;
      std::fprintf(stderr, "player %lld said:%s\n", static_cast<long long>(i + 2), said.c_str());
    }
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  std::printf("the eight-player run held\n");
  return 0;
}
