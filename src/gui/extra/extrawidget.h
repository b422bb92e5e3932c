// The creation step the further widget kinds share: a widget record with
// its zero-filled per-kind record, and the discard of one that was never
// registered.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

// The named widget at its rectangle, visible and enabled, not registered,
// with DATA a zero-filled block of recordbytes; none when either allocation
// fails (nothing is left allocated then).
WIDGET_STRUCT_* extraCreateWidget(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  size_t recordbytes);
// Frees a widget made by extraCreateWidget that was never registered: its
// record block, its name and the widget record. Strings the kind's record
// holds are the caller's to release first.
void extraDiscardWidget(WIDGET_STRUCT_* w);
