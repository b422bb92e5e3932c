// The themed frame and the rectangle widget on the recording log.
#include "gui/widgets/themeframe.h"

#include <tuple>
#include <vector>

#include "gui/core/render.h"
#include "gui/core/update.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

// Paints frame and rectangle widgets while draw calls are recorded, then compares the recorded
// arguments with worked-out coordinates and colours. FRAME makes a widget at 10, 20 and settles
// its layout, PAINT records one call of its render function, and OF picks out the calls of one
// kind in drawing order. An unfilled frame gives an outer rectangle, eight corner lines and, when
// large enough, an inner rectangle; a filled one gives a single solid rectangle. Tests that build
// several frames in the same place reset the GUI between them.
class ThemeFrameTest : public GuiTest {
 protected:
  // The widget's render function is called directly, without the render pass, so a theme belonging
  // to the widget is not applied here. The log is returned as a copy, which lets two paints be
  // compared afterwards.
  static std::vector<DRAWRECORDENTRY> PAINT(WIDGET_STRUCT_* w) {
    DRAWRECORD_START();
    w->RENDER(w);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  static std::vector<std::vector<int64_t>> OF(const std::vector<DRAWRECORDENTRY>& log, const char* call) {
    std::vector<std::vector<int64_t>> out;
    for (const auto& e : log)
      if (e.CALL == call) out.push_back(e.ARGS);
    return out;
  }
  static WIDGET_STRUCT_* FRAME(int64_t width, int64_t height, uint32_t colour = 0xFF102030u, int64_t filled = 0) {
    WIDGET_STRUCT_* w = THEMEFRAME_CREATE("panel", 10, 20, width, height, colour, filled);
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    return w;
  }
};

TEST_F(ThemeFrameTest, SmallFramesAndTheInnerOutline) {
  const uint32_t border = THEME_GETCOLOR(0), window = CURRENT_THEME.WINDOW, accent = THEME_GETCOLOR(3);
  auto log = PAINT(FRAME(6, 6));
  auto rects = OF(log, "BACKEND_RECT");
  // The inner outline is inset by 3 on each side, so at 6 by 6 it has no size and is left out. At
  // 7 by 7 it is one pixel at 13, 23.
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (std::vector<int64_t>{10, 20, 6, 6, border, 0}));
  auto lines = OF(log, "BACKEND_LINE");
  // Each corner has two arms, one across and one down, which makes eight lines.
  ASSERT_EQ(lines.size(), 8u);
  // left 10, top 20, right 15, bottom 25, L = 3, in the table's order.
  const std::vector<std::vector<int64_t>> expected = {
      {10, 20, 13, 20, accent}, {10, 20, 10, 23, accent}, {12, 20, 15, 20, accent}, {15, 20, 15, 23, accent},
      {10, 25, 13, 25, accent}, {10, 22, 10, 25, accent}, {12, 25, 15, 25, accent}, {15, 22, 15, 25, accent}};
  EXPECT_EQ(lines, expected);
  GUI_RESETFORTEST();
  rects = OF(PAINT(FRAME(7, 7)), "BACKEND_RECT");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1], (std::vector<int64_t>{13, 23, 1, 1, window, 0}));
  // An outline of one pixel each way is drawn; none at a width or height of 0.
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* w = FRAME(1, 1);
  GUI_RESOLVELAYOUT();
  // The outline is called directly with sizes written into the widget, to test its own size check
  // apart from the layout.
  for (const auto& [width, height, drawn] : {std::tuple{1, 1, true}, std::tuple{0, 1, false}, std::tuple{1, 0, false}}) {
    w->WIDTH = width;
    w->HEIGHT = height;
    DRAWRECORD_START();
    THEMEFRAME_DRAWSTYLEDOUTLINE(w);
    DRAWRECORD_STOP();
    EXPECT_EQ(DRAWRECORD_LOG().empty(), !drawn) << width << " x " << height;
  }
}

TEST_F(ThemeFrameTest, ArmLengths) {
  struct CASE {
    int64_t width, height, length;
  } cases[] = {{100, 100, 18}, {17, 100, 8}, {100, 17, 8}, {18, 18, 18}, {10, 4, 5}, {1, 1, 0}};
  // Arms are 18 long unless a side is under 18, when half of that side is used, rounded down: 17
  // gives 8. A short width decides before the height, so 10 by 4 gives 5, not 2. A 1 by 1 frame
  // still draws its eight lines, with length 0.
  for (const CASE& c : cases) {
    EXPECT_EQ(THEMEFRAME_ARMLENGTH(c.width, c.height), c.length) << c.width << " x " << c.height;
    GUI_RESETFORTEST();
    const auto lines = OF(PAINT(FRAME(c.width, c.height)), "BACKEND_LINE");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0][2] - lines[0][0], c.length);  // the first arm, left to right
  }
}

TEST_F(ThemeFrameTest, AnOutlineTakesOnlyTheThemesColours) {
  WIDGET_STRUCT_* a = FRAME(50, 50, 0xFF0000FFu);
  const auto first = PAINT(a);
  THEMEFRAME_SETCLASSICCOLOR(a, 0xFF00FF00u);
  const auto second = PAINT(a);
  ASSERT_EQ(first.size(), second.size());
  // Changing the classic colour of an unfilled frame must not alter any draw call, because its
  // colours come from the theme.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].ARGS, second[i].ARGS);
  // A filled frame paints its own colour, and a new one from the next frame.
  WIDGET_STRUCT_* f = FRAME(50, 50, 0xFF0000FFu, 1);
  auto rects = OF(PAINT(f), "BACKEND_RECT");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (std::vector<int64_t>{10, 20, 50, 50, 0xFF0000FFu, 1}));
  THEMEFRAME_SETCLASSICCOLOR(f, 0xFF00FF00u);
  EXPECT_EQ(OF(PAINT(f), "BACKEND_RECT")[0][4], 0xFF00FF00u);
  // No record or no size: nothing.
  f->WIDTH = 0;
  EXPECT_TRUE(PAINT(f).empty());
}

TEST_F(ThemeFrameTest, AWidgetsOwnThemeColoursTheFrame) {
  WIDGET_STRUCT_* w = FRAME(40, 40);
  // Starting from a copy of the current theme means only the three colours a frame uses differ.
  THEMECOLORS own = CURRENT_THEME;
  own.BORDER = 0xFF111111u;
  own.WINDOW = 0xFF222222u;
  own.HIGHLIGHT = 0xFF333333u;
  w->OWNTHEME = own;
  // The widget's theme takes effect only with this flag set.
  w->HASOWNTHEME = -1;
  DRAWRECORD_START();
  GUI_RENDERALL();  // the render pass swaps the widget's own theme in
  DRAWRECORD_STOP();
  const auto log = DRAWRECORD_LOG();
  const auto rects = OF(log, "BACKEND_RECT");
  ASSERT_EQ(rects.size(), 2u);
  // Recorded arguments are 64-bit, so the colour is narrowed before it is compared.
  EXPECT_EQ(static_cast<uint32_t>(rects[0][4]), 0xFF111111u);
  EXPECT_EQ(static_cast<uint32_t>(rects[1][4]), 0xFF222222u);
  EXPECT_EQ(static_cast<uint32_t>(OF(log, "BACKEND_LINE")[0][4]), 0xFF333333u);
}

TEST_F(ThemeFrameTest, RectangleWidget) {
  WIDGET_STRUCT_* r = RECTWIDGET_CREATE("band", 0, 0, 30, 10, 0xFF445566u, 1);
  ASSERT_NE(r, nullptr);
  GUI_ADDWIDGET(r);
  GUI_SYNCHRONIZELAYOUT();
  EXPECT_EQ(static_cast<RECTWIDGETDATA*>(r->DATA)->FILLED, 1);  // kept as given
  auto rects = OF(PAINT(r), "BACKEND_RECT");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (std::vector<int64_t>{0, 0, 30, 10, 0xFF445566u, 1}));
  // The setter checks the widget's kind; a rectangle has a colour of its own, which must survive.
  // A null widget is ignored too.
  THEMEFRAME_SETCLASSICCOLOR(r, 0xFF000000u);  // not a frame: ignored
  EXPECT_EQ(static_cast<RECTWIDGETDATA*>(r->DATA)->COLOR, 0xFF445566u);
  THEMEFRAME_SETCLASSICCOLOR(nullptr, 0);
  GUIFIXTUREFRAME();
  // A full frame is run to check real pixels; 15, 5 is the middle of the 30 by 10 rectangle.
  EXPECT_EQ(PIXEL(15, 5), 0xFF445566u);
  EXPECT_EQ(r->FOCUSABLE, 0);
  EXPECT_EQ(r->UPDATE, nullptr);
}

TEST_F(ThemeFrameTest, FailedAllocationsLeaveNothing) {
  WIDGET_STRUCT_* f = nullptr;
  WIDGET_STRUCT_* r = nullptr;
  int64_t leak = -1;
  // The first function counts as successful only when both widgets exist. If the second creation
  // fails, the first widget is still alive, so the clean-up has to dispose of whatever was made.
  const int64_t failures = GUIFIXTUREFAILEACHALLOCATION(
      [&] {
        f = THEMEFRAME_CREATE("f", 0, 0, 10, 10, 0, 0);
        if (f) r = RECTWIDGET_CREATE("r", 0, 0, 10, 10, 0, 0);
        return r != nullptr;
      },
      [&] {
        STANDARDWIDGETS_DISPOSE(f);
        STANDARDWIDGETS_DISPOSE(r);
        // Both pointers are cleared so that the next attempt cannot mistake an already disposed
        // rectangle for a new one.
        f = r = nullptr;
      },
      leak);
  EXPECT_EQ(leak, -1) << "the attempt with this many allocations left a block behind";
  // each widget's record with its name and its per-kind record
  EXPECT_GE(failures, 4);
}

}  // namespace
