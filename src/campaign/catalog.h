// Campaign catalog loading and access. The catalog file (the content
// library's OpenData/campaign_catalog.vdc) is read at most once per run, on
// first use, into PRODUCTIONCATALOG; a failed load is not retried. Every
// reader of campaign content asks here for a profile, a mission or a design
// and gets it from the first source that has it: the open standalone mission,
// then the player's edited records while the player edition is on, then the
// catalog.
//
// A catalog is either wholly loaded or empty: any broken rule clears it, so a
// damaged file leaves the game with no campaign (standalone missions still
// answer for their own faction and mission). Truth values are -1 and 0; no
// procedure shows a message.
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
int64_t CAMPAIGNCATALOGLOAD(CAMPAIGNCONTENTCATALOG& catalog, std::string_view path);

// The same rules over catalog bytes already in memory.
int64_t CAMPAIGNCATALOGLOADBYTES(CAMPAIGNCONTENTCATALOG& catalog, const uint8_t* bytes, size_t size);

// A copy of a present record of a loaded catalog; 0 leaves the output as it was.
int64_t CAMPAIGNCATALOGGETPROFILE(const CAMPAIGNCONTENTCATALOG& catalog, int64_t faction,
                                  CAMPAIGNFACTIONPROFILE& profile);
int64_t CAMPAIGNCATALOGGETMISSION(const CAMPAIGNCONTENTCATALOG& catalog, int64_t faction, int64_t mission,
                                  CAMPAIGNMISSIONDEFINITION& definition);

// Loads the production catalog on the first call; later calls only report
// whether it is loaded.
int64_t CAMPAIGNCATALOGENSUREPRODUCTION();

// The production catalog's faction count, 0 when it cannot be loaded.
int64_t CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT();

// The three lookups, with their precedence: standalone record, edited
// records (player edition on), catalog. A design is withheld for every slot
// but the standalone one while a standalone record is open, and for a mission
// with an edited script.
int64_t CAMPAIGNCATALOGGETPRODUCTIONPROFILE(int64_t faction, CAMPAIGNFACTIONPROFILE& profile);
int64_t CAMPAIGNCATALOGGETPRODUCTIONMISSION(int64_t faction, int64_t mission, CAMPAIGNMISSIONDEFINITION& definition);
int64_t CAMPAIGNCATALOGMISSIONDESIGN(int64_t faction, int64_t mission, CAMPAIGNMISSIONDESIGN& design);

// For tests only: how many times a catalog file was opened, and a reset of
// every process-wide campaign record (the production catalog and its
// attempted flag, the player edition and its caches, the standalone slot), so
// that the load-once rule does not tie tests to their order.
int64_t CAMPAIGNCATALOGFILEOPENS();
void CAMPAIGNCATALOGRESETFORTESTS();
