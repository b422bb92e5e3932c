// The responsive display, on-screen keyboard and device queries (see
// responsive.h). The host answers through host.h; a host that reports
// nothing gives the neutral answers.
#include "platform/responsive.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/host.h"

// Fits the logical canvas to the window page and keeps track of the on-screen keyboard, taking
// what it needs from the optional callbacks of the window host. The poll derives a canvas size
// from page size, DPI and the configured limits, then turns the keyboard's top edge into a reduced
// layout height. The flags and limits here are shared state: the setters only store them, and the
// poll applies them on its next run. Most keyboard functions act only in window display mode and
// otherwise return a neutral answer.
int64_t BACKEND_RESPONSIVEDISPLAY = 0;
int64_t BACKEND_MINIMUMLOGICALWIDTH = 0, BACKEND_MINIMUMLOGICALHEIGHT = 0;
int64_t BACKEND_MAXIMUMLOGICALWIDTH = 0, BACKEND_MAXIMUMLOGICALHEIGHT = 0;
int64_t BACKEND_KEYBOARDSHOWPENDING = 0;
BACKENDKEYBOARDREQUESTPROC BACKEND_KEYBOARDREQUESTHANDLER = nullptr;

static bool plausibleSize(int64_t w, int64_t h) {
  // Both sides are bounded before they are multiplied, so the product cannot overflow. The area
  // limit is separate: 8192 by 1024 just passes, 8192 by 8192 does not.
  return w >= 2 && h >= 2 && w <= 8192 && h <= 8192 && w * h <= 8388608;
}

// The keyboard state as the host reports it; false when it reports nothing.
static bool hostKeyboard(int64_t* state, int64_t* available, int64_t* top, int64_t* height) {
  *state = 0;
  *available = 0;
  *top = 0;
  *height = 0;
  const HOSTDRIVER* host = HOST_WINDOWHOST();
  // A callback that fails may already have written some of its outputs, so they are zeroed again
  // for the caller.
  if (!host->KEYBOARDSTATE || !host->KEYBOARDSTATE(state, available, top, height)) {
    *state = *available = *top = *height = 0;
    return false;
  }
  return *available != 0;
}

void BACKEND_SETRESPONSIVEDISPLAY(bool on) {
  BACKEND_RESPONSIVEDISPLAY = on ? -1 : 0;
  BACKEND_LAYOUTHEIGHT = 0;
  BACKEND_KEYBOARDSHOWPENDING = 0;
}

void BACKEND_SETRESPONSIVEMINIMUMSIZE(int64_t width, int64_t height) {
  // Zero means no limit. Each dimension is checked alone, so a bad width does not discard a good
  // height.
  BACKEND_MINIMUMLOGICALWIDTH = (width >= 2 && width <= 32767) ? width : 0;
  BACKEND_MINIMUMLOGICALHEIGHT = (height >= 2 && height <= 32767) ? height : 0;
}

void BACKEND_SETRESPONSIVEMAXIMUMSIZE(int64_t width, int64_t height) {
  BACKEND_MAXIMUMLOGICALWIDTH = (width >= 2 && width <= 32767) ? width : 0;
  BACKEND_MAXIMUMLOGICALHEIGHT = (height >= 2 && height <= 32767) ? height : 0;
}

// A canvas dimension kept to the maximum, never below the minimum.
static int64_t keptToMaximum(int64_t logical, int64_t maximum, int64_t minimum) {
  // A maximum below 2 is unset. If the limits conflict, the minimum wins: logical 1000 with
  // maximum 600 and minimum 800 gives 800.
  if (maximum < 2 || logical <= maximum) return logical;
  return maximum > minimum ? maximum : minimum;
}

// Returns true when the canvas size or the layout height differs from the last poll, and false
// without touching either when the mode is off, there is no window, or the size is implausible.
bool BACKEND_POLLRESPONSIVEDISPLAY() {
  if (!BACKEND_RESPONSIVEDISPLAY || BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return false;
  int64_t mw = 0, mh = 0, dpi = 0, fourth = 0;
  const HOSTDRIVER* host = HOST_WINDOWHOST();
  // Clearing dpi as well makes the scale factor below fall back to 1.0.
  if (!host->METRICS || !host->METRICS(&mw, &mh, &dpi, &fourth)) mw = mh = dpi = 0;
  int64_t sw = 0, sh = 0;
  PAGE_INFO(&sw, &sh, nullptr);
  int64_t w = mw, h = mh;
  if (w < 2 || h < 2) {
    w = sw;
    h = sh;
  }
  if (!plausibleSize(w, h)) return false;
  // From here the page (the screen) is what the canvas is mapped onto.
  const double f = (dpi >= 72 && dpi <= 1920) ? static_cast<double>(dpi) / 96.0 : 1.0;
  // A 1920 by 1080 page at 192 DPI gives f = 2 and a canvas of 960 by 540.
  int64_t lw = static_cast<int64_t>(std::floor(static_cast<double>(sw) / f));
  int64_t lh = static_cast<int64_t>(std::floor(static_cast<double>(sh) / f));
  if (lw < BACKEND_MINIMUMLOGICALWIDTH) lw = BACKEND_MINIMUMLOGICALWIDTH;
  if (lh < BACKEND_MINIMUMLOGICALHEIGHT) lh = BACKEND_MINIMUMLOGICALHEIGHT;
  if (lw <= 1) lw = 2;
  if (lh <= 1) lh = 2;
  // A canvas kept smaller than the window keeps the window's scale (the
  // smaller of the two ways, so that nothing is stretched) and stands in the
  // middle of the page; any other canvas covers the page.
  const int64_t fullw = lw, fullh = lh;
  lw = keptToMaximum(lw, BACKEND_MAXIMUMLOGICALWIDTH, BACKEND_MINIMUMLOGICALWIDTH);
  lh = keptToMaximum(lh, BACKEND_MAXIMUMLOGICALHEIGHT, BACKEND_MINIMUMLOGICALHEIGHT);
  if (lw == fullw && lh == fullh) {
    BACKEND_SETVIEWBOX(0, 0, 0, 0);
  } else {
    // With that 960 by 540 canvas and a maximum width of 800, scale is 2, the view is 1600 by
    // 1080, and it starts at x = 160.
    const double scale = std::min(static_cast<double>(sw) / static_cast<double>(fullw),
                                  static_cast<double>(sh) / static_cast<double>(fullh));
    const int64_t vw = std::max<int64_t>(2, std::min<int64_t>(sw, static_cast<int64_t>(static_cast<double>(lw) * scale)));
    const int64_t vh = std::max<int64_t>(2, std::min<int64_t>(sh, static_cast<int64_t>(static_cast<double>(lh) * scale)));
    BACKEND_SETVIEWBOX((sw - vw) / 2, (sh - vh) / 2, vw, vh);
  }
  // Compared before the globals are overwritten, or a size change would go unnoticed.
  bool changed = lw != ZIBGUI_NAV_LOGICAL_W || lh != ZIBGUI_NAV_LOGICAL_H;
  ZIBGUI_NAV_LOGICAL_W = lw;
  ZIBGUI_NAV_LOGICAL_H = lh;
  // Must follow the assignment of ZIBGUI_NAV_LOGICAL_H, which the occlusion query uses to scale
  // its result.
  const int64_t top = BACKEND_SOFTKEYBOARDOCCLUSIONTOP();
  int64_t layout = 0;
  // Zero stands for an unobstructed canvas, so a keyboard reaching row 0 or 1 is stored as 2. A
  // top at or below the canvas bottom counts as unobstructed.
  if (top >= 0 && top < lh) layout = top <= 1 ? 2 : top;
  if (layout != BACKEND_LAYOUTHEIGHT) changed = true;
  BACKEND_LAYOUTHEIGHT = layout;
  BACKEND_NAVIGATIONCLIP(0, 0, lw - 1, lh - 1);
  return changed;
}

void BACKEND_SETSOFTKEYBOARD(bool show) {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return;
  // Recorded before anyone is asked, and kept until BACKEND_SOFTKEYBOARDACTIVE sees an answer. A
  // registered handler replaces the host call entirely.
  BACKEND_KEYBOARDSHOWPENDING = show ? -1 : 0;
  if (BACKEND_KEYBOARDREQUESTHANDLER) {
    BACKEND_KEYBOARDREQUESTHANDLER(show);
    return;
  }
  const HOSTDRIVER* host = HOST_WINDOWHOST();
  if (host->SHOWKEYBOARD) host->SHOWKEYBOARD(show);
}

bool BACKEND_SOFTKEYBOARDPENDING() {
  return BACKEND_HEADLESSACTIVE == BACKENDDISPLAYWINDOW && BACKEND_KEYBOARDSHOWPENDING != 0;
}

// Not a pure query: it also ends a pending request. A keyboard that is available but still in
// state 0 leaves the request pending.
bool BACKEND_SOFTKEYBOARDACTIVE() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return false;
  int64_t state = 0, available = 0, top = 0, height = 0;
  const bool info = hostKeyboard(&state, &available, &top, &height);
  // The request is answered either way: by a keyboard or by no information.
  if (!info || state != 0) BACKEND_KEYBOARDSHOWPENDING = 0;
  return info && state != 0;
}

bool BACKEND_SOFTKEYBOARDMAYOVERLAP() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return false;
  int64_t state = 0, available = 0, top = 0, height = 0;
  if (!hostKeyboard(&state, &available, &top, &height) || state == HOSTKEYBOARDHIDDEN) return false;
  // In this state only a floating keyboard can cover the page; a host that cannot tell its mode
  // counts as not overlapping.
  if (state == HOSTKEYBOARDSHOWNBYMODE) {
    const HOSTDRIVER* host = HOST_WINDOWHOST();
    return host->KEYBOARDMODE && host->KEYBOARDMODE() == HOSTKEYBOARDFLOATS;
  }
  return true;
}

int64_t BACKEND_SOFTKEYBOARDOCCLUSIONTOP() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return -1;
  int64_t state = 0, available = 0, top = 0, height = 0;
  if (!hostKeyboard(&state, &available, &top, &height) || state == HOSTKEYBOARDHIDDEN) return -1;
  if (top < 0 || height < 0 || (height == 0 && state != HOSTKEYBOARDSHOWN)) return -1;
  int64_t sh = 0;
  PAGE_INFO(nullptr, &sh, nullptr);
  return BACKEND_NORMALIZEKEYBOARDOCCLUSIONTOP(state, available, top, height, sh, ZIBGUI_NAV_LOGICAL_H);
}

// Converts the keyboard's top from screen to logical rows, rounding down: top 648 on a 1080-row
// screen with 540 logical rows gives 324. Returns -1 when there is no usable position.
int64_t BACKEND_NORMALIZEKEYBOARDOCCLUSIONTOP(int64_t state, int64_t available, int64_t top, int64_t height,
                                              int64_t screenheight, int64_t logicalheight) {
  if (available == 0 || state == HOSTKEYBOARDHIDDEN || height < 0 || top < 0 || screenheight <= 0 || logicalheight <= 0)
    return -1;
  if (top > screenheight) return -1;
  // Zero height is accepted only for a shown keyboard starting exactly at the screen's bottom. The
  // result is then logicalheight, which the poll treats as covering nothing.
  if (height == 0 && !(state == HOSTKEYBOARDSHOWN && top == screenheight)) return -1;
  // top <= screen height keeps the product within the screen's own range.
  if (logicalheight > 32767 || screenheight > (int64_t{1} << 31)) return -1;
  return top * logicalheight / screenheight;
}

void BACKEND_SETSOFTKEYBOARDREQUESTHANDLER(BACKENDKEYBOARDREQUESTPROC handler) { BACKEND_KEYBOARDREQUESTHANDLER = handler; }

// In the modes without a window the reports reach no host.
void BACKEND_CLEARSOFTKEYBOARDREGIONS() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return;
  const HOSTDRIVER* host = HOST_WINDOWHOST();
  if (host->CLEARKEYBOARDREGIONS) host->CLEARKEYBOARDREGIONS();
}
void BACKEND_CLEARTEXTINPUTREGIONS() {}
void BACKEND_SETSOFTKEYBOARDREGION(int64_t x, int64_t y, int64_t width, int64_t height) {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return;
  const HOSTDRIVER* host = HOST_WINDOWHOST();
  if (host->SETKEYBOARDREGION) host->SETKEYBOARDREGION(x, y, width, height);
}
void BACKEND_TEXTINPUTREGION(int64_t, int64_t, int64_t, int64_t) {}

bool BACKEND_GETWINDOWMETRICS(BACKENDWINDOWMETRICS& m) {
  // Every field is reset first, so without host metrics the size stays implausible and the result
  // is false, though the keyboard fields may still be filled.
  m = BACKENDWINDOWMETRICS{0, 0, 96, 0, BACKENDKEYBOARDASPRESENTED, 0};
  const HOSTDRIVER* host = HOST_WINDOWHOST();
  int64_t w = 0, h = 0, dpi = 0, fourth = 0;
  if (host->METRICS && host->METRICS(&w, &h, &dpi, &fourth)) {
    m.WIDTH = w;
    m.HEIGHT = h;
    m.DPI = dpi;
    m.FOURTH = fourth;
  }
  int64_t state = 0, available = 0, top = 0, height = 0;
  if (host->KEYBOARDSTATE && host->KEYBOARDSTATE(&state, &available, &top, &height)) {
    m.KEYBOARDSTATE = state;
    m.KEYBOARDAVAILABLE = available;
  }
  if (!plausibleSize(m.WIDTH, m.HEIGHT)) return false;
  if (m.DPI < 1) m.DPI = 96;
  return true;
}

bool BACKEND_ISHANDHELD() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW) return false;
  BACKENDWINDOWMETRICS m{};
  if (!BACKEND_GETWINDOWMETRICS(m)) return false;
  const int64_t smaller = m.WIDTH < m.HEIGHT ? m.WIDTH : m.HEIGHT;
  if (smaller > 900) return false;
  // Any one sign is enough once the shorter side is at most 900. The last two test for a 3:2 or
  // longer shape in integers: 800 by 480 passes (1600 >= 1440), 1024 by 768 does not (2048 <
  // 2304).
  return m.KEYBOARDAVAILABLE != 0 || m.DPI >= 180 || 2 * m.WIDTH >= 3 * m.HEIGHT || 2 * m.HEIGHT >= 3 * m.WIDTH;
}

// A constant answer, independent of what BACKEND_ISHANDHELD works out from the window.
bool BACKEND_DEVICEISHANDHELD() { return false; }
int64_t BACKEND_DEVICECLASS() { return 0; }
