// The departures the host decides on, without the dialog's widgets: who is
// asked about, who waits and in which order, and what a decision or the
// end leaves.
#include "client/operations/departures.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/clientstate.h"
#include "client/operations/operationsstate.h"

namespace {

// All the state under test is in globals, so the start values are set before and after each test
// and no departure passes from one test to another.
class Departures : public ::testing::Test {
 protected:
  void SetUp() override { CLIENTSTATESETSTARTVALUES(); }
  void TearDown() override { CLIENTSTATESETSTARTVALUES(); }
  // Copies the first COUNT entries of PEERS; whatever lies beyond COUNT is not part of the queue.
  // The peer being asked about is held apart, in MULTIPLAYERDISCONNECTPEER, and does not show
  // here.
  static std::vector<int64_t> waiting() {
    return std::vector<int64_t>(
        OPERATIONSSTATE.MULTIPLAYERDEPARTURES.PEERS,
        OPERATIONSSTATE.MULTIPLAYERDEPARTURES.PEERS + OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT);
  }
};

TEST_F(Departures, EachIsAskedAboutInTheOrderTheyLeft) {
  struct Case {
    const char* what;
    int64_t peer, result, asked;
    std::vector<int64_t> waiting;
  };
  // The rows are steps of one sequence, not separate cases: each starts from the state the row
  // before it left, so their order cannot change.
  const Case cases[] = {
      {"the first is asked about", 4, CLIENTDEPARTUREASKED, 4, {}},
      {"the next waits", 1, CLIENTDEPARTUREQUEUED, 4, {1}},
      {"the one asked about is held once", 4, CLIENTDEPARTUREKNOWN, 4, {1}},
      {"a waiting one is held once", 1, CLIENTDEPARTUREKNOWN, 4, {1}},
      {"another waits behind", 6, CLIENTDEPARTUREQUEUED, 4, {1, 6}},
      {"no peer below the seats", -1, CLIENTDEPARTUREREFUSED, 4, {1, 6}},
      {"no peer above the seats", 7, CLIENTDEPARTUREREFUSED, 4, {1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CLIENTNOTEDEPARTURE(c.peer), c.result);
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, c.asked);
    EXPECT_EQ(waiting(), c.waiting);
  }
  EXPECT_TRUE(CLIENTDEPARTUREWAITS(6));
  EXPECT_FALSE(CLIENTDEPARTUREWAITS(2));
  // A decision moves the head of the queue into the asked place: 4 is done with, 1 is asked about,
  // and {1, 6} becomes {6}.
  EXPECT_TRUE(CLIENTDEPARTUREDECIDED());
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  EXPECT_EQ(waiting(), std::vector<int64_t>{6});
  EXPECT_FALSE(CLIENTDEPARTUREWAITS(4)) << "a decided departure waits no more";
  EXPECT_TRUE(CLIENTDEPARTUREDECIDED());
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 6);
  // With nobody waiting the answer is false, and the asked place falls back to -1.
  EXPECT_FALSE(CLIENTDEPARTUREDECIDED());
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_TRUE(waiting().empty());
}

// Seven players can all leave at once: every one is held.
TEST_F(Departures, EverySeatFitsTheQueue) {
  for (int64_t peer = 0; peer <= 6; ++peer)
    EXPECT_NE(CLIENTNOTEDEPARTURE(peer), CLIENTDEPARTUREREFUSED) << "peer " << peer;
  // Six and not seven, because the first departure is asked about at once and takes no place in
  // the queue.
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 6);
  // Starts at 1 for the peer already being asked about. Each true answer brings up one more, so 1
  // + 6 = 7.
  int64_t asked = 1;
  while (CLIENTDEPARTUREDECIDED()) ++asked;
  EXPECT_EQ(asked, 7);
}

TEST_F(Departures, TheEndForgetsEveryDeparture) {
  ASSERT_EQ(CLIENTNOTEDEPARTURE(2), CLIENTDEPARTUREASKED);
  ASSERT_EQ(CLIENTNOTEDEPARTURE(3), CLIENTDEPARTUREQUEUED);
  // The callback captures nothing, so what it writes needs static storage. A static keeps its
  // value if the test is repeated in one process, hence the separate reset.
  static int64_t menus = 0;
  menus = 0;
  // The leave sees the departures already gone.
  static int64_t waitingWhenLeft = 0;
  // The callback's sum cannot be negative, so -1 would show that it did not run.
  waitingWhenLeft = -1;
  CLIENTDEPARTUREENDSMATCH([] {
    ++menus;
    // Adds 1 for a peer still being asked about, so zero means both the queue and the asked place
    // are empty. Before the end the same sum would be 1 + 1 = 2.
    waitingWhenLeft = OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT + (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0);
  });
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(waitingWhenLeft, 0);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0);
  // Peer 3 was waiting before the end. Being asked about now, and not reported as known, shows
  // that it was forgotten.
  EXPECT_EQ(CLIENTNOTEDEPARTURE(3), CLIENTDEPARTUREASKED) << "a new match starts with an empty queue";
}

}  // namespace
