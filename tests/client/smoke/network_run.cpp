// A network match played on screen by three copies of the game side by side
// on 127.0.0.1, each in its own window under its own virtual X server and in
// its own working folder. This one program is both: run without arguments it
// is the conductor, which starts itself three times as a player ("role"),
// each under tools/with-xvfb.sh, and tells them through two named pipes in
// their folders what to do next; a player runs the real client frame after
// frame in its window (every settled frame looked at: the window's pixels
// are the presented page once a screen, no widget of another screen shows)
// and carries each order out through the screens, by clicks and keys sent
// to its window.
//
// The run: one player hosts, two join and ready, the host starts the match.
// On the training fleet, three whole turns: each human player allocates its
// own ship (a plus button, then DONE) and gives an order (Skip Remaining,
// confirmed) whenever its ship acts; the turn's Continue is pressed by a
// different player each turn, and every program must follow to the next
// screen. After every command each program's match digest must equal the
// host's. Then the same on an authored map with a CPU slot, and there, mid-
// turn, one joined player is killed (SIGKILL): the host's dialog is answered
// "hand to the computer" and the match goes on into its next turn; last the
// host is killed, and the remaining player must come back to the main menu
// with "Connection to the host was lost.".
//
// Then five programs on the training fleet with the lobby's teams 1, 2, 1, 1,
// 1: every program's window draws its own player's team in the friendly
// look and the other team in the hostile one; Q asks the host "End the match
// for every player?" and a joined player "Leave the match?", and Escape keeps
// both playing; mid-turn player 3 is killed; every other player is told "Player 3 left;
// the host is deciding.", the host removes the player, and every program's
// copy loses the ship with the host's, the match not decided. A turn later
// players 2 (team 2's only one) and 4 leave together: removing player 2
// decides the match, player 4's departure is settled with it, and the host
// and the one player left both reach the result and leave it for the
// Multiplayer screen ("Return to Multiplayer"). After every
// decision each program's match digest must equal the host's.
//
// Every wait is bounded by a short limit of its own and fails with a message
// naming what was awaited. Loopback only. Exit code 0 when every step holds.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/operations/effectqueue.h"
#include "client/screens/leavequestion.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/tacticalmap.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/shiplook.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobby.h"
#include "client/smoke/networkrun.h"
#include "common/netguard.h"
#include "multiplayer/adapters.h"
#include "multiplayer/checksum.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/nettest.h"
#include "ships/shipvisual.h"

namespace {

using namespace networkrun;

// ---- The player ----

bool onMatchScreen() { return CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS; }

bool start(int64_t players) {
  return startMatch(players) && frameUntil(onMatchScreen, 5, "the host's match screen");
}

bool awaitMatch() { return awaitStart(onMatchScreen, "the joined player's match screen"); }

bool settled() {
  return OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT == 0 && OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT == 0;
}

int64_t sequence() {
  return PRESENTATION.MULTIPLAYERHOSTROLE ? PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE
                                          : PRESENTATION.CLIENTMATCH.NEXTSEQUENCE;
}

// What the conductor compares: the match's sequence and digest, and where
// the program is.
std::string stateLine() {
  const GAMESTATE& g = game();
  std::ostringstream o;
  o << "ok " << sequence() << ' ' << (PRESENTATION.MULTIPLAYERHOSTROLE ? 0 : PRESENTATION.CLIENTMATCH.SNAPSHOTPENDING)
    << ' ' << MULTIPLAYERGAMECHECKSUM(g) << ' ' << CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN) << ' ' << GAMEPHASENUMBER(g.PHASE) << ' '
    << (g.TURNCOMPLETE ? 1 : 0) << ' ' << GAMEGETENERGYALLOCATIONSHIPINDEX(g) << ' '
    << OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g) << ' ' << OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER << ' '
    << (PRESENTATION.MULTIPLAYERMATCHACTIVE ? 1 : 0);
  return o.str();
}

std::string owners() {
  std::ostringstream o;
  o << "ok";
  for (int64_t i = 0; i < PRESENTATION.HOSTMATCH.STATE.SHIPCOUNT; ++i)
    o << ' ' << PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[i];
  return o.str();
}

// A button of this player's order clicked, and the host's answer awaited
// as a player sees it: the match on the screen changed. A client's copy
// changes only with the host's snapshot, which comes after the batch that
// moves the sequence on; an order given between the two would be refused
// (the copy waits for its snapshot).
bool answered(const char* id, const std::string& what) {
  const int64_t before = sequence();
  const uint32_t shownBefore = MULTIPLAYERGAMECHECKSUM(game());
  if (!check(click(id, true), what + " could not be clicked.")) return false;
  const std::string sent = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  return frameUntil(
      [before, shownBefore] {
        return sequence() > before &&
               (PRESENTATION.MULTIPLAYERHOSTROLE || PRESENTATION.CLIENTMATCH.SNAPSHOTPENDING == 0) &&
               MULTIPLAYERGAMECHECKSUM(game()) != shownBefore;
      },
      5,
      "the host's answer to " + what + " (sequence " + std::to_string(before) + ", the click's line \"" + sent + "\")");
}

// This player's ship allocating: one plus step, then DONE.
bool allocate(int64_t ship) {
  if (!frameUntil([ship] {
        return CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION && GAMEGETENERGYALLOCATIONSHIPINDEX(game()) == ship &&
               usable("energy_begin_ops");
      },
                  5, "the energy screen to offer ship " + std::to_string(ship) + "'s DONE"))
    return false;
  // The step shows once the host took it; DONE follows on the new state.
  for (const char* plus : {"energy_deflector_plus", "energy_sensor_plus", "energy_damcon_plus", "energy_photon_plus"})
    if (usable(plus)) {
      if (!answered(plus, plus)) return false;
      break;
    }
  return answered("energy_begin_ops", "DONE");
}

// This player's ship acting: Skip Remaining, confirmed.
bool order(int64_t ship) {
  if (!frameUntil([ship] {
        return CLIENT.CURRENTSCREEN == SCREENOPERATIONS && settled() && !game().TURNCOMPLETE &&
               OPERATIONSGETACTIVEPARTICIPANT(game().OPERATIONS, game()) == ship && usable("skip_remaining");
      },
                  8, "the command bar to offer ship " + std::to_string(ship) + "'s Skip Remaining"))
    return false;
  click("skip_remaining", true);
  if (!frameUntil([] { return usable("ops_confirmation_yes"); }, 3, "the skip's confirmation")) return false;
  return answered("ops_confirmation_yes", "the skip's confirmation");
}

bool continueTurn() {
  if (!frameUntil([] { return CLIENT.CURRENTSCREEN == SCREENOPERATIONS && usable("turn_continue"); }, 5,
                  "the turn's Continue"))
    return false;
  return answered("turn_continue", "Continue");
}

bool handToComputer() {
  if (!frameUntil([] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0 && usable("multiplayer_disconnect_cpu"); },
                  10, "the host's disconnect dialog"))
    return false;
  screenshot("network_disconnect_dialog");
  click("multiplayer_disconnect_cpu", true);
  return check(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0 && !shown("multiplayer_disconnect_cpu"),
               "\"hand to the computer\" did not close the dialog: \"" + OPERATIONSSTATE.OPERATIONSSTATUSTEXT + "\".");
}

// The host's dialog asking about `peer`, answered with `button`; the
// dialog then asks about someone else or has closed.
bool decide(const std::string& button, int64_t peer) {
  if (!frameUntil([&] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == peer && usable(button.c_str()); }, 10,
                  "the host's dialog about player " + std::to_string(peer + 2)))
    return false;
  screenshot("network_decide_" + std::to_string(peer + 2));
  click(button.c_str(), true);
  return check(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER != peer, button + " did not settle player " +
                                                                      std::to_string(peer + 2) + ": \"" +
                                                                      OPERATIONSSTATE.OPERATIONSSTATUSTEXT + "\".");
}

// The decided match's result on screen, no departure dialog left over it.
bool awaitResult() {
  if (!frameUntil(
          [] {
            return OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED && usable("match_result_return") &&
                   OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0 && OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT == 0 &&
                   !shown("multiplayer_disconnect_backdrop_fill");
          },
          10, "the match result with no departure left to decide"))
    return false;
  frames(3);
  return screenshot(std::string("network_result_") + (PRESENTATION.MULTIPLAYERHOSTROLE ? "host" : "player"));
}

bool leaveResult() {
  if (!check(caption("match_result_return") == "Return to Multiplayer",
             "The result's return reads \"" + caption("match_result_return") + "\"."))
    return false;
  click("match_result_return", true);
  if (frameUntil(
          [] {
            return CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY &&
                   CLIENT.LOBBYSTATUSTEXT == "The match is over. You are back in Multiplayer.";
          },
          5, "\"Return to Multiplayer\" to leave the result for the Multiplayer screen"))
    return true;
  failure += " (on the " + screenlook::screenName(CLIENT.CURRENTSCREEN) + " screen, its lines \"" +
             CLIENT.LOBBYSTATUSTEXT + "\" and \"" + OPERATIONSSTATE.OPERATIONSSTATUSTEXT + "\", the question \"" +
             LEAVEQUESTION::TITLE() + "\")";
  return false;
}

// Q on a screen of the match asks before anything is lost, in the words of
// this program's part in it; Escape keeps playing, and the match goes on.
bool askLeave() {
  const char* want = PRESENTATION.MULTIPLAYERHOSTROLE ? "End the match for every player?" : "Leave the match?";
  const CLIENTSCREEN screen = CLIENT.CURRENTSCREEN;
  if (!check(screen == SCREENOPERATIONS || screen == SCREENENERGYALLOCATION, "Not on a screen of the match."))
    return false;
  if (!key(XK_q, true)) return false;
  if (!frameUntil([want] { return LEAVEQUESTION::TITLE() == want; }, 3, std::string("the question \"") + want + "\""))
    return false;
  frames(3);
  if (!screenshot(std::string("network_leave_question_") + (PRESENTATION.MULTIPLAYERHOSTROLE ? "host" : "player")))
    return false;
  if (!key(XK_Escape, true)) return false;
  return frameUntil(
      [screen] {
        return LEAVEQUESTION::TITLE().empty() && PRESENTATION.MULTIPLAYERMATCHACTIVE != 0 &&
               CLIENT.CURRENTSCREEN == screen;
      },
      3, "Escape to keep playing the match");
}

// The host's lobby teams, slot by slot ("1,2,1").
bool teams(const std::string& list) {
  std::istringstream in(list);
  std::string team;
  for (int64_t slot = 0; std::getline(in, team, ','); ++slot)
    SETTEXTBOXTEXT(CLIENTLOBBYSLOTID(slot, "_team"), team);
  frames(3);
  return true;
}

bool hostLost() {
  if (!frameUntil(
          [] {
            return CLIENT.CURRENTSCREEN == SCREENMAINMENU &&
                   OPERATIONSSTATE.MAINMENUSTATUSTEXT == "Connection to the host was lost.";
          },
          10, "the main menu's \"Connection to the host was lost.\""))
    return false;
  frames(3);
  screenshot("network_host_lost");
  return true;
}

// its symbol hold mostly the friendly look's outline colour, "K" mostly the
// hostile one's, "c" mostly a plain contact's (a ship the acting ship's
// sensors show without detail), "?" for none, "-" for a ship not drawn. Ships of the
// fitted fleet stand close, so each pixel counts for the nearest ship alone.
std::string looks() {
  frames(3);
  std::vector<uint32_t> shown;
  int64_t w = 0, h = 0;
  const std::string mismatch = screenlook::windowMatchesPage(shown, w, h);
  if (!mismatch.empty()) return "fail " + mismatch;
  double sx = 1, sy = 1;
  scale(sx, sy);
  const auto outline = [](int64_t classChar, int64_t ship) {
    SHIPVISUALPROFILE profile{};
    return SHIPVISUALBUILDPROFILE("", classChar, ship, false, profile) ? SHIPVISUALPRIMARYCOLOR(profile) & 0xFFFFFFu
                                                                       : 0u;
  };
  const int64_t ships = std::min<int64_t>(game().SHIPCOUNT, GAMEMAXSHIPS);
  std::vector<int64_t> friends(static_cast<size_t>(ships)), foes(static_cast<size_t>(ships)),
      contacts(static_cast<size_t>(ships));
  const int64_t reach = static_cast<int64_t>(15 * sx);  // the outline, inside the leader lines and the tags
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x) {
      int64_t nearest = -1, best = reach * reach + 1;
      for (int64_t ship = 0; ship < ships; ++ship) {
        const OPERATIONSMAPPLOT& plot = OPERATIONSSTATE.MAPSHIPPLOTS[ship];
        if (!plot.DRAWN) continue;
        const int64_t dx = x - static_cast<int64_t>(plot.X * sx), dy = y - static_cast<int64_t>(plot.Y * sy);
        if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = ship;
      }
      if (nearest < 0) continue;
      const uint32_t pixel = shown[static_cast<size_t>(y * w + x)] & 0xFFFFFFu;
      friends[static_cast<size_t>(nearest)] += pixel == outline(CLIENTFRIENDLOOKCLASS, nearest);
      foes[static_cast<size_t>(nearest)] += pixel == outline(CLIENTHOSTILELOOKCLASS, nearest);
      contacts[static_cast<size_t>(nearest)] += pixel == outline(0, 0);
    }
  std::string out;
  for (int64_t ship = 0; ship < ships; ++ship) {
    const size_t i = static_cast<size_t>(ship);
    const int64_t f = friends[i], k = foes[i], c = contacts[i];
    out += !OPERATIONSSTATE.MAPSHIPPLOTS[ship].DRAWN ? '-'
           : f > 3 * (k + c)                         ? 'F'
           : k > 3 * (f + c)                         ? 'K'
           : c > 3 * (f + k)                         ? 'c'
                                                     : '?';
  }
  return "ok " + out;
}

// A player's line: a command in, one reply out.
std::string perform(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  int64_t a = 0;
  std::string s;
  bool done = false;
  if (word == "state") return stateLine();
  if (word == "pid") return "ok " + std::to_string(::getpid());
  if (word == "status") return "ok " + OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  if (word == "owners") return owners();
  if (word == "looks") return looks();
  if (word == "shipactive" && in >> a) return GAMEISSHIPACTIVE(game(), a) ? "ok 1" : "ok 0";
  if (word == "result") return "ok " + std::to_string(GAMEMATCHOUTCOMENUMBER(OPERATIONSSTATE.MATCHRESULTSHOWN));
  if (word == "departures")
    return "ok " + std::to_string(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) + " " +
           std::to_string(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT);
  if (word == "host" && in >> a >> s) done = host(a, s);
  else if (word == "join" && in >> a) done = join(a);
  else if (word == "start" && in >> a) done = start(a);
  else if (word == "await") done = awaitMatch();
  else if (word == "allocate" && in >> a) done = allocate(a);
  else if (word == "order" && in >> a) done = order(a);
  else if (word == "continue") done = continueTurn();
  else if (word == "cpu") done = handToComputer();
  else if (word == "decide" && in >> s >> a) done = decide(s, a);
  else if (word == "awaitresult") done = awaitResult();
  else if (word == "leave") done = leaveResult();
  else if (word == "askleave") done = askLeave();
  else if (word == "teams" && in >> s) done = teams(s);
  else if (word == "lost") done = hostLost();
  else if (word == "shot" && in >> s) done = screenshot(s);
  else if (word == "quit") done = leaveGame();
  else return "fail unknown command: " + line;
  return reply(done);
}

// ---- The conductor ----

struct STATE {
  int64_t SEQUENCE = -1, PENDING = 0;
  CLIENTSCREEN SCREEN = SCREENNONE;
  GAMEPHASE PHASE = PHASE_ANY;
  int64_t TURNCOMPLETE = 0, ALLOCATING = -1, ACTING = -1, DISCONNECT = -1, ACTIVE = 0;
  std::string DIGEST;
};

bool state(ROLE& r, STATE& s) {
  std::vector<std::string> w;
  if (!ask(r, "state", w, 10)) return false;
  if (w.size() != 10) return fail(r.NAME + ": a malformed state line.");
  s.SEQUENCE = std::stoll(w[0]), s.PENDING = std::stoll(w[1]), s.DIGEST = w[2];
  if (!CLIENTSCREENFROMNUMBER(std::stoll(w[3]), s.SCREEN)) return fail(r.NAME + ": a state line with no screen.");
  if (!GAMEPHASEFROMNUMBER(std::stoll(w[4]), s.PHASE)) return fail(r.NAME + ": a state line with no phase.");
  s.TURNCOMPLETE = std::stoll(w[5]), s.ALLOCATING = std::stoll(w[6]);
  s.ACTING = std::stoll(w[7]), s.DISCONNECT = std::stoll(w[8]), s.ACTIVE = std::stoll(w[9]);
  return true;
}

// a run of CPU commands included).
constexpr int64_t STEPLIMIT = 20;

struct MATCH {
  std::vector<ROLE>* ROLES;
  std::vector<int64_t> OWNER;  // ship -> slot (role index); other slots are CPU
  int64_t COMMANDS = 0;
};

// Every living program in step with the host after the command just given:
// the host's sequence past `before` (the command reached it), the same
// sequence everywhere, no snapshot pending, the host's digest.
bool inStep(MATCH& m, const std::string& after, STATE& host, int64_t before = -1) {
  std::vector<ROLE>& roles = *m.ROLES;
  const auto limit = Clock::now() + std::chrono::seconds(STEPLIMIT);
  std::string last;
  while (Clock::now() < limit) {
    if (!state(roles[0], host)) return false;
    bool same = host.SEQUENCE > before;
    last = "host " + std::to_string(host.SEQUENCE) + "/" + host.DIGEST;
    for (size_t i = 1; i < roles.size(); ++i) {
      if (!roles[i].ALIVE) continue;
      STATE s;
      if (!state(roles[i], s)) return false;
      last += ", " + roles[i].NAME + " " + std::to_string(s.SEQUENCE) + "/" + s.DIGEST;
      same = same && s.SEQUENCE == host.SEQUENCE && s.PENDING == 0 && s.DIGEST == host.DIGEST;
    }
    if (same) {
      m.COMMANDS = host.SEQUENCE;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return fail("After " + after + " the programs' digests did not meet within " + std::to_string(STEPLIMIT) +
              " s (sequence/digest: " + last + ").");
}

// Every living program on the screen the host's match needs.
bool onScreen(MATCH& m, CLIENTSCREEN screen, const std::string& what) {
  std::vector<ROLE>& roles = *m.ROLES;
  const auto limit = Clock::now() + std::chrono::seconds(10);
  std::string last;
  while (Clock::now() < limit) {
    bool all = true;
    last.clear();
    for (ROLE& r : roles) {
      if (!r.ALIVE) continue;
      STATE s;
      if (!state(r, s)) return false;
      last += " " + r.NAME + "=" + std::to_string(CLIENTSCREENNUMBER(s.SCREEN));
      all = all && s.SCREEN == screen;
    }
    if (all) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return fail("Timed out waiting for every program on screen " + std::to_string(CLIENTSCREENNUMBER(screen)) + " " + what + " (" + last +
              ").");
}

// The role that owns a ship, or -1 for a CPU slot's (or a departed
// player's handed to the computer).
int64_t ownerRole(const MATCH& m, int64_t ship) {
  if (ship < 0 || ship >= static_cast<int64_t>(m.OWNER.size())) return -1;
  const int64_t slot = m.OWNER[ship];
  if (slot < 0 || slot >= static_cast<int64_t>(m.ROLES->size()) || !(*m.ROLES)[slot].ALIVE) return -1;
  return slot;
}

// Plays until `turns` turns were continued: each human's allocation and
// orders through its own screens, a different program's Continue each turn,
// every program in step after every command. `kill` (a role index, or -1)
// is killed once the turn after the first is under way, and its ships are
// handed to the computer by the host.
bool playTurns(MATCH& m, int64_t turns, int64_t kill, int64_t& continued) {
  std::vector<ROLE>& roles = *m.ROLES;
  int64_t turn = 0;
  int64_t nextContinuer = 0;
  bool killed = kill < 0, decided = false;
  std::vector<int64_t> ordersThisTurn(roles.size(), 0), allocationsThisTurn(roles.size(), 0);
  STATE host;
  if (!inStep(m, "the start", host)) return false;
  for (int step = 0; step < 2000 && turn < turns; ++step) {
    if (!state(roles[0], host)) return false;
    const int64_t before = host.SEQUENCE;
    if (!killed && turn >= 1 && host.PHASE == PHASE_OPERATIONS && !host.TURNCOMPLETE) {
      // Mid-turn: the player is gone without a word; the host decides.
      killGame(roles[kill]);
      if (!ask(roles[0], "cpu", 20)) return false;
      for (int64_t& slot : m.OWNER)
        if (slot == kill) slot = -1;
      killed = true;
      // The decision itself sends nothing: the players' copies learn of the
      // computer's new ships with the next command's snapshot, after which
      // every program must be in step again.
      decided = true;
      continue;
    }
    const std::string where = "turn " + std::to_string(turn + 1);
    if (host.TURNCOMPLETE) {
      if (!onScreen(m, SCREENOPERATIONS, "at the end of " + where)) return false;
      // A network match begins in operations: its first turn has no
      // allocation; every later one has.
      const bool allocated = std::any_of(allocationsThisTurn.begin(), allocationsThisTurn.end(),
                                         [](int64_t n) { return n > 0; });
      for (size_t r = 0; r < roles.size(); ++r)
        if (roles[r].ALIVE && (ordersThisTurn[r] == 0 || (allocated && allocationsThisTurn[r] == 0)) &&
            std::find(m.OWNER.begin(), m.OWNER.end(), static_cast<int64_t>(r)) != m.OWNER.end())
          return fail(roles[r].NAME + " did not both allocate and order in " + where + ".");
      if (turn > 0 && !allocated) return fail("No player allocated in " + where + ".");
      while (!roles[nextContinuer % roles.size()].ALIVE) ++nextContinuer;
      ROLE& who = roles[nextContinuer % roles.size()];
      ++nextContinuer;
      if (!ask(who, "continue")) return false;
      ++turn;
      ++continued;
      if (!inStep(m, who.NAME + "'s Continue of " + where, host, before)) return false;
      // Whoever pressed it, every program follows to the next turn's screen.
      if (!onScreen(m, host.TURNCOMPLETE || host.PHASE == PHASE_OPERATIONS ? SCREENOPERATIONS : SCREENENERGYALLOCATION,
                    "after " + who.NAME + "'s Continue of " + where))
        return false;
      std::fill(ordersThisTurn.begin(), ordersThisTurn.end(), 0);
      std::fill(allocationsThisTurn.begin(), allocationsThisTurn.end(), 0);
      continue;
    }
    if (host.PHASE == PHASE_ALLOCATION) {
      const int64_t who = ownerRole(m, host.ALLOCATING);
      if (who < 0) return fail("The host's match waits for ship " + std::to_string(host.ALLOCATING) +
                               "'s allocation, which no player owns, in " + where + ".");
      const int64_t ship = host.ALLOCATING;
      if (!ask(roles[who], "allocate " + std::to_string(ship))) return false;
      ++allocationsThisTurn[who];
      if (!inStep(m, roles[who].NAME + "'s allocation in " + where, host, before)) return false;
      if (host.PHASE == PHASE_ALLOCATION && host.ALLOCATING == ship)
        return fail(roles[who].NAME + "'s DONE for ship " + std::to_string(ship) + " was not taken in " + where + ".");
      continue;
    }
    const int64_t who = ownerRole(m, host.ACTING);
    if (who < 0) {
      // A CPU ship: the host plays it, one step a frame, faster than a
      // client takes the three messages of each (the batch, the checksum
      // report, the snapshot); the programs meet once the host waits on a
      // player again, before that player's order.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    if (!decided && !inStep(m, "the CPU ships' commands before " + where + "'s next order", host)) return false;
    decided = false;
    if (host.PHASE != PHASE_OPERATIONS || host.TURNCOMPLETE || host.ACTING < 0 || ownerRole(m, host.ACTING) != who)
      continue;
    const int64_t ship = host.ACTING;
    if (!ask(roles[who], "order " + std::to_string(ship))) return false;
    ++ordersThisTurn[who];
    if (!inStep(m, roles[who].NAME + "'s order in " + where, host, before)) return false;
    if (host.PHASE == PHASE_OPERATIONS && !host.TURNCOMPLETE && host.ACTING == ship)
      return fail(roles[who].NAME + "'s Skip Remaining for ship " + std::to_string(ship) + " was not taken in " + where +
                  ".");
  }
  return turn >= turns || fail("The match did not finish " + std::to_string(turns) + " turns.");
}

// One match: three players start, host and join, play, and end as asked.
bool match(const char* self, const std::filesystem::path& root, const std::string& map, int64_t turns, bool departures) {
  std::vector<ROLE> roles(3);
  roles[0].NAME = "host";
  roles[1].NAME = "player2";
  roles[2].NAME = "player3";
  bool ok = true;
  for (ROLE& r : roles) ok = ok && launch(r, root / (map + "_" + r.NAME), self);
  const int64_t port = nettest::freePort();
  MATCH m{&roles, {}, 0};
  HOSTSTATUS = [&roles] {
    if (!roles[0].ALIVE || roles[0].COMMANDS < 0) return std::string();
    const std::string line = "status\n";
    std::string reply;
    if (::write(roles[0].COMMANDS, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        !readLine(roles[0], reply, 5, "\"status\""))
      return std::string();
    return " (the host's line: \"" + reply.substr(std::min(reply.size(), size_t{3})) + "\")";
  };
  int64_t continued = 0;
  ok = ok && ask(roles[0], "host " + std::to_string(port) + " " + map) && ask(roles[1], "join " + std::to_string(port)) &&
       ask(roles[2], "join " + std::to_string(port)) && ask(roles[0], "start 3") && ask(roles[1], "await") &&
       ask(roles[2], "await");
  std::vector<std::string> owners;
  ok = ok && ask(roles[0], "owners", owners);
  for (const std::string& o : owners) m.OWNER.push_back(std::stoll(o));
  if (ok) {
    for (ROLE& r : roles) ok = ok && ask(r, "shot network_" + map + "_start_" + r.NAME);
  }
  ok = ok && playTurns(m, turns, departures ? 2 : -1, continued);
  if (ok) {
    for (ROLE& r : roles)
      if (r.ALIVE) ok = ok && ask(r, "shot network_" + map + "_turn" + std::to_string(continued) + "_" + r.NAME);
  }
  if (ok && departures) {
    // One more turn under way for the computer's ships, then the host goes.
    ok = playTurns(m, 1, -1, continued);
    killGame(roles[0]);
    ok = ok && ask(roles[1], "lost", 20);
  }
  std::printf("%s: %lld commands of the host's over %lld turns, %s\n", map.c_str(), static_cast<long long>(m.COMMANDS),
              static_cast<long long>(continued), ok ? "every program in step" : conductorFailure.c_str());
  HOSTSTATUS = [] { return std::string(); };
  for (ROLE& r : roles) {
    if (r.ALIVE && ok) ok = ask(r, "quit", 20);
    if (r.ALIVE && !ok) killGame(r);
    reap(r);
  }
  return ok;
}

// its operations begin.
bool toOperations(MATCH& m, const std::string& where) {
  std::vector<ROLE>& roles = *m.ROLES;
  for (int step = 0; step < 100; ++step) {
    STATE host;
    if (!state(roles[0], host)) return false;
    if (host.PHASE == PHASE_OPERATIONS && !host.TURNCOMPLETE) return inStep(m, "the allocations of " + where, host);
    if (host.PHASE != PHASE_ALLOCATION) return fail("The host's match is neither allocating nor in operations in " + where + ".");
    const int64_t who = ownerRole(m, host.ALLOCATING);
    if (who < 0) return fail("Ship " + std::to_string(host.ALLOCATING) + " allocates with no player in " + where + ".");
    if (!ask(roles[who], "allocate " + std::to_string(host.ALLOCATING))) return false;
    if (!inStep(m, roles[who].NAME + "'s allocation in " + where, host, host.SEQUENCE)) return false;
  }
  return fail("The allocations of " + where + " did not end.");
}

// The program's window draws every ship it shows in detail in the look of
// its side (`want`, one letter a ship), the acting ship among them; the
// ships its sensors show as plain contacts have no side to show.
bool sidesLook(ROLE& r, const std::string& want) {
  std::vector<std::string> w;
  if (!ask(r, "looks", w, 10)) return false;
  const std::string shown = w.empty() ? std::string() : w[0];
  bool held = shown.size() == want.size(), detailed = false;
  for (size_t ship = 0; held && ship < shown.size(); ++ship) {
    held = shown[ship] == want[ship] || shown[ship] == 'c';
    detailed = detailed || shown[ship] == want[ship];
  }
  if (held && detailed) return true;
  return fail(r.NAME + ": the ships are drawn \"" + shown + "\" where their sides are \"" + want + "\".");
}

// Every living player but the host holds `status` on its status line.
bool toldAll(MATCH& m, const std::string& status) {
  for (size_t i = 1; i < m.ROLES->size(); ++i) {
    ROLE& r = (*m.ROLES)[i];
    if (r.ALIVE && !until(r, "status", status, 10, "\"" + status + "\" on its status line")) return false;
  }
  return true;
}

// Five programs on the training fleet with teams from the lobby, a removal
// while the match goes on, then two departures at once, the first deciding
// the match.
bool departures(const char* self, const std::filesystem::path& root) {
  std::vector<ROLE> roles(5);
  for (size_t i = 0; i < roles.size(); ++i) roles[i].NAME = i == 0 ? "host" : "player" + std::to_string(i + 1);
  bool ok = true;
  for (ROLE& r : roles) ok = ok && launch(r, root / ("departures_" + r.NAME), self);
  const int64_t port = nettest::freePort();
  MATCH m{&roles, {}, 0};
  int64_t continued = 0;
  ok = ok && ask(roles[0], "host " + std::to_string(port) + " training");
  for (size_t i = 1; i < roles.size(); ++i) ok = ok && ask(roles[i], "join " + std::to_string(port));
  ok = ok && ask(roles[0], "teams 1,2,1,1,1") && ask(roles[0], "start 5");
  for (size_t i = 1; i < roles.size(); ++i) ok = ok && ask(roles[i], "await");
  std::vector<std::string> owners;
  ok = ok && ask(roles[0], "owners", owners);
  for (const std::string& o : owners) m.OWNER.push_back(std::stoll(o));
  STATE host;
  // A turn played whole, then the next one's operations. Each program's map
  // draws its own player's team as friends and the other team as foes.
  ok = ok && playTurns(m, 1, -1, continued) && toOperations(m, "turn 2");
  for (size_t i = 0; ok && i < roles.size(); ++i) ok = sidesLook(roles[i], i == 1 ? "KFKKK" : "FKFFF");
  // The host and a joined player are asked before they leave, and keep playing.
  ok = ok && ask(roles[0], "askleave") && ask(roles[2], "askleave") && inStep(m, "the questions kept", host);
  // Player 3 (team 1) leaves mid-turn; the others are told, the host removes
  // the player, and every copy loses the ship with the host's.
  if (ok) killGame(roles[2]);
  ok = ok && toldAll(m, "Player 3 left; the host is deciding.") && ask(roles[0], "decide multiplayer_disconnect_remove 1");
  m.OWNER[2] = -1;
  ok = ok && inStep(m, "the removal of player 3", host) &&
       toldAll(m, "Player 3 left; the host took their ship out of play.");
  for (ROLE& r : roles) {
    if (!ok || !r.ALIVE) continue;
    ok = until(r, "shipactive 2", "0", 5, "player 3's ship out of play") &&
         until(r, "result", "0", 5, "the match to go on undecided");
  }
  // The match goes on; in the next turn players 2 (team 2) and 4 leave
  // together, player 2 first.
  ok = ok && playTurns(m, 1, -1, continued) && toOperations(m, "turn 4");
  if (ok) killGame(roles[1]);
  ok = ok && until(roles[0], "departures", "0 0", 10, "the host to ask about player 2");
  if (ok) killGame(roles[3]);
  ok = ok && until(roles[0], "departures", "0 1", 10, "player 4 to wait behind player 2") &&
       toldAll(m, "Players 2 and 4 left; the host is deciding.");
  ok = ok && ask(roles[0], "decide multiplayer_disconnect_remove 0");
  m.OWNER[1] = m.OWNER[3] = -1;
  ok = ok && ask(roles[0], "awaitresult") && ask(roles[4], "awaitresult") &&
       inStep(m, "the removal that decided the match", host) && ask(roles[0], "leave") && ask(roles[4], "leave");
  std::printf("departures: %lld commands of the host's over %lld turns, %s\n", static_cast<long long>(m.COMMANDS),
              static_cast<long long>(continued), ok ? "every decision reached every program" : conductorFailure.c_str());
  for (ROLE& r : roles) {
    if (r.ALIVE && ok) ok = ask(r, "quit", 20);
    if (r.ALIVE && !ok) killGame(r);
    reap(r);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // The port is picked afresh each run and shows in its field.
  screendigest::leftOut.insert("multiplayer_port");
  if (argc == 3 && std::string(argv[1]) == "player") return player(argv[2], perform);
  NETGUARDSETLOOPBACKONLY(true);
  ::signal(SIGPIPE, SIG_IGN);
  const std::filesystem::path root = std::filesystem::current_path() / ("network_run." + std::to_string(::getpid()));
  const char* self = argv[0];
  const std::string selfPath = std::filesystem::absolute(self).string();
  const bool held = match(selfPath.c_str(), root, "training", 3, false) &&
                    match(selfPath.c_str(), root, "TWIN_FLEETS", 3, true) && departures(selfPath.c_str(), root);
  if (!held) {
    std::fprintf(stderr, "%s\n", conductorFailure.c_str());
    return 1;
  }
  std::printf("three programs played the training fleet and an authored map in step, five played departures to the end\n");
  return 0;
}
