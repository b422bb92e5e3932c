// The list box's record, items, selection, styles and geometry.
#include "gui/widgets/listbox.h"

#include <string>
#include <vector>

#include "gui/core/kinds.h"
#include "gui/core/navigation.h"
#include "gui/core/update.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

// Fixture for the list box cases. LIST builds a list on the GUI with numbered items, and the tests
// then drive it through the LISTBOX_ functions and check both their answers and the record behind
// them.
class ListBoxTest : public GuiTest {
 protected:
  // The base fixture is set up first. The standard kinds must be registered before LIST adds a
  // widget, since that is when a list gets its row height of 40 and its cancel callback.
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
  }
  // A registered list (row height 40 after registration) with n items.
  WIDGET_STRUCT_* LIST(int64_t items, int64_t height = 400, int64_t width = 200) {
    WIDGET_STRUCT_* w = LISTBOX_CREATE("list", 0, 0, width, height);
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    // The texts are "item 0", "item 1" and so on, so a test can tell from the text which item
    // ended up at an index.
    for (int64_t i = 0; i < items; ++i) EXPECT_TRUE(LISTBOX_ADDITEM(w, "item " + std::to_string(i)));
    return w;
  }
  // This goes through LISTBOX_DATA, which answers null for a record whose count is out of range. A
  // test that damages the count needs a plain cast to repair it.
  static LISTBOXDATA* DATA(WIDGET_STRUCT_* w) { return LISTBOX_DATA(w); }
};

TEST_F(ListBoxTest, CreationAndItsPrivateBar) {
  WIDGET_STRUCT_* w = LISTBOX_CREATE("names", 10, 20, 200, 100);
  ASSERT_NE(w, nullptr);
  LISTBOXDATA* d = DATA(w);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->SELECTED, -1);
  EXPECT_EQ(d->RIGHTCOLUMN, -1);
  EXPECT_EQ(d->TEXTINSET, 4);
  EXPECT_EQ(w->CONSUMESENTER, -1);
  ASSERT_TRUE(SCROLLBAR_ISSCROLLBAR(d->SCROLLBAR));
  EXPECT_EQ(GUITEXT_VIEW(d->SCROLLBAR->NAME), "names_sb");
  // The 28-pixel bar sits at the list's right edge: 10 + 200 - 28 = 182. It belongs to the list
  // and is not registered as a widget of its own.
  EXPECT_EQ(d->SCROLLBAR->X, 182);
  EXPECT_EQ(d->SCROLLBAR->WIDTH, 28);
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(d->SCROLLBAR));
  EXPECT_TRUE(GUI_ISLISTBOX(w));
  STANDARDWIDGETS_DISPOSE(w);
}

// The allowance grows by one each round until creation succeeds; each round before that must
// answer null.
TEST_F(ListBoxTest, EveryFailedAllocationAnswersNullWithNothingLeft) {
  for (int64_t allowed = 0;; ++allowed) {
    WIDGET_STRUCT_* w;
    {
      GUIFAILGUARD guard(allowed);
      w = LISTBOX_CREATE("list", 0, 0, 100, 100);
    }
    if (w) {
      // Success with fewer than four allocations allowed would mean that a failed one had gone
      // unnoticed.
      EXPECT_GE(allowed, 4);  // widget, name, record, bar (and its name)
      STANDARDWIDGETS_DISPOSE(w);
      break;
    }
  }
}

TEST_F(ListBoxTest, CapacityAndTextBudget) {
  WIDGET_STRUCT_* w = LIST(0);
  for (int64_t i = 0; i < LISTBOX_MAXITEMS; ++i) ASSERT_TRUE(LISTBOX_ADDITEM(w, "x"));
  EXPECT_FALSE(LISTBOX_ADDITEM(w, "x"));
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(w), 4096);
  // The 4096 items are cleared so that the text budget below starts from nothing.
  LISTBOX_CLEAR(w);
  // Drop-down lists hold 64.
  WIDGET_STRUCT_* drop = LISTBOX_CREATE("drop", 0, 0, 100, 100);
  GUI_ADDWIDGET(drop);
  // Turning the list into a drop-down also shrinks it, from the 100 pixels it was created with to
  // 24.
  LISTBOX_SETDROPDOWNSTYLE(drop);
  EXPECT_EQ(drop->HEIGHT, 24);
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(LISTBOX_ADDITEM(drop, "x"));
  EXPECT_FALSE(LISTBOX_ADDITEM(drop, "x"));
  // 4 MiB of text in all.
  const std::string big(LISTBOX_TEXTBUDGET / 2, 'a');
  ASSERT_TRUE(LISTBOX_ADDITEM(w, big));
  // The two long texts leave 10 characters of the budget. Eleven are refused, ten fill it exactly,
  // and after that not even one more is taken.
  ASSERT_TRUE(LISTBOX_ADDITEM(w, std::string(LISTBOX_TEXTBUDGET / 2 - 10, 'b')));
  EXPECT_FALSE(LISTBOX_ADDITEM(w, std::string(11, 'c')));
  EXPECT_TRUE(LISTBOX_ADDITEM(w, std::string(10, 'c')));
  EXPECT_FALSE(LISTBOX_ADDITEM(w, "d"));
  // A replacement does not count the text it replaces.
  EXPECT_TRUE(LISTBOX_SETITEM(w, 2, std::string(10, 'e')));
  EXPECT_FALSE(LISTBOX_SETITEM(w, 2, std::string(11, 'e')));
  EXPECT_FALSE(LISTBOX_INSERTITEM(w, "z", 4));
  EXPECT_FALSE(LISTBOX_INSERTITEM(w, "z", -2));
}

// The same walk runs in all three selection modes: an insert above the selected item has to carry
// the selection and the item's data along, and removing the selected item has to clear the
// selection.
TEST_F(ListBoxTest, InsertAndRemoveMoveTheSelection) {
  for (int64_t mode : {0, 1, 2}) {
    WIDGET_STRUCT_* w = LIST(5);
    EXPECT_TRUE(LISTBOX_SETSELECTIONMODE(w, mode));
    EXPECT_TRUE(LISTBOX_SETITEMDATA(w, 2, 77));
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 2));
    int64_t count = LISTBOX_GETSELECTIONCHANGECOUNT(w);
    // Inserting at 1 pushes item 2 to index 3. The selection follows it and the change counter
    // goes up by one, although the same item is still selected.
    ASSERT_TRUE(LISTBOX_INSERTITEM(w, "new", 1));
    EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(w), 3);
    EXPECT_EQ(LISTBOX_GETSELECTIONCHANGECOUNT(w), count + 1);
    int64_t value = 0;
    EXPECT_TRUE(LISTBOX_GETITEMDATA(w, 3, &value));
    EXPECT_EQ(value, 77);
    count = LISTBOX_GETSELECTIONCHANGECOUNT(w);
    ASSERT_TRUE(LISTBOX_REMOVEITEM(w, 3));
    EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(w), -1);
    EXPECT_EQ(LISTBOX_GETSELECTIONCHANGECOUNT(w), count + 1);
    std::string text;
    // After the insert and the removal the list reads item 0, new, item 1, item 3, item 4. Index 5
    // is past the end, and the failed read must empty the caller's string.
    EXPECT_TRUE(LISTBOX_GETITEM(w, 4, &text));
    EXPECT_EQ(text, "item 4");
    EXPECT_FALSE(LISTBOX_GETITEM(w, 5, &text));
    EXPECT_EQ(text, "");
    // Index 3 now holds "item 3", which never had data. A 77 here would mean that the data did not
    // move together with the items.
    EXPECT_TRUE(LISTBOX_GETITEMDATA(w, 3, &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
}

TEST_F(ListBoxTest, ClearCountsOnlyWhenThereWereItems) {
  WIDGET_STRUCT_* w = LIST(0);
  LISTBOX_CLEAR(w);
  EXPECT_EQ(LISTBOX_GETSELECTIONCHANGECOUNT(w), 0);
  EXPECT_TRUE(LISTBOX_ADDITEM(w, "a"));
  // The count is taken after the add, so whatever the add itself did to it does not matter.
  const int64_t count = LISTBOX_GETSELECTIONCHANGECOUNT(w);
  LISTBOX_CLEAR(w);
  EXPECT_EQ(LISTBOX_GETSELECTIONCHANGECOUNT(w), count + 1);
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(w), 0);
}

TEST_F(ListBoxTest, RegistrationSetsRowHeight40) {
  WIDGET_STRUCT_* w = LIST(20);
  EXPECT_EQ(DATA(w)->ROWHEIGHT, 40);
  // Rows are 40 high from the top of the list, so y = 39 is still row 0 and y = 40 begins row 1.
  EXPECT_EQ(LISTBOX_INDEXATPOINT(w, DATA(w), 5, 39), 0);
  EXPECT_EQ(LISTBOX_INDEXATPOINT(w, DATA(w), 5, 40), 1);
  int64_t x, y, width, height;
  ASSERT_TRUE(LISTBOX_GETITEMBOUNDS(w, 1, &x, &y, &width, &height));
  EXPECT_EQ(y, 40);
  EXPECT_EQ(height, 40);
  // The rows end where the bar begins, so an item is 28 pixels narrower than the list.
  EXPECT_EQ(width, 200 - 28);
  LISTBOX_SETROWHEIGHT(w, 46);
  ASSERT_TRUE(LISTBOX_GETITEMBOUNDS(w, 1, &x, &y, &width, &height));
  EXPECT_EQ(y, 46);
  // Heights of 97 and 15 are ignored, not clamped: the 46 set before stays.
  LISTBOX_SETROWHEIGHT(w, 97);
  LISTBOX_SETROWHEIGHT(w, 15);
  EXPECT_EQ(DATA(w)->ROWHEIGHT, 46);
  EXPECT_EQ(w->CANCELINPUT, LISTBOX_NAVIGATIONCANCELINPUT);
}

TEST_F(ListBoxTest, TopIndexIsClampedAndBoundsFollowIt) {
  WIDGET_STRUCT_* w = LIST(100);  // 400 / 40 = 10 rows
  ASSERT_TRUE(LISTBOX_SETTOPINDEX(w, 95));
  // With ten rows showing, the last useful top is 100 - 10 = 90, so 95 is pulled back to it. Index
  // 100 names no item and is refused.
  EXPECT_EQ(LISTBOX_GETTOPINDEX(w), 90);
  int64_t x, y, width, height;
  // Item 89 lies just above the visible rows. The call fails and also zeroes the height it was
  // given.
  EXPECT_FALSE(LISTBOX_GETITEMBOUNDS(w, 89, &x, &y, &width, &height));
  EXPECT_EQ(height, 0);
  ASSERT_TRUE(LISTBOX_GETITEMBOUNDS(w, 90, &x, &y, &width, &height));
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(LISTBOX_SETTOPINDEX(w, 100));
  auto* bar = static_cast<SCROLLBARDATA*>(DATA(w)->SCROLLBAR->DATA);
  // The bar counts in items: its maximum is the last possible top, its page the ten rows showing,
  // and its value the current top.
  EXPECT_EQ(bar->MAXIMUM, 90);
  EXPECT_EQ(bar->PAGE, 10);
  EXPECT_EQ(bar->VALUE, 90);
}

TEST_F(ListBoxTest, SelectingScrollsTheItemIntoView) {
  WIDGET_STRUCT_* w = LIST(100);
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 50));
  // Going down, the item becomes the last of the ten visible rows: 50 - 10 + 1 = 41. Going up, it
  // becomes the first row, so selecting 3 gives a top of 3.
  EXPECT_EQ(LISTBOX_GETTOPINDEX(w), 41);
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 3));
  EXPECT_EQ(LISTBOX_GETTOPINDEX(w), 3);
  EXPECT_FALSE(LISTBOX_SETSELECTEDINDEX(w, 100));
  EXPECT_EQ(LISTBOX_GETSELECTEDITEM(w), "item 3");
}

TEST_F(ListBoxTest, LeavingTheMultipleModesKeepsOneItem) {
  struct CASE {
    // Items 3 and 7 are marked in both cases. If the current item is marked, as 7 is, it is kept;
    // if it is not, as with 5, the first marked item, 3, takes its place.
    int64_t current, expected;
  } cases[] = {{7, 7}, {5, 3}};
  for (const CASE& c : cases) {
    WIDGET_STRUCT_* w = LIST(10);
    ASSERT_TRUE(LISTBOX_SETSELECTIONMODE(w, 1));
    EXPECT_TRUE(LISTBOX_SETITEMSELECTED(w, 3, 1));
    EXPECT_TRUE(LISTBOX_SETITEMSELECTED(w, 7, 1));
    // The current item is written straight into the record, because the case needs a current item
    // that is not among the marked ones.
    DATA(w)->SELECTED = c.current;
    ASSERT_TRUE(LISTBOX_SETSELECTIONMODE(w, 0));
    EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(w), c.expected);
    EXPECT_EQ(LISTBOX_GETSELECTEDCOUNT(w), 1);
    // In single mode the selection lives in SELECTED alone, so the flags must be cleared. Stale
    // ones would come back on the next switch to a multiple mode.
    EXPECT_EQ(DATA(w)->SELECTEDFLAGS[3] + DATA(w)->SELECTEDFLAGS[7], 0);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
  WIDGET_STRUCT_* w = LIST(3);
  EXPECT_FALSE(LISTBOX_SETSELECTIONMODE(w, 3));
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 1));
  // In the other direction the single selection is carried over: item 1 gets its flag, stored as
  // -1, and becomes the anchor.
  ASSERT_TRUE(LISTBOX_SETSELECTIONMODE(w, 2));
  int64_t flag = 0;
  EXPECT_TRUE(LISTBOX_GETITEMSELECTED(w, 1, &flag));
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(DATA(w)->ANCHOR, 1);
}

TEST_F(ListBoxTest, TableColumnsComeInOrder) {
  WIDGET_STRUCT_* w = LIST(5);
  // A column can only be added right after the ones already set, so index 2 is ignored while there
  // are none.
  LISTBOX_SETCOLUMN(w, 2, "late", 50);
  EXPECT_EQ(DATA(w)->TABLECOLUMNCOUNT, 0);
  LISTBOX_SETCOLUMN(w, 0, "name", 80);
  LISTBOX_SETCOLUMN(w, 1, "class", 15);  // too narrow
  EXPECT_EQ(DATA(w)->TABLECOLUMNCOUNT, 1);
  LISTBOX_SETCOLUMN(w, 1, "class", 60);
  LISTBOX_SETCOLUMN(w, 2, "hull", 60);
  EXPECT_EQ(DATA(w)->TABLECOLUMNCOUNT, 3);
  EXPECT_EQ(LISTBOX_HEADERHEIGHT(DATA(w)), 20);
  // Table columns and the multi-column layout are counted separately: three table columns leave
  // this count at 0.
  EXPECT_EQ(LISTBOX_GETCOLUMNCOUNT(w), 0);
  // Columns of 80, 60 and 60 fill the 200-pixel list; the header starts at
  // the list's left edge and is 20 high, the cells start one pixel in.
  struct Point {
    int64_t x, y, header, cell;
  };
  // The one-pixel shift shows at the borders: x = 80 is already header column 1 but still cell
  // column 0, which runs from 1 through 80. At 200 both answer -1, since the list ends there. The
  // cell lookup takes no y, so the rows with y = 20 and y = -1 lose the header but keep the cell.
  const Point points[] = {
      {0, 5, 0, -1},    {1, 5, 0, 0},     {79, 5, 0, 0},    {80, 5, 1, 0},   {81, 5, 1, 1},
      {139, 5, 1, 1},   {140, 5, 2, 1},   {141, 5, 2, 2},   {199, 5, 2, 2},  {200, 5, -1, -1},
      {-1, 5, -1, -1},  {85, 0, 1, 1},    {85, 19, 1, 1},   {85, 20, -1, 1}, {85, -1, -1, 1},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(LISTBOX_HEADERCOLUMNATPOINT(w, DATA(w), p.x, p.y), p.header);
    EXPECT_EQ(LISTBOX_TABLECOLUMNATX(w, DATA(w), p.x), p.cell);
  }
  EXPECT_EQ(LISTBOX_INDEXATPOINT(w, DATA(w), 5, 25), 0);
  EXPECT_EQ(GUITEXT_VIEW(DATA(w)->TABLECOLUMNTITLES[2]), "hull");
}

// Each ordered pair of different styles gets a fresh list. The style set first stays, and the
// second has to be refused without leaving a trace in its own field.
TEST_F(ListBoxTest, StylesExcludeEachOther) {
  // The loops below run from NAV to MULTI, so a new style has to go between them and needs a case
  // in both apply and has.
  enum { NAV, CHECK, DROP, TABLE, MULTI };
  const auto apply = [](WIDGET_STRUCT_* w, int style) {
    switch (style) {
      case NAV: LISTBOX_SETNAVIGATIONSTYLE(w); break;
      case CHECK: LISTBOX_SETCHECKLISTSTYLE(w); break;
      case DROP: LISTBOX_SETDROPDOWNSTYLE(w); break;
      case TABLE: LISTBOX_SETCOLUMN(w, 0, "t", 40); break;
      default: (void)LISTBOX_SETCOLUMNCOUNT(w, 3); break;  // a refused style shows in what `has` finds
    }
  };
  const auto has = [](const LISTBOXDATA* d, int style) {
    switch (style) {
      case NAV: return d->NAVIGATIONSTYLE != 0;
      case CHECK: return d->CHECKLIST != 0;
      case DROP: return d->DROPDOWN != 0;
      case TABLE: return d->TABLECOLUMNCOUNT != 0;
      default: return d->COLUMNCOUNT != 0;
    }
  };
  for (int set = NAV; set <= MULTI; ++set) {
    for (int other = NAV; other <= MULTI; ++other) {
      if (other == set) continue;
      WIDGET_STRUCT_* w = LIST(2);
      apply(w, set);
      // An ASSERT, because if the first style did not take, the refusal of the second would prove
      // nothing.
      ASSERT_TRUE(has(DATA(w), set)) << set;
      apply(w, other);
      EXPECT_FALSE(has(DATA(w), other)) << set << " then " << other;
      EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
    }
  }
}

TEST_F(ListBoxTest, MultiColumnGeometry) {
  WIDGET_STRUCT_* w = LIST(0, 228, 300);  // 200 px of rows above the 28 px bar
  // Registration set the rows to 40. At 20, the 200 pixels above the bar hold ten rows per column.
  LISTBOX_SETROWHEIGHT(w, 20);
  for (int i = 0; i < 95; ++i) EXPECT_TRUE(LISTBOX_ADDITEM(w, "x"));
  ASSERT_TRUE(LISTBOX_SETCOLUMNCOUNT(w, 3));
  EXPECT_EQ(LISTBOX_ROWSPERCOLUMN(w, DATA(w)), 10);
  EXPECT_EQ(LISTBOX_COLUMNWIDTH(w, DATA(w)), 100);
  // Items run down each column first: x = 150 is column 1 and y = 25 is row 1, so the index is 10
  // + 1.
  EXPECT_EQ(LISTBOX_INDEXATPOINT(w, DATA(w), 150, 25), 11);
  // Item 45 is in row 5 of column 4. With three columns showing, column 2 becomes the first, whose
  // top item is 20.
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 45));  // column 4: the top moves to column 2
  EXPECT_EQ(LISTBOX_GETTOPINDEX(w), 20);
  auto* bar = static_cast<SCROLLBARDATA*>(DATA(w)->SCROLLBAR->DATA);
  // The bar now counts columns: 95 items fill ten of them, the last one partly, and three show at
  // a time.
  EXPECT_EQ(bar->MAXIMUM, 10 - 3);
  EXPECT_EQ(bar->VERTICAL, 0);
  int64_t x, y, width, height;
  ASSERT_TRUE(LISTBOX_GETITEMBOUNDS(w, 45, &x, &y, &width, &height));
  // Column 4 is the third one showing, so x = 2 * 100, and row 5 gives y = 5 * 20.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  LISTBOX_LAYOUTSCROLLBAR(w, DATA(w));
  EXPECT_EQ(DATA(w)->SCROLLBAR->ABSY, 200);
  EXPECT_EQ(DATA(w)->SCROLLBAR->WIDTH, 300);
  EXPECT_FALSE(LISTBOX_SETCOLUMNCOUNT(w, 32768));
}

TEST_F(ListBoxTest, CountersOnlyGrowAndEventsNeedASelection) {
  WIDGET_STRUCT_* w = LIST(3);
  // Nothing is selected yet, so there is nothing to activate and no counter may move.
  EXPECT_FALSE(LISTBOX_ACTIVATESELECTED(w));
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 1));
  EXPECT_TRUE(LISTBOX_ACTIVATESELECTED(w));
  EXPECT_TRUE(LISTBOX_DOUBLEACTIVATESELECTED(w));
  // A double activation also counts as an activation, so that total is 2, while the keyboard and
  // double counters each stand at 1.
  EXPECT_EQ(LISTBOX_GETACTIVATIONCOUNT(w), 2);
  EXPECT_EQ(LISTBOX_GETKEYBOARDACTIVATIONCOUNT(w), 1);
  EXPECT_EQ(LISTBOX_GETDOUBLEACTIVATIONCOUNT(w), 1);
  int64_t before = LISTBOX_GETSELECTIONCHANGECOUNT(w);
  // An index of -1 is a valid request that clears the selection, and it is accepted even when the
  // list is empty.
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, -1));
  LISTBOX_CLEAR(w);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, -1));
  EXPECT_GE(LISTBOX_GETSELECTIONCHANGECOUNT(w), before);
  EXPECT_EQ(LISTBOX_GETACTIVATIONCOUNT(w), 2);
  int64_t x, y;
  // Without a click so far the call fails and sets the coordinates to -1.
  EXPECT_FALSE(LISTBOX_GETLASTCONTEXTCLICK(w, &x, &y));
  EXPECT_EQ(x, -1);
  int64_t count, column, row;
  EXPECT_FALSE(LISTBOX_GETTABLEHEADERCLICK(w, &count, &column));
  EXPECT_FALSE(LISTBOX_GETTABLECELLCLICK(w, &count, &row, &column));
}

TEST_F(ListBoxTest, NavigationSeamAndRefusals) {
  WIDGET_STRUCT_* w = LIST(4);
  // A press in progress is faked in the record, so that the cancel has something to undo.
  DATA(w)->PRESSING = -1;
  DATA(w)->PRESSITEM = 2;
  DATA(w)->DRAGGED = -1;
  // These calls go through GUI_KINDS and not to the list box by name, which checks that
  // registration filled in its entries.
  GUI_KINDS.LISTBOX_CANCELPOINTER(w);
  EXPECT_EQ(DATA(w)->PRESSING, 0);
  EXPECT_EQ(DATA(w)->PRESSITEM, -1);
  int64_t count, selected, rowheight, dropdown;
  ASSERT_TRUE(GUI_KINDS.LISTBOX_NAVIGATIONSTATE(w, &count, &selected, &rowheight, &dropdown));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(rowheight, 40);
  EXPECT_TRUE(GUI_KINDS.LISTBOX_SETSELECTEDINDEX(w, 2));
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(w), 2);
  // A bar, a plain widget and null are refused.
  WIDGET_STRUCT_* bar = DATA(w)->SCROLLBAR;
  EXPECT_FALSE(LISTBOX_ADDITEM(bar, "x"));
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(nullptr), -1);
  EXPECT_EQ(LISTBOX_GETSELECTIONMODE(bar), -1);
  EXPECT_EQ(LISTBOX_GETCOLUMNCOUNT(nullptr), -1);
  // A record whose count was written out of range is not used.
  DATA(w)->COUNT = 5000;
  EXPECT_EQ(LISTBOX_DATA(w), nullptr);
  // DATA would answer null while the count is 5000, so the record is reached by a cast. The true
  // count has to be back before the calls below, which need a usable list.
  static_cast<LISTBOXDATA*>(w->DATA)->COUNT = 4;
  // The rows are 200 - 28 = 172 pixels wide, so 171 is the last position a right column can take.
  EXPECT_TRUE(LISTBOX_SETRIGHTCOLUMN(w, 171));
  EXPECT_FALSE(LISTBOX_SETRIGHTCOLUMN(w, 172));
}

}  // namespace

namespace {

// The navigation layer's list cases on the real list box: registration
// attaches it (row height 40, the navigation cancel), the pad pages by the
// rows that fit and steps with wrap-around, and a drop-down keeps its height.
TEST_F(ListBoxTest, ControllerNavigationMovesTheRealList) {
  constexpr int64_t PADPAGEUP = 16, PADPAGEDOWN = 32, DPADUP = 1, DPADDOWN = 4;
  // This setting outlives the test, so it is turned back on at the end.
  GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);
  WIDGET_STRUCT_* w = LIST(10, 200);  // 5 rows of 40
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(w);
  const auto pad = [](int64_t buttons, int64_t dpad) {
    // Each step is a frame with the input held and then one with it released, so the next step
    // counts as a new press even when it uses the same button.
    INPUT_MOCKGAMEPAD(buttons, dpad, 0, 0);
    GUIFIXTUREFRAME();
    INPUT_MOCKGAMEPAD(0, 0, 0, 0);
    GUIFIXTUREFRAME();
  };
  struct STEP {
    // A page is five rows: 3 goes to 8, 8 stops at the last item, 9, and 9 pages back to 4. Single
    // steps wrap around instead: down from 9 gives 0, up from 0 gives 9.
    int64_t from, buttons, dpad, expected;
  } steps[] = {{3, PADPAGEDOWN, 0, 8}, {8, PADPAGEDOWN, 0, 9}, {9, PADPAGEUP, 0, 4}, {9, 0, DPADDOWN, 0},
               {0, 0, DPADUP, 9}};
  for (const STEP& s : steps) {
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, s.from));
    pad(s.buttons, s.dpad);
    EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(w), s.expected) << s.from;
  }
  EXPECT_GE(LISTBOX_GETSELECTIONCHANGECOUNT(w), 5);
  WIDGET_STRUCT_* drop = LISTBOX_CREATE("drop", 300, 0, 100, 100);
  // The style is set before the list is added, so registration finds a drop-down and leaves its
  // row height at 0.
  LISTBOX_SETDROPDOWNSTYLE(drop);
  GUI_ADDWIDGET(drop);
  EXPECT_EQ(LISTBOX_DATA(drop)->ROWHEIGHT, 0);
  GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(true);
}

}  // namespace

// The text budget is checked against a running total: after any mix of
// inserts, removals, replacements and clears, an item is refused exactly
// when the items' text and the new text together would pass the budget, as
// a walk over the items counts it.
TEST_F(ListBoxTest, TextBudgetFollowsEveryChange) {
  WIDGET_STRUCT_* w = LIST(0);
  std::vector<int64_t> model;  // what each item holds, walked for the expected answer
  // The expected answer is added up afresh each time. skip names the item about to be replaced,
  // whose old text must not count; -1 skips nothing.
  auto fits = [&](int64_t length, int64_t skip) {
    int64_t sum = length;
    for (size_t i = 0; i < model.size(); ++i)
      if (static_cast<int64_t>(i) != skip) sum += model[i];
    return sum <= LISTBOX_TEXTBUDGET;
  };
  // Items of 3,000 characters: the 1,399th no longer fits under 4 MiB.
  const int64_t step = 3000;
  int64_t refusedAt = -1;
  for (int64_t i = 0; i < LISTBOX_MAXITEMS && refusedAt < 0; ++i) {
    const bool added = LISTBOX_ADDITEM(w, std::string(step, 'a'));
    // An ASSERT, because once the list and the model disagree, each later step would be judged
    // against a wrong total.
    ASSERT_EQ(added, fits(step, -1)) << "item " << i;
    if (added) model.push_back(step); else refusedAt = i;
  }
  // The index of the first refused item equals the number that fitted: 4,194,304 / 3,000 rounds
  // down to 1,398.
  EXPECT_EQ(refusedAt, LISTBOX_TEXTBUDGET / step);
  // That leaves 4,194,304 - 4,194,000 = 304 characters.
  const int64_t room = LISTBOX_TEXTBUDGET - static_cast<int64_t>(model.size()) * step;
  // The kinds are 'a' to add at the end, 'i' to insert, 'r' to remove and 's' to replace. An add
  // ignores its index. The operations build on each other, so moving or dropping one changes what
  // the later ones should answer.
  struct Op { const char* what; char kind; int64_t index; int64_t length; bool ok; };
  const Op ops[] = {
      {"the room left fits, one more does not", 'a', -1, room + 1, false},
      {"exactly the room left fits", 'a', -1, room, true},
      {"now full: one character is refused", 'a', -1, 1, false},
      {"a removal frees its text", 'r', 5, 0, true},
      {"so an item of that length fits again", 'i', 0, step, true},
      {"and one character more does not", 'a', -1, 1, false},
      {"a replacement counts its new text only", 's', 3, step + 1, false},
      {"a shorter replacement frees the difference", 's', 3, step - 10, true},
      {"which an insert then uses up to the character", 'i', 7, 11, false},
      {"ten characters exactly", 'i', 7, 10, true},
      {"an empty replacement frees the whole item", 's', 9, 0, true},
      {"so the longest item fits in its place", 'a', -1, step, true},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.what);
    // This stays true for a removal, which frees text and so has no budget to fail.
    bool expected = true;
    bool done = false;
    if (op.kind == 'a' || op.kind == 'i') {
      expected = fits(op.length, -1);
      done = op.kind == 'a' ? LISTBOX_ADDITEM(w, std::string(op.length, 'b'))
                            : LISTBOX_INSERTITEM(w, std::string(op.length, 'b'), op.index);
      // The model changes only when the list accepted the operation, so that a refusal leaves both
      // as they were.
      if (done) model.insert(op.kind == 'a' ? model.end() : model.begin() + op.index, op.length);
    } else if (op.kind == 'r') {
      done = LISTBOX_REMOVEITEM(w, op.index);
      if (done) model.erase(model.begin() + op.index);
    } else {
      expected = fits(op.length, op.index);
      done = LISTBOX_SETITEM(w, op.index, std::string(op.length, 'c'));
      if (done) model[op.index] = op.length;
    }
    // Two separate checks: the answer written by hand in the table and the one added up from the
    // model. A mistake in either shows up as a mismatch.
    EXPECT_EQ(done, op.ok);
    EXPECT_EQ(done, expected);
    EXPECT_EQ(LISTBOX_GETITEMCOUNT(w), static_cast<int64_t>(model.size()));
  }
  // A cleared list has the whole budget again.
  LISTBOX_CLEAR(w);
  // One item may take up the whole budget by itself, which also shows that clearing reset the
  // running total to zero.
  EXPECT_TRUE(LISTBOX_ADDITEM(w, std::string(LISTBOX_TEXTBUDGET, 'd')));
  EXPECT_FALSE(LISTBOX_ADDITEM(w, "e"));
}
