/*
 * Checks how a mission's events become counters, an action total, a score out of 100 with its
 * rating, and a closing sentence. Each test builds a small runtime, feeds it an event batch or
 * sets its counters directly, then compares what the scoring calls derive from them. The later
 * tests cover the briefing flag and the berth evidence, where docking at one site decides what the
 * next objective asks for, and that evidence surviving a capture and restore. Yes/no fields and
 * results use -1 for true or accepted and 0 for false or refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "campaign/missionperformance.h"
#include "campaign/missionruntime.h"
#include "campaignfixture.h"

namespace {

// Builds a runtime for mission 12 with two fleet ships and two sites, which makes contacts 2 and 3
// the sites in the berth tests. Each pair is an event kind and the amount required; every
// objective starts with target -1 and no distinct ships. The reset has to come first, since it
// would wipe whatever was set before it.
CAMPAIGNMISSIONRUNTIME missionWith(std::initializer_list<std::pair<int64_t, int64_t>> objectives) {
  CAMPAIGNMISSIONRUNTIME r;
  CAMPAIGNMISSIONRESETRUNTIME(r);
  r.MISSION = 12;
  r.FLEETCOUNT = 2;
  r.SITECOUNT = 2;
  int64_t slot = 0;
  for (const auto& [kind, required] : objectives)
    CAMPAIGNMISSIONSETOBJECTIVE(r, slot++, "o", "Objective.", kind, required, -1, 0);
  // Setting an objective does not raise the count, so it is stored here. Without it the slots
  // would be filled but not counted as in use.
  r.OBJECTIVECOUNT = slot;
  return r;
}

}  // namespace

// The number of events passed in decides what is read, not batch.COUNT, and a number out of range
// must leave every counter as it was.
TEST(MissionPerformance, CountingEvents) {
  CAMPAIGNMISSIONRUNTIME r = missionWith({{2, 1}});
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  // The two arrays run in parallel: kinds[i] goes with values[i]. Kind 18 carries 40 to show that
  // a repair counts once, and the three damage events carry 3, 2 and -5, which must come to 5
  // rather than 0.
  const int64_t kinds[] = {1, 2, 5, 17, 6, 8, 9, 10, 28, 11, 18, 19, 12, 24, 24, 14, 3, 30};
  const int64_t values[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 3, 2, -5, 0, 0, 0};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    batch.EVENTS[i].KIND = kinds[i];
    batch.EVENTS[i].VALUE1 = values[i];
  }
  batch.COUNT = static_cast<int64_t>(std::size(kinds));
  CAMPAIGNMISSIONRECORDPERFORMANCE(r, batch, 33);
  EXPECT_EQ(r.PERFORMANCE.ACCEPTED, 0) << "33 events counts nothing";
  CAMPAIGNMISSIONRECORDPERFORMANCE(r, batch, -1);
  EXPECT_EQ(r.PERFORMANCE.ACCEPTED, 0);
  CAMPAIGNMISSIONRECORDPERFORMANCE(r, batch, batch.COUNT);
  // This is a reference into the runtime, so the checks after the next recording see the new
  // totals without fetching them again.
  const CAMPAIGNMISSIONPERFORMANCE& p = r.PERFORMANCE;
  EXPECT_EQ(p.ACCEPTED, 1);
  EXPECT_EQ(p.MOVES, 1);
  EXPECT_EQ(p.TURNCHANGES, 1);
  EXPECT_EQ(p.ALLOCATIONS, 1);
  EXPECT_EQ(p.SCANSTAGES, 1);
  EXPECT_EQ(p.HAILS, 1);
  EXPECT_EQ(p.CHOICES, 1);
  EXPECT_EQ(p.TOWS, 2);
  EXPECT_EQ(p.TRANSFERS, 1);
  EXPECT_EQ(p.REPAIRS, 1) << "one per repair event, whatever the points";
  EXPECT_EQ(p.DOCKS, 1);
  EXPECT_EQ(p.DAMAGE, 5) << "hazard damage and local hits add their values; a negative adds nothing";
  // The sum is moves, scan stages, hails, choices, tows, transfers, repairs and docks, 9 in all.
  // Accepted events, turn changes, allocations and damage stay out of it.
  EXPECT_EQ(CAMPAIGNMISSIONGETACTIONCOUNT(r), 1 + 1 + 1 + 1 + 2 + 1 + 1 + 1);
  // Only the first n events.
  CAMPAIGNMISSIONRECORDPERFORMANCE(r, batch, 2);
  // The first two events raise only these two counters by one more. The turn change is the third
  // event, so its counter stays at 1 although the batch still holds 18 events.
  EXPECT_EQ(p.ACCEPTED, 2);
  EXPECT_EQ(p.MOVES, 2);
  EXPECT_EQ(p.TURNCHANGES, 1);
}

TEST(MissionPerformance, CountersStopAtAMillion) {
  struct Case { int64_t counter, amount, after; };
  // The sum is held at 1000000, so 999999 + 5 gives 1000000, and zero or negative amounts change
  // nothing. The INT64_MAX row matters because 10 + INT64_MAX overflows if the sum is formed
  // before it is compared with the limit.
  const Case cases[] = {{0, 5, 5},           {999999, 1, 1000000},       {999999, 5, 1000000},
                        {1000000, 1, 1000000}, {3, 0, 3},                 {3, -4, 3},
                        {10, INT64_MAX, 1000000}};
  for (const Case& c : cases) {
    int64_t counter = c.counter;
    CAMPAIGNMISSIONADDPERFORMANCEVALUE(counter, c.amount);
    EXPECT_EQ(counter, c.after) << c.counter << " + " << c.amount;
  }
  // A counter is valid from 0 to 1000000, both ends included, so a counter that has stopped at the
  // limit still passes. One bad field is enough to make the whole record invalid.
  CAMPAIGNMISSIONPERFORMANCE p;
  EXPECT_EQ(CAMPAIGNMISSIONPERFORMANCEISVALID(p), -1);
  p.DAMAGE = 1000000;
  EXPECT_EQ(CAMPAIGNMISSIONPERFORMANCEISVALID(p), -1);
  p.DAMAGE = 1000001;
  EXPECT_EQ(CAMPAIGNMISSIONPERFORMANCEISVALID(p), 0);
  p.DAMAGE = 0;
  p.ACCEPTED = -1;
  EXPECT_EQ(CAMPAIGNMISSIONPERFORMANCEISVALID(p), 0);
  CAMPAIGNMISSIONRESETPERFORMANCE(p);
  EXPECT_EQ(p.ACCEPTED, 0);
}

// A point is lost for each action above the expected number, up to 15, and three for each point of
// excess damage, also up to 15. With 40 actions and excess 2 that is 21 over, held at 15, and 6
// for damage: 100 - 15 - 6 = 79. Excess 6 would cost 18 but is held at 15, giving 70, the same as
// excess 60.
TEST(MissionPerformance, ScoreAndRating) {
  struct Case { const char* what; int64_t actions, damage, hazardRequired; bool succeeded, failed;
                int64_t excess, score; const char* rating; };
  // The rows sit on both sides of the top rating: 95 is still Exemplary and 94 is not. Using fewer
  // actions than expected earns nothing above 100. Each hit a hold objective requires allows 3
  // damage, so 2 hits allow 6 and damage 8 leaves an excess of 2. Failure outranks success when
  // both flags are set.
  const Case cases[] = {
      // Objectives requiring 1, 3 and 1: expected 3 x 5 + 4 = 19 actions.
      {"25 actions, no damage", 25, 0, 0, true, false, 0, 94, "Commendable"},
      {"19 actions", 19, 0, 0, true, false, 0, 100, "Exemplary"},
      {"fewer actions than expected", 3, 0, 0, true, false, 0, 100, "Exemplary"},
      {"24 actions", 24, 0, 0, true, false, 0, 95, "Exemplary"},
      {"34 actions", 34, 0, 0, true, false, 0, 85, "Commendable"},
      {"40 actions and excess 2", 40, 2, 0, true, false, 2, 79, "Mission Standard"},
      {"extra 15, excess 6", 40, 6, 0, true, false, 6, 70, "Mission Standard"},
      {"extra 15, excess 60", 40, 60, 0, true, false, 60, 70, "Mission Standard"},
      {"hold through 2 hits allows 6", 19, 6, 2, true, false, 0, 100, "Exemplary"},
      {"hold through 2 hits, damage 8", 19, 8, 2, true, false, 2, 94, "Commendable"},
      {"failed with everything done", 19, 0, 0, true, true, 0, 0, "Not Rated"},
      {"not succeeded", 19, 0, 0, false, false, 0, 0, "Not Rated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both shapes require 5 in all, so 19 actions are expected of each.
    CAMPAIGNMISSIONRUNTIME r = c.hazardRequired ? missionWith({{6, 3}, {12, c.hazardRequired}})
                                                : missionWith({{2, 1}, {6, 3}, {8, 1}});
    // All actions go into one counter, as only their sum counts. The 50s below would change the
    // total, and with it the score, if any of those three counters were taken for actions.
    r.PERFORMANCE.MOVES = c.actions;
    r.PERFORMANCE.DAMAGE = c.damage;
    r.PERFORMANCE.TURNCHANGES = 50;  // not actions
    r.PERFORMANCE.ALLOCATIONS = 50;
    r.PERFORMANCE.ACCEPTED = 50;
    r.SUCCEEDED = c.succeeded ? -1 : 0;
    r.FAILED = c.failed ? -1 : 0;
    EXPECT_EQ(CAMPAIGNMISSIONGETACTIONCOUNT(r), c.actions);
    EXPECT_EQ(CAMPAIGNMISSIONGETEXCESSDAMAGE(r), c.excess);
    EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCESCORE(r), c.score);
    EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCERATING(r), c.rating);
  }
}

// The slot just past the objectives in use may hold an older mission's
// objective: it adds nothing to the expected actions or the damage allowance.
TEST(MissionPerformance, TheSlotPastTheCountAddsNothing) {
  CAMPAIGNMISSIONRUNTIME r = missionWith({{6, 3}, {12, 2}});
  // If this slot were counted, 15 would be required, so 49 actions expected, and 12 hits would
  // allow 36 damage. Excess would then be 0 and the score 100 instead of 89.
  CAMPAIGNMISSIONSETOBJECTIVE(r, 2, "old", "Older hold.", 12, 10, -1, 0);
  ASSERT_EQ(r.OBJECTIVECOUNT, 2);
  r.PERFORMANCE.MOVES = 24;  // 19 expected of 5 required
  r.PERFORMANCE.DAMAGE = 8;  // 6 allowed for 2 hazard hits
  r.SUCCEEDED = -1;
  EXPECT_EQ(CAMPAIGNMISSIONGETEXCESSDAMAGE(r), 2);
  EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCESCORE(r), 100 - 5 - 6);
}

TEST(MissionPerformance, ReviewSentences) {
  // Docks: the return docked that often (the adaptive faction's undamaged
  // sentence speaks of docking only after a dock).
  struct Case { int64_t faction, mission, damage, repairs; const char* sentence; int64_t docks = 1; };
  // Damage is looked at first: with none, repairs make no difference, as the row with 5 repairs
  // shows. Faction 0 changes its undamaged sentence between missions 5 and 6, and once damaged it
  // goes by whether anything was repaired. Faction 9 gets the faction 0 sentences. Faction 8 keeps
  // its own damaged sentence even with 3 repairs.
  const Case cases[] = {
      {0, 3, 0, 0, "The instructor has signed off on this exercise."},
      {0, 0, 0, 0, "The instructor has signed off on this exercise."},
      {0, 5, 0, 0, "The instructor has signed off on this exercise."},
      {0, 6, 0, 0, "Ship back on the roster. Dispatch can reach you here."},
      {0, 23, 0, 5, "Ship back on the roster. Dispatch can reach you here."},
      {0, 3, 4, 1, "Damage control got to work before the watch ended."},
      {0, 3, 4, 0, "The ship took damage. Allow the next watch power for repairs."},
      {0, 17, 1, 0, "The ship took damage. Allow the next watch power for repairs."},
      {9, 17, 1, 2, "Damage control got to work before the watch ended."},
      {1, 3, 0, 0, "The watch took the ship back in good order."},
      {1, 3, 2, 0, "The armorers have marked the plates that took the load."},
      {2, 8, 0, 0, "The watch has signed its name to the record."},
      {2, 8, 2, 0, "Enter the damage in the log. The next keeper will want both sides of this account."},
      {3, 8, 0, 0, "The landing crew can put the patch kit away."},
      {3, 8, 2, 0, "Give the riggers a look at that wing before you take it up again."},
      {4, 8, 0, 0, "The house ledger shows the ship returned without a damage claim."},
      {4, 8, 2, 0, "Get the damage witnessed before the yard starts work."},
      {5, 8, 0, 0, "The listeners have finished their watch. The channel is yours again."},
      {5, 8, 2, 0, "Leave the circuit open for the people who took the hit. They'll want a word."},
      {6, 8, 0, 0, "The shift came in with a sound hull. Sign off and get warm."},
      {6, 8, 2, 0, "Mark the hits in chalk. The next shift needs to know where to look."},
      {7, 8, 0, 0, "My damage reading is zero. I checked again after docking."},
      {7, 8, 0, 0, "My damage reading is zero. I checked again before signing off.", 0},
      {7, 8, 2, 0, "I have kept the damage readings with the result. Both belong in the record.", 0},
      {6, 8, 0, 0, "The shift came in with a sound hull. Sign off and get warm.", 0},
      {7, 8, 2, 0, "I have kept the damage readings with the result. Both belong in the record."},
      {8, 8, 0, 0, "No damage on the books. There's berth money left for the next passage."},
      {8, 8, 2, 3, "Set aside the yard fee before anyone divides the proceeds."},
  };
  for (const Case& c : cases) {
    CAMPAIGNMISSIONRUNTIME r = missionWith({{2, 1}});
    r.FACTION = c.faction;
    r.MISSION = c.mission;
    r.PERFORMANCE.DAMAGE = c.damage;
    r.PERFORMANCE.REPAIRS = c.repairs;
    r.PERFORMANCE.DOCKS = c.docks;
    EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(r), c.sentence) << c.faction << "/" << c.mission << "/" << c.docks;
    r.SUCCEEDED = -1;
    EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(r), c.sentence) << "the same when succeeded";
  }
  // A failed mission uses the script's dialogue only when the script itself failed and left some
  // text. Otherwise the general retry sentence is given, so the three checks take away one
  // condition at a time.
  CAMPAIGNMISSIONRUNTIME failed = missionWith({{2, 1}});
  failed.FAILED = -1;
  failed.SCRIPTSTATE.DIALOGUE = "The convoy scattered.";
  EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(failed), "Check which objective was still open before you retry.")
      << "dialogue of a script that did not fail";
  failed.SCRIPTSTATE.FAILED = -1;
  EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(failed), "The convoy scattered.");
  failed.SCRIPTSTATE.DIALOGUE.clear();
  EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(failed), "Check which objective was still open before you retry.");
}

// A briefing can be acknowledged only while the mission is active, undecided and the campaign's
// current one.
TEST(MissionPerformance, AcknowledgeBriefing) {
  CAMPAIGNSTATE state;
  state.CURRENTMISSION = 12;
  struct Case { const char* what; int64_t mission, active, succeeded, failed, ok; };
  const Case cases[] = {
      {"in play", 12, -1, 0, 0, -1},     {"another mission", 11, -1, 0, 0, 0}, {"not active", 12, 0, 0, 0, 0},
      {"succeeded", 12, -1, -1, 0, 0}, {"failed", 12, -1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONRUNTIME r = missionWith({{2, 1}});
    r.MISSION = c.mission;
    r.ACTIVE = c.active;
    r.SUCCEEDED = c.succeeded;
    r.FAILED = c.failed;
    EXPECT_EQ(CAMPAIGNMISSIONACKNOWLEDGEBRIEFING(r, state), c.ok);
    // The stored flag must match the result, so a refused call leaves it at 0.
    EXPECT_EQ(r.BRIEFINGACKNOWLEDGED, c.ok);
  }
}

TEST_F(CampaignTest, BerthAimsTheFollowingObjective) {
  // Without a catalog the roles are the fixed ones: mission 12's first
  // contact is the "Command Marker", its second the "Formation Marker"; the
  // acting fleet ship 1 of faction 0 in mission 12 is the "Survey Vessel".
  struct Case { const char* what; int64_t nextOrder, berth, target, eventKind; const char* text; int64_t evidence; };
  // Port service stays at the berth just used, and the site decides the work: event 11 at the
  // second site, 6 at the first. The other-berth order aims at the site not used, with event 19.
  // Evidence is the site's number counted from 1, so berth 2 gives 1 and berth 3 gives 2.
  const Case cases[] = {
      {"port service at the second site", 17, 3, 3, 11, "Send a shuttle to Formation Marker with Survey Vessel.", 2},
      {"port service at the first site", 17, 2, 2, 6, "Read the instruments at Command Marker with Survey Vessel.", 1},
      {"other berth after the first site", 15, 2, 3, 19, "Dock at Formation Marker with Survey Vessel.", 1},
      {"other berth after the second site", 15, 3, 2, 19, "Dock at Command Marker with Survey Vessel.", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONRUNTIME r = missionWith({{19, 1}, {19, 1}});
    r.OBJECTIVES[0].ORDERKIND = CAMPAIGNORDERFIRSTBERTH;
    r.OBJECTIVES[1].ORDERKIND = c.nextOrder;
    r.OBJECTIVES[1].ACTINGSHIP = 1;
    r.OBJECTIVES[1].RADIUS = 80;
    CAMPAIGNMISSIONRECORDBERTH(r, 0, c.berth);
    EXPECT_EQ(r.EVIDENCE[0], c.evidence);
    EXPECT_EQ(r.OBJECTIVES[1].TARGET, c.target);
    EXPECT_EQ(r.OBJECTIVES[1].EVENTKIND, c.eventKind);
    EXPECT_EQ(r.OBJECTIVES[1].TEXT, c.text);
    // Only the target, event kind and text are rewritten; the amount required and the radius stay
    // as they were built.
    EXPECT_EQ(r.OBJECTIVES[1].REQUIRED, 1);
    EXPECT_EQ(r.OBJECTIVES[1].RADIUS, 80);
  }
  // Not a site, or no following objective: nothing happens.
  for (const auto& [objective, berth] : {std::pair<int64_t, int64_t>{0, 1}, {0, 4}, {1, 2}, {-1, 2}}) {
    // Contact 1 is a fleet ship, 4 lies past the two sites, objective 1 is the last one, and -1 is
    // no objective.
    CAMPAIGNMISSIONRUNTIME r = missionWith({{19, 1}, {19, 1}});
    r.OBJECTIVES[1].ORDERKIND = CAMPAIGNORDERPORTSERVICE;
    CAMPAIGNMISSIONRECORDBERTH(r, objective, berth);
    EXPECT_EQ(r.EVIDENCE[0], 0) << objective << " " << berth;
    EXPECT_EQ(r.EVIDENCE[1], 0);
    EXPECT_EQ(r.OBJECTIVES[1].TEXT, "Objective.");
  }
}

TEST(MissionPerformance, EvidenceCheck) {
  struct Case { const char* what; int64_t order, distinct, progress, mask, valid; };
  // For a first berth (order 14) the mask is a site number: 1 or 2 once progress is 1, and 0
  // before that. Other orders need mask 0 unless they ask for distinct ships, and then 0 to 31
  // fits five bits. Progress 2 with mask 1 passes, so the bits are not counted against the
  // progress.
  const Case cases[] = {
      {"first berth, progress 1, mask 1", 14, 0, 1, 1, -1},
      {"first berth, progress 1, mask 2", 14, 0, 1, 2, -1},
      {"first berth, progress 1, mask 3", 14, 0, 1, 3, 0},
      {"first berth, progress 1, mask 0", 14, 0, 1, 0, 0},
      {"first berth, progress 0, mask 0", 14, 0, 0, 0, -1},
      {"first berth, progress 0, mask 1", 14, 0, 0, 1, 0},
      {"no distinct ships, mask 0", 2, 0, 1, 0, -1},
      {"no distinct ships, mask 1", 2, 0, 1, 1, 0},
      {"distinct ships, mask 1", 2, 3, 2, 1, -1},
      {"distinct ships, mask 31", 2, 3, 2, 31, -1},
      {"distinct ships, mask 32", 2, 3, 2, 32, 0},
      {"distinct ships, mask -1", 2, 3, 2, -1, 0},
  };
  for (const Case& c : cases) {
    CAMPAIGNMISSIONOBJECTIVEDEFINITION objective;
    objective.ORDERKIND = c.order;
    objective.DISTINCTSHIPS = c.distinct;
    EXPECT_EQ(CAMPAIGNMISSIONEVIDENCEVALID(objective, c.progress, c.mask), c.valid) << c.what;
  }
}

TEST_F(CampaignTest, RestoringAFirstBerthRecordsTheBerthAgain) {
  CAMPAIGNSTATE state;
  state.CURRENTMISSION = 12;
  // No berth is recorded on this runtime; the progress and evidence are set by hand. Its second
  // objective keeps the plain text, so the order checked after the restore can only come from
  // evidence 2, which stands for contact 3.
  CAMPAIGNMISSIONRUNTIME r = missionWith({{19, 1}, {19, 1}});
  r.OBJECTIVES[0].ORDERKIND = CAMPAIGNORDERFIRSTBERTH;
  r.OBJECTIVES[1].ORDERKIND = CAMPAIGNORDERPORTSERVICE;
  r.OBJECTIVES[1].ACTINGSHIP = 1;
  r.PROGRESS[0] = 1;
  r.EVIDENCE[0] = 2;
  CAMPAIGNMISSIONPERSISTEDSTATE saved;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(r, state, saved), -1);
  CAMPAIGNMISSIONRUNTIME fresh = missionWith({{19, 1}, {19, 1}});
  fresh.OBJECTIVES[0].ORDERKIND = CAMPAIGNORDERFIRSTBERTH;
  fresh.OBJECTIVES[1].ORDERKIND = CAMPAIGNORDERPORTSERVICE;
  fresh.OBJECTIVES[1].ACTINGSHIP = 1;
  ASSERT_EQ(CAMPAIGNMISSIONRESTORESTATE(fresh, state, saved), -1);
  EXPECT_EQ(fresh.EVIDENCE[0], 2);
  EXPECT_EQ(fresh.OBJECTIVES[1].TARGET, 3);
  EXPECT_EQ(fresh.OBJECTIVES[1].EVENTKIND, 11);
  EXPECT_EQ(fresh.OBJECTIVES[1].TEXT, "Send a shuttle to Formation Marker with Survey Vessel.");
  // Mask 3 would mean both sites at once, which a first berth cannot have, so the whole record is
  // refused.
  saved.EVIDENCE[0] = 3;
  EXPECT_EQ(CAMPAIGNMISSIONRESTORESTATE(fresh, state, saved), 0);
}
