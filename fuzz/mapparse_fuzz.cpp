// Map bytes as a network host sends them (message kind 8) through the map
// loader: no crash, no sanitizer report; a refused input leaves the empty
// map; an accepted one builds a scenario world that keeps every producer's
// promise, and, where the save rules allow it, serialises to bytes that read
// back as the same map (the save's own read-back comparison, and more).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "../tests/maps/mapfixture.h"  // the tests' whole-map comparison
#include "maps/maploader.h"
#include "maps/mapwriter.h"
#include "decodemark.h"

static void checkOne(std::span<const uint8_t> bytes) {
  static VARDANEMAPSTATE* map = new VARDANEMAPSTATE;
  static VARDANEMAPSTATE* empty = [] {
    auto* e = new VARDANEMAPSTATE;
    VARDANEMAPINITIALIZE(*e);
    return e;
  }();
  static SCENARIOWORLDSTATE* world = new SCENARIOWORLDSTATE;
  static VARDANEMAPSTATE* again = new VARDANEMAPSTATE;
  if (!VARDANEMAPLOADBYTES(*map, bytes)) {
    if (!MAPFIXTUREEQUAL(*map, *empty)) std::abort();
    return;
  }
  FUZZNOTEDECODED();
  if (map->HASH != VARDANEMAPHASH(bytes)) std::abort();
  if (!VARDANEMAPBUILDSCENARIO(*map, *world) || !SCENARIOWORLDISCONSISTENT(*world)) std::abort();
  if (world->OBJECTCOUNT != map->OBJECTCOUNT) std::abort();
  if (!VARDANEMAPVALIDATEFORSAVE(*map)) return;
  auto saved = std::make_unique<VARDANEMAPSTATE>(*map);
  std::vector<uint8_t> written;
  if (!VARDANEMAPWRITERSERIALIZE(*saved, written)) std::abort();
  if (!VARDANEMAPLOADBYTES(*again, written)) std::abort();
  if (again->HASH != saved->HASH || again->OBJECTCOUNT != saved->OBJECTCOUNT ||
      again->SLOTCOUNT != saved->SLOTCOUNT || again->NAME != saved->NAME)
    std::abort();
  if (!MAPFIXTUREEQUAL(*again, *saved)) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkOne(std::span<const uint8_t>(data, size));
  // Most mutations break the stored hash; the same bytes with the hash they
  // now have reach every later check.
  if (size >= 14) {
    static std::vector<uint8_t> stamped;
    stamped.assign(data, data + size);
    const uint32_t hash = VARDANEMAPHASH(stamped);
    for (int i = 0; i < 4; ++i) stamped[10 + static_cast<size_t>(i)] = static_cast<uint8_t>(hash >> (8 * i));
    checkOne(stamped);
  }
  return 0;
}
