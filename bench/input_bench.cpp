// The input snapshot's cost per frame: with 512 events waiting (the most one
// snapshot takes) from a host that only hands out events, beside an idle
// frame, and the same 512 events pushed through SDL under its dummy driver.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/input.h"
#include "platform/inputhost.h"

namespace {

constexpr int EVENTS = 512;
INPUTHOSTEVENT QUEUE[EVENTS];
// Index of the next event to hand out. At EVENTS the queue counts as spent, so setting it back to
// 0 replays the same array without refilling it.
int NEXT = EVENTS;

// A mix of what a busy frame brings: motion, drags, clicks, keys and wheel.
void fillqueue() {
  for (int i = 0; i < EVENTS; ++i) {
    switch (i % 8) {
      case 0: QUEUE[i] = {INPUTEVENT_POINTERMOVED, i % 1280, i % 720}; break;
      case 1: QUEUE[i] = {INPUTEVENT_BUTTONPRESSED, 1, 0}; break;
      case 2: QUEUE[i] = {INPUTEVENT_POINTERMOVED, (i + 3) % 1280, (i + 5) % 720}; break;
      case 3: QUEUE[i] = {INPUTEVENT_BUTTONRELEASED, 1, 0}; break;
      case 4: QUEUE[i] = {INPUTEVENT_KEYPRESS, 30 + i % 10, 'a'}; break;
      // i - 1 is the index of the press just before, so the release names the same key: the press
      // at i = 12 gives 30 + 2 = 32, and the release at i = 13 also gives 32.
      case 5: QUEUE[i] = {INPUTEVENT_KEYRELEASE, 30 + (i - 1) % 10, 0}; break;
      case 6: QUEUE[i] = {INPUTEVENT_WHEEL, 0, 0}; break;
      default: QUEUE[i] = {INPUTEVENT_NONE, 0, 0}; break;
    }
  }
}

const INPUTHOST BENCHHOST{
    [] { return int64_t{-1}; },
    [](INPUTHOSTEVENT* out) -> int64_t {
      // Zero reports an empty queue and -1 a delivered event; the check also keeps the read inside
      // QUEUE.
      if (NEXT >= EVENTS) return 0;
      *out = QUEUE[NEXT++];
      return -1;
    },
    [](INPUTHOSTPOINTER* out) -> int64_t {
      *out = INPUTHOSTPOINTER{100, 100, 0, 0};
      return -1;
    },
    [](int64_t* w, int64_t* h) {
      *w = 1280;
      *h = 720;
    },
    [] { return int64_t{0}; },
    [](int64_t, int64_t*, int64_t*, int64_t*) -> int64_t { return 0; },
    [](int64_t, INPUTHOSTPAD*) -> int64_t { return 0; },
    [](char*) -> int64_t { return 0; },
    [](int64_t) -> int64_t { return 0; },
    [] { return 1000.0; },
};

void BM_InputUpdate(benchmark::State& state) {
  fillqueue();
  INPUT_SETHOST(&BENCHHOST);
  INPUT_LIVEFORTEST();
  for (auto _ : state) {
    // Rewound every iteration, or later ones would find the queue spent and time an idle frame.
    NEXT = 0;
    INPUT_UPDATE();
    benchmark::DoNotOptimize(INPUT_MOUSEX());
  }
  state.SetItemsProcessed(state.iterations() * EVENTS);
  INPUT_SETHOST(nullptr);
}
BENCHMARK(BM_InputUpdate);

void BM_InputUpdateIdle(benchmark::State& state) {
  INPUT_SETHOST(&BENCHHOST);
  INPUT_LIVEFORTEST();
  // Once is enough: the host moves NEXT only while it is below EVENTS, so every frame here finds
  // no event.
  NEXT = EVENTS;
  for (auto _ : state) {
    INPUT_UPDATE();
    benchmark::DoNotOptimize(INPUT_MOUSEX());
  }
  INPUT_SETHOST(nullptr);
}
BENCHMARK(BM_InputUpdateIdle);

void BM_InputUpdateSdl(benchmark::State& state) {
  // Set before the video subsystem starts, because SDL picks its driver then; the dummy driver
  // needs no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("SDL video did not start");
    return;
  }
  INPUT_SETHOST(nullptr);
  INPUT_SDLHOSTRESET();
  INPUT_LIVEFORTEST();
  SDL_Event e{};
  for (auto _ : state) {
    // The refill stays off the clock, so only the update that drains SDL's queue is timed.
    state.PauseTiming();
    for (int i = 0; i < EVENTS; ++i) {
      e = SDL_Event{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = i;
      e.motion.y = i / 2;
      // SDL copies the event into its own queue, so e can be reused at once. The last of the 512
      // carries x = 511, y = 255.
      SDL_PushEvent(&e);
    }
    state.ResumeTiming();
    INPUT_UPDATE();
    benchmark::DoNotOptimize(INPUT_MOUSEX());
  }
  state.SetItemsProcessed(state.iterations() * EVENTS);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_InputUpdateSdl);

}  // namespace
