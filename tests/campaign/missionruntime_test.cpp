/*
 * Follows a mission runtime from reset and objective setup through play to completion, then
 * through capture into a saved record and back. What has happened is split in two: the runtime
 * holds definitions, progress, evidence and script state, while the campaign state holds whether
 * each objective is open (1) or done (2). Most calls therefore take both, and the two must agree
 * on mission and faction for a capture. A restore goes into a runtime already built with the same
 * objectives, design and script, and refuses records that do not fit it. Flags are -1 for true and
 * 0 for false, but a site or watch count of -1 means there is none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "campaign/missionperformance.h"
#include "campaign/missionruntime.h"
#include "campaignfixture.h"

namespace {

// A built mission as the mission build leaves it: faction 0, mission 12, two
// fleet ships, two sites, the given objectives (event kind, required).
struct BuiltMission {
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;

  // Writes the faction and mission into both the runtime and the campaign state, because capture
  // refuses a pair that disagrees. The state's objective entries are left alone, so a test that
  // needs an open or done objective sets it itself.
  BuiltMission(std::initializer_list<std::pair<int64_t, int64_t>> objectives, int64_t faction = 0,
               int64_t mission = 12) {
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    runtime.FACTION = faction;
    runtime.MISSION = mission;
    runtime.FLEETCOUNT = 2;
    runtime.SITECOUNT = 2;
    state.FACTION = faction;
    state.CURRENTMISSION = mission;
    state.CHECKPOINTMISSION = mission;
    int64_t slot = 0;
    for (const auto& [kind, required] : objectives) {
      CAMPAIGNMISSIONSETOBJECTIVE(runtime, slot, "o" + std::to_string(slot), "Objective.", kind, required, -1, 0);
      ++slot;
    }
    // The count is set by hand because filling a slot does not change it.
    runtime.OBJECTIVECOUNT = slot;
  }
  // Parses rules, one to a line, and installs them in the runtime. A failed ASSERT leaves only
  // this helper, not the test that called it, so the test is marked failed but runs on with the
  // script it had.
  void script(const std::string& text) {
    MISSIONSCRIPT parsed;
    ASSERT_EQ(MISSIONSCRIPTPARSE(parsed, text), -1);
    MISSIONSCRIPTSHAREDSET(runtime.SCRIPT, parsed);
  }
};

}  // namespace

// The fields are dirtied first so that the checks prove the reset clears them. References to
// objects, targets and ships go back to -1, while counts and flags go back to 0.
TEST(MissionRuntime, ResetAndSetObjective) {
  CAMPAIGNMISSIONRUNTIME r;
  r.MISSION = 4;
  r.SCENETEXT = "x";
  r.PROGRESS[2] = 3;
  r.SCRIPTSTATE.FIRED[1] = -1;
  r.PERFORMANCE.HAILS = 9;
  CAMPAIGNMISSIONRESETRUNTIME(r);
  EXPECT_EQ(r.MISSION, -1);
  EXPECT_EQ(r.PROTECTEDOBJECT, -1);
  EXPECT_EQ(r.OPPONENTORDER[0], -1);
  EXPECT_EQ(r.OPPONENTORDER[1], -1);
  EXPECT_EQ(r.MISCONDUCTOBJECT, -1);
  EXPECT_EQ(r.SCENETEXT, "");
  EXPECT_EQ(r.PROGRESS[2], 0);
  EXPECT_EQ(r.SCRIPTSTATE.FIRED[1], 0);
  EXPECT_EQ(r.SCRIPTSTATE.OBJECTREQUESTS[0].OBJECT, -1);
  EXPECT_EQ(r.PERFORMANCE.HAILS, 0);
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(r.SCRIPT).RULECOUNT, 0);
  for (const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o : r.OBJECTIVES) {
    EXPECT_EQ(o.TARGET, -1);
    EXPECT_EQ(o.ACTINGSHIP, -1);
    EXPECT_EQ(o.KEPTSHIP, -1);
  }
  // The radius and order kind are not among the arguments below, so setting the objective has to
  // clear them itself, along with progress and evidence. Otherwise a reused slot would keep parts
  // of its last objective.
  r.OBJECTIVES[1].RADIUS = 50;
  r.OBJECTIVES[1].ORDERKIND = CAMPAIGNORDERCALL;
  r.PROGRESS[1] = 2;
  r.EVIDENCE[1] = 3;
  CAMPAIGNMISSIONSETOBJECTIVE(r, 1, "academy.move", "Move the ship.", 2, 4, 7, 2);
  EXPECT_EQ(r.OBJECTIVES[1].ID, "academy.move");
  EXPECT_EQ(r.OBJECTIVES[1].TEXT, "Move the ship.");
  EXPECT_EQ(r.OBJECTIVES[1].EVENTKIND, 2);
  EXPECT_EQ(r.OBJECTIVES[1].REQUIRED, 4);
  EXPECT_EQ(r.OBJECTIVES[1].TARGET, 7);
  EXPECT_EQ(r.OBJECTIVES[1].DISTINCTSHIPS, 2);
  EXPECT_EQ(r.OBJECTIVES[1].RADIUS, 0);
  EXPECT_EQ(r.OBJECTIVES[1].ORDERKIND, 0);
  EXPECT_EQ(r.PROGRESS[1], 0);
  EXPECT_EQ(r.EVIDENCE[1], 0);
  // The count stays 0 after slot 1 is filled: whoever builds the mission must set it, and until
  // then the slot is not in use.
  EXPECT_EQ(r.OBJECTIVECOUNT, 0);
  CAMPAIGNMISSIONSETOBJECTIVE(r, 4, "x", "y", 1, 1, 1, 1);  // no such slot: nothing
  CAMPAIGNMISSIONSETOBJECTIVE(r, -1, "x", "y", 1, 1, 1, 1);
  // The last slot is still empty, so slot 4 was not pulled back into the range 0 to 3.
  EXPECT_EQ(r.OBJECTIVES[3].ID, "");
}

// Progress comes from the runtime and the open or done state from the campaign state. The starting
// 9s are values neither holds, so they show which outputs were written.
TEST(MissionRuntime, GetObjective) {
  BuiltMission m({{2, 1}, {6, 3}});
  m.runtime.PROGRESS[1] = 2;
  m.state.OBJECTIVES[1] = 1;
  CAMPAIGNMISSIONOBJECTIVEDEFINITION o;
  int64_t progress = 9, objectiveState = 9;
  ASSERT_EQ(CAMPAIGNMISSIONGETOBJECTIVE(m.runtime, m.state, 1, o, progress, objectiveState), -1);
  EXPECT_EQ(o.EVENTKIND, 6);
  EXPECT_EQ(progress, 2);
  EXPECT_EQ(objectiveState, 1);
  // Set to 9 again to show that a refused call leaves the output alone. Index 2 is a real slot but
  // lies past the two objectives in use, so it is refused just as -1 is.
  progress = 9;
  EXPECT_EQ(CAMPAIGNMISSIONGETOBJECTIVE(m.runtime, m.state, 2, o, progress, objectiveState), 0);
  EXPECT_EQ(CAMPAIGNMISSIONGETOBJECTIVE(m.runtime, m.state, -1, o, progress, objectiveState), 0);
  EXPECT_EQ(progress, 9);
}

// SCENEORDER counts from 1: the value n waits for the objective at index n - 1 to be done. Until
// then only the order at index n is hidden; the ones before and after it stay visible.
TEST(MissionRuntime, SceneAndVisibility) {
  BuiltMission none({{2, 1}, {6, 1}, {8, 1}, {3, 1}});
  EXPECT_EQ(CAMPAIGNMISSIONSCENEREVEALED(none.runtime, none.state), -1);
  for (int64_t n = 0; n < 4; ++n) EXPECT_EQ(CAMPAIGNMISSIONORDERVISIBLE(none.runtime, none.state, n), -1) << n;
  EXPECT_EQ(CAMPAIGNMISSIONORDERVISIBLE(none.runtime, none.state, 4), 0);
  EXPECT_EQ(CAMPAIGNMISSIONORDERVISIBLE(none.runtime, none.state, -1), 0);

  BuiltMission scene({{2, 1}, {6, 1}, {8, 1}, {3, 1}});
  scene.runtime.SCENEORDER = 2;  // revealed by objective 1
  EXPECT_EQ(CAMPAIGNMISSIONSCENEREVEALED(scene.runtime, scene.state), 0);
  // These are the expected results for each order, so the 0 at index 2 is the hidden one.
  const int64_t hidden[4] = {-1, -1, 0, -1};
  for (int64_t n = 0; n < 4; ++n) EXPECT_EQ(CAMPAIGNMISSIONORDERVISIBLE(scene.runtime, scene.state, n), hidden[n]) << n;
  scene.state.OBJECTIVES[1] = 1;
  EXPECT_EQ(CAMPAIGNMISSIONORDERVISIBLE(scene.runtime, scene.state, 2), 0) << "open is not done";
  scene.state.OBJECTIVES[1] = 2;
  EXPECT_EQ(CAMPAIGNMISSIONSCENEREVEALED(scene.runtime, scene.state), -1);
  EXPECT_EQ(CAMPAIGNMISSIONORDERVISIBLE(scene.runtime, scene.state, 2), -1);

  // A scene order outside the objective states is never revealed, however
  // the records around the states read: every counter stands at "done".
  for (int64_t& counter : scene.state.COUNTERS) counter = CAMPAIGNOBJECTIVEDONE;
  scene.state.OBJECTIVES[0] = CAMPAIGNOBJECTIVEDONE;
  scene.state.OBJECTIVES[CAMPAIGNOBJECTIVESTATECOUNT - 1] = CAMPAIGNOBJECTIVEDONE;
  // Order 1 reads the first objective state and CAMPAIGNOBJECTIVESTATECOUNT the last, and both
  // were set to done above. One step further would read past the end of the states.
  const struct {
    int64_t order, revealed;
  } orders[] = {{-1, 0}, {1, -1}, {CAMPAIGNOBJECTIVESTATECOUNT, -1}, {CAMPAIGNOBJECTIVESTATECOUNT + 1, 0}};
  for (const auto& o : orders) {
    scene.runtime.SCENEORDER = o.order;
    EXPECT_EQ(CAMPAIGNMISSIONSCENEREVEALED(scene.runtime, scene.state), o.revealed) << o.order;
  }
}

// The watches left are the limit less the turn changes counted so far, 3 - 1 = 2, and never fall
// below zero, as 3 - 5 shows. The result -1 means no limit applies, either because none is set or
// because the pickup is done.
TEST(MissionRuntime, PickupWatches) {
  BuiltMission m({{2, 1}, {6, 1}, {19, 1}});
  EXPECT_EQ(CAMPAIGNMISSIONPICKUPWATCHESLEFT(m.runtime, m.state), -1) << "no pickup limit";
  m.runtime.PICKUPWATCHES = 3;
  m.runtime.PERFORMANCE.TURNCHANGES = 1;
  EXPECT_EQ(CAMPAIGNMISSIONPICKUPWATCHESLEFT(m.runtime, m.state), 2);
  m.runtime.PERFORMANCE.TURNCHANGES = 5;
  EXPECT_EQ(CAMPAIGNMISSIONPICKUPWATCHESLEFT(m.runtime, m.state), 0);
  m.state.OBJECTIVES[2] = 2;
  EXPECT_EQ(CAMPAIGNMISSIONPICKUPWATCHESLEFT(m.runtime, m.state), -1);
}

TEST(MissionRuntime, CompleteOnlyAfterTheScriptAndNeverAfterFailing) {
  BuiltMission m({{2, 1}, {6, 1}});
  m.state.OBJECTIVES[0] = 2;
  m.state.OBJECTIVES[1] = 2;
  EXPECT_EQ(CAMPAIGNMISSIONISCOMPLETE(m.runtime, m.state), 0) << "objectives done, script not yet";
  m.runtime.SUCCEEDED = -1;
  EXPECT_EQ(CAMPAIGNMISSIONISCOMPLETE(m.runtime, m.state), -1);
  m.state.OBJECTIVES[1] = 1;
  EXPECT_EQ(CAMPAIGNMISSIONISCOMPLETE(m.runtime, m.state), 0);
  m.state.OBJECTIVES[1] = 2;
  m.runtime.FAILED = -1;
  EXPECT_EQ(CAMPAIGNMISSIONISCOMPLETE(m.runtime, m.state), 0);
  // With no objectives, a check that all of them are done would hold by itself, so an empty
  // mission has to be refused separately.
  BuiltMission empty({});
  empty.runtime.SUCCEEDED = -1;
  EXPECT_EQ(CAMPAIGNMISSIONISCOMPLETE(empty.runtime, empty.state), 0) << "no objectives";
}

// The first call comes while the script has not yet succeeded and must leave the campaign on
// mission 12. The second moves it to 13 and marks mission 12 as done.
TEST_F(CampaignTest, CompletingTheMissionMovesTheCampaignOn) {
  installCatalog();
  BuiltMission m({{2, 1}});
  m.state.OBJECTIVES[0] = 2;
  const CAMPAIGNSTATE before = m.state;
  EXPECT_EQ(CAMPAIGNMISSIONCOMPLETE(m.runtime, m.state), 0);
  EXPECT_EQ(m.state.CURRENTMISSION, before.CURRENTMISSION);
  m.runtime.SUCCEEDED = -1;
  ASSERT_EQ(CAMPAIGNMISSIONCOMPLETE(m.runtime, m.state), -1);
  EXPECT_EQ(m.state.CURRENTMISSION, 13);
  EXPECT_EQ(m.state.MISSIONDONE[12], -1);
}

// A hazard site exists only while the mission is active and undecided and a hold objective (event
// 12) is open. With target -1 it falls back to the first site, contact 2, which follows the two
// fleet ships.
TEST(MissionRuntime, HazardAndWorkSites) {
  BuiltMission m({{2, 1}, {12, 2}, {6, 1}, {3, 1}});
  EXPECT_EQ(CAMPAIGNMISSIONACTIVEHAZARDSITE(m.runtime, m.state), -1) << "not active";
  m.runtime.ACTIVE = -1;
  EXPECT_EQ(CAMPAIGNMISSIONACTIVEHAZARDSITE(m.runtime, m.state), -1) << "hazard objective not open";
  m.state.OBJECTIVES[1] = 1;
  EXPECT_EQ(CAMPAIGNMISSIONACTIVEHAZARDSITE(m.runtime, m.state), 2) << "any target: the first site";
  m.runtime.OBJECTIVES[1].TARGET = 3;
  EXPECT_EQ(CAMPAIGNMISSIONACTIVEHAZARDSITE(m.runtime, m.state), 3);
  m.runtime.SUCCEEDED = -1;
  EXPECT_EQ(CAMPAIGNMISSIONACTIVEHAZARDSITE(m.runtime, m.state), -1);

  struct Case { const char* what; int64_t order, target, radius, second, site, radiusOut; };
  // Orders 13, 14 and 16 take their circles from the two sites, 2 and 3; the target of 4 in the
  // first berth and tow rows does not change that. A scan has one circle, at its own target, so
  // asking for its second gives no site yet still reports the radius. With radius 0 there is no
  // work site.
  const Case cases[] = {
      {"baseline, second circle", 13, 2, 120, -1, 3, 120},
      {"baseline, first circle", 13, 2, 120, 0, 2, 120},
      {"first berth, first circle", 14, 4, 90, 0, 2, 90},
      {"first berth, second circle", 14, 4, 90, -1, 3, 90},
      {"deliver tow, first circle", 16, 4, 60, 0, 2, 60},
      {"scan with a radius, second circle", 2, 3, 75, -1, -1, 75},
      {"scan with a radius, first circle", 2, 3, 75, 0, 3, 75},
      {"no radius", 2, 3, 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuiltMission w({{2, 1}, {6, 1}});
    // Being open is enough here: the mission is not made active, which a work site, unlike a
    // hazard site, does not need.
    w.state.OBJECTIVES[1] = 1;
    w.runtime.OBJECTIVES[1].ORDERKIND = c.order;
    w.runtime.OBJECTIVES[1].TARGET = c.target;
    w.runtime.OBJECTIVES[1].RADIUS = c.radius;
    // Starts at a value no row expects, so a call that left the radius unwritten would be caught.
    int64_t radius = 99;
    EXPECT_EQ(CAMPAIGNMISSIONWORKSITE(w.runtime, w.state, radius, c.second), c.site);
    EXPECT_EQ(radius, c.radiusOut);
  }
}

// An open hazard or work circle in the slot past the objectives in use is an
// older mission's: no site comes of it until the count takes it in.
TEST(MissionRuntime, NoSiteFromTheSlotPastTheCount) {
  BuiltMission m({{2, 1}, {6, 1}});
  m.runtime.ACTIVE = -1;
  CAMPAIGNMISSIONSETOBJECTIVE(m.runtime, 2, "old", "Old hold.", 12, 2, 3, 0);
  m.runtime.OBJECTIVES[2].RADIUS = 75;
  m.state.OBJECTIVES[2] = 1;
  int64_t radius = 99;
  EXPECT_EQ(CAMPAIGNMISSIONACTIVEHAZARDSITE(m.runtime, m.state), -1);
  EXPECT_EQ(CAMPAIGNMISSIONWORKSITE(m.runtime, m.state, radius, 0), -1);
  EXPECT_EQ(radius, 0);
  // Raising the count is the only change, so the same slot now giving site 3 and radius 75 shows
  // that it was the count that held it back.
  m.runtime.OBJECTIVECOUNT = 3;
  EXPECT_EQ(CAMPAIGNMISSIONACTIVEHAZARDSITE(m.runtime, m.state), 3) << "in use";
  EXPECT_EQ(CAMPAIGNMISSIONWORKSITE(m.runtime, m.state, radius, 0), 3);
  EXPECT_EQ(radius, 75);
}

TEST(MissionRuntime, AcademyDefenseLimit) {
  struct Case { int64_t faction, mission, limit; };
  // Only factions 1 and 6 have a limit: 1 for missions 0 to 4, 2 for mission 5, and none from
  // mission 6 on. A negative mission gets 0 even for these factions.
  const Case cases[] = {{1, 0, 1}, {1, 4, 1}, {1, 5, 2}, {1, 6, 0}, {6, 5, 2}, {6, 2, 1},
                        {0, 2, 0}, {2, 5, 0}, {6, -1, 0}, {8, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CAMPAIGNACADEMYDEFENSELIMIT(c.faction, c.mission), c.limit) << c.faction << " " << c.mission;
}

// The script is reached through shared set and get calls, so setting one on the copy must replace
// it there and not write through to the source. The rule counts, 1 against 2, tell the two apart.
TEST(MissionRuntime, CopiesShareNothing) {
  BuiltMission m({{2, 1}});
  m.script("a|hail||dialogue|0|0|first");
  m.runtime.SCRIPTSTATE.DIALOGUE = "said";
  CAMPAIGNMISSIONRUNTIME copy = m.runtime;
  copy.OBJECTIVES[0].TEXT = "changed";
  copy.SCRIPTSTATE.DIALOGUE = "other";
  MISSIONSCRIPT replaced;
  ASSERT_EQ(MISSIONSCRIPTPARSE(replaced, "b|hail||complete|0|0|x\nc|hail||complete|0|0|x"), -1);
  MISSIONSCRIPTSHAREDSET(copy.SCRIPT, replaced);
  EXPECT_EQ(m.runtime.OBJECTIVES[0].TEXT, "Objective.");
  EXPECT_EQ(m.runtime.SCRIPTSTATE.DIALOGUE, "said");
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(m.runtime.SCRIPT).RULECOUNT, 1);
  EXPECT_EQ(MISSIONSCRIPTSHAREDGET(copy.SCRIPT).RULECOUNT, 2);
}

// Capture and restore.

TEST(MissionRuntime, CaptureOnAFinishedCampaignGivesTheClearedRecord) {
  BuiltMission m({{2, 1}});
  m.state.CURRENTMISSION = 24;
  CAMPAIGNMISSIONPERSISTEDSTATE saved;
  // The record is filled with leftovers first, since the capture must clear it and not just skip
  // writing. It still reports success, even though the runtime's mission 12 differs from the
  // state's 24.
  saved.CAPTURED = -1;
  saved.ACTIONSRUN = 5;
  saved.DIALOGUE = "x";
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(m.runtime, m.state, saved), -1);
  EXPECT_EQ(saved.CAPTURED, 0);
  EXPECT_EQ(saved.MISSION, -1);
  EXPECT_EQ(saved.ACTIONSRUN, 0);
  EXPECT_EQ(saved.DIALOGUE, "");
  // Its restore resets the runtime.
  BuiltMission other({{2, 1}, {6, 3}});
  // Made to look like a mission in play, so that the reset done by restoring an empty record can
  // be seen. Restoring such a record succeeds but leaves no mission built.
  other.runtime.ACTIVE = -1;
  other.runtime.PROGRESS[1] = 2;
  ASSERT_EQ(CAMPAIGNMISSIONRESTORESTATE(other.runtime, other.state, saved), -1);
  EXPECT_EQ(other.runtime.MISSION, -1);
  EXPECT_EQ(other.runtime.ACTIVE, 0);
  EXPECT_EQ(other.runtime.OBJECTIVECOUNT, 0);
  EXPECT_EQ(other.runtime.PROGRESS[1], 0);
}

// Each row breaks one rule in an otherwise acceptable mission with two objectives requiring 1 and
// 3. Every row gets a fresh mission, so no change carries over to the next.
TEST(MissionRuntime, CaptureRefusals) {
  struct Case { const char* what; void (*change)(BuiltMission&); };
  const Case cases[] = {
      {"another mission", [](BuiltMission& m) { m.runtime.MISSION = 11; }},
      {"another faction", [](BuiltMission& m) { m.runtime.FACTION = 3; }},
      {"no objectives", [](BuiltMission& m) { m.runtime.OBJECTIVECOUNT = 0; }},
      {"five objectives", [](BuiltMission& m) { m.runtime.OBJECTIVECOUNT = 5; }},
      {"dialogue of 193", [](BuiltMission& m) { m.runtime.SCRIPTSTATE.DIALOGUE.assign(193, 'd'); }},
      {"briefing flag 1", [](BuiltMission& m) { m.runtime.BRIEFINGACKNOWLEDGED = 1; }},
      {"performance above the limit", [](BuiltMission& m) { m.runtime.PERFORMANCE.DOCKS = 1000001; }},
      {"progress above required", [](BuiltMission& m) { m.runtime.PROGRESS[1] = 4; }},
      {"negative progress", [](BuiltMission& m) { m.runtime.PROGRESS[0] = -1; }},
      {"distinct ships above required", [](BuiltMission& m) { m.runtime.OBJECTIVES[0].DISTINCTSHIPS = 2; }},
      {"distinct ships 6", [](BuiltMission& m) {
         // The required amount goes up to 8 first, because 6 distinct ships out of 3 required
         // would already be refused for another reason. This way only the limit of five ships,
         // which matches the five mask bits, can refuse it.
         m.runtime.OBJECTIVES[1].REQUIRED = 8;
         m.runtime.OBJECTIVES[1].DISTINCTSHIPS = 6;
       }},
      {"mask without distinct ships", [](BuiltMission& m) { m.runtime.EVIDENCE[1] = 1; }},
      {"a bad slot beyond the count", [](BuiltMission& m) { m.runtime.PROGRESS[3] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuiltMission m({{2, 1}, {6, 3}});
    c.change(m);
    CAMPAIGNMISSIONPERSISTEDSTATE saved;
    EXPECT_EQ(CAMPAIGNMISSIONCAPTURESTATE(m.runtime, m.state, saved), 0);
  }
}

TEST(MissionRuntime, CaptureThenRestoreGivesTheSameMission) {
  BuiltMission m({{2, 1}, {6, 3}, {11, 2}});
  // Three rules are needed because a fired flag is accepted only for a rule that exists, and flags
  // 0 and 1 are set below.
  m.script("a|hail||dialogue|0|0|Hello.\nb|hail||add_marker|0|0|x\nc|hail||complete|0|0|x");
  m.runtime.DESIGNID = 12345;
  m.runtime.ACTIVE = -1;
  m.runtime.BRIEFINGACKNOWLEDGED = -1;
  m.runtime.PROGRESS[1] = 2;
  m.runtime.OBJECTIVES[2].DISTINCTSHIPS = 2;
  m.runtime.PROGRESS[2] = 1;
  // One bit for the one distinct ship counted so far, in step with the progress of 1.
  m.runtime.EVIDENCE[2] = 2;
  m.runtime.SCRIPTSTATE.FIRED[0] = -1;
  m.runtime.SCRIPTSTATE.FIRED[1] = -1;
  m.runtime.SCRIPTSTATE.ACTIONSRUN = 2;
  m.runtime.SCRIPTSTATE.DIALOGUE = "Hello.";
  m.runtime.SCRIPTSTATE.MARKERCOUNT = 1;
  m.runtime.PERFORMANCE.HAILS = 4;
  m.runtime.PERFORMANCE.DAMAGE = 7;
  m.state.OBJECTIVES[0] = 2;
  m.state.OBJECTIVES[1] = 1;
  m.state.OBJECTIVES[2] = 1;
  CAMPAIGNMISSIONPERSISTEDSTATE saved;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(m.runtime, m.state, saved), -1);
  EXPECT_EQ(saved.CAPTURED, -1);
  EXPECT_EQ(saved.MISSION, 12);
  EXPECT_EQ(saved.OBJECTIVECOUNT, 3);
  EXPECT_EQ(saved.DESIGNID, 12345);

  // The new mission gets the same objectives, script, design and distinct ship count, because a
  // restore checks the record against what is built. The design id and objective count must match
  // exactly.
  BuiltMission fresh({{2, 1}, {6, 3}, {11, 2}});
  fresh.script("a|hail||dialogue|0|0|Hello.\nb|hail||add_marker|0|0|x\nc|hail||complete|0|0|x");
  fresh.runtime.DESIGNID = 12345;
  fresh.runtime.OBJECTIVES[2].DISTINCTSHIPS = 2;
  // The open and done states belong to the campaign state, so they are copied over separately from
  // the record.
  fresh.state = m.state;
  ASSERT_EQ(CAMPAIGNMISSIONRESTORESTATE(fresh.runtime, fresh.state, saved), -1);
  // All four slots are compared, including the unused one, and then all 64 fired flags, so nothing
  // stray may appear beyond the three objectives or three rules.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fresh.runtime.PROGRESS[i], m.runtime.PROGRESS[i]) << i;
    EXPECT_EQ(fresh.runtime.EVIDENCE[i], m.runtime.EVIDENCE[i]) << i;
  }
  for (int i = 0; i < 64; ++i) EXPECT_EQ(fresh.runtime.SCRIPTSTATE.FIRED[i], m.runtime.SCRIPTSTATE.FIRED[i]) << i;
  EXPECT_EQ(fresh.runtime.SCRIPTSTATE.ACTIONSRUN, 2);
  EXPECT_EQ(fresh.runtime.SCRIPTSTATE.DIALOGUE, "Hello.");
  EXPECT_EQ(fresh.runtime.SCRIPTSTATE.MARKERCOUNT, 1);
  EXPECT_EQ(fresh.runtime.PERFORMANCE.HAILS, 4);
  EXPECT_EQ(fresh.runtime.PERFORMANCE.DAMAGE, 7);
  EXPECT_EQ(fresh.runtime.ACTIVE, -1);
  EXPECT_EQ(fresh.runtime.BRIEFINGACKNOWLEDGED, -1);
}

TEST(MissionRuntime, RestoreRefusals) {
  struct Case { const char* what; void (*change)(CAMPAIGNMISSIONPERSISTEDSTATE&); };
  // Each row spoils one field of a record that was just captured and would restore. The single
  // rule in the script makes fired flag 1 point at nothing, and 33 actions is one more than a
  // capture ever writes.
  const Case cases[] = {
      {"captured 1", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.CAPTURED = 1; }},
      {"another mission", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.MISSION = 11; }},
      {"another objective count", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.OBJECTIVECOUNT = 3; }},
      {"another design", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.DESIGNID = 7; }},
      {"dialogue of 193", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.DIALOGUE.assign(193, 'd'); }},
      {"33 actions run", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.ACTIONSRUN = 33; }},
      {"negative actions run", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.ACTIONSRUN = -1; }},
      {"active 1", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.ACTIVE = 1; }},
      {"succeeded 2", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.SUCCEEDED = 2; }},
      {"failed -2", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.FAILED = -2; }},
      {"briefing 1", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.BRIEFINGACKNOWLEDGED = 1; }},
      {"performance negative", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.PERFORMANCE.MOVES = -1; }},
      {"negative progress", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.PROGRESS[0] = -1; }},
      {"mask 32", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.EVIDENCE[1] = 32; }},
      {"negative mask", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.EVIDENCE[1] = -1; }},
      {"progress above required", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.PROGRESS[0] = 2; }},
      {"mask without distinct ships", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.EVIDENCE[0] = 1; }},
      {"fired flag 1", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.FIRED[0] = 1; }},
      {"fired flag of a rule that does not exist", [](CAMPAIGNMISSIONPERSISTEDSTATE& p) { p.FIRED[1] = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuiltMission m({{2, 1}, {6, 3}});
    m.script("a|hail||complete|0|0|x");
    CAMPAIGNMISSIONPERSISTEDSTATE saved;
    ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(m.runtime, m.state, saved), -1);
    c.change(saved);
    EXPECT_EQ(CAMPAIGNMISSIONRESTORESTATE(m.runtime, m.state, saved), 0);
  }
  // The runtime must belong to the campaign's current mission.
  BuiltMission m({{2, 1}, {6, 3}});
  CAMPAIGNMISSIONPERSISTEDSTATE saved;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(m.runtime, m.state, saved), -1);
  // The record and the runtime still agree here; only the campaign has moved on to mission 13, and
  // that alone is enough to refuse.
  m.state.CURRENTMISSION = 13;
  EXPECT_EQ(CAMPAIGNMISSIONRESTORESTATE(m.runtime, m.state, saved), 0);
}

// Reply objectives (event 9) and academy holds (event 12) may carry more progress than they now
// require, and the restore brings it down. An open objective lands one short of its goal, so one
// more event is still needed to finish it; a done one lands on the goal.
TEST(MissionRuntime, RestoreMeetsObjectivesThatNowRequireLess) {
  // A saved reply objective with progress 3 restores into an open reply
  // objective that now requires 1 as progress 0.
  BuiltMission m({{2, 1}, {9, 1}});
  CAMPAIGNMISSIONPERSISTEDSTATE saved;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(m.runtime, m.state, saved), -1);
  saved.PROGRESS[1] = 3;
  m.state.OBJECTIVES[1] = 1;
  ASSERT_EQ(CAMPAIGNMISSIONRESTORESTATE(m.runtime, m.state, saved), -1);
  EXPECT_EQ(m.runtime.PROGRESS[1], 0);
  // The same objective already done keeps its goal.
  m.state.OBJECTIVES[1] = 2;
  ASSERT_EQ(CAMPAIGNMISSIONRESTORESTATE(m.runtime, m.state, saved), -1);
  EXPECT_EQ(m.runtime.PROGRESS[1], 1);
  // The allowance has a ceiling: 33 is refused even though this objective is already done.
  saved.PROGRESS[1] = 33;
  EXPECT_EQ(CAMPAIGNMISSIONRESTORESTATE(m.runtime, m.state, saved), 0);

  // Holding through hits in the academy missions of factions 1 and 6 takes
  // up to 5.
  BuiltMission academy({{2, 1}, {12, 2}}, 1, 3);
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(academy.runtime, academy.state, saved), -1);
  academy.state.OBJECTIVES[1] = 1;
  // Progress 5 against a requirement of 2 becomes 2 - 1 = 1, because the objective is open. 6 is
  // past what an academy hold could ever have required, so it is refused.
  saved.PROGRESS[1] = 5;
  ASSERT_EQ(CAMPAIGNMISSIONRESTORESTATE(academy.runtime, academy.state, saved), -1);
  EXPECT_EQ(academy.runtime.PROGRESS[1], 1);
  saved.PROGRESS[1] = 6;
  EXPECT_EQ(CAMPAIGNMISSIONRESTORESTATE(academy.runtime, academy.state, saved), 0);
  // Mission 6 lies past the academy missions, so the strict rule holds again and 3 against 2 is
  // refused.
  BuiltMission later({{2, 1}, {12, 2}}, 1, 6);
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(later.runtime, later.state, saved), -1);
  saved.PROGRESS[1] = 3;
  EXPECT_EQ(CAMPAIGNMISSIONRESTORESTATE(later.runtime, later.state, saved), 0);
}

// A mission that runs 40 script actions and unlocks control 4: its run state
// stays as it is, while its capture holds what a save can carry, and the
// captured record restores.
TEST(MissionRuntime, ManyActionsAndUnlockedControlsStillCaptureAndRestore) {
  const std::string text = "u|mission_start||unlock_control|4|0|x\nt|turn_changed|repeat|adjust_counter|0|1|x";
  BuiltMission m({{2, 1}, {5, 40}});
  m.script(text);
  m.runtime.ACTIVE = -1;
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  const MISSIONSCRIPT& script = MISSIONSCRIPTSHAREDGET(m.runtime.SCRIPT);
  // The first run fires the unlock rule once, with an empty batch. The 39 turn changes below then
  // fire the repeating rule each time, for 40 actions in all.
  ASSERT_EQ(MISSIONSCRIPTRUN(script, m.runtime.SCRIPTSTATE, m.state, 1, batch), -1);
  batch.EVENTS[0].KIND = 5;
  batch.COUNT = 1;
  for (int turn = 0; turn < 39; ++turn) ASSERT_EQ(MISSIONSCRIPTRUN(script, m.runtime.SCRIPTSTATE, m.state, 2, batch), -1);
  ASSERT_EQ(m.runtime.SCRIPTSTATE.ACTIONSRUN, 40);
  ASSERT_EQ(m.runtime.SCRIPTSTATE.UNLOCKEDCONTROLS, 4);
  CAMPAIGNMISSIONPERSISTEDSTATE saved;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(m.runtime, m.state, saved), -1);
  // The action count is held at 32 because a restore refuses 33. The unlocked control is reduced
  // to a yes or no flag, so the record says that something was unlocked but not which control.
  EXPECT_EQ(saved.ACTIONSRUN, 32);
  EXPECT_EQ(saved.UNLOCKEDCONTROLS, -1);
  EXPECT_EQ(m.runtime.SCRIPTSTATE.ACTIONSRUN, 40) << "the live run state keeps its own values";
  EXPECT_EQ(m.runtime.SCRIPTSTATE.UNLOCKEDCONTROLS, 4);

  BuiltMission fresh({{2, 1}, {5, 40}});
  fresh.script(text);
  fresh.state = m.state;
  ASSERT_EQ(CAMPAIGNMISSIONRESTORESTATE(fresh.runtime, fresh.state, saved), -1);
  // Both rules come back as fired, the repeating one included.
  EXPECT_EQ(fresh.runtime.SCRIPTSTATE.FIRED[0], -1);
  EXPECT_EQ(fresh.runtime.SCRIPTSTATE.FIRED[1], -1);
  EXPECT_EQ(fresh.runtime.ACTIVE, -1);
  // A mission with nothing unlocked captures 0.
  BuiltMission quiet({{2, 1}});
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(quiet.runtime, quiet.state, saved), -1);
  EXPECT_EQ(saved.UNLOCKEDCONTROLS, 0);
}
