// The HTML tag vocabulary: lists and their markers, definition lists, links,
// anchors, image labels, frames, raw-text and empty elements, breaks and
// rules, and the nesting limits, fed through the fixture's small scan.
#include <string>
#include <vector>

#include "gui/viewers/htmlfixture.h"

namespace {

class HtmlElementsTest : public HtmlLayoutTest {
 protected:
  void SetUp() override {
    HtmlLayoutTest::SetUp();
    s->RIGHTEDGE = 600;
  }
};

TEST_F(HtmlElementsTest, ListMarkers) {
  run("<li>stray</li><ol><li>a<li>b<ul><li>x</li></ul><li>c</ol>");
  // The marker carries the space before the item's text.
  EXPECT_EQ(texts(), (std::vector<std::string>{"* ", "stray", "1. ", "a", "2. ", "b", "* ", "x", "3. ", "c"}));
  EXPECT_EQ(itemWith("1. ")->X, 20);
  EXPECT_EQ(itemWith("* ")->X, 0);
  EXPECT_EQ(items()[6]->X, 40);
  EXPECT_EQ(s->LISTDEPTH, 0);
  EXPECT_EQ(s->STYLE.LEFTEDGE, 0);
}

TEST_F(HtmlElementsTest, NestingLimitsOfLists) {
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "<ul>";
  run(sixteen);
  EXPECT_EQ(s->LISTDEPTH, 16);
  EXPECT_EQ(doc->LAYOUTFAILED, 0);
  run("<ul>");
  EXPECT_EQ(s->LISTDEPTH, 16);
  EXPECT_EQ(doc->LAYOUTFAILED, -1);
  EXPECT_EQ(doc->LASTERROR, "HTML lists reached the 16-level nesting safety limit");
  EXPECT_EQ(s->STYLE.LEFTEDGE, 17 * 20);  // the list still indents

  auto d2 = std::make_unique<HTMLVIEWDATA>();
  s->DOCUMENT = d2.get();
  for (int i = 0; i < 16; ++i) run("<dl>");
  EXPECT_EQ(d2->LAYOUTFAILED, 0);
  run("<dl>");
  EXPECT_EQ(s->DEFINITIONDEPTH, 16);
  EXPECT_EQ(d2->LASTERROR, "HTML definition lists reached the 16-level nesting safety limit");
  s->DOCUMENT = doc.get();
}

TEST_F(HtmlElementsTest, DefinitionListsWithoutEndTags) {
  run("<dl><dt>term<dd>meaning<dt>next<dd>more</dl>after");
  for (const char* term : {"term", "next"}) {
    SCOPED_TRACE(term);
    EXPECT_EQ(itemWith(term)->FONT, 2);
    EXPECT_EQ(itemWith(term)->X, 0);
  }
  for (const char* description : {"meaning", "more"}) {
    SCOPED_TRACE(description);
    EXPECT_EQ(itemWith(description)->FONT, 1);
    EXPECT_EQ(itemWith(description)->X, 20);
  }
  EXPECT_EQ(itemWith("after")->X, 0);
  EXPECT_EQ(s->DEFINITIONDEPTH, 0);
  EXPECT_EQ(s->STYLEDEPTH, 0);
  // Each on a line of its own.
  EXPECT_LT(itemWith("term")->Y, itemWith("meaning")->Y);
  EXPECT_LT(itemWith("meaning")->Y, itemWith("next")->Y);
}

// Text right after a block's end starts at the left edge the block's end
// restored, not at the indent of the block it left.
TEST_F(HtmlElementsTest, TextAfterABlockStartsAtTheRestoredEdge) {
  struct Case { const char* what; const char* html; };
  const Case cases[] = {
      {"a list", "<ul><li>x</ul>after"},
      {"a definition", "<dl><dt>t<dd>d</dl>after"},
      {"a blockquote", "<blockquote>q</blockquote>after"},
      {"a padded paragraph", "<p style='padding-left: 30px'>p</p>after"},
      {"a description's end tag", "<dl><dd>d</dd>after</dl>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_DELETEITEMS(doc.get());
    run(c.html);
    EXPECT_EQ(itemWith("after")->X, 0);
    EXPECT_EQ(s->STYLE.LEFTEDGE, 0);
  }
}

TEST_F(HtmlElementsTest, LinksAreKeptApart) {
  run("<a href=a>one</a><a href=b>two</a>");
  EXPECT_EQ(texts(), (std::vector<std::string>{"one", " two"}));
  EXPECT_EQ(itemWith("one")->LINK, "a");
  EXPECT_EQ(itemWith(" two")->LINK, "b");
  EXPECT_EQ(itemWith(" two")->UNDERLINE, -1);
  EXPECT_EQ(itemWith(" two")->COLOR, HTMLFIXTURELINK);
  HTMLVIEW_DELETEITEMS(doc.get());
  HTMLVIEW_NEXTLINE(*s, 0);
  run("<nav><a href=a>one</a><a href=b>two</a></nav>");
  ASSERT_EQ(texts(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(items()[1]->Y, items()[0]->Y + 14) << "each link on a line of its own";
  EXPECT_EQ(items()[1]->X, items()[0]->X);
  EXPECT_EQ(s->NAVDEPTH, 0);
  // em and cite after text get a space; plain inline tags do not.
  HTMLVIEW_DELETEITEMS(doc.get());
  HTMLVIEW_NEXTLINE(*s, 0);
  run("x<em>y</em><b>z</b>");
  EXPECT_EQ(texts(), (std::vector<std::string>{"x", " y", "z"}));
}

TEST_F(HtmlElementsTest, Anchors) {
  run("<p>first</p>");
  const int64_t y = s->PENY;
  run("<h2 id=intro>Intro</h2><p id=INTRO>x</p><a name=top>t</a><a>none</a><span id=''>e</span>");
  ASSERT_EQ(doc->ANCHORCOUNT, 2);
  EXPECT_EQ(HTMLVIEW_ANCHORNAME(*doc, 0), "intro");
  EXPECT_EQ(doc->ANCHORS[0].Y, y);
  EXPECT_LT(doc->ANCHORS[0].Y, itemWith("Intro")->Y);
  EXPECT_EQ(HTMLVIEW_ANCHORNAME(*doc, 1), "top");
  for (int i = 0; i < HTMLVIEW_MAXANCHORS; ++i) HTMLVIEW_RECORDANCHOR(*s, "p", " id=a" + std::to_string(i));
  EXPECT_EQ(doc->ANCHORCOUNT, HTMLVIEW_MAXANCHORS);
}

TEST_F(HtmlElementsTest, ImageLabels) {
  struct Case { const char* what; const char* tag; std::vector<std::string> shown; };
  const Case cases[] = {
      {"an empty alt on a missing file", "<img src=missing.png alt=''>", {}},
      {"no alt and no title", "<img src=missing.png>", {"[Image]"}},
      {"a small presentational image", "<img src=missing.png width=16 height=16>", {}},
      {"a title and no alt", "<img src=missing.png title=Logo>", {"[Logo]"}},
      {"alt wins over title", "<img src=missing.png alt=Ship title=Logo>", {"[Ship]"}},
      {"an end tag is an image without attributes", "</img>", {"[Image]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_DELETEITEMS(doc.get());
    run(c.tag);
    EXPECT_EQ(texts(), c.shown);
    EXPECT_EQ(doc->LAYOUTFAILED, 0);
  }
}

TEST_F(HtmlElementsTest, FramesAreLinks) {
  run("<iframe src=page.html></iframe><iframe src=page.html><frame src=toc.html title=index>"
      "<frame src=main.html name=Main><frame src=''>");
  EXPECT_EQ(texts(), (std::vector<std::string>{"page.html", "Contents", "Main", " page"}));
  EXPECT_EQ(itemWith("Contents")->LINK, "toc.html");
  EXPECT_EQ(itemWith("Contents")->UNDERLINE, -1);
  EXPECT_EQ(itemWith("Contents")->COLOR, HTMLFIXTURELINK);
  EXPECT_EQ(s->FRAMECOUNT, 3);
  EXPECT_EQ(s->INTERACTIVECONTENT, -1);
  EXPECT_EQ(s->STYLEDEPTH, 0);
  EXPECT_EQ(HTMLVIEW_FRAMELABEL(" title=' Index '", "x"), "Contents");
  EXPECT_EQ(HTMLVIEW_FRAMELABEL(" name=main", "x"), "Main page");
  EXPECT_EQ(HTMLVIEW_FRAMELABEL("", "src.html"), "src.html");
  EXPECT_EQ(HTMLVIEW_FRAMELABEL("", ""), "Embedded page");
  EXPECT_EQ(HTMLVIEW_FRAMELABEL(" title='Caf\xC3\xA9'", ""), "Cafe");
}

TEST_F(HtmlElementsTest, RawTextElements) {
  struct Case { const char* what; std::string source; int64_t found; };
  const Case cases[] = {
      {"a plain end tag", "x</script>", 2},
      {"capitals and a space", "x</SCRIPT >", 2},
      {"a longer name is no end tag", "x</scripts></script>", 12},
      {"at the very end", "x</script", 2},
      {"none", "x</scrip", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HTMLVIEW_FINDRAWCLOSINGTAG(c.source, 1, "script"), c.found);
  }
  const std::string page = "<script>if (a<b) x = '</p>';</SCRIPT >after";
  int64_t position = 9;
  HTMLVIEW_SKIPELEMENTCONTENT(*s, page, position, "script");
  EXPECT_EQ(page.substr(static_cast<size_t>(position - 1)), "after");
  EXPECT_EQ(doc->LAYOUTFAILED, 0);
  const std::string unterminated = "<script>var x;</scripts> rest";
  position = 9;
  HTMLVIEW_SKIPELEMENTCONTENT(*s, unterminated, position, "script");
  EXPECT_EQ(position, static_cast<int64_t>(unterminated.size()) + 1);
  EXPECT_EQ(doc->LAYOUTFAILED, -1);
  EXPECT_EQ(doc->LASTERROR, "unterminated HTML SCRIPT element");
}

TEST_F(HtmlElementsTest, EmptyContainers) {
  struct Case { const char* what; std::string rest; bool empty; int64_t after; };
  const Case cases[] = {
      {"white space only", "  \n\t</div>x", true, 11},
      {"nothing at all", "</div>", true, 7},
      {"a name in capitals", "</DIV >", true, 8},
      {"text inside", " a</div>", false, 1},
      {"another end tag", "</p>", false, 1},
      {"a start tag", "<div></div>", false, 1},
      {"unterminated", "</div", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t position = 1;
    EXPECT_EQ(HTMLVIEW_CONSUMEEMPTYCONTAINER(c.rest, position, "div"), c.empty);
    EXPECT_EQ(position, c.after);
  }
}

TEST_F(HtmlElementsTest, BreaksRulesAndBlocks) {
  run("a</br>b<br/>c</hr>");
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(items()[3]->KIND, HTMLVIEW_ITEMRULE);
  EXPECT_EQ(itemWith("b")->Y, 14);
  EXPECT_EQ(itemWith("c")->Y, 28);
  run("<hr>");
  EXPECT_EQ(doc->LASTITEM->KIND, HTMLVIEW_ITEMRULE);
  // Headings, centring, blockquote, pre and the semantic blocks.
  HTMLVIEW_DELETEITEMS(doc.get());
  run("<h1>big</h1><h3>sub</h3><center>mid</center><blockquote>q</blockquote><pre>a  b</pre>"
      "<summary>s</summary><figcaption>f</figcaption><canvas>");
  EXPECT_EQ(itemWith("big")->FONT, 4);
  EXPECT_EQ(itemWith("sub")->FONT, 2);
  EXPECT_EQ(itemWith("mid")->X, (600 - BACKEND_GETTEXTWIDTHFONT("mid", 1)) / 2);
  EXPECT_EQ(itemWith("q")->X, 20);
  EXPECT_EQ(itemWith("a  b")->FONT, 0);
  EXPECT_EQ(itemWith("s")->FONT, 2);
  EXPECT_EQ(itemWith("f")->FONT, 1);
  EXPECT_EQ(s->INTERACTIVECONTENT, -1);
  EXPECT_EQ(s->STYLEDEPTH, 0);
  EXPECT_EQ(s->STYLE.LEFTEDGE, 0);
  // A paragraph's align attribute, and a self-closing semantic block.
  HTMLVIEW_DELETEITEMS(doc.get());
  run("<p align=right>r</p><section/>after");
  EXPECT_EQ(itemWith("r")->X, 600 - BACKEND_GETTEXTWIDTHFONT("r", 1));
  EXPECT_EQ(itemWith("after")->X, 0);
  EXPECT_EQ(s->STYLEDEPTH, 0);
}

}  // namespace
