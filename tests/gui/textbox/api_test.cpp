// The text box's programming interface.
#include <string>

#include "platform/clipboard.h"
#include "textboxfixture.h"

namespace {

// Drives a text box through its public calls and checks both their answers and the fields behind
// them. A test starts with MAKE, which puts a box with the given text behind W and D, and may call
// it again for a fresh start. The clipboard calls name no box, so their state is shared between
// tests; SetUp therefore turns the host clipboard off and empties the local one. The allocation
// hook is shared too and has to be taken off again by the test that sets it.
class TextBoxApiTest : public TextBoxFixture {
 protected:
  void SetUp() override {
    TextBoxFixture::SetUp();
    CLIPBOARD_SETHOSTENABLED(0);
    CLIPBOARD_CLEARLOCAL();
  }
};

// The caret at 1 and the scroll at 3 are set first so that their move to 5 and 0 shows, although
// the same text adds neither an undo step nor a new serial.
TEST_F(TextBoxApiTest, SetTextSameTextKeepsHistoryAndSerialYetMovesTheCaret) {
  MAKE("hello");
  TEXTBOX_COLLAPSESELECTION(D, 1);
  D->SCROLLY = 3;
  const uint32_t serial = D->CHANGESERIAL;
  EXPECT_EQ(TEXTBOX_SETTEXT(W, "hello", false), 1);
  EXPECT_EQ(D->CHANGESERIAL, serial);
  EXPECT_FALSE(TEXTBOX_CANUNDO(W));
  EXPECT_EQ(D->CARET, 5);
  EXPECT_EQ(D->SCROLLY, 0);
  EXPECT_EQ(TEXTBOX_SETTEXT(W, "new", false), 1);
  EXPECT_NE(D->CHANGESERIAL, serial);
  ASSERT_TRUE(TEXTBOX_CANUNDO(W));
  EXPECT_NE(TEXTBOX_UNDO(W), 0);
  EXPECT_EQ(TEXT(), "hello");
  // With true as the last argument the new text also drops the history, so the undo that worked
  // after "new" is gone.
  EXPECT_EQ(TEXTBOX_SETTEXT(W, "other", true), 1);
  EXPECT_FALSE(TEXTBOX_CANUNDO(W));
  EXPECT_EQ(TEXTBOX_SETTEXT(nullptr, "x", true), 0);
}

// A disabled box answers its reading procedures and refuses every one that
// moves, finds or edits; enabled again, each works.
TEST_F(TextBoxApiTest, ADisabledBoxRefusesMovesFindsAndEdits) {
  MAKE("one two one");
  ASSERT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 3));
  // Only the flag changes: the selection stays stored. HASSELECTION answers false while the length
  // is still 3, and the same selection is reported again once the box is enabled.
  W->ENABLED = 0;
  EXPECT_FALSE(TEXTBOX_HASSELECTION(W));
  EXPECT_FALSE(TEXTBOX_SETCURSORPOSITION(W, 5, false));
  EXPECT_FALSE(TEXTBOX_GOTOLINE(W, 1, 2));
  EXPECT_EQ(TEXTBOX_FINDTEXT(W, "two", 0, true, false), -1);
  EXPECT_EQ(TEXTBOX_REPLACEALL(W, "one", "1", true), 0);
  EXPECT_EQ(TEXT(), "one two one");
  EXPECT_EQ(TEXTBOX_GETSELECTIONLENGTH(W), 3);
  W->ENABLED = -1;
  EXPECT_TRUE(TEXTBOX_HASSELECTION(W));
  EXPECT_EQ(TEXTBOX_FINDTEXT(W, "two", 0, true, false), 4);
  EXPECT_EQ(TEXTBOX_REPLACEALL(W, "one", "1", true), 2);
  EXPECT_EQ(TEXT(), "1 two 1");
  EXPECT_TRUE(TEXTBOX_SETCURSORPOSITION(W, 1, false));
}

// The limit is 4,096 bytes. One byte more is refused whole, not cut: the different letters show
// that the earlier placeholder stays.
TEST_F(TextBoxApiTest, PlaceholderLimit) {
  MAKE("");
  EXPECT_TRUE(TEXTBOX_SETPLACEHOLDER(W, std::string(4096, 'p')));
  EXPECT_FALSE(TEXTBOX_SETPLACEHOLDER(W, std::string(4097, 'q')));
  EXPECT_EQ(TEXTBOX_GETPLACEHOLDER(W), std::string(4096, 'p'));
}

TEST_F(TextBoxApiTest, PasswordCharacter) {
  // A one-line box takes no word wrap, so masking and unmasking it leave it
  // on one row.
  MAKE("abc", 0, -1);
  EXPECT_EQ(D->WORDWRAP, 0);
  // 32 and 127 lie just outside the accepted range of 33 to 126. 0 is accepted as well and takes
  // the mask off.
  EXPECT_FALSE(TEXTBOX_SETPASSWORDCHAR(W, 32));
  EXPECT_FALSE(TEXTBOX_SETPASSWORDCHAR(W, 127));
  // The printable characters from "!" to "~", both ends included.
  EXPECT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 33));
  EXPECT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 126));
  EXPECT_EQ(TEXTBOX_GETPASSWORDCHAR(W), 126);
  EXPECT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 42));
  EXPECT_EQ(D->WORDWRAP, 0);
  EXPECT_EQ(TEXTBOX_GETPASSWORDCHAR(W), 42);
  EXPECT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 0));
  EXPECT_EQ(D->WORDWRAP, 0);
  MAKE("abc", -1);
  EXPECT_FALSE(TEXTBOX_SETPASSWORDCHAR(W, 42)) << "multi-line";
}

TEST_F(TextBoxApiTest, SelectionRangeAndGotoLine) {
  MAKE("abcde");
  // The arguments are a start and a length, not an end: 2 and 100 run past the text, so the
  // selection stops at 5. A negative start is refused instead of being clipped.
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 2, 100));
  EXPECT_EQ(D->SELSTART, 2);
  EXPECT_EQ(D->SELEND, 5);
  EXPECT_EQ(D->CARET, 5);
  EXPECT_FALSE(TEXTBOX_SETSELECTIONRANGE(W, -1, 1));
  MAKE("0123456789\nxy");
  EXPECT_FALSE(TEXTBOX_GOTOLINE(W, 3, 1));
  EXPECT_TRUE(TEXTBOX_GOTOLINE(W, 1, 50));
  EXPECT_EQ(D->CARET, 10);
  EXPECT_TRUE(TEXTBOX_GOTOLINE(W, 2, 2));
  EXPECT_EQ(D->CARET, 12);
}

// A column past a line's end stops at its break: never between CR and LF,
// never on the next line.
TEST_F(TextBoxApiTest, GotoLineStopsAtTheBreak) {
  struct Case { const char* what; int64_t line, column; bool ok; int64_t caret; };
  const Case cases[] = {
      {"the first byte", 1, 1, true, 0},
      {"the line's end exactly", 1, 3, true, 2},
      {"one past the end: before the CR", 1, 4, true, 2},
      {"two past the end: still before the CR", 1, 5, true, 2},
      {"behind CR LF", 2, 1, true, 4},
      {"two past the end: before the LF", 2, 5, true, 6},
      {"the last line to the text's end", 3, 3, true, 9},
      {"two past the text's end", 3, 5, true, 9},
      {"a line past the last", 4, 1, false, 8},
      {"column 0", 1, 0, false, 8},
      {"line 0", 0, 1, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MAKE("ab\r\ncd\nef");
    // Offset 8 is where no accepted row ends up, so a caret still at 8 shows that a refused call
    // left it alone.
    TEXTBOX_COLLAPSESELECTION(D, 8);
    EXPECT_EQ(TEXTBOX_GOTOLINE(W, c.line, c.column), c.ok);
    EXPECT_EQ(D->CARET, c.caret);
  }
}

TEST_F(TextBoxApiTest, LineColumnAroundCrLf) {
  MAKE("ab\r\ncd");
  int64_t line = 0, column = 0;
  for (int64_t caret : {3, 4}) {
    TEXTBOX_COLLAPSESELECTION(D, caret);
    D->CARET = caret;  // between CR and LF is no character boundary for the setter
    // The caret was written past the setter, so the kept line and column must be dropped or the
    // call could answer for the earlier place.
    D->LINECOLVALID = 0;
    ASSERT_TRUE(TEXTBOX_GETLINECOLUMN(W, &line, &column));
    EXPECT_EQ(line, 2) << caret;
    EXPECT_EQ(column, 1) << caret;
  }
  TEXTBOX_COLLAPSESELECTION(D, 6);
  ASSERT_TRUE(TEXTBOX_GETLINECOLUMN(W, &line, &column));
  EXPECT_EQ(column, 3);
  TEXTBOX_COLLAPSESELECTION(D, 5);  // through the cache, backwards
  ASSERT_TRUE(TEXTBOX_GETLINECOLUMN(W, &line, &column));
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 2);
}

// The last two arguments are match case and wrap. A search from 7 starts behind the second match
// at 6, so it finds the first one at 1 only by wrapping. A hit is selected with the caret at its
// end.
TEST_F(TextBoxApiTest, FindText) {
  MAKE("xabc yabc");
  EXPECT_EQ(TEXTBOX_FINDTEXT(W, "ABC", 0, false, false), 1);
  EXPECT_EQ(D->SELSTART, 1);
  EXPECT_EQ(D->CARET, 4);
  EXPECT_EQ(TEXTBOX_FINDTEXT(W, "ABC", 0, true, false), -1);
  EXPECT_EQ(TEXTBOX_FINDTEXT(W, "abc", 7, false, true), 1) << "wraps to the first";
  EXPECT_EQ(TEXTBOX_FINDTEXT(W, "abc", 7, false, false), -1);
  EXPECT_EQ(TEXTBOX_FINDTEXT(W, "", 0, false, false), -1);
}

// Matches do not overlap: "aaaa" holds "aa" at 0 and 2, which gives two replacements. One undo
// takes back a whole run.
TEST_F(TextBoxApiTest, ReplaceAll) {
  MAKE("aaaa");
  EXPECT_EQ(TEXTBOX_REPLACEALL(W, "aa", "b", true), 2);
  EXPECT_EQ(TEXT(), "bb");
  EXPECT_EQ(D->CARET, 2);
  MAKE("aaa");
  EXPECT_EQ(TEXTBOX_REPLACEALL(W, "A", "", false), 3);
  EXPECT_EQ(TEXT(), "");
  EXPECT_EQ(D->CARET, 0);
  EXPECT_NE(TEXTBOX_UNDO(W), 0);
  EXPECT_EQ(TEXT(), "aaa");
  // Three replacements would make 6 bytes. A single one would just fit in 4, yet none is made: the
  // run is done whole or not at all.
  D->INPUTLIMIT = 4;
  EXPECT_EQ(TEXTBOX_REPLACEALL(W, "a", "bb", true), 0) << "grows past the limit";
  EXPECT_EQ(TEXT(), "aaa");
}

TEST_F(TextBoxApiTest, ClipboardRules) {
  MAKE("secret", 0);
  CLIPBOARD_SETTEXT("before");
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 42));
  EXPECT_TRUE(TEXTBOX_SELECTALL(W));
  EXPECT_FALSE(TEXTBOX_COPY(W));
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "before");
  MAKE("hello", 0);
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 1, 3));
  D->READONLY = -1;
  EXPECT_TRUE(TEXTBOX_COPY(W)) << "copy works read-only";
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "ell");
  EXPECT_FALSE(TEXTBOX_CUT(W));
  EXPECT_FALSE(TEXTBOX_PASTE(W));
  D->READONLY = 0;
  EXPECT_TRUE(TEXTBOX_CUT(W));
  EXPECT_EQ(TEXT(), "ho");
  CLIPBOARD_SETTEXT("a\nb");
  EXPECT_TRUE(TEXTBOX_PASTE(W));
  EXPECT_EQ(TEXT(), "ha\nbo") << "unfiltered, also in a one-line box";
  MAKE("abc", 0);
  // Three bytes are used, so two are left: exactly the accented character, and the x behind it is
  // dropped.
  D->INPUTLIMIT = 5;
  CLIPBOARD_SETTEXT("\xC3\xA9xyz");
  EXPECT_TRUE(TEXTBOX_PASTE(W));
  EXPECT_EQ(TEXT(), "abc\xC3\xA9") << "only what fits in 2 bytes";
}

int64_t FAILFROM = -1;
int64_t ALLOCS = 0;
// Answers true to let an allocation through. Counting from 1, the one numbered FAILFROM and all
// later ones fail; a negative FAILFROM lets all through.
bool failingHook() { return ++ALLOCS < FAILFROM || FAILFROM < 0; }

TEST_F(TextBoxApiTest, PasteWithAFailingAllocationKeepsTheSelection) {
  MAKE("hello", 0);
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 1, 2));
  CLIPBOARD_SETTEXT("XYZ");
  bool failed = false;
  for (FAILFROM = 1; FAILFROM < 20 && !failed; ++FAILFROM) {
    ALLOCS = 0;
    GUI_SETALLOCATIONHOOK(failingHook);
    const bool ok = TEXTBOX_PASTE(W);
    // Taken off before the checks, so that the undo and the new selection below do not run with
    // failing allocations.
    GUI_SETALLOCATIONHOOK(nullptr);
    // A paste may succeed in spite of a failed allocation, but then its result must be complete.
    // It is undone and the selection set again, so that the next round starts from the same state.
    if (ok) {
      EXPECT_EQ(TEXT(), "hXYZlo");
      ASSERT_NE(TEXTBOX_UNDO(W), 0);
      EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 1, 2));
      continue;
    }
    failed = true;
    EXPECT_EQ(TEXT(), "hello");
    EXPECT_EQ(D->SELSTART, 1);
    EXPECT_EQ(D->SELEND, 3);
  }
  EXPECT_TRUE(failed);
}

TEST_F(TextBoxApiTest, InsertAndReplaceSelection) {
  MAKE("hello");
  std::string text = "J";
  EXPECT_FALSE(TEXTBOX_REPLACESELECTION(W, text)) << "no selection";
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 1));
  EXPECT_TRUE(TEXTBOX_REPLACESELECTION(W, text));
  EXPECT_EQ(TEXT(), "Jello");
  EXPECT_TRUE(TEXTBOX_INSERTATSELECTION(W, "!"));
  EXPECT_EQ(TEXT(), "J!ello");
  D->INPUTLIMIT = 7;
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 1));
  // Room is the limit less the text plus the selected bytes: 7 - 6 + 1 = 2. The call shortens the
  // string it is given, so it needs a variable of its own.
  std::string longer = "abcd";
  EXPECT_TRUE(TEXTBOX_REPLACESELECTION(W, longer));
  EXPECT_EQ(longer, "ab") << "the caller's text is cut";
  EXPECT_EQ(TEXT(), "ab!ello");
}

}  // namespace
