/*
 * Drives the backend's screen calls on a headless host and checks what they return, which screen
 * they leave and how often the host was asked. The backend's state and the host's counters are
 * global, so the table tests that open screens reset the host at the start of a row and close the
 * screen at its end. Within a row the order matters: open the starting screen, then set what the
 * host will refuse or answer, then make the call under test. Calls that change a running screen
 * must either reach the new one or bring the old one back.
 */
#include <csignal>
#include <cstring>

#include "support/headlessdisplay.h"
#include "platform/displaymode.h"

using DisplayModes = HeadlessDisplay;

namespace {

// A 640 x 480 window of the given depth; flag 4 keeps the size physical.
void openWindow(int64_t depth = 32) { ASSERT_TRUE(BACKEND_INIT(640, 480, 0, 4, depth)); }

// A snapshot of the running screen that a table row can state as one value. The defaulted
// comparison covers each field, so a row fails on a wrong mode or active flag as well as on a
// wrong size.
struct SCREEN {
  int64_t W, H, DEPTH, MODE, ACTIVE;
  bool operator==(const SCREEN&) const = default;
};

// Size and depth come from the page, mode and active flag from the backend's globals. Starting
// from zeros means that whatever PAGE_INFO leaves unwritten compares as 0.
SCREEN screen() {
  SCREEN s{};
  PAGE_INFO(&s.W, &s.H, &s.DEPTH);
  s.MODE = BACKEND_HEADLESSACTIVE;
  s.ACTIVE = BACKEND_SCREENACTIVE;
  return s;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of SCREEN;
// without it a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& out, const SCREEN& s) {
  return out << s.W << " x " << s.H << " x " << s.DEPTH << " mode " << s.MODE << " active " << s.ACTIVE;
}

}  // namespace

TEST_F(DisplayModes, ChangingTheRunningScreen) {
  struct Case {
    const char* what;
    int64_t depth, refusals;  // refusals: host opens refused (each screen asks twice)
    // A plain function pointer: the lambdas in the table convert to it only while they capture
    // nothing.
    bool (*change)();
    bool ok;
    int64_t opens;            // host opens asked for
    SCREEN after;
  };
  // With 2 refusals the new screen uses up both of its tries and the third open brings the old one
  // back, hence 3 opens. With 4 the old screen is refused twice as well, which leaves no screen
  // and zeros throughout. Turning OpenGL on counts 1 open although nothing is refused, because
  // that one is the old screen's return.
  const Case cases[] = {
      {"depth 24 is refused, nothing reopened", 32, 0, [] { return BACKEND_SETCOLORDEPTH(24); }, false, 0,
       {640, 480, 32, 0, -1}},
      {"the current depth: true without reopening", 32, 0, [] { return BACKEND_SETCOLORDEPTH(32); }, true, 0,
       {640, 480, 32, 0, -1}},
      {"16 bits at the same size", 32, 0, [] { return BACKEND_SETCOLORDEPTH(16); }, true, 1, {640, 480, 16, 0, -1}},
      {"16 bits refused: back at 32", 32, 2, [] { return BACKEND_SETCOLORDEPTH(16); }, false, 3,
       {640, 480, 32, 0, -1}},
      {"a new window size", 32, 0, [] { return BACKEND_SETWINDOWMODE(800, 600, 4); }, true, 1,
       {800, 600, 32, 0, -1}},
      {"a refused size: the old window back", 32, 2, [] { return BACKEND_SETWINDOWMODE(800, 600, 4); }, false, 3,
       {640, 480, 32, 0, -1}},
      {"the fall-back refused too: no screen", 32, 4, [] { return BACKEND_SETWINDOWMODE(800, 600, 4); }, false, 4,
       {0, 0, 0, 0, 0}},
      {"OpenGL with nothing changed: true without reopening", 32, 0,
       [] { return BACKEND_SETOPENGLMODE(640, 480, 4, false); }, true, 0, {640, 480, 32, 0, -1}},
      {"OpenGL of height 0", 32, 0, [] { return BACKEND_SETOPENGLMODE(640, 0, 4, false); }, false, 0,
       {640, 480, 32, 0, -1}},
      {"OpenGL on: refused before the host is asked, old screen back", 32, 0,
       [] { return BACKEND_SETOPENGLMODE(640, 480, 4, true); }, false, 1, {640, 480, 32, 0, -1}},
      {"leaving OpenGL reopens at 32 bits though the screen was 16", 16, 0,
       [] { return BACKEND_SETOPENGLMODE(800, 600, 4, false); }, true, 1, {800, 600, 32, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HEADLESS_RESET();
    openWindow(c.depth);
    // Set after openWindow, or the starting screen would use up the refusals.
    HEADLESS_HOST.OPENFAILURES = c.refusals;
    // Read after the starting screen is open, so that its own open is not counted.
    const int64_t before = HEADLESS_HOST.OPENCALLS;
    EXPECT_EQ(c.change(), c.ok);
    EXPECT_EQ(HEADLESS_HOST.OPENCALLS - before, c.opens);
    EXPECT_EQ(screen(), c.after);
    EXPECT_FALSE(BACKEND_ISOPENGLMODE());
    BACKEND_EXIT();
  }
}

TEST_F(DisplayModes, ValidStates) {
  struct Case { const char* what; BACKENDDISPLAYSTATE s; bool valid; };
  // Fields run width, height, depth, mode, flags, OpenGL. Rows come in pairs around a limit: flags
  // 7 passes and 8 does not, and OpenGL is 0 or -1, so 1 is refused.
  const Case cases[] = {
      {"a plain window", {1280, 720, 32, 0, 1, 0}, true},
      {"4096 x 4096 is 16,777,216 pixels", {4096, 4096, 32, 0, 0, 0}, true},
      {"5000 x 4000 is 20,000,000 pixels", {5000, 4000, 32, 0, 0, 0}, false},
      {"width 0", {0, 720, 32, 0, 0, 0}, false},
      {"height 0", {1280, 0, 32, 0, 0, 0}, false},
      {"depth 24", {1280, 720, 24, 0, 0, 0}, false},
      {"depth 1", {1280, 720, 1, 0, 0, 0}, true},
      {"flags 7", {1280, 720, 32, 0, 7, 0}, true},
      {"flags 8", {1280, 720, 32, 0, 8, 0}, false},
      {"OpenGL in a window", {1280, 720, 32, 0, 0, -1}, true},
      {"OpenGL -1 in display mode -2", {1280, 720, 32, -2, 0, -1}, false},
      {"OpenGL 1", {1280, 720, 32, 0, 0, 1}, false},
      {"display mode -1", {1280, 720, 32, -1, 0, 0}, true},
      {"display mode -3", {1280, 720, 32, -3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BACKEND_VALIDDISPLAYSTATE(c.s), c.valid);
  }
}

TEST_F(DisplayModes, CaptureDescribesTheScreen) {
  // The sevens are markers: a failed capture must leave the caller's state as it was, checked on
  // the first and last fields.
  BACKENDDISPLAYSTATE s{7, 7, 7, 7, 7, 7};
  EXPECT_FALSE(BACKEND_CAPTUREDISPLAY(&s));  // no screen yet
  EXPECT_EQ(s.WIDTH, 7);
  EXPECT_EQ(s.OPENGL, 7);
  // Flags 5 and depth 16 differ from what openWindow uses, so the values read back can only belong
  // to this screen.
  ASSERT_TRUE(BACKEND_INIT(640, 480, 0, 5, 16));
  ASSERT_TRUE(BACKEND_CAPTUREDISPLAY(&s));
  EXPECT_EQ(s.WIDTH, 640);
  EXPECT_EQ(s.HEIGHT, 480);
  EXPECT_EQ(s.DEPTH, 16);
  EXPECT_EQ(s.MODE, 0);
  EXPECT_EQ(s.FLAGS, 5);
  EXPECT_EQ(s.OPENGL, 0);
  BACKEND_EXIT();
  // Without pages, display mode -1 still has a state: its requested size.
  ASSERT_TRUE(BACKEND_INIT(320, 200, -1, 0, 32));
  // The state still holds 640 x 480 from the first capture, so 320 x 200 shows that it was written
  // again.
  ASSERT_TRUE(BACKEND_CAPTUREDISPLAY(&s));
  EXPECT_EQ(s.WIDTH, 320);
  EXPECT_EQ(s.HEIGHT, 200);
  EXPECT_EQ(s.MODE, -1);
}

TEST_F(DisplayModes, RestoreReopensOrFallsBack) {
  struct Case {
    const char* what;
    BACKENDDISPLAYSTATE s;
    int64_t refusals;
    bool ok;
    SCREEN after;
  };
  // Mode -1 succeeds with a page size of 0 x 0, since it has no page to measure. In the refused
  // row both tries for 800 x 600 fail and the next open, for the 640 x 480 window, succeeds.
  const Case cases[] = {
      {"another size and depth", {800, 600, 16, 0, 4, 0}, 0, true, {800, 600, 16, 0, -1}},
      {"a screen without a window", {800, 600, 32, -2, 0, 0}, 0, true, {800, 600, 32, -2, -1}},
      {"no screen", {800, 600, 32, -1, 0, 0}, 0, true, {0, 0, 0, -1, -1}},
      {"not valid: nothing happens", {800, 600, 24, 0, 0, 0}, 0, false, {640, 480, 32, 0, -1}},
      {"refused by the host: the display before comes back", {800, 600, 32, 0, 4, 0}, 2, false,
       {640, 480, 32, 0, -1}},
      {"OpenGL: refused, the display before comes back", {800, 600, 32, 0, 4, -1}, 0, false,
       {640, 480, 32, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HEADLESS_RESET();
    openWindow();
    HEADLESS_HOST.OPENFAILURES = c.refusals;
    EXPECT_EQ(BACKEND_RESTOREDISPLAY(c.s), c.ok);
    EXPECT_EQ(screen(), c.after);
    BACKEND_EXIT();
  }
}

TEST_F(DisplayModes, RestoreWithoutACapturableDisplayKeepsTheModeItWasGiven) {
  // Two refusals cover both tries of the one screen asked for; with nothing open before, there is
  // no display to go back to.
  HEADLESS_HOST.OPENFAILURES = 2;
  EXPECT_FALSE(BACKEND_RESTOREDISPLAY({800, 600, 32, -2, 0, 0}));
  EXPECT_EQ(BACKEND_HEADLESSACTIVE, -2);
  EXPECT_FALSE(PAGE_ISOPEN());
}

TEST_F(DisplayModes, RetainedPage) {
  openWindow();
  EXPECT_EQ(BACKEND_GETWORKPAGE(), 1);
  EXPECT_TRUE(BACKEND_ISDOUBLEBUFFERED());
  // Set by hand to stand for a frame still on its way. The switch to one page must wait for it,
  // seen as one more retrace wait, and clear both marks.
  BACKEND_GFX3PRESENTATIONPENDING = -1;
  BACKEND_GFX3PIPELINEDFRAME = -1;
  const uint64_t waits = HEADLESS_HOST.RETRACEWAITS;
  ASSERT_TRUE(BACKEND_USERETAINEDPAGE());
  EXPECT_EQ(HEADLESS_HOST.RETRACEWAITS, waits + 1);
  EXPECT_EQ(BACKEND_GFX3PRESENTATIONPENDING, 0);
  EXPECT_EQ(BACKEND_GFX3PIPELINEDFRAME, 0);
  EXPECT_EQ(BACKEND_GETWORKPAGE(), 0);
  EXPECT_FALSE(BACKEND_ISDOUBLEBUFFERED());
  EXPECT_EQ(BACKEND_GFXVISIBLEPAGE, 0);
  // The screen already has a single page, so a second request changes nothing and says so.
  EXPECT_FALSE(BACKEND_USERETAINEDPAGE());
  // What is drawn stays on the screen from one frame to the next.
  BACKEND_CLEAR(0xFF0000FFu);
  BACKEND_FLIP(false);
  // The second frame touches one pixel only. Pixel 1 must still show the first frame's clear
  // colour, which it would lose if the flip moved on to another page.
  BACKEND_RECT(0, 0, 1, 1, 0xFFFF0000u, true);
  BACKEND_FLIP(false);
  int64_t w = 0, h = 0;
  const uint32_t* shown = HEADLESS_PRESENTEDPIXELS(&w, &h);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown[0], 0xFFFF0000u);
  EXPECT_EQ(shown[1], 0xFF0000FFu);
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(640, 480, -1, 0, 32));
  EXPECT_EQ(BACKEND_GETWORKPAGE(), 0);
  EXPECT_FALSE(BACKEND_USERETAINEDPAGE());
}

TEST_F(DisplayModes, WindowServices) {
  EXPECT_FALSE(BACKEND_RAISEWINDOW());  // no window yet
  EXPECT_FALSE(BACKEND_MAXIMIZEWINDOW());
  openWindow();
  EXPECT_TRUE(BACKEND_RAISEWINDOW());
  EXPECT_EQ(HEADLESS_HOST.RAISES, 1);
  EXPECT_EQ(HEADLESS_HOST.RESTORES, 0);
  // A minimized window is restored as part of raising it, and the host's mark is back at 0
  // afterwards.
  HEADLESS_HOST.MINIMIZED = -1;
  EXPECT_TRUE(BACKEND_RAISEWINDOW());
  EXPECT_EQ(HEADLESS_HOST.RESTORES, 1);
  EXPECT_EQ(HEADLESS_HOST.MINIMIZED, 0);
  EXPECT_TRUE(BACKEND_MAXIMIZEWINDOW());
  EXPECT_EQ(HEADLESS_HOST.MAXIMIZES, 1);
  BACKEND_EXIT();
  // A screen without a window has nothing to raise.
  ASSERT_TRUE(BACKEND_INIT(640, 480, -2, 0, 32));
  EXPECT_FALSE(BACKEND_RAISEWINDOW());
  EXPECT_FALSE(BACKEND_MAXIMIZEWINDOW());
  // Still the two raises from the window above: the calls on mode -2 never reached the host.
  EXPECT_EQ(HEADLESS_HOST.RAISES, 2);
  EXPECT_EQ(HEADLESS_HOST.MAXIMIZES, 1);
}

TEST_F(DisplayModes, DesktopSize) {
  struct Case { const char* what; bool open; int64_t dw, dh; bool ok; int64_t w, h; };
  // Both sides must be known for the desktop's answer to count: 1920 x 0 gives 640 x 480, not a
  // mix of the two.
  const Case cases[] = {
      {"the desktop answers", true, 1920, 1080, true, 1920, 1080},
      {"no desktop answer: the screen's size", true, 0, 0, true, 640, 480},
      {"a desktop of height 0: the screen's size", true, 1920, 0, true, 640, 480},
      {"neither: false with the values found", false, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HEADLESS_RESET();
    if (c.open) openWindow();
    HEADLESS_HOST.DESKTOPW = c.dw;
    HEADLESS_HOST.DESKTOPH = c.dh;
    // Starting at -1 shows that the outputs are written even when the call returns false, as the
    // last row expects 0 x 0.
    int64_t w = -1, h = -1;
    EXPECT_EQ(BACKEND_GETDESKTOPSIZE(&w, &h), c.ok);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    BACKEND_EXIT();
  }
}

TEST_F(DisplayModes, IdleSleepsAtMostOneSecond) {
  struct Case { int64_t ms, slept, sleeps; };
  // 5000 ms becomes one sleep of 1000, not five in a row; zero and negative times do not sleep at
  // all.
  const Case cases[] = {{5000, 1000, 1}, {250, 250, 1}, {1, 1, 1}, {0, 0, 0}, {-5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    FAKECLOCK::RESET(1000.0);
    BACKEND_IDLE(c.ms);
    EXPECT_EQ(FAKECLOCK::SLEPTMS, c.slept);
    EXPECT_EQ(FAKECLOCK::SLEEPS, c.sleeps);
  }
}

// Only the program that asks for it takes over the termination signals: a
// test program or a tool that opens a screen keeps their default end, so a
// run that hangs is still ended by a plain kill, and closing the screen
// hands back what the signals did before the watch.
TEST_F(DisplayModes, TerminationSignalsAreTakenOnlyOnRequestAndHandedBack) {
  // A null new action makes sigaction report the current one without changing it.
  const auto handlerOf = [](int signal) {
    struct sigaction now {};
    EXPECT_EQ(sigaction(signal, nullptr, &now), 0);
    return now.sa_handler;
  };
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  // Ignoring SIGHUP first gives it an earlier action other than the default, so handing it back
  // can be told from a mere reset to SIG_DFL.
  void (*const earlier)(int) = std::signal(SIGHUP, SIG_IGN);
  openWindow();
  EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL) << "opening a screen alone leaves SIGTERM's default end";
  EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  BACKEND_WATCHTERMINATIONSIGNALS();
  BACKEND_WATCHTERMINATIONSIGNALS();  // a second watch must not take the first one's handler for the default
  for (const int s : signals) {
    SCOPED_TRACE(s);
    EXPECT_NE(handlerOf(s), SIG_DFL);
    EXPECT_NE(handlerOf(s), SIG_IGN);
  }
  // raise returns only after the handler has run, so the request is already noted on the next
  // line. Under the default action it would end the test program.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_TRUE(BACKEND_TAKETERMINATIONREQUEST());
  EXPECT_FALSE(BACKEND_TAKETERMINATIONREQUEST()) << "one note for one signal";
  BACKEND_EXIT();
  EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN) << "the action from before the watch comes back, not the default";
  // Signal actions belong to the whole process, so the one found at the start is put back for the
  // tests that follow.
  std::signal(SIGHUP, earlier);
}
