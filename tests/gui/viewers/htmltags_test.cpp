// The HTML tag scanner: where a tag ends, its name, attributes and flags,
// and what the engine does with a name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gui/viewers/htmltags.h"

namespace {

// Positions are 1-based here: the start is where the "<" stands and the result is where the
// closing ">" stands, so "ab<br>" from 3 gives 6. Since 0 can never be a position, it reports both
// a tag without an end and a start outside the source.
TEST(HtmlTags, TagEnd) {
  struct Case { const char* what; std::string source; int64_t start, end; };
  // In the meta case the value opened at 12 closes at the quote at 23, although that one was meant
  // to open the next value. The quote at 25 follows a "b" and not a "=", so it opens nothing and
  // the ">" at 26 ends the tag. Without that rule the scan would run on into the title.
  const Case cases[] = {
      {"a plain tag", "<p>", 1, 3},
      {"after text", "ab<br>", 3, 6},
      {"a > in double quotes", "<a title=\"x>y\">", 1, 15},
      {"a > in single quotes", "<a title='x>y'>", 1, 15},
      {"the other quote inside a quote", "<a t=\"it's\">z>", 1, 12},
      // A quote opens a value only after its "=", as a browser reads a tag.
      {"a quote not after =", "<a \"b>\" c>", 1, 6},
      {"a quote after = and spaces", "<a t = \"b>\">", 1, 12},
      {"a quote inside an unquoted value", "<a t=x\"y>z\">", 1, 9},
      {"a value's missing closing quote ends at the next quote",
       "<meta name=\"a content=\"b\"><title>T</title>", 1, 26},
      {"a declaration ends at its first >", "<!DOCTYPE x \"a>b\">", 1, 15},
      {"a processing instruction too", "<?x a='>'?>", 1, 8},
      {"an end tag with no letter is a declaration", "</ a='>'>", 1, 7},
      {"a declaration without its >", "<!x", 1, 0},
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
  // The text is what stands between "<" and ">". Flags are -1 for set and 0 for clear. Attributes
  // keep their leading white space and lose what trails.
  struct Case { const char* what; std::string text, name, attributes; int64_t closing, selfclosing; };
  // A final slash is taken off before the rest is split, whatever precedes it: "a href=/"
  // therefore loses its value's only character and counts as self-closing. In "br /" the space
  // left behind by the slash goes too, so the attributes are empty.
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
    // The outputs start with values that no case expects, so a call that leaves one of them
    // unwritten, for instance on empty text, fails instead of passing by luck.
    std::string text = c.text, name = "old", attributes = "old";
    int64_t closing = 5, selfclosing = 5;
    HTMLVIEW_TAGINFO(text, name, attributes, closing, selfclosing);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(attributes, c.attributes);
    EXPECT_EQ(closing, c.closing);
    EXPECT_EQ(selfclosing, c.selfclosing);
  }
}


// Every name the engine knows, with its kind, written out here rather than
// taken from the engine's table.
struct KNOWNTAG { const char* NAME; int64_t KIND; };
// Names must be in lower case and begin with a letter, because the tests below derive an
// upper-case variant from the first character. A name of one to three letters or digits that the
// engine knows but this table lacks fails KindOfEveryOtherName.
const KNOWNTAG KNOWNTAGS[] = {
    {"script", HTMLVIEW_TAGSCRIPT}, {"style", HTMLVIEW_TAGSTYLE}, {"template", HTMLVIEW_TAGTEMPLATE},
    {"svg", HTMLVIEW_TAGSVG}, {"head", HTMLVIEW_TAGHEAD}, {"title", HTMLVIEW_TAGTITLE}, {"body", HTMLVIEW_TAGBODY},
    {"div", HTMLVIEW_TAGDIV}, {"table", HTMLVIEW_TAGTABLE}, {"thead", HTMLVIEW_TAGTABLESECTION},
    {"tbody", HTMLVIEW_TAGTABLESECTION}, {"tfoot", HTMLVIEW_TAGTABLESECTION}, {"caption", HTMLVIEW_TAGTABLESECTION},
    {"colgroup", HTMLVIEW_TAGTABLESECTION}, {"col", HTMLVIEW_TAGTABLESECTION}, {"tr", HTMLVIEW_TAGTABLEROW},
    {"td", HTMLVIEW_TAGTABLECELL}, {"th", HTMLVIEW_TAGTABLECELL}, {"img", HTMLVIEW_TAGIMAGE},
    {"br", HTMLVIEW_TAGBREAK}, {"hr", HTMLVIEW_TAGRULE}, {"frame", HTMLVIEW_TAGFRAME}, {"iframe", HTMLVIEW_TAGFRAME},
    {"canvas", HTMLVIEW_TAGEMBEDDED}, {"object", HTMLVIEW_TAGEMBEDDED}, {"embed", HTMLVIEW_TAGEMBEDDED},
    {"p", HTMLVIEW_TAGBLOCK}, {"center", HTMLVIEW_TAGBLOCK}, {"blockquote", HTMLVIEW_TAGBLOCK},
    {"h1", HTMLVIEW_TAGBLOCK}, {"h2", HTMLVIEW_TAGBLOCK}, {"h3", HTMLVIEW_TAGBLOCK}, {"h4", HTMLVIEW_TAGBLOCK},
    {"h5", HTMLVIEW_TAGBLOCK}, {"h6", HTMLVIEW_TAGBLOCK}, {"pre", HTMLVIEW_TAGBLOCK}, {"ul", HTMLVIEW_TAGLIST},
    {"ol", HTMLVIEW_TAGLIST}, {"li", HTMLVIEW_TAGLISTITEM}, {"dl", HTMLVIEW_TAGDEFINITION},
    {"dt", HTMLVIEW_TAGDEFINITION}, {"dd", HTMLVIEW_TAGDEFINITION}, {"header", HTMLVIEW_TAGSEMANTIC},
    {"main", HTMLVIEW_TAGSEMANTIC}, {"section", HTMLVIEW_TAGSEMANTIC}, {"article", HTMLVIEW_TAGSEMANTIC},
    {"aside", HTMLVIEW_TAGSEMANTIC}, {"footer", HTMLVIEW_TAGSEMANTIC}, {"nav", HTMLVIEW_TAGSEMANTIC},
    {"details", HTMLVIEW_TAGSEMANTIC}, {"figure", HTMLVIEW_TAGSEMANTIC}, {"address", HTMLVIEW_TAGSEMANTIC},
    {"figcaption", HTMLVIEW_TAGSEMANTIC}, {"summary", HTMLVIEW_TAGSEMANTIC}, {"b", HTMLVIEW_TAGINLINE},
    {"strong", HTMLVIEW_TAGINLINE}, {"u", HTMLVIEW_TAGINLINE}, {"ins", HTMLVIEW_TAGINLINE}, {"i", HTMLVIEW_TAGINLINE},
    {"em", HTMLVIEW_TAGINLINE}, {"small", HTMLVIEW_TAGINLINE}, {"big", HTMLVIEW_TAGINLINE},
    {"code", HTMLVIEW_TAGINLINE}, {"tt", HTMLVIEW_TAGINLINE}, {"kbd", HTMLVIEW_TAGINLINE}, {"samp", HTMLVIEW_TAGINLINE},
    {"a", HTMLVIEW_TAGINLINE}, {"font", HTMLVIEW_TAGINLINE}, {"span", HTMLVIEW_TAGINLINE}, {"mark", HTMLVIEW_TAGINLINE},
    {"s", HTMLVIEW_TAGINLINE}, {"del", HTMLVIEW_TAGINLINE}, {"sub", HTMLVIEW_TAGINLINE}, {"sup", HTMLVIEW_TAGINLINE},
    {"q", HTMLVIEW_TAGINLINE}, {"cite", HTMLVIEW_TAGINLINE}, {"abbr", HTMLVIEW_TAGINLINE},
    {"time", HTMLVIEW_TAGINLINE}, {"data", HTMLVIEW_TAGINLINE}, {"var", HTMLVIEW_TAGINLINE}, {"dfn", HTMLVIEW_TAGINLINE},
    {"bdi", HTMLVIEW_TAGINLINE}, {"bdo", HTMLVIEW_TAGINLINE},
};

// Compares whole names one after another, lengths included, so a "b" followed by a zero byte does
// not match "b". Being a plain search, it shares no slots between names and can serve as the
// expected answer.
int64_t knownKind(std::string_view name) {
  for (const KNOWNTAG& t : KNOWNTAGS)
    if (name == t.NAME) return t.KIND;
  return HTMLVIEW_TAGOTHER;
}

TEST(HtmlTags, KindOfEveryKnownName) {
  for (const KNOWNTAG& t : KNOWNTAGS) {
    SCOPED_TRACE(t.NAME);
    EXPECT_EQ(HTMLVIEW_TAGKIND(t.NAME), t.KIND);
  }
}

// A name that shares a known name's slot is told apart by the name itself:
// every name of one to three letters and digits, each known name with a
// letter more or less, and names of other forms.
TEST(HtmlTags, KindOfEveryOtherName) {
  // Lengths one to three over these 36 characters make 36 + 1296 + 46656 = 47988 names.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<std::string> names;
  for (char a : alphabet) {
    names.emplace_back(1, a);
    for (char b : alphabet) {
      // The braces build a string of the listed characters; parentheses would read the first as a
      // repeat count.
      names.push_back(std::string{a, b});
      for (char c : alphabet) names.push_back(std::string{a, b, c});
    }
  }
  // A variant may itself be a known name: "thead" without its first letter is "head". That is why
  // the expected kind is looked up for each name below and not assumed to be HTMLVIEW_TAGOTHER.
  // One-letter names yield the empty string here.
  for (const KNOWNTAG& t : KNOWNTAGS) {
    const std::string name = t.NAME;
    names.push_back(name + "x");
    names.push_back(name.substr(1));
    names.push_back(name.substr(0, name.size() - 1));
    std::string upper = name;
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    names.push_back(upper);  // names reach the look-up in lower case
  }
  for (const char* other : {"", "!doctype", "?xml", "blockquotes", "figcaptions", "h7"}) names.emplace_back(other);
  names.emplace_back(4096, 'b');
  // The explicit length keeps the zero byte in the name; built from the literal alone, the string
  // would end at "b".
  names.push_back(std::string("b\0", 2));
  int64_t known = 0;
  for (const std::string& name : names) {
    // Cut to 16 characters so that the name of 4096 letters does not flood a failure message.
    SCOPED_TRACE(name.substr(0, 16));
    const int64_t kind = knownKind(name);
    known += kind != HTMLVIEW_TAGOTHER;
    // Stops at the first mismatch, since a broken look-up could otherwise report thousands of
    // names.
    ASSERT_EQ(HTMLVIEW_TAGKIND(name), kind);
  }
  // Guards against a loop that compares nothing but unknown names. The table has 42 names of up to
  // three characters, all of which the generated names include, so the bound leaves some room for
  // change.
  EXPECT_GT(known, 30);  // the short known names were among them
}

// Where a comment ends, 0-based, just past its end.
TEST(HtmlTags, CommentEnd) {
  struct Case { const char* what; std::string source; size_t end; };
  // The dashes of the opening may also serve the closing, hence "<!-->" ends at 5. In "--->" the
  // last two of the three dashes close the comment, giving 16.
  const Case cases[] = {
      {"a comment", "<!-- a -->b", 10},
      {"an empty one", "<!---->b", 7},
      {"abruptly closed", "<!-->b", 5},
      {"abruptly closed after a dash", "<!--->b", 6},
      {"closed by --!>", "<!-- a --!>b", 11},
      {"dashes inside", "<!-- a -- b --->c", 16},
      {"a > alone does not close it", "<!-- a > b -->", 14},
      {"unterminated", "<!-- a --", std::string::npos},
      {"nothing after the opening", "<!--", std::string::npos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The end is only asked for where a comment really opens, so a failure here ends the test
    // before the second call.
    ASSERT_TRUE(HTMLVIEW_OPENSCOMMENT(c.source, 0));
    EXPECT_EQ(HTMLVIEW_COMMENTEND(c.source, 0), c.end);
  }
  EXPECT_FALSE(HTMLVIEW_OPENSCOMMENT("<!-x", 0));
  // The source ends before the second dash, so the check has to cope with fewer than four
  // characters.
  EXPECT_FALSE(HTMLVIEW_OPENSCOMMENT("<!-", 0));
}

// A "<" opens markup only before a letter, "/", "!" or "?".
TEST(HtmlTags, WhatOpensMarkup) {
  // Both offsets are 0-based, and the search includes the character at the starting offset.
  struct Case { std::string source; size_t from, found; };
  // In "<<b>" the first "<" is followed by another and stays text, so the result is 1. A "</" at
  // the very end still counts, as the slash alone decides, while a "<" with nothing after it does
  // not.
  const Case cases[] = {
      {"<p>", 0, 0},         {"a < b <i>", 0, 6}, {"i<=n</a>", 0, 4}, {"<!x>", 0, 0},
      {"<?x?>", 0, 0},       {"<1 <2", 0, std::string::npos},           {"x<", 0, std::string::npos},
      {"<<b>", 0, 1},        {"<a><b>", 1, 3},    {"</", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(HTMLVIEW_FINDMARKUP(c.source, c.from), c.found);
  }
}

}  // namespace
