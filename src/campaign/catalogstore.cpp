// The catalog loader and the load-once production catalog.
#include "campaign/catalogstore.h"

#include <vector>

#include "campaign/catalogparser.h"
#include "campaign/contentlibrary.h"
#include "campaign/factiontables.h"
#include "common/atomicfile.h"

// Loads a campaign catalog from a file or from bytes in memory, and keeps one shared copy that is
// filled on first use. A load clears the catalog, hands each line to the parser for its kind, then
// checks the line total and completeness before marking the catalog loaded. A failure at any of
// these steps clears it again, so the getters, which test the loaded flag first, never hand out
// part of a file. The shared copy and its attempted flag are plain globals without a lock.
CAMPAIGNCONTENTCATALOG PRODUCTIONCATALOG;
int64_t PRODUCTIONCATALOGATTEMPTED = 0;

namespace {

int64_t catalogFileOpens = 0;

// Reads every line of the catalog bytes through its parser; false at the
// first line that breaks a rule. `lines` and `designLines` count what was read.
bool parseCatalogLines(CAMPAIGNCONTENTCATALOG& catalog, std::string_view text, int64_t& lines, int64_t& designLines) {
  int64_t version = 0;
  // Mission lines have 13 fields unless the header says version 2, which drops the last two,
  // debrief and radio call.
  int64_t missionFields = 13;
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    std::string_view line = text.substr(start, end - start);
    // A CR right before the LF belongs to the line end, not to the line.
    if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line feed at the very end adds no line: "a\n" is one line. "a\n\n" yields a second, empty
    // line, which is refused below.
    start = feed == std::string_view::npos ? text.size() : feed + 1;
    ++lines;
    if (line.empty() || line.size() > CAMPAIGNCATALOGLINELIMIT) return false;
    const std::string_view kind = line.substr(0, 2);
    bool ok;
    if (lines == 1) {
      ok = CAMPAIGNCATALOGPARSEHEADER(line, version, catalog.FACTIONCOUNT) != 0;
      if (version == 2) missionFields = 11;
    } else if (kind == "P|") {
      ok = CAMPAIGNCATALOGPARSEPROFILE(catalog, line) != 0;
    } else if (kind == "M|") {
      ok = CAMPAIGNCATALOGPARSEMISSION(catalog, line, missionFields, 0) != 0;
    } else if (kind == "D|" && version >= 4) {
      // Counted apart because the number of design lines is not fixed, and the caller's line total
      // must allow for them.
      ++designLines;
      ok = CAMPAIGNCATALOGPARSEDESIGN(catalog, line) != 0;
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void CAMPAIGNCATALOGINITIALIZE(CAMPAIGNCONTENTCATALOG& catalog) {
  catalog.LOADED = 0;
  catalog.FACTIONCOUNT = 0;
  for (int64_t f = 0; f < CAMPAIGNFACTIONCOUNT; ++f) catalog.PROFILEPRESENT[f] = 0;
  for (int64_t s = 0; s < CAMPAIGNCATALOGSLOTCOUNT; ++s) {
    catalog.MISSIONPRESENT[s] = 0;
    // Designs have no present flag, so a zero id is what marks the slot empty.
    catalog.DESIGNS[s].DESIGNID = 0;
  }
}

int64_t CAMPAIGNCATALOGLOADBYTES(CAMPAIGNCONTENTCATALOG& catalog, const uint8_t* bytes, size_t size) {
  CAMPAIGNCATALOGINITIALIZE(catalog);
  if (bytes == nullptr || size == 0 || size > CAMPAIGNCATALOGFILELIMIT) return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  int64_t lines = 0;
  int64_t designLines = 0;
  const bool ok = parseCatalogLines(catalog, text, lines, designLines);
  // Each faction brings one profile and 24 missions, hence 25 lines, plus the header. Nine
  // factions with 10 design lines must give 9 * 25 + 10 + 1 = 236 lines.
  if (!ok || lines != catalog.FACTIONCOUNT * 25 + designLines + 1 || !CAMPAIGNCATALOGISCOMPLETE(catalog)) {
    // The parsers may already have stored records before the failure, so they are marked absent
    // again.
    CAMPAIGNCATALOGINITIALIZE(catalog);
    return 0;
  }
  catalog.LOADED = -1;
  return -1;
}

int64_t CAMPAIGNCATALOGLOAD(CAMPAIGNCONTENTCATALOG& catalog, std::string_view path) {
  CAMPAIGNCATALOGINITIALIZE(catalog);
  if (path.empty()) return 0;
  ++catalogFileOpens;
  std::vector<uint8_t> bytes;
  // A larger file is refused before anything is read.
  if (!ATOMICFILEREAD(path, CAMPAIGNCATALOGFILELIMIT, bytes)) return 0;
  return CAMPAIGNCATALOGLOADBYTES(catalog, bytes.data(), bytes.size());
}

int64_t CAMPAIGNCATALOGGETPROFILE(const CAMPAIGNCONTENTCATALOG& catalog, int64_t faction,
                                  CAMPAIGNFACTIONPROFILE& profile) {
  if (!catalog.LOADED || !CAMPAIGNFACTIONISVALID(faction) || !catalog.PROFILEPRESENT[faction]) return 0;
  profile = catalog.PROFILES[faction];
  return -1;
}

int64_t CAMPAIGNCATALOGGETMISSION(const CAMPAIGNCONTENTCATALOG& catalog, int64_t faction, int64_t mission,
                                  CAMPAIGNMISSIONDEFINITION& definition) {
  // The mission range is checked before the slot is computed, since mission 24 of faction 0 would
  // land on slot 24, the first mission of faction 1.
  if (!catalog.LOADED || !CAMPAIGNFACTIONISVALID(faction) || mission < 0 || mission >= CAMPAIGNMISSIONCOUNT) return 0;
  const int64_t slot = CAMPAIGNCATALOGSLOT(faction, mission);
  if (!catalog.MISSIONPRESENT[slot]) return 0;
  definition = catalog.MISSIONS[slot];
  return -1;
}

int64_t CAMPAIGNCATALOGENSUREPRODUCTION() {
  if (!PRODUCTIONCATALOGATTEMPTED) {
    // Set before the load, so that a failed one also counts as the single attempt.
    PRODUCTIONCATALOGATTEMPTED = -1;
    return CAMPAIGNCATALOGLOAD(PRODUCTIONCATALOG, CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  }
  return PRODUCTIONCATALOG.LOADED;
}

int64_t CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT() {
  return CAMPAIGNCATALOGENSUREPRODUCTION() ? PRODUCTIONCATALOG.FACTIONCOUNT : 0;
}

int64_t CAMPAIGNCATALOGFILEOPENS() { return catalogFileOpens; }


void CAMPAIGNCATALOGRESETSTOREFORTESTS() {
  CAMPAIGNCATALOGINITIALIZE(PRODUCTIONCATALOG);
  PRODUCTIONCATALOGATTEMPTED = 0;
  catalogFileOpens = 0;
}
