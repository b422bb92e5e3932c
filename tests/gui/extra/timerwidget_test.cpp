// The interval timer on the fake clock: interval limits, ticks on the frame
// that reaches the interval with the overshoot carried, one tick for many
// intervals, midnight, long gaps, refused advances, and a procedure that
// removes its own timer.
#include <cmath>
#include <cstring>

#include "gui/extra/timerwidget.h"
#include "support/guitest.h"

namespace {

// Runs interval timers on a fake clock and by direct advances, and checks their tick count, the
// time they carry over and the calls to their procedure. SetUp stops the clock from stepping by
// itself, and FRAMEAT writes a time in seconds and runs one frame, which lets registered timers
// measure the gap since their last reading. A timer's first frame therefore just takes a reading,
// and a test needs a second one before time counts. TIMERWIDGET_ADVANCE skips the clock and takes
// milliseconds. CALLS is static and shared by the timers that use COUNT.
class TimerWidgetTest : public GuiTest {
 protected:
  static inline int64_t CALLS = 0;
  void SetUp() override {
    GuiTest::SetUp();
    FAKECLOCK::STEP = 0;
    CALLS = 0;
  }
  // The step is restored before the base teardown so that the stopped clock does not carry over to
  // other tests.
  void TearDown() override {
    FAKECLOCK::STEP = 0.00001;
    GuiTest::TearDown();
  }
  static void COUNT(WIDGET_STRUCT_*) { ++CALLS; }
  // The -1 creates the timer enabled; 0 would create it disabled.
  static WIDGET_STRUCT_* TIMER(int64_t interval, WIDGETPROC handler = COUNT) {
    WIDGET_STRUCT_* t = TIMERWIDGET_CREATE("timer", interval, -1, handler);
    EXPECT_NE(t, nullptr);
    GUI_ADDWIDGET(t);
    return t;
  }
  static TIMERWIDGETDATA* D(WIDGET_STRUCT_* w) { return static_cast<TIMERWIDGETDATA*>(w->DATA); }
  static void FRAMEAT(double seconds) {
    FAKECLOCK::NOW = seconds;
    GUIFIXTUREFRAME();
  }
};

TEST_F(TimerWidgetTest, IntervalLimits) {
  struct Case { int64_t interval; bool ok; };
  // An interval lies between 1 ms and 86400000 ms, which is one day. Creation itself refuses
  // anything outside by returning null, so there is nothing to register.
  for (const Case& c : {Case{0, false}, Case{86400001, false}, Case{1, true}, Case{86400000, true}, Case{-5, false}}) {
    SCOPED_TRACE(c.interval);
    WIDGET_STRUCT_* t = TIMERWIDGET_CREATE("t", c.interval, -1, nullptr);
    EXPECT_EQ(t != nullptr, c.ok);
    if (t) GUI_ADDWIDGET(t);
  }
  WIDGET_STRUCT_* t = TIMER(100);
  // The elapsed time is written directly to tell two results apart: a refused interval keeps the
  // 40, an accepted one starts again from 0.
  D(t)->ELAPSED = 40;
  EXPECT_FALSE(TIMERWIDGET_SETINTERVAL(t, 0));
  EXPECT_FALSE(TIMERWIDGET_SETINTERVAL(t, 86400001));
  EXPECT_EQ(D(t)->ELAPSED, 40);
  EXPECT_TRUE(TIMERWIDGET_SETINTERVAL(t, 86400000));
  EXPECT_EQ(TIMERWIDGET_GETINTERVAL(t), 86400000);
  EXPECT_EQ(D(t)->ELAPSED, 0);
  // The timer takes no room and has no drawing procedure; it lives in the registry just to be
  // updated with the frames.
  EXPECT_EQ(t->WIDTH, 0);
  EXPECT_EQ(t->RENDER, nullptr);
}

TEST_F(TimerWidgetTest, TicksOnTheFrameThatReachesTheInterval) {
  WIDGET_STRUCT_* t = TIMER(100);
  FRAMEAT(1000.0);  // the first update only reads the clock
  // Six frames of 16 ms make 96 ms and the seventh 112 ms, so the tick comes on frame 7 with 12 ms
  // over. The bound of 20 ends the loop if no tick comes.
  int64_t frame = 0;
  while (CALLS == 0 && frame < 20) FRAMEAT(1000.0 + 0.016 * static_cast<double>(++frame));
  EXPECT_EQ(frame, 7) << "112 ms is the first frame past 100";
  EXPECT_NEAR(D(t)->ELAPSED, 12.0, 1e-6) << "the overshoot is carried";
  EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(t), 1);
  // The 12 ms carried over and the 350 ms gap make 362 ms: three intervals are taken off for a
  // single call, and 62 ms remain.
  FRAMEAT(1000.112 + 0.350);
  EXPECT_EQ(CALLS, 2) << "a 350 ms gap gives one call";
  EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(t), 2);
  EXPECT_NEAR(D(t)->ELAPSED, 62.0, 1e-6);
}

TEST_F(TimerWidgetTest, GapsAndMidnight) {
  WIDGET_STRUCT_* t = TIMER(100);
  FRAMEAT(500.0);
  FRAMEAT(500.35);
  EXPECT_EQ(CALLS, 1);
  EXPECT_NEAR(D(t)->ELAPSED, 50.0, 1e-6);
  // Equal readings must not be taken for a clock that has gone round midnight, which would add a
  // whole day.
  FRAMEAT(500.35);
  EXPECT_EQ(CALLS, 1) << "a frame at the same clock reading is no time at all, not a day";
  EXPECT_NEAR(D(t)->ELAPSED, 50.0, 1e-6);
  WIDGET_STRUCT_* slow = TIMERWIDGET_CREATE("slow", 1000, -1, COUNT);
  GUI_ADDWIDGET(slow);
  CALLS = 0;
  // The first frame is the slow timer's initial reading. From 86399.9 to 0.1 the clock runs
  // backwards, and adding the day's 86400 seconds gives a gap of 0.2 s.
  FRAMEAT(86399.9);
  FRAMEAT(0.1);
  EXPECT_NEAR(D(slow)->ELAPSED, 200.0, 1e-6) << "over midnight";
  // The reset also clears the tick count: the faster timer had already ticked, yet its count is 1
  // at the end.
  TIMERWIDGET_RESET(t);
  TIMERWIDGET_RESET(slow);
  D(slow)->ELAPSED = 300;
  // After a reset a frame takes a reading and sets STARTED, as for a new timer. If the 99.9 s
  // since the last frame counted, the slow timer would end with two ticks.
  FRAMEAT(100.0);
  EXPECT_EQ(D(slow)->STARTED, -1);
  // A gap of over an hour is replaced by one interval, so 300 + 1000 = 1300 ms give one tick and
  // leave the 300 as they were.
  FRAMEAT(7300.0);
  EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(slow), 1) << "two hours count one interval";
  EXPECT_NEAR(D(slow)->ELAPSED, 300.0, 1e-6);
  EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(t), 1);
  WIDGET_STRUCT_* hourly = TIMERWIDGET_CREATE("hourly", 7000, -1, COUNT);
  GUI_ADDWIDGET(hourly);
  FRAMEAT(8000.0);
  // The hour is 3600000 ms, and 514 x 7000 = 3598000 leaves 2000. Had the long-gap rule applied,
  // nothing would be left over.
  FRAMEAT(11600.0);
  EXPECT_NEAR(D(hourly)->ELAPSED, 2000.0, 1e-6) << "a gap of exactly an hour is counted as it is: 514 intervals and 2 s";
}

// Advances at the ends of their range: exactly one interval ticks, just
// under it does not, and exactly one day is still accepted with its whole
// intervals dropped.
TEST_F(TimerWidgetTest, AdvancesAtTheEndsOfTheirRange) {
  struct Case { const char* what; int64_t interval; double ms; bool ticked; double elapsed; };
  // The remainder is what is left after whole intervals: 7 goes 12342857 times into a day of
  // 86400000 ms, which is 86399999, and leaves 1. An advance returns true just when it ticks.
  const Case cases[] = {
      {"exactly one interval", 100, 100.0, true, 0.0},
      {"just under one interval", 100, 99.5, false, 99.5},
      {"one day on an interval of one day", 86400000, 86400000.0, true, 0.0},
      {"one day on an interval of 100 ms", 100, 86400000.0, true, 0.0},
      {"one day on an interval of 7 ms", 7, 86400000.0, true, 1.0},
      {"one millisecond on an interval of one", 1, 1.0, true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CALLS = 0;
    WIDGET_STRUCT_* t = TIMER(c.interval);
    EXPECT_EQ(TIMERWIDGET_ADVANCE(t, c.ms), c.ticked);
    EXPECT_EQ(CALLS, c.ticked ? 1 : 0);
    EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(t), c.ticked ? 1 : 0);
    EXPECT_NEAR(D(t)->ELAPSED, c.elapsed, 1e-9);
    // The timer is removed before the next case so that it is not left in the registry with those
    // to come.
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(t));
  }
}

TEST_F(TimerWidgetTest, RefusedAdvancesChangeNothing) {
  WIDGET_STRUCT_* t = TIMER(100);
  // False here means that no tick was due, not that the advance was refused: the 30 ms are kept
  // and form part of the snapshot below.
  ASSERT_FALSE(TIMERWIDGET_ADVANCE(t, 30));
  const TIMERWIDGETDATA before = *D(t);
  // One value is negative, one is half a millisecond over a day, and one is not a number. The last
  // compares false with everything, so a check that looks just for values too small or too large
  // would let it through.
  for (double ms : {-1.0, 86400000.5, std::nan("")}) {
    SCOPED_TRACE(ms);
    EXPECT_FALSE(TIMERWIDGET_ADVANCE(t, ms));
    EXPECT_EQ(std::memcmp(&before, D(t), sizeof before), 0);
  }
  // Disabling also drops the 30 ms collected so far, as the elapsed time of 0 shows.
  ASSERT_TRUE(TIMERWIDGET_SETENABLED(t, 0));
  EXPECT_FALSE(TIMERWIDGET_ADVANCE(t, 500));
  EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(t), 0);
  EXPECT_EQ(D(t)->ELAPSED, 0);
  FRAMEAT(10.0);
  FRAMEAT(20.0);
  EXPECT_EQ(CALLS, 0) << "a disabled timer keeps only the clock";
  ASSERT_TRUE(TIMERWIDGET_SETENABLED(t, -1));
  // Ten seconds lie between this frame and the last, but the first frame after enabling just takes
  // a reading.
  FRAMEAT(30.0);
  EXPECT_EQ(CALLS, 0) << "re-enabling delivers none of the disabled time";
  // Two intervals fit into 250 ms, and the 50 ms left over are kept.
  EXPECT_TRUE(TIMERWIDGET_ADVANCE(t, 250));
  EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(t), 1) << "one tick, not two";
  EXPECT_EQ(D(t)->ELAPSED, 50);
  EXPECT_FALSE(TIMERWIDGET_ADVANCE(nullptr, 1));
}

// A timer created disabled waits for its enabling: frames and advances
// deliver nothing until then.
TEST_F(TimerWidgetTest, ATimerCreatedDisabledWaits) {
  WIDGET_STRUCT_* t = TIMERWIDGET_CREATE("off", 100, 0, COUNT);
  ASSERT_NE(t, nullptr);
  GUI_ADDWIDGET(t);
  EXPECT_FALSE(TIMERWIDGET_GETENABLED(t));
  FRAMEAT(10.0);
  FRAMEAT(20.0);
  EXPECT_FALSE(TIMERWIDGET_ADVANCE(t, 500));
  EXPECT_EQ(CALLS, 0);
  EXPECT_EQ(TIMERWIDGET_GETTICKCOUNT(t), 0);
  ASSERT_TRUE(TIMERWIDGET_SETENABLED(t, -1));
  // One full interval is enough to tick as soon as the timer is enabled.
  EXPECT_TRUE(TIMERWIDGET_ADVANCE(t, 100));
  EXPECT_EQ(CALLS, 1);
}

TEST_F(TimerWidgetTest, AProcedureMayRemoveItsOwnTimer) {
  // The lambda captures nothing, so it converts to a plain procedure pointer; it reaches its timer
  // through the argument. The removal happens in the middle of the timer's own update, which must
  // not touch the timer's data after the call.
  WIDGET_STRUCT_* t = TIMER(10, [](WIDGET_STRUCT_* w) {
    ++CALLS;
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  });
  FRAMEAT(1.0);
  FRAMEAT(1.5);
  EXPECT_EQ(CALLS, 1);
  // From here on t serves as an address to look up and is not read through, since its widget has
  // left the registry.
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(t));
  // Another frame well past the interval shows that nothing still updates the removed timer.
  FRAMEAT(2.0);
  EXPECT_EQ(CALLS, 1);
}

}  // namespace
