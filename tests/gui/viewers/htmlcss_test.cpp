// Attributes, colours and the CSS subset of the HTML viewer.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "gui/viewers/htmlcss.h"

namespace {

// Hands short strings straight to the HTML viewer's attribute, colour, stylesheet, selector and
// length functions and compares what they return or store, without laying out a page.
// HTMLVIEW_PARSESTYLESHEET fills CSSRULES and CSSRULECOUNT in an HTMLVIEWDATA, and
// HTMLVIEW_GETCSSVALUE then reads a property from a stored rule's declarations. A record can be
// parsed into again, since each parse replaces the rules of the one before. Lengths are taken in a
// width of 200 and a face height of 13, from which the percent and em results follow. The last
// test changes the process's numeric locale and has to set it back.
TEST(HtmlCss, Attributes) {
  struct Case { const char* what; std::string attributes, name; bool found; std::string value; };
  const Case cases[] = {
      {"unquoted", " src=a.png alt='A B'", "src", true, "a.png"},
      {"single quotes", " src=a.png alt='A B'", "alt", true, "A B"},
      {"the wanted name in any case", " src=a.png alt='A B'", "ALT", true, "A B"},
      {"the written name in any case", " ALT=x", "alt", true, "x"},
      {"an unquoted value keeps its slashes", " href=docs/x.html", "href", true, "docs/x.html"},
      {"an unquoted src keeps its folder", " src=img/pipe.gif alt=x", "src", true, "img/pipe.gif"},
      {"an unquoted address keeps its path", " href=http://a.example/b/", "href", true, "http://a.example/b/"},
      {"a quoted value keeps the path", " href=\"docs/x.html\"", "href", true, "docs/x.html"},
      {"the first of two wins", " a=1 a=2", "a", true, "1"},
      {"without = the value is empty", " nowrap", "nowrap", true, ""},
      {"an unterminated quote runs to the end", " title=\"a b c", "title", true, "a b c"},
      {"a reference is decoded", " title='R&amp;D'", "title", true, "R&D"},
      {"spaces around =", " width = 40 ", "width", true, "40"},
      {"missing", " src=a.png", "alt", false, ""},
      {"a name is not a prefix", " alternative=x", "alt", false, ""},
      {"a value is not a name", " title=alt", "alt", false, ""},
      {"a quoted value is not a name", " title='alt x'", "x", false, ""},
      {"empty text", "", "a", false, ""},
      {"slashes between attributes", "/a /b=2", "b", true, "2"},
      {"a slash after a value is part of it", " a=1/b=2", "a", true, "1/b=2"},
      {"so no attribute starts there", " a=1/b=2", "b", false, ""},
      {"a name right after a closing quote", " a=\"1\"b=2", "b", true, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled beforehand because a missing attribute must empty the output: the rows with found
    // false expect "", not "stale".
    std::string value = "stale";
    EXPECT_EQ(HTMLVIEW_FINDATTRIBUTE(c.attributes, c.name, &value), c.found);
    EXPECT_EQ(value, c.value);
    // The value alone cannot tell a missing attribute from one without a value: " nowrap" and an
    // absent name both give "". Only the found result and HTMLVIEW_HASATTRIBUTE separate them.
    EXPECT_EQ(HTMLVIEW_GETATTRIBUTE(c.attributes, c.name), c.value);
    EXPECT_EQ(HTMLVIEW_HASATTRIBUTE(c.attributes, c.name), c.found);
  }
}

TEST(HtmlCss, Colours) {
  struct Case { const char* text; bool ok; uint32_t colour; };
  // Colours are 0xAARRGGBB with full alpha. A short form doubles each digit, so #abc becomes AA,
  // BB, CC. A name has the viewer's own shade: red is C00000, not the FF0000 that #f00 would
  // spell. Four digits, a bad digit at the end or a missing # reject the whole text.
  const Case cases[] = {
      {"#fff", true, 0xFFFFFFFFu},    {"#FFFFFF", true, 0xFFFFFFFFu}, {" White ", true, 0xFFFFFFFFu},
      {"#abc", true, 0xFFAABBCCu},    {"#123456", true, 0xFF123456u}, {"red", true, 0xFFC00000u},
      {"blue", true, 0xFF0000C0u},    {"grey", true, 0xFF808080u},    {"GRAY", true, 0xFF808080u},
      {"teal", true, 0xFF008080u},    {"\n#000\t", true, 0xFF000000u}, {"#ffff", false, 0},
      {"#ggg", false, 0},             {"fff", false, 0},              {"#", false, 0},
      {"orange", false, 0},           {"", false, 0},                 {"#12345g", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A marker that no row expects as a colour. Unlike the attribute lookup, a rejected colour
    // must leave the caller's value as it was, so a default set before the call survives.
    uint32_t out = 0x12345678u;
    EXPECT_EQ(HTMLVIEW_PARSECOLOR(c.text, &out), c.ok);
    EXPECT_EQ(out, c.ok ? c.colour : 0x12345678u);
  }
}

// Lists the stored selectors in sheet order. CSSRULECOUNT bounds the read, because entries past it
// are not part of the parsed sheet.
std::vector<std::string> selectors(const HTMLVIEWDATA& d) {
  std::vector<std::string> out;
  for (int64_t i = 0; i < d.CSSRULECOUNT; ++i) out.push_back(d.CSSRULES[i].SELECTOR);
  return out;
}

TEST(HtmlCss, StylesheetRules) {
  struct Case { const char* what; std::string css; std::vector<std::string> stored; };
  // A rule is stored once for each selector of its comma list, so "h1, .note, #top" takes three
  // entries. Each piece is judged alone: in ".toc dt, h3" the first has a combinator and is
  // dropped while h3 stays. Being stored does not mean being used: p.x is kept here, yet
  // HTMLVIEW_CSSSELECTORMATCHES refuses it.
  const Case cases[] = {
      {"a selector list", "h1, .note, #top { color: navy }", {"h1", ".note", "#top"}},
      {"pseudo-classes are dropped", "a:hover { color: red }", {}},
      {"the universal selector is dropped", "* { margin: 0 }", {}},
      {"a compound alone is kept", "p.x { }", {"p.x"}},
      {"a combinator leaves the rule out", "div > p.x { }", {}},
      {"descendants, children and siblings are left out",
       "div p {x:y} ul > li {x:y} h1 + p {x:y} a ~ b {x:y} .authorgroup div {x:y} em {x:y}", {"em"}},
      {"one selector of a list with a combinator", ".toc dt, h3 {x:y}", {"h3"}},
      {"an at-rule statement before a rule", "@import url(a.css);\np {x:y}", {"p"}},
      {"a comment holding a comma", "/* a, b */ p {x:y}", {"p"}},
      {"the rule after an at-rule's block", "@media print { p {x:y} } h1 {x:y}", {"h1"}},
      {"lower case", "H1.Big {x:y}", {"h1.big"}},
      {"line breaks of joined sheets", "p {x:y}\n\nh2\n{x:y}\r\n\f.n\t{x:y}", {"p", "h2", ".n"}},
      {"a trailing comma", "a, b, { x:y }", {"a", "b"}},
      {"an empty piece", "a,,b {x:y}", {"a", "b"}},
      {"no closing brace", "a {x:y", {}},
      {"a comment joins the selector", "/* c */ p {x:y}", {"p"}},
      {"a combinator at the end", "div > {x:y}", {}},
      {"every rule of a print block", "@media print { p {x:y} a { color: red } } h1 {x:y}", {"h1"}},
      {"blocks nested in an at-rule", "@supports (a: b) { @media print { p {x:y} } a {x:y} } em {x:y}", {"em"}},
      {"a block-less at-rule with a string", "@charset \"{\"; @import 'a;b.css'; p {x:y}", {"p"}},
      {"a font face", "@font-face { font-family: X; src: url(x.woff) } p {x:y}", {"p"}},
      {"a comment holding braces before a rule", "/* a { } */ p {x:y}", {"p"}},
      {"a comment holding a brace inside a block", "p { /* } */ x:y } em {x:y}", {"p", "em"}},
      {"a brace inside a string", "p { content: \"}\" } em {x:y}", {"p", "em"}},
      {"a comment inside an at-rule block", "@media print { /* } */ a {x:y} } em {x:y}", {"em"}},
      {"an at-rule block never closed", "p {x:y} @media print { a {x:y}", {"p"}},
      {"a stray closing brace", "} p {x:y}", {"p"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each row, so rules left by an earlier row cannot stand in for ones this
    // sheet should have produced.
    auto d = std::make_unique<HTMLVIEWDATA>();
    HTMLVIEW_PARSESTYLESHEET(d.get(), c.css);
    EXPECT_EQ(selectors(*d), c.stored);
    // The source text is kept whole, including comments and the rules that were not stored.
    EXPECT_EQ(d->STYLESHEET, c.css);
  }
  auto d = std::make_unique<HTMLVIEWDATA>();
  HTMLVIEW_PARSESTYLESHEET(d.get(), "h1, .note { color: navy ; } ");
  // An ASSERT, since the next line reads entry 1.
  ASSERT_EQ(d->CSSRULECOUNT, 2);
  // Only the white space at the block's two ends is trimmed; the space before the semicolon and
  // the semicolon itself stay.
  EXPECT_EQ(d->CSSRULES[1].DECLARATIONS, "color: navy ;");
  // A comment before a property is no part of its name, and a brace in a
  // comment or a string ends no block.
  for (const char* sheet : {"p { /* the text */ color: navy }", "p { /* } */ color: navy } em {x:y}",
                            "p { content: \"}\"; color: navy } em {x:y}"}) {
    SCOPED_TRACE(sheet);
    HTMLVIEW_PARSESTYLESHEET(d.get(), sheet);
    // The first sheet stores one rule and the other two also store em, so the count is only
    // bounded from below.
    ASSERT_GE(d->CSSRULECOUNT, 1);
    EXPECT_EQ(d->CSSRULES[0].SELECTOR, "p");
    // Read through the lookup and not compared with DECLARATIONS, so it does not matter whether
    // the comment is removed on storing or on reading.
    EXPECT_EQ(HTMLVIEW_GETCSSVALUE(d->CSSRULES[0].DECLARATIONS, "color"), "navy");
  }
}

// The end of the Node.js API pages' style.css (assets/style.css), cut down:
// a feature query, then the print block, then a rule for the screen. Only
// the last one is the screen's.
TEST(HtmlCss, ThePrintBlockOfARealSheetStaysOffScreen) {
  // The print block holds rules with braces of their own, so skipping it has to count depth.
  // Ending at the first closing brace would let #column2.interior, h1 and the red a rule through
  // as screen rules.
  const std::string sheet =
      "@supports (aspect-ratio: 1 / 1) {\n  .js-flavor-toggle {\n    height: 1.5em;\n  }\n}\n\n"
      "@media print {\n  html {\n    height: auto;\n    font-size: .75em;\n  }\n"
      "  #column2.interior {\n    display: none;\n  }\n  h1 {\n    font-size: 2rem;\n  }\n"
      "  .api_stability a {\n    text-decoration: none;\n  }\n  a {\n    color: red;\n  }\n}\n"
      "code {\n  padding: 1px 3px;\n}\n";
  auto d = std::make_unique<HTMLVIEWDATA>();
  HTMLVIEW_PARSESTYLESHEET(d.get(), sheet);
  EXPECT_EQ(selectors(*d), std::vector<std::string>{"code"});
  ASSERT_EQ(d->CSSRULECOUNT, 1);
  EXPECT_EQ(d->CSSRULES[0].DECLARATIONS, "padding: 1px 3px;");
}

TEST(HtmlCss, StoreLimits) {
  auto d = std::make_unique<HTMLVIEWDATA>();
  std::string css;
  // One rule more than the store holds: .c0 to .c127 fit and .c128 is dropped, leaving the earlier
  // ones in place.
  for (int i = 0; i < 129; ++i) css += ".c" + std::to_string(i) + "{x:y}";
  HTMLVIEW_PARSESTYLESHEET(d.get(), css);
  ASSERT_EQ(d->CSSRULECOUNT, 128);
  EXPECT_EQ(d->CSSRULES[127].SELECTOR, ".c127");
  // Adding directly to a full store must obey the same limit and leave the count alone.
  HTMLVIEW_ADDCSSRULE(d.get(), "p", "x:y");
  EXPECT_EQ(d->CSSRULECOUNT, 128);

  // 65,536 bytes are parsed, one more is ignored whole.
  std::string sheet = "p{x:y}";
  // The rule is 6 bytes long, so 65,530 spaces bring the sheet to exactly the limit.
  sheet += std::string(static_cast<size_t>(HTMLVIEW_MAXSTYLESHEET) - sheet.size(), ' ');
  HTMLVIEW_PARSESTYLESHEET(d.get(), sheet);
  EXPECT_EQ(d->CSSRULECOUNT, 1);
  HTMLVIEW_PARSESTYLESHEET(d.get(), sheet + " ");
  // The rule from the parse before must be gone too: an oversized sheet is neither cut short nor
  // allowed to leave old rules behind.
  EXPECT_EQ(d->CSSRULECOUNT, 0);
  EXPECT_EQ(d->STYLESHEET, "");
  // A full sheet is scanned to its last byte: a rule whose block takes
  // nearly all of it, then one that ends on the sheet's last byte.
  const std::string tail = "em{x:y}";
  // The 4 stands for "p{", "}" and the line feed. With the 7 bytes of the tail that leaves 65,525
  // spaces, so the whole sheet is exactly as long as the limit.
  const std::string body(static_cast<size_t>(HTMLVIEW_MAXSTYLESHEET) - 4 - tail.size(), ' ');
  HTMLVIEW_PARSESTYLESHEET(d.get(), "p{" + body + "}\n" + tail);
  EXPECT_EQ(selectors(*d), (std::vector<std::string>{"p", "em"}));
  // Dropping 4 spaces makes room for the comment's opening and closing marks, which keeps the
  // sheet at the limit.
  HTMLVIEW_PARSESTYLESHEET(d.get(), "p{/*" + body.substr(4) + "*/}\n" + tail);
  EXPECT_EQ(selectors(*d), (std::vector<std::string>{"p", "em"}));
  // A null record is accepted by both functions; these calls only have to return.
  HTMLVIEW_PARSESTYLESHEET(nullptr, "p{}");
  HTMLVIEW_ADDCSSRULE(nullptr, "p", "");
}

TEST(HtmlCss, SelectorMatches) {
  struct Case { const char* what; std::string selector, tag, attributes; bool matches; };
  // Names are compared whole and without regard to case, a class against each word of the
  // attribute. What follows the dot is one name, so .a.b looks for the word "a.b" and does not
  // find it in "a b". A lone dot or hash has an empty name, which must not match an empty
  // attribute.
  const Case cases[] = {
      {"a class", ".big", "p", " class=\"note big\"", true},
      {"the other class", ".note", "p", " class=\"note big\"", true},
      {"a class is no prefix", ".no", "p", " class=\"note big\"", false},
      {"two spaces between classes", ".big", "p", " class=\"note  big\"", true},
      {"class in any case", ".Note", "p", " CLASS=NOTE", true},
      {"two class names are one name", ".a.b", "p", " class=\"a b\"", false},
      {"an id", "#top", "div", " id=Top", true},
      {"another id", "#top", "div", " id=topper", false},
      {"a tag", "p", "p", "", true},
      {"another tag", "p", "div", "", false},
      {"a compound never matches", "p.x", "p", " class=x", false},
      {"a dot alone", ".", "p", " class=\"\"", false},
      {"a hash alone", "#", "p", " id=\"\"", false},
      {"an attribute selector", "a[href]", "a", " href=x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HTMLVIEW_CSSSELECTORMATCHES(c.selector, c.tag, c.attributes), c.matches);
  }
}

TEST(HtmlCss, DeclarationsAndLengths) {
  // The later of two declarations holds, unless the earlier is important.
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("color: red; color: blue", "color"), "blue");
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("color: red !important; color: blue", "color"), "red");
  // Blue replaces red by coming later, and green cannot replace blue because only blue is
  // important.
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("color: red; color: blue !important; color: green", "color"), "blue");
  // An empty later declaration still counts as the later one, so the result is empty and does not
  // fall back to red.
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("color: red; x: 1; color: ", "color"), "");
  // The property name is matched in any case, while the value is trimmed but keeps its own case.
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("COLOR : Red ", "color"), "Red");
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("x:1;color:green", "Color"), "green");
  // The first piece has no name and the second no colon, so neither is a declaration of color.
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE(":red; color", "color"), "");
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("background-color: red", "color"), "");
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("color: red !important", "color"), "red");
  // The mark is cut from the value however it is spaced or cased. The next line shows that an
  // exclamation mark without the word stays.
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("padding-left: 2em! IMPORTANT; x: 1", "padding-left"), "2em");
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("content: 'wow!'", "content"), "'wow!'");
  EXPECT_EQ(HTMLVIEW_GETCSSVALUE("\n  color:\tred\n", "color"), "red");

  // Lengths in a containing width of 200 pixels and a face 13 pixels high.
  struct Case { const char* value; int64_t pixels; };
  // Results are whole pixels from 0 to 1024, with halves going to the even neighbour: 10.5 gives
  // 10, 11.5 gives 12, and 0.5em is 6.5 and gives 6. A point is 96/72 of a pixel, so 12pt is 16
  // and 768pt just reaches the cap. Numbers take no exponent, so 1e3px is 1 and not 1000.
  const Case lengths[] = {{"12pt", 16},   {"10.5px", 10}, {"11.5px", 12}, {"-4px", 0},    {"5000px", 1024},
                          {"auto", 0},    {"2em", 26},    {"50%", 100},   {"7", 7},       {" 3PT ", 4},
                          {".5px", 0},    {"1.5", 2},     {"+8px", 8},    {"inf", 0},     {"nan", 0},
                          {"1e3px", 1},   {"", 0},        {"768pt", 1024}, {"11%", 22},   {"1.5rem", 20},
                          {"2EX", 13},    {"1in", 96},    {"2.54cm", 96}, {"10mm", 38},   {"-5%", 0},
                          {"900%", 1024}, {"0.5em", 6}, {"10vw", 20},
                          {"2pc", 32},    {"4ch", 26},
                          // calc() of lengths, numbers and their operators
                          {"calc(50% - 2em)", 74}, {"CALC(1em + 4px)", 17}, {"calc(2 * 1em)", 26},
                          {"calc(10px*3)", 30}, {"calc(100% / 4)", 50}, {"calc(1em - 2em)", 0},
                          {"calc(10px / 0)", 0}, {"calc((1em + 2px) * 2)", 30}, {"calc(1em +)", 0},
                          {"calc(1em 2px)", 0}, {"calc()", 0},
                          // the viewport units, hundredths of the flow area ("5vmin" is
                          // no 5 inches), and the functions nested in one another
                          {"5vmin", 10}, {"10vh", 20}, {"2vmax", 4}, {"min(10px, 2em)", 10},
                          {"max(10px, 2em)", 26}, {"clamp(1em, 50%, 40px)", 40}, {"clamp(1em, 5%, 40px)", 13},
                          {"calc(1em + calc(2px * 3))", 19}, {"calc(min(50%, 30px) + 1em)", 43},
                          {"calc(1em - -2px)", 15}, {"min(10px)", 10}, {"max()", 0}, {"clamp(1px, 2px)", 0},
                          {"var(--gap)", 0}, {"calc(1em + var(--gap))", 0}, {"min(1em, 2px) 3px", 0},
                          {"calc(2em)px", 0}, {"calc(1em + 1foo)", 0}};
  // Percent and em are resolved before the arithmetic: calc(50% - 2em) is 100 - 26 = 74. The range
  // applies to the result, so calc(1em - 2em) is -13 and gives 0. In clamp(1em, 5%, 40px) the
  // middle value is 10 and is raised to 13. One part that cannot be read makes the whole
  // expression 0, as with calc(1em + 1foo).
  for (const Case& c : lengths) EXPECT_EQ(HTMLVIEW_CSSLENGTHPIXELS(c.value, 200, 13), c.pixels) << c.value;

  struct Padding { const char* declarations; int64_t left; };
  // The left side is the only value of one, the second of two or three and the fourth of four;
  // five values give 0. Shorthand and single property follow their order, so padding-left: 7px
  // before padding: 1px gives 1. Margin and padding are not added: 6px and 1px give 6, not 7.
  // White space inside a function does not split it, so "0 calc(1em + 2px)" is two values and the
  // left is 13 + 2 = 15.
  const Padding paddings[] = {{"padding: 1px 2px 3px 4px", 4}, {"padding: 1px 2px", 2},
                              {"padding-left: 7px; padding: 1px", 1}, {"padding: 1px; padding-left: 7px", 7},
                              {"padding-left: 1px; padding-left: 9px", 9}, {"padding: 0 calc(1em + 2px)", 15},
                              {"margin: 0 calc(50% - 10px) 0 2vw", 4}, {"margin: 0 0 0 max(1em, 20px)", 20},
                              {"margin-left: 0", 0}, {"padding: 1px 2px 3px", 2},
                              {"padding: 9px", 9}, {"padding: 1px 2px 3px 4px 5px", 0},
                              {"margin-left: 6px; padding: 1px", 6}, {"margin: 1px 2px 3px 4px", 4},
                              {"margin: 1em 40px", 40}, {"margin: 0 auto", 0}, {"padding-left: 2em !important", 26},
                              {"padding:\t1px\t5px", 5}, {"", 0}, {"margin-left: 11%", 22},
                              {"padding: 0 1em", 13}};
  for (const Padding& p : paddings)
    EXPECT_EQ(HTMLVIEW_CSSPADDINGLEFT(p.declarations, 200, 13), p.left) << p.declarations;

  EXPECT_EQ(HTMLVIEW_PARSEALIGNMENT(" Center "), TEXTALIGNCENTRE);
  EXPECT_EQ(HTMLVIEW_PARSEALIGNMENT("RIGHT"), TEXTALIGNEND);
  // A word without an alignment of its own falls back to the start, as an empty value does.
  EXPECT_EQ(HTMLVIEW_PARSEALIGNMENT("justify"), TEXTALIGNSTART);
  EXPECT_EQ(HTMLVIEW_PARSEALIGNMENT(""), TEXTALIGNSTART);
}

// A comma-decimal locale must not change how a length reads.
TEST(HtmlCss, LengthsIgnoreTheLocale) {
  bool comma = false;
  // setlocale returns null for a locale that is not installed, and the spelling of the names
  // differs between systems, so several are tried. The decimal point is checked as well because a
  // successful call alone does not prove a comma.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
      comma = true;
      break;
    }
  if (!comma) {
    // The loop may have switched to a locale that turned out to have no comma, so the setting is
    // put back before skipping.
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  EXPECT_EQ(HTMLVIEW_CSSLENGTHPIXELS("10.5px", 200, 13), 10);
  // 12.6pt is 16.8 pixels and rounds to 17. A reader that follows the locale would stop at the
  // full stop, taking 12 as the number and missing the unit.
  EXPECT_EQ(HTMLVIEW_CSSLENGTHPIXELS("12.6pt", 200, 13), 17);
  EXPECT_EQ(HTMLVIEW_CSSLENGTHPIXELS("12.5%", 200, 13), 25);
  // The locale belongs to the whole process, so later tests would inherit it. The checks above are
  // EXPECTs, which lets a failed one still reach this line.
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
