// The graphic shape as a control, driven frame by frame through the GUI
// fixture: the push button's press and release, once-per-press keys, the
// item, calendar, radio and level rules, the wheel, typing, the drop-down
// list and its placement, and change procedures that remove the shape.
#include "gui/core/layout.h"
#include "gui/widgets/menu.h"
#include "platform/scancodes.h"
#include "gui/extra/graphicshapefixture.h"

namespace {

// Drives interactive shapes the way a user would: a helper sets mocked mouse, key or text input,
// one GUI frame runs, and the test then reads the shape's value, selection and change count. The
// helpers are static so that change procedures can be passed as plain functions and captureless
// lambdas can call them.
class GraphicShapeInputTest : public GraphicShapeFixture {
 protected:
  // Static because a change procedure receives only the widget. Static data outlives the fixture
  // object made for each test, so SetUp has to clear both fields or one test's calls would count
  // in the next.
  static inline int64_t CALLS = 0;
  static inline WIDGET_STRUCT_* REMOVED = nullptr;
  void SetUp() override {
    GraphicShapeFixture::SetUp();
    CALLS = 0;
    REMOVED = nullptr;
  }
  static void COUNTCHANGE(WIDGET_STRUCT_*) { ++CALLS; }
  // A natural "OK" button: the change procedure removes the shape.
  static void REMOVESHAPE(WIDGET_STRUCT_* w) {
    ++CALLS;
    // Kept only to compare addresses after the removal; it must not be read through once the shape
    // is gone.
    REMOVED = w;
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
  // Builds a shape that is already placed and laid out, fills its items, then switches it on with
  // the change procedure. The first item added becomes the chosen one, so a control with items
  // starts at index 0 and choosing row 0 at once reports no change.
  static WIDGET_STRUCT_* CONTROL(int64_t kind, int64_t x, int64_t y, int64_t w, int64_t h,
                                 std::initializer_list<const char*> items = {}, WIDGETPROC onchange = COUNTCHANGE) {
    WIDGET_STRUCT_* s = SHAPE(kind, x, y, w, h, "caption");
    for (const char* item : items) EXPECT_TRUE(GRAPHICSHAPE_ADDITEM(s, item));
    GRAPHICSHAPE_SETINTERACTIVE(s, -1, onchange);
    return s;
  }
  // One call is one frame. The buttons stay as given until the next call, so two calls with
  // buttons 1 describe a single press held over two frames, while the wheel falls back to 0 unless
  // it is passed again.
  static void POINTER(int64_t x, int64_t y, int64_t buttons, int64_t wheel = 0) {
    INPUT_MOCKMOUSE(x, y, buttons, wheel);
    GUIFIXTUREFRAME();
  }
  // Takes two frames, because a press and its release show only as a difference between one frame
  // and the next. Controls that act on the press have already changed after the first.
  static void CLICK(int64_t x, int64_t y) {
    POINTER(x, y, 1);
    POINTER(x, y, 0);
  }
  // Leaves the key in the given state, so a test must send the release before it can expect a
  // second press to count.
  static void KEY(int64_t scancode, bool held) {
    INPUT_MOCKKEY(scancode, held ? 1 : 0);
    GUIFIXTUREFRAME();
  }
};

// A push button acts on the release, not on the press. POINTERHELD remembers that the press began
// on the button and survives leaving it, while PRESSED follows whether the pointer is inside at
// the moment.
TEST_F(GraphicShapeInputTest, PushButtonClicksOnlyWhenReleasedInsideWhilePressed) {
  WIDGET_STRUCT_* b = CONTROL(GRAPHICSHAPEKIND_BUTTON, 100, 100, 80, 30);
  POINTER(120, 110, 1);
  EXPECT_TRUE(D(b)->PRESSED);
  POINTER(300, 300, 1);
  EXPECT_FALSE(D(b)->PRESSED);
  EXPECT_TRUE(D(b)->POINTERHELD);
  POINTER(300, 300, 0);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(b), 0) << "released outside";
  // Leaving and coming back with the button still down keeps the click alive, so this release
  // counts where the earlier one outside did not.
  POINTER(120, 110, 1);
  POINTER(300, 300, 1);
  POINTER(121, 111, 1);
  EXPECT_TRUE(D(b)->PRESSED) << "back inside";
  // The button sits at 100, 100, so a rectangle at 101, 101 shows the pressed look: the face moves
  // one pixel right and down and keeps its size.
  EXPECT_TRUE(HAS(RENDERLOG(b), "BACKEND_RECTEX", {101, 101, 80, 30, 0xFF000000, 0, 1, 255})) << "drawn pressed";
  POINTER(121, 111, 0);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(b), 1);
  EXPECT_EQ(CALLS, 1);
  EXPECT_FALSE(D(b)->PRESSED || D(b)->POINTERHELD);
  EXPECT_EQ(GUI_GETFOCUS(), b) << "a press focuses it";
  KEY(SCANCODE_ENTER, true);
  KEY(SCANCODE_ENTER, true);
  KEY(SCANCODE_ENTER, false);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(b), 2) << "Enter reports once per press";
}

TEST_F(GraphicShapeInputTest, HeldEnterTogglesACheckBoxOnce) {
  WIDGET_STRUCT_* c = CONTROL(GRAPHICSHAPEKIND_CHECKBOX, 10, 10, 100, 20);
  GUI_SETFOCUS(c);
  // Four frames with the key down are one press, so the box goes from 0 to -1 once; toggling on
  // each frame would bring it back to 0.
  for (int i = 0; i < 4; ++i) KEY(SCANCODE_ENTER, true);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(c), -1) << "a checked box reads -1";
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(c), 1);
  KEY(SCANCODE_ENTER, false);
  KEY(SCANCODE_ENTER, true);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(c), 0);
  CLICK(20, 20);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(c), -1);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(c), 3);
  // A value set by the program is brought to the same form as a user's toggle, so 5 is stored as
  // -1. The count stays at the three user changes: Enter, Enter again and the click.
  GRAPHICSHAPE_SETVALUE(c, 5);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(c), -1);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(c), 3) << "program changes never report";
}

TEST_F(GraphicShapeInputTest, ListRowsFromThePointer) {
  WIDGET_STRUCT_* l = CONTROL(GRAPHICSHAPEKIND_LISTBOX, 200, 100, 80, 100, {"a", "b", "c", "d"});
  struct Case { int64_t dy, item; int64_t changes; };
  // Four items in 100 pixels give rows of 25: offset 24 is still row 0, 25 begins row 1, and 99
  // gives 4 x 99 / 100 = 3. The changes column is a running total, so clicking row 3 again at 99
  // leaves it at 2.
  const Case cases[] = {{0, 0, 0}, {24, 0, 0}, {25, 1, 1}, {75, 3, 2}, {99, 3, 2}, {50, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    CLICK(210, 100 + c.dy);
    EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(l), c.item);
    EXPECT_EQ(GRAPHICSHAPE_GETVALUE(l), c.item);
    EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(l), c.changes) << "the selected row again reports nothing";
  }
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDITEM(l), "c");
  KEY(SCANCODE_UP, true);
  KEY(SCANCODE_UP, true);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(l), 1) << "one step per press";
  KEY(SCANCODE_UP, false);
  KEY(SCANCODE_DOWN, true);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(l), 2);
  KEY(SCANCODE_DOWN, false);
}

TEST_F(GraphicShapeInputTest, WheelMovesTheChoice) {
  WIDGET_STRUCT_* c = CONTROL(GRAPHICSHAPEKIND_COMBOBOX, 10, 10, 100, 20, {"a", "b", "c", "d"});
  GRAPHICSHAPE_SETVALUE(c, 2);
  // A positive wheel step moves towards the first item, here from 2 to 1, and a negative one
  // towards the last. The step that is clamped at 3 changes nothing, so the total stays at three
  // reports.
  POINTER(20, 15, 0, +1);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(c), 1);
  POINTER(20, 15, 0, -1);
  POINTER(20, 15, 0, -1);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(c), 3);
  POINTER(20, 15, 0, -1);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(c), 3) << "clamped to the last item";
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(c), 3);
  POINTER(500, 500, 0, +1);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(c), 3) << "the wheel acts only inside";

  // The width is 101 so that the columns run from 0 to 100 and match the level's values one for
  // one: column 50 at x 350 gives 50.
  WIDGET_STRUCT_* level = CONTROL(GRAPHICSHAPEKIND_LEVEL, 300, 10, 101, 20);
  // The level's first and last columns are its ends.
  CLICK(400, 15);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(level), 100);
  CLICK(300, 15);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(level), 0);
  CLICK(350, 15);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(level), 50);
  // On a level a positive wheel step raises the value, the reverse of a list's index, and counts
  // 5: two steps take 50 to 60. Twenty more would reach 160 and are clamped to 100.
  POINTER(350, 15, 0, +2);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(level), 60);
  POINTER(350, 15, 0, +20);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(level), 100);
}

TEST_F(GraphicShapeInputTest, CalendarDays) {
  WIDGET_STRUCT_* c = CONTROL(GRAPHICSHAPEKIND_CALENDAR, 100, 100, 140, 72);
  struct Case { int64_t dx, dy, day; };
  // Seven columns of 20 pixels start 12 pixels down. Offset 20, 24 lies in the second column of
  // the second row, so 7 + 1 + 1 = 9. The bottom right corner stops at 31, and a click above the
  // rows gives 1 even though 7 was chosen before.
  const Case cases[] = {{0, 12, 1}, {139, 71, 31}, {20, 24, 9}, {139, 12, 7}, {0, 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dy);
    CLICK(100 + k.dx, 100 + k.dy);
    EXPECT_EQ(GRAPHICSHAPE_GETVALUE(c), k.day);
  }
  // A negative wheel step moves to later days; forty of them from day 1 run past the month's end
  // and stop at 31.
  POINTER(150, 150, 0, -40);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(c), 31);
  GRAPHICSHAPE_SETVALUE(c, 0);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(c), 1);
}

TEST_F(GraphicShapeInputTest, SetValueByKind) {
  struct Case { const char* what; int64_t kind, value, stored; };
  const Case cases[] = {
      {"a level below its range", GRAPHICSHAPEKIND_LEVEL, -1, 0},
      {"a level at its floor", GRAPHICSHAPEKIND_LEVEL, 0, 0},
      {"a level at its ceiling", GRAPHICSHAPEKIND_LEVEL, 100, 100},
      {"a level above its range", GRAPHICSHAPEKIND_LEVEL, 101, 100},
      {"a trend level at its floor", GRAPHICSHAPEKIND_TRENDLEVEL, 0, 0},
      {"a trend level above its range", GRAPHICSHAPEKIND_TRENDLEVEL, 101, 100},
      {"a check box set by any non-zero value", GRAPHICSHAPEKIND_CHECKBOX, 2, -1},
      {"a check box cleared", GRAPHICSHAPEKIND_CHECKBOX, 0, 0},
      {"a calendar below its first day", GRAPHICSHAPEKIND_CALENDAR, 0, 1},
      {"a calendar on its last day", GRAPHICSHAPEKIND_CALENDAR, 31, 31},
      {"a calendar past its last day", GRAPHICSHAPEKIND_CALENDAR, 32, 31},
      {"a push button's counter as given", GRAPHICSHAPEKIND_BUTTON, 500, 500},
  };
  // The change count is checked along with the stored value, since a clamped or converted value
  // set by the program must not be reported either. Removing the shape leaves the place and the
  // name free for the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* s = CONTROL(c.kind, 10, 10, 50, 50);
    GRAPHICSHAPE_SETVALUE(s, c.value);
    EXPECT_EQ(GRAPHICSHAPE_GETVALUE(s), c.stored);
    EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(s), 0);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(s));
  }
}

TEST_F(GraphicShapeInputTest, SetValueClampsToTheItems) {
  WIDGET_STRUCT_* l = CONTROL(GRAPHICSHAPEKIND_LISTBOX, 10, 10, 50, 50, {"a", "b", "c"});
  // Index 40 of three items becomes 2, the last one. Once the items are cleared the index is -1
  // but the value reads 0, so a value of 0 alone does not prove that a first item exists.
  GRAPHICSHAPE_SETVALUE(l, 40);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(l), 2);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(l), 2);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(l), 0);
  GRAPHICSHAPE_CLEARITEMS(l);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(l), -1);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(l), 0);
  // Sixteen items are the limit, and the next is refused with false instead of replacing one.
  // Filling an emptied list chooses its first item again.
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(GRAPHICSHAPE_ADDITEM(l, "x"));
  EXPECT_FALSE(GRAPHICSHAPE_ADDITEM(l, "17th"));
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(l), 0) << "the first item is chosen";
}

TEST_F(GraphicShapeInputTest, RadioGroupRows) {
  // With no items the group still has three choices. The first 16 of its 76 pixels lie above the
  // rows, which leaves 60 to divide among them.
  WIDGET_STRUCT_* three = CONTROL(GRAPHICSHAPEKIND_RADIOGROUP, 100, 100, 80, 76);
  CLICK(110, 100 + 16 + 45);  // 3 x 45 / 60 = 2
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(three), 2);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(three), 2);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(three), 1);
  WIDGET_STRUCT_* five = CONTROL(GRAPHICSHAPEKIND_RADIOGROUP, 300, 100, 80, 76, {"a", "b", "c", "d", "e"});
  CLICK(310, 100 + 16 + 50);  // 5 x 50 / 60 = 4
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(five), 4);
  // The pointer rows follow the number of items while the drawing stays at three buttons, so a
  // click can choose index 4 although no fifth button is shown.
  int64_t circles = 0;
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(RENDERLOG(five), "BACKEND_CIRCLE")) circles += e.ARGS[4] == 0;
  EXPECT_EQ(circles, 3) << "still three buttons drawn";
}

TEST_F(GraphicShapeInputTest, TypingKeeps256Bytes) {
  WIDGET_STRUCT_* t = CONTROL(GRAPHICSHAPEKIND_LABELFIELD, 10, 10, 200, 24);
  // Empties the caption that CONTROL gives each shape, as its bytes would otherwise count towards
  // the limit.
  GRAPHICSHAPE_SETTEXT(t, "");
  GUI_SETFOCUS(t);
  // Text typed within one frame is taken as one change however long it is: 300 bytes arrive, 256
  // are kept and the count goes up by one. Emptying the mock afterwards keeps later frames from
  // typing it again.
  INPUT_MOCKTEXT(std::string(300, 'k'));
  GUIFIXTUREFRAME();
  INPUT_MOCKTEXT("");
  EXPECT_EQ(GRAPHICSHAPE_GETTEXT(t), std::string(256, 'k'));
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(t), 1);
  INPUT_MOCKTEXT("more");
  GUIFIXTUREFRAME();
  INPUT_MOCKTEXT("");
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(t), 1) << "full: nothing more is taken";
  // Backspace held over two frames removes one byte, 256 to 255, as it acts once per press like
  // the other keys.
  KEY(SCANCODE_BACKSPACE, true);
  KEY(SCANCODE_BACKSPACE, true);
  EXPECT_EQ(GRAPHICSHAPE_GETTEXT(t).size(), 255u);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(t), 2);
}

// What is already in the field counts against the 256 bytes typing may fill.
TEST_F(GraphicShapeInputTest, TypingOntoTextFillsTo256Bytes) {
  struct Case { const char* what; std::string before, typed, after; int64_t changes; };
  // The room left is 256 less what is held: two bytes leave 254 of the 300 typed, and 255 leave
  // one, so "xy" adds only its "x". Input of which nothing fits reports no change.
  const Case cases[] = {
      {"two bytes held, three hundred typed", "ab", std::string(300, 'k'), "ab" + std::string(254, 'k'), 1},
      {"one byte short of the limit", std::string(255, 'a'), "xy", std::string(255, 'a') + "x", 1},
      {"at the limit nothing is taken", std::string(256, 'a'), "z", std::string(256, 'a'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* t = CONTROL(GRAPHICSHAPEKIND_TEXTFIELD, 10, 10, 200, 24);
    GRAPHICSHAPE_SETTEXT(t, c.before);
    GUI_SETFOCUS(t);
    INPUT_MOCKTEXT(c.typed);
    GUIFIXTUREFRAME();
    INPUT_MOCKTEXT("");
    EXPECT_EQ(GRAPHICSHAPE_GETTEXT(t), c.after);
    EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(t), c.changes);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(t));
  }
}

// Unlike a push button, a rectangle counts on the press itself, and its value is the number of
// presses: three clicks and one press that is never released make 4.
TEST_F(GraphicShapeInputTest, InteractiveRectangleCountsEachPress) {
  WIDGET_STRUCT_* r = CONTROL(GRAPHICSHAPEKIND_RECTANGLE, 10, 10, 50, 50);
  for (int i = 0; i < 3; ++i) CLICK(20, 20);
  POINTER(20, 20, 1);
  POINTER(20, 20, 1);
  EXPECT_EQ(GRAPHICSHAPE_GETVALUE(r), 4) << "a held press counts once";
  EXPECT_EQ(CALLS, 4);
}

TEST_F(GraphicShapeInputTest, DropDownChoosesAndReturnsFocus) {
  WIDGET_STRUCT_* c = CONTROL(GRAPHICSHAPEKIND_COMBOBOX, 100, 100, 120, 20, {"one", "two", "three"});
  CLICK(110, 110);
  ASSERT_TRUE(GRAPHICSHAPE_ISDROPDOWNOPEN(c));
  WIDGET_STRUCT_* m = D(c)->DROPDOWN;
  ASSERT_TRUE(MENU_ISMENU(m));
  EXPECT_EQ(m->PARENT, c);
  // The list is a child of the shape, so its place is relative to it: 20 is the shape's own height
  // and puts the list right below.
  EXPECT_EQ(m->Y, 20);
  EXPECT_EQ(GUITEXT_VIEW(m->NAME), "shape_dropdown");
  EXPECT_EQ(MENU_GETITEMCOUNT(m), 3);
  EXPECT_TRUE(MENU_ACTIVATEITEM(m, 2));
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(c), 2);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(c), 1);
  EXPECT_FALSE(GRAPHICSHAPE_ISDROPDOWNOPEN(c));
  EXPECT_EQ(GUI_GETFOCUS(), c);
  // Enter toggles it; the same menu serves again.
  KEY(SCANCODE_ENTER, true);
  EXPECT_TRUE(GRAPHICSHAPE_ISDROPDOWNOPEN(c));
  EXPECT_EQ(D(c)->DROPDOWN, m);
  KEY(SCANCODE_ENTER, false);
  // A click on the shown list's second row chooses it.
  GUI_SYNCHRONIZELAYOUT();
  CLICK(m->ABSX + 10, m->ABSY + m->HEIGHT / 2);
  EXPECT_EQ(GRAPHICSHAPE_GETSELECTEDINDEX(c), 1);
  EXPECT_EQ(GRAPHICSHAPE_GETCHANGECOUNT(c), 2);
  EXPECT_FALSE(GRAPHICSHAPE_ISDROPDOWNOPEN(c));
  KEY(SCANCODE_ENTER, true);
  KEY(SCANCODE_ENTER, false);
  // Removing the menu elsewhere makes the next opening build a new one.
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(m));
  EXPECT_FALSE(GRAPHICSHAPE_ISDROPDOWNOPEN(c));
  KEY(SCANCODE_ENTER, true);
  EXPECT_TRUE(GRAPHICSHAPE_ISDROPDOWNOPEN(c));
  KEY(SCANCODE_ENTER, false);
  // Switching the shape off closes the list but keeps the menu widget, which is still found by
  // name until the shape itself is removed.
  GRAPHICSHAPE_SETINTERACTIVE(c, 0, nullptr);
  EXPECT_FALSE(GRAPHICSHAPE_ISDROPDOWNOPEN(c));
  EXPECT_EQ(GUI_GETFOCUS(), nullptr) << "switching off drops the focus";
  EXPECT_FALSE(c->FOCUSABLE);
  // The menu goes with the shape's subtree.
  EXPECT_NE(GUI_FINDWIDGET("shape_dropdown"), nullptr);
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(c));
  EXPECT_EQ(GUI_FINDWIDGET("shape_dropdown"), nullptr);
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
}

TEST_F(GraphicShapeInputTest, DropDownOpensUpwardOnlyInsideAClippingParent) {
  struct Case { const char* what; bool clips; int64_t shapey; int64_t wanty; };
  // The parent spans 0..199; three items of 20 make a 60-pixel menu (plus
  // the menu's own frame).
  const Case cases[] = {{"no room below, clipping parent", true, 170, -1},
                        {"room below", true, 40, 20},
                        {"no clipping parent", false, 170, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 0, 0, 300, 200, nullptr, GUIFIXTURE_LABEL);
    parent->CLIPCHILDREN = c.clips ? -1 : 0;
    WIDGET_STRUCT_* s = GRAPHICSHAPE_CREATEWITHOPTIONS("combo", 10, c.shapey, 100, 20, OPTIONS(18), "");
    ASSERT_NE(s, nullptr);
    for (const char* item : {"a", "b", "c"}) ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(s, item));
    GRAPHICSHAPE_SETINTERACTIVE(s, -1, nullptr);
    ADD(s);
    GUI_SETPARENT(s, parent);
    GUI_SYNCHRONIZELAYOUT();
    CLICK(20, c.shapey + 5);
    ASSERT_TRUE(GRAPHICSHAPE_ISDROPDOWNOPEN(s));
    const WIDGET_STRUCT_* m = D(s)->DROPDOWN;
    EXPECT_EQ(m->Y, c.wanty < 0 ? -m->HEIGHT : c.wanty);
  }
}

// The edges of that rule inside a clipping parent spanning 0..199, with and
// without client insets: a list that ends exactly at the client area's
// bottom opens below, one pixel more opens it upward; above, it must fit
// with its top exactly on the client area's top, one pixel higher keeps it
// below. Three items make a list too short to reach the top, five one that
// overflows below wherever it has room above.
TEST_F(GraphicShapeInputTest, DropDownOpensUpwardAtThePixelWhereItNoLongerFits) {
  struct Case { const char* what; int64_t items, insettop, insetbottom, y, menus; bool up; };
  // The shape's top is y + menus x the menu's height.
  const Case cases[] = {
      {"ends exactly at the bottom", 3, 0, 0, 180, -1, false},
      {"overflows the bottom by one pixel", 3, 0, 0, 181, -1, true},
      {"ends exactly at the inset bottom", 3, 0, 10, 170, -1, false},
      {"overflows the inset bottom by one pixel", 3, 0, 10, 171, -1, true},
      {"above, one pixel past the top", 5, 0, 0, -1, 1, false},
      {"above, exactly at the top", 5, 0, 0, 0, 1, true},
      {"above, one pixel past the inset top", 5, 10, 0, 9, 1, false},
      {"above, exactly at the inset top", 5, 10, 0, 10, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t menuheight = 0;
    // The first pass opens the list where there is room below, only to measure its height, frame
    // included. The second places the shape from that height, so the edges stay exact if the
    // menu's metrics change.
    for (int pass = 0; pass < 2; ++pass) {
      GUI_RESETFORTEST();
      WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 0, 0, 300, 200, nullptr, GUIFIXTURE_LABEL);
      parent->CLIPCHILDREN = -1;
      const int64_t shapey = pass == 0 ? 20 : c.y + c.menus * menuheight;
      WIDGET_STRUCT_* s = GRAPHICSHAPE_CREATEWITHOPTIONS("combo", 10, shapey, 100, 20, OPTIONS(18), "");
      ASSERT_NE(s, nullptr);
      for (int64_t i = 0; i < c.items; ++i) ASSERT_TRUE(GRAPHICSHAPE_ADDITEM(s, std::string(1, static_cast<char>('a' + i))));
      GRAPHICSHAPE_SETINTERACTIVE(s, -1, nullptr);
      ADD(s);
      GUI_SETPARENT(s, parent);
      GUI_SYNCHRONIZELAYOUT();
      parent->CLIENTINSETS[1] = c.insettop;
      parent->CLIENTINSETS[3] = c.insetbottom;
      CLICK(20, shapey + 5);
      ASSERT_TRUE(GRAPHICSHAPE_ISDROPDOWNOPEN(s));
      const WIDGET_STRUCT_* m = D(s)->DROPDOWN;
      if (pass == 0) {
        menuheight = m->HEIGHT;
        ASSERT_EQ(m->Y, 20) << "room below";
        continue;
      }
      // The shape's place was worked out from the first pass's height; a different height now
      // would move the case off its edge pixel and make the next check meaningless.
      ASSERT_EQ(m->HEIGHT, menuheight);
      EXPECT_EQ(m->Y, c.up ? -m->HEIGHT : 20) << "shape at " << shapey << ", list " << menuheight << " high";
    }
  }
}

// Every road that reports a change, with a change procedure that removes
// the shape: nothing may touch the freed record afterwards (ASan).
TEST_F(GraphicShapeInputTest, ChangeProcedureMayRemoveTheShape) {
  // The braces in the table tie each item list's backing array to the lifetime of cases. A Case
  // copied somewhere that outlives the table would keep a list pointing at a dead array.
  struct Case { const char* what; int64_t kind; std::initializer_list<const char*> items; void (*drive)(); };
  const Case cases[] = {
      {"push-button click", GRAPHICSHAPEKIND_BUTTON, {}, [] { CLICK(20, 20); }},
      {"push-button Enter", GRAPHICSHAPEKIND_BUTTON, {}, [] { KEY(SCANCODE_ENTER, true); }},
      {"check-box Enter", GRAPHICSHAPEKIND_CHECKBOX, {}, [] { KEY(SCANCODE_ENTER, true); }},
      {"press on a rectangle", GRAPHICSHAPEKIND_RECTANGLE, {}, [] { CLICK(20, 20); }},
      {"list click", GRAPHICSHAPEKIND_LISTBOX, {"a", "b"}, [] { CLICK(20, 40); }},
      {"wheel", GRAPHICSHAPEKIND_LISTBOX, {"a", "b"}, [] { POINTER(20, 20, 0, -1); }},
      {"arrow key", GRAPHICSHAPEKIND_LISTBOX, {"a", "b"}, [] { KEY(SCANCODE_DOWN, true); }},
      {"typing", GRAPHICSHAPEKIND_TEXTFIELD, {}, [] {
         INPUT_MOCKTEXT("x");
         GUIFIXTUREFRAME();
         INPUT_MOCKTEXT("");
       }},
      {"drop-down choice", GRAPHICSHAPEKIND_COMBOBOX, {"a", "b"}, [] {
         CLICK(20, 20);
         // The lambda captures nothing, so that it converts to a function pointer, and must find
         // the shape by name. A failed ASSERT here leaves only the lambda; the checks after the
         // drive still run.
         WIDGET_STRUCT_* s = GUI_FINDWIDGET("shape");
         ASSERT_TRUE(s && GRAPHICSHAPE_ISDROPDOWNOPEN(s));
         EXPECT_TRUE(MENU_ACTIVATEITEM(GRAPHICSHAPE_DATA(s)->DROPDOWN, 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    // A key or button left down by the previous case would not count as a new press, so input
    // starts afresh with the pointer parked outside the shape.
    INPUT_RESETFORTEST();
    INPUT_MOCKMOUSE(-1, -1, 0, 0);
    CALLS = 0;
    WIDGET_STRUCT_* s = CONTROL(c.kind, 10, 10, 60, 60, c.items, REMOVESHAPE);
    GUI_SETFOCUS(s);
    c.drive();
    EXPECT_EQ(CALLS, 1);
    EXPECT_EQ(REMOVED, s);
    EXPECT_EQ(GUI_FINDWIDGET("shape"), nullptr);
    EXPECT_EQ(GUI_FINDWIDGET("shape_dropdown"), nullptr);
    // One more frame after the removal gives focus, pointer or menu handling the chance to touch
    // the shape if anything still refers to it.
    GUIFIXTUREFRAME();
    INPUT_MOCKKEY(SCANCODE_ENTER, 0);
    INPUT_MOCKKEY(SCANCODE_DOWN, 0);
  }
}

}  // namespace
