/*
 * Checks how the logical canvas is fitted to a window that changes size, density or soft keyboard.
 * A test puts the host's answers into HEADLESS_HOST, and BACKEND_POLLRESPONSIVEDISPLAY turns them
 * into the canvas size, view box and layout height, returning true when something changed. Backend
 * and host state is global, so a test that loops over windows runs BACKEND_EXIT and then
 * HEADLESS_RESET after each row. Size limits are set through their own calls and are put back to 0
 * by the tests that use them.
 */
#include "support/headlessdisplay.h"

// WINDOW has to run before a poll can mean anything, since it opens the backend. The other two
// helpers merely store host answers, which take effect at the next poll or query.
class Responsive : public HeadlessDisplay {
 protected:
  // A 1280 x 720 game window that the user then resizes to w x h.
  static void WINDOW(int64_t w, int64_t h) {
    // A failed ASSERT_ inside a helper returns from the helper alone; the test that called it
    // carries on.
    ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 1, 32));
    HEADLESS_HOST.CLIENTW = w;
    HEADLESS_HOST.CLIENTH = h;
    BACKEND_FLIP(false);  // the pages follow the window between frames
    int64_t pw = 0, ph = 0;
    PAGE_INFO(&pw, &ph, nullptr);
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);
    // Turned on last, when the pages already have the new size. The canvas itself stays at 1280 x
    // 720 until the first poll.
    BACKEND_SETRESPONSIVEDISPLAY(true);
  }
  // The host reports the window's size and its density.
  static void DENSITY(int64_t w, int64_t h, int64_t dpi) {
    HEADLESS_HOST.METRICSW = w;
    HEADLESS_HOST.METRICSH = h;
    HEADLESS_HOST.METRICSDPI = dpi;
  }
  static void KEYBOARD(int64_t state, int64_t available, int64_t top, int64_t height) {
    HEADLESS_HOST.HASKEYBOARD = -1;
    HEADLESS_HOST.KEYSTATE = state;
    HEADLESS_HOST.KEYAVAILABLE = available;
    HEADLESS_HOST.KEYTOP = top;
    HEADLESS_HOST.KEYHEIGHT = height;
  }
};

TEST_F(Responsive, CanvasFollowsTheWindow) {
  WINDOW(1000, 600);
  // True because the canvas goes from 1280 x 720 to 1000 x 600. The second poll below finds
  // nothing new and returns false.
  EXPECT_TRUE(BACKEND_POLLRESPONSIVEDISPLAY());
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1000);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, 600);
  EXPECT_EQ(ZIBGUI_NAV_VIEW_W, 1000);
  EXPECT_FALSE(BACKEND_POLLRESPONSIVEDISPLAY());
  // Off, or in another display mode, the poll does nothing.
  BACKEND_SETRESPONSIVEDISPLAY(false);
  // The page shrinks to 800 at the flip, but the canvas keeps its width of 1000 because the poll
  // is off.
  HEADLESS_HOST.CLIENTW = 800;
  BACKEND_FLIP(false);
  EXPECT_FALSE(BACKEND_POLLRESPONSIVEDISPLAY());
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1000);
}

TEST_F(Responsive, MinimumSizeAndDensity) {
  struct Case { const char* what; int64_t w, h, minw, minh, dpi, lw, lh; };
  // A minimum raises each axis by itself: 900 x 400 with a minimum of 1280 x 0 becomes 1280 x 400.
  // Density divides the window by dpi / 96, so 192 gives a scale of 2 and 2000 x 1200 becomes 1000
  // x 600. A dpi out of range is replaced by 96, not clamped to the nearest limit.
  const Case cases[] = {
      {"minimum above the window", 1000, 600, 1280, 720, 0, 1280, 720},
      {"minimum width only", 900, 400, 1280, 0, 0, 1280, 400},
      {"192 dpi halves the canvas", 2000, 1200, 0, 0, 192, 1000, 600},
      {"60 dpi counts as 96", 2000, 1200, 0, 0, 60, 2000, 1200},
      {"3000 dpi counts as 96", 2000, 1200, 0, 0, 3000, 2000, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WINDOW(c.w, c.h);
    BACKEND_SETRESPONSIVEMINIMUMSIZE(c.minw, c.minh);
    // A dpi of 0 in the table leaves the host without metrics, so the row also covers sizing from
    // the window alone.
    if (c.dpi) DENSITY(c.w, c.h, c.dpi);
    BACKEND_POLLRESPONSIVEDISPLAY();
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, c.lw);
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, c.lh);
    BACKEND_EXIT();
    HEADLESS_RESET();
    BACKEND_SETRESPONSIVEMINIMUMSIZE(0, 0);
  }
}

TEST_F(Responsive, ImplausibleWindowChangesNothing) {
  struct Case { int64_t w, h; };
  const Case cases[] = {{1000, 9000}, {4000, 2500}, {1, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    WINDOW(1000, 600);
    HEADLESS_HOST.METRICSW = c.w;
    HEADLESS_HOST.METRICSH = c.h;
    HEADLESS_HOST.METRICSDPI = 96;
    if (c.w < 2) {
      // Metrics too small fall back to the screen size, which is fine.
      EXPECT_TRUE(BACKEND_POLLRESPONSIVEDISPLAY());
      EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1000);
    } else {
      // Oversized metrics are refused outright and do not fall back to the 1000 x 600 page, unlike
      // metrics that are too small. The canvas therefore still has the 1280 x 720 it was opened
      // with.
      EXPECT_FALSE(BACKEND_POLLRESPONSIVEDISPLAY());
      EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1280);
      EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, 720);
    }
    BACKEND_EXIT();
    HEADLESS_RESET();
  }
}

TEST_F(Responsive, KeyboardCutsTheDrawingArea) {
  WINDOW(1280, 720);
  // The keyboard's top at 400 and its height of 320 add up to the full 720 of the window. Canvas
  // and window are the same size here, so the top needs no scaling and becomes the layout height
  // as it is.
  KEYBOARD(-1, 1, 400, 320);
  EXPECT_TRUE(BACKEND_POLLRESPONSIVEDISPLAY());  // the layout height changed
  EXPECT_EQ(BACKEND_LAYOUTHEIGHT, 400);
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  // BACKEND_GETSIZE reports the height left above the keyboard, not the canvas height of 720.
  EXPECT_EQ(h, 400);
  EXPECT_FALSE(BACKEND_POLLRESPONSIVEDISPLAY());
  // Shown with height 0 and its top at the screen's bottom: no cut.
  KEYBOARD(-1, 1, 720, 0);
  EXPECT_EQ(BACKEND_SOFTKEYBOARDOCCLUSIONTOP(), 720);
  // The layout height goes from 400 back to 0, which stands for no cut, and that counts as a
  // change.
  EXPECT_TRUE(BACKEND_POLLRESPONSIVEDISPLAY());
  EXPECT_EQ(BACKEND_LAYOUTHEIGHT, 0);
}

TEST_F(Responsive, OcclusionNormalisation) {
  struct Case { int64_t state, available, top, height, screen, logical, result; };
  // The top is scaled from screen to canvas: 600 * 720 / 1000 = 432. A result of -1 means no
  // usable answer: keyboard hidden or unavailable, top negative or below the screen, negative
  // height, or a screen height of 0. A height of 0 at the screen's bottom is valid for state -1
  // and gives 720, but not for state -2.
  const Case cases[] = {
      {-1, 1, 600, 400, 1000, 720, 432}, {-1, 1, 1000, 0, 1000, 720, 720}, {-2, 1, 1000, 0, 1000, 720, -1},
      {-1, 0, 600, 400, 1000, 720, -1},  {0, 1, 600, 400, 1000, 720, -1},   {-1, 1, 1001, 5, 1000, 720, -1},
      {-1, 1, -1, 5, 1000, 720, -1},     {-1, 1, 600, -1, 1000, 720, -1},   {-1, 1, 600, 5, 0, 720, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BACKEND_NORMALIZEKEYBOARDOCCLUSIONTOP(c.state, c.available, c.top, c.height, c.screen, c.logical), c.result)
        << c.state << " " << c.top << " " << c.height;
}

TEST_F(Responsive, MinimumSizeSetter) {
  struct Case { int64_t w, h, sw, sh; };
  // Both 2 and 32767 are accepted, while 1, 40000 and -5 are stored as 0, which means no minimum.
  // The axes are judged apart, so a bad width leaves a good height in place.
  const Case cases[] = {{1, 800, 0, 800}, {40000, 720, 0, 720}, {2, 32767, 2, 32767}, {-5, 0, 0, 0}};
  for (const Case& c : cases) {
    BACKEND_SETRESPONSIVEMINIMUMSIZE(c.w, c.h);
    EXPECT_EQ(BACKEND_MINIMUMLOGICALWIDTH, c.sw);
    EXPECT_EQ(BACKEND_MINIMUMLOGICALHEIGHT, c.sh);
  }
}

// A window larger than the maximum shows a canvas of at most that size in
// its middle, at the window's own scale: the view box is that part of the
// page, drawing lands there, and a pointer outside it reaches no canvas.
TEST_F(Responsive, AWindowLargerThanTheMaximumShowsTheCanvasInItsMiddle) {
  struct Case {
    const char* what;
    int64_t w, h, minw, minh, maxw, maxh, dpi;
    // The expected canvas size, then the view box in page pixels: its left and top edge, width and
    // height.
    int64_t lw, lh, vx, vy, vw, vh;
  };
  // The room left over is split evenly: (2560 - 1280) / 2 = 640 and (1440 - 720) / 2 = 360. At 192
  // dpi the 1280 x 720 canvas is shown at twice its size and fills the page. In the last row the
  // minimum lifts the height to 420, so the scale is 400 / 420 on both axes: the width becomes
  // 1280 * 400 / 420 = 1219 and the left edge (2000 - 1219) / 2 = 390, both rounded down.
  const Case cases[] = {
      {"2560 x 1440, both ways", 2560, 1440, 0, 0, 1280, 720, 0, 1280, 720, 640, 360, 1280, 720},
      {"1000 x 1000, down only", 1000, 1000, 900, 720, 1280, 720, 0, 1000, 720, 0, 140, 1000, 720},
      {"a window within the maximum fills", 1000, 600, 0, 0, 1280, 720, 0, 1000, 600, 0, 0, 1000, 600},
      {"no maximum", 2560, 1440, 0, 0, 0, 0, 0, 2560, 1440, 0, 0, 2560, 1440},
      {"192 dpi: the canvas is within it", 2560, 1440, 0, 0, 1280, 720, 192, 1280, 720, 0, 0, 2560, 1440},
      {"the minimum wins over the maximum", 2560, 1440, 1400, 0, 1280, 720, 0, 1400, 720, 580, 360, 1400, 720},
      {"a canvas scaled down keeps one scale", 2000, 400, 1280, 420, 1280, 720, 0, 1280, 420, 390, 0, 1219, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WINDOW(c.w, c.h);
    BACKEND_SETRESPONSIVEMINIMUMSIZE(c.minw, c.minh);
    BACKEND_SETRESPONSIVEMAXIMUMSIZE(c.maxw, c.maxh);
    if (c.dpi) DENSITY(c.w, c.h, c.dpi);
    BACKEND_POLLRESPONSIVEDISPLAY();
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, c.lw);
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, c.lh);
    EXPECT_EQ(ZIBGUI_NAV_OFFSET_X, c.vx);
    EXPECT_EQ(ZIBGUI_NAV_OFFSET_Y, c.vy);
    EXPECT_EQ(ZIBGUI_NAV_VIEW_W, c.vw);
    EXPECT_EQ(ZIBGUI_NAV_VIEW_H, c.vh);
    // The canvas's corner pixel is the view's, and the pointer maps back.
    BACKEND_RECT(0, 0, 10, 10, 0xFF00FF00u, true);
    // The page is as wide as the window, so a pixel's index is y * c.w + x, in page and not canvas
    // coordinates.
    const uint32_t* page = PAGE_WORKPIXELS();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page[c.vy * c.w + c.vx] & 0xFFFFFFu, 0x00FF00u);
    if (c.vx > 0) {
      // This has to come before BACKEND_CLEAR below, which colours the room beside the view as
      // well.
      EXPECT_EQ(page[c.vy * c.w + c.vx - 1] & 0xFFFFFFu, 0u) << "nothing drawn beside the view";
      EXPECT_EQ(BACKEND_PHYSICALTOLOGICALX(c.vx - 1), -1);
    }
    // A clear takes the room around the view too, and leaves the clip as it was.
    if (c.vx > 0 || c.vy > 0) {
      int64_t before[4] = {};
      PAGE_GETCLIP(&before[0], &before[1], &before[2], &before[3]);
      BACKEND_CLEAR(0xFF203040u);
      EXPECT_EQ(page[0] & 0xFFFFFFu, 0x203040u) << "the page's corner";
      EXPECT_EQ(page[(c.h - 1) * c.w + c.w - 1] & 0xFFFFFFu, 0x203040u) << "the page's far corner";
      EXPECT_EQ(page[c.vy * c.w + c.vx] & 0xFFFFFFu, 0x203040u) << "the canvas";
      int64_t after[4] = {};
      PAGE_GETCLIP(&after[0], &after[1], &after[2], &after[3]);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << "clip edge " << i;
    }
    if (c.vy > 0) {
      // A pointer just above the view gives -1 and is not pulled to row 0.
      EXPECT_EQ(BACKEND_PHYSICALTOLOGICALY(c.vy - 1), -1);
    }
    // A view scaled down maps its first pixel to the last canvas pixel it covers.
    EXPECT_EQ(BACKEND_PHYSICALTOLOGICALX(c.vx), c.vw < c.lw ? 1 : 0);
    // At 400 / 420 one view pixel spans 1.05 canvas pixels, so the first one reaches into canvas
    // pixel 1. At full size or enlarged it stays within pixel 0.
    EXPECT_EQ(BACKEND_PHYSICALTOLOGICALY(c.vy), c.vh < c.lh ? 1 : 0);
    BACKEND_EXIT();
    HEADLESS_RESET();
    BACKEND_SETRESPONSIVEMINIMUMSIZE(0, 0);
    BACKEND_SETRESPONSIVEMAXIMUMSIZE(0, 0);
  }
}

// The maximum obeys the same range as the minimum, with 0 for no limit.
TEST_F(Responsive, MaximumSizeSetter) {
  struct Case { int64_t w, h, sw, sh; };
  const Case cases[] = {{1, 800, 0, 800}, {40000, 720, 0, 720}, {2, 32767, 2, 32767}, {-5, 0, 0, 0}};
  for (const Case& c : cases) {
    BACKEND_SETRESPONSIVEMAXIMUMSIZE(c.w, c.h);
    EXPECT_EQ(BACKEND_MAXIMUMLOGICALWIDTH, c.sw);
    EXPECT_EQ(BACKEND_MAXIMUMLOGICALHEIGHT, c.sh);
  }
  BACKEND_SETRESPONSIVEMAXIMUMSIZE(0, 0);
}

TEST_F(Responsive, Handheld) {
  struct Case { int64_t w, h, dpi; bool keyboard, result; };
  // The rows fit a shorter side of at most 900 together with one further sign: a long side at
  // least 1.5 times the short one (1350 / 900), 180 dpi, or a soft keyboard. At 901 x 901 neither
  // 300 dpi nor the keyboard helps.
  const Case cases[] = {{800, 1280, 96, false, true},  {1280, 1000, 96, false, false}, {1280, 800, 96, false, true},
                        {1350, 900, 96, false, true},  {900, 900, 180, false, true},   {900, 900, 96, true, true},
                        {901, 901, 300, true, false},  {900, 900, 96, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " at " << c.dpi);
    // The page is 640 x 480 in every row, so the differing results come from the host's metrics.
    WINDOW(640, 480);
    HEADLESS_HOST.METRICSW = c.w;
    HEADLESS_HOST.METRICSH = c.h;
    HEADLESS_HOST.METRICSDPI = c.dpi;
    // State 0 is a hidden keyboard; being available is enough to count.
    if (c.keyboard) KEYBOARD(0, 1, 0, 0);
    EXPECT_EQ(BACKEND_ISHANDHELD(), c.result);
    BACKEND_EXIT();
    HEADLESS_RESET();
  }
  // Asked after the last BACKEND_EXIT, so these two answer with no window open.
  EXPECT_FALSE(BACKEND_DEVICEISHANDHELD());
  EXPECT_EQ(BACKEND_DEVICECLASS(), 0);
}

TEST_F(Responsive, MetricsWithoutAnswers) {
  WINDOW(640, 480);
  // Filled with other values first, to show that a failed call overwrites the struct with defaults
  // and does not leave it as it was.
  BACKENDWINDOWMETRICS m{1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(BACKEND_GETWINDOWMETRICS(m));
  EXPECT_EQ(m.WIDTH, 0);
  EXPECT_EQ(m.DPI, 96);
  EXPECT_EQ(m.KEYBOARDSTATE, BACKENDKEYBOARDASPRESENTED);
  EXPECT_EQ(m.KEYBOARDAVAILABLE, 0);
  HEADLESS_HOST.METRICSW = 800;
  HEADLESS_HOST.METRICSH = 600;
  HEADLESS_HOST.METRICSDPI = -4;  // below 1 reads as 96
  EXPECT_TRUE(BACKEND_GETWINDOWMETRICS(m));
  EXPECT_EQ(m.DPI, 96);
}

// HANDLER has no object to record into, so it leaves its call count and last argument in these two
// variables for KeyboardRequests to read.
static int64_t HANDLERCALLS = 0;
static bool HANDLERLAST = false;
static void HANDLER(bool show) {
  ++HANDLERCALLS;
  HANDLERLAST = show;
}

TEST_F(Responsive, KeyboardRequests) {
  WINDOW(640, 480);
  BACKEND_SETSOFTKEYBOARD(true);
  EXPECT_TRUE(BACKEND_SOFTKEYBOARDPENDING());
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, 1);
  // A request to show the keyboard reaches the host as -1.
  EXPECT_EQ(HEADLESS_HOST.LASTKEYREQUEST, -1);
  // No keyboard information answers the request.
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDACTIVE());
  // BACKEND_SOFTKEYBOARDACTIVE has a side effect: it settles the pending request when the host
  // knows of no keyboard or shows one. It therefore has to be called before each check of the
  // pending state.
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDPENDING());
  BACKEND_SETSOFTKEYBOARDREQUESTHANDLER(HANDLER);
  BACKEND_SETSOFTKEYBOARD(true);
  EXPECT_EQ(HANDLERCALLS, 1);
  EXPECT_TRUE(HANDLERLAST);
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, 1);  // the handler took it instead of the host
  KEYBOARD(0, 1, 0, 0);  // hidden: still pending
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDACTIVE());
  EXPECT_TRUE(BACKEND_SOFTKEYBOARDPENDING());
  KEYBOARD(-1, 1, 300, 180);
  EXPECT_TRUE(BACKEND_SOFTKEYBOARDACTIVE());
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDPENDING());
  // With the handler removed, later requests go to the host again.
  BACKEND_SETSOFTKEYBOARDREQUESTHANDLER(nullptr);
  // The presentation mode decides overlap only for state -2.
  EXPECT_TRUE(BACKEND_SOFTKEYBOARDMAYOVERLAP());
  KEYBOARD(-2, 1, 300, 180);
  // The same keyboard position counts as no overlap in state -2 until the host's mode is set to 2.
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDMAYOVERLAP());
  HEADLESS_HOST.KEYMODE = 2;
  EXPECT_TRUE(BACKEND_SOFTKEYBOARDMAYOVERLAP());
  // Switching the responsive display clears the pending request and the cut.
  BACKEND_SETSOFTKEYBOARD(true);
  // Planted by hand so that the reset to 0 can be seen. The responsive display is already on from
  // WINDOW, so switching it to the value it has must clear things too.
  BACKEND_LAYOUTHEIGHT = 100;
  BACKEND_SETRESPONSIVEDISPLAY(true);
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDPENDING());
  EXPECT_EQ(BACKEND_LAYOUTHEIGHT, 0);
  BACKEND_EXIT();
  // Without a window nothing is asked or answered.
  ASSERT_TRUE(BACKEND_INIT(64, 64, -2, 0, 32));
  // Earlier steps have already raised the host's count, so the check is that it stays the same.
  const int64_t requests = HEADLESS_HOST.KEYREQUESTS;
  BACKEND_SETSOFTKEYBOARD(true);
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, requests);
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDPENDING());
  EXPECT_EQ(BACKEND_SOFTKEYBOARDOCCLUSIONTOP(), -1);
}
