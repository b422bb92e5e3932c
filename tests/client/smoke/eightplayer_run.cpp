// Eight players on 127.0.0.1: the host is the game in the real window under a
// virtual X server, the seven others are peer programs that join, ready and
// play their own ships (tests/client/peer). The lobby sets the teams 1, 1, 1,
// 1, 2, 2, 2, 2 and the training fleet takes them. The host plays its own
// ship through its screens for two whole turns; then three players are killed
// at once in the middle of a turn, and the host answers one dialog after
// another, each naming the next departed player: player 4 (team 1) is handed
// to the computer, players 7 and 8 (team 2) are removed; every decision
// reaches the host match, the other players are told, the match is not
// decided and goes on through another whole turn. Last, three more leave
// together, players 5 and 6 (team 2's last) and player 3: removing the first
// two decides the match, the departure still waiting is settled with it, the
// result shows on the host and on the one player left, and both leave it with
// "Return to Multiplayer". Each wait has its own short limit and names what
// it waited for. Only loopback is used.
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/operations/commandslots.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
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
    const bool complete = OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE != 0;
    if (complete && !turnWasComplete) ++turnsCompleted;
    turnWasComplete = complete;
    if (done()) return true;
    if (step) step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return check(false, "Waited " + std::to_string(limit.count()) + " s for " + what + "; host status: " +
                          OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
}

// The host's own part, as its player gives it: DONE on its ship's
// allocation, Relinquish (confirmed) when its ship acts, Continue at the
// turn's end. Nothing while a departure waits.
void hostPlays() {
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0) return;
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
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

bool midTurn() {
  const GAMESTATE& g = PRESENTATION.HOSTMATCH.STATE;
  return g.PHASE == PHASE_OPERATIONS && !g.TURNCOMPLETE;
}

// Whether the player (a peer index) printed that it was told something
// holding `text`.
bool toldOf(int64_t peer, const std::string& text) {
  for (const std::string& line : peers[peer].lines)
    if (line.rfind("told ", 0) == 0 && line.find(text) != std::string::npos) return true;
  return false;
}

// The peer the host's dialog asks about next, once it shows and names them;
// -1 after the wait's limit.
int64_t askedAbout(const bool* decided, const std::string& what) {
  if (!waitFor(
          [&] {
            const int64_t p = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
            return p >= 0 && p < PLAYERS && !decided[p] && shown("multiplayer_disconnect_backdrop_fill");
          },
          std::chrono::seconds(10), "the dialog of " + what))
    return -1;
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  const std::string detail = caption("multiplayer_disconnect_detail");
  check(detail.rfind("Player " + std::to_string(peer + 2) + " disconnected.", 0) == 0,
        "The dialog named someone else: " + detail);
  return peer;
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
  if (!waitFor([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.listening != 0; }, std::chrono::seconds(5),
               "the host to listen"))
    return false;
  for (int64_t i = 0; i < PLAYERS; ++i) {
    if (!check(childprocess::start(peers[i], VARDANE_LOBBYPEER, {"play", std::to_string(port)}),
               "A player's program could not be started."))
      return false;
    // One after another, so that player i + 2 takes slot i + 1.
    if (!waitFor([i] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[i + 1] != 0; }, std::chrono::seconds(10),
                 "player " + std::to_string(i + 2) + " to join"))
      return false;
  }
  if (!waitFor(
          [] {
            for (int64_t slot = 1; slot <= PLAYERS; ++slot)
              if (!PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[slot]) return false;
            return true;
          },
          std::chrono::seconds(10), "the seven players to be ready"))
    return false;
  const char* teams[] = {"1", "1", "1", "1", "2", "2", "2", "2"};
  for (int64_t slot = 0; slot < 8; ++slot) SETTEXTBOXTEXT(CLIENTLOBBYSLOTID(slot, "_team"), teams[slot]);
  frames(3);
  screenshot("eightplayer_lobby");
  if (!click("multiplayer_start_button", true)) return false;
  if (!waitFor(
          [] {
            for (const childprocess::Peer& peer : peers)
              if (!hasLine(peer, "screen ")) return false;
            return PRESENTATION.MULTIPLAYERMATCHACTIVE != 0;
          },
          std::chrono::seconds(15), "every program to reach the match"))
    return false;
  for (int64_t ship = 0; ship < 8; ++ship) {
    const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    check(g.TEAM[g.SHIPS[ship].WORLDOBJECT] == (ship < 4 ? 1 : 2),
          "Ship " + std::to_string(ship) + " did not take its slot's lobby team.");
  }

  // Two whole turns (the first begins in operations), every player giving
  // their own orders.
  if (!waitFor([] { return turnsCompleted >= 2; }, std::chrono::seconds(60), "two whole turns", hostPlays))
    return false;
  for (int64_t i = 0; i < PLAYERS; ++i)
    check(peerLines(peers[i], "allocated") >= 1 && peerLines(peers[i], "ordered") >= 2,
          "Player " + std::to_string(i + 2) + " did not play its own ship in both turns.");

  // Three players leave at once, in the middle of a turn.
  if (!waitFor(midTurn, std::chrono::seconds(30), "the operations of the third turn", hostPlays)) return false;
  const int64_t turnsBefore = turnsCompleted;
  for (const int64_t peer : {2, 5, 6}) ::kill(peers[peer].pid, SIGKILL);  // players 4, 7 and 8
  bool decided[PLAYERS] = {};
  for (int64_t k = 0; k < 3; ++k) {
    const int64_t peer = askedAbout(decided, "departure " + std::to_string(k + 1));
    if (peer < 0) return false;
    const int64_t slot = peer + 1;
    check(peer == 2 || peer == 5 || peer == 6, "A player who stayed was reported gone: peer " + std::to_string(peer));
    if (k == 0) screenshot("eightplayer_departure");
    check(GUI_FINDWIDGET("multiplayer_disconnect_remove")->ENABLED != 0,
          "Remove Player was not offered during operations.");
    // Player 4's ship goes to the computer; 7 and 8 are removed, and team 2
    // still has players 5 and 6: the match goes on.
    if (!click(peer == 2 ? "multiplayer_disconnect_cpu" : "multiplayer_disconnect_remove", true)) return false;
    decided[peer] = true;
    if (peer == 2)
      check(PRESENTATION.HOSTMATCH.SLOTCPU[slot] != 0 && PRESENTATION.HOSTMATCH.PEERBOUND[peer] == 0,
            "The computer did not take player 4's slot: " + OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
    else
      check(!GAMEISSHIPACTIVE(OPERATIONSSTATE.CLIENTGAMESTATE, slot) && PRESENTATION.HOSTMATCH.PEERBOUND[peer] == 0,
            "Player " + std::to_string(peer + 2) + "'s ship is still in play: " + OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
  }
  check(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0 && OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT == 0 &&
            !shown("multiplayer_disconnect_backdrop_fill"),
        "A dialog stayed up after the last departure was decided.");
  frames(3);
  check(OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED, "Removing two ships of team 2 decided the match.");
  if (!waitFor([] { return toldOf(0, "left; the host is deciding.") && toldOf(0, "their ship out of play."); },
               std::chrono::seconds(10), "player 2 to be told of the departures and the removals"))
    return false;

  // The match goes on with players 2, 3, 5 and 6 and the computer.
  const int64_t playing[] = {0, 1, 3, 4};
  int64_t ordersBefore[PLAYERS] = {};
  for (const int64_t i : playing) ordersBefore[i] = peerLines(peers[i], "ordered");
  if (!waitFor([turnsBefore] { return turnsCompleted >= turnsBefore + 2; }, std::chrono::seconds(60),
               "the match to go on through another whole turn", hostPlays))
    return false;
  for (const int64_t i : playing)
    check(peerLines(peers[i], "ordered") > ordersBefore[i] && !peers[i].exited,
          "Player " + std::to_string(i + 2) + " stopped playing after the departures.");

  // Players 5 and 6, team 2's last, leave, and player 3 with them: the
  // second removal decides the match while player 3's departure still waits.
  if (!waitFor(midTurn, std::chrono::seconds(30), "the operations of a later turn", hostPlays)) return false;
  ::kill(peers[3].pid, SIGKILL);
  if (!waitFor([] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == 3; }, std::chrono::seconds(10),
               "player 5's departure"))
    return false;
  ::kill(peers[4].pid, SIGKILL);
  if (!waitFor([] { return OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT == 1; }, std::chrono::seconds(10),
               "player 6 to wait behind player 5"))
    return false;
  ::kill(peers[1].pid, SIGKILL);
  if (!waitFor([] { return OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT == 2; }, std::chrono::seconds(10),
               "player 3 to wait behind player 6"))
    return false;
  for (const int64_t peer : {3, 4}) {
    if (askedAbout(decided, "player " + std::to_string(peer + 2) + "'s departure") != peer)
      return check(false, "The host was not asked about player " + std::to_string(peer + 2) + " in turn.");
    if (!click("multiplayer_disconnect_remove", true)) return false;
    decided[peer] = true;
  }
  if (!waitFor(
          [] { return OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED && shown("match_result_return"); },
          std::chrono::seconds(10), "the host's match result"))
    return false;
  check(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0 && OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT == 0 &&
            !shown("multiplayer_disconnect_backdrop_fill"),
        "Player 3's departure was not settled with the decided match.");
  // Team 1 of four players' ships is left: the win is the team's.
  const std::string teamWin =
      "Team 1 wins the match: Multiplayer Ship 1, Multiplayer Ship 2, Multiplayer Ship 3 and Multiplayer Ship 4.";
  check(caption("match_result_detail").rfind(teamWin, 0) == 0, "The host's result: " + caption("match_result_detail"));
  screenshot("eightplayer_result");
  if (!waitFor([] { return hasLine(peers[0], "left "); }, std::chrono::seconds(15),
               "player 2 to reach the result and leave it"))
    return false;
  check(hasLine(peers[0], "result " + teamWin), "Player 2 saw another result.");
  check(hasLine(peers[0], "left " + std::to_string(CLIENTSCREENNUMBER(SCREENMULTIPLAYERLOBBY))), "Player 2 left the result elsewhere.");
  // The return is clicked once it can be pressed and nothing stands over
  // it: the departures of the players who left are settled first. The
  // click reaches the program through the window system, which may take
  // more than the click's own frames on a busy machine.
  if (!waitFor(
          [] {
            const WIDGET_STRUCT_* back = GUI_FINDWIDGET("match_result_return");
            return back && back->EFFECTIVEVISIBLE && back->EFFECTIVEENABLED &&
                   OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0 && !shown("multiplayer_disconnect_backdrop_fill") &&
                   OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT == 0 &&
                   OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT == 0;
          },
          std::chrono::seconds(10), "the result's return to stand free"))
    return false;
  if (!click("match_result_return", true)) return false;
  if (!waitFor([] { return CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY; }, std::chrono::seconds(10),
               "\"Return to Multiplayer\" to leave the result"))
    std::fprintf(stderr, "on the result: screen %lld, modal roots %lld (top %s), departures %lld, notices %lld\n",
                 static_cast<long long>(CLIENT.CURRENTSCREEN), static_cast<long long>(WIDGET_MODAL_ROOT_STACK_COUNT),
                 WIDGET_MODAL_ROOT_STACK_COUNT > 0
                     ? std::string(GUITEXT_VIEW(WIDGET_MODAL_ROOT_STACK[WIDGET_MODAL_ROOT_STACK_COUNT - 1]->NAME)).c_str()
                     : "none",
                 static_cast<long long>(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT),
                 static_cast<long long>(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT));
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
  // The port is picked afresh each run and shows in its field.
  screendigest::leftOut.insert("multiplayer_port");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool held = windowrun::enterOwnFolder() && run();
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
