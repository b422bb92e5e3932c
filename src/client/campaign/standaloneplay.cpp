// Standalone missions in play: the start of a standalone mission map.
#include "client/campaign/standaloneplay.h"

#include <memory>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/missionscript.h"
#include "campaign/standalone.h"
#include "client/campaign/missionprep.h"
#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "common/ascii.h"

namespace {

constexpr const char* STANDALONECALLSIGN = "Bridge";

// The player's callsign as the main menu's field holds it, so that the
// briefing greets the player it greets in a campaign; "Bridge" when the
// field is empty or holds nothing a campaign could take.
std::string playerCallsign() {
  const std::string field = GETTEXTBOXTEXT("campaign_callsign");
  const std::string typed(VDTRIM(field));
  if (typed.empty() || typed.find_first_of("\r\n|") != std::string::npos || !CAMPAIGNVALIDCALLSIGN(typed))
    return STANDALONECALLSIGN;
  return typed;
}

// Everything after the record is open; false leaves the record for the
// caller to close.
bool startOpenRecord(int64_t faction, int64_t mission, GAMESTATE& match) {
  std::string text;
  if (!CAMPAIGNCATALOGPLAYERSCRIPT(faction, mission, text)) return false;
  auto script = std::make_unique<MISSIONSCRIPT>();
  if (!MISSIONSCRIPTPARSE(*script, text) || script->RULECOUNT < 1) return false;
  if (!CAMPAIGNINITIALIZE(PRESENTATION.PLAYERCAMPAIGN, playerCallsign(), faction)) return false;
  PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION = mission;
  PRESENTATION.PLAYERCAMPAIGN.CHECKPOINTMISSION = mission;
  PRESENTATION.PLAYERCAMPAIGN.RANKTIER = CAMPAIGNGETMISSIONRANK(mission);
  // The start events belong to the briefing of a campaign launch; a
  // standalone start shows its own briefing and drops them.
  auto events = std::make_unique<GAMEEVENTBATCH>();
  GAMEEVENTBATCHINITIALIZE(*events);
  return CLIENTPREPARECAMPAIGNMISSION(match, PRESENTATION.PLAYERCAMPAIGN, PRESENTATION.MISSIONRUNTIME, *events);
}

}  // namespace

bool CLIENTSTARTSTANDALONE(const VARDANEMAPSTATE& map, GAMESTATE& match) {
  int64_t faction = 0, mission = 0;
  if (!CAMPAIGNCATALOGOPENSTANDALONE(map.TRAILINGTEXT, faction, mission)) return false;
  if (!startOpenRecord(faction, mission, match)) {
    CAMPAIGNCATALOGCLOSESTANDALONE();
    return false;
  }
  PRESENTATION.STANDALONEACTIVE = VDTRUE;
  PRESENTATION.CAMPAIGNACTIVE = VDTRUE;
  return true;
}
