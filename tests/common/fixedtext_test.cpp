#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/fixedtext.h"

// A record that came in from outside can carry any length word; what the text
// shows never reaches past its capacity.
TEST(FixedText, DamagedLengthIsClamped) {
  struct Case { const char* what; uint16_t length; size_t shown; };
  const Case cases[] = {
      {"within the text", 3, 3},
      {"exactly the capacity", 16, 16},
      {"one past the capacity", 17, 16},
      {"the largest length word", 65535, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FIXEDTEXT<16> text;
    ASSERT_TRUE(text.SET("ABCDEFGHIJKLMNOP"));
    text.LENGTH = c.length;
    EXPECT_EQ(text.SIZE(), c.shown);
    EXPECT_EQ(text.VIEW(), std::string("ABCDEFGHIJKLMNOP").substr(0, c.shown));
    EXPECT_EQ(text.STR().size(), c.shown);
    EXPECT_FALSE(text.EMPTY());
  }
}

TEST(FixedText, LongerTextIsRefused) {
  FIXEDTEXT<4> text;
  ASSERT_TRUE(text.SET("abcd"));
  EXPECT_FALSE(text.SET("abcde"));
  EXPECT_EQ(text.VIEW(), "abcd");
  ASSERT_TRUE(text.SET("ab"));
  EXPECT_EQ(text.VIEW(), "ab");
  EXPECT_TRUE(FIXEDTEXT<4>{}.EMPTY());
  // Two texts compare by what they show.
  FIXEDTEXT<4> same, other;
  ASSERT_TRUE(same.SET("ab"));
  ASSERT_TRUE(other.SET("abc"));
  EXPECT_TRUE(text == same);
  EXPECT_FALSE(text == other);
  EXPECT_EQ(text.BYTES[2], '\0');  // nothing of the longer text is left after it
  EXPECT_TRUE(text == std::string_view("ab"));
}
