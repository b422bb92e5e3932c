// Scenario catalog: the earlier game's scenario files that the custom game
// screen lists while the earlier-game content is selected, each with its file
// name (the list's caption), its resolved path (from which the selection is
// loaded), its description and its object count.
//
// SCENARIOCATALOGLOAD lists the files matching a pattern ("Data/*.MV"; the
// extension matches without regard to case) and takes at most 128 of them.
// One unreadable or invalid file (a bad header or any bad object record)
// empties the whole catalog: the library then shows no earlier-game scenario
// at all, and the screen says so. A 129th file stops the load with the first
// 128 kept in listing order, unsorted; a complete load is sorted by file name
// in lower case. The record holds room for 256 entries; the loader keeps the
// limit of 128.
#pragma once
#include <cstdint>
#include <string>

constexpr int64_t SCENARIOCATALOGCAPACITY = 256;
constexpr int64_t SCENARIOCATALOGLIMIT = 128;

// Entry e is element e of every array; entries 0 to COUNT - 1 are in use, the
// others hold empty strings and 0.
struct SCENARIOCATALOG {
  int64_t COUNT = 0;
  std::string FILENAMES[SCENARIOCATALOGCAPACITY];
  std::string PATHS[SCENARIOCATALOGCAPACITY];
  std::string DESCRIPTIONS[SCENARIOCATALOGCAPACITY];
  int64_t OBJECTCOUNT[SCENARIOCATALOGCAPACITY] = {};
};

// Count 0, every string empty.
void SCENARIOCATALOGINITIALIZE(SCENARIOCATALOG& catalog);

// Rebuilds the catalog from the files matching `pattern`: -1 for a complete
// listing of valid files (none at all included), 0 for an empty pattern, a
// bad file (the catalog empty) or more than 128 files (the first 128 kept).
[[nodiscard]] int64_t SCENARIOCATALOGLOAD(SCENARIOCATALOG& catalog, const std::string& pattern);
