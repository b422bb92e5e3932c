// Campaign catalog costs: parsing and checking a full 131,072-byte catalog
// (the largest the loader takes) beside a plain split of the same buffer into
// lines, and the three-source lookups that the briefing and the side panel
// make every frame beside a plain copy of the same records out of the
// catalog. The goal is a parse well under 5 ms, so the one load at start-up
// never shows, and lookups cheap enough for every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "campaign/catalog.h"
#include "support/testcatalog.h"

static std::string fullCatalog() {
  TESTCATALOGOPTIONS options;
  options.PADTO = 131072;
  return TESTCATALOGTEXT(options);
}

static void BM_CatalogParse(benchmark::State& state) {
  const std::string text = fullCatalog();
  auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  for (auto _ : state) {
    const int64_t ok = CAMPAIGNCATALOGLOADBYTES(*catalog, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!ok) state.SkipWithError("the generated catalog does not load");
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CatalogParse);

// The peer: only finding the line ends of the same bytes.
static void BM_CatalogLineSplit(benchmark::State& state) {
  const std::string text = fullCatalog();
  for (auto _ : state) {
    size_t lines = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CatalogLineSplit);

// The production catalog as a first load leaves it, without the file.
static bool installProduction() {
  CAMPAIGNCATALOGRESETFORTESTS();
  const std::string text = TESTCATALOGTEXT();
  if (!CAMPAIGNCATALOGLOADBYTES(PRODUCTIONCATALOG, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    return false;
  PRODUCTIONCATALOGATTEMPTED = -1;
  return true;
}

static void BM_CatalogLookup(benchmark::State& state) {
  if (!installProduction()) state.SkipWithError("the generated catalog does not load");
  CAMPAIGNFACTIONPROFILE profile;
  CAMPAIGNMISSIONDEFINITION definition;
  CAMPAIGNMISSIONDESIGN design;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(3, profile));
    benchmark::DoNotOptimize(CAMPAIGNCATALOGGETPRODUCTIONMISSION(3, 16, definition));
    benchmark::DoNotOptimize(CAMPAIGNCATALOGMISSIONDESIGN(3, 16, design));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CatalogLookup);

// The peer: copying the same three records straight out of the catalog.
static void BM_CatalogRecordCopy(benchmark::State& state) {
  if (!installProduction()) state.SkipWithError("the generated catalog does not load");
  CAMPAIGNFACTIONPROFILE profile;
  CAMPAIGNMISSIONDEFINITION definition;
  CAMPAIGNMISSIONDESIGN design;
  const int64_t slot = CAMPAIGNCATALOGSLOT(3, 16);
  for (auto _ : state) {
    profile = PRODUCTIONCATALOG.PROFILES[3];
    definition = PRODUCTIONCATALOG.MISSIONS[slot];
    design = PRODUCTIONCATALOG.DESIGNS[slot];
    benchmark::DoNotOptimize(&profile);
    benchmark::DoNotOptimize(&definition);
    benchmark::DoNotOptimize(&design);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CatalogRecordCopy);
