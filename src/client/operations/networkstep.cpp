// One network message a frame, as host or client, for the screens of a
// network match.
#include "client/operations/networkstep.h"

#include <memory>
#include <string>
#include <string_view>

#include "client/clientseam.h"
#include "client/clientshared.h"
#include "client/operations/capture.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "multiplayer/discovery.h"
#include "multiplayer/seats.h"
#include "multiplayer/wire.h"

namespace {

// A closed connection asks the host only for peers bound to an active slot:
// a LAN probe's short connection closing, or a peer the host never seated,
// changes nothing. A departure while another waits for its decision waits
// its turn behind it.
void hostPeerGone(const CLIENTNETWORKSTEPSCREEN& screen, int64_t peer, MULTIPLAYERGONEREASON cause) {
  if (peer < 0 || peer > MULTIPLAYERLASTSEATEDPEER) return;
  if (!CLIENTHOSTPEERDEPARTED(PRESENTATION.HOSTMATCH, peer)) return;
  if (CLIENTNOTEDEPARTURE(peer, cause) == CLIENTDEPARTUREREFUSED) return;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = screen.DISCONNECTSTATUS;
  SOUNDEFFECTSPLAYCUE(SOUNDCUEDISCONNECT);
}

bool unseatedReport(const MULTIPLAYERQUEUEMESSAGE& message) {
  return message.kind == QUEUECONTROLPEERCONNECTED ||
         (message.kind == QUEUECONTROLPEERDISCONNECTED &&
          !MULTIPLAYERHOSTMATCHPEERISPLAYER(PRESENTATION.HOSTMATCH, message.peer));
}

void hostMessage(const CLIENTNETWORKSTEPSCREEN& screen, const MULTIPLAYERQUEUEMESSAGE& message) {
  if (message.kind == QUEUECONTROLPEERDISCONNECTED) {
    hostPeerGone(screen, message.peer, MULTIPLAYERGONECAUSE(message.payload));
    return;
  }
  // The host answers a peer's command (where the screen takes them) and a
  // checksum request; nothing else a peer sends is the host's to act on.
  const bool answered = message.kind == NETWIREKINDCHECKSUMREQUEST ||
                        (screen.ANSWERSCOMMANDS && message.kind == NETWIREKINDCOMMAND);
  if (!answered) return;
  MULTIPLAYERNETWORKWORKER& worker = OPERATIONSSTATE.MULTIPLAYERWORKER;
  if (!CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSMESSAGE(PRESENTATION.HOSTMATCH, worker, message)) {
    // The refusal is of another player's order: the host's line says whose,
    // and the refusal cue, which speaks of the host's own orders, stays
    // quiet (that player's own program says why).
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = CLIENTOTHERSREFUSALTEXT(message.peer, PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR());
    return;
  }
  OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.HOSTMATCH.STATE;
  // A checksum answered is no command: the status line keeps what it said.
  if (message.kind != NETWIREKINDCOMMAND) return;
  if (screen.CAPTUREEVENTS)
    CLIENTCAPTURETACTICALEVENTBATCH(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.HOSTMATCH.EVENTS);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = screen.HOSTACCEPTED;
  SOUNDEFFECTSPLAYEVENTBATCH(PRESENTATION.HOSTMATCH.EVENTS);
}

constexpr std::string_view HOSTLOST = "Connection to the host was lost.";
constexpr std::string_view HOSTENDED = "The host ended the match.";
constexpr std::string_view HOSTSILENTLEFT = "You left the match: the host had stopped answering.";

// The match's local side ends with the host's: the main menu, which the
// screen enters on this result, says why.
int64_t hostGone(std::string_view why) {
  MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  // The departures the host was deciding on went with it.
  CLIENTDEPARTURESCLEAR();
  // A host that leaves a decided match ends nothing the player still
  // needs: the result stays up, and its "Return to Custom Game" leaves it.
  if (OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED) return CLIENTNETWORKTAKEN;
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = why;
  SOUNDEFFECTSPLAYCUE(SOUNDCUEDISCONNECT);
  return CLIENTNETWORKHOSTLOST;
}

// The host's lobby during the match tells of the other players' departures
// and the host's decisions; the seats the match started with stay as they
// were (they name the ships' owners). A lobby no longer started is the
// host's own end of the match, sent before it closes the connections.
int64_t clientSeats(const MULTIPLAYERQUEUEMESSAGE& message) {
  auto heard = std::make_unique<MULTIPLAYERLOBBYSTATE>();
  if (!MULTIPLAYERLOBBYDECODE(message.payload, *heard)) return CLIENTNETWORKTAKEN;
  if (heard->STARTED == 0) return hostGone(HOSTENDED);
  CLIENTDEPARTURENOTICEHEARD(PRESENTATION.MULTIPLAYERLOBBY, *heard);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = CLIENTMATCHNOTICEOR(OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
  return CLIENTNETWORKTAKEN;
}

// The client side: a closed host connection ends the match's local side.
int64_t clientMessage(const CLIENTNETWORKSTEPSCREEN& screen, const MULTIPLAYERQUEUEMESSAGE& message) {
  if (message.kind == QUEUECONTROLPEERDISCONNECTED || message.kind == QUEUECONTROLSTOP) return hostGone(HOSTLOST);
  if (message.kind == NETWIREKINDLOBBY) return clientSeats(message);
  // The host removed this player (it had fallen silent): its reason, then
  // the closed connection.
  std::string removed;
  if (message.kind == NETWIREKINDDISCOVERY && MULTIPLAYERDISCOVERYDECODEREFUSAL(message.payload, removed))
    return hostGone(removed);
  MULTIPLAYERNETWORKWORKER& worker = OPERATIONSSTATE.MULTIPLAYERWORKER;
  if (!CLIENTSEAM.MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(PRESENTATION.CLIENTMATCH, worker, message))
    return CLIENTNETWORKTAKEN;
  OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.CLIENTMATCH.STATE;
  if (message.kind == NETWIREKINDEVENTS) {
    CLIENTDEPARTURENOTICEMOVEDON();
    if (screen.CAPTUREEVENTS)
      CLIENTCAPTURETACTICALEVENTBATCH(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.CLIENTMATCH.EVENTS);
    SOUNDEFFECTSPLAYEVENTBATCH(PRESENTATION.CLIENTMATCH.EVENTS);
  }
  // A departure the player was told of stays on the line over the host's
  // routine state until the match moves on to another phase or the turn's end.
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = CLIENTMATCHNOTICEOR(screen.SYNCHRONIZED);
  return CLIENTNETWORKTAKEN;
}

}  // namespace

int64_t CLIENTNETWORKSTEP(const CLIENTNETWORKSTEPSCREEN& screen) {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE) return CLIENTNETWORKIDLE;
  if (PRESENTATION.MULTIPLAYERHOSTROLE) CLIENTWATCHWAITEDPLAYER();
  MULTIPLAYERQUEUEMESSAGE message;
  if (!MULTIPLAYERNETWORKWORKERPOLL(OPERATIONSSTATE.MULTIPLAYERWORKER, message)) return CLIENTNETWORKIDLE;
  // The host's reports of connections that hold no seat (a port check, a
  // scan, a join the running match refused) change nothing here and cost
  // no frame: the players' own messages wait behind none of them.
  for (int64_t passed = 0; PRESENTATION.MULTIPLAYERHOSTROLE && unseatedReport(message); ++passed)
    if (passed + 1 >= MULTIPLAYERQUEUECAPACITY ||
        !MULTIPLAYERNETWORKWORKERPOLL(OPERATIONSSTATE.MULTIPLAYERWORKER, message))
      return CLIENTNETWORKTAKEN;
  if (CLIENTSILENCEHEARD(message)) return CLIENTNETWORKTAKEN;
  if (!PRESENTATION.MULTIPLAYERHOSTROLE) return clientMessage(screen, message);
  hostMessage(screen, message);
  return CLIENTNETWORKTAKEN;
}

int64_t CLIENTHOSTSILENCESTEP() {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE || !CLIENTHOSTSILENCELEAVES()) return CLIENTNETWORKIDLE;
  return hostGone(HOSTSILENTLEFT);
}

std::string CLIENTMATCHNOTICEOR(std::string_view own) {
  const std::string& notice = CLIENTDEPARTURENOTICE();
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE && !notice.empty()) return notice;
  return std::string(own);
}

std::string CLIENTOTHERSREFUSALTEXT(int64_t peer, std::string_view reason) {
  std::string text = "Player " + std::to_string(peer + 2) + "'s order was refused";
  if (reason.empty()) return text + ".";
  return text + ": " + std::string(reason);
}
