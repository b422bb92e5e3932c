// The sentence under the briefing's "MISSION SYSTEMS" heading: the mission
// systems a mechanics mask names, in bit order, joined with commas. Pure
// text: no widget, no state.
#pragma once
#include <cstdint>
#include <string>

// Bits 1 to 256 each name one system ("Flight control", "power allocation",
// ..., "fleet command"); higher bits are ignored; 0 gives "". Only the first
// phrase is capitalised, so a mask without bit 1 starts in lower case.
std::string CLIENTCAMPAIGNMECHANICSUMMARY(int64_t mask);
