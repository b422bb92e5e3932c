// The map catalog: listing, loading and sorting the open-map directory.
#include "maps/mapcatalog.h"

#include <dirent.h>

#include <memory>
#include <string_view>
#include <utility>

#include "campaign/contentlibrary.h"
#include "common/ascii.h"
#include "maps/maploader.h"

void VARDANEMAPCATALOGINITIALIZE(VARDANEMAPCATALOG& catalog) {
  catalog.COUNT = 0;
  for (int64_t i = 0; i < VARDANEMAPCATALOGCAPACITY; ++i) {
    catalog.FILENAME[i].clear();
    catalog.PATH[i].clear();
    catalog.MAPNAME[i].clear();
    catalog.DESCRIPTION[i].clear();
    catalog.OBJECTCOUNT[i] = 0;
    catalog.SLOTCOUNT[i] = 0;
    catalog.HASH[i] = 0;
  }
}

// "*.VDM" without regard to case: the maps of a case-sensitive file system
// are listed whatever case they were saved in. A hidden file is no map.
static bool isMapFileName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() < 4) return false;
  return VDUPPER(name.substr(name.size() - 4)) == ".VDM";
}

int64_t VARDANEMAPCATALOGLOAD(VARDANEMAPCATALOG& catalog) {
  VARDANEMAPCATALOGINITIALIZE(catalog);
  DIR* directory = ::opendir(CONTENTLIBRARYOPENMAPDIRECTORY().c_str());
  if (directory == nullptr) return 0;
  auto map = std::make_unique<VARDANEMAPSTATE>();
  while (catalog.COUNT < VARDANEMAPCATALOGCAPACITY) {
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr || entry->d_name[0] == '\0') break;
    const std::string_view name(entry->d_name);
    if (!isMapFileName(name)) continue;
    const std::string path = CONTENTLIBRARYOPENMAPPATH(name);
    // Folders, pipes and devices named like a map are no map (a regular
    // file is also all the bounded read would open).
    if (!CONTENTLIBRARYFILEEXISTS(path)) continue;
    if (!VARDANEMAPLOAD(*map, path)) continue;
    const int64_t i = catalog.COUNT;
    catalog.FILENAME[i] = std::string(name);
    catalog.PATH[i] = path;
    catalog.MAPNAME[i] = map->NAME;
    catalog.DESCRIPTION[i] = map->DESCRIPTION;
    catalog.OBJECTCOUNT[i] = map->OBJECTCOUNT;
    catalog.SLOTCOUNT[i] = map->SLOTCOUNT;
    catalog.HASH[i] = map->HASH;
    catalog.COUNT += 1;
  }
  ::closedir(directory);
  VARDANEMAPCATALOGSORT(catalog);
  return catalog.COUNT;
}

void VARDANEMAPCATALOGSWAP(VARDANEMAPCATALOG& catalog, int64_t a, int64_t b) {
  if (a < 0 || b < 0 || a >= VARDANEMAPCATALOGCAPACITY || b >= VARDANEMAPCATALOGCAPACITY || a == b) return;
  std::swap(catalog.FILENAME[a], catalog.FILENAME[b]);
  std::swap(catalog.PATH[a], catalog.PATH[b]);
  std::swap(catalog.MAPNAME[a], catalog.MAPNAME[b]);
  std::swap(catalog.DESCRIPTION[a], catalog.DESCRIPTION[b]);
  std::swap(catalog.OBJECTCOUNT[a], catalog.OBJECTCOUNT[b]);
  std::swap(catalog.SLOTCOUNT[a], catalog.SLOTCOUNT[b]);
  std::swap(catalog.HASH[a], catalog.HASH[b]);
}

// Byte by byte as unsigned values; a prefix sorts first.
static bool upperLess(const std::string& a, const std::string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(VDASCIIUPPER(a[i]));
    const auto y = static_cast<unsigned char>(VDASCIIUPPER(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The list shows map names: they lead, and the file name orders maps of one
// name.
static bool entryLess(const VARDANEMAPCATALOG& catalog, int64_t a, int64_t b) {
  if (upperLess(catalog.MAPNAME[a], catalog.MAPNAME[b])) return true;
  if (upperLess(catalog.MAPNAME[b], catalog.MAPNAME[a])) return false;
  return upperLess(catalog.FILENAME[a], catalog.FILENAME[b]);
}

void VARDANEMAPCATALOGSORT(VARDANEMAPCATALOG& catalog) {
  const int64_t count = catalog.COUNT < VARDANEMAPCATALOGCAPACITY ? catalog.COUNT : VARDANEMAPCATALOGCAPACITY;
  for (int64_t i = 1; i < count; ++i)
    for (int64_t j = i; j > 0 && entryLess(catalog, j, j - 1); --j) VARDANEMAPCATALOGSWAP(catalog, j, j - 1);
}
