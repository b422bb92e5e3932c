// The repair points reading: trimming, the leading integer, pasted blocks
// and overlong numbers.
#include "client/operations/repairpoints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RepairPoints, Table) {
  const struct {
    std::string TEXT;
    int64_t VALUE;
  } cases[] = {
      {"", 0},
      {" 5 ", 5},
      {"abc", 0},
      {"-3", -3},
      {"0", 0},
      {"8", 8},
      {"+4", 4},
      {"4x", 4},
      {"1234567890123456789012345", 2147483647},
      {"-1234567890123456789012345", -2147483648LL},
      {"2147483647", 2147483647},
      {"\t", 0},
      {"\xc3\xa9\xc3\xa9", 0},
      {"5\r\n", 5},
      {"\t7\n", 7},
      {"4\n2", 0},
      {"4\r2", 0},
      {"4|2", 0},
      {"+", 0},
      {"x5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CLIENTPARSEREPAIRPOINTS(c.TEXT), c.VALUE) << '"' << c.TEXT << '"';
}

// What the transporter team dialog makes of each reading with capacity 7:
// only 1 to 7 lets a repair team go.
TEST(RepairPoints, AgainstACapacityOfSeven) {
  for (const char* text : {"", " 5 ", "abc", "-3", "0", "8", "+4", "4x", "99999999999999999999", "4|2", "5\r\n"}) {
    const int64_t points = CLIENTPARSEREPAIRPOINTS(text);
    const bool valid = points >= 1 && points <= 7;
    const std::string t = text;
    EXPECT_EQ(valid, t == " 5 " || t == "+4" || t == "4x" || t == "5\r\n") << '"' << t << '"';
  }
}

}  // namespace
