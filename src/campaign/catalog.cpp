// The three catalog lookups with their precedence: the open standalone
// mission, the player's edited records, the catalog.
#include "campaign/catalog.h"

#include <string>

#include "campaign/playeredition.h"
#include "campaign/standalone.h"

namespace {

bool standaloneOpen() { return STANDALONEFACTION >= 0; }

}  // namespace

int64_t CAMPAIGNCATALOGGETPRODUCTIONPROFILE(int64_t faction, CAMPAIGNFACTIONPROFILE& profile) {
  if (standaloneOpen() && faction == STANDALONEFACTION) {
    profile = STANDALONEPROFILE;
    return -1;
  }
  if (!CAMPAIGNCATALOGENSUREPRODUCTION()) return 0;
  if (PLAYEREDITION && CAMPAIGNEDITSLOTISVALID(faction, -1)) {
    if (EDITEDPROFILES[faction] == 0) {
      // Marked before the read, so a read that fails is not tried again.
      EDITEDPROFILES[faction] = 1;
      std::string line;
      std::string script;
      if (CAMPAIGNEDITLOAD(faction, -1, line, script)) EDITEDPROFILES[faction] = -1;
    }
    if (EDITEDPROFILES[faction] == -1) {
      profile = EDITEDCATALOG.PROFILES[faction];
      return -1;
    }
  }
  return CAMPAIGNCATALOGGETPROFILE(PRODUCTIONCATALOG, faction, profile);
}

int64_t CAMPAIGNCATALOGGETPRODUCTIONMISSION(int64_t faction, int64_t mission, CAMPAIGNMISSIONDEFINITION& definition) {
  if (standaloneOpen() && faction == STANDALONEFACTION && mission == STANDALONEMISSION) {
    definition = STANDALONEDEFINITION;
    return -1;
  }
  if (!CAMPAIGNCATALOGENSUREPRODUCTION()) return 0;
  if (PLAYEREDITION && mission >= 0 && CAMPAIGNEDITSLOTISVALID(faction, mission)) {
    CAMPAIGNEDITCACHEMISSION(faction, mission);
    const int64_t slot = CAMPAIGNCATALOGSLOT(faction, mission);
    if (EDITEDMISSIONS[slot] == -1) {
      definition = EDITEDCATALOG.MISSIONS[slot];
      return -1;
    }
  }
  return CAMPAIGNCATALOGGETMISSION(PRODUCTIONCATALOG, faction, mission, definition);
}

int64_t CAMPAIGNCATALOGMISSIONDESIGN(int64_t faction, int64_t mission, CAMPAIGNMISSIONDESIGN& design) {
  if (standaloneOpen()) {
    // No other mission has a design while a standalone mission is open.
    if (faction != STANDALONEFACTION || mission != STANDALONEMISSION || STANDALONEDESIGN.DESIGNID == 0) return 0;
    design = STANDALONEDESIGN;
    return -1;
  }
  if (mission < 0 || !CAMPAIGNEDITSLOTISVALID(faction, mission) || !CAMPAIGNCATALOGENSUREPRODUCTION()) return 0;
  const int64_t slot = CAMPAIGNCATALOGSLOT(faction, mission);
  if (PLAYEREDITION) {
    // A mission with an edited script runs by that script, not by the design.
    CAMPAIGNEDITCACHEMISSION(faction, mission);
    if (!EDITEDSCRIPTS[slot].empty()) return 0;
  }
  if (PRODUCTIONCATALOG.DESIGNS[slot].DESIGNID == 0) return 0;
  design = PRODUCTIONCATALOG.DESIGNS[slot];
  return -1;
}

void CAMPAIGNCATALOGRESETFORTESTS() {
  CAMPAIGNCATALOGRESETSTOREFORTESTS();
  CAMPAIGNCATALOGCLOSESTANDALONE();
  CAMPAIGNCATALOGINITIALIZE(EDITEDCATALOG);
  CAMPAIGNCATALOGUSEPLAYEREDITION(0);
}
