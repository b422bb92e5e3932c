// The departures the host decides on: when several players leave, the first
// is asked about in the disconnect dialog (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER) and the
// others wait in OPERATIONSSTATE.MULTIPLAYERDEPARTURES, in the order they left, each asked
// about in turn as soon as the decision before it was applied. The dialog
// stays up until the last one is decided, so no departed player's ship is
// played or waited on without a decision.
//
// The dialog offers only what the match accepts now: "Remove Player" while
// the lobby runs, on a shared bridge, and during the operations phase of a
// hosted match while the player still has a ship in play; otherwise it is
// disabled and the detail says what is left. A decision refused anyway is
// said inside the dialog, where the host is looking.
//
// The queue holds eight peers (more than the seven a host seats); a peer is
// held once, and a departure beyond the eighth is refused. Main thread only;
// without the dialog's widgets the queue still works and nothing is shown.
//
// A player silent for the worker's limit is asked about in the same dialog,
// with its cause and the choice to keep waiting for it; a joined player
// whose host fell silent is asked in it whether to leave.
//
// A joined player learns of the others' departures from the lobby the host
// sends during the match, read beside the lobby the match started with:
// while the host decides, "Player 3 left; the host is deciding."; once it has
// decided, what became of that player's ship, until the match moves on to
// another phase or the turn's end.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "multiplayer/hostmatch.h"
#include "multiplayer/lobby.h"
#include "multiplayer/worker.h"

// Results of CLIENTNOTEDEPARTURE.
enum : int64_t {
  CLIENTDEPARTUREREFUSED = 0,  // the queue is full: nothing changed
  CLIENTDEPARTUREASKED = 1,    // no decision was pending: this peer is asked about now
  CLIENTDEPARTUREQUEUED = 2,   // it waits behind the departures before it
  CLIENTDEPARTUREKNOWN = 3,    // it was already waiting: nothing changed
};

// Notes a departed peer (0..6) for a decision; the dialog is shown for it
// when it is the one asked about. `cause` is the worker's
// (MULTIPLAYERGONECAUSE): it stays with the departure, and the dialog says
// it whenever that peer is asked about, on every screen.
int64_t CLIENTNOTEDEPARTURE(int64_t peer, MULTIPLAYERGONEREASON cause = MULTIPLAYERGONENONE);
// Whether the departure dialog (the host's decision, or a joined player's
// "No answer") is shown: while it is, it is the question that takes input,
// and no other is opened over it by the match screens.
[[nodiscard]] bool CLIENTDEPARTUREDIALOGSHOWN();
// True when the peer is asked about or waits for its turn.
[[nodiscard]] bool CLIENTDEPARTUREWAITS(int64_t peer);
// The decision on OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER was applied: the next departure
// is asked about in the same dialog, or, with none left, the dialog closes
// and OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER is -1. True when another is asked about.
bool CLIENTDEPARTUREDECIDED();
// Forgets every departure, hides the dialog and drops a player's notice
// (the match or the network ended).
void CLIENTDEPARTURESCLEAR();
// The host ends the match from the departure dialog: every departure
// forgotten, the dialog hidden, and the match left through `leave`, the one
// ending every other way the host ends a match takes (the players told, the
// host back where the match came from, told what became of it).
void CLIENTDEPARTUREENDSMATCH(void (*leave)());
// A refused decision: its reason in the dialog's detail until the next
// decision or the next departure asked about.
void CLIENTDEPARTUREREFUSEDDECISION(std::string_view reason);
// Whether "Remove Player" can be carried out on the peer asked about now.
[[nodiscard]] bool CLIENTDEPARTUREREMOVEOFFERED();
// Brings the shown dialog's offer and detail up to date with the match, and
// takes the host's choice to keep waiting for a silent player; the screens
// call it each frame before reading the dialog's buttons.
void CLIENTREFRESHDEPARTUREDIALOG();

// The worker's word on a connection's silence (worker.h), as the network
// step takes it: true when the message was one of the two, taken here. On
// the host a seated player silent for the limit is asked about like one
// who left, the cause in the dialog ("Player 3 has not answered for 30 s.")
// with "Keep Waiting" beside the decisions; a player heard again before the
// host decided drops out of the departures. A joined player whose host
// fell silent is asked whether to leave the match or keep waiting. A
// decided match asks nothing.
[[nodiscard]] bool CLIENTSILENCEHEARD(const MULTIPLAYERQUEUEMESSAGE& message);
// The hosted match's watch on the player whose turn it waits on (its
// allocation, or its orders during operations), each frame: any action of
// that player, or the match moving on, starts the wait again; once the
// player has taken no action for the no-action limit
// (MULTIPLAYERNOACTIONLIMITMS) it is asked about in the departure dialog
// with its cause ("Player 7 has not acted for 3 min.") and "Keep Waiting",
// which asks again only after another whole limit. A question about its lack
// of action is withdrawn once it acts. Nothing happens without the host's
// choice.
void CLIENTWATCHWAITEDPLAYER();
// The peer (0..6) whose turn the hosted match waits on now, or -1.
[[nodiscard]] int64_t CLIENTWAITEDPEER();
// The host asks, at any time, what to do with the player it waits on: the
// departure dialog for that player, its cause how long it has not acted.
// True when the dialog asks about it now or it waits its turn; false when
// the host waits on nobody or the departures are full.
bool CLIENTDECIDEONWAITEDPLAYER();
// The no-action limit in milliseconds (a test's, or a program's given one);
// 0 or less puts MULTIPLAYERNOACTIONLIMITMS back.
void CLIENTSETNOACTIONLIMIT(int64_t milliseconds);

// The lobby's line for the worker's word on a silence: "Player 3 has not
// answered for 30 s." (the host of a seated player; "The host …" for a
// joined player of its host), "Player 3 answered again." once heard;
// `shown` for any other message or one that does not read.
std::string CLIENTLOBBYSILENCETEXT(const MULTIPLAYERQUEUEMESSAGE& message, const std::string& shown);

// A joined player's answer to its silent host: true when it chose to leave
// (the caller ends the match's local side); "Keep Waiting" closes the
// question until the worker tells again.
[[nodiscard]] bool CLIENTHOSTSILENCELEAVES();

// A joined player's program heard the host's lobby during the match: when
// a seat changed, the notice tells what the host has just decided and then
// the departures it still decides on; otherwise it stays as it was.
void CLIENTDEPARTURENOTICEHEARD(const MULTIPLAYERLOBBYSTATE& start, const MULTIPLAYERLOBBYSTATE& heard);
// What the player is told of departures now; empty when nothing.
const std::string& CLIENTDEPARTURENOTICE();
// The host's next events were taken: once they have brought the match to
// another stage than the one the decision was heard in (another phase, or
// the turn's end), what the host decided is dropped from the notice; the
// departures still waiting stay.
void CLIENTDEPARTURENOTICEMOVEDON();

// The host sends each connected peer its own copy of the lobby (its
// assigned slot set in it); a copy that cannot be encoded or queued is
// dropped for that peer alone. Nothing is sent unless the worker hosts.
void MULTIPLAYERSENDLOBBYTOPEERS(MULTIPLAYERNETWORKWORKER& worker, const MULTIPLAYERLOBBYSTATE& lobby);
// A connection closed during a hosted match: true, as
// MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED, when it was a seated player's;
// the players are then told at once through the lobby, the departed slot
// shown as no longer connected while the host decides. Its cause goes with
// the departure's note (CLIENTNOTEDEPARTURE).
[[nodiscard]] bool CLIENTHOSTPEERDEPARTED(MULTIPLAYERHOSTMATCH& match, int64_t peer);
