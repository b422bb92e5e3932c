// The HTML viewer's geometry and scroll clamp.
#include <memory>

#include "gui/viewers/htmltext.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

using HtmlGeometry = GuiTest;

// Checks the sizes the viewer derives from its widget, layout width and viewport height, and the
// scroll range that follows from them.
TEST_F(HtmlGeometry, LayoutWidthViewportAndClamp) {
  auto d = std::make_unique<HTMLVIEWDATA>();
  d->MARGIN = 8;
  WIDGET_STRUCT_ w{};
  w.DATA = d.get();
  struct Case { int64_t width, height, layout, viewport; };
  // With a margin of 8 the layout is 33 narrower than the widget but at least 24: 58 gives 25, 57
  // and less give 24. The viewport is 18 lower than the widget but at least 1, so 200 gives 182.
  const Case cases[] = {{57, 19, 24, 1}, {56, 18, 24, 1}, {58, 20, 25, 2}, {300, 200, 267, 182}, {0, 0, 24, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    w.WIDTH = c.width;
    w.HEIGHT = c.height;
    EXPECT_EQ(HTMLVIEW_CALCULATELAYOUTWIDTH(&w, d.get()), c.layout);
    EXPECT_EQ(HTMLVIEW_VIEWPORTHEIGHT(&w), c.viewport);
  }
  // A missing widget or document yields the same lower limits.
  EXPECT_EQ(HTMLVIEW_CALCULATELAYOUTWIDTH(nullptr, d.get()), 24);
  EXPECT_EQ(HTMLVIEW_CALCULATELAYOUTWIDTH(&w, nullptr), 24);
  EXPECT_EQ(HTMLVIEW_VIEWPORTHEIGHT(nullptr), 1);

  // A short document: every scroll value clamps to 0.
  w.WIDTH = 300;
  w.HEIGHT = 200;
  d->SCROLLBAR = SCROLLBAR_CREATE("sb", 0, 0, 15, 200, 0, 1, -1);
  ASSERT_NE(d->SCROLLBAR, nullptr);
  d->CONTENTHEIGHT = 100;
  for (int64_t s : {-5, 0, 50, 1000}) {
    d->SCROLLY = s;
    HTMLVIEW_CLAMPSCROLL(&w);
    EXPECT_EQ(d->SCROLLY, 0);
  }
  // A long one: 0..content - viewport, and the bar follows.
  d->CONTENTHEIGHT = 1000;
  d->SCROLLY = 5000;
  HTMLVIEW_CLAMPSCROLL(&w);
  EXPECT_EQ(d->SCROLLY, 1000 - 182);
  const auto* s = static_cast<const SCROLLBARDATA*>(d->SCROLLBAR->DATA);
  // The bar was created with a maximum of 1, so 818 here shows that clamping updates its range as
  // well as its value.
  EXPECT_EQ(s->MAXIMUM, 1000 - 182);
  EXPECT_EQ(s->PAGE, 182);
  EXPECT_EQ(s->VALUE, 1000 - 182);
  STANDARDWIDGETS_DISPOSE(d->SCROLLBAR);
  HTMLVIEW_CLAMPSCROLL(nullptr);
}

}  // namespace
