// Costs of the display: presenting a page through the SDL host (offscreen
// driver) beside a plain copy of the same bytes, filling the canvas, many
// lines, translucent points one by one, one full point-queue flush, a
// full-canvas image drawn scaled to the view (beside the same image drawn one
// to one) and a whole-screen snapshot file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/displaypage.h"
#include "platform/host.h"
#include "platform/platform.h"

// A headless 1280 x 720 screen for the drawing benchmarks.
static void BENCHHEADLESS() {
  BACKEND_EXIT();
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  if (!BACKEND_INIT(1280, 720, -2, 0, 32)) std::abort();  // a broken fixture is not measured
}

static void BM_PageMemcpy(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0) * state.range(1));
  std::vector<uint32_t> from(n, 0xFF336699u), to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n * sizeof(uint32_t)));
}
BENCHMARK(BM_PageMemcpy)->Args({1280, 720})->Args({2560, 1440});

static void BM_Present(benchmark::State& state) {
  BACKEND_EXIT();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  HOST_SELECTWINDOWHOST(&HOST_SDL);
  BACKEND_SETFRAMELIMIT(0);
  // Flag 4: the size given is the window's own, whatever the desktop.
  if (!BACKEND_INIT(state.range(0), state.range(1), 0, 4, 32)) {
    state.SkipWithError("the offscreen window could not be opened");
    return;
  }
  BACKEND_CLEAR(0xFF336699u);
  for (auto _ : state) BACKEND_FLIP(false);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * state.range(1) * 4);
  BACKEND_EXIT();
  BACKEND_SETFRAMELIMIT(60);
  unsetenv("SDL_VIDEODRIVER");
}
BENCHMARK(BM_Present)->Args({1280, 720})->Args({2560, 1440});

static void BM_FillCanvas(benchmark::State& state) {
  BENCHHEADLESS();
  uint32_t c = 0xFF000000u;
  for (auto _ : state) {
    BACKEND_CLEAR(c++);
    benchmark::DoNotOptimize(PAGE_WORKPIXELS()[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1280 * 720);
}
BENCHMARK(BM_FillCanvas);

static void BM_Lines10k(benchmark::State& state) {
  BENCHHEADLESS();
  // Mixed slopes across the canvas, the tactical map's kind of lines.
  std::vector<int64_t> ends(40000);
  uint32_t seed = 12345;
  for (int64_t& v : ends) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<int64_t>(seed >> 8);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < 10000; ++i)
      BACKEND_LINE(ends[4 * i] % 1280, ends[4 * i + 1] % 720, ends[4 * i + 2] % 1280, ends[4 * i + 3] % 720,
                   0xFFFFFFFFu);
    benchmark::DoNotOptimize(PAGE_WORKPIXELS()[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_Lines10k);

static void BM_AlphaPoints1M(benchmark::State& state) {
  BENCHHEADLESS();
  for (auto _ : state) {
    for (int64_t i = 0; i < 1000000; ++i) BACKEND_PSETALPHA(i % 1280, (i / 1280) % 720, 0xFFFFFFFFu, 100);
    benchmark::DoNotOptimize(PAGE_WORKPIXELS()[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000000);
}
BENCHMARK(BM_AlphaPoints1M);

static void BM_PointQueueFlush(benchmark::State& state) {
  BENCHHEADLESS();
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < BACKEND_GFX3POINTCAPACITY; ++i) BACKEND_GFX3QUEUEPIXEL(i % 1280, i / 1280, 0xFFFFFFFFu, 128);
    state.ResumeTiming();
    BACKEND_GFX3FLUSHPENDINGPOINTS();
    benchmark::DoNotOptimize(PAGE_WORKPIXELS()[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BACKEND_GFX3POINTCAPACITY);
}
BENCHMARK(BM_PointQueueFlush);

// A 1280 x 720 canvas on a headless screen of the given physical size.
static void BENCHVIEW(int64_t width, int64_t height) {
  BACKEND_EXIT();
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  if (!BACKEND_INIT(width, height, -2, 4, 32)) std::abort();  // a broken fixture is not measured
  ZIBGUI_NAV_LOGICAL_W = 1280;
  ZIBGUI_NAV_LOGICAL_H = 720;
  BACKEND_NAVIGATIONCLIP(0, 0, 1279, 719);
}

// The tactical map's nebula: a 1280 x 720 image with per-pixel alpha drawn
// over the whole canvas every frame, through the blend procedure. At a view
// of 1280 x 720 it is blitted as it is; at any other view a scaled copy is
// made per draw.
static void BM_DrawImageScaled(benchmark::State& state) {
  BENCHVIEW(state.range(0), state.range(1));
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(1280, 720, 0x80336699u, 32);
  if (!image) {
    state.SkipWithError("the image could not be made");
    return;
  }
  for (auto _ : state) {
    BACKEND_DRAWIMAGE(0, 0, image, true, true);
    benchmark::DoNotOptimize(PAGE_WORKPIXELS()[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * state.range(1));
  BACKEND_DESTROYIMAGE(image);
  BACKEND_EXIT();
}
BENCHMARK(BM_DrawImageScaled)->Args({1280, 720})->Args({1229, 691})->Args({2560, 1440});

static void BM_SnapshotWrite(benchmark::State& state) {
  BENCHVIEW(state.range(0), state.range(1));
  BACKEND_CLEAR(0xFF336699u);
  BACKEND_FLIP(false);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vardane-bench-snapshot";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "screen.bmp").string();
  for (auto _ : state) {
    if (!BACKEND_SAVESNAPSHOTREGION(path.c_str(), 0, 0, 0, 0)) {
      state.SkipWithError("the snapshot could not be saved");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (54 + state.range(0) * 3 * state.range(1)));
  std::filesystem::remove_all(folder);
  BACKEND_EXIT();
}
BENCHMARK(BM_SnapshotWrite)->Args({1280, 720})->Args({1229, 691});
