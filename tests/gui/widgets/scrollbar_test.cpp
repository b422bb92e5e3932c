// The scroll bar: geometry, steps, the held-press repeat on the fake clock,
// the thumb drag and the setters' refusals.
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/standardkinds.h"

#include <climits>

#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "support/guitest.h"

namespace {

// Drives scroll bars through their setters, keys, wheel and pointer, and checks the value, the
// geometry and the press state that result. Most tests register a bar at the origin and then feed
// frames: each frame call supplies input, and the test moves the fake clock before it to decide
// how much time a held press has seen. Private bars, which an owner looks after, are checked
// without registration. The clock is static state shared beyond this class, so it is frozen before
// a test and put back afterwards.
class ScrollBarTest : public GuiTest {
 protected:
  // With a step of zero, time moves only where a test sets it. The repeat tests tell 399 ms from
  // 400, so drift between readings would upset them.
  void SetUp() override {
    GuiTest::SetUp();
    FAKECLOCK::STEP = 0;
  }
  void TearDown() override {
    FAKECLOCK::STEP = 0.00001;
    GuiTest::TearDown();
  }
  static SCROLLBARDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<SCROLLBARDATA*>(w->DATA); }
  // A registered vertical bar at (0, 0).
  WIDGET_STRUCT_* BAR(int64_t width, int64_t height, int64_t maximum, int64_t page, int64_t vertical = -1) {
    WIDGET_STRUCT_* w = SCROLLBAR_CREATE("bar", 0, 0, width, height, maximum, page, vertical);
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    return w;
  }
  // Clamps the record before measuring, so calling this may change the bar's stored values and not
  // just read them.
  static SCROLLBARGEOMETRY GEOMETRY(WIDGET_STRUCT_* w) {
    SCROLLBARGEOMETRY g{};
    SCROLLBAR_CLAMPVALUE(DATA(w));
    EXPECT_TRUE(SCROLLBAR_GETGEOMETRY(w, DATA(w), &g));
    return g;
  }
};

TEST_F(ScrollBarTest, CreationLeavesTheRecordAsDocumented) {
  WIDGET_STRUCT_* w = SCROLLBAR_CREATE("b", 1, 2, 28, 60, -5, 0, 1);
  ASSERT_NE(w, nullptr);
  SCROLLBARDATA* s = DATA(w);
  EXPECT_EQ(s->MAXIMUM, 0);   // a negative maximum becomes 0
  EXPECT_EQ(s->PAGE, 1);      // a page below 1 becomes 1
  EXPECT_EQ(s->VERTICAL, 1);  // stored unchanged
  EXPECT_EQ(s->SMALLCHANGE, 1);
  EXPECT_EQ(s->REPEATDELAY, 400);
  EXPECT_EQ(s->REPEATINTERVAL, 50);
  EXPECT_EQ(s->AUTOREPEAT, -1);
  EXPECT_EQ(w->FOCUSABLE, -1);
  EXPECT_TRUE(SCROLLBAR_ISSCROLLBAR(w));
  // The bar was never registered, so the test disposes of it itself.
  STANDARDWIDGETS_DISPOSE(w);
  EXPECT_EQ(SCROLLBAR_CREATE("b", 0, 0, 1, 1, int64_t{INT32_MAX} + 1, 1, 1), nullptr);
  // A page below 1 is normally raised to 1, but one outside the 32-bit range makes creation fail
  // instead.
  EXPECT_EQ(SCROLLBAR_CREATE("b", 0, 0, 1, 1, 1, int64_t{INT32_MIN} - 1, 1), nullptr);
}

TEST_F(ScrollBarTest, EveryFailedAllocationAnswersNullWithNothingLeft) {
  WIDGET_STRUCT_* w = nullptr;
  int64_t leak = -1;
  // The first lambda makes an attempt and reports whether it succeeded; the second disposes of
  // what a successful attempt made. The leak stays -1 as long as no failed attempt leaves a block
  // behind.
  const int64_t failures = GUIFIXTUREFAILEACHALLOCATION(
      [&] {
        w = SCROLLBAR_CREATE("bar", 0, 0, 20, 100, 10, 5, -1);
        return w != nullptr;
      },
      [&] {
        STANDARDWIDGETS_DISPOSE(w);
        w = nullptr;
      },
      leak);
  EXPECT_EQ(leak, -1) << "the attempt with this many allocations left a block behind";
  // the widget record with its name, then the per-kind record
  EXPECT_GE(failures, 2);
}

TEST_F(ScrollBarTest, PrivateBarAlongItsOwnersRightEdge) {
  struct CASE {
    const char* what;
    const char* owner;
    int64_t x, y, width, height, barwidth;
    const char* name;
    int64_t barx;
  };
  // The bar's x is the owner's x + width - bar width: 10 + 200 - 28 = 182, and 0 + 10 - 15 = -5
  // for the narrow owner. In the last two cases the sum would leave the 64-bit range, INT64_MAX +
  // 80 and INT64_MIN - 15, so it stops at the nearest limit instead of wrapping.
  const CASE cases[] = {
      {"inside the owner's right edge", "names", 10, 20, 200, 100, 28, "names_sb", 182},
      {"an owner narrower than its bar", "n", 0, 0, 10, 50, 15, "n_sb", -5},
      {"an edge beyond the largest position is held to it", "far", INT64_MAX - 5, 3, 100, 10, 15, "far_sb",
       INT64_MAX},
      {"an edge below the smallest position is held to it", "near", INT64_MIN, 0, 0, 10, 15, "near_sb", INT64_MIN},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t before = GUI_LIVEBLOCKS();
    WIDGET_STRUCT_* bar = SCROLLBAR_CREATEPRIVATE(c.owner, c.x, c.y, c.width, c.height, c.barwidth);
    ASSERT_TRUE(SCROLLBAR_ISSCROLLBAR(bar));
    EXPECT_EQ(GUITEXT_VIEW(bar->NAME), c.name);
    EXPECT_EQ(bar->X, c.barx);
    EXPECT_EQ(bar->Y, c.y);
    EXPECT_EQ(bar->WIDTH, c.barwidth);
    EXPECT_EQ(bar->HEIGHT, c.height);
    // A private bar stays out of the registry, so its owner has to dispose of it.
    EXPECT_FALSE(GUI_ISWIDGETREGISTERED(bar));
    const SCROLLBARDATA* s = DATA(bar);
    EXPECT_EQ(s->MINIMUM, 0);
    EXPECT_EQ(s->MAXIMUM, 0);
    EXPECT_EQ(s->VALUE, 0);
    EXPECT_EQ(s->PAGE, 1);
    EXPECT_EQ(s->VERTICAL, -1);
    // Disposal takes the address of the pointer and nulls it, which makes a second call harmless.
    SCROLLBAR_DISPOSEPRIVATE(&bar);
    EXPECT_EQ(bar, nullptr);
    EXPECT_EQ(GUI_LIVEBLOCKS(), before) << "the bar's blocks outlive it";
    SCROLLBAR_DISPOSEPRIVATE(&bar);  // a bar already gone is nothing
    EXPECT_EQ(bar, nullptr);
    EXPECT_EQ(GUI_LIVEBLOCKS(), before);
  }
}

TEST_F(ScrollBarTest, ThumbLengthTable) {
  // The thumb is length * page / (maximum + page), at least 12 pixels but never longer than the
  // track. 100 * 10 / 100 = 10 is raised to 12; on the 5-pixel bar the same minimum is cut back to
  // 5; 100 * 50 / 100 gives 50 as it is. With a maximum of 0 the thumb fills the track.
  struct CASE {
    int64_t length, page, maximum, thumb;
  } cases[] = {{100, 10, 90, 12}, {5, 10, 90, 5}, {100, 50, 50, 50}, {100, 1, 0, 100},
               {1, 10, 90, 1}};  // the shortest bar: one pixel, all thumb
  for (const CASE& c : cases) {
    WIDGET_STRUCT_* w = SCROLLBAR_CREATE("b", 0, 0, 20, c.length, c.maximum, c.page, -1);
    const SCROLLBARGEOMETRY g = GEOMETRY(w);
    EXPECT_EQ(g.THUMB, c.thumb) << c.length << " " << c.page;
    EXPECT_EQ(g.FREE, g.TRACK - g.THUMB);
    STANDARDWIDGETS_DISPOSE(w);
  }
}

TEST_F(ScrollBarTest, ArrowGeometryAndGlyphLines) {
  // An arrow is as long as the bar is wide if there is room: 15 on the second bar, which leaves
  // 200 - 30 = 170. On the first, two arrows of 28 would leave 4 of the 60 pixels, so each arrow
  // and the track get a third, 20.
  struct CASE {
    int64_t width, height, arrow, track, lines;
  } cases[] = {{28, 60, 20, 20, 4}, {15, 200, 15, 170, 3}};
  for (const CASE& c : cases) {
    WIDGET_STRUCT_* w = BAR(c.width, c.height, 100, 10);
    EXPECT_TRUE(SCROLLBAR_SETARROWBUTTONS(w, 1));
    const SCROLLBARGEOMETRY g = GEOMETRY(w);
    EXPECT_EQ(g.ARROW, c.arrow);
    EXPECT_EQ(g.TRACK, c.track);
    DRAWRECORD_START();
    SCROLLBAR_RENDER(w);
    DRAWRECORD_STOP();
    int64_t lines = 0;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) lines += e.CALL == "BACKEND_LINE";
    // The table counts the lines of one arrow glyph, and both arrows are painted.
    EXPECT_EQ(lines, 2 * c.lines);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
}

TEST_F(ScrollBarTest, EmptyRangePaintsTheBoxAndNothingMovesIt) {
  WIDGET_STRUCT_* w = BAR(20, 100, 0, 1);
  EXPECT_TRUE(SCROLLBAR_SETARROWBUTTONS(w, 1));
  DRAWRECORD_START();
  SCROLLBAR_RENDER(w);
  DRAWRECORD_STOP();
  // Two calls mean that neither thumb nor arrows are painted, although the arrows were turned on.
  ASSERT_EQ(DRAWRECORD_LOG().size(), 2u);
  EXPECT_EQ(DRAWRECORD_LOG()[0].ARGS.back(), 1);  // filled
  EXPECT_EQ(DRAWRECORD_LOG()[1].ARGS.back(), 0);  // outlined
  GUI_SETFOCUS(w);
  GUIFIXTUREKEYFRAME(SCANCODE_END);
  // The wheel is turned toward the end and then the lower end is pressed. With a maximum of 0
  // there is nowhere to go, so the value must stay 0.
  INPUT_MOCKMOUSE(5, 50, 0, -3);
  GUIFIXTUREFRAME();
  GUIFIXTUREPOINTERFRAME(5, 95, 1);
  GUIFIXTUREPOINTERFRAME(5, 95, 0);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 0);
}

TEST_F(ScrollBarTest, KeysAndWheelStep) {
  WIDGET_STRUCT_* w = BAR(20, 100, 100, 10);
  GUI_SETFOCUS(w);
  GUIFIXTUREKEYFRAME(SCANCODE_END);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 100);
  GUIFIXTUREKEYFRAME(SCANCODE_PAGEUP);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 90);
  GUIFIXTUREKEYFRAME(SCANCODE_UP);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 89);
  GUIFIXTUREKEYFRAME(SCANCODE_LEFT);  // Left: a vertical bar ignores it
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 89);
  // One wheel notch is one small step, and a positive count lowers the value: 89 - 2 = 87. The
  // pointer is placed over the bar for this.
  INPUT_MOCKMOUSE(5, 50, 0, 2);  // wheel toward the start
  GUIFIXTUREFRAME();
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 87);
  GUIFIXTUREKEYFRAME(SCANCODE_HOME);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 0);
}

TEST_F(ScrollBarTest, KeysStepAlongTheBarsOwnAxis) {
  WIDGET_STRUCT_* vertical = BAR(20, 100, 100, 10);
  // Placed at y 120, below the 100-pixel vertical bar, so that the two do not overlap.
  WIDGET_STRUCT_* horizontal = SCROLLBAR_CREATE("across", 0, 120, 100, 20, 100, 10, 0);
  ASSERT_NE(horizontal, nullptr);
  GUI_ADDWIDGET(horizontal);
  GUI_SYNCHRONIZELAYOUT();
  struct Case {
    const char* what;
    bool vertical;
    int64_t key, before, after;
  };
  // A key that runs across the bar's axis leaves the value alone. Steps that would pass an end
  // stop there: 99 + 10 and 92 + 10 both give 100, and 8 - 10 gives 0.
  const Case cases[] = {
      {"Down on a vertical bar", true, 80, 50, 51},       {"Up on a vertical bar", true, 72, 50, 49},
      {"Right on a vertical bar", true, 77, 50, 50},      {"Right on a horizontal bar", false, 77, 50, 51},
      {"Left on a horizontal bar", false, 75, 50, 49},    {"Down on a horizontal bar", false, 80, 50, 50},
      {"Up on a horizontal bar", false, 72, 50, 50},      {"Right at the end", false, 77, 100, 100},
      {"Left at the start", false, 75, 0, 0},             {"Page Down one short of the end", true, 81, 99, 100},
      {"Page Down two short of the end", false, 81, 92, 100}, {"Page Up near the start", true, 73, 8, 0},
      {"End on a horizontal bar", false, 79, 3, 100},     {"Home on a horizontal bar", false, 71, 97, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = c.vertical ? vertical : horizontal;
    // The starting value is set anew for each case, so no case depends on the one before it.
    ASSERT_TRUE(SCROLLBAR_SETVALUE(w, c.before));
    GUI_SETFOCUS(w);
    GUIFIXTUREKEYFRAME(c.key);
    EXPECT_EQ(SCROLLBAR_GETVALUE(w), c.after);
  }
}

TEST_F(ScrollBarTest, ReversedBarRunsFromTheTop) {
  WIDGET_STRUCT_* w = BAR(20, 100, 100, 10);
  EXPECT_TRUE(SCROLLBAR_SETARROWBUTTONS(w, 1));
  EXPECT_TRUE(SCROLLBAR_SETREVERSE(w, 1));
  EXPECT_TRUE(SCROLLBAR_SETVALUE(w, 100));
  // The thumb position is measured from the start of the bar and not of the track, so the topmost
  // place equals the arrow's length.
  EXPECT_EQ(GEOMETRY(w).THUMBPOSITION, GEOMETRY(w).ARROW);  // maximum at the top
  EXPECT_TRUE(SCROLLBAR_SETVALUE(w, 50));
  GUIFIXTUREPOINTERFRAME(5, 2, 1);  // the top arrow
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 51);
  // The button is released before the key frame, so that the following change comes from the key
  // alone.
  GUIFIXTUREPOINTERFRAME(5, 2, 0);
  GUI_SETFOCUS(w);
  GUIFIXTUREKEYFRAME(SCANCODE_UP);  // Up raises it
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 52);
  GUIFIXTUREKEYFRAME(SCANCODE_HOME);  // Home sets the maximum
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 100);
}

TEST_F(ScrollBarTest, HeldTrackPressRepeatsOnTheClock) {
  // 200 px track without arrows, range 0..1000, page 10: the thumb is 12 px
  // at the top; a press at y 190 is on the track after the thumb.
  WIDGET_STRUCT_* w = BAR(20, 200, 1000, 10);
  EXPECT_TRUE(SCROLLBAR_SETCHANGES(w, 1, 10));
  // The press steps at once to 10. The first repeat waits for the full 400 ms delay: 399 is too
  // early, one more gives 20. After that the interval is 50 ms, so 49 does nothing and one more
  // gives 30. A gap of 120 ms holds two intervals but yields one step, so a slow frame does not
  // make the bar jump.
  struct STEP {
    double ms;     // clock advance before the frame
    int64_t value;  // value after the frame
  } steps[] = {{0, 10}, {0, 10}, {399, 10}, {1, 20}, {49, 20}, {1, 30}, {50, 40}, {120, 50}};
  FAKECLOCK::NOW = 5000.0;
  for (const STEP& s : steps) {
    FAKECLOCK::NOW += s.ms / 1000.0;
    GUIFIXTUREPOINTERFRAME(5, 190, 1);
    EXPECT_EQ(SCROLLBAR_GETVALUE(w), s.value) << s.ms;
  }
}

TEST_F(ScrollBarTest, RepeatPausesUnderTheThumbAndRestartsAfterLeaving) {
  WIDGET_STRUCT_* w = BAR(20, 200, 100, 10);
  EXPECT_TRUE(SCROLLBAR_SETCHANGES(w, 1, 10));
  SCROLLBARDATA* s = DATA(w);
  FAKECLOCK::NOW = 100.0;
  GUIFIXTUREPOINTERFRAME(5, 40, 1);  // part 4 (after the thumb)
  EXPECT_EQ(s->PRESSEDPART, 4);
  const int64_t first = SCROLLBAR_GETVALUE(w);
  EXPECT_EQ(first, 10);
  // The thumb (value 10: position 10 * 188 / 100 = 18, 12 long) now covers
  // y 18..29; with the pointer moved over it the repeat pauses.
  for (int i = 0; i < 5; ++i) {
    FAKECLOCK::NOW += 0.3;
    GUIFIXTUREPOINTERFRAME(5, 20, 1);
  }
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), first);
  EXPECT_EQ(s->REPEATELAPSED, 0);
  // Back on the track: the 400 ms delay starts again from that frame.
  FAKECLOCK::NOW += 0.01;
  GUIFIXTUREPOINTERFRAME(5, 40, 1);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), first);
  // The 10 ms before the returning frame already count: 10 + 380 = 390 is still short of 400, and
  // the 11 ms that follow make 401.
  FAKECLOCK::NOW += 0.38;
  GUIFIXTUREPOINTERFRAME(5, 40, 1);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), first);
  FAKECLOCK::NOW += 0.011;
  GUIFIXTUREPOINTERFRAME(5, 40, 1);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), first + 10);
}

TEST_F(ScrollBarTest, RepeatStopsWhenTheThumbArrivesUnderThePointer) {
  // Range 0..100, page 10: an 18-pixel thumb on a 200-pixel track. Held at
  // y 100 the track steps by 10 until the thumb (value 50: 91..108) covers it.
  WIDGET_STRUCT_* w = BAR(20, 200, 100, 10);
  EXPECT_TRUE(SCROLLBAR_SETCHANGES(w, 1, 10));
  FAKECLOCK::NOW = 300.0;
  GUIFIXTUREPOINTERFRAME(5, 100, 1);
  // The frames cover two seconds. Value 50 is due after about 550 ms, one 400 ms delay and three
  // intervals after the first step, so the rest of the loop shows that the bar really stops.
  for (int i = 0; i < 40; ++i) {
    FAKECLOCK::NOW += 0.05;
    GUIFIXTUREPOINTERFRAME(5, 100, 1);
  }
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 50);
  // The press still belongs to the track: the thumb arriving under the pointer does not turn it
  // into a drag.
  EXPECT_EQ(DATA(w)->PRESSEDPART, 4);
}

TEST_F(ScrollBarTest, MidnightAndLongGaps) {
  WIDGET_STRUCT_* w = BAR(20, 200, 1000, 10);
  EXPECT_TRUE(SCROLLBAR_SETCHANGES(w, 1, 10));
  FAKECLOCK::NOW = 86399.9;
  GUIFIXTUREPOINTERFRAME(5, 190, 1);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 10);
  // The clock counts seconds of the day. The plain difference is negative, and adding 86400 gives
  // 0.45 s, enough for the 400 ms delay and one step.
  FAKECLOCK::NOW = 0.35;  // 450 ms later across midnight
  GUIFIXTUREPOINTERFRAME(5, 190, 1);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 20);
  FAKECLOCK::NOW = 7200.0;  // two hours: exactly one step
  GUIFIXTUREPOINTERFRAME(5, 190, 1);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 30);
  // Elapsed time is taken in milliseconds; a negative one and one longer than a day, 86400000, are
  // refused.
  EXPECT_FALSE(SCROLLBAR_ADVANCEREPEAT(w, -1));
  EXPECT_FALSE(SCROLLBAR_ADVANCEREPEAT(w, 86400001.0));
}

TEST_F(ScrollBarTest, UnregisteredBarMovesOncePerPress) {
  WIDGET_STRUCT_* w = SCROLLBAR_CREATE("private", 0, 0, 20, 200, 1000, 10, -1);
  EXPECT_TRUE(SCROLLBAR_SETCHANGES(w, 1, 10));
  FAKECLOCK::NOW = 10.0;
  for (int i = 0; i < 20; ++i) {
    // The frame is played by hand because nothing updates an unregistered bar. The mocked input
    // has to be taken over by INPUT_UPDATE before the bar looks at it. Ten seconds of holding
    // pass, yet only the first press counts.
    INPUT_MOCKMOUSE(5, 190, MOUSEBUTTON_PRIMARY, 0);
    INPUT_UPDATE();
    SCROLLBAR_UPDATE(w);  // effective flags stay 0: its owner never set them
    FAKECLOCK::NOW += 0.5;
  }
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 10);
  STANDARDWIDGETS_DISPOSE(w);
}

TEST_F(ScrollBarTest, DragSnapsToTheEndsAndBack) {
  for (int64_t reverse : {0, 1}) {
    WIDGET_STRUCT_* w = BAR(20, 200, 1000, 100);
    EXPECT_TRUE(SCROLLBAR_SETREVERSE(w, reverse));
    EXPECT_TRUE(SCROLLBAR_SETVALUE(w, 333));
    const SCROLLBARGEOMETRY g = GEOMETRY(w);
    // The thumb is grabbed in its middle, so later pointer positions map to a thumb that keeps
    // this distance.
    const int64_t grab = g.THUMBPOSITION + g.THUMB / 2;
    GUIFIXTUREPOINTERFRAME(5, grab, 1);
    EXPECT_EQ(SCROLLBAR_ISDRAGGING(w), -1);
    GUIFIXTUREPOINTERFRAME(5, grab + 7, 1);
    GUIFIXTUREPOINTERFRAME(5, grab, 1);
    // The 182 free pixels cover 1000 values, more than five a pixel, so working the value out from
    // the position alone could not be relied on to give 333. Returning to the grab point must
    // restore the starting value exactly.
    EXPECT_EQ(SCROLLBAR_GETVALUE(w), 333);
    GUIFIXTUREPOINTERFRAME(5, 0, 1);
    EXPECT_EQ(SCROLLBAR_GETVALUE(w), reverse ? 1000 : 0);
    GUIFIXTUREPOINTERFRAME(5, 199, 1);
    EXPECT_EQ(SCROLLBAR_GETVALUE(w), reverse ? 0 : 1000);
    GUIFIXTUREPOINTERFRAME(5, 199, 0);
    EXPECT_EQ(SCROLLBAR_ISDRAGGING(w), 0);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
}

TEST_F(ScrollBarTest, SettersRefuseAndStopThePointer) {
  WIDGET_STRUCT_* w = BAR(20, 100, 90, 10);
  // Values outside 0..90 are refused and not clamped, unlike steps by key.
  EXPECT_FALSE(SCROLLBAR_SETVALUE(w, 91));
  EXPECT_FALSE(SCROLLBAR_SETVALUE(w, -1));
  EXPECT_TRUE(SCROLLBAR_SETVALUE(w, 45));
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 45);
  EXPECT_FALSE(SCROLLBAR_SETRANGE(w, 5, 4));
  EXPECT_FALSE(SCROLLBAR_SETRANGE(w, int64_t{INT32_MIN} - 1, 0));
  EXPECT_FALSE(SCROLLBAR_SETCHANGES(w, 0, 5));
  EXPECT_FALSE(SCROLLBAR_SETREPEAT(w, -1, 50));
  EXPECT_FALSE(SCROLLBAR_SETREPEAT(w, 400, 65536));
  const int64_t before = GEOMETRY(w).THUMB;
  // The large step is also the page, so changing it resizes the thumb: from the minimum of 12 to
  // 100 * 90 / (90 + 90) = 50.
  EXPECT_TRUE(SCROLLBAR_SETCHANGES(w, 1, 90));
  EXPECT_EQ(DATA(w)->PAGE, 90);
  EXPECT_NE(GEOMETRY(w).THUMB, before);
  // Stands in for a press in progress; a new range has to cancel it, since the geometry it was
  // based on no longer holds.
  DATA(w)->PRESSEDPART = SCROLLBARPART_TRACKBEFORE;
  EXPECT_TRUE(SCROLLBAR_SETRANGE(w, 0, 50));
  EXPECT_EQ(DATA(w)->PRESSEDPART, 0);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 45);
  // A range that excludes the current value pulls it in: 45 becomes the new maximum, 10.
  EXPECT_TRUE(SCROLLBAR_SETRANGE(w, 0, 10));
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), 10);
  // Another kind and null are refused.
  WIDGET_STRUCT_* other = GUIFIXTUREMAKE("plain", 0, 0, 10, 10);
  EXPECT_FALSE(SCROLLBAR_SETVALUE(other, 0));
  EXPECT_FALSE(SCROLLBAR_SETVALUE(nullptr, 0));
  EXPECT_EQ(SCROLLBAR_GETVALUE(nullptr), 0);
  STANDARDWIDGETS_DISPOSE(other);
}

TEST_F(ScrollBarTest, ExtremeRangesStayDefined) {
  WIDGET_STRUCT_* w = BAR(20, INT32_MAX, INT32_MAX, INT32_MAX);
  // The range spans 4294967295 values, more than 32 bits can hold as a signed number, so the steps
  // and the thumb arithmetic need wider types.
  ASSERT_TRUE(SCROLLBAR_SETRANGE(w, INT32_MIN, INT32_MAX));
  ASSERT_TRUE(SCROLLBAR_SETCHANGES(w, INT32_MAX, INT32_MAX));
  EXPECT_TRUE(SCROLLBAR_SETVALUE(w, INT32_MAX));
  EXPECT_TRUE(SCROLLBAR_SETARROWBUTTONS(w, 1));
  const SCROLLBARGEOMETRY g = GEOMETRY(w);
  EXPECT_GE(g.THUMBPOSITION, g.ARROW);
  EXPECT_LE(g.THUMBPOSITION + g.THUMB, g.TOTAL - g.ARROW);
  GUI_SETFOCUS(w);
  GUIFIXTUREKEYFRAME(SCANCODE_PAGEDOWN);
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), INT32_MAX);
  // INT64_MIN has no positive counterpart, so simply negating this wheel count would overflow. It
  // points toward the end, where the bar already is; the opposite extreme then runs all the way to
  // the minimum.
  INPUT_MOCKMOUSE(5, 1000, 0, INT64_MIN);
  GUIFIXTUREFRAME();
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), INT32_MAX);
  INPUT_MOCKMOUSE(5, 1000, 0, INT64_MAX);
  GUIFIXTUREFRAME();
  EXPECT_EQ(SCROLLBAR_GETVALUE(w), INT32_MIN);
  // Written directly out of range, then repaired before use.
  DATA(w)->MINIMUM = INT64_MIN;
  DATA(w)->MAXIMUM = INT64_MIN;
  DATA(w)->PAGE = INT64_MIN;
  // No setter is called here: painting itself has to bring the record back into range before using
  // it.
  SCROLLBAR_RENDER(w);
  EXPECT_EQ(DATA(w)->MINIMUM, INT32_MIN);
  EXPECT_EQ(DATA(w)->PAGE, 1);
}

}  // namespace
