// The status bar's panels, their rectangles, the text fitting and the
// painting.
#include "gui/extra/statusbar.h"

#include <algorithm>
#include <vector>

#include "gui/core/fittext.h"
#include "gui/core/wide.h"
#include "gui/extra/extrawidget.h"
#include "gui/widgets/menu.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

// Theme roles of THEME_GETCOLOR.
constexpr int64_t ROLE_BORDER = 0, ROLE_WINDOW = 2, ROLE_TEXT = 5;

// The public procedures that take a widget go through this test before they touch the record. It
// gives null for a foreign widget, for one whose DATA has been released and for a count outside
// 0..8, which keeps the loops and indexes below inside the eight-slot arrays.
STATUSBARDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != STATUSBAR_DESTROY || !w->DATA) return nullptr;
  auto* d = static_cast<STATUSBARDATA*>(w->DATA);
  return d->PANELCOUNT >= 0 && d->PANELCOUNT <= STATUSBAR_MAXPANELS ? d : nullptr;
}

bool validText(std::string_view text) { return MENU_LABELCHARACTERCOUNT(text) <= STATUSBAR_MAXTEXTCHARACTERS; }
// Slots at or past PANELCOUNT exist in the arrays but hold no panel, so the test is against the
// count and not the capacity.
bool inUse(const STATUSBARDATA* d, int64_t panel) { return panel >= 0 && panel < d->PANELCOUNT; }

}  // namespace

// Walks from the left up to k, since each panel's place depends on the widths given to those
// before it. In a bar 302 wide with widths 0, 80, 0 the room starts at 300: panel 0 gets (300 -
// 80) / 2 = 110, panel 1 gets 80 and the last takes the 110 left. Painting and
// STATUSBAR_GETPANELBOUNDS share this walk, so they agree on the rectangles.
static bool STATUSBAR_CALCULATEPANELBOUNDS(const WIDGET_STRUCT_* w, const STATUSBARDATA* d, int64_t k, int64_t* px,
                                           int64_t* py, int64_t* pw, int64_t* ph) {
  *px = *py = *pw = *ph = 0;
  const int64_t n = d->PANELCOUNT;
  if (n < 1 || n > STATUSBAR_MAXPANELS || k < 0 || k >= n) return false;
  // One pixel stays free at each end of the bar, hence 2 off the width here and the start at ABSX
  // + 1.
  GUIWIDE room = static_cast<GUIWIDE>(w->WIDTH) - 2;
  if (room <= 0) return false;
  const GUIWIDE barleft = w->ABSX;
  GUIWIDE x = barleft + 1;
  for (int64_t i = 0; i <= k; ++i) {
    // Keeps at least one pixel for each panel still to come: with room 10 and two panels after
    // this one, it may take 8.
    GUIWIDE cap = room - (n - 1 - i);
    if (cap < 1) cap = 1;
    GUIWIDE width = 0;
    if (i == n - 1) {
      width = room;
    } else if (d->PANELWIDTH[i] > 0) {
      width = std::min<GUIWIDE>(d->PANELWIDTH[i], cap);
    } else {
      // An equal share of what the later fixed panels leave. Panel i is itself flexible, so the
      // divisor is at least 1. The share is worked out anew for each panel, so a remainder moves
      // right: 100 over three gives 33, 33, 34.
      GUIWIDE fixed = 0;
      int64_t flexible = 0;
      for (int64_t j = i; j < n; ++j) {
        if (d->PANELWIDTH[j] > 0 && j > i) fixed += d->PANELWIDTH[j];
        if (d->PANELWIDTH[j] == 0) ++flexible;
      }
      width = (room - fixed) / flexible;
      if (width < 1) width = 1;
      if (width > cap) width = cap;
    }
    if (i == k) {
      const GUIWIDE left = std::max(x, barleft);
      const GUIWIDE right = std::min(x + width, barleft + w->WIDTH - 1);
      if (left >= right || left < INT32_MIN || left > INT32_MAX || right - left > INT32_MAX) return false;
      *px = static_cast<int64_t>(left);
      *py = w->ABSY;
      *pw = static_cast<int64_t>(right - left);
      *ph = w->HEIGHT;
      return true;
    }
    room -= width;
    // Nothing is left for the panels further right, and k is one of them.
    if (room <= 0) return false;
    x += width;
  }
  return false;
}

std::string STATUSBAR_FITTEXT(std::string_view text, int64_t width) { return GUI_FITTEXT(text, width); }

// The name must have 1..512 characters, but sizes are corrected, not refused: width 10 becomes 24,
// height 100 becomes 64. PANELCOUNT is not set here, so the record has to arrive zeroed.
WIDGET_STRUCT_* STATUSBAR_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  const int64_t characters = MENU_LABELCHARACTERCOUNT(name);
  if (characters < 1 || characters > STATUSBAR_MAXTEXTCHARACTERS) return nullptr;
  if (height <= 17) height = 18;
  if (height > 64) height = 64;
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width < 24 ? 24 : width, height, sizeof(STATUSBARDATA));
  if (!w) return nullptr;
  w->RENDER = STATUSBAR_RENDER;
  w->DESTROY = STATUSBAR_DESTROY;
  return w;
}

void STATUSBAR_DESTROY(WIDGET_STRUCT_* w) {
  STATUSBARDATA* d = dataOf(w);
  if (!d) return;
  for (GUITEXT& t : d->PANELTEXT) GUITEXT_RELEASE(t);
  GUI_RELEASE(d);
  // With DATA null, dataOf refuses the widget from here on, so a second destroy does nothing.
  w->DATA = nullptr;
}

int64_t STATUSBAR_ADDPANEL(WIDGET_STRUCT_* w, std::string_view text, int64_t width) {
  STATUSBARDATA* d = dataOf(w);
  if (!d || !validText(text) || width < 0 || width > STATUSBAR_MAXPANELWIDTH || d->PANELCOUNT >= STATUSBAR_MAXPANELS)
    return -1;
  const int64_t i = d->PANELCOUNT;
  // The text is stored first and the count raised last, so a failed assignment adds no panel.
  if (!GUITEXT_ASSIGN(d->PANELTEXT[i], text)) return -1;
  d->PANELWIDTH[i] = width;
  d->PANELALIGNMENT[i] = TEXTALIGNSTART;
  d->PANELCOUNT += 1;
  return i;
}

bool STATUSBAR_SETPANELTEXT(WIDGET_STRUCT_* w, int64_t panel, std::string_view text) {
  STATUSBARDATA* d = dataOf(w);
  return d && validText(text) && inUse(d, panel) && GUITEXT_ASSIGN(d->PANELTEXT[panel], text);
}

bool STATUSBAR_SETPANELALIGNMENT(WIDGET_STRUCT_* w, int64_t panel, int64_t alignment) {
  STATUSBARDATA* d = dataOf(w);
  if (!d || alignment < TEXTALIGNSTART || alignment > TEXTALIGNEND || !inUse(d, panel)) return false;
  d->PANELALIGNMENT[panel] = alignment;
  return true;
}

std::string STATUSBAR_GETPANELTEXT(const WIDGET_STRUCT_* w, int64_t panel) {
  const STATUSBARDATA* d = dataOf(w);
  return d && inUse(d, panel) ? std::string(GUITEXT_VIEW(d->PANELTEXT[panel])) : std::string();
}

int64_t STATUSBAR_GETPANELALIGNMENT(const WIDGET_STRUCT_* w, int64_t panel) {
  const STATUSBARDATA* d = dataOf(w);
  return d && inUse(d, panel) ? d->PANELALIGNMENT[panel] : 0;
}

int64_t STATUSBAR_GETPANELCOUNT(const WIDGET_STRUCT_* w) {
  const STATUSBARDATA* d = dataOf(w);
  return d ? d->PANELCOUNT : 0;
}

bool STATUSBAR_GETPANELBOUNDS(const WIDGET_STRUCT_* w, int64_t panel, int64_t* x, int64_t* y, int64_t* width,
                              int64_t* height) {
  // Results go through locals, so any output pointer may be null and the others still receive
  // zeros on failure.
  int64_t bx = 0, by = 0, bw = 0, bh = 0;
  const STATUSBARDATA* d = dataOf(w);
  const bool ok = d && STATUSBAR_CALCULATEPANELBOUNDS(w, d, panel, &bx, &by, &bw, &bh);
  if (x) *x = bx;
  if (y) *y = by;
  if (width) *width = bw;
  if (height) *height = bh;
  return ok;
}

void STATUSBAR_RENDER(WIDGET_STRUCT_* w) {
  const STATUSBARDATA* d = dataOf(w);
  if (!d) return;
  const uint32_t border = THEME_GETCOLOR(ROLE_BORDER);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, THEME_GETCOLOR(ROLE_WINDOW), true);
  BACKEND_LINE(w->ABSX, w->ABSY, w->ABSX + w->WIDTH - 1, w->ABSY, border);
  for (int64_t i = 0; i < d->PANELCOUNT; ++i) {
    int64_t px = 0, py = 0, pw = 0, ph = 0;
    if (!STATUSBAR_CALCULATEPANELBOUNDS(w, d, i, &px, &py, &pw, &ph)) continue;
    // The text keeps 6 pixels clear on each side. A panel of 12 pixels or less shows no text but
    // still gets its divider.
    if (pw - 12 > 0)
      BACKEND_PRINTALIGNED(px + 6, py + 1, pw - 12, ph - 2, THEME_GETCOLOR(ROLE_TEXT),
                           STATUSBAR_FITTEXT(GUITEXT_VIEW(d->PANELTEXT[i]), pw - 12), 0, d->PANELALIGNMENT[i],
                           TEXTALIGNCENTRE);
    if (i + 1 < d->PANELCOUNT) BACKEND_LINE(px + pw - 1, py + 3, px + pw - 1, py + ph - 4, border);
  }
}
