// The lobby screen's frame: its presentation, its input, the paging of its
// rows, the poll of one inbound message a frame, the way back and the
// host's disconnect decision; the stages it runs are beside it
// (lobbyshared.h). See lobby.h.
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/commandslots.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/disconnectdialog.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/textfit.h"
#include "client/screens/lobby.h"
#include "client/screens/lobbylayout.h"
#include "client/screens/lobbyshared.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operations.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/discovery.h"
#include "multiplayer/networkscenario.h"
#include "multiplayer/wire.h"

using namespace lobbyscreen;

namespace {

void enterMainMenu() { ENTERMAINMENU(CLIENT.CURRENTSCREEN); }

void pager() {
  const int64_t size = CLIENT.FRAME.LOBBYPAGESIZE;
  if (size < 1 || size > 7) return;
  const int64_t start = CLIENT.LOBBYPAGEROW / size * size;
  if (GUI_BUTTONPRESSED("multiplayer_slots_previous"))
    CLIENT.LOBBYPAGEROW = start - size;
  else if (GUI_BUTTONPRESSED("multiplayer_slots_next"))
    CLIENT.LOBBYPAGEROW = start + size;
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

void take(const MULTIPLAYERQUEUEMESSAGE& message);

// One message a frame, not counting the reports of connections that hold no
// seat: those are taken as they come, up to a queue's worth, and the frame's
// message is the first one after them. What the line says of a connection
// closed among them stays over the next one's arrival.
void poll(bool pollPressed) {
  MULTIPLAYERQUEUEMESSAGE message;
  bool endSaid = false;
  for (int64_t taken = 0; taken < MULTIPLAYERQUEUECAPACITY; ++taken) {
    if (!MULTIPLAYERNETWORKWORKERPOLL(OPERATIONSSTATE.MULTIPLAYERWORKER, message)) {
      if (pollPressed && taken == 0) CLIENT.LOBBYSTATUSTEXT = pollWithoutMessage();
      return;
    }
    if (!isHost() || !hostUnseatedReport(message)) {
      const std::string said = CLIENT.LOBBYSTATUSTEXT;
      take(message);
      // A join seated right behind a connection that was closed (perhaps to
      // make room for it): the table shows the seat, the line the closing.
      if (endSaid && CLIENT.LOBBYSTATUSTEXT == DISCOVERYQUEUED) CLIENT.LOBBYSTATUSTEXT = said;
      return;
    }
    if (message.kind == QUEUECONTROLPEERCONNECTED && endSaid) continue;
    take(message);
    endSaid = endSaid || message.kind == QUEUECONTROLPEERDISCONNECTED;
  }
}

void take(const MULTIPLAYERQUEUEMESSAGE& message) {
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
      CLIENT.LOBBYSTATUSTEXT = "Packet received: " + std::to_string(NETWIREKINDNUMBER(message.kind));
      return;
  }
}

}  // namespace

namespace lobbyscreen {

void setStatus(std::string_view text) {
  CLIENT.LOBBYSTATUSTEXT = text;
  CLIENTFITLABELCAUSE("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
}

int64_t readPort() {
  const int64_t port = CLIENTLOBBYLEADINGNUMBER(GETTEXTBOXTEXT("multiplayer_port"), 0);
  return port < 1 ? MULTIPLAYERDEFAULTPORT : port;
}

bool workerRunning() { return OPERATIONSSTATE.MULTIPLAYERWORKER.threadStarted != 0; }

bool isHost() { return workerRunning() && OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERHOST; }

bool isClient() { return workerRunning() && OPERATIONSSTATE.MULTIPLAYERWORKER.mode == MULTIPLAYERWORKERCLIENT; }

bool slottedPeer(int64_t peer) { return peer >= 0 && peer <= MULTIPLAYERLASTSEATEDPEER; }

bool onTrainingMap(const MULTIPLAYERLOBBYSTATE& lobby) { return lobby.MAPNAME == MULTIPLAYERLOBBYTRAININGMAP; }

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

}  // namespace lobbyscreen

bool APPLYMULTIPLAYERDISCONNECTDECISION(MULTIPLAYERDECISION decision) {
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
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i)
    SETLABELCAPTION(CLIENTLOBBYSLOTID(i, "_label"),
                    (i == own ? "You (" + std::to_string(i + 1) + ")" : "Slot " + std::to_string(i + 1)));
  SETLABELCAPTION("multiplayer_connection", connected < 1 ? "Connection: waiting" : "Connection: active");
}

void CLIENTLOBBYINPUT() {
  const bool pollPressed = GUI_BUTTONPRESSED("multiplayer_poll_button");
  pager();
  scanCompletion();
  scanButton();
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
  CLIENTFITLABELCAUSE("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
}

void CLIENTINSTALLLOBBYSCREEN() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATELOBBY] = CLIENTCREATELOBBYWIDGETS;
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEDISCONNECT] = CLIENTCREATEDISCONNECTWIDGETS;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMULTIPLAYERLOBBY)].LAYOUT = CLIENTLOBBYPRESENT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMULTIPLAYERLOBBY)].INPUT = CLIENTLOBBYINPUT;
  // Without a connection or a scan nothing comes in: an untouched frame rests.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENMULTIPLAYERLOBBY)].RESTS = [] {
    return !workerRunning() && !SCREENSTATE.MULTIPLAYERDISCOVERY.running;
  };
}
