// Campaign pacing: whether the client paces a running campaign mission
// itself (the watch, mission power, the status texts of orders in progress).
// It does so only in a campaign played alone, outside a standalone mission
// and outside a network match. Main thread only.
#pragma once

// True exactly when CAMPAIGNACTIVE is set and neither STANDALONEACTIVE nor
// MULTIPLAYERMATCHACTIVE is.
bool CLIENTUSESCAMPAIGNPACING();
