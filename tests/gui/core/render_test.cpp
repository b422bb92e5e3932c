/*
 * Checks what a render pass paints, in which order, under which clip and with which focus ring.
 * Tests build fixture widgets, run a pass and read one of three results: the fixture's log of
 * render callbacks, the backend calls recorded between DRAWRECORD_START and DRAWRECORD_STOP, or
 * the pixels. Theme, clip and focus cue are global, so the loops over cases reset before each one,
 * and a test that sets a clip resets it afterwards. The expected numbers rest on a drawing area of
 * 1280 by 720.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "support/guitest.h"

namespace {

class Render : public GuiTest {};

using NAMES = std::vector<std::string>;

// The clip pushed for each widget painted, from the recording.
std::vector<std::vector<int64_t>> pushedClips() {
  std::vector<std::vector<int64_t>> clips;
  // Entries match the painted widgets one to one only while the render callbacks set no clip of
  // their own.
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
    if (e.CALL == "BACKEND_SETCLIP") clips.push_back(e.ARGS);
  return clips;
}

TEST_F(Render, AZeroSizeWidgetIsCulledAsOnePixel) {
  struct Case {
    const char* what;
    int64_t x, y, width, height;
    bool painted;
  };
  // A width or height of 0 counts as 1, so a widget at x 1279 still covers the last column and one
  // at 1280 covers nothing. With a negative width the edges swap: x 5 and width -10 span -5 to 5
  // and meet the area, while x 0 spans -10 to 0 and stops short of the first column.
  const Case cases[] = {
      {"the last pixel of the area", 1279, 719, 0, 0, true},
      {"just past the right edge", 1280, 0, 0, 0, false},
      {"just above the top edge", 0, -1, 5, 0, false},
      {"a negative width swaps the edges", 5, 5, -10, 10, true},
      {"a negative width wholly left of the area", 0, 5, -10, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    GUIFIXTURECLEARLOGS();
    GUIFIXTUREMAKE("w", c.x, c.y, c.width, c.height);
    GUI_RENDERALL();
    EXPECT_EQ(GUIFIXTURELOG::RENDERS.size(), c.painted ? 1u : 0u);
  }
}

TEST_F(Render, WindowsAndTheirDescendantsPaintAfterTheDesktop) {
  WIDGET_STRUCT_* window = GUIFIXTUREMAKE("window", 0, 0, 300, 300, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* panel = GUIFIXTUREMAKE("panel", 10, 10, 100, 100, window);
  GUIFIXTUREMAKE("leaf", 1, 1, 10, 10, panel);
  WIDGET_STRUCT_* desk = GUIFIXTUREMAKE("desk", 400, 0, 100, 100);
  GUIFIXTUREMAKE("deskChild", 1, 1, 10, 10, desk);
  GUIFIXTUREMAKE("hidden", 0, 0, 10, 10)->VISIBLE = 0;
  GUI_RENDERALL();
  // The window was registered before desk, yet desk and its child come first. leaf is no window
  // itself but goes with the windows because an ancestor is one. The two partial passes below
  // split this same sequence in two.
  EXPECT_EQ(GUIFIXTURELOG::RENDERS, (NAMES{"desk", "deskChild", "window", "panel", "leaf"}));
  GUIFIXTURECLEARLOGS();
  GUI_RENDERDESKTOP();
  EXPECT_EQ(GUIFIXTURELOG::RENDERS, (NAMES{"desk", "deskChild"}));
  GUIFIXTURECLEARLOGS();
  GUI_RENDERWINDOWS();
  EXPECT_EQ(GUIFIXTURELOG::RENDERS, (NAMES{"window", "panel", "leaf"}));
}

TEST_F(Render, PaintClipComesFromClippingAncestorsOnly) {
  WIDGET_STRUCT_* clipper = GUIFIXTUREMAKE("clipper", 100, 100, 100, 100);
  clipper->CLIPCHILDREN = -1;
  // The insets are left, top, right and bottom. For the children that gives x 100 + 5 = 105, y 100
  // + 6 = 106, width 100 - 5 - 7 = 88 and height 100 - 6 - 8 = 86.
  clipper->CLIENTINSETS[0] = 5;
  clipper->CLIENTINSETS[1] = 6;
  clipper->CLIENTINSETS[2] = 7;
  clipper->CLIENTINSETS[3] = 8;
  GUIFIXTUREMAKE("inside", -50, -50, 400, 400, clipper);
  WIDGET_STRUCT_* open = GUIFIXTUREMAKE("open", 500, 100, 100, 100);
  GUIFIXTUREMAKE("beyond", -50, -50, 400, 400, open);
  GUIFIXTUREMAKE("popup", -50, -50, 400, 400, clipper)->UNCLIPPED = -1;
  DRAWRECORD_START();
  GUI_RENDERALL();
  DRAWRECORD_STOP();
  EXPECT_EQ(GUIFIXTURELOG::RENDERS, (NAMES{"clipper", "inside", "open", "beyond", "popup"}));
  const std::vector<std::vector<int64_t>> expected = {
      {0, 0, 1280, 720},      // clipper: its own rectangle never enters its clip
      {105, 106, 88, 86},     // inside: the client area, rectangle less insets
      {0, 0, 1280, 720},      // open
      {0, 0, 1280, 720},      // beyond: a parent that does not clip
      {0, 0, 1280, 720},      // popup: unclipped over the whole area
  };
  EXPECT_EQ(pushedClips(), expected);
  int64_t x = 0, y = 0, w = 0, h = 0;
  EXPECT_FALSE(GUI_GETWIDGETRENDERCLIP(nullptr, &x, &y, &w, &h, 1280, 720));
  EXPECT_FALSE(GUI_GETWIDGETRENDERCLIP(clipper, &x, &y, &w, &h, 0, 720));
  EXPECT_FALSE(GUI_GETWIDGETRENDERCLIP(clipper, &x, &y, &w, &h, 1280, 0));
  // An area of one pixel either way is an area: the whole of it.
  EXPECT_TRUE(GUI_GETWIDGETRENDERCLIP(open, &x, &y, &w, &h, 1, 720));
  EXPECT_EQ((std::vector<int64_t>{x, y, w, h}), (std::vector<int64_t>{0, 0, 1, 720}));
  EXPECT_TRUE(GUI_GETWIDGETRENDERCLIP(open, &x, &y, &w, &h, 1280, 1));
  EXPECT_EQ((std::vector<int64_t>{x, y, w, h}), (std::vector<int64_t>{0, 0, 1280, 1}));
  // The left inset alone now uses up the width of 100, so the client area is empty. The call
  // reports this by returning false, and a caller must not draw with the rectangle then.
  clipper->CLIENTINSETS[0] = 100;  // nothing of the client area left
  EXPECT_FALSE(GUI_GETWIDGETRENDERCLIP(GUI_FINDWIDGET("inside"), &x, &y, &w, &h, 1280, 720));
}

// Draws the widget's full rectangle and pays no heed to its ancestors, so pixels that stay black
// were held back by the clip.
void fillBlue(WIDGET_STRUCT_* w) { BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, 0xFF0000FFu, true); }

TEST_F(Render, ThePagesShowWhatTheRecordingSays) {
  WIDGET_STRUCT_* clipper = GUIFIXTUREMAKE("clipper", 100, 100, 50, 50, nullptr, GUIFIXTURE_LABEL);
  clipper->CLIPCHILDREN = -1;
  // A parent without a render callback paints nothing itself but must still clip its children.
  clipper->RENDER = nullptr;
  // The child covers 80 to 279 both ways, since 100 - 20 = 80, and so reaches past the parent's
  // 100 to 149 on all four sides. Exactly 50 * 50 = 2500 pixels may turn blue.
  WIDGET_STRUCT_* inside = GUIFIXTUREMAKE("inside", -20, -20, 200, 200, clipper, GUIFIXTURE_LABEL);
  inside->RENDER = fillBlue;
  BACKEND_CLEAR(0xFF000000u);
  GUI_RENDERALL();
  EXPECT_EQ(PIXEL(100, 100), 0xFF0000FFu);
  EXPECT_EQ(PIXEL(149, 149), 0xFF0000FFu);
  EXPECT_EQ(PIXEL(99, 120), 0xFF000000u);
  EXPECT_EQ(PIXEL(150, 120), 0xFF000000u);
  EXPECT_EQ(COUNT(0xFF0000FFu), 50 * 50);
}

// 1275 + 6 = 1281, one pixel beyond the area's width of 1280.
bool boundsPastTheRightEdge(WIDGET_STRUCT_*, int64_t* x, int64_t* y, int64_t* w, int64_t* h) {
  *x = 1275;
  *y = 0;
  *w = 6;
  *h = 10;
  return true;
}
// 1275 + 5 = 1280, which ends exactly at the edge and still counts as on screen.
bool boundsOnScreen(WIDGET_STRUCT_*, int64_t* x, int64_t* y, int64_t* w, int64_t* h) {
  *x = 1275;
  *y = 0;
  *w = 5;
  *h = 10;
  return true;
}
bool wholeArea(WIDGET_STRUCT_*, int64_t* x, int64_t* y, int64_t* w, int64_t* h) {
  *x = 0;
  *y = 0;
  *w = 1280;
  *h = 720;
  return true;
}

TEST_F(Render, ARenderBoundsHookCountsOnlyWhenWhollyOnScreen) {
  // The widget itself lies off screen; only a hook can get it painted.
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 2000, 0, 10, 10);
  // Bounds that lie only partly on screen are not used at all, so the widget is judged by its own
  // rectangle at x 2000 and culled.
  GUI_SETRENDERBOUNDSHANDLER(w, boundsPastTheRightEdge);
  GUI_RENDERALL();
  EXPECT_TRUE(GUIFIXTURELOG::RENDERS.empty());
  GUI_SETRENDERBOUNDSHANDLER(w, boundsOnScreen);
  GUI_RENDERALL();
  EXPECT_EQ(GUIFIXTURELOG::RENDERS, NAMES{"w"});
  // A replaced render callback disables the hook.
  w->RENDER = GUIFIXTURERADIORENDER;
  GUIFIXTURECLEARLOGS();
  GUI_RENDERALL();
  EXPECT_TRUE(GUIFIXTURELOG::RENDERS.empty());
}

TEST_F(Render, AnOpaqueTopLevelWindowHidesWhatLiesBeneath) {
  struct Case {
    const char* what;
    bool coverHidden, coverIsChild, replaceRender;
    NAMES painted;
  };
  // A working cover drops desk and before, which would be painted earlier and lie under it. Its
  // own child and the window registered later paint on top of it, so they must stay.
  const Case cases[] = {
      {"a visible top-level cover", false, false, false, {"cover", "coverChild", "after"}},
      {"a hidden cover changes nothing", true, false, false, {"desk", "before", "after"}},
      {"a child window with the hook changes nothing", false, true, false,
       {"desk", "before", "cover", "coverChild", "after"}},
      {"a replaced render callback disables the hook", false, false, true,
       {"desk", "before", "radio:cover", "coverChild", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    GUIFIXTURECLEARLOGS();
    GUIFIXTUREMAKE("desk", 0, 0, 100, 100);
    WIDGET_STRUCT_* before = GUIFIXTUREMAKE("before", 0, 0, 100, 100, nullptr, GUIFIXTURE_WINDOW);
    WIDGET_STRUCT_* cover =
        GUIFIXTUREMAKE("cover", 0, 0, 1280, 720, c.coverIsChild ? before : nullptr, GUIFIXTURE_WINDOW);
    GUIFIXTUREMAKE("coverChild", 10, 10, 10, 10, cover);
    GUIFIXTUREMAKE("after", 0, 0, 100, 100, nullptr, GUIFIXTURE_WINDOW);
    // The hook is installed before the callback is replaced below; that order is what makes the
    // last case test a hook that has lost its callback.
    GUI_SETOPAQUERENDERBOUNDSHANDLER(cover, wholeArea);
    if (c.coverHidden) cover->VISIBLE = 0;
    if (c.replaceRender) cover->RENDER = GUIFIXTURERADIORENDER;
    GUI_RENDERALL();
    EXPECT_EQ(GUIFIXTURELOG::RENDERS, c.painted);
  }
  EXPECT_EQ(GUI_FINDOPAQUECOVER(0, 0, 0, 720, 1280, 720), nullptr);
}

TEST_F(Render, TheFocusRingShowsOnlyWithTheCueOnAFocusableLiveWidget) {
  struct Case {
    const char* what;
    bool cue, focusable, enabled;
    int64_t width, height;
    bool ring;
  };
  const Case cases[] = {
      {"cue on a 5 x 5 focusable widget", true, true, true, 5, 5, true},
      {"cue on a 50 x 20 focusable widget", true, true, true, 50, 20, true},
      {"no cue", false, true, true, 50, 20, false},
      {"4 pixels wide", true, true, true, 4, 20, false},
      {"4 pixels high", true, true, true, 20, 4, false},
      // The wide mark needs more than 8 pixels each way.
      {"8 pixels wide: the thin ring", true, true, true, 8, 20, true},
      {"9 pixels wide: the wide mark", true, true, true, 9, 20, true},
      {"8 pixels high: the thin ring", true, true, true, 20, 8, true},
      {"9 pixels high: the wide mark", true, true, true, 20, 9, true},
      {"disabled", true, true, false, 50, 20, false},
      {"not focusable", true, false, true, 50, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 10, 20, c.width, c.height, nullptr, GUIFIXTURE_BUTTON);
    w->RENDER = nullptr;  // a widget without a render callback still gets its ring
    GUI_RESOLVELAYOUT();
    GUI_SETFOCUS(w);
    // The flags change only after the focus is set. The widget is thus focused while disabled or
    // not focusable, and the render pass itself has to withhold the ring.
    w->FOCUSABLE = c.focusable ? -1 : 0;
    w->ENABLED = c.enabled ? -1 : 0;
    GUI_KEYBOARDFOCUSVISIBLE = c.cue ? -1 : 0;
    DRAWRECORD_START();
    GUI_RENDERALL();
    DRAWRECORD_STOP();
    std::vector<std::vector<int64_t>> rects;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL == "BACKEND_RECT") rects.push_back(e.ARGS);
    const int64_t focus = int64_t(CURRENT_THEME.HIGHLIGHT);
    // The limits follow from the insets. The innermost ring of the wide mark is 8 pixels smaller
    // than the widget, so 9 leaves 1 pixel and 8 leaves none. The thin ring is 4 smaller, so 5 is
    // the least size that gets one.
    if (c.ring && (c.width <= 8 || c.height <= 8)) {
      // Too small for the wide mark: the one thin ring.
      ASSERT_EQ(rects.size(), 1u);
      EXPECT_EQ(rects[0], (std::vector<int64_t>{12, 22, c.width - 4, c.height - 4, focus, 0}));
    } else if (c.ring) {
      // A dark ring outside two rings of the focus colour: seen on any face.
      ASSERT_EQ(rects.size(), 3u);
      EXPECT_EQ(rects[0], (std::vector<int64_t>{12, 22, c.width - 4, c.height - 4, int64_t{0xFF000000}, 0}));
      EXPECT_EQ(rects[1], (std::vector<int64_t>{13, 23, c.width - 6, c.height - 6, focus, 0}));
      EXPECT_EQ(rects[2], (std::vector<int64_t>{14, 24, c.width - 8, c.height - 8, focus, 0}));
    } else {
      EXPECT_TRUE(rects.empty());
    }
  }
}

// Changes the shared theme in the middle of a pass and then calls the fixture's callback, so that
// the widget still appears in the log.
void scribbleTheme(WIDGET_STRUCT_* w) {
  CURRENT_THEME.TEXT = 0x12345678u;
  CURRENT_THEME.MODE = 2;
  GUIFIXTURERENDER(w);
}

TEST_F(Render, ThemeAndClipDepthAreTheSameAfterThePass) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 0, 10, 10);
  w->RENDER = scribbleTheme;
  THEMECOLORS own = CURRENT_THEME;
  own.FACE = 0xFFABCDEFu;
  GUI_SETWIDGETTHEME(GUIFIXTUREMAKE("themed", 0, 0, 10, 10), own);
  // The pass starts with a clip already set. A pass that went back to a fixed depth, and not to
  // the one it found, would fail the comparison below.
  BACKEND_SETCLIP(0, 0, 640, 360);
  const int64_t depth = BACKEND_CLIPDEPTH;
  const THEMECOLORS before = CURRENT_THEME;
  GUI_RENDERALL();
  EXPECT_EQ(BACKEND_CLIPDEPTH, depth);
  // Comparing the bytes also catches a change in a theme field that this test does not name.
  EXPECT_EQ(std::memcmp(&before, &CURRENT_THEME, sizeof before), 0);
  EXPECT_EQ(GUIFIXTURELOG::RENDERS, (NAMES{"w", "themed"}));
  BACKEND_RESETCLIP();
}

TEST_F(Render, TheCurrentClipCullsAndTheWrappersForward) {
  GUIFIXTUREMAKE("left", 0, 0, 100, 100);
  GUIFIXTUREMAKE("right", 700, 0, 100, 100);
  // right starts at x 700: inside the drawing area but beyond the clip's 640, so only the current
  // clip can cull it.
  BACKEND_SETCLIP(0, 0, 640, 720);
  GUI_RENDERALL();
  BACKEND_RESETCLIP();
  EXPECT_EQ(GUIFIXTURELOG::RENDERS, NAMES{"left"});

  DRAWRECORD_START();
  GUI_DRAWLINE(1, 2, 3, 4, 5);
  GUI_DRAWRECT(1, 2, 3, 4, 5, true);
  GUI_DRAWCIRCLE(1, 2, 3, 4, false);
  GUI_DRAWCURVE(1, 2, 3, 4, 5, 6, 7);
  DRAWRECORD_STOP();
  // Each wrapper makes exactly one backend call with its arguments in the same order; a bool is
  // recorded as 0 or 1.
  ASSERT_EQ(DRAWRECORD_LOG().size(), 4u);
  EXPECT_EQ(DRAWRECORD_LOG()[0].CALL, "BACKEND_LINE");
  EXPECT_EQ(DRAWRECORD_LOG()[1].ARGS, (std::vector<int64_t>{1, 2, 3, 4, 5, 1}));
  EXPECT_EQ(DRAWRECORD_LOG()[2].CALL, "BACKEND_CIRCLE");
  EXPECT_EQ(DRAWRECORD_LOG()[3].ARGS, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
