// Session file costs: encoding and decoding a whole match to and from a
// memory buffer, for a two-ship duel and a full 30-ship match, beside a plain
// memcpy of the same bytes. The goal is save plus load of 30 ships in well
// under a millisecond, so a campaign save or a network snapshot never shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "robots/relationships.h"
#include "ships/session.h"

// A consistent match of `ships` ships, each with its own world object and a
// few energy banks, in energy allocation with ship 0 allocating.
static std::unique_ptr<GAMESTATE> benchMatch(int ships) {
  auto game = std::make_unique<GAMESTATE>();
  GAMESTATE& g = *game;
  for (int i = 0; i < ships; ++i) {
    g.WORLD.OBJECTS[i] = WORLDOBJECT{VDTRUE, 0, 40.0 * i, -25.5 * i, 0, 0};
    char name[32];
    std::snprintf(name, sizeof name, "Ship %d", i);
    g.OBJECTNAME[i].SET(name);
    g.CLASSCHAR[i] = 'K';
    g.TEAM[i] = static_cast<uint8_t>(i % 8);
    g.TOWLOCK[i] = g.TRANSFERLOCK[i] = g.DOCKLOCK[i] = -1;
    g.HAZARDS[i].OWNER = g.HAZARDS[i].SLOT = -1;
    CLONESHIP& s = g.SHIPS[i];
    s.NAME.SET(name);
    s.CLASSCODE.SET("VDC-CRUISER");
    s.CLASSCHAR = 'K';
    s.POSTURE = POSTUREUNALERTED;
    s.WORLDOBJECT = i;
    s.SENSORRADIUS = 750;
    s.MAINPOWER = 20;
    s.ENERGY.TOTAL = 20;
    s.ENERGY.AVAILABLE = 20;
    int64_t* banks[] = {&s.SENSORBANK, &s.IMPULSEBANK, &s.TRANSPORTERBANK, &s.TRACTORBANK, &s.PULSERBANK,
                        &s.DISRUPTORBANK, &s.PLASMABANK, &s.WARPBANK, &s.DEFLECTORBANK, &s.PHOTONBANK, &s.DAMCONBANK};
    for (int64_t* bank : banks) {
      *bank = s.ENERGY.BANKCOUNT;
      s.ENERGY.BANKS[s.ENERGY.BANKCOUNT++] = ENERGYBANK{2, 0, 0};
    }
    s.PLASMABANK = -1;
    s.MASKING.BANK = -1;
    s.DEFLECTORREPAIRINDEX = -1;
    s.MOVEMENT = MOVEMENT{0, 0, -1, -1};
    for (DEVICECONDITION& c : s.CONDITION) c.ROSTERSLOT = -1;
    for (FIRECONTROLRECORD& f : s.FIRECONTROL) f.TARGETCOUNT = ships;
    g.OPERATIONS.ORDER[i] = i;
    g.OPERATIONS.AVAILABLE[i] = VDTRUE;
  }
  for (int t = 0; t < GAMEMAXTEAMS; ++t) g.HAIL[t] = g.CHOICE[t] = -1;
  g.WORLD.COUNT = g.OBJECTCOUNT = g.SHIPCOUNT = g.OPERATIONS.PARTICIPANTCOUNT = ships;
  for (int r = 0; r < GAMEMAXOBJECTS; ++r) g.OPERATIONS.RECORDORDER[r] = r;
  g.OPERATIONS.CURRENTRECORD = -1;
  g.INTERACTIONBYTE = 6;
  return game;
}

static void BM_SessionSave(benchmark::State& state) {
  auto game = benchMatch(static_cast<int>(state.range(0)));
  std::vector<uint8_t> bytes;
  bytes.reserve(SESSIONMAXBYTES);
  if (!SESSIONENCODE(*game, bytes)) state.SkipWithError("the benchmark match is not valid");
  for (auto _ : state) {
    bytes.clear();
    benchmark::DoNotOptimize(SESSIONENCODE(*game, bytes));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SessionSave)->Arg(2)->Arg(30);

static void BM_SessionLoad(benchmark::State& state) {
  auto game = benchMatch(static_cast<int>(state.range(0)));
  std::vector<uint8_t> bytes;
  if (!SESSIONENCODE(*game, bytes)) state.SkipWithError("the benchmark match is not valid");
  auto live = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SESSIONDECODE(*live, bytes.data(), bytes.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SessionLoad)->Arg(2)->Arg(30);

// The floor: copying the same number of bytes.
static void BM_SessionBytesMemcpy(benchmark::State& state) {
  auto game = benchMatch(static_cast<int>(state.range(0)));
  std::vector<uint8_t> bytes;
  SESSIONENCODE(*game, bytes);
  std::vector<uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SessionBytesMemcpy)->Arg(2)->Arg(30);
