// The check box.
#include "gui/widgets/checkbox.h"

#include "gui/core/owncolour.h"
#include "gui/widgets/clicktrack.h"

namespace {

// Keeps a three-state value in two flags of -1 and 0, CHECKED and INDETERMINATE, and paints a box
// with its caption from them. Creation, click handling, caption access and teardown go through the
// shared click-tracking helpers, which receive the callbacks defined here. The setters and the
// activation write the flags, and the painting only reads them. The methods reach the record
// through dataOf and treat null as no check box.
CHECKBOXDATA* dataOf(const WIDGET_STRUCT_* w) { return clickTrackData<CHECKBOXDATA>(w, CHECKBOX_DESTROY); }

}  // namespace

bool CHECKBOXDATA_COPY(CHECKBOXDATA& to, const CHECKBOXDATA& from) { return clickTrackCopy(to, from); }

void CHECKBOXDATA_RELEASE(CHECKBOXDATA& d) { GUITEXT_RELEASE(d.CAPTION); }

WIDGET_STRUCT_* CHECKBOX_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y,
                                int64_t checked) {
  WIDGET_STRUCT_* w = clickTrackCreate<CHECKBOXDATA>(name, caption, x, y, CHECKBOX_RENDER, CHECKBOX_UPDATE,
                                                     CHECKBOX_ACTIVATE, CHECKBOX_DESTROY);
  if (w) dataOf(w)->CHECKED = checked ? -1 : 0;
  return w;
}

// Settles an indeterminate box as well, so afterwards the value is 0 or 1.
bool CHECKBOX_SETCHECKED(WIDGET_STRUCT_* w, int64_t flag) {
  CHECKBOXDATA* d = dataOf(w);
  if (!d) return false;
  d->CHECKED = flag ? -1 : 0;
  d->INDETERMINATE = 0;
  return true;
}

int64_t CHECKBOX_GETCHECKED(const WIDGET_STRUCT_* w) {
  const CHECKBOXDATA* d = dataOf(w);
  return d && d->CHECKED ? -1 : 0;
}

// Takes 0 for unchecked, 1 for checked and 2 for indeterminate; another value changes nothing.
// Both flags are rewritten, so they are not left set together.
bool CHECKBOX_SETVALUE(WIDGET_STRUCT_* w, int64_t value) {
  CHECKBOXDATA* d = dataOf(w);
  if (!d || value < 0 || value > 2) return false;
  d->CHECKED = value == 1 ? -1 : 0;
  d->INDETERMINATE = value == 2 ? -1 : 0;
  return true;
}

// Null gives 0, the same answer as an unchecked box.
int64_t CHECKBOX_GETVALUE(const WIDGET_STRUCT_* w) {
  const CHECKBOXDATA* d = dataOf(w);
  if (!d) return 0;
  return d->INDETERMINATE ? 2 : (d->CHECKED ? 1 : 0);
}

int64_t CHECKBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w) { return clickTrackCount(dataOf(w)); }

bool CHECKBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view caption) {
  CHECKBOXDATA* d = dataOf(w);
  return d && GUITEXT_ASSIGN(d->CAPTION, caption);
}

std::string CHECKBOX_GETTEXT(const WIDGET_STRUCT_* w) { return clickTrackText(dataOf(w)); }

// The member pointers name the flag and the colour it governs, so the same helpers also serve the
// caption colour below.
bool CHECKBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &CHECKBOXDATA::HASBACKGROUND, &CHECKBOXDATA::BACKGROUNDCOLOR, colour);
}
bool CHECKBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &CHECKBOXDATA::HASBACKGROUND); }
bool CHECKBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &CHECKBOXDATA::HASBACKGROUND, &CHECKBOXDATA::BACKGROUNDCOLOR, colour);
}
bool CHECKBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &CHECKBOXDATA::HASCAPTIONCOLOR, &CHECKBOXDATA::CAPTIONCOLOR, colour);
}
bool CHECKBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &CHECKBOXDATA::HASCAPTIONCOLOR); }
bool CHECKBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &CHECKBOXDATA::HASCAPTIONCOLOR, &CHECKBOXDATA::CAPTIONCOLOR, colour);
}

// Goes from 0 to 1 and from 1 to 0. From 2, where CHECKBOX_SETVALUE left CHECKED at 0, it goes to
// 1, so activation does not lead back to indeterminate. The setters leave the count alone.
void CHECKBOX_ACTIVATE(WIDGET_STRUCT_* w) {
  CHECKBOXDATA* d = dataOf(w);
  if (!d) return;
  d->INDETERMINATE = 0;
  d->CHECKED = d->CHECKED ? 0 : -1;
  d->ACTIVATIONCOUNT += 1;
}

void CHECKBOX_UPDATE(WIDGET_STRUCT_* w) { clickTrackUpdate(w, dataOf(w), CHECKBOX_ACTIVATE); }

// Draws from ABSX and ABSY, the caption, the checked and indeterminate
// flags, ENABLED and HASFOCUS, and changes nothing: the list box paints its
// check-list marks through it on a temporary record.
void CHECKBOX_RENDER(WIDGET_STRUCT_* w) {
  const CHECKBOXDATA* d = dataOf(w);
  if (!d) return;
  const int64_t x = w->ABSX, y = w->ABSY;
  const THEMECOLORS& t = CURRENT_THEME;
  const ClickTrackLook look = clickTrackPaintBase(w, *d);
  if (t.STYLE == THEMESTYLEFLAT) {
    uint32_t fill = t.FACE, frame = t.SHADOW, mark = look.caption;
    // A checked box already has a highlight frame, so focus is tested only for the others. The
    // caption's own colour, when set, also colours the mark.
    if (d->CHECKED) {
      fill = frame = t.HIGHLIGHT;
      if (!d->HASCAPTIONCOLOR) mark = t.HIGHLIGHTTEXT;
    } else if (w->HASFOCUS) {
      frame = t.HIGHLIGHT;
    }
    // Comes after the choices above so that a disabled box loses its highlight frame; the fill
    // stays.
    if (!w->ENABLED) frame = t.SHADOW;
    BACKEND_ROUNDRECT(x, y, 12, 12, 2, fill, true);
    BACKEND_ROUNDRECT(x, y, 12, 12, 2, frame, false);
    // Indeterminate is tested before checked, as in CHECKBOX_GETVALUE. The bar is centred: 3 + 6 +
    // 3 across and 5 + 2 + 5 down make 12.
    if (d->INDETERMINATE) {
      BACKEND_RECT(x + 3, y + 5, 6, 2, mark, true);
    } else if (d->CHECKED) {
      BACKEND_LINE(x + 2, y + 6, x + 4, y + 8, mark);
      BACKEND_LINE(x + 4, y + 8, x + 9, y + 3, mark);
    }
    BACKEND_PRINTFONTALPHA(x + 16, y, look.caption, look.text, 0, w->ENABLED ? 255 : 140);
    if (w->ENABLED) GUI_RENDERMNEMONICUNDERLINE(w, look.text, x + 16, y, BACKEND_GETTEXTHEIGHT());
    return;
  }
  // Other styles get a square frame and a cross instead of the tick, and leave the caption to the
  // shared helper.
  BACKEND_RECT(x, y, 12, 12, t.SHADOW, false);
  BACKEND_RECT(x + 1, y + 1, 10, 10, look.background, true);
  if (d->INDETERMINATE) {
    BACKEND_RECT(x + 3, y + 5, 6, 2, look.caption, true);
  } else if (d->CHECKED) {
    BACKEND_LINE(x + 2, y + 2, x + 9, y + 9, look.caption);
    BACKEND_LINE(x + 9, y + 2, x + 2, y + 9, look.caption);
  }
  clickTrackPaintCaption(w, look);
}

void CHECKBOX_DESTROY(WIDGET_STRUCT_* w) { clickTrackDestroy(w, CHECKBOXDATA_RELEASE); }
