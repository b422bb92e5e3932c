// The line, circle and curve widgets: geometry kept in the widget's
// rectangle, one back-end call each at the resolved position, pixels on the
// page, and creation out of memory.
#include "gui/extra/primitiveshapes.h"
#include "gui/extra/creationfixture.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

using PrimitiveShapesTest = GuiTest;
constexpr uint32_t SHAPERED = 0xFFFF0000u;

// The layout is brought up to date first because the figures draw at their resolved position.
// Recording starts only afterwards and covers this widget's own RENDER, so widgets added by
// earlier calls don't appear in the log.
std::vector<DRAWRECORDENTRY> renderOf(WIDGET_STRUCT_* w) {
  GUI_ADDWIDGET(w);
  GUI_SYNCHRONIZELAYOUT();
  DRAWRECORD_START();
  w->RENDER(w);
  DRAWRECORD_STOP();
  return DRAWRECORD_LOG();
}

TEST_F(PrimitiveShapesTest, GeometryAndOneCallEach) {
  struct Case { const char* what; WIDGET_STRUCT_* w; int64_t width, height; const char* call; std::vector<int64_t> args; };
  // Width and height are signed differences: the line from x = 100 to 40 has width -60, which
  // keeps its direction. A circle's position is its top left corner, so 30, 40 with radius 12
  // gives the centre 42, 52, and fill value 5 reaches the back end as 1. The curve's size comes
  // from its end points alone; its control point at y = 0 leaves the height at 0.
  const Case cases[] = {
      {"a line rising to the left", LINEWIDGET_CREATE("l", 100, 50, 40, 80, SHAPERED), -60, 30, "BACKEND_LINE",
       {100, 50, 40, 80, SHAPERED}},
      {"a line to itself", LINEWIDGET_CREATE("p", 7, 8, 7, 8, SHAPERED), 0, 0, "BACKEND_LINE", {7, 8, 7, 8, SHAPERED}},
      {"a circle of radius 0", CIRCLEWIDGET_CREATE("c0", 30, 40, 0, SHAPERED, 0), 0, 0, "BACKEND_CIRCLE",
       {30, 40, 0, SHAPERED, 0}},
      {"a filled disc", CIRCLEWIDGET_CREATE("c", 30, 40, 12, SHAPERED, 5), 24, 24, "BACKEND_CIRCLE", {42, 52, 12, SHAPERED, 1}},
      {"a curve", CURVEWIDGET_CREATE("q", 10, 20, 60, 0, 110, 20, SHAPERED), 100, 0, "BACKEND_CURVE",
       {10, 20, 60, 0, 110, 20, SHAPERED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.w, nullptr);
    EXPECT_EQ(c.w->WIDTH, c.width);
    EXPECT_EQ(c.w->HEIGHT, c.height);
    EXPECT_FALSE(c.w->FOCUSABLE);
    EXPECT_EQ(c.w->UPDATE, nullptr);
    const auto log = renderOf(c.w);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].CALL, c.call);
    EXPECT_EQ(log[0].ARGS, c.args);
  }
}

TEST_F(PrimitiveShapesTest, FiguresMoveWithTheirParent) {
  WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 200, 300, 100, 100, nullptr, GUIFIXTURE_LABEL);
  WIDGET_STRUCT_* curve = CURVEWIDGET_CREATE("q", 10, 20, 60, 0, 110, 20, SHAPERED);
  GUI_SETPARENT(curve, parent);
  const auto log = renderOf(curve);
  ASSERT_EQ(log.size(), 1u);
  // All three points move by the parent's 200, 300, the control point included: 60, 0 becomes 260,
  // 300.
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{210, 320, 260, 300, 310, 320, SHAPERED}));
}

TEST_F(PrimitiveShapesTest, AControlPointOnTheChordDrawsAStraightLine) {
  WIDGET_STRUCT_* curve = CURVEWIDGET_CREATE("q", 100, 100, 150, 100, 200, 100, SHAPERED);
  GUI_ADDWIDGET(curve);
  GUI_SYNCHRONIZELAYOUT();
  BACKEND_CLEAR(0);
  CURVEWIDGET_RENDER(curve);
  // Columns 100 to 200 with both ends make 101 pixels. The count rules out stray pixels elsewhere,
  // and the loop shows that the row has no gaps.
  EXPECT_EQ(COUNT(SHAPERED), 101);
  for (int64_t x = 100; x <= 200; ++x) ASSERT_EQ(PIXEL(x, 100), SHAPERED) << x;
}

TEST_F(PrimitiveShapesTest, CreationOutOfMemoryLeavesNothing) {
  // One variable serves all three kinds of widget and must still be -1 after each. The expected
  // count is 3 for every kind, so a change in how one of them is created can show up here.
  int64_t leak = -1;
  EXPECT_EQ(FAILEACHCREATION([] { return LINEWIDGET_CREATE("l", 0, 0, 1, 1, SHAPERED); }, &leak), 3);
  EXPECT_EQ(leak, -1);
  EXPECT_EQ(FAILEACHCREATION([] { return CIRCLEWIDGET_CREATE("c", 0, 0, 4, SHAPERED, 0); }, &leak), 3);
  EXPECT_EQ(leak, -1);
  EXPECT_EQ(FAILEACHCREATION([] { return CURVEWIDGET_CREATE("q", 0, 0, 1, 1, 2, 2, SHAPERED); }, &leak), 3);
  EXPECT_EQ(leak, -1);
}

}  // namespace
