/*
 * Runs the client one frame at a time on the headless display and judges each frame by the step
 * names it recorded, the global client records and the widgets it left. Hooks that create widgets
 * must be set before startClient, which runs them. A test then sets CLIENT.CURRENTSCREEN, calls
 * frame() to enter the screen, applies input or a state change, and calls frame() again to see its
 * effect. QuitConfirmation builds on FrameLoop with a counted campaign save and the screens' quit
 * losses, and RefusedTyping types into fields. CLIENT, PRESENTATION and OPERATIONSSTATE are shared
 * by the cases of a test, so loops put back or set anew what they rely on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "client/campaign/campaignscreenstate.h"
#include "client/client.h"
#include "client/clientseam.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/prompts.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/editor.h"
#include "client/screens/leavematch.h"
#include "client/screens/operationsflow.h"
#include "clientfixture.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/render.h"
#include "gui/core/update.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/subwindow.h"

namespace {

// The click declared here hides both the base's click by widget id and its overload set, so tests
// in this class click by coordinates. Unlike the base's clickAt, it leaves the pointer resting on
// the point with the button up.
class FrameLoop : public ClientTest {
 protected:
  // Works on the vector frame() returned rather than on the live log, which the next frame clears,
  // so a test can still ask about an earlier frame after running another. Names must match in
  // full; a prefix of a step counts as nothing.
  static int64_t count(const std::vector<std::string>& steps, std::string_view step) {
    return std::count(steps.begin(), steps.end(), std::string(step));
  }
  // Presses and releases the left button over (x, y) in two frames.
  void click(int64_t x, int64_t y) {
    // Press and release need a frame each, since a frame sees only the mouse state that is current
    // when it runs. Setting both before one frame would leave just the release visible. The steps
    // of these two frames are not returned.
    INPUT_MOCKMOUSE(x, y, MOUSEBUTTON_PRIMARY, 0);
    frame();
    INPUT_MOCKMOUSE(x, y, 0, 0);
    frame();
  }
  // Every layout and input block records the screen it ran for, by name.
  static inline std::vector<std::string> BLOCKS;
  // Indexed by the same number as CLIENTHOOK.SCREENS, so the order has to follow the screen
  // indices: entry 1 is the custom game, entry 2 operations. A name out of place would make the
  // block test report the wrong screen.
  static constexpr const char* SCREENNAMES[CLIENTSCREENCOUNT] = {
      "main menu",         "custom game",       "operations",       "editor",
      "energy allocation", "multiplayer lobby", "campaign briefing", "campaign debrief",
      "options",           "map inspection",    "campaign editor",  "campaign chart"};
  // The hook takes no arguments, so the screen number travels in the template parameter: each
  // instantiation is a separate function. layoutBlock<2> appends "layout operations" whichever
  // screen is current, which is how a block run for the wrong screen would show up.
  template <int SCREEN>
  static void layoutBlock() {
    BLOCKS.push_back(std::string("layout ") + SCREENNAMES[SCREEN]);
  }
  // The input counterpart writes to the same list as the layout block, so the list also keeps the
  // order in which the two ran within a frame.
  template <int SCREEN>
  static void inputBlock() {
    BLOCKS.push_back(std::string("input ") + SCREENNAMES[SCREEN]);
  }
  // The pack is folded over the comma operator into one assignment per index. A sequence made for
  // 12 yields 0 to 11 and so fills the layout and input slots of twelve screens; a longer sequence
  // would run past SCREENNAMES.
  template <int... SCREENS>
  static void installBlocks(std::integer_sequence<int, SCREENS...>) {
    ((CLIENTHOOK.SCREENS[SCREENS].LAYOUT = layoutBlock<SCREENS>), ...);
    ((CLIENTHOOK.SCREENS[SCREENS].INPUT = inputBlock<SCREENS>), ...);
  }
};

// Each screen gets two frames: the first enters it and its blocks are thrown away, the second is
// the settled frame that is judged. Hooks are installed once and stay in place for the whole loop.
TEST_F(FrameLoop, OneLayoutAndOneInputBlockByTheFirstMatch) {
  installBlocks(std::make_integer_sequence<int, 12>{});
  startClient();
  struct Case {
    CLIENTSCREEN screen;
    const char* layout;
    const char* input;
  };
  // The expected names are written out rather than built from SCREENNAMES, so a shift between the
  // hook slots and the screen numbers cannot cancel itself out.
  const Case cases[] = {
      {SCREENMAINMENU, "layout main menu", "input main menu"},
      {SCREENCUSTOMGAME, "layout custom game", "input custom game"},
      {SCREENOPERATIONS, "layout operations", "input operations"},
      {SCREENEDITOR, "layout editor", "input editor"},
      {SCREENENERGYALLOCATION, "layout energy allocation", "input energy allocation"},
      {SCREENMULTIPLAYERLOBBY, "layout multiplayer lobby", "input multiplayer lobby"},
      {SCREENCAMPAIGNBRIEFING, "layout campaign briefing", "input campaign briefing"},
      {SCREENCAMPAIGNDEBRIEF, "layout campaign debrief", "input campaign debrief"},
      {SCREENOPTIONS, "layout options", "input options"},
      {SCREENMAPINSPECTION, "layout map inspection", "input map inspection"},
      {SCREENCAMPAIGNEDITOR, "layout campaign editor", "input campaign editor"},
      {SCREENCAMPAIGNCHART, "layout campaign chart", "input campaign chart"},
      // no screen: no layout, the energy screen's input
      {SCREENNONE, nullptr, "input energy allocation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CLIENTSCREENNUMBER(c.screen));
    CLIENT.CURRENTSCREEN = c.screen;
    frame();  // the frame that enters the screen
    BLOCKS.clear();
    frame();
    // For a real screen the list holds two entries, layout then input; with no screen it holds the
    // energy input alone. Comparing whole vectors also fails on a swapped order, a block run
    // twice, or a block of another screen.
    std::vector<std::string> expected;
    if (c.layout) expected.push_back(c.layout);
    expected.push_back(c.input);
    EXPECT_EQ(BLOCKS, expected);
  }
}

// A block that changes the screen: the screen becomes 1 from 0.
void goToCustomGame() { CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME; }

TEST_F(FrameLoop, ALayoutThatChangesTheScreenEndsTheScreenHandling) {
  // Static storage lets the capture-free hooks reach the counter. Its initialiser would run just
  // once per process, so it is set to zero by hand for a test that is run repeatedly.
  static int64_t inputs;
  inputs = 0;
  // The energy layout moves on to operations. Both screens' input blocks raise the same counter,
  // so a zero after this frame rules out the old screen's input as well as the new one's.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].LAYOUT = [] { CLIENT.CURRENTSCREEN = SCREENOPERATIONS; };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPERATIONS)].INPUT = [] { ++inputs; };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].INPUT = [] { ++inputs; };
  startClient();
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  const std::vector<std::string> steps = frame();
  EXPECT_EQ(inputs, 0) << "no input block after the layout changed the screen";
  // What was laid out belongs to a screen that is no longer current, so that frame must not be
  // drawn. The next frame starts on operations, whose layout leaves the screen alone, and its
  // input runs once.
  EXPECT_EQ(count(steps, "GUI_RENDERALL"), 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  frame();
  EXPECT_EQ(inputs, 1);
}

// A frame whose input changes what should be on screen must not be drawn from the old layout. Each
// case settles on its screen for one frame, lets the input hook make one change in the next, and
// then checks that the frame after it is drawn again. A null input is the still case, where
// drawing goes on.
TEST_F(FrameLoop, RenderGating) {
  struct Case {
    const char* what;
    CLIENTSCREEN screen;
    void (*input)();
  };
  // The dialog hook reads this variable, so an input hook can open a dialog in the middle of a
  // frame simply by assigning it. It goes back to none at the start of each case.
  static OPERATIONSDIALOGKIND dialog;
  const Case cases[] = {
      {"a still main menu is shown", SCREENMAINMENU, nullptr},
      {"changing the screen", SCREENMAINMENU, goToCustomGame},
      {"moving the custom game selection", SCREENCUSTOMGAME, [] { CLIENT.SELECTEDSCENARIOINDEX += 1; }},
      {"opening an operations dialog", SCREENOPERATIONS, [] { dialog = OPERATIONSDIALOGMATCHRESULT; }},
      {"opening the campaign action panel", SCREENOPERATIONS, [] { CLIENT.CAMPAIGNACTIONSOPEN = -1; }},
      {"opening the self-destruct prompt", SCREENENERGYALLOCATION, [] { CLIENT.SELFDESTRUCTPROMPTSHIP = 0; }},
      {"closing the self-destruct prompt", SCREENENERGYALLOCATION, [] { CLIENT.SELFDESTRUCTPROMPTSHIP = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from empty hooks drops the previous case's input and dialog hooks. The recorder has
    // to be put back at once, because without it the step list would stay empty and the expected
    // counts of one could not be met.
    CLIENTHOOK = CLIENTHOOKSEMPTY();
    CLIENTHOOK.OBSERVE = CLIENTSTEPLOG::RECORD;
    startClient();
    dialog = OPERATIONSDIALOGNONE;
    CLIENTHOOK.CURRENTOPERATIONSDIALOG = [](int64_t, int64_t, bool) { return dialog; };
    // A phone's window and a campaign offer the action panel; the toggle
    // itself keeps it open.
    ASSERT_TRUE(BACKEND_SETWINDOWMODE(390, 844, BACKENDWINDOWRESIZABLE));
    // These records hold -1 for yes and 0 for no. The flag is set before the entry frame, so the
    // action panel is already on offer when the input hook opens it; a panel not on offer would be
    // closed again by the frame.
    PRESENTATION.CAMPAIGNACTIVE = -1;
    // The two self-destruct cases need opposite starting points, chosen by the first letter of
    // their description. "closing" begins with ship 1 so that -1 is a change; "opening" begins
    // with -1 so that ship 0 is one. Rewording those descriptions can therefore change the test.
    if (c.screen == SCREENENERGYALLOCATION && c.input && CLIENT.SELFDESTRUCTPROMPTSHIP < 0)
      CLIENT.SELFDESTRUCTPROMPTSHIP = c.what[0] == 'c' ? 1 : -1;
    CLIENT.CURRENTSCREEN = c.screen;
    frame();
    // Read after the entry frame, which may present a new page, so the later comparison covers the
    // second frame alone.
    const uint64_t presents = HEADLESS_HOST.PRESENTS;
    // Installed only after the entry frame. Had it been in place earlier, the change would have
    // happened on entry and the frame under test would have found nothing new for cases such as
    // setting the dialog.
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(c.screen)].INPUT =
        c.input ? CLIENTHOOKSLOT<void()>(*c.input) : CLIENTHOOKSEMPTY().SCREENS[CLIENTSCREENINDEX(c.screen)].INPUT;
    std::vector<std::string> steps = frame();
    const bool change = c.input != nullptr;
    // A change skips drawing, the flip and the sync, giving 0, 0 and 0 where a still frame gives
    // 1, 1 and 1. The draw batch is closed either way, so leaving the frame early must not leave a
    // batch open.
    EXPECT_EQ(count(steps, "GUI_RENDERALL"), change ? 0 : 1);
    EXPECT_EQ(count(steps, "BACKEND_FLIP"), change ? 0 : 1);
    EXPECT_EQ(count(steps, "BACKEND_SYNCPRESENTATION"), change ? 0 : 1);
    EXPECT_EQ(count(steps, "BACKEND_ENDDRAWBATCH"), 1);
    // A still frame is drawn and flipped, but its page is the one on screen
    // already: the host is handed nothing new.
    EXPECT_EQ(HEADLESS_HOST.PRESENTS, presents);
    // The next frame, laid out for the new state, is shown.
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(c.screen)].INPUT = CLIENTHOOKSEMPTY().SCREENS[CLIENTSCREENINDEX(c.screen)].INPUT;
    // The changing hook was taken out just before this frame. The selection case adds one each
    // time it runs, so leaving it in would mark another change here and hold back the drawing
    // again.
    steps = frame();
    EXPECT_EQ(count(steps, "GUI_RENDERALL"), 1);
    EXPECT_EQ(count(steps, "BACKEND_FLIP"), 1);
    const auto flip = std::find(steps.begin(), steps.end(), "BACKEND_FLIP");
    const auto end = std::find(steps.begin(), steps.end(), "BACKEND_ENDDRAWBATCH");
    const auto sync = std::find(steps.begin(), steps.end(), "BACKEND_SYNCPRESENTATION");
    // In a drawn frame the flip falls inside the draw batch, the sync comes after the batch is
    // closed, and the sleep is the last step of the frame.
    EXPECT_LT(flip, end);
    EXPECT_LT(end, sync);
    EXPECT_EQ(steps.back(), "BACKEND_SLEEPMS");
    PRESENTATION.CAMPAIGNACTIVE = 0;
    EXPECT_EQ(shutDown(), 0);
  }
}

TEST_F(FrameLoop, TheFrameSleepsTenMillisecondsAfterEveryStep) {
  startClient();
  // The fake clock keeps a running total, so the test compares differences. Two frames must add at
  // least 20 ms; the lower bound leaves room for other sleeps within a frame.
  const int64_t before = FAKECLOCK::SLEPTMS;
  frame();
  frame();
  EXPECT_GE(FAKECLOCK::SLEPTMS - before, 20);
  // A key press does not cut the sleep short.
  INPUT_MOCKKEYPRESS(SCANCODE_Q, 0);
  const int64_t pressed = FAKECLOCK::SLEPTMS;
  frame();
  EXPECT_GE(FAKECLOCK::SLEPTMS - pressed, 10);
}

// At most one of the two queues moves in a frame, and the effect goes first. With both waiting,
// the counts are 1 for the effect and 0 for the notice, which stays where it was until no effect
// is left.
TEST_F(FrameLoop, OneAnimationStepAFrame) {
  struct Case {
    const char* what;
    bool effect, notice;
    int64_t effects, notices;
    const char* step;
  };
  const Case cases[] = {
      {"an effect waits: it advances", true, false, 1, 0, "OPERATIONSTACTICALEFFECTADVANCE"},
      {"both wait: the notice waits for the effect", true, true, 1, 0, "OPERATIONSTACTICALEFFECTADVANCE"},
      {"only a notice waits: it advances", false, true, 0, 1, "OPERATIONSCRITICALNOTICEADVANCE"},
      {"nothing waits: nothing advances", false, false, 0, 0, nullptr},
  };
  startClient();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each waiting entry lasts longer than the frame: what advanced is what
    // is one frame further on.
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    // Both queues are emptied for each case, since the effect advanced by the case before would
    // otherwise begin at frame 1 instead of 0 and spoil the comparison below.
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT = c.effect ? 1 : 0;
    // The entry is placed directly in slot 0 with a length of 10 frames, so one advance takes it
    // from 0 to 1 without finishing it. When the count is 0 the slot is still filled in, but must
    // not be touched.
    OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].FRAMECOUNT = 10;
    OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = c.notice ? 1 : 0;
    const std::vector<std::string> steps = frame();
    EXPECT_EQ(count(steps, "OPERATIONSTACTICALEFFECTADVANCE"), c.effects);
    EXPECT_EQ(count(steps, "OPERATIONSCRITICALNOTICEADVANCE"), c.notices);
    // The expected number of advances doubles as the expected frame number, as the entry starts at
    // 0. This checks that the recorded step really moved the entry and did not merely run.
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].FRAME, c.effects);
    const auto end = std::find(steps.begin(), steps.end(), "BACKEND_ENDDRAWBATCH");
    const auto sleep = std::find(steps.begin(), steps.end(), "BACKEND_SLEEPMS");
    if (c.step) {
      const auto step = std::find(steps.begin(), steps.end(), c.step);
      EXPECT_LT(end, step) << "after presentation";
      EXPECT_LT(step, sleep) << "before the sleep";
    }
  }
}

TEST_F(FrameLoop, TheCampaignActionPanel) {
  // The toggle is the one widget of the operations dialogs this test needs. It is created during
  // start-up, so the hook must be in place before startClient.
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONSDIALOGS] = [] {
    GUI_ADDWIDGET(BUTTON_CREATE("campaign_actions_toggle", "Actions", 10, 10, 100, 40, nullptr));
  };
  startClient();
  struct Case {
    const char* what;
    int64_t phone, campaign, turncomplete, halted;
    int64_t available, open;
  };
  // Being offered and being open are separate answers. A completed turn withdraws both, while a
  // halt leaves the button visible with its panel shut: available -1, open 0, caption "Actions".
  const Case cases[] = {
      {"a campaign on the phone layout offers it", 390, -1, 0, 0, -1, -1},
      {"the desktop layout does not", 0, -1, 0, 0, 0, 0},
      {"outside a campaign it is not offered", 390, 0, 0, 0, 0, 0},
      {"a completed turn closes it", 390, -1, -1, 0, 0, 0},
      {"a halt closes it but keeps it offered", 390, -1, 0, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
    // The frame's layout fit reads the window: a phone's held upright, or
    // the desktop's.
    ASSERT_TRUE(c.phone ? BACKEND_SETWINDOWMODE(c.phone, 844, BACKENDWINDOWRESIZABLE)
                        : BACKEND_SETWINDOWMODE(1280, 720, BACKENDWINDOWRESIZABLE));
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE = c.turncomplete;
    OPERATIONSSTATE.OPERATIONSHALTED = c.halted;
    // Asked for anew before each frame, so a 0 afterwards is the frame's own doing and not left
    // over from the case before.
    CLIENT.CAMPAIGNACTIONSOPEN = -1;
    frame();
    EXPECT_EQ(CLIENT.FRAME.CAMPAIGNACTIONSAVAILABLE, c.available);
    EXPECT_EQ(CLIENT.CAMPAIGNACTIONSOPEN, c.open);
    // The value kept for the frame start must already reflect the closing. If it held the -1
    // requested above, the frame would compare its end with a panel that had just been shut.
    EXPECT_EQ(OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS, c.open);
    const WIDGET_STRUCT_* toggle = GUI_FINDWIDGET("campaign_actions_toggle");
    EXPECT_EQ(toggle->VISIBLE, c.available);
    EXPECT_EQ(std::string(BUTTON_GETTEXT(toggle)), c.open ? "Close" : "Actions");
  }
  PRESENTATION.CAMPAIGNACTIVE = 0;
}

// Which per-screen steps of the frame run on which screen.
TEST_F(FrameLoop, ScreenGatedSteps) {
  // The two hooks write to one list, so the comparison below also pins their order: on the main
  // menu the match watch comes before the campaign selection.
  static std::vector<std::string> ran;
  CLIENTHOOK.MATCHWATCH = [] { ran.push_back("watch"); };
  CLIENTHOOK.UPDATEMAINCAMPAIGNSELECTION = [] { ran.push_back("campaign selection"); };
  startClient();
  PRESENTATION.CAMPAIGNACTIVE = -1;
  for (const CLIENTSCREEN screen : CLIENTSCREENS) {
    SCOPED_TRACE(CLIENTSCREENNUMBER(screen));
    CLIENT.CURRENTSCREEN = screen;
    // Set for each screen because a frame off operations clears it. On operations it must survive
    // the frame; elsewhere it must come back undecided.
    OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_ONETEAM;
    ran.clear();
    const std::vector<std::string> steps = frame();
    std::vector<std::string> expected;
    // With a campaign active the debrief is the one screen on which the match is not watched.
    if (screen != SCREENCAMPAIGNDEBRIEF) expected.push_back("watch");
    // Closing the operations dialogs is the work of frames on the other screens. On operations the
    // step must be absent, or a dialog could not stay open from one frame to the next.
    EXPECT_EQ(count(steps, "OPERATIONSCLOSEDIALOGS"), screen != SCREENOPERATIONS ? 1 : 0);
    EXPECT_EQ(count(steps, "CLIENTLAYOUTMULTIPLAYERDISCONNECT"),
              screen == SCREENMULTIPLAYERLOBBY || screen == SCREENOPERATIONS || screen == SCREENENERGYALLOCATION ||
                      screen == SCREENCAMPAIGNBRIEFING || screen == SCREENCAMPAIGNDEBRIEF ||
                      screen == SCREENCAMPAIGNCHART
                  ? 1
                  : 0);
    // The map's touches are read on every screen.
    EXPECT_EQ(count(steps, "map buttons"), 1);
    if (screen == SCREENMAINMENU) expected.push_back("campaign selection");
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(OPERATIONSSTATE.MATCHRESULTSHOWN,
              screen == SCREENOPERATIONS ? MATCHOUTCOME_ONETEAM : MATCHOUTCOME_UNDECIDED)
        << "off the operations screen it is cleared";
  }
  // Outside a campaign every match is watched too.
  PRESENTATION.CAMPAIGNACTIVE = 0;
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  // The list still holds the last screen's entries. Only the watch is counted here, as this part
  // asks nothing about the other hook.
  ran.clear();
  frame();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "watch"), 1);
}

TEST_F(FrameLoop, TheMapViewToggleAndTheMapButtons) {
  // The buttons stand side by side at known places: "ops_map_view" spans x 1100 to 1162 and
  // "map_fit" 1200 to 1262, both y 20 to 66. The clicks below at (1130, 40) and (1230, 40) fall
  // inside them and must move along if these numbers change.
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAPBUTTONS] = [] {
    GUI_ADDWIDGET(BUTTON_CREATE("map_fit", "Fit map", 1200, 20, 62, 46, nullptr));
    GUI_ADDWIDGET(BUTTON_CREATE("ops_map_view", "Map", 1100, 20, 62, 46, nullptr));
  };
  // The operations map shows its buttons while it draws.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPERATIONS)].LAYOUT = [] {
    // The layout names the camera the map buttons act on and shows the buttons again in each
    // frame, since the prelude hides them before a screen's layout runs.
    CLIENT.FRAME.MAPTOUCHCAMERA = &OPERATIONSSTATE.BRIDGECAMERA;
    SETWIDGETACTIVE("map_fit", -1);
    SETWIDGETACTIVE("ops_map_view", -1);
  };
  startClient();
  struct Case {
    const char* what;
    CLIENTSCREEN screen;
    void (*setup)();
    int64_t available;
  };
  // One case offers the toggle and each of the others adds a single obstacle, so a failure points
  // to the condition that was missed.
  const Case cases[] = {
      {"the operations screen with nothing open", SCREENOPERATIONS, [] {}, -1},
      {"another screen", SCREENENERGYALLOCATION, [] {}, 0},
      {"the scenario exit dialog", SCREENOPERATIONS, [] { CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKQUIT; }, 0},
      {"a disconnected peer awaits a decision", SCREENOPERATIONS, [] { OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = 2; },
       0},
      {"a critical notice waits", SCREENOPERATIONS, [] { OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT = 1; }, 0},
      {"a prompt is active", SCREENOPERATIONS,
       [] {
         OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND = OPERATIONSPROMPTRELINQUISH;
         OPERATIONSSTATE.OPERATIONSCONFIRMATION.SHIP = 0;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENT.CURRENTSCREEN = c.screen;
    c.setup();
    // The player's wish for the map alone is on in each case. A 0 in MAPONLYVIEW therefore comes
    // from the toggle being withheld, not from the wish being off.
    PRESENTATION.BRIDGEMAPONLY = -1;
    frame();
    EXPECT_EQ(OPERATIONSSTATE.FRAME.MAPVIEWTOGGLEAVAILABLE, c.available);
    EXPECT_EQ(OPERATIONSSTATE.FRAME.MAPONLYVIEW, c.available) << "the map alone only while the toggle is offered";
    // Undoes the obstacles of all the cases, whichever one ran, so that none carries over into the
    // next case or into the clicks after the loop.
    CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
    OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER = -1;
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND = OPERATIONSPROMPTNOCONFIRMATION;
  }
  // One frame with nothing open lays the buttons out and makes them visible again, so the clicks
  // that follow have something to hit.
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  frame();
  // Zoom 3.0 with no fit pending is deliberately different from a fitted camera, so 1.0 and -1
  // afterwards can only come from the button.
  OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 3.0;
  OPERATIONSSTATE.BRIDGECAMERA.FITPENDING = 0;
  click(1230, 40);
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.ZOOM, 1.0) << "Fit map fits the current camera";
  EXPECT_EQ(OPERATIONSSTATE.BRIDGECAMERA.FITPENDING, -1);
  // Starting from 0, the first click gives -1 and the second returns it to 0, so one click must
  // toggle exactly once over its two frames.
  PRESENTATION.BRIDGEMAPONLY = 0;
  click(1130, 40);
  EXPECT_EQ(PRESENTATION.BRIDGEMAPONLY, -1) << "the map view button toggles the map alone";
  click(1130, 40);
  EXPECT_EQ(PRESENTATION.BRIDGEMAPONLY, 0);
  // Off the map screens both buttons are hidden by the prelude.
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  frame();
  EXPECT_EQ(GUI_FINDWIDGET("map_fit")->VISIBLE, 0);
  EXPECT_EQ(GUI_FINDWIDGET("ops_map_view")->VISIBLE, 0);
}

TEST_F(FrameLoop, MouseButtonsOfThePreviousFrame) {
  startClient();
  struct Case {
    int64_t buttons, left, right;
  };
  // The button state is a set of bits: 1 is left, 2 is right. So 3 sets both, 4 sets neither, and
  // 5 (4 + 1) still counts as left. A test for equality with 1 would fail on 3 and 5.
  const Case cases[] = {{0, 0, 0}, {1, -1, 0}, {2, 0, -1}, {3, -1, -1}, {4, 0, 0}, {5, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    INPUT_MOCKMOUSE(5, 5, c.buttons, 0);
    frame();
    EXPECT_EQ(CLIENT.MOUSELEFTWASDOWN, c.left);
    EXPECT_EQ(OPERATIONSSTATE.MOUSERIGHTWASDOWN, c.right);
  }
}

TEST_F(FrameLoop, ExitReturnsToTheMainMenuFromAnyScreen) {
  // Counts how often the main menu's campaign selection is brought up to date, which the return to
  // the menu has to cause.
  static int64_t selections;
  selections = 0;
  CLIENTHOOK.UPDATEMAINCAMPAIGNSELECTION = [] { ++selections; };
  startClient();
  for (CLIENTSCREEN screen : {SCREENCUSTOMGAME, SCREENOPERATIONS, SCREENOPTIONS, SCREENCAMPAIGNCHART}) {
    SCOPED_TRACE(CLIENTSCREENNUMBER(screen));
    CLIENT.CURRENTSCREEN = screen;
    // Made while the screen is current, the button is that screen's own:
    // the frame shows it there.
    if (WIDGET_STRUCT_* old = GUI_FINDWIDGET("exit")) {
      // The button of the previous round belongs to another screen, so it is removed first;
      // keeping it would also leave two widgets with the same id.
      EXPECT_TRUE(GUI_REMOVEWIDGETPTR(old));
    }
    GUI_ADDWIDGET(BUTTON_CREATE("exit", "Back", 10, 660, 100, 40, nullptr));
    frame();
    // The cue total keeps growing over the rounds, so the check compares it with this reading: one
    // click, one more cue.
    const int64_t played = SOUNDEFFECTSPLAYEDCUECOUNT();
    // Cleared after the frame that shows the button, so that only the click's two frames count.
    // They must give one update in total, neither none nor one per frame.
    selections = 0;
    click(50, 680);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
    EXPECT_EQ(SOUNDEFFECTSPLAYEDCUECOUNT(), played + 1);
    EXPECT_EQ(selections, 1);
  }
  // A hidden "exit" never reports a press.
  CLIENT.CURRENTSCREEN = SCREENOPTIONS;
  // The widget stays in the list and is merely hidden, so a click where it used to be tests its
  // visibility and not its absence.
  SETWIDGETACTIVE("exit", 0);
  frame();
  click(50, 680);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPTIONS);
}

// The lookup belongs to the change of screen and not to each frame, so the test walks between the
// main menu and the custom game and changes the file while away.
TEST_F(FrameLoop, EveryEntryToTheCustomGameLooksForTheSessionSave) {
  startClient();
  frame();
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  frame();
  EXPECT_EQ(CLIENT.SESSIONSAVEEXISTS, 0);
  CLIENT.CURRENTSCREEN = SCREENMAINMENU;
  frame();
  // The save appears while the main menu is current.
  std::filesystem::create_directories("build");
  // The path is relative to the working folder, which is the test's scratch folder. Four bytes are
  // enough, as the entry asks whether a save exists and does not load it.
  writeBytes("build/morvek_session.mvs", {'M', 'V', 'S', '1'});
  // Without write permission the file can still be read, so a lookup that opened it for writing
  // would wrongly report no save.
  std::filesystem::permissions("build/morvek_session.mvs", std::filesystem::perms::owner_read);
  frame();
  EXPECT_EQ(CLIENT.SESSIONSAVEEXISTS, 0) << "only an entry to the custom game looks";
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  std::vector<std::string> steps = frame();
  EXPECT_EQ(CLIENT.SESSIONSAVEEXISTS, -1) << "a read-only file counts";
  EXPECT_EQ(count(steps, "session save lookup"), 1);
  steps = frame();
  EXPECT_EQ(count(steps, "session save lookup"), 0) << "once per entry";
  // A directory of that name is no save.
  CLIENT.CURRENTSCREEN = SCREENMAINMENU;
  frame();
  std::filesystem::remove("build/morvek_session.mvs");
  // The file is replaced by a folder with exactly the same name, so a lookup that asked only
  // whether the path exists would answer yes here.
  std::filesystem::create_directories("build/morvek_session.mvs");
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  frame();
  EXPECT_EQ(CLIENT.SESSIONSAVEEXISTS, 0);
}

TEST_F(FrameLoop, TheFirstFrameRunsTheEntryTestOnceAndResetsByScreen) {
  startClient();
  // With no screen seen yet, the first frame differs from the current screen and so counts as an
  // entry to the main menu. Start-up must not fill this in early, or that entry would be missed.
  EXPECT_EQ(CLIENT.LASTSEENSCREEN, SCREENNONE);
  frame();
  EXPECT_EQ(CLIENT.LASTSEENSCREEN, SCREENMAINMENU);
  // Leaving the operations screen for one frame lets the command bar measure
  // afresh.
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  frame();
  // Values a measured command bar might hold. The next frame stays on operations and must keep
  // them; one frame on the energy screen and a return must bring all three back to 0. The
  // operations layout is empty here, so nothing measures them again.
  CLIENT.COMMANDBARBUTTONCOUNT = 9;
  CLIENT.COMMANDBARBUTTONWIDTH = 140;
  PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = 600;
  frame();
  EXPECT_EQ(CLIENT.COMMANDBARBUTTONCOUNT, 9);
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  frame();
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  frame();
  EXPECT_EQ(CLIENT.COMMANDBARBUTTONCOUNT, 0);
  EXPECT_EQ(CLIENT.COMMANDBARBUTTONWIDTH, 0);
  EXPECT_EQ(PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT, 0);
}

// A modal dialog of the operations screen, hidden by the prelude on another
// screen, confines nothing: the next frame's click reaches the screen.
TEST_F(FrameLoop, ADialogHiddenByThePreludeLetsClicksThrough) {
  // Remembers a press from either of the click's two frames. The hook below keeps a true value
  // once set, because the press is reported in one frame and would be overwritten by the other.
  static bool pressed;
  pressed = false;
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONSDIALOGS] = [] {
    WIDGET_STRUCT_* dialog = SUBWINDOW_CREATE("sensor_report_backdrop", "Report", 300, 100, 400, 300, 0);
    GUI_ADDWIDGET(dialog);
    // Made modal during start-up, before any frame has decided what is visible. This sets up the
    // trouble the test is about: a modal root whose screen is not the current one.
    EXPECT_TRUE(GUI_SETMODALROOT(dialog));
  };
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATECUSTOMGAME] = [] {
    GUI_ADDWIDGET(BUTTON_CREATE("start_training", "Training", 40, 40, 160, 40, nullptr));
  };
  // The hook is told whether its screen is current. On the custom game it gets false, and the
  // dialog must then give up the modal root as well as its visibility.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPERATIONS)].SHOWWIDGETS = [](bool current) {
    CLIENTSETDIALOGACTIVE("sensor_report_backdrop", current);
  };
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCUSTOMGAME)].INPUT = [] { pressed = pressed || GUI_BUTTONPRESSED("start_training"); };
  startClient();
  ASSERT_TRUE(GUI_ISMODALOPEN());
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  frame();
  EXPECT_FALSE(GUI_ISMODALOPEN());
  // The point lies within the button, which spans x 40 to 200 and y 40 to 80, and outside the
  // dialog, which begins at x 300. An open modal would have kept the click from it.
  click(100, 60);
  EXPECT_TRUE(pressed);
}

// The quit question.
struct QuitCase {
  const char* what;
  CLIENTSCREEN screen;
  // Each is -1 for yes and 0 for no. Only a campaign that is neither standalone nor networked is
  // saved on quitting; either of the other two flags turns the question to what leaving does to
  // the session or match.
  int64_t campaign, standalone, network;
  // What the replaced save answers. It matters only in cases that reach a save.
  bool saveWorks;
  bool editorModified, campaignEditorDirty;
  // Chooses which record tells whether the editor has changes: with 0 the earlier game's scenario,
  // compared with the copy first made, otherwise the map editor's modified flag.
  int64_t content;
  const char* message;  // null: the loop ends at once
  const char* keep;
  const char* leave;
};

// The hooks take no captures, so the switches and counters are static members shared by all tests
// of the fixture. A test that changes SAVEWORKS or SAVEREASON has to put it back, whereas
// install() resets only the counters.
class QuitConfirmation : public FrameLoop {
 protected:
  static inline bool SAVEWORKS = true;
  // What a failed save says, as the save helper words a full disk.
  static inline std::string SAVEREASON = "Could not write build/campaign.vdc: No space left on device.";
  // Counts attempts, including those that fail, so it can show that a failed save is not tried
  // twice.
  static inline int64_t SAVES = 0;
  static inline bool DIRTY = false;
  static inline int64_t INPUTS = 0;
  void install() {
    SAVES = 0;
    INPUTS = 0;
    // Replaces the write to disk. It returns -1 for success and 0 for failure, and fills in the
    // reason only on failure and only if the caller passed a place for it, so a reason seen in a
    // dialog must have come through this call.
    CLIENTSEAM.CAMPAIGNSAVERUNTIME = [](const CAMPAIGNSTATE&, const GAMESTATE&, const CAMPAIGNMISSIONRUNTIME&,
                                        std::string_view, std::string* reason) -> int64_t {
      ++SAVES;
      if (!SAVEWORKS && reason) *reason = SAVEREASON;
      return SAVEWORKS ? -1 : 0;
    };
    // One counter serves every screen, so INPUTS staying 0 means that no screen's input ran,
    // whichever was current.
    for (CLIENTSCREENHOOKS& s : CLIENTHOOK.SCREENS) s.INPUT = [] { ++INPUTS; };
    // What each screen says closing the window loses: the screens' own,
    // read from their records; the campaign editor's dirtiness needs its
    // widgets, and is the fixture's.
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPERATIONS)].QUITLOSS = CLIENTMATCHQUITLOSS;
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].QUITLOSS = CLIENTMATCHQUITLOSS;
    for (const CLIENTSCREEN report : {SCREENCAMPAIGNBRIEFING, SCREENCAMPAIGNDEBRIEF, SCREENCAMPAIGNCHART})
      CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(report)].QUITLOSS = CLIENTSESSIONQUITLOSS;
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENEDITOR)].QUITLOSS = EDITORQUITLOSS;
    // An empty loss means there is nothing to ask and the program may end at once; a loss with
    // text brings up the question.
    CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENCAMPAIGNEDITOR)].QUITLOSS = [] {
      return DIRTY ? CLIENTQUITLOSS{"Your changes to this assignment have not been saved.", -1} : CLIENTQUITLOSS{};
    };
  }
  // The base shuts the client down first, while the replaced save is still in place, so nothing
  // saved during shutdown can reach the disk. Only then is the seam restored.
  void TearDown() override {
    FrameLoop::TearDown();
    CLIENTSEAMRESET();
  }
  // A fresh client with the fixture's hooks, one frame into `screen`.
  void startOn(CLIENTSCREEN screen) {
    // Called once per case, so the hooks are rebuilt from empty before the client starts. Callers
    // set the campaign, standalone and network flags after this returns, so the entry frame runs
    // before they apply.
    CLIENTHOOK = CLIENTHOOKSEMPTY();
    CLIENTHOOK.OBSERVE = CLIENTSTEPLOG::RECORD;
    install();
    startClient();
    // The match on the screen is a local one changed since its last save.
    OPERATIONSNOTEMATCHSAVED();
    // The match was noted as saved just before, so one step of the subturn is enough to make it
    // differ from that note and count as unsaved.
    OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN += 1;
    CLIENT.CURRENTSCREEN = screen;
    frame();
  }
  static std::string messageOf(const WIDGET_STRUCT_* dialog) {
    const WIDGET_STRUCT_* label = CONFIRMDIALOG_GETMESSAGELABEL(dialog);
    // A dialog without a message label gives an empty text, so the comparison fails with a
    // readable message instead of a crash.
    return label ? GUITEXT_VIEW(*static_cast<const GUITEXT*>(label->DATA)).data() : "";
  }
  // Button 0 is the choice to stay and button 1 the choice to leave; the tests rely on that order
  // when they compare captions and when they click.
  static std::string captionOf(const WIDGET_STRUCT_* dialog, int64_t index) {
    return std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(dialog, index)));
  }
};

TEST_F(QuitConfirmation, WhatTheCloseRequestAsks) {
  // The outcome follows from three questions: is there a plain campaign to save, did the save
  // work, and does the screen report a loss. A saved campaign on operations ends at once; the same
  // with a failing save asks, with the reason placed after the fixed sentence.
  const QuitCase cases[] = {
      {"main menu ends at once", SCREENMAINMENU, 0, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"custom game ends at once", SCREENCUSTOMGAME, 0, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"lobby ends at once", SCREENMULTIPLAYERLOBBY, 0, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"options end at once", SCREENOPTIONS, 0, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"inspection ends at once", SCREENMAPINSPECTION, 0, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"operations, a plain campaign saved", SCREENOPERATIONS, -1, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"energy, a plain campaign saved", SCREENENERGYALLOCATION, -1, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"operations, the save fails", SCREENOPERATIONS, -1, 0, 0, false, false, false, 1,
       "Your current watch could not be saved. Could not write build/campaign.vdc: No space left on device.",
       "Keep playing", "Quit without saving"},
      {"briefing, the save fails", SCREENCAMPAIGNBRIEFING, -1, 0, 0, false, false, false, 1,
       "Your current watch could not be saved. Could not write build/campaign.vdc: No space left on device.",
       "Keep playing", "Quit without saving"},
      {"operations outside a campaign", SCREENOPERATIONS, 0, 0, 0, true, false, false, 1, "The match is not saved.",
       "Keep playing", "Quit"},
      {"energy in a standalone mission", SCREENENERGYALLOCATION, -1, -1, 0, true, false, false, 1, "Quitting will end this session.",
       "Keep playing", "Quit"},
      // A network match's report says what quitting does to the match.
      {"debrief in a network match", SCREENCAMPAIGNDEBRIEF, -1, 0, -1, true, false, false, 1,
       "You leave the match; the other players play on.", "Keep playing", "Quit"},
      {"briefing of a joined shared bridge", SCREENCAMPAIGNBRIEFING, -1, -1, -1, true, false, false, 1,
       "You leave the match; the other players play on.", "Keep playing", "Quit"},
      {"chart of a joined shared bridge", SCREENCAMPAIGNCHART, -1, -1, -1, true, false, false, 1,
       "You leave the match; the other players play on.", "Keep playing", "Quit"},
      {"chart outside a campaign", SCREENCAMPAIGNCHART, 0, 0, 0, true, false, false, 1, "Quitting will end this session.",
       "Keep playing", "Quit"},
      {"briefing outside a campaign", SCREENCAMPAIGNBRIEFING, 0, 0, 0, true, false, false, 1, "Quitting will end this session.",
       "Keep playing", "Quit"},
      {"map editor, unmodified", SCREENEDITOR, 0, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"map editor, modified", SCREENEDITOR, 0, 0, 0, true, true, false, 1, "Any unsaved map edits will be lost.",
       "Keep editing", "Quit"},
      {"scenario editor of the earlier game, unchanged", SCREENEDITOR, 0, 0, 0, true, false, false, 0, nullptr, nullptr,
       nullptr},
      {"scenario editor of the earlier game, changed", SCREENEDITOR, 0, 0, 0, true, true, false, 0,
       "Any unsaved map edits will be lost.", "Keep editing", "Quit"},
      {"campaign editor, saved", SCREENCAMPAIGNEDITOR, 0, 0, 0, true, false, false, 1, nullptr, nullptr, nullptr},
      {"campaign editor, dirty", SCREENCAMPAIGNEDITOR, 0, 0, 0, true, false, true, 1,
       "Your changes to this assignment have not been saved.", "Keep editing", "Quit"},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.what);
    startOn(c.screen);
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = c.network;
    SAVEWORKS = c.saveWorks;
    // Set after the entry frame, so entering the editor cannot clear it. For content 0 the
    // description is changed as well, because that editor is judged by comparing records.
    CLIENT.MAPEDITOR.MODIFIED = c.editorModified ? -1 : 0;
    // The earlier game's copy is changed when it differs from the one made.
    CLIENT.EDITORSCENARIO.DESCRIPTION = c.editorModified && c.content == 0 ? "Changed" : "";
    DIRTY = c.campaignEditorDirty;
    PRESENTATION.CONTENTSELECTION = c.content;
    // The entry frame already ran the screen's input once, so the count starts again just before
    // the close request.
    INPUTS = 0;
    requestClose();
    const std::vector<std::string> steps = frame();
    EXPECT_EQ(INPUTS, 0) << "no screen input in the frame that took the close request";
    EXPECT_EQ(count(steps, "BACKEND_SLEEPMS"), 1) << "the frame still completes";
    // Works out independently which cases must save: a campaign that is neither standalone nor
    // networked, on one of the five match or report screens. For those exactly one save is
    // expected, whether it succeeds or fails.
    const bool plainCampaign = c.campaign && !c.standalone && !c.network &&
                               (c.screen == SCREENOPERATIONS || c.screen == SCREENENERGYALLOCATION || c.screen == SCREENCAMPAIGNBRIEFING ||
                                c.screen == SCREENCAMPAIGNDEBRIEF || c.screen == SCREENCAMPAIGNCHART);
    EXPECT_EQ(SAVES, plainCampaign ? 1 : 0);
    if (!c.message) {
      EXPECT_EQ(CLIENT.CLIENTRUNNING, 0);
      EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
    } else {
      EXPECT_EQ(CLIENT.CLIENTRUNNING, -1);
      ASSERT_NE(CLIENT.QUITDIALOG, nullptr);
      EXPECT_EQ(GUI_FINDWIDGET("client_quit"), CLIENT.QUITDIALOG);
      EXPECT_EQ(messageOf(CLIENT.QUITDIALOG), c.message);
      EXPECT_EQ(captionOf(CLIENT.QUITDIALOG, 0), c.keep);
      EXPECT_EQ(captionOf(CLIENT.QUITDIALOG, 1), c.leave);
      const WIDGET_STRUCT_* window = CONFIRMDIALOG_GETWINDOW(CLIENT.QUITDIALOG);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(std::string(GUITEXT_VIEW(static_cast<const SUBWINDOWDATA*>(window->DATA)->TITLE)), "Quit game?");
    }
    // The flags are cleared before the shutdown, so that the client does not end, and the next
    // case does not start, inside a campaign or a network match.
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    EXPECT_EQ(shutDown(), 0);
  }
}

// On the allocation and operations screens the close request asks as every
// other way out of the match does: the match's own text, or nothing when
// nothing of the match would be lost.
TEST_F(QuitConfirmation, TheMatchScreensAskByTheLeaveDecision) {
  const struct {
    const char* what;
    CLIENTSCREEN screen; int64_t network, host;
    bool saved, decided;
    const char* text;  // nullptr: the program ends at once
  } cases[] = {
      {"a host's match", SCREENOPERATIONS, -1, -1, false, false, "The match ends for every player."},
      {"a joined player's match", SCREENENERGYALLOCATION, -1, 0, false, false, "You leave the match; the other players play on."},
      {"a local match changed since its save", SCREENENERGYALLOCATION, 0, 0, false, false, "The match is not saved."},
      {"a local match as saved", SCREENOPERATIONS, 0, 0, true, false, nullptr},
      {"a host's decided match", SCREENOPERATIONS, -1, -1, false, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // This leaves the match changed since its save. The note and the step below then set the state
    // each case asks for, regardless of what startOn did.
    startOn(c.screen);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = c.network;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host;
    OPERATIONSNOTEMATCHSAVED();
    if (!c.saved) OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN += 1;
    // The decided case is also unsaved and hosted, yet must end without a question: once the
    // result is shown, leaving costs nobody the match.
    if (c.decided) OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_ONETEAM;
    requestClose();
    frame();
    EXPECT_EQ(CLIENT.CLIENTRUNNING, c.text ? -1 : 0);
    if (c.text) {
      ASSERT_NE(CLIENT.QUITDIALOG, nullptr);
      EXPECT_EQ(messageOf(CLIENT.QUITDIALOG), c.text);
      EXPECT_EQ(captionOf(CLIENT.QUITDIALOG, 0), "Keep playing");
      EXPECT_EQ(captionOf(CLIENT.QUITDIALOG, 1), "Quit");
    } else {
      EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
    }
    PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    EXPECT_EQ(shutDown(), 0);
  }
}

// A failed save whose saver gave no reason asks with the sentence alone; so
// does one whose reason would make the dialog too tall to be made, rather
// than losing the question.
TEST_F(QuitConfirmation, AFailedSaveWithoutAUsableReasonAsksWithTheSentence) {
  // 2000 times the seven characters of "folder " makes 14000 characters. The spaces let the text
  // wrap, so it grows into a great many lines and the dialog would be too tall for the canvas.
  std::string huge;
  for (int i = 0; i < 2000; ++i) huge += "folder ";
  const std::string reasons[] = {"", "Could not save " + huge + "campaign.vdc: its folder is missing."};
  for (const std::string& reason : reasons) {
    SCOPED_TRACE(reason.size());
    startOn(SCREENOPERATIONS);
    PRESENTATION.CAMPAIGNACTIVE = -1;
    SAVEWORKS = false;
    SAVEREASON = reason;
    requestClose();
    frame();
    ASSERT_NE(CLIENT.QUITDIALOG, nullptr) << "the question is asked";
    // Exact equality shows that nothing trails the sentence, neither a space for the empty reason
    // nor a cut-off piece of the long one.
    EXPECT_EQ(messageOf(CLIENT.QUITDIALOG), "Your current watch could not be saved.");
    EXPECT_EQ(captionOf(CLIENT.QUITDIALOG, 1), "Quit without saving");
    // Falling back to the shorter message must not run the save again.
    EXPECT_EQ(SAVES, 1);
    PRESENTATION.CAMPAIGNACTIVE = 0;
    SAVEWORKS = true;
    EXPECT_EQ(shutDown(), 0);
  }
  // The reason is shared by the whole fixture, and other tests compare the dialog and standard
  // error with this exact text.
  SAVEREASON = "Could not write build/campaign.vdc: No space left on device.";
}

TEST_F(QuitConfirmation, AnsweringTheQuestion) {
  startOn(SCREENOPERATIONS);
  requestClose();
  frame();
  WIDGET_STRUCT_* dialog = CLIENT.QUITDIALOG;
  ASSERT_NE(dialog, nullptr);
  INPUTS = 0;
  // A close request while the question is open is dropped.
  requestClose();
  std::vector<std::string> steps = frame();
  EXPECT_EQ(count(steps, "quit dialog"), 1);
  EXPECT_EQ(count(steps, "quit question"), 0);
  // The same pointer shows that the second close request neither replaced the open dialog nor
  // stacked another on it.
  EXPECT_EQ(CLIENT.QUITDIALOG, dialog);
  EXPECT_EQ(INPUTS, 0) << "no screen input while the question is polled";
  // Escape keeps playing: the question goes, the screen's input comes back.
  INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
  // Two frames let the key reach the dialog and its answer be acted on before the question is
  // looked for.
  frame();
  frame();
  EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
  EXPECT_EQ(GUI_FINDWIDGET("client_quit"), nullptr);
  EXPECT_EQ(CLIENT.CLIENTRUNNING, -1);
  INPUTS = 0;
  frame();
  EXPECT_EQ(INPUTS, 1);
  // Asked again and answered with the quit choice: the loop ends after the
  // frame completes.
  requestClose();
  frame();
  ASSERT_NE(CLIENT.QUITDIALOG, nullptr);
  const WIDGET_STRUCT_* quit = CONFIRMDIALOG_GETACTIONBUTTON(CLIENT.QUITDIALOG, 1);
  ASSERT_NE(quit, nullptr);
  // Lays the new dialog out, so the absolute position read for the click is current.
  frame();
  click(quit->ABSX + quit->WIDTH / 2, quit->ABSY + quit->HEIGHT / 2);
  // The click may end with the answer given but not yet taken up. One more frame then lets the
  // client act on it; if it has already stopped, no further frame is run.
  if (CLIENT.CLIENTRUNNING) steps = frame();
  EXPECT_EQ(CLIENT.CLIENTRUNNING, 0);
  EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
  EXPECT_EQ(shutDown(), 0);
  // Shutdown must empty the widget list, including whatever the quit dialog had added.
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
}

TEST_F(QuitConfirmation, TheLoopEndsAndShutsDown) {
  startClient();
  frame();
  requestClose();
  // The limit of ten keeps the test from hanging if the request is never honoured; the expected
  // count is 1.
  int64_t frames = 0;
  while (CLIENT.CLIENTRUNNING && frames < 10) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 1) << "a close request on the main menu ends the program at once";
  EXPECT_EQ(shutDown(), 0);
}

// A termination signal ends the loop in the frame that takes it, asking
// nothing: a plain campaign's mission is saved first, as the quit does, and
// an open quit question goes with the program.
TEST_F(QuitConfirmation, ATerminationSignalEndsWithoutAsking) {
  struct Case {
    const char* what;
    CLIENTSCREEN screen; int64_t campaign, standalone;
    bool modified, questionOpen, saveWorks;
    int64_t saves;
    const char* said;  // on standard error
  };
  // A save happens only for the plain campaign on a match or report screen. Unsaved editor changes
  // do not hold the program back, and a failed save still ends it, with the reason on standard
  // error in place of a dialog.
  const Case cases[] = {
      {"main menu", SCREENMAINMENU, 0, 0, false, false, true, 0, ""},
      {"operations, a plain campaign", SCREENOPERATIONS, -1, 0, false, false, true, 1, ""},
      {"briefing, a plain campaign", SCREENCAMPAIGNBRIEFING, -1, 0, false, false, true, 1, ""},
      {"energy, a standalone mission", SCREENENERGYALLOCATION, -1, -1, false, false, true, 0, ""},
      {"operations outside a campaign", SCREENOPERATIONS, 0, 0, false, false, true, 0, ""},
      {"map editor with unsaved edits", SCREENEDITOR, 0, 0, true, false, true, 0, ""},
      {"the quit question open over operations", SCREENOPERATIONS, 0, 0, false, true, true, 0, ""},
      {"a plain campaign whose save fails", SCREENOPERATIONS, -1, 0, false, false, false, 1,
       "vardane: Ended by a signal; the campaign could not be saved. Could not write build/campaign.vdc: No space "
       "left on device.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startOn(c.screen);
    CLIENT.MAPEDITOR.MODIFIED = c.modified ? -1 : 0;
    SAVEWORKS = c.saveWorks;
    // The question is raised before the case's flags are set, in a local match with unsaved
    // changes, and is then left open for the signal to find.
    if (c.questionOpen) {
      requestClose();
      frame();
      ASSERT_NE(CLIENT.QUITDIALOG, nullptr);
    }
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    SAVES = 0;
    INPUTS = 0;
    // raise returns after the handler has run on this thread, so the next check sees what the
    // handler itself did. Ending the loop and saving must wait for the frame.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(CLIENT.CLIENTRUNNING, -1) << "the signal itself only takes a note";
    // Only the frame's output is captured. An empty expectation therefore also checks that a
    // successful save or a case without a campaign prints nothing.
    testing::internal::CaptureStderr();
    const std::vector<std::string> steps = frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(count(steps, "termination"), 1);
    EXPECT_EQ(count(steps, "quit question"), 0);
    EXPECT_EQ(INPUTS, 0);
    EXPECT_EQ(CLIENT.CLIENTRUNNING, 0);
    EXPECT_EQ(SAVES, c.saves);
    // When the question was open, its removal is checked after the shutdown instead, by looking
    // for its widget.
    if (!c.questionOpen) {
      EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
    }
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = 0;
    CLIENT.MAPEDITOR.MODIFIED = 0;
    SAVEWORKS = true;
    EXPECT_EQ(shutDown(), 0);
    EXPECT_EQ(GUI_FINDWIDGET("client_quit"), nullptr);
  }
}

// The display lost under the running loop (the window system ends the
// process): a plain campaign's mission is saved as a signal saves it, and
// standard error says whether it was; nothing outside one, nor once the
// loop has ended.
TEST_F(QuitConfirmation, ALostDisplayKeepsACampaignMission) {
  struct Case {
    const char* what;
    CLIENTSCREEN screen; int64_t campaign, standalone;
    bool running, saveWorks;
    int64_t saves;
    const char* said;
  };
  // Unlike the signal, this path also reports a successful save. The main menu case has the
  // campaign flag on and still saves nothing, so the screen counts as well as the flag.
  const Case cases[] = {
      {"operations, a plain campaign", SCREENOPERATIONS, -1, 0, true, true, 1,
       "vardane: The display was lost; the campaign was saved.\n"},
      {"the chart, a plain campaign", SCREENCAMPAIGNCHART, -1, 0, true, true, 1,
       "vardane: The display was lost; the campaign was saved.\n"},
      {"a plain campaign whose save fails", SCREENENERGYALLOCATION, -1, 0, true, false, 1,
       "vardane: The display was lost; the campaign could not be saved. Could not write build/campaign.vdc: No "
       "space left on device.\n"},
      {"a standalone mission", SCREENOPERATIONS, -1, -1, true, true, 0, ""},
      {"outside a campaign", SCREENOPERATIONS, 0, 0, true, true, 0, ""},
      {"the main menu", SCREENMAINMENU, -1, 0, true, true, 0, ""},
      {"the loop already ended", SCREENOPERATIONS, -1, 0, false, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startOn(c.screen);
    SAVEWORKS = c.saveWorks;
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    // Set by hand so that the last case can present a loop that has already ended, in which
    // nothing may be saved or printed.
    CLIENT.CLIENTRUNNING = c.running ? -1 : 0;
    SAVES = 0;
    testing::internal::CaptureStderr();
    CLIENTKEEPCAMPAIGNONLOSTDISPLAY();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(SAVES, c.saves);
    // The process is ending: a second call saves nothing more.
    CLIENTKEEPCAMPAIGNONLOSTDISPLAY();
    // The total must stay the same after the second call: 1 where the first call tried to save,
    // even if that failed, and 0 elsewhere.
    EXPECT_EQ(SAVES, c.saves);
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = 0;
    SAVEWORKS = true;
    EXPECT_EQ(shutDown(), 0);
  }
}

TEST_F(QuitConfirmation, TheLeaveDialogSitsCentredWithItsFloor) {
  // A one-line question is 150 high: it stands centred on its real height.
  struct Case {
    int64_t w, h;
    int64_t width, x, y;
  };
  // The width is 440 where it fits, otherwise the canvas less 24, but at least 320. For 400 that
  // gives 376 at x 12; for 300 it gives 320, and x is held at 0 instead of -10. Likewise y is (720
  // - 150) / 2 = 285, and on a height of 120 it is 0 instead of -15.
  const Case cases[] = {
      {1280, 720, 440, 420, 285},
      {400, 720, 376, 12, 285},
      {300, 720, 320, 0, 285},
      {1024, 600, 440, 292, 225},
      {400, 120, 376, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    // The canvas size is fixed when the display is initialised, so each case closes the display
    // and opens it again at its own size, then starts the widgets afresh.
    BACKEND_EXIT();
    ASSERT_TRUE(BACKEND_INIT(c.w, c.h, 0, 0, 32));
    GUI_INIT();
    GUI_RESETFORTEST();
    int64_t w = 0, h = 0;
    BACKEND_GETSIZE(&w, &h);
    ASSERT_EQ(w, c.w);
    WIDGET_STRUCT_* dialog = CLIENTCONFIRMLEAVE("client_quit", "Quit game?", "Quitting will end this session.",
                                                "Keep playing", "Quit");
    ASSERT_NE(dialog, nullptr) << "the dialog is made on every canvas";
    const WIDGET_STRUCT_* window = CONFIRMDIALOG_GETWINDOW(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->WIDTH, c.width);
    EXPECT_EQ(window->HEIGHT, 150);
    GUI_PREPAREUPDATEFRAME();
    // Absolute positions are worked out by the update pass, so ABSX and ABSY may be read only
    // after it.
    GUI_UPDATEALL(-1, 0, -1, 0);
    EXPECT_EQ(window->ABSX, c.x);
    EXPECT_EQ(window->ABSY, c.y);
    // Both choices lie on the canvas.
    for (int64_t i = 0; i < 2; ++i) {
      const WIDGET_STRUCT_* choice = CONFIRMDIALOG_GETACTIONBUTTON(dialog, i);
      ASSERT_NE(choice, nullptr);
      EXPECT_GE(choice->ABSX, 0);
      // The limit is the canvas and not the window. On the 300 canvas the window is 320 wide and
      // overhangs it, so the buttons must be placed by what can be seen.
      EXPECT_LE(choice->ABSX + choice->WIDTH, c.w);
    }
    // Escape answers the keep choice, once the question has been drawn.
    GUI_RENDERALL();
    INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
    EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(dialog), -1);
    // No client is running here to close the dialog, so the test removes it itself; afterwards the
    // widget list must be empty for the next case.
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(dialog));
    EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
  }
}

// The open question follows the canvas through every shape a player's
// window gives it: the frame's layout pass lays it out anew, whole and
// centred, answering nothing by itself; Escape still answers it. (The
// headless display keeps its canvas: the canvas is set here and the
// placement run as the frame runs it; the window runs resize a real window
// and click.)
TEST_F(QuitConfirmation, TheOpenQuestionFollowsTheWindow) {
  startOn(SCREENOPERATIONS);
  requestClose();
  frame();
  WIDGET_STRUCT_* dialog = CLIENT.QUITDIALOG;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(count(frame(), "CLIENTPLACECONFIRMDIALOGS"), 1) << "every laid-out frame places the open questions";
  const WIDGET_STRUCT_* window = CONFIRMDIALOG_GETWINDOW(dialog);
  ASSERT_NE(window, nullptr);
  struct Case {
    int64_t w, h;
    int64_t width, height, x, y;
  };
  // The sizes go back and forth between wide, tall and tiny, and the last repeats the first.
  // Placement must depend on the current canvas alone: on 330 x 500 the width is 320, not 306, and
  // x is 5; back on 1280 x 720 it is 440 at 420 again.
  const Case cases[] = {
      {1280, 720, 440, 150, 420, 285}, {390, 844, 366, 150, 12, 347},  {844, 390, 440, 150, 202, 120},
      {640, 360, 440, 150, 100, 105},  {1000, 1000, 440, 150, 280, 425}, {2560, 1440, 440, 150, 1060, 645},
      {330, 500, 320, 150, 5, 175},    {1280, 720, 440, 150, 420, 285},
  };
  // These globals hold the canvas size outside this test too, so they are kept here and put back
  // before the client runs real frames again.
  const int64_t w0 = ZIBGUI_NAV_LOGICAL_W, h0 = ZIBGUI_NAV_LOGICAL_H;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    BACKEND_ENDFRAME();  // the canvas read afresh, as a new frame reads it
    ZIBGUI_NAV_LOGICAL_W = c.w;
    ZIBGUI_NAV_LOGICAL_H = c.h;
    CLIENTPLACECONFIRMDIALOGS();
    EXPECT_EQ(window->WIDTH, c.width);
    EXPECT_EQ(window->HEIGHT, c.height);
    // No update pass runs in this loop, so the absolute position would be out of date. The
    // window's place is added up from the dialog's offset and its own within it.
    EXPECT_EQ(dialog->X + window->X, c.x);
    EXPECT_EQ(dialog->Y + window->Y, c.y);
    for (int64_t i = 0; i < 2; ++i) {
      const WIDGET_STRUCT_* choice = CONFIRMDIALOG_GETACTIONBUTTON(dialog, i);
      ASSERT_NE(choice, nullptr);
      EXPECT_GE(choice->X, 0);
      EXPECT_LE(choice->X + choice->WIDTH, window->WIDTH);
      EXPECT_LE(choice->Y + choice->HEIGHT, window->HEIGHT);
    }
    // Resizing must not count as an answer: 0 means that neither choice has been taken, where
    // Escape would give -1.
    EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(dialog), 0) << "placing answers nothing";
  }
  ZIBGUI_NAV_LOGICAL_W = w0;
  ZIBGUI_NAV_LOGICAL_H = h0;
  INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
  frame();
  frame();
  EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
  EXPECT_EQ(GUI_FINDWIDGET("client_quit"), nullptr);
  EXPECT_EQ(CLIENT.CLIENTRUNNING, -1);
}

}  // namespace

namespace {

// Typing é, ß or a Cyrillic letter into a focused field of any screen that
// takes typed text leaves the text as it was and puts the sentence naming
// what the field takes on that screen's status line.
class RefusedTyping : public FrameLoop {};

// Maps a screen to the text its status line is drawn from. The energy screen has no entry of its
// own and falls to the default, sharing the operations text. The campaign editor's text is read
// from a label, so CAMPAIGNEDITORSTATUS must be set before this is called for it.
std::string statusOf(CLIENTSCREEN screen) {
  switch (screen) {
    case SCREENMAINMENU: return OPERATIONSSTATE.MAINMENUSTATUSTEXT;
    case SCREENEDITOR: return CLIENT.EDITORSTATUSTEXT;
    case SCREENMULTIPLAYERLOBBY: return CLIENT.LOBBYSTATUSTEXT;
    case SCREENCAMPAIGNCHART: return CLIENT.CAMPAIGNCHARTSTATUS;
    case SCREENCAMPAIGNEDITOR: return LABEL_GETTEXT(CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS);
    default: return OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  }
}

TEST_F(RefusedTyping, AFieldSaysWhatItTakes) {
  startClient();
  // Typed through the input layer, as the window system hands letters over.
  INPUT_LIVEFORTEST();
  const CLIENTSCREEN screens[] = {SCREENMAINMENU,         SCREENEDITOR,         SCREENMULTIPLAYERLOBBY,
                             SCREENCAMPAIGNCHART,    SCREENCAMPAIGNEDITOR, SCREENOPERATIONS,
                             SCREENENERGYALLOCATION};
  // Each is one letter of two bytes in UTF-8. The field must refuse the letter as a whole, so the
  // text afterwards has to be exactly "Ab" with no stray byte.
  const char* letters[] = {"\xc3\xa9", "\xc3\x9f", "\xd0\x96"};
  WIDGET_STRUCT_* status = LABEL_CREATE("refused_typing_status", "", 0, 0, 0xFFFFFFFF, 1);
  ASSERT_NE(status, nullptr);
  GUI_ADDWIDGET(status);
  // The campaign editor's own widgets are not created here, so its status pointer is aimed at this
  // label. The label belongs to the widget list, not to the pointer.
  CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS = status;
  // The lobby's line is found by its widget name, so a label of that name lets the test see that
  // the sentence is displayed as well as stored.
  WIDGET_STRUCT_* lobbyLine = LABEL_CREATE("multiplayer_status", "", 0, 40, 0xFFFFFFFF, 1);
  ASSERT_NE(lobbyLine, nullptr);
  GUI_ADDWIDGET(lobbyLine);
  WIDGET_STRUCT_* field = nullptr;
  for (const CLIENTSCREEN screen : screens) {
    CLIENT.CURRENTSCREEN = screen;
    frame();
    // The field is made on the screen it belongs to, as a screen makes its own.
    if (field) {
      // Removed before a field with the same id is made for the next screen, so there is never
      // more than one.
      ASSERT_TRUE(GUI_REMOVEWIDGETPTR(field));
    }
    field = TEXTBOX_CREATE("refused_typing_field", "Ab", 10, 10, 200, 30, 0, 0, TEXTBOXSCROLLBARNEVER);
    ASSERT_NE(field, nullptr);
    GUI_ADDWIDGET(field);
    frame();
    for (const char* letter : letters) {
      SCOPED_TRACE(std::to_string(CLIENTSCREENNUMBER(screen)) + " " + letter);
      GUI_SETFOCUS(field);
      // All the status texts are emptied before each letter, so a sentence found afterwards was
      // written by this very frame and not by an earlier letter or screen.
      OPERATIONSSTATE.MAINMENUSTATUSTEXT = OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "";
      CLIENT.EDITORSTATUSTEXT = CLIENT.LOBBYSTATUSTEXT = CLIENT.CAMPAIGNCHARTSTATUS = "";
      ASSERT_TRUE(LABEL_SETTEXT(status, ""));
      FAKEHOST.typed = {letter};
      frame();
      EXPECT_EQ(TEXTBOX_GETTEXT(field), "Ab");
      EXPECT_EQ(statusOf(screen), TEXTBOXREFUSEDTYPINGTEXT);
      if (screen == SCREENMULTIPLAYERLOBBY) {
        EXPECT_EQ(LABEL_GETTEXT(lobbyLine), TEXTBOXREFUSEDTYPINGTEXT) << "shown, not only held";
      }
      // A plain letter types and says nothing.
      ASSERT_TRUE(LABEL_SETTEXT(status, ""));
      OPERATIONSSTATE.MAINMENUSTATUSTEXT = OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "";
      CLIENT.EDITORSTATUSTEXT = CLIENT.LOBBYSTATUSTEXT = CLIENT.CAMPAIGNCHARTSTATUS = "";
      FAKEHOST.typed = {"c"};
      frame();
      // The plain letter lands after "Ab", which shows that the refused letter neither moved the
      // caret nor took the focus from the field.
      EXPECT_EQ(TEXTBOX_GETTEXT(field), "Abc");
      EXPECT_EQ(statusOf(screen), "");
      // Back to the two letters, so that the next refused letter starts from the same text.
      ASSERT_TRUE(TEXTBOX_SETTEXT(field, "Ab", true));
    }
  }
  // A read-only box takes no typing and so refuses none.
  GUI_SETFOCUS(field);
  TEXTBOX_SETREADONLY(field, -1);
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "";
  FAKEHOST.typed = {"\xc3\xa9"};
  frame();
  EXPECT_EQ(TEXTBOX_GETTEXT(field), "Ab");
  // The last screen in the list is the energy screen, so this is the text its status line uses; it
  // was emptied before the last plain letter.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "");
  // The label goes with the widgets when the client is shut down after the test, so the pointer is
  // cleared first and cannot be left dangling for the next one.
  CAMPAIGNSCREEN.CAMPAIGNEDITORSTATUS = nullptr;
}

}  // namespace
