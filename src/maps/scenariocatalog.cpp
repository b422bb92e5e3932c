// Scenario catalog: listing, checking and sorting the earlier game's
// scenario files.
#include "maps/scenariocatalog.h"

#include <utility>
#include <vector>

#include "common/ascii.h"
#include "maps/earlierfile.h"
#include "maps/earlierscenario.h"

namespace {

void swapEntries(SCENARIOCATALOG& catalog, int64_t a, int64_t b) {
  std::swap(catalog.FILENAMES[a], catalog.FILENAMES[b]);
  std::swap(catalog.PATHS[a], catalog.PATHS[b]);
  std::swap(catalog.DESCRIPTIONS[a], catalog.DESCRIPTIONS[b]);
  std::swap(catalog.OBJECTCOUNT[a], catalog.OBJECTCOUNT[b]);
}

std::string lowerName(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = VDASCIILOWER(c);
  return lower;
}

// Byte by byte as unsigned values, a prefix first. In lower case "_" sorts
// before the letters, as the earlier game's own list has it (its palette,
// sorted in upper case, puts it after them).
bool lowerBefore(const std::string& a, const std::string& b) {
  const std::string x = lowerName(a), y = lowerName(b);
  const size_t n = x.size() < y.size() ? x.size() : y.size();
  for (size_t k = 0; k < n; ++k) {
    const auto p = static_cast<unsigned char>(x[k]), q = static_cast<unsigned char>(y[k]);
    if (p != q) return p < q;
  }
  return x.size() < y.size();
}

// Every record of the scenario must read.
bool scenarioReads(const std::string& path, SCENARIOMETADATA& metadata) {
  if (!SCENARIOREADMETADATA(path, metadata)) return false;
  SCENARIOOBJECTPREVIEW preview;
  for (int64_t i = 0; i < metadata.OBJECTCOUNT; ++i)
    if (!SCENARIOREADOBJECTPREVIEW(path, i, preview)) return false;
  return true;
}

}  // namespace

void SCENARIOCATALOGINITIALIZE(SCENARIOCATALOG& catalog) {
  for (int64_t i = 0; i < SCENARIOCATALOGCAPACITY; ++i) {
    catalog.FILENAMES[i].clear();
    catalog.PATHS[i].clear();
    catalog.DESCRIPTIONS[i].clear();
    catalog.OBJECTCOUNT[i] = 0;
  }
  catalog.COUNT = 0;
}

int64_t SCENARIOCATALOGLOAD(SCENARIOCATALOG& catalog, const std::string& pattern) {
  SCENARIOCATALOGINITIALIZE(catalog);
  if (pattern.empty()) return 0;
  std::vector<std::string> names;
  // A folder that cannot be listed holds no scenario: an empty catalog.
  if (!EARLIERFILESERVICE.LIST(pattern, SCENARIOCATALOGLIMIT + 1, names)) return -1;
  SCENARIOMETADATA metadata;
  for (const std::string& name : names) {
    if (catalog.COUNT >= SCENARIOCATALOGLIMIT) return 0;
    std::string path;
    if (!EARLIERFILESERVICE.RESOLVE(name, path) || !scenarioReads(path, metadata)) {
      SCENARIOCATALOGINITIALIZE(catalog);
      return 0;
    }
    const int64_t e = catalog.COUNT;
    catalog.FILENAMES[e] = name;
    catalog.PATHS[e] = path;
    catalog.DESCRIPTIONS[e] = metadata.DESCRIPTION;
    catalog.OBJECTCOUNT[e] = metadata.OBJECTCOUNT;
    catalog.COUNT += 1;
  }
  for (int64_t p = 0; p + 1 < catalog.COUNT; ++p)
    for (int64_t q = p + 1; q < catalog.COUNT; ++q)
      if (lowerBefore(catalog.FILENAMES[q], catalog.FILENAMES[p])) swapEntries(catalog, p, q);
  return -1;
}
