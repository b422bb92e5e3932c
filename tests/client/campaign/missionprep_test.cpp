// Mission preparation on the test catalog and script bundle: which match
// setup each mission gets, the mission built and started with its start
// events left to the caller, and a finished campaign refused untouched.
#include "client/campaign/missionprep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/factions.h"
#include "campaign/missiondesign.h"
#include "campaign/playeredition.h"
#include "campaign/standalone.h"
#include "reportfixture.h"
#include "ships/setup.h"

namespace {

class MissionPrep : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    installCatalog();
    GAMEEVENTBATCHINITIALIZE(events);
  }
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
  CAMPAIGNSTATE state;
  CAMPAIGNMISSIONRUNTIME runtime;
  GAMEEVENTBATCH events;
};

TEST_F(MissionPrep, EachMissionGetsItsMatch) {
  struct Case {
    const char* what;
    int64_t faction, mission;
    bool academy;
  };
  const Case cases[] = {
      {"faction 0's first mission: the academy exercise", 0, 0, true},
      {"faction 0's second mission: the campaign fleet", 0, 1, false},
      {"faction 1's first mission: the campaign fleet", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CAMPAIGNINITIALIZE(state, "Kite", c.faction));
    state.CURRENTMISSION = state.CHECKPOINTMISSION = c.mission;
    *match = GAMESTATE{};
    runtime = CAMPAIGNMISSIONRUNTIME{};
    ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, events));
    // The world each setup lays out: the academy's starbase, or the
    // mission's sites and opponents.
    auto academy = std::make_unique<GAMESTATE>(), fleet = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONDEFINITION d;
    ASSERT_TRUE(CAMPAIGNGETMISSIONFORFACTION(c.faction, c.mission, d));
    ASSERT_TRUE(GAMEINITIALIZEACADEMYSHUTTLE(*academy, CAMPAIGNFLEETLOOKUPS().CONTACTNAME));
    ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*fleet, d.FLEETCOUNT, c.mission, c.faction, true));
    ASSERT_NE(std::memcmp(&academy->WORLD, &fleet->WORLD, sizeof(academy->WORLD)), 0) << "the setups differ";
    const GAMESTATE& expected = c.academy ? *academy : *fleet;
    EXPECT_EQ(std::memcmp(&match->WORLD, &expected.WORLD, sizeof(expected.WORLD)), 0);
    EXPECT_EQ(match->SHIPCOUNT, expected.SHIPCOUNT);
    EXPECT_EQ(match->SHIPS[0].CLASSCODE.STR(), expected.SHIPS[0].CLASSCODE.STR());
    EXPECT_EQ(runtime.MISSION, c.mission);
    EXPECT_NE(runtime.ACTIVE, 0) << "started";
    EXPECT_EQ(runtime.BRIEFINGACKNOWLEDGED, 0);
  }
}

TEST_F(MissionPrep, TheStartEventsStayWithTheCaller) {
  ASSERT_TRUE(CAMPAIGNINITIALIZE(state, "Kite", 0));
  state.CURRENTMISSION = state.CHECKPOINTMISSION = 2;
  ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, events));
  // The same start on a copy of the built mission gives the same batch; the
  // match has none of it applied.
  CAMPAIGNSTATE again;
  ASSERT_TRUE(CAMPAIGNINITIALIZE(again, "Kite", 0));
  again.CURRENTMISSION = again.CHECKPOINTMISSION = 2;
  auto fresh = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME r;
  GAMEEVENTBATCH b;
  GAMEEVENTBATCHINITIALIZE(b);
  ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(*fresh, again, r, b));
  EXPECT_EQ(events.COUNT, b.COUNT);
  for (int64_t i = 0; i < events.COUNT; ++i) EXPECT_EQ(events.EVENTS[i].KIND, b.EVENTS[i].KIND) << i;
  EXPECT_EQ(std::memcmp(match.get(), fresh.get(), sizeof(GAMESTATE)), 0);
}

TEST_F(MissionPrep, AFinishedCampaignIsRefusedUntouched) {
  ASSERT_TRUE(CAMPAIGNINITIALIZE(state, "Kite", 0));
  state.CURRENTMISSION = state.CHECKPOINTMISSION = 24;
  match->SHIPCOUNT = 7;
  match->SUBTURN = 3;
  runtime.MISSION = 5;
  runtime.OBJECTIVECOUNT = 2;
  const auto before = std::make_unique<GAMESTATE>(*match);
  const CAMPAIGNSTATE stateBefore = state;
  EXPECT_FALSE(CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, events));
  EXPECT_EQ(std::memcmp(match.get(), before.get(), sizeof(GAMESTATE)), 0);
  EXPECT_EQ(std::memcmp(&state.OBJECTIVES, &stateBefore.OBJECTIVES, sizeof(state.OBJECTIVES)), 0);
  EXPECT_EQ(state.CURRENTMISSION, 24);
  EXPECT_EQ(runtime.MISSION, 5);
  EXPECT_EQ(runtime.OBJECTIVECOUNT, 2);
}

// A mission whose runtime refuses it once its definition was accepted
// starts nothing: the match, the campaign, the runtime and the events are
// all as they were, and the next preparation, unrefused, builds the mission.
CAMPAIGNMISSIONSTEP refusedStep = CAMPAIGNMISSIONSTEP::INITIALIZE;
bool refuseTheStep(CAMPAIGNMISSIONSTEP step) { return step == refusedStep; }

TEST_F(MissionPrep, AMissionItsRuntimeRefusesLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    CAMPAIGNMISSIONSTEP step;
  };
  const Case cases[] = {{"the runtime refuses to build it", CAMPAIGNMISSIONSTEP::INITIALIZE},
                        {"the runtime refuses to start it", CAMPAIGNMISSIONSTEP::START}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CAMPAIGNINITIALIZE(state, "Kite", 0));
    state.CURRENTMISSION = state.CHECKPOINTMISSION = 2;
    state.OBJECTIVES[0] = CAMPAIGNOBJECTIVEDONE;  // the last mission's, kept until the new one is whole
    match = std::make_unique<GAMESTATE>();
    match->SHIPCOUNT = 7;
    match->SUBTURN = 3;
    runtime = CAMPAIGNMISSIONRUNTIME{};
    runtime.MISSION = 5;
    runtime.OBJECTIVECOUNT = 2;
    runtime.ACTIVE = 0;
    GAMEEVENTBATCHINITIALIZE(events);
    events.COUNT = 1;
    events.EVENTS[0].KIND = GAMEEVENT_HAIL;
    const auto before = std::make_unique<GAMESTATE>(*match);
    const CAMPAIGNSTATE stateBefore = state;
    refusedStep = c.step;
    CAMPAIGNMISSIONSETFAULTHOOK(refuseTheStep);
    EXPECT_FALSE(CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, events));
    CAMPAIGNMISSIONSETFAULTHOOK(nullptr);
    EXPECT_EQ(std::memcmp(match.get(), before.get(), sizeof(GAMESTATE)), 0);
    EXPECT_EQ(std::memcmp(&state.OBJECTIVES, &stateBefore.OBJECTIVES, sizeof(state.OBJECTIVES)), 0);
    EXPECT_EQ(std::memcmp(&state.FLAGS, &stateBefore.FLAGS, sizeof(state.FLAGS)), 0);
    EXPECT_EQ(runtime.MISSION, 5);
    EXPECT_EQ(runtime.OBJECTIVECOUNT, 2);
    EXPECT_EQ(runtime.ACTIVE, 0) << "not started";
    EXPECT_EQ(events.COUNT, 1);
    EXPECT_EQ(events.EVENTS[0].KIND, GAMEEVENT_HAIL);
    ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, events));
    EXPECT_EQ(runtime.MISSION, 2);
    EXPECT_NE(runtime.ACTIVE, 0);
  }
}

// The mission the fault below lives in, and the edited value that breaks it.
constexpr int64_t BROKENFACTION = 3;
int64_t brokenMission = 4;
int64_t brokenField = -1;  // a mission's record field, a profile's + 100, or the rules field

// Refuses to build faction 3's broken mission while the served records hold the
// broken value in the field under test, as content the mission cannot use
// would.
bool refuseTheBrokenField(CAMPAIGNMISSIONSTEP step) {
  if (step != CAMPAIGNMISSIONSTEP::INITIALIZE) return false;
  CAMPAIGNMISSIONDEFINITION d;
  CAMPAIGNFACTIONPROFILE p;
  std::string script;
  if (!CAMPAIGNGETMISSIONFORFACTION(BROKENFACTION, brokenMission, d) || !CAMPAIGNGETFACTIONPROFILE(BROKENFACTION, p))
    return false;
  switch (brokenField) {
    case 4: return d.TITLE == "Broken";
    case 9: return d.MECHANICSMASK == 7;
    case 12: return d.RADIOCALL == "Broken";
    case 103: return p.CAMPAIGNNAME == "Broken";
    case 110: return p.BACKSTORY == "Broken";
    case CAMPAIGNEDITRULESFIELD:
      return CAMPAIGNCATALOGPLAYERSCRIPT(BROKENFACTION, brokenMission, script) != 0 && !script.empty();
    default: return true;  // broken whatever the edits hold
  }
}

// The slot's catalog record with field `field` replaced, saved as the
// player's edit.
void saveEdit(int64_t mission, int64_t field, const std::string& value, const std::string& script = "") {
  std::string line = CAMPAIGNEDITBASERECORD(BROKENFACTION, mission);
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (field >= 0) fields[static_cast<size_t>(field)] = value;
  line = fields[0];
  for (size_t i = 1; i < fields.size(); ++i) line += "|" + fields[i];
  ASSERT_TRUE(CAMPAIGNCATALOGEDITSAVE(BROKENFACTION, mission, line, script)) << line;
}

// A mission that an edited field keeps from starting is named with that
// field, by the label the editor shows it under; the rules go first, then
// the mission's fields, then the campaign's; the first mission's own field
// is its own, not the campaign's; the edits are served as before
// afterwards, and a fault no single edit explains is said in the asking
// screen's own words.
TEST_F(MissionPrep, TheFaultOfAnEditedFieldNamesTheMissionAndTheField) {
  std::string rules;
  ASSERT_TRUE(CAMPAIGNMISSIONREADBUNDLEDSCRIPT(4, rules));
  const std::string mission5 = "Mission 5 of the player edition cannot start with its ";
  const std::string mission1 = "Mission 1 of the player edition cannot start with its ";
  const std::string fallback = "The mission could not be prepared.";
  struct Case {
    const char* what;
    int64_t mission;  // the mission that does not start
    int64_t broken;
    int64_t edited, field;  // the edit that breaks it: -1 the profile, else the mission
    std::string value, script;
    std::string text;
  };
  const Case cases[] = {
      {"its title", 4, 4, 4, 4, "Broken", "", mission5 + "edited \"Mission title\" field. Change it in the campaign editor."},
      {"its radio call", 4, 12, 4, 12, "Broken", "",
       mission5 + "edited \"Opening radio call\" field. Change it in the campaign editor."},
      {"its mask", 4, 9, 4, 9, "7", "",
       mission5 + "edited \"Mechanics mask (move = 1)\" field. Change it in the campaign editor."},
      {"its rules", 4, CAMPAIGNEDITRULESFIELD, 4, -1, "", rules,
       mission5 + "edited \"Mission rules\" field. Change it in the campaign editor."},
      {"the campaign's name", 4, 103, -1, 3, "Broken", "",
       mission5 + "campaign's edited \"Campaign name\" field. Change it in the campaign editor."},
      {"the campaign's backstory", 4, 110, -1, 10, "Broken", "",
       mission5 + "campaign's edited \"Backstory\" field. Change it in the campaign editor."},
      {"the first mission's title", 0, 4, 0, 4, "Broken", "",
       mission1 + "edited \"Mission title\" field. Change it in the campaign editor."},
      {"the campaign's name under the first mission", 0, 103, -1, 3, "Broken", "",
       mission1 + "campaign's edited \"Campaign name\" field. Change it in the campaign editor."},
      {"no edit explains it", 4, -1, 4, 4, "Broken", "", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("build");
    CAMPAIGNCATALOGUSEPLAYEREDITION(0);
    saveEdit(c.edited, c.field, c.value, c.script);
    // An edit that breaks nothing beside it: the search passes over it.
    saveEdit(c.edited == c.mission ? -1 : c.mission, c.edited == -1 ? 5 : 4, "Harmless");
    CAMPAIGNCATALOGUSEPLAYEREDITION(1);
    ASSERT_TRUE(CAMPAIGNINITIALIZE(state, "Kite", BROKENFACTION));
    state.CURRENTMISSION = state.CHECKPOINTMISSION = c.mission;
    brokenMission = c.mission;
    brokenField = c.broken;
    CAMPAIGNMISSIONSETFAULTHOOK(refuseTheBrokenField);
    EXPECT_FALSE(CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, events));
    EXPECT_EQ(CLIENTCAMPAIGNMISSIONFAULTTEXT(*match, state, fallback), c.text);
    EXPECT_FALSE(CLIENTPREPARECAMPAIGNMISSION(*match, state, runtime, events)) << "every edit is back in place";
    CAMPAIGNCATALOGUSEPLAYEREDITION(0);
    EXPECT_EQ(CLIENTCAMPAIGNMISSIONFAULTTEXT(*match, state, fallback), fallback) << "the catalog's records name nothing";
    CAMPAIGNMISSIONSETFAULTHOOK(nullptr);
  }
  std::filesystem::remove_all("build");
}

}  // namespace
