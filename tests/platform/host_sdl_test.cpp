// The SDL host under SDL's dummy video driver: a real SDL window, renderer
// and streaming texture, with nothing shown on a screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/headlessdisplay.h"

class SdlHost : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    HOST_SELECTWINDOWHOST(&HOST_SDL);
  }
  void TearDown() override {
    BACKEND_SETRENDERDRIVER("");
    HeadlessDisplay::TearDown();
    unsetenv("SDL_VIDEODRIVER");
  }
};

TEST_F(SdlHost, PresentedFrameReadsBackAsThePage) {
  ASSERT_TRUE(BACKEND_INIT(320, 200, 0, 1, 32));
  EXPECT_EQ(BACKEND_GETCOLORDEPTH(), 32);
  EXPECT_STRNE(HOST_SDLRENDERERNAME(), "");
  BACKEND_CLEAR(0xFF204060u);
  BACKEND_RECT(10, 10, 50, 30, 0xFFFF0000u, true);
  BACKEND_LINE(0, 199, 319, 0, 0xFF00FF00u);
  std::vector<uint32_t> drawn(PAGE_WORKPIXELS(), PAGE_WORKPIXELS() + 320 * 200);
  BACKEND_FLIP(false);
  std::vector<uint32_t> shown(320 * 200, 0u);
  ASSERT_TRUE(HOST_SDL.READBACK(shown.data(), 320, 200));
  for (size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i] & 0xFFFFFFu, drawn[i] & 0xFFFFFFu) << i;
}

TEST_F(SdlHost, WindowIsSizedFromTheDesktop) {
  int64_t dw = 0, dh = 0;
  ASSERT_TRUE(HOST_SDL.DESKTOPSIZE(&dw, &dh));
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 1, 32));
  // The same rule as on any desktop: 94 % of its width, 90 % of its height.
  double d = 1.0;
  d = std::min(d, 0.94 * double(dw) / 1280.0);
  d = std::min(d, 0.9 * double(dh) / 720.0);
  int64_t w = 0, h = 0;
  ASSERT_TRUE(HOST_SDL.CLIENTSIZE(&w, &h));
  EXPECT_EQ(w, static_cast<int64_t>(std::nearbyint(1280.0 * d)));
  EXPECT_EQ(h, static_cast<int64_t>(std::nearbyint(720.0 * d)));
  EXPECT_EQ(ZIBGUI_NAV_VIEW_W, w);
  EXPECT_EQ(ZIBGUI_NAV_LOGICAL_W, 1280);
}

TEST_F(SdlHost, RenderDriverWishFallsBackWhenMissing) {
  struct Case { const char* wish; const char* expect; };
  // No renderer of that name exists in SDL 2.26: the software one is used,
  // not a graphics context that an emulated card takes long to start.
  const Case cases[] = {{"vulkan", "software"}, {"no-such-driver", "software"}, {"", "software"},
                        {"software", "software"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wish);
    BACKEND_SETRENDERDRIVER(c.wish);
    ASSERT_TRUE(BACKEND_INIT(64, 48, 0, 1, 32));
    EXPECT_STRNE(HOST_SDLRENDERERNAME(), "");
    if (c.expect) {
      EXPECT_STREQ(HOST_SDLRENDERERNAME(), c.expect);
    }
    BACKEND_EXIT();
  }
}

TEST_F(SdlHost, RaiseAndMaximiseNeedAWindow) {
  EXPECT_FALSE(HOST_SDL.RAISE());
  EXPECT_FALSE(HOST_SDL.MAXIMIZE());
  ASSERT_TRUE(BACKEND_INIT(320, 200, 0, 1, 32));
  EXPECT_TRUE(BACKEND_RAISEWINDOW());
  EXPECT_TRUE(BACKEND_MAXIMIZEWINDOW());
  BACKEND_EXIT();
  EXPECT_FALSE(HOST_SDL.RAISE());
}

TEST(HostDriver, DriversThatShowNothing) {
  struct Case { const char* what; const char* driver; const char* chosen; bool nothing; };
  const Case cases[] = {
      {"the off-screen fall-back", "offscreen", nullptr, true},
      {"the dummy fall-back", "dummy", nullptr, true},
      {"any case", "OffScreen", nullptr, true},
      {"an empty variable is no choice", "offscreen", "", true},
      {"the user chose the off-screen driver", "offscreen", "offscreen", false},
      {"the user chose the dummy driver", "dummy", "dummy", false},
      {"an X window", "x11", nullptr, false},
      {"a Wayland window", "wayland", nullptr, false},
      {"no driver at all", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HOST_DRIVERSHOWSNOTHING(c.driver, c.chosen), c.nothing);
  }
}

// A window of the dummy driver the user asked for is meant to be unseen.
TEST_F(SdlHost, ChosenDummyDriverCountsAsAWindow) {
  EXPECT_FALSE(BACKEND_WINDOWUNSEEN()) << "no window yet";
  ASSERT_TRUE(BACKEND_INIT(64, 48, 0, 1, 32));
  EXPECT_FALSE(BACKEND_WINDOWUNSEEN());
  BACKEND_EXIT();
  EXPECT_FALSE(BACKEND_WINDOWUNSEEN());
}

// With no display and no driver chosen, the graphics layer either opens
// nothing or falls back to drawing off screen: either way no one sees it.
// The probe runs in a child that leaves by _exit: the system's display
// libraries keep allocations past their probe, which the leak check at a
// normal exit would report as ours.
TEST_F(SdlHost, NoDisplayIsNoWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
        const bool opened = BACKEND_INIT(64, 48, 0, 1, 32);
        const bool unseen = BACKEND_WINDOWUNSEEN();
        BACKEND_EXIT();
        _exit(!opened || unseen ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessDisplay, UnseenWindowIsReported) {
  struct Case { const char* what; int64_t mode; int64_t unseen; bool reported; };
  const Case cases[] = {
      {"a window that is seen", 0, 0, false},
      {"a window nobody sees", 0, -1, true},
      {"no screen at all asks for none", -1, -1, false},
      {"a screen without a window asks for none", -2, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HEADLESS_HOST.UNSEEN = c.unseen;
    ASSERT_TRUE(BACKEND_INIT(64, 48, c.mode, 1, 32));
    EXPECT_EQ(BACKEND_WINDOWUNSEEN(), c.reported);
    BACKEND_EXIT();
    EXPECT_FALSE(BACKEND_WINDOWUNSEEN()) << "closed";
  }
  HEADLESS_HOST.UNSEEN = 0;
  HEADLESS_HOST.OPENFAILURES = 1000;
  EXPECT_FALSE(BACKEND_INIT(64, 48, 0, 1, 32));
  EXPECT_FALSE(BACKEND_WINDOWUNSEEN()) << "a window that did not open";
  HEADLESS_HOST.OPENFAILURES = 0;
}
