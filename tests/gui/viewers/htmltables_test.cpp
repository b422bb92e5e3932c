// The HTML tables: the layout-or-data decision, cell measurement, the column
// allocation, and the rows and cells of a grid.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlfixture.h"
#include "gui/viewers/htmlparse.h"
#include "gui/viewers/htmltables.h"

namespace {

using HtmlTableTest = HtmlLayoutTest;

TEST(HtmlTables, LayoutOrData) {
  struct Case { const char* what; const char* attributes; const char* content; bool layout; };
  const Case cases[] = {
      {"no border, th, caption or nested table", "", "<tr><td>a</td></tr></table>", false},
      {"border 0", " border=0", "<tr><td>a</td></tr></table>", true},
      {"an empty border", " border=''", "<tr><td>a</td></tr></table>", true},
      {"border 1", " border=1", "<tr><td>a</td></tr></table>", false},
      {"border 0px", " border=0px", "<td>a</table>", true},
      {"role presentation, even with th", " role=' Presentation '", "<tr><th>a</th></tr></table>", true},
      {"role none", " role=NONE", "<td>a</table>", true},
      {"a th makes a data table", " border=0", "<tr><th>a</th></tr></table>", false},
      {"a caption makes a data table", " border=0", "<caption>c</caption><td>a</table>", false},
      {"a th inside a nested table does not count", "", "<tr><td><table><tr><th>x</table></td></tr></table>", true},
      {"a nested table without th", "", "<tr><td><table><td>x</table></table>", true},
      {"a self-closing nested table still nests", "", "<table/><td>x</table>", true},
      {"a commented-out th", " border=0", "<!-- <th> --><td>a</table>", true},
      {"a commented-out th after a >", " border=0", "<!-- a > b <th> --><td>a</table>", true},
      {"an unterminated comment stops the scan", "", "<!-- <th>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HTMLVIEW_ISLAYOUTTABLE(c.content, 1, c.attributes), c.layout);
  }
}

TEST_F(HtmlTableTest, MeasuringCells) {
  int64_t preferred[HTMLVIEW_MAXCOLUMNS] = {}, minimum[HTMLVIEW_MAXCOLUMNS] = {};
  HTMLVIEW_TABLEMEASURECELL("two  words", false, 0, 1, preferred, minimum);
  EXPECT_EQ(preferred[0], width("two words") + 8);
  EXPECT_EQ(minimum[0], width("words") + 8);
  HTMLVIEW_TABLEMEASURECELL("i", false, 1, 1, preferred, minimum);
  EXPECT_EQ(minimum[1], 12);
  HTMLVIEW_TABLEMEASURECELL("Head", true, 2, 1, preferred, minimum);
  EXPECT_EQ(preferred[2], BACKEND_GETTEXTWIDTHSCALEDFONT("Head", 2, 1) + 8);
  HTMLVIEW_TABLEMEASURECELL("R&amp;D", false, 3, 1, preferred, minimum);
  EXPECT_EQ(preferred[3], width("R&D") + 8);
  // A span shares its widths, rounded up, over the spanned columns.
  int64_t p[HTMLVIEW_MAXCOLUMNS] = {}, m[HTMLVIEW_MAXCOLUMNS] = {};
  const std::string text = "spanning cell text";
  HTMLVIEW_TABLEMEASURECELL(text, false, 4, 3, p, m);
  const int64_t share = (width(text) + 8 + 2) / 3;
  EXPECT_EQ((std::vector<int64_t>{p[3], p[4], p[5], p[6], p[7]}), (std::vector<int64_t>{0, share, share, share, 0}));
  HTMLVIEW_TABLEMEASURECELL("x", false, 31, 5, p, m);
  EXPECT_GT(p[31], 0);
  HTMLVIEW_TABLEMEASURECELL("x", false, 32, 1, p, m);  // ignored
  EXPECT_EQ(HTMLVIEW_TABLESPAN(" colspan=3"), 3);
  EXPECT_EQ(HTMLVIEW_TABLESPAN(" colspan=2.6"), 3);
  EXPECT_EQ(HTMLVIEW_TABLESPAN(" colspan=0"), 1);
  EXPECT_EQ(HTMLVIEW_TABLESPAN(" colspan=99"), 32);
  EXPECT_EQ(HTMLVIEW_TABLESPAN(""), 1);
}

TEST_F(HtmlTableTest, ColumnAllocation) {
  struct Case { const char* what; int64_t width; std::vector<int64_t> preferred, minimum, widths; };
  const Case cases[] = {
      {"room for all: shares of the rest by preference", 200, {18, 28}, {18, 28}, {78, 122}},
      {"between minimum and preferred: 20 + 40 x 40 / 60", 100, {60, 60}, {20, 40}, {46, 54}},
      {"overfull equal minimums: equal shares, the remainder last", 50, {40, 40, 40}, {30, 30, 30}, {16, 16, 18}},
      // 200 x 100 / 280 and 40 x 100 / 280: the identifiers' column keeps
      // five times the numbers' room.
      {"overfull minimums: shares by the minimums", 100, {300, 60, 60}, {200, 40, 40}, {71, 14, 15}},
      {"widths below 12 are raised", 100, {1, 0}, {0, 0}, {50, 50}},
      {"a table narrower than its columns", 2, {12, 12, 12}, {12, 12, 12}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t p[HTMLVIEW_MAXCOLUMNS] = {}, m[HTMLVIEW_MAXCOLUMNS] = {};
    for (size_t i = 0; i < c.preferred.size(); ++i) {
      p[i] = c.preferred[i];
      m[i] = c.minimum[i];
    }
    s->TABLEWIDTH = c.width;
    HTMLVIEW_TABLEALLOCATECOLUMNS(*s, static_cast<int64_t>(c.preferred.size()), p, m);
    EXPECT_EQ(s->COLUMNCOUNT, static_cast<int64_t>(c.widths.size()));
    EXPECT_EQ(std::vector<int64_t>(s->COLUMNWIDTHS, s->COLUMNWIDTHS + s->COLUMNCOUNT), c.widths);
  }
}

// The look-ahead of one source: cells of one word measuring 10 and 20
// pixels' worth of letters give 78 and 122 in a 200-pixel table.
TEST_F(HtmlTableTest, LookAheadMeasuresEveryRow) {
  s->RIGHTEDGE = 200;
  const std::string source = "<tr><td>a</td><td>bb&amp;</td></tr><tr><td colspan=2>x<br>y</td></tr></table>rest";
  HTMLVIEW_BEGINTABLE(*s, source, 1);
  EXPECT_EQ(s->INTABLE, -1);
  ASSERT_EQ(s->COLUMNCOUNT, 2);
  const int64_t p0 = std::max<int64_t>(width("a") + 8, 12), p1 = width("bb&") + 8;
  const int64_t first = p0 + p0 * (200 - p0 - p1) / (p0 + p1);
  EXPECT_EQ(s->COLUMNWIDTHS[0], first);
  EXPECT_EQ(s->COLUMNWIDTHS[1], 200 - first);
}

// A table of a documentation generator's long identifiers beside two
// columns of version numbers, too narrow for all its words: the
// identifiers' column keeps the room its words need the most of.
TEST_F(HtmlTableTest, AnOverfullTableSharesByItsWords) {
  s->RIGHTEDGE = 240;
  const std::string source =
      "<thead><tr class=\"row-odd\"><th class=\"head\"><p>Name</p></th><th class=\"head\"><p>Since</p></th>"
      "<th class=\"head\"><p>Until</p></th></tr></thead><tbody><tr class=\"row-even\"><td><p><code class=\"docutils "
      "literal notranslate\"><span class=\"pre\">sphinx.ext.autodoc.preserve_defaults</span></code></p></td>"
      "<td><p>4.3</p></td><td><p>4.3</p></td></tr></tbody></table>";
  HTMLVIEW_BEGINTABLE(*s, source, 1);
  ASSERT_EQ(s->COLUMNCOUNT, 3);
  const int64_t* w = s->COLUMNWIDTHS;
  EXPECT_EQ(w[0] + w[1] + w[2], 240);
  EXPECT_GT(w[0], 3 * w[1]) << w[0] << " " << w[1] << " " << w[2];
  EXPECT_GT(w[0], 3 * w[2]);
}

// A column is at least as wide as its widest unbreakable word in the face
// it is drawn in: a code word, a word of a class in a monospaced face, a
// header's bold word, a word whose middle is bold. The first column's long
// text leaves the second only its minimum.
TEST_F(HtmlTableTest, AColumnIsAsWideAsItsWidestWordAsDrawn) {
  HTMLVIEW_PARSESTYLESHEET(doc.get(), ".lit { font-family: monospace }");
  const auto drawn = [](const char* text, int64_t font) { return BACKEND_GETTEXTWIDTHSCALEDFONT(text, font, 1); };
  struct Case { const char* what; std::string cell; int64_t word; };
  const Case cases[] = {
      {"a code word", "<td><code>emergency</code>", drawn("emergency", BACKEND_DEFAULTFONT)},
      {"a class in a monospaced face", "<td><span class=lit>notice</span>", drawn("notice", BACKEND_DEFAULTFONT)},
      {"a header's bold word", "<th>Description", drawn("Description", BACKEND_ARIAL12BOLDFONT)},
      {"a word with a bold middle", "<td>un<b>believ</b>able",
       drawn("un", BACKEND_ARIAL10FONT) + drawn("believ", BACKEND_ARIAL12BOLDFONT) + drawn("able", BACKEND_ARIAL10FONT)},
      {"a no-break space joins two words", "<td><code>a&nbsp;bcdef</code>", drawn("a bcdef", BACKEND_DEFAULTFONT)},
      {"a break ends a word", "<td><code>abcdef<br>ghi</code>", drawn("abcdef", BACKEND_DEFAULTFONT)},
      {"a quotation's marks", "<td><q>quoted</q>", drawn("\"quoted\"", BACKEND_ARIAL10FONT)},
      {"a padded span", "<td><span style=\"padding-left: 12px\">padded</span>", drawn("padded", BACKEND_ARIAL10FONT) + 12},
  };
  std::string filler;
  for (int i = 0; i < 40; ++i) filler += "words ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->STYLEDEPTH = 0;
    s->STYLE.FONT = BACKEND_ARIAL10FONT;
    s->RIGHTEDGE = 300;
    s->PENX = 0;
    const std::string source = "<tr><td>" + filler + "</td>" + c.cell + "</td></tr></table>";
    HTMLVIEW_BEGINTABLE(*s, source, 1);
    ASSERT_EQ(s->COLUMNCOUNT, 2);
    EXPECT_GE(s->COLUMNWIDTHS[1], c.word + 8);
    // The look-ahead gives the style back as it found it.
    EXPECT_EQ(s->STYLEDEPTH, 0);
    EXPECT_EQ(s->STYLE.FONT, BACKEND_ARIAL10FONT);
    s->INTABLE = 0;
  }
}

// A table of log levels as a server's manual has it, laid out at 640
// pixels: no code word of a narrow column is cut.
TEST_F(HtmlTableTest, CodeWordsOfANarrowColumnStayWhole) {
  std::string html = "<table border=1><tr><th>Level</th><th>Description</th><th>Example</th></tr>";
  const char* levels[] = {"emerg", "alert", "crit", "error", "warn", "notice", "info", "debug", "trace1", "trace8"};
  for (const char* level : levels)
    html += std::string("<tr><td><code>") + level + "</code></td><td>A message of this level says what went wrong "
            "and where, for the administrator who reads the log</td><td><code>\"Request for " + level +
            " handled\"</code></td></tr>";
  html += "</table>";
  doc->SOURCE = html;
  HTMLVIEW_PARSEANDLAYOUT(doc.get(), 640);
  // The first column holds the levels, one item each; every code item of
  // the third is whole words.
  std::vector<std::string> firstcolumn;
  for (const HTMLVIEWITEM* i : items()) {
    if (i->KIND != HTMLVIEW_ITEMTEXT || i->FONT != BACKEND_DEFAULTFONT) continue;
    if (i->X == 4) {
      firstcolumn.push_back(i->TEXT);
      continue;
    }
    std::istringstream words(i->TEXT);
    for (std::string w; words >> w;) {
      const bool known = w == "\"Request" || w == "for" || w == "handled\"" ||
                         std::find(std::begin(levels), std::end(levels), w) != std::end(levels);
      EXPECT_TRUE(known) << w;
    }
  }
  EXPECT_EQ(firstcolumn, std::vector<std::string>(std::begin(levels), std::end(levels)));
}

// A sheet that pads code: a code word in a narrow column keeps all its
// letters, its padding counted in the column's minimum, whether the
// padding comes from a rule or from the element's own style.
TEST_F(HtmlTableTest, APaddedCodeWordInACellStaysWhole) {
  struct Case { const char* what; const char* sheet; const char* open; };
  const Case cases[] = {
      {"a rule for code", "code { padding: 1px 6px }", "<code>"},
      {"padding-left in a class", ".api { padding-left: 0.5em; font-family: monospace }", "<span class=api>"},
      {"an inline style", "", "<code style=\"padding: 0 9px\">"},
  };
  std::string filler;
  for (int i = 0; i < 60; ++i) filler += "words ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_DELETEITEMS(doc.get());
    HTMLVIEW_PARSESTYLESHEET(doc.get(), c.sheet);
    doc->SOURCE = std::string("<table border=1><tr><th>Constant</th><th>Meaning</th></tr><tr><td>") + c.open +
                  "COPYFILE_FICLONE_FORCE</code></span></td><td>" + filler + "</td></tr></table>";
    HTMLVIEW_PARSEANDLAYOUT(doc.get(), 420);
    std::vector<std::string> code;
    for (const HTMLVIEWITEM* i : items())
      if (i->KIND == HTMLVIEW_ITEMTEXT && i->TEXT.find("COPYFILE") != std::string::npos) code.push_back(i->TEXT);
    for (const HTMLVIEWITEM* i : items())
      if (i->KIND == HTMLVIEW_ITEMTEXT && (i->TEXT == "E" || i->TEXT == "CE")) code.push_back(i->TEXT);
    EXPECT_EQ(code, std::vector<std::string>{"COPYFILE_FICLONE_FORCE"});
  }
}

// The look-ahead's tag scan at its edges: an empty tag "<>" anywhere in a
// cell, a quoted ">" in an attribute, a comment holding a ">" measure as the
// cells' text alone, so the columns stay where the plain table has them.
TEST_F(HtmlTableTest, TheLookAheadSkipsMarkupWhole) {
  const std::string plain = "<tr><td>a long first cell of words here</td><td>b</td></tr></table>";
  struct Case { const char* what; const char* source; const char* same; };
  const Case cases[] = {
      // "<>" opens no tag: it is text, measured as its reference form is.
      {"a \"<>\" inside", "<tr><td>a long first cell of <> words here</td><td>b</td></tr></table>",
       "<tr><td>a long first cell of &lt;&gt; words here</td><td>b</td></tr></table>"},
      {"a \"<>\" first", "<tr><td><>a long first cell of words here</td><td>b</td></tr></table>",
       "<tr><td>&lt;&gt;a long first cell of words here</td><td>b</td></tr></table>"},
      {"a \"<\" before a space", "<tr><td>a long first cell of words < here</td><td>b</td></tr></table>",
       "<tr><td>a long first cell of words &lt; here</td><td>b</td></tr></table>"},
      {"a quoted > in an attribute",
       "<tr><td>a long first cell <span title='x>y'>of</span> words here</td><td>b</td></tr></table>", nullptr},
      {"a comment holding a >", "<tr><td>a long first cell of words here<!-- a > b --></td><td>b</td></tr></table>",
       nullptr},
      {"the other cell only a \"<>\"", "<tr><td>a long first cell of words here</td><td><></td></tr></table>",
       "<tr><td>a long first cell of words here</td><td>&lt;&gt;</td></tr></table>"},
  };
  const auto widths = [&](const std::string& source) {
    s = std::make_unique<HTMLVIEWLAYOUTSTATE>();
    s->DOCUMENT = doc.get();
    s->RIGHTEDGE = 400;
    s->STYLE.FONT = 1;
    s->STYLE.SCALEX = s->STYLE.SCALEY = 1;
    HTMLVIEW_BEGINTABLE(*s, source, 1);
    return std::vector<int64_t>(s->COLUMNWIDTHS, s->COLUMNWIDTHS + s->COLUMNCOUNT);
  };
  const std::vector<int64_t> reference = widths(plain);
  ASSERT_EQ(reference.size(), 2u);
  EXPECT_GT(reference[0], 300) << "the long cell takes most of the 400 pixels";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(widths(c.source), c.same ? widths(c.same) : reference);
  }
}

TEST_F(HtmlTableTest, RowsAndCells) {
  doc->DOCUMENTBACKGROUNDCOLOR = 0xFFFFFFFFu;
  doc->CODEBACKGROUNDCOLOR = 0xFFEEEEEEu;
  s->TABLEWIDTH = 200;
  s->INTABLE = -1;
  int64_t p[HTMLVIEW_MAXCOLUMNS] = {50, 50, 50, 50}, m[HTMLVIEW_MAXCOLUMNS] = {12, 12, 12, 12};
  HTMLVIEW_TABLEALLOCATECOLUMNS(*s, 4, p, m);
  ASSERT_EQ(std::vector<int64_t>(s->COLUMNWIDTHS, s->COLUMNWIDTHS + 4), (std::vector<int64_t>{50, 50, 50, 50}));

  // One line in each cell: 22 high.
  HTMLVIEW_BEGINTABLECELL(*s, "th", "");
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "head", true);
  HTMLVIEW_BEGINTABLECELL(*s, "td", " style='background: #123456'");
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "cell", true);
  HTMLVIEW_ENDTABLEROW(*s);
  std::vector<const HTMLVIEWITEM*> all = items();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]->KIND, HTMLVIEW_ITEMCELL);
  EXPECT_EQ((std::vector<int64_t>{all[0]->X, all[0]->Y, all[0]->WIDTH, all[0]->HEIGHT}),
            (std::vector<int64_t>{0, 0, 50, 22}));
  EXPECT_EQ(all[0]->BACKGROUNDCOLOR, 0xFFEEEEEEu);
  EXPECT_EQ(all[1]->TEXT, "head");
  EXPECT_EQ(all[1]->FONT, 2);
  EXPECT_EQ((std::vector<int64_t>{all[1]->X, all[1]->Y}), (std::vector<int64_t>{4, 4}));
  EXPECT_EQ(all[2]->X, 50);
  EXPECT_EQ(all[2]->HEIGHT, 22);
  EXPECT_EQ(all[2]->BACKGROUNDCOLOR, 0xFF123456u);
  EXPECT_EQ(all[3]->X, 54);
  EXPECT_EQ(s->PENY, 22);
  EXPECT_EQ(doc->PLAINTEXT, "head\tcell\n");
  EXPECT_EQ(s->STYLEDEPTH, 0);

  // Three lines in one cell: every box of the row is 4 + 42 + 4 high.
  HTMLVIEW_DELETEITEMS(doc.get());
  HTMLVIEW_BEGINTABLEROW(*s);
  HTMLVIEW_BEGINTABLECELL(*s, "td", "");
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "one", true);
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "two", true);
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "three", true);
  HTMLVIEW_BEGINTABLECELL(*s, "td", "");
  HTMLVIEW_LAYOUTNORMALTEXT(*s, "short", true);
  // A colspan reaching past the last column spans what is left.
  HTMLVIEW_BEGINTABLECELL(*s, "td", "");
  HTMLVIEW_BEGINTABLECELL(*s, "td", " colspan=5");
  EXPECT_EQ(s->CELLSPAN, 1);
  // A cell beyond the columns is not opened.
  HTMLVIEW_BEGINTABLECELL(*s, "td", "");
  EXPECT_EQ(s->CELLOPEN, 0);
  HTMLVIEW_ENDTABLEROW(*s);
  all = items();
  ASSERT_EQ(all.size(), 8u);
  for (const HTMLVIEWITEM* box : {all[0], all[4], all[6], all[7]}) {
    EXPECT_EQ(box->KIND, HTMLVIEW_ITEMCELL);
    EXPECT_EQ(box->HEIGHT, 50);
    EXPECT_EQ(box->Y, 22);
  }
  EXPECT_EQ(s->PENY, 72);
  EXPECT_EQ(doc->PLAINTEXT, "head\tcell\none two three\tshort\t\t\n");

  HTMLVIEW_ENDTABLE(*s);
  EXPECT_EQ(s->INTABLE, 0);
  EXPECT_EQ(s->PENY, 77);
  HTMLVIEW_ENDTABLE(*s);  // nothing open: nothing happens
  EXPECT_EQ(s->PENY, 77);
}

}  // namespace
