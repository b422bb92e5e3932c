// The check box and the radio box: sizes, the press-and-release rule, Space,
// values and counts, groups, and their painting on the recording log.
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/core/kinds.h"
#include "gui/core/themes.h"
#include "gui/core/update.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/clicktrack.h"
#include "gui/widgets/radiobox.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

namespace {

// Drives check boxes and radio boxes with mock mouse and key frames, direct calls and recorded
// painting, then checks their state, counts and shapes. ADD puts a created widget into the GUI and
// settles its layout; FRAME feeds one mouse state and runs a frame. PAINT runs a single render
// procedure between the start and stop of the recording, and tests compare the logged calls and
// arguments. CD and RD read the record behind DATA, because the stored value can differ from what
// a getter returns. The widget list, mock input and CURRENT_THEME are shared, and tests change the
// theme in place before they paint.
class CheckRadioTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
  }
  static WIDGET_STRUCT_* ADD(WIDGET_STRUCT_* w) {
    // A fatal ASSERT_NE returns without a value, so it cannot stand in a function that returns a
    // pointer.
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    return w;
  }
  // A click takes two calls, one with buttons 1 and one with 0, because the widgets act on the
  // change between frames.
  static void FRAME(int64_t x, int64_t y, int64_t buttons) {
    INPUT_MOCKMOUSE(x, y, buttons, 0);
    GUIFIXTUREFRAME();
  }
  // The log is returned by value, so a test can keep one painting and compare it with a later one.
  static std::vector<DRAWRECORDENTRY> PAINT(WIDGET_STRUCT_* w, WIDGETPROC render) {
    DRAWRECORD_START();
    render(w);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // The cast is unchecked: w must be a check box here, and a radio box in RD.
  static CHECKBOXDATA* CD(WIDGET_STRUCT_* w) { return static_cast<CHECKBOXDATA*>(w->DATA); }
  static RADIOBOXDATA* RD(WIDGET_STRUCT_* w) { return static_cast<RADIOBOXDATA*>(w->DATA); }
};

TEST_F(CheckRadioTest, AnEmptyCheckBoxIs16By12AndTheCaptionAreaClicks) {
  WIDGET_STRUCT_* w = ADD(CHECKBOX_CREATE("ready", "", 100, 100, 0));
  // An empty caption adds nothing, so only the fixed 16 beside the text remains.
  EXPECT_EQ(w->WIDTH, 16);
  EXPECT_EQ(w->HEIGHT, 14);  // the fixture font's line
  // A line of 11 or less is raised to 12.
  for (int64_t line : {8, 11, 12}) {
    WIDGET_STRUCT_ probe{};
    clickTrackSize(&probe, 0, line);
    EXPECT_EQ(probe.WIDTH, 16);
    EXPECT_EQ(probe.HEIGHT, 12);
  }
  // Flags hold -1 for true, here as in ENABLED and CHECKED, so a comparison with 1 would fail.
  EXPECT_EQ(w->FOCUSABLE, -1);
  // x = 115 is past the 12-wide box but is the last column of the 16-wide widget, which covers 100
  // to 115.
  FRAME(100 + 12 + 3, 105, 1);
  FRAME(100 + 12 + 3, 105, 0);
  EXPECT_EQ(CHECKBOX_GETCHECKED(w), -1);
  EXPECT_EQ(CHECKBOX_GETACTIVATIONCOUNT(w), 1);
}

TEST_F(CheckRadioTest, PressAndReleaseMustBothBeOnTheWidget) {
  // x = 105 is on both widgets and 300 is off both, so only the first case has press and release
  // on the widget.
  struct CASE {
    int64_t px, rx;
    int64_t toggles;
  } cases[] = {{105, 105, 1}, {105, 300, 0}, {300, 105, 0}};
  for (const CASE& c : cases) {
    // Each case starts from an empty GUI, so the counts begin at 0 and the names can be used
    // again.
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = ADD(CHECKBOX_CREATE("c", "Ready", 100, 100, 0));
    WIDGET_STRUCT_* r = ADD(RADIOBOX_CREATE("r", "Human", 100, 200, 7, 0));
    FRAME(c.px, 105, 1);
    // The button stays down for one more frame. When the two ends differ, the pointer passes x =
    // 200 on the way, so the release does not directly follow the press.
    FRAME(c.px == c.rx ? c.px : 200, 105, 1);
    FRAME(c.rx, 105, 0);
    // The radio box lies 100 lower, so the same x values serve it at y = 205, this time with no
    // frame between press and release.
    FRAME(c.px, 205, 1);
    FRAME(c.rx, 205, 0);
    EXPECT_EQ(CHECKBOX_GETACTIVATIONCOUNT(w), c.toggles) << c.px << " " << c.rx;
    EXPECT_EQ(RADIOBOX_GETACTIVATIONCOUNT(r), c.toggles) << c.px << " " << c.rx;
  }
}

TEST_F(CheckRadioTest, SpaceTogglesOnlyWithFocusOncePerPress) {
  WIDGET_STRUCT_* w = ADD(CHECKBOX_CREATE("c", "Ready", 100, 100, 0));
  // Nothing has the focus yet, so this Space must not reach the box.
  GUIFIXTUREKEYFRAME(SCANCODE_SPACE);
  EXPECT_EQ(CHECKBOX_GETACTIVATIONCOUNT(w), 0);
  GUI_SETFOCUS(w);
  // The key is marked as held as well as pressed, so that it is still down in the plain frame that
  // follows.
  INPUT_MOCKKEY(SCANCODE_SPACE, 1);
  GUIFIXTUREKEYFRAME(SCANCODE_SPACE);
  GUIFIXTUREFRAME();  // still held: no new press
  INPUT_MOCKKEY(SCANCODE_SPACE, 0);
  EXPECT_EQ(CHECKBOX_GETACTIVATIONCOUNT(w), 1);
  // A release and a Space press in one frame toggle twice.
  FRAME(105, 105, 1);
  INPUT_MOCKKEYPRESS(SCANCODE_SPACE, 0);
  FRAME(105, 105, 0);
  EXPECT_EQ(CHECKBOX_GETACTIVATIONCOUNT(w), 3);
  // Three toggles from an unchecked box: on, off, on.
  EXPECT_EQ(CHECKBOX_GETCHECKED(w), -1);
}

TEST_F(CheckRadioTest, CheckBoxValuesAndCounts) {
  WIDGET_STRUCT_* w = ADD(CHECKBOX_CREATE("c", "Ready", 0, 0, 5));
  // The 5 given at creation is stored as -1: the record keeps a flag, not the caller's number.
  EXPECT_EQ(CD(w)->CHECKED, -1);
  EXPECT_TRUE(CHECKBOX_SETCHECKED(w, 0));
  EXPECT_TRUE(CHECKBOX_SETVALUE(w, 1));
  // 3 and -1 are refused, and the value 1 set before them stays.
  EXPECT_FALSE(CHECKBOX_SETVALUE(w, 3));
  EXPECT_FALSE(CHECKBOX_SETVALUE(w, -1));
  EXPECT_EQ(CHECKBOX_GETVALUE(w), 1);
  // Setters change the state without counting as activations; only user input and
  // CHECKBOX_ACTIVATE raise the count in these tests.
  EXPECT_EQ(CHECKBOX_GETACTIVATIONCOUNT(w), 0);
  EXPECT_TRUE(CHECKBOX_SETVALUE(w, 2));
  // The third state reads as unchecked through GETCHECKED; only GETVALUE and the INDETERMINATE
  // flag tell it from a plain 0.
  EXPECT_EQ(CHECKBOX_GETCHECKED(w), 0);
  EXPECT_EQ(CHECKBOX_GETVALUE(w), 2);
  EXPECT_EQ(CD(w)->INDETERMINATE, -1);
  // The bar, not a cross.
  auto log = PAINT(w, CHECKBOX_RENDER);
  bool bar = false;
  size_t lines = 0;
  for (const auto& e : log) {
    // The arguments are x, y, width, height, colour and fill. A 6 by 2 bar at 3, 5 is centred in
    // the 12 by 12 box: 3 + 6 + 3 and 5 + 2 + 5.
    bar |= e.CALL == "BACKEND_RECT" && e.ARGS == std::vector<int64_t>{3, 5, 6, 2, CURRENT_THEME.TEXT, 1};
    lines += e.CALL == "BACKEND_LINE";
  }
  EXPECT_TRUE(bar);
  EXPECT_EQ(lines, 0u);
  // Activation takes the third state to checked, not to unchecked.
  CHECKBOX_ACTIVATE(w);
  EXPECT_EQ(CHECKBOX_GETVALUE(w), 1);
  EXPECT_EQ(CHECKBOX_GETACTIVATIONCOUNT(w), 1);
  // Another kind answers nothing.
  WIDGET_STRUCT_* r = ADD(RADIOBOX_CREATE("r", "x", 0, 0, 1, 1));
  EXPECT_FALSE(CHECKBOX_SETCHECKED(r, 1));
  // This radio box was created selected, so the 0 comes from the kind check and not from its
  // state.
  EXPECT_EQ(CHECKBOX_GETCHECKED(r), 0);
  EXPECT_FALSE(RADIOBOX_SETSELECTED(w, 1));
  EXPECT_EQ(CHECKBOX_GETTEXT(nullptr), "");
}

TEST_F(CheckRadioTest, SetTextKeepsTheCheckBoxSizeAndResizesTheRadioBox) {
  WIDGET_STRUCT_* c = ADD(CHECKBOX_CREATE("c", "Ok", 0, 0, 0));
  WIDGET_STRUCT_* r = ADD(RADIOBOX_CREATE("r", "Ok", 0, 50, 1, 0));
  const int64_t width = c->WIDTH;
  ASSERT_TRUE(CHECKBOX_SETTEXT(c, "A much longer caption"));
  EXPECT_EQ(c->WIDTH, width);
  EXPECT_EQ(CHECKBOX_GETTEXT(c), "A much longer caption");
  ASSERT_TRUE(RADIOBOX_SETTEXT(r, "A much longer caption"));
  // The radio box measures its new caption again and adds the same 16 as at creation, while the
  // check box above keeps the width it was created with.
  EXPECT_EQ(r->WIDTH, BACKEND_GETTEXTWIDTH("A much longer caption") + 16);
  EXPECT_GE(r->HEIGHT, 12);
}

TEST_F(CheckRadioTest, ColoursSetClearAndGet) {
  WIDGET_STRUCT_* c = ADD(CHECKBOX_CREATE("c", "Ok", 0, 0, 0));
  // Starts at 1 to show that a getter which returns false still writes 0.
  uint32_t colour = 1;
  EXPECT_FALSE(CHECKBOX_GETBACKGROUNDCOLOR(c, &colour));
  EXPECT_EQ(colour, 0u);
  EXPECT_TRUE(CHECKBOX_SETBACKGROUNDCOLOR(c, 0xFF112233u));
  EXPECT_TRUE(CHECKBOX_GETBACKGROUNDCOLOR(c, &colour));
  EXPECT_EQ(colour, 0xFF112233u);
  EXPECT_TRUE(CHECKBOX_CLEARBACKGROUNDCOLOR(c));
  EXPECT_FALSE(CHECKBOX_GETBACKGROUNDCOLOR(c, &colour));
  EXPECT_EQ(CD(c)->BACKGROUNDCOLOR, 0xFF112233u);  // the stored colour stays
  WIDGET_STRUCT_* r = ADD(RADIOBOX_CREATE("r", "Ok", 0, 50, 1, 0));
  EXPECT_TRUE(RADIOBOX_SETFOREGROUNDCOLOR(r, 0xFF445566u));
  EXPECT_TRUE(RADIOBOX_GETFOREGROUNDCOLOR(r, &colour));
  EXPECT_EQ(colour, 0xFF445566u);
  EXPECT_TRUE(RADIOBOX_CLEARFOREGROUNDCOLOR(r));
  EXPECT_FALSE(RADIOBOX_GETFOREGROUNDCOLOR(r, &colour));
}

TEST_F(CheckRadioTest, DisabledFlatCheckBox) {
  WIDGET_STRUCT_* w = ADD(CHECKBOX_CREATE("c", "&Ready", 0, 0, -1));
  CURRENT_THEME.STYLE = 1;
  w->ENABLED = 0;
  auto log = PAINT(w, CHECKBOX_RENDER);
  int64_t alpha = -1;
  uint32_t frame = 0;
  size_t underlines = 0;
  for (const auto& e : log) {
    if (e.CALL == "BACKEND_PRINTFONTALPHA") alpha = e.ARGS.back();
    // The last argument is the fill flag, so 0 picks the outline, whose colour is at index 5.
    if (e.CALL == "BACKEND_ROUNDRECT" && e.ARGS.back() == 0) frame = static_cast<uint32_t>(e.ARGS[5]);
    // An underline is a level line, with equal y at both ends, below y = 8. The tick's strokes
    // slant and so are not counted.
    underlines += e.CALL == "BACKEND_LINE" && e.ARGS[1] == e.ARGS[3] && e.ARGS[1] > 8;
  }
  EXPECT_EQ(alpha, 140);
  // The box is checked, yet while disabled its frame takes SHADOW and not the accent.
  EXPECT_EQ(frame, CURRENT_THEME.SHADOW);
  EXPECT_EQ(underlines, 0u);
  // Enabled and checked: accent frame, full alpha, and the tick's two
  // strokes inside the box (the caption's underline starts 16 to the right).
  w->ENABLED = -1;
  // alpha and frame still hold the disabled values, so a painting that skipped either call would
  // fail the checks below.
  log = PAINT(w, CHECKBOX_RENDER);
  std::vector<std::vector<int64_t>> tick;
  for (const auto& e : log) {
    if (e.CALL == "BACKEND_PRINTFONTALPHA") alpha = e.ARGS.back();
    if (e.CALL == "BACKEND_ROUNDRECT" && e.ARGS.back() == 0) frame = static_cast<uint32_t>(e.ARGS[5]);
    if (e.CALL == "BACKEND_LINE" && e.ARGS[0] < 16) tick.push_back(e.ARGS);
  }
  EXPECT_EQ(alpha, 255);
  EXPECT_EQ(frame, CURRENT_THEME.HIGHLIGHT);
  const auto mark = static_cast<int64_t>(CURRENT_THEME.HIGHLIGHTTEXT);
  // The strokes meet at 4, 8: a short one down from 2, 6, then a long one up to 9, 3.
  EXPECT_EQ(tick, (std::vector<std::vector<int64_t>>{{2, 6, 4, 8, mark}, {4, 8, 9, 3, mark}}));
}

TEST_F(CheckRadioTest, ClassicCheckBoxPaintsABoxAndACross) {
  WIDGET_STRUCT_* w = ADD(CHECKBOX_CREATE("c", "Ready", 20, 30, -1));
  CURRENT_THEME.STYLE = 0;
  GUIFIXTUREFRAME();
  EXPECT_EQ(PIXEL(20, 30), CURRENT_THEME.SHADOW);   // the outline's corner
  // The stroke from 22, 32 to 29, 39 passes 25, 35 after three steps.
  EXPECT_EQ(PIXEL(25, 35), CURRENT_THEME.TEXT);     // on the cross
  EXPECT_EQ(PIXEL(21, 35), CURRENT_THEME.WINDOW);   // inside the box, off the cross
  // The whole shape by its calls: the outline, the background, the cross.
  const auto log = PAINT(w, CHECKBOX_RENDER);
  std::vector<std::vector<int64_t>> shape;
  for (const DRAWRECORDENTRY& e : log)
    if (e.CALL == "BACKEND_RECT" || e.CALL == "BACKEND_LINE") shape.push_back(e.ARGS);
  // Widening from unsigned keeps a colour with a high alpha byte positive, as it is in the log.
  const auto C = [](uint32_t colour) { return static_cast<int64_t>(colour); };
  // The order is compared too: a background painted after the cross would cover it. The background
  // is inset by 1 and the cross by 2, so its ends span 22 to 29 and 32 to 39.
  const std::vector<std::vector<int64_t>> expected = {
      {20, 30, 12, 12, C(CURRENT_THEME.SHADOW), 0},
      {21, 31, 10, 10, C(CURRENT_THEME.WINDOW), 1},
      {22, 32, 29, 39, C(CURRENT_THEME.TEXT)},
      {29, 32, 22, 39, C(CURRENT_THEME.TEXT)},
  };
  EXPECT_EQ(shape, expected);
}

TEST_F(CheckRadioTest, RadioGroups) {
  WIDGET_STRUCT_* a = ADD(RADIOBOX_CREATE("slot0_closed", "", 0, 0, 800, 1));
  WIDGET_STRUCT_* b = ADD(RADIOBOX_CREATE("slot0_human", "", 0, 20, 800, 0));
  WIDGET_STRUCT_* c = ADD(RADIOBOX_CREATE("slot0_cpu", "", 0, 40, 800, 1));  // created selected: both stay
  WIDGET_STRUCT_* other = ADD(RADIOBOX_CREATE("slot1_closed", "", 0, 60, 801, 1));
  // Same group as the first three, but absent from the widget list, so the group walk cannot reach
  // it.
  WIDGET_STRUCT_* loose = RADIOBOX_CREATE("loose", "", 0, 80, 800, 1);  // never registered
  EXPECT_EQ(RD(a)->SELECTED, 1);
  EXPECT_EQ(RD(c)->SELECTED, 1);
  // Clears both selected members of group 800, not just the first one found, and leaves group 801
  // alone.
  RADIOBOX_ACTIVATE(b);
  EXPECT_EQ(RD(a)->SELECTED, 0);
  EXPECT_EQ(RD(b)->SELECTED, 1);
  EXPECT_EQ(RD(c)->SELECTED, 0);
  EXPECT_EQ(RD(other)->SELECTED, 1);
  EXPECT_EQ(RD(loose)->SELECTED, 1);
  // Activating a selected radio box counts again but never turns it off.
  RADIOBOX_ACTIVATE(b);
  EXPECT_EQ(RADIOBOX_GETACTIVATIONCOUNT(b), 2);
  EXPECT_EQ(RD(b)->SELECTED, 1);
  // -1 is accepted as true, stored as 1 and reported as -1.
  EXPECT_TRUE(RADIOBOX_SETSELECTED(a, -1));
  EXPECT_EQ(RD(a)->SELECTED, 1);
  EXPECT_EQ(RADIOBOX_GETSELECTED(a), -1);
  EXPECT_EQ(RD(b)->SELECTED, 0);
  // Clearing the selected box picks no other, so a group may have no selection at all.
  EXPECT_TRUE(RADIOBOX_SETSELECTED(a, 0));
  EXPECT_EQ(RD(a)->SELECTED + RD(b)->SELECTED + RD(c)->SELECTED, 0);
  EXPECT_EQ(RADIOBOX_GETACTIVATIONCOUNT(a), 0);
  // The GUI core knows the radio box by its render procedure.
  EXPECT_TRUE(GUI_ISRADIOBOX(a));
  // The core's own group walk on real radio boxes.
  RD(b)->SELECTED = 1;
  // b was selected by writing its record, without the setter's own group handling, so the clearing
  // seen here is the work of this walk alone.
  GUI_DESELECTRADIOGROUP(800, c);
  EXPECT_EQ(RD(b)->SELECTED, 0);
  EXPECT_EQ(RD(other)->SELECTED, 1);
  // A widget that was never added is not removed with the list, so the test frees it.
  STANDARDWIDGETS_DISPOSE(loose);
}

TEST_F(CheckRadioTest, PressOnTheCaptionReleaseOnTheCircleSelects) {
  WIDGET_STRUCT_* a = ADD(RADIOBOX_CREATE("a", "Human", 100, 100, 3, 1));
  WIDGET_STRUCT_* b = ADD(RADIOBOX_CREATE("b", "Computer", 100, 130, 3, 0));
  // Press and release fall on different parts of one widget, which is a single hit area.
  FRAME(100 + 30, 135, 1);
  FRAME(100 + 5, 135, 0);
  EXPECT_EQ(RD(b)->SELECTED, 1);
  EXPECT_EQ(RD(a)->SELECTED, 0);
  // The release at y = 300 is off the widget, so a stays unselected although the press was on it.
  FRAME(100 + 30, 105, 1);
  FRAME(100 + 30, 300, 0);
  EXPECT_EQ(RD(a)->SELECTED, 0);
}

TEST_F(CheckRadioTest, RadioPainting) {
  WIDGET_STRUCT_* r = ADD(RADIOBOX_CREATE("r", "Human", 10, 10, 3, 1));
  CURRENT_THEME.STYLE = 1;
  auto log = PAINT(r, RADIOBOX_RENDER);
  std::vector<std::vector<int64_t>> circles;
  for (const auto& e : log)
    if (e.CALL == "BACKEND_CIRCLE") circles.push_back(e.ARGS);
  ASSERT_EQ(circles.size(), 3u);
  // The arguments are centre x, centre y, radius, colour and fill. The centre is the position plus
  // the radius: 10 + 6 = 16.
  EXPECT_EQ(circles[0], (std::vector<int64_t>{16, 16, 6, CURRENT_THEME.SHADOW, 0}));
  EXPECT_EQ(circles[1], (std::vector<int64_t>{16, 16, 5, CURRENT_THEME.WINDOW, 1}));
  EXPECT_EQ(circles[2], (std::vector<int64_t>{16, 16, 3, CURRENT_THEME.HIGHLIGHT, 1}));
  // The accent dot needs the flat style and no caption colour of its own:
  // otherwise the dot takes the caption's colour.
  struct Dot { const char* what; int64_t style; bool own; uint32_t colour; };
  const Dot dots[] = {
      {"classic, the theme's text", 0, false, CURRENT_THEME.TEXT},
      {"flat with its own colour", 1, true, 0xFF102030u},
      {"classic with its own colour", 0, true, 0xFF102030u},
  };
  for (const Dot& dot : dots) {
    SCOPED_TRACE(dot.what);
    CURRENT_THEME.STYLE = dot.style;
    // The first row clears a colour that was never set, and that must succeed too.
    ASSERT_TRUE(dot.own ? RADIOBOX_SETFOREGROUNDCOLOR(r, 0xFF102030u) : RADIOBOX_CLEARFOREGROUNDCOLOR(r));
    uint32_t colour = 0;
    // Radius 3 picks out the dot. With no dot painted, colour stays 0 and matches no row.
    for (const auto& e : PAINT(r, RADIOBOX_RENDER))
      if (e.CALL == "BACKEND_CIRCLE" && e.ARGS[2] == 3) colour = static_cast<uint32_t>(e.ARGS[3]);
    EXPECT_EQ(colour, dot.colour);
  }
  // Brings back the state in which log was recorded, so that ENABLED is the only difference left.
  ASSERT_TRUE(RADIOBOX_CLEARFOREGROUNDCOLOR(r));
  CURRENT_THEME.STYLE = 1;
  // A disabled box paints the same.
  r->ENABLED = 0;
  std::vector<std::string> calls, again;
  for (const auto& e : log) calls.push_back(e.CALL);
  for (const auto& e : PAINT(r, RADIOBOX_RENDER)) again.push_back(e.CALL);
  EXPECT_EQ(calls, again);
}

TEST_F(CheckRadioTest, FailedAllocationsLeaveNothing) {
  WIDGET_STRUCT_* c = nullptr;
  WIDGET_STRUCT_* r = nullptr;
  int64_t leak = -1;
  const int64_t failures = GUIFIXTUREFAILEACHALLOCATION(
      [&] {
        c = CHECKBOX_CREATE("c", "Ready", 0, 0, 0);
        // The radio box is tried only once the check box exists, so an attempt succeeds only with
        // both.
        if (c) r = RADIOBOX_CREATE("r", "Human", 0, 0, 1, 0);
        return r != nullptr;
      },
      [&] {
        STANDARDWIDGETS_DISPOSE(c);
        STANDARDWIDGETS_DISPOSE(r);
        // Without this a pointer from an earlier attempt could make a later one look successful.
        c = r = nullptr;
      },
      leak);
  EXPECT_EQ(leak, -1) << "the attempt with this many allocations left a block behind";
  // each widget's record, name, per-kind record and caption
  EXPECT_GE(failures, 4);
}

}  // namespace
