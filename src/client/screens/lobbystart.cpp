// The host's start of a network match from the lobby: the checks of the
// slots, ships and teams, the map sent to the players, the start message,
// and the way into the match screen (lobbyshared.h).
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/campaign/bridgematch.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/commandslots.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/campaignreport.h"
#include "client/screens/lobby.h"
#include "client/screens/lobbyshared.h"
#include "client/screens/matchstart.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "maps/maploader.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/networkscenario.h"
#include "multiplayer/wire.h"

namespace {

using namespace lobbyscreen;

// Why the worker refused to start, or its thread ended before it listened,
// in the player's words.
std::string startCause(int64_t error, const std::string& address, int64_t port) {
  switch (error) {
    case EADDRINUSE: return "Port " + std::to_string(port) + " is already in use.";
    case EADDRNOTAVAIL: return "That address is not one of this machine's.";
    case EACCES: return "This program may not use port " + std::to_string(port) + ".";
    case TCPDEVICEERRORPROTOCOL: return "\"" + address + "\" is not an address this program can use.";
    case MULTIPLAYERWORKERERRORPORT: return "The port must be 1 to 65535.";
    default: return "The network reported: " + std::string(std::strerror(static_cast<int>(error))) + ".";
  }
}

// Why a started join could not reach its host, in the player's words, with
// what to try: the program's own start is no concern of theirs.
std::string joinFailure(int64_t error, const std::string& address, int64_t port) {
  const std::string where = address + ":" + std::to_string(port);
  switch (error) {
    case ECONNREFUSED: return std::string(JOINFAILED) + " No host is listening at " + where + ". Check the address and port.";
    case ETIMEDOUT:
      return std::string(JOINFAILED) + " The host at " + where +
             " did not answer: it may be busy. Join again in a few seconds, or check the address and port.";
    case EHOSTUNREACH:
    case ENETUNREACH:
      return std::string(JOINFAILED) + " The host at " + where +
             " cannot be reached from this machine. Check the address and the network.";
    default: return std::string(JOINFAILED) + " " + startCause(error, address, port);
  }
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

bool sendAuthoredMap() {
  std::vector<uint8_t> bytes;
  auto scratch = std::make_unique<VARDANEMAPSTATE>();
  return VARDANEMAPREADBYTESBYNAME(PRESENTATION.MULTIPLAYERLOBBY.MAPNAME, bytes) &&
         VARDANEMAPLOADBYTES(*scratch, bytes) && scratch->HASH == PRESENTATION.MULTIPLAYERLOBBY.MAPHASH &&
         MULTIPLAYERNETWORKWORKERSEND(OPERATIONSSTATE.MULTIPLAYERWORKER, NETWIREKINDMAPBYTES, -1, bytes);
}

bool unjoinedHumanSlot(const MULTIPLAYERLOBBYSTATE& lobby) {
  for (int64_t i = 0; i < lobby.SLOTCOUNT && i < MULTIPLAYERSEATS; ++i)
    if (lobby.SLOTACTIVE[i] && lobby.SLOTCONTROLLER[i] == MULTIPLAYERLOBBYHUMAN && lobby.SLOTCONNECTED[i] == 0)
      return true;
  return false;
}

}  // namespace

namespace lobbyscreen {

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

std::string refusedStart(std::string_view refused, const std::string& address, int64_t port) {
  const int64_t error = OPERATIONSSTATE.MULTIPLAYERWORKER.startError;
  return error == 0 ? std::string(refused) : std::string(refused) + " " + startCause(error, address, port);
}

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
  setStatus(host ? std::string(HOSTREFUSED) + " " + cause : joinFailure(worker.startError, worker.address, worker.port));
}

bool teamsFitTheMatch(const MULTIPLAYERLOBBYSTATE& lobby) {
  for (int64_t slot = 0; slot < lobby.SLOTCOUNT && slot < MULTIPLAYERSEATS; ++slot)
    if (lobby.SLOTACTIVE[slot] && (lobby.SLOTTEAM[slot] < 0 || lobby.SLOTTEAM[slot] >= GAMEMAXTEAMS)) return false;
  return true;
}

void giveLobbyTeams(const MULTIPLAYERLOBBYSTATE& lobby, GAMESTATE& state) {
  for (int64_t slot = 0; slot < lobby.SLOTCOUNT && slot < MULTIPLAYERSEATS; ++slot) {
    const int64_t ship = CLIENTLOBBYSLOTSHIP(lobby, slot);
    if (ship < 0 || ship >= state.SHIPCOUNT || ship >= GAMEMAXSHIPS) continue;
    const int64_t object = state.SHIPS[ship].WORLDOBJECT;
    const int64_t team = lobby.SLOTTEAM[slot];
    if (object >= 0 && object < GAMEMAXOBJECTS && team >= 0 && team < GAMEMAXTEAMS)
      state.TEAM[object] = static_cast<uint8_t>(team);
  }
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

}  // namespace lobbyscreen
