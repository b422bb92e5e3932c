// The combo box's record: creation and its allocation failures, items and
// their limits, selection, text, the open state, the styles, and the user
// choice's counters.
#include <cstring>
#include <string>

#include "gui/extra/combobox.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

// Checks the combo box mostly by calling its functions directly and comparing both the public
// answers and the raw record behind DATA. The boxes are not added to the GUI, so the fixture keeps
// them in OWNED and disposes of them before the base class tears down. Many tests are tables that
// build a fresh box for each case, which keeps cases independent. Where a call must be refused, a
// SNAPSHOT taken before it is compared with one taken after. CHANGES is a static shared by all
// boxes that use COUNTCHANGE, so a test zeroes it after its own setup and before the calls it
// measures.
class ComboBoxTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
  }
  void TearDown() override {
    for (WIDGET_STRUCT_* w : OWNED) DISPOSE(w);
    OWNED.clear();
    GuiTest::TearDown();
  }
  static void DISPOSE(WIDGET_STRUCT_* w) { STANDARDWIDGETS_DISPOSE(w); }
  // An unregistered box with the items, freed at the end of the test.
  WIDGET_STRUCT_* BOX(std::initializer_list<const char*> items = {}, WIDGETPROC onchange = nullptr) {
    // The 4 drop-down rows are what the scroll positions expected in later tests are worked out
    // from.
    WIDGET_STRUCT_* w = COMBOBOX_CREATE("combo", 10, 20, 120, 22, 4, onchange);
    EXPECT_NE(w, nullptr);
    // The box is recorded before its items are added, so it is freed even if adding one goes
    // wrong.
    OWNED.push_back(w);
    for (const char* item : items) EXPECT_TRUE(COMBOBOX_ADDITEM(w, item));
    return w;
  }
  // The cast is unchecked, so this is for combo boxes only. It lets tests read and set fields such
  // as TOPINDEX directly.
  static COMBOBOXDATA* D(WIDGET_STRUCT_* w) { return static_cast<COMBOBOXDATA*>(w->DATA); }
  static inline int64_t CHANGES = 0;
  static void COUNTCHANGE(WIDGET_STRUCT_*) { CHANGES += 1; }
  std::vector<WIDGET_STRUCT_*> OWNED;
};

// The record's fields a refusal must leave alone, compared whole.
struct SNAPSHOT {
  std::vector<std::string> ITEMS;
  std::vector<int64_t> DATA;
  int64_t COUNT, SELECTED, PENDING, TOP, OPEN, CHANGES, ACTIVATIONS, EDITABLE, SIMPLE, CARET, TEXTLENGTH;
  std::string EDITTEXT;
  // The defaulted comparison covers every member, so a field added here is compared at once, but
  // it also has to be filled in snapshotOf.
  bool operator==(const SNAPSHOT&) const = default;
};
SNAPSHOT snapshotOf(const COMBOBOXDATA* d) {
  SNAPSHOT s{};
  // All COMBOBOX_MAXITEMS rows are copied, not just ITEMCOUNT of them, so a refused call that
  // leaves something in an unused row is noticed too.
  for (int64_t i = 0; i < COMBOBOX_MAXITEMS; ++i) {
    // The text is copied into a string of its own, because a view would follow the record's bytes
    // and could not show a later change.
    s.ITEMS.emplace_back(GUITEXT_VIEW(d->ITEMS[i]));
    s.DATA.push_back(d->ITEMDATA[i]);
  }
  s.COUNT = d->ITEMCOUNT;
  s.SELECTED = d->SELECTEDINDEX;
  s.PENDING = d->PENDINGINDEX;
  s.TOP = d->TOPINDEX;
  s.OPEN = d->ISOPEN;
  s.CHANGES = d->CHANGECOUNT;
  s.ACTIVATIONS = d->ACTIVATIONCOUNT;
  s.EDITABLE = d->EDITABLE;
  s.SIMPLE = d->SIMPLESTYLE;
  s.CARET = d->CARET;
  s.TEXTLENGTH = d->TEXTLENGTH;
  s.EDITTEXT = std::string(GUITEXT_VIEW(d->EDITTEXT));
  return s;
}

TEST_F(ComboBoxTest, CreationSizesRowsAndDefaults) {
  // The fields w and h are the size expected after creation, which differs from width and height
  // when a small box is raised to the minimum.
  struct Case { const char* what; int64_t width, height, rows; bool made; int64_t w, h; };
  const Case cases[] = {
      {"rows 0 refused",              100, 30, 0,  false, 0,   0},
      {"rows 17 refused",             100, 30, 17, false, 0,   0},
      {"rows 1 accepted",             100, 30, 1,  true,  100, 30},
      {"rows 16 accepted",            100, 30, 16, true,  100, 30},
      {"10 x 5 raised to 40 x 18",    10,  5,  4,  true,  40,  18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The allowance of 1000 is there to count allocations, not to make one fail.
    GUIFAILGUARD guard(1000);
    WIDGET_STRUCT_* w = COMBOBOX_CREATE("c", 1, 2, c.width, c.height, c.rows, nullptr);
    ASSERT_EQ(w != nullptr, c.made);
    if (!w) {
      EXPECT_EQ(GUIFAILGUARD::ALLOCATIONS, 0) << "a refused row count allocates nothing";
      continue;
    }
    OWNED.push_back(w);
    EXPECT_EQ(w->WIDTH, c.w);
    EXPECT_EQ(w->HEIGHT, c.h);
    EXPECT_EQ(COMBOBOX_GETSTYLE(w), 2);
    EXPECT_EQ(COMBOBOX_GETTEXT(w), "");
    EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), -1);
    EXPECT_EQ(D(w)->PENDINGINDEX, -1);
    EXPECT_EQ(D(w)->PRESSTARGET, COMBOBOXTARGET_NONE);
    EXPECT_EQ(D(w)->DROPDOWNROWS, c.rows);
    EXPECT_TRUE(w->VISIBLE && w->ENABLED && w->FOCUSABLE && w->CONSUMESENTER);
    EXPECT_FALSE(w->CONSUMESESCAPE || w->POINTEREVERYWHERE);
    EXPECT_EQ(w->DESTROY, COMBOBOX_DESTROY);
    EXPECT_EQ(w->RENDER, COMBOBOX_RENDER);
    EXPECT_EQ(w->UPDATE, COMBOBOX_UPDATE);
    EXPECT_EQ(w->ACTIVATE, COMBOBOX_ACTIVATE);
    EXPECT_EQ(w->CANCELINPUT, COMBOBOX_CANCELINPUT);
    EXPECT_FALSE(GUI_ISWIDGETREGISTERED(w));
  }
}

// Creation fails at each allocation in turn: none comes back, and ASan
// reports whatever a failed attempt left allocated.
TEST_F(ComboBoxTest, CreationFailingAtEachAllocationLeavesNothing) {
  // The loop has no upper bound: it ends at the first allowance that lets creation succeed.
  // Allowances 0, 1 and 2 must therefore each give a null widget.
  for (int64_t allowed = 0;; ++allowed) {
    SCOPED_TRACE(allowed);
    WIDGET_STRUCT_* w;
    {
      // The guard lives in an inner block so that it is gone before DISPOSE and the last check
      // run.
      GUIFAILGUARD guard(allowed);
      w = COMBOBOX_CREATE("named", 0, 0, 50, 20, 3, nullptr);
      // One allocation fewer failed in the round before, so a success that used less than its
      // allowance would mean the count varies between attempts.
      if (w) {
        EXPECT_EQ(GUIFAILGUARD::ALLOCATIONS, allowed) << "made with exactly the allocations let through";
      }
    }
    if (w) {
      EXPECT_GE(allowed, 3) << "the widget, its name and the record";
      DISPOSE(w);
      break;
    }
  }
}

TEST_F(ComboBoxTest, ItemCapacityAndInsertPositions) {
  WIDGET_STRUCT_* w = BOX();
  for (int64_t i = 0; i < COMBOBOX_MAXITEMS; ++i) ASSERT_TRUE(COMBOBOX_ADDITEM(w, "i" + std::to_string(i)));
  // A full box must refuse an append and an insert at the front alike, without shifting a row
  // first.
  SNAPSHOT full = snapshotOf(D(w));
  EXPECT_FALSE(COMBOBOX_ADDITEM(w, "257th"));
  EXPECT_FALSE(COMBOBOX_INSERTITEM(w, "257th", 0));
  EXPECT_EQ(snapshotOf(D(w)), full);

  WIDGET_STRUCT_* b = BOX({"a", "b"});
  SNAPSHOT before = snapshotOf(D(b));
  // With 2 items the highest valid position is 2, just behind the last row; 3 would leave a gap.
  EXPECT_FALSE(COMBOBOX_INSERTITEM(b, "x", 3)) << "ITEMCOUNT + 1";
  EXPECT_FALSE(COMBOBOX_INSERTITEM(b, "x", -2));
  EXPECT_EQ(snapshotOf(D(b)), before);
  EXPECT_TRUE(COMBOBOX_INSERTITEM(b, "c", 2)) << "ITEMCOUNT appends";
  EXPECT_TRUE(COMBOBOX_INSERTITEM(b, "first", 0));
  std::string text;
  const char* expect[] = {"first", "a", "b", "c"};
  ASSERT_EQ(COMBOBOX_GETITEMCOUNT(b), 4);
  for (int64_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(COMBOBOX_GETITEM(b, i, &text));
    EXPECT_EQ(text, expect[i]);
  }
  // The string still holds "c" from the loop, so this also shows that a refused read empties the
  // output.
  EXPECT_FALSE(COMBOBOX_GETITEM(b, 4, &text));
  EXPECT_EQ(text, "");
}

TEST_F(ComboBoxTest, TextBudgetRefusedBeforeAnythingMoves) {
  WIDGET_STRUCT_* w = BOX({"keep"});
  // "keep" takes 4 bytes, so together with this text the box is 6 bytes short of the budget. That
  // is why 7 more bytes are refused and 6 accepted. Replacing "keep" by 11 bytes fails as well:
  // budget - 10 + 11 is one over.
  const std::string big(COMBOBOX_TEXTBUDGET - 10, 'b');
  ASSERT_TRUE(COMBOBOX_ADDITEM(w, big));
  SNAPSHOT before = snapshotOf(D(w));
  EXPECT_FALSE(COMBOBOX_INSERTITEM(w, std::string(COMBOBOX_TEXTBUDGET + 1, 'x'), 0)) << "one text over 4 MiB";
  EXPECT_FALSE(COMBOBOX_INSERTITEM(w, "seven77", 0)) << "all texts one byte over 4 MiB";
  EXPECT_FALSE(COMBOBOX_SETITEM(w, 0, std::string(11, 'r'))) << "the other texts still count";
  EXPECT_EQ(snapshotOf(D(w)), before);
  EXPECT_TRUE(COMBOBOX_INSERTITEM(w, "six666", 0)) << "exactly 4 MiB in all";
  EXPECT_EQ(D(w)->TEXTLENGTH, COMBOBOX_TEXTBUDGET);
  // The rows are now "six666", "keep" and the big text. Without the old row 2 the total is 10, and
  // budget - 10 fits exactly; counting old and new together would refuse it.
  EXPECT_TRUE(COMBOBOX_SETITEM(w, 2, big)) << "the replaced text itself is not counted";
  EXPECT_TRUE(COMBOBOX_SETITEM(w, 1, "")) << "a shorter text";
  EXPECT_EQ(D(w)->TEXTLENGTH, COMBOBOX_TEXTBUDGET - 4);
}

TEST_F(ComboBoxTest, SelectionFollowsInsertAndRemove) {
  // The field after is the selected index expected once the row has been inserted or removed,
  // starting from index 1.
  struct Case { const char* what; bool insert; int64_t index, after; };
  const Case cases[] = {
      {"insert before the choice",    true,  0, 2},
      {"insert at the choice",        true,  1, 2},
      {"insert after the choice",     true,  2, 1},
      {"remove before the choice",    false, 0, 0},
      {"remove the choice",           false, 1, -1},
      {"remove after the choice",     false, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = BOX({"a", "b", "c"});
    // Style 0 has an edit text of its own, so removing the chosen item can leave index -1 while
    // the text still reads "b".
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 0));
    ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 1));
    const bool ok = c.insert ? COMBOBOX_INSERTITEM(w, "new", c.index) : COMBOBOX_REMOVEITEM(w, c.index);
    ASSERT_TRUE(ok);
    EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), c.after);
    if (c.after >= 0) {
      EXPECT_EQ(COMBOBOX_GETSELECTEDITEM(w), "b");
    }
    EXPECT_EQ(COMBOBOX_GETTEXT(w), "b") << "the edit text is never changed";
  }
  WIDGET_STRUCT_* w = BOX({"a"});
  SNAPSHOT before = snapshotOf(D(w));
  EXPECT_FALSE(COMBOBOX_REMOVEITEM(w, 1));
  EXPECT_FALSE(COMBOBOX_REMOVEITEM(w, -1));
  EXPECT_EQ(snapshotOf(D(w)), before);
}

TEST_F(ComboBoxTest, ItemDataMovesWithItsRow) {
  WIDGET_STRUCT_* w = BOX({"a", "b", "c"});
  // The values run 100, 101, 102. Inserting at 1 gives 100, 0, 101, 102, and removing row 0 leaves
  // 0, 101, 102: a new row starts at 0 and the others keep their values.
  for (int64_t i = 0; i < 3; ++i) ASSERT_TRUE(COMBOBOX_SETITEMDATA(w, i, 100 + i));
  ASSERT_TRUE(COMBOBOX_INSERTITEM(w, "x", 1));
  ASSERT_TRUE(COMBOBOX_REMOVEITEM(w, 0));
  const int64_t expect[] = {0, 101, 102};
  for (int64_t i = 0; i < 3; ++i) {
    // The start value -7 is not among the expected ones, so an output left unwritten would show.
    int64_t v = -7;
    EXPECT_TRUE(COMBOBOX_GETITEMDATA(w, i, &v));
    EXPECT_EQ(v, expect[i]);
  }
  int64_t v = -7;
  EXPECT_FALSE(COMBOBOX_GETITEMDATA(w, 3, &v));
  EXPECT_EQ(v, 0);
  // The shift down leaves a spare copy of the last value behind unless that row is cleared, and
  // the getter cannot reach it, so the record is read directly.
  EXPECT_EQ(D(w)->ITEMDATA[3], 0) << "the emptied last row keeps no value";
  EXPECT_FALSE(COMBOBOX_SETITEMDATA(w, 3, 1));
}

TEST_F(ComboBoxTest, SetSelectedIndexByStyle) {
  struct Case { const char* what; int64_t style, index; bool ok; int64_t selected; const char* text; };
  const Case cases[] = {
      {"style 0 chooses and copies",      0, 1,  true,  1,  "b"},
      {"style 0 -1 empties the text",     0, -1, true,  -1, ""},
      {"style 2 -1 clears",               2, -1, true,  -1, ""},
      {"style 2 chooses",                 2, 2,  true,  2,  "c"},
      {"ITEMCOUNT refused",               0, 3,  false, 0,  "a"},
      {"below -1 refused",                2, -2, false, 0,  "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = BOX({"a", "b", "c"}, COUNTCHANGE);
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, c.style));
    // Each case starts from item 0, which is why the refused ones still expect index 0 and the
    // text "a".
    ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 0));
    // The counter is zeroed after the setup, so what is checked below belongs to the one call
    // under test.
    CHANGES = 0;
    SNAPSHOT before = snapshotOf(D(w));
    EXPECT_EQ(COMBOBOX_SETSELECTEDINDEX(w, c.index), c.ok);
    if (!c.ok) {
      EXPECT_EQ(snapshotOf(D(w)), before);
    }
    EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), c.selected);
    // The highlight moves along with the choice, even while the list is closed.
    EXPECT_EQ(D(w)->PENDINGINDEX, c.selected);
    EXPECT_EQ(COMBOBOX_GETTEXT(w), c.text);
    if (c.style == 0) {
      // The caret goes behind the last byte of the copied text: 1 for "b", 0 for the emptied text.
      EXPECT_EQ(D(w)->CARET, static_cast<int64_t>(std::strlen(c.text)));
    }
    EXPECT_EQ(D(w)->CHANGECOUNT, 0);
    EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 0);
    EXPECT_EQ(CHANGES, 0) << "program changes call nobody";
  }
}

TEST_F(ComboBoxTest, SetTextByStyle) {
  struct Case { const char* what; int64_t style; const char* text; bool ok; int64_t selected; const char* after; };
  // The byte 31 text is written as two literals because a hex escape would otherwise take the b as
  // one more digit.
  const Case cases[] = {
      {"a tab is refused",                   0, "a\tb",  false, -1, ""},
      {"a tab is refused in style 2",        2, "a\tb",  false, -1, ""},
      {"byte 31 is refused",                 0, "a\x1f" "b", false, -1, ""},
      {"byte 32, a space, is text",          0, "a b",   true,  -1, "a b"},
      {"style 0 free text",                  0, "other", true,  -1, "other"},
      {"style 0 exact item",                 0, "Apple", true,  0,  "Apple"},
      {"style 0 exact case wins",            0, "apple", true,  1,  "apple"},
      {"style 2 no equal item",              2, "pear",  false, -1, ""},
      {"style 2 case differs from item 0",   2, "apple", true,  1,  "apple"},
      {"style 2 exact",                      2, "Apple", true,  0,  "Apple"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The items differ in case alone, so choosing index 1 for "apple" shows that the comparison is
    // exact and does not stop at "Apple".
    WIDGET_STRUCT_* w = BOX({"Apple", "apple"});
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, c.style));
    SNAPSHOT before = snapshotOf(D(w));
    EXPECT_EQ(COMBOBOX_SETTEXT(w, c.text), c.ok);
    if (!c.ok) {
      EXPECT_EQ(snapshotOf(D(w)), before);
    }
    EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), c.selected);
    EXPECT_EQ(COMBOBOX_GETTEXT(w), c.after);
  }
  WIDGET_STRUCT_* w = BOX();
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 0));
  // The edit text has the same limit as the items: one byte over is refused and the full budget is
  // accepted.
  EXPECT_FALSE(COMBOBOX_SETTEXT(w, std::string(COMBOBOX_TEXTBUDGET + 1, 'x')));
  EXPECT_TRUE(COMBOBOX_SETTEXT(w, std::string(COMBOBOX_TEXTBUDGET, 'x')));
}

TEST_F(ComboBoxTest, OpenStateByProgram) {
  WIDGET_STRUCT_* empty = BOX();
  SNAPSHOT before = snapshotOf(D(empty));
  EXPECT_FALSE(COMBOBOX_SETOPEN(empty, -1)) << "opening an empty box";
  EXPECT_EQ(snapshotOf(D(empty)), before);
  EXPECT_FALSE(COMBOBOX_ISOPEN(empty));

  WIDGET_STRUCT_* w = BOX({"a", "b", "c", "d", "e", "f"});
  ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 5));
  // The list is scrolled back by hand, so the reveal must come from opening. With 4 rows and item
  // 5 as the last one shown, the top is 5 - 4 + 1 = 2.
  D(w)->TOPINDEX = 0;
  EXPECT_TRUE(COMBOBOX_SETOPEN(w, -1));
  EXPECT_TRUE(COMBOBOX_ISOPEN(w));
  EXPECT_TRUE(w->POINTEREVERYWHERE && w->CONSUMESESCAPE);
  EXPECT_EQ(D(w)->PENDINGINDEX, 5);
  EXPECT_EQ(D(w)->TOPINDEX, 2) << "4 rows, the chosen last row revealed";
  EXPECT_EQ(COMBOBOX_GETDROPDOWNCOUNT(w), 0) << "program openings never count";
  // This moves the highlight without choosing, as browsing an open list would; closing has to drop
  // it.
  D(w)->PENDINGINDEX = 1;
  EXPECT_TRUE(COMBOBOX_SETOPEN(w, 0));
  EXPECT_FALSE(COMBOBOX_ISOPEN(w));
  EXPECT_FALSE(w->POINTEREVERYWHERE || w->CONSUMESESCAPE);
  EXPECT_EQ(D(w)->PENDINGINDEX, 5) << "closing brings the highlight back to the choice";

  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 1));
  before = snapshotOf(D(w));
  EXPECT_TRUE(COMBOBOX_SETOPEN(w, -1)) << "style 1 succeeds";
  EXPECT_TRUE(COMBOBOX_SETOPEN(w, 0));
  EXPECT_EQ(snapshotOf(D(w)), before) << "and changes nothing";
  EXPECT_TRUE(COMBOBOX_ISOPEN(w)) << "its list is always shown";
  // The public answer for style 1 comes from the style, not from this field, which stays 0. Code
  // that reads ISOPEN directly must not take 0 to mean that no list is shown.
  EXPECT_EQ(D(w)->ISOPEN, 0);
}

TEST_F(ComboBoxTest, StylesAndTheEditableSwitch) {
  struct Case { const char* what; int64_t from; bool editable; int64_t style; const char* text; };
  const Case cases[] = {
      {"style 1 not editable becomes 2",  1, false, 2, "b"},
      {"style 1 editable becomes 0",      1, true,  0, "b"},
      {"style 2 editable becomes 0",      2, true,  0, "b"},
      {"style 0 not editable becomes 2",  0, false, 2, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = BOX({"a", "b"});
    // The choice is made in the default style 2, and its text has to survive both style changes
    // that follow.
    ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 1));
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, c.from));
    ASSERT_TRUE(COMBOBOX_SETEDITABLE(w, c.editable ? -1 : 0));
    EXPECT_EQ(COMBOBOX_GETSTYLE(w), c.style);
    EXPECT_EQ(COMBOBOX_ISEDITABLE(w), c.editable);
    EXPECT_EQ(COMBOBOX_GETTEXT(w), c.text);
  }
  WIDGET_STRUCT_* w = BOX({"a"});
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  ASSERT_TRUE(COMBOBOX_SETEDITABLE(w, -1));
  EXPECT_TRUE(COMBOBOX_ISOPEN(w)) << "the editable switch keeps the open state";
  // The editable switch has already made this box style 0, so this sets the style it has. Setting
  // a style closes the list even then.
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 0));
  EXPECT_FALSE(COMBOBOX_ISOPEN(w)) << "a style change closes";
  // Each style reads back as it was set.
  for (int64_t style : {1, 2, 0}) {
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, style));
    EXPECT_EQ(COMBOBOX_GETSTYLE(w), style);
  }
  // These are the values just outside the valid styles 0..2.
  for (int64_t bad : {-1, 3}) {
    SNAPSHOT before = snapshotOf(D(w));
    EXPECT_FALSE(COMBOBOX_SETSTYLE(w, bad));
    EXPECT_EQ(snapshotOf(D(w)), before);
  }
}

// Turning to the simple style shows the chosen item in the always-open
// list: 56 rows high the list shows two, so choosing the eighth of ten
// scrolls the list to start at the seventh. An open drop-down closes, and
// the box gives up the pointer and Escape it held for it.
TEST_F(ComboBoxTest, SimpleStyleShowsTheChoiceAndLetsGoOfTheDropDown) {
  // The field top is the scroll position before the style change and revealed the one after it.
  struct Case { const char* what; int64_t selected, top, pending, revealed; };
  const Case cases[] = {
      {"a choice below the list", 7, 4, 7, 6},
      {"a choice above the list", 1, 8, 1, 1},
      {"no choice", -1, 5, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = COMBOBOX_CREATE("c", 0, 0, 100, 56, 4, nullptr);
    ASSERT_NE(w, nullptr);
    OWNED.push_back(w);
    for (int64_t i = 0; i < 10; ++i) ASSERT_TRUE(COMBOBOX_ADDITEM(w, "x"));
    if (c.selected >= 0) {
      ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, c.selected));
    }
    // The scroll position is forced so that the choice is out of view. Item 7 in a list of 2 rows
    // needs top 6, while item 1 above the list becomes the top row itself. Without a choice, 5 is
    // kept, as it is within the largest top, 10 - 2 = 8.
    D(w)->TOPINDEX = c.top;
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 1));
    EXPECT_EQ(D(w)->PENDINGINDEX, c.pending);
    EXPECT_EQ(D(w)->TOPINDEX, c.revealed);
  }
  WIDGET_STRUCT_* w = BOX({"a", "b"});
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  // Both flags are confirmed as set first; otherwise the zeros below would prove nothing about the
  // style change.
  ASSERT_TRUE(w->POINTEREVERYWHERE && w->CONSUMESESCAPE);
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 1));
  EXPECT_EQ(D(w)->ISOPEN, 0);
  EXPECT_EQ(w->POINTEREVERYWHERE, 0);
  EXPECT_EQ(w->CONSUMESESCAPE, 0);
}

TEST_F(ComboBoxTest, UserChoiceCounters) {
  // Activations count valid user choices, even of the item already chosen, while changes count
  // those that altered the index or the edit text.
  struct Case { const char* what; int64_t style; bool edittextdiffers; int64_t index, activations, changes; };
  const Case cases[] = {
      {"another item",                        2, false, 0, 1, 1},
      {"the chosen item in style 2",          2, false, 1, 1, 0},
      {"the chosen item in style 0",          0, false, 1, 1, 0},
      {"the chosen item, edit text differed", 0, true,  1, 1, 1},
      {"the chosen item, style 1 differed",   1, true,  1, 1, 1},
      {"an invalid row",                      0, false, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = BOX({"a", "b"}, COUNTCHANGE);
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, c.style));
    ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 1));
    if (c.edittextdiffers) {
      // Renaming the chosen item leaves the edit text at "b" while the item reads "B". Choosing
      // the same index again then copies the new text, and that counts as a change.
      ASSERT_TRUE(COMBOBOX_SETITEM(w, 1, "B"));
    }
    CHANGES = 0;
    // It answers whether it called out, which only a change does here.
    EXPECT_EQ(COMBOBOX_NOTIFYSELECTION(w, D(w), c.index), c.changes > 0);
    EXPECT_EQ(COMBOBOX_GETACTIVATIONCOUNT(w), c.activations);
    EXPECT_EQ(D(w)->CHANGECOUNT, c.changes);
    EXPECT_EQ(CHANGES, c.changes);
    if (c.edittextdiffers) {
      EXPECT_EQ(COMBOBOX_GETTEXT(w), "B");
      EXPECT_EQ(D(w)->CARET, 1);
    }
  }
}

TEST_F(ComboBoxTest, UserEditFindsTheExactItem) {
  WIDGET_STRUCT_* w = BOX({"one", "two"}, COUNTCHANGE);
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 0));
  CHANGES = 0;
  // The last argument is the caret: -1 puts it at the end, here 3 for "two", and the later call
  // with 1 places it behind the first byte.
  EXPECT_TRUE(COMBOBOX_NOTIFYEDITTEXT(w, D(w), "two", -1));
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), 1);
  EXPECT_EQ(D(w)->CARET, 3);
  EXPECT_FALSE(COMBOBOX_NOTIFYEDITTEXT(w, D(w), "two", -1)) << "the same text is no edit";
  // "Two" matches no item exactly, so the selection is dropped, but the text did change and the
  // callback runs again. That makes 2 calls, as the repeated "two" called nobody.
  EXPECT_TRUE(COMBOBOX_NOTIFYEDITTEXT(w, D(w), "Two", 1));
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), -1);
  EXPECT_EQ(D(w)->CARET, 1);
  EXPECT_EQ(CHANGES, 2);
  EXPECT_EQ(D(w)->ACTIVATIONCOUNT, 0);
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 2));
  EXPECT_FALSE(COMBOBOX_NOTIFYEDITTEXT(w, D(w), "one", -1)) << "style 2 has no edit text";
  EXPECT_EQ(CHANGES, 2);
}

TEST_F(ComboBoxTest, ClearEmptiesRowsAndEditText) {
  WIDGET_STRUCT_* w = BOX({"a", "b"});
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 0));
  // Item data, a choice and an open list are set up first, so that clearing has something to undo
  // in each of them.
  ASSERT_TRUE(COMBOBOX_SETITEMDATA(w, 1, 9));
  ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 1));
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  COMBOBOX_CLEAR(w);
  EXPECT_EQ(COMBOBOX_GETITEMCOUNT(w), 0);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), -1);
  EXPECT_EQ(D(w)->PENDINGINDEX, -1);
  EXPECT_EQ(D(w)->TOPINDEX, 0);
  EXPECT_EQ(D(w)->ITEMDATA[1], 0);
  // The row's text pointer must be null as well, since a count of 0 alone would hide text still
  // held by the row.
  EXPECT_EQ(D(w)->ITEMS[1].BYTES, nullptr);
  EXPECT_EQ(D(w)->TEXTLENGTH, 0);
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "");
  EXPECT_EQ(D(w)->CARET, 0);
  EXPECT_FALSE(COMBOBOX_ISOPEN(w));
}

TEST_F(ComboBoxTest, VisibleRowsAndScrollClamp) {
  // The field top is written into the record before the clamp, rows is the expected number of
  // visible rows, and clamped is the expected top.
  struct Case { const char* what; int64_t style, height, items, top, rows, clamped; };
  const Case cases[] = {
      {"fewer items than rows",        2, 22,  2,  5,  2, 0},
      {"rows limit the list",          2, 22,  10, 9,  4, 6},
      {"negative top raised",          2, 22,  10, -3, 4, 0},
      {"style 1 height limits rows",   1, 56,  10, 9,  2, 8},
      {"style 1 without list room",    1, 37,  10, 4,  0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = COMBOBOX_CREATE("c", 0, 0, 100, c.height, 4, nullptr);
    ASSERT_NE(w, nullptr);
    OWNED.push_back(w);
    for (int64_t i = 0; i < c.items; ++i) ASSERT_TRUE(COMBOBOX_ADDITEM(w, "x"));
    ASSERT_TRUE(COMBOBOX_SETSTYLE(w, c.style));
    EXPECT_EQ(COMBOBOX_VISIBLEROWS(D(w), w), c.rows);
    // The largest top is items less visible rows: 10 - 4 = 6 for the drop-down and 10 - 2 = 8 in
    // style 1 at height 56. With no visible row the top goes to 0 instead of 10.
    D(w)->TOPINDEX = c.top;
    COMBOBOX_CLAMPSCROLL(w, D(w));
    EXPECT_EQ(D(w)->TOPINDEX, c.clamped);
  }
  WIDGET_STRUCT_* w = BOX({"a"});
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 1));
  // Style 1 takes its rows from the widget's height, so a null widget gives none, although the box
  // has an item.
  EXPECT_EQ(COMBOBOX_VISIBLEROWS(D(w), nullptr), 0) << "style 1 without a widget";
}

TEST_F(ComboBoxTest, MissingRecordAndOtherKindsRefused) {
  // A zeroed widget has a null DATA, which stands for a missing record. The outputs below start
  // with other values so that a refused getter has to reset them.
  WIDGET_STRUCT_ bare{};
  std::string text = "x";
  int64_t v = 3;
  uint32_t colour = 5;
  EXPECT_FALSE(COMBOBOX_ADDITEM(nullptr, "a"));
  EXPECT_FALSE(COMBOBOX_ADDITEM(&bare, "a"));
  EXPECT_FALSE(COMBOBOX_GETITEM(&bare, 0, &text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(COMBOBOX_GETITEMDATA(&bare, 0, &v));
  EXPECT_EQ(v, 0);
  EXPECT_EQ(COMBOBOX_GETITEMCOUNT(&bare), 0);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(&bare), -1);
  // The answer is -1 because 0 is a valid style.
  EXPECT_EQ(COMBOBOX_GETSTYLE(&bare), -1);
  EXPECT_EQ(COMBOBOX_GETTEXT(&bare), "");
  EXPECT_FALSE(COMBOBOX_ISOPEN(&bare));
  EXPECT_FALSE(COMBOBOX_GETBACKGROUNDCOLOR(&bare, &colour));
  EXPECT_EQ(colour, 0u);
  // These two return nothing; the test is that they come back without touching the missing record.
  COMBOBOX_CLEAR(&bare);
  COMBOBOX_CANCELINPUT(&bare);
  // The key-handler setters check the kind: a record of another kind is
  // refused, though the others trust the caller.
  WIDGET_STRUCT_* w = BOX();
  WIDGET_STRUCT_ other{};
  // Both widgets now point at one record, but w alone is in OWNED, so the record is freed once.
  other.DATA = w->DATA;
  auto handler = [](WIDGET_STRUCT_*, int64_t*, int64_t*) {};
  EXPECT_FALSE(COMBOBOX_SETKEYDOWNHANDLER(&other, handler));
  EXPECT_FALSE(COMBOBOX_SETKEYUPHANDLER(&other, handler));
  EXPECT_TRUE(COMBOBOX_SETKEYDOWNHANDLER(w, handler));
  EXPECT_TRUE(COMBOBOX_SETKEYUPHANDLER(w, nullptr));
  // Passing null for the key-up handler is accepted, and it must leave the key-down handler in
  // place.
  EXPECT_NE(D(w)->KEYDOWNHANDLER, nullptr);
}

TEST_F(ComboBoxTest, OwnColours) {
  WIDGET_STRUCT_* w = BOX();
  uint32_t colour = 1;
  // A box without a colour of its own answers false and writes 0, so callers must go by the result
  // and not by the value.
  EXPECT_FALSE(COMBOBOX_GETFOREGROUNDCOLOR(w, &colour));
  EXPECT_EQ(colour, 0u);
  EXPECT_TRUE(COMBOBOX_SETFOREGROUNDCOLOR(w, 0xFF102030u));
  EXPECT_TRUE(COMBOBOX_SETBACKGROUNDCOLOR(w, 0xFF405060u));
  EXPECT_TRUE(COMBOBOX_GETFOREGROUNDCOLOR(w, &colour));
  EXPECT_EQ(colour, 0xFF102030u);
  // The two colours are cleared one at a time, each followed by a read that must fail again.
  EXPECT_TRUE(COMBOBOX_CLEARBACKGROUNDCOLOR(w));
  EXPECT_FALSE(COMBOBOX_GETBACKGROUNDCOLOR(w, &colour));
  EXPECT_TRUE(COMBOBOX_CLEARFOREGROUNDCOLOR(w));
  EXPECT_FALSE(COMBOBOX_GETFOREGROUNDCOLOR(w, &colour));
}

}  // namespace
