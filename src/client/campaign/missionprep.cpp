// Campaign mission preparation; see missionprep.h.
#include "client/campaign/missionprep.h"

#include <memory>

#include "campaign/campaignfleet.h"
#include "campaign/factions.h"
#include "campaign/missionbridge.h"
#include "campaign/missionevents.h"
#include "campaign/missionsetup.h"

bool CLIENTPREPARECAMPAIGNMISSION(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                                  GAMEEVENTBATCH& events) {
  CAMPAIGNMISSIONDEFINITION definition;
  if (!CAMPAIGNGETMISSIONFORFACTION(state.FACTION, state.CURRENTMISSION, definition)) return false;
  // The mission is built on copies and taken over whole: a step refused
  // after the match was set up would otherwise leave a match of the new
  // mission beside the old mission's runtime, and a screen could start it.
  // The match is copied, not made fresh, so that its generator runs on.
  auto builtMatch = std::make_unique<GAMESTATE>(match);
  CAMPAIGNSTATE builtState = state;
  CAMPAIGNMISSIONRUNTIME builtRuntime;
  auto builtEvents = std::make_unique<GAMEEVENTBATCH>();
  GAMEEVENTBATCHINITIALIZE(*builtEvents);
  const bool academy = builtState.FACTION == CAMPAIGNFACTIONSERVICE && builtState.CURRENTMISSION == 0;
  const bool setup = academy ? GAMEINITIALIZEACADEMYSHUTTLE(*builtMatch, CAMPAIGNFLEETLOOKUPS().CONTACTNAME)
                             : GAMEINITIALIZECAMPAIGNFLEET(*builtMatch, definition.FLEETCOUNT,
                                                           builtState.CURRENTMISSION, builtState.FACTION, true);
  if (!setup) return false;
  if (!CAMPAIGNMISSIONINITIALIZE(builtRuntime, builtState, builtState.CURRENTMISSION)) return false;
  if (!CAMPAIGNMISSIONSTART(builtRuntime, builtState, *builtEvents)) return false;
  if (CAMPAIGNPREPAREMISSIONREPAIRS(*builtMatch, builtRuntime, builtState) == 0) return false;
  match = *builtMatch;
  state = builtState;
  runtime = std::move(builtRuntime);
  events = *builtEvents;
  return true;
}
