// The HTML viewer widget: creation, scrolling by drag, wheel and keys, the
// press-and-release rule of links and the one-target slot, anchors, a
// disabled viewer, painting of the items and the loading bar, and a link
// handler that closes the viewer. Every frame runs through the GUI core on
// the fixture's fake clock with the input doubles.
#include <initializer_list>
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/viewers/htmlviewfixture.h"
#include "platform/input.h"
#include "platform/scancodes.h"
#include "support/drawlog.h"

namespace {

constexpr int64_t ORIGINX = 10 + 8 + 1, ORIGINY = 20 + 8 + 1;  // the viewer at (10, 20), margin 8
constexpr int64_t VIEWPORT = 300 - 2 * 8 - 2;

std::string tallDocument() {
  std::string s = "<p><a href=\"first.html\">first link</a> <a href=\"second.html\">second</a></p>";
  for (int i = 0; i < 80; ++i) s += "<p>line " + std::to_string(i) + "</p>";
  return s + "<p><a name=\"Bottom\">end</a></p>";
}

// The on-screen middle of the first item of a link.
struct POINT { int64_t X, Y; };

std::vector<DRAWRECORDENTRY> framePainting() {
  DRAWRECORD_START();
  GUIFIXTUREFRAME();
  DRAWRECORD_STOP();
  return DRAWRECORD_LOG();
}

class HtmlViewer : public HtmlViewTest {
 protected:
  POINT linkPoint(const std::string& target) const {
    for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT)
      if (i->LINK == target)
        return {ORIGINX + i->X + i->WIDTH / 2, ORIGINY + i->Y - data()->SCROLLY + i->HEIGHT / 2};
    ADD_FAILURE() << "no link " << target;
    return {-1, -1};
  }
  void showTall() {
    ASSERT_TRUE(HTMLVIEW_SETHTML(view, tallDocument()));
    ASSERT_GT(HTMLVIEW_GETCONTENTHEIGHT(view), VIEWPORT);
    HTMLVIEW_SETLINKHANDLER(view, HTMLVIEWTESTRESOURCES::LINK, 0);
    show();
    GUIFIXTUREFRAME();
  }
};

TEST_F(HtmlViewer, CreationAndEveryFailedAllocation) {
  EXPECT_EQ(view->DESTROY, HTMLVIEW_DESTROY);
  EXPECT_EQ(view->UPDATE, HTMLVIEW_UPDATE);
  EXPECT_EQ(view->RENDER, HTMLVIEW_RENDER);
  EXPECT_NE(view->FOCUSABLE, 0);
  const HTMLVIEWDATA* d = data();
  EXPECT_EQ(d->MARGIN, 8);
  EXPECT_EQ(d->LINKCOLOR, 0xFF1948AAu);
  EXPECT_EQ(d->CODEBACKGROUNDCOLOR, 0xFFE8EAEEu);
  EXPECT_EQ(d->BACKGROUNDCOLOR, THEME_GETCOLOR(2));
  EXPECT_EQ(d->TEXTCOLOR, THEME_GETCOLOR(5));
  EXPECT_EQ(d->CONTENTHEIGHT, 1);
  EXPECT_EQ(d->LOADSTATE, 0);
  EXPECT_EQ(d->LOADPROGRESS, 0);
  EXPECT_EQ(d->LAYOUTWIDTH, 400 - 2 * 8 - 17);
  ASSERT_NE(d->SCROLLBAR, nullptr);
  EXPECT_EQ(GUITEXT_VIEW(d->SCROLLBAR->NAME), "doc_sb");
  EXPECT_EQ(d->SCROLLBAR->X, 10 + 400 - 15);
  EXPECT_EQ(d->SCROLLBAR->WIDTH, 15);
  EXPECT_EQ(d->SCROLLBAR->HEIGHT, 300);

  WIDGET_STRUCT_* tiny = HTMLVIEW_CREATE("tiny", 0, 0, 0, -5);
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->WIDTH, 1);
  EXPECT_EQ(tiny->HEIGHT, 1);
  STANDARDWIDGETS_DISPOSE(tiny);

  int64_t leak = -1;
  WIDGET_STRUCT_* made = nullptr;
  const int64_t failures = GUIFIXTUREFAILEACHALLOCATION(
      [&] { return (made = HTMLVIEW_CREATE("v", 0, 0, 100, 100)) != nullptr; },
      [&] {
        STANDARDWIDGETS_DISPOSE(made);
        made = nullptr;
      },
      leak);
  EXPECT_EQ(leak, -1);
  // The name, the widget, the record, then the bar's name, widget and record.
  EXPECT_EQ(failures, 6);
}

TEST_F(HtmlViewer, GettersAndSettersWithoutARecord) {
  WIDGET_STRUCT_ bare{};
  for (WIDGET_STRUCT_* w : {static_cast<WIDGET_STRUCT_*>(nullptr), &bare}) {
    EXPECT_FALSE(HTMLVIEW_SETCOLORS(w, 1, 2, 3));
    EXPECT_FALSE(HTMLVIEW_SETBASEPATH(w, "x"));
    EXPECT_FALSE(HTMLVIEW_SETIMAGEHANDLER(w, nullptr, 0));
    EXPECT_EQ(HTMLVIEW_GETBASEPATH(w), "");
    EXPECT_EQ(HTMLVIEW_GETTITLE(w), "");
    EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(w), "");
    EXPECT_EQ(HTMLVIEW_GETLASTERROR(w), "HTML viewer is not initialized");
    EXPECT_EQ(HTMLVIEW_GETCONTENTHEIGHT(w), 0);
    EXPECT_EQ(HTMLVIEW_GETSCROLL(w), 0);
    EXPECT_FALSE(HTMLVIEW_GOTOANCHOR(w, "x"));
    std::string target = "stale";
    EXPECT_FALSE(HTMLVIEW_POPLINK(w, &target));
    EXPECT_EQ(target, "");
    EXPECT_EQ(HTMLVIEW_LINKAT(w, 0, 0), "");
    HTMLVIEW_SETSCROLL(w, 5);
    HTMLVIEW_SETLINKHANDLER(w, nullptr, 0);
    HTMLVIEW_SETRESOURCEHANDLER(w, nullptr, 0);
    HTMLVIEW_ACTIVATELINK(w, "x");
    HTMLVIEW_CLEAR(w);
    HTMLVIEW_UPDATE(w);
    HTMLVIEW_RENDER(w);
    HTMLVIEW_DESTROY(w);
  }
  EXPECT_EQ(bare.DATA, nullptr);
}

// A link is hit only inside the text area: the row above the bottom
// margin and the first row below the top one take it, the margins' rows
// next to them do not, though the link's item reaches into them.
TEST_F(HtmlViewer, LinksAreHitUpToTheMarginsAndNotInThem) {
  std::string document;
  for (int i = 0; i < 80; ++i) document += "<p><a href=\"l" + std::to_string(i) + "\">line " + std::to_string(i) + "</a></p>";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, document));
  show();
  GUIFIXTUREFRAME();
  ASSERT_EQ(view->ABSY, 20);
  const HTMLVIEWITEM* item = nullptr;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT)
    if (i->LINK == "l40") item = i;
  ASSERT_NE(item, nullptr);
  ASSERT_GE(item->HEIGHT, 4);
  const int64_t bottom = 20 + 300 - 8 - 1;  // the first row of the bottom margin
  const int64_t x = ORIGINX + item->X + item->WIDTH / 2;
  struct Case { const char* what; int64_t itemTop, y; const char* link; };
  const Case cases[] = {
      {"the last row above the bottom margin", bottom - 2, bottom - 1, "l40"},
      {"the bottom margin's first row", bottom - 2, bottom, ""},
      {"the first row below the top margin", ORIGINY - 2, ORIGINY, "l40"},
      {"the top margin's last row", ORIGINY - 2, ORIGINY - 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_SETSCROLL(view, ORIGINY + item->Y - c.itemTop);
    ASSERT_EQ(ORIGINY + item->Y - data()->SCROLLY, c.itemTop) << "the scroll was not clamped";
    EXPECT_EQ(HTMLVIEW_LINKAT(view, x, c.y), c.link);
  }
}

TEST_F(HtmlViewer, SettersKeepTheirValuesAndReflow) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<title>T</title><p>words <a href=x>link</a>"));
  EXPECT_TRUE(HTMLVIEW_SETBASEPATH(view, "  /docs/guide \t"));
  EXPECT_EQ(HTMLVIEW_GETBASEPATH(view), "/docs/guide");
  EXPECT_TRUE(HTMLVIEW_SETCOLORS(view, 0xFF000000u, 0xFFFFFFFFu, 0xFF00FF00u));
  EXPECT_EQ(data()->DOCUMENTBACKGROUNDCOLOR, 0xFF000000u);
  EXPECT_EQ(data()->FIRSTITEM->COLOR, 0xFFFFFFFFu);
  EXPECT_EQ(HTMLVIEW_GETTITLE(view), "T");
  EXPECT_EQ(HTMLVIEW_GETPLAINTEXT(view), data()->PLAINTEXT);
  // Clearing keeps the base path, the colours and the handlers.
  HTMLVIEW_SETLINKHANDLER(view, HTMLVIEWTESTRESOURCES::LINK, 7);
  HTMLVIEW_CLEAR(view);
  EXPECT_EQ(data()->FIRSTITEM, nullptr);
  EXPECT_EQ(HTMLVIEW_GETTITLE(view), "");
  EXPECT_EQ(HTMLVIEW_GETCONTENTHEIGHT(view), 1);
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADIDLE);
  EXPECT_EQ(HTMLVIEW_GETBASEPATH(view), "/docs/guide");
  EXPECT_EQ(data()->TEXTCOLOR, 0xFFFFFFFFu);
  EXPECT_EQ(data()->LINKHANDLERDATA, 7);
}

TEST_F(HtmlViewer, AShortDocumentCannotScroll) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>short"));
  for (int64_t y : {-10, 1, 500}) {
    HTMLVIEW_SETSCROLL(view, y);
    EXPECT_EQ(HTMLVIEW_GETSCROLL(view), 0);
  }
  show();
  GUI_SETFOCUS(view);
  GUIFIXTUREKEYFRAME(SCANCODE_END);
  EXPECT_EQ(HTMLVIEW_GETSCROLL(view), 0);
}

TEST_F(HtmlViewer, KeysScrollOncePerPress) {
  showTall();
  GUI_SETFOCUS(view);
  const int64_t maximum = HTMLVIEW_GETCONTENTHEIGHT(view) - VIEWPORT;
  struct Case { const char* what; int64_t scancode, from, to; };
  const Case cases[] = {
      {"down", SCANCODE_DOWN, 0, 14},
      {"up", SCANCODE_UP, 100, 86},
      {"up at the top", SCANCODE_UP, 0, 0},
      {"page down", SCANCODE_PAGEDOWN, 10, 10 + VIEWPORT},
      {"page up", SCANCODE_PAGEUP, VIEWPORT + 5, 5},
      {"home", SCANCODE_HOME, 300, 0},
      {"end", SCANCODE_END, 0, maximum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_SETSCROLL(view, c.from);
    GUIFIXTUREKEYFRAME(c.scancode);
    EXPECT_EQ(HTMLVIEW_GETSCROLL(view), c.to);
  }
  // Held over many frames, Down moves the document once.
  HTMLVIEW_SETSCROLL(view, 0);
  INPUT_MOCKKEY(SCANCODE_DOWN, 1);
  for (int i = 0; i < 5; ++i) GUIFIXTUREFRAME();
  EXPECT_EQ(HTMLVIEW_GETSCROLL(view), 14);
  INPUT_MOCKKEY(SCANCODE_DOWN, 0);
  GUIFIXTUREFRAME();
  // Without the focus the keys do nothing.
  GUI_SETFOCUS(nullptr);
  GUIFIXTUREKEYFRAME(SCANCODE_DOWN);
  EXPECT_EQ(HTMLVIEW_GETSCROLL(view), 14);
}

TEST_F(HtmlViewer, TheWheelScrollsInsideTheViewerOnly) {
  showTall();
  struct Case { const char* what; int64_t x, y, wheel, from, to; };
  const Case cases[] = {
      {"one step down", 100, 100, -1, 0, 42},
      {"two steps up", 100, 100, 2, 100, 16},
      // The private bar takes the wheel there with its own step of one.
      {"over the scroll bar column", 10 + 400 - 10, 100, -1, 0, 1},
      {"outside the viewer", 500, 100, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_SETSCROLL(view, c.from);
    INPUT_MOCKMOUSE(c.x, c.y, 0, c.wheel);
    GUIFIXTUREFRAME();
    EXPECT_EQ(HTMLVIEW_GETSCROLL(view), c.to);
  }
}

TEST_F(HtmlViewer, ALinkActivatesOnPressAndReleaseOverIt) {
  showTall();
  struct Case {
    const char* what;
    std::string pressed;
    int64_t releasedx, releasedy;  // offsets from the pressed point; 9999 names the second link
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {"press and release without moving", "first.html", 0, 0, {"first.html"}},
      {"dragged 6 pixels, back over the link", "first.html", 0, 6, {}},
      {"released over another link", "first.html", 9999, 9999, {}},
      {"released outside the content", "first.html", -200, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEWTESTRESOURCES::LINKS.clear();
    HTMLVIEW_SETSCROLL(view, 0);
    GUIFIXTUREPOINTERFRAME(0, 0, 0);
    const POINT p = linkPoint(c.pressed);
    GUIFIXTUREPOINTERFRAME(p.X, p.Y, 1);
    POINT release{p.X + c.releasedx, p.Y + c.releasedy};
    if (c.releasedx == 9999) release = linkPoint("second.html");
    if (c.releasedy == 6) {
      // The drag moves the document; the pointer comes back over the link.
      GUIFIXTUREPOINTERFRAME(p.X, p.Y - 8, 1);
      release = linkPoint(c.pressed);
      GUIFIXTUREPOINTERFRAME(release.X, release.Y, 1);
    }
    GUIFIXTUREPOINTERFRAME(release.X, release.Y, 0);
    EXPECT_EQ(HTMLVIEWTESTRESOURCES::LINKS, c.links);
    std::string target;
    EXPECT_EQ(HTMLVIEW_POPLINK(view, &target), !c.links.empty());
    EXPECT_EQ(target, c.links.empty() ? "" : c.links.front());
    EXPECT_FALSE(HTMLVIEW_POPLINK(view, &target));
    EXPECT_EQ(data()->PRESSEDLINK, "");
  }
}

TEST_F(HtmlViewer, TheLinkSlotKeepsOnlyTheLastActivation) {
  showTall();
  for (const char* target : {"first.html", "second.html"}) {
    const POINT p = linkPoint(target);
    GUIFIXTUREPOINTERFRAME(p.X, p.Y, 1);
    GUIFIXTUREPOINTERFRAME(p.X, p.Y, 0);
  }
  EXPECT_EQ(HTMLVIEWTESTRESOURCES::LINKS, (std::vector<std::string>{"first.html", "second.html"}));
  std::string target;
  EXPECT_TRUE(HTMLVIEW_POPLINK(view, &target));
  EXPECT_EQ(target, "second.html");
  EXPECT_FALSE(HTMLVIEW_POPLINK(view, &target));
  HTMLVIEW_ACTIVATELINK(view, "");
  EXPECT_FALSE(HTMLVIEW_POPLINK(view, &target));
}

TEST_F(HtmlViewer, AnchorsIgnoreLetterCaseOnly) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, tallDocument()));
  const int64_t maximum = HTMLVIEW_GETCONTENTHEIGHT(view) - VIEWPORT;
  struct Case { const char* what; std::string name; bool found; int64_t scroll; };
  const Case cases[] = {
      {"the name as written", "Bottom", true, maximum},
      {"another letter case", "bOTTOM", true, maximum},
      {"with a number sign", "#Bottom", false, 33},
      {"with a blank", "Bottom ", false, 33},
      // A link of a bare "#", and "#top" where no element has that name,
      // go to the top of the page, as in every browser.
      {"empty: a bare number sign", "", true, 0},
      {"top, which no element is called", "top", true, 0},
      {"top in capitals", "TOP", true, 0},
      {"top with a number sign", "#top", false, 33},
  };
  // A layout made again finds its anchors as the first did, and holds the
  // names of one layout only.
  for (int layout = 0; layout < 2; ++layout) {
    SCOPED_TRACE(layout);
    if (layout) {
      ASSERT_TRUE(HTMLVIEW_REFLOW(view));
    }
    EXPECT_EQ(data()->ANCHORCOUNT, 1);
    EXPECT_EQ(data()->ANCHORNAMES, "Bottom");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      HTMLVIEW_SETSCROLL(view, 33);
      EXPECT_EQ(HTMLVIEW_GOTOANCHOR(view, c.name), c.found);
      EXPECT_EQ(HTMLVIEW_GETSCROLL(view), c.scroll);
    }
  }
  // Where an element is called top, "#top" is that element.
  std::string named;
  for (int i = 0; i < 40; ++i) named += "<p>line " + std::to_string(i) + "</p>";
  named += "<h2 id=Top>named top</h2>";
  for (int i = 0; i < 40; ++i) named += "<p>line " + std::to_string(i) + "</p>";
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, named));
  ASSERT_EQ(data()->ANCHORCOUNT, 1);
  EXPECT_TRUE(HTMLVIEW_GOTOANCHOR(view, "top"));
  EXPECT_GT(HTMLVIEW_GETSCROLL(view), 0);
  EXPECT_EQ(HTMLVIEW_GETSCROLL(view), data()->ANCHORS[0].Y);
}

// A page of headings with the ids, in order, 30 lines apart.
std::string pageOfIds(std::initializer_list<const char*> ids) {
  std::string page;
  for (const char* id : ids) {
    for (int i = 0; i < 30; ++i) page += "<p>line " + std::to_string(i) + "</p>";
    page += "<h3 id=\"" + std::string(id) + "\">entry</h3>";
  }
  for (int i = 0; i < 30; ++i) page += "<p>line " + std::to_string(i) + "</p>";
  return page;
}

// A fragment is looked up as written, then percent-decoded as UTF-8: the
// member links of an API page, a name with an accent.
TEST_F(HtmlViewer, PercentEncodedFragmentsFindTheirAnchors) {
  const std::string page = pageOfIds({"add(int[],int)", "&lt;init&gt;()", "caf\xC3\xA9", "50%41"});
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, page));
  ASSERT_EQ(data()->ANCHORCOUNT, 4);
  struct Case { const char* what; const char* fragment; int64_t anchor; };
  const Case cases[] = {
      {"brackets", "add(int%5B%5D,int)", 0},
      {"brackets written plainly", "add(int[],int)", 0},
      {"angle brackets", "%3Cinit%3E()", 1},
      {"UTF-8 bytes", "caf%C3%A9", 2},
      {"lower-case digits", "caf%c3%a9", 2},
      {"a name that holds an escape finds itself first", "50%41", 3},
      {"no anchor of the decoded name", "add(int%5B%5D", -1},
      {"an escape without its digits", "caf%C3%", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HTMLVIEW_SETSCROLL(view, 3);
    EXPECT_EQ(HTMLVIEW_GOTOANCHOR(view, c.fragment), c.anchor >= 0);
    EXPECT_EQ(HTMLVIEW_GETSCROLL(view), c.anchor >= 0 ? data()->ANCHORS[c.anchor].Y : 3);
  }
}

// Ids that differ only in letter case are different places: a fragment
// lands on the id written as it is, and on one of another case only where
// no id is written so (a glossary's "head" and "HEAD", an index's "index-c"
// and "index-C").
TEST_F(HtmlViewer, AFragmentLandsOnItsOwnIdBeforeAnotherCase) {
  const std::string page =
      pageOfIds({"head", "HEAD", "index-c", "index-C", "Timeout", "timeout()", "caf%C3%A9", "caf\xC3\xA9"});
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, page));
  ASSERT_EQ(data()->ANCHORCOUNT, 8);
  struct Case { const char* fragment; int64_t anchor; };
  const Case cases[] = {
      {"head", 0}, {"HEAD", 1}, {"Head", 0}, {"index-c", 2}, {"index-C", 3}, {"INDEX-C", 2},
      {"Timeout", 4}, {"timeout", 4}, {"timeout()", 5},
      // An id written with an escape is its own before the decoded name.
      {"caf%C3%A9", 6}, {"caf%c3%a9", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    HTMLVIEW_SETSCROLL(view, 3);
    EXPECT_TRUE(HTMLVIEW_GOTOANCHOR(view, c.fragment));
    EXPECT_EQ(HTMLVIEW_GETSCROLL(view), data()->ANCHORS[c.anchor].Y);
  }
  // The same id written twice is one place, the first.
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, page + "<h3 id=HEAD>again</h3>"));
  EXPECT_EQ(data()->ANCHORCOUNT, 8);
}

TEST_F(HtmlViewer, ADisabledViewerNeitherScrollsNorLoads) {
  showTall();
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, "<p>next"));
  view->ENABLED = 0;
  GUI_SETFOCUS(view);
  INPUT_MOCKMOUSE(100, 100, 0, -1);
  GUIFIXTUREFRAME();
  GUIFIXTUREKEYFRAME(SCANCODE_PAGEDOWN);
  EXPECT_EQ(HTMLVIEW_GETSCROLL(view), 0);
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADING);
  view->ENABLED = -1;
  INPUT_MOCKMOUSE(100, 100, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(HTMLVIEW_GETLOADSTATE(view), HTMLVIEW_LOADED);
  EXPECT_EQ(texts(), std::vector<std::string>{"next"});
}

TEST_F(HtmlViewer, PaintsTheVisibleItemsInsideTheContentClip) {
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>plain <a href=x>link</a></p><hr>" + tallDocument()));
  show();
  const std::vector<DRAWRECORDENTRY> log = framePainting();
  const std::vector<DRAWRECORDENTRY> plain = DRAWLOGPRINTS(log, "plain");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].ARGS[0], ORIGINX);
  EXPECT_EQ(plain[0].ARGS[1], ORIGINY);
  EXPECT_EQ(plain[0].CLIPX, ORIGINX);
  EXPECT_EQ(plain[0].CLIPY, ORIGINY);
  EXPECT_EQ(plain[0].CLIPWIDTH, 400 - 2 * 8 - 17);
  EXPECT_EQ(plain[0].CLIPHEIGHT, VIEWPORT);
  // The link is underlined on its last row, the rule drawn across its width.
  const HTMLVIEWITEM* link = nullptr;
  const HTMLVIEWITEM* rule = nullptr;
  for (const HTMLVIEWITEM* i = data()->FIRSTITEM; i; i = i->NEXT) {
    if (i->LINK == "x" && !link) link = i;
    if (i->KIND == HTMLVIEW_ITEMRULE && !rule) rule = i;
  }
  ASSERT_NE(link, nullptr);
  ASSERT_NE(rule, nullptr);
  bool underline = false, ruled = false;
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_LINE")) {
    const int64_t ux = ORIGINX + link->X, uy = ORIGINY + link->Y + link->HEIGHT - 1;
    if (e.ARGS[0] == ux && e.ARGS[1] == uy && e.ARGS[2] == ux + link->WIDTH && e.ARGS[3] == uy) underline = true;
    if (e.ARGS[0] == ORIGINX + rule->X && e.ARGS[1] == ORIGINY + rule->Y && e.ARGS[2] == ORIGINX + rule->X + rule->WIDTH)
      ruled = true;
  }
  EXPECT_TRUE(underline);
  EXPECT_TRUE(ruled);
  // Lines below the viewport are not drawn; scrolled to the end they are.
  EXPECT_TRUE(DRAWLOGPRINTS(log, "end").empty());
  HTMLVIEW_SETSCROLL(view, HTMLVIEW_GETCONTENTHEIGHT(view));
  const std::vector<DRAWRECORDENTRY> scrolled = framePainting();
  EXPECT_EQ(DRAWLOGPRINTS(scrolled, "end").size(), 1u);
  EXPECT_TRUE(DRAWLOGPRINTS(scrolled, "plain").empty());
  // The frame first: the document background, then the border.
  ASSERT_FALSE(log.empty());
  const std::vector<DRAWRECORDENTRY> fills = DRAWLOGFILLS(log, data()->DOCUMENTBACKGROUNDCOLOR);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].ARGS[0], 10);
  EXPECT_EQ(fills[0].ARGS[1], 20);
  EXPECT_EQ(fills[0].ARGS[2], 400);
  EXPECT_EQ(fills[0].ARGS[3], 300);
}

TEST_F(HtmlViewer, TheLoadingBarShowsWhileALoadRuns) {
  FAKECLOCK::STEP = 0.0001;
  ASSERT_TRUE(HTMLVIEW_SETHTML(view, "<p>old"));
  show();
  std::string big;
  for (int i = 0; i < 3000; ++i) big += "<p>paragraph " + std::to_string(i) + "</p>";
  ASSERT_TRUE(HTMLVIEW_BEGINSETHTML(view, big));
  DRAWRECORD_START();
  GUI_RENDERALL();
  DRAWRECORD_STOP();
  const std::vector<DRAWRECORDENTRY> zero = DRAWLOGPRINTS(DRAWRECORD_LOG(), "Loading 0%");
  ASSERT_EQ(zero.size(), 1u);
  const int64_t top = ORIGINY + VIEWPORT - 18;
  EXPECT_EQ(zero[0].ARGS[0], ORIGINX + 4);
  EXPECT_EQ(zero[0].ARGS[1], top + 2);
  EXPECT_EQ(DRAWLOGFILLS(DRAWRECORD_LOG(), 0xFFE8EAEEu).size(), 1u);
  EXPECT_EQ(DRAWLOGPRINTS(DRAWRECORD_LOG(), "old").size(), 1u);  // the old document stays on screen
  data()->LOADPROGRESS = 37;
  DRAWRECORD_START();
  GUI_RENDERALL();
  DRAWRECORD_STOP();
  EXPECT_EQ(DRAWLOGPRINTS(DRAWRECORD_LOG(), "Loading 37%").size(), 1u);
  int frames = 0;
  while (HTMLVIEW_ISLOADING(view) && frames < 10000) {
    GUIFIXTUREFRAME();
    ++frames;
  }
  EXPECT_GT(frames, 1);
  const std::vector<DRAWRECORDENTRY> after = framePainting();
  for (const DRAWRECORDENTRY& e : DRAWLOGPRINTS(after)) EXPECT_EQ(e.TEXT.rfind("Loading", 0), std::string::npos);
  EXPECT_FALSE(DRAWLOGPRINTS(after, "paragraph").empty());
  EXPECT_TRUE(DRAWLOGPRINTS(after, "old").empty());
}

// A link handler that closes the viewer, as a help window does when a link
// leaves it.
WIDGET_STRUCT_* CLOSEDVIEWER = nullptr;
void closeViewer(WIDGET_STRUCT_* viewer, const std::string& target, int64_t) {
  HTMLVIEWTESTRESOURCES::LINKS.push_back(target);
  CLOSEDVIEWER = viewer;
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(viewer));
}

TEST_F(HtmlViewer, ALinkHandlerMayCloseTheViewer) {
  showTall();
  GUI_SETFOCUS(view);
  HTMLVIEW_SETLINKHANDLER(view, closeViewer, 0);
  const POINT p = linkPoint("first.html");
  GUIFIXTUREPOINTERFRAME(p.X, p.Y, 1);
  // The key held on the releasing frame makes the keyboard step write too.
  INPUT_MOCKKEY(SCANCODE_DOWN, 1);
  GUIFIXTUREPOINTERFRAME(p.X, p.Y, 0);
  INPUT_MOCKKEY(SCANCODE_DOWN, 0);
  EXPECT_EQ(HTMLVIEWTESTRESOURCES::LINKS, std::vector<std::string>{"first.html"});
  EXPECT_EQ(CLOSEDVIEWER, view);
  EXPECT_EQ(GUI_FINDWIDGET("doc"), nullptr);
  GUIFIXTUREFRAME();
  view = nullptr;  // freed by the core with its subtree
}

}  // namespace
