// A campaign test with the test catalog and the test script bundle
// installed, and the mission build at hand.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "campaign/campaignstate.h"
#include "campaign/missionruntime.h"
#include "campaign/missionsetup.h"
#include "campaignfixture.h"
#include "rules/commands.h"
#include "support/testbundle.h"

// One event and a batch of events, as the rules would hand them over.
inline GAMEEVENT TESTEVENT(int64_t kind, int64_t ship = 0, int64_t target = -1, int64_t value1 = 0,
                           int64_t value2 = 0) {
  GAMEEVENT e;
  e.KIND = kind;
  e.SHIP = ship;
  e.TARGET = target;
  e.VALUE1 = value1;
  e.VALUE2 = value2;
  return e;
}

inline GAMEEVENTBATCH TESTBATCH(std::initializer_list<GAMEEVENT> events) {
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  for (const GAMEEVENT& e : events) batch.EVENTS[batch.COUNT++] = e;
  return batch;
}

class MissionBuildTest : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    installBundle(TESTBUNDLETEXT());
  }

  static void installBundle(const std::string& text) { writeFile(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), text); }

  // The test catalog with faction f's mission m given this design line (none
  // when empty).
  static void installCatalogWithDesign(int64_t f, int64_t m, const std::string& design,
                                       const TESTCATALOGOPTIONS& options = {}) {
    std::vector<std::string> lines = TESTCATALOGLINES(options);
    const std::string mission = "M|" + std::to_string(f) + "|" + std::to_string(m) + "|";
    const std::string old = "D|" + std::to_string(f) + "|" + std::to_string(m) + "|";
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(old, 0) == 0) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(mission, 0) == 0 && !design.empty()) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, design);
        break;
      }
    }
    installCatalog(TESTCATALOGJOIN(lines));
  }

  // Builds faction f's mission m; the state is at that mission.
  static int64_t build(CAMPAIGNMISSIONRUNTIME& runtime, CAMPAIGNSTATE& state, int64_t f, int64_t m) {
    state = CAMPAIGNSTATE{};
    state.FACTION = f;
    state.CALLSIGN = "Tester";
    state.CURRENTMISSION = m;
    state.CHECKPOINTMISSION = m;
    return CAMPAIGNMISSIONINITIALIZE(runtime, state, m);
  }
};
