// Text speed: a frame of 200 lines of 80 characters on the three page sizes
// that pick the three paths (1280 x 720: batched points; 1229 x 691: reduced
// glyphs; 2560 x 1440: per-pixel blocks), beside a clear of the same page;
// and the glyph lookup for ASCII, Latin-1 and uncovered code points.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/host.h"
#include "platform/text.h"

namespace {

void OPENCANVAS(int64_t pw, int64_t ph) {
  BACKEND_EXIT();
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  BACKEND_INIT(pw, ph, 0, 0, 32);
  ZIBGUI_NAV_LOGICAL_W = 1280;
  ZIBGUI_NAV_LOGICAL_H = 720;
  BACKEND_NAVIGATIONCLIP(0, 0, 1279, 719);
}

std::string LINE(int64_t i) {
  std::string s;
  for (int64_t k = 0; s.size() < 80; ++k) s += static_cast<char>(33 + (i * 7 + k * 13) % 94);
  return s;
}

void BM_TextFrame(benchmark::State& state) {
  OPENCANVAS(state.range(0), state.range(1));
  std::string lines[200];
  for (int64_t i = 0; i < 200; ++i) lines[i] = LINE(i);
  for (auto _ : state) {
    BACKEND_BEGINDRAWBATCH();
    for (int64_t i = 0; i < 200; ++i) BACKEND_PRINT(0, (i * 14) % 706, 0xFFE0E0E0u, lines[i]);
    BACKEND_ENDDRAWBATCH();
  }
  state.SetItemsProcessed(state.iterations() * 200 * 80);
  BACKEND_EXIT();
}
BENCHMARK(BM_TextFrame)->Args({1280, 720})->Args({1229, 691})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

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

}  // namespace
