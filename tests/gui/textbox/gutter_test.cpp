// The gutter and the painting hooks of the text box on the recording log,
// with widths from the 10-pixel test font (14-pixel rows, 5-pixel padding).
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "support/drawlog.h"
#include "textboxfixture.h"

namespace {

// Places a text box in the widget registry, paints it with recording switched on, and compares the
// logged calls with coordinates worked out from the box's own position. PLACE has to come before
// PAINT, TOP or LEFT, since they read the W and D it leaves behind. Hooks are plain functions, so
// a test steers them through globals and sets those before the paint that uses them. Ownership
// passes to the registry on PLACE, so UNPLACE and TearDown drop the pointers instead of letting
// the base fixture free the box again.
class TextBoxGutterTest : public TextBoxFixture {
 protected:
  WIDGET_STRUCT_* PLACED = nullptr;
  std::vector<DRAWRECORDENTRY> PAINT() {
    DRAWRECORD_START();
    TEXTBOX_RENDER(W);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // Registered at (10, 20); the registry frees it.
  void PLACE(std::string_view text, int64_t wrap = 0, int64_t width = 200, int64_t height = 100) {
    // The size passed here feeds the expected numbers below: a height of 100 less a 2-pixel border
    // at both ends gives the 96 seen in column fills.
    MAKE(text, -1, wrap, width, height);
    W->X = 10;
    W->Y = 20;
    GUI_ADDWIDGET(W);
    // Remembered apart from W so that TearDown can tell a registered box from one that was only
    // made; a later PLACE overwrites it.
    PLACED = W;
    GUI_SYNCHRONIZELAYOUT();
  }
  void UNPLACE() {
    // Removing the box lets a loop place a fresh one per case, with no settings carried over from
    // the case before.
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(W));
    W = nullptr;
    D = nullptr;
  }
  void TearDown() override {
    // a placed box is freed with the registry (or by a hook), one only made here
    if (W == PLACED) W = nullptr, D = nullptr;
    TextBoxFixture::TearDown();
  }
  // Counts rows as shown, not lines of the text: wrapped rows add to it and hidden lines do not.
  // Row 3 is at ABSY + 5 + 42 = ABSY + 47. It holds for an unscaled font only.
  int64_t TOP(int64_t row) const { return W->ABSY + 5 + row * 14; }
  // Depends on the gutter width at the moment of the call, so take it after the gutter has been
  // set up.
  int64_t LEFT() const { return W->ABSX + 5 + TEXTBOX_TOTALGUTTERWIDTH(D); }
  // The printed texts of a paint that are decimal numbers, with their y.
  static std::vector<std::pair<std::string, int64_t>> NUMBERS(const std::vector<DRAWRECORDENTRY>& log) {
    std::vector<std::pair<std::string, int64_t>> out;
    // Body text made of digits alone would be counted too, so boxes checked with this hold
    // letters. The empty text needs its own test because find_first_not_of also gives npos for it.
    for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(log))
      if (!e.TEXT.empty() && e.TEXT.find_first_not_of("0123456789") == std::string::npos)
        out.push_back({e.TEXT, e.ARGS[1]});
    return out;
  }
};

// A line index from 0; -1 matches no line and so hides nothing.
int64_t GUTTERHIDE = -1;
int64_t hideOne(WIDGET_STRUCT_*, int64_t line, int64_t) { return line == GUTTERHIDE ? 0 : 1; }

TEST_F(TextBoxGutterTest, NumbersOnFirstRowsAndLogicalLines) {
  // Line 1 wraps into three rows of twelve letters; line 2 is hidden.
  PLACE("aaaaaaaaaaaa bbbbbbbbbbbb cccccccccccc\nhidden\nthird", -1);
  ASSERT_TRUE(TEXTBOX_SETLINENUMBERS(W, -1));
  GUTTERHIDE = 1;
  TEXTBOX_SETLINEVISIBILITYHANDLER(W, hideOne);
  const auto log = PAINT();
  ASSERT_EQ(D->LINENUMBERGUTTERWIDTH, 19) << "one digit and 9 pixels";
  ASSERT_EQ(DRAWLOGPRINTS(log, "cccccccccccc").size(), 1u) << "the third row of line 1";
  const auto numbers = NUMBERS(log);
  // The second number is 3, not 2: hidden lines keep their place in the count although they take
  // no row.
  const std::vector<std::pair<std::string, int64_t>> expected = {{"1", TOP(0)}, {"3", TOP(3)}};
  EXPECT_EQ(numbers, expected) << "no number on wrapped rows, none for the hidden line";
  const auto one = DRAWLOGPRINTS(log, "1");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].ARGS[0], W->ABSX + 19 - 3 - 10) << "right-aligned to the column's end less 3";
  EXPECT_EQ(one[0].CLIPX, W->ABSX + 2) << "inside the inner-area clip";
  const auto separator = DRAWLOGCALLS(log, "BACKEND_LINE");
  ASSERT_FALSE(separator.empty());
  // The 19-pixel column starts at ABSX + 2, so its last pixel is 2 + 19 - 1 = 20, where the
  // separator stands. It runs from 2 to 97, the 96 rows inside the border.
  EXPECT_EQ(separator[0].ARGS, (std::vector<int64_t>{W->ABSX + 20, W->ABSY + 2, W->ABSX + 20, W->ABSY + 97,
                                                      textBoxThemeWord(2)}));
  // The global outlives this test, so it goes back to hiding nothing.
  GUTTERHIDE = -1;
}

TEST_F(TextBoxGutterTest, WideNumberIsCutByTheInnerClip) {
  PLACE("a\nb");
  TEXTBOX_SETLINENUMBERGUTTER(W, 10, 0xFF00FF00u, 0xFF101010u);
  // The 10 asked for is raised to 24 when stored, and no digits have been measured for it yet.
  ASSERT_EQ(D->LINENUMBERGUTTERWIDTH, 24);
  // the stored width holds until the next metrics pass: draw one line into it
  BACKEND_SETCLIP(W->ABSX + 2, W->ABSY + 2, W->WIDTH - 4, W->HEIGHT - 4);
  DRAWRECORD_START();
  TEXTBOX_RENDERLINENUMBER(W, D, 0, 12345, 0);
  DRAWRECORD_STOP();
  // The clip is shared drawing state; left in place it would also apply to the paint below.
  BACKEND_RESETCLIP();
  const auto number = DRAWLOGPRINTS(DRAWRECORD_LOG(), "12345");
  ASSERT_EQ(number.size(), 1u);
  // Five digits take 50 pixels, so the text starts at 24 - 3 - 50 = -29 from ABSX, outside the
  // box. The painter does not shorten it and leaves the cutting to the clip.
  EXPECT_EQ(number[0].ARGS[0], W->ABSX + 24 - 3 - 50) << "starts left of the column";
  EXPECT_EQ(number[0].ARGS[2], 0xFF00FF00);
  EXPECT_EQ(number[0].CLIPX, W->ABSX + 2) << "the clip cuts it at ABSX + 2";
  // the column's background in a paint
  const auto fills = DRAWLOGFILLS(PAINT(), 0xFF101010u);
  ASSERT_EQ(fills.size(), 1u);
  // The paint has measured again, so the width is 19 and no longer 24. The fill is one pixel
  // narrower, covering ABSX + 2 to ABSX + 19 and leaving ABSX + 20 to the separator.
  EXPECT_EQ(fills[0].ARGS, (std::vector<int64_t>{W->ABSX + 2, W->ABSY + 2, 19 - 1, 96, 0xFF101010, 1}));
  // A column of one pixel still draws its number (left of it, where the
  // clip cuts it); no column draws none.
  for (const int64_t width : {int64_t{1}, int64_t{0}}) {
    // Written straight into the record, and the painter is called without a metrics pass that
    // would replace the value. With width 1 the digit starts at 1 - 3 - 10 = -12 from ABSX.
    D->LINENUMBERGUTTERWIDTH = width;
    DRAWRECORD_START();
    TEXTBOX_RENDERLINENUMBER(W, D, 0, 7, 0);
    DRAWRECORD_STOP();
    EXPECT_EQ(DRAWLOGPRINTS(DRAWRECORD_LOG(), "7").size(), width >= 1 ? 1u : 0u) << width;
  }
}

// Each row painter draws nothing without its widget or its record.
TEST_F(TextBoxGutterTest, NoWidgetOrNoRecordDrawsNothing) {
  PLACE("abc\ndef");
  ASSERT_TRUE(TEXTBOX_SETLINENUMBERS(W, -1));
  GUI_SYNCHRONIZELAYOUT();
  // One argument is missing at a time, so neither check can stand in for the other.
  struct Case { WIDGET_STRUCT_* w; TEXTBOXDATA* d; } cases[] = {{nullptr, D}, {W, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w ? "no record" : "no widget");
    DRAWRECORD_START();
    TEXTBOX_RENDERLINENUMBER(c.w, c.d, 0, 1, 0);
    TEXTBOX_RENDERCALLBACKLINE(c.w, c.d, 0, "abc", LEFT(), TOP(0), 0xFF000000u, -1);
    DRAWRECORD_STOP();
    EXPECT_TRUE(DRAWRECORD_LOG().empty());
  }
}

TEST_F(TextBoxGutterTest, NumberStyleBits) {
  struct Case { int64_t style, drawing; };
  // The box and the drawing call number two of the style bits differently: 2 becomes 4 and 4
  // becomes 2, while 1 stays. 7 has all three set and so comes out unchanged.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 4}, {4, 2}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    PLACE("x");
    EXPECT_TRUE(TEXTBOX_SETLINENUMBERS(W, -1));
    TEXTBOX_SETLINENUMBERTEXTSTYLE(W, c.style);
    const auto one = DRAWLOGPRINTS(PAINT(), "1");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].CALL, "BACKEND_PRINTSTYLED");
    EXPECT_EQ(one[0].ARGS[3], c.drawing);
    UNPLACE();
  }
}

// The answer is the marker's colour, and 0 means no marker on that line.
uint32_t redOnFirst(WIDGET_STRUCT_*, int64_t line, int64_t) { return line == 0 ? 0xFFFF0000u : 0; }
int64_t twoColours(WIDGET_STRUCT_*, int64_t line, int64_t, uint32_t& outline, uint32_t& fill) {
  outline = 0xFF0000FFu;
  fill = 0xFF00FF00u;
  return line == 1 ? 1 : 0;
}

TEST_F(TextBoxGutterTest, MarkerDotsByFontPercent) {
  struct Case { int64_t zoom, scale, radius; };
  // The two percentages multiply, giving fonts of 100, 50 and 25 percent. The radius goes from 3
  // to 2 and is still 2 at a quarter of the size.
  const Case cases[] = {{100, 100, 3}, {50, 100, 2}, {50, 50, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom * c.scale / 100);
    PLACE("a\nb");
    TEXTBOX_SETZOOMPERCENT(W, c.zoom);
    TEXTBOX_SETFONTSCALEPERCENT(W, c.scale);
    EXPECT_TRUE(TEXTBOX_SETLINENUMBERS(W, -1));
    TEXTBOX_SETGUTTERMARKERHANDLER(W, redOnFirst);
    const auto circles = DRAWLOGCALLS(PAINT(), "BACKEND_CIRCLE");
    const int64_t lh = TEXTBOX_LINEHEIGHT(D);
    // Row height and padding are asked from the box because both may change with the font; TOP's
    // fixed 5 and 14 would be wrong here. At 100 percent this is ABSY + 5 + 7.
    const int64_t cy = W->ABSY + TEXTBOX_TEXTPADDING(D) + lh / 2;
    ASSERT_EQ(circles.size(), 2u) << "a disc and its outline, on the first line only";
    EXPECT_EQ(circles[0].ARGS, (std::vector<int64_t>{W->ABSX + 10, cy, c.radius, 0xFFFF0000, 1}));
    EXPECT_EQ(circles[1].ARGS, (std::vector<int64_t>{W->ABSX + 10, cy, c.radius, 0xFFFF0000, 0}));
    UNPLACE();
  }
  PLACE("a\nb");
  EXPECT_TRUE(TEXTBOX_SETLINENUMBERS(W, -1));
  TEXTBOX_SETGUTTERMARKERHANDLER(W, redOnFirst);
  TEXTBOX_SETGUTTERMARKERSTYLEHANDLER(W, twoColours);
  const auto circles = DRAWLOGCALLS(PAINT(), "BACKEND_CIRCLE");
  ASSERT_EQ(circles.size(), 2u) << "the style hook is asked instead: line 2 only";
  // The hook's first colour belongs to the outline and its second to the disc, and the disc is
  // drawn first so that the outline stays visible.
  EXPECT_EQ(circles[0].ARGS, (std::vector<int64_t>{W->ABSX + 10, TOP(1) + 7, 3, 0xFF00FF00, 1}));
  EXPECT_EQ(circles[1].ARGS, (std::vector<int64_t>{W->ABSX + 10, TOP(1) + 7, 3, 0xFF0000FF, 0}));
}

// -1 stands for a closed fold, 1 for an open one and 0 for a line without a fold.
int64_t foldByLine(WIDGET_STRUCT_*, int64_t line, int64_t) { return line == 0 ? -1 : line == 1 ? 1 : 0; }

TEST_F(TextBoxGutterTest, FoldBoxes) {
  PLACE("a\nb\nc");
  TEXTBOX_SETFOLDGUTTER(W, 16, foldByLine, nullptr);
  TEXTBOX_SETFOLDCOLORS(W, 0xFF111111u, 0xFF222222u, 0xFF333333u);
  const auto log = PAINT();
  ASSERT_EQ(TEXTBOX_TOTALGUTTERWIDTH(D), 16);
  const auto column = DRAWLOGFILLS(log, 0xFF111111u);
  ASSERT_EQ(column.size(), 1u);
  EXPECT_EQ(column[0].ARGS, (std::vector<int64_t>{W->ABSX + 2, W->ABSY + 2, 16, 96, 0xFF111111, 1}));
  // The middle of the 16-pixel column, which starts 2 pixels inside the box: 2 + 8 = ABSX + 10.
  const int64_t cx = W->ABSX + 8 + 2;
  std::vector<std::vector<int64_t>> boxes, strokes;
  // Picking by the fold colours keeps other rectangles of the paint out of the comparison, which
  // also checks the drawing order.
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_RECT"))
    if (e.ARGS[4] == 0xFF333333 || e.ARGS[4] == 0xFF222222) boxes.push_back(e.ARGS);
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_LINE"))
    if (e.ARGS[4] == 0xFF222222) strokes.push_back(e.ARGS);
  const int64_t y0 = TOP(0) + 7, y1 = TOP(1) + 7;
  // A 9-pixel box from cx - 4 to cx + 4 has a true middle pixel, so the 5-pixel strokes sit evenly
  // in it. The fill goes first, then the outline.
  const std::vector<std::vector<int64_t>> expectedBoxes = {
      {cx - 4, y0 - 4, 9, 9, 0xFF333333, 1}, {cx - 4, y0 - 4, 9, 9, 0xFF222222, 0},
      {cx - 4, y1 - 4, 9, 9, 0xFF333333, 1}, {cx - 4, y1 - 4, 9, 9, 0xFF222222, 0}};
  EXPECT_EQ(boxes, expectedBoxes) << "line 3 answers 0: no box";
  const std::vector<std::vector<int64_t>> expectedStrokes = {{cx - 2, y0, cx + 2, y0, 0xFF222222},
                                                             {cx, y0 - 2, cx, y0 + 2, 0xFF222222},
                                                             {cx - 2, y1, cx + 2, y1, 0xFF222222}};
  EXPECT_EQ(strokes, expectedStrokes) << "plus for the closed fold, minus for the open one";
}

int64_t INDICATORMODE = 0;
int64_t markWord(WIDGET_STRUCT_*, int64_t position, uint32_t& colour, int64_t& alpha, int64_t& style) {
  if (position > 2) return 0;
  // Mode 0 gives the three marked characters one colour; mode 1 gives each its own, by position.
  colour = INDICATORMODE == 0 ? 0xFF00AA00u : 0xFF000000u + static_cast<uint32_t>(position);
  alpha = 300;  // clamped to 255
  style = 1;
  return 1;
}

TEST_F(TextBoxGutterTest, IndicatorRuns) {
  struct Case { int64_t mode; std::vector<std::vector<int64_t>> boxes; };
  PLACE("abc def");
  const int64_t x = LEFT(), y = TOP(0);
  // Neighbours with equal answers join into one box of 3 * 10 = 30 pixels. When the colours differ
  // the run breaks at each character, giving three boxes of 10.
  const Case cases[] = {
      {0, {{x, y, 30, 14, 0xFF00AA00, 1, 1, 255}}},
      {1, {{x, y, 10, 14, 0xFF000000, 1, 1, 255}, {x + 10, y, 10, 14, 0xFF000001, 1, 1, 255},
           {x + 20, y, 10, 14, 0xFF000002, 1, 1, 255}}},
  };
  TEXTBOX_SETTEXTINDICATORHANDLER(W, markWord);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    INDICATORMODE = c.mode;
    std::vector<std::vector<int64_t>> boxes;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(PAINT(), "BACKEND_RECTEX")) boxes.push_back(e.ARGS);
    EXPECT_EQ(boxes, c.boxes);
  }
}

uint32_t allRed(std::string_view, int64_t, int64_t&) { return 0xFFFF0000u; }
int64_t STYLEANSWER = 0;
// The look is filled in whatever the answer, so an answer of 0 also proves that the record is then
// ignored.
int64_t styleHook(std::string_view, int64_t, int64_t&, TEXTBOXTEXTSTYLE& look) {
  look.COLOR = 0xFF0000FFu;
  look.BACKCOLOR = 0xFF00FFFFu;
  look.STYLE = 4;
  return STYLEANSWER;
}

TEST_F(TextBoxGutterTest, ColourAndStyleHooksDrawCharacterByCharacter) {
  PLACE("abcd");
  TEXTBOX_SETTEXTCOLORHANDLER(W, allRed);
  // Start and length: 1 and 2 select "b" and "c".
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 1, 2));
  GUI_SETFOCUS(W);
  auto log = PAINT();
  const uint32_t selected = textBoxThemeWord(5), selection = textBoxThemeWord(6);
  struct Drawn { std::string text; int64_t x; int64_t colour; };
  std::vector<Drawn> drawn;
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(log)) drawn.push_back({e.TEXT, e.ARGS[0], e.ARGS[2]});
  ASSERT_EQ(drawn.size(), 4u);
  const int64_t x = LEFT();
  // The selection's text colour wins over the hook's inside the selected range.
  const int64_t expected[4] = {0xFFFF0000, selected, selected, 0xFFFF0000};
  for (int64_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[static_cast<size_t>(i)].text, std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(drawn[static_cast<size_t>(i)].x, x + 10 * i);
    EXPECT_EQ(drawn[static_cast<size_t>(i)].colour, expected[i]);
  }
  const auto fills = DRAWLOGFILLS(log, selection);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].ARGS[0], x + 10);
  EXPECT_EQ(fills[1].ARGS[0], x + 20);

  // a style hook answering 0 leaves the colour hook's colour and the box style
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(W, 0, 0));
  ASSERT_TRUE(TEXTBOX_SETTEXTSTYLE(W, 1));
  TEXTBOX_SETTEXTSTYLEHANDLER(W, styleHook);
  STYLEANSWER = 0;
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(PAINT())) {
    EXPECT_EQ(e.ARGS[2], 0xFFFF0000) << e.TEXT;
    EXPECT_EQ(e.ARGS[3], 1) << e.TEXT;
  }
  // answering for a character's first byte, the record applies
  STYLEANSWER = 1;
  log = PAINT();
  const auto prints = DRAWLOGPRINTS(log);
  ASSERT_EQ(prints.size(), 4u);
  for (const DRAWRECORDENTRY& e : prints) {
    EXPECT_EQ(e.ARGS[2], 0xFF0000FF) << e.TEXT;
    // The record's style replaces the box's instead of adding to it: 4, not 4 + 1. It also reaches
    // the drawing call unchanged, unlike a line number's style of 4, which is drawn as 2.
    EXPECT_EQ(e.ARGS[3], 4) << e.TEXT;
  }
  EXPECT_EQ(DRAWLOGFILLS(log, 0xFF00FFFFu).size(), 4u) << "a background box behind each";
  // without the colour hook the text colour is the start
  TEXTBOX_SETTEXTCOLORHANDLER(W, nullptr);
  STYLEANSWER = 0;
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(PAINT())) EXPECT_EQ(e.ARGS[2], textBoxThemeWord(4)) << e.TEXT;
}

// The colour hook's state word counts the bytes seen.
std::vector<std::string> SEENROWS;
// Logs a row when its first character is asked for, with the state carried in from the rows
// before. Two letters a row make the state grow by 2, so a skipped or repeated row shows up in the
// next entry.
uint32_t countingColour(std::string_view row, int64_t index, int64_t& state) {
  if (index == 0) SEENROWS.push_back(std::string(row) + "@" + std::to_string(state));
  state += static_cast<int64_t>(row.size()) > index ? 1 : 0;
  return 0xFF000000u;
}
int64_t RENDERSTATEANSWER = 0;
std::vector<int64_t> RENDERSTATEASKED;
// Both states are written even when the answer is 0, so the test can see that they are then
// dropped.
int64_t renderState(WIDGET_STRUCT_*, int64_t rowstart, int64_t& state1, int64_t& state2) {
  RENDERSTATEASKED.push_back(rowstart);
  state1 = 100;
  state2 = 200;
  return RENDERSTATEANSWER;
}

TEST_F(TextBoxGutterTest, HookStateFollowsRowsAboveTheViewAndRenderStateStart) {
  PLACE("r0\nr1\nr2\nr3\nr4\nr5\nr6\nr7\nr8\nr9");
  TEXTBOX_SETTEXTCOLORHANDLER(W, countingColour);
  // scrolled by two rows: the rows above are walked without painting
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  // Counted in rows, not pixels, and set after the metrics pass.
  D->SCROLLY = 2;
  SEENROWS.clear();
  auto log = PAINT();
  ASSERT_GE(SEENROWS.size(), 3u);
  EXPECT_EQ(SEENROWS[0], "r0@0");
  EXPECT_EQ(SEENROWS[1], "r1@2");
  // Rows 0 and 1 were asked for although they are out of view; without them row 2 would start at 0
  // instead of 4.
  EXPECT_EQ(SEENROWS[2], "r2@4");
  const auto prints = DRAWLOGPRINTS(log);
  // Six shown rows of two letters, each letter printed on its own because a colour hook is set.
  EXPECT_EQ(prints.size(), 12u) << "rows 2 to 7, character by character";
  for (const DRAWRECORDENTRY& e : prints) EXPECT_GE(e.ARGS[1], TOP(0)) << "nothing above the view";

  // a clip beginning at the third shown row: the hook is asked for row 4
  struct Case { int64_t answer; std::string first; };
  const Case cases[] = {{1, "r4@100"}, {0, "r0@0"}};
  TEXTBOX_SETRENDERSTATEHANDLER(W, renderState);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    RENDERSTATEANSWER = c.answer;
    RENDERSTATEASKED.clear();
    SEENROWS.clear();
    BACKEND_SETCLIP(W->ABSX, TOP(2), W->WIDTH, 28);
    PAINT();
    BACKEND_RESETCLIP();
    // With two rows scrolled away the third shown row is row 4. Each row takes two letters and a
    // line break, so it starts at byte 4 * 3 = 12.
    EXPECT_EQ(RENDERSTATEASKED, (std::vector<int64_t>{12})) << "once, with row 4's start";
    ASSERT_FALSE(SEENROWS.empty());
    // An answer of 1 starts the walk at row 4 with the first state, 100. An answer of 0 falls back
    // to walking from the top of the text with state 0.
    EXPECT_EQ(SEENROWS[0], c.first);
  }
  // with the caret met, the walk from the hook's row ends at the clip's bottom
  RENDERSTATEANSWER = 1;
  // Byte 13 lies in row 4, the first row of the clip, so the caret is found at once.
  EXPECT_TRUE(TEXTBOX_SETCURSORPOSITION(W, 13, false));
  SEENROWS.clear();
  BACKEND_SETCLIP(W->ABSX, TOP(2), W->WIDTH, 28);
  PAINT();
  BACKEND_RESETCLIP();
  // The 28-pixel clip holds two rows, so row 6 is not asked for. Row 5 starts at 102, the hook's
  // 100 plus the two letters of row 4.
  EXPECT_EQ(SEENROWS, (std::vector<std::string>{"r4@100", "r5@102"}));
}

}  // namespace
