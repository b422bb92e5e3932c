// The HTML parse driver: comments and unterminated tags, the title, skipped
// elements, empty divs, interactive pages, table routing, budgets, a parse
// cut into 1 ms steps giving exactly what one parse gives, and long text
// runs laid out in pieces giving what the whole runs give; images decoded
// over steps placed as one parse places them. Every test runs
// on the fixture's fake clock.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmldebianpages.h"
#include "gui/viewers/htmlparse.h"
#include "gui/viewers/htmltext.h"
#include "imaging/rasterimage.h"
#include "platform/image.h"
#include "support/guitest.h"

namespace {

class HtmlParseTest : public GuiTest {
 protected:
  void TearDown() override {
    for (auto& d : docs) HTMLVIEW_DELETEITEMS(d.get());
    GuiTest::TearDown();
  }
  HTMLVIEWDATA* newDocument(const std::string& source) {
    docs.push_back(std::make_unique<HTMLVIEWDATA>());
    HTMLVIEWDATA* d = docs.back().get();
    d->SOURCE = source;
    d->DOCUMENTTEXTCOLOR = 0xFF000000u;
    d->DOCUMENTBACKGROUNDCOLOR = 0xFFFFFFFFu;
    d->CODEBACKGROUNDCOLOR = 0xFFEEEEEEu;
    d->DOCUMENTLINKCOLOR = 0xFF0000C0u;
    return d;
  }
  HTMLVIEWDATA* parse(const std::string& source, int64_t width = 400) {
    HTMLVIEWDATA* d = newDocument(source);
    HTMLVIEW_PARSEANDLAYOUT(d, width);
    return d;
  }
  static std::vector<std::string> texts(const HTMLVIEWDATA* d) {
    std::vector<std::string> out;
    for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) out.push_back(i->TEXT);
    return out;
  }
  // Every item as one line: kind, place, size, text and link.
  static std::string itemDump(const HTMLVIEWDATA* d) {
    std::ostringstream out;
    for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT)
      out << i->KIND << ' ' << i->X << ',' << i->Y << ' ' << i->WIDTH << 'x' << i->HEIGHT << " f" << i->FONT << " '"
          << i->TEXT << "' " << i->LINK << '\n';
    return out.str();
  }
  std::vector<std::unique_ptr<HTMLVIEWDATA>> docs;
};

TEST_F(HtmlParseTest, WhatReachesTheLayout) {
  struct Case { const char* what; std::string html; std::string plain; };
  const Case cases[] = {
      {"an unterminated comment ends the document", "a<!-- b <p>c", "a"},
      // Comments end as a browser ends them.
      {"an empty comment", "a<!-->b", "ab"},
      {"an empty comment of three dashes", "a<!--->b", "ab"},
      {"a comment closed by --!>", "a<!-- x --!>b", "ab"},
      {"conditional comments", "<!--[if IE]><p>old<![endif]--><!--[if !IE]><!--><p>new</p><!--<![endif]-->", "new"},
      {"an unterminated tag is text", "a <b c", "a <b c"},
      {"a comment is dropped", "a<!-- x -->b", "ab"},
      {"head text", "<head>hidden<meta x></head>shown", "shown"},
      {"template, nested templates included", "a<template>x<template>y</template>z</template>b", "ab"},
      {"svg", "a<svg><text>x</text></svg>b", "ab"},
      {"script and style", "a<script>x<p>y</script><style>p{}</style>b", "ab"},
      {"declarations and processing instructions", "<!DOCTYPE html><?xml x?>a", "a"},
      {"references", "R&amp;D &lt;ok&gt;", "R&D <ok>"},
      // A "<" that no letter, "/", "!" or "?" follows is text.
      {"a comparison", "if a < b and c > d", "if a < b and c > d"},
      {"a redirection", "<p>zpipe < foo.txt > foo.txt.z</p>", "zpipe < foo.txt > foo.txt.z"},
      {"code", "<pre>for i := 0; i < m; i++ {\n}</pre>", "for i := 0; i < m; i++ {\n}"},
      {"before a digit and an =", "x<1 y<=2 z<", "x<1 y<=2 z<"},
      // A value's missing closing quote ends at the next quote, as a browser
      // reads it: the tags after it hold.
      {"a missing quote in the body", "<p><a href=\"x>link</a> text <b class=\"y\">bold</b> rest",
       "bold rest"},
      {"a missing quote in the head",
       "<head><meta name=\"a content=\"b\"><title>T</title></head><body><p>Hello</p>", "Hello"},
      {"a declaration ends at its first >", "<!x \"a>b", "b"},
      {"stray text of a data table", "<table><caption>cap</caption>x<tr><td>in</td></tr>y</table>", "cap\nin"},
      {"a stray caption end tag", "<table><tr><th>a</th></caption><td>b</td></tr></table>", "a\tb"},
      {"an unclosed caption", "<table><caption>cap<tr><th>a</th></tr></table>", "cap\na"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HTMLVIEWDATA* d = parse(c.html);
    EXPECT_EQ(d->PLAINTEXT, c.plain);
    EXPECT_EQ(d->LAYOUTFAILED, 0) << d->LASTERROR;
  }
}

// A tag that never ends where no text is shown loses the rest of the page:
// the parse says so. Where text is shown the rest is text, as before.
TEST_F(HtmlParseTest, AnUnterminatedTagWhereNothingShowsFails) {
  const HTMLVIEWDATA* head = parse("<html><head><meta name=\"description content=x>\n<title>T</title></head>"
                                   "<body><p>Hello</p></body></html>");
  EXPECT_EQ(head->LAYOUTFAILED, -1);
  EXPECT_EQ(head->LASTERROR, "unterminated HTML tag: the rest of the page is not shown");
  const HTMLVIEWDATA* body = parse("<p>a <b c");
  EXPECT_EQ(body->LAYOUTFAILED, 0);
  EXPECT_EQ(body->PLAINTEXT, "a <b c");
}

// A table's caption, as a documentation generator writes it, is a line of
// its own over the table, centred on it, ahead of the first row.
TEST_F(HtmlParseTest, ATableCaptionIsShownOverTheTable) {
  const HTMLVIEWDATA* d = parse(
      "<table class=\"docutils align-default\" id=\"id1\">\n<caption><span class=\"caption-text\">Supported "
      "formats</span><a class=\"headerlink\" href=\"#id1\" title=\"Permalink to this table\">#</a></caption>\n"
      "<colgroup>\n<col style=\"width: 50%\" />\n<col style=\"width: 50%\" />\n</colgroup>\n<thead>\n"
      "<tr class=\"row-odd\"><th class=\"head\"><p>Format</p></th>\n<th class=\"head\"><p>Mode</p></th>\n</tr>\n"
      "</thead>\n<tbody>\n<tr class=\"row-even\"><td><p>PNG</p></td>\n<td><p>RW</p></td>\n</tr>\n</tbody>\n"
      "</table>\n<p>after</p>",
      400);
  EXPECT_EQ(d->PLAINTEXT, "Supported formats#\nFormat \tMode \nPNG \tRW \nafter");
  const HTMLVIEWITEM* first = nullptr;
  const HTMLVIEWITEM* last = nullptr;
  const HTMLVIEWITEM* header = nullptr;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) {
    if (i->TEXT == "Supported") first = i;
    if (i->TEXT == "#") last = i;
    if (i->TEXT == "Format") header = i;
  }
  ASSERT_TRUE(first && last && header);
  // Centred: as much room on its left as on its right, to a pixel.
  const int64_t left = first->X, right = 400 - (last->X + last->WIDTH);
  EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
  EXPECT_LT(first->Y + first->HEIGHT, header->Y);
  EXPECT_EQ(last->LINK, "#id1");
  EXPECT_EQ(d->LAYOUTFAILED, 0);
}

// A word processor's exported list, its bullets the Symbol font's "·" and
// the Wingdings font's "§" and "Ø", their spacing a span in a font of
// letters again: the bullets read as bullets and an arrow.
TEST_F(HtmlParseTest, BulletsOfFontsOfSigns) {
  const std::string item = "<p class=MsoListParagraphCxSpFirst style='text-indent:-18.0pt;mso-list:l0 level1 lfo1'>"
                           "<![if !supportLists]><span style='font-family:";
  const std::string space = "<span style='font:7.0pt \"Times New Roman\"'>&nbsp;&nbsp;&nbsp; </span></span>"
                            "<![endif]>";
  const HTMLVIEWDATA* d = parse(item + "Symbol;mso-fareast-font-family:Symbol'>\xB7" + space + "Apples</p>" + item +
                                "Wingdings'>\xA7" + space + "Pears</p>" + item + "Wingdings'>&Oslash;" + space +
                                "Plums</p><p><span style='font-family:\"Wingdings 2\"'>\xA7</span> as written</p>"
                                "<p><font face=Wingdings>\xA7</font> an older export's, <font face=Arial>\xA7</font> a letter font's</p>");
  EXPECT_EQ(d->PLAINTEXT, "*    Apples\n*    Pears\n->    Plums\n# as written\n* an older export's, # a letter font's");
  EXPECT_EQ(d->LAYOUTFAILED, 0);
}

TEST_F(HtmlParseTest, Title) {
  const HTMLVIEWDATA* d =
      parse("<head><title>  Fleet \n  report &amp; log </title><title>second</title></head>"
            "<body><title>late</title>text</body>");
  EXPECT_EQ(d->TITLE, "Fleet report & log");
  EXPECT_EQ(d->PLAINTEXT, "text");
  EXPECT_EQ(texts(d), (std::vector<std::string>{"text"}));
}

TEST_F(HtmlParseTest, EmptyDivsProduceNothing) {
  const HTMLVIEWDATA* with = parse("<p>a</p><div>  \n </div><p>b</p>");
  const HTMLVIEWDATA* without = parse("<p>a</p><p>b</p>");
  EXPECT_EQ(itemDump(with), itemDump(without));
  EXPECT_EQ(with->CONTENTHEIGHT, without->CONTENTHEIGHT);
  const HTMLVIEWDATA* full = parse("<p>a</p><div>x</div><p>b</p>");
  EXPECT_GT(full->CONTENTHEIGHT, without->CONTENTHEIGHT);
}

TEST_F(HtmlParseTest, InteractivePages) {
  const HTMLVIEWDATA* only = parse("<html><body><script>go()</script></body></html>");
  EXPECT_EQ(only->PLAINTEXT, "Interactive page content requires a full browser.");
  const HTMLVIEWDATA* mixed = parse("<script>go()</script><p>Real text</p>");
  EXPECT_EQ(mixed->PLAINTEXT, "Real text");
  const HTMLVIEWDATA* unterminated = parse("a<script>never ends");
  EXPECT_EQ(unterminated->LAYOUTFAILED, -1);
  EXPECT_EQ(unterminated->LASTERROR, "unterminated HTML SCRIPT element");
  EXPECT_EQ(unterminated->PLAINTEXT, "a");
}

TEST_F(HtmlParseTest, EmptySourceAndFinishedContexts) {
  const HTMLVIEWDATA* d = parse("");
  EXPECT_EQ(d->CONTENTHEIGHT, 1);
  EXPECT_EQ(d->TITLE, "");
  EXPECT_EQ(d->PLAINTEXT, "");
  EXPECT_EQ(d->ITEMCOUNT, 0);
  auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* doc = newDocument("<p>x</p>");
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, doc, 400);
  EXPECT_TRUE(HTMLVIEW_PARSECONTEXTSTEP(*c, 100));
  const int32_t passes = c->STEPCOUNT;
  const int32_t items = doc->ITEMCOUNT;
  EXPECT_TRUE(HTMLVIEW_PARSECONTEXTSTEP(*c, 100));
  EXPECT_EQ(c->STEPCOUNT, passes);
  EXPECT_EQ(doc->ITEMCOUNT, items);
  auto none = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEW_INITIALIZEPARSECONTEXT(*none, nullptr, 400);
  EXPECT_TRUE(HTMLVIEW_PARSECONTEXTSTEP(*none, 4));
}

TEST_F(HtmlParseTest, TablesAreRouted) {
  // A data table (it holds a th) inside a layout table (it holds a table)
  // is a grid; a table inside a data cell flows as the cell's text; a
  // self-closing cell is an empty cell of one column.
  const HTMLVIEWDATA* d = parse(
      "<table border=0><tr><td>outer<table><tr><th>h</th><td/><td>b <table><tr><td>in</td></tr></table>"
      "</td></tr></table></td></tr></table>after");
  int64_t boxes = 0;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) boxes += i->KIND == HTMLVIEW_ITEMCELL;
  EXPECT_EQ(boxes, 3);
  EXPECT_EQ(d->PLAINTEXT, "outer\nh\t\tb in\nafter");
  EXPECT_EQ(d->LAYOUTFAILED, 0);
}

// Row and cell tags with no table open are no table: the text runs on; a
// table of cells laid out as blocks (it holds a table) breaks at each row
// and spaces its cells, and a section tag inside a cell adds no space.
TEST_F(HtmlParseTest, TableTagsOutsideAndInsideALayoutTable) {
  struct Case { const char* what; const char* source; const char* text; };
  const Case cases[] = {
      {"stray row and cell tags", "a<tr>b<td>c</td></tr><tbody>d", "abcd"},
      {"a layout table's rows and cells",
       "<table border=0><tr><td>a</td><td>b<tbody>c</td></tr><tr><td><table></table>d</td></tr></table>", "a bc\nd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parse(c.source)->PLAINTEXT, c.text);
  }
}

TEST_F(HtmlParseTest, BudgetsAreLimited) {
  std::string page;
  for (int i = 0; i < 4000; ++i) page += "<b>x</b> ";
  const auto passesOfOneStep = [&](int64_t budget) {
    FAKECLOCK::STEP = 0.0005;
    auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
    HTMLVIEWDATA* d = newDocument(page);
    HTMLVIEW_INITIALIZEPARSECONTEXT(*c, d, 400);
    EXPECT_FALSE(HTMLVIEW_PARSECONTEXTSTEP(*c, budget));
    return c->STEPCOUNT;
  };
  const int32_t one = passesOfOneStep(1);
  EXPECT_EQ(passesOfOneStep(0), one);
  EXPECT_EQ(passesOfOneStep(-5), one);
  const int32_t hundred = passesOfOneStep(100);
  EXPECT_EQ(passesOfOneStep(500), hundred);
  EXPECT_GT(hundred, one);
}

// The same document cut into 1 ms steps, the fake clock moving at every
// reading, gives exactly what one parse gives.
TEST_F(HtmlParseTest, TimeSlicingChangesNothing) {
  std::string page = "<html><head><title>Sliced</title></head><body><h1 id=top>Heading</h1>";
  for (int i = 0; i < 120; ++i)
    page += "<p>Paragraph " + std::to_string(i) + " with <b>bold</b>, <a href=x" + std::to_string(i) +
            ">a link</a> and <code>code</code>.</p><ul><li>one<li>two</ul>"
            "<table><tr><th>h</th><td>cell " + std::to_string(i) + "</td></tr></table><pre>a\tb\n</pre>";
  page += "</body></html>";
  FAKECLOCK::STEP = 0;
  const HTMLVIEWDATA* whole = parse(page);
  FAKECLOCK::STEP = 0.0001;
  auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* sliced = newDocument(page);
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, sliced, 400);
  int64_t steps = 1;
  while (!HTMLVIEW_PARSECONTEXTSTEP(*c, 1)) ++steps;
  EXPECT_GT(steps, 10);
  EXPECT_EQ(sliced->LAYOUTFAILED, 0) << sliced->LASTERROR;
  EXPECT_EQ(itemDump(sliced), itemDump(whole));
  EXPECT_EQ(sliced->TITLE, "Sliced");
  EXPECT_EQ(sliced->TITLE, whole->TITLE);
  EXPECT_EQ(sliced->PLAINTEXT, whole->PLAINTEXT);
  EXPECT_EQ(sliced->CONTENTHEIGHT, whole->CONTENTHEIGHT);
  EXPECT_EQ(sliced->ANCHORCOUNT, 1);
}

// The pixels of every image item, in order.
std::vector<std::vector<uint32_t>> imagePixels(const HTMLVIEWDATA* d) {
  std::vector<std::vector<uint32_t>> out;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT) {
    if (i->KIND != HTMLVIEW_ITEMIMAGE || !i->IMAGE) continue;
    BACKENDIMAGEINFO info{};
    if (IMAGE_QUERY(i->IMAGE->IMAGE, &info) != 0) continue;
    std::vector<uint32_t> words;
    for (int64_t y = 0; y < info.HEIGHT; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(info.PIXELS + y * info.PITCH);
      words.insert(words.end(), row, row + info.WIDTH);
    }
    out.push_back(words);
  }
  return out;
}

// An image's file is decoded a few rows a step, the step ending at its tag
// until the picture is in, and the page comes out as one parse makes it:
// plain and interlaced PNGs of 8 and 16 bits, a GIF, a JPEG and a missing
// file, scaled to the width or not, at a width the large ones are shrunk to.
TEST_F(HtmlParseTest, ImagesDecodedOverStepsPlaceAsInOneParse) {
  const std::string page =
      "<title>Pictures</title><p>before</p><img src=png-rgb-gradient.png alt=Gradient><p>between</p>"
      "<img src=png-interlaced-rgba-gradient.png><img src=png16-interlaced-bare-rgb.png alt=Deep>text "
      "<img src=missing.png alt=Missing> <img src=interlaced.gif><img src=png-interlaced-palette-one.png>"
      "<p>after <img src=photos/photo-1080-420.jpg alt=Photo></p>";
  FAKECLOCK::STEP = 0;
  HTMLVIEWDATA* whole = newDocument(page);
  whole->BASEPATH = VARDANE_IMAGING_FIXTURES;
  HTMLVIEW_PARSEANDLAYOUT(whole, 400);
  FAKECLOCK::STEP = 0.0001;
  auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* sliced = newDocument(page);
  sliced->BASEPATH = VARDANE_IMAGING_FIXTURES;
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, sliced, 400);
  int64_t steps = 1, waiting = 0, photo = 0;
  while (!HTMLVIEW_PARSECONTEXTSTEP(*c, 1)) {
    ++steps;
    if (c->IMAGEDECODE.JOB) {
      ++waiting;
      EXPECT_EQ(sliced->SOURCE.substr(static_cast<size_t>(c->POSITION) - 1, 9), "<img src=");
      photo += c->IMAGEDECODE.PATH.find("photo-1080-420.jpg") != std::string::npos;
    }
  }
  EXPECT_EQ(c->IMAGEDECODE.JOB, nullptr) << "the decoding ends with its tag";
  // 480 rows of the plain gradient and 7 passes of the interlaced one, about
  // ten rows a step on this clock; the photo a step for its markers, one for
  // its buffer, then its 68 MCU rows about nine a step.
  EXPECT_GT(waiting, 300);
  EXPECT_GE(photo, 9) << "the JPEG file decoded over many steps";
  EXPECT_EQ(sliced->LAYOUTFAILED, 0) << sliced->LASTERROR;
  EXPECT_EQ(itemDump(sliced), itemDump(whole));
  EXPECT_EQ(sliced->PLAINTEXT, whole->PLAINTEXT);
  EXPECT_EQ(sliced->CONTENTHEIGHT, whole->CONTENTHEIGHT);
  const auto pictures = imagePixels(whole);
  EXPECT_EQ(pictures.size(), 6u) << itemDump(whole);
  EXPECT_TRUE(imagePixels(sliced) == pictures);
  EXPECT_NE(whole->PLAINTEXT.find("[Missing]"), std::string::npos) << "a missing file is its label";
}

// A data table's start tag, which measures the table ahead, begins a step of
// its own where the step before has spent a quarter of its budget, and the
// page comes out as one parse makes it.
TEST_F(HtmlParseTest, ATableStartsAStepWithItsBudgetUnspent) {
  std::string page = "<title>Tables</title>";
  for (int i = 0; i < 24; ++i)
    page += "<p>paragraph " + std::to_string(i) + " before its table</p><table border=1><tr><td>cell " +
            std::to_string(i) + "<td>a longer cell of words</table>";
  FAKECLOCK::STEP = 0;
  HTMLVIEWDATA* whole = newDocument(page);
  HTMLVIEW_PARSEANDLAYOUT(whole, 400);
  // Each clock reading a tenth of the budget: a few passes a step.
  FAKECLOCK::STEP = 0.0001;
  auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* sliced = newDocument(page);
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, sliced, 400);
  int64_t atTable = 0;
  while (!HTMLVIEW_PARSECONTEXTSTEP(*c, 1))
    atTable += sliced->SOURCE.compare(static_cast<size_t>(c->POSITION) - 1, 6, "<table") == 0;
  EXPECT_GE(atTable, 12) << "steps that stop at a table's start tag";
  EXPECT_EQ(sliced->LAYOUTFAILED, 0) << sliced->LASTERROR;
  EXPECT_EQ(itemDump(sliced), itemDump(whole));
  EXPECT_EQ(sliced->PLAINTEXT, whole->PLAINTEXT);
  EXPECT_EQ(sliced->CONTENTHEIGHT, whole->CONTENTHEIGHT);
}

// A large data table's look-ahead is read over many steps, stopping inside
// its cells too (with their styled elements open on the style stack), and
// the page comes out as one parse makes it.
TEST_F(HtmlParseTest, ATableMeasuredOverStepsLaysOutAsInOneParse) {
  const std::string sheet =
      ".src { font-family: monospace } .key { font-weight: bold } td { padding-left: 2px } #last { color: red }";
  std::string page = "<title>Instances</title><p>before</p><table border=1>";
  for (int i = 0; i < 120; ++i)
    page += "<tr><td class=\"src clearfix\">instance <span class=key>Generic</span> (Maybe " + std::to_string(i) +
            ")</td><td" + (i == 119 ? " id=last" : "") + ">" + std::string(static_cast<size_t>(i % 7 * 9), 'w') +
            " <code>Rep</code> words</td></tr>";
  page += "</table><p>after</p>";
  FAKECLOCK::STEP = 0;
  HTMLVIEWDATA* whole = newDocument(page);
  HTMLVIEW_PARSESTYLESHEET(whole, sheet);
  HTMLVIEW_PARSEANDLAYOUT(whole, 400);
  // Each clock reading a tenth of the budget: a few tags a step.
  FAKECLOCK::STEP = 0.0001;
  auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* sliced = newDocument(page);
  HTMLVIEW_PARSESTYLESHEET(sliced, sheet);
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, sliced, 400);
  int64_t measuring = 0, insideCell = 0;
  while (!HTMLVIEW_PARSECONTEXTSTEP(*c, 1)) {
    if (!c->LAYOUT.INSPECTION.ACTIVE) continue;
    ++measuring;
    insideCell += c->LAYOUT.INSPECTION.CELLOPEN && c->LAYOUT.INSPECTION.OPENED > 0;
  }
  EXPECT_GE(measuring, 50) << "steps that end with the table measured in part";
  EXPECT_GE(insideCell, 1) << "steps that end inside a cell's styled element";
  EXPECT_EQ(c->LAYOUT.INSPECTION.ACTIVE, 0);
  EXPECT_EQ(sliced->LAYOUTFAILED, 0) << sliced->LASTERROR;
  EXPECT_EQ(itemDump(sliced), itemDump(whole));
  EXPECT_EQ(sliced->PLAINTEXT, whole->PLAINTEXT);
  EXPECT_EQ(sliced->CONTENTHEIGHT, whole->CONTENTHEIGHT);
}

// A long text run is laid out in pieces, a pass each, so that a step can
// stop inside it: pieces of any size make what the whole run makes, on the
// Debian pages and on runs made to cut awkwardly (references, UTF-8, runs
// of "?", form feeds, preformatted lines and tabs).
TEST_F(HtmlParseTest, TextPiecesLayOutAsTheWholeRun) {
  std::string awkward = "<title>A &amp; B\xE2\x80\x94 title</title><p>";
  for (int i = 0; i < 400; ++i)
    awkward += "caf&eacute; \xE2\x80\x9Cq\xE2\x80\x9D ?? \f? \x97x\t&#x41; &nbsp; word" + std::to_string(i) + " \r\n";
  awkward += "</p><pre>";
  for (int i = 0; i < 200; ++i) awkward += "\tline " + std::to_string(i) + " &lt;x&gt;\r\n\n";
  awkward += "</pre>";
  std::string unterminated = "<p>before <a href=\"x>";
  for (int i = 0; i < 300; ++i) unterminated += "text &amp; more text after the stray tag " + std::to_string(i) + " ";
  std::vector<std::string> sources = {awkward, unterminated};
  for (const std::string& page : debianPages()) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() <= static_cast<size_t>(HTMLVIEW_MAXSOURCE)) sources.push_back(text.str());
  }
  FAKECLOCK::STEP = 0;
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 80));
    std::string layouts[3];
    const int64_t pieces[3] = {0, 1, HTMLVIEW_TEXTPIECEBYTES};
    for (int k = 0; k < 3; ++k) {
      auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
      HTMLVIEWDATA* d = newDocument(source);
      HTMLVIEW_INITIALIZEPARSECONTEXT(*c, d, 400);
      c->PIECEBYTES = pieces[k];
      while (!HTMLVIEW_PARSECONTEXTSTEP(*c, 100)) {
      }
      layouts[k] = d->TITLE + "\n" + d->PLAINTEXT + "\n" + std::to_string(d->CONTENTHEIGHT) + "\n" + itemDump(d);
      for (int64_t a = 0; a < d->ANCHORCOUNT; ++a) layouts[k] += std::string(HTMLVIEW_ANCHORNAME(*d, a)) + std::to_string(d->ANCHORS[a].Y);
    }
    EXPECT_EQ(layouts[1], layouts[0]);
    EXPECT_EQ(layouts[2], layouts[0]);
  }
}

// One pass of a long run no longer holds a step: a 4 ms step stops inside a
// single run of 100,000 bytes of text, on a clock that moves 0.1 ms a
// reading.
TEST_F(HtmlParseTest, AStepStopsInsideALongRun) {
  std::string run;
  while (run.size() < 100000) run += "words without a tag ";
  FAKECLOCK::STEP = 0.0001;
  auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* d = newDocument("<p>" + run + "</p>");
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, d, 400);
  EXPECT_FALSE(HTMLVIEW_PARSECONTEXTSTEP(*c, 4));
  EXPECT_GT(c->POSITION, 4);
  EXPECT_LT(c->POSITION, static_cast<int64_t>(run.size()));
  EXPECT_EQ(d->SOURCE[static_cast<size_t>(c->POSITION) - 2], ' ');  // the piece ended after white space
  // So does the text after an unterminated tag, shown to the end as text.
  auto after = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* stray = newDocument("<p>x <a href=\"y>" + run);
  HTMLVIEW_INITIALIZEPARSECONTEXT(*after, stray, 400);
  EXPECT_FALSE(HTMLVIEW_PARSECONTEXTSTEP(*after, 4));
  EXPECT_LT(after->POSITION, static_cast<int64_t>(stray->SOURCE.size()));
  while (!HTMLVIEW_PARSECONTEXTSTEP(*after, 4)) {
  }
  EXPECT_EQ(stray->PLAINTEXT.substr(0, 20), "x <a href=\"y>words w");
}

TEST_F(HtmlParseTest, TheThreeSecondBudget) {
  std::string page;
  for (int i = 0; i < 2000; ++i) page += "<p>x</p>";
  FAKECLOCK::STEP = 0.05;  // every reading of the clock is 50 ms later
  auto c = std::make_unique<HTMLVIEWPARSECONTEXT>();
  HTMLVIEWDATA* d = newDocument(page);
  HTMLVIEW_INITIALIZEPARSECONTEXT(*c, d, 400);
  int64_t steps = 1;
  while (!HTMLVIEW_PARSECONTEXTSTEP(*c, 100)) ++steps;
  EXPECT_EQ(d->LAYOUTFAILED, -1);
  EXPECT_EQ(d->LASTERROR, "HTML layout exceeded the 3-second safety budget");
  EXPECT_EQ(c->DONE, -1);
  EXPECT_GE(c->ELAPSEDSECONDS, 3.0);
  EXPECT_LT(d->PLAINTEXT.size(), 2000u * 2);
  EXPECT_GE(d->CONTENTHEIGHT, 1);
  // Seconds since midnight wrap.
  FAKECLOCK::NOW = 10.0;
  FAKECLOCK::STEP = 0;
  EXPECT_DOUBLE_EQ(HTMLVIEW_PARSEELAPSEDSECONDS(86390.0), 20.0);
}

}  // namespace
