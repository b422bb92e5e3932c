/*
 * Checks how a campaign mission's objectives are put together: the authored table, the faction
 * doctrine that edits it, the later adjustments of a whole build, the workload of the last mission
 * and the wording shown to the player. Expected values stand in tables, which the tests walk
 * either through build, for the whole setup, or through authored, which stops before the doctrine
 * so that one step can be applied alone. Comparing the two shows the order of work: doctrine
 * replaces kinds and counts, then the build adjusts counts and writes the texts. The setup steps
 * answer -1 for success and 0 for a refusal, and the first site's target number equals the fleet
 * count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/factions.h"
#include "campaign/missionsetup.h"
#include "missionbuild.h"

namespace {

// One expected objective, held as plain literals. The target stays a code because a site's number
// depends on the fleet count, which is read from the runtime only after the build; targetOf turns
// the code into a number then.
struct AuthoredObjective {
  const char* id;
  const char* text;
  // Compared with EVENTKIND. Read against the texts in the table, 2 is a move, 3 relinquishing a
  // turn, 6 scan readings, 7 a finished scan, 8 a hail, 9 a reply, 10 a tow, 11 a transfer, 12 a
  // hit taken, 17 a power change, 18 a repair and 19 docking. Kind 21, countermeasure pods, comes
  // in only through doctrine.
  int64_t kind;
  int64_t required;
  const char* target;  // "-1" any, "F" the first site, "F+1" the second
};

// The count is written out beside the list, so a row added here must keep both in step: the count
// is compared with the runtime, while the list's own size drives the loop over the objectives.
// Missions 2 and 6 have two objectives, the other missions three.
struct AuthoredRow {
  int64_t mission;
  int64_t count;
  std::vector<AuthoredObjective> objectives;
};

// The authored table as written for the mission build.
const AuthoredRow AUTHOREDROWS[] = {
    {0, 3, {{"academy.move", "Move the academy shuttle.", 2, 1, "-1"}, {"academy.relinquish", "Relinquish the shuttle's turn.", 3, 1, "-1"}, {"academy.dock", "Dock at the academy platform.", 19, 1, "F"}}},
    {1, 3, {{"academy.energy", "Allocate power to a system.", 17, 1, "-1"}, {"academy.repair", "Repair the fault.", 18, 1, "-1"}, {"academy.move", "Move the shuttle under its own power.", 2, 1, "-1"}}},
    {2, 2, {{"academy.scan", "Take three scan readings on the survey object.", 6, 3, "F"}, {"academy.scan.complete", "Finish the survey scan.", 7, 1, "F"}}},
    {3, 3, {{"academy.hail", "Hail the distress beacon.", 8, 1, "F"}, {"academy.choice", "Answer the caller.", 9, 1, "F"}, {"academy.transfer", "Send a transfer shuttle to the beacon.", 11, 1, "F"}}},
    {4, 3, {{"academy.scan", "Scan the disabled craft.", 7, 1, "F"}, {"academy.tow", "Take the craft in tow.", 10, 1, "F"}, {"academy.transfer", "Send a shuttle for its crew.", 11, 1, "F"}}},
    {5, 3, {{"academy.signal", "Scan the telemetry source.", 7, 1, "F"}, {"academy.contact", "Answer the distress call.", 9, 1, "F"}, {"academy.rescue", "Transfer the tug crew to safety.", 11, 1, "F"}}},
    {6, 2, {{"field.route", "Make two patrol moves.", 2, 2, "-1"}, {"field.checkpoint", "Relinquish the patrol turn.", 3, 1, "-1"}}},
    {7, 3, {{"harbor.scan", "Scan the accident site.", 7, 1, "F"}, {"harbor.hail", "Hail harbor control.", 8, 1, "F"}, {"harbor.transfer", "Shuttle the trapped workers out.", 11, 1, "F"}}},
    {8, 3, {{"relay.scan", "Scan the silent relay.", 7, 1, "F"}, {"relay.repair", "Repair a damaged ship system.", 18, 1, "-1"}, {"relay.dock", "Dock at the relay service point.", 19, 1, "F"}}},
    {9, 3, {{"stories.scan", "Scan the first community's evidence.", 7, 1, "F"}, {"stories.hail", "Hail the first community.", 8, 1, "F"}, {"stories.choice", "Reply to the second community.", 9, 1, "F+1"}}},
    {10, 3, {{"baseline.move", "Fly three legs of the baseline.", 2, 3, "-1"}, {"baseline.scan", "Scan the baseline beacon.", 7, 1, "F"}, {"baseline.checkpoint", "Relinquish the survey turn.", 3, 1, "-1"}}},
    {11, 3, {{"breakwater.hail", "Hail the civilian convoy.", 8, 1, "F"}, {"breakwater.damage", "Hold through a hit to the shields.", 12, 1, "-1"}, {"breakwater.repair", "Repair a damaged system.", 18, 1, "-1"}}},
    {12, 3, {{"paired.move", "Make two moves on station.", 2, 2, "-1"}, {"paired.transfer", "Send the line crew to the command marker.", 11, 1, "F"}, {"paired.tow", "Take the craft at the formation marker in tow.", 10, 1, "F+1"}}},
    {13, 3, {{"orbit.scan.stage", "Take two readings at the research vessel.", 6, 2, "F"}, {"orbit.scan.complete", "Finish scanning the vessel.", 7, 1, "F"}, {"orbit.hail", "Hail the researchers.", 8, 1, "F"}}},
    {14, 3, {{"station.move", "Make two moves alongside the station.", 2, 2, "-1"}, {"station.tow", "Tow the crew shelter clear.", 10, 1, "F+1"}, {"station.transfer", "Shuttle the crew off the station module.", 11, 1, "F"}}},
    {15, 3, {{"common.hail", "Hail the rescue hub.", 8, 1, "F"}, {"common.choice", "Reply to the partner delegation.", 9, 1, "F+1"}, {"common.transfer", "Send the shuttle to the rescue hub.", 11, 1, "F"}}},
    {16, 3, {{"wayline.scan.stage", "Take three readings at the network node.", 6, 3, "F"}, {"wayline.hail", "Hail the keeper at the node.", 8, 1, "F"}, {"wayline.choice", "Reply to the control source.", 9, 1, "F+1"}}},
    {17, 3, {{"passage.scan", "Scan the relay hub.", 7, 1, "F"}, {"passage.damage", "Hold through a hit from its guard.", 12, 1, "-1"}, {"passage.repair", "Repair the ship carrying the recorder.", 18, 1, "-1"}}},
    {18, 3, {{"squadron.move", "Make four moves in the survey area.", 2, 4, "-1"}, {"squadron.scan", "Scan the survey zone.", 7, 1, "F"}, {"squadron.hail", "Hail the survey crew.", 8, 1, "F"}}},
    {19, 3, {{"lanterns.scan", "Scan the rescue zone.", 7, 1, "F"}, {"lanterns.hail", "Hail the rescue crew.", 8, 1, "F"}, {"lanterns.transfer", "Send the transfer shuttle.", 11, 1, "F"}}},
    {20, 3, {{"fault.hail", "Hail the first settlement.", 8, 1, "F"}, {"fault.choice", "Reply to the second settlement.", 9, 1, "F+1"}, {"fault.damage", "Hold through a shield hit.", 12, 1, "-1"}}},
    {21, 3, {{"dawn.scan.stage", "Take three readings at the forecast array.", 6, 3, "F"}, {"dawn.hail", "Hail the array crew.", 8, 1, "F"}, {"dawn.choice", "Reply to the verification beacon.", 9, 1, "F+1"}}},
    {22, 3, {{"hands.scan", "Scan the evacuation hub.", 7, 1, "F"}, {"hands.transfer", "Shuttle the exposed crews aboard.", 11, 1, "F"}, {"hands.repair", "Repair a damaged system.", 18, 1, "-1"}}},
    {23, 3, {{"vardane.scan.stage", "Take three readings at the control nexus.", 6, 3, "F"}, {"vardane.choice", "Reply on the cooperation link.", 9, 1, "F+1"}, {"vardane.repair", "Repair the ship before clearing the nexus.", 18, 1, "-1"}}},
};

// Sites are numbered straight after the ships. With a fleet of 2, "F" gives 2 and "F+1" gives 3.
// Any other code, a mistyped one included, falls through to -1, the target that accepts anything.
int64_t targetOf(const char* code, int64_t fleet) {
  const std::string c = code;
  if (c == "F") return fleet;
  if (c == "F+1") return fleet + 1;
  return -1;
}

// One academy cell: doctrine, mission, replacements (index, kind, required,
// target, distinct) with -100 for the fleet count and -200 for the first site.
struct AcademyEntry {
  // The values replace those of the authored objective at this index; they are not added to them.
  // The placeholders are needed because the fleet count is looked up for each faction and mission,
  // and the test swaps them for the real number before it compares.
  int64_t index, kind, required, target, distinct;
};
// The doctrine number is also passed as the faction, so doctrine 3 is tested by building for
// faction 3. An empty entry list is a real expectation: that doctrine must leave the mission's
// objectives exactly as authored.
struct AcademyCell {
  int64_t doctrine, mission;
  std::vector<AcademyEntry> entries;
};
const AcademyCell ACADEMYCELLS[] = {
    {1, 1, {{0, 17, 2, -1, 0}, {1, 18, 2, -1, 0}}},
    {1, 2, {{0, 12, 2, -1, 0}, {1, 18, 2, -1, 0}}},
    {1, 3, {}},
    {1, 4, {{0, 12, 1, -1, 0}, {2, 18, 2, -1, 0}}},
    {1, 5, {{0, 12, 2, -1, 0}, {1, 18, 2, -1, 0}, {2, 11, 1, -200, 0}}},
    {2, 1, {}},
    {2, 2, {}},
    {2, 3, {{0, 6, 2, -200, 0}, {1, 7, 1, -200, 0}}},
    {2, 4, {{0, 6, 2, -200, 0}}},
    {2, 5, {{0, 6, 3, -200, 0}, {1, 7, 1, -200, 0}, {2, 9, 1, -200, 0}}},
    {3, 1, {{2, 2, -100, -1, -100}}},
    {3, 2, {{0, 2, -100, -1, -100}}},
    {3, 3, {{2, 2, -100, -1, -100}}},
    {3, 4, {{0, 2, -100, -1, -100}}},
    {3, 5, {{0, 2, -100, -1, -100}}},
    {4, 1, {}},
    {4, 2, {}},
    {4, 3, {}},
    {4, 4, {{1, 12, 2, -1, 0}, {2, 18, 1, -1, 0}}},
    {4, 5, {{0, 8, 1, -200, 0}, {1, 12, 2, -1, 0}, {2, 18, 2, -1, 0}}},
    {5, 1, {}},
    {5, 2, {}},
    {5, 3, {{1, 9, 1, -200, 0}}},
    {5, 4, {{0, 8, 1, -200, 0}, {1, 9, 1, -200, 0}}},
    {5, 5, {{0, 8, 1, -200, 0}, {1, 9, 1, -200, 0}}},
    {6, 1, {{0, 17, 2, -1, 0}, {1, 18, 2, -1, 0}}},
    {6, 2, {{0, 12, 2, -1, 0}, {1, 18, 2, -1, 0}}},
    {6, 3, {{1, 11, 1, -200, 0}, {2, 18, 2, -1, 0}}},
    {6, 4, {{0, 12, 2, -1, 0}, {2, 18, 2, -1, 0}}},
    {6, 5, {{0, 12, 3, -1, 0}, {1, 18, 3, -1, 0}}},
    {7, 1, {{0, 17, 2, -1, 0}, {1, 21, 1, -1, 0}}},
    {7, 2, {{1, 21, 1, -1, 0}}},
    {7, 3, {{0, 6, 2, -200, 0}, {2, 21, 1, -1, 0}}},
    {7, 4, {{1, 21, 2, -1, 0}, {2, 10, 1, -200, 0}}},
    {7, 5, {{1, 21, 2, -1, 0}}},
    {8, 1, {{0, 17, 2, -1, 0}, {1, 18, 2, -1, 0}, {2, 2, 2, -1, 0}}},
    {8, 2, {}},
    {8, 3, {{1, 9, 1, -200, 0}}},
    {8, 4, {}},
    {8, 5, {{1, 9, 1, -200, 0}, {2, 21, 2, -1, 0}}},
};

// The runtime as the build has it before the doctrine step.
void authored(CAMPAIGNMISSIONRUNTIME& runtime, int64_t faction, int64_t mission) {
  // Clears what an earlier use left behind, since some tests call this several times on one
  // runtime with different factions and missions.
  CAMPAIGNMISSIONRESETRUNTIME(runtime);
  runtime.FACTION = faction;
  runtime.MISSION = mission;
  // Both counts are filled in before the objectives are authored, because site targets are
  // expressed through the fleet count.
  runtime.FLEETCOUNT = CAMPAIGNGETFLEETCOUNTFORFACTION(faction, mission);
  runtime.SITECOUNT = CAMPAIGNGETMISSIONSITECOUNT(faction, mission);
  // A failed ASSERT in a helper leaves only the helper. The calling test runs on with a
  // half-filled runtime, so the first reported failure is the one to look at.
  ASSERT_EQ(CAMPAIGNMISSIONAUTHOROBJECTIVES(runtime), -1);
  // Appending comes last so that the fleet objective lands after the authored ones: index 3 in a
  // mission with three of them. From mission 12 on, tests rely on that position.
  CAMPAIGNMISSIONAPPENDFLEETOBJECTIVE(runtime);
}

// Shared setup for the tests here. build and the file helpers are inherited, and this class only
// decides which catalog is installed.
class MissionSetupTest : public MissionBuildTest {
 protected:
  void SetUp() override {
    // The base class prepares the environment first, and the catalog is installed into it
    // afterwards. The catalog is written with its DESIGNS option off.
    MissionBuildTest::SetUp();
    installCatalog(TESTCATALOGOPTIONS{.DESIGNS = false});
  }
};

}  // namespace

// Faction 0 (no doctrine, tier 1): the authored objectives exactly; texts
// stay as written up to mission 17, after which every faction's wording
// applies.
TEST_F(MissionSetupTest, AuthoredObjectivesOfEveryMission) {
  for (const AuthoredRow& row : AUTHOREDROWS) {
    SCOPED_TRACE("mission " + std::to_string(row.mission));
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNSTATE state;
    // A leftover progress value in the last place the test touches. The build has to clear it,
    // which the loop over state.OBJECTIVES confirms for every entry and not just for the
    // objectives in use.
    state.OBJECTIVES[31] = 2;
    ASSERT_EQ(build(runtime, state, 0, row.mission), -1);
    for (int64_t s : state.OBJECTIVES) EXPECT_EQ(s, 0);
    const int64_t fleet = runtime.FLEETCOUNT;
    // The fleet objective is a fourth one, expected from mission 12 on and only when there is more
    // than one ship to spread the moves over. Otherwise the authored count stands, such as 2 for
    // mission 6.
    EXPECT_EQ(runtime.OBJECTIVECOUNT, row.mission >= 12 && fleet != 1 ? 4 : row.count);
    // Only the authored objectives are walked. A fourth one is counted above but has no row here;
    // its contents are checked in the FleetObjective test.
    for (size_t i = 0; i < row.objectives.size(); ++i) {
      SCOPED_TRACE("objective " + std::to_string(i));
      const AuthoredObjective& e = row.objectives[i];
      const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[i];
      EXPECT_EQ(o.ID, e.id);
      EXPECT_EQ(o.EVENTKIND, e.kind);
      EXPECT_EQ(o.REQUIRED, e.required);
      // The code is resolved with the fleet count of this very build, so the table stays valid if
      // a faction's fleet changes size.
      EXPECT_EQ(o.TARGET, targetOf(e.target, fleet));
      // With no doctrine, no authored objective asks for several ships, a special order or a
      // certain ship; 0, 0 and -1 are the values for "no demand".
      EXPECT_EQ(o.DISTINCTSHIPS, 0);
      EXPECT_EQ(o.ORDERKIND, 0);
      EXPECT_EQ(o.ACTINGSHIP, -1);
      // From mission 18 on the text is generated from the objective's kind and count, so the
      // authored sentence no longer applies. The wording test covers both sides of this edge with
      // missions 17 and 18.
      if (row.mission <= 17) {
        EXPECT_EQ(o.TEXT, e.text);
      }
    }
  }
}

TEST_F(MissionSetupTest, FleetObjective) {
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  // Faction 0 brings two ships to mission 12, so the fleet objective asks for 2 moves by 2
  // different ships. Its required count and its ship spread both follow the fleet.
  ASSERT_EQ(build(runtime, state, 0, 12), -1);
  ASSERT_EQ(runtime.OBJECTIVECOUNT, 4);
  EXPECT_EQ(runtime.OBJECTIVES[3].ID, "fleet.maneuver");
  EXPECT_EQ(runtime.OBJECTIVES[3].TEXT, "Move every ship at least once.");
  EXPECT_EQ(runtime.OBJECTIVES[3].EVENTKIND, 2);
  EXPECT_EQ(runtime.OBJECTIVES[3].REQUIRED, 2);
  EXPECT_EQ(runtime.OBJECTIVES[3].DISTINCTSHIPS, 2);
  // The same runtime is used again on purpose: the count has to fall from 4 back to 3, which shows
  // that nothing of the earlier mission is carried over.
  ASSERT_EQ(build(runtime, state, 0, 11), -1);
  EXPECT_EQ(runtime.OBJECTIVECOUNT, 3) << "missions below 12 keep their count";
}

// Every cell of the academy doctrine table, applied to the authored
// objectives of a one-ship academy mission.
TEST_F(MissionSetupTest, AcademyDoctrineCells) {
  for (const AcademyCell& cell : ACADEMYCELLS) {
    SCOPED_TRACE("doctrine " + std::to_string(cell.doctrine) + " mission " + std::to_string(cell.mission));
    CAMPAIGNMISSIONRUNTIME before;
    authored(before, cell.doctrine, cell.mission);
    // Doctrine edits the runtime in place, so the authored state is kept as a copy to compare
    // with. Objectives the cell does not name must still match that copy.
    CAMPAIGNMISSIONRUNTIME runtime = before;
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYFACTIONDOCTRINE(runtime), -1);
    const int64_t fleet = runtime.FLEETCOUNT;
    for (int64_t i = 0; i < runtime.OBJECTIVECOUNT; ++i) {
      SCOPED_TRACE("objective " + std::to_string(i));
      // Expectations start from the authored objective and are overridden only by a matching
      // entry. For doctrine 1 in mission 1, objectives 0 and 1 go from one action to two, while
      // objective 2, the move, has no entry and keeps its authored values.
      int64_t kind = before.OBJECTIVES[i].EVENTKIND, required = before.OBJECTIVES[i].REQUIRED;
      int64_t target = before.OBJECTIVES[i].TARGET, distinct = 0;
      for (const AcademyEntry& e : cell.entries) {
        if (e.index != i) continue;
        kind = e.kind;
        required = e.required == -100 ? fleet : e.required;
        target = e.target == -200 ? fleet : e.target;
        distinct = e.distinct == -100 ? fleet : e.distinct;
      }
      EXPECT_EQ(runtime.OBJECTIVES[i].EVENTKIND, kind);
      EXPECT_EQ(runtime.OBJECTIVES[i].REQUIRED, required);
      EXPECT_EQ(runtime.OBJECTIVES[i].TARGET, target);
      EXPECT_EQ(runtime.OBJECTIVES[i].DISTINCTSHIPS, distinct);
      // Doctrine leaves the id and the text alone even when the kind changes. The text is brought
      // into line later by the wording step, so between the two steps it can describe the old
      // kind.
      EXPECT_EQ(runtime.OBJECTIVES[i].ID, before.OBJECTIVES[i].ID);
      EXPECT_EQ(runtime.OBJECTIVES[i].TEXT, before.OBJECTIVES[i].TEXT);
    }
  }
  CAMPAIGNMISSIONRUNTIME zero;
  authored(zero, 1, 0);
  CAMPAIGNMISSIONRUNTIME changed = zero;
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYFACTIONDOCTRINE(changed), -1);
  // Mission 0 comes before the academy missions and has three authored objectives, so their kinds
  // must come through the full doctrine step unchanged.
  for (int64_t i = 0; i < 3; ++i) EXPECT_EQ(changed.OBJECTIVES[i].EVENTKIND, zero.OBJECTIVES[i].EVENTKIND);
  // The academy is missions 1 to 5: the one before and the one after keep
  // their authored objectives under every faction's academy step.
  for (int64_t faction = 1; faction <= 8; ++faction) {
    for (const int64_t mission : {int64_t{0}, int64_t{6}}) {
      SCOPED_TRACE(testing::Message() << "faction " << faction << " mission " << mission);
      CAMPAIGNMISSIONRUNTIME outside;
      authored(outside, faction, mission);
      CAMPAIGNMISSIONRUNTIME stepped = outside;
      // The academy step is called directly here. The full doctrine step would also run the field
      // rules, which do change mission 6: faction 8, for example, turns its relinquish objective
      // into pods.
      ASSERT_EQ(CAMPAIGNMISSIONAPPLYACADEMYDOCTRINE(stepped), -1);
      for (int64_t i = 0; i < outside.OBJECTIVECOUNT; ++i) {
        EXPECT_EQ(stepped.OBJECTIVES[i].EVENTKIND, outside.OBJECTIVES[i].EVENTKIND) << "objective " << i;
        EXPECT_EQ(stepped.OBJECTIVES[i].REQUIRED, outside.OBJECTIVES[i].REQUIRED) << "objective " << i;
        EXPECT_EQ(stepped.OBJECTIVES[i].TARGET, outside.OBJECTIVES[i].TARGET) << "objective " << i;
        EXPECT_EQ(stepped.OBJECTIVES[i].DISTINCTSHIPS, outside.OBJECTIVES[i].DISTINCTSHIPS) << "objective " << i;
      }
    }
  }
}

// The field doctrine: its three special cases and one row per doctrine rule
// (objective, kind, required, target, distinct after the doctrine step).
TEST_F(MissionSetupTest, FieldDoctrineRules) {
  // The objective field is an index into the runtime. The remaining numbers are the final state
  // after doctrine, not the change; the label says how that state comes about.
  struct Case {
    const char* what;
    int64_t faction, mission, objective, kind, required, target, distinct;
  };
  // The increases start from the authored counts. Mission 8 asks for 1 repair, so faction 1's
  // increase of 4 gives 5. In mission 12 faction 6 first turns the tow into a single repair and
  // then adds 3, giving 4, so replacement has to come before the increase. Site targets show the
  // fleet size: target 3 as the first site means three ships.
  const Case cases[] = {
      {"anchor: repairs + 4", 1, 8, 1, 18, 5, -1, 0},
      {"anchor: hits + 1", 1, 11, 1, 12, 2, -1, 0},
      {"evidence: readings 3 by 3 of 3 ships", 2, 13, 0, 6, 3, 3, 3},
      {"evidence: readings by 2 of 2 ships", 2, 9, 0, 7, 1, 2, 0},
      {"freewing: moves by the fleet of 4", 3, 12, 0, 2, 4, -1, 4},
      {"freewing: the last objective one more", 3, 12, 3, 2, 5, -1, 4},
      {"freewing: three ships, not the last objective", 3, 6, 0, 2, 3, -1, 3},
      {"convoy: hits + 2", 4, 11, 1, 12, 3, -1, 0},
      {"consensus: hits become a reply", 5, 11, 1, 9, 1, 1, 0},
      {"endurance: repairs + 3", 6, 11, 2, 18, 4, -1, 0},
      {"endurance: hits + 2", 6, 11, 1, 12, 3, -1, 0},
      {"endurance mission 12: a tow", 6, 12, 1, 10, 1, 3, 0},
      {"endurance mission 12: a repair, then + 3", 6, 12, 2, 18, 4, -1, 0},
      {"adaptive mission 14: readings", 7, 14, 0, 6, 3, 3, 3},
      {"adaptive mission 14: a hail", 7, 14, 1, 8, 1, 3, 0},
      {"adaptive mission 14: a reply", 7, 14, 2, 9, 1, 3, 0},
      {"adaptive mission 22: a reply", 7, 22, 2, 9, 1, 5, 0},
      {"adaptive mission 23: a reply", 7, 23, 2, 9, 1, 5, 0},
      {"adaptive: a tow in an even mission", 7, 12, 2, 21, 2, -1, 0},
      {"adaptive: a transfer in an odd mission", 7, 7, 2, 21, 2, -1, 0},
      {"adaptive: a transfer in an even mission stays", 7, 12, 1, 11, 1, 3, 0},
      {"combined: relinquish becomes pods", 8, 6, 1, 21, 2, -1, 0},
      {"no doctrine", 0, 11, 1, 12, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONRUNTIME runtime;
    // Only the doctrine step is applied, so these numbers are lower than those of a whole build
    // where the build adds more. Faction 3's moves in mission 12 are 4 here and 5 in
    // WholeBuildExamples.
    authored(runtime, c.faction, c.mission);
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYFACTIONDOCTRINE(runtime), -1);
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[c.objective];
    EXPECT_EQ(o.EVENTKIND, c.kind);
    EXPECT_EQ(o.REQUIRED, c.required);
    EXPECT_EQ(o.TARGET, c.target);
    EXPECT_EQ(o.DISTINCTSHIPS, c.distinct);
  }
}

// The free wing's last objective asks one move more than the fleet only
// above mission 11; the mission's last objective is made a move to show it
// at both sides of that edge.
TEST_F(MissionSetupTest, FreewingLastMoveObjectiveOneMoreOnlyAboveMission11) {
  struct Case {
    int64_t mission, required;
  };
  // Mission 11 has no fleet objective, so its last index is 2 and the answer is the plain fleet
  // count of 3. Mission 12 has a fleet of 4 and its last index is 3, where the extra move makes 5.
  const Case cases[] = {{11, 3}, {12, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission);
    CAMPAIGNMISSIONRUNTIME runtime;
    authored(runtime, 3, c.mission);
    const int64_t last = runtime.OBJECTIVECOUNT - 1;
    // The objective is overwritten with one move, any target and no ship spread, so the count and
    // spread checked below can only come from the doctrine step.
    CAMPAIGNMISSIONSETOBJECTIVE(runtime, last, "wing.move", "Move.", GAMEEVENT_MOVED, 1, -1, 0);
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYFACTIONDOCTRINE(runtime), -1);
    EXPECT_EQ(runtime.OBJECTIVES[last].REQUIRED, c.required);
    EXPECT_EQ(runtime.OBJECTIVES[last].DISTINCTSHIPS, runtime.FLEETCOUNT);
  }
}

// Whole builds from the catalog: objectives of several kinds, each with the
// count, target and ship spread the mission setup derives for it.
TEST_F(MissionSetupTest, WholeBuildExamples) {
  struct Case {
    const char* what;
    int64_t faction, mission, objective, kind, required, target, distinct;
  };
  // These values show the steps following one another. Doctrine sets 2 hits and 2 repairs for
  // faction 1 in mission 2; the build then lowers the hits to 1 and raises the repairs to 3. For
  // faction 3 in mission 12 doctrine gives 4 and 5 moves, and the build makes them 5 and 6. A
  // reply stays at 1.
  const Case cases[] = {
      {"faction 0 mission 0: the platform", 0, 0, 2, 19, 1, 1, 0},
      {"faction 1 mission 2: hits limited to 1", 1, 2, 0, 12, 1, -1, 0},
      {"faction 1 mission 2: repairs 2 + 1", 1, 2, 1, 18, 3, -1, 0},
      {"faction 3 mission 12: moves", 3, 12, 0, 2, 5, -1, 4},
      {"faction 3 mission 12: the fleet objective", 3, 12, 3, 2, 6, -1, 4},
      {"faction 5 mission 15: hail", 5, 15, 0, 8, 1, 2, 0},
      {"faction 5 mission 15: the reply stays 1", 5, 15, 1, 9, 1, 3, 0},
      {"faction 5 mission 15: transfer", 5, 15, 2, 11, 1, 2, 0},
      {"faction 5 mission 15: four moves by two ships", 5, 15, 3, 2, 4, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNSTATE state;
    ASSERT_EQ(build(runtime, state, c.faction, c.mission), -1);
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[c.objective];
    EXPECT_EQ(o.EVENTKIND, c.kind);
    EXPECT_EQ(o.REQUIRED, c.required);
    EXPECT_EQ(o.TARGET, c.target);
    EXPECT_EQ(o.DISTINCTSHIPS, c.distinct);
  }
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  ASSERT_EQ(build(runtime, state, 3, 12), -1);
  // The sentence is made from the final numbers, after doctrine and build have both changed them,
  // so the text and the required count must agree.
  EXPECT_EQ(runtime.OBJECTIVES[3].TEXT, "Make 6 moves. Use 4 different ships.");
  EXPECT_EQ(runtime.OBJECTIVECOUNT, 4);
}

TEST_F(MissionSetupTest, FinaleWorkload) {
  // All nine factions are built for the last mission, whose required actions together must reach a
  // minimum that grows with the faction's difficulty tier.
  for (int64_t f = 0; f < 9; ++f) {
    SCOPED_TRACE("faction " + std::to_string(f));
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNSTATE state;
    ASSERT_EQ(build(runtime, state, f, 23), -1);
    int64_t sum = 0;
    for (int64_t i = 0; i < runtime.OBJECTIVECOUNT; ++i) sum += runtime.OBJECTIVES[i].REQUIRED;
    // At least, not exactly: a faction whose objectives already ask for more is not cut down. Tier
    // 1 needs 2 x 1 + 10 = 12 actions.
    EXPECT_GE(sum, 2 * CAMPAIGNGETFACTIONDIFFICULTYTIER(f) + 10);
  }
  // Faction 0: 3 + 1 + 1 + a fleet objective of 5 + 1 is raised to 12 on
  // the fleet objective, the last move objective.
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  ASSERT_EQ(build(runtime, state, 0, 23), -1);
  // The three authored objectives give 3 + 1 + 1 = 5, so the fleet objective has to carry the
  // remaining 7 of the 12.
  EXPECT_EQ(runtime.OBJECTIVES[3].REQUIRED, 12 - 5);

  // The anchor: the first repair for doctrines 1 and 6, else the last move.
  CAMPAIGNMISSIONRUNTIME r;
  // The answer is an objective index, and here -1 means that none was found, not success. Mission
  // 23 has its repair at index 2 and the appended fleet move at index 3.
  authored(r, 1, 23);
  EXPECT_EQ(CAMPAIGNMISSIONFINDDOCTRINEANCHOR(r), 2);
  authored(r, 2, 23);
  EXPECT_EQ(CAMPAIGNMISSIONFINDDOCTRINEANCHOR(r), 3);
  authored(r, 0, 22);
  // Cutting the count to 3 hides the fleet objective. What is left of mission 22 is a scan, a
  // transfer and a repair, and the repair serves as an anchor only for doctrines 1 and 6.
  r.OBJECTIVECOUNT = 3;
  EXPECT_EQ(CAMPAIGNMISSIONFINDDOCTRINEANCHOR(r), -1);

  // Refusals: no anchor; an anchor that would pass 32.
  authored(r, 2, 23);
  r.OBJECTIVECOUNT = 3;
  // If this slot were counted, the sum would already be past the minimum and the call would
  // succeed without looking for an anchor. The refusal therefore also shows that the sum stops at
  // the count.
  r.OBJECTIVES[3].REQUIRED = 32;  // past the count: adds nothing to the sum
  EXPECT_EQ(CAMPAIGNMISSIONENSUREFINALEWORKLOAD(r), 0) << "no move objective";
  authored(r, 8, 23);  // target 2 x 8 + 12 = 28
  r.OBJECTIVES[3].REQUIRED = 31;
  // A negative count holds the sum below 28 although the anchor already stands at 31. A raise is
  // still needed, and the limit of 32 is what refuses it.
  r.OBJECTIVES[1].REQUIRED = -10;
  // A refusal must leave the anchor as it was, not raised part of the way, so the earlier state is
  // kept for comparison.
  const CAMPAIGNMISSIONRUNTIME kept = r;
  EXPECT_EQ(CAMPAIGNMISSIONENSUREFINALEWORKLOAD(r), 0) << "31 + 4 would pass 32";
  EXPECT_EQ(r.OBJECTIVES[3].REQUIRED, kept.OBJECTIVES[3].REQUIRED);
  authored(r, 0, 22);
  // A single objective in mission 22 is far below any minimum, yet the call succeeds: the workload
  // rule applies to the last mission alone.
  r.OBJECTIVECOUNT = 1;
  EXPECT_EQ(CAMPAIGNMISSIONENSUREFINALEWORKLOAD(r), -1) << "other missions pass";
}

TEST_F(MissionSetupTest, HazardNamesAndWording) {
  struct Case {
    int64_t faction, mission;
    const char* hazard;
  };
  // The pairs sit on the edges of the rule. Faction 6 changes from test impacts in mission 3 to
  // falling ice in mission 4, while in that same mission faction 1 gets flying debris and faction
  // 4 guard fire.
  const Case hazards[] = {{6, 4, "Falling ice"}, {6, 5, "Falling ice"}, {1, 4, "Flying debris"},
                          {1, 5, "Flying debris"}, {6, 3, "Test impacts"}, {0, 0, "Test impacts"},
                          {4, 4, "Guard fire"}, {1, 11, "Guard fire"}, {0, 17, "Guard fire"}};
  for (const Case& c : hazards) {
    CAMPAIGNMISSIONRUNTIME runtime;
    // Only the faction and the mission are filled in; the name has to follow from these two
    // without a built mission.
    runtime.FACTION = c.faction;
    runtime.MISSION = c.mission;
    EXPECT_EQ(CAMPAIGNMISSIONHAZARDNAME(runtime), c.hazard) << c.faction << "/" << c.mission;
  }
  struct Text {
    int64_t faction, mission, objective;
    std::string text;
  };
  // Contact 0 is the mission's first site and contact 1 its second. Looking the role up keeps the
  // expected sentences right when a role is renamed; only the words around it are fixed here.
  const auto role = [](int64_t m, int64_t contact, int64_t f) { return CAMPAIGNGETMISSIONCONTACTROLE(m, contact, f); };
  // Each sentence shows the count after the whole build. The academy table gives faction 6 three
  // hits in mission 5, and the text says 2 after the build's adjustment. A count of one has its
  // own form, "one hit" or "a countermeasure pod", and a ship spread adds a second sentence. The
  // last two rows are the edge between generated and authored text for faction 0.
  const Text texts[] = {
      {1, 4, 0, "Flying debris near the " + role(4, 0, 1) + ". Take one hit inside the marked area."},
      {6, 5, 0, "Falling ice near the " + role(5, 0, 6) + ". Take 2 hits inside the marked area."},
      {4, 11, 1, "Guard fire near the " + role(11, 0, 4) + ". Take 4 hits inside the marked area."},
      {1, 1, 0, "Make 2 power adjustments."},
      {1, 1, 1, "Restore 3 points of damaged equipment."},
      {2, 8, 1, "Restore 2 points of damaged equipment."},
      {0, 22, 2, "Restore one point of damaged equipment."},
      {2, 0, 0, "Move the ship."},
      {2, 0, 1, "Relinquish the active ship's turn."},
      {2, 0, 2, "Dock at the " + role(0, 0, 2) + "."},
      {2, 2, 0, "Scan the " + role(2, 0, 2) + " in 3 stages."},
      {2, 2, 1, "Finish scanning the " + role(2, 0, 2) + "."},
      {2, 3, 0, "Scan the " + role(3, 0, 2) + " in 2 stages."},
      {1, 3, 0, "Hail the " + role(3, 0, 1) + "."},
      {2, 9, 2, "Reply to the " + role(9, 1, 2) + "."},
      {2, 3, 2, "Send a shuttle to the " + role(3, 0, 2) + "."},
      {2, 4, 1, "Take the " + role(4, 0, 2) + " in tow."},
      {7, 1, 1, "Deploy a countermeasure pod."},
      {8, 6, 1, "Deploy 2 countermeasure pods."},
      {3, 12, 0, "Make 5 moves. Use 4 different ships."},
      {0, 18, 0, "Make 4 moves."},
      {0, 17, 0, "Scan the relay hub."},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(std::to_string(t.faction) + "/" + std::to_string(t.mission) + "/" + std::to_string(t.objective));
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNSTATE state;
    ASSERT_EQ(build(runtime, state, t.faction, t.mission), -1);
    EXPECT_EQ(runtime.OBJECTIVES[t.objective].TEXT, t.text);
  }
}

// The faction's wording reaches the objectives in use and no slot past them.
TEST_F(MissionSetupTest, WordingStopsAtTheCount) {
  CAMPAIGNMISSIONRUNTIME runtime;
  authored(runtime, 2, 0);
  // Lowering the count puts objective 1 out of use while its slot still exists. A wording loop
  // that ran over the slots instead of the count would overwrite the marker text below.
  runtime.OBJECTIVECOUNT = 1;
  runtime.OBJECTIVES[1].TEXT = "Older words.";
  EXPECT_EQ(CAMPAIGNMISSIONAPPLYFACTIONOBJECTIVEWRITING(runtime), -1);
  EXPECT_EQ(runtime.OBJECTIVES[0].TEXT, "Move the ship.");
  EXPECT_EQ(runtime.OBJECTIVES[1].TEXT, "Older words.");
}

TEST_F(MissionSetupTest, ObjectiveEditors) {
  struct Case {
    const char* what;
    int64_t index, kind, required, target, distinct, result;
  };
  // Each refused row breaks one rule and keeps the other values acceptable. The ranges are 1 to 32
  // for required, -1 and up for the target and 0 to 5 for the ship spread, which also may not
  // exceed required. "distinct 6" therefore asks for 6 actions, so that only the limit of 5 can
  // refuse it.
  const Case cases[] = {
      {"accepted", 1, 9, 1, 3, 0, -1},       {"index past the count", 3, 9, 1, 3, 0, 0},
      {"negative index", -1, 9, 1, 3, 0, 0}, {"kind 0", 1, 0, 1, 3, 0, 0},
      {"required 0", 1, 9, 0, 3, 0, 0},      {"required 33", 1, 9, 33, 3, 0, 0},
      {"required 32", 1, 9, 32, 3, 0, -1},   {"target -2", 1, 9, 1, -2, 0, 0},
      {"target any", 1, 9, 1, -1, 0, -1},    {"distinct 6", 1, 9, 6, -1, 6, 0},
      {"distinct -1", 1, 9, 1, -1, -1, 0},   {"distinct above required", 1, 2, 2, -1, 3, 0},
      {"distinct 5 of 5", 1, 2, 5, -1, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNMISSIONRUNTIME runtime;
    // Mission 7 has three objectives and no fleet objective, which makes index 3 the first one
    // past the count.
    authored(runtime, 0, 7);
    const CAMPAIGNMISSIONRUNTIME before = runtime;
    EXPECT_EQ(CAMPAIGNMISSIONRECONFIGUREOBJECTIVE(runtime, c.index, c.kind, c.required, c.target, c.distinct),
              c.result);
    const CAMPAIGNMISSIONOBJECTIVEDEFINITION& o = runtime.OBJECTIVES[1];
    // The accepted rows all use index 1, so one reference is enough. The editor changes the rules
    // of an objective but keeps its id and text.
    if (c.result != 0) {
      EXPECT_EQ(o.EVENTKIND, c.kind);
      EXPECT_EQ(o.REQUIRED, c.required);
      EXPECT_EQ(o.TARGET, c.target);
      EXPECT_EQ(o.DISTINCTSHIPS, c.distinct);
      EXPECT_EQ(o.ID, before.OBJECTIVES[1].ID);
      EXPECT_EQ(o.TEXT, before.OBJECTIVES[1].TEXT);
    } else {
      // Four slots are compared, one more than are in use, so a write to index 3 that is reported
      // as refused would still be noticed.
      for (int64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(runtime.OBJECTIVES[i].EVENTKIND, before.OBJECTIVES[i].EVENTKIND);
        EXPECT_EQ(runtime.OBJECTIVES[i].REQUIRED, before.OBJECTIVES[i].REQUIRED);
        EXPECT_EQ(runtime.OBJECTIVES[i].TARGET, before.OBJECTIVES[i].TARGET);
      }
    }
  }
  struct Increase {
    int64_t required, amount, result, after;
  };
  // The starting count must itself lie in 1 to 32, and so must the result. 1 + 31 reaches 32 and
  // passes, 1 + 32 is refused, and 0 + 1 is refused for its start although the result would fit.
  // Adding 0 to a valid count succeeds, a negative amount does not, and a refusal leaves the count
  // alone.
  const Increase increases[] = {{1, 0, -1, 1}, {1, 31, -1, 32}, {1, 32, 0, 1}, {5, -1, 0, 5},
                                {0, 1, 0, 0},  {33, 0, 0, 33},  {32, 0, -1, 32}};
  for (const Increase& c : increases) {
    CAMPAIGNMISSIONOBJECTIVEDEFINITION o;
    o.REQUIRED = c.required;
    EXPECT_EQ(CAMPAIGNMISSIONINCREASEREQUIREDACTIONS(o, c.amount), c.result) << c.required << "+" << c.amount;
    EXPECT_EQ(o.REQUIRED, c.after);
  }
}

TEST_F(MissionSetupTest, BuildRefusals) {
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  // The state is filled in by hand and the initializer called directly, so that the current
  // mission and the requested one can differ.
  state.FACTION = 0;
  state.CURRENTMISSION = 4;
  EXPECT_EQ(CAMPAIGNMISSIONINITIALIZE(runtime, state, 5), 0) << "not the current mission";
  // Here the request and the current mission agree, so the refusal comes from the range: missions
  // run from 0 to 23, and 24 stands for a campaign already finished. The -1 below tests the other
  // end the same way.
  state.CURRENTMISSION = 24;
  EXPECT_EQ(CAMPAIGNMISSIONINITIALIZE(runtime, state, 24), 0) << "a finished campaign";
  state.CURRENTMISSION = -1;
  EXPECT_EQ(CAMPAIGNMISSIONINITIALIZE(runtime, state, -1), 0);
  // Dropping the loaded catalog and deleting its file are both needed. With only one of them done,
  // the definition could still come from memory or be read again from disk.
  CAMPAIGNCATALOGRESETFORTESTS();
  std::filesystem::remove(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  EXPECT_EQ(build(runtime, state, 0, 3), 0) << "no definition";
}
