// A player fallen silent, as the worker reports it to the frame loop: the
// host is asked about a seated player with the cause and the choice to keep
// waiting, a player heard again drops out of the question, a closed
// connection takes over the cause; a joined player whose host fell silent is
// asked whether to leave. Over the disconnect dialog's own widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/presentationstate.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/render.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/wire.h"
#include "platform/display.h"
#include "platform/input.h"
#include "rules/rules.h"
#include "ships/setup.h"

namespace {

constexpr const char* SILENCEWAITBUTTON = "multiplayer_disconnect_wait";
constexpr const char* SILENCEENDBUTTON = "multiplayer_disconnect_end";

class SilenceDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    CLIENTSTATESETSTARTVALUES();
    GUI_RESETFORTEST();
    GUI_ADDWIDGET(RECTWIDGET_CREATE("multiplayer_disconnect_backdrop_fill", 0, 0, 1280, 720, 0xFF000000, -1));
    GUI_ADDWIDGET(LABEL_CREATE("multiplayer_disconnect_title", "Connection lost", 300, 280, 0xFFFFFFFF, 0));
    GUI_ADDWIDGET(LABEL_CREATE("multiplayer_disconnect_detail", "", 300, 300, 0xFFFFFFFF, 0));
    int64_t x = 300;
    for (const char* id : {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu", SILENCEENDBUTTON, SILENCEWAITBUTTON}) {
      GUI_ADDWIDGET(BUTTON_CREATE(id, "End Match", x, 340, 100, 30, nullptr));
      x += 120;
    }
    CLIENTATTACHBACKDROPDIALOG("multiplayer_disconnect_backdrop_fill", "multiplayer_disconnect_", "");
    CLIENTSETBACKDROPDIALOGACTIVE("multiplayer_disconnect_backdrop_fill", false, true);
  }
  void TearDown() override {
    CLIENTDEPARTURESCLEAR();
    GUI_RESETFORTEST();
    CLIENTSTATESETSTARTVALUES();
  }
  // A hosted match in its allocation, peers 0 and 1 seated in slots 1 and 2.
  static void hostedMatch() {
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = -1;
    MULTIPLAYERHOSTMATCH& match = PRESENTATION.HOSTMATCH;
    match.INITIALIZED = -1;
    match.STATE.PHASE = PHASE_ALLOCATION;
    for (int64_t peer : {0, 1}) {
      match.PEERBOUND[peer] = -1;
      match.PEERSLOT[peer] = peer + 1;
      match.AUTHORITY.SLOTASSIGNED[peer + 1] = -1;
    }
  }
  static MULTIPLAYERQUEUEMESSAGE silent(int64_t peer, uint32_t seconds) {
    MULTIPLAYERQUEUEMESSAGE message{QUEUECONTROLPEERSILENT, peer, {}};
    NETWIREAPPENDU32(message.payload, seconds);
    return message;
  }
  static MULTIPLAYERQUEUEMESSAGE heard(int64_t peer) { return {QUEUECONTROLPEERHEARD, peer, {}}; }
  static bool shown(const char* id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w && w->VISIBLE;
  }
  static bool dialogShown() { return shown("multiplayer_disconnect_backdrop_fill"); }
  static std::string text(const char* id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (!w) return "<none>";
    return BUTTON_ISBUTTON(w) ? std::string(BUTTON_GETTEXT(w)) : LABEL_GETTEXT(w);
  }
  static void press(const char* id) { static_cast<BUTTONDATA*>(GUI_FINDWIDGET(id)->DATA)->CLICKED = -1; }
};

}  // namespace

TEST_F(SilenceDialog, TheHostIsAskedAboutASilentPlayerWithItsCauseAndMayKeepWaiting) {
  hostedMatch();
  EXPECT_TRUE(CLIENTSILENCEHEARD(silent(1, 30)));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 3 has not answered for 30 s.");
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(text("multiplayer_disconnect_title"), "No answer");
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 3 has not answered for 30 s. Transfer to CPU or end the match.");
  EXPECT_TRUE(shown(SILENCEWAITBUTTON));
  EXPECT_EQ(text(SILENCEENDBUTTON), "End Match");
  // The worker tells again after another limit: the same question, its time.
  EXPECT_TRUE(CLIENTSILENCEHEARD(silent(1, 60)));
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 3 has not answered for 60 s. Transfer to CPU or end the match.");
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0) << "held once";
  // Keep waiting: the question closes, nobody is decided on.
  press(SILENCEWAITBUTTON);
  CLIENTREFRESHDEPARTUREDIALOG();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(PRESENTATION.HOSTMATCH.PEERBOUND[1], -1) << "the player keeps the seat";
  // The next limit asks again.
  EXPECT_TRUE(CLIENTSILENCEHEARD(silent(1, 90)));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  EXPECT_TRUE(dialogShown());
}

// Once the host keeps waiting for a silent player, its line says what the
// match waits on now, whoever's turn it is: that player's, another's, the
// computer's; on the host's own turn and at the turn's end it waits on
// nobody but itself, and says nothing of waiting. Four ships: the host's (0),
// Player 2's (1), Player 3's (2, the silent one) and a CPU's (3).
TEST_F(SilenceDialog, KeepWaitingSaysWhatTheMatchWaitsOnNow) {
  struct Row {
    const char* what;
    GAMEPHASE phase;
    int64_t ship;  // the phase, and the ship allocating or acting then
    bool turnEnd;
    const char* line;
  };
  const Row rows[] = {
      {"the silent player's allocation", PHASE_ALLOCATION, 2, false, "Waiting for Player 3 to allocate."},
      {"another player's allocation", PHASE_ALLOCATION, 1, false, "Waiting for Player 2 to allocate."},
      {"the host's own allocation", PHASE_ALLOCATION, 0, false, ""},
      {"the silent player's orders", PHASE_OPERATIONS, 2, false, "Waiting for Player 3 to give orders."},
      {"another player's orders", PHASE_OPERATIONS, 1, false, "Waiting for Player 2 to give orders."},
      {"the computer's sub-turn", PHASE_OPERATIONS, 3, false, "Waiting for the computer."},
      {"the host's own sub-turn", PHASE_OPERATIONS, 0, false, ""},
      {"the turn's end", PHASE_OPERATIONS, 0, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CLIENTDEPARTURESCLEAR();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = -1;
    MULTIPLAYERHOSTMATCH& host = PRESENTATION.HOSTMATCH;
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(host, 4));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(host, 0, 0, 0));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(host, 0, 1, 0, 1));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(host, 1, 2, 0, 2));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNCPU(host, 3, 0, 3));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(host)) << host.RESULT.MESSAGE.STR();
    GAMESTATE& g = host.STATE;
    if (row.phase == PHASE_ALLOCATION) {
      // The fleet's first allocation, handed on to the row's ship.
      ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(g, 4));
      g.SHIPS[3].ROBOT = VDTRUE;
      while (g.ALLOCATINGSHIP < row.ship) ASSERT_NE(GAMEADVANCEENERGYALLOCATION(g), ALLOCATION_REFUSED);
      ASSERT_EQ(GAMEGETENERGYALLOCATIONSHIPINDEX(g), row.ship);
    } else {
      // Every ship before the row's relinquishes its sub-turn.
      for (int step = 0; step < 8 && OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g) != row.ship; ++step) {
        GAMECOMMAND relinquish;
        GAMECOMMANDINITIALIZE(relinquish, COMMAND_RELINQUISH);
        relinquish.SHIP = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
        relinquish.SLOT = host.AUTHORITY.SHIPOWNER[relinquish.SHIP];
        relinquish.PHASE = PHASE_OPERATIONS;
        GAMECOMMANDRESULT result;
        GAMEEVENTBATCH events;
        ASSERT_TRUE(GAMEAPPLYCOMMAND(g, relinquish, result, events, 0)) << result.MESSAGE.STR();
      }
      ASSERT_EQ(OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g), row.ship);
      if (row.turnEnd) g.TURNCOMPLETE = VDTRUE;
    }
    OPERATIONSSTATE.CLIENTGAMESTATE = g;
    ASSERT_TRUE(CLIENTSILENCEHEARD(silent(1, 30)));
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
    press(SILENCEWAITBUTTON);
    CLIENTREFRESHDEPARTUREDIALOG();
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, row.line);
  }
}

TEST_F(SilenceDialog, APlayerHeardAgainDropsOutOfTheQuestion) {
  hostedMatch();
  ASSERT_TRUE(CLIENTSILENCEHEARD(silent(0, 30)));
  ASSERT_TRUE(CLIENTSILENCEHEARD(silent(1, 31)));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 1);
  // The one waiting behind answers: it leaves the queue, the question stays.
  EXPECT_TRUE(CLIENTSILENCEHEARD(heard(1)));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
  EXPECT_TRUE(dialogShown());
  // The one asked about answers: the question closes.
  EXPECT_TRUE(CLIENTSILENCEHEARD(heard(0)));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 2 answered again.");
}

// A player the host dropped because it stopped reading is asked about for
// that, not as a connection that closed by itself.
TEST_F(SilenceDialog, APlayerDroppedForNotReadingIsAskedAboutWithThatCause) {
  struct Case {
    const char* what;
    MULTIPLAYERGONEREASON cause;
    const char* detail;
  };
  const Case cases[] = {
      {"a closed connection", MULTIPLAYERGONENONE, "Player 3 disconnected. "},
      {"a hello never said", MULTIPLAYERGONEIDLE, "Player 3 disconnected. "},
      {"a reader that stopped", MULTIPLAYERGONESTUCK, "Player 3 stopped reading and was disconnected. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTDEPARTURESCLEAR();
    hostedMatch();
    PRESENTATION.HOSTMATCH.PEERDEPARTED[1] = 0;
    PRESENTATION.HOSTMATCH.STATE.PHASE = PHASE_OPERATIONS;
    // As the network step takes the worker's report of the closed connection.
    ASSERT_TRUE(CLIENTHOSTPEERDEPARTED(PRESENTATION.HOSTMATCH, 1));
    ASSERT_NE(CLIENTNOTEDEPARTURE(1, c.cause), CLIENTDEPARTUREREFUSED);
    CLIENTREFRESHDEPARTUREDIALOG();
    EXPECT_EQ(text("multiplayer_disconnect_title"), "Connection lost");
    EXPECT_EQ(text("multiplayer_disconnect_detail").rfind(c.detail, 0), 0u) << text("multiplayer_disconnect_detail");
  }
}

TEST_F(SilenceDialog, AClosedConnectionTakesOverTheCause) {
  hostedMatch();
  PRESENTATION.HOSTMATCH.STATE.PHASE = PHASE_OPERATIONS;
  ASSERT_TRUE(CLIENTSILENCEHEARD(silent(1, 30)));
  ASSERT_TRUE(CLIENTHOSTPEERDEPARTED(PRESENTATION.HOSTMATCH, 1));
  CLIENTREFRESHDEPARTUREDIALOG();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  EXPECT_EQ(text("multiplayer_disconnect_title"), "Connection lost");
  EXPECT_EQ(text("multiplayer_disconnect_detail").rfind("Player 3 disconnected. ", 0), 0u)
      << text("multiplayer_disconnect_detail");
  EXPECT_FALSE(shown(SILENCEWAITBUTTON)) << "nothing left to wait for";
  // Neither a later report nor an answer changes a departure.
  EXPECT_TRUE(CLIENTSILENCEHEARD(silent(1, 60)));
  EXPECT_TRUE(CLIENTSILENCEHEARD(heard(1)));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  EXPECT_EQ(text("multiplayer_disconnect_title"), "Connection lost");
}

TEST_F(SilenceDialog, OnlyASeatedPlayerOfAnUndecidedMatchIsAskedAbout) {
  struct Case { const char* what; void (*arrange)(); bool timeless; };
  const Case cases[] = {
      {"a connection the match never seated (a LAN scan's)", [] { PRESENTATION.HOSTMATCH.PEERBOUND[1] = 0; }, false},
      {"a player whose connection already closed", [] { PRESENTATION.HOSTMATCH.PEERDEPARTED[1] = -1; }, false},
      {"a decided match", [] { OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_ONETEAM; }, false},
      {"no match running", [] { PRESENTATION.MULTIPLAYERMATCHACTIVE = 0; }, false},
      {"a report without its time", [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTDEPARTURESCLEAR();
    CLIENTSTATESETSTARTVALUES();
    hostedMatch();
    c.arrange();
    MULTIPLAYERQUEUEMESSAGE message = silent(1, 30);
    if (c.timeless) message.payload.clear();
    EXPECT_TRUE(CLIENTSILENCEHEARD(message)) << "the report is the step's to take";
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
    EXPECT_FALSE(dialogShown());
  }
  EXPECT_FALSE(CLIENTSILENCEHEARD({NETWIREKINDCOMMAND, 1, {}})) << "any other message is the match's";
}

TEST_F(SilenceDialog, AJoinedPlayerIsAskedWhetherToLeaveItsSilentHost) {
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  EXPECT_TRUE(CLIENTSILENCEHEARD(silent(-1, 30)));
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "The host has not answered for 30 s. Leave the match, or keep waiting.");
  EXPECT_EQ(text(SILENCEENDBUTTON), "Leave Match");
  EXPECT_TRUE(shown(SILENCEWAITBUTTON));
  EXPECT_FALSE(shown("multiplayer_disconnect_remove"));
  EXPECT_FALSE(shown("multiplayer_disconnect_cpu"));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1) << "no departure of the host's to decide";
  EXPECT_FALSE(CLIENTHOSTSILENCELEAVES()) << "nothing pressed";
  // Keep waiting closes it; the host answering closes it too.
  press(SILENCEWAITBUTTON);
  EXPECT_FALSE(CLIENTHOSTSILENCELEAVES());
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Waiting for the host.");
  ASSERT_TRUE(CLIENTSILENCEHEARD(silent(-1, 60)));
  ASSERT_TRUE(CLIENTSILENCEHEARD(heard(-1)));
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "The host answered again.");
  // Kept waiting, then heard again with no second silence between: the
  // line says the host answered, not that the player still waits.
  ASSERT_TRUE(CLIENTSILENCEHEARD(silent(-1, 30)));
  press(SILENCEWAITBUTTON);
  EXPECT_FALSE(CLIENTHOSTSILENCELEAVES());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Waiting for the host.");
  ASSERT_TRUE(CLIENTSILENCEHEARD(heard(-1)));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "The host answered again.");
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "routine";
  ASSERT_TRUE(CLIENTSILENCEHEARD(heard(-1)));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "routine") << "a host heard twice is told of once";
  // Asked again, the player leaves.
  ASSERT_TRUE(CLIENTSILENCEHEARD(silent(-1, 30)));
  press(SILENCEENDBUTTON);
  EXPECT_TRUE(CLIENTHOSTSILENCELEAVES());
  EXPECT_FALSE(dialogShown());
}

namespace {

// The hosted match waits on peer 0's allocation of ship 1 (the host's own
// ship is 0), the no-action limit `limit` ms.
void waitsOnPeerZero(int64_t limit) {
  MULTIPLAYERHOSTMATCH& match = PRESENTATION.HOSTMATCH;
  ASSERT_TRUE(GAMEINITIALIZETRAINING(match.STATE));
  match.STARTED = -1;
  match.STATE.PHASE = PHASE_ALLOCATION;
  match.STATE.ALLOCATINGSHIP = 1;
  for (int64_t ship = 0; ship < match.STATE.SHIPCOUNT; ++ship) {
    match.STATE.SHIPS[ship].ROBOT = 0;
    match.AUTHORITY.SHIPOWNER[ship] = ship;
  }
  CLIENTSETNOACTIONLIMIT(limit);
}

void pastTheLimit() {
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  CLIENTWATCHWAITEDPLAYER();
}

}  // namespace

// A seated player who keeps alive but takes no action on its own turn: the
// host is asked about it after the no-action limit, with the cause and the
// choice to keep waiting; waiting asks again only after another limit; the
// player's action withdraws the question; nobody is waited on for the
// host's own ship or the computer's.
TEST_F(SilenceDialog, APlayerWhoTakesNoActionIsAskedAboutAfterTheLimit) {
  hostedMatch();
  waitsOnPeerZero(60000);
  CLIENTWATCHWAITEDPLAYER();
  EXPECT_EQ(CLIENTWAITEDPEER(), 0);
  pastTheLimit();
  EXPECT_FALSE(dialogShown()) << "asked before the limit";
  CLIENTSETNOACTIONLIMIT(1);
  pastTheLimit();
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
  EXPECT_EQ(text("multiplayer_disconnect_title"), "No orders");
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 2 has not acted for 1 s. Transfer to CPU or end the match.");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 2 has not acted for 1 s.");
  EXPECT_TRUE(shown(SILENCEWAITBUTTON));
  // Keep Waiting: closed, and asked again only after another limit.
  press(SILENCEWAITBUTTON);
  CLIENTREFRESHDEPARTUREDIALOG();
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  CLIENTSETNOACTIONLIMIT(60000);
  pastTheLimit();
  EXPECT_FALSE(dialogShown()) << "asked again before another whole limit";
  CLIENTSETNOACTIONLIMIT(1);
  pastTheLimit();
  ASSERT_TRUE(dialogShown());
  // The player acts (the host takes an order of theirs): the question goes.
  PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE += 1;
  CLIENTWATCHWAITEDPLAYER();
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  // The host at any time: the same question.
  CLIENTSETNOACTIONLIMIT(60000);
  EXPECT_TRUE(CLIENTDECIDEONWAITEDPLAYER());
  EXPECT_TRUE(dialogShown());
  EXPECT_EQ(text("multiplayer_disconnect_title"), "No orders");
  CLIENTDEPARTURESCLEAR();
  // Nobody is waited on for the host's own ship, nor for the computer's.
  struct Case { const char* what; int64_t allocating, cpu; };
  for (const Case& c : {Case{"the host's own ship", 0, 0}, Case{"a slot the computer plays", 1, -1}}) {
    SCOPED_TRACE(c.what);
    PRESENTATION.HOSTMATCH.STATE.ALLOCATINGSHIP = c.allocating;
    PRESENTATION.HOSTMATCH.SLOTCPU[1] = c.cpu;
    CLIENTSETNOACTIONLIMIT(1);
    CLIENTWATCHWAITEDPLAYER();
    pastTheLimit();
    EXPECT_EQ(CLIENTWAITEDPEER(), -1);
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(CLIENTDECIDEONWAITEDPLAYER());
  }
  CLIENTSETNOACTIONLIMIT(0);
}

// "Decide" after "Keep Waiting" asks what the host would be asked on its own:
// about the silence, with its whole length, while the player is still
// silent; once it is heard again, about its lack of action since its turn
// began, which keeping waiting did not restart.
TEST_F(SilenceDialog, DecideAfterKeepWaitingAsksFromTheRealCauseAndTime) {
  hostedMatch();
  waitsOnPeerZero(600000);
  CLIENTWATCHWAITEDPLAYER();
  ASSERT_EQ(CLIENTWAITEDPEER(), 0);
  // Its turn began 51 s ago; it has been silent for 31 s.
  OPERATIONSSTATE.DEPARTURESTATE.WAITEDON.SINCEMS -= 51000;
  ASSERT_TRUE(CLIENTSILENCEHEARD(silent(0, 31)));
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(text("multiplayer_disconnect_title"), "No answer");
  press(SILENCEWAITBUTTON);
  CLIENTREFRESHDEPARTUREDIALOG();
  ASSERT_FALSE(dialogShown());
  // 12 s later, still silent: the host decides.
  OPERATIONSSTATE.DEPARTURESTATE.KEPTSILENTSINCEMS[0] -= 12000;
  OPERATIONSSTATE.DEPARTURESTATE.WAITEDON.SINCEMS -= 12000;
  ASSERT_TRUE(CLIENTDECIDEONWAITEDPLAYER());
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(text("multiplayer_disconnect_title"), "No answer");
  EXPECT_EQ(text("multiplayer_disconnect_detail").rfind("Player 2 has not answered for 43 s.", 0), 0u)
      << text("multiplayer_disconnect_detail");
  // Kept waiting again; then the player answers, and still gives no order.
  press(SILENCEWAITBUTTON);
  CLIENTREFRESHDEPARTUREDIALOG();
  ASSERT_FALSE(dialogShown());
  ASSERT_TRUE(CLIENTSILENCEHEARD(heard(0)));
  EXPECT_EQ(OPERATIONSSTATE.DEPARTURESTATE.KEPTSILENTSINCEMS[0], 0) << "a silence heard to its end is not asked about";
  ASSERT_TRUE(CLIENTDECIDEONWAITEDPLAYER());
  EXPECT_EQ(text("multiplayer_disconnect_title"), "No orders");
  EXPECT_EQ(text("multiplayer_disconnect_detail").rfind("Player 2 has not acted for 1 min.", 0), 0u)
      << text("multiplayer_disconnect_detail");
  // Keeping waiting on no orders delays the host's own next question by a
  // whole limit, but not the turn's start it counts from.
  press(SILENCEWAITBUTTON);
  CLIENTREFRESHDEPARTUREDIALOG();
  ASSERT_FALSE(dialogShown());
  CLIENTSETNOACTIONLIMIT(60000);
  CLIENTWATCHWAITEDPLAYER();
  EXPECT_FALSE(dialogShown()) << "asked again before another whole limit from the keeping";
  OPERATIONSSTATE.DEPARTURESTATE.WAITEDON.KEPTMS -= 61000;
  CLIENTWATCHWAITEDPLAYER();
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 2 has not acted for 1 min.");
  CLIENTSETNOACTIONLIMIT(0);
}

namespace {

// One GUI frame with the keys pressed in it.
void keyFrame(std::initializer_list<int64_t> keys) {
  for (const int64_t key : keys) INPUT_MOCKKEYPRESS(key, 0);
  GUI_PREPAREUPDATEFRAME();
  GUI_UPDATEALL(-1, 0, -1, 0);
}

}  // namespace

// The departure dialog decides on a player's ship or on the match: it opens
// with "Keep Waiting" focused and drawn so where that is offered, and else
// with the focus on its message, not shown. An Enter or a Space of the frame
// it opens in decides nothing, nor does one pressed while no choice is drawn
// focused.
namespace {

// Tab round the open dialog, twice its stops: every stop it reaches is one
// of its shown choices, drawn with the focus ring, and the message never.
void tabStopsAreRingedChoices() {
  const std::vector<std::string> choices = {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu",
                                            "multiplayer_disconnect_end", "multiplayer_disconnect_wait"};
  for (int64_t i = 0; i < 8; ++i) {
    keyFrame({SCANCODE_TAB});
    GUI_RENDERALL();
    const WIDGET_STRUCT_* f = GUI_GETFOCUS();
    ASSERT_NE(f, nullptr);
    const auto choice = std::find_if(choices.begin(), choices.end(),
                                     [f](const std::string& id) { return GUI_FINDWIDGET(id) == f; });
    ASSERT_NE(choice, choices.end()) << "Tab stopped on a widget that is no choice, turn " << i;
    EXPECT_TRUE(GUI_GETVISIBLE(f)) << *choice;
    EXPECT_EQ(GUI_DRAWNFOCUS, f) << "no ring on " << *choice;
  }
}

}  // namespace

TEST_F(SilenceDialog, TheDepartureDialogOpensOnItsHarmlessChoice) {
  // A canvas to draw on: what is drawn is what the keys act on.
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
  const char* const decisions[] = {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu", SILENCEENDBUTTON};
  struct Case {
    const char* what;
    bool silent;     // a silent player, with the choice to keep waiting; else a closed connection
    bool cueBefore;  // the focus cue was on before it opened (the player used the keys)
  };
  const Case cases[] = {
      {"a silent player", true, false},
      {"a silent player, the cue on before", true, true},
      {"a closed connection", false, false},
      {"a closed connection, the cue on before", false, true},
  };
  for (const int64_t key : {SCANCODE_ENTER, SCANCODE_SPACE}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (key == SCANCODE_ENTER ? ", Enter" : ", Space"));
      CLIENTDEPARTURESCLEAR();
      hostedMatch();
      GUI_RENDERALL();
      GUI_KEYBOARDFOCUSVISIBLE = c.cueBefore ? -1 : 0;
      if (c.silent) ASSERT_TRUE(CLIENTSILENCEHEARD(silent(1, 30)));
      else ASSERT_EQ(CLIENTNOTEDEPARTURE(1), CLIENTDEPARTUREASKED);
      ASSERT_TRUE(dialogShown());
      // As it opens: "Keep Waiting" focused with its ring shown, or no ring.
      EXPECT_EQ(GUI_KEYBOARDFOCUSVISIBLE != 0, c.silent);
      EXPECT_EQ(GUI_GETFOCUS() == GUI_FINDWIDGET(SILENCEWAITBUTTON), c.silent);
      // The key of the frame it opens in presses nothing.
      keyFrame({key});
      for (const char* id : decisions) EXPECT_FALSE(GUI_BUTTONPRESSED(id)) << id;
      EXPECT_FALSE(GUI_BUTTONPRESSED(SILENCEWAITBUTTON));
      GUI_RENDERALL();
      EXPECT_EQ(GUI_DRAWNFOCUS == GUI_FINDWIDGET(SILENCEWAITBUTTON), c.silent);
      if (!c.silent) {
        // No choice is harmless: the focus is on the message, which the
        // key only showed; a second key decides nothing either.
        EXPECT_EQ(GUI_GETFOCUS(), GUI_FINDWIDGET("multiplayer_disconnect_detail"));
        for (const char* id : decisions) EXPECT_NE(GUI_DRAWNFOCUS, GUI_FINDWIDGET(id)) << id;
        keyFrame({key});
        for (const char* id : decisions) EXPECT_FALSE(GUI_BUTTONPRESSED(id)) << id;
        EXPECT_NE(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1) << "nobody decided on";
        tabStopsAreRingedChoices();
        continue;
      }
      // Drawn focused, "Keep Waiting" is what the key presses.
      keyFrame({key});
      for (const char* id : decisions) EXPECT_FALSE(GUI_BUTTONPRESSED(id)) << id;
      EXPECT_TRUE(GUI_BUTTONPRESSED(SILENCEWAITBUTTON));
      tabStopsAreRingedChoices();
    }
  }
  BACKEND_EXIT();
}
