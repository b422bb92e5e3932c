// The toolbar: item layout and its limits, the press-and-release rule with
// disabled buttons, painting cut at the right edge, and a selection
// procedure that removes the toolbar.
#include "gui/extra/toolbar.h"
#include "platform/theme.h"
#include "gui/extra/creationfixture.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

// Checks toolbars from item layout through pointer frames to the recorded drawing. BAR places a
// bar at (10, 20), 30 high, and installs RECORD with the context 7. Items are then added from left
// to right and keep positions relative to the bar, while pointer frames and drawing use screen
// coordinates, so 10 has to be added to a stored x. A selection takes a press frame and a release
// frame on the same enabled button, and FIRED keeps the results, cleared in SetUp.
class ToolbarTest : public GuiTest {
 protected:
  static inline std::vector<int64_t> FIRED;
  void SetUp() override {
    GuiTest::SetUp();
    FIRED.clear();
  }
  // Context and item are packed into one number so that a single comparison checks both: context 7
  // and item 0 give 700.
  static void RECORD(int64_t context, int64_t item) { FIRED.push_back(context * 100 + item); }
  static WIDGET_STRUCT_* BAR(int64_t width = 400) {
    WIDGET_STRUCT_* t = TOOLBAR_CREATE("tools", 10, 20, width, 30);
    EXPECT_NE(t, nullptr);
    GUI_ADDWIDGET(t);
    GUI_SYNCHRONIZELAYOUT();
    TOOLBAR_SETSELECTIONHANDLER(t, RECORD, 7);
    return t;
  }
  static TOOLBARDATA* D(WIDGET_STRUCT_* w) { return static_cast<TOOLBARDATA*>(w->DATA); }
  static void POINTER(int64_t x, int64_t y, int64_t buttons) { GUIFIXTUREPOINTERFRAME(x, y, buttons); }
};

TEST_F(ToolbarTest, ItemsAreLaidOutLeftToRight) {
  WIDGET_STRUCT_* t = BAR();
  EXPECT_EQ(TOOLBAR_ADDBUTTON(t, "Open", 50), 0);
  EXPECT_EQ(TOOLBAR_ADDSEPARATOR(t), 1);
  EXPECT_EQ(TOOLBAR_ADDBUTTON(t, "Save", 10), 2);
  EXPECT_EQ(TOOLBAR_ADDBUTTON(t, "Print", 0), 3);
  const TOOLBARDATA* d = D(t);
  // The first item starts at 4 and two pixels separate neighbours: 4 + 50 + 2 = 56, then 56 + 9 +
  // 2 = 67.
  EXPECT_EQ(d->ITEMX[0], 4);
  EXPECT_EQ(d->ITEMX[1], 56);
  EXPECT_EQ(d->ITEMWIDTH[1], 9);
  EXPECT_EQ(d->ITEMX[2], 67);
  EXPECT_EQ(d->ITEMWIDTH[2], 28) << "stored at least 28";
  EXPECT_EQ(d->ITEMWIDTH[3], 5 * 10 + 20) << "the caption's width + 20";
  EXPECT_EQ(TOOLBAR_GETITEMLABEL(t, 1), "");
  EXPECT_EQ(TOOLBAR_GETITEMLABEL(t, 2), "Save");
  int64_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(TOOLBAR_GETITEMBOUNDS(t, 2, &x, &y, &w, &h));
  // The bounds are on the screen: the stored 67 plus the bar's 10 is 77, and the height is that of
  // the whole bar.
  EXPECT_EQ(std::vector<int64_t>({x, y, w, h}), std::vector<int64_t>({77, 20, 28, 30}));
  EXPECT_FALSE(TOOLBAR_GETITEMBOUNDS(t, 1, &x, &y, &w, &h)) << "a separator has no bounds";
  // The refused call has cleared x, which held 77 from the call before.
  EXPECT_EQ(x, 0);
}

TEST_F(ToolbarTest, Refusals) {
  WIDGET_STRUCT_* t = BAR();
  // These 160 letters take 320 bytes, so the caption is accepted only if its limit of 160 counts
  // characters.
  std::string accented;
  for (int i = 0; i < 160; ++i) accented += "\xC3\xA9";
  struct Case { const char* what; std::string label; int64_t width; bool ok; };
  const Case cases[] = {
      {"width 257", "A", 257, false},       {"width -1", "A", -1, false},        {"empty caption", "", 40, false},
      {"161 characters", std::string(161, 'x'), 40, false}, {"160 two-byte characters", accented, 40, true},
      {"width 256", "B", 256, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t before = TOOLBAR_GETITEMCOUNT(t);
    EXPECT_EQ(TOOLBAR_ADDBUTTON(t, c.label, c.width) >= 0, c.ok);
    // A refused button must not leave a half-added item behind, so the count is compared as well
    // as the result.
    EXPECT_EQ(TOOLBAR_GETITEMCOUNT(t), before + (c.ok ? 1 : 0));
  }
  while (TOOLBAR_GETITEMCOUNT(t) < 32) ASSERT_GE(TOOLBAR_ADDSEPARATOR(t), 0);
  // Separators count towards the limit of 32 items, and a full bar takes neither kind.
  EXPECT_EQ(TOOLBAR_ADDBUTTON(t, "33rd", 30), -1);
  EXPECT_EQ(TOOLBAR_ADDSEPARATOR(t), -1);
  EXPECT_EQ(TOOLBAR_CREATE("", 0, 0, 100, 30), nullptr);
  EXPECT_EQ(TOOLBAR_CREATE(std::string(161, 'n'), 0, 0, 100, 30), nullptr);
  struct Size { int64_t width, height, wantwidth, wantheight; };
  // Heights 24 to 48 and widths from 40 are kept; one past either end is
  // brought to it.
  for (const Size& s : {Size{10, 10, 40, 24}, Size{100, 100, 100, 48}, Size{50, 23, 50, 24}, Size{50, 30, 50, 30},
                        Size{39, 24, 40, 24}, Size{40, 48, 40, 48}, Size{41, 49, 41, 48}}) {
    WIDGET_STRUCT_* bar = TOOLBAR_CREATE("bar", 0, 0, s.width, s.height);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->WIDTH, s.wantwidth);
    EXPECT_EQ(bar->HEIGHT, s.wantheight);
    EXPECT_FALSE(bar->FOCUSABLE);
    GUI_ADDWIDGET(bar);
  }
  // The variable starts at -1 and has to come back unchanged, so a creation reported through it
  // would show.
  int64_t leak = -1;
  EXPECT_EQ(FAILEACHCREATION([] { return TOOLBAR_CREATE("x", 0, 0, 50, 30); }, &leak), 3);
  EXPECT_EQ(leak, -1);
}

TEST_F(ToolbarTest, ClicksFireOnReleaseOverThePressedButton) {
  WIDGET_STRUCT_* t = BAR();
  ASSERT_EQ(TOOLBAR_ADDBUTTON(t, "A", 40), 0);  // x 14..53 on the screen
  ASSERT_EQ(TOOLBAR_ADDBUTTON(t, "B", 40), 1);  // x 56..95
  EXPECT_EQ(TOOLBAR_GETHOTITEM(t), -1) << "nothing is hot before the pointer comes";
  EXPECT_EQ(D(t)->PRESSEDITEM, -1);
  // The pointer just hovers here, which makes the button hot without pressing it.
  POINTER(20, 30, 0);
  EXPECT_EQ(TOOLBAR_GETHOTITEM(t), 0);
  // The pointer leaves the pressed button and returns before the release. What counts is where it
  // is when the button comes up, not the way between.
  POINTER(20, 30, 1);
  POINTER(300, 30, 1);
  POINTER(21, 30, 1);
  POINTER(21, 30, 0);
  EXPECT_EQ(FIRED, std::vector<int64_t>({700})) << "off and back on fires";
  POINTER(20, 30, 1);
  POINTER(60, 30, 1);
  POINTER(60, 30, 0);
  // The release comes at y 90, below the bar's last row 49, in the same frame as the move.
  POINTER(20, 30, 1);
  POINTER(20, 90, 0);
  EXPECT_EQ(FIRED.size(), 1u) << "released over another button or elsewhere";
  // Disabling the button shuts it out in four ways: it does not get hot, a press on it is not
  // stored, its release fires nothing, and TOOLBAR_ACTIVATEITEM refuses it.
  ASSERT_TRUE(TOOLBAR_SETITEMENABLED(t, 1, 0));
  POINTER(60, 30, 0);
  EXPECT_EQ(TOOLBAR_GETHOTITEM(t), -1) << "a disabled button is never hot";
  POINTER(60, 30, 1);
  EXPECT_EQ(D(t)->PRESSEDITEM, -1);
  POINTER(60, 30, 0);
  EXPECT_EQ(FIRED.size(), 1u);
  EXPECT_FALSE(TOOLBAR_ACTIVATEITEM(t, 1));
  // The first button is made hot again so that disabling it can be seen to clear the highlight
  // without another pointer frame.
  POINTER(20, 30, 0);
  ASSERT_EQ(TOOLBAR_GETHOTITEM(t), 0);
  ASSERT_TRUE(TOOLBAR_SETITEMENABLED(t, 0, 0));
  EXPECT_EQ(TOOLBAR_GETHOTITEM(t), -1) << "disabling drops the highlight at once";
  EXPECT_FALSE(TOOLBAR_SETITEMENABLED(t, 5, 0));
}

TEST_F(ToolbarTest, HotAndPressedLooks) {
  WIDGET_STRUCT_* t = BAR();
  ASSERT_EQ(TOOLBAR_ADDBUTTON(t, "A", 40), 0);
  const THEMECOLORS& theme = CURRENT_THEME;
  POINTER(20, 30, 0);
  BACKEND_CLEAR(0);
  TOOLBAR_RENDER(t);
  // The button covers x 14 to 53 and y 23 to 46, three pixels inside the bar's top and bottom. The
  // two pixels read are its opposite corners.
  EXPECT_EQ(PIXEL(14, 23), theme.WINDOW) << "raised: the top edge light";
  EXPECT_EQ(PIXEL(53, 46), theme.SHADOW);
  POINTER(20, 30, 1);
  DRAWRECORD_START();
  TOOLBAR_RENDER(t);
  DRAWRECORD_STOP();
  const auto lines = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE");
  // The edges are entries 1 to 4 of the recorded lines, since another line is drawn before them;
  // this is why i + 1 is used below.
  ASSERT_GE(lines.size(), 5u);
  // Sunken while pressed: the top and left edges dark, the bottom and right
  // edges light, each on the button's outermost row or column.
  const std::vector<std::vector<int64_t>> edges = {{14, 23, 53, 23, theme.SHADOW},
                                                   {14, 23, 14, 46, theme.SHADOW},
                                                   {14, 46, 53, 46, theme.WINDOW},
                                                   {53, 23, 53, 46, theme.WINDOW}};
  for (size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(lines[i + 1].ARGS, edges[i]) << "edge " << i;
  const auto prints = DRAWLOGPRINTS(DRAWRECORD_LOG(), "A");
  ASSERT_EQ(prints.size(), 1u);
  // The caption has four pixels free on both sides: 14 + 4 = 18, and 40 - 8 = 32 wide.
  EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{18, 23, 32, 26, THEME_GETCLASSICCOLOR(3), 0, 1, 1}));
}

// A separator is a groove: an upright dark line in its middle and a light
// one beside it, both 6 pixels short of the bar's top and bottom.
TEST_F(ToolbarTest, ASeparatorIsTwoUprightLines) {
  WIDGET_STRUCT_* t = BAR();
  ASSERT_EQ(TOOLBAR_ADDBUTTON(t, "A", 40), 0);
  ASSERT_EQ(TOOLBAR_ADDSEPARATOR(t), 1);
  // The separator is stored at 4 + 40 + 2 = 46 and is 9 wide, so its middle is 10 + 46 + 4 = 60,
  // with 9 / 2 rounded down.
  const int64_t cx = t->ABSX + D(t)->ITEMX[1] + D(t)->ITEMWIDTH[1] / 2;  // a separator has no bounds of its own
  DRAWRECORD_START();
  TOOLBAR_RENDER(t);
  DRAWRECORD_STOP();
  const auto lines = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE");
  const THEMECOLORS& theme = CURRENT_THEME;
  const std::vector<int64_t> dark = {cx, 26, cx, 43, theme.SHADOW}, light = {cx + 1, 26, cx + 1, 43, theme.WINDOW};
  bool darkSeen = false, lightSeen = false;
  // The two lines are looked for anywhere in the log, so the test does not depend on the order of
  // drawing.
  for (const DRAWRECORDENTRY& e : lines) {
    darkSeen = darkSeen || e.ARGS == dark;
    lightSeen = lightSeen || e.ARGS == light;
  }
  EXPECT_TRUE(darkSeen);
  EXPECT_TRUE(lightSeen);
}

TEST_F(ToolbarTest, NarrowToolbarCutsTheLastVisibleItem) {
  WIDGET_STRUCT_* t = BAR(60);
  ASSERT_EQ(TOOLBAR_ADDBUTTON(t, "A", 40), 0);  // 4..43
  ASSERT_EQ(TOOLBAR_ADDBUTTON(t, "B", 40), 1);  // 46..85, cut to 46..59
  ASSERT_EQ(TOOLBAR_ADDBUTTON(t, "C", 40), 2);  // beyond the edge
  // On the bar this is x 50, inside the part of the second button that is still visible.
  POINTER(60, 30, 0);
  EXPECT_EQ(TOOLBAR_GETHOTITEM(t), 1);
  DRAWRECORD_START();
  TOOLBAR_RENDER(t);
  DRAWRECORD_STOP();
  const auto log = DRAWRECORD_LOG();
  // The last fill in the face colour is the hot button's: it starts at 10 + 46 = 56 and is cut
  // from 40 to 14 pixels, where the bar ends.
  EXPECT_EQ(DRAWLOGFILLS(log, CURRENT_THEME.FACE).back().ARGS, (std::vector<int64_t>{56, 23, 14, 24, CURRENT_THEME.FACE, 1}));
  EXPECT_TRUE(DRAWLOGPRINTS(log, "C").empty());
  int64_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(TOOLBAR_GETITEMBOUNDS(t, 1, &x, &y, &w, &h));
  EXPECT_EQ(w, 14);
  // The third button would start at 88, past the bar's width of 60, so nothing of it is visible
  // and it has no bounds.
  EXPECT_FALSE(TOOLBAR_GETITEMBOUNDS(t, 2, &x, &y, &w, &h));
}

TEST_F(ToolbarTest, ASelectionProcedureMayRemoveTheToolbar) {
  // The variable is static so that the handler, a lambda that must convert to a plain function
  // pointer, can use it without capturing it.
  static WIDGET_STRUCT_* bar = nullptr;
  bar = BAR();
  ASSERT_EQ(TOOLBAR_ADDBUTTON(bar, "Quit", 40), 0);
  // The handler removes the bar while the release frame is still being handled, so the toolbar
  // must not use its own data once the call returns.
  TOOLBAR_SETSELECTIONHANDLER(bar, [](int64_t, int64_t) { EXPECT_TRUE(GUI_REMOVEWIDGETPTR(bar)); }, 0);
  POINTER(20, 30, 1);
  POINTER(20, 30, 0);
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(bar));
  // One more frame at the same place shows that no hot or pressed state still leads to the removed
  // bar.
  POINTER(20, 30, 0);
}

}  // namespace
