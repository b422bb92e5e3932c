// The sub-window: record, setters, pointer handling, window states and
// painting.
#include "gui/widgets/subwindow.h"

#include <algorithm>
#include <new>

#include "gui/core/anchors.h"
#include "gui/core/button.h"
#include "gui/core/fittext.h"
#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/core/owncolour.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "gui/core/wide.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

// Runs a movable, resizable window inside a parent or the viewport. Each update polls the mouse: a
// held primary button goes to pressHeld, a raised one to released, and flags in SUBWINDOWDATA
// carry the gesture from one update to the next. The title button rectangles are computed in one
// place that serves both hit testing and painting. Changes of window state save the normal
// rectangle, and updates refit a maximised or minimised window to its container. Rendering picks a
// plain, flat or classic look and then draws the text grid on top.
constexpr int64_t BUTTONSIZE = 14;
constexpr int64_t KIND_CLOSE = 1, KIND_MAX = 2, KIND_MIN = 3;

// Null for anything that is not a sub-window, which is how the public functions turn a wrong or
// null widget into a no-op or a failure.
SUBWINDOWDATA* dataOf(const WIDGET_STRUCT_* w) {
  return SUBWINDOW_ISSUBWINDOW(w) ? static_cast<SUBWINDOWDATA*>(w->DATA) : nullptr;
}

// Flags are stored as -1 or 0 whatever nonzero value the caller passes: 5 becomes -1.
int64_t truth(int64_t v) { return v ? -1 : 0; }

void SUBWINDOW_APPLYBORDERSTYLE(WIDGET_STRUCT_* w, const SUBWINDOWDATA* d) {
  // Insets run left, top, right, bottom, and the title bar height takes the place of the top
  // frame. A single border with a 20 pixel bar gives 1, 20, 1, 1. This must run again after each
  // change of border style or title bar height, or children are laid out against the old client
  // area.
  const int64_t side = d->BORDERSTYLE == SUBWINDOWBORDER_NONE ? 0 : (d->BORDERSTYLE == SUBWINDOWBORDER_DOUBLE ? 2 : 1);
  w->CLIENTINSETS[0] = side;
  w->CLIENTINSETS[1] = d->BORDERSTYLE == SUBWINDOWBORDER_NONE ? 0 : d->TITLEBARHEIGHT;
  w->CLIENTINSETS[2] = side;
  w->CLIENTINSETS[3] = side;
}

bool SUBWINDOW_POINTINTITLEBUTTON(const WIDGET_STRUCT_* w, int64_t kind, int64_t px, int64_t py) {
  int64_t x, y;
  // A button that is hidden or has no room yields no rectangle, so it can never be hit.
  if (!SUBWINDOW_GETTITLEBUTTONRECTANGLE(w, kind, &x, &y)) return false;
  return px >= x && px < x + BUTTONSIZE && py >= y && py < y + BUTTONSIZE;
}

bool SUBWINDOW_POINTINRESIZEGRIP(const WIDGET_STRUCT_* w, const SUBWINDOWDATA* d, int64_t px, int64_t py) {
  if (d->BORDERSTYLE != SUBWINDOWBORDER_SIZABLE || d->WINDOWSTATE != SUBWINDOW_NORMAL || w->WIDTH < 1 || w->HEIGHT < 1)
    return false;
  const GUIWIDE right = static_cast<GUIWIDE>(w->ABSX) + w->WIDTH, bottom = static_cast<GUIWIDE>(w->ABSY) + w->HEIGHT;
  // The grip is the bottom right corner, 12 pixels each way or the whole side if that is shorter.
  // With ABSX 100 and WIDTH 200 it covers px 288 to 299.
  return px >= right - std::min<int64_t>(12, w->WIDTH) && px < right && py >= bottom - std::min<int64_t>(12, w->HEIGHT) &&
         py < bottom;
}

void SUBWINDOW_GETCONTAINERRECTANGLE(const WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* cw, int64_t* ch) {
  // The result is in the parent's own coordinates, so the origin is the parent's left and top
  // inset and not its absolute position. Without a parent it is the whole viewport. Both sizes are
  // held to at least 1.
  if (const WIDGET_STRUCT_* p = w->PARENT) {
    *x = p->CLIENTINSETS[0];
    *y = p->CLIENTINSETS[1];
    *cw = p->WIDTH - p->CLIENTINSETS[0] - p->CLIENTINSETS[2];
    *ch = p->HEIGHT - p->CLIENTINSETS[1] - p->CLIENTINSETS[3];
  } else {
    *x = 0;
    *y = 0;
    GUI_GETVIEWPORTSIZE(cw, ch);
  }
  *cw = std::max<int64_t>(*cw, 1);
  *ch = std::max<int64_t>(*ch, 1);
}

// The allowed position range of a widget inside its parent's client area,
// or inside the viewport.
void SUBWINDOW_CLAMPPOSITION(WIDGET_STRUCT_* w) {
  int64_t lx = 0, ly = 0, ux, uy;
  if (const WIDGET_STRUCT_* p = w->PARENT) {
    lx = p->CLIENTINSETS[0];
    ly = p->CLIENTINSETS[1];
    ux = p->WIDTH - p->CLIENTINSETS[2] - w->WIDTH;
    uy = p->HEIGHT - p->CLIENTINSETS[3] - w->HEIGHT;
  } else {
    int64_t vw = 0, vh = 0;
    GUI_GETVIEWPORTSIZE(&vw, &vh);
    ux = vw - w->WIDTH;
    uy = vh - w->HEIGHT;
  }
  // A widget larger than the area would get an upper limit below the lower one, so the limit is
  // raised and the widget rests at the top left. With a parent 300 wide, insets of 1 and a widget
  // 400 wide, ux is -101, becomes 1, and X ends as 1.
  ux = std::max(ux, lx);
  uy = std::max(uy, ly);
  w->X = std::min(std::max(w->X, lx), ux);
  w->Y = std::min(std::max(w->Y, ly), uy);
}

void reapplyAnchors(WIDGET_STRUCT_* w) {
  // Sets the widget's existing anchors again once its rectangle has been changed directly; a
  // widget without anchors is left alone.
  if (w->ANCHORSSET) GUI_SETANCHORS(w, w->ANCHORS);
}

void SUBWINDOW_CLEARDESCENDANTFOCUS(WIDGET_STRUCT_* w) {
  WIDGET_STRUCT_* at = GUI_GETFOCUS();
  // Climbs from the focused widget towards the root and drops the focus if it meets w, so w itself
  // counts too. The step limit ends the climb even if the parent links formed a loop.
  for (int64_t n = 0; at && n <= 64; ++n, at = at->PARENT) {
    if (at == w) {
      GUI_SETFOCUS(nullptr);
      return;
    }
  }
}

bool SUBWINDOW_APPLYSTATEGEOMETRY(WIDGET_STRUCT_* w, const SUBWINDOWDATA* d, int64_t cx, int64_t cy, int64_t cw,
                                  int64_t ch) {
  // The old rectangle is kept so that the result tells whether anything moved; SUBWINDOW_UPDATE
  // lays out again only in that case.
  const int64_t before[4] = {w->X, w->Y, w->WIDTH, w->HEIGHT};
  if (d->WINDOWSTATE == SUBWINDOW_MINIMISED) {
    w->WIDTH = std::min<int64_t>(180, cw);
    w->HEIGHT = std::min(d->TITLEBARHEIGHT, ch);
    // A minimised window keeps its horizontal place as far as the container allows. With cx 1, cw
    // 300 and X 200, the right edge 380 passes 301, so X becomes 121.
    w->X = std::max(w->X, cx);
    if (w->X + w->WIDTH > cx + cw) w->X = cx + cw - w->WIDTH;
    // Minimised windows sit on the bottom edge of the container.
    w->Y = cy + ch - w->HEIGHT;
  } else if (d->WINDOWSTATE == SUBWINDOW_MAXIMISED) {
    w->X = cx;
    w->Y = cy;
    w->WIDTH = cw;
    w->HEIGHT = ch;
  } else {
    // The normal state has no derived rectangle: the window keeps the one it has.
    return false;
  }
  return before[0] != w->X || before[1] != w->Y || before[2] != w->WIDTH || before[3] != w->HEIGHT;
}

void SUBWINDOW_RESIZETOPOINTER(WIDGET_STRUCT_* w, SUBWINDOWDATA* d, int64_t px, int64_t py) {
  int64_t aw, ah;
  if (const WIDGET_STRUCT_* p = w->PARENT) {
    aw = p->WIDTH - p->CLIENTINSETS[2];
    ah = p->HEIGHT - p->CLIENTINSETS[3];
  } else {
    GUI_GETVIEWPORTSIZE(&aw, &ah);
  }
  // The window may grow to the far edge of the parent's client area, or of the viewport, measured
  // from its own position.
  const int64_t maxw = std::max<int64_t>(aw - w->X, 1), maxh = std::max<int64_t>(ah - w->Y, 1);
  // The minimum gives way when less than 48 by 32 is available, since std::clamp needs its lower
  // bound not to exceed the upper one.
  const int64_t minw = std::min<int64_t>(48, maxw), minh = std::min<int64_t>(32, maxh);
  // The size is the starting size plus the whole pointer travel, not a sum of small steps, so a
  // pointer that overshoots a limit and returns still matches the edge. A width of 200 gripped at
  // 500 becomes 230 with the pointer at 530.
  w->WIDTH = std::clamp<int64_t>(GUI_NARROW(static_cast<GUIWIDE>(d->RESIZESTARTWIDTH) + px - d->RESIZESTARTX), minw, maxw);
  w->HEIGHT =
      std::clamp<int64_t>(GUI_NARROW(static_cast<GUIWIDE>(d->RESIZESTARTHEIGHT) + py - d->RESIZESTARTY), minh, maxh);
  reapplyAnchors(w);
  GUI_SYNCHRONIZELAYOUT();
}

void moveByDrag(WIDGET_STRUCT_* w, SUBWINDOWDATA* d, int64_t px, int64_t py) {
  // With MOVEPARENT set the title bar drags the parent instead. The parent's position is solved
  // from the pointer by taking off the grandparent's origin, this window's place in the parent and
  // the grab offset, which keeps the grabbed point under the pointer.
  if (d->MOVEPARENT && w->PARENT) {
    WIDGET_STRUCT_* p = w->PARENT;
    const WIDGET_STRUCT_* g = p->PARENT;
    p->X = GUI_NARROW(static_cast<GUIWIDE>(px) - (g ? g->ABSX : 0) - w->X - d->DRAGOFFSETX);
    p->Y = GUI_NARROW(static_cast<GUIWIDE>(py) - (g ? g->ABSY : 0) - w->Y - d->DRAGOFFSETY);
    SUBWINDOW_CLAMPPOSITION(p);
    GUI_SYNCHRONIZELAYOUT();
    return;
  }
  const WIDGET_STRUCT_* p = w->PARENT;
  w->X = GUI_NARROW(static_cast<GUIWIDE>(px) - (p ? p->ABSX : 0) - d->DRAGOFFSETX);
  // A minimised window slides sideways only, since its vertical place is fixed to the bottom of
  // the container.
  if (d->WINDOWSTATE == SUBWINDOW_NORMAL) w->Y = GUI_NARROW(static_cast<GUIWIDE>(py) - (p ? p->ABSY : 0) - d->DRAGOFFSETY);
  SUBWINDOW_CLAMPPOSITION(w);
}

void pressHeld(WIDGET_STRUCT_* w, SUBWINDOWDATA* d, int64_t px, int64_t py) {
  // Once a title button is armed, the rest of the press belongs to it. The pointer may leave and
  // come back, and released decides whether the button fires.
  if (d->CLOSEARMED || d->MAXARMED || d->MINARMED) {
    d->DRAGGING = 0;
    d->RESIZING = 0;
    return;
  }
  // A resize in progress is handled before the title buttons are tested, so passing over one while
  // resizing does not arm it.
  if (d->RESIZING) {
    d->DRAGGING = 0;
    SUBWINDOW_RESIZETOPOINTER(w, d, px, py);
    return;
  }
  for (auto [kind, armed] : {std::pair{KIND_CLOSE, &d->CLOSEARMED}, std::pair{KIND_MAX, &d->MAXARMED},
                             std::pair{KIND_MIN, &d->MINARMED}}) {
    if (SUBWINDOW_POINTINTITLEBUTTON(w, kind, px, py)) {
      *armed = -1;
      d->DRAGGING = 0;
      d->RESIZING = 0;
      return;
    }
  }
  // The pointer and the size at the moment of gripping are the base for each later step of
  // SUBWINDOW_RESIZETOPOINTER, which starts on the next update.
  if (SUBWINDOW_POINTINRESIZEGRIP(w, d, px, py)) {
    d->RESIZING = -1;
    d->RESIZESTARTX = px;
    d->RESIZESTARTY = py;
    d->RESIZESTARTWIDTH = w->WIDTH;
    d->RESIZESTARTHEIGHT = w->HEIGHT;
    d->DRAGGING = 0;
    return;
  }
  if (d->DRAGGING) {
    moveByDrag(w, d, px, py);
    return;
  }
  const bool inbar = px >= w->ABSX && static_cast<GUIWIDE>(px) < static_cast<GUIWIDE>(w->ABSX) + w->WIDTH &&
                     py >= w->ABSY && static_cast<GUIWIDE>(py) < static_cast<GUIWIDE>(w->ABSY) + d->TITLEBARHEIGHT;
  // A maximised window cannot be dragged, and a borderless one only while minimised, the one state
  // in which its title bar is painted.
  if (d->WINDOWSTATE != SUBWINDOW_MAXIMISED &&
      (d->BORDERSTYLE != SUBWINDOWBORDER_NONE || d->WINDOWSTATE == SUBWINDOW_MINIMISED) && inbar) {
    d->DRAGGING = 1;
    // The grab offset inside the window is what moveByDrag subtracts, so the window does not jump
    // to the pointer when the drag begins.
    d->DRAGOFFSETX = px - w->ABSX;
    d->DRAGOFFSETY = py - w->ABSY;
  }
}

// Runs on each update that finds the primary button up, so with no gesture pending it merely
// clears flags that are already zero. A title button acts only when the pointer is still over the
// button that was armed.
void released(WIDGET_STRUCT_* w, SUBWINDOWDATA* d, int64_t px, int64_t py) {
  if (d->RESIZING) {
    d->RESIZING = 0;
    d->DRAGGING = 0;
    return;
  }
  if (d->CLOSEARMED) {
    d->CLOSEARMED = 0;
    d->DRAGGING = 0;
    if (!SUBWINDOW_POINTINTITLEBUTTON(w, KIND_CLOSE, px, py)) return;
    d->CLOSEREQUESTED = -1;
    // A close handler replaces the default closing entirely: the window stays visible unless the
    // handler hides it. Nothing in this function touches the window after the handler returns.
    if (d->CLOSEHANDLER) {
      d->CLOSEHANDLER(w);
      return;
    }
    // Default closing hides and disables the window but keeps its record, so SUBWINDOW_REOPEN can
    // bring it back. VISIBLE is cleared directly when GUI_SETVISIBLE reports failure.
    if (!GUI_SETVISIBLE(w, 0)) w->VISIBLE = 0;
    w->ENABLED = 0;
    return;
  }
  // The button toggles: a maximised window returns to normal, while a normal or minimised one
  // becomes maximised.
  if (d->MAXARMED) {
    d->MAXARMED = 0;
    d->DRAGGING = 0;
    // The window's own button: it is a window.
    if (SUBWINDOW_POINTINTITLEBUTTON(w, KIND_MAX, px, py))
      (void)SUBWINDOW_SETWINDOWSTATE(w, d->WINDOWSTATE == SUBWINDOW_MAXIMISED ? SUBWINDOW_NORMAL : SUBWINDOW_MAXIMISED);
    return;
  }
  if (d->MINARMED) {
    d->MINARMED = 0;
    d->DRAGGING = 0;
    // The window's own button: it is a window.
    if (SUBWINDOW_POINTINTITLEBUTTON(w, KIND_MIN, px, py)) (void)SUBWINDOW_SETWINDOWSTATE(w, SUBWINDOW_MINIMISED);
    return;
  }
  d->DRAGGING = 0;
  d->RESIZING = 0;
}

}  // namespace

// The destroy callback is the type mark. DATA must be present as well, so a window that has been
// destroyed no longer counts as one.
bool SUBWINDOW_ISSUBWINDOW(const WIDGET_STRUCT_* w) { return w && w->DESTROY == SUBWINDOW_DESTROY && w->DATA; }

WIDGET_STRUCT_* SUBWINDOW_CREATE(std::string_view name, std::string_view title, int64_t x, int64_t y, int64_t width,
                                 int64_t height, int64_t closable) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  // Each step runs only if the one before succeeded, which leaves d null after any failure and
  // lets a single test below clean up.
  void* block = w ? GUI_ALLOCATE(sizeof(SUBWINDOWDATA)) : nullptr;
  SUBWINDOWDATA* d = block ? new (block) SUBWINDOWDATA() : nullptr;
  if (d && !GUITEXT_ASSIGN(d->TITLE, GUI_TRANSFORMTEXT(title))) {
    // The record was built by placement new in a GUI_ALLOCATE block, so its destructor is called
    // by hand before the block is released. DATA is not set yet, so SUBWINDOW_DESTROY could not do
    // this.
    d->~SUBWINDOWDATA();
    GUI_RELEASE(block);
    d = nullptr;
  }
  if (!d) {
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  d->CLOSEBUTTON = truth(closable);
  d->MINBUTTON = -1;
  d->MAXBUTTON = -1;
  d->BORDERSTYLE = SUBWINDOWBORDER_SINGLE;
  d->TITLEBARHEIGHT = 20;
  d->TITLETEXTX = 5;
  w->VISIBLE = 1;
  w->ENABLED = 1;
  w->ISWINDOW = -1;
  w->CLIPCHILDREN = -1;
  w->DISABLESDESCENDANTS = 0;
  w->RENDER = SUBWINDOW_RENDER;
  w->UPDATE = SUBWINDOW_UPDATE;
  w->DESTROY = SUBWINDOW_DESTROY;
  w->CANCELINPUT = SUBWINDOW_CANCELINPUT;
  w->DATA = d;
  // Comes after the border style and title bar height are set, because the insets are computed
  // from both.
  SUBWINDOW_APPLYBORDERSTYLE(w, d);
  return w;
}

void SUBWINDOW_DESTROY(WIDGET_STRUCT_* w) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return;
  TEXTSURFACE_RELEASE(d->TEXTGRID);
  GUITEXT_RELEASE(d->TITLE);
  // The theme pointer may point into the record about to be released and would dangle; a theme
  // held elsewhere is left in place.
  if (w->THEME == &d->OWNTHEME) w->THEME = nullptr;
  d->~SUBWINDOWDATA();
  GUI_RELEASE(d);
  // Clearing DATA makes a second call do nothing. The widget record itself is not freed here.
  w->DATA = nullptr;
}

// Drops the gesture in progress without carrying it out: with the armed flags cleared, the later
// release fires no button.
void SUBWINDOW_CANCELINPUT(WIDGET_STRUCT_* w) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return;
  d->DRAGGING = 0;
  d->RESIZING = 0;
  d->CLOSEARMED = 0;
  d->MINARMED = 0;
  d->MAXARMED = 0;
}

bool SUBWINDOW_SETTITLE(WIDGET_STRUCT_* w, std::string_view text) {
  SUBWINDOWDATA* d = dataOf(w);
  return d && GUITEXT_ASSIGN(d->TITLE, GUI_TRANSFORMTEXT(text));
}

// Returns a copy, so the result stays valid when the title changes or the window is destroyed.
std::string SUBWINDOW_GETTITLE(const WIDGET_STRUCT_* w) {
  const SUBWINDOWDATA* d = dataOf(w);
  return d ? std::string(GUITEXT_VIEW(d->TITLE)) : std::string();
}

bool SUBWINDOW_SETCONTROLBOX(WIDGET_STRUCT_* w, int64_t flag) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  d->CLOSEBUTTON = truth(flag);
  // Hiding the button in mid-press also disarms it; otherwise the held press would stay bound to a
  // button that is gone. The minimise and maximise setters do the same.
  if (!flag) d->CLOSEARMED = 0;
  return true;
}

bool SUBWINDOW_SETCLOSABLE(WIDGET_STRUCT_* w, int64_t flag) { return SUBWINDOW_SETCONTROLBOX(w, flag); }

bool SUBWINDOW_GETCONTROLBOX(const WIDGET_STRUCT_* w, int64_t* flag) {
  const SUBWINDOWDATA* d = dataOf(w);
  // On failure the output is left untouched, unlike in the getters for border style and window
  // state.
  if (!d) return false;
  *flag = d->CLOSEBUTTON;
  return true;
}

bool SUBWINDOW_SETMINBUTTON(WIDGET_STRUCT_* w, int64_t flag) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  d->MINBUTTON = truth(flag);
  if (!flag) d->MINARMED = 0;
  return true;
}

bool SUBWINDOW_SETMAXBUTTON(WIDGET_STRUCT_* w, int64_t flag) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  d->MAXBUTTON = truth(flag);
  if (!flag) d->MAXARMED = 0;
  return true;
}

bool SUBWINDOW_GETMINBUTTON(const WIDGET_STRUCT_* w, int64_t* flag) {
  const SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  *flag = d->MINBUTTON;
  return true;
}

bool SUBWINDOW_GETMAXBUTTON(const WIDGET_STRUCT_* w, int64_t* flag) {
  const SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  *flag = d->MAXBUTTON;
  return true;
}

void SUBWINDOW_SETCLOSEHANDLER(WIDGET_STRUCT_* w, SUBWINDOWCLOSEPROC handler) {
  // A null handler brings back the default closing, which hides and disables the window.
  if (SUBWINDOWDATA* d = dataOf(w)) d->CLOSEHANDLER = handler;
}

// Stays -1 after a click on the close button, handler or not, until SUBWINDOW_REOPEN clears it.
int64_t SUBWINDOW_CLOSEREQUESTED(const WIDGET_STRUCT_* w) {
  const SUBWINDOWDATA* d = dataOf(w);
  return d ? d->CLOSEREQUESTED : 0;
}

// Undoes a close and raises the window. Position, size and window state stay as they were.
void SUBWINDOW_REOPEN(WIDGET_STRUCT_* w) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return;
  d->CLOSEREQUESTED = 0;
  d->CLOSEARMED = 0;
  d->MINARMED = 0;
  d->MAXARMED = 0;
  d->DRAGGING = 0;
  w->VISIBLE = -1;
  w->ENABLED = -1;
  GUI_BRINGTOFRONT(w);
}

bool SUBWINDOW_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d || style < SUBWINDOWBORDER_NONE || style > SUBWINDOWBORDER_DOUBLE) return false;
  d->BORDERSTYLE = style;
  // A gesture the new style does not offer is ended at once: resizing needs the sizable border,
  // and the title buttons need some border.
  if (style != SUBWINDOWBORDER_SIZABLE) d->RESIZING = 0;
  if (style == SUBWINDOWBORDER_NONE) d->CLOSEARMED = d->MINARMED = d->MAXARMED = 0;
  SUBWINDOW_APPLYBORDERSTYLE(w, d);
  return true;
}

// For a widget that is not a sub-window the result is false, but the output is still written, as
// 1.
bool SUBWINDOW_GETBORDERSTYLE(const WIDGET_STRUCT_* w, int64_t* style) {
  const SUBWINDOWDATA* d = dataOf(w);
  *style = d ? d->BORDERSTYLE : 1;
  return d != nullptr;
}

void SUBWINDOW_SETTITLEBAR(WIDGET_STRUCT_* w, int64_t height, int64_t textx) {
  SUBWINDOWDATA* d = dataOf(w);
  // One value out of range rejects both, silently. At the least height of 16 the 14 pixel buttons
  // keep one pixel above and below.
  if (!d || height < 16 || height > 64 || textx < 5 || textx > 128) return;
  d->TITLEBARHEIGHT = height;
  d->TITLETEXTX = textx;
  SUBWINDOW_APPLYBORDERSTYLE(w, d);
}

// The offset is added to the centred text position in paintTitle, so a positive value lowers the
// title.
bool SUBWINDOW_SETTITLETEXTYOFFSET(WIDGET_STRUCT_* w, int64_t offset) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d || offset < -16 || offset > 16) return false;
  d->TITLETEXTYOFFSET = offset;
  return true;
}

int64_t SUBWINDOW_GETCLIENTTOPINSET(const WIDGET_STRUCT_* w) { return dataOf(w) ? w->CLIENTINSETS[1] : 0; }

void SUBWINDOW_SETDIALOGSTYLE(WIDGET_STRUCT_* w) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return;
  THEME_INITDIALOG(d->OWNTHEME);
  // The theme lives inside the window's own record, which is why SUBWINDOW_DESTROY has to detach
  // it.
  w->THEME = &d->OWNTHEME;
  d->TITLEBARHEIGHT = 28;
  SUBWINDOW_APPLYBORDERSTYLE(w, d);
}

void SUBWINDOW_SETTHEME(WIDGET_STRUCT_* w, const THEMECOLORS& theme) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return;
  // The colours are copied into the record, so the window does not refer to the caller's object
  // afterwards.
  d->OWNTHEME = theme;
  w->THEME = &d->OWNTHEME;
}

void SUBWINDOW_SETMOVEPARENT(WIDGET_STRUCT_* w, int64_t flag) {
  if (SUBWINDOWDATA* d = dataOf(w)) d->MOVEPARENT = truth(flag);
}

bool SUBWINDOW_SETCLIENTCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  // An own client colour takes the place of the theme's in SUBWINDOW_RENDER until it is cleared.
  return ownColourSet(dataOf(w), &SUBWINDOWDATA::HASCLIENTCOLOR, &SUBWINDOWDATA::CLIENTCOLOR, colour);
}

bool SUBWINDOW_CLEARCLIENTCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &SUBWINDOWDATA::HASCLIENTCOLOR); }

bool SUBWINDOW_GETCLIENTCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &SUBWINDOWDATA::HASCLIENTCOLOR, &SUBWINDOWDATA::CLIENTCOLOR, colour);
}

// Band and text colour are set as a pair and used by the classic look only; the flat look takes
// its title colours from the theme.
bool SUBWINDOW_SETTITLECOLORS(WIDGET_STRUCT_* w, uint32_t band, uint32_t text) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  d->TITLEBANDCOLOR = band;
  d->TITLETEXTCOLOR = text;
  d->HASTITLECOLORS = -1;
  return true;
}

bool SUBWINDOW_CLEARTITLECOLORS(WIDGET_STRUCT_* w) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  d->HASTITLECOLORS = 0;
  return true;
}

bool SUBWINDOW_GETTITLECOLORS(const WIDGET_STRUCT_* w, uint32_t* band, uint32_t* text) {
  const SUBWINDOWDATA* d = dataOf(w);
  // Also false when no own colours are set, in which case the outputs are not written.
  if (!d || !d->HASTITLECOLORS) return false;
  *band = d->TITLEBANDCOLOR;
  *text = d->TITLETEXTCOLOR;
  return true;
}

bool SUBWINDOW_SETWINDOWSTATE(WIDGET_STRUCT_* w, int64_t state) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d || state < 0 || state > 2) return false;
  if (state == d->WINDOWSTATE) return true;
  // The rectangle is saved only when leaving the normal state. Going from normal to maximised to
  // minimised and back to normal therefore restores the original rectangle, not the maximised one.
  if (d->WINDOWSTATE == SUBWINDOW_NORMAL) {
    d->SAVEDX = w->X;
    d->SAVEDY = w->Y;
    d->SAVEDWIDTH = w->WIDTH;
    d->SAVEDHEIGHT = w->HEIGHT;
    d->HASSAVEDGEOMETRY = -1;
  }
  GUI_CANCELINPUT(w);
  int64_t cx, cy, cw, ch;
  SUBWINDOW_GETCONTAINERRECTANGLE(w, &cx, &cy, &cw, &ch);
  if (state == SUBWINDOW_NORMAL) {
    w->DISABLESDESCENDANTS = 0;
    if (d->HASSAVEDGEOMETRY) {
      w->X = d->SAVEDX;
      w->Y = d->SAVEDY;
      w->WIDTH = d->SAVEDWIDTH;
      w->HEIGHT = d->SAVEDHEIGHT;
    }
    // The container may have shrunk since the rectangle was saved: a saved width of 400 in a
    // container 300 wide comes back as 300. The size is settled before the position is clamped,
    // since the clamp depends on it.
    w->WIDTH = std::max<int64_t>(std::min(w->WIDTH, cw), 1);
    w->HEIGHT = std::max<int64_t>(std::min(w->HEIGHT, ch), 1);
    d->WINDOWSTATE = state;
    SUBWINDOW_CLAMPPOSITION(w);
  } else {
    w->DISABLESDESCENDANTS = state == SUBWINDOW_MINIMISED ? -1 : 0;
    // A minimised window disables its descendants, so a control inside it must not go on holding
    // the keyboard focus.
    if (state == SUBWINDOW_MINIMISED) SUBWINDOW_CLEARDESCENDANTFOCUS(w);
    // Must be set before the next call, which chooses the rectangle from WINDOWSTATE.
    d->WINDOWSTATE = state;
    SUBWINDOW_APPLYSTATEGEOMETRY(w, d, cx, cy, cw, ch);
  }
  d->DRAGGING = 0;
  d->RESIZING = 0;
  reapplyAnchors(w);
  GUI_SYNCHRONIZELAYOUT();
  GUI_BRINGTOFRONT(w);
  return true;
}

bool SUBWINDOW_GETWINDOWSTATE(const WIDGET_STRUCT_* w, int64_t* state) {
  *state = 0;
  const SUBWINDOWDATA* d = dataOf(w);
  if (!d) return false;
  *state = d->WINDOWSTATE;
  return true;
}

int64_t SUBWINDOW_ISRESIZING(const WIDGET_STRUCT_* w) {
  const SUBWINDOWDATA* d = dataOf(w);
  return d && d->RESIZING ? -1 : 0;
}

bool SUBWINDOW_GETTITLEBUTTONRECTANGLE(const WIDGET_STRUCT_* w, int64_t kind, int64_t* x, int64_t* y) {
  const SUBWINDOWDATA* d = dataOf(w);
  // The first slot starts 18 pixels from the right edge, so a narrower window has no room for even
  // one button.
  if (!d || d->BORDERSTYLE == SUBWINDOWBORDER_NONE || w->WIDTH < 18 || w->HEIGHT < 17) return false;
  const int64_t by = w->ABSY + (d->TITLEBARHEIGHT - BUTTONSIZE) / 2;
  // Slots are handed out from right to left as close, maximise, minimise, 16 pixels apart, and a
  // hidden button gives its slot to the next. With ABSX 100 and WIDTH 200 they start at 282, 266
  // and 250; without a close button, maximise takes 282.
  GUIWIDE slot = static_cast<GUIWIDE>(w->ABSX) + w->WIDTH - 18;
  if (d->CLOSEBUTTON) {
    if (kind == KIND_CLOSE) {
      *x = GUI_NARROW(slot);
      *y = by;
      return true;
    }
    slot -= 16;
  }
  if (kind == KIND_CLOSE) return false;
  if (d->MAXBUTTON) {
    // A slot must start at least one pixel inside the left edge. If maximise does not fit,
    // minimise, which lies further left, is refused with it.
    if (slot < static_cast<GUIWIDE>(w->ABSX) + 1) return false;
    if (kind == KIND_MAX) {
      *x = GUI_NARROW(slot);
      *y = by;
      return true;
    }
    slot -= 16;
  }
  if (kind != KIND_MIN || !d->MINBUTTON || d->WINDOWSTATE == SUBWINDOW_MINIMISED) return false;
  if (slot < static_cast<GUIWIDE>(w->ABSX) + 1) return false;
  *x = GUI_NARROW(slot);
  *y = by;
  return true;
}

void SUBWINDOW_UPDATE(WIDGET_STRUCT_* w) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return;
  // The container can change size at any time, so the rectangle is worked out again on each
  // update. When it changed, the gesture is cancelled and the pointer is not looked at until the
  // next update.
  if (d->WINDOWSTATE != SUBWINDOW_NORMAL) {
    int64_t cx, cy, cw, ch;
    SUBWINDOW_GETCONTAINERRECTANGLE(w, &cx, &cy, &cw, &ch);
    if (SUBWINDOW_APPLYSTATEGEOMETRY(w, d, cx, cy, cw, ch)) {
      reapplyAnchors(w);
      GUI_SYNCHRONIZELAYOUT();
      SUBWINDOW_CANCELINPUT(w);
      return;
    }
  }
  const int64_t px = INPUT_MOUSEX(), py = INPUT_MOUSEY();
  const bool held = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0;
  const int64_t top = w->CLIENTINSETS[1];
  // Content taller than the window gives it a scroll column 16 pixels wide near the right edge,
  // the same strip that paintClassic draws. A press there is used up and never reaches pressHeld.
  if (w->CONTENTHEIGHT > w->HEIGHT && held) {
    const GUIWIDE right = static_cast<GUIWIDE>(w->ABSX) + w->WIDTH;
    if (px >= right - 18 && px < right - 2 && py >= static_cast<GUIWIDE>(w->ABSY) + top &&
        py < static_cast<GUIWIDE>(w->ABSY) + w->HEIGHT - 2) {
      const int64_t track = w->HEIGHT - top - 2;
      if (track > 0) {
        // Maps the pointer's place on the track to the scroll range, multiplying before dividing
        // to keep precision. With HEIGHT 200, a top inset of 20 and CONTENTHEIGHT 500 the track is
        // 178, and a press 89 pixels down scrolls to 89 * 300 / 178 = 150.
        const GUIWIDE offset = (static_cast<GUIWIDE>(py) - w->ABSY - top) *
                               (static_cast<GUIWIDE>(w->CONTENTHEIGHT) - w->HEIGHT) / track;
        w->SCROLLY = GUI_NARROW(offset);
        SUBWINDOW_CANCELINPUT(w);
        GUI_SETFOCUS(nullptr);
        GUI_SYNCHRONIZELAYOUT();
      }
      return;
    }
  }
  if (held)
    pressHeld(w, d, px, py);
  else
    released(w, d, px, py);
}

// ---- painting ----

namespace {

void paintCloseGlyph(int64_t bx, int64_t by, uint32_t colour) {
  BACKEND_LINE(bx + 3, by + 3, bx + 10, by + 10, colour);
  BACKEND_LINE(bx + 10, by + 3, bx + 3, by + 10, colour);
}

void paintMinGlyph(int64_t bx, int64_t by, uint32_t colour) { BACKEND_LINE(bx + 3, by + 10, bx + 10, by + 10, colour); }

// The title, over the band of colour `band`: in a colour that reads against
// it, and ended with "..." before the first title button (or the frame) when
// it is longer than the band leaves it.
void paintTitle(const WIDGET_STRUCT_* w, const SUBWINDOWDATA* d, uint32_t colour, uint32_t band) {
  const int64_t ty = w->ABSY + (d->TITLEBARHEIGHT - BACKEND_GETTEXTHEIGHT()) / 2 + d->TITLETEXTYOFFSET;
  int64_t right = w->ABSX + w->WIDTH - 4;
  for (int64_t kind : {KIND_CLOSE, KIND_MAX, KIND_MIN}) {
    int64_t bx = 0, by = 0;
    // Each visible button pulls the limit left, so the leftmost one decides. With ABSX 100, WIDTH
    // 200, three buttons and the text at 5, the title runs from 105 to 246 and has 141 pixels.
    if (SUBWINDOW_GETTITLEBUTTONRECTANGLE(w, kind, &bx, &by)) right = std::min(right, bx - 4);
  }
  const int64_t left = w->ABSX + d->TITLETEXTX;
  BACKEND_PRINT(left, ty, BUTTON_READABLETEXTCOLOR(colour, band), GUI_FITTEXT(GUITEXT_VIEW(d->TITLE), right - left));
}

void paintFlat(const WIDGET_STRUCT_* w, const SUBWINDOWDATA* d, uint32_t client) {
  const uint32_t text = CURRENT_THEME.TITLETEXT;
  BACKEND_ROUNDRECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, 6, client, true);
  BACKEND_ROUNDRECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, 6, CURRENT_THEME.BORDER, false);
  if (w->WIDTH > 2 && d->TITLEBARHEIGHT > 1) {
    BACKEND_ROUNDRECT(w->ABSX + 1, w->ABSY + 1, w->WIDTH - 2, d->TITLEBARHEIGHT - 1, 5, CURRENT_THEME.TITLEFACE, true);
    // The rounded band would have round lower corners too; this rectangle squares them off and
    // ends on the same bottom line.
    if (d->TITLEBARHEIGHT > 6)
      BACKEND_RECT(w->ABSX + 1, w->ABSY + 6, w->WIDTH - 2, d->TITLEBARHEIGHT - 6, CURRENT_THEME.TITLEFACE, true);
  }
  paintTitle(w, d, text, CURRENT_THEME.TITLEFACE);
  int64_t bx, by;
  if (SUBWINDOW_GETTITLEBUTTONRECTANGLE(w, KIND_CLOSE, &bx, &by)) {
    // The highlight follows the pointer's position alone, whether or not a press is under way.
    const bool hot = SUBWINDOW_POINTINTITLEBUTTON(w, KIND_CLOSE, INPUT_MOUSEX(), INPUT_MOUSEY());
    if (hot) BACKEND_RECT(bx, by, BUTTONSIZE, BUTTONSIZE, 0xFFE81123u, true);
    paintCloseGlyph(bx, by, hot ? 0xFFFFFFFFu : text);
  }
  if (SUBWINDOW_GETTITLEBUTTONRECTANGLE(w, KIND_MAX, &bx, &by)) BACKEND_RECT(bx + 3, by + 3, 8, 8, text, false);
  if (SUBWINDOW_GETTITLEBUTTONRECTANGLE(w, KIND_MIN, &bx, &by)) paintMinGlyph(bx, by, text);
}

void paintClassic(const WIDGET_STRUCT_* w, const SUBWINDOWDATA* d, uint32_t client) {
  const int64_t x = w->ABSX, y = w->ABSY, wd = w->WIDTH, ht = w->HEIGHT;
  if (THEME_GETCLASSICSHADOW()) BACKEND_RECT(x + 3, y + 3, wd, ht, CURRENT_THEME.SHADOW, true);
  BACKEND_RECT(x, y, wd, ht, client, true);
  BACKEND_RECT(x, y, wd, ht, THEME_GETCLASSICCOLOR(2), false);
  // Each inner frame is drawn only if the window is large enough to leave it a positive size.
  if (wd > 2 && ht > 2) BACKEND_RECT(x + 1, y + 1, wd - 2, ht - 2, THEME_GETCLASSICCOLOR(1), false);
  if (d->BORDERSTYLE == SUBWINDOWBORDER_DOUBLE && wd > 4 && ht > 4)
    BACKEND_RECT(x + 2, y + 2, wd - 4, ht - 4, THEME_GETCLASSICCOLOR(2), false);
  const uint32_t band = d->HASTITLECOLORS ? d->TITLEBANDCOLOR : THEME_GETCOLOR(3);
  const uint32_t titletext = d->HASTITLECOLORS ? d->TITLETEXTCOLOR : THEME_GETCOLOR(4);
  const int64_t ix = wd > 4 ? 2 : 0, iy = ht > 2 ? 2 : 0;
  // The band starts two pixels down and is two shorter than the title bar, so it ends where the
  // client area begins: a 20 pixel bar fills rows 2 to 19.
  const int64_t bw = wd - 2 * ix, bh = std::min(d->TITLEBARHEIGHT - 2, ht - iy);
  if (bw >= 1 && bh >= 1) BACKEND_RECT(x + ix, y + iy, bw, bh, band, true);
  if (wd > 5 && ht > 4) paintTitle(w, d, titletext, band);
  for (int64_t kind : {KIND_CLOSE, KIND_MAX, KIND_MIN}) {
    int64_t bx, by;
    if (!SUBWINDOW_GETTITLEBUTTONRECTANGLE(w, kind, &bx, &by)) continue;
    BACKEND_RECT(bx, by, BUTTONSIZE, BUTTONSIZE, CURRENT_THEME.FACE, true);
    BACKEND_RECT(bx, by, BUTTONSIZE, BUTTONSIZE, CURRENT_THEME.BORDER, false);
    const uint32_t glyph = CURRENT_THEME.TEXT;
    if (kind == KIND_CLOSE) {
      paintCloseGlyph(bx, by, glyph);
    } else if (kind == KIND_MIN) {
      paintMinGlyph(bx, by, glyph);
    } else if (d->WINDOWSTATE == SUBWINDOW_MAXIMISED) {
      // Two overlapping squares show that the button will restore the window.
      BACKEND_RECT(bx + 3, by + 5, 7, 6, glyph, false);
      BACKEND_RECT(bx + 5, by + 3, 6, 6, glyph, false);
    } else {
      BACKEND_RECT(bx + 3, by + 3, 8, 8, glyph, false);
    }
  }
  if (d->WINDOWSTATE == SUBWINDOW_NORMAL && d->BORDERSTYLE == SUBWINDOWBORDER_SIZABLE && wd > 11 && ht > 11) {
    const int64_t gx = x + wd - 3, gy = y + ht - 3;
    // For k = 0 the line is a single point in the corner; 4 and 8 give the two diagonals. All of
    // it lies within the 12 pixel area that SUBWINDOW_POINTINRESIZEGRIP accepts.
    for (int64_t k : {0, 4, 8}) BACKEND_LINE(gx - k, gy, gx, gy - k, THEME_GETCOLOR(0));
  }
  if (w->CONTENTHEIGHT > ht) {
    const int64_t top = y + w->CLIENTINSETS[1], track = ht - w->CLIENTINSETS[1] - 2;
    if (track > 0) {
      BACKEND_RECT(x + wd - 18, top, 16, track, CURRENT_THEME.SHADOW, true);
      // The thumb is to the track as the window height is to the content. With height 200, track
      // 178 and content 500 it is 71 pixels, and a SCROLLY of 150 puts it 53 below the top. The
      // enclosing test keeps both divisors above zero.
      int64_t thumb = GUI_NARROW(static_cast<GUIWIDE>(ht) * track / w->CONTENTHEIGHT);
      // The track limit is applied last, so on a very short track it wins over the 16 pixel
      // minimum.
      thumb = std::min<int64_t>(std::max<int64_t>(thumb, 16), track);
      const int64_t thumbtop = GUI_NARROW(static_cast<GUIWIDE>(top) + static_cast<GUIWIDE>(track - thumb) *
                                                                          w->SCROLLY / (w->CONTENTHEIGHT - ht));
      BACKEND_RECT(x + wd - 16, thumbtop, 12, thumb, CURRENT_THEME.FACE, true);
    }
  }
}

}  // namespace

void SUBWINDOW_RENDER(WIDGET_STRUCT_* w) {
  const SUBWINDOWDATA* d = dataOf(w);
  if (!d || w->WIDTH < 1 || w->HEIGHT < 1) return;
  const uint32_t client = d->HASCLIENTCOLOR ? d->CLIENTCOLOR : THEME_GETCOLOR(1);
  // A borderless window is just its client fill, except when minimised: then it gets a title bar
  // so that it can be seen and dragged.
  if (d->BORDERSTYLE == SUBWINDOWBORDER_NONE && d->WINDOWSTATE != SUBWINDOW_MINIMISED)
    BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, client, true);
  else if (CURRENT_THEME.STYLE == THEMESTYLEFLAT)
    paintFlat(w, d, client);
  else
    paintClassic(w, d, client);
  // Drawn last, or the client fill would cover the text.
  SUBWINDOW_RENDERTEXT(w, d);
}

// ---- the text grid ----

bool SUBWINDOW_SETTEXTGRID(WIDGET_STRUCT_* w, int64_t columns, int64_t rows, int64_t cellwidth, int64_t cellheight,
                           int64_t paddingx, int64_t paddingy) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d || columns < 0 || columns > TEXTSURFACE_MAXCOUNT || rows < 0 || rows > TEXTSURFACE_MAXCOUNT ||
      cellwidth < 1 || cellwidth > 256 || cellheight < 1 || cellheight > 256 || paddingx < 0 || paddingx > 65536 ||
      paddingy < 0 || paddingy > 65536)
    return false;
  // Existing cells are resized before any field changes, so a failure leaves the old grid settings
  // whole. While there are no cells only the size is noted, and the first write makes them.
  if (d->TEXTGRID.CELLS && !TEXTSURFACE_RESIZE(d->TEXTGRID, columns, rows)) return false;
  d->TEXTCOLUMNS = columns;
  d->TEXTROWS = rows;
  d->CELLWIDTH = cellwidth;
  d->CELLHEIGHT = cellheight;
  d->TEXTPADDINGX = paddingx;
  d->TEXTPADDINGY = paddingy;
  return true;
}

int64_t SUBWINDOW_WRITETEXTBYTE(WIDGET_STRUCT_* w, int64_t column, int64_t row, int64_t character,
                                uint32_t foreground, uint32_t background) {
  SUBWINDOWDATA* d = dataOf(w);
  if (!d) return 0;
  // A position outside the grid answers -1, which a caller can tell from the 0 given for a wrong
  // widget or a failed resize.
  if (column < 0 || column >= d->TEXTCOLUMNS || row < 0 || row >= d->TEXTROWS) return -1;
  if (!TEXTSURFACE_RESIZE(d->TEXTGRID, d->TEXTCOLUMNS, d->TEXTROWS)) return 0;
  return TEXTSURFACE_WRITEBYTE(d->TEXTGRID, column, row, character, foreground, background);
}

int64_t SUBWINDOW_READTEXTCELL(const WIDGET_STRUCT_* w, int64_t column, int64_t row, TEXTSURFACECELL* cell) {
  const SUBWINDOWDATA* d = dataOf(w);
  return d ? TEXTSURFACE_READCELL(d->TEXTGRID, column, row, cell) : 0;
}

void SUBWINDOW_CLEARTEXT(WIDGET_STRUCT_* w) {
  if (SUBWINDOWDATA* d = dataOf(w)) TEXTSURFACE_CLEAR(d->TEXTGRID);
}

void SUBWINDOW_RENDERTEXT(WIDGET_STRUCT_* w, const SUBWINDOWDATA* d) {
  // Nothing is drawn until a first write has made the cells.
  if (!d || !d->TEXTGRID.CELLS || d->CELLWIDTH < 1 || d->CELLHEIGHT < 1) return;
  constexpr GUIWIDE LIMIT = 1000000;
  const GUIWIDE x = static_cast<GUIWIDE>(w->ABSX) + w->CLIENTINSETS[0] + d->TEXTPADDINGX;
  const GUIWIDE y = static_cast<GUIWIDE>(w->ABSY) + w->CLIENTINSETS[1] + d->TEXTPADDINGY;
  const GUIWIDE width =
      static_cast<GUIWIDE>(w->WIDTH) - w->CLIENTINSETS[0] - w->CLIENTINSETS[2] - 2 * static_cast<GUIWIDE>(d->TEXTPADDINGX);
  const GUIWIDE height = static_cast<GUIWIDE>(w->HEIGHT) - w->CLIENTINSETS[1] - w->CLIENTINSETS[3] -
                         2 * static_cast<GUIWIDE>(d->TEXTPADDINGY);
  // Positions beyond a million pixels either way are skipped, as is a text area that insets and
  // padding have used up.
  if (x < -LIMIT || x > LIMIT || y < -LIMIT || y > LIMIT || width < 1 || height < 1) return;
  // The client rectangle, within the clip in force.
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  const GUIWIDE l = std::max<GUIWIDE>(x, cx), t = std::max<GUIWIDE>(y, cy);
  const GUIWIDE r = std::min<GUIWIDE>(x + width, static_cast<GUIWIDE>(cx) + cw);
  const GUIWIDE b = std::min<GUIWIDE>(y + height, static_cast<GUIWIDE>(cy) + ch);
  // Leaves before the clip is changed, so there is nothing to reset on this path.
  if (r <= l || b <= t) return;
  BACKEND_SETCLIP(GUI_NARROW(l), GUI_NARROW(t), GUI_NARROW(r - l), GUI_NARROW(b - t));
  // The grid is drawn from its own origin, not from the clipped corner, so text partly out of view
  // is cut off instead of shifted.
  TEXTSURFACE_RENDER(d->TEXTGRID, GUI_NARROW(x), GUI_NARROW(y), d->CELLWIDTH, d->CELLHEIGHT);
  BACKEND_RESETCLIP();
}
