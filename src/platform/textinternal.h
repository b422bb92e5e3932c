// Helpers the text files of src/platform share; not for other folders.
#pragma once
#include <cstdint>

// A percentage clamped to the 25..900 the percentage printer and its
// measurements accept.
int64_t TEXT_CLAMPPERCENT(int64_t percent);

#include <string_view>

#include "platform/text.h"

// Pens beyond this distance from the origin draw nothing: far outside any
// canvas, and it keeps every pen and pixel sum inside 64 bits.
constexpr int64_t TEXT_FARTHESTPEN = int64_t{1} << 40;

// Integer text scales above the largest canvas side draw nothing: one glyph
// pixel would already cover any canvas.
constexpr int64_t TEXT_LARGESTSCALE = 32767;

// The pen walk every printer and measurement shares. For each decoded code
// point with a glyph, `step` gets the code point, the glyph, the pen, the draw
// position (zero-advance marks centred on the previous glyph), the advance
// and the bearings, and returns false to end the walk. The pen moves by
// (num x advance + den / 2) / den: num times the advance for an integer scale
// (den 1), rounded glyph by glyph for a percentage (den 100).
template <typename STEP>
inline void TEXT_WALK(std::string_view text, int64_t font, int64_t x, int64_t num, int64_t den, STEP step) {
  int64_t pen = x, prevpen = x, prevadvance = 0, pos = 0;
  const int64_t n = static_cast<int64_t>(text.size());
  while (pos < n) {
    const int64_t cp = BACKEND_READUTF8CODEPOINT(text, &pos);
    const FONTCHARDATA* glyph = BACKEND_FONTGLYPH(font, cp);
    if (!glyph) continue;
    const int64_t advance = BACKEND_FONTGLYPHADVANCE(font, cp, glyph);
    int64_t bx = 0, by = 0;
    BACKEND_FONTGLYPHBEARING(font, cp, glyph, &bx, &by);
    const int64_t dx = BACKEND_ZEROADVANCEGLYPHPENX(pen, prevpen, prevadvance, advance, glyph->WIDTH, bx, num, den);
    if (!step(cp, glyph, pen, dx, advance, bx, by)) return;
    if (advance > 0) {
      prevpen = pen;
      prevadvance = advance;
    }
    pen += (num * advance + den / 2) / den;
  }
}

// The fast text path (textfast.cpp): draws the string exactly as the
// printers below would for the same call and returns true, or returns false
// and draws nothing when the call is not one it reproduces. The printers
// try it first; with TEXT_FASTPATHS false they skip it and draw as they
// always have (the differential tests compare the two).
extern bool TEXT_FASTPATHS;
bool TEXT_DRAWFAST(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t sx,
                   int64_t sy, int64_t alpha);

// v / 255 for every v in 0..65,025 (255 x 255, the largest sum a blend
// forms), in two 16-bit lanes at once.
inline uint32_t TEXT_DIV255LANES(uint32_t v) {
  return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The page's blend of a colour over a pixel by opacity 1..254: each channel
// (opacity x colour + (255 - opacity) x old) / 255, the alpha byte 255.
inline uint32_t TEXT_BLENDPIXEL(uint32_t colour, uint32_t old, uint32_t b) {
  const uint32_t inv = 255u - b;
  const uint32_t rb = TEXT_DIV255LANES((colour & 0x00FF00FFu) * b + (old & 0x00FF00FFu) * inv);
  const uint32_t g = TEXT_DIV255LANES(((colour >> 8) & 0xFFu) * b + ((old >> 8) & 0xFFu) * inv);
  return 0xFF000000u | rb | (g << 8);
}
