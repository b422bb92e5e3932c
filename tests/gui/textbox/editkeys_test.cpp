// The editing keys, driven by scripted input frames.
#include <string>

#include "platform/clipboard.h"
#include "platform/input.h"
#include "textboxfixture.h"

namespace {

// Drives the box's key handlers with mocked input. PRESS plays a whole key stroke, while STEP runs
// one frame and leaves the keys as they are, for tests that hold a key down.
class EditKeysTest : public TextBoxFixture {
 protected:
  void SetUp() override {
    TextBoxFixture::SetUp();
    // With the host clipboard off and the local one emptied, the shortcut tests depend neither on
    // the desktop's clipboard nor on what an earlier test copied.
    CLIPBOARD_SETHOSTENABLED(0);
    CLIPBOARD_CLEARLOCAL();
  }
  // A frame with one key pressed (and released after it).
  void PRESS(int64_t scancode, int64_t modifiers = 0) {
    if (modifiers & KEYMODIFIER_CTRL) INPUT_MOCKKEY(SCANCODE_CTRL, 1);
    if (modifiers & KEYMODIFIER_SHIFT) INPUT_MOCKKEY(SCANCODE_LEFTSHIFT, 1);
    // A press is mocked twice over, as the key's held state and as an event in the queue.
    // Modifiers too are set both as held keys and in the event.
    INPUT_MOCKKEY(scancode, 1);
    INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, scancode, 0, modifiers);
    STEP();
    INPUT_MOCKKEY(scancode, 0);
    INPUT_MOCKKEY(SCANCODE_CTRL, 0);
    INPUT_MOCKKEY(SCANCODE_LEFTSHIFT, 0);
    // The release gets a frame of its own, in which the latch is refreshed but no handler runs.
    // Without it the next PRESS of the same key could look like one long hold.
    INPUT_UPDATE();
    TEXTBOX_REFRESHKEYLATCH(D);
  }
  // Result of the Tab handler in the last STEP: -1 when it took the key, 0 when it left it alone.
  int64_t TAB = 0;
  int64_t CONTROL = 0;
  // Input is updated first and the latch refreshed from it before any handler looks at the keys.
  // The handlers are called directly, so typed characters do not pass through here.
  void STEP() {
    INPUT_UPDATE();
    TEXTBOX_REFRESHKEYLATCH(D);
    CONTROL = TEXTBOX_HANDLECONTROLINPUT(W, D);
    TAB = TEXTBOX_HANDLETABINPUT(W, D);
    TEXTBOX_HANDLEDELETIONINPUT(W, D);
    TEXTBOX_HANDLENAVIGATIONINPUT(W, D);
  }
  // Counts by undoing until nothing is left, which uses up the history and changes the text. Check
  // the text before calling it.
  int64_t UNDOSTEPS() {
    int64_t n = 0;
    while (TEXTBOX_UNDO(W) != 0) ++n;
    return n;
  }
};

// Backspace at the start and Delete at the end remove nothing. An undo step for them would make
// the next undo seem to do nothing.
TEST_F(EditKeysTest, DeletionAtTheEdgesOpensNoStep) {
  MAKE("ab");
  TEXTBOX_COLLAPSESELECTION(D, 0);
  PRESS(SCANCODE_BACKSPACE);
  TEXTBOX_COLLAPSESELECTION(D, 2);
  PRESS(SCANCODE_DELETE);
  EXPECT_EQ(TEXT(), "ab");
  EXPECT_FALSE(TEXTBOX_CANUNDO(W));
}

// A text over the history's 2 MiB budget takes no undo snapshot; typing,
// Backspace, Delete and Enter still act, without an undo step.
TEST_F(EditKeysTest, KeysEditTextsTooLongForTheHistory) {
  // Ten bytes over the budget, so the text stays too long even after the three-byte deletions
  // below.
  const std::string big(static_cast<size_t>(TEXTBOX_HISTORYBUDGET) + 10, 'a');
  struct Case {
    const char* what;
    int64_t scancode;  // 0: type "x"
    bool selection;
    int64_t change;
  } cases[] = {
      {"typing", 0, false, +1},
      {"typing over a selection", 0, true, -2},
      {"Backspace", SCANCODE_BACKSPACE, false, -1},
      {"Backspace on a selection", SCANCODE_BACKSPACE, true, -3},
      {"Delete", SCANCODE_DELETE, false, -1},
      {"Delete on a selection", SCANCODE_DELETE, true, -3},
      {"Enter", SCANCODE_ENTER, false, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(MAKE(big), nullptr);
    TEXTBOX_COLLAPSESELECTION(D, 100);
    // Selects bytes 100 to 103. Typing over them removes three and adds one, which is the -2 in
    // the table.
    if (c.selection) TEXTBOX_EXTENDSELECTION(D, 103);
    if (c.scancode == 0) {
      // Typed text needs the full update of an active box, which STEP does not run. The mocked
      // text is emptied afterwards so that the next case does not type it again.
      D->ACTIVE = 1;
      INPUT_MOCKTEXT("x");
      INPUT_UPDATE();
      TEXTBOX_UPDATE(W);
      INPUT_MOCKTEXT("");
      INPUT_UPDATE();
    } else {
      PRESS(c.scancode);
    }
    EXPECT_EQ(D->TEXT.LENGTH, static_cast<int64_t>(big.size()) + c.change);
    EXPECT_FALSE(TEXTBOX_CANUNDO(W));
  }
}

// MAKE leaves the caret at the end, so ten Backspaces take 13 bytes down to 3, all in one undo
// step. In the second part Backspace removes the b and Delete the c, and the change of key opens a
// second step.
TEST_F(EditKeysTest, BackspacesGroupAndDeleteStartsANewStep) {
  MAKE("0123456789abc");
  for (int i = 0; i < 10; ++i) PRESS(SCANCODE_BACKSPACE);
  EXPECT_EQ(TEXT(), "012");
  EXPECT_EQ(UNDOSTEPS(), 1);
  MAKE("abcd");
  TEXTBOX_COLLAPSESELECTION(D, 2);
  PRESS(SCANCODE_BACKSPACE);
  PRESS(SCANCODE_DELETE);
  EXPECT_EQ(TEXT(), "ad");
  EXPECT_EQ(UNDOSTEPS(), 2);
}

// Backspace takes the character before the caret wherever the caret is past
// the first position, the first character included, and the line and
// column the box then reports are those of the caret's new place, whether
// or not they were asked for before the key.
TEST_F(EditKeysTest, BackspaceTakesTheCharacterBeforeTheCaret) {
  struct Case {
    const char* what;
    int64_t caret;
    bool askedBefore;
    const char* text;
    int64_t caretAfter, line, column;
  } cases[] = {
      {"just after the first character", 1, true, "b\ncdef", 0, 1, 1},
      {"just after the first character, not asked", 1, false, "b\ncdef", 0, 1, 1},
      {"at the start", 0, true, "ab\ncdef", 0, 1, 1},
      {"inside the second line", 5, true, "ab\ncef", 4, 2, 2},
      {"inside the second line, not asked", 5, false, "ab\ncef", 4, 2, 2},
      {"at the second line's second column", 4, true, "ab\ndef", 3, 2, 1},
      {"at the second line's start", 3, true, "abcdef", 2, 1, 3},
      {"at the end", 7, true, "ab\ncde", 6, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MAKE("ab\ncdef");
    TEXTBOX_COLLAPSESELECTION(D, c.caret);
    int64_t line = 0, column = 0;
    if (c.askedBefore) {
      // Asking first lets the box remember the caret's line and column, so the key has to move or
      // drop them. The cases that do not ask show that the answer is also right without that.
      ASSERT_TRUE(TEXTBOX_GETLINECOLUMN(W, &line, &column));
    }
    PRESS(SCANCODE_BACKSPACE);
    EXPECT_EQ(TEXT(), c.text);
    EXPECT_EQ(TEXTBOX_GETCURSORPOSITION(W), c.caretAfter);
    ASSERT_TRUE(TEXTBOX_GETLINECOLUMN(W, &line, &column));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(TEXTBOX_CANUNDO(W) != 0, c.caret > 0) << "a Backspace that took nothing left an undo step";
  }
}

// Tab fills up to the next multiple of the indent width: from column 0 four blanks, from 2 only
// two, and from 4, already on a stop, four again.
TEST_F(EditKeysTest, TabToTheNextStop) {
  struct CASE {
    int64_t CARET;
    size_t SPACES;
  };
  for (CASE c : {CASE{0, 4}, CASE{2, 2}, CASE{4, 4}}) {
    MAKE("abcd");
    D->ACCEPTSTAB = -1;
    D->INDENTWIDTH = 4;
    TEXTBOX_COLLAPSESELECTION(D, c.CARET);
    PRESS(SCANCODE_TAB);
    EXPECT_EQ(TAB, -1);
    EXPECT_EQ(TEXT(), std::string("abcd").insert(static_cast<size_t>(c.CARET), c.SPACES, ' ')) << c.CARET;
  }
  MAKE("abcd");
  D->ACCEPTSTAB = -1;
  PRESS(SCANCODE_TAB, KEYMODIFIER_SHIFT);
  EXPECT_EQ(TAB, 0) << "Shift+Tab is never taken";
  PRESS(SCANCODE_TAB, KEYMODIFIER_CTRL);
  EXPECT_EQ(TAB, 0) << "Ctrl+Tab is never taken";
  // Read-only and one-line boxes leave Tab alone even with ACCEPTSTAB set, so the key remains free
  // for other uses.
  D->READONLY = -1;
  PRESS(SCANCODE_TAB);
  EXPECT_EQ(TAB, 0);
  MAKE("abcd", 0);
  D->ACCEPTSTAB = -1;
  PRESS(SCANCODE_TAB);
  EXPECT_EQ(TAB, 0) << "one-line";
  EXPECT_EQ(TEXT(), "abcd");
}

TEST_F(EditKeysTest, ShortcutsInReadOnlyAndPasswordBoxes) {
  MAKE("hello");
  D->READONLY = -1;
  PRESS(SCANCODE_A, KEYMODIFIER_CTRL);
  EXPECT_EQ(TEXTBOX_GETSELECTEDTEXT(W), "hello");
  PRESS(SCANCODE_C, KEYMODIFIER_CTRL);
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "hello");
  // The text serves twice. Pasting it into the read-only box would show in the text, and the
  // password box's copy would overwrite it, so "zz" must survive to the end of the test.
  CLIPBOARD_SETTEXT("zz");
  PRESS(SCANCODE_X, KEYMODIFIER_CTRL);
  PRESS(SCANCODE_V, KEYMODIFIER_CTRL);
  EXPECT_EQ(TEXT(), "hello");
  MAKE("secret", 0);
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 42));
  PRESS(SCANCODE_A, KEYMODIFIER_CTRL);
  PRESS(SCANCODE_C, KEYMODIFIER_CTRL);
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "zz") << "nothing copied from a password box";
}

// In a one-line box Enter adds no text and makes the box inactive. In a multi-line box with
// AUTOINDENT the new line repeats the two leading blanks of the line it leaves.
TEST_F(EditKeysTest, EnterInOneLineAndMultiLineBoxes) {
  MAKE("ab", 0);
  D->ACTIVE = -1;
  PRESS(SCANCODE_ENTER);
  EXPECT_EQ(TEXT(), "ab");
  EXPECT_EQ(D->ACTIVE, 0);
  MAKE("  ab");
  D->AUTOINDENT = -1;
  PRESS(SCANCODE_ENTER);
  EXPECT_EQ(TEXT(), "  ab\n  ");
}

TEST_F(EditKeysTest, RightAtTheEndWithAndWithoutVirtualSpace) {
  MAKE("ab");
  // The key stays held for the whole test, so each later STEP sees a repeat event and not a fresh
  // press. PRESS would release it in between.
  INPUT_MOCKKEY(SCANCODE_RIGHT, 1);
  INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, SCANCODE_RIGHT, 0, 0);
  STEP();
  for (int i = 0; i < 3; ++i) {
    INPUT_MOCKKEYEVENT(KEYEVENT_REPEAT, SCANCODE_RIGHT, 0, 0);
    STEP();
  }
  EXPECT_EQ(D->CARET, 2);
  EXPECT_EQ(D->CARETVIRTUAL, 0);
  // Until now the repeats stopped at the text's end. With virtual space the byte position still
  // stays at 2 and only the virtual column grows, so moving there adds no blanks to the text.
  D->VIRTUALSPACE = -1;
  for (int i = 0; i < 3; ++i) {
    INPUT_MOCKKEYEVENT(KEYEVENT_REPEAT, SCANCODE_RIGHT, 0, 0);
    STEP();
  }
  EXPECT_EQ(D->CARET, 2);
  EXPECT_EQ(D->CARETVIRTUAL, 3) << "one column per repeat";
  EXPECT_EQ(TEXT(), "ab");
}

// A nonzero answer means the handler has taken the key and the box must not act on it.
int64_t takeLeft(WIDGET_STRUCT_*, int64_t scancode) { return scancode == 75 ? 1 : 0; }

TEST_F(EditKeysTest, NavigationHookTakesLeft) {
  MAKE("abcd");
  ASSERT_TRUE(TEXTBOX_BEGINEDIT(W, 1));
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
  // The arguments are start and length, so the selection runs from 1 to 3.
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 1, 2));
  ASSERT_TRUE(TEXTBOX_BEGINEDIT(W, 1));
  const int64_t group = D->EDITGROUPKIND;
  TEXTBOX_SETNAVIGATIONHANDLER(W, takeLeft);
  // Left would normally drop the selection and move the caret. Since the hook takes it, the
  // selection and the open edit group must both be left as they were.
  PRESS(SCANCODE_LEFT);
  EXPECT_EQ(D->SELSTART, 1);
  EXPECT_EQ(D->SELEND, 3);
  EXPECT_EQ(D->EDITGROUPKIND, group) << "the open group stays";
  PRESS(SCANCODE_RIGHT);
  // With a selection, Right goes to its end at 3 and not one character further to 4.
  EXPECT_EQ(D->CARET, 3) << "Right is not taken";
}

// Positions count from 1 and the copy overwrites in place without ever lengthening the
// destination. Two bytes at position 6 of six would need a seventh, so the call returns 0, while a
// count of 0 succeeds and changes nothing.
TEST_F(EditKeysTest, CopyTextRange) {
  std::string dest = "abcdef";
  EXPECT_EQ(TEXTBOX_COPYTEXTRANGE(dest, 2, "XY", 1, 0), -1);
  EXPECT_EQ(dest, "abcdef");
  EXPECT_EQ(TEXTBOX_COPYTEXTRANGE(dest, 0, "XY", 1, 1), 0);
  EXPECT_EQ(TEXTBOX_COPYTEXTRANGE(dest, 6, "XY", 1, 2), 0) << "past the destination";
  EXPECT_EQ(TEXTBOX_COPYTEXTRANGE(dest, 2, "XY", 1, 2), -1);
  EXPECT_EQ(dest, "aXYdef");
}

}  // namespace
