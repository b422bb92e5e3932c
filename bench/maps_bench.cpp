// Map files: the parse beside the bare hash pass over the same bytes, the
// catalog load beside reading its 512 files whole, and the save beside a
// bare crash-safe write of the same bytes; a mission export (its scratch
// campaign match, the standalone record and the save) beside the save of the
// map it writes; the inspection transform built
// for a world of 30 objects and every object projected through it. Files go to a fresh folder in the
// build tree's scratch folder (the file system the tests use).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "benchfolder.h"
#include "common/atomicfile.h"
#include "maps/mapcatalog.h"
#include "maps/mapfixture.h"
#include "maps/mapinspection.h"
#include "maps/maploader.h"
#include "maps/mapwriter.h"
#include "maps/missionexport.h"
#include "rules/rules.h"
#include "support/testbundle.h"
#include "support/testcatalog.h"

namespace {


BENCHFOLDER& folder() {
  static BENCHFOLDER f("maps-bench");
  return f;
}

// The fixture map as version 2, its trailing text filling the file to 65,536 bytes.
std::unique_ptr<VARDANEMAPSTATE> largestMap() {
  auto map = MAPFIXTURE();
  map->VERSION = 2;
  map->TRAILINGTEXT.assign(65536 - (110 + 66 * 4), 'm');
  return map;
}

void BM_MapParse(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*largestMap());
  auto map = std::make_unique<VARDANEMAPSTATE>();
  for (auto _ : state) {
    if (!VARDANEMAPPARSE(*map, bytes)) {
      state.SkipWithError("the map does not parse");
      break;
    }
    benchmark::DoNotOptimize(map->HASH);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MapParse);

void BM_MapParseHashOnly(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*largestMap());
  for (auto _ : state) benchmark::DoNotOptimize(VARDANEMAPHASH(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MapParseHashOnly);

// 512 valid maps in OpenData/maps inside the bench folder; the current
// directory is that folder while the catalog benchmarks run.
bool catalogFolder() {
  static bool ready = [] {
    if (folder().path.empty()) return false;
    const std::filesystem::path maps = folder().path / "catalog" / "OpenData" / "maps";
    std::filesystem::create_directories(maps);
    for (int i = 0; i < 512; ++i) {
      auto map = MAPFIXTURE();
      map->NAME = "MAP " + std::to_string(i);
      const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*map);
      if (!ATOMICFILEWRITEWITH((maps / ("M" + std::to_string(i) + ".VDM")).string(), bytes.data(), bytes.size(),
                               ATOMICFILEOPTIONS{false}))
        return false;
    }
    return true;
  }();
  return ready && ::chdir((folder().path / "catalog").c_str()) == 0;
}

void BM_MapCatalogLoad(benchmark::State& state) {
  if (!catalogFolder()) {
    state.SkipWithError("the map folder could not be made");
    return;
  }
  auto catalog = std::make_unique<VARDANEMAPCATALOG>();
  for (auto _ : state) {
    if (VARDANEMAPCATALOGLOAD(*catalog) != 512) {
      state.SkipWithError("the catalog did not list 512 maps");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 512);
}
BENCHMARK(BM_MapCatalogLoad)->Unit(benchmark::kMillisecond);

// The same directory listed and every file read whole, nothing parsed.
void BM_MapCatalogReadOnly(benchmark::State& state) {
  if (!catalogFolder()) {
    state.SkipWithError("the map folder could not be made");
    return;
  }
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    int64_t read = 0;
    DIR* directory = ::opendir("OpenData/maps");
    while (const dirent* entry = ::readdir(directory)) {
      if (entry->d_name[0] == '.') continue;
      if (ATOMICFILEREAD(std::string("OpenData/maps/") + entry->d_name, 65536, bytes)) ++read;
    }
    ::closedir(directory);
    if (read != 512) {
      state.SkipWithError("not every map file was read");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 512);
}
BENCHMARK(BM_MapCatalogReadOnly)->Unit(benchmark::kMillisecond);

void BM_MapSave(benchmark::State& state) {
  if (folder().path.empty()) {
    state.SkipWithError("no bench folder");
    return;
  }
  const std::string path = (folder().path / "SAVE.VDM").string();
  auto map = MAPFIXTURE();
  for (auto _ : state) {
    if (!VARDANEMAPSAVE(*map, path)) {
      state.SkipWithError("the map was not saved");
      break;
    }
  }
}
BENCHMARK(BM_MapSave)->Unit(benchmark::kMicrosecond);

// The same bytes through the bare crash-safe write (backup kept, fsync).
void BM_MapSaveBareWrite(benchmark::State& state) {
  if (folder().path.empty()) {
    state.SkipWithError("no bench folder");
    return;
  }
  const std::string path = (folder().path / "BARE.VDM").string();
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES();
  for (auto _ : state) {
    if (!ATOMICFILEWRITE(path, bytes.data(), bytes.size())) {
      state.SkipWithError("the bytes were not written");
      break;
    }
  }
}
BENCHMARK(BM_MapSaveBareWrite)->Unit(benchmark::kMicrosecond);

// The content paths are relative to the working folder: the export runs in
// the bench folder, with the test catalog and script bundle laid out there.
struct ExportFolder {
  std::filesystem::path previous;
  bool ready = false;
  ExportFolder() {
    std::error_code error;
    previous = std::filesystem::current_path(error);
    if (folder().path.empty() || error) return;
    std::filesystem::current_path(folder().path, error);
    if (error) return;
    std::filesystem::create_directories(CONTENTLIBRARYOPENMAPDIRECTORY(), error);
    const std::string catalog = TESTCATALOGTEXT(), bundle = TESTBUNDLETEXT();
    ready = !error &&
            ATOMICFILEWRITE(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), reinterpret_cast<const uint8_t*>(catalog.data()),
                            catalog.size()) &&
            ATOMICFILEWRITE(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), reinterpret_cast<const uint8_t*>(bundle.data()),
                            bundle.size());
    CAMPAIGNCATALOGRESETFORTESTS();
  }
  ~ExportFolder() {
    std::error_code error;
    std::filesystem::current_path(previous, error);
    CAMPAIGNCATALOGRESETFORTESTS();
  }
};

// Faction 2's mission 5 with its design, as the campaign editor exports it.
void BM_MissionExport(benchmark::State& state) {
  ExportFolder here;
  if (!here.ready) {
    state.SkipWithError("no export folder");
    return;
  }
  std::string fileName;
  for (auto _ : state) {
    if (!CAMPAIGNMISSIONEXPORTMAP(2, 5, 1, "Mission 2-5", "Briefing 2-5", fileName, VDTRUE)) {
      state.SkipWithError("the mission was not exported");
      break;
    }
  }
}
BENCHMARK(BM_MissionExport)->Unit(benchmark::kMicrosecond);

// The peer: saving the map that export writes, built once.
void BM_MissionExportSaveOnly(benchmark::State& state) {
  ExportFolder here;
  if (!here.ready) {
    state.SkipWithError("no export folder");
    return;
  }
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  if (!CAMPAIGNMISSIONBUILDEXPORT(2, 5, 1, "Mission 2-5", "Briefing 2-5", fileName, *map, VDTRUE)) {
    state.SkipWithError("the mission was not built");
    return;
  }
  const std::string path = CONTENTLIBRARYOPENMAPPATH(fileName);
  for (auto _ : state) {
    if (!VARDANEMAPSAVE(*map, path)) {
      state.SkipWithError("the map was not saved");
      break;
    }
  }
}
BENCHMARK(BM_MissionExportSaveOnly)->Unit(benchmark::kMicrosecond);

// One frame of the inspection screen's geometry: fit 30 objects (nebulae
// among them, widened by their radii) and project each.
void BM_InspectionTransform(benchmark::State& state) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  for (int64_t i = 0; i < SCENARIOMAXOBJECTS; ++i) {
    WORLDOBJECT o;
    // Every kind in turn, a corrosive nebula in the projectile's place.
    o.KIND = i % 12 == 2 ? WORLDKIND_CORROSIVENEBULA : WORLDKINDLIST[i % 12];
    o.X = static_cast<double>(37 * i % 640);
    o.Y = static_cast<double>(53 * i % 305);
    if (WORLDADDOBJECT(world->WORLD, o) != i) {
      state.SkipWithError("the world was not built");
      return;
    }
    world->OBJECTCOUNT += 1;
  }
  for (auto _ : state) {
    SCENARIOMAPINSPECTIONTRANSFORM t;
    if (!SCENARIOMAPINSPECTIONBUILDTRANSFORM(*world, false, 0, 0, 1280, 720, SCENARIOMAPINSPECTIONMARGIN, t)) {
      state.SkipWithError("no transform");
      break;
    }
    int64_t inside = 0;
    for (int64_t i = 0; i < world->OBJECTCOUNT; ++i) {
      int64_t x = 0, y = 0;
      inside += SCENARIOMAPINSPECTIONPROJECT(t, world->WORLD.OBJECTS[i].X, world->WORLD.OBJECTS[i].Y, x, y) ? 1 : 0;
      benchmark::DoNotOptimize(x);
    }
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_InspectionTransform);

}  // namespace
