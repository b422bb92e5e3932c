// Opening and closing the standalone mission record, and the script lookup
// that prefers it.
#include "campaign/standalone.h"

#include <memory>

#include "campaign/catalogstore.h"
#include "campaign/catalogparser.h"
#include "campaign/playeredition.h"

// Turns an untrusted byte record into the one open mission, held in these globals. Opening works
// in stages: it finds the line ends, parses the lines into a scratch catalog, and copies the
// results here once every check has passed. Closing resets the slot numbers to -1, and the script
// lookup compares against those numbers before it turns to the edited scripts.
int64_t STANDALONEFACTION = -1;
int64_t STANDALONEMISSION = -1;
CAMPAIGNFACTIONPROFILE STANDALONEPROFILE;
CAMPAIGNMISSIONDEFINITION STANDALONEDEFINITION;
CAMPAIGNMISSIONDESIGN STANDALONEDESIGN;
std::string STANDALONESCRIPT;

int64_t CAMPAIGNCATALOGOPENSTANDALONE(std::string_view record, int64_t& faction, int64_t& mission) {
  // Offsets here count from 0; the two leading bytes are numbers, not text.
  if (record.size() < 3) return 0;
  // The search starts at 2 because a faction or mission byte of 10 equals a line feed and would
  // otherwise end the line early. With a 10-byte profile line, profileEnd is 12 and the mission
  // line starts at 13.
  const size_t profileEnd = record.find('\n', 2);
  if (profileEnd == std::string_view::npos || profileEnd == 2 || profileEnd - 2 > CAMPAIGNCATALOGLINELIMIT) return 0;
  const size_t missionEnd = record.find('\n', profileEnd + 1);
  if (missionEnd == std::string_view::npos || missionEnd == profileEnd + 1 ||
      missionEnd - profileEnd - 1 > CAMPAIGNCATALOGLINELIMIT)
    return 0;
  // The record must go on after the mission line: a script at least.
  if (missionEnd + 1 >= record.size()) return 0;

  // Through unsigned char a byte of 200 stays 200; where plain char is signed it would become -56.
  const int64_t f = static_cast<unsigned char>(record[0]);
  const int64_t m = static_cast<unsigned char>(record[1]);
  if (!CAMPAIGNEDITSLOTISVALID(f, m) || !CAMPAIGNCATALOGENSUREPRODUCTION()) return 0;

  const std::unique_ptr<CAMPAIGNCONTENTCATALOG> local = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  CAMPAIGNCATALOGINITIALIZE(*local);
  const std::string_view profileLine = record.substr(2, profileEnd - 2);
  const std::string_view missionLine = record.substr(profileEnd + 1, missionEnd - profileEnd - 1);
  if (!CAMPAIGNEDITPARSE(*local, f, -1, profileLine) || !CAMPAIGNEDITPARSE(*local, f, m, missionLine)) return 0;

  const int64_t slot = CAMPAIGNCATALOGSLOT(f, m);
  size_t q = missionEnd + 1;
  // "D|" and a digit open a design line; "D|" and anything else is script.
  if (record.size() - q >= 3 && record[q] == 'D' && record[q + 1] == '|' && record[q + 2] >= '0' &&
      record[q + 2] <= '9') {
    const size_t designEnd = record.find('\n', q);
    if (designEnd == std::string_view::npos || designEnd - q > CAMPAIGNCATALOGLINELIMIT) return 0;
    // A line that parses but leaves this slot's design id at 0 is refused too.
    if (!CAMPAIGNCATALOGPARSEDESIGN(*local, record.substr(q, designEnd - q)) || local->DESIGNS[slot].DESIGNID == 0)
      return 0;
    q = designEnd + 1;
  }
  const std::string_view script = record.substr(q);
  if (script.empty() || script.size() > CAMPAIGNEDITSCRIPTLIMIT) return 0;

  // Nothing below returns 0, so a refusal never leaves these globals half replaced.
  STANDALONEPROFILE = local->PROFILES[f];
  STANDALONEDEFINITION = local->MISSIONS[slot];
  STANDALONEDESIGN = local->DESIGNS[slot];
  STANDALONESCRIPT = std::string(script);
  STANDALONEFACTION = f;
  STANDALONEMISSION = m;
  faction = f;
  mission = m;
  return -1;
}

void CAMPAIGNCATALOGCLOSESTANDALONE() {
  STANDALONEFACTION = -1;
  STANDALONEMISSION = -1;
  STANDALONESCRIPT.clear();
  STANDALONEDESIGN.DESIGNID = 0;
  STANDALONEDESIGN.LINE.clear();
}

int64_t CAMPAIGNCATALOGPLAYERSCRIPT(int64_t faction, int64_t mission, std::string& script) {
  // The test for >= 0 keeps a query of -1, -1 from matching the closed state.
  if (STANDALONEFACTION >= 0 && faction == STANDALONEFACTION && mission == STANDALONEMISSION) {
    script = STANDALONESCRIPT;
    return -1;
  }
  if (!PLAYEREDITION || mission < 0 || !CAMPAIGNEDITSLOTISVALID(faction, mission) ||
      !CAMPAIGNCATALOGENSUREPRODUCTION())
    return 0;
  CAMPAIGNEDITCACHEMISSION(faction, mission);
  // The caller's script is overwritten even when the result is 0 for an empty one.
  script = EDITEDSCRIPTS[CAMPAIGNCATALOGSLOT(faction, mission)];
  return script.empty() ? 0 : -1;
}
