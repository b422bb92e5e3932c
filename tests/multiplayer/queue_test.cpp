#include "multiplayer/queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The threads of a test hand work to each other within moments; a wait on
// the other thread longer than this has failed.
constexpr auto OTHERTHREAD = std::chrono::seconds(10);

class Queue : public ::testing::Test {
 protected:
  void SetUp() override { MULTIPLAYERMESSAGEQUEUEINITIALIZE(queue); }
  MULTIPLAYERMESSAGEQUEUE queue;
};

// The wire kind of a number 1 to 8, as a packet's header gives it.
NETWIREKIND wireKind(int64_t number) {
  NETWIREKIND kind = NETWIREKINDNONE;
  EXPECT_TRUE(NETWIREKINDFROMNUMBER(number, kind)) << number;
  return kind;
}

}  // namespace

TEST_F(Queue, SixtyFourFitTheSixtyFifthIsRefusedOrderKept) {
  for (int64_t i = 0; i < 64; ++i)
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, wireKind(1 + i % 8), i % 8 - 1, {static_cast<uint8_t>(i)})) << i;
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDLOBBY, 0, {200}));
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(queue), 64);
  MULTIPLAYERQUEUEMESSAGE message;
  for (int64_t i = 0; i < 64; ++i) {
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
    EXPECT_EQ(message.kind, wireKind(1 + i % 8));
    EXPECT_EQ(message.peer, i % 8 - 1);
    EXPECT_EQ(message.payload, std::vector<uint8_t>{static_cast<uint8_t>(i)});
  }
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
}

TEST_F(Queue, RefusalsLeaveTheCountUnchanged) {
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDEVENTS, 2, {1}));
  // A kind outside the family reaches the queue only through a cast; the
  // queue refuses it all the same.
  const NETWIREKIND nine = static_cast<NETWIREKIND>(9), minusSeven = static_cast<NETWIREKIND>(-7);
  struct Case {
    const char* what;
    NETWIREKIND kind;
    int64_t peer;
    size_t size;
    bool ok;
  };
  const Case cases[] = {
      {"kind 0", NETWIREKINDNONE, 0, 0, false},
      {"kind 9", nine, 0, 0, false},
      {"kind -7", minusSeven, 0, 0, false},
      {"peer -2", NETWIREKINDDISCOVERY, -2, 0, false},
      {"peer 8", NETWIREKINDDISCOVERY, 8, 0, false},
      {"262,145 bytes", NETWIREKINDSNAPSHOT, 0, 262145, false},
      {"kind -1", QUEUECONTROLSTOP, -1, 0, true},
      {"kind -4 peer 7", QUEUECONTROLREMOVEPEER, 7, 0, true},
      {"262,144 bytes", NETWIREKINDSNAPSHOT, 7, 262144, true},
  };
  int64_t expected = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MULTIPLAYERMESSAGEQUEUEPUSH(queue, c.kind, c.peer, std::vector<uint8_t>(c.size, 3)), c.ok);
    expected += c.ok ? 1 : 0;
    EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(queue), expected);
  }
}

TEST_F(Queue, ControlPushTakesOnlyControlKinds) {
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(queue, NETWIREKINDCOMMAND, 0));
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(queue, static_cast<NETWIREKIND>(-7), 0));
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(queue), 0);
  EXPECT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(queue, QUEUECONTROLPEERDISCONNECTED, 5));
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
  EXPECT_EQ(message.peer, 5);
  EXPECT_TRUE(message.payload.empty());
}

TEST_F(Queue, PayloadsPopByteForByte) {
  const std::vector<uint8_t> zeros = {0, 0, 7, 0, 255, 0};
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDMAPBYTES, -1, {}));
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDMAPBYTES, -1, zeros));
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_TRUE(message.payload.empty());
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(message.payload, zeros);
}

TEST_F(Queue, PopOnEmptyClearsItsOutput) {
  MULTIPLAYERQUEUEMESSAGE message{NETWIREKINDCOMMAND, 4, {1, 2}};
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(message.kind, NETWIREKINDNONE);
  EXPECT_EQ(message.peer, -1);
  EXPECT_TRUE(message.payload.empty());
}

TEST_F(Queue, ClosedQueueRefusesEverythingAndClosesTwiceHarmlessly) {
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDDISCOVERY, 0, {1, 2, 3}));
  MULTIPLAYERMESSAGEQUEUECLOSE(queue);
  EXPECT_EQ(queue.open, 0);
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDDISCOVERY, 0, {}));
  MULTIPLAYERQUEUEMESSAGE message{NETWIREKINDCOMMAND, 4, {1}};
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(message.peer, -1);
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(queue), 0);
  MULTIPLAYERMESSAGEQUEUECLOSE(queue);
  EXPECT_EQ(queue.lock.handle, nullptr);
  MULTIPLAYERMESSAGEQUEUEINITIALIZE(queue);  // opens again
  EXPECT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDDISCOVERY, 0, {}));
}

// A lock that was never initialised, or was closed, guards nothing: entering
// it is refused, and a queue whose lock is missing refuses to push, pop or
// count rather than touch its ring unguarded.
TEST_F(Queue, AMissingLockIsARefusal) {
  MULTIPLAYERQUEUELOCK lock;
  EXPECT_FALSE(MULTIPLAYERQUEUELOCKENTER(lock));
  MULTIPLAYERQUEUELOCKINITIALIZE(lock);
  ASSERT_TRUE(MULTIPLAYERQUEUELOCKENTER(lock));
  MULTIPLAYERQUEUELOCKLEAVE(lock);
  MULTIPLAYERQUEUELOCKCLOSE(lock);
  EXPECT_FALSE(MULTIPLAYERQUEUELOCKENTER(lock));

  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDDISCOVERY, 0, {7}));
  MULTIPLAYERQUEUELOCKCLOSE(queue.lock);  // open, but its lock is gone
  ASSERT_NE(queue.open, 0);
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDLOBBY, 0, {8}));
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(queue, QUEUECONTROLSTOP, -1));
  MULTIPLAYERQUEUEMESSAGE message{NETWIREKINDCOMMAND, 4, {1}};
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(message.kind, NETWIREKINDNONE);
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(queue), 0);
  // The ring itself is as it was: the one message still waits in it.
  EXPECT_EQ(queue.count, 1);
  EXPECT_EQ(queue.entries[0].kind, NETWIREKINDDISCOVERY);
  EXPECT_EQ(queue.tail, 1);
  MULTIPLAYERMESSAGEQUEUECLOSE(queue);  // still frees what the ring holds
  EXPECT_EQ(queue.open, 0);
  EXPECT_EQ(queue.entries[0].payload, nullptr);
}

// A lock another thread never leaves is given up after its wait, holding
// nothing: the queue refuses and its ring is untouched, and once the other
// thread leaves the lock serves again.
TEST_F(Queue, ALockNeverLeftIsGivenUp) {
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDDISCOVERY, 0, {7}));
  queue.lock.waitMs = 20;
  std::atomic<bool> held{false}, release{false};
  const auto until = std::chrono::steady_clock::now() + OTHERTHREAD;
  std::thread holder([&] {
    if (!MULTIPLAYERQUEUELOCKENTER(queue.lock)) return;
    held = true;
    while (!release && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MULTIPLAYERQUEUELOCKLEAVE(queue.lock);
  });
  while (!held && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  if (!held) {
    holder.join();
    FAIL() << "the other thread never took the lock";
  }
  EXPECT_FALSE(MULTIPLAYERQUEUELOCKENTER(queue.lock));
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDLOBBY, 0, {8}));
  MULTIPLAYERQUEUEMESSAGE message;
  EXPECT_FALSE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(queue.count, 1);
  release = true;
  holder.join();
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(message.payload, std::vector<uint8_t>{7});
  // The run-time I/O lock can still be taken: the refused entries left no
  // queue lock counted as held behind them.
  MULTIPLAYERRUNTIMEIOINITIALIZE();
  MULTIPLAYERRUNTIMEIOENTER();
  MULTIPLAYERRUNTIMEIOLEAVE();
}

TEST_F(Queue, IndicesWrap) {
  MULTIPLAYERQUEUEMESSAGE message;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDLOBBY, 1, {static_cast<uint8_t>(i)}));
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
    ASSERT_EQ(message.payload[0], i);
  }
  EXPECT_EQ(queue.head, 36);
  EXPECT_EQ(queue.tail, 36);
  EXPECT_EQ(queue.count, 0);
}

// The match layer holds the run-time I/O lock while it encodes and pushes;
// the push takes it again to copy the payload and gives back only its own level.
TEST_F(Queue, PushReentersTheRuntimeLock) {
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 0);
  MULTIPLAYERRUNTIMEIOENTER();
  MULTIPLAYERRUNTIMEIOENTER();
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 2);
  EXPECT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDCOMMAND, 0, {1, 2}));
  MULTIPLAYERQUEUEMESSAGE message;
  EXPECT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 2);
  // Another thread sees the lock held until every level is given up.
  bool otherGotIn = false;
  std::thread other([&] {
    MULTIPLAYERRUNTIMEIOENTER();
    otherGotIn = true;
    MULTIPLAYERRUNTIMEIOLEAVE();
  });
  const int64_t levels = MULTIPLAYERRUNTIMEIOSUSPEND();
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 0);
  other.join();
  EXPECT_TRUE(otherGotIn);
  MULTIPLAYERRUNTIMEIORESUME(levels);
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 2);
  MULTIPLAYERRUNTIMEIOLEAVE();
  MULTIPLAYERRUNTIMEIOLEAVE();
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 0);
}

TEST_F(Queue, PushAndPopFromTwoThreads) {
  constexpr int total = 2000;
  // Either side gives up once the time is out or the other has stopped, so
  // a lost or misplaced message fails the test instead of hanging it.
  const auto until = std::chrono::steady_clock::now() + OTHERTHREAD;
  std::atomic<bool> stopped{false};
  std::thread producer([&] {
    for (int i = 0; i < total && !stopped && std::chrono::steady_clock::now() < until;) {
      if (MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDEVENTS, 0,
                                      {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}))
        ++i;
      else std::this_thread::yield();
    }
  });
  MULTIPLAYERQUEUEMESSAGE message;
  int expected = 0;
  bool inOrder = true;
  while (expected < total && inOrder && std::chrono::steady_clock::now() < until) {
    if (!MULTIPLAYERMESSAGEQUEUEPOP(queue, message)) {
      std::this_thread::yield();
      continue;
    }
    inOrder = message.payload.size() == 2 && (message.payload[0] | message.payload[1] << 8) == expected;
    if (inOrder) ++expected;
  }
  stopped = true;
  producer.join();
  EXPECT_TRUE(inOrder) << "message " << expected << " came out of order";
  EXPECT_EQ(expected, total) << "the messages stopped coming";
}

#ifndef NDEBUG
// The order is host state, run-time I/O, queue; a debug build stops at the
// first entry that breaks it.
TEST(LockOrderDeathTest, RuntimeLockInsideAQueueLockAborts) {
  EXPECT_DEATH(
      {
        MULTIPLAYERQUEUELOCK lock;
        MULTIPLAYERQUEUELOCKINITIALIZE(lock);
        if (MULTIPLAYERQUEUELOCKENTER(lock)) MULTIPLAYERRUNTIMEIOENTER();
      },
      "lock order broken: the run-time I/O lock taken while holding a queue's lock");
  EXPECT_DEATH(
      {
        MULTIPLAYERQUEUELOCK hostLock;
        MULTIPLAYERQUEUELOCKINITIALIZE(hostLock);
        hostLock.rank = MULTIPLAYERLOCKRANKHOSTSTATE;
        MULTIPLAYERRUNTIMEIOENTER();
        // The abort comes inside the entry; its answer is never reached.
        (void)MULTIPLAYERQUEUELOCKENTER(hostLock);
      },
      "the host state's lock taken while holding the run-time I/O lock");
}
#endif

// A slot the ring gave up holds nothing: no kind, no peer, no block and no
// length that would claim bytes it no longer has, whether its message was
// taken or the queue closed over it.
TEST_F(Queue, ATakenOrClosedEntryHoldsNothing) {
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDCOMMAND, 2, {1, 2, 3}));
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDEVENTS, 5, {4, 5}));
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  EXPECT_EQ(queue.entries[1].length, 2) << "the waiting message keeps its bytes";
  const auto expectEmpty = [&](int64_t slot) {
    SCOPED_TRACE(slot);
    const MULTIPLAYERQUEUEENTRY& entry = queue.entries[slot];
    EXPECT_EQ(entry.kind, NETWIREKINDNONE);
    EXPECT_EQ(entry.peer, -1);
    EXPECT_EQ(entry.payload, nullptr);
    EXPECT_EQ(entry.length, 0);
  };
  expectEmpty(0);
  MULTIPLAYERMESSAGEQUEUECLOSE(queue);
  expectEmpty(0);
  expectEmpty(1);
}
