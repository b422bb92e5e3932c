// The per-frame snapshot: pointer ring, polls, wheel, touch, focus, close,
// mask, activity, serial and viewport, driven through the fake host and the
// test doubles.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/inputhost.h"
#include "support/fakeinputhost.h"

namespace {

// Fixture for the snapshot tests. Host-driven tests queue events or change FAKEHOST and then call
// INPUT_UPDATE, which turns what is pending into one frame that the INPUT_ readers answer from.
// Tests of the doubles feed INPUT_MOCK calls instead and skip live().
class InputSnapshot : public InputFixture {
 protected:
  // Live input over the fake host, the pointer present at (x, y) for the
  // first poll, and one snapshot taken so the native state is initialised.
  void live(int64_t x = 10, int64_t y = 10) {
    // The fake pointer must be in place before INPUT_UPDATE, because the first snapshot after
    // going live polls the host. That poll also uses up the "no baseline" activity bit, so later
    // frames in a test report real changes.
    INPUT_LIVEFORTEST();
    FAKEHOST.pointerpresent = true;
    FAKEHOST.pointer = INPUTHOSTPOINTER{x, y, 0, 0};
    INPUT_UPDATE();
  }
  struct FRAME {
    int64_t x, y, buttons;
  };
  // Takes a snapshot as a side effect: each call moves the input on by one frame and consumes one
  // pending ring entry, so the order and number of calls in a test matter.
  FRAME frame() {
    INPUT_UPDATE();
    return FRAME{INPUT_MOUSEX(), INPUT_MOUSEY(), INPUT_MOUSEBUTTONS()};
  }
};

// The argument is evaluated once, into got. Naming f in each comparison would call frame() three
// times and compare fields of three different frames. As a macro it reports a failure at the line
// of the test that used it.
#define EXPECT_FRAME(f, ex, ey, eb)  \
  do {                               \
    const auto got = (f);            \
    EXPECT_EQ(got.x, ex);            \
    EXPECT_EQ(got.y, ey);            \
    EXPECT_EQ(got.buttons, eb);      \
  } while (0)

// The ring hands out one entry a frame, so a click that starts and ends between two frames is not
// lost. Here the entries are press (100,50), drag motion (120,60) and release (120,60). The fourth
// frame finds the ring empty: position and buttons stay, and the release edge is gone.
TEST_F(InputSnapshot, PressAndReleaseBetweenFramesAreSeenInTwoFrames) {
  live();
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 100, 50);
  INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONPRESSED, 1);
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 120, 60);
  INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONRELEASED, 1);
  EXPECT_FRAME(frame(), 100, 50, 1);
  EXPECT_TRUE(INPUT_POINTERPRESSED());
  EXPECT_FRAME(frame(), 120, 60, 1);  // the drag's one motion entry
  EXPECT_FRAME(frame(), 120, 60, 0);
  EXPECT_TRUE(INPUT_POINTERRELEASED());
  EXPECT_EQ(INPUT_POINTERPRESSX(), 100);
  EXPECT_EQ(INPUT_POINTERRELEASEX(), 120);
  EXPECT_FRAME(frame(), 120, 60, 0);
  EXPECT_FALSE(INPUT_POINTERRELEASED());
}

// Too many pending button events are not replayed late. 33 presses and 32 releases make 65, and
// the last one discards all those waiting before it, so the very first frame already shows the
// newest state.
TEST_F(InputSnapshot, SixtyFiveButtonEventsLeaveOnlyTheLast) {
  live();
  // 33 presses and 32 releases, each press at its own x: motion without a
  // held button moves the pointer but never enters the ring.
  for (int32_t k = 0; k <= 32; ++k) {
    // The x of 2 * k tells the presses apart: the last, at k = 32, lies at 64. An older entry left
    // in the ring would show a smaller x in one of the two frames below.
    INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 2 * k, 5);
    INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONPRESSED, 1);
    if (k < 32) INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONRELEASED, 1);
  }
  // The last press has no release, so button 1 reads as held in this frame and, with nothing left
  // in the ring, in the next one too.
  EXPECT_FRAME(frame(), 64, 5, 1);
  EXPECT_FRAME(frame(), 64, 5, 1);
}

// Consecutive motion with the same buttons overwrites a single entry, so (20,20) gives way to
// (30,30) and (40,40) to (50,50). The second press closes that entry and starts a new one. That
// leaves four entries: press, motion, press, motion.
TEST_F(InputSnapshot, DragKeepsOneMotionEntryAndAButtonChangeStartsAnother) {
  live();
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 10, 10);
  INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONPRESSED, 1);
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 20, 20);
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 30, 30);
  INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONPRESSED, 2);
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 40, 40);
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 50, 50);
  EXPECT_FRAME(frame(), 10, 10, 1);
  EXPECT_FRAME(frame(), 30, 30, 1);
  // The second press is recorded at the position the pointer had then, (30,30). Its button adds
  // bit 2 to the held bit 1, giving 3.
  EXPECT_FRAME(frame(), 30, 30, 3);
  EXPECT_FRAME(frame(), 50, 50, 3);
  // The ring is empty by now, so the fifth frame repeats the last state.
  EXPECT_FRAME(frame(), 50, 50, 3);
}

// With no button held, only the latest position counts: 100 moves collapse into the last, (99,
// 198). The next move shows in the very next frame, which it would not if the earlier moves had
// queued up.
TEST_F(InputSnapshot, MotionWithoutButtonsNeverFillsTheRing) {
  live();
  for (int32_t i = 0; i < 100; ++i) INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, i, 2 * i);
  EXPECT_FRAME(frame(), 99, 198, 0);
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 7, 8);
  EXPECT_FRAME(frame(), 7, 8, 0);
}

// Losing the focus has to end whatever is held, since the real releases may go to another window.
// The button comes up at (50,40), the last known position, and every key that was down here reads
// as up.
TEST_F(InputSnapshot, FocusLossWhileHeldReleasesAtTheLastPositionAndClearsKeys) {
  live();
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 50, 40);
  INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONPRESSED, 1);
  INPUTFAKEHOST_EVENT(INPUTEVENT_KEYPRESS, 30, 'a');
  // Code 42 is left shift, as the SCANCODE_LEFTSHIFT check below shows. It is held so that the
  // modifier set after the focus returns can be tested.
  INPUTFAKEHOST_EVENT(INPUTEVENT_KEYPRESS, 42, 0);
  EXPECT_FRAME(frame(), 50, 40, 1);
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_A));
  INPUTFAKEHOST_EVENT(INPUTEVENT_FOCUSLOST);
  EXPECT_FRAME(frame(), 50, 40, 0);
  EXPECT_TRUE(INPUT_POINTERRELEASED());
  EXPECT_FALSE(INPUT_WINDOWHASFOCUS());
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_A));
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_LEFTSHIFT));
  // Shift went with the focus: the next press carries no modifiers.
  INPUTFAKEHOST_EVENT(INPUTEVENT_FOCUSGAINED);
  INPUTFAKEHOST_EVENT(INPUTEVENT_KEYPRESS, 31, 's');
  INPUT_UPDATE();
  KEYEVENTRECORD r;
  ASSERT_TRUE(INPUT_READKEYEVENT(0, &r));
  EXPECT_EQ(r.MODIFIERS, 0);
  EXPECT_TRUE(INPUT_WINDOWHASFOCUS());
}

// Outside the window the position is -1 on both axes. INPUT_GETPOINTERPOSITION ignores the
// dispatch mask, so getting -1 from it too shows that the value is the position itself and not the
// effect of a mask.
TEST_F(InputSnapshot, PointerOutsideTheWindowReadsMinusOneUnmasked) {
  live();
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERLEFT);
  EXPECT_FRAME(frame(), -1, -1, 0);
  int64_t x = 0, y = 0;
  INPUT_GETPOINTERPOSITION(&x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  // A failed poll (no pointer) falls back on the events with -1.
  INPUT_LIVEFORTEST();
  FAKEHOST.pointerpresent = false;
  EXPECT_FRAME(frame(), -1, -1, 0);
}

TEST_F(InputSnapshot, PositionsGoThroughTheDisplaysBlockRule) {
  // A 1280 x 720 canvas on a 2560 x 1440 window: two window pixels a column.
  BACKEND_EXIT();
  // Two window pixels fall on one canvas column, and the division rounds down: 201 gives 100 and
  // 101 gives 50.
  OPENVIEW(1280, 720, 2560, 1440);
  live();
  FAKEHOST.width = 2560;
  FAKEHOST.height = 1440;
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 201, 101);
  EXPECT_FRAME(frame(), 100, 50, 0);
  // A drag that leaves the window is still reported, but lies outside the
  // view: -1 even for the readers that ignore the mask.
  INPUTFAKEHOST_EVENT(INPUTEVENT_BUTTONPRESSED, 1);
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 3000, 101);
  // The press comes out first, at the position before the drag. The motion follows a frame later:
  // 3000 / 2 = 1500 is past the 1280 columns, so x becomes -1, while y, still inside, keeps its
  // 50.
  EXPECT_FRAME(frame(), 100, 50, 1);
  EXPECT_FRAME(frame(), -1, 50, 1);
  EXPECT_EQ(INPUT_UNMASKEDMOUSEX(), -1);
  // Touch uses the same rule at the far corner: 2559 / 2 gives 1279 and 1439 / 2 gives 719, the
  // last column and row.
  FAKEHOST.contacts = {{2559, 1439, 1, true}};
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHX(0), 1279);
  EXPECT_EQ(INPUT_TOUCHY(0), 719);
}

// The wheel event carries no amount, it only makes the snapshot poll. The host's WHEEL is a
// running total and the frame reports the difference from the previous one: 3 - 0 = 3, then -2 - 3
// = -5.
TEST_F(InputSnapshot, WheelComesFromThePollAfterAWheelEvent) {
  live();
  FAKEHOST.pointer.WHEEL = 3;
  INPUTFAKEHOST_EVENT(INPUTEVENT_WHEEL);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEWHEEL(), 3);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEWHEEL(), 0);  // delivered once
  FAKEHOST.pointer.WHEEL = -2;
  INPUTFAKEHOST_EVENT(INPUTEVENT_WHEEL);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEWHEEL(), -5);
  EXPECT_TRUE(INPUT_FRAMEACTIVITYFLAGS() & 8);
}

// The poll comes one snapshot after the one that reads the event. That is why the pointer is moved
// between the two updates: a poll made in the first would have found the old position, not 300.
TEST_F(InputSnapshot, EnterAndResizeAskForAFreshPoll) {
  live();
  const int64_t polls = FAKEHOST.polls;
  INPUT_UPDATE();
  EXPECT_EQ(FAKEHOST.polls, polls);  // nothing doubtful: no poll
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERENTERED, 5, 6);
  INPUT_UPDATE();
  FAKEHOST.pointer = INPUTHOSTPOINTER{300, 200, 0, 0};
  INPUT_UPDATE();
  EXPECT_EQ(FAKEHOST.polls, polls + 1);
  EXPECT_EQ(INPUT_MOUSEX(), 300);
  // A resize with no button held resyncs as well; a size below 1 is ignored.
  INPUTFAKEHOST_EVENT(INPUTEVENT_RESIZED, 0, 500);
  INPUT_UPDATE();
  INPUT_UPDATE();
  // The resize to width 0 was dropped, so even a second snapshot makes no poll and the count stays
  // where the enter event left it.
  EXPECT_EQ(FAKEHOST.polls, polls + 1);
  INPUTFAKEHOST_EVENT(INPUTEVENT_RESIZED, 640, 480);
  INPUT_UPDATE();
  FAKEHOST.pointer = INPUTHOSTPOINTER{600, 400, 0, 0};
  INPUT_UPDATE();
  EXPECT_EQ(FAKEHOST.polls, polls + 2);
  EXPECT_EQ(INPUT_MOUSEX(), 600);
}

// A snapshot reads a bounded number of host events, so a flood cannot hold up a frame. Of the 601
// queued, 512 go in the first snapshot and 89 wait. The close request is the last of them, so it
// is seen in the second, with activity bit 64.
TEST_F(InputSnapshot, AtMost512EventsASnapshot) {
  live();
  for (int32_t i = 0; i < 600; ++i) INPUTFAKEHOST_EVENT(INPUTEVENT_NONE);
  INPUTFAKEHOST_EVENT(INPUTEVENT_CLOSE);
  INPUT_UPDATE();
  EXPECT_EQ(FAKEHOST.events.size(), 89u);
  EXPECT_FALSE(INPUT_TAKEWINDOWCLOSEREQUESTED());
  INPUT_UPDATE();
  EXPECT_TRUE(FAKEHOST.events.empty());
  EXPECT_TRUE(INPUT_FRAMEACTIVITYFLAGS() & 64);
  // Taking the request clears it, hence the second answer of false.
  EXPECT_TRUE(INPUT_TAKEWINDOWCLOSEREQUESTED());
  EXPECT_FALSE(INPUT_TAKEWINDOWCLOSEREQUESTED());
}

// The close-request double: taken once by the display's query, like a
// request the host queued, while the mouse double leaves the queue unread.
TEST_F(InputSnapshot, TheCloseRequestDoubleIsTakenOnce) {
  INPUT_MOCKMOUSE(10, 10, 0, 0);
  INPUT_UPDATE();
  EXPECT_FALSE(BACKEND_WINDOWCLOSEREQUESTED());
  INPUT_MOCKWINDOWCLOSE();
  INPUT_UPDATE();
  EXPECT_TRUE(BACKEND_WINDOWCLOSEREQUESTED());
  EXPECT_FALSE(BACKEND_WINDOWCLOSEREQUESTED());
  INPUT_MOCKWINDOWCLOSE();
  INPUT_RESETFORTEST();
  EXPECT_FALSE(BACKEND_WINDOWCLOSEREQUESTED()) << "the reset forgets it";
}

// Follows contacts by id through their phases: 1 new, 2 moved, 3 stationary, 4 ended. At most ten
// are reported, so of the ids 100 to 111 the last two have no entry at first.
TEST_F(InputSnapshot, TwelveFingersGiveTenAndPhasesFollow) {
  live();
  for (int64_t i = 0; i < 12; ++i) FAKEHOST.contacts.push_back({10 * i, 20, 100 + i, true});
  INPUT_UPDATE();
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 10);
  for (int64_t i = 0; i < 10; ++i) EXPECT_EQ(INPUT_TOUCHPHASE(i), 1);
  EXPECT_EQ(INPUT_TOUCHID(9), 109);

  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 3);  // still: stationary
  // Contact 101 moves from x 10 to 15, so it reads as phase 2 in the next snapshot.
  FAKEHOST.contacts[1].x = 15;
  FAKEHOST.contacts.erase(FAKEHOST.contacts.begin() + 2);  // contact 102 lifts
  INPUT_UPDATE();
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 10);
  EXPECT_EQ(INPUT_TOUCHPHASE(1), 2);
  EXPECT_EQ(INPUT_TOUCHID(2), 103);  // the eleventh finger is now the third of ten
  // With 102 gone, the ten entries are 100, 101 and 103 to 110. Contact 110 was down all along but
  // had never been reported, so it appears as new.
  EXPECT_EQ(INPUT_TOUCHPHASE(9), 1);
  // The lifted contact would be an eleventh entry: ended contacts beyond ten
  // are dropped, so it is reported only when room remains.
  FAKEHOST.contacts.resize(3);
  // Contacts 100, 101 and 103 remain and come first. The seven that were reported and are now
  // gone, 104 to 110, fill the rest as ended, so index 3 is contact 104 at its last x, 40.
  INPUT_UPDATE();
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 10);
  int64_t x, y, id;
  ASSERT_TRUE(INPUT_TOUCH(3, &x, &y, &id));
  EXPECT_EQ(INPUT_TOUCHPHASE(3), 4);
  EXPECT_EQ(id, 104);
  EXPECT_EQ(x, 40);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHCOUNT(), 3);
  EXPECT_EQ(INPUT_PRIMARYTOUCHINDEX(), 0);
  FAKEHOST.contacts.clear();
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHCOUNT(), 3);  // all ended, once
  // Ended contacts are still listed for one frame, but none of them can be the primary touch.
  EXPECT_EQ(INPUT_PRIMARYTOUCHINDEX(), -1);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_TOUCHCOUNT(), 0);
  // With no touch listed, asking for a phase answers 4, the same as an ended contact.
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 4);
}

// The last field of a contact says whether the host answers for it. Contact 8 does not, and the
// list closes up without a gap: contact 9 takes index 1.
TEST_F(InputSnapshot, AContactTheHostCannotAnswerIsSkipped) {
  live();
  FAKEHOST.contacts = {{1, 1, 7, true}, {2, 2, 8, false}, {3, 3, 9, true}};
  INPUT_UPDATE();
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 2);
  EXPECT_EQ(INPUT_TOUCHID(1), 9);
}

// The finger that touches first acts as the mouse with button 1 held, until it lifts. A finger
// that stays down does not inherit the role; all must lift before a new one can take it.
TEST_F(InputSnapshot, FirstFingerIsThePrimaryButtonAndNoOtherTakesOver) {
  live();
  struct Step {
    const char* what;
    std::vector<INPUTFAKEHOST::CONTACT> contacts;
    int64_t x, buttons;
  };
  // The rows are one continuous sequence, each depending on the state the previous one left. A
  // lift is reported at the finger's last position (110, then 500). The mouse's own x, 10 from
  // live(), returns in a later frame.
  const Step steps[] = {
      {"first finger down", {{100, 50, 1, true}}, 100, 1},
      {"second finger joins", {{110, 50, 1, true}, {300, 50, 2, true}}, 110, 1},
      {"first lifts: released at its last position", {{300, 50, 2, true}}, 110, 0},
      {"second moves: still no button", {{320, 50, 2, true}}, 110, 0},
      {"all lifted: the mouse's own position again", {}, 10, 0},
      {"a new finger is the pointer again", {{500, 60, 3, true}}, 500, 1},
      {"it lifts", {}, 500, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    FAKEHOST.contacts = s.contacts;
    INPUT_UPDATE();
    EXPECT_EQ(INPUT_MOUSEX(), s.x);
    // Only the primary button is compared, as that is the one a finger drives.
    EXPECT_EQ(INPUT_MOUSEBUTTONS() & 1, s.buttons);
  }
}

TEST_F(InputSnapshot, TheMaskHidesPointerAndTouchFromTheMaskedReaders) {
  // The finger drives the pointer as well, so it sits where the mouse is.
  INPUT_MOCKMOUSE(40, 30, MOUSEBUTTON_PRIMARY, 2);
  INPUT_MOCKTOUCH(0, 40, 30, 77);
  INPUT_UPDATE();
  // The mask has to be set after the snapshot, since INPUT_UPDATE opens it again. The masked
  // readers then answer -1, 0 or false, while the position, unmasked button, touch phase and
  // navigation readers still give the real state.
  INPUT_SETDISPATCHMASK(0, -1);
  EXPECT_EQ(INPUT_MOUSEX(), -1);
  EXPECT_EQ(INPUT_MOUSEY(), -1);
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 0);
  EXPECT_EQ(INPUT_MOUSEWHEEL(), 0);
  EXPECT_EQ(INPUT_TOUCHCOUNT(), 0);
  int64_t x = 0, y = 0, id = 0;
  EXPECT_FALSE(INPUT_TOUCH(0, &x, &y, &id));
  // A refused INPUT_TOUCH overwrites its outputs: x was 0 before the call.
  EXPECT_EQ(x, -1);
  EXPECT_EQ(INPUT_TOUCHX(0), -1);
  INPUT_GETPOINTERPOSITION(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(INPUT_UNMASKEDMOUSEBUTTONS(), 1);
  EXPECT_EQ(INPUT_TOUCHPHASE(0), 1);
  EXPECT_EQ(INPUT_NAVIGATIONTOUCHCOUNT(), 1);
  EXPECT_TRUE(INPUT_NAVIGATIONTOUCH(0, &x, &y, &id));
  EXPECT_EQ(id, 77);
  INPUT_UPDATE();  // every snapshot opens the mask again
  EXPECT_EQ(INPUT_MOUSEX(), 40);
  EXPECT_EQ(INPUT_TOUCHCOUNT(), 1);
}

TEST_F(InputSnapshot, FirstSnapshotReportsNoBaselineOnly) {
  INPUT_LIVEFORTEST();
  FAKEHOST.pointerpresent = true;
  // Position and buttons differ from the empty baseline: with one they would
  // show as bits 2 and 4.
  FAKEHOST.pointer = INPUTHOSTPOINTER{10, 10, 0, 1};
  INPUTFAKEHOST_EVENT(INPUTEVENT_WHEEL);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 1);
  EXPECT_EQ(INPUT_FRAMEACTIVITYFLAGS() & (1 | 2 | 4 | 8), 1);
  EXPECT_TRUE(INPUT_FRAMEACTIVITY());
  // Nothing has changed since the first snapshot, so now that there is a baseline no bit is set.
  // The move below then sets bit 2 alone, because the held button did not change.
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_FRAMEACTIVITYFLAGS(), 0);
  EXPECT_FALSE(INPUT_FRAMEACTIVITY());
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 25, 20);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_FRAMEACTIVITYFLAGS(), 2);
}

// Each activity bit is checked by exact equality, so a cause that also set another bit would fail.
// The doubles stay at (0, 0), the position after a reset, to keep the movement bit 2 out.
TEST_F(InputSnapshot, ActivityBitsByCause) {
  struct Case {
    const char* what;
    void (*feed)();
    int64_t bit;
  };
  const Case cases[] = {
      {"buttons", [] { INPUT_MOCKMOUSE(0, 0, MOUSEBUTTON_SECONDARY, 0); }, 4},
      {"wheel", [] { INPUT_MOCKMOUSE(0, 0, 0, 1); }, 8},
      {"key", [] { INPUT_MOCKKEY(SCANCODE_A, -1); }, 16},
      {"text", [] { INPUT_MOCKTEXT("x"); }, 32},
      {"touch, the finger pressing the primary button", [] { INPUT_MOCKTOUCH(0, 0, 0, 5); }, 128 | 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The update after the reset uses up the "no baseline" bit 1. Without it that bit would be in
    // every result.
    INPUT_RESETFORTEST();
    INPUT_UPDATE();
    c.feed();
    INPUT_UPDATE();
    EXPECT_EQ(INPUT_FRAMEACTIVITYFLAGS(), c.bit);
  }
}

// The serial is an unsigned 64-bit count read as signed, so all ones reads as -1. The step after
// it skips 0 and gives 1.
TEST_F(InputSnapshot, SerialWrapsPastAllOnesToOne) {
  INPUT_SETFRAMESERIALFORTEST(UINT64_MAX - 1);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_FRAMESERIAL(), -1);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_FRAMESERIAL(), 1);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_FRAMESERIAL(), 2);
}

TEST_F(InputSnapshot, ViewportMapping) {
  struct Case {
    const char* what;
    int64_t x, y;
    bool ok;
    int64_t ex, ey;
  };
  // A view of 640 x 360 at (100, 50) onto a 1280 x 720 canvas doubles the offset from the corner:
  // x 739 gives (739 - 100) * 2 = 1278. The first row below the view is 50 + 360 = 410. A point
  // outside on either axis sets both outputs to -1.
  ASSERT_TRUE(INPUT_SETLOGICALVIEWPORT(100, 50, 640, 360, 1280, 720));
  const Case tonative[] = {
      {"top left corner", 100, 50, true, 0, 0},
      {"one physical pixel is two logical", 101, 51, true, 2, 2},
      {"last column", 739, 409, true, 1278, 718},
      {"left of the view", 99, 60, false, -1, -1},
      {"below the view", 200, 410, false, -1, -1},
  };
  for (const Case& c : tonative) {
    SCOPED_TRACE(c.what);
    int64_t x = c.x, y = c.y;
    EXPECT_EQ(INPUT_MAPNATIVETOLOGICAL(&x, &y) != 0, c.ok);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
  // The way back halves and rounds: 3 becomes 1.5, then 2, plus 100 is 102. For 1279 the 639.5
  // would round to 640, one past the view, so it is held at 639 and gives 739. Unlike the other
  // direction, a refusal leaves the coordinates as they were.
  const Case tological[] = {
      {"origin", 0, 0, true, 100, 50},
      {"rounds to nearest", 3, 3, true, 102, 52},
      {"last logical pixel stays inside", 1279, 719, true, 739, 409},
      {"negative is refused unchanged", -1, 5, false, -1, 5},
      {"at the logical size is refused", 1280, 5, false, 1280, 5},
  };
  for (const Case& c : tological) {
    SCOPED_TRACE(c.what);
    int64_t x = c.x, y = c.y;
    EXPECT_EQ(INPUT_MAPLOGICALTONATIVE(&x, &y) != 0, c.ok);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
}

TEST_F(InputSnapshot, InvalidViewportsAreRefusedAndTheOldOneStays) {
  ASSERT_TRUE(INPUT_SETLOGICALVIEWPORT(0, 0, 10, 10, 20, 20));
  // Each row breaks one rule: a negative origin, a zero size, or an edge too far out. Width
  // 1073741823 is refused at x 1 but accepted at x 0 further down, so origin and size count
  // together. In the last row their sum would not even fit in 64 bits.
  const int64_t bad[][6] = {
      {-1, 0, 10, 10, 20, 20}, {0, -1, 10, 10, 20, 20}, {0, 0, 0, 10, 20, 20},       {0, 0, 10, 0, 20, 20},
      {0, 0, 10, 10, 0, 20},   {0, 0, 10, 10, 20, 0},   {1, 0, 1073741823, 1, 1, 1}, {0, INT64_MAX, 1, INT64_MAX, 1, 1},
  };
  for (const auto& b : bad) EXPECT_FALSE(INPUT_SETLOGICALVIEWPORT(b[0], b[1], b[2], b[3], b[4], b[5]));
  int64_t x = 5, y = 5;
  // 5 * 20 / 10 = 10 shows that the first viewport still applies after all the refusals.
  ASSERT_TRUE(INPUT_MAPNATIVETOLOGICAL(&x, &y));
  EXPECT_EQ(x, 10);
  EXPECT_TRUE(INPUT_SETLOGICALVIEWPORT(0, 0, 1073741823, 1, INT64_MAX, 1));
  // The last column of the widest view: multiplied by a logical width of INT64_MAX it far exceeds
  // 64 bits, yet the result must stay below that width.
  x = 1073741822;
  y = 0;
  ASSERT_TRUE(INPUT_MAPNATIVETOLOGICAL(&x, &y));  // no overflow on a huge logical size
  EXPECT_LE(x, INT64_MAX - 1);
  INPUT_CLEARLOGICALVIEWPORT();
  // Without a viewport the mapping succeeds and changes nothing.
  x = 7;
  EXPECT_TRUE(INPUT_MAPNATIVETOLOGICAL(&x, &y));
  EXPECT_EQ(x, 7);
}

TEST_F(InputSnapshot, LiveViewportMapsPointerAndTouch) {
  live();
  ASSERT_TRUE(INPUT_SETLOGICALVIEWPORT(0, 0, 640, 360, 1280, 720));
  FAKEHOST.contacts = {{100, 100, 4, true}};
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 320, 180);
  INPUT_UPDATE();
  // The finger is the pointer here: both mapped to the logical canvas.
  EXPECT_EQ(INPUT_TOUCHX(0), 200);
  // The mouse event at 320 would map to 640; 200 shows that the finger, 100 * 2, has precedence as
  // the pointer.
  EXPECT_EQ(INPUT_MOUSEX(), 200);
  FAKEHOST.contacts.clear();
  // Two snapshots are needed: the first reports the finger's release at its last position, and
  // after the second the mouse is the pointer again.
  INPUT_UPDATE();
  INPUT_UPDATE();
  INPUTFAKEHOST_EVENT(INPUTEVENT_POINTERMOVED, 320, 180);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEX(), 640);
}

// ---- the test doubles and the resume ----

TEST_F(InputSnapshot, MockMouseDrivesThePointerAndItsEdges) {
  // The double describes a state that lasts, not an event. The press edge shows in the first
  // snapshot and is gone in the second, though the button is still down.
  INPUT_MOCKMOUSE(100, 50, MOUSEBUTTON_PRIMARY, 0);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEX(), 100);
  EXPECT_TRUE(INPUT_POINTERPRESSED());
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_POINTERPRESSED());
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 1);
  // While the mouse double is on no host event is read at all.
  INPUTFAKEHOST_EVENT(INPUTEVENT_CLOSE);
  INPUT_UPDATE();
  EXPECT_EQ(FAKEHOST.events.size(), 1u);
}

// For the key double, -1 means held and 0 released. Holding makes one press record; later frames
// add none, but INPUT_KEYPRESSED stays true until the release.
TEST_F(InputSnapshot, MockKeyGivesOnePressThenHoldsThenReleases) {
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  INPUT_UPDATE();
  KEYEVENTRECORD r;
  ASSERT_EQ(INPUT_KEYEVENTCOUNT(), 1);
  ASSERT_TRUE(INPUT_READKEYEVENT(0, &r));
  EXPECT_EQ(r.KIND, KEYEVENT_PRESS);
  EXPECT_EQ(r.SCANCODE, 28);
  EXPECT_TRUE(INPUT_KEYPRESSEVENT(SCANCODE_ENTER));
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 0);
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_ENTER));
  EXPECT_TRUE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  INPUT_MOCKKEY(SCANCODE_ENTER, 0);
  INPUT_UPDATE();
  ASSERT_TRUE(INPUT_READKEYEVENT(0, &r));
  EXPECT_EQ(r.KIND, KEYEVENT_RELEASE);
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  // Held modifiers of the double make the modifier set of its records.
  INPUT_MOCKKEY(SCANCODE_CTRL, -1);
  INPUT_MOCKKEY(SCANCODE_RIGHTSHIFT, -1);
  INPUT_UPDATE();
  // The shortcut brings its own modifier set, Ctrl alone, although right shift is held as well.
  // The plain key double below takes the held modifiers instead and so gives Ctrl with Shift.
  INPUT_MOCKCONTROLSHORTCUT(SCANCODE_S);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_S, KEYMODIFIER_CTRL));
  INPUT_MOCKKEY(SCANCODE_S, -1);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_EXACTMODIFIEDKEYPRESSEVENT(SCANCODE_S, KEYMODIFIER_CTRL | KEYMODIFIER_SHIFT));
}

TEST_F(InputSnapshot, MockTextIsDeliveredOnce) {
  INPUT_MOCKTEXT("hello");
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "hello");
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "");
}

// Raising the count through index 3 creates the entries 0 to 2 as well; they read as zeros, with
// id 0, and are valid to query.
TEST_F(InputSnapshot, MockTouchBeyondTheCountRaisesIt) {
  INPUT_MOCKTOUCH(3, 30, 40, 9);
  INPUT_UPDATE();
  ASSERT_EQ(INPUT_TOUCHCOUNT(), 4);
  for (int64_t i = 0; i < 3; ++i) {
    int64_t x, y, id;
    ASSERT_TRUE(INPUT_TOUCH(i, &x, &y, &id));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(id, 0);
  }
  EXPECT_EQ(INPUT_TOUCHY(3), 40);
  INPUT_MOCKTOUCH(10, 1, 1, 1);  // outside 0..9: ignored
  INPUT_MOCKTOUCHCOUNT(99);       // clamped to 10
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_NAVIGATIONTOUCHCOUNT(), 10);
}

TEST_F(InputSnapshot, MockKeyEventsRefuseBadArgumentsAndOverflow) {
  // No kind, and a kind only a cast makes, are refused.
  EXPECT_FALSE(INPUT_MOCKKEYEVENT(KEYEVENT_NONE, SCANCODE_A, 0, 0));
  EXPECT_FALSE(INPUT_MOCKKEYEVENT(static_cast<KEYEVENTKIND>(4), SCANCODE_A, 0, 0));
  // Each of these calls has one bad argument (scancode, character or modifier set) and is
  // otherwise valid. None of them may leave a record behind.
  EXPECT_FALSE(INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, 256, 0, 0));
  EXPECT_FALSE(INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, SCANCODE_A, 256, 0));
  EXPECT_FALSE(INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, SCANCODE_A, 0, 8));
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 0);
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(INPUT_MOCKKEYEVENT(KEYEVENT_PRESS, SCANCODE_A, 'a', 0));
  // The queue holds 256 records. The next one is refused and marks the overflow, which the
  // following snapshot reports once, along with the 256 records that were accepted.
  EXPECT_FALSE(INPUT_MOCKKEYEVENT(KEYEVENT_RELEASE, SCANCODE_A, 'a', 0));
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 256);
  EXPECT_TRUE(INPUT_KEYEVENTSOVERFLOWED());
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_KEYEVENTSOVERFLOWED());
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 0);
}

// A key or button still down from the previous screen must not act on the new one. It reads as up,
// with no records, for as long as it is held; two frames are checked so that a suppression lasting
// one frame would fail.
TEST_F(InputSnapshot, ResumeIgnoresHeldKeysAndButtonsUntilReleased) {
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  INPUT_MOCKMOUSE(10, 10, MOUSEBUTTON_PRIMARY, 0);
  INPUT_UPDATE();
  ASSERT_TRUE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  INPUT_RESUMEAFTERSCREENCHANGE();
  for (int frame = 0; frame < 2; ++frame) {
    INPUT_UPDATE();
    EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_ENTER));
    EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 0);
    EXPECT_EQ(INPUT_MOUSEBUTTONS(), 0);
  }
  INPUT_MOCKKEY(SCANCODE_ENTER, 0);
  INPUT_MOCKMOUSE(10, 10, 0, 0);
  // This snapshot has to see the release. Without it the new press would look like the old hold
  // and stay ignored.
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_ENTER));
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  INPUT_MOCKMOUSE(10, 10, MOUSEBUTTON_PRIMARY, 0);
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_KEYPRESSEVENT(SCANCODE_ENTER));
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 1);
}

// The resume empties the host's event queue and typed text itself. Key presses are thrown away,
// but the focus change takes effect at once and the close request is kept for whoever takes it
// later.
TEST_F(InputSnapshot, ResumeDiscardsQueuedEventsButKeepsCloseAndFocus) {
  live();
  INPUTFAKEHOST_EVENT(INPUTEVENT_KEYPRESS, 30, 'a');
  INPUTFAKEHOST_EVENT(INPUTEVENT_FOCUSLOST);
  INPUTFAKEHOST_EVENT(INPUTEVENT_CLOSE);
  FAKEHOST.typed = {"a", "b"};
  FAKEHOST.keys[57] = true;  // Space is down on the host
  INPUT_RESUMEAFTERSCREENCHANGE();
  EXPECT_TRUE(FAKEHOST.events.empty());
  EXPECT_TRUE(FAKEHOST.typed.empty());
  EXPECT_FALSE(INPUT_WINDOWHASFOCUS());
  INPUTFAKEHOST_EVENT(INPUTEVENT_KEYPRESS, 57, ' ');
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_KEYPRESSEVENT(SCANCODE_SPACE));  // suppressed until released
  EXPECT_EQ(INPUT_KEYEVENTCOUNT(), 0);
  EXPECT_TRUE(INPUT_TAKEWINDOWCLOSEREQUESTED());
}

// A reset clears the doubles as well as the state read from them: the text "q", never polled, does
// not come out afterwards.
TEST_F(InputSnapshot, ResetForTestStartsClean) {
  INPUT_MOCKMOUSE(5, 5, MOUSEBUTTON_PRIMARY, 3);
  INPUT_MOCKKEY(SCANCODE_A, -1);
  INPUT_MOCKTEXT("q");
  INPUT_UPDATE();
  const int64_t serial = INPUT_FRAMESERIAL();
  INPUT_RESETFORTEST();
  // The reset moves the serial on by one instead of restarting it, so a serial remembered from
  // before does not match.
  EXPECT_EQ(INPUT_FRAMESERIAL(), serial + 1);
  INPUT_UPDATE();
  EXPECT_EQ(INPUT_MOUSEX(), 0);
  EXPECT_EQ(INPUT_MOUSEBUTTONS(), 0);
  EXPECT_EQ(INPUT_MOUSEWHEEL(), 0);
  EXPECT_FALSE(INPUT_KEYPRESSED(SCANCODE_A));
  EXPECT_EQ(INPUT_POLLTEXTINPUT(), "");
  // The first snapshot after a reset has no baseline to compare with, as in a fresh start.
  EXPECT_EQ(INPUT_FRAMEACTIVITYFLAGS() & 1, 1);
}

}  // namespace
