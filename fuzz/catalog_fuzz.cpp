// Outside bytes through the catalog loader: no crash, no sanitizer report;
// whatever it accepts is a whole catalog (every installed faction with its
// profile and 24 missions, unique keys, designs only for present missions,
// every stored text within its limit), and whatever it refuses leaves the
// catalog cleared.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "campaign/catalog.h"
#include "decodemark.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void checkLoaded(const CAMPAIGNCONTENTCATALOG& c) {
  check(c.LOADED == -1 && (c.FACTIONCOUNT == 9 || c.FACTIONCOUNT == 1));
  const int64_t slots = c.FACTIONCOUNT * CAMPAIGNMISSIONCOUNT;
  for (int64_t f = 0; f < c.FACTIONCOUNT; ++f) {
    check(c.PROFILEPRESENT[f] == -1 && c.PROFILES[f].TIER == f + 1);
    check(!c.PROFILES[f].KEY.empty() && c.PROFILES[f].KEY.size() <= 24 && c.PROFILES[f].BACKSTORY.size() <= 768);
    for (int64_t g = f + 1; g < c.FACTIONCOUNT; ++g) check(c.PROFILES[f].KEY != c.PROFILES[g].KEY);
  }
  for (int64_t s = 0; s < CAMPAIGNCATALOGSLOTCOUNT; ++s) {
    if (s >= slots) {
      check(!c.MISSIONPRESENT[s] && c.DESIGNS[s].DESIGNID == 0);
      continue;
    }
    const CAMPAIGNMISSIONDEFINITION& m = c.MISSIONS[s];
    check(c.MISSIONPRESENT[s] == -1 && !m.KEY.empty() && m.KEY.size() <= 64 && m.BRIEFING.size() <= 768);
    check((m.MECHANICSMASK & 1) == 1 && m.MECHANICSMASK <= 511);
    for (int64_t t = s + 1; t < slots; ++t) check(m.KEY != c.MISSIONS[t].KEY);
    const CAMPAIGNMISSIONDESIGN& d = c.DESIGNS[s];
    if (d.DESIGNID == 0) continue;
    check((d.DESIGNID & 1) == 1 && d.LINE.size() <= 2048 && d.OPPONENTCOUNT >= 0 && d.OPPONENTCOUNT <= 2);
    for (int64_t o = 0; o < d.OPPONENTCOUNT; ++o) check(d.OPPONENTS[o].BOUNDORDER >= 0 && d.OPPONENTS[o].BOUNDORDER <= 2);
    for (const CAMPAIGNDESIGNORDER& order : d.ORDERS) check(order.KIND >= 0 && order.KIND <= 17);
  }
}

void checkCleared(const CAMPAIGNCONTENTCATALOG& c) {
  check(c.LOADED == 0 && c.FACTIONCOUNT == 0);
  for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f) check(c.PROFILEPRESENT[f] == 0);
  for (int64_t s = 0; s < CAMPAIGNCATALOGSLOTCOUNT; ++s) check(!c.MISSIONPRESENT[s] && c.DESIGNS[s].DESIGNID == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CAMPAIGNCONTENTCATALOG* catalog = new CAMPAIGNCONTENTCATALOG;
  if (CAMPAIGNCATALOGLOADBYTES(*catalog, data, size)) {
    FUZZNOTEDECODED();
    checkLoaded(*catalog);
  } else {
    checkCleared(*catalog);
  }
  return 0;
}
