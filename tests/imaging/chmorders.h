// One check for both help archive test programs: every listed member of an
// archive read through one open archive, member after member in directory
// order, in reverse and in a shuffled order, gives the bytes (or the
// message) a freshly opened archive gives for that member alone, or, for a
// member of `known` (by listed name), the bytes it holds. The
// interval cache and the decoder's kept storage are what one archive carries
// from read to read; a fresh archive has neither.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "imaging/chmarchive.h"

namespace chmorders {

struct Read {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string error;
};

inline Read readOne(CHMARCHIVE* a, const std::string& name) {
  Read r;
  r.ok = CHMARCHIVE_READFILE(a, name, r.bytes, r.error, CHMARCHIVEMAXREAD);
  return r;
}

inline void expectEveryOrderReadsAsFresh(const std::string& path,
                                         const std::map<std::string, std::vector<uint8_t>>& known = {}) {
  std::string error;
  CHMARCHIVE* a = CHMARCHIVE_OPEN(path, error);
  ASSERT_NE(a, nullptr) << error;
  std::vector<std::string> names;
  std::vector<Read> fresh;
  for (int64_t i = 0; i < a->MEMBERCOUNT; ++i) {
    names.push_back(a->MEMBERS[i].NAME);
    const auto k = known.find(names.back());
    if (k != known.end()) {
      fresh.push_back({true, k->second, ""});
      continue;
    }
    CHMARCHIVE* alone = CHMARCHIVE_OPEN(path, error);
    ASSERT_NE(alone, nullptr) << error;
    fresh.push_back(readOne(alone, names.back()));
    CHMARCHIVE_CLOSE(alone);
  }
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<size_t> reversed(order.rbegin(), order.rend());
  std::vector<size_t> shuffled = order;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(20261217));
  const std::pair<const char*, const std::vector<size_t>*> orders[] = {
      {"directory order", &order}, {"reverse order", &reversed}, {"shuffled", &shuffled}};
  for (const auto& [what, list] : orders) {
    SCOPED_TRACE(what);
    for (const size_t i : *list) {
      const Read r = readOne(a, names[i]);
      ASSERT_EQ(r.ok, fresh[i].ok) << names[i];
      ASSERT_EQ(r.bytes, fresh[i].bytes) << names[i];
      ASSERT_EQ(r.error, fresh[i].error) << names[i];
    }
  }
  CHMARCHIVE_CLOSE(a);
}

}  // namespace chmorders
