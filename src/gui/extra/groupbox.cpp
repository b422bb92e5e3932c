// The group box's caption, colours and painting.
#include "gui/extra/groupbox.h"

#include "gui/core/focus.h"
#include "gui/core/owncolour.h"
#include "gui/extra/extrawidget.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

// Theme roles of THEME_GETCOLOR.
constexpr int64_t ROLE_BORDER = 0, ROLE_WINDOW = 2, ROLE_TEXT = 5;

// DESTROY doubles as the type tag, so DATA is cast only when the callback proves the widget is a
// group box. Callers must cope with null, which also covers a group box whose record is already
// released.
GROUPBOXDATA* dataOf(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != GROUPBOX_DESTROY || !w->DATA) return nullptr;
  return static_cast<GROUPBOXDATA*>(w->DATA);
}

}  // namespace

WIDGET_STRUCT_* GROUPBOX_CREATE(std::string_view name, std::string_view caption, int64_t x, int64_t y, int64_t width,
                                int64_t height) {
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width < 8 ? 8 : width, height < 8 ? 8 : height,
                                       sizeof(GROUPBOXDATA));
  if (!w) return nullptr;
  // DATA can be cast directly here because dataOf would still answer null: DESTROY is set only
  // further down. If the caption cannot be stored, the half-made widget is discarded whole.
  if (!GUITEXT_ASSIGN(static_cast<GROUPBOXDATA*>(w->DATA)->CAPTION, caption)) {
    extraDiscardWidget(w);
    return nullptr;
  }
  w->RENDER = GROUPBOX_RENDER;
  w->DESTROY = GROUPBOX_DESTROY;
  return w;
}

// The caption goes before the record that holds it, and clearing DATA makes a second call find
// nothing to free.
void GROUPBOX_DESTROY(WIDGET_STRUCT_* w) {
  GROUPBOXDATA* d = dataOf(w);
  if (!d) return;
  GUITEXT_RELEASE(d->CAPTION);
  GUI_RELEASE(d);
  w->DATA = nullptr;
}

bool GROUPBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view caption) {
  GROUPBOXDATA* d = dataOf(w);
  return d && GUITEXT_ASSIGN(d->CAPTION, caption);
}

bool GROUPBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &GROUPBOXDATA::BACKCOLORSET, &GROUPBOXDATA::BACKCOLOR, colour);
}

bool GROUPBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &GROUPBOXDATA::FORECOLORSET, &GROUPBOXDATA::FORECOLOR, colour);
}

bool GROUPBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &GROUPBOXDATA::BACKCOLORSET); }

bool GROUPBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &GROUPBOXDATA::FORECOLORSET); }

bool GROUPBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &GROUPBOXDATA::BACKCOLORSET, &GROUPBOXDATA::BACKCOLOR, colour);
}

bool GROUPBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &GROUPBOXDATA::FORECOLORSET, &GROUPBOXDATA::FORECOLOR, colour);
}

// Painting order matters: background, frame, caption gap, then text, each covering part of what
// came before. An own colour wins over the theme's, which is looked up at every painting.
void GROUPBOX_RENDER(WIDGET_STRUCT_* w) {
  const GROUPBOXDATA* d = dataOf(w);
  if (!d) return;
  const int64_t left = w->ABSX, top = w->ABSY;
  const uint32_t back = d->BACKCOLORSET ? d->BACKCOLOR : THEME_GETCOLOR(ROLE_WINDOW);
  const uint32_t fore = d->FORECOLORSET ? d->FORECOLOR : THEME_GETCOLOR(ROLE_TEXT);
  BACKEND_RECT(left, top, w->WIDTH, w->HEIGHT, back, true);
  // The frame starts 7 below the top and loses 7 in height, so its bottom stays on the widget's:
  // top 100 and height 60 give a frame from 107 to 160.
  BACKEND_RECT(left, top + 7, w->WIDTH, w->HEIGHT - 7, THEME_GETCOLOR(ROLE_BORDER), false);
  const std::string_view caption = GUITEXT_VIEW(d->CAPTION);
  // With no caption there is no gap to open, and the top edge stays whole.
  if (caption.empty()) return;
  // For a caption 50 wide the gap runs from left + 6 to left + 62 and the text from left + 9 to
  // left + 59, which leaves 3 on either side.
  const int64_t th = BACKEND_GETTEXTHEIGHT();
  // The caption's own background opens a gap in the frame's top edge.
  BACKEND_RECT(left + 6, top, BACKEND_GETTEXTWIDTH(caption) + 6, th, back, true);
  BACKEND_PRINT(left + 9, top, fore, caption);
  GUI_RENDERMNEMONICUNDERLINE(w, caption, left + 9, top, th);
}
