// Network matches on authored maps.
#include "client/campaign/bridgematch.h"

#include "campaign/standalone.h"
#include "client/campaign/sharedbridge.h"
#include "client/campaign/standaloneplay.h"
#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"

namespace {

void endStandalone() {
  CAMPAIGNCATALOGCLOSESTANDALONE();
  PRESENTATION.STANDALONEACTIVE = VDFALSE;
  PRESENTATION.CAMPAIGNACTIVE = VDFALSE;
}

// The map's identities name only what the export wrote; the mission's match
// adds the design's opponents after them. Both sides number the mission's
// world objects alike, so that an order at an opponent names it.
bool startMission(const VARDANEMAPSTATE& map, GAMESTATE& state, GAMEOBJECTIDENTITYTABLE& identities) {
  if (!CLIENTSTARTSTANDALONE(map, state)) return false;
  if (GAMEOBJECTIDENTITYBUILDSEQUENTIAL(identities, state.WORLD)) return true;
  endStandalone();
  return false;
}

bool prepareHost(const VARDANEMAPSTATE& map, const SCENARIOWORLDSTATE& world) {
  MULTIPLAYERHOSTMATCH& match = PRESENTATION.HOSTMATCH;
  if (!MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(match, world)) return false;
  if (map.VERSION != VARDANEMAPVERSIONSTANDALONE) return true;
  if (!startMission(map, match.STATE, match.IDENTITIES)) return false;
  match.AUTHORITY.SHAREDBRIDGE = VDTRUE;
  match.BATCHHOOK = CLIENTHOSTMISSIONEVENTS;
  return true;
}

bool prepareClient(const VARDANEMAPSTATE& map, const SCENARIOWORLDSTATE& world, int64_t slot) {
  MULTIPLAYERCLIENTMATCH& match = PRESENTATION.CLIENTMATCH;
  if (!MULTIPLAYERCLIENTMATCHINITIALIZESCENARIO(match, slot, world)) return false;
  if (map.VERSION != VARDANEMAPVERSIONSTANDALONE) return true;
  if (!startMission(map, match.STATE, match.IDENTITIES)) return false;
  match.BATCHHOOK = CLIENTREADMISSIONEVENTS;
  return true;
}

}  // namespace

bool CLIENTPREPAREAUTHOREDMATCH(const VARDANEMAPSTATE& map, const SCENARIOWORLDSTATE& world, bool host,
                                int64_t slot) {
  return host ? prepareHost(map, world) : prepareClient(map, world, slot);
}
