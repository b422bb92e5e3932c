// Message queues, their locks and the run-time I/O lock; see queue.h.
#include "multiplayer/queue.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "multiplayer/wire.h"

namespace {

constexpr int64_t RANKRUNTIMEIO = 2;
constexpr int64_t RANKCOUNT = 4;
const char* const RANKNAMES[RANKCOUNT] = {"a lock", "the host state's lock", "the run-time I/O lock", "a queue's lock"};

// Locks of each rank the calling thread holds, for the order check.
thread_local int64_t heldByRank[RANKCOUNT] = {};

// A thread that takes a lock while it holds one of a later rank could
// deadlock against a thread that takes them in order; a debug build stops
// at the first such entry instead of waiting for the rare interleaving.
void checkOrder(int64_t rank) {
#ifndef NDEBUG
  for (int64_t later = rank + 1; later < RANKCOUNT; ++later)
    if (heldByRank[later] > 0) {
      std::fprintf(stderr, "multiplayer lock order broken: %s taken while holding %s\n", RANKNAMES[rank],
                   RANKNAMES[later]);
      std::abort();
    }
#else
  (void)rank;
#endif
}

// The lock at once when it is free, as nearly always; else tried again every
// 50 microseconds until the wait is over. (A timed mutex would do the same,
// but the thread sanitizer does not follow its timed lock.)
bool takeWithin(std::mutex& mutex, int64_t waitMs) {
  if (mutex.try_lock()) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  do {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (mutex.try_lock()) return true;
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

std::recursive_mutex* runtimeIo = nullptr;
std::once_flag runtimeIoOnce;
thread_local int64_t runtimeIoLevels = 0;

void clearEntry(MULTIPLAYERQUEUEENTRY& entry) {
  MULTIPLAYERQUEUEPAYLOADRELEASELOCKED(entry.payload);
  entry.kind = NETWIREKINDNONE;
  entry.peer = -1;
  entry.length = 0;
}

bool pushableKind(NETWIREKIND kind) { return NETWIREVALIDMESSAGEKIND(kind) || NETWIRECONTROLKIND(kind); }

// Push, shared by the plain and the control variant.
bool MULTIPLAYERMESSAGEQUEUEPUSHINTERNAL(MULTIPLAYERMESSAGEQUEUE& queue, NETWIREKIND kind, int64_t peer,
                                         const std::vector<uint8_t>& payload) {
  if (queue.open == 0 || !pushableKind(kind) || peer < -1 || peer >= MULTIPLAYERMAXPEERS ||
      static_cast<int64_t>(payload.size()) > NETWIREMAXPAYLOAD)
    return false;
  uint8_t* block = nullptr;
  if (!MULTIPLAYERQUEUEPAYLOADALLOCATE(payload, block)) return false;
  if (!MULTIPLAYERQUEUELOCKENTER(queue.lock)) {
    MULTIPLAYERQUEUEPAYLOADRELEASE(block);
    return false;
  }
  if (queue.count >= MULTIPLAYERQUEUECAPACITY) {
    MULTIPLAYERQUEUELOCKLEAVE(queue.lock);
    MULTIPLAYERQUEUEPAYLOADRELEASE(block);
    return false;
  }
  MULTIPLAYERQUEUEENTRY& entry = queue.entries[queue.tail];
  // A block still left in the slot belongs to nobody else; it is freed here,
  // not under the run-time I/O lock, since no other thread can see it.
  std::free(entry.payload);
  entry.kind = kind;
  entry.peer = peer;
  entry.payload = block;
  entry.length = static_cast<int64_t>(payload.size());
  queue.tail = (queue.tail + 1) % MULTIPLAYERQUEUECAPACITY;
  ++queue.count;
  MULTIPLAYERQUEUELOCKLEAVE(queue.lock);
  return true;
}

}  // namespace

void MULTIPLAYERQUEUELOCKINITIALIZE(MULTIPLAYERQUEUELOCK& lock) {
  lock.handle = new std::mutex;
}

bool MULTIPLAYERQUEUELOCKENTER(MULTIPLAYERQUEUELOCK& lock) {
  if (lock.handle == nullptr) return false;
  checkOrder(lock.rank);
  if (!takeWithin(*lock.handle, lock.waitMs)) {
    std::fprintf(stderr, "multiplayer lock wait gave up after %lld ms: %s was never left\n",
                 static_cast<long long>(lock.waitMs), RANKNAMES[lock.rank >= 0 && lock.rank < RANKCOUNT ? lock.rank : 0]);
    return false;
  }
  ++heldByRank[lock.rank];
  return true;
}

void MULTIPLAYERQUEUELOCKLEAVE(MULTIPLAYERQUEUELOCK& lock) {
  if (lock.handle == nullptr) return;
  --heldByRank[lock.rank];
  lock.handle->unlock();
}

void MULTIPLAYERQUEUELOCKCLOSE(MULTIPLAYERQUEUELOCK& lock) {
  delete lock.handle;
  lock.handle = nullptr;
}

void MULTIPLAYERRUNTIMEIOINITIALIZE() {
  std::call_once(runtimeIoOnce, [] { runtimeIo = new std::recursive_mutex; });
}

bool MULTIPLAYERRUNTIMEIOREADY() { return runtimeIo != nullptr; }

void MULTIPLAYERRUNTIMEIOENTER() {
  MULTIPLAYERRUNTIMEIOINITIALIZE();
  // Entering again while already holding it adds no new order.
  if (runtimeIoLevels == 0) checkOrder(RANKRUNTIMEIO);
  runtimeIo->lock();
  ++runtimeIoLevels;
  heldByRank[RANKRUNTIMEIO] = runtimeIoLevels;
}

void MULTIPLAYERRUNTIMEIOLEAVE() {
  if (runtimeIoLevels <= 0) return;
  --runtimeIoLevels;
  heldByRank[RANKRUNTIMEIO] = runtimeIoLevels;
  runtimeIo->unlock();
}

int64_t MULTIPLAYERRUNTIMEIOLEVELS() { return runtimeIoLevels; }

int64_t MULTIPLAYERRUNTIMEIOSUSPEND() {
  const int64_t levels = runtimeIoLevels;
  for (int64_t i = 0; i < levels; ++i) MULTIPLAYERRUNTIMEIOLEAVE();
  return levels;
}

void MULTIPLAYERRUNTIMEIORESUME(int64_t levels) {
  for (int64_t i = 0; i < levels; ++i) MULTIPLAYERRUNTIMEIOENTER();
}

bool MULTIPLAYERQUEUEPAYLOADALLOCATE(const std::vector<uint8_t>& payload, uint8_t*& block) {
  block = nullptr;
  if (payload.empty()) return true;
  MULTIPLAYERRUNTIMEIOENTER();
  block = static_cast<uint8_t*>(std::calloc(payload.size(), 1));
  if (block != nullptr) std::memcpy(block, payload.data(), payload.size());
  MULTIPLAYERRUNTIMEIOLEAVE();
  return block != nullptr;
}

void MULTIPLAYERQUEUEPAYLOADRELEASE(uint8_t*& block) {
  MULTIPLAYERRUNTIMEIOENTER();
  MULTIPLAYERQUEUEPAYLOADRELEASELOCKED(block);
  MULTIPLAYERRUNTIMEIOLEAVE();
}

void MULTIPLAYERQUEUEPAYLOADRELEASELOCKED(uint8_t*& block) {
  std::free(block);
  block = nullptr;
}

MULTIPLAYERMESSAGEQUEUE::~MULTIPLAYERMESSAGEQUEUE() {
  if (open != 0) MULTIPLAYERMESSAGEQUEUECLOSE(*this);
}

void MULTIPLAYERMESSAGEQUEUEINITIALIZE(MULTIPLAYERMESSAGEQUEUE& queue) {
  // Initialising an open queue would orphan its lock and its blocks.
  if (queue.open != 0) MULTIPLAYERMESSAGEQUEUECLOSE(queue);
  MULTIPLAYERQUEUELOCKCLOSE(queue.lock);
  MULTIPLAYERQUEUELOCKINITIALIZE(queue.lock);
  queue.head = 0;
  queue.tail = 0;
  queue.count = 0;
  for (MULTIPLAYERQUEUEENTRY& entry : queue.entries) entry = MULTIPLAYERQUEUEENTRY{};
  queue.open = queue.lock.handle != nullptr ? -1 : 0;
}

bool MULTIPLAYERMESSAGEQUEUEPUSH(MULTIPLAYERMESSAGEQUEUE& queue, NETWIREKIND kind, int64_t peer,
                                 const std::vector<uint8_t>& payload) {
  return MULTIPLAYERMESSAGEQUEUEPUSHINTERNAL(queue, kind, peer, payload);
}

bool MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(MULTIPLAYERMESSAGEQUEUE& queue, NETWIREKIND kind, int64_t peer) {
  if (!NETWIRECONTROLKIND(kind)) return false;
  return MULTIPLAYERMESSAGEQUEUEPUSHINTERNAL(queue, kind, peer, {});
}

bool MULTIPLAYERMESSAGEQUEUEPOP(MULTIPLAYERMESSAGEQUEUE& queue, MULTIPLAYERQUEUEMESSAGE& out) {
  MULTIPLAYERRUNTIMEIOENTER();
  out.kind = NETWIREKINDNONE;
  out.peer = -1;
  out.payload.clear();
  if (queue.open == 0 || !MULTIPLAYERQUEUELOCKENTER(queue.lock)) {
    MULTIPLAYERRUNTIMEIOLEAVE();
    return false;
  }
  const bool taken = queue.count > 0;
  if (taken) {
    MULTIPLAYERQUEUEENTRY& entry = queue.entries[queue.head];
    out.kind = entry.kind;
    out.peer = entry.peer;
    if (entry.length > 0) out.payload.assign(entry.payload, entry.payload + entry.length);
    clearEntry(entry);
    queue.head = (queue.head + 1) % MULTIPLAYERQUEUECAPACITY;
    --queue.count;
  }
  MULTIPLAYERQUEUELOCKLEAVE(queue.lock);
  MULTIPLAYERRUNTIMEIOLEAVE();
  return taken;
}

int64_t MULTIPLAYERMESSAGEQUEUECOUNT(MULTIPLAYERMESSAGEQUEUE& queue) {
  if (queue.open == 0 || !MULTIPLAYERQUEUELOCKENTER(queue.lock)) return 0;
  const int64_t count = queue.count;
  MULTIPLAYERQUEUELOCKLEAVE(queue.lock);
  return count;
}

void MULTIPLAYERMESSAGEQUEUECLOSE(MULTIPLAYERMESSAGEQUEUE& queue) {
  if (queue.open == 0) return;
  MULTIPLAYERRUNTIMEIOENTER();
  // A queue marked open without its lock is emptied all the same: refusing
  // here would lose its blocks, and no other thread can be using it.
  const bool locked = MULTIPLAYERQUEUELOCKENTER(queue.lock);
  queue.open = 0;
  queue.head = 0;
  queue.tail = 0;
  queue.count = 0;
  for (MULTIPLAYERQUEUEENTRY& entry : queue.entries) clearEntry(entry);
  if (locked) MULTIPLAYERQUEUELOCKLEAVE(queue.lock);
  MULTIPLAYERRUNTIMEIOLEAVE();
  MULTIPLAYERQUEUELOCKCLOSE(queue.lock);
}
