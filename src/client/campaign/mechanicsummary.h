// The sentence under the briefing's "MISSION SYSTEMS" heading: the mission
// systems a mechanics mask names, in bit order, joined with commas. Pure
// text: no widget, no state.
#pragma once
#include <cstdint>
#include <string>

// A mechanics mask's bits, one mission system each.
enum : int64_t {
  CAMPAIGNMECHANICFLIGHT = 1,
  CAMPAIGNMECHANICPOWER = 2,
  CAMPAIGNMECHANICSURVEY = 4,
  CAMPAIGNMECHANICCOMMUNICATIONS = 8,
  CAMPAIGNMECHANICCREWTRANSFER = 16,
  CAMPAIGNMECHANICTOW = 32,
  CAMPAIGNMECHANICDAMAGECONTROL = 64,
  CAMPAIGNMECHANICCOMBAT = 128,
  CAMPAIGNMECHANICFLEET = 256,
};
constexpr int64_t CAMPAIGNMECHANICCOUNT = 9;

// Bits 1 to 256 each name one system ("Flight control", "power allocation",
// ..., "fleet command"); higher bits are ignored; 0 gives "". Only the first
// phrase is capitalised, so a mask without bit 1 starts in lower case.
std::string CLIENTCAMPAIGNMECHANICSUMMARY(int64_t mask);
