// The spin button: steps with and without wrapping over the whole 64-bit
// range, the range and value setters, press-and-release on the parts, the
// timed repeat on the fake clock, the refused repeat intervals, and the
// drawing of the two parts.
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "gui/core/focus.h"
#include "gui/extra/spinbutton.h"
#include "platform/scancodes.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

// Drives spin buttons through creation, stepping, pointer and key frames and rendering, then
// checks their stored data, their recorded draw calls or the pixels. The fixture sets the fake
// clock's step to 0, so the repeat test alone decides how much time passes by writing NOW. SPIN
// builds and registers a button at a fixed place, and POINTER feeds one frame per call, so a click
// takes a press frame and then a release frame. The callbacks report through static members, which
// outlive a test and are therefore cleared in SetUp.
class SpinButtonTest : public GuiTest {
 protected:
  static inline int64_t CHANGES = 0;
  static inline std::vector<int64_t> STEPS;
  void SetUp() override {
    GuiTest::SetUp();
    FAKECLOCK::STEP = 0;
    CHANGES = 0;
    STEPS.clear();
  }
  // The clock's step is put back before the base teardown, because the clock is shared and SetUp
  // had stopped it.
  void TearDown() override {
    FAKECLOCK::STEP = 0.00001;
    GuiTest::TearDown();
  }
  // Counts calls through a static member, since the callback is a plain function with no fixture
  // object to write to.
  static void CHANGED(WIDGET_STRUCT_*) { ++CHANGES; }
  static void STEPPED(WIDGET_STRUCT_*, int64_t direction) { STEPS.push_back(direction); }
  // The pointer coordinates in the tests rest on this place and size: x 100 to 119 and y 100 to
  // 139. The layout is synchronized here so that the button can be hit and drawn on the screen at
  // once.
  static WIDGET_STRUCT_* SPIN(int64_t lo, int64_t hi, int64_t value, int64_t orientation = 0) {
    WIDGET_STRUCT_* s = SPINBUTTON_CREATE("spin", 100, 100, 20, 40, lo, hi, value, orientation, CHANGED);
    EXPECT_NE(s, nullptr);
    GUI_ADDWIDGET(s);
    GUI_SYNCHRONIZELAYOUT();
    return s;
  }
  static SPINBUTTONDATA* D(WIDGET_STRUCT_* w) { return static_cast<SPINBUTTONDATA*>(w->DATA); }
  static void POINTER(int64_t x, int64_t y, int64_t buttons) { GUIFIXTUREPOINTERFRAME(x, y, buttons); }
};

TEST_F(SpinButtonTest, StepsWrapOrStop) {
  struct Case { const char* what; int64_t lo, hi, value, increment; bool wrap; int64_t direction, want; };
  // A wrap goes to the opposite bound and drops the excess: 9 + 3 = 12 is past 10 and gives 0, not
  // 1. Landing exactly on a bound is no wrap, as 7 + 3 = 10 shows. At the ends of the 64-bit range
  // INT64_MIN + INT64_MAX is -1, while INT64_MIN + 5 less INT64_MAX cannot be represented, so the
  // step must see the bound without first computing the overflowing sum.
  const Case cases[] = {
      {"up wraps to the low end", 1, 5, 5, 1, true, 1, 1},
      {"up stops at the high end", 1, 5, 5, 1, false, 1, 5},
      {"by 3 from 9 wraps to 0", 0, 10, 9, 3, true, 1, 0},
      {"by 3 from 9 stops at 10", 0, 10, 9, 3, false, 1, 10},
      {"by 3 from 7 lands on 10 without wrapping", 0, 10, 7, 3, true, 1, 10},
      {"by 3 from 3 lands on 0 without wrapping", 0, 10, 3, 3, true, -1, 0},
      {"down wraps to the high end", 0, 10, 1, 3, true, -1, 10},
      {"the whole range up", INT64_MIN, INT64_MAX, INT64_MIN, INT64_MAX, true, 1, -1},
      {"the whole range down past the end", INT64_MIN, INT64_MAX, INT64_MIN + 5, INT64_MAX, true, -1, INT64_MAX},
      {"a huge increment from the top", INT64_MIN, INT64_MAX, INT64_MAX, INT64_MAX, false, -1, 0},
      {"bounds given high first", 10, 0, 3, 1, true, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* s = SPIN(c.lo, c.hi, c.value);
    ASSERT_TRUE(SPINBUTTON_SETINCREMENT(s, c.increment));
    SPINBUTTON_SETWRAP(s, c.wrap ? -1 : 0);
    // The step reports success even where the value stays put, as for 5 stopped at 5 with wrapping
    // off.
    ASSERT_TRUE(SPINBUTTON_STEP(s, c.direction));
    EXPECT_EQ(SPINBUTTON_GETVALUE(s), c.want);
  }
}

TEST_F(SpinButtonTest, UnchangedStepsCountOnlyWithAStepProcedure) {
  // The value starts on the upper bound, so with wrapping off a step up has nowhere to go.
  WIDGET_STRUCT_* s = SPIN(1, 5, 5);
  SPINBUTTON_SETWRAP(s, 0);
  ASSERT_TRUE(SPINBUTTON_STEP(s, 1));
  // A step that leaves the value at 5 is accepted but neither counted nor reported through the
  // change procedure.
  EXPECT_EQ(D(s)->CHANGECOUNT, 0);
  EXPECT_EQ(CHANGES, 0);
  ASSERT_TRUE(SPINBUTTON_SETSTEPHANDLER(s, STEPPED));
  ASSERT_TRUE(SPINBUTTON_STEP(s, 1));
  // The same blocked step now counts, because a step procedure wants the direction and not the new
  // value.
  EXPECT_EQ(D(s)->CHANGECOUNT, 1);
  EXPECT_EQ(STEPS, std::vector<int64_t>({1}));
  EXPECT_EQ(CHANGES, 0) << "the step procedure replaces the change procedure";
  // A direction of 2 is refused, and so is a valid direction once the button is disabled.
  EXPECT_FALSE(SPINBUTTON_STEP(s, 2));
  s->ENABLED = 0;
  EXPECT_FALSE(SPINBUTTON_STEP(s, 1));
}

TEST_F(SpinButtonTest, CreationAndSetters) {
  // The bounds 10 and 0 are taken as 0 to 10, so the starting value 11 lies outside and creation
  // fails. The next call fails for its orientation, 2.
  EXPECT_EQ(SPINBUTTON_CREATE("s", 0, 0, 10, 10, 10, 0, 11, 0, nullptr), nullptr);
  EXPECT_EQ(SPINBUTTON_CREATE("s", 0, 0, 10, 10, 0, 10, 3, 2, nullptr), nullptr);
  // A size of 4 x 4 is raised to the smallest one, 8 x 8, and is no reason to refuse the button.
  WIDGET_STRUCT_* s = SPINBUTTON_CREATE("s", 0, 0, 4, 4, 10, 0, 3, 0, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->WIDTH, 8);
  EXPECT_EQ(s->HEIGHT, 8);
  GUI_ADDWIDGET(s);
  EXPECT_FALSE(SPINBUTTON_SETVALUE(s, 11));
  EXPECT_TRUE(SPINBUTTON_SETVALUE(s, 7));
  // Narrowing the range pulls the value along: 7 is brought down to the new upper bound 2. Neither
  // this nor SPINBUTTON_SETVALUE adds to CHANGECOUNT.
  ASSERT_TRUE(SPINBUTTON_SETRANGE(s, 0, 2));
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 2);
  EXPECT_EQ(D(s)->CHANGECOUNT, 0);
  EXPECT_FALSE(SPINBUTTON_SETINCREMENT(s, 0));
  struct Case { int64_t interval; bool ok; };
  // Intervals from 0 to 65535 are taken. The refused ones are tried first, one past each end.
  for (const Case& c : {Case{65536, false}, Case{-1, false}, Case{65535, true}, Case{0, true}}) {
    SCOPED_TRACE(c.interval);
    // A copy of the whole record is compared byte by byte below, so a refusal that altered a field
    // other than the interval would show too.
    const SPINBUTTONDATA before = *D(s);
    EXPECT_EQ(SPINBUTTON_SETREPEAT(s, c.interval), c.ok);
    if (!c.ok) {
      EXPECT_EQ(std::memcmp(&before, D(s), sizeof before), 0);
    }
  }
  EXPECT_FALSE(SPINBUTTON_SETORIENTATION(s, 3));
  // The value is 2, the top of the range 0 to 2, and wrapping was never set here, so the result 0
  // also pins wrapping as the default.
  SPINBUTTON_ACTIVATE(s);
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 0) << "activation steps up, wrapping";
}

// The two parts meet at the integer half: the pixel each side of it.
TEST_F(SpinButtonTest, PartsMeetAtTheHalf) {
  struct Case { int64_t orientation, x, y, part; };
  // With orientation 0 the height 40 is halved, so y 119 is the last row of the upper part and y
  // 120 the first of the lower. With orientation 1 the width 20 is halved, and x 109 and x 110
  // part the two in the same way. The increasing part is the upper or the right one.
  const Case cases[] = {
      {0, 110, 119, SPINBUTTONPART_INCREASE}, {0, 110, 120, SPINBUTTONPART_DECREASE},
      {1, 109, 120, SPINBUTTONPART_DECREASE}, {1, 110, 120, SPINBUTTONPART_INCREASE},
      // The corners are the button's (a release past them is tried below).
      {0, 119, 139, SPINBUTTONPART_DECREASE}, {0, 100, 100, SPINBUTTONPART_INCREASE},
      {1, 119, 139, SPINBUTTONPART_INCREASE}, {1, 100, 100, SPINBUTTONPART_DECREASE},
  };
  for (const Case& c : cases) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* s = SPIN(0, 100, 50, c.orientation);  // 20 x 40 at (100, 100)
    POINTER(c.x, c.y, 1);
    EXPECT_EQ(D(s)->PRESSEDPART, c.part) << c.orientation << " at " << c.x << ", " << c.y;
    // The button is let go so that the next case starts with a new press and not a held one.
    POINTER(c.x, c.y, 0);
  }
}

TEST_F(SpinButtonTest, ClicksStepOnReleaseOverThePressedPart) {
  WIDGET_STRUCT_* s = SPIN(0, 100, 50);  // upper part 100..119, lower 120..139
  // No repeat interval is set in this test, so the press just marks the part and the step waits
  // for the release.
  POINTER(110, 105, 1);
  EXPECT_EQ(D(s)->PRESSEDPART, SPINBUTTONPART_INCREASE);
  POINTER(110, 105, 0);
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 51);
  // The button stays down while the pointer crosses from y 105 to y 130. The release is then over
  // a part that was not the pressed one.
  POINTER(110, 105, 1);
  POINTER(110, 130, 1);
  POINTER(110, 130, 0);
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 51) << "pressed on the upper part, released on the lower";
  POINTER(110, 130, 1);
  POINTER(110, 130, 0);
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 50);
  // Pressed on the last pixel of the lower part, released one past the
  // right edge, then one below the bottom: no step.
  for (const auto& past : {std::pair<int64_t, int64_t>{120, 139}, std::pair<int64_t, int64_t>{119, 140}}) {
    POINTER(119, 139, 1);
    POINTER(past.first, past.second, 1);
    POINTER(past.first, past.second, 0);
    EXPECT_EQ(SPINBUTTON_GETVALUE(s), 50) << "released at " << past.first << ", " << past.second;
  }
  // One step up and one down were reported; the releases on the wrong part or off the button
  // reported nothing.
  EXPECT_EQ(CHANGES, 2);
  GUI_SETFOCUS(s);
  // The three keys give 50, 51, 50, 51. A key that was ignored would leave a different sum.
  GUIFIXTUREKEYFRAME(SCANCODE_RIGHT);
  GUIFIXTUREKEYFRAME(SCANCODE_DOWN);
  GUIFIXTUREKEYFRAME(SCANCODE_UP);
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 51) << "all four arrows step a stacked button";
}

TEST_F(SpinButtonTest, HeldPartRepeatsOncePerInterval) {
  WIDGET_STRUCT_* s = SPIN(0, 1000, 0);
  // With an interval set, the press itself steps and the release no longer does.
  ASSERT_TRUE(SPINBUTTON_SETREPEAT(s, 125));
  FAKECLOCK::NOW = 500.0;
  POINTER(110, 105, 1);
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 1) << "a step at once";
  POINTER(110, 105, 1);  // the repeat starts its clock
  struct Frame { double at; int64_t value; };
  // Times in sixteenths of a second are exact in binary; 500 ms in one frame
  // is still one step.
  // A frame at the same time as the one before is no time at all.
  const Frame frames[] = {{500.0625, 1}, {500.0625, 1}, {500.125, 2}, {500.1875, 2},
                          {500.25, 3},   {500.75, 4},   {500.875, 5}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.at);
    FAKECLOCK::NOW = f.at;
    POINTER(110, 105, 1);
    EXPECT_EQ(SPINBUTTON_GETVALUE(s), f.value) << "at most one step a frame";
  }
  // Another 125 ms have passed here, yet the value is still 5 after the release, so the frame that
  // changes direction does not step.
  FAKECLOCK::NOW = 501.0;
  POINTER(110, 130, 1);
  EXPECT_EQ(D(s)->HELDDIRECTION, -1) << "moving to the other part reverses the repeat";
  POINTER(110, 130, 0);
  EXPECT_EQ(SPINBUTTON_GETVALUE(s), 5) << "no step on release while stepping on the press";
  // The release ended the hold, so even 500 ms, four intervals, cause no step.
  EXPECT_FALSE(SPINBUTTON_ADVANCEREPEAT(s, 500)) << "nothing is held";
}

TEST_F(SpinButtonTest, PartsAndArrows) {
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* s = SPINBUTTON_CREATE("s", 10, 10, 8, 8, 0, 5, 0, 0, nullptr);
  GUI_ADDWIDGET(s);
  GUI_SYNCHRONIZELAYOUT();
  DRAWRECORD_START();
  SPINBUTTON_RENDER(s);
  DRAWRECORD_STOP();
  const auto log = DRAWRECORD_LOG();
  const auto rects = DRAWLOGCALLS(log, "BACKEND_RECT");
  // Four rectangles are two for each part, with the border first, which is why entries 0 and 2 are
  // checked. Half of the height 8 puts the second part at y 14.
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0].ARGS, (std::vector<int64_t>{10, 10, 8, 4, CURRENT_THEME.BORDER, 0}));
  EXPECT_EQ(rects[2].ARGS, (std::vector<int64_t>{10, 14, 8, 4, CURRENT_THEME.BORDER, 0}));
  int64_t arrows = 0;
  // Other lines may be drawn as well, so the arrows are picked out by the text colour in ARGS[4].
  for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_LINE")) arrows += static_cast<uint32_t>(e.ARGS[4]) == CURRENT_THEME.TEXT;
  EXPECT_EQ(arrows, 2) << "one-line arrows";
  // An arrow grows a line for every four pixels of the part's smaller side,
  // to five lines at most.
  struct Size {
    int64_t width, height, lines;
  };
  // The part counts, not the button: 16 x 32 has parts of 16 x 16 and gives 16 / 4 = 4 lines. For
  // 48 x 48 the parts are 48 x 24 and 24 / 4 = 6 is cut to 5, while 16 x 8 has parts 4 high and
  // keeps one line.
  for (const Size& z : {Size{16, 32, 4}, Size{40, 40, 5}, Size{48, 48, 5}, Size{16, 8, 1}}) {
    SCOPED_TRACE(std::to_string(z.width) + "x" + std::to_string(z.height));
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* big = SPINBUTTON_CREATE("big", 10, 10, z.width, z.height, 0, 5, 0, 0, nullptr);
    GUI_ADDWIDGET(big);
    GUI_SYNCHRONIZELAYOUT();
    DRAWRECORD_START();
    SPINBUTTON_RENDER(big);
    DRAWRECORD_STOP();
    int64_t lines = 0;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE")) {
      if (static_cast<uint32_t>(e.ARGS[4]) != CURRENT_THEME.TEXT) continue;
      ++lines;
      EXPECT_EQ(e.ARGS[1], e.ARGS[3]) << "the up and down arrows are stacks of level lines";
    }
    // Both parts carry an arrow of the same size, hence the factor of 2.
    EXPECT_EQ(lines, 2 * z.lines);
  }
}

}  // namespace

namespace {

TEST_F(SpinButtonTest, PixelsOnThePage) {
  WIDGET_STRUCT_* s = SPIN(0, 10, 5, 1);  // left part 100..109, right 110..119
  // The page is wiped before each drawing so that a pixel left by an earlier one cannot satisfy a
  // check.
  BACKEND_CLEAR(0);
  SPINBUTTON_RENDER(s);
  const THEMECOLORS& t = CURRENT_THEME;
  EXPECT_EQ(PIXEL(100, 100), t.BORDER);
  EXPECT_EQ(PIXEL(101, 101), t.WINDOW) << "raised: light top-left";
  EXPECT_EQ(PIXEL(108, 138), t.SHADOW);
  EXPECT_EQ(PIXEL(105, 120), t.TEXT) << "the left arrow's tip";
  EXPECT_EQ(PIXEL(115, 120), t.TEXT) << "the right arrow's tip";
  // The press is held while the button is drawn again, and the release comes after the check,
  // since the sunken look lasts as long as the press.
  POINTER(105, 120, 1);
  BACKEND_CLEAR(0);
  SPINBUTTON_RENDER(s);
  EXPECT_EQ(PIXEL(101, 101), t.SHADOW) << "pressed: the colours change places";
  POINTER(105, 120, 0);
}

}  // namespace
