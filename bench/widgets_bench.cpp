// The standard widgets' heavy paths: filling a list box to its 4,096 items
// (the text budget sums the other items on every insertion), and a frame of
// labels wrapped, measured and painted, with one long paragraph cut to 256
// lines and the ellipsis on the last, and a frame of an open combo box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/core/render.h"
#include "gui/core/update.h"
#include "gui/extra/combobox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/standardkinds.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "support/guifixture.h"

namespace {

void openDisplay() {
  if (!GUIFIXTUREBENCHDISPLAY()) std::abort();
  STANDARDWIDGETS_REGISTERKINDS();
}

// Filling an empty list with n items: linear in n while the text budget is
// checked against the running total (1,024 / 2,048 / 4,096 items).
void BM_ListBoxFill(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* list = LISTBOX_CREATE("list", 0, 0, 400, 600);
  GUI_ADDWIDGET(list);
  const std::string text = "Destroyer of the third squadron";
  const int64_t items = state.range(0);
  for (auto _ : state) {
    LISTBOX_CLEAR(list);
    for (int64_t i = 0; i < items; ++i) benchmark::DoNotOptimize(LISTBOX_ADDITEM(list, text));
  }
  state.SetItemsProcessed(state.iterations() * items);
  GUI_RESETFORTEST();
}
BENCHMARK(BM_ListBoxFill)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_LabelFrame(benchmark::State& state) {
  openDisplay();
  std::vector<WIDGET_STRUCT_*> labels;
  std::string sentence;
  while (sentence.size() < 200) sentence += "The fleet holds the line at the gate-";
  sentence.resize(200);
  for (int i = 0; i < 40; ++i) {
    WIDGET_STRUCT_* l = LABEL_CREATE("line" + std::to_string(i), sentence, 10, 10 + i * 17, 0xFFFFFFFFu, 0);
    GUI_ADDWIDGET(l);
    LABEL_SETWORDWRAP(l, 300, 3);
    labels.push_back(l);
  }
  std::string paragraph;
  while (paragraph.size() < 2048) paragraph += "words of a long report line, ";
  paragraph.resize(2048);
  WIDGET_STRUCT_* report = LABEL_CREATE("report", paragraph, 700, 0, 0xFFFFFFFFu, 0);
  GUI_ADDWIDGET(report);
  LABEL_SETWORDWRAP(report, 40, 256);  // 256 short lines, the last one ends in "..."
  GUI_SYNCHRONIZELAYOUT();
  for (auto _ : state) {
    int64_t w = 0, h = 0;
    for (WIDGET_STRUCT_* l : labels) {
      benchmark::DoNotOptimize(LABEL_GETTEXTSIZE(l, &w, &h));
      LABEL_RENDER(l);
    }
    benchmark::DoNotOptimize(LABEL_GETRENDEREDLINECOUNT(report));
    LABEL_RENDER(report);
  }
  GUI_RESETFORTEST();
}
BENCHMARK(BM_LabelFrame)->Unit(benchmark::kMicrosecond);

// A list of n items in each painted style: plain, table and check list.
// Only the visible rows are visited, so the cost should not follow n.
void BM_ListBoxRender(benchmark::State& state) {
  openDisplay();
  const int64_t n = state.range(0);
  WIDGET_STRUCT_* plain = LISTBOX_CREATE("plain", 0, 0, 300, 400);
  WIDGET_STRUCT_* table = LISTBOX_CREATE("table", 320, 0, 300, 400);
  WIDGET_STRUCT_* check = LISTBOX_CREATE("check", 640, 0, 300, 400);
  for (WIDGET_STRUCT_* l : {plain, table, check}) GUI_ADDWIDGET(l);
  LISTBOX_SETCOLUMN(table, 0, "Ship", 120);
  LISTBOX_SETCOLUMN(table, 1, "Class", 120);
  LISTBOX_SETCHECKLISTSTYLE(check);
  for (int64_t i = 0; i < n; ++i) {
    const std::string text = "Destroyer " + std::to_string(i) + "\tthird squadron";
    // The lists made above hold every row asked for.
    for (WIDGET_STRUCT_* l : {plain, table, check}) (void)LISTBOX_ADDITEM(l, text);
    LISTBOX_SETCHECKED(check, i, i & 1);
  }
  for (WIDGET_STRUCT_* l : {plain, table, check}) {
    (void)LISTBOX_SETTOPINDEX(l, n / 2);
    (void)LISTBOX_SETSELECTEDINDEX(l, n / 2 + 1);
  }
  GUI_SYNCHRONIZELAYOUT();
  for (auto _ : state)
    for (WIDGET_STRUCT_* l : {plain, table, check}) LISTBOX_RENDER(l);
  GUI_RESETFORTEST();
}
BENCHMARK(BM_ListBoxRender)->Arg(10)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Two update frames of a focused 4,096-item list: the pointer hovering over
// the rows, then a Down key.
void BM_ListBoxUpdate4096(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* list = LISTBOX_CREATE("list", 0, 0, 300, 400);
  GUI_ADDWIDGET(list);
  // The list made above holds every row asked for.
  for (int i = 0; i < 4096; ++i) (void)LISTBOX_ADDITEM(list, "Destroyer of the third squadron");
  GUI_SYNCHRONIZELAYOUT();
  GUI_SETFOCUS(list);
  (void)LISTBOX_SETSELECTEDINDEX(list, 2000);  // the list made above holds every row asked for
  int64_t y = 10;
  for (auto _ : state) {
    y = y >= 380 ? 10 : y + 7;
    INPUT_MOCKMOUSE(100, y, 0, 0);
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
    INPUT_MOCKKEYPRESS(LISTBOX_GETSELECTEDINDEX(list) >= 4000 ? 71 : 80, 0);
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
  }
  benchmark::DoNotOptimize(LISTBOX_GETSELECTEDINDEX(list));
  INPUT_RESETFORTEST();
  GUI_RESETFORTEST();
}
BENCHMARK(BM_ListBoxUpdate4096)->Unit(benchmark::kMicrosecond);

// One frame of an open combo box, update and paint, with 16 and with 256
// items: only the visible rows are visited, so the frame stays flat as the
// list grows (the 256-item frame beside the 16-item one is the figure).
void BM_ComboBoxFrame(benchmark::State& state) {
  openDisplay();
  INPUT_RESETFORTEST();
  WIDGET_STRUCT_* box = COMBOBOX_CREATE("combo", 100, 100, 240, 22, 16, nullptr);
  if (!box) std::abort();
  const int64_t items = state.range(0);
  for (int64_t i = 0; i < items; ++i)
    if (!COMBOBOX_ADDITEM(box, "Heavy cruiser of the " + std::to_string(i) + "th squadron")) std::abort();
  GUI_ADDWIDGET(box);
  GUI_SETFOCUS(box);
  if (!COMBOBOX_SETSELECTEDINDEX(box, items / 2) || !COMBOBOX_SETOPEN(box, -1)) std::abort();
  INPUT_MOCKMOUSE(150, 200, 0, 0);
  for (auto _ : state) {
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
    GUI_RENDERALL();
  }
  if (!COMBOBOX_ISOPEN(box)) state.SkipWithError("the list closed during the run");
  state.SetItemsProcessed(state.iterations());
  GUI_RESETFORTEST();
}
BENCHMARK(BM_ComboBoxFrame)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
