// The HTML character layer: references, UTF-8, the display-safe
// transliteration, white space, the plain-text helpers and the document
// utilities.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/viewers/htmltext.h"
#include "imaging/rasterimage.h"
#include "support/displaysafe.h"
#include "support/guitest.h"

namespace {

// A reference decodes to the character itself in UTF-8, not to its plain form: "&copy;" must give
// the bytes C2 A9, and only the display-safe step tested further down turns them into "(c)". A
// reference that can't be read stays in the text exactly as written, so no input is lost.
TEST(HtmlText, CharacterReferences) {
  // Both texts are std::string because "&#0;" decodes to a single NUL byte. As a C string that
  // expected value would end at once and compare as empty.
  struct Case { const char* what; std::string in, out; };
  // Three rules decide most rows. What follows an unterminated name counts: "&copy" at the end
  // decodes, "&copy=2" does not. A name is taken as written before its letter case is ignored, so
  // "&Eacute;" and "&eacute;" differ while "&EACUTE;" gives the small letter. A number past the
  // last code point stays as text (1114112 is 0x110000), but a surrogate, which UTF-8 can't
  // encode, becomes "?".
  const Case cases[] = {
      {"upper-case name", "&AMP;", "&"},
      {"mixed-case name", "&Amp;", "&"},
      {"unknown name stays", "&ampx;", "&ampx;"},
      {"no semicolon", "AT&T", "AT&T"},
      // A browser reads the legacy names and numeric references without
      // their semicolon, but not before a letter, digit or "=".
      {"a legacy name without its semicolon", "a&nbsp b", "a\xC2\xA0 b"},
      {"another at the end", "&copy", "\xC2\xA9"},
      {"the longest legacy name", "&notin", "&notin"},
      {"a legacy name before punctuation", "&lt.&gt,&amp)", "<.>,&)"},
      {"a legacy name in an address's query", "?a=1&copy=2&reg3", "?a=1&copy=2&reg3"},
      {"a name that is no legacy one", "&hellip x", "&hellip x"},
      {"a decimal reference without its semicolon", "&#169 2024", "\xC2\xA9 2024"},
      {"a hexadecimal one", "&#xA9.", "\xC2\xA9."},
      {"a numeric one before a letter", "&#169x", "&#169x"},
      {"a legacy name with its semicolon far after", "&nbsp and then;", "\xC2\xA0 and then;"},
      {"decimal", "&#65;", "A"},
      {"hexadecimal", "&#x41;", "A"},
      {"capital X is hexadecimal too", "&#X41;", "A"},
      {"empty decimal stays", "&#;", "&#;"},
      {"empty hexadecimal stays", "&#x;", "&#x;"},
      {"beyond U+10FFFF stays", "&#1114112;", "&#1114112;"},
      {"U+10FFFF itself", "&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
      {"a surrogate is ?", "&#xD800;", "?"},
      {"zero is a NUL byte", "&#0;", std::string(1, '\0')},
      {"a sign is no digit", "&#+65;", "&#+65;"},
      {"a ; 16 bytes after the & is read", "&#00000000000065;", "A"},
      {"a ; 17 bytes after the & is read as a browser reads it", "&#000000000000065;", "A"},
      {"so are many more digits", "&#000000000000000000000000065;", "A"},
      {"copy keeps the character", "&copy;", "\xC2\xA9"},
      {"middot keeps the character", "&middot;", "\xC2\xB7"},
      {"deg keeps the character", "5&deg;", "5\xC2\xB0"},
      {"nbsp is the no-break space", "a&nbsp;b", "a\xC2\xA0" "b"},
      {"emsp is an ordinary space", "a&emsp;b", "a b"},
      {"a stray & before a reference", "&&lt;", "&<"},
      {"quotes", "&quot;&apos;", "\"'"},
      {"the standard names", "&para;&eacute;&iuml;&rarr;&sect;", "\xC2\xB6\xC3\xA9\xC3\xAF\xE2\x86\x92\xC2\xA7"},
      {"a standard name as written first", "&Eacute;&eacute;", "\xC3\x89\xC3\xA9"},
      {"a standard name in capitals", "&EACUTE;", "\xC3\xA9"},
      {"two characters for one name", "&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},
      {"the longest standard name", "&CounterClockwiseContourIntegral;", "\xE2\x88\xB3"},
      {"a name longer than any stays", "&CounterClockwiseContourIntegralx;", "&CounterClockwiseContourIntegralx;"},
      {"a sign in capitals", "&TRADE;&Deg;", "\xE2\x84\xA2\xC2\xB0"},
      {"an unknown name of 20 letters stays", "&abcdefghijklmnopqrst;", "&abcdefghijklmnopqrst;"},
  };
  // The trace names the row in a failure message, which is needed because EXPECT_EQ lets the loop
  // go on and several rows may fail in one run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HTMLVIEW_DECODEENTITIES(c.in), c.out);
  }
}

// The input may mix encodings. A valid UTF-8 sequence is one character; a byte that belongs to
// none is read alone as Windows-1252. So ED A0 80, an encoded surrogate, falls apart into an
// accented i, a no-break space and the euro byte, and shows as "i EUR".
TEST(HtmlText, DisplaySafeConversion) {
  struct Case { const char* what; std::string in, out; };
  const Case cases[] = {
      {"copy shows as (c)", HTMLVIEW_DECODEENTITIES("&copy; 2024"), "(c) 2024"},
      {"UTF-8 em dash", "a\xE2\x80\x94" "b", "a-b"},
      {"Windows-1252 em dash", "a\x97" "b", "a-b"},
      {"Latin-1 e acute", "caf\xE9", "cafe"},
      {"UTF-8 e acute", "caf\xC3\xA9", "cafe"},
      {"overlong E0 80 80: each byte alone, 0x80 the euro byte", "\xE0\x80\x80", "aEUREUR"},
      {"surrogate ED A0 80", "\xED\xA0\x80", "i EUR"},
      {"two question marks stay", "ok??", "ok??"},
      {"a pattern's question marks stay", "/etc/rc?.d/[SK]??*", "/etc/rc?.d/[SK]??*"},
      {"the nullish operator stays", "HOST ?? 'localhost'", "HOST ?? 'localhost'"},
      {"an emoji then ?", "\xF0\x9F\x98\x80?", "??"},
      {"? then a letter without a plain form", "?\xCE\xB1", "??"},
      {"a run without plain forms is one ?", "\xCE\xB1\xCE\xB2\xF0\x9F\x98\x80\xE4\xB8\xAD", "?"},
      {"a mark that drops out keeps the run", "\xCE\xB1\xE2\x80\x8B\xCE\xB2", "?"},
      {"a letter ends the run", "\xCE\xB1" "a\xCE\xB2", "?a?"},
      {"zero-width space", "a\xE2\x80\x8B" "b", "ab"},
      {"byte-order mark", "\xEF\xBB\xBF" "a", "a"},
      {"ideographic space", "a\xE3\x80\x80" "b", "a b"},
      {"a NUL byte", std::string("a\0b", 3), "a?b"},
      {"tab, line feed, carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"form feed and vertical tab are ?", "a\f\vb", "a?b"},
      {"truncated sequence at the end", "ab\xC3", "abA"},
      {"lone continuation bytes", "\x81\x8D", "?"},
      {"F4 90 is beyond U+10FFFF", "\xF4\x90\x81\x81", "o?"},
      {"F0 81 is overlong", "\xF0\x81\x81\x81", "d?"},
      {"arrows and quotes", "\xE2\x86\x90\xE2\x86\x92\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x98", "<-->\"\"'"},
      {"ligature letters", "\xC3\x86\xC3\x9F\xC3\xBE", "AEssth"},
      {"multiplication sign", "2\xC3\x97" "3", "2x3"},
      {"Windows-1252 euro and trade mark bytes", "5\x80 X\x99", "5EUR X(TM)"},
      {"a diagram's box keeps its columns",
       "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\xAC\xE2\x94\x80\xE2\x94\x90\n"
       "\xE2\x94\x82" "a\xE2\x94\x82" "b\xE2\x94\x82\n"
       "\xE2\x94\x94\xE2\x94\x80\xE2\x94\xB4\xE2\x94\x80\xE2\x94\x98",
       "+-+-+\n|a|b|\n+-+-+"},
      {"fractions, check mark, ligature", "\xC2\xBD \xC2\xBC \xC2\xBE \xE2\x9C\x94 \xEF\xAC\x81le", "1/2 1/4 3/4 yes file"},
      {"an accented letter beyond Latin-1", "Bori\xC4\x87", "Boric"},
      {"a mapped character after ? keeps both", "?\xC3\xA9", "?e"},
      {"a Sphinx permalink pilcrow drops out", "Heading\xC2\xB6", "Heading"},
      {"a soft hyphen drops out", "hy\xC2\xAD" "phen", "hyphen"},
      {"the Windows-1252 bullet byte", "\x95 item", "* item"},
      {"low quotes and guillemets", "\xE2\x80\x9E" "a\xE2\x80\x9C \xC2\xAB" "b\xC2\xBB", "\"a\" <<b>>"},
      {"a ligature", "\xC5\x93uvre", "oeuvre"},
      {"the euro sign", "5 \xE2\x82\xAC", "5 EUR"},
      {"a letter without a plain form", "\xCE\xB1", "?"},
      // A combining mark after a letter drops out; elsewhere it has none.
      {"e and a combining diaeresis", "e\xCC\x88", "e"},
      {"an accented letter and one more mark", "\xC3\xA9\xCC\x81t\xC3\xA9", "ete"},
      {"a letter and two marks", "e\xCC\xA3\xCC\x82 x", "e x"},
      {"a Cyrillic letter and a stress mark are one ?", "\xD0\xB8\xCC\x81", "?"},
      {"a mark after a space is ?", "a \xCC\x88", "a ?"},
      {"a mark after a digit is ?", "1\xCC\x88", "1?"},
      {"a mark at the start is ?", "\xCC\x88" "a", "?a"},
      {"a mark for symbols after a letter", "x\xE2\x83\x97", "x"},
      {"Doxygen's member permalink", "\xE2\x97\x86\xC2\xA0member()", "* member()"},
      {"the section sign", "\xC2\xA7 5.6", "# 5.6"},
      {"a heading's section-sign permalink", "\xC2\xA7" "Examples", "#Examples"},
      {"angle brackets", "\xE2\x9F\xA8T\xE2\x9F\xA9 \xE2\x8C\xA9" "a\xE2\x8C\xAA", "<T> <a>"},
      {"element of the integers", "n\xE2\x88\x88\xE2\x84\xA4", "n in Z"},
      {"an info mark before a word", "\xE2\x93\x98Note", "(i)Note"},
      {"the currency sign", "\xC2\xA4" "5", "$5"},
      {"the Kelvin sign", "300 \xE2\x84\xAA", "300 K"},
      // An icon font's private-use characters drop out; the Symbol font's
      // bullet, as a word processor exports it, is a bullet.
      {"an icon before a heading", "\xEE\xA0\x80Upgrading", "Upgrading"},
      {"icons beside a link", "\xEF\x83\x89 Menu \xEF\xA3\xBF", " Menu "},
      {"the Symbol font's bullet", "\xEF\x82\xB7 Apples", "* Apples"},
      {"an ordinal indicator", "1\xC2\xAA cifra, 2\xC2\xBA", "1a cifra, 2o"},
      {"a dagger and a double dagger", "a\xE2\x80\xA0 b\xE2\x80\xA1", "a+ b++"},
      {"a superscript and a subscript", "x\xE2\x81\xB4 H\xE2\x82\x82O", "x4 H2O"},
  };
  // Each row is checked for its exact text and for two properties that hold whatever the input
  // was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = HTMLVIEW_DISPLAYSAFETEXT(c.in);
    EXPECT_EQ(out, c.out);
    EXPECT_TRUE(DISPLAYSAFEONLY(out));
    EXPECT_EQ(HTMLVIEW_DISPLAYSAFETEXT(out), out);
  }
}

// A reference and the same character written raw, in UTF-8 or as a
// Windows-1252 byte, show the same plain form.
TEST(HtmlText, AReferenceShowsAsItsCharacterWrittenRaw) {
  // The same reference may appear in several rows with different raw spellings: "&trade;" is
  // paired once with its three UTF-8 bytes and once with the single byte 0x99.
  struct Case { const char* reference; std::string raw; const char* shown; };
  const Case cases[] = {
      {"&deg;", "\xC2\xB0", " deg"},        {"&plusmn;", "\xC2\xB1", "+/-"},   {"&times;", "\xC3\x97", "x"},
      {"&divide;", "\xC3\xB7", "/"},        {"&trade;", "\xE2\x84\xA2", "(TM)"}, {"&trade;", "\x99", "(TM)"},
      {"&euro;", "\xE2\x82\xAC", "EUR"},    {"&euro;", "\x80", "EUR"},         {"&cent;", "\xC2\xA2", "cent"},
      {"&pound;", "\xC2\xA3", "GBP"},       {"&yen;", "\xC2\xA5", "YEN"},       {"&middot;", "\xC2\xB7", "*"},
      {"&laquo;", "\xC2\xAB", "<<"},        {"&raquo;", "\xC2\xBB", ">>"},      {"&copy;", "\xA9", "(c)"},
      {"&frac12;", "\xC2\xBD", "1/2"},      {"&check;", "\xE2\x9C\x93", "yes"}, {"&filig;", "\xEF\xAC\x81", "fi"},
      {"&boxh;", "\xE2\x94\x80", "-"},      {"&boxv;", "\xE2\x94\x82", "|"},   {"&boxvh;", "\xE2\x94\xBC", "+"},
      {"&larrhk;", "\xE2\x86\xA9", "<-"},   {"&bull;", "\x95", "*"},            {"&mdash;", "\x97", "-"},
      {"&sect;", "\xC2\xA7", "#"},         {"&sect;", "\xA7", "#"},            {"&curren;", "\xA4", "$"},
      {"&#9670;", "\xE2\x97\x86", "*"},    {"&diams;", "\xE2\x99\xA6", "D"},
      {"&lang;", "\xE2\x9F\xA8", "<"},    {"&rang;", "\xE2\x9F\xA9", ">"},  {"&isin;", "\xE2\x88\x88", " in "},
      {"&integers;", "\xE2\x84\xA4", "Z"}, {"&searr;", "\xE2\x86\x98", "->"}, {"&swarr;", "\xE2\x86\x99", "<-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    // The reference takes two steps, decoding to UTF-8 and then the conversion, while the raw text
    // below takes only the second. Both must meet in the same form, so an entry in one table that
    // lacks its partner in the other shows up here.
    EXPECT_EQ(HTMLVIEW_DISPLAYSAFETEXT(HTMLVIEW_DECODEENTITIES(c.reference)), c.shown);
    EXPECT_EQ(HTMLVIEW_DISPLAYSAFETEXT(c.raw), c.shown);
  }
}

// Every byte value and every code point up to U+FFFF: the output alphabet,
// at most four bytes a code point, and idempotence.
TEST(HtmlText, DisplaySafeAlphabetForEveryCharacter) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    // The constructor with a length makes a one-byte string even for b = 0, where a C string would
    // be empty and leave NUL untested.
    const std::string out = HTMLVIEW_DISPLAYSAFETEXT(std::string(1, static_cast<char>(b)));
    // ASSERT stops at the first bad value and prints it, so one broken rule does not report
    // hundreds of failures.
    ASSERT_TRUE(DISPLAYSAFEONLY(out)) << b;
    ASSERT_EQ(HTMLVIEW_DISPLAYSAFETEXT(out), out) << b;
  }
  // Code points are passed as numbers rather than as UTF-8 text, which lets the loop include the
  // surrogates D800 to DFFF that valid UTF-8 can't carry.
  for (int64_t cp = 0; cp <= 0xFFFF; ++cp) {
    const std::string_view r = HTMLVIEW_DISPLAYCODEPOINT(cp);
    // The limit is reached by forms such as "(TM)", " deg" and " in ". A longer plain form added
    // to the table fails here.
    ASSERT_LE(r.size(), 4u) << cp;
    ASSERT_TRUE(DISPLAYSAFEONLY(std::string(r))) << cp;
  }
}

// Printable ASCII passes through in runs taken eight bytes at a time: every
// other byte stops a run wherever it stands in the eight, and a combining
// mark after a run reads the run's last letter.
TEST(HtmlText, DisplaySafeRunsStopAtEveryOtherByte) {
  // An empty shown text marks the stop that drops out after a letter. The loop below relies on
  // that to pick the combining mark, so another stop with an empty form would be treated as a mark
  // too.
  struct Stop { const char* what; std::string bytes; std::string shown; };
  const Stop stops[] = {
      {"the last control byte", "\x1F", "?"}, {"delete", "\x7F", "?"},       {"a tab", "\t", "\t"},
      {"a lone byte", "\xE9", "e"},          {"a dash", "\xE2\x80\x94", "-"}, {"a mark", "\xCC\x88", ""},
      {"a line feed", "\n", "\n"},          {"NUL", std::string(1, '\0'), "?"},
  };
  // The texts must be long enough for the largest cut: 17 characters before the stop and 6 after
  // it need 23, and the alphabet up to x has 24.
  const std::string letters = "abcdefghijklmnopqrstuvwx", spaces = "                        ";
  // Lengths 0 to 17 put the stop at each of the eight places in the first and the second group of
  // eight, and at the first two places of the third.
  for (const Stop& stop : stops)
    for (size_t at = 0; at <= 17; ++at)
      for (const std::string* text : {&letters, &spaces}) {
        SCOPED_TRACE(std::string(stop.what) + " after " + std::to_string(at) + (text == &letters ? " letters" : " spaces"));
        // The text after the stop continues where the text before it ended, so with letters a byte
        // skipped or copied twice changes the result. It also proves that the run starts again
        // after the stop.
        const std::string before = text->substr(0, at), after = text->substr(at, 6);
        // A mark after a space, or at the start, stays a "?".
        const std::string shown =
            stop.shown.empty() && (at == 0 || text == &spaces) ? "?" : stop.shown;
        // With nine letters and the mark, "abcdefghi" and "jklmno" join with nothing between them;
        // with nine spaces a "?" stands between the two parts.
        EXPECT_EQ(HTMLVIEW_DISPLAYSAFETEXT(before + stop.bytes + after), before + shown + after);
      }
}

// The values sit on both sides of each change in encoded length: 7F and 80, 7FF and 800, FFFF and
// 10000. For 0x80 the upper bits give C0 + 2 = C2 and the lower six bits give 80 + 0 = 80.
TEST(HtmlText, Utf8AndNumbers) {
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0), std::string(1, '\0'));
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0x7F), "\x7F");
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0x80), "\xC2\x80");
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0x7FF), "\xDF\xBF");
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0x800), "\xE0\xA0\x80");
  // DFFF is the last surrogate. It lies within the three-byte range, so a check of the upper limit
  // alone would let it through.
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0xDFFF), "?");
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0xFFFF), "\xEF\xBF\xBF");
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0x10000), "\xF0\x90\x80\x80");
  EXPECT_EQ(HTMLVIEW_UTF8CODEPOINT(0x110000), "?");

  struct Case { const char* text; int64_t base; bool ok; int64_t value; };
  // The parser accepts values up to the last Unicode code point in either base: 1114111 and 10ffff
  // are the same number, and one more is refused. Empty text, a sign, a leading blank and a digit
  // outside the base are refused as well.
  const Case cases[] = {{"", 10, false, 0},       {"0", 10, true, 0},         {"1114111", 10, true, 1114111},
                        {"1114112", 10, false, 0}, {"10ffff", 16, true, 0x10FFFF}, {"110000", 16, false, 0},
                        {"1a", 10, false, 0},     {"Ff", 16, true, 255},      {"-1", 10, false, 0},
                        {" 1", 10, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The preset is a value that no row expects, so a refused text that still writes to the
    // result, even a zero, is noticed.
    int64_t out = -7;
    EXPECT_EQ(HTMLVIEW_PARSEUNSIGNED(c.text, c.base, &out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : -7);
  }
}

TEST(HtmlText, WhiteSpaceAndPlainText) {
  // White space at both ends goes away altogether and a run inside becomes one space, whatever mix
  // of characters it held.
  EXPECT_EQ(HTMLVIEW_COLLAPSEWHITESPACE("\ta\n\nb "), "a b");
  EXPECT_EQ(HTMLVIEW_COLLAPSEWHITESPACE("     "), "");
  // The vertical tab is not white space in HTML, though the C function isspace counts it, so it
  // must come through unchanged.
  EXPECT_EQ(HTMLVIEW_COLLAPSEWHITESPACE("a\vb"), "a\vb");
  EXPECT_EQ(HTMLVIEW_COLLAPSEWHITESPACE("a\f\r b"), "a b");
  // The cast makes bytes from 128 up negative where char is signed; they must be refused too, or
  // pieces of UTF-8 characters would be taken for blanks.
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(HTMLVIEW_ISWHITESPACE(static_cast<char>(c)), c == 32 || c == 9 || c == 10 || c == 12 || c == 13) << c;
  EXPECT_EQ(HTMLVIEW_TRIMPLAINEND("x \r\n"), "x");
  // Only spaces and line ends are trimmed from the end of plain text; a tab there is kept as
  // content.
  EXPECT_EQ(HTMLVIEW_TRIMPLAINEND("x\t"), "x\t");
  EXPECT_EQ(HTMLVIEW_TRIMPLAINEND("\n\n"), "");
  // The search runs from the left and goes on behind each match: the first two letters become "b"
  // and the third is left over, giving "ba" and not "ab".
  EXPECT_EQ(HTMLVIEW_REPLACEALL("aaa", "aa", "b"), "ba");
  // An empty pattern matches at every position, so it has to be turned away before the search or
  // the loop would not advance.
  EXPECT_EQ(HTMLVIEW_REPLACEALL("abc", "", "x"), "abc");
  EXPECT_EQ(HTMLVIEW_REPLACEALL("a.b.c", ".", "::"), "a::b::c");

  auto d = std::make_unique<HTMLVIEWDATA>();
  // A line end on empty text adds nothing, so the plain text never opens with a blank line.
  HTMLVIEW_APPENDPLAINLINE(d.get());
  EXPECT_EQ(d->PLAINTEXT, "");
  HTMLVIEW_APPENDPLAIN(d.get(), "a");
  HTMLVIEW_APPENDPLAINLINE(d.get());
  // The second call finds the text already at the start of a line and adds nothing. Nested blocks
  // that end together therefore leave one line break.
  HTMLVIEW_APPENDPLAINLINE(d.get());
  EXPECT_EQ(d->PLAINTEXT, "a\n");
  // These calls have no result to compare; the test is that a null record is ignored without a
  // crash.
  HTMLVIEW_APPENDPLAIN(nullptr, "x");
  HTMLVIEW_APPENDPLAINLINE(nullptr);
}

TEST(HtmlText, FirstErrorIsKept) {
  auto d = std::make_unique<HTMLVIEWDATA>();
  HTMLVIEW_SETERROR(d.get(), "first");
  // Later errors often follow from the first, so the earlier message has to survive.
  HTMLVIEW_SETERROR(d.get(), "second");
  EXPECT_EQ(d->LASTERROR, "first");
  HTMLVIEW_SETERROR(nullptr, "ignored");
  // The zeroed widget has no record yet, which must read as null just as a null widget does.
  WIDGET_STRUCT_ w{};
  EXPECT_EQ(HTMLVIEW_DATA(&w), nullptr);
  // The widget only borrows the record. The unique_ptr still frees it, and the widget on the stack
  // is never passed to the destroy function, so it is freed once.
  w.DATA = d.get();
  EXPECT_EQ(HTMLVIEW_DATA(&w), d.get());
  EXPECT_EQ(HTMLVIEW_DATA(nullptr), nullptr);
}

// The smallest GIF: one white pixel.
const uint8_t TEXTPIXELGIF[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                               '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};

using HtmlItems = GuiTest;

// The list with images is freed whole; LeakSanitizer sees what is not.
TEST_F(HtmlItems, DeleteItemsFreesItemsAndImages) {
  // The unique_ptr owns the record alone; the items hang from it as raw pointers and are freed by
  // the call under test.
  auto d = std::make_unique<HTMLVIEWDATA>();
  for (int i = 0; i < 3; ++i) {
    auto* item = new HTMLVIEWITEM();
    // The image goes in the middle, so the walk has to pass from a text item to an image and on to
    // another text item.
    item->KIND = i == 1 ? HTMLVIEW_ITEMIMAGE : HTMLVIEW_ITEMTEXT;
    // A hundred characters are more than the usual in-object string buffer holds, so the text has
    // its own heap block and a missed destructor shows as a leak.
    item->TEXT = std::string(100, 'x');
    if (i == 1) {
      std::string error;
      ASSERT_TRUE(RASTERIMAGE_LOADMEMORY(TEXTPIXELGIF, sizeof(TEXTPIXELGIF), &item->IMAGE, &error)) << error;
    }
    // Each item is appended at the tail, keeping the first and last pointers and the count in
    // step, since all three are checked after the deletion.
    if (d->LASTITEM)
      d->LASTITEM->NEXT = item;
    else
      d->FIRSTITEM = item;
    d->LASTITEM = item;
    ++d->ITEMCOUNT;
  }
  HTMLVIEW_DELETEITEMS(d.get());
  EXPECT_EQ(d->FIRSTITEM, nullptr);
  EXPECT_EQ(d->LASTITEM, nullptr);
  EXPECT_EQ(d->ITEMCOUNT, 0);
  // A second call must find an empty list. If the first had left a pointer behind, this one would
  // free the same items again.
  HTMLVIEW_DELETEITEMS(d.get());
  HTMLVIEW_DELETEITEMS(nullptr);
}

}  // namespace
