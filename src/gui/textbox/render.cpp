// The text box's painting: frame, placeholder, rows with their highlights,
// indent guides and selection, the right-edge marker, the caret, the cue
// banner and the two owned scroll bars. Rows are walked from the top of the
// text, or from the row checkpoint before the view; only rows in view are
// painted, in syntax mode by the syntax line painting.
#include <algorithm>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

constexpr int64_t BARSIZE = 17;

int64_t spaceWidth(const TEXTBOXDATA* d) { return std::max<int64_t>(1, TEXTBOX_TEXTWIDTH(d, " ")); }

uint32_t backgroundColour(const TEXTBOXDATA* d) {
  uint32_t c = textBoxThemeWord(3);
  if (d->HASBACKCOLOR) c = d->BACKCOLOR;
  if (d->SURFACECOLOR2 != TEXTBOX_NOCOLOUR) c = d->SURFACECOLOR2;
  return c;
}

// The theme's text is read against the box's fill: where the theme's two
// colours are too close, black or white takes its place. A colour the
// caller chose is painted as chosen.
uint32_t textColour(TEXTBOXDATA* d) {
  if (d->SURFACECOLOR3 != TEXTBOX_NOCOLOUR) return d->SURFACECOLOR3;
  if (d->HASFORECOLOR) return d->FORECOLOR;
  const uint32_t theme = textBoxThemeWord(4), fill = backgroundColour(d);
  if (d->READABLEKNOWN != -1 || d->READABLEFROM != theme || d->READABLEON != fill) {
    d->READABLETEXT = BUTTON_READABLETEXTCOLOR(theme, fill);
    d->READABLEFROM = theme;
    d->READABLEON = fill;
    d->READABLEKNOWN = -1;
  }
  return d->READABLETEXT;
}

uint32_t borderColour(const TEXTBOXDATA* d) {
  return d->SURFACECOLOR1 != TEXTBOX_NOCOLOUR ? d->SURFACECOLOR1 : textBoxThemeWord(2);
}

int64_t textLeft(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d) {
  int64_t x = w->ABSX + TEXTBOX_TEXTPADDING(d) + TEXTBOX_TOTALGUTTERWIDTH(d);
  return d->WORDWRAP ? x : x - d->SCROLLX;
}

int64_t rowTop(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d, int64_t row) {
  return w->ABSY + TEXTBOX_TEXTPADDING(d) + (row - d->SCROLLY) * TEXTBOX_LINEHEIGHT(d);
}

int64_t bottomLimit(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d) {
  return w->ABSY + w->HEIGHT - TEXTBOX_SCALEDPADDING(d, 15);
}

bool withinBottom(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d, int64_t top) {
  return !d->MULTILINE || top <= bottomLimit(w, d);
}

bool focused(const WIDGET_STRUCT_* w) { return GUI_GETFOCUS() == w; }

int64_t leadingColumns(std::string_view text, int64_t indent) {
  int64_t columns = 0;
  for (char c : text) {
    if (c == ' ')
      columns += 1;
    else if (c == '\t')
      columns = (columns / indent + 1) * indent;
    else
      break;
  }
  return columns;
}

std::string_view part(std::string_view text, int64_t from, int64_t to) {
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

// The row the walk begins at, with the walk's position, line and comment
// state there: row 0 at byte 0, or the row checkpoint at or before the first
// row in view when the checkpoints describe the displayed text. Plain rows
// need nothing from the rows above but the caret, which is painted only in
// view, so they start there unless a colour, style or render-state hook
// carries its state words down the rows. Syntax rows start from a checkpoint
// whose comment state was recorded, and from the top when the caret lies
// above it, so the caret is always met.
int64_t startRow(const WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string_view shown, int64_t& next, int64_t& line,
                 int64_t& linestart, int64_t& comment) {
  int64_t row = 0;
  if (d->WORDWRAP) {
    // wrapped rows start from their own checkpoints, on the same terms
    if (d->SYNTAXMODE == TEXTBOXSYNTAXDIALECT || d->TEXTCOLORHANDLER || d->TEXTSTYLEHANDLER || d->RENDERSTATEHANDLER ||
        !textBoxWrapRowsDescribe(d, shown, TEXTBOX_CONTENTWIDTH(w, d)))
      return row;
    const int64_t k = textBoxWrapCheckpointBefore(d, d->SCROLLY, true);
    if (k < 0) return row;
    next = linestart = d->WRAPROWSTART[k];
    line = d->WRAPROWLINE[k];
    return d->WRAPROWINDEX[k];
  }
  if (!TEXTBOX_CANRESTOREROW(d, shown)) return row;
  if (d->SYNTAXMODE == TEXTBOXSYNTAXDIALECT) {
    int64_t r = 0, n = 0, l = 0, ls = 0, block = 0, instring = 0;
    if (!TEXTBOX_RESTORERENDERSYNTAXROW(d, d->SCROLLY, r, n, l, ls, block, instring) || d->CARET < n) return row;
    // a checkpoint is a line start, where no string is open
    row = r;
    next = n;
    line = l;
    linestart = ls;
    comment = block;
    return row;
  }
  if (d->TEXTCOLORHANDLER || d->TEXTSTYLEHANDLER || d->RENDERSTATEHANDLER) return row;
  TEXTBOX_RESTORERENDERROW(d, d->SCROLLY, row, next, line, linestart);
  return row;
}

}  // namespace

void TEXTBOX_RENDERFRAME(WIDGET_STRUCT_* w, TEXTBOXDATA* d, uint32_t background, uint32_t border) {
  if (!w || !d) return;
  if (d->BORDERSTYLE == TEXTBOXBORDER_NONE) {
    BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, background, true);
    return;
  }
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, border, false);
  BACKEND_RECT(w->ABSX + 1, w->ABSY + 1, w->WIDTH - 2, w->HEIGHT - 2, background, true);
}

void TEXTBOX_RENDERLINE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t row, int64_t start, std::string_view rowtext,
                        int64_t& commentstate) {
  if (!w || !d) return;
  const uint32_t colour = textColour(d);
  const int64_t y = rowTop(w, d, row);
  const int64_t x = textLeft(w, d);
  const int64_t lh = TEXTBOX_LINEHEIGHT(d);
  const int64_t length = static_cast<int64_t>(rowtext.size());
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  const bool painted = row >= d->SCROLLY && withinBottom(w, d, y) && y < cy + ch && y + lh > cy;
  const bool hooked = d->TEXTCOLORHANDLER || d->TEXTSTYLEHANDLER;
  if (!painted) {
    if (d->SYNTAXMODE == TEXTBOXSYNTAXDIALECT)
      commentstate = TEXTBOX_VELMARBLOCKCOMMENTRANGE(TEXTBOX_VISUALTEXT(d), start, start + length, commentstate);
    // the hooks' state words follow the text through rows out of view
    if (hooked) TEXTBOX_RENDERCALLBACKLINE(w, d, start, rowtext, x, y, colour, 0);
    return;
  }
  const int64_t content = TEXTBOX_CONTENTWIDTH(w, d);
  const int64_t gutter = TEXTBOX_TOTALGUTTERWIDTH(d);
  if (d->CURRENTLINEHIGHLIGHT && start <= d->CARET && d->CARET <= start + length && content > 0)
    BACKEND_RECT(w->ABSX + gutter + 2, y, content, lh, d->CURRENTLINECOLOR, true);
  if (d->LINERANGEHIGHLIGHT) {
    const int64_t line = TEXTBOX_LINEFORPOSITION(d, start);
    if (line >= d->LINERANGEFIRST && line <= d->LINERANGELAST)
      BACKEND_RECT(w->ABSX + gutter + 2, y, content, lh, textBoxThemeWord(6), true);
  }
  TEXTBOX_RENDERINDICATORS(w, d, start, rowtext, x, y);
  const int64_t sw = spaceWidth(d);
  if (d->INDENTGUIDES && d->INDENTWIDTH > 0) {
    const int64_t columns = leadingColumns(rowtext, d->INDENTWIDTH);
    for (int64_t c = d->INDENTWIDTH; c <= columns; c += d->INDENTWIDTH) {
      const int64_t gx = textLeft(w, d) + c * sw;
      BACKEND_LINE(gx, y, gx, y + lh - 1, d->INDENTGUIDECOLOR);
    }
  }
  const bool shown = !(d->HIDESELECTION && !focused(w));
  const int64_t rowend = start + length;
  if (shown && d->VIRTUALSPACE && !d->WORDWRAP && TEXTBOX_LINEEND(d, rowend) == rowend && d->SELEND == rowend &&
      d->SELENDVIRTUAL > 0) {
    const int64_t from = d->SELSTART == rowend ? d->SELSTARTVIRTUAL : 0;
    const int64_t to = std::min<int64_t>(4096, d->SELENDVIRTUAL);
    if (from < to)
      BACKEND_RECT(x + TEXTBOX_TEXTWIDTH(d, rowtext) + from * sw, y, (to - from) * sw, lh, textBoxThemeWord(6),
                   true);
  }
  if (hooked) {
    TEXTBOX_RENDERCALLBACKLINE(w, d, start, rowtext, x, y, colour, -1);
    return;
  }
  int64_t s = d->SELSTART;
  int64_t e = shown ? d->SELEND : s;
  if (s > e) std::swap(s, e);
  s = std::clamp(s, start, rowend);
  e = std::clamp(e, start, rowend);
  if (d->SYNTAXMODE == TEXTBOXSYNTAXDIALECT && !TEXTBOX_ISMASKED(d)) {
    TEXTBOX_RENDERSYNTAXLINE(w, d, x, y, start, rowtext, colour, s, e, commentstate);
    return;
  }
  s -= start;
  e -= start;
  if (s >= e) {
    TEXTBOX_PRINTSTYLED(d, x, y, colour, rowtext, d->TEXTSTYLE);
    return;
  }
  const std::string_view before = part(rowtext, 0, s);
  const std::string_view selected = part(rowtext, s, e);
  const int64_t bw = TEXTBOX_TEXTWIDTH(d, before);
  const int64_t selw = TEXTBOX_TEXTWIDTH(d, selected);
  TEXTBOX_PRINTSTYLED(d, x, y, colour, before, d->TEXTSTYLE);
  if (selw > 0) BACKEND_RECT(x + bw, y, selw, lh, textBoxThemeWord(6), true);
  TEXTBOX_PRINTSTYLED(d, x + bw, y, textBoxThemeWord(5), selected, d->TEXTSTYLE);
  TEXTBOX_PRINTSTYLED(d, x + bw + selw, y, colour, part(rowtext, e, length), d->TEXTSTYLE);
}

void TEXTBOX_RENDER(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!w || !d) return;
  if (!focused(w)) {
    d->ACTIVE = 0;
    if (ACTIVE_TEXTBOX == w) ACTIVE_TEXTBOX = nullptr;
  }
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
  const std::string_view shownText = TEXTBOX_VISUALTEXT(d);
  TEXTBOX_RENDERFRAME(w, d, backgroundColour(d), borderColour(d));
  const int64_t innerw = std::max<int64_t>(1, w->WIDTH - 4 - (d->VSCROLLBARSHOWN ? BARSIZE : 0));
  const int64_t innerh = std::max<int64_t>(1, w->HEIGHT - 4 - (d->HSCROLLBARSHOWN ? BARSIZE : 0));
  const int64_t gutter = TEXTBOX_TOTALGUTTERWIDTH(d);
  BACKEND_SETCLIP(w->ABSX + 2, w->ABSY + 2, innerw, innerh);
  if (gutter > 0) textBoxRenderGutter(w, d, shownText, innerh);
  BACKEND_RESETCLIP();
  const int64_t areax = w->ABSX + gutter + 2;
  BACKEND_SETCLIP(areax, w->ABSY + 2, std::max<int64_t>(1, innerw - gutter), innerh);
  const std::string_view placeholder = GUITEXT_VIEW(d->PLACEHOLDER);
  // The placeholder is muted but still read against the box's fill, as a
  // disabled caption is.
  if (shownText.empty() && !d->ACTIVE && !placeholder.empty())
    BACKEND_PRINT(areax + 2, w->ABSY + 5, BUTTON_READABLEDISABLEDTEXTCOLOR(textBoxThemeWord(26), backgroundColour(d)),
                  placeholder);
  d->CARET = std::clamp<int64_t>(d->CARET, 0, static_cast<int64_t>(shownText.size()));
  d->RENDERSTATE1 = 0;
  d->RENDERSTATE2 = 0;
  bool caretFound = false;
  int64_t caretRow = 0, caretX = 0, caretY = 0;
  const int64_t width = TEXTBOX_CONTENTWIDTH(w, d);
  const int64_t sw = spaceWidth(d);
  int64_t next = 0, start = 0, end = 0, line = 0, linestart = 0, rowline = 0, rowlinestart = 0;
  int64_t comment = 0;
  // A render-state hook may start the walk lower, at the first row inside
  // the clip; it then also ends at the clip's bottom once the caret is met.
  // Otherwise the walk resumes from the checkpoint before the first row shown.
  int64_t firstRow = 0, clipBottom = 0;
  const bool fromState = textBoxRenderStateStart(w, d, shownText, firstRow, next, line, linestart, clipBottom);
  if (!fromState) firstRow = startRow(w, d, shownText, next, line, linestart, comment);
  for (int64_t row = firstRow; TEXTBOX_NEXTVISIBLEVISUALLINE(shownText, next, d->WORDWRAP, width, start, end, d,
                                                             line, linestart, rowline, rowlinestart);
       ++row) {
    const int64_t top = rowTop(w, d, row);
    if (d->MULTILINE && top > bottomLimit(w, d)) break;
    if (fromState && caretFound && top >= clipBottom) break;
    if (!caretFound && start <= d->CARET && d->CARET <= end) {
      caretFound = true;
      caretRow = row;
      caretX = w->ABSX + TEXTBOX_TEXTPADDING(d) + gutter + TEXTBOX_TEXTWIDTH(d, part(shownText, start, d->CARET));
      const int64_t virtualColumns = TEXTBOX_CLAMPVIRTUALSPACE(d, d->CARET, d->CARETVIRTUAL);
      if (virtualColumns > 0) caretX += virtualColumns * sw;
      if (!d->WORDWRAP) caretX -= d->SCROLLX;
      caretY = top;
    }
    TEXTBOX_RENDERLINE(w, d, row, start, part(shownText, start, end), comment);
    const bool endsAtBreak =
        end < static_cast<int64_t>(shownText.size()) && (shownText[static_cast<size_t>(end)] == '\n' ||
                                                          shownText[static_cast<size_t>(end)] == '\r');
    if (endsAtBreak) {
      if (d->RENDERSTATE1 == 5) d->RENDERSTATE1 = 0;
      if (d->RENDERSTATE2 == 5) d->RENDERSTATE2 = 0;
    }
  }
  if (d->RIGHTEDGECOLUMN > 0) {
    const int64_t ex = textLeft(w, d) + d->RIGHTEDGECOLUMN * sw;
    BACKEND_LINE(ex, w->ABSY + 2, ex, w->ABSY + w->HEIGHT - 3, d->RIGHTEDGECOLOR);
  }
  const int64_t lh = TEXTBOX_LINEHEIGHT(d);
  const bool caretInView = caretFound && caretRow >= d->SCROLLY && withinBottom(w, d, caretY);
  d->RENDERDAMAGEX = d->RENDERDAMAGEY = d->RENDERDAMAGEW = d->RENDERDAMAGEH = 0;
  if (caretInView) {
    d->RENDERDAMAGEX = caretX - 3;
    d->RENDERDAMAGEY = caretY - 2;
    d->RENDERDAMAGEW = lh + 6;
    d->RENDERDAMAGEH = lh + 4;
  }
  if (d->CARETVISIBLE && caretInView && d->ACTIVE && GUI_CARETBLINKVISIBLE(BACKEND_CLOCK()))
    TEXTBOX_PRINTSTYLED(d, caretX, caretY, d->CARETCOLOR != TEXTBOX_NOCOLOUR ? d->CARETCOLOR : textColour(d), "|", 0);
  const std::string_view cue = GUITEXT_VIEW(d->CUEBANNER);
  if (!d->MULTILINE && shownText.empty() && !cue.empty())
    TEXTBOX_PRINTSTYLED(d, w->ABSX + TEXTBOX_TEXTPADDING(d), w->ABSY + TEXTBOX_TEXTPADDING(d), d->CUEBANNERCOLOR,
                        cue, 0);
  BACKEND_RESETCLIP();
  if (d->VSCROLLBARSHOWN && d->VSCROLLBAR && d->VSCROLLBAR->RENDER) d->VSCROLLBAR->RENDER(d->VSCROLLBAR);
  if (d->HSCROLLBARSHOWN && d->HSCROLLBAR && d->HSCROLLBAR->RENDER) d->HSCROLLBAR->RENDER(d->HSCROLLBAR);
}
