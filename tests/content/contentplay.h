// The content check's shared fixture: the game's own campaign content, as
// committed in OpenData, installed where the game reads it; a mission
// prepared the way the campaign launches it; the save-and-load round trip
// that play stops for; and the walk over every faction's every mission.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/campaignsave.h"
#include "campaign/missionbuild.h"
#include "campaign/missionevents.h"
#include "ships/setup.h"

// The bytes of a committed OpenData file; empty when it cannot be read.
inline std::string committed(const char* name) {
  std::ifstream in(std::string(VARDANE_OPENDATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pair a failure names.
inline std::string where(int64_t f, int64_t m) {
  return "faction " + std::to_string(f) + " mission " + std::to_string(m);
}

// The game's own content installed where the game reads it, under the test's
// scratch folder.
class ContentTest : public MissionBuildTest {
 protected:
  void SetUp() override {
    MissionBuildTest::SetUp();
    catalogText = committed("campaign_catalog.vdc");
    bundleText = committed("campaign_scripts.vds");
    ASSERT_FALSE(catalogText.empty()) << "OpenData/campaign_catalog.vdc cannot be read";
    ASSERT_FALSE(bundleText.empty()) << "OpenData/campaign_scripts.vds cannot be read";
    installCatalog(catalogText);
    installBundle(bundleText);
  }

  std::string catalogText;
  std::string bundleText;
};

// A campaign mission in play: the campaign state, the running mission and
// its match, prepared the way the campaign launches it.
struct Playing {
  CAMPAIGNSTATE state;
  CAMPAIGNMISSIONRUNTIME runtime;
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
};

// Prepares faction f's mission m: the academy shuttle for the first mission
// of faction 0, the campaign fleet otherwise. Flags and counters are those
// the state already holds, as a campaign carries them from mission to
// mission.
inline ::testing::AssertionResult prepare(Playing& p, int64_t f, int64_t m) {
  if (p.state.CALLSIGN.empty() && !CAMPAIGNINITIALIZE(p.state, "Checker", f))
    return ::testing::AssertionFailure() << "the campaign does not start";
  p.state.CURRENTMISSION = m;
  p.state.CHECKPOINTMISSION = m;
  if (!CAMPAIGNMISSIONINITIALIZE(p.runtime, p.state, m))
    return ::testing::AssertionFailure() << "the mission build refuses it";
  p.match = std::make_unique<GAMESTATE>();
  const bool built = f == 0 && m == 0
                         ? GAMEINITIALIZEACADEMYSHUTTLE(*p.match, CAMPAIGNFLEETLOOKUPS().CONTACTNAME)
                         : GAMEINITIALIZECAMPAIGNFLEET(*p.match, p.runtime.FLEETCOUNT, m, f, true);
  if (!built) return ::testing::AssertionFailure() << "the match setup refuses it";
  GAMEEVENTBATCH start;
  GAMEEVENTBATCHINITIALIZE(start);
  if (!CAMPAIGNMISSIONSTART(p.runtime, p.state, start)) return ::testing::AssertionFailure() << "it cannot start";
  return ::testing::AssertionSuccess();
}

// The first open objective, or -1.
inline int64_t openObjective(const Playing& p) {
  for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i)
    if (p.state.OBJECTIVES[i] == 1) return i;
  return -1;
}

inline bool everyObjectiveDone(const Playing& p) {
  for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i)
    if (p.state.OBJECTIVES[i] != 2) return false;
  return true;
}

constexpr int64_t COMMANDLIMIT = 160;  // batches one mission may take
constexpr int64_t SAVEEVERY = 5;       // batches between a save and a load

// Saves the campaign, loads it into fresh records and checks the restored
// mission is the running one; play goes on from the loaded records.
inline void saveAndReload(Playing& p) {
  const std::string path = "build/content_check.vdc";
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(p.state, *p.match, p.runtime, path), -1) << "the campaign does not save";
  Playing loaded;
  ASSERT_EQ(CAMPAIGNLOADRUNTIME(loaded.state, *loaded.match, loaded.runtime, path), -1) << "the save does not load";
  CAMPAIGNMISSIONPERSISTEDSTATE before;
  CAMPAIGNMISSIONPERSISTEDSTATE after;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(p.runtime, p.state, before), -1);
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(loaded.runtime, loaded.state, after), -1);
  std::vector<uint8_t> a;
  std::vector<uint8_t> b;
  ASSERT_EQ(CAMPAIGNSAVEENCODE(p.state, *p.match, before, a), -1);
  ASSERT_EQ(CAMPAIGNSAVEENCODE(loaded.state, *loaded.match, after, b), -1);
  ASSERT_EQ(a, b) << "the restored mission differs from the running one";
  for (int64_t i = 0; i < p.runtime.OBJECTIVECOUNT; ++i) {
    EXPECT_EQ(loaded.runtime.OBJECTIVES[i].TEXT, p.runtime.OBJECTIVES[i].TEXT) << "objective " << i;
    EXPECT_EQ(loaded.runtime.PROGRESS[i], p.runtime.PROGRESS[i]) << "objective " << i;
  }
  p.state = loaded.state;
  p.runtime = loaded.runtime;
  p.match = std::move(loaded.match);
}

// Prepares every faction's every mission in turn and hands it to `check`;
// stops at the first fatal failure, which names the faction and mission.
inline void forEveryMission(const std::function<void(Playing&, int64_t, int64_t)>& check) {
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE(where(f, m));
      Playing p;
      ASSERT_TRUE(prepare(p, f, m));
      check(p, f, m);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}
