/*
 * Checks how batches of match events turn into the notices and effects that the operations screen
 * plays. The fixture appends events to one batch, the capture functions read it against the
 * match's world, and the results land in two global queues in OPERATIONSSTATE. An effect also
 * needs a travel distance, measured from its source object, and is left out when there is none.
 * OPERATIONSPRESENTATIONQUEUESADVANCE then plays the queues one step at a time. Being global, the
 * queues are cleared before and after each test, and again wherever a second capture must count
 * from zero.
 */
#include "client/operations/capture.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"

namespace {

class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    match = std::make_unique<GAMESTATE>();
    // Three objects stand at (0, 50), (100, 50) and (200, 50), so valid sources are 0 to 2. The
    // distances expected in the tests are worked out from these points.
    match->WORLD.COUNT = 3;
    for (int i = 0; i < 3; ++i) {
      match->WORLD.OBJECTS[i].ACTIVE = -1;
      match->WORLD.OBJECTS[i].X = 100.0 * i;
      match->WORLD.OBJECTS[i].Y = 50;
    }
    // The batch has to be initialized before effect or notice is called, because both use its
    // COUNT as the next free slot.
    GAMEEVENTBATCHINITIALIZE(batch);
  }
  void TearDown() override { OPERATIONSPRESENTATIONQUEUESCLEAR(); }

  // Packs an effect into the general event fields: the kind goes into VALUE1 and the point into
  // VALUE3 and VALUE4. There is no bounds check, so a test may append at most GAMEMAXEVENTS events
  // in all.
  void effect(int64_t kind, int64_t source, int64_t target, int64_t magnitude, int64_t x, int64_t y, int32_t word = 0) {
    GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
    e.KIND = GAMEEVENT_TACTICALEFFECT;
    e.SHIP = source;
    e.TARGET = target;
    e.VALUE1 = kind;
    e.VALUE2 = magnitude;
    e.VALUE3 = x;
    e.VALUE4 = y;
    e.MASK = word;
  }
  // Here the object travels in SHIP and the device in VALUE2, while TARGET gets a number that
  // would stand out if it were taken for either.
  void notice(int64_t type, int64_t object, int64_t device, int64_t value, int64_t extra) {
    GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
    e.KIND = GAMEEVENT_CRITICALNOTICE;
    e.SHIP = object;
    e.TARGET = 9;  // not read
    e.VALUE1 = type;
    e.VALUE2 = device;
    e.VALUE3 = value;
    e.VALUE4 = extra;
  }

  std::unique_ptr<GAMESTATE> match;
  GAMEEVENTBATCH batch;
};

TEST_F(Capture, TravelDistance) {
  struct Case { const char* what; int64_t kind, source; double x, y; int64_t distance; };
  // From object 0 at (0, 50) to (6, 58) is the root of 36 + 64, so 10. Halves round to the even
  // number, which is why 2.5 gives 2 but 3.5 gives 4. Kinds 1 and 2 give 0 without looking at the
  // source. For the others -1 means not measurable: a source outside the world or a distance above
  // 32767.
  const Case cases[] = {
      {"a projectile 10 units from its source", 3, 0, 6, 58, 10},
      {"a ring, whatever its point", 1, 0, 30000, 30000, 0},
      {"a splash ring from a source outside the world", 2, 7, 0, 0, 0},
      {"2.5 rounds to 2", 5, 1, 102.5, 50, 2},
      {"3.5 rounds to 4", 5, 1, 103.5, 50, 4},
      {"a source not below the world count", 3, 3, 0, 50, -1},
      {"a negative source", 4, -1, 0, 50, -1},
      {"32767 units away", 3, 0, 32767, 50, 32767},
      {"more than 32767 units away", 3, 0, 32768, 50, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CLIENTTACTICALEFFECTTRAVELDISTANCE(*match, c.kind, c.source, c.x, c.y), c.distance);
  }
}

TEST_F(Capture, NoticesComeBeforeEffects) {
  effect(3, 0, 1, 20, 100, 50, 1234);
  notice(2, 1, 10, 0, 0);
  effect(1, 2, 1, 40, 100, 50);
  batch.EVENTS[batch.COUNT++].KIND = GAMEEVENT_COMMAND;
  CLIENTCAPTURETACTICALEVENTBATCH(*match, batch);
  // The single notice fills two cues, the second marked as its second part. The command event in
  // the batch adds to neither queue.
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 2);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].OBJECT, 1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].DEVICE, 10);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[1].PART, CRITICALNOTICEPART_SECOND);
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 2);
  // Effects keep their batch order among themselves, so the torpedo is first although a notice was
  // added between it and the ring.
  const OPERATIONSTACTICALEFFECT& torpedo = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0];
  EXPECT_EQ(torpedo.KIND, 3);
  EXPECT_EQ(torpedo.SOURCE, 0);
  EXPECT_EQ(torpedo.TARGET, 1);
  EXPECT_EQ(torpedo.MAGNITUDE, 20);
  EXPECT_EQ(torpedo.X, 100);
  EXPECT_EQ(torpedo.WORD, 1234);
  EXPECT_EQ(torpedo.FRAMECOUNT, 51);  // 100 units of flight
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[1].KIND, 1);
}

TEST_F(Capture, UnmeasurableAndRefusedEffectsAreDropped) {
  effect(3, 3, 1, 20, 0, 50);      // source at the world count
  effect(5, 0, 1, 20, 40000, 50);  // too far
  effect(1, 30, 1, 20, 0, 0);      // a ring passes the distance, the queue refuses the source
  effect(4, 0, 2, 20, 200, 50);    // the one that plays
  CLIENTCAPTURETACTICALEVENTBATCH(*match, batch);
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].KIND, 4);
  // DROPPED stays 0 although three effects were left out: it does not count events that are
  // unmeasurable or refused.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.DROPPED, 0);
}

TEST_F(Capture, ABatchCountIsReadAsZeroToThirtyTwo) {
  // The remainder keeps object numbers below 30. The slots are filled once, and each case then
  // sets COUNT by hand to say how many of them are to be read.
  for (int i = 0; i < GAMEMAXEVENTS; ++i) notice(4, i % 30, 13, 0, 0);
  struct Case { const char* what; int64_t count, queued; };
  const Case cases[] = {{"-1 reads none", -1, 0}, {"40 reads 32", 40, 30}, {"5 reads 5", 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the notices and the dropped count of one case would carry over into the next.
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    batch.COUNT = c.count;
    CLIENTCAPTURETACTICALEVENTBATCH(*match, batch);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, c.queued);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.DROPPED, c.count == 40 ? 2 : 0);  // 32 notices, 30 fit
  }
}

TEST_F(Capture, TheMatchStatesOwnBatches) {
  GAMECRITICALNOTICEBATCH notices;
  GAMECRITICALNOTICEBATCHINITIALIZE(notices);
  notices.COUNT = 2;
  notices.NOTICES[0] = {1, 2, -1, 0, 0};
  notices.NOTICES[1] = {3, 2, 12, 0, 5};  // extra 5: refused
  notices.NOTICES[2] = {1, 2, -1, 0, 0};  // past the count: a stale entry, never read
  // Of the two notices within the count one is refused, which leaves a single cue.
  CLIENTCAPTURESIMULATIONCRITICALNOTICES(notices);
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].FRAMECOUNT, 20);

  GAMETACTICALEFFECTBATCH effects;
  GAMETACTICALEFFECTBATCHINITIALIZE(effects);
  effects.COUNT = 3;
  effects.EFFECTS[0] = {8, 2, 2, 60, 200, 50, 99};
  effects.EFFECTS[1] = {3, 5, 2, 60, 200, 50, 0};  // source outside the world
  effects.EFFECTS[2] = {2, 1, 0, 30, 0, 0, 0};
  effects.EFFECTS[3] = {8, 2, 2, 60, 200, 50, 7};  // past the count
  CLIENTCAPTURESIMULATIONTACTICALEFFECTS(*match, effects);
  // The first effect ends at its own source, a distance of 0, and is kept. The second names source
  // 5 in a world of three and is left out, and the third is a ring, which needs no measurable
  // source.
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 2);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].KIND, 8);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].WORD, 99);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[1].KIND, 2);

  effects.COUNT = 1000;  // read as 30, the fourth entry now among them
  // Clearing first makes the count below that of this capture alone: the two effects from before
  // plus the fourth entry. The untouched entries up to 30 add nothing.
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  CLIENTCAPTURESIMULATIONTACTICALEFFECTS(*match, effects);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 3);
}

TEST_F(Capture, TheAnimationStepPlaysEffectsBeforeNotices) {
  notice(1, 0, -1, 0, 0);
  effect(1, 0, 1, 40, 0, 0);
  CLIENTCAPTURETACTICALEVENTBATCH(*match, batch);
  // The ring takes 20 steps to play out, and the notice has to stay on frame 0 through every one
  // of them. Only the step after that moves the notice on.
  for (int i = 0; i < 20; ++i) {
    OPERATIONSPRESENTATIONQUEUESADVANCE();
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].FRAME, 0);
  }
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
  OPERATIONSPRESENTATIONQUEUESADVANCE();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].FRAME, 1);
  // Set by hand so that the clear has something to reset; an overflow is not needed to show that
  // the counter goes back to 0 along with the queues.
  OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.DROPPED = 3;
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.DROPPED, 0);
}

}  // namespace
