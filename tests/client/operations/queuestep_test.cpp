// The frame loop's animation step with the program's own screens installed:
// start-up empties both queues, the effects play first and a critical notice
// waits until no effect is left.
#include <gtest/gtest.h>

#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/clientfixture.h"
#include "client/operations/operationsstate.h"


namespace {

// Runs whole client frames against the two queues in the global OPERATIONSSTATE and judges them by
// the names of the steps each frame ran.
class PresentationQueueStep : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    CLIENTINSTALLSCREENS();
    // Records the steps of a frame by name, which is what the counts below look at.
    CLIENTHOOK.OBSERVE = CLIENTSTEPLOG::RECORD;
  }
  void TearDown() override {
    ClientTest::TearDown();
    // The queues are global and outlive the fixture; anything left in them would play in the next
    // test's frames.
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  }
};

TEST_F(PresentationQueueStep, StartUpEmptiesBothQueues) {
  ASSERT_TRUE(OPERATIONSTACTICALEFFECTADD(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, GAMEEFFECT_PHOTONSHOT, 0, 1, 10, 5,
                                          5, 100, 0));
  OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT, 1, 6, 0, 0, 0,
                                    100);
  // Set by hand, because a queue that never overflowed would have zero here and the check after
  // start-up would prove nothing.
  OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.DROPPED = 3;
  startClient();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.DROPPED, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
}

TEST_F(PresentationQueueStep, EffectsPlayBeforeTheWaitingNotice) {
  startClient();
  // a photon torpedo over 10 units plays (5 x 11 + 9) / 10 = 6 frames
  ASSERT_TRUE(OPERATIONSTACTICALEFFECTADD(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, GAMEEFFECT_PHOTONSHOT, 0, 1, 10, 5,
                                          5, 10, 0));
  // Read from the queue instead of written as 6, so the loop still fits if the duration rule
  // changes.
  const int64_t frames = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].FRAMECOUNT;
  // With a single frame the loop could not show the notice waiting from one frame to the next.
  ASSERT_GT(frames, 1);
  OPERATIONSCRITICALNOTICEAPPENDCUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT, 1, 6, 0, 0, 0,
                                    100);
  for (int64_t i = 1; i <= frames; ++i) {
    const std::vector<std::string> steps = frame();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "OPERATIONSTACTICALEFFECTADVANCE"), 1) << "frame " << i;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "OPERATIONSCRITICALNOTICEADVANCE"), 0) << "frame " << i;
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].FRAME, 0) << "the notice waits while an effect plays";
  }
  // The effect leaves the queue in the same frame that plays its last step, yet the notice did not
  // advance in that frame. Its first step comes with the next one.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0) << "the effect has played all its frames";
  const std::vector<std::string> steps = frame();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "OPERATIONSCRITICALNOTICEADVANCE"), 1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].FRAME, 1);
  // with both queues empty nothing advances
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  // Neither step may run for an empty queue.
  const std::vector<std::string> idle = frame();
  EXPECT_EQ(std::count(idle.begin(), idle.end(), "OPERATIONSTACTICALEFFECTADVANCE"), 0);
  EXPECT_EQ(std::count(idle.begin(), idle.end(), "OPERATIONSCRITICALNOTICEADVANCE"), 0);
}

}  // namespace
