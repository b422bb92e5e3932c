// The combo box's painting: the field, its arrow button and caret, and the
// list, dropped down or (in the simple style) always shown. Only the visible
// rows are visited, whatever the item count. The box sets no clip of its own.
#include <cmath>
#include <string_view>

#include "gui/extra/combobox.h"
#include "gui/extra/comboboxinternal.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

// Paints a combo box from its widget rectangle and its record, changing neither. COMBOBOX_RENDER
// checks the widget, gathers one set of colours and hands over to the simple or the drop-down
// painter. Both lay down backgrounds first and draw text, caret and rows over them, so the order
// of calls matters. Both end in paintRows, each with its own top edge and its own index to
// highlight.
constexpr int64_t DEFAULTFONT = 0;
constexpr int64_t ALIGNSTART = 0, ALIGNCENTRE = 1;

struct COMBOCOLOURS {
  uint32_t BACKGROUND, TEXT, BORDER, SELECTION, SELECTEDTEXT, FACE;
};

// Only the background and the text colour can be set per box. The rest is read from the current
// theme at each paint, so a theme change shows the next time the box is drawn.
COMBOCOLOURS coloursOf(const COMBOBOXDATA* d) {
  const THEMECOLORS& t = CURRENT_THEME;
  return {d->BACKCOLORSET ? d->BACKCOLOR : t.WINDOW, d->FORECOLORSET ? d->FORECOLOR : t.TEXT, t.BORDER,
          t.HIGHLIGHT, t.HIGHLIGHTTEXT, t.FACE};
}

// A narrow widget can make a caller's width, such as WIDTH - 8, zero or negative; nothing is drawn
// then.
void boxText(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour, std::string_view text) {
  if (text.empty() || width < 1 || height < 1) return;
  BACKEND_PRINTALIGNED(x, y, width, height, colour, text, DEFAULTFONT, ALIGNSTART, ALIGNCENTRE);
}

// The caret shows in the first half of each second.
bool caretPhaseVisible() {
  // A clock of 12.3 leaves 0.3 and shows the caret; 12.7 leaves 0.7 and hides it.
  const double now = BACKEND_CLOCK();
  return now - std::floor(now) < 0.5;
}

void paintCaret(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d, int64_t limit, int64_t bottom, uint32_t colour) {
  const std::string_view text = GUITEXT_VIEW(d->EDITTEXT);
  // CARET is held to 0..LENGTH because a negative value cast to size_t would be huge and measure
  // the whole text.
  const int64_t caret = d->CARET < 0 ? 0 : (d->CARET > d->EDITTEXT.LENGTH ? d->EDITTEXT.LENGTH : d->CARET);
  int64_t x = w->ABSX + 4 + BACKEND_GETTEXTWIDTH(text.substr(0, static_cast<size_t>(caret)));
  // Text wider than the field would carry the caret over the button or the border, so it stops at
  // the limit.
  if (x > limit) x = limit;
  BACKEND_LINE(x, w->ABSY + 4, x, bottom, colour);
}

// The rows from TOPINDEX, the highlighted one filled.
void paintRows(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d, int64_t top, int64_t highlighted,
               const COMBOCOLOURS& c) {
  const int64_t rows = COMBOBOX_VISIBLEROWS(d, w);
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t item = d->TOPINDEX + i;
    // Fewer items than rows may be left: with 10 items, TOPINDEX 7 and 5 rows, items 7, 8 and 9
    // are painted and the loop ends at 10.
    if (item < 0 || item >= d->ITEMCOUNT) break;
    const int64_t y = top + COMBOBOX_ROWHEIGHT * i;
    uint32_t colour = c.TEXT;
    if (item == highlighted) {
      // The fill stays one pixel inside each side so that it does not cover the border.
      BACKEND_RECT(w->ABSX + 1, y, w->WIDTH - 2, COMBOBOX_ROWHEIGHT, c.SELECTION, true);
      colour = c.SELECTEDTEXT;
    }
    boxText(w->ABSX + 4, y, w->WIDTH - 8, COMBOBOX_ROWHEIGHT, colour, GUITEXT_VIEW(d->ITEMS[item]));
  }
}

void paintSimple(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d, const COMBOCOLOURS& c) {
  // The field takes one row, or the whole widget when that is lower, and then there is no list.
  // With 18-pixel rows the dividing line lies at offset 18 and the first item at 19.
  const int64_t e = w->HEIGHT < COMBOBOX_ROWHEIGHT ? w->HEIGHT : COMBOBOX_ROWHEIGHT;
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, c.BACKGROUND, true);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, c.BORDER, false);
  boxText(w->ABSX + 4, w->ABSY, w->WIDTH - 8, e, c.TEXT, GUITEXT_VIEW(d->EDITTEXT));
  if (w->HASFOCUS && caretPhaseVisible()) paintCaret(w, d, w->ABSX + w->WIDTH - 2, w->ABSY + e - 5, c.TEXT);
  if (e >= w->HEIGHT) return;
  BACKEND_LINE(w->ABSX + 1, w->ABSY + e, w->ABSX + w->WIDTH - 2, w->ABSY + e, c.BORDER);
  paintRows(w, d, w->ABSY + e + 1, d->SELECTEDINDEX, c);
}

void paintDropDown(const WIDGET_STRUCT_* w, const COMBOBOXDATA* d, const COMBOCOLOURS& c) {
  const int64_t bx = w->ABSX + w->WIDTH - COMBOBOX_BUTTONWIDTH;
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, c.BACKGROUND, true);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, c.BORDER, false);
  BACKEND_RECT(bx, w->ABSY, COMBOBOX_BUTTONWIDTH, w->HEIGHT, c.FACE, true);
  BACKEND_RECT(bx, w->ABSY, COMBOBOX_BUTTONWIDTH, w->HEIGHT, c.BORDER, false);
  const bool editable = d->EDITABLE != 0;
  std::string_view field = editable ? GUITEXT_VIEW(d->EDITTEXT) : std::string_view();
  // Without editing, the field shows the chosen item; an index outside the items leaves it blank.
  if (!editable && d->SELECTEDINDEX >= 0 && d->SELECTEDINDEX < d->ITEMCOUNT) field = GUITEXT_VIEW(d->ITEMS[d->SELECTEDINDEX]);
  boxText(w->ABSX + 4, w->ABSY, w->WIDTH - 26, w->HEIGHT, c.TEXT, field);
  if (editable && w->HASFOCUS && !d->ISOPEN && caretPhaseVisible())
    paintCaret(w, d, bx - 2, w->ABSY + w->HEIGHT - 5, c.TEXT);
  const int64_t cx = bx + 9, cy = w->ABSY + w->HEIGHT / 2;
  // Four lines, each one pixel lower and one shorter at both ends, form a downward arrow: from cx
  // - 4..cx + 4 at cy - 2 to cx - 1..cx + 1 at cy + 1.
  for (int64_t k = 0; k < 4; ++k) BACKEND_LINE(cx - 4 + k, cy - 2 + k, cx + 4 - k, cy - 2 + k, CURRENT_THEME.TEXT);
  if (!d->ISOPEN) return;
  const int64_t top = COMBOBOX_POPUPTOP(w, d), height = COMBOBOX_POPUPHEIGHT(d, w);
  BACKEND_RECT(w->ABSX, top, w->WIDTH, height, c.BACKGROUND, true);
  BACKEND_RECT(w->ABSX, top, w->WIDTH, height, c.BORDER, false);
  // The rows start below the one-pixel outline. The open list marks PENDINGINDEX, while the simple
  // list marks SELECTEDINDEX.
  paintRows(w, d, top + 1, d->PENDINGINDEX, c);
}

}  // namespace

void COMBOBOX_RENDER(WIDGET_STRUCT_* w) {
  // The DESTROY pointer tells the widget's kind, so DATA is cast only when it belongs to a combo
  // box.
  const auto* d = w && w->DESTROY == COMBOBOX_DESTROY ? static_cast<const COMBOBOXDATA*>(w->DATA) : nullptr;
  if (!d) return;
  const COMBOCOLOURS c = coloursOf(d);
  if (d->SIMPLESTYLE)
    paintSimple(w, d, c);
  else
    paintDropDown(w, d, c);
}
