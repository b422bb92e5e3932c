// The graphic shape's fills: a 400 x 300 filled box in each fill mode (solid
// and vertical gradients cost one back-end call a row or box, horizontal
// ones a call a pixel) beside pixman's linear gradient composited over the
// same box, and a polygon and an ellipse lying mostly outside the clip,
// whose fills visit only the rows inside it. Each benchmark reports its
// back-end calls per frame, counted once on the recording log.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>

#include "gui/extra/graphicshape.h"
#include "platform/draw.h"
#include "platform/drawrecord.h"
#include "support/guifixture.h"

namespace {

constexpr int64_t BOXW = 400, BOXH = 300;

void openDisplay() {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
}

// Back-end calls of one drawing.
template <typename DRAW>
double countCalls(DRAW draw) {
  DRAWRECORD_START();
  draw();
  DRAWRECORD_STOP();
  return static_cast<double>(DRAWRECORD_LOG().size());
}

void BM_ShapeGradient(benchmark::State& state) {
  openDisplay();
  GRAPHICSHAPEOPTIONS o{};
  GRAPHICSHAPE_DEFAULTOPTIONS(o, GRAPHICSHAPEKIND_RECTANGLE);
  o.FILLED = -1;
  o.FILLMODE = state.range(0);
  o.FILLCOLOR = 0xFFFF0000u;
  o.FILLENDCOLOR = 0xFF0000FFu;
  o.LINEWIDTH = 0;
  const auto draw = [&] { GRAPHICSHAPE_RENDERWITHOPTIONS(100, 100, BOXW, BOXH, o, "", 0, nullptr, 0, nullptr, 0); };
  state.counters["calls"] = countCalls(draw);
  for (auto _ : state) draw();
}
BENCHMARK(BM_ShapeGradient)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The peer: the same red-to-blue horizontal gradient over a 400 x 300 image.
void BM_PixmanLinearGradient(benchmark::State& state) {
  static uint32_t pixels[BOXW * BOXH];
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, BOXW, BOXH, pixels, BOXW * 4);
  const pixman_point_fixed_t from{pixman_int_to_fixed(0), 0}, to{pixman_int_to_fixed(BOXW - 1), 0};
  const pixman_gradient_stop_t stops[2] = {{pixman_int_to_fixed(0), {0xFFFF, 0, 0, 0xFFFF}},
                                           {pixman_int_to_fixed(1), {0, 0, 0xFFFF, 0xFFFF}}};
  pixman_image_t* gradient = pixman_image_create_linear_gradient(&from, &to, stops, 2);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, gradient, nullptr, target, 0, 0, 0, 0, 0, 0, BOXW, BOXH);
    benchmark::DoNotOptimize(pixels[BOXW * BOXH / 2]);
  }
  pixman_image_unref(gradient);
  pixman_image_unref(target);
}
BENCHMARK(BM_PixmanLinearGradient)->Unit(benchmark::kMicrosecond);

// A filled polygon and a filled ellipse of 20,000 rows, only about 200 of
// which lie on the 1280 x 720 canvas.
void BM_ShapeOffscreen(benchmark::State& state) {
  openDisplay();
  GRAPHICSHAPEOPTIONS polygon{};
  GRAPHICSHAPE_DEFAULTOPTIONS(polygon, GRAPHICSHAPEKIND_POLYGON);
  polygon.FILLED = -1;
  GRAPHICSHAPEOPTIONS ellipse = polygon;
  ellipse.KIND = GRAPHICSHAPEKIND_ELLIPSE;
  const int64_t xs[4] = {0, 600, 900, 100}, ys[4] = {0, 400, 20000, 19000};
  const auto draw = [&] {
    GRAPHICSHAPE_RENDERWITHOPTIONS(100, -19800, 1000, 20000, polygon, "", 4, xs, 4, ys, 4);
    GRAPHICSHAPE_RENDERWITHOPTIONS(-400, 500, 2000, 20000, ellipse, "", 0, nullptr, 0, nullptr, 0);
  };
  state.counters["calls"] = countCalls(draw);
  for (auto _ : state) draw();
}
BENCHMARK(BM_ShapeOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
