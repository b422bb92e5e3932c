// Text speed: a frame of 200 lines of 80 characters on the three page sizes
// that pick the three paths (1280 x 720: the canvas itself; 1229 x 691:
// reduced glyphs; 2560 x 1440: two physical pixels a logical one), beside
// the way a well-built engine draws the same strings (a font rasterised once
// into an 8-bit atlas, each glyph one clipped rectangle) and a clear of the
// same page; the glyph lookup for ASCII, Latin-1 and uncovered code
// points; and the width of a line. The peer prints "ratio", our frame's
// median time over its own: below 1 we are faster.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/host.h"
#include "platform/text.h"

namespace {

void OPENCANVAS(int64_t pw, int64_t ph) {
  BACKEND_EXIT();
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  if (!BACKEND_INIT(pw, ph, 0, 0, 32)) std::abort();  // a broken fixture is not measured
  ZIBGUI_NAV_LOGICAL_W = 1280;
  ZIBGUI_NAV_LOGICAL_H = 720;
  BACKEND_NAVIGATIONCLIP(0, 0, 1279, 719);
}

std::string LINE(int64_t i) {
  std::string s;
  for (int64_t k = 0; s.size() < 80; ++k) s += static_cast<char>(33 + (i * 7 + k * 13) % 94);
  return s;
}

constexpr uint32_t TEXTCOLOUR = 0xFFE0E0E0u;

// Seconds per frame of every run of BM_TextFrame so far, by page size, for
// the peer's ratio.
std::map<std::pair<int64_t, int64_t>, std::vector<double>> FRAMESECONDS;

double SECONDSPERITERATION(std::chrono::steady_clock::time_point start, int64_t iterations) {
  const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return iterations > 0 ? d.count() / static_cast<double>(iterations) : 0.0;
}

void BM_TextFrame(benchmark::State& state) {
  OPENCANVAS(state.range(0), state.range(1));
  std::string lines[200];
  for (int64_t i = 0; i < 200; ++i) lines[i] = LINE(i);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    BACKEND_BEGINDRAWBATCH();
    for (int64_t i = 0; i < 200; ++i) BACKEND_PRINT(0, (i * 14) % 706, TEXTCOLOUR, lines[i]);
    BACKEND_ENDDRAWBATCH();
  }
  FRAMESECONDS[{state.range(0), state.range(1)}].push_back(SECONDSPERITERATION(start, state.iterations()));
  state.SetItemsProcessed(state.iterations() * 200 * 80);
  BACKEND_EXIT();
}
BENCHMARK(BM_TextFrame)->Args({1280, 720})->Args({1229, 691})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

// The peer's font: Liberation Sans Regular rasterised once at the page's
// physical size of face 0 (12 pixels on the canvas) into one 8-bit atlas of
// tight glyph bitmaps, with each glyph's place, bearings and advance.
struct PEERGLYPH {
  size_t OFFSET;
  int64_t W, H, LEFT, TOP, ADVANCE;
};
struct PEERFONT {
  std::vector<uint8_t> ATLAS;
  PEERGLYPH GLYPHS[128] = {};
  int64_t ASCENT = 0;
};

bool PEERRASTERISE(double pixels, PEERFONT* font, std::string* error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    *error = "FreeType could not start";
    return false;
  }
  FT_Face face = nullptr;
  bool ok = FT_New_Face(library, VARDANE_PEER_FONT, 0, &face) == 0;
  if (!ok) *error = std::string("the peer's font could not be opened: ") + VARDANE_PEER_FONT;
  if (ok) ok = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixels * 64.0 + 0.5), 72, 72) == 0;
  for (int cp = 32; ok && cp < 127; ++cp) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(cp), FT_LOAD_RENDER) != 0) {
      *error = "a glyph of the peer's font could not be rendered";
      ok = false;
      break;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    PEERGLYPH& g = font->GLYPHS[cp];
    g = PEERGLYPH{font->ATLAS.size(), static_cast<int64_t>(b.width), static_cast<int64_t>(b.rows),
                  face->glyph->bitmap_left, face->glyph->bitmap_top, (face->glyph->advance.x + 32) >> 6};
    for (unsigned r = 0; r < b.rows; ++r)
      for (unsigned c = 0; c < b.width; ++c) font->ATLAS.push_back(b.buffer[r * b.pitch + c]);
  }
  if (ok) font->ASCENT = (face->size->metrics.ascender + 32) >> 6;
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return ok;
}

// The project's blend: each channel (a x colour + (255 - a) x old) / 255.
inline uint32_t PEERBLEND(uint32_t colour, uint32_t old, uint32_t a) {
  const uint32_t inv = 255u - a;
  const uint32_t r = (a * ((colour >> 16) & 255u) + inv * ((old >> 16) & 255u)) / 255u;
  const uint32_t g = (a * ((colour >> 8) & 255u) + inv * ((old >> 8) & 255u)) / 255u;
  const uint32_t b = (a * (colour & 255u) + inv * (old & 255u)) / 255u;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// Each glyph one rectangle, clipped once against the buffer.
void PEERDRAW(const PEERFONT& font, std::vector<uint32_t>& page, int64_t pw, int64_t ph, int64_t x, int64_t top,
              const std::string& text, uint32_t colour) {
  int64_t pen = x;
  const int64_t baseline = top + font.ASCENT;
  for (const char ch : text) {
    const PEERGLYPH& g = font.GLYPHS[static_cast<unsigned char>(ch) & 127];
    const int64_t gx = pen + g.LEFT, gy = baseline - g.TOP;
    const int64_t c0 = std::max<int64_t>(0, -gx), c1 = std::min(g.W, pw - gx);
    const int64_t r0 = std::max<int64_t>(0, -gy), r1 = std::min(g.H, ph - gy);
    for (int64_t r = r0; r < r1; ++r) {
      const uint8_t* src = font.ATLAS.data() + g.OFFSET + r * g.W;
      uint32_t* dst = page.data() + (gy + r) * pw + gx;
      for (int64_t c = c0; c < c1; ++c) {
        const uint32_t a = src[c];
        if (a == 255) dst[c] = colour;
        else if (a) dst[c] = PEERBLEND(colour, dst[c], a);
      }
    }
    pen += g.ADVANCE;
  }
}

void BM_TextFramePeer(benchmark::State& state) {
  const int64_t pw = state.range(0), ph = state.range(1);
  const double scale = static_cast<double>(ph) / 720.0;
  PEERFONT font;
  std::string error;
  if (!PEERRASTERISE(12.0 * scale, &font, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<uint32_t> page(static_cast<size_t>(pw * ph), 0xFF000000u);
  std::string lines[200];
  int64_t tops[200];
  for (int64_t i = 0; i < 200; ++i) {
    lines[i] = LINE(i);
    tops[i] = static_cast<int64_t>(static_cast<double>((i * 14) % 706) * scale);
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int64_t i = 0; i < 200; ++i) PEERDRAW(font, page, pw, ph, 0, tops[i], lines[i], TEXTCOLOUR);
    benchmark::DoNotOptimize(page.data());
  }
  const double peer = SECONDSPERITERATION(start, state.iterations());
  state.SetItemsProcessed(state.iterations() * 200 * 80);
  auto ours = FRAMESECONDS.find({pw, ph});
  if (ours != FRAMESECONDS.end() && !ours->second.empty() && peer > 0) {
    std::vector<double> v = ours->second;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    state.counters["ratio"] = v[v.size() / 2] / peer;
  }
}
BENCHMARK(BM_TextFramePeer)->Args({1280, 720})->Args({1229, 691})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

// The peer of a text frame: one clear of the same page.
void BM_TextFrameClear(benchmark::State& state) {
  OPENCANVAS(state.range(0), state.range(1));
  for (auto _ : state) BACKEND_CLEAR(0xFF000000u);
  BACKEND_EXIT();
}
BENCHMARK(BM_TextFrameClear)->Args({1280, 720})->Args({1229, 691})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

// range(0): 0 ASCII, 1 Latin-1, 2 uncovered (the missing-glyph fallback).
void BM_GlyphLookup(benchmark::State& state) {
  FONT_INIT_POINTERS();
  const int64_t base[3] = {32, 0xA0, 0x4E00};
  const int64_t first = base[state.range(0)];
  int64_t i = 0;
  for (auto _ : state) {
    int64_t advance, bx, by;
    benchmark::DoNotOptimize(BACKEND_GETFONTGLYPH(i % 5, first + i % 95, &advance, &bx, &by));
    benchmark::DoNotOptimize(advance);
    ++i;
  }
}
BENCHMARK(BM_GlyphLookup)->Arg(0)->Arg(1)->Arg(2);

// The width of an 80-character line, as a text box measures each line it
// edits: range(0) 0 ASCII, 1 a Latin-1 letter in every eight; range(1) the
// percentage (100, or 150 as at a zoomed box).
void BM_TextWidth(benchmark::State& state) {
  FONT_INIT_POINTERS();
  std::string line;
  for (int64_t i = 0; i < 80; ++i) {
    if (state.range(0) == 1 && i % 8 == 7) line += "\xC3\xA9";
    else line += static_cast<char>('a' + i % 26);
  }
  for (auto _ : state) benchmark::DoNotOptimize(BACKEND_GETTEXTWIDTHFONTPERCENT(line, 0, state.range(1)));
}
BENCHMARK(BM_TextWidth)->Args({0, 100})->Args({1, 100})->Args({0, 150});

}  // namespace
