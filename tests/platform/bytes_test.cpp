/*
 * Checks the byte helpers by comparing, copying and searching small buffers, with tables of cases
 * whose text names the one that failed. The lengths are signed, so negative ones are tried along
 * with null pointers and empty ranges.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/bytes.h"

TEST(Bytes, Equal) {
  const char a[] = "abcdef", b[] = "abcdeX";
  struct Case { const char* what; const void* x; const void* y; int64_t n; bool result; };
  const Case cases[] = {
      {"empty ranges are equal even when null", nullptr, nullptr, 0, true},
      {"a null range is not", a, nullptr, 1, false},
      {"negative length", a, a, -1, false},
      {"same prefix", a, b, 5, true},
      {"differ in the last byte", a, b, 6, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ZIB_BYTESEQUAL(c.x, c.y, c.n), c.result) << c.what;
}

TEST(Bytes, CopyRefusesOverlapAndTouchesNothing) {
  struct Case { const char* what; int64_t dst, src, n; bool result; };
  const Case cases[] = {
      {"destination 4 after the source, 8 bytes", 4, 0, 8, false},
      {"source 4 after the destination, 8 bytes", 0, 4, 8, false},
      {"exactly 8 apart", 8, 0, 8, true},
      {"same address", 3, 3, 1, false},
      {"negative length", 8, 0, -1, false},
      {"nothing to copy", 3, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned char buf[32], before[32];
    for (int i = 0; i < 32; ++i) buf[i] = static_cast<unsigned char>(i);
    std::memcpy(before, buf, sizeof buf);
    EXPECT_EQ(ZIB_COPYBYTES(buf + c.dst, buf + c.src, c.n), c.result);
    // A refused copy must leave all 32 bytes as they were, so the whole buffer is compared and not
    // just the destination. Copying 8 bytes from 0 to 4 would both read and write bytes 4 to 7,
    // hence the refusal; at a distance of 8 nothing is shared.
    if (!c.result || c.n == 0) {
      EXPECT_EQ(std::memcmp(buf, before, sizeof buf), 0);
    } else {
      EXPECT_EQ(std::memcmp(buf + c.dst, before + c.src, static_cast<size_t>(c.n)), 0);
    }
  }
  EXPECT_TRUE(ZIB_COPYBYTES(nullptr, nullptr, 0));
  unsigned char one = 7;
  EXPECT_FALSE(ZIB_COPYBYTES(nullptr, &one, 1));
  EXPECT_FALSE(ZIB_COPYBYTES(&one, nullptr, 1));
  // A range that would run past the end of the address space.
  EXPECT_FALSE(ZIB_COPYBYTES(reinterpret_cast<void*>(~uintptr_t{0} - 3), &one, 8));
}

TEST(Bytes, Contain) {
  const unsigned char data[] = {1, 2, 0, 200};
  EXPECT_TRUE(ZIB_BYTESCONTAIN(data, 4, 200));
  EXPECT_TRUE(ZIB_BYTESCONTAIN(data, 4, 0));
  // With length 3 the search covers indices 0 to 2, so the 200 at index 3 must not be found.
  EXPECT_FALSE(ZIB_BYTESCONTAIN(data, 3, 200));
  EXPECT_FALSE(ZIB_BYTESCONTAIN(data, 0, 1));
  EXPECT_FALSE(ZIB_BYTESCONTAIN(data, -1, 1));
  EXPECT_FALSE(ZIB_BYTESCONTAIN(nullptr, 4, 1));
}
