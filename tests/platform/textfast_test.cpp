// The fast text path against the printers without it: the exact division
// and blend for every input, every face on every page size the game meets,
// random scenes (positions off the page, clip stacks, batches, queued points,
// alpha and scales in and out of range, styled and percentage text), the
// order of queued points, and the cached glyph data following the fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/headlessdisplay.h"
#include "platform/textdiff.h"

namespace {

// Every sum a blend forms, 0 to 255 x 255, in either lane beside any other.
TEST(TextFastBlend, TwoLaneDivisionIsExactForEveryInput) {
  for (uint32_t v = 0; v <= 65025; ++v) {
    const uint32_t both = TEXT_DIV255LANES(v << 16 | (65025 - v));
    ASSERT_EQ(both >> 16, v / 255) << v;
    ASSERT_EQ(both & 0xFFFF, (65025 - v) / 255) << v;
    ASSERT_EQ(TEXT_DIV255LANES(v) , v / 255) << v;
    ASSERT_EQ(TEXT_DIV255LANES(v << 16 | 65025) >> 16, v / 255) << v;
  }
}

TEST(TextFastBlend, BlendMatchesThePageForEveryOpacityAndChannel) {
  for (uint32_t b = 1; b <= 254; ++b)
    for (uint32_t c = 0; c < 256; ++c)
      for (uint32_t o = 0; o < 256; ++o) {
        const uint32_t want = (b * c + (255 - b) * o) / 255;
        const uint32_t got = TEXT_BLENDPIXEL(c << 16 | (255 - c) << 8 | (c ^ 0x5A), o << 16 | (255 - o) << 8 | (o ^ 0x5A), b);
        ASSERT_EQ(got >> 24, 0xFFu);
        ASSERT_EQ((got >> 16) & 0xFF, want) << b << " " << c << " " << o;
        ASSERT_EQ((got >> 8) & 0xFF, (b * (255 - c) + (255 - b) * (255 - o)) / 255);
        ASSERT_EQ(got & 0xFF, (b * (c ^ 0x5A) + (255 - b) * (o ^ 0x5A)) / 255);
      }
}

// The row and block blends (four pixels in one vector step) against the one
// pixel blend for every weight, colour byte and page byte.
TEST(TextFastBlend, VectorBlendsMatchThePixelBlendForEveryInput) {
  std::vector<uint32_t> row(256), block(2 * 256), want(256);
  std::vector<uint8_t> weights(256);
  for (uint32_t b = 0; b <= 255; ++b) {
    std::fill(weights.begin(), weights.end(), static_cast<uint8_t>(b));
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t colour = c << 24 | c << 16 | (255 - c) << 8 | (c ^ 0xA5);
      for (uint32_t o = 0; o < 256; ++o) {
        row[o] = want[o] = (o ^ 0x3C) << 24 | (255 - o) << 16 | o << 8 | (o ^ 0x5A);
        block[2 * o] = block[2 * o + 1] = row[o];
        TEXT_PUTPIXEL(&want[o], colour, b);
      }
      TEXT_BLENDROW(row.data(), weights.data(), 256, colour);
      ASSERT_EQ(row, want) << b << " " << c;
      // Blocks of 2 x 2 over two rows of 256 (stride 256): each pixel pair.
      for (uint32_t o = 0; o < 256; o += 2) {
        uint32_t quad[4] = {block[2 * o], block[2 * o + 2], block[2 * o], block[2 * o + 2]};
        TEXT_BLENDBLOCK(quad, 2, colour, b);
        ASSERT_EQ(quad[0], want[o]) << b << " " << c << " " << o;
        ASSERT_EQ(quad[1], want[o + 1]);
        ASSERT_EQ(quad[2], want[o]);
        ASSERT_EQ(quad[3], want[o + 1]);
      }
    }
  }
}

// The row blend, four pixels at a time, against one pixel at a time: every
// weight in every lane, runs of every length up to 19 and every colour byte.
TEST(TextFastBlend, RowBlendMatchesThePixelBlend) {
  std::mt19937 random(7);
  std::vector<uint8_t> weights(19);
  std::vector<uint32_t> row(19), want(19);
  for (int64_t round = 0; round < 40000; ++round) {
    const int64_t n = round % 20;
    const uint32_t colour = static_cast<uint32_t>(random());
    for (int64_t i = 0; i < n; ++i) {
      const uint32_t r = static_cast<uint32_t>(random());
      // Whole quads of zeros are left out; quads of 254/255 take the blend's mask.
      weights[static_cast<size_t>(i)] = static_cast<uint8_t>(round % 5 == 0 ? 0 : round % 5 == 1 ? 254 + r % 2 : (round + i * 7) % 256);
      row[static_cast<size_t>(i)] = want[static_cast<size_t>(i)] = static_cast<uint32_t>(random());
    }
    for (int64_t i = 0; i < n; ++i) TEXT_PUTPIXEL(&want[static_cast<size_t>(i)], colour, weights[static_cast<size_t>(i)]);
    TEXT_BLENDROW(row.data(), weights.data(), n, colour);
    for (int64_t i = 0; i < n; ++i) ASSERT_EQ(row[static_cast<size_t>(i)], want[static_cast<size_t>(i)]) << round << " " << i;
  }
}

// The box blend, two rows a pass with the wide unit and row by row
// without it, against one pixel at a time: boxes of one to five rows (an odd
// last row left over) and one to three quads, weight rows wider than the box,
// whole quads of 0 beside mixed ones, and every weight in every lane.
TEST(TextFastBlend, BoxBlendMatchesThePixelBlendBothWays) {
  const bool wide = TEXT_WIDEBLEND;
  std::mt19937 random(11);
  constexpr int64_t stride = 17, wstride = 13;
  std::vector<uint32_t> page(static_cast<size_t>(stride * 6)), want(page.size());
  std::vector<uint8_t> weights(static_cast<size_t>(wstride * 5));
  for (bool widepass : {true, false}) {
    TEXT_WIDEBLEND = widepass && wide;
    for (int64_t round = 0; round < 6000; ++round) {
      const int64_t rows = 1 + round % 5, quads = 1 + (round / 5) % 3;
      const uint32_t colour = static_cast<uint32_t>(random());
      for (auto& p : page) p = static_cast<uint32_t>(random());
      for (int64_t i = 0; i < static_cast<int64_t>(weights.size()); ++i) {
        const uint32_t r = static_cast<uint32_t>(random());
        // Some quads all 0 (left out), some all full, the rest any weight.
        const int64_t kind = (round + i / 4) % 4;
        weights[static_cast<size_t>(i)] =
            static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 254 + r % 2 : (round * 7 + i * 31 + r % 3) % 256);
      }
      want = page;
      for (int64_t r = 0; r < rows; ++r)
        for (int64_t c = 0; c < 4 * quads; ++c)
          TEXT_PUTPIXEL(&want[static_cast<size_t>(stride + 1 + r * stride + c)], colour,
                        weights[static_cast<size_t>(r * wstride + c)]);
      TEXT_BLENDBOX(page.data() + stride + 1, stride, weights.data(), wstride, quads, rows, colour);
      ASSERT_EQ(page, want) << (TEXT_WIDEBLEND ? "wide " : "rows ") << round;
    }
  }
  TEXT_WIDEBLEND = wide;
}

class TextFast : public HeadlessDisplay {
 protected:
  void TearDown() override {
    runner.CLOSE();
    TEXT_FASTPATHS = true;
    HeadlessDisplay::TearDown();
  }
  TEXTDIFFRUNNER runner;

  void EXPECTSAME(const TEXTDIFFSCENE& s) {
    std::string where;
    EXPECT_TRUE(runner.SAME(s, &where)) << TEXTDIFFDESCRIBE(s) << "\n" << where;
  }
};

// Every face and font pack, every page size, alpha full and partial, scale
// 1 and 2, the batch open and closed: a line of every printable ASCII
// character and the Latin-1 letters, on a noisy background.
TEST_F(TextFast, EveryFaceOnEveryPageMatches) {
  std::string all;
  for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
  all += "\xC3\xA9\xC3\xA0\xC3\xBF\xC2\xA0\xCC\x81\xE4\xB8\x80\xFF";
  for (int64_t page = 0; page < TEXTDIFF_PAGECOUNT; ++page)
    for (int64_t packs : {0, 2})
      for (int64_t font : {0, 1, 2, 3, 4, 5, 7, 12, 99}) {
        TEXTDIFFSCENE s;
        s.PAGE = page;
        s.PACKS = packs;
        s.BACKGROUND = static_cast<uint32_t>(0x80402011u * static_cast<uint32_t>(font + 1));
        s.BATCH = font % 2;
        for (int64_t alpha : {255, 200}) {
          for (int64_t scale : {1, 2}) {
            TEXTDIFFCALL c{};
            c.KIND = 1;
            c.X = -5 + font;
            c.Y = 3 + 30 * static_cast<int64_t>(s.CALLS.size());
            c.FONT = font;
            c.ALPHA = alpha;
            c.SX = c.SY = scale;
            c.COLOUR = 0xC0E0A040u;
            c.TEXT = all;
            s.CALLS.push_back(c);
          }
        }
        for (int64_t wide : {-1, 0}) {
          s.WIDEBLEND = wide;
          SCOPED_TRACE("page " + std::to_string(page) + " packs " + std::to_string(packs) + " font " +
                       std::to_string(font) + (wide ? "" : " row by row"));
          EXPECTSAME(s);
          if (HasFailure()) return;
        }
      }
}

// Lines across every edge of a clip and of the canvas, on every page: the
// glyphs cut by an edge and those just inside it.
TEST_F(TextFast, LinesAcrossClipAndCanvasEdgesMatch) {
  for (int64_t page = 0; page < TEXTDIFF_PAGECOUNT; ++page) {
    const TEXTDIFFPAGE& p = TEXTDIFF_PAGES[page];
    for (bool clipped : {true, false}) {
      TEXTDIFFSCENE s;
      s.PAGE = page;
      s.BACKGROUND = 0x11223345u;
      const int64_t cx = 101, cy = 51, cw = 301, ch = 41;
      if (clipped) s.CLIPS = {cx, cy, cw, ch};
      const int64_t left = clipped ? cx : 0, top = clipped ? cy : 0;
      const int64_t right = clipped ? cx + cw : p.LW, bottom = clipped ? cy + ch : p.LH;
      const int64_t places[][2] = {{left + 20, top - 6},     {left + 20, top - 1},    {left + 20, bottom - 7},
                                   {left + 20, bottom - 12}, {left - 3, top + 10},    {left - 1, top + 10},
                                   {right - 5, top + 10},    {right - 9, top + 10},   {left - 4, top - 5},
                                   {right - 6, bottom - 8}};
      for (const auto& place : places)
        for (int64_t kind : {0, 1}) {
          TEXTDIFFCALL c{};
          c.KIND = kind;
          c.X = place[0];
          c.Y = place[1];
          c.FONT = 0;
          c.ALPHA = kind ? 255 : 170;
          c.SX = c.SY = kind ? 2 : 1;
          c.COLOUR = 0xFFF0D0B0u;
          c.TEXT = "Wj|gM";
          s.CALLS.push_back(c);
        }
      SCOPED_TRACE("page " + std::to_string(page) + (clipped ? " clipped" : ""));
      EXPECTSAME(s);
    }
  }
}

TEST_F(TextFast, RandomScenesMatch) {
  std::mt19937 random(20261215);
  std::vector<uint8_t> bytes(512);
  int64_t perpage[TEXTDIFF_PAGECOUNT] = {}, rowbyrow = 0;
  for (int64_t i = 0; i < 600; ++i) {
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    TEXTDIFFBYTES in{bytes.data(), bytes.size()};
    TEXTDIFFSCENE s = TEXTDIFFREAD(in);
    ++perpage[s.PAGE];
    rowbyrow += s.WIDEBLEND ? 0 : 1;
    EXPECTSAME(s);
    if (HasFailure()) return;
  }
  for (int64_t p = 0; p < TEXTDIFF_PAGECOUNT; ++p) EXPECT_GT(perpage[p], 5) << p;
  // Both blends of the boxes are compared.
  EXPECT_GT(rowbyrow, 200);
  EXPECT_LT(rowbyrow, 400);
}

// The runner reads the page in rows and keeps only the rectangle the old
// printers drew, so it must still see one word that the fast run changed
// anywhere: inside that rectangle, just beside each of its edges, in the
// page's corners, and on a page where the old printers drew nothing. A
// scene that failed leaves nothing behind that the next one is blamed for.
TEST_F(TextFast, RunnerSeesOneStrayWordAnywhere) {
  enum Where { NOWHERE, FIRSTDRAWN, LASTDRAWN, LEFT, RIGHT, ABOVE, BELOW, PAGESTART, PAGEEND, MIDDLE };
  struct Case { const char* what; bool drawn; Where where; };
  const Case cases[] = {
      {"nothing strays", true, NOWHERE},
      {"the first word the old printers changed", true, FIRSTDRAWN},
      {"the last word the old printers changed", true, LASTDRAWN},
      {"left of what they changed", true, LEFT},
      {"right of what they changed", true, RIGHT},
      {"above what they changed", true, ABOVE},
      {"below what they changed", true, BELOW},
      {"the page's first word", true, PAGESTART},
      {"the page's last word", true, PAGEEND},
      {"the old printers drew nothing", false, MIDDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEXTDIFFSCENE s;
    s.BACKGROUND = 0x11223345u;
    TEXTDIFFCALL call{};
    call.KIND = 0;
    call.X = c.drawn ? 101 : -100000;
    call.Y = 51;
    call.ALPHA = 255;
    call.SX = call.SY = 1;
    call.COLOUR = 0xFFF0D0B0u;
    call.TEXT = "Wj|gM";
    s.CALLS.push_back(call);
    int64_t strayx = -1, strayy = -1;
    runner.AFTERFAST = [&](uint32_t* page, int64_t w, int64_t h, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
      EXPECT_EQ(x0 <= x1, c.drawn);
      const int64_t places[][2] = {{-1, -1},     {x0, y0},     {x1, y1}, {x0 - 1, y0}, {x1 + 1, y1},
                                   {x0, y0 - 1}, {x1, y1 + 1}, {0, 0},   {w - 1, h - 1}, {w / 2, h / 2}};
      strayx = places[c.where][0];
      strayy = places[c.where][1];
      if (c.where != NOWHERE) page[strayy * w + strayx] ^= 0x00010101u;
    };
    std::string where;
    const bool same = runner.SAME(s, &where);
    runner.AFTERFAST = nullptr;
    if (c.where == NOWHERE) {
      EXPECT_TRUE(same) << where;
    } else {
      EXPECT_FALSE(same);
      const std::string at = "first difference at page pixel " + std::to_string(strayx) + "," + std::to_string(strayy) + ":";
      EXPECT_EQ(where.substr(0, at.size()), at) << where;
    }
    where.clear();
    EXPECT_TRUE(runner.SAME(s, &where)) << "the scene after it: " << where;
  }
}

// A point queued before a string lands before its glyphs, so the glyph's
// fully covered pixel shows the text colour, not the point's.
TEST_F(TextFast, QueuedPointsLandBeforeTheGlyph) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_CLEAR(0xFF000000u);
  std::string letter;
  int64_t col = -1, row = -1;
  for (char ch : std::string("|lIHT")) {
    const FONTCHARDATA* g = BACKEND_FONTGLYPH(0, ch);
    for (int64_t i = 0; i < g->WIDTH * g->HEIGHT && col < 0; ++i)
      if (g->COVERAGE[i] == 255) {
        col = i % g->WIDTH;
        row = i / g->WIDTH;
        letter = std::string(1, ch);
      }
  }
  ASSERT_GE(col, 0);
  BACKEND_BEGINDRAWBATCH();
  BACKEND_GFX3QUEUEPIXEL(10 + col, 20 + row, 0xFF0000FFu, 255);
  BACKEND_PRINT(10, 20, 0xFFFFFFFFu, letter);
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  EXPECT_EQ(PIXEL(10 + col, 20 + row), 0xFFFFFFFFu);
  BACKEND_ENDDRAWBATCH();
  EXPECT_EQ(PIXEL(10 + col, 20 + row), 0xFFFFFFFFu);
}

// The calls the fast path leaves to the old printers, and that those still
// draw: another depth, a view more than 16 times the canvas, a batch whose
// snapshot no longer matches the page, and no alpha.
TEST_F(TextFast, CallsItCannotReproduceAreLeftToThePrinters) {
  struct Case { int64_t lw, lh, pw, ph, depth, alpha; bool resizeinbatch, taken; };
  const Case cases[] = {
      {1280, 720, 1280, 720, 32, 255, false, true},  {1280, 720, 1280, 720, 16, 255, false, false},
      {100, 60, 1700, 1000, 32, 255, false, false},  {1280, 720, 1280, 720, 32, 255, true, false},
      {1280, 720, 1280, 720, 32, 0, false, false},   {80, 45, 1280, 720, 32, 255, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph) + " depth " + std::to_string(c.depth));
    OPENVIEW(c.lw, c.lh, c.pw, c.ph, c.depth);
    BACKEND_CLEAR(0xFF000000u);
    BACKEND_BEGINDRAWBATCH();
    if (c.resizeinbatch) {
      ASSERT_TRUE(PAGE_RESIZE(1279, 720));
    }
    EXPECT_EQ(TEXT_DRAWFAST(2, 2, 0xFFFFFFFFu, "HH", 0, 1, 1, c.alpha), c.taken);
    if (!c.taken && c.alpha > 0 && !c.resizeinbatch) {
      BACKEND_PRINT(2, 2, 0xFFFFFFFFu, "HH");  // the old printers draw it
      BACKEND_GFX3FLUSHPENDINGPOINTS();
      EXPECT_LT(COUNT(0xFF000000u), c.pw * c.ph);
    }
    BACKEND_ENDDRAWBATCH();
    BACKEND_EXIT();
  }
}

// A window resized between frames reduces the glyphs to other sizes with
// the fonts unchanged: what each face noted of the sizes before is dropped
// with them, on every size the page passes through and back again.
TEST_F(TextFast, ReducedSizesFollowAResizedPage) {
  OPENVIEW(1280, 720, 1229, 691);
  std::string all;
  for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
  const int64_t sizes[][2] = {{1229, 691}, {997, 563}, {1229, 691}, {640, 360}, {1279, 719}, {997, 563}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    ASSERT_TRUE(PAGE_RESIZE(size[0], size[1]));
    BACKEND_NAVIGATIONCLIP(0, 0, 1279, 719);
    ASSERT_EQ(ZIBGUI_NAV_VIEW_W, size[0]);
    std::vector<uint32_t> pages[2];
    for (int64_t pass = 0; pass < 2; ++pass) {
      TEXT_FASTPATHS = pass == 0;
      BACKEND_CLEAR(0xFF203040u);
      // Pens one pixel apart, so that each glyph is reduced to each of its
      // widths and heights.
      for (int64_t font : {0, 1, 2})
        for (int64_t line = 0; line < 4; ++line)
          BACKEND_PRINTFONTALPHA(line + font, 20 + 60 * font + 13 * line + line % 2, 0xFFE0C0A0u, all, font, 255);
      BACKEND_GFX3FLUSHPENDINGPOINTS();
      pages[pass].assign(PAGE_WORKPIXELS(), PAGE_WORKPIXELS() + size[0] * size[1]);
    }
    TEXT_FASTPATHS = true;
    EXPECT_LT(COUNT(0xFF203040u), size[0] * size[1]);
    EXPECT_TRUE(pages[0] == pages[1]);
  }
}

// The ink rows and reduced averages kept per glyph follow a face that is
// installed anew with other coverage at the same address, and a page that
// changes size.
TEST_F(TextFast, CachedGlyphDataFollowsTheFonts) {
  std::vector<uint8_t> cov(10 * 12, 0);
  for (int64_t i = 0; i < 12; ++i) cov[static_cast<size_t>(i * 10 + i % 10)] = 255;
  const FONTCHARDATA g{10, 12, cov.data()};
  const FONTCHARDATA* table[95] = {};
  table['M' - 32] = &g;
  for (int64_t page : {1, 0, 3}) {
    for (int round = 0; round < 3; ++round) {
      if (round > 0)
        for (size_t i = 0; i < cov.size(); ++i) cov[i] = static_cast<uint8_t>((i * 37 + static_cast<size_t>(round) * 101) % 256);
      BACKEND_SETCUSTOMFONT(table);
      TEXTDIFFSCENE s;
      s.PAGE = page;
      s.BACKGROUND = 0x20304051u;
      TEXTDIFFCALL c{};
      c.KIND = 0;
      c.X = 101;
      c.Y = 51;
      c.FONT = 5;
      c.ALPHA = 255;
      c.COLOUR = 0xFFFFFFFFu;
      c.TEXT = "MMMM";
      s.CALLS.push_back(c);
      s.PACKS = -1;  // our face 5, not the runner's
      std::string where;
      EXPECT_TRUE(runner.SAME(s, &where)) << page << " " << round << " " << where;
    }
  }
}

}  // namespace
