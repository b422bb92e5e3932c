// One player's program in the lobby, headless, for the multi-process lobby
// tests on 127.0.0.1: the client main program with every screen built, its
// buttons pressed as the keyboard presses them and its fields filled as a
// player types them, its adapter list loopback only.
//
//   lobbypeer host PORT [MAP [MS]]
//                              hosts (on MAP, an authored map under
//                              OpenData/maps, when given), starts the match
//                              once the joined player is ready, prints
//                              "screen N" on reaching the match, then
//                              "dialog" once the host is asked about a
//                              departed player, and exits 0; MS is a
//                              silence limit in milliseconds, as below
//   lobbypeer join PORT        joins 127.0.0.1, readies, prints "screen N"
//                              on reaching the match and goes on running
//   lobbypeer play PORT [MS]   joins, readies and plays its own ship through
//                              the screens: DONE on the allocation of its
//                              ship, Relinquish (confirmed) when its ship
//                              acts; prints "screen N" on reaching the
//                              match, "allocated" and "ordered" after each,
//                              "told TEXT" for each line about another
//                              player's departure, "result TEXT" when the
//                              match is decided, then leaves it with "Return
//                              to Multiplayer" and prints "left N" (exits 0),
//                              or "lost TEXT" back on the main menu (exits 0)
//   lobbypeer scan PORT        scans 127.0.0.0/24, prints "found ADDRESS"
//                              for the host it selects, and exits 0
//   lobbypeer lobby-host PORT  hosts and never starts: prints "status TEXT"
//                              for every status line its lobby shows and
//                              "seated N" whenever slot N gains a joined
//                              player, "ready N" whenever slot N's player
//                              becomes ready, and "asked TEXT" with the
//                              departure dialog's detail whenever it asks
//                              about another player, until the test ends it
//   lobbypeer knock PORT       joins 127.0.0.1 and prints "seated N" once
//                              the host gives it slot N; once the file
//                              "knock-ready" appears it readies and prints
//                              "readied" when the host's lobby shows it
//                              ready; it runs on until the test ends it. Or
//                              "offline TEXT" with the lobby's words once
//                              it is back offline (turned away, or its
//                              connection closed), and exits 0
//   lobbypeer bridge-host PORT MAP
//                              hosts the standalone mission map MAP for two
//                              joined players, prints "briefing ..." on the
//                              briefing, begins, then plays the mission on:
//                              each turn's allocations finished, every
//                              sub-turn handed on, the opposition played by
//                              the host's own frame; after each command it
//                              prints
//                              "command N checksum C" and waits for the file
//                              "bridge-ack-N"; once the debrief shows it
//                              prints "ended ...", keeps answering until the
//                              file "bridge-done" appears and exits 0
//   lobbypeer bridge-join PORT joins, readies, prints "briefing ...", begins,
//                              prints "command N checksum C" each time its
//                              match is in step with the host's report of
//                              command N, "ended ..." on the debrief, and
//                              exits 0 once "bridge-done" appears
//   lobbypeer silent-host PORT MS [IDLEMS]
//                              hosts with a silence limit of MS
//                              milliseconds (and a no-action limit of
//                              IDLEMS, when given), starts the match once
//                              the joined player is ready, prints "screen
//                              N" and plays its own ship as "play" does;
//                              asked about a player it prints
//                              "dialog TITLE | DETAIL", keeps waiting and
//                              prints "waited"; asked again, it gives the
//                              player's ship to the computer, prints
//                              "decided" and runs on until the test ends it
//   lobbypeer hang-join PORT MS
//                              joins with a silence limit of MS
//                              milliseconds, readies, prints "screen N",
//                              then "hung", and its frame loop stops while
//                              its network thread runs on, until the test
//                              ends it
//   lobbypeer trickle-join PORT MS
//                              as hang-join, and while hung writes one byte
//                              of a line that never ends to the host every
//                              quarter of MS
//   lobbypeer hang-host PORT MS
//                              hosts with a silence limit of MS
//                              milliseconds, starts the match once the
//                              joined player is ready, prints "screen N",
//                              then "hung", and hangs as hang-join does
//   lobbypeer silent-join PORT MS
//                              joins with a silence limit of MS
//                              milliseconds, readies, prints "screen N";
//                              asked about its silent host it prints
//                              "dialog DETAIL", leaves, and prints "lost
//                              TEXT" back on the main menu (exits 0)
// Every role prints "started ROLE" once the program is up, and exits 1 with
// a line on standard error after 60 s without progress (a player that plays:
// after 60 s without an order of its own); a host whose listener cannot open
// prints "host failed: STATUS" (the lobby's own words) and exits 1 at once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <filesystem>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/campaign/bridgematch.h"
#include "client/operations/commandslots.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/campaignreport.h"
#include "client/screens/lobby.h"
#include "client/screens/mainmenu.h"
#include "common/netguard.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "multiplayer/adapters.h"
#include "multiplayer/checksum.h"
#include "platform/display.h"
#include "platform/host.h"
#include "rules/matchrun.h"

#include "followmatch.h"

namespace {

constexpr auto LIMIT = std::chrono::seconds(60);

bool loopbackOnly(std::vector<std::string>& addresses) {
  addresses = {"127.0.0.1"};
  return true;
}

// The button to press in the next frame. It is pressed after the frame's
// input pass, as a key press lands, right before the screen reads its
// buttons.
const char* pending = nullptr;

void pressPending(std::string_view step) {
  if (!pending || step != "BACKEND_WINDOWCLOSEREQUESTED") return;
  BUTTON_ACTIVATE(GUI_FINDWIDGET(pending));
  pending = nullptr;
}

void press(const char* id) {
  pending = id;
  CLIENTRUNFRAME();
}

bool shown(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->VISIBLE && w->ENABLED;
}

bool inMatch() {
  return CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS;
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int fail(const char* role) {
  std::fprintf(stderr, "%s: nothing happened within the time limit; status: %s\n", role,
               CLIENT.LOBBYSTATUSTEXT.c_str());
  return 1;
}

// Every status line the lobby shows goes to standard error, so that a failed
// run tells what it saw.
void traceStatus() {
  static std::string shown;
  if (CLIENT.LOBBYSTATUSTEXT == shown) return;
  shown = CLIENT.LOBBYSTATUSTEXT;
  std::fprintf(stderr, "status: %s\n", shown.c_str());
}

template <class STEP>
bool runUntil(STEP done) {
  const auto until = std::chrono::steady_clock::now() + LIMIT;
  while (std::chrono::steady_clock::now() < until) {
    CLIENTRUNFRAME();
    traceStatus();
    if (done()) return true;
  }
  return false;
}

// The worker opens its listener within moments. One that cannot (its port
// taken) ends, and the lobby says why: the program says so too and ends,
// instead of waiting out its limit for players who cannot come.
bool listening(const char* role) {
  const MULTIPLAYERNETWORKWORKER& worker = OPERATIONSSTATE.MULTIPLAYERWORKER;
  if (worker.mode != MULTIPLAYERWORKERHOST) {
    fail(role);
    return false;
  }
  if (!runUntil([&] { return worker.listening != 0 || worker.running == 0; }) || worker.listening == 0) {
    say(std::string(role) + " failed: " + CLIENT.LOBBYSTATUSTEXT);
    return false;
  }
  say("hosting");
  return true;
}

// The silence limit a role's worker takes when the test gives one (0: the
// game's own). A program that another runs with a short limit takes it too,
// so that its keep-alives come often enough for that limit: only a stopped
// program then falls silent.
int64_t givenSilenceLimit = 0;

void takeGivenSilenceLimit() {
  if (givenSilenceLimit > 0) OPERATIONSSTATE.MULTIPLAYERWORKER.silenceLimitMs = givenSilenceLimit;
}

int host(const std::string& map) {
  if (!map.empty()) SETTEXTBOXTEXT("multiplayer_map", map);
  press("multiplayer_host_button");
  if (!listening("host")) return 1;
  takeGivenSilenceLimit();
  // The joined player, not a CPU slot the map put there, must be ready.
  if (!runUntil([] {
        return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[1] == MULTIPLAYERLOBBYHUMAN &&
               PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[1] && PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1];
      }))
    return fail("host");
  press("multiplayer_start_button");
  if (!runUntil(inMatch)) return fail("host");
  say("screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
  if (!runUntil([] {
        return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0 && shown("multiplayer_disconnect_backdrop_fill");
      }))
    return fail("host");
  say("dialog " + LABEL_GETTEXT(GUI_FINDWIDGET("multiplayer_disconnect_detail")));
  return 0;
}

int join() {
  press("multiplayer_join_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERCLIENT) return fail("join");
  if (!runUntil([] { return shown("multiplayer_ready_button"); })) return fail("join");
  press("multiplayer_ready_button");
  if (!runUntil(inMatch)) return fail("join");
  say("screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
  runUntil([] { return false; });  // the test ends it
  return 0;
}

// What the player's own ship waits for now: the allocation's DONE or the
// operations' Relinquish; the key names the moment so that one is given once.
std::string ownMoment(const char*& button) {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  button = nullptr;
  if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
    const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(g);
    if (ship < 0 || !CLIENTLOCALCOMMANDSSHIP(g, ship) || !shown("energy_begin_ops")) return {};
    button = "energy_begin_ops";
    return "allocated " + std::to_string(ship);
  }
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS || g.TURNCOMPLETE) return {};
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  if (ship < 0 || !CLIENTLOCALCOMMANDSSHIP(g, ship) || !shown("relinquish")) return {};
  button = "relinquish";
  return "ordered " + std::to_string(ship) + " subturn " + std::to_string(g.SUBTURN);
}

int play() {
  press("multiplayer_join_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERCLIENT) return fail("play");
  takeGivenSilenceLimit();
  if (!runUntil([] { return shown("multiplayer_ready_button"); })) return fail("play");
  press("multiplayer_ready_button");
  if (!runUntil(inMatch)) return fail("play");
  say("screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
  std::string given;  // the moment of the last order given
  auto progress = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < progress + LIMIT) {
    // At about the game's own pace, so that seven players share two cores.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    CLIENTRUNFRAME();
    if (CLIENT.CURRENTSCREEN == SCREENMAINMENU) {
      say("lost " + OPERATIONSSTATE.MAINMENUSTATUSTEXT);
      return 0;
    }
    followmatch::follow();
    static std::string told;
    if (OPERATIONSSTATE.OPERATIONSSTATUSTEXT != told && OPERATIONSSTATE.OPERATIONSSTATUSTEXT.rfind("Player", 0) == 0) {
      told = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
      say("told " + told);
    }
    if (OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED && shown("match_result_return")) {
      say("result " + LABEL_GETTEXT(GUI_FINDWIDGET("match_result_detail")));
      press("match_result_return");
      say("left " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
      return 0;
    }
    if (shown("ops_confirmation_yes")) {
      press("ops_confirmation_yes");
      continue;
    }
    const char* button = nullptr;
    const std::string moment = ownMoment(button);
    if (!button || moment == given) continue;
    press(button);
    given = moment;
    progress = std::chrono::steady_clock::now();
    say(moment.substr(0, moment.find(' ')));
  }
  return fail("play");
}

std::string dialogText(const char* id) { return LABEL_GETTEXT(GUI_FINDWIDGET(id)); }

bool asked() { return shown("multiplayer_disconnect_backdrop_fill"); }

// The host's own ship played as "play" plays it, until it is asked about a
// player; true once asked.
bool playsOwnUntilAsked() {
  static std::string given;
  if (asked()) return true;
  if (shown("ops_confirmation_yes")) {
    pending = "ops_confirmation_yes";
    return false;
  }
  const char* button = nullptr;
  const std::string moment = ownMoment(button);
  if (button && moment != given) {
    pending = button;
    given = moment;
  }
  return false;
}

// The frame loop stops; the network thread runs on. `trickle` writes a
// byte of a line that never ends to the host's connection every `every` ms.
int hang(bool trickle, int64_t every) {
  say("hung");
  int connection = -1;
  if (trickle) {
    const int64_t port = OPERATIONSSTATE.MULTIPLAYERWORKER.port;
    for (int fd = 3; fd < 1024 && connection < 0; ++fd) {
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
          ntohs(peer.sin_port) == port)
        connection = fd;
    }
    if (connection < 0) return fail("trickle-join");
  }
  const auto until = std::chrono::steady_clock::now() + LIMIT;
  while (std::chrono::steady_clock::now() < until) {
    if (connection >= 0 && ::send(connection, "0", 1, MSG_NOSIGNAL) != 1) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int64_t>(1, every)));
  }
  return fail(trickle ? "trickle-join" : "hang");
}

int hangJoin(int64_t limit, bool trickle) {
  press("multiplayer_join_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERCLIENT) return fail("hang-join");
  OPERATIONSSTATE.MULTIPLAYERWORKER.silenceLimitMs = limit;
  if (!runUntil([] { return shown("multiplayer_ready_button"); })) return fail("hang-join");
  press("multiplayer_ready_button");
  if (!runUntil(inMatch)) return fail("hang-join");
  say("screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
  return hang(trickle, limit / 4);
}

int hangHost(int64_t limit) {
  press("multiplayer_host_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERHOST) return fail("hang-host");
  OPERATIONSSTATE.MULTIPLAYERWORKER.silenceLimitMs = limit;
  say("hosting");
  if (!runUntil([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[1] && PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1]; }))
    return fail("hang-host");
  press("multiplayer_start_button");
  if (!runUntil(inMatch)) return fail("hang-host");
  say("screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
  return hang(false, limit);
}

int silentHost(int64_t limit, int64_t idleLimit) {
  press("multiplayer_host_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERHOST) return fail("silent-host");
  OPERATIONSSTATE.MULTIPLAYERWORKER.silenceLimitMs = limit;
  CLIENTSETNOACTIONLIMIT(idleLimit);
  say("hosting");
  if (!runUntil([] { return PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[1] && PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[1]; }))
    return fail("silent-host");
  press("multiplayer_start_button");
  if (!runUntil(inMatch)) return fail("silent-host");
  say("screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
  if (!runUntil(playsOwnUntilAsked)) return fail("silent-host");
  say("dialog " + dialogText("multiplayer_disconnect_title") + " | " + dialogText("multiplayer_disconnect_detail"));
  press("multiplayer_disconnect_wait");
  if (asked()) return fail("silent-host");
  say("waited");
  if (!runUntil(playsOwnUntilAsked)) return fail("silent-host");
  press("multiplayer_disconnect_cpu");
  if (asked()) return fail("silent-host");
  say("decided");
  runUntil([] { return false; });  // the test ends it
  return 0;
}

int silentJoin(int64_t limit) {
  press("multiplayer_join_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERCLIENT) return fail("silent-join");
  OPERATIONSSTATE.MULTIPLAYERWORKER.silenceLimitMs = limit;
  if (!runUntil([] { return shown("multiplayer_ready_button"); })) return fail("silent-join");
  press("multiplayer_ready_button");
  if (!runUntil(inMatch)) return fail("silent-join");
  say("screen " + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
  if (!runUntil(asked)) return fail("silent-join");
  say("dialog " + dialogText("multiplayer_disconnect_detail"));
  press("multiplayer_disconnect_end");
  if (!runUntil([] { return CLIENT.CURRENTSCREEN == SCREENMAINMENU; })) return fail("silent-join");
  say("lost " + OPERATIONSSTATE.MAINMENUSTATUSTEXT);
  return 0;
}

bool fileExists(const std::string& name);

int lobbyHost() {
  press("multiplayer_host_button");
  if (!listening("lobby host")) return 1;
  std::string said;
  bool seated[MULTIPLAYERSEATS] = {};
  bool ready[MULTIPLAYERSEATS] = {};
  int64_t asked = -1;
  runUntil([&] {
    if (CLIENT.LOBBYSTATUSTEXT != said) {
      said = CLIENT.LOBBYSTATUSTEXT;
      say("status " + said);
    }
    for (int64_t slot = 1; slot < MULTIPLAYERSEATS; ++slot) {
      const bool now = PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYHUMAN &&
                       PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[slot] != 0;
      if (now && !seated[slot]) say("seated " + std::to_string(slot));
      seated[slot] = now;
      const bool readied = now && PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[slot] != 0;
      if (readied && !ready[slot]) say("ready " + std::to_string(slot));
      ready[slot] = readied;
    }
    if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER != asked) {
      asked = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
      if (asked >= 0) say("asked " + dialogText("multiplayer_disconnect_detail"));
    }
    return false;  // the test ends it
  });
  return 0;
}

int knock() {
  press("multiplayer_join_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERCLIENT) return fail("knock");
  if (!runUntil([] {
        return PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT > 0 || OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted == 0;
      }))
    return fail("knock");
  if (PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT <= 0) {
    say("offline " + CLIENT.LOBBYSTATUSTEXT);
    return 0;
  }
  say("seated " + std::to_string(PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT));
  if (!runUntil([] { return fileExists("knock-ready"); })) return fail("knock");
  press("multiplayer_ready_button");
  const int64_t slot = PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT;
  if (!runUntil([slot] {
        return PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[slot] != 0 || OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted == 0;
      }))
    return fail("knock");
  say(PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[slot] != 0 ? "readied" : "offline " + CLIENT.LOBBYSTATUSTEXT);
  runUntil([] { return OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted == 0; });  // the test ends it
  return 0;
}

int scan() {
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.0/24");
  press("multiplayer_scan_button");
  if (!runUntil([] { return CLIENT.LOBBYSTATUSTEXT.rfind("Found ", 0) == 0; })) return fail("scan");
  say("found " + GETTEXTBOXTEXT("multiplayer_host"));
  return 0;
}

bool readyPlayer(int64_t slot) {
  const MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  return lobby.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYHUMAN && lobby.SLOTCONNECTED[slot] && lobby.SLOTREADY[slot];
}

std::string label(const char* id) { return LABEL_GETTEXT(GUI_FINDWIDGET(id)); }

bool fileExists(const std::string& name) { return std::filesystem::exists(name); }

// What every member of the crew must have read alike, once a frame has
// laid the briefing out.
void sayBriefing() {
  CLIENTRUNFRAME();
  say("briefing " + label("campaign_briefing_mission") + " | " + label("campaign_briefing_objective_0") + " | " +
      label("campaign_briefing_objective_1"));
}

void sayEnd() {
  std::string objectives;
  for (int64_t i = 0; i < 4; ++i) objectives += " " + std::to_string(PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i]);
  say("ended failed " + std::to_string(PRESENTATION.MISSIONRUNTIME.FAILED) + " succeeded " +
      std::to_string(PRESENTATION.MISSIONRUNTIME.SUCCEEDED) + " objectives" + objectives + " screen " +
      std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)));
}

// The crew's ships finish their allocations and hand their sub-turns on.
bool passTurns(const GAMESTATE& game, int64_t, void*, GAMECOMMAND& command) {
  command.KIND = game.PHASE == PHASE_ALLOCATION ? COMMAND_FINISHALLOCATION : COMMAND_RELINQUISH;
  return true;
}

// Whether the ship to act is one of the opposition's robots.
bool robotActs() {
  const GAMESTATE& match = PRESENTATION.HOSTMATCH.STATE;
  if (match.PHASE != PHASE_OPERATIONS) return false;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  return ship >= 0 && ship < match.SHIPCOUNT && match.SHIPS[ship].ROBOT != 0;
}

// Waits for the test's file, answering the players' checksum requests as the
// report screens do, but running no frame: the host's frame would play the
// opposition's next robot command before both players reported the last.
bool waitForFile(const std::string& name) {
  const auto until = std::chrono::steady_clock::now() + LIMIT;
  while (std::chrono::steady_clock::now() < until) {
    if (fileExists(name)) return true;
    CLIENTREPORTNETWORKSTEP(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The match's next command, through the order path the screens use.
bool hostOrders() {
  GAMESTATE& match = OPERATIONSSTATE.CLIENTGAMESTATE;
  MATCHRUN run;
  MATCHRUNINITIALIZE(run, match, passTurns, nullptr);
  GAMECOMMAND c;
  bool human = false;
  if (!MATCHNEXTCOMMAND(match, run, c, human)) return false;
  int64_t sequence = 0;
  std::string status;
  return APPLYCLIENTCOMMAND(match, {c.KIND, c.SHIP, c.X, c.Y, c.TARGET, c.VALUE1, c.VALUE2}, status, sequence);
}

int bridgeHost(const std::string& map) {
  SETTEXTBOXTEXT("multiplayer_map", map);
  press("multiplayer_host_button");
  if (!listening("bridge host")) return 1;
  if (!runUntil([] { return readyPlayer(1) && readyPlayer(2); })) return fail("bridge host");
  press("multiplayer_start_button");
  if (!runUntil([] { return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNBRIEFING; })) return fail("bridge host");
  sayBriefing();
  press("campaign_briefing_begin");
  while (PRESENTATION.MISSIONRUNTIME.FAILED == 0 && PRESENTATION.MISSIONRUNTIME.SUCCEEDED == 0) {
    const int64_t before = PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE;
    if (robotActs()) {
      // The host's own frame plays the opposition, one robot command a frame.
      if (!runUntil([before] { return PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE != before; }))
        return fail("bridge host");
    } else if (!hostOrders()) {
      std::fprintf(stderr, "bridge host: the order was refused: %s\n",
                   PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR().c_str());
      return 1;
    }
    const int64_t n = PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE;
    const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(PRESENTATION.HOSTMATCH.STATE);
    say("command " + std::to_string(n) + " checksum " + std::to_string(checksum));
    if (!waitForFile("bridge-ack-" + std::to_string(n))) return fail("bridge host");
  }
  if (!runUntil([] { return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNDEBRIEF; })) return fail("bridge host");
  sayEnd();
  return runUntil([] { return fileExists("bridge-done"); }) ? 0 : fail("bridge host");
}

// A line for each command whose report the client's match is in step with.
// A report counts only when it came after the command's events (the frame
// takes one message): the report's turn is set aside when new events come,
// and once told.
void sayInStep(int64_t& told, int64_t& seen) {
  MULTIPLAYERCLIENTMATCH& m = PRESENTATION.CLIENTMATCH;
  if (m.NEXTSEQUENCE != seen) {
    seen = m.NEXTSEQUENCE;
    m.REPORTTURN = -1;
  }
  if (m.REPORTTURN < 0 || m.SNAPSHOTPENDING || m.NEXTSEQUENCE <= told) return;
  const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(m.STATE);
  if (checksum != static_cast<uint32_t>(m.REPORTCHECKSUM)) return;
  told = m.NEXTSEQUENCE;
  m.REPORTTURN = -1;
  say("command " + std::to_string(told) + " checksum " + std::to_string(checksum));
}

int bridgeJoin() {
  press("multiplayer_join_button");
  if (OPERATIONSSTATE.MULTIPLAYERWORKER.mode != MULTIPLAYERWORKERCLIENT) return fail("bridge join");
  if (!runUntil([] { return shown("multiplayer_ready_button"); })) return fail("bridge join");
  press("multiplayer_ready_button");
  if (!runUntil([] { return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNBRIEFING; })) return fail("bridge join");
  sayBriefing();
  press("campaign_briefing_begin");
  int64_t told = 0, seen = 0;
  if (!runUntil([&] {
        sayInStep(told, seen);
        return CLIENT.CURRENTSCREEN == SCREENCAMPAIGNDEBRIEF;
      }))
    return fail("bridge join");
  sayEnd();
  return runUntil([&] {
           sayInStep(told, seen);
           return fileExists("bridge-done");
         })
             ? 0
             : fail("bridge join");
}

}  // namespace

int main(int argc, char** argv) {
  NETGUARDSETLOOPBACKONLY(true);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: lobbypeer host PORT [MAP [MS]] | join PORT | play PORT [MS] | scan PORT"
                 " | lobby-host PORT | knock PORT"
                 " | bridge-host PORT MAP | bridge-join PORT | silent-host PORT MS [IDLEMS] | silent-join PORT MS"
                 " | hang-join PORT MS | trickle-join PORT MS | hang-host PORT MS\n");
    return 1;
  }
  const std::string role = argv[1];
  MULTIPLAYERADAPTERSETSOURCE(loopbackOnly);
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  CLIENTINSTALLSCREENS();
  CLIENTHOOK.OBSERVE = pressPending;
  CLIENTSTARTUP();
  // The test's allowance for a program's first line ends here; from now on
  // its silence limit holds.
  say("started " + role);
  BACKEND_SETFRAMELIMIT(0);
  ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
  CLIENTRUNFRAME();
  SETTEXTBOXTEXT("multiplayer_host", "127.0.0.1");
  SETTEXTBOXTEXT("multiplayer_port", argv[2]);
  int status = 1;
  if (role == "host" && argc > 4) givenSilenceLimit = std::atoll(argv[4]);
  if (role == "play" && argc > 3) givenSilenceLimit = std::atoll(argv[3]);
  if (role == "host") status = host(argc > 3 ? argv[3] : "");
  if (role == "join") status = join();
  if (role == "scan") status = scan();
  if (role == "lobby-host") status = lobbyHost();
  if (role == "knock") status = knock();
  if (role == "play") status = play();
  if (role == "bridge-host" && argc > 3) status = bridgeHost(argv[3]);
  if (role == "bridge-join") status = bridgeJoin();
  if (role == "silent-host" && argc > 3) status = silentHost(std::atoll(argv[3]), argc > 4 ? std::atoll(argv[4]) : 0);
  if (role == "hang-join" && argc > 3) status = hangJoin(std::atoll(argv[3]), false);
  if (role == "trickle-join" && argc > 3) status = hangJoin(std::atoll(argv[3]), true);
  if (role == "hang-host" && argc > 3) status = hangHost(std::atoll(argv[3]));
  if (role == "silent-join" && argc > 3) status = silentJoin(std::atoll(argv[3]));
  CLIENTSHUTDOWN();
  return status;
}
