// What the lobby screen's files share, internal to them: the lobby's words,
// the steps every stage takes (lobbyscreen.cpp), the host (lobbyhost.cpp),
// the joined player (lobbyjoin.cpp), the LAN scan (lobbyscan.cpp) and the
// match start (lobbystart.cpp). Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/discovery.h"
#include "multiplayer/lobby.h"
#include "multiplayer/queue.h"
#include "multiplayer/seats.h"

namespace lobbyscreen {

// What a joining player asks the host: the discovery request with the seats
// it may take ("discovery host=Vardane Command slots=8").
inline std::string joinRequest() {
  return "discovery host=" + std::string(MULTIPLAYERLOBBYDEFAULTHOSTNAME) + " slots=" + std::to_string(MULTIPLAYERSEATS);
}

// The lobby's messages.
constexpr std::string_view FOUNDNONE = "No Vardane Command hosts answered the LAN scan.";
constexpr std::string_view SCANREFUSED = "Enter a valid IPv4 /24 range before scanning.";
constexpr std::string_view HOSTREFUSED = "Could not start the native TCP host worker.";
constexpr std::string_view CLIENTREFUSED = "Could not start the native TCP client worker.";
constexpr std::string_view JOINFAILED = "Could not join.";
constexpr std::string_view CLIENTWAITING = "Client worker started. Waiting for the host lobby response.";
constexpr std::string_view CLIENTUNQUEUED = "Client worker started, but discovery could not be queued.";
constexpr std::string_view READYSENT = "Ready state sent to the host.";
constexpr std::string_view READYUNQUEUED = "The ready state could not be queued.";
constexpr std::string_view NOTREADY = "Every human player must be ready before starting.";
constexpr std::string_view NOSLOTS = "The lobby must contain one to eight active slots.";
constexpr std::string_view TEAMOUTOFRANGE = "Every active slot's team must be 0 to 7 before starting.";
constexpr std::string_view HOSTMATCHFAILED = "The host match could not be initialized.";
constexpr std::string_view MAPFAILED = "The selected .VDM network map could not be loaded.";
constexpr std::string_view SHIPCOUNTFAILED = "The map ship count must match the active lobby slots.";
constexpr std::string_view LOCALFAILED = "The host command slot could not be assigned.";
constexpr std::string_view CPUFAILED = "A CPU slot could not be assigned a ship.";
constexpr std::string_view PEERFAILED = "A connected player could not be assigned a ship.";
constexpr std::string_view NOTJOINED = "Every human slot needs a joined player before starting.";
constexpr std::string_view MAPNOTSENT = "The authored map could not be sent. Try starting the match again.";
constexpr std::string_view STARTUNQUEUED = "The start message could not be queued.";
constexpr std::string_view HOSTSTARTED = "Match started. Host authority is active.";
constexpr std::string_view MATCHRUNNING = "A match is already running on this host.";
constexpr std::string_view NOLOBBYDATA = "No lobby data available yet.";
constexpr std::string_view LOBBYRESENT = "Lobby sent to the connected players.";
constexpr std::string_view LOBBYFULL = "The lobby is full. Extra peer refused.";
constexpr std::string_view SLOTAWAITSDECISION = "That player's slot awaits the host's decision. The new peer was refused.";
constexpr std::string_view CONNECTIONSBUSY =
    "Every connection was in use by peers that have not joined. Extra peer refused.";
constexpr std::string_view IDLECLOSED = "A connection that never asked to join was closed.";
constexpr std::string_view SCANANSWERED = "A LAN scan was answered and its connection closed.";
constexpr std::string_view TURNINGAWAY =
    "Turning connections away: one that had not asked to join was closed to make room.";
// What a player turned away is told.
constexpr std::string_view TOLDFULL = "The lobby is full.";
constexpr std::string_view TOLDBUSY = "Every connection is in use. Join again in a few seconds.";
constexpr std::string_view TOLDDECIDING = "The host decides on a player who left. Join again in a moment.";
// A refusal carries at most the discovery name limit: a longer one would
// not reach the player at all.
static_assert(TOLDFULL.size() <= MULTIPLAYERDISCOVERYNAMELIMIT && TOLDBUSY.size() <= MULTIPLAYERDISCOVERYNAMELIMIT &&
              TOLDDECIDING.size() <= MULTIPLAYERDISCOVERYNAMELIMIT);
constexpr std::string_view HOSTDECISION = "A player disconnected. Host decision required.";
constexpr std::string_view STUCKDECISION = "A player stopped reading and was disconnected. Host decision required.";
constexpr std::string_view HOSTCLOSED = "The connection to the host was closed. Press Join to connect again.";
constexpr std::string_view DISCOVERYQUEUED = "Discovery received. Lobby state queued.";
constexpr std::string_view DISCOVERYINVALID = "Discovery received, but the lobby state was invalid.";
constexpr std::string_view READINESSUPDATED = "Player readiness updated.";
constexpr std::string_view UPDATEINVALID = "The player lobby update was invalid.";
constexpr std::string_view LOBBYINVALID = "The received lobby state was invalid.";
constexpr std::string_view MAPRECEIVED = "Host map received. Poll for the match start.";
constexpr std::string_view MAPINVALID = "The host sent an invalid map.";
constexpr std::string_view CLIENTSTARTED = "Match started. Waiting for host commands.";
constexpr std::string_view CLIENTSTARTFAILED = "The client map could not be initialized or matched the lobby slots.";


// ---- The steps every stage takes (lobbyscreen.cpp) ----
void setStatus(std::string_view text);
int64_t readPort();
// A stopped worker keeps its last mode: only a running one gives the role.
bool workerRunning();
bool isHost();
bool isClient();
bool slottedPeer(int64_t peer);
bool onTrainingMap(const MULTIPLAYERLOBBYSTATE& lobby);
// A connection took its slot through its own join: only then is it a player
// whose end the host must decide on.
bool joinedPlayer(int64_t peer);
void stopNetwork();

// ---- The host (lobbyhost.cpp) ----
// The host's lobby starts from its own slot and, on an authored map, the
// map's CPU slots.
void fillHostLobby(const std::string& address);
void hostButton();
// A connection beyond the seats is not refused yet: it may be a LAN scan's
// probe, which the worker answers, and one that asks to join is told why it
// cannot (hostJoin); one that says nothing is closed by the worker.
void hostPeerConnected(int64_t peer);
void hostPeerDisconnected(int64_t peer, const std::vector<uint8_t>& payload);
// A report of a connection that holds no seat: a new connection, or the end
// of one that never joined. The lobby takes these without spending a
// frame's message on them, so that however fast connections come and go
// the players' own messages wait behind none of them.
bool hostUnseatedReport(const MULTIPLAYERQUEUEMESSAGE& message);
void hostJoin(const MULTIPLAYERQUEUEMESSAGE& message);
// A peer's copy is trusted for its sender's ready flag alone, and only from
// the player who joined that slot.
void hostLobbyUpdate(const MULTIPLAYERQUEUEMESSAGE& message);
// The host's own edits of the slots and the map reach the joined players in
// the frame they are made, not with the next lobby a peer's Ready causes.
// While a departure waits the controls are disabled and nothing changes.
void hostEdits();
// The host's team fields are read as they are typed; a field the host has
// left shows the team the lobby took from it, so that a number outside 0 to
// 8, or none, does not stay on the host's screen as a team the players do
// not have. The field being typed in is left alone.
void settleLeftTeamField();

// ---- The joined player (lobbyjoin.cpp) ----
void joinButton();
void readyButton();
std::string lobbyReceived();
void clientLobby(const MULTIPLAYERQUEUEMESSAGE& message);
// Back to the lobby's start, offline, with the reason on the status line.
void clientOffline(std::string_view reason);
// The host refused the join. Any other NETWIREKINDDISCOVERY message is the
// host's advertisement and changes nothing.
void clientJoinRefused(const MULTIPLAYERQUEUEMESSAGE& message);
void clientMapBytes(const MULTIPLAYERQUEUEMESSAGE& message);

// ---- The LAN scan (lobbyscan.cpp) ----
void scanCompletion();
void scanButton();

// ---- The match start (lobbystart.cpp) ----
// The match's heading is its own: the map's name, or "Training" on the
// training map, never the last match's.
void enterMatchScreen(bool training);
// A start the worker refused at once, with its cause when it kept one.
std::string refusedStart(std::string_view refused, const std::string& address, int64_t port);
// A host that could not listen, or a join that could not connect, ends its
// worker on its own: the lobby is offline again and says why.
void startFailure();
// The teams a match holds: 0 to 7. The lobby takes 8 as well, which no
// session (and so no snapshot) could carry.
bool teamsFitTheMatch(const MULTIPLAYERLOBBYSTATE& lobby);
// The training fleet starts every ship on team 0. Host and players then give
// each ship its slot's lobby team by the one rule that seats the ships, from
// the lobby the match started with, so every program holds the same match
// (and checksum) and the match is decided only when one team is left.
void giveLobbyTeams(const MULTIPLAYERLOBBYSTATE& lobby, GAMESTATE& state);
void startButton();

}  // namespace lobbyscreen
