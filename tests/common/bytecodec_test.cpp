#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "common/bytecodec.h"

namespace {

const std::vector<uint8_t> kBytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE};

// Reads from offset 0 and 1 of the nine bytes, both byte orders, every width
// that matters: one byte, the odd three, the top bit set at eight.
TEST(ByteCodec, ReadsBothByteOrders) {
  struct Case { size_t offset; int width; uint64_t little, big; };
  const Case cases[] = {
      {0, 1, 0x01, 0x01},
      {0, 2, 0x2301, 0x0123},
      {1, 3, 0x674523, 0x234567},
      {0, 4, 0x67452301, 0x01234567},
      {0, 8, 0xEFCDAB8967452301ull, 0x0123456789ABCDEFull},
      {1, 8, 0xFEEFCDAB89674523ull, 0x23456789ABCDEFFEull},
      {7, 2, 0xFEEF, 0xEFFE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " width " << c.width);
    BYTECODECCURSOR little = BYTECODECOPEN(kBytes, c.offset), big = BYTECODECOPEN(kBytes, c.offset);
    uint64_t l = 0, b = 0;
    ASSERT_TRUE(BYTECODECREADLE(little, c.width, l));
    ASSERT_TRUE(BYTECODECREADBE(big, c.width, b));
    EXPECT_EQ(l, c.little);
    EXPECT_EQ(b, c.big);
    EXPECT_EQ(little.POSITION, c.offset + static_cast<size_t>(c.width));
    EXPECT_EQ(big.POSITION, c.offset + static_cast<size_t>(c.width));
    uint64_t peeked = 0;
    ASSERT_TRUE(BYTECODECPEEKLE(kBytes.data(), kBytes.size(), c.offset, c.width, peeked));
    EXPECT_EQ(peeked, c.little);
    ASSERT_TRUE(BYTECODECPEEKBE(kBytes.data(), kBytes.size(), c.offset, c.width, peeked));
    EXPECT_EQ(peeked, c.big);
    EXPECT_EQ(BYTECODECLOADLE(kBytes.data() + c.offset, c.width), c.little);
    EXPECT_EQ(BYTECODECLOADBE(kBytes.data() + c.offset, c.width), c.big);
  }
}

// A read that would pass the end, or a width outside 1..8, is refused and
// leaves the cursor and the value as they were.
TEST(ByteCodec, RefusalMovesNothing) {
  struct Case { const char* what; size_t position; int width; };
  const Case cases[] = {
      {"one byte short", 6, 4},
      {"at the end", 9, 1},
      {"eight of seven", 2, 8},
      {"width 0", 0, 0},
      {"width 9", 0, 9},
      {"negative width", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool little : {true, false}) {
      BYTECODECCURSOR cursor = BYTECODECOPEN(kBytes, c.position);
      uint64_t value = 0x5A5A;
      EXPECT_FALSE(little ? BYTECODECREADLE(cursor, c.width, value) : BYTECODECREADBE(cursor, c.width, value));
      EXPECT_EQ(cursor.POSITION, c.position);
      EXPECT_EQ(value, 0x5A5Au);
    }
  }
  // Offsets near the top of size_t do not wrap round into the range.
  uint64_t value = 7;
  EXPECT_FALSE(BYTECODECPEEKLE(kBytes.data(), kBytes.size(), std::numeric_limits<size_t>::max() - 1, 4, value));
  EXPECT_FALSE(BYTECODECPEEKBE(kBytes.data(), kBytes.size(), 10, 1, value));
  EXPECT_FALSE(BYTECODECPEEKLE(nullptr, 8, 0, 1, value));
  EXPECT_EQ(value, 7u);
  // A cursor opened past the end stands at the end.
  BYTECODECCURSOR cursor = BYTECODECOPEN(kBytes, 50);
  EXPECT_EQ(cursor.POSITION, kBytes.size());
  EXPECT_EQ(BYTECODECREMAINING(cursor), 0u);
  uint8_t byte = 3;
  EXPECT_FALSE(BYTECODECREADU8(cursor, byte));
  EXPECT_EQ(byte, 3);
}

// A walk of typed reads stops at the first value that is not all there.
TEST(ByteCodec, TypedReadsWalkTheRange) {
  BYTECODECCURSOR cursor = BYTECODECOPEN(kBytes);
  uint8_t b = 0;
  uint16_t h = 0;
  uint32_t w = 0;
  ASSERT_TRUE(BYTECODECREADU8(cursor, b));
  ASSERT_TRUE(BYTECODECREADU16LE(cursor, h));
  ASSERT_TRUE(BYTECODECREADU32BE(cursor, w));
  EXPECT_EQ(b, 0x01);
  EXPECT_EQ(h, 0x4523);
  EXPECT_EQ(w, 0x6789ABCDu);
  EXPECT_EQ(BYTECODECREMAINING(cursor), 2u);
  EXPECT_FALSE(BYTECODECREADU32LE(cursor, w));
  EXPECT_EQ(w, 0x6789ABCDu);
  ASSERT_TRUE(BYTECODECREADU16BE(cursor, h));
  EXPECT_EQ(h, 0xEFFE);
  uint64_t q = 1;
  EXPECT_FALSE(BYTECODECREADU64LE(cursor, q));
  EXPECT_EQ(q, 1u);
}

// Appending and storing write what reading gives back, cut to the width; a
// store past the end writes nothing.
TEST(ByteCodec, AppendAndStoreRoundTrip) {
  std::vector<uint8_t> out;
  BYTECODECAPPENDLE(out, 0x1234, 2);
  BYTECODECAPPENDBE(out, 0xAABBCCDD, 4);
  BYTECODECAPPENDLE(out, 0x1FF, 1);  // cut to 0xFF
  BYTECODECAPPENDLE(out, 5, 0);      // nothing
  BYTECODECAPPENDBE(out, 5, 9);      // nothing
  BYTECODECAPPENDLE(out, 0x0102030405060708ull, 8);
  const std::vector<uint8_t> expected = {0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD, 0xFF,
                                         0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(out, expected);

  std::vector<uint8_t> place(6, 0);
  ASSERT_TRUE(BYTECODECSTORELE(place.data(), place.size(), 1, 0xA1B2C3, 3));
  ASSERT_TRUE(BYTECODECSTOREBE(place.data(), place.size(), 4, 0x0D0E, 2));
  EXPECT_EQ(place, (std::vector<uint8_t>{0, 0xC3, 0xB2, 0xA1, 0x0D, 0x0E}));
  const std::vector<uint8_t> before = place;
  EXPECT_FALSE(BYTECODECSTORELE(place.data(), place.size(), 3, 0xFFFFFFFF, 4));
  EXPECT_FALSE(BYTECODECSTOREBE(place.data(), place.size(), 0, 1, 9));
  EXPECT_EQ(place, before);
}

}  // namespace

// Every write takes the widths 1 to 8 and writes nothing outside them.
TEST(ByteCodec, WritesEveryWidthAndNothingOutside) {
  const uint64_t value = 0x0807060504030201u;
  for (int width = 0; width <= 9; ++width) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    const bool writes = width >= 1 && width <= 8;
    const size_t n = writes ? static_cast<size_t>(width) : 0;
    std::vector<uint8_t> little(n), big(n);
    for (size_t k = 0; k < n; ++k) {
      little[k] = static_cast<uint8_t>(k + 1);
      big[n - 1 - k] = static_cast<uint8_t>(k + 1);
    }
    uint8_t put[10] = {};
    BYTECODECPUTLE(put, value, width);
    EXPECT_EQ(std::vector<uint8_t>(put, put + n), little);
    EXPECT_EQ(put[n], 0);
    std::vector<uint8_t> appended;
    BYTECODECAPPENDLE(appended, value, width);
    EXPECT_EQ(appended, little);
    appended.clear();
    BYTECODECAPPENDBE(appended, value, width);
    EXPECT_EQ(appended, big);
    uint8_t stored[10] = {};
    EXPECT_EQ(BYTECODECSTORELE(stored, sizeof stored, 1, value, width), writes);
    EXPECT_EQ(std::vector<uint8_t>(stored + 1, stored + 1 + n), little);
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[1 + n], 0);
    std::fill(std::begin(stored), std::end(stored), uint8_t{0});
    EXPECT_EQ(BYTECODECSTOREBE(stored, sizeof stored, 1, value, width), writes);
    EXPECT_EQ(std::vector<uint8_t>(stored + 1, stored + 1 + n), big);
  }
}
