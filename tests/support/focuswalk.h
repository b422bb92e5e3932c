// One turn of the Tab key round the focusable widgets: every widget the
// focus reaches from none, in order, until it comes back to the first or
// the given number of steps is spent.
#pragma once
#include <vector>

#include "gui/core/focus.h"

inline std::vector<const WIDGET_STRUCT_*> focusCycle(int steps) {
  std::vector<const WIDGET_STRUCT_*> reached;
  GUI_SETFOCUS(nullptr);
  for (int i = 0; i < steps; ++i) {
    GUI_MOVEFOCUS(false);
    const WIDGET_STRUCT_* w = GUI_GETFOCUS();
    if (!w || (!reached.empty() && w == reached.front())) break;
    reached.push_back(w);
  }
  return reached;
}
