// The RTF and plain-text readers: the subset of RTF they show and skip,
// Unicode and Windows-1252 characters, the font and colour tables, sizes,
// paragraphs and runs, and each of the reader's refusals.
#include <string>
#include <vector>

#include "gui/viewers/rtffixture.h"
#include "platform/text.h"

namespace {

using Paragraphs = std::vector<std::string>;

// Reserving n times the unit's length up front makes the appends fill one allocation. A count of 0
// gives the empty string. The count must not be negative, because the cast to size_t would turn it
// into a huge size and reserve would throw before the loop, whose own test would simply stop, is
// reached.
std::string repeatReaderText(const std::string& unit, int64_t n) {
  std::string s;
  s.reserve(static_cast<size_t>(n) * unit.size());
  for (int64_t i = 0; i < n; ++i) s += unit;
  return s;
}

// One viewer serves every row, so each call to RTFVIEW_SETRTF has to replace the whole of the
// preceding document, and a paragraph left over from an earlier row would fail the next
// comparison. Nearly all rows are bare fragments without an \rtf1 header, which the reader accepts
// as documents.
TEST_F(RtfTest, VisibleTextOfTheSubset) {
  // The field shown is the complete paragraph list, including an empty last one. A text that stops
  // right after \par or \row has already begun its next paragraph, so "\intbl a\cell\cell
  // c\cell\row" expects a final "", while the row that goes on with "after" expects none.
  struct Case { const char* what; std::string rtf; Paragraphs shown; };
  const Case cases[] = {
      {"groups and plain text", "{\\b bold}normal", {"boldnormal"}},
      {"Unicode escape skips its fallback", "\\u8364?x", {"\xE2\x82\xAC" "x"}},
      {"\\uc2 skips two fallback characters", "\\uc2\\u8364??x", {"\xE2\x82\xAC" "x"}},
      {"a negative escape counts from 65,536", "\\u-3913?", {"\xEF\x82\xB7"}},
      {"a surrogate pair joins", "\\u55357?\\u56832?", {"\xF0\x9F\x98\x80"}},
      {"a lone low surrogate", "\\u56832?", {"\xEF\xBF\xBD"}},
      {"a high surrogate before a letter", "\\u55357?x", {"\xEF\xBF\xBD" "x"}},
      {"a high surrogate left at the outermost close", "{\\u55357?}", {"\xEF\xBF\xBD"}},
      {"a high surrogate left at the end outside every group", "x\\u55357?", {"x\xEF\xBF\xBD"}},
      {"a high surrogate left at the end of a skipped group's text", "{\\*\\x \\u55357?}y", {"y"}},
      {"Windows-1252 quotes", "\\'93quoted\\'94", {"\xE2\x80\x9C" "quoted" "\xE2\x80\x9D"}},
      {"an undefined Windows-1252 byte is kept", "\\'81", {"\xC2\x81"}},
      {"a raw Windows-1252 byte", "a\x96" "b", {"a\xE2\x80\x93" "b"}},
      {"a raw Latin-1 byte", "caf\xE9", {"caf\xC3\xA9"}},
      {"a hex escape is a fallback character", "\\u8364\\'80x", {"\xE2\x82\xAC" "x"}},
      {"a hex zero shows nothing", "a\\'00b", {"ab"}},
      {"an ignorable destination", "{\\*\\generator x;}y", {"y"}},
      {"the information group", "{\\info{\\title T}}y", {"y"}},
      {"an unknown word after \\*", "{\\*\\unknownword text}y", {"y"}},
      {"a field's result", "a {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}.", {"a link."}},
      {"a field's result marked ignorable", "a {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\*\\fldrslt {\\b link}}}.",
       {"a link."}},
      {"an ignorable destination inside a field's result", "{\\*\\fldrslt x{\\*\\bkmkstart b}y}", {"xy"}},
      {"an unknown word is ignored with its parameter", "\\foo123 x", {"x"}},
      {"a word ends at its delimiting space only", "\\b  x", {" x"}},
      {"escaped braces and backslash", "\\\\\\{\\}", {"\\{}"}},
      {"non-breaking space and hyphen", "a\\~b\\_c", {"a b-c"}},
      {"an optional hyphen is ignored", "ab\\-c", {"abc"}},
      {"tab is four spaces", "a\\tab b", {"a    b"}},
      {"named characters", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
       {"\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"}},
      {"par and line start paragraphs", "a\\par b\\line c", {"a", "b", "c"}},
      {"a section's end ends its paragraph", "a\\sect\\sectd\\sbknone b", {"a", "b"}},
      {"line breaks in the source are ignored", "a\r\nb\n", {"ab"}},
      {"hidden text", "\\v hidden\\v0 shown", {"shown"}},
      {"\\bin3, a space and three braces", "\\bin3 {{{x", {"x"}},
      {"a binary run skips even in text", "a\\bin2 \\bx", {"ax"}},
      {"fonts and colours show nothing", "{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1;}x", {"x"}},
      {"a lone backslash at the end", "x\\", {"x"}},
      {"a stylesheet is skipped", "{\\stylesheet{\\s1 Heading;}}x", {"x"}},
      {"cells end with a tab, a row ends its paragraph", "\\intbl a\\cell b\\cell\\row after",
       {"a    b    ", "after"}},
      {"an empty cell", "\\intbl a\\cell\\cell c\\cell\\row", {"a        c    ", ""}},
      {"a nested table's cells and rows", "x\\nestcell y\\nestcell\\nestrow z", {"x    y    ", "z"}},
      {"a table inside the document group", "{\\rtf1 \\trowd\\cellx100\\pard\\intbl a\\cell\\row\\pard b\\par}",
       {"a    ", "b", ""}},
      // The edges of the letters, the characters shown and the encoding.
      {"a word of every letter from a to z", "\\azbyZA x", {"x"}},
      {"U+0020 is shown, U+001F is not", "\\u32?\\u31?x", {" x"}},
      {"U+07FF in two bytes, U+0800 in three", "\\u2047?\\u2048?", {"\xDF\xBF" "\xE0\xA0\x80"}},
      {"U+DFFF alone is replaced", "\\u-8193?", {"\xEF\xBF\xBD"}},
  };
  // The trace names the row in a failure message, and EXPECT instead of ASSERT lets the remaining
  // rows run after one fails. The reader's message is printed only when it refuses the row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(RTFVIEW_SETRTF(view, c.rtf)) << RTFVIEW_GETERROR(view);
    EXPECT_EQ(paragraphs(), c.shown);
  }
}

// A table whose cells hold paragraphs, as pandoc writes every cell (its
// text ends with \par inside \intbl) and Word a cell of several: each row is
// one paragraph, read from the left, its cells a tab apart and a cell's
// paragraphs a space apart.
TEST_F(RtfTest, TableCellsHoldTheirParagraphs) {
  // The cells are aligned left, right and centre, and the last cell of the second row holds two
  // paragraphs. Their \par becomes a single space only because text follows it in the same cell:
  // "First line\par" and "second line\par" before \cell give "First line second line" and then the
  // cell's four spaces. The \par directly before a \cell leaves no space of its own, hence
  // "Package    " with exactly four.
  const std::string pandoc =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\fswiss Helvetica;}{\\f1 \\fmodern Courier;}}\n"
      "{\\colortbl;\\red255\\green0\\blue0;}\n\\widowctrl\\hyphauto\n\n"
      "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 The packages:\\par}\n"
      "{\n\\trowd \\trgaph120\n\\clbrdrb\\brdrs\\cellx2880\\clbrdrb\\brdrs\\cellx5760\\clbrdrb\\brdrs\\cellx8640\n"
      "\\trkeep\\intbl\n{\n"
      "{\\intbl {\\pard \\ql \\f0 \\sa0 \\li0 \\fi0 Package\\par}\n\\cell}\n"
      "{\\intbl {\\pard \\qr \\f0 \\sa0 \\li0 \\fi0 Version\\par}\n\\cell}\n"
      "{\\intbl {\\pard \\qc \\f0 \\sa0 \\li0 \\fi0 Notes\\par}\n\\cell}\n"
      "}\n\\intbl\\row}\n"
      "{\n\\trowd \\trgaph120\n\\cellx2880\\cellx5760\\cellx8640\n\\trkeep\\intbl\n{\n"
      "{\\intbl {\\pard \\ql \\f0 \\sa0 \\li0 \\fi0 dpkg\\par}\n\\cell}\n"
      "{\\intbl {\\pard \\qr \\f0 \\sa0 \\li0 \\fi0 1.21\\par}\n\\cell}\n"
      "{\\intbl {\\pard \\qc \\f0 \\sa0 \\li0 \\fi0 First line\\par}\n"
      "{\\pard \\qc \\f0 \\sa0 \\li0 \\fi0 second {\\b line}\\par}\n\\cell}\n"
      "}\n\\intbl\\row}\n"
      "{\\pard \\qc \\f0 \\sa180 \\li0 \\fi0 After the table.\\par}\n}\n";
  ASSERT_TRUE(RTFVIEW_SETRTF(view, pandoc)) << RTFVIEW_GETERROR(view);
  const Paragraphs shown = paragraphs();
  // This must be an ASSERT, because the lines after it index paragraphs 1 to 3. The fifth, empty
  // paragraph comes from the \par of the closing sentence, which opens a paragraph that gets no
  // text.
  ASSERT_EQ(shown, (Paragraphs{"The packages:", "Package    Version    Notes    ",
                               "dpkg    1.21    First line second line    ", "After the table.", ""}));
  // The rows read from the left whatever their cells' alignments; the
  // paragraph after the table keeps its own.
  EXPECT_EQ(data()->PARAGRAPHS[1].ALIGNMENT, TEXTALIGNSTART);
  // This row's cells were set with \ql, \qr and \qc in turn, so a centre or end alignment here
  // would mean that a cell's own setting had reached the row's paragraph.
  EXPECT_EQ(data()->PARAGRAPHS[2].ALIGNMENT, TEXTALIGNSTART);
  EXPECT_EQ(data()->PARAGRAPHS[3].ALIGNMENT, TEXTALIGNCENTRE);

  // The type is local to the test and so repeats the one in the test above; both list whole
  // paragraphs, since a table's effect shows in where paragraphs begin and end.
  struct Case { const char* what; std::string rtf; Paragraphs shown; };
  // Traced for the first row: A, a space for the \par, B, four spaces for \cell, C, four more, and
  // \row ends the paragraph, giving "A B    C    ". In the nested table n1 and n2 each get four
  // spaces from \nestcell, and the outer \cell adds four, hence eight at the end; neither \nestrow
  // nor the \par under \nonesttables adds anything. With "b\par\row" no \cell closes the last text
  // and the waiting space is dropped, so the row ends in a plain "b".
  const Case cases[] = {
      {"a Word cell of two paragraphs", "\\pard\\intbl\\qc A\\par B\\cell C\\cell\\row\\pard after\\par",
       {"A B    C    ", "after", ""}},
      {"a line break inside a cell", "\\intbl a\\line b\\cell\\row", {"a b    ", ""}},
      {"a paragraph end before a cell's text", "\\intbl a\\cell\\par b\\cell\\row", {"a    b    ", ""}},
      {"two paragraph ends are one space", "\\intbl a\\par\\par b\\cell\\row", {"a b    ", ""}},
      {"a paragraph end right before the row's end", "\\intbl a\\cell b\\par\\row c", {"a    b", "c"}},
      {"a nested table in a cell",
       "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\cellx200\\nestrow}"
       "{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell\\row after",
       {"n1    n2        ", "after"}},
      {"a nested row's end stays in the outer cell", "\\intbl x\\nestcell\\nestrow y\\cell\\row", {"x    y    ", ""}},
      {"after the row, a paragraph end is one again", "\\intbl a\\cell\\row b\\par c", {"a    ", "b", "c"}},
      {"the cell mark ends with its group", "{\\intbl a\\par b}\\par c", {"a b", "c"}},
      {"\\itap0 leaves the table", "\\intbl a\\cell\\pard\\itap0 b\\par c", {"a    b", "c"}},
      {"\\itap1 is in a table", "\\pard\\itap1 a\\par b\\cell\\row", {"a b    ", ""}},
  };
  // The rows leave table state behind, such as \intbl without a \pard, so this loop over one
  // viewer also requires that a new document starts outside any table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(RTFVIEW_SETRTF(view, c.rtf)) << RTFVIEW_GETERROR(view);
    EXPECT_EQ(paragraphs(), c.shown);
  }
}

// The bytes of a document decode in the code page it names (\ansicpg), or a
// font's character set (\fcharset); a page the reader cannot read shows "?"
// for its bytes above 0x7F, never the letters of another alphabet.
TEST_F(RtfTest, CodePagesOfTheDocumentAndItsFonts) {
  // Here shown is one string and not a list, because no row contains a paragraph break.
  struct Case { const char* what; std::string rtf; std::string shown; };
  const Case cases[] = {
      {"Windows-1251 hex escapes", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"Windows-1251 raw bytes", "{\\rtf1\\ansi\\ansicpg1251 \xCF\xF0\xE8}", "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"Windows-1251's numero and yo", "{\\rtf1\\ansicpg1251 \\'b9\\'b8}", "\xE2\x84\x96\xD1\x91"},
      {"Windows-1251's undefined byte", "{\\rtf1\\ansicpg1251 \\'98}", "?"},
      {"Windows-1250", "{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'e6\\'9a\\'8c}", "\xC4\x85\xC4\x87\xC5\xA1\xC5\x9A"},
      {"Windows-1250's undefined byte", "{\\rtf1\\ansicpg1250 \\'81}", "?"},
      {"Windows-1252 named", "{\\rtf1\\ansi\\ansicpg1252 \\'e9\\'93}", "\xC3\xA9\xE2\x80\x9C"},
      {"ISO-8859-2, Windows' 28592", "{\\rtf1\\ansi\\ansicpg28592 \\'b1\\'a9}", "\xC4\x85\xC5\xA0"},
      {"no code page is Windows-1252", "{\\rtf1\\ansi \\'e9}", "\xC3\xA9"},
      {"a page the reader cannot read", "{\\rtf1\\ansi\\ansicpg1253 a\\'e1b}", "a?b"},
      {"its raw bytes too", "{\\rtf1\\ansi\\ansicpg1253 a\xE1" "b}", "a?b"},
      {"the Macintosh character set", "{\\rtf1\\mac \\'8e}", "?"},
      {"the PC character set", "{\\rtf1\\pc \\'82}", "?"},
      {"a Unicode escape in any page", "{\\rtf1\\ansicpg1253 \\u945\\'e1}", "\xCE\xB1"},
      {"a Cyrillic font in a Western document",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}\\f1\\'cf\\f0\\'e9}",
       "\xD0\x9F\xC3\xA9"},
      {"a Western font in a Cyrillic document",
       "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1 Times;}}\\f0\\'e9\\f1\\'e9}",
       "\xC3\xA9\xD0\xB9"},
      {"a Central European font", "{\\rtf1{\\fonttbl{\\f1\\fcharset238 Arial CE;}}\\f1\\'b9}", "\xC4\x85"},
      {"a font of the default set keeps the document's page",
       "{\\rtf1\\ansicpg1251{\\fonttbl{\\f1\\fcharset1 X;}}\\f1\\'cf}", "\xD0\x9F"},
      {"a Greek font the reader cannot read", "{\\rtf1{\\fonttbl{\\f1\\fcharset161 Arial Greek;}}\\f1 a\\'e1}", "a?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(RTFVIEW_SETRTF(view, c.rtf)) << RTFVIEW_GETERROR(view);
    // The braces build a list of exactly one paragraph, so a byte wrongly taken as a paragraph
    // break fails here as well as a wrong letter.
    EXPECT_EQ(paragraphs(), Paragraphs{c.shown});
  }
}

// A run is a stretch of text with one format, and neighbours with equal formats join even across a
// group's braces. A change to how formats are compared would show here as a different number of
// runs.
TEST_F(RtfTest, RunsFollowTheFormat) {
  // The x stands in a group of its own, but \b0 there equals the format already in force, so it
  // joins "normal" to make "normalx". \b2 turns bold on, as any parameter but 0 is expected to,
  // and \plain clears bold and italic together.
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\b bold}normal{\\b0 x}\\b2 y\\i z\\ul u\\ulnone n\\plain p"));
  struct Expect { const char* text; int64_t bold, italic, underline, font; };
  // On is stored as -1 and off as 0. The last column is the face: bold text uses face 2 and
  // regular text face 0, while italic and underline change only their own flags, so "z" and "u"
  // keep face 2.
  const Expect runs[] = {{"bold", -1, 0, 0, 2}, {"normalx", 0, 0, 0, 0}, {"y", -1, 0, 0, 2},
                         {"z", -1, -1, 0, 2},   {"u", -1, -1, -1, 2},   {"n", -1, -1, 0, 2},
                         {"p", 0, 0, 0, 0}};
  // Stops the test before the loop could index a run that does not exist.
  ASSERT_EQ(data()->RUNCOUNT, 7);
  for (int64_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(runs[i].text);
    const RTFVIEWRUN& r = data()->RUNS[i];
    EXPECT_EQ(runText(i), runs[i].text);
    EXPECT_EQ(r.BOLD, runs[i].bold);
    EXPECT_EQ(r.ITALIC, runs[i].italic);
    EXPECT_EQ(r.UNDERLINE, runs[i].underline);
    EXPECT_EQ(r.FONT, runs[i].font);
    // Sizes are in half-points, as \fs gives them, so 24 is the 12 pt that text has when the
    // document sets no size; \plain leaves it at the same value.
    EXPECT_EQ(r.FONTSIZE, 24);
  }
  EXPECT_EQ(data()->PARAGRAPHS[0].RUNCOUNT, 7);
}

TEST_F(RtfTest, FontTableNamesAndPitch) {
  // The fixed-width face has to be there before the document is set, since the runs already carry
  // their face when RTFVIEW_SETRTF returns. Without it the monospace runs checked below would not
  // get face 6.
  ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(10, 6));
  // The entries reach their pitch by different routes. Font 1 has only its name to go by, font 2
  // has \fprq1, and font 4 has \fmodern and stands directly in the table without a group of its
  // own. Font 3 is proportional; its name must lose the extra spaces and the nested \falt group to
  // come out as "Arial". Number 9 is used in the text but never defined.
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f1\\fnil Courier New;}{\\f2\\fprq1 X;}{\\f3\\fswiss  Arial {\\*\\falt Helv};}"
      "\\f4\\fmodern Plain;}\\f1 a\\f2 b\\f3 c\\f4 d\\f9 e}";
  ASSERT_TRUE(RTFVIEW_SETRTF(view, rtf)) << RTFVIEW_GETERROR(view);
  const RTFVIEWDATA* d = data();
  ASSERT_EQ(d->FONTCOUNT, 4);
  struct Expect { int64_t number; const char* name; int64_t monospace; };
  const Expect fonts[] = {{1, "Courier New", -1}, {2, "X", -1}, {3, "Arial", 0}, {4, "Plain", -1}};
  for (int64_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(fonts[i].name);
    EXPECT_EQ(d->FONTS[i].NUMBER, fonts[i].number);
    EXPECT_EQ(d->FONTS[i].NAME, fonts[i].name);
    EXPECT_EQ(d->FONTS[i].MONOSPACE, fonts[i].monospace);
  }
  // Monospace fonts draw in face 6 where it exists; an unknown number is not monospace.
  const int64_t faces[] = {6, 6, 0, 6, 0};
  // Five runs are expected although a, b and d share face 6: a change of font number starts a new
  // run even when the face drawn is the same, as between a and b.
  ASSERT_EQ(d->RUNCOUNT, 5);
  for (int64_t i = 0; i < 5; ++i) EXPECT_EQ(d->RUNS[i].FONT, faces[i]) << i;

  // Without faces 6 and 8 a monospace font falls back to the default or bold face.
  BACKEND_CLEARFONTPACKS();
  // The document is set again after the packs are cleared because runs keep the face they were
  // given. The plain run now has face 0 and the bold one face 2.
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\fonttbl{\\f1 Courier;}}\\f1 a\\b b"));
  EXPECT_EQ(data()->RUNS[0].FONT, 0);
  EXPECT_EQ(data()->RUNS[1].FONT, 2);
  // A second entry with the same number replaces the first.
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\fonttbl{\\f1 Arial;}{\\f1 Mono Sans;}}"));
  // The monospace flag has to be worked out again on replacement: "Arial" alone would give 0,
  // while "Mono Sans", with no pitch or family word, gives -1 through its name.
  ASSERT_EQ(data()->FONTCOUNT, 1);
  EXPECT_EQ(data()->FONTS[0].NAME, "Mono Sans");
  EXPECT_EQ(data()->FONTS[0].MONOSPACE, -1);
}

TEST_F(RtfTest, ColourTable) {
  // A semicolon closes a colour entry, so the one at the start makes entry 0 with no components,
  // the automatic colour, and the red one is entry 1. In the text, z is entry 0, and \cf1 is
  // overruled by the bare \cf before any text comes, so w has entry 0 again and joins z.
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\colortbl;\\red255\\green0\\blue0;}\\cf1 r\\cf5 t\\cf0 z\\cf1\\cf w"));
  const RTFVIEWDATA* d = data();
  ASSERT_EQ(d->COLORCOUNT, 2);
  EXPECT_EQ(d->COLORS[0].AUTOMATIC, -1);
  EXPECT_EQ(d->COLORS[1].AUTOMATIC, 0);
  // A colour is packed as alpha, red, green and blue from the top byte down, with alpha set to FF,
  // so pure red is FFFF0000.
  EXPECT_EQ(d->COLORS[1].COLOR, 0xFFFF0000u);
  // Runs t and "zw" both draw in the automatic colour and still count as two, so the total is
  // three and not two.
  ASSERT_EQ(d->RUNCOUNT, 3);
  EXPECT_EQ(runText(0), "r");
  EXPECT_EQ(d->RUNS[0].AUTOCOLOR, 0);
  EXPECT_EQ(d->RUNS[0].COLOR, 0xFFFF0000u);
  // An index beyond the table and the automatic entry 0 both draw in the
  // theme's colour; "\\cf" alone is entry 0.
  EXPECT_EQ(runText(1), "t");
  EXPECT_EQ(d->RUNS[1].AUTOCOLOR, -1);
  EXPECT_EQ(runText(2), "zw");
  EXPECT_EQ(d->RUNS[2].AUTOCOLOR, -1);
  // Components are limited to 0..255.
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\colortbl\\red300\\green-5\\blue7;}"));
  // With no semicolon straight after \colortbl, the first entry already has components and is
  // index 0. Red 300 becomes FF, green -5 becomes 00 and blue 7 stays 07.
  EXPECT_EQ(data()->COLORS[0].COLOR, 0xFFFF0007u);
}

TEST_F(RtfTest, SizesAndPercentages) {
  // The parameters lie outside the accepted range on both sides. Sizes are held between 8 and 144
  // half-points, that is 4 to 72 pt, and \fs0 becomes the smallest size instead of a default.
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "\\fs1 a\\fs400 b\\fs0 c"));
  EXPECT_EQ(data()->RUNS[0].FONTSIZE, 8);
  EXPECT_EQ(data()->RUNS[1].FONTSIZE, 144);
  EXPECT_EQ(data()->RUNS[2].FONTSIZE, 8);
  // The built-in faces: the default face is 10 pt, the bold face 12 pt.
  BACKEND_CLEARFONTPACKS();
  // The percentage is the wanted point size over the face's own: 24 half-points are 12 pt, and 12
  // / 10 is 120 %. The bold face is itself 12 pt, hence 100, and 8 half-points are 4 pt, hence 40.
  // A size of 1 would give 5 % and is raised to 25; 1000 would give 5000 % and is cut to 900.
  EXPECT_EQ(RTFVIEW_FONTPERCENT(0, 24), 120);
  EXPECT_EQ(RTFVIEW_FONTPERCENT(2, 24), 100);
  EXPECT_EQ(RTFVIEW_FONTPERCENT(0, 8), 40);
  EXPECT_EQ(RTFVIEW_FONTPERCENT(0, 1), 25);
  EXPECT_EQ(RTFVIEW_FONTPERCENT(0, 1000), 900);
  ASSERT_TRUE(RTFVIEW_SETRTF(view, "x"));
  // A document without \fs has size 24 in face 0, which gives the same 120 for the run and for its
  // paragraph.
  EXPECT_EQ(data()->RUNS[0].FONTPERCENT, 120);
  EXPECT_EQ(data()->PARAGRAPHS[0].FONTPERCENT, 120);
}

// A paragraph takes the properties in force when it ends, not those it began with. In "{\qc
// Title}\par" the closing brace has restored left alignment before \par arrives, so the title is
// not centred.
TEST_F(RtfTest, ParagraphPropertiesAndGroups) {
  struct Case { const char* what; std::string rtf; int64_t alignment, left, first, right; };
  // The exception is the close of the outermost group at the end of the text: after "\qc x\par
  // Title}" the second paragraph stays centred, and a trailing line break or zero bytes do not
  // alter that. That row's string is given its length, 23 characters and two zeros, because a
  // string built from a bare literal would stop at the first zero.
  const Case cases[] = {
      {"\\qc Title\\par centres the title", "{\\rtf1 \\qc Title\\par}", TEXTALIGNCENTRE, 0, 0, 0},
      {"a group's end restores left alignment first", "{\\rtf1 {\\qc Title}\\par}", TEXTALIGNSTART, 0, 0, 0},
      {"so it does without a header", "{\\qc Title}\\par", TEXTALIGNSTART, 0, 0, 0},
      {"and before more text without a header", "{\\qc\\li40 Title}x\\par", TEXTALIGNSTART, 0, 0, 0},
      {"a group ending the text leaves its paragraph", "{\\rtf1 \\qc x\\par Title}\r\n", TEXTALIGNCENTRE, 0, 0, 0},
      {"zero bytes after it too", std::string("{\\rtf1 \\qc x\\par Title}\0\0", 25), TEXTALIGNCENTRE, 0, 0, 0},
      {"right", "{\\rtf1 \\qr x\\par}", TEXTALIGNEND, 0, 0, 0},
      {"justified is shown left", "{\\rtf1 \\qc\\qj x\\par}", TEXTALIGNSTART, 0, 0, 0},
      {"indents in twips", "{\\rtf1 \\li1440\\fi-720\\ri30 x\\par}", TEXTALIGNSTART, 1440, -720, 30},
      {"pard resets", "{\\rtf1 \\qc\\li10\\pard x\\par}", TEXTALIGNSTART, 0, 0, 0},
      {"an indent without parameter changes nothing", "{\\rtf1 \\li20\\li x\\par}", TEXTALIGNSTART, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RTFVIEW_SETRTF(view, c.rtf)) << RTFVIEW_GETERROR(view);
    // Each row holds one \par and so gives two paragraphs, the second one often empty. The ASSERT
    // protects both indexed reads below.
    ASSERT_EQ(data()->PARAGRAPHCOUNT, 2);
    const RTFVIEWPARAGRAPH& p = data()->PARAGRAPHS[0];
    EXPECT_EQ(p.ALIGNMENT, c.alignment);
    EXPECT_EQ(p.LEFTINDENT, c.left);
    EXPECT_EQ(p.FIRSTINDENT, c.first);
    EXPECT_EQ(p.RIGHTINDENT, c.right);
    // The next paragraph keeps the properties in force.
    EXPECT_EQ(data()->PARAGRAPHS[1].ALIGNMENT, c.alignment);
    // Only alignment and left indent are compared for the second paragraph, so a row's first-line
    // and right indents are checked on the first paragraph alone.
    EXPECT_EQ(data()->PARAGRAPHS[1].LEFTINDENT, c.left);
  }
}

// Tests both sides of the limit: 64 open groups are read and the 65th is refused. The braces
// balance in both inputs, so the refusal can only come from the depth.
TEST_F(RtfTest, NestingDepth) {
  EXPECT_TRUE(RTFVIEW_SETRTF(view, repeatReaderText("{", 64) + "x" + repeatReaderText("}", 64))) << RTFVIEW_GETERROR(view);
  EXPECT_EQ(paragraphs(), Paragraphs{"x"});
  EXPECT_FALSE(RTFVIEW_SETRTF(view, repeatReaderText("{", 65) + "x" + repeatReaderText("}", 65)));
  EXPECT_EQ(RTFVIEW_GETERROR(view), "The RTF document exceeds the group nesting limit");
}

// Each refusal from a minimal input, with what was read before it kept.
TEST_F(RtfTest, EveryMessageKeepsWhatWasRead) {
  // The font table stays open here; the row that uses it adds the last brace. With 65 different
  // numbers no entry replaces another, so the count really grows to 65.
  std::string fonts = "{\\fonttbl";
  for (int i = 0; i < 65; ++i) fonts += "{\\f" + std::to_string(i) + " F;}";
  std::string paragraphs2049 = "a";
  for (int i = 0; i < 2048; ++i) paragraphs2049 += "\\par a";
  // Bold has to alternate, because neighbouring text of equal format would join into one run and
  // the limit would never be reached. Even turns write \b and odd ones \b0, which gives 4097 runs
  // of one letter.
  std::string runs4097;
  for (int i = 0; i < 4097; ++i) runs4097 += i % 2 ? "\\b0 a" : "\\b a";
  // The field firstparagraph is only the beginning that must survive, not the whole paragraph.
  struct Case { const char* what; std::string rtf; const char* message; std::string firstparagraph; };
  // The fault comes after a visible "a" in these inputs, so that there is something to keep; the
  // run row has its first letter behind \b. "a\bin9 abc" asks for nine bytes with three left, and
  // "a\'9" ends after one of its two hex digits. The 65 semicolons make 65 colour entries without
  // any components.
  const Case cases[] = {
      {"nesting", "a" + repeatReaderText("{", 65), "The RTF document exceeds the group nesting limit", "a"},
      {"closing brace", "a}", "The RTF document has an unmatched closing brace", "a"},
      {"opening brace", "{a", "The RTF document has an unmatched opening brace", "a"},
      {"binary count beyond the end", "a\\bin9 abc", "The RTF document has an invalid binary byte count", "a"},
      {"negative binary count", "a\\bin-1 x", "The RTF document has an invalid binary byte count", "a"},
      {"hex at the end", "a\\'9", "The RTF document ends inside a hex escape", "a"},
      {"invalid hex", "a\\'zz", "The RTF document contains an invalid hex escape", "a"},
      {"font table", "a" + fonts + "}", "The RTF document exceeds the font table limit", "a"},
      {"font name", "a{\\fonttbl{\\f0 " + repeatReaderText("n", 129) + ";}}", "The RTF document contains an overlong font name",
       "a"},
      {"colour table", "a{\\colortbl" + repeatReaderText(";", 65) + "}", "The RTF document exceeds the color table limit", "a"},
      {"paragraphs", paragraphs2049, "The RTF document exceeds the paragraph limit", "a"},
      {"runs", runs4097, "The RTF document exceeds the character-format run limit", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(RTFVIEW_SETRTF(view, c.rtf));
    EXPECT_EQ(RTFVIEW_GETERROR(view), c.message);
    // A refusal that emptied the model would stop here, before paragraph 0 is read.
    ASSERT_GE(data()->PARAGRAPHCOUNT, 1);
    // Comparing a prefix is necessary because the run row keeps thousands of letters in its one
    // paragraph, all in front of the point of refusal.
    EXPECT_EQ(this->paragraphs()[0].substr(0, c.firstparagraph.size()), c.firstparagraph);
  }
  // 128 bytes of name are still a name.
  EXPECT_TRUE(RTFVIEW_SETRTF(view, "{\\fonttbl{\\f0 " + repeatReaderText("n", 128) + ";}}"));
}

TEST_F(RtfTest, VisibleTextLimit) {
  // A million tabs as plain text would be four million visible bytes.
  const std::string tabs(static_cast<size_t>(RTFVIEW_MAXINPUT), '\t');
  // The input has exactly RTFVIEW_MAXINPUT bytes, so its own size is still allowed and it is the
  // growth of one tab to four spaces that brings the refusal.
  EXPECT_FALSE(RTFVIEW_SETPLAINTEXT(view, tabs));
  EXPECT_EQ(RTFVIEW_GETERROR(view), "The visible RTF text exceeds the output limit");
  // The text read so far stays and fills the buffer to the last allowed byte; the capacity beside
  // it shows that the buffer never grows past the same limit.
  EXPECT_EQ(data()->DISPLAYLENGTH, RTFVIEW_MAXDISPLAY);
  EXPECT_EQ(data()->DISPLAYCAPACITY, RTFVIEW_MAXDISPLAY);
}

// Paragraph numbers that older writers give as \pn groups (some without
// the number as text): decimal, letters, roman numerals and bullets, with
// their texts before and after; a paragraph after a numbered one counts
// on; a writer that also gives the number as text is shown once.
TEST_F(RtfTest, ParagraphNumberGroupsShowTheirNumbers) {
  // The \pn group is left open on purpose. A row adds its number style and texts and then closes
  // the group itself, which is why the rows end in two braces, one for \pntxta and one for \pn.
  const std::string item = "\\pard{\\*\\pn\\pnlvlbody\\ilvl0\\ls1\\pnrnot0";
  struct Case { const char* what; std::string rtf; Paragraphs shown; };
  // A number is shown as text before, number, text after and a tab of four spaces, so start 4 with
  // "(" and ")" gives "(4)    x". Letters go on after z, so 27 is "aa", and 14 in roman numerals
  // is "XIV". The counting rows repeat \pnstart1 in every paragraph and still expect 1, 2, 3: the
  // start counts only for the first of an unbroken series, and the plain paragraph b breaks it, so
  // c is 1 again.
  const Case cases[] = {
      {"decimal, counting on",
       item + "\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}one\\par" + item +
           "\\pndec\\pnstart1{\\pntxta .}}two\\par" + item + "\\pndec\\pnstart1{\\pntxta .}}three",
       {"1.    one", "2.    two", "3.    three"}},
      {"a start and texts on both sides", item + "\\pndec\\pnstart4{\\pntxtb (}{\\pntxta )}}x", {"(4)    x"}},
      {"letters", item + "\\pnlcltr\\pnstart27{\\pntxta )}}x", {"aa)    x"}},
      {"upper-case roman numerals", item + "\\pnucrm\\pnstart14{\\pntxta .}}x", {"XIV.    x"}},
      {"a bullet from its text", "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}x", {"\xC2\xB7    x"}},
      {"a bullet without text", "\\pard{\\*\\pn\\pnlvlblt}x", {"\xE2\x80\xA2    x"}},
      {"a continuation paragraph has no number", "\\pard{\\*\\pn\\pnlvlcont}x", {"x"}},
      {"the number also as text is shown once",
       "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}x", {"1.    x"}},
      {"a paragraph between starts over",
       item + "\\pndec{\\pntxta .}}a\\par\\pard b\\par" + item + "\\pndec{\\pntxta .}}c",
       {"1.    a", "b", "1.    c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The wrapper supplies the header and the outer group, so the rows contain only paragraphs.
    // The space after \rtf1 ends that word and is not shown.
    ASSERT_TRUE(RTFVIEW_SETRTF(view, "{\\rtf1 " + c.rtf + "}")) << RTFVIEW_GETERROR(view);
    EXPECT_EQ(paragraphs(), c.shown);
  }
}

// Documents as their writers write them. The text editor of one desktop
// ends every line with a backslash and a line feed (a paragraph's end) and
// writes its list numbers and columns with tab characters.
TEST_F(RtfTest, WritersOwnForms) {
  // These rows are long because the parts that must stay invisible, such as list tables, style
  // sheets and editor settings, are tested together with the few words that are shown.
  struct Case { const char* what; std::string rtf; Paragraphs shown; };
  const Case cases[] = {
      {"lines ended by a backslash, lists and columns by tabs",
       "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
       "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
       "{\\colortbl;\\red255\\green255\\blue255;}\n"
       "{\\*\\expandedcolortbl;;}\n"
       "{\\*\\listtable{\\list\\listtemplateid1\\listhybrid{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0"
       "\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace360\\levelindent0{\\*\\levelmarker \\{decimal\\}.}"
       "{\\leveltext\\leveltemplateid1\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720\\lin720 }"
       "{\\listname ;}\\listid1}}\n"
       "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
       "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
       "\\pard\\tx566\\tx1133\\tx1700\\pardirnatural\\partightenfactor0\n"
       "\n"
       "\\f0\\fs24 \\cf0 Line one\\\n"
       "Line two\\\n"
       "Line three\\\n"
       "\\pard\\tx220\\tx720\\pardirnatural\\partightenfactor0\n"
       "\\ls1\\ilvl0\\cf0 {\\listtext\t1.\t}First numbered\\\n"
       "{\\listtext\t2.\t}Second\\\n"
       "\\pard\\tx566\\pardirnatural\\partightenfactor0\n"
       "\\cf0 Name\tValue}",
       {"Line one", "Line two", "Line three", "    1.    First numbered", "    2.    Second", "Name    Value"}},
      // A word processor's list: its list text is only white space, its
      // number comes from the \\pn group after it.
      {"a list whose list text is white space",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl\n"
       "{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}\n"
       "{\\f1\\fnil\\fcharset2\\fprq2 Symbol;}}\n"
       "{\\colortbl\n\\red0\\green0\\blue0;\n\\red255\\green255\\blue255;}\n"
       "{\\stylesheet\n{\\s1\\sbasedon2\\f0\\fs24 Numbered List;}\n{\\s2\\f0\\fs24 Normal;}}\n"
       "{\\*\\listtable\n{\\list\\listtemplateid1000\\listsimple{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0"
       "\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0{\\leveltext\\leveltemplateid1001"
       "\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1000}\n}\n"
       "{\\*\\listoverridetable\n{\\listoverride\\listid1000\\listoverridecount0\\ls1}\n}\n"
       "\\kerning0\\cf0\\ftnbj\\fet2\\ftnstart1\\ftnnar\\aftnnar\\aftnstart1\\aenddoc\\revprop3"
       "{\\info{\\creatim\\yr2024\\mo1\\dy1\\hr0\\min0}}\\formshade\\deftab720\\sectd\\sbknone"
       "\\pgwsxn12240\\pghsxn15840\\marglsxn1440\\margrsxn1440\\pgncont\\pgndec\\pgnstarts1\n"
       "{\\listtext\\pard\\plain\\s1\\f0\\fs24\\lang1033  \\tab}\\pard\\plain\\s1\\fi-360\\li720\\ls1\\ilvl0"
       "\\f0\\fs24\\lang1033{\\*\\abilist\\abilistid1000\\abilistparentid0\\abilistlevel1\\abistartat1"
       "{\\abifieldfont Times New Roman}{\\abilistdecimal .}{\\abilistdelim %L.}{\\abilistformat}}"
       "{\\*\\pn\\pnql\\pnstart1\\pndec\\pnhang{\\pntxta .}}{\\f0\\fs24\\lang1033{\\*\\listtag0}First}\n"
       "\\par {\\listtext\\pard\\plain\\s1\\f0\\fs24\\lang1033  \\tab}\\pard\\plain\\s1\\fi-360\\li720"
       "\\ls1\\ilvl0\\f0\\fs24\\lang1033{\\*\\abilist\\abilistid1000\\abilistparentid0\\abilistlevel1"
       "\\abistartat1{\\abifieldfont Times New Roman}{\\abilistdecimal .}{\\abilistdelim %L.}{\\abilistformat}}"
       "{\\*\\pn\\pnql\\pnstart1\\pndec\\pnhang{\\pntxta .}}{\\f0\\fs24\\lang1033{\\*\\listtag0}Second}\n"
       "\\par \\pard\\plain\\s2\\f0\\fs24\\lang1033{\\f0\\fs24\\lang1033 After}\n}",
       {"1.    First", "2.    Second", "After"}},
      {"a list text of a letter keeps it and shows no number",
       "\\pard{\\listtext\\tab a)\\tab}{\\*\\pn\\pnlcltr{\\pntxta )}}x", {"    a)    x"}},
      // A desktop word processor's bullets: the number group's text is the
      // Symbol font's bullet byte in that font, as is the list text's.
      {"bullets of the Symbol font",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
       "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
       "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
       "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720"
       "\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Apples\\par\r\n"
       "{\\pntext\\f1\\'B7\\tab}Pears\\par\r\n"
       "\\pard\\sa200\\sl276\\slmult1 Done\\par\r\n}\r\n",
       {"\xE2\x80\xA2    Apples", "\xE2\x80\xA2    Pears", "Done", ""}},
      {"the number group alone in the Symbol font",
       "{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}x",
       {"\xE2\x80\xA2    x"}},
      {"the Symbol font's private-use bullet and its letters",
       "{\\fonttbl{\\f0 Arial;}{\\f3\\fbidi \\froman\\fcharset2\\fprq2 Symbol;}}"
       "{\\listtext\\pard\\plain\\f3\\fs20 \\u-3913\\'b7\\tab}\\f0 x\\par {\\f3 a\\u-3931\\'a5}",
       {"\xE2\x80\xA2    x", "\xCE\xB1\xE2\x88\x9E"}},
      // Another word processor's bullets of the Wingdings font.
      {"bullets of the Wingdings font",
       "{\\fonttbl{\\f0 Arial;}{\\f10\\fbidi \\fnil\\fcharset2\\fprq2{\\*\\panose 05000000000000000000}Wingdings;}}"
       "{\\listtext\\pard\\plain\\f10\\fs20 \\'a7\\tab}\\f0 x\\par"
       "{\\listtext\\pard\\plain\\f10\\fs20 \\u-3880\\'d8\\tab}\\f0 y",
       {"\xE2\x96\xAA    x", "\xE2\x9E\xA2    y"}},
      {"a private-use character of another font is kept", "{\\fonttbl{\\f0 Arial;}}\\f0\\u-3913?",
       {"\xEF\x82\xB7"}},
      {"a backslash before a carriage return and line feed", "a\\\r\nb\\\rc", {"a", "b", "c"}},
      {"a tab that is a fallback character is skipped", "\\u8594\tx", {"\xE2\x86\x92x"}},
      {"a backslash and line feed in a skipped group", "{\\*\\x a\\\nb}c", {"c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ASSERT ends the test at the first refused row, while a row that is read but shown wrongly
    // lets the next ones run.
    ASSERT_TRUE(RTFVIEW_SETRTF(view, c.rtf)) << RTFVIEW_GETERROR(view);
    EXPECT_EQ(paragraphs(), c.shown);
  }
}

// RTFVIEW_SETPLAINTEXT fills the same model as the RTF reader, so the same paragraph reader checks
// it. Backslashes and braces have no meaning on this path.
TEST_F(RtfTest, PlainText) {
  struct Case { const char* what; std::string text; Paragraphs shown; };
  // A carriage return swallows a line feed directly after it, but not the other way round: in
  // "a\n\rb" the line feed ends a, the return ends an empty paragraph, and b is the third. Empty
  // input still gives one empty paragraph. The zero byte needs the explicit length 3, or the
  // string would end at "a".
  const Case cases[] = {
      {"carriage return", "a\rb", {"a", "b"}},
      {"line feed", "a\nb", {"a", "b"}},
      {"CR LF is one break", "a\r\nb", {"a", "b"}},
      {"LF CR is two", "a\n\rb", {"a", "", "b"}},
      {"a final line feed", "a\n", {"a", ""}},
      {"tab", "a\tb", {"a    b"}},
      {"a zero byte", std::string("a\0b", 3), {"ab"}},
      {"other controls are dropped", "a\x01\x7F" "b", {"ab"}},
      {"an invalid byte reads as ?", "a\xFF" "b", {"a?b"}},
      {"UTF-8 is kept", "\xC3\xA9\xE2\x82\xAC", {"\xC3\xA9\xE2\x82\xAC"}},
      {"RTF is not read", "{\\b x}", {"{\\b x}"}},
      {"empty", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(RTFVIEW_SETPLAINTEXT(view, c.text)) << RTFVIEW_GETERROR(view);
    EXPECT_EQ(paragraphs(), c.shown);
  }
  // Plain text is regular, left-aligned 10 pt in the default face.
  ASSERT_TRUE(RTFVIEW_SETPLAINTEXT(view, "x"));
  EXPECT_EQ(data()->RUNS[0].FONT, 0);
  // Plain text has its own size, 20 half-points, and not the 24 of an RTF document without \fs.
  EXPECT_EQ(data()->RUNS[0].FONTSIZE, 20);
  // The expectation is computed and not written as a number, since the percentage depends on the
  // size of the face that is loaded.
  EXPECT_EQ(data()->RUNS[0].FONTPERCENT, RTFVIEW_FONTPERCENT(0, 20));
  EXPECT_EQ(data()->RUNS[0].BOLD, 0);
  EXPECT_EQ(data()->RUNS[0].AUTOCOLOR, -1);
}

TEST_F(RtfTest, Windows1252AsPublished) {
  // Spot values of the published code page, and its five undefined bytes.
  struct Case { int64_t byte, cp; };
  // An undefined byte comes back as its own value, so 0x81 stays U+0081, in line with the "\'81"
  // row of the first test; the readers of Windows-1250 and 1251 show "?" for theirs. The last
  // three pairs are bytes whose code point equals the byte because the page defines them so.
  const Case cases[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x93, 0x201C},
                        {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9F, 0x0178},
                        {0x81, 0x81},   {0x8D, 0x8D},   {0x8F, 0x8F},   {0x90, 0x90},   {0x9D, 0x9D},
                        {0x7F, 0x7F},   {0xA0, 0xA0},   {0xE9, 0xE9}};
  // The failing byte is printed in decimal, so 0x80 appears as 128.
  for (const Case& c : cases) EXPECT_EQ(RTFVIEW_DECODECP1252(c.byte), c.cp) << c.byte;
}

}  // namespace
