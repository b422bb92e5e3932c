// The table of standard character references: its search reaches both ends
// of the sorted table and finds nothing beyond them.
#include <gtest/gtest.h>

#include <string>

#include "gui/viewers/htmlinternal.h"

namespace {

TEST(HtmlEntities, TheSearchReachesBothEndsOfTheTable) {
  struct Case { const char* what; const char* name; const char* text; };
  const Case cases[] = {
      {"the first entry", "AElig", "\xC3\x86"},
      {"the second entry", "AMP", "&"},
      {"the entry before the last", "zwj", "\xE2\x80\x8D"},
      {"the last entry", "zwnj", "\xE2\x80\x8C"},
      {"a name before the first", "AEli", nullptr},
      {"a name after the last", "zwnjz", nullptr},
      {"the first name in another case", "aelig", "\xC3\xA6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* found = htmlStandardReference(c.name);
    if (c.text == nullptr) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), c.text);
  }
}

}  // namespace
