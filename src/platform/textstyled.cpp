// Styled and percentage-scaled text. The styled printer adds synthetic bold,
// italic, underline and strike-through to a face at its own size; the
// percentage printer draws a face at 25 to 900 percent, upright or slanted.
// Both draw every pixel through the alpha pixel operation at full opacity
// (the coverage is the only weight) and ignore the display's text scale.
#include <algorithm>

#include "platform/display.h"
#include "platform/drawrecord.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/textinternal.h"

// Adds the styles by flag bit: 1 bold, 2 italic, 4 underline, 8 strike-through. No flags hands the
// text to the plain printer, and a value outside 0..15 draws nothing. The pen walk uses the face's
// own advances, so no style changes where the next glyph starts.
void BACKEND_PRINTSTYLED(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t flags, int64_t font) {
  DRAWRECORDSCOPE record("BACKEND_PRINTSTYLED", {x, y, static_cast<int64_t>(colour), flags, font}, text);
  if (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN || flags < 0 || flags > 15) return;
  if (flags == 0) {
    BACKEND_PRINTFONT(x, y, colour, text, font);
    return;
  }
  if (x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000) return;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  if (cw < 1 || ch < 1) return;
  const int64_t lh = BACKEND_GETTEXTHEIGHTFONT(font);
  const bool bold = flags & 1, italic = flags & 2, underline = flags & 4, strike = flags & 8;
  const int64_t b = bold ? 1 : 0;
  TEXT_WALK(text, font, x, 1, 1, [&](int64_t, const FONTCHARDATA* g, int64_t pen, int64_t dx, int64_t a,
                                     int64_t bx, int64_t by) {
    const int64_t w = g->WIDTH, h = g->HEIGHT, gx = dx + bx, gy = y + by;
    // Long lines in narrow boxes cost only their visible part.
    if (pen >= cx + cw && gx >= cx + cw && a > 0) return false;
    // The farthest bold and italic can push ink past the glyph's right edge. The visibility test
    // below needs it, or a glyph just left of the clip would lose the part leaning into it.
    const int64_t slack = b + (italic ? lh / 4 : 0);
    if (cx < gx + w + slack && cy < gy + h && gy < cy + ch) {
      for (int64_t r = 0; r < h; ++r) {
        if (gy + r < cy || gy + r > cy + ch - 1) continue;
        // The row counted from the top of the line, held at 0 for a glyph that starts above it, so
        // the lean stays within the slack. With a line height of 16, row 0 leans 3 pixels, row 11
        // leans 1 and rows 12 to 15 none.
        const int64_t t = std::max<int64_t>(0, by + r);
        // Rows near the top of the line lean right, rows at or below the
        // line height not at all.
        const int64_t k = (italic && t < lh) ? (lh - t - 1) / 4 : 0;
        // Bold gives each column the greater of its own coverage and its left neighbour's; the
        // extra column past the glyph has only the neighbour.
        for (int64_t c = 0; c < w + b; ++c) {
          int64_t v = c < w ? g->COVERAGE[r * w + c] : 0;
          if (bold && c > 0) v = std::max<int64_t>(v, g->COVERAGE[r * w + c - 1]);
          if (v > 0) BACKEND_PSETALPHA(gx + c + k, gy + r, colour, v);
        }
      }
    }
    // Each advancing glyph draws its own stretch, spaces included, and the stretches join into one
    // line. A zero-advance mark adds none.
    if (a > 0 && lh > 1) {
      if (underline) BACKEND_LINE(pen, y + lh - 2, pen + a - 1, y + lh - 2, colour);
      if (strike) BACKEND_LINE(pen, y + lh / 2, pen + a - 1, y + lh / 2, colour);
    }
    return true;
  });
}

// The pen moves by the scaled advance rounded per glyph, slanted or not: at 150 percent an advance
// of 7 moves it 11.
void BACKEND_PRINTPERCENTSTYLED(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                                int64_t percent, bool italic) {
  DRAWRECORDSCOPE record("BACKEND_PRINTPERCENTSTYLED", {x, y, static_cast<int64_t>(colour), font, percent, italic ? 1 : 0}, text);
  const int64_t p = TEXT_CLAMPPERCENT(percent);
  if (x <= -TEXT_FARTHESTPEN || x >= TEXT_FARTHESTPEN || y <= -TEXT_FARTHESTPEN || y >= TEXT_FARTHESTPEN) return;
  int64_t asc = -1, scaledascent = 0;
  if (BACKEND_HASFONTPACK(font)) {
    asc = BACKEND_FONTPACKS[font].ASCENT;
    scaledascent = (p * asc + 50) / 100;
  }
  if (font == 0 && !BACKEND_HASFONTPACK(0) && BACKEND_DRAWTEXTGFX3PERCENT(x, y, colour, text, p, italic)) return;
  const int64_t depth = BACKEND_FONTSPANDEPTH();
  TEXT_WALK(text, font, x, p, 100, [&](int64_t, const FONTCHARDATA* g, int64_t, int64_t dx, int64_t, int64_t bx,
                                       int64_t by) {
    const int64_t w = g->WIDTH, h = g->HEIGHT;
    if (w == 0 || h == 0) return true;
    // Upright at 100 percent the span-image hook is asked first; it declines.
    if (!italic && p == 100 && depth > 0 && BACKEND_FONTSPANBEGIN(w, h, depth) && BACKEND_FONTSPANDIRECT() != 0)
      return true;
    // At least one pixel each way, so a one-pixel stroke at 25 percent does not round away to
    // nothing.
    const int64_t sw = std::max<int64_t>(1, (p * w + 50) / 100), sh = std::max<int64_t>(1, (p * h + 50) / 100);
    // With a font pack the glyph is placed by its bottom edge, so rounded heights keep a common
    // baseline. At 150 percent with ascent 12, glyphs 9 and 7 rows high that end on the baseline
    // become 14 and 11 rows, and both end at y + 18.
    const int64_t top = asc < 0 ? y + p * by / 100
                                : y + scaledascent + BACKEND_SCALEFONTOFFSETPERCENT(by + h - asc, p) - sh;
    const int64_t left = dx + p * bx / 100;
    if (!BACKEND_FONTSPANVISIBLE(left, top, sw, sh)) return true;
    const bool slanted = italic && sw > 1 && sh > 1;
    // The top row's lean in hundredths of a pixel, 12 for each row of height. The cap leaves every
    // row at least one pixel wide, which keeps the divisor d at 100 or more.
    const int64_t m = slanted ? std::min(12 * sh, 100 * (sw - 1)) : 0;
    for (int64_t i = 0; i < sh; ++i) {
      const int64_t sr = i * 100 / p;
      const int64_t s = m > 0 ? (sh - i - 1) * m / (sh - 1) : 0;
      // The row is squeezed into the width left of its lean, so slanted ink never passes the sw
      // columns.
      const int64_t d = 100 * sw - s;
      for (int64_t j = 0; j < sw; ++j) {
        int64_t weight;
        if (m <= 0) {
          weight = g->COVERAGE[sr * w + j * 100 / p];
        } else {
          // With w and sw 10 and s 240, d is 760: columns 0 to 2 are skipped, and column 3 gives
          // 60000 / 760 = 78, a blend of 22 parts source column 0 and 78 parts column 1.
          const int64_t u = (100 * j - s) * w * 100;
          if (u < 0) continue;
          const int64_t q = std::min(u / d, 100 * (w - 1));
          const int64_t c0 = q / 100, c1 = std::min(c0 + 1, w - 1), f = q % 100;
          weight = ((100 - f) * g->COVERAGE[sr * w + c0] + f * g->COVERAGE[sr * w + c1]) / 100;
        }
        BACKEND_PSETALPHA(left + j, top + i, colour, weight);
      }
    }
    return true;
  });
}

// The percentage goes on as given and is clamped in the shared printer, so 10 draws at 25.
void BACKEND_PRINTPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t percent) {
  DRAWRECORDSCOPE record("BACKEND_PRINTPERCENT", {x, y, static_cast<int64_t>(colour), percent}, text);
  BACKEND_PRINTPERCENTSTYLED(x, y, colour, text, 0, percent, false);
}
void BACKEND_PRINTFONTPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                              int64_t percent) {
  DRAWRECORDSCOPE record("BACKEND_PRINTFONTPERCENT", {x, y, static_cast<int64_t>(colour), font, percent}, text);
  BACKEND_PRINTPERCENTSTYLED(x, y, colour, text, font, percent, false);
}
void BACKEND_PRINTITALICPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t percent) {
  DRAWRECORDSCOPE record("BACKEND_PRINTITALICPERCENT", {x, y, static_cast<int64_t>(colour), percent}, text);
  BACKEND_PRINTPERCENTSTYLED(x, y, colour, text, 0, percent, true);
}
// A glyph that scales to a single row or column still draws upright.
void BACKEND_PRINTITALICFONTPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                                    int64_t percent) {
  DRAWRECORDSCOPE record("BACKEND_PRINTITALICFONTPERCENT", {x, y, static_cast<int64_t>(colour), font, percent}, text);
  BACKEND_PRINTPERCENTSTYLED(x, y, colour, text, font, percent, true);
}
