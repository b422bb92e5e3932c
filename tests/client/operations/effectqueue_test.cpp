/*
 * Checks the queue that plays tactical effects such as torpedoes, beams, bursts and blast rings.
 * An add validates its input, works out a frame count from kind and distance and puts the effect
 * behind the older ones; each advance then moves the queued effects on by one frame and takes out
 * those that are done. Live effects stay packed at the front, oldest first, and vacated slots are
 * reset, so the tests can address effects by index. The fixture initializes its queue before each
 * test, while the progress and radius tables work on single effects with fields set by hand.
 */
#include "client/operations/effectqueue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EffectQueue : public ::testing::Test {
 protected:
  void SetUp() override { OPERATIONSTACTICALEFFECTINITIALIZE(queue); }
  OPERATIONSTACTICALEFFECTQUEUE queue;

  // The distance comes before the point here but after it in the real call. Magnitude is fixed at
  // 40 and the word at 77.
  bool add(int64_t kind, int64_t source = 0, int64_t target = 1, int64_t distance = 10, int64_t x = 5,
           int64_t y = 6) {
    return OPERATIONSTACTICALEFFECTADD(queue, kind, source, target, 40, x, y, distance, 77);
  }
};

// Comparing the whole block of bytes also catches a change in a free slot or in the dropped count.
bool sameQueue(const OPERATIONSTACTICALEFFECTQUEUE& a, const OPERATIONSTACTICALEFFECTQUEUE& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Travel time for kind 3 is (5 x (distance + 1) + 9) / 10 in whole numbers, clamped to 240: 500
// units would give 251. Kind 4 uses 3 in place of 5, so 100 units give 312 / 10 = 31. The blast
// ring takes 20 frames at 500 and at 32767, but a distance outside 0 to 32767 gives 0 even for a
// beam.
TEST(EffectFrames, ByKindAndDistance) {
  struct Case { const char* what; int64_t kind, distance, frames; };
  const Case cases[] = {
      {"blast ring", 1, 500, 20},
      {"splash ring", 2, 0, 20},
      {"photon torpedo over 100 units: (5 x 101 + 9) / 10", 3, 100, 51},
      {"photon torpedo over 500 units is clamped", 3, 500, 240},
      {"photon torpedo over 0 units", 3, 0, 1},
      {"disruptor bolt over 100 units", 4, 100, 31},
      {"disruptor bolt over 0 units", 4, 0, 1},
      {"pulser beam", 5, 3, 50},
      {"earlier-game pulser beam", 6, 3, 100},
      {"earlier-game burst", 7, 0, 63},
      {"earlier-game explosion", 8, 0, 77},
      {"kind 0", 0, 10, 0},
      {"kind 9", 9, 10, 0},
      {"negative distance", 3, -1, 0},
      {"distance above 32767", 5, 32768, 0},
      {"distance 32767", 1, 32767, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OPERATIONSTACTICALEFFECTFRAMECOUNT(c.kind, c.distance), c.frames);
  }
}

TEST_F(EffectQueue, InitializeFreesEverySlot) {
  queue.COUNT = 4;
  queue.DROPPED = 3;
  // Slot 7 lies beyond the count of 4, so a reset that stops at COUNT would fail. Free slots hold
  // -1 as source and target because 0 is a valid index.
  queue.EFFECTS[7].KIND = 5;
  queue.EFFECTS[7].SOURCE = 2;
  OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  EXPECT_EQ(queue.COUNT, 0);
  EXPECT_EQ(queue.DROPPED, 0);
  for (const OPERATIONSTACTICALEFFECT& e : queue.EFFECTS) {
    EXPECT_EQ(e.KIND, 0);
    EXPECT_EQ(e.SOURCE, -1);
    EXPECT_EQ(e.TARGET, -1);
    EXPECT_EQ(e.FRAMECOUNT, 0);
  }
}

// Each argument has its own value, so a swapped pair would show. The distance of 100 is seen
// through the 51 frames.
TEST_F(EffectQueue, AddFillsTheSlot) {
  ASSERT_TRUE(OPERATIONSTACTICALEFFECTADD(queue, 3, 4, 9, 55, -12, 300, 100, -5));
  ASSERT_EQ(queue.COUNT, 1);
  const OPERATIONSTACTICALEFFECT& e = queue.EFFECTS[0];
  EXPECT_EQ(e.KIND, 3);
  EXPECT_EQ(e.SOURCE, 4);
  EXPECT_EQ(e.TARGET, 9);
  EXPECT_EQ(e.MAGNITUDE, 55);
  EXPECT_EQ(e.X, -12);
  EXPECT_EQ(e.Y, 300);
  EXPECT_EQ(e.WORD, -5);
  EXPECT_EQ(e.FRAME, 0);
  EXPECT_EQ(e.FRAMECOUNT, 51);
}

// Indexes run from 0 to 29. One effect is queued beforehand so that a refused add has something to
// disturb, and DROPPED must stay as it was: it counts effects pushed out, not refusals.
TEST_F(EffectQueue, RefusalsChangeNothingAndAreNotCounted) {
  struct Case { const char* what; int64_t kind, source, target, magnitude, distance; };
  const Case cases[] = {
      {"kind 0", 0, 0, 1, 10, 1},     {"kind 9", 9, 0, 1, 10, 1},
      {"target -1", 1, 0, -1, 10, 1}, {"target 30", 1, 0, 30, 10, 1},
      {"source -1", 3, -1, 1, 10, 1}, {"source 30", 3, 30, 1, 10, 1},
      {"magnitude -1", 1, 0, 1, -1, 0}, {"magnitude 101", 1, 0, 1, 101, 0},
      {"distance -1", 3, 0, 1, 10, -1}, {"distance 32768", 3, 0, 1, 10, 32768},
  };
  ASSERT_TRUE(add(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OPERATIONSTACTICALEFFECTQUEUE before = queue;
    EXPECT_FALSE(OPERATIONSTACTICALEFFECTADD(queue, c.kind, c.source, c.target, c.magnitude, 0, 0, c.distance, 0));
    EXPECT_TRUE(sameQueue(queue, before));
  }
}

TEST_F(EffectQueue, TheThirtyFirstPushesOutTheOldest) {
  // X carries the order of adding, which shows below who was pushed out: slot 0 then holds 1, not
  // 0.
  for (int64_t i = 0; i < 30; ++i) ASSERT_TRUE(add(1, i % 30, 1, 0, i));
  EXPECT_EQ(queue.COUNT, 30);
  EXPECT_EQ(queue.DROPPED, 0);
  ASSERT_TRUE(add(2, 3, 4, 0, 999));
  EXPECT_EQ(queue.COUNT, 30);
  EXPECT_EQ(queue.DROPPED, 1);
  EXPECT_EQ(queue.EFFECTS[0].X, 1);  // the one added second is now the oldest
  EXPECT_EQ(queue.EFFECTS[29].KIND, 2);
  EXPECT_EQ(queue.EFFECTS[29].X, 999);
}

// A burst starts at the projectile's FRAME minus its FRAMECOUNT, 3 - 10 = -7, so that it waits out
// the rest of the flight. The earlier effect must be of kind 3 or 4 with the same source, target
// and point. An overrun projectile would give 12 - 10 = 2, which is held at 0.
TEST_F(EffectQueue, ABurstWaitsForItsProjectile) {
  struct Case { const char* what; int64_t before, beforeFrame, beforeFrames; int64_t source, target, x; int64_t startFrame; };
  const Case cases[] = {
      {"after a photon torpedo at frame 3 of 10", 3, 3, 10, 0, 1, 5, -7},
      {"after a disruptor bolt at frame 0 of 4", 4, 0, 4, 0, 1, 5, -4},
      {"after a projectile that has overrun its frames", 3, 12, 10, 0, 1, 5, 0},
      {"after a pulser beam", 5, 3, 10, 0, 1, 5, 0},
      {"after a photon torpedo of another source", 3, 3, 10, 2, 1, 5, 0},
      {"after a photon torpedo at another target", 3, 3, 10, 0, 2, 5, 0},
      {"after a photon torpedo at another point", 3, 3, 10, 0, 1, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSTACTICALEFFECTINITIALIZE(queue);
    ASSERT_TRUE(add(c.before, 0, 1, 10, 5, 6));
    queue.EFFECTS[0].FRAME = c.beforeFrame;
    queue.EFFECTS[0].FRAMECOUNT = c.beforeFrames;
    ASSERT_TRUE(add(7, c.source, c.target, 0, c.x, 6));
    EXPECT_EQ(queue.EFFECTS[1].FRAME, c.startFrame);
  }
  // Only a burst waits: an explosion after a torpedo starts at once.
  OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  ASSERT_TRUE(add(3));
  ASSERT_TRUE(add(8));
  EXPECT_EQ(queue.EFFECTS[1].FRAME, 0);
}

TEST_F(EffectQueue, AdvancePlaysAllTogetherAndRemovesTheFinished) {
  ASSERT_TRUE(add(3, 0, 1, 0));   // 1 frame
  ASSERT_TRUE(add(4, 0, 1, 10));  // (3 x 11 + 9) / 10 = 4 frames
  ASSERT_TRUE(add(3, 0, 1, 0));   // 1 frame
  ASSERT_TRUE(add(1));            // 20 frames
  OPERATIONSTACTICALEFFECTADVANCE(queue);
  ASSERT_EQ(queue.COUNT, 2);  // both one-frame torpedoes, the second after a move down
  EXPECT_EQ(queue.EFFECTS[0].KIND, 4);
  // Taking out slot 0 moves the bolt into it. A loop that stepped on to slot 1 after the removal
  // would skip the bolt and leave its frame at 0.
  EXPECT_EQ(queue.EFFECTS[0].FRAME, 1);
  EXPECT_EQ(queue.EFFECTS[1].KIND, 1);
  EXPECT_EQ(queue.EFFECTS[1].FRAME, 1);
  EXPECT_EQ(queue.EFFECTS[2].KIND, 0);
  EXPECT_EQ(queue.EFFECTS[2].SOURCE, -1);
  // Three more frames bring the bolt to 4 of 4, which ends it; the ring stays at 4 of 20.
  for (int i = 0; i < 3; ++i) OPERATIONSTACTICALEFFECTADVANCE(queue);
  ASSERT_EQ(queue.COUNT, 1);
  EXPECT_EQ(queue.EFFECTS[0].KIND, 1);
  EXPECT_EQ(queue.EFFECTS[0].FRAME, 4);
}

// The torpedo's 3 frames and the burst's -3 run out in the same advance: the one is removed, and
// the other moves to slot 0 at frame 0.
TEST_F(EffectQueue, ADelayedBurstCountsUpToZeroFirst) {
  ASSERT_TRUE(add(3, 0, 1, 0, 5, 6));
  queue.EFFECTS[0].FRAMECOUNT = 3;
  ASSERT_TRUE(add(7, 0, 1, 0, 5, 6));
  ASSERT_EQ(queue.EFFECTS[1].FRAME, -3);
  for (int i = 0; i < 3; ++i) OPERATIONSTACTICALEFFECTADVANCE(queue);
  ASSERT_EQ(queue.COUNT, 1);
  EXPECT_EQ(queue.EFFECTS[0].KIND, 7);
  EXPECT_EQ(queue.EFFECTS[0].FRAME, 0);  // visible as the torpedo arrives
}

// Removing from an empty queue must not take COUNT below 0. Otherwise the rest move down and the
// slot left at the end is reset.
TEST_F(EffectQueue, RemoveFirst) {
  OPERATIONSTACTICALEFFECTQUEUE empty = queue;
  OPERATIONSTACTICALEFFECTREMOVEFIRST(queue);
  EXPECT_TRUE(sameQueue(queue, empty));
  ASSERT_TRUE(add(1, 0));
  ASSERT_TRUE(add(2, 5));
  OPERATIONSTACTICALEFFECTREMOVEFIRST(queue);
  ASSERT_EQ(queue.COUNT, 1);
  EXPECT_EQ(queue.EFFECTS[0].KIND, 2);
  EXPECT_EQ(queue.EFFECTS[1].KIND, 0);
  EXPECT_EQ(queue.EFFECTS[1].TARGET, -1);
}

// Progress is FRAME / (FRAMECOUNT - 1), so the last frame drawn reads 1: 9 / 9, and 5 / 10 = 0.5.
// A single frame would divide by zero and is given as 1. Frames outside the effect and counts of 0
// or above 240 read 0.
TEST(EffectProgress, Table) {
  struct Case { const char* what; int64_t frame, frames; double progress; };
  const Case cases[] = {
      {"frame 9 of 10", 9, 10, 1.0}, {"frame 5 of 11", 5, 11, 0.5}, {"frame 0 of 10", 0, 10, 0.0},
      {"one-frame effect", 0, 1, 1.0}, {"delayed", -3, 10, 0.0},     {"past its end", 10, 10, 0.0},
      {"no frames", 0, 0, 0.0},        {"frames above 240", 5, 241, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSTACTICALEFFECT e;
    e.KIND = 3;
    e.FRAME = c.frame;
    e.FRAMECOUNT = c.frames;
    EXPECT_DOUBLE_EQ(OPERATIONSTACTICALEFFECTPROGRESS(e), c.progress);
  }
}

// The radius is magnitude x (frame + 1) / 20 x scale, rounded with halves to even: 40 x 10 / 20 x
// 0.5 = 10. Invalid input gives 0 before the minimum of 1 applies; a valid ring that rounds to 0
// shows 1.
TEST(EffectRadius, Table) {
  struct Case { const char* what; int64_t kind, magnitude, frame, frames; double scale; int64_t radius; };
  const Case cases[] = {
      {"magnitude 40 at frame 0", 1, 40, 0, 20, 1.0, 2},
      {"magnitude 40 at frame 19", 1, 40, 19, 20, 1.0, 40},
      {"splash ring at half scale, frame 9", 2, 40, 9, 20, 0.5, 10},
      {"a small ring shows at least 1", 1, 5, 0, 20, 1.0, 1},
      {"magnitude 0 shows 1", 1, 0, 5, 20, 1.0, 1},
      {"2.5 rounds to 2", 1, 50, 0, 20, 1.0, 2},   // 50 x 1 / 20 = 2.5
      {"3.5 rounds to 4", 1, 70, 0, 20, 1.0, 4},   // 70 x 1 / 20 = 3.5
      {"frame 20 is over", 1, 40, 20, 20, 1.0, 0},
      {"delayed", 1, 40, -1, 20, 1.0, 0},
      {"frame count not 20", 1, 40, 0, 21, 1.0, 0},
      {"not a ring", 5, 40, 0, 20, 1.0, 0},
      {"scale 0", 1, 40, 0, 20, 0.0, 0},
      {"negative scale", 1, 40, 0, 20, -1.0, 0},
      {"magnitude 101", 1, 101, 0, 20, 1.0, 0},
      {"a huge radius reads 0, then 1", 1, 100, 19, 20, 1e10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSTACTICALEFFECT e;
    e.KIND = c.kind;
    e.MAGNITUDE = c.magnitude;
    e.FRAME = c.frame;
    e.FRAMECOUNT = c.frames;
    EXPECT_EQ(OPERATIONSTACTICALEFFECTPROJECTEDRADIUS(e, c.scale), c.radius);
  }
}

// Nineteen advances reach frame 19, where the radius equals the full magnitude of 40. The
// twentieth makes FRAME equal to the count and removes the ring.
TEST_F(EffectQueue, ARingIsGoneAfterItsTwentiethFrame) {
  ASSERT_TRUE(add(1));
  for (int i = 0; i < 19; ++i) OPERATIONSTACTICALEFFECTADVANCE(queue);
  ASSERT_EQ(queue.COUNT, 1);
  EXPECT_EQ(OPERATIONSTACTICALEFFECTPROJECTEDRADIUS(queue.EFFECTS[0], 1.0), 40);
  OPERATIONSTACTICALEFFECTADVANCE(queue);
  EXPECT_EQ(queue.COUNT, 0);
}

}  // namespace
