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
#include "client/screens/energyscreen.h"
#include "client/screens/energywidgets.h"
#include "rules/rules.h"
#include "support/match_builder.h"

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

// One energy screen frame (its presentation and its input, no press) for a
// ship with all twelve banks: about 80 captions, 24 trial steps on pool
// copies, the layout cached after the first frame. /0 at 1280 x 720, /1 on
// the paged phone table (380 x 430).
void BM_EnergyFrame(benchmark::State& state) {
  const bool phone = state.range(0) != 0;
  start(false);
  auto game = FIXTUREMATCH();
  const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 100, "Kestrel");
  CLONESHIP& kestrel = game->SHIPS[ship];
  kestrel.PLASMABANK = ENERGYADDDEVICE(kestrel.ENERGY, 3);
  kestrel.MASKING.BANK = ENERGYADDDEVICE(kestrel.ENERGY, 2);
  FIXTUREBEGINOPERATIONS(*game);
  CLIENT.CLIENTGAMESTATE = *game;
  CLIENT.CLIENTGAMESTATE.PHASE = 0;
  CLIENT.CLIENTGAMESTATE.ALLOCATINGSHIP = ship;
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
  CLIENT.FRAME.ENERGYPHONELAYOUT = phone ? -1 : 0;
  CLIENT.FRAME.ENERGYCOMPACTLAYOUT = phone ? -1 : 0;
  ZIBGUI_NAV_LOGICAL_W = phone ? 380 : 1280;
  ZIBGUI_NAV_LOGICAL_H = phone ? 430 : 720;
  for (auto _ : state) {
    CLIENTENERGYSCREENPRESENT();
    CLIENTENERGYSCREENINPUT();
  }
  stop();
}
BENCHMARK(BM_EnergyFrame)->Arg(0)->Arg(1);

}  // namespace
