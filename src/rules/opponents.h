// Campaign opponents: the one question the rules ask of a ship record about
// the campaign, answered from its class code alone. No side effect, no failure.
#pragma once
#include <cstdint>

#include "rules/records.h"

// -1 when the ship's class code is exactly "vdc-interceptor", "vdc-picket",
// "vdc-raider" or "vdc-escort", else 0.
int64_t GAMESHIPISCAMPAIGNOPPONENT(const CLONESHIP& ship);
