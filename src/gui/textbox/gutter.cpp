// The parts of a text box's painting that a program switches on: the gutter
// left of the text (a line-number column with right-aligned numbers and
// marker dots, a fold column with plus and minus boxes, a separator line),
// the text colour and style hooks that draw a row character by character,
// the indicator hook that lays boxes under runs of characters, and the
// render-state hook that lets a paint clipped to a lower part of the box
// begin at the first row inside the clip. Without hooks and gutter the
// plain painting draws everything.
#include <algorithm>
#include <string>

#include "gui/core/focus.h"
#include "gui/textbox/textboxinternal.h"
#include "platform/draw.h"

namespace {


int64_t len(std::string_view text) { return static_cast<int64_t>(text.size()); }

int64_t rowTop(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d, int64_t row) {
  return w->ABSY + TEXTBOX_TEXTPADDING(d) + (row - d->SCROLLY) * TEXTBOX_LINEHEIGHT(d);
}

// The row's part of the stored text, which the hooks see: for a masked or
// display-mapped box that is not what is drawn.
std::string_view hookText(const TEXTBOXDATA* d, int64_t start, int64_t length) {
  const std::string_view text = TEXTBOX_TEXT(d);
  const int64_t from = std::clamp<int64_t>(start, 0, len(text));
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(std::clamp<int64_t>(length, 0, len(text) - from)));
}

// The number's style bits to drawing bits: bold stays, 2 (underline) draws
// underlined (4) and 4 (italic) draws italic (2).
int64_t numberStyle(int64_t style) {
  return (style & 1) | ((style & 2) ? 4 : 0) | ((style & 4) ? 2 : 0);
}

// Where a walk of visible rows without wrap may begin for a row: the last
// checkpoint at or before it while the checkpoints still hold.
void startAtCheckpoint(const TEXTBOXDATA* d, std::string_view shown, int64_t target, int64_t& row, int64_t& next,
                       int64_t& line, int64_t& linestart) {
  if (!d->WORDWRAP && TEXTBOX_CANRESTOREROW(d, shown))
    TEXTBOX_RESTORERENDERROW(d, target, row, next, line, linestart);
}

// One run of equally marked characters of the indicator hook.
struct Run {
  bool OPEN = false;
  int64_t X = 0, WIDTH = 0;
  uint32_t COLOUR = 0;
  int64_t ALPHA = 0, STYLE = TEXTBOXINDICATOROUTLINE;
};

void drawRun(Run& run, int64_t y, int64_t lh) {
  if (run.OPEN) BACKEND_RECTEX(run.X, y, run.WIDTH, lh, run.COLOUR, run.STYLE == TEXTBOXINDICATORFILLED, 1, run.ALPHA);
  run.OPEN = false;
}

}  // namespace

void textBoxRenderGutter(WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string_view shown, int64_t innerheight) {
  if (!w || !d) return;
  const int64_t numbers = d->LINENUMBERGUTTERWIDTH;
  const int64_t gutter = TEXTBOX_TOTALGUTTERWIDTH(d);
  if (gutter <= 0) return;
  if (numbers >= 1 && d->LINENUMBERBACKCOLOR != TEXTBOX_NOCOLOUR)
    BACKEND_RECT(w->ABSX + 2, w->ABSY + 2, numbers - 1, innerheight, d->LINENUMBERBACKCOLOR, true);
  if (d->FOLDGUTTERWIDTH > 0)
    BACKEND_RECT(w->ABSX + numbers + 2, w->ABSY + 2, d->FOLDGUTTERWIDTH, innerheight, d->FOLDCOLOR1, true);
  BACKEND_LINE(w->ABSX + gutter + 1, w->ABSY + 2, w->ABSX + gutter + 1, w->ABSY + innerheight + 1,
               textBoxThemeWord(2));
  int64_t row = 0, next = 0, line = 0, linestart = 0;
  startAtCheckpoint(d, shown, d->SCROLLY, row, next, line, linestart);
  const int64_t width = TEXTBOX_CONTENTWIDTH(w, d);
  const int64_t bottom = w->ABSY + innerheight;
  int64_t start = 0, end = 0, rowline = 0, rowlinestart = 0;
  // a wrapped line shows its number, dot and fold box once, on its first row
  for (; TEXTBOX_NEXTVISIBLEVISUALLINE(shown, next, d->WORDWRAP, width, start, end, d, line, linestart, rowline,
                                       rowlinestart);
       ++row) {
    if (rowTop(w, d, row) > bottom) break;
    if (start == rowlinestart) TEXTBOX_RENDERLINENUMBER(w, d, row, rowline + 1, rowlinestart);
  }
}

void TEXTBOX_RENDERLINENUMBER(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t row, int64_t number, int64_t linestart) {
  if (!w || !d) return;
  const int64_t top = rowTop(w, d, row);
  if (TEXTBOX_TOTALGUTTERWIDTH(d) < 1 || row < d->SCROLLY ||
      top > w->ABSY + w->HEIGHT - TEXTBOX_SCALEDPADDING(d, 15))
    return;
  const int64_t numbers = d->LINENUMBERGUTTERWIDTH;
  const int64_t lh = TEXTBOX_LINEHEIGHT(d);
  if (numbers >= 1 && d->LINENUMBERVISIBILITY) {
    const std::string digits = std::to_string(number);
    const int64_t x = w->ABSX + numbers - 3 - TEXTBOX_TEXTWIDTH(d, digits);
    TEXTBOX_PRINTSTYLED(d, x, top, d->LINENUMBERCOLOR, digits, numberStyle(d->LINENUMBERTEXTSTYLE));
  }
  if (numbers > 0) {
    uint32_t outline = 0, fill = 0;
    int64_t marked = 0;
    if (d->GUTTERMARKERSTYLEHANDLER) {
      marked = reinterpret_cast<TEXTBOXGUTTERMARKERSTYLEHOOK>(d->GUTTERMARKERSTYLEHANDLER)(w, number - 1, linestart,
                                                                                          outline, fill);
    } else if (d->GUTTERMARKERHANDLER) {
      outline = fill = reinterpret_cast<TEXTBOXGUTTERMARKERHOOK>(d->GUTTERMARKERHANDLER)(w, number - 1, linestart);
      marked = fill != 0;
    }
    if (marked != 0) {
      int64_t r = (TEXTBOX_FONTPERCENT(d) * 3 + 50) / 100;
      if (r <= 1) r = 2;
      const int64_t cy = top + lh / 2;
      BACKEND_CIRCLE(w->ABSX + 10, cy, r, fill, true);
      BACKEND_CIRCLE(w->ABSX + 10, cy, r, outline, false);
    }
  }
  if (d->FOLDGUTTERWIDTH >= 1 && d->FOLDHANDLER) {
    const int64_t fold = reinterpret_cast<TEXTBOXFOLDHOOK>(d->FOLDHANDLER)(w, number - 1, linestart);
    if (fold != 0) {
      const int64_t cx = w->ABSX + numbers + d->FOLDGUTTERWIDTH / 2 + 2;
      const int64_t cy = top + lh / 2;
      BACKEND_RECT(cx - 4, cy - 4, 9, 9, d->FOLDCOLOR3, true);
      BACKEND_RECT(cx - 4, cy - 4, 9, 9, d->FOLDCOLOR2, false);
      BACKEND_LINE(cx - 2, cy, cx + 2, cy, d->FOLDCOLOR2);
      // a closed fold shows a plus
      if (fold < 0) BACKEND_LINE(cx, cy - 2, cx, cy + 2, d->FOLDCOLOR2);
    }
  }
}

void TEXTBOX_RENDERINDICATORS(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t start, std::string_view rowtext, int64_t x,
                              int64_t y) {
  if (!w || !d || !d->TEXTINDICATORHANDLER) return;
  const auto hook = reinterpret_cast<TEXTBOXTEXTINDICATORHOOK>(d->TEXTINDICATORHANDLER);
  const std::string_view stored = hookText(d, start, len(rowtext));
  const int64_t lh = TEXTBOX_LINEHEIGHT(d);
  Run run;
  int64_t cx = x;
  for (int64_t offset = 0; offset < len(stored);) {
    const int64_t bytes = TEXTBOX_UTF8LENGTHAT(stored, offset);
    if (bytes < 1) break;
    const int64_t cw =
        TEXTBOX_TEXTWIDTH(d, rowtext.substr(static_cast<size_t>(offset), static_cast<size_t>(bytes)));
    uint32_t colour = 0;
    int64_t alpha = 255, style = 0, marked = 0;
    for (int64_t i = 0; i < bytes && marked == 0; ++i) marked = hook(w, start + offset + i, colour, alpha, style);
    alpha = std::clamp<int64_t>(alpha, 0, 255);
    if (style != 1) style = 0;
    if (marked != 0 && run.OPEN && run.COLOUR == colour && run.ALPHA == alpha && run.STYLE == style) {
      run.WIDTH += cw;
    } else {
      drawRun(run, y, lh);
      if (marked != 0) run = Run{true, cx, cw, colour, alpha, style};
    }
    cx += cw;
    offset += bytes;
  }
  drawRun(run, y, lh);
}

void TEXTBOX_RENDERCALLBACKLINE(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t start, std::string_view rowtext,
                                int64_t x, int64_t y, uint32_t colour, int64_t paint) {
  if (!w || !d) return;
  const auto colourHook = reinterpret_cast<TEXTBOXTEXTCOLORHOOK>(d->TEXTCOLORHANDLER);
  const auto styleHook = reinterpret_cast<TEXTBOXTEXTSTYLEHOOK>(d->TEXTSTYLEHANDLER);
  const std::string_view stored = hookText(d, start, len(rowtext));
  const int64_t lh = TEXTBOX_LINEHEIGHT(d);
  const bool shown = !(d->HIDESELECTION && GUI_GETFOCUS() != w);
  const int64_t selfrom = std::min(d->SELSTART, d->SELEND), selto = std::max(d->SELSTART, d->SELEND);
  for (int64_t offset = 0; offset < len(rowtext);) {
    const int64_t bytes = std::min(std::max<int64_t>(1, TEXTBOX_UTF8LENGTHAT(rowtext, offset)), len(rowtext) - offset);
    TEXTBOXTEXTSTYLE look{colour, TEXTBOX_NOCOLOUR, d->TEXTSTYLE};
    for (int64_t i = offset; i < offset + bytes; ++i) {
      const bool first = i == offset;
      // the hooks see the stored text, which is as long as the row
      if (colourHook && i < len(stored)) {
        const uint32_t answer = colourHook(stored, i, d->RENDERSTATE1);
        if (first) look.COLOR = answer;
      }
      if (styleHook && i < len(stored)) {
        TEXTBOXTEXTSTYLE asked{look.COLOR, TEXTBOX_NOCOLOUR, look.STYLE};
        if (styleHook(stored, i, d->RENDERSTATE2, asked) != 0 && first) look = asked;
      }
    }
    if (paint != 0) {
      const std::string_view character = rowtext.substr(static_cast<size_t>(offset), static_cast<size_t>(bytes));
      const int64_t cw = TEXTBOX_TEXTWIDTH(d, character);
      const int64_t at = start + offset;
      uint32_t ink = look.COLOR;
      if (shown && at >= selfrom && at < selto && cw > 0) {
        BACKEND_RECT(x, y, cw, lh, textBoxThemeWord(6), true);
        ink = textBoxThemeWord(5);
      } else if (look.BACKCOLOR != TEXTBOX_NOCOLOUR && cw > 0) {
        BACKEND_RECT(x, y, cw, lh, look.BACKCOLOR, true);
      }
      TEXTBOX_PRINTSTYLED(d, x, y, ink, character, look.STYLE);
      x += cw;
    }
    offset += bytes;
  }
}

bool textBoxRenderStateStart(WIDGET_STRUCT_* w, TEXTBOXDATA* d, std::string_view shown, int64_t& row, int64_t& next,
                             int64_t& line, int64_t& linestart, int64_t& clipbottom) {
  if (!w || !d || !d->RENDERSTATEHANDLER || d->WORDWRAP) return false;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  clipbottom = cy + ch;
  const int64_t lh = TEXTBOX_LINEHEIGHT(d);
  int64_t target = d->SCROLLY;
  const int64_t below = cy - (w->ABSY + TEXTBOX_TEXTPADDING(d));
  if (below > 0 && lh > 0) target += below / lh;
  int64_t r = 0, n = 0, l = 0, ls = 0;
  startAtCheckpoint(d, shown, target, r, n, l, ls);
  const int64_t width = TEXTBOX_CONTENTWIDTH(w, d);
  int64_t s = 0, e = 0, rowline = 0, rowlinestart = 0;
  for (;;) {
    // the walk state before the row: what the paint resumes from
    const int64_t before = n, lineBefore = l, lineStartBefore = ls;
    if (!TEXTBOX_NEXTVISIBLEVISUALLINE(shown, n, 0, width, s, e, d, l, ls, rowline, rowlinestart)) break;
    if (r == target) {
      const auto hook = reinterpret_cast<TEXTBOXRENDERSTATEHOOK>(d->RENDERSTATEHANDLER);
      if (hook(w, s, d->RENDERSTATE1, d->RENDERSTATE2) == 0) break;
      row = r;
      next = before;
      line = lineBefore;
      linestart = lineStartBefore;
      return true;
    }
    ++r;
  }
  d->RENDERSTATE1 = 0;
  d->RENDERSTATE2 = 0;
  return false;
}
