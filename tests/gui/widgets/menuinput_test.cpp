// The popup menu's input, frame by frame: keys on the open leaf, the
// pointer on the menu under it, the hover timer on the fake clock.
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/widgets/menu.h"
#include "gui/widgets/menufixture.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

class MenuInputTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    FAKECLOCK::STEP = 0;
    FAKECLOCK::NOW = 1000.0;
    HEARD.clear();
    BARHEARD.clear();
    REMOVEONACTIVATE = nullptr;
  }
  void TearDown() override {
    FAKECLOCK::STEP = 0.00001;
    GuiTest::TearDown();
  }
  static MENUDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<MENUDATA*>(w->DATA); }
  static inline std::vector<int64_t> HEARD, BARHEARD;
  static inline WIDGET_STRUCT_* REMOVEONACTIVATE = nullptr;
  static void HANDLER(void*, int64_t index) {
    HEARD.push_back(index);
    if (REMOVEONACTIVATE) { EXPECT_TRUE(GUI_REMOVEWIDGETPTR(REMOVEONACTIVATE)); }
  }
  static void BAR(void*, int64_t direction) { BARHEARD.push_back(direction); }

  // A registered root at (100, 100) with the items, each handled by HANDLER.
  WIDGET_STRUCT_* ROOT(const std::vector<std::string>& items) {
    WIDGET_STRUCT_* m = MENUFIXTUREROOT(items);
    MENU_SETSELECTIONHANDLER(m, HANDLER, nullptr);
    return m;
  }
  WIDGET_STRUCT_* SUB(WIDGET_STRUCT_* holder, int64_t index, int64_t items) {
    WIDGET_STRUCT_* s = MENU_CREATE("sub" + std::to_string(index), 0, 0);
    for (int64_t i = 0; i < items; ++i) MENU_ADDITEM(s, "s" + std::to_string(i), nullptr);
    MENU_SETSELECTIONHANDLER(s, HANDLER, nullptr);
    EXPECT_EQ(MENU_SETSUBMENU(holder, index, s), -1);
    return s;
  }
  void SHOW(WIDGET_STRUCT_* m, int64_t selectfirst = 0) {
    GUIFIXTUREPOINTERFRAME(-1, -1, 0);
    MENU_SHOWAT(m, 100, 100, selectfirst);
  }
  // The centre of a visible row of a shown menu.
  static int64_t ROWX(WIDGET_STRUCT_* m) { return m->ABSX + 10; }
  static int64_t ROWY(WIDGET_STRUCT_* m, int64_t row) {
    return m->ABSY + DATA(m)->MARGIN + row * DATA(m)->ITEMHEIGHT + DATA(m)->ITEMHEIGHT / 2;
  }
  static void KEYS(const std::vector<std::pair<int64_t, int64_t>>& keys) {
    for (auto [key, mods] : keys) INPUT_MOCKKEYPRESS(key, mods);
    GUIFIXTUREFRAME();
  }
};

TEST_F(MenuInputTest, KeysWithModifiersAreIgnored) {
  WIDGET_STRUCT_* m = ROOT({"a", "b", "c"});
  SHOW(m);
  KEYS({{80, 1}});
  EXPECT_EQ(DATA(m)->SELECTED, -1);
  KEYS({{28, 4}});
  EXPECT_TRUE(HEARD.empty());
  EXPECT_EQ(m->VISIBLE, -1);
  KEYS({{80, 0}});
  EXPECT_EQ(DATA(m)->SELECTED, 0);
  EXPECT_EQ(MENU_TAKEKEYBOARDHANDLED(m), -1);
  EXPECT_EQ(MENU_TAKEKEYBOARDHANDLED(m), 0);
}

TEST_F(MenuInputTest, TwoKeysInOneFrameAndTheSecondUnseenOnceClosed) {
  WIDGET_STRUCT_* m = ROOT({"a", "b", "c"});
  SHOW(m);
  KEYS({{80, 0}, {80, 0}});
  EXPECT_EQ(DATA(m)->SELECTED, 1);
  KEYS({{1, 0}, {80, 0}});
  EXPECT_EQ(m->VISIBLE, 0);
  EXPECT_EQ(DATA(m)->SELECTED, -1);  // hidden: the Down was not seen
}

TEST_F(MenuInputTest, NavigationTable) {
  struct Case {
    std::vector<std::string> items;
    std::vector<int64_t> disabled;
    int64_t start;
    int64_t key;
    int64_t selected;
  };
  const std::vector<Case> cases = {
      {{"a", "-", "b", "c"}, {}, -1, 80, 0},      // Down from none reaches item 0
      {{"a", "-", "b", "c"}, {}, -1, 72, 3},      // Up from none reaches the last
      {{"a", "-", "b", "c"}, {}, 0, 72, 3},       // Up from the first wraps
      {{"a", "-", "b", "c"}, {}, 0, 80, 2},       // the separator is skipped
      {{"a", "b", "c", "-"}, {}, 0, 79, 2},       // End: the last selectable
      {{"a", "b", "c"}, {0}, 2, 71, 1},           // Home: the first enabled
      {{"a", "b", "c"}, {0, 1, 2}, -1, 72, -1},   // all disabled: Up nothing
      {{"a", "b", "c"}, {0, 1, 2}, -1, 80, -1},   // all disabled: Down nothing
  };
  for (const Case& c : cases) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* m = ROOT(c.items);
    for (int64_t i : c.disabled) MENU_SETITEMENABLED(m, i, 0);
    SHOW(m);
    DATA(m)->SELECTED = c.start;
    KEYS({{c.key, 0}});
    EXPECT_EQ(DATA(m)->SELECTED, c.selected) << "key " << c.key << " from " << c.start;
  }
}

TEST_F(MenuInputTest, EnterWithEveryItemDisabledActivatesNothing) {
  WIDGET_STRUCT_* m = ROOT({"a", "b"});
  MENU_SETITEMENABLED(m, 0, 0);
  MENU_SETITEMENABLED(m, 1, 0);
  SHOW(m);
  KEYS({{28, 0}});
  EXPECT_TRUE(HEARD.empty());
  EXPECT_EQ(m->VISIBLE, -1);
  KEYS({{57, 0}});
  EXPECT_TRUE(HEARD.empty());
}

TEST_F(MenuInputTest, EnterActivatesAfterClosingTheTree) {
  WIDGET_STRUCT_* m = ROOT({"a", "b"});
  SHOW(m);
  KEYS({{80, 0}, {80, 0}, {28, 0}});
  ASSERT_EQ(HEARD, std::vector<int64_t>{1});
  EXPECT_EQ(m->VISIBLE, 0);
}

TEST_F(MenuInputTest, MnemonicsActOnTheOpenLeaf) {
  WIDGET_STRUCT_* m = ROOT({"&&Edit", "&File", "Sub"});
  WIDGET_STRUCT_* s = SUB(m, 2, 2);
  MENU_SETITEMLABEL(s, 1, "&Find");
  SHOW(m);
  KEYS({{18, 0}});  // E: "&&" marks nothing
  EXPECT_TRUE(HEARD.empty());
  EXPECT_EQ(MENU_DISPLAYTEXT("&&Edit"), "&Edit");
  MENU_OPENSUBMENU(m, 2, -1);
  KEYS({{33, 0}});  // F in the open submenu: "&Find"
  ASSERT_EQ(HEARD, std::vector<int64_t>{1});
  EXPECT_EQ(m->VISIBLE, 0);
  HEARD.clear();
  SHOW(m);
  KEYS({{33, 0}});  // F in the root: "&File"
  EXPECT_EQ(HEARD, std::vector<int64_t>{1});
}

// The root's update handles the whole tree: a submenu's own update, or one
// of a widget without a record, does nothing at all.
TEST_F(MenuInputTest, OnlyTheRootsUpdateActs) {
  WIDGET_STRUCT_* m = ROOT({"a", "Sub"});
  WIDGET_STRUCT_* s = SUB(m, 1, 2);
  SHOW(m);
  MENU_OPENSUBMENU(m, 1, -1);
  DATA(s)->KEYBOARDHANDLED = -1;
  MENU_UPDATE(s);
  EXPECT_EQ(DATA(s)->KEYBOARDHANDLED, -1);
  DATA(m)->KEYBOARDHANDLED = -1;
  MENU_UPDATE(m);
  EXPECT_EQ(DATA(m)->KEYBOARDHANDLED, 0);
  MENU_UPDATE(nullptr);
}

TEST_F(MenuInputTest, MenuBarDirections) {
  WIDGET_STRUCT_* owner = GUIFIXTUREMAKE("bar", 0, 0, 400, 20);
  WIDGET_STRUCT_* m = ROOT({"a", "b", "c"});
  WIDGET_STRUCT_* s = SUB(m, 2, 2);
  MENU_SETMENUBARHANDLER(m, BAR, nullptr);
  MENU_SETMENUBAROWNER(m, owner);
  SHOW(m, -1);
  KEYS({{77, 0}});  // Right on an item without submenu
  KEYS({{75, 0}});  // Left in the root
  EXPECT_EQ(BARHEARD, (std::vector<int64_t>{1, -1}));
  DATA(m)->SELECTED = 2;
  KEYS({{77, 0}});  // Right opens the submenu with its first item
  EXPECT_EQ(s->VISIBLE, -1);
  EXPECT_EQ(DATA(s)->SELECTED, 0);
  KEYS({{1, 0}});  // Escape in the submenu closes only it
  EXPECT_EQ(s->VISIBLE, 0);
  EXPECT_EQ(m->VISIBLE, -1);
  EXPECT_EQ(DATA(m)->OPENINDEX, -1);
  BARHEARD.clear();
  KEYS({{1, 0}});  // Escape in the root closes the tree; the bar hears 0
  EXPECT_EQ(m->VISIBLE, 0);
  EXPECT_EQ(BARHEARD, std::vector<int64_t>{0});
  // The pointer reaches the menu everywhere but over its bar.
  EXPECT_FALSE(MENU_POINTERTEST(m, 10, 10));
  EXPECT_TRUE(MENU_POINTERTEST(m, 10, 300));
  EXPECT_TRUE(MENU_POINTERTEST(m, 1000, 700));
}

TEST_F(MenuInputTest, HoverOpensAfterTheDelayAcrossMidnight) {
  struct Case {
    double start, rest;
    bool opens;
  };
  for (const Case& c : {Case{1000.0, 0.18, true}, Case{1000.0, 0.17, false}, Case{86399.95, 0.2, true}}) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* m = ROOT({"a", "Sub"});
    WIDGET_STRUCT_* s = SUB(m, 1, 2);
    FAKECLOCK::NOW = c.start;
    SHOW(m);
    GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 1), 0);
    EXPECT_EQ(DATA(m)->SELECTED, 1);
    EXPECT_EQ(s->VISIBLE, 0);
    FAKECLOCK::NOW = c.start + c.rest;
    if (FAKECLOCK::NOW >= 86400.0) FAKECLOCK::NOW -= 86400.0;
    GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 1), 0);
    EXPECT_EQ(s->VISIBLE != 0, c.opens) << c.start << " + " << c.rest;
  }
}

TEST_F(MenuInputTest, RestingOnAPlainItemClosesTheOpenSubmenu) {
  WIDGET_STRUCT_* m = ROOT({"a", "Sub"});
  WIDGET_STRUCT_* s = SUB(m, 1, 2);
  SHOW(m);
  MENU_OPENSUBMENU(m, 1, 0);
  ASSERT_EQ(s->VISIBLE, -1);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 0), 0);
  FAKECLOCK::NOW += 0.17;
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 0), 0);
  EXPECT_EQ(s->VISIBLE, -1);
  FAKECLOCK::NOW += 0.01;
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 0), 0);
  EXPECT_EQ(s->VISIBLE, 0);
  EXPECT_EQ(DATA(m)->OPENINDEX, -1);
}

TEST_F(MenuInputTest, PressOnASubmenuItemOpensItAndTheReleaseDoesNothingMore) {
  WIDGET_STRUCT_* m = ROOT({"a", "Sub"});
  WIDGET_STRUCT_* s = SUB(m, 1, 2);
  SHOW(m);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 1), 1);
  EXPECT_EQ(s->VISIBLE, -1);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 1), 0);
  EXPECT_EQ(s->VISIBLE, -1);
  EXPECT_EQ(m->VISIBLE, -1);
  EXPECT_TRUE(HEARD.empty());
  // A click in the submenu activates its own item, reported to its handler.
  GUIFIXTUREPOINTERFRAME(ROWX(s), ROWY(s, 1), 1);
  GUIFIXTUREPOINTERFRAME(ROWX(s), ROWY(s, 1), 0);
  EXPECT_EQ(HEARD, std::vector<int64_t>{1});
  EXPECT_EQ(m->VISIBLE, 0);
  EXPECT_EQ(s->VISIBLE, 0);
}

TEST_F(MenuInputTest, DragFromOneItemToAnotherActivatesNothing) {
  WIDGET_STRUCT_* m = ROOT({"a", "b", "c"});
  SHOW(m);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 0), 1);
  EXPECT_EQ(DATA(m)->SELECTED, 0);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 2), 1);
  EXPECT_EQ(DATA(m)->SELECTED, 2);  // the highlight follows while held
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 2), 0);
  EXPECT_TRUE(HEARD.empty());
  EXPECT_EQ(m->VISIBLE, -1);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 2), 1);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 2), 0);
  EXPECT_EQ(HEARD, std::vector<int64_t>{2});
}

TEST_F(MenuInputTest, PressesOutsideCloseAndSeparatorsKeepItOpen) {
  struct Case {
    int64_t pressrow, releaserow;  // -1 outside the menu
    bool open;
  };
  for (const Case& c : {Case{-1, -1, false}, Case{-1, 0, false}, Case{0, -1, false}, Case{1, 1, true}}) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* m = ROOT({"a", "-", "c"});
    SHOW(m);
    const auto at = [&](int64_t row, int64_t buttons) {
      if (row < 0)
        GUIFIXTUREPOINTERFRAME(900, 600, buttons);
      else
        GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, row), buttons);
    };
    at(c.pressrow, 1);
    if (c.pressrow < 0 && c.releaserow >= 0) at(c.releaserow, 1);
    at(c.releaserow, 0);
    EXPECT_EQ(m->VISIBLE != 0, c.open) << c.pressrow << " -> " << c.releaserow;
    EXPECT_TRUE(HEARD.empty());
  }
}

// A screen with room for one row: each key move brings its item into the
// one-row view.
TEST_F(MenuInputTest, AOneRowViewFollowsTheSelection) {
  WIDGET_STRUCT_* m = ROOT({"a", "b", "c"});
  MENU_SETITEMHEIGHT(m, 96);
  // Shown while the drawing area is cut to 150 pixels (as under a soft
  // keyboard): one row of 96 fits.
  GUIFIXTUREPOINTERFRAME(-1, -1, 0);
  BACKEND_LAYOUTHEIGHT = 150;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  MENU_SHOWAT(m, 100, 100, 0);
  BACKEND_LAYOUTHEIGHT = 0;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  ASSERT_EQ(DATA(m)->VIEWROWS, 1);
  DATA(m)->SELECTED = 0;
  struct Step { int64_t key, selected, top; };
  for (const Step& step : {Step{80, 1, 1}, Step{80, 2, 2}, Step{72, 1, 1}, Step{71, 0, 0}, Step{79, 2, 2}}) {
    KEYS({{step.key, 0}});
    EXPECT_EQ(DATA(m)->SELECTED, step.selected) << step.key;
    EXPECT_EQ(DATA(m)->TOPROW, step.top) << step.key;
  }
  // The item in view removed, the one-row view shows the last item left.
  BACKEND_LAYOUTHEIGHT = 150;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  ASSERT_EQ(MENU_REMOVEITEM(m, 2), -1);
  BACKEND_LAYOUTHEIGHT = 0;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  EXPECT_EQ(DATA(m)->VIEWROWS, 1);
  EXPECT_EQ(DATA(m)->TOPROW, 1);
}

TEST_F(MenuInputTest, WheelScrollsThreeRowsAndStops) {
  std::vector<std::string> items;
  for (int i = 0; i < 30; ++i) items.push_back("i" + std::to_string(i));
  WIDGET_STRUCT_* m = ROOT(items);
  MENU_SETITEMHEIGHT(m, 70);  // 10 rows of 70 fit the 720-pixel screen
  SHOW(m);
  ASSERT_EQ(DATA(m)->VIEWROWS, 10);
  INPUT_MOCKMOUSE(ROWX(m), ROWY(m, 2), 0, -1);
  GUIFIXTUREFRAME();
  EXPECT_EQ(m->HEIGHT, 704);  // the responsive fitting leaves a popup alone
  EXPECT_EQ(DATA(m)->TOPROW, 3);
  for (int i = 0; i < 10; ++i) {
    INPUT_MOCKMOUSE(ROWX(m), ROWY(m, 2), 0, -1);
    GUIFIXTUREFRAME();
  }
  EXPECT_EQ(DATA(m)->TOPROW, 20);
}

TEST_F(MenuInputTest, ShortcutNeedsExactlyItsModifiers) {
  WIDGET_STRUCT_* m = ROOT({"a", "Save"});
  ASSERT_EQ(MENU_SETITEMSHORTCUT(m, 1, SCANCODE_S, KEYMODIFIER_CTRL, "Ctrl+S"), -1);
  for (auto [mods, fires] : {std::pair<int64_t, bool>{1, true}, {5, false}, {0, false}}) {
    HEARD.clear();
    INPUT_MOCKKEYPRESS(SCANCODE_S, mods);
    INPUT_UPDATE();
    EXPECT_EQ(MENU_ACTIVATESHORTCUT(m) != 0, fires) << mods;
    EXPECT_EQ(!HEARD.empty(), fires);
  }
}

TEST_F(MenuInputTest, AHandlerThatRemovesTheMenuLeavesNothingTouched) {
  WIDGET_STRUCT_* m = ROOT({"a", "b"});
  REMOVEONACTIVATE = m;
  SHOW(m);
  KEYS({{28, 0}, {80, 0}});
  EXPECT_EQ(HEARD, std::vector<int64_t>{0});
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(m));
  m = ROOT({"a", "b"});
  REMOVEONACTIVATE = m;
  SHOW(m);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 1), 1);
  GUIFIXTUREPOINTERFRAME(ROWX(m), ROWY(m, 1), 0);
  EXPECT_EQ(HEARD, (std::vector<int64_t>{0, 1}));
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(m));
}

}  // namespace
