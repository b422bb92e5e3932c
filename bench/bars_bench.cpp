// The status bar and the toolbar. BM_StatusBarRender paints 8 narrow panels
// holding 512-character texts, which are fitted with their ellipsis, beside
// BM_StatusBarUnfitted drawing the same texts whole in the same boxes;
// BM_StatusBarFitText fits one text of 64 to 512 characters, whose time must
// grow linearly with the text (each dropped character's width is taken off
// the joined width instead of measuring the rest again). BM_ToolbarFrame
// runs update and render of a toolbar of 32 buttons with the pointer moving
// across them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gui/extra/statusbar.h"
#include "gui/extra/toolbar.h"
#include "platform/input.h"
#include "platform/text.h"
#include "support/guifixture.h"

namespace {

void openDisplay() {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
}

std::string longText(int64_t characters) {
  std::string text;
  for (int64_t i = 0; i < characters; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

WIDGET_STRUCT_* narrowBar() {
  WIDGET_STRUCT_* bar = STATUSBAR_CREATE("status", 0, 600, 802, 24);
  for (int i = 0; i < 8; ++i) (void)STATUSBAR_ADDPANEL(bar, longText(512), 0);
  GUI_ADDWIDGET(bar);
  GUI_SYNCHRONIZELAYOUT();
  return bar;
}

void BM_StatusBarRender(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* bar = narrowBar();
  for (auto _ : state) STATUSBAR_RENDER(bar);
}
BENCHMARK(BM_StatusBarRender)->Unit(benchmark::kMicrosecond);

// The peer: the same texts drawn whole, unfitted, in the same panel boxes.
void BM_StatusBarUnfitted(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* bar = narrowBar();
  const std::string text = longText(512);
  for (auto _ : state) {
    for (int64_t i = 0; i < 8; ++i) {
      int64_t x = 0, y = 0, w = 0, h = 0;
      if (STATUSBAR_GETPANELBOUNDS(bar, i, &x, &y, &w, &h))
        BACKEND_PRINTALIGNED(x + 6, y + 1, w - 12, h - 2, 0xFF000000u, text, 0, 0, 1);
    }
  }
}
BENCHMARK(BM_StatusBarUnfitted)->Unit(benchmark::kMicrosecond);

void BM_StatusBarFitText(benchmark::State& state) {
  openDisplay();
  const std::string text = longText(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(STATUSBAR_FITTEXT(text, 88));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StatusBarFitText)->RangeMultiplier(2)->Range(64, 512)->Complexity(benchmark::oN);

void BM_ToolbarFrame(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* bar = TOOLBAR_CREATE("tools", 0, 0, 1280, 32);
  for (int i = 0; i < 32; ++i) (void)TOOLBAR_ADDBUTTON(bar, "Tool", 36);
  GUI_ADDWIDGET(bar);
  GUI_SYNCHRONIZELAYOUT();
  int64_t x = 0;
  for (auto _ : state) {
    x = (x + 7) % 1280;
    INPUT_MOCKMOUSE(x, 16, 0, 0);
    GUIFIXTUREFRAME();
  }
}
BENCHMARK(BM_ToolbarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
