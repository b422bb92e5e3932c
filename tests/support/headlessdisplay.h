// A headless display for the platform and client tests: the window host is
// the headless one, the clock is a fake that only moves when read or slept
// on, and every test starts from a closed display with default options.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/displaypage.h"

struct FAKECLOCK {
  static inline double NOW = 1000.0;
  static inline double STEP = 0.00001;  // every reading moves the clock a little, so a spin ends
  static inline int64_t SLEPTMS = 0;
  static inline int64_t SLEEPS = 0;
  static double READ() {
    const double t = NOW;
    NOW += STEP;
    if (NOW >= 86400.0) NOW -= 86400.0;
    return t;
  }
  static void SLEEP(int64_t ms) {
    ++SLEEPS;
    if (ms > 0) SLEPTMS += ms;
    NOW += static_cast<double>(ms > 0 ? ms : 0) / 1000.0;
    if (NOW >= 86400.0) NOW -= 86400.0;
  }
  static void RESET(double start) {
    NOW = start;
    SLEPTMS = 0;
    SLEEPS = 0;
  }
};

// BASE is the test's other fixture (a scratch folder for tests that write
// files); it is set up first and torn down last.
template <class BASE = ::testing::Test>
class HeadlessDisplayOn : public BASE {
 protected:
  void SetUp() override {
    BASE::SetUp();
    BACKEND_EXIT();
    HEADLESS_RESET();
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    BACKEND_SETDISPLAYOPTIONS(false, 100);
    BACKEND_SETFRAMELIMIT(60);
    BACKEND_SETHIGHCONTRAST(false);
    BACKEND_SETRESPONSIVEDISPLAY(false);
    BACKEND_SETRESPONSIVEMINIMUMSIZE(0, 0);
    BACKEND_SETRESPONSIVEMAXIMUMSIZE(0, 0);
    FAKECLOCK::RESET(1000.0);
    BACKEND_SETCLOCKSOURCE(FAKECLOCK::READ, FAKECLOCK::SLEEP);
  }
  void TearDown() override {
    BACKEND_EXIT();
    BACKEND_SETCLOCKSOURCE(nullptr, nullptr);
    HOST_SELECTWINDOWHOST(nullptr);
    HEADLESS_RESET();
    BASE::TearDown();
  }
  // A fixed-size window of width x height physical pixels over a canvas of
  // lw x lh: the canvas is opened at the physical size, then its logical size
  // is set and the view re-read, as the responsive display does.
  static void OPENVIEW(int64_t lw, int64_t lh, int64_t pw, int64_t ph, int64_t depth = 32) {
    ASSERT_TRUE(BACKEND_INIT(pw, ph, 0, 0, depth));
    ZIBGUI_NAV_LOGICAL_W = lw;
    ZIBGUI_NAV_LOGICAL_H = lh;
    BACKEND_NAVIGATIONCLIP(0, 0, lw - 1, lh - 1);
    ASSERT_EQ(ZIBGUI_NAV_VIEW_W, pw);
    ASSERT_EQ(ZIBGUI_NAV_VIEW_H, ph);
  }
  static uint32_t PIXEL(int64_t x, int64_t y) { return PAGE_GETPIXEL(x, y); }
  // Physical pixels of the work page equal to the word.
  static int64_t COUNT(uint32_t word) {
    int64_t w = 0, h = 0;
    PAGE_INFO(&w, &h, nullptr);
    int64_t n = 0;
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x) n += PAGE_GETPIXEL(x, y) == word;
    return n;
  }
};

using HeadlessDisplay = HeadlessDisplayOn<>;
