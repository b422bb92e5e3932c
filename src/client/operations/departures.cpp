// The departures the host decides on: the dialog's words and buttons, the
// queue of departures and a joined player's notice; see departures.h. When a
// player is asked about for silence or for taking no action is
// departurewatch.cpp's.
#include "client/operations/departures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/clientshared.h"
#include "client/operations/commandslots.h"
#include "client/operations/departuresinternal.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/disconnectdialog.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/navigation.h"
#include "gui/core/widget.h"
#include "multiplayer/netclock.h"
#include "multiplayer/seats.h"
#include "multiplayer/wire.h"
#include "rules/rules.h"

namespace departures {

constexpr const char* DEPARTURETITLE = "multiplayer_disconnect_title";
constexpr const char* DEPARTUREDETAIL = "multiplayer_disconnect_detail";
constexpr const char* DEPARTUREREMOVE = "multiplayer_disconnect_remove";
constexpr const char* DEPARTURECPU = "multiplayer_disconnect_cpu";
constexpr const char* DEPARTUREEND = "multiplayer_disconnect_end";
constexpr const char* DEPARTUREWAIT = "multiplayer_disconnect_wait";

constexpr const char* OFFERSEVERYTHING = "Choose what to do with their slot.";
constexpr const char* OFFERSNOREMOVAL = "Transfer to CPU or end the match.";
constexpr const char* TITLELOST = "Connection lost";
constexpr const char* TITLESILENT = "No answer";
constexpr const char* TITLEIDLE = "No orders";
// A player the host dropped because it read too little of what was sent.
constexpr const char* STUCKCAUSE = " stopped reading and was disconnected.";
constexpr const char* ENDCAPTION = "End Match";
constexpr const char* LEAVECAPTION = "Leave Match";

// What a joined player last heard of each slot that started the match with
// a player in it.
enum : int64_t { SEATPLAYING = 0, SEATLEFT = 1, SEATCOMPUTER = 2, SEATREMOVED = 3 };

OPERATIONSDEPARTURESTATE& departureState() { return OPERATIONSSTATE.DEPARTURESTATE; }

bool sameStage(const GAMESTATE& match) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  return match.PHASE == state.DECIDEDPHASE && (match.TURNCOMPLETE != 0) == (state.DECIDEDTURNEND != 0);
}

void joinNotice() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  state.NOTICE = state.DECIDEDPART;
  if (!state.WAITINGPART.empty()) state.NOTICE += (state.NOTICE.empty() ? "" : " ") + state.WAITINGPART;
}

int64_t seatOf(const MULTIPLAYERLOBBYSTATE& start, const MULTIPLAYERLOBBYSTATE& heard, int64_t slot) {
  if (slot < 1 || slot >= start.SLOTCOUNT || slot == start.ASSIGNEDSLOT || !start.SLOTACTIVE[slot] ||
      start.SLOTCONTROLLER[slot] != MULTIPLAYERLOBBYHUMAN || !start.SLOTCONNECTED[slot])
    return SEATPLAYING;
  if (slot >= heard.SLOTCOUNT || !heard.SLOTACTIVE[slot]) return SEATREMOVED;
  if (heard.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYCPU) return SEATCOMPUTER;
  return heard.SLOTCONNECTED[slot] ? SEATPLAYING : SEATLEFT;
}

// "Player 3", "Players 3 and 4", "Players 3, 4 and 6".
std::string playersNamed(const std::vector<int64_t>& slots) {
  std::string text = slots.size() == 1 ? "Player " : "Players ";
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) text += i + 1 == slots.size() ? " and " : ", ";
    text += std::to_string(slots[i] + 1);
  }
  return text;
}

bool hostedMatch() { return PRESENTATION.MULTIPLAYERMATCHACTIVE && PRESENTATION.MULTIPLAYERHOSTROLE; }

std::string playerOf(int64_t peer) { return "Player " + std::to_string(peer + 2); }

bool peerIndex(int64_t peer) { return peer >= 0 && peer < MULTIPLAYERMAXPEERS; }

int64_t shipWaitedOn(const GAMESTATE& match) {
  int64_t ship = -1;
  if (match.PHASE == PHASE_ALLOCATION) ship = GAMEGETENERGYALLOCATIONSHIPINDEX(match);
  if (match.PHASE == PHASE_OPERATIONS && match.TURNCOMPLETE == 0)
    ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  return ship >= 0 && ship < match.SHIPCOUNT && ship < GAMEMAXSHIPS ? ship : -1;
}

// The host's line once it keeps waiting for a silent or idle player: what
// the match waits on now, in the words every screen gives whose turn it is
// ("Waiting for Player 3 to give orders.", "Waiting for the computer."),
// whichever player that is; nothing on the host's own turn and at a turn's
// end, where it waits on nobody but itself.
std::string keptWaitingLine() {
  const GAMESTATE& match = PRESENTATION.HOSTMATCH.STATE;
  const int64_t ship = shipWaitedOn(match);
  if (ship < 0 || CLIENTLOCALCOMMANDSSHIP(match, ship)) return {};
  return CLIENTNETWORKWAITINGTEXT(match, ship);
}

int64_t secondsSince(int64_t since) { return std::max<int64_t>(1, (MULTIPLAYERSTEADYMS() - since) / 1000); }

std::string silenceText(const std::string& who, int64_t seconds) {
  return who + " has not answered for " + std::to_string(seconds) + " s.";
}

std::string idleText(int64_t peer, int64_t seconds) {
  const std::string span = seconds < 60 ? std::to_string(seconds) + " s." : std::to_string(seconds / 60) + " min.";
  return playerOf(peer) + " has not acted for " + span;
}

bool silentPeer(int64_t peer) { return peerIndex(peer) && departureState().SILENTSINCEMS[peer] != 0; }
bool idlePeer(int64_t peer) { return peerIndex(peer) && departureState().IDLESINCEMS[peer] != 0; }

void showDialog() {
  // A departure decision cannot wait behind the player's own leave question:
  // that closes, then the dialog asks. Behind any other question (the quit
  // question) it waits until that is answered.
  const bool opening = !CLIENTDEPARTUREDIALOGSHOWN();
  if (opening) CLIENTCLOSEQUESTION(CLIENTLEAVEQUESTIONID);
  CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, true, true);
  // Every other choice decides on a player's ship or the match: the dialog
  // opens with "Keep Waiting" focused and drawn so where it is offered, and
  // else with the focus on its message and not shown, so that no Enter or
  // Space meant for the screen under it decides (Tab reaches the choices).
  if (opening) {
    WIDGET_STRUCT_* wait = GUI_FINDWIDGET(DEPARTUREWAIT);
    WIDGET_STRUCT_* detail = GUI_FINDWIDGET(DEPARTUREDETAIL);
    const bool offered = wait && GUI_GETVISIBLE(wait);
    // The message holds the focus only while no choice is harmless, and is
    // never a Tab stop: every stop Tab reaches is a choice, drawn ringed.
    GUI_SETFOCUSABLE(detail, -1);  // no place in the Tab order
    GUI_SETTABSTOP(detail, 0);
    GUI_SETFOCUS(offered ? wait : detail);
    GUI_KEYBOARDFOCUSVISIBLE = offered ? -1 : 0;
  }
  // Placed for the canvas before the frame that shows it is drawn.
  CLIENTLAYOUTMULTIPLAYERDISCONNECT();
}

// The detail and the offer for the peer asked about, and the dialog shown:
// the cause first (a closed connection, or how long the player has been
// silent, with the choice to keep waiting for it).
void askAboutDeparture() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  const bool remove = CLIENTDEPARTUREREMOVEOFFERED();
  const bool silent = silentPeer(peer), idle = !silent && idlePeer(peer);
  const std::string said = state.REFUSAL.empty() ? (remove ? OFFERSEVERYTHING : OFFERSNOREMOVAL) : state.REFUSAL;
  const std::string cause = silent ? silenceText(playerOf(peer), secondsSince(state.SILENTSINCEMS[peer]))
                            : idle ? idleText(peer, secondsSince(state.IDLESINCEMS[peer]))
                            : peerIndex(peer) && state.STUCK[peer] ? playerOf(peer) + STUCKCAUSE
                                                                   : playerOf(peer) + " disconnected.";
  SETLABELCAPTION(DEPARTURETITLE, silent ? TITLESILENT : idle ? TITLEIDLE : TITLELOST);
  SETLABELCAPTION(DEPARTUREDETAIL, cause + " " + said);
  SETWIDGETACTIVE(DEPARTUREREMOVE, -1);
  SETWIDGETENABLED(DEPARTUREREMOVE, remove ? -1 : 0);
  SETWIDGETACTIVE(DEPARTURECPU, -1);
  SETBUTTONCAPTION(DEPARTUREEND, ENDCAPTION);
  SETWIDGETACTIVE(DEPARTUREWAIT, silent || idle ? -1 : 0);
  showDialog();
}

// A joined player's own question: its host has fallen silent; it may leave
// or keep waiting.
void askAboutHost() {
  SETLABELCAPTION(DEPARTURETITLE, TITLESILENT);
  SETLABELCAPTION(DEPARTUREDETAIL,
                  silenceText("The host", secondsSince(departureState().HOSTSILENTSINCEMS)) +
                      " Leave the match, or keep waiting.");
  SETWIDGETACTIVE(DEPARTUREREMOVE, 0);
  SETWIDGETACTIVE(DEPARTURECPU, 0);
  SETBUTTONCAPTION(DEPARTUREEND, LEAVECAPTION);
  SETWIDGETACTIVE(DEPARTUREWAIT, -1);
  showDialog();
}

// The peer drops out of the departures without a decision (it answered
// again, or the host chose to keep waiting for it).
void withdrawDeparture(int64_t peer) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  state.SILENTSINCEMS[peer] = 0;
  state.IDLESINCEMS[peer] = 0;
  if (peer == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) {
    (void)CLIENTDEPARTUREDECIDED();
    return;
  }
  MULTIPLAYERDEPARTUREQUEUE& queue = OPERATIONSSTATE.MULTIPLAYERDEPARTURES;
  int64_t kept = 0;
  for (int64_t i = 0; i < queue.COUNT; ++i)
    if (queue.PEERS[i] != peer) queue.PEERS[kept++] = queue.PEERS[i];
  queue.COUNT = kept;
}

bool matchUndecided() { return OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED; }

}  // namespace departures

using namespace departures;

bool CLIENTDEPARTUREDIALOGSHOWN() {
  const WIDGET_STRUCT_* backdrop = GUI_FINDWIDGET(DEPARTUREBACKDROP);
  return backdrop && GUI_GETVISIBLE(backdrop);
}

bool CLIENTDEPARTUREWAITS(int64_t peer) {
  if (peer < 0) return false;
  if (peer == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) return true;
  for (int64_t i = 0; i < OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT; ++i)
    if (OPERATIONSSTATE.MULTIPLAYERDEPARTURES.PEERS[i] == peer) return true;
  return false;
}

int64_t CLIENTNOTEDEPARTURE(int64_t peer, MULTIPLAYERGONEREASON cause) {
  if (peer < 0 || peer > MULTIPLAYERLASTSEATEDPEER) return CLIENTDEPARTUREREFUSED;
  // The cause is the departure's own: a silent player asked about already
  // whose connection the host then dropped is asked about for that.
  departureState().STUCK[peer] = cause == MULTIPLAYERGONESTUCK ? -1 : 0;
  if (CLIENTDEPARTUREWAITS(peer)) return CLIENTDEPARTUREKNOWN;
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0) {
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = peer;
    departureState().REFUSAL.clear();
    askAboutDeparture();
    return CLIENTDEPARTUREASKED;
  }
  MULTIPLAYERDEPARTUREQUEUE& queue = OPERATIONSSTATE.MULTIPLAYERDEPARTURES;
  if (queue.COUNT >= MULTIPLAYERDEPARTURECAPACITY) return CLIENTDEPARTUREREFUSED;
  queue.PEERS[queue.COUNT++] = peer;
  return CLIENTDEPARTUREQUEUED;
}

bool CLIENTDEPARTUREDECIDED() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  MULTIPLAYERDEPARTUREQUEUE& queue = OPERATIONSSTATE.MULTIPLAYERDEPARTURES;
  state.REFUSAL.clear();
  const int64_t decided = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  if (peerIndex(decided)) state.SILENTSINCEMS[decided] = state.IDLESINCEMS[decided] = 0;
  if (queue.COUNT <= 0) {
    queue.COUNT = 0;
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
    CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
    return false;
  }
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = queue.PEERS[0];
  for (int64_t i = 1; i < queue.COUNT; ++i) queue.PEERS[i - 1] = queue.PEERS[i];
  --queue.COUNT;
  askAboutDeparture();
  return true;
}

void CLIENTDEPARTURESCLEAR() {
  // Everything of the dialog's record starts afresh but the no-action limit,
  // which a test may have set.
  OPERATIONSDEPARTURESTATE& state = departureState();
  const int64_t limit = state.NOACTIONLIMITMS;
  state = OPERATIONSDEPARTURESTATE{};
  state.NOACTIONLIMITMS = limit;
  OPERATIONSSTATE.MULTIPLAYERDEPARTURES = MULTIPLAYERDEPARTUREQUEUE{};
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
  CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
}

void CLIENTDEPARTUREENDSMATCH(void (*leave)()) {
  CLIENTDEPARTURESCLEAR();
  if (leave) leave();
}

void CLIENTDEPARTUREREFUSEDDECISION(std::string_view reason) {
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0) return;
  departureState().REFUSAL = reason;
  askAboutDeparture();
}

bool CLIENTDEPARTUREREMOVEOFFERED() {
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  if (peer < 0 || peer > MULTIPLAYERLASTSEATEDPEER) return false;
  // The lobby closes the slot; a shared bridge takes the crew member off it.
  if (!hostedMatch()) return true;
  const MULTIPLAYERHOSTMATCH& match = PRESENTATION.HOSTMATCH;
  if (match.AUTHORITY.SHAREDBRIDGE != 0) return true;
  // The host match takes a player's ships out of play only between the
  // allocations, and only while one of them is still in play.
  if (match.STATE.PHASE != PHASE_OPERATIONS || match.PEERBOUND[peer] == 0) return false;
  const int64_t slot = match.PEERSLOT[peer];
  for (int64_t ship = 0; ship < match.STATE.SHIPCOUNT && ship < GAMEMAXSHIPS; ++ship)
    if (match.AUTHORITY.SHIPOWNER[ship] == slot && GAMEISSHIPACTIVE(match.STATE, ship)) return true;
  return false;
}

void CLIENTREFRESHDEPARTUREDIALOG() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  if (peer < 0) return;
  if ((silentPeer(peer) || idlePeer(peer)) && GUI_BUTTONPRESSED(DEPARTUREWAIT)) {
    // The worker tells again once the player has been silent for another
    // whole limit from now, and the host asks again about a player who
    // still takes no action after another whole limit.
    if (silentPeer(peer)) {
      (void)MULTIPLAYERNETWORKWORKERKEEPWAITING(OPERATIONSSTATE.MULTIPLAYERWORKER, peer);  // peer 0..6 is taken
      state.KEPTSILENTSINCEMS[peer] = state.SILENTSINCEMS[peer];
    }
    // The turn still began when it began: only the next question waits.
    if (peer == state.WAITEDON.PEER) state.WAITEDON.KEPTMS = MULTIPLAYERSTEADYMS();
    withdrawDeparture(peer);
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = keptWaitingLine();
    return;
  }
  askAboutDeparture();
}

bool CLIENTHOSTSILENCELEAVES() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  if (state.HOSTSILENTSINCEMS == 0 || PRESENTATION.MULTIPLAYERHOSTROLE) return false;
  if (GUI_BUTTONPRESSED(DEPARTUREEND)) {
    state.HOSTSILENTSINCEMS = 0;
    CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
    return true;
  }
  if (GUI_BUTTONPRESSED(DEPARTUREWAIT)) {
    (void)MULTIPLAYERNETWORKWORKERKEEPWAITING(OPERATIONSSTATE.MULTIPLAYERWORKER, -1);  // -1 is taken
    state.HOSTSILENTSINCEMS = 0;
    state.HOSTKEPTWAITING = VDTRUE;
    CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Waiting for the host.";
    return false;
  }
  // The seconds count on while the question is open.
  askAboutHost();
  return false;
}

void CLIENTDEPARTURENOTICEHEARD(const MULTIPLAYERLOBBYSTATE& start, const MULTIPLAYERLOBBYSTATE& heard) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  std::vector<int64_t> waiting, toComputer, removed;
  bool changed = false;
  for (int64_t slot = 1; slot < MULTIPLAYERSEATS; ++slot) {
    const int64_t seat = seatOf(start, heard, slot);
    if (seat == SEATLEFT) waiting.push_back(slot);
    if (seat == state.SEATSHEARD[slot]) continue;
    changed = true;
    if (seat == SEATCOMPUTER) toComputer.push_back(slot);
    if (seat == SEATREMOVED) removed.push_back(slot);
    state.SEATSHEARD[slot] = seat;
  }
  if (!changed) return;
  // A decision heard in another stage than the last begins the line anew;
  // in the same stage it joins those already told.
  if (state.DECIDEDPART.empty() || !sameStage(OPERATIONSSTATE.CLIENTGAMESTATE)) {
    state.DECIDEDCOMPUTER.clear();
    state.DECIDEDREMOVED.clear();
  }
  const auto join = [](std::vector<int64_t>& into, std::vector<int64_t>& other, const std::vector<int64_t>& told) {
    for (const int64_t slot : told) {
      other.erase(std::remove(other.begin(), other.end(), slot), other.end());
      if (std::find(into.begin(), into.end(), slot) == into.end()) into.push_back(slot);
    }
    std::sort(into.begin(), into.end());
  };
  join(state.DECIDEDCOMPUTER, state.DECIDEDREMOVED, toComputer);
  join(state.DECIDEDREMOVED, state.DECIDEDCOMPUTER, removed);
  toComputer = state.DECIDEDCOMPUTER;
  removed = state.DECIDEDREMOVED;
  state.DECIDEDPART.clear();
  if (PRESENTATION.STANDALONEACTIVE) {
    // The crew shares one ship: a departed crew member's decision leaves the
    // ship where it was.
    std::vector<int64_t> gone = toComputer;
    gone.insert(gone.end(), removed.begin(), removed.end());
    std::sort(gone.begin(), gone.end());
    if (!gone.empty()) state.DECIDEDPART = playersNamed(gone) + " left the bridge.";
    toComputer.clear();
    removed.clear();
  }
  if (!toComputer.empty())
    state.DECIDEDPART = playersNamed(toComputer) + " left; the computer took over " +
                  (toComputer.size() == 1 ? "their ship." : "their ships.");
  if (!removed.empty())
    state.DECIDEDPART += (state.DECIDEDPART.empty() ? "" : " ") + playersNamed(removed) + " left; the host took " +
                   (removed.size() == 1 ? "their ship" : "their ships") + " out of play.";
  state.WAITINGPART = waiting.empty() ? std::string() : playersNamed(waiting) + " left; the host is deciding.";
  state.DECIDEDPHASE = OPERATIONSSTATE.CLIENTGAMESTATE.PHASE;
  state.DECIDEDTURNEND = OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE;
  joinNotice();
}

const std::string& CLIENTDEPARTURENOTICE() { return departureState().NOTICE; }

void CLIENTDEPARTURENOTICEMOVEDON() {
  OPERATIONSDEPARTURESTATE& state = departureState();
  if (sameStage(OPERATIONSSTATE.CLIENTGAMESTATE)) return;
  state.DECIDEDPART.clear();
  state.DECIDEDCOMPUTER.clear();
  state.DECIDEDREMOVED.clear();
  joinNotice();
}

void MULTIPLAYERSENDLOBBYTOPEERS(MULTIPLAYERNETWORKWORKER& worker, const MULTIPLAYERLOBBYSTATE& lobby) {
  if (worker.mode != MULTIPLAYERWORKERHOST) return;
  for (int64_t peer = 0; peer <= MULTIPLAYERLASTSEATEDPEER; ++peer) {
    if (!MULTIPLAYERNETWORKWORKERPEERCONNECTED(worker, peer)) continue;
    MULTIPLAYERLOBBYSTATE copy = lobby;
    std::vector<uint8_t> payload;
    if (!MULTIPLAYERLOBBYSETASSIGNEDSLOT(copy, peer + 1) || !MULTIPLAYERLOBBYENCODE(copy, payload)) continue;
    (void)MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDLOBBY, peer, payload);  // a full queue drops this copy only
  }
}

bool CLIENTHOSTPEERDEPARTED(MULTIPLAYERHOSTMATCH& match, int64_t peer) {
  OPERATIONSDEPARTURESTATE& state = departureState();
  if (!MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED(match, peer)) return false;
  // A silent or idle player whose connection then closed is asked about for
  // that: there is nothing left to wait for.
  if (peerIndex(peer)) state.SILENTSINCEMS[peer] = state.IDLESINCEMS[peer] = state.KEPTSILENTSINCEMS[peer] = 0;
  const int64_t slot = match.PEERSLOT[peer];
  MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  if (slot >= 1 && slot < lobby.SLOTCOUNT && slot < MULTIPLAYERSEATS &&
      MULTIPLAYERLOBBYSETSLOT(lobby, slot, lobby.SLOTCONTROLLER[slot], lobby.SLOTTEAM[slot], 0, 0,
                              lobby.SLOTVALUE[slot]))
    MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, lobby);
  return true;
}
