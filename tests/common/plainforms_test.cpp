// The plain forms both document viewers share: what a reader sees in place
// of a character the faces lack.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/plainforms.h"

namespace {

// Each case is looked up alone, and two things are checked: whether a form was found, and what the
// caller's text holds afterwards. Found with an empty form differs from not found. The soft hyphen
// 0xAD gives true and "", so it vanishes, while 0x2580 gives false and the caller must decide what
// to show.
TEST(PlainForms, CharactersTheFacesLack) {
  // The code point is a wide signed integer so that values no character can have, such as -1 and
  // 0x110000, can be passed in and must be refused like any other miss.
  struct Case { const char* what; int64_t cp; bool found; std::string plain; };
  // Rows come from the middle of ranges and from their edges: 0x257F, the last box-drawing
  // character, has a form and 0x2580 right after it has none. Numbers from 0x80 to 0x9F are read
  // as Windows-1252 bytes, so 149 (0x95) gives the same "*" as the real bullet 0x2022, and 0x81,
  // which that code page leaves undefined, is a miss. When a form changes in the table, its row
  // here must change too.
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
      {"the last Latin-1 letter", 0xFF, true, "y"},
      {"the first letter of Latin Extended-A", 0x100, true, "A"},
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
      // A symbol's form never reads as a letter that joins the word beside
      // it: a section sign before a heading reads "#Examples", not
      // "SExamples"; a word form stands a space apart.
      {"the section sign", 0xA7, true, "#"},
      {"a mathematical left angle bracket, &lang;", 0x27E8, true, "<"},
      {"a mathematical right angle bracket, &rang;", 0x27E9, true, ">"},
      {"the older left angle bracket", 0x2329, true, "<"},
      {"the older right angle bracket", 0x232A, true, ">"},
      {"a CJK angle bracket", 0x3009, true, ">"},
      {"element of", 0x2208, true, " in "},
      {"the integers", 0x2124, true, "Z"},
      {"the reals", 0x211D, true, "R"},
      {"a south-east arrow", 0x2198, true, "->"},
      {"a south-west arrow", 0x2199, true, "<-"},
      {"a north-west arrow", 0x2196, true, "<-"},
      {"a circled i", 0x24D8, true, "(i)"},
      {"the information source", 0x2139, true, "(i)"},
      {"the warning sign", 0x26A0, true, "(!)"},
      {"a circled one, a listing's callout", 0x2460, true, "(1)"},
      {"a circled ten", 0x2469, true, "(10)"},
      {"a circled eleven", 0x246A, true, "(11)"},
      {"a circled twenty", 0x2473, true, "(20)"},
      // The signs real pages left as "?", one of each family.
      {"not an element of", 0x2209, true, "!in"},
      {"a product", 0x220F, true, "Prod"},
      {"an integral", 0x222B, true, "int"},
      {"a partial derivative", 0x2202, true, "d"},
      {"nabla", 0x2207, true, "del"},
      {"a subset", 0x2282, true, "sub"},
      {"a superset", 0x2283, true, "sup"},
      {"a union", 0x222A, true, "cup"},
      {"an intersection", 0x2229, true, "cap"},
      {"a subset or equal", 0x2286, true, "sube"},
      {"a superset or equal", 0x2287, true, "supe"},
      {"the empty set", 0x2205, true, "{}"},
      {"a white heavy check mark", 0x2705, true, "yes"},
      {"a cross mark", 0x274C, true, "no"},
      {"the open box of a space", 0x2423, true, "_"},
      {"the feminine ordinal indicator", 0xAA, true, "a"},
      {"the masculine ordinal indicator", 0xBA, true, "o"},
      {"a dagger", 0x2020, true, "+"},
      {"a double dagger", 0x2021, true, "++"},
      {"the Windows-1252 dagger byte", 134, true, "+"},
      {"a heavy round-tipped arrow", 0x279C, true, "->"},
      {"superscript four", 0x2074, true, "4"},
      {"superscript nine", 0x2079, true, "9"},
      {"superscript n", 0x207F, true, "n"},
      {"subscript zero", 0x2080, true, "0"},
      {"subscript nine", 0x2089, true, "9"},
      {"black spade suit", 0x2660, true, "S"},
      {"black club suit", 0x2663, true, "C"},
      {"black heart suit", 0x2665, true, "H"},
      {"black diamond suit", 0x2666, true, "D"},
      {"a white square", 0x25A1, true, "[ ]"},
      {"a white circle", 0x25CB, true, "o"},
      {"degrees Celsius", 0x2103, true, "degC"},
      {"a script l, the litre", 0x2113, true, "l"},
      {"a roman numeral four", 0x2163, true, "IV"},
      {"the control picture of escape", 0x241B, true, "ESC"},
      // A private-use character drops out, but the Symbol font's bullet.
      {"the first private-use character", 0xE000, true, ""},
      {"a private-use icon of a page's icon font", 0xF0C9, true, ""},
      {"the Symbol font's bullet", 0xF0B7, true, "*"},
      {"the last private-use character", 0xF8FF, true, ""},
      {"a supplementary private-use character", 0xF0000, true, ""},
      {"the last supplementary private-use character", 0x10FFFD, true, ""},
      {"a noncharacter after it", 0x10FFFE, false, "x"},
      {"a disclosure triangle", 0x25B8, true, ">"},
      {"an open disclosure triangle", 0x25BE, true, "v"},
      {"a long arrow", 0x27F6, true, "-->"},
      {"a long double arrow both ways", 0x27FA, true, "<==>"},
      {"maps to", 0x21A6, true, "|->"},
      {"identical to", 0x2261, true, "=="},
      {"much less than", 0x226A, true, "<<"},
      {"circled plus", 0x2295, true, "(+)"},
      {"the dot operator", 0x22C5, true, "*"},
      {"a ballot box", 0x2610, true, "[ ]"},
      {"a ballot box with a check", 0x2611, true, "[x]"},
      {"the currency sign, where ASCII once had it", 0xA4, true, "$"},
      {"the Kelvin sign", 0x212A, true, "K"},
      {"the angstrom sign", 0x212B, true, "A"},
      {"the numero sign of Cyrillic text", 0x2116, true, "No."},
      {"a black diamond, Doxygen's permalink", 0x25C6, true, "*"},
      {"a white diamond", 0x25C7, true, "*"},
      // The symbols of logic, mathematics and keyboards in technical pages.
      {"not", 0xAC, true, "~"},
      {"and", 0x2227, true, "/\\"},
      {"or", 0x2228, true, "\\/"},
      {"for all", 0x2200, true, "(A)"},
      {"there exists", 0x2203, true, "(E)"},
      {"a square root", 0x221A, true, "sqrt"},
      {"a sum", 0x2211, true, "Sum"},
      {"per mille", 0x2030, true, "o/oo"},
      {"the command key", 0x2318, true, "Cmd-"},
      {"the option key", 0x2325, true, "Opt-"},
      {"the shift key", 0x21E7, true, "Sh-"},
      {"the tab key", 0x21E5, true, "Tab"},
      {"the return key", 0x23CE, true, "RET"},
      {"a return arrow", 0x21B5, true, "RET"},
      {"the erase key", 0x232B, true, "Bksp"},
      {"a combining mark has no form of its own", 0x308, false, "x"},
      {"ASCII is not the table's", 'A', false, "x"},
      {"a letter without a plain form", 0x3B1, false, "x"},
      {"beyond Unicode", 0x110000, false, "x"},
      {"negative", -1, false, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text starts as "x" to show that a miss leaves it untouched, which is why the rows that
    // are not found expect "x". It is set anew for each case, so no form carries over from the row
    // before.
    std::string_view plain = "x";
    // The multiplication sign 0xD7 has "x" as its real form, the same as the starting text, so for
    // that row the returned true is what tells a hit from a miss.
    EXPECT_EQ(PLAINFORM_LOOKUP(c.cp, &plain), c.found);
    EXPECT_EQ(plain, c.plain);
  }
}

// Every form is printable ASCII of at most four bytes (" deg", "(TM)"), so
// that a viewer may put it where the character stood.
TEST(PlainForms, EveryFormIsShortPrintableAscii) {
  // Counts code points, not rows, and includes those whose form is empty; the private-use range
  // 0xE000 to 0xF8FF alone adds 6400. Giving a form to a new character, or taking one away,
  // changes the total, so the number expected at the end must be updated with the table.
  int64_t found = 0;
  // The walk takes every integer up to the last Unicode code point, surrogates and unassigned
  // values included, since the lookup works on plain numbers.
  for (int64_t cp = 0; cp <= 0x10FFFF; ++cp) {
    std::string_view plain;
    if (!PLAINFORM_LOOKUP(cp, &plain)) continue;
    ++found;
    // An empty form passes this check and gives the next loop nothing to test. These are fatal
    // assertions so that a broken table stops at its first bad code point and does not print a
    // failure for each of thousands.
    ASSERT_LE(plain.size(), 4u) << cp;
    // The range test also refuses bytes above 0x7F whether char is signed or not: a signed one is
    // negative and fails the lower bound, an unsigned one fails the upper.
    for (char c : plain) ASSERT_TRUE(c >= 32 && c <= 126) << cp;
  }
  // Every code point of every row: a row out of order would hide rows from
  // the search.
  EXPECT_EQ(found, 139036);
}

// A family of signs has its forms whole: no arrow, operator, enclosed
// number, super- or subscript digit, shape or suit is left without one.
TEST(PlainForms, EveryFamilyIsWhole) {
  struct Family { const char* what; int64_t first, last; };
  // Both ends are included, so the arrows are 112 lookups. The superscripts start at 0x2074
  // because one, two and three live in Latin-1, and the subscripts stop at 0x208E because 0x208F
  // is unassigned.
  const Family families[] = {
      {"arrows", 0x2190, 0x21FF},
      {"mathematical operators", 0x2200, 0x22FF},
      {"enclosed numbers and letters", 0x2460, 0x24FF},
      {"superscript digits and signs", 0x2074, 0x207F},
      {"subscript digits and signs", 0x2080, 0x208E},
      {"roman numerals", 0x2160, 0x217F},
      {"control pictures", 0x2400, 0x2426},
      {"geometric shapes", 0x25A0, 0x25FF},
      {"card suits", 0x2660, 0x2667},
      {"dingbat numbers and arrows", 0x2776, 0x27BF},
      {"private use", 0xE000, 0xF8FF},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.what);
    for (int64_t cp = f.first; cp <= f.last; ++cp) {
      std::string_view plain;
      // Only the presence of a form is asked, so the empty form of a private-use character counts.
      // The check is not fatal, so one run lists every gap in a family, in hexadecimal as Unicode
      // charts write it.
      EXPECT_TRUE(PLAINFORM_LOOKUP(cp, &plain)) << std::hex << "U+" << cp;
    }
  }
}

// The letters a mark may follow, at the first and last code point of each
// of their ranges and one outside either end.
TEST(PlainForms, LetterRangesEndWhereTheyEnd) {
  struct Case { int64_t cp; bool letter; };
  // The signs 0xD7 and 0xF7 sit among the Latin-1 letters and split them into three runs: 0xC0 to
  // 0xD6, 0xD8 to 0xF6, and 0xF8 on to 0x24F. 0x36F and 0x1DFF are combining marks directly before
  // a letter range, so a range begun one too early would take a mark for a letter.
  const Case cases[] = {
      {'@', false},   {'A', true},    {'Z', true},    {'[', false},   {'`', false},   {'a', true},
      {'z', true},    {'{', false},   {0xBF, false},  {0xC0, true},   {0xD6, true},   {0xD7, false},
      {0xD8, true},   {0xF6, true},   {0xF7, false},  {0xF8, true},   {0x24F, true},  {0x250, false},
      {0x36F, false}, {0x370, true},  {0x3FF, true},  {0x400, true},  {0x52F, true},  {0x530, false},
      {0x1DFF, false}, {0x1E00, true}, {0x1FFF, true}, {0x2000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PLAINFORM_ISLETTER(c.cp), c.letter) << std::hex << "U+" << c.cp;
}

// A combining mark drops out after a letter, directly or after other marks
// that did; after anything else it stays for the viewer to show.
TEST(PlainForms, CombiningMarksAfterLetters) {
  // The two lists run in parallel, with one answer for each code point, letters included; a letter
  // itself never drops.
  struct Case { const char* what; std::vector<int64_t> text; std::vector<bool> drops; };
  // Being a letter here does not depend on having a plain form. Greek 0x3B1 has none, yet the mark
  // after it drops; 0xD7 has the form "x", yet the mark after it stays.
  const Case cases[] = {
      {"e and a diaeresis", {'e', 0x308}, {false, true}},
      {"an accented letter and an acute", {0xE9, 0x301}, {false, true}},
      {"a letter and two marks", {'o', 0x323, 0x302}, {false, true, true}},
      {"a Cyrillic letter and a stress mark", {0x438, 0x301}, {false, true}},
      {"a Greek letter and a mark", {0x3B1, 0x313}, {false, true}},
      {"an extended Latin letter and a mark", {0x1EA1, 0x302}, {false, true}},
      {"a mark at the start", {0x308, 'a'}, {false, false}},
      {"a mark after a space", {' ', 0x308}, {false, false}},
      {"a mark after a digit", {'1', 0x20E3}, {false, false}},
      {"a mark after the multiplication sign", {0xD7, 0x301}, {false, false}},
      {"a letter after a dropped mark", {'e', 0x308, 'x', 0x301}, {false, true, false, true}},
      {"the edges of the marks", {'a', 0x36F, 0x1AB0, 0x1DFF, 0x20D0, 0xFE2F}, {false, true, true, true, true, true}},
      {"just outside the marks", {'a', 0x370}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // What came before is carried in this variable, and -1 stands for nothing yet. It must start
    // afresh for each text: the extended Latin case ends on a letter and its dropped mark, and if
    // that carried over, the mark at the start of the next text would drop as well.
    int64_t base = -1;
    std::vector<bool> drops;
    // The calls must follow text order, since each one both reads and updates the base. For 'e',
    // 0x308, 'x', 0x301 the first mark drops after 'e', then 'x' becomes the base and the second
    // drops after it, giving false, true, false, true.
    for (int64_t cp : c.text) drops.push_back(PLAINFORM_DROPSMARK(cp, &base));
    EXPECT_EQ(drops, c.drops);
  }
}

}  // namespace
