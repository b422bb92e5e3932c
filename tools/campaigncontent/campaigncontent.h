// The game's own campaign content, written from one table of faction words
// and one of mission texts: the campaign catalog (OpenData/campaign_catalog.vdc)
// and the default mission scripts (OpenData/campaign_scripts.vds). The
// committed files are what the game reads; the content check makes sure they
// are exactly what this writer gives.
//
// The orders of each briefing and the mechanics mask of each mission line
// come from the objectives that mission is really built with (doctrines
// change them per faction), so the writer builds every faction's every
// mission once over a draft of the catalog: it needs the campaign library and
// a working directory whose OpenData folder it may write. Nothing is shown; a
// failure comes back as false with a sentence.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/missionruntime.h"

// The number of objectives every faction's mission m is built with: two for
// missions 2 and 6, three up to mission 11, four (the fleet objective
// included) from mission 12 on.
int64_t CONTENTOBJECTIVECOUNT(int64_t mission);

// The mechanics bits (the catalog's mechanics mask, always with bit 0) that a
// built mission's objectives use.
int64_t CONTENTMECHANICSMASK(const CAMPAIGNMISSIONRUNTIME& runtime);

// The script bundle text.
std::string CONTENTSCRIPTBUNDLE();

// The catalog text. With `mask` above 0 it is a draft that the build can
// read: every mission's mask is `mask` and its briefing has no orders yet.
// With `mask` 0 it is the final text: the draft and the bundle are written
// into OpenData under the working directory, every mission is built over
// them, and each briefing gets the orders and each line the mechanics mask
// of the objectives its mission was built with.
bool CONTENTCATALOG(int64_t mask, std::string& text, std::string& error);
