// Campaign mission preparation; see missionprep.h.
#include "client/campaign/missionprep.h"

#include "campaign/campaignfleet.h"
#include "campaign/factions.h"
#include "campaign/missionbridge.h"
#include "campaign/missionevents.h"
#include "campaign/missionsetup.h"

bool CLIENTPREPARECAMPAIGNMISSION(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                                  GAMEEVENTBATCH& events) {
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSIONFORFACTION(state.FACTION, state.CURRENTMISSION, definition)) return false;
  const bool academy = state.FACTION == 0 && state.CURRENTMISSION == 0;
  const bool setup = academy ? GAMEINITIALIZEACADEMYSHUTTLE(match, CAMPAIGNFLEETLOOKUPS().CONTACTNAME)
                             : GAMEINITIALIZECAMPAIGNFLEET(match, definition.FLEETCOUNT, state.CURRENTMISSION,
                                                           state.FACTION, true);
  if (!setup) return false;
  if (!CAMPAIGNMISSIONINITIALIZE(runtime, state, state.CURRENTMISSION)) return false;
  if (!CAMPAIGNMISSIONSTART(runtime, state, events)) return false;
  return CAMPAIGNPREPAREMISSIONREPAIRS(match, runtime, state) != 0;
}
