// What the check box and the radio box have in common: a record that begins
// with its caption and ends with the press tracking, the activation count and
// the own colours; a widget as wide as the caption + 16; the press-and-release
// rule (a click is a left press on the widget followed by a release on it,
// box and caption alike; Space while focused counts too, once per press); and
// the background and caption of their painting. Each kind keeps its own
// procedures and passes its callbacks to these steps.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/focus.h"
#include "gui/core/guialloc.h"
#include "gui/core/themes.h"
#include "gui/core/wide.h"
#include "gui/core/widget.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"

// How many activations this frame's input asks of the widget (0, 1 or 2).
inline int64_t clickTrackActivations(const WIDGET_STRUCT_* w, int64_t& buttonwasdown, int64_t& pressedinside) {
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY();
  const int64_t down = INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY;
  const GUIWIDE left = w->ABSX, top = w->ABSY;
  const bool inside = x >= left && x < left + w->WIDTH && y >= top && y < top + w->HEIGHT;
  int64_t activations = 0;
  if (down && !buttonwasdown) {
    pressedinside = inside ? -1 : 0;
  } else if (!down && buttonwasdown) {
    if (pressedinside && inside) activations += 1;
    pressedinside = 0;
  }
  buttonwasdown = down ? 1 : 0;
  if (w->HASFOCUS && INPUT_KEYPRESSEVENT(SCANCODE_SPACE)) activations += 1;
  return activations;
}

// A caption's widget size: its width + 16 by the line height, at least 12.
inline void clickTrackSize(WIDGET_STRUCT_* w, int64_t captionwidth, int64_t lineheight) {
  w->WIDTH = GUI_NARROW(static_cast<GUIWIDE>(captionwidth) + 16);
  w->HEIGHT = lineheight <= 11 ? 12 : lineheight;
}

// A deep copy of a record whose caption is its first field.
template <class RECORD>
[[nodiscard]] bool clickTrackCopy(RECORD& to, const RECORD& from) {
  GUITEXT caption{};
  if (!GUITEXT_ASSIGN(caption, GUITEXT_VIEW(from.CAPTION))) return false;
  GUITEXT_RELEASE(to.CAPTION);
  to = from;
  to.CAPTION = caption;
  return true;
}

// The record of a widget of the kind whose destroy callback is `destroy`, or
// none for a null widget, one without a record or one of another kind.
template <class RECORD>
RECORD* clickTrackData(const WIDGET_STRUCT_* w, WIDGETPROC destroy) {
  if (!w || w->DESTROY != destroy || !w->DATA) return nullptr;
  return static_cast<RECORD*>(w->DATA);
}

// Sizes the widget to its record's caption in the default font.
template <class RECORD>
void clickTrackFit(WIDGET_STRUCT_* w, const RECORD& d) {
  clickTrackSize(w, BACKEND_GETTEXTWIDTH(GUITEXT_VIEW(d.CAPTION)), BACKEND_GETTEXTHEIGHT());
}

// A new unregistered, visible, enabled and focusable widget sized to its
// caption (passed through the text transform), with the kind's callbacks and
// a zeroed record; none, with nothing left allocated, when the widget, the
// record or the caption cannot be allocated.
template <class RECORD>
WIDGET_STRUCT_* clickTrackCreate(std::string_view name, std::string_view caption, int64_t x, int64_t y,
                                 WIDGETPROC render, WIDGETPROC update, WIDGETPROC activate, WIDGETPROC destroy) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, 0, 0);
  auto* d = w ? static_cast<RECORD*>(GUI_ALLOCATE(sizeof(RECORD))) : nullptr;
  if (!w || !d || !GUITEXT_ASSIGN(d->CAPTION, GUI_TRANSFORMTEXT(caption))) {
    GUI_RELEASE(d);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  clickTrackFit(w, *d);
  w->VISIBLE = 1;
  w->ENABLED = 1;
  w->FOCUSABLE = -1;
  w->RENDER = render;
  w->UPDATE = update;
  w->ACTIVATE = activate;
  w->DESTROY = destroy;
  w->DATA = d;
  return w;
}

// The caption (a copy), "" without a record.
template <class RECORD>
std::string clickTrackText(const RECORD* d) {
  return d ? std::string(GUITEXT_VIEW(d->CAPTION)) : std::string();
}

template <class RECORD>
int64_t clickTrackCount(const RECORD* d) {
  return d ? d->ACTIVATIONCOUNT : 0;
}

// The kind's update callback: this frame's activations, each through the
// kind's activate callback.
template <class RECORD>
void clickTrackUpdate(WIDGET_STRUCT_* w, RECORD* d, WIDGETPROC activate) {
  if (!d) return;
  for (int64_t n = clickTrackActivations(w, d->BUTTONWASDOWN, d->PRESSEDINSIDE); n > 0; --n) activate(w);
}

// The kind's destroy callback: the record (caption first) freed and DATA
// cleared; nothing without a record.
template <class RECORD>
void clickTrackDestroy(WIDGET_STRUCT_* w, void (*release)(RECORD&)) {
  if (!w || !w->DATA) return;
  auto* d = static_cast<RECORD*>(w->DATA);
  release(*d);
  GUI_RELEASE(d);
  w->DATA = nullptr;
}

// The colours a painting starts from: the own background or the theme's
// window, the own caption colour or the theme's text.
struct ClickTrackLook {
  uint32_t background;
  uint32_t caption;
  std::string_view text;
};

// The base colours, and the whole widget filled first with an own background.
template <class RECORD>
ClickTrackLook clickTrackPaintBase(const WIDGET_STRUCT_* w, const RECORD& d) {
  const THEMECOLORS& t = CURRENT_THEME;
  const ClickTrackLook look{d.HASBACKGROUND ? d.BACKGROUNDCOLOR : t.WINDOW, d.HASCAPTIONCOLOR ? d.CAPTIONCOLOR : t.TEXT,
                            GUITEXT_VIEW(d.CAPTION)};
  if (d.HASBACKGROUND && w->WIDTH >= 1 && w->HEIGHT >= 1)
    BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, look.background, true);
  return look;
}

// The caption 16 pixels right of the mark, underlined at its mnemonic.
inline void clickTrackPaintCaption(const WIDGET_STRUCT_* w, const ClickTrackLook& look) {
  BACKEND_PRINT(w->ABSX + 16, w->ABSY, look.caption, look.text);
  GUI_RENDERMNEMONICUNDERLINE(w, look.text, w->ABSX + 16, w->ABSY, BACKEND_GETTEXTHEIGHT());
}
