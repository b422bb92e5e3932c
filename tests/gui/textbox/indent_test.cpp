// Block indent and unindent.
#include "textboxfixture.h"

namespace {

class IndentTest : public TextBoxFixture {};

TEST_F(IndentTest, ThreeSelectedLinesKeepTheirSelection) {
  MAKE("abcd\nefgh\nijkl\nmnop");
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 2, 10));  // "cd\nefgh\nij"
  ASSERT_TRUE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "    abcd\n    efgh\n    ijkl\nmnop");
  EXPECT_EQ(D->SELSTART, 6);
  EXPECT_EQ(D->SELEND, 24);
  EXPECT_EQ(TEXTBOX_GETSELECTEDTEXT(W), "cd\n    efgh\n    ij");
  EXPECT_NE(TEXTBOX_UNDO(W), 0);
  EXPECT_EQ(TEXT(), "abcd\nefgh\nijkl\nmnop") << "one undo takes it all back";
}

// An indent maps the selection onto real characters: an anchor held past
// its line's end in virtual space lands on that line's new end with no
// column beyond it, and the selection starts there.
TEST_F(IndentTest, TheAnchorKeepsNoVirtualColumn) {
  MAKE("ab\ncd");
  TEXTBOX_SETVIRTUALSPACE(W, -1);
  ASSERT_EQ(D->WORDWRAP, 0);
  TEXTBOX_COLLAPSESELECTIONAT(D, 2, 3);  // three columns past "ab"
  TEXTBOX_EXTENDSELECTION(D, 4);
  ASSERT_EQ(D->ANCHORVIRTUAL, 3);
  ASSERT_TRUE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "    ab\n    cd");
  EXPECT_EQ(D->ANCHOR, 6);
  EXPECT_EQ(D->ANCHORVIRTUAL, 0);
  EXPECT_EQ(D->SELSTART, 6);
  EXPECT_EQ(D->SELSTARTVIRTUAL, 0);
  EXPECT_EQ(TEXTBOX_GETSELECTEDTEXT(W), "\n    c");
}

TEST_F(IndentTest, SelectionEndingAtALineStartLeavesThatLine) {
  MAKE("a\nb\nc\nd");
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 6));
  ASSERT_TRUE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "    a\n    b\n    c\nd");
}

TEST_F(IndentTest, CaretLineOnly) {
  MAKE("ab\ncd");
  EXPECT_TRUE(TEXTBOX_SETCURSORPOSITION(W, 3, false));
  ASSERT_TRUE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "ab\n    cd");
  EXPECT_EQ(D->CARET, 7) << "a caret at the line start moves too";
  // An empty last line: the indent is all that follows the break.
  MAKE("ab\n");
  EXPECT_TRUE(TEXTBOX_SETCURSORPOSITION(W, 3, false));
  ASSERT_TRUE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "ab\n    ");
}

TEST_F(IndentTest, UnindentPrefixes) {
  MAKE("\tx\n      y\n  z");
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 14));
  ASSERT_TRUE(TEXTBOX_UNINDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "x\n  y\nz");
  MAKE("      y");
  EXPECT_TRUE(TEXTBOX_SETCURSORPOSITION(W, 2, false));
  ASSERT_TRUE(TEXTBOX_UNINDENTSELECTION(W));
  EXPECT_EQ(D->CARET, 0) << "inside the removed blanks: the line start";
  MAKE("x\ny");
  EXPECT_TRUE(TEXTBOX_SELECTALL(W));
  EXPECT_FALSE(TEXTBOX_UNINDENTSELECTION(W));
  EXPECT_FALSE(TEXTBOX_CANUNDO(W)) << "no undo step";
}

TEST_F(IndentTest, RefusingBoxes) {
  MAKE("abc", 0);
  EXPECT_FALSE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_FALSE(TEXTBOX_SETBLOCKINDENT(W, true));
  MAKE("  abc");
  D->READONLY = -1;
  EXPECT_FALSE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_FALSE(TEXTBOX_UNINDENTSELECTION(W));
  D->READONLY = 0;
  W->ENABLED = 0;
  EXPECT_FALSE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_FALSE(TEXTBOX_UNINDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "  abc");
}

TEST_F(IndentTest, EveryBreakKindIsOneLine) {
  MAKE("a\r\nb\rc\nd");
  EXPECT_TRUE(TEXTBOX_SELECTALL(W));
  ASSERT_TRUE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "    a\r\n    b\r    c\n    d");
}

TEST_F(IndentTest, LimitEqualToTheLength) {
  MAKE("  ab");
  D->INPUTLIMIT = 4;
  EXPECT_FALSE(TEXTBOX_INDENTSELECTION(W));
  EXPECT_TRUE(TEXTBOX_UNINDENTSELECTION(W));
  EXPECT_EQ(TEXT(), "ab");
}

// The input limit refuses an indent that would grow past it; a result exactly
// at the limit fits, and an unindent that shrinks an overlong text is taken.
TEST_F(IndentTest, ResultAgainstTheInputLimit) {
  struct Case { const char* what; const char* before; int64_t limit; bool unindent, ok; const char* after; };
  const Case cases[] = {
      {"indent to exactly the limit", "abcd", 8, false, true, "    abcd"},
      {"indent one past the limit", "abcd", 7, false, false, "abcd"},
      {"unindent of a text already past the limit", "    abcdef", 4, true, true, "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MAKE(c.before);
    D->INPUTLIMIT = c.limit;
    EXPECT_EQ(c.unindent ? TEXTBOX_UNINDENTSELECTION(W) : TEXTBOX_INDENTSELECTION(W), c.ok);
    EXPECT_EQ(TEXT(), c.after);
  }
}

TEST_F(IndentTest, PrefixAndMapping) {
  struct CASE {
    const char* TEXT;
    int64_t PREFIX;
  };
  for (CASE c : {CASE{"\tx", 1}, CASE{"  x", 2}, CASE{"      ", 4}, CASE{"   \tx", 4}, CASE{"x", 0}}) {
    MAKE(c.TEXT);
    EXPECT_EQ(TEXTBOXINDENT_PREFIXLENGTH(D, 0), c.PREFIX) << c.TEXT;
  }
  int64_t y = 10;
  TEXTBOXINDENT_MAPPOINT(5, y, 6, 4);
  EXPECT_EQ(y, 10);
  TEXTBOXINDENT_MAPPOINT(7, y, 6, -4);
  EXPECT_EQ(y, 9);
  MAKE("a\r\nb");
  EXPECT_EQ(TEXTBOXINDENT_LINESTART(D, 2), 0) << "between CR and LF";
  EXPECT_EQ(TEXTBOXINDENT_NEXTLINE(D, 0), 3);
  // A line starts after each kind of break.
  struct LINE {
    const char* TEXT;
    int64_t START;
  };
  for (LINE c : {LINE{"ab\ncd", 3}, LINE{"ab\rcd", 3}, LINE{"ab\r\ncd", 4}}) {
    MAKE(c.TEXT);
    EXPECT_EQ(TEXTBOXINDENT_LINESTART(D, D->TEXT.LENGTH), c.START) << c.TEXT;
  }
}

}  // namespace
