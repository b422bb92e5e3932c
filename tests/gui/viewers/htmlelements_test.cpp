// The HTML tag vocabulary: lists and their markers, definition lists, links,
// anchors, image labels, frames, raw-text and empty elements, breaks and
// rules, and the nesting limits, fed through the fixture's small scan.
#include <string>
#include <vector>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmlfixture.h"
#include "gui/viewers/htmlstyle.h"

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

// An item's marker and its entry share the first line, the entry right
// after the marker, whatever block the entry begins with.
TEST_F(HtmlElementsTest, AMarkerSharesItsEntrysLine) {
  struct Case { const char* what; const char* html; const char* marker; };
  const Case cases[] = {
      {"a plain entry", "<ul><li>entry</li></ul>", "* "},
      {"white space before the entry", "<ul><li>\n   entry</li></ul>", "* "},
      {"a paragraph in the item", "<ul><li><p>entry</p></li></ul>", "* "},
      {"white space and a paragraph", "<ul>\n<li>\n<p>entry</p>\n</li>\n</ul>", "* "},
      {"a div in an ordered item", "<ol><li><div>entry</div></ol>", "1. "},
      {"a heading in the item", "<ul><li><h3>entry</h3></ul>", "* "},
      {"a padded paragraph keeps the pen past the marker", "<ul><li><p style='padding-left: 5px'>entry</p></ul>", "* "},
      {"a link in a navigation list", "<nav><ul><li><a href=x>entry</a></li></ul></nav>", "* "},
      {"a paragraph and a link in a navigation list", "<nav><ul><li><p><a href=x>entry</a></p></ul></nav>", "* "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_NEXTLINE(*s, 0);
    HTMLVIEW_DELETEITEMS(doc.get());
    run(c.html);
    ASSERT_EQ(texts(), (std::vector<std::string>{c.marker, "entry"}));
    const HTMLVIEWITEM* marker = items()[0];
    const HTMLVIEWITEM* entry = items()[1];
    EXPECT_EQ(entry->Y, marker->Y);
    EXPECT_EQ(entry->X, marker->X + marker->WIDTH);
    EXPECT_EQ(s->STYLEDEPTH, 0);
  }
  // The next item, and the next link of a navigation list, still start lines
  // of their own, and so does an empty item.
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_DELETEITEMS(doc.get());
  run("<nav><ul><li><a href=x>one</a> <a href=y>two</a><li><li><a href=z>three</a></ul></nav>");
  ASSERT_EQ(texts(), (std::vector<std::string>{"* ", "one", "two", "* ", "* ", "three"}));
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(items()[i + 1]->Y, items()[i]->Y) << i;
  EXPECT_EQ(itemWith("three")->Y, items()[4]->Y);
}

// A start tag that HTML lets end a paragraph ends an open p, so that pages
// of unclosed <P> keep a shallow stack; inline tags do not.
TEST_F(HtmlElementsTest, BlockStartsEndAnOpenParagraph) {
  const auto paragraphOpen = [this] {
    for (int64_t i = 0; i < s->STYLEDEPTH; ++i)
      if (s->STYLESTACK[i].TAG == "p") return true;
    return false;
  };
  struct Case { const char* tag; bool ends; };
  const Case cases[] = {
      {"p", true},       {"div", true},     {"center", true},   {"blockquote", true}, {"h1", true},
      {"h4", true},      {"h6", true},      {"pre", true},      {"ul", true},         {"ol", true},
      {"li", true},      {"dl", true},      {"dt", true},       {"dd", true},         {"header", true},
      {"main", true},    {"section", true}, {"article", true},  {"aside", true},      {"footer", true},
      {"nav", true},     {"details", true}, {"figure", true},   {"figcaption", true}, {"summary", true},
      {"address", true}, {"hr", true},      {"form", true},     {"fieldset", true},   {"menu", true},
      {"b", false},      {"a", false},      {"span", false},    {"em", false},        {"br", false},
      {"img", false},    {"code", false},   {"font", false},
  };
  const HTMLVIEWLAYOUTSTYLE initial = s->STYLE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The line ends while its items exist; then every case starts afresh.
    HTMLVIEW_NEXTLINE(*s, 0);
    HTMLVIEW_DELETEITEMS(doc.get());
    s->STYLEDEPTH = 0;
    s->STYLE = initial;
    s->LISTDEPTH = s->DEFINITIONDEPTH = s->NAVDEPTH = 0;
    run(std::string("<p>a<") + c.tag + " alt=''>b");
    if (c.tag == std::string("p")) {
      // The new paragraph is the only one open.
      EXPECT_EQ(s->STYLEDEPTH, 1);
    } else {
      EXPECT_EQ(paragraphOpen(), !c.ends);
    }
    if (c.ends) {
      EXPECT_GT(itemWith("b")->Y, itemWith("a")->Y);
    }
  }
  // A table cell is a scope of its own: a block inside it leaves the
  // paragraph outside the table open.
  s->STYLEDEPTH = 0;
  HTMLVIEW_PUSHSTYLE(*s, "p");
  HTMLVIEW_PUSHSTYLE(*s, "td");
  run("<div>in the cell</div><p>another");
  ASSERT_EQ(s->STYLEDEPTH, 3);
  EXPECT_EQ(s->STYLESTACK[0].TAG, "p");
  EXPECT_EQ(s->STYLESTACK[2].TAG, "p");
}

// The other end tags HTML implies: a link's start ends a link left open, a
// heading's start ends a heading it stands right inside; a table cell keeps
// a link outside it open.
TEST_F(HtmlElementsTest, ImpliedEndsOfLinksAndHeadings) {
  run("<p><a href=one>first <a href=two>second</a> after</p>");
  EXPECT_EQ(itemWith("first")->LINK, "one");
  EXPECT_EQ(itemWith(" second")->LINK, "two");
  EXPECT_EQ(itemWith(" after")->LINK, "");
  EXPECT_EQ(s->STYLEDEPTH, 0);
  HTMLVIEW_NEXTLINE(*s, 0);
  run("<h2>Title<h3>Sub</h3>text");
  EXPECT_EQ(itemWith("Sub")->FONT, 2);
  EXPECT_EQ(itemWith("text")->FONT, 1);
  EXPECT_GT(itemWith("Sub")->Y, itemWith("Title")->Y);
  EXPECT_EQ(s->STYLEDEPTH, 0);
  HTMLVIEW_PUSHSTYLE(*s, "a");
  HTMLVIEW_PUSHSTYLE(*s, "td");
  run("<a href=y>in the cell</a>");
  ASSERT_EQ(s->STYLEDEPTH, 2);
  EXPECT_EQ(s->STYLESTACK[0].TAG, "a");
}

// A push refused at the 64-frame limit is matched by its own end tag, which
// is refused too: no later end tag pops another element's frame.
TEST_F(HtmlElementsTest, ARefusedPushRefusesItsEndTag) {
  std::string full = "<b>";
  for (int i = 0; i < 63; ++i) full += "<u>";
  struct Case { const char* what; std::string then; int64_t depth; };
  const Case cases[] = {
      {"a refused b's end tag leaves the outer b", "<b>over</b>", 64},
      {"a refused dd's end tag and the next", "<dl><dd>x</dd><dd>y</dd></dl>", 64},
      {"seventy refused pushes and their end tags", std::string(70 * 3, ' '), 64},
      {"an older frame's end tag ends the refused ones above it", "<i><span></b>", 0},
      {"then the refused frame's end tag is a stray", "<i></b></i>", 0},
      {"the newest frame's end tag after a refused one", "<i></i></u>", 63},
  };
  const HTMLVIEWLAYOUTSTYLE initial = s->STYLE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_NEXTLINE(*s, 0);
    HTMLVIEW_DELETEITEMS(doc.get());
    s->STYLEDEPTH = s->REFUSEDDEPTH = 0;
    s->STYLE = initial;
    doc->LAYOUTFAILED = 0;
    doc->LASTERROR.clear();
    run(full);
    ASSERT_EQ(s->STYLEDEPTH, 64);
    std::string then = c.then;
    if (then.front() == ' ') {
      then.clear();
      for (int i = 0; i < 70; ++i) then += "<i>";
      for (int i = 0; i < 70; ++i) then += "</i>";
    }
    run(then);
    EXPECT_EQ(s->STYLEDEPTH, c.depth);
    EXPECT_EQ(s->REFUSEDDEPTH, 0);
    EXPECT_EQ(doc->LAYOUTFAILED, -1);
    EXPECT_EQ(doc->LASTERROR, "HTML nesting reached the 64-level style safety limit");
  }
  // Descriptions past the limit keep one indent: each dd's end tag pops
  // nothing of another's.
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_DELETEITEMS(doc.get());
  s->STYLEDEPTH = s->REFUSEDDEPTH = 0;
  s->STYLE = initial;
  run(full + "<dl><dd>one</dd><dd>two</dd><dd>three</dd></dl>");
  EXPECT_EQ(itemWith("two")->X, itemWith("one")->X);
  EXPECT_EQ(itemWith("three")->X, itemWith("one")->X);
  // A link opened past the limit is still open to the next link, which
  // closes it first: the newest refused frame counts.
  HTMLVIEW_NEXTLINE(*s, 0);
  HTMLVIEW_DELETEITEMS(doc.get());
  s->STYLEDEPTH = s->REFUSEDDEPTH = 0;
  s->STYLE = initial;
  run(full + "<a href=x>one<a href=y>two");
  EXPECT_EQ(s->REFUSEDDEPTH, 1);
  run("<a href=z>three");
  EXPECT_EQ(s->REFUSEDDEPTH, 1);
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

// Lists nested deeper than a narrow view has room for keep their words in
// the view: each level takes at most half the room left, as a padding does.
TEST_F(HtmlElementsTest, DeepListsStayInsideANarrowView) {
  s->RIGHTEDGE = 240;
  std::string nested;
  for (int i = 0; i < 14; ++i) nested += "<ul><li>level" + std::to_string(i);
  run(nested);
  for (const HTMLVIEWITEM* i : items()) {
    SCOPED_TRACE(i->TEXT);
    EXPECT_LE(i->X + i->WIDTH, 240);
  }
  EXPECT_LE(s->STYLE.LEFTEDGE, 240 - 8);
  EXPECT_EQ(itemWith("level1")->X, 40 + width("* "));  // the first levels as before
}

// A declared left margin or padding takes the place of the indent the tag
// gives (a blockquote's, a list's), from the edge the element found: a
// class's margin replaces it, a later rule's replaces an earlier one's, and
// a 0 takes the indent back.
TEST_F(HtmlElementsTest, ADeclaredIndentReplacesTheTags) {
  struct Case { const char* what; const char* sheet; const char* html; const char* word; int64_t x; };
  const Case cases[] = {
      {"a blockquote's own indent", "", "<blockquote>q</blockquote>", "q", 20},
      {"a class's margin", ".quote { margin-left: 10px }", "<blockquote class=quote>q</blockquote>", "q", 10},
      {"a class's 0 takes it back", ".flat { margin-left: 0 }", "<blockquote class=flat>q</blockquote>", "q", 0},
      {"the later rule's margin", "blockquote { margin-left: 40px } .narrow { margin-left: 5px }",
       "<blockquote class=narrow>q</blockquote>", "q", 5},
      {"an inline style's 0", "", "<blockquote style='margin-left: 0'>q</blockquote>", "q", 0},
      {"a list's padding of 0", "ul.toc, .toc { padding-left: 0 }", "<ul class=toc><li>i</li></ul>", "* ", 0},
      {"nested: from the edge the inner one found", ".quote { margin-left: 10px }",
       "<blockquote><blockquote class=quote>q</blockquote></blockquote>", "q", 30},
      {"a shorthand's calc(), in a face 12 pixels high", ".wide { padding: 0 calc(1em + 2px) }",
       "<blockquote class=wide>q</blockquote>", "q", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_DELETEITEMS(doc.get());
    HTMLVIEW_PARSESTYLESHEET(doc.get(), c.sheet);
    s->STYLE.LEFTEDGE = 0;
    s->PENX = 0;
    run(c.html);
    EXPECT_EQ(itemWith(c.word)->X, c.x);
    EXPECT_EQ(s->STYLE.LEFTEDGE, 0);
  }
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
}

// A space comes from the source's white space only: no inline tag adds one
// (a Sphinx signature, a word with an emphasised middle), none drops one.
TEST_F(HtmlElementsTest, InlineTagsAddNoSpace) {
  struct Case { const char* what; const char* html; const char* plain; };
  const Case cases[] = {
      {"emphasis inside a word", "un<em>believ</em>able", "unbelievable"},
      {"a signature's parameters",
       "str.center(<em class=sig-param>width</em><span class=optional>[</span>, <em>fillchar</em>"
       "<span class=optional>]</span>)",
       "str.center(width[, fillchar])"},
      {"a citation after a word", "see<cite>Title</cite>.", "seeTitle."},
      {"every inline tag between two letters",
       "a<i>b</i><small>c</small><s>d</s><del>e</del><sub>f</sub><sup>g</sup><q>h</q><abbr>i</abbr><time>j</time>"
       "<data>k</data><var>l</var><dfn>m</dfn><bdi>n</bdi><bdo>o</bdo><span>p</span><code>q</code>",
       "abcdefg\"h\"ijklmnopq"},
      {"the source's space before an emphasis", "a <em>b</em>", "a b"},
      {"the source's space inside an emphasis", "a<em> b</em>", "a b"},
      {"the source's space after a citation", "<cite>a</cite> b", "a b"},
      {"buttons side by side are boxes of their own",
       "<button>Interfaces</button><button>Classes</button><button>Enums</button>", "Interfaces Classes Enums"},
      {"the options of a list", "Show<select><option>all<option>some</option><optgroup>x</optgroup></select>!",
       "Show all some x !"},
      {"a text area after a word", "Note:<textarea>here</textarea>", "Note: here"},
      {"a button at a line's start adds no space", "<button>a</button>b", "a b"},
      {"a quotation between its marks", "He said <q>go <b>now</b></q>.", "He said \"go now\"."},
      {"a quotation nested in one", "<q>a <q>b</q></q>", "\"a \"b\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_NEXTLINE(*s, 0);
    HTMLVIEW_DELETEITEMS(doc.get());
    doc->PLAINTEXT.clear();
    run(c.html);
    EXPECT_EQ(doc->PLAINTEXT, c.plain);
    EXPECT_EQ(s->STYLEDEPTH, 0);
  }
}

TEST_F(HtmlElementsTest, Anchors) {
  run("<p>first</p>");
  const int64_t y = s->PENY;
  run("<h2 id=intro>Intro</h2><p id=INTRO>x</p><a name=top>t</a><a>none</a><span id=''>e</span>");
  // Ids that differ in letter case are two places.
  ASSERT_EQ(doc->ANCHORCOUNT, 3);
  EXPECT_EQ(HTMLVIEW_ANCHORNAME(*doc, 0), "intro");
  EXPECT_EQ(doc->ANCHORS[0].Y, y);
  EXPECT_LT(doc->ANCHORS[0].Y, itemWith("Intro")->Y);
  EXPECT_EQ(HTMLVIEW_ANCHORNAME(*doc, 1), "INTRO");
  EXPECT_EQ(HTMLVIEW_ANCHORNAME(*doc, 2), "top");
  run("<p id=top>again</p>");
  EXPECT_EQ(doc->ANCHORCOUNT, 3);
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

// A paragraph begins 5 pixels further down than a line break would put it.
TEST_F(HtmlElementsTest, AParagraphGapIsFivePixels) {
  run("a<br>b<p>c");
  const int64_t broken = itemWith("b")->Y - itemWith("a")->Y;
  EXPECT_GT(broken, 0);
  EXPECT_EQ(itemWith("c")->Y - itemWith("b")->Y, broken + 5);
}

// A page shows its first 32 frames; the 33rd is left out.
TEST_F(HtmlElementsTest, ThirtyTwoFramesAtMost) {
  std::string frames;
  for (int i = 0; i < HTMLVIEW_MAXFRAMES + 1; ++i) frames += "<frame src=f" + std::to_string(i) + ".html>";
  run(frames);
  EXPECT_EQ(s->FRAMECOUNT, HTMLVIEW_MAXFRAMES);
  const std::vector<std::string> shown = texts();
  ASSERT_EQ(shown.size(), static_cast<size_t>(HTMLVIEW_MAXFRAMES));
  EXPECT_EQ(shown.back(), "f" + std::to_string(HTMLVIEW_MAXFRAMES - 1) + ".html");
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
