// The HTML tag scanner: where a tag ends, and its name, attributes and flags.
#include <gtest/gtest.h>

#include <string>

#include "gui/viewers/htmltags.h"

namespace {

TEST(HtmlTags, TagEnd) {
  struct Case { const char* what; std::string source; int64_t start, end; };
  const Case cases[] = {
      {"a plain tag", "<p>", 1, 3},
      {"after text", "ab<br>", 3, 6},
      {"a > in double quotes", "<a title=\"x>y\">", 1, 15},
      {"a > in single quotes", "<a title='x>y'>", 1, 15},
      {"the other quote inside a quote", "<a t=\"it's\">z>", 1, 12},
      {"quotes anywhere, not only after =", "<a \"b>\" c>", 1, 10},
      {"an unterminated quote", "<a title=\"x>y", 1, 0},
      {"no >", "<p", 1, 0},
      {"the start itself is not read", "<>", 1, 2},
      {"a start beyond the source", "<p>", 9, 0},
      {"a start before the source", "<p>", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HTMLVIEW_FINDTAGEND(c.source, c.start), c.end);
  }
}

TEST(HtmlTags, TagInfo) {
  struct Case { const char* what; std::string text, name, attributes; int64_t closing, selfclosing; };
  const Case cases[] = {
      {"self-closing, upper case", "BR/", "br", "", 0, -1},
      {"closing with spaces", "/ p", "p", "", -1, 0},
      {"attributes keep their case", "IMG SRC=x", "img", " SRC=x", 0, 0},
      {"an unquoted value ending in /", "a href=/", "a", " href=", 0, -1},
      {"both flags", "/br/", "br", "", -1, -1},
      {"empty", "", "", "", 0, 0},
      {"spaces only", "   ", "", "", 0, 0},
      {"spaces around", "  p class=x  ", "p", " class=x", 0, 0},
      {"a tab ends the name", "td\tnowrap", "td", "\tnowrap", 0, 0},
      {"a line feed ends the name", "td\nx", "td", "\nx", 0, 0},
      {"a slash ends the name", "a/b", "a", "/b", 0, 0},
      {"a declaration", "!DOCTYPE html", "!doctype", " html", 0, 0},
      {"a space before the self-closing slash", "br /", "br", "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.text, name = "old", attributes = "old";
    int64_t closing = 5, selfclosing = 5;
    HTMLVIEW_TAGINFO(text, name, attributes, closing, selfclosing);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(attributes, c.attributes);
    EXPECT_EQ(closing, c.closing);
    EXPECT_EQ(selfclosing, c.selfclosing);
  }
}

}  // namespace
