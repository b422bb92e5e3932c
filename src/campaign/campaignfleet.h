// The campaign's side of campaign fleet matches: the six lookups match setup
// reads, filled with the campaign's real ones (faction validity and doctrine,
// site count, fleet ship names, contact names, and the mission design from
// the catalog access, so an open standalone record is used), and the setup
// called with them.
#pragma once
#include <cstdint>

#include "ships/setup_campaignfleet.h"

// The record of real lookups; the same record on every call.
const GAMECAMPAIGNLOOKUPS& CAMPAIGNFLEETLOOKUPS();

// The match of faction f's mission m for a fleet of n (1..5); with the flag
// false the design's opponents are left out. Refused with the state unchanged.
[[nodiscard]] bool GAMEINITIALIZECAMPAIGNFLEET(GAMESTATE& state, int64_t fleetCount, int64_t mission, int64_t faction,
                                 bool includeOpponents);
