// The menu bar frame by frame: opening on release, hovering, rows of the own
// list, the bar's keys, Alt mnemonics and shortcuts, the popup hand-over
// through real frames, the list's place and its painting.
#include <string>
#include <utility>
#include <vector>

#include "gui/core/focus.h"
#include "gui/extra/menubarfixture.h"
#include "support/drawlog.h"

namespace {


// File 0..55, Edit 56..111, Go 112..147 (a command), with the bar at (0, 0).
struct BarFrame { int64_t x, y, buttons; };
constexpr int64_t FILEX = 20, EDITX = 70, GOX = 120, HEADY = 10;
int64_t rowY(int64_t row) { return 23 + 20 * row + 10; }

// Adds one bar that offers each kind of target the scripts need (own lists, a separator, a
// disabled row, a command heading) and a runner that plays pointer frames in order.
class MenuBarInputTest : public MenuBarTest {
 protected:
  // File holds a (0), the separator (1), b (2, disabled) and c (3), so only rows 0 and 3 can be
  // chosen. Go has no items and acts as a command, heard as (2, -1). Tests name these rows by
  // index, so adding or moving an item here shifts their expected values.
  WIDGET_STRUCT_* STANDARD() {
    WIDGET_STRUCT_* bar = BAR({{"&File", {"a", "-", "b", "c"}}, {"&Edit", {"e0", "e1"}}, {"Go", {}}});
    EXPECT_TRUE(MENUBAR_SETMENUCOMMAND(bar, 2, -1));
    EXPECT_TRUE(MENUBAR_SETITEMENABLED(bar, 0, 2, 0));
    return bar;
  }
  // Each entry is one whole GUI frame, so a click takes two of them: the button down, then the
  // button up at the same point.
  static void RUN(const std::vector<BarFrame>& frames) {
    for (const BarFrame& f : frames) GUIFIXTUREPOINTERFRAME(f.x, f.y, f.buttons);
  }
};

// Plays each script on a fresh bar and compares the open heading, the highlighted row and the
// choices heard once the last frame is done. The states in between are not looked at, so a script
// stops where its point is made.
TEST_F(MenuBarInputTest, PointerScripts) {
  using HEARDLIST = std::vector<std::pair<int64_t, int64_t>>;
  // An open or selected value of -1 stands for none; heard lists the (heading, item) pairs in the
  // order the handler got them.
  struct Case { const char* what; std::vector<BarFrame> frames; int64_t open, selected; HEARDLIST heard; };
  // Opening a list already highlights its first selectable row, so a script that aims at row 0
  // first moves to row 3; otherwise a hover that did nothing would pass too. The clicks on the
  // separator and on disabled b expect row 0 to stay highlighted, while a plain hover over the
  // separator expects -1. The last row's check uses y = 23 + 79 = 102, the twentieth line of row
  // 3.
  const Case cases[] = {
      {"a press alone opens nothing", {{FILEX, HEADY, 1}}, -1, -1, {}},
      {"open on release", {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}}, 0, 0, {}},
      {"a second click closes",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {FILEX, HEADY, 1}, {FILEX, HEADY, 0}}, -1, -1, {}},
      {"hover switches to another heading",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {EDITX, HEADY, 0}}, 1, 0, {}},
      {"hover skips a command heading",
       {{EDITX, HEADY, 1}, {EDITX, HEADY, 0}, {GOX, HEADY, 0}}, 1, 0, {}},
      {"press on one heading, release on another opens nothing",
       {{FILEX, HEADY, 1}, {EDITX, HEADY, 0}}, -1, -1, {}},
      {"and closes an open heading",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {FILEX, HEADY, 1}, {EDITX, HEADY, 0}}, -1, -1, {}},
      {"hover highlights a selectable row",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(3), 0}}, 0, 3, {}},
      {"hover over the separator clears the highlight",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(1), 0}}, 0, -1, {}},
      {"a click on the separator keeps the list open",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(1), 1}, {10, rowY(1), 0}}, 0, 0, {}},
      {"a click on a disabled row keeps the list open",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(2), 1}, {10, rowY(2), 0}}, 0, 0, {}},
      {"a click on empty space keeps the list open",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {600, 400, 1}, {600, 400, 0}}, 0, 0, {}},
      {"a click on an enabled row chooses it",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(3), 1}, {10, rowY(3), 0}}, -1, -1, {{0, 3}}},
      {"a click on the command heading chooses it", {{GOX, HEADY, 1}, {GOX, HEADY, 0}}, -1, -1, {{2, -1}}},
      {"a row pressed and released on another closes",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(0), 1}, {10, rowY(3), 0}}, -1, -1, {}},
      {"Edit begins on its first column", {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {56, HEADY, 0}}, 1, 0, {}},
      {"File ends on its last column", {{EDITX, HEADY, 1}, {EDITX, HEADY, 0}, {55, HEADY, 0}}, 0, 0, {}},
      {"the bar's last row is still the bar", {{FILEX, 21, 1}, {FILEX, 21, 0}}, 0, 0, {}},
      {"the list's first row begins 23 below the bar's top",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(3), 0}, {10, 23, 0}}, 0, 0, {}},
      {"the line between the bar and the list is neither",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(3), 0}, {EDITX, 22, 0}}, 0, 3, {}},
      {"the last of the four rows ends on its twentieth line",
       {{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, 23 + 79, 0}}, 0, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, not per case, so the GUI and the static records have to
    // be reset here or one script would inherit the open list and the choices of the one before.
    GUI_RESETFORTEST();
    HEARD.clear();
    SEENOPEN = -2;
    WIDGET_STRUCT_* bar = STANDARD();
    // A frame off the bar with the button up comes first, so that the script's opening press is a
    // change from released to pressed.
    RUN({{-1, -1, 0}});
    RUN(c.frames);
    EXPECT_EQ(MENUBAR_GETOPENMENU(bar), c.open);
    EXPECT_EQ(DATA(bar)->SELECTEDITEM, c.selected);
    EXPECT_EQ(HEARD, c.heard);
    if (!c.heard.empty()) {
      // The handler stores what MENUBAR_GETOPENMENU returned during the call. -1 means the list
      // was closed by then; the -2 set above would mean that the handler never ran.
      EXPECT_EQ(SEENOPEN, -1) << "the handler runs after the bar closed";
    }
    // A script that ends with the button held, such as the press alone, must leave the press
    // tracked as -1; one that ends on a release must leave 0.
    EXPECT_EQ(DATA(bar)->POINTERDOWN, c.frames.back().buttons ? -1 : 0);
  }
}

// A press cut off by a cancel (as when the bar stops taking input) leaves
// no press behind: the next click opens its heading.
TEST_F(MenuBarInputTest, TheFirstClickAfterACancelOpensItsHeading) {
  WIDGET_STRUCT_* bar = STANDARD();
  // The press on File is left without a release, so it is still tracked when the cancel arrives.
  RUN({{-1, -1, 0}, {FILEX, HEADY, 1}});
  MENUBAR_CANCELINPUT(bar);
  // Were the old press still tracked, this would count as pressed on File and released on Edit,
  // which opens nothing, and the result would be -1 instead of 1.
  RUN({{EDITX, HEADY, 1}, {EDITX, HEADY, 0}});
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), 1);
}

// Every road to the selection handler ends the bar's frame at once: a
// handler that removes the bar leaves nothing for the frame to touch (run
// under ASan).
TEST_F(MenuBarInputTest, AHandlerMayRemoveTheBarInsideItsFrame) {
  using STEPS = void (*)();
  // The steps are plain function pointers, so the lambdas below cannot capture; they reach the GUI
  // only through the fixture's functions and the constants above.
  struct Case { const char* what; STEPS steps; std::pair<int64_t, int64_t> heard; };
  // One case for each way to a choice: a row click, Enter, an item shortcut, a command click and a
  // command mnemonic. Enter is heard as (0, 0) because opening File has already highlighted row 0.
  const Case cases[] = {
      {"a click on a row",
       [] {
         RUN({{FILEX, HEADY, 1}, {FILEX, HEADY, 0}, {10, rowY(3), 1}, {10, rowY(3), 0}});
       },
       {0, 3}},
      {"Enter on the open list",
       [] {
         RUN({{FILEX, HEADY, 1}, {FILEX, HEADY, 0}});
         GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
       },
       {0, 0}},
      {"an item shortcut", [] { GUIFIXTUREKEYFRAME(SCANCODE_S, KEYMODIFIER_CTRL); }, {1, 1}},
      {"a click on the command heading",
       [] {
         RUN({{GOX, HEADY, 1}, {GOX, HEADY, 0}});
       },
       {2, -1}},
      {"the command heading's Alt mnemonic",
       [] { GUIFIXTUREKEYFRAME(SCANCODE_G, KEYMODIFIER_ALT); },
       {2, -1}},  // Alt+G
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    HEARD.clear();
    WIDGET_STRUCT_* bar = STANDARD();
    // STANDARD gives Go no mnemonic, so the label is replaced by one with the mark in front of G;
    // without it Alt+G would have nothing to match.
    ASSERT_TRUE(MENUBAR_SETMENULABEL(bar, 2, "&Go"));
    ASSERT_TRUE(MENUBAR_SETITEMSHORTCUT(bar, 1, 1, SCANCODE_S, KEYMODIFIER_CTRL, "Ctrl+S"));
    RUN({{-1, -1, 0}});
    // The handler's context is the bar's own address, set by BAR, so a lambda without captures can
    // find the widget it has to remove.
    AFTER = [](int64_t context) { EXPECT_TRUE(GUI_REMOVEWIDGETPTR(reinterpret_cast<WIDGET_STRUCT_*>(context))); };
    c.steps();
    // Cleared before the next case, because AFTER is static and would otherwise go on removing
    // bars wherever a handler runs.
    AFTER = nullptr;
    // Exactly one entry: a frame that went on after the removal and chose a second time would show
    // up here.
    EXPECT_EQ(HEARD, (std::vector<std::pair<int64_t, int64_t>>{c.heard}));
    EXPECT_FALSE(GUI_ISWIDGETREGISTERED(bar));
    // One more frame after the removal, to show that the GUI no longer sends keys to the bar that
    // is gone.
    GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
  }
}

// The cases form one chain: each key acts on the state left by the key before, so they cannot be
// reordered or run alone. Hot is the heading the keys stand on, and it outlives the list: after
// Escape nothing is open but Edit is still hot.
TEST_F(MenuBarInputTest, KeysOnTheFocusedBar) {
  WIDGET_STRUCT_* bar = STANDARD();
  // With a disabled here, b disabled by STANDARD and row 1 a separator, c at index 3 is the only
  // row left in File. That is why opening File gives 3, and why Up has nowhere else to go.
  ASSERT_TRUE(MENUBAR_SETITEMENABLED(bar, 0, 0, 0));  // File: a off, "-", b off, c
  GUI_SETFOCUS(bar);
  struct Case { const char* what; int64_t key, open, hot, selected; };
  // Headings wrap as rows do: Left with none hot lands on Go (2), and Right from there on File
  // (0). Moving onto Go from an open list closes that list and makes Go hot without firing its
  // command.
  const Case cases[] = {
      {"Left from no hot heading: the last available", SCANCODE_LEFT, -1, 2, -1},
      {"Right from the last wraps to the first", SCANCODE_RIGHT, -1, 0, -1},
      {"Down opens the hot heading", SCANCODE_DOWN, 0, 0, 3},
      {"Up with one selectable item stays on it", SCANCODE_UP, 0, 0, 3},
      {"Right opens the next heading", SCANCODE_RIGHT, 1, 1, 0},
      {"Up from the first wraps to the last", SCANCODE_UP, 1, 1, 1},
      {"Down wraps to the first", SCANCODE_DOWN, 1, 1, 0},
      {"Right onto a command heading closes, the heading hot", SCANCODE_RIGHT, -1, 2, -1},
      {"Escape with nothing open changes nothing", SCANCODE_ESCAPE, -1, 2, -1},
      {"Left from Go", SCANCODE_LEFT, -1, 1, -1},
      {"Enter opens Edit", SCANCODE_ENTER, 1, 1, 0},
      {"Left with Edit open opens File", SCANCODE_LEFT, 0, 0, 3},
      {"Right with File open opens Edit again", SCANCODE_RIGHT, 1, 1, 0},
      {"Escape closes", SCANCODE_ESCAPE, -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUIFIXTUREKEYFRAME(c.key);
    EXPECT_EQ(MENUBAR_GETOPENMENU(bar), c.open);
    EXPECT_EQ(MENUBAR_GETHOTMENU(bar), c.hot);
    EXPECT_EQ(DATA(bar)->SELECTEDITEM, c.selected);
    // An own list is worked by the bar itself, so the focus stays on the bar with the list open or
    // closed.
    EXPECT_EQ(GUI_GETFOCUS(), bar);
  }
  // Enter was used above only to open a list and Go was only passed over, so nothing may have been
  // chosen yet.
  EXPECT_TRUE(HEARD.empty());
  // The chain ended with Edit hot and closed: the first Enter opens it on e0, Down moves to e1,
  // and the second Enter chooses it, heard as (1, 1).
  GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
  GUIFIXTUREKEYFRAME(SCANCODE_DOWN);
  GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
  EXPECT_EQ(HEARD, (std::vector<std::pair<int64_t, int64_t>>{{1, 1}}));
}

// With one or two items Up and Down reach the same row; three tell them apart.
TEST_F(MenuBarInputTest, UpAndDownInAListOfThree) {
  WIDGET_STRUCT_* bar = BAR({{"&View", {"v0", "v1", "v2"}}});
  GUI_SETFOCUS(bar);
  // No heading is hot yet, and Down still opens the first one with its first row highlighted.
  GUIFIXTUREKEYFRAME(SCANCODE_DOWN);
  ASSERT_EQ(MENUBAR_GETOPENMENU(bar), 0);
  ASSERT_EQ(DATA(bar)->SELECTEDITEM, 0);
  struct Case { const char* what; int64_t key, selected; };
  // A chain again, from row 0: 2, 1, 2, 0, 1. Swapping Up and Down would already fail at the
  // second step, which expects 1 rather than 0.
  const Case cases[] = {
      {"Up from the first wraps to the last", SCANCODE_UP, 2},
      {"Up again goes to the middle", SCANCODE_UP, 1},
      {"Down from the middle goes to the last", SCANCODE_DOWN, 2},
      {"Down from the last wraps to the first", SCANCODE_DOWN, 0},
      {"Down from the first goes to the middle", SCANCODE_DOWN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUIFIXTUREKEYFRAME(c.key);
    EXPECT_EQ(MENUBAR_GETOPENMENU(bar), 0);
    EXPECT_EQ(DATA(bar)->SELECTEDITEM, c.selected);
  }
}

TEST_F(MenuBarInputTest, MnemonicsAndShortcutsWithoutTheFocus) {
  // The field only holds the focus, so that keys can be seen to reach the bar while another widget
  // has it.
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 0, 200, 50, 20, nullptr, GUIFIXTURE_TEXTFIELD);
  WIDGET_STRUCT_* bar = STANDARD();
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUT(bar, 1, 1, SCANCODE_S, KEYMODIFIER_CTRL, "Ctrl+S"));
  GUI_SETFOCUS(field);
  RUN({{-1, -1, 0}});
  // The shortcut fires its item, opening nothing, before the pointer's
  // release over File is looked at in the same frame.
  RUN({{FILEX, HEADY, 1}});
  GUI_SETFOCUS(field);  // the press focused the bar
  // Queued without running a frame, so that the key and the pointer's release on the next line are
  // handled in the same one.
  INPUT_MOCKKEYPRESS(SCANCODE_S, KEYMODIFIER_CTRL);
  GUIFIXTUREPOINTERFRAME(FILEX, HEADY, 0);
  EXPECT_EQ(HEARD, (std::vector<std::pair<int64_t, int64_t>>{{1, 1}}));
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  // A shortcut chooses its item without taking the focus, unlike the mnemonic further down, which
  // opens a list and moves the focus to the bar.
  EXPECT_EQ(GUI_GETFOCUS(), field);
  // The press stays tracked and ends at the next frame's release.
  GUIFIXTUREFRAME();
  // The button is still up at the same point over File, so the press kept from before is completed
  // only now and opens heading 0.
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), 0);
  ASSERT_TRUE(MENUBAR_SETOPENMENU(bar, -1));
  GUI_SETFOCUS(field);
  // Shift held as well still counts for a mnemonic; without Alt it does not.
  GUIFIXTUREKEYFRAME(SCANCODE_E, 0);
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
  GUIFIXTUREKEYFRAME(SCANCODE_E, KEYMODIFIER_ALT | 4);
  EXPECT_EQ(MENUBAR_GETOPENMENU(bar), 1);
  EXPECT_EQ(GUI_GETFOCUS(), bar);
  // A disabled item's shortcut does nothing.
  ASSERT_TRUE(MENUBAR_SETITEMENABLED(bar, 1, 1, 0));
  GUIFIXTUREKEYFRAME(SCANCODE_S, KEYMODIFIER_CTRL);
  // Still the one entry from the first Ctrl+S; the second press added none.
  EXPECT_EQ(HEARD.size(), 1u);
}

// A heading with a popup attached hands focus and keys to that popup while it is open. Each way of
// closing it must bring back the state from before: popup hidden, no open heading, and the focus
// on the field that had it, not on the bar.
TEST_F(MenuBarInputTest, PopupHandOverThroughFrames) {
  using CLOSE = void (*)();
  struct Case { const char* what; CLOSE close; int64_t heard; };
  const Case cases[] = {
      {"Escape", [] { GUIFIXTUREKEYFRAME(SCANCODE_ESCAPE); }, -1},
      {"an outside click", [] {
         GUIFIXTUREPOINTERFRAME(700, 500, 1);
         GUIFIXTUREPOINTERFRAME(700, 500, 0);
       }, -1},
      {"a choice by Enter", [] { GUIFIXTUREKEYFRAME(SCANCODE_ENTER); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    // Static, because the handler below is a lambda without captures and can still reach a static
    // local. Its initialiser would run only once, hence the assignment per case.
    static int64_t chosen;
    chosen = -1;
    WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 0, 200, 50, 20, nullptr, GUIFIXTURE_TEXTFIELD);
    // File gets no items of its own, since the popup attached below serves as its list.
    WIDGET_STRUCT_* bar = BAR({{"&File", {}}, {"&Edit", {"own"}}});
    WIDGET_STRUCT_* popup = POPUP("file", {"New", "Open"});
    MENU_SETSELECTIONHANDLER(popup, [](void*, int64_t index) { chosen = index; }, nullptr);
    ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 0, popup));
    GUI_SETFOCUS(field);
    RUN({{-1, -1, 0}});
    GUIFIXTUREKEYFRAME(SCANCODE_F, KEYMODIFIER_ALT);  // Alt+F
    ASSERT_EQ(MENUBAR_GETOPENMENU(bar), 0);
    EXPECT_EQ(GUI_GETFOCUS(), popup);
    EXPECT_EQ(popup->VISIBLE, -1);
    c.close();
    EXPECT_EQ(chosen, c.heard);
    EXPECT_EQ(popup->VISIBLE, 0);
    EXPECT_EQ(MENUBAR_GETOPENMENU(bar), -1);
    // File stays the hot heading after the close, although nothing is open.
    EXPECT_EQ(MENUBAR_GETHOTMENU(bar), 0);
    // The flag must be back at 0 once the popup is closed, whichever way it closed.
    EXPECT_EQ(bar->POINTEREVERYWHERE, 0);
    EXPECT_EQ(GUI_GETFOCUS(), field);
  }
}

// Left and Right travel along the bar even when a popup has the focus. The cases are a chain
// through File, Edit, View, File and back to View, so both kinds of list are entered and left, and
// the wrap is tried in both directions.
TEST_F(MenuBarInputTest, PopupLeftAndRightThroughFrames) {
  WIDGET_STRUCT_* bar = BAR({{"&File", {}}, {"&Edit", {"own"}}, {"&View", {}}});
  WIDGET_STRUCT_* file = POPUP("file", {"New"});
  WIDGET_STRUCT_* view = POPUP("view", {"Zoom"});
  ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 0, file));
  ASSERT_TRUE(MENUBAR_SETMENUPOPUP(bar, 2, view));
  RUN({{-1, -1, 0}});
  RUN({{FILEX, HEADY, 1}, {FILEX, HEADY, 0}});
  ASSERT_EQ(MENUBAR_GETOPENMENU(bar), 0);
  struct Case { const char* what; int64_t key, open; WIDGET_STRUCT_* focus; };
  const Case cases[] = {
      {"Right at the popup's root: Edit's own list", SCANCODE_RIGHT, 1, bar},
      {"Right from the own list: View's popup", SCANCODE_RIGHT, 2, view},
      {"Right at View wraps to File", SCANCODE_RIGHT, 0, file},
      {"Left at File wraps to View", SCANCODE_LEFT, 2, view},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUIFIXTUREKEYFRAME(c.key);
    EXPECT_EQ(MENUBAR_GETOPENMENU(bar), c.open);
    EXPECT_EQ(GUI_GETFOCUS(), c.focus);
    // A popup shows exactly while its heading is open: with Edit's own list open, both must be
    // hidden.
    EXPECT_EQ(file->VISIBLE != 0, c.open == 0);
    EXPECT_EQ(view->VISIBLE != 0, c.open == 2);
  }
}

// The list starts at its heading's left edge, moves left if it would pass the right edge, and
// stops at 0. Here the area is 1280 wide: 1280 - 96 = 1184 in the second case, while 1340 is wider
// than the area and so gives 0.
TEST_F(MenuBarInputTest, TheListKeepsInsideTheDrawingArea) {
  struct Case { const char* what; int64_t barx; std::string item; int64_t left, width; };
  // One short item still gives a list 96 wide, as "a" alone would need only 10 + 40 = 50. The 130
  // letters take 1300 + 40 = 1340.
  const Case cases[] = {
      {"under its heading", 100, "a", 100, 96},
      {"shifted to end at the right edge", 1200, "a", 1184, 96},
      {"wider than the area: at 0", 1200, std::string(130, 'w'), 0, 1340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* bar = MENUBAR_CREATE("bar", c.barx, 0, 80);
    ASSERT_GE(MENUBAR_ADDMENU(bar, "File"), 0);
    ASSERT_GE(MENUBAR_ADDITEM(bar, 0, c.item), 0);
    GUI_ADDWIDGET(bar);
    GUI_RESOLVELAYOUT();
    ASSERT_TRUE(MENUBAR_SETOPENMENU(bar, 0));
    EXPECT_EQ(MENUBAR_POPUPLEFT(bar, DATA(bar), 0), c.left);
    EXPECT_EQ(DATA(bar)->POPUPWIDTH[0], c.width);
    // The row is hit where it is drawn.
    int64_t heading = -2, item = -2;
    // The point is taken from the expected left edge, not from the heading, so a hit test that
    // ignored the shift would miss the row in the second case.
    MENUBAR_POINTERTARGET(bar, DATA(bar), c.left + 5, rowY(0), &heading, &item);
    EXPECT_EQ(heading, 0);
    EXPECT_EQ(item, 0);
    MENUBAR_POINTERTARGET(bar, DATA(bar), c.left - 1, rowY(0), &heading, &item);
    EXPECT_EQ(item, -1);
    // Its first and last pixel columns are the row's, the next one is not.
    for (const auto& [x, want] : {std::pair{c.left, int64_t{0}}, std::pair{c.left + c.width - 1, int64_t{0}},
                                  std::pair{c.left + c.width, int64_t{-1}}}) {
      MENUBAR_POINTERTARGET(bar, DATA(bar), x, rowY(0), &heading, &item);
      EXPECT_EQ(item, want) << x;
    }
  }
}

// Checks the drawing calls with exact coordinates and in order, since later calls paint over
// earlier ones.
TEST_F(MenuBarInputTest, PaintingTheBarAndAThreeRowList) {
  WIDGET_STRUCT_* bar = BAR({{"&File", {"&New", "-", "Quit"}}, {"Edit", {}}});
  // Moved off 0 so that a coordinate which forgets the bar's own Y shows: the list must begin at
  // 50 + 22 = 72 and its first row at 73.
  bar->Y = 50;
  ASSERT_TRUE(MENUBAR_SETITEMCHECKED(bar, 0, 2, -1));
  ASSERT_TRUE(MENUBAR_SETITEMSHORTCUT(bar, 0, 2, SCANCODE_Q, KEYMODIFIER_CTRL, "Ctrl+Q"));
  ASSERT_TRUE(MENUBAR_SETMENUENABLED(bar, 1, 0));
  GUI_RESOLVELAYOUT();
  ASSERT_TRUE(MENUBAR_SETOPENMENU(bar, 0));
  ASSERT_EQ(DATA(bar)->SELECTEDITEM, 0);
  // The width is the widest label plus 40 and the widest shortcut plus 24, at 10 pixels a
  // character: 80 + 84 = 164.
  const int64_t width = DATA(bar)->POPUPWIDTH[0];  // "Quit" 40 + 40, "Ctrl+Q" 60 + 24
  ASSERT_EQ(width, 164);
  DRAWRECORD_START();
  MENUBAR_RENDER(bar);
  DRAWRECORD_STOP();
  const auto& log = DRAWRECORD_LOG();
  const auto c = [](int64_t slot) { return static_cast<int64_t>(THEME_GETCLASSICCOLOR(slot)); };
  const auto rects = DRAWLOGCALLS(log, "BACKEND_RECT");
  // In painting order: the highlights follow the box they lie on, and the list comes after the
  // bar. Edit is disabled and closed and gets no rectangle of its own.
  const std::vector<std::vector<int64_t>> expectedrects = {
      {0, 50, 400, 22, c(5), 1},        // the bar
      {0, 51, 56, 20, c(7), 1},         // File highlighted while open
      {0, 72, width, 62, c(5), 1},      // the list: 3 rows x 20 + 2
      {0, 72, width, 62, c(2), 0},      // its outline
      {1, 73, width - 2, 20, c(7), 1},  // row 0 highlighted, 23 below the bar's top
  };
  ASSERT_EQ(rects.size(), expectedrects.size());
  for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i].ARGS, expectedrects[i]) << i;
  const auto lines = DRAWLOGCALLS(log, "BACKEND_LINE");
  // The underlines are one character wide, 10 pixels, and lie 3 above the foot of their box: for
  // New, 73 + 20 - 3 = 90. The separator runs through the middle of row 1, 73 + 20 + 10 = 103, and
  // the check mark starts at the middle of row 2.
  const std::vector<std::vector<int64_t>> expectedlines = {
      {0, 71, 399, 71, c(2)},                 // the bar's bottom line
      {8, 68, 17, 68, c(0)},                  // F of File: box 56 wide, text 40, 3 above the box's foot
      {22, 90, 31, 90, c(0)},                 // N of New underlined
      {6, 103, width - 7, 103, c(2)},         // the separator in row 1
      {6, 123, 9, 126, c(6)},                 // Quit's check mark
      {9, 126, 15, 119, c(6)},
  };
  ASSERT_EQ(lines.size(), expectedlines.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].ARGS, expectedlines[i]) << i;
  const auto file = DRAWLOGPRINTS(log, "File");
  ASSERT_EQ(file.size(), 1u);
  // Only the first five arguments, the box and the colour, are compared; the ones after them are
  // left open.
  EXPECT_EQ(std::vector<int64_t>(file[0].ARGS.begin(), file[0].ARGS.begin() + 5),
            (std::vector<int64_t>{0, 50, 56, 21, c(8)}));
  const auto edit = DRAWLOGPRINTS(log, "Edit");
  ASSERT_EQ(edit.size(), 1u);
  EXPECT_EQ(edit[0].ARGS[4], c(4)) << "a disabled heading";
  const auto quit = DRAWLOGPRINTS(log, "Quit");
  ASSERT_EQ(quit.size(), 1u);
  // Row 2 starts at 73 + 40 = 113. The label's box is 164 - 60 - 54 = 50 wide and so ends at 72,
  // which leaves 24 pixels before the shortcut begins at 96.
  EXPECT_EQ(std::vector<int64_t>(quit[0].ARGS.begin(), quit[0].ARGS.begin() + 5),
            (std::vector<int64_t>{22, 113, width - 60 - 54, 20, c(6)}));
  const auto shortcut = DRAWLOGPRINTS(log, "Ctrl+Q");
  ASSERT_EQ(shortcut.size(), 1u);
  // The shortcut's box is as wide as its text, 60, and ends 8 pixels before the list's right edge:
  // 96 + 60 = 156.
  EXPECT_EQ(std::vector<int64_t>(shortcut[0].ARGS.begin(), shortcut[0].ARGS.begin() + 4),
            (std::vector<int64_t>{width - 60 - 8, 113, 60, 20}));
}

}  // namespace
