// The lobby screen's frame: its presentation, its buttons, the host's start
// of the match, the poll of one inbound message a frame and the host's
// disconnect decision; see lobby.h.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/campaign/bridgematch.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/commandslots.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/campaignreport.h"
#include "client/presentation/disconnectdialog.h"
#include "client/screens/lobby.h"
#include "client/screens/lobbylayout.h"
#include "client/screens/mainmenu.h"
#include "client/screens/matchstart.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/widget.h"
#include "maps/maploader.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/discovery.h"
#include "multiplayer/networkscenario.h"
#include "multiplayer/wire.h"

namespace {

constexpr int64_t DEFAULTPORT = 27641;
constexpr int64_t LASTSLOTTEDPEER = 6;
constexpr std::string_view JOINREQUEST = "discovery host=Vardane Command slots=8";

// The lobby's messages.
constexpr std::string_view FOUNDNONE = "No Vardane Command hosts answered the LAN scan.";
constexpr std::string_view SCANREFUSED = "Enter a valid IPv4 /24 range before scanning.";
constexpr std::string_view HOSTREFUSED = "Could not start the native TCP host worker.";
constexpr std::string_view CLIENTREFUSED = "Could not start the native TCP client worker.";
constexpr std::string_view CLIENTWAITING = "Client worker started. Waiting for the host lobby response.";
constexpr std::string_view CLIENTUNQUEUED = "Client worker started, but discovery could not be queued.";
constexpr std::string_view READYSENT = "Ready state sent to the host.";
constexpr std::string_view READYUNQUEUED = "The ready state could not be queued.";
constexpr std::string_view NOTREADY = "Every human player must be ready before starting.";
constexpr std::string_view NOSLOTS = "The lobby must contain one to eight active slots.";
constexpr std::string_view TEAMOUTOFRANGE = "Every active slot's team must be 0 to 7 before starting.";
constexpr std::string_view HOSTMATCHFAILED = "The host match could not be initialized.";
constexpr std::string_view MAPFAILED = "The selected .VDM network map could not be loaded.";
constexpr std::string_view SHIPCOUNTFAILED = "The map ship count must match the active lobby slots.";
constexpr std::string_view LOCALFAILED = "The host command slot could not be assigned.";
constexpr std::string_view CPUFAILED = "A CPU slot could not be assigned a ship.";
constexpr std::string_view PEERFAILED = "A connected player could not be assigned a ship.";
constexpr std::string_view NOTJOINED = "Every human slot needs a joined player before starting.";
constexpr std::string_view MAPNOTSENT = "The authored map could not be sent. Try starting the match again.";
constexpr std::string_view STARTUNQUEUED = "The start message could not be queued.";
constexpr std::string_view HOSTSTARTED = "Match started. Host authority is active.";
constexpr std::string_view MATCHRUNNING = "A match is already running on this host.";
constexpr std::string_view NOLOBBYDATA = "No lobby data available yet.";
constexpr std::string_view LOBBYRESENT = "Lobby sent to the connected players.";
constexpr std::string_view LOBBYFULL = "The lobby is full. Extra peer refused.";
constexpr std::string_view SLOTAWAITSDECISION = "That player's slot awaits the host's decision. The new peer was refused.";
constexpr std::string_view IDLECLOSED = "A connection that never asked to join was closed.";
// What a player turned away is told.
constexpr std::string_view TOLDFULL = "The lobby is full.";
constexpr std::string_view TOLDDECIDING = "The host is deciding on a player who left. Join again in a moment.";
constexpr std::string_view HOSTDECISION = "A player disconnected. Host decision required.";
constexpr std::string_view STUCKDECISION = "A player stopped reading and was disconnected. Host decision required.";
constexpr std::string_view HOSTCLOSED = "The connection to the host was closed. Press Join to connect again.";
constexpr std::string_view DISCOVERYQUEUED = "Discovery received. Lobby state queued.";
constexpr std::string_view DISCOVERYINVALID = "Discovery received, but the lobby state was invalid.";
constexpr std::string_view READINESSUPDATED = "Player readiness updated.";
constexpr std::string_view UPDATEINVALID = "The player lobby update was invalid.";
constexpr std::string_view LOBBYINVALID = "The received lobby state was invalid.";
constexpr std::string_view MAPRECEIVED = "Host map received. Poll for the match start.";
constexpr std::string_view MAPINVALID = "The host sent an invalid map.";
constexpr std::string_view CLIENTSTARTED = "Match started. Waiting for host commands.";
constexpr std::string_view CLIENTSTARTFAILED = "The client map could not be initialized or matched the lobby slots.";

void enterMainMenu() { ENTERMAINMENU(CLIENT.CURRENTSCREEN); }

void setStatus(std::string_view text) {
  CLIENT.LOBBYSTATUSTEXT = text;
  SETLABELCAPTION("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
}

int64_t readPort() {
  const int64_t port = CLIENTLOBBYLEADINGNUMBER(GETTEXTBOXTEXT("multiplayer_port"), 0);
  return port < 1 ? DEFAULTPORT : port;
}

// A stopped worker keeps its last mode: only a running one gives the role.
bool workerRunning() { return OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted != 0; }
bool isHost() { return workerRunning() && OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERHOST; }
bool isClient() { return workerRunning() && OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERCLIENT; }
bool slottedPeer(int64_t peer) { return peer >= 0 && peer <= LASTSLOTTEDPEER; }
bool onTrainingMap(const MULTIPLAYERLOBBYSTATE& lobby) { return lobby.MAPNAME == MULTIPLAYERLOBBYTRAININGMAP; }

// A connection took its slot through its own join: only then is it a player
// whose end the host must decide on.
bool joinedPlayer(int64_t peer) {
  if (!slottedPeer(peer)) return false;
  const int64_t slot = peer + 1;
  return slot < PRESENTATION.MULTIPLAYERLOBBY.SLOTCOUNT && PRESENTATION.MULTIPLAYERLOBBY.SLOTACTIVE[slot] &&
         PRESENTATION.MULTIPLAYERLOBBY.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYHUMAN &&
         PRESENTATION.MULTIPLAYERLOBBY.SLOTCONNECTED[slot];
}

void stopNetwork() {
  MULTIPLAYERDISCOVERYSCANSTOP(SCREENSTATE.MULTIPLAYERDISCOVERY);
  MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  // Departures of the network that stopped have no one left to decide on.
  CLIENTDEPARTURESCLEAR();
}

// The match's heading is its own: the map's name, or "Training" on the
// training map, never the last match's.
void enterMatchScreen(bool training) {
  OPERATIONSSTATE.MATCHTITLE = training ? std::string(CLIENTTRAININGMATCHTITLE) : CLIENT.NETWORKMAP.NAME;
  // Leaving it leads back here.
  CLIENT.MATCHFROMLOBBY = -1;
  // Nothing the last match's status line said belongs to this one.
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
  if (PRESENTATION.STANDALONEACTIVE)
    ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
  else
    ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                             OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                             OPERATIONSSTATE.OPERATIONSHALTED);
}

void pager() {
  const int64_t size = CLIENT.FRAME.LOBBYPAGESIZE;
  if (size < 1 || size > 7) return;
  const int64_t start = CLIENT.LOBBYPAGEROW / size * size;
  if (GUI_BUTTONPRESSED("multiplayer_slots_previous"))
    CLIENT.LOBBYPAGEROW = start - size;
  else if (GUI_BUTTONPRESSED("multiplayer_slots_next"))
    CLIENT.LOBBYPAGEROW = start + size;
}

void scanCompletion() {
  if (!SCREENSTATE.MULTIPLAYERDISCOVERY.running || !MULTIPLAYERDISCOVERYSCANCOMPLETE(SCREENSTATE.MULTIPLAYERDISCOVERY))
    return;
  const int64_t count = MULTIPLAYERDISCOVERYSCANRESULTCOUNT(SCREENSTATE.MULTIPLAYERDISCOVERY);
  MULTIPLAYERDISCOVERYRESULT result;
  if (count >= 1 && MULTIPLAYERDISCOVERYSCANGETRESULT(SCREENSTATE.MULTIPLAYERDISCOVERY, 0, result)) {
    SETTEXTBOXTEXT("multiplayer_host", result.address);
    SETTEXTBOXTEXT("multiplayer_map", result.advertisement.mapName);
    CLIENT.LOBBYSTATUSTEXT = "Found " + std::to_string(count) + " host(s). Selected " + result.address + ".";
  } else {
    CLIENT.LOBBYSTATUSTEXT = FOUNDNONE;
  }
  MULTIPLAYERDISCOVERYSCANSTOP(SCREENSTATE.MULTIPLAYERDISCOVERY);
  setStatus(CLIENT.LOBBYSTATUSTEXT);
}

void scanButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_scan_button")) return;
  const std::string range = GETTEXTBOXTEXT("multiplayer_host");
  if (MULTIPLAYERDISCOVERYSCANSTART(SCREENSTATE.MULTIPLAYERDISCOVERY, range, readPort()))
    setStatus("Scanning " + range + " with sixteen bounded TCP probes.");
  else
    setStatus(SCANREFUSED);
}

void decisionButtons() {
  static const struct {
    const char* button;
    int64_t decision;
    std::string_view done, failed;
  } DECISIONS[] = {
      {"multiplayer_disconnect_remove", MULTIPLAYERDECISIONREMOVE, "Player removed. The slot is closed.",
       "The player could not be removed safely."},
      {"multiplayer_disconnect_cpu", MULTIPLAYERDECISIONCPU, "Player transferred to CPU control.",
       "The player could not be transferred safely."},
      {"multiplayer_disconnect_end", MULTIPLAYERDECISIONEND, "Match ended by the host.",
       "The match could not be ended safely."},
  };
  CLIENTREFRESHDEPARTUREDIALOG();
  for (const auto& d : DECISIONS) {
    if (!GUI_BUTTONPRESSED(d.button) || OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0) continue;
    if (!APPLYMULTIPLAYERDISCONNECTDECISION(d.decision)) {
      CLIENT.LOBBYSTATUSTEXT = d.failed;
      CLIENTDEPARTUREREFUSEDDECISION(d.failed);
      continue;
    }
    if (d.decision == MULTIPLAYERDECISIONEND) {
      CLIENT.LOBBYSTATUSTEXT = d.done;
      CLIENTDEPARTUREENDSMATCH(enterMainMenu);
      OPERATIONSSTATE.MAINMENUSTATUSTEXT = "The match was ended.";
      return;
    }
    MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
    MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
    CLIENT.LOBBYSTATUSTEXT = d.done;
    // The next departure is asked about in the same dialog; the lobby's
    // controls come back after the last.
    if (CLIENTDEPARTUREDECIDED()) continue;
    SETMULTIPLAYERLOBBYCONTROLSENABLED(true);
    SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
  }
}

// Why the worker thread ended before it listened or connected, in the
// player's words.
std::string startCause(int64_t error, const std::string& address, int64_t port) {
  const std::string where = address + ":" + std::to_string(port);
  switch (error) {
    case EADDRINUSE: return "Port " + std::to_string(port) + " is already in use.";
    case EADDRNOTAVAIL: return "That address is not one of this machine's.";
    case EACCES: return "This program may not use port " + std::to_string(port) + ".";
    case ECONNREFUSED: return "No host is listening at " + where + ".";
    case ETIMEDOUT: return "The host at " + where + " did not answer in time.";
    case EHOSTUNREACH:
    case ENETUNREACH: return "The host at " + where + " cannot be reached from this machine.";
    case TCPDEVICEERRORPROTOCOL: return "\"" + address + "\" is not an address this program can use.";
    case MULTIPLAYERWORKERERRORPORT: return "The port must be 1 to 65535.";
    default: return "The network reported: " + std::string(std::strerror(static_cast<int>(error))) + ".";
  }
}

// A start the worker refused at once, with its cause when it kept one.
std::string refusedStart(std::string_view refused, const std::string& address, int64_t port) {
  const int64_t error = OPERATIONSSTATE.MULTIPLAYERWORKER.startError;
  return error == 0 ? std::string(refused) : std::string(refused) + " " + startCause(error, address, port);
}

// A host that could not listen, or a join that could not connect, ends its
// worker on its own: the lobby is offline again and says why.
void startFailure() {
  const MULTIPLAYERNETWORKWORKER& worker = OPERATIONSSTATE.MULTIPLAYERWORKER;
  if (!workerRunning() || worker.running != 0 || worker.startError == 0) return;
  const bool host = worker.mode == MULTIPLAYERWORKERHOST;
  const std::string cause = startCause(worker.startError, worker.address, worker.port);
  const std::string map = GETTEXTBOXTEXT("multiplayer_map");
  stopNetwork();
  MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  SETTEXTBOXTEXT("multiplayer_map", map);  // the map asked for stays for the next try
  SETMULTIPLAYERLOBBYCONTROLSENABLED(true);
  setStatus(std::string(host ? HOSTREFUSED : CLIENTREFUSED) + " " + cause);
}

// The host's end of a running match, by its choice: the players are sent the
// lobby no longer started, which tells them the host ended it (a closed
// connection alone says it was lost).
void sendMatchEnded() {
  MULTIPLAYERLOBBYSTATE ended = PRESENTATION.MULTIPLAYERLOBBY;
  ended.STARTED = 0;
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, ended);
}

void backButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_back_button")) return;
  MULTIPLAYERDISCOVERYSCANSTOP(SCREENSTATE.MULTIPLAYERDISCOVERY);
  MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
  CLIENT.LOBBYSTATUSTEXT.clear();
  enterMainMenu();
}

// The host's lobby starts from its own slot and, on an authored map, the
// map's CPU slots.
void fillHostLobby(const std::string& address) {
  MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  (void)MULTIPLAYERLOBBYSETHOSTNAME(lobby, address);  // a longer address keeps "Vardane Command"
  if (!MULTIPLAYERLOBBYSETMAPNAME(lobby, GETTEXTBOXTEXT("multiplayer_map")))
    (void)MULTIPLAYERLOBBYSETMAPNAME(lobby, MULTIPLAYERLOBBYTRAININGMAP);
  (void)MULTIPLAYERLOBBYSETSLOT(lobby, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0);
  if (onTrainingMap(lobby) || !VARDANEMAPLOADBYNAME(CLIENT.NETWORKMAP, lobby.MAPNAME)) return;
  const VARDANEMAPSTATE& map = CLIENT.NETWORKMAP;
  lobby.MAPHASH = map.HASH;
  for (int64_t i = 0; i < map.SLOTCOUNT && i < MULTIPLAYERLOBBYSLOTS; ++i) {
    if (map.SLOTCONTROLLER[i] == VARDANEMAPCONTROLLER_NONE) continue;
    const int64_t team = map.SLOTTEAM[i];
    if (i == 0) {
      (void)MULTIPLAYERLOBBYSETSLOT(lobby, 0, MULTIPLAYERLOBBYHUMAN, team, -1, -1, 0);
      if (map.VERSION == VARDANEMAPVERSIONSTANDALONE) return;
      continue;
    }
    (void)MULTIPLAYERLOBBYSETSLOT(lobby, i, MULTIPLAYERLOBBYCPU, team, -1, 0, 0);
  }
}

void hostButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_host_button")) return;
  stopNetwork();
  const std::string address = MULTIPLAYERLISTENADDRESS(GETTEXTBOXTEXT("multiplayer_host"));
  const int64_t port = readPort();
  if (!MULTIPLAYERNETWORKWORKERSTARTHOST(OPERATIONSSTATE.MULTIPLAYERWORKER, address, port)) {
    setStatus(refusedStart(HOSTREFUSED, address, port));
    return;
  }
  fillHostLobby(address);
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  MULTIPLAYERCONFIGUREDISCOVERYADVERTISEMENT(OPERATIONSSTATE.MULTIPLAYERWORKER);
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  SETMULTIPLAYERLOBBYCONTROLSENABLED(true);
  setStatus("Host worker started on " + address + ":" + std::to_string(port) + ".");
}

void joinButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_join_button")) return;
  stopNetwork();
  CLIENT.NETWORKMAPBYTES.clear();
  if (!MULTIPLAYERNETWORKWORKERSTARTCLIENT(OPERATIONSSTATE.MULTIPLAYERWORKER, GETTEXTBOXTEXT("multiplayer_host"),
                                           readPort())) {
    setStatus(refusedStart(CLIENTREFUSED, GETTEXTBOXTEXT("multiplayer_host"), readPort()));
    return;
  }
  MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  SETMULTIPLAYERLOBBYCONTROLSENABLED(false);
  const std::vector<uint8_t> request(JOINREQUEST.begin(), JOINREQUEST.end());
  setStatus(MULTIPLAYERNETWORKWORKERSEND(OPERATIONSSTATE.MULTIPLAYERWORKER, NETWIREKINDDISCOVERY, -1, request)
                ? CLIENTWAITING
                : CLIENTUNQUEUED);
}

void readyButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_ready_button")) return;
  const int64_t slot = PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT;
  if (!isClient() || slot < 1 || slot > 7) return;
  (void)MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0);
  std::vector<uint8_t> payload;
  const bool sent = MULTIPLAYERLOBBYENCODE(PRESENTATION.MULTIPLAYERLOBBY, payload) &&
                    MULTIPLAYERNETWORKWORKERSEND(OPERATIONSSTATE.MULTIPLAYERWORKER, NETWIREKINDLOBBY, -1, payload);
  setStatus(sent ? READYSENT : READYUNQUEUED);
}

// The match's ships to the lobby's slots: the host's first, then CPU and
// connected slots in slot order (the rule a joined player's program reads
// its own ship by).
bool assignShips(std::string_view& failure) {
  const MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  if (!MULTIPLAYERHOSTMATCHASSIGNLOCAL(PRESENTATION.HOSTMATCH, 0, lobby.SLOTTEAM[0], CLIENTLOBBYSLOTSHIP(lobby, 0))) {
    failure = LOCALFAILED;
    return false;
  }
  CLIENT.MATCHHASROBOTSHIPS = 0;
  for (int64_t i = 1; i < lobby.SLOTCOUNT; ++i) {
    const int64_t ship = CLIENTLOBBYSLOTSHIP(lobby, i);
    if (ship < 0) continue;
    if (lobby.SLOTCONTROLLER[i] == MULTIPLAYERLOBBYCPU) {
      if (!MULTIPLAYERHOSTMATCHASSIGNCPU(PRESENTATION.HOSTMATCH, i, lobby.SLOTTEAM[i], ship)) {
        failure = CPUFAILED;
        return false;
      }
      CLIENT.MATCHHASROBOTSHIPS = -1;
    } else if (!MULTIPLAYERHOSTMATCHASSIGNPEER(PRESENTATION.HOSTMATCH, i - 1, i, lobby.SLOTTEAM[i], ship)) {
      failure = PEERFAILED;
      return false;
    }
  }
  return true;
}

// The teams a match holds: 0 to 7. The lobby takes 8 as well, which no
// session (and so no snapshot) could carry.
bool teamsFitTheMatch(const MULTIPLAYERLOBBYSTATE& lobby) {
  for (int64_t slot = 0; slot < lobby.SLOTCOUNT && slot < MULTIPLAYERLOBBYSLOTS; ++slot)
    if (lobby.SLOTACTIVE[slot] && (lobby.SLOTTEAM[slot] < 0 || lobby.SLOTTEAM[slot] >= GAMEMAXTEAMS)) return false;
  return true;
}

// The training fleet starts every ship on team 0. Host and players then give
// each ship its slot's lobby team by the one rule that seats the ships, from
// the lobby the match started with, so every program holds the same match
// (and checksum) and the match is decided only when one team is left.
void giveLobbyTeams(const MULTIPLAYERLOBBYSTATE& lobby, GAMESTATE& state) {
  for (int64_t slot = 0; slot < lobby.SLOTCOUNT && slot < MULTIPLAYERLOBBYSLOTS; ++slot) {
    const int64_t ship = CLIENTLOBBYSLOTSHIP(lobby, slot);
    if (ship < 0 || ship >= state.SHIPCOUNT || ship >= GAMEMAXSHIPS) continue;
    const int64_t object = state.SHIPS[ship].WORLDOBJECT;
    const int64_t team = lobby.SLOTTEAM[slot];
    if (object >= 0 && object < GAMEMAXOBJECTS && team >= 0 && team < GAMEMAXTEAMS)
      state.TEAM[object] = static_cast<uint8_t>(team);
  }
}

bool sendAuthoredMap() {
  std::vector<uint8_t> bytes;
  auto scratch = std::make_unique<VARDANEMAPSTATE>();
  return VARDANEMAPREADBYTESBYNAME(PRESENTATION.MULTIPLAYERLOBBY.MAPNAME, bytes) &&
         VARDANEMAPLOADBYTES(*scratch, bytes) && scratch->HASH == PRESENTATION.MULTIPLAYERLOBBY.MAPHASH &&
         MULTIPLAYERNETWORKWORKERSEND(OPERATIONSSTATE.MULTIPLAYERWORKER, NETWIREKINDMAPBYTES, -1, bytes);
}

bool unjoinedHumanSlot(const MULTIPLAYERLOBBYSTATE& lobby) {
  for (int64_t i = 0; i < lobby.SLOTCOUNT && i < MULTIPLAYERLOBBYSLOTS; ++i)
    if (lobby.SLOTACTIVE[i] && lobby.SLOTCONTROLLER[i] == MULTIPLAYERLOBBYHUMAN && lobby.SLOTCONNECTED[i] == 0)
      return true;
  return false;
}

void startButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_start_button") || !isHost()) return;
  MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  MULTIPLAYERREADLOBBYWIDGETS(lobby);
  const int64_t n = MULTIPLAYERLOBBYACTIVESLOTCOUNT(lobby);
  // A human slot nobody joined is never ready; the player is told what it
  // lacks rather than to wait for a readiness nobody can give.
  if (unjoinedHumanSlot(lobby)) return setStatus(NOTJOINED);
  if (!MULTIPLAYERLOBBYREADY(lobby, lobby.MAPHASH, lobby.MAPTAG)) return setStatus(NOTREADY);
  if (n < 1) return setStatus(NOSLOTS);
  if (!teamsFitTheMatch(lobby)) return setStatus(TEAMOUTOFRANGE);
  const bool training = onTrainingMap(lobby);
  // The match is made from here on: nothing of the last one stays.
  CLIENTCLEARLASTMATCH(CLIENTMATCHNETWORK);
  if (training) {
    if (!MULTIPLAYERHOSTMATCHINITIALIZETRAINING(PRESENTATION.HOSTMATCH, n)) return setStatus(HOSTMATCHFAILED);
    giveLobbyTeams(lobby, PRESENTATION.HOSTMATCH.STATE);
  } else if (!CLIENTPREPARENETWORKSCENARIO(lobby, CLIENT.NETWORKMAP, CLIENT.NETWORKWORLD, false,
                                           std::vector<uint8_t>(CLIENT.NETWORKMAPBYTES.begin(),
                                                                CLIENT.NETWORKMAPBYTES.end())) ||
             !CLIENTPREPAREAUTHOREDMATCH(CLIENT.NETWORKMAP, CLIENT.NETWORKWORLD, true, 0)) {
    return setStatus(MAPFAILED);
  }
  if (PRESENTATION.HOSTMATCH.AUTHORITY.SHAREDBRIDGE == 0 && PRESENTATION.HOSTMATCH.STATE.SHIPCOUNT != n)
    return setStatus(SHIPCOUNTFAILED);
  std::string_view failure;
  if (!assignShips(failure)) return setStatus(failure);
  if (!MULTIPLAYERHOSTMATCHSTART(PRESENTATION.HOSTMATCH)) return setStatus(NOTJOINED);
  if (!training) {
    const bool sent = sendAuthoredMap();
    lobby.STARTED = sent ? -1 : 0;
    if (!sent) return setStatus(MAPNOTSENT);
  } else {
    lobby.STARTED = -1;
  }
  std::vector<uint8_t> payload;
  if (!MULTIPLAYERLOBBYENCODE(lobby, payload)) return setStatus(STARTUNQUEUED);
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, lobby);
  // From here on a program that joins is told the match is running.
  (void)MULTIPLAYERNETWORKWORKERREFUSEJOINS(OPERATIONSSTATE.MULTIPLAYERWORKER, MATCHRUNNING);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.HOSTMATCH.STATE;
  enterMatchScreen(training);
  setStatus(HOSTSTARTED);
}

// A connection beyond the seats is not refused yet: it may be a LAN scan's
// probe, which the worker answers, and one that asks to join is told why it
// cannot (hostJoin); one that says nothing is closed by the worker.
void hostPeerConnected(int64_t peer) {
  if (peer > LASTSLOTTEDPEER) return;
  CLIENT.LOBBYSTATUSTEXT = "Peer connected: " + std::to_string(peer + 1);
}

// A join the lobby cannot seat: the player is told why in words before its
// connection closes (the removal waits behind the refusal in the outbound
// queue), and the host's status says what it refused.
void turnAway(int64_t peer, std::string_view told, std::string_view status) {
  std::vector<uint8_t> refusal;
  if (MULTIPLAYERDISCOVERYENCODEREFUSAL(told, refusal))
    (void)MULTIPLAYERNETWORKWORKERSEND(OPERATIONSSTATE.MULTIPLAYERWORKER, NETWIREKINDDISCOVERY, peer, refusal);
  (void)MULTIPLAYERNETWORKWORKERREMOVEPEER(OPERATIONSSTATE.MULTIPLAYERWORKER, peer);  // the worker closes it
  CLIENT.LOBBYSTATUSTEXT = status;
}

void hostPeerDisconnected(int64_t peer, const std::vector<uint8_t>& payload) {
  // A scan's probe, a refused peer or a connection that never joined held
  // no slot: its end asks the host nothing. One the worker closed for
  // saying nothing is told, so the host knows why a connection came and went.
  if (!joinedPlayer(peer)) {
    if (MULTIPLAYERGONECAUSE(payload) == MULTIPLAYERGONEIDLE) CLIENT.LOBBYSTATUSTEXT = IDLECLOSED;
    return;
  }
  const int64_t noted = CLIENTNOTEDEPARTURE(peer);
  if (noted != CLIENTDEPARTUREASKED && noted != CLIENTDEPARTUREQUEUED) return;
  SETMULTIPLAYERLOBBYCONTROLSENABLED(false);
  CLIENT.LOBBYSTATUSTEXT = MULTIPLAYERGONECAUSE(payload) == MULTIPLAYERGONESTUCK ? STUCKDECISION : HOSTDECISION;
}

void hostJoin(const MULTIPLAYERQUEUEMESSAGE& message) {
  // The scan's request is answered by the worker with the advertisement; it
  // takes no seat.
  if (MULTIPLAYERDISCOVERYISREQUEST(message.payload)) return;
  const int64_t peer = message.peer;
  // Seven players and the host fill every seat.
  if (!slottedPeer(peer)) return turnAway(peer, TOLDFULL, LOBBYFULL);
  // A new connection on the departed player's index would take over that
  // player's slot before the host has decided on it.
  if (CLIENTDEPARTUREWAITS(peer)) return turnAway(peer, TOLDDECIDING, SLOTAWAITSDECISION);
  const int64_t slot = peer + 1;
  // A joining player starts on team 1 of the training map, unless the host
  // has already given the open slot a team of its own: the slot's field
  // shows 0 until then, so only 1 to 8 is the host's setting, and it stays.
  const int64_t set = PRESENTATION.MULTIPLAYERLOBBY.SLOTTEAM[slot];
  const bool hostsTeam = set >= 1 && set <= MULTIPLAYERLOBBYTEAMLIMIT;
  const int64_t team = onTrainingMap(PRESENTATION.MULTIPLAYERLOBBY) ? (hostsTeam ? set : 1)
                       : CLIENT.NETWORKMAP.VERSION == VARDANEMAPVERSIONSTANDALONE ? 0
                                                                                   : set;
  (void)MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, team, 0, -1, 0);
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
  std::vector<uint8_t> payload;
  CLIENT.LOBBYSTATUSTEXT =
      MULTIPLAYERLOBBYENCODE(PRESENTATION.MULTIPLAYERLOBBY, payload) ? DISCOVERYQUEUED : DISCOVERYINVALID;
}

// A peer's copy is trusted for its sender's ready flag alone, and only from
// the player who joined that slot.
void hostLobbyUpdate(const MULTIPLAYERQUEUEMESSAGE& message) {
  auto copy = std::make_unique<MULTIPLAYERLOBBYSTATE>();
  const int64_t peer = message.peer;
  if (!MULTIPLAYERLOBBYDECODE(message.payload, *copy) || !joinedPlayer(peer)) {
    CLIENT.LOBBYSTATUSTEXT = UPDATEINVALID;
    return;
  }
  PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[peer + 1] = copy->SLOTREADY[peer + 1];
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
  CLIENT.LOBBYSTATUSTEXT = READINESSUPDATED;
}

void clientStart() {
  const MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  CLIENTCLEARLASTMATCH(CLIENTMATCHNETWORK);
  const int64_t n = MULTIPLAYERLOBBYACTIVESLOTCOUNT(lobby);
  const int64_t slot = lobby.ASSIGNEDSLOT >= 0 ? lobby.ASSIGNEDSLOT : 1;
  const bool training = onTrainingMap(lobby);
  bool ready = false;
  if (training) {
    ready = teamsFitTheMatch(lobby) && MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(PRESENTATION.CLIENTMATCH, slot, n);
    if (ready) giveLobbyTeams(lobby, PRESENTATION.CLIENTMATCH.STATE);
  } else {
    const std::vector<uint8_t> bytes(CLIENT.NETWORKMAPBYTES.begin(), CLIENT.NETWORKMAPBYTES.end());
    ready = CLIENTPREPARENETWORKSCENARIO(PRESENTATION.MULTIPLAYERLOBBY, CLIENT.NETWORKMAP, CLIENT.NETWORKWORLD, true,
                                         bytes) &&
            CLIENTPREPAREAUTHOREDMATCH(CLIENT.NETWORKMAP, CLIENT.NETWORKWORLD, false, slot);
  }
  if (!ready || !(PRESENTATION.STANDALONEACTIVE || PRESENTATION.CLIENTMATCH.STATE.SHIPCOUNT == n)) {
    CLIENT.LOBBYSTATUSTEXT = CLIENTSTARTFAILED;
    return;
  }
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.CLIENTMATCH.STATE;
  enterMatchScreen(training);
  CLIENT.LOBBYSTATUSTEXT = CLIENTSTARTED;
}

std::string lobbyReceived() {
  return "Lobby received: " + std::to_string(PRESENTATION.MULTIPLAYERLOBBY.SLOTCOUNT) + " slots.";
}

void clientLobby(const MULTIPLAYERQUEUEMESSAGE& message) {
  // Decoded beside the lobby shown: a refused payload leaves it as it was.
  auto received = std::make_unique<MULTIPLAYERLOBBYSTATE>();
  if (!MULTIPLAYERLOBBYDECODE(message.payload, *received)) {
    CLIENT.LOBBYSTATUSTEXT = LOBBYINVALID;
    return;
  }
  PRESENTATION.MULTIPLAYERLOBBY = *received;
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  if (!PRESENTATION.MULTIPLAYERLOBBY.STARTED) {
    CLIENT.LOBBYSTATUSTEXT = lobbyReceived();
    return;
  }
  clientStart();
}

// Back to the lobby's start, offline, with the reason on the status line.
void clientOffline(std::string_view reason) {
  stopNetwork();
  CLIENT.NETWORKMAPBYTES.clear();
  MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  SETMULTIPLAYERLOBBYCONTROLSENABLED(true);
  CLIENT.LOBBYSTATUSTEXT = reason;
}

// The host refused the join. Any other NETWIREKINDDISCOVERY message is the
// host's advertisement and changes nothing.
void clientJoinRefused(const MULTIPLAYERQUEUEMESSAGE& message) {
  std::string reason;
  if (!MULTIPLAYERDISCOVERYDECODEREFUSAL(message.payload, reason)) return;
  clientOffline(reason);
}

void clientMapBytes(const MULTIPLAYERQUEUEMESSAGE& message) {
  if (VARDANEMAPLOADBYTES(CLIENT.NETWORKMAP, message.payload)) {
    CLIENT.NETWORKMAPBYTES.assign(message.payload.begin(), message.payload.end());
    CLIENT.LOBBYSTATUSTEXT = MAPRECEIVED;
  } else {
    CLIENT.NETWORKMAPBYTES.clear();
    CLIENT.LOBBYSTATUSTEXT = MAPINVALID;
  }
}

// The host's own edits of the slots and the map reach the joined players in
// the frame they are made, not with the next lobby a peer's Ready causes.
// While a departure waits the controls are disabled and nothing changes.
void hostEdits() {
  if (!isHost() || PRESENTATION.MULTIPLAYERLOBBY.STARTED || OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0) return;
  MULTIPLAYERLOBBYSTATE edited = PRESENTATION.MULTIPLAYERLOBBY;
  MULTIPLAYERREADLOBBYWIDGETS(edited);
  std::vector<uint8_t> before, after;
  if (!MULTIPLAYERLOBBYENCODE(edited, after)) return;
  if (MULTIPLAYERLOBBYENCODE(PRESENTATION.MULTIPLAYERLOBBY, before) && before == after) return;
  PRESENTATION.MULTIPLAYERLOBBY = edited;
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
}

// The host's team fields are read as they are typed; a field the host has
// left shows the team the lobby took from it, so that a number outside 0 to
// 8, or none, does not stay on the host's screen as a team the players do
// not have. The field being typed in is left alone.
void settleLeftTeamField() {
  int64_t& typedIn = SCREENSTATE.LOBBYTEAMTYPEDIN;
  const WIDGET_STRUCT_* focus = GUI_GETFOCUS();
  int64_t now = -1;
  for (int64_t i = 0; i < MULTIPLAYERLOBBYSLOTS && focus; ++i)
    if (GUI_FINDWIDGET(CLIENTLOBBYSLOTID(i, "_team")) == focus) now = i;
  if (typedIn >= 0 && typedIn != now && isHost()) MULTIPLAYERSHOWLOBBYTEAM(PRESENTATION.MULTIPLAYERLOBBY, typedIn);
  typedIn = now;
}

// What Poll says when no message waits: the host sends its lobby again; a
// joined player who holds one says so.
std::string pollWithoutMessage() {
  if (isHost()) {
    MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
    return std::string(LOBBYRESENT);
  }
  if (PRESENTATION.MULTIPLAYERLOBBY.SLOTCOUNT > 0) return lobbyReceived();
  return std::string(NOLOBBYDATA);
}

void poll(bool pollPressed) {
  MULTIPLAYERQUEUEMESSAGE message;
  if (!MULTIPLAYERNETWORKWORKERPOLL(OPERATIONSSTATE.MULTIPLAYERWORKER, message)) {
    if (pollPressed) CLIENT.LOBBYSTATUSTEXT = pollWithoutMessage();
    return;
  }
  const bool host = isHost();
  switch (message.kind) {
    case QUEUECONTROLPEERCONNECTED:
      if (host)
        hostPeerConnected(message.peer);
      else
        CLIENT.LOBBYSTATUSTEXT = "Peer connected: " + std::to_string(message.peer + 1);
      return;
    case QUEUECONTROLPEERDISCONNECTED:
      // A joined player hears only of its own connection to the host: nothing
      // comes on it any more, so the lobby goes offline for the next Join.
      if (host)
        hostPeerDisconnected(message.peer, message.payload);
      else
        clientOffline(HOSTCLOSED);
      return;
    case NETWIREKINDDISCOVERY:
      if (host)
        hostJoin(message);
      else
        clientJoinRefused(message);
      return;
    case NETWIREKINDLOBBY:
      if (host)
        hostLobbyUpdate(message);
      else
        clientLobby(message);
      return;
    case NETWIREKINDMAPBYTES:
      if (!host) clientMapBytes(message);
      return;
    case QUEUECONTROLPEERSILENT:
    case QUEUECONTROLPEERHEARD:
      // Nobody waits on anyone in the lobby, but the host is told of a
      // seated player who stopped answering before it starts the match with
      // them, and a player of its silent host.
      if (!host || joinedPlayer(message.peer))
        CLIENT.LOBBYSTATUSTEXT = CLIENTLOBBYSILENCETEXT(message, CLIENT.LOBBYSTATUSTEXT);
      return;
    default:
      CLIENT.LOBBYSTATUSTEXT = "Packet received: " + std::to_string(message.kind);
      return;
  }
}

}  // namespace

bool APPLYMULTIPLAYERDISCONNECTDECISION(int64_t decision) {
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  if (peer < 0) return false;
  const bool hostedMatch = PRESENTATION.MULTIPLAYERMATCHACTIVE && PRESENTATION.MULTIPLAYERHOSTROLE;
  // The match side is tried on a copy first: it is the side that can refuse
  // (removal during allocation, a player with no active ship left), and a
  // refusal must find the slot still open and the peer still there, or no
  // decision, the end included, could ever close the dialog.
  std::unique_ptr<MULTIPLAYERHOSTMATCH> decided;
  if (hostedMatch) {
    decided = std::make_unique<MULTIPLAYERHOSTMATCH>(PRESENTATION.HOSTMATCH);
    if (!MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*decided, peer, decision)) return false;
  }
  if (hostedMatch && decision == MULTIPLAYERDECISIONEND &&
      MULTIPLAYERDISCONNECTPEERSEATED(PRESENTATION.MULTIPLAYERLOBBY, peer))
    sendMatchEnded();
  if (!MULTIPLAYERAPPLYDISCONNECTDECISION(PRESENTATION.MULTIPLAYERLOBBY, OPERATIONSSTATE.MULTIPLAYERWORKER, peer,
                                          decision))
    return false;
  if (!hostedMatch) return true;
  PRESENTATION.HOSTMATCH = *decided;
  if (decision == MULTIPLAYERDECISIONEND) {
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    return true;
  }
  // The decision changed the match outside a command: without these the
  // players would keep the departed ship until some later order, and wait on
  // it for ever when none comes. A send that fails leaves the players to the
  // next command's checksum, as for any other message the queue refuses.
MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
(void)MULTIPLAYERHOSTMATCHSENDSTATE(PRESENTATION.HOSTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER);
  return true;
}

void CLIENTLEAVENETWORK() {
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE && PRESENTATION.MULTIPLAYERHOSTROLE &&
      OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERHOST) {
    sendMatchEnded();
    MULTIPLAYERNETWORKWORKERFINISH(OPERATIONSSTATE.MULTIPLAYERWORKER);
    return;
  }
  MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
}

void CLIENTRESETOFFLINELOBBY() {
  if (workerRunning()) return;
  fillHostLobby(MULTIPLAYERLISTENADDRESS(GETTEXTBOXTEXT("multiplayer_host")));
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
}

void CLIENTLOBBYPRESENT() {
  const int64_t slot = PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT;
  // The player's own row: slot 1 on the host, the slot the host gave a
  // joined player; none offline.
  const int64_t own = isHost() ? 0 : isClient() && slot >= 1 && slot <= 7 ? slot : -1;
  // A paged lobby opens on the page that holds the player's own row, and
  // turns to it when the host gives the player a slot; after that the
  // player pages as they like.
  int64_t& pagedTo = SCREENSTATE.LOBBYPAGEDTO;
  if (CLIENT.LOBBYPAGEROW < 0) pagedTo = own;
  if (own != pagedTo) {
    pagedTo = own;
    if (own >= 0) CLIENT.LOBBYPAGEROW = own;
  }
  CLIENTLAYOUTMULTIPLAYERLOBBY(CLIENT.FRAME.LOBBYLAYOUTMODE, CLIENT.LOBBYPAGEROW, CLIENT.FRAME.LOBBYPAGESIZE, own);
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  const int64_t connected = MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER);
  SETWIDGETENABLED("multiplayer_ready_button", isClient() && connected > 0 && slot >= 1 && slot <= 7 ? -1 : 0);
  SETLABELCAPTION("multiplayer_role", isHost() ? "Role: Host" : isClient() ? "Role: Client" : "Role: Offline");
  for (int64_t i = 0; i < MULTIPLAYERLOBBYSLOTS; ++i)
    SETLABELCAPTION(CLIENTLOBBYSLOTID(i, "_label"),
                    (i == own ? "You (" + std::to_string(i + 1) + ")" : "Slot " + std::to_string(i + 1)));
  SETLABELCAPTION("multiplayer_connection", connected < 1 ? "Connection: waiting" : "Connection: active");
}

void CLIENTLOBBYINPUT() {
  const bool pollPressed = GUI_BUTTONPRESSED("multiplayer_poll_button");
  pager();
  scanCompletion();
  scanButton();
  decisionButtons();
  backButton();
  hostButton();
  joinButton();
  readyButton();
  startButton();
  startFailure();
  // Offline the slots are shown as a new host would start with; nobody has
  // joined them either.
  if (CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY && !workerRunning())
    MULTIPLAYERUNTICKUNJOINEDSLOTS(PRESENTATION.MULTIPLAYERLOBBY);
  if (CLIENT.CURRENTSCREEN != SCREENMULTIPLAYERLOBBY || !workerRunning()) return;
  hostEdits();
  settleLeftTeamField();
  poll(pollPressed);
  SETLABELCAPTION("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
}

void CLIENTINSTALLLOBBYSCREEN() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATELOBBY] = CLIENTCREATELOBBYWIDGETS;
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEDISCONNECT] = CLIENTCREATEDISCONNECTWIDGETS;
  CLIENTHOOK.SCREENS[SCREENMULTIPLAYERLOBBY].LAYOUT = CLIENTLOBBYPRESENT;
  CLIENTHOOK.SCREENS[SCREENMULTIPLAYERLOBBY].INPUT = CLIENTLOBBYINPUT;
  // Without a connection or a scan nothing comes in: an untouched frame rests.
  CLIENTHOOK.SCREENS[SCREENMULTIPLAYERLOBBY].RESTS = [] {
    return !workerRunning() && !SCREENSTATE.MULTIPLAYERDISCOVERY.running;
  };
}
