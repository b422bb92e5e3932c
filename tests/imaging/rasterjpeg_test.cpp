// JPEG: the entropy reader, Huffman and coefficient decoding, restarts, the
// inverse transform against its literal definition, and the decoder's
// markers, geometry and messages over files the test encoder writes.
#include "imaging/rasterjpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "imaging/rasterimage.h"
#include "imaging/rasterjpeginternal.h"
#include "imaging/rasterplatform.h"
#include "imagewriters.h"

using namespace imagewriters;

namespace {

RASTERJPEGENTROPYREADER readerOver(const Bytes& b) { return RASTERJPEGENTROPYREADER{b.data(), int64_t(b.size()), 0, 0, 0, 0}; }

// The transform exactly as defined, a block of a DC alone included: every
// cosine evaluated where it is used, each sample s / 4 + 128 rounded to the
// nearest level.
void literalInverseDct(const int32_t F[64], uint8_t out[64]) {
  const double pi = 3.141592653589793;
  double t[8][8];
  for (int v = 0; v < 8; ++v)
    for (int x = 0; x < 8; ++x) {
      double sum = 0;
      for (int u = 0; u < 8; ++u) sum += (u == 0 ? 0.7071067811865476 : 1.0) * F[v * 8 + u] * std::cos(pi * (2 * x + 1) * u / 16);
      t[v][x] = sum;
    }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int v = 0; v < 8; ++v) s += (v == 0 ? 0.7071067811865476 : 1.0) * t[v][x] * std::cos(pi * (2 * y + 1) * v / 16);
      const double r = std::nearbyint(s / 4 + 128);
      out[y * 8 + x] = uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
    }
}

bool decodeJpeg(const Bytes& b, RASTERIMAGE** image, std::string* error) {
  return RASTERJPEG_DECODE(b.data(), int64_t(b.size()), image, error);
}

std::vector<int32_t> dcBlock(int32_t dc) {
  std::vector<int32_t> b(64, 0);
  b[0] = dc;
  return b;
}

}  // namespace

TEST(RasterJpegBlock, ZigZagIsTheStandardPermutation) {
  bool seen[64] = {};
  for (uint8_t p : RASTERJPEG_ZIGZAG) {
    ASSERT_LT(p, 64);
    EXPECT_FALSE(seen[p]);
    seen[p] = true;
  }
  const uint8_t head[8] = {0, 1, 8, 16, 9, 2, 3, 10};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(RASTERJPEG_ZIGZAG[i], head[i]);
  EXPECT_EQ(RASTERJPEG_ZIGZAG[61], 55);
  EXPECT_EQ(RASTERJPEG_ZIGZAG[62], 62);
  EXPECT_EQ(RASTERJPEG_ZIGZAG[63], 63);
  // Each step moves along one anti-diagonal or onto the next.
  for (int i = 1; i < 64; ++i) {
    const int a = RASTERJPEG_ZIGZAG[i - 1], b = RASTERJPEG_ZIGZAG[i];
    const int da = a / 8 + a % 8, db = b / 8 + b % 8;
    EXPECT_TRUE(db == da || db == da + 1) << i;
  }
}

TEST(RasterJpegBlock, EntropyBytesAndMarkers) {
  Bytes stuffed{0xFF, 0x00, 0x12};
  auto r = readerOver(stuffed);
  EXPECT_EQ(RASTERJPEG_ENTROPYBYTE(&r), 255);
  EXPECT_EQ(RASTERJPEG_ENTROPYBYTE(&r), 0x12);
  EXPECT_EQ(RASTERJPEG_ENTROPYBYTE(&r), -1);

  Bytes fill{0xFF, 0xFF, 0xFF, 0xD3, 0x44};
  r = readerOver(fill);
  EXPECT_EQ(RASTERJPEG_ENTROPYBYTE(&r), -1);
  EXPECT_EQ(r.PENDINGMARKER, 0xD3);
  EXPECT_EQ(r.POSITION, 4);
  EXPECT_TRUE(RASTERJPEG_CONSUMERESTART(&r, 0xD3));
  EXPECT_EQ(r.POSITION, 4) << "the pending marker is used without reading";
  EXPECT_EQ(r.PENDINGMARKER, 0);

  Bytes plain{0x12, 0xFF, 0xD0};
  r = readerOver(plain);
  EXPECT_FALSE(RASTERJPEG_CONSUMERESTART(&r, 0xD0));
  EXPECT_EQ(r.POSITION, 0) << "a failed check at a byte other than FF does not move";
  r.POSITION = 1;
  r.BITCOUNT = 5;
  EXPECT_TRUE(RASTERJPEG_CONSUMERESTART(&r, 0xD0));
  EXPECT_EQ(r.POSITION, 3);
  EXPECT_EQ(r.BITCOUNT, 0);
  r.POSITION = 1;
  EXPECT_FALSE(RASTERJPEG_CONSUMERESTART(&r, 0xD1));
  Bytes onlyFill{0xFF, 0xFF};
  r = readerOver(onlyFill);
  EXPECT_FALSE(RASTERJPEG_CONSUMERESTART(&r, 0xD0));
}

TEST(RasterJpegBlock, BitsAndExtension) {
  Bytes b{0b10110010, 0b01111111};
  auto r = readerOver(b);
  uint32_t v = 99;
  EXPECT_FALSE(RASTERJPEG_READBITS(&r, 17, &v));
  EXPECT_TRUE(RASTERJPEG_READBITS(&r, 0, &v));
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(r.POSITION, 0) << "n = 0 reads nothing";
  EXPECT_TRUE(RASTERJPEG_READBITS(&r, 3, &v));
  EXPECT_EQ(v, 0b101u);
  EXPECT_TRUE(RASTERJPEG_READBITS(&r, 9, &v));
  EXPECT_EQ(v, 0b100100111u);
  EXPECT_FALSE(RASTERJPEG_READBITS(&r, 5, &v));

  const int64_t expected[8] = {-7, -6, -5, -4, 4, 5, 6, 7};
  for (uint32_t pattern = 0; pattern < 8; ++pattern) {
    SCOPED_TRACE(pattern);
    Bytes one{uint8_t(pattern << 5)};
    auto rr = readerOver(one);
    int64_t value = 0;
    ASSERT_TRUE(RASTERJPEG_RECEIVEEXTENDED(&rr, 3, &value));
    EXPECT_EQ(value, expected[pattern]);
  }
  int64_t value = 5;
  auto empty = readerOver(Bytes{});
  EXPECT_TRUE(RASTERJPEG_RECEIVEEXTENDED(&empty, 0, &value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(RASTERJPEG_RECEIVEEXTENDED(&empty, 17, &value));
}

TEST(RasterJpegBlock, HuffmanCanonicalCodes) {
  RASTERJPEGHUFFMANTABLE t{};
  t.DEFINED = -1;
  t.COUNTS[1] = 2;  // 00, 01
  t.COUNTS[2] = 1;  // 100
  t.SYMBOLS[0] = 7, t.SYMBOLS[1] = 9, t.SYMBOLS[2] = 3;
  t.SYMBOLCOUNT = 3;
  Bytes b{0b00011001, 0xFF, 0x00, 0xFF, 0x00};
  auto r = readerOver(b);
  int64_t s = 0;
  ASSERT_TRUE(RASTERJPEG_DECODEHUFFMAN(&r, &t, &s));
  EXPECT_EQ(s, 7);
  ASSERT_TRUE(RASTERJPEG_DECODEHUFFMAN(&r, &t, &s));
  EXPECT_EQ(s, 9);
  ASSERT_TRUE(RASTERJPEG_DECODEHUFFMAN(&r, &t, &s));
  EXPECT_EQ(s, 3);
  EXPECT_FALSE(RASTERJPEG_DECODEHUFFMAN(&r, &t, &s)) << "111... matches nothing in 16 bits";
  RASTERJPEGHUFFMANTABLE undefined{};
  r = readerOver(b);
  EXPECT_FALSE(RASTERJPEG_DECODEHUFFMAN(&r, &undefined, &s));
  t.SYMBOLCOUNT = 2;  // a code whose symbol is not there
  Bytes b2{0b10000000};
  r = readerOver(b2);
  EXPECT_FALSE(RASTERJPEG_DECODEHUFFMAN(&r, &t, &s));
}

TEST(RasterJpegBlock, InverseTransformPaths) {
  struct Case {
    int32_t dc;
    uint8_t sample;
  };
  // DC / 8 + 128 to the nearest level: 5 / 8 is nearer 1 than 0, -7 / 8
  // nearer -1; at a half (DC 4, 12, -4) the level is the even one.
  const Case cases[] = {{4, 128},   {12, 130},  {-4, 128},    {5, 129},   {-5, 127},  {-7, 127}, {-8, 127},
                        {0, 128},   {1011, 254}, {1016, 255}, {-1100, 0}, {1100, 255}, {-1020, 0}, {-1019, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dc);
    int32_t F[64] = {};
    F[0] = c.dc;
    uint8_t out[64], full[64];
    RASTERJPEG_INVERSEDCT(F, out);
    inverseDctFormula(F, full);
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(out[i], c.sample);
      EXPECT_EQ(full[i], c.sample);
    }
  }
  // Every DC a 16-bit table can give a block, and the extremes: the short
  // path gives what the full transform gives the same block, in every lane.
  for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
    ASSERT_TRUE(rasterJpegUseLanes(level));
    for (int64_t dc = -70000; dc <= 70000; dc += dc > -2100 && dc < 2100 ? 1 : 97) {
      int32_t F[64] = {};
      F[0] = int32_t(dc);
      uint8_t out[64], full[64];
      RASTERJPEG_INVERSEDCT(F, out);
      inverseDctFormula(F, full);
      ASSERT_EQ(out[0], full[0]) << "DC " << dc << " lanes " << level;
    }
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
  // A textured block of the same level as a flat one: a faint first
  // harmonic (at most 0.18 of a level either way) leaves every sample at the
  // flat block's level, where half a level added before rounding would lift
  // half of them by one.
  for (const int32_t dc : {80, -80, 0, 400}) {
    SCOPED_TRACE(dc);
    int32_t flat[64] = {}, textured[64] = {};
    flat[0] = textured[0] = dc;
    textured[1] = 1;
    textured[8] = -1;
    uint8_t a[64], b[64];
    RASTERJPEG_INVERSEDCT(flat, a);
    RASTERJPEG_INVERSEDCT(textured, b);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(b[i], a[i]) << "sample " << i;
    EXPECT_EQ(a[0], 128 + dc / 8);
  }
  // A block with a single AC coefficient, with and without a DC value, takes
  // the full transform, not the DC-only shortcut.
  for (const int index : {1, 2, 8, 63}) {
    for (const int32_t dc : {0, 40}) {
      SCOPED_TRACE("coefficient " + std::to_string(index) + " with DC " + std::to_string(dc));
      int32_t F[64] = {};
      F[0] = dc;
      F[index] = 300;
      uint8_t out[64], literal[64];
      RASTERJPEG_INVERSEDCT(F, out);
      literalInverseDct(F, literal);
      for (int i = 0; i < 64; ++i) ASSERT_EQ(out[i], literal[i]) << "sample " << i;
    }
  }
}

TEST(RasterJpegBlock, TransformEqualsItsLiteralDefinition) {
  std::mt19937 random(45);
  for (int trial = 0; trial < 2000; ++trial) {
    int32_t F[64] = {};
    const int spread = trial % 4 == 0 ? 2000 : 200;
    for (int i = 0; i < 64; ++i)
      if (random() % 3 == 0) F[i] = int32_t(random() % (2 * spread + 1)) - spread;
    if (trial % 7 == 0) F[int(random() % 64)] = int32_t(random());  // extreme values
    // Blocks of one coefficient row or one coefficient column alone.
    for (int i = 0; i < 64; ++i) {
      if (trial % 5 == 1 && i >= 8) F[i] = 0;
      if (trial % 5 == 2 && i % 8 != 0) F[i] = 0;
    }
    uint8_t literal[64];
    literalInverseDct(F, literal);
    // The SSE2 lanes, then AVX2 and AVX-512 where the processor has them,
    // and straight into a plane whose rows are wider than the block.
    for (int wide = 0; wide <= rasterJpegWidestLanes(); ++wide) {
      ASSERT_TRUE(rasterJpegUseLanes(wide));
      uint8_t fast[64], plane[24 * 8];
      RASTERJPEG_INVERSEDCT(F, fast);
      for (uint8_t& p : plane) p = 0x5A;
      inverseDctInto(F, plane + 3, 24);
      for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(fast[i], literal[i]) << "trial " << trial << " sample " << i << " wide " << wide;
        ASSERT_EQ(plane[(i / 8) * 24 + 3 + i % 8], literal[i]) << "trial " << trial << " sample " << i;
      }
      for (int i = 0; i < 24 * 8; ++i)
        if (i % 24 < 3 || i % 24 >= 11) {
          ASSERT_EQ(plane[i], 0x5A) << "outside the block at " << i;
        }
    }
    EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
  }
}

// Blocks whose coefficients that are not 0 fill every rectangle of first
// rows and first columns, its far corner always among them and zeros
// scattered inside it, with large and small values: the literal samples in
// every group of lanes, straight and masked. The last trials fill the span
// with the extremes a saturated coefficient takes, whose sums leave the
// 32-bit range on both sides.
TEST(RasterJpegBlock, TransformOfEverySpanEqualsItsLiteralDefinition) {
  std::mt19937 random(4554);
  const int32_t most = std::numeric_limits<int32_t>::max(), least = std::numeric_limits<int32_t>::min();
  for (int rows = 1; rows <= 8; ++rows)
    for (int columns = 1; columns <= 8; ++columns)
      for (int trial = 0; trial < 15; ++trial) {
        SCOPED_TRACE(testing::Message() << rows << " rows " << columns << " columns, trial " << trial);
        int32_t F[64] = {};
        const int spread = trial % 3 == 0 ? 1 << 20 : 300;
        for (int v = 0; v < rows; ++v)
          for (int u = 0; u < columns; ++u)
            if (random() % 2 == 0) F[v * 8 + u] = int32_t(random() % (2 * spread + 1)) - spread;
        F[(rows - 1) * 8 + columns - 1] = trial % 2 == 0 ? 57 : -1;
        for (int v = 0; v < rows; ++v)
          for (int u = 0; u < columns; ++u) {
            if (trial == 12) F[v * 8 + u] = most;
            if (trial == 13) F[v * 8 + u] = least;
            if (trial == 14) F[v * 8 + u] = (v + u) % 2 == 0 ? most : least;
          }
        uint64_t nonzero = 0;
        for (int i = 0; i < 64; ++i) nonzero |= uint64_t(F[i] != 0) << i;
        uint8_t literal[64];
        literalInverseDct(F, literal);
        for (int wide = 0; wide <= rasterJpegWidestLanes(); ++wide) {
          ASSERT_TRUE(rasterJpegUseLanes(wide));
          uint8_t fast[64], masked[64];
          RASTERJPEG_INVERSEDCT(F, fast);
          inverseDctMasked(F, nonzero, masked, 8);
          for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(fast[i], literal[i]) << "sample " << i << " wide " << wide;
            ASSERT_EQ(masked[i], literal[i]) << "sample " << i << " wide " << wide;
          }
        }
      }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

// The single-precision transform answers on this processor: it has fused
// multiply-adds (an ordinary block, far from every half, is always answered).
bool singlePrecisionAnswers() {
  uint8_t probe[64];
  int32_t level[64] = {};
  level[0] = 80;
  level[1] = 3;
  return inverseDctFloatChecked(level, 3, probe, 8);
}

// The single-precision transform on blocks of every span, photograph-like
// and extreme: where it answers, its samples are the literal ones, and it
// answers for nearly every ordinary block (declining only near a half).
// In each of the lanes that take it (AVX2 and AVX-512), which make the same
// samples by different steps.
TEST(RasterJpegBlock, SinglePrecisionTransformGivesTheLiteralSamplesWhereItAnswers) {
  if (!singlePrecisionAnswers()) GTEST_SKIP() << "the processor lacks fused multiply-adds";
  for (int level = 1; level <= rasterJpegWidestLanes(); ++level) {
    ASSERT_TRUE(rasterJpegUseLanes(level));
    std::mt19937 random(8113);
    int ordinary = 0, answered = 0;
    for (int trial = 0; trial < 6000; ++trial) {
      const int rows = 1 + int(random() % 8), columns = 1 + int(random() % 8);
      const bool extreme = trial % 50 == 0;
      int32_t F[64] = {};
      for (int v = 0; v < rows; ++v)
        for (int u = 0; u < columns; ++u)
          if (random() % 2 == 0)
            F[v * 8 + u] = extreme ? int32_t(random()) : int32_t(random() % 601) - 300;
      F[(rows - 1) * 8 + columns - 1] = extreme ? std::numeric_limits<int32_t>::min() : 7;
      F[0] = extreme ? F[0] : int32_t(random() % 2001) - 1000;
      uint64_t nonzero = 0;
      for (int i = 0; i < 64; ++i) nonzero |= uint64_t(F[i] != 0) << i;
      if ((nonzero & ~uint64_t(1)) == 0) continue;
      uint8_t checked[64], literal[64];
      const bool answers = inverseDctFloatChecked(F, nonzero, checked, 8);
      if (!extreme) {
        ++ordinary;
        answered += answers ? 1 : 0;
      }
      if (!answers) continue;
      literalInverseDct(F, literal);
      for (int i = 0; i < 64; ++i)
        ASSERT_EQ(checked[i], literal[i]) << "lanes " << level << " trial " << trial << " sample " << i;
    }
    EXPECT_GT(answered, ordinary * 9 / 10) << "lanes " << level << ": " << answered << " of " << ordinary;
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

// Blocks with a sample within a hair of a half: a DC at a half level and a
// first row whose terms nearly cancel in some column, found by summing in
// long double. A transform in single precision without its bound rounds
// some of them the other way; the checked one declines those, and where it
// answers, it gives the literal samples.
TEST(RasterJpegBlock, SinglePrecisionTransformDeclinesNearAHalf) {
  if (!singlePrecisionAnswers()) GTEST_SKIP() << "the processor lacks fused multiply-adds";
  const long double pi = 3.14159265358979323846264338327950288L, c0 = 0.70710678118654752440084436210484904L;
  long double cosine[8][8];
  float plain[8][8];
  for (int u = 0; u < 8; ++u)
    for (int x = 0; x < 8; ++x) {
      cosine[u][x] = u == 0 ? c0 : std::cos(pi * (2 * x + 1) * u / 16);
      plain[u][x] = float(u == 0 ? 0.7071067811865476 : std::cos(3.141592653589793 * (2 * x + 1) * u / 16));
    }
  std::mt19937 random(5120);
  int nearHalf = 0, plainWrong = 0, declined = 0;
  for (int trial = 0; trial < 3000000 && nearHalf < 200; ++trial) {
    int32_t F[64] = {};
    F[0] = 4 + 8 * (int32_t(random() % 9) - 4);
    for (int u = 1; u < 8; ++u)
      if (random() % 2 == 0) F[u] = int32_t(random() % 41) - 20;
    uint64_t nonzero = 0;
    for (int i = 0; i < 64; ++i) nonzero |= uint64_t(F[i] != 0) << i;
    if ((nonzero & ~uint64_t(1)) == 0) continue;
    // Every row is the first: the samples of a column are equal.
    bool near = false;
    uint8_t unchecked[8];
    for (int x = 0; x < 8; ++x) {
      long double sum = 0;
      float single = 0;
      for (int u = 0; u < 8; ++u) {
        sum += F[u] * cosine[u][x];
        single += float(F[u]) * plain[u][x];
      }
      const long double value = 128 + c0 * sum / 4;
      near = near || std::fabs(value - std::floor(value) - 0.5L) < 3e-6L;
      const float rounded = std::nearbyint(128.0f + float(0.7071067811865476 * 0.25) * single);
      unchecked[x] = uint8_t(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
    }
    if (!near) continue;
    ++nearHalf;
    uint8_t checked[64], literal[64];
    literalInverseDct(F, literal);
    bool wrong = false;
    for (int x = 0; x < 8; ++x) wrong = wrong || unchecked[x] != literal[x];
    plainWrong += wrong ? 1 : 0;
    if (!inverseDctFloatChecked(F, nonzero, checked, 8)) {
      ++declined;
      continue;
    }
    for (int i = 0; i < 64; ++i) ASSERT_EQ(checked[i], literal[i]) << "trial " << trial << " sample " << i;
  }
  EXPECT_GE(nearHalf, 40);
  EXPECT_GT(plainWrong, 0) << "no block the plain single-precision sums round the other way";
  EXPECT_GT(declined, 0);
}

// A wider form than the processor has is refused, and nothing changes.
TEST(RasterJpegBlock, WideLanesOnlyWhereAvailable) {
  const int widest = rasterJpegWidestLanes();
  ASSERT_TRUE(rasterJpegUseLanes(0));
  EXPECT_FALSE(rasterJpegUseLanes(widest + 1));
  EXPECT_FALSE(rasterJpegUseLanes(-1));
  EXPECT_EQ(rasterJpegLanes(), 0);
  for (int level = 0; level <= widest; ++level) {
    EXPECT_TRUE(rasterJpegUseLanes(level));
    EXPECT_EQ(rasterJpegLanes(), level);
  }
}

// The colour conversion in every form the processor has, on every (Y, Cb,
// Cr) triple, against the formula as the reference mode evaluates it; the
// rows start at every offset within a group of lanes and end with every
// length of a last short group.
TEST(RasterJpeg, ColourConversionEqualsTheFormulaOnEveryTriple) {
  uint8_t luma[256 + 16], cb[256 + 16], cr[256 + 16], reversed[256 + 16];
  uint32_t expected[256], out[256 + 16], pair[2][256 + 16];
  for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(rasterJpegUseLanes(level));
    for (int blue = 0; blue < 256; ++blue)
      for (int red = 0; red < 256; ++red) {
        const int offset = red % 8, count = 256 + blue % 8;
        for (int i = 0; i < 256 + 16; ++i) {
          luma[i] = uint8_t(i - offset);
          cb[i] = uint8_t(blue);
          cr[i] = uint8_t(red);
        }
        rasterJpegUseReference(true);
        for (int y = 0; y < 256; ++y) expected[y] = colourLiteral(uint8_t(y), uint8_t(blue), uint8_t(red));
        rasterJpegUseReference(false);
        // Nothing is written past the row's last pixel, whatever its tail.
        constexpr uint32_t PAST = 0x5A5A5A5Au;
        out[count] = pair[0][count] = pair[1][count] = PAST;
        convertColourRow(luma + offset, cb + offset, cr + offset, out, count);
        for (int y = 0; y < 256; ++y)
          ASSERT_EQ(out[y], expected[y]) << "Y " << y << " Cb " << blue << " Cr " << red;
        for (int i = 256; i < count; ++i) ASSERT_EQ(out[i], expected[i - 256]);
        ASSERT_EQ(out[count], PAST) << count << " pixels";
        // Two rows over the same chroma: the second row's luma runs the other way.
        for (int i = 0; i < 256 + 16; ++i) reversed[i] = uint8_t(255 - luma[i]);
        convertColourRows(luma + offset, reversed + offset, cb + offset, cr + offset, pair[0], pair[1], count);
        for (int i = 0; i < count; ++i) {
          ASSERT_EQ(pair[0][i], expected[i % 256]) << "first row, pixel " << i << " Cb " << blue << " Cr " << red;
          ASSERT_EQ(pair[1][i], expected[255 - i % 256]) << "second row, pixel " << i << " Cb " << blue << " Cr " << red;
        }
        ASSERT_EQ(pair[0][count], PAST) << count << " pixels";
        ASSERT_EQ(pair[1][count], PAST) << count << " pixels";
      }
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

// Rows whose chroma changes from pixel to pixel: one chroma sample runs
// through every value in a shuffled order while the other holds each value
// in turn, so that every pair of samples meets somewhere, beside pairs that
// are not alike, in both one row and two. Rows end at every length up to a
// few groups past a multiple of 32.
TEST(RasterJpeg, ColourConversionOfChangingChromaEqualsTheFormula) {
  std::mt19937 random(2718);
  constexpr int longest = 256 + 39;
  uint8_t luma[2][longest + 8], varying[longest + 8], held[longest + 8];
  uint32_t out[2][longest];
  for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(rasterJpegUseLanes(level));
    for (int cbVaries = 0; cbVaries < 2; ++cbVaries)
      for (int value = 0; value < 256; ++value) {
        const int count = 256 + value % 40, offset = value % 8;
        for (int i = 0; i < longest + 8; ++i) {
          varying[i] = uint8_t((i - offset) % 256);
          held[i] = uint8_t(value);
          luma[0][i] = uint8_t(random());
          luma[1][i] = uint8_t(random());
        }
        std::shuffle(varying + offset, varying + offset + 256, random);
        const uint8_t* cb = (cbVaries ? varying : held) + offset;
        const uint8_t* cr = (cbVaries ? held : varying) + offset;
        convertColourRow(luma[0] + offset, cb, cr, out[0], count);
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(out[0][i], colourLiteral(luma[0][offset + i], cb[i], cr[i])) << "one row, pixel " << i;
        convertColourRows(luma[0] + offset, luma[1] + offset, cb, cr, out[0], out[1], count);
        for (int row = 0; row < 2; ++row)
          for (int i = 0; i < count; ++i)
            ASSERT_EQ(out[row][i], colourLiteral(luma[row][offset + i], cb[i], cr[i])) << "row " << row << ", pixel " << i;
      }
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

// Rows whose chroma is sampled at half the rate across (pixel x takes chroma
// sample x / 2), one row and two over the same chroma, in every form the
// processor has: one chroma sample runs through every value in a shuffled
// order while the other holds each value in turn, so that every pair meets
// (the listed ones among them) in groups of every kind; rows end at every
// length up to a few groups past a multiple of 64, odd ones included, and
// nothing is written past their end; the same written past the caches, into
// rows of aligned words, as a large picture's are.
TEST(RasterJpeg, HalfRateChromaRowsEqualTheFormula) {
  std::mt19937 random(3141);
  constexpr int longest = 2 * 256 + 79;
  uint8_t luma[2][longest], varying[256 + 40], held[256 + 40];
  alignas(16) uint32_t out[2][longest + 1];
  static_assert(sizeof(out[0]) % 16 == 0, "both rows aligned");
  for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(rasterJpegUseLanes(level));
    for (int cbVaries = 0; cbVaries < 2; ++cbVaries)
      for (int value = 0; value < 256; ++value) {
        const int count = 2 * 256 + value % 80;
        for (int i = 0; i < 256 + 40; ++i) {
          varying[i] = uint8_t(i % 256);
          held[i] = uint8_t(value);
        }
        std::shuffle(varying, varying + 256, random);
        for (int i = 0; i < longest; ++i) {
          luma[0][i] = uint8_t(random());
          luma[1][i] = uint8_t(random());
        }
        const uint8_t* cb = cbVaries ? varying : held;
        const uint8_t* cr = cbVaries ? held : varying;
        for (int rows = 1; rows <= 2; ++rows)
          for (int streaming = 0; streaming < 2; ++streaming) {
            out[0][count] = out[1][count] = 0x12345678u;
            convertColourRowsHalf(luma[0], rows == 2 ? luma[1] : nullptr, cb, cr, out[0],
                                  rows == 2 ? out[1] : nullptr, count, streaming == 1);
            for (int row = 0; row < rows; ++row) {
              for (int i = 0; i < count; ++i)
                ASSERT_EQ(out[row][i], colourLiteral(luma[row][i], cb[i / 2], cr[i / 2]))
                    << rows << " rows, row " << row << ", pixel " << i << " of " << count << ", streaming "
                    << streaming;
              ASSERT_EQ(out[row][count], 0x12345678u) << "written past the row";
            }
          }
      }
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

// Grey rows in every form the processor has: every sample, rows of every
// length up to three groups of lanes, at every offset within a group.
TEST(RasterJpeg, GreyRowsEqualTheirFormula) {
  uint8_t luma[256 + 64];
  for (int i = 0; i < 256 + 64; ++i) luma[i] = uint8_t(i * 7 + 3);
  for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(rasterJpegUseLanes(level));
    for (int offset = 0; offset < 16; ++offset)
      for (int count = 0; count <= 48; ++count) {
        uint32_t out[48 + 1];
        out[count] = 0x12345678u;
        convertGreyRow(luma + offset, out, count);
        for (int x = 0; x < count; ++x) ASSERT_EQ(out[x], greyLiteral(luma[offset + x])) << offset << " " << x;
        ASSERT_EQ(out[count], 0x12345678u) << "written past the row";
      }
    uint32_t all[256];
    convertGreyRow(luma, all, 256);  // i * 7 + 3 takes every byte value once
    for (int x = 0; x < 256; ++x) ASSERT_EQ(all[x], 0xFF000000u | uint32_t(luma[x]) * 0x010101u);
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

TEST(RasterJpegBlock, BlockDecoding) {
  JpegHeader j = defaultJpeg();
  uint16_t quant[4][64];
  for (auto& t : quant)
    for (int i = 0; i < 64; ++i) t[i] = uint16_t(i + 1);
  RASTERJPEGHUFFMANTABLE dc{}, ac{};
  dc.DEFINED = ac.DEFINED = -1;
  std::copy(j.dc.counts, j.dc.counts + 16, dc.COUNTS);
  std::copy(j.dc.symbols.begin(), j.dc.symbols.end(), dc.SYMBOLS);
  dc.SYMBOLCOUNT = int64_t(j.dc.symbols.size());
  std::copy(j.ac.counts, j.ac.counts + 16, ac.COUNTS);
  std::copy(j.ac.symbols.begin(), j.ac.symbols.end(), ac.SYMBOLS);
  ac.SYMBOLCOUNT = int64_t(j.ac.symbols.size());

  // DC difference 5, AC 3 at k = 1, a run of 2 then -1 at k = 4, then F0 x 3
  // and end of block.
  BitWriter w;
  w.put(j.dc.code[3], j.dc.length[3]);
  putValue(w, 5, 3);
  w.put(j.ac.code[0x02], j.ac.length[0x02]);
  putValue(w, 3, 2);
  w.put(j.ac.code[0x21], j.ac.length[0x21]);
  putValue(w, -1, 1);
  for (int i = 0; i < 3; ++i) w.put(j.ac.code[0xF0], j.ac.length[0xF0]);
  w.put(j.ac.code[0], j.ac.length[0]);
  // Then a block of four F0 symbols: 64 positions skipped, no end of block.
  w.put(j.dc.code[0], j.dc.length[0]);
  for (int i = 0; i < 4; ++i) w.put(j.ac.code[0xF0], j.ac.length[0xF0]);
  w.pad();
  auto r = readerOver(w.data);
  int64_t predictor = 10;
  int32_t F[64];
  std::string error;
  ASSERT_TRUE(RASTERJPEG_DECODEBLOCK(&r, &dc, &ac, quant, 2, &predictor, F, &error)) << error;
  EXPECT_EQ(predictor, 15);
  EXPECT_EQ(F[0], 15 * 1);
  EXPECT_EQ(F[RASTERJPEG_ZIGZAG[1]], 3 * 2);
  EXPECT_EQ(F[RASTERJPEG_ZIGZAG[4]], -1 * 5);
  int nonzero = 0;
  for (int32_t f : F) nonzero += f != 0;
  EXPECT_EQ(nonzero, 3);
  ASSERT_TRUE(RASTERJPEG_DECODEBLOCK(&r, &dc, &ac, quant, 0, &predictor, F, &error)) << error;
  EXPECT_EQ(F[0], 15);
  for (int i = 1; i < 64; ++i) EXPECT_EQ(F[i], 0);
}

TEST(RasterJpegBlock, BlockFailures) {
  RASTERJPEGHUFFMANTABLE dc{}, ac{};
  dc.DEFINED = ac.DEFINED = -1;
  // DC: symbol 0 as "0", 17 as "10". AC: end of block "00", 0x10 (run 1
  // without bits) "01", 0xE1 (run 14, 1 bit) "10", 0x0F (15 bits) "110".
  dc.COUNTS[0] = 1, dc.COUNTS[1] = 1, dc.SYMBOLS[0] = 0, dc.SYMBOLS[1] = 17, dc.SYMBOLCOUNT = 2;
  ac.COUNTS[1] = 3, ac.COUNTS[2] = 1, ac.SYMBOLS[0] = 0x00, ac.SYMBOLS[1] = 0x10, ac.SYMBOLS[2] = 0xE1,
  ac.SYMBOLS[3] = 0x0F, ac.SYMBOLCOUNT = 4;
  uint16_t quant[4][64] = {};
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, int>> bits;
    const char* message;
  };
  const Case cases[] = {
      {"DC code matches nothing", {{0xFFFF, 16}}, "JPEG DC Huffman code is invalid"},
      {"DC category 17", {{0b10, 2}}, "JPEG DC Huffman code is invalid"},
      {"DC code cut by a marker", {}, "JPEG DC Huffman code is invalid"},
      {"AC code cut by a marker", {{0, 1}}, "JPEG AC Huffman code is invalid"},
      {"run without bits", {{0, 1}, {0b01, 2}}, "JPEG AC run has no coefficient bits"},
      {"run past 63",
       {{0, 1}, {0b10, 2}, {0, 1}, {0b10, 2}, {0, 1}, {0b10, 2}, {0, 1}, {0b10, 2}, {0, 1}, {0b10, 2}},
       "JPEG AC run extends beyond one block"},
      {"AC value bits cut by a marker", {{0, 1}, {0b110, 3}}, "JPEG AC coefficient is truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitWriter w;
    for (auto [v, n] : c.bits) w.put(v, n);
    w.pad();  // with ones, which match no code here
    Bytes data = w.data;
    data.insert(data.end(), {0xFF, 0xD9});
    auto r = readerOver(data);
    int64_t predictor = 0;
    int32_t F[64];
    std::string error;
    EXPECT_FALSE(RASTERJPEG_DECODEBLOCK(&r, &dc, &ac, quant, 0, &predictor, F, &error));
    EXPECT_EQ(error, c.message);
  }
  // Category 4 as "00000000", then its 4 bits cut by a marker.
  dc.COUNTS[0] = dc.COUNTS[1] = 0, dc.COUNTS[7] = 1, dc.SYMBOLS[0] = 4, dc.SYMBOLCOUNT = 1;
  Bytes holder{0x00, 0xFF, 0xD9};
  auto r = readerOver(holder);
  int64_t predictor = 0;
  int32_t F[64];
  std::string error;
  EXPECT_FALSE(RASTERJPEG_DECODEBLOCK(&r, &dc, &ac, quant, 0, &predictor, F, &error));
  EXPECT_EQ(error, "JPEG DC coefficient is truncated");
}

// Maximal DC differences over a 16-bit table of 65,535: the predictor and
// the products are 64-bit and each coefficient saturates, so UBSan stays
// quiet and the samples clamp.
TEST(RasterJpegBlock, DcPredictorCannotOverflow) {
  JpegHeader j = defaultJpeg();
  j.sixteenBit = true;
  for (uint16_t& q : j.quant) q = 65535;
  j.width = 8 * 64;
  j.height = 8;
  // Categories up to 15 are in the default DC table: differences of 32,767
  // push the predictor to 64 x 32,767 = 2,097,088, times 65,535.
  std::vector<std::vector<int32_t>> blocks;
  for (int i = 0; i < 64; ++i) blocks.push_back(dcBlock(32767 * (i + 1)));
  const Bytes b = jpegFile(j, blocks, 1);
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decodeJpeg(b, &image, &error)) << error;
  for (uint32_t p : pixelsOf(image)) ASSERT_EQ(p, 0xFFFFFFFFu);
  RASTERIMAGE_DESTROY(image);
}

TEST(RasterJpeg, GreyBlocksInRasterOrder) {
  JpegHeader j = defaultJpeg();
  j.width = 17;
  j.height = 9;  // 3 x 2 blocks
  std::vector<std::vector<int32_t>> blocks;
  for (int i = 0; i < 6; ++i) blocks.push_back(dcBlock(8 * (i * 10 - 20)));  // samples 108, 118, ...
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decodeJpeg(jpegFile(j, blocks, 1), &image, &error)) << error;
  EXPECT_EQ(image->WIDTH, 17);
  EXPECT_EQ(image->HEIGHT, 9);
  EXPECT_EQ(image->FORMAT, RASTERFORMAT_JPEG);
  EXPECT_EQ(image->TRANSPARENCY, 0);
  const auto p = pixelsOf(image);
  auto grey = [](uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; };
  EXPECT_EQ(p[0], grey(108));
  EXPECT_EQ(p[8], grey(118));
  EXPECT_EQ(p[16], grey(128));
  EXPECT_EQ(p[8 * 17 + 0], grey(138));
  EXPECT_EQ(p[8 * 17 + 16], grey(158));
  RASTERIMAGE_DESTROY(image);

  // The same file declaring 2 x 2 sampling decodes alike.
  j.components[0].h = j.components[0].v = 2;
  ASSERT_TRUE(decodeJpeg(jpegFile(j, blocks, 1), &image, &error)) << error;
  EXPECT_EQ(pixelsOf(image), p);
  RASTERIMAGE_DESTROY(image);
}

// 17 x 9 at 4:2:0: 16 x 16 MCUs, 2 x 1 of them, Y plane 32 x 16, chroma
// 16 x 8; pixel (5, 3) takes its chroma from plane position (2, 1).
TEST(RasterJpeg, ChromaSubsampling) {
  JpegHeader j = defaultJpeg();
  j.width = 17;
  j.height = 9;
  j.components = {{1, 2, 2, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}};
  std::vector<std::vector<int32_t>> blocks;
  for (int mcu = 0; mcu < 2; ++mcu) {
    for (int k = 0; k < 4; ++k) blocks.push_back(dcBlock(0));  // Y 128
    std::vector<int32_t> cb(64, 0);
    cb[0] = mcu == 0 ? 80 : -80;  // Cb 138 in the first MCU, 118 in the second
    cb[1] = 40;                   // varies along x
    blocks.push_back(cb);
    blocks.push_back(dcBlock(0));  // Cr 128
  }
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decodeJpeg(jpegFile(j, blocks, 6), &image, &error)) << error;
  // Cb plane column 2 of the first chroma block.
  int32_t F[64] = {};
  F[0] = 80;
  F[RASTERJPEG_ZIGZAG[1]] = 40;
  uint8_t s[64];
  RASTERJPEG_INVERSEDCT(F, s);
  const double cb = double(s[1 * 8 + 2]) - 128.0;
  const uint32_t blue = uint32_t(std::min(255.0, std::max(0.0, std::nearbyint(128 + 1.772 * cb))));
  const uint32_t green = uint32_t(std::nearbyint(128 - 0.344136 * cb));
  const auto p = pixelsOf(image);
  EXPECT_EQ(p[3 * 17 + 5], 0xFF000000u | 128u << 16 | green << 8 | blue);
  // Column 16 lies in the second MCU: its Cb block is 118 flat plus the x term.
  EXPECT_NE(p[3 * 17 + 16], p[3 * 17 + 5]);
  RASTERIMAGE_DESTROY(image);
  // The same pixels into a buffer whose rows are padded.
  RASTERIMAGE_SETPLATFORM(paddedPlatform());
  ASSERT_TRUE(decodeJpeg(jpegFile(j, blocks, 6), &image, &error)) << error;
  RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
  EXPECT_EQ(pixelsOf(image, PADDEDEXTRA), p);
  RASTERIMAGE_DESTROY(image);
}

// Three components the file marks as stored unconverted: by an Adobe
// segment with transform 0 (which rules where it is there) or by the
// identifiers 'R', 'G', 'B'. A 16 x 16 picture of red 200, green 30, blue 90
// (YCbCr of those samples would be another colour), in both modes and every
// level; the first component sampled 2 x 2 takes the others widened.
TEST(RasterJpeg, ComponentsStoredAsRgbAreTakenAsTheyAre) {
  struct Case {
    const char* what;
    int ids[3];
    Bytes segment;  // after the start of image
    int h;          // the first component's sampling, both ways
    bool rgb;
  };
  const auto adobe = [](uint8_t transform, uint16_t length) {
    Bytes b{0xFF, 0xEE, uint8_t(length >> 8), uint8_t(length), 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, transform};
    b.resize(size_t(length) + 2);
    return b;
  };
  const Bytes jfif{0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  const Case cases[] = {
      {"identifiers R, G, B", {'R', 'G', 'B'}, {}, 1, true},
      {"Adobe transform 0", {1, 2, 3}, adobe(0, 14), 1, true},
      {"Adobe transform 0 and R, G, B", {'R', 'G', 'B'}, adobe(0, 14), 1, true},
      {"R, G, B with red sampled 2 x 2", {'R', 'G', 'B'}, {}, 2, true},
      {"Adobe transform 0 with red sampled 2 x 2", {1, 2, 3}, adobe(0, 14), 2, true},
      {"Adobe transform 1 rules over R, G, B", {'R', 'G', 'B'}, adobe(1, 14), 1, false},
      {"a short Adobe segment names no transform", {1, 2, 3}, adobe(0, 13), 1, false},
      {"plain identifiers", {1, 2, 3}, {}, 1, false},
      {"JFIF", {1, 2, 3}, jfif, 2, false},
      {"identifiers in another order", {'B', 'G', 'R'}, {}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JpegHeader j = defaultJpeg();
    j.width = j.height = 16;
    j.components = {{c.ids[0], c.h, c.h, 0, 0, 0}, {c.ids[1], 1, 1, 0, 0, 0}, {c.ids[2], 1, 1, 0, 0, 0}};
    const int mcus = c.h == 2 ? 1 : 4, perMcu = c.h * c.h + 2;
    std::vector<std::vector<int32_t>> blocks;
    for (int m = 0; m < mcus; ++m) {
      for (int k = 0; k < c.h * c.h; ++k) blocks.push_back(dcBlock(8 * (200 - 128)));
      blocks.push_back(dcBlock(8 * (30 - 128)));
      blocks.push_back(dcBlock(8 * (90 - 128)));
    }
    Bytes file = jpegFile(j, blocks, perMcu);
    file.insert(file.begin() + 2, c.segment.begin(), c.segment.end());
    const uint32_t expected = c.rgb ? 0xFFC81E5Au : colourLiteral(200, 30, 90);
    ASSERT_NE(colourLiteral(200, 30, 90), 0xFFC81E5Au);
    for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
      ASSERT_TRUE(rasterJpegUseLanes(level));
      for (bool reference : {false, true}) {
        SCOPED_TRACE(level * 2 + reference);
        rasterJpegUseReference(reference);
        RASTERIMAGE* image = nullptr;
        std::string error;
        const bool decoded = decodeJpeg(file, &image, &error);
        rasterJpegUseReference(false);
        ASSERT_TRUE(decoded) << error;
        for (uint32_t pixel : pixelsOf(image)) ASSERT_EQ(pixel, expected);
        RASTERIMAGE_DESTROY(image);
      }
    }
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

TEST(RasterJpeg, RestartMarkers) {
  JpegHeader j = defaultJpeg();
  j.width = 40;
  j.height = 8;  // 5 MCUs
  j.restartInterval = 2;
  std::vector<std::vector<int32_t>> blocks;
  for (int i = 0; i < 5; ++i) blocks.push_back(dcBlock(8 * i));
  Bytes good = jpegFile(j, blocks, 1);
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decodeJpeg(good, &image, &error)) << error;
  const auto p = pixelsOf(image);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[size_t(i) * 8] & 0xFF, uint32_t(128 + i)) << i;
  RASTERIMAGE_DESTROY(image);
  // D0 after MCU 2 and D1 after MCU 4, none after 5: swapping the numbers or
  // dropping one fails.
  std::vector<size_t> markers;
  for (size_t i = 0; i + 1 < good.size(); ++i)
    if (good[i] == 0xFF && good[i + 1] >= 0xD0 && good[i + 1] <= 0xD7) markers.push_back(i + 1);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(good[markers[0]], 0xD0);
  EXPECT_EQ(good[markers[1]], 0xD1);
  Bytes swapped = good;
  swapped[markers[0]] = 0xD1;
  EXPECT_FALSE(decodeJpeg(swapped, &image, &error));
  EXPECT_EQ(error, "JPEG restart marker is missing or out of order");
}

TEST(RasterJpeg, MarkerWalk) {
  JpegHeader j = defaultJpeg();
  std::vector<std::vector<int32_t>> blocks{dcBlock(16)};
  Bytes good = jpegFile(j, blocks, 1);
  // Garbage and fill bytes between segments, an application segment, and
  // stand-alone markers.
  Bytes noisy{0xFF, 0xD8, 0x13, 0x37, 0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F'};
  noisy.insert(noisy.end(), good.begin() + 2, good.end());
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decodeJpeg(noisy, &image, &error)) << error;
  EXPECT_EQ(pixelsOf(image)[0], 0xFF828282u);
  RASTERIMAGE_DESTROY(image);
}

// Quantisation and Huffman tables numbered 3, the last a file may name,
// decode as the same tables numbered 0 do.
TEST(RasterJpeg, TablesNumberedThree) {
  JpegHeader zero = defaultJpeg();
  const std::vector<std::vector<int32_t>> blocks{dcBlock(40)};
  const Bytes plain = jpegFile(zero, blocks, 1);
  JpegHeader three = zero;
  three.components[0].quant = three.components[0].dcTable = three.components[0].acTable = 3;
  Bytes numbered = jpegFile(three, blocks, 1);
  // The writer numbers its tables 0; the file's copies are renumbered 3.
  const size_t tables = jpegTables(three).size();
  Bytes renumbered{0xFF, 0xD8};
  Bytes q{0x03};
  for (uint16_t v : three.quant) q.push_back(uint8_t(v));
  segment(renumbered, 0xDB, q);
  segment(renumbered, 0xC4, huffmanPayload(0, 3, three.dc));
  segment(renumbered, 0xC4, huffmanPayload(1, 3, three.ac));
  ASSERT_EQ(renumbered.size(), tables + 2);
  std::copy(renumbered.begin(), renumbered.end(), numbered.begin());
  RASTERIMAGE* a = nullptr;
  RASTERIMAGE* b = nullptr;
  std::string error;
  ASSERT_TRUE(decodeJpeg(plain, &a, &error)) << error;
  ASSERT_TRUE(decodeJpeg(numbered, &b, &error)) << error;
  EXPECT_EQ(pixelsOf(b), pixelsOf(a));
  RASTERIMAGE_DESTROY(a);
  RASTERIMAGE_DESTROY(b);
}

TEST(RasterJpeg, Failures) {
  JpegHeader base = defaultJpeg();
  const std::vector<std::vector<int32_t>> one{dcBlock(0)};
  auto file = [&](const JpegHeader& j) { return jpegFile(j, one, 1); };
  auto start = [](std::initializer_list<uint8_t> rest) {
    Bytes b{0xFF, 0xD8};
    b.insert(b.end(), rest);
    return b;
  };
  auto withSegment = [&](uint8_t marker, const Bytes& payload) {
    Bytes b{0xFF, 0xD8};
    segment(b, marker, payload);
    const Bytes rest = file(base);
    b.insert(b.end(), rest.begin() + 2, rest.end());
    return b;
  };
  auto frameWith = [&](const Bytes& payload) {
    Bytes b{0xFF, 0xD8};
    const Bytes t = jpegTables(base);
    b.insert(b.end(), t.begin(), t.end());
    segment(b, 0xC0, payload);
    return b;
  };
  auto scanWith = [&](const Bytes& payload) {
    Bytes b{0xFF, 0xD8};
    const Bytes t = jpegTables(base), f = jpegFrame(base);
    b.insert(b.end(), t.begin(), t.end());
    b.insert(b.end(), f.begin(), f.end());
    segment(b, 0xDA, payload);
    b.insert(b.end(), {0x00, 0xFF, 0xD9});
    return b;
  };
  JpegHeader sof2 = base;
  sof2.frameMarker = 0xC2;
  JpegHeader sof1 = base;
  sof1.frameMarker = 0xC1;
  JpegHeader arithmetic = base;
  arithmetic.frameMarker = 0xC9;
  JpegHeader tall = base;
  tall.height = 0;
  JpegHeader huge = base;
  huge.width = huge.height = 4096;
  huge.components = {{1, 3, 3, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}};
  JpegHeader badSampling = base;
  badSampling.components[0].h = 5;
  JpegHeader badQuantNumber = base;
  badQuantNumber.components[0].quant = 4;
  JpegHeader missingQuant = base;
  missingQuant.components[0].quant = 2;
  JpegHeader missingHuffman = base;
  missingHuffman.components[0].acTable = 1;
  // Huffman tables after the scan header are never read.
  Bytes lateTables{0xFF, 0xD8};
  {
    Bytes q{0x00};
    for (int i = 0; i < 64; ++i) q.push_back(1);
    segment(lateTables, 0xDB, q);
    const Bytes f = jpegFrame(base), s = jpegScanHeader(base);
    lateTables.insert(lateTables.end(), f.begin(), f.end());
    lateTables.insert(lateTables.end(), s.begin(), s.end());
    segment(lateTables, 0xC4, huffmanPayload(0, 0, base.dc));
    segment(lateTables, 0xC4, huffmanPayload(1, 0, base.ac));
  }
  Bytes q64(65, 1);
  q64[0] = 0x00;
  Bytes q63(64, 1);
  q63[0] = 0x00;
  Bytes q127(128, 1);
  q127[0] = 0x10;
  Bytes huffmanCounts(1 + 16, 0);
  huffmanCounts[1] = 200, huffmanCounts[2] = 100;  // 300 symbols
  Bytes huffmanShort(1 + 16, 0);
  huffmanShort[1] = 3;
  huffmanShort.push_back(1);
  const Bytes whole = file(base);
  Bytes frame = jpegFrame(base);
  Bytes frame7(frame.begin() + 4, frame.end());
  frame7[0] = 12;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"three bytes", {0xFF, 0xD8, 0xFF}, "JPEG start-of-image marker is missing"},
      {"no FF D8", {0xFF, 0xD9, 0xFF, 0xD9}, "JPEG start-of-image marker is missing"},
      {"length cut", start({0xFF, 0xDB, 0x00}), "JPEG marker length is truncated"},
      {"length 1", start({0xFF, 0xDB, 0x00, 0x01}), "JPEG marker segment extends beyond the file"},
      {"segment past the end", start({0xFF, 0xDB, 0x00, 0x09, 0x00}), "JPEG marker segment extends beyond the file"},
      {"quantisation table 4", withSegment(0xDB, Bytes{0x04}), "JPEG quantization table is unsupported"},
      {"quantisation precision 2", withSegment(0xDB, Bytes{0x20}), "JPEG quantization table is unsupported"},
      {"8-bit table cut", withSegment(0xDB, q63), "JPEG quantization table is truncated"},
      {"16-bit table cut", withSegment(0xDB, q127), "JPEG 16-bit quantization table is truncated"},
      {"Huffman class 2", withSegment(0xC4, Bytes(17, 0x20)), "JPEG Huffman table header is invalid"},
      {"Huffman number 4", withSegment(0xC4, Bytes(17, 0x04)), "JPEG Huffman table header is invalid"},
      {"Huffman counts cut", withSegment(0xC4, Bytes(10, 0)), "JPEG Huffman table header is invalid"},
      {"300 Huffman symbols", withSegment(0xC4, huffmanCounts), "JPEG Huffman symbol table is truncated"},
      {"Huffman symbols cut", withSegment(0xC4, huffmanShort), "JPEG Huffman symbol table is truncated"},
      {"frame of 5 bytes", frameWith({8, 0, 8, 0, 8}), "JPEG baseline frame header is truncated"},
      {"12-bit samples", frameWith(frame7), "JPEG sample precision is not 8 bits"},
      {"height 0", file(tall), "image dimensions must be positive"},
      {"4,097 wide", frameWith({8, 0, 8, 0x10, 0x01, 1, 1, 0x11, 0}), "image dimension exceeds the 4,096 pixel safety limit"},
      {"two components", frameWith({8, 0, 8, 0, 8, 2, 1, 0x11, 0, 2, 0x11, 0}), "JPEG must contain one grayscale or three YCbCr components"},
      {"four components", frameWith({8, 0, 8, 0, 8, 4}), "JPEG must contain one grayscale or three YCbCr components"},
      {"component list short", frameWith({8, 0, 8, 0, 8, 1, 1, 0x11}), "JPEG frame component list has the wrong size"},
      {"sampling 5", file(badSampling), "JPEG component sampling or table selector is invalid"},
      {"quantisation selector 4", file(badQuantNumber), "JPEG component sampling or table selector is invalid"},
      {"progressive", file(sof2), "JPEG is not baseline sequential SOF0"},
      {"extended (SOF1)", file(sof1), "JPEG is not baseline sequential SOF0"},
      {"arithmetic", file(arithmetic), "JPEG is not baseline sequential SOF0"},
      {"restart payload of 3", withSegment(0xDD, Bytes{0, 1, 2}), "JPEG restart interval is malformed"},
      {"scan before the frame", start({0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0}), "JPEG scan appears before a valid frame"},
      {"scan payload of 3", scanWith({1, 1, 0}), "JPEG scan appears before a valid frame"},
      {"scan of 2 components", scanWith({2, 1, 0, 1, 0, 0, 63, 0}), "JPEG uses unsupported separate component scans"},
      {"scan list long", scanWith({1, 1, 0, 0, 63, 0, 0}), "JPEG scan component list has the wrong size"},
      {"unknown component", scanWith({1, 9, 0, 0, 63, 0}), "JPEG scan references an unknown component"},
      {"DC selector 4", scanWith({1, 1, 0x40, 0, 63, 0}), "JPEG scan Huffman selector is invalid"},
      {"AC selector 4", scanWith({1, 1, 0x04, 0, 63, 0}), "JPEG scan Huffman selector is invalid"},
      {"spectral end 62", scanWith({1, 1, 0, 0, 62, 0}), "JPEG scan parameters are not baseline sequential"},
      {"approximation 1", scanWith({1, 1, 0, 0, 63, 1}), "JPEG scan parameters are not baseline sequential"},
      {"no scan", frameWith(Bytes(frame.begin() + 4, frame.end())), "JPEG has no complete baseline frame and scan"},
      {"end of image first", start({0xFF, 0xD9, 0xFF, 0xC0}), "JPEG has no complete baseline frame and scan"},
      {"missing quantisation table", file(missingQuant), "JPEG component references a missing quantization table"},
      {"missing Huffman table", file(missingHuffman), "JPEG component references a missing Huffman table"},
      {"Huffman tables after the scan header", lateTables, "JPEG component references a missing Huffman table"},
      {"plane 4,104 x 4,104", file(huge), "JPEG component plane exceeds the pixel safety limit"},
      {"entropy data cut", Bytes(whole.begin(), whole.end() - 3), "JPEG DC Huffman code is invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
    std::string error;
    EXPECT_FALSE(decodeJpeg(c.bytes, &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(error, c.message);
  }
}

TEST(RasterJpeg, OutputBufferFailures) {
  JpegHeader j = defaultJpeg();
  j.width = 16;
  j.height = 24;  // three MCU rows
  std::vector<std::vector<int32_t>> blocks;
  for (int b = 0; b < 6; ++b) blocks.push_back(dcBlock(8 * b));
  const Bytes good = jpegFile(j, blocks, 1);
  // Cut in the last MCU row: the fast path has made the first rows' pixels.
  const Bytes cut(good.begin(), good.end() - 3);
  struct Case {
    const char* what;
    RASTERPLATFORM platform;
    const Bytes* file;
    const char* message;
  };
  RASTERPLATFORM none, refused, real;
  none.CREATEIMAGE = [](int64_t, int64_t, uint32_t, int64_t) -> BACKENDIMAGE* { return nullptr; };
  refused.QUERYIMAGE = [](const BACKENDIMAGE*, BACKENDIMAGEINFO*) -> int64_t { return 1; };
  // A scan that fails reports its own message before the buffer's, as the
  // literal order (the scan, then the buffer) has it.
  const Case cases[] = {
      {"no buffer", none, &good, "unable to allocate the JPEG pixel buffer"},
      {"query refused", refused, &good, "the graphics layer returned an invalid JPEG pixel buffer"},
      {"no buffer, scan cut", none, &cut, "JPEG AC Huffman code is invalid"},
      {"query refused, scan cut", refused, &cut, "JPEG AC Huffman code is invalid"},
      {"buffer, scan cut", real, &cut, "JPEG AC Huffman code is invalid"},
  };
  for (bool reference : {false, true}) {
    rasterJpegUseReference(reference);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (reference ? " (reference)" : ""));
      RASTERIMAGE_SETPLATFORM(c.platform);
      RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
      std::string error;
      EXPECT_FALSE(decodeJpeg(*c.file, &image, &error));
      EXPECT_EQ(image, nullptr);
      EXPECT_EQ(error, c.message);
    }
  }
  rasterJpegUseReference(false);
  RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
}

// A scan may name one component twice and leave another out: the one left
// out has samples of 0 (its plane is never written), not whatever the memory
// held, in both modes and every level. Blocks of DC 0 give chroma 128, so
// every pixel is black.
TEST(RasterJpeg, ComponentLeftOutOfTheScanIsZero) {
  JpegHeader j = defaultJpeg();
  j.width = 40;
  j.height = 16;
  j.components = {JpegComponent{1, 1, 1}, JpegComponent{2, 1, 1}, JpegComponent{3, 1, 1}};
  std::vector<std::vector<int32_t>> blocks(10 * 3, dcBlock(0));
  Bytes file = jpegFile(j, blocks, 3);
  const size_t scan = jpegStart(j).size() - 14;  // FF DA, length, count, then the first component's id
  ASSERT_EQ(file[scan], 0xFF);
  ASSERT_EQ(file[scan + 1], 0xDA);
  ASSERT_EQ(file[scan + 5], 1);
  file[scan + 5] = 3;  // the scan names component 3 first and last, never 1
  for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
    ASSERT_TRUE(rasterJpegUseLanes(level));
    for (bool reference : {false, true}) {
      SCOPED_TRACE(level * 2 + reference);
      // Leave freed memory full of bytes that are not 0 for the planes to be taken from.
      for (size_t size : {size_t(40 * 8), size_t(48 * 8), size_t(40 * 16), size_t(48 * 16)}) {
        std::vector<std::unique_ptr<uint8_t[]>> dirty;
        for (int i = 0; i < 8; ++i) {
          dirty.emplace_back(new uint8_t[size]);
          std::memset(dirty.back().get(), 0x5A, size);
        }
      }
      rasterJpegUseReference(reference);
      RASTERIMAGE* image = nullptr;
      std::string error;
      ASSERT_TRUE(decodeJpeg(file, &image, &error)) << error;
      rasterJpegUseReference(false);
      for (uint32_t pixel : pixelsOf(image)) ASSERT_EQ(pixel, 0xFF000000u);
      RASTERIMAGE_DESTROY(image);
    }
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

namespace {

// Random blocks whose values reach every category of the default AC table,
// so the entropy data is full of stuffed 0xFF bytes.
std::vector<std::vector<int32_t>> randomBlocks(std::mt19937& random, int count) {
  std::vector<std::vector<int32_t>> blocks;
  for (int b = 0; b < count; ++b) {
    std::vector<int32_t> block(64, 0);
    block[0] = int32_t(random() % 2001) - 1000;
    const int used = int(random() % 40);
    for (int i = 0; i < used; ++i) {
      const int k = 1 + int(random() % 63);
      const int category = 1 + int(random() % 11);
      const int32_t magnitude = int32_t((1u << (category - 1)) + random() % (1u << (category - 1)));
      block[size_t(k)] = random() % 2 ? magnitude : -magnitude;
    }
    blocks.push_back(block);
  }
  return blocks;
}

RASTERJPEGHUFFMANTABLE tableOf(const HuffmanCode& h) {
  RASTERJPEGHUFFMANTABLE t{};
  t.DEFINED = -1;
  std::copy(h.counts, h.counts + 16, t.COUNTS);
  std::copy(h.symbols.begin(), h.symbols.end(), t.SYMBOLS);
  t.SYMBOLCOUNT = int64_t(h.symbols.size());
  return t;
}

// Decodes `data` block by block with the lookups (the reader that refills
// ahead) and with the bit-at-a-time walk, consuming a restart marker after
// every `interval` blocks, and checks that after every block and every
// restart both readers are in the same state and gave the same answer.
void expectSameReaderStates(const Bytes& data, int interval, const RASTERJPEGHUFFMANTABLE& dc,
                            const RASTERJPEGHUFFMANTABLE& ac, const HuffmanLookup& dcLookup,
                            const HuffmanLookup& acLookup) {
  uint16_t quant[4][64];
  for (auto& t : quant)
    for (uint16_t& q : t) q = 1;
  // `fast` stores its state after every block; `carrying` keeps the bits in
  // hand from block to block and stores them only at restarts and failures
  // (after a block that succeeded, a copy of it is stored to be compared).
  auto fast = readerOver(data), walk = readerOver(data), carrying = readerOver(data);
  CarriedBits carried;
  carryBits(&carrying, &carried);
  int64_t fastPredictor = 0, walkPredictor = 0, carriedPredictor = 0;
  auto sameState = [](const RASTERJPEGENTROPYREADER& x, const RASTERJPEGENTROPYREADER& y) {
    return x.POSITION == y.POSITION && x.BITCOUNT == y.BITCOUNT && x.BITBUFFER == y.BITBUFFER &&
           x.PENDINGMARKER == y.PENDINGMARKER;
  };
  for (int block = 0; block < 10000; ++block) {
    if (interval && block > 0 && block % interval == 0) {
      storeCarriedBits(&carried, &carrying);
      const bool a = RASTERJPEG_CONSUMERESTART(&fast, 0xD0 + (block / interval - 1) % 8);
      const bool b = RASTERJPEG_CONSUMERESTART(&walk, 0xD0 + (block / interval - 1) % 8);
      const bool c = RASTERJPEG_CONSUMERESTART(&carrying, 0xD0 + (block / interval - 1) % 8);
      carryBits(&carrying, &carried);
      ASSERT_EQ(a, b) << "restart before block " << block;
      ASSERT_EQ(c, b) << "restart before block " << block;
      ASSERT_EQ(fast.POSITION, walk.POSITION) << "restart before block " << block;
      ASSERT_TRUE(sameState(carrying, walk)) << "restart before block " << block;
      if (!a) return;
      fastPredictor = walkPredictor = carriedPredictor = 0;
    }
    int32_t fastF[64], walkF[64], carriedF[64] = {};
    uint64_t fastMask = 0, walkMask = 0, carriedMask = 0;
    std::string fastError, walkError, carriedError;
    const bool a = decodeBlockUsing(&fast, &dc, &ac, &dcLookup, &acLookup, quant, 0, &fastPredictor, fastF, &fastMask,
                                    &fastError);
    const bool b =
        decodeBlockUsing(&walk, &dc, &ac, nullptr, nullptr, quant, 0, &walkPredictor, walkF, &walkMask, &walkError);
    const bool c = decodeBlockCarried(&carrying, &carried, &dc, &ac, &dcLookup, &acLookup, quant[0], &carriedPredictor,
                                      carriedF, &carriedMask, &carriedError);
    ASSERT_EQ(a, b) << "block " << block;
    ASSERT_EQ(c, b) << "block " << block;
    ASSERT_EQ(fastError, walkError) << "block " << block;
    ASSERT_EQ(carriedError, walkError) << "block " << block;
    ASSERT_EQ(fast.POSITION, walk.POSITION) << "block " << block;
    ASSERT_EQ(fast.BITCOUNT, walk.BITCOUNT) << "block " << block;
    ASSERT_EQ(fast.BITBUFFER, walk.BITBUFFER) << "block " << block;
    ASSERT_EQ(fast.PENDINGMARKER, walk.PENDINGMARKER) << "block " << block;
    RASTERJPEGENTROPYREADER stored = carrying;
    if (c) storeCarriedBits(&carried, &stored);
    ASSERT_TRUE(sameState(stored, walk)) << "block " << block << " carried";
    if (!a) return;
    ASSERT_EQ(fastPredictor, walkPredictor);
    ASSERT_EQ(carriedPredictor, walkPredictor);
    ASSERT_EQ(fastMask, walkMask);
    ASSERT_EQ(carriedMask, walkMask);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(fastF[i], walkF[i]) << "block " << block << " coefficient " << i;
    for (int i = 0; i < 64; ++i) ASSERT_EQ(carriedF[i], walkF[i]) << "block " << block << " coefficient " << i;
  }
}

}  // namespace

// One lookup settles a code and its value bits exactly where the walk, from
// the same leading bits, takes both within them: every pattern, for both
// classes, over the test tables and one with codes of many lengths (one of
// them without its symbol).
TEST(RasterJpegBlock, CodeAndValueBitsSettledTogether) {
  const JpegHeader j = defaultJpeg();
  RASTERJPEGHUFFMANTABLE mixed{};
  mixed.DEFINED = -1;
  const uint8_t counts[16] = {0, 1, 3, 4, 0, 5, 0, 0, 6, 2};
  const uint8_t symbols[] = {0x01, 0x00, 0x12, 0x03, 0xF0, 0x05, 0x31, 0x08, 0x10, 0x22,
                             0x07, 0x02, 0x04, 0xA1, 0x06, 0x33, 0x11, 0x09, 0x10, 0x62};
  std::copy(counts, counts + 16, mixed.COUNTS);
  std::copy(std::begin(symbols), std::end(symbols), mixed.SYMBOLS);
  mixed.SYMBOLCOUNT = int64_t(std::size(symbols));  // 21 codes
  int settled = 0;
  for (const RASTERJPEGHUFFMANTABLE& table : {tableOf(j.dc), tableOf(j.ac), mixed})
    for (int tableClass : {0, 1}) {
      HuffmanLookup lookup;
      buildHuffmanLookup(&table, tableClass, &lookup);
      for (uint32_t bits = 0; bits < HUFFMANLOOKUPSIZE; ++bits) {
        SCOPED_TRACE(bits);
        // The pattern on top of two bytes, then filler whose last bit is 0,
        // so that only the first byte can be a stuffed 0xFF.
        const uint32_t top = bits << (16 - HUFFMANLOOKUPBITS) | (0xAAAAu & ((1u << (16 - HUFFMANLOOKUPBITS)) - 1));
        Bytes data{uint8_t(top >> 8)};
        if (data[0] == 0xFF) data.push_back(0x00);
        data.insert(data.end(), {uint8_t(top & 0xFF), 0x55, 0x33});
        RASTERJPEGENTROPYREADER r = readerOver(data);
        int64_t symbol = -1, value = 0, valueBits = -1;
        bool ok = RASTERJPEG_DECODEHUFFMAN(&r, &table, &symbol);
        if (ok && tableClass == 0 && symbol <= 16) valueBits = symbol;
        if (ok && tableClass == 1 && symbol % 16 != 0) valueBits = symbol % 16;
        if (ok && tableClass == 1 && (symbol == 0x00 || symbol == 0xF0)) valueBits = 0;
        ok = ok && valueBits >= 0 && RASTERJPEG_RECEIVEEXTENDED(&r, valueBits, &value);
        const int64_t fetched = r.POSITION - (data[0] == 0xFF && r.POSITION >= 2 ? 1 : 0);
        const int64_t taken = fetched * 8 - r.BITCOUNT;
        const HuffmanValue& entry = lookup.WITHVALUE[bits];
        ASSERT_EQ(entry.TOTAL != 0, ok && taken <= HUFFMANLOOKUPBITS) << "symbol " << symbol << " taken " << taken;
        if (entry.TOTAL == 0) continue;
        ++settled;
        EXPECT_EQ(entry.TOTAL, taken);
        EXPECT_EQ(entry.SYMBOL, symbol);
        EXPECT_EQ(entry.VALUE, value);
      }
    }
  EXPECT_GT(settled, 1000);
}

// The block decoder takes plain bytes before it needs them; after every
// block, every restart and every failure its reader must stand where the
// bit-at-a-time reader stands, whether it stores its state after each block
// or carries the bits in hand across the blocks of an interval: over whole
// streams, cut at every byte, with a marker, fill bytes or a stuffed 0xFF put
// at every position.
TEST(RasterJpegBlock, ReaderThatRefillsAheadKeepsTheLazyState) {
  const JpegHeader j = defaultJpeg();
  const RASTERJPEGHUFFMANTABLE dc = tableOf(j.dc), ac = tableOf(j.ac);
  HuffmanLookup dcLookup, acLookup;
  buildHuffmanLookup(&dc, 0, &dcLookup);
  buildHuffmanLookup(&ac, 1, &acLookup);
  std::mt19937 random(45);
  for (int interval : {0, 1, 2, 3}) {
    SCOPED_TRACE(interval);
    JpegHeader h = j;
    h.width = 8 * 12;
    h.height = 8;
    h.restartInterval = interval;
    const Bytes file = jpegFile(h, randomBlocks(random, 12), 1);
    const size_t start = jpegStart(h).size();
    const Bytes entropy(file.begin() + long(start), file.end());
    expectSameReaderStates(entropy, interval, dc, ac, dcLookup, acLookup);
    for (size_t at = 0; at <= entropy.size(); ++at) {
      SCOPED_TRACE(at);
      expectSameReaderStates(Bytes(entropy.begin(), entropy.begin() + long(at)), interval, dc, ac, dcLookup,
                             acLookup);
      for (const Bytes& inserted : {Bytes{0xFF, 0xD5}, Bytes{0xFF, 0xFF, 0xD0}, Bytes{0xFF, 0x00}, Bytes{0xFF}}) {
        Bytes changed = entropy;
        changed.insert(changed.begin() + long(at), inserted.begin(), inserted.end());
        expectSameReaderStates(changed, interval, dc, ac, dcLookup, acLookup);
      }
    }
  }
}

// Pictures wide enough for every group of lanes, with a short last MCU
// across and down, in 4:4:4, 4:2:0, 4:2:2 and 4:4:0 (made straight from the
// transform with AVX-512) and in every sampling the decoder widens rows for (half-rate chroma across,
// luma below the chroma's rate, a third and a quarter of the rate): the
// reference mode's pixels.
TEST(RasterJpeg, SubsampledRowsMatchTheReferenceMode) {
  std::mt19937 random(454545);
  const std::vector<std::vector<JpegComponent>> samplings = {
      {{1, 1, 1, 0, 0, 0}},
      {{1, 2, 2, 0, 0, 0}},  // one component is taken as 1 x 1, whatever it declares
      {{1, 1, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}},
      {{1, 2, 2, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}},
      {{1, 2, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}},
      {{1, 1, 2, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}},
      {{1, 1, 1, 0, 0, 0}, {2, 2, 2, 0, 0, 0}, {3, 1, 1, 0, 0, 0}},
      {{1, 3, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 3, 1, 0, 0, 0}},
      {{1, 4, 2, 0, 0, 0}, {2, 2, 1, 0, 0, 0}, {3, 1, 2, 0, 0, 0}},
  };
  for (size_t which = 0; which < 2 * samplings.size(); ++which) {
    SCOPED_TRACE(which);
    JpegHeader j = defaultJpeg();
    j.components = samplings[which % samplings.size()];
    int hmax = 1, vmax = 1, perMcu = 0;
    for (const JpegComponent& c : j.components) {
      hmax = std::max(hmax, c.h);
      vmax = std::max(vmax, c.v);
      perMcu += c.h * c.v;
    }
    // More than two groups of 32 and a short one; then a last MCU of 2 x 8
    // columns whose second block lies wholly outside the picture.
    j.width = which < samplings.size() ? 75 : 72;
    j.height = 16 * vmax + 3;  // three MCU rows, the last one short
    const int mcus = ((j.width + 8 * hmax - 1) / (8 * hmax)) * ((j.height + 8 * vmax - 1) / (8 * vmax));
    // Runs of at most 3 zeros, which the test tables can code. Every fourth
    // block is DC alone, every fourth a row of horizontal frequencies alone
    // (file positions 1 and 5), every fourth a column of vertical ones alone
    // (2 and 3): the transform's short paths.
    std::vector<std::vector<int32_t>> blocks;
    for (int b = 0; b < mcus * perMcu; ++b) {
      std::vector<int32_t> block(64, 0);
      block[0] = int32_t(random() % 2001) - 1000;
      auto coefficient = [&random] {
        const int32_t magnitude = 1 + int32_t(random() % 300);
        return random() % 2 ? magnitude : -magnitude;
      };
      if (b % 4 == 0) {
        const int last = int(random() % 64);
        for (int k = 1 + int(random() % 4); k <= last; k += 1 + int(random() % 4))
          block[size_t(k)] = coefficient();  // in file order
      } else if (b % 4 == 2) {
        block[1] = coefficient();
        block[5] = coefficient();
      } else if (b % 4 == 3) {
        block[2] = coefficient();
        block[3] = coefficient();
      }
      blocks.push_back(block);
    }
    const Bytes file = jpegFile(j, blocks, perMcu);
    for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
      SCOPED_TRACE(level);
      ASSERT_TRUE(rasterJpegUseLanes(level));
      RASTERIMAGE* fast = nullptr;
      RASTERIMAGE* literal = nullptr;
      std::string fastError, literalError;
      // The fast path's pixel buffer is not filled before the scan: freed
      // memory of its size is left full of bytes no pixel has, so that a
      // pixel the scan missed differs from the reference mode's filled one.
      {
        const size_t size = size_t(j.width) * size_t(j.height) * 4;
        std::vector<std::unique_ptr<uint8_t[]>> dirty;
        for (int i = 0; i < 8; ++i) {
          dirty.emplace_back(new uint8_t[size]);
          std::memset(dirty.back().get(), 0x5A, size);
        }
      }
      ASSERT_TRUE(decodeJpeg(file, &fast, &fastError)) << fastError;
      rasterJpegUseReference(true);
      ASSERT_TRUE(decodeJpeg(file, &literal, &literalError)) << literalError;
      rasterJpegUseReference(false);
      EXPECT_EQ(pixelsOf(fast), pixelsOf(literal));
      RASTERIMAGE_DESTROY(fast);
      RASTERIMAGE_DESTROY(literal);
    }
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

// A table whose steps at odd file positions are 0: blocks whose coefficients
// lie only there are DC alone once dequantised and take the DC-only sample
// (which the full formula misses by one for some DC values), others keep
// their even ones; grey, 4:4:4 and 4:2:0 pictures give the reference mode's
// pixels in every group of lanes.
TEST(RasterJpeg, ZeroStepsLeaveTheBlocksTheReferenceModeSees) {
  std::mt19937 random(5445);
  const std::vector<std::vector<JpegComponent>> samplings = {
      {{1, 1, 1, 0, 0, 0}},
      {{1, 1, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}},
      {{1, 2, 2, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}},
  };
  for (const std::vector<JpegComponent>& sampling : samplings) {
    SCOPED_TRACE(sampling.size() * 10 + size_t(sampling[0].h));
    JpegHeader j = defaultJpeg();
    j.components = sampling;
    for (int k = 1; k < 64; k += 2) j.quant[k] = 0;
    j.width = 48;
    j.height = 32;
    const int perMcu = sampling.size() == 1 ? 1 : sampling[0].h * sampling[0].v + 2;
    const int mcus = (j.width / (8 * sampling[0].h)) * (j.height / (8 * sampling[0].v));
    std::vector<std::vector<int32_t>> blocks;
    for (int b = 0; b < mcus * perMcu; ++b) {
      std::vector<int32_t> block(64, 0);
      block[0] = int32_t(random() % 2001) - 1000;
      for (int k : b % 2 == 0 ? std::vector<int>{1, 3, 5} : std::vector<int>{1, 2, 3})
        block[size_t(k)] = 1 + int32_t(random() % 200);
      blocks.push_back(block);
    }
    const Bytes file = jpegFile(j, blocks, perMcu);
    RASTERIMAGE* literal = nullptr;
    std::string literalError;
    rasterJpegUseReference(true);
    ASSERT_TRUE(decodeJpeg(file, &literal, &literalError)) << literalError;
    rasterJpegUseReference(false);
    for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
      SCOPED_TRACE(level);
      ASSERT_TRUE(rasterJpegUseLanes(level));
      RASTERIMAGE* fast = nullptr;
      std::string fastError;
      ASSERT_TRUE(decodeJpeg(file, &fast, &fastError)) << fastError;
      EXPECT_EQ(pixelsOf(fast), pixelsOf(literal));
      RASTERIMAGE_DESTROY(fast);
    }
    RASTERIMAGE_DESTROY(literal);
  }
  EXPECT_TRUE(rasterJpegUseLanes(rasterJpegPreferredLanes()));
}

// Whole files, cut at every byte of their entropy data and with a marker at
// every position: the decoder gives the reference mode's pixels or message.
TEST(RasterJpeg, ReaderThatRefillsAheadMatchesTheReferenceMode) {
  std::mt19937 random(4545);
  for (int interval : {0, 1, 2, 5}) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(interval * 10 + components);
      JpegHeader j = defaultJpeg();
      j.width = 24;
      j.height = 16;
      j.restartInterval = interval;
      if (components == 3) j.components = {JpegComponent{1, 1, 1}, JpegComponent{2, 1, 1}, JpegComponent{3, 1, 1}};
      const Bytes file = jpegFile(j, randomBlocks(random, 6 * components), components);
      const size_t start = jpegStart(j).size();
      auto expectSame = [](const Bytes& b) {
        RASTERIMAGE* fast = nullptr;
        RASTERIMAGE* literal = nullptr;
        std::string fastError, literalError;
        const bool a = decodeJpeg(b, &fast, &fastError);
        rasterJpegUseReference(true);
        const bool c = decodeJpeg(b, &literal, &literalError);
        rasterJpegUseReference(false);
        ASSERT_EQ(a, c);
        EXPECT_EQ(fastError, literalError);
        if (a) {
          EXPECT_EQ(pixelsOf(fast), pixelsOf(literal));
        }
        RASTERIMAGE_DESTROY(fast);
        RASTERIMAGE_DESTROY(literal);
      };
      expectSame(file);
      for (size_t at = start; at < file.size(); ++at) {
        SCOPED_TRACE(at);
        Bytes cut(file.begin(), file.begin() + long(at));
        expectSame(cut);
        cut.insert(cut.end(), {0xFF, 0xD9});
        expectSame(cut);
        Bytes marked = file;
        marked.insert(marked.begin() + long(at), {0xFF, 0xD3});
        expectSame(marked);
      }
    }
  }
}
