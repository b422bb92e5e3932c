#include <gtest/gtest.h>

#include "common/worldrecord.h"

// The kind a number stands for: each of the twelve numbers reads as its own
// kind and back, and a number on either side of the family is refused with
// the kind left as it was.
TEST(WorldKind, NumbersReadAsKindsAndBack) {
  for (int64_t number = 0; number < 12; ++number) {
    SCOPED_TRACE(number);
    WORLDKIND kind = number == 0 ? WORLDKIND_CAUSTICNEBULA : WORLDKIND_SHIP;
    ASSERT_TRUE(WORLDKINDFROMNUMBER(number, kind));
    EXPECT_EQ(kind, WORLDKINDLIST[number]);
    EXPECT_EQ(WORLDKINDNUMBER(kind), number);
    EXPECT_TRUE(WORLDKINDISKNOWN(kind));
  }
  EXPECT_EQ(WORLDKINDNUMBER(WORLDKIND_PLANET), 3) << "the number the files carry for a planet";
  EXPECT_EQ(WORLDKINDNUMBER(WORLDKIND_CAUSTICNEBULA), 11);
  for (const int64_t number : {int64_t{-1}, int64_t{12}, int64_t{255}, INT64_MIN, INT64_MAX}) {
    SCOPED_TRACE(number);
    WORLDKIND kind = WORLDKIND_PLANET;
    EXPECT_FALSE(WORLDKINDFROMNUMBER(number, kind));
    EXPECT_EQ(kind, WORLDKIND_PLANET);
  }
}
