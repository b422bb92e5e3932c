// Campaign mission preparation: the campaign's current mission turned into a
// playable match (set up, the running mission built and started, its logged
// repair work applied). No message of its own; callers report failure in
// their words. Main thread only.
#pragma once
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
