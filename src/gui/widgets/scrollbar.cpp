// The scroll bar.
#include "gui/widgets/scrollbar.h"

#include <cmath>
#include <string>

#include "gui/core/wide.h"
#include "gui/widgets/standardkinds.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/theme.h"

// Turns keys, wheel, presses, held repeats and thumb drags into a VALUE kept between MINIMUM and
// MAXIMUM. SCROLLBAR_UPDATE runs updateBody through the key-notification helper; updateBody
// normalises the record, derives the geometry, then handles keyboard, wheel, press, repeat and
// drag in that order. Hit testing, dragging and painting all use SCROLLBAR_GETGEOMETRY, so they
// agree on where the thumb is. PRESSEDPART, DRAGGING and the repeat fields hold the current
// pointer gesture, while LASTBUTTONS tells a new press from a held button. Setters that change
// what a gesture relies on end it through stopPointer.
int64_t SCROLLBAR_KEY_EVENT_DEPTH = 0;

namespace {

// Keeping bounds and changes to 32 bits leaves room for 64-bit products: a range below 2^32 times
// a length below 2^31 stays under 2^63.
constexpr int64_t LOW32 = INT32_MIN, HIGH32 = INT32_MAX;

int64_t truth(int64_t v) { return v ? -1 : 0; }

SCROLLBARDATA* dataOf(const WIDGET_STRUCT_* w) {
  return SCROLLBAR_ISSCROLLBAR(w) ? static_cast<SCROLLBARDATA*>(w->DATA) : nullptr;
}

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Clears the drag, the pressed part and the repeat timer.
void stopPointer(SCROLLBARDATA* s) {
  // LASTBUTTONS is left alone, so a button still held is not taken for a new press and the gesture
  // stays ended until the button is released.
  s->DRAGGING = 0;
  s->PRESSEDPART = SCROLLBARPART_NONE;
  s->REPEATING = 0;
  s->REPEATELAPSED = 0;
  s->REPEATTIMING = 0;
}

// Moves VALUE by a delta given in screen direction, negative towards the bar's start; REVERSE
// flips its sign. With VALUE 95, MAXIMUM 100 and delta 10 the result is 100, or 85 on a reversed
// bar.
void applyDelta(SCROLLBARDATA* s, int64_t delta) {
  // Both terms are within the 32-bit ranges after normalisation; summed wide
  // all the same, since a wheel step times a change can reach 2^62.
  GUIWIDE v = static_cast<GUIWIDE>(s->VALUE) + (s->REVERSE ? -static_cast<GUIWIDE>(delta) : delta);
  if (v < s->MINIMUM) v = s->MINIMUM;
  if (v > s->MAXIMUM) v = s->MAXIMUM;
  s->VALUE = static_cast<int64_t>(v);
}

void applyPart(SCROLLBARDATA* s, int64_t part) {
  switch (part) {
    case SCROLLBARPART_DECREASEARROW: applyDelta(s, -s->SMALLCHANGE); break;
    case SCROLLBARPART_INCREASEARROW: applyDelta(s, s->SMALLCHANGE); break;
    case SCROLLBARPART_TRACKBEFORE: applyDelta(s, -s->LARGECHANGE); break;
    case SCROLLBARPART_TRACKAFTER: applyDelta(s, s->LARGECHANGE); break;
    default: break;
  }
}

// The pointer's coordinate along the axis from the bar's start.
int64_t alongAxis(const WIDGET_STRUCT_* w, const SCROLLBARDATA* s, int64_t x, int64_t y) {
  return s->VERTICAL ? GUI_NARROW(static_cast<GUIWIDE>(y) - w->ABSY) : GUI_NARROW(static_cast<GUIWIDE>(x) - w->ABSX);
}

// Feeds the real time between updates to SCROLLBAR_ADVANCEREPEAT, in milliseconds. The range test
// relies on the four stepping parts being numbered from DECREASEARROW to TRACKAFTER.
void updateRepeat(WIDGET_STRUCT_* w, SCROLLBARDATA* s) {
  if (!s->AUTOREPEAT || s->PRESSEDPART < SCROLLBARPART_DECREASEARROW || s->PRESSEDPART > SCROLLBARPART_TRACKAFTER)
    return;
  const double now = BACKEND_CLOCK();
  // Without a starting time there is nothing to measure, so this call only records one.
  if (!s->REPEATTIMING) {
    s->REPEATLASTTIME = now;
    s->REPEATTIMING = -1;
    return;
  }
  double elapsed = 1000.0 * (now - s->REPEATLASTTIME);
  s->REPEATLASTTIME = now;
  // Covers a clock that restarts at midnight: from 86399.9 s to 0.5 s gives -86399400 ms, and
  // adding a day makes it 600.
  if (elapsed < 0) elapsed += 86400000.0;
  // A gap of over an hour is replaced by just enough time for one step, 450 ms with the default
  // delay and interval.
  if (elapsed > 3600000.0) elapsed = static_cast<double>(s->REPEATDELAY) + s->REPEATINTERVAL;
  (void)SCROLLBAR_ADVANCEREPEAT(w, elapsed);  // a bar with no repeat due does not step
}

void handleKeyboard(WIDGET_STRUCT_* w, SCROLLBARDATA* s) {
  (void)w;
  if (INPUT_KEYPRESSEVENT(SCANCODE_HOME)) {
    // Home means the start of the bar, which holds MAXIMUM when reversed. One key at most acts per
    // update, the first match in this chain.
    s->VALUE = s->REVERSE ? s->MAXIMUM : s->MINIMUM;
  } else if (INPUT_KEYPRESSEVENT(SCANCODE_END)) {
    s->VALUE = s->REVERSE ? s->MINIMUM : s->MAXIMUM;
  } else if (INPUT_KEYPRESSEVENT(SCANCODE_PAGEUP)) {
    applyDelta(s, -s->LARGECHANGE);
  } else if (INPUT_KEYPRESSEVENT(SCANCODE_PAGEDOWN)) {
    applyDelta(s, s->LARGECHANGE);
  } else if (s->VERTICAL && INPUT_KEYPRESSEVENT(SCANCODE_UP)) {
    applyDelta(s, -s->SMALLCHANGE);
  } else if (s->VERTICAL && INPUT_KEYPRESSEVENT(SCANCODE_DOWN)) {
    applyDelta(s, s->SMALLCHANGE);
  } else if (!s->VERTICAL && INPUT_KEYPRESSEVENT(SCANCODE_LEFT)) {
    applyDelta(s, -s->SMALLCHANGE);
  } else if (!s->VERTICAL && INPUT_KEYPRESSEVENT(SCANCODE_RIGHT)) {
    applyDelta(s, s->SMALLCHANGE);
  }
}

void updateBody(WIDGET_STRUCT_* w) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return;
  if (!w->ENABLED || !w->VISIBLE) {
    SCROLLBAR_CANCELPOINTER(w);
    return;
  }
  const int64_t mx = INPUT_MOUSEX(), my = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  const int64_t wheel = INPUT_MOUSEWHEEL();
  // Must precede the geometry and every applyDelta, which count on ordered bounds and changes of
  // at least 1.
  SCROLLBAR_CLAMPVALUE(s);
  SCROLLBARGEOMETRY g;
  if (!SCROLLBAR_GETGEOMETRY(w, s, &g)) {
    SCROLLBAR_CANCELPOINTER(w);
    return;
  }
  if (w->HASFOCUS) handleKeyboard(w, s);
  // The far edges are exclusive, and the sums are wide so that a large position plus size cannot
  // overflow.
  const bool inside = static_cast<GUIWIDE>(mx) >= w->ABSX && static_cast<GUIWIDE>(mx) < static_cast<GUIWIDE>(w->ABSX) + w->WIDTH &&
                      static_cast<GUIWIDE>(my) >= w->ABSY && static_cast<GUIWIDE>(my) < static_cast<GUIWIDE>(w->ABSY) + w->HEIGHT;
  if (inside) {
    if (wheel) {
      const int64_t notches = clampTo(wheel, LOW32, HIGH32);
      const int64_t step = s->SMALLCHANGE < 1 ? 1 : s->SMALLCHANGE;
      // A positive wheel moves towards the bar's start: 2 notches with SMALLCHANGE 3 take VALUE
      // from 20 to 14, or to 26 when reversed.
      applyDelta(s, -notches * step);
    }
    // Only the change from up to down counts, so a press begun outside does nothing when the
    // pointer slides in. The geometry is taken again because keys or wheel may just have moved the
    // thumb.
    if ((buttons & MOUSEBUTTON_PRIMARY) && !(s->LASTBUTTONS & MOUSEBUTTON_PRIMARY)) {
      (void)SCROLLBAR_GETGEOMETRY(w, s, &g);  // the bar was found a scroll bar above
      const int64_t p = alongAxis(w, s, mx, my);
      s->PRESSEDPART = SCROLLBAR_POINTERPART(w, s, &g);
      s->REPEATELAPSED = 0;
      s->REPEATING = 0;
      // Stamping the press makes the repeat delay run from here rather than from the next update.
      s->REPEATLASTTIME = BACKEND_CLOCK();
      s->REPEATTIMING = -1;
      if (s->PRESSEDPART >= SCROLLBARPART_DECREASEARROW && s->PRESSEDPART <= SCROLLBARPART_TRACKAFTER) {
        applyPart(s, s->PRESSEDPART);
      } else {
        // The pointer is known to be inside the bar, so SCROLLBARPART_NONE can only mean the
        // thumb.
        s->DRAGGING = -1;
        s->DRAGOFFSET = p - g.THUMBPOSITION;
        s->DRAGSTART = p;
        s->DRAGSTARTVALUE = s->VALUE;
      }
    }
  }
  // Release is handled before the drag step below, so the update that sees the button up no longer
  // moves VALUE.
  if (!(buttons & MOUSEBUTTON_PRIMARY)) {
    SCROLLBAR_CANCELPOINTER(w);
  } else if (s->LASTBUTTONS & MOUSEBUTTON_PRIMARY) {
    updateRepeat(w, s);
  }
  if (s->DRAGGING && g.FREE > 0) {
    const int64_t p = alongAxis(w, s, mx, my);
    // The thumb's wanted distance from the start of its travel, with the grab point held under the
    // pointer.
    const int64_t t = clampTo(GUI_NARROW(static_cast<GUIWIDE>(p) - g.ARROW - s->DRAGOFFSET), 0, g.FREE);
    const int64_t range = s->MAXIMUM - s->MINIMUM;
    // A click without movement must keep VALUE exactly. With range 1000, FREE 100 and VALUE 5 the
    // thumb sits at travel 0, and the next test would otherwise snap VALUE to the end.
    if (p == s->DRAGSTART) {
      s->VALUE = s->DRAGSTARTVALUE;
    } else if (t == 0) {
      s->VALUE = s->REVERSE ? s->MAXIMUM : s->MINIMUM;
    } else if (t == g.FREE) {
      s->VALUE = s->REVERSE ? s->MINIMUM : s->MAXIMUM;
    } else {
      // Works from the press, so rounding does not build up: range 100, FREE 50 and 10 pixels of
      // movement give 20, taking a start value of 30 to 50, or to 10 when reversed. The two tests
      // above make both ends reachable despite truncation.
      GUIWIDE q = static_cast<GUIWIDE>(range) * (static_cast<GUIWIDE>(p) - s->DRAGSTART) / g.FREE;
      if (s->REVERSE) q = -q;
      GUIWIDE v = static_cast<GUIWIDE>(s->DRAGSTARTVALUE) + q;
      if (v < s->MINIMUM) v = s->MINIMUM;
      if (v > s->MAXIMUM) v = s->MAXIMUM;
      s->VALUE = static_cast<int64_t>(v);
    }
  }
  s->LASTBUTTONS = buttons;
  SCROLLBAR_CLAMPVALUE(s);
}

}  // namespace

// The destroy callback serves as the type tag. DATA is tested too because SCROLLBAR_DESTROY nulls
// it, after which every call through dataOf is refused.
bool SCROLLBAR_ISSCROLLBAR(const WIDGET_STRUCT_* w) { return w && w->DESTROY == SCROLLBAR_DESTROY && w->DATA; }

// Normalises the record in place, bounds first since VALUE is held to them. MINIMUM 10, MAXIMUM 5
// and VALUE 7 become 10, 10 and 10.
void SCROLLBAR_CLAMPVALUE(SCROLLBARDATA* s) {
  s->MINIMUM = clampTo(s->MINIMUM, LOW32, HIGH32);
  s->MAXIMUM = clampTo(s->MAXIMUM, LOW32, HIGH32);
  if (s->MAXIMUM < s->MINIMUM) s->MAXIMUM = s->MINIMUM;
  s->VALUE = clampTo(s->VALUE, s->MINIMUM, s->MAXIMUM);
  s->PAGE = clampTo(s->PAGE, 1, HIGH32);
  s->SMALLCHANGE = clampTo(s->SMALLCHANGE, 1, HIGH32);
  s->LARGECHANGE = clampTo(s->LARGECHANGE, 1, HIGH32);
}

// Splits the bar's length into arrows, track and thumb. It returns false with a zeroed result when
// the size is unusable.
bool SCROLLBAR_GETGEOMETRY(const WIDGET_STRUCT_* w, SCROLLBARDATA* s, SCROLLBARGEOMETRY* g) {
  *g = SCROLLBARGEOMETRY{};
  const int64_t length = s->VERTICAL ? w->HEIGHT : w->WIDTH;
  if (length < 1 || length > HIGH32) return false;
  int64_t arrow = 0;
  if (s->ARROWBUTTONS) {
    const int64_t cross = s->VERTICAL ? w->WIDTH : w->HEIGHT;
    if (cross < 0) return false;
    // Arrows are as long as the bar is thick, but at most a third of its length, so at least one
    // pixel of track remains.
    arrow = cross > length / 3 ? length / 3 : cross;
  }
  const int64_t track = length - 2 * arrow;
  // The record is normalised by every caller first; the bounds hold again
  // here so that a directly written record cannot overflow the products.
  const int64_t range = clampTo(s->MAXIMUM, LOW32, HIGH32) - clampTo(s->MINIMUM, LOW32, HIGH32);
  const int64_t page = clampTo(s->PAGE, 1, HIGH32);
  // The thumb takes the page's share of the whole: track 68, range 90 and page 10 give 6, raised
  // to 12 below. The cap to the track comes after that minimum, so a short track is filled and
  // FREE becomes 0.
  int64_t thumb = range >= 0 ? page * track / (range + page) : track;
  if (thumb <= 11) thumb = 12;
  if (track < thumb) thumb = track;
  const int64_t free = track - thumb;
  int64_t position = arrow;
  if (range >= 1 && free > 0) {
    const int64_t offset = clampTo(s->VALUE - s->MINIMUM, 0, range);
    const int64_t o = s->REVERSE ? range - offset : offset;
    // With arrow 16, FREE 56, range 90 and VALUE 30 the thumb starts at 16 + 18 = 34; reversed,
    // the offset is 60 and it starts at 53.
    position += o * free / range;
  }
  g->TOTAL = length;
  g->ARROW = arrow;
  g->TRACK = track;
  g->THUMB = thumb;
  g->THUMBPOSITION = position;
  g->FREE = free;
  return true;
}

// Returns SCROLLBARPART_NONE both outside the bar and over the thumb, so callers that must tell
// them apart check the bounds themselves. For length 100, arrow 16 and a thumb of 12 at 34,
// position 20 is TRACKBEFORE, 40 is NONE, 46 is TRACKAFTER and 84 the increase arrow.
int64_t SCROLLBAR_POINTERPART(const WIDGET_STRUCT_* w, const SCROLLBARDATA* s, const SCROLLBARGEOMETRY* g) {
  const GUIWIDE x = static_cast<GUIWIDE>(INPUT_MOUSEX()) - w->ABSX;
  const GUIWIDE y = static_cast<GUIWIDE>(INPUT_MOUSEY()) - w->ABSY;
  if (x < 0 || y < 0 || x >= w->WIDTH || y >= w->HEIGHT) return SCROLLBARPART_NONE;
  const GUIWIDE p = s->VERTICAL ? y : x;
  if (p < g->ARROW) return SCROLLBARPART_DECREASEARROW;
  if (p >= g->TOTAL - g->ARROW) return SCROLLBARPART_INCREASEARROW;
  if (p < g->THUMBPOSITION) return SCROLLBARPART_TRACKBEFORE;
  if (p >= g->THUMBPOSITION + g->THUMB) return SCROLLBARPART_TRACKAFTER;
  return SCROLLBARPART_NONE;
}

WIDGET_STRUCT_* SCROLLBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                 int64_t maximum, int64_t page, int64_t vertical) {
  if (maximum < LOW32 || maximum > HIGH32 || page < LOW32 || page > HIGH32) return nullptr;
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  auto* s = static_cast<SCROLLBARDATA*>(GUI_ALLOCATE(sizeof(SCROLLBARDATA)));
  // Either allocation may have failed alone, so both are handed back.
  if (!w || !s) {
    GUI_RELEASE(s);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  s->MAXIMUM = maximum < 0 ? 0 : maximum;
  s->PAGE = page;
  s->SMALLCHANGE = 1;
  s->LARGECHANGE = page;
  s->VERTICAL = vertical;
  s->REPEATDELAY = 400;
  s->REPEATINTERVAL = 50;
  s->AUTOREPEAT = -1;
  // Raises a page below 1 to 1, for PAGE and LARGECHANGE alike.
  SCROLLBAR_CLAMPVALUE(s);
  w->VISIBLE = -1;
  w->ENABLED = -1;
  w->FOCUSABLE = -1;
  w->RENDER = SCROLLBAR_RENDER;
  w->UPDATE = SCROLLBAR_UPDATE;
  w->DESTROY = SCROLLBAR_DESTROY;
  w->CANCELINPUT = SCROLLBAR_CANCELPOINTER;
  w->DATA = s;
  return w;
}

WIDGET_STRUCT_* SCROLLBAR_CREATEPRIVATE(std::string_view owner, int64_t x, int64_t y, int64_t width, int64_t height,
                                        int64_t barwidth) {
  std::string name(owner);
  name += "_sb";
  // Places a vertical bar at the owner's right edge: x 10, width 200 and barwidth 16 give 194. Its
  // range is empty until the owner calls SCROLLBAR_SETRANGE.
  return SCROLLBAR_CREATE(name, GUI_NARROW(static_cast<GUIWIDE>(x) + width - barwidth), y, barwidth, height, 0, 1, -1);
}

void SCROLLBAR_DISPOSEPRIVATE(WIDGET_STRUCT_** bar) {
  STANDARDWIDGETS_DISPOSE(*bar);
  *bar = nullptr;
}

bool SCROLLBAR_SETRANGE(WIDGET_STRUCT_* w, int64_t minimum, int64_t maximum) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s || maximum < minimum || minimum < LOW32 || maximum > HIGH32) return false;
  // Setting the same range again keeps a drag alive, so an owner may call this on every update. A
  // narrower range pulls VALUE in: 80 becomes 50 when MAXIMUM drops to 50.
  if (s->MINIMUM != minimum || s->MAXIMUM != maximum) stopPointer(s);
  s->MINIMUM = minimum;
  s->MAXIMUM = maximum;
  SCROLLBAR_CLAMPVALUE(s);
  return true;
}

bool SCROLLBAR_SETVALUE(WIDGET_STRUCT_* w, int64_t value) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return false;
  SCROLLBAR_CLAMPVALUE(s);
  // An out-of-range value is refused, not clamped.
  if (value < s->MINIMUM || value > s->MAXIMUM) return false;
  // A drag left running would recompute VALUE from DRAGSTARTVALUE and overwrite the new one.
  if (value != s->VALUE) stopPointer(s);
  s->VALUE = value;
  return true;
}

int64_t SCROLLBAR_GETVALUE(const WIDGET_STRUCT_* w) {
  const SCROLLBARDATA* s = dataOf(w);
  return s ? s->VALUE : 0;
}

bool SCROLLBAR_SETCHANGES(WIDGET_STRUCT_* w, int64_t smallchange, int64_t largechange) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s || smallchange < 1 || smallchange > HIGH32 || largechange < 1 || largechange > HIGH32) return false;
  if (s->SMALLCHANGE != smallchange || s->LARGECHANGE != largechange) stopPointer(s);
  s->SMALLCHANGE = smallchange;
  s->LARGECHANGE = largechange;
  // PAGE follows the large change, so this call also resizes the thumb.
  s->PAGE = largechange;
  return true;
}

bool SCROLLBAR_SETREVERSE(WIDGET_STRUCT_* w, int64_t flag) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return false;
  s->REVERSE = truth(flag);
  stopPointer(s);
  return true;
}

bool SCROLLBAR_SETARROWBUTTONS(WIDGET_STRUCT_* w, int64_t flag) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return false;
  s->ARROWBUTTONS = truth(flag);
  // The arrows shift the track, so the positions stored at the press no longer apply.
  stopPointer(s);
  return true;
}

bool SCROLLBAR_SETREPEAT(WIDGET_STRUCT_* w, int32_t delay, int32_t interval) {
  SCROLLBARDATA* s = dataOf(w);
  // An interval of 0 is accepted and stops repeating, as SCROLLBAR_ADVANCEREPEAT refuses to step
  // below 1.
  if (!s || delay < 0 || delay > 65535 || interval < 0 || interval > 65535) return false;
  s->REPEATDELAY = delay;
  s->REPEATINTERVAL = interval;
  stopPointer(s);
  return true;
}

void SCROLLBAR_SETAUTOMATICREPEAT(WIDGET_STRUCT_* w, int64_t flag) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return;
  s->AUTOREPEAT = truth(flag);
  // Forces a fresh starting time, so time spent switched off is not counted. AUTOREPEAT governs
  // only updateRepeat; SCROLLBAR_ADVANCEREPEAT still works when called directly.
  s->REPEATTIMING = 0;
}

// Adds elapsed milliseconds to the held press and steps at most once per call. True means VALUE
// changed, so a step against the end of the range returns false.
bool SCROLLBAR_ADVANCEREPEAT(WIDGET_STRUCT_* w, double elapsed) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s || std::isnan(elapsed) || elapsed < 0 || elapsed > 86400000.0) return false;
  if (!w->ENABLED || !w->VISIBLE || !w->EFFECTIVEENABLED || !w->EFFECTIVEVISIBLE) {
    SCROLLBAR_CANCELPOINTER(w);
    return false;
  }
  if (!(INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY)) {
    stopPointer(s);
    s->LASTBUTTONS = 0;
    return false;
  }
  SCROLLBAR_CLAMPVALUE(s);
  SCROLLBARGEOMETRY g;
  if (s->PRESSEDPART == SCROLLBARPART_NONE || s->REPEATINTERVAL < 1 || !SCROLLBAR_GETGEOMETRY(w, s, &g)) return false;
  // Leaving the pressed part restarts the full delay. This also stops paging once the thumb
  // arrives under the pointer.
  if (SCROLLBAR_POINTERPART(w, s, &g) != s->PRESSEDPART) {
    s->REPEATELAPSED = 0;
    s->REPEATING = 0;
    return false;
  }
  s->REPEATELAPSED += elapsed;
  const double threshold = s->REPEATING ? s->REPEATINTERVAL : s->REPEATDELAY;
  if (s->REPEATELAPSED < threshold) return false;
  s->REPEATELAPSED -= threshold;
  s->REPEATING = -1;
  // Drops whole missed intervals and keeps the remainder: 570 ms against delay 400 and interval 50
  // leaves 170, then 20, with a single step taken.
  s->REPEATELAPSED -= std::trunc(s->REPEATELAPSED / s->REPEATINTERVAL) * s->REPEATINTERVAL;
  const int64_t before = s->VALUE;
  applyPart(s, s->PRESSEDPART);
  return s->VALUE != before;
}

int64_t SCROLLBAR_ISDRAGGING(const WIDGET_STRUCT_* w) {
  const SCROLLBARDATA* s = dataOf(w);
  return s ? s->DRAGGING : 0;
}

void SCROLLBAR_CANCELPOINTER(WIDGET_STRUCT_* w) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return;
  stopPointer(s);
  // A button still down at the cancel is recorded as held, so it does not start a new press when
  // the bar becomes usable again.
  s->LASTBUTTONS = INPUT_UNMASKEDMOUSEBUTTONS();
}

void SCROLLBAR_SETCOLORS(WIDGET_STRUCT_* w, uint32_t track, uint32_t thumb, uint32_t border) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return;
  s->TRACKCOLOR = track;
  s->THUMBCOLOR = thumb;
  s->BORDERCOLOR = border;
  s->OWNCOLORS = -1;
}

bool SCROLLBAR_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return false;
  s->KEYDOWNHANDLER = handler;
  return true;
}

bool SCROLLBAR_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return false;
  s->KEYUPHANDLER = handler;
  return true;
}

void SCROLLBAR_UPDATE(WIDGET_STRUCT_* w) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return;
  // updateBody gets only the widget and looks the record up again, so it does nothing if the
  // record is gone by then.
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, s, s->KEYDOWNHANDLER, s->KEYUPHANDLER, SCROLLBAR_KEY_EVENT_DEPTH, updateBody);
}

void SCROLLBAR_RENDER(WIDGET_STRUCT_* w) {
  SCROLLBARDATA* s = dataOf(w);
  if (!s) return;
  SCROLLBAR_CLAMPVALUE(s);
  SCROLLBARGEOMETRY g;
  if (!SCROLLBAR_GETGEOMETRY(w, s, &g)) return;
  const uint32_t track = s->OWNCOLORS ? s->TRACKCOLOR : THEME_GETCLASSICCOLOR(9);
  // Without own colours the thumb matches the track, and its border alone sets it apart.
  const uint32_t thumb = s->OWNCOLORS ? s->THUMBCOLOR : track;
  const uint32_t border = s->OWNCOLORS ? s->BORDERCOLOR : CURRENT_THEME.WINDOW;
  const uint32_t glyph = THEME_GETCLASSICCOLOR(10);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, track, true);
  // With nothing to scroll, or when disabled, only the track and an outline are painted, without
  // arrows or thumb.
  if (s->MAXIMUM == s->MINIMUM || !w->ENABLED) {
    BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, s->OWNCOLORS ? s->BORDERCOLOR : CURRENT_THEME.SHADOW, false);
    return;
  }
  const int64_t a = g.ARROW;
  if (a > 0) {
    // The arrow is a triangle of up to 4 lines, each 2 pixels longer than the last; an arrow of 16
    // pixels gets 4, one under 4 gets none.
    const int64_t lines = a / 4 > 4 ? 4 : a / 4;
    for (int end = 0; end < 2; ++end) {
      const int64_t start = end == 0 ? 0 : g.TOTAL - a;
      const int64_t bx = s->VERTICAL ? w->ABSX : w->ABSX + start;
      const int64_t by = s->VERTICAL ? w->ABSY + start : w->ABSY;
      const int64_t bw = s->VERTICAL ? w->WIDTH : a;
      const int64_t bh = s->VERTICAL ? a : w->HEIGHT;
      BACKEND_RECT(bx, by, bw, bh, track, true);
      BACKEND_RECT(bx, by, bw, bh, CURRENT_THEME.WINDOW, false);
      const int64_t cx = bx + bw / 2, cy = by + bh / 2;
      // Lines widen away from the tip, so opposite signs make the two arrows point outwards.
      const int64_t sign = end == 0 ? 1 : -1;
      for (int64_t j = 0; j < lines; ++j) {
        if (s->VERTICAL)
          BACKEND_LINE(cx - j, cy + sign * j, cx + j, cy + sign * j, glyph);
        else
          BACKEND_LINE(cx + sign * j, cy - j, cx + sign * j, cy + j, glyph);
      }
    }
  }
  if (s->VERTICAL) {
    // The thumb is inset 2 pixels on each side across the bar, while along it the same
    // THUMBPOSITION and THUMB serve as in hit testing.
    BACKEND_RECT(w->ABSX + 2, w->ABSY + g.THUMBPOSITION, w->WIDTH - 4, g.THUMB, thumb, true);
    BACKEND_RECT(w->ABSX + 2, w->ABSY + g.THUMBPOSITION, w->WIDTH - 4, g.THUMB, border, false);
  } else {
    BACKEND_RECT(w->ABSX + g.THUMBPOSITION, w->ABSY + 2, g.THUMB, w->HEIGHT - 4, thumb, true);
    BACKEND_RECT(w->ABSX + g.THUMBPOSITION, w->ABSY + 2, g.THUMB, w->HEIGHT - 4, border, false);
  }
}

void SCROLLBAR_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  GUI_RELEASE(w->DATA);
  // Nulling DATA makes a second call return early instead of releasing the record twice.
  w->DATA = nullptr;
}
