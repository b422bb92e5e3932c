// Campaign mission preparation; see missionprep.h.
#include "client/campaign/missionprep.h"

#include <memory>

#include "campaign/campaignfleet.h"
#include "campaign/factions.h"
#include "campaign/missionbridge.h"
#include "campaign/missionevents.h"
#include "campaign/missionsetup.h"
#include "campaign/playeredition.h"
#include "client/campaign/campaigneditor.h"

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

namespace {

// A trial start of the mission on copies: the records a failed start would
// have left alone are never touched.
struct TRIALSTART {
  const GAMESTATE* MATCH;
  const CAMPAIGNSTATE* STATE;
};

bool trialStarts(void* context) {
  const TRIALSTART& trial = *static_cast<const TRIALSTART*>(context);
  auto match = std::make_unique<GAMESTATE>(*trial.MATCH);
  CAMPAIGNSTATE state = *trial.STATE;
  CAMPAIGNMISSIONRUNTIME runtime;
  auto events = std::make_unique<GAMEEVENTBATCH>();
  GAMEEVENTBATCHINITIALIZE(*events);
  return CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, *events);
}

}  // namespace

std::string CLIENTCAMPAIGNMISSIONFAULTTEXT(const GAMESTATE& match, const CAMPAIGNSTATE& state,
                                           std::string_view fallback) {
  TRIALSTART trial{&match, &state};
  int64_t mission = -1, field = -1;
  if (!CAMPAIGNEDITFINDFAULT(state.FACTION, state.CURRENTMISSION, trialStarts, &trial, mission, field))
    return std::string(fallback);
  const std::string label = CAMPAIGNEDITORFIELDLABEL(mission, field);
  if (label.empty()) return std::string(fallback);
  return "Mission " + std::to_string(state.CURRENTMISSION + 1) + " of the player edition cannot start with its " +
         (mission < 0 ? "campaign's " : "") + "edited \"" + label + "\" field. Change it in the campaign editor.";
}
