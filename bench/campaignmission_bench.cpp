// Running campaign mission costs: parsing a full 64-rule mission script
// beside a plain split of the same text into lines and "|" fields; running
// 64 rules against a full 32-event batch; copying the running mission (the
// mission transaction copies it with the match on every command) beside the
// copy of the match it rides with; and the campaign fleet setup of five ships
// with two opponents and three hazards beside the multiplayer fleet of five.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "campaign/missionperformance.h"
#include "campaign/missionruntime.h"
#include "ships/setup_campaignfleet.h"

static std::string fullScript() {
  std::string text = "# a full mission script\n";
  const char* actions[] = {"set_flag|3|1|x", "adjust_counter|4|1|x", "dialogue|0|0|The relay answers on the third band.",
                           "add_marker|0|0|x"};
  for (int i = 0; i < 64; ++i)
    text += "rule." + std::to_string(i) + "|turn_changed|repeat|" + actions[i % 4] + "|counter_at_least|" +
            std::to_string(i % 32) + "|-5\n";
  return text;
}

static void BM_ScriptParse(benchmark::State& state) {
  const std::string text = fullScript();
  auto script = std::make_unique<MISSIONSCRIPT>();
  for (auto _ : state) {
    const int64_t ok = MISSIONSCRIPTPARSE(*script, text);
    if (!ok) state.SkipWithError("the script does not parse");
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScriptParse);

// The peer: only cutting the same text into lines and "|" fields.
static void BM_ScriptSplit(benchmark::State& state) {
  const std::string text = fullScript();
  for (auto _ : state) {
    size_t fields = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      for (size_t at = 0; at <= line.size(); ++fields) {
        const size_t bar = line.find('|', at);
        if (bar == std::string_view::npos) break;
        at = bar + 1;
      }
    }
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScriptSplit);

// 64 repeating rules against 32 events. The markers and the 32-action limit
// are reset each time so that every run does the full work.
static void BM_ScriptRun(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 64; ++i)
    text += "r" + std::to_string(i) + "|turn_changed|repeat|adjust_counter|" + std::to_string(i % 32) + "|1|x|" +
            (i % 2 ? "event_value_at_least|3|0" : "flag_set|1|0") + "\n";
  auto script = std::make_unique<MISSIONSCRIPT>();
  if (!MISSIONSCRIPTPARSE(*script, text)) state.SkipWithError("the script does not parse");
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  for (int i = 0; i < 32; ++i) {
    batch.EVENTS[i].KIND = i == 31 ? 5 : 2;  // the turn change comes last
    batch.EVENTS[i].VALUE1 = i;
  }
  batch.COUNT = 32;
  MISSIONSCRIPTRUNTIME run;
  MISSIONSCRIPTRUNTIMEINITIALIZE(run);
  CAMPAIGNSTATE campaign;
  for (auto _ : state) {
    run.ACTIONSRUN = 0;
    // Half the rules wait on a flag that stays clear, so 32 actions apply.
    const int64_t ok = MISSIONSCRIPTRUN(*script, run, campaign, 2, batch);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_ScriptRun);

static std::unique_ptr<CAMPAIGNMISSIONRUNTIME> fullRuntime() {
  auto runtime = std::make_unique<CAMPAIGNMISSIONRUNTIME>();
  CAMPAIGNMISSIONRESETRUNTIME(*runtime);
  runtime->MISSION = 16;
  runtime->FLEETCOUNT = 3;
  runtime->SITECOUNT = 2;
  runtime->SCENETEXT = "The second relay lights up on the chart, and the escorts turn to meet you.";
  for (int i = 0; i < 4; ++i)
    CAMPAIGNMISSIONSETOBJECTIVE(*runtime, i, "design.order." + std::to_string(i),
                                "Read the instruments at the relay station with the survey vessel.", 6, 3, 4, 0);
  runtime->OBJECTIVECOUNT = 4;
  auto script = std::make_unique<MISSIONSCRIPT>();
  if (MISSIONSCRIPTPARSE(*script, fullScript()) == 0) std::abort();  // a broken fixture is not measured
  MISSIONSCRIPTSHAREDSET(runtime->SCRIPT, *script);
  runtime->SCRIPTSTATE.DIALOGUE = "The relay answers on the third band.";
  return runtime;
}

static void BM_MissionRuntimeCopy(benchmark::State& state) {
  const auto source = fullRuntime();
  auto copy = std::make_unique<CAMPAIGNMISSIONRUNTIME>();
  for (auto _ : state) {
    *copy = *source;
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MissionRuntimeCopy);

// The peer: the copy of a five-ship match that the same transaction takes.
static void BM_GameStateCopy(benchmark::State& state) {
  auto source = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(*source, 5)) state.SkipWithError("no fleet");
  auto copy = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    *copy = *source;
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GameStateCopy);

// A campaign of fixed answers, so that the setup alone is measured.
static int64_t benchValid(int64_t f) { return f >= 0 && f <= 8 ? -1 : 0; }
static int64_t benchDoctrine(int64_t f) { return f; }
static int64_t benchSites(int64_t, int64_t) { return 2; }
static std::string benchFleetName(int64_t, int64_t slot, int64_t) { return "Convoy Ship " + std::to_string(slot); }
static std::string benchContact(int64_t, int64_t, int64_t site) { return site ? "Relay Hub" : "Survey Zone"; }
static int64_t benchDesign(int64_t, int64_t, GAMECAMPAIGNDESIGN& design) {
  design = GAMECAMPAIGNDESIGN{};
  design.OPPONENTCOUNT = 2;
  design.SITES[0] = {"Survey Zone", 400, 240, 1};
  design.OPPONENTS[0] = {"Picket", 640, 200, 10, 2, 1, 1};
  design.OPPONENTS[1] = {"Raider", 720, 320, 12, -1, 3, -1};
  design.ORDERKINDS[0] = 2;
  design.ORDERKINDS[1] = 11;
  return -1;
}

static void BM_CampaignFleetSetup(benchmark::State& state) {
  GAMECAMPAIGNLOOKUPS lookups;
  lookups.FACTIONISVALID = benchValid;
  lookups.FACTIONDOCTRINE = benchDoctrine;
  lookups.MISSIONSITECOUNT = benchSites;
  lookups.FLEETSHIPNAME = benchFleetName;
  lookups.CONTACTNAME = benchContact;
  lookups.MISSIONDESIGN = benchDesign;
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    // Faction 4's mission 17 has three ion nebulae.
    const bool ok = GAMEINITIALIZECAMPAIGNFLEET(*game, 5, 17, 4, true, lookups);
    if (!ok) state.SkipWithError("the campaign fleet setup refused");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_CampaignFleetSetup);

static void BM_MultiplayerFleetSetup(benchmark::State& state) {
  auto game = std::make_unique<GAMESTATE>();
  for (auto _ : state) {
    const bool ok = GAMEINITIALIZEMULTIPLAYERFLEET(*game, 5);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_MultiplayerFleetSetup);
