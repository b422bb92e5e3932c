// When the host asks about a seated player: silent for the worker's limit,
// or taking no action on its own ship for the no-action limit; and when a
// joined player asks about its silent host. The dialog that asks is
// departures.cpp's; see departures.h.
#include <algorithm>
#include <string>

#include "client/operations/departures.h"
#include "client/operations/departuresinternal.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "multiplayer/netclock.h"
#include "multiplayer/seats.h"
#include "multiplayer/wire.h"
#include "rules/rules.h"

using namespace departures;

namespace {

// The seated player whose own ship the hosted match waits on now (its
// allocation, or its orders during operations), with the stage; PEER -1
// when the host waits on nobody's orders (its own ship, the computer's, a
// turn's end, a shared bridge, a decided match).
OPERATIONSWAITEDON waitedOnNow() {
  OPERATIONSWAITEDON now;
  const MULTIPLAYERHOSTMATCH& m = PRESENTATION.HOSTMATCH;
  if (!hostedMatch() || !matchUndecided() || m.INITIALIZED == 0 || m.STARTED == 0 || m.AUTHORITY.SHAREDBRIDGE != 0)
    return now;
  const GAMESTATE& g = m.STATE;
  const int64_t ship = shipWaitedOn(g);
  if (ship < 0 || g.SHIPS[ship].ROBOT != 0) return now;
  const int64_t slot = m.AUTHORITY.SHIPOWNER[ship];
  if (slot < 1 || slot >= MULTIPLAYERSEATS || m.SLOTCPU[slot] != 0) return now;
  for (int64_t peer = 0; peer <= MULTIPLAYERLASTSEATEDPEER; ++peer) {
    if (m.PEERBOUND[peer] == 0 || m.PEERDEPARTED[peer] != 0 || m.PEERSLOT[peer] != slot) continue;
    now.PEER = peer;
    now.SHIP = ship;
    now.PHASE = g.PHASE;
    now.SUBTURN = g.SUBTURN;
    now.TURN = m.AUTHORITY.TURN;
    now.SEQUENCE = m.AUTHORITY.NEXTSEQUENCE;
    break;
  }
  return now;
}

bool sameWait(const OPERATIONSWAITEDON& a, const OPERATIONSWAITEDON& b) {
  return a.PEER == b.PEER && a.SHIP == b.SHIP && a.PHASE == b.PHASE && a.SUBTURN == b.SUBTURN && a.TURN == b.TURN &&
         a.SEQUENCE == b.SEQUENCE;
}

// The player is asked about for taking no action since `since`; false when
// the departures are full.
bool askAboutIdle(int64_t peer, int64_t since) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  state.IDLESINCEMS[peer] = since;
  if (CLIENTNOTEDEPARTURE(peer) != CLIENTDEPARTUREREFUSED) return true;
  state.IDLESINCEMS[peer] = 0;
  return false;
}

// The player waited on is asked about, as the host would ask on its own or
// by its "Decide": one still silent since the host kept waiting for it, for
// its silence and its whole length; any other, for taking no action since
// its turn began. False when the departures are full.
bool askAboutWaited(int64_t peer) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  if (state.KEPTSILENTSINCEMS[peer] == 0) return askAboutIdle(peer, state.WAITEDON.SINCEMS);
  state.SILENTSINCEMS[peer] = state.KEPTSILENTSINCEMS[peer];
  state.KEPTSILENTSINCEMS[peer] = 0;
  if (CLIENTNOTEDEPARTURE(peer) != CLIENTDEPARTUREREFUSED) return true;
  state.KEPTSILENTSINCEMS[peer] = state.SILENTSINCEMS[peer];
  state.SILENTSINCEMS[peer] = 0;
  return false;
}

// The host hears of a seated player's silence: the player is asked about
// (or waits its turn), its cause and time in the dialog. A player whose
// connection closed is asked about for that, and a decided match asks
// nothing.
void hostHearsSilence(int64_t peer, int64_t seconds) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  const MULTIPLAYERHOSTMATCH& match = PRESENTATION.HOSTMATCH;
  if (!hostedMatch() || !matchUndecided() || peer < 0 || peer > MULTIPLAYERLASTSEATEDPEER || match.PEERBOUND[peer] == 0 ||
      match.PEERDEPARTED[peer] != 0)
    return;
  const bool known = CLIENTDEPARTUREWAITS(peer);
  // Already asked about for its closed connection.
  if (known && state.SILENTSINCEMS[peer] == 0 && state.IDLESINCEMS[peer] == 0) return;
  const int64_t heard = static_cast<int64_t>(seconds < 1 ? 1 : seconds);
  state.SILENTSINCEMS[peer] = MULTIPLAYERSTEADYMS() - heard * 1000;
  state.KEPTSILENTSINCEMS[peer] = 0;
  const int64_t noted = known ? CLIENTDEPARTUREKNOWN : CLIENTNOTEDEPARTURE(peer);
  if (noted == CLIENTDEPARTUREREFUSED) {
    state.SILENTSINCEMS[peer] = 0;
    return;
  }
  if (peer == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) askAboutDeparture();
  if (known) return;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = silenceText(playerOf(peer), heard);
  SOUNDEFFECTSPLAYCUE(SOUNDCUEDISCONNECT);
}

void hostHearsAgain(int64_t peer) {
  // A silence the host kept waiting through has ended unasked.
  if (peer >= 0 && peer <= MULTIPLAYERLASTSEATEDPEER) departureState().KEPTSILENTSINCEMS[peer] = 0;
  if (!silentPeer(peer)) return;
  // A player asked about for taking no action as well is still asked about
  // for that.
  if (idlePeer(peer)) {
    departureState().SILENTSINCEMS[peer] = 0;
    if (peer == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) askAboutDeparture();
  } else {
    withdrawDeparture(peer);
  }
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = playerOf(peer) + " answered again.";
}

void clientHearsSilence(int64_t seconds) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  if (!matchUndecided()) return;
  const bool first = state.HOSTSILENTSINCEMS == 0;
  state.HOSTKEPTWAITING = 0;
  const int64_t heard = static_cast<int64_t>(seconds < 1 ? 1 : seconds);
  state.HOSTSILENTSINCEMS = MULTIPLAYERSTEADYMS() - heard * 1000;
  askAboutHost();
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = silenceText("The host", heard);
  if (first) SOUNDEFFECTSPLAYCUE(SOUNDCUEDISCONNECT);
}

void clientHearsAgain() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  // A host the player kept waiting for answers again as one still asked about.
  if (state.HOSTSILENTSINCEMS == 0 && state.HOSTKEPTWAITING == 0) return;
  state.HOSTSILENTSINCEMS = 0;
  state.HOSTKEPTWAITING = 0;
  CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "The host answered again.";
}

}  // namespace

void CLIENTWATCHWAITEDPLAYER() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  const OPERATIONSWAITEDON now = waitedOnNow();
  const int64_t at = MULTIPLAYERSTEADYMS();
  if (!sameWait(now, state.WAITEDON)) {
    // The player waited on acted (or the match moved on without it): a
    // question about its lack of action is withdrawn, one about its silence
    // stays.
    const int64_t before = state.WAITEDON.PEER;
    if (idlePeer(before)) {
      if (silentPeer(before)) {
        state.IDLESINCEMS[before] = 0;
        if (before == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) askAboutDeparture();
      } else {
        withdrawDeparture(before);
      }
    }
    state.WAITEDON = now;
    state.WAITEDON.SINCEMS = at;
    return;
  }
  const int64_t peer = state.WAITEDON.PEER;
  if (peer < 0 || idlePeer(peer) || CLIENTDEPARTUREWAITS(peer) ||
      at - std::max(state.WAITEDON.SINCEMS, state.WAITEDON.KEPTMS) < state.NOACTIONLIMITMS)
    return;
  if (!askAboutWaited(peer)) return;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = silentPeer(peer) ? silenceText(playerOf(peer), secondsSince(state.SILENTSINCEMS[peer]))
                                                          : idleText(peer, secondsSince(state.WAITEDON.SINCEMS));
  SOUNDEFFECTSPLAYCUE(SOUNDCUEDISCONNECT);
}

int64_t CLIENTWAITEDPEER() { return waitedOnNow().PEER; }

bool CLIENTDECIDEONWAITEDPLAYER() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  CLIENTWATCHWAITEDPLAYER();
  const int64_t peer = state.WAITEDON.PEER;
  if (peer < 0) return false;
  if (CLIENTDEPARTUREWAITS(peer)) return peer == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  return askAboutWaited(peer);
}

void CLIENTSETNOACTIONLIMIT(int64_t milliseconds) {
  departureState().NOACTIONLIMITMS = milliseconds > 0 ? milliseconds : MULTIPLAYERNOACTIONLIMITMS;
}

bool CLIENTSILENCEHEARD(const MULTIPLAYERQUEUEMESSAGE& message) {
  if (message.kind != QUEUECONTROLPEERSILENT && message.kind != QUEUECONTROLPEERHEARD) return false;
  uint32_t seconds = 0;
  if (message.kind == QUEUECONTROLPEERSILENT && !NETWIREREADU32(message.payload, 1, seconds)) return true;
  const bool silent = message.kind == QUEUECONTROLPEERSILENT;
  if (PRESENTATION.MULTIPLAYERHOSTROLE) {
    if (silent)
      hostHearsSilence(message.peer, seconds);
    else
      hostHearsAgain(message.peer);
  } else if (message.peer < 0 && PRESENTATION.MULTIPLAYERMATCHACTIVE) {
    if (silent)
      clientHearsSilence(seconds);
    else
      clientHearsAgain();
  }
  return true;
}

std::string CLIENTLOBBYSILENCETEXT(const MULTIPLAYERQUEUEMESSAGE& message, const std::string& shown) {
  const std::string who = message.peer < 0 ? "The host" : playerOf(message.peer);
  if (message.kind == QUEUECONTROLPEERHEARD) return who + " answered again.";
  uint32_t seconds = 0;
  if (message.kind != QUEUECONTROLPEERSILENT || !NETWIREREADU32(message.payload, 1, seconds)) return shown;
  return silenceText(who, std::max<int64_t>(1, seconds));
}
