// The lobby screen: its layout forced in each of the three modes, beside the
// unchanged frame's presentation that finds nothing to place (it should cost
// next to nothing); and the lobby payload's encode and decode beside a plain
// copy of its 143 bytes. The whole program's screens and widgets are made, on
// the headless host, so the by-name placements meet a registry of the game's
// size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "benchclient.h"
#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/screens/lobby.h"
#include "client/screens/lobbylayout.h"
#include "gui/core/widget.h"
#include "multiplayer/lobby.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"

namespace {

void start() {
  BENCHCLIENTINSTALL();
  CLIENTSTARTUP();
  CLIENT.CURRENTSCREEN = SCREENMULTIPLAYERLOBBY;
  SETMULTIPLAYERWIDGETSACTIVE(true);
}

void stop() { BENCHCLIENTSTOP(); }

// Canvas sizes of each mode's design.
constexpr int64_t CANVAS[3][2] = {{750, 422}, {380, 500}, {600, 340}};

void setCanvas(int64_t mode) {
  ZIBGUI_NAV_LOGICAL_W = CANVAS[mode][0];
  ZIBGUI_NAV_LOGICAL_H = CANVAS[mode][1];
}

void BM_LobbyLayout(benchmark::State& state) {
  start();
  const int64_t mode = state.range(0);
  setCanvas(mode);
  int64_t size = 0;
  for (auto _ : state) {
    int64_t first = -1;
    benchmark::DoNotOptimize(CLIENTLAYOUTMULTIPLAYERLOBBY(mode, first, size));
  }
  stop();
}
BENCHMARK(BM_LobbyLayout)->Arg(CLIENTLAYOUTDESKTOP)->Arg(CLIENTLAYOUTPHONE)->Arg(CLIENTLAYOUTSHORT)
    ->Unit(benchmark::kMicrosecond);

// The layout that finds canvas, mode and page unchanged; the counter says
// whether it placed anything (it must not).
void BM_LobbyFrame(benchmark::State& state) {
  start();
  const int64_t mode = state.range(0);
  setCanvas(mode);
  int64_t first = -1, size = 0;
  CLIENTLAYOUTMULTIPLAYERLOBBY(mode, first, size);
  int64_t placed = 0;
  for (auto _ : state) placed += CLIENTLAYOUTMULTIPLAYERLOBBY(mode, first, size) ? 1 : 0;
  state.counters["placed"] = static_cast<double>(placed);
  stop();
}
BENCHMARK(BM_LobbyFrame)->Arg(CLIENTLAYOUTDESKTOP)->Arg(CLIENTLAYOUTPHONE)->Arg(CLIENTLAYOUTSHORT);

MULTIPLAYERLOBBYSTATE sampleLobby() {
  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  for (int64_t i = 0; i < 8; ++i)
    (void)MULTIPLAYERLOBBYSETSLOT(lobby, i, i % 2 == 0 ? MULTIPLAYERLOBBYHUMAN : MULTIPLAYERLOBBYCPU, i % 9, -1, -1, i);
  return lobby;
}

void BM_LobbyPayload(benchmark::State& state) {
  const MULTIPLAYERLOBBYSTATE lobby = sampleLobby();
  MULTIPLAYERLOBBYSTATE decoded;
  std::vector<uint8_t> payload;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MULTIPLAYERLOBBYENCODE(lobby, payload));
    benchmark::DoNotOptimize(MULTIPLAYERLOBBYDECODE(payload, decoded));
  }
}
BENCHMARK(BM_LobbyPayload);

// The peer: the payload's bytes copied once each way, no field checked.
void BM_LobbyPayloadMemcpy(benchmark::State& state) {
  std::vector<uint8_t> payload;
  if (!MULTIPLAYERLOBBYENCODE(sampleLobby(), payload)) state.SkipWithError("the sample lobby did not encode");
  std::vector<uint8_t> there(payload.size()), back(payload.size());
  for (auto _ : state) {
    std::memcpy(there.data(), payload.data(), payload.size());
    benchmark::ClobberMemory();
    std::memcpy(back.data(), there.data(), there.size());
    benchmark::DoNotOptimize(back.data());
  }
}
BENCHMARK(BM_LobbyPayloadMemcpy);

}  // namespace
