// Scroll metrics, the owned bars, wheel and bar presses, and caret
// visibility.
#include <string>

#include "gui/widgets/scrollbar.h"
#include "platform/input.h"
#include "gui/textbox/textbox.h"
#include "textboxfixture.h"

namespace {

class ScrollMetricsTest : public TextBoxFixture {
 protected:
  static std::string LINES(int64_t n) {
    std::string t;
    for (int64_t i = 0; i < n; ++i) t += (i ? "\nx" : "x");
    return t;
  }
  SCROLLBARDATA* VBAR() const { return static_cast<SCROLLBARDATA*>(D->VSCROLLBAR->DATA); }
};

TEST_F(ScrollMetricsTest, ContentWidthAndGutter) {
  ASSERT_NE(MAKE("", -1, 0, 200, 100), nullptr);
  EXPECT_EQ(TEXTBOX_CONTENTWIDTH(W, D), 185);
  D->VSCROLLBARSHOWN = -1;
  EXPECT_EQ(TEXTBOX_CONTENTWIDTH(W, D), 168);
  EXPECT_EQ(TEXTBOX_CONTENTWIDTH(nullptr, D), 1);
  D->LINENUMBERS = -1;
  WRITE(LINES(9));
  EXPECT_EQ(TEXTBOX_LINENUMBERGUTTERWIDTH(D), 10 + 9);
  WRITE(LINES(10));
  EXPECT_EQ(TEXTBOX_LINENUMBERGUTTERWIDTH(D), 20 + 9);
  // A digit more at each power of ten, not before it.
  WRITE(LINES(99));
  EXPECT_EQ(TEXTBOX_LINENUMBERGUTTERWIDTH(D), 20 + 9);
  WRITE(LINES(100));
  EXPECT_EQ(TEXTBOX_LINENUMBERGUTTERWIDTH(D), 30 + 9);
  D->MULTILINE = 0;
  EXPECT_EQ(TEXTBOX_LINENUMBERGUTTERWIDTH(D), 0);
}

// The gutter's line count reads eight bytes at a time: breaks of each form on
// either side of an eight-byte edge, and a CR LF split by it, count as the
// byte-by-byte count does.
TEST_F(ScrollMetricsTest, LineCountAcrossEightByteEdges) {
  const auto bytewise = [](std::string_view t) {
    int64_t lines = 1;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      lines += t[i] == '\n' || t[i] == '\r';
    }
    return lines;
  };
  struct Case {
    const char* text;
    int64_t lines;
  } cases[] = {
      {"", 1},
      {"abcdefg\r\nhijklmn", 2},         // the pair split by the edge
      {"abcdefgh\r\nijklmn", 2},         // the pair just past it
      {"abcdef\r\n\r\nijklmn", 3},       // a pair on each side of it
      {"abcdefg\r\rhijklmn", 3},         // two lone CRs across it
      {"abcdefg\n\rhijklmn\r", 4},       // LF then CR, and a CR at the end
      {"\r\n\r\n\r\n\r\n\r\n", 6},       // pairs only, the last in the tail
      {"\n\n\n\n\n\n\n\n\n", 10},        // a full word of LFs and one more
      {"\xC3\xA9\r\xFF\n\xE2\x82\r\n\r", 5},  // bytes of 0x80 and more beside the breaks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textBoxLineCount(c.text), c.lines) << c.text;
    EXPECT_EQ(bytewise(c.text), c.lines) << c.text;
  }
  std::string t;
  uint32_t seed = 17;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    t += "ab\r\n\xC3"[(seed >> 16) % 5];
    ASSERT_EQ(textBoxLineCount(t), bytewise(t)) << i;
  }
  // nine lines, one break a CR LF split by the edge, take one digit; ten two
  ASSERT_NE(MAKE("", -1, 0, 200, 100), nullptr);
  D->LINENUMBERS = -1;
  WRITE("a\nb\nc\nd\r\ne\nf\ng\nh\ni");
  EXPECT_EQ(TEXTBOX_LINENUMBERGUTTERWIDTH(D), 10 + 9);
  WRITE("a\nb\nc\nd\r\ne\nf\ng\nh\ni\nj");
  EXPECT_EQ(TEXTBOX_LINENUMBERGUTTERWIDTH(D), 20 + 9);
}

TEST_F(ScrollMetricsTest, VerticalBarDecisions) {
  struct Case {
    int64_t lines, mode, shown, maxy;
  } cases[] = {{7, 1, -1, 1}, {6, 1, 0, 0}, {0, 2, -1, 0}, {7, 0, 0, 1}};
  for (const Case& c : cases) {
    ASSERT_NE(MAKE(c.lines ? LINES(c.lines) : "", -1, 0, 200, 100, c.mode), nullptr);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    EXPECT_EQ(TEXTBOX_VISIBLELINECOUNT(W, D), 6);
    EXPECT_EQ(D->VSCROLLBARSHOWN, c.shown) << c.lines << " " << c.mode;
    EXPECT_EQ(VBAR()->MAXIMUM, c.maxy) << c.lines << " " << c.mode;
    EXPECT_EQ(D->VSCROLLBAR->ENABLED != 0, c.maxy >= 1);
    EXPECT_EQ(VBAR()->PAGE, 6);
  }
}

TEST_F(ScrollMetricsTest, HorizontalBarCanBringTheVerticalOne) {
  // 6 lines fit exactly; the widest is one character too wide
  std::string t = LINES(5) + "\n" + std::string(19, 'w');
  ASSERT_NE(MAKE(t, -1, 0, 200, 100), nullptr);
  D->HSCROLLBARMODE = 1;
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(D->HSCROLLBARSHOWN, -1);
  EXPECT_EQ(D->VSCROLLBARSHOWN, -1);
  // with wrap the horizontal bar never shows and SCROLLX is 0
  ASSERT_NE(MAKE(std::string(40, 'w'), -1, -1, 200, 100), nullptr);
  D->HSCROLLBARMODE = 2;
  D->SCROLLX = 50;
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(D->HSCROLLBARSHOWN, 0);
  EXPECT_EQ(D->SCROLLX, 0);
}

// A wrapped text that needs the vertical bar is counted again at the
// narrower width the bar leaves: words that fit one row without the bar
// break in two with it. The same text unwrapped keeps its checkpoints.
TEST_F(ScrollMetricsTest, CountsFollowTheWidthTheBarLeaves) {
  // 18 characters fit 185 pixels, 16 fit 168
  std::string t;
  for (int i = 0; i < 7; ++i) t += std::string(17, 'w') + "\n";
  const std::string few = std::string(17, 'w') + " " + std::string(17, 'w') + "\nw";  // 3 rows of 6
  struct Case {
    const char* what;
    const std::string& text;
    int64_t wrap, mode, shown, lines;
  } cases[] = {
      {"wrapped, bar when needed", t, -1, 1, -1, 15},
      {"wrapped, bar always", t, -1, 2, -1, 15},
      {"wrapped, no bar", t, -1, 0, 0, 8},
      {"wrapped, everything fits", few, -1, 1, 0, 3},
      {"unwrapped", t, 0, 1, -1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(MAKE(c.text, -1, c.wrap, 200, 100, c.mode), nullptr);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    EXPECT_EQ(D->VSCROLLBARSHOWN, c.shown);
    EXPECT_EQ(D->VISUALLINECOUNT, c.lines);
    EXPECT_EQ(D->VISUALLINECOUNT, TEXTBOX_COUNTVISUALLINES(c.text, c.wrap, TEXTBOX_CONTENTWIDTH(W, D), nullptr, 0));
  }
  std::string big;
  while (big.size() < 5000) big += std::string(17, 'w') + "\n";
  ASSERT_NE(MAKE(big, -1, 0, 200, 100, 1), nullptr);
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(D->VSCROLLBARSHOWN, -1);
  EXPECT_GT(D->METRICSROWCOUNT, 1);
  EXPECT_EQ(D->METRICSROWSTART[1] % 18, 0);
  EXPECT_EQ(D->METRICSROWINDEX[1], D->METRICSROWSTART[1] / 18);
}

int64_t FOLDASKED = 0;
int64_t hideEveryFourth(WIDGET_STRUCT_*, int64_t line, int64_t) {
  ++FOLDASKED;
  return line % 4 == 0 ? 0 : 1;
}

// Unwrapped rows with hidden lines: one full pass asks the handler about
// each line once, and from that one walk takes the shown rows (more than
// fit: the vertical bar), the widest shown line (wider than the width the
// vertical bar leaves: the horizontal bar) and no hidden line's width.
TEST_F(ScrollMetricsTest, HiddenLinesAreAskedOnceAPass) {
  std::string t;
  for (int64_t i = 0; i < 12; ++i) {
    if (i) t += "\n";
    t += i == 4 ? std::string(30, 'w') : i == 7 ? std::string(19, 'w') : "x";
  }
  ASSERT_NE(MAKE(t, -1, 0, 200, 100, 1), nullptr);
  D->HSCROLLBARMODE = 1;
  TEXTBOX_SETLINEVISIBILITYHANDLER(W, hideEveryFourth);
  FOLDASKED = 0;
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(FOLDASKED, 12);
  EXPECT_EQ(D->VISUALLINECOUNT, 9);
  EXPECT_EQ(D->METRICSMAXWIDTH, 190);
  EXPECT_EQ(D->METRICSMAXWIDTH, TEXTBOX_MAXIMUMLINEWIDTH(t, D));
  EXPECT_EQ(D->VSCROLLBARSHOWN, -1);
  EXPECT_EQ(D->HSCROLLBARSHOWN, -1);
  EXPECT_EQ(D->METRICSROWCOUNT, 0);
}

TEST_F(ScrollMetricsTest, WheelScrollsThreeRows) {
  ASSERT_NE(MAKE(LINES(20), -1, 0, 200, 100), nullptr);
  GUI_ADDWIDGET(W);
  GUI_SYNCHRONIZELAYOUT();
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  D->SCROLLY = 10;
  INPUT_MOCKMOUSE(50, 50, 0, 1);
  INPUT_UPDATE();
  TEXTBOX_HANDLESCROLLINPUT(W, D, 50, 50, 0);
  EXPECT_EQ(D->SCROLLY, 7);
  D->SCROLLY = 1;
  TEXTBOX_HANDLESCROLLINPUT(W, D, 50, 50, 0);
  EXPECT_EQ(D->SCROLLY, 0);
  INPUT_MOCKMOUSE(50, 50, 0, -100);
  INPUT_UPDATE();
  TEXTBOX_HANDLESCROLLINPUT(W, D, 50, 50, 0);
  EXPECT_EQ(D->SCROLLY, 14);
  // everything fits: nothing
  WRITE(LINES(3));
  D->CHANGESERIAL += 1;
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  INPUT_MOCKMOUSE(50, 50, 0, -1);
  INPUT_UPDATE();
  TEXTBOX_HANDLESCROLLINPUT(W, D, 50, 50, 0);
  EXPECT_EQ(D->SCROLLY, 0);
  INPUT_MOCKMOUSE(0, 0, 0, 0);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(W));
  W = nullptr;
}

TEST_F(ScrollMetricsTest, PressOnTheVerticalBar) {
  ASSERT_NE(MAKE(LINES(16), -1, 0, 200, 100), nullptr);  // 16 lines, 6 fit: maxY 10
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  ASSERT_EQ(VBAR()->MAXIMUM, 10);
  WIDGET_STRUCT_* bar = D->VSCROLLBAR;
  ASSERT_EQ(bar->HEIGHT % 2, 0);
  const int64_t x = bar->ABSX + 5, y = bar->ABSY + bar->HEIGHT / 2;
  INPUT_MOCKMOUSE(x, y, MOUSEBUTTON_PRIMARY, 0);
  EXPECT_EQ(TEXTBOX_HANDLESCROLLINPUT(W, D, x, y, 1), 1);
  EXPECT_EQ(D->SCROLLY, 5);
  EXPECT_EQ(VBAR()->VALUE, 5);
  EXPECT_NE(D->VSCROLLDRAG, 0);
  // the drag follows outside the bar, release ends it
  EXPECT_EQ(TEXTBOX_HANDLESCROLLINPUT(W, D, 0, bar->ABSY + bar->HEIGHT * 10, 1), 1);
  EXPECT_EQ(D->SCROLLY, 10);
  EXPECT_EQ(TEXTBOX_HANDLESCROLLINPUT(W, D, x, y, 0), 0);
  EXPECT_EQ(D->VSCROLLDRAG, 0);
  INPUT_MOCKMOUSE(0, 0, 0, 0);
  // a single-line box takes nothing
  D->MULTILINE = 0;
  EXPECT_EQ(TEXTBOX_HANDLESCROLLINPUT(W, D, x, y, 1), 0);
}

TEST_F(ScrollMetricsTest, CaretVisibility) {
  ASSERT_NE(MAKE(LINES(30), -1, 0, 200, 100), nullptr);
  TEXTBOX_COLLAPSESELECTION(D, 0);
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(D->SCROLLY, 0);
  // row 6 is one below the view of rows 0..5
  TEXTBOX_COLLAPSESELECTION(D, TEXTBOX_LINESTARTBYINDEX(D, 6));
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(D->SCROLLY, 1);
  TEXTBOX_COLLAPSESELECTION(D, D->TEXT.LENGTH);
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(D->SCROLLY, 29 - 6 + 1);
  TEXTBOX_COLLAPSESELECTION(D, 0);
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(D->SCROLLY, 0);

  ASSERT_NE(MAKE(std::string(40, 'w'), -1, 0, 200, 100), nullptr);
  TEXTBOX_COLLAPSESELECTION(D, 30);  // 300 px into the line
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(TEXTBOX_CONTENTWIDTH(W, D), 185);
  EXPECT_EQ(D->SCROLLX, 117);
  TEXTBOX_COLLAPSESELECTION(D, 0);
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(D->SCROLLX, 0);

  // Without the widget or without the record nothing is touched: the caret
  // past the end is not clamped and the view does not move.
  D->CARET = D->TEXT.LENGTH + 5;
  TEXTBOX_ENSURECURSORVISIBLE(nullptr, D);
  EXPECT_EQ(D->CARET, D->TEXT.LENGTH + 5);
  EXPECT_EQ(D->SCROLLX, 0);
  TEXTBOX_ENSURECURSORVISIBLE(W, nullptr);
  EXPECT_EQ(D->CARET, D->TEXT.LENGTH + 5);
}

// A wrapped pass measures each logical line whole at its last row, on the walk
// that counts the rows: lines cut at a space and inside a word, the last line
// with and without a break after it, every break form, characters of two
// bytes and more, a character wider than the row at the text's end, a text
// long enough for the wrapped checkpoints, and one shorter than the box.
TEST_F(ScrollMetricsTest, WrappedPassMeasuresTheWidestLineOnItsWalk) {
  std::string many;
  for (int64_t i = 0; i < 500; ++i) many += std::string(static_cast<size_t>(i == 250 ? 90 : i % 70), 'a') + "\n";
  struct Case {
    std::string text;
    int64_t width, height, widest;  // -1: as TEXTBOX_MAXIMUMLINEWIDTH alone
  } cases[] = {
      {"short\n" + std::string(40, 'w') + " tail", 200, 100, 450},
      {"abc\nlonger line here\n", 100, 100, 160},
      {"ab\r\ncdefgh\rij", 60, 100, 60},
      {"\xC3\xA9\xC3\xA9 \xE2\x82 x\n\xFF\xFFqq", 40, 100, -1},
      {"ab\ncd", 20, 100, 20},
      {many, 300, 200, 900},
      {"x\nyy", 200, 400, 20},
  };
  for (const Case& c : cases) {
    ASSERT_NE(MAKE(c.text, -1, -1, c.width, c.height), nullptr);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    if (c.widest >= 0) {
      EXPECT_EQ(D->METRICSMAXWIDTH, c.widest) << c.text.substr(0, 40);
    }
    EXPECT_EQ(D->METRICSMAXWIDTH, TEXTBOX_MAXIMUMLINEWIDTH(c.text, D)) << c.text.substr(0, 40);
    EXPECT_EQ(D->VISUALLINECOUNT, TEXTBOX_COUNTVISUALLINES(c.text, -1, TEXTBOX_CONTENTWIDTH(W, D), D, 0))
        << c.text.substr(0, 40);
  }
}

// The mend: an outside write of the same length is not hidden by the cache.
TEST_F(ScrollMetricsTest, SameLengthOutsideWritesRefreshTheMetrics) {
  ASSERT_NE(MAKE("abc", 0, 0, 100, 20), nullptr);
  D->HSCROLLBARMODE = 0;
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(D->METRICSMAXWIDTH, 30);
  const uint32_t serial = D->CHANGESERIAL;
  WRITE("abc");
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(D->CHANGESERIAL, serial);  // the same bytes are no change

  // a one-line field written with a wider text of the same length
  ASSERT_NE(MAKE("a\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 0, 0, 100, 20), nullptr);
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  const int64_t widest = D->METRICSMAXWIDTH;
  WRITE("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_NE(D->CHANGESERIAL, serial);
  EXPECT_GT(D->METRICSMAXWIDTH, widest);
  TEXTBOX_COLLAPSESELECTION(D, 32);
  TEXTBOX_ENSURECURSORVISIBLE(W, D);
  EXPECT_EQ(D->SCROLLX, 320 - TEXTBOX_CONTENTWIDTH(W, D) + 2);

  // a multi-line box: other line breaks in the same length
  ASSERT_NE(MAKE("aaaaaaaaaaaaaaa", -1, 0, 200, 100), nullptr);
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(D->VISUALLINECOUNT, 1);
  WRITE("a\na\na\na\na\na\na\na");
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(D->VISUALLINECOUNT, 8);
  EXPECT_EQ(D->VSCROLLBARSHOWN, -1);
}

// A long text written through the first field keeps its block, its length
// and its place in memory: only the write's stamp tells the metrics and the
// row checkpoints (unwrapped and wrapped) that the bytes are new.
TEST_F(ScrollMetricsTest, SameLengthOutsideWritesOfLongTextsRefreshTheRows) {
  std::string before, after;
  for (int i = 0; i < 400; ++i) before += std::string(29, 'a') + "\n";  // 400 lines of 29
  for (int i = 0; i < 300; ++i) after += std::string(39, 'b') + "\n";   // 300 lines of 39
  ASSERT_EQ(before.size(), after.size());
  for (int64_t wrap : {0, -1}) {
    SCOPED_TRACE(wrap ? "wrapped" : "unwrapped");
    ASSERT_NE(MAKE(before, -1, wrap, 600, 200), nullptr);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    EXPECT_EQ(D->VISUALLINECOUNT, 401);
    const char* block = D->TEXT.BYTES;
    WRITE(after);
    ASSERT_EQ(D->TEXT.BYTES, block);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    EXPECT_EQ(D->VISUALLINECOUNT, 301);
    const std::string_view v = TEXTBOX_VISUALTEXT(D);
    const int64_t width = TEXTBOX_CONTENTWIDTH(W, D);
    EXPECT_EQ(TEXTBOX_VISUALLINEFORPOSITION(v, 8000, wrap, width, D), 8000 / 40);
    int64_t start = 0, end = 0;
    ASSERT_TRUE(TEXTBOX_VISUALLINEBOUNDS(v, 250, wrap, width, start, end, D));
    EXPECT_EQ(start, 250 * 40);
    // a second write of other bytes between two passes that read the rows
    WRITE(before);
    EXPECT_EQ(TEXTBOX_VISUALLINEFORPOSITION(TEXTBOX_VISUALTEXT(D), 8000, wrap, width, D), 8000 / 30);
  }
}

}  // namespace

namespace {

// A one-line field holds its text on one row whatever it was asked for: a
// name wider than the box scrolls sideways to keep the caret in view, shows
// no bar and puts nothing on hidden rows; a click at the box's right edge
// lands at the name's end. A box switched to one line does the same, and
// switched back to several lines with word wrap wraps again.
class OneLineField : public TextBoxFixture {
 protected:
  // The caret at `at`, kept in view; the text box's view afterwards.
  struct VIEW { int64_t SCROLLX, SCROLLY, ROWS, VBAR, HBAR; };
  VIEW caretAt(int64_t at) {
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    TEXTBOX_COLLAPSESELECTION(D, at);
    TEXTBOX_ENSURECURSORVISIBLE(W, D);
    return {D->SCROLLX, D->SCROLLY, D->VISUALLINECOUNT, D->VSCROLLBARSHOWN, D->HSCROLLBARSHOWN};
  }
};

TEST_F(OneLineField, ScrollsSidewaysAndNeverWraps) {
  const std::string name(32, 'W');  // a one-word name at its limit, the widest letters
  struct Case { const char* what; int64_t multiline, wrap; bool switchToOneLine; };
  const Case cases[] = {
      {"one line, no wrap asked", 0, 0, false},
      {"one line, wrap asked at creation", 0, -1, false},
      {"several wrapped lines switched to one", -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(MAKE(name, c.multiline, c.wrap, 150, 34), nullptr);
    if (c.switchToOneLine) {
      ASSERT_TRUE(TEXTBOX_SETLINEMODE(W, 0, -1));
    }
    EXPECT_EQ(D->MULTILINE, 0);
    EXPECT_EQ(D->WORDWRAP, 0);
    EXPECT_EQ(W->CONSUMESENTER, 0);
    const int64_t width = TEXTBOX_CONTENTWIDTH(W, D);
    const int64_t full = TEXTBOX_TEXTWIDTH(D, name);
    ASSERT_GT(full, width) << "the name must be wider than the box";
    const VIEW end = caretAt(32);
    EXPECT_EQ(end.SCROLLX, full - width + 2) << "the name's end in view";
    EXPECT_EQ(end.SCROLLY, 0);
    EXPECT_EQ(end.ROWS, 1);
    EXPECT_EQ(end.VBAR, 0);
    EXPECT_EQ(end.HBAR, 0);
    int64_t columns = 0;
    EXPECT_EQ(TEXTBOX_POSITIONFROMPOINT(W, D, W->ABSX + W->WIDTH - 4, W->ABSY + 10, &columns), 32)
        << "the right edge shows the end";
    const VIEW start = caretAt(0);
    EXPECT_EQ(start.SCROLLX, 0);
    EXPECT_EQ(start.ROWS, 1);
  }
  // Back to several lines with word wrap, the name wraps and the view does
  // not scroll sideways.
  ASSERT_TRUE(TEXTBOX_SETLINEMODE(W, -1, -1));
  EXPECT_EQ(W->CONSUMESENTER, -1);
  const VIEW wrapped = caretAt(32);
  EXPECT_EQ(wrapped.SCROLLX, 0);
  EXPECT_GT(wrapped.ROWS, 1);
}

TEST_F(OneLineField, SwitchingLineModeDropsWhatNeedsLinesAndRefusesAMaskedBox) {
  ASSERT_NE(MAKE("line one\nline two", -1, 0, 200, 100), nullptr);
  ASSERT_TRUE(TEXTBOX_SETACCEPTSTAB(W, -1));
  ASSERT_TRUE(TEXTBOX_SETLINENUMBERS(W, -1));
  ASSERT_TRUE(TEXTBOX_SETBLOCKINDENT(W, true));
  ASSERT_TRUE(TEXTBOX_SETLINEMODE(W, 0, 0));
  EXPECT_EQ(TEXTBOX_GETACCEPTSTAB(W), 0);
  EXPECT_EQ(W->CONSUMESTAB, 0);
  EXPECT_EQ(TEXTBOX_GETLINENUMBERS(W), 0);
  EXPECT_EQ(TEXTBOX_GETBLOCKINDENT(W), 0);
  EXPECT_EQ(TEXT(), "line one\nline two") << "the text is kept as it is";

  ASSERT_NE(MAKE("secret", 0, 0, 200, 30), nullptr);
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, '*'));
  EXPECT_FALSE(TEXTBOX_SETLINEMODE(W, -1, 0));
  EXPECT_EQ(D->MULTILINE, 0);
  EXPECT_FALSE(TEXTBOX_SETLINEMODE(nullptr, 0, 0));
}

}  // namespace
