// A frame of the menu bar with its largest own list open: 16 headings, the
// open one holding 32 items with shortcuts, the pointer moving over its rows;
// beside it the same frame with a popup menu of 32 items open, the widget
// the bar hands its headings to.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gui/core/update.h"
#include "gui/extra/menubar.h"
#include "gui/widgets/menu.h"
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

// The pointer walks down the 32 rows of a list whose top is at 23 and then
// starts again, so that every frame hovers a new row.
int64_t rowY(int64_t frame) { return 23 + 20 * (frame % 32) + 10; }

void BM_MenuBarFrame(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* bar = MENUBAR_CREATE("bar", 0, 0, 1280);
  for (int64_t h = 0; h < MENUBAR_MAXHEADINGS; ++h) {
    if (MENUBAR_ADDMENU(bar, "&H" + std::to_string(h)) != h) std::abort();
    for (int64_t i = 0; i < MENUBAR_MAXITEMS; ++i) {
      if (MENUBAR_ADDITEM(bar, h, "Item &" + std::to_string(i)) != i) std::abort();
      if (!MENUBAR_SETITEMSHORTCUT(bar, h, i, 59 + i % 10, 1, "Ctrl+F" + std::to_string(i % 10))) std::abort();
    }
  }
  GUI_ADDWIDGET(bar);
  GUI_RESOLVELAYOUT();
  if (!MENUBAR_SETOPENMENU(bar, 0)) std::abort();
  int64_t frame = 0;
  for (auto _ : state) {
    INPUT_MOCKMOUSE(20, rowY(frame++), 0, 0);
    GUIFIXTUREFRAME();
  }
  if (MENUBAR_GETOPENMENU(bar) != 0) std::abort();
  GUI_RESETFORTEST();
}
BENCHMARK(BM_MenuBarFrame)->Unit(benchmark::kMicrosecond);

void BM_PopupMenuFrame(benchmark::State& state) {
  openDisplay();
  WIDGET_STRUCT_* menu = MENU_CREATE("menu", 0, 0);
  for (int64_t i = 0; i < MENUBAR_MAXITEMS; ++i) {
    MENU_ADDITEM(menu, "Item &" + std::to_string(i), nullptr);
    if (!MENU_SETITEMSHORTCUT(menu, i, 59 + i % 10, 1, "Ctrl+F" + std::to_string(i % 10))) std::abort();
  }
  GUI_ADDWIDGET(menu);
  MENU_SHOWAT(menu, 0, 22, -1);
  int64_t frame = 0;
  for (auto _ : state) {
    INPUT_MOCKMOUSE(20, rowY(frame++), 0, 0);
    GUIFIXTUREFRAME();
  }
  if (!menu->VISIBLE) std::abort();
  GUI_RESETFORTEST();
}
BENCHMARK(BM_PopupMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
