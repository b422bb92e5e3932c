// The map catalog: every map file of the open-map directory that loads, with
// what the custom game screen's list shows and the path to load it from,
// in the order of the map names the list shows. Filled at once by VARDANEMAPCATALOGLOAD, then only read.
//
// The listing takes the directory's regular files whose names end in ".VDM"
// in any letter case, in the order the file system lists them; hidden files
// (a name starting with ".") and anything that is not a regular file are
// skipped, and so is a file that does not load. At most 512 entries are kept:
// files past the 512th that loads are not listed. Entries sort by their map
// names in upper case, byte by byte, maps of one name by their file names
// the same way, with a stable insertion sort, so entries whose keys differ
// only in case keep their listing order. Loading never fails as a
// whole: a missing or empty directory gives an empty catalog.
#pragma once
#include <cstdint>
#include <string>

constexpr int64_t VARDANEMAPCATALOGCAPACITY = 512;

struct VARDANEMAPCATALOG {
  int64_t COUNT = 0;
  std::string FILENAME[VARDANEMAPCATALOGCAPACITY];  // as the listing gave it
  std::string PATH[VARDANEMAPCATALOGCAPACITY];
  std::string MAPNAME[VARDANEMAPCATALOGCAPACITY];
  std::string DESCRIPTION[VARDANEMAPCATALOGCAPACITY];
  int64_t OBJECTCOUNT[VARDANEMAPCATALOGCAPACITY] = {};
  int64_t SLOTCOUNT[VARDANEMAPCATALOGCAPACITY] = {};
  uint32_t HASH[VARDANEMAPCATALOGCAPACITY] = {};
};

void VARDANEMAPCATALOGINITIALIZE(VARDANEMAPCATALOG& catalog);

// Lists, loads and sorts the maps of the open-map directory; the entry count.
int64_t VARDANEMAPCATALOGLOAD(VARDANEMAPCATALOG& catalog);

// Exchanges every field of entries a and b (indices outside 0..511 are ignored).
void VARDANEMAPCATALOGSWAP(VARDANEMAPCATALOG& catalog, int64_t a, int64_t b);

// The stable insertion sort of entries 0..COUNT-1 by upper-case map name,
// then upper-case file name.
void VARDANEMAPCATALOGSORT(VARDANEMAPCATALOG& catalog);
