// Conduct checks of a running campaign mission: the rules of engagement of
// each accepted command (protected contacts, friendly targets, sabotage of a
// friendly ship), the assets the assignment needs (sites, fleet ships, the
// ships an open order names), and the two ways a mission is failed with a
// message in the program's own words. They only ever move a mission into the
// failed state; a loss the player caused is always reported as misconduct
// rather than as the plain loss.
#pragma once
#include <cstdint>
#include <string_view>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "rules/rules.h"

void CAMPAIGNFAILASSIGNMENT(CAMPAIGNMISSIONRUNTIME& runtime, std::string_view message);
// Kinds 1..11 about world object 0..29; false (nothing changed) otherwise.
int64_t CAMPAIGNMISSIONFAILMISCONDUCT(CAMPAIGNMISSIONRUNTIME& runtime, const GAMESTATE& match, int64_t kind,
                                      int64_t object);
// Reads the accepted command from the batch's first event.
void CAMPAIGNCHECKATTACKORDERS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state,
                               const GAMEEVENTBATCH& batch);
void CAMPAIGNCHECKREQUIREDASSETS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime,
                                 const CAMPAIGNSTATE& state);
int64_t CAMPAIGNREPORTPLAYERLOSS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, int64_t object);
int64_t CAMPAIGNREPORTPLAYERFLEETLOSS(const GAMESTATE& match, CAMPAIGNMISSIONRUNTIME& runtime, int64_t available);
int64_t CAMPAIGNSITESTILLNEEDED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t site);
int64_t CAMPAIGNSHIPSTILLNEEDED(const CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state, int64_t ship);
