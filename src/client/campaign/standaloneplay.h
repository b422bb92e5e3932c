// Standalone missions in play: a standalone mission map (a version-2 map
// whose trailing text is a standalone mission record, maps/missionexport.h)
// started as a campaign mission outside any campaign, on the player's
// campaign records (PRESENTATION.PLAYERCAMPAIGN and PRESENTATION.MISSIONRUNTIME) with the
// callsign of the main menu's field ("Bridge" when it holds none). The record stays open while the mission runs; entering
// the main menu closes it. No message of its own; the custom game screen
// words a failure. Main thread only.
#pragma once
#include "maps/mapfile.h"
#include "rules/rules.h"

// Opens the map's record, checks its script, starts a fresh campaign at the
// record's mission and prepares that mission on the match; then sets
// PRESENTATION.STANDALONEACTIVE and PRESENTATION.CAMPAIGNACTIVE. False when any step fails: a refused
// record changes nothing, a later failure closes the record again (the
// campaign state may by then be the fresh one).
[[nodiscard]] bool CLIENTSTARTSTANDALONE(const VARDANEMAPSTATE& map, GAMESTATE& match);
