/*
 * Checks the cursor that the GUI paints itself: which style applies at a point, when the host
 * pointer is hidden in its favour, where its box fits, and what each shape draws. paintedAt runs
 * one frame by hand and records its draw calls, and cursorLines then counts the cursor strokes in
 * that log, so it describes the latest recording only. HEADLESS_HOST supplies the other half, the
 * number of hide requests and whether the pointer is hidden now. The shapes are checked twice, by
 * pixels read back from the page and by the exact list of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/cursor.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/host.h"
#include "support/guitest.h"

namespace {

class Cursor : public GuiTest {
 protected:
  // One frame with the pointer at (x, y); the painted style, 0 for none.
  static int64_t paintedAt(int64_t x, int64_t y) {
    // The position has to be mocked before the frame is prepared, since the update and the render
    // work from the input of that frame.
    INPUT_MOCKMOUSE(x, y, 0, 0);
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
    // Recording covers the render alone, so calls made during the update are not in the log.
    DRAWRECORD_START();
    GUI_RENDERALL();
    DRAWRECORD_STOP();
    int64_t ex = 0, ey = 0;
    const int64_t style = GUI_RESOLVEMOUSECURSOR(&ex, &ey);
    return style;
  }
  static int64_t cursorLines() {
    int64_t n = 0;
    // The fixture's panels must not draw with these three calls, or the tests that expect 0 would
    // count them. The callers use the result as painted or not painted, not as an exact number of
    // strokes.
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL == "BACKEND_LINEEX" || e.CALL == "BACKEND_CIRCLE" || e.CALL == "BACKEND_RECTEX") ++n;
    return n;
  }
};

TEST_F(Cursor, WithoutStylesTheHostPointerShowsAndNothingIsPainted) {
  GUIFIXTUREMAKE("panel", 0, 0, 400, 400);
  // The counter keeps running, so it is compared with its value from before the frames. The
  // pointer moves by one pixel each time, which shows that movement alone asks for no hiding
  // either.
  const int64_t hides = HEADLESS_HOST.POINTERHIDES;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(paintedAt(50 + i, 50), 0);
    EXPECT_EQ(cursorLines(), 0);
  }
  EXPECT_EQ(HEADLESS_HOST.POINTERHIDES, hides);
  EXPECT_EQ(HEADLESS_HOST.POINTERHIDDEN, 0);
}

TEST_F(Cursor, StylesAreInheritedAndOverridden) {
  WIDGET_STRUCT_* panel = GUIFIXTUREMAKE("panel", 0, 0, 400, 400);
  // The child covers 100 to 199 across and 100 to 149 down inside the panel. So (120, 120) lies in
  // both, (20, 20) in the panel only and (900, 600) in neither.
  WIDGET_STRUCT_* child = GUIFIXTUREMAKE("child", 100, 100, 100, 50, panel, GUIFIXTURE_BUTTON);
  ASSERT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(panel, 3));
  // The panel's style is not copied down: the child keeps -1, and the inherited style is looked up
  // when it is needed.
  EXPECT_EQ(child->MOUSECURSORSTYLE, -1);
  struct Case {
    const char* what;
    int64_t childstyle, override, x, y, expected;
  };
  const Case cases[] = {
      {"the beam over the inheriting child", -1, -1, 120, 120, 3},
      {"style 0 over the child: the host pointer", 0, -1, 120, 120, 0},
      {"style 0 elsewhere: the panel's beam", 0, -1, 20, 20, 3},
      {"override 11 everywhere", 5, 11, 120, 120, 11},
      {"override 11 outside every widget", 5, 11, 900, 600, 11},
      {"the pointer outside the view", -1, 11, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(child, c.childstyle));
    // Both settings are written for each case, so nothing is left over from the one before; -1
    // takes the override away.
    ASSERT_TRUE(GUI_SETMOUSECURSOROVERRIDE(c.override));
    // Style 0 on the child is a choice of its own and stops the inheritance, so the second case
    // gives 0 and not the panel's 3. An override beats the child's 5, but even 11 gives 0 when the
    // pointer is at (-1, -1).
    EXPECT_EQ(paintedAt(c.x, c.y), c.expected);
    EXPECT_EQ(cursorLines() > 0, c.expected > 0);
    EXPECT_EQ(HEADLESS_HOST.POINTERHIDDEN != 0, c.expected > 0);
    // The pointer details at the point name the same style.
    std::string name = "stale";
    // Neither -9 nor "stale" is expected by a case, so a call that left its outputs untouched
    // would fail.
    int64_t style = -9;
    GUI_GETPOINTERDETAILSAT(c.x, c.y, &name, &style, false);
    EXPECT_EQ(style, c.expected);
    EXPECT_EQ(name, c.x == 120 ? "child" : c.x == 20 ? "panel" : "");
  }
  // The last case left the override at 11. The getter returns the setting itself, though the
  // pointer outside the view made the painted style 0.
  EXPECT_EQ(GUI_GETMOUSECURSOROVERRIDE(), 11);
}

TEST_F(Cursor, OverrideZeroWithoutStyledWidgetsShowsTheHostPointer) {
  GUIFIXTUREMAKE("panel", 0, 0, 400, 400);
  // 0 is an override in its own right, unlike -1 which means none, yet it too leads to the host
  // pointer.
  ASSERT_TRUE(GUI_SETMOUSECURSOROVERRIDE(0));
  EXPECT_EQ(paintedAt(50, 50), 0);
  EXPECT_EQ(cursorLines(), 0);
  // Disabled, the painted cursor is never used.
  EXPECT_TRUE(GUI_SETMOUSECURSOROVERRIDE(11));
  EXPECT_TRUE(GUI_SETSOFTWAREMOUSECURSORENABLED(false));
  EXPECT_EQ(paintedAt(50, 50), 0);
  EXPECT_EQ(GUI_MOUSECURSORSTYLEFORWIDGET(nullptr), 0);
  // The outputs start at 1 to show that a refused call writes zeros instead of leaving them as
  // they were.
  int64_t l = 1, t = 1, w = 1, h = 1;
  EXPECT_FALSE(GUI_GETMOUSECURSORPAINTBOUNDS(5, 5, &l, &t, &w, &h));
  EXPECT_EQ(l + t + w + h, 0);
  EXPECT_TRUE(GUI_SETSOFTWAREMOUSECURSORENABLED(true));
  EXPECT_TRUE(GUI_GETMOUSECURSORPAINTBOUNDS(5, 5, &l, &t, &w, &h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 28);
  // The box is 32 wide, so its right edge would be 2147483616 + 32 = 2147483648, one more than a
  // signed 32-bit integer holds.
  EXPECT_FALSE(GUI_GETMOUSECURSORPAINTBOUNDS(2147483647 - 31, 0, &l, &t, &w, &h));
  // The last place the box fits on either axis, and one past it.
  struct Edge { int64_t x, y; bool fits; };
  // Down the page the height of 28 counts: from 2147483647 - 28 the box ends exactly at the limit,
  // and from one pixel lower it ends past it. Negative positions are refused on either axis.
  const Edge edges[] = {{2147483647 - 32, 2147483647 - 28, true},
                        {2147483647 - 32, 2147483647 - 27, false},
                        {0, 0, true},
                        {-1, 0, false},
                        {0, -1, false}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(testing::Message() << e.x << ", " << e.y);
    EXPECT_EQ(GUI_GETMOUSECURSORPAINTBOUNDS(e.x, e.y, &l, &t, &w, &h), e.fits);
    EXPECT_EQ(l, e.fits ? e.x : 0);
    EXPECT_EQ(t, e.fits ? e.y : 0);
  }
}

TEST_F(Cursor, TheClipDecidesWhetherTheBoxIsDrawn) {
  EXPECT_TRUE(GUI_SETMOUSECURSOROVERRIDE(1));
  // At (100, 100) the box covers columns 100 to 131 and rows 100 to 127; the clips below are
  // measured against these edges.
  INPUT_MOCKMOUSE(100, 100, 0, 0);
  INPUT_UPDATE();
  struct Case {
    int64_t cx, cy, cw, ch;
    bool drawn;
  };
  // A clip starting at column 132 or row 128 begins just past the box, and one of 100 x 100 from
  // the origin ends at 99. The clip at (131, 127) shares only the last corner pixel and the one
  // from 50 with size 51 only the first, and either is enough. The log holds calls, not pixels, so
  // the shape itself need not reach the shared pixel.
  const Case cases[] = {{0, 0, 1280, 720, true},  {132, 0, 100, 100, false}, {0, 128, 100, 100, false},
                        {0, 0, 100, 100, false},  {131, 127, 10, 10, true},   {50, 50, 51, 51, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " " << c.cw << "x" << c.ch);
    BACKEND_SETCLIP(c.cx, c.cy, c.cw, c.ch);
    DRAWRECORD_START();
    GUI_RENDERMOUSECURSOR();
    DRAWRECORD_STOP();
    EXPECT_EQ(cursorLines() > 0, c.drawn);
    BACKEND_RESETCLIP();
  }
}

TEST_F(Cursor, StyleSettersRefuseAndTheCountFollows) {
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("a", 0, 0, 10, 10);
  WIDGET_STRUCT_* b = GUIFIXTUREMAKE("b", 0, 0, 10, 10);
  // Valid widget styles run from -1, inherit, to 15; these two values lie just outside either end.
  EXPECT_FALSE(GUI_SETWIDGETMOUSECURSORSTYLE(a, 16));
  EXPECT_FALSE(GUI_SETWIDGETMOUSECURSORSTYLE(a, -2));
  // The first and the last style are taken, and each counts.
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(a, GUI_CURSORARROW));
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 1);
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(a, GUI_CURSORINHERIT));
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 0);
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(a, GUI_CURSORFOURWAYALSO));
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 1);
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(a, GUI_CURSORINHERIT));
  // A widget that was created but never added is refused, and the test still has to release it.
  WIDGET_STRUCT_* loose = GUI_CREATEWIDGETBASE();
  EXPECT_FALSE(GUI_SETWIDGETMOUSECURSORSTYLE(loose, 3));
  GUI_RELEASE(loose);
  EXPECT_FALSE(GUI_SETMOUSECURSOROVERRIDE(16));
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 0);
  // The count is of widgets with a style above 0, not of calls. Going from 2 to 7 on b leaves it
  // at 2, setting b to 0 lowers it to 1, and removing a gives back the last one.
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(a, 5));
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(b, 2));
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(b, 7));
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 2);
  EXPECT_TRUE(GUI_SETWIDGETMOUSECURSORSTYLE(b, 0));
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 1);
  GUI_REMOVEWIDGET("a");
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 0);
  // Never below 0.
  WIDGET_STRUCT_* c = GUIFIXTUREMAKE("c", 0, 0, 10, 10);
  // Writing the field directly goes around the setter, so the widget looks styled while the count
  // is 0. Its removal would take the count to -1 if it were not held at 0.
  c->MOUSECURSORSTYLE = 5;
  GUI_REMOVEWIDGET("c");
  EXPECT_EQ(GUI_MOUSECURSORSTYLECOUNT, 0);
}

TEST_F(Cursor, AHostThatRefusesToHideIsRememberedAfterTheFirstRefusal) {
  HEADLESS_HOST.POINTERREFUSEHIDE = -1;
  EXPECT_TRUE(GUI_SETMOUSECURSOROVERRIDE(11));
  const int64_t hides = HEADLESS_HOST.POINTERHIDES;
  // When the host keeps its pointer, the GUI paints none, so two pointers never show at once.
  EXPECT_EQ(paintedAt(50, 50), 0);
  EXPECT_EQ(cursorLines(), 0);
  EXPECT_EQ(HEADLESS_HOST.POINTERHIDES, hides + 1);
  EXPECT_EQ(GUI_NATIVECURSORHIDEUNSUPPORTED, -1);
  // The host would agree from now on, but the remembered refusal holds back further requests:
  // after two more frames the number is still hides + 1.
  HEADLESS_HOST.POINTERREFUSEHIDE = 0;
  EXPECT_EQ(paintedAt(60, 50), 0);
  EXPECT_EQ(paintedAt(70, 50), 0);
  EXPECT_EQ(HEADLESS_HOST.POINTERHIDES, hides + 1);
  // A fresh start tries again.
  GUI_INIT();
  EXPECT_TRUE(GUI_SETMOUSECURSOROVERRIDE(11));
  // The refusal was forgotten and the host no longer refuses, so the override is painted and the
  // host pointer hidden.
  EXPECT_EQ(paintedAt(50, 50), 11);
  EXPECT_EQ(HEADLESS_HOST.POINTERHIDDEN, -1);
  EXPECT_TRUE(GUI_SETMOUSECURSOROVERRIDE(-1));
  EXPECT_EQ(paintedAt(50, 50), 0);
  EXPECT_EQ(HEADLESS_HOST.POINTERHIDDEN, 0);
}

// Golden pixels: a black 3-pixel edge under a white 1-pixel edge.
TEST_F(Cursor, GoldenPixelsOfTheArrowTheBeamAndTheHourglass) {
  struct Probe {
    int64_t dx, dy;
    uint32_t colour;
  };
  struct Case {
    int64_t style;
    std::vector<Probe> probes;
  };
  // The grey background differs from both stroke colours, so a probe can tell an unpainted pixel
  // from an edge.
  const uint32_t W = 0xFFFFFFFF, K = 0xFF000000, G = 0xFF808080;
  // Probes are offsets from the draw point. For the arrow's left edge the white pixel is at 0 and
  // the black stroke, 3 wide, covers -1 to 1, so -1 and 1 read black and -3 is still background.
  const Case cases[] = {
      // Arrow: the left edge (0,0)-(0,17), black beside it, the background clear of it.
      {1, {{0, 8, W}, {-1, 8, K}, {1, 12, K}, {-3, 8, G}, {25, 25, G}}},
      // Beam: the stem (9,2)-(9,17) and the bars (4,2)-(14,2), (4,17)-(14,17).
      {3, {{9, 10, W}, {8, 10, K}, {10, 10, K}, {12, 2, W}, {12, 1, K}, {6, 17, W}, {6, 18, K}, {5, 10, G}}},
      // Hourglass: top (2,1)-(14,1), bottom (2,16)-(14,16), waist at (8,8).
      {11, {{8, 1, W}, {8, 0, K}, {8, 16, W}, {8, 17, K}, {8, 8, W}, {8, 12, G}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    BACKEND_CLEAR(G);
    GUI_DRAWMOUSECURSOR(100, 100, c.style);
    for (const Probe& p : c.probes)
      EXPECT_EQ(PAGE_GETPIXEL(100 + p.dx, 100 + p.dy), p.colour) << p.dx << "," << p.dy;
  }
  // Styles outside 1..15 draw nothing.
  BACKEND_CLEAR(G);
  DRAWRECORD_START();
  GUI_DRAWMOUSECURSOR(100, 100, 0);
  GUI_DRAWMOUSECURSOR(100, 100, 16);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
  // Every style draws inside its 32 x 28 box.
  for (int64_t style = 1; style <= 15; ++style) {
    DRAWRECORD_START();
    GUI_DRAWMOUSECURSOR(100, 100, style);
    DRAWRECORD_STOP();
    EXPECT_FALSE(DRAWRECORD_LOG().empty()) << style;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) {
      // The first two arguments of each call must stay in columns 100 to 131 and rows 100 to 127,
      // the box used for clipping and damage.
      EXPECT_GE(e.ARGS[0], 100) << style;
      EXPECT_LT(e.ARGS[0], 132) << style;
      EXPECT_GE(e.ARGS[1], 100) << style;
      EXPECT_LT(e.ARGS[1], 128) << style;
    }
  }
}

// Each line a shape draws is a black 3-pixel stroke under a white 1-pixel
// one; a circle is listed as it is called. The log pins the whole shape.
TEST_F(Cursor, ShapesByTheirCallLog) {
  struct Line {
    int64_t x1, y1, x2, y2;
  };
  const std::vector<Line> vertical = {{9, 2, 9, 16}, {9, 2, 6, 6}, {9, 2, 12, 6}, {9, 16, 6, 12}, {9, 16, 12, 12}};
  const std::vector<Line> horizontal = {{2, 9, 16, 9}, {2, 9, 6, 6}, {2, 9, 6, 12}, {16, 9, 12, 6}, {16, 9, 12, 12}};
  const std::vector<Line> arrow = {{0, 0, 0, 17},   {0, 0, 11, 10}, {11, 10, 7, 10}, {7, 10, 11, 17},
                                   {11, 17, 8, 19}, {8, 19, 4, 12}, {4, 12, 2, 17},  {2, 17, 0, 17}};
  // The order of the lines matters, since the log is compared entry by entry: the vertical arrow
  // comes first, then the horizontal one.
  std::vector<Line> both = vertical;
  both.insert(both.end(), horizontal.begin(), horizontal.end());
  std::vector<Line> question = arrow;
  question.insert(question.end(), {{15, 5, 18, 3}, {18, 3, 20, 5}, {20, 5, 18, 8}, {18, 8, 18, 10}});
  struct Case {
    int64_t style;
    std::vector<Line> lines;
    std::vector<std::vector<int64_t>> circles;  // x, y, radius, colour, filled; after the lines
  };
  const int64_t K = 0xFF000000;
  const Case cases[] = {
      {5, both, {}},
      {15, both, {}},
      {6, {{2, 16, 16, 2}, {16, 2, 12, 3}, {16, 2, 15, 6}, {2, 16, 6, 15}, {2, 16, 3, 12}}, {}},
      {7, vertical, {}},
      {8, {{2, 2, 16, 16}, {2, 2, 6, 3}, {2, 2, 3, 6}, {16, 16, 12, 15}, {16, 16, 15, 12}}, {}},
      {9, horizontal, {}},
      {10, {{9, 17, 9, 2}, {9, 2, 3, 8}, {9, 2, 15, 8}, {3, 8, 15, 8}}, {}},
      {14, question, {{18, 13, 1, K, 1}}},
  };
  // The two offsets differ, so a shape drawn with its axes swapped would not match.
  const int64_t x = 100, y = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    DRAWRECORD_START();
    GUI_DRAWMOUSECURSOR(x, y, c.style);
    DRAWRECORD_STOP();
    const std::vector<DRAWRECORDENTRY> log = DRAWRECORD_LOG();
    // The loops below index the log by position, so a wrong length has to stop the test here.
    // Style 14 has 8 arrow lines, 4 more for the hook and 1 circle, which makes 2 * 12 + 1 = 25
    // entries.
    ASSERT_EQ(log.size(), 2 * c.lines.size() + c.circles.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const Line& l = c.lines[i];
      for (size_t stroke = 0; stroke < 2; ++stroke) {
        const DRAWRECORDENTRY& e = log[2 * i + stroke];
        ASSERT_EQ(e.CALL, "BACKEND_LINEEX") << "line " << i;
        const std::vector<int64_t> expected = {x + l.x1, y + l.y1, x + l.x2, y + l.y2,
                                               stroke == 0 ? K : int64_t{0xFFFFFFFF}, stroke == 0 ? 3 : 1, 255};
        EXPECT_EQ(e.ARGS, expected) << "line " << i << " stroke " << stroke;
      }
    }
    for (size_t i = 0; i < c.circles.size(); ++i) {
      // Circles follow all the line strokes, so the one of style 14 is entry 24.
      const DRAWRECORDENTRY& e = log[2 * c.lines.size() + i];
      EXPECT_EQ(e.CALL, "BACKEND_CIRCLE");
      std::vector<int64_t> expected = c.circles[i];
      // Only the centre moves with the draw point, here from (18, 13) to (118, 63); radius, colour
      // and the filled flag are compared as listed.
      expected[0] += x;
      expected[1] += y;
      EXPECT_EQ(e.ARGS, expected) << "circle " << i;
    }
  }
}

}  // namespace
