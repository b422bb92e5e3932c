// The render pass, its paint clip and opaque cover, the two paint-rectangle
// hooks and the thin drawing wrappers.
#include "gui/core/render.h"

#include <algorithm>

#include "gui/core/cursor.h"
#include "gui/core/focus.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "gui/core/wide.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/theme.h"

using WIDE = GUIWIDE;

// A hook counts only while RENDER is still the procedure it was installed beside. Replacing RENDER
// retires the hook without a call, so a rectangle describing the old painting is not applied to
// the new.
static bool hookCounts(WIDGETBOUNDSPROC hook, WIDGETPROC installedFor, const WIDGET_STRUCT_* w) {
  return hook && installedFor == w->RENDER;
}

// Starts from the whole drawing area and narrows it by the client rectangle of each ancestor with
// CLIPCHILDREN set. In an area 800 wide, an ancestor at ABSX 100 with WIDTH 200 and side insets 4
// and 6 gives left 104, right 294 and width 190. The outputs are written even when the answer is
// false.
bool GUI_GETWIDGETRENDERCLIP(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height,
                             int64_t areawidth, int64_t areaheight) {
  *x = 0;
  *y = 0;
  *width = areawidth;
  *height = areaheight;
  if (areawidth < 1 || areaheight < 1 || !w) return false;
  if (w->UNCLIPPED) return true;
  WIDE left = 0, top = 0, right = areawidth, bottom = areaheight;
  const GUIPARENTWALKEND end = GUI_WALKPARENTS(w, false, [&](WIDGET_STRUCT_* a) {
    if (a->CLIPCHILDREN) {
      left = std::max(left, WIDE(a->ABSX) + a->CLIENTINSETS[0]);
      top = std::max(top, WIDE(a->ABSY) + a->CLIENTINSETS[1]);
      right = std::min(right, WIDE(a->ABSX) + a->WIDTH - a->CLIENTINSETS[2]);
      bottom = std::min(bottom, WIDE(a->ABSY) + a->HEIGHT - a->CLIENTINSETS[3]);
    }
    // False keeps the walk going, so outer clipping ancestors narrow the rectangle too.
    return false;
  });
  // The edges lie within the drawing area on one side at least; a width
  // that does not fit is empty anyway.
  const WIDE cw = right - left, ch = bottom - top;
  *x = static_cast<int64_t>(left);
  *y = static_cast<int64_t>(top);
  *width = cw < 0 ? -1 : static_cast<int64_t>(cw);
  *height = ch < 0 ? -1 : static_cast<int64_t>(ch);
  // A parent chain too deep to walk to its end is refused, because an ancestor beyond the limit
  // could have clipped further.
  return end != GUIWALK_TOODEEP && cw >= 1 && ch >= 1;
}

// True only when a counting hook reports a non-empty rectangle lying wholly inside the drawing
// area.
bool GUI_GETRETAINEDPAINTBOUNDS(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  if (!w) return false;
  *x = w->ABSX;
  *y = w->ABSY;
  *width = w->WIDTH;
  *height = w->HEIGHT;
  if (!hookCounts(w->RENDERBOUNDSHANDLER, w->RENDERBOUNDSRENDER, w)) return false;
  if (!w->RENDERBOUNDSHANDLER(w, x, y, width, height)) return false;
  int64_t aw = 0, ah = 0;
  BACKEND_GETSIZE(&aw, &ah);
  if (*width < 1 || *height < 1 || *x < 0 || *y < 0 || *x >= aw || *y >= ah) return false;
  // Compares against the room left instead of adding, which cannot overflow after the checks
  // above: with aw 800 and x 700, a width of 100 passes and 101 does not.
  return *width <= aw - *x && *height <= ah - *y;
}

// Set RENDER before calling this, since the hook is tied to the RENDER of this moment.
void GUI_SETRENDERBOUNDSHANDLER(WIDGET_STRUCT_* w, WIDGETBOUNDSPROC hook) {
  if (!w) return;
  w->RENDERBOUNDSHANDLER = hook;
  w->RENDERBOUNDSRENDER = w->RENDER;
  w->RETAINEDVALID = 0;
}

void GUI_SETOPAQUERENDERBOUNDSHANDLER(WIDGET_STRUCT_* w, WIDGETBOUNDSPROC hook) {
  if (!w) return;
  w->OPAQUERENDERBOUNDSHANDLER = hook;
  w->OPAQUEBOUNDSRENDER = w->RENDER;
}

// Shared edges count as contained: 0 to 100 holds a span starting at 60 with width 40.
static bool contains(WIDE qx, WIDE qy, WIDE qw, WIDE qh, int64_t cx, int64_t cy, int64_t cw, int64_t ch) {
  return qx <= cx && qy <= cy && qx + qw >= WIDE(cx) + cw && qy + qh >= WIDE(cy) + ch;
}

// Only parentless windows qualify. An empty clip has no cover.
WIDGET_STRUCT_* GUI_FINDOPAQUECOVER(int64_t cx, int64_t cy, int64_t cw, int64_t ch, int64_t width, int64_t height) {
  if (cw < 1 || ch < 1) return nullptr;
  WIDGET_STRUCT_* cover = nullptr;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
    if (!q->EFFECTIVEVISIBLE || !q->ISWINDOW || q->PARENT || !q->RENDER) continue;
    if (!hookCounts(q->OPAQUERENDERBOUNDSHANDLER, q->OPAQUEBOUNDSRENDER, q)) continue;
    int64_t qx = 0, qy = 0, qw = 0, qh = 0;
    if (!q->OPAQUERENDERBOUNDSHANDLER(q, &qx, &qy, &qw, &qh) || qw <= 0 || qh <= 0) continue;
    if (!contains(qx, qy, qw, qh, cx, cy, cw, ch)) continue;
    int64_t px = 0, py = 0, pw = 0, ph = 0;
    if (!GUI_GETWIDGETRENDERCLIP(q, &px, &py, &pw, &ph, width, height)) continue;
    // The window's own clip must span the area too, as an opaque rectangle cut by it would leave
    // part of the desktop showing.
    if (!contains(px, py, pw, ph, cx, cy, cw, ch)) continue;
    // The search goes on: a later cover is painted over this one, so the last match lets the pass
    // skip the most widgets.
    cover = q;
  }
  return cover;
}

constexpr uint32_t FOCUSRINGDARK = 0xFF000000;

// Paints one widget that passed the layer and cull tests.
static void paintWidget(WIDGET_STRUCT_* w, int64_t areawidth, int64_t areaheight) {
  int64_t px = 0, py = 0, pw = 0, ph = 0;
  // Leaves before a clip is set, so there is none to reset on this path.
  if (!GUI_GETWIDGETRENDERCLIP(w, &px, &py, &pw, &ph, areawidth, areaheight)) return;
  BACKEND_SETCLIP(px, py, pw, ph);
  const THEMECOLORS saved = CURRENT_THEME;
  THEMECOLORS effective;
  if (GUI_GETEFFECTIVEWIDGETTHEME(w, &effective)) CURRENT_THEME = effective;
  if (w->RENDER) w->RENDER(w);
  // The focus mark is two rings, the theme's focus colour inside a dark one,
  // so that it stands out on a light face and on a dark one alike.
  const bool ring = GUI_KEYBOARDFOCUSVISIBLE && w == WIDGET_FOCUS && GUI_CANFOCUS(w) && w->WIDTH > 4 && w->HEIGHT > 4;
  // Noted only when a ring is really drawn. The registry id goes with the pointer, so that another
  // widget at the same address is not mistaken for this one.
  if (ring) {
    GUI_DRAWNFOCUS = w;
    GUI_DRAWNFOCUSID = w->REGISTRYID;
  }
  // The innermost rectangle is 8 smaller than the widget, so 9 by 9 is the least that leaves it a
  // pixel. Smaller widgets get the single ring below.
  if (ring && w->WIDTH > 8 && w->HEIGHT > 8) {
    BACKEND_RECT(w->ABSX + 2, w->ABSY + 2, w->WIDTH - 4, w->HEIGHT - 4, FOCUSRINGDARK, false);
    BACKEND_RECT(w->ABSX + 3, w->ABSY + 3, w->WIDTH - 6, w->HEIGHT - 6, THEME_GETCOLOR(3), false);
    BACKEND_RECT(w->ABSX + 4, w->ABSY + 4, w->WIDTH - 8, w->HEIGHT - 8, THEME_GETCOLOR(3), false);
  } else if (ring) {
    BACKEND_RECT(w->ABSX + 2, w->ABSY + 2, w->WIDTH - 4, w->HEIGHT - 4, THEME_GETCOLOR(3), false);
  }
  // Without this the next widget with no effective theme of its own would paint in this one's
  // colours.
  CURRENT_THEME = saved;
  BACKEND_RESETCLIP();
}

void GUI_RENDERLAYER(int64_t layer) {
  // The desktop pass starts a drawing: the ring is recorded anew.
  if (layer == 0) GUI_DRAWNFOCUS = nullptr, GUI_DRAWNFOCUSID = 0;
  GUI_DRAWNNEWESTID = GUI_NEXTREGISTRYID;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0, areawidth = 0, areaheight = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  BACKEND_GETSIZE(&areawidth, &areaheight);
  WIDGET_STRUCT_* start = WIDGET_LIST_HEAD;
  if (WIDGET_STRUCT_* cover = GUI_FINDOPAQUECOVER(cx, cy, cw, ch, areawidth, areaheight)) {
    // The cover hides the whole desktop layer; the window layer instead begins at the cover
    // itself.
    if (layer == 0) return;
    start = cover;
  }
  for (WIDGET_STRUCT_* w = start; w; w = w->NEXT) {
    if (!w->EFFECTIVEVISIBLE) continue;
    const bool windowed = GUI_FINDOWNINGWINDOW(w) != nullptr;
    if (windowed != (layer != 0)) continue;
    int64_t x = w->ABSX, y = w->ABSY, width = w->WIDTH, height = w->HEIGHT;
    int64_t hx = 0, hy = 0, hw = 0, hh = 0;
    // A refused hook may have written its outputs: the widget's own rectangle
    // stands then.
    if (GUI_GETRETAINEDPAINTBOUNDS(w, &hx, &hy, &hw, &hh)) x = hx, y = hy, width = hw, height = hh;
    WIDE l = x, t = y, r = WIDE(x) + width, b = WIDE(y) + height;
    // Negative sizes are turned round and empty ones widened to one pixel for the cull only: x 50
    // with width -10 becomes 40 to 50, and width 0 at 50 becomes 50 to 51.
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (r == l) r = l + 1;
    if (b == t) b = t + 1;
    if (!(l < areawidth && t < areaheight && r > 0 && b > 0 && l < WIDE(cx) + cw && t < WIDE(cy) + ch && r > cx &&
          b > cy))
      continue;
    paintWidget(w, areawidth, areaheight);
  }
}

// Expects a resolved layout, since positions and effective visibility are read as they stand.
void GUI_RENDERALLRESOLVED() {
  GUI_RENDERLAYER(0);
  GUI_RENDERLAYER(-1);
  GUI_RENDERMOUSECURSOR();
}

void GUI_RENDERALL() {
  GUI_RESOLVELAYOUT();
  GUI_RENDERALLRESOLVED();
}

// Call this before GUI_RENDERWINDOWS when drawing in two halves: layer 0 clears the ring record,
// which would lose a ring noted by the window layer.
void GUI_RENDERDESKTOP() {
  GUI_RESOLVELAYOUT();
  GUI_RENDERLAYER(0);
}

void GUI_RENDERWINDOWS() {
  GUI_RESOLVELAYOUT();
  GUI_RENDERLAYER(-1);
  GUI_RENDERMOUSECURSOR();
}

void GUI_DRAWLINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
  BACKEND_LINE(x1, y1, x2, y2, colour);
}
void GUI_DRAWRECT(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour, bool filled) {
  BACKEND_RECT(x, y, width, height, colour, filled);
}
void GUI_DRAWCIRCLE(int64_t x, int64_t y, int64_t radius, uint32_t colour, bool filled) {
  BACKEND_CIRCLE(x, y, radius, colour, filled);
}
void GUI_DRAWCURVE(int64_t x0, int64_t y0, int64_t cx, int64_t cy, int64_t x1, int64_t y1, uint32_t colour) {
  BACKEND_CURVE(x0, y0, cx, cy, x1, y1, colour);
}
