#include "common/codenumber.h"

#include <gtest/gtest.h>

namespace {

enum class SAMPLECODE : int32_t { SAMPLELOW = -2, SAMPLEZERO = 0, SAMPLEHIGH = 3 };

}  // namespace

// A number inside the run becomes its code; one outside it is refused and
// leaves the code as it was, the numbers just past either end among them.
TEST(CodeNumber, TakesTheRunAndRefusesTheRest) {
  struct Case { int64_t number; bool ok; };
  const Case cases[] = {{-3, false}, {-2, true}, {0, true}, {1, true}, {3, true}, {4, false}, {INT64_MIN, false},
                        {int64_t{1} << 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    SAMPLECODE code = SAMPLECODE::SAMPLEZERO;
    ASSERT_EQ(CODEFROMNUMBER(c.number, SAMPLECODE::SAMPLELOW, SAMPLECODE::SAMPLEHIGH, code), c.ok);
    EXPECT_EQ(CODENUMBER(code), c.ok ? c.number : 0);
  }
  static_assert(CODENUMBER(SAMPLECODE::SAMPLELOW) == -2);
}
