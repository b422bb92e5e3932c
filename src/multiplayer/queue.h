// Message queues and the run-time I/O lock. The frame loop and the network
// threads meet only through two bounded queues of 64 messages each; a payload
// crosses threads only as a block the queue owns. The one process-wide
// recursive run-time I/O lock serialises the multiplayer code's use of the
// TCP device, its texts and its heap blocks.
//
// Lock order, whenever several are held: the host state's lock, then the
// run-time I/O lock, then a queue's lock. Debug builds check the order on
// every entry and abort with a message naming the two locks.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "multiplayer/wire.h"

constexpr int64_t MULTIPLAYERQUEUECAPACITY = 64;
constexpr int64_t MULTIPLAYERMAXPEERS = 8;

// One message: a wire kind (NETWIREKIND*) or a control kind (QUEUECONTROL*);
// peer -1 for every peer, the host or nobody, else a connection index 0 to 7.
struct MULTIPLAYERQUEUEMESSAGE {
  NETWIREKIND kind = NETWIREKINDNONE;
  int64_t peer = 0;
  std::vector<uint8_t> payload;
};

// Where a lock stands in the order above.
enum : int64_t { MULTIPLAYERLOCKRANKQUEUE = 3, MULTIPLAYERLOCKRANKHOSTSTATE = 1 };

// A section under one of these locks is a few copies or writes long (no
// write waits on a peer's window): a wait that reaches this has met a lock
// someone never left, and gives up rather than deadlock the frame loop or
// the worker.
constexpr int64_t MULTIPLAYERQUEUELOCKWAITMS = 10000;

// A plain (not recursive) mutex; none while closed.
struct MULTIPLAYERQUEUELOCK {
  std::mutex* handle = nullptr;
  int64_t rank = MULTIPLAYERLOCKRANKQUEUE;
  int64_t waitMs = MULTIPLAYERQUEUELOCKWAITMS;
};

void MULTIPLAYERQUEUELOCKINITIALIZE(MULTIPLAYERQUEUELOCK& lock);
// Waits for the lock, at most waitMs, and holds it; false, holding nothing,
// when the lock was never initialised or has been closed, so that a caller
// never goes on believing it is guarded, and when the wait ran out (said on
// the standard error, naming the lock). Leave only after an entry that
// answered true.
[[nodiscard]] bool MULTIPLAYERQUEUELOCKENTER(MULTIPLAYERQUEUELOCK& lock);
void MULTIPLAYERQUEUELOCKLEAVE(MULTIPLAYERQUEUELOCK& lock);
void MULTIPLAYERQUEUELOCKCLOSE(MULTIPLAYERQUEUELOCK& lock);

struct MULTIPLAYERQUEUEENTRY {
  NETWIREKIND kind = NETWIREKINDNONE;
  int64_t peer = -1;
  uint8_t* payload = nullptr;  // exactly length bytes, owned by the entry
  int64_t length = 0;
};

// A ring of 64 entries with its own lock; closed until initialised. Not
// copyable: its entries own their blocks.
struct MULTIPLAYERMESSAGEQUEUE {
  MULTIPLAYERQUEUELOCK lock;
  int64_t open = 0;
  int64_t head = 0;
  int64_t tail = 0;
  int64_t count = 0;
  MULTIPLAYERQUEUEENTRY entries[MULTIPLAYERQUEUECAPACITY];

  MULTIPLAYERMESSAGEQUEUE() = default;
  MULTIPLAYERMESSAGEQUEUE(const MULTIPLAYERMESSAGEQUEUE&) = delete;
  MULTIPLAYERMESSAGEQUEUE& operator=(const MULTIPLAYERMESSAGEQUEUE&) = delete;
  ~MULTIPLAYERMESSAGEQUEUE();
};

// The run-time I/O lock. Enter waits without a time limit; the holder may
// enter again and leaves once per entry.
void MULTIPLAYERRUNTIMEIOINITIALIZE();
void MULTIPLAYERRUNTIMEIOENTER();
void MULTIPLAYERRUNTIMEIOLEAVE();
[[nodiscard]] bool MULTIPLAYERRUNTIMEIOREADY();
// How many levels of the lock the calling thread holds.
int64_t MULTIPLAYERRUNTIMEIOLEVELS();
// Gives up every level the calling thread holds and returns how many, so a
// wait can let the other threads through; MULTIPLAYERRUNTIMEIORESUME takes
// them again.
int64_t MULTIPLAYERRUNTIMEIOSUSPEND();
void MULTIPLAYERRUNTIMEIORESUME(int64_t levels);
// Holds one level of the run-time I/O lock for a scope.
struct MULTIPLAYERRUNTIMEIOHOLD {
  MULTIPLAYERRUNTIMEIOHOLD() { MULTIPLAYERRUNTIMEIOENTER(); }
  ~MULTIPLAYERRUNTIMEIOHOLD() { MULTIPLAYERRUNTIMEIOLEAVE(); }
  MULTIPLAYERRUNTIMEIOHOLD(const MULTIPLAYERRUNTIMEIOHOLD&) = delete;
  MULTIPLAYERRUNTIMEIOHOLD& operator=(const MULTIPLAYERRUNTIMEIOHOLD&) = delete;
};

void MULTIPLAYERMESSAGEQUEUEINITIALIZE(MULTIPLAYERMESSAGEQUEUE& queue);
[[nodiscard]] bool MULTIPLAYERMESSAGEQUEUEPUSH(MULTIPLAYERMESSAGEQUEUE& queue, NETWIREKIND kind, int64_t peer,
                                               const std::vector<uint8_t>& payload);
[[nodiscard]] bool MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(MULTIPLAYERMESSAGEQUEUE& queue, NETWIREKIND kind, int64_t peer);
[[nodiscard]] bool MULTIPLAYERMESSAGEQUEUEPOP(MULTIPLAYERMESSAGEQUEUE& queue, MULTIPLAYERQUEUEMESSAGE& out);
int64_t MULTIPLAYERMESSAGEQUEUECOUNT(MULTIPLAYERMESSAGEQUEUE& queue);
void MULTIPLAYERMESSAGEQUEUECLOSE(MULTIPLAYERMESSAGEQUEUE& queue);

[[nodiscard]] bool MULTIPLAYERQUEUEPAYLOADALLOCATE(const std::vector<uint8_t>& payload, uint8_t*& block);
void MULTIPLAYERQUEUEPAYLOADRELEASE(uint8_t*& block);
void MULTIPLAYERQUEUEPAYLOADRELEASELOCKED(uint8_t*& block);
