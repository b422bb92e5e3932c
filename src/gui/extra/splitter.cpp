// The splitter's position and range, its drag and key moves, and its grip.
#include "gui/extra/splitter.h"

#include <cmath>

#include "gui/core/anchors.h"
#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/extra/extrawidget.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/scancodes.h"
#include "platform/theme.h"

namespace {

bool inRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// Returns a reference into the widget, so assigning to it moves the bar along its axis.
int64_t& positionField(WIDGET_STRUCT_* w, const SPLITTERDATA* d) {
  return d->ORIENTATION == SPLITTER_VERTICALBAR ? w->X : w->Y;
}

bool primaryDown(int64_t buttons) { return (buttons & MOUSEBUTTON_PRIMARY) != 0; }

}  // namespace

// The common path of drag and key moves: clamp, store through SPLITTER_SETPOSITION, then tell the
// change handler. The handler runs last, when the bar already has its new position, and the record
// is not used after it.
static bool SPLITTER_CHANGEPOSITION(WIDGET_STRUCT_* w, double position) {
  SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d) return false;
  const double lo = static_cast<double>(d->MINIMUM), hi = static_cast<double>(d->MAXIMUM);
  // Clamping comes before the conversion, so a far-off pointer position cannot overflow the
  // integer.
  const int64_t next = static_cast<int64_t>(std::nearbyint(position < lo ? lo : (position > hi ? hi : position)));
  // No move, no call: dragging on beyond an end of the range does not repeat the notification.
  if (next == positionField(w, d)) return true;
  (void)SPLITTER_SETPOSITION(w, next);
  if (d->CHANGEHANDLER) d->CHANGEHANDLER(d->CHANGECONTEXT, next);
  return true;
}

static void SPLITTER_KEYBOARD(WIDGET_STRUCT_* w, SPLITTERDATA* d) {
  if (!w->HASFOCUS || INPUT_KEYPRESSED(SCANCODE_CTRL) || INPUT_KEYPRESSED(SCANCODE_ALT)) return;
  const int64_t decrease = d->ORIENTATION == SPLITTER_VERTICALBAR ? SCANCODE_LEFT : SCANCODE_UP;
  const int64_t increase = d->ORIENTATION == SPLITTER_VERTICALBAR ? SCANCODE_RIGHT : SCANCODE_DOWN;
  int64_t key = 0;
  // One key is handled per update, the first found in this order, so Home wins over an arrow
  // pressed at the same time.
  for (int64_t k : {SCANCODE_HOME, SCANCODE_END, decrease, increase})
    if (INPUT_KEYPRESSEVENT(k)) {
      key = k;
      break;
    }
  // Ctrl and Alt are tested on the key event as well as on the current key state above; either one
  // leaves the key to others.
  if (key == 0 || INPUT_MODIFIEDKEYPRESSEVENT(key, GUI_MODCTRL) || INPUT_MODIFIEDKEYPRESSEVENT(key, GUI_MODALT)) return;
  // From 100, an arrow key moves to 104 or 96, with Shift to 116 or 84; SPLITTER_CHANGEPOSITION
  // then clamps the result.
  const int64_t step = INPUT_MODIFIEDKEYPRESSEVENT(key, GUI_MODSHIFT) ? 16 : 4;
  const int64_t now = positionField(w, d);
  double next = static_cast<double>(now);
  if (key == SCANCODE_HOME)
    next = static_cast<double>(d->MINIMUM);
  else if (key == SCANCODE_END)
    next = static_cast<double>(d->MAXIMUM);
  else
    next = static_cast<double>(key == decrease ? now - step : now + step);
  (void)SPLITTER_CHANGEPOSITION(w, next);
}

// The destroy callback identifies the kind, so a foreign widget or one already destroyed gives
// none, and callers turn that into their failure value.
SPLITTERDATA* SPLITTER_DATA(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != SPLITTER_DESTROY || !w->DATA) return nullptr;
  return static_cast<SPLITTERDATA*>(w->DATA);
}

WIDGET_STRUCT_* SPLITTER_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                int64_t orientation) {
  if ((orientation != SPLITTER_HORIZONTALBAR && orientation != SPLITTER_VERTICALBAR) ||
      !inRange(x, 0, SPLITTER_LIMIT) || !inRange(y, 0, SPLITTER_LIMIT) || !inRange(width, 1, SPLITTER_LIMIT) ||
      !inRange(height, 1, SPLITTER_LIMIT))
    return nullptr;
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width, height, sizeof(SPLITTERDATA));
  if (!w) return nullptr;
  auto* d = static_cast<SPLITTERDATA*>(w->DATA);
  d->ORIENTATION = orientation;
  d->MAXIMUM = SPLITTER_LIMIT;
  // The hit test and the painting use the absolute position, so it starts out equal to the
  // position passed.
  w->ABSX = x;
  w->ABSY = y;
  w->FOCUSABLE = -1;
  w->UPDATE = SPLITTER_UPDATE;
  w->RENDER = SPLITTER_RENDER;
  w->DESTROY = SPLITTER_DESTROY;
  w->CANCELINPUT = SPLITTER_CANCELINPUT;
  return w;
}

void SPLITTER_DESTROY(WIDGET_STRUCT_* w) {
  if (!SPLITTER_DATA(w)) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

int64_t SPLITTER_GETPOSITION(const WIDGET_STRUCT_* w) {
  const SPLITTERDATA* d = SPLITTER_DATA(w);
  // No position inside a permitted range is negative, so -1 can stand for failure.
  if (!d) return -1;
  return d->ORIENTATION == SPLITTER_VERTICALBAR ? w->X : w->Y;
}

bool SPLITTER_SETPOSITION(WIDGET_STRUCT_* w, int64_t position) {
  SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d) return false;
  if (position < d->MINIMUM) position = d->MINIMUM;
  if (position > d->MAXIMUM) position = d->MAXIMUM;
  int64_t& field = positionField(w, d);
  if (field == position) return true;
  // Written before the anchors are set again and the layout is synchronized, so both work from the
  // new position. An unchanged position returns above and triggers neither.
  field = position;
  if (w->ANCHORS) GUI_SETANCHORS(w, w->ANCHORS);
  GUI_SYNCHRONIZELAYOUT();
  return true;
}

bool SPLITTER_SETRANGE(WIDGET_STRUCT_* w, int64_t minimum, int64_t maximum) {
  SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d || minimum < 0 || minimum > maximum || maximum > SPLITTER_LIMIT) return false;
  d->MINIMUM = minimum;
  d->MAXIMUM = maximum;
  // Setting the current position again clamps it into the new range: a bar at 300 given 0..200
  // moves to 200, without a call to the change handler. Equal bounds are allowed and pin the bar.
  return SPLITTER_SETPOSITION(w, positionField(w, d));
}

bool SPLITTER_GETRANGE(const WIDGET_STRUCT_* w, int64_t* minimum, int64_t* maximum) {
  // Both results are zeroed first, so a refused widget leaves no stale numbers; either pointer may
  // be null.
  if (minimum) *minimum = 0;
  if (maximum) *maximum = 0;
  const SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d) return false;
  if (minimum) *minimum = d->MINIMUM;
  if (maximum) *maximum = d->MAXIMUM;
  return true;
}

bool SPLITTER_ISDRAGGING(const WIDGET_STRUCT_* w) {
  const SPLITTERDATA* d = SPLITTER_DATA(w);
  return d && d->DRAGGING;
}

bool SPLITTER_SETCHANGEHANDLER(WIDGET_STRUCT_* w, SPLITTERCHANGEPROC handler, int64_t context) {
  SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d) return false;
  d->CHANGEHANDLER = handler;
  d->CHANGECONTEXT = context;
  return true;
}

void SPLITTER_CANCELINPUT(WIDGET_STRUCT_* w) {
  SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d) return;
  d->DRAGGING = 0;
  // A button still held keeps new drags blocked until it is released, so a cancelled drag does not
  // resume by itself. The bar stays where the drag left it.
  d->PRESSBLOCKED = primaryDown(INPUT_UNMASKEDMOUSEBUTTONS()) ? -1 : 0;
}

void SPLITTER_UPDATE(WIDGET_STRUCT_* w) {
  SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d) return;
  if (!w->VISIBLE || !w->ENABLED) {
    SPLITTER_CANCELINPUT(w);
    return;
  }
  const int64_t px = INPUT_MOUSEX(), py = INPUT_MOUSEY();
  const int64_t c = d->ORIENTATION == SPLITTER_VERTICALBAR ? px : py;
  const bool down = primaryDown(INPUT_MOUSEBUTTONS());
  if (d->DRAGGING) {
    // A drag ends as soon as the splitter is no longer the pointer target, and that update makes
    // no move.
    if (!GUI_ISPOINTERTARGET(w)) {
      SPLITTER_CANCELINPUT(w);
      return;
    }
    // Measured from the start of the drag, not from the last update, so the grabbed point stays
    // under the pointer: grabbed at 203 with the bar at 200, a pointer at 250 gives 247. After
    // overshooting an end, the bar waits until the pointer comes back.
    const double next = static_cast<double>(c) + static_cast<double>(d->DRAGSTARTPOSITION) -
                        static_cast<double>(d->DRAGSTARTPOINTER);
    // The drag is closed before the last move, so the change handler already sees it finished and
    // may remove the widget.
    if (!down) d->DRAGGING = d->PRESSBLOCKED = 0;
    (void)SPLITTER_CHANGEPOSITION(w, next);
    return;
  }
  // Uses the unmasked buttons, since a masked press could look released while the button is still
  // down.
  if (!primaryDown(INPUT_UNMASKEDMOUSEBUTTONS())) d->PRESSBLOCKED = 0;
  const bool inside = px >= w->ABSX && px < w->ABSX + w->WIDTH && py >= w->ABSY && py < w->ABSY + w->HEIGHT;
  if (down && !d->PRESSBLOCKED && GUI_ISPOINTERTARGET(w) && inside) {
    // PRESSBLOCKED is set together with DRAGGING, so if the drag is cut short the same press
    // cannot start another.
    d->PRESSBLOCKED = d->DRAGGING = -1;
    d->DRAGSTARTPOINTER = c;
    d->DRAGSTARTPOSITION = SPLITTER_GETPOSITION(w);
    return;
  }
  // Reached only when no drag is running or starting, so keys cannot move the bar in the middle of
  // one.
  SPLITTER_KEYBOARD(w, d);
}

void SPLITTER_RENDER(WIDGET_STRUCT_* w) {
  const SPLITTERDATA* d = SPLITTER_DATA(w);
  if (!d || w->WIDTH < 1 || w->HEIGHT < 1) return;
  const THEMECOLORS& theme = CURRENT_THEME;
  const bool lit = d->DRAGGING || (w->HASFOCUS && GUI_ISKEYBOARDNAVIGATIONACTIVE());
  const uint32_t grip = lit ? theme.HIGHLIGHT : theme.SHADOW;
  const int64_t left = w->ABSX, top = w->ABSY, cx = left + w->WIDTH / 2, cy = top + w->HEIGHT / 2;
  BACKEND_RECT(left, top, w->WIDTH, w->HEIGHT, theme.FACE, true);
  // The three marks span from 6 before the centre to 7 after it; a bar 18 long has its centre at
  // 9, so they cover 3..16 and stay inside. Smaller bars show the plain face.
  if (d->ORIENTATION == SPLITTER_VERTICALBAR && w->WIDTH >= 4 && w->HEIGHT >= 18) {
    for (int64_t o : {-6, 0, 6}) {
      BACKEND_LINE(cx - 1, cy + o, cx + 1, cy + o, grip);
      BACKEND_LINE(cx - 1, cy + o + 1, cx + 1, cy + o + 1, theme.WINDOW);
    }
  } else if (d->ORIENTATION == SPLITTER_HORIZONTALBAR && w->HEIGHT >= 4 && w->WIDTH >= 18) {
    for (int64_t o : {-6, 0, 6}) {
      // The same grip turned by a quarter: each mark is a line in the grip colour with a WINDOW
      // line next to it.
      BACKEND_LINE(cx + o, cy - 1, cx + o, cy + 1, grip);
      BACKEND_LINE(cx + o + 1, cy - 1, cx + o + 1, cy + 1, theme.WINDOW);
    }
  }
}
