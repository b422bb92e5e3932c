// The operations screen's frame: a robot-only match played frame by frame
// through several turns, the halt in both styles, the turn completion and
// match result dialogs, and entering a loaded session.
#include "client/screens/operationsflow.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/campaign/sidepanel.h"
#include "../campaign/reportfixture.h"
#include "client/clientseam.h"
#include "client/presentation/cuerecorder.h"
#include "client/presentation/leaveconfirm.h"
#include "client/operations/availability.h"
#include "client/operations/commandbar.h"
#include "client/operations/departures.h"
#include "client/operations/display.h"
#include "client/operations/effectqueue.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/roster.h"
#include "client/operations/tacticalmap.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/departuredecisions.h"
#include "client/screens/leavematch.h"
#include "client/screens/operations.h"
#include "client/screens/operationsdialoginput.h"
#include "client/operations/statusdialog.h"
#include "client/screens/operationsfixture.h"
#include "client/screens/screenstate.h"
#include "hostedlobby.h"
#include "menufixture.h"
#include "client/operations/orderpath.h"
#include "client/operations/prompts.h"
#include "client/screens/customgame.h"
#include "client/screens/energyscreen.h"
#include "common/atomicfile.h"
#include "rules/score.h"
#include "weapons/firecontrol.h"
#include "rules/status.h"
#include "rules/schedule.h"
#include "rules/scheduleinternal.h"
#include "rules/energy.h"
#include "rules/movement.h"
#include "ships/session.h"
#include "ships/setup.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/presentationstate.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/subwindow.h"
#include "gui/widgets/themeframe.h"
#include "multiplayer/disconnect.h"
#include "ships/interfacetheme.h"
#include "campaign/campaignstate.h"
#include "campaign/campaignwatch.h"
#include "support/executor_fixture.h"
#include "leavequestion.h"
#include "platform/drawrecord.h"
#include "support/drawlog.h"
#include "campaign/missionruntime.h"
#include <algorithm>

namespace {

class OperationsFlow : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PRESENTATION.CONTENTSELECTION = 1;
  }
  void TearDown() override {
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = PRESENTATION.MULTIPLAYERMATCHACTIVE =
        PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    CLIENTSEAMRESET();
    PRESENTATION.CONTENTSELECTION = 1;
    MenuTest::TearDown();
  }
  void start(int64_t content = 1) {
    CLIENTINSTALLSCREENS();
    MENUFAKES::INSTALL();
    startClient();
    PRESENTATION.CONTENTSELECTION = content;
    std::filesystem::create_directories("build");
  }
  void enter() {
    ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                             OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                             OPERATIONSSTATE.OPERATIONSHALTED);
  }
  // The training match in its operations phase, one frame shown.
  void trainingOperations() {
    start();
    ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
    OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_OPERATIONS;
    enter();
    frame();
  }
  void robotMatch(uint32_t seed = 11) {
    ASSERT_TRUE(MATCHSETUPROBOTFLEET(OPERATIONSSTATE.CLIENTGAMESTATE, 2, 2, seed));
    enter();
  }
  // One frame with the key held, then released.
  void withKey(int64_t scancode) {
    INPUT_MOCKKEY(scancode, 1);
    frame();
    INPUT_MOCKKEY(scancode, 0);
  }
  void release() { frame(); }
  const std::string& status() { return OPERATIONSSTATE.OPERATIONSSTATUSTEXT; }
  static std::string questionTitle() { return LEAVEQUESTION::TITLE(); }
  static std::string questionText() { return LEAVEQUESTION::TEXT(); }
  // Answers the open leave question with its choice (0 keep, 1 leave) as
  // the player clicks it.
  void answerQuestion(int64_t choice) {
    ASSERT_NE(LEAVEQUESTION::CHOICE(choice), nullptr);
    frame();
    const WIDGET_STRUCT_* button = LEAVEQUESTION::CHOICE(choice);
    ASSERT_NE(button, nullptr);
    clickAt(button->ABSX + button->WIDTH / 2, button->ABSY + button->HEIGHT / 2);
  }
};

TEST_F(OperationsFlow, RobotOnlyMatchPlaysThroughSeveralTurns) {
  start();
  robotMatch();
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  ASSERT_NE(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE, 0) << "the fleet waits for its first continue";
  frame();
  EXPECT_TRUE(visible("turn_continue"));
  EXPECT_FALSE(shown("relinquish"));
  EXPECT_FALSE(shown("return_simcon"));
  int64_t turns = 0, robotframes = 0;
  for (int64_t i = 0; i < 3000 && turns < 4; ++i) {
    if (OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE) {
      frame();  // the dialog shows in the frame after the turn ended
      EXPECT_TRUE(visible("turn_continue"));
      EXPECT_FALSE(shown("relinquish"));
      const int64_t before = OPERATIONSSTATE.COMMANDSEQUENCE;
      withKey(SCANCODE_C);
      ASSERT_EQ(status(), "") << "no ship allocates: the match goes straight on, without the allocation line";
      ASSERT_GT(OPERATIONSSTATE.COMMANDSEQUENCE, before);
      EXPECT_FALSE(shown("turn_backdrop_fill"));
      EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 0) << "the closed dialog confines nothing";
      ++turns;
      continue;
    }
    ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "every ship is a robot: no allocation to wait for";
    const int64_t before = OPERATIONSSTATE.COMMANDSEQUENCE;
    frame();
    if (OPERATIONSSTATE.OPERATIONSFRAME.ROBOTCOMMANDISSUED) ++robotframes;
    ASSERT_LE(OPERATIONSSTATE.COMMANDSEQUENCE, before + 1) << "one robot command a frame";
    ASSERT_NE(status(), "No active participant remains; save or exit the scenario.");
    if (GAMEGETMATCHOUTCOME(OPERATIONSSTATE.CLIENTGAMESTATE) != MATCHOUTCOME_UNDECIDED) break;
  }
  EXPECT_GE(turns, 4);
  EXPECT_GT(robotframes, 4);
  EXPECT_EQ(status().rfind("CPU command completed for ", 0) == 0 || status().empty(), true) << status();
}

TEST_F(OperationsFlow, HaltWithOwnContent) {
  start();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_OPERATIONS;
  enter();
  frame();
  withKey(SCANCODE_F1);
  EXPECT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  EXPECT_EQ(status(), "Tactical command input paused.");
  EXPECT_EQ(caption("ops_halt"), "Continue (F1)");
  frame();
  EXPECT_TRUE(visible("ops_halt_continue"));
  EXPECT_TRUE(W("ops_halt_continue")->EFFECTIVEVISIBLE) << "its transparent dialog is shown too";
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 0) << "the halt is not modal";
  EXPECT_EQ(caption("ops_halt_save"), "Save Session");
  EXPECT_FALSE(enabled("move_control"));
  EXPECT_TRUE(enabled("ops_halt"));
  withKey(SCANCODE_F1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  EXPECT_EQ(status(), "OPS resumed.");
  EXPECT_EQ(caption("ops_halt"), "Halt (F1)");
}

// In a local match a robot ship's turn is the computer's: the movement
// panel and the map's line say so and the command bar shows none of its
// orders; the player's own ship on the same turn gets them.
TEST_F(OperationsFlow, ARobotsTurnInALocalMatchOffersNoCommand) {
  trainingOperations();
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(acting, 0);
  const char* const BAR[] = {"move_control",   "pulser_control", "disruptor_control", "damage_active",
                             "sensor_scan",    "plasma_control", "repair_deflectors", "drone_control",
                             "photon_commit",  "tractor_control", "relinquish",       "skip_remaining",
                             "deploy_mine",    "deploy_countermeasure"};
  struct Case {
    const char* what;
    bool robot;
  };
  const Case cases[] = {{"the player's ship", false}, {"a robot ship", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.SHIPS[acting].ROBOT = c.robot ? -1 : 0;
    // The frame's layout comes before its input, the robot's command.
    OPERATIONSLAYOUTBLOCK();
    bool offered = false;
    for (const char* id : BAR) offered = offered || visible(id);
    EXPECT_EQ(offered, !c.robot);
    uint32_t colour = 0;
    const std::string line = OPERATIONSMAPINSTRUCTIONTEXT(false, false, false, 0, 0, colour);
    if (c.robot) {
      EXPECT_EQ(caption("ops_movement"), "WAITING FOR THE COMPUTER");
      EXPECT_EQ(line, "Waiting for the computer.");
    } else {
      EXPECT_EQ(caption("ops_movement").rfind("WAITING", 0), std::string::npos);
      EXPECT_EQ(line.rfind("Waiting", 0), std::string::npos);
    }
  }
}

// The map shown alone hides the control panel and its buttons whatever the
// turn's own steps show later in the frame, and keeps the bar's commands;
// with the controls, the panel is there.
TEST_F(OperationsFlow, TheMapAloneHidesThePanelTheTurnShows) {
  trainingOperations();
  const char* const PANEL[] = {"ops_control_panel_fill", "ops_halt", "ops_tag", "ops_grid",
                               "ops_status",             "ops_save", "ops_movement", "ops_turn_speed"};
  struct Case {
    const char* what;
    bool alone;
  };
  const Case cases[] = {{"the map with its controls", false}, {"the map alone", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.BRIDGEMAPONLY = c.alone ? -1 : 0;
    frame();
    for (const char* id : PANEL) EXPECT_EQ(visible(id), !c.alone) << id;
    EXPECT_TRUE(visible("relinquish"));
    EXPECT_EQ(caption("ops_map_view"), c.alone ? "Controls" : "Map view");
  }
  PRESENTATION.BRIDGEMAPONLY = 0;
}

TEST_F(OperationsFlow, EveryFrameDrawsTheTacticalMap) {
  start();
  robotMatch();
  for (OPERATIONSMAPPLOT& plot : OPERATIONSSTATE.MAPSHIPPLOTS) plot.DRAWN = 0;
  frame();
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  for (int64_t i = 0; i < OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT; ++i) {
    EXPECT_NE(OPERATIONSSTATE.MAPSHIPPLOTS[i].DRAWN, 0) << "ship " << i;
    EXPECT_GE(OPERATIONSSTATE.MAPSHIPPLOTS[i].Y, OPERATIONSSTATE.OPERATIONSMAPTOP)
        << "ship " << i << " inside the map rectangle";
    EXPECT_LT(OPERATIONSSTATE.MAPSHIPPLOTS[i].Y, OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT)
        << "ship " << i;
  }
}

// A save made in the halt box says what became of it in the box, and the
// line stays when the match goes on: the campaign's checkpoint in a
// campaign, the session file elsewhere, and a failure's own reason in both,
// in the alert colour (never in the colour of a save that was made); the
// box's own colour returns with its own text.
TEST_F(OperationsFlow, TheHaltBoxShowsWhatTheSaveDid) {
  start();
  std::filesystem::create_directories("build/halt_blocked");
  struct Case {
    const char* what;
    bool campaign, saves;
    std::string sessionpath, line;
  };
  const Case cases[] = {
      {"campaign checkpoint", true, true, "build/morvek_session.mvs", "Saved campaign checkpoint: build/halt.vdc"},
      {"campaign checkpoint refused", true, false, "build/morvek_session.mvs",
       "Could not write build/halt.vdc: No space left on device."},
      {"session", false, true, "build/morvek_session.mvs", "Saved session: build/morvek_session.mvs"},
      {"session onto a folder", false, true, "build/halt_blocked",
       "Could not save build/halt_blocked: a folder of that name is in the way. Move or rename it."},
  };
  const std::string savedpath = OPERATIONSSTATE.CAMPAIGNSAVEPATH;
  const auto detailColour = [] {
    uint32_t colour = 0;
    EXPECT_TRUE(LABEL_GETTEXTCOLOR(W("ops_halt_detail"), &colour));
    return colour;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.CAMPAIGNACTIVE = c.campaign ? -1 : 0;
    OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/halt.vdc";
    MENUFAKES::SAVE = c.saves;
    MENUFAKES::SAVEREASON = "Could not write build/halt.vdc: No space left on device.";
    CLIENT.SESSIONSAVEPATH = c.sessionpath;
    robotMatch();
    withKey(SCANCODE_C);  // past the first turn completion
    release();
    withKey(SCANCODE_F1);
    ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
    frame();
    EXPECT_EQ(caption("ops_halt_save"), c.campaign ? "Checkpoint" : "Save Session");
    const uint32_t plain = detailColour();
    const WIDGET_STRUCT_* save = W("ops_halt_save");
    INPUT_MOCKMOUSE(save->ABSX + save->WIDTH / 2, save->ABSY + save->HEIGHT / 2, MOUSEBUTTON_PRIMARY, 0);
    frame();
    INPUT_MOCKMOUSE(save->ABSX + save->WIDTH / 2, save->ABSY + save->HEIGHT / 2, 0, 0);
    frame();
    INPUT_MOCKMOUSE(-1, -1, 0, 0);
    EXPECT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0) << "the save keeps the halt";
    EXPECT_TRUE(visible("ops_halt_detail"));
    EXPECT_EQ(caption("ops_halt_detail"), c.line);
    frame();
    const bool failed = c.line.rfind("Saved", 0) != 0;
    EXPECT_EQ(detailColour(), failed ? 0xFFFFAA64u : plain);
    withKey(SCANCODE_F1);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
    EXPECT_EQ(status(), c.line) << "continuing keeps the save's line";
    frame();
    EXPECT_EQ(detailColour(), plain) << "the box's own colour is back";
  }
  OPERATIONSSTATE.CAMPAIGNSAVEPATH = savedpath;
}

// The turn completion's save tells a failure in the alert colour and a save
// that was made in the detail's own colour.
TEST_F(OperationsFlow, TheTurnCompletionShowsAFailedSaveAsAFailure) {
  start();
  std::filesystem::create_directories("build/turn_blocked");
  robotMatch();
  frame();
  ASSERT_TRUE(shown("turn_save"));
  const auto colour = [] {
    uint32_t c = 0;
    EXPECT_TRUE(LABEL_GETTEXTCOLOR(W("turn_detail"), &c));
    return c;
  };
  const uint32_t plain = colour();
  CLIENT.SESSIONSAVEPATH = "build/turn_blocked";
  withKey(SCANCODE_S);
  frame();
  EXPECT_EQ(caption("turn_detail"), "Could not save build/turn_blocked: a folder of that name is in the way. Move or rename it.");
  EXPECT_EQ(colour(), 0xFFFFAA64u);
  CLIENT.SESSIONSAVEPATH = "build/morvek_session.mvs";
  withKey(SCANCODE_S);
  frame();
  EXPECT_EQ(caption("turn_detail"), "Saved End of Turn session: build/morvek_session.mvs");
  EXPECT_EQ(colour(), plain);
}

int readOnlySaveFolder(ATOMICFILESTEP step) { return step == ATOMICFILESTEP::CREATE ? EROFS : 0; }

// A read-only save folder and a long session name: the turn completion's
// detail says the whole cause in the room its layout gives it, on the full
// canvas, a small one and a phone upright and sideways.
TEST_F(OperationsFlow, ATurnCompletionSaveInAReadOnlyFolderSaysTheWholeCause) {
  const std::string cause = "Read-only file system.";
  for (const auto& [w, h] : {std::pair<int64_t, int64_t>{1280, 720}, {1000, 600}, {390, 844}, {844, 390}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    start();
    robotMatch();
    frame();
    ASSERT_TRUE(shown("turn_save"));
    CLIENT.SESSIONSAVEPATH = "build/vardane_player_edition_session_of_the_long_watch_5f3a9c1e.mvs";
    ATOMICFILESETFAULTHOOK(readOnlySaveFolder);
    withKey(SCANCODE_S);
    frame();
    ATOMICFILESETFAULTHOOK(nullptr);
    // The dialog as it is laid out and drawn at this size.
    canvas(w, h);
    SETTURNCOMPLETIONWIDGETSACTIVE(true);
    CLIENTREFITLABELCAUSES();
    const std::string shownText = caption("turn_detail");
    ASSERT_GE(shownText.size(), cause.size());
    EXPECT_EQ(shownText.substr(shownText.size() - cause.size()), cause) << shownText;
    const WIDGET_STRUCT_* detail = W("turn_detail");
    const LABELDATA& d = *static_cast<const LABELDATA*>(detail->DATA);
    if (d.WORDWRAP != 0) {
      EXPECT_LE(CLIENTWRAPPEDLINECOUNT(shownText, detail->WIDTH, 0), d.MAXLINES) << shownText;
    } else {
      EXPECT_LE(detail->ABSX + BACKEND_GETTEXTWIDTH(shownText), w) << shownText;
    }
    EXPECT_FALSE(std::filesystem::exists(CLIENT.SESSIONSAVEPATH));
    CLIENT.SESSIONSAVEPATH = "build/morvek_session.mvs";
    // Each size starts the program afresh: this one's widgets go with it.
    shutDown();
  }
}

TEST_F(OperationsFlow, TheFirstSaveMakesTheSaveFolder) {
  start(0);
  std::filesystem::remove_all("build");
  robotMatch();
  withKey(SCANCODE_C);
  INPUT_MOCKKEY(SCANCODE_F1, 1);
  frame();
  INPUT_MOCKKEY(SCANCODE_F1, 0);
  ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  withKey(SCANCODE_S);
  EXPECT_EQ(status(), "Saved session: build/morvek_session.mvs");
  EXPECT_TRUE(std::filesystem::is_regular_file("build/morvek_session.mvs"));
}

TEST_F(OperationsFlow, RobotSequenceHaltOfTheEarlierGame) {
  start(0);
  robotMatch();
  withKey(SCANCODE_C);  // the first continue
  ASSERT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE, 0);
  // F1 in a frame in which a robot acted halts.
  INPUT_MOCKKEY(SCANCODE_F1, 1);
  frame();
  INPUT_MOCKKEY(SCANCODE_F1, 0);
  ASSERT_NE(OPERATIONSSTATE.OPERATIONSFRAME.ROBOTCOMMANDISSUED, 0);
  ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  EXPECT_EQ(status(), "Robot sequence halted. C Continue, S Save, E Exit.");
  EXPECT_EQ(caption("ops_halt"), "Continue (C)");
  EXPECT_EQ(caption("ops_halt_title"), "F1 - HALT");
  const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
  frame();
  EXPECT_EQ(OPERATIONSSTATE.COMMANDSEQUENCE, sequence) << "no robot command while halted";
  // F1 again does not continue.
  withKey(SCANCODE_F1);
  EXPECT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  // S saves and keeps the halt.
  withKey(SCANCODE_S);
  EXPECT_EQ(status(), "Saved session: build/morvek_session.mvs");
  EXPECT_TRUE(std::filesystem::exists("build/morvek_session.mvs"));
  EXPECT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  EXPECT_EQ(caption("ops_halt_detail"), "Saved session: build/morvek_session.mvs") << "the box shows the save";
  // C continues; the save's line stays in the status.
  withKey(SCANCODE_C);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  EXPECT_EQ(status(), "Saved session: build/morvek_session.mvs");
  // E exits from the halt in the same frame.
  release();
  for (int64_t i = 0; i < 50 && !OPERATIONSSTATE.OPERATIONSHALTED; ++i) {
    if (OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE) withKey(SCANCODE_C);
    withKey(SCANCODE_F1);
  }
  ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  // The robots played on since the save: E asks first, over the halt.
  withKey(SCANCODE_E);
  EXPECT_EQ(questionTitle(), "Leave the match?");
  EXPECT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0) << "the halt stays under the question";
  answerQuestion(1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME) << "left in the frame of the answer";
  EXPECT_TRUE(visible("start_training")) << "the custom game screen is shown";
  EXPECT_EQ(caption("ops_halt"), "Halt (F1)");
  EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED) << "no exit dialog";
}

// A training match on the operations screen with no ship acting (its
// operations phase with the schedule's acting slot empty), so that
// "return_simcon" is offered.
class ScenarioExit : public OperationsFlow {
 protected:
  void human(int64_t content) {
    start(content);
    ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
    GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    ASSERT_TRUE(OPERATIONSFIXTUREBEGINOPERATIONS(g));
    ACTING = g.OPERATIONS.ACTIVEPARTICIPANT;
    g.OPERATIONS.ACTIVEPARTICIPANT = -1;
    CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
    OPERATIONSNOTEMATCHSAVED();  // as a match started from Custom Game is
    frame();
    ASSERT_TRUE(visible("return_simcon"));
  }
  // The session file holds only a match the rules could hold, which always
  // has its acting ship in operations: the save is made with it acting again.
  static inline int64_t ACTING = -1;
  static void actingAgain() { OPERATIONSSTATE.CLIENTGAMESTATE.OPERATIONS.ACTIVEPARTICIPANT = ACTING; }
  static bool left() { return CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME; }
  void pressReturn() { click("return_simcon"); }
  // The ways out of an undecided match on the operations screen, taken as
  // the player takes them (the turn completion's over a turn that ended).
  enum WAY { COMMANDBUTTON, QKEY, HALTEXIT, TURNEXIT, RESULTRETURN, RESULTESCAPE, RESULTQ };
  void takeWayOut(WAY way) {
    switch (way) {
      case COMMANDBUTTON: pressReturn(); break;
      case QKEY: withKey(SCANCODE_Q); break;
      case HALTEXIT:
        if (!OPERATIONSSTATE.OPERATIONSHALTED) withKey(SCANCODE_F1);
        ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
        withKey(SCANCODE_E);
        break;
      case TURNEXIT:
        ASSERT_TRUE(visible("turn_exit"));
        withKey(SCANCODE_E);
        break;
      default: FAIL() << "the result's ways need a decided match";
    }
  }
};

// A network match asks first (see LeaveMatchWalk).
// A status waiting to be read goes into the two lines at the map's foot on
// a desktop with a map of room; the map's heading keeps its own line.
TEST_F(ScenarioExit, TheStatusShowsOnceAtTheMapsFoot) {
  human(1);
  const std::string text = "Engines answer.";
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = text;
  ASSERT_EQ(OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT, 0);
  ASSERT_GE(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, 140);
  DRAWRECORD_START();
  frame();
  DRAWRECORD_STOP();
  ASSERT_EQ(status(), text);
  const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(DRAWRECORD_LOG(), text);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].ARGS[0], 36);
  EXPECT_EQ(prints[0].ARGS[1], OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT - 66);
}

// The status waits for the two lines at the map's foot only on a desktop
// map of 140 pixels or more; on a phone, or a map lower than that, it goes
// into the map's heading. The map and the status lines each ask the same
// rule, and each row is a frame's layout at the edge: the text is printed
// once, and at the foot exactly where the lines take it.
TEST_F(ScenarioExit, TheStatusLeavesTheMapsFootBelowAMapOf140) {
  struct Case {
    const char* what;
    int64_t w, h;
    bool phone;
    int64_t mapheight;
    bool heading;
  };
  const Case cases[] = {
      {"desktop map of 139", 1000, 312, false, 139, true},  {"desktop map of 140", 1000, 313, false, 140, false},
      {"desktop map of 141", 1000, 314, false, 141, false}, {"phone map of 139", 390, 360, true, 139, true},
      {"phone map of 140", 390, 361, true, 140, true},       {"phone map of 141", 390, 362, true, 141, true},
  };
  human(1);
  const std::string text = "Engines answer.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas(c.w, c.h);
    CLIENT.FRAME.OPERATIONSPHONEWIDTH = c.phone ? c.w : 0;
    OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT = c.phone ? -1 : 0;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = text;
    DRAWRECORD_START();
    OPERATIONSLAYOUTBLOCK();
    DRAWRECORD_STOP();
    ASSERT_EQ(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, c.mapheight);
    EXPECT_EQ(CLIENTOPERATIONSSTATUSINHEADING(c.phone, c.mapheight), c.heading);
    std::string first, second;
    EXPECT_EQ(CLIENTOPERATIONSSTATUSLINES(text, c.phone, c.mapheight, c.w - 72, first, second), !c.heading);
    const std::vector<DRAWRECORDENTRY> prints = DRAWLOGPRINTS(DRAWRECORD_LOG(), text);
    ASSERT_EQ(prints.size(), 1u) << "shown once, in the heading or at the foot";
    const int64_t foot = OPERATIONSSTATE.OPERATIONSMAPTOP + c.mapheight - 66;
    EXPECT_EQ(prints[0].ARGS[1] == foot, !c.heading) << "printed at y " << prints[0].ARGS[1];
  }
}

TEST_F(ScenarioExit, OwnContentOrCampaignLeaveAtOnce) {
  for (const int64_t c : {0, 1}) {
    SCOPED_TRACE(c);
    human(c == 0 ? 1 : 0);
    // The campaign watch would move a campaign match that is still
    // allocating to the energy screen; the exit is what is tried here.
    if (c == 1) PRESENTATION.CAMPAIGNACTIVE = -1, CLIENTHOOK.MATCHWATCH = CLIENTHOOKSEMPTY().MATCHWATCH;
    pressReturn();
    // A campaign is saved on the way and leads back to the main menu.
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c == 0 ? SCREENCUSTOMGAME : SCREENMAINMENU);
    EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
    EXPECT_FALSE(std::filesystem::exists("build/morvek_session.mvs"));
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0) << "the network match's local side ends";
    PRESENTATION.CAMPAIGNACTIVE = 0;
    shutDown();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
  }
}

// Q, and "return_simcon" beside it, leave a custom match at once only when
// it is as it was started or last saved; a match changed since asks first
// ("Leave the match? It is not saved."): Escape keeps playing, "Leave"
// leaves. The halt's "Exit Match" asks too.
TEST_F(ScenarioExit, AChangedCustomMatchAsksBeforeLeaving) {
  struct Case {
    const char* what;
    bool change, save, button;
    bool asks;
  };
  const Case cases[] = {
      {"as started, by Q", false, false, false, false},
      {"changed, by Q", true, false, false, true},
      {"changed, by the button", true, false, true, true},
      {"changed, then saved", true, true, false, false},
  };
  const auto leave = [&](const Case& c) {
    if (c.button) pressReturn();
    else withKey(SCANCODE_Q);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    human(1);
    GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    if (c.change) g.SHIPS[ACTING].DEPLOYSTOCK += 1;
    if (c.save) {
      actingAgain();
      click("ops_save");
      ASSERT_EQ(status(), "Saved session: build/morvek_session.mvs");
    }
    leave(c);
    const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question");
    EXPECT_EQ(question != nullptr, c.asks);
    EXPECT_EQ(left(), !c.asks);
    if (c.asks) {
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITASKLEAVE);
      const WIDGET_STRUCT_* window = CONFIRMDIALOG_GETWINDOW(question);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(std::string(GUITEXT_VIEW(static_cast<const SUBWINDOWDATA*>(window->DATA)->TITLE)), "Leave the match?");
      const WIDGET_STRUCT_* message = CONFIRMDIALOG_GETMESSAGELABEL(question);
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(std::string(GUITEXT_VIEW(*static_cast<const GUITEXT*>(message->DATA))), "It is not saved.");
      EXPECT_EQ(std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(question, 0))), "Keep playing");
      EXPECT_EQ(std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(question, 1))), "Leave");
      EXPECT_FALSE(shown("scenario_exit_yes")) << "the earlier game's exit box stays closed";
      // Orders wait under the question.
      const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
      withKey(SCANCODE_M);
      EXPECT_EQ(OPERATIONSSTATE.COMMANDSEQUENCE, sequence);
      EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
      // Escape keeps playing.
      INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
      frame();
      frame();
      EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
      EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
      EXPECT_FALSE(left());
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
      // Asked again, "Leave" leaves.
      leave(c);
      question = GUI_FINDWIDGET("ops_leave_question");
      ASSERT_NE(question, nullptr);
      frame();
      const WIDGET_STRUCT_* go = CONFIRMDIALOG_GETACTIONBUTTON(question, 1);
      ASSERT_NE(go, nullptr);
      clickAt(go->ABSX + go->WIDTH / 2, go->ABSY + go->HEIGHT / 2);
      EXPECT_TRUE(left());
      EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
      EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
    }
    shutDown();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
    std::filesystem::remove("build/morvek_session.mvs");
  }
  // The halt's exit asks as every other way out does: Escape keeps the halt.
  human(1);
  OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ACTING].DEPLOYSTOCK += 1;
  withKey(SCANCODE_F1);
  ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  withKey(SCANCODE_E);
  EXPECT_FALSE(left());
  EXPECT_EQ(questionTitle(), "Leave the match?");
  answerQuestion(0);
  EXPECT_FALSE(left());
  EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
  EXPECT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0) << "kept playing: the halt is as it was";
}

// Every way out of the operations screen, for every kind of match, goes by
// the one leave decision: where something would be lost it asks (the words
// per kind of match), the answer "Leave" then leads where the match came
// from; otherwise it leaves at once. A match started in Multiplayer returns
// there and is told what became of the match.
TEST_F(ScenarioExit, LeaveMatchWalk) {
  enum KIND { UNSAVED, SAVED, CAMPAIGN, STANDALONE, HOST, JOINED };
  struct KINDROW {
    const char* what;
    KIND kind;
    const char* title;  // asked before leaving an undecided match; empty: leaves at once
    const char* text;
    CLIENTSCREEN destination;
    const char* told;  // the Multiplayer screen's line after the leave
  };
  const KINDROW kinds[] = {
      {"solo, changed since saved", UNSAVED, "Leave the match?", "It is not saved.", SCREENCUSTOMGAME, ""},
      {"solo, as saved", SAVED, "", "", SCREENCUSTOMGAME, ""},
      {"campaign", CAMPAIGN, "", "", SCREENMAINMENU, ""},
      // A standalone mission keeps no save: it asks, and is played again
      // from Custom Game.
      {"standalone mission", STANDALONE, "Leave the mission?", "A standalone mission is not saved.",
       SCREENCUSTOMGAME, ""},
      {"network host", HOST, "End the match for every player?", "Every other player's match ends with it.",
       SCREENMULTIPLAYERLOBBY, "You ended the match for every player. You are back in Multiplayer."},
      {"network joined", JOINED, "Leave the match?", "The other players play on without you.",
       SCREENMULTIPLAYERLOBBY, "You left the match. You are back in Multiplayer."},
  };
  const struct {
    const char* what;
    WAY way;
  } ways[] = {{"the command bar's return", COMMANDBUTTON},
              {"Q", QKEY},
              {"the halt's exit", HALTEXIT},
              {"the turn completion's exit", TURNEXIT},
              {"the match result's return", RESULTRETURN},
              {"Escape on the match result", RESULTESCAPE},
              {"Q on the match result", RESULTQ}};
  for (const KINDROW& k : kinds) {
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(k.what) + " by " + w.what);
      // A campaign's decided mission goes to its debrief, not to this result.
      const bool result = w.way == RESULTRETURN || w.way == RESULTESCAPE || w.way == RESULTQ;
      if ((k.kind == CAMPAIGN || k.kind == STANDALONE) && result) continue;
      human(1);
      GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
      // The turn's end, saved where the match counts as saved.
      if (w.way == TURNEXIT) g.TURNCOMPLETE = VDTRUE;
      if (k.kind == SAVED) OPERATIONSNOTEMATCHSAVED();
      else g.SHIPS[ACTING].DEPLOYSTOCK += 1;
      if (k.kind == CAMPAIGN || k.kind == STANDALONE)
        PRESENTATION.CAMPAIGNACTIVE = -1, CLIENTHOOK.MATCHWATCH = CLIENTHOOKSEMPTY().MATCHWATCH;
      if (k.kind == STANDALONE) PRESENTATION.STANDALONEACTIVE = -1;
      if (k.kind == HOST || k.kind == JOINED) {
        PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
        PRESENTATION.MULTIPLAYERHOSTROLE = k.kind == HOST ? -1 : 0;
        CLIENT.MATCHFROMLOBBY = -1;
      }
      frame();
      EXPECT_EQ(caption("return_simcon"), k.destination == SCREENMULTIPLAYERLOBBY ? "Return to Multiplayer"
                                          : k.destination == SCREENMAINMENU       ? "Save and Main Menu"
                                                                                   : "Return to Custom Game");
      if (w.way == TURNEXIT) frame();  // the dialog shows in the frame after the turn ended
      bool decided = false;
      switch (w.way) {
        case COMMANDBUTTON:
        case QKEY:
        case HALTEXIT:
        case TURNEXIT: takeWayOut(w.way); break;
        case RESULTRETURN:
        case RESULTESCAPE:
        case RESULTQ:
          // Escape held from before the match was decided (it closes a
          // dialog, say) passes no result by: only a press counts.
          if (w.way == RESULTESCAPE) {
            INPUT_MOCKKEY(SCANCODE_ESCAPE, 1);
            frame();
          }
          // Every ship but one out of play: the match is decided.
          for (int64_t ship = 0; ship < g.SHIPCOUNT; ++ship)
            if (ship != ACTING) g.OPERATIONS.AVAILABLE[ship] = VDFALSE;
          frame();
          ASSERT_NE(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
          ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "the result is shown";
          EXPECT_EQ(caption("match_result_return"), caption("return_simcon"));
          if (w.way == RESULTESCAPE) {
            INPUT_MOCKKEY(SCANCODE_ESCAPE, 0);
            frame();
            ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "a held Escape passes no result by";
          }
          if (w.way == RESULTRETURN) click("match_result_return");
          else withKey(w.way == RESULTESCAPE ? SCANCODE_ESCAPE : SCANCODE_Q);
          decided = true;
          break;
      }
      const bool asks = !decided && *k.title != 0;
      EXPECT_EQ(questionTitle(), asks ? k.title : "");
      if (asks) {
        EXPECT_EQ(questionText(), k.text);
        EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "nothing is left before the answer";
        EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, k.destination == SCREENMULTIPLAYERLOBBY ? -1 : 0);
        answerQuestion(1);
      }
      EXPECT_EQ(CLIENT.CURRENTSCREEN, k.destination);
      EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
      EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
      EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
      if (k.kind == CAMPAIGN) {
        // Kept as closing the window keeps it, and said on the menu.
        EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Saved campaign checkpoint: " + OPERATIONSSTATE.CAMPAIGNSAVEPATH);
        EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
      }
      if (k.destination == SCREENMULTIPLAYERLOBBY) {
        EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT, decided ? "The match is over. You are back in Multiplayer." : k.told);
        EXPECT_EQ(CLIENT.MATCHFROMLOBBY, 0);
      }
      EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
      PRESENTATION.CAMPAIGNACTIVE = 0;
      shutDown();
      CLIENTHOOK = CLIENTHOOKSEMPTY();
    }
  }
}

// A campaign's mission left by any way out is saved first, as closing the
// window saves it: no question when the save is made, the main menu then
// telling of it; a failed save asks, with its cause, and "Keep playing"
// stays on the mission while "Leave without saving" leaves and says so.
TEST_F(ScenarioExit, ACampaignMissionIsSavedOnEveryWayOutOrAsksWithTheCause) {
  const struct {
    const char* what;
    WAY way;
  } ways[] = {{"the command bar's return", COMMANDBUTTON},
              {"Q", QKEY},
              {"the halt's exit", HALTEXIT},
              {"the turn completion's exit", TURNEXIT}};
  const std::string reason = "Could not write build/halt.vdc: No space left on device.";
  for (const bool saves : {true, false}) {
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(w.what) + (saves ? ", saved" : ", the save fails"));
      human(1);
      GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
      PRESENTATION.CAMPAIGNACTIVE = -1;
      CLIENTHOOK.MATCHWATCH = CLIENTHOOKSEMPTY().MATCHWATCH;
      OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/halt.vdc";
      MENUFAKES::RESET();
      MENUFAKES::SAVE = saves;
      MENUFAKES::SAVEREASON = reason;
      if (w.way == TURNEXIT) g.TURNCOMPLETE = VDTRUE;
      frame();
      if (w.way == TURNEXIT) frame();  // the dialog shows in the frame after the turn ended
      EXPECT_EQ(MENUFAKES::SAVEDSHIPS, -1) << "nothing saved before the way out";
      takeWayOut(w.way);
      if (saves) {
        EXPECT_EQ(questionTitle(), "") << "a campaign that saved asks nothing";
        EXPECT_EQ(MENUFAKES::SAVEDSHIPS, g.SHIPCOUNT) << "the mission was saved on the way out";
        EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
        EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Saved campaign checkpoint: build/halt.vdc");
      } else {
        EXPECT_EQ(questionTitle(), "Leave the mission?");
        EXPECT_EQ(questionText(), "Your current watch could not be saved. " + reason);
        EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "nothing is left before the answer";
        answerQuestion(0);
        EXPECT_EQ(questionTitle(), "");
        EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS) << "kept playing";
        EXPECT_NE(PRESENTATION.CAMPAIGNACTIVE, 0);
        frame();
        takeWayOut(w.way);
        EXPECT_EQ(questionTitle(), "Leave the mission?") << "asked again";
        answerQuestion(1);
        EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
        EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, reason) << "the menu says the campaign was not saved, and why";
      }
      EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
      EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
      EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
      shutDown();
      CLIENTHOOK = CLIENTHOOKSEMPTY();
    }
  }
  MENUFAKES::RESET();
}

// The match's result closes every question about the match it ends, in
// every program: the leave question (its words no longer hold), a
// self-destruct prompt left open, and a departure asked about (the host's
// decision on a slot, a joined player's "No answer": the result has answered
// both).
TEST_F(ScenarioExit, TheResultClosesTheQuestionsAboutTheMatch) {
  struct Case {
    const char* what;
    bool network, host;
    const char* title;
  };
  const Case cases[] = {
      {"solo", false, false, "Leave the match?"},
      {"network host", true, true, "End the match for every player?"},
      {"joined player", true, false, "Leave the match?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    human(1);
    GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    g.SHIPS[ACTING].DEPLOYSTOCK += 1;  // changed since saved: the leave asks
    PRESENTATION.MULTIPLAYERMATCHACTIVE = c.network ? -1 : 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host ? -1 : 0;
    CLIENT.MATCHFROMLOBBY = c.network ? -1 : 0;
    withKey(SCANCODE_Q);
    ASSERT_EQ(questionTitle(), c.title);
    CLIENT.SELFDESTRUCTPROMPTSHIP = ACTING;
    if (c.network) {
      // A player the host asks about (or, for a joined player, its own
      // question about the host) waits behind the leave question's close.
      ASSERT_EQ(CLIENTNOTEDEPARTURE(0), CLIENTDEPARTUREASKED);
      ASSERT_TRUE(CLIENTDEPARTUREDIALOGSHOWN());
    }
    // Every ship but one out of play: the match is decided under the question.
    for (int64_t ship = 0; ship < g.SHIPCOUNT; ++ship)
      if (ship != ACTING) g.OPERATIONS.AVAILABLE[ship] = VDFALSE;
    frame();
    ASSERT_NE(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
    EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
    EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
    EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
    EXPECT_FALSE(CLIENTDEPARTUREDIALOGSHOWN());
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
    EXPECT_TRUE(visible("match_result_return")) << "the result is what is shown";
    PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    CLIENT.MATCHFROMLOBBY = 0;
    shutDown();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
  }
}

// A departure asked about while the player's own leave question is the one
// question open closes that question: the departure dialog is what is
// shown, and nothing of the leave question stays over it, in the host's
// program and in a joined player's.
TEST_F(ScenarioExit, ADepartureClosesTheOnlyOpenLeaveQuestion) {
  struct Case { const char* what; bool host; const char* title; };
  const Case cases[] = {
      {"network host", true, "End the match for every player?"},
      {"joined player", false, "Leave the match?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    human(1);
    OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ACTING].DEPLOYSTOCK += 1;  // changed since saved: the leave asks
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host ? -1 : 0;
    CLIENT.MATCHFROMLOBBY = -1;
    withKey(SCANCODE_Q);
    ASSERT_EQ(questionTitle(), c.title);
    ASSERT_TRUE(CLIENTQUESTIONOPEN());
    ASSERT_EQ(CLIENTNOTEDEPARTURE(0), CLIENTDEPARTUREASKED);
    EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr) << "the leave question stayed over the departure dialog";
    EXPECT_FALSE(CLIENTQUESTIONOPEN());
    EXPECT_TRUE(CLIENTDEPARTUREDIALOGSHOWN());
    frame();
    EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
    EXPECT_TRUE(CLIENTDEPARTUREDIALOGSHOWN());
    // The departure dialog takes input while it is open: a way out taken now
    // waits for its answer and asks nothing over it.
    EXPECT_TRUE(CLIENTASKBEFORELEAVING(LEAVEWAYCOMMAND));
    EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
    EXPECT_TRUE(CLIENTDEPARTUREDIALOGSHOWN());
    PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    CLIENT.MATCHFROMLOBBY = 0;
    shutDown();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
  }
}

// A leave question open when the match ends under it (the host ended it,
// and the player is taken to the main menu) goes with the match screens:
// nothing of it stays to confine the menu's clicks.
TEST_F(ScenarioExit, TheQuestionGoesWhenTheMatchEndsUnderIt) {
  human(1);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  CLIENT.MATCHFROMLOBBY = -1;
  withKey(SCANCODE_Q);
  ASSERT_EQ(questionTitle(), "Leave the match?");
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  CLIENTENTERMAINMENU();
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(GUI_FINDWIDGET("ops_leave_question"), nullptr);
  EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 0);
}

TEST_F(ScenarioExit, YHeldAnswersBothQuestions) {
  human(0);
  EXPECT_FALSE(shown("scenario_exit_yes")) << "the exit dialog only while it asks";
  pressReturn();
  ASSERT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITASKQUIT);
  EXPECT_EQ(caption("scenario_exit_title"), "CONFIRM Quit game");
  frame();
  EXPECT_TRUE(visible("scenario_exit_yes"));
  EXPECT_FALSE(shown("return_simcon"));
  INPUT_MOCKKEY(SCANCODE_Y, 1);
  frame();
  EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITASKSAVE);
  EXPECT_EQ(caption("scenario_exit_title"), "Save current scenario");
  actingAgain();
  frame();
  INPUT_MOCKKEY(SCANCODE_Y, 0);
  EXPECT_TRUE(left());
  EXPECT_EQ(status(), "Saved scenario: build/morvek_session.mvs");
  EXPECT_TRUE(std::filesystem::exists("build/morvek_session.mvs"));
  EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
}

// The screen is left as soon as the scenario is saved: the line that tells
// where it went is shown where the player lands, on the custom game's action
// line in place of the entrance's own line, once. Leaving without a save
// tells of none.
TEST_F(ScenarioExit, TheSaveIsToldOnTheCustomGameScreen) {
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "saved" : "left without saving");
    human(0);
    SETLABELCAPTION("simcon_action_detail", "");
    pressReturn();
    withKey(SCANCODE_Y);
    ASSERT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITASKSAVE);
    actingAgain();
    withKey(save ? SCANCODE_Y : SCANCODE_N);
    ASSERT_TRUE(left());
    ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
    frame();
    frame();
    const std::string line = caption("simcon_action_detail");
    if (save) {
      EXPECT_EQ(line, "Saved scenario: build/morvek_session.mvs");
      EXPECT_TRUE(std::filesystem::exists("build/morvek_session.mvs"));
      EXPECT_EQ(status(), "Saved scenario: build/morvek_session.mvs") << "the status line keeps it too";
    } else {
      EXPECT_FALSE(std::filesystem::exists("build/morvek_session.mvs"));
    }
    // Entered again, the screen has its own line back.
    const std::string entranceLine = [] {
      CLIENTENTERCUSTOMGAME();
      return caption("simcon_action_detail");
    }();
    EXPECT_FALSE(entranceLine.empty());
    EXPECT_EQ(entranceLine.find("Saved"), std::string::npos) << "the notice is told once";
    if (!save) {
      EXPECT_EQ(line, entranceLine);
    }
    std::filesystem::remove("build/morvek_session.mvs");
    shutDown();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
  }
}

TEST_F(ScenarioExit, NoInStepOneStaysNoInStepTwoLeavesWithoutSaving) {
  human(0);
  pressReturn();
  withKey(SCANCODE_N);
  EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITCLOSED);
  EXPECT_FALSE(left());
  pressReturn();
  withKey(SCANCODE_Y);
  ASSERT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITASKSAVE);
  withKey(SCANCODE_N);
  EXPECT_TRUE(left());
  EXPECT_FALSE(std::filesystem::exists("build/morvek_session.mvs"));
}

TEST_F(ScenarioExit, AFailedSaveStaysOnTheQuestion) {
  human(0);
  std::filesystem::create_directories("build/morvek_session.mvs/x");
  pressReturn();
  withKey(SCANCODE_Y);
  ASSERT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITASKSAVE);
  CUERECORDER::PLAYED.clear();
  SOUNDEFFECTSSETENABLED(true);
  actingAgain();
  withKey(SCANCODE_Y);
  EXPECT_FALSE(left());
  EXPECT_EQ(CLIENT.SCENARIOEXITSTEP, OPERATIONSEXITASKSAVE);
  EXPECT_EQ(status(), "Could not save build/morvek_session.mvs: a folder of that name is in the way. Move or rename it.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
  withKey(SCANCODE_N);
  EXPECT_TRUE(left());
}

TEST_F(ScenarioExit, ANoticeDisablesTheWaysOut) {
  human(1);
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 4, 0, 13, 0, 0));
  frame();
  for (const char* id : {"return_simcon", "ops_halt", "ops_save", "move_control"}) EXPECT_FALSE(enabled(id)) << id;
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
}

TEST_F(OperationsFlow, F1WhileAHumanShipActsDoesNothingInTheRobotStyle) {
  start(0);
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_OPERATIONS;
  enter();
  frame();
  const int64_t ship =
      OPERATIONSGETACTIVEPARTICIPANT(OPERATIONSSTATE.CLIENTGAMESTATE.OPERATIONS, OPERATIONSSTATE.CLIENTGAMESTATE);
  if (ship < 0 || OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ship].ROBOT) GTEST_SKIP() << "no human ship acting";
  withKey(SCANCODE_F1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
}

// Each step of the frame sees what the steps before it changed: a halt begun
// or ended, or a dialog opened, in the same frame holds what follows it.
TEST_F(OperationsFlow, EachStepSeesWhatTheStepBeforeChanged) {
  struct Case {
    const char* what;
    bool haltedBefore;
    int64_t keys[2];
    bool halted, statusOpen, commandsOn, returnTaken;
  };
  const Case cases[] = {
      {"F1 with Q: the halt begun this frame discards the return", false, {SCANCODE_F1, SCANCODE_Q}, true, false,
       false, false},
      {"F1 with M while halted: the resumed frame takes no command", true, {SCANCODE_F1, SCANCODE_M}, false, false,
       true, false},
      {"F4: the status opened this frame turns the command bar off", false, {SCANCODE_F4, 0}, false, true, false,
       false},
      {"Q alone in a free frame is taken", false, {SCANCODE_Q, 0}, false, false, true, true},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
    OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_OPERATIONS;
    enter();
    frame();
    if (c.haltedBefore) {
      withKey(SCANCODE_F1);
      release();
    }
    ASSERT_EQ(OPERATIONSSTATE.OPERATIONSHALTED != 0, c.haltedBefore);
    ASSERT_TRUE(enabled("ops_halt"));
    for (int64_t k : c.keys)
      if (k) INPUT_MOCKKEY(k, 1);
    frame();
    for (int64_t k : c.keys)
      if (k) INPUT_MOCKKEY(k, 0);
    const bool returnTaken = CLIENT.CURRENTSCREEN != SCREENOPERATIONS || CLIENT.SCENARIOEXITSTEP != OPERATIONSEXITCLOSED;
    EXPECT_EQ(returnTaken, c.returnTaken);
    if (returnTaken) continue;
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED != 0, c.halted);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE != 0, c.statusOpen);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE) << "no move order began";
    EXPECT_EQ(enabled("move_control"), c.commandsOn);
    EXPECT_EQ(enabled("return_simcon"), !c.statusOpen);
    OPERATIONSCLOSEDIALOGS();
  }
}

TEST_F(OperationsFlow, TurnCompletionSaveRefusalAndExit) {
  start();
  robotMatch();
  frame();
  withKey(SCANCODE_S);
  EXPECT_EQ(status(), "Saved End of Turn session: build/morvek_session.mvs");
  release();
  // A full disk, and a folder in the save's place: the save fails, says why
  // and leaves the earlier save as it was.
  const auto fileText = [] {
    std::ifstream in("build/morvek_session.mvs", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string saved = fileText();
  ATOMICFILESETFAULTHOOK([](ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; });
  withKey(SCANCODE_S);
  ATOMICFILESETFAULTHOOK(nullptr);
  EXPECT_EQ(status(), "Could not write build/morvek_session.mvs: No space left on device.");
  EXPECT_EQ(fileText(), saved);
  release();
  std::filesystem::remove("build/morvek_session.mvs");
  std::filesystem::create_directories("build/morvek_session.mvs/x");
  withKey(SCANCODE_S);
  EXPECT_EQ(status(), "Could not save build/morvek_session.mvs: a folder of that name is in the way. Move or rename it.");
  release();
  // E asks the host first; its answer leaves for the Multiplayer screen and
  // ends a network match's local side.
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  OPERATIONSSTATE.MULTIPLAYERWORKER.running = -1;  // a worker as far as its record tells
  withKey(SCANCODE_E);
  EXPECT_EQ(questionTitle(), "End the match for every player?");
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, -1) << "nothing ends before the answer";
  answerQuestion(1);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.running, 0) << "the worker was stopped";
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
  EXPECT_FALSE(shown("turn_backdrop_fill"));
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 0);
}

TEST_F(OperationsFlow, ARefusedContinueKeepsTheDialog) {
  start();
  OPERATIONSSTATE.CLIENTGAMESTATE = GAMESTATE{};
  OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE = -1;
  enter();
  frame();
  withKey(SCANCODE_C);
  EXPECT_EQ(status(), "No active participant remains; save or exit the scenario.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  frame();
  EXPECT_TRUE(visible("turn_continue"));
}

TEST_F(OperationsFlow, ContinueClearsBothQueues) {
  start();
  robotMatch();
  frame();
  EXPECT_TRUE(OPERATIONSTACTICALEFFECTADD(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, 1, 0, 1, 5, 100, 100, 10, 0));
  const int64_t effects = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT;
  withKey(SCANCODE_C);
  if (effects > 0) {
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE, 0) << "the continue was accepted";
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
  }
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
}

// A session entered over a screen that still had animations and notices
// queued (a match left mid-volley, then a save resumed) starts with both
// queues empty, their dropped counts cleared, and no save notice: nothing
// of the old match plays on over the new one.
TEST_F(OperationsFlow, EnteringALoadedSessionEmptiesBothQueues) {
  start();
  robotMatch();
  frame();
  // More effects than the queue holds, so that it counts the ones pushed out;
  // more notices than fit, so that it counts the refused ones.
  for (int64_t i = 0; i < OPERATIONSMAXTACTICALEFFECTS + 2; ++i)
    ASSERT_TRUE(OPERATIONSTACTICALEFFECTADD(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, GAMEEFFECT_EXPLOSION, 0, 1, 50,
                                            100 + i, 100, 10, 0));
  for (int64_t i = 0; i <= OPERATIONSMAXCRITICALNOTICES; ++i)
    (void)OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, CRITICALNOTICE_DEVICEHIT, 0,
                                      CRITICALDEVICE_SENSORS, 3, 0);
  SCREENSTATE.OPERATIONSSAVENOTICE = "Saved session: build/session.vds";
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, OPERATIONSMAXTACTICALEFFECTS);
  ASSERT_GT(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.DROPPED, 0);
  ASSERT_GT(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
  ASSERT_GT(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.DROPPED, 0);
  ASSERT_TRUE(MATCHSETUPROBOTFLEET(OPERATIONSSTATE.CLIENTGAMESTATE, 2, 2, 12));
  enter();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.DROPPED, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].KIND, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.DROPPED, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0].TYPE, 0);
  EXPECT_EQ(SCREENSTATE.OPERATIONSSAVENOTICE, "");
}

// A training match played by key taps through its first two turns: the
// player's ship hands each of its sub-turns on (R, then Y), the robot plays
// its own. No status line outlives what it tells: the handoff's question is
// gone once answered, and the allocation's line ends with the allocation.
TEST_F(OperationsFlow, TrainingStatusLinesEndWithWhatTheyTell) {
  start();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  enter();
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  auto tap = [this](int64_t scancode) {
    ASSERT_TRUE(INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, scancode, 0, 0));
    ASSERT_TRUE(INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, scancode, 0, 0));
    frame();
  };
  frame();
  int64_t turns = 0, handoffs = 0;
  for (int64_t i = 0; i < 2000 && turns < 2; ++i) {
    const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
    if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
      click("energy_begin_ops");
      ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
      EXPECT_EQ(status(), "") << "operations begin with no allocation line";
      continue;
    }
    ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
    ASSERT_EQ(GAMEGETMATCHOUTCOME(g), MATCHOUTCOME_UNDECIDED);
    if (g.TURNCOMPLETE) {
      frame();
      tap(SCANCODE_C);
      ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
      EXPECT_EQ(status(), "Continuing to Energy Allocation.");
      frame();
      ++turns;
      continue;
    }
    const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
    if (ship >= 0 && !g.SHIPS[ship].ROBOT && !OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION)) {
      tap(SCANCODE_R);
      ASSERT_EQ(status(), "Confirm ending this ship's current action.");
      frame();  // the prompt arms
      tap(SCANCODE_Y);
      ASSERT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
      EXPECT_EQ(status(), "") << "the answered question is gone";
      ++handoffs;
      continue;
    }
    frame();
    ASSERT_NE(status(), "Continuing to Energy Allocation.") << "frame " << i;
  }
  EXPECT_EQ(turns, 2);
  EXPECT_GT(handoffs, 2);
}

// Once the robots have acted the screen rests: its frames read input but
// are neither drawn nor presented. An effect plays a drawn frame at a time;
// a change of the match is drawn in the next frame.
TEST_F(OperationsFlow, TheScreenRestsWhileNothingMoves) {
  start();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  enter();
  frame();
  click("energy_begin_ops");
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  auto humanActs = [&g] {
    const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
    return ship >= 0 && ship < g.SHIPCOUNT && !g.SHIPS[ship].ROBOT;
  };
  for (int i = 0; i < 100 && !humanActs(); ++i) frame();
  ASSERT_TRUE(humanActs());
  for (int i = 0; i < 3; ++i) frame();
  const int64_t drawn = CLIENT.FRAMESSHOWN, rested = CLIENT.FRAMESRESTED;
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(CLIENT.FRAMESSHOWN, drawn);
  EXPECT_EQ(CLIENT.FRAMESRESTED, rested + 20);

  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_TRUE(OPERATIONSTACTICALEFFECTADD(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, GAMEEFFECT_EXPLOSION, ship, ship,
                                          50, static_cast<int64_t>(g.WORLD.OBJECTS[0].X),
                                          static_cast<int64_t>(g.WORLD.OBJECTS[0].Y), 0, 7));
  int64_t played = 0;
  for (; played < 200 && OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0; ++played) frame();
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT, 0);
  // Every frame of the effect is drawn, and the one after its last step.
  frame();
  EXPECT_EQ(CLIENT.FRAMESSHOWN, drawn + played + 1);
  const int64_t settled = CLIENT.FRAMESSHOWN;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(CLIENT.FRAMESSHOWN, settled);

  // The match changes without input (as a host's message changes it): the
  // next frame is drawn, and the screen rests again.
  OPERATIONSSTATE.CLIENTGAMESTATE.WORLD.OBJECTS[0].X += 40.0;
  frame();
  EXPECT_EQ(CLIENT.FRAMESSHOWN, settled + 1);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(CLIENT.FRAMESSHOWN, settled + 1);
}

// A training match whose only human ship destroys itself in allocation is
// decided at once: its result is shown, never the turn completion dialog.
TEST_F(OperationsFlow, ASelfDestructThatDecidesTheMatchShowsItsResult) {
  start();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  enter();
  frame();
  click("energy_destruct");
  frame();
  click("energy_destruct_yes");
  ASSERT_EQ(CLIENT.SELFDESTRUCTRESULT, ALLOCATION_OPERATIONS);
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  ASSERT_NE(GAMEGETMATCHOUTCOME(OPERATIONSSTATE.CLIENTGAMESTATE), MATCHOUTCOME_UNDECIDED);
  // The explosion and its notice play out first.
  for (int f = 0; f < 300 && (OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0 ||
                              OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0);
       ++f)
    frame();
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT + OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 0);
  frame();
  EXPECT_NE(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
  EXPECT_TRUE(visible("match_result_return"));
  EXPECT_FALSE(shown("turn_continue"));
  EXPECT_EQ(status(), "Match complete.");
  withKey(SCANCODE_C);  // C continues no decided match
  EXPECT_TRUE(visible("match_result_return"));
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
}

TEST_F(OperationsFlow, StandaloneMissionTurnDialog) {
  start();
  robotMatch();
  PRESENTATION.STANDALONEACTIVE = -1;
  frame();
  EXPECT_FALSE(shown("turn_save"));
  EXPECT_EQ(caption("turn_exit"), "Custom Game (E)");
  const std::string before = status();
  withKey(SCANCODE_S);
  EXPECT_EQ(status(), before) << "no save in a standalone mission";
  EXPECT_FALSE(shown("ops_halt_save"));
  // On the full canvas the two buttons are centred in the panel.
  EXPECT_EQ(W("turn_continue")->X, W("turn_panel_fill")->X - 340 + 508);
  EXPECT_EQ(W("turn_exit")->X, W("turn_panel_fill")->X - 340 + 652);
}

TEST_F(OperationsFlow, MatchResultLayoutAndTurnPrecedence) {
  start();
  robotMatch();
  GAMEMATCHOUTCOME outcome = MATCHOUTCOME_DRAW;
  std::string text = "x";
  UPDATEMATCHRESULTWIDGETS(OPERATIONSSTATE.CLIENTGAMESTATE, outcome, text);
  EXPECT_EQ(outcome, MATCHOUTCOME_UNDECIDED) << "an undecided match: the turn completion dialog alone";
  EXPECT_FALSE(shown("match_result_backdrop_fill"));
  canvas(1000, 600);
  SETMATCHRESULTWIDGETSACTIVE(true);
  CLIENTLAYOUTMATCHRESULT();
  EXPECT_EQ(bounds("match_result_panel_fill"), (MENURECT{240, 208, 520, 184}));
  EXPECT_EQ(bounds("match_result_return"), (MENURECT{256, 328, 488, 46}));
  // On the full canvas the title and the detail keep their authored rows,
  // 30 and 66 below the panel's top.
  canvas(1280, 720);
  CLIENTLAYOUTMATCHRESULT();
  const int64_t top = bounds("match_result_panel_fill").Y;
  EXPECT_EQ(bounds("match_result_title").Y, top + 30);
  EXPECT_EQ(bounds("match_result_detail").Y, top + 66);
}

TEST_F(OperationsFlow, LoadedSessionAtTurnCompletion) {
  start();
  robotMatch();
  for (const char* id : {"damage_active", "pulser_control", "move_control", "relinquish", "skip_remaining",
                         "return_simcon", "photon_commit"})
    EXPECT_FALSE(shown(id)) << id;
  EXPECT_TRUE(visible("turn_continue"));
  EXPECT_NE(CLIENT.MATCHHASROBOTSHIPS, 0);
  // Robot ships that are no longer in play do not count.
  for (int64_t i = 0; i < OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT; ++i)
    OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[i].ROBOT = 0;
  enter();
  EXPECT_EQ(CLIENT.MATCHHASROBOTSHIPS, 0);
}

TEST_F(OperationsFlow, RelinquishAndReturnNeverTogether) {
  start();
  robotMatch();
  for (int64_t i = 0; i < 200; ++i) {
    if (OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE) withKey(SCANCODE_C);
    else frame();
    ASSERT_FALSE(shown("relinquish") && shown("return_simcon")) << "frame " << i;
    for (int64_t r = 0; r < OPERATIONSROSTERROWS; ++r)
      ASSERT_FALSE(shown("ops_roster_name_" + std::to_string(r)));
  }
}

}  // namespace

namespace {

// Keys held through a disconnect decision or an open dialog are latched: they
// do not act when it ends.
TEST_F(ScenarioExit, KeysHeldThroughADecisionOrADialogDoNotActAfter) {
  human(1);
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = 0;
  INPUT_MOCKKEY(SCANCODE_M, 1);
  frame();
  frame();
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSFRAME.COMMANDSHORTCUT, 0);
  INPUT_MOCKKEY(SCANCODE_M, 0);
  frame();
  // A sensor report open over the map holds the key as the departure did.
  OPERATIONSSTATE.SENSORREPORTMODALACTIVE = -1;
  INPUT_MOCKKEY(SCANCODE_M, 1);
  frame();
  frame();
  OPERATIONSSTATE.SENSORREPORTMODALACTIVE = 0;
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSFRAME.COMMANDSHORTCUT, 0);
  INPUT_MOCKKEY(SCANCODE_M, 0);
  frame();
  INPUT_MOCKKEY(SCANCODE_M, 1);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSFRAME.COMMANDSHORTCUT, 1) << "a new press acts";
  INPUT_MOCKKEY(SCANCODE_M, 0);
}

// Each command key gives its own shortcut, alone on a fresh bridge.
TEST_F(ScenarioExit, EachCommandKeyGivesItsShortcut) {
  struct Case {
    const char* what;
    int64_t key, shortcut;
  };
  const Case cases[] = {
      {"M moves", SCANCODE_M, 1},          {"W moves too", SCANCODE_W, 1},
      {"I moves by impulse", SCANCODE_I, 2}, {"P the pulser", SCANCODE_P, 3},
      {"D the disruptor", SCANCODE_D, 4},  {"T the photon torpedo", SCANCODE_T, 5},
      {"S the sensor scan", SCANCODE_S, 6}, {"L the plasma torpedo", SCANCODE_L, 7},
      {"C damage control", SCANCODE_C, 8}, {"O the drone", SCANCODE_O, 9},
      {"N the transporter teams", SCANCODE_N, 10}, {"A the tractor", SCANCODE_A, 11},
      {"R relinquish", SCANCODE_R, 12},    {"K skips the rest of the turn", SCANCODE_K, 13},
      {"Q returns to the custom game", SCANCODE_Q, 14}, {"E is no command key", SCANCODE_E, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    human(1);
    INPUT_MOCKKEY(c.key, 1);
    frame();
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSFRAME.COMMANDSHORTCUT, c.shortcut);
    INPUT_MOCKKEY(c.key, 0);
    shutDown();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
  }
}

}  // namespace

namespace {

// The status lines are measured in the display's own face, which an open
// display gives: each test opens its own rather than lean on a test before
// it having left one open (with no face every text measures 0 and fits).
class OperationsStatusLines : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(1280, 720, 1280, 720);
    ASSERT_GT(BACKEND_GETTEXTWIDTHFONT("a", 0), 0) << "the display's face measures nothing";
  }
};

TEST_F(OperationsStatusLines, TwoLinesNoneOnAPhoneOrALowMap) {
  std::string first, second;
  const std::string longtext = std::string(50, 'a') + " " + std::string(80, 'b');
  const int64_t room = BACKEND_GETTEXTWIDTHFONT(std::string(60, 'a'), 0);
  ASSERT_TRUE(CLIENTOPERATIONSSTATUSLINES(longtext, false, 544, room, first, second));
  EXPECT_EQ(first, std::string(50, 'a'));
  EXPECT_TRUE(second.size() > 3 && second.substr(second.size() - 3) == "...") << second;
  EXPECT_LE(BACKEND_GETTEXTWIDTHFONT(second, 0), room);
  ASSERT_TRUE(CLIENTOPERATIONSSTATUSLINES("Short.", false, 140, room, first, second));
  EXPECT_EQ(first, "Short.");
  EXPECT_EQ(second, "");
  EXPECT_FALSE(CLIENTOPERATIONSSTATUSLINES(longtext, true, 544, room, first, second));
  EXPECT_FALSE(CLIENTOPERATIONSSTATUSLINES(longtext, false, 139, room, first, second));
  EXPECT_FALSE(CLIENTOPERATIONSSTATUSLINES("", false, 544, room, first, second));
  EXPECT_EQ(first, "");
}

// A failed save's cause at the map's foot: the lines take the map's width
// less its margins, by measured width, and the reason after the file stays
// whole however long the save's name is, where a count of characters would
// push it out.
TEST_F(OperationsStatusLines, ASavesCauseStaysWholeAtEveryMapWidth) {
  const std::string path = "build/vardane_player_edition_campaign_anchor_of_the_long_watch.vdc";
  struct Case {
    const char* what;
    int64_t mapwidth;
  };
  const Case cases[] = {{"desktop 1280", 1280}, {"desktop 1680", 1680}, {"sideways phone 844", 844},
                        {"small landscape 600", 600}, {"narrow 400", 400}};
  for (const char* cause : {"Read-only file system", "No space left on device"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + cause);
      const std::string text = "Could not save campaign: Could not save " + path + ": " + cause + ".";
      const int64_t room = c.mapwidth - 2 * CLIENTOPERATIONSSTATUSMARGIN;
      std::string first, second;
      ASSERT_TRUE(CLIENTOPERATIONSSTATUSLINES(text, false, 544, room, first, second));
      EXPECT_LE(BACKEND_GETTEXTWIDTHFONT(first, 0), room) << first;
      EXPECT_LE(BACKEND_GETTEXTWIDTHFONT(second, 0), room) << second;
      const std::string shown = second.empty() ? first : second;
      EXPECT_EQ(shown.substr(shown.size() - std::string(cause).size() - 1), std::string(cause) + ".")
          << first << " / " << second;
    }
  }
}

TEST_F(OperationsFlow, MovementPanelCaptions) {
  start();
  robotMatch();
  UPDATEOPERATIONSMOVEMENTPANEL(OPERATIONSSTATE.CLIENTGAMESTATE, false);
  EXPECT_EQ(caption("ops_movement"), "NO ACTIVE SHIP");
  EXPECT_EQ(caption("ops_active_name"), "");
  withKey(SCANCODE_C);
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(ship, 0);
  OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ship].ROBOT = 0;  // the player's, not the computer's
  UPDATEOPERATIONSMOVEMENTPANEL(g, true);
  EXPECT_EQ(caption("ops_active_name"), "SHIP: " + g.SHIPS[ship].NAME.STR());
  EXPECT_EQ(caption("ops_turn_speed").rfind("TURN: ", 0), 0u);
  const std::string m = caption("ops_movement");
  EXPECT_TRUE(m == "MOVEMENT READY" || m == "MOVE UNAVAILABLE THIS SUBTURN") << m;
  EXPECT_EQ(caption("move_control"), "Move (M)");
  // Tractor destination, then movement targeting.
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
  UPDATEOPERATIONSMOVEMENTPANEL(g, true);
  EXPECT_EQ(caption("ops_movement"), "TRACTOR DESTINATION 40");
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  // A transporter team mode whose range query gives nothing falls through.
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  UPDATEOPERATIONSMOVEMENTPANEL(g, true);
  EXPECT_EQ(caption("ops_movement"), "SELECT DESTINATION");
  EXPECT_EQ(caption("move_control"), "Cancel Move");
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  // A campaign under pacing with a ship that can move by neither drive.
  PRESENTATION.CAMPAIGNACTIVE = -1;
  OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ship].ENERGY = ENERGYPOOL{};
  OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ship].MOVEMENT.ACTIONSLEFT = 0;
  if (!GAMECANACTIVESHIPIMPULSEMOVE(g) && !GAMECANACTIVESHIPMOVE(g)) {
    UPDATEOPERATIONSMOVEMENTPANEL(g, true);
    EXPECT_EQ(caption("move_control"), "Next Move (M)");
  }
}

// "MOVEMENT READY" says what Move (M) finds: a powered impulse drive whose
// move this sub-turn is spent, with no warp action left, is not ready.
TEST_F(OperationsFlow, MovementReadyOnlyWhenTheRulesAllowAMove) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(ship, 0);
  // Power in the impulse bank, so that the drive has range in every row;
  // the ship the player's, not the computer's.
  CLONESHIP& s = g.SHIPS[ship];
  s.ROBOT = 0;
  ASSERT_GE(s.IMPULSEBANK, 0);
  ASSERT_LT(s.IMPULSEBANK, s.ENERGY.BANKCOUNT);
  s.ENERGY.BANKS[s.IMPULSEBANK].ALLOCATED = 4 * std::max<int64_t>(s.IMPULSECOST, 1);
  const MOVEMENT before = s.MOVEMENT;
  struct Row {
    const char* what;
    bool impulseSpent, warpSpent;
  };
  const Row rows[] = {
      {"as the match left it", false, false},
      {"the impulse move spent this sub-turn", true, false},
      {"the warp actions spent", false, true},
      {"both spent", true, true},
  };
  for (const Row& row : rows) {
    g.SHIPS[ship].MOVEMENT = before;
    if (row.impulseSpent) g.SHIPS[ship].MOVEMENT.LASTIMPULSESUBTURN = static_cast<int32_t>(g.SUBTURN);
    if (row.warpSpent) g.SHIPS[ship].MOVEMENT.ACTIONSLEFT = 0;
    UPDATEOPERATIONSMOVEMENTPANEL(g, true);
    std::string status;
    const bool moves = CLIENTBEGINMOVEMENTTARGETING(g, status);
    CLIENTCLEARMOVEMENTTARGETING();
    EXPECT_EQ(caption("ops_movement"), moves ? "MOVEMENT READY" : "MOVE UNAVAILABLE THIS SUBTURN") << row.what;
    if (row.impulseSpent && row.warpSpent) {
      // On the full canvas's bar the two lines share a row (574 and 800): the
      // ship's line stands clear of the long caption.
      // Each has its room up to the turn and speed at 1050.
      CLIENTPLACEFITTEDLABEL("ops_movement", 574, 612, 1050 - 6 - 574, 1);
      CLIENTPLACEFITTEDLABEL("ops_active_name", 800, 612, 1050 - 6 - 800, 1);
      UPDATEOPERATIONSMOVEMENTPANEL(g, true);
      const WIDGET_STRUCT_* line = GUI_FINDWIDGET("ops_movement");
      int64_t tw = 0, th = 0;
      ASSERT_TRUE(LABEL_GETTEXTSIZE(line, &tw, &th));
      EXPECT_GT(574 + tw, 800 - 12) << "the caption reaches the ship's line";
      const WIDGET_STRUCT_* name = GUI_FINDWIDGET("ops_active_name");
      EXPECT_GE(name->X, 574 + tw + 12);
      EXPECT_EQ(name->X + name->WIDTH, 1050 - 6) << "moved right, the ship's line still ends before the turn";
      EXPECT_EQ(line->X, 574) << "the movement line keeps its place";
      // The fault this guards: the drive still has range, yet no move is allowed.
      int64_t reach = 0;
      EXPECT_TRUE(GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(g, reach) && reach > 0);
      EXPECT_FALSE(moves) << status;
      EXPECT_EQ(status, "No movement is available this subturn.");
    }
  }
  g.SHIPS[ship].MOVEMENT = before;
}

// The move button's caption under campaign pacing follows the campaign's
// drive test: "Next Move (M)" while the acting ship (Vega of the executor
// match) can move by neither drive, else "Move (M)"; targeting wins.
TEST_F(OperationsFlow, TheMoveCaptionFollowsTheCampaignDrive) {
  start();
  struct Row {
    const char* what;
    int64_t campaign, standalone, network, warp, impulse;
    bool targeting;
    const char* caption;
  };
  const Row rows[] = {
      {"paced, both drives powered", -1, 0, 0, 8, 4, false, "Move (M)"},
      {"paced, the warp drive alone", -1, 0, 0, 8, 0, false, "Move (M)"},
      {"paced, the impulse drive alone", -1, 0, 0, 0, 4, false, "Move (M)"},
      {"paced, neither drive", -1, 0, 0, 0, 0, false, "Next Move (M)"},
      {"paced, neither drive, choosing a destination", -1, 0, 0, 0, 0, true, "Cancel Move"},
      {"no campaign", 0, 0, 0, 0, 0, false, "Move (M)"},
      {"a standalone mission is not paced", -1, -1, 0, 0, 0, false, "Move (M)"},
      {"a network match is not paced", -1, 0, -1, 0, 0, false, "Move (M)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<GAMESTATE> match = FIXTUREEXECUTORMATCH();
    CLONESHIP& vega = match->SHIPS[0];
    vega.ENERGY.BANKS[vega.WARPBANK].ALLOCATED = row.warp;
    vega.ENERGY.BANKS[vega.IMPULSEBANK].ALLOCATED = row.impulse;
    ASSERT_EQ(CAMPAIGNDRIVEREADY(*match), row.warp > 0 || row.impulse > 0);
    PRESENTATION.CAMPAIGNACTIVE = row.campaign;
    PRESENTATION.STANDALONEACTIVE = row.standalone;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = row.network;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE =
        row.targeting ? OPERATIONSMOVEMENTTARGETINGDESTINATION : OPERATIONSMOVEMENTTARGETINGNONE;
    SETBUTTONCAPTION("move_control", "before");
    UPDATEOPERATIONSMOVEMENTPANEL(*match, true);
    EXPECT_EQ(caption("move_control"), row.caption);
    EXPECT_EQ(caption("ops_active_name"), "SHIP: Vega");
  }
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
}

// Movement targeting for a ship other than the acting one is cancelled by the
// next refresh.
TEST_F(OperationsFlow, StrayMovementTargetingIsCancelled) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = 99;
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
}

// The layout block's refresh: targeting for the acting ship with a range
// stands and shows its prompt; under a queued notice, or once the ship has
// no range left, it ends before anything is drawn, and the prompt hides.
TEST_F(OperationsFlow, MovementTargetingNeedsARangeAndAFreeMap) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  // The robots play on until the acting ship has a move to make.
  int64_t impulse = 0, move = 0;
  for (int64_t i = 0; i < 400; ++i) {
    if (g.TURNCOMPLETE) {
      withKey(SCANCODE_C);
      continue;
    }
    CLIENTGETMOVEMENTRANGES(g, impulse, move);
    if (impulse > 0 || move > 0) break;
    frame();
  }
  ASSERT_TRUE(impulse > 0 || move > 0) << "the fixture's acting ship can move";
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(ship, 0);
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);  // the robots' shots, played out
  g.SHIPS[ship].ROBOT = 0;  // from here the player's: only the player targets a move
  const auto target = [&] {
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGDESTINATION;
    OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = ship;
  };
  target();
  OPERATIONSLAYOUTBLOCK();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGDESTINATION);
  EXPECT_TRUE(shown("movement_target_panel_fill"));
  EXPECT_EQ(caption("movement_target_prompt"), "Select destination");
  EXPECT_EQ(caption("move_control"), "Cancel Move");
  // A queued notice.
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 4, 0, 13, 0, 0));
  OPERATIONSLAYOUTBLOCK();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_FALSE(shown("movement_target_panel_fill"));
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  // No range left.
  target();
  g.SHIPS[ship].MOVEMENT = MOVEMENT{};
  CLIENTGETMOVEMENTRANGES(g, impulse, move);
  ASSERT_EQ(impulse, 0);
  ASSERT_EQ(move, 0);
  OPERATIONSLAYOUTBLOCK();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE, OPERATIONSMOVEMENTTARGETINGNONE);
  EXPECT_FALSE(shown("movement_target_panel_fill"));
  EXPECT_NE(caption("move_control"), "Cancel Move");
}

}  // namespace

namespace {

// The match result on fixture states: the robot fleet after its first
// continue, with ships taken out of play by hand.
TEST_F(OperationsFlow, MatchResultTexts) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  ASSERT_EQ(g.TURNCOMPLETE, 0);
  GAMEMATCHOUTCOME outcome = MATCHOUTCOME_DRAW;
  std::string text;
  UPDATEMATCHRESULTWIDGETS(g, outcome, text);
  EXPECT_EQ(outcome, MATCHOUTCOME_UNDECIDED);
  EXPECT_FALSE(shown("match_result_backdrop_fill"));
  // One ship left: it wins.
  g.WORLD.OBJECTS[g.SHIPS[1].WORLDOBJECT].ACTIVE = 0;
  UPDATEMATCHRESULTWIDGETS(g, outcome, text);
  ASSERT_EQ(outcome, MATCHOUTCOME_ONETEAM);
  EXPECT_EQ(caption("match_result_detail"), g.SHIPS[0].NAME.STR() + " wins the match. Combat score: " +
                                                std::to_string(GAMEGETCOMBATSCOREFORSHIP(g, 0)) + ".");
  EXPECT_EQ(text, "Match complete.");
  EXPECT_TRUE(visible("match_result_return"));
  // The frame keeps it up and the screen's commands down.
  frame();
  EXPECT_NE(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
  EXPECT_FALSE(shown("relinquish"));
  EXPECT_FALSE(shown("return_simcon"));
  // The last two ships destroying each other: a draw.
  g.WORLD.OBJECTS[g.SHIPS[0].WORLDOBJECT].ACTIVE = 0;
  UPDATEMATCHRESULTWIDGETS(g, outcome, text);
  EXPECT_EQ(outcome, MATCHOUTCOME_DRAW);
  EXPECT_EQ(caption("match_result_detail"), "No active ship remains. The match is a draw.");
  // The return button leads back to Multiplayer, ending a network match's
  // local side.
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  OPERATIONSSTATE.MULTIPLAYERWORKER.running = -1;
  frame();
  const WIDGET_STRUCT_* w = W("match_result_return");
  ASSERT_NE(w, nullptr);
  INPUT_MOCKMOUSE(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, MOUSEBUTTON_PRIMARY, 0);
  frame();
  INPUT_MOCKMOUSE(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, 0, 0);
  frame();
  INPUT_MOCKMOUSE(-1, -1, 0, 0);
  EXPECT_EQ(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.running, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
}

}  // namespace

namespace {

TEST_F(ScenarioExit, SaveButtonAndItsEnabledStateWithNoActingShip) {
  human(1);
  // With no acting ship the input stage leaves "ops_save" as it was.
  EXPECT_TRUE(GUI_SETENABLED(W("ops_save"), 0));
  OPERATIONSINPUTSTAGE();
  EXPECT_FALSE(enabled("ops_save"));
  EXPECT_TRUE(GUI_SETENABLED(W("ops_save"), -1));
  OPERATIONSINPUTSTAGE();
  EXPECT_TRUE(enabled("ops_save"));
  EXPECT_TRUE(enabled("ops_halt"));
  EXPECT_FALSE(enabled("sensor_scan"));
  // The save says where, and plays nothing.
  SOUNDEFFECTSSETENABLED(true);
  CUERECORDER::PLAYED.clear();
  const WIDGET_STRUCT_* w = W("ops_save");
  actingAgain();
  INPUT_MOCKMOUSE(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, MOUSEBUTTON_PRIMARY, 0);
  frame();
  INPUT_MOCKMOUSE(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, 0, 0);
  frame();
  INPUT_MOCKMOUSE(-1, -1, 0, 0);
  EXPECT_EQ(status(), "Saved session: build/morvek_session.mvs");
  EXPECT_TRUE(CUERECORDER::PLAYED.empty());
  // In a standalone mission the halt's save saves nothing and says why.
  PRESENTATION.STANDALONEACTIVE = -1;
  std::filesystem::remove("build/morvek_session.mvs");
  withKey(SCANCODE_F1);
  ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  withKey(SCANCODE_S);
  EXPECT_EQ(status(), "This mission can be replayed from Custom Game.");
  EXPECT_FALSE(std::filesystem::exists("build/morvek_session.mvs"));
  EXPECT_FALSE(shown("ops_halt_save"));
  EXPECT_FALSE(shown("ops_save")) << "hidden in a standalone mission";
}

}  // namespace

namespace {

// A session entered with a fire control open re-enters its weapon targeting:
// only that weapon's button and the commit are active among the weapons.
TEST_F(OperationsFlow, LoadedSessionReentersAnOpenFireControl) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  ASSERT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, PHASE_OPERATIONS);
  // Each weapon's plan record, in the records' order, held open as a saved
  // session holds it; the photon's is also opened the way a player opens it.
  const struct {
    int64_t plan;
    WEAPONKIND kind;
    WEAPONCONTROL mode;
    const char* button;
  } rows[] = {{0, WEAPON_PHOTON, WEAPONCONTROL_PHOTON, "damage_active"},
              {1, WEAPON_PULSER, WEAPONCONTROL_PULSER, "pulser_control"},
              {2, WEAPON_DISRUPTOR, WEAPONCONTROL_DISRUPTOR, "disruptor_control"},
              {3, WEAPON_DRONE, WEAPONCONTROL_DRONE, "drone_control"},
              {4, WEAPON_PLASMA, WEAPONCONTROL_PLASMA, "plasma_control"}};
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(OPERATIONSSTATE.CLIENTGAMESTATE.OPERATIONS,
                                                      OPERATIONSSTATE.CLIENTGAMESTATE);
  ASSERT_GE(ship, 0);
  int64_t opened = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.button);
    GAMESTATE copy = OPERATIONSSTATE.CLIENTGAMESTATE;
    std::string text;
    int64_t sequence = 0;
    if (BEGINSELECTEDWEAPONCONTROL(copy, r.kind, text, sequence)) ++opened;
    for (int64_t p = 0; p < GAMEFIRECONTROLPLANS; ++p) copy.SHIPS[ship].FIRECONTROL[p].OPEN = p == r.plan ? -1 : 0;
    ASSERT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(copy), r.kind);
    CLIENTSCREEN screen = SCREENMAINMENU; int64_t robots = 0, scan = -1, halted = -1;
    WEAPONCONTROL mode = WEAPONCONTROL_NONE;
    ENTERLOADEDSESSIONSCREEN(copy, screen, robots, mode, scan, halted);
    EXPECT_EQ(screen, SCREENOPERATIONS);
    EXPECT_EQ(mode, r.mode);
    EXPECT_EQ(scan, 0);
    EXPECT_EQ(halted, 0);
    for (const char* id : {"damage_active", "pulser_control", "plasma_control", "disruptor_control", "drone_control"})
      EXPECT_EQ(visible(id), std::string_view(id) == r.button) << id;
    EXPECT_TRUE(visible("photon_commit"));
    for (const char* id : {"sensor_scan", "deploy_mine", "deploy_countermeasure", "tractor_control"})
      EXPECT_FALSE(shown(id)) << id;
  }
  // Without an open fire control every weapon button is active.
  CLIENTSCREEN screen = SCREENMAINMENU; int64_t robots = 0, scan = 0, halted = 0;
  WEAPONCONTROL mode = WEAPONCONTROL_DRONE;
  ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, screen, robots, mode, scan, halted);
  EXPECT_EQ(mode, WEAPONCONTROL_NONE);
  for (const char* id : {"damage_active", "pulser_control", "plasma_control", "disruptor_control", "drone_control"})
    EXPECT_TRUE(visible(id)) << id;
  EXPECT_FALSE(shown("photon_commit"));
  EXPECT_GT(opened, 0) << "no weapon of the robot fleet could open its control the player's way";
}

}  // namespace

namespace {

// The network step with messages put on the worker's queue and fakes for
// the host and client matches in the client's seam; the host's decisions
// are the real lobby's, over a host worker on loopback, and what was played
// is read from the sound layer's synthesizer calls.
struct OPSNETFAKES {
  static inline int64_t PROCESSED = 0;
  static inline bool ACCEPT = false;
  // What an accepted message or a played CPU step leaves in the host
  // match's batch: a relinquished turn, heard as the acknowledgement.
  static constexpr SOUNDCUE BATCHCUE = SOUNDCUEACKNOWLEDGE;
  static void LEAVEBATCH(GAMEEVENTBATCH& batch) {
    GAMEEVENTBATCHINITIALIZE(batch);
    batch.EVENTS[0].KIND = GAMEEVENT_RELINQUISHED;
    batch.COUNT = 1;
  }
  static bool HOSTPROCESS(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    ++PROCESSED;
    if (ACCEPT) LEAVEBATCH(match.EVENTS);
    return ACCEPT;
  }
  static bool CLIENTPROCESS(MULTIPLAYERCLIENTMATCH&, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    ++PROCESSED;
    return false;
  }
  static std::vector<SOUNDCUE> HEARD() { return CUERECORDER::HEARD(); }
};

class OperationsNetwork : public OperationsFlow {
 protected:
  void SetUp() override {
    OperationsFlow::SetUp();
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    OPSNETFAKES::PROCESSED = 0;
    OPSNETFAKES::ACCEPT = false;
    CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSMESSAGE = OPSNETFAKES::HOSTPROCESS;
    CLIENTSEAM.MULTIPLAYERCLIENTMATCHPROCESSMESSAGE = OPSNETFAKES::CLIENTPROCESS;
    SOUNDEFFECTSSETENABLED(true);
    CUERECORDER::PLAYED.clear();
  }
  void TearDown() override {
    CLIENTSEAMRESET();
    MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
    OperationsFlow::TearDown();
  }
  // The message as the worker's thread would have queued it, then a frame.
  void receive(NETWIREKIND kind, int64_t peer) {
    EXPECT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, kind, peer, {}));
    frame();
  }
  void networkMatch(bool host) {
    start();
    robotMatch();
    withKey(SCANCODE_C);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = host ? -1 : 0;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    CUERECORDER::PLAYED.clear();  // the continued turn's cue
  }
  // The host match seats the peer in slot peer + 1 with the ship, which is
  // in play on the screen's match.
  static void seatPeer(int64_t peer, int64_t ship) {
    bindPeer(peer);
    PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[ship] = peer + 1;
  }
  // The peer holds slot peer + 1 of the host match (the last slot past the
  // seats) and owns no ship.
  static void bindPeer(int64_t peer) {
    const int64_t slot = peer < MULTIPLAYERSEATS - 1 ? peer + 1 : MULTIPLAYERSEATS - 1;
    PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    PRESENTATION.HOSTMATCH.INITIALIZED = -1;
    PRESENTATION.HOSTMATCH.PEERBOUND[peer] = -1;
    PRESENTATION.HOSTMATCH.PEERDEPARTED[peer] = 0;
    PRESENTATION.HOSTMATCH.PEERSLOT[peer] = slot;
    PRESENTATION.HOSTMATCH.AUTHORITY.SLOTASSIGNED[slot] = -1;
  }
  // The lobby's dialog, as far as this screen uses it.
  static void addDisconnectDialog() {
    GUI_ADDWIDGET(RECTWIDGET_CREATE("multiplayer_disconnect_backdrop_fill", 0, 0, 1280, 720, 0xFF000000, -1));
    GUI_ADDWIDGET(LABEL_CREATE("multiplayer_disconnect_detail", "", 400, 300, 0xFFFFFFFF, 0));
    int64_t x = 400;
    for (const char* id : {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu", "multiplayer_disconnect_end"}) {
      GUI_ADDWIDGET(BUTTON_CREATE(id, "b", x, 340, 100, 30, nullptr));
      x += 120;
    }
    CLIENTATTACHBACKDROPDIALOG("multiplayer_disconnect_backdrop_fill", "multiplayer_disconnect_", "");
  }
};

// The dialog offers removing the player only when the match can carry it
// out: in the operations phase, while the player still has a ship in play.
// The tactical pause of a joined player tells of another's departure in
// place of its own detail while the notice lasts, as every screen of the
// match does.
TEST_F(OperationsNetwork, TheHaltTellsOfADeparture) {
  networkMatch(false);
  CLIENTDEPARTURESCLEAR();  // nothing told yet
  ASSERT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE, 0);
  withKey(SCANCODE_F1);
  ASSERT_NE(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  frame();
  EXPECT_EQ(caption("ops_halt_detail"), OPERATIONSHALTDETAIL);
  HOSTEDLOBBY::HEARPLAYERTHREELEFT();
  frame();
  EXPECT_EQ(caption("ops_halt_detail"), "Player 3 left; the host is deciding.");
  // The host's next state moves the match on; the notice has gone with it.
  CLIENTDEPARTURESCLEAR();
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Authoritative state synchronized.";
  frame();
  EXPECT_EQ(caption("ops_halt_detail"), OPERATIONSHALTDETAIL);
}

TEST_F(OperationsNetwork, ABoundPeerDropRaisesTheDecision) {
  struct Case {
    const char* what;
    bool seated;
    GAMEPHASE phase;
    const char* detail;
    bool remove;
  };
  const Case cases[] = {
      {"operations, a ship in play", true, PHASE_OPERATIONS, "Player 2 disconnected. Choose what to do with their slot.",
       true},
      {"the match between turns, in allocation", true, PHASE_ALLOCATION,
       "Player 2 disconnected. Transfer to CPU or end the match.", false},
      {"no ship of the player's left in play", false, PHASE_OPERATIONS,
       "Player 2 disconnected. Transfer to CPU or end the match.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    networkMatch(true);
    addDisconnectDialog();
    if (c.seated)
      seatPeer(0, 1);
    else
      bindPeer(0);
    PRESENTATION.HOSTMATCH.STATE.PHASE = c.phase;
    receive(QUEUECONTROLPEERDISCONNECTED, 0);
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
    EXPECT_EQ(caption("multiplayer_disconnect_detail"), c.detail);
    EXPECT_EQ(GUI_FINDWIDGET("multiplayer_disconnect_remove")->ENABLED != 0, c.remove);
    EXPECT_EQ(status(), "A player disconnected. Host decision required.");
    EXPECT_EQ(OPSNETFAKES::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEDISCONNECT});
  }
}

TEST_F(OperationsNetwork, AnUnboundConnectionOrAPeerOutsideTheSlotsChangesNothing) {
  networkMatch(true);
  receive(QUEUECONTROLPEERDISCONNECTED, 1);  // a LAN probe's connection, bound to no slot
  for (int64_t peer = 0; peer < MULTIPLAYERMAXPEERS; ++peer) bindPeer(peer);
  receive(QUEUECONTROLPEERDISCONNECTED, 7);
  receive(QUEUECONTROLPEERDISCONNECTED, -1);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_EQ(OPSNETFAKES::HEARD(), std::vector<SOUNDCUE>{});
  EXPECT_NE(status(), "A player disconnected. Host decision required.");
}

TEST_F(OperationsNetwork, AClientsRefusedMessageChangesAndPrintsNothing) {
  networkMatch(false);
  const GAMESTATE before = OPERATIONSSTATE.CLIENTGAMESTATE;
  receive(NETWIREKINDEVENTS, 0);
  EXPECT_EQ(OPSNETFAKES::PROCESSED, 1);
  EXPECT_EQ(status(), "before");
  EXPECT_EQ(OPSNETFAKES::HEARD(), std::vector<SOUNDCUE>{});
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN, before.SUBTURN);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, before.PHASE);
}

TEST_F(OperationsNetwork, AClientThatLosesItsHostReturnsToTheMainMenu) {
  networkMatch(false);
  receive(QUEUECONTROLPEERDISCONNECTED, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Connection to the host was lost.");
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound.open, 0) << "the worker was stopped";
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
  EXPECT_EQ(OPSNETFAKES::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEDISCONNECT});
}

}  // namespace

namespace {

// While a critical notice is queued neither the robot command nor the host's
// CPU step runs; both resume in the first frame after.
TEST_F(OperationsNetwork, ANoticeHoldsTheRobotAndTheHostsCpuStep) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 4, 0, 13, 0, 0));
  const int64_t sequence = OPERATIONSSTATE.COMMANDSEQUENCE;
  frame();
  EXPECT_EQ(OPERATIONSSTATE.COMMANDSEQUENCE, sequence);
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  frame();
  EXPECT_GT(OPERATIONSSTATE.COMMANDSEQUENCE, sequence) << "the robot acts again";
  // The host's CPU step.
  static int64_t steps = 0;
  steps = 0;
  CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSCPUTURN = [](MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&) {
    ++steps;
    match.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    return true;
  };
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 4, 0, 13, 0, 0));
  frame();
  EXPECT_EQ(steps, 0);
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  frame();
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(status(), "CPU command accepted by the host authority.");
}

}  // namespace

namespace {

// The host takes a command or a checksum request its match accepts: the
// host match's state becomes the client's; only a command's events are
// captured and played.
TEST_F(OperationsNetwork, TheHostCopiesAnAcceptedMessagesState) {
  networkMatch(true);
  OPSNETFAKES::ACCEPT = true;
  for (const NETWIREKIND kind : {NETWIREKINDCOMMAND, NETWIREKINDCHECKSUMREQUEST}) {
    SCOPED_TRACE(NETWIREKINDNUMBER(kind));
    CUERECORDER::PLAYED.clear();
    PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    PRESENTATION.HOSTMATCH.STATE.COMBATSCORE[0] = 40 + NETWIREKINDNUMBER(kind);  // a mark only the host's copy carries
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    receive(kind, 0);
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.COMBATSCORE[0], 40 + NETWIREKINDNUMBER(kind));
    EXPECT_EQ(status(), kind == NETWIREKINDCOMMAND ? "Host accepted a network command." : "before");
    EXPECT_EQ(OPSNETFAKES::HEARD(),
              kind == NETWIREKINDCOMMAND ? std::vector<SOUNDCUE>{OPSNETFAKES::BATCHCUE} : std::vector<SOUNDCUE>{})
        << "only a command's batch is played";
  }
  // A refusal keeps the client's match and names the host's reason as the
  // sending player's, without the cue of the host's own refusals.
  OPSNETFAKES::ACCEPT = false;
  PRESENTATION.HOSTMATCH.STATE.COMBATSCORE[0] = 99;
  EXPECT_TRUE(PRESENTATION.HOSTMATCH.RESULT.MESSAGE.SET("Command refused: out of turn."));
  CUERECORDER::PLAYED.clear();
  receive(NETWIREKINDCOMMAND, 0);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.COMBATSCORE[0], 47) << "the last accepted copy stands";
  EXPECT_EQ(status(), "Player 2's order was refused: Command refused: out of turn.");
  EXPECT_EQ(OPSNETFAKES::HEARD(), std::vector<SOUNDCUE>{});
}

// A played CPU step brings the host match's state and its events over.
TEST_F(OperationsNetwork, TheHostsCpuStepBringsItsStateOver) {
  networkMatch(true);
  CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSCPUTURN = [](MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&) {
    match.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    match.STATE.COMBATSCORE[1] = 17;
    OPSNETFAKES::LEAVEBATCH(match.EVENTS);
    return true;
  };
  frame();
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.COMBATSCORE[1], 17);
  EXPECT_EQ(status(), "CPU command accepted by the host authority.");
  EXPECT_EQ(OPSNETFAKES::HEARD(), std::vector<SOUNDCUE>{OPSNETFAKES::BATCHCUE}) << "the step's batch was not played";
  // A step that plays nothing changes nothing; a client plays no CPU step.
  CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSCPUTURN = [](MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&) {
    match.STATE.COMBATSCORE[1] = 5;
    return false;
  };
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
  frame();
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.COMBATSCORE[1], 17);
  EXPECT_NE(status(), "CPU command accepted by the host authority.");
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSCPUTURN = [](MULTIPLAYERHOSTMATCH&, MULTIPLAYERNETWORKWORKER&) -> bool {
    ADD_FAILURE() << "a client played a CPU step";
    return false;
  };
  frame();
}

struct DISCONNECTROW {
  const char* button;
  MULTIPLAYERDECISION decision;
  bool decides;  // the lobby seats the departed player (else it refuses any decision about them)
  const char* status;
  bool pending;  // the decision still waits
  CLIENTSCREEN screen;
};

class OperationsDisconnect : public OperationsNetwork, public ::testing::WithParamInterface<DISCONNECTROW> {};

// Each of the three buttons asks the lobby's decision; a success closes the
// dialog (the end also leaves for the main menu), a failure keeps it up.
TEST_P(OperationsDisconnect, TheButtonAsksTheDecision) {
  const DISCONNECTROW& r = GetParam();
  // The refusals are about the first seat's player, peer 0, whose refused
  // decision must be asked again like any other's.
  const int64_t peer = r.decides ? 1 : 0;
  networkMatch(true);
  addDisconnectDialog();
  HOSTEDLOBBY::LISTENONLOOPBACK();
  if (r.decides)
    HOSTEDLOBBY::SEATS({0, 1});
  else
    HOSTEDLOBBY::SEATS({1});
  seatPeer(peer, 1);
  PRESENTATION.HOSTMATCH.STATE.PHASE = PHASE_OPERATIONS;
  receive(QUEUECONTROLPEERDISCONNECTED, peer);
  ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, peer);
  ASSERT_TRUE(shown("multiplayer_disconnect_backdrop_fill"));
  CUERECORDER::PLAYED.clear();
  press(r.button);
  CLIENTDEPARTUREDIALOGSTEP();  // the frame answers the dialog before the screen
  OPERATIONSINPUTSTAGE();
  // What the decision did to the lobby's seat and the network.
  const MULTIPLAYERLOBBYCONTROLLER seat = !r.decides                                ? MULTIPLAYERLOBBYOPEN
                                          : r.decision == MULTIPLAYERDECISIONREMOVE ? MULTIPLAYERLOBBYOPEN
                                          : r.decision == MULTIPLAYERDECISIONCPU    ? MULTIPLAYERLOBBYCPU
                                                                                    : MULTIPLAYERLOBBYHUMAN;
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(peer), seat);
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(r.decides ? 0 : 1), MULTIPLAYERLOBBYHUMAN) << "another player's seat changed";
  EXPECT_EQ(HOSTEDLOBBY::NETWORKENDED(), r.decides && r.decision == MULTIPLAYERDECISIONEND);
  EXPECT_EQ(status(), r.status);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, r.pending ? peer : -1);
  EXPECT_EQ(shown("multiplayer_disconnect_backdrop_fill"), r.pending);
  EXPECT_EQ(GUI_ISMODALOPEN(), r.pending);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, r.screen);
  EXPECT_EQ(OPSNETFAKES::HEARD(), std::vector<SOUNDCUE>{}) << "no sound for a decision";
  // A refusal is said where the host is looking; the end leaves a line on
  // the main menu.
  if (r.pending) {
    EXPECT_EQ(caption("multiplayer_disconnect_detail"),
              "Player " + std::to_string(peer + 2) + " disconnected. " + std::string(r.status));
  }
  if (r.screen == SCREENMAINMENU) {
    EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "The match was ended.");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decisions, OperationsDisconnect,
    ::testing::Values(
        DISCONNECTROW{"multiplayer_disconnect_remove", MULTIPLAYERDECISIONREMOVE, true, "Player removed. The slot is closed.", false,
                      SCREENOPERATIONS},
        DISCONNECTROW{"multiplayer_disconnect_remove", MULTIPLAYERDECISIONREMOVE, false, "The player could not be removed safely.", true,
                      SCREENOPERATIONS},
        DISCONNECTROW{"multiplayer_disconnect_cpu", MULTIPLAYERDECISIONCPU, true, "Player transferred to CPU control.", false,
                      SCREENOPERATIONS},
        DISCONNECTROW{"multiplayer_disconnect_cpu", MULTIPLAYERDECISIONCPU, false, "The player could not be transferred safely.", true,
                      SCREENOPERATIONS}),
    [](const auto& c) {
      return std::string(c.param.button + 23) + (c.param.decides ? "Succeeds" : "Fails");
    });

// The dialog's "End Match" ends the match as every other way the host ends
// it: the players told, the host back on Multiplayer with the same words,
// the dialog and every departure gone; whether the lobby would seat the
// player or refuse a decision about them.
TEST_F(OperationsNetwork, TheDialogsEndMatchEndsAsTheHostsOtherEndingsDo) {
  for (const bool seated : {true, false}) {
    SCOPED_TRACE(seated ? "seated" : "not seated");
    const int64_t peer = seated ? 1 : 0;
    networkMatch(true);
    addDisconnectDialog();
    HOSTEDLOBBY::LISTENONLOOPBACK();
    if (seated)
      HOSTEDLOBBY::SEATS({0, 1});
    else
      HOSTEDLOBBY::SEATS({1});
    seatPeer(peer, 1);
    CLIENT.MATCHFROMLOBBY = -1;
    PRESENTATION.HOSTMATCH.STATE.PHASE = PHASE_OPERATIONS;
    receive(QUEUECONTROLPEERDISCONNECTED, peer);
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, peer);
    press("multiplayer_disconnect_end");
    CLIENTDEPARTUREDIALOGSTEP();  // the frame answers the dialog before the screen
    OPERATIONSINPUTSTAGE();
    EXPECT_TRUE(HOSTEDLOBBY::NETWORKENDED());
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
    EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT, "You ended the match for every player. You are back in Multiplayer.");
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
    EXPECT_FALSE(shown("multiplayer_disconnect_backdrop_fill"));
    EXPECT_FALSE(GUI_ISMODALOPEN());
    // Each case starts the program afresh: this one's widgets go with it.
    shutDown();
  }
}

// A match decided while departures still wait for the host: the waiting
// decisions are settled with it, the result shows and leads out.
TEST_F(OperationsNetwork, AMatchDecidedWhileDeparturesWaitCanBeLeft) {
  networkMatch(true);
  addDisconnectDialog();
  HOSTEDLOBBY::LISTENONLOOPBACK();
  HOSTEDLOBBY::SEATS({0, 1});
  seatPeer(0, 1);
  seatPeer(1, 0);
  PRESENTATION.HOSTMATCH.STATE.PHASE = PHASE_OPERATIONS;
  receive(QUEUECONTROLPEERDISCONNECTED, 0);
  receive(QUEUECONTROLPEERDISCONNECTED, 1);
  ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
  ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 1);
  // The first removal takes the last ship of one side out of play.
  press("multiplayer_disconnect_remove");
  CLIENTDEPARTUREDIALOGSTEP();  // the frame answers the dialog before the screen
  OPERATIONSINPUTSTAGE();
  ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1) << "the second departure is asked about next";
  ASSERT_NE(GAMEGETMATCHOUTCOME(OPERATIONSSTATE.CLIENTGAMESTATE), MATCHOUTCOME_UNDECIDED)
      << "the fixture's match is not decided by the removal";
  frame();
  frame();
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(0), MULTIPLAYERLOBBYOPEN);
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(1), MULTIPLAYERLOBBYHUMAN) << "the settled departure was decided on";
  EXPECT_FALSE(GAMEISSHIPACTIVE(PRESENTATION.HOSTMATCH.STATE, 1));
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0);
  EXPECT_FALSE(shown("multiplayer_disconnect_backdrop_fill"));
  EXPECT_NE(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
  EXPECT_TRUE(visible("match_result_return"));
  click("match_result_return");
  // A network match leads back to Multiplayer, whichever way it is left.
  const auto leftForMultiplayer = [] { return CLIENT.CURRENTSCREEN == SCREENMULTIPLAYERLOBBY; };
  EXPECT_TRUE(leftForMultiplayer());
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  // A departure after the match was decided is settled the same way.
  TearDown();
  SetUp();
  networkMatch(true);
  addDisconnectDialog();
  seatPeer(0, 1);
  ASSERT_TRUE(GAMEDEACTIVATESHIP(OPERATIONSSTATE.CLIENTGAMESTATE, 1));
  frame();
  ASSERT_NE(OPERATIONSSTATE.MATCHRESULTSHOWN, MATCHOUTCOME_UNDECIDED);
  receive(QUEUECONTROLPEERDISCONNECTED, 0);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  click("match_result_return");
  EXPECT_TRUE(leftForMultiplayer());
}

// No decision is asked while none is pending, nor by a client.
// The lobby seats peer 2's player, whom a decision asked would hand to the
// computer.
TEST_F(OperationsNetwork, NoDecisionWithoutAPendingPeer) {
  networkMatch(true);
  HOSTEDLOBBY::LISTENONLOOPBACK();
  HOSTEDLOBBY::SEATS({2});
  bindPeer(2);
  GUI_ADDWIDGET(BUTTON_CREATE("multiplayer_disconnect_cpu", "b", 400, 340, 100, 30, nullptr));
  press("multiplayer_disconnect_cpu");
  CLIENTDEPARTUREDIALOGSTEP();  // the frame answers the dialog before the screen
  OPERATIONSINPUTSTAGE();
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(2), MULTIPLAYERLOBBYHUMAN);
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = 2;
  press("multiplayer_disconnect_cpu");
  CLIENTDEPARTUREDIALOGSTEP();  // the frame answers the dialog before the screen
  OPERATIONSINPUTSTAGE();
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(2), MULTIPLAYERLOBBYHUMAN) << "a joined player decided on a departure";
}

// A standalone mission's hidden scene: the frame whose state reveals it
// shows its text, once.
TEST_F(OperationsNetwork, TheRevealedSceneOfAStandaloneMission) {
  networkMatch(true);
  PRESENTATION.STANDALONEACTIVE = -1;
  PRESENTATION.MISSIONRUNTIME.SCENEORDER = 1;
  PRESENTATION.MISSIONRUNTIME.SCENETEXT = "A derelict drifts out of the nebula.";
  PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[0] = 0;
  frame();
  EXPECT_EQ(status(), "before");
  // The host's CPU step completes the first order.
  CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSCPUTURN = [](MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&) {
    match.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[0] = CAMPAIGNOBJECTIVEDONE;
    return true;
  };
  frame();
  EXPECT_EQ(status(), "A derelict drifts out of the nebula.");
  // Revealed before: the next frame's text stands.
  frame();
  EXPECT_EQ(status(), "CPU command accepted by the host authority.");
  // Outside a standalone mission no scene text is shown.
  PRESENTATION.STANDALONEACTIVE = 0;
  PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[0] = 0;
  frame();
  EXPECT_EQ(status(), "CPU command accepted by the host authority.");
  PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
  PRESENTATION.PLAYERCAMPAIGN = CAMPAIGNSTATE{};
}

}  // namespace

namespace {

uint32_t labelColour(std::string_view id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && LABEL_ISLABEL(w) ? static_cast<const LABELDATA*>(w->DATA)->TEXTCOLOR : 0;
}

// The roster's colours: with own content each ship in its faction's look
// (the acting ship's accent, another active ship's heading colour, their
// details muted), an inactive ship muted in the screen's colour; with the
// earlier game's content every ship in the screen's look.
TEST_F(OperationsFlow, RosterColours) {
  start();
  ASSERT_TRUE(MATCHSETUPROBOTFLEET(OPERATIONSSTATE.CLIENTGAMESTATE, 4, 2, 5));
  enter();
  withKey(SCANCODE_C);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t p = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(p, 0);
  ASSERT_LT(p, 4);
  const int64_t other = (p + 1) % 4, gone = (p + 2) % 4;
  g.WORLD.OBJECTS[g.SHIPS[gone].WORLDOBJECT].ACTIVE = 0;
  ASSERT_FALSE(GAMEISSHIPACTIVE(g, gone));
  INTERFACETHEMEPROFILE screen{};
  screen.THEME.EMPHASIS = 0xFF010101;
  screen.HEADINGTEXT = 0xFF020202;
  screen.SECONDARYTEXT = 0xFF040404;
  const auto faction = [&](int64_t ship) {
    INTERFACETHEMEPROFILE look = screen;
    EXPECT_TRUE(INTERFACETHEMEBUILDPROFILE(INTERFACETHEMEFACTIONFORSHIP(g, ship), look));
    return look;
  };
  const auto name = [](int64_t ship) { return labelColour("ops_roster_name_" + std::to_string(ship)); };
  const auto detail = [](int64_t ship) { return labelColour("ops_roster_detail_" + std::to_string(ship)); };
  UPDATEOPERATIONSROSTERWIDGETS(g, screen);
  EXPECT_EQ(name(p), faction(p).THEME.EMPHASIS);
  EXPECT_NE(name(p), screen.THEME.EMPHASIS);
  EXPECT_EQ(name(other), faction(other).HEADINGTEXT);
  EXPECT_EQ(detail(other), faction(other).SECONDARYTEXT);
  EXPECT_NE(detail(other), screen.SECONDARYTEXT);
  EXPECT_EQ(name(gone), screen.SECONDARYTEXT);
  EXPECT_EQ(detail(gone), screen.SECONDARYTEXT);
  PRESENTATION.CONTENTSELECTION = 0;
  UPDATEOPERATIONSROSTERWIDGETS(g, screen);
  EXPECT_EQ(name(p), screen.THEME.EMPHASIS);
  EXPECT_EQ(name(other), screen.HEADINGTEXT);
  EXPECT_EQ(detail(other), screen.SECONDARYTEXT);
  EXPECT_EQ(name(gone), screen.SECONDARYTEXT);
}

}  // namespace

namespace {

// The running mission the side panel shows: the test catalog's first
// mission of faction 0, with one order visible whose line is too long for
// one row of the wide panel.
void campaignMission() {
  installReportCatalog(4);
  PRESENTATION.MISSIONRUNTIME.ACTIVE = -1;
  PRESENTATION.MISSIONRUNTIME.MISSION = 0;
  PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT = 1;
  PRESENTATION.MISSIONRUNTIME.SCENEORDER = 1;
  PRESENTATION.MISSIONRUNTIME.OBJECTIVES[0].TEXT = "Escort the survey tender past the third relay beacon";
  PRESENTATION.MISSIONRUNTIME.OBJECTIVES[0].REQUIRED = 1;
  PRESENTATION.PLAYERCAMPAIGN.FACTION = 0;
}

class OperationsPanels : public OperationsFlow {
 protected:
  void SetUp() override {
    OperationsFlow::SetUp();
    start();
    robotMatch();
    withKey(SCANCODE_C);
    ASSERT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE, 0);
    campaignMission();
  }
  void TearDown() override {
    CLIENT.FRAME = CLIENTFRAMEVALUES{};
    OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE = {};
    PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
    PRESENTATION.PLAYERCAMPAIGN = CAMPAIGNSTATE{};
    CAMPAIGNCATALOGRESETFORTESTS();
    OperationsFlow::TearDown();
  }
};

// In a campaign the objectives are shown, filled (each order on one row on a
// compact canvas or a phone, on two rows on a wide one) and measured;
// outside one the side panel is hidden, nothing of the mission is filled or
// placed, and the roster is filled.
TEST_F(OperationsPanels, CampaignPanelOrRoster) {
  const struct {
    int64_t w, h, phonewidth;
    int64_t wrap;
    bool measured;
  } rows[] = {{1280, 720, 0, 0, false}, {1000, 600, 0, 1, true}, {390, 844, 390, 1, true}};
  PRESENTATION.CAMPAIGNACTIVE = -1;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.w);
    canvas(r.w, r.h);
    CLIENT.FRAME.OPERATIONSPHONEWIDTH = r.phonewidth;
    OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT = r.phonewidth > 0 ? -1 : 0;
    SETWIDGETACTIVE("campaign_mission_title", 0);
    SETLABELCAPTION("campaign_mission_title", "");
    SETLABELCAPTION("campaign_objective_detail_0", "stale");
    OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE.PANELHEIGHT = 999;  // last frame's figure
    OPERATIONSCAMPAIGNPANELSTEP(OPERATIONSSTATE.CLIENTGAMESTATE);
    EXPECT_EQ(caption("campaign_mission_title").rfind("Mission 1: ", 0), 0u) << caption("campaign_mission_title");
    const std::string first = caption("campaign_objective_0"), second = caption("campaign_objective_detail_0");
    EXPECT_NE(first.find("Escort the survey tender"), std::string::npos) << first;
    if (r.wrap) {
      EXPECT_NE(first.find("third relay beacon"), std::string::npos) << "one row holds the whole order: " << first;
      EXPECT_EQ(second, "");
    } else {
      // The wide panel gives the order the rows its labels' pixels need:
      // together they hold the whole of it, and nothing stale.
      EXPECT_NE(second, "stale");
      EXPECT_NE((first + " " + second).find("third relay beacon"), std::string::npos) << first << " | " << second;
    }
    EXPECT_TRUE(visible("campaign_mission_title"));
    EXPECT_TRUE(visible("campaign_objective_0"));
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE.PANELHEIGHT > 0, r.measured)
        << OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE.PANELHEIGHT;
  }
  // The captions step lays the panel out for the operations screen, from
  // the measured panel.
  const MENURECT unplaced{1, 2, 3, 4};
  SETWIDGETBOUNDS("campaign_panel_fill", unplaced.X, unplaced.Y, unplaced.WIDTH, unplaced.HEIGHT);
  OPERATIONSCAMPAIGNCAPTIONS();
  const MENURECT placed = bounds("campaign_panel_fill");
  EXPECT_NE(placed, unplaced);
  SETCAMPAIGNWIDGETLAYOUT(SCREENOPERATIONS, &OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE, -1, false, 0);
  EXPECT_EQ(bounds("campaign_panel_fill"), placed);
  // Outside campaigns nothing of the mission is filled or placed.
  PRESENTATION.CAMPAIGNACTIVE = 0;
  SETLABELCAPTION("campaign_mission_title", "untouched");
  SETWIDGETBOUNDS("campaign_panel_fill", unplaced.X, unplaced.Y, unplaced.WIDTH, unplaced.HEIGHT);
  ASSERT_TRUE(shown("campaign_mission_title"));
  SETLABELCAPTION("ops_roster_summary", "");
  OPERATIONSCAMPAIGNPANELSTEP(OPERATIONSSTATE.CLIENTGAMESTATE);
  OPERATIONSCAMPAIGNCAPTIONS();
  EXPECT_EQ(caption("campaign_mission_title"), "untouched");
  EXPECT_EQ(bounds("campaign_panel_fill"), unplaced);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE.PANELHEIGHT, 0);
  for (const char* id : {"campaign_panel_fill", "campaign_mission_title", "campaign_objective_0", "campaign_scan"})
    EXPECT_FALSE(shown(id)) << id << ": the side panel is hidden";
  EXPECT_NE(caption("ops_roster_summary"), "");
}

// The map-only view gives the whole screen to the map: the campaign side
// panel's objectives go with the control panel, and come back with it.
TEST_F(OperationsPanels, TheMapOnlyViewHidesTheCampaignPanel) {
  PRESENTATION.CAMPAIGNACTIVE = -1;
  OPERATIONSCAMPAIGNPANELSTEP(OPERATIONSSTATE.CLIENTGAMESTATE);
  ASSERT_TRUE(visible("campaign_mission_title"));
  PRESENTATION.BRIDGEMAPONLY = -1;
  frame();
  ASSERT_EQ(OPERATIONSSTATE.FRAME.MAPONLYVIEW, -1);
  for (const char* id : {"campaign_panel_fill", "campaign_mission_title", "campaign_rank", "campaign_objective_0"})
    EXPECT_FALSE(visible(id)) << id;
  PRESENTATION.BRIDGEMAPONLY = 0;
  frame();
  EXPECT_TRUE(visible("campaign_mission_title"));
}

// "ops_status" and, in a campaign only, "ops_halt" follow the phone's
// campaign actions.
TEST_F(OperationsPanels, StatusAndHaltCaptions) {
  const struct {
    bool campaign, actions, halted;
    const char *status, *halt;
  } rows[] = {
      {false, false, false, "Status (F4)", "untouched"}, {false, false, true, "Status (F4)", "untouched"},
      {true, false, false, "Status (F4)", "Halt (F1)"},  {true, false, true, "Status (F4)", "Continue (F1)"},
      {true, true, false, "Status", "Pause"},            {true, true, true, "Status", "Resume"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.status) + " " + r.halt);
    PRESENTATION.CAMPAIGNACTIVE = r.campaign ? -1 : 0;
    CLIENT.FRAME.CAMPAIGNACTIONSAVAILABLE = r.actions ? -1 : 0;
    OPERATIONSSTATE.OPERATIONSHALTED = r.halted ? -1 : 0;
    SETBUTTONCAPTION("ops_halt", "untouched");
    OPERATIONSCAMPAIGNCAPTIONS();
    EXPECT_EQ(caption("ops_status"), r.status);
    EXPECT_EQ(caption("ops_halt"), r.halt);
  }
  OPERATIONSSTATE.OPERATIONSHALTED = 0;
}

// The mission actions show beside the map, on a phone only in its open
// action panel; an open prompt disables the commands; the scenario exit
// dialog takes their place; the panel headings are hidden on every canvas.
TEST_F(OperationsPanels, MissionActionsPromptsAndTheExitDialog) {
  PRESENTATION.CAMPAIGNACTIVE = -1;
  const struct {
    int64_t phone, panelopen;
    bool shown;
  } rows[] = {{0, 0, true}, {-1, 0, false}, {-1, -1, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.phone * 10 + r.panelopen);
    OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT = r.phone;
    OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = r.panelopen;
    OPERATIONSTURNPANELS(false, false);
    EXPECT_EQ(shown("campaign_scan"), r.shown);
    EXPECT_EQ(shown("campaign_dock"), r.shown);
    EXPECT_TRUE(shown("ops_movement"));
    for (const char* id : {"ops_view_heading", "ops_ship_heading", "ops_action_heading"}) EXPECT_FALSE(shown(id)) << id;
  }
  CLIENT.FRAME = CLIENTFRAMEVALUES{};
  // An open confirmation.
  const int64_t ship =
      OPERATIONSGETACTIVEPARTICIPANT(OPERATIONSSTATE.CLIENTGAMESTATE.OPERATIONS, OPERATIONSSTATE.CLIENTGAMESTATE);
  ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(OPERATIONSSTATE.OPERATIONSCONFIRMATION, OPERATIONSPROMPTRELINQUISH, ship));
  SETOPERATIONSACTIONWIDGETSENABLED(true);
  SETCAMPAIGNACTIONWIDGETSENABLED(true);
  CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKQUIT;
  OPERATIONSTURNPANELS(false, false);
  EXPECT_FALSE(enabled("sensor_scan"));
  EXPECT_FALSE(enabled("campaign_scan"));
  EXPECT_TRUE(shown("campaign_scan"));
  EXPECT_FALSE(shown("scenario_exit_yes")) << "the prompt first";
  OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
  // The exit dialog replaces the commands and the mission actions.
  SETOPERATIONSACTIONWIDGETSACTIVE(true);
  OPERATIONSTURNPANELS(false, false);
  EXPECT_TRUE(shown("scenario_exit_yes"));
  EXPECT_FALSE(shown("sensor_scan"));
  EXPECT_FALSE(shown("campaign_scan"));
  CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
  OPERATIONSTURNPANELS(false, false);
  EXPECT_FALSE(shown("scenario_exit_yes"));
}

// At the end of a turn both prompts are cleared and hidden with the
// commands and the panel.
TEST_F(OperationsPanels, TheEndOfATurnClearsBothPrompts) {
  const int64_t ship =
      OPERATIONSGETACTIVEPARTICIPANT(OPERATIONSSTATE.CLIENTGAMESTATE.OPERATIONS, OPERATIONSSTATE.CLIENTGAMESTATE);
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over);
    ASSERT_TRUE(OPERATIONSCONFIRMATIONOPEN(OPERATIONSSTATE.OPERATIONSCONFIRMATION, OPERATIONSPROMPTRELINQUISH, ship));
    ASSERT_TRUE(OPERATIONSFEEDBACKOPEN(OPERATIONSSTATE.OPERATIONSFEEDBACK, OPERATIONSPROMPTNOREPAIRCONTROL, ship));
    SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(true);
    SETOPERATIONSFEEDBACKWIDGETSACTIVE(true);
    SETOPERATIONSACTIONWIDGETSACTIVE(true);
    OPERATIONSTURNPANELS(over, !over);
    EXPECT_FALSE(OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION));
    EXPECT_FALSE(OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK));
    EXPECT_FALSE(shown("ops_confirmation_yes"));
    EXPECT_FALSE(shown("ops_feedback_panel_fill"));
    EXPECT_FALSE(shown("move_control"));
    EXPECT_FALSE(shown("ops_movement"));
  }
}

}  // namespace

namespace {

// "ops_campaign_chart" under campaign pacing: hidden while anything is busy
// (a halt, a sub-mode, an exit step) and while the phone's action panel is open.
TEST_F(OperationsPanels, TheChartButtonOnlyWhileNothingIsBusy) {
  PRESENTATION.CAMPAIGNACTIVE = -1;
  // The mission chart comes with the campaign screens' widgets.
  if (!W("ops_campaign_chart")) GUI_ADDWIDGET(BUTTON_CREATE("ops_campaign_chart", "Mission chart", 0, 0, 130, 28, nullptr));
  const struct {
    const char* what;
    int64_t panelopen, halted, scan;
    OPERATIONSEXITSTEP exitstep;
    bool shown;
  } rows[] = {{"free", 0, 0, 0, OPERATIONSEXITCLOSED, true},
              {"panel open", -1, 0, 0, OPERATIONSEXITCLOSED, false},
              {"halted", 0, -1, 0, OPERATIONSEXITCLOSED, false},
              {"scan targeting", 0, 0, -1, OPERATIONSEXITCLOSED, false},
              {"exit step", 0, 0, 0, OPERATIONSEXITASKQUIT, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = r.panelopen;
    OPERATIONSSTATE.OPERATIONSHALTED = r.halted;
    OPERATIONSSTATE.SCANTARGETING = r.scan;
    CLIENT.SCENARIOEXITSTEP = r.exitstep;
    OPERATIONSLAYOUTBLOCK();
    EXPECT_EQ(shown("ops_campaign_chart"), r.shown);
  }
  OPERATIONSSTATE.OPERATIONSHALTED = OPERATIONSSTATE.SCANTARGETING = 0;
  CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
  // Without pacing (a standalone mission) it never shows.
  PRESENTATION.STANDALONEACTIVE = -1;
  OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS = 0;
  OPERATIONSLAYOUTBLOCK();
  EXPECT_FALSE(shown("ops_campaign_chart"));
}

}  // namespace

namespace {

const char* const WEAPONBUTTONS[] = {"damage_active", "pulser_control", "plasma_control", "disruptor_control",
                                     "drone_control"};

// A session saved with the disruptor's fire control open opens in mode 4:
// the disruptor's button and the commit are the only weapon buttons, with no
// scan, deployment or tractor. Two open fire controls name no weapon: mode
// 0, every weapon button.
TEST_F(OperationsFlow, SavedSessionsWithOpenFireControls) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(ship, 0);
  const std::string path = "build/fire_control_session.mvs";
  const auto reopen = [&](GAMESTATE& state, WEAPONCONTROL& mode) {
    ASSERT_TRUE(CLONESESSIONSAVE(state, path));
    auto loaded = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(CLONESESSIONLOAD(*loaded, path));
    CLIENTSCREEN screen = SCREENMAINMENU; int64_t robots = 0, scan = -1, halted = -1;
    mode = static_cast<WEAPONCONTROL>(9);  // what the entry must replace
    ENTERLOADEDSESSIONSCREEN(*loaded, screen, robots, mode, scan, halted);
    EXPECT_EQ(screen, SCREENOPERATIONS);
  };
  // The disruptor's plan open, as a session saved mid-targeting holds it
  // (the fleet's disruptors hold no charge this early, so the rules would
  // not open it here).
  {
    auto state = std::make_unique<GAMESTATE>(g);
    FIRECONTROLRECORD& plan = state->SHIPS[ship].FIRECONTROL[WEAPONFIRECONTROLPLAN(WEAPON_DISRUPTOR)];
    ASSERT_TRUE(FIRECONTROLINITIALIZE(plan, 1, state->WORLD.COUNT));
    plan.OPEN = -1;
    ASSERT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(*state), WEAPON_DISRUPTOR);
    WEAPONCONTROL mode = WEAPONCONTROL_NONE;
    reopen(*state, mode);
    EXPECT_EQ(mode, WEAPONCONTROL_DISRUPTOR);
    for (const char* id : WEAPONBUTTONS) EXPECT_EQ(visible(id), std::string_view(id) == "disruptor_control") << id;
    EXPECT_TRUE(visible("photon_commit"));
    for (const char* id : {"sensor_scan", "deploy_mine", "deploy_countermeasure", "tractor_control"})
      EXPECT_FALSE(shown(id)) << id;
  }
  // Two controls open at once: a state the rules' doors never make and the
  // session save refuses, handed to the entry directly.
  {
    auto state = std::make_unique<GAMESTATE>(g);
    state->SHIPS[ship].FIRECONTROL[0].OPEN = -1;
    state->SHIPS[ship].FIRECONTROL[2].OPEN = -1;
    ASSERT_EQ(GAMEGETACTIVEFIRECONTROLWEAPON(*state), std::nullopt);
    EXPECT_FALSE(CLONESESSIONSAVE(*state, path));
    CLIENTSCREEN screen = SCREENMAINMENU; int64_t robots = 0, scan = -1, halted = -1;
    WEAPONCONTROL mode = static_cast<WEAPONCONTROL>(9);
    ENTERLOADEDSESSIONSCREEN(*state, screen, robots, mode, scan, halted);
    EXPECT_EQ(screen, SCREENOPERATIONS);
    EXPECT_EQ(mode, WEAPONCONTROL_NONE);
    for (const char* id : WEAPONBUTTONS) EXPECT_TRUE(visible(id)) << id;
    EXPECT_FALSE(shown("photon_commit"));
  }
  std::filesystem::remove(path);
}

}  // namespace

namespace {

// A winner whose combat score is negative keeps its sign: "... -5.".
TEST_F(OperationsFlow, ANegativeCombatScoreKeepsItsSign) {
  start();
  robotMatch();
  withKey(SCANCODE_C);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  g.WORLD.OBJECTS[g.SHIPS[1].WORLDOBJECT].ACTIVE = 0;
  g.COMBATSCORE[g.SHIPS[0].WORLDOBJECT] = -5;
  GAMEMATCHOUTCOME outcome = MATCHOUTCOME_UNDECIDED;
  std::string text;
  UPDATEMATCHRESULTWIDGETS(g, outcome, text);
  ASSERT_EQ(outcome, MATCHOUTCOME_ONETEAM);
  EXPECT_EQ(caption("match_result_detail"), g.SHIPS[0].NAME.STR() + " wins the match. Combat score: -5.");
  // A decided match is shown even when the turn is complete: there is no
  // next turn to continue to.
  g.TURNCOMPLETE = -1;
  outcome = MATCHOUTCOME_UNDECIDED;
  UPDATEMATCHRESULTWIDGETS(g, outcome, text);
  EXPECT_EQ(outcome, MATCHOUTCOME_ONETEAM);
  EXPECT_TRUE(shown("match_result_backdrop_fill"));
}

// The result's text for the outcome and winner the rules hand over, on the
// executor match (Vega, Altair, Rigel; Vega's combat score 7): a winner the
// match does not hold, -1 among them, reads as a draw.
TEST(MatchResultText, AWinnerOutsideTheShipsReadsAsADraw) {
  std::unique_ptr<GAMESTATE> match = FIXTUREEXECUTORMATCH();
  match->COMBATSCORE[match->SHIPS[0].WORLDOBJECT] = 7;
  const std::string draw = "No active ship remains. The match is a draw.";
  struct Row {
    GAMEMATCHOUTCOME outcome;
    int64_t winner;
    GAMEMATCHOUTCOME shown;
    std::string detail;
  };
  const Row rows[] = {
      {MATCHOUTCOME_ONETEAM, 0, MATCHOUTCOME_ONETEAM, "Vega wins the match. Combat score: 7."},
      {MATCHOUTCOME_ONETEAM, 2, MATCHOUTCOME_ONETEAM, "Rigel wins the match. Combat score: 0."},
      {MATCHOUTCOME_ONETEAM, -1, MATCHOUTCOME_DRAW, draw},
      {MATCHOUTCOME_ONETEAM, 3, MATCHOUTCOME_DRAW, draw},  // one past the ships
      {MATCHOUTCOME_ONETEAM, GAMEMAXSHIPS, MATCHOUTCOME_DRAW, draw},
      {MATCHOUTCOME_DRAW, 0, MATCHOUTCOME_DRAW, draw},
      {MATCHOUTCOME_DRAW, -1, MATCHOUTCOME_DRAW, draw},
      {MATCHOUTCOME_UNDECIDED, 0, MATCHOUTCOME_UNDECIDED, "before"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(GAMEMATCHOUTCOMENUMBER(r.outcome)) + " " + std::to_string(r.winner));
    std::string detail = "before";
    EXPECT_EQ(CLIENTMATCHRESULTTEXT(*match, r.outcome, r.winner, detail), r.shown);
    EXPECT_EQ(detail, r.detail);
  }
  // A damaged (negative) ship count holds no winner either.
  std::string detail;
  match->SHIPCOUNT = -1;
  EXPECT_EQ(CLIENTMATCHRESULTTEXT(*match, MATCHOUTCOME_ONETEAM, 0, detail), MATCHOUTCOME_DRAW);
  EXPECT_EQ(detail, draw);
}

// A network match won by a team of several players' ships is told as the
// team's, its ships named and their scores together; where one player's
// ships are the whole winning side, and outside a network match, the
// winning ship's own line stands.
TEST(MatchResultText, ATeamOfSeveralPlayersWinsAsTheTeam) {
  std::unique_ptr<GAMESTATE> match = FIXTUREEXECUTORMATCH();  // Vega, Altair, Rigel
  GAMESTATE& g = *match;
  g.COMBATSCORE[g.SHIPS[0].WORLDOBJECT] = 7;
  g.COMBATSCORE[g.SHIPS[2].WORLDOBJECT] = 2;
  g.TEAM[g.SHIPS[0].WORLDOBJECT] = 2;
  g.TEAM[g.SHIPS[1].WORLDOBJECT] = 1;
  g.TEAM[g.SHIPS[2].WORLDOBJECT] = 2;
  struct Row {
    const char* what;
    int64_t network, owners[3], winner;
    std::string detail;
    int64_t outOfPlay = -1;  // a ship whose world object is inactive
  };
  const Row rows[] = {
      {"two players' ships on the winning team", -1, {0, 1, 2}, 0,
       "Team 2 wins the match: Vega and Rigel. Combat score: 9."},
      {"named by either of the team's ships", -1, {0, 1, 2}, 2,
       "Team 2 wins the match: Vega and Rigel. Combat score: 9."},
      {"one player's two ships", -1, {0, 1, 0}, 0, "Vega wins the match. Combat score: 7."},
      {"a team of one", -1, {0, 1, 2}, 1, "Altair wins the match. Combat score: 0."},
      {"no network match", 0, {0, 1, 2}, 0, "Vega wins the match. Combat score: 7."},
      {"the other player's ship out of play", -1, {0, 1, 2}, 0, "Vega wins the match. Combat score: 7.", 2},
  };
  int64_t (&owner)[GAMEMAXSHIPS] = PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER;
  const int64_t kept[3] = {owner[0], owner[1], owner[2]};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = r.network;
    PRESENTATION.MULTIPLAYERHOSTROLE = r.network;
    for (int64_t ship = 0; ship < 3; ++ship) owner[ship] = r.owners[ship];
    for (int64_t ship = 0; ship < 3; ++ship) g.WORLD.OBJECTS[g.SHIPS[ship].WORLDOBJECT].ACTIVE = ship == r.outOfPlay ? VDFALSE : VDTRUE;
    std::string detail;
    EXPECT_EQ(CLIENTMATCHRESULTTEXT(g, MATCHOUTCOME_ONETEAM, r.winner, detail), MATCHOUTCOME_ONETEAM);
    EXPECT_EQ(detail, r.detail);
  }
  PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  for (int64_t ship = 0; ship < 3; ++ship) owner[ship] = kept[ship];
}

}  // namespace

namespace {

// A queued critical notice outranks the turn completion dialog: only the
// notice is shown and every command is disabled; the dialog comes back in
// the frame after the notice has gone.
TEST_F(OperationsFlow, ANoticeAtTurnCompletion) {
  start();
  robotMatch();
  ASSERT_NE(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE, 0);
  frame();
  ASSERT_TRUE(shown("turn_continue"));
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 4, 0, 13, 0, 0));
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  frame();
  EXPECT_FALSE(shown("turn_continue"));
  EXPECT_FALSE(shown("turn_backdrop_fill"));
  EXPECT_TRUE(shown("ops_critical_title"));
  for (const char* id : {"ops_halt", "ops_save", "return_simcon", "sensor_scan", "ops_tag", "ops_status"})
    EXPECT_FALSE(enabled(id)) << id;
  // C does not continue while the notice waits.
  INPUT_MOCKKEY(SCANCODE_C, 1);
  OPERATIONSINPUTSTAGE();
  INPUT_MOCKKEY(SCANCODE_C, 0);
  EXPECT_NE(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE, 0);
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  frame();
  frame();
  EXPECT_TRUE(shown("turn_continue"));
  EXPECT_FALSE(shown("ops_critical_title"));
}

}  // namespace

namespace {

// On the full canvas, with the save offered, the continue and exit buttons
// stand at the panel's X - 340 + 390 and + 770, 96 below its top, 120 x 38.
TEST_F(OperationsFlow, TurnButtonsOnTheFullCanvas) {
  start();
  robotMatch();
  frame();
  ASSERT_TRUE(shown("turn_save"));
  const WIDGET_STRUCT_* panel = W("turn_panel_fill");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(bounds("turn_continue"), (MENURECT{panel->X - 340 + 390, panel->Y + 96, 120, 38}));
  EXPECT_EQ(bounds("turn_exit"), (MENURECT{panel->X - 340 + 770, panel->Y + 96, 120, 38}));
  EXPECT_EQ(caption("turn_exit"), "Exit (E)");
  // Computer ships alone: Continue plays the next turn.
  EXPECT_EQ(caption("turn_detail"), "Continue to the next turn, save the session, or exit the match.");
  // The title and the detail stand centred in the panel.
  for (const char* id : {"turn_title", "turn_detail"}) {
    SCOPED_TRACE(id);
    const WIDGET_STRUCT_* label = W(id);
    ASSERT_NE(label, nullptr);
    const int64_t width = BACKEND_GETTEXTWIDTH(LABEL_GETTEXT(label));
    EXPECT_LE(std::abs((label->X + width / 2) - (panel->X + panel->WIDTH / 2)), 1);
  }
}

}  // namespace

namespace {

// The command bar gives its orders only for a ship of the local player's
// slot: for another player's ship every command is hidden and the movement
// panel says whose turn it is.
TEST_F(OperationsNetwork, OnlyTheActingShipsOwnPlayerGetsTheCommandBar) {
  networkMatch(true);
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  ASSERT_GE(acting, 0) << "the fleet's operations have an acting ship";
  for (int64_t ship = 0; ship < g.SHIPCOUNT; ++ship) g.SHIPS[ship].ROBOT = 0;
  PRESENTATION.HOSTMATCH.INITIALIZED = -1;
  struct Case {
    const char* what;
    int64_t owner;
    bool robot;
    const char* panel;  // nullptr: the ship's own movement caption
  };
  const Case cases[] = {
      {"a joined player's ship", 1, false, "WAITING FOR PLAYER 2"},
      {"a ship the computer plays", 3, true, "WAITING FOR THE COMPUTER"},
      {"the host's own ship", 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[acting] = c.owner;
    g.SHIPS[acting].ROBOT = c.robot ? -1 : 0;
    frame();
    frame();
    const bool mine = c.panel == nullptr;
    EXPECT_EQ(visible("repair_deflectors") || visible("move_control") || visible("relinquish"), mine);
    uint32_t colour = 0;
    const std::string instruction = OPERATIONSMAPINSTRUCTIONTEXT(false, false, false, 0, 0, colour);
    if (!mine) {
      EXPECT_EQ(caption("ops_movement"), c.panel);
      EXPECT_EQ(instruction, c.robot ? "Waiting for the computer." : "Waiting for Player 2 to give orders.");
    } else {
      EXPECT_EQ(instruction.rfind("Waiting", 0), std::string::npos);
      EXPECT_EQ(caption("ops_movement").rfind("WAITING", 0), std::string::npos);
    }
  }
}

}  // namespace

namespace {

// Several players leave at once: each departure waits in order, the host
// answers one dialog after another, every decision reaches the match, and
// the screen is free again after the last.
TEST_F(OperationsNetwork, SeveralDeparturesAreDecidedOneAfterAnother) {
  // Four ships: the host's and three players'.
  start();
  ASSERT_TRUE(MATCHSETUPROBOTFLEET(OPERATIONSSTATE.CLIENTGAMESTATE, 4, 2, 11));
  enter();
  withKey(SCANCODE_C);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  addDisconnectDialog();
  HOSTEDLOBBY::LISTENONLOOPBACK();
  HOSTEDLOBBY::SEATS({0, 1, 2});
  for (int64_t peer = 0; peer < 3; ++peer) seatPeer(peer, peer + 1);
  PRESENTATION.HOSTMATCH.STATE.PHASE = PHASE_OPERATIONS;
  for (const int64_t peer : {2, 0, 1, 0}) receive(QUEUECONTROLPEERDISCONNECTED, peer);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 2);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 2) << "a peer already waiting is held once";
  const struct {
    const char* button;
    int64_t next;
    const char* detail;  // of the next one asked about
  } steps[] = {
      {"multiplayer_disconnect_cpu", 0, "Player 2 disconnected. Choose what to do with their slot."},
      {"multiplayer_disconnect_remove", 1, "Player 3 disconnected. Choose what to do with their slot."},
      {"multiplayer_disconnect_cpu", -1, nullptr},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button);
    press(step.button);
    CLIENTDEPARTUREDIALOGSTEP();  // the frame answers the dialog before the screen
    OPERATIONSINPUTSTAGE();
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, step.next);
    EXPECT_EQ(shown("multiplayer_disconnect_backdrop_fill"), step.next >= 0);
    EXPECT_EQ(GUI_ISMODALOPEN(), step.next >= 0);
    if (step.detail) {
      EXPECT_EQ(caption("multiplayer_disconnect_detail"), step.detail);
    }
  }
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(2), MULTIPLAYERLOBBYCPU);
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(0), MULTIPLAYERLOBBYOPEN);
  EXPECT_EQ(HOSTEDLOBBY::SEATOF(1), MULTIPLAYERLOBBYCPU);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
}

}  // namespace
