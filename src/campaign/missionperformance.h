// Mission performance and debrief scoring: the twelve counters kept while a
// mission is played, the score (70..100, 0 when not rated), its rating word,
// the review sentence, the briefing acknowledgement, and the evidence that
// objectives keep besides their counts (the fleet ships already counted, or
// the berth chosen for a first-berth order) with the rule that checks it.
// The score, rating and sentence never fail.
#pragma once
#include <cstdint>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/missionrecords.h"
#include "rules/rules.h"

void CAMPAIGNMISSIONRESETPERFORMANCE(CAMPAIGNMISSIONPERFORMANCE& performance);
[[nodiscard]] int64_t CAMPAIGNMISSIONPERFORMANCEISVALID(const CAMPAIGNMISSIONPERFORMANCE& performance);
// Adds a positive amount, stopping at 1,000,000.
void CAMPAIGNMISSIONADDPERFORMANCEVALUE(int64_t& counter, int64_t amount);
// Counts the first n events of the batch; nothing for n outside 0..32.
void CAMPAIGNMISSIONRECORDPERFORMANCE(CAMPAIGNMISSIONRUNTIME& runtime, const GAMEEVENTBATCH& batch, int64_t n);

int64_t CAMPAIGNMISSIONGETACTIONCOUNT(const CAMPAIGNMISSIONRUNTIME& runtime);
int64_t CAMPAIGNMISSIONGETEXCESSDAMAGE(const CAMPAIGNMISSIONRUNTIME& runtime);
int64_t CAMPAIGNMISSIONGETPERFORMANCESCORE(const CAMPAIGNMISSIONRUNTIME& runtime);
std::string CAMPAIGNMISSIONGETPERFORMANCERATING(const CAMPAIGNMISSIONRUNTIME& runtime);
std::string CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(const CAMPAIGNMISSIONRUNTIME& runtime);

int64_t CAMPAIGNMISSIONACKNOWLEDGEBRIEFING(CAMPAIGNMISSIONRUNTIME& runtime, const CAMPAIGNSTATE& state);

// A first-berth choice of objective i at world object `berth` (one of the two
// sites) aims the following objective at it; ignored otherwise.
void CAMPAIGNMISSIONRECORDBERTH(CAMPAIGNMISSIONRUNTIME& runtime, int64_t objective, int64_t berth);
[[nodiscard]] int64_t CAMPAIGNMISSIONEVIDENCEVALID(const CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective, int64_t progress,
                                     int64_t mask);
