// The shared network step of the allocation and operations screens, with
// doubles for the worker and the host and client matches: one table over what
// a message does on each side, then the differences the screens pass in.
#include "client/operations/networkstep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/noticequeue.h"
#include "client/presentation/soundeffects.h"
#include "multiplayer/wire.h"

namespace {

struct DOUBLES {
  static inline std::vector<MULTIPLAYERQUEUEMESSAGE> INBOX;
  static inline std::vector<int64_t> CUES;
  static inline bool BOUND = true;
  static inline bool ACCEPTS = true;
  static inline int64_t HOSTCALLS = 0, CLIENTCALLS = 0, BATCHES = 0, STOPS = 0, MENUS = 0;

  static void RESET() {
    INBOX.clear();
    CUES.clear();
    BOUND = ACCEPTS = true;
    HOSTCALLS = CLIENTCALLS = BATCHES = STOPS = MENUS = 0;
  }
  static bool POLL(MULTIPLAYERNETWORKWORKER&, MULTIPLAYERQUEUEMESSAGE& m) {
    if (INBOX.empty()) return false;
    m = INBOX.front();
    INBOX.erase(INBOX.begin());
    return true;
  }
  // An accepting host moves its match on a sub-turn; a refusing one says why.
  static bool HOSTPROCESS(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    ++HOSTCALLS;
    if (!ACCEPTS) {
      EXPECT_TRUE(match.RESULT.MESSAGE.SET("The command does not fit the phase."));
      return false;
    }
    match.STATE.SUBTURN += 1;
    return true;
  }
  static bool PEERGONE(MULTIPLAYERHOSTMATCH&, int64_t) { return BOUND; }
  static bool CLIENTPROCESS(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    ++CLIENTCALLS;
    if (ACCEPTS) match.STATE.SUBTURN += 1;
    return ACCEPTS;
  }
  static void STOP(MULTIPLAYERNETWORKWORKER&) { ++STOPS; }
  static void MENU() { ++MENUS; }
  static void CUE(int64_t cue) { CUES.push_back(cue); }
  static void BATCH(const GAMEEVENTBATCH&) { ++BATCHES; }
};

const CLIENTNETWORKSERVICES DOUBLESERVICES = {DOUBLES::POLL, DOUBLES::HOSTPROCESS, DOUBLES::PEERGONE,
                                              DOUBLES::CLIENTPROCESS, DOUBLES::STOP, DOUBLES::MENU,
                                              DOUBLES::CUE, DOUBLES::BATCH};

const CLIENTNETWORKSTEPTEXTS TEXTS = {"Decide.", "Host must decide.", "Host took it.", "In step.", -1, -1};

class NetworkStep : public ::testing::Test {
 protected:
  void SetUp() override {
    DOUBLES::RESET();
    CLIENTSTATESETSTARTVALUES();
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSCRITICALNOTICES);
    MULTIPLAYERHOSTMATCH_.STATE.SUBTURN = 7;
    MULTIPLAYERCLIENTMATCH_.STATE.SUBTURN = 7;
    CLIENT.CLIENTGAMESTATE.SUBTURN = 7;
    CLIENT.OPERATIONSSTATUSTEXT = "before";
    // Each match's last batch carries one critical notice, so that a capture
    // shows in the notice queue.
    GAMEEVENT notice;
    notice.KIND = GAMEEVENT_CRITICALNOTICE;
    notice.VALUE1 = CRITICALNOTICE_SECONDARYEXPLOSION;
    notice.SHIP = 0;
    notice.VALUE2 = -1;
    ASSERT_TRUE(OPERATIONSCRITICALNOTICEINPUTISVALID(notice.VALUE1, notice.SHIP, notice.VALUE2, 0, 0));
    for (GAMEEVENTBATCH* b : {&MULTIPLAYERHOSTMATCH_.EVENTS, &MULTIPLAYERCLIENTMATCH_.EVENTS}) {
      *b = GAMEEVENTBATCH{};
      b->EVENTS[0] = notice;
      b->COUNT = 1;
    }
  }
  void TearDown() override {
    MULTIPLAYERMATCHACTIVE = 0;
    MULTIPLAYERHOSTROLE = 0;
    MULTIPLAYERDISCONNECTPEER = -1;
  }
};

TEST_F(NetworkStep, AnswersEachMessageAsHostOrClient) {
  struct Case {
    const char* what;
    bool host;
    int64_t kind, peer;
    bool bound, accepts;
    int64_t result;
    int64_t subturn;       // of the client's match afterwards
    const char* status;
    std::vector<int64_t> cues;
    int64_t batches, notices, disconnectpeer, stops, menus;
  };
  const Case cases[] = {
      {"host takes a peer's command", true, NETWIREKINDCOMMAND, 1, true, true, CLIENTNETWORKTAKEN, 8,
       "Host took it.", {}, 1, 1, -1, 0, 0},
      {"host answers a checksum request without a batch", true, NETWIREKINDCHECKSUMREQUEST, 1, true, true,
       CLIENTNETWORKTAKEN, 8, "Host took it.", {}, 0, 0, -1, 0, 0},
      {"host refuses with its reason", true, NETWIREKINDCOMMAND, 1, true, false, CLIENTNETWORKTAKEN, 7,
       "The command does not fit the phase.", {SOUNDCUEREFUSED}, 0, 0, -1, 0, 0},
      {"host drops a kind it does not answer", true, NETWIREKINDSNAPSHOT, 1, true, true, CLIENTNETWORKTAKEN, 7,
       "before", {}, 0, 0, -1, 0, 0},
      {"host asked about a seated peer that left", true, QUEUECONTROLPEERDISCONNECTED, 2, true, true,
       CLIENTNETWORKTAKEN, 7, "Host must decide.", {SOUNDCUEDISCONNECT}, 0, 0, 2, 0, 0},
      {"a probe's connection closing asks nothing", true, QUEUECONTROLPEERDISCONNECTED, 2, false, true,
       CLIENTNETWORKTAKEN, 7, "before", {}, 0, 0, -1, 0, 0},
      {"a peer outside the seats asks nothing", true, QUEUECONTROLPEERDISCONNECTED, 7, true, true,
       CLIENTNETWORKTAKEN, 7, "before", {}, 0, 0, -1, 0, 0},
      {"client takes the host's batch", false, NETWIREKINDEVENTS, 0, true, true, CLIENTNETWORKTAKEN, 8, "In step.",
       {}, 1, 1, -1, 0, 0},
      {"client takes a snapshot without a batch", false, NETWIREKINDSNAPSHOT, 0, true, true, CLIENTNETWORKTAKEN, 8,
       "In step.", {}, 0, 0, -1, 0, 0},
      {"client refusal changes nothing", false, NETWIREKINDEVENTS, 0, true, false, CLIENTNETWORKTAKEN, 7, "before",
       {}, 0, 0, -1, 0, 0},
      {"client loses its host", false, QUEUECONTROLPEERDISCONNECTED, 0, true, true, CLIENTNETWORKHOSTLOST, 7,
       "before", {SOUNDCUEDISCONNECT}, 0, 0, -1, 1, 1},
      {"client's worker stopped", false, QUEUECONTROLSTOP, 0, true, true, CLIENTNETWORKHOSTLOST, 7, "before",
       {SOUNDCUEDISCONNECT}, 0, 0, -1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    MULTIPLAYERMATCHACTIVE = -1;
    MULTIPLAYERHOSTROLE = c.host ? -1 : 0;
    DOUBLES::BOUND = c.bound;
    DOUBLES::ACCEPTS = c.accepts;
    DOUBLES::INBOX.push_back(MULTIPLAYERQUEUEMESSAGE{c.kind, c.peer, {}});
    EXPECT_EQ(CLIENTNETWORKSTEP(DOUBLESERVICES, TEXTS), c.result);
    EXPECT_EQ(CLIENT.CLIENTGAMESTATE.SUBTURN, c.subturn);
    EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, c.status);
    EXPECT_EQ(DOUBLES::CUES, c.cues);
    EXPECT_EQ(DOUBLES::BATCHES, c.batches);
    EXPECT_EQ(OPERATIONSCRITICALNOTICES.COUNT, c.notices);
    EXPECT_EQ(MULTIPLAYERDISCONNECTPEER, c.disconnectpeer);
    EXPECT_EQ(DOUBLES::STOPS, c.stops);
    EXPECT_EQ(DOUBLES::MENUS, c.menus);
    if (c.result == CLIENTNETWORKHOSTLOST) {
      EXPECT_EQ(MULTIPLAYERMATCHACTIVE, 0);
      EXPECT_EQ(CLIENT.MAINMENUSTATUSTEXT, "Connection to the host was lost.");
    }
    EXPECT_TRUE(DOUBLES::INBOX.empty()) << "one message a frame, and it was taken";
  }
}

TEST_F(NetworkStep, IdleWithoutAMatchOrAMessage) {
  DOUBLES::INBOX.push_back(MULTIPLAYERQUEUEMESSAGE{NETWIREKINDCOMMAND, 1, {}});
  MULTIPLAYERMATCHACTIVE = 0;
  EXPECT_EQ(CLIENTNETWORKSTEP(DOUBLESERVICES, TEXTS), CLIENTNETWORKIDLE);
  EXPECT_EQ(DOUBLES::INBOX.size(), 1u) << "no match: the worker is not polled";
  DOUBLES::INBOX.clear();
  MULTIPLAYERMATCHACTIVE = -1;
  MULTIPLAYERHOSTROLE = -1;
  EXPECT_EQ(CLIENTNETWORKSTEP(DOUBLESERVICES, TEXTS), CLIENTNETWORKIDLE);
  EXPECT_EQ(DOUBLES::HOSTCALLS + DOUBLES::CLIENTCALLS, 0);
  EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, "before");
}

// The allocation screen neither feeds the tactical effects nor offers to
// remove a player; it still copies the match and plays the batch.
TEST_F(NetworkStep, AScreenThatCapturesNothing) {
  CLIENTNETWORKSTEPTEXTS plain = TEXTS;
  plain.CAPTUREEVENTS = 0;
  for (bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "client");
    SetUp();
    MULTIPLAYERMATCHACTIVE = -1;
    MULTIPLAYERHOSTROLE = host ? -1 : 0;
    DOUBLES::INBOX.push_back(MULTIPLAYERQUEUEMESSAGE{host ? NETWIREKINDCOMMAND : NETWIREKINDEVENTS, 0, {}});
    EXPECT_EQ(CLIENTNETWORKSTEP(DOUBLESERVICES, plain), CLIENTNETWORKTAKEN);
    EXPECT_EQ(CLIENT.CLIENTGAMESTATE.SUBTURN, 8);
    EXPECT_EQ(DOUBLES::BATCHES, 1);
    EXPECT_EQ(OPERATIONSCRITICALNOTICES.COUNT, 0);
  }
}

}  // namespace
