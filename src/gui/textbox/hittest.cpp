// From a pointer position to a byte position of the text, and the caret's
// step by one row up or down, both aware of virtual space.
#include <algorithm>

#include "gui/textbox/textboxinternal.h"

namespace {

// The floor of 1 lets TEXTBOX_POSITIONFROMPOINT divide by the result even if the font reports no
// width for a space.
int64_t spaceWidth(const TEXTBOXDATA* d) { return std::max<int64_t>(1, TEXTBOX_TEXTWIDTH(d, " ")); }

bool asciiOnly(std::string_view text, int64_t from, int64_t to) {
  for (int64_t i = from; i < to; ++i)
    if (static_cast<unsigned char>(text[static_cast<size_t>(i)]) >= 128) return false;
  return true;
}

}  // namespace

// Returns a byte offset into the visual text. A row that does not exist gives the end of the text,
// and columns stays 0 unless the point lies beyond a line end in virtual space.
int64_t TEXTBOX_POSITIONFROMPOINT(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t* columns) {
  if (columns) *columns = 0;
  if (!w || !d) return 0;
  std::string_view v = TEXTBOX_VISUALTEXT(d);
  const int64_t pad = TEXTBOX_TEXTPADDING(d);
  const int64_t h = std::max<int64_t>(1, TEXTBOX_LINEHEIGHT(d));
  const int64_t row = std::max<int64_t>(0, d->SCROLLY + (y - w->ABSY - pad) / h);
  const int64_t width = TEXTBOX_CONTENTWIDTH(w, d);
  int64_t start = 0;
  int64_t end = 0;
  if (!TEXTBOX_VISUALLINEBOUNDS(v, row, d->WORDWRAP, width, start, end, d)) return static_cast<int64_t>(v.size());
  int64_t px = x - w->ABSX - pad - TEXTBOX_TOTALGUTTERWIDTH(d);
  if (!d->WORDWRAP) px += d->SCROLLX;
  if (px < 1) return start;
  int64_t sum = 0;
  for (int64_t i = start; i < end;) {
    const int64_t step = std::max<int64_t>(1, std::min(TEXTBOX_UTF8LENGTHAT(v, i), end - i));
    const int64_t cw = TEXTBOX_TEXTWIDTH(d, v.substr(static_cast<size_t>(i), static_cast<size_t>(step)));
    // The middle of a character decides the side: with a width of 8, (8 + 1) / 2 is 4, so pixels 1
    // to 3 land before it and pixel 4 goes on to the next.
    if (px < sum + (cw + 1) / 2) return i;
    sum += cw;
    i += step;
  }
  // Virtual columns need a row that ends where its line ends. With spaces 8 wide, a point 20
  // pixels past the text gives (20 + 4) / 8 = 3 columns.
  if (d->VIRTUALSPACE && !d->WORDWRAP && TEXTBOX_LINEEND(d, end) == end && sum < px && columns) {
    const int64_t sw = spaceWidth(d);
    *columns = std::min<int64_t>(4096, (px - sum + sw / 2) / sw);
  }
  return end;
}

void TEXTBOX_MOVECURSORVERTICAL(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t rows, bool extend) {
  if (!w || !d || rows == 0) return;
  std::string_view v = TEXTBOX_VISUALTEXT(d);
  d->CARET = TEXTBOX_CLAMPPOSITION(v, d->CARET);
  const int64_t width = TEXTBOX_CONTENTWIDTH(w, d);
  const int64_t c = TEXTBOX_VISUALLINEFORPOSITION(v, d->CARET, d->WORDWRAP, width, d);
  const int64_t t = c + rows;
  int64_t cs = 0, ce = 0, ts = 0, te = 0;
  // A step above the first row or below the last leaves caret and selection untouched.
  if (t < 0 || !TEXTBOX_VISUALLINEBOUNDS(v, c, d->WORDWRAP, width, cs, ce, d) ||
      !TEXTBOX_VISUALLINEBOUNDS(v, t, d->WORDWRAP, width, ts, te, d))
    return;
  int64_t position = 0;
  int64_t columns = 0;
  // With ASCII alone in both rows the byte offset within the row is carried over, cut at the end
  // of the target row. Otherwise the caret's pixel x is looked up in the target row.
  if (asciiOnly(v, cs, ce) && asciiOnly(v, ts, te) && d->CARETVIRTUAL == 0) {
    position = std::min(te, ts + (d->CARET - cs));
  } else {
    const int64_t pad = TEXTBOX_TEXTPADDING(d);
    const int64_t from = std::min(cs, d->CARET);
    int64_t x = TEXTBOX_TEXTWIDTH(d, v.substr(static_cast<size_t>(from), static_cast<size_t>(d->CARET - from))) +
                d->CARETVIRTUAL * spaceWidth(d);
    x += w->ABSX + pad + TEXTBOX_TOTALGUTTERWIDTH(d);
    if (!d->WORDWRAP) x -= d->SCROLLX;
    // A whole multiple of the line height below the padding, so the division in
    // TEXTBOX_POSITIONFROMPOINT gives exactly row t.
    const int64_t y = (t - d->SCROLLY) * TEXTBOX_LINEHEIGHT(d) + w->ABSY + pad;
    position = TEXTBOX_POSITIONFROMPOINT(w, d, x, y, &columns);
  }
  if (extend)
    TEXTBOX_EXTENDSELECTIONAT(d, position, columns);
  else
    TEXTBOX_COLLAPSESELECTIONAT(d, position, columns);
}
