// The plain forms both document viewers share: what a reader sees in place
// of a character the faces lack.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/plainforms.h"

namespace {

TEST(PlainForms, CharactersTheFacesLack) {
  struct Case { const char* what; int64_t cp; bool found; std::string plain; };
  const Case cases[] = {
      {"a typographic apostrophe", 0x2019, true, "'"},
      {"double quotes", 0x201C, true, "\""},
      {"an em dash", 0x2014, true, "-"},
      {"a bullet", 0x2022, true, "*"},
      {"the Windows-1252 bullet byte", 149, true, "*"},
      {"an ellipsis", 0x2026, true, "..."},
      {"an arrow", 0x2192, true, "->"},
      {"the euro sign", 0x20AC, true, "EUR"},
      {"the trade mark sign", 0x2122, true, "(TM)"},
      {"the Windows-1252 euro byte", 0x80, true, "EUR"},
      {"the Windows-1252 trade mark byte", 0x99, true, "(TM)"},
      {"an undefined Windows-1252 byte", 0x81, false, "x"},
      {"the degree sign, as its reference reads", 0xB0, true, " deg"},
      {"the multiplication sign", 0xD7, true, "x"},
      {"a vulgar fraction", 0xBD, true, "1/2"},
      {"a letter of Latin Extended-A", 0x107, true, "c"},
      {"a capital with a stroke", 0x141, true, "L"},
      {"a horizontal box line", 0x2500, true, "-"},
      {"a heavy vertical box line", 0x2503, true, "|"},
      {"a box corner", 0x250C, true, "+"},
      {"a box crossing", 0x253C, true, "+"},
      {"a double horizontal box line", 0x2550, true, "="},
      {"the heavy check mark", 0x2714, true, "yes"},
      {"the fi ligature", 0xFB01, true, "fi"},
      {"the ffl ligature", 0xFB04, true, "ffl"},
      {"the arrow for a footnote's way back", 0x21A9, true, "<-"},
      {"the last box-drawing character", 0x257F, true, "|"},
      {"the first block element has none", 0x2580, false, "x"},
      {"an accented letter", 0xE9, true, "e"},
      {"a ligature", 0x153, true, "oe"},
      {"the pilcrow drops out", 0xB6, true, ""},
      {"the soft hyphen drops out", 0xAD, true, ""},
      {"a byte-order mark drops out", 0xFEFF, true, ""},
      {"the last row", 0xFE0F, true, ""},
      {"ASCII is not the table's", 'A', false, "x"},
      {"a letter without a plain form", 0x3B1, false, "x"},
      {"beyond Unicode", 0x110000, false, "x"},
      {"negative", -1, false, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string_view plain = "x";
    EXPECT_EQ(PLAINFORM_LOOKUP(c.cp, &plain), c.found);
    EXPECT_EQ(plain, c.plain);
  }
}

// Every form is printable ASCII of at most four bytes (" deg", "(TM)"), so
// that a viewer may put it where the character stood.
TEST(PlainForms, EveryFormIsShortPrintableAscii) {
  int64_t found = 0;
  for (int64_t cp = 0; cp <= 0x10FFFF; ++cp) {
    std::string_view plain;
    if (!PLAINFORM_LOOKUP(cp, &plain)) continue;
    ++found;
    ASSERT_LE(plain.size(), 4u) << cp;
    for (char c : plain) ASSERT_TRUE(c >= 32 && c <= 126) << cp;
  }
  // Every code point of every row: a row out of order would hide rows from
  // the search.
  EXPECT_EQ(found, 483);
}

}  // namespace
