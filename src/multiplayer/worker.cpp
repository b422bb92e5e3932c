// The network worker and the host state; see worker.h.
#include "multiplayer/worker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "multiplayer/discovery.h"
#include "multiplayer/netclock.h"
#include "multiplayer/seats.h"
#include "multiplayer/tcpdevice.h"

namespace {

std::atomic<int64_t> nextClientFileHint{0};

void MULTIPLAYERWORKERSLEEP() { std::this_thread::sleep_for(std::chrono::milliseconds(MULTIPLAYERWORKERCYCLEMS)); }

// Tells a waiting worker that there is something to do. The eventfd only
// counts up, so a signal sent while the worker is busy is kept for its next
// wait; a failed write (the count at its limit) still leaves it readable.
void wakeWorker(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.wakeDescriptor < 0) return;
  const uint64_t one = 1;
  if (::write(worker.wakeDescriptor, &one, sizeof one) < 0) return;
}

// Empties the wake-up count after a wait, so that the next wait sleeps again.
void drainWake(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.wakeDescriptor < 0) return;
  uint64_t count = 0;
  if (::read(worker.wakeDescriptor, &count, sizeof count) < 0) return;
}

// Whether peer `index` has as many packets waiting for the frame loop as
// its share: its bytes are not read until the frame loop takes one.
bool shareTaken(const MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  return worker.inboundOf[index] >= MULTIPLAYERINBOUNDSHARE;
}

// One of peer `index`'s packets goes into the inbound queue: counted before
// it goes in, so that the frame loop, which may take it the moment it is in,
// never counts it out before it was counted in. False, and nothing counted,
// while the queue is full.
bool pushCounted(MULTIPLAYERNETWORKWORKER& worker, int64_t index, NETWIREKIND kind,
                 const std::vector<uint8_t>& payload) {
  worker.inboundOf[index].value.fetch_add(1);
  if (MULTIPLAYERMESSAGEQUEUEPUSH(worker.inbound, kind, index, payload)) return true;
  worker.inboundOf[index].value.fetch_sub(1);
  return false;
}

// Waits until a peer sends, the frame loop queues, a connection arrives or
// the worker is stopped, and at most one cycle. While the inbound queue is
// full the peers' sockets are left out, and so is that of a peer whose share
// of it is taken: their bytes cannot be taken yet, and waking for them would
// only spin.
void waitForWork(MULTIPLAYERNETWORKWORKER& worker) {
  int64_t files[MULTIPLAYERMAXPEERS] = {};
  int64_t count = 0;
  if (MULTIPLAYERMESSAGEQUEUECOUNT(worker.inbound) < MULTIPLAYERQUEUECAPACITY) {
    if (worker.mode == MULTIPLAYERWORKERHOST) {
      // Without the host state's lock no peer is read: the wait is then for
      // the wake descriptor alone.
      if (MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) {
        for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) {
          const MULTIPLAYERSESSION& peer = worker.host.peers[i];
          if (peer.connected != 0 && peer.streamFile != 0 && !shareTaken(worker, i)) files[count++] = peer.streamFile;
        }
        MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
      }
    } else if (worker.client.connected != 0 && worker.client.streamFile != 0) {
      files[count++] = worker.client.streamFile;
    }
  }
  if (worker.wakeDescriptor < 0) {
    MULTIPLAYERWORKERSLEEP();
    return;
  }
  if (TCPDEVICEWAITREADABLE(files, count, worker.wakeDescriptor, MULTIPLAYERWORKERCYCLEMS) < 0) {
    // The wait could not be made: keep the plain cycle rather than spin.
    MULTIPLAYERWORKERSLEEP();
    return;
  }
  drainWake(worker);
}

// A slot can take a new connection only when it is neither connected nor
// still holding a stream that nobody has closed yet.
bool slotFree(const MULTIPLAYERSESSION& peer) { return peer.connected == 0 && peer.streamFile == 0; }

// The lowest free peer slot that no departed player's decision waits on;
// else the lowest free one at all; -1 when all are taken. Only a player who
// asked to join is ever marked departed, so connections that never joined
// leave every slot as it was. Called under the lock.
int64_t lowestFreeSlot(const MULTIPLAYERHOSTSTATE& state) {
  int64_t fallback = -1;
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) {
    if (!slotFree(state.peers[i])) continue;
    if (state.departed[i] == 0) return i;
    if (fallback < 0) fallback = i;
  }
  return fallback;
}

// Closes peer `index` when it is connected or still holds a stream; under
// the lock.
bool removePeerLocked(MULTIPLAYERHOSTSTATE& state, int64_t index) {
  MULTIPLAYERSESSION& peer = state.peers[index];
  if (peer.connected == 0 && peer.streamFile == 0) return false;
  MULTIPLAYERSESSIONCLOSE(peer);
  if (state.accepted > 0) --state.accepted;
  return true;
}

// Wakes an accept that may be waiting on the listener.
void wakeListener(const std::string& address, int64_t port) {
  MULTIPLAYERSESSION wake;
  wake.preferredFile = MULTIPLAYERWAKEUPFILE;
  if (MULTIPLAYERCLIENTCONNECT(wake, address, port)) MULTIPLAYERSESSIONCLOSE(wake);
}

// The report of peer `index`'s connection, while it is still owed (see
// `unreported`): true once it is in or was made before, false while the
// inbound queue cannot take it. Either thread makes it, under the host
// state's lock, so it is made once and before anything else of that peer.
bool reportConnected(MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  if (!MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) return false;
  bool reported = worker.host.unreported[index] == 0;
  if (!reported && MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERCONNECTED, index)) {
    worker.host.unreported[index] = 0;
    reported = true;
  }
  MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
  return reported;
}

// Whether the accept last found every place taken with a newcomer waiting,
// and the worker has not yet looked for room.
bool crowdedNow(MULTIPLAYERHOSTSTATE& state) {
  if (!MULTIPLAYERQUEUELOCKENTER(state.lock)) return false;
  const bool crowded = state.crowded != 0;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  return crowded;
}

void MULTIPLAYERWORKERACCEPTHOST(MULTIPLAYERNETWORKWORKER& worker) {
  // Nothing is accepted before the starter has published the thread: a peer
  // reported connected always finds the accept side running, so stopping the
  // accepts right after the first connection is never a no-op.
  while (worker.acceptRunning == 0 && worker.acceptStop == 0) std::this_thread::yield();
  // Looks taken since the last accept while a newcomer waits for room.
  int64_t waited = 0;
  while (worker.acceptStop == 0) {
    int64_t index = -1;
    if (MULTIPLAYERHOSTSTATEACCEPT(worker.host, index)) {
      waited = 0;
      // A report the full inbound queue cannot take stays owed: the worker
      // makes it on a later cycle, before it reads that peer.
      (void)reportConnected(worker, index);
      // The worker's next wait must include the new peer's socket.
      wakeWorker(worker);
      continue;
    }
    // Every place taken and a newcomer waiting: the worker makes room, and
    // the newcomer is taken a moment later, not a cycle. Where no room can
    // be made (every place a player's) the accept goes back to its cycle
    // rather than wake the worker every moment.
    if (crowdedNow(worker.host) && ++waited <= MULTIPLAYERWORKERCYCLEMS) {
      wakeWorker(worker);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    MULTIPLAYERWORKERSLEEP();
  }
}

void MULTIPLAYERWORKERACCEPTTHREADENTRY(MULTIPLAYERNETWORKWORKER* worker) { MULTIPLAYERWORKERACCEPTHOST(*worker); }

bool MULTIPLAYERWORKERSTARTACCEPTTHREAD(MULTIPLAYERNETWORKWORKER& worker) {
  worker.acceptStop = 0;
  try {
    worker.acceptThread = std::thread(MULTIPLAYERWORKERACCEPTTHREADENTRY, &worker);
  } catch (const std::system_error&) {
    return false;
  }
  worker.acceptRunning = -1;
  return true;
}

void joinAcceptThread(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.acceptRunning == 0) return;
  if (worker.acceptThread.joinable()) worker.acceptThread.join();
  worker.acceptRunning = 0;
}

// A connection that ended or whose write failed: reported, then closed. A
// player's slot stays marked departed for the frame loop's decision; a join
// the worker refused took no seat. A player's end that the full inbound
// queue cannot take (the accept thread may have taken the last place since
// the worker looked) leaves the connection ended but unclosed, so its slot
// goes to nobody, and the reaping reports it again on the next cycle: the
// frame loop always hears who left. A refused join is closed all the same.
void reportGone(MULTIPLAYERNETWORKWORKER& worker, int64_t index, bool seated,
                MULTIPLAYERGONEREASON cause = MULTIPLAYERGONENONE) {
  // The notice goes in while the host state is held, and the connection is
  // closed and its slot marked in the same hold: the frame loop removes a
  // peer under that lock, so it cannot act on the notice before the mark, and
  // no accept between the two takes the slot as one nobody decides on.
  const bool held = worker.host.lockReady != 0 && MULTIPLAYERQUEUELOCKENTER(worker.host.lock);
  std::vector<uint8_t> why;
  if (cause != MULTIPLAYERGONENONE) why.push_back(static_cast<uint8_t>(MULTIPLAYERGONEREASONNUMBER(cause)));
  if (!MULTIPLAYERMESSAGEQUEUEPUSH(worker.inbound, QUEUECONTROLPEERDISCONNECTED, index, why)) {
    if (seated) {
      if (held) MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
      return;
    }
    worker.errors = worker.errors + 1;
  }
  if (!held) return;
  (void)removePeerLocked(worker.host, index);  // a slot already closed is reported all the same
  // A player who also asked the scan's question is a player all the same.
  // A connection that was none leaves the mark as it found it: one that
  // took a departed player's slot because no other was free must not give
  // that slot to the next connection before the frame loop has decided.
  if (seated && worker.host.joined[index] != 0) worker.host.departed[index] = -1;
  worker.host.joined[index] = 0;
  MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
}

// A connection's hello: the LAN scan's question (`probed`) or a join
// (`joined`, which makes it a player whose end the host decides on). False
// for either said again on the same connection: it was answered once
// already, and the frame loop has it.
bool markGreeted(MULTIPLAYERNETWORKWORKER& worker, int64_t index, bool probe) {
  if (!MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) return true;
  const bool first = (probe ? worker.host.probed : worker.host.joined)[index] == 0;
  (probe ? worker.host.probed : worker.host.joined)[index] = -1;
  MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
  return first;
}

// Connections that have not asked to join within the limit are closed: a
// port check, a program that connects and never speaks, one that only sends
// keep-alives, or a scanner that asked its question and stays would
// otherwise hold a slot for as long as it likes. One whose connection is not
// yet reported, or whose packet is held, has spoken or waits on the queue,
// not on itself.
void closeUngreeted(MULTIPLAYERNETWORKWORKER& worker) {
  const int64_t now = MULTIPLAYERSTEADYMS();
  const int64_t limit = std::max<int64_t>(1, worker.helloLimitMs);
  bool idle[MULTIPLAYERMAXPEERS] = {};
  if (!MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) return;
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i)
    idle[i] = worker.host.peers[i].connected != 0 && worker.host.unreported[i] == 0 && worker.host.joined[i] == 0 &&
              worker.heldInbound[i].kind == NETWIREKINDNONE && now - worker.host.acceptedAtMs[i] >= limit;
  MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i)
    if (idle[i]) reportGone(worker, i, false, MULTIPLAYERGONEIDLE);
}

// Whether connection `index` has said anything at all: a line ended since
// its accept, or bytes waiting or begun. The worker thread's alone.
bool spoke(MULTIPLAYERNETWORKWORKER& worker, int64_t index, int64_t acceptedAtMs) {
  const MULTIPLAYERSESSION& peer = worker.host.peers[index];
  if (peer.heardAtMs > acceptedAtMs || !peer.lineBuffer.empty()) return true;
  MULTIPLAYERRUNTIMEIOENTER();
  const bool waiting = !TCPDEVICENOBYTEWAITING(peer.streamFile);
  MULTIPLAYERRUNTIMEIOLEAVE();
  return waiting;
}

// Of the connections marked in `among`, the one to go first: one in a
// seat before the last place (the newcomer takes the place it leaves), of
// those one of the address that holds the most of them, then one that has
// said nothing, the oldest first; -1 for none. A program that opens
// connections as fast as it can thus makes room out of its own first.
int64_t oneToGo(const bool* among, const bool* said, const int64_t* since, const int64_t* address) {
  int64_t rank[MULTIPLAYERMAXPEERS][4] = {};
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) {
    int64_t held = 0;
    for (int64_t j = 0; j < MULTIPLAYERMAXPEERS; ++j) held += among[j] && address[j] == address[i] ? 1 : 0;
    // Lower goes first.
    rank[i][0] = i <= MULTIPLAYERLASTSEATEDPEER ? 0 : 1;
    rank[i][1] = -held;
    rank[i][2] = said[i] ? 1 : 0;
    rank[i][3] = since[i];
  }
  int64_t chosen = -1;
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i)
    if (among[i] && (chosen < 0 || std::lexicographical_compare(rank[i], rank[i] + 4, rank[chosen], rank[chosen] + 4)))
      chosen = i;
  return chosen;
}

// A connection that holds no seat closed to make room: told why in its own
// hearing first, since it may be a player whose join had not come yet.
void closeCrowded(MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  static const std::vector<uint8_t> told = [] {
    std::vector<uint8_t> refusal;
    (void)MULTIPLAYERDISCOVERYENCODEREFUSAL(MULTIPLAYERTOLDCROWDED, refusal);
    return refusal;
  }();
  (void)MULTIPLAYERSESSIONSEND(worker.host.peers[index], NETWIREKINDDISCOVERY, told);  // closed either way
  reportGone(worker, index, false, MULTIPLAYERGONECROWDED);
}

// While every place is taken and a newcomer waits at the listener, one
// connection that holds no seat makes room for it. Only connections the
// frame loop knows of and whose packets are not held are closed, as at the
// hello limit.
void makeRoom(MULTIPLAYERNETWORKWORKER& worker) {
  bool open[MULTIPLAYERMAXPEERS] = {};
  bool said[MULTIPLAYERMAXPEERS] = {};
  int64_t since[MULTIPLAYERMAXPEERS] = {};
  int64_t address[MULTIPLAYERMAXPEERS] = {};
  if (!MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) return;
  const bool crowded = worker.host.crowded != 0 && lowestFreeSlot(worker.host) < 0;
  worker.host.crowded = 0;
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) {
    open[i] = crowded && worker.host.peers[i].connected != 0 && worker.host.unreported[i] == 0 &&
              worker.host.joined[i] == 0 && worker.heldInbound[i].kind == NETWIREKINDNONE;
    since[i] = worker.host.acceptedAtMs[i];
    address[i] = worker.host.peerAddress[i];
  }
  MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
  if (!crowded) return;
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) said[i] = open[i] && spoke(worker, i, since[i]);
  const int64_t going = oneToGo(open, said, since, address);
  if (going >= 0) closeCrowded(worker, going);
}

// Peers whose write failed keep their stream until someone closes it. One
// whose packet is still held is reported once that packet has gone in, so
// that the frame loop hears it before the end and under the right player;
// one whose connection is still unreported, once that report is in.
// A peer that stopped reading is reported with that cause: the host did not
// wait on it, and says why it let it go.
void reapFailedPeers(MULTIPLAYERNETWORKWORKER& worker) {
  bool failed[MULTIPLAYERMAXPEERS] = {};
  MULTIPLAYERGONEREASON cause[MULTIPLAYERMAXPEERS] = {};
  if (!MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) return;
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) {
    const MULTIPLAYERSESSION& peer = worker.host.peers[i];
    failed[i] = peer.connected == 0 && peer.streamFile != 0 && worker.heldInbound[i].kind == NETWIREKINDNONE &&
                worker.host.unreported[i] == 0;
    cause[i] = peer.writeError == TCPDEVICEERRORSTUCK ? MULTIPLAYERGONESTUCK : MULTIPLAYERGONENONE;
  }
  MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i)
    if (failed[i]) reportGone(worker, i, true, cause[i]);
}

// What the peers' windows did not take goes out as they read: once a cycle,
// and whenever the wait saw room for it. Only the worker thread writes to a
// connected peer, so the sessions are used without the host state's lock. A
// flush that fails leaves the session failed, for the reaping.
void flushWrites(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.mode != MULTIPLAYERWORKERHOST) {
    (void)MULTIPLAYERSESSIONFLUSH(worker.client);
    return;
  }
  for (MULTIPLAYERSESSION& peer : worker.host.peers)
    if (peer.connected != 0) (void)MULTIPLAYERSESSIONFLUSH(peer);
}

// Before the connections close: what is still queued for them gets a moment
// to go, so the last words of a match reach players who read; one that reads
// nothing holds the stop up no longer than the moment.
void drainWrites(MULTIPLAYERNETWORKWORKER& worker) {
  const int64_t until = MULTIPLAYERSTEADYMS() + MULTIPLAYERDRAINMS;
  for (;;) {
    bool drained = true;
    if (worker.mode == MULTIPLAYERWORKERHOST) {
      for (MULTIPLAYERSESSION& peer : worker.host.peers)
        if (peer.connected != 0 && !MULTIPLAYERSESSIONFLUSH(peer)) drained = false;
    } else if (!MULTIPLAYERSESSIONFLUSH(worker.client)) {
      drained = false;
    }
    if (drained || MULTIPLAYERSTEADYMS() >= until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A join while joins are closed: refused in the peer's own hearing and its
// connection closed, so that the joining program is told why instead of
// waiting for a lobby that never comes. True when the message was refused.
bool refuseJoin(MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  MULTIPLAYERRUNTIMEIOENTER();
  const std::vector<uint8_t> refusal = worker.joinRefusal;
  MULTIPLAYERRUNTIMEIOLEAVE();
  if (refusal.empty()) return false;
  (void)MULTIPLAYERSESSIONSEND(worker.host.peers[index], NETWIREKINDDISCOVERY, refusal);  // closed either way
  reportGone(worker, index, false);
  return true;
}

// A connection that asked the scan's question and is no player has had its
// answer: it is closed, unless the answer still waits for its window or its
// question waits in the full queue (the hello limit closes it then).
void closeAnsweredScan(MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  MULTIPLAYERSESSION& peer = worker.host.peers[index];
  if (!MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) return;
  const bool player = worker.host.joined[index] != 0;
  MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
  if (player || worker.heldInbound[index].kind != NETWIREKINDNONE || peer.connected == 0 ||
      !MULTIPLAYERSESSIONFLUSH(peer))
    return;
  reportGone(worker, index, false, MULTIPLAYERGONESCANNED);
}

// The packet held for peer `index` into the inbound queue; false, still
// held, while the queue is full.
bool deliverHeld(MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  MULTIPLAYERQUEUEMESSAGE& held = worker.heldInbound[index];
  if (!pushCounted(worker, index, held.kind, held.payload)) return false;
  held = MULTIPLAYERQUEUEMESSAGE{};
  return true;
}

// The peers are read in turn, one packet each a cycle, the first one further
// on each cycle, so that no index is always served before the others.
void MULTIPLAYERWORKERPOLLHOST(MULTIPLAYERNETWORKWORKER& worker) {
  const int64_t first = worker.firstRead;
  worker.firstRead = (first + 1) % MULTIPLAYERMAXPEERS;
  for (int64_t turn = 0; turn < MULTIPLAYERMAXPEERS; ++turn) {
    const int64_t i = (first + turn) % MULTIPLAYERMAXPEERS;
    if (MULTIPLAYERMESSAGEQUEUECOUNT(worker.inbound) > MULTIPLAYERQUEUECAPACITY - 1) return;
    // A connection the accept thread could not report is reported first:
    // the frame loop hears of a peer before anything the peer sent.
    if (!reportConnected(worker, i)) return;
    // The held packet is this peer's packet of the cycle: the peer is read
    // again only after it, so its packets reach the frame loop in order.
    if (worker.heldInbound[i].kind != NETWIREKINDNONE) {
      if (!deliverHeld(worker, i)) return;
      continue;
    }
    if (!MULTIPLAYERHOSTSTATEPEERCONNECTED(worker.host, i) || shareTaken(worker, i)) continue;
    NETWIREPACKET packet;
    switch (MULTIPLAYERWORKERSEAM.HOSTSTATEPOLL(worker.host, i, packet)) {
      case MULTIPLAYERPOLLPACKET: {
        const bool hello = packet.kind == NETWIREKINDDISCOVERY;
        // Read before the packet may be held below, its payload moved away.
        const bool probe = hello && MULTIPLAYERDISCOVERYISREQUEST(packet.payload);
        // A hello said again is dropped before anything else: a player's
        // join repeated in a running match is no new join to refuse.
        if (hello && !markGreeted(worker, i, probe)) break;
        if (hello && !probe && refuseJoin(worker, i)) break;
        // The queue had room when it was looked at, but the accept thread
        // may have taken the last place since: the packet waits with its
        // peer rather than being lost.
        if (!pushCounted(worker, i, packet.kind, packet.payload))
          worker.heldInbound[i] = MULTIPLAYERQUEUEMESSAGE{packet.kind, i, std::move(packet.payload)};
        if (!hello) break;
        MULTIPLAYERRUNTIMEIOENTER();
        const std::vector<uint8_t> advertisement = worker.discoveryPayload;
        MULTIPLAYERRUNTIMEIOLEAVE();
        // A failed write leaves the peer failed, and the reaping reports it.
        if (!advertisement.empty())
          (void)MULTIPLAYERSESSIONSEND(worker.host.peers[i], NETWIREKINDDISCOVERY, advertisement);
        if (probe) closeAnsweredScan(worker, i);
        break;
      }
      case MULTIPLAYERPOLLENDED: reportGone(worker, i, true); break;
      case MULTIPLAYERPOLLOUTOFSEQUENCE: worker.sequenceErrors = worker.sequenceErrors + 1; break;
      case MULTIPLAYERPOLLERROR: worker.errors = worker.errors + 1; break;
      default: break;
    }
  }
}

void MULTIPLAYERWORKERPOLLCLIENT(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.client.connected == 0 || MULTIPLAYERMESSAGEQUEUECOUNT(worker.inbound) >= MULTIPLAYERQUEUECAPACITY)
    return;
  NETWIREPACKET packet;
  switch (MULTIPLAYERSESSIONPOLL(worker.client, packet)) {
    case MULTIPLAYERPOLLPACKET:
      if (!MULTIPLAYERMESSAGEQUEUEPUSH(worker.inbound, packet.kind, -1, packet.payload))
        worker.errors = worker.errors + 1;
      break;
    case MULTIPLAYERPOLLENDED:
      if (!MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERDISCONNECTED, -1))
        worker.errors = worker.errors + 1;
      MULTIPLAYERSESSIONCLOSE(worker.client);
      break;
    case MULTIPLAYERPOLLOUTOFSEQUENCE:
      worker.sequenceErrors = worker.sequenceErrors + 1;
      // Only a packet from the future reaches the frame loop.
      if (worker.client.errorExpectedSequence < worker.client.errorReceivedSequence &&
          NETWIREVALIDMESSAGEKIND(packet.kind) &&
          !MULTIPLAYERMESSAGEQUEUEPUSH(worker.inbound, packet.kind, -1, packet.payload))
        worker.errors = worker.errors + 1;
      break;
    case MULTIPLAYERPOLLERROR: worker.errors = worker.errors + 1; break;
    default: break;
  }
}

void countWrite(MULTIPLAYERNETWORKWORKER& worker, bool ok, int64_t& written) {
  if (ok) {
    worker.sent = worker.sent + 1;
    ++written;
  } else {
    worker.failedSends = worker.failedSends + 1;
  }
}

int64_t MULTIPLAYERWORKERSENDQUEUED(MULTIPLAYERNETWORKWORKER& worker, int64_t connected) {
  int64_t written = 0;
  MULTIPLAYERQUEUEMESSAGE message;
  while (MULTIPLAYERMESSAGEQUEUEPOP(worker.outbound, message)) {
    if (message.kind == QUEUECONTROLSTOP) {
      // A finish: what was sent before it reaches those who read.
      drainWrites(worker);
      worker.stop = -1;
      break;
    }
    if (message.kind == QUEUECONTROLREMOVEPEER) {
      // A peer that already left has nothing to remove. A packet held for
      // it goes with it: the next connection in its slot is someone else.
      if (worker.mode != MULTIPLAYERWORKERHOST) continue;
      // So does a silence report still owed to it.
      if (message.peer >= 0 && message.peer < MULTIPLAYERMAXPEERS) {
        worker.heldInbound[message.peer] = MULTIPLAYERQUEUEMESSAGE{};
        worker.silenceToldMs[message.peer] = 0;
      }
      (void)MULTIPLAYERHOSTSTATEREMOVEPEER(worker.host, message.peer);
      continue;
    }
    if (connected < 1) continue;
    if (worker.mode == MULTIPLAYERWORKERCLIENT) {
      countWrite(worker, MULTIPLAYERSESSIONSEND(worker.client, message.kind, message.payload), written);
    } else if (message.peer < 0 || message.peer >= MULTIPLAYERMAXPEERS) {
      written += MULTIPLAYERHOSTSTATEBROADCAST(worker.host, message.kind, message.payload);
    } else if (MULTIPLAYERHOSTSTATEPEERCONNECTED(worker.host, message.peer)) {
      countWrite(worker, MULTIPLAYERSESSIONSEND(worker.host.peers[message.peer], message.kind, message.payload),
                 written);
    }
  }
  return written;
}

// One connection's silence, once a cycle: a keep-alive when nothing was
// written to it for a while and the frame loop has played on since it was
// last written, the report of a silence that reached the limit
// (or one more limit), and the report that it was heard again. A failed
// keep-alive leaves the session failed, for the cycle's reaping.
void watchSession(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERSESSION& session, int64_t peer, int64_t& toldMs,
                  int64_t now) {
  MULTIPLAYERSHAREDWORD& again = worker.waitAgain[peer < 0 ? MULTIPLAYERMAXPEERS : peer];
  if (session.connected == 0) {
    toldMs = 0;
    again = 0;
    return;
  }
  if (again != 0) {
    again = 0;
    if (toldMs != 0) toldMs = now;
  }
  const int64_t limit = std::max<int64_t>(1, worker.silenceLimitMs);
  if (now - session.wroteAtMs >= std::max<int64_t>(1, limit / MULTIPLAYERKEEPALIVESPERLIMIT) &&
      worker.aliveAtMs >= session.wroteAtMs)
    (void)MULTIPLAYERSESSIONKEEPALIVE(session);
  if (toldMs != 0 && session.heardAtMs >= toldMs) {
    // The silence stays marked until its end is reported: a report the full
    // queue cannot take is made on the next cycle.
    if (MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERHEARD, peer)) toldMs = 0;
    return;
  }
  if (now - std::max(session.heardAtMs, toldMs) < limit) return;
  // Bytes already waiting after a line that ended are an answer the next
  // poll takes: a worker that was itself held up (a stopped program resumed)
  // does not call its peer silent for its own delay. Bytes that only go on
  // a line begun long ago are no answer.
  MULTIPLAYERRUNTIMEIOENTER();
  const bool waiting = session.lineBuffer.empty() && !TCPDEVICENOBYTEWAITING(session.streamFile);
  MULTIPLAYERRUNTIMEIOLEAVE();
  if (waiting) return;
  std::vector<uint8_t> seconds;
  NETWIREAPPENDU32(seconds, static_cast<uint64_t>((now - session.heardAtMs) / 1000));
  // A report the full queue cannot take is made on the next cycle.
  if (!MULTIPLAYERMESSAGEQUEUEPUSH(worker.inbound, QUEUECONTROLPEERSILENT, peer, seconds)) return;
  toldMs = now;
}

void watchSilence(MULTIPLAYERNETWORKWORKER& worker) {
  const int64_t now = MULTIPLAYERSTEADYMS();
  if (worker.mode == MULTIPLAYERWORKERCLIENT) {
    watchSession(worker, worker.client, -1, worker.hostSilenceToldMs, now);
    return;
  }
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) {
    // A LAN scan's probe sits in no seat: nobody waits on it.
    if (!MULTIPLAYERQUEUELOCKENTER(worker.host.lock)) return;
    // Nor on a connection not yet reported: nothing of it comes before that.
    const bool probe = worker.host.probed[i] != 0;
    const bool unreported = worker.host.unreported[i] != 0;
    MULTIPLAYERQUEUELOCKLEAVE(worker.host.lock);
    if (unreported) continue;
    if (probe) {
      worker.silenceToldMs[i] = 0;
      continue;
    }
    watchSession(worker, worker.host.peers[i], i, worker.silenceToldMs[i], now);
  }
}

// A listen or connect that failed without the device's word on it (an
// address the options could not carry) is said as such.
int64_t startFailure(const MULTIPLAYERSESSION& session) {
  return session.openError != 0 ? session.openError : TCPDEVICEERRORPROTOCOL;
}

void shutDown(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.mode == MULTIPLAYERWORKERHOST) {
    worker.acceptStop = -1;
    wakeListener(worker.address, worker.port);
    joinAcceptThread(worker);
    worker.listening = 0;
    MULTIPLAYERHOSTSTATECLOSE(worker.host);
  } else {
    MULTIPLAYERSESSIONCLOSE(worker.client);
  }
  worker.running = 0;
}

void MULTIPLAYERWORKERRUN(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.mode == MULTIPLAYERWORKERHOST) {
    if (!MULTIPLAYERHOSTSTATEOPEN(worker.host, worker.address, worker.port)) {
      worker.startError = startFailure(worker.host.listener);
      worker.running = 0;
      return;
    }
    worker.listening = -1;
    if (!MULTIPLAYERWORKERSTARTACCEPTTHREAD(worker)) {
      MULTIPLAYERHOSTSTATECLOSE(worker.host);
      worker.listening = 0;
      worker.startError = EAGAIN;
      worker.running = 0;
      return;
    }
  } else if (worker.mode == MULTIPLAYERWORKERCLIENT) {
    if (!MULTIPLAYERCLIENTCONNECT(worker.client, worker.address, worker.port)) {
      worker.startError = startFailure(worker.client);
      worker.running = 0;
      return;
    }
    if (!MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERCONNECTED, -1))
      worker.errors = worker.errors + 1;
  } else {
    worker.running = 0;
    return;
  }
  for (;;) {
    if (worker.stop != 0) {
      shutDown(worker);
      return;
    }
    int64_t connected = 0;
    if (worker.mode == MULTIPLAYERWORKERHOST) {
      MULTIPLAYERWORKERPOLLHOST(worker);
      connected = MULTIPLAYERHOSTSTATECONNECTEDCOUNT(worker.host);
    } else {
      MULTIPLAYERWORKERPOLLCLIENT(worker);
      connected = worker.client.connected != 0 ? 1 : 0;
    }
    MULTIPLAYERWORKERSENDQUEUED(worker, connected);
    watchSilence(worker);
    flushWrites(worker);
    if (worker.mode == MULTIPLAYERWORKERHOST) {
      reapFailedPeers(worker);
      closeUngreeted(worker);
      makeRoom(worker);
    } else if (worker.client.connected == 0 && worker.client.streamFile != 0) {
      // A write to the host failed: the same as an ended connection. A
      // notice the full inbound queue cannot take waits for a later cycle,
      // the stream left unclosed until it is in.
      if (MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.inbound, QUEUECONTROLPEERDISCONNECTED, -1))
        MULTIPLAYERSESSIONCLOSE(worker.client);
    }
    MULTIPLAYERWORKERSEAM.WAITFORWORK(worker);
  }
}

void MULTIPLAYERWORKERTHREADENTRY(MULTIPLAYERNETWORKWORKER* worker) { MULTIPLAYERWORKERRUN(*worker); }

// Only once the worker thread has ended: it waits on the descriptor.
void closeWake(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.wakeDescriptor >= 0) ::close(worker.wakeDescriptor);
  worker.wakeDescriptor = -1;
}

}  // namespace

void MULTIPLAYERWORKERWAITFORWORK(MULTIPLAYERNETWORKWORKER& worker) { waitForWork(worker); }

MULTIPLAYERWORKERSEAMS MULTIPLAYERWORKERSEAM = {MULTIPLAYERHOSTSTATEPOLL, MULTIPLAYERWORKERWAITFORWORK};

void MULTIPLAYERWORKERSEAMRESET() {
  MULTIPLAYERWORKERSEAM = MULTIPLAYERWORKERSEAMS{MULTIPLAYERHOSTSTATEPOLL, MULTIPLAYERWORKERWAITFORWORK};
}

MULTIPLAYERHOSTSTATE::~MULTIPLAYERHOSTSTATE() {
  if (lockReady != 0) MULTIPLAYERHOSTSTATECLOSE(*this);
  MULTIPLAYERQUEUELOCKCLOSE(lock);
}

// The lock is made once and kept for the state's life: the frame loop asks
// the state for its connections while the worker thread opens and closes it,
// and a lock made anew there would be taken away under the frame loop's
// hands. The sessions are set back under it.
void MULTIPLAYERHOSTSTATEINITIALIZE(MULTIPLAYERHOSTSTATE& state) {
  if (state.lockReady == 0) {
    MULTIPLAYERQUEUELOCKCLOSE(state.lock);
    MULTIPLAYERQUEUELOCKINITIALIZE(state.lock);
    state.lock.rank = MULTIPLAYERLOCKRANKHOSTSTATE;
    state.lockReady = -1;
  }
  const bool locked = MULTIPLAYERQUEUELOCKENTER(state.lock);
  MULTIPLAYERSESSIONINITIALIZE(state.listener);
  state.accepted = 0;
  for (MULTIPLAYERSESSION& peer : state.peers) MULTIPLAYERSESSIONINITIALIZE(peer);
  for (int64_t& departed : state.departed) departed = 0;
  for (int64_t& probed : state.probed) probed = 0;
  for (int64_t& joined : state.joined) joined = 0;
  for (int64_t& unreported : state.unreported) unreported = 0;
  for (int64_t& address : state.peerAddress) address = -1;
  state.crowded = 0;
  if (locked) MULTIPLAYERQUEUELOCKLEAVE(state.lock);
}

bool MULTIPLAYERHOSTSTATEOPEN(MULTIPLAYERHOSTSTATE& state, const std::string& address, int64_t port) {
  MULTIPLAYERHOSTSTATEINITIALIZE(state);
  return MULTIPLAYERHOSTOPEN(state.listener, address, port);
}

bool MULTIPLAYERHOSTSTATEACCEPT(MULTIPLAYERHOSTSTATE& state, int64_t& index) {
  index = -1;
  if (state.lockReady == 0 || !MULTIPLAYERQUEUELOCKENTER(state.lock)) return false;
  if (state.listener.mode != MULTIPLAYERSESSIONHOST || state.listener.listenerFile == 0) {
    MULTIPLAYERQUEUELOCKLEAVE(state.lock);
    return false;
  }
  const bool room = lowestFreeSlot(state) >= 0;
  // The listener is only read below, and only this thread and the worker's
  // shutdown (after this thread ended) change it.
  MULTIPLAYERSESSION listener = state.listener;
  // Further connections wait in the listener's backlog, and the worker is
  // asked to make room for them.
  if (!room && TCPDEVICECONNECTIONWAITING(listener.listenerFile)) state.crowded = -1;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  if (!room) return false;

  MULTIPLAYERSESSION incoming;
  if (!MULTIPLAYERHOSTACCEPTPEER(listener, incoming)) return false;
  const int64_t address = TCPDEVICEPEERADDRESS(incoming.streamFile);

  // The slot is chosen again once the connection is there: a slot freed while
  // this thread waited in the accept goes to this connection, the lowest first.
  if (!MULTIPLAYERQUEUELOCKENTER(state.lock)) {
    MULTIPLAYERSESSIONCLOSE(incoming);
    return false;
  }
  const int64_t chosen = lowestFreeSlot(state);
  if (chosen < 0) {
    MULTIPLAYERQUEUELOCKLEAVE(state.lock);
    MULTIPLAYERSESSIONCLOSE(incoming);
    return false;
  }
  MULTIPLAYERSESSION& slot = state.peers[chosen];
  slot.mode = incoming.mode;
  slot.listenerFile = incoming.listenerFile;
  slot.streamFile = incoming.streamFile;
  slot.sendSequence = incoming.sendSequence;
  slot.receiveSequence = incoming.receiveSequence;
  MULTIPLAYERRUNTIMEIOENTER();
  slot.host = incoming.host;
  MULTIPLAYERRUNTIMEIOLEAVE();
  slot.port = incoming.port;
  slot.heardAtMs = incoming.heardAtMs;
  slot.wroteAtMs = incoming.wroteAtMs;
  state.probed[chosen] = 0;
  state.joined[chosen] = 0;
  state.acceptedAtMs[chosen] = MULTIPLAYERSTEADYMS();
  state.peerAddress[chosen] = address;
  state.unreported[chosen] = -1;
  // Last, so that the worker sees a whole session once it sees it connected.
  slot.connected = incoming.connected;
  ++state.accepted;
  index = chosen;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  return true;
}

int64_t MULTIPLAYERHOSTSTATEBROADCAST(MULTIPLAYERHOSTSTATE& state, NETWIREKIND kind,
                                      const std::vector<uint8_t>& payload) {
  if (state.lockReady == 0 || !MULTIPLAYERQUEUELOCKENTER(state.lock)) return 0;
  int64_t reached = 0;
  for (MULTIPLAYERSESSION& peer : state.peers)
    if (peer.connected != 0 && MULTIPLAYERSESSIONSEND(peer, kind, payload)) ++reached;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  return reached;
}

MULTIPLAYERPOLLRESULT MULTIPLAYERHOSTSTATEPOLL(MULTIPLAYERHOSTSTATE& state, int64_t index, NETWIREPACKET& out) {
  if (index < 0 || index >= MULTIPLAYERMAXPEERS || state.lockReady == 0 || !MULTIPLAYERQUEUELOCKENTER(state.lock))
    return MULTIPLAYERPOLLERROR;
  const bool connected = state.peers[index].connected != 0;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  if (!connected) {
    out = NETWIREPACKET{};
    return MULTIPLAYERPOLLENDED;
  }
  return MULTIPLAYERSESSIONPOLL(state.peers[index], out);
}

int64_t MULTIPLAYERHOSTSTATECONNECTEDCOUNT(MULTIPLAYERHOSTSTATE& state) {
  if (state.lockReady == 0 || !MULTIPLAYERQUEUELOCKENTER(state.lock)) return 0;
  int64_t count = 0;
  for (const MULTIPLAYERSESSION& peer : state.peers) count += peer.connected != 0 ? 1 : 0;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  return count;
}

bool MULTIPLAYERHOSTSTATEPEERCONNECTED(MULTIPLAYERHOSTSTATE& state, int64_t index) {
  if (index < 0 || index >= MULTIPLAYERMAXPEERS || state.lockReady == 0 || !MULTIPLAYERQUEUELOCKENTER(state.lock))
    return false;
  const bool connected = state.peers[index].connected != 0;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  return connected;
}

bool MULTIPLAYERHOSTSTATEREMOVEPEER(MULTIPLAYERHOSTSTATE& state, int64_t index) {
  if (index < 0 || index >= MULTIPLAYERMAXPEERS || state.lockReady == 0 || !MULTIPLAYERQUEUELOCKENTER(state.lock))
    return false;
  const bool removed = removePeerLocked(state, index);
  state.departed[index] = 0;
  state.joined[index] = 0;
  state.unreported[index] = 0;
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  return removed;
}

void MULTIPLAYERHOSTSTATECLOSE(MULTIPLAYERHOSTSTATE& state) {
  if (state.lockReady == 0 || !MULTIPLAYERQUEUELOCKENTER(state.lock)) return;
  for (MULTIPLAYERSESSION& peer : state.peers) MULTIPLAYERSESSIONCLOSE(peer);
  MULTIPLAYERSESSIONCLOSE(state.listener);
  MULTIPLAYERQUEUELOCKLEAVE(state.lock);
  MULTIPLAYERHOSTSTATEINITIALIZE(state);
}

MULTIPLAYERGONEREASON MULTIPLAYERGONECAUSE(const std::vector<uint8_t>& payload) {
  MULTIPLAYERGONEREASON reason = MULTIPLAYERGONENONE;
  if (payload.size() == 1) (void)MULTIPLAYERGONEREASONFROMNUMBER(payload[0], reason);
  return reason;
}

int64_t MULTIPLAYERNEXTCLIENTFILEHINT() {
  int64_t hint = nextClientFileHint.load();
  if (hint < MULTIPLAYERCLIENTFILEHINTFIRST || hint > MULTIPLAYERCLIENTFILEHINTLAST)
    hint = MULTIPLAYERCLIENTFILEHINTFIRST;
  nextClientFileHint.store(hint + 1);
  return hint;
}

MULTIPLAYERNETWORKWORKER::~MULTIPLAYERNETWORKWORKER() {
  MULTIPLAYERNETWORKWORKERSTOP(*this);
  MULTIPLAYERSESSIONCLOSE(client);
}

void MULTIPLAYERNETWORKWORKERINITIALIZE(MULTIPLAYERNETWORKWORKER& worker) {
  MULTIPLAYERRUNTIMEIOINITIALIZE();
  MULTIPLAYERNETWORKWORKERSTOP(worker);
  worker.mode = MULTIPLAYERWORKEROFF;
  worker.address.clear();
  worker.port = 0;
  worker.running = 0;
  worker.stop = 0;
  worker.sent = 0;
  worker.failedSends = 0;
  worker.errors = 0;
  worker.sequenceErrors = 0;
  worker.threadStarted = 0;
  worker.listening = 0;
  worker.acceptStop = 0;
  worker.acceptRunning = 0;
  MULTIPLAYERRUNTIMEIOENTER();
  worker.discoveryPayload.clear();
  worker.joinRefusal.clear();
  MULTIPLAYERRUNTIMEIOLEAVE();
  MULTIPLAYERMESSAGEQUEUEINITIALIZE(worker.outbound);
  MULTIPLAYERMESSAGEQUEUEINITIALIZE(worker.inbound);
  MULTIPLAYERHOSTSTATEINITIALIZE(worker.host);
  MULTIPLAYERSESSIONCLOSE(worker.client);
  worker.client.preferredFile = MULTIPLAYERNEXTCLIENTFILEHINT();
}

bool MULTIPLAYERNETWORKWORKERSTARTHOST(MULTIPLAYERNETWORKWORKER& worker, const std::string& address, int64_t port) {
  return MULTIPLAYERNETWORKWORKERSTART(worker, MULTIPLAYERWORKERHOST, address, port);
}

bool MULTIPLAYERNETWORKWORKERSTARTCLIENT(MULTIPLAYERNETWORKWORKER& worker, const std::string& address, int64_t port) {
  return MULTIPLAYERNETWORKWORKERSTART(worker, MULTIPLAYERWORKERCLIENT, address, port);
}

bool MULTIPLAYERNETWORKWORKERSTART(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERWORKERMODE mode,
                                   const std::string& address, int64_t port) {
  if (worker.threadStarted != 0) return false;
  // Refused before any thread, a port's cause is kept all the same; no
  // earlier start's cause outlives this one.
  worker.startError = port < 1 || port > 65535 ? MULTIPLAYERWORKERERRORPORT : 0;
  if (address.empty() || worker.startError != 0) return false;
  if (worker.outbound.open == 0) MULTIPLAYERMESSAGEQUEUEINITIALIZE(worker.outbound);
  if (worker.inbound.open == 0) MULTIPLAYERMESSAGEQUEUEINITIALIZE(worker.inbound);
  if (worker.outbound.open == 0 || worker.inbound.open == 0) {
    MULTIPLAYERMESSAGEQUEUECLOSE(worker.outbound);
    MULTIPLAYERMESSAGEQUEUECLOSE(worker.inbound);
    return false;
  }
  worker.mode = mode;
  worker.address = address;
  worker.port = port;
  MULTIPLAYERRUNTIMEIOENTER();
  worker.joinRefusal.clear();
  MULTIPLAYERRUNTIMEIOLEAVE();
  worker.stop = 0;
  worker.startError = 0;
  for (int64_t& told : worker.silenceToldMs) told = 0;
  worker.hostSilenceToldMs = 0;
  for (MULTIPLAYERSHAREDWORD& again : worker.waitAgain) again = 0;
  // An earlier run's held packets went with its connections.
  for (MULTIPLAYERQUEUEMESSAGE& held : worker.heldInbound) held = MULTIPLAYERQUEUEMESSAGE{};
  for (MULTIPLAYERSHAREDWORD& waiting : worker.inboundOf) waiting = 0;
  worker.firstRead = 0;
  worker.running = -1;
  // Without an eventfd the worker still runs, on its plain cycle.
  worker.wakeDescriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  try {
    worker.workerThread = std::thread(MULTIPLAYERWORKERTHREADENTRY, &worker);
  } catch (const std::system_error&) {
    closeWake(worker);
    worker.running = 0;
    return false;
  }
  worker.threadStarted = -1;
  return true;
}

bool MULTIPLAYERNETWORKWORKERSEND(MULTIPLAYERNETWORKWORKER& worker, NETWIREKIND kind, int64_t peer,
                                  const std::vector<uint8_t>& payload) {
  if (!MULTIPLAYERMESSAGEQUEUEPUSH(worker.outbound, kind, peer, payload)) return false;
  wakeWorker(worker);
  return true;
}

bool MULTIPLAYERNETWORKWORKERPOLL(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERQUEUEMESSAGE& out) {
  if (!MULTIPLAYERMESSAGEQUEUEPOP(worker.inbound, out)) return false;
  // A peer's packet taken frees a place of its share; the worker's own
  // reports (the control kinds) take none.
  if (worker.mode == MULTIPLAYERWORKERHOST && NETWIREVALIDMESSAGEKIND(out.kind) && out.peer >= 0 &&
      out.peer < MULTIPLAYERMAXPEERS) {
    // The worker counted it in before it went in.
    worker.inboundOf[out.peer].value.fetch_sub(1);
  }
  return true;
}

int64_t MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.mode == MULTIPLAYERWORKERHOST) return MULTIPLAYERHOSTSTATECONNECTEDCOUNT(worker.host);
  if (worker.mode == MULTIPLAYERWORKERCLIENT) return worker.client.connected != 0 ? 1 : 0;
  return 0;
}

bool MULTIPLAYERNETWORKWORKERPEERCONNECTED(MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  return worker.mode == MULTIPLAYERWORKERHOST && MULTIPLAYERHOSTSTATEPEERCONNECTED(worker.host, index);
}

bool MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(MULTIPLAYERNETWORKWORKER& worker, const std::vector<uint8_t>& payload) {
  if (worker.mode != MULTIPLAYERWORKERHOST || payload.empty() ||
      static_cast<int64_t>(payload.size()) > NETWIREMAXPAYLOAD)
    return false;
  MULTIPLAYERRUNTIMEIOENTER();
  worker.discoveryPayload = payload;
  MULTIPLAYERRUNTIMEIOLEAVE();
  return true;
}

bool MULTIPLAYERNETWORKWORKERREFUSEJOINS(MULTIPLAYERNETWORKWORKER& worker, std::string_view reason) {
  if (worker.mode != MULTIPLAYERWORKERHOST) return false;
  std::vector<uint8_t> refusal;
  if (!reason.empty() && !MULTIPLAYERDISCOVERYENCODEREFUSAL(reason, refusal)) return false;
  MULTIPLAYERRUNTIMEIOENTER();
  worker.joinRefusal = refusal;
  MULTIPLAYERRUNTIMEIOLEAVE();
  return true;
}

bool MULTIPLAYERNETWORKWORKERREMOVEPEER(MULTIPLAYERNETWORKWORKER& worker, int64_t index) {
  if (worker.mode != MULTIPLAYERWORKERHOST || index < 0 || index >= MULTIPLAYERMAXPEERS) return false;
  if (!MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.outbound, QUEUECONTROLREMOVEPEER, index)) return false;
  wakeWorker(worker);
  return true;
}

void MULTIPLAYERNETWORKWORKERALIVE(MULTIPLAYERNETWORKWORKER& worker) { worker.aliveAtMs = MULTIPLAYERSTEADYMS(); }

bool MULTIPLAYERNETWORKWORKERKEEPWAITING(MULTIPLAYERNETWORKWORKER& worker, int64_t peer) {
  if (peer < -1 || peer >= MULTIPLAYERMAXPEERS) return false;
  worker.waitAgain[peer < 0 ? MULTIPLAYERMAXPEERS : peer] = -1;
  return true;
}

void MULTIPLAYERNETWORKWORKERSTOPACCEPTING(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.mode != MULTIPLAYERWORKERHOST || worker.acceptRunning == 0) return;
  worker.acceptStop = -1;
  wakeListener(worker.address, worker.port);
  joinAcceptThread(worker);
}

void MULTIPLAYERNETWORKWORKERFINISH(MULTIPLAYERNETWORKWORKER& worker) {
  // The worker takes the stop in its turn behind the messages before it; a
  // thread already ended (a failed start) takes nothing and is joined.
  if (worker.threadStarted != 0 && MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker.outbound, QUEUECONTROLSTOP, -1)) {
    wakeWorker(worker);
    if (worker.workerThread.joinable()) worker.workerThread.join();
    worker.threadStarted = 0;
  }
  MULTIPLAYERNETWORKWORKERSTOP(worker);
}

void MULTIPLAYERNETWORKWORKERSTOP(MULTIPLAYERNETWORKWORKER& worker) {
  if (worker.threadStarted != 0) {
    worker.stop = -1;
    wakeWorker(worker);
    if (worker.workerThread.joinable()) worker.workerThread.join();
    worker.threadStarted = 0;
  }
  closeWake(worker);
  worker.running = 0;
  worker.stop = 0;
  MULTIPLAYERMESSAGEQUEUECLOSE(worker.outbound);
  MULTIPLAYERMESSAGEQUEUECLOSE(worker.inbound);
}
