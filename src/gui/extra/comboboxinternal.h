// The combo box's geometry and pointer targets, shared by its input and its
// painting.
#pragma once
#include <cstdint>

#include "gui/extra/combobox.h"

// The drop-down list: 18 pixels a visible row plus the outline, placed below
// the widget unless it would end below the drawing area and fits above.
int64_t COMBOBOX_POPUPHEIGHT(const COMBOBOXDATA* d, const WIDGET_STRUCT_* w);
int64_t COMBOBOX_POPUPTOP(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d);
// An item row, or one of the COMBOBOXTARGET_ values.
int64_t COMBOBOX_POINTERTARGET(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d, int64_t x, int64_t y);
void COMBOBOX_UPDATEBODY(WIDGET_STRUCT_* w);
