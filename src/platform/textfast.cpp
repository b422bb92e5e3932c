// The fast text path: each glyph written straight into the page as one
// rectangle clipped once, instead of one queued point or one alpha pixel per
// covered glyph pixel. It paints exactly what the printers of textdraw.cpp
// and textbatch.cpp paint for the same call - the same pixels, the same
// opacities, the same blend with its rounding and its alpha byte - and only
// takes the calls whose outcome it can reproduce; every other call (another
// depth, a page that is not what the batch snapshot says, a view more than
// 16 times the canvas) is left to those printers.
//
// Which pixels the printers paint depends on the page:
// - a page of exactly the canvas size: every covered glyph pixel, scaled to
//   its sx x sy block, in the text colour as given, clipped by the page clip;
// - a page smaller than the canvas at scale 1: each glyph reduced to the
//   physical pixels it covers, each pixel the rounded area average of the
//   glyph pixels under it, then scaled by alpha;
// - every other page: each logical glyph pixel as the physical block the
//   display maps it to, in the mapped colour (the high-contrast switch).
// Points queued before a glyph reach the page before it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/textinternal.h"
#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
#define TEXT_HASWIDEUNIT 1
#endif

bool TEXT_FASTPATHS = true;

#if defined(TEXT_HASWIDEUNIT)
bool TEXT_WIDEBLEND = [] {
  __builtin_cpu_init();  // this may run before the library's own start-up
  return __builtin_cpu_supports("avx2") != 0;
}();

namespace {

// Two rows of the box a pass: four pixels of the upper row in the low half
// of each vector, the four below them in the high half, so that a glyph of
// one quad's width still fills the vector.
__attribute__((target("avx2"))) void blendBoxWide(uint32_t* dst, int64_t stride, const uint8_t* weights,
                                                  int64_t wstride, int64_t quads, int64_t rows, uint32_t colour) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colour8 = _mm256_set1_epi32(static_cast<int>(colour));
  const __m256i colourwide = _mm256_unpacklo_epi8(colour8, zero);
  const __m256i k255 = _mm256_set1_epi16(255), one = _mm256_set1_epi16(1), k257 = _mm256_set1_epi16(257);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i k254 = _mm256_set1_epi8(static_cast<char>(254));
  // Each weight into its pixel's four bytes: the low half from the upper
  // row's four weights, the high half from the lower row's.
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6,
                                          6, 6, 6, 7, 7, 7, 7);
  int64_t r = 0;
  for (; r + 1 < rows; r += 2) {
    uint32_t* upper = dst + r * stride;
    uint32_t* lower = upper + stride;
    const uint8_t* wu = weights + r * wstride;
    const uint8_t* wl = wu + wstride;
    for (int64_t q = 0; q < 4 * quads; q += 4) {
      uint32_t fu = 0, fl = 0;
      std::memcpy(&fu, wu + q, 4);
      std::memcpy(&fl, wl + q, 4);
      if ((fu | fl) == 0) continue;
      const __m256i w4 =
          _mm256_shuffle_epi8(_mm256_set1_epi64x(static_cast<int64_t>(static_cast<uint64_t>(fl) << 32 | fu)), spread);
      const __m256i wlo = _mm256_unpacklo_epi8(w4, zero), whi = _mm256_unpackhi_epi8(w4, zero);
      const __m256i old = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + q))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + q)), 1);
      const __m256i olo = _mm256_unpacklo_epi8(old, zero), ohi = _mm256_unpackhi_epi8(old, zero);
      const __m256i slo = _mm256_add_epi16(_mm256_mullo_epi16(colourwide, wlo),
                                           _mm256_mullo_epi16(olo, _mm256_sub_epi16(k255, wlo)));
      const __m256i shi = _mm256_add_epi16(_mm256_mullo_epi16(colourwide, whi),
                                           _mm256_mullo_epi16(ohi, _mm256_sub_epi16(k255, whi)));
      // x / 255 as ((x + 1) x 257) >> 16, exact up to 255 x 255.
      const __m256i tlo = _mm256_mulhi_epu16(_mm256_add_epi16(slo, one), k257);
      const __m256i thi = _mm256_mulhi_epu16(_mm256_add_epi16(shi, one), k257);
      __m256i out = _mm256_or_si256(_mm256_packus_epi16(tlo, thi), opaque);
      const __m256i full = _mm256_cmpeq_epi8(_mm256_max_epu8(w4, k254), w4);
      const __m256i none = _mm256_cmpeq_epi8(w4, zero);
      out = _mm256_blendv_epi8(out, colour8, full);
      out = _mm256_blendv_epi8(out, old, none);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + q), _mm256_castsi256_si128(out));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lower + q), _mm256_extracti128_si256(out, 1));
    }
  }
  if (r < rows) TEXT_BLENDROW(dst + r * stride, weights + r * wstride, 4 * quads, colour);
}

}  // namespace
#else
bool TEXT_WIDEBLEND = false;
#endif

void TEXT_BLENDBOX(uint32_t* dst, int64_t stride, const uint8_t* weights, int64_t wstride, int64_t quads,
                   int64_t rows, uint32_t colour) {
#if defined(TEXT_HASWIDEUNIT)
  if (TEXT_WIDEBLEND) {
    blendBoxWide(dst, stride, weights, wstride, quads, rows, colour);
    return;
  }
#endif
  for (int64_t r = 0; r < rows; ++r) TEXT_BLENDROW(dst + r * stride, weights + r * wstride, 4 * quads, colour);
}

namespace {

// ---- what is known of a glyph once: its ink per row ----

// Each row's first and last covered column (first > last for a blank row),
// the ink's box, and the covered pixels as a list, each packed as row << 16
// | column << 8 | coverage (a glyph whose ink lies inside the clip on a page
// twice the canvas is drawn from the list alone). Kept for every glyph
// seen, keyed by the glyph record and emptied when the fonts change.
struct INKENTRY {
  const FONTCHARDATA* GLYPH;
  uint32_t SPANS;   // index of the first row's pair in inkSpans
  uint32_t PIXELS;  // index of the first covered pixel in inkPixels
  uint32_t COUNT;   // covered pixels
  uint32_t ROWS;    // index of the first padded coverage row in inkRows
  uint8_t TOP, BOTTOM, LEFT, RIGHT;
  bool BLANK;
};

constexpr uint64_t INKBITS = 12;
constexpr uint64_t INKSLOTS = uint64_t{1} << INKBITS;
constexpr uint64_t INKLIMIT = INKSLOTS / 2;  // entries before the table starts over
constexpr size_t INKPOOLLIMIT = size_t{1} << 22;  // listed pixels before it starts over

INKENTRY inkTable[INKSLOTS];
std::vector<uint8_t> inkSpans;
std::vector<uint32_t> inkPixels;
// The coverage again, each row followed by three zero weights (stride width
// + 3), so that a row's ink is blended in whole quads: a zero weight leaves
// its pixel as it is.
std::vector<uint8_t> inkRows;
uint64_t inkCount = 0;
int64_t inkGeneration = -1;

// Reduced glyphs: the rounded area average of every destination pixel of a
// glyph drawn dw x dh, keyed by glyph and size.
struct REDUCEDENTRY {
  const FONTCHARDATA* GLYPH;
  int32_t DW, DH;
  uint32_t AVERAGES;  // index of the first average in reducedAverages
  int32_t STRIDE;     // dw rounded up to whole quads; the pad is 0
  // The rows and columns holding weights above 0 (TOP > BOTTOM: none).
  int16_t TOP, BOTTOM, LEFT, RIGHT;
};

constexpr uint64_t REDUCEDBITS = 13;
constexpr uint64_t REDUCEDSLOTS = uint64_t{1} << REDUCEDBITS;
constexpr uint64_t REDUCEDLIMIT = REDUCEDSLOTS / 2;
constexpr size_t REDUCEDPOOLLIMIT = size_t{1} << 24;

REDUCEDENTRY reducedTable[REDUCEDSLOTS];
std::vector<uint8_t> reducedAverages;
uint64_t reducedCount = 0;
int64_t reducedGeneration = -1, reducedPageW = -1, reducedPageH = -1;

inline uint64_t slotOf(const void* p, uint64_t salt, uint64_t bits) {
  return ((reinterpret_cast<uintptr_t>(p) ^ (salt << 7)) * 0x9E3779B97F4A7C15ull) >> (64 - bits);
}

// Counts of the times each table started over: what points into them
// (the face tables below) is good while the count is the one it saw.
uint64_t inkEpoch = 0, reducedEpoch = 0;

void clearInk() {
  ++inkEpoch;
  std::memset(inkTable, 0, sizeof inkTable);
  inkSpans.clear();
  inkPixels.clear();
  inkRows.clear();
  inkCount = 0;
}

void clearReduced() {
  ++reducedEpoch;
  std::memset(reducedTable, 0, sizeof reducedTable);
  reducedAverages.clear();
  reducedCount = 0;
}

const INKENTRY& inkOf(const FONTCHARDATA* g) {
  if (inkGeneration != BACKEND_FONTGENERATION) {
    clearInk();
    inkGeneration = BACKEND_FONTGENERATION;
  }
  uint64_t s = slotOf(g, 0, INKBITS);
  while (inkTable[s].GLYPH) {
    if (inkTable[s].GLYPH == g) return inkTable[s];
    s = (s + 1) & (INKSLOTS - 1);
  }
  if (inkCount >= INKLIMIT || inkPixels.size() + static_cast<size_t>(g->WIDTH) * g->HEIGHT > INKPOOLLIMIT ||
      inkRows.size() + static_cast<size_t>(g->WIDTH + 3) * g->HEIGHT > INKPOOLLIMIT) {
    clearInk();
    s = slotOf(g, 0, INKBITS);
  }
  INKENTRY& e = inkTable[s];
  e.GLYPH = g;
  e.SPANS = static_cast<uint32_t>(inkSpans.size());
  e.TOP = 255;
  e.BOTTOM = 0;
  e.BLANK = true;
  const int64_t w = g->WIDTH, h = g->HEIGHT;
  for (int64_t r = 0; r < h; ++r) {
    int64_t first = 255, last = -1;
    for (int64_t c = 0; c < w; ++c)
      if (g->COVERAGE[r * w + c]) {
        if (first == 255) first = c;
        last = c;
      }
    if (last >= 0) {
      if (e.BLANK) e.TOP = static_cast<uint8_t>(r);
      e.BOTTOM = static_cast<uint8_t>(r);
      e.BLANK = false;
    }
    inkSpans.push_back(static_cast<uint8_t>(last >= 0 ? first : 1));
    inkSpans.push_back(static_cast<uint8_t>(last >= 0 ? last : 0));
  }
  e.PIXELS = static_cast<uint32_t>(inkPixels.size());
  for (int64_t r = 0; r < h; ++r)
    for (int64_t c = 0; c < w; ++c)
      if (const uint32_t v = g->COVERAGE[r * w + c])
        inkPixels.push_back(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(c) << 8 | v);
  e.COUNT = static_cast<uint32_t>(inkPixels.size() - e.PIXELS);
  e.ROWS = static_cast<uint32_t>(inkRows.size());
  for (int64_t r = 0; r < h; ++r) {
    inkRows.insert(inkRows.end(), g->COVERAGE + r * w, g->COVERAGE + r * w + w);
    inkRows.insert(inkRows.end(), 3, uint8_t{0});
  }
  e.LEFT = 255;
  e.RIGHT = 0;
  for (int64_t r = e.TOP; !e.BLANK && r <= e.BOTTOM; ++r) {
    if (inkSpans[e.SPANS + 2 * r] > inkSpans[e.SPANS + 2 * r + 1]) continue;
    e.LEFT = std::min(e.LEFT, inkSpans[e.SPANS + 2 * r]);
    e.RIGHT = std::max(e.RIGHT, inkSpans[e.SPANS + 2 * r + 1]);
  }
  ++inkCount;
  return e;
}

const REDUCEDENTRY& reducedOf(const FONTCHARDATA* g, int64_t dw, int64_t dh) {
  uint64_t s = slotOf(g, static_cast<uint64_t>(dw * 1024 + dh), REDUCEDBITS);
  while (reducedTable[s].GLYPH) {
    const REDUCEDENTRY& e = reducedTable[s];
    if (e.GLYPH == g && e.DW == dw && e.DH == dh) return e;
    s = (s + 1) & (REDUCEDSLOTS - 1);
  }
  const int64_t stride = (dw + 3) & ~int64_t{3};
  if (reducedCount >= REDUCEDLIMIT || reducedAverages.size() + static_cast<size_t>(stride * dh) > REDUCEDPOOLLIMIT) {
    clearReduced();
    s = slotOf(g, static_cast<uint64_t>(dw * 1024 + dh), REDUCEDBITS);
  }
  REDUCEDENTRY& e = reducedTable[s];
  e.GLYPH = g;
  e.DW = static_cast<int32_t>(dw);
  e.DH = static_cast<int32_t>(dh);
  e.AVERAGES = static_cast<uint32_t>(reducedAverages.size());
  // At alpha 255 the reduced coverage is the rounded average itself.
  e.STRIDE = static_cast<int32_t>(stride);
  e.TOP = e.LEFT = INT16_MAX;
  e.BOTTOM = e.RIGHT = -1;
  for (int64_t i = 0; i < dh; ++i)
    for (int64_t j = 0; j < stride; ++j) {
      const uint8_t v = j < dw ? static_cast<uint8_t>(BACKEND_REDUCEDGLYPHCOVERAGE(g, j, i, dw, dh, 255)) : 0;
      reducedAverages.push_back(v);
      if (!v) continue;
      e.TOP = std::min(e.TOP, static_cast<int16_t>(i));
      e.BOTTOM = static_cast<int16_t>(i);
      e.LEFT = std::min(e.LEFT, static_cast<int16_t>(j));
      e.RIGHT = std::max(e.RIGHT, static_cast<int16_t>(j));
    }
  ++reducedCount;
  return e;
}

// ---- what is known of a face's printable ASCII once ----

// Each printable ASCII glyph of a font with its advance and bearings, as
// TEXT_GLYPHOF answers them while the fonts stay as they are, where its ink
// lies in the table above and the entries of the sizes it was last reduced
// to, copied so that finding one reads no further memory. Not for
// the custom face, whose table its owner may rewrite in place.
constexpr int64_t FACEREDUCEDWAYS = 4;
struct FACEGLYPH {
  const FONTCHARDATA* GLYPH;
  int64_t ADVANCE, BX, BY;
  const INKENTRY* INK;                    // null until looked up
  REDUCEDENTRY REDUCED[FACEREDUCEDWAYS];  // GLYPH null where none yet
  uint64_t NEXTWAY;                       // the way the next size takes
};
struct FACETABLE {
  int64_t MADE;  // the font generation it was made in, plus one; 0 never
  uint64_t INKEPOCH, REDUCEDEPOCH;
  FACEGLYPH GLYPHS[95];
  int64_t ADVANCES[128];  // every ASCII code point's, 0 where no glyph: what measuring reads
};

FACETABLE faceTables[BACKEND_FONTSLOTCOUNT];

FACETABLE* faceOf(int64_t font) {
  if (font < 0 || font >= BACKEND_FONTSLOTCOUNT || font == BACKEND_CUSTOMFONT) return nullptr;
  FACETABLE& f = faceTables[font];
  if (f.MADE == BACKEND_FONTGENERATION + 1) return &f;
  for (int64_t i = 0; i < 95; ++i) {
    FACEGLYPH& g = f.GLYPHS[i];
    g = FACEGLYPH{};
    g.GLYPH = TEXT_GLYPHOF(font, 32 + i, &g.ADVANCE, &g.BX, &g.BY);
  }
  for (int64_t cp = 0; cp < 128; ++cp) {
    int64_t advance = 0, bx = 0, by = 0;
    const FACEGLYPH* printable = cp >= 32 && cp <= 126 ? &f.GLYPHS[cp - 32] : nullptr;
    if (printable) f.ADVANCES[cp] = printable->GLYPH ? printable->ADVANCE : 0;
    else f.ADVANCES[cp] = TEXT_GLYPHOF(font, cp, &advance, &bx, &by) ? advance : 0;
  }
  f.MADE = BACKEND_FONTGENERATION + 1;
  f.INKEPOCH = inkEpoch;
  f.REDUCEDEPOCH = reducedEpoch;
  return &f;
}

}  // namespace

const int64_t* TEXT_ASCIIADVANCES(int64_t font) {
  const FACETABLE* face = faceOf(font);
  return face ? face->ADVANCES : nullptr;
}

namespace {

// The face's entry for a code point, or null where it has none.
inline FACEGLYPH* faceGlyph(FACETABLE* face, int64_t cp) {
  return face && cp >= 32 && cp <= 126 ? &face->GLYPHS[cp - 32] : nullptr;
}

// The glyph's ink: the face's note of it, else the table's.
const INKENTRY& faceInk(FACETABLE* face, int64_t cp, const FONTCHARDATA* g) {
  FACEGLYPH* f = faceGlyph(face, cp);
  if (!f) return inkOf(g);
  if (face->INKEPOCH == inkEpoch && f->INK) return *f->INK;
  const INKENTRY* e = &inkOf(g);
  if (face->INKEPOCH != inkEpoch) {
    for (FACEGLYPH& other : face->GLYPHS) other.INK = nullptr;
    face->INKEPOCH = inkEpoch;
  }
  f->INK = e;
  return *e;
}

// The glyph reduced to dw x dh: the face's note of it, else the table's.
const REDUCEDENTRY& faceReduced(FACETABLE* face, int64_t cp, const FONTCHARDATA* g, int64_t dw, int64_t dh) {
  FACEGLYPH* f = faceGlyph(face, cp);
  if (!f) return reducedOf(g, dw, dh);
  if (face->REDUCEDEPOCH == reducedEpoch)
    for (const REDUCEDENTRY& e : f->REDUCED)
      if (e.GLYPH && e.DW == dw && e.DH == dh) return e;
  const REDUCEDENTRY e = reducedOf(g, dw, dh);
  if (face->REDUCEDEPOCH != reducedEpoch) {
    for (FACEGLYPH& other : face->GLYPHS)
      for (REDUCEDENTRY& way : other.REDUCED) way = REDUCEDENTRY{};
    face->REDUCEDEPOCH = reducedEpoch;
  }
  REDUCEDENTRY& way = f->REDUCED[f->NEXTWAY++ % FACEREDUCEDWAYS];
  way = e;
  return way;
}

// floor(v) for a v well inside 64 bits, without a library call.
inline int64_t floorOf(double v) {
  const int64_t t = static_cast<int64_t>(v);
  return t - (v < static_cast<double>(t) ? 1 : 0);
}

// ---- the page as the fast path sees it ----

struct TARGET {
  uint32_t* PIXELS;
  int64_t W, H;
  int64_t CX1, CY1, CX2, CY2;  // the page clip, inclusive
  uint8_t OPACITY[256];        // coverage -> alpha x coverage / 255
  bool FULL;                   // alpha 255: the opacity is the coverage
};

// A row of weights (coverage, or reduced coverage) blended at the call's
// alpha: the weights themselves at alpha 255, else alpha x weight / 255.
inline __attribute__((always_inline)) void blendWeights(const TARGET& t, uint32_t* dst, const uint8_t* weights,
                                                        int64_t n, uint32_t colour) {
  if (t.FULL) {
    TEXT_BLENDROW(dst, weights, n, colour);
    return;
  }
  uint8_t scaled[260];  // a glyph row of 255 and its pad
  for (int64_t i = 0; i < n; ++i) scaled[i] = t.OPACITY[weights[i]];
  TEXT_BLENDROW(dst, scaled, n, colour);
}

// Weights of one physical row of a block-mapped glyph row; a page is at
// most 32,767 pixels wide.
uint8_t physicalWeights[32768];

void prepareOpacity(TARGET& t, int64_t alpha) {
  t.FULL = alpha >= 255;
  for (int64_t v = 0; v < 256; ++v) t.OPACITY[v] = static_cast<uint8_t>(alpha * v / 255);
}

// A glyph's listed pixels, each a 2 x 2 block at page offset base (a page
// twice the canvas each way).
void blitListDouble(const TARGET& t, int64_t base, const uint32_t* list, uint32_t count, uint32_t colour) {
  uint32_t* const px = t.PIXELS;
  const int64_t stride = t.W;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t e = list[i];
    const uint32_t weight = t.FULL ? (e & 255u) : t.OPACITY[e & 255u];
    uint32_t* p = px + (base + 2 * (e >> 16) * stride + 2 * ((e >> 8) & 255u));
    TEXT_BLENDBLOCK(p, stride, colour, weight);
  }
}

// A page of exactly the canvas size: logical and physical pixels coincide.
void blitSame(const TARGET& t, FACETABLE* face, int64_t cp, const FONTCHARDATA* g, int64_t gx, int64_t gy, int64_t sx,
              int64_t sy, uint32_t colour) {
  const int64_t w = g->WIDTH, h = g->HEIGHT;
  if (w == 0 || h == 0) return;
  if (gx > t.CX2 || gy > t.CY2 || gx + sx * w <= t.CX1 || gy + sy * h <= t.CY1) return;
  const INKENTRY& ink = faceInk(face, cp, g);
  if (ink.BLANK) return;
  const uint8_t* spans = inkSpans.data() + ink.SPANS;
  // Glyph rows and columns whose blocks meet the clip.
  int64_t r0 = ink.TOP, r1 = ink.BOTTOM;
  if (gy + sy * r0 < t.CY1) r0 = (t.CY1 - gy) / sy;
  if (gy + sy * r1 > t.CY2) r1 = (t.CY2 - gy) / sy;
  const int64_t c0 = gx < t.CX1 ? (t.CX1 - gx) / sx : 0;
  const int64_t c1 = gx + sx * (w - 1) > t.CX2 ? (t.CX2 - gx) / sx : w - 1;
  const uint8_t* cov = g->COVERAGE;
  if (sx == 1 && sy == 1) {
    const uint8_t* padded = inkRows.data() + ink.ROWS;
    // The ink wholly inside the clip at full alpha: its box in whole quads,
    // the rows' pads covering what the last quad takes past the ink.
    const int64_t quads = (ink.RIGHT - ink.LEFT) / 4 + 1;
    if (t.FULL && gx + ink.LEFT >= t.CX1 && gx + ink.RIGHT <= t.CX2 && gy + ink.TOP >= t.CY1 &&
        gy + ink.BOTTOM <= t.CY2 && gx + ink.LEFT + 4 * quads <= t.W) {
      TEXT_BLENDBOX(t.PIXELS + ((gy + ink.TOP) * t.W + gx + ink.LEFT), t.W, padded + ink.TOP * (w + 3) + ink.LEFT,
                    w + 3, quads, ink.BOTTOM - ink.TOP + 1, colour);
      return;
    }
    for (int64_t r = r0; r <= r1; ++r) {
      const int64_t a = spans[2 * r] > c0 ? spans[2 * r] : c0;
      const int64_t b = spans[2 * r + 1] < c1 ? spans[2 * r + 1] : c1;
      if (a > b) continue;
      // A row whose ink ends inside the clip is blended in whole quads, its
      // pad of zero weights reaching at most three pixels on where the page
      // row has them.
      const int64_t n = b - a + 1, whole = (n + 3) & ~int64_t{3};
      if (b == spans[2 * r + 1] && gx + a + whole <= t.W)
        blendWeights(t, t.PIXELS + ((gy + r) * t.W + gx + a), padded + r * (w + 3) + a, whole, colour);
      else
        blendWeights(t, t.PIXELS + ((gy + r) * t.W + gx + a), cov + r * w + a, n, colour);
    }
    return;
  }
  for (int64_t r = r0; r <= r1; ++r) {
    const int64_t a = spans[2 * r] > c0 ? spans[2 * r] : c0;
    const int64_t b = spans[2 * r + 1] < c1 ? spans[2 * r + 1] : c1;
    if (a > b) continue;
    const int64_t ky0 = std::max(gy + sy * r, t.CY1), ky1 = std::min(gy + sy * r + sy - 1, t.CY2);
    for (int64_t c = a; c <= b; ++c) {
      const uint32_t op = t.OPACITY[cov[r * w + c]];
      if (!op) continue;
      const int64_t lx0 = std::max(gx + sx * c, t.CX1), lx1 = std::min(gx + sx * c + sx - 1, t.CX2);
      for (int64_t py = ky0; py <= ky1; ++py) {
        uint32_t* row = t.PIXELS + py * t.W;
        for (int64_t px = lx0; px <= lx1; ++px) TEXT_PUTPIXEL(row + px, colour, op);
      }
    }
  }
}

// Any other page at any scale, as the alpha pixel operation paints it: each
// logical pixel of a glyph pixel's block becomes the physical block the
// display maps it to; blocks of neighbouring logical pixels touch without
// overlapping, so a glyph pixel is one physical rectangle.
struct AXISMAP {
  double S;
  int64_t OFFSET, VIEW, LOGICAL;
  int64_t WHOLE;  // the view a whole multiple of the canvas: the factor, else 0
  // First and last physical pixel of logical pixels v0..v1 (cut to the
  // canvas); first > last when they cover none.
  void range(int64_t v0, int64_t v1, int64_t* p0, int64_t* p1) const {
    if (v0 < 0) v0 = 0;
    if (v1 > LOGICAL - 1) v1 = LOGICAL - 1;
    if (v1 < v0) {
      *p0 = 1;
      *p1 = 0;
      return;
    }
    // A whole factor is exact in floating point, so the products are too.
    *p0 = (WHOLE ? v0 * WHOLE : static_cast<int64_t>(std::floor(static_cast<double>(v0) * S))) + OFFSET;
    int64_t e = (WHOLE ? (v1 + 1) * WHOLE : static_cast<int64_t>(std::floor(static_cast<double>(v1 + 1) * S))) + OFFSET - 1;
    if (e > VIEW - 1) e = VIEW - 1;
    *p1 = e;
  }
};

void blitMapped(const TARGET& t, const AXISMAP& mx, const AXISMAP& my, FACETABLE* face, int64_t cp,
                const FONTCHARDATA* g, int64_t gx, int64_t gy, int64_t sx, int64_t sy, uint32_t colour) {
  const int64_t w = g->WIDTH, h = g->HEIGHT;
  if (!BACKEND_FONTSPANVISIBLE(gx, gy, sx * w, sy * h)) return;
  if (gx >= mx.LOGICAL || gy >= my.LOGICAL || gx + sx * w <= 0 || gy + sy * h <= 0) return;
  const INKENTRY& ink = faceInk(face, cp, g);
  if (ink.BLANK) return;
  const uint8_t* spans = inkSpans.data() + ink.SPANS;
  // Twice the canvas each way, the ink inside the canvas and the clip: the
  // list alone, each pixel a 2 x 2 block.
  if (mx.WHOLE == 2 && my.WHOLE == 2 && mx.OFFSET == 0 && my.OFFSET == 0 && sx == 1 && sy == 1 &&
      gx + ink.LEFT >= 0 && gy + ink.TOP >= 0 && gx + ink.RIGHT < mx.LOGICAL && gy + ink.BOTTOM < my.LOGICAL &&
      2 * (gx + ink.LEFT) >= t.CX1 && 2 * (gx + ink.RIGHT) + 1 <= t.CX2 && 2 * (gy + ink.TOP) >= t.CY1 &&
      2 * (gy + ink.BOTTOM) + 1 <= t.CY2) {
    blitListDouble(t, 2 * gy * t.W + 2 * gx, inkPixels.data() + ink.PIXELS, ink.COUNT, colour);
    return;
  }
  int64_t colx0[255], colx1[255];
  const int64_t c0 = gx < 0 ? (-gx) / sx : 0;
  const int64_t c1 = gx + sx * (w - 1) > mx.LOGICAL - 1 ? (mx.LOGICAL - 1 - gx) / sx : w - 1;
  for (int64_t c = c0; c <= c1; ++c) {
    mx.range(gx + sx * c, gx + sx * c + sx - 1, &colx0[c], &colx1[c]);
    if (colx0[c] < t.CX1) colx0[c] = t.CX1;
    if (colx1[c] > t.CX2) colx1[c] = t.CX2;
  }
  const uint8_t* cov = g->COVERAGE;
  for (int64_t r = ink.TOP; r <= ink.BOTTOM; ++r) {
    const int64_t a = spans[2 * r] > c0 ? spans[2 * r] : c0;
    const int64_t b = spans[2 * r + 1] < c1 ? spans[2 * r + 1] : c1;
    if (a > b) continue;
    int64_t y0 = 0, y1 = 0;
    my.range(gy + sy * r, gy + sy * r + sy - 1, &y0, &y1);
    if (y0 < t.CY1) y0 = t.CY1;
    if (y1 > t.CY2) y1 = t.CY2;
    if (y0 > y1) continue;
    // The row's weights laid out over its physical columns, then the same
    // row of weights for every physical row of the block.
    int64_t first = -1, last = -1;
    for (int64_t c = a; c <= b; ++c) {
      if (colx0[c] > colx1[c]) continue;
      if (first < 0) first = colx0[c];
      last = colx1[c];
      const uint8_t op = t.OPACITY[cov[r * w + c]];
      for (int64_t px = colx0[c]; px <= colx1[c]; ++px) physicalWeights[px - first] = op;
    }
    if (first < 0) continue;
    for (int64_t py = y0; py <= y1; ++py)
      TEXT_BLENDROW(t.PIXELS + py * t.W + first, physicalWeights, last - first + 1, colour);
  }
}

// A page smaller than the canvas at scale 1: the reduced glyph, its averages
// kept per glyph and size, alpha applied after rounding.
void blitReduced(const TARGET& t, int64_t lw, int64_t lh, double fx, double fy, int64_t rx1, int64_t ry1,
                 int64_t rx2, int64_t ry2, FACETABLE* face, int64_t cp, const FONTCHARDATA* g, int64_t x, int64_t y,
                 uint32_t colour) {
  const int64_t w = g->WIDTH, h = g->HEIGHT;
  if (!BACKEND_FONTSPANVISIBLE(x, y, w, h)) return;
  if (x >= lw || y >= lh || x + w <= 0 || y + h <= 0) return;
  int64_t px = floorOf(static_cast<double>(x) * fx);
  int64_t py = floorOf(static_cast<double>(y) * fy);
  const int64_t dw = floorOf(static_cast<double>(x + w) * fx) - px;
  const int64_t dh = floorOf(static_cast<double>(y + h) * fy) - py;
  if (dw < 1 || dh < 1) return;
  px += ZIBGUI_NAV_OFFSET_X;
  py += ZIBGUI_NAV_OFFSET_Y;
  const int64_t i0 = std::max<int64_t>(0, std::max(ry1, t.CY1) - py);
  const int64_t i1 = std::min(dh - 1, std::min(ry2, t.CY2) - py);
  const int64_t j0 = std::max<int64_t>(0, std::max(rx1, t.CX1) - px);
  const int64_t j1 = std::min(dw - 1, std::min(rx2, t.CX2) - px);
  if (i0 > i1 || j0 > j1) return;
  const REDUCEDENTRY& e = faceReduced(face, cp, g, dw, dh);  // before the pool's address is taken
  if (e.TOP > e.BOTTOM) return;
  const uint8_t* averages = reducedAverages.data() + e.AVERAGES;
  // The ink wholly inside the clip at full alpha: its box in whole quads,
  // where the page row has them (weight 0 leaves a pixel as it is).
  const int64_t left = e.LEFT & ~int64_t{3};
  if (t.FULL && i0 <= e.TOP && i1 >= e.BOTTOM && j0 <= e.LEFT && j1 >= e.RIGHT && px + left >= 0 &&
      px + e.RIGHT + 4 - (e.RIGHT & 3) <= t.W) {
    TEXT_BLENDBOX(t.PIXELS + ((py + e.TOP) * t.W + px + left), t.W, averages + e.TOP * e.STRIDE + left, e.STRIDE,
                  (e.RIGHT - left) / 4 + 1, e.BOTTOM - e.TOP + 1, colour);
    return;
  }
  // Whole rows in whole quads where the page row has room: the pad's weight
  // 0 leaves its pixels as they are.
  const int64_t n = (j0 == 0 && j1 == dw - 1 && px + e.STRIDE <= t.W) ? e.STRIDE : j1 - j0 + 1;
  for (int64_t i = i0; i <= i1; ++i)
    blendWeights(t, t.PIXELS + ((py + i) * t.W + px + j0), averages + i * e.STRIDE + j0, n, colour);
}

// Whether a string's glyph pixels, scaled, add up to more than the batched
// path takes (it then leaves the string to the alpha pixel operation).
bool overBatchLimit(std::string_view text, int64_t font, int64_t x, int64_t sx, int64_t sy) {
  int64_t total = 0;
  bool over = false;
  TEXT_WALK(text, font, x, sx, 1, [&](int64_t, const FONTCHARDATA* g, int64_t, int64_t, int64_t, int64_t, int64_t) {
    total += static_cast<int64_t>(g->WIDTH) * g->HEIGHT * sx * sy;
    over = total > 262144;
    return !over;
  });
  return over;
}

}  // namespace

bool TEXT_DRAWFAST(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t sx,
                   int64_t sy, int64_t alpha) {
  if (!TEXT_FASTPATHS || alpha < 1 || sx < 1 || sy < 1 || sx > TEXT_LARGESTSCALE || sy > TEXT_LARGESTSCALE)
    return false;
  if (x <= -TEXT_FARTHESTPEN || x >= TEXT_FARTHESTPEN || y <= -TEXT_FARTHESTPEN || y >= TEXT_FARTHESTPEN) return false;
  if (alpha > 255) alpha = 255;
  // The printers choose their path by the batch's snapshot and draw on the
  // page itself; only where the two agree is the choice ours to repeat.
  int64_t pw = 0, ph = 0, depth = 0, sw = 0, sh = 0, sd = 0;
  PAGE_INFO(&pw, &ph, &depth);
  BACKEND_GETDRAWSCREENINFO(&sw, &sh, &sd);
  if (!PAGE_ISOPEN() || depth != 32 || sd != 32 || sw != pw || sh != ph) return false;
  if (ZIBGUI_NAV_VIEW_W != pw || ZIBGUI_NAV_VIEW_H != ph) return false;
  const int64_t lw = ZIBGUI_NAV_LOGICAL_W, lh = ZIBGUI_NAV_LOGICAL_H;
  if (lw < 2 || lh < 2 || pw < 2 || ph < 2) return false;

  TARGET t;
  t.PIXELS = PAGE_WORKPIXELS();
  t.W = pw;
  t.H = ph;
  PAGE_GETCLIP(&t.CX1, &t.CY1, &t.CX2, &t.CY2);
  prepareOpacity(t, alpha);
  // The face's printable ASCII from its table, the rest as every printer
  // looks it up.
  FACETABLE* const face = faceOf(font);
  const auto lookup = [face, font](int64_t cp, int64_t* advance, int64_t* bx, int64_t* by) {
    if (const FACEGLYPH* f = faceGlyph(face, cp)) {
      *advance = f->ADVANCE;
      *bx = f->BX;
      *by = f->BY;
      return f->GLYPH;
    }
    return TEXT_GLYPHOF(font, cp, advance, bx, by);
  };

  const bool same = pw == lw && ph == lh && ZIBGUI_NAV_OFFSET_X == 0 && ZIBGUI_NAV_OFFSET_Y == 0;
  const uint32_t mapped = MAPCOLOR(colour);
  // The batched path draws the colour as given, the pixel operation the
  // mapped one; when they differ, the batched path's limit decides.
  if (same && (mapped == colour || !overBatchLimit(text, font, x, sx, sy))) {
    BACKEND_GFX3FLUSHPENDINGPOINTS();
    TEXT_WALKWITH(text, x, sx, 1, lookup,
                  [&](int64_t cp, const FONTCHARDATA* g, int64_t, int64_t dx, int64_t, int64_t bx, int64_t by) {
                    blitSame(t, face, cp, g, dx + sx * bx, y + sy * by, sx, sy, colour);
                    return true;
                  });
    return true;
  }

  const bool reduced = pw <= lw && ph <= lh && !(pw == lw && ph == lh) && sx == 1 && sy == 1;
  if (reduced) {
    int64_t rx1 = 0, ry1 = 0, rx2 = pw - 1, ry2 = ph - 1;
    if (BACKEND_CLIPDEPTH >= 1) {
      const int64_t top = BACKEND_CLIPDEPTH - 1;
      if (!BACKEND_NAVIGATIONBOUNDS(BACKEND_CLIPX1[top], BACKEND_CLIPY1[top], BACKEND_CLIPX2[top], BACKEND_CLIPY2[top],
                                    &rx1, &ry1, &rx2, &ry2))
        return true;
    }
    if (reducedGeneration != BACKEND_FONTGENERATION || reducedPageW != pw || reducedPageH != ph) {
      clearReduced();
      reducedGeneration = BACKEND_FONTGENERATION;
      reducedPageW = pw;
      reducedPageH = ph;
    }
    const double fx = static_cast<double>(pw) / static_cast<double>(lw);
    const double fy = static_cast<double>(ph) / static_cast<double>(lh);
    BACKEND_GFX3FLUSHPENDINGPOINTS();
    TEXT_WALKWITH(text, x, 1, 1, lookup,
                  [&](int64_t cp, const FONTCHARDATA* g, int64_t, int64_t dx, int64_t, int64_t bx, int64_t by) {
                    blitReduced(t, lw, lh, fx, fy, rx1, ry1, rx2, ry2, face, cp, g, dx + bx, y + by, colour);
                    return true;
                  });
    return true;
  }

  // The alpha pixel operation: blocks of more than 256 physical pixels take
  // another way there, so such views stay with it.
  if (pw > 16 * lw || ph > 16 * lh) return false;
  const AXISMAP mx{static_cast<double>(pw) / static_cast<double>(lw), ZIBGUI_NAV_OFFSET_X, pw, lw, pw % lw ? 0 : pw / lw};
  const AXISMAP my{static_cast<double>(ph) / static_cast<double>(lh), ZIBGUI_NAV_OFFSET_Y, ph, lh, ph % lh ? 0 : ph / lh};
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  TEXT_WALKWITH(text, x, sx, 1, lookup,
                [&](int64_t cp, const FONTCHARDATA* g, int64_t, int64_t dx, int64_t, int64_t bx, int64_t by) {
                  blitMapped(t, mx, my, face, cp, g, dx + sx * bx, y + sy * by, sx, sy, mapped);
                  return true;
                });
  return true;
}
