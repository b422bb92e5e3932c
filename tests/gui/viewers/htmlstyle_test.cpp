// The HTML viewer's style stack, honoured CSS properties, the order of
// stylesheet and inline style, the inline formatting tags and the body.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/viewers/htmlcss.h"
#include "gui/viewers/htmldebianpages.h"
#include "gui/viewers/htmlstyle.h"
#include "gui/viewers/htmlviewfixture.h"

namespace {

constexpr uint32_t TEXTCOLOUR = 0xFF101010u, LINKCOLOUR = 0xFF2020F0u, CODECOLOUR = 0xFFE0E0E0u;
constexpr uint32_t STYLERED = 0xFFC00000u, STYLEBLUE = 0xFF0000C0u;

class HtmlStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = std::make_unique<HTMLVIEWDATA>();
    doc->DOCUMENTTEXTCOLOR = TEXTCOLOUR;
    doc->DOCUMENTLINKCOLOR = LINKCOLOUR;
    doc->CODEBACKGROUNDCOLOR = CODECOLOUR;
    doc->DOCUMENTBACKGROUNDCOLOR = 0xFFFFFFFFu;
    s = std::make_unique<HTMLVIEWLAYOUTSTATE>();
    s->DOCUMENT = doc.get();
    s->RIGHTEDGE = 400;
    s->STYLE.FONT = 1;
    s->STYLE.SCALEX = s->STYLE.SCALEY = 1;
    s->STYLE.COLOR = TEXTCOLOUR;
    s->STYLE.BACKGROUNDCOLOR = CODECOLOUR;
  }
  std::unique_ptr<HTMLVIEWDATA> doc;
  std::unique_ptr<HTMLVIEWLAYOUTSTATE> s;
};

TEST_F(HtmlStyleTest, TheStackHolds64Frames) {
  for (int i = 0; i < 64; ++i) HTMLVIEW_OPENSTYLEDTAG(*s, "u", "");
  EXPECT_EQ(s->STYLEDEPTH, 64);
  EXPECT_EQ(doc->LAYOUTFAILED, 0);
  HTMLVIEW_OPENSTYLEDTAG(*s, "b", "");
  EXPECT_EQ(s->STYLEDEPTH, 64);
  EXPECT_EQ(doc->LAYOUTFAILED, -1);
  EXPECT_EQ(doc->LASTERROR, "HTML nesting reached the 64-level style safety limit");
  EXPECT_EQ(s->STYLE.FONT, 2);  // its own effect still applies
  EXPECT_EQ(s->STYLE.UNDERLINE, -1);
  // The refused tag's end pops nothing of its own.
  HTMLVIEW_POPSTYLE(*s, "b");
  EXPECT_EQ(s->STYLEDEPTH, 64);
  HTMLVIEW_POPSTYLE(*s, "u");
  EXPECT_EQ(s->STYLEDEPTH, 63);
  EXPECT_EQ(s->STYLE.FONT, 1);
}

TEST_F(HtmlStyleTest, AnEndTagClosesWhatOpenedInside) {
  HTMLVIEW_OPENSTYLEDTAG(*s, "b", "");
  HTMLVIEW_OPENSTYLEDTAG(*s, "i", "");
  HTMLVIEW_OPENSTYLEDTAG(*s, "u", "");
  EXPECT_EQ(s->STYLEDEPTH, 3);
  HTMLVIEW_POPSTYLE(*s, "b");
  EXPECT_EQ(s->STYLEDEPTH, 0);
  EXPECT_EQ(s->STYLE.FONT, 1);
  EXPECT_EQ(s->STYLE.UNDERLINE, 0);
  HTMLVIEW_POPSTYLE(*s, "i");
  EXPECT_EQ(s->STYLEDEPTH, 0);
  EXPECT_EQ(s->STYLE.FONT, 1);
  // The newest frame of a name is the one popped.
  HTMLVIEW_OPENSTYLEDTAG(*s, "span", "");
  HTMLVIEW_OPENSTYLEDTAG(*s, "b", "");
  HTMLVIEW_OPENSTYLEDTAG(*s, "span", "");
  HTMLVIEW_POPSTYLE(*s, "span");
  EXPECT_EQ(s->STYLEDEPTH, 2);
  EXPECT_EQ(s->STYLE.FONT, 2);
}

TEST_F(HtmlStyleTest, OwnEffectsOfInlineTags) {
  struct Case { const char* tag; const char* attributes; int64_t font, scale, underline, textbackground;
                uint32_t colour, background; std::string link; };
  const Case cases[] = {
      {"b", "", 2, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"strong", "", 2, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"th", "", 2, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"big", "", 1, 2, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"ins", "", 1, 1, -1, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"mark", "", 1, 1, 0, -1, TEXTCOLOUR, 0xFFFFF4A0u, ""},
      {"kbd", "", 0, 1, 0, -1, TEXTCOLOUR, CODECOLOUR, ""},
      {"a", " href=x.html", 1, 1, -1, 0, LINKCOLOUR, CODECOLOUR, "x.html"},
      {"a", " name=top", 1, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"font", " color=red size=+1", 1, 2, 0, 0, STYLERED, CODECOLOUR, ""},
      {"font", " size=5", 1, 2, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"font", " size=4", 1, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"font", " size=-1", 1, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"font", " color=orange", 1, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
      {"span", "", 1, 1, 0, 0, TEXTCOLOUR, CODECOLOUR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + c.attributes);
    HTMLVIEW_OPENSTYLEDTAG(*s, c.tag, c.attributes);
    EXPECT_EQ(s->STYLE.FONT, c.font);
    EXPECT_EQ(s->STYLE.SCALEX, c.scale);
    EXPECT_EQ(s->STYLE.SCALEY, c.scale);
    EXPECT_EQ(s->STYLE.UNDERLINE, c.underline);
    EXPECT_EQ(s->STYLE.TEXTBACKGROUND, c.textbackground);
    EXPECT_EQ(s->STYLE.COLOR, c.colour);
    EXPECT_EQ(s->STYLE.BACKGROUNDCOLOR, c.background);
    EXPECT_EQ(s->STYLE.LINK, c.link);
    HTMLVIEW_POPSTYLE(*s, c.tag);
    EXPECT_EQ(s->STYLEDEPTH, 0);
  }
  // An a without href inside a link is no link.
  HTMLVIEW_OPENSTYLEDTAG(*s, "a", " href=outer");
  HTMLVIEW_OPENSTYLEDTAG(*s, "a", "");
  EXPECT_EQ(s->STYLE.LINK, "");
}

TEST_F(HtmlStyleTest, RulesThenInlineStyle) {
  HTMLVIEW_PARSESTYLESHEET(doc.get(), "a { color: red; text-decoration: none } .x { color: red } p { color: blue }");
  HTMLVIEW_OPENSTYLEDTAG(*s, "a", " href=x");
  EXPECT_EQ(s->STYLE.COLOR, STYLERED);
  EXPECT_EQ(s->STYLE.UNDERLINE, 0);
  EXPECT_EQ(s->STYLE.LINK, "x");
  HTMLVIEW_POPSTYLE(*s, "a");
  // A later tag rule wins over an earlier class rule.
  HTMLVIEW_OPENSTYLEDTAG(*s, "p", " class=x");
  EXPECT_EQ(s->STYLE.COLOR, STYLEBLUE);
  HTMLVIEW_POPSTYLE(*s, "p");
  // The inline style wins over every rule.
  HTMLVIEW_OPENSTYLEDTAG(*s, "p", " class=x style='color: #123456'");
  EXPECT_EQ(s->STYLE.COLOR, 0xFF123456u);
}

// The stylesheet applied to an element, found through its rules' keys and
// read once per rule, leaves the style exactly as applying, in the sheet's
// order, the declarations of every rule the selector test passes: the case
// of names, entities and tabs in a class list, compound and bare selectors.
TEST_F(HtmlStyleTest, TheSheetAppliesWhatEachMatchingRuleApplies) {
  HTMLVIEW_PARSESTYLESHEET(doc.get(),
                           "p { color: #000001 } .a { color: #000002; font-weight: bold } #x { color: #000003 }"
                           " .b { text-decoration: underline } .a.b { color: #000004 } ul.links { color: #000005 }"
                           " .A { color: #000008 } span { font-family: monospace; padding-left: 1em }"
                           " .c { background: #102030 } body { background-color: #405060 }"
                           " .long-class-name { text-align: center } #y { white-space: pre }"
                           " p { font: 10px Symbol } .a { font-weight: normal } td { margin-left: 10% }"
                           " #X { color: #000009 } .aa { color: #00000a }");
  ASSERT_GE(doc->CSSRULECOUNT, 17);
  const auto dump = [](const HTMLVIEWLAYOUTSTATE& state) {
    const HTMLVIEWLAYOUTSTYLE& st = state.STYLE;
    return std::to_string(st.FONT) + " " + std::to_string(st.UNDERLINE) + " " + std::to_string(st.PREFORMATTED) +
           " " + std::to_string(st.TEXTBACKGROUND) + " " + std::to_string(st.LEFTEDGE) + " " +
           std::to_string(st.ALIGNMENT) + " " + std::to_string(st.BLOCKBACKGROUND) + " " +
           std::to_string(st.COLOR) + " " + std::to_string(st.BACKGROUNDCOLOR) + " " +
           std::to_string(st.SIGNFONT) + " " + std::to_string(state.PENX) + " " +
           std::to_string(state.DOCUMENT->DOCUMENTBACKGROUNDCOLOR);
  };
  struct Case {
    const char* tag;
    const char* attributes;
  };
  const Case cases[] = {
      {"p", ""},
      {"p", " class=a"},
      {"p", " class='b a'"},
      {"p", " CLASS=\"A b\""},
      {"span", " class=\"a\tb\""},
      {"div", " id=x"},
      {"div", " id=X class=c"},
      {"div", " id=\"x y\""},
      {"ul", " class=links"},
      {"td", " class=long-class-name id=y"},
      {"body", " class=c"},
      {"p", " class=\"a&#32;b\""},
      {"span", " class=\"  a  \""},
      {"p", " class=aa"},
      {"p", " class=\"x-a a-x\""},
      {"em", " class=\"instance a.b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + c.attributes);
    auto expected = std::make_unique<HTMLVIEWLAYOUTSTATE>(*s);
    for (int64_t r = 0; r < doc->CSSRULECOUNT; ++r)
      if (HTMLVIEW_CSSSELECTORMATCHES(doc->CSSRULES[r].SELECTOR, c.tag, c.attributes))
        HTMLVIEW_APPLYCSSDECLARATIONS(*expected, doc->CSSRULES[r].DECLARATIONS, c.tag);
    const std::string reference = dump(*expected);
    doc->DOCUMENTBACKGROUNDCOLOR = 0xFFFFFFFFu;
    auto applied = std::make_unique<HTMLVIEWLAYOUTSTATE>(*s);
    HTMLVIEW_APPLYSTYLESHEET(*applied, c.tag, c.attributes);
    EXPECT_EQ(dump(*applied), reference);
    doc->DOCUMENTBACKGROUNDCOLOR = 0xFFFFFFFFu;
  }
}

TEST_F(HtmlStyleTest, BackgroundsOfBodyAndBlocks) {
  HTMLVIEW_PARSESTYLESHEET(doc.get(), "body { background: #eee } p { background: #ddd }");
  HTMLVIEW_HANDLEBODY(*s, "");
  EXPECT_EQ(doc->DOCUMENTBACKGROUNDCOLOR, 0xFFEEEEEEu);
  EXPECT_EQ(s->STYLE.TEXTBACKGROUND, 0);
  HTMLVIEW_OPENSTYLEDTAG(*s, "p", "");
  EXPECT_EQ(s->STYLE.BACKGROUNDCOLOR, 0xFFDDDDDDu);
  EXPECT_EQ(s->STYLE.TEXTBACKGROUND, -1);
  EXPECT_EQ(s->STYLE.BLOCKBACKGROUND, -1);
  HTMLVIEW_POPSTYLE(*s, "p");
  // The body's attributes win over its rules; an inline body style is not read.
  HTMLVIEW_HANDLEBODY(*s, " bgcolor=#abcdef text=red link=teal style='background: #000'");
  EXPECT_EQ(doc->DOCUMENTBACKGROUNDCOLOR, 0xFFABCDEFu);
  EXPECT_EQ(doc->DOCUMENTTEXTCOLOR, STYLERED);
  EXPECT_EQ(s->STYLE.COLOR, STYLERED);
  EXPECT_EQ(doc->DOCUMENTLINKCOLOR, 0xFF008080u);
  HTMLVIEW_OPENSTYLEDTAG(*s, "a", " href=y");
  EXPECT_EQ(s->STYLE.COLOR, 0xFF008080u);
  EXPECT_EQ(s->STYLEDEPTH, 1);
  // An inline background never reaches the document.
  HTMLVIEW_APPLYINLINESTYLE(*s, " style='background-color: #010203'");
  EXPECT_EQ(doc->DOCUMENTBACKGROUNDCOLOR, 0xFFABCDEFu);
  EXPECT_EQ(s->STYLE.BACKGROUNDCOLOR, 0xFF010203u);
}

TEST_F(HtmlStyleTest, HonouredProperties) {
  struct Case { const char* declarations; int64_t font, underline, preformatted, alignment; };
  const Case cases[] = {
      {"font-weight: 700", BACKEND_ARIAL12BOLDFONT, 0, 0, TEXTALIGNSTART},
      {"font-weight: bold", BACKEND_ARIAL12BOLDFONT, 0, 0, TEXTALIGNSTART},
      {"font-weight: 400", BACKEND_ARIAL10FONT, 0, 0, TEXTALIGNSTART},
      {"font-weight: 600", BACKEND_ARIAL12BOLDFONT, 0, 0, TEXTALIGNSTART},
      {"font-weight: 599", BACKEND_ARIAL10FONT, 0, 0, TEXTALIGNSTART},
      {"font-weight: bolder", BACKEND_ARIAL10FONT, 0, 0, TEXTALIGNSTART},
      {"font-weight: bold; font-family: 'Courier New'", BACKEND_DEFAULTFONT, 0, 0, TEXTALIGNSTART},
      {"font-family: monospace", BACKEND_DEFAULTFONT, 0, 0, TEXTALIGNSTART},
      {"text-decoration: underline overline", BACKEND_ARIAL10FONT, -1, 0, TEXTALIGNSTART},
      {"white-space: pre-wrap", BACKEND_ARIAL10FONT, 0, -1, TEXTALIGNSTART},
      {"white-space: PRE", BACKEND_ARIAL10FONT, 0, -1, TEXTALIGNSTART},
      {"text-align: center", BACKEND_ARIAL10FONT, 0, 0, TEXTALIGNCENTRE},
      {"text-align: right", BACKEND_ARIAL10FONT, 0, 0, TEXTALIGNEND},
      {"font-size: 40px; font-style: italic", BACKEND_ARIAL10FONT, 0, 0, TEXTALIGNSTART},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declarations);
    HTMLVIEW_PUSHSTYLE(*s, "p");
    HTMLVIEW_APPLYCSSDECLARATIONS(*s, c.declarations, "p");
    EXPECT_EQ(s->STYLE.FONT, c.font);
    EXPECT_EQ(s->STYLE.UNDERLINE, c.underline);
    EXPECT_EQ(s->STYLE.PREFORMATTED, c.preformatted);
    EXPECT_EQ(s->STYLE.ALIGNMENT, c.alignment);
    HTMLVIEW_POPSTYLE(*s, "p");
  }
  // normal inside an h2 returns to the regular face; none removes an underline.
  s->STYLE.FONT = 2;
  s->STYLE.UNDERLINE = -1;
  HTMLVIEW_APPLYCSSDECLARATIONS(*s, "font-weight: normal; text-decoration: none", "h2");
  EXPECT_EQ(s->STYLE.FONT, 1);
  EXPECT_EQ(s->STYLE.UNDERLINE, 0);
  // white-space: normal does not end preformatting.
  s->STYLE.PREFORMATTED = -1;
  HTMLVIEW_APPLYCSSDECLARATIONS(*s, "white-space: normal", "span");
  EXPECT_EQ(s->STYLE.PREFORMATTED, -1);
}

TEST_F(HtmlStyleTest, LeftPaddingMovesTheEdgeAndReturns) {
  s->PENX = 5;
  HTMLVIEW_OPENSTYLEDTAG(*s, "p", " style='padding-left: 30px'");
  EXPECT_EQ(s->STYLE.LEFTEDGE, 30);
  EXPECT_EQ(s->PENX, 30);
  HTMLVIEW_OPENSTYLEDTAG(*s, "div", " style='margin-left: 10px'");
  EXPECT_EQ(s->STYLE.LEFTEDGE, 40);
  HTMLVIEW_POPSTYLE(*s, "p");
  EXPECT_EQ(s->STYLE.LEFTEDGE, 0);
  // A padding wider than the flow takes half of it, however it is written,
  // and leaves the other half to the words.
  for (const char* declarations : {"padding: 0 1000px", "padding-left: 1000%", "margin: 0 0 0 120vw"}) {
    SCOPED_TRACE(declarations);
    s->STYLE.LEFTEDGE = 0;
    s->PENX = 0;
    HTMLVIEW_APPLYCSSDECLARATIONS(*s, declarations, "p");
    EXPECT_EQ(s->STYLE.LEFTEDGE, 200);
    EXPECT_EQ(s->PENX, 200);
  }
  HTMLVIEW_APPLYCSSDECLARATIONS(*s, "padding-left: 0", "p");
  EXPECT_EQ(s->STYLE.LEFTEDGE, 200);
}

// An inline element opens where the pen stands: its left padding, from its
// rule or its own style, moves the pen on and leaves the left edge; near the
// right edge the pen stops 8 pixels before it and never goes back. A table
// cell is a block: its padding moves the edge.
TEST_F(HtmlStyleTest, AnInlinePaddingMovesThePenOn) {
  HTMLVIEW_PARSESTYLESHEET(doc.get(), "code { padding: 1px 3px }");
  struct Case { const char* what; const char* tag; const char* attributes; int64_t penbefore, penafter, edge; };
  const Case cases[] = {
      {"a rule's padding", "code", "", 100, 103, 20},
      {"an inline style's padding", "span", " style='padding-left: 12px'", 100, 112, 20},
      {"rule and own style both", "code", " style='padding-left: 5px'", 100, 108, 20},
      {"at the line's start", "code", "", 20, 23, 20},
      {"stops before the right edge", "code", "", 390, 392, 20},
      {"never goes back", "code", "", 395, 395, 20},
      {"a cell's padding moves the edge", "td", " style='padding-left: 12px'", 100, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->STYLE.LEFTEDGE = 20;
    s->PENX = c.penbefore;
    HTMLVIEW_OPENSTYLEDTAG(*s, c.tag, c.attributes);
    EXPECT_EQ(s->PENX, c.penafter);
    EXPECT_EQ(s->STYLE.LEFTEDGE, c.edge);
    HTMLVIEW_POPSTYLE(*s, c.tag);
    EXPECT_EQ(s->STYLE.LEFTEDGE, 20);
  }
}

using HtmlStyleLayout = HtmlViewTest;

// The Node.js API pages' rule code { padding: 1px 3px } on a sentence of
// url.html and a heading of its classes: the code's words follow the words
// before them, 3 pixels on, and nothing is drawn over anything.
TEST_F(HtmlStyleLayout, InlineCodeWithPaddingFollowsTheWordsBeforeIt) {
  write("style.css", "code {\n  padding: 1px 3px;\n}\n");
  const std::string page = write("page.html",
                                 "<link rel=\"stylesheet\" href=\"style.css\">"
                                 "<p>To get the URL, use the <code>href</code> property</p>"
                                 "<h3>Class: <code>URL</code></h3>");
  ASSERT_TRUE(HTMLVIEW_LOADFILE(view, page)) << HTMLVIEW_GETLOADERROR(view);
  std::vector<const HTMLVIEWITEM*> items;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) items.push_back(i);
  // The item of the text, and the one before it.
  const auto find = [&](const std::string& text, const HTMLVIEWITEM** before) -> const HTMLVIEWITEM* {
    for (size_t k = 1; k < items.size(); ++k)
      if (items[k]->TEXT == text) {
        *before = items[k - 1];
        return items[k];
      }
    ADD_FAILURE() << "no item " << text;
    return nullptr;
  };
  const HTMLVIEWITEM *the = nullptr, *href = find(" href", &the), *unused = nullptr;
  const HTMLVIEWITEM* property = find(" property", &unused);
  const HTMLVIEWITEM *classlabel = nullptr, *url = find(" URL", &classlabel);
  ASSERT_TRUE(href && property && url);
  EXPECT_EQ(the->TEXT, " the");
  EXPECT_EQ(classlabel->TEXT, "Class:");
  EXPECT_EQ(href->Y, the->Y);
  EXPECT_EQ(href->X, the->X + the->WIDTH + 3);
  EXPECT_EQ(property->X, href->X + href->WIDTH);
  EXPECT_EQ(url->Y, classlabel->Y);
  EXPECT_EQ(url->X, classlabel->X + classlabel->WIDTH + 3);
  EXPECT_EQ(overlappingItems(data()), "");
  EXPECT_EQ(data()->PLAINTEXT, "To get the URL, use the href property\nClass: URL");
}

}  // namespace
