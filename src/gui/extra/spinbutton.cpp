// The spin button's steps, its pointer, key and repeat handling, and its
// two arrow parts.
#include "gui/extra/spinbutton.h"

#include <algorithm>
#include <cmath>

#include "gui/extra/extrawidget.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/scancodes.h"
#include "platform/theme.h"

namespace {

// Added to a negative clock difference when the clock restarts at midnight, and also the longest
// time a single repeat call accepts.
constexpr double MILLISECONDSADAY = 86400000.0;
constexpr double LONGGAP = 3600000.0;  // milliseconds; a longer gap counts as one interval

// Every public procedure goes through this check, which recognises a spin button by its destroy
// callback and returns none once the record is released.
SPINBUTTONDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != SPINBUTTON_DESTROY || !w->DATA) return nullptr;
  return static_cast<SPINBUTTONDATA*>(w->DATA);
}

// The bounds are stored as passed, possibly the larger first, so code that needs an ordered range
// asks low and high instead of reading the fields.
int64_t low(const SPINBUTTONDATA* d) { return std::min(d->MINIMUM, d->MAXIMUM); }
int64_t high(const SPINBUTTONDATA* d) { return std::max(d->MINIMUM, d->MAXIMUM); }
// SPINBUTTONPART_NONE would also give -1, so callers rule it out first.
int64_t partDirection(int64_t part) { return part == SPINBUTTONPART_INCREASE ? 1 : -1; }

}  // namespace

// Makes one step and reports it. When less than a full increment is left, the value goes to the
// near end, or with WRAP to the opposite end, without carrying the remainder: in 0..100 by 10, a
// step up from 95 gives 100, or 0 when wrapping.
static void SPINBUTTON_CHANGEVALUE(WIDGET_STRUCT_* w, SPINBUTTONDATA* d, int64_t direction) {
  const int64_t lo = low(d), hi = high(d), old = d->VALUE;
  const uint64_t increment = static_cast<uint64_t>(d->INCREMENT);
  int64_t next = 0;
  // Distances as unsigned numbers: the whole signed range fits.
  if (direction > 0) {
    // Relies on the value lying within the range, which creation and the setters ensure; otherwise
    // the unsigned difference would come out huge. From the lowest to the highest signed value it
    // is 2^64 - 1, which still fits.
    if (static_cast<uint64_t>(hi) - static_cast<uint64_t>(old) >= increment)
      next = static_cast<int64_t>(static_cast<uint64_t>(old) + increment);
    else
      next = d->WRAP ? lo : hi;
  } else {
    if (static_cast<uint64_t>(old) - static_cast<uint64_t>(lo) >= increment)
      next = static_cast<int64_t>(static_cast<uint64_t>(old) - increment);
    else
      next = d->WRAP ? hi : lo;
  }
  d->VALUE = next;
  // A step handler hears of steps that leave the value alone, such as one up at the maximum
  // without wrapping; ONCHANGE does not.
  if (next == old && !d->STEPHANDLER) return;
  d->CHANGECOUNT += 1;
  // The step handler replaces ONCHANGE rather than joining it. The new value is already stored, so
  // the callback can read it, and nothing touches the record afterwards because the callback may
  // remove the widget.
  if (d->STEPHANDLER)
    d->STEPHANDLER(w, direction);
  else if (d->ONCHANGE)
    d->ONCHANGE(w);
}

static int64_t SPINBUTTON_POINTERPART(const WIDGET_STRUCT_* w, const SPINBUTTONDATA* d, int64_t x, int64_t y) {
  const int64_t left = w->ABSX, top = w->ABSY;
  // The right and bottom edges are exclusive. The split uses the same halving as the renderer, so
  // with width 25 the left part covers offsets 0..11 and the right part 12..24.
  if (x < left || x >= left + w->WIDTH || y < top || y >= top + w->HEIGHT) return SPINBUTTONPART_NONE;
  if (d->ORIENTATION == SPINBUTTON_SIDEBYSIDE)
    return x >= left + w->WIDTH / 2 ? SPINBUTTONPART_INCREASE : SPINBUTTONPART_DECREASE;
  return y < top + w->HEIGHT / 2 ? SPINBUTTONPART_INCREASE : SPINBUTTONPART_DECREASE;
}

static void SPINBUTTON_DRAWPART(int64_t x, int64_t y, int64_t w, int64_t h, int64_t dx, int64_t dy, bool pressed) {
  const THEMECOLORS& theme = CURRENT_THEME;
  BACKEND_RECT(x, y, w, h, theme.BORDER, false);
  BACKEND_RECT(x + 1, y + 1, w - 2, h - 2, theme.FACE, true);
  // Swapping the two edge colours makes a pressed part look sunken.
  const uint32_t light = pressed ? theme.SHADOW : theme.WINDOW, dark = pressed ? theme.WINDOW : theme.SHADOW;
  BACKEND_LINE(x + 1, y + 1, x + w - 2, y + 1, light);
  BACKEND_LINE(x + 1, y + 1, x + 1, y + h - 2, light);
  BACKEND_LINE(x + 1, y + h - 2, x + w - 2, y + h - 2, dark);
  BACKEND_LINE(x + w - 2, y + 1, x + w - 2, y + h - 2, dark);
  const int64_t cx = x + w / 2, cy = y + h / 2;
  const int64_t u = std::max<int64_t>(1, std::min(h / 4, w / 4));
  for (int64_t i = 0; i < std::min<int64_t>(u, 5); ++i) {
    if (dy < 0)
      BACKEND_LINE(cx - i, cy + i, cx + i, cy + i, theme.TEXT);
    else if (dy > 0)
      BACKEND_LINE(cx - i, cy - i, cx + i, cy - i, theme.TEXT);
    else if (dx < 0)
      BACKEND_LINE(cx + i, cy - i, cx + i, cy + i, theme.TEXT);
    else
      BACKEND_LINE(cx - i, cy - i, cx - i, cy + i, theme.TEXT);
  }
}

WIDGET_STRUCT_* SPINBUTTON_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  int64_t bound, int64_t otherbound, int64_t value, int64_t orientation,
                                  WIDGETPROC onchange) {
  // A value outside the bounds is refused, not clamped, which establishes the range rule that
  // stepping depends on.
  if (value < std::min(bound, otherbound) || value > std::max(bound, otherbound) ||
      (orientation != SPINBUTTON_STACKED && orientation != SPINBUTTON_SIDEBYSIDE))
    return nullptr;
  // With at least 8 pixels each way, either half is at least 4 wide or high and its inner face
  // keeps a positive size.
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, std::max<int64_t>(width, 8), std::max<int64_t>(height, 8),
                                        sizeof(SPINBUTTONDATA));
  if (!w) return nullptr;
  auto* d = static_cast<SPINBUTTONDATA*>(w->DATA);
  d->MINIMUM = bound;
  d->MAXIMUM = otherbound;
  d->VALUE = value;
  d->INCREMENT = 1;
  d->ORIENTATION = orientation;
  d->WRAP = -1;
  d->PRESSEDPART = SPINBUTTONPART_NONE;
  d->ONCHANGE = onchange;
  d->AUTOREPEAT = -1;
  w->FOCUSABLE = -1;
  w->RENDER = SPINBUTTON_RENDER;
  w->UPDATE = SPINBUTTON_UPDATE;
  w->ACTIVATE = SPINBUTTON_ACTIVATE;
  w->DESTROY = SPINBUTTON_DESTROY;
  return w;
}

void SPINBUTTON_DESTROY(WIDGET_STRUCT_* w) {
  if (!dataOf(w)) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

int64_t SPINBUTTON_GETVALUE(const WIDGET_STRUCT_* w) {
  const SPINBUTTONDATA* d = dataOf(w);
  return d ? d->VALUE : 0;
}

bool SPINBUTTON_SETVALUE(WIDGET_STRUCT_* w, int64_t value) {
  SPINBUTTONDATA* d = dataOf(w);
  // Refuses a value out of range, while SPINBUTTON_SETRANGE clamps the current one; neither calls
  // a callback.
  if (!d || value < low(d) || value > high(d)) return false;
  d->VALUE = value;
  return true;
}

bool SPINBUTTON_SETRANGE(WIDGET_STRUCT_* w, int64_t bound, int64_t otherbound) {
  SPINBUTTONDATA* d = dataOf(w);
  if (!d) return false;
  d->MINIMUM = bound;
  d->MAXIMUM = otherbound;
  d->VALUE = std::clamp(d->VALUE, low(d), high(d));
  return true;
}

bool SPINBUTTON_SETINCREMENT(WIDGET_STRUCT_* w, int64_t increment) {
  SPINBUTTONDATA* d = dataOf(w);
  // Stepping converts the increment to unsigned, where a negative one would become enormous; zero
  // would never move the value.
  if (!d || increment < 1) return false;
  d->INCREMENT = increment;
  return true;
}

void SPINBUTTON_SETWRAP(WIDGET_STRUCT_* w, int64_t flag) {
  if (SPINBUTTONDATA* d = dataOf(w)) d->WRAP = flag ? -1 : 0;
}

bool SPINBUTTON_SETORIENTATION(WIDGET_STRUCT_* w, int64_t orientation) {
  SPINBUTTONDATA* d = dataOf(w);
  if (!d || (orientation != SPINBUTTON_STACKED && orientation != SPINBUTTON_SIDEBYSIDE)) return false;
  d->ORIENTATION = orientation;
  return true;
}

bool SPINBUTTON_SETSTEPHANDLER(WIDGET_STRUCT_* w, SPINBUTTONSTEPPROC handler) {
  SPINBUTTONDATA* d = dataOf(w);
  if (!d) return false;
  d->STEPHANDLER = handler;
  return true;
}

bool SPINBUTTON_SETREPEAT(WIDGET_STRUCT_* w, int64_t interval) {
  SPINBUTTONDATA* d = dataOf(w);
  // A negative interval would step on every frame and divide the repeat
  // count by a negative number: refused like one too large.
  if (!d || interval < 0 || interval > SPINBUTTON_MAXREPEAT) return false;
  // Set even for interval 0, which therefore means one step on the press and no repeat.
  d->STEPONPRESS = -1;
  // Passing the same interval again leaves a running repeat undisturbed.
  if (interval != d->REPEATINTERVAL) {
    d->REPEATINTERVAL = static_cast<int32_t>(interval);
    d->REPEATELAPSED = 0;
    d->REPEATSTARTED = 0;
  }
  return true;
}

void SPINBUTTON_SETAUTOMATICREPEAT(WIDGET_STRUCT_* w, int64_t flag) {
  SPINBUTTONDATA* d = dataOf(w);
  if (!d) return;
  d->AUTOREPEAT = flag ? -1 : 0;
  // The next update takes a fresh clock reading, so time spent switched off is not counted.
  d->REPEATSTARTED = 0;
}

bool SPINBUTTON_STEP(WIDGET_STRUCT_* w, int64_t direction) {
  SPINBUTTONDATA* d = dataOf(w);
  if (!d || !w->ENABLED || !w->VISIBLE || (direction != 1 && direction != -1)) return false;
  SPINBUTTON_CHANGEVALUE(w, d, direction);
  return true;
}

void SPINBUTTON_ACTIVATE(WIDGET_STRUCT_* w) { (void)SPINBUTTON_STEP(w, 1); }

// Collects time and makes at most one step per call, however many intervals have passed. Whole
// intervals are dropped and the rest is kept: with interval 100, 30 already collected and 250 more
// make 280, giving one step and leaving 80. True means a step was made.
bool SPINBUTTON_ADVANCEREPEAT(WIDGET_STRUCT_* w, double milliseconds) {
  SPINBUTTONDATA* d = dataOf(w);
  if (!d || std::isnan(milliseconds) || milliseconds < 0 || milliseconds > MILLISECONDSADAY || !w->ENABLED ||
      !w->VISIBLE || d->HELDDIRECTION == 0 || d->REPEATINTERVAL <= 0)
    return false;
  d->REPEATELAPSED += milliseconds;
  const double interval = static_cast<double>(d->REPEATINTERVAL);
  if (d->REPEATELAPSED < interval) return false;
  d->REPEATELAPSED -= std::trunc(d->REPEATELAPSED / interval) * interval;
  return SPINBUTTON_STEP(w, d->HELDDIRECTION);
}

void SPINBUTTON_UPDATE(WIDGET_STRUCT_* w) {
  SPINBUTTONDATA* d = dataOf(w);
  if (!d) return;
  const int64_t part = SPINBUTTON_POINTERPART(w, d, INPUT_MOUSEX(), INPUT_MOUSEY());
  // Two results are gathered from pointer and keys: now is a step due in this update, held is the
  // direction that repeats.
  int64_t held = 0, now = 0;
  if (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) {
    // The part is recorded only on the first update of a press, even when it is none, so sliding
    // onto an arrow later is not a new press.
    if (!d->POINTERDOWN) {
      d->POINTERDOWN = -1;
      d->PRESSEDPART = part;
      if (d->STEPONPRESS && part != SPINBUTTONPART_NONE) now = partDirection(part);
    }
    // Follows the part under the pointer, not the pressed one, so sliding to the other arrow
    // reverses the repeat.
    if (part != SPINBUTTONPART_NONE) held = partDirection(part);
  } else if (d->POINTERDOWN) {
    // A click counts when released on the part where it began, unless the press already stepped.
    if (part != SPINBUTTONPART_NONE && part == d->PRESSEDPART && !d->STEPONPRESS) now = partDirection(part);
    d->POINTERDOWN = 0;
    d->PRESSEDPART = SPINBUTTONPART_NONE;
  }
  // Read after the pointer, so keys override it; up and right win over down and left.
  if (w->HASFOCUS) {
    if (INPUT_KEYPRESSEVENT(SCANCODE_UP) || INPUT_KEYPRESSEVENT(SCANCODE_RIGHT))
      now = 1;
    else if (INPUT_KEYPRESSEVENT(SCANCODE_DOWN) || INPUT_KEYPRESSEVENT(SCANCODE_LEFT))
      now = -1;
    if (INPUT_KEYPRESSED(SCANCODE_UP) || INPUT_KEYPRESSED(SCANCODE_RIGHT))
      held = 1;
    else if (INPUT_KEYPRESSED(SCANCODE_DOWN) || INPUT_KEYPRESSED(SCANCODE_LEFT))
      held = -1;
  }
  // A new direction or a fresh step restarts the timing, so the first repeat comes a full interval
  // later.
  if (held != d->HELDDIRECTION || now != 0) {
    d->HELDDIRECTION = held;
    d->REPEATELAPSED = 0;
    d->REPEATSTARTED = 0;
  }
  // A step is the last thing an update does: its procedure may remove the
  // spin button.
  if (now != 0) {
    (void)SPINBUTTON_STEP(w, now);
    return;
  }
  if (!d->AUTOREPEAT || d->REPEATINTERVAL == 0) return;
  const double clock = BACKEND_CLOCK();
  // The first update only notes the clock, as there is no earlier reading to measure from.
  if (!d->REPEATSTARTED) {
    d->REPEATLASTCLOCK = clock;
    d->REPEATSTARTED = -1;
    return;
  }
  // The clock counts seconds. Across midnight, 86399.9 to 0.1 gives -86,399,800, and adding a day
  // makes it 200 milliseconds.
  double elapsed = 1000.0 * (clock - d->REPEATLASTCLOCK);
  d->REPEATLASTCLOCK = clock;
  if (elapsed < 0) elapsed += MILLISECONDSADAY;
  // After a long pause the repeat makes a single step.
  if (elapsed > LONGGAP) elapsed = static_cast<double>(d->REPEATINTERVAL);
  (void)SPINBUTTON_ADVANCEREPEAT(w, elapsed);
}

void SPINBUTTON_RENDER(WIDGET_STRUCT_* w) {
  const SPINBUTTONDATA* d = dataOf(w);
  if (!d) return;
  const int64_t x = w->ABSX, y = w->ABSY, width = w->WIDTH, height = w->HEIGHT;
  // The sunken look follows the pointer's pressed part until release; key steps do not show it.
  const bool decrease = d->PRESSEDPART == SPINBUTTONPART_DECREASE, increase = d->PRESSEDPART == SPINBUTTONPART_INCREASE;
  if (d->ORIENTATION == SPINBUTTON_SIDEBYSIDE) {
    SPINBUTTON_DRAWPART(x, y, width / 2, height, -1, 0, decrease);
    // The second part takes the odd pixel: width 25 splits into 12 and 13.
    SPINBUTTON_DRAWPART(x + width / 2, y, width - width / 2, height, 1, 0, increase);
  } else {
    SPINBUTTON_DRAWPART(x, y, width, height / 2, 0, -1, increase);
    SPINBUTTON_DRAWPART(x, y + height / 2, width, height - height / 2, 0, 1, decrease);
  }
}
