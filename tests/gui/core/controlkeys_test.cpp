/*
 * Drives mocked keys through a focused button and checks three things: which raw codes reach its
 * key-down and key-up handlers, what the input layer shows after a handler changes a code, and
 * whether the widget's own update still runs. The handlers record into the static members of
 * KEYLOG, which the fixture resets before each test. A test chooses the handler's answer, mocks
 * the key events, runs a frame and then reads the log, so the mocking has to come before the frame
 * that is to deliver it. The tests that call CONTROL_UPDATEWITHKEYNOTIFICATIONS directly pass
 * KEYLOG::UPDATE as the update and count its runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/controlkeys.h"
#include "gui/core/navigation.h"
#include "support/guitest.h"

namespace {

struct KEYLOG {
  static inline std::vector<int64_t> DOWN, UP;
  static inline int64_t CLICKS = 0;
  static inline int64_t MAPTO = -1;  // the code a key-down handler answers, -1 unchanged
  static inline int64_t FROM = -1;   // only this raw code is remapped
  static inline int64_t UPDATES = 0;
  static void CLICK(WIDGET_STRUCT_*) { ++CLICKS; }
  static void DOWNHANDLER(WIDGET_STRUCT_*, int64_t* code, int64_t*) {
    DOWN.push_back(*code);
    // The raw code is logged before this line overwrites it, so DOWN holds what arrived and not
    // what was answered. 0 passes the test and is a real answer, the one that swallows a key; only
    // a negative MAPTO leaves the code alone. With FROM at -1 each code is remapped.
    if (MAPTO >= 0 && (FROM < 0 || *code == FROM)) *code = MAPTO;
  }
  static void UPHANDLER(WIDGET_STRUCT_*, int64_t* code, int64_t*) { UP.push_back(*code); }
  static void REMOVESELF(WIDGET_STRUCT_* w, int64_t* code, int64_t*) {
    DOWN.push_back(*code);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
  static void DISABLESELF(WIDGET_STRUCT_* w, int64_t* code, int64_t*) {
    DOWN.push_back(*code);
    EXPECT_TRUE(GUI_SETENABLED(w, 0));
  }
  static void UPDATE(WIDGET_STRUCT_*) { ++UPDATES; }
};

class ControlKeys : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The setting is global, so TearDown puts it back to true for whatever runs next in the same
    // process.
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);
    // Static members outlive the fixture object, so without this reset one test's log and answers
    // would carry into the next.
    KEYLOG::DOWN.clear();
    KEYLOG::UP.clear();
    KEYLOG::CLICKS = 0;
    KEYLOG::MAPTO = -1;
    KEYLOG::FROM = -1;
    KEYLOG::UPDATES = 0;
  }
  void TearDown() override {
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(true);
    GuiTest::TearDown();
  }
  // A focused button with both handlers.
  static WIDGET_STRUCT_* focusedButton(CONTROLKEYHANDLER down = KEYLOG::DOWNHANDLER) {
    WIDGET_STRUCT_* w = BUTTON_CREATE("b", "B", 10, 10, 50, 20, KEYLOG::CLICK);
    GUI_ADDWIDGET(w);
    EXPECT_TRUE(BUTTON_SETKEYDOWNHANDLER(w, down));
    EXPECT_TRUE(BUTTON_SETKEYUPHANDLER(w, KEYLOG::UPHANDLER));
    // This frame runs before the focus is set and before the caller mocks a key, so the logs are
    // still empty when the helper returns.
    GUIFIXTUREFRAME();
    GUI_SETFOCUS(w);
    return w;
  }
};

TEST_F(ControlKeys, ASwallowedKeyStaysHiddenUntilItsRelease) {
  KEYLOG::MAPTO = 0;
  focusedButton();
  INPUT_MOCKKEY(GUI_KEYENTER, 1);  // the host's press of a held key
  GUIFIXTUREFRAME();
  EXPECT_EQ(KEYLOG::CLICKS, 0);  // the button's own reader saw no Enter
  EXPECT_EQ(KEYLOG::DOWN, std::vector<int64_t>{GUI_KEYENTER});
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(GUI_KEYENTER));
  EXPECT_FALSE(INPUT_KEYPRESSED(GUI_KEYENTER));
  // From here the handler no longer swallows anything. The key staying hidden in the next frame
  // therefore comes from the state kept since its press, not from a new answer.
  KEYLOG::MAPTO = -1;
  GUIFIXTUREFRAME();  // still held: still hidden
  EXPECT_FALSE(INPUT_KEYPRESSED(GUI_KEYENTER));
  // The release reaches the up handler with the raw code and ends the hiding. Without it the
  // second press below would still belong to the swallowed one.
  INPUT_MOCKKEY(GUI_KEYENTER, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(KEYLOG::UP, std::vector<int64_t>{GUI_KEYENTER});
  INPUT_MOCKKEY(GUI_KEYENTER, 1);
  GUIFIXTUREFRAME();
  EXPECT_EQ(KEYLOG::CLICKS, 1);  // a new press is seen again
}

TEST_F(ControlKeys, UpTurnedIntoDownIsSeenAsDown) {
  KEYLOG::MAPTO = GUI_KEYDOWN;
  focusedButton();
  INPUT_MOCKKEY(GUI_KEYUP, 1);
  GUIFIXTUREKEYFRAME(GUI_KEYUP);
  EXPECT_TRUE(INPUT_KEYPRESSEVENT(GUI_KEYDOWN));
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(GUI_KEYUP));
  // Turned into Space, the button's own reader activates it.
  KEYLOG::MAPTO = GUI_KEYSPACE;
  // Up is released in a frame of its own, so the next frame has only the A press to turn into
  // Space.
  INPUT_MOCKKEY(GUI_KEYUP, 0);
  GUIFIXTUREFRAME();
  INPUT_MOCKKEY(SCANCODE_A, 1);
  GUIFIXTUREKEYFRAME(SCANCODE_A);
  EXPECT_EQ(KEYLOG::CLICKS, 1);
}

TEST_F(ControlKeys, AHandlerThatRemovesItsWidgetEndsProcessing) {
  focusedButton(KEYLOG::REMOVESELF);
  // Three events wait for one frame. The first call removes the widget, so neither the press of S
  // nor the release of A may reach a handler, and DOWN holds the single code 30.
  INPUT_MOCKKEYPRESS(SCANCODE_A, 0);
  INPUT_MOCKKEYPRESS(SCANCODE_S, 0);
  INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, SCANCODE_A, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(KEYLOG::DOWN, std::vector<int64_t>{30});
  EXPECT_TRUE(KEYLOG::UP.empty());
  EXPECT_EQ(GUI_FINDWIDGET("b"), nullptr);
}

TEST_F(ControlKeys, PressesRepeatsAndReleases) {
  focusedButton();
  INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, SCANCODE_A, 'a', 0);
  // A second press without a release between is not folded into the first, and a repeat counts as
  // a key-down too, which makes three entries of 30. The release of S is reported although no
  // press of S came before it.
  INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, SCANCODE_A, 'a', 0);
  INPUT_MOCKKEYEVENT(KEYEVENT_REPEAT, SCANCODE_A, 'a', 0);
  INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, SCANCODE_S, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(KEYLOG::DOWN, (std::vector<int64_t>{30, 30, 30}));
  EXPECT_EQ(KEYLOG::UP, std::vector<int64_t>{31});
}

TEST_F(ControlKeys, AWidgetDisabledInItsHandlerGetsNoUpdateAndNoKeyUp) {
  WIDGET_STRUCT_* w = focusedButton(KEYLOG::DISABLESELF);
  // Enter would click the button if its own reader ran, so CLICKS staying 0 shows that the update
  // was skipped once the handler had disabled the widget.
  INPUT_MOCKKEYPRESS(GUI_KEYENTER, 0);
  INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, SCANCODE_S, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(KEYLOG::DOWN.size(), 1u);
  EXPECT_EQ(KEYLOG::CLICKS, 0);
  EXPECT_TRUE(KEYLOG::UP.empty());
  // The shared form: the update is skipped too.
  EXPECT_TRUE(GUI_SETENABLED(w, 1));
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(w);
  auto* b = static_cast<BUTTONDATA*>(w->DATA);
  INPUT_MOCKKEYPRESS(SCANCODE_A, 0);
  INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, SCANCODE_S, 0, 0);
  // Only the input and the layout are brought up to date here. A whole frame would run the
  // button's own key handling before the direct call below.
  INPUT_UPDATE();
  GUI_RESOLVELAYOUT();
  KEYLOG::UP.clear();
  // The button's record and handlers are passed with a counting update in place of its own, so
  // UPDATES shows directly whether the middle step was reached.
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, b, b->KEYDOWNHANDLER, b->KEYUPHANDLER, BUTTON_KEY_EVENT_DEPTH,
                                     KEYLOG::UPDATE);
  EXPECT_EQ(KEYLOG::UPDATES, 0);
  EXPECT_TRUE(KEYLOG::UP.empty());
}

TEST_F(ControlKeys, WithoutHandlersOrFocusTheUpdateRunsPlainly) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  int64_t record = 0, counter = 0;
  CONTROLKEYHANDLER none = nullptr, down = KEYLOG::DOWNHANDLER, up = KEYLOG::UPHANDLER;
  INPUT_MOCKKEYPRESS(SCANCODE_A, 0);
  INPUT_UPDATE();
  GUI_RESOLVELAYOUT();
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, &record, none, none, counter, KEYLOG::UPDATE);  // no handlers
  EXPECT_EQ(KEYLOG::UPDATES, 1);
  // The A press is waiting, but without focus it is not replayed: the update runs and DOWN stays
  // empty.
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, &record, down, up, counter, KEYLOG::UPDATE);  // not focused
  EXPECT_EQ(KEYLOG::UPDATES, 2);
  EXPECT_TRUE(KEYLOG::DOWN.empty());
  // Focused, with its record: the replays run around the update.
  void* own = w->DATA;
  // The record passed to the call must be the one the widget holds, so DATA points at the local
  // for now. It is put back at the end, before the local goes out of scope.
  w->DATA = &record;
  GUI_SETFOCUS(w);
  // No INPUT_UPDATE has run since the press was mocked, so the same A press is still there to
  // replay.
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, &record, down, up, counter, KEYLOG::UPDATE);
  EXPECT_EQ(KEYLOG::UPDATES, 3);
  EXPECT_EQ(KEYLOG::DOWN, std::vector<int64_t>{30});
  // From inside a handler of the kind (the counter is set) nothing runs.
  counter = 1;
  // A nonzero counter holds back the update as well as the handlers, unlike the case without
  // focus, so UPDATES stays at 3.
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, &record, down, up, counter, KEYLOG::UPDATE);
  EXPECT_EQ(KEYLOG::UPDATES, 3);
  EXPECT_FALSE(CONTROL_KEYNOTIFICATIONS(w, &record, down, false, counter));
  w->DATA = own;
}

TEST_F(ControlKeys, ACodeOutsideTheKeyRangeStopsTheReplay) {
  // 300 is refused as a key code, whereas 0 is taken as a swallow. The replay ends at the first
  // such answer, so the press and the release of S are never reported.
  KEYLOG::MAPTO = 300;
  focusedButton();
  INPUT_MOCKKEYPRESS(SCANCODE_A, 0);
  INPUT_MOCKKEYPRESS(SCANCODE_S, 0);
  INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, SCANCODE_S, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(KEYLOG::DOWN, std::vector<int64_t>{30});
  EXPECT_TRUE(KEYLOG::UP.empty());
}

}  // namespace

namespace {

// A key target taken in one frame is the current one only in that frame:
// the same focused, shown and enabled widget taken a frame earlier is not.
TEST_F(ControlKeys, AKeyTargetHoldsOnlyForItsOwnFrame) {
  WIDGET_STRUCT_* w = focusedButton();
  GUIFIXTUREFRAME();
  const int64_t serial = INPUT_FRAMESERIAL();
  EXPECT_TRUE(CONTROL_KEYTARGETISCURRENT(w, w->DATA, w->REGISTRYID, serial));
  GUIFIXTUREFRAME();
  // Had the serial not advanced, the check below would ask about the same frame and prove nothing,
  // so the test stops here.
  ASSERT_NE(INPUT_FRAMESERIAL(), serial);
  EXPECT_FALSE(CONTROL_KEYTARGETISCURRENT(w, w->DATA, w->REGISTRYID, serial)) << "taken a frame earlier";
  EXPECT_TRUE(CONTROL_KEYTARGETISCURRENT(w, w->DATA, w->REGISTRYID, INPUT_FRAMESERIAL()));
}

}  // namespace
