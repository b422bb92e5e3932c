// The list box's painting: the box, the visible rows in the list's style,
// the selection highlight, the focus cue of the multiple modes, the header
// of a table, the closed drop-down box and the private bar. Only the rows
// that can be seen are visited, whatever the item count.
#include <algorithm>
#include <string>

#include "gui/core/button.h"
#include "gui/core/wide.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/scrollbar.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

constexpr int64_t SB = LISTBOX_SCROLLBARSIZE;
constexpr uint32_t TABLESTRIPE = 0xFFF7F7F7u;
constexpr uint32_t NAVIGATIONHIGHLIGHT = 0xFFE1E1E1u;

struct ROWCOLOURS {
  uint32_t BACKGROUND, TEXT, BORDER, SELECTION, SELECTEDTEXT;
};

ROWCOLOURS coloursOf(const LISTBOXDATA* d) {
  const THEMECOLORS& t = CURRENT_THEME;
  ROWCOLOURS c{};
  c.BACKGROUND = d->BACKGROUNDCOLORSET ? d->BACKGROUNDCOLOR : THEME_GETCOLOR(2);
  c.TEXT = d->TEXTCOLORSET ? d->TEXTCOLOR : THEME_GETCOLOR(5);
  c.BORDER = d->BORDERCOLORSET ? d->BORDERCOLOR : (t.STYLE == THEMESTYLEFLAT ? t.SHADOW : THEME_GETCOLOR(0));
  c.SELECTION = d->SELECTIONCOLORSET ? d->SELECTIONCOLOR : THEME_GETCOLOR(3);
  c.SELECTEDTEXT = d->SELECTEDTEXTCOLORSET ? d->SELECTEDTEXTCOLOR : THEME_GETCOLOR(4);
  // A row is read against the fill it stands on: where the theme's text and
  // fill are too close, black or white takes the theme's place. A colour
  // the caller chose is painted as chosen.
  if (!d->TEXTCOLORSET) c.TEXT = BUTTON_READABLETEXTCOLOR(c.TEXT, c.BACKGROUND);
  if (!d->SELECTEDTEXTCOLORSET) c.SELECTEDTEXT = BUTTON_READABLETEXTCOLOR(c.SELECTEDTEXT, c.SELECTION);
  return c;
}

bool itemSelected(const LISTBOXDATA* d, int64_t idx) {
  return d->SELECTIONMODE == LISTBOXSELECTSINGLE ? idx == d->SELECTED : d->SELECTEDFLAGS[idx] != 0;
}

int64_t at(int64_t v, GUIWIDE delta) { return GUI_NARROW(static_cast<GUIWIDE>(v) + delta); }

// Where a row's text stands: centred down a row taller than the line, so
// that the text of a tall row stays clear of the list's top border and of
// the row above; never less than 2 below the row's top.
int64_t rowTextTop(const LISTBOXDATA* d, int64_t y, int64_t rh) {
  const int64_t line = d->TEXTSCALE == 1 || d->TEXTSCALE == 2 ? BACKEND_GETTEXTHEIGHTSCALEDFONT(0, d->TEXTSCALE)
                                                              : BACKEND_GETTEXTHEIGHT();
  return at(y, std::max<int64_t>(2, (rh - line) / 2));
}

// The check-list mark: a check box made for the row from zero-filled
// records and painted the way a check box paints itself.
void paintCheckRow(const WIDGET_STRUCT_* list, const LISTBOXDATA* d, int64_t idx, int64_t y) {
  WIDGET_STRUCT_ box{};
  CHECKBOXDATA record{};
  box.ENABLED = -1;
  box.ABSX = at(list->ABSX, 4);
  box.ABSY = at(y, 2);
  box.DESTROY = CHECKBOX_DESTROY;
  box.DATA = &record;
  record.CHECKED = d->CHECKEDFLAGS[idx] ? -1 : 0;
  if (!GUITEXT_ASSIGN(record.CAPTION, GUITEXT_VIEW(d->ITEMS[idx]))) return;
  CHECKBOX_RENDER(&box);
  CHECKBOXDATA_RELEASE(record);
}

void paintNavigationRow(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t idx, int64_t y, int64_t rh,
                        uint32_t colour) {
  const uint32_t dots = CURRENT_THEME.SHADOW;
  const bool last = idx == d->COUNT - 1;
  const int64_t x = at(w->ABSX, 12);
  for (int64_t dy = 0; dy < rh; dy += 2) {
    if (last && dy >= 9) break;  // the last item's line ends at its elbow
    BACKEND_RECT(x, at(y, dy), 1, 1, dots, true);
  }
  for (int64_t dx = 14; dx <= 20; dx += 2) BACKEND_RECT(at(w->ABSX, dx), at(y, 9), 1, 1, dots, true);
  LISTBOX_PRINTTEXT(d, at(w->ABSX, 24), at(y, 2), colour, GUITEXT_VIEW(d->ITEMS[idx]));
}

void paintTableRow(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t idx, int64_t y, int64_t rh,
                   uint32_t colour) {
  const std::string_view text = GUITEXT_VIEW(d->ITEMS[idx]);
  size_t position = 0;
  GUIWIDE x = static_cast<GUIWIDE>(w->ABSX) + 1;
  for (int64_t k = 0; k < d->TABLECOLUMNCOUNT && k < LISTBOX_MAXTABLECOLUMNS; ++k) {
    std::string_view cell;
    if (position <= text.size()) {
      const size_t tab = text.find('\t', position);
      cell = text.substr(position, tab == std::string_view::npos ? std::string_view::npos : tab - position);
      position = tab == std::string_view::npos ? text.size() + 1 : tab + 1;
    }
    const int64_t width = d->TABLECOLUMNWIDTHS[k];
    BACKEND_SETCLIP(GUI_NARROW(x), y, width, rh);
    if (!cell.empty()) LISTBOX_PRINTTEXT(d, GUI_NARROW(x + 4), rowTextTop(d, y, rh), colour, cell);
    BACKEND_RESETCLIP();
    x += width;
  }
}

// The air kept between a row's name and its right-hand column.
constexpr int64_t COLUMNGAP = 8;

// A cell of a plain row printed at x within `room` pixels: a text too long
// for it ends in "..." rather than running over the next column or being cut
// off mid-letter at the list's edge.
void printCell(const LISTBOXDATA* d, int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t room) {
  const bool plainScale = d->TEXTSCALE != 1 && d->TEXTSCALE != 2;
  if (plainScale && room > 0 && BACKEND_GETTEXTWIDTH(text) > room)
    LISTBOX_PRINTTEXT(d, x, y, colour, LABEL_ELLIPSIZETEXT(text, room, 0, 100));
  else
    LISTBOX_PRINTTEXT(d, x, y, colour, text);
}

void paintPlainRow(const WIDGET_STRUCT_* w, const LISTBOXDATA* d, int64_t idx, int64_t y, int64_t rh,
                   uint32_t colour) {
  const std::string_view text = GUITEXT_VIEW(d->ITEMS[idx]);
  const size_t tab = text.find('\t');
  const int64_t ty = rowTextTop(d, y, rh);
  const int64_t end = w->WIDTH - SB - 1;
  if (tab != std::string_view::npos && d->RIGHTCOLUMN >= 0) {
    // The name ends before the value's column, the value before the bar.
    printCell(d, at(w->ABSX, d->TEXTINSET), ty, colour, text.substr(0, tab),
              d->RIGHTCOLUMN - COLUMNGAP - d->TEXTINSET);
    printCell(d, at(w->ABSX, d->RIGHTCOLUMN), ty, colour, text.substr(tab + 1), end - d->RIGHTCOLUMN);
  } else {
    printCell(d, at(w->ABSX, d->TEXTINSET), ty, colour, text, end - d->TEXTINSET);
  }
}

void paintBar(WIDGET_STRUCT_* w, LISTBOXDATA* d) {
  if (!d->SCROLLBAR) return;
  LISTBOX_LAYOUTSCROLLBAR(w, d);
  LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
  SCROLLBAR_RENDER(d->SCROLLBAR);
}

}  // namespace

void LISTBOX_PRINTTEXT(const LISTBOXDATA* d, int64_t x, int64_t y, uint32_t colour, std::string_view text) {
  if (d->TEXTSCALE == 1 || d->TEXTSCALE == 2)
    BACKEND_PRINTSCALEDFONTALPHA(x, y, colour, text, 0, d->TEXTSCALE, d->TEXTSCALE, 255);
  else
    BACKEND_PRINT(x, y, colour, text);
}

void LISTBOX_RENDER(WIDGET_STRUCT_* w) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return;
  if (d->DROPDOWN) {
    LISTBOX_RENDERDROPDOWN(w);
    return;
  }
  const ROWCOLOURS c = coloursOf(d);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, c.BACKGROUND, true);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, c.BORDER, false);
  if (d->COLUMNCOUNT >= 1) {
    LISTBOX_SYNCHRONIZESCROLLBAR(w, d);
    LISTBOX_RENDERMULTICOLUMN(w, c.TEXT);
    paintBar(w, d);
    return;
  }
  const int64_t header = LISTBOX_HEADERHEIGHT(d);
  const GUIWIDE inner = static_cast<GUIWIDE>(w->WIDTH) - SB;
  const GUIWIDE cw = inner - 2, ch = static_cast<GUIWIDE>(w->HEIGHT) - header - 2;
  if (cw < 1 || ch < 1) return;
  const int64_t contentwidth = GUI_NARROW(cw);
  BACKEND_SETCLIP(at(w->ABSX, 1), at(w->ABSY, header + 1), contentwidth, GUI_NARROW(ch));
  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d), rh = LISTBOX_ROWHEIGHT(d);
  const bool focuscue =
      (d->SELECTIONMODE == LISTBOXSELECTTOGGLE || d->SELECTIONMODE == LISTBOXSELECTEXTENDED) && w->HASFOCUS;
  for (int64_t i = 0; i <= rows; ++i) {
    const int64_t idx = d->TOPINDEX + i;
    if (idx < 0 || idx >= d->COUNT) break;
    const int64_t y = GUI_NARROW(static_cast<GUIWIDE>(w->ABSY) + header + static_cast<GUIWIDE>(i) * rh);
    const bool selected = itemSelected(d, idx);
    uint32_t colour = c.TEXT;
    if (d->TABLECOLUMNCOUNT >= 1 && (idx & 1)) BACKEND_RECT(at(w->ABSX, 1), y, contentwidth, rh, TABLESTRIPE, true);
    if (selected && !d->CHECKLIST) {
      if (d->NAVIGATIONSTYLE) {
        const int64_t tw = BACKEND_GETTEXTWIDTH(GUITEXT_VIEW(d->ITEMS[idx]));
        BACKEND_RECT(at(w->ABSX, 22), y, at(tw, 4), rh, NAVIGATIONHIGHLIGHT, true);
      } else {
        BACKEND_RECT(at(w->ABSX, 1), y, contentwidth, rh, c.SELECTION, true);
        colour = c.SELECTEDTEXT;
      }
    }
    if (d->CHECKLIST)
      paintCheckRow(w, d, idx, y);
    else if (d->NAVIGATIONSTYLE)
      paintNavigationRow(w, d, idx, y, rh, colour);
    else if (d->TABLECOLUMNCOUNT >= 1)
      paintTableRow(w, d, idx, y, rh, colour);
    else
      paintPlainRow(w, d, idx, y, rh, colour);
    if (focuscue && idx == d->SELECTED) BACKEND_RECT(at(w->ABSX, 1), y, contentwidth, rh, c.BORDER, false);
  }
  BACKEND_RESETCLIP();
  if (header > 0) {
    GUIWIDE x = static_cast<GUIWIDE>(w->ABSX) + 1;
    const uint32_t titles = CURRENT_THEME.TEXT;
    for (int64_t j = 0; j < d->TABLECOLUMNCOUNT && j < LISTBOX_MAXTABLECOLUMNS; ++j) {
      BACKEND_SETCLIP(GUI_NARROW(x), at(w->ABSY, 1), d->TABLECOLUMNWIDTHS[j], header - 1);
      LISTBOX_PRINTTEXT(d, GUI_NARROW(x + 4), at(w->ABSY, 3), titles, GUITEXT_VIEW(d->TABLECOLUMNTITLES[j]));
      BACKEND_RESETCLIP();
      x += d->TABLECOLUMNWIDTHS[j];
    }
    const int64_t ly = at(w->ABSY, header - 1);
    BACKEND_LINE(at(w->ABSX, 1), ly, GUI_NARROW(static_cast<GUIWIDE>(w->ABSX) + inner - 2), ly,
                 CURRENT_THEME.BORDER);
  }
  paintBar(w, d);
}

void LISTBOX_RENDERMULTICOLUMN(WIDGET_STRUCT_* w, uint32_t textcolour) {
  LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return;
  const int64_t area = LISTBOX_ROWAREAHEIGHT(w, d);
  if (w->WIDTH < 3 || area < 3) return;
  const ROWCOLOURS c = coloursOf(d);
  const int64_t rows = LISTBOX_ROWSPERCOLUMN(w, d), visible = LISTBOX_VISIBLECOLUMNCOUNT(w, d);
  const int64_t cwidth = LISTBOX_COLUMNWIDTH(w, d), rh = LISTBOX_ROWHEIGHT(d);
  const bool focuscue =
      (d->SELECTIONMODE == LISTBOXSELECTTOGGLE || d->SELECTIONMODE == LISTBOXSELECTEXTENDED) && w->HASFOCUS;
  for (int64_t idx = d->TOPINDEX < 0 ? 0 : d->TOPINDEX; idx < d->COUNT; ++idx) {
    const int64_t k = idx - d->TOPINDEX, column = k / rows, row = k % rows;
    if (column >= visible) break;
    const GUIWIDE x = static_cast<GUIWIDE>(w->ABSX) + static_cast<GUIWIDE>(column) * cwidth;
    const int64_t y = GUI_NARROW(static_cast<GUIWIDE>(w->ABSY) + static_cast<GUIWIDE>(row) * rh);
    const GUIWIDE cell = column == visible - 1 ? static_cast<GUIWIDE>(w->WIDTH) - static_cast<GUIWIDE>(column) * cwidth
                                               : static_cast<GUIWIDE>(cwidth);
    if (cell <= 2) continue;
    const int64_t inner = GUI_NARROW(cell - 2);
    BACKEND_SETCLIP(GUI_NARROW(x + 1), at(w->ABSY, 1), inner, area - 2);
    uint32_t colour = textcolour;
    if (itemSelected(d, idx)) {
      BACKEND_RECT(GUI_NARROW(x + 1), y, inner, rh, c.SELECTION, true);
      colour = c.SELECTEDTEXT;
    }
    BACKEND_PRINT(GUI_NARROW(x + 4), at(y, 2), colour, GUITEXT_VIEW(d->ITEMS[idx]));
    if (focuscue && idx == d->SELECTED) BACKEND_RECT(GUI_NARROW(x + 1), y, inner, rh, THEME_GETCOLOR(0), false);
    BACKEND_RESETCLIP();
  }
}

void LISTBOX_RENDERDROPDOWN(WIDGET_STRUCT_* w) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d || w->WIDTH <= 26 || w->HEIGHT <= 2) return;
  const THEMECOLORS& t = CURRENT_THEME;
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, t.FLATFACE, true);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, w->HASFOCUS ? t.HIGHLIGHT : t.BORDER, false);
  BACKEND_SETCLIP(at(w->ABSX, 4), at(w->ABSY, 1), w->WIDTH - 26, w->HEIGHT - 2);
  const std::string text = LISTBOX_GETSELECTEDITEM(w);
  if (!text.empty()) BACKEND_PRINT(at(w->ABSX, 4), at(w->ABSY, (w->HEIGHT - BACKEND_GETTEXTHEIGHT()) / 2), t.TEXT, text);
  BACKEND_RESETCLIP();
  const int64_t ex = at(w->ABSX, static_cast<GUIWIDE>(w->WIDTH) - 12), cy = at(w->ABSY, w->HEIGHT / 2);
  BACKEND_LINE(ex - 3, cy - 2, ex, cy + 1, t.SHADOW);
  BACKEND_LINE(ex, cy + 1, ex + 3, cy - 2, t.SHADOW);
}
