#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/drawrecord.h"
#include "support/headlessdisplay.h"

using Draw = HeadlessDisplay;

static constexpr uint32_t INK = 0xFFFFFFFFu;

TEST_F(Draw, RectOutlineAtOneToOne) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_RECT(10, 10, 100, 50, INK, false);
  int64_t inked = 0;
  for (int64_t y = 0; y < 80; ++y)
    for (int64_t x = 0; x < 130; ++x) {
      const bool edge = ((y == 10 || y == 59) && x >= 10 && x <= 109) || ((x == 10 || x == 109) && y >= 10 && y <= 59);
      ASSERT_EQ(PIXEL(x, y) == INK, edge) << x << "," << y;
      inked += edge;
    }
  EXPECT_EQ(COUNT(INK), inked);
}

TEST_F(Draw, EmptyBoxesDrawNothing) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_RECT(10, 10, 0, 50, INK, true);
  BACKEND_RECT(10, 10, 50, 0, INK, false);
  BACKEND_RECT(10, 10, -5, 5, INK, true);
  BACKEND_ROUNDRECT(10, 10, 0, 20, 4, INK, true);
  BACKEND_CIRCLE(50, 50, -1, INK, true);
  BACKEND_PSETALPHA(5, 5, INK, 0);
  BACKEND_PSETALPHA(-1, 5, INK, 255);
  BACKEND_PSETALPHA(1280, 5, INK, 255);
  BACKEND_RECTEX(10, 10, 20, 20, INK, true, 1, 0);
  BACKEND_LINEEX(0, 0, 10, 10, INK, 0, 255);
  EXPECT_EQ(COUNT(INK), 0);
}

TEST_F(Draw, LineAndPointAtTwiceTheCanvas) {
  OPENVIEW(1280, 720, 2560, 1440);
  BACKEND_LINE(5, 7, 20, 7, INK);
  for (int64_t y = 12; y < 18; ++y)
    for (int64_t x = 0; x < 50; ++x)
      ASSERT_EQ(PIXEL(x, y) == INK, (y == 14 || y == 15) && x >= 10 && x <= 41) << x << "," << y;
  EXPECT_EQ(COUNT(INK), 2 * 32);
  BACKEND_CLEAR(0u);
  BACKEND_PSET(5, 7, INK);
  EXPECT_EQ(COUNT(INK), 4);
  EXPECT_EQ(PIXEL(10, 14), INK);
  EXPECT_EQ(PIXEL(11, 15), INK);
}

TEST_F(Draw, DownscaledWindowKeepsThinLines) {
  OPENVIEW(1280, 720, 1229, 691);
  BACKEND_PSET(0, 0, INK);
  EXPECT_EQ(COUNT(INK), 0);  // logical column 0 covers no physical column
  BACKEND_LINE(0, 0, 0, 100, INK);
  // A one-pixel line from (0, 0) to floor(100 x 691 / 720) = 95.
  for (int64_t y = 0; y <= 95; ++y) EXPECT_EQ(PIXEL(0, y), INK) << y;
  EXPECT_EQ(COUNT(INK), 96);
  // Box edges on a downscaled window are lines too: none vanishes.
  BACKEND_CLEAR(0u);
  BACKEND_RECT(0, 0, 26, 10, INK, false);
  EXPECT_EQ(PIXEL(0, 5), INK);
  EXPECT_EQ(PIXEL(24, 5), INK);  // 25 x 0.96 = 24.0
}

TEST_F(Draw, RealEndPointsAreFloored) {
  // 3 logical to 4 physical: (1, 1)-(2, 2) maps to (1.33, 1.33)-(2.67, 2.67),
  // the pixels containing them are (1, 1) and (2, 2).
  OPENVIEW(300, 300, 400, 400);
  BACKEND_LINE(1, 1, 2, 2, INK);
  EXPECT_EQ(PIXEL(1, 1), INK);
  EXPECT_EQ(PIXEL(2, 2), INK);
  EXPECT_EQ(COUNT(INK), 2);
  // A line mostly off the page is cut, and what remains is the same walk.
  BACKEND_CLEAR(0u);
  BACKEND_LINE(-1000000000, 150, 1000000000, 150, INK);
  EXPECT_EQ(COUNT(INK), 400);  // a horizontal span, cut to the canvas: one physical row
}

TEST_F(Draw, CirclePixelsAtOneToOne) {
  OPENVIEW(64, 64, 64, 64);
  BACKEND_CIRCLE(30, 30, 5, INK, false);
  // The four extremes, the 3-4-5 lattice points, and nothing inside.
  for (const auto& p : std::vector<std::pair<int, int>>{{25, 30}, {35, 30}, {30, 25}, {30, 35}, {33, 34}, {34, 33}, {26, 27}})
    EXPECT_EQ(PIXEL(p.first, p.second), INK) << p.first << "," << p.second;
  EXPECT_EQ(PIXEL(30, 30), 0u);
  EXPECT_EQ(PIXEL(36, 30), 0u);
  // Every inked pixel lies within half a pixel of the ring's band.
  for (int64_t y = 0; y < 64; ++y)
    for (int64_t x = 0; x < 64; ++x)
      if (PIXEL(x, y) == INK) {
        const double d2 = double((x - 30) * (x - 30) + (y - 30) * (y - 30));
        EXPECT_GE(d2, 16.0) << x << "," << y;
        EXPECT_LE(d2, 25.0) << x << "," << y;
      }
  BACKEND_CLEAR(0u);
  BACKEND_CIRCLE(30, 30, 5, INK, true);
  int64_t inside = 0;
  for (int64_t y = 25; y <= 35; ++y)
    for (int64_t x = 25; x <= 35; ++x) inside += (x - 30) * (x - 30) + (y - 30) * (y - 30) <= 25;
  EXPECT_EQ(COUNT(INK), inside);
  BACKEND_CLEAR(0u);
  BACKEND_CIRCLE(10, 10, 0, INK, false);
  EXPECT_EQ(COUNT(INK), 1);
  EXPECT_EQ(PIXEL(10, 10), INK);
}

TEST_F(Draw, RoundRectRadiusIsCut) {
  OPENVIEW(128, 128, 128, 128);
  // Radius 100 on 30 x 20 is cut to (20 - 1) div 2 = 9: the top row starts at
  // inset u(0) = 9 and the middle band is 20 - 18 = 2 rows high.
  BACKEND_ROUNDRECT(10, 10, 30, 20, 100, INK, true);
  EXPECT_EQ(PIXEL(18, 10), 0u);
  EXPECT_EQ(PIXEL(19, 10), INK);
  EXPECT_EQ(PIXEL(30, 10), INK);
  EXPECT_EQ(PIXEL(31, 10), 0u);
  EXPECT_EQ(PIXEL(10, 19), INK);
  EXPECT_EQ(PIXEL(39, 20), INK);
  EXPECT_EQ(PIXEL(10, 18), 0u);
  EXPECT_EQ(PIXEL(19, 29), INK);
  // The outline version closes: each row's arc pixels meet the row above.
  BACKEND_CLEAR(0u);
  BACKEND_ROUNDRECT(10, 10, 30, 20, 100, INK, false);
  EXPECT_EQ(PIXEL(19, 10), INK);
  EXPECT_EQ(PIXEL(20, 11), 0u);  // inside the outline
  EXPECT_EQ(PIXEL(10, 19), INK);
  EXPECT_EQ(PIXEL(39, 19), INK);
  EXPECT_EQ(PIXEL(25, 20), 0u);
  // Radius 0 is a plain box.
  BACKEND_CLEAR(0u);
  BACKEND_ROUNDRECT(0, 0, 4, 4, 0, INK, true);
  EXPECT_EQ(COUNT(INK), 16);
}

TEST_F(Draw, CurveReachesItsTopAndEnd) {
  OPENVIEW(256, 256, 256, 256);
  BACKEND_CURVE(0, 0, 50, 100, 100, 0, INK);
  EXPECT_EQ(PIXEL(0, 0), INK);
  EXPECT_EQ(PIXEL(100, 0), INK);
  EXPECT_EQ(PIXEL(50, 50), INK);
  for (int64_t x = 0; x < 256; ++x)
    for (int64_t y = 51; y < 256; ++y) ASSERT_NE(PIXEL(x, y), INK) << x << "," << y;
}

TEST_F(Draw, ThickLinesSpreadAcrossTheLine) {
  struct Case { int64_t thickness; std::set<int64_t> rows; };
  const Case cases[] = {{3, {19, 20, 21}}, {2, {20, 21}}, {4, {19, 20, 21, 22}}, {1, {20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    OPENVIEW(64, 64, 64, 64);
    BACKEND_LINEEX(5, 20, 30, 20, INK, c.thickness, 255);
    for (int64_t y = 15; y < 26; ++y) EXPECT_EQ(PIXEL(10, y) == INK, c.rows.count(y) == 1) << y;
    BACKEND_EXIT();
  }
  // A steep line is thickened sideways.
  OPENVIEW(64, 64, 64, 64);
  BACKEND_LINEEX(20, 5, 20, 30, INK, 3, 255);
  EXPECT_EQ(PIXEL(19, 10), INK);
  EXPECT_EQ(PIXEL(21, 10), INK);
  EXPECT_EQ(PIXEL(22, 10), 0u);
}

TEST_F(Draw, AlphaPointBlends) {
  struct Case { const char* what; int64_t depth, alpha; uint32_t result; };
  const Case cases[] = {
      {"16-bit screen blends through the page", 16, 128, 0xFF808080u},
      {"32-bit screen through the batched points", 32, 128, 0xFF808080u},
      {"alpha 255 sets the pixel", 32, 255, INK},
      {"alpha 0 draws nothing", 32, 0, 0xFF000000u},
      {"alpha 1 barely moves it", 32, 1, 0xFF010101u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPENVIEW(32, 32, 32, 32, c.depth);
    BACKEND_CLEAR(0xFF000000u);
    BACKEND_PSETALPHA(4, 4, INK, c.alpha);
    EXPECT_EQ(PIXEL(4, 4), c.result);
    EXPECT_EQ(PIXEL(5, 4), 0xFF000000u);
    BACKEND_EXIT();
  }
  // At 2x the whole 2 x 2 block blends.
  OPENVIEW(32, 32, 64, 64);
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_PSETALPHA(4, 4, INK, 128);
  EXPECT_EQ(COUNT(0xFF808080u), 4);
}

TEST_F(Draw, BlockTooLargeForOneBatchFallsBack) {
  // 1 logical pixel = 17 x 17 physical pixels, more than one batch of 256.
  OPENVIEW(10, 10, 170, 170);
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_PSETALPHA(2, 3, INK, 128);
  EXPECT_EQ(COUNT(0xFF808080u), 17 * 17);
  EXPECT_EQ(PIXEL(34, 51), 0xFF808080u);
}

TEST_F(Draw, StoredAlphaWeights) {
  struct Case { int64_t alpha; uint32_t weight; };
  const Case cases[] = {{0, 0}, {1, 2}, {253, 254}, {254, 255}, {255, 255}, {300, 255}, {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(BACKEND_GFX3ALPHA(c.alpha), c.weight) << c.alpha;
}

TEST_F(Draw, QueuedPointsBlendLikeTheFallback) {
  OPENVIEW(32, 32, 32, 32);
  BACKEND_CLEAR(0xFF000000u);
  struct Case { int64_t alpha; uint32_t result; };
  const Case cases[] = {{128, 0xFF808080u}, {253, 0xFFFDFDFDu}, {254, INK}, {255, INK}, {0, 0xFF000000u}};
  int64_t x = 0;
  for (const Case& c : cases) BACKEND_GFX3QUEUEPIXEL(x++, 0, INK, c.alpha);
  EXPECT_EQ(PIXEL(0, 0), 0xFF000000u);  // nothing lands before the flush
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  x = 0;
  for (const Case& c : cases) EXPECT_EQ(PIXEL(x++, 0), c.result) << c.alpha;
  // The fallback gives the same answers.
  BACKEND_CLEAR(0xFF000000u);
  x = 0;
  for (const Case& c : cases) BACKEND_GFX3DRAWPENDINGFALLBACK(BACKENDALPHAPOINT{int32_t(x++), 1, INK, BACKEND_GFX3ALPHA(c.alpha)});
  x = 0;
  for (const Case& c : cases) EXPECT_EQ(PIXEL(x++, 1), c.result) << c.alpha;
}

TEST_F(Draw, FullQueueFlushesInTwoSteps) {
  OPENVIEW(256, 128, 256, 128);
  for (int64_t i = 0; i < 16384; ++i) BACKEND_GFX3QUEUEPIXEL(i % 256, i / 256, INK, 255);
  EXPECT_EQ(COUNT(INK), 0);
  BACKEND_GFX3QUEUEPIXEL(0, 100, INK, 255);  // the 16,385th
  EXPECT_EQ(COUNT(INK), 16384);
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 1);
  EXPECT_NE(PIXEL(0, 100), INK);
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  EXPECT_EQ(PIXEL(0, 100), INK);
  EXPECT_EQ(COUNT(INK), 16385);
}

TEST_F(Draw, QueuedPointsLandBeforeLaterDrawing) {
  OPENVIEW(32, 32, 32, 32);
  BACKEND_GFX3QUEUEPIXEL(3, 3, INK, 255);
  BACKEND_PSET(3, 3, 0xFF0000FFu);
  EXPECT_EQ(PIXEL(3, 3), 0xFF0000FFu);
}

TEST_F(Draw, QueueingAnArray) {
  OPENVIEW(32, 32, 32, 32);
  const BACKENDALPHAPOINT points[2] = {{1, 1, INK, 255}, {2, 1, INK, 128}};
  EXPECT_FALSE(BACKEND_GFX3QUEUEPOINTS(points, -1));
  EXPECT_FALSE(BACKEND_GFX3QUEUEPOINTS(nullptr, 2));
  EXPECT_TRUE(BACKEND_GFX3QUEUEPOINTS(nullptr, 0));
  EXPECT_FALSE(BACKEND_GFX3QUEUEPOINTS(points, 2));  // no draw batch open
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  BACKEND_BEGINDRAWBATCH();
  EXPECT_TRUE(BACKEND_GFX3QUEUEPOINTS(points, 2));
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 2);
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTS[1].WEIGHT, 129u);
  BACKEND_ENDDRAWBATCH();
  EXPECT_EQ(PIXEL(1, 1), INK);
  EXPECT_EQ(PIXEL(2, 1), 0xFF808080u);
  // A 16-bit screen takes no batched points.
  BACKEND_EXIT();
  OPENVIEW(32, 32, 32, 32, 16);
  BACKEND_BEGINDRAWBATCH();
  EXPECT_FALSE(BACKEND_GFX3QUEUEPOINTS(points, 2));
  BACKEND_ENDDRAWBATCH();
}

TEST_F(Draw, TranslucentFilledBox) {
  OPENVIEW(32, 32, 32, 32);
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_RECTEX(2, 2, 3, 2, INK, true, 1, 128);
  EXPECT_EQ(COUNT(0xFF808080u), 6);
  // A translucent outline blends its corners twice.
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_RECTEX(10, 10, 5, 5, INK, false, 1, 128);
  EXPECT_EQ(PIXEL(12, 10), 0xFF808080u);
  EXPECT_EQ(PIXEL(10, 10), 0xFFBFBFBFu);  // 128 over 128: (128 x 255 + 127 x 128) div 255 = 191
  EXPECT_EQ(PIXEL(12, 12), 0xFF000000u);
  // Thick opaque outline: two rings.
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_RECTEX(0, 0, 6, 6, INK, false, 2, 255);
  EXPECT_EQ(COUNT(INK), 36 - 4);
}

TEST_F(Draw, ClipStackOverflowIsCountedAndUndone) {
  OPENVIEW(1280, 720, 1280, 720);
  for (int64_t i = 0; i < 130; ++i) BACKEND_SETCLIP(i, i, 1000, 600);
  EXPECT_EQ(BACKEND_CLIPDEPTH, 128);
  EXPECT_EQ(BACKEND_CLIPOVERFLOWDEPTH, 2);
  int64_t x = 0, y = 0, w = 0, h = 0;
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(x, 127);  // the 128th push stays in force
  BACKEND_RESETCLIP();
  BACKEND_RESETCLIP();
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(x, 127);
  EXPECT_EQ(BACKEND_CLIPDEPTH, 128);
  BACKEND_RESETCLIP();
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(x, 126);
  EXPECT_EQ(w, 999 - 126 + 1);  // each push is cut to the one below it
  EXPECT_EQ(h, 599 - 126 + 1);
  for (int64_t i = 0; i < 200; ++i) BACKEND_RESETCLIP();  // popping an empty stack is harmless
  EXPECT_EQ(BACKEND_CLIPDEPTH, 0);
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

TEST_F(Draw, ClipEdgeCases) {
  OPENVIEW(1280, 720, 1280, 720);
  int64_t x = 0, y = 0, w = 0, h = 0;
  BACKEND_SETCLIP(100, 100, 0, 0);
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  BACKEND_CLEAR(INK);
  EXPECT_EQ(COUNT(INK), 1);
  EXPECT_EQ(PIXEL(100, 100), INK);
  BACKEND_SETCLIP(500, 500, 10, 10);  // does not overlap: the single pixel (0, 0)
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  BACKEND_RESETCLIP();
  BACKEND_RESETCLIP();
  // Cut to the drawing area; a huge box does not overflow.
  BACKEND_SETCLIP(-50, -50, INT64_MAX, INT64_MAX);
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  BACKEND_RESETCLIP();
  // A clip one row high keeps exactly that row, the bottom one here.
  BACKEND_CLEAR(0u);
  BACKEND_SETCLIP(0, 719, 1280, 1);
  BACKEND_CLEAR(INK);
  EXPECT_EQ(COUNT(INK), 1280);
  EXPECT_EQ(PIXEL(0, 719), INK);
  EXPECT_EQ(PIXEL(1279, 719), INK);
  EXPECT_EQ(PIXEL(0, 718), 0u);
  BACKEND_RESETCLIP();
  // Without a clip the rightmost column and the bottom row are drawn, and
  // one pixel beyond them is not.
  BACKEND_CLEAR(0u);
  BACKEND_PSET(1279, 0, INK);
  BACKEND_PSET(0, 719, INK);
  BACKEND_PSET(1280, 0, INK);
  BACKEND_PSET(0, 720, INK);
  EXPECT_EQ(COUNT(INK), 2);
  EXPECT_EQ(PIXEL(1279, 0), INK);
  EXPECT_EQ(PIXEL(0, 719), INK);
  // Drawing honours the clip in physical pixels at 2x.
  BACKEND_EXIT();
  OPENVIEW(1280, 720, 2560, 1440);
  BACKEND_SETCLIP(10, 10, 2, 2);
  BACKEND_CLEAR(INK);
  EXPECT_EQ(COUNT(INK), 16);
  EXPECT_EQ(PIXEL(20, 20), INK);
  EXPECT_EQ(PIXEL(23, 23), INK);
}

TEST_F(Draw, ColourMappingByDepth) {
  struct Case { int64_t depth; uint32_t colour, mapped; };
  const Case cases[] = {
      {8, 0xFF808080u, 236}, {8, 0xFFFF0000u, 180}, {8, 0xFF000000u, 216}, {8, 0xFFFFFFFFu, 255},
      {8, 0xFF0033FFu, 11},  {4, 0xFF000000u, 0},   {4, 0xFFFFFFFFu, 15},  {4, 0xFFAA5500u, 6},
      {4, 0xFF2A2A2Au, 0},   {1, 0xFF808080u, 1},   {1, 0xFF7F7F7Fu, 0},   {16, 0x12345678u, 0x12345678u},
      {32, 0x00ABCDEFu, 0x00ABCDEFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.depth << " bits, " << std::hex << c.colour);
    OPENVIEW(8, 8, 8, 8, c.depth);
    EXPECT_EQ(MAPCOLOR(c.colour), c.mapped);
    BACKEND_EXIT();
  }
}

TEST_F(Draw, HighContrastMapping) {
  struct Case { uint32_t colour, mapped; };
  const Case cases[] = {{0x00E6C828u, 0xFFFFFF00u}, {0xFF787878u, 0xFF00FFFFu}, {0xFF282828u, 0xFF000000u},
                        {0xFFF0F0F0u, 0xFFFFFFFFu}, {0xFF595959u, 0xFF000000u}, {0xFFB3B3B3u, 0xFF00FFFFu}};
  OPENVIEW(8, 8, 8, 8);
  for (const Case& c : cases) EXPECT_EQ(BACKEND_NAVIGATIONCOLOR(c.colour), c.colour) << "off";
  BACKEND_SETHIGHCONTRAST(true);
  for (const Case& c : cases) EXPECT_EQ(MAPCOLOR(c.colour), c.mapped) << std::hex << c.colour;
}

TEST_F(Draw, DrawingBatchUsesTheSnapshotForTheSpanRule) {
  OPENVIEW(1280, 720, 2560, 1440);
  BACKEND_BEGINDRAWBATCH();
  // A snapshot narrower than the canvas turns vertical spans into lines.
  BACKEND_GFX3BATCHSCREENWIDTH = 640;
  BACKEND_LINE(5, 0, 5, 10, INK);
  BACKEND_ENDDRAWBATCH();
  EXPECT_EQ(PIXEL(10, 5), INK);
  EXPECT_NE(PIXEL(11, 5), INK);
}

TEST_F(Draw, CircleCentreAndRadiiOnAScaledView) {
  // 40 logical to 50 physical (1.25): the centre is the pixel containing the
  // scaled centre, the radii round to the nearest pixel with ties to even.
  struct Case { int64_t x, r, centre, radius; };
  const Case cases[] = {{12, 2, 15, 2}, {12, 6, 15, 8}, {13, 1, 16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " r " << c.r);
    OPENVIEW(40, 40, 50, 50);
    BACKEND_CIRCLE(c.x, c.x, c.r, INK, false);
    EXPECT_EQ(PIXEL(c.centre - c.radius, c.centre), INK);
    EXPECT_EQ(PIXEL(c.centre + c.radius, c.centre), INK);
    EXPECT_EQ(PIXEL(c.centre, c.centre - c.radius), INK);
    EXPECT_EQ(PIXEL(c.centre - c.radius - 1, c.centre), 0u);
    EXPECT_EQ(PIXEL(c.centre + c.radius + 1, c.centre), 0u);
    BACKEND_EXIT();
  }
}

// The point tests' 64 x 40 canvas on a page of pw x ph, its view moved by
// (ox, oy), and the start of each drawing: the page cleared, the clip set
// when asked, a draw batch open with an alpha point waiting in it.
class PointDraw : public HeadlessDisplay {
 protected:
  static void openMoved(int64_t pw, int64_t ph, int64_t depth, int64_t ox, int64_t oy) {
    OPENVIEW(64, 40, pw, ph, depth);
    ZIBGUI_NAV_OFFSET_X = ox;
    ZIBGUI_NAV_OFFSET_Y = oy;
  }
  static void begin(uint32_t background, bool clip) {
    BACKEND_CLEAR(background);
    if (clip) BACKEND_SETCLIP(5, 4, 40, 20);
    BACKEND_BEGINDRAWBATCH();
    BACKEND_GFX3QUEUEPIXEL(10, 10, 0xFF00FF00u, 128);
  }
  static std::vector<uint32_t> workPage() {
    int64_t w = 0, h = 0;
    PAGE_INFO(&w, &h, nullptr);
    const uint32_t* page = PAGE_WORKPIXELS();
    return std::vector<uint32_t>(page, page + w * h);
  }
};

// Many single pixels at once against BACKEND_PSET one by one: unscaled, with
// the view moved either way, scaled up and down (where they go one by one),
// at 8 bits, in high contrast, inside a clip, with an alpha point waiting to
// be drawn first and with the drawing recorded; pixels off the canvas on
// every side among them. The page and the record must be the same.
TEST_F(PointDraw, ManyPixelsDrawAsOneByOne) {
  struct Case { const char* what; int64_t pw, ph, depth, ox, oy; bool contrast, clip, recorded; };
  const Case cases[] = {
      {"unscaled", 64, 40, 32, 0, 0, false, false, false},
      {"view moved right and down", 64, 40, 32, 3, 2, false, false, false},
      {"view moved left and up", 64, 40, 32, -2, -1, false, false, false},
      {"scaled up", 128, 80, 32, 0, 0, false, false, false},
      {"scaled down", 61, 38, 32, 0, 0, false, false, false},
      {"8 bits", 64, 40, 8, 0, 0, false, false, false},
      {"high contrast", 64, 40, 32, 0, 0, true, false, false},
      {"inside a clip", 64, 40, 32, 0, 0, false, true, false},
      {"recorded", 64, 40, 32, 0, 0, false, false, true},
  };
  std::vector<BACKENDPIXEL> pixels;
  uint32_t s = 7;
  for (int64_t i = 0; i < 600; ++i) {
    s = s * 1664525u + 1013904223u;
    const int64_t x = static_cast<int64_t>((s >> 8) % 72) - 4, y = static_cast<int64_t>((s >> 16) % 48) - 4;
    static const uint32_t colours[] = {0xFFFF5555u, 0xFFFFFF55u, 0xFF808080u, 0x00123456u};
    pixels.push_back(BACKENDPIXEL{x, y, colours[(i / 3 + (s >> 28)) % 4]});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openMoved(c.pw, c.ph, c.depth, c.ox, c.oy);
    BACKEND_SETHIGHCONTRAST(c.contrast);
    auto draw = [&](bool together) {
      begin(0xFF101010u, c.clip);
      DRAWRECORD_START();
      if (!c.recorded) DRAWRECORD_STOP();
      if (together) {
        BACKEND_PSETS(pixels.data(), static_cast<int64_t>(pixels.size()));
      } else {
        for (const BACKENDPIXEL& p : pixels) BACKEND_PSET(p.X, p.Y, p.COLOUR);
      }
      DRAWRECORD_STOP();
      BACKEND_ENDDRAWBATCH();
      if (c.clip) BACKEND_RESETCLIP();
      std::vector<int64_t> seen;
      for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) {
        seen.insert(seen.end(), e.ARGS.begin(), e.ARGS.end());
        seen.push_back(static_cast<int64_t>(e.CALL.size()));
      }
      const std::vector<uint32_t> page = workPage();
      seen.insert(seen.end(), page.begin(), page.end());
      return seen;
    };
    const std::vector<int64_t> single = draw(false), together = draw(true);
    EXPECT_EQ(together, single);
    EXPECT_EQ(single.size() > workPage().size(), c.recorded);
    BACKEND_SETHIGHCONTRAST(false);
    BACKEND_EXIT();
  }
}

// A translucent line against BACKEND_PSETALPHA at every point of the same
// walk: lines across every edge of the canvas, on views unscaled, moved
// either way, scaled up and down, at 16 bits, inside a clip and with an alpha
// point queued before them, at every kind of alpha. The pages must be the
// same.
TEST_F(PointDraw, TranslucentLineDrawsAsItsPoints) {
  struct Case { const char* what; int64_t pw, ph, depth, ox, oy; bool clip; };
  const Case cases[] = {
      {"unscaled", 64, 40, 32, 0, 0, false},
      {"view moved right and down", 64, 40, 32, 3, 2, false},
      {"view moved left and up", 64, 40, 32, -2, -1, false},
      {"scaled up", 128, 80, 32, 0, 0, false},
      {"scaled down", 61, 38, 32, 0, 0, false},
      {"16 bits", 64, 40, 16, 0, 0, false},
      {"inside a clip", 64, 40, 32, 0, 0, true},
  };
  struct LINE { int64_t x1, y1, x2, y2; };
  const LINE lines[] = {{-10, -6, 80, 50}, {70, 3, -5, 30}, {5, -3, 9, 45}, {0, 20, 63, 20},
                        {30, 39, 30, 0},   {12, 12, 12, 12}, {-300, 17, 400, 21}};
  const int64_t alphas[] = {-5, 0, 1, 77, 128, 254, 255, 300};
  auto walk = [](const LINE& l, uint32_t colour, int64_t alpha) {
    const int64_t dx = std::abs(l.x2 - l.x1), dy = -std::abs(l.y2 - l.y1);
    const int64_t sx = l.x1 < l.x2 ? 1 : -1, sy = l.y1 < l.y2 ? 1 : -1;
    int64_t err = dx + dy, x = l.x1, y = l.y1;
    for (;;) {
      BACKEND_PSETALPHA(x, y, colour, alpha);
      if (x == l.x2 && y == l.y2) break;
      const int64_t e2 = 2 * err;
      if (e2 >= dy) { err += dy; x += sx; }
      if (e2 <= dx) { err += dx; y += sy; }
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openMoved(c.pw, c.ph, c.depth, c.ox, c.oy);
    auto draw = [&](bool asLine) {
      begin(0xFF204060u, c.clip);
      // Each alpha's lines lie apart from the others' (an opaque line would
      // hide what lies under it), and cross over themselves.
      uint32_t colour = 0xFFE0A010u;
      int64_t k = 0;
      for (const int64_t alpha : alphas) {
        for (const LINE& l : lines) {
          colour += 0x00030507u;
          const LINE m{l.x1 + 3 * k, l.y1 + k, l.x2 + 3 * k, l.y2 + k};
          if (asLine) BACKEND_DRAWLINEALPHA(m.x1, m.y1, m.x2, m.y2, colour, alpha);
          else walk(m, colour, alpha);
        }
        ++k;
      }
      BACKEND_ENDDRAWBATCH();
      if (c.clip) BACKEND_RESETCLIP();
      return workPage();
    };
    const std::vector<uint32_t> points = draw(false), line = draw(true);
    EXPECT_EQ(line, points);
    EXPECT_GT(std::count(points.begin(), points.end(), 0xFF204060u), 0);
    BACKEND_EXIT();
  }
}
