// The departures the host decides on; see departures.h.
#include "client/operations/departures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/clienthooks.h"
#include "client/clientshared.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "multiplayer/wire.h"
#include "rules/rules.h"

namespace {

constexpr const char* DEPARTUREBACKDROP = "multiplayer_disconnect_backdrop_fill";
constexpr const char* DEPARTUREDETAIL = "multiplayer_disconnect_detail";
constexpr const char* DEPARTUREREMOVE = "multiplayer_disconnect_remove";
constexpr int64_t DEPARTURELASTPEER = 6;  // player 8

constexpr const char* OFFERSEVERYTHING = "Choose what to do with their slot.";
constexpr const char* OFFERSNOREMOVAL = "Transfer to CPU or end the match.";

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

// The detail and the offer for the peer asked about, and the dialog shown.
void askAboutDeparture() {
  const bool remove = CLIENTDEPARTUREREMOVEOFFERED();
  const std::string said = departureRefusal.empty() ? (remove ? OFFERSEVERYTHING : OFFERSNOREMOVAL) : departureRefusal;
  SETLABELCAPTION(DEPARTUREDETAIL,
                  "Player " + std::to_string(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER + 2) + " disconnected. " + said);
  SETWIDGETENABLED(DEPARTUREREMOVE, remove ? -1 : 0);
  CLIENTSETBACKDROPDIALOGACTIVE(DEPARTUREBACKDROP, true, true);
  // Placed for the canvas before the frame that shows it is drawn.
  if (CLIENTHOOK.LAYOUTDISCONNECT) CLIENTHOOK.LAYOUTDISCONNECT();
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
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0) return;
  askAboutDeparture();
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
  joinNotice();
}

const std::string& CLIENTDEPARTURENOTICE() { return departureNotice; }

void CLIENTDEPARTURENOTICEMOVEDON() {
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
  const int64_t slot = match.PEERSLOT[peer];
  MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  if (slot >= 1 && slot < lobby.SLOTCOUNT && slot < MULTIPLAYERLOBBYSLOTS &&
      MULTIPLAYERLOBBYSETSLOT(lobby, slot, lobby.SLOTCONTROLLER[slot], lobby.SLOTTEAM[slot], 0, 0,
                              lobby.SLOTVALUE[slot]))
    MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, lobby);
  return true;
}
