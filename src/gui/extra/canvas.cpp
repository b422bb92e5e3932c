// The canvas's pointer tracking, click counting and the application's
// procedures.
#include "gui/extra/canvas.h"

#include "gui/core/focus.h"
#include "gui/extra/extrawidget.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

// A canvas counts as one only with its own destroy procedure and live data, so the procedures
// below do nothing, or give their default, for other widgets.
CANVASDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != CANVAS_DESTROY || !w->DATA) return nullptr;
  return static_cast<CANVASDATA*>(w->DATA);
}

}  // namespace

WIDGET_STRUCT_* CANVAS_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                              CANVASPROC draw, CANVASPROC update, void* context) {
  if (width <= 0 || height <= 0) return nullptr;
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width, height, sizeof(CANVASDATA));
  if (!w) return nullptr;
  auto* d = static_cast<CANVASDATA*>(w->DATA);
  d->DRAWPROC = draw;
  d->UPDATEPROC = update;
  // The context is only handed back to the procedures; CANVAS_DESTROY does not release it, so it
  // stays the caller's.
  d->CONTEXT = context;
  d->POINTERX = d->POINTERY = -1;
  w->RENDER = CANVAS_RENDER;
  w->UPDATE = CANVAS_UPDATE;
  w->DESTROY = CANVAS_DESTROY;
  w->CANCELINPUT = CANVAS_CANCELINPUT;
  return w;
}

void CANVAS_DESTROY(WIDGET_STRUCT_* w) {
  if (!dataOf(w)) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

void CANVAS_RENDER(WIDGET_STRUCT_* w) {
  const CANVASDATA* d = dataOf(w);
  if (!d || !d->DRAWPROC) return;
  // The clip keeps the application's drawing inside the canvas and is lifted afterwards so that it
  // does not cut later drawing.
  BACKEND_SETCLIP(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT);
  d->DRAWPROC(w, d->CONTEXT);
  BACKEND_RESETCLIP();
}

void CANVAS_UPDATE(WIDGET_STRUCT_* w) {
  CANVASDATA* d = dataOf(w);
  if (!d) return;
  // Saved before BUTTONS is reset. Both hold only buttons seen with the pointer inside, so leaving
  // with a button held reads as 0.
  d->PREVIOUSBUTTONS = d->BUTTONS;
  d->POINTERX = d->POINTERY = -1;
  d->BUTTONS = 0;
  const int64_t px = INPUT_MOUSEX(), py = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  // The far edges are outside: at ABSX 100 and width 50, pointer 149 gives 49 and 150 gives -1.
  if (px >= w->ABSX && px < w->ABSX + w->WIDTH && py >= w->ABSY && py < w->ABSY + w->HEIGHT) {
    d->POINTERX = px - w->ABSX;
    d->POINTERY = py - w->ABSY;
    d->BUTTONS = buttons;
  }
  if (d->CLICKABLE) {
    const bool inside = d->POINTERX >= 0 && d->POINTERY >= 0;
    // A click needs both the press and the release inside; leaving in between does no harm. The
    // edges come from the raw buttons, so entering with the button already held is not a press.
    if ((buttons & MOUSEBUTTON_PRIMARY) && !(d->LASTBUTTONS & MOUSEBUTTON_PRIMARY)) {
      d->ARMED = inside ? -1 : 0;
    } else if (!(buttons & MOUSEBUTTON_PRIMARY) && (d->LASTBUTTONS & MOUSEBUTTON_PRIMARY)) {
      if (d->ARMED && inside) d->ACTIVATIONCOUNT += 1;
      d->ARMED = 0;
    }
    d->LASTBUTTONS = buttons;
  }
  // The last step: the procedure may remove the canvas.
  if (d->UPDATEPROC) d->UPDATEPROC(w, d->CONTEXT);
}

void CANVAS_CANCELINPUT(WIDGET_STRUCT_* w) {
  CANVASDATA* d = dataOf(w);
  if (!d) return;
  d->ARMED = 0;
  // Records what is really held, so a button still down is not taken for a new press at the next
  // update.
  d->LASTBUTTONS = INPUT_UNMASKEDMOUSEBUTTONS();
}

bool CANVAS_SETCLICKABLE(WIDGET_STRUCT_* w, int64_t flag) {
  CANVASDATA* d = dataOf(w);
  if (!d) return false;
  d->CLICKABLE = flag ? -1 : 0;
  d->ARMED = 0;
  // LASTBUTTONS is not kept up while the canvas is not clickable, so it is refreshed here; a stale
  // value could look like a press.
  d->LASTBUTTONS = INPUT_UNMASKEDMOUSEBUTTONS();
  return true;
}

// The count only grows, also across CANVAS_SETCLICKABLE, so callers find new clicks by comparing
// it with the value they saw before.
int64_t CANVAS_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w) {
  const CANVASDATA* d = dataOf(w);
  return d ? d->ACTIVATIONCOUNT : 0;
}

int64_t CANVAS_GETPOINTERX(const WIDGET_STRUCT_* w) {
  const CANVASDATA* d = dataOf(w);
  return d ? d->POINTERX : -1;
}

int64_t CANVAS_GETPOINTERY(const WIDGET_STRUCT_* w) {
  const CANVASDATA* d = dataOf(w);
  return d ? d->POINTERY : -1;
}

int64_t CANVAS_GETPOINTERBUTTONS(const WIDGET_STRUCT_* w) {
  const CANVASDATA* d = dataOf(w);
  return d ? d->BUTTONS : 0;
}

int64_t CANVAS_GETPREVIOUSPOINTERBUTTONS(const WIDGET_STRUCT_* w) {
  const CANVASDATA* d = dataOf(w);
  return d ? d->PREVIOUSBUTTONS : 0;
}

void* CANVAS_GETCONTEXT(const WIDGET_STRUCT_* w) {
  const CANVASDATA* d = dataOf(w);
  return d ? d->CONTEXT : nullptr;
}

void CANVAS_SETCONTEXT(WIDGET_STRUCT_* w, void* context) {
  if (CANVASDATA* d = dataOf(w)) d->CONTEXT = context;
}

void CANVAS_SETFOCUSABLE(WIDGET_STRUCT_* w, int64_t flag) {
  if (!dataOf(w)) return;
  w->FOCUSABLE = flag ? -1 : 0;
  // A canvas that may no longer take the focus must not keep it.
  if (!flag && w->HASFOCUS) GUI_SETFOCUS(nullptr);
}
