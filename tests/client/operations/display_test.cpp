// The operations screen's display options, captions, key latches and grid
// spacing.
#include "client/operations/display.h"

#include <gtest/gtest.h>

namespace {

// The fields are loaded with other values first, so the zeros checked below can only come from the
// initializer.
TEST(OperationsDisplay, StartsAtNumberWithTheGridOffAndNoLatch) {
  OPERATIONSDISPLAYSTATE s;
  s.TAGMODE = 2;
  s.GRID = 255;
  s.COMMANDKEYSHELD = 7;
  s.HALTKEYSHELD = 3;
  OPERATIONSDISPLAYINITIALIZE(s);
  EXPECT_EQ(s.TAGMODE, 0);
  EXPECT_EQ(s.GRID, 0);
  EXPECT_EQ(s.COMMANDKEYSHELD, 0u);
  EXPECT_EQ(s.HALTKEYSHELD, 0);
  EXPECT_EQ(s.TAGKEYHELD, 0);
}

// Modes step 0, 1, 2, 3 and back to 0. A mode outside that range, such as -1 or 7, is captioned as
// off and steps to 0. The grid is 0 or 255, not 0 or 1.
TEST(OperationsDisplay, TagModesAndCaptions) {
  const struct {
    int64_t mode, next;
    const char* caption;
  } rows[] = {{0, 1, "ID Tag: Number"}, {1, 2, "ID Tag: Name"}, {2, 3, "ID Tag: Config"},
              {3, 0, "ID Tag: Off"},    {-1, 0, "ID Tag: Off"}, {7, 0, "ID Tag: Off"}};
  for (const auto& r : rows) {
    EXPECT_EQ(OPERATIONSDISPLAYNEXTTAGMODE(r.mode), r.next) << r.mode;
    EXPECT_EQ(OPERATIONSDISPLAYTAGCAPTION(r.mode), r.caption) << r.mode;
  }
  EXPECT_EQ(OPERATIONSDISPLAYGRIDCAPTION(0), "Grid: Off");
  EXPECT_EQ(OPERATIONSDISPLAYGRIDCAPTION(255), "Grid: On");
  OPERATIONSDISPLAYSTATE s{};
  OPERATIONSDISPLAYTOGGLEGRID(s);
  EXPECT_EQ(s.GRID, 255);
  OPERATIONSDISPLAYTOGGLEGRID(s);
  EXPECT_EQ(s.GRID, 0);
}

// A frame with the key down acts once and sets the latch; a frame with the key up must come before
// the next press counts. From 0 the four presses reach 1, 2, 3 (off) and 0 again.
TEST(OperationsDisplay, F2HeldAdvancesOnceAndOffReturnsToNumber) {
  OPERATIONSDISPLAYSTATE s{};
  EXPECT_TRUE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, false));
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, false));
  EXPECT_EQ(s.TAGMODE, 1);
  EXPECT_FALSE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, false, false));
  EXPECT_TRUE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, false));
  EXPECT_EQ(s.TAGMODE, 2);
  OPERATIONSDISPLAYPROCESSSHORTCUTS(s, false, false);
  OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, false);
  EXPECT_EQ(OPERATIONSDISPLAYTAGCAPTION(s.TAGMODE), "ID Tag: Off");
  OPERATIONSDISPLAYPROCESSSHORTCUTS(s, false, false);
  OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, false);
  EXPECT_EQ(OPERATIONSDISPLAYTAGCAPTION(s.TAGMODE), "ID Tag: Number");
  // The grid key on its own latch, in the same frame as the tag key.
  OPERATIONSDISPLAYPROCESSSHORTCUTS(s, false, false);
  // One true result covers both keys, so it does not tell the caller which of them acted.
  EXPECT_TRUE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, true));
  EXPECT_EQ(s.TAGMODE, 1);
  EXPECT_EQ(s.GRID, 255);
  EXPECT_FALSE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, true));
}

TEST(OperationsDisplay, StatusAndHaltShortcutsAreEdges) {
  OPERATIONSDISPLAYSTATE s{};
  EXPECT_TRUE(OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(s, true));
  EXPECT_FALSE(OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(s, true));
  EXPECT_FALSE(OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(s, false));
  EXPECT_TRUE(OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(s, true));
  // The status key is still latched from the line above, yet halt answers: the two must not share
  // a latch.
  EXPECT_TRUE(OPERATIONSDISPLAYHALTSHORTCUTPRESSED(s, true));
  EXPECT_FALSE(OPERATIONSDISPLAYHALTSHORTCUTPRESSED(s, true));
}

// Discarding marks the keys that are down as already held without acting on them, so the next
// frame sees no new press. Passing all three as up clears the latches again.
TEST(OperationsDisplay, KeysHeldThroughAPromptDoNotActAfterIt) {
  OPERATIONSDISPLAYSTATE s{};
  OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(s, true, true, true);
  EXPECT_FALSE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, true));
  EXPECT_FALSE(OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(s, true));
  EXPECT_EQ(s.TAGMODE, 0);
  EXPECT_EQ(s.GRID, 0);
  OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(s, false, false, false);
  EXPECT_TRUE(OPERATIONSDISPLAYPROCESSSHORTCUTS(s, true, false));
}

// Bit n of the mask answers with command n + 1, which leaves 0 free for no command. Bits 2 and 3
// pressed together give 3; bit 3 is latched all the same and gives 4 only after a frame without
// it.
TEST(OperationsDisplay, CommandKeysLowestEdgeActsOthersLatch) {
  OPERATIONSDISPLAYSTATE s{};
  const uint32_t PULSEKEY = 1u << 2, D = 1u << 3;
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, PULSEKEY | D), 3);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, PULSEKEY | D), 0);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, D), 0) << "D waits for a new press";
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, 0), 0);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, D), 4);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, 1u << 13), 14);
  // Bits above 13 are not command keys.
  OPERATIONSDISPLAYINITIALIZE(s);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, 1u << 14), 0);
  // The unknown bit must be masked off before the latch is stored, not just ignored in the result.
  EXPECT_EQ(s.COMMANDKEYSHELD, 0u);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(s, 1u), 1);
}

// One frame of the halt keys from a given latch.
struct HALTCASE {
  const char* what;
  // Latch bits set before the frame: in the rows below 1 is F1 and 2 is C.
  uint8_t held;
  bool open, robothalt, robotacted, f1, c, s, e;
  // 0 is nothing, 1 halt, 2 continue, 3 save, 4 exit.
  int64_t result;
};

// While closed, F1 halts, but under a robot halt just in a frame where a robot acted. While open,
// C goes before S and S before E; F1 also continues, except under a robot halt.
TEST(OperationsDisplay, HaltKeysTable) {
  const HALTCASE rows[] = {
      {"closed, F1 halts in own style", 0, false, false, false, true, false, false, false, 1},
      {"closed, F1 held gives nothing", 1, false, false, false, true, false, false, false, 0},
      {"closed, robot halt, no robot acted", 0, false, true, false, true, false, false, false, 0},
      {"closed, robot halt, a robot acted", 0, false, true, true, true, false, false, false, 1},
      {"closed, C alone does nothing", 0, false, false, false, false, true, false, false, 0},
      {"open, C continues", 0, true, true, false, false, true, false, false, 2},
      {"open, S saves", 0, true, true, false, false, false, true, false, 3},
      {"open, E exits", 0, true, true, false, false, false, false, true, 4},
      {"open, C beats S and E", 0, true, false, false, false, true, true, true, 2},
      {"open, S beats E", 0, true, false, false, false, false, true, true, 3},
      {"open, F1 resumes in own style", 0, true, false, false, true, false, false, false, 2},
      {"open, F1 does not continue the robot halt", 0, true, true, true, true, false, false, false, 0},
      {"open, C held gives nothing", 2, true, true, false, false, true, false, false, 0},
  };
  for (const HALTCASE& r : rows) {
    OPERATIONSDISPLAYSTATE s{};
    s.HALTKEYSHELD = r.held;
    EXPECT_EQ(OPERATIONSDISPLAYPROCESSHALTKEYS(s, r.open, r.robothalt, r.robotacted, r.f1, r.c, r.s, r.e), r.result)
        << r.what;
  }
}

// A press without effect still sets the latch. F1 goes down before a robot has acted, so holding
// it gives 0; the third call releases it and the fourth is a new press.
TEST(OperationsDisplay, F1OutsideARobotFrameIsLatched) {
  OPERATIONSDISPLAYSTATE s{};
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSHALTKEYS(s, false, true, false, true, false, false, false), 0);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSHALTKEYS(s, false, true, true, true, false, false, false), 0)
      << "held into the robot's frame it does not halt";
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSHALTKEYS(s, false, true, true, false, false, false, false), 0);
  EXPECT_EQ(OPERATIONSDISPLAYPROCESSHALTKEYS(s, false, true, true, true, false, false, false), 1);
}

// Spacing is cells times scale, with halves rounded to the even number: 2.5 gives 2 and 3.5 gives
// 4. A scale of zero or less gives 0, and so does 3e9, which a signed 32-bit integer cannot hold.
TEST(OperationsDisplay, GridSpacing) {
  const struct {
    int64_t cells;
    double scale;
    int64_t px;
  } rows[] = {{40, 0.0, 0},  {40, -1.0, 0}, {40, 0.5, 20}, {0, 1.0, 0},  {40, 0.01, 0},
              {40, 1.5, 60}, {5, 0.5, 2},   {7, 0.5, 4},   {3, 0.5, 2},  {1, 3e9, 0}};
  for (const auto& r : rows) EXPECT_EQ(OPERATIONSDISPLAYGRIDSPACING(r.cells, r.scale), r.px) << r.cells << " " << r.scale;
}

}  // namespace
