// The pixel surface on a 2048 x 2048 canvas: rendering runs of equal colour
// 2,048 pixels long (a solid surface, one back-end line a row, 2,048 calls)
// down to 1 pixel (a checkerboard, one point a pixel, 4,194,304 calls), so
// that the time read against the calls shows one cost a call; and
// 10,000 clipped lines and 1,000 filled ellipses drawn into the surface
// beside SDL2_gfx drawing the same figures on a software surface of the
// same size.
#include <benchmark/benchmark.h>
// SDL2_gfx is this benchmark's peer: only this program links SDL, on
// purpose, as the input benchmark does.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "gui/extra/pixelsurface.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace {

constexpr int64_t SIDE = 2048;

void openDisplay() {
  static bool open = false;
  if (open) return;
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  if (!BACKEND_INIT(SIDE, SIDE, 0, 0, 32)) std::abort();
  open = true;
}

// Runs of the argument's length, two colours alternating (shifted a pixel
// a row, so that length 1 is a checkerboard).
void BM_PixelSurfaceRender(benchmark::State& state) {
  openDisplay();
  PIXELSURFACE s{};
  if (!PIXELSURFACE_RESIZE(s, SIDE, SIDE)) std::abort();
  const int64_t run = state.range(0);
  for (int64_t y = 0; y < SIDE; ++y)
    for (int64_t x = 0; x < SIDE; ++x)
      (void)PIXELSURFACE_SETPIXEL(s, x, y, ((x + (run == 1 ? y : 0)) / run) & 1 ? 0xFF0000FFu : 0xFFFF0000u);
  const double calls = static_cast<double>(SIDE * (SIDE / run));
  for (auto _ : state) PIXELSURFACE_RENDER(s, 0, 0);
  state.counters["calls"] = calls;
  state.counters["calls_rate"] = benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate);
  PIXELSURFACE_RELEASE(s);
}
BENCHMARK(BM_PixelSurfaceRender)->Arg(2048)->Arg(64)->Arg(8)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

struct FIGURES {
  std::vector<int64_t> LINES;     // x1, y1, x2, y2, reaching well outside the surface
  std::vector<int64_t> ELLIPSES;  // cx, cy, radius, vertical radius
};

const FIGURES& figures() {
  static FIGURES f = [] {
    FIGURES out;
    std::mt19937 random(2048);
    std::uniform_int_distribution<int64_t> coordinate(-1024, 3072), centre(0, SIDE - 1), radius(1, 200);
    for (int i = 0; i < 10000; ++i)
      for (int k = 0; k < 4; ++k) out.LINES.push_back(coordinate(random));
    for (int i = 0; i < 1000; ++i) {
      const int64_t r = radius(random);
      out.ELLIPSES.insert(out.ELLIPSES.end(), {centre(random), centre(random), r, r / 2 + 1});
    }
    return out;
  }();
  return f;
}

void BM_PixelSurfaceLines(benchmark::State& state) {
  const FIGURES& f = figures();
  PIXELSURFACE s{};
  if (!PIXELSURFACE_RESIZE(s, SIDE, SIDE)) std::abort();
  for (auto _ : state) {
    for (size_t i = 0; i < f.LINES.size(); i += 4)
      (void)PIXELSURFACE_DRAWLINE(s, f.LINES[i], f.LINES[i + 1], f.LINES[i + 2], f.LINES[i + 3], 0xFFFF0000u);
    for (size_t i = 0; i < f.ELLIPSES.size(); i += 4) {
      const double aspect = static_cast<double>(f.ELLIPSES[i + 3]) / static_cast<double>(f.ELLIPSES[i + 2]);
      (void)PIXELSURFACE_DRAWELLIPSE(s, f.ELLIPSES[i], f.ELLIPSES[i + 1], f.ELLIPSES[i + 2], aspect, 0,
                                     6.283185307179586, true, 0xFF0000FFu);
    }
    benchmark::DoNotOptimize(s.PAINTED[SIDE * SIDE / 2]);
  }
  PIXELSURFACE_RELEASE(s);
}
BENCHMARK(BM_PixelSurfaceLines)->Unit(benchmark::kMillisecond);

// The peer: SDL2_gfx through SDL's software renderer on a 32-bit surface.
void BM_SDLGfxLines(benchmark::State& state) {
  const FIGURES& f = figures();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("SDL's software renderer did not start");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  for (auto _ : state) {
    for (size_t i = 0; i < f.LINES.size(); i += 4)
      lineColor(renderer, static_cast<Sint16>(f.LINES[i]), static_cast<Sint16>(f.LINES[i + 1]),
                static_cast<Sint16>(f.LINES[i + 2]), static_cast<Sint16>(f.LINES[i + 3]), 0xFF0000FFu);
    for (size_t i = 0; i < f.ELLIPSES.size(); i += 4)
      filledEllipseColor(renderer, static_cast<Sint16>(f.ELLIPSES[i]), static_cast<Sint16>(f.ELLIPSES[i + 1]),
                         static_cast<Sint16>(f.ELLIPSES[i + 2]), static_cast<Sint16>(f.ELLIPSES[i + 3]), 0xFFFF0000u);
    benchmark::DoNotOptimize(static_cast<uint32_t*>(surface->pixels)[SIDE * SIDE / 2]);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_SDLGfxLines)->Unit(benchmark::kMillisecond);

}  // namespace
