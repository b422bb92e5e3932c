// The scroll bar: an integer value between a minimum and a maximum with a
// page, changed by the arrows, a press on the track, the thumb, the wheel
// and, while focused, the keyboard. A held press on an arrow or the track
// repeats after a delay. Mostly it is a private part of a list box or a text
// box, whose owner writes its resolved rectangle and its range fields
// directly and calls its callbacks; it can also be registered like any
// widget. A widget is a scroll bar when its destroy callback is
// SCROLLBAR_DESTROY.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "gui/core/controlkeys.h"
#include "gui/core/widget.h"

// Written directly by the owners of private bars: keep the order.
// The parts of a bar under the pointer; the thumb counts as none.
enum : int64_t {
  SCROLLBARPART_NONE = 0,
  SCROLLBARPART_DECREASEARROW = 1,
  SCROLLBARPART_INCREASEARROW = 2,
  SCROLLBARPART_TRACKBEFORE = 3,
  SCROLLBARPART_TRACKAFTER = 4,
};

struct SCROLLBARDATA {
  int64_t MINIMUM;
  int64_t MAXIMUM;
  int64_t VALUE;
  int64_t PAGE;
  int64_t SMALLCHANGE;
  int64_t LARGECHANGE;
  int64_t VERTICAL;
  int64_t REVERSE;
  int64_t ARROWBUTTONS;
  int64_t LASTBUTTONS;
  int64_t DRAGGING;
  int64_t DRAGOFFSET;
  int64_t DRAGSTART;
  int64_t DRAGSTARTVALUE;
  int64_t PRESSEDPART;  // a SCROLLBARPART
  int64_t REPEATING;
  int32_t REPEATDELAY;
  int32_t REPEATINTERVAL;
  double REPEATELAPSED;
  double REPEATLASTTIME;
  int64_t AUTOREPEAT;
  int64_t REPEATTIMING;
  int64_t OWNCOLORS;
  uint32_t TRACKCOLOR;
  uint32_t THUMBCOLOR;
  uint32_t BORDERCOLOR;
  CONTROLKEYHANDLER KEYDOWNHANDLER;
  CONTROLKEYHANDLER KEYUPHANDLER;
};
static_assert(std::is_standard_layout_v<SCROLLBARDATA>);
static_assert(offsetof(SCROLLBARDATA, MINIMUM) == 0 && offsetof(SCROLLBARDATA, MAXIMUM) == 8 &&
              offsetof(SCROLLBARDATA, VALUE) == 16 && offsetof(SCROLLBARDATA, PAGE) == 24 &&
              offsetof(SCROLLBARDATA, SMALLCHANGE) == 32 && offsetof(SCROLLBARDATA, LARGECHANGE) == 40 &&
              offsetof(SCROLLBARDATA, VERTICAL) == 48 && offsetof(SCROLLBARDATA, REVERSE) == 56 &&
              offsetof(SCROLLBARDATA, ARROWBUTTONS) == 64 && offsetof(SCROLLBARDATA, PRESSEDPART) == 112 &&
              offsetof(SCROLLBARDATA, REPEATDELAY) == 128 && offsetof(SCROLLBARDATA, REPEATINTERVAL) == 132 &&
              offsetof(SCROLLBARDATA, REPEATELAPSED) == 136 && offsetof(SCROLLBARDATA, OWNCOLORS) == 168 &&
              offsetof(SCROLLBARDATA, TRACKCOLOR) == 176 && offsetof(SCROLLBARDATA, BORDERCOLOR) == 184 &&
              offsetof(SCROLLBARDATA, KEYDOWNHANDLER) == 192 && offsetof(SCROLLBARDATA, KEYUPHANDLER) == 200,
              "the scroll bar record's field order is read by its owners");

// Pixels along the bar's axis.
struct SCROLLBARGEOMETRY {
  int64_t TOTAL;
  int64_t ARROW;
  int64_t TRACK;
  int64_t THUMB;
  int64_t THUMBPOSITION;  // from the bar's start, arrow included
  int64_t FREE;
};

extern int64_t SCROLLBAR_KEY_EVENT_DEPTH;

WIDGET_STRUCT_* SCROLLBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                 int64_t maximum, int64_t page, int64_t vertical);
// The private vertical bar of a list box or a viewer: named after its owner
// with "_sb" appended, `barwidth` wide along the right edge of the owner's
// rectangle (that edge held to the int64_t range), with a range of 0 to 0
// and a page of 1. Registered nowhere: its owner places, draws and disposes
// of it. Null when it cannot be made.
WIDGET_STRUCT_* SCROLLBAR_CREATEPRIVATE(std::string_view owner, int64_t x, int64_t y, int64_t width, int64_t height,
                                        int64_t barwidth);
// Disposes of an owner's private bar and clears the owner's pointer to it;
// nothing for a null bar.
void SCROLLBAR_DISPOSEPRIVATE(WIDGET_STRUCT_** bar);
[[nodiscard]] bool SCROLLBAR_ISSCROLLBAR(const WIDGET_STRUCT_* w);
[[nodiscard]] bool SCROLLBAR_SETRANGE(WIDGET_STRUCT_* w, int64_t minimum, int64_t maximum);
[[nodiscard]] bool SCROLLBAR_SETVALUE(WIDGET_STRUCT_* w, int64_t value);
int64_t SCROLLBAR_GETVALUE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool SCROLLBAR_SETCHANGES(WIDGET_STRUCT_* w, int64_t smallchange, int64_t largechange);
[[nodiscard]] bool SCROLLBAR_SETREVERSE(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SCROLLBAR_SETARROWBUTTONS(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SCROLLBAR_SETREPEAT(WIDGET_STRUCT_* w, int32_t delay, int32_t interval);
void SCROLLBAR_SETAUTOMATICREPEAT(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SCROLLBAR_ADVANCEREPEAT(WIDGET_STRUCT_* w, double elapsed);
int64_t SCROLLBAR_ISDRAGGING(const WIDGET_STRUCT_* w);
void SCROLLBAR_CANCELPOINTER(WIDGET_STRUCT_* w);
void SCROLLBAR_SETCOLORS(WIDGET_STRUCT_* w, uint32_t track, uint32_t thumb, uint32_t border);
[[nodiscard]] bool SCROLLBAR_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);
[[nodiscard]] bool SCROLLBAR_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);
void SCROLLBAR_UPDATE(WIDGET_STRUCT_* w);
void SCROLLBAR_RENDER(WIDGET_STRUCT_* w);
void SCROLLBAR_DESTROY(WIDGET_STRUCT_* w);

// Shared with the owners of private bars and the tests.
void SCROLLBAR_CLAMPVALUE(SCROLLBARDATA* s);
[[nodiscard]] bool SCROLLBAR_GETGEOMETRY(const WIDGET_STRUCT_* w, SCROLLBARDATA* s, SCROLLBARGEOMETRY* g);
int64_t SCROLLBAR_POINTERPART(const WIDGET_STRUCT_* w, const SCROLLBARDATA* s, const SCROLLBARGEOMETRY* g);
