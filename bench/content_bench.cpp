// The game's own campaign content: parsing and checking the authored catalog
// (OpenData/campaign_catalog.vdc) beside a plain split of the same bytes into
// lines, and building its heaviest mission (faction 8's mission 16: a
// four-ship fleet, a design with a hidden site, a scene and a recovered
// guard, the longest section of the script bundle with the reveal rule
// appended) beside the copy of the running mission the transaction takes on
// every command. The build runs on every launch, retry and resume, and reads
// the bundle file each time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "campaign/missionsetup.h"

static std::string committed(const char* name) {
  std::ifstream in(std::string(VARDANE_OPENDATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static void BM_CatalogParse(benchmark::State& state) {
  const std::string text = committed("campaign_catalog.vdc");
  auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  for (auto _ : state) {
    const int64_t ok = CAMPAIGNCATALOGLOADBYTES(*catalog, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!ok) state.SkipWithError("the authored catalog does not load");
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CatalogParse);

// The peer: only finding the line ends of the same bytes.
static void BM_CatalogLineSplit(benchmark::State& state) {
  const std::string text = committed("campaign_catalog.vdc");
  for (auto _ : state) {
    size_t lines = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CatalogLineSplit);

static std::filesystem::path scratchFolder() {
  return std::filesystem::temp_directory_path() / ("vardane_content_bench." + std::to_string(::getpid()));
}

static void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(scratchFolder(), ignored);
}

// The authored files laid out where the game reads them, in a scratch folder
// of the benchmark's own that becomes the working directory; it is removed
// at exit.
static bool installContent() {
  const std::filesystem::path folder = scratchFolder();
  static const bool cleanup = std::atexit(removeScratchFolder) == 0;
  (void)cleanup;
  std::error_code failed;
  std::filesystem::create_directories(folder / "OpenData", failed);
  std::filesystem::current_path(folder, failed);
  if (failed) return false;
  for (const char* name : {"campaign_catalog.vdc", "campaign_scripts.vds"}) {
    const std::string bytes = committed(name);
    std::ofstream out(std::string("OpenData/") + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !out) return false;
  }
  CAMPAIGNCATALOGRESETFORTESTS();
  return CAMPAIGNCATALOGENSUREPRODUCTION() != 0;
}

constexpr int64_t HEAVIESTFACTION = 8;
constexpr int64_t HEAVIESTMISSION = 16;

static void BM_MissionBuild(benchmark::State& state) {
  if (!installContent()) state.SkipWithError("the authored content cannot be installed");
  CAMPAIGNSTATE campaign;
  if (!CAMPAIGNINITIALIZE(campaign, "Bench", HEAVIESTFACTION)) state.SkipWithError("no campaign");
  campaign.CURRENTMISSION = HEAVIESTMISSION;
  campaign.CHECKPOINTMISSION = HEAVIESTMISSION;
  auto runtime = std::make_unique<CAMPAIGNMISSIONRUNTIME>();
  for (auto _ : state) {
    if (!CAMPAIGNMISSIONINITIALIZE(*runtime, campaign, HEAVIESTMISSION)) state.SkipWithError("the build refuses");
    benchmark::DoNotOptimize(runtime.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MissionBuild);

// The peer: a copy of the same built mission.
static void BM_MissionBuiltCopy(benchmark::State& state) {
  if (!installContent()) state.SkipWithError("the authored content cannot be installed");
  CAMPAIGNSTATE campaign;
  if (!CAMPAIGNINITIALIZE(campaign, "Bench", HEAVIESTFACTION)) state.SkipWithError("no campaign");
  campaign.CURRENTMISSION = HEAVIESTMISSION;
  campaign.CHECKPOINTMISSION = HEAVIESTMISSION;
  auto source = std::make_unique<CAMPAIGNMISSIONRUNTIME>();
  if (!CAMPAIGNMISSIONINITIALIZE(*source, campaign, HEAVIESTMISSION)) state.SkipWithError("the build refuses");
  auto copy = std::make_unique<CAMPAIGNMISSIONRUNTIME>();
  for (auto _ : state) {
    *copy = *source;
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MissionBuiltCopy);
