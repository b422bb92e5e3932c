// The splitter: drags that keep the pointer's offset and stop at the range,
// presses that began elsewhere, key moves with their modifiers, the range
// setter, and the grip.
#include <string>

#include "gui/core/focus.h"
#include "gui/extra/splitter.h"
#include "platform/scancodes.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

// Moves splitter bars by pointer frames, keys and program calls, and checks their position, the
// calls made to the change handler, and the grip that is drawn. BAR creates and registers a bar
// and installs RECORD, which appends the reported positions to the static MOVES. SetUp clears that
// list, so a test can compare the whole history of calls. Orientation 1 is an upright bar whose
// position is its x, and orientation 0 a level one whose position is its y. A drag needs a press
// frame on the bar before the frames that move it.
class SplitterTest : public GuiTest {
 protected:
  static inline std::vector<int64_t> MOVES;
  void SetUp() override {
    GuiTest::SetUp();
    MOVES.clear();
  }
  // The first argument, the context number given at installation, is ignored; the tests look at
  // positions alone.
  static void RECORD(int64_t, int64_t position) { MOVES.push_back(position); }
  static WIDGET_STRUCT_* BAR(int64_t x, int64_t y, int64_t w, int64_t h, int64_t orientation) {
    WIDGET_STRUCT_* s = SPLITTER_CREATE("split", x, y, w, h, orientation);
    EXPECT_NE(s, nullptr);
    GUI_ADDWIDGET(s);
    GUI_SYNCHRONIZELAYOUT();
    // The handler is installed last, so MOVES holds nothing from the bar's creation or first
    // layout.
    EXPECT_TRUE(SPLITTER_SETCHANGEHANDLER(s, RECORD, 0));
    return s;
  }
  static void POINTER(int64_t x, int64_t y, int64_t buttons) { GUIFIXTUREPOINTERFRAME(x, y, buttons); }
};

TEST_F(SplitterTest, DragKeepsThePointersOffset) {
  WIDGET_STRUCT_* s = BAR(200, 0, 6, 400, 1);
  // The pointer goes down 3 pixels into the bar, and that offset is taken off later positions: 250
  // - 3 = 247 and 260 - 3 = 257. Without it the bar would jump to the pointer on its first move.
  POINTER(203, 100, 1);
  EXPECT_TRUE(SPLITTER_ISDRAGGING(s));
  POINTER(250, 100, 1);
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 247);
  POINTER(260, 100, 0);
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 257) << "the release frame still applies its position";
  EXPECT_FALSE(SPLITTER_ISDRAGGING(s));
  EXPECT_EQ(MOVES, std::vector<int64_t>({247, 257}));
  ASSERT_TRUE(SPLITTER_SETRANGE(s, 0, 300));
  // The bar now begins at 257, so this grab has an offset of 1. At 400 the wanted position 399 is
  // cut to 300, and at 500 the cut result is 300 again and thus no change to report.
  POINTER(258, 100, 1);
  POINTER(400, 100, 1);
  POINTER(500, 100, 1);
  POINTER(500, 100, 0);
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 300);
  EXPECT_EQ(MOVES, std::vector<int64_t>({247, 257, 300})) << "no call while it stays at the maximum";
}

TEST_F(SplitterTest, APressThatBeganElsewhereStartsNoDrag) {
  WIDGET_STRUCT_* s = BAR(200, 0, 6, 400, 1);
  // The button goes down well off the bar and is still held when the pointer passes over it, as
  // when another drag crosses the bar.
  POINTER(100, 100, 1);
  POINTER(202, 100, 1);
  POINTER(230, 100, 1);
  EXPECT_FALSE(SPLITTER_ISDRAGGING(s));
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 200);
  // The button has to come up first; the frame after it is then a press that begins on the bar.
  POINTER(230, 100, 0);
  POINTER(202, 100, 1);
  EXPECT_TRUE(SPLITTER_ISDRAGGING(s)) << "a new press on it does";
  // Cancelling ends the drag while the button is still down, so without the block the next frame
  // over the bar would look like a new press.
  SPLITTER_CANCELINPUT(s);
  EXPECT_FALSE(SPLITTER_ISDRAGGING(s));
  EXPECT_TRUE(SPLITTER_DATA(s)->PRESSBLOCKED) << "the held button cannot start a new drag";
}

TEST_F(SplitterTest, KeysMoveTheFocusedBar) {
  WIDGET_STRUCT_* s = BAR(200, 0, 6, 400, 1);
  ASSERT_TRUE(SPLITTER_SETRANGE(s, 50, 600));
  GUI_SETFOCUS(s);
  struct Case { const char* what; int64_t key, modifiers, want; };
  // The cases run in order on the same bar, and each one starts from the position the last one
  // left: 200 + 4 = 204, + 16 = 220, - 4 = 216. Home and End go to the bounds 50 and 600 set
  // above.
  const Case cases[] = {
      {"Right by 4", SCANCODE_RIGHT, 0, 204},     {"Shift+Right by 16", SCANCODE_RIGHT, KEYMODIFIER_SHIFT, 220},
      {"Left by 4", SCANCODE_LEFT, 0, 216},       {"Ctrl+Right nothing", SCANCODE_RIGHT, KEYMODIFIER_CTRL, 216},
      {"Alt+Left nothing", SCANCODE_LEFT, KEYMODIFIER_ALT, 216}, {"Up nothing to a vertical bar", SCANCODE_UP, 0, 216},
      {"Down nothing", SCANCODE_DOWN, 0, 216},     {"Home", SCANCODE_HOME, 0, 50},
      {"End", SCANCODE_END, 0, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUIFIXTUREKEYFRAME(c.key, c.modifiers);
    EXPECT_EQ(SPLITTER_GETPOSITION(s), c.want);
  }
  // Here Alt is held as a key of its own while the key frame carries no modifiers, so the bar must
  // look at the key's state too. Home would otherwise move it to 50.
  INPUT_MOCKKEY(SCANCODE_ALT, 1);
  GUIFIXTUREKEYFRAME(SCANCODE_HOME, 0);
  // Alt is let go again, or the Down key sent to the level bar below would be ignored as well.
  INPUT_MOCKKEY(SCANCODE_ALT, 0);
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 600) << "any key while Alt is held";
  // The five entries are the five moves; the keys that were ignored left no call behind.
  EXPECT_EQ(MOVES, std::vector<int64_t>({204, 220, 216, 50, 600}));
  WIDGET_STRUCT_* h = BAR(0, 100, 400, 6, 0);
  GUI_SETFOCUS(h);
  GUIFIXTUREKEYFRAME(SCANCODE_DOWN, 0);
  EXPECT_EQ(SPLITTER_GETPOSITION(h), 104) << "Down moves a horizontal bar";
}

TEST_F(SplitterTest, RangeAndCreation) {
  WIDGET_STRUCT_* s = BAR(150, 0, 6, 100, 1);
  // The position 150 lies past the new range and is pulled to its upper bound, 100.
  ASSERT_TRUE(SPLITTER_SETRANGE(s, 0, 100));
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 100);
  EXPECT_TRUE(MOVES.empty()) << "a program move calls nothing";
  // Refused are a low bound above the high one, a negative bound, and a bound one past the limit
  // of 1048576.
  EXPECT_FALSE(SPLITTER_SETRANGE(s, 10, 5));
  EXPECT_FALSE(SPLITTER_SETRANGE(s, -1, 5));
  EXPECT_FALSE(SPLITTER_SETRANGE(s, 0, 1048577));
  EXPECT_TRUE(SPLITTER_SETRANGE(s, 1048576, 1048576)) << "a range of one position at the limit";
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 1048576);
  ASSERT_TRUE(SPLITTER_SETRANGE(s, 0, 100));
  // The outputs start at 9, a value the range does not have, so a call that wrote nothing would be
  // noticed.
  int64_t lo = 9, hi = 9;
  ASSERT_TRUE(SPLITTER_GETRANGE(s, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  // A position outside the range is accepted and cut to it, unlike a bad range, which is refused.
  EXPECT_TRUE(SPLITTER_SETPOSITION(s, -40));
  EXPECT_EQ(SPLITTER_GETPOSITION(s), 0);
  struct Case { int64_t x, y, w, h, orientation; };
  // Each case breaks one rule: orientation 2, x below 0, y one past the limit, no width, and a
  // height one past the limit.
  for (const Case& c : {Case{0, 0, 5, 5, 2}, Case{-1, 0, 5, 5, 1}, Case{0, 1048577, 5, 5, 1}, Case{0, 0, 0, 5, 0},
                        Case{0, 0, 5, 1048577, 0}})
    EXPECT_EQ(SPLITTER_CREATE("s", c.x, c.y, c.w, c.h, c.orientation), nullptr);
  // A bar one pixel across either way is taken; none across is not.
  int thins = 0;
  for (const Case& c : {Case{0, 0, 1, 5, 0}, Case{0, 0, 5, 1, 0}, Case{0, 0, 1, 1, 1}}) {
    WIDGET_STRUCT_* thin = SPLITTER_CREATE("thin" + std::to_string(thins++), c.x, c.y, c.w, c.h, c.orientation);
    EXPECT_NE(thin, nullptr) << c.w << " x " << c.h;
    if (thin) GUI_ADDWIDGET(thin);  // the registry frees it
  }
  EXPECT_EQ(SPLITTER_CREATE("s", 0, 0, 5, 0, 0), nullptr);
  // Real positions start at 0, so -1 cannot be mistaken for one.
  EXPECT_EQ(SPLITTER_GETPOSITION(nullptr), -1);
}

TEST_F(SplitterTest, GripMarks) {
  struct Case { int64_t w, h, orientation; size_t lines; };
  // Marks from 4 across and 18 along the bar, in both orientations.
  const Case cases[] = {{6, 60, 1, 6}, {3, 60, 1, 0}, {6, 17, 1, 0}, {60, 6, 0, 6}, {10, 6, 0, 0},
                        {4, 18, 1, 6}, {18, 4, 0, 6},  {17, 6, 0, 0}, {60, 3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* s = BAR(100, 100, c.w, c.h, c.orientation);
    DRAWRECORD_START();
    SPLITTER_RENDER(s);
    DRAWRECORD_STOP();
    EXPECT_EQ(DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE").size(), c.lines);
  }
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* s = BAR(100, 100, 6, 60, 1);
  DRAWRECORD_START();
  SPLITTER_RENDER(s);
  DRAWRECORD_STOP();
  // The bar covers x 100 to 105, and the first mark runs from 102 to 104 on a single row, across
  // the bar and not along it.
  EXPECT_EQ(DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE")[0].ARGS,
            (std::vector<int64_t>{102, 124, 104, 124, CURRENT_THEME.SHADOW}));
}

}  // namespace

namespace {

TEST_F(SplitterTest, PixelsOnThePage) {
  WIDGET_STRUCT_* s = BAR(100, 100, 6, 60, 1);
  BACKEND_CLEAR(0);
  SPLITTER_RENDER(s);
  EXPECT_EQ(PIXEL(103, 124), CURRENT_THEME.SHADOW) << "a grip mark";
  EXPECT_EQ(PIXEL(103, 125), CURRENT_THEME.WINDOW) << "its light line";
  EXPECT_EQ(PIXEL(101, 140), CURRENT_THEME.FACE);
  // A press alone starts the drag, and the offset keeps the bar where it is, so the same mark can
  // be read again at (103, 124).
  POINTER(102, 110, 1);
  BACKEND_CLEAR(0);
  SPLITTER_RENDER(s);
  EXPECT_EQ(PIXEL(103, 124), CURRENT_THEME.HIGHLIGHT) << "lit while dragging";
  POINTER(102, 110, 0);
}

}  // namespace
