// The splitter: a divider bar dragged with the pointer, or moved with the
// arrow keys while it has the focus, along one axis. Its position is its
// own x (orientation 1, a vertical bar moving left and right) or its own y
// (orientation 0), kept inside 0..1,048,576 and its range. It moves only
// itself; the change procedure hears of each move the user makes, and the
// application re-arranges the panes.
//
// A widget is a splitter when its destroy callback is SPLITTER_DESTROY;
// every procedure refuses any other widget with its failure value.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t SPLITTER_LIMIT = 1048576;

using SPLITTERCHANGEPROC = void (*)(int64_t context, int64_t position);

// Which coordinate of its own a splitter moves: a horizontal bar moves its
// y, a vertical bar its x.
enum : int64_t { SPLITTER_HORIZONTALBAR = 0, SPLITTER_VERTICALBAR = 1 };

struct SPLITTERDATA {
  int64_t ORIENTATION;  // SPLITTER_HORIZONTALBAR or SPLITTER_VERTICALBAR
  int64_t MINIMUM;
  int64_t MAXIMUM;
  int64_t DRAGGING;
  int64_t PRESSBLOCKED;  // a press not yet released; no drag starts while set
  int64_t DRAGSTARTPOINTER;
  int64_t DRAGSTARTPOSITION;
  SPLITTERCHANGEPROC CHANGEHANDLER;
  int64_t CHANGECONTEXT;
};

WIDGET_STRUCT_* SPLITTER_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                int64_t orientation);
void SPLITTER_DESTROY(WIDGET_STRUCT_* w);
void SPLITTER_UPDATE(WIDGET_STRUCT_* w);
void SPLITTER_RENDER(WIDGET_STRUCT_* w);
void SPLITTER_CANCELINPUT(WIDGET_STRUCT_* w);
SPLITTERDATA* SPLITTER_DATA(const WIDGET_STRUCT_* w);

int64_t SPLITTER_GETPOSITION(const WIDGET_STRUCT_* w);
// Clamped to the range; the change procedure is not called.
[[nodiscard]] bool SPLITTER_SETPOSITION(WIDGET_STRUCT_* w, int64_t position);
[[nodiscard]] bool SPLITTER_SETRANGE(WIDGET_STRUCT_* w, int64_t minimum, int64_t maximum);
[[nodiscard]] bool SPLITTER_GETRANGE(const WIDGET_STRUCT_* w, int64_t* minimum, int64_t* maximum);
[[nodiscard]] bool SPLITTER_ISDRAGGING(const WIDGET_STRUCT_* w);
[[nodiscard]] bool SPLITTER_SETCHANGEHANDLER(WIDGET_STRUCT_* w, SPLITTERCHANGEPROC handler, int64_t context);
