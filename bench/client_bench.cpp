// The client main program: the frame prelude that runs before every frame's
// layout (the per-frame resets and the show and hide of widgets by id are its
// hot path), the whole frame beside it (sleep excluded, the flip presenting on
// the headless host), and start-up from nothing to the main menu. The
// registry holds every widget the screens built so far create, and in the
// "Full" variants also 1,000 buttons standing in for the twelve screens'
// widgets, so that the by-id lookups meet a registry of the size the game
// will have.
#include <benchmark/benchmark.h>

#include <string>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "gui/core/button.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"
#include "rules/schedule.h"
#include "rules/scheduleinternal.h"
#include "ships/setup.h"

namespace {

double fakeClock() {
  static double now = 1000.0;
  now += 0.001;
  if (now >= 86000.0) now = 1000.0;
  return now;
}
void noSleep(int64_t) {}

// The 1,000 buttons of the "Full" variants, all hidden but the first 80.
void standInWidgets() {
  for (int i = 0; i < 1000; ++i) {
    WIDGET_STRUCT_* w = BUTTON_CREATE("screen_widget_" + std::to_string(i), "Widget", (i % 20) * 60,
                                      (i / 20 % 12) * 60, 56, 40, nullptr);
    if (!w) return;
    w->VISIBLE = i < 80 ? -1 : 0;
    GUI_ADDWIDGET(w);
  }
}

void start(bool full) {
  HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
  BACKEND_SETCLOCKSOURCE(fakeClock, noSleep);
  BACKEND_SETFRAMELIMIT(0);
  CLIENTHOOK = CLIENTHOOKS{};
  CLIENTINSTALLSCREENS();
  if (full) CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAPBUTTONS] = standInWidgets;
  CLIENTSTARTUP();
  BACKEND_SETFRAMELIMIT(0);
}

void stop() {
  CLIENTSHUTDOWN();
  BACKEND_SETCLOCKSOURCE(nullptr, nullptr);
  HOST_SELECTWINDOWHOST(nullptr);
}

void BM_FramePrelude(benchmark::State& state) {
  start(state.range(0) != 0);
  for (auto _ : state) {
    CLIENTFRAMEPRELUDE();
    BACKEND_ENDDRAWBATCH();
  }
  state.counters["widgets"] = static_cast<double>(state.range(0) ? 1000 : 0);
  stop();
}
BENCHMARK(BM_FramePrelude)->Arg(0)->Arg(1)->Iterations(10000);

void BM_FrameWithoutSleep(benchmark::State& state) {
  start(state.range(0) != 0);
  for (auto _ : state) CLIENTRUNFRAME();
  stop();
}
BENCHMARK(BM_FrameWithoutSleep)->Arg(0)->Arg(1)->Iterations(1000);

void BM_StartupToMainMenu(benchmark::State& state) {
  for (auto _ : state) {
    start(state.range(0) != 0);
    state.PauseTiming();
    stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One operations frame at 1280 x 720 on a training match with the human ship
// acting: command availability, the command bar, the panels, the GUI render
// and the page upload (sleep excluded; the headless flip presents nothing).
void BM_OperationsFrame(benchmark::State& state) {
  start(false);
  GAMESTATE& g = CLIENT.CLIENTGAMESTATE;
  if (!GAMEINITIALIZETRAINING(g) || !OPERATIONSBEGIN(g.OPERATIONS, g)) {
    state.SkipWithError("the training match did not begin its operations");
    stop();
    return;
  }
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  // The robot ships act first, one command a frame, until the human's turn.
  for (int i = 0; i < 64; ++i) CLIENTRUNFRAME();
  for (auto _ : state) CLIENTRUNFRAME();
  stop();
}
BENCHMARK(BM_OperationsFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
