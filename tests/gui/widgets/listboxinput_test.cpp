// The list box's input on scripted frames and the fake clock: clicks and
// double clicks, row drags, keys in every selection mode, the wheel, the
// context click, key repetition, key handlers and the drop-down style.
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/menu.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

constexpr int64_t ROW = 20;

class ListBoxInputTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
    FAKECLOCK::STEP = 0;
  }
  void TearDown() override {
    FAKECLOCK::STEP = 0.00001;
    GuiTest::TearDown();
  }
  // A registered list at (0, 0), 200 wide, rows of 20: 10 rows in 200 px.
  WIDGET_STRUCT_* LIST(int64_t items, int64_t height = 10 * ROW) {
    WIDGET_STRUCT_* w = LISTBOX_CREATE("list", 0, 0, 200, height);
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    LISTBOX_SETROWHEIGHT(w, ROW);
    for (int64_t i = 0; i < items; ++i) EXPECT_TRUE(LISTBOX_ADDITEM(w, "item " + std::to_string(i)));
    return w;
  }
  static LISTBOXDATA* D(WIDGET_STRUCT_* w) { return LISTBOX_DATA(w); }
  static int64_t ROWY(int64_t row) { return row * ROW + ROW / 2; }
  static void FRAME(int64_t x, int64_t y, int64_t buttons, int64_t wheel = 0) {
    INPUT_MOCKMOUSE(x, y, buttons, wheel);
    GUIFIXTUREFRAME();
  }
  // Press and release on the rows (the list's top index 0 unless given).
  static void CLICK(int64_t pressrow, int64_t releaserow, double at) {
    FAKECLOCK::NOW = at;
    FRAME(50, ROWY(pressrow), 1);
    FRAME(50, ROWY(releaserow), 0);
  }
  static void KEY(int64_t scancode) {
    INPUT_MOCKKEYPRESS(scancode, 0);
    INPUT_MOCKMOUSE(-1, -1, 0, 0);
    GUIFIXTUREFRAME();
  }
  static void HOLD(int64_t scancode, bool held) { INPUT_MOCKKEY(scancode, held ? 1 : 0); }
};

TEST_F(ListBoxInputTest, ClickTable) {
  struct STEP {
    int64_t press, release;
    double at;
  };
  struct CASE {
    const char* what;
    std::vector<STEP> steps;
    int64_t selected, selectionchanges, activations, doubles, tracking;
  } cases[] = {
      {"press 3, release 4", {{3, 3, 1000.0}, {3, 4, 1000.2}}, 3, 1, 1, 0, 0},
      {"double on 3, third later", {{3, 3, 1000.0}, {3, 3, 1000.4}, {3, 3, 1000.7}}, 3, 1, 3, 1, -1},
      {"3 then 4", {{3, 3, 1000.0}, {4, 4, 1000.2}}, 4, 2, 2, 0, -1},
      {"across midnight", {{3, 3, 86399.8}, {3, 3, 0.1}}, 3, 1, 2, 1, 0},
      {"too slow", {{3, 3, 1000.0}, {3, 3, 1000.6}}, 3, 1, 2, 0, -1},
  };
  for (const CASE& c : cases) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = LIST(20);
    const int64_t changes = D(w)->SELECTIONCHANGECOUNT;
    for (const STEP& s : c.steps) CLICK(s.press, s.release, s.at);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(D(w)->SELECTED, c.selected);
    EXPECT_EQ(D(w)->SELECTIONCHANGECOUNT - changes, c.selectionchanges);
    EXPECT_EQ(D(w)->ACTIVATIONCOUNT, c.activations);
    EXPECT_EQ(D(w)->DOUBLEACTIVATIONCOUNT, c.doubles);
    EXPECT_EQ(D(w)->CLICKTRACKING != 0, c.tracking != 0);
    EXPECT_EQ(D(w)->PRESSING, 0);
    EXPECT_EQ(D(w)->PRESSITEM, -1);
  }
}

TEST_F(ListBoxInputTest, ADragScrollsTheRowsAndCancelsTheClick) {
  WIDGET_STRUCT_* w = LIST(100);
  EXPECT_TRUE(LISTBOX_SETTOPINDEX(w, 10));
  FRAME(50, ROWY(3), 1);
  FRAME(50, ROWY(3) + 5, 1);  // 5 px is still a click
  EXPECT_EQ(D(w)->DRAGGED, 0);
  FRAME(50, ROWY(3) + 6, 1);
  EXPECT_NE(D(w)->DRAGGED, 0);
  FRAME(50, ROWY(3) + 25, 1);  // the rows follow the pointer: one row down shows one earlier item
  EXPECT_EQ(D(w)->TOPINDEX, 9);
  EXPECT_EQ(static_cast<SCROLLBARDATA*>(D(w)->SCROLLBAR->DATA)->VALUE, 9);
  FRAME(50, ROWY(3) + 3, 1);  // back within 5 px: the rows stay where they were dragged
  EXPECT_EQ(D(w)->TOPINDEX, 9);
  FRAME(50, ROWY(3) + 3, 0);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 0);
  EXPECT_EQ(D(w)->SELECTED, -1);
  // A 5-px wobble still clicks.
  FRAME(50, ROWY(3), 1);
  FRAME(50, ROWY(3) - 5, 1);
  FRAME(50, ROWY(3), 0);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 1);
  EXPECT_EQ(D(w)->SELECTED, 12);
}

TEST_F(ListBoxInputTest, ClickingTheSelectedItemAgainOnlyActivates) {
  WIDGET_STRUCT_* w = LIST(20);
  CLICK(3, 3, 1000.0);
  const int64_t changes = D(w)->SELECTIONCHANGECOUNT;
  CLICK(3, 3, 1002.0);
  EXPECT_EQ(D(w)->SELECTIONCHANGECOUNT, changes);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 2);
  EXPECT_EQ(D(w)->DOUBLEACTIVATIONCOUNT, 0);
}

TEST_F(ListBoxInputTest, KeysInSingleMode) {
  WIDGET_STRUCT_* w = LIST(100);
  GUI_SETFOCUS(w);
  KEY(SCANCODE_ENTER);  // Enter without a selection counts nothing
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 0);
  EXPECT_EQ(D(w)->KEYBOARDACTIVATIONCOUNT, 0);
  const int64_t changes = D(w)->SELECTIONCHANGECOUNT;
  KEY(SCANCODE_UP);  // Up without a selection selects the first item
  EXPECT_EQ(D(w)->SELECTED, 0);
  EXPECT_EQ(D(w)->SELECTIONCHANGECOUNT, changes + 1);
  KEY(SCANCODE_UP);  // already at the top: no change
  EXPECT_EQ(D(w)->SELECTIONCHANGECOUNT, changes + 1);
  KEY(SCANCODE_ENTER);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 1);
  EXPECT_EQ(D(w)->KEYBOARDACTIVATIONCOUNT, 1);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 50));
  EXPECT_TRUE(LISTBOX_SETTOPINDEX(w, 45));
  KEY(SCANCODE_PAGEDOWN);  // Page Down: a page of 10, scrolled only as far as needed
  EXPECT_EQ(D(w)->SELECTED, 60);
  EXPECT_EQ(D(w)->TOPINDEX, 51);
  KEY(SCANCODE_END);
  EXPECT_EQ(D(w)->SELECTED, 99);
  EXPECT_EQ(D(w)->TOPINDEX, 90);
  KEY(SCANCODE_HOME);
  EXPECT_EQ(D(w)->SELECTED, 0);
  EXPECT_EQ(D(w)->TOPINDEX, 0);
  KEY(SCANCODE_PAGEUP);  // Page Up at the top stays
  EXPECT_EQ(D(w)->SELECTED, 0);
  // Without focus the keys do nothing.
  GUI_SETFOCUS(nullptr);
  KEY(SCANCODE_DOWN);
  EXPECT_EQ(D(w)->SELECTED, 0);
  EXPECT_EQ(D(w)->PREVKEYS, 0);
}

TEST_F(ListBoxInputTest, ExtendedModeClicksAndKeys) {
  WIDGET_STRUCT_* w = LIST(20);
  EXPECT_TRUE(LISTBOX_SETSELECTIONMODE(w, 2));
  GUI_SETFOCUS(w);
  auto flags = [&] {
    std::string s;
    for (int64_t i = 0; i < 12; ++i) s += D(w)->SELECTEDFLAGS[i] ? '1' : '0';
    return s;
  };
  CLICK(2, 2, 1000.0);
  EXPECT_EQ(flags(), "001000000000");
  HOLD(SCANCODE_LEFTSHIFT, true);
  CLICK(5, 5, 1001.0);
  HOLD(SCANCODE_LEFTSHIFT, false);
  EXPECT_EQ(flags(), "001111000000");
  EXPECT_EQ(D(w)->ANCHOR, 2);
  HOLD(SCANCODE_CTRL, true);
  CLICK(8, 8, 1002.0);
  HOLD(SCANCODE_CTRL, false);
  EXPECT_EQ(flags(), "001111001000");
  EXPECT_EQ(D(w)->ANCHOR, 8);
  const int64_t changes = D(w)->SELECTIONCHANGECOUNT;
  HOLD(SCANCODE_LEFTSHIFT, true);
  KEY(SCANCODE_DOWN);
  HOLD(SCANCODE_LEFTSHIFT, false);
  EXPECT_EQ(D(w)->SELECTED, 9);
  EXPECT_EQ(flags(), "000000001100");
  EXPECT_EQ(D(w)->SELECTIONCHANGECOUNT, changes + 5);  // 4 cleared, 1 flagged
  // Ctrl+arrow moves only the current item; a plain arrow selects only it.
  HOLD(SCANCODE_CTRL, true);
  KEY(SCANCODE_DOWN);
  HOLD(SCANCODE_CTRL, false);
  EXPECT_EQ(D(w)->SELECTED, 10);
  EXPECT_EQ(flags(), "000000001100");
  KEY(SCANCODE_UP);
  EXPECT_EQ(D(w)->SELECTED, 9);
  EXPECT_EQ(flags(), "000000000100");
}

TEST_F(ListBoxInputTest, ToggleModeClicksAndSpace) {
  WIDGET_STRUCT_* w = LIST(20);
  EXPECT_TRUE(LISTBOX_SETSELECTIONMODE(w, 1));
  GUI_SETFOCUS(w);
  CLICK(2, 2, 1000.0);
  CLICK(5, 5, 1001.0);
  EXPECT_TRUE(D(w)->SELECTEDFLAGS[2] && D(w)->SELECTEDFLAGS[5]);
  KEY(SCANCODE_SPACE);
  EXPECT_FALSE(D(w)->SELECTEDFLAGS[5]);
  EXPECT_TRUE(D(w)->SELECTEDFLAGS[2]);
  EXPECT_EQ(D(w)->KEYBOARDACTIVATIONCOUNT, 1);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 3);
  KEY(SCANCODE_DOWN);  // the arrow moves the current item, flags stay
  EXPECT_EQ(D(w)->SELECTED, 6);
  EXPECT_FALSE(D(w)->SELECTEDFLAGS[6]);
  EXPECT_TRUE(D(w)->SELECTEDFLAGS[2]);
}

TEST_F(ListBoxInputTest, CheckListSpaceAndClickFlipTheMark) {
  WIDGET_STRUCT_* w = LIST(5);
  LISTBOX_SETCHECKLISTSTYLE(w);
  LISTBOX_SETROWHEIGHT(w, ROW);
  GUI_SETFOCUS(w);
  CLICK(1, 1, 1000.0);
  EXPECT_TRUE(LISTBOX_ISCHECKED(w, 1));
  KEY(SCANCODE_SPACE);
  EXPECT_FALSE(LISTBOX_ISCHECKED(w, 1));
  EXPECT_EQ(D(w)->KEYBOARDACTIVATIONCOUNT, 0);  // Space activates only in modes 1 and 2
}

TEST_F(ListBoxInputTest, WheelOverTheRowsAndOverTheBar) {
  WIDGET_STRUCT_* w = LIST(100);
  FRAME(50, ROWY(2), 0, -1);
  EXPECT_EQ(D(w)->TOPINDEX, 3);
  FRAME(50, ROWY(2), 0, 1);
  EXPECT_EQ(D(w)->TOPINDEX, 0);
  FRAME(190, ROWY(2), 0, -1);  // over the bar: the bar's own step
  EXPECT_EQ(D(w)->TOPINDEX, 1);
  // The zone's edges: x 0..171 beside the 28-pixel bar, y 0..199.
  struct Edge {
    const char* what;
    int64_t x, y, top;
  };
  const Edge edges[] = {{"left edge", 0, ROWY(2), 4},     {"last pixel before the bar", 171, ROWY(2), 7},
                        {"first pixel of the bar", 172, ROWY(2), 8}, {"top edge", 50, 0, 11},
                        {"bottom row's last pixel", 50, 199, 14}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.what);
    FRAME(e.x, e.y, 0, -1);
    EXPECT_EQ(D(w)->TOPINDEX, e.top);
  }
  FRAME(50, ROWY(2), 0, -5000);  // clamped, then held to the range
  EXPECT_EQ(D(w)->TOPINDEX, 90);
}

TEST_F(ListBoxInputTest, AHeldRightPressCountsOneContextClick) {
  WIDGET_STRUCT_* w = LIST(20);
  for (int i = 0; i < 4; ++i) FRAME(30, ROWY(4), 2);
  EXPECT_EQ(D(w)->CONTEXTCLICKCOUNT, 1);
  int64_t x = 0, y = 0;
  ASSERT_TRUE(LISTBOX_GETLASTCONTEXTCLICK(w, &x, &y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, ROWY(4));
  EXPECT_EQ(D(w)->SELECTED, -1);
  FRAME(30, ROWY(4), 0);
  FRAME(190, ROWY(4), 2);  // over the bar: outside the zone
  EXPECT_EQ(D(w)->CONTEXTCLICKCOUNT, 1);
  FRAME(30, ROWY(4), 0);
  FRAME(30, ROWY(4), 2);
  EXPECT_EQ(D(w)->CONTEXTCLICKCOUNT, 2);
}

TEST_F(ListBoxInputTest, TableHeaderAndCellClicks) {
  WIDGET_STRUCT_* w = LIST(5, 200);
  LISTBOX_SETCOLUMN(w, 0, "Name", 80);
  LISTBOX_SETCOLUMN(w, 1, "Value", 80);
  LISTBOX_SETROWHEIGHT(w, ROW);
  FRAME(10, 10, 1);
  FRAME(12, 10, 0);
  int64_t count = 0, row = 0, column = 0;
  ASSERT_TRUE(LISTBOX_GETTABLEHEADERCLICK(w, &count, &column));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 0);
  FRAME(100, 20 + ROWY(2), 1);
  FRAME(110, 20 + ROWY(2), 0);
  ASSERT_TRUE(LISTBOX_GETTABLECELLCLICK(w, &count, &row, &column));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 1);
  // Press in column 0, release in column 1 of the same row: a click, no cell click.
  FRAME(10, 20 + ROWY(3), 1);
  FRAME(100, 20 + ROWY(3), 0);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 2);
  ASSERT_TRUE(LISTBOX_GETTABLECELLCLICK(w, &count, &row, &column));
  EXPECT_EQ(count, 1);
  // The wheel zone starts below the header.
  FRAME(50, 5, 0, -1);
  EXPECT_EQ(D(w)->TOPINDEX, 0);
}

TEST_F(ListBoxInputTest, MultiColumnKeysAndWheel) {
  WIDGET_STRUCT_* w = LIST(100, 5 * ROW + 28);  // 5 rows per column above the bar
  ASSERT_TRUE(LISTBOX_SETCOLUMNCOUNT(w, 2));
  ASSERT_EQ(LISTBOX_ROWSPERCOLUMN(w, D(w)), 5);
  GUI_SETFOCUS(w);
  KEY(SCANCODE_RIGHT);  // Right without a selection: the first item
  EXPECT_EQ(D(w)->SELECTED, 0);
  KEY(SCANCODE_RIGHT);
  KEY(SCANCODE_RIGHT);
  EXPECT_EQ(D(w)->SELECTED, 10);
  EXPECT_EQ(D(w)->TOPINDEX, 5);  // whole columns scroll into view
  KEY(SCANCODE_LEFT);
  EXPECT_EQ(D(w)->SELECTED, 5);
  KEY(SCANCODE_LEFT);
  KEY(SCANCODE_LEFT);
  EXPECT_EQ(D(w)->SELECTED, 0);
  EXPECT_EQ(D(w)->TOPINDEX, 0);
  FRAME(50, ROWY(1), 0, -1);  // one notch: one column
  EXPECT_EQ(D(w)->TOPINDEX, 5);
}

// Repeats of Page Up, Page Down, Enter and Space arrive as presses and act
// again; those of the arrows, Home and End arrive as repeat events and not.
TEST_F(ListBoxInputTest, HeldKeysRepeatAsTheBackEndClassifiesThem) {
  struct CASE {
    int64_t scancode;
    KEYEVENTKIND kind;
    bool actsagain;
  } cases[] = {{73, KEYEVENT_PRESS, true},   {81, KEYEVENT_PRESS, true},   {28, KEYEVENT_PRESS, true},
               {57, KEYEVENT_PRESS, true},   {72, KEYEVENT_REPEAT, false}, {80, KEYEVENT_REPEAT, false},
               {71, KEYEVENT_REPEAT, false}, {79, KEYEVENT_REPEAT, false}};
  for (const CASE& c : cases) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = LIST(100);
    EXPECT_TRUE(LISTBOX_SETSELECTIONMODE(w, 1));
    GUI_SETFOCUS(w);
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 50));
    EXPECT_TRUE(LISTBOX_SETTOPINDEX(w, 45));
    if (c.scancode == 71 || c.scancode == 79) { EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, c.scancode == 71 ? 99 : 0)); }
    HOLD(c.scancode, true);
    KEY(c.scancode);
    const int64_t activations = D(w)->ACTIVATIONCOUNT;
    if (c.scancode == 71 || c.scancode == 79) { EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, c.scancode == 71 ? 99 : 0)); }
    const int64_t before = D(w)->SELECTED;
    INPUT_MOCKKEYEVENT(c.kind, c.scancode, 0, 0);
    GUIFIXTUREFRAME();
    HOLD(c.scancode, false);
    SCOPED_TRACE(c.scancode);
    const bool acted = D(w)->SELECTED != before || D(w)->ACTIVATIONCOUNT != activations;
    EXPECT_EQ(acted, c.actsagain);
  }
}

// A key-down handler sees the scan code and may remap the key.
int64_t HANDLERCALLS = 0;
void downBecomesUp(WIDGET_STRUCT_*, int64_t* scancode, int64_t*) {
  ++HANDLERCALLS;
  if (*scancode == 80) *scancode = 72;
}

TEST_F(ListBoxInputTest, AKeyDownHandlerRemapsTheKey) {
  WIDGET_STRUCT_* w = LIST(20);
  GUI_SETFOCUS(w);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 5));
  HANDLERCALLS = 0;
  ASSERT_TRUE(LISTBOX_SETKEYDOWNHANDLER(w, downBecomesUp));
  HOLD(SCANCODE_DOWN, true);
  KEY(SCANCODE_DOWN);
  HOLD(SCANCODE_DOWN, false);
  EXPECT_GE(HANDLERCALLS, 1);
  EXPECT_EQ(D(w)->SELECTED, 4);
  // While a handler runs, no list box updates.
  LISTBOX_KEY_EVENT_DEPTH = 1;
  KEY(SCANCODE_UP);
  LISTBOX_KEY_EVENT_DEPTH = 0;
  EXPECT_EQ(D(w)->SELECTED, 4);
}

// The key-handler cases of the shared key notifications, on a list box.
struct LISTKEYLOG {
  static inline std::vector<int64_t> DOWN, UP;
  static inline int64_t MAPTO = -1;
  static void DOWNHANDLER(WIDGET_STRUCT_*, int64_t* code, int64_t*) {
    DOWN.push_back(*code);
    if (MAPTO >= 0) *code = MAPTO;
  }
  static void UPHANDLER(WIDGET_STRUCT_*, int64_t* code, int64_t*) { UP.push_back(*code); }
  static void REMOVESELF(WIDGET_STRUCT_* w, int64_t* code, int64_t*) {
    DOWN.push_back(*code);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
};

TEST_F(ListBoxInputTest, KeyHandlerCasesOnAListBox) {
  struct CASE {
    const char* what;
    int64_t mapto;
    bool removes;
    int64_t selected;  // after Down from 5, -2 when the list is gone
  } cases[] = {{"unchanged", -1, false, 6}, {"swallowed", 0, false, 5}, {"down becomes up", 72, false, 4},
               {"removes itself", -1, true, -2}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    LISTKEYLOG::DOWN.clear();
    LISTKEYLOG::UP.clear();
    LISTKEYLOG::MAPTO = c.mapto;
    WIDGET_STRUCT_* w = LIST(20);
    const int64_t id = w->REGISTRYID;
    EXPECT_TRUE(LISTBOX_SETKEYDOWNHANDLER(w, c.removes ? LISTKEYLOG::REMOVESELF : LISTKEYLOG::DOWNHANDLER));
    EXPECT_TRUE(LISTBOX_SETKEYUPHANDLER(w, LISTKEYLOG::UPHANDLER));
    GUI_SETFOCUS(w);
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 5));
    HOLD(SCANCODE_DOWN, true);
    GUIFIXTUREFRAME();
    EXPECT_EQ(LISTKEYLOG::DOWN, std::vector<int64_t>{80});
    if (c.selected == -2) {
      EXPECT_FALSE(GUI_ISSAMEREGISTEREDWIDGET(w, id));
      HOLD(SCANCODE_DOWN, false);
      continue;
    }
    EXPECT_EQ(D(w)->SELECTED, c.selected);
    HOLD(SCANCODE_DOWN, false);
    GUIFIXTUREFRAME();
    EXPECT_EQ(LISTKEYLOG::UP.size(), 1u);
  }
  LISTKEYLOG::MAPTO = -1;
}

TEST_F(ListBoxInputTest, TheCoresCancelEndsAPressWithoutAClick) {
  WIDGET_STRUCT_* w = LIST(20);
  FRAME(50, ROWY(3), 1);
  ASSERT_NE(D(w)->PRESSING, 0);
  GUI_CANCELINPUT(w);
  FRAME(50, ROWY(3), 0);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 0);
  EXPECT_EQ(D(w)->SELECTED, -1);
}

class ListBoxDropDownTest : public ListBoxInputTest {
 protected:
  WIDGET_STRUCT_* DROP(int64_t y, int64_t items, WIDGET_STRUCT_* parent = nullptr) {
    WIDGET_STRUCT_* w = LISTBOX_CREATE("drop", 10, y, 120, 24);
    EXPECT_NE(w, nullptr);
    LISTBOX_SETDROPDOWNSTYLE(w);
    if (parent) w->PARENT = parent;
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    for (int64_t i = 0; i < items; ++i) EXPECT_TRUE(LISTBOX_ADDITEM(w, "choice " + std::to_string(i)));
    return w;
  }
  static MENUDATA* MENU(WIDGET_STRUCT_* w) {
    WIDGET_STRUCT_* m = LISTBOX_DATA(w)->DROPDOWNMENU;
    return m ? static_cast<MENUDATA*>(m->DATA) : nullptr;
  }
};

TEST_F(ListBoxDropDownTest, AClickOpensTheMenuBelowTheBox) {
  WIDGET_STRUCT_* w = DROP(100, 5);
  FRAME(20, 110, 1);
  FRAME(200, 300, 1);  // leaves the box and comes back: still an opening click
  FRAME(20, 110, 1);
  FRAME(20, 110, 0);
  WIDGET_STRUCT_* m = D(w)->DROPDOWNMENU;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GUITEXT_VIEW(m->NAME), "drop_choices");
  EXPECT_EQ(m->PARENT, w);
  EXPECT_EQ(MENU_GETITEMCOUNT(m), 5);
  EXPECT_EQ(m->WIDTH, 120);
  EXPECT_EQ(m->Y, 24);
  EXPECT_EQ(m->VISIBLE, -1);
  // The menu chooses as the menu's input will: the list selects and takes focus.
  LISTBOX_ONDROPDOWNCHOICE(w, 3);
  EXPECT_EQ(D(w)->SELECTED, 3);
  EXPECT_EQ(GUI_GETFOCUS(), w);
  LISTBOX_ONDROPDOWNCHOICE(w, 7);  // not an item
  EXPECT_EQ(D(w)->SELECTED, 3);
  // A release outside opens nothing; the menu is made once.
  MENU_CLOSETREE(m);
  FRAME(20, 110, 1);
  FRAME(300, 300, 0);
  EXPECT_EQ(D(w)->DROPDOWNMENU, m);
}

TEST_F(ListBoxDropDownTest, NearTheBottomItOpensAboveWithTheSelectionInView) {
  WIDGET_STRUCT_* w = DROP(690, 5);
  FRAME(20, 700, 1);
  FRAME(20, 700, 0);
  WIDGET_STRUCT_* m = D(w)->DROPDOWNMENU;
  ASSERT_NE(m, nullptr);
  EXPECT_GT(m->HEIGHT, 0);
  EXPECT_EQ(m->Y, -m->HEIGHT);
  // A long list: the selected item is highlighted and is the last row shown.
  GUI_RESETFORTEST();
  w = DROP(400, 60);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 55));
  FRAME(20, 410, 1);
  FRAME(20, 410, 0);
  ASSERT_NE(D(w)->DROPDOWNMENU, nullptr);
  MENUDATA* md = MENU(w);
  EXPECT_EQ(md->SELECTED, 55);
  ASSERT_GT(md->VIEWROWS, 0);
  ASSERT_LE(md->VIEWROWS, 55);
  EXPECT_EQ(md->TOPROW, 55 - md->VIEWROWS + 1);
}

TEST_F(ListBoxDropDownTest, AClippingAncestorsClientAreaIsTheLimit) {
  WIDGET_STRUCT_* panel = GUIFIXTUREMAKE("panel", 0, 0, 400, 200);
  panel->CLIPCHILDREN = -1;
  panel->CLIENTINSETS[3] = 10;
  WIDGET_STRUCT_* w = DROP(150, 3, panel);  // 150 + 24 + 60 > 190
  FRAME(20, 160, 1);
  FRAME(20, 160, 0);
  ASSERT_NE(D(w)->DROPDOWNMENU, nullptr);
  EXPECT_LT(D(w)->DROPDOWNMENU->Y, 0);
  // Higher up it opens below.
  GUI_RESETFORTEST();
  panel = GUIFIXTUREMAKE("panel", 0, 0, 400, 200);
  panel->CLIPCHILDREN = -1;
  w = DROP(20, 3, panel);
  FRAME(20, 30, 1);
  FRAME(20, 30, 0);
  ASSERT_NE(D(w)->DROPDOWNMENU, nullptr);
  EXPECT_EQ(D(w)->DROPDOWNMENU->Y, 24);
}

TEST_F(ListBoxDropDownTest, KeysStepAndOpen) {
  WIDGET_STRUCT_* w = DROP(100, 3);
  GUI_SETFOCUS(w);
  KEY(SCANCODE_DOWN);  // no selection goes to 0
  EXPECT_EQ(D(w)->SELECTED, 0);
  KEY(SCANCODE_DOWN);
  KEY(SCANCODE_DOWN);
  KEY(SCANCODE_DOWN);  // stops at the last
  EXPECT_EQ(D(w)->SELECTED, 2);
  KEY(SCANCODE_UP);
  EXPECT_EQ(D(w)->SELECTED, 1);
  EXPECT_EQ(D(w)->DROPDOWNMENU, nullptr);
  INPUT_MOCKKEYPRESS(SCANCODE_DOWN, KEYMODIFIER_ALT);  // Alt+Down steps, then opens
  GUIFIXTUREFRAME();
  EXPECT_EQ(D(w)->SELECTED, 2);
  EXPECT_NE(D(w)->DROPDOWNMENU, nullptr);
}

TEST_F(ListBoxDropDownTest, NothingOpensForAnEmptyList) {
  WIDGET_STRUCT_* w = DROP(100, 0);
  FRAME(20, 110, 1);
  FRAME(20, 110, 0);
  EXPECT_EQ(D(w)->DROPDOWNMENU, nullptr);
}

}  // namespace
