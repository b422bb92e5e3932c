// Campaign catalog access: every reader of campaign content asks here for a
// profile, a mission or a design and gets it from the first source that has
// it: the open standalone mission, then the player's edited records while the
// player edition is on, then the catalog (catalogstore.h, which this header
// brings along, so that one include serves every catalog reader).
//
// A damaged catalog file leaves the game with no campaign; standalone
// missions still answer for their own faction and mission. Truth values are
// -1 and 0; no procedure shows a message.
#pragma once
#include <cstdint>

#include "campaign/catalogrecords.h"
#include "campaign/catalogstore.h"

// The three lookups, with their precedence: standalone record, edited
// records (player edition on), catalog. A design is withheld for every slot
// but the standalone one while a standalone record is open, and for a mission
// with an edited script.
int64_t CAMPAIGNCATALOGGETPRODUCTIONPROFILE(int64_t faction, CAMPAIGNFACTIONPROFILE& profile);
int64_t CAMPAIGNCATALOGGETPRODUCTIONMISSION(int64_t faction, int64_t mission, CAMPAIGNMISSIONDEFINITION& definition);
int64_t CAMPAIGNCATALOGMISSIONDESIGN(int64_t faction, int64_t mission, CAMPAIGNMISSIONDESIGN& design);

// For tests only: a reset of every process-wide campaign record (the
// production catalog and its attempted flag, the player edition and its
// caches, the standalone slot), so that the load-once rule does not tie tests
// to their order.
void CAMPAIGNCATALOGRESETFORTESTS();
