// The HTML viewer's geometry: the width the layout runs at, the viewport,
// and the scroll clamp that also feeds the private scroll bar.
#include "gui/viewers/htmltext.h"
#include "gui/widgets/scrollbar.h"

namespace {

// The narrowest layout: below it a line could not hold a word's first letter.
constexpr int64_t MINIMUMLAYOUTWIDTH = 24;

}  // namespace

int64_t HTMLVIEW_CALCULATELAYOUTWIDTH(const WIDGET_STRUCT_* w, const HTMLVIEWDATA* d) {
  if (!w || !d) return MINIMUMLAYOUTWIDTH;
  const int64_t width = w->WIDTH - 2 * d->MARGIN - 17;
  return width > MINIMUMLAYOUTWIDTH - 1 ? width : MINIMUMLAYOUTWIDTH;
}

int64_t HTMLVIEW_VIEWPORTHEIGHT(const WIDGET_STRUCT_* w) {
  const HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return 1;
  const int64_t height = w->HEIGHT - 2 * d->MARGIN - 2;
  return height > 0 ? height : 1;
}

void HTMLVIEW_CLAMPSCROLL(WIDGET_STRUCT_* w) {
  HTMLVIEWDATA* d = HTMLVIEW_DATA(w);
  if (!d) return;
  const int64_t viewport = HTMLVIEW_VIEWPORTHEIGHT(w);
  const int64_t maximum = d->CONTENTHEIGHT - viewport > 0 ? d->CONTENTHEIGHT - viewport : 0;
  if (d->SCROLLY < 0) d->SCROLLY = 0;
  if (d->SCROLLY > maximum) d->SCROLLY = maximum;
  if (d->SCROLLBAR && d->SCROLLBAR->DATA) {
    auto* s = static_cast<SCROLLBARDATA*>(d->SCROLLBAR->DATA);
    s->MAXIMUM = maximum;
    s->PAGE = viewport;
    s->VALUE = d->SCROLLY;
  }
}
