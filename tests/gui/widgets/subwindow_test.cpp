// The sub-window: title buttons, drags and the grip frame by frame, window
// states, closing, the setters' refusals and the scroll strip.
#include "gui/widgets/subwindow.h"

#include <algorithm>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/widgets/standardkinds.h"
#include "platform/drawrecord.h"
#include "support/contrast.h"
#include "support/guitest.h"

namespace {

// Builds real sub-windows in a headless GUI, feeds them pointer frames (position plus button held
// or not) and reads back geometry, state and the recorded draw calls. Each test gets its window
// from WINDOW, which settles the layout first, so absolute positions and title-button rectangles
// can be used at once. Pointer frames run in sequence: a press starts a drag, a resize or an armed
// button, held frames move it and a release ends it. The close counter is static because the
// handler is a plain function that receives only the widget, so SetUp zeroes it for each test.
// Tests that build a second scene reset the GUI first.
class SubWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    CLOSES = 0;
  }
  static SUBWINDOWDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<SUBWINDOWDATA*>(w->DATA); }
  static inline int64_t CLOSES = 0;
  static void ONCLOSE(WIDGET_STRUCT_*) { ++CLOSES; }
  // The parent is linked before the widget is added, and the layout is synchronised last, because
  // callers read ABSX and the button rectangles straight away. A closable value of -1 gives the
  // window a close button and 0 leaves it out.
  WIDGET_STRUCT_* WINDOW(int64_t x, int64_t y, int64_t w, int64_t h, int64_t closable = -1,
                         WIDGET_STRUCT_* parent = nullptr) {
    WIDGET_STRUCT_* win = SUBWINDOW_CREATE("win", "Title", x, y, w, h, closable);
    EXPECT_NE(win, nullptr);
    if (parent) GUI_SETPARENT(win, parent);
    GUI_ADDWIDGET(win);
    GUI_SYNCHRONIZELAYOUT();
    return win;
  }
  // Kinds are 1 for close, 2 for maximise and 3 for minimise. The answer -1 means the button is
  // absent, which stays unambiguous because the windows measured here lie at non-negative
  // positions.
  static int64_t BUTTONX(WIDGET_STRUCT_* w, int64_t kind) {
    int64_t x = -1, y = -1;
    return SUBWINDOW_GETTITLEBUTTONRECTANGLE(w, kind, &x, &y) ? x : -1;
  }
  // A click needs two frames at the same point, since the buttons arm on the press and act on the
  // release.
  static void CLICK(int64_t x, int64_t y) {
    GUIFIXTUREPOINTERFRAME(x, y, 1);
    GUIFIXTUREPOINTERFRAME(x, y, 0);
  }
};

TEST_F(SubWindowTest, CreationDefaultsAndEveryFailedAllocation) {
  WIDGET_STRUCT_* w = WINDOW(100, 50, 300, 200);
  int64_t style = 0;
  ASSERT_TRUE(SUBWINDOW_GETBORDERSTYLE(w, &style));
  EXPECT_EQ(style, 1);
  EXPECT_EQ(std::vector<int64_t>(w->CLIENTINSETS, w->CLIENTINSETS + 4), (std::vector<int64_t>{1, 20, 1, 1}));
  // The slots run leftwards from the right edge in steps of 16, starting 18 in: 382, 366 and 350
  // for this window.
  EXPECT_EQ(BUTTONX(w, 1), 100 + 300 - 18);
  EXPECT_EQ(BUTTONX(w, 2), 100 + 300 - 34);
  EXPECT_EQ(BUTTONX(w, 3), 100 + 300 - 50);
  EXPECT_EQ(SUBWINDOW_GETTITLE(w), "Title");
  // A refused read leaves the output as it was, so the 1 from the earlier call must survive.
  EXPECT_FALSE(SUBWINDOW_GETBORDERSTYLE(nullptr, &style));
  EXPECT_EQ(style, 1);
  // Each pass lets one more allocation through, so creation is refused at each allocation in turn
  // until it has enough. A refusal must come back as null; the first non-null result ends the
  // loop.
  for (int64_t allowed = 0;; ++allowed) {
    WIDGET_STRUCT_* made;
    {
      // The inner scope lifts the guard before the result is examined and disposed of.
      GUIFAILGUARD guard(allowed);
      made = SUBWINDOW_CREATE("m", "t", 0, 0, 10, 10, 0);
    }
    if (made) {
      STANDARDWIDGETS_DISPOSE(made);
      break;
    }
  }
}

TEST_F(SubWindowTest, ButtonSlots) {
  struct Case {
    int64_t width, height, closable;
    int64_t close, max, min;  // offsets from ABSX, -1 absent
  };
  // Without a close button the other two move one slot right, to 282 and 266. Slots are dropped
  // from the left when width runs out: at 40 wide, close sits at 22 and maximise at 6, while
  // minimise would need -10. A width of 18 still fits close at offset 0, and a height of 16 shows
  // none.
  for (const Case& c : {Case{300, 200, -1, 282, 266, 250}, Case{300, 200, 0, -1, 282, 266},
                        Case{17, 200, -1, -1, -1, -1}, Case{300, 16, -1, -1, -1, -1},
                        Case{18, 17, -1, 0, -1, -1}, Case{40, 17, -1, 22, 6, -1}}) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = WINDOW(0, 0, c.width, c.height, c.closable);
    EXPECT_EQ(BUTTONX(w, 1), c.close) << c.width << "x" << c.height;
    EXPECT_EQ(BUTTONX(w, 2), c.max) << c.width << "x" << c.height;
    EXPECT_EQ(BUTTONX(w, 3), c.min) << c.width << "x" << c.height;
  }
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* w = WINDOW(0, 0, 300, 200);
  // Style 0 removes the title bar along with the border, so the buttons go and all four client
  // insets fall to 0.
  ASSERT_TRUE(SUBWINDOW_SETBORDERSTYLE(w, 0));
  EXPECT_EQ(BUTTONX(w, 1), -1);
  EXPECT_EQ(std::vector<int64_t>(w->CLIENTINSETS, w->CLIENTINSETS + 4), (std::vector<int64_t>{0, 0, 0, 0}));
  GUIFIXTUREPOINTERFRAME(50, 5, 1);
  GUIFIXTUREPOINTERFRAME(150, 105, 1);
  GUIFIXTUREPOINTERFRAME(150, 105, 0);
  EXPECT_EQ(w->X, 0);  // no drag without a border
  // Styles run from 0 to 3; the thicker style 3 takes 2 pixels at the sides and bottom but keeps
  // the title inset of 20.
  EXPECT_FALSE(SUBWINDOW_SETBORDERSTYLE(w, 4));
  ASSERT_TRUE(SUBWINDOW_SETBORDERSTYLE(w, 3));
  EXPECT_EQ(std::vector<int64_t>(w->CLIENTINSETS, w->CLIENTINSETS + 4), (std::vector<int64_t>{2, 20, 2, 2}));
}

TEST_F(SubWindowTest, TitleBarRefusals) {
  WIDGET_STRUCT_* w = WINDOW(0, 0, 300, 200);
  struct Case {
    int64_t height, textx;
    bool accepted;
  };
  // Accepted heights are 16 to 64 and text positions 5 to 128. Both values are taken or refused
  // together: a height of 15 with a valid text position of 10 must leave the position at 5 too.
  for (const Case& c : {Case{15, 10, false}, Case{65, 10, false}, Case{30, 4, false}, Case{30, 129, false},
                        Case{16, 5, true}, Case{64, 128, true}}) {
    // Known accepted values go in first, so a refusal shows as 20 and 5 rather than as leftovers
    // from the previous case.
    SUBWINDOW_SETTITLEBAR(w, 20, 5);
    SUBWINDOW_SETTITLEBAR(w, c.height, c.textx);
    EXPECT_EQ(DATA(w)->TITLEBARHEIGHT, c.accepted ? c.height : 20) << c.height << " " << c.textx;
    EXPECT_EQ(DATA(w)->TITLETEXTX, c.accepted ? c.textx : 5);
    EXPECT_EQ(w->CLIENTINSETS[1], DATA(w)->TITLEBARHEIGHT);
  }
  EXPECT_FALSE(SUBWINDOW_SETTITLETEXTYOFFSET(w, 17));
  EXPECT_TRUE(SUBWINDOW_SETTITLETEXTYOFFSET(w, -16));
}

TEST_F(SubWindowTest, DragStaysInsideTheParentAndMoveParentMovesIt) {
  WIDGET_STRUCT_* parent = WINDOW(100, 100, 400, 300, 0);
  WIDGET_STRUCT_* w = WINDOW(10, 30, 100, 80, 0, parent);
  // Title bar of the child at absolute (111 .. 210, 130 .. 149).
  GUIFIXTUREPOINTERFRAME(130, 135, 1);
  EXPECT_EQ(DATA(w)->DRAGGING, 1);
  GUIFIXTUREPOINTERFRAME(0, 0, 1);  // far past the parent's top-left
  // Child positions count from the parent's outer corner, so the smallest ones equal the parent's
  // left and top insets, 1 and 20.
  EXPECT_EQ(w->X, 1);
  EXPECT_EQ(w->Y, 20);
  GUIFIXTUREPOINTERFRAME(2000, 2000, 1);
  // The far limit subtracts the parent's border and the child's own size: 400 - 1 - 100 = 299
  // across and 300 - 1 - 80 = 219 down.
  EXPECT_EQ(w->X, 400 - 1 - 100);
  EXPECT_EQ(w->Y, 300 - 1 - 80);
  GUIFIXTUREPOINTERFRAME(2000, 2000, 0);
  EXPECT_EQ(DATA(w)->DRAGGING, 0);
  // Move-parent: the parent follows and is kept on screen.
  GUI_RESETFORTEST();
  parent = WINDOW(100, 100, 400, 300, 0);
  w = WINDOW(10, 30, 100, 80, 0, parent);
  SUBWINDOW_SETMOVEPARENT(w, -1);
  GUIFIXTUREPOINTERFRAME(130, 135, 1);
  GUIFIXTUREPOINTERFRAME(180, 165, 1);
  // The pointer moved by 50 and 30, and that offset goes to the parent, while the child keeps its
  // position inside it.
  EXPECT_EQ(parent->X, 150);
  EXPECT_EQ(parent->Y, 130);
  EXPECT_EQ(w->X, 10);
  GUIFIXTUREPOINTERFRAME(5000, 5000, 1);
  // The limit here is the 1280 by 720 screen less the parent's size, giving 880 and 420.
  EXPECT_EQ(parent->X, 1280 - 400);
  EXPECT_EQ(parent->Y, 720 - 300);
}

TEST_F(SubWindowTest, GripLimits) {
  WIDGET_STRUCT_* parent = WINDOW(0, 0, 600, 400, 0);
  WIDGET_STRUCT_* w = WINDOW(100, 100, 200, 150, 0, parent);
  ASSERT_TRUE(SUBWINDOW_SETBORDERSTYLE(w, 2));
  // This point is two pixels inside the right and bottom edges, within the grip.
  const int64_t gx = w->ABSX + w->WIDTH - 2, gy = w->ABSY + w->HEIGHT - 2;
  GUIFIXTUREPOINTERFRAME(gx, gy, 1);
  EXPECT_EQ(SUBWINDOW_ISRESIZING(w), -1);
  GUIFIXTUREPOINTERFRAME(0, 0, 1);
  // Dragging far up and left stops at the minimum size of 48 by 32.
  EXPECT_EQ(w->WIDTH, 48);
  EXPECT_EQ(w->HEIGHT, 32);
  GUIFIXTUREPOINTERFRAME(5000, 5000, 1);
  EXPECT_EQ(w->WIDTH, 600 - 1 - 100);  // the parent's right client edge
  EXPECT_EQ(w->HEIGHT, 400 - 1 - 100);
  GUIFIXTUREPOINTERFRAME(5000, 5000, 0);
  EXPECT_EQ(SUBWINDOW_ISRESIZING(w), 0);
  // Less room than the minimum: the room left is the minimum.
  w->X = 570;
  w->Y = 380;
  w->WIDTH = 20;
  w->HEIGHT = 10;
  // The fields were written directly, so the layout must run again before ABSX and ABSY are used
  // to find the grip.
  GUI_SYNCHRONIZELAYOUT();
  ASSERT_TRUE(SUBWINDOW_SETBORDERSTYLE(w, 2));
  GUIFIXTUREPOINTERFRAME(w->ABSX + 19, w->ABSY + 9, 1);
  ASSERT_EQ(SUBWINDOW_ISRESIZING(w), -1);
  GUIFIXTUREPOINTERFRAME(0, 0, 1);
  // From 570 to the parent's right client edge there are 600 - 1 - 570 = 29 pixels, and below 380
  // there are 19. Both are under 48 and 32, so the window grows from 20 by 10 to the room left
  // although the pointer went up and left.
  EXPECT_EQ(w->WIDTH, 29);
  EXPECT_EQ(w->HEIGHT, 19);
}

TEST_F(SubWindowTest, MinimiseAndRestore) {
  WIDGET_STRUCT_* parent = WINDOW(0, 0, 800, 600, 0);
  WIDGET_STRUCT_* w = WINDOW(100, 100, 300, 200, 0, parent);
  WIDGET_STRUCT_* child = GUIFIXTUREMAKE("child", 10, 30, 50, 20, w, GUIFIXTURE_BUTTON);
  GUI_SYNCHRONIZELAYOUT();
  GUI_SETFOCUS(child);
  // The offsets 5 and 8 land inside a slot 16 wide in a title bar 20 high.
  CLICK(BUTTONX(w, 3) + 5, w->ABSY + 8);
  int64_t state = -1;
  ASSERT_TRUE(SUBWINDOW_GETWINDOWSTATE(w, &state));
  EXPECT_EQ(state, 1);
  EXPECT_EQ(w->WIDTH, 180);
  EXPECT_EQ(w->HEIGHT, 20);
  EXPECT_EQ(w->Y, 20 + 579 - 20);  // docked at the container's bottom
  // The focused child sits inside the minimised window, so focus has to be dropped as well as the
  // child being disabled.
  EXPECT_EQ(GUI_GETFOCUS(), nullptr);
  EXPECT_EQ(w->DISABLESDESCENDANTS, -1);
  EXPECT_EQ(child->EFFECTIVEENABLED, 0);
  // Maximise, then maximise again: the saved geometry, shrunk to a smaller container.
  CLICK(BUTTONX(w, 2) + 5, w->ABSY + 8);
  ASSERT_TRUE(SUBWINDOW_GETWINDOWSTATE(w, &state));
  EXPECT_EQ(state, 2);
  // The parent's client area starts at 1, 20 and measures 800 - 2 by 600 - 21.
  EXPECT_EQ(std::vector<int64_t>({w->X, w->Y, w->WIDTH, w->HEIGHT}), (std::vector<int64_t>{1, 20, 798, 579}));
  parent->WIDTH = 250;
  parent->HEIGHT = 150;
  GUIFIXTUREPOINTERFRAME(-1, -1, 0);  // a maximised window follows its container
  EXPECT_EQ(w->WIDTH, 248);
  // The button position is read again because the window has just been resized. The saved 300 by
  // 200 is cut to the smaller client area, 250 - 2 = 248 by 150 - 21 = 129.
  CLICK(BUTTONX(w, 2) + 5, w->ABSY + 8);
  ASSERT_TRUE(SUBWINDOW_GETWINDOWSTATE(w, &state));
  EXPECT_EQ(state, 0);
  EXPECT_EQ(w->WIDTH, 248);
  EXPECT_EQ(w->HEIGHT, 129);
  EXPECT_NE(child->EFFECTIVEENABLED, 0);
  // The states are 0 normal, 1 minimised and 2 maximised; 3 is out of range.
  EXPECT_FALSE(SUBWINDOW_SETWINDOWSTATE(w, 3));
}

TEST_F(SubWindowTest, CloseButton) {
  WIDGET_STRUCT_* w = WINDOW(100, 100, 300, 200);
  const int64_t cx = BUTTONX(w, 1) + 5, cy = w->ABSY + 8;
  GUIFIXTUREPOINTERFRAME(cx, cy, 1);
  EXPECT_EQ(DATA(w)->CLOSEARMED, -1);
  // Leaving the button while held and releasing over the body must cancel the close, although the
  // press had armed it.
  GUIFIXTUREPOINTERFRAME(cx - 100, cy + 50, 1);
  GUIFIXTUREPOINTERFRAME(cx - 100, cy + 50, 0);
  EXPECT_EQ(SUBWINDOW_CLOSEREQUESTED(w), 0);
  EXPECT_EQ(w->VISIBLE, 1);
  // With a handler set, a click calls it and raises the request flag but leaves the window
  // visible; hiding is then the handler's decision.
  SUBWINDOW_SETCLOSEHANDLER(w, ONCLOSE);
  CLICK(cx, cy);
  EXPECT_EQ(CLOSES, 1);
  EXPECT_NE(w->VISIBLE, 0);
  EXPECT_EQ(SUBWINDOW_CLOSEREQUESTED(w), -1);
  SUBWINDOW_SETCLOSEHANDLER(w, nullptr);
  SUBWINDOW_REOPEN(w);
  EXPECT_EQ(SUBWINDOW_CLOSEREQUESTED(w), 0);
  // With no handler, the same click hides and disables the window itself, and the counter stays at
  // 1.
  CLICK(cx, cy);
  EXPECT_EQ(CLOSES, 1);
  EXPECT_EQ(w->VISIBLE, 0);
  EXPECT_EQ(w->ENABLED, 0);
  EXPECT_EQ(SUBWINDOW_CLOSEREQUESTED(w), -1);
  // An idle frame must not clear the request; REOPEN does that, and also restores visibility and
  // enabling.
  GUIFIXTUREPOINTERFRAME(-1, -1, 0);
  EXPECT_EQ(SUBWINDOW_CLOSEREQUESTED(w), -1);
  SUBWINDOW_REOPEN(w);
  EXPECT_EQ(w->VISIBLE, -1);
  EXPECT_EQ(w->ENABLED, -1);
  EXPECT_EQ(SUBWINDOW_CLOSEREQUESTED(w), 0);
}

TEST_F(SubWindowTest, ScrollStripAfterResponsiveFitting) {
  WIDGET_STRUCT_* w = WINDOW(0, 0, 400, 1000, 0);
  GUIFIXTUREPOINTERFRAME(-1, -1, 0);  // the fitting shrinks it to the viewport
  // The window is cut to 720 high but remembers 1000 of content, which leaves a scroll range of
  // 280.
  ASSERT_EQ(w->HEIGHT, 720);
  ASSERT_EQ(w->CONTENTHEIGHT, 1000);
  DRAWRECORD_START();
  SUBWINDOW_RENDER(w);
  DRAWRECORD_STOP();
  bool strip = false;
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
    strip = strip || (e.CALL == "BACKEND_RECT" && e.ARGS[0] == w->ABSX + 400 - 18 && e.ARGS[2] == 16);
  EXPECT_TRUE(strip);
  // The strip covers 16 pixels from offset 382, so offset 390 is in its middle.
  const int64_t sx = w->ABSX + 400 - 10;
  GUIFIXTUREPOINTERFRAME(sx, w->ABSY + 700, 1);
  EXPECT_GT(w->SCROLLY, 0);
  EXPECT_LT(w->SCROLLY, 1000 - 720);
  // The button is still held, so this frame continues the same drag and carries it back to the
  // top.
  GUIFIXTUREPOINTERFRAME(sx, w->ABSY + 20, 1);
  EXPECT_EQ(w->SCROLLY, 0);
  GUIFIXTUREPOINTERFRAME(sx, w->ABSY + 20, 0);
}

// A title longer than its band ends in "..." before the first title button,
// in a colour that reads against the band in a theme whose title colours
// are too close (white on a bright band).
TEST_F(SubWindowTest, ALongTitleEndsBeforeTheButtonsAndReads) {
  WIDGET_STRUCT_* w = WINDOW(100, 50, 200, 120);
  ASSERT_TRUE(SUBWINDOW_SETTITLE(w, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
  ASSERT_TRUE(SUBWINDOW_SETTITLECOLORS(w, 0xFF36AEE2u, 0xFFFFFFFFu));
  GUI_SYNCHRONIZELAYOUT();
  // The limit is the leftmost button present, or the window's right edge if there is none. Here
  // minimise sets it, at 100 + 200 - 50 = 250.
  int64_t right = w->ABSX + w->WIDTH;
  for (int64_t kind : {1, 2, 3})
    if (BUTTONX(w, kind) >= 0) right = std::min(right, BUTTONX(w, kind));
  DRAWRECORD_START();
  SUBWINDOW_RENDER(w);
  DRAWRECORD_STOP();
  const DRAWRECORDENTRY* title = nullptr;
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
    if (e.CALL == "BACKEND_PRINT" && e.TEXT.rfind("WW", 0) == 0) title = &e;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->TEXT.substr(title->TEXT.size() - 3), "...");
  EXPECT_LE(title->ARGS[0] + BACKEND_GETTEXTWIDTH(title->TEXT), right);
  // The requested white is not simply passed through: the colour actually printed must reach a
  // contrast of 4.5 against the band.
  EXPECT_GE(TESTCONTRAST(static_cast<uint32_t>(title->ARGS[2]), 0xFF36AEE2u), 4.5);
  // Shortening affects only what is drawn; the stored title stays whole.
  EXPECT_EQ(SUBWINDOW_GETTITLE(w), "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
}

TEST_F(SubWindowTest, OtherKindsAreRefused) {
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("p", 0, 0, 10, 10);
  EXPECT_FALSE(SUBWINDOW_SETTITLE(plain, "x"));
  EXPECT_FALSE(SUBWINDOW_SETBORDERSTYLE(plain, 1));
  EXPECT_EQ(SUBWINDOW_CLOSEREQUESTED(plain), 0);
  uint32_t colour = 5;
  EXPECT_FALSE(SUBWINDOW_GETCLIENTCOLOR(plain, &colour));
  // Unlike the border style read with a null widget, this refused read overwrites the output with
  // 0.
  EXPECT_EQ(colour, 0u);
  WIDGET_STRUCT_* w = WINDOW(0, 0, 100, 100);
  EXPECT_TRUE(SUBWINDOW_SETCLIENTCOLOR(w, 0xFF112233u));
  EXPECT_TRUE(SUBWINDOW_GETCLIENTCOLOR(w, &colour));
  EXPECT_EQ(colour, 0xFF112233u);
  EXPECT_TRUE(SUBWINDOW_CLEARCLIENTCOLOR(w));
  // After clearing, the getter answers false again, so false also means that no colour of its own
  // is set.
  EXPECT_FALSE(SUBWINDOW_GETCLIENTCOLOR(w, &colour));
}

}  // namespace
