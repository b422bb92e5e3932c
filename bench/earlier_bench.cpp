// The earlier game's files: a 30-object scenario loaded into a world (every
// record read opens the file again, so the opens are counted) beside the
// same bytes loaded from memory and beside reading the file once whole; the
// scenario catalog over 128 generated scenarios of 30 objects; the palette
// over its ship files. Files go to a fresh folder in the build tree's
// scratch folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "common/atomicfile.h"
#include "maps/clonepalette.h"
#include "maps/earlierfile.h"
#include "maps/earlierscenario.h"
#include "maps/scenariocatalog.h"
#include "support/earliergame.h"

namespace {


// A Data folder of its own for each set, entered while the benchmark runs.
bool enter(const std::string& set, const std::vector<EARLIERGAMEFIXTURE>& files) {
  static BENCHFOLDER folder("earlier-bench");
  if (folder.path.empty()) return false;
  const std::filesystem::path root = folder.path / set;
  std::string error;
  if (!std::filesystem::exists(root / "Data") && !EARLIERGAMEFIXTUREWRITE((root / "Data").string(), files, error))
    return false;
  return ::chdir(root.c_str()) == 0;
}

// Thirty warships of five classes, spread over the map.
EARLIERGAMESCENARIO thirtyObjects(int seed) {
  static const char* const classes[] = {"FBB", "KBB", "RCL", "FCA", "KFF"};
  EARLIERGAMESCENARIO s;
  s.DESCRIPTION = "Thirty ships " + std::to_string(seed);
  s.COUNT = 30;
  for (int i = 0; i < 30; ++i) {
    const char* c = classes[(i + seed) % 5];
    s.SLOTS[i] = EARLIERGAMERECORDMAKE("Ship " + std::to_string(i), c[0], c + 1, static_cast<uint16_t>(100 * i),
                                       static_cast<uint16_t>(50 * i));
    s.SLOTS[i].PROFILE = EARLIERGAMEPROFILEMAKE(i);
  }
  return s;
}

std::vector<uint8_t> scenarioBytes() {
  std::vector<uint8_t> bytes;
  if (!EARLIERGAMESCENARIOBYTES(thirtyObjects(0), bytes)) bytes.clear();
  return bytes;
}

int64_t opens = 0;
bool (*realOpen)(const std::string&, EARLIERFILE&) = nullptr;
bool countingOpen(const std::string& path, EARLIERFILE& file) {
  ++opens;
  return realOpen(path, file);
}

void BM_ScenarioWorldLoad(benchmark::State& state) {
  if (!enter("world", {{"THIRTY.MV", "", scenarioBytes()}})) {
    state.SkipWithError("the scenario could not be written");
    return;
  }
  EARLIERFILESETSOURCE(nullptr);
  realOpen = EARLIERFILESERVICE.OPEN;
  EARLIERFILESERVICE.OPEN = countingOpen;
  opens = 0;
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  for (auto _ : state) {
    if (!SCENARIOWORLDLOAD(*world, "THIRTY.MV")) {
      state.SkipWithError("the scenario does not load");
      break;
    }
  }
  state.counters["opens"] = benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
  EARLIERFILESETSOURCE(nullptr);
}
BENCHMARK(BM_ScenarioWorldLoad)->Unit(benchmark::kMicrosecond);

// The same load with the bytes in memory: what the reopening costs.
void BM_ScenarioWorldLoadFromMemory(benchmark::State& state) {
  const std::vector<uint8_t> bytes = scenarioBytes();
  EARLIERFILEUSEMEMORY(bytes.data(), bytes.size());
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  for (auto _ : state) {
    if (!SCENARIOWORLDLOAD(*world, "THIRTY.MV")) {
      state.SkipWithError("the scenario does not load");
      break;
    }
  }
  EARLIERFILESETSOURCE(nullptr);
}
BENCHMARK(BM_ScenarioWorldLoadFromMemory)->Unit(benchmark::kMicrosecond);

// The file read once whole, nothing decoded.
void BM_ScenarioFileReadWhole(benchmark::State& state) {
  if (!enter("world", {{"THIRTY.MV", "", scenarioBytes()}})) {
    state.SkipWithError("the scenario could not be written");
    return;
  }
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    if (!ATOMICFILEREAD("Data/THIRTY.MV", 1 << 16, bytes)) {
      state.SkipWithError("the scenario does not read");
      break;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ScenarioFileReadWhole)->Unit(benchmark::kMicrosecond);

void BM_ScenarioCatalogLoad(benchmark::State& state) {
  std::vector<EARLIERGAMEFIXTURE> files;
  for (int k = 0; k < 128; ++k) {
    files.push_back({"S" + std::to_string(1000 + k) + ".MV", "", {}});
    if (!EARLIERGAMESCENARIOBYTES(thirtyObjects(k), files.back().BYTES)) files.back().BYTES.clear();
  }
  if (!enter("catalog", files)) {
    state.SkipWithError("the scenarios could not be written");
    return;
  }
  EARLIERFILESETSOURCE(nullptr);
  auto catalog = std::make_unique<SCENARIOCATALOG>();
  for (auto _ : state) {
    if (SCENARIOCATALOGLOAD(*catalog, "Data/*.MV") == 0 || catalog->COUNT != 128) {
      state.SkipWithError("the catalog did not list 128 scenarios");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 128);
}
BENCHMARK(BM_ScenarioCatalogLoad)->Unit(benchmark::kMillisecond);

// Every class the built-in definitions know and every code that needs none:
// 28 distinct entries, the most a valid palette of this program holds. The
// argument 32 adds four files of classes already there, named to sort last,
// so every one of the 32 files is read before the duplicate refuses the
// palette.
void BM_PaletteLoad(benchmark::State& state) {
  static const char* const codes[] = {"BCU", "CML", "CMS", "FBB", "FCA", "FCX", "FDD", "FFF", "FSB", "FXX",
                                      "KBB", "KBC", "KCL", "KFF", "KSB", "OCL", "OFF", "RBC", "RCL", "RFF",
                                      "RSB", "ZCS", "ZFF", "XA",  "FP",  "XP",  "KP",  "XN"};
  const int64_t count = state.range(0);
  std::vector<EARLIERGAMEFIXTURE> files;
  for (int64_t k = 0; k < count; ++k) {
    const char* c = codes[k % 28];
    EARLIERGAMEFIXTURE f{(k < 28 ? "A" : "Z") + std::to_string(100 + k) + ".SHP", "", {}};
    if (!EARLIERGAMESHIPBYTES(EARLIERGAMERECORDMAKE("Class", c[0], c + 1, 0, 0), f.BYTES)) f.BYTES.clear();
    files.push_back(f);
  }
  if (!enter("palette" + std::to_string(count), files)) {
    state.SkipWithError("the ship files could not be written");
    return;
  }
  EARLIERFILESETSOURCE(nullptr);
  auto palette = std::make_unique<CLONESCENARIOPALETTE>();
  for (auto _ : state) {
    const bool built = CLONESCENARIOPALETTELOADORIGINAL(*palette);
    if (built != (count <= 28)) {
      state.SkipWithError("the palette did not build as expected");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_PaletteLoad)->Arg(28)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
