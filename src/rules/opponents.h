// Campaign opponents: the one question the rules ask of a ship record about
// the campaign, answered from its class code alone. No side effect, no failure.
#pragma once
#include <cstdint>
#include <string_view>

#include "rules/records.h"

// The four campaign opponent templates' class codes.
constexpr std::string_view CAMPAIGNINTERCEPTORCODE = "vdc-interceptor";
constexpr std::string_view CAMPAIGNPICKETCODE = "vdc-picket";
constexpr std::string_view CAMPAIGNRAIDERCODE = "vdc-raider";
constexpr std::string_view CAMPAIGNESCORTCODE = "vdc-escort";

// -1 when the ship's class code is exactly "vdc-interceptor", "vdc-picket",
// "vdc-raider" or "vdc-escort", else 0.
int64_t GAMESHIPISCAMPAIGNOPPONENT(const CLONESHIP& ship);
