/*
 * Checks the display back end and its page routines against a host held in memory and a fake
 * clock. A test opens a screen with BACKEND_INIT or OPENVIEW, draws on the work page, flips it,
 * and then reads back the shared globals, the host's counters or the presented pixels. Sizes,
 * flags and batch depths are global state, so the loops that open a screen for each case close it
 * again before the next. The last two tests drive the page routines directly and compare whole
 * pages with a reference.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "support/headlessdisplay.h"
#include "platform/text.h"

using Display = HeadlessDisplay;

TEST_F(Display, WindowSizeFollowsTheDesktop) {
  struct Case { const char* what; int64_t dw, dh, ww, wh; };
  // The canvas stays 1280 x 720 while the window shrinks by one factor d on both axes, rounded to
  // the nearest pixel: 1280 * 0.96 = 1228.8 gives 1229, and 720 * 0.96 = 691.2 gives 691.
  const Case cases[] = {
      {"large desktop: never above the canvas", 1920, 1080, 1280, 720},
      {"1366 x 768: d = 0.96", 1366, 768, 1229, 691},
      {"1280 x 800: d = 0.94", 1280, 800, 1203, 677},
      {"no desktop answer: 100 %", 0, 0, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HEADLESS_RESET();
    HEADLESS_HOST.DESKTOPW = c.dw;
    HEADLESS_HOST.DESKTOPH = c.dh;
    ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 1, 32));
    EXPECT_EQ(HEADLESS_HOST.CLIENTW, c.ww);
    EXPECT_EQ(HEADLESS_HOST.CLIENTH, c.wh);
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1280);
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, 720);
    EXPECT_EQ(ZIBGUI_NAV_VIEW_W, c.ww);
    EXPECT_EQ(ZIBGUI_NAV_VIEW_H, c.wh);
    EXPECT_EQ(HEADLESS_HOST.LASTOPENFLAGS, HOST_RESIZABLE);
    EXPECT_EQ(BACKEND_RESIZABLE, -1);
    EXPECT_EQ(BACKEND_GFXWORKPAGE, 1);
    EXPECT_EQ(BACKEND_GFXVISIBLEPAGE, 0);
    EXPECT_EQ(BACKEND_COLORDEPTH, 32);
    BACKEND_EXIT();
  }
}

TEST_F(Display, LogicalSizeIsClamped) {
  struct Case { int64_t w, h, lw, lh; };
  // Each side is held to 2..32767 on its own: -7 x 5 becomes 2 x 5, the good height being kept.
  // Mode -2 opens no window, so the 40000 never has to suit a host.
  const Case cases[] = {{1, 0, 2, 2}, {-7, 5, 2, 5}, {40000, 2, 32767, 2}, {2, 40000, 2, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    ASSERT_TRUE(BACKEND_INIT(c.w, c.h, -2, 0, 32));
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, c.lw);
    EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, c.lh);
    BACKEND_EXIT();
  }
}

TEST_F(Display, PhysicalSizeWithScale) {
  // At 150 % with a physical size asked for, the window takes the request as it stands and the
  // canvas is what is left after scaling: 1500 / 1.5 = 1000 and 900 / 1.5 = 600.
  BACKEND_SETDISPLAYOPTIONS(false, 150);
  ASSERT_TRUE(BACKEND_INIT(1500, 900, 0, 4, 32));
  EXPECT_EQ(HEADLESS_HOST.CLIENTW, 1500);
  EXPECT_EQ(HEADLESS_HOST.CLIENTH, 900);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1000);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_H, 600);
  // Not asked resizable: the stored flags lose nothing else.
  EXPECT_EQ(BACKEND_RESIZABLE, 0);
  EXPECT_EQ(BACKEND_WINDOWFLAGS, BACKENDWINDOWPHYSICALSIZE);
}

TEST_F(Display, FullScreenOptionAddsTheFlag) {
  BACKEND_SETDISPLAYOPTIONS(true, 100);
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 1, 32));
  EXPECT_EQ(HEADLESS_HOST.LASTOPENFLAGS, HOST_RESIZABLE | HOST_FULLSCREEN);
  EXPECT_EQ(BACKEND_WINDOWFLAGS, BACKENDWINDOWRESIZABLE | BACKENDWINDOWFULLSCREEN);
}

TEST_F(Display, UnsupportedDepthIsRetriedAt32) {
  // Depth 24 is turned down before the host is asked, and the same call then tries again at 32.
  // The caller sees success and must read the depth back to learn what it got.
  ASSERT_TRUE(BACKEND_INIT(640, 480, 0, 1, 24));
  EXPECT_EQ(BACKEND_COLORDEPTH, 32);
  EXPECT_EQ(BACKEND_GETCOLORDEPTH(), 32);
  EXPECT_EQ(BACKEND_SCREENACTIVE, -1);
  EXPECT_EQ(HEADLESS_HOST.OPENCALLS, 1);  // the 24-bit attempt never reached the host
}

TEST_F(Display, HostRefusalIsRetriedThenReported) {
  // The first screen is refused twice (plain, then without mode switching);
  // the 32-bit retry gets a window.
  HEADLESS_HOST.OPENFAILURES = 2;
  EXPECT_TRUE(BACKEND_INIT(640, 480, 0, 1, 32));
  EXPECT_EQ(HEADLESS_HOST.OPENCALLS, 3);
  EXPECT_EQ(BACKEND_SCREENACTIVE, -1);
  BACKEND_EXIT();
  // Refused every time: the caller learns there is no screen.
  HEADLESS_RESET();
  // Four refusals use up both tries of the first screen and both tries of the 32-bit retry, so no
  // window is left to get.
  HEADLESS_HOST.OPENFAILURES = 4;
  EXPECT_FALSE(BACKEND_INIT(640, 480, 0, 1, 32));
  EXPECT_EQ(BACKEND_SCREENACTIVE, 0);
  EXPECT_FALSE(PAGE_ISOPEN());
  // Drawing finds nothing to draw on and does not fail.
  BACKEND_CLEAR(0xFFFFFFFFu);
  BACKEND_FLIP(false);
  EXPECT_EQ(HEADLESS_HOST.PRESENTS, 0u);
}

TEST_F(Display, ScreenCreationRefusals) {
  for (const int64_t mode : {-1, -2}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(BACKEND_INIT(320, 200, mode, 0, 32));
    // The count is taken after the start-up, so that it shows whether the refused call reached the
    // host at all. The requested size must also survive a refusal, since it still describes the
    // running screen.
    const int64_t opens = HEADLESS_HOST.OPENCALLS;
    EXPECT_FALSE(BACKEND_CREATESCREEN(640, 480, 0, 32, true));
    EXPECT_EQ(HEADLESS_HOST.OPENCALLS, opens);
    EXPECT_EQ(BACKEND_REQUESTEDWIDTH, 320);
    BACKEND_EXIT();
  }
  ASSERT_TRUE(BACKEND_INIT(320, 200, 0, 0, 32));
  EXPECT_FALSE(BACKEND_CREATESCREEN(0, 480, 0, 32, false));
  EXPECT_FALSE(BACKEND_CREATESCREEN(640, -1, 0, 32, false));
  // Asked for directly, depth 24 is simply refused; the retry at 32 belongs to BACKEND_INIT.
  EXPECT_FALSE(BACKEND_CREATESCREEN(640, 480, 0, 24, false));
  EXPECT_EQ(BACKEND_REQUESTEDWIDTH, 320);
  EXPECT_EQ(BACKEND_REQUESTEDHEIGHT, 200);
}

TEST_F(Display, WindowlessScreenCountsAsResizable) {
  ASSERT_TRUE(BACKEND_INIT(320, 200, -2, 0, 32));
  EXPECT_EQ(BACKEND_HEADLESSACTIVE, -2);
  // The flag argument was 0, yet the screen reports itself resizable, while the stored window
  // flags stay 0. The two values are therefore not interchangeable without a window.
  EXPECT_EQ(BACKEND_RESIZABLE, -1);
  EXPECT_EQ(BACKEND_WINDOWFLAGS, 0);
  EXPECT_TRUE(PAGE_ISOPEN());
}

TEST_F(Display, NoScreenModeKeepsTheRequestedSize) {
  ASSERT_TRUE(BACKEND_INIT(320, 200, -1, 0, 16));
  EXPECT_EQ(BACKEND_HEADLESSACTIVE, -1);
  EXPECT_FALSE(PAGE_ISOPEN());
  EXPECT_EQ(BACKEND_COLORDEPTH, 16);
  int64_t w = 0, h = 0;
  // With no page open there is no drawable to measure, so the requested size is the answer.
  BACKEND_GETDRAWABLESIZE(&w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  BACKEND_PSET(1, 1, 0xFFFFFFFFu);  // nothing to draw on
}

TEST_F(Display, BlockRuleBounds) {
  struct Case { const char* what; int64_t vw, x1, y1, x2, y2; bool ok; int64_t px1, py1, px2, py2; };
  // A block runs from floor(x1 * view / canvas) to floor((x2 + 1) * view / canvas) - 1, so
  // neighbouring blocks neither overlap nor leave a gap. For column 25 at 1229 that is
  // floor(24.003) = 24 to floor(24.96) - 1 = 23, which is empty; column 26 then gets 24 to 24.
  // Input is clipped to the canvas before this mapping.
  const Case cases[] = {
      {"1:1 single pixel", 1280, 5, 7, 5, 7, true, 5, 7, 5, 7},
      {"2x doubles the block", 2560, 5, 7, 5, 7, true, 10, 14, 11, 15},
      {"downscaled column 0 covers nothing", 1229, 0, 0, 0, 0, false, 0, 0, -1, 0},
      {"downscaled column 25 covers nothing", 1229, 25, 0, 25, 0, false, 24, 0, 23, 0},
      {"downscaled column 26, row 1", 1229, 26, 1, 26, 1, true, 24, 0, 24, 0},
      {"negative start is clipped at 0", 1280, -10, -3, 4, 2, true, 0, 0, 4, 2},
      {"entirely left", 1280, -10, 0, -1, 5, false, 0, 0, 0, 0},
      {"entirely above", 1280, 0, -10, 5, -1, false, 0, 0, 0, 0},
      {"inverted", 1280, 10, 0, 9, 5, false, 0, 0, 0, 0},
      {"past the right edge", 1280, 1280, 0, 1290, 5, false, 0, 0, 0, 0},
      {"cut at the canvas", 1280, 1270, 710, 5000, 5000, true, 1270, 710, 1279, 719},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t vh = c.vw == 2560 ? 1440 : (c.vw == 1229 ? 691 : 720);
    OPENVIEW(1280, 720, c.vw, vh);
    int64_t a = 0, b = 0, d = 0, e = 0;
    const bool ok = BACKEND_NAVIGATIONBOUNDS(c.x1, c.y1, c.x2, c.y2, &a, &b, &d, &e);
    EXPECT_EQ(ok, c.ok);
    // The two downscaled columns that cover nothing return false but still store their horizontal
    // bounds, with the end one before the start. The condition picks them out by their expected
    // values, -1 and 24; for the other refusals the outputs are left unchecked.
    if (c.ok || c.px2 == -1 || c.px1 == 24) {
      EXPECT_EQ(a, c.px1);
      EXPECT_EQ(d, c.px2);
    }
    if (c.ok) {
      EXPECT_EQ(b, c.py1);
      EXPECT_EQ(e, c.py2);
    }
    BACKEND_EXIT();
  }
}

TEST_F(Display, EveryColumnDoublesAt2x) {
  // At exactly twice the size no rounding is left, so each column must own the two pixels 2x and
  // 2x + 1, which together fill the 2560 without a hole.
  OPENVIEW(1280, 720, 2560, 1440);
  for (int64_t x = 0; x < 1280; ++x) {
    int64_t a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(BACKEND_NAVIGATIONBOUNDS(x, 0, x, 0, &a, &b, &c, &d));
    ASSERT_EQ(a, 2 * x);
    ASSERT_EQ(c, 2 * x + 1);
  }
}

TEST_F(Display, PhysicalToLogical) {
  struct Case { int64_t vw, p, x; };
  // This is the way back from the block rule: a pixel belongs to the column whose block covers it.
  // At 1229 column 0 covers nothing, so pixel 0 belongs to column 1. Pixels outside the view, such
  // as -1 and 1229, give -1 and not the nearest column.
  const Case cases[] = {{1229, 0, 1}, {1229, 1228, 1279}, {1229, -1, -1}, {1229, 1229, -1},
                        {2560, 0, 0},  {2560, 1, 0},       {2560, 2559, 1279}, {1280, 640, 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.vw << ": " << c.p);
    OPENVIEW(1280, 720, c.vw, 720);
    EXPECT_EQ(BACKEND_PHYSICALTOLOGICALX(c.p), c.x);
    BACKEND_EXIT();
  }
  OPENVIEW(1280, 720, 1280, 1440);
  EXPECT_EQ(BACKEND_PHYSICALTOLOGICALY(1439), 719);
  EXPECT_EQ(BACKEND_PHYSICALTOLOGICALY(1440), -1);
}

TEST_F(Display, SizeUnderTheLayoutHeight) {
  OPENVIEW(1280, 720, 1280, 720);
  struct Case { int64_t layout, h; };
  // A layout height above 0 and below the canvas height replaces it; 0 and 900 both fall back to
  // 720. The width is untouched, and BACKEND_GETCANVASSIZE keeps answering with the full canvas.
  const Case cases[] = {{400, 400}, {0, 720}, {720, 720}, {900, 720}, {1, 1}};
  for (const Case& c : cases) {
    BACKEND_LAYOUTHEIGHT = c.layout;
    int64_t w = 0, h = 0;
    BACKEND_GETSIZE(&w, &h);
    EXPECT_EQ(w, 1280) << c.layout;
    EXPECT_EQ(h, c.h) << c.layout;
    BACKEND_GETCANVASSIZE(&w, &h);
    EXPECT_EQ(h, 720);
  }
}

TEST_F(Display, FrameSizeCacheHoldsForTheFrame) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_BEGINFRAME();
  // The height is changed after the frame has begun on purpose: the size read during a frame must
  // stay the one it started with, or widgets laid out early and late would disagree. The 300 shows
  // once the frame has ended.
  BACKEND_LAYOUTHEIGHT = 300;
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  EXPECT_EQ(h, 720);
  BACKEND_ENDFRAME();
  BACKEND_GETSIZE(&w, &h);
  EXPECT_EQ(h, 300);
}

TEST_F(Display, CadenceWithAFakeClock) {
  OPENVIEW(1280, 720, 64, 64);
  BACKEND_FLIP(true);  // the first paced frame is not held
  EXPECT_EQ(FAKECLOCK::SLEPTMS, 0);
  const double first = BACKEND_LASTPRESENTATIONCLOCK;
  EXPECT_NEAR(first, 1000.0, 0.001);
  // A frame lasts 1/60 s, or 16.67 ms, so 5 ms of drawing leave 11.67 ms. Keeping back one
  // millisecond gives 10.67, cut to a whole 10 for the sleep.
  FAKECLOCK::NOW += 0.005;  // drawn within 5 ms
  BACKEND_FLIP(true);
  // Slept for all but the last millisecond of the remaining 11.7 ms, spun the rest.
  EXPECT_EQ(FAKECLOCK::SLEPTMS, 10);
  // The frame may not come early at all, and spinning may overshoot by less than 0.1 ms.
  EXPECT_GE(BACKEND_PRESENTATIONELAPSEDSECONDS(first, BACKEND_LASTPRESENTATIONCLOCK), 1.0 / 60.0);
  EXPECT_LT(BACKEND_PRESENTATIONELAPSEDSECONDS(first, BACKEND_LASTPRESENTATIONCLOCK), 1.0 / 60.0 + 0.0001);
  // A late frame is not made up.
  FAKECLOCK::NOW += 0.1;
  // The 100 ms gap is longer than a frame, so the sleep total must not move.
  const int64_t slept = FAKECLOCK::SLEPTMS;
  BACKEND_FLIP(true);
  EXPECT_EQ(FAKECLOCK::SLEPTMS, slept);
}

TEST_F(Display, CadenceAcrossMidnight) {
  OPENVIEW(1280, 720, 64, 64);
  // Five milliseconds before midnight, one frame of 16.67 ms ends at about 0.0117 s of the next
  // day. A plain difference would be negative there; the elapsed time has to add the 86400 seconds
  // of a day.
  FAKECLOCK::RESET(86399.995);
  BACKEND_FLIP(true);
  const double first = BACKEND_LASTPRESENTATIONCLOCK;
  BACKEND_FLIP(true);
  const double second = BACKEND_LASTPRESENTATIONCLOCK;
  EXPECT_LT(second, first);  // the clock wrapped
  const double elapsed = BACKEND_PRESENTATIONELAPSEDSECONDS(first, second);
  EXPECT_GE(elapsed, 1.0 / 60.0);
  EXPECT_LT(elapsed, 1.0 / 60.0 + 0.0001);
  // 0.5 - 86399.5 = -86399, and adding 86400 gives 1 second. The second check has no wrap and adds
  // nothing.
  EXPECT_DOUBLE_EQ(BACKEND_PRESENTATIONELAPSEDSECONDS(86399.5, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(BACKEND_PRESENTATIONELAPSEDSECONDS(10.0, 12.5), 2.5);
}

TEST_F(Display, FrameLimitSetter) {
  OPENVIEW(1280, 720, 64, 64);
  // Both values are out of range and are ignored, not clamped: the limit stays at its 60.
  BACKEND_SETFRAMELIMIT(1001);
  BACKEND_SETFRAMELIMIT(-1);
  EXPECT_EQ(BACKEND_FRAMELIMIT, 60);
  BACKEND_SETFRAMELIMIT(0);
  EXPECT_EQ(BACKEND_FRAMELIMIT, 0);
  // A limit of 0 turns the pacing off even for a flip that asks for it, so no presentation time is
  // recorded and nothing sleeps.
  BACKEND_FLIP(true);
  BACKEND_FLIP(true);
  EXPECT_EQ(BACKEND_LASTPRESENTATIONCLOCK, 0.0);
  EXPECT_EQ(FAKECLOCK::SLEEPS, 0);
}

TEST_F(Display, PendingFlipInsideABatch) {
  OPENVIEW(1280, 720, 64, 64);
  BACKEND_BEGINDRAWBATCH();
  EXPECT_EQ(BACKEND_GFX3PIPELINEDFRAME, -1);
  // Inside a batch the pages change places at once, work 1 to 0 and visible 0 to 1, but the wait
  // for the retrace is put off and marked as pending. Drawing can so go on to the other page
  // without waiting.
  BACKEND_FLIP(false);
  EXPECT_EQ(BACKEND_GFXWORKPAGE, 0);
  EXPECT_EQ(BACKEND_GFXVISIBLEPAGE, 1);
  EXPECT_EQ(BACKEND_GFX3PRESENTATIONPENDING, -1);
  EXPECT_EQ(BACKEND_GFX3PIPELINEDFRAME, 0);
  EXPECT_EQ(HEADLESS_HOST.RETRACEWAITS, 0u);
  BACKEND_ENDDRAWBATCH();
  // The sync settles the pending wait and clears the mark. A second sync finds no mark and must
  // not wait again, or one flip would cost two retraces.
  BACKEND_SYNCPRESENTATION();
  EXPECT_EQ(HEADLESS_HOST.RETRACEWAITS, 1u);
  EXPECT_EQ(BACKEND_GFX3PRESENTATIONPENDING, 0);
  BACKEND_SYNCPRESENTATION();
  EXPECT_EQ(HEADLESS_HOST.RETRACEWAITS, 1u);
  // Outside a batch a paced flip waits at once.
  BACKEND_FLIP(true);
  EXPECT_EQ(HEADLESS_HOST.RETRACEWAITS, 2u);
  EXPECT_EQ(BACKEND_GFX3PRESENTATIONPENDING, 0);
}

TEST_F(Display, NestedBatchesSnapshotAndFlushOnce) {
  OPENVIEW(1280, 720, 64, 48);
  BACKEND_BEGINDRAWBATCH();
  EXPECT_EQ(BACKEND_GFX3BATCHSCREENWIDTH, 64);
  EXPECT_EQ(BACKEND_GFX3BATCHSCREENHEIGHT, 48);
  EXPECT_EQ(BACKEND_GFX3BATCHSCREENDEPTH, 32);
  BACKEND_GFX3BATCHSCREENWIDTH = 7;  // an inner batch must not take a new snapshot
  BACKEND_BEGINDRAWBATCH();
  EXPECT_EQ(BACKEND_GFX3BATCHSCREENWIDTH, 7);
  BACKEND_GFX3QUEUEPIXEL(3, 3, 0xFFFFFFFFu, 255);
  // Ending the inner batch just lowers the depth from 2 to 1; the queued point stays queued until
  // the outermost batch ends and then reaches the page.
  BACKEND_ENDDRAWBATCH();
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 1);
  BACKEND_ENDDRAWBATCH();
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  EXPECT_EQ(PIXEL(3, 3), 0xFFFFFFFFu);
  BACKEND_GFX3QUEUEPIXEL(4, 3, 0xFFFFFFFFu, 255);
  BACKEND_ENDDRAWBATCH();  // at depth 0: flushes, stays at 0
  EXPECT_EQ(BACKEND_GFX3DRAWBATCHDEPTH, 0);
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  // The depth stops at the largest 32-bit value and does not wrap to a negative one. It is put
  // back to 0 by hand, because no matching ends follow.
  BACKEND_GFX3DRAWBATCHDEPTH = 2147483647;
  BACKEND_BEGINDRAWBATCH();
  EXPECT_EQ(BACKEND_GFX3DRAWBATCHDEPTH, 2147483647);
  BACKEND_GFX3DRAWBATCHDEPTH = 0;
}

TEST_F(Display, OptionSetters) {
  struct Case { int64_t scale, stored; };
  // The scale is clamped to 50..150, so 49 is stored as 50 and 400 as 150. The text scale below is
  // clamped in the same way, to 1..2.
  const Case cases[] = {{10, 50}, {49, 50}, {50, 50}, {150, 150}, {400, 150}, {120, 120}};
  for (const Case& c : cases) {
    BACKEND_SETDISPLAYOPTIONS(false, c.scale);
    EXPECT_EQ(ZIBGUI_NAV_DISPLAY_SCALE, c.stored) << c.scale;
  }
  BACKEND_SETTEXTSCALE(7);
  EXPECT_EQ(BACKEND_GETTEXTSCALE(), 2);
  BACKEND_SETTEXTSCALE(1);
  EXPECT_EQ(BACKEND_GETTEXTSCALE(), 1);
  BACKEND_SETTEXTSCALE(-3);
  EXPECT_EQ(BACKEND_GETTEXTSCALE(), 1);
}

TEST_F(Display, PresentShowsTheDrawnPage) {
  OPENVIEW(16, 8, 16, 8);
  BACKEND_CLEAR(0xFF102030u);
  BACKEND_PSET(3, 2, 0xFFFFFFFFu);
  BACKEND_FLIP(false);
  int64_t w = 0, h = 0;
  const uint32_t* shown = HEADLESS_PRESENTEDPIXELS(&w, &h);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(w, 16);
  ASSERT_EQ(h, 8);
  // Pixels lie row by row, so column 3 of row 2 is at 2 * 16 + 3 = 35.
  EXPECT_EQ(shown[2 * 16 + 3], 0xFFFFFFFFu);
  EXPECT_EQ(shown[0], 0xFF102030u);
  // The next frame is drawn on the other page.
  EXPECT_EQ(PIXEL(3, 2), 0u);
}

TEST_F(Display, IndexedPagesArePresentedThroughThePalette) {
  OPENVIEW(4, 2, 4, 2, 8);
  BACKEND_CLEAR(0xFFFF0000u);  // cube index 180
  // An 8-bit page stores the index itself; the colour comes back when the page is presented, so
  // the host sees full colour words.
  EXPECT_EQ(PIXEL(0, 0), 180u);
  BACKEND_FLIP(false);
  int64_t w = 0, h = 0;
  const uint32_t* shown = HEADLESS_PRESENTEDPIXELS(&w, &h);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown[0], 0xFFFF0000u);
  // The 16-colour palette entry by entry; indices outside it read white.
  struct Case { int64_t index, red, green, blue; };
  const Case cases[] = {
      {0, 0, 0, 0},       {1, 0, 0, 170},     {2, 0, 170, 0},      {3, 0, 170, 170},
      {4, 170, 0, 0},     {5, 170, 0, 170},   {6, 170, 85, 0},     {7, 170, 170, 170},
      {8, 85, 85, 85},    {9, 85, 85, 255},   {10, 85, 255, 85},   {11, 85, 255, 255},
      {12, 255, 85, 85},  {13, 255, 85, 255}, {14, 255, 255, 85},  {15, 255, 255, 255},
      {-1, 255, 255, 255}, {99, 255, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Starting from -1, which no entry holds, shows up a channel that was left unwritten.
    int64_t r = -1, g = -1, b = -1;
    BACKEND_GET16COLORPALETTEENTRY(c.index, &r, &g, &b);
    EXPECT_EQ(r, c.red);
    EXPECT_EQ(g, c.green);
    EXPECT_EQ(b, c.blue);
  }
}

TEST_F(Display, PagesFollowAResizedWindow) {
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 1, 32));
  HEADLESS_HOST.CLIENTW = 640;  // the user drags the window smaller
  HEADLESS_HOST.CLIENTH = 360;
  // The host does not announce the new size; the flip compares it and resizes the pages and the
  // view. The canvas keeps its 1280, so drawing coordinates stay valid at any window size.
  BACKEND_FLIP(false);
  int64_t w = 0, h = 0;
  BACKEND_GETDRAWABLESIZE(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(ZIBGUI_NAV_VIEW_W, 640);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1280);
  // An implausible client size is ignored.
  HEADLESS_HOST.CLIENTW = 9000;
  BACKEND_FLIP(false);
  BACKEND_GETDRAWABLESIZE(&w, &h);
  EXPECT_EQ(w, 640);
}

TEST_F(Display, ExitResetsTheState) {
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 1, 32));
  // A clip, a queued point and an open batch are left behind deliberately. If any of them outlived
  // the exit, the next screen would start clipped, draw a stray point or never flush.
  BACKEND_SETCLIP(10, 10, 20, 20);
  BACKEND_GFX3QUEUEPIXEL(1, 1, 0xFFFFFFFFu, 100);
  BACKEND_BEGINDRAWBATCH();
  BACKEND_EXIT();
  EXPECT_EQ(BACKEND_CLIPDEPTH, 0);
  EXPECT_EQ(BACKEND_GFX3PENDINGPOINTCOUNT, 0);
  EXPECT_EQ(BACKEND_GFX3DRAWBATCHDEPTH, 0);
  EXPECT_EQ(BACKEND_COLORDEPTH, 0);
  EXPECT_EQ(BACKEND_DOUBLEBUFFERACTIVE, 0);
  EXPECT_EQ(HEADLESS_HOST.OPEN, 0);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1280);  // the logical size keeps its last value
}

TEST_F(Display, StartupRenderDriver) {
  struct Case { const char* variable; const char* name; };
  const Case cases[] = {{nullptr, "vulkan"}, {"", "vulkan"}, {"opengl", "opengl"}, {"software", "software"}};
  for (const Case& c : cases) EXPECT_STREQ(BACKEND_STARTUPRENDERDRIVER(c.variable), c.name);
  BACKEND_SETRENDERDRIVER("software");
  EXPECT_STREQ(HOST_RENDERDRIVER(), "software");
  BACKEND_SETRENDERDRIVER("");
}

TEST_F(Display, RealClockStaysOnTheDay) {
  // Null sources bring back the real clock. The comparison goes through the elapsed time and not b
  // - a, so that a run across midnight still passes.
  BACKEND_SETCLOCKSOURCE(nullptr, nullptr);
  const double a = BACKEND_CLOCK();
  BACKEND_SLEEPMS(2);
  const double b = BACKEND_CLOCK();
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 86400.0);
  EXPECT_GE(BACKEND_PRESENTATIONELAPSEDSECONDS(a, b), 0.002);
  EXPECT_LT(BACKEND_PRESENTATIONELAPSEDSECONDS(a, b), 3600.0);
}

TEST_F(Display, InitFillsTheFontTablesAndTheTheme) {
  // The entry and the theme are wiped first, so that values left by an earlier start-up cannot
  // pass for the work of this one.
  FONT_CHARS['A' - 32] = nullptr;
  std::memset(&CURRENT_THEME, 0, sizeof CURRENT_THEME);
  ASSERT_TRUE(BACKEND_INIT(320, 200, -2, 0, 32));
  EXPECT_NE(FONT_CHARS['A' - 32], nullptr);
  EXPECT_EQ(CURRENT_THEME.FACE, 0xFFD4D0C8u);
  int64_t x = 1, y = 1, w = 0, h = 0;
  BACKEND_GETCLIP(&x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
}

TEST_F(Display, PaintLockNests) {
  OPENVIEW(64, 64, 64, 64);
  BACKEND_BEGINPAINT();
  // Nested locks are counted, and each end takes back one. BACKEND_RESETPAINTBATCH drops the whole
  // count at once, whatever its depth.
  BACKEND_BEGINPAINT();
  EXPECT_EQ(BACKEND_PAINTBATCHDEPTH, 2);
  BACKEND_ENDPAINT();
  EXPECT_EQ(BACKEND_PAINTBATCHDEPTH, 1);
  BACKEND_RESETPAINTBATCH();
  EXPECT_EQ(BACKEND_PAINTBATCHDEPTH, 0);
  BACKEND_ENDPAINT();  // unbalanced: stays at 0
  EXPECT_EQ(BACKEND_PAINTBATCHDEPTH, 0);
  BACKEND_EXIT();
  // Without a window there is no frame buffer to lock.
  ASSERT_TRUE(BACKEND_INIT(64, 64, -2, 0, 32));
  BACKEND_BEGINPAINT();
  EXPECT_EQ(BACKEND_PAINTBATCHDEPTH, 0);
}

// A flip hands the host a page only when it differs from the page the host
// shows; anything that may have cost the window its picture hands it over.
TEST_F(Display, AFlipPresentsOnlyAChangedPage) {
  // Each case gives one action, run between drawing a page and flipping it, and how many more
  // pages the host should then receive. The lambdas capture nothing, which lets them be stored as
  // plain function pointers.
  struct Case { const char* what; void (*between)(); uint64_t presents; };
  const Case cases[] = {
      {"the same page again", [] {}, 0},
      {"one pixel changed", [] { BACKEND_RECT(5, 7, 1, 1, 0xFF102030u, true); }, 1},
      {"the window was uncovered", [] { BACKEND_INVALIDATEPRESENTATION(); }, 1},
      {"the window was resized", [] { HEADLESS_HOST.CLIENTW = 300; HEADLESS_HOST.CLIENTH = 150; }, 1},
      {"the screen was opened again", [] { ASSERT_TRUE(BACKEND_INIT(320, 200, 0, 1, 32)); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HEADLESS_RESET();
    ASSERT_TRUE(BACKEND_INIT(320, 200, 0, 1, 32));
    // Both pages hold the same picture once two flips are done.
    for (int i = 0; i < 2; ++i) {
      BACKEND_CLEAR(0xFF000000u);
      BACKEND_FLIP(false);
    }
    // This third identical picture settles both pages before the count is taken, so that later
    // presents can be put down to the action alone.
    BACKEND_CLEAR(0xFF000000u);
    BACKEND_FLIP(false);
    const uint64_t before = HEADLESS_HOST.PRESENTS;
    ASSERT_GE(before, 1u);
    // A resize is noticed by a flip; the page after it is a new size.
    BACKEND_CLEAR(0xFF000000u);
    c.between();
    BACKEND_FLIP(false);
    // After a resize a second frame is drawn at the new size. Over both flips the host must still
    // receive exactly one page more.
    if (c.presents == 1 && HEADLESS_HOST.CLIENTW == 300) {
      BACKEND_CLEAR(0xFF000000u);
      BACKEND_FLIP(false);
    }
    EXPECT_EQ(HEADLESS_HOST.PRESENTS, before + c.presents);
    // What the host shows is always the page just drawn.
    int64_t w = 0, h = 0;
    const uint32_t* shown = HEADLESS_PRESENTEDPIXELS(&w, &h);
    ASSERT_NE(shown, nullptr);
    int64_t pw = 0, ph = 0;
    PAGE_INFO(&pw, &ph, nullptr);
    ASSERT_EQ(w, pw);
    ASSERT_EQ(h, ph);
    // The count is in bytes, four for each pixel. Comparing with the visible page also proves that
    // a skipped present left the right picture up.
    EXPECT_EQ(std::memcmp(shown, PAGE_VISIBLEPIXELS(), static_cast<size_t>(w * h) * 4), 0);
    BACKEND_EXIT();
  }
}

TEST_F(Display, ThePresentationIsCurrentUntilTheWindowLosesIt) {
  struct Case { const char* what; void (*between)(); bool current; };
  const Case cases[] = {
      {"the page was shown", [] {}, true},
      {"the same page was flipped again", [] { BACKEND_FLIP(false); }, true},
      {"the window was uncovered", [] { BACKEND_INVALIDATEPRESENTATION(); }, false},
      {"the window was resized", [] { HEADLESS_HOST.CLIENTW = 300; HEADLESS_HOST.CLIENTH = 150; }, false},
      {"the screen was opened again", [] { ASSERT_TRUE(BACKEND_INIT(320, 200, 0, 1, 32)); }, false},
      {"the screen was closed", [] { BACKEND_EXIT(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HEADLESS_RESET();
    ASSERT_TRUE(BACKEND_INIT(320, 200, 0, 1, 32));
    EXPECT_FALSE(BACKEND_PRESENTATIONCURRENT()) << "nothing was shown yet";
    BACKEND_CLEAR(0xFF000000u);
    BACKEND_FLIP(false);
    c.between();
    EXPECT_EQ(BACKEND_PRESENTATIONCURRENT(), c.current);
    BACKEND_EXIT();
  }
}

// The box fill against a word-by-word one: widths on both sides of the
// vector stores' eight, rows as wide as the page (filled end to end), boxes
// cut by the clip and reaching past the page, and empty boxes; the whole
// page is compared, so a word written outside a box shows too.
TEST_F(Display, BoxFillMatchesAWordByWordFill) {
  constexpr int64_t W = 37, H = 11;
  ASSERT_TRUE(PAGE_OPEN(W, H, 32, 1));
  struct BOX {
    int64_t X1, Y1, X2, Y2, CX1, CY1, CX2, CY2;
  };
  const BOX boxes[] = {
      {0, 0, W - 1, H - 1, 0, 0, W - 1, H - 1},  // the whole page
      {0, 2, W - 1, 5, 0, 0, W - 1, H - 1},      // whole rows
      {-9, 3, W + 4, 4, 0, 0, W - 1, H - 1},     // past both sides: whole rows again
      {3, 1, 3, 9, 0, 0, W - 1, H - 1},          // one column
      {1, 1, 7, 2, 0, 0, W - 1, H - 1},          // seven
      {1, 3, 8, 4, 0, 0, W - 1, H - 1},          // eight
      {2, 5, 10, 6, 0, 0, W - 1, H - 1},         // nine
      {5, 7, 21, 8, 0, 0, W - 1, H - 1},         // seventeen
      {0, 0, W - 1, H - 1, 4, 2, 30, 8},         // cut by the clip to 27 a row
      {10, -5, 40, 20, 12, 1, W - 1, 9},         // past the page, cut by the clip
      {9, 4, 8, 6, 0, 0, W - 1, H - 1},          // empty: right of left
      {2, 6, 9, 5, 0, 0, W - 1, H - 1},          // empty: bottom above top
  };
  // The reference page is kept across all the boxes, so each comparison also catches damage to
  // what earlier boxes drew.
  std::vector<uint32_t> expected(static_cast<size_t>(W * H), 0);
  uint32_t word = 0xFF102030u;
  for (const BOX& b : boxes) {
    // Every box gets a colour of its own; with one colour for all, a box that was not drawn over
    // an earlier one would go unnoticed.
    word += 0x00010307u;
    PAGE_SETCLIP(b.CX1, b.CY1, b.CX2, b.CY2);
    PAGE_FILLBOX(b.X1, b.Y1, b.X2, b.Y2, word);
    // Both corners are inclusive, so clip columns 4 to 30 give 27 words a row. For an empty box a
    // loop starts beyond its end and the reference stays as it is.
    for (int64_t y = std::max(b.Y1, b.CY1); y <= std::min(b.Y2, b.CY2); ++y)
      for (int64_t x = std::max(b.X1, b.CX1); x <= std::min(b.X2, b.CX2); ++x) expected[y * W + x] = word;
    const uint32_t* page = PAGE_WORKPIXELS();
    for (int64_t i = 0; i < W * H; ++i)
      ASSERT_EQ(page[i], expected[i]) << "box " << (&b - boxes) << ", word " << i % W << "," << i / W;
  }
  PAGE_CLOSE();
}

// The held-back whole-page fill against the fill written at once: random
// runs of every page procedure on two pages (whole-page fills often, boxes
// over whole rows, a row's start, its end or its middle, pixels, lines,
// ellipses, blends, alpha points, clips, a change of pages, a resize and
// reads of single words and of whole pages). Every word read along the way
// and both pages at the end must be the same both ways.
std::vector<uint32_t> pageRun(bool hold, uint32_t seed) {
  PAGE_HOLDCLEARS = hold;
  constexpr int64_t W = 23, H = 9;
  std::vector<uint32_t> seen;
  if (!PAGE_OPEN(W, H, 32, 2)) return seen;
  uint32_t s = seed;
  // The same seed gives the same numbers, and both runs must draw them in step. A draw that
  // depended on hold or on a pixel read would send the two runs down different paths. The low 8
  // bits are dropped because they repeat soonest in a generator of this kind.
  auto next = [&s](int64_t n) {
    s = s * 1664525u + 1013904223u;
    return static_cast<int64_t>((s >> 8) % static_cast<uint32_t>(n));
  };
  auto readPage = [&seen](const uint32_t* p) {
    int64_t w = 0, h = 0;
    PAGE_INFO(&w, &h, nullptr);
    if (p) seen.insert(seen.end(), p, p + w * h);
  };
  int64_t w = W, h = H;
  for (int step = 0; step < 400; ++step) {
    const uint32_t word = 0xFF000000u | static_cast<uint32_t>(next(1 << 24));
    // Coordinates run from -2 to w + 1, or -2 to 24 at the full width of 23, so shapes often hang
    // over an edge or miss the page.
    const int64_t x1 = next(w + 4) - 2, y1 = next(h + 4) - 2, x2 = next(w + 4) - 2, y2 = next(h + 4) - 2;
    switch (next(15)) {
      case 0: case 1: case 2:
        // The clip is lifted first so that the box, which reaches past all four sides, really
        // covers the whole page. Three of the fifteen choices lead here, one step in five.
        PAGE_RESETCLIP();
        PAGE_FILLBOX(-3, -1, w + 5, h, word);
        break;
      case 3:
        PAGE_FILLBOX(0, std::min(y1, y2), w - 1, std::max(y1, y2), word);
        break;
      case 4:
        // Each side is either past the page edge or at a random column, which gives fills of whole
        // rows, their starts, their ends or their middles.
        PAGE_FILLBOX(next(2) ? -1 : x1, std::min(y1, y2), next(2) ? w : x2, std::max(y1, y2), word);
        break;
      case 5:
        // The corners are not put in order here, so some of these boxes are empty and must change
        // nothing.
        PAGE_FILLBOX(x1, y1, x2, y2, word);
        break;
      case 6:
        PAGE_SETPIXEL(x1, y1, word);
        break;
      case 7:
        seen.push_back(PAGE_GETPIXEL(x1, y1));
        break;
      case 8:
        PAGE_LINE(static_cast<double>(x1) + 0.5, static_cast<double>(y1) + 0.25, static_cast<double>(x2),
                  static_cast<double>(y2) + 0.75, word);
        break;
      case 9:
        PAGE_ELLIPSE(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(next(6)),
                     static_cast<double>(next(4)), word, next(2) != 0);
        break;
      case 10:
        // Opacities go up to 299, beyond the 255 used for the opaque point below, so the upper
        // bound is tried as well.
        PAGE_BLENDPIXEL(x1, y1, word, next(300));
        break;
      case 11: {
        const BACKENDALPHAPOINT points[2] = {
            {static_cast<int32_t>(x1), static_cast<int32_t>(y1), word, static_cast<uint32_t>(next(300))},
            {static_cast<int32_t>(x2), static_cast<int32_t>(y2), word, 255u}};
        EXPECT_TRUE(PAGE_ALPHAPOINTS(points, 2));
        break;
      }
      case 12:
        if (next(3) == 0) PAGE_RESETCLIP();
        else PAGE_SETCLIP(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        break;
      case 13:
        if (next(2)) readPage(PAGE_WORKPIXELS());
        else readPage(PAGE_VISIBLEPIXELS());
        break;
      default:
        // One in ten of these steps resizes, to 20..23 by 7..9; w and h follow so that later
        // coordinates fit the new page. The others choose the pages, with drawing on the visible
        // one about half the time.
        if (next(10) == 0) {
          w = W - next(4);
          h = H - next(3);
          EXPECT_TRUE(PAGE_RESIZE(w, h));
        } else {
          const int64_t work = next(2);
          PAGE_SELECT(work, next(2) ? work : 1 - work);
        }
        break;
    }
  }
  // Each page is made the visible one in turn, so a fill still held back on either has to show in
  // what is read.
  PAGE_SELECT(0, 0);
  readPage(PAGE_VISIBLEPIXELS());
  PAGE_SELECT(1, 1);
  readPage(PAGE_VISIBLEPIXELS());
  PAGE_CLOSE();
  // The switch is global and outlives this run, so it is set back to true for whatever uses the
  // pages next.
  PAGE_HOLDCLEARS = true;
  return seen;
}

TEST_F(Display, HeldWholePageFillReadsAsAFillWrittenAtOnce) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<uint32_t> held = pageRun(true, seed), direct = pageRun(false, seed);
    // Two empty results would compare equal, and a page that failed to open gives just that. The
    // bound is 2 * 23 * 9 / 2 = 207 words, while the two final pages hold at least 2 * 20 * 7 =
    // 280.
    ASSERT_GT(direct.size(), size_t{2 * 23 * 9 / 2});
    ASSERT_EQ(held, direct);
  }
}
