// The rectangle widget and the themed frame.
#include "gui/widgets/themeframe.h"

#include "gui/core/wide.h"
#include "platform/draw.h"
#include "platform/theme.h"

namespace {

// A named widget with a zero-filled record of the given size; none (and
// nothing left) when either cannot be made.
WIDGET_STRUCT_* makeDecoration(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                               size_t recordsize) {
  // Both failures share one exit, so GUI_FREEUNREGISTEREDWIDGET is called with null when the
  // widget itself could not be made.
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  void* d = w ? GUI_ALLOCATE(recordsize) : nullptr;
  if (!d) {
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  w->VISIBLE = -1;
  w->ENABLED = -1;
  w->DATA = d;
  return w;
}

// Clearing DATA makes a second destroy do nothing and lets the render procedures see that the
// record is gone.
void releaseRecord(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

// DATA is untyped, so the widget's own procedures serve as its kind mark: both must be the themed
// frame's before the cast. A rectangle widget, null or a destroyed frame answers null.
THEMEFRAMEDATA* frameOf(const WIDGET_STRUCT_* w) {
  if (!w || w->RENDER != THEMEFRAME_RENDER || w->DESTROY != THEMEFRAME_DESTROY || !w->DATA) return nullptr;
  return static_cast<THEMEFRAMEDATA*>(w->DATA);
}

}  // namespace

WIDGET_STRUCT_* RECTWIDGET_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  uint32_t colour, int64_t filled) {
  WIDGET_STRUCT_* w = makeDecoration(name, x, y, width, height, sizeof(RECTWIDGETDATA));
  if (!w) return nullptr;
  auto* d = static_cast<RECTWIDGETDATA*>(w->DATA);
  d->COLOR = colour;
  d->FILLED = filled;
  // DESTROY is also the mark by which RECTWIDGET_RENDER knows its own kind, so replacing it on a
  // widget stops the painting.
  w->RENDER = RECTWIDGET_RENDER;
  w->DESTROY = RECTWIDGET_DESTROY;
  return w;
}

void RECTWIDGET_RENDER(WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != RECTWIDGET_DESTROY || !w->DATA) return;
  const auto* d = static_cast<RECTWIDGETDATA*>(w->DATA);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, d->COLOR, d->FILLED != 0);
}

void RECTWIDGET_DESTROY(WIDGET_STRUCT_* w) { releaseRecord(w); }

WIDGET_STRUCT_* THEMEFRAME_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  uint32_t colour, int64_t filled) {
  WIDGET_STRUCT_* w = makeDecoration(name, x, y, width, height, sizeof(THEMEFRAMEDATA));
  if (!w) return nullptr;
  auto* d = static_cast<THEMEFRAMEDATA*>(w->DATA);
  d->COLOR = colour;
  // Any non-zero value becomes -1 here, unlike in the rectangle widget, which keeps the value as
  // given.
  d->FILLED = filled ? -1 : 0;
  w->RENDER = THEMEFRAME_RENDER;
  w->DESTROY = THEMEFRAME_DESTROY;
  return w;
}

// Does nothing for a widget of another kind. The colour is stored for an outline frame too, but
// shows only in a filled one.
void THEMEFRAME_SETCLASSICCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  if (THEMEFRAMEDATA* d = frameOf(w)) d->COLOR = colour;
}

void THEMEFRAME_RENDER(WIDGET_STRUCT_* w) {
  const THEMEFRAMEDATA* d = frameOf(w);
  if (!d || w->WIDTH < 1 || w->HEIGHT < 1) return;
  if (d->FILLED)
    BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, d->COLOR, true);
  else
    THEMEFRAME_DRAWSTYLEDOUTLINE(w);
}

void THEMEFRAME_DESTROY(WIDGET_STRUCT_* w) { releaseRecord(w); }

// The width decides first, and the height counts only from a width of 18 on: 17 wide gives 8,
// while 40 x 12 gives 6. At 17 wide the left arm covers pixels 0 to 8 and the right arm 8 to 16,
// so they meet in one pixel.
int64_t THEMEFRAME_ARMLENGTH(int64_t width, int64_t height) {
  if (width <= 17) return width / 2;
  if (height <= 17) return height / 2;
  return 18;
}

void THEMEFRAME_DRAWSTYLEDOUTLINE(WIDGET_STRUCT_* w) {
  if (!w || w->WIDTH < 1 || w->HEIGHT < 1) return;
  // The colours are read at each paint, so a theme change needs no update of the widget's record.
  const uint32_t outer = THEME_GETCOLOR(0), inner = CURRENT_THEME.WINDOW, accent = THEME_GETCOLOR(3);
  const GUIWIDE x = w->ABSX, y = w->ABSY;
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, outer, false);
  // The inner outline lies 3 pixels in on each side, which takes 6 from both sizes; a frame 7 wide
  // still leaves it 1 pixel.
  if (w->WIDTH > 6 && w->HEIGHT > 6)
    BACKEND_RECT(GUI_NARROW(x + 3), GUI_NARROW(y + 3), w->WIDTH - 6, w->HEIGHT - 6, inner, false);
  // The brackets take inclusive edges, hence the 1 taken off: a frame at 10 that is 50 wide has
  // its right edge at 59. They are drawn last, over the outer outline.
  THEMEFRAME_DRAWCORNERBRACKETS(w->ABSX, w->ABSY, GUI_NARROW(x + w->WIDTH - 1), GUI_NARROW(y + w->HEIGHT - 1),
                                THEMEFRAME_ARMLENGTH(w->WIDTH, w->HEIGHT), accent);
}

// Draws two lines per corner, each running along the frame's edge. Lines at the left and top grow
// by adding the length, those at the right and bottom by subtracting it.
void THEMEFRAME_DRAWCORNERBRACKETS(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t length,
                                   uint32_t colour) {
  // Adds in the wide type and narrows afterwards, so an edge near the end of the 64-bit range does
  // not overflow in the sum.
  auto at = [](int64_t v, int64_t d) { return GUI_NARROW(static_cast<GUIWIDE>(v) + d); };
  BACKEND_LINE(left, top, at(left, length), top, colour);
  BACKEND_LINE(left, top, left, at(top, length), colour);
  BACKEND_LINE(at(right, -length), top, right, top, colour);
  BACKEND_LINE(right, top, right, at(top, length), colour);
  BACKEND_LINE(left, bottom, at(left, length), bottom, colour);
  BACKEND_LINE(left, at(bottom, -length), left, bottom, colour);
  BACKEND_LINE(at(right, -length), bottom, right, bottom, colour);
  BACKEND_LINE(right, at(bottom, -length), right, bottom, colour);
}
