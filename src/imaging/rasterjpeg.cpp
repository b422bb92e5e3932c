// The baseline JPEG decoder: the marker walk up to the first scan header,
// the tables, the MCU loop with restart markers, and the colour conversion.
// Tables live in the decoder's own storage; the planes are owned arrays, so every
// path out releases them.
#include "imaging/rasterjpeg.h"
#include "imaging/rasterjpegcolour.h"
#include "imaging/rasterjpeginternal.h"
#include "imaging/rasterround.h"
#include "imaging/rastersimd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>


#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"
#include "platform/clock.h"

namespace {

const char* const MESSAGE_NOSTART = "JPEG start-of-image marker is missing";
const char* const MESSAGE_LENGTH = "JPEG marker length is truncated";
const char* const MESSAGE_SEGMENT = "JPEG marker segment extends beyond the file";
const char* const MESSAGE_QUANTUNSUPPORTED = "JPEG quantization table is unsupported";
const char* const MESSAGE_QUANTTRUNCATED = "JPEG quantization table is truncated";
const char* const MESSAGE_QUANT16TRUNCATED = "JPEG 16-bit quantization table is truncated";
const char* const MESSAGE_HUFFMANHEADER = "JPEG Huffman table header is invalid";
const char* const MESSAGE_HUFFMANSYMBOLS = "JPEG Huffman symbol table is truncated";
const char* const MESSAGE_FRAMETRUNCATED = "JPEG baseline frame header is truncated";
const char* const MESSAGE_PRECISION = "JPEG sample precision is not 8 bits";
const char* const MESSAGE_COMPONENTS = "JPEG must contain one grayscale or three YCbCr components";
const char* const MESSAGE_FRAMELIST = "JPEG frame component list has the wrong size";
const char* const MESSAGE_SAMPLING = "JPEG component sampling or table selector is invalid";
const char* const MESSAGE_NOTBASELINE = "JPEG is not baseline sequential SOF0";
const char* const MESSAGE_RESTARTINTERVAL = "JPEG restart interval is malformed";
const char* const MESSAGE_SCANBEFOREFRAME = "JPEG scan appears before a valid frame";
const char* const MESSAGE_SEPARATESCANS = "JPEG uses unsupported separate component scans";
const char* const MESSAGE_SCANLIST = "JPEG scan component list has the wrong size";
const char* const MESSAGE_UNKNOWNCOMPONENT = "JPEG scan references an unknown component";
const char* const MESSAGE_SCANSELECTOR = "JPEG scan Huffman selector is invalid";
const char* const MESSAGE_SCANPARAMETERS = "JPEG scan parameters are not baseline sequential";
const char* const MESSAGE_NOFRAMEANDSCAN = "JPEG has no complete baseline frame and scan";
const char* const MESSAGE_MISSINGQUANT = "JPEG component references a missing quantization table";
const char* const MESSAGE_MISSINGHUFFMAN = "JPEG component references a missing Huffman table";
const char* const MESSAGE_PLANELIMIT = "JPEG component plane exceeds the pixel safety limit";
const char* const MESSAGE_NOPLANE = "unable to allocate a JPEG component plane";
const char* const MESSAGE_RESTARTMARKER = "JPEG restart marker is missing or out of order";
const char* const MESSAGE_NOOUTPUT = "unable to allocate the JPEG pixel buffer";
const char* const MESSAGE_BADOUTPUT = "the graphics layer returned an invalid JPEG pixel buffer";

constexpr int64_t MAXPLANEAREA = 16777216;
// A picture of more bytes than this is written past the caches.
constexpr int64_t STREAMINGBYTES = 4194304;

struct RASTERJPEGCOMPONENT {
  int64_t IDENTIFIER, H, V, QUANTTABLE, DCTABLE, ACTABLE;
  int32_t PLANEWIDTH, PLANEHEIGHT;
  // The plane's rows of a band of MCU rows (the whole plane in the reference
  // mode, one MCU row on the fast path): STRIPROWS rows of PLANEWIDTH.
  // Taken cleared: a scan that names one component twice leaves another
  // unwritten, whose samples are then 0 rather than whatever the memory
  // held before.
  int32_t STRIPROWS;
  std::unique_ptr<uint8_t[]> PLANE;
};

struct Decoder {
  RASTERJPEGCOMPONENT COMPONENTS[4];
  RASTERJPEGHUFFMANTABLE HUFFMAN[2][4];
  HuffmanLookup LOOKUP[2][4];
  uint16_t QUANT[4][64];
  bool QUANTDEFINED[4];
  int64_t WIDTH = 0, HEIGHT = 0, COMPONENTCOUNT = 0, HMAX = 0, VMAX = 0;
  int64_t SCANORDER[4];
  bool FRAMESEEN = false, SCANSEEN = false;
  int64_t RESTARTINTERVAL = 0;
  int64_t SCANSTART = 0;
  // The colour transform an Adobe segment names (0 none, 1 YCbCr), -1
  // without one; RGB is set for three components that were never converted.
  int64_t ADOBETRANSFORM = -1;
  bool RGB = false;
};

bool referenceMode = false;

bool fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

// Rounds to the nearest integer, ties to the even one, within 0..255.
uint32_t channel(double value) {
  // The colour sums stay within -300..600, far inside the rounding's range.
  const double rounded = referenceMode ? std::nearbyint(value) : (value + 6755399441055744.0) - 6755399441055744.0;
  if (rounded <= 0.0) return 0;
  if (rounded >= 255.0) return 255;
  return static_cast<uint32_t>(rounded);
}

// The colour conversion's terms, each the very product the formula takes,
// and red and blue whole, as they depend on two samples only.
struct ColourTables {
  uint8_t RED[256][256];   // [Y][Cr]
  uint8_t BLUE[256][256];  // [Y][Cb]
  double GREENCB[256], GREENCR[256];
};

const ColourTables& colourTables() {
  static const ColourTables* tables = [] {
    auto* t = new ColourTables;
    for (int y = 0; y < 256; ++y)
      for (int c = 0; c < 256; ++c) {
        const double chroma = double(c) - 128.0;
        t->RED[y][c] = uint8_t(channel(double(y) + 1.402 * chroma));
        t->BLUE[y][c] = uint8_t(channel(double(y) + 1.772 * chroma));
      }
    for (int c = 0; c < 256; ++c) {
      t->GREENCB[c] = 0.344136 * (double(c) - 128.0);
      t->GREENCR[c] = 0.714136 * (double(c) - 128.0);
    }
    return t;
  }();
  return *tables;
}

// One pixel through the tables: the formula's own products and rounding.
inline uint32_t colourPixel(const ColourTables& tables, uint8_t luma, uint8_t cb, uint8_t cr) {
  const uint32_t green = channel((double(luma) - tables.GREENCB[cb]) - tables.GREENCR[cr]);
  return 0xFF000000u | uint32_t(tables.RED[luma][cr]) << 16 | green << 8 | tables.BLUE[luma][cb];
}

void convertRowPortable(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint32_t* out, int64_t count) {
  const ColourTables& tables = colourTables();
  for (int64_t x = 0; x < count; ++x) out[x] = colourPixel(tables, luma[x], cb[x], cr[x]);
}

// A row sampled at half the rate widened to `count` pixels: pixel x takes
// sample x / 2.
void doubleSamples(const uint8_t* samples, uint8_t* out, int64_t count) {
  int64_t x = 0;
#if defined(__x86_64__)
  for (; x + 32 <= count; x += 32) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + x / 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi8(sixteen, sixteen));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 16), _mm_unpackhi_epi8(sixteen, sixteen));
  }
#endif
  for (; x < count; ++x) out[x] = samples[x / 2];
}

void greyRowPortable(const uint8_t* luma, uint32_t* out, int64_t count) {
  for (int64_t x = 0; x < count; ++x) out[x] = 0xFF000000u | uint32_t(luma[x]) * 0x010101u;
}

#if defined(__x86_64__)
// Grey pixel words, eight or sixteen at a time: each sample widened to a word
// and copied into the three colour bytes, under an opaque alpha.
__attribute__((target("avx2"))) void greyRowAvx2(const uint8_t* luma, uint32_t* out, int64_t count) {
  const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u)), spread = _mm256_set1_epi32(0x010101);
  int64_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i grey = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma + x)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(opaque, _mm256_mullo_epi32(grey, spread)));
  }
  greyRowPortable(luma + x, out + x, count - x);
}

__attribute__((target("avx512f"))) void greyRowAvx512(const uint8_t* luma, uint32_t* out, int64_t count) {
  const __m512i opaque = _mm512_set1_epi32(int32_t(0xFF000000u)), spread = _mm512_set1_epi32(0x010101);
  int64_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m512i grey = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x)));
    _mm512_storeu_si512(out + x, _mm512_or_si512(opaque, _mm512_mullo_epi32(grey, spread)));
  }
  greyRowPortable(luma + x, out + x, count - x);
}

inline int32_t fourBytes(const uint8_t* p) {
  int32_t four;
  std::memcpy(&four, p, 4);
  return four;
}

// The formula over `Rows` pixel rows that share their chroma rows (rows of
// a component at half the vertical rate do), the chroma terms taken once for
// all of them (rasterjpegcolour.h); the pixels past the last whole group go
// through the tables.
template <int Rows>
__attribute__((target("avx2"))) inline void convertRowsDoubleAvx2(const uint8_t* const luma[Rows], const uint8_t* cb,
                                                                  const uint8_t* cr, uint32_t* const out[Rows],
                                                                  int64_t count) {
#define SAMPLES(p) _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(fourBytes(p))))
  int64_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const ColourTermsAvx2 terms = colourTermsAvx2(SAMPLES(cb + x), SAMPLES(cr + x));
    for (int i = 0; i < Rows; ++i)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[i] + x), colourWordsAvx2(SAMPLES(luma[i] + x), terms));
  }
#undef SAMPLES
  for (int i = 0; i < Rows; ++i) convertRowPortable(luma[i] + x, cb + x, cr + x, out[i] + x, count - x);
}

// The formula in whole numbers. A channel's sum is Y plus a chroma term; Y is
// whole, so where the term (the sum of the two green terms for green) lies
// well away from a half, each rounded sum is Y plus the term rounded, and
// that is a fixed-point product of the chroma, taken in 22 fractional bits,
// wherever the two agree. Both are checked once, for every chroma sample and
// every pair of them: the red and blue sums against the tables' channels for
// every Y, the green sum's distance from a half against the error the
// formula's two roundings can make (under 2^-44 for sums below 512). The few
// samples and pairs where either fails (sums at a tie, whose rounding then
// depends on Y's parity) are listed, and a group of pixels that meets one is
// made by the formula itself; with more of them than the lists hold, every
// pixel is.
//
// A sample is found in the lists by its two halves: each listed value has a
// bit of its own, set in the entry of its low half in one table and of its
// high half in the other, so a byte's two entries share a bit only for a
// listed value of its own. The bits 0 to 3 stand for the samples listed
// alone, 4 to 7 for the pairs, each pair's bit in both the Cb and the Cr
// tables, so that a pair is found where both its samples are.
constexpr int COLOURFRACTION = 22;
constexpr int COLOUREXCEPTIONS = 4;
struct WholeColour {
  bool USABLE;
  int32_t RED, BLUE, GREENCB, GREENCR;  // the coefficients in fixed point
  // The listed samples by their halves: [0] Cb, [1] Cr; low half, high half.
  uint8_t LISTEDLOW[2][16], LISTEDHIGH[2][16];
};
static_assert(COLOUREXCEPTIONS == 4, "four bits of a byte for the samples listed alone, four for the pairs");

// A sample (0..255) written down in the lists by its halves.
void listSample(WholeColour* w, int chroma, int32_t sample, int64_t bit) {
  w->LISTEDLOW[chroma][sample & 15] |= uint8_t(1 << bit);
  w->LISTEDHIGH[chroma][sample >> 4] |= uint8_t(1 << bit);
}

// The bits of a Cb and Cr pair that are listed (0: neither is, alone or
// together).
uint8_t listedBits(uint8_t cbBits, uint8_t crBits) {
  return uint8_t(((cbBits | crBits) & 0x0F) | (cbBits & crBits & 0xF0));
}

bool listedPair(const WholeColour& w, uint8_t cb, uint8_t cr) {
  return listedBits(w.LISTEDLOW[0][cb & 15] & w.LISTEDHIGH[0][cb >> 4],
                    w.LISTEDLOW[1][cr & 15] & w.LISTEDHIGH[1][cr >> 4]) != 0;
}

int32_t wholeTerm(int32_t coefficient, int32_t chroma) {
  return (chroma * coefficient + (int32_t(1) << (COLOURFRACTION - 1))) >> COLOURFRACTION;
}

uint32_t clampWhole(int32_t value) { return value <= 0 ? 0 : value >= 255 ? 255 : uint32_t(value); }

const WholeColour& wholeColour() {
  static const WholeColour whole = [] {
    const ColourTables& tables = colourTables();
    WholeColour w{};
    const double scale = double(int64_t(1) << COLOURFRACTION);
    w.RED = int32_t(std::nearbyint(1.402 * scale));
    w.BLUE = int32_t(std::nearbyint(1.772 * scale));
    w.GREENCB = int32_t(std::nearbyint(0.344136 * scale));
    w.GREENCR = int32_t(std::nearbyint(0.714136 * scale));
    bool fits = true;
    int64_t listedCr = 0, listedCb = 0, listedPairs = 0;  // the lists' counts as they are made
    for (int32_t c = 0; c < 256; ++c) {
      bool redExact = true, blueExact = true;
      for (int32_t y = 0; y < 256; ++y) {
        redExact = redExact && tables.RED[y][c] == clampWhole(y + wholeTerm(w.RED, c - 128));
        blueExact = blueExact && tables.BLUE[y][c] == clampWhole(y + wholeTerm(w.BLUE, c - 128));
      }
      if (!redExact) {
        if (listedCr == COLOUREXCEPTIONS) fits = false;
        else listSample(&w, 1, c, listedCr++);
      }
      if (!blueExact) {
        if (listedCb == COLOUREXCEPTIONS) fits = false;
        else listSample(&w, 0, c, listedCb++);
      }
    }
    for (int32_t b = 0; b < 256; ++b)
      for (int32_t r = 0; r < 256; ++r) {
        const double sum = tables.GREENCB[b] + tables.GREENCR[r];
        // Exact: the sum is within a unit of a half and of its magnitude.
        const double fromHalf = sum - (std::floor(sum) + 0.5);
        const int32_t term =
            ((b - 128) * w.GREENCB + (r - 128) * w.GREENCR + (int32_t(1) << (COLOURFRACTION - 1))) >> COLOURFRACTION;
        if (std::fabs(fromHalf) > 0x1p-40 && term == int32_t(std::nearbyint(sum))) continue;
        if (listedPairs == COLOUREXCEPTIONS) {
          fits = false;
          continue;
        }
        listSample(&w, 0, b, COLOUREXCEPTIONS + listedPairs);
        listSample(&w, 1, r, COLOUREXCEPTIONS + listedPairs++);
      }
    w.USABLE = fits;
    return w;
  }();
  return whole;
}

// A bit for each of 32 pixels from x whose samples or pair are listed.
__attribute__((target("avx2"))) inline uint32_t listedAvx2(const WholeColour& w, const uint8_t* cb, const uint8_t* cr,
                                                           int64_t x) {
  const __m256i lowHalf = _mm256_set1_epi8(15);
  const auto bitsOf = [&](const uint8_t* samples, int chroma) __attribute__((target("avx2"))) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + x));
    const __m256i low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w.LISTEDLOW[chroma])));
    const __m256i high =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w.LISTEDHIGH[chroma])));
    return _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(bytes, lowHalf)),
                            _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowHalf)));
  };
  const __m256i cbBits = bitsOf(cb, 0), crBits = bitsOf(cr, 1);
  const __m256i listed =
      _mm256_or_si256(_mm256_and_si256(_mm256_or_si256(cbBits, crBits), lowHalf),
                      _mm256_andnot_si256(lowHalf, _mm256_and_si256(cbBits, crBits)));
  return ~uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(listed, _mm256_setzero_si256())));
}

// The three channels' whole chroma terms of eight chroma samples: red's of
// Cr, green's of the pair, blue's of Cb, each the fixed-point product rounded.
struct WholeTermsAvx2 {
  __m256i RED, GREEN, BLUE;
};

__attribute__((target("avx2"))) inline WholeTermsAvx2 wholeTermsAvx2(const WholeColour& w, const uint8_t* cb,
                                                                     const uint8_t* cr) {
  const __m256i centre = _mm256_set1_epi32(128), half = _mm256_set1_epi32(int32_t(1) << (COLOURFRACTION - 1));
  const __m256i b = _mm256_sub_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb))), centre);
  const __m256i r = _mm256_sub_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr))), centre);
  const __m256i red = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(w.RED)), half),
                                        COLOURFRACTION);
  const __m256i blue = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(b, _mm256_set1_epi32(w.BLUE)), half),
                                         COLOURFRACTION);
  const __m256i green = _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(b, _mm256_set1_epi32(w.GREENCB)),
                                        _mm256_mullo_epi32(r, _mm256_set1_epi32(w.GREENCR))),
                       half),
      COLOURFRACTION);
  return WholeTermsAvx2{red, green, blue};
}

// Eight pixels of each row in whole numbers, none of whose samples or pairs
// is listed.
template <int Rows>
__attribute__((target("avx2"))) inline void wholeColourAvx2(const WholeColour& w, const uint8_t* const luma[Rows],
                                                            const uint8_t* cb, const uint8_t* cr,
                                                            uint32_t* const out[Rows], int64_t x) {
#define SAMPLES(p) _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))
  const WholeTermsAvx2 terms = wholeTermsAvx2(w, cb + x, cr + x);
  const __m256i red = terms.RED, green = terms.GREEN, blue = terms.BLUE;
  for (int i = 0; i < Rows; ++i) {
    const __m256i y = SAMPLES(luma[i] + x);
    const __m256i rs = _mm256_add_epi32(y, red), gs = _mm256_sub_epi32(y, green), bs = _mm256_add_epi32(y, blue);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[i] + x),
                     channelWordsAvx2(_mm256_castsi256_si128(rs), _mm256_castsi256_si128(gs),
                                      _mm256_castsi256_si128(bs)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[i] + x + 4),
                     channelWordsAvx2(_mm256_extracti128_si256(rs, 1), _mm256_extracti128_si256(gs, 1),
                                      _mm256_extracti128_si256(bs, 1)));
  }
#undef SAMPLES
}

template <int Rows>
__attribute__((target("avx2"))) inline void convertRowsAvx2(const uint8_t* const luma[Rows], const uint8_t* cb,
                                                            const uint8_t* cr, uint32_t* const out[Rows],
                                                            int64_t count) {
  const WholeColour& w = wholeColour();
  if (!w.USABLE) return convertRowsDoubleAvx2<Rows>(luma, cb, cr, out, count);
  // The formula itself for `n` pixels from column x.
  const auto byFormula = [&](int64_t x, int64_t n) __attribute__((target("avx2"))) {
    const uint8_t* here[Rows];
    uint32_t* into[Rows];
    for (int i = 0; i < Rows; ++i) {
      here[i] = luma[i] + x;
      into[i] = out[i] + x;
    }
    convertRowsDoubleAvx2<Rows>(here, cb + x, cr + x, into, n);
  };
  int64_t x = 0;
  for (; x + 32 <= count; x += 32) {
    const uint32_t listed = listedAvx2(w, cb, cr, x);
    for (int g = 0; g < 32; g += 8)
      if ((listed >> g & 0xFF) != 0)
        byFormula(x + g, 8);
      else
        wholeColourAvx2<Rows>(w, luma, cb, cr, out, x + g);
  }
  for (; x + 8 <= count; x += 8) {
    bool listed = false;
    for (int64_t i = x; i < x + 8; ++i) listed = listed || listedPair(w, cb[i], cr[i]);
    if (listed)
      byFormula(x, 8);
    else
      wholeColourAvx2<Rows>(w, luma, cb, cr, out, x);
  }
  byFormula(x, count - x);
}

template <int Rows>
__attribute__((target("avx512f"))) inline void convertRowsAvx512(const uint8_t* const luma[Rows], const uint8_t* cb,
                                                                 const uint8_t* cr, uint32_t* const out[Rows],
                                                                 int64_t count) {
#define SAMPLES(p) _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))))
  int64_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const ColourTermsAvx512 terms = colourTermsAvx512(SAMPLES(cb + x), SAMPLES(cr + x));
    for (int i = 0; i < Rows; ++i)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[i] + x), colourWordsAvx512(SAMPLES(luma[i] + x), terms));
  }
#undef SAMPLES
  for (int i = 0; i < Rows; ++i) convertRowPortable(luma[i] + x, cb + x, cr + x, out[i] + x, count - x);
}

__attribute__((target("avx2"))) void convertRowAvx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr,
                                                    uint32_t* out, int64_t count) {
  convertRowsAvx2<1>(&luma, cb, cr, &out, count);
}

__attribute__((target("avx2"))) void convertRowPairAvx2(const uint8_t* luma0, const uint8_t* luma1, const uint8_t* cb,
                                                        const uint8_t* cr, uint32_t* out0, uint32_t* out1,
                                                        int64_t count) {
  const uint8_t* const luma[2] = {luma0, luma1};
  uint32_t* const out[2] = {out0, out1};
  convertRowsAvx2<2>(luma, cb, cr, out, count);
}

// Sixteen pixels of each row from eight chroma samples at half the rate
// across (pixel x takes sample x / 2), none of them or their pairs listed:
// wholeColourAvx2's terms, each taken once for the two pixels that share its
// sample, and the sums in 16-bit lanes (they lie within -227..480), narrowed
// with the same clamp into 0..255. `x` is the first pixel's column.
// `Streaming`: the pixels go past the caches to memory (each row's words at
// x 16-byte aligned), for a picture too large for them to keep it.
template <int Rows, bool Streaming>
__attribute__((target("avx2"))) inline void wholeColourHalfAvx2(const WholeColour& w, const uint8_t* const luma[Rows],
                                                                const uint8_t* cb, const uint8_t* cr,
                                                                uint32_t* const out[Rows], int64_t x) {
  const WholeTermsAvx2 terms = wholeTermsAvx2(w, cb + x / 2, cr + x / 2);
  // Each 32-bit term in both of its 16-bit halves: the terms of pixels 2i
  // and 2i + 1 side by side, in the pixels' order.
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  const auto twice = [&](__m256i term) __attribute__((target("avx2"))) {
    return _mm256_or_si256(_mm256_slli_epi32(term, 16), _mm256_and_si256(term, low));
  };
  const __m256i red16 = twice(terms.RED), green16 = twice(terms.GREEN), blue16 = twice(terms.BLUE);
  const __m256i opaque = _mm256_set1_epi16(255);
  // Within each half of the lanes the eight bytes of one channel, then of
  // the other: taken apart into pairs of the two, pixel by pixel.
  const __m256i pairs = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2, 10, 3, 11,
                                         4, 12, 5, 13, 6, 14, 7, 15);
  for (int i = 0; i < Rows; ++i) {
    const __m256i y = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(luma[i] + x)));
    const __m256i blueGreen = _mm256_shuffle_epi8(
        _mm256_packus_epi16(_mm256_add_epi16(y, blue16), _mm256_sub_epi16(y, green16)), pairs);
    const __m256i redAlpha = _mm256_shuffle_epi8(_mm256_packus_epi16(_mm256_add_epi16(y, red16), opaque), pairs);
    // Pixels 0-3 and 8-11, then 4-7 and 12-15.
    const __m256i first = _mm256_unpacklo_epi16(blueGreen, redAlpha), second = _mm256_unpackhi_epi16(blueGreen, redAlpha);
    if (Streaming) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out[i] + x), _mm256_castsi256_si128(first));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out[i] + x + 4), _mm256_castsi256_si128(second));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out[i] + x + 8), _mm256_extracti128_si256(first, 1));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out[i] + x + 12), _mm256_extracti128_si256(second, 1));
    } else {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[i] + x), _mm256_permute2x128_si256(first, second, 0x20));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[i] + x + 8), _mm256_permute2x128_si256(first, second, 0x31));
    }
  }
}

// Rows whose chroma is at half the rate across, in groups of 16 pixels; a
// group that meets a listed sample or pair, and the pixels past the last
// whole group, are made by the formula itself from their chroma widened.
template <int Rows, bool Streaming>
__attribute__((target("avx2"))) inline void convertRowsHalfAvx2(const WholeColour& w, const uint8_t* const luma[Rows],
                                                                const uint8_t* cb, const uint8_t* cr,
                                                                uint32_t* const out[Rows], int64_t count) {
  const auto byFormula = [&](int64_t x, int64_t n) __attribute__((target("avx2"))) {
    uint8_t cbWide[16], crWide[16];
    const uint8_t* here[Rows];
    uint32_t* into[Rows];
    for (int64_t i = 0; i < n; ++i) {
      cbWide[i] = cb[(x + i) / 2];
      crWide[i] = cr[(x + i) / 2];
    }
    for (int i = 0; i < Rows; ++i) {
      here[i] = luma[i] + x;
      into[i] = out[i] + x;
    }
    convertRowsDoubleAvx2<Rows>(here, cbWide, crWide, into, n);
  };
  int64_t x = 0;
  for (; x + 64 <= count; x += 64) {
    const uint32_t listed = listedAvx2(w, cb, cr, x / 2);
    for (int g = 0; g < 4; ++g)
      if ((listed >> (8 * g) & 0xFF) != 0)
        byFormula(x + 16 * g, 16);
      else
        wholeColourHalfAvx2<Rows, Streaming>(w, luma, cb, cr, out, x + 16 * g);
  }
  for (; x + 16 <= count; x += 16) {
    bool listed = false;
    for (int64_t i = x / 2; i < x / 2 + 8; ++i) listed = listed || listedPair(w, cb[i], cr[i]);
    if (listed)
      byFormula(x, 16);
    else
      wholeColourHalfAvx2<Rows, Streaming>(w, luma, cb, cr, out, x);
  }
  byFormula(x, count - x);
}

// Thirty-two pixels of each row from sixteen chroma samples at half the rate
// across, none of them or their pairs listed, in the AVX-512 lanes: each
// lane takes wholeColourHalfAvx2's steps for its pixel, so the words are
// the same; each 128-bit part holds eight pixels as one half of the AVX2
// lanes does.
template <int Rows, bool Streaming>
__attribute__((target("avx2,avx512f,avx512bw"))) inline void wholeColourHalfAvx512(const WholeColour& w,
                                                                                  const uint8_t* const luma[Rows],
                                                                                  const uint8_t* cb, const uint8_t* cr,
                                                                                  uint32_t* const out[Rows],
                                                                                  int64_t x) {
  const __m512i centre = _mm512_set1_epi32(128), half = _mm512_set1_epi32(int32_t(1) << (COLOURFRACTION - 1));
  const __m512i b = _mm512_sub_epi32(_mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + x / 2))), centre);
  const __m512i r = _mm512_sub_epi32(_mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + x / 2))), centre);
  const auto term = [&](__m512i sum) __attribute__((always_inline, target("avx512f"))) {
    return _mm512_srai_epi32(_mm512_add_epi32(sum, half), COLOURFRACTION);
  };
  const __m512i red = term(_mm512_mullo_epi32(r, _mm512_set1_epi32(w.RED)));
  const __m512i blue = term(_mm512_mullo_epi32(b, _mm512_set1_epi32(w.BLUE)));
  const __m512i green = term(_mm512_add_epi32(_mm512_mullo_epi32(b, _mm512_set1_epi32(w.GREENCB)),
                                              _mm512_mullo_epi32(r, _mm512_set1_epi32(w.GREENCR))));
  const __m512i low = _mm512_set1_epi32(0xFFFF);
  const auto twice = [&](__m512i t) __attribute__((always_inline, target("avx512f"))) {
    return _mm512_or_si512(_mm512_slli_epi32(t, 16), _mm512_and_si512(t, low));
  };
  const __m512i red16 = twice(red), green16 = twice(green), blue16 = twice(blue);
  const __m512i opaque = _mm512_set1_epi16(255);
  const __m512i pairs = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
  const __m512i firsts = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), lasts = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
  for (int i = 0; i < Rows; ++i) {
    const __m512i y = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma[i] + x)));
    const __m512i blueGreen = _mm512_shuffle_epi8(
        _mm512_packus_epi16(_mm512_add_epi16(y, blue16), _mm512_sub_epi16(y, green16)), pairs);
    const __m512i redAlpha = _mm512_shuffle_epi8(_mm512_packus_epi16(_mm512_add_epi16(y, red16), opaque), pairs);
    // Each 128-bit part: pixels 8k to 8k + 3, then 8k + 4 to 8k + 7.
    const __m512i first = _mm512_unpacklo_epi16(blueGreen, redAlpha), second = _mm512_unpackhi_epi16(blueGreen, redAlpha);
    if (Streaming) {
      // The parts by number, as the extraction takes them.
      const __m128i parts[8] = {_mm512_castsi512_si128(first),         _mm512_castsi512_si128(second),
                                _mm512_extracti32x4_epi32(first, 1),  _mm512_extracti32x4_epi32(second, 1),
                                _mm512_extracti32x4_epi32(first, 2),  _mm512_extracti32x4_epi32(second, 2),
                                _mm512_extracti32x4_epi32(first, 3),  _mm512_extracti32x4_epi32(second, 3)};
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) _mm_stream_si128(reinterpret_cast<__m128i*>(out[i] + x + 4 * k), parts[k]);
    } else {
      _mm512_storeu_si512(out[i] + x, _mm512_permutex2var_epi64(first, firsts, second));
      _mm512_storeu_si512(out[i] + x + 16, _mm512_permutex2var_epi64(first, lasts, second));
    }
  }
}

// convertRowsHalfAvx2 in the AVX-512 lanes, 32 pixels a group where none of
// their samples or pairs is listed, and as convertRowsHalfAvx2 takes them
// elsewhere.
template <int Rows, bool Streaming>
__attribute__((noinline, target("avx2,avx512f,avx512bw"))) void convertRowsHalfAvx512(const WholeColour& w,
                                                                                     const uint8_t* const luma[Rows],
                                                                                     const uint8_t* cb,
                                                                                     const uint8_t* cr,
                                                                                     uint32_t* const out[Rows],
                                                                                     int64_t count) {
  int64_t x = 0;
  for (; x + 64 <= count; x += 64) {
    const uint32_t listed = listedAvx2(w, cb, cr, x / 2);
    for (int g = 0; g < 2; ++g)
      if ((listed >> (16 * g) & 0xFFFF) == 0) wholeColourHalfAvx512<Rows, Streaming>(w, luma, cb, cr, out, x + 32 * g);
      else {
        const uint8_t* here[Rows];
        uint32_t* into[Rows];
        for (int i = 0; i < Rows; ++i) {
          here[i] = luma[i] + x + 32 * g;
          into[i] = out[i] + x + 32 * g;
        }
        convertRowsHalfAvx2<Rows, Streaming>(w, here, cb + x / 2 + 16 * g, cr + x / 2 + 16 * g, into, 32);
      }
  }
  const uint8_t* here[Rows];
  uint32_t* into[Rows];
  for (int i = 0; i < Rows; ++i) {
    here[i] = luma[i] + x;
    into[i] = out[i] + x;
  }
  convertRowsHalfAvx2<Rows, Streaming>(w, here, cb + x / 2, cr + x / 2, into, count - x);
}

__attribute__((target("avx512f"))) void convertRowAvx512(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr,
                                                         uint32_t* out, int64_t count) {
  convertRowsAvx512<1>(&luma, cb, cr, &out, count);
}

__attribute__((target("avx512f"))) void convertRowPairAvx512(const uint8_t* luma0, const uint8_t* luma1,
                                                             const uint8_t* cb, const uint8_t* cr, uint32_t* out0,
                                                             uint32_t* out1, int64_t count) {
  const uint8_t* const luma[2] = {luma0, luma1};
  uint32_t* const out[2] = {out0, out1};
  convertRowsAvx512<2>(luma, cb, cr, out, count);
}
#endif

// -1 when no step of the table is 0, for the block decoder's nonzero mask.
int64_t everyStepNonzero(const uint16_t steps[64]) {
  for (int i = 0; i < 64; ++i)
    if (steps[i] == 0) return 0;
  return -1;
}

bool readQuantisation(Decoder& d, const uint8_t* p, int64_t length, std::string* error) {
  for (int64_t at = 0; at < length;) {
    const int64_t precision = p[at] >> 4, number = p[at] & 15;
    ++at;
    if (number > 3 || precision > 1) return fail(error, MESSAGE_QUANTUNSUPPORTED);
    if (precision == 0) {
      if (length - at < 64) return fail(error, MESSAGE_QUANTTRUNCATED);
      for (int i = 0; i < 64; ++i) d.QUANT[number][i] = p[at + i];
      at += 64;
    } else {
      if (length - at < 128) return fail(error, MESSAGE_QUANT16TRUNCATED);
      for (int i = 0; i < 64; ++i) d.QUANT[number][i] = uint16_t(p[at + 2 * i] << 8 | p[at + 2 * i + 1]);
      at += 128;
    }
    d.QUANTDEFINED[number] = true;
  }
  return true;
}

bool readHuffman(Decoder& d, const uint8_t* p, int64_t length, std::string* error) {
  for (int64_t at = 0; at < length;) {
    const int64_t tableClass = p[at] >> 4, number = p[at] & 15;
    ++at;
    if (tableClass > 1 || number > 3 || length - at < 16) return fail(error, MESSAGE_HUFFMANHEADER);
    RASTERJPEGHUFFMANTABLE& table = d.HUFFMAN[tableClass][number];
    int64_t total = 0;
    for (int i = 0; i < 16; ++i) total += p[at + i];
    if (total > 256 || length - at - 16 < total) return fail(error, MESSAGE_HUFFMANSYMBOLS);
    for (int i = 0; i < 16; ++i) table.COUNTS[i] = p[at + i];
    at += 16;
    for (int64_t i = 0; i < total; ++i) table.SYMBOLS[i] = p[at + i];
    at += total;
    table.SYMBOLCOUNT = total;
    table.DEFINED = -1;
    buildHuffmanLookup(&table, tableClass, &d.LOOKUP[tableClass][number]);
  }
  return true;
}

bool readFrame(Decoder& d, const uint8_t* p, int64_t length, std::string* error) {
  if (length < 6) return fail(error, MESSAGE_FRAMETRUNCATED);
  if (p[0] != 8) return fail(error, MESSAGE_PRECISION);
  const int64_t height = p[1] << 8 | p[2], width = p[3] << 8 | p[4];
  if (!RASTERIMAGE_VALIDATEDIMENSIONS(width, height, error)) return false;
  const int64_t components = p[5];
  if (components != 1 && components != 3) return fail(error, MESSAGE_COMPONENTS);
  if (length != 6 + 3 * components) return fail(error, MESSAGE_FRAMELIST);
  d.WIDTH = width;
  d.HEIGHT = height;
  d.COMPONENTCOUNT = components;
  for (int64_t i = 0; i < components; ++i) {
    const uint8_t* entry = p + 6 + 3 * i;
    RASTERJPEGCOMPONENT& c = d.COMPONENTS[i];
    c.IDENTIFIER = entry[0];
    c.H = entry[1] >> 4;
    c.V = entry[1] & 15;
    c.QUANTTABLE = entry[2];
    if (c.H < 1 || c.H > 4 || c.V < 1 || c.V > 4 || c.QUANTTABLE > 3) return fail(error, MESSAGE_SAMPLING);
    if (c.H > d.HMAX) d.HMAX = c.H;
    if (c.V > d.VMAX) d.VMAX = c.V;
  }
  d.FRAMESEEN = true;
  return true;
}

bool readScan(Decoder& d, const uint8_t* p, int64_t length, std::string* error) {
  if (!d.FRAMESEEN || length < 4) return fail(error, MESSAGE_SCANBEFOREFRAME);
  const int64_t components = p[0];
  if (components != d.COMPONENTCOUNT) return fail(error, MESSAGE_SEPARATESCANS);
  if (length != 4 + 2 * components) return fail(error, MESSAGE_SCANLIST);
  for (int64_t i = 0; i < components; ++i) {
    const uint8_t* entry = p + 1 + 2 * i;
    int64_t found = -1;
    for (int64_t j = 0; j < d.COMPONENTCOUNT && found < 0; ++j)
      if (d.COMPONENTS[j].IDENTIFIER == entry[0]) found = j;
    if (found < 0) return fail(error, MESSAGE_UNKNOWNCOMPONENT);
    const int64_t dc = entry[1] >> 4, ac = entry[1] & 15;
    if (dc > 3 || ac > 3) return fail(error, MESSAGE_SCANSELECTOR);
    d.COMPONENTS[found].DCTABLE = dc;
    d.COMPONENTS[found].ACTABLE = ac;
    d.SCANORDER[i] = found;
  }
  const uint8_t* tail = p + 1 + 2 * components;
  if (tail[0] != 0 || tail[1] != 63 || tail[2] != 0) return fail(error, MESSAGE_SCANPARAMETERS);
  d.SCANSEEN = true;
  return true;
}

// An Adobe segment: "Adobe", a version, two flag words and the transform
// byte. A shorter segment or another application's is skipped as before.
void readAdobe(Decoder& d, const uint8_t* p, int64_t length) {
  if (length >= 12 && std::memcmp(p, "Adobe", 5) == 0) d.ADOBETRANSFORM = p[11];
}

// Three components are YCbCr unless the file says they were stored as RGB:
// by the Adobe transform where the segment is there, else by the identifiers
// 'R', 'G', 'B' that encoders give unconverted components.
bool storedAsRgb(const Decoder& d) {
  if (d.COMPONENTCOUNT != 3) return false;
  if (d.ADOBETRANSFORM >= 0) return d.ADOBETRANSFORM == 0;
  return d.COMPONENTS[0].IDENTIFIER == 'R' && d.COMPONENTS[1].IDENTIFIER == 'G' && d.COMPONENTS[2].IDENTIFIER == 'B';
}

bool readMarkers(Decoder& d, const uint8_t* bytes, int64_t count, std::string* error) {
  int64_t position = 2;
  while (position < count && !d.SCANSEEN) {
    while (position < count && bytes[position] != 0xFF) ++position;
    while (position < count && bytes[position] == 0xFF) ++position;
    if (position >= count) break;
    const uint8_t marker = bytes[position++];
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9) break;
    uint32_t length = 0;
    if (!RASTERIMAGE_READU16BE(bytes, count, position, &length)) return fail(error, MESSAGE_LENGTH);
    if (length < 2 || int64_t(length) > count - position) return fail(error, MESSAGE_SEGMENT);
    const uint8_t* payload = bytes + position + 2;
    const int64_t payloadLength = int64_t(length) - 2;
    position += length;
    switch (marker) {
      case 0xDB:
        if (!readQuantisation(d, payload, payloadLength, error)) return false;
        break;
      case 0xC4:
        if (!readHuffman(d, payload, payloadLength, error)) return false;
        break;
      case 0xC0:
        if (!readFrame(d, payload, payloadLength, error)) return false;
        break;
      case 0xEE:
        readAdobe(d, payload, payloadLength);
        break;
      case 0xDD:
        if (payloadLength != 2) return fail(error, MESSAGE_RESTARTINTERVAL);
        d.RESTARTINTERVAL = payload[0] << 8 | payload[1];
        break;
      case 0xDA:
        if (!readScan(d, payload, payloadLength, error)) return false;
        d.SCANSTART = position;
        break;
      case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        return fail(error, MESSAGE_NOTBASELINE);
      default:
        break;
    }
  }
  if (!d.FRAMESEEN || !d.SCANSEEN) return fail(error, MESSAGE_NOFRAMEANDSCAN);
  for (int64_t i = 0; i < d.COMPONENTCOUNT; ++i) {
    const RASTERJPEGCOMPONENT& c = d.COMPONENTS[i];
    if (!d.QUANTDEFINED[c.QUANTTABLE]) return fail(error, MESSAGE_MISSINGQUANT);
    if (!d.HUFFMAN[0][c.DCTABLE].DEFINED || !d.HUFFMAN[1][c.ACTABLE].DEFINED)
      return fail(error, MESSAGE_MISSINGHUFFMAN);
  }
  d.RGB = storedAsRgb(d);
  return true;
}

// The planes' sizes, checked against the limit as whole planes, and their
// bands of `bandMcuRows` MCU rows (at most the picture's) taken.
bool takePlanes(Decoder& d, int64_t bandMcuRows, std::string* error) {
  // One component: one block per MCU in raster order, whatever it declares.
  if (d.COMPONENTCOUNT == 1) d.COMPONENTS[0].H = d.COMPONENTS[0].V = d.HMAX = d.VMAX = 1;
  const int64_t mcuWidth = 8 * d.HMAX, mcuHeight = 8 * d.VMAX;
  const int64_t across = (d.WIDTH + mcuWidth - 1) / mcuWidth, down = (d.HEIGHT + mcuHeight - 1) / mcuHeight;
  if (bandMcuRows > down) bandMcuRows = down;
  for (int64_t i = 0; i < d.COMPONENTCOUNT; ++i) {
    RASTERJPEGCOMPONENT& c = d.COMPONENTS[i];
    const int64_t w = c.H * across * 8, h = c.V * down * 8;
    if (w * h < 1 || w * h > MAXPLANEAREA) return fail(error, MESSAGE_PLANELIMIT);
    c.PLANEWIDTH = int32_t(w);
    c.PLANEHEIGHT = int32_t(h);
    c.STRIPROWS = int32_t(c.V * bandMcuRows * 8);
    c.PLANE.reset(new (std::nothrow) uint8_t[static_cast<size_t>(w * c.STRIPROWS)]());
    if (!c.PLANE) return fail(error, MESSAGE_NOPLANE);
  }
  return true;
}

// The literal scan into whole planes.
bool decodeScanLiteral(Decoder& d, const uint8_t* bytes, int64_t count, std::string* error) {
  const int64_t mcuWidth = 8 * d.HMAX, mcuHeight = 8 * d.VMAX;
  const int64_t across = (d.WIDTH + mcuWidth - 1) / mcuWidth, down = (d.HEIGHT + mcuHeight - 1) / mcuHeight;
  RASTERJPEGENTROPYREADER reader{bytes, count, d.SCANSTART, 0, 0, 0};
  int32_t coefficients[64] = {};
  int64_t predictors[4] = {0, 0, 0, 0}, restarts = 0, mcus = 0;
  const int64_t total = across * down;
  uint64_t nonzero = 0;
  uint8_t samples[64];
  for (int64_t my = 0; my < down; ++my) {
    for (int64_t mx = 0; mx < across; ++mx) {
      for (int64_t s = 0; s < d.COMPONENTCOUNT; ++s) {
        const int64_t index = d.SCANORDER[s];
        RASTERJPEGCOMPONENT& c = d.COMPONENTS[index];
        for (int64_t by = 0; by < c.V; ++by)
          for (int64_t bx = 0; bx < c.H; ++bx) {
            if (!decodeBlockUsing(&reader, &d.HUFFMAN[0][c.DCTABLE], &d.HUFFMAN[1][c.ACTABLE], nullptr, nullptr,
                                  d.QUANT, c.QUANTTABLE, &predictors[index], coefficients, &nonzero, error))
              return false;
            inverseDctLiteral(coefficients, samples);
            const int64_t column = (mx * c.H + bx) * 8, row = (my * c.V + by) * 8;
            uint8_t* target = c.PLANE.get() + row * c.PLANEWIDTH + column;
            for (int64_t y = 0; y < 8; ++y)
              for (int64_t x = 0; x < 8; ++x) target[y * c.PLANEWIDTH + x] = samples[y * 8 + x];
          }
      }
      ++mcus;
      if (d.RESTARTINTERVAL > 0 && mcus % d.RESTARTINTERVAL == 0 && mcus < total) {
        if (!RASTERJPEG_CONSUMERESTART(&reader, 0xD0 + restarts % 8)) return fail(error, MESSAGE_RESTARTMARKER);
        ++restarts;
        for (int64_t& p : predictors) p = 0;
      }
    }
  }
  return true;
}

// A pixel of components stored as RGB, which need no conversion.
inline uint32_t rgbPixel(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// The pixels' rows from the planes' bands into a pixel buffer.
struct PixelRows {
  const Decoder& d;
  uint8_t* pixels;
  int64_t pitch;
  // The plane column and row of each pixel, per component: (x H) / Hmax.
  std::vector<int32_t> columns[3], rows[3];
  // A component sampled below the full rate has its row widened to the
  // pixels' columns, once for each plane row.
  std::vector<uint8_t> widened[3];
  int64_t widenedRow[3] = {-1, -1, -1};
  // The pixels go past the caches (convertColourRowsHalf) where there are
  // more of them than the caches would keep.
  bool streaming;

  PixelRows(const Decoder& decoder, uint8_t* p, int64_t rowPitch)
      : d(decoder), pixels(p), pitch(rowPitch), streaming(rowPitch * decoder.HEIGHT > STREAMINGBYTES) {
    for (int64_t i = 0; i < d.COMPONENTCOUNT; ++i) {
      const RASTERJPEGCOMPONENT& c = d.COMPONENTS[i];
      columns[i].resize(size_t(d.WIDTH));
      rows[i].resize(size_t(d.HEIGHT));
      for (int64_t x = 0; x < d.WIDTH; ++x) columns[i][size_t(x)] = int32_t(x * c.H / d.HMAX);
      for (int64_t y = 0; y < d.HEIGHT; ++y) rows[i][size_t(y)] = int32_t(y * c.V / d.VMAX);
    }
  }

  // The samples of pixel row y's plane row, in a band whose first MCU row is
  // `firstMcuRow`: row y lies in that band, and its plane row (y V) / Vmax
  // lies in the band's plane rows, as Vmax divides the band's first pixel row.
  const uint8_t* planeRow(int64_t i, int64_t y, int64_t firstMcuRow) const {
    const RASTERJPEGCOMPONENT& c = d.COMPONENTS[i];
    const int64_t row = rows[i][size_t(y)] - firstMcuRow * c.V * 8;
    return c.PLANE.get() + row * c.PLANEWIDTH;
  }

  const uint8_t* rowOf(int64_t i, int64_t y, int64_t firstMcuRow) {
    const RASTERJPEGCOMPONENT& c = d.COMPONENTS[i];
    const uint8_t* samples = planeRow(i, y, firstMcuRow);
    if (c.H == d.HMAX) return samples;  // its plane columns are the pixels'
    const int64_t row = rows[i][size_t(y)];
    if (widenedRow[i] != row) {
      widened[i].resize(size_t(d.WIDTH));
      if (c.H * 2 == d.HMAX)
        doubleSamples(samples, widened[i].data(), d.WIDTH);  // column x / 2
      else
        for (int64_t x = 0; x < d.WIDTH; ++x) widened[i][size_t(x)] = samples[columns[i][size_t(x)]];
      widenedRow[i] = row;
    }
    return widened[i].data();
  }

  // The pixel rows of MCU rows first..last, from the bands' rows.
  void band(int64_t firstMcuRow, int64_t lastMcuRow) {
    const int64_t mcuHeight = 8 * d.VMAX;
    const int64_t end = (lastMcuRow + 1) * mcuHeight < d.HEIGHT ? (lastMcuRow + 1) * mcuHeight : d.HEIGHT;
    for (int64_t y = firstMcuRow * mcuHeight; y < end; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
      if (d.COMPONENTCOUNT == 1) {
        // One component is always sampled 1 x 1: its plane columns are the pixels'.
        const uint8_t* luma = planeRow(0, y, firstMcuRow);
        if (referenceMode)
          for (int64_t x = 0; x < d.WIDTH; ++x) row[x] = greyLiteral(luma[x]);
        else
          convertGreyRow(luma, row, d.WIDTH);
        continue;
      }
      if (d.RGB) {
        if (referenceMode) {
          const uint8_t* red = planeRow(0, y, firstMcuRow);
          const uint8_t* green = planeRow(1, y, firstMcuRow);
          const uint8_t* blue = planeRow(2, y, firstMcuRow);
          for (int64_t x = 0; x < d.WIDTH; ++x)
            row[x] = rgbPixel(red[columns[0][size_t(x)]], green[columns[1][size_t(x)]], blue[columns[2][size_t(x)]]);
        } else {
          const uint8_t *red = rowOf(0, y, firstMcuRow), *green = rowOf(1, y, firstMcuRow), *blue = rowOf(2, y, firstMcuRow);
          for (int64_t x = 0; x < d.WIDTH; ++x) row[x] = rgbPixel(red[x], green[x], blue[x]);
        }
        continue;
      }
      if (referenceMode) {
        const uint8_t* lumaRow = planeRow(0, y, firstMcuRow);
        const uint8_t* cbRow = planeRow(1, y, firstMcuRow);
        const uint8_t* crRow = planeRow(2, y, firstMcuRow);
        for (int64_t x = 0; x < d.WIDTH; ++x)
          row[x] = colourLiteral(lumaRow[columns[0][size_t(x)]], cbRow[columns[1][size_t(x)]],
                                 crRow[columns[2][size_t(x)]]);
        continue;
      }
      // Two rows with the same chroma rows (and luma at the full rate across)
      // are made together.
      const bool paired = y + 1 < end && d.COMPONENTS[0].H == d.HMAX && rows[1][size_t(y)] == rows[1][size_t(y + 1)] &&
                          rows[2][size_t(y)] == rows[2][size_t(y + 1)];
      // Chroma at half the luma's full rate across is read as it is, each
      // sample serving two pixels, without widening its row.
      if (d.COMPONENTS[0].H == d.HMAX && d.COMPONENTS[1].H * 2 == d.HMAX && d.COMPONENTS[2].H * 2 == d.HMAX) {
        uint32_t* next = paired ? reinterpret_cast<uint32_t*>(pixels + (y + 1) * pitch) : nullptr;
        convertColourRowsHalf(planeRow(0, y, firstMcuRow), paired ? planeRow(0, y + 1, firstMcuRow) : nullptr,
                              planeRow(1, y, firstMcuRow), planeRow(2, y, firstMcuRow), row, next, d.WIDTH,
                              streaming);
        if (paired) ++y;
        continue;
      }
      if (paired) {
        uint32_t* next = reinterpret_cast<uint32_t*>(pixels + (y + 1) * pitch);
        convertColourRows(planeRow(0, y, firstMcuRow), planeRow(0, y + 1, firstMcuRow), rowOf(1, y, firstMcuRow),
                          rowOf(2, y, firstMcuRow), row, next, d.WIDTH);
        ++y;
        continue;
      }
      convertColourRow(rowOf(0, y, firstMcuRow), rowOf(1, y, firstMcuRow), rowOf(2, y, firstMcuRow), row, d.WIDTH);
    }
  }
};

// The fast path's scan between its MCU rows: the reader, the bits in hand
// carried from block to block, the restart count and predictors, each block
// of an MCU laid out once, and the next MCU row.
struct FastScan {
  RASTERJPEGENTROPYREADER READER;
  CarriedBits CARRIED;
  McuScan SCAN;
  McuBlock BLOCKS[48];  // three components of at most 4 x 4 blocks
  int64_t BLOCKCOUNT;
  int64_t ACROSS, DOWN, MCUHEIGHT, NEXTROW;
  bool STRAIGHT;
  uint8_t* PIXELS;  // the pixel buffer's rows, PITCH bytes apart, or null
  int64_t PITCH;
  int32_t COEFFICIENTS[64];  // all 0 between blocks
};

// The fast path's scan made ready at its first MCU row, into the planes'
// bands one MCU row high. With `pixels` (the pixel buffer's rows, `pitch`
// bytes apart) the pixels of a colour picture with 1 x 1 chroma and luma of
// one block across and 1 or 2 down are made straight from the transform
// where the lanes allow (decodeMcuRowColour), and those rows are no band's.
void beginFastScan(Decoder& d, const uint8_t* bytes, int64_t count, FastScan& f, uint8_t* pixels, int64_t pitch) {
  const int64_t mcuWidth = 8 * d.HMAX;
  f.MCUHEIGHT = 8 * d.VMAX;
  f.ACROSS = (d.WIDTH + mcuWidth - 1) / mcuWidth;
  f.DOWN = (d.HEIGHT + f.MCUHEIGHT - 1) / f.MCUHEIGHT;
  f.NEXTROW = 0;
  f.PIXELS = pixels;
  f.PITCH = pitch;
  f.READER = RASTERJPEGENTROPYREADER{bytes, count, d.SCANSTART, 0, 0, 0};
  std::memset(f.COEFFICIENTS, 0, sizeof f.COEFFICIENTS);
  carryBits(&f.READER, &f.CARRIED);
  f.SCAN = McuScan{d.RESTARTINTERVAL, f.ACROSS * f.DOWN, 0, 0, {0, 0, 0, 0}};
  f.BLOCKCOUNT = 0;
  for (int64_t s = 0; s < d.COMPONENTCOUNT; ++s) {
    const int64_t index = d.SCANORDER[s];
    RASTERJPEGCOMPONENT& c = d.COMPONENTS[index];
    for (int64_t by = 0; by < c.V; ++by)
      for (int64_t bx = 0; bx < c.H; ++bx)
        f.BLOCKS[f.BLOCKCOUNT++] =
            McuBlock{&d.HUFFMAN[0][c.DCTABLE], &d.HUFFMAN[1][c.ACTABLE],     &d.LOOKUP[0][c.DCTABLE],
                     &d.LOOKUP[1][c.ACTABLE],  d.QUANT[c.QUANTTABLE],       everyStepNonzero(d.QUANT[c.QUANTTABLE]),
                     &f.SCAN.PREDICTORS[index], c.PLANE.get() + by * 8 * c.PLANEWIDTH + bx * 8,
                     c.H * 8,                   c.PLANEWIDTH,                index};
  }
  // Straight to pixels where that is measured faster than the planes (see
  // decodeMcuRowColour): chroma 1 x 1 under luma one block across.
  const RASTERJPEGCOMPONENT& luma = d.COMPONENTS[0];
  f.STRAIGHT = pixels && pitch % 4 == 0 && d.COMPONENTCOUNT == 3 && !d.RGB && luma.H == 1 && luma.V <= 2 &&
               d.HMAX == 1 && d.VMAX == luma.V && d.COMPONENTS[1].H == 1 && d.COMPONENTS[1].V == 1 &&
               d.COMPONENTS[2].H == 1 && d.COMPONENTS[2].V == 1 && rasterJpegLanes() == 2 &&
               d.SCANORDER[0] != d.SCANORDER[1] && d.SCANORDER[0] != d.SCANORDER[2] &&
               d.SCANORDER[1] != d.SCANORDER[2];  // each component once
}

// The fast path's next MCU row, its pixels made by `out` once all its blocks
// are in its band (unless they were made straight; without `out` there is
// no pixel buffer, and the scan runs on for its own failures). After the
// last row the reader has the lazy reader's state.
bool fastScanRow(Decoder& d, FastScan& f, PixelRows* out, std::string* error) {
  const int64_t my = f.NEXTROW++;
  McuRowResult row = McuRowResult::DONE;
  const McuPixels rows{f.PIXELS ? reinterpret_cast<uint32_t*>(f.PIXELS + my * f.MCUHEIGHT * f.PITCH) : nullptr,
                       f.PITCH / 4, d.HEIGHT - my * f.MCUHEIGHT < f.MCUHEIGHT ? d.HEIGHT - my * f.MCUHEIGHT : f.MCUHEIGHT,
                       d.WIDTH};
  if (f.STRAIGHT)
    row = decodeMcuRowColour(&f.READER, &f.CARRIED, f.BLOCKS, d.COMPONENTS[0].V, f.ACROSS, &f.SCAN, &rows, error);
  else
    row = decodeMcuRowCarried(&f.READER, &f.CARRIED, f.BLOCKS, f.BLOCKCOUNT, f.ACROSS, &f.SCAN, f.COEFFICIENTS,
                              error);
  if (row == McuRowResult::BLOCKFAILED) return false;
  if (row == McuRowResult::RESTARTFAILED) return fail(error, MESSAGE_RESTARTMARKER);
  if (!f.STRAIGHT && out) out->band(my, my);
  if (f.NEXTROW == f.DOWN) storeCarriedBits(&f.CARRIED, &f.READER);
  return true;
}

// A pixel buffer for the picture: null with the message when the graphics
// layer gives none or a buffer that fails the query. The fast path's buffer
// is left unfilled: a scan that succeeds writes every pixel of it (each MCU
// row's band or its straight rows, every column of the picture), and one
// that fails destroys it unread. The reference mode keeps the filled buffer,
// so that a pixel the fast path missed differs from it.
// `untouched`: its memory comes in as the rows are written, for a decode
// spread over steps.
BACKENDIMAGE* takePixels(const Decoder& d, BACKENDIMAGEINFO* info, const char** message, bool untouched = false) {
  BACKENDIMAGE* buffer = referenceMode ? rasterCreateImage(d.WIDTH, d.HEIGHT, 0xFF000000u)
                         : untouched   ? rasterCreateUntouchedImage(d.WIDTH, d.HEIGHT, 0xFF000000u)
                                       : rasterCreateUnfilledImage(d.WIDTH, d.HEIGHT, 0xFF000000u);
  if (!buffer) {
    *message = MESSAGE_NOOUTPUT;
    return nullptr;
  }
  if (!rasterQueryTarget(buffer, d.WIDTH, d.HEIGHT, info)) {
    BACKEND_DESTROYIMAGE(buffer);
    *message = MESSAGE_BADOUTPUT;
    return nullptr;
  }
  return buffer;
}

}  // namespace

// Where a decode spread over steps stands.
enum class STEPPHASE { STEPSBEGUN, STEPSMARKERSREAD, STEPSROWS, STEPSKNOWN, STEPSTAKEN };

// A decode between its steps (RASTERJPEG_BEGINSTEPS).
struct RASTERJPEGSTEPS {
  const uint8_t* BYTES;
  int64_t COUNT;
  STEPPHASE PHASE = STEPPHASE::STEPSBEGUN;
  Decoder D{};
  FastScan SCAN;
  BACKENDIMAGE* BUFFER = nullptr;  // the picture as far as it is decoded
  BACKENDIMAGEINFO INFO{};
  const char* OUTPUTMESSAGE = nullptr;  // why there is no buffer
  std::optional<PixelRows> OUT;         // with the buffer
  bool LOADED = false;
  RASTERIMAGE* IMAGE = nullptr;  // the outcome until it is taken
  std::string ERROR;
  // What the steps have learnt of the time their work takes: the last MCU
  // row's decoding (0 before the first), and the slowest making present of
  // the buffer's memory for the rows ahead; the buffer's rows present.
  double ROWSECONDS = 0;
  double PRESENTSECONDS = 0;
  int64_t PRESENTROWS = 0;
};

namespace {

void finishSteps(RASTERJPEGSTEPS& j, bool loaded) {
  j.OUT.reset();
  if (!loaded && j.BUFFER) BACKEND_DESTROYIMAGE(j.BUFFER);
  j.BUFFER = nullptr;
  j.LOADED = loaded;
  j.PHASE = STEPPHASE::STEPSKNOWN;
}

// The first step: the markers and tables read, the planes and the pixel
// buffer taken, the scan made ready (the literal order, in the reference
// mode, decodes the whole file here).
void beginSteps(RASTERJPEGSTEPS& j) {
  Decoder& d = j.D;
  std::string* error = &j.ERROR;
  const uint8_t* bytes = j.BYTES;
  const int64_t count = j.COUNT;
  if (!bytes || count < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return finishSteps(j, fail(error, MESSAGE_NOSTART));
  if (!readMarkers(d, bytes, count, error)) return finishSteps(j, false);
  if (referenceMode) {
    // The literal order: the whole scan into whole planes, then the pixels.
    if (!takePlanes(d, INT32_MAX, error) || !decodeScanLiteral(d, bytes, count, error)) return finishSteps(j, false);
    j.BUFFER = takePixels(d, &j.INFO, &j.OUTPUTMESSAGE);
    if (!j.BUFFER) return finishSteps(j, fail(error, j.OUTPUTMESSAGE));
    PixelRows(d, j.INFO.PIXELS, j.INFO.PITCH).band(0, INT32_MAX);
    BACKENDIMAGE* buffer = j.BUFFER;
    j.BUFFER = nullptr;
    return finishSteps(
        j, RASTERIMAGE_NEWRECORD(buffer, int32_t(d.WIDTH), int32_t(d.HEIGHT), RASTERFORMAT_JPEG, 0, &j.IMAGE, error));
  }
  // Each MCU row's pixels made while its samples are fresh in the cache,
  // from planes one MCU row high.
  if (!takePlanes(d, 1, error)) return finishSteps(j, false);
  j.PHASE = STEPPHASE::STEPSMARKERSREAD;
}

// The pixel buffer taken and the scan made ready. The failures answer as in
// the literal order: a scan's failure before the pixel buffer's, so without
// a buffer the scan still runs to its end or its failure. A decode spread
// over steps takes a buffer whose memory comes in row by row: made present
// at once, a large picture's would take most of a step.
void takeBuffer(RASTERJPEGSTEPS& j, bool timed) {
  j.BUFFER = takePixels(j.D, &j.INFO, &j.OUTPUTMESSAGE, timed);
  if (j.BUFFER) j.OUT.emplace(j.D, j.INFO.PIXELS, j.INFO.PITCH);
  if (j.BUFFER) j.PRESENTROWS = rasterPresentRows(j.BUFFER, 0);
  beginFastScan(j.D, j.BYTES, j.COUNT, j.SCAN, j.BUFFER ? j.INFO.PIXELS : nullptr, j.INFO.PITCH);
  j.PHASE = STEPPHASE::STEPSROWS;
}

// The picture handed on once every MCU row is in.
void endSteps(RASTERJPEGSTEPS& j) {
#if defined(__x86_64__)
  // The pixels written past the caches are in memory before the picture is
  // handed on.
  if (j.OUT && j.OUT->streaming) _mm_sfence();
#endif
  if (!j.BUFFER) return finishSteps(j, fail(&j.ERROR, j.OUTPUTMESSAGE));
  BACKENDIMAGE* buffer = j.BUFFER;
  j.BUFFER = nullptr;
  finishSteps(j, RASTERIMAGE_NEWRECORD(buffer, int32_t(j.D.WIDTH), int32_t(j.D.HEIGHT), RASTERFORMAT_JPEG, 0,
                                       &j.IMAGE, &j.ERROR));
}

// Steps until the outcome is known, or, when `timed`, while the next piece
// of work still fits before `seconds` have passed since `start`: a call
// goes on only where its slowest row so far (the last row of the call
// before, or half the budget before the first row, which meets cold caches
// and tables) still fits, and before the rows whose memory is not yet
// present it makes that memory present on its own, timed, where the slowest
// such making so far, half as long again (at least half the budget), fits
// too, so that a step that meets the faults of a fresh buffer decodes fewer
// rows, and one whose faults stall ends before its rows. The first piece of
// a call always goes ahead. True once the outcome is known.
bool advanceSteps(RASTERJPEGSTEPS& j, double start, double seconds, bool timed) {
  bool worked = false;
  if (j.PHASE == STEPPHASE::STEPSBEGUN) {
    beginSteps(j);
    worked = true;
    if (timed && j.PHASE == STEPPHASE::STEPSMARKERSREAD && rasterElapsedSince(start) >= seconds) return false;
  }
  if (j.PHASE == STEPPHASE::STEPSMARKERSREAD) {
    takeBuffer(j, timed);
    worked = true;
    if (timed && rasterElapsedSince(start) >= seconds) return false;
  }
  double now = timed ? rasterElapsedSince(start) : 0, slowest = 0;
  while (j.PHASE == STEPPHASE::STEPSROWS) {
    if (timed) {
      // A row's time varies by a fifth about the slowest so far, and the
      // last row hands the picture on too, which takes about a row more; a
      // huge page's first fault takes from a fraction of a millisecond to
      // several (half as long again as the slowest so far), so that one is
      // begun in a step's first half only.
      const double row = (slowest > 0 ? slowest : j.ROWSECONDS > 0 ? j.ROWSECONDS : seconds / 2) *
                         (j.SCAN.NEXTROW + 1 == j.SCAN.DOWN ? 2.5 : 1.25);
      const int64_t needed = std::min<int64_t>(j.D.HEIGHT, (j.SCAN.NEXTROW + 1) * j.SCAN.MCUHEIGHT);
      if (j.BUFFER && needed > j.PRESENTROWS) {
        if (worked && now + std::max(j.PRESENTSECONDS * 1.5, seconds / 2) + row >= seconds) return false;
        j.PRESENTROWS = rasterPresentRows(j.BUFFER, needed);
        const double after = rasterElapsedSince(start);
        j.PRESENTSECONDS = std::max(j.PRESENTSECONDS, after - now);
        now = after;
        worked = true;
      }
      if (worked && now + row >= seconds) return false;
    }
    if (!fastScanRow(j.D, j.SCAN, j.OUT ? &*j.OUT : nullptr, &j.ERROR)) {
      finishSteps(j, false);
      break;
    }
    if (j.SCAN.NEXTROW == j.SCAN.DOWN) {
      endSteps(j);
      break;
    }
    if (!timed) continue;
    const double after = rasterElapsedSince(start);
    j.ROWSECONDS = after - now;
    slowest = std::max(slowest, j.ROWSECONDS);
    now = after;
    worked = true;
  }
  return true;
}

// The outcome handed over, the steps freed or left for their owner.
bool takeOutcome(RASTERJPEGSTEPS& j, RASTERIMAGE** image, std::string* error) {
  *image = j.IMAGE;
  j.IMAGE = nullptr;
  if (!j.LOADED && error) *error = j.ERROR;
  return j.LOADED;
}

}  // namespace

bool RASTERJPEG_DECODE(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  RASTERJPEGSTEPS steps;
  steps.BYTES = bytes;
  steps.COUNT = count;
  advanceSteps(steps, 0, 0, false);
  return takeOutcome(steps, image, error);
}

RASTERJPEGSTEPS* RASTERJPEG_BEGINSTEPS(const uint8_t* bytes, int64_t count) {
  RASTERJPEGSTEPS* steps = new (std::nothrow) RASTERJPEGSTEPS();
  if (steps) {
    steps->BYTES = bytes;
    steps->COUNT = count;
  }
  return steps;
}

bool RASTERJPEG_STEP(RASTERJPEGSTEPS* steps, double start, double seconds) {
  return !steps || advanceSteps(*steps, start, seconds, true);
}

bool RASTERJPEG_TAKESTEPS(RASTERJPEGSTEPS* steps, RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  if (!steps || steps->PHASE != STEPPHASE::STEPSKNOWN) return false;
  steps->PHASE = STEPPHASE::STEPSTAKEN;
  return takeOutcome(*steps, image, error);
}

void RASTERJPEG_DESTROYSTEPS(RASTERJPEGSTEPS* steps) {
  if (!steps) return;
  steps->OUT.reset();
  if (steps->BUFFER) BACKEND_DESTROYIMAGE(steps->BUFFER);
  RASTERIMAGE_DESTROY(steps->IMAGE);
  delete steps;
}

uint32_t greyLiteral(uint8_t luma) {
  const uint32_t grey = luma;
  return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

uint32_t colourLiteral(uint8_t luma, uint8_t cb, uint8_t cr) {
  const double Y = luma, blueDifference = double(cb) - 128.0, redDifference = double(cr) - 128.0;
  const uint32_t red = channel(Y + 1.402 * redDifference),
                 green = channel(Y - 0.344136 * blueDifference - 0.714136 * redDifference),
                 blue = channel(Y + 1.772 * blueDifference);
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

void convertGreyRow(const uint8_t* luma, uint32_t* out, int64_t count) {
#if defined(__x86_64__)
  const int lanes = rasterJpegLanes();
  if (lanes == 2) return greyRowAvx512(luma, out, count);
  if (lanes == 1) return greyRowAvx2(luma, out, count);
#endif
  greyRowPortable(luma, out, count);
}

void convertColourRow(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint32_t* out, int64_t count) {
#if defined(__x86_64__)
  const int lanes = rasterJpegLanes();
  if (lanes == 2) return convertRowAvx512(luma, cb, cr, out, count);
  if (lanes == 1) return convertRowAvx2(luma, cb, cr, out, count);
#endif
  convertRowPortable(luma, cb, cr, out, count);
}

void convertColourRows(const uint8_t* luma0, const uint8_t* luma1, const uint8_t* cb, const uint8_t* cr, uint32_t* out0,
                       uint32_t* out1, int64_t count) {
#if defined(__x86_64__)
  const int lanes = rasterJpegLanes();
  if (lanes == 2) return convertRowPairAvx512(luma0, luma1, cb, cr, out0, out1, count);
  if (lanes == 1) return convertRowPairAvx2(luma0, luma1, cb, cr, out0, out1, count);
#endif
  convertRowPortable(luma0, cb, cr, out0, count);
  convertRowPortable(luma1, cb, cr, out1, count);
}

void convertColourRowsHalf(const uint8_t* luma0, const uint8_t* luma1, const uint8_t* cb, const uint8_t* cr,
                           uint32_t* out0, uint32_t* out1, int64_t count, bool streaming) {
#if defined(__x86_64__)
  if (rasterJpegLanes() >= 1 && wholeColour().USABLE) {
    const WholeColour& w = wholeColour();
    streaming = streaming && reinterpret_cast<uintptr_t>(out0) % 16 == 0 &&
                (!luma1 || reinterpret_cast<uintptr_t>(out1) % 16 == 0);
    const bool widest = rasterJpegLanes() == 2;
    if (luma1) {
      const uint8_t* const luma[2] = {luma0, luma1};
      uint32_t* const out[2] = {out0, out1};
      if (widest)
        return streaming ? convertRowsHalfAvx512<2, true>(w, luma, cb, cr, out, count)
                         : convertRowsHalfAvx512<2, false>(w, luma, cb, cr, out, count);
      return streaming ? convertRowsHalfAvx2<2, true>(w, luma, cb, cr, out, count)
                       : convertRowsHalfAvx2<2, false>(w, luma, cb, cr, out, count);
    }
    if (widest)
      return streaming ? convertRowsHalfAvx512<1, true>(w, &luma0, cb, cr, &out0, count)
                       : convertRowsHalfAvx512<1, false>(w, &luma0, cb, cr, &out0, count);
    return streaming ? convertRowsHalfAvx2<1, true>(w, &luma0, cb, cr, &out0, count)
                     : convertRowsHalfAvx2<1, false>(w, &luma0, cb, cr, &out0, count);
  }
#else
  (void)streaming;
#endif
  const ColourTables& tables = colourTables();
  for (int64_t x = 0; x < count; ++x) out0[x] = colourPixel(tables, luma0[x], cb[x / 2], cr[x / 2]);
  if (luma1)
    for (int64_t x = 0; x < count; ++x) out1[x] = colourPixel(tables, luma1[x], cb[x / 2], cr[x / 2]);
}

void rasterJpegUseReference(bool on) { referenceMode = on; }
bool rasterJpegReference() { return referenceMode; }
