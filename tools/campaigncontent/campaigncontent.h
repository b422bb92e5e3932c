// The game's own campaign content, written from one table of faction words
// and one of mission texts: the campaign catalog (OpenData/campaign_catalog.vdc)
// and the default mission scripts (OpenData/campaign_scripts.vds). The
// committed files are what the game reads; the content check makes sure they
// are exactly what this writer gives.
//
// The mechanics mask of each mission line names the mechanics of the
// objectives that mission is really built with, so the writer builds every
// faction's every mission once over a draft of the catalog: it needs the
// campaign library and a working directory whose OpenData folder it may
// write. Nothing is shown; a failure comes back as false with a sentence.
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

// The catalog text with every mission's mask set to `mask` (a draft that the
// build reads) or, when `mask` is 0, with the masks of the built missions.
// The draft needs no campaign state; the final text writes the draft and the
// bundle into OpenData under the working directory and builds every mission.
bool CONTENTCATALOG(int64_t mask, std::string& text, std::string& error);
