// Responsive windows and soft-keyboard regions.
#include "gui/core/responsivewindows.h"

#include <algorithm>

#include "gui/core/damage.h"
#include "gui/core/update.h"
#include "gui/core/wide.h"
#include "gui/core/widget.h"
#include "platform/clock.h"
#include "platform/responsive.h"

// Shrinks parentless windows that exceed the viewport, pans the layout so the focused text entry
// clears the on-screen keyboard, and reports the visible rectangles of text entries to the
// backend. An update pass fits the windows first and then resolves the layout, because the focus
// step reads the absolute positions which that resolution writes. When the focus step returns
// true, GUI_RESPONSIVEPANY or a window's SCROLLY has changed and reaches the widgets with another
// resolution. Publishing runs at the end of each GUI_RESOLVELAYOUT, so it works on fresh
// coordinates. The integer flags hold -1 for true and 0 for false.
int64_t GUI_RESPONSIVEWINDOWS = 0;
int64_t GUI_RESPONSIVEPANY = 0;
int64_t GUI_KEYBOARDVIEWPORTBEFORE = 0, GUI_KEYBOARDVIEWPORTBEFOREWIDTH = 0;
int64_t GUI_KEYBOARDVIEWPORTCANDIDATE = 0, GUI_KEYBOARDVIEWPORTCANDIDATEWIDTH = 0;
double GUI_KEYBOARDVIEWPORTCANDIDATEAT = 0;
int64_t GUI_KEYBOARDWASACTIVE = 0, GUI_KEYBOARDVIEWPORTRESERVED = 0;
uint64_t GUI_SOFTKEYBOARDREGIONSHASH = 0;
int64_t GUI_SOFTKEYBOARDREGIONSVALID = 0;

// GUI_RESPONSIVEPANY is left alone here. The next focus step recomputes it, and gets 0 while the
// switch is off.
bool GUI_SETRESPONSIVEWINDOWS(bool on) {
  GUI_RESPONSIVEWINDOWS = on ? -1 : 0;
  GUI_KEYBOARDVIEWPORTBEFORE = GUI_KEYBOARDVIEWPORTBEFOREWIDTH = 0;
  GUI_KEYBOARDWASACTIVE = 0;
  GUI_KEYBOARDVIEWPORTCANDIDATE = GUI_KEYBOARDVIEWPORTCANDIDATEWIDTH = 0;
  GUI_KEYBOARDVIEWPORTCANDIDATEAT = 0;
  GUI_KEYBOARDVIEWPORTRESERVED = 0;
  return on;
}

// The walk starts at the parent of w, so a window does not descend from itself and is not scaled
// as one of its own children.
static bool descendsFrom(WIDGET_STRUCT_* w, WIDGET_STRUCT_* window) {
  return GUI_WALKPARENTS(w, false, [&](WIDGET_STRUCT_* a) { return a == window; }) == GUIWALK_STOPPED;
}

// value * numerator / denominator, truncated, held to the int64 range.
static int64_t scaled(int64_t value, int64_t numerator, int64_t denominator) {
  return GUI_NARROW(static_cast<GUIWIDE>(value) * numerator / denominator);
}

void GUI_RESPONSIVEWINDOWSLAYOUT() {
  const int64_t vw = GUI_VIEWPORTWIDTH, vh = GUI_VIEWPORTHEIGHT;
  if (!GUI_RESPONSIVEWINDOWS || vw < 2 || vh < 2) return;
  for (WIDGET_STRUCT_* win = WIDGET_LIST_HEAD; win; win = win->NEXT) {
    // A popup painted over the whole screen (a menu) keeps itself on screen
    // with its own viewport; fitting would stretch and move it and its submenus.
    if (!win->ISWINDOW || win->PARENT || win->UNCLIPPED) continue;
    // The size is saved once, the first time the window is too large, and FITTED then stays set.
    // Later passes compute from the saved size, so shrinking does not compound and a larger
    // viewport brings the old size back.
    if (!win->FITTED && (win->WIDTH > vw || win->HEIGHT > vh)) {
      win->FITTED = -1;
      win->FITBASEWIDTH = win->WIDTH;
      win->FITBASEHEIGHT = win->HEIGHT;
    }
    if (!win->FITTED || win->FITBASEWIDTH <= 0) continue;
    win->WIDTH = std::min(win->FITBASEWIDTH, vw);
    win->HEIGHT = std::min(win->FITBASEHEIGHT, vh);
    win->X = (vw - win->WIDTH) / 2;
    win->Y = (vh - win->HEIGHT) / 2;
    win->CONTENTHEIGHT = win->FITBASEHEIGHT;
    const int64_t overflow = win->CONTENTHEIGHT - win->HEIGHT;
    // When the viewport grows until nothing overflows, the upper bound drops to 0 or below and the
    // window returns to the top of its content.
    win->SCROLLY = std::max<int64_t>(std::min(win->SCROLLY, overflow), 0);
    // With overflow the right inset grows by 16, from 2 to 18, and the width shared out to the
    // descendants below shrinks by the same 16.
    win->CLIENTINSETS[2] = overflow > 0 ? 18 : 2;
    const int64_t available = overflow > 0 ? win->WIDTH - 16 : win->WIDTH;
    for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) {
      if (!descendsFrom(q, win)) continue;
      if (!q->FITTED) {
        q->FITTED = -1;
        q->FITBASEX = q->X;
        q->FITBASEWIDTH = q->WIDTH;
      }
      // X is relative to the parent, so one factor suits every depth. With a saved window width of
      // 800, a viewport of 400 and overflow, 384 is available: a child at 100 with width 200 goes
      // to 48 with width 96. Y and HEIGHT are not scaled; vertical excess is scrolled instead.
      q->X = scaled(q->FITBASEX, available, win->FITBASEWIDTH);
      q->WIDTH = scaled(q->FITBASEWIDTH, available, win->FITBASEWIDTH);
      if (q->WIDTH < 1) q->WIDTH = 1;
    }
  }
}

// Gives the upward shift that puts the bottom of the entry 4 above top. For y 500, height 30 and
// top 400 that is 134. The shift is capped at y, so an entry taller than the free space keeps its
// upper edge on screen: y 100, height 400 and top 200 need 304 but get 100.
int64_t GUI_RESPONSIVEPANFORFOCUS(int64_t y, int64_t height, int64_t top) {
  if (y <= 0 || height <= 0 || top <= 0) return 0;
  const GUIWIDE d = static_cast<GUIWIDE>(y) + height - top + 4;
  if (d <= 0) return 0;
  return GUI_NARROW(std::min<GUIWIDE>(std::min<GUIWIDE>(y, d), 2147483647));
}

// The call is made even without a keyboard, because that path records the stable viewport size and
// takes the pan back to 0. A top of -1 means that the edge of the keyboard is not known.
bool GUI_RESPONSIVEFOCUSVISIBLE() {
  WIDGET_STRUCT_* f = WIDGET_FOCUS;
  if (GUI_RESPONSIVEWINDOWS && f && f->WANTSSOFTKEYBOARD) {
    const bool active = BACKEND_SOFTKEYBOARDACTIVE();
    const bool pending = BACKEND_SOFTKEYBOARDPENDING();
    if (active)
      return GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(true, BACKEND_SOFTKEYBOARDMAYOVERLAP(), pending,
                                                   BACKEND_SOFTKEYBOARDOCCLUSIONTOP());
    return GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(false, false, pending, -1);
  }
  return GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(false, false, false, -1);
}

bool GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(bool shown, bool mayoverlap, bool pending, int64_t top) {
  const int64_t oldpan = GUI_RESPONSIVEPANY;
  const int64_t vw = GUI_VIEWPORTWIDTH, vh = GUI_VIEWPORTHEIGHT;
  WIDGET_STRUCT_* f = WIDGET_FOCUS;
  WIDGET_STRUCT_* root = nullptr;
  // The root stays null when the parent chain is too deep to reach its top; pan and scrolling are
  // then both skipped.
  if (f) {
    WIDGET_STRUCT_* last = f;
    if (GUI_WALKPARENTS(f, true, [&](WIDGET_STRUCT_* a) {
          last = a;
          return false;
        }) == GUIWALK_TOP)
      root = last;
  }

  if (!shown) {
    const double now = BACKEND_CLOCK();
    // A size becomes the keyboard-free baseline after it has held for 0.25 seconds with no
    // keyboard pending, so a viewport in the middle of a resize is not taken. A clock that has
    // gone backwards, as at midnight, restarts the wait.
    if (vh != GUI_KEYBOARDVIEWPORTCANDIDATE || vw != GUI_KEYBOARDVIEWPORTCANDIDATEWIDTH ||
        now < GUI_KEYBOARDVIEWPORTCANDIDATEAT) {
      GUI_KEYBOARDVIEWPORTCANDIDATE = vh;
      GUI_KEYBOARDVIEWPORTCANDIDATEWIDTH = vw;
      GUI_KEYBOARDVIEWPORTCANDIDATEAT = now;
    } else if (!pending && now - GUI_KEYBOARDVIEWPORTCANDIDATEAT >= 0.25) {
      GUI_KEYBOARDVIEWPORTBEFORE = vh;
      GUI_KEYBOARDVIEWPORTBEFOREWIDTH = vw;
      GUI_KEYBOARDVIEWPORTRESERVED = 0;
    }
    GUI_KEYBOARDWASACTIVE = 0;
  } else if (!GUI_KEYBOARDWASACTIVE) {
    // The keyboard came up before any size had settled, so the current viewport has to serve as
    // the baseline.
    if (GUI_KEYBOARDVIEWPORTBEFORE < 1) {
      GUI_KEYBOARDVIEWPORTBEFORE = vh;
      GUI_KEYBOARDVIEWPORTBEFOREWIDTH = vw;
    }
    GUI_KEYBOARDWASACTIVE = -1;
  }

  int64_t pan = 0;
  if (shown && GUI_RESPONSIVEWINDOWS && root && f->WANTSSOFTKEYBOARD) {
    const int64_t b = GUI_KEYBOARDVIEWPORTBEFORE;
    // A loss of at least a quarter of the baseline height, or of the entry's height if larger,
    // counts as room already made for the keyboard: from 800 to 500 is 300 against 200. If the
    // width differs the heights are not comparable, and the earlier answer is kept.
    const int64_t minimum = std::max(b / 4, f->HEIGHT);
    if (GUI_KEYBOARDVIEWPORTBEFOREWIDTH == vw) GUI_KEYBOARDVIEWPORTRESERVED = b - vh >= minimum ? -1 : 0;
    if (top == vh) GUI_KEYBOARDVIEWPORTRESERVED = -1;
    int64_t effective = vh;
    bool real = false;
    if (top >= 0 && top < vh) {
      effective = top;
      real = true;
    } else if (top < 0 && mayoverlap && !GUI_KEYBOARDVIEWPORTRESERVED &&
               (b - vh < minimum || vw != GUI_KEYBOARDVIEWPORTBEFOREWIDTH)) {
      // The keyboard may cover the entry but its edge is unknown, so just the entry's height plus
      // 12 is assumed free. An entry of height 24 gives 36, and the pan becomes y - 8, which
      // leaves the entry 8 below the top of the screen.
      const GUIWIDE below = static_cast<GUIWIDE>(f->HEIGHT) + 12;
      effective = below > 0 && below < vh ? GUI_NARROW(below) : vh;
      real = true;
    }
    // ABSY already has the old pan subtracted, so it is added back first; otherwise the result
    // would swing between passes. Without a keyboard edge, known or assumed, a root that is a
    // window is not panned.
    if (real || !root->ISWINDOW)
      pan = GUI_RESPONSIVEPANFORFOCUS(GUI_NARROW(static_cast<GUIWIDE>(f->ABSY) + oldpan), f->HEIGHT, effective);
  }
  GUI_RESPONSIVEPANY = pan;
  if (pan != oldpan) GUI_INVALIDATEALL();

  bool scrolled = false;
  if (GUI_RESPONSIVEWINDOWS && root && root != f && root->ISWINDOW && root->HEIGHT < root->CONTENTHEIGHT) {
    const int64_t before = root->SCROLLY;
    // Both positions carry the same pan, so it cancels out and r is the entry's offset inside the
    // window at the current scroll. In a window 300 high, an entry at 310 with height 20 and
    // scroll 0 gives a scroll of 38, which ends it 8 above the lower edge.
    const GUIWIDE r = static_cast<GUIWIDE>(f->ABSY) - root->ABSY;
    const int64_t inset = root->CLIENTINSETS[1];
    GUIWIDE scroll = root->SCROLLY;
    if (r < static_cast<GUIWIDE>(inset) + 8) scroll = r + scroll - inset - 8;
    if (static_cast<GUIWIDE>(root->HEIGHT) - 8 < r + f->HEIGHT) scroll += r + f->HEIGHT - root->HEIGHT + 8;
    const GUIWIDE most = static_cast<GUIWIDE>(root->CONTENTHEIGHT) - root->HEIGHT;
    root->SCROLLY = GUI_NARROW(std::max<GUIWIDE>(std::min(scroll, most), 0));
    scrolled = root->SCROLLY != before;
  }
  return pan != oldpan || scrolled;
}

// Intersects the widget with its clipping ancestors and the viewport. The edges are held in the
// wide type so that sums of coordinates do not overflow. The outputs are written only on success.
bool GUI_GETSOFTKEYBOARDREGION(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  if (!w || !w->WANTSSOFTKEYBOARD || !w->FOCUSABLE || !w->EFFECTIVEVISIBLE || !w->EFFECTIVEENABLED ||
      w->WIDTH < 1 || w->HEIGHT < 1)
    return false;
  GUIWIDE left = w->ABSX, top = w->ABSY;
  GUIWIDE right = left + w->WIDTH, bottom = top + w->HEIGHT;
  if (!w->UNCLIPPED) {
    const GUIPARENTWALKEND end = GUI_WALKPARENTS(w, false, [&](WIDGET_STRUCT_* a) {
      if (!a->CLIPCHILDREN) return false;
      left = std::max<GUIWIDE>(left, static_cast<GUIWIDE>(a->ABSX) + a->CLIENTINSETS[0]);
      top = std::max<GUIWIDE>(top, static_cast<GUIWIDE>(a->ABSY) + a->CLIENTINSETS[1]);
      right = std::min<GUIWIDE>(right, static_cast<GUIWIDE>(a->ABSX) + a->WIDTH - a->CLIENTINSETS[2]);
      bottom = std::min<GUIWIDE>(bottom, static_cast<GUIWIDE>(a->ABSY) + a->HEIGHT - a->CLIENTINSETS[3]);
      return false;
    });
    if (end == GUIWALK_TOODEEP) return false;
  }
  left = std::max<GUIWIDE>(left, 0);
  top = std::max<GUIWIDE>(top, 0);
  right = std::min<GUIWIDE>(right, GUI_VIEWPORTWIDTH);
  bottom = std::min<GUIWIDE>(bottom, GUI_VIEWPORTHEIGHT);
  if (left >= right || top >= bottom) return false;
  *x = GUI_NARROW(left);
  *y = GUI_NARROW(top);
  *width = GUI_NARROW(right - left);
  *height = GUI_NARROW(bottom - top);
  return true;
}

uint64_t GUI_SOFTKEYBOARDREGIONSHASHOF(const int64_t (*regions)[4], int64_t count) {
  constexpr uint64_t prime = 0x100000001B3ull;
  uint64_t hash = 0xCBF29CE484222325ull;
  for (int64_t i = 0; i < count; ++i)
    for (int k = 0; k < 4; ++k) hash = (hash ^ static_cast<uint64_t>(regions[i][k])) * prime;
  return (static_cast<uint64_t>(count) ^ hash) * prime;
}

void GUI_PUBLISHSOFTKEYBOARDREGIONS() {
  int64_t regions[GUI_MAXSOFTKEYBOARDREGIONS][4];
  int64_t count = 0;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q && count < GUI_MAXSOFTKEYBOARDREGIONS; q = q->NEXT) {
    if (!q->WANTSSOFTKEYBOARD) continue;
    // The slot is kept only when the widget has a visible region; otherwise the next widget
    // overwrites it. Past the limit, widgets later in the list are left out.
    int64_t* r = regions[count];
    if (GUI_GETSOFTKEYBOARDREGION(q, &r[0], &r[1], &r[2], &r[3])) ++count;
  }
  const uint64_t hash = GUI_SOFTKEYBOARDREGIONSHASHOF(regions, count);
  // Layouts are resolved several times in a pass, so an unchanged set is not sent to the backend
  // again.
  if (GUI_SOFTKEYBOARDREGIONSVALID && hash == GUI_SOFTKEYBOARDREGIONSHASH) return;
  BACKEND_CLEARSOFTKEYBOARDREGIONS();
  for (int64_t i = 0; i < count; ++i)
    BACKEND_SETSOFTKEYBOARDREGION(regions[i][0], regions[i][1], regions[i][2], regions[i][3]);
  GUI_SOFTKEYBOARDREGIONSHASH = hash;
  GUI_SOFTKEYBOARDREGIONSVALID = -1;
}

void GUI_INVALIDATESOFTKEYBOARDREGIONS() { GUI_SOFTKEYBOARDREGIONSVALID = 0; }
