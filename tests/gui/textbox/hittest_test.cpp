// From a point to a byte position, and the caret's step by rows.
#include "textboxfixture.h"

namespace {

class HitTest : public TextBoxFixture {
 protected:
  // The left of the text and the top of row r for the box at (0, 0).
  int64_t LEFT() const { return TEXTBOX_TEXTPADDING(D) + TEXTBOX_TOTALGUTTERWIDTH(D); }
  int64_t TOP(int64_t r) const { return TEXTBOX_TEXTPADDING(D) + r * TEXTBOX_LINEHEIGHT(D); }
  int64_t AT(int64_t x, int64_t y, int64_t* columns = nullptr) {
    int64_t ignored = -9;
    return TEXTBOX_POSITIONFROMPOINT(W, D, x, y, columns ? columns : &ignored);
  }
};

TEST_F(HitTest, LeftOfTheTextAndBelowTheLastRow) {
  MAKE("abc\ndefg");
  EXPECT_EQ(AT(0, TOP(1) + 1), 4) << "inside the padding: the row's start";
  EXPECT_EQ(AT(LEFT(), TOP(1) + 1), 4);
  EXPECT_EQ(AT(LEFT() + 15, TOP(5)), 8) << "below the last row: the end of the text";
  EXPECT_EQ(AT(LEFT() + 15, -50), 2) << "above the first row counts as row 0";
  EXPECT_EQ(TEXTBOX_POSITIONFROMPOINT(nullptr, D, 0, 0, nullptr), 0);
}

TEST_F(HitTest, HalfCharacterRule) {
  struct CASE {
    int64_t ADVANCE;
    int64_t BEFORE;  // pixels into the second character that still give 1
    int64_t AFTER;   // pixels into it that give 2
  };
  for (CASE c : {CASE{10, 4, 5}, CASE{7, 3, 4}}) {
    ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(c.ADVANCE));
    MAKE("abcd");
    ASSERT_EQ(TEXTBOX_TEXTWIDTH(D, "a"), c.ADVANCE);
    EXPECT_EQ(AT(LEFT() + c.ADVANCE + c.BEFORE, TOP(0) + 1), 1) << c.ADVANCE;
    EXPECT_EQ(AT(LEFT() + c.ADVANCE + c.AFTER, TOP(0) + 1), 2) << c.ADVANCE;
  }
}

TEST_F(HitTest, VirtualColumnsPastTheLineEnd) {
  MAKE("abc\nde");
  int64_t columns = -1;
  const int64_t x = LEFT() + 30 + 25;
  EXPECT_EQ(AT(x, TOP(0) + 1, &columns), 3);
  EXPECT_EQ(columns, 0) << "virtual space off";
  D->VIRTUALSPACE = -1;
  EXPECT_EQ(AT(x, TOP(0) + 1, &columns), 3);
  EXPECT_EQ(columns, 3);
  // On a wrapped row: no columns.
  MAKE("abc def", -1, -1, 60 + 2 * TEXTBOX_TEXTPADDING(D) + 4);
  D->VIRTUALSPACE = -1;
  int64_t s = 0, e = 0;
  ASSERT_TRUE(TEXTBOX_VISUALLINEBOUNDS(TEXTBOX_VISUALTEXT(D), 1, D->WORDWRAP, TEXTBOX_CONTENTWIDTH(W, D), s, e, D));
  columns = -1;
  EXPECT_EQ(AT(LEFT() + (e - s) * 10 + 25, TOP(1) + 1, &columns), e);
  EXPECT_EQ(columns, 0);
}

TEST_F(HitTest, UpOnTheFirstRowAndDownOnTheLastDoNothing) {
  for (bool extend : {false, true}) {
    MAKE("abc\ndef");
    TEXTBOX_COLLAPSESELECTION(D, 1);
    TEXTBOX_EXTENDSELECTION(D, 2);
    TEXTBOX_MOVECURSORVERTICAL(W, D, -1, extend);
    EXPECT_EQ(D->SELSTART, 1);
    EXPECT_EQ(D->CARET, 2);
    TEXTBOX_COLLAPSESELECTION(D, 5);
    TEXTBOX_EXTENDSELECTION(D, 6);
    TEXTBOX_MOVECURSORVERTICAL(W, D, 1, extend);
    EXPECT_EQ(D->SELSTART, 5);
    EXPECT_EQ(D->CARET, 6);
  }
}

TEST_F(HitTest, ByteColumnThroughAShortLine) {
  MAKE("abcdefg\nxy\nabcdefg");
  TEXTBOX_COLLAPSESELECTION(D, 5);
  TEXTBOX_MOVECURSORVERTICAL(W, D, 1, false);
  EXPECT_EQ(D->CARET, 10) << "the short line's end";
  TEXTBOX_MOVECURSORVERTICAL(W, D, 1, false);
  EXPECT_EQ(D->CARET, 13) << "column 2 of the third line";
  TEXTBOX_MOVECURSORVERTICAL(W, D, -1, true);
  EXPECT_EQ(D->CARET, 10);
  EXPECT_EQ(D->SELSTART, 10);
  EXPECT_EQ(D->SELEND, 13) << "the selection keeps its other end";
}

TEST_F(HitTest, MultiByteRowMovesByPixelColumn) {
  // "\xC3\xA9" is one 10-px character of 2 bytes: byte column 3 would land
  // inside "ab\xC3\xA9d" after 'b' + half the character, pixel column 3 lands
  // before 'd' (byte 4).
  MAKE("abcdef\nab\xC3\xA9" "def");
  TEXTBOX_COLLAPSESELECTION(D, 3);
  TEXTBOX_MOVECURSORVERTICAL(W, D, 1, false);
  EXPECT_EQ(D->CARET, 7 + 4);
  TEXTBOX_MOVECURSORVERTICAL(W, D, -1, false);
  EXPECT_EQ(D->CARET, 3);
}

// Between two ASCII lines the step copies the byte column only while the
// caret has no virtual columns; with some it keeps the caret's pixel column,
// lands inside a longer line and keeps the rest as virtual columns past a
// shorter one (10-px characters).
TEST_F(HitTest, VirtualCaretKeepsItsColumnsBetweenAsciiLines) {
  struct Case {
    const char* what;
    int64_t from, virtualColumns, rows, caret, caretVirtual;
  } cases[] = {
      {"no virtual columns: the byte column", 3, 0, 1, 7, 0},
      {"two virtual columns land inside the longer line", 3, 2, 1, 9, 0},
      {"four virtual columns pass its end by one", 3, 4, 1, 10, 1},
      {"down to a shorter line", 10, 1, 1, 13, 5},
      {"up to a shorter line", 10, 2, -1, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MAKE("abc\nabcdef\nab");
    D->VIRTUALSPACE = -1;
    TEXTBOX_COLLAPSESELECTIONAT(D, c.from, c.virtualColumns);
    ASSERT_EQ(D->CARETVIRTUAL, c.virtualColumns);
    TEXTBOX_MOVECURSORVERTICAL(W, D, c.rows, false);
    EXPECT_EQ(D->CARET, c.caret);
    EXPECT_EQ(D->CARETVIRTUAL, c.caretVirtual);
    EXPECT_EQ(D->SELSTART, c.caret);
    EXPECT_EQ(D->SELEND, c.caret);
  }
}

}  // namespace
