// Navigation actions: key and pad sources, repeat timing on a fake clock,
// consumption and the last device used.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/fakeinputhost.h"
#include "platform/input.h"
#include "platform/inputhost.h"

namespace {

using Navigation = InputFixture;

// The frames of a held direction that carry a pressed edge, at 60 frames a
// second from the given start time.
std::vector<int> edgeframes(double start, int frames) {
  std::vector<int> edges;
  // A mocked key stays down until it is mocked again, so one call here is enough for every frame
  // of the loop.
  INPUT_MOCKKEY(SCANCODE_DOWN, -1);
  for (int f = 0; f < frames; ++f) {
    FAKEHOST.clock = start + f / 60.0;
    // The fake clock wraps after 86400 s as a time of day does. Started at 86399.8, it passes the
    // wrap about 12 frames in and goes on from near 0.
    if (FAKEHOST.clock >= 86400.0) FAKEHOST.clock -= 86400.0;
    INPUT_UPDATE();
    if (INPUT_ACTIONPRESSED(1)) edges.push_back(f);
  }
  INPUT_MOCKKEY(SCANCODE_DOWN, 0);
  return edges;
}

TEST_F(Navigation, HeldDirectionRepeatsAfterTheDelayAtTheRate) {
  // Frame 0 presses; 0.32 s is reached at frame 20 (19.2 frames); then every
  // frame at least 0.11 s (6.6 frames) after the last edge: 7 frames apart.
  const std::vector<int> expected = {0, 20, 27, 34, 41, 48, 55};
  // Repeats are timed from the last edge, not from a fixed grid. A grid would make the second
  // repeat due at 0.32 + 0.11 = 0.43 s, which is frame 26; counting from the edge at frame 20
  // gives 27.
  EXPECT_EQ(edgeframes(1000.0, 60), expected);
}

// The run starts 0.2 s before the wrap, so the 0.32 s delay spans it. At frame 20 the clock reads
// about 0.13, and subtracting the press time directly would give a large negative wait. The edges
// must still fall on the same frames as in the middle of the day.
TEST_F(Navigation, RepeatsCarryOnAcrossMidnight) {
  const std::vector<int> expected = {0, 20, 27, 34, 41, 48, 55};
  EXPECT_EQ(edgeframes(86400.0 - 0.2, 60), expected);
}

// The key is down for a full second, long enough for a repeating action to give seven edges. The
// action must stay held in each frame yet report a single press.
TEST_F(Navigation, AcceptAndTheOthersNeverRepeat) {
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  int edges = 0;
  for (int f = 0; f < 60; ++f) {
    FAKEHOST.clock = 500.0 + f / 60.0;
    INPUT_UPDATE();
    EXPECT_TRUE(INPUT_ACTIONHELD(4));
    if (INPUT_ACTIONPRESSED(4)) ++edges;
  }
  EXPECT_EQ(edges, 1);
}

TEST_F(Navigation, KeySources) {
  struct Case {
    const char* what;
    int64_t code;
    std::vector<int64_t> held;
  };
  // Each row lists the exact set of actions, so an extra action fails as surely as a missing one.
  // Escape holds two at once, 5 and 8.
  const Case cases[] = {
      {"Up", 72, {0}},         {"W", 17, {0}},          {"S", 31, {1}},     {"A", 30, {2}},
      {"D", 32, {3}},          {"Enter", 28, {4}},      {"Escape is back and menu", 1, {5, 8}},
      {"Page Up", 73, {6}},    {"Tab is page down", 15, {7}}, {"Page Down", 81, {7}},
      {"Space is nothing", 57, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Up and W both hold action 0. Without the reset, W would find it already held from the row
    // before and give no pressed edge.
    INPUT_RESETFORTEST();
    INPUT_MOCKKEY(c.code, -1);
    INPUT_UPDATE();
    for (int64_t a = 0; a < 9; ++a) {
      const bool expected = std::find(c.held.begin(), c.held.end(), a) != c.held.end();
      EXPECT_EQ(INPUT_ACTIONHELD(a) != 0, expected) << "action " << a;
      EXPECT_EQ(INPUT_ACTIONPRESSED(a) != 0, expected) << "action " << a;
    }
  }
}

TEST_F(Navigation, PadSources) {
  struct Case {
    const char* what;
    int64_t buttons, dpad;
    float x, y;
    std::vector<int64_t> held;
  };
  // Negative y is up, and a tilt counts from 0.45 inclusive. The four d-pad bits together hold all
  // four directions: opposite ones do not cancel. Where two buttons share a row, both of their
  // actions must be held.
  const Case cases[] = {
      {"stick -0.44 holds nothing", 0, 0, 0.0f, -0.44f, {}},
      {"stick -0.45 holds up", 0, 0, 0.0f, -0.45f, {0}},
      {"stick 0.45 down", 0, 0, 0.0f, 0.45f, {1}},
      {"stick left and right", 0, 0, -0.45f, 0.0f, {2}},
      {"stick right", 0, 0, 0.45f, 0.0f, {3}},
      {"d-pad bits", 0, 1 | 2 | 4 | 8, 0.0f, 0.0f, {0, 1, 2, 3}},
      {"A accepts, B goes back", 1 | 2, 0, 0.0f, 0.0f, {4, 5}},
      {"shoulders page", 16 | 32, 0, 0.0f, 0.0f, {6, 7}},
      {"triggers page", 2048 | 4096, 0, 0.0f, 0.0f, {6, 7}},
      {"Start is menu", 256, 0, 0.0f, 0.0f, {8}},
      {"Back is menu", 512, 0, 0.0f, 0.0f, {8}},
      {"X, Y and guide do nothing", 4 | 8 | 1024, 0, 0.0f, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    INPUT_RESETFORTEST();
    INPUT_MOCKGAMEPAD(c.buttons, c.dpad, c.x, c.y);
    INPUT_UPDATE();
    for (int64_t a = 0; a < 9; ++a) {
      const bool expected = std::find(c.held.begin(), c.held.end(), a) != c.held.end();
      EXPECT_EQ(INPUT_ACTIONHELD(a) != 0, expected) << "action " << a;
    }
    // A pad counts as connected even in the rows where it holds no action.
    EXPECT_TRUE(INPUT_CONTROLLERCONNECTED());
    if (!c.held.empty()) {
      EXPECT_EQ(INPUT_LASTDEVICE(), 3);
    }
  }
}

TEST_F(Navigation, HostPadsCombineAndReportConnected) {
  // Switches from mocked input to what FAKEHOST reports, which at first is no pad at all.
  INPUT_LIVEFORTEST();
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_CONTROLLERCONNECTED());
  // The pads sit in slots 1 and 3 with slot 0 empty. One gives the accept button and the other the
  // stick pushed down, so both actions can be held only if the slots are merged.
  FAKEHOST.padconnected[1] = true;
  FAKEHOST.pads[1] = INPUTHOSTPAD{1, 0, 0.0f, 0.0f};
  FAKEHOST.padconnected[3] = true;
  FAKEHOST.pads[3] = INPUTHOSTPAD{0, 0, 0.0f, 1.0f};
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_CONTROLLERCONNECTED());
  EXPECT_TRUE(INPUT_ACTIONHELD(4));
  EXPECT_TRUE(INPUT_ACTIONHELD(1));
  EXPECT_EQ(INPUT_LASTDEVICE(), 3);
  EXPECT_EQ(INPUT_DEVICENAME(), "Controller");
}

TEST_F(Navigation, ConsumedActionReadsFalseUntilTheNextSnapshot) {
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  INPUT_UPDATE();
  INPUT_CONSUMEACTION(4);
  INPUT_CONSUMEACTION(9);  // ignored
  INPUT_CONSUMEACTION(-1);
  // Enter is still physically down here; consuming hides both the press and the hold until
  // INPUT_UPDATE reads the key again.
  EXPECT_FALSE(INPUT_ACTIONPRESSED(4));
  EXPECT_FALSE(INPUT_ACTIONHELD(4));
  INPUT_UPDATE();
  EXPECT_TRUE(INPUT_ACTIONHELD(4));
  // Actions run from 0 to 8, and a number outside that range reads as false.
  EXPECT_FALSE(INPUT_ACTIONHELD(9));
  EXPECT_FALSE(INPUT_ACTIONPRESSED(-1));
}

TEST_F(Navigation, SwallowedOrConsumedKeysHoldNoAction) {
  INPUT_MOCKKEY(SCANCODE_ENTER, -1);
  INPUT_UPDATE();
  // The mapping changes while Enter is already down, and the next update must drop the action
  // without a release.
  ASSERT_TRUE(INPUT_SETKEYEVENTMAPPING(SCANCODE_ENTER, 0));
  INPUT_UPDATE();
  EXPECT_FALSE(INPUT_ACTIONHELD(4));
}

TEST_F(Navigation, LastDeviceFollowsWhatMovedLast) {
  struct Step {
    const char* what;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    void (*feed)();
    int64_t device;
    const char* name;
  };
  // Nothing is reset between steps, so each one builds on the state the last one left, and their
  // order matters.
  const Step steps[] = {
      {"start", [] {}, 0, "Keyboard"},
      {"mouse moves", [] { INPUT_MOCKMOUSE(10, 10, 0, 0); }, 1, "Mouse"},
      {"mouse moves while a key holds an action",
       [] {
         // The pointer moves in the same frame, but a key that holds an action outranks it.
         INPUT_MOCKMOUSE(20, 10, 0, 0);
         INPUT_MOCKKEY(SCANCODE_UP, -1);
       },
       0, "Keyboard"},
      {"key released, mouse still", [] { INPUT_MOCKKEY(SCANCODE_UP, 0); }, 0, "Keyboard"},
      {"a finger down moves the pointer",
       [] {
         // The finger also moves the pointer and presses its button, yet the device must read as
         // touch, not mouse.
         INPUT_MOCKTOUCH(0, 5, 5, 1);
         INPUT_MOCKMOUSE(5, 5, MOUSEBUTTON_PRIMARY, 0);
       },
       2, "Touch"},
      {"pad", [] { INPUT_MOCKGAMEPAD(1, 0, 0.0f, 0.0f); }, 3, "Controller"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.feed();
    INPUT_UPDATE();
    EXPECT_EQ(INPUT_LASTDEVICE(), s.device);
    EXPECT_EQ(INPUT_DEVICENAME(), s.name);
  }
}

}  // namespace
