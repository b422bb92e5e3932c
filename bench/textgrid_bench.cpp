// The character-cell text grid painted per frame: a fully written 255 x 255
// grid costs one clip push, one filled box, one byte glyph and one pop per
// cell.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gui/widgets/textgrid.h"
#include "platform/draw.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace {

void BM_TextGridRender255(benchmark::State& state) {
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  if (!BACKEND_INIT(2048, 2048, 0, 0, 32)) std::abort();
  TEXTSURFACE grid{};
  if (!TEXTSURFACE_RESIZE(grid, 255, 255)) std::abort();
  for (int64_t r = 0; r < 255; ++r)
    for (int64_t c = 0; c < 255; ++c)
      TEXTSURFACE_WRITEBYTE(grid, c, r, 32 + (c + r) % 95, 0xFFFFFFFFu, 0xFF000000u + static_cast<uint32_t>(c));
  for (auto _ : state) {
    TEXTSURFACE_RENDER(grid, 0, 0, 8, 8);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 255 * 255);
  TEXTSURFACE_RELEASE(grid);
}
BENCHMARK(BM_TextGridRender255)->Unit(benchmark::kMillisecond);

}  // namespace
