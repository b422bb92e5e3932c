// The lobby's joined player: the join and the readiness it sends, and what
// the host sends back: the lobby, a refusal, the map and the start
// (lobbyshared.h).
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
#include "client/screens/matchstart.h"
#include "gui/core/button.h"
#include "maps/maploader.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/discovery.h"
#include "multiplayer/networkscenario.h"
#include "multiplayer/wire.h"

namespace {

using namespace lobbyscreen;

// Runs when a received lobby carries STARTED, and prepares this player's copy of the match on the
// training map or from the map bytes the host sent. The active flag, the shared game state and the
// match screen change only once the preparation has passed its checks, so a failed one leaves the
// player in the lobby with CLIENTSTARTFAILED.
void clientStart() {
  const MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  CLIENTCLEARLASTMATCH(CLIENTMATCHNETWORK);
  const int64_t n = MULTIPLAYERLOBBYACTIVESLOTCOUNT(lobby);
  // A lobby with no assigned slot falls back to 1, the slot of the first connection (peer 0 plays
  // slot 0 + 1).
  const int64_t slot = lobby.ASSIGNEDSLOT >= 0 ? lobby.ASSIGNEDSLOT : 1;
  const bool training = onTrainingMap(lobby);
  bool ready = false;
  if (training) {
    ready = teamsFitTheMatch(lobby) && MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(PRESENTATION.CLIENTMATCH, slot, n);
    // The teams go in after the match is initialized and before its state is copied below, so the
    // copy carries them.
    if (ready) giveLobbyTeams(lobby, PRESENTATION.CLIENTMATCH.STATE);
  } else {
    const std::vector<uint8_t> bytes(CLIENT.NETWORKMAPBYTES.begin(), CLIENT.NETWORKMAPBYTES.end());
    ready = CLIENTPREPARENETWORKSCENARIO(PRESENTATION.MULTIPLAYERLOBBY, CLIENT.NETWORKMAP, CLIENT.NETWORKWORLD, true,
                                         bytes) &&
            CLIENTPREPAREAUTHOREDMATCH(CLIENT.NETWORKMAP, CLIENT.NETWORKWORLD, false, slot);
  }
  // Unless STANDALONEACTIVE is set, the match must hold one ship for each active slot: three
  // active slots with a SHIPCOUNT of 2 is a failed start.
  if (!ready || !(PRESENTATION.STANDALONEACTIVE || PRESENTATION.CLIENTMATCH.STATE.SHIPCOUNT == n)) {
    CLIENT.LOBBYSTATUSTEXT = CLIENTSTARTFAILED;
    return;
  }
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.CLIENTMATCH.STATE;
  enterMatchScreen(training);
  CLIENT.LOBBYSTATUSTEXT = CLIENTSTARTED;
}

}  // namespace

namespace lobbyscreen {

void joinButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_join_button")) return;
  stopNetwork();
  // Bytes kept from an earlier host must not serve a match on this one; they stay empty until
  // clientMapBytes accepts a map.
  CLIENT.NETWORKMAPBYTES.clear();
  if (!MULTIPLAYERNETWORKWORKERSTARTCLIENT(OPERATIONSSTATE.MULTIPLAYERWORKER, GETTEXTBOXTEXT("multiplayer_host"),
                                           readPort())) {
    setStatus(refusedStart(CLIENTREFUSED, GETTEXTBOXTEXT("multiplayer_host"), readPort()));
    return;
  }
  MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  SETMULTIPLAYERLOBBYCONTROLSENABLED(false);
  // The join travels as a discovery message, as a LAN scan's request does; the host tells the two
  // apart by the payload.
  const std::string text = joinRequest();
  const std::vector<uint8_t> request(text.begin(), text.end());
  setStatus(MULTIPLAYERNETWORKWORKERSEND(OPERATIONSSTATE.MULTIPLAYERWORKER, NETWIREKINDDISCOVERY, -1, request)
                ? CLIENTWAITING
                : CLIENTUNQUEUED);
}

void readyButton() {
  if (!GUI_BUTTONPRESSED("multiplayer_ready_button")) return;
  const int64_t slot = PRESENTATION.MULTIPLAYERLOBBY.ASSIGNEDSLOT;
  // Slot 0 is the host's own, so a joined player can ready slots 1 to 7; with no slot assigned the
  // press does nothing.
  if (!isClient() || slot < 1 || slot >= MULTIPLAYERSEATS) return;
  (void)MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0);
  std::vector<uint8_t> payload;
  // The whole lobby is sent, but the host takes over just the sender's ready flag, so the other
  // values in this copy change nothing there.
  const bool sent = MULTIPLAYERLOBBYENCODE(PRESENTATION.MULTIPLAYERLOBBY, payload) &&
                    MULTIPLAYERNETWORKWORKERSEND(OPERATIONSSTATE.MULTIPLAYERWORKER, NETWIREKINDLOBBY, -1, payload);
  setStatus(sent ? READYSENT : READYUNQUEUED);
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
  // The record is replaced before STARTED is tested, because clientStart reads the slots and the
  // map choice from it.
  PRESENTATION.MULTIPLAYERLOBBY = *received;
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  if (!PRESENTATION.MULTIPLAYERLOBBY.STARTED) {
    CLIENT.LOBBYSTATUSTEXT = lobbyReceived();
    return;
  }
  clientStart();
}

// Takes a joined player back to an empty lobby with no worker, and enables the controls that
// joinButton disabled, so the player can host or join again.
void clientOffline(std::string_view reason) {
  stopNetwork();
  CLIENT.NETWORKMAPBYTES.clear();
  MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  SETMULTIPLAYERLOBBYCONTROLSENABLED(true);
  CLIENT.LOBBYSTATUSTEXT = reason;
}

void clientJoinRefused(const MULTIPLAYERQUEUEMESSAGE& message) {
  std::string reason;
  // A payload that does not decode as a refusal is dropped and the connection stays up.
  if (!MULTIPLAYERDISCOVERYDECODEREFUSAL(message.payload, reason)) return;
  clientOffline(reason);
}

void clientMapBytes(const MULTIPLAYERQUEUEMESSAGE& message) {
  if (VARDANEMAPLOADBYTES(CLIENT.NETWORKMAP, message.payload)) {
    // The raw bytes are kept beside the parsed map because clientStart hands both to the scenario
    // preparation. A map that fails to load empties them, so an earlier map's bytes are not used
    // in its place.
    CLIENT.NETWORKMAPBYTES.assign(message.payload.begin(), message.payload.end());
    CLIENT.LOBBYSTATUSTEXT = MAPRECEIVED;
  } else {
    CLIENT.NETWORKMAPBYTES.clear();
    CLIENT.LOBBYSTATUSTEXT = MAPINVALID;
  }
}

}  // namespace lobbyscreen
