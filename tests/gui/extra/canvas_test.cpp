// The canvas: the pointer relative to its rectangle, press edges, clicks
// that began and ended inside, widgets above it, clickable while held,
// focus, and the application's procedures with the clip.
#include "gui/core/focus.h"
#include "gui/extra/canvas.h"
#include "gui/widgets/label.h"
#include "gui/extra/creationfixture.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

// Feeds a canvas hand-made pointer frames and reads back what it made of them. Tests that need the
// common canvas take it from CANVAS, which registers it and synchronizes the layout before POINTER
// runs a frame. The expected numbers follow from its rectangle, x 100..299 and y 100..199. UPDATES
// is a static that outlives a single test, so SetUp puts it back to zero.
class CanvasTest : public GuiTest {
 protected:
  static inline int64_t UPDATES = 0;
  void SetUp() override {
    GuiTest::SetUp();
    UPDATES = 0;
  }
  // The update procedure is a lambda without a capture, so it counts in the static UPDATES rather
  // than in a local.
  static WIDGET_STRUCT_* CANVAS(CANVASPROC draw = nullptr, void* context = nullptr) {
    WIDGET_STRUCT_* c = CANVAS_CREATE("canvas", 100, 100, 200, 100, draw,
                                      [](WIDGET_STRUCT_*, void*) { ++UPDATES; }, context);
    EXPECT_NE(c, nullptr);
    GUI_ADDWIDGET(c);
    GUI_SYNCHRONIZELAYOUT();
    return c;
  }
  static void POINTER(int64_t x, int64_t y, int64_t buttons) { GUIFIXTUREPOINTERFRAME(x, y, buttons); }
};

TEST_F(CanvasTest, CreationRefusals) {
  EXPECT_EQ(CANVAS_CREATE("c", 0, 0, 0, 10, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CANVAS_CREATE("c", 0, 0, 10, -1, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CANVAS_CREATE("c", 0, 0, 10, 0, nullptr, nullptr, nullptr), nullptr);
  WIDGET_STRUCT_* smallest = CANVAS_CREATE("c", 0, 0, 1, 1, nullptr, nullptr, nullptr);
  ASSERT_NE(smallest, nullptr) << "one pixel either way is a canvas";
  GUI_ADDWIDGET(smallest);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(smallest));
  int64_t leak = -1;
  EXPECT_EQ(FAILEACHCREATION([] { return CANVAS_CREATE("c", 0, 0, 5, 5, nullptr, nullptr, nullptr); }, &leak), 3);
  EXPECT_EQ(leak, -1);
}

TEST_F(CanvasTest, PointerAndEdges) {
  WIDGET_STRUCT_* c = CANVAS();
  // Canvas coordinates are screen coordinates less the origin: 150 - 100 = 50 and 120 - 100 = 20.
  // One frame gives one update.
  POINTER(150, 120, 0);
  EXPECT_EQ(CANVAS_GETPOINTERX(c), 50);
  EXPECT_EQ(CANVAS_GETPOINTERY(c), 20);
  EXPECT_EQ(UPDATES, 1);
  // Over three frames at one point the buttons go 0, 1, 1, so current and previous differ in the
  // second frame and agree again in the third.
  POINTER(150, 120, 1);
  EXPECT_EQ(CANVAS_GETPOINTERBUTTONS(c), 1);
  EXPECT_EQ(CANVAS_GETPREVIOUSPOINTERBUTTONS(c), 0) << "the press edge";
  POINTER(150, 120, 1);
  EXPECT_EQ(CANVAS_GETPREVIOUSPOINTERBUTTONS(c), 1);
  POINTER(500, 500, 0);
  EXPECT_EQ(CANVAS_GETPOINTERX(c), -1);
  EXPECT_EQ(CANVAS_GETPOINTERBUTTONS(c), 0);
  // The canvas is 200 x 100 at (100, 100): its first and last pixels, and
  // one past each side, with the button held from inside (the canvas still
  // hears a pointer that left it while pressed).
  struct Edge { int64_t x, y, cx, cy; };
  for (const Edge& e : {Edge{100, 100, 0, 0}, Edge{299, 199, 199, 99}, Edge{300, 150, -1, -1}, Edge{150, 200, -1, -1},
                        Edge{99, 150, -1, -1}, Edge{150, 99, -1, -1}}) {
    // Each round presses well inside, moves, then lets go, so the next round starts from a
    // released button. Column 299 gives 299 - 100 = 199, the last one; 300 gives -1 for both
    // coordinates, though y 150 is still in range.
    POINTER(150, 150, 1);
    POINTER(e.x, e.y, 1);
    EXPECT_EQ(CANVAS_GETPOINTERX(c), e.cx) << e.x << ", " << e.y;
    EXPECT_EQ(CANVAS_GETPOINTERY(c), e.cy) << e.x << ", " << e.y;
    POINTER(e.x, e.y, 0);
  }
  // A widget above the canvas takes the pointer.
  GUIFIXTUREMAKE("above", 140, 110, 50, 50);
  // This point lies in the new widget, 140..189 by 110..159, and read as 50, 20 before it was
  // added. The held button is hidden from the canvas as well.
  POINTER(150, 120, 1);
  EXPECT_EQ(CANVAS_GETPOINTERX(c), -1);
  EXPECT_EQ(CANVAS_GETPOINTERY(c), -1);
  EXPECT_EQ(CANVAS_GETPOINTERBUTTONS(c), 0);
}

TEST_F(CanvasTest, ClicksMustBeginAndEndInside) {
  WIDGET_STRUCT_* c = CANVAS();
  ASSERT_TRUE(CANVAS_SETCLICKABLE(c, -1));
  // The canvas covers x 100..299 and y 100..199.
  struct Case { const char* what; int64_t pressx, dragx, releasex, y; int64_t counted; };
  const Case cases[] = {
      {"press inside, release outside", 150, 400, 400, 150, 0},
      {"press outside, release inside", 50, 150, 150, 150, 0},
      {"press and release inside", 150, 200, 250, 150, 1},
      {"on the left column", 100, 100, 100, 150, 1},
      {"on the right column", 299, 299, 299, 150, 1},
      {"one past the right column", 300, 300, 300, 150, 0},
      {"on the top row", 150, 150, 150, 100, 1},
      {"on the bottom row", 150, 150, 150, 199, 1},
      {"one past the bottom row", 150, 150, 150, 200, 0},
  };
  // One canvas runs through all cases without a reset, so the expectation accumulates and ends at
  // 5.
  int64_t total = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A frame with the button up comes first, so the next one is a fresh press at the case's own
    // starting point.
    POINTER(k.pressx, k.y, 0);
    POINTER(k.pressx, k.y, 1);
    POINTER(k.dragx, k.y, 1);
    EXPECT_EQ(CANVAS_GETACTIVATIONCOUNT(c), total) << "nothing counts while the button is held";
    POINTER(k.releasex, k.y, 0);
    total += k.counted;
    EXPECT_EQ(CANVAS_GETACTIVATIONCOUNT(c), total);
  }
  POINTER(150, 150, 1);
  ASSERT_TRUE(CANVAS_SETCLICKABLE(c, -1));
  POINTER(150, 150, 1);
  POINTER(150, 150, 0);
  EXPECT_EQ(CANVAS_GETACTIVATIONCOUNT(c), total) << "made clickable while held, that release does not count";
  POINTER(150, 150, 1);
  CANVAS_CANCELINPUT(c);
  // The button is still down after the cancel; this frame must not be taken for a new press that
  // the release could complete.
  POINTER(150, 150, 1);
  POINTER(150, 150, 0);
  EXPECT_EQ(CANVAS_GETACTIVATIONCOUNT(c), total) << "a cancelled press counts nothing";
  ASSERT_TRUE(CANVAS_SETCLICKABLE(c, 0));
  POINTER(150, 150, 1);
  POINTER(150, 150, 0);
  EXPECT_EQ(CANVAS_GETACTIVATIONCOUNT(c), total) << "a canvas made unclickable counts no click";
}

TEST_F(CanvasTest, FocusAndContext) {
  int context = 0;
  WIDGET_STRUCT_* c = CANVAS(nullptr, &context);
  EXPECT_EQ(CANVAS_GETCONTEXT(c), &context);
  CANVAS_SETFOCUSABLE(c, -1);
  GUI_SETFOCUS(c);
  ASSERT_TRUE(c->HASFOCUS);
  CANVAS_SETFOCUSABLE(c, -1);  // made focusable again, it keeps the focus
  EXPECT_EQ(GUI_GETFOCUS(), c);
  // Losing focusability has to clear both sides, the GUI's focus pointer and the widget's own
  // HASFOCUS flag.
  CANVAS_SETFOCUSABLE(c, 0);
  EXPECT_EQ(GUI_GETFOCUS(), nullptr);
  EXPECT_FALSE(c->HASFOCUS);
  CANVAS_SETCONTEXT(c, nullptr);
  EXPECT_EQ(CANVAS_GETCONTEXT(c), nullptr);
  WIDGET_STRUCT_* label = LABEL_CREATE("label", "x", 0, 0, 0xFF000000u, 0);
  GUI_ADDWIDGET(label);
  // The pointer is kept to show at the end that no canvas call replaced the label's record.
  void* labeldata = label->DATA;
  CANVAS_SETCONTEXT(label, &context);
  EXPECT_EQ(CANVAS_GETCONTEXT(label), nullptr) << "another kind's record is never read or written";
  EXPECT_EQ(CANVAS_GETPOINTERX(label), -1);
  EXPECT_FALSE(CANVAS_SETCLICKABLE(label, -1));
  EXPECT_EQ(label->DATA, labeldata);
}

TEST_F(CanvasTest, DrawProcedureRunsInsideTheClip) {
  static int64_t draws = 0, clipw = 0;
  draws = 0;
  WIDGET_STRUCT_* c = CANVAS([](WIDGET_STRUCT_*, void*) {
    ++draws;
    int64_t x = 0, y = 0, h = 0;
    BACKEND_GETCLIP(&x, &y, &clipw, &h);
    // The rectangle is far larger than the canvas, so the clip alone can hold the painted area to
    // 200 x 100 = 20000 pixels.
    BACKEND_RECT(0, 0, 1280, 720, 0xFF00FF00u, true);
  });
  BACKEND_CLEAR(0);
  CANVAS_RENDER(c);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(clipw, 200);
  EXPECT_EQ(COUNT(0xFF00FF00u), 200 * 100) << "only the canvas rectangle is painted";
}

}  // namespace
