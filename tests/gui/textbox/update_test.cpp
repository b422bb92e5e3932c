// The per-frame update by scripted frames through the GUI core's passes.
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "platform/input.h"
#include "textboxframes.h"

namespace {

class TextBoxUpdateTest : public TextBoxFrameFixture {
 protected:
  void PLACE(int64_t multiline) { TextBoxFrameFixture::PLACE("", multiline); }
};

TEST_F(TextBoxUpdateTest, OneLineFieldTypesAndEnterEndsTyping) {
  PLACE(0);
  ASSERT_EQ(GUI_GETFOCUS(), W);
  TYPE("abc");
  EXPECT_EQ(TEXT(), "abc");
  EXPECT_EQ(ACTIVE_TEXTBOX, W);
  KEY(SCANCODE_BACKSPACE);
  EXPECT_EQ(TEXT(), "ab");
  KEY(SCANCODE_ENTER);
  EXPECT_EQ(TEXT(), "ab");
  EXPECT_EQ(D->ACTIVE, 0);
  TYPE("z");
  EXPECT_EQ(TEXT(), "ab") << "no keys until clicked or refocused";
}

TEST_F(TextBoxUpdateTest, MultiLineEnterInsertsALineFeed) {
  PLACE(-1);
  TYPE("ab");
  KEY(SCANCODE_ENTER);
  EXPECT_EQ(TEXT(), "ab\n");
}

int64_t PRESSMODE = 0;
void updatePressHook(WIDGET_STRUCT_*, int64_t& code) {
  if (PRESSMODE == 0) code = 0;
  if (PRESSMODE == 1 && code == 13) code = 10;
}

TEST_F(TextBoxUpdateTest, KeyPressHookBlocksOrMaps) {
  PLACE(-1);
  ASSERT_TRUE(TEXTBOX_SETKEYPRESSHANDLER(W, updatePressHook));
  PRESSMODE = 0;
  TYPE("abc");
  EXPECT_EQ(TEXT(), "");
  PRESSMODE = 1;
  TYPE("x");
  KEY(SCANCODE_ENTER);
  EXPECT_EQ(TEXT(), "x\n") << "one line feed: Enter's own action is skipped";
}

int64_t updateEventHook(WIDGET_STRUCT_*, int64_t, int64_t) { return 1; }

TEST_F(TextBoxUpdateTest, KeyEventHookStopsTheKeyboardStep) {
  PLACE(-1);
  TYPE("ab");
  TEXTBOX_SETKEYEVENTHANDLER(W, updateEventHook);
  const int64_t last = D->LASTCARET;
  INPUT_MOCKKEY(SCANCODE_BACKSPACE, 1);
  INPUT_MOCKKEYPRESS(SCANCODE_BACKSPACE, 0);
  INPUT_MOCKTEXT("q");
  GUIFIXTUREFRAME();
  INPUT_MOCKTEXT("");
  INPUT_MOCKKEY(SCANCODE_BACKSPACE, 0);
  EXPECT_EQ(TEXT(), "ab");
  EXPECT_EQ(D->LASTCARET, last);
}

std::vector<int64_t> OFFEREDKEYS;
int64_t recordingEventHook(WIDGET_STRUCT_*, int64_t scancode, int64_t) {
  OFFEREDKEYS.push_back(scancode);
  return 0;
}

// The key-event hook is offered every pressed key by its scancode, Escape
// (the first scancode) among them; a key it leaves alone acts as ever.
TEST_F(TextBoxUpdateTest, KeyEventHookIsOfferedEveryKeyEscapeIncluded) {
  PLACE(-1);
  TYPE("ab");
  OFFEREDKEYS.clear();
  TEXTBOX_SETKEYEVENTHANDLER(W, recordingEventHook);
  KEY(SCANCODE_ESCAPE);
  KEY(SCANCODE_BACKSPACE);
  // Each key as often as its frame holds events for it, Escape first.
  std::vector<int64_t> keys;
  for (const int64_t k : OFFEREDKEYS)
    if (keys.empty() || keys.back() != k) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int64_t>{SCANCODE_ESCAPE, SCANCODE_BACKSPACE}));
  EXPECT_EQ(TEXT(), "a") << "a key the hook leaves alone acts";
}

void removingHook(WIDGET_STRUCT_* w, int64_t&) { EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w)); }

TEST_F(TextBoxUpdateTest, HookRemovingTheWidgetStopsRecordAccess) {
  PLACE(-1);
  ASSERT_TRUE(TEXTBOX_SETKEYPRESSHANDLER(W, removingHook));
  TYPE("a");  // under ASan a later record access would be reported here
  EXPECT_EQ(GUI_FINDWIDGET("box"), nullptr);
}

}  // namespace

namespace {

void swallowLeft(WIDGET_STRUCT_*, int64_t& scancode, int64_t&) {
  if (scancode == 75) scancode = 0;
}

TEST_F(TextBoxUpdateTest, KeyDownHookSwallowsLeftUntilRelease) {
  PLACE(-1);
  TYPE("abc");
  ASSERT_TRUE(TEXTBOX_SETKEYDOWNHANDLER(W, swallowLeft));
  INPUT_MOCKKEY(SCANCODE_LEFT, 1);
  INPUT_MOCKKEYPRESS(SCANCODE_LEFT, 0);
  GUIFIXTUREFRAME();
  INPUT_MOCKKEYEVENT(KEYEVENT_REPEAT, SCANCODE_LEFT, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(D->CARET, 3) << "Left is swallowed while held";
  INPUT_MOCKKEY(SCANCODE_LEFT, 0);
  GUIFIXTUREFRAME();
  ASSERT_TRUE(TEXTBOX_SETKEYDOWNHANDLER(W, nullptr));
  KEY(SCANCODE_LEFT);
  EXPECT_EQ(D->CARET, 2) << "after the release Left works again";
}

}  // namespace

namespace {

// Typing, Tab and Enter over a selection pass the insertion's answer on:
// when an allocation fails nothing is inserted and the selection stays.
int64_t UPDATEFAILFROM = -1;
int64_t UPDATEALLOCS = 0;
bool updateFailingHook() { return UPDATEFAILFROM < 0 || ++UPDATEALLOCS < UPDATEFAILFROM; }

TEST_F(TextBoxUpdateTest, AFailedInsertionKeepsTheSelection) {
  struct CASE {
    const char* WHAT;
    int64_t KEY;  // 0: typed text
    const char* AFTER;  // Tab counts its stop from the caret, column 4
  };
  for (CASE c : {CASE{"typing", 0, "hXlo"}, CASE{"Tab", 15, "h lo"}, CASE{"Enter", 28, "h\nlo"}}) {
    SCOPED_TRACE(c.WHAT);
    GUI_RESETFORTEST();  // frees the last case's box
    W = nullptr;
    PLACE(-1);
    D->ACCEPTSTAB = -1;
    W->CONSUMESTAB = -1;
    ASSERT_EQ(TEXTBOX_SETTEXT(W, "hello", true), 1);
    GUIFIXTUREFRAME();
    int64_t failures = 0, successes = 0;
    for (UPDATEFAILFROM = 1; UPDATEFAILFROM < 40; ++UPDATEFAILFROM) {
      EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 1, 2));  // "el"
      if (c.KEY) INPUT_MOCKKEY(c.KEY, 1);
      else INPUT_MOCKTEXT("X");
      INPUT_UPDATE();
      UPDATEALLOCS = 0;
      GUI_SETALLOCATIONHOOK(updateFailingHook);
      TEXTBOX_UPDATE(W);
      GUI_SETALLOCATIONHOOK(nullptr);
      if (c.KEY) INPUT_MOCKKEY(c.KEY, 0);
      INPUT_UPDATE();
      TEXTBOX_UPDATE(W);
      if (TEXT() == "hello") {
        ++failures;
        EXPECT_EQ(D->SELSTART, 1) << UPDATEFAILFROM;
        EXPECT_EQ(D->SELEND, 3) << UPDATEFAILFROM;
        continue;
      }
      EXPECT_EQ(TEXT(), c.AFTER) << UPDATEFAILFROM;
      ++successes;
      TEXTBOX_ENDEDITGROUP(W);
      ASSERT_NE(TEXTBOX_UNDO(W), 0);
      ASSERT_EQ(TEXT(), "hello");
      if (UPDATEALLOCS < UPDATEFAILFROM) break;  // no allocation left to fail
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);
  }
}

}  // namespace
