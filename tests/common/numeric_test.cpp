#include <gtest/gtest.h>

#include <tuple>

#include "common/ascii.h"
#include "common/numeric.h"

TEST(Numeric, RoundsHalvesToEven) {
  struct Case { double x; int64_t expected; };
  const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                        {13.6, 14}, {13.4, 13}, {40.5, 40}, {40.6, 41}, {-40.6, -41}};
  for (const Case& c : cases) EXPECT_EQ(VDROUNDEVEN(c.x), c.expected) << c.x;
}

TEST(Numeric, CheckedRounding) {
  int64_t out = 5;
  EXPECT_TRUE(VDROUNDEVENCHECKED(32767.4, 0, 32767, &out));
  EXPECT_EQ(out, 32767);
  out = 5;
  EXPECT_FALSE(VDROUNDEVENCHECKED(32767.6, 0, 32767, &out));
  EXPECT_FALSE(VDROUNDEVENCHECKED(std::nan(""), 0, 32767, &out));
  EXPECT_FALSE(VDROUNDEVENCHECKED(HUGE_VAL, 0, 32767, &out));
  EXPECT_EQ(out, 5);
  // The low end as the high one: a rounding onto it fits, one below does not.
  EXPECT_TRUE(VDROUNDEVENCHECKED(-0.4, 0, 32767, &out));
  EXPECT_EQ(out, 0);
  out = 5;
  EXPECT_FALSE(VDROUNDEVENCHECKED(-0.6, 0, 32767, &out));
  EXPECT_EQ(out, 5);
}

TEST(Numeric, CheckedArithmetic) {
  int64_t out = 0;
  EXPECT_TRUE(VDMULCHECKED(2147483647, 2147483647, &out));
  EXPECT_FALSE(VDMULCHECKED(INT64_MAX, 2, &out));
  EXPECT_FALSE(VDADDCHECKED(INT64_MAX, 1, &out));
  EXPECT_TRUE(VDADDCHECKED(INT64_MIN, INT64_MAX, &out));
  EXPECT_EQ(out, -1);
}

TEST(Ascii, UpperAndTrimAreByteSafe) {
  EXPECT_EQ(VDUPPER(VDTRIM(" \tkbb \r\n")), "KBB");
  EXPECT_EQ(VDUPPER("svc-cutter"), "SVC-CUTTER");
  const std::string utf8 = "\xC3\xA9z";  // e-acute then z: the UTF-8 bytes stay
  EXPECT_EQ(VDUPPER(utf8), "\xC3\xA9Z");
  EXPECT_EQ(VDTRIM("   "), "");
  // Both ends of each letter range change case; the bytes beside them do not.
  EXPECT_EQ(VDUPPER("`az{"), "`AZ{");
  for (const auto& [from, upper, lower] : {std::tuple{'a', 'A', 'a'}, std::tuple{'z', 'Z', 'z'}, std::tuple{'A', 'A', 'a'},
                                           std::tuple{'Z', 'Z', 'z'}, std::tuple{'`', '`', '`'}, std::tuple{'{', '{', '{'},
                                           std::tuple{'@', '@', '@'}, std::tuple{'[', '[', '['}}) {
    EXPECT_EQ(VDASCIIUPPER(from), upper) << from;
    EXPECT_EQ(VDASCIILOWER(from), lower) << from;
  }
  // Trimming takes exactly space, tab, CR and LF.
  EXPECT_EQ(VDTRIM("\v\f x \v"), "\v\f x \v");
}
