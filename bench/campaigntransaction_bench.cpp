// The running mission's costs per command: building the heaviest mission of
// the test catalog (doctrine, difficulty, design and the script bundle read
// from disk), applying a typical 8-event batch to a mission in play, and the
// campaign transaction on its three paths (the routine hand-off on the live
// records, the copy path with a script request, the hazard turn) beside the
// match copy the copy paths pay for (BM_CampaignMatchCopy).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchfolder.h"
#include "campaign/campaignfleet.h"
#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "campaign/missionbridge.h"
#include "campaign/missionevents.h"
#include "campaign/missionsetup.h"
#include "support/match_builder.h"
#include "support/testbundle.h"
#include "support/testcatalog.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A scratch folder holding the test catalog and bundle, made the working
// folder once for the whole program and removed when it ends.
bool installContent() {
  static BENCHFOLDER folder("campaigntransaction-bench");
  static const bool installed = [] {
    if (folder.path.empty() || chdir(folder.path.c_str()) != 0) return false;
    writeFile(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), TESTCATALOGTEXT());
    writeFile(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), TESTBUNDLETEXT());
    return true;
  }();
  return installed;
}

struct Playing {
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
  bool start(int64_t faction, int64_t mission) {
    if (!installContent()) return false;
    state = CAMPAIGNSTATE{};
    state.FACTION = faction;
    state.CALLSIGN = "Bench";
    state.CURRENTMISSION = mission;
    if (CAMPAIGNMISSIONINITIALIZE(runtime, state, mission) == 0) return false;
    if (!GAMEINITIALIZECAMPAIGNFLEET(*match, runtime.FLEETCOUNT, mission, faction, true)) return false;
    if (!FIXTUREBEGINOPERATIONS(*match)) return false;
    GAMEEVENTBATCH batch;
    return CAMPAIGNMISSIONSTART(runtime, state, batch) != 0;
  }
};

GAMEEVENTBATCH typicalBatch() {
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  const int64_t kinds[8] = {2, 6, 17, 18, 27, 29, 27, 1};
  for (int64_t kind : kinds) {
    GAMEEVENT& e = batch.EVENTS[batch.COUNT++];
    e.KIND = kind;
    e.SHIP = 0;
    e.TARGET = -1;
    e.VALUE2 = 10;
  }
  return batch;
}

}  // namespace

// Faction 8 (combined doctrine, tier 9) at mission 23: the largest fleet,
// four objectives, the finale workload and the wording.
static void BM_MissionBuild(benchmark::State& state) {
  Playing p;
  if (!p.start(8, 23)) state.SkipWithError("no mission");
  for (auto _ : state) {
    const int64_t ok = CAMPAIGNMISSIONINITIALIZE(p.runtime, p.state, 23);
    if (ok == 0) state.SkipWithError("the build failed");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_MissionBuild);

static void BM_ApplyEvents(benchmark::State& state) {
  Playing p;
  if (!p.start(3, 12)) state.SkipWithError("no mission");
  const GAMEEVENTBATCH typical = typicalBatch();
  for (auto _ : state) {
    CAMPAIGNMISSIONRUNTIME runtime = p.runtime;
    CAMPAIGNSTATE campaign = p.state;
    GAMEEVENTBATCH batch = typical;
    const int64_t ok = CAMPAIGNMISSIONAPPLYEVENTS(runtime, campaign, batch, p.match.get());
    if (ok == 0) state.SkipWithError("refused");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_ApplyEvents);

// Arg 0: routine hand-off; 1: copy path with a queued activation; 2: the
// hazard turn (mission 11's hold-through-hits objective open).
static void BM_CampaignTransaction(benchmark::State& state) {
  const int64_t path = state.range(0);
  Playing p;
  if (!p.start(0, path == 2 ? 11 : 12)) state.SkipWithError("no mission");
  GAMEEVENTBATCH typical;
  GAMEEVENTBATCHINITIALIZE(typical);
  typical.EVENTS[typical.COUNT++].KIND = path == 2 ? 5 : 1;
  typical.EVENTS[typical.COUNT++].KIND = path == 0 ? 3 : 17;
  if (path == 2) p.state.OBJECTIVES[1] = 1;  // the hits objective is open
  auto match = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    state.PauseTiming();
    CAMPAIGNMISSIONRUNTIME runtime = p.runtime;
    CAMPAIGNSTATE campaign = p.state;
    *match = *p.match;
    GAMEEVENTBATCH batch = typical;
    if (path == 1) {
      MISSIONSCRIPTOBJECTREQUEST& r = runtime.SCRIPTSTATE.OBJECTREQUESTS[0];
      r = {MISSIONACTIONACTIVATEOBJECT, runtime.FLEETCOUNT, 0, 0, ""};
      runtime.SCRIPTSTATE.OBJECTREQUESTCOUNT = 1;
    }
    state.ResumeTiming();
    const int64_t ok = CAMPAIGNMISSIONAPPLYEVENTSTOGAME(runtime, campaign, *match, batch);
    if (ok == 0) state.SkipWithError("refused");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_CampaignTransaction)->Arg(0)->Arg(1)->Arg(2);

// The peer of the copy paths: one copy of the same campaign match.
static void BM_CampaignMatchCopy(benchmark::State& state) {
  Playing p;
  if (!p.start(0, 12)) state.SkipWithError("no mission");
  auto copy = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    *copy = *p.match;
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CampaignMatchCopy);
