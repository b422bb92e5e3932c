#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/core/guialloc.h"
#include "support/guifixture.h"

namespace {

std::string text(size_t n, char c) { return std::string(n, c); }

struct Released {
  GUITEXT T{};
  ~Released() { GUITEXT_RELEASE(T); }
};

// Which writes keep the block: a long text keeps it while the value fits
// and fills at least a quarter of it; a short one takes a new exact block.
TEST(GuiText, BlocksKeptAndTakenAnew) {
  struct Case {
    const char* what;
    size_t first, second;
    bool kept;
    int64_t capacity;  // after the second write
  };
  const Case cases[] = {
      {"short texts take a new block each time", 10, 8, false, 8},
      {"a long text written shorter keeps its block", 8000, 5000, true, 8000 + 1000 + 16},
      {"a long text written much shorter gives it back", 8000, 1000, false, 1000},
      {"a long text grown past its block takes an eighth more", 8000, 9100, false, 9100 + 1137 + 16},
      {"a short text grown long", 100, 4096, false, 4096 + 512 + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Released r;
    ASSERT_TRUE(GUITEXT_ASSIGN(r.T, text(c.first, 'a')));
    const char* block = r.T.BYTES;
    const uint64_t stamp = r.T.STAMP;
    ASSERT_TRUE(GUITEXT_ASSIGN(r.T, text(c.second, 'b')));
    EXPECT_EQ(r.T.BYTES == block, c.kept);
    EXPECT_EQ(r.T.CAPACITY, c.capacity);
    EXPECT_EQ(GUITEXT_VIEW(r.T), text(c.second, 'b'));
    EXPECT_EQ(r.T.BYTES[c.second], '\0');
    EXPECT_GT(r.T.STAMP, stamp);
  }
}

// Every write takes a stamp no other text has; an in-place write is marked
// by a touch.
TEST(GuiText, EveryWriteTakesANewStamp) {
  Released a, b;
  ASSERT_TRUE(GUITEXT_ASSIGN(a.T, "same"));
  ASSERT_TRUE(GUITEXT_ASSIGN(b.T, "same"));
  EXPECT_NE(a.T.STAMP, 0u);
  EXPECT_NE(a.T.STAMP, b.T.STAMP);
  const uint64_t before = a.T.STAMP;
  ASSERT_TRUE(GUITEXT_ASSIGN(a.T, "same"));
  EXPECT_NE(a.T.STAMP, before) << "the same bytes written again are a write";
  const uint64_t touched = a.T.STAMP;
  a.T.BYTES[0] = 'S';
  GUITEXT_TOUCH(a.T);
  EXPECT_GT(a.T.STAMP, touched);
}

// A value taken from the text itself, in a kept block and in a new one.
TEST(GuiText, AValueFromTheTextItself) {
  Released r;
  std::string t;
  for (int i = 0; i < 6000; ++i) t += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(GUITEXT_ASSIGN(r.T, t));
  const char* block = r.T.BYTES;
  ASSERT_TRUE(GUITEXT_ASSIGN(r.T, GUITEXT_VIEW(r.T).substr(1000)));  // kept: the bytes move down
  EXPECT_EQ(r.T.BYTES, block);
  EXPECT_EQ(GUITEXT_VIEW(r.T), t.substr(1000));
  ASSERT_TRUE(GUITEXT_ASSIGN(r.T, GUITEXT_VIEW(r.T).substr(4990)));  // ten bytes: a new block
  EXPECT_EQ(GUITEXT_VIEW(r.T), t.substr(5990));
}

// Reserving keeps the text; a refused block leaves the whole record as it
// was, and so does a refused assignment.
TEST(GuiText, RefusedBlocksChangeNothing) {
  Released r;
  ASSERT_TRUE(GUITEXT_ASSIGN(r.T, text(5000, 'q')));
  ASSERT_TRUE(GUITEXT_RESERVE(r.T, 5600));  // inside the kept block
  EXPECT_EQ(GUITEXT_VIEW(r.T), text(5000, 'q'));
  const GUITEXT before = r.T;
  {
    GUIFAILGUARD guard(0);
    EXPECT_FALSE(GUITEXT_RESERVE(r.T, 20000));
    EXPECT_FALSE(GUITEXT_ASSIGN(r.T, text(30000, 'z')));
  }
  EXPECT_EQ(std::memcmp(&before, &r.T, sizeof before), 0);
  ASSERT_TRUE(GUITEXT_RESERVE(r.T, 20000));
  EXPECT_GE(r.T.CAPACITY, 20000);
  EXPECT_EQ(GUITEXT_VIEW(r.T), text(5000, 'q'));
  EXPECT_FALSE(GUITEXT_RESERVE(r.T, -1));
}

}  // namespace
