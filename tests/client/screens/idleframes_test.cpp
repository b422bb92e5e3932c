// An idle screen rests: frames that change nothing on screen hand the host
// nothing new, and every change reaches the screen with its frame.
#include <gtest/gtest.h>

#include <cstring>

#include "menufixture.h"
#include "platform/scancodes.h"

namespace {

using IdleFrames = MenuTest;

// The host shows exactly the page the last frame drew.
void expectScreenIsPage() {
  int64_t w = 0, h = 0, pw = 0, ph = 0;
  const uint32_t* shown = HEADLESS_PRESENTEDPIXELS(&w, &h);
  ASSERT_NE(shown, nullptr);
  PAGE_INFO(&pw, &ph, nullptr);
  ASSERT_EQ(w, pw);
  ASSERT_EQ(h, ph);
  EXPECT_EQ(std::memcmp(shown, PAGE_VISIBLEPIXELS(), static_cast<size_t>(w * h) * sizeof(uint32_t)), 0);
}

// Holds the left button down over the centre of an enabled widget.
void holdOn(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  ASSERT_NE(w, nullptr) << id;
  ASSERT_TRUE(w->EFFECTIVEENABLED) << id;
  INPUT_MOCKMOUSE(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, 1, 0);
}

TEST_F(IdleFrames, OnlyAChangeIsPresented) {
  static bool effectWaiting;
  struct Case { const char* what; void (*change)(); };
  const Case cases[] = {
      {"Tab moves the keyboard focus", [] { INPUT_MOCKKEYPRESS(SCANCODE_TAB, 0); }},
      {"the window is resized", [] { HEADLESS_HOST.CLIENTW = 1100; HEADLESS_HOST.CLIENTH = 640; }},
      {"a tactical effect runs", [] { effectWaiting = true; }},
      // A classic button shows no hover, only a press; the button is held
      // down over it and never released, so it does not act.
      {"a button is held down", [] { holdOn("main_options"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effectWaiting = false;
    startClient();
    // The effect changes what the shell is painted with as it advances.
    CLIENTHOOK.TACTICALEFFECTWAITING = [] { return effectWaiting; };
    CLIENTHOOK.ADVANCETACTICALEFFECT = [] {
      CLIENT.SHELLTHEMEPROFILE.BACKGROUND ^= 0x00010101u;
      effectWaiting = false;
    };
    for (int i = 0; i < 3; ++i) frame();
    expectScreenIsPage();
    // A second of idle frames: each is drawn, none is handed over again.
    const uint64_t idle = HEADLESS_HOST.PRESENTS;
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(HEADLESS_HOST.PRESENTS, idle);
    expectScreenIsPage();

    c.change();
    // The change itself and the frame laid out for it.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_GT(HEADLESS_HOST.PRESENTS, idle);
    expectScreenIsPage();
    // And then the screen rests again.
    const uint64_t settled = HEADLESS_HOST.PRESENTS;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(HEADLESS_HOST.PRESENTS, settled);
    shutDown();
    HEADLESS_RESET();
    INPUTFAKEHOST_INSTALL();
    INPUT_RESETFORTEST();
    CLIENTSTATESETSTARTVALUES();
  }
}

}  // namespace
