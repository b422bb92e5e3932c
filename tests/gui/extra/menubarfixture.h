// The menu bar tests' fixture: the GUI fixture with the standard kinds
// known, a registered bar at (0, 0) 400 wide, and a selection handler that
// logs (heading, item) and may run a test's own step after it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gui/extra/menubar.h"
#include "gui/widgets/menu.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

class MenuBarTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
    HEARD.clear();
    AFTER = nullptr;
    SEENOPEN = -2;
  }
  static inline std::vector<std::pair<int64_t, int64_t>> HEARD;
  static inline void (*AFTER)(int64_t context) = nullptr;
  static inline int64_t SEENOPEN = -2;  // the open heading as the handler found it
  static void HANDLER(int64_t context, int64_t heading, int64_t item) {
    HEARD.emplace_back(heading, item);
    SEENOPEN = MENUBAR_GETOPENMENU(reinterpret_cast<WIDGET_STRUCT_*>(context));
    if (AFTER) AFTER(context);
  }
  static MENUBARDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<MENUBARDATA*>(w->DATA); }

  // A registered bar with the headings, each given its items ("-" a separator).
  static WIDGET_STRUCT_* BAR(const std::vector<std::pair<std::string, std::vector<std::string>>>& headings) {
    WIDGET_STRUCT_* bar = MENUBAR_CREATE("bar", 0, 0, 400);
    EXPECT_NE(bar, nullptr);
    for (const auto& [label, items] : headings) {
      const int64_t h = MENUBAR_ADDMENU(bar, label);
      EXPECT_GE(h, 0) << label;
      for (const std::string& it : items) EXPECT_GE(MENUBAR_ADDITEM(bar, h, it), 0) << it;
    }
    GUI_ADDWIDGET(bar);
    MENUBAR_SETSELECTIONHANDLER(bar, HANDLER, reinterpret_cast<int64_t>(bar));
    GUI_RESOLVELAYOUT();
    return bar;
  }
  // A root popup with the items, not registered.
  static WIDGET_STRUCT_* POPUP(const std::string& name, const std::vector<std::string>& items) {
    WIDGET_STRUCT_* m = MENU_CREATE(name, 0, 0);
    EXPECT_NE(m, nullptr);
    for (const std::string& it : items) MENU_ADDITEM(m, it, nullptr);
    return m;
  }
  // The record's bytes, for refusals that must change nothing.
  static std::vector<unsigned char> BYTES(WIDGET_STRUCT_* w) {
    std::vector<unsigned char> out(sizeof(MENUBARDATA));
    std::memcpy(out.data(), w->DATA, sizeof(MENUBARDATA));
    return out;
  }
};
