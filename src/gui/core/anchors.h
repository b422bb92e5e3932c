// Anchors: each edge of a widget can follow the matching edge of its parent
// (of the viewport for a top-level widget), and an axis anchored on neither
// side keeps the widget centred relative to where it was. Anchors are
// measured from a base rectangle and the parent size when it was taken, so
// however often the parent changes the widget keeps its relation to that.
#pragma once
#include <cstdint>

#include "gui/core/widget.h"

// Above this the generation restarts at 1 and every widget is applied anew.
constexpr int64_t GUI_LAYOUTGENERATIONLIMIT = 0x7FFFFFF0;

extern int64_t GUI_LAYOUTGENERATION;

void GUI_SETANCHORS(WIDGET_STRUCT_* w, int64_t bits);
void GUI_RESETANCHORS(WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_SETBOUNDS(WIDGET_STRUCT_* w, int64_t x, int64_t y, int64_t width, int64_t height);
void GUI_REBASEWIDGETLAYOUT(WIDGET_STRUCT_* w);
void GUI_APPLYREACTIVELAYOUT();
void GUI_ADVANCELAYOUTGENERATION();
void GUI_APPLYWIDGETANCHORS(WIDGET_STRUCT_* w, int64_t depth);
