// The combo box on scripted frames and the fake clock: presses and releases
// on the field, the button and the list, Escape and Enter against the
// dialog's actions, type-ahead, placement of the list, the wheel, the edit
// field's keys and limits, and a change procedure that removes the box.
#include <algorithm>
#include <memory>
#include <string>

#include "gui/core/update.h"
#include "platform/drawrecord.h"
#include "gui/extra/comboboxinternal.h"
#include "gui/extra/comboboxfixture.h"

namespace {

// Pointer positions and expected edges are computed from the fixture's box, so a change of its
// geometry moves the scripted input and the expected values together.
constexpr int64_t INPUTBX = COMBOFIXTURE_X, INPUTBY = COMBOFIXTURE_Y, INPUTBW = COMBOFIXTURE_WIDTH, INPUTBH = COMBOFIXTURE_HEIGHT;

// Each test scripts input with FRAME, CLICK, KEY or TYPE, which run whole GUI frames, and then
// reads the result through the getters or straight from the box's record with D(w). ONCHANGE is
// handed over as a plain function pointer and has no test object to write to, so what it counts
// and how it behaves are static members shared by the whole class.
class ComboBoxInputTest : public ComboBoxFixture {
 protected:
  void SetUp() override {
    ComboBoxFixture::SetUp();
    // Statics outlive the test object. Without this reset, a count or a pending removal from one
    // test would act in the next.
    CHANGES = 0;
    REMOVEONCHANGE = false;
  }
  // A registered, focused box.
  static WIDGET_STRUCT_* BOX(int64_t style, std::initializer_list<const char*> items, int64_t y = INPUTBY) {
    // Every box made here reports its changes to ONCHANGE. The focus is set as well because KEY
    // and TYPE name no widget and keep the pointer off the box.
    WIDGET_STRUCT_* w = MAKEBOX(style, items, y, INPUTBH, ONCHANGE);
    GUI_SETFOCUS(w);
    return w;
  }
  // The mock state is set before the frame runs, so that this frame sees it. The tests pass 1 for
  // a held button and 0 for a released one.
  static void FRAME(int64_t x, int64_t y, int64_t buttons, int64_t wheel = 0) {
    INPUT_MOCKMOUSE(x, y, buttons, wheel);
    GUIFIXTUREFRAME();
  }
  // A click takes two frames, because a press and a release are changes between one frame and the
  // next. The two positions may differ, which is how a test presses on one row and lets go on
  // another.
  static void CLICK(int64_t px, int64_t py, int64_t rx, int64_t ry) {
    FRAME(px, py, 1);
    FRAME(rx, ry, 0);
  }
  // The pointer sits at -1, -1 with no button down, so the key is the only input that can act on
  // the box in this frame.
  static void KEY(int64_t scancode) {
    INPUT_MOCKKEYPRESS(scancode, 0);
    FRAME(-1, -1, 0);
  }
  // The whole string arrives in one frame, so the box handles "abc" as one edit with one call of
  // ONCHANGE.
  static void TYPE(const std::string& text) {
    INPUT_MOCKTEXT(text);
    FRAME(-1, -1, 0);
  }
  // The middle of list row i below a box at BY.
  static int64_t ROWY(int64_t i) { return INPUTBY + INPUTBH + 1 + 18 * i + 9; }
  static inline int64_t CHANGES = 0;
  static inline bool REMOVEONCHANGE = false;
  // Nothing reads w after the removal, since the record may be gone by then. The count is raised
  // first so that a removing call is counted too.
  static void ONCHANGE(WIDGET_STRUCT_* w) {
    CHANGES += 1;
    if (REMOVEONCHANGE) { EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w)); }
  }
};

TEST_F(ComboBoxInputTest, PressAndReleaseDecisions) {
  // A chosen of -1 means no item. The dropdowns column counts openings by the user: rows that
  // start open were opened by COMBOBOX_SETOPEN and expect 0, so that call must not raise the
  // count.
  struct Case { const char* what; int64_t style; bool open; int64_t px, py, rx, ry; bool openafter; int64_t chosen, dropdowns; };
  // The value 400 serves as both x and y of a point off the box and its list. The button point
  // lies 5 pixels inside the right edge, the edit point 20 pixels inside the left one.
  const int64_t field = INPUTBY + 10, outside = 400, button = INPUTBX + INPUTBW - 5, edit = INPUTBX + 20;
  const Case cases[] = {
      {"closed style 2 field opens",           2, false, edit,   field,   edit,   field,   true,  -1, 1},
      {"closed style 2 released outside",      2, false, edit,   field,   outside, outside, false, -1, 0},
      {"closed style 0 button opens",          0, false, button, field,   button, field,   true,  -1, 1},
      {"closed style 0 edit area opens not",   0, false, edit,   field,   edit,   field,   false, -1, 0},
      {"open: row 3 released on row 5",        2, true,  edit,   ROWY(3), edit,   ROWY(1), true,  -1, 0},
      {"open: row 2 chosen",                   2, true,  edit,   ROWY(2), edit,   ROWY(2), false, 2,  0},
      {"open: a press outside closes",         2, true,  outside, outside, outside, outside, false, -1, 0},
      {"open: the field closes",               2, true,  edit,   field,   edit,   field,   false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty GUI keeps the previous case's box, focus and open list out of this
    // one.
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(c.style, {"a", "b", "c", "d", "e", "f"});
    if (c.open) {
      ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
    }
    CLICK(c.px, c.py, c.rx, c.ry);
    EXPECT_EQ(COMBOBOX_ISOPEN(w), c.openafter);
    EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), c.chosen);
    EXPECT_EQ(COMBOBOX_GETDROPDOWNCOUNT(w), c.dropdowns);
    // Choosing a row is one activation, so the expected count follows from the chosen index.
    // Opening, closing or pressing elsewhere must leave it at 0.
    EXPECT_EQ(COMBOBOX_GETACTIVATIONCOUNT(w), c.chosen >= 0 ? 1 : 0);
    // The release has to clear the remembered button even when it lands off the box, or the
    // following press would not be seen as a new one.
    EXPECT_EQ(D(w)->POINTERDOWN, 0);
  }
}

// The press on row 3 released on row 5 of the 4-row list scrolled to show
// rows 2..5 chooses nothing and leaves the list open.
TEST_F(ComboBoxInputTest, PressOnOneRowReleasedOnAnother) {
  WIDGET_STRUCT_* w = BOX(2, {"a", "b", "c", "d", "e", "f"});
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  // Six items in four rows allow a top index of at most 6 - 4 = 2, so this is the list scrolled to
  // its end.
  D(w)->TOPINDEX = 2;
  // The target of a row is its item index, not its place on the screen: screen row 1 gives 2 + 1 =
  // 3 and screen row 3 gives 2 + 3 = 5.
  EXPECT_EQ(COMBOBOX_POINTERTARGET(w, D(w), INPUTBX + 20, ROWY(1)), 3);
  EXPECT_EQ(COMBOBOX_POINTERTARGET(w, D(w), INPUTBX + 20, ROWY(3)), 5);
  CLICK(INPUTBX + 20, ROWY(1), INPUTBX + 20, ROWY(3));
  EXPECT_TRUE(COMBOBOX_ISOPEN(w));
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), -1);
  EXPECT_EQ(COMBOBOX_GETACTIVATIONCOUNT(w), 0);
}

// The two buttons count their activations, which shows whether a key the combo box should keep for
// itself leaked through to the dialog. The key sequence matters: every step relies on the open
// state and highlight left by the one before.
TEST_F(ComboBoxInputTest, EscapeAndEnterAgainstTheDialogActions) {
  WIDGET_STRUCT_* cancel = GUIFIXTUREMAKE("cancel", 0, 0, 40, 20, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* accept = GUIFIXTUREMAKE("accept", 50, 0, 40, 20, nullptr, GUIFIXTURE_BUTTON);
  ASSERT_TRUE(GUI_SETCANCELACTION(cancel, -1));
  ASSERT_TRUE(GUI_SETDEFAULTACTION(accept, -1));
  WIDGET_STRUCT_* w = BOX(2, {"a", "b", "c"});

  KEY(SCANCODE_ENTER);
  EXPECT_TRUE(COMBOBOX_ISOPEN(w)) << "Enter opens a closed list";
  EXPECT_EQ(COMBOBOX_GETDROPDOWNCOUNT(w), 1);
  KEY(SCANCODE_DOWN);  // Down moves the highlight
  // One Down reaches row 1, so the highlight stood on row 0 when the list opened with nothing
  // chosen. Only PENDINGINDEX moves; the selection stays at -1 until Enter.
  EXPECT_EQ(D(w)->PENDINGINDEX, 1);
  KEY(SCANCODE_ESCAPE);
  EXPECT_FALSE(COMBOBOX_ISOPEN(w)) << "Escape closes the open list";
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), -1) << "without choosing";
  EXPECT_EQ(GUIFIXTUREDATAOF(cancel)->ACTIVATIONS, 0) << "and the dialog's cancel action is not reached";
  // The same opening and move again, this time ended with Enter, so the pending row 1 becomes the
  // selection instead of being thrown away.
  KEY(SCANCODE_ENTER);
  KEY(SCANCODE_DOWN);
  KEY(SCANCODE_ENTER);
  EXPECT_FALSE(COMBOBOX_ISOPEN(w));
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), 1) << "Enter again chooses the highlighted row";
  EXPECT_EQ(GUIFIXTUREDATAOF(accept)->ACTIVATIONS, 0) << "Enter never reaches the default action";
  KEY(SCANCODE_ESCAPE);
  EXPECT_EQ(GUIFIXTUREDATAOF(cancel)->ACTIVATIONS, 1) << "with the list closed, Escape is the dialog's";

  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 1));
  // Read after the style change, so that the check is about Enter alone and not about what
  // COMBOBOX_SETSTYLE does to the choice.
  const int64_t before = COMBOBOX_GETSELECTEDINDEX(w);
  KEY(SCANCODE_ENTER);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), before) << "Enter in style 1 does nothing";
  EXPECT_EQ(GUIFIXTUREDATAOF(accept)->ACTIVATIONS, 0);
}

TEST_F(ComboBoxInputTest, TypeAhead) {
  // The chosen text is what the box must show right after this step, so each keystroke is checked
  // and not just the last. The time is in seconds of the day.
  struct Step { const char* typed; double at; const char* chosen; };
  struct Case { const char* what; std::vector<Step> steps; };
  // Letters no more than one second apart form one prefix: "b" then "e" after 0.5 s is "be" and
  // finds Berry. After 1.5 s the "e" stands alone, matches nothing and leaves Banana. Repeating
  // the same letter steps through the items that begin with it and wraps round. Across midnight
  // the gap is 0.3 - 86399.8 + 86400 = 0.5 s, so the prefix goes on.
  const Case cases[] = {
      {"b b b within a second each", {{"b", 10.0, "Banana"}, {"b", 10.8, "Berry"}, {"b", 11.6, "Banana"}}},
      {"b e within a second",        {{"b", 10.0, "Banana"}, {"e", 10.5, "Berry"}}},
      {"capital letters fold",       {{"B", 10.0, "Banana"}, {"E", 10.5, "Berry"}}},
      {"a pause starts a new prefix", {{"b", 10.0, "Banana"}, {"e", 11.5, "Banana"}, {"c", 13.0, "Cherry"}}},
      {"exactly one second continues", {{"b", 10.0, "Banana"}, {"e", 11.0, "Berry"}}},
      {"across midnight continues",  {{"b", 86399.8, "Banana"}, {"e", 0.3, "Berry"}}},
      {"no match keeps the choice",  {{"c", 10.0, "Cherry"}, {"z", 12.0, "Cherry"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(2, {"Apple", "Banana", "Berry", "Cherry"});
    for (const Step& s : c.steps) {
      // The clock is set by hand before the frame, so the gap between letters does not depend on
      // how fast the test runs.
      FAKECLOCK::NOW = s.at;
      TYPE(s.typed);
      EXPECT_EQ(COMBOBOX_GETTEXT(w), s.chosen) << s.typed << " at " << s.at;
    }
  }
}

// While the list is open, type-ahead only proposes a row. The two letters arrive in one frame and
// form the prefix "ch", which finds Cherry at index 3; neither the selection nor the activation
// count may move.
TEST_F(ComboBoxInputTest, TypeAheadInAnOpenListMovesTheHighlight) {
  WIDGET_STRUCT_* w = BOX(2, {"Apple", "Banana", "Berry", "Cherry"});
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  FAKECLOCK::NOW = 10.0;
  TYPE("ch");
  EXPECT_EQ(D(w)->PENDINGINDEX, 3);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), -1);
  EXPECT_EQ(COMBOBOX_GETACTIVATIONCOUNT(w), 0);
}

// The list goes directly under the field if it fits there, else directly above, else below after
// all. For the 22-pixel box, y 624 gives 624 + 22 + 74 = 720, which still fits. At y 640 the end
// would be 736, so the list moves up to 640 - 74 = 566.
TEST_F(ComboBoxInputTest, ListPlacement) {
  struct Case { const char* what; int64_t y; int64_t top; };
  // The list of 4 rows is 74 high; the drawing area is 720 high.
  const Case cases[] = {
      {"room below",                  100, 122},
      {"ends exactly at the bottom",  624, 646},
      {"too low, fits above",         640, 566},
      {"fits neither way, below",     60,  82},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(2, {"a", "b", "c", "d", "e"}, c.y);
    // With the normal height a box at 60 has room below, so this case stretches the box to leave
    // no room on either side. The list then starts at 60 + 600 = 660, just as if it fitted.
    if (c.y == 60) {
      // A tall box near the top: 660 + 74 ends below 720, and 60 - 74 < 0.
      w->HEIGHT = 600;
      GUI_SYNCHRONIZELAYOUT();
      EXPECT_EQ(COMBOBOX_POPUPTOP(w, D(w)), 660);
      continue;
    }
    // Five items still give a height of 4 * 18 + 2 = 74, because the list shows four rows at most
    // here.
    EXPECT_EQ(COMBOBOX_POPUPHEIGHT(D(w), w), 74);
    EXPECT_EQ(COMBOBOX_POPUPTOP(w, D(w)), c.top);
  }
}

TEST_F(ComboBoxInputTest, WheelKeepsTheTopIndexInRange) {
  // A negative wheel value scrolls down, one row for each unit. The largest top index is the item
  // count less the visible rows: 10 - 4 = 6 for the open list and 10 - 3 = 7 for the simple box.
  struct Case { const char* what; int64_t style, height, wheel, top; };
  // Ten items: 4 rows of the open list (top 0..6), 3 rows of the 74-pixel
  // simple box (top 0..7).
  const Case cases[] = {
      {"open list, down three rows",  2, INPUTBH, -3,    3},
      {"open list, far down clamps",  2, INPUTBH, -1000, 6},
      {"open list, up clamps at 0",   2, INPUTBH, +500,  0},
      {"style 1, down two rows",      1, 74, -2,    2},
      {"style 1, far down clamps",    1, 74, -256,  7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(c.style, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // BOX makes every box with the fixture's height, so the simple style gets its three rows here,
    // before the layout is brought up to date and the pointer is aimed.
    w->HEIGHT = c.height;
    GUI_SYNCHRONIZELAYOUT();
    if (c.style == 2) {
      ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
    }
    // The pointer has to be over the rows: on screen row 1 of the dropped list, or 30 pixels down
    // in the simple box, inside its first row, which starts at 19.
    FRAME(INPUTBX + 10, c.style == 2 ? ROWY(1) : INPUTBY + 30, 0, c.wheel);
    EXPECT_EQ(D(w)->TOPINDEX, c.top);
    EXPECT_GE(D(w)->TOPINDEX, 0);
    EXPECT_LE(D(w)->TOPINDEX, COMBOBOX_GETITEMCOUNT(w) - COMBOBOX_VISIBLEROWS(D(w), w));
  }
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* closed = BOX(2, {"0", "1", "2", "3", "4", "5"});
  FRAME(INPUTBX + 10, INPUTBY + 5, 0, -3);
  EXPECT_EQ(D(closed)->TOPINDEX, 0) << "a closed drop-down ignores the wheel";
}

// CARET is a byte offset into the edit text, and the steps build on each other: each expected text
// comes from the caret left by the step before.
TEST_F(ComboBoxInputTest, EditFieldKeys) {
  WIDGET_STRUCT_* w = BOX(0, {"first", "second"});
  TYPE("abc");
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "abc");
  EXPECT_EQ(D(w)->CARET, 3);
  // Left moves the caret from 3 to 2, between "b" and "c", so the next text goes into the middle
  // and not at the end.
  KEY(SCANCODE_LEFT);
  TYPE("X\x1f\t");
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "abXc") << "typed at the caret, byte 31 and the tab dropped";
  EXPECT_EQ(D(w)->CARET, 3);
  // Backspace takes the byte before the caret and moves it back, from 3 to 2. Delete then takes
  // the byte after the caret, the "c", and leaves the caret where it is.
  KEY(SCANCODE_BACKSPACE);
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "abc");
  EXPECT_EQ(D(w)->CARET, 2);
  KEY(SCANCODE_DELETE);
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "ab");
  EXPECT_EQ(D(w)->CARET, 2);
  // The four changes are "abc", "X", Backspace and Delete. Left alters no text and does not count,
  // nor is any edit an activation.
  EXPECT_EQ(CHANGES, 4);
  EXPECT_EQ(COMBOBOX_GETACTIVATIONCOUNT(w), 0);
  // These two bytes are one character in UTF-8, but the field works in bytes, so Backspace takes
  // the second and leaves the first.
  TYPE("\xC3\xA9");
  KEY(SCANCODE_BACKSPACE);
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "ab\xC3") << "Backspace removes one byte";

  // Home with the list closed moves the caret and then chooses the first
  // item, whose text replaces the edit text with the caret at its end.
  KEY(SCANCODE_HOME);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), 0);
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "first");
  EXPECT_EQ(D(w)->CARET, 5);
  TYPE(" ");
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "first ") << "a space, byte 32, is text";
}

TEST_F(ComboBoxInputTest, TypedTextPastTheLimitIsDroppedWhole) {
  WIDGET_STRUCT_* w = BOX(0, {});
  // The text starts two bytes short of the limit, so "abc" is refused as a whole and "ab" fills it
  // exactly; the limit itself is allowed. CHANGES still being 0 afterwards also shows that
  // COMBOBOX_SETTEXT does not call ONCHANGE.
  ASSERT_TRUE(COMBOBOX_SETTEXT(w, std::string(COMBOBOX_TEXTBUDGET - 2, 'x')));
  TYPE("abc");
  EXPECT_EQ(D(w)->EDITTEXT.LENGTH, COMBOBOX_TEXTBUDGET - 2) << "three bytes would pass the limit: none go in";
  EXPECT_EQ(CHANGES, 0);
  TYPE("ab");
  EXPECT_EQ(D(w)->EDITTEXT.LENGTH, COMBOBOX_TEXTBUDGET);
}

TEST_F(ComboBoxInputTest, ActivateOpensAndCloses) {
  WIDGET_STRUCT_* w = BOX(2, {"a"});
  // Activation toggles a drop-down. The opening raises the drop-down count like a click does, and
  // the closing does not.
  COMBOBOX_ACTIVATE(w);
  EXPECT_TRUE(COMBOBOX_ISOPEN(w));
  EXPECT_EQ(COMBOBOX_GETDROPDOWNCOUNT(w), 1);
  COMBOBOX_ACTIVATE(w);
  EXPECT_FALSE(COMBOBOX_ISOPEN(w));
  ASSERT_TRUE(COMBOBOX_SETSTYLE(w, 1));
  COMBOBOX_ACTIVATE(w);
  EXPECT_EQ(COMBOBOX_GETDROPDOWNCOUNT(w), 1) << "style 1 does nothing";
  // A widget of another kind, or none, is left alone.
  const auto zeros = std::make_unique<unsigned char[]>(sizeof(COMBOBOXDATA));
  // This widget carries none of the combo box's procedures, yet its DATA is large enough for a
  // COMBOBOXDATA. If a call took it for a combo box, its writes would land in the zeroed block and
  // show in the last check instead of corrupting memory.
  WIDGET_STRUCT_ other{};
  other.DATA = zeros.get();
  COMBOBOX_ACTIVATE(&other);
  COMBOBOX_ACTIVATE(nullptr);
  // Only the two render calls are recorded, so an empty log proves that neither of them drew.
  DRAWRECORD_START();
  COMBOBOX_RENDER(&other);
  COMBOBOX_RENDER(nullptr);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
  EXPECT_TRUE(std::all_of(zeros.get(), zeros.get() + sizeof(COMBOBOXDATA), [](unsigned char b) { return b == 0; }));
}

TEST_F(ComboBoxInputTest, CancelInputForgetsThePress) {
  WIDGET_STRUCT_* w = BOX(2, {"a", "b"});
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  // This is a press without its release, which leaves the box holding item 1 as its press target
  // when the cancel arrives.
  FRAME(INPUTBX + 10, ROWY(1), 1);
  ASSERT_EQ(D(w)->PRESSTARGET, 1);
  COMBOBOX_CANCELINPUT(w);
  EXPECT_FALSE(COMBOBOX_ISOPEN(w));
  EXPECT_EQ(D(w)->PRESSTARGET, COMBOBOXTARGET_NONE);
  // The button is physically still down. Were this cleared as well, a frame with the button held
  // could pass for a fresh press.
  EXPECT_NE(D(w)->POINTERDOWN, 0) << "the held button is still remembered";
  FRAME(INPUTBX + 10, ROWY(1), 0);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), -1) << "its release chooses nothing";
}

// A change procedure that removes the box: every path that calls it out
// must leave the freed record alone (ASan sees any touch).
TEST_F(ComboBoxInputTest, ChangeProcedureThatRemovesTheBox) {
  // A key of 0 or a null typed text means that this case sends none.
  struct Case { const char* what; int64_t style; int64_t key; const char* typed; };
  const Case cases[] = {
      {"typed text in style 0",       0, 0,         "x"},
      {"Backspace in style 0",        0, SCANCODE_BACKSPACE, nullptr},
      {"Delete in style 0",           0, SCANCODE_DELETE, nullptr},
      {"type-ahead choice in style 2", 2, 0,        "b"},
      {"Down in style 2",             2, SCANCODE_DOWN,       nullptr},
      {"Home in style 1",             1, SCANCODE_HOME,      nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(c.style, {"a", "b"});
    if (c.style == 0) {
      ASSERT_TRUE(COMBOBOX_SETTEXT(w, "ab"));
      // With the caret between "a" and "b", both Backspace and Delete have a byte to remove. At
      // either end one of them would change nothing, and ONCHANGE would not run.
      D(w)->CARET = 1;
    }
    // Switched on only once the box is set up, so that the removal happens inside the frame under
    // test.
    REMOVEONCHANGE = true;
    CHANGES = 0;
    if (c.typed) INPUT_MOCKTEXT(c.typed);
    if (c.key) INPUT_MOCKKEYPRESS(c.key, 0);
    // Typed text with a navigation key in the same frame: the edit calls
    // out first, and nothing after it may run on the freed record.
    if (c.typed && c.style == 0) INPUT_MOCKKEYPRESS(SCANCODE_BACKSPACE, 0);
    FRAME(-1, -1, 0);
    // Exactly one call: in the typed case the queued Backspace would have made a second one had
    // the update gone on after the removal.
    EXPECT_EQ(CHANGES, 1);
    // The box is looked up by name because w may not be used any more.
    EXPECT_EQ(GUI_FINDWIDGET("combo"), nullptr);
    REMOVEONCHANGE = false;
  }
  // A choice by pointer on an open list.
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* w = BOX(2, {"a", "b"});
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  REMOVEONCHANGE = true;
  CHANGES = 0;
  // The press frame only records the target. The choice, and with it the removal, comes in the
  // release frame.
  CLICK(INPUTBX + 10, ROWY(1), INPUTBX + 10, ROWY(1));
  EXPECT_EQ(CHANGES, 1);
  EXPECT_EQ(GUI_FINDWIDGET("combo"), nullptr);
}

// A key handler that runs the update pass again updates no combo box.
TEST_F(ComboBoxInputTest, KeyHandlerReenteringTheUpdatePass) {
  WIDGET_STRUCT_* w = BOX(2, {"a", "b", "c"});
  // A lambda without captures is needed for a plain function pointer, so it reaches the box and
  // the result through statics. They are assigned on every run because a static keeps its old
  // value.
  static WIDGET_STRUCT_* box;
  static int64_t depthseen;
  box = w;
  depthseen = 0;
  ASSERT_TRUE(COMBOBOX_SETKEYDOWNHANDLER(w, [](WIDGET_STRUCT_*, int64_t*, int64_t*) {
    depthseen = COMBOBOX_KEY_EVENT_DEPTH;
    COMBOBOX_UPDATE(box);  // would choose item 0 on Down if it ran
  }));
  // The depth is raised to 1 around the handler, and the nested COMBOBOX_UPDATE must return
  // without acting. It has to be back at 0 afterwards, or later update passes would be shut out
  // too.
  KEY(SCANCODE_DOWN);
  EXPECT_EQ(depthseen, 1);
  EXPECT_EQ(COMBOBOX_GETACTIVATIONCOUNT(w), 1) << "only the outer update chose";
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), 0);
  EXPECT_EQ(COMBOBOX_KEY_EVENT_DEPTH, 0);
}

// The handler gets the key by pointer, and the box acts on whatever value is left there; 0 means
// there is no key to act on.
TEST_F(ComboBoxInputTest, KeyHandlerRemapsAndSwallows) {
  WIDGET_STRUCT_* w = BOX(2, {"a", "b", "c"});
  ASSERT_TRUE(COMBOBOX_SETKEYDOWNHANDLER(w, [](WIDGET_STRUCT_*, int64_t* key, int64_t*) {
    if (*key == 79) *key = 0;             // End swallowed
    if (*key == 72) *key = 80;            // Up becomes Down
  }));
  // With nothing chosen, the remapped key acts as Down and picks item 0. End would then pick item
  // 2, so a selection still at 0 shows that it was swallowed.
  KEY(SCANCODE_UP);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), 0);
  KEY(SCANCODE_END);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), 0);
}

// An editable drop-down's edit line ends where its button begins: the
// button's first column and last column are the button's, the column
// before it the edit line's; a box that is not editable is all button.
TEST_F(ComboBoxInputTest, PointerTargetsOfTheDropDownStyles) {
  // The targets are asked for directly, without running a frame. The box covers columns from its x
  // up to but not including x plus width, which is why the first column past it has no target.
  const int64_t button = INPUTBX + INPUTBW - COMBOBOX_BUTTONWIDTH, y = INPUTBY + 5;
  struct Case { const char* what; int64_t style, x, target; };
  const Case cases[] = {
      {"editable: the column before the button", 0, button - 1, COMBOBOXTARGET_EDIT},
      {"editable: the button's first column", 0, button, COMBOBOXTARGET_BUTTON},
      {"editable: the button's last column", 0, INPUTBX + INPUTBW - 1, COMBOBOXTARGET_BUTTON},
      {"editable: the box's first column", 0, INPUTBX, COMBOBOXTARGET_EDIT},
      {"editable: past the box", 0, INPUTBX + INPUTBW, COMBOBOXTARGET_NONE},
      {"not editable: the column before the button", 2, button - 1, COMBOBOXTARGET_BUTTON},
      {"not editable: the box's first column", 2, INPUTBX, COMBOBOXTARGET_BUTTON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(c.style, {"a", "b"});
    EXPECT_EQ(COMBOBOX_POINTERTARGET(w, D(w), c.x, y), c.target);
  }
}

TEST_F(ComboBoxInputTest, PointerTargetsOfTheSimpleStyle) {
  WIDGET_STRUCT_* w = BOX(1, {"a", "b", "c", "d", "e"});
  // Twenty pixels for the field, separator and border, and three rows of 18, make 74.
  w->HEIGHT = 20 + 18 * 3;
  GUI_SYNCHRONIZELAYOUT();
  struct Case { const char* what; int64_t y, target; };
  // Offsets from the top of the box: the separator is at 18 and the rows cover 19 to 36, 37 to 54
  // and 55 to 72. Offset 73 is the last line of the box and belongs to no row, though two more
  // items exist.
  const Case cases[] = {
      {"the edit line",     INPUTBY + 5,        COMBOBOXTARGET_EDIT},
      {"the separator",     INPUTBY + 18,       COMBOBOXTARGET_NONE},
      {"the first row",     INPUTBY + 19,       0},
      {"the third row",     INPUTBY + 19 + 36,  2},
      {"below the rows",    INPUTBY + 19 + 54,  COMBOBOXTARGET_NONE},
      {"outside",           INPUTBY - 1,        COMBOBOXTARGET_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(COMBOBOX_POINTERTARGET(w, D(w), INPUTBX + 10, c.y), c.target);
  }
  // Offset 37 is the first pixel of the second row, so item 1 is chosen and its text goes into the
  // edit line.
  CLICK(INPUTBX + 10, INPUTBY + 19 + 18, INPUTBX + 10, INPUTBY + 19 + 18);
  EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(w), 1);
  EXPECT_EQ(COMBOBOX_GETTEXT(w), "b");
}

}  // namespace
