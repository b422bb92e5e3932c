// The shared network step of the allocation and operations screens: with
// messages put on the worker's queue and doubles for the host and client
// matches in the client's seam, one table over what a message does on each
// side, then the differences the screens pass in; and over the real matches
// and workers on loopback with each screen's words. What was played is read
// from the sound layer's synthesizer calls.
#include "client/operations/networkstep.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/campaignreport.h"
#include "client/screens/energyscreen.h"
#include "client/screens/matchstart.h"
#include "client/screens/operationsflow.h"
#include "multiplayer/checksum.h"
#include "multiplayer/matchtest.h"
#include "multiplayer/nettest.h"
#include "multiplayer/wire.h"
#include "client/presentation/cuerecorder.h"
#include "client/screens/hostedlobby.h"

namespace {

// Each match's last batch carries one critical notice: played, it sounds as
// the notice's cue.
constexpr SOUNDCUE BATCHCUE = SOUNDCUECRITICAL;

struct DOUBLES {
  static inline bool ACCEPTS = true;
  static inline int64_t HOSTCALLS = 0, CLIENTCALLS = 0;

  static void RESET() {
    ACCEPTS = true;
    HOSTCALLS = CLIENTCALLS = 0;
  }
  // The cues the player heard, the batches' among them.
  static std::vector<SOUNDCUE> HEARD() { return CUERECORDER::HEARD(); }
  // The message as the worker's thread would have queued it for the frame.
  static void DELIVER(const MULTIPLAYERQUEUEMESSAGE& m) {
    EXPECT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, m.kind, m.peer, m.payload));
  }
  static int64_t WAITING() { return MULTIPLAYERMESSAGEQUEUECOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound); }
  // A stopped worker has closed its queues.
  static int64_t STOPS() { return OPERATIONSSTATE.MULTIPLAYERWORKER.inbound.open == 0 ? 1 : 0; }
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
  // The host match seats the peer (in a slot of its own, whatever its
  // number), as the lobby's start binds a joined player, or leaves it
  // unbound, as a LAN probe's connection is.
  static void SEAT(int64_t peer, bool seated) {
    if (peer < 0 || peer >= MULTIPLAYERMAXPEERS) return;
    const int64_t slot = peer < MULTIPLAYERSEATS - 1 ? peer + 1 : MULTIPLAYERSEATS - 1;
    PRESENTATION.HOSTMATCH.INITIALIZED = -1;
    PRESENTATION.HOSTMATCH.PEERBOUND[peer] = seated ? -1 : 0;
    PRESENTATION.HOSTMATCH.PEERDEPARTED[peer] = 0;
    PRESENTATION.HOSTMATCH.PEERSLOT[peer] = slot;
    PRESENTATION.HOSTMATCH.AUTHORITY.SLOTASSIGNED[slot] = seated ? -1 : 0;
  }
  // The host match noted the peer's departure.
  static bool DEPARTED(int64_t peer) {
    return peer >= 0 && peer < MULTIPLAYERMAXPEERS && PRESENTATION.HOSTMATCH.PEERDEPARTED[peer] != 0;
  }
  static bool CLIENTPROCESS(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    ++CLIENTCALLS;
    if (ACCEPTS) match.STATE.SUBTURN += 1;
    return ACCEPTS;
  }
  // The main menu entered by the match screen's step: 1, else 0.
  static int64_t MENUS() { return CLIENT.CURRENTSCREEN == SCREENMAINMENU ? 1 : 0; }
};

const CLIENTNETWORKSTEPSCREEN TEXTS = {"Host must decide.", "Host took it.", "In step.", -1, -1};

class NetworkStep : public ::testing::Test {
 protected:
  void SetUp() override {
    DOUBLES::RESET();
    CLIENTSEAMRESET();
    CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSMESSAGE = DOUBLES::HOSTPROCESS;
    CLIENTSEAM.MULTIPLAYERCLIENTMATCHPROCESSMESSAGE = DOUBLES::CLIENTPROCESS;
    CUERECORDER::INSTALL();
    CLIENTSTATESETSTARTVALUES();
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    PRESENTATION.HOSTMATCH.STATE.SUBTURN = 7;
    PRESENTATION.CLIENTMATCH.STATE.SUBTURN = 7;
    OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN = 7;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    // Each match's last batch carries one critical notice, so that a capture
    // shows in the notice queue.
    GAMEEVENT notice;
    notice.KIND = GAMEEVENT_CRITICALNOTICE;
    notice.VALUE1 = CRITICALNOTICE_SECONDARYEXPLOSION;
    notice.SHIP = 0;
    notice.VALUE2 = -1;
    ASSERT_TRUE(OPERATIONSCRITICALNOTICEINPUTISVALID(notice.VALUE1, notice.SHIP, notice.VALUE2, 0, 0));
    ASSERT_EQ(SOUNDEFFECTSCUEFOREVENT(notice), BATCHCUE);
    for (GAMEEVENTBATCH* b : {&PRESENTATION.HOSTMATCH.EVENTS, &PRESENTATION.CLIENTMATCH.EVENTS}) {
      *b = GAMEEVENTBATCH{};
      b->EVENTS[0] = notice;
      b->COUNT = 1;
    }
  }
  void TearDown() override {
    MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
    CLIENTSEAMRESET();
    CUERECORDER::UNINSTALL();
  }
};

TEST_F(NetworkStep, AnswersEachMessageAsHostOrClient) {
  struct Case {
    const char* what;
    bool host;
    NETWIREKIND kind;
    int64_t peer;
    bool bound, accepts;
    int64_t result;
    int64_t subturn;       // of the client's match afterwards
    const char* status;
    std::vector<SOUNDCUE> heard;
    int64_t notices, disconnectpeer, stops, menus;
  };
  const Case cases[] = {
      {"host takes a peer's command", true, NETWIREKINDCOMMAND, 1, true, true, CLIENTNETWORKTAKEN, 8,
       "Host took it.", {BATCHCUE}, 1, -1, 0, 0},
      {"host answers a checksum request without a batch or a word", true, NETWIREKINDCHECKSUMREQUEST, 1, true, true,
       CLIENTNETWORKTAKEN, 8, "before", {}, 0, -1, 0, 0},
      // Another player's order: the host's line says whose, with no refusal
      // cue of the host's own.
      {"host refuses with its reason", true, NETWIREKINDCOMMAND, 1, true, false, CLIENTNETWORKTAKEN, 7,
       "Player 3's order was refused: The command does not fit the phase.", {}, 0, -1, 0, 0},
      {"host drops a kind it does not answer", true, NETWIREKINDSNAPSHOT, 1, true, true, CLIENTNETWORKTAKEN, 7,
       "before", {}, 0, -1, 0, 0},
      {"host asked about a seated peer that left", true, QUEUECONTROLPEERDISCONNECTED, 2, true, true,
       CLIENTNETWORKTAKEN, 7, "Host must decide.", {SOUNDCUEDISCONNECT}, 0, 2, 0, 0},
      {"a probe's connection closing asks nothing", true, QUEUECONTROLPEERDISCONNECTED, 2, false, true,
       CLIENTNETWORKTAKEN, 7, "before", {}, 0, -1, 0, 0},
      {"a peer outside the seats asks nothing", true, QUEUECONTROLPEERDISCONNECTED, 7, true, true,
       CLIENTNETWORKTAKEN, 7, "before", {}, 0, -1, 0, 0},
      {"the first seated peer that left", true, QUEUECONTROLPEERDISCONNECTED, 0, true, true, CLIENTNETWORKTAKEN, 7,
       "Host must decide.", {SOUNDCUEDISCONNECT}, 0, 0, 0, 0},
      {"the last seated peer that left", true, QUEUECONTROLPEERDISCONNECTED, 6, true, true, CLIENTNETWORKTAKEN, 7,
       "Host must decide.", {SOUNDCUEDISCONNECT}, 0, 6, 0, 0},
      {"a peer number below the seats asks nothing", true, QUEUECONTROLPEERDISCONNECTED, -1, true, true,
       CLIENTNETWORKTAKEN, 7, "before", {}, 0, -1, 0, 0},
      {"client takes the host's batch", false, NETWIREKINDEVENTS, 0, true, true, CLIENTNETWORKTAKEN, 8, "In step.",
       {BATCHCUE}, 1, -1, 0, 0},
      {"client takes a snapshot without a batch", false, NETWIREKINDSNAPSHOT, 0, true, true, CLIENTNETWORKTAKEN, 8,
       "In step.", {}, 0, -1, 0, 0},
      {"client refusal changes nothing", false, NETWIREKINDEVENTS, 0, true, false, CLIENTNETWORKTAKEN, 7, "before",
       {}, 0, -1, 0, 0},
      {"client loses its host", false, QUEUECONTROLPEERDISCONNECTED, 0, true, true, CLIENTNETWORKHOSTLOST, 7,
       "before", {SOUNDCUEDISCONNECT}, 0, -1, 1, 1},
      {"client's worker stopped", false, QUEUECONTROLSTOP, 0, true, true, CLIENTNETWORKHOSTLOST, 7, "before",
       {SOUNDCUEDISCONNECT}, 0, -1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host ? -1 : 0;
    DOUBLES::SEAT(c.peer, c.bound);
    DOUBLES::ACCEPTS = c.accepts;
    DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{c.kind, c.peer, {}});
    EXPECT_EQ(CLIENTMATCHNETWORKSTEP(TEXTS), c.result);
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN, c.subturn);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
    EXPECT_EQ(DOUBLES::HEARD(), c.heard);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, c.notices);
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, c.disconnectpeer);
    EXPECT_EQ(DOUBLES::STOPS(), c.stops);
    EXPECT_EQ(DOUBLES::MENUS(), c.menus);
    const bool seated = c.peer >= 0 && c.peer <= 6;
    EXPECT_EQ(DOUBLES::DEPARTED(c.peer), c.host && c.kind == QUEUECONTROLPEERDISCONNECTED && seated && c.bound)
        << "the host notes a departure only of a peer it may have seated";
    if (c.result == CLIENTNETWORKHOSTLOST) {
      EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
      EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Connection to the host was lost.");
    }
    EXPECT_EQ(DOUBLES::WAITING(), 0) << "one message a frame, and it was taken";
  }
}

// However many reports of connections that hold no seat wait (port checks,
// scans, joins the running match refused), a seated player's message behind
// them is taken in the same step: they cost the players no frame.
TEST_F(NetworkStep, ReportsOfConnectionsWithoutASeatCostThePlayersNoFrame) {
  struct Case {
    const char* what;
    NETWIREKIND kind;
    int64_t peer;
    int64_t subturn, hostcalls, disconnectpeer;
  };
  const Case cases[] = {
      {"a seated player's command", NETWIREKINDCOMMAND, 1, 8, 1, -1},
      {"a seated player's departure", QUEUECONTROLPEERDISCONNECTED, 2, 7, 0, 2},
      {"nothing but the reports", NETWIREKINDNONE, 0, 7, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = -1;
    DOUBLES::SEAT(1, true);
    DOUBLES::SEAT(2, true);
    DOUBLES::SEAT(5, false);
    for (int i = 0; i < 31; ++i) {
      DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{QUEUECONTROLPEERCONNECTED, 5, {}});
      DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{QUEUECONTROLPEERDISCONNECTED, 5, {}});
    }
    if (c.kind != NETWIREKINDNONE) DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{c.kind, c.peer, {}});
    EXPECT_EQ(CLIENTMATCHNETWORKSTEP(TEXTS), CLIENTNETWORKTAKEN);
    EXPECT_EQ(DOUBLES::WAITING(), 0) << "the player's message still waits behind the reports";
    EXPECT_EQ(DOUBLES::HOSTCALLS, c.hostcalls);
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN, c.subturn);
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, c.disconnectpeer);
    EXPECT_FALSE(DOUBLES::DEPARTED(5)) << "a connection without a seat was taken for a player";
  }
}

// A host that leaves a decided match, as its "Return to Custom Game" does,
// takes the network with it but leaves the player's result up to be left.
TEST_F(NetworkStep, AHostLeavingADecidedMatchLeavesTheResultUp) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_ONETEAM;
  DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{QUEUECONTROLPEERDISCONNECTED, 0, {}});
  EXPECT_EQ(CLIENTMATCHNETWORKSTEP(TEXTS), CLIENTNETWORKTAKEN);
  EXPECT_EQ(DOUBLES::STOPS(), 1);
  EXPECT_EQ(DOUBLES::MENUS(), 0);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before");
  EXPECT_NE(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Connection to the host was lost.");
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
}

// What a joined player is told when the match's host side ends: the host's
// own end comes as its lobby no longer started, ahead of the closed
// connection; a connection that only closed was lost.
TEST_F(NetworkStep, AHostsEndIsToldApartFromALostConnection) {
  const auto lobby = [](int64_t started) {
    MULTIPLAYERLOBBYSTATE l;
    MULTIPLAYERLOBBYINITIALIZE(l);
    EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(l, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
    EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(l, 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0));
    l.STARTED = started;
    std::vector<uint8_t> payload;
    EXPECT_TRUE(MULTIPLAYERLOBBYENCODE(l, payload));
    return payload;
  };
  struct Case {
    const char* what;
    NETWIREKIND kind;
    std::vector<uint8_t> payload;
    GAMEMATCHOUTCOME resultshown;
    int64_t result, stops, menus;
    const char* menutext;
  };
  const Case cases[] = {
      {"the host ended the match", NETWIREKINDLOBBY, lobby(0), MATCHOUTCOME_UNDECIDED, CLIENTNETWORKHOSTLOST, 1, 1,
       "The host ended the match."},
      {"the connection to the host closed", QUEUECONTROLPEERDISCONNECTED, {}, MATCHOUTCOME_UNDECIDED, CLIENTNETWORKHOSTLOST, 1, 1,
       "Connection to the host was lost."},
      {"the host's lobby of a running match", NETWIREKINDLOBBY, lobby(-1), MATCHOUTCOME_UNDECIDED, CLIENTNETWORKTAKEN, 0, 0, ""},
      {"a lobby that does not decode", NETWIREKINDLOBBY, {1, 2, 3}, MATCHOUTCOME_UNDECIDED, CLIENTNETWORKTAKEN, 0, 0, ""},
      {"the host ended a decided match", NETWIREKINDLOBBY, lobby(0), MATCHOUTCOME_ONETEAM, CLIENTNETWORKTAKEN, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    OPERATIONSSTATE.MATCHRESULTSHOWN = c.resultshown;
    // Player 3 left and the host was deciding when the message came.
    HOSTEDLOBBY::HEARPLAYERTHREELEFT();
    DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{c.kind, 0, c.payload});
    EXPECT_EQ(CLIENTMATCHNETWORKSTEP(TEXTS), c.result);
    EXPECT_EQ(DOUBLES::STOPS(), c.stops);
    EXPECT_EQ(DOUBLES::MENUS(), c.menus);
    EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, c.menutext);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE != 0, c.stops == 0) << "the match's local side ends with the host's";
    EXPECT_EQ(DOUBLES::HEARD(), c.menus ? std::vector<SOUNDCUE>{SOUNDCUEDISCONNECT} : std::vector<SOUNDCUE>{});
    if (c.stops != 0) {
      EXPECT_EQ(CLIENTDEPARTURENOTICE(), "") << "a departure outlived the match";
    }
  }
  CLIENTDEPARTURESCLEAR();
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
}

TEST_F(NetworkStep, IdleWithoutAMatchOrAMessage) {
  DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{NETWIREKINDCOMMAND, 1, {}});
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  EXPECT_EQ(CLIENTNETWORKSTEP(TEXTS), CLIENTNETWORKIDLE);
  EXPECT_EQ(DOUBLES::WAITING(), 1) << "no match: the worker is not polled";
  MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  EXPECT_EQ(CLIENTNETWORKSTEP(TEXTS), CLIENTNETWORKIDLE);
  EXPECT_EQ(DOUBLES::HOSTCALLS + DOUBLES::CLIENTCALLS, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before");
}

// The allocation screen neither feeds the tactical effects nor offers to
// remove a player; it still copies the match and plays the batch.
TEST_F(NetworkStep, AScreenThatCapturesNothing) {
  CLIENTNETWORKSTEPSCREEN plain = TEXTS;
  plain.CAPTUREEVENTS = 0;
  for (bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "client");
    SetUp();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = host ? -1 : 0;
    DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{host ? NETWIREKINDCOMMAND : NETWIREKINDEVENTS, 0, {}});
    EXPECT_EQ(CLIENTNETWORKSTEP(plain), CLIENTNETWORKTAKEN);
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN, 8);
    EXPECT_EQ(DOUBLES::HEARD(), std::vector<SOUNDCUE>{BATCHCUE});
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
  }
}

// The debrief's host keeps its peers in step but takes no more orders: a
// command is dropped unanswered, a checksum request still answered.
TEST_F(NetworkStep, AScreenThatTakesNoCommands) {
  CLIENTNETWORKSTEPSCREEN reading = TEXTS;
  reading.ANSWERSCOMMANDS = 0;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{NETWIREKINDCOMMAND, 1, {}});
  EXPECT_EQ(CLIENTNETWORKSTEP(reading), CLIENTNETWORKTAKEN);
  EXPECT_EQ(DOUBLES::HOSTCALLS, 0);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN, 7);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before");
  DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{NETWIREKINDCHECKSUMREQUEST, 1, {}});
  EXPECT_EQ(CLIENTNETWORKSTEP(reading), CLIENTNETWORKTAKEN);
  EXPECT_EQ(DOUBLES::HOSTCALLS, 1);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN, 8);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before") << "a checksum answered is no command";
}

// A joined player hears the host's lobby during the match: the others'
// departures while the host decides, then what became of their ships,
// kept over the host's routine state, the computer's moves included, until
// the match moves on to another phase or the turn's end; the seats
// the match started with (the ships' owners) stay as they were.
TEST_F(NetworkStep, AJoinedPlayerIsToldOfDeparturesAndDecisions) {
  CLIENTDEPARTURESCLEAR();
  MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
  for (int64_t slot = 0; slot < 4; ++slot)
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYSETASSIGNEDSLOT(PRESENTATION.MULTIPLAYERLOBBY, 1));
  PRESENTATION.MULTIPLAYERLOBBY.STARTED = -1;
  const auto start = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  // The host's seats: h human and connected, l human and gone, c the
  // computer's, x closed.
  const auto lobby = [&](const char* seats) {
    MULTIPLAYERLOBBYSTATE heard = *start;
    for (int64_t slot = 0; slot < 4; ++slot) {
      const char seat = seats[slot];
      const MULTIPLAYERLOBBYCONTROLLER controller = seat == 'c'   ? MULTIPLAYERLOBBYCPU
                                                    : seat == 'x' ? MULTIPLAYERLOBBYOPEN
                                                                  : MULTIPLAYERLOBBYHUMAN;
      EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(heard, slot, controller, seat == 'x' ? -1 : 1, seat == 'h' ? -1 : 0,
                                          seat == 'h' ? -1 : 0, 0));
    }
    std::vector<uint8_t> payload;
    EXPECT_TRUE(MULTIPLAYERLOBBYENCODE(heard, payload));
    return MULTIPLAYERQUEUEMESSAGE{NETWIREKINDLOBBY, 0, payload};
  };
  // The phase the host's events bring the client match to; a lobby leaves
  // the match where it was.
  constexpr GAMEPHASE A = PHASE_ALLOCATION, O = PHASE_OPERATIONS;
  struct Step {
    const char* what;
    MULTIPLAYERQUEUEMESSAGE message;
    GAMEPHASE phase;
    const char* status;
  };
  static constexpr const char* BOTHDECIDED =
      "Player 3 left; the computer took over their ship. Player 4 left; the host took their ship out of play.";
  const Step steps[] = {
      {"player 3 leaves", lobby("hhlh"), A, "Player 3 left; the host is deciding."},
      {"the host's state meanwhile", MULTIPLAYERQUEUEMESSAGE{NETWIREKINDSNAPSHOT, 0, {}}, A,
       "Player 3 left; the host is deciding."},
      {"another player's order meanwhile", MULTIPLAYERQUEUEMESSAGE{NETWIREKINDEVENTS, 0, {}}, A,
       "Player 3 left; the host is deciding."},
      {"player 4 leaves too", lobby("hhll"), A, "Players 3 and 4 left; the host is deciding."},
      {"a lobby that does not decode", MULTIPLAYERQUEUEMESSAGE{NETWIREKINDLOBBY, 0, {1, 2, 3}}, A,
       "Players 3 and 4 left; the host is deciding."},
      {"player 3 to the computer, 4 still waits", lobby("hhcl"), A,
       "Player 3 left; the computer took over their ship. Player 4 left; the host is deciding."},
      {"the computer plays 3's ship at once", MULTIPLAYERQUEUEMESSAGE{NETWIREKINDEVENTS, 0, {}}, A,
       "Player 3 left; the computer took over their ship. Player 4 left; the host is deciding."},
      // A decision heard in the same stage joins those told before it.
      {"player 4 removed", lobby("hhcx"), A, BOTHDECIDED},
      {"the checksum and snapshot that follow", MULTIPLAYERQUEUEMESSAGE{NETWIREKINDCHECKSUMREPORT, 0, {}}, A,
       BOTHDECIDED},
      {"the same lobby again", lobby("hhcx"), A, BOTHDECIDED},
      {"another order of the same phase", MULTIPLAYERQUEUEMESSAGE{NETWIREKINDEVENTS, 0, {}}, A, BOTHDECIDED},
      {"the next phase moves the match on", MULTIPLAYERQUEUEMESSAGE{NETWIREKINDEVENTS, 0, {}}, O, "In step."},
      {"nothing new in the next lobby", lobby("hhcx"), O, "In step."},
  };
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    PRESENTATION.CLIENTMATCH.STATE.PHASE = step.phase;
    DOUBLES::DELIVER(step.message);
    EXPECT_EQ(CLIENTNETWORKSTEP(TEXTS), CLIENTNETWORKTAKEN);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, step.status);
    std::vector<uint8_t> kept, begun;
    ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(PRESENTATION.MULTIPLAYERLOBBY, kept));
    ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(*start, begun));
    EXPECT_EQ(kept, begun) << "the seats the match started with changed";
  }
  EXPECT_EQ(DOUBLES::CLIENTCALLS, 6) << "a lobby is not the client match's to take";
  // The computer's takeover is said as well, and a new network forgets it all.
  DOUBLES::DELIVER(lobby("hhlh"));
  (void)CLIENTNETWORKSTEP(TEXTS);
  DOUBLES::DELIVER(lobby("hhch"));
  (void)CLIENTNETWORKSTEP(TEXTS);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 3 left; the computer took over their ship.");
  // Heard during operations, it stays over the moves of that phase and goes
  // with the turn's end.
  DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{NETWIREKINDEVENTS, 0, {}});
  (void)CLIENTNETWORKSTEP(TEXTS);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 3 left; the computer took over their ship.");
  PRESENTATION.CLIENTMATCH.STATE.TURNCOMPLETE = -1;
  DOUBLES::DELIVER(MULTIPLAYERQUEUEMESSAGE{NETWIREKINDEVENTS, 0, {}});
  (void)CLIENTNETWORKSTEP(TEXTS);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "In step.");
  PRESENTATION.CLIENTMATCH.STATE.TURNCOMPLETE = 0;
  PRESENTATION.CLIENTMATCH.STATE.PHASE = PHASE_ALLOCATION;
  // On a shared bridge the crew's one ship stays where it was.
  PRESENTATION.STANDALONEACTIVE = -1;
  DOUBLES::DELIVER(lobby("hhlx"));
  (void)CLIENTNETWORKSTEP(TEXTS);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 4 left the bridge. Player 3 left; the host is deciding.");
  DOUBLES::DELIVER(lobby("hhcx"));
  (void)CLIENTNETWORKSTEP(TEXTS);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Players 3 and 4 left the bridge.");
  PRESENTATION.STANDALONEACTIVE = 0;
  CLIENTDEPARTURESCLEAR();
  EXPECT_EQ(CLIENTDEPARTURENOTICE(), "");
}

}  // namespace

// The same step over the real host and client matches and workers on
// loopback: the step's own side is the client's global match and worker, the
// other side a host or clients of the test's own, driven as the multiplayer
// tests drive them. The rows run with both screens' words.
namespace {

struct StepPeer {
  MULTIPLAYERNETWORKWORKER worker;
  std::unique_ptr<MULTIPLAYERCLIENTMATCH> match = std::make_unique<MULTIPLAYERCLIENTMATCH>();
  int64_t index = -1;
};

// One row's network: the step's side is the host or the client, the test's
// side the other. Three training ships: the host player flies ship 0, the
// client in slot k ship k.
struct Net {
  int64_t port = nettest::freePort();
  const CLIENTNETWORKSTEPSCREEN* texts = nullptr;
  // The step's side as client.
  MULTIPLAYERNETWORKWORKER host;
  std::unique_ptr<MULTIPLAYERHOSTMATCH> hostMatch = std::make_unique<MULTIPLAYERHOSTMATCH>();
  // The step's side as host.
  std::vector<std::unique_ptr<StepPeer>> clients;
  int64_t last = CLIENTNETWORKIDLE;

  ~Net() {
    for (auto& client : clients) MULTIPLAYERNETWORKWORKERSTOP(client->worker);
    MULTIPLAYERNETWORKWORKERSTOP(host);
    MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
  }
  int64_t step() { return last = CLIENTMATCHNETWORKSTEP(*texts); }

  // The next connection reported by a host worker polled by hand.
  static int64_t nextConnection(MULTIPLAYERNETWORKWORKER& worker) {
    int64_t index = -1;
    nettest::waitFor("the host's next connection", [&] {
      MULTIPLAYERQUEUEMESSAGE message;
      while (index < 0 && MULTIPLAYERNETWORKWORKERPOLL(worker, message))
        if (message.kind == QUEUECONTROLPEERCONNECTED) index = message.peer;
      return index >= 0;
    });
    return index;
  }

  bool startAsClient() {
    MULTIPLAYERNETWORKWORKERINITIALIZE(host);
    if (!MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port) ||
        !nettest::waitFor([&] { return host.listening != 0; }))
      return false;
    if (!MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*hostMatch, 3) || !MULTIPLAYERHOSTMATCHASSIGNLOCAL(*hostMatch, 0, 0, 0))
      return false;
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    if (!MULTIPLAYERNETWORKWORKERSTARTCLIENT(OPERATIONSSTATE.MULTIPLAYERWORKER, "127.0.0.1", port)) return false;
    const int64_t index = nextConnection(host);
    if (index < 0 || !MULTIPLAYERHOSTMATCHASSIGNPEER(*hostMatch, index, 1, 0, 1) ||
        !MULTIPLAYERHOSTMATCHASSIGNLOCAL(*hostMatch, 0, 0, 2) || !MULTIPLAYERHOSTMATCHSTART(*hostMatch) ||
        !MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(PRESENTATION.CLIENTMATCH, 1, 3))
      return false;
    OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.CLIENTMATCH.STATE;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    return true;
  }
  bool startAsHost(int64_t clientCount) {
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    if (!MULTIPLAYERNETWORKWORKERSTARTHOST(OPERATIONSSTATE.MULTIPLAYERWORKER, "127.0.0.1", port) ||
        !nettest::waitFor([&] { return OPERATIONSSTATE.MULTIPLAYERWORKER.listening != 0; }))
      return false;
    if (!MULTIPLAYERHOSTMATCHINITIALIZETRAINING(PRESENTATION.HOSTMATCH, 3) ||
        !MULTIPLAYERHOSTMATCHASSIGNLOCAL(PRESENTATION.HOSTMATCH, 0, 0, 0))
      return false;
    for (int64_t k = 1; k <= clientCount; ++k) {
      auto client = std::make_unique<StepPeer>();
      MULTIPLAYERNETWORKWORKERINITIALIZE(client->worker);
      if (!MULTIPLAYERNETWORKWORKERSTARTCLIENT(client->worker, "127.0.0.1", port)) return false;
      client->index = nextConnection(OPERATIONSSTATE.MULTIPLAYERWORKER);
      if (client->index < 0 || !MULTIPLAYERHOSTMATCHASSIGNPEER(PRESENTATION.HOSTMATCH, client->index, k, 0, k) ||
          !MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*client->match, k, 3))
        return false;
      clients.push_back(std::move(client));
    }
    // The ships no client plays are the host player's.
    for (int64_t ship = clientCount + 1; ship < 3; ++ship)
      if (!MULTIPLAYERHOSTMATCHASSIGNLOCAL(PRESENTATION.HOSTMATCH, 0, 0, ship)) return false;
    if (!MULTIPLAYERHOSTMATCHSTART(PRESENTATION.HOSTMATCH)) return false;
    OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.HOSTMATCH.STATE;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = -1;
    return true;
  }

  // The test's host answers what the step's client sent.
  void pumpHost() {
    MULTIPLAYERQUEUEMESSAGE message;
    while (MULTIPLAYERNETWORKWORKERPOLL(host, message)) (void)MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*hostMatch, host, message);
  }
  void pumpClients() {
    for (auto& client : clients) {
      MULTIPLAYERQUEUEMESSAGE message;
      while (MULTIPLAYERNETWORKWORKERPOLL(client->worker, message))
        (void)MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(*client->match, client->worker, message);
    }
  }
  // Steps a frame at a time, the other side answering between frames.
  bool stepUntil(const std::function<bool()>& done) {
    return nettest::waitFor([&] {
      pumpHost();
      step();
      pumpClients();
      return done();
    });
  }
  // A client copy that has the authority's state, sequence and checksum.
  static bool inStep(const MULTIPLAYERCLIENTMATCH& copy, const MULTIPLAYERHOSTMATCH& authority) {
    return copy.SNAPSHOTPENDING == 0 && copy.NEXTSEQUENCE == authority.AUTHORITY.NEXTSEQUENCE &&
           MULTIPLAYERGAMECHECKSUM(copy.STATE) == MULTIPLAYERGAMECHECKSUM(authority.STATE);
  }
};

enum SCENE : int64_t {
  HOSTCOMMANDREACHESCLIENT,  // the host's order: a batch, then the snapshot its checksum asks for
  DRIFTEDCOPYREPLACED,       // the client's copy drifted: the host's snapshot replaces it
  HOSTCONNECTIONLOST,
  CLIENTCOMMANDAPPLIED,  // two clients: one orders, the host applies it, both come back in step
  SEATEDCLIENTLEAVES,
};

TEST_F(NetworkStep, RealPeersOnLoopbackWithEachScreensWords) {
  struct Case {
    const char* what;
    const CLIENTNETWORKSTEPSCREEN* texts;
    SCENE scene;
    const char* status;
    std::vector<SOUNDCUE> heard;  // a relinquished turn's batch sounds as the acknowledgement
  };
  const CLIENTNETWORKSTEPSCREEN* energy = &ENERGYSCREENNETWORKSTEP;
  const CLIENTNETWORKSTEPSCREEN* operations = &OPERATIONSNETWORKSTEP;
  const CLIENTNETWORKSTEPSCREEN* report = &CAMPAIGNREPORTNETWORKSTEP;
  const Case cases[] = {
      {"allocation: the host's order reaches the client", energy, HOSTCOMMANDREACHESCLIENT,
       "Authoritative allocation state synchronized.", {SOUNDCUEACKNOWLEDGE}},
      {"operations: the host's order reaches the client", operations, HOSTCOMMANDREACHESCLIENT,
       "Authoritative state synchronized.", {SOUNDCUEACKNOWLEDGE}},
      {"allocation: a drifted copy is replaced", energy, DRIFTEDCOPYREPLACED,
       "Authoritative allocation state synchronized.", {}},
      {"operations: a drifted copy is replaced", operations, DRIFTEDCOPYREPLACED, "Authoritative state synchronized.",
       {}},
      {"allocation: the host is lost", energy, HOSTCONNECTIONLOST, "before", {SOUNDCUEDISCONNECT}},
      {"operations: the host is lost", operations, HOSTCONNECTIONLOST, "before", {SOUNDCUEDISCONNECT}},
      {"a report screen: the host is lost", report, HOSTCONNECTIONLOST, "before", {SOUNDCUEDISCONNECT}},
      {"allocation: the host applies a client's order", energy, CLIENTCOMMANDAPPLIED,
       "Host accepted a network allocation command.", {SOUNDCUEACKNOWLEDGE}},
      {"operations: the host applies a client's order", operations, CLIENTCOMMANDAPPLIED,
       "Host accepted a network command.", {SOUNDCUEACKNOWLEDGE}},
      {"allocation: a seated client leaves", energy, SEATEDCLIENTLEAVES,
       "A player disconnected during allocation. Host decision required.", {SOUNDCUEDISCONNECT}},
      {"operations: a seated client leaves", operations, SEATEDCLIENTLEAVES,
       "A player disconnected. Host decision required.", {SOUNDCUEDISCONNECT}},
      {"a report screen: a seated client leaves", report, SEATEDCLIENTLEAVES,
       "A player disconnected. Host decision required.", {SOUNDCUEDISCONNECT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CLIENTSEAMRESET();  // the real matches answer
    Net net;
    net.texts = c.texts;
    switch (c.scene) {
      case HOSTCOMMANDREACHESCLIENT: {
        ASSERT_TRUE(net.startAsClient());
        ASSERT_TRUE(Net::inStep(PRESENTATION.CLIENTMATCH, *net.hostMatch)) << "both sides start from one match";
        ASSERT_EQ(matchtest::activeShip(OPERATIONSSTATE.CLIENTGAMESTATE), 0);
        ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*net.hostMatch, net.host,
                                                            matchtest::relinquish(net.hostMatch->STATE, 0, 0)));
        ASSERT_TRUE(net.stepUntil([&] {
          return Net::inStep(PRESENTATION.CLIENTMATCH, *net.hostMatch) && !CUERECORDER::PLAYED.empty();
        }));
        // The batch taught the sequence; the state came with the snapshot.
        EXPECT_EQ(matchtest::sessionBytes(OPERATIONSSTATE.CLIENTGAMESTATE),
                  matchtest::sessionBytes(net.hostMatch->STATE));
        EXPECT_EQ(matchtest::activeShip(OPERATIONSSTATE.CLIENTGAMESTATE), 1);
        break;
      }
      case DRIFTEDCOPYREPLACED: {
        ASSERT_TRUE(net.startAsClient());
        PRESENTATION.CLIENTMATCH.STATE.WORLD.OBJECTS[0].X += 33;
        OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.CLIENTMATCH.STATE;
        ASSERT_TRUE(MULTIPLAYERCLIENTMATCHREQUESTSNAPSHOT(PRESENTATION.CLIENTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER));
        ASSERT_TRUE(net.stepUntil([&] { return Net::inStep(PRESENTATION.CLIENTMATCH, *net.hostMatch); }));
        EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.WORLD.OBJECTS[0].X, net.hostMatch->STATE.WORLD.OBJECTS[0].X);
        EXPECT_EQ(matchtest::sessionBytes(OPERATIONSSTATE.CLIENTGAMESTATE),
                  matchtest::sessionBytes(net.hostMatch->STATE));
        break;
      }
      case HOSTCONNECTIONLOST: {
        ASSERT_TRUE(net.startAsClient());
        const std::vector<uint8_t> before = matchtest::sessionBytes(OPERATIONSSTATE.CLIENTGAMESTATE);
        MULTIPLAYERNETWORKWORKERSTOP(net.host);
        ASSERT_TRUE(nettest::waitFor([&] { return net.step() == CLIENTNETWORKHOSTLOST; }));
        EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
        EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
        EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.running, 0) << "the step stopped the client's worker";
        EXPECT_EQ(DOUBLES::MENUS(), 1);
        EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Connection to the host was lost.");
        EXPECT_EQ(matchtest::sessionBytes(OPERATIONSSTATE.CLIENTGAMESTATE), before);
        EXPECT_EQ(net.step(), CLIENTNETWORKIDLE) << "the match is over";
        break;
      }
      case CLIENTCOMMANDAPPLIED: {
        ASSERT_TRUE(net.startAsHost(2));
        // The host's own order first, so that the client orders with a
        // sequence it learned from the network.
        ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(PRESENTATION.HOSTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER,
                                                            matchtest::relinquish(PRESENTATION.HOSTMATCH.STATE, 0, 0)));
        OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.HOSTMATCH.STATE;
        const auto bothInStep = [&] {
          return Net::inStep(*net.clients[0]->match, PRESENTATION.HOSTMATCH) &&
                 Net::inStep(*net.clients[1]->match, PRESENTATION.HOSTMATCH);
        };
        ASSERT_TRUE(net.stepUntil(bothInStep));
        OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
        ASSERT_EQ(matchtest::activeShip(PRESENTATION.HOSTMATCH.STATE), 1);
        StepPeer& orders = *net.clients[0];
        ASSERT_TRUE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*orders.match, orders.worker, COMMAND_RELINQUISH, 1, 0, 0, -1,
                                                        0, 0, nullptr, nullptr));
        ASSERT_TRUE(net.stepUntil([&] { return PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE == 2; }));
        EXPECT_EQ(net.last, CLIENTNETWORKTAKEN);
        EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status) << "the command itself, before any checksum request";
        EXPECT_EQ(matchtest::activeShip(OPERATIONSSTATE.CLIENTGAMESTATE), 2);
        EXPECT_EQ(matchtest::sessionBytes(OPERATIONSSTATE.CLIENTGAMESTATE),
                  matchtest::sessionBytes(PRESENTATION.HOSTMATCH.STATE));
        ASSERT_TRUE(net.stepUntil(bothInStep)) << "the host's step answers both clients' checksum requests";
        break;
      }
      case SEATEDCLIENTLEAVES: {
        ASSERT_TRUE(net.startAsHost(1));
        const std::vector<uint8_t> before = matchtest::sessionBytes(PRESENTATION.HOSTMATCH.STATE);
        const int64_t index = net.clients[0]->index;
        MULTIPLAYERNETWORKWORKERSTOP(net.clients[0]->worker);
        ASSERT_TRUE(net.stepUntil([&] { return OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER == index; }));
        EXPECT_EQ(net.last, CLIENTNETWORKTAKEN);
        EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, -1) << "the host decides; the match goes on";
        EXPECT_FALSE(MULTIPLAYERHOSTMATCHPEERISPLAYER(PRESENTATION.HOSTMATCH, index));
        EXPECT_EQ(matchtest::sessionBytes(PRESENTATION.HOSTMATCH.STATE), before);
        break;
      }
    }
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
    EXPECT_EQ(DOUBLES::HEARD(), c.heard);
  }
}

}  // namespace
