// Helpers the text files of src/platform share; not for other folders.
#pragma once
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The glyph a font draws a code point with (null for none), with its
// advance and bearings: the lookup every printer and measurement shares.
inline const FONTCHARDATA* TEXT_GLYPHOF(int64_t font, int64_t cp, int64_t* advance, int64_t* bx, int64_t* by) {
  const FONTCHARDATA* glyph = BACKEND_FONTGLYPH(font, cp);
  if (!glyph) return nullptr;
  *advance = BACKEND_FONTGLYPHADVANCE(font, cp, glyph);
  BACKEND_FONTGLYPHBEARING(font, cp, glyph, bx, by);
  return glyph;
}

// The pen walk every printer and measurement shares, with the glyph lookup
// given: `lookup(cp, &advance, &bx, &by)` answers as TEXT_GLYPHOF does for
// the walk's font. For each decoded code point with a glyph, `step` gets the
// code point, the glyph, the pen, the draw position (zero-advance marks
// centred on the previous glyph), the advance and the bearings, and returns
// false to end the walk. The pen moves by (num x advance + den / 2) / den:
// num times the advance for an integer scale (den 1), rounded glyph by glyph
// for a percentage (den 100).
template <typename LOOKUP, typename STEP>
inline void TEXT_WALKWITH(std::string_view text, int64_t x, int64_t num, int64_t den, LOOKUP lookup, STEP step) {
  int64_t pen = x, prevpen = x, prevadvance = 0, pos = 0;
  const int64_t n = static_cast<int64_t>(text.size());
  while (pos < n) {
    // ASCII is its own code point, as the decoder reads it.
    const uint8_t b0 = static_cast<uint8_t>(text[static_cast<size_t>(pos)]);
    const int64_t cp = b0 < 0x80 ? (++pos, b0) : BACKEND_READUTF8CODEPOINT(text, &pos);
    int64_t advance = 0, bx = 0, by = 0;
    const FONTCHARDATA* glyph = lookup(cp, &advance, &bx, &by);
    if (!glyph) continue;
    const int64_t dx =
        advance != 0 ? pen : BACKEND_ZEROADVANCEGLYPHPENX(pen, prevpen, prevadvance, advance, glyph->WIDTH, bx, num, den);
    if (!step(cp, glyph, pen, dx, advance, bx, by)) return;
    if (advance > 0) {
      prevpen = pen;
      prevadvance = advance;
    }
    pen += (num * advance + den / 2) / den;
  }
}

// TEXT_WALKWITH over the font's own lookup.
template <typename STEP>
inline void TEXT_WALK(std::string_view text, int64_t font, int64_t x, int64_t num, int64_t den, STEP step) {
  TEXT_WALKWITH(
      text, x, num, den,
      [font](int64_t cp, int64_t* advance, int64_t* bx, int64_t* by) { return TEXT_GLYPHOF(font, cp, advance, bx, by); },
      step);
}

// The advance of every ASCII code point of a font as TEXT_GLYPHOF answers it
// while the fonts stay as they are, 0 where the font has no glyph (which
// moves no pen), from the face's table the fast path keeps (textfast.cpp);
// null for the custom face, whose table its owner may rewrite in place, and
// for an id outside the slots.
const int64_t* TEXT_ASCIIADVANCES(int64_t font);

// The fast text path (textfast.cpp): draws the string exactly as the
// printers below would for the same call and returns true, or returns false
// and draws nothing when the call is not one it reproduces. The printers
// try it first; with TEXT_FASTPATHS false they skip it and draw as they
// always have (the differential tests compare the two).
extern bool TEXT_FASTPATHS;
[[nodiscard]] bool TEXT_DRAWFAST(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t sx,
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

// One text pixel by weight: 254 and 255 replace the pixel with the colour as
// given (its own alpha byte) - the stored point weight is the weight plus
// one, saturated at 255, and 255 is full opacity - 0 leaves it, and the rest
// blend.
inline void TEXT_PUTPIXEL(uint32_t* p, uint32_t colour, uint32_t weight) {
  if (weight >= 254) *p = colour;
  else if (weight) *p = TEXT_BLENDPIXEL(colour, *p, weight);
}

// TEXT_PUTPIXEL along a row of n pixels with a weight each, four at a time
// where the processor has the vector unit for it (same sums, same division).
namespace textblend {
#if defined(__SSE2__)
// x / 255 in each 16-bit lane for x up to 255 x 255: ((x + 1) x 257) >> 16,
// exact over that range.
inline __attribute__((always_inline)) __m128i div255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}
inline __attribute__((always_inline)) void quad(uint32_t* dst, uint32_t four, __m128i colourwide, __m128i colour4) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_cvtsi32_si128(static_cast<int>(four));
  const __m128i w2 = _mm_unpacklo_epi8(w, w);
  const __m128i w4 = _mm_unpacklo_epi8(w2, w2);  // each weight in its pixel's four bytes
  const __m128i wlo = _mm_unpacklo_epi8(w4, zero), whi = _mm_unpackhi_epi8(w4, zero);
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i olo = _mm_unpacklo_epi8(old, zero), ohi = _mm_unpackhi_epi8(old, zero);
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i tlo = div255(_mm_add_epi16(_mm_mullo_epi16(colourwide, wlo), _mm_mullo_epi16(olo, _mm_sub_epi16(k255, wlo))));
  const __m128i thi = div255(_mm_add_epi16(_mm_mullo_epi16(colourwide, whi), _mm_mullo_epi16(ohi, _mm_sub_epi16(k255, whi))));
  __m128i out = _mm_or_si128(_mm_packus_epi16(tlo, thi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m128i full = _mm_cmpeq_epi8(_mm_max_epu8(w4, _mm_set1_epi8(static_cast<char>(254))), w4);
  const __m128i none = _mm_cmpeq_epi8(w4, zero);
  out = _mm_or_si128(_mm_andnot_si128(full, out), _mm_and_si128(full, colour4));
  out = _mm_or_si128(_mm_andnot_si128(none, out), _mm_and_si128(none, old));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif
}  // namespace textblend

inline __attribute__((always_inline)) void TEXT_BLENDROW(uint32_t* dst, const uint8_t* weights, int64_t n,
                                                          uint32_t colour) {
  int64_t i = 0;
#if defined(__SSE2__)
  const __m128i colourwide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), _mm_setzero_si128());
  const __m128i colour4 = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= n; i += 4) {
    uint32_t four = 0;
    std::memcpy(&four, weights + i, 4);
    // Only a quad of no ink is left out: one of full ink goes through the
    // blend, whose mask writes the colour as given for weights 254 and up,
    // as cheaply as a branch on it that antialiased rows mispredict.
    if (four == 0) continue;
    textblend::quad(dst + i, four, colourwide, colour4);
  }
#endif
  for (; i < n; ++i) TEXT_PUTPIXEL(dst + i, colour, weights[i]);
}

// TEXT_BLENDROW over a box of rows rows of quads x 4 weights each (weight
// rows wstride apart, page rows stride pixels apart): with the wide vector
// unit two rows a pass, eight pixels in one step, else row by row. The same
// sums and the same division as the pixel blend.
void TEXT_BLENDBOX(uint32_t* dst, int64_t stride, const uint8_t* weights, int64_t wstride, int64_t quads,
                   int64_t rows, uint32_t colour);
// Whether TEXT_BLENDBOX takes two rows a pass: true where the processor has
// the unit for it; the tests turn it off to check the row by row blend.
extern bool TEXT_WIDEBLEND;

// TEXT_PUTPIXEL over a 2 x 2 block at p (row stride in pixels), one weight.
inline void TEXT_BLENDBLOCK(uint32_t* p, int64_t stride, uint32_t colour, uint32_t weight) {
  if (weight == 0) return;
  if (weight >= 254) {
    p[0] = p[1] = p[stride] = p[stride + 1] = colour;
    return;
  }
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride));
  const __m128i colourwide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
  const __m128i w = _mm_set1_epi16(static_cast<short>(weight)), inv = _mm_set1_epi16(static_cast<short>(255 - weight));
  const __m128i cw = _mm_mullo_epi16(colourwide, w);
  const __m128i t = textblend::div255(_mm_add_epi16(cw, _mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), inv)));
  const __m128i b = textblend::div255(_mm_add_epi16(cw, _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), inv)));
  const __m128i out = _mm_or_si128(_mm_packus_epi16(t, b), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), out);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p + stride), _mm_unpackhi_epi64(out, out));
#else
  p[0] = TEXT_BLENDPIXEL(colour, p[0], weight);
  p[1] = TEXT_BLENDPIXEL(colour, p[1], weight);
  p[stride] = TEXT_BLENDPIXEL(colour, p[stride], weight);
  p[stride + 1] = TEXT_BLENDPIXEL(colour, p[stride + 1], weight);
#endif
}
