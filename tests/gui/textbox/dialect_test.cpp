// The dialect's word tables, the per-line tests of the painter and the
// whole-text definition scanners.
#include <set>
#include <string>

#include "gui/textbox/dialectwalk.h"
#include "textboxfixture.h"

namespace {

// Adds nothing to TextBoxFixture but a suite name of its own. The word, identifier and line tests
// pass plain strings. The whole-text scanner tests first call MAKE, which puts the case's text
// behind the record D that the scanners read.
class TextBoxDialectTest : public TextBoxFixture {};

// Shifts only the bytes A to Z, so digits, underscores and bytes above 127 pass through unchanged
// whatever the locale is.
std::string lower(std::string_view w) {
  std::string s(w);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Each row pairs a table number with the number of distinct words it must hold and the test
// function that must accept them. The sizes change with the tables: adding or removing a word
// means changing the row here.
TEST_F(TextBoxDialectTest, TablesHoldTheirWordsExactly) {
  struct Case { int64_t table; size_t size; bool (*test)(std::string_view); };
  const Case cases[] = {{0, 19, TEXTBOX_ISVELMARTYPE},
                        {1, 74, TEXTBOX_ISVELMARKEYWORD},
                        {2, 103, TEXTBOX_ISVELMARCOMMAND},
                        {3, 5, TEXTBOX_ISVELMARCONSTANT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::set<std::string> words;
    // An empty word marks the end of a table, so the lookup must give one for the first index past
    // the last word or this loop would not stop there.
    for (int64_t i = 0; !textBoxVelmarTableWord(c.table, i).empty(); ++i) {
      const std::string_view w = textBoxVelmarTableWord(c.table, i);
      // A word listed twice collapses in the set, so the size check below counts distinct words
      // and not table entries.
      words.insert(std::string(w));
      EXPECT_TRUE(c.test(w)) << w;
      EXPECT_TRUE(c.test(lower(w))) << w;
      // Appending a letter shows that whole words are compared, not prefixes. It also means that
      // no table may hold both a word and the same word with an S added.
      EXPECT_FALSE(c.test(std::string(w) + "S")) << w;
    }
    EXPECT_EQ(words.size(), c.size);
    EXPECT_FALSE(c.test(""));
  }
}

// The classes are not exclusive: OBJECT is both a type and a keyword, and ERROR both a keyword and
// a command. Code that picks one colour for a word therefore depends on the order in which it
// asks.
TEST_F(TextBoxDialectTest, WordClasses) {
  struct Case { const char* word; bool type, keyword, command, constant; };
  const Case cases[] = {
      {"string", true, false, false, false},  {"String", true, false, false, false},
      {"STRING", true, false, false, false},  {"STRINGS", false, false, false, false},
      {"", false, false, false, false},       {"OBJECT", true, true, false, false},
      {"ERROR", false, true, true, false},    {"print", false, false, true, false},
      {"Pi", false, false, false, true},      {"_x1", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(TEXTBOX_ISVELMARTYPE(c.word), c.type);
    EXPECT_EQ(TEXTBOX_ISVELMARKEYWORD(c.word), c.keyword);
    EXPECT_EQ(TEXTBOX_ISVELMARCOMMAND(c.word), c.command);
    EXPECT_EQ(TEXTBOX_ISVELMARCONSTANT(c.word), c.constant);
  }
}

// Goes through all 256 byte values. Digits may continue an identifier but not start one, and the
// underscore may do both.
TEST_F(TextBoxDialectTest, IdentifierBytes) {
  for (int b = 0; b < 256; ++b) {
    const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_';
    const bool digit = b >= '0' && b <= '9';
    EXPECT_EQ(TEXTBOX_ISIDENTIFIERSTART(static_cast<uint64_t>(b)), letter) << b;
    EXPECT_EQ(TEXTBOX_ISIDENTIFIERPART(static_cast<uint64_t>(b)), letter || digit) << b;
  }
  // The argument is wider than a byte. 256 + 'a' has 'a' as its low byte, so a test that cut the
  // value down to eight bits would wrongly accept it.
  EXPECT_FALSE(TEXTBOX_ISIDENTIFIERPART(256 + 'a'));
}

// The first call looks back from the position over blanks, the second looks forward over them. In
// "SUB  Foo(x)" at 5 they find SUB and F. The dot in "a.b" is not skipped, so nothing precedes b.
// "9y" is returned although it starts with a digit, because looking back collects identifier bytes
// without asking for a valid start. A next byte of 0 means that only blanks or nothing remain.
TEST_F(TextBoxDialectTest, PreviousIdentifierAndNextSignificantByte) {
  struct Case { const char* line; int64_t position; const char* previous; int64_t next; };
  const Case cases[] = {
      {"SUB  Foo(x)", 5, "SUB", 'F'},
      {"SUB  Foo(x)", 0, "", 'S'},
      {"a.b", 2, "", 'b'},
      {"x 9y", 4, "9y", 0},
      {"Foo  (x)", 3, "Foo", '('},
      {"Foo  (x)", 8, "", 0},
      {"Foo  (x", 7, "x", 0},
      {"a\t\t", 1, "a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.position));
    EXPECT_EQ(TEXTBOX_VELMARPREVIOUSIDENTIFIER(c.line, c.position), c.previous);
    EXPECT_EQ(TEXTBOX_VELMARNEXTSIGNIFICANT(c.line, c.position), c.next);
  }
}

// Position 8 is the first byte of FOO, after the seven bytes of #define and one blank. Every other
// position must fail, the one just past the text included.
TEST_F(TextBoxDialectTest, MacroDefinitionTestOnlyAtTheName) {
  const std::string line = "#define FOO 1";
  for (int64_t p = 0; p <= static_cast<int64_t>(line.size()); ++p)
    EXPECT_EQ(TEXTBOX_ISVELMARMACRODEFINITION(line, p), p == 8) << p;
  // Letter case, leading blanks and a tab before the name are accepted. The two lines below place
  // the position on X as well, so they fail because of the directive: a blank after the # or a
  // longer word is not #define.
  EXPECT_TRUE(TEXTBOX_ISVELMARMACRODEFINITION("  #DeFiNe\tX", 10));
  EXPECT_FALSE(TEXTBOX_ISVELMARMACRODEFINITION("# define X", 9));
  EXPECT_FALSE(TEXTBOX_ISVELMARMACRODEFINITION("#defined X", 9));
}

// The directive must come first on its line, after blanks at most, and the whole name must match
// without regard to case: FOOD does not define FOO, while foo does.
TEST_F(TextBoxDialectTest, MacroScanner) {
  struct Case { const char* text; bool defined; };
  const Case cases[] = {
      {"#define FOO 1", true},
      {"   #DEFINE   FOO", true},
      {"# define FOO", false},
      {"x #define FOO", false},
      {"/' open\n#define FOO\n'/", true},  // comments do not count for macros
      {"#define FOOD", false},
      {"a\r\n#define foo", true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MAKE(c.text);
    EXPECT_EQ(TEXTBOX_ISVELMARMACRODEFINED(D, "FOO"), c.defined);
  }
}

// A name counts when the identifier before it on the same line is a word such as SUB, FUNCTION or
// CONSTRUCTOR. In "END SUB" the word before SUB is END, and in "END SUB\nx" the line break keeps
// SUB from introducing x. Block comments carry over line breaks and strings do not, so the same
// "SUB Foo" line is hidden in one case and found in the other.
TEST_F(TextBoxDialectTest, ProcedureScanner) {
  struct Case { const char* text; const char* name; bool defined; };
  const Case cases[] = {
      {"SUB Foo", "foo", true},
      {"declare function foo (x as integer)", "FOO", true},
      {"CONSTRUCTOR foo", "foo", true},
      {"END SUB", "SUB", false},
      {"END SUB\nx", "x", false},
      {"OPERATOR +", "OPERATOR", false},
      {"x ' SUB Foo", "Foo", false},
      {"x = \"SUB Foo\"", "Foo", false},
      {"/' SUB Foo '/", "Foo", false},
      {"/' a\nSUB Foo\n'/", "Foo", false},
      {"/' note '/ SUB Foo", "Foo", false},
      {"\"SUB \"\"Foo\"\"\"", "Foo", false},   // doubled quotes stay inside the string
      {"x = \"abc\nSUB Foo", "Foo", true},      // a string ends with its line
      {"SUB\tBar2", "bar2", true},
      {"SUB Foo", "Fo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MAKE(c.text);
    EXPECT_EQ(TEXTBOX_ISVELMARPROCEDUREDEFINED(D, c.name), c.defined);
  }
}

// An object variable stands either before AS and a type defined in the text, or directly after
// that type. With PTR in between, both PTR and the name after it match, and in a list only the
// first name does. INTEGER counts only once the text itself has "TYPE INTEGER". The definition may
// follow the use, so types have to be known from the whole text before variables are judged.
TEST_F(TextBoxDialectTest, TypeAndObjectVariableScanners) {
  struct Case { const char* text; const char* name; bool type, object; };
  const Case cases[] = {
      {"TYPE Point", "point", true, false},
      {"TYPE Point\nDIM p AS Point", "p", false, true},
      {"TYPE Point\nDIM AS Point q", "q", false, true},
      {"TYPE Point\nDIM AS Point PTR r", "r", false, true},
      {"TYPE Point\nDIM AS Point PTR r", "PTR", false, true},
      {"TYPE Point\nDIM AS Point a, b", "a", false, true},
      {"TYPE Point\nDIM AS Point a, b", "b", false, false},
      {"DIM n AS INTEGER", "n", false, false},
      {"TYPE INTEGER\nDIM n AS INTEGER", "n", false, true},
      {"DIM p AS Point\nTYPE Point", "p", false, true},
      {"class Shape", "SHAPE", true, false},
      {"ENUM ' Colour", "Colour", false, false},
      {"TYPE \"x\" Point", "Point", true, false},  // strings leave the previous identifier
      {"TYPE Point\nDIM p AS Point ' note", "p", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.name);
    MAKE(c.text);
    EXPECT_EQ(TEXTBOX_ISVELMARDEFINEDTYPE(D, c.name), c.type);
    EXPECT_EQ(TEXTBOX_ISVELMAROBJECTVARIABLEDEFINED(D, c.name), c.object);
  }
}

// The text does define Point and X, so a false answer can come only from the empty name or the
// null record.
TEST_F(TextBoxDialectTest, ScannersRefuseEmptyNamesAndRecords) {
  MAKE("TYPE Point\n#define X");
  EXPECT_FALSE(TEXTBOX_ISVELMARDEFINEDTYPE(D, ""));
  EXPECT_FALSE(TEXTBOX_ISVELMARMACRODEFINED(D, ""));
  EXPECT_FALSE(TEXTBOX_ISVELMARDEFINEDTYPE(nullptr, "Point"));
  EXPECT_FALSE(TEXTBOX_ISVELMARPROCEDUREDEFINED(nullptr, "Point"));
}

// The carried block state agrees with the state scanned from byte 0 at every
// line start, on the lines the walk visits and the identifiers it reports.
TEST_F(TextBoxDialectTest, CarriedStateWalksAsTheScanFromByteZero) {
  // The texts mix LF, CR LF and lone CR breaks with block comments that span lines, comment marks
  // inside an unclosed string, and overlapping marks such as /'/.
  const char* texts[] = {
      "a /' b\nc '/ d\n\"x /' y\nz /' w\r\nq '/ r",
      "\"abc\n/' x\nSUB Foo\n'/ SUB Bar",
      "/'/\n'/\n/' '/ /'\r\rk",
  };
  // The walk hands its callbacks only a void pointer, so each run gets its own log through this
  // struct and the two logs can be compared as strings.
  struct Trace {
    std::string LOG;
  };
  auto onLine = [](void* c, std::string_view, int64_t s, int64_t e) {
    static_cast<Trace*>(c)->LOG += "L" + std::to_string(s) + "-" + std::to_string(e);
  };
  auto onIdent = [](void* c, std::string_view t, int64_t, int64_t s, int64_t e) -> int64_t {
    static_cast<Trace*>(c)->LOG += " " + std::string(t.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
    return e;
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Trace carried, scanned;
    textBoxVelmarCodeWalk(text, TEXTBOXVELMARWALK{&carried, onLine, onIdent}, false);
    textBoxVelmarCodeWalk(text, TEXTBOXVELMARWALK{&scanned, onLine, onIdent}, true);
    EXPECT_EQ(carried.LOG, scanned.LOG);
    // Two walks that both reported nothing would also agree, so the log must hold something.
    EXPECT_FALSE(carried.LOG.empty());
  }
  Trace t;
  textBoxVelmarCodeWalk("\"abc\n/' x\nSUB Foo\n'/ SUB Bar", TEXTBOXVELMARWALK{&t, onLine, onIdent}, false);
  // Line ends exclude the break: the first line is bytes 0 to 4 and the second starts at 5. The
  // first three lines give no identifiers, since abc is in an unclosed string and x and Foo are in
  // the block comment. On the last line the comment closes, and SUB and Bar are reported after
  // their line.
  EXPECT_EQ(t.LOG, "L0-4L5-9L10-17L18-28 SUB Bar");
}

}  // namespace
