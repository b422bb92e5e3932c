// The press-and-release rule of the check box and the radio box: a click is
// a left press on the widget followed by a release on it, box and caption
// alike. Space while focused counts too, once per press.
#pragma once
#include <cstdint>

#include "gui/core/wide.h"
#include "gui/core/widget.h"
#include "platform/input.h"

// How many activations this frame's input asks of the widget (0, 1 or 2).
inline int64_t clickTrackActivations(const WIDGET_STRUCT_* w, int64_t& buttonwasdown, int64_t& pressedinside) {
  const int64_t x = INPUT_MOUSEX(), y = INPUT_MOUSEY();
  const int64_t down = INPUT_MOUSEBUTTONS() & 1;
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
  if (w->HASFOCUS && INPUT_KEYPRESSEVENT(57)) activations += 1;
  return activations;
}

// A caption's widget size: its width + 16 by the line height, at least 12.
inline void clickTrackSize(WIDGET_STRUCT_* w, int64_t captionwidth, int64_t lineheight) {
  w->WIDTH = GUI_NARROW(static_cast<GUIWIDE>(captionwidth) + 16);
  w->HEIGHT = lineheight <= 11 ? 12 : lineheight;
}

// The own colours of the check box and the radio box, whose records share
// the fields HASBACKGROUND, HASCAPTIONCOLOR, BACKGROUNDCOLOR, CAPTIONCOLOR.
template <class RECORD>
bool clickTrackSetColour(RECORD* d, bool background, uint32_t colour) {
  if (!d) return false;
  (background ? d->BACKGROUNDCOLOR : d->CAPTIONCOLOR) = colour;
  (background ? d->HASBACKGROUND : d->HASCAPTIONCOLOR) = -1;
  return true;
}
template <class RECORD>
bool clickTrackClearColour(RECORD* d, bool background) {
  if (!d) return false;
  (background ? d->HASBACKGROUND : d->HASCAPTIONCOLOR) = 0;
  return true;
}
template <class RECORD>
bool clickTrackGetColour(const RECORD* d, bool background, uint32_t* colour) {
  const bool set = d && (background ? d->HASBACKGROUND : d->HASCAPTIONCOLOR);
  if (colour) *colour = set ? (background ? d->BACKGROUNDCOLOR : d->CAPTIONCOLOR) : 0;
  return set;
}
// A deep copy of a record whose caption is its first field.
template <class RECORD>
bool clickTrackCopy(RECORD& to, const RECORD& from) {
  GUITEXT caption{};
  if (!GUITEXT_ASSIGN(caption, GUITEXT_VIEW(from.CAPTION))) return false;
  GUITEXT_RELEASE(to.CAPTION);
  to = from;
  to.CAPTION = caption;
  return true;
}
