// The radio box.
#include "gui/widgets/radiobox.h"

#include "gui/core/owncolour.h"
#include "gui/widgets/clicktrack.h"

namespace {

// Builds a radio box on the shared click-track helpers and adds the rule that selecting one box
// clears the others of its group. Calls on a widget reach its record through dataOf, which is
// keyed on RADIOBOX_DESTROY. A selection, set by a caller or arriving through RADIOBOX_UPDATE and
// RADIOBOX_ACTIVATE, marks this box and then has GUI_DESELECTRADIOGROUP clear the rest.
// RADIOBOX_RENDER only reads the outcome.
RADIOBOXDATA* dataOf(const WIDGET_STRUCT_* w) { return clickTrackData<RADIOBOXDATA>(w, RADIOBOX_DESTROY); }

}  // namespace

bool RADIOBOXDATA_COPY(RADIOBOXDATA& to, const RADIOBOXDATA& from) { return clickTrackCopy(to, from); }

void RADIOBOXDATA_RELEASE(RADIOBOXDATA& d) { GUITEXT_RELEASE(d.CAPTION); }

WIDGET_STRUCT_* RADIOBOX_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y, int64_t group,
                                int64_t selected) {
  WIDGET_STRUCT_* w = clickTrackCreate<RADIOBOXDATA>(name, caption, x, y, RADIOBOX_RENDER, RADIOBOX_UPDATE,
                                                     RADIOBOX_ACTIVATE, RADIOBOX_DESTROY);
  if (!w) return nullptr;
  RADIOBOXDATA* d = dataOf(w);
  d->GROUP = group;
  // Any non-zero argument is stored as 1. Creation leaves the rest of the group alone;
  // RADIOBOX_SETSELECTED and RADIOBOX_ACTIVATE are what clear it.
  d->SELECTED = selected ? 1 : 0;
  return w;
}

bool RADIOBOX_SETSELECTED(WIDGET_STRUCT_* w, int64_t flag) {
  RADIOBOXDATA* d = dataOf(w);
  if (!d) return false;
  d->SELECTED = flag ? 1 : 0;
  // Clearing a box does not touch its group, so a group may end up with nothing selected. Unlike
  // an activation, this call is not counted.
  if (flag) GUI_DESELECTRADIOGROUP(d->GROUP, w);
  return true;
}

int64_t RADIOBOX_GETSELECTED(const WIDGET_STRUCT_* w) {
  const RADIOBOXDATA* d = dataOf(w);
  // Answers -1 for selected although the record holds 1; a widget that is not a radio box reads as
  // 0.
  return d && d->SELECTED ? -1 : 0;
}

int64_t RADIOBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w) { return clickTrackCount(dataOf(w)); }

bool RADIOBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view caption) {
  RADIOBOXDATA* d = dataOf(w);
  if (!d || !GUITEXT_ASSIGN(d->CAPTION, GUI_TRANSFORMTEXT(caption))) return false;
  // The fit must follow the assignment, since it works from the stored caption; a failed
  // assignment leaves the size as it was.
  clickTrackFit(w, *d);
  return true;
}

std::string RADIOBOX_GETTEXT(const WIDGET_STRUCT_* w) { return clickTrackText(dataOf(w)); }

bool RADIOBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &RADIOBOXDATA::HASBACKGROUND, &RADIOBOXDATA::BACKGROUNDCOLOR, colour);
}
bool RADIOBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &RADIOBOXDATA::HASBACKGROUND); }
bool RADIOBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &RADIOBOXDATA::HASBACKGROUND, &RADIOBOXDATA::BACKGROUNDCOLOR, colour);
}
bool RADIOBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &RADIOBOXDATA::HASCAPTIONCOLOR, &RADIOBOXDATA::CAPTIONCOLOR, colour);
}
bool RADIOBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &RADIOBOXDATA::HASCAPTIONCOLOR); }
bool RADIOBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &RADIOBOXDATA::HASCAPTIONCOLOR, &RADIOBOXDATA::CAPTIONCOLOR, colour);
}

void RADIOBOX_ACTIVATE(WIDGET_STRUCT_* w) {
  RADIOBOXDATA* d = dataOf(w);
  if (!d) return;
  d->SELECTED = 1;
  // Counted even when the box was already selected, so pollers see repeated clicks too.
  d->ACTIVATIONCOUNT += 1;
  GUI_DESELECTRADIOGROUP(d->GROUP, w);
}

void RADIOBOX_UPDATE(WIDGET_STRUCT_* w) { clickTrackUpdate(w, dataOf(w), RADIOBOX_ACTIVATE); }

// A disabled radio box paints like an enabled one.
void RADIOBOX_RENDER(WIDGET_STRUCT_* w) {
  const RADIOBOXDATA* d = dataOf(w);
  if (!d) return;
  const int64_t x = w->ABSX, y = w->ABSY;
  const THEMECOLORS& t = CURRENT_THEME;
  const ClickTrackLook look = clickTrackPaintBase(w, *d);
  BACKEND_CIRCLE(x + 6, y + 6, 6, t.SHADOW, false);
  // Radius 5 stays inside the outline of radius 6, and the selection dot of radius 3 goes on top,
  // so the painting order matters.
  BACKEND_CIRCLE(x + 6, y + 6, 5, look.background, true);
  if (d->SELECTED)
    BACKEND_CIRCLE(x + 6, y + 6, 3, !d->HASCAPTIONCOLOR && t.STYLE == THEMESTYLEFLAT ? t.HIGHLIGHT : look.caption,
                   true);
  clickTrackPaintCaption(w, look);
}

void RADIOBOX_DESTROY(WIDGET_STRUCT_* w) { clickTrackDestroy(w, RADIOBOXDATA_RELEASE); }
