// The campaign catalog's own operations and the load-once production
// catalog. The catalog file (the content library's
// OpenData/campaign_catalog.vdc) is read at most once per run, on first use,
// into PRODUCTIONCATALOG; a failed load is not retried. The lookups that put
// the standalone mission and the player's edited records before the catalog
// are catalog.h, which composes those sources over this one.
//
// A catalog is either wholly loaded or empty: any broken rule clears it, so a
// damaged file leaves the game with no campaign. Truth values are -1 and 0;
// no procedure shows a message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "campaign/catalogrecords.h"

extern CAMPAIGNCONTENTCATALOG PRODUCTIONCATALOG;
extern int64_t PRODUCTIONCATALOGATTEMPTED;

// Clears a catalog: not loaded, no factions, nothing present, no design ids.
// Texts and other fields keep their values; they read as absent.
void CAMPAIGNCATALOGINITIALIZE(CAMPAIGNCONTENTCATALOG& catalog);

// Reads and checks a whole catalog file (a regular file of 1..131,072 bytes);
// the catalog is cleared on any failure.
[[nodiscard]] int64_t CAMPAIGNCATALOGLOAD(CAMPAIGNCONTENTCATALOG& catalog, std::string_view path);

// The same rules over catalog bytes already in memory.
[[nodiscard]] int64_t CAMPAIGNCATALOGLOADBYTES(CAMPAIGNCONTENTCATALOG& catalog, const uint8_t* bytes, size_t size);

// A copy of a present record of a loaded catalog; 0 leaves the output as it was.
int64_t CAMPAIGNCATALOGGETPROFILE(const CAMPAIGNCONTENTCATALOG& catalog, int64_t faction,
                                  CAMPAIGNFACTIONPROFILE& profile);
int64_t CAMPAIGNCATALOGGETMISSION(const CAMPAIGNCONTENTCATALOG& catalog, int64_t faction, int64_t mission,
                                  CAMPAIGNMISSIONDEFINITION& definition);

// Loads the production catalog on the first call; later calls only report
// whether it is loaded.
[[nodiscard]] int64_t CAMPAIGNCATALOGENSUREPRODUCTION();

// The production catalog's faction count, 0 when it cannot be loaded.
int64_t CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT();

// For tests only: how many times a catalog file was opened.
[[nodiscard]] int64_t CAMPAIGNCATALOGFILEOPENS();

// For tests only: the production catalog cleared, its attempted flag and the
// file-open count back to 0 (catalog.h's reset also clears the other sources).
void CAMPAIGNCATALOGRESETSTOREFORTESTS();
