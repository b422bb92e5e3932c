// The vertical scroll gesture driven frame by frame through the doubles.
#include <gtest/gtest.h>

#include "support/fakeinputhost.h"
#include "platform/input.h"

namespace {

using ScrollGesture = InputFixture;

// The area is x 100..299, y 100..299; the offset may go from 0 to 500.
struct AREA {
  VERTICALSCROLLGESTURE g{0, 0, 0, 0, 0, -1, 0};
  // Starts between the two limits, so a drag in either direction can move it.
  int64_t offset = 200;
  // Takes the input snapshot first, so whatever a test mocked just before the call is what the
  // gesture sees. A threshold of 0 selects the default, which the drag test shows to be 6 px.
  int64_t frame(int64_t maximum = 500, int64_t threshold = 0, int64_t height = 200) {
    INPUT_UPDATE();
    return INPUT_UPDATEVERTICALSCROLLGESTURE(&g, 100, 100, 200, height, &offset, maximum, threshold);
  }
};

TEST_F(ScrollGesture, MouseDragFollowsThePointerPastTheThreshold) {
  struct Step {
    const char* what;
    int64_t y, buttons;
    int64_t result, offset, dragging;
  };
  // The offset is the one at the press minus the whole pointer movement since: at y 156 it is 200
  // - 6 = 194, at y 100 it is 200 + 50 = 250. Pinning does not shift that origin: y -900 would
  // give 1250 and is held at 500, and y 900 would give -550 and is held at 0. The second press
  // counts from the offset of 0 left by the first drag.
  const Step steps[] = {
      {"press inside starts, no scroll", 150, 1, 0, 200, 0},
      {"5 px is below the threshold", 155, 1, 0, 200, 0},
      {"6 px scrolls by the whole movement", 156, 1, -1, 194, -1},
      {"dragging down moves toward 0", 200, 1, -1, 150, -1},
      {"back up past the start", 100, 1, -1, 250, -1},
      {"far up pins at the maximum", -900, 1, -1, 500, -1},
      {"far down pins at 0", 900, 1, -1, 0, -1},
      {"release ends the drag once", 900, 0, -1, 0, 0},
      {"and nothing more", 900, 0, 0, 0, 0},
      {"a new press inside starts again", 150, 1, 0, 0, 0},
      {"5 px up is below the threshold", 145, 1, 0, 0, 0},
      {"6 px up scrolls toward the maximum", 144, 1, -1, 6, -1},
      {"further up follows the pointer", 100, 1, -1, 50, -1},
      {"release after the upward drag", 100, 0, -1, 50, 0},
  };
  AREA a;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    INPUT_MOCKMOUSE(150, s.y, s.buttons, 0);
    EXPECT_EQ(a.frame(), s.result);
    EXPECT_EQ(a.offset, s.offset);
    EXPECT_EQ(a.g.DRAGGING, s.dragging);
  }
  EXPECT_EQ(a.g.DEVICE, 0);
  EXPECT_EQ(a.g.TOUCHID, -1);
}

TEST_F(ScrollGesture, ReleaseBeforeDraggingReturnsFalse) {
  AREA a;
  INPUT_MOCKMOUSE(150, 150, MOUSEBUTTON_PRIMARY, 0);
  a.frame();
  INPUT_MOCKMOUSE(150, 152, 0, 0);
  // A press let go after 2 px returns 0, whereas letting go of a real drag returns -1, so the
  // result tells the two apart.
  EXPECT_EQ(a.frame(), 0);
  EXPECT_EQ(a.g.ACTIVE, 0);
  EXPECT_EQ(a.offset, 200);
}

TEST_F(ScrollGesture, PressOutsideTheAreaStartsNothing) {
  AREA a;
  // The area begins at x 100, so 99 is the nearest column outside it.
  INPUT_MOCKMOUSE(99, 150, MOUSEBUTTON_PRIMARY, 0);
  a.frame();
  EXPECT_EQ(a.g.ACTIVE, 0);
  INPUT_MOCKMOUSE(150, 300, MOUSEBUTTON_PRIMARY, 0);  // y + height is outside
  a.frame();
  EXPECT_EQ(a.g.ACTIVE, 0);
}

TEST_F(ScrollGesture, LiftingTheDraggingFingerWaitsForAllFingers) {
  AREA a;
  INPUT_MOCKTOUCH(0, 150, 150, 7);
  a.frame();
  ASSERT_EQ(a.g.DEVICE, 2);
  EXPECT_EQ(a.g.TOUCHID, 7);
  INPUT_MOCKTOUCH(0, 150, 170, 7);
  EXPECT_EQ(a.frame(), -1);
  // 20 px down from the press: 200 - 20 = 180.
  EXPECT_EQ(a.offset, 180);
  // A second finger lands, then the first lifts. The lifted finger is still
  // listed once as ended, so the gesture follows it to its last position.
  INPUT_MOCKTOUCH(1, 200, 200, 8);
  a.frame();
  INPUT_MOCKTOUCHCOUNT(0);
  // The first argument is the slot and the last the finger's id. Finger 8 now sits in the slot
  // finger 7 had, so the gesture must follow the id and not the slot.
  INPUT_MOCKTOUCH(0, 200, 200, 8);
  EXPECT_EQ(a.frame(), -1);
  EXPECT_EQ(a.frame(), -1);  // finger 7 gone: the drag ends
  EXPECT_EQ(a.g.ACTIVE, 0);
  EXPECT_EQ(a.g.WAITFORRELEASE, -1);
  // Moves the remaining finger up by 50 px. Had it taken over the drag, the offset would rise
  // above 180.
  INPUT_MOCKTOUCH(0, 200, 150, 8);
  EXPECT_EQ(a.frame(), 0);
  EXPECT_EQ(a.g.ACTIVE, 0);  // finger 8 never takes over
  EXPECT_EQ(a.offset, 180);
  INPUT_MOCKTOUCHCOUNT(0);
  // The wait lasts two frames after the count drops to 0, because the lifted finger is still
  // listed as ended in the first.
  a.frame();  // 8 ends
  a.frame();  // nothing left: the wait clears
  EXPECT_EQ(a.g.WAITFORRELEASE, 0);
  INPUT_MOCKTOUCH(0, 150, 150, 9);
  a.frame();
  EXPECT_EQ(a.g.ACTIVE, -1);
  EXPECT_EQ(a.g.TOUCHID, 9);
}

TEST_F(ScrollGesture, ZeroHeightOrZeroMaximumNeverStarts) {
  struct Case {
    const char* what;
    int64_t maximum, height;
  };
  const Case cases[] = {{"zero height", 500, 0}, {"maximum 0", 0, 200}, {"negative maximum", -5, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AREA a;
    INPUT_MOCKMOUSE(150, 150, MOUSEBUTTON_PRIMARY, 0);
    EXPECT_EQ(a.frame(c.maximum, 0, c.height), 0);
    // A move of 40 px is well past the threshold, so the limits alone keep the gesture from
    // starting. The offset also stays at 200, not pulled down to a maximum of 0.
    INPUT_MOCKMOUSE(150, 190, MOUSEBUTTON_PRIMARY, 0);
    EXPECT_EQ(a.frame(c.maximum, 0, c.height), 0);
    EXPECT_EQ(a.g.ACTIVE, 0);
    EXPECT_EQ(a.offset, 200);
  }
}

TEST_F(ScrollGesture, ExternalScrollingShiftsAnActiveGesture) {
  AREA a;
  INPUT_MOCKMOUSE(150, 150, MOUSEBUTTON_PRIMARY, 0);
  a.frame();
  INPUT_APPLYVERTICALSCROLLDELTA(&a.g, &a.offset, 30, 500);
  EXPECT_EQ(a.offset, 230);
  // The start offset moves along with the offset. Otherwise the 10 px drag that follows would give
  // 200 - 10 = 190 and undo the outside scroll; now it gives 230 - 10 = 220.
  EXPECT_EQ(a.g.STARTOFFSET, 230);
  INPUT_MOCKMOUSE(150, 160, MOUSEBUTTON_PRIMARY, 0);
  a.frame();
  EXPECT_EQ(a.offset, 220);  // continues from the new position, no jump
  // Adding the largest value to 220 would overflow, so the result must be pinned without forming
  // that sum.
  INPUT_APPLYVERTICALSCROLLDELTA(&a.g, &a.offset, INT64_MAX, 500);
  EXPECT_EQ(a.offset, 500);
  INPUT_APPLYVERTICALSCROLLDELTA(nullptr, &a.offset, INT64_MIN, 500);
  EXPECT_EQ(a.offset, 0);
  // A negative maximum counts as 0, so even a positive delta leaves the offset there. The gesture
  // pointer may be null when no drag needs shifting.
  INPUT_APPLYVERTICALSCROLLDELTA(nullptr, &a.offset, 10, -3);
  EXPECT_EQ(a.offset, 0);
}

TEST_F(ScrollGesture, ACustomThresholdAndAnUnknownDevice) {
  AREA a;
  INPUT_MOCKMOUSE(150, 150, MOUSEBUTTON_PRIMARY, 0);
  a.frame(500, 20);
  INPUT_MOCKMOUSE(150, 169, MOUSEBUTTON_PRIMARY, 0);
  // 19 px stays below a threshold of 20, and exactly 20 px starts the drag.
  EXPECT_EQ(a.frame(500, 20), 0);
  INPUT_MOCKMOUSE(150, 170, MOUSEBUTTON_PRIMARY, 0);
  EXPECT_EQ(a.frame(500, 20), -1);
  // A device number the gesture does not know ends it in the next frame, even with the button
  // still down.
  a.g.DEVICE = 5;
  EXPECT_EQ(a.frame(), 0);
  EXPECT_EQ(a.g.ACTIVE, 0);
  EXPECT_EQ(a.g.TOUCHID, -1);
}

}  // namespace
