// The current operations dialog, the dialogs' minimum canvases and the small
// prompts' placement.
#include "client/operations/dialogselect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/statusreport.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/leaveconfirm.h"
#include "client/screens/menufixture.h"
#include "client/screens/operations.h"
#include "gui/core/update.h"
#include "gui/widgets/label.h"
#include "platform/text.h"
#include "rules/records.h"
#include "support/drawlog.h"

namespace {

// The dialogs' own records, closed and empty.
void closeDialogs() {
  // These flags and records are global, so the fixture clears them before and after each test.
  OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE = OPERATIONSSTATE.SENSORREPORTMODALACTIVE =
      OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE = OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE = 0;
  OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SYSTEMROWCOUNT = 0;
  OPERATIONSSTATE.SENSORREPORTSTATE.COUNT = 0;
  // -1 stands for no ship, as 0 is a valid index.
  OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX = -1;
}

class DialogSelect : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    closeDialogs();
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
    match = std::make_unique<GAMESTATE>();
  }
  void TearDown() override {
    closeDialogs();
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
    while (WIDGET_LIST_HEAD) EXPECT_TRUE(GUI_REMOVEWIDGETPTR(WIDGET_LIST_HEAD));
    MenuTest::TearDown();
  }
  // The sizes start at -7, which no dialog asks for, so a call that writes nothing can be told
  // from one that answers zero.
  std::pair<int64_t, int64_t> size(OPERATIONSDIALOGKIND dialog, int64_t w, int64_t h) {
    int64_t dw = -7, dh = -7;
    CLIENTOPERATIONSDIALOGMINIMUMSIZE(dialog, w, h, *match, dw, dh);
    return {dw, dh};
  }
  // Ship 0 under damage control with `rows` entries on its repair roster.
  void roster(int64_t rows) {
    // The count of 1 makes ship 0 the only valid index, which lets a test step just past it with
    // index 1.
    match->SHIPCOUNT = 1;
    match->SHIPS[0].REPAIR.ROSTERCOUNT = rows;
    OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX = 0;
  }
  std::unique_ptr<GAMESTATE> match;
};

// The dialogs are opened from the lowest priority to the highest and none is closed again, so each
// line shows the new one winning over all those before it.
TEST_F(DialogSelect, PriorityTable) {
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(0, 0, false), OPERATIONSDIALOGNONE);
  OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE = -1;
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(0, 0, false), OPERATIONSDIALOGTRANSPORTERTEAM);
  OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE = -1;
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(0, 0, false), OPERATIONSDIALOGDAMAGECONTROL);
  OPERATIONSSTATE.SENSORREPORTMODALACTIVE = -1;
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(0, 0, false), OPERATIONSDIALOGSENSORREPORT);
  OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE = -1;
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(0, 0, false), OPERATIONSDIALOGSTATUS);
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(0, -1, false), OPERATIONSDIALOGTURNEND);
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(0, -1, true), OPERATIONSDIALOGMATCHRESULT) << "the result before the turn end";
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(-1, -1, true), OPERATIONSDIALOGHALT);
  ASSERT_TRUE(OPERATIONSCRITICALNOTICEADD(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, 4, 0, 13, 0, 0));
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(-1, -1, true), OPERATIONSDIALOGCRITICALNOTICE);
  // Peer 0 is a real peer; only -1 means that no decision is pending.
  OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = 0;
  EXPECT_EQ(CLIENTCURRENTOPERATIONSDIALOG(-1, -1, true), OPERATIONSDIALOGDISCONNECT) << "a pending disconnect decision beats everything";
}

TEST_F(DialogSelect, MinimumSizes) {
  using SIZE = std::pair<int64_t, int64_t>;
  EXPECT_EQ(size(OPERATIONSDIALOGSTATUS, 1280, 720), (SIZE{1128, 664}));
  // One pixel below 1280 is enough to lose the full size.
  EXPECT_EQ(size(OPERATIONSDIALOGSTATUS, 1279, 720), (SIZE{880, 560}));
  EXPECT_EQ(size(OPERATIONSDIALOGSTATUS, 700, 900), (SIZE{560, 680}));
  OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SYSTEMROWCOUNT = 16;
  EXPECT_EQ(size(OPERATIONSDIALOGSTATUS, 500, 900), (SIZE{380, 576}));
  EXPECT_EQ(size(OPERATIONSDIALOGMATCHRESULT, 1280, 720), (SIZE{380, 216}));
  EXPECT_EQ(size(OPERATIONSDIALOGTURNEND, 1280, 720), (SIZE{380, 202}));
  EXPECT_EQ(size(OPERATIONSDIALOGTRANSPORTERTEAM, 1280, 720), (SIZE{380, 276}));
  // 599 and 600 stand on either side of the width at which the dialog gets lower, as 499 does for
  // the sensor report below.
  EXPECT_EQ(size(OPERATIONSDIALOGDISCONNECT, 599, 800), (SIZE{380, 272}));
  EXPECT_EQ(size(OPERATIONSDIALOGDISCONNECT, 600, 800), (SIZE{380, 176}));
  EXPECT_EQ(size(OPERATIONSDIALOGSENSORREPORT, 1280, 720), (SIZE{380, 192}));
  EXPECT_EQ(size(OPERATIONSDIALOGSENSORREPORT, 499, 720), (SIZE{380, 206}));
  OPERATIONSSTATE.SENSORREPORTSTATE.COUNT = 3;
  // Three rows on top of the empty report: 192 + 3 * 20 = 252.
  EXPECT_EQ(size(OPERATIONSDIALOGSENSORREPORT, 1280, 720), (SIZE{380, 252})) << "20 a row";
  roster(16);
  // An empty roster needs 192 and a single entry 224, so 32 a row. Sixteen rows one below the
  // other would take 192 + 16 * 32 = 704, more than the canvas's 600. The expected 448 is eight
  // rows, at a width grown from 380 to 790.
  EXPECT_EQ(size(OPERATIONSDIALOGDAMAGECONTROL, 1280, 600), (SIZE{790, 448}));
  roster(40);
  EXPECT_EQ(size(OPERATIONSDIALOGDAMAGECONTROL, 1280, 600), (SIZE{790, 448})) << "the roster counts up to 16";
  roster(1);
  EXPECT_EQ(size(OPERATIONSDIALOGDAMAGECONTROL, 1280, 100), (SIZE{380, 224}));
  roster(16);
  // Set after roster(), which points the index at ship 0 itself.
  OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX = 1;
  EXPECT_EQ(size(OPERATIONSDIALOGDAMAGECONTROL, 1280, 720), (SIZE{380, 192})) << "a ship past the match's count has no roster";
  OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX = -1;
  EXPECT_EQ(size(OPERATIONSDIALOGDAMAGECONTROL, 1280, 720), (SIZE{380, 192}));
  // These kinds have no minimum size: the outputs keep the -7 they came in with.
  for (const OPERATIONSDIALOGKIND none : {OPERATIONSDIALOGNONE, OPERATIONSDIALOGCRITICALNOTICE, OPERATIONSDIALOGHALT})
    EXPECT_EQ(size(none, 1280, 720), (SIZE{-7, -7}));
}

TEST_F(DialogSelect, PromptPlacement) {
  // The display has to exist before the GUI, and the GUI before the widgets that the placement
  // moves.
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
  GUI_INIT();
  OPERATIONSCREATEWIDGETS();
  int64_t x = 0, y = 0, w = 0;
  // There is no map here, so the canvas decides: 300 - 2 * 16 = 268 wide, and (600 - 170) / 2 =
  // 215 down.
  CLIENTPLACETACTICALPROMPT("turn_panel", 300, 600, 0, 0, 0, 170, x, y, w);
  EXPECT_EQ(w, 268);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, (600 - 170) / 2);
  EXPECT_EQ(bounds("turn_panel_fill"), (MENURECT{16, 215, 268, 170}));
  EXPECT_EQ(bounds("turn_panel_border"), (MENURECT{16, 215, 268, 170}));
  // The width stops at 520, which leaves x = (1280 - 520) / 2 = 380. The map's 544 is more than
  // the panel's 170 + 32, so the height is centred within the map.
  CLIENTPLACETACTICALPROMPT("turn_panel", 1280, 720, 1280, 56, 544, 170, x, y, w);
  EXPECT_EQ(w, 520);
  EXPECT_EQ(x, 380);
  EXPECT_EQ(y, 56 + (544 - 170) / 2) << "centred over the map";
  // A map 459 wide is measured against the canvas, 460 against the map.
  CLIENTPLACETACTICALPROMPT("turn_panel", 1000, 720, 459, 56, 100, 170, x, y, w);
  EXPECT_EQ(x, (1000 - 520) / 2);
  EXPECT_EQ(y, (720 - 170) / 2) << "a map lower than the panel + 32: the canvas";
  // One pixel more and the map counts: 460 - 32 = 428 wide, 16 from its left edge. Width and
  // height are judged apart, as the map is still too low for the panel here.
  CLIENTPLACETACTICALPROMPT("turn_panel", 1000, 720, 460, 56, 100, 170, x, y, w);
  EXPECT_EQ(w, 428);
  EXPECT_EQ(x, 16);
}

TEST_F(DialogSelect, TurnEndAndPauseLayouts) {
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
  GUI_INIT();
  OPERATIONSCREATEWIDGETS();
  canvas(1280, 720);
  // False means nothing was moved, so on the full canvas the buttons stay where they were created.
  EXPECT_FALSE(CLIENTLAYOUTTURNEND(true));
  EXPECT_EQ(bounds("turn_continue"), (MENURECT{390, 346, 120, 38})) << "the authored place";
  canvas(300, 600);
  ASSERT_TRUE(CLIENTLAYOUTTURNEND(true));
  // The panel starts at x = 16, as for any prompt on a canvas 300 wide, and its content another 16
  // further in.
  const int64_t L = 16 + 16;
  // Three buttons share the inner width of 268 - 32 = 236 with two gaps of 8: (236 - 16) / 3 gives
  // 73, and each next one starts 81 further on.
  EXPECT_EQ(bounds("turn_continue"), (MENURECT{L, 215 + 102, 73, 46}));
  EXPECT_EQ(bounds("turn_save"), (MENURECT{L + 81, 215 + 102, 73, 46}));
  EXPECT_EQ(bounds("turn_exit"), (MENURECT{L + 162, 215 + 102, 73, 46}));
  // Title and detail centred over the panel, a wrapped detail line by line,
  // as the full canvas centres them.
  GUI_SYNCHRONIZELAYOUT();
  for (const char* id : {"turn_title", "turn_detail"}) {
    SCOPED_TRACE(id);
    WIDGET_STRUCT_* label = W(id);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Y, 215 + (std::string_view(id) == "turn_title" ? 16 : 42));
    DRAWRECORD_START();
    LABEL_RENDER(label);
    DRAWRECORD_STOP();
    const auto lines = DRAWLOGPRINTS(DRAWRECORD_LOG());
    // The title fits on one line. The detail wraps to two, so the centring below is checked for
    // each line by itself.
    ASSERT_EQ(lines.size(), std::string_view(id) == "turn_title" ? 1u : 2u);
    for (const DRAWRECORDENTRY& line : lines) {
      SCOPED_TRACE(line.TEXT);
      // The middle of the panel is 16 + 134 = 150. Halving an odd text width drops half a pixel,
      // so one pixel either way is allowed.
      EXPECT_LE(std::abs(line.ARGS[0] + BACKEND_GETTEXTWIDTH(line.TEXT) / 2 - (16 + 268 / 2)), 1);
    }
  }
  ASSERT_TRUE(CLIENTLAYOUTTURNEND(false));
  EXPECT_EQ(bounds("turn_exit").X, bounds("turn_save").X) << "two buttons: save shares the exit's slot";
  // With two buttons only one gap of 8 is left: (236 - 8) / 2 = 114, the same as the sum written
  // here.
  EXPECT_EQ(bounds("turn_continue").WIDTH, (236 - 16 + 8) / 2);
}

// The operations widgets on a 1280 x 720 canvas with the pause shown; its
// dialog, or none when it could not be made.
WIDGET_STRUCT_* openPause() {
  // Answers with null because an ASSERT cannot stand in a function that returns a value; the tests
  // assert on the result instead.
  if (!BACKEND_INIT(1280, 720, 0, 0, 32)) return nullptr;
  GUI_INIT();
  OPERATIONSCREATEWIDGETS();
  if (!CLIENTADDTRANSPARENTDIALOG("ops_halt_backdrop_fill", "ops_halt_", 1280, 720)) return nullptr;
  SETOPERATIONSHALTWIDGETSACTIVE(true);
  return GUI_FINDWIDGET("ops_halt_backdrop_fill");
}

// Below the full canvas the pause stands as the turn completion does:
// centred on the window whatever the map, over a shade that covers the
// window, its dialog the modal root; back on the full canvas it returns to
// the map, transparent and not modal. A resize while it is open moves it.
TEST_F(DialogSelect, ThePauseBelowTheFullCanvasIsCentredOnTheWindow) {
  WIDGET_STRUCT_* dialog = openPause();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* what;
    int64_t width, height, mapwidth, maptop, mapheight;
    MENURECT panel;
  };
  // Every panel follows from the window alone: at 844 x 390, (844 - 520) / 2 = 162 and (390 - 160)
  // / 2 = 115. The map sizes are there to show that they change nothing.
  const Case cases[] = {
      {"a phone: the map would hold it, the window takes it", 300, 600, 300, 66, 400, {16, 220, 268, 160}},
      {"640 x 360 beside a campaign's side panel", 640, 360, 320, 56, 170, {60, 100, 520, 160}},
      {"844 x 390, where the map's buttons stood under it", 844, 390, 476, 56, 200, {162, 115, 520, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas(c.width, c.height);
    CLIENTLAYOUTTACTICALPAUSE(true, c.mapwidth, c.maptop, c.mapheight);
    EXPECT_EQ(bounds("ops_halt_panel_fill"), c.panel);
    EXPECT_EQ(bounds("ops_halt_panel_border"), c.panel);
    // Three buttons between margins of 18 with two gaps of 12: a panel 520 wide gives (520 - 36 -
    // 24) / 3 = 153, the phone's 268 gives 69. The exit is two steps of BW + 12 along.
    const int64_t BW = (c.panel.WIDTH - 36 - 24) / 3, top = c.panel.Y + 92;
    EXPECT_EQ(bounds("ops_halt_continue"), (MENURECT{c.panel.X + 18, top, BW, 46}));
    EXPECT_EQ(bounds("ops_halt_exit"), (MENURECT{c.panel.X + 18 + 2 * (BW + 12), top, BW, 46}));
    EXPECT_EQ(bounds("ops_halt_shade"), (MENURECT{0, 0, c.width, c.height}));
    EXPECT_TRUE(visible("ops_halt_shade"));
    // An index of zero or more means the dialog is on the modal stack; a negative one, as on the
    // full canvas below, means it is not.
    EXPECT_GE(GUI_MODALROOTSTACKINDEX(dialog), 0);
  }
  // The full canvas: the authored box, kept to the map beside a campaign's
  // side panel, with the map showing beside it.
  canvas(1280, 720);
  // The dialog is still modal from the cases above, so this also shows the shade and the modal
  // root being taken back when the window grows.
  CLIENTLAYOUTTACTICALPAUSE(true, 1280, 56, 544);
  EXPECT_FALSE(visible("ops_halt_shade"));
  EXPECT_LT(GUI_MODALROOTSTACKINDEX(dialog), 0);
  EXPECT_EQ(bounds("ops_halt_panel_fill"), (MENURECT{20, 125, 1240, 150}));
  // A map 860 wide beside the side panel leaves 860 - 2 * 20 = 820 for the box.
  CLIENTLAYOUTTACTICALPAUSE(false, 860, 56, 544);
  EXPECT_EQ(bounds("ops_halt_panel_fill"), (MENURECT{20, 125, 820, 150}));
  EXPECT_EQ(bounds("ops_halt_panel_border"), (MENURECT{20, 125, 820, 150}));
  EXPECT_LE(bounds("ops_halt_exit").X + bounds("ops_halt_exit").WIDTH, 20 + 820) << "its buttons inside it";
}

// The leave question opened over the pause on the full canvas keeps the
// input when the window then shrinks: the pause's dialog goes under it, not
// over it, and takes the modal root once the question has closed.
TEST_F(DialogSelect, AQuestionOverThePauseKeepsTheInputWhenTheWindowShrinks) {
  WIDGET_STRUCT_* halt = openPause();
  ASSERT_NE(halt, nullptr);
  // The pause has to be off the modal stack before the question opens, so that the question is the
  // only modal dialog when the window shrinks.
  CLIENTLAYOUTTACTICALPAUSE(true, 1280, 56, 544);
  ASSERT_LT(GUI_MODALROOTSTACKINDEX(halt), 0);
  WIDGET_STRUCT_* question = CLIENTCONFIRMLEAVE("leave_test", "Leave the match?", "It is not saved.", "Keep playing",
                                                "Leave");
  ASSERT_NE(question, nullptr);
  ASSERT_EQ(WIDGET_MODAL_ROOT, question);
  for (const auto& [w, h] : {std::pair<int64_t, int64_t>{800, 600}, {390, 844}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    canvas(w, h);
    CLIENTLAYOUTTACTICALPAUSE(true, w, 56, h / 2);
    EXPECT_EQ(WIDGET_MODAL_ROOT, question) << "the pause took the input from the question over it";
    // While the question is open the pause is not on the stack at all, not even below the root.
    EXPECT_LT(GUI_MODALROOTSTACKINDEX(halt), 0);
  }
  // The question gives up the modal root before it is removed, so the root does not go on pointing
  // at a widget that is gone.
  GUI_CLEARMODALROOT(question);
  (void)GUI_REMOVEWIDGETPTR(question);
  // The pause does not take the root by itself when the question closes; the next layout call
  // gives it the root. The canvas is still the 390 x 844 of the last round.
  CLIENTLAYOUTTACTICALPAUSE(true, 390, 56, 422);
  EXPECT_EQ(WIDGET_MODAL_ROOT, halt) << "with the question gone the pause holds the input";
  CLIENTRESETCONFIRMDIALOGS();
}

// At most CLIENTCONFIRMCAPACITY questions are open at once; removed ones
// leave the count by themselves, so as many can be opened again.
TEST_F(DialogSelect, TheLeaveQuestionsCapacityAndRemovedQuestions) {
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
  GUI_INIT();
  // Starts from no open questions, whatever an earlier test left. It is not called again between
  // the rounds, so the second one passes only if removing the questions freed their places.
  CLIENTRESETCONFIRMDIALOGS();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first" : "after removing them all");
    std::vector<WIDGET_STRUCT_*> open;
    for (int64_t i = 0; i < CLIENTCONFIRMCAPACITY; ++i) {
      open.push_back(CLIENTCONFIRMLEAVE("question_" + std::to_string(i), "Leave?", "Sure?", "Stay", "Leave"));
      ASSERT_NE(open.back(), nullptr) << i;
    }
    // One more than the capacity is refused with null, and the questions already open stay as they
    // are.
    EXPECT_EQ(CLIENTCONFIRMLEAVE("question_past", "Leave?", "Sure?", "Stay", "Leave"), nullptr);
    for (WIDGET_STRUCT_* q : open) {
      GUI_CLEARMODALROOT(q);
      ASSERT_TRUE(GUI_REMOVEWIDGETPTR(q));
    }
  }
  CLIENTRESETCONFIRMDIALOGS();
}

}  // namespace

namespace {

// The earlier game's scenario exit: its authored place on the full canvas,
// centred on a smaller one and as wide as the window lets it be, its title
// and both choices inside it.
TEST_F(DialogSelect, TheScenarioExitIsPlacedFromTheCanvas) {
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
  GUI_INIT();
  // The scenario exit is created with the map's buttons, so this test does without the rest of the
  // operations widgets.
  CLIENTCREATEMAPBUTTONWIDGETS();
  struct Case {
    int64_t width, height;
    MENURECT panel;
  };
  // Off the full canvas the panel is centred: at 640 x 360, (640 - 470) / 2 = 85 and (360 - 84) /
  // 2 = 138. On 390 it narrows to 390 - 2 * 12 = 366. The 1000 x 720 row has the full height but
  // not the width, and is centred too.
  const Case cases[] = {{1280, 720, {36, 500, 470, 84}},
                        {640, 360, {85, 138, 470, 84}},
                        {390, 844, {12, 380, 366, 84}},
                        {1000, 720, {265, 318, 470, 84}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    canvas(c.width, c.height);
    CLIENTLAYOUTSCENARIOEXIT();
    EXPECT_EQ(bounds("scenario_exit_fill"), c.panel);
    EXPECT_EQ(bounds("scenario_exit_border"), c.panel);
    // Both choices are placed from the right edge: No ends 132 - 108 = 24 inside it, and Yes
    // stands 20 to the left of No.
    EXPECT_EQ(bounds("scenario_exit_no"), (MENURECT{c.panel.X + c.panel.WIDTH - 132, c.panel.Y + 42, 108, 32}));
    EXPECT_EQ(bounds("scenario_exit_yes"), (MENURECT{c.panel.X + c.panel.WIDTH - 260, c.panel.Y + 42, 108, 32}));
    // The narrowest panel is the tight one: 366 - 260 = 106 from its left edge, still past the
    // title's inset of 20.
    EXPECT_GE(bounds("scenario_exit_yes").X, c.panel.X + 20);
    EXPECT_EQ(bounds("scenario_exit_title").X, c.panel.X + 20);
  }
}

}  // namespace
