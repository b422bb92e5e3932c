// A registered root menu made of captions ("-" for a separator), for the
// menu's input and painting tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets/menu.h"

inline WIDGET_STRUCT_* MENUFIXTUREROOT(const std::vector<std::string>& items) {
  WIDGET_STRUCT_* m = MENU_CREATE("root", 0, 0);
  EXPECT_NE(m, nullptr);
  for (const std::string& it : items) {
    if (it == "-")
      MENU_ADDSEPARATOR(m);
    else
      MENU_ADDITEM(m, it, nullptr);
  }
  GUI_ADDWIDGET(m);
  return m;
}
