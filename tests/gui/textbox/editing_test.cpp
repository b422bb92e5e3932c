// Positions, selection, the edit primitives and the source-change record.
#include <string>

#include "support/guifixture.h"
#include "textboxfixture.h"

namespace {

// Adds only a suite name. The tests call the edit primitives directly on the record D that MAKE
// sets up, without keys or frames, and compare text, caret, selection and CHANGESERIAL afterwards.
class EditingTest : public TextBoxFixture {};

TEST_F(EditingTest, CharacterBoundaries) {
  const std::string ae = "a\xC3\xA9";
  // The two-byte character occupies bytes 1 and 2, so position 2 lies inside it and clamps back to
  // 1. Stepping forward from 1 or back from 3 crosses both bytes at once.
  EXPECT_EQ(TEXTBOX_CLAMPCHARACTERPOSITION(std::string_view(ae), 2), 1);
  EXPECT_EQ(TEXTBOX_NEXTCHARACTERPOSITION(std::string_view(ae), 1), 3);
  EXPECT_EQ(TEXTBOX_PREVIOUSCHARACTERPOSITION(std::string_view(ae), 3), 1);
  // Positions outside the text are pulled to its nearest end, 0 or the length 3.
  EXPECT_EQ(TEXTBOX_CLAMPCHARACTERPOSITION(std::string_view(ae), -5), 0);
  EXPECT_EQ(TEXTBOX_CLAMPCHARACTERPOSITION(std::string_view(ae), 99), 3);
  // every one of these is one-byte characters throughout
  for (const std::string& s : {std::string("x\x80y"), std::string("x\xFFy"), std::string("xy\xC3"),
                               std::string("\xE0\x80\x80"), std::string("\xED\xA0\x80"), std::string("\xC0\xAF"),
                               std::string("\xF4\x90\x80\x80")}) {
    // The strings hold a stray continuation byte, a byte that UTF-8 never uses, a cut-off
    // sequence, overlong forms, a surrogate and a value above U+10FFFF. Treating each such byte as
    // its own character keeps every position reachable, so the caret can always step past broken
    // bytes and delete them one by one.
    const std::string_view v(s);
    for (int64_t p = 0; p <= static_cast<int64_t>(s.size()); ++p) {
      EXPECT_EQ(TEXTBOX_CLAMPCHARACTERPOSITION(v, p), p) << p;
      EXPECT_EQ(TEXTBOX_NEXTCHARACTERPOSITION(v, p), std::min<int64_t>(p + 1, static_cast<int64_t>(s.size())));
      EXPECT_EQ(TEXTBOX_PREVIOUSCHARACTERPOSITION(v, p), std::max<int64_t>(p - 1, 0));
    }
  }
  // well-formed sequences of every length are single characters
  const std::string four = "\xF0\x9F\x98\x80";
  // The length is that of the character starting at the position. At the end of the text it is 0,
  // as the last check shows, so a loop advancing by it needs its own end test.
  EXPECT_EQ(TEXTBOX_UTF8LENGTHAT(std::string_view(four), 0), 4);
  EXPECT_EQ(TEXTBOX_CLAMPCHARACTERPOSITION(std::string_view(four), 3), 0);
  EXPECT_EQ(TEXTBOX_UTF8LENGTHAT(std::string_view("\xE2\x82\xAC"), 0), 3);
  EXPECT_EQ(TEXTBOX_UTF8LENGTHAT(std::string_view("ab"), 2), 0);
}

// The limit counts bytes of the resulting text, but input is cut only between characters. A
// selection about to be replaced makes room for its own length.
TEST_F(EditingTest, InputLimitCutsWholeCharacters) {
  ASSERT_NE(MAKE("abc"), nullptr);
  // Three bytes are in the text, so two are free. The d takes one and the next character needs
  // two, so the cut falls before it. The f would fit, but nothing after the cut is kept.
  D->INPUTLIMIT = 5;
  std::string in = "d\xC3\xA9" "f";
  EXPECT_TRUE(TEXTBOX_CONSTRAININPUT(D, in));
  EXPECT_EQ(in, "d");

  // The text already fills this limit. Selecting all three bytes frees them: 3 - 3 + 3 is still 3,
  // so xyz passes whole.
  D->INPUTLIMIT = 3;
  TEXTBOX_COLLAPSESELECTION(D, 0);
  TEXTBOX_EXTENDSELECTION(D, 3);
  std::string three = "xyz";
  EXPECT_TRUE(TEXTBOX_CONSTRAININPUT(D, three));
  EXPECT_EQ(three, "xyz");
  EXPECT_EQ(TEXTBOX_INSERTIONRESULTLENGTH(D, 3), 3);
  EXPECT_TRUE(TEXTBOX_INSERTTEXT(D, three));
  EXPECT_EQ(TEXT(), "xyz");

  // at the limit nothing goes in, and the primitive refuses too
  std::string one = "q";
  EXPECT_FALSE(TEXTBOX_CONSTRAININPUT(D, one));
  // A refused insertion must not move the serial, or whatever compares serials would take the
  // unchanged text for a new one.
  const uint32_t serial = D->CHANGESERIAL;
  EXPECT_FALSE(TEXTBOX_INSERTTEXT(D, "q"));
  EXPECT_EQ(TEXT(), "xyz");
  EXPECT_EQ(D->CHANGESERIAL, serial);
  std::string empty;
  // False means there is nothing to insert, so input that was empty from the start gives the same
  // answer as input cut down to nothing.
  EXPECT_FALSE(TEXTBOX_CONSTRAININPUT(D, empty));
}

TEST_F(EditingTest, InsertingReplacesTheSelection) {
  ASSERT_NE(MAKE("hello world"), nullptr);
  TEXTBOX_COLLAPSESELECTION(D, 0);
  TEXTBOX_EXTENDSELECTION(D, 5);
  EXPECT_EQ(TEXTBOX_SELECTEDTEXT(D), "hello");
  EXPECT_TRUE(TEXTBOX_INSERTTEXT(D, "bye"));
  EXPECT_EQ(TEXT(), "bye world");
  EXPECT_EQ(D->CARET, 3);
  EXPECT_FALSE(TEXTBOX_HASSELECTIONDATA(D));
  // Replacing a selection moves the serial twice, once for the removal and once for the insertion.
  EXPECT_EQ(D->CHANGESERIAL, 2u);
  // without a selection one step
  EXPECT_TRUE(TEXTBOX_INSERTTEXT(D, "!"));
  EXPECT_EQ(D->CHANGESERIAL, 3u);
  EXPECT_EQ(TEXT(), "bye! world");
  // selection backwards, then deleted
  TEXTBOX_COLLAPSESELECTION(D, 10);
  // The anchor stays at 10 and the caret goes to 4, while SELSTART and SELEND are kept in
  // ascending order. The deletion can thus remove bytes 4 to 10 without asking which way the
  // selection was made.
  TEXTBOX_EXTENDSELECTION(D, 4);
  EXPECT_EQ(D->SELSTART, 4);
  EXPECT_EQ(D->SELEND, 10);
  EXPECT_EQ(D->ANCHOR, 10);
  TEXTBOX_DELETESELECTION(D);
  EXPECT_EQ(TEXT(), "bye!");
  EXPECT_EQ(D->CARET, 4);
  EXPECT_EQ(D->CHANGESERIAL, 4u);
}

// The serial is unsigned 32-bit and goes from its highest value to 0. The line and column cached
// before the edit must follow across that step, so serials may be compared only for equality and
// not for order.
TEST_F(EditingTest, TheChangeSerialWraps) {
  ASSERT_NE(MAKE("ab"), nullptr);
  D->CHANGESERIAL = 0xFFFFFFFFu;
  TEXTBOX_LINECOLUMNCACHERECORD(D, 2, 1, 3);
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "c"));
  EXPECT_EQ(D->CHANGESERIAL, 0u);
  EXPECT_TRUE(TEXTBOX_LINECOLUMNCACHEMATCHES(D, 3));
  EXPECT_EQ(D->LINECOLCOLUMN, 4);
}

// The mend: a refused insertion leaves the selection and the text whole.
TEST_F(EditingTest, FailedInsertionChangesNothing) {
  ASSERT_NE(MAKE("abcdef"), nullptr);
  D->OBSERVESERIALS = -1;
  D->SEMANTICLOOKUP = 0;
  // 77 is a marker. A recorded edit would replace it with the serial from before the edit, which
  // is 0 here.
  D->OBSERVEDSERIAL = 77;
  TEXTBOX_COLLAPSESELECTION(D, 1);
  TEXTBOX_EXTENDSELECTION(D, 4);
  {
    // The guard lives only inside this block, so the failure it causes is over before the limit is
    // tested below.
    GUIFAILGUARD guard(0);
    EXPECT_FALSE(TEXTBOX_INSERTTEXT(D, "xy"));
  }
  EXPECT_EQ(TEXT(), "abcdef");
  EXPECT_EQ(D->SELSTART, 1);
  EXPECT_EQ(D->SELEND, 4);
  EXPECT_EQ(D->CARET, 4);
  EXPECT_EQ(D->CHANGESERIAL, 0u);
  EXPECT_EQ(D->OBSERVEDSERIAL, 77u);
  // the limit refusal is the same
  D->INPUTLIMIT = 4;
  EXPECT_FALSE(TEXTBOX_INSERTTEXT(D, "wxyz"));
  EXPECT_EQ(TEXT(), "abcdef");
  EXPECT_EQ(D->SELEND, 4);
}

// With virtual space on, the caret may stand past a line's end, as a byte position plus a count of
// columns that exist only on screen. They become real blanks only when text is inserted there.
TEST_F(EditingTest, VirtualColumns) {
  ASSERT_NE(MAKE("ab"), nullptr);
  D->VIRTUALSPACE = -1;
  TEXTBOX_COLLAPSESELECTIONAT(D, 2, 0);
  // Both ends share byte position 2 and differ only in virtual column, so the selection reads as
  // three blanks although it covers no bytes. Deleting it changes neither text nor serial.
  TEXTBOX_EXTENDSELECTIONAT(D, 2, 3);
  EXPECT_TRUE(TEXTBOX_HASSELECTIONDATA(D));
  EXPECT_EQ(TEXTBOX_SELECTEDTEXT(D), "   ");
  TEXTBOX_DELETESELECTION(D);
  EXPECT_EQ(TEXT(), "ab");
  EXPECT_EQ(D->CHANGESERIAL, 0u);

  TEXTBOX_COLLAPSESELECTIONAT(D, 2, 3);
  EXPECT_EQ(D->CARETVIRTUAL, 3);
  // Three blanks fill the gap before the x, so the caret lands at 2 + 3 + 1 = 6 with no virtual
  // part left.
  EXPECT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
  EXPECT_EQ(TEXT(), "ab   x");
  EXPECT_EQ(D->CARET, 6);
  EXPECT_EQ(D->CARETVIRTUAL, 0);
  // not at a line end, far too many, and with wrap
  EXPECT_EQ(TEXTBOX_CLAMPVIRTUALSPACE(D, 1, 3), 0);
  EXPECT_EQ(TEXTBOX_CLAMPVIRTUALSPACE(D, 6, 100000), 4096);
  EXPECT_EQ(TEXTBOX_CLAMPVIRTUALSPACE(D, 6, -1), 0);
  D->WORDWRAP = -1;
  EXPECT_EQ(TEXTBOX_CLAMPVIRTUALSPACE(D, 6, 3), 0);
  TEXTBOX_COLLAPSESELECTIONAT(D, 6, 3);
  EXPECT_EQ(D->CARETVIRTUAL, 0);
}

TEST_F(EditingTest, LineProcedures) {
  ASSERT_NE(MAKE("ab\r\ncd\ne\rf"), nullptr);
  // between CR and LF
  EXPECT_EQ(TEXTBOX_LINESTART(D, 3), 3);
  EXPECT_EQ(TEXTBOX_LINEEND(D, 3), 3);
  EXPECT_EQ(TEXTBOX_LINEFORPOSITION(D, 3), 1);
  EXPECT_EQ(TEXTBOX_LINEFORPOSITION(D, 4), 1);
  EXPECT_EQ(TEXTBOX_LINEFORPOSITION(D, 2), 0);
  EXPECT_EQ(TEXTBOX_LINEFORPOSITION(D, 99), 3);
  EXPECT_EQ(TEXTBOX_LINESTART(D, 5), 4);
  EXPECT_EQ(TEXTBOX_LINEEND(D, 5), 6);
  struct Case {
    int64_t index, start;
  } cases[] = {{0, 0}, {1, 4}, {2, 7}, {3, 9}, {4, 10}, {100, 10}};
  // The breaks at 2 to 3, 6 and 8 give starts 0, 4, 7 and 9. An index past the last line gives the
  // text length, 10.
  for (const Case& c : cases) EXPECT_EQ(TEXTBOX_LINESTARTBYINDEX(D, c.index), c.start) << c.index;
  ASSERT_NE(MAKE("x\n \t y"), nullptr);
  EXPECT_EQ(TEXTBOX_GETLEADINGINDENT(D, 5), " \t ");
  EXPECT_EQ(TEXTBOX_GETLEADINGINDENT(D, 0), "");
}

// The second character takes two bytes and so shows as two mask characters. This keeps byte
// positions the same in the text and its mask, at the price of a mask longer than the number of
// characters.
TEST_F(EditingTest, MaskShowsOneCharacterPerByte) {
  ASSERT_NE(MAKE("a\xC3\xB1" "a"), nullptr);
  D->MASKCHAR = 42;
  EXPECT_TRUE(TEXTBOX_ISMASKED(D));
  EXPECT_EQ(TEXTBOX_MASKEDTEXT(D), "****");
  WRITE("abcdef");
  EXPECT_EQ(TEXTBOX_MASKEDTEXT(D), "******");
  EXPECT_FALSE(TEXTBOX_ISMASKED(nullptr));
  EXPECT_EQ(TEXTBOX_MASKCHARACTER(nullptr), 0);
}

// Counts line and column of a position from the start of the text.
void countFromStart(std::string_view t, int64_t p, int64_t* line, int64_t* column) {
  *line = 1;
  *column = 1;
  for (int64_t i = 0; i < p; ++i) {
    const char c = t[static_cast<size_t>(i)];
    // A CR starts a new line at once, and an LF does so only without a CR before it. In "b\r\nz"
    // the CR gives the next line and column 1, the LF changes nothing, and z moves the column to
    // 2. Columns count bytes.
    if (c == '\r' || (c == '\n' && !(i > 0 && t[static_cast<size_t>(i - 1)] == '\r'))) {
      ++*line;
      *column = 1;
    } else if (c != '\n') {
      ++*column;
    }
  }
}

TEST_F(EditingTest, LineColumnCacheFollowsInsertions) {
  ASSERT_NE(MAKE("ab\rcd"), nullptr);
  // The order matters: the lone LF near the end is inserted right behind the CR put in before it.
  // The two become one break, so the line number must not rise a second time.
  const char* pieces[] = {"x", "\n", "yy\r\nz", "\r", "\n", "q"};
  TEXTBOX_COLLAPSESELECTION(D, 3);
  for (const char* piece : pieces) {
    int64_t line = 0, column = 0;
    countFromStart(TEXTBOX_TEXT(D), D->CARET, &line, &column);
    // Records the true place of the caret before each edit, so the check afterwards tests the
    // update made by that single insertion and not errors carried over from earlier ones.
    TEXTBOX_LINECOLUMNCACHERECORD(D, D->CARET, line, column);
    ASSERT_TRUE(TEXTBOX_LINECOLUMNCACHEMATCHES(D, D->CARET));
    ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, piece));
    ASSERT_TRUE(TEXTBOX_LINECOLUMNCACHEMATCHES(D, D->CARET)) << piece;
    countFromStart(TEXTBOX_TEXT(D), D->CARET, &line, &column);
    EXPECT_EQ(D->LINECOLLINE, line) << piece;
    EXPECT_EQ(D->LINECOLCOLUMN, column) << piece;
  }
  // only the caret is ever cached; an outside write of the serial is not seen
  TEXTBOX_LINECOLUMNCACHERECORD(D, 0, 1, 1);
  EXPECT_FALSE(TEXTBOX_LINECOLUMNCACHEMATCHES(D, 0));
}

// Sets up a two-line text with change tracking on. The flags sit on the record, so a test that
// calls MAKE again has to set them again.
class SourceChangeTest : public TextBoxFixture {
 protected:
  void SetUp() override {
    TextBoxFixture::SetUp();
    ASSERT_NE(MAKE("ab cd\r\nef"), nullptr);
    D->OBSERVESERIALS = -1;
    D->SEMANTICLOOKUP = 0;
  }
};

// The arguments are the position, the number of bytes removed and the text put in. An edit
// qualifies if it stays within one line, adds at most 256 bytes and lies inside the text. Removing
// four bytes at 4 would take the line break along, and position 6 lies between CR and LF.
TEST_F(SourceChangeTest, WhichEditsAreTrackable) {
  EXPECT_TRUE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 0, "x"));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 0, "\n"));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 4, 4, ""));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 0, std::string(257, 'p')));
  EXPECT_TRUE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 0, std::string(256, 'p')));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 6, 0, "x"));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, -1, 0, "x"));
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 99, ""));
  D->WORDWRAP = -1;
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 0, "x"));
  D->WORDWRAP = 0;
  D->OBSERVESERIALS = 0;
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 0, "x"));
}

// In mode 1 a slash after an apostrophe, or an apostrophe after a slash, forms a block comment
// mark. That can change the state of the lines below, so the edit no longer concerns one line
// only.
TEST_F(SourceChangeTest, CommentDelimitersInSyntaxModeOne) {
  ASSERT_NE(MAKE("a' b/ c"), nullptr);
  D->OBSERVESERIALS = -1;
  D->SEMANTICLOOKUP = 0;
  for (int64_t mode : {0, 1}) {
    D->SYNTAXMODE = mode;
    const bool expected = mode == 0;
    EXPECT_EQ(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 2, 0, "/"), expected);  // after the apostrophe
    EXPECT_EQ(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 5, 0, "'"), expected);  // after the slash
    EXPECT_TRUE(TEXTBOX_RENDEROBSERVATIONCANTRACKSINGLELINEEDIT(D, 6, 0, "x"));  // away from both
  }
}

TEST_F(SourceChangeTest, RecordingAndLineContext) {
  int64_t s = 0, e = 0, w = 0;
  EXPECT_TRUE(TEXTBOX_RENDEROBSERVATIONGETMETRICLINECONTEXT(D, 3, &s, &e, &w));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 5);
  // The five bytes of "ab cd" measure 50, ten for each.
  EXPECT_EQ(w, 50);
  D->METRICSVALID = -1;
  TEXTBOX_COLLAPSESELECTION(D, 3);
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "z"));
  // The record describes the state before the edit: serial 0, line end 5 and width 50, although
  // the line now ends at 6. A reader can then compare it with what it last saw. The second
  // insertion likewise records serial 1.
  EXPECT_EQ(D->OBSERVEDSERIAL, 0u);
  EXPECT_EQ(D->OBSERVEDMETRICSSERIAL, 0u);
  EXPECT_EQ(D->OBSERVEDSINGLELINEEDIT, -1);
  EXPECT_EQ(D->OBSERVEDLINECONTEXT, -1);
  EXPECT_EQ(D->OBSERVEDLINEEND, 5);
  EXPECT_EQ(D->OBSERVEDLINEWIDTH, 50);
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "\n"));
  EXPECT_EQ(D->OBSERVEDSERIAL, 1u);
  EXPECT_EQ(D->OBSERVEDSINGLELINEEDIT, 0);

  // a 4,097-byte line: recorded without context
  ASSERT_NE(MAKE(std::string(4097, 'a')), nullptr);
  D->OBSERVESERIALS = -1;
  D->SEMANTICLOOKUP = 0;
  D->METRICSVALID = -1;
  EXPECT_FALSE(TEXTBOX_RENDEROBSERVATIONGETMETRICLINECONTEXT(D, 10, &s, &e, &w));
  // On refusal the line start comes back as -1 and does not keep the earlier 0, so an old result
  // cannot pass for a new one.
  EXPECT_EQ(s, -1);
  TEXTBOX_COLLAPSESELECTION(D, 10);
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "b"));
  EXPECT_EQ(D->OBSERVEDSINGLELINEEDIT, -1);
  EXPECT_EQ(D->OBSERVEDLINECONTEXT, 0);
  EXPECT_EQ(D->OBSERVEDLINESTART, -1);

  // tracking off: the record stays
  D->OBSERVESERIALS = 0;
  D->OBSERVEDSERIAL = 9;
  TEXTBOX_RENDEROBSERVATIONRECORDSOURCECHANGE(D, 3, -1, -1, 1, 2, 3);
  EXPECT_EQ(D->OBSERVEDSERIAL, 9u);
  EXPECT_EQ(D->OBSERVEDLINESTART, -1);
}

}  // namespace
