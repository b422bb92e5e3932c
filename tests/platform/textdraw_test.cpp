// Text on the page: golden pixels per face, the batched and reduced paths,
// scaled, aligned, styled and percentage text, and the raw byte printer. The
// display is headless; synthetic glyphs in the custom face (font 5) give the
// geometry tests exact shapes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headlessdisplay.h"
#include "platform/facedata.h"
#include "platform/text.h"

namespace {

constexpr uint32_t BLACK = 0xFF000000u, WHITE = 0xFFFFFFFFu;

// Solid test glyphs: 'A' 7x12 and 'B' 10x12 fully covered, 'C' 2x2 with
// 255 0 / 0 255, 'D' a 1x12 bar, 'E' a 3x1 row of 255, 128, 0.
struct Synthetic {
  std::vector<uint8_t> a = std::vector<uint8_t>(84, 255), b = std::vector<uint8_t>(120, 255);
  uint8_t c[4] = {255, 0, 0, 255};
  std::vector<uint8_t> d = std::vector<uint8_t>(12, 255);
  uint8_t e[3] = {255, 128, 0};
  FONTCHARDATA ga{7, 12, a.data()}, gb{10, 12, b.data()}, gc{2, 2, c}, gd{1, 12, d.data()}, ge{3, 1, e};
  const FONTCHARDATA* table[95] = {};
  Synthetic() {
    table['A' - 32] = &ga;
    table['B' - 32] = &gb;
    table['C' - 32] = &gc;
    table['D' - 32] = &gd;
    table['E' - 32] = &ge;
    table['M' - 32] = &ga;  // line height 12, as face 0
  }
};

class TextDraw : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    BACKEND_SETCUSTOMFONT(nullptr);
  }
  void TearDown() override {
    BACKEND_SETCUSTOMFONT(nullptr);
    BACKEND_SETTEXTSCALE(1);
    HeadlessDisplay::TearDown();
  }
  static std::vector<uint32_t> PAGE() {
    int64_t w = 0, h = 0;
    PAGE_INFO(&w, &h, nullptr);
    std::vector<uint32_t> out;
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x) out.push_back(PAGE_GETPIXEL(x, y));
    return out;
  }
  // Whether two ways of drawing paint the same page from the same background.
  static bool SAMEPAGE(uint32_t background, const std::function<void()>& one, const std::function<void()>& other) {
    BACKEND_CLEAR(background);
    one();
    const auto first = PAGE();
    BACKEND_CLEAR(background);
    other();
    return PAGE() == first;
  }
  // FNV-1a over a page block, row by row.
  static uint32_t HASH(int64_t x0, int64_t y0, int64_t w, int64_t h) {
    uint32_t hash = 2166136261u;
    for (int64_t y = y0; y < y0 + h; ++y)
      for (int64_t x = x0; x < x0 + w; ++x) {
        const uint32_t p = PAGE_GETPIXEL(x, y);
        for (int s = 0; s < 32; s += 8) hash = (hash ^ ((p >> s) & 0xFF)) * 16777619u;
      }
    return hash;
  }
  // Covered pixels of a string's glyphs in a font.
  static int64_t COVERED(const std::string& text, int64_t font) {
    int64_t n = 0, pos = 0;
    while (pos < static_cast<int64_t>(text.size())) {
      const FONTCHARDATA* g = BACKEND_FONTGLYPH(font, BACKEND_READUTF8CODEPOINT(text, &pos));
      for (int i = 0; g && i < g->WIDTH * g->HEIGHT; ++i) n += g->COVERAGE[i] > 0;
    }
    return n;
  }
  // Bounding box of the pixels that are not black.
  static void INK(int64_t* x1, int64_t* y1, int64_t* x2, int64_t* y2) {
    int64_t w = 0, h = 0;
    PAGE_INFO(&w, &h, nullptr);
    *x1 = *y1 = 1 << 30;
    *x2 = *y2 = -1;
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x)
        if (PAGE_GETPIXEL(x, y) != BLACK) {
          *x1 = std::min(*x1, x);
          *y1 = std::min(*y1, y);
          *x2 = std::max(*x2, x);
          *y2 = std::max(*y2, y);
        }
  }
};

TEST_F(TextDraw, GoldenPixelsPerFace) {
  OPENVIEW(1280, 720, 1280, 720);
  // Recorded from the committed face data (tools/fontgen); white "Hg" on
  // black at (10, 20). A change of the data or of the printer shows here.
  struct Case { int64_t font; uint32_t hash; };
  const Case cases[] = {{0, 2183782766u}, {1, 3982002235u}, {2, 554564063u}, {3, 3569110650u}, {4, 4181895422u}};
  for (const Case& c : cases) {
    SCOPED_TRACE("font " + std::to_string(c.font));
    BACKEND_CLEAR(BLACK);
    BACKEND_PRINTFONT(10, 20, WHITE, "Hg", c.font);
    EXPECT_EQ(COUNT(BLACK), 1280 * 720 - COVERED("Hg", c.font));
    // Each page pixel is its glyph pixel's coverage as grey.
    const FONTCHARDATA* h = BACKEND_FONTGLYPH(c.font, 'H');
    for (int r = 0; r < h->HEIGHT; ++r)
      for (int col = 0; col < h->WIDTH; ++col) {
        const uint32_t v = h->COVERAGE[r * h->WIDTH + col];
        const uint32_t page = PIXEL(10 + col, 20 + r);
        if (v == 0) EXPECT_EQ(page, BLACK);
        else EXPECT_NEAR(static_cast<double>(page & 0xFF), v, 1.0) << r << "," << col;
      }
    EXPECT_EQ(HASH(0, 0, 80, 60), c.hash);
  }
}

TEST_F(TextDraw, BatchedPathOnePointPerCoveredPixel) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_BEGINDRAWBATCH();
  BACKEND_GFX3PENDINGPOINTCOUNT = 0;
  EXPECT_TRUE(BACKEND_DRAWTEXTGFX3(5, 5, WHITE, "Wave", 0, 1, 1, 255));
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, COVERED("Wave", 0));
  BACKEND_GFX3PENDINGPOINTCOUNT = 0;
  EXPECT_TRUE(BACKEND_DRAWTEXTGFX3(5, 5, WHITE, "Wave", 0, 2, 3, 255));
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 6 * COVERED("Wave", 0));
  BACKEND_GFX3PENDINGPOINTCOUNT = 0;
  // The printers write their glyphs straight into the page: nothing queued.
  BACKEND_PRINT(5, 5, WHITE, "Wave");
  BACKEND_PRINTSCALED(5, 5, WHITE, "Wave", 2, 3);
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  BACKEND_GFX3PENDINGPOINTCOUNT = 0;
  // 1,000 "W" at scale 3: 1,000 x 144 x 9 points is more than 262,144.
  const std::string ws(1000, 'W');
  EXPECT_FALSE(BACKEND_DRAWTEXTGFX3(0, 0, WHITE, ws, 0, 3, 3, 255));
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  // Over 16,384 points inside a batch: a private array, the queue untouched.
  const std::string many(120, 'W');  // 120 x 144 = 17,280 glyph pixels
  EXPECT_TRUE(BACKEND_DRAWTEXTGFX3(0, 100, WHITE, many, 0, 1, 1, 255));
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  EXPECT_TRUE(BACKEND_DRAWTEXTGFX3(0, 0, WHITE, "W", 0, 1, 1, 0));  // alpha 0: handled, nothing drawn
  EXPECT_TRUE(BACKEND_DRAWTEXTGFX3(INT64_MAX - 5, 0, WHITE, ws, 0, 3, 3, 255));  // far off: nothing, no overflow
  BACKEND_PRINT(INT64_MAX - 5, INT64_MIN + 5, WHITE, ws);
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  BACKEND_ENDDRAWBATCH();
}

TEST_F(TextDraw, BatchedAndPerPixelPathsPaintTheSamePage) {
  OPENVIEW(1280, 720, 1280, 720);
  const std::string text = "Quartz \xC3\xA9t\xC3\xA9 {jig}";
  for (int64_t font = 0; font <= 4; ++font) {
    SCOPED_TRACE(font);
    EXPECT_TRUE(SAMEPAGE(
        0xFF203040u, [&] { BACKEND_PRINTFONTALPHA(3, 7, 0xFFE0C020u, text, font, 200); },
        [&] {
          int64_t pen = 3, pos = 0;
          while (pos < static_cast<int64_t>(text.size())) {
            const int64_t cp = BACKEND_READUTF8CODEPOINT(text, &pos);
            DRAWCHARFONT(pen, 7, cp, 0xFFE0C020u, font, 200, 32);
            pen += BACKEND_FONTGLYPHADVANCE(font, cp, BACKEND_FONTGLYPH(font, cp));
          }
        }));
  }
}

TEST_F(TextDraw, ReducedGlyphOnASmallerPage) {
  OPENVIEW(1280, 720, 640, 360);
  Synthetic s;
  BACKEND_CLEAR(BLACK);
  EXPECT_TRUE(BACKEND_DRAWREDUCEDGLYPH(101, 51, &s.gb, WHITE, 255));
  EXPECT_EQ(COUNT(WHITE), 5 * 6);
  int64_t x1, y1, x2, y2;
  INK(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 50);
  EXPECT_EQ(x2, 54);
  EXPECT_EQ(y1, 25);
  EXPECT_EQ(y2, 30);
  BACKEND_CLEAR(BLACK);
  EXPECT_TRUE(BACKEND_DRAWREDUCEDGLYPH(1280, 10, &s.gb, WHITE, 255));
  EXPECT_TRUE(BACKEND_DRAWREDUCEDGLYPH(-10, 10, &s.gb, WHITE, 255));
  EXPECT_EQ(COUNT(BLACK), 640 * 360);
  EXPECT_EQ(BACKEND_REDUCEDGLYPHCOVERAGE(&s.gc, 0, 0, 1, 1, 255), 128);
  EXPECT_EQ(BACKEND_REDUCEDGLYPHCOVERAGE(&s.gc, 0, 0, 1, 1, 100), 50);
  // The printers use it: text on the half-size page lands at half position.
  BACKEND_SETCUSTOMFONT(s.table);
  BACKEND_PRINTFONT(200, 100, WHITE, "B", 5);
  INK(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(y1, 50);
  EXPECT_EQ(COUNT(WHITE), 5 * 6);
}

TEST_F(TextDraw, ReducedPathDeclinesWhenItDoesNotApply) {
  Synthetic s;
  OPENVIEW(1280, 720, 1280, 720);
  EXPECT_FALSE(BACKEND_DRAWREDUCEDGLYPH(10, 10, &s.gb, WHITE, 255));  // same size
  BACKEND_EXIT();
  OPENVIEW(640, 360, 1280, 720);
  EXPECT_FALSE(BACKEND_DRAWREDUCEDGLYPH(10, 10, &s.gb, WHITE, 255));  // larger page
  EXPECT_FALSE(BACKEND_DRAWTEXTGFX3(10, 10, WHITE, "B", 0, 1, 1, 255));
  // The per-pixel path maps every logical pixel onto its 2 x 2 block.
  BACKEND_SETCUSTOMFONT(s.table);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTFONT(10, 10, WHITE, "B", 5);
  EXPECT_EQ(COUNT(WHITE), 4 * 120);
}

TEST_F(TextDraw, SpanBlend) {
  const uint32_t text = 0xFFFF0000u;
  EXPECT_EQ((BACKEND_FONTSPANBLEND(0x80000000u, 0xFF000000u, &text) >> 16) & 0xFF, 128u);
  EXPECT_EQ(BACKEND_FONTSPANBLEND(0x00000000u, 0x12345678u, &text), 0x12345678u);
  EXPECT_EQ(BACKEND_FONTSPANBLEND(0xFF000000u, 0x12345678u, &text), text);
  EXPECT_EQ(BACKEND_FONTSPANBLEND(0x80000000u, 0x12345678u, nullptr), 0x12345678u);
  EXPECT_EQ(BACKEND_FONTSPANBLEND(0x80000000u, 0x00000000u, &text) >> 24, 0xFFu);
  EXPECT_EQ(BACKEND_FONTSPANBEGIN(8, 8, 32), nullptr);
  EXPECT_EQ(BACKEND_FONTSPANEND(0, 0, 8, 8, text), 0);
  EXPECT_FALSE(BACKEND_DRAWTEXTGFX3PERCENT(0, 0, text, "A", 100, false));
}

TEST_F(TextDraw, ScalesAndTextScale) {
  OPENVIEW(1280, 720, 1280, 720);
  Synthetic s;
  BACKEND_SETCUSTOMFONT(s.table);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTSCALEDFONT(10, 10, WHITE, "A", 5, 0, -3);
  EXPECT_EQ(COUNT(WHITE), 84);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTSCALEDFONT(10, 10, WHITE, "AA", 5, 2, 3);
  EXPECT_EQ(COUNT(WHITE), 2 * 84 * 6);
  int64_t x1, y1, x2, y2;
  INK(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x2, 10 + 2 * 14 - 1);
  EXPECT_EQ(y2, 10 + 36 - 1);

  const int64_t aw = BACKEND_GETTEXTWIDTHFONT("AW", 0);
  EXPECT_EQ(BACKEND_GETTEXTWIDTH("AW"), aw);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHT(), 14);
  BACKEND_SETTEXTSCALE(2);
  EXPECT_EQ(BACKEND_GETTEXTWIDTH("AW"), 2 * aw);
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("AW", 0), aw);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHT(), 28);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTFONT(10, 10, WHITE, "A", 5);  // the text scale doubles plain printing
  EXPECT_EQ(COUNT(WHITE), 84 * 4);
  BACKEND_SETTEXTSCALE(1);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONTPERCENT(0, 100), 14);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(0), 12);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONTPERCENT(3, 25), 5);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTPERCENT(10), 4);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONTPERCENT(0, 1000), 126);
}

TEST_F(TextDraw, AlignedCentreTruncates) {
  OPENVIEW(1280, 720, 1280, 720);
  Synthetic s;
  BACKEND_SETCUSTOMFONT(s.table);
  struct Case { std::string text; int64_t bw, bh, ha, va, x1, y1; };
  const Case cases[] = {
      {"DA", 4, 12, 1, 0, 98, 50},     // 8 wide (1 + 7) in 4: -4 / 2 = -2
      {"ADD", 4, 12, 1, 0, 98, 50},    // 9 wide in 4: -5 / 2 truncates to -2, not -3
      {"A", 20, 30, 1, 1, 106, 59},    // (20 - 7) / 2 = 6, (30 - 12) / 2 = 9
      {"A", 20, 30, 2, 2, 113, 68},
      {"A", 20, 30, 5, -1, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BACKEND_CLEAR(BLACK);
    BACKEND_PRINTALIGNED(100, 50, c.bw, c.bh, WHITE, c.text, 5, c.ha, c.va);
    int64_t x1, y1, x2, y2;
    INK(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
  }
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTALIGNEDALPHA(100, 50, 20, 30, WHITE, "A", 5, 0, 0, 0);
  EXPECT_EQ(COUNT(BLACK), 1280 * 720);
}

TEST_F(TextDraw, RawBytes) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTBYTE(10, 10, WHITE, 256);
  BACKEND_PRINTBYTE(10, 10, WHITE, -1);
  BACKEND_PRINTBYTES(10, 10, WHITE, std::string(70000, 'A'));
  BACKEND_PRINTBYTES(2000000, 10, WHITE, "A");
  EXPECT_EQ(COUNT(BLACK), 1280 * 720);
  BACKEND_PRINTBYTE(10, 10, WHITE, 'A');
  int64_t lit = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const bool on = FONT_BYTEFONT8X8['A'][r] & (0x80 >> c);
      lit += on;
      EXPECT_EQ(PIXEL(10 + c, 10 + r), on ? WHITE : BLACK);
    }
  EXPECT_GT(lit, 8);
  BACKEND_PRINTBYTES(10, 30, WHITE, std::string(65536, 'A'));  // the limit itself draws
  EXPECT_EQ(PIXEL(10 + 8 * 3 + 2, 30 + 4), PIXEL(10 + 2, 10 + 4));
  // On a half-size page the position maps, the characters keep their size.
  BACKEND_EXIT();
  OPENVIEW(1280, 720, 640, 360);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTBYTES(100, 100, WHITE, "AA");
  EXPECT_EQ(COUNT(WHITE), 2 * lit);
  EXPECT_EQ(PIXEL(50 + 8 + 2, 50 + 4), PIXEL(50 + 2, 50 + 4));
}

TEST_F(TextDraw, StyledText) {
  OPENVIEW(1280, 720, 1280, 720);
  Synthetic s;
  BACKEND_SETCUSTOMFONT(s.table);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTSTYLED(10, 10, WHITE, "A", 16, 5);
  BACKEND_PRINTSTYLED(10, 10, WHITE, "A", -1, 5);
  EXPECT_EQ(COUNT(BLACK), 1280 * 720);
  EXPECT_TRUE(SAMEPAGE(BLACK, [] { BACKEND_PRINTSTYLED(10, 10, WHITE, "Hg", 0, 0); },
                       [] { BACKEND_PRINTFONT(10, 10, WHITE, "Hg", 0); }));

  // Bold: the 3 x 1 row 255 128 0 becomes 255 255 128 0 (one column more).
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTSTYLED(10, 10, WHITE, "E", 1, 5);
  EXPECT_EQ(PIXEL(10, 10), WHITE);
  EXPECT_EQ(PIXEL(11, 10), WHITE);
  EXPECT_NEAR(static_cast<double>(PIXEL(12, 10) & 0xFF), 128, 1);
  EXPECT_EQ(PIXEL(13, 10), BLACK);
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("E", 5), 3);

  // Italic, line height 12: rows 0..3 shift 2, rows 4..7 shift 1, 8.. none.
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTSTYLED(10, 10, WHITE, "D", 2, 5);
  const int64_t shift[12] = {2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0};
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(PIXEL(10 + shift[r], 10 + r), WHITE) << r;
  }
  EXPECT_EQ(COUNT(WHITE), 12);

  // Underline on row y + 10, strike-through on y + 6, one segment per
  // advancing glyph, pen to pen + advance - 1.
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTSTYLED(100, 100, 0xFF00FF00u, "EE", 4 | 8, 5);
  for (int64_t x = 100; x < 106; ++x) {
    EXPECT_EQ(PIXEL(x, 110), 0xFF00FF00u) << x;
    EXPECT_EQ(PIXEL(x, 106), 0xFF00FF00u) << x;
  }
  EXPECT_EQ(PIXEL(106, 110), BLACK);
  EXPECT_EQ(PIXEL(99, 110), BLACK);
  EXPECT_EQ(COUNT(0xFF00FF00u), 12 + 2);  // the glyphs' two full pixels, both lines
}

TEST_F(TextDraw, PercentText) {
  OPENVIEW(1280, 720, 1280, 720);
  Synthetic s;
  BACKEND_SETCUSTOMFONT(s.table);
  int64_t x1, y1, x2, y2;
  // 7 x 12 at 150 %: 11 x 18, and the next glyph starts 11 further.
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTFONTPERCENT(10, 10, WHITE, "A", 5, 150);
  EXPECT_EQ(COUNT(WHITE), 11 * 18);
  INK(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x2 - x1 + 1, 11);
  EXPECT_EQ(y2 - y1 + 1, 18);
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTFONTPERCENT(10, 10, WHITE, "AA", 5, 150);
  EXPECT_EQ(COUNT(WHITE), 2 * 11 * 18);
  INK(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x2, 10 + 11 + 10);
  // A glyph 255 pixels wide, the widest a glyph record holds, is measured
  // and drawn whole, its last column included.
  {
    std::vector<uint8_t> wide(255, 255);
    const FONTCHARDATA g{255, 1, wide.data()};
    const FONTCHARDATA* table[95] = {};
    table['A' - 32] = &g;
    BACKEND_SETCUSTOMFONT(table);
    EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("AA", 5), 510);
    BACKEND_CLEAR(BLACK);
    BACKEND_PRINTFONTPERCENT(10, 10, WHITE, "A", 5, 100);
    EXPECT_EQ(COUNT(WHITE), 255);
    EXPECT_EQ(PIXEL(264, 10), WHITE);
    EXPECT_EQ(PIXEL(265, 10), BLACK);
    BACKEND_SETCUSTOMFONT(s.table);
  }
  // Percent 10 draws at 25: 7 x 12 becomes 2 x 3.
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTFONTPERCENT(10, 10, WHITE, "A", 5, 10);
  EXPECT_EQ(COUNT(WHITE), 2 * 3);
  // Upright at 100 % the bitmap is copied pixel by pixel.
  EXPECT_TRUE(SAMEPAGE(BLACK, [] { BACKEND_PRINTPERCENT(10, 10, WHITE, "Hg", 100); },
                       [] { BACKEND_PRINTFONT(10, 10, WHITE, "Hg", 0); }));
  // Italic at 100 % on 7 x 12: the top row moves right by 1.44 pixels.
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTITALICFONTPERCENT(10, 10, WHITE, "A", 5, 100);
  EXPECT_EQ(PIXEL(10, 10), BLACK);
  EXPECT_EQ(PIXEL(11, 10), BLACK);
  EXPECT_EQ(PIXEL(12, 10), WHITE);  // 30 % of column 0 and 70 % of column 1, both full
  EXPECT_EQ(PIXEL(10, 21), WHITE);  // the bottom row is unshifted
  // The default-face italic printer is the same as naming face 0.
  BACKEND_SETCUSTOMFONT(nullptr);
  EXPECT_TRUE(SAMEPAGE(BLACK, [] { BACKEND_PRINTITALICPERCENT(10, 10, WHITE, "Hg", 150); },
                       [] { BACKEND_PRINTITALICFONTPERCENT(10, 10, WHITE, "Hg", 0, 150); }));
  EXPECT_FALSE(SAMEPAGE(BLACK, [] { BACKEND_PRINTITALICPERCENT(10, 10, WHITE, "Hg", 150); },
                        [] { BACKEND_PRINTFONTPERCENT(10, 10, WHITE, "Hg", 0, 150); }));
  BACKEND_SETCUSTOMFONT(s.table);
  // A glyph one pixel wide stays upright.
  BACKEND_CLEAR(BLACK);
  BACKEND_PRINTITALICFONTPERCENT(10, 10, WHITE, "D", 5, 100);
  for (int r = 0; r < 12; ++r) EXPECT_EQ(PIXEL(10, 10 + r), WHITE);
  EXPECT_EQ(COUNT(WHITE), 12);
}

}  // namespace
