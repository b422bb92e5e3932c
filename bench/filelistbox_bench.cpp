// Refreshing a file list of a 4,096-file folder: the listing, the matcher,
// the sort and the list box filled. Beside it the list's sort alone, plain
// std::stable_sort on the same keys, and the insertion sort whose order the
// list's sort keeps (names in the host's order, some 4 million comparisons);
// the three orders are checked to be the same.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ascii.h"
#include "gui/extra/filesystemlistbox.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/standardkinds.h"
#include "platform/files.h"

namespace {

// A list box needs the library's registry, not a display.
void startLibrary() {
  GUI_RESETFORTEST();
  STANDARDWIDGETS_REGISTERKINDS();
}

// Mixed-case names in no particular order, some equal but for case.
std::string fileName(int64_t k) {
  const uint64_t h = static_cast<uint64_t>(k) * 2654435761u % 1000003u;
  std::string name = (k % 3 == 0 ? "Report_" : k % 3 == 1 ? "report_" : "SHIP_") + std::to_string(h);
  return name + (k % 2 ? ".txt" : ".TXT");
}

std::vector<std::string> listed();

// A scratch folder of 4,096 files, made once per run and removed at exit;
// its path is never freed, so that the clean-up can still read it.
const std::string& folder() {
  static const std::string* path = [] {
    char templ[] = "/tmp/vardane_filelist_XXXXXX";
    if (mkdtemp(templ) == nullptr) std::abort();
    auto* p = new std::string(templ);
    for (int64_t k = 0; k < 4096; ++k) std::ofstream(*p + "/" + fileName(k));
    std::atexit([] {
      for (const std::string& n : listed()) std::remove((folder() + "/" + n).c_str());
      rmdir(folder().c_str());
    });
    return p;
  }();
  return *path;
}

// The names in the host's listing order.
std::vector<std::string> listed() {
  std::vector<std::string> names;
  SYSTEM_ENUMERATEDIRECTORY(
      folder(), 1,
      [](const std::string& n, int64_t, int64_t u) -> int64_t {
        reinterpret_cast<std::vector<std::string>*>(u)->push_back(n);
        return 0;
      },
      reinterpret_cast<int64_t>(&names));
  return names;
}

std::string lowered(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = VDASCIILOWER(c);
  return out;
}

void BM_FileListRefresh(benchmark::State& state) {
  startLibrary();
  const std::string& path = folder();
  WIDGET_STRUCT_* list = LISTBOX_CREATE("files", 0, 0, 400, 600);
  GUI_ADDWIDGET(list);
  for (auto _ : state) {
    if (FILELISTBOX_TRYREFRESH(list, path, "*.txt") != FILESYSTEMLIST_DONE) std::abort();
  }
  if (LISTBOX_GETITEMCOUNT(list) != 4096) std::abort();
  state.SetItemsProcessed(state.iterations() * 4096);
  GUI_RESETFORTEST();
}
BENCHMARK(BM_FileListRefresh)->Unit(benchmark::kMillisecond);

// The order every sort must give: the insertion sort that moves an entry
// only past strictly greater lower-cased keys.
std::vector<std::string> insertionSorted(std::vector<std::string> names) {
  std::vector<std::string> keys;
  for (const std::string& n : names) keys.push_back(lowered(n));
  for (size_t k = 1; k < names.size(); ++k) {
    std::string key = std::move(keys[k]), name = std::move(names[k]);
    size_t j = k;
    for (; j > 0 && keys[j - 1] > key; --j) {
      keys[j] = std::move(keys[j - 1]);
      names[j] = std::move(names[j - 1]);
    }
    keys[j] = std::move(key);
    names[j] = std::move(name);
  }
  return names;
}

void BM_FileListSort(benchmark::State& state) {
  const std::vector<std::string> names = listed();
  auto snapshot = std::make_unique<FILESYSTEMLISTSNAPSHOT>();
  for (auto _ : state) {
    state.PauseTiming();
    snapshot->COUNT = static_cast<int64_t>(names.size());
    for (size_t k = 0; k < names.size(); ++k) snapshot->NAMES[k] = names[k];
    state.ResumeTiming();
    FILESYSTEMLISTBOX_SORT(*snapshot);
  }
  const std::vector<std::string> expected = insertionSorted(names);
  for (size_t k = 0; k < names.size(); ++k)
    if (snapshot->NAMES[k] != expected[k]) std::abort();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_FileListSort)->Unit(benchmark::kMillisecond);

void BM_StableSort(benchmark::State& state) {
  const std::vector<std::string> names = listed();
  std::vector<std::pair<std::string, std::string>> keyed;
  for (auto _ : state) {
    state.PauseTiming();
    keyed.clear();
    for (const std::string& n : names) keyed.emplace_back(std::string(), n);
    state.ResumeTiming();
    for (auto& k : keyed) k.first = lowered(k.second);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(keyed.data());
  }
  const std::vector<std::string> expected = insertionSorted(names);
  for (size_t k = 0; k < names.size(); ++k)
    if (keyed[k].second != expected[k]) std::abort();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_StableSort)->Unit(benchmark::kMillisecond);

void BM_InsertionSort(benchmark::State& state) {
  const std::vector<std::string> names = listed();
  for (auto _ : state) benchmark::DoNotOptimize(insertionSorted(names));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_InsertionSort)->Unit(benchmark::kMillisecond);

}  // namespace
