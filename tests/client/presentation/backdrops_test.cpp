// The bands a window larger than the canvas shows around it: dimmed with the
// colour of a shown filled backdrop that covers the whole canvas, left as
// they were for anything less.
#include "client/presentation/backdrops.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "gui/widgets/themeframe.h"
#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "support/guitest.h"

namespace {

// A 20 x 14 canvas shown unscaled at (10, 8) of a 40 x 30 page: bands of 10
// to the left and right, 8 above and 8 below.
constexpr int64_t PAGEW = 40, PAGEH = 30, VIEWX = 10, VIEWY = 8, CANVASW = 20, CANVASH = 14;
constexpr uint32_t BAND = 0xFF102030, CANVAS = 0xFF405060, DIM = 0xFF0A0B0C, OTHER = 0xFF707172;

class Backdrops : public GuiTest {
 protected:
  void TearDown() override {
    BACKEND_SETVIEWBOX(0, 0, 0, 0);
    GuiTest::TearDown();
  }
  // The page with its bands in BAND and the canvas in CANVAS.
  static void openPage() {
    BACKEND_EXIT();
    ASSERT_TRUE(BACKEND_INIT(PAGEW, PAGEH, 0, 0, 32));
    BACKEND_SETVIEWBOX(VIEWX, VIEWY, CANVASW, CANVASH);
    ZIBGUI_NAV_LOGICAL_W = CANVASW;
    ZIBGUI_NAV_LOGICAL_H = CANVASH;
    BACKEND_NAVIGATIONCLIP(0, 0, CANVASW - 1, CANVASH - 1);
    ASSERT_EQ(ZIBGUI_NAV_OFFSET_X, VIEWX);
    ASSERT_EQ(ZIBGUI_NAV_OFFSET_Y, VIEWY);
    ASSERT_EQ(ZIBGUI_NAV_VIEW_W, CANVASW);
    ASSERT_EQ(ZIBGUI_NAV_VIEW_H, CANVASH);
    // Outside the view's clip, in two halves: a fill of the whole page is one
    // the page may hold back for the canvas to cover.
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PAGE_GETCLIP(&x1, &y1, &x2, &y2);
    PAGE_RESETCLIP();
    PAGE_FILLBOX(0, 0, PAGEW - 1, PAGEH / 2 - 1, MAPCOLOR(BAND));
    PAGE_FILLBOX(0, PAGEH / 2, PAGEW - 1, PAGEH - 1, MAPCOLOR(BAND));
    PAGE_SETCLIP(x1, y1, x2, y2);
    BACKEND_RECT(0, 0, CANVASW, CANVASH, CANVAS, true);
  }
  static WIDGET_STRUCT_* rect(const char* id, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour,
                              int64_t filled) {
    WIDGET_STRUCT_* r = RECTWIDGET_CREATE(id, x, y, w, h, colour, filled);
    EXPECT_NE(r, nullptr);
    if (r) GUI_ADDWIDGET(r);
    return r;
  }
  static uint32_t rgb(int64_t x, int64_t y) { return PAGE_GETPIXEL(x, y) & 0xFFFFFFu; }
};

// Each row places one rectangle (and, for the last, a second in front of
// it) and says whether the bands take its colour. The pixels read are the
// bands' pixels beside each edge of the view and the page's corners, and
// the view's own corner pixels, which keep the canvas.
TEST_F(Backdrops, TheBandsTakeTheColourOfABackdropCoveringTheWholeCanvas) {
  struct Case {
    const char* what;
    int64_t x, y, w, h, filled;
    bool visible, secondInFront;
    uint32_t bands;
  };
  const Case cases[] = {
      {"exactly the canvas", 0, 0, CANVASW, CANVASH, -1, true, false, DIM},
      {"a pixel past the canvas on every side", -1, -1, CANVASW + 2, CANVASH + 2, -1, true, false, DIM},
      {"a pixel in from the left", 1, 0, CANVASW - 1, CANVASH, -1, true, false, BAND},
      {"a pixel in from the top", 0, 1, CANVASW, CANVASH - 1, -1, true, false, BAND},
      {"a pixel short of the right", 0, 0, CANVASW - 1, CANVASH, -1, true, false, BAND},
      {"a pixel short of the bottom", 0, 0, CANVASW, CANVASH - 1, -1, true, false, BAND},
      {"from a pixel left, a pixel short of the right", -1, 0, CANVASW, CANVASH, -1, true, false, BAND},
      {"from a pixel up, a pixel short of the bottom", 0, -1, CANVASW, CANVASH, -1, true, false, BAND},
      {"an outline", 0, 0, CANVASW, CANVASH, 0, true, false, BAND},
      {"hidden", 0, 0, CANVASW, CANVASH, -1, false, false, BAND},
      {"two covers: the one in front", 0, 0, CANVASW, CANVASH, -1, true, true, OTHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    openPage();
    WIDGET_STRUCT_* r = rect("dim_backdrop", c.x, c.y, c.w, c.h, DIM, c.filled);
    ASSERT_NE(r, nullptr);
    if (!c.visible) (void)GUI_SETVISIBLE(r, 0);
    if (c.secondInFront) {
      ASSERT_NE(rect("front_backdrop", 0, 0, CANVASW, CANVASH, OTHER, -1), nullptr);
    }
    GUI_RESOLVELAYOUT();
    CLIENTFILLBANDSUNDERBACKDROP();
    const uint32_t band = c.bands & 0xFFFFFFu, canvas = CANVAS & 0xFFFFFFu;
    const struct {
      int64_t x, y;
    } bands[] = {{VIEWX - 1, VIEWY},
                 {VIEWX - 1, VIEWY + CANVASH - 1},
                 {VIEWX + CANVASW, VIEWY},
                 {VIEWX + CANVASW, VIEWY + CANVASH - 1},
                 {VIEWX, VIEWY - 1},
                 {VIEWX + CANVASW - 1, VIEWY - 1},
                 {VIEWX, VIEWY + CANVASH},
                 {VIEWX + CANVASW - 1, VIEWY + CANVASH},
                 {0, 0},
                 {PAGEW - 1, 0},
                 {0, PAGEH - 1},
                 {PAGEW - 1, PAGEH - 1}},
      view[] = {{VIEWX, VIEWY},
                {VIEWX + CANVASW - 1, VIEWY},
                {VIEWX, VIEWY + CANVASH - 1},
                {VIEWX + CANVASW - 1, VIEWY + CANVASH - 1}};
    for (const auto& p : bands) EXPECT_EQ(rgb(p.x, p.y), band) << "band pixel " << p.x << ", " << p.y;
    for (const auto& p : view) EXPECT_EQ(rgb(p.x, p.y), canvas) << "view pixel " << p.x << ", " << p.y;
  }
}

}  // namespace
