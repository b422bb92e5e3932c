// Text drawing: the BACKEND_PRINT family (plain, integer-scaled, aligned in a
// box), the measurements that follow the display's text scale, and the raw
// byte printer in the 8x8 byte font. Every printer first offers its work to
// the accelerated paths of textbatch.cpp and falls back to one alpha pixel
// per covered glyph pixel. Nothing here reports an error: bad UTF-8 prints as
// "?", out-of-range alpha is clamped or draws nothing, scales below 1 count
// as 1, and the pixel operations drop what lies outside the clip.
#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "platform/drawrecord.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/facedata.h"
#include "platform/text.h"
#include "platform/textinternal.h"

static int64_t textScale() { return ZIBGUI_NAV_TEXT_SCALE > 1 ? ZIBGUI_NAV_TEXT_SCALE : 1; }

int64_t BACKEND_GETTEXTWIDTH(std::string_view text) { return BACKEND_GETTEXTWIDTHFONT(text, 0) * textScale(); }

// The widgets size rows by 14 for the default face (not its 12-pixel "M"),
// so that a line keeps room for accents and descenders.
int64_t BACKEND_GETTEXTHEIGHT() {
  const int64_t base = BACKEND_HASFONTPACK(0) ? BACKEND_FONTPACKS[0].LINEHEIGHT : 14;
  return base * textScale();
}

int64_t BACKEND_GETTEXTHEIGHTFONTPERCENT(int64_t font, int64_t percent) {
  const int64_t p = TEXT_CLAMPPERCENT(percent);
  const int64_t base = font == 0 ? BACKEND_GETTEXTHEIGHT() : BACKEND_GETTEXTHEIGHTFONT(font);
  const int64_t h = (p * base + 50) / 100;
  return h < 1 ? 1 : h;
}

int64_t BACKEND_GETTEXTHEIGHTPERCENT(int64_t percent) { return BACKEND_GETTEXTHEIGHTFONTPERCENT(0, percent); }

bool BACKEND_FONTSPANVISIBLE(int64_t x, int64_t y, int64_t w, int64_t h) {
  if (w < 1 || h < 1) return false;
  if (BACKEND_CLIPDEPTH < 1) return true;
  const int64_t top = BACKEND_CLIPDEPTH - 1;
  return BACKEND_CLIPX1[top] < x + w && BACKEND_CLIPY1[top] < y + h && BACKEND_CLIPX2[top] >= x &&
         BACKEND_CLIPY2[top] >= y;
}

static bool penInRange(int64_t x, int64_t y) {
  return x > -TEXT_FARTHESTPEN && x < TEXT_FARTHESTPEN && y > -TEXT_FARTHESTPEN && y < TEXT_FARTHESTPEN;
}

void DRAWCHARFONT(int64_t x, int64_t y, int64_t cp, uint32_t colour, int64_t font, int64_t alpha, int64_t depth) {
  const FONTCHARDATA* glyph = BACKEND_FONTGLYPH(font, cp);
  if (!glyph) return;
  int64_t bx = 0, by = 0;
  BACKEND_FONTGLYPHBEARING(font, cp, glyph, &bx, &by);
  const int64_t w = glyph->WIDTH, h = glyph->HEIGHT;
  if (!BACKEND_FONTSPANVISIBLE(x + bx, y + by, w, h) || alpha < 1) return;
  if (alpha > 255) alpha = 255;
  if (BACKEND_DRAWREDUCEDGLYPH(x + bx, y + by, glyph, colour, alpha)) return;
  // The span-image path: never taken here (no span image is ever made), kept
  // so that a back end with one renders the glyph into it and blits it.
  if (depth > 0 && BACKEND_FONTSPANBEGIN(w, h, depth) && BACKEND_FONTSPANDIRECT() != 0) return;
  for (int64_t r = 0; r < h; ++r)
    for (int64_t c = 0; c < w; ++c) {
      const int64_t a = alpha * glyph->COVERAGE[r * w + c] / 255;
      if (a > 0) BACKEND_PSETALPHA(x + bx + c, y + by + r, colour, a);
    }
}

void DRAWCHARSCALEDFONT(int64_t x, int64_t y, int64_t cp, uint32_t colour, int64_t font, int64_t sx, int64_t sy,
                        int64_t alpha) {
  if (sx < 1) sx = 1;
  if (sy < 1) sy = 1;
  if (alpha < 1) return;
  if (alpha > 255) alpha = 255;
  const FONTCHARDATA* glyph = BACKEND_FONTGLYPH(font, cp);
  if (!glyph) return;
  int64_t bx = 0, by = 0;
  BACKEND_FONTGLYPHBEARING(font, cp, glyph, &bx, &by);
  const int64_t w = glyph->WIDTH, h = glyph->HEIGHT;
  if (!BACKEND_FONTSPANVISIBLE(x + sx * bx, y + sy * by, sx * w, sy * h)) return;
  if (sx == 1 && sy == 1 && BACKEND_DRAWREDUCEDGLYPH(x + bx, y + by, glyph, colour, alpha)) return;
  for (int64_t r = 0; r < h; ++r)
    for (int64_t c = 0; c < w; ++c) {
      const int64_t a = alpha * glyph->COVERAGE[r * w + c] / 255;
      if (a <= 0) continue;
      // Only the part of the block on the canvas: the pixel operation would
      // drop the rest, and a huge scale must not cost a huge loop.
      const int64_t px = x + sx * (c + bx), py = y + sy * (r + by);
      const int64_t l0 = px < 0 ? -px : 0, k0 = py < 0 ? -py : 0;
      const int64_t l1 = std::min(sx, ZIBGUI_NAV_LOGICAL_W - px), k1 = std::min(sy, ZIBGUI_NAV_LOGICAL_H - py);
      for (int64_t k = k0; k < k1; ++k)
        for (int64_t l = l0; l < l1; ++l) BACKEND_PSETALPHA(px + l, py + k, colour, a);
    }
}

void BACKEND_PRINTSCALEDFONTALPHA(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                                  int64_t sx, int64_t sy, int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_PRINTSCALEDFONTALPHA", {x, y, static_cast<int64_t>(colour), font, sx, sy, alpha}, text);
  if (sx < 1) sx = 1;
  if (sy < 1) sy = 1;
  // Beyond the largest canvas side one glyph pixel covers any canvas; the
  // bound keeps every product of scale and position inside 64 bits.
  if (sx > TEXT_LARGESTSCALE || sy > TEXT_LARGESTSCALE || !penInRange(x, y)) return;
  if (TEXT_DRAWFAST(x, y, colour, text, font, sx, sy, alpha)) return;
  if (BACKEND_DRAWTEXTGFX3(x, y, colour, text, font, sx, sy, alpha)) return;
  TEXT_WALK(text, font, x, sx, 1, [&](int64_t cp, const FONTCHARDATA*, int64_t, int64_t dx, int64_t, int64_t, int64_t) {
    DRAWCHARSCALEDFONT(dx, y, cp, colour, font, sx, sy, alpha);
    return true;
  });
}

void BACKEND_PRINTFONTALPHA(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                            int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_PRINTFONTALPHA", {x, y, static_cast<int64_t>(colour), font, alpha}, text);
  if (textScale() > 1) {
    BACKEND_PRINTSCALEDFONTALPHA(x, y, colour, text, font, textScale(), textScale(), alpha);
    return;
  }
  if (!penInRange(x, y)) return;
  if (TEXT_DRAWFAST(x, y, colour, text, font, 1, 1, alpha)) return;
  if (BACKEND_DRAWTEXTGFX3(x, y, colour, text, font, 1, 1, alpha)) return;
  const int64_t depth = BACKEND_FONTSPANDEPTH();
  TEXT_WALK(text, font, x, 1, 1, [&](int64_t cp, const FONTCHARDATA*, int64_t, int64_t dx, int64_t, int64_t, int64_t) {
    DRAWCHARFONT(dx, y, cp, colour, font, alpha, depth);
    return true;
  });
}

void BACKEND_PRINTFONT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font) {
  DRAWRECORDSCOPE record("BACKEND_PRINTFONT", {x, y, static_cast<int64_t>(colour), font}, text);
  BACKEND_PRINTFONTALPHA(x, y, colour, text, font, 255);
}

void BACKEND_PRINT(int64_t x, int64_t y, uint32_t colour, std::string_view text) {
  DRAWRECORDSCOPE record("BACKEND_PRINT", {x, y, static_cast<int64_t>(colour)}, text);
  BACKEND_PRINTFONT(x, y, colour, text, 0);
}

void BACKEND_PRINTSCALEDFONT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t sx,
                             int64_t sy) {
  DRAWRECORDSCOPE record("BACKEND_PRINTSCALEDFONT", {x, y, static_cast<int64_t>(colour), font, sx, sy}, text);
  BACKEND_PRINTSCALEDFONTALPHA(x, y, colour, text, font, sx, sy, 255);
}

void BACKEND_PRINTSCALED(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t sx, int64_t sy) {
  DRAWRECORDSCOPE record("BACKEND_PRINTSCALED", {x, y, static_cast<int64_t>(colour), sx, sy}, text);
  BACKEND_PRINTSCALEDFONT(x, y, colour, text, 0, sx, sy);
}

void BACKEND_PRINTALIGNEDSCALEDALPHA(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour,
                                     std::string_view text, int64_t font, int64_t ha, int64_t va, int64_t sx,
                                     int64_t sy, int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_PRINTALIGNEDSCALEDALPHA", {x, y, bw, bh, static_cast<int64_t>(colour), font, ha, va, sx, sy, alpha}, text);
  if (sx < 1) sx = 1;
  if (sy < 1) sy = 1;
  if (alpha < 1 || sx > TEXT_LARGESTSCALE || sy > TEXT_LARGESTSCALE || !penInRange(x, y) || !penInRange(bw, bh))
    return;
  const int64_t tw = BACKEND_GETTEXTWIDTHSCALEDFONT(text, font, sx);
  const int64_t th = BACKEND_GETTEXTHEIGHTSCALEDFONT(font, sy);
  BACKEND_PRINTSCALEDFONTALPHA(BACKEND_ALIGNEDX(x, bw, tw, ha), BACKEND_ALIGNEDY(y, bh, th, va), colour, text, font,
                               sx, sy, alpha > 255 ? 255 : alpha);
}

void BACKEND_PRINTALIGNEDSCALED(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour, std::string_view text,
                                int64_t font, int64_t ha, int64_t va, int64_t sx, int64_t sy) {
  DRAWRECORDSCOPE record("BACKEND_PRINTALIGNEDSCALED", {x, y, bw, bh, static_cast<int64_t>(colour), font, ha, va, sx, sy}, text);
  BACKEND_PRINTALIGNEDSCALEDALPHA(x, y, bw, bh, colour, text, font, ha, va, sx, sy, 255);
}

void BACKEND_PRINTALIGNEDALPHA(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour, std::string_view text,
                               int64_t font, int64_t ha, int64_t va, int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_PRINTALIGNEDALPHA", {x, y, bw, bh, static_cast<int64_t>(colour), font, ha, va, alpha}, text);
  BACKEND_PRINTALIGNEDSCALEDALPHA(x, y, bw, bh, colour, text, font, ha, va, textScale(), textScale(), alpha);
}

void BACKEND_PRINTALIGNED(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour, std::string_view text,
                          int64_t font, int64_t ha, int64_t va) {
  DRAWRECORDSCOPE record("BACKEND_PRINTALIGNED", {x, y, bw, bh, static_cast<int64_t>(colour), font, ha, va}, text);
  BACKEND_PRINTALIGNEDALPHA(x, y, bw, bh, colour, text, font, ha, va, 255);
}

void BACKEND_PRINTBYTES(int64_t x, int64_t y, uint32_t colour, std::string_view bytes) {
  DRAWRECORDSCOPE record("BACKEND_PRINTBYTES", {x, y, static_cast<int64_t>(colour)}, bytes);
  if (bytes.size() > 65536 || x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000) return;
  if (bytes.empty()) return;
  // The byte font draws at its own size on the page, from the page pixel the
  // logical position maps to; characters off the page's left or top still
  // count their cells.
  const int64_t lw = ZIBGUI_NAV_LOGICAL_W, lh = ZIBGUI_NAV_LOGICAL_H;
  if (lw < 2 || lh < 2 || ZIBGUI_NAV_VIEW_W < 2 || ZIBGUI_NAV_VIEW_H < 2) return;
  const double fx = static_cast<double>(ZIBGUI_NAV_VIEW_W) / static_cast<double>(lw);
  const double fy = static_cast<double>(ZIBGUI_NAV_VIEW_H) / static_cast<double>(lh);
  const int64_t px = static_cast<int64_t>(std::floor(static_cast<double>(x) * fx)) + ZIBGUI_NAV_OFFSET_X;
  const int64_t py = static_cast<int64_t>(std::floor(static_cast<double>(y) * fy)) + ZIBGUI_NAV_OFFSET_Y;
  BACKEND_GFX3FLUSHPENDINGPOINTS();  // earlier text lands first
  const uint32_t mapped = MAPCOLOR(colour);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t* rows = FONT_BYTEFONT8X8[static_cast<uint8_t>(bytes[i])];
    const int64_t cx = px + 8 * static_cast<int64_t>(i);
    for (int64_t r = 0; r < 8; ++r)
      for (int64_t c = 0; c < 8; ++c)
        if (rows[r] & (0x80 >> c)) PAGE_SETPIXEL(cx + c, py + r, mapped);
  }
}

void BACKEND_PRINTBYTE(int64_t x, int64_t y, uint32_t colour, int64_t value) {
  DRAWRECORDSCOPE record("BACKEND_PRINTBYTE", {x, y, static_cast<int64_t>(colour), value});
  if (value < 0 || value > 255) return;
  const char byte = static_cast<char>(static_cast<uint8_t>(value));
  BACKEND_PRINTBYTES(x, y, colour, std::string_view(&byte, 1));
}
