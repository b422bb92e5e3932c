// The text box's painting on the recording log.
#include <string>
#include <utility>
#include <vector>

#include "gui/core/focus.h"
#include "textboxfixture.h"
#include "support/drawlog.h"

namespace {

// Paints a text box into the recording log and compares the recorded calls with positions worked
// out from the box's own geometry. Each test makes a box, registers it with PLACE, sets its state
// through functions or directly in D, and then calls PAINT. PRINTS, FILLS and CALLS pick entries
// from the log by text, colour or call name. The caret tests also set the fake clock, because the
// caret blinks by it. TearDown clears W and D before the base fixture runs, as the registry frees
// the registered box.
class TextBoxRenderTest : public TextBoxFixture {
 protected:
  std::vector<DRAWRECORDENTRY> PAINT() {
    DRAWRECORD_START();
    TEXTBOX_RENDER(W);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  static std::vector<DRAWRECORDENTRY> CALLS(const std::vector<DRAWRECORDENTRY>& log, const std::string& call) {
    return DRAWLOGCALLS(log, call);
  }
  static std::vector<DRAWRECORDENTRY> PRINTS(const std::vector<DRAWRECORDENTRY>& log, const std::string& text) {
    return DRAWLOGPRINTS(log, text);
  }
  static std::vector<DRAWRECORDENTRY> FILLS(const std::vector<DRAWRECORDENTRY>& log, uint32_t colour) {
    return DRAWLOGFILLS(log, colour);
  }
  // Registered at (10, 20) so focus can reach it; the registry frees it.
  void PLACE() {
    W->X = 10;
    W->Y = 20;
    GUI_ADDWIDGET(W);
    GUI_SYNCHRONIZELAYOUT();
  }
  // ACTIVE and ACTIVE_TEXTBOX are set by hand because these tests paint without running a frame.
  // The box must have been registered with PLACE before.
  void FOCUS() {
    GUI_SETFOCUS(W);
    D->ACTIVE = -1;
    ACTIVE_TEXTBOX = W;
  }
  void TearDown() override {
    W = nullptr;  // freed with the registry
    D = nullptr;
    TextBoxFixture::TearDown();
  }
};

TEST_F(TextBoxRenderTest, PlaceholderOnlyWhileInactive) {
  MAKE("", 0);
  PLACE();
  ASSERT_TRUE(GUITEXT_ASSIGN(D->PLACEHOLDER, "Host name"));
  auto log = PAINT();
  auto shown = PRINTS(log, "Host name");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].ARGS[0], W->ABSX + TEXTBOX_TOTALGUTTERWIDTH(D) + 2 + 2);
  EXPECT_EQ(shown[0].ARGS[1], W->ABSY + 5);
  FOCUS();
  EXPECT_TRUE(PRINTS(PAINT(), "Host name").empty());
}

TEST_F(TextBoxRenderTest, CueBannerStaysWhileFocusedAndEmpty) {
  MAKE("", 0);
  PLACE();
  ASSERT_TRUE(GUITEXT_ASSIGN(D->CUEBANNER, "port"));
  FOCUS();
  auto shown = PRINTS(PAINT(), "port");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].ARGS[0], W->ABSX + TEXTBOX_TEXTPADDING(D));
  // A single typed byte ends the banner. The focus alone does not, unlike with the placeholder.
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "7"));
  EXPECT_TRUE(PRINTS(PAINT(), "port").empty());
}

TEST_F(TextBoxRenderTest, FrameByBorderStyle) {
  MAKE("x");
  PLACE();
  D->SURFACECOLOR1 = 0xFF112233u;
  D->SURFACECOLOR2 = 0xFF445566u;
  D->BORDERSTYLE = 1;
  auto log = PAINT();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].CALL, "BACKEND_RECT");
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{W->ABSX, W->ABSY, W->WIDTH, W->HEIGHT, 0xFF112233, 0}));
  // With a border, the fill is drawn one pixel inside the outline on each side, so it is 2 smaller
  // in width and height. Without one, it covers the whole box.
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{W->ABSX + 1, W->ABSY + 1, W->WIDTH - 2, W->HEIGHT - 2, 0xFF445566, 1}));
  D->BORDERSTYLE = 0;
  log = PAINT();
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{W->ABSX, W->ABSY, W->WIDTH, W->HEIGHT, 0xFF445566, 1}));
  EXPECT_EQ(CALLS(log, "BACKEND_RECT").size(), 1u) << "no outline";
}

TEST_F(TextBoxRenderTest, SelectionOverThreeRows) {
  MAKE("abcd\nefgh\nijkl");
  PLACE();
  // The rows start at bytes 0, 5 and 10 and a character is 10 pixels wide. Selecting 2 to 12
  // covers "cd", all of "efgh" and "ij", which gives widths of 20, 40 and 20; the line breaks add
  // no width.
  TEXTBOX_COLLAPSESELECTION(D, 2);
  TEXTBOX_EXTENDSELECTION(D, 12);
  const uint32_t selection = textBoxThemeWord(6);
  auto fills = FILLS(PAINT(), selection);
  ASSERT_EQ(fills.size(), 3u);
  const int64_t left = W->ABSX + TEXTBOX_TEXTPADDING(D);
  EXPECT_EQ(fills[0].ARGS[0], left + 20);
  EXPECT_EQ(fills[0].ARGS[2], 20) << "from the start to the row's end";
  EXPECT_EQ(fills[1].ARGS[0], left);
  EXPECT_EQ(fills[1].ARGS[2], 40) << "the whole middle row";
  EXPECT_EQ(fills[2].ARGS[0], left);
  EXPECT_EQ(fills[2].ARGS[2], 20) << "from the row's start to the end";
  EXPECT_EQ(fills[1].ARGS[1] - fills[0].ARGS[1], TEXTBOX_LINEHEIGHT(D));
  // The box was never focused here, so this setting is enough to take the selection away.
  D->HIDESELECTION = -1;
  auto log = PAINT();
  EXPECT_TRUE(FILLS(log, selection).empty());
  EXPECT_EQ(PRINTS(log, "efgh").size(), 1u) << "drawn plainly";
}

// The handler is a plain function and cannot carry state, so it records the questions here.
std::vector<std::pair<int64_t, int64_t>> ASKEDLINES;
int64_t recordLine(WIDGET_STRUCT_*, int64_t line, int64_t linestart) {
  ASKEDLINES.emplace_back(line, linestart);
  return 1;
}

// The painting asks the line-visibility handler about each line by its
// number and the byte it starts at, the first line too.
TEST_F(TextBoxRenderTest, TheLineVisibilityHandlerHearsEachLinesStart) {
  MAKE("abcd\nefgh\nijkl");
  PLACE();
  TEXTBOX_SETLINEVISIBILITYHANDLER(W, recordLine);
  // Setting the handler may already have asked about lines, so the list is emptied just before
  // painting.
  ASKEDLINES.clear();
  (void)PAINT();
  // The measuring and the painting may each ask; every answer names the
  // line's own start.
  const int64_t starts[] = {0, 5, 10};
  // Each line holds 4 characters and a break, so the starts are 5 bytes apart. An empty list would
  // let the loop below pass without checking anything.
  ASSERT_FALSE(ASKEDLINES.empty());
  for (const auto& [line, start] : ASKEDLINES) {
    // Has to stop the test on failure, because the line is used as an index into the three starts.
    ASSERT_TRUE(line >= 0 && line < 3) << line;
    EXPECT_EQ(start, starts[line]) << "line " << line;
  }
  EXPECT_EQ(ASKEDLINES.back().first, 2) << "the last line asked too";
}

uint32_t greyText(std::string_view, int64_t, int64_t&) { return 0xFF404040u; }

// Rows painted through a colour handler show the selection as the plain
// rows do: behind each selected character while the box has the focus, and
// not at all once it loses it with its selection hidden.
TEST_F(TextBoxRenderTest, HookedRowsHideTheSelectionOnlyWithoutTheFocus) {
  MAKE("abcd");
  PLACE();
  TEXTBOX_SETTEXTCOLORHANDLER(W, greyText);
  D->HIDESELECTION = -1;
  TEXTBOX_COLLAPSESELECTION(D, 1);
  TEXTBOX_EXTENDSELECTION(D, 3);
  const uint32_t selection = textBoxThemeWord(6);
  FOCUS();
  // A row painted through the handler gets one fill for each selected character, so selecting 1 to
  // 3 gives two fills, where a plain row gets a single one.
  EXPECT_EQ(FILLS(PAINT(), selection).size(), 2u) << "one fill behind each of \"bc\"";
  GUI_SETFOCUS(nullptr);
  EXPECT_TRUE(FILLS(PAINT(), selection).empty()) << "hidden without the focus";
  D->HIDESELECTION = 0;
  EXPECT_EQ(FILLS(PAINT(), selection).size(), 2u) << "kept without the focus when not hidden";
}

TEST_F(TextBoxRenderTest, CaretAtAWrapPointAndInVirtualSpace) {
  // Rows of 4 characters: "abcd " wraps before "efgh".
  MAKE("abcd efgh", -1, -1, 4 * 10 + 2 * 4 + 12);
  PLACE();
  FOCUS();
  // A quarter into the second falls in the half in which the caret is shown.
  FAKECLOCK::RESET(1000.25);
  TEXTBOX_COLLAPSESELECTION(D, 4);
  auto carets = PRINTS(PAINT(), "|");
  ASSERT_EQ(carets.size(), 1u);
  EXPECT_EQ(carets[0].ARGS[1], W->ABSY + TEXTBOX_TEXTPADDING(D)) << "on the upper row";
  EXPECT_EQ(carets[0].ARGS[0], W->ABSX + TEXTBOX_TEXTPADDING(D) + 40);
  // Removing the first box frees it, so W is cleared before the second one is made.
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(W));
  W = nullptr;

  MAKE("abc\nde");
  PLACE();
  FOCUS();
  D->VIRTUALSPACE = -1;
  // Byte 3 is the end of "abc", 30 pixels in, and 3 virtual columns of 10 pixels put the caret 60
  // pixels from the text's left edge, where there is no text.
  TEXTBOX_COLLAPSESELECTIONAT(D, 3, 3);
  FAKECLOCK::RESET(1000.25);
  carets = PRINTS(PAINT(), "|");
  ASSERT_EQ(carets.size(), 1u);
  EXPECT_EQ(carets[0].ARGS[0], W->ABSX + TEXTBOX_TEXTPADDING(D) + 30 + 3 * 10);
}

TEST_F(TextBoxRenderTest, CaretBlinksByTheClockAndLeavesWithFocus) {
  MAKE("abc");
  PLACE();
  FOCUS();
  FAKECLOCK::RESET(1000.25);
  EXPECT_EQ(PRINTS(PAINT(), "|").size(), 1u);
  FAKECLOCK::RESET(1000.75);
  EXPECT_TRUE(PRINTS(PAINT(), "|").empty()) << "second half of the second";
  ASSERT_TRUE(TEXTBOX_INSERTTEXT(D, "x"));
  EXPECT_TRUE(PRINTS(PAINT(), "|").empty()) << "typing does not restart the blink";
  FAKECLOCK::RESET(1001.1);
  EXPECT_EQ(PRINTS(PAINT(), "|").size(), 1u);
  // The clock still stands at 1001.1, when the caret was just painted, so its absence now comes
  // from the lost focus and not from the blink.
  GUI_SETFOCUS(nullptr);
  EXPECT_TRUE(PRINTS(PAINT(), "|").empty());
  EXPECT_EQ(D->ACTIVE, 0);
  EXPECT_EQ(ACTIVE_TEXTBOX, nullptr);
}

TEST_F(TextBoxRenderTest, VerticalBarNarrowsTheClipAndIsPaintedAfter) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line\n";
  MAKE(text, -1, 0, 200, 100, 1);
  PLACE();
  auto log = PAINT();
  ASSERT_NE(D->VSCROLLBARSHOWN, 0);
  auto rows = PRINTS(log, "line");
  ASSERT_FALSE(rows.empty());
  // The text's clip gives up 4 and 17 pixels and the gutter, so rows cannot be drawn into the
  // bar's space.
  EXPECT_EQ(rows[0].CLIPWIDTH, W->WIDTH - 4 - 17 - TEXTBOX_TOTALGUTTERWIDTH(D));
  // Everything after the last row is the bar (and nothing of it inside the text clip).
  size_t last = 0;
  // Finds the last row painted, since the bar has to come after it.
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].TEXT == "line") last = i;
  ASSERT_LT(last + 1, log.size());
  size_t barCalls = 0;
  for (size_t i = last + 1; i < log.size(); ++i) {
    if (log[i].CALL.find("CLIP") != std::string::npos) continue;  // the pops
    barCalls += 1;
    // The bar must be painted with the text's clip already removed, or it would be cut off by it.
    EXPECT_NE(log[i].CLIPWIDTH, rows[0].CLIPWIDTH) << i << " " << log[i].CALL;
  }
  // Makes sure the loop met some painting and did not pass by skipping clip calls only.
  EXPECT_GT(barCalls, 0u);
}

}  // namespace
