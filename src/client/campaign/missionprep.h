// Campaign mission preparation: the campaign's current mission turned into a
// playable match (set up, the running mission built and started, its logged
// repair work applied), and the cause of a failure an edited field of the
// player edition brings; callers report failure in their words. Main thread
// only.
#pragma once
#include <string>
#include <string_view>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "rules/rules.h"

// Faction 0's first mission is the academy exercise (the academy shuttle);
// every other mission gets the campaign fleet with its design's opponents.
// The mission-start events stay in `events` for the caller. False at the
// first refused step, with all four records as they were: a mission the
// catalog cannot supply (a finished campaign) and one its runtime refuses
// after the definition was accepted alike. The random generator is not
// reseeded.
[[nodiscard]] bool CLIENTPREPARECAMPAIGNMISSION(GAMESTATE& match, CAMPAIGNSTATE& state, CAMPAIGNMISSIONRUNTIME& runtime,
                                  GAMEEVENTBATCH& events);

// Why the campaign's current mission cannot start, when one field edited in
// the player edition is the cause: "Mission n of the player edition cannot
// start with its edited <field label> field. Change it in the campaign
// editor." (the profile's fields are "its campaign's ..."). The fallback, the
// failure as the screen that asked words it, when the player edition is off
// or no single edited field is the cause; every record is left as it was.
std::string CLIENTCAMPAIGNMISSIONFAULTTEXT(const GAMESTATE& match, const CAMPAIGNSTATE& state,
                                           std::string_view fallback);
