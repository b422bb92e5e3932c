// The radio box.
#include "gui/widgets/radiobox.h"

#include "gui/core/focus.h"
#include "gui/core/themes.h"
#include "gui/widgets/clicktrack.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

RADIOBOXDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != RADIOBOX_DESTROY || !w->DATA) return nullptr;
  return static_cast<RADIOBOXDATA*>(w->DATA);
}

void fitCaption(WIDGET_STRUCT_* w, const RADIOBOXDATA* d) {
  clickTrackSize(w, BACKEND_GETTEXTWIDTH(GUITEXT_VIEW(d->CAPTION)), BACKEND_GETTEXTHEIGHT());
}

}  // namespace

bool RADIOBOXDATA_COPY(RADIOBOXDATA& to, const RADIOBOXDATA& from) { return clickTrackCopy(to, from); }

void RADIOBOXDATA_RELEASE(RADIOBOXDATA& d) { GUITEXT_RELEASE(d.CAPTION); }

WIDGET_STRUCT_* RADIOBOX_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y, int64_t group,
                                int64_t selected) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, 0, 0);
  auto* d = w ? static_cast<RADIOBOXDATA*>(GUI_ALLOCATE(sizeof(RADIOBOXDATA))) : nullptr;
  if (!w || !d || !GUITEXT_ASSIGN(d->CAPTION, GUI_TRANSFORMTEXT(caption))) {
    GUI_RELEASE(d);
    if (w) GUITEXT_RELEASE(w->NAME);
    GUI_RELEASE(w);
    return nullptr;
  }
  d->GROUP = group;
  d->SELECTED = selected ? 1 : 0;
  fitCaption(w, d);
  w->VISIBLE = 1;
  w->ENABLED = 1;
  w->FOCUSABLE = -1;
  w->RENDER = RADIOBOX_RENDER;
  w->UPDATE = RADIOBOX_UPDATE;
  w->ACTIVATE = RADIOBOX_ACTIVATE;
  w->DESTROY = RADIOBOX_DESTROY;
  w->DATA = d;
  return w;
}

bool RADIOBOX_SETSELECTED(WIDGET_STRUCT_* w, int64_t flag) {
  RADIOBOXDATA* d = dataOf(w);
  if (!d) return false;
  d->SELECTED = flag ? 1 : 0;
  if (flag) GUI_DESELECTRADIOGROUP(d->GROUP, w);
  return true;
}

int64_t RADIOBOX_GETSELECTED(const WIDGET_STRUCT_* w) {
  const RADIOBOXDATA* d = dataOf(w);
  return d && d->SELECTED ? -1 : 0;
}

int64_t RADIOBOX_GETACTIVATIONCOUNT(const WIDGET_STRUCT_* w) {
  const RADIOBOXDATA* d = dataOf(w);
  return d ? d->ACTIVATIONCOUNT : 0;
}

bool RADIOBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view caption) {
  RADIOBOXDATA* d = dataOf(w);
  if (!d || !GUITEXT_ASSIGN(d->CAPTION, GUI_TRANSFORMTEXT(caption))) return false;
  fitCaption(w, d);
  return true;
}

std::string RADIOBOX_GETTEXT(const WIDGET_STRUCT_* w) {
  const RADIOBOXDATA* d = dataOf(w);
  return d ? std::string(GUITEXT_VIEW(d->CAPTION)) : std::string();
}

bool RADIOBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return clickTrackSetColour(dataOf(w), true, colour);
}
bool RADIOBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) { return clickTrackClearColour(dataOf(w), true); }
bool RADIOBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return clickTrackGetColour(dataOf(w), true, colour);
}
bool RADIOBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return clickTrackSetColour(dataOf(w), false, colour);
}
bool RADIOBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) { return clickTrackClearColour(dataOf(w), false); }
bool RADIOBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return clickTrackGetColour(dataOf(w), false, colour);
}

void RADIOBOX_ACTIVATE(WIDGET_STRUCT_* w) {
  RADIOBOXDATA* d = dataOf(w);
  if (!d) return;
  d->SELECTED = 1;
  d->ACTIVATIONCOUNT += 1;
  GUI_DESELECTRADIOGROUP(d->GROUP, w);
}

void RADIOBOX_UPDATE(WIDGET_STRUCT_* w) {
  RADIOBOXDATA* d = dataOf(w);
  if (!d) return;
  for (int64_t n = clickTrackActivations(w, d->BUTTONWASDOWN, d->PRESSEDINSIDE); n > 0; --n) RADIOBOX_ACTIVATE(w);
}

// A disabled radio box paints like an enabled one.
void RADIOBOX_RENDER(WIDGET_STRUCT_* w) {
  const RADIOBOXDATA* d = dataOf(w);
  if (!d) return;
  const int64_t x = w->ABSX, y = w->ABSY;
  const THEMECOLORS& t = CURRENT_THEME;
  const uint32_t background = d->HASBACKGROUND ? d->BACKGROUNDCOLOR : t.WINDOW;
  const uint32_t caption = d->HASCAPTIONCOLOR ? d->CAPTIONCOLOR : t.TEXT;
  const std::string_view text = GUITEXT_VIEW(d->CAPTION);
  if (d->HASBACKGROUND && w->WIDTH >= 1 && w->HEIGHT >= 1) BACKEND_RECT(x, y, w->WIDTH, w->HEIGHT, background, true);
  BACKEND_CIRCLE(x + 6, y + 6, 6, t.SHADOW, false);
  BACKEND_CIRCLE(x + 6, y + 6, 5, background, true);
  if (d->SELECTED) BACKEND_CIRCLE(x + 6, y + 6, 3, !d->HASCAPTIONCOLOR && t.STYLE == 1 ? t.HIGHLIGHT : caption, true);
  BACKEND_PRINT(x + 16, y, caption, text);
  GUI_RENDERMNEMONICUNDERLINE(w, text, x + 16, y, BACKEND_GETTEXTHEIGHT());
}

void RADIOBOX_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  auto* d = static_cast<RADIOBOXDATA*>(w->DATA);
  RADIOBOXDATA_RELEASE(*d);
  GUI_RELEASE(d);
  w->DATA = nullptr;
}
