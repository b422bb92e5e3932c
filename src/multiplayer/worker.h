// The network worker and the host state. The worker moves packets between
// the sessions of a match and the frame loop, so that the frame loop never
// waits on the network: one worker thread polls, sends what was queued and
// then waits on its sockets and on a wake-up descriptor together, cycle after
// cycle, and on a host an accept thread fills up to eight peer connections.
// A send, a new connection or a stop wakes the worker at once, and so does a
// byte from any peer; with nothing to do it looks again after one 10 ms
// cycle. Waking early changes nothing a peer sees: it only makes an order
// reach the others sooner. Where no wake-up descriptor can be had the worker
// keeps its plain cycle. The frame loop only queues outbound messages,
// takes inbound ones, asks for counts, sets the LAN advertisement, removes
// peers and stops the worker.
//
// A connection that ends, or whose write fails, is closed at once and
// reported inbound as QUEUECONTROLPEERDISCONNECTED with its index. A new
// connection takes the lowest slot nobody is connected to, except that a
// player's slot (a connection that asked to join) goes to a new connection
// only when no other is free, until the frame loop removes that peer: the
// host still decides on the player who left, and that decision, made on the
// index, must not fall on whoever connects next. A connection that never
// asked to join (a port check, a LAN scan's probe) leaves nothing behind.
//
// Every connection that holds no seat lives by one rule: it is closed by the
// worker within the hello limit, whatever it said first. One that asked the
// LAN scan's question is answered and closed at once, reported gone with the
// cause MULTIPLAYERGONESCANNED (at the hello limit when its answer could not
// go out at once); one that has not asked to join within the hello limit is
// closed then and reported gone with the cause MULTIPLAYERGONEIDLE, so that
// connections that only connect or only send keep-alives hold no seat. The
// scan's question and the join are each answered once a connection: said
// again on it, they are neither answered again nor passed on, in the lobby
// and in a running match alike (a player's join said again is no new join
// for the match to refuse, and the player stays connected).
//
// Each connection gets a fair share of the host's reading: the worker reads
// the peers in turn, starting each cycle one further on, and leaves a peer's
// bytes unread (its own socket holds them back) while the frame loop has
// not yet taken MULTIPLAYERINBOUNDSHARE of its packets, so that one peer that
// sends fast cannot fill the inbound queue before anyone else's join, leave
// or ready, nor keep out the reports of new and closed connections.
//
// Silence is measured from each connection's own lines: a line counts when
// it ends, so a slow but live peer is never taken for a frozen one, while a
// line that does not end within the limit (a byte trickled now and then) is
// silence. The keep-alive proves the program alive, not its network thread:
// each side writes an empty line (which every reader skips) to a connection
// it has written nothing to for a sixth of the silence limit only when the
// frame loop has said since that connection was last written that it plays
// on (MULTIPLAYERNETWORKWORKERALIVE). A program whose frame loop hangs while
// its network thread runs therefore falls silent to its peers. A connection
// that has ended no line for the limit is reported inbound as
// QUEUECONTROLPEERSILENT (its index, or -1 for a client's host), again after
// each further limit of silence, and as QUEUECONTROLPEERHEARD once it ends a
// line again; the connection itself stays open, for the frame loop to decide
// on.
//
// A full inbound queue holds the peers back: the worker reads no peer while
// it is full, and a packet it has read that no longer fits (the accept
// thread's report of a new connection took the last place) stays with its
// peer and goes in first on a later cycle, before that peer is read again.
// A peer the frame loop removes takes its held packet with it, as it takes
// the bytes still unread on its connection. No report is lost to a full
// queue either: a connection's, a silent peer's heard again, or a client's
// end after a failed write is made on a later cycle, a connection's before
// anything of that peer.
//
// While every place is taken, a connection waiting at the listener is made
// room for: the worker closes the connection that holds no seat to go
// first, one of the address that holds the most such connections, of those
// one that has sent nothing, the oldest first. It is told
// MULTIPLAYERTOLDCROWDED and reported gone with the cause
// MULTIPLAYERGONECROWDED. A program that reconnects as soon as it is closed
// thus holds no place a newcomer needs, and a newcomer whose join comes in
// its first moments has spoken (and is read) before it is the one to go. A
// player's place is never given up for anyone: with every place held by
// players, further connections wait in the listener's backlog.
#pragma once
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/codenumber.h"
#include "multiplayer/queue.h"
#include "multiplayer/session.h"
#include "multiplayer/tcpdevice.h"

constexpr int64_t MULTIPLAYERWORKERCYCLEMS = 10;
constexpr int64_t MULTIPLAYERCLIENTFILEHINTFIRST = TCPDEVICEPREFERREDFIRST;      // 200
constexpr int64_t MULTIPLAYERCLIENTFILEHINTLAST = TCPDEVICEPREFERREDLAST - 1;    // 207
constexpr int64_t MULTIPLAYERWAKEUPFILE = TCPDEVICEPREFERREDLAST;                // 208

// How long a connection may send nothing before the frame loop is told, and
// how many keep-alives a side writes within that time while it sends
// nothing else.
constexpr int64_t MULTIPLAYERSILENCELIMITMS = 30000;
constexpr int64_t MULTIPLAYERKEEPALIVESPERLIMIT = 6;
// How long a stopping worker lets what is still queued for its connections
// go out before it closes them.
constexpr int64_t MULTIPLAYERDRAINMS = 1000;
// How long a new connection may take to ask to join.
constexpr int64_t MULTIPLAYERHELLOLIMITMS = 5000;
// What a connection closed to make room is told (it may be a player whose
// join had not come yet).
constexpr std::string_view MULTIPLAYERTOLDCROWDED = "The host is turning connections away. Join again in a moment.";
// How many of one peer's packets the inbound queue holds at most: eight
// peers' shares leave room for the worker's own reports.
constexpr int64_t MULTIPLAYERINBOUNDSHARE = 6;
// How long the host waits on a player who keeps alive but gives no order on
// its own turn before it asks what to do ("Player 7 has not acted for 3
// min."); the host's frame loop measures it, since only it knows whose turn
// it is. A thinking player is never cut off without the host's choice.
constexpr int64_t MULTIPLAYERNOACTIONLIMITMS = 3 * 60 * 1000;
// The start's own refusal of a port outside 1 to 65535.
constexpr int64_t MULTIPLAYERWORKERERRORPORT = ERANGE;

// What a worker runs as; never written to bytes.
enum class MULTIPLAYERWORKERMODE : int64_t {
  MULTIPLAYERWORKEROFF = 0,
  MULTIPLAYERWORKERHOST = 1,
  MULTIPLAYERWORKERCLIENT = 2,
};
using enum MULTIPLAYERWORKERMODE;
static_assert(sizeof(MULTIPLAYERWORKERMODE) == sizeof(int64_t));

// Why a host's worker closed a connection itself, as the one-byte payload
// of that connection's QUEUECONTROLPEERDISCONNECTED; a connection that ended
// or failed on its own is reported without a payload (no reason). A reason
// becomes a number only in that byte, through MULTIPLAYERGONEREASONFROMNUMBER
// and MULTIPLAYERGONEREASONNUMBER.
enum class MULTIPLAYERGONEREASON : int64_t {
  MULTIPLAYERGONENONE = 0,
  MULTIPLAYERGONEIDLE = 1,     // it did not ask to join within the hello limit
  MULTIPLAYERGONESTUCK = 2,    // it read too little of what the host wrote (see tcpdevice.h)
  MULTIPLAYERGONESCANNED = 3,  // it asked the LAN scan's question and had its answer
  MULTIPLAYERGONECROWDED = 4,  // it had not asked to join and was the one to go to make room
};
using enum MULTIPLAYERGONEREASON;
static_assert(sizeof(MULTIPLAYERGONEREASON) == sizeof(int64_t));
// The reason a number read from the payload stands for: false, reason
// untouched, for a number no reason has.
[[nodiscard]] constexpr bool MULTIPLAYERGONEREASONFROMNUMBER(int64_t number, MULTIPLAYERGONEREASON& reason) {
  return CODEFROMNUMBER(number, MULTIPLAYERGONENONE, MULTIPLAYERGONECROWDED, reason);
}
// The number the payload's byte carries for a reason.
constexpr int64_t MULTIPLAYERGONEREASONNUMBER(MULTIPLAYERGONEREASON reason) { return CODENUMBER(reason); }
// The reason a QUEUECONTROLPEERDISCONNECTED carries; none for a payload
// that is not one byte a reason has.
MULTIPLAYERGONEREASON MULTIPLAYERGONECAUSE(const std::vector<uint8_t>& payload);

// One listener and eight peer sessions under one lock.
struct MULTIPLAYERHOSTSTATE {
  MULTIPLAYERSESSION listener;
  MULTIPLAYERSESSION peers[MULTIPLAYERMAXPEERS];
  // -1 from a player's end until the frame loop removes that peer. Only a
  // connection that asked to join (`joined`) is a player: one that only
  // asked the LAN scan's question (`probed`), or said nothing, sat in no
  // seat and leaves none behind.
  int64_t departed[MULTIPLAYERMAXPEERS] = {};
  int64_t probed[MULTIPLAYERMAXPEERS] = {};
  int64_t joined[MULTIPLAYERMAXPEERS] = {};
  // When each connection was accepted, on the steady clock: the hello limit
  // runs from here.
  int64_t acceptedAtMs[MULTIPLAYERMAXPEERS] = {};
  // -1 from a connection's accept until its QUEUECONTROLPEERCONNECTED is in
  // the inbound queue: the accept thread's report that the full queue could
  // not take, which the worker makes on a later cycle. Until then nothing
  // of that peer is read or reported.
  int64_t unreported[MULTIPLAYERMAXPEERS] = {};
  // Each connection's IPv4 address as one number (-1 when unknown): room
  // is made out of the address that holds the most connections first.
  int64_t peerAddress[MULTIPLAYERMAXPEERS] = {};
  // -1 while the accept thread finds every place taken and a connection
  // waiting at the listener: the worker makes room.
  int64_t crowded = 0;
  int64_t accepted = 0;
  MULTIPLAYERQUEUELOCK lock;
  int64_t lockReady = 0;

  MULTIPLAYERHOSTSTATE() = default;
  MULTIPLAYERHOSTSTATE(const MULTIPLAYERHOSTSTATE&) = delete;
  MULTIPLAYERHOSTSTATE& operator=(const MULTIPLAYERHOSTSTATE&) = delete;
  ~MULTIPLAYERHOSTSTATE();
};

// Not copyable: it owns threads and queues.
struct MULTIPLAYERNETWORKWORKER {
  MULTIPLAYERWORKERMODE mode = MULTIPLAYERWORKEROFF;
  std::string address;
  int64_t port = 0;
  MULTIPLAYERSHAREDWORD running;
  MULTIPLAYERSHAREDWORD stop;
  MULTIPLAYERSHAREDWORD sent;
  MULTIPLAYERSHAREDWORD failedSends;
  MULTIPLAYERSHAREDWORD errors;
  MULTIPLAYERSHAREDWORD sequenceErrors;
  int64_t threadStarted = 0;
  // Why the worker thread ended before it listened (host) or connected
  // (client): the device's error number, or MULTIPLAYERWORKERERRORPORT when
  // the start refused the port; 0 while neither happened.
  MULTIPLAYERSHAREDWORD startError;
  MULTIPLAYERSHAREDWORD listening;
  MULTIPLAYERSHAREDWORD acceptStop;
  MULTIPLAYERSHAREDWORD acceptRunning;
  // The silence limit; MULTIPLAYERSILENCELIMITMS unless a test shortens it.
  MULTIPLAYERSHAREDWORD silenceLimitMs{MULTIPLAYERSILENCELIMITMS};
  // The hello limit; MULTIPLAYERHELLOLIMITMS unless a test changes it (a
  // test whose raw peers speak without a hello lengthens it).
  MULTIPLAYERSHAREDWORD helloLimitMs{MULTIPLAYERHELLOLIMITMS};
  // When the frame loop last said it plays on, on the steady clock; 0 until
  // it first does.
  MULTIPLAYERSHAREDWORD aliveAtMs;
  // When each peer's (or the host's) silence was last reported; 0 while it
  // is not silent. The worker thread's alone.
  int64_t silenceToldMs[MULTIPLAYERMAXPEERS] = {};
  int64_t hostSilenceToldMs = 0;
  // Set by the frame loop (MULTIPLAYERNETWORKWORKERKEEPWAITING) for each
  // peer, the last for a client's host; the worker counts that silence's
  // next limit from its next cycle and clears the word.
  MULTIPLAYERSHAREDWORD waitAgain[MULTIPLAYERMAXPEERS + 1];
  // Each peer's packet that the full inbound queue could not take; kind 0
  // while none is held. The worker thread's alone.
  MULTIPLAYERQUEUEMESSAGE heldInbound[MULTIPLAYERMAXPEERS];
  // How many of each peer's packets wait in the inbound queue: the worker
  // counts each in before it goes in, the frame loop's poll counts it out.
  MULTIPLAYERSHAREDWORD inboundOf[MULTIPLAYERMAXPEERS];
  // The peer the host's next cycle reads first. The worker thread's alone.
  int64_t firstRead = 0;
  int wakeDescriptor = -1;  // an eventfd that a send or a stop signals; set while the thread runs
  std::vector<uint8_t> discoveryPayload;  // under the run-time I/O lock
  std::vector<uint8_t> joinRefusal;       // the same; empty while joins are open
  std::thread workerThread;
  std::thread acceptThread;
  MULTIPLAYERMESSAGEQUEUE outbound;
  MULTIPLAYERMESSAGEQUEUE inbound;
  MULTIPLAYERHOSTSTATE host;
  MULTIPLAYERSESSION client;

  MULTIPLAYERNETWORKWORKER() = default;
  MULTIPLAYERNETWORKWORKER(const MULTIPLAYERNETWORKWORKER&) = delete;
  MULTIPLAYERNETWORKWORKER& operator=(const MULTIPLAYERNETWORKWORKER&) = delete;
  ~MULTIPLAYERNETWORKWORKER();
};

// The worker thread's seams: how it reads one peer, and its wait at the end
// of each cycle. The slots hold the real procedures (MULTIPLAYERHOSTSTATEPOLL,
// MULTIPLAYERWORKERWAITFORWORK) from the start; a test that must act at the
// moment a packet has been read, as another thread could, or know that a
// cycle is over, puts its own in place before it starts a worker, and
// MULTIPLAYERWORKERSEAMRESET puts the real ones back once that worker has
// stopped.
struct MULTIPLAYERWORKERSEAMS {
  MULTIPLAYERPOLLRESULT (*HOSTSTATEPOLL)(MULTIPLAYERHOSTSTATE& state, int64_t index, NETWIREPACKET& out);
  void (*WAITFORWORK)(MULTIPLAYERNETWORKWORKER& worker);
};
extern MULTIPLAYERWORKERSEAMS MULTIPLAYERWORKERSEAM;
void MULTIPLAYERWORKERSEAMRESET();
// Waits until a peer sends, the frame loop queues, a connection arrives or
// the worker is stopped, and at most one cycle.
void MULTIPLAYERWORKERWAITFORWORK(MULTIPLAYERNETWORKWORKER& worker);

void MULTIPLAYERHOSTSTATEINITIALIZE(MULTIPLAYERHOSTSTATE& state);
[[nodiscard]] bool MULTIPLAYERHOSTSTATEOPEN(MULTIPLAYERHOSTSTATE& state, const std::string& address, int64_t port);
[[nodiscard]] bool MULTIPLAYERHOSTSTATEACCEPT(MULTIPLAYERHOSTSTATE& state, int64_t& index);
int64_t MULTIPLAYERHOSTSTATEBROADCAST(MULTIPLAYERHOSTSTATE& state, NETWIREKIND kind,
                                      const std::vector<uint8_t>& payload);
[[nodiscard]] MULTIPLAYERPOLLRESULT MULTIPLAYERHOSTSTATEPOLL(MULTIPLAYERHOSTSTATE& state, int64_t index,
                                                             NETWIREPACKET& out);
int64_t MULTIPLAYERHOSTSTATECONNECTEDCOUNT(MULTIPLAYERHOSTSTATE& state);
[[nodiscard]] bool MULTIPLAYERHOSTSTATEPEERCONNECTED(MULTIPLAYERHOSTSTATE& state, int64_t index);
[[nodiscard]] bool MULTIPLAYERHOSTSTATEREMOVEPEER(MULTIPLAYERHOSTSTATE& state, int64_t index);
void MULTIPLAYERHOSTSTATECLOSE(MULTIPLAYERHOSTSTATE& state);

void MULTIPLAYERNETWORKWORKERINITIALIZE(MULTIPLAYERNETWORKWORKER& worker);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERSTARTHOST(MULTIPLAYERNETWORKWORKER& worker, const std::string& address, int64_t port);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERSTARTCLIENT(MULTIPLAYERNETWORKWORKER& worker, const std::string& address, int64_t port);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERSTART(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERWORKERMODE mode,
                                                 const std::string& address, int64_t port);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERSEND(MULTIPLAYERNETWORKWORKER& worker, NETWIREKIND kind, int64_t peer,
                                                const std::vector<uint8_t>& payload);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERPOLL(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERQUEUEMESSAGE& out);
int64_t MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(MULTIPLAYERNETWORKWORKER& worker);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERPEERCONNECTED(MULTIPLAYERNETWORKWORKER& worker, int64_t index);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(MULTIPLAYERNETWORKWORKER& worker, const std::vector<uint8_t>& payload);
// While a match runs the host seats nobody new: a join request (a
// NETWIREKINDDISCOVERY message other than the LAN scan's request) is answered
// with the refusal (see discovery.h) carrying `reason`, is not passed on, and
// its connection is closed and reported gone; the scan is still answered. An
// empty reason opens joins again; a started worker begins with them open.
// False, and nothing changed, for a worker that is not a host or a reason the
// refusal cannot carry.
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERREFUSEJOINS(MULTIPLAYERNETWORKWORKER& worker, std::string_view reason);
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERREMOVEPEER(MULTIPLAYERNETWORKWORKER& worker, int64_t index);
// The frame loop (whatever plays the match) says it plays on: the worker
// writes keep-alives only while it keeps saying so, once a frame.
void MULTIPLAYERNETWORKWORKERALIVE(MULTIPLAYERNETWORKWORKER& worker);
// The frame loop waits on for a silent peer (0..7, or -1 for a client's
// host): its silence is reported again only after another whole limit from
// now, not from the last report. False for any other index.
[[nodiscard]] bool MULTIPLAYERNETWORKWORKERKEEPWAITING(MULTIPLAYERNETWORKWORKER& worker, int64_t peer);
void MULTIPLAYERNETWORKWORKERSTOPACCEPTING(MULTIPLAYERNETWORKWORKER& worker);
void MULTIPLAYERNETWORKWORKERSTOP(MULTIPLAYERNETWORKWORKER& worker);
// As MULTIPLAYERNETWORKWORKERSTOP, once what was queued before it is sent:
// the last words of a host that ends the match reach its players before the
// connections close. A queue that cannot take the stop stops at once.
void MULTIPLAYERNETWORKWORKERFINISH(MULTIPLAYERNETWORKWORKER& worker);

// Hands out the preferred file number for a newly initialised worker's
// client, 200 to 207 in turn, and moves on to the next.
int64_t MULTIPLAYERNEXTCLIENTFILEHINT();
