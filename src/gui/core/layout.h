// Layout containers: a widget that places its children in one row, one
// column or a grid of equal cells from the size hints each child carries,
// when the application asks (LAYOUT_APPLY), reporting through an overflow
// flag whether everything fitted. A container paints nothing and takes no
// input; only children whose own VISIBLE flag is set take part.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t LAYOUT_ROW = 1, LAYOUT_COLUMN = 2, LAYOUT_GRID = 3;
constexpr int64_t LAYOUT_MAXCHILDREN = 4096;

struct LAYOUTDATA {
  int64_t KIND;
  int64_t PADDING;
  int64_t SPACING;
  int64_t COLUMNS;
  int64_t STRETCHCROSSAXIS;
  int64_t OVERFLOW;
};

WIDGET_STRUCT_* LAYOUT_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                              int64_t kind, int64_t padding, int64_t spacing, int64_t columns);
void LAYOUT_APPLY(WIDGET_STRUCT_* container);
[[nodiscard]] bool LAYOUT_HASOVERFLOW(const WIDGET_STRUCT_* container);
void LAYOUT_SETSTRETCHCROSSAXIS(WIDGET_STRUCT_* container, int64_t flag);
void LAYOUT_DESTROY(WIDGET_STRUCT_* w);

// Children in registry order, and the visible ones' count.
WIDGET_STRUCT_* LAYOUT_FIRSTCHILD(WIDGET_STRUCT_* container);
WIDGET_STRUCT_* LAYOUT_NEXTCHILD(WIDGET_STRUCT_* container, WIDGET_STRUCT_* child);
int64_t LAYOUT_ACTIVECHILDCOUNT(WIDGET_STRUCT_* container);
int64_t LAYOUT_CHILDWIDTH(const WIDGET_STRUCT_* child);
int64_t LAYOUT_CHILDHEIGHT(const WIDGET_STRUCT_* child);
[[nodiscard]] bool LAYOUT_ISVALID(WIDGET_STRUCT_* container);

// Size hints any widget may hold; out-of-range values change nothing.
void GUI_SETPREFERREDSIZE(WIDGET_STRUCT_* w, int64_t width, int64_t height);
void GUI_SETMINIMUMSIZE(WIDGET_STRUCT_* w, int64_t width, int64_t height);
void GUI_SETLAYOUTWEIGHT(WIDGET_STRUCT_* w, int64_t weight);
void GUI_SETGRIDCELL(WIDGET_STRUCT_* w, int64_t row, int64_t column, int64_t rowspan, int64_t columnspan);
