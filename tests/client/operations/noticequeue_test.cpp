/*
 * Exercises a bounded queue of timed notice cues together with the validity check and message
 * lookup that go with it. A notice is checked, becomes one or two cues when added, and only the
 * cue at the front gains frames until it expires and the next takes its place. The queue tests
 * share a fixture that initializes a fresh queue before each test, while the validity and wording
 * tests are tables that need no queue. Several tests copy the queue before a call and compare
 * bytes afterwards, to show that a refused or idle call left no trace.
 */
#include "client/operations/noticequeue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class NoticeQueue : public ::testing::Test {
 protected:
  void SetUp() override { OPERATIONSCRITICALNOTICEINITIALIZE(queue); }
  OPERATIONSCRITICALNOTICEQUEUE queue;
  // Adds type 4 notices, which take one cue each, so the argument is also the resulting COUNT. The
  // modulo keeps the object within the accepted 0 to 29. A failed ASSERT leaves only this helper,
  // not the test that called it.
  void fill(int64_t cues) {
    for (int64_t i = 0; i < cues; ++i) ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(queue, 4, i % 30, 13, 0, 0));
  }
};

// Compares whole objects, so DROPPED and the slots past COUNT must match too, not just the queued
// cues.
bool sameQueue(const OPERATIONSCRITICALNOTICEQUEUE& a, const OPERATIONSCRITICALNOTICEQUEUE& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NoticeInput, Validity) {
  struct Case { const char* what; int64_t type, object, device, value, extra; bool valid; };
  // Each rejected row departs from an accepted pattern in one field, so a wrong result points to a
  // single rule. For example, object 30 is refused in a reactor breach that is otherwise valid,
  // which fixes the upper limit at 29.
  const Case cases[] = {
      {"secondary explosion", 1, 0, -1, 0, 0, true},
      {"secondary explosion with a device", 1, 0, 0, 0, 0, false},
      {"secondary explosion with a value", 1, 0, -1, 1, 0, false},
      {"device hit keeps any value", 2, 29, 11, 32767, 0, true},
      {"device hit with extra 1", 2, 3, 2, 0, 1, false},
      {"device hit on the cosmetic device", 2, 3, 12, 0, 0, false},
      {"cosmetic hit variant 3", 3, 3, 12, 0, 3, true},
      {"cosmetic hit with extra 0", 3, 3, 12, 0, 0, false},
      {"cosmetic hit off device 12", 3, 3, 11, 0, 1, false},
      {"reactor breach", 4, 3, 13, 0, 0, true},
      {"reactor breach with extra", 4, 3, 13, 0, 1, false},
      {"type 0", 0, 0, -1, 0, 0, false},
      {"type 5", 5, 0, 13, 0, 0, false},
      {"object -1", 4, -1, 13, 0, 0, false},
      {"object 30", 4, 30, 13, 0, 0, false},
      {"value above 32767", 2, 0, 0, 32768, 0, false},
      {"negative value", 2, 0, 0, -1, 0, false},
      {"extra 4", 3, 0, 12, 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OPERATIONSCRITICALNOTICEINPUTISVALID(c.type, c.object, c.device, c.value, c.extra), c.valid);
  }
}

TEST_F(NoticeQueue, InvalidNoticesAreRefusedUncounted) {
  // Starting with queued cues lets the comparison also catch a refusal that disturbs existing
  // entries.
  fill(3);
  const OPERATIONSCRITICALNOTICEQUEUE before = queue;
  EXPECT_FALSE(OPERATIONSCRITICALNOTICEADD(queue, 3, 0, 12, 0, 0));  // cosmetic, extra 0
  EXPECT_FALSE(OPERATIONSCRITICALNOTICEADD(queue, 1, 0, 4, 0, 0));   // explosion with a device
  EXPECT_FALSE(OPERATIONSCRITICALNOTICEADD(queue, 2, 0, 6, 0, 1));   // device hit, extra 1
  // DROPPED is part of the comparison, so an invalid notice must not be counted as dropped; that
  // count is for valid notices that find no room.
  EXPECT_TRUE(sameQueue(queue, before));
}

TEST_F(NoticeQueue, ANoticeIsQueuedWholeOrNotAtAll) {
  // Leaves exactly one of the 30 slots free, enough for a one-cue notice but not for a two-cue
  // one.
  fill(29);
  const OPERATIONSCRITICALNOTICEQUEUE before = queue;
  EXPECT_FALSE(OPERATIONSCRITICALNOTICEADD(queue, 2, 5, 2, 0, 0));  // plasma launcher: two cues
  // Counts lost cues, not lost notices: the one refused plasma notice adds 2.
  EXPECT_EQ(queue.DROPPED, 2);
  EXPECT_EQ(queue.COUNT, 29);
  // Puts back the one field that was meant to change, so the comparison covers everything else. It
  // also restarts the count at 0, which is why the later refusal gives 1 and not 3.
  queue.DROPPED = before.DROPPED;
  EXPECT_TRUE(sameQueue(queue, before));
  EXPECT_TRUE(OPERATIONSCRITICALNOTICEADD(queue, 2, 5, 6, 0, 0));  // sensors: one cue, the 30th
  EXPECT_EQ(queue.COUNT, 30);
  EXPECT_EQ(queue.CUES[29].DEVICE, 6);
  EXPECT_FALSE(OPERATIONSCRITICALNOTICEADD(queue, 1, 5, -1, 0, 0));
  EXPECT_EQ(queue.DROPPED, 1);
}

TEST_F(NoticeQueue, TheDeflectorGridGivesTwoCues) {
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(queue, 2, 7, 10, 0, 0));
  ASSERT_EQ(queue.COUNT, 2);
  // Both cues repeat the notice's type, object and device; PART alone tells the hit message from
  // the follow-up about the device's state.
  for (int64_t part = 0; part < 2; ++part) {
    SCOPED_TRACE(part);
    const OPERATIONSCRITICALNOTICE& cue = queue.CUES[part];
    EXPECT_EQ(cue.TYPE, CRITICALNOTICE_DEVICEHIT);
    EXPECT_EQ(cue.OBJECT, 7);
    EXPECT_EQ(cue.DEVICE, 10);
    EXPECT_EQ(cue.PART, part);
    EXPECT_EQ(cue.FRAME, 0);
    EXPECT_EQ(cue.FRAMECOUNT, 100);
  }
  EXPECT_EQ(OPERATIONSCRITICALNOTICEMESSAGE(queue.CUES[0], true), "Critical hit to Deflector Grid Captain!");
  EXPECT_EQ(OPERATIONSCRITICALNOTICEMESSAGE(queue.CUES[1], true), "Deflectors are down Captain!");
}

TEST_F(NoticeQueue, CuesShowOneAfterAnother) {
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(queue, 1, 0, -1, 0, 0));
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(queue, 4, 1, 13, 0, 0));
  EXPECT_EQ(queue.CUES[0].FRAMECOUNT, 20);
  EXPECT_EQ(queue.CUES[1].FRAMECOUNT, 100);
  // Stops one step short of the 20-frame limit: FRAME reaches 19 and the cue stays. The next
  // advance removes it and moves the breach cue into slot 0.
  for (int i = 0; i < 19; ++i) OPERATIONSCRITICALNOTICEADVANCE(queue);
  ASSERT_EQ(queue.COUNT, 2);
  EXPECT_EQ(queue.CUES[0].FRAME, 19);
  EXPECT_EQ(queue.CUES[1].FRAME, 0);  // the rest wait
  OPERATIONSCRITICALNOTICEADVANCE(queue);
  ASSERT_EQ(queue.COUNT, 1);
  EXPECT_EQ(queue.CUES[0].TYPE, CRITICALNOTICE_REACTORBREACH);
  // The vacated slot must return to its blank values, with -1 for object and device because 0 is a
  // valid number for both.
  EXPECT_EQ(queue.CUES[1].TYPE, 0);
  EXPECT_EQ(queue.CUES[1].OBJECT, -1);
  EXPECT_EQ(queue.CUES[1].DEVICE, -1);
  for (int i = 0; i < 100; ++i) OPERATIONSCRITICALNOTICEADVANCE(queue);
  EXPECT_EQ(queue.COUNT, 0);
  // Advancing an empty queue must be a no-op, down to the last byte.
  const OPERATIONSCRITICALNOTICEQUEUE empty = queue;
  OPERATIONSCRITICALNOTICEADVANCE(queue);
  EXPECT_TRUE(sameQueue(queue, empty));
}

TEST(NoticeText, EveryTextOfBothWordings) {
  struct Case { int64_t type, device, value, extra, part; const char* earlier; const char* own; };
  // In part 1 rows VALUE picks the text: a plasma launcher with 0 is offline, with 1 it has one
  // charge left. Sensors have no second part, so their part 1 is empty, as are parts outside 0 and
  // 1 and notices that fail validation.
  const Case cases[] = {
      {1, -1, 0, 0, 0, "Secondary Explosion!", "SECONDARY EXPLOSION DETECTED."},
      {4, 13, 0, 0, 0, "MATTER/ANTI MATTER CONTAINMENT BREACHED!!!", "REACTOR CONTAINMENT BREACH."},
      {3, 12, 0, 1, 0, "Critical hit to bowling alley Captain!", "Crew recreation deck reports collateral damage."},
      {3, 12, 0, 2, 0, "Critical hit to Gorms Bathrooms!", "Sanitation systems damaged."},
      {3, 12, 0, 3, 0, "Critical hit to food power recepticals!", "Galley power distribution damaged."},
      {2, 2, 0, 0, 1, "Plasma System is down Captain!", "Plasma launcher is offline."},
      {2, 2, 1, 0, 1, "One Plasma remaining!", "Plasma launcher limited to one ready charge."},
      {2, 10, 0, 0, 1, "Deflectors are down Captain!", "Shield grid is offline."},
      {2, 10, 5, 0, 1, "Deflectors now at minimun power level", "Shield grid held at minimum reserve."},
      {2, 6, 0, 0, 1, "", ""},
      {2, 0, 0, 0, 0, "Critical Hit to Torpedo Bay Captain!", "Burst missile magazine compromised."},
      {2, 1, 0, 0, 0, "Critical hit to Disruptor Banks Commander!", "Arc cannon banks offline."},
      {2, 2, 0, 0, 0, "Critical hit to Plasma System Captain!", "Plasma launcher containment damaged."},
      {2, 3, 0, 0, 0, "Critical hit to Pulser Capacitors Captain!", "Pulse cannon capacitors discharged."},
      {2, 4, 0, 0, 0, "Critical hit to Warp Drive Captain, dropping out of Warp!", "Transit drive emergency shutdown."},
      {2, 5, 0, 0, 0, "Critical hit to Impulse Drive Captain!", "Maneuver drive emergency shutdown."},
      {2, 6, 0, 0, 0, "Critical hit to Sensors Captain!", "Survey array power bus failed."},
      {2, 7, 0, 0, 0, "Critical hit to Cloaking system Commander!", "Signal masking field collapsed."},
      {2, 8, 0, 0, 0, "Critical hit to Tractor System Captain!", "Tow field emitters offline."},
      {2, 9, 0, 0, 0, "Critical hit to Main Transporters Captain!", "Transfer shuttle control offline."},
      {2, 10, 0, 0, 0, "Critical hit to Deflector Grid Captain!", "Shield grid compromised."},
      {2, 11, 0, 0, 0, "Critical Hit to Damage Control Captain!", "Repair crew coordination grid offline."},
      {2, 6, 0, 0, 2, "", ""},   // part 2, otherwise valid
      {1, -1, 0, 0, -1, "", ""}, // part -1
      {3, 12, 0, 0, 0, "", ""},  // not valid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.device) + "/" + std::to_string(c.part));
    OPERATIONSCRITICALNOTICE cue;
    cue.TYPE = c.type;
    // Any object from 0 to 29 would do; a valid one ensures that an empty text comes from the
    // row's own values.
    cue.OBJECT = 4;
    cue.DEVICE = c.device;
    cue.VALUE = c.value;
    cue.EXTRA = c.extra;
    cue.PART = c.part;
    EXPECT_EQ(OPERATIONSCRITICALNOTICEMESSAGE(cue, true), c.earlier);
    EXPECT_EQ(OPERATIONSCRITICALNOTICEMESSAGE(cue, false), c.own);
    // First-part device texts can also be looked up by device number alone, and both routes must
    // agree in each wording.
    if (c.type == 2 && c.part == 0) {
      EXPECT_EQ(OPERATIONSCRITICALCOMPATIBILITYDEVICEMESSAGE(c.device), c.earlier);
      EXPECT_EQ(OPERATIONSCRITICALOPENDATADEVICEMESSAGE(c.device), c.own);
    }
  }
  // These are the neighbours of the valid range 0 to 11. Device 12 is accepted in cosmetic
  // notices, yet has no text here because its wording depends on EXTRA.
  for (const int64_t device : {-1, 12}) {
    EXPECT_EQ(OPERATIONSCRITICALCOMPATIBILITYDEVICEMESSAGE(device), "") << device;
    EXPECT_EQ(OPERATIONSCRITICALOPENDATADEVICEMESSAGE(device), "") << device;
  }
}

}  // namespace
