// The lobby's host: the hosted lobby and its worker, the players who
// connect, join, update or leave it, and the host's edits of the slots and
// their teams (lobbyshared.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/campaign/bridgematch.h"
#include "client/clientstate.h"
#include "client/operations/commandslots.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobby.h"
#include "client/screens/lobbyshared.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/widget.h"
#include "maps/maploader.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/discovery.h"
#include "multiplayer/netclock.h"
#include "multiplayer/networkscenario.h"
#include "multiplayer/wire.h"
#include "multiplayer/worker.h"

namespace {

using namespace lobbyscreen;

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

// Every seat a player can join holds a joined player or one the host is
// deciding on.
bool allSeated() {
  for (int64_t peer = 0; peer <= MULTIPLAYERLASTSEATEDPEER; ++peer)
    if (!joinedPlayer(peer) && !CLIENTDEPARTUREWAITS(peer)) return false;
  return true;
}

}  // namespace

namespace lobbyscreen {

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
  for (int64_t i = 0; i < map.SLOTCOUNT && i < MULTIPLAYERSEATS; ++i) {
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

void hostPeerConnected(int64_t peer) {
  if (peer > MULTIPLAYERLASTSEATEDPEER) return;
  // While connections are being turned away the line keeps saying so.
  const int64_t since = MULTIPLAYERSTEADYMS() - SCREENSTATE.LOBBYTURNEDAWAYMS;
  if (SCREENSTATE.LOBBYTURNEDAWAYMS != 0 && since < MULTIPLAYERHELLOLIMITMS) return;
  CLIENT.LOBBYSTATUSTEXT = "Peer connected: " + std::to_string(peer + 1);
}

bool hostUnseatedReport(const MULTIPLAYERQUEUEMESSAGE& message) {
  return message.kind == QUEUECONTROLPEERCONNECTED ||
         (message.kind == QUEUECONTROLPEERDISCONNECTED && !joinedPlayer(message.peer));
}

void hostPeerDisconnected(int64_t peer, const std::vector<uint8_t>& payload) {
  // A scan's probe, a refused peer or a connection that never joined held
  // no slot: its end asks the host nothing. One the worker closed for
  // saying nothing is told, so the host knows why a connection came and went.
  if (!joinedPlayer(peer)) {
    const MULTIPLAYERGONEREASON cause = MULTIPLAYERGONECAUSE(payload);
    if (cause == MULTIPLAYERGONEIDLE) CLIENT.LOBBYSTATUSTEXT = IDLECLOSED;
    if (cause == MULTIPLAYERGONESCANNED) CLIENT.LOBBYSTATUSTEXT = SCANANSWERED;
    if (cause == MULTIPLAYERGONECROWDED) {
      CLIENT.LOBBYSTATUSTEXT = TURNINGAWAY;
      SCREENSTATE.LOBBYTURNEDAWAYMS = MULTIPLAYERSTEADYMS();
    }
    return;
  }
  const int64_t noted = CLIENTNOTEDEPARTURE(peer, MULTIPLAYERGONECAUSE(payload));
  if (noted != CLIENTDEPARTUREASKED && noted != CLIENTDEPARTUREQUEUED) return;
  SETMULTIPLAYERLOBBYCONTROLSENABLED(false);
  CLIENT.LOBBYSTATUSTEXT = MULTIPLAYERGONECAUSE(payload) == MULTIPLAYERGONESTUCK ? STUCKDECISION : HOSTDECISION;
}

void hostJoin(const MULTIPLAYERQUEUEMESSAGE& message) {
  // The scan's request is answered by the worker with the advertisement; it
  // takes no seat.
  if (MULTIPLAYERDISCOVERYISREQUEST(message.payload)) return;
  const int64_t peer = message.peer;
  // Seven players and the host fill every seat. A connection beyond them
  // while a seat is held only by a connection that has not joined (it is
  // closed at the hello limit) finds the lobby busy, not full.
  if (!slottedPeer(peer))
    return allSeated() ? turnAway(peer, TOLDFULL, LOBBYFULL) : turnAway(peer, TOLDBUSY, CONNECTIONSBUSY);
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

void hostLobbyUpdate(const MULTIPLAYERQUEUEMESSAGE& message) {
  auto copy = std::make_unique<MULTIPLAYERLOBBYSTATE>();
  const int64_t peer = message.peer;
  if (!MULTIPLAYERLOBBYDECODE(message.payload, *copy) || !joinedPlayer(peer)) {
    CLIENT.LOBBYSTATUSTEXT = UPDATEINVALID;
    return;
  }
  // A copy that changes nothing (a Ready said again) is not answered: the
  // players already hold this lobby.
  if (PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[peer + 1] == copy->SLOTREADY[peer + 1]) return;
  PRESENTATION.MULTIPLAYERLOBBY.SLOTREADY[peer + 1] = copy->SLOTREADY[peer + 1];
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
  CLIENT.LOBBYSTATUSTEXT = READINESSUPDATED;
}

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

void settleLeftTeamField() {
  int64_t& typedIn = SCREENSTATE.LOBBYTEAMTYPEDIN;
  const WIDGET_STRUCT_* focus = GUI_GETFOCUS();
  int64_t now = -1;
  for (int64_t i = 0; i < MULTIPLAYERSEATS && focus; ++i)
    if (GUI_FINDWIDGET(CLIENTLOBBYSLOTID(i, "_team")) == focus) now = i;
  if (typedIn >= 0 && typedIn != now && isHost()) MULTIPLAYERSHOWLOBBYTEAM(PRESENTATION.MULTIPLAYERLOBBY, typedIn);
  typedIn = now;
}

}  // namespace lobbyscreen
