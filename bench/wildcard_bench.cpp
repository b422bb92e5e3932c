// The wildcard matcher over a folder's worth of names (4,095) and sixteen
// patterns, beside the C library's fnmatch with no escapes and letter case
// folded on the same names and patterns.
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/extra/wildcard.h"

namespace {

const std::vector<std::string>& names() {
  static const std::vector<std::string> list = [] {
    static const char* const stems[] = {"report", "Mission", "shipyard", "LOG", "campaign", "cruiser_refit"};
    static const char* const endings[] = {".txt", ".TXT", ".mvs", ".png", ".bak", "", ".tar.gz", ".Cfg"};
    std::vector<std::string> out;
    for (int64_t k = 0; k < 4095; ++k)
      out.push_back(std::string(stems[k % 6]) + std::to_string(k) + endings[(k / 6) % 8]);
    return out;
  }();
  return list;
}

const char* const patterns[16] = {"*",        "*.*",     "*.txt",   "*.TXT",    "report*", "?????.*",
                                  "*1*",      "*.tar.gz", "m*n*.mvs", "*_*_*",  "LOG??",   "*.png",
                                  "c*r*e*",   "*.bak",   "s*d1?.*", "*x*y*z*"};

void BM_WildcardMatch(benchmark::State& state) {
  const std::vector<std::string>& list = names();
  for (auto _ : state) {
    int64_t hits = 0;
    for (const char* p : patterns)
      for (const std::string& n : list) hits += ZIBGUIINTERNAL_WILDCARDMATCHES(n, p) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 16 * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_WildcardMatch);

// The peer reads "*.*" as a name with a dot; the count differs there, the
// work is the same.
void BM_Fnmatch(benchmark::State& state) {
  const std::vector<std::string>& list = names();
  for (auto _ : state) {
    int64_t hits = 0;
    for (const char* p : patterns)
      for (const std::string& n : list) hits += fnmatch(p, n.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0 ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 16 * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_Fnmatch);

}  // namespace
