// One outside "D" line against a catalog whose missions are all present: no
// crash, no sanitizer report; a refused line stores nothing, an accepted one
// stores exactly its own design, with the line's design id, its opponents
// bound to orders and its orders of known kinds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "campaign/catalog.h"
#include "campaign/catalogparser.h"
#include "support/testcatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CAMPAIGNCONTENTCATALOG* catalog = [] {
    auto* c = new CAMPAIGNCONTENTCATALOG;
    TESTCATALOGOPTIONS options;
    options.DESIGNS = false;
    const std::string text = TESTCATALOGTEXT(options);
    if (!CAMPAIGNCATALOGLOADBYTES(*c, reinterpret_cast<const uint8_t*>(text.data()), text.size())) std::abort();
    return c;
  }();
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const int64_t ok = CAMPAIGNCATALOGPARSEDESIGN(*catalog, line);
  int64_t stored = 0;
  for (CAMPAIGNMISSIONDESIGN& d : catalog->DESIGNS) {
    if (d.DESIGNID == 0) continue;
    ++stored;
    if (d.LINE != line || d.DESIGNID != CAMPAIGNCATALOGDESIGNID(line)) std::abort();
    for (int64_t o = 0; o < d.OPPONENTCOUNT; ++o)
      if (d.OPPONENTS[o].BOUNDORDER < 0 || d.OPPONENTS[o].BOUNDORDER > 2) std::abort();
    for (const CAMPAIGNDESIGNORDER& order : d.ORDERS)
      if (order.KIND < 0 || order.KIND > 17) std::abort();
    d.DESIGNID = 0;  // free the slot for the next input
  }
  if (stored != (ok ? 1 : 0)) std::abort();
  return 0;
}
