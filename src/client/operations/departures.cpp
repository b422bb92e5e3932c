// The departures the host decides on; see departures.h.
#include "client/operations/departures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/clientshared.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/disconnectdialog.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "multiplayer/wire.h"
#include "rules/rules.h"

namespace {

constexpr const char* DEPARTUREBACKDROP = "multiplayer_disconnect_backdrop_fill";
constexpr const char* DEPARTURETITLE = "multiplayer_disconnect_title";
constexpr const char* DEPARTUREDETAIL = "multiplayer_disconnect_detail";
constexpr const char* DEPARTUREREMOVE = "multiplayer_disconnect_remove";
constexpr const char* DEPARTURECPU = "multiplayer_disconnect_cpu";
constexpr const char* DEPARTUREEND = "multiplayer_disconnect_end";
constexpr const char* DEPARTUREWAIT = "multiplayer_disconnect_wait";
constexpr int64_t DEPARTURELASTPEER = 6;  // player 8

constexpr const char* OFFERSEVERYTHING = "Choose what to do with their slot.";
constexpr const char* OFFERSNOREMOVAL = "Transfer to CPU or end the match.";
constexpr const char* TITLELOST = "Connection lost";
constexpr const char* TITLESILENT = "No answer";
constexpr const char* ENDCAPTION = "End Match";
constexpr const char* LEAVECAPTION = "Leave Match";

// How long each peer asked about (or waiting to be) for its silence had
// been silent when the worker last said so; 0 for a peer asked about
// because its connection closed, or not asked about at all. For a joined
// player, the same of its host while the dialog asks about it.
int64_t silentSeconds[MULTIPLAYERMAXPEERS] = {};
int64_t hostSilentSeconds = 0;

// The reason the last decision on the peer asked about was refused; empty
// when none was.
std::string departureRefusal;

// What a joined player last heard of each slot that started the match with
// a player in it.
enum : int64_t { SEATPLAYING = 0, SEATLEFT = 1, SEATCOMPUTER = 2, SEATREMOVED = 3 };
int64_t seatsHeard[MULTIPLAYERLOBBYSLOTS] = {};
// What the host has just decided, dropped when the match moves on; the
// departures it still decides on; the two told together.
std::string decidedPart, waitingPart, departureNotice;
// The match's stage (its phase, and whether the turn has ended) when the
// decision was heard. The decision is told until the match reaches another
// stage: the computer often plays a ship handed to it at once, and its move
// alone would take the line away before the player could read it.
int64_t decidedPhase = PHASE_ALLOCATION, decidedTurnEnd = 0;

bool sameStage(const GAMESTATE& match) {
  return match.PHASE == decidedPhase && (match.TURNCOMPLETE != 0) == (decidedTurnEnd != 0);
}

void joinNotice() {
  departureNotice = decidedPart;
  if (!waitingPart.empty()) departureNotice += (departureNotice.empty() ? "" : " ") + waitingPart;
}

void forgetNotice() {
  for (int64_t& seat : seatsHeard) seat = SEATPLAYING;
  decidedPart.clear();
  waitingPart.clear();
  departureNotice.clear();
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

std::string silenceText(const std::string& who, int64_t seconds) {
  return who + " has not answered for " + std::to_string(seconds) + " s.";
}

void showDialog() {
  CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, true, true);
  // Placed for the canvas before the frame that shows it is drawn.
  CLIENTLAYOUTMULTIPLAYERDISCONNECT();
}

// The detail and the offer for the peer asked about, and the dialog shown:
// the cause first (a closed connection, or how long the player has been
// silent, with the choice to keep waiting for it).
void askAboutDeparture() {
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  const bool remove = CLIENTDEPARTUREREMOVEOFFERED();
  const int64_t silent = peer >= 0 && peer < MULTIPLAYERMAXPEERS ? silentSeconds[peer] : 0;
  const std::string said = departureRefusal.empty() ? (remove ? OFFERSEVERYTHING : OFFERSNOREMOVAL) : departureRefusal;
  const std::string cause = silent > 0 ? silenceText(playerOf(peer), silent) : playerOf(peer) + " disconnected.";
  SETLABELCAPTION(DEPARTURETITLE, silent > 0 ? TITLESILENT : TITLELOST);
  SETLABELCAPTION(DEPARTUREDETAIL, cause + " " + said);
  SETWIDGETACTIVE(DEPARTUREREMOVE, -1);
  SETWIDGETENABLED(DEPARTUREREMOVE, remove ? -1 : 0);
  SETWIDGETACTIVE(DEPARTURECPU, -1);
  SETBUTTONCAPTION(DEPARTUREEND, ENDCAPTION);
  SETWIDGETACTIVE(DEPARTUREWAIT, silent > 0 ? -1 : 0);
  showDialog();
}

// A joined player's own question: its host has fallen silent; it may leave
// or keep waiting.
void askAboutHost() {
  SETLABELCAPTION(DEPARTURETITLE, TITLESILENT);
  SETLABELCAPTION(DEPARTUREDETAIL, silenceText("The host", hostSilentSeconds) + " Leave the match, or keep waiting.");
  SETWIDGETACTIVE(DEPARTUREREMOVE, 0);
  SETWIDGETACTIVE(DEPARTURECPU, 0);
  SETBUTTONCAPTION(DEPARTUREEND, LEAVECAPTION);
  SETWIDGETACTIVE(DEPARTUREWAIT, -1);
  showDialog();
}

// The peer drops out of the departures without a decision (it answered
// again, or the host chose to keep waiting for it).
void withdrawDeparture(int64_t peer) {
  silentSeconds[peer] = 0;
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

// The host hears of a seated player's silence: the player is asked about
// (or waits its turn), its cause and time in the dialog. A player whose
// connection closed is asked about for that, and a decided match asks
// nothing.
void hostHearsSilence(int64_t peer, int64_t seconds) {
  const MULTIPLAYERHOSTMATCH& match = PRESENTATION.HOSTMATCH;
  if (!hostedMatch() || !matchUndecided() || peer < 0 || peer > DEPARTURELASTPEER || match.PEERBOUND[peer] == 0 ||
      match.PEERDEPARTED[peer] != 0)
    return;
  const bool known = CLIENTDEPARTUREWAITS(peer);
  if (known && silentSeconds[peer] == 0) return;  // already asked about for its closed connection
  silentSeconds[peer] = seconds < 1 ? 1 : seconds;
  const int64_t noted = known ? CLIENTDEPARTUREKNOWN : CLIENTNOTEDEPARTURE(peer);
  if (noted == CLIENTDEPARTUREREFUSED) {
    silentSeconds[peer] = 0;
    return;
  }
  if (peer == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) askAboutDeparture();
  if (known) return;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = silenceText(playerOf(peer), silentSeconds[peer]);
  SOUNDEFFECTSPLAYCUE(SOUNDCUEDISCONNECT);
}

void hostHearsAgain(int64_t peer) {
  if (peer < 0 || peer >= MULTIPLAYERMAXPEERS || silentSeconds[peer] == 0) return;
  withdrawDeparture(peer);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = playerOf(peer) + " answered again.";
}

void clientHearsSilence(int64_t seconds) {
  if (!matchUndecided()) return;
  const bool first = hostSilentSeconds == 0;
  hostSilentSeconds = seconds < 1 ? 1 : seconds;
  askAboutHost();
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = silenceText("The host", hostSilentSeconds);
  if (first) SOUNDEFFECTSPLAYCUE(SOUNDCUEDISCONNECT);
}

void clientHearsAgain() {
  if (hostSilentSeconds == 0) return;
  hostSilentSeconds = 0;
  CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "The host answered again.";
}

}  // namespace

bool CLIENTDEPARTUREWAITS(int64_t peer) {
  if (peer < 0) return false;
  if (peer == OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) return true;
  for (int64_t i = 0; i < OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT; ++i)
    if (OPERATIONSSTATE.MULTIPLAYERDEPARTURES.PEERS[i] == peer) return true;
  return false;
}

int64_t CLIENTNOTEDEPARTURE(int64_t peer) {
  if (peer < 0 || peer > DEPARTURELASTPEER) return CLIENTDEPARTUREREFUSED;
  if (CLIENTDEPARTUREWAITS(peer)) return CLIENTDEPARTUREKNOWN;
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0) {
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = peer;
    departureRefusal.clear();
    askAboutDeparture();
    return CLIENTDEPARTUREASKED;
  }
  MULTIPLAYERDEPARTUREQUEUE& queue = OPERATIONSSTATE.MULTIPLAYERDEPARTURES;
  if (queue.COUNT >= MULTIPLAYERDEPARTURECAPACITY) return CLIENTDEPARTUREREFUSED;
  queue.PEERS[queue.COUNT++] = peer;
  return CLIENTDEPARTUREQUEUED;
}

bool CLIENTDEPARTUREDECIDED() {
  MULTIPLAYERDEPARTUREQUEUE& queue = OPERATIONSSTATE.MULTIPLAYERDEPARTURES;
  departureRefusal.clear();
  const int64_t decided = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  if (decided >= 0 && decided < MULTIPLAYERMAXPEERS) silentSeconds[decided] = 0;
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
  forgetNotice();
  for (int64_t& seconds : silentSeconds) seconds = 0;
  hostSilentSeconds = 0;
  OPERATIONSSTATE.MULTIPLAYERDEPARTURES = MULTIPLAYERDEPARTUREQUEUE{};
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
  departureRefusal.clear();
  CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
}

void CLIENTDEPARTUREENDSMATCH(void (*entermainmenu)()) {
  CLIENTDEPARTURESCLEAR();
  if (entermainmenu) entermainmenu();
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "The match was ended.";
}

void CLIENTDEPARTUREREFUSEDDECISION(std::string_view reason) {
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0) return;
  departureRefusal = reason;
  askAboutDeparture();
}

bool CLIENTDEPARTUREREMOVEOFFERED() {
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  if (peer < 0 || peer > DEPARTURELASTPEER) return false;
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
  const int64_t peer = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  if (peer < 0) return;
  if (peer < MULTIPLAYERMAXPEERS && silentSeconds[peer] > 0 && GUI_BUTTONPRESSED(DEPARTUREWAIT)) {
    // The worker tells again once the player has been silent for another
    // whole limit from now.
    (void)MULTIPLAYERNETWORKWORKERKEEPWAITING(OPERATIONSSTATE.MULTIPLAYERWORKER, peer);  // peer 0..6 is taken
    withdrawDeparture(peer);
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Waiting for " + playerOf(peer) + ".";
    return;
  }
  askAboutDeparture();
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

bool CLIENTHOSTSILENCELEAVES() {
  if (hostSilentSeconds == 0 || PRESENTATION.MULTIPLAYERHOSTROLE) return false;
  if (GUI_BUTTONPRESSED(DEPARTUREEND)) {
    hostSilentSeconds = 0;
    CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
    return true;
  }
  if (GUI_BUTTONPRESSED(DEPARTUREWAIT)) {
    (void)MULTIPLAYERNETWORKWORKERKEEPWAITING(OPERATIONSSTATE.MULTIPLAYERWORKER, -1);  // -1 is taken
    hostSilentSeconds = 0;
    CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, false, true);
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Waiting for the host.";
  }
  return false;
}

void CLIENTDEPARTURENOTICEHEARD(const MULTIPLAYERLOBBYSTATE& start, const MULTIPLAYERLOBBYSTATE& heard) {
  std::vector<int64_t> waiting, toComputer, removed;
  bool changed = false;
  for (int64_t slot = 1; slot < MULTIPLAYERLOBBYSLOTS; ++slot) {
    const int64_t seat = seatOf(start, heard, slot);
    if (seat == SEATLEFT) waiting.push_back(slot);
    if (seat == seatsHeard[slot]) continue;
    changed = true;
    if (seat == SEATCOMPUTER) toComputer.push_back(slot);
    if (seat == SEATREMOVED) removed.push_back(slot);
    seatsHeard[slot] = seat;
  }
  if (!changed) return;
  decidedPart.clear();
  if (PRESENTATION.STANDALONEACTIVE) {
    // The crew shares one ship: a departed crew member's decision leaves the
    // ship where it was.
    std::vector<int64_t> gone = toComputer;
    gone.insert(gone.end(), removed.begin(), removed.end());
    std::sort(gone.begin(), gone.end());
    if (!gone.empty()) decidedPart = playersNamed(gone) + " left the bridge.";
    toComputer.clear();
    removed.clear();
  }
  if (!toComputer.empty())
    decidedPart = playersNamed(toComputer) + " left; the computer took over " +
                  (toComputer.size() == 1 ? "their ship." : "their ships.");
  if (!removed.empty())
    decidedPart += (decidedPart.empty() ? "" : " ") + playersNamed(removed) + " left; the host took " +
                   (removed.size() == 1 ? "their ship" : "their ships") + " out of play.";
  waitingPart = waiting.empty() ? std::string() : playersNamed(waiting) + " left; the host is deciding.";
  decidedPhase = OPERATIONSSTATE.CLIENTGAMESTATE.PHASE;
  decidedTurnEnd = OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE;
  joinNotice();
}

const std::string& CLIENTDEPARTURENOTICE() { return departureNotice; }

void CLIENTDEPARTURENOTICEMOVEDON() {
  if (sameStage(OPERATIONSSTATE.CLIENTGAMESTATE)) return;
  decidedPart.clear();
  joinNotice();
}

void MULTIPLAYERSENDLOBBYTOPEERS(MULTIPLAYERNETWORKWORKER& worker, const MULTIPLAYERLOBBYSTATE& lobby) {
  if (worker.mode != MULTIPLAYERWORKERHOST) return;
  for (int64_t peer = 0; peer <= DEPARTURELASTPEER; ++peer) {
    if (!MULTIPLAYERNETWORKWORKERPEERCONNECTED(worker, peer)) continue;
    MULTIPLAYERLOBBYSTATE copy = lobby;
    std::vector<uint8_t> payload;
    if (!MULTIPLAYERLOBBYSETASSIGNEDSLOT(copy, peer + 1) || !MULTIPLAYERLOBBYENCODE(copy, payload)) continue;
    (void)MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDLOBBY, peer, payload);  // a full queue drops this copy only
  }
}

bool CLIENTHOSTPEERDEPARTED(MULTIPLAYERHOSTMATCH& match, int64_t peer) {
  if (!MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED(match, peer)) return false;
  // A silent player whose connection then closed is asked about for that:
  // there is nothing left to wait for.
  silentSeconds[peer] = 0;
  const int64_t slot = match.PEERSLOT[peer];
  MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  if (slot >= 1 && slot < lobby.SLOTCOUNT && slot < MULTIPLAYERLOBBYSLOTS &&
      MULTIPLAYERLOBBYSETSLOT(lobby, slot, lobby.SLOTCONTROLLER[slot], lobby.SLOTTEAM[slot], 0, 0,
                              lobby.SLOTVALUE[slot]))
    MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, lobby);
  return true;
}
