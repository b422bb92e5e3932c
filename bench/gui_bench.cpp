// The GUI core over a registry of 1,000 widgets laid out as the client lays
// out its screens: twelve screens of about 80 widgets each, one of them
// shown. Every callback is empty, so the figures are the core's own walks:
// the update pass, the render pass (culling, clip push and pop, the theme
// save, copy and restore per painted widget), name lookup and layout.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/navigation.h"
#include "gui/core/responsivewindows.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/guifixture.h"

namespace {

constexpr int SCREENS = 12;

void openDisplay() {
  static bool open = false;
  if (!open) {
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    if (!BACKEND_INIT(1280, 720, 0, 0, 32)) std::abort();
    GUI_INIT();
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);
    BACKEND_SETRESPONSIVEDISPLAY(false);
    open = true;
  }
}

// Opens the headless display once and fills the registry anew. With
// responsive set, the shown screen is a window larger than the viewport
// (fitted every frame) and every eighth widget a text entry whose region is
// published.
void buildScreens(bool responsive = false) {
  openDisplay();
  GUI_RESETFORTEST();
  INPUT_RESETFORTEST();
  int made = 0;
  for (int s = 0; s < SCREENS && made < 1000; ++s) {
    WIDGET_STRUCT_* screen = GUIFIXTUREMAKE("screen" + std::to_string(s), 0, 0, 1280, 720, nullptr, GUIFIXTURE_PLAIN);
    ++made;
    screen->VISIBLE = s == 0 ? -1 : 0;
    for (int i = 0; i < 83 && made < 1000; ++i, ++made) {
      const GUIFIXTUREKIND kind = i % 3 == 0 ? GUIFIXTURE_BUTTON : GUIFIXTURE_PLAIN;
      WIDGET_STRUCT_* w =
          GUIFIXTUREMAKE("s" + std::to_string(s) + "w" + std::to_string(i), (i % 8) * 150, (i / 8) * 60, 140, 50,
                         screen, kind);
      if (i % 10 == 0) GUI_SETANCHORS(w, GUI_ANCHORLEFT | GUI_ANCHORRIGHT);
      if (responsive && i % 8 == 0) w->FOCUSABLE = w->WANTSSOFTKEYBOARD = -1;
    }
    if (responsive && s == 0) {
      screen->ISWINDOW = -1;
      screen->WIDTH = 1400;
      screen->HEIGHT = 900;
    }
  }
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) {
    w->UPDATE = GUIFIXTURENOTHING;
    w->RENDER = GUIFIXTURENOTHING;
    w->CANCELINPUT = GUIFIXTURENOTHING;
    w->ACTIVATE = GUIFIXTURENOTHING;
    w->DESTROY = GUIFIXTURENOTHINGDESTROY;
  }
  GUI_RESOLVELAYOUT();
}

// range(0): 0 a frame in which only the pointer moves, 1 click frames (a
// press and a release in turn); range(1): 1 with a fitted window and
// published text-entry regions.
void BM_GuiUpdateAll1000(benchmark::State& state) {
  buildScreens(state.range(1) != 0);
  const bool click = state.range(0) != 0;
  int64_t frame = 0;
  for (auto _ : state) {
    const int64_t x = 10 + (frame % 64) * 18, y = 10 + (frame % 11) * 60;
    INPUT_MOCKMOUSE(click ? 75 : x, click ? 25 : y, click ? (frame & 1) : 0, 0);
    GUI_UPDATEALL(-1, 0, 0, 0);
    ++frame;
  }
  state.SetLabel(std::string(click ? "click frames" : "pointer moves") +
                 (state.range(1) ? ", fitting and regions" : ""));
  GUI_RESETFORTEST();
}
BENCHMARK(BM_GuiUpdateAll1000)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// 1,000 registered push buttons on ten screens, one screen (100 buttons)
// shown, in the classic look: every painted button computes its caption
// colour. One frame is the update and the render pass.
void BM_GuiButtonFrame1000(benchmark::State& state) {
  openDisplay();
  GUI_RESETFORTEST();
  INPUT_RESETFORTEST();
  THEME_INITCLASSIC();
  for (int s = 0; s < 10; ++s) {
    WIDGET_STRUCT_* screen = GUIFIXTUREMAKE("screen" + std::to_string(s), 0, 0, 1280, 720, nullptr, GUIFIXTURE_PLAIN);
    screen->UPDATE = GUIFIXTURENOTHING;
    screen->RENDER = GUIFIXTURENOTHING;
    screen->VISIBLE = s == 0 ? -1 : 0;
    for (int i = 0; i < 100; ++i) {
      WIDGET_STRUCT_* b = BUTTON_CREATE("s" + std::to_string(s) + "b" + std::to_string(i), "Launch",
                                        (i % 10) * 128, (i / 10) * 72, 120, 64, nullptr);
      if (!b) std::abort();
      b->PARENT = screen;
      GUI_ADDWIDGET(b);
    }
  }
  int64_t frame = 0;
  for (auto _ : state) {
    INPUT_MOCKMOUSE(10 + (frame % 64) * 18, 10 + (frame % 11) * 60, 0, 0);
    GUI_UPDATEALL(-1, 0, 0, 0);
    GUI_RENDERALL();
    benchmark::DoNotOptimize(GUI_BUTTONPRESSED("s0b0"));
    ++frame;
  }
  GUI_RESETFORTEST();
}
BENCHMARK(BM_GuiButtonFrame1000);

void BM_GuiRenderAll1000(benchmark::State& state) {
  buildScreens();
  THEMECOLORS own = CURRENT_THEME;
  own.FACE = 0xFF203040u;
  GUI_SETWIDGETTHEME(GUI_FINDWIDGET("screen0"), own);
  for (auto _ : state) GUI_RENDERALL();
  GUI_RESETFORTEST();
}
BENCHMARK(BM_GuiRenderAll1000);

// range(0): 0 a cached hit, 1 a cached miss, 2 the first lookup after a
// registration (the list is walked; the widget sits near its end).
void BM_GuiFindWidget1000(benchmark::State& state) {
  buildScreens();
  const int64_t which = state.range(0);
  const std::string name = which == 1 ? "nobody" : "s11w10";
  GUI_FINDWIDGET(name);
  for (auto _ : state) {
    if (which == 2) {
      state.PauseTiming();
      GUI_ADVANCEREGISTRYSERIAL();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(GUI_FINDWIDGET(name));
  }
  state.SetLabel(which == 0 ? "cached hit" : which == 1 ? "cached miss" : "first after a registration");
  GUI_RESETFORTEST();
}
BENCHMARK(BM_GuiFindWidget1000)->Arg(0)->Arg(1)->Arg(2);

void BM_GuiResolveLayout1000(benchmark::State& state) {
  buildScreens();
  for (auto _ : state) GUI_RESOLVELAYOUT();
  GUI_RESETFORTEST();
}
BENCHMARK(BM_GuiResolveLayout1000);

}  // namespace
