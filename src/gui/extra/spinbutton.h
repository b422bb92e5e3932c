// The spin button: two arrow parts, stacked (orientation 0, the upper one
// increases) or side by side (orientation 1, the right one increases), that
// step a 64-bit value inside a range by an increment, wrapping from one end
// to the other when asked. Clicks, the arrow keys while focused and the GUI
// core's activation step it; an optional repeat steps again while a part or
// key is held. It shows no number; steps reach a change or step procedure.
//
// A widget is a spin button when its destroy callback is SPINBUTTON_DESTROY;
// every procedure refuses any other widget with its failure value. The
// whole signed 64-bit range steps by any increment without overflow.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

constexpr int64_t SPINBUTTON_MAXREPEAT = 65535;  // milliseconds

using SPINBUTTONSTEPPROC = void (*)(WIDGET_STRUCT_* w, int64_t direction);

// How the two parts lie, and which of them the pointer pressed.
enum : int64_t { SPINBUTTON_STACKED = 0, SPINBUTTON_SIDEBYSIDE = 1 };
enum : int64_t { SPINBUTTONPART_NONE = -1, SPINBUTTONPART_DECREASE = 0, SPINBUTTONPART_INCREASE = 1 };

struct SPINBUTTONDATA {
  int64_t MINIMUM, MAXIMUM;  // the bounds as passed, in either order
  int64_t VALUE;
  int64_t INCREMENT;
  int64_t ORIENTATION;  // SPINBUTTON_STACKED or SPINBUTTON_SIDEBYSIDE
  int64_t WRAP;
  int64_t POINTERDOWN;
  int64_t PRESSEDPART;  // a SPINBUTTONPART
  int64_t CHANGECOUNT;
  WIDGETPROC ONCHANGE;
  SPINBUTTONSTEPPROC STEPHANDLER;
  int64_t STEPONPRESS;
  int64_t HELDDIRECTION;
  int64_t AUTOREPEAT;
  int32_t REPEATINTERVAL;  // milliseconds, 0 no repeat
  double REPEATELAPSED;
  double REPEATLASTCLOCK;
  int64_t REPEATSTARTED;
};

WIDGET_STRUCT_* SPINBUTTON_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  int64_t bound, int64_t otherbound, int64_t value, int64_t orientation,
                                  WIDGETPROC onchange);
void SPINBUTTON_DESTROY(WIDGET_STRUCT_* w);
void SPINBUTTON_UPDATE(WIDGET_STRUCT_* w);
void SPINBUTTON_RENDER(WIDGET_STRUCT_* w);
void SPINBUTTON_ACTIVATE(WIDGET_STRUCT_* w);

int64_t SPINBUTTON_GETVALUE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool SPINBUTTON_SETVALUE(WIDGET_STRUCT_* w, int64_t value);
[[nodiscard]] bool SPINBUTTON_SETRANGE(WIDGET_STRUCT_* w, int64_t bound, int64_t otherbound);
[[nodiscard]] bool SPINBUTTON_SETINCREMENT(WIDGET_STRUCT_* w, int64_t increment);
void SPINBUTTON_SETWRAP(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SPINBUTTON_SETORIENTATION(WIDGET_STRUCT_* w, int64_t orientation);
[[nodiscard]] bool SPINBUTTON_SETSTEPHANDLER(WIDGET_STRUCT_* w, SPINBUTTONSTEPPROC handler);
// 0..65,535 milliseconds; a negative interval is refused like one too large.
// Steps then happen on the press, and repeat while held.
[[nodiscard]] bool SPINBUTTON_SETREPEAT(WIDGET_STRUCT_* w, int64_t interval);
void SPINBUTTON_SETAUTOMATICREPEAT(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SPINBUTTON_STEP(WIDGET_STRUCT_* w, int64_t direction);
[[nodiscard]] bool SPINBUTTON_ADVANCEREPEAT(WIDGET_STRUCT_* w, double milliseconds);
