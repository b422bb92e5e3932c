// The mission report on a shared bridge: the host applies the batch to the
// running standalone mission and writes progress, position, failure and
// success into its last accepted event; a client finds that event, applies
// what the host judged and takes the host's outcome, or refuses the report
// whole.
#include "client/campaign/sharedbridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "campaign/standalone.h"
#include "client/campaign/standaloneplay.h"
#include "client/presentation/presentationstate.h"
#include "maps/missionexport.h"
#include "reportfixture.h"

namespace {

class SharedBridge : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    installCatalog();
  }
  void TearDown() override {
    PRESENTATION.STANDALONEACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    CAMPAIGNCATALOGCLOSESTANDALONE();
    ReportTest::TearDown();
  }
  void start(int64_t f, int64_t m) {
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(f, m, 1, "Bridge", "Bridge", fileName, *map, VDTRUE), VDTRUE);
    ASSERT_TRUE(CLIENTSTARTSTANDALONE(*map, *match));
  }
  // A batch of `count` events of kind 5, the last of the given kind.
  static GAMEEVENTBATCH batchOf(int64_t count, int64_t lastKind) {
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    for (int64_t i = 0; i < count; ++i) batch.EVENTS[i].KIND = i + 1 == count ? lastKind : 5;
    batch.COUNT = count;
    return batch;
  }
  // A batch of kind-5 events with the report at `position` (1-based; 0 for
  // none) naming its own position.
  static GAMEEVENTBATCH reportAt(int64_t count, int64_t position, int64_t value1, int64_t value2, int64_t value4,
                                 int32_t mask) {
    GAMEEVENTBATCH batch = batchOf(count, 5);
    if (position >= 1) {
      GAMEEVENT& e = batch.EVENTS[position - 1];
      e.KIND = 1;
      e.VALUE1 = value1;
      e.VALUE2 = value2;
      e.VALUE3 = position;
      e.VALUE4 = value4;
      e.MASK = mask;
    }
    return batch;
  }
  // A designed mission of four objectives, each closed and needing 32
  // actions, so that reported counters neither complete nor recount one.
  void startFourObjectives() {
    int64_t f = -1, m = -1;
    for (int64_t fi = 0; fi < 9 && f < 0; ++fi)
      for (int64_t mi = 12; mi < 24 && f < 0; ++mi)
        if (!TESTCATALOGDESIGNLINE(fi, mi).empty() && TESTBUNDLEOBJECTIVECOUNT(mi) >= 4) f = fi, m = mi;
    ASSERT_GE(f, 0);
    start(f, m);
    ASSERT_TRUE(CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS());
    ASSERT_GE(PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT, 4);
    for (int64_t i = 0; i < 4; ++i) {
      PRESENTATION.MISSIONRUNTIME.OBJECTIVES[i].REQUIRED = 32;
      PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = 0;
    }
  }
  // Everything of the mission and the campaign a report may change.
  static std::string picture() {
    const CAMPAIGNMISSIONRUNTIME& r = PRESENTATION.MISSIONRUNTIME;
    const CAMPAIGNSTATE& s = PRESENTATION.PLAYERCAMPAIGN;
    std::string out;
    auto add = [&out](const void* bytes, size_t size) { out.append(static_cast<const char*>(bytes), size); };
    add(r.PROGRESS, sizeof r.PROGRESS);
    add(r.EVIDENCE, sizeof r.EVIDENCE);
    add(r.SCRIPTSTATE.FIRED, sizeof r.SCRIPTSTATE.FIRED);
    add(&r.PERFORMANCE, sizeof r.PERFORMANCE);
    const int64_t flags[] = {r.SUCCEEDED, r.FAILED, r.MISCONDUCTKIND, r.MISCONDUCTOBJECT, r.ACTIVE,
                             r.SCRIPTSTATE.FAILED, r.SCRIPTSTATE.COMPLETE, r.SCRIPTSTATE.OBJECTREQUESTCOUNT,
                             r.SCRIPTSTATE.RELATIONSHIPREQUESTCOUNT, s.CURRENTMISSION, s.CHECKPOINTMISSION};
    add(flags, sizeof flags);
    add(s.OBJECTIVES, sizeof s.OBJECTIVES);
    add(s.FLAGS, sizeof s.FLAGS);
    add(s.COUNTERS, sizeof s.COUNTERS);
    add(s.MISSIONDONE, sizeof s.MISSIONDONE);
    return out + "|" + r.SCRIPTSTATE.DIALOGUE;
  }
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
};

TEST_F(SharedBridge, RefusesABatchWithoutItsAcceptedEventLast) {
  start(2, 5);
  struct Case { const char* what; int64_t count, lastKind; bool standalone; };
  const Case cases[] = {
      {"an empty batch", 0, 1, true},
      {"last event a hazard hit", 2, 24, true},
      {"a full batch whose accepted event found no room", 32, 5, true},
      {"no standalone mission", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.STANDALONEACTIVE = c.standalone ? VDTRUE : 0;
    GAMEEVENTBATCH batch = batchOf(c.count, c.lastKind);
    const GAMEEVENTBATCH before = batch;
    EXPECT_FALSE(CLIENTHOSTMISSIONEVENTS(*match, batch));
    EXPECT_EQ(std::memcmp(&batch, &before, sizeof batch), 0);
  }
}

TEST_F(SharedBridge, ReportCarriesProgressPositionAndOutcome) {
  startFourObjectives();
  const int64_t progress[4] = {5, 0, 31, 2};
  for (int64_t i = 0; i < 4; ++i) PRESENTATION.MISSIONRUNTIME.PROGRESS[i] = progress[i];
  GAMEEVENTBATCH batch = batchOf(3, 1);
  ASSERT_TRUE(CLIENTHOSTMISSIONEVENTS(*match, batch));
  const GAMEEVENT& e = batch.EVENTS[2];
  EXPECT_EQ(e.VALUE1, 5);
  EXPECT_EQ(e.VALUE2, 159);  // 31 + 2 x 64
  EXPECT_EQ(e.VALUE3, 3);
  EXPECT_EQ(e.VALUE4, 0);
  EXPECT_EQ(e.MASK, 0);
  // A client whose mission has counted nothing yet takes the four counters
  // as the host had them.
  for (int64_t i = 0; i < 4; ++i) PRESENTATION.MISSIONRUNTIME.PROGRESS[i] = 0;
  ASSERT_TRUE(CLIENTREADMISSIONEVENTS(batch));
  for (int64_t i = 0; i < 4; ++i) EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.PROGRESS[i], progress[i]) << "objective " << i;
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.FAILED, 0);
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.SUCCEEDED, 0);
}

TEST_F(SharedBridge, SuccessSetsTheMaskAndAMissionWithoutDesignReportsNoProgress) {
  start(2, 1);
  ASSERT_FALSE(CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS());
  PRESENTATION.MISSIONRUNTIME.PROGRESS[0] = 3;
  PRESENTATION.MISSIONRUNTIME.SUCCEEDED = VDTRUE;
  GAMEEVENTBATCH batch = batchOf(1, 1);
  ASSERT_TRUE(CLIENTHOSTMISSIONEVENTS(*match, batch));
  const GAMEEVENT& e = batch.EVENTS[0];
  EXPECT_EQ(e.VALUE1, 0);
  EXPECT_EQ(e.VALUE2, 0);
  EXPECT_EQ(e.VALUE3, 1);
  EXPECT_EQ(e.VALUE4, 0);
  EXPECT_EQ(e.MASK, 1);
}

TEST_F(SharedBridge, ClientRefusesAReportItCannotTrustAndKeepsItsMission) {
  struct Case {
    const char* what;
    bool standalone;
    int64_t count, position, value1, value2, value4;
    int32_t mask;
  };
  const Case cases[] = {
      {"no standalone mission", false, 1, 1, 0, 0, 0, 0},
      {"an empty batch", true, 0, 0, 0, 0, 0, 0},
      {"no accepted event names its own position", true, 3, 0, 0, 0, 0, 0},
      {"a failed flag of 1", true, 2, 2, 0, 0, 1, 0},
      {"a success value of 2", true, 2, 2, 0, 0, 0, 2},
      {"packed progress above 4,095", true, 1, 1, 4096, 0, 0, 0},
      {"packed progress below 0", true, 1, 1, 0, -1, 0, 0},
      {"a counter above what its objective requires", true, 1, 1, 33, 0, 0, 0},
      {"pickup watches run out on a mission without any", true, 1, 1, -1, 0, -1, 0},
  };
  startFourObjectives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.STANDALONEACTIVE = c.standalone ? VDTRUE : 0;
    GAMEEVENTBATCH batch = reportAt(c.count, c.position, c.value1, c.value2, c.value4, c.mask);
    if (c.position == 0 && c.count > 0) {
      batch.EVENTS[1].KIND = 1;  // an accepted event that is no report
      batch.EVENTS[1].VALUE3 = 3;
    }
    const std::string before = picture();
    EXPECT_FALSE(CLIENTREADMISSIONEVENTS(batch));
    EXPECT_EQ(picture(), before);
  }
}

// A mission that reports no progress of its own is judged on the client's
// copy: a report the client's mission refuses (it has already failed) is
// refused whole.
TEST_F(SharedBridge, ClientRefusesAReportItsMissionRefuses) {
  int64_t f = -1, m = -1;
  for (int64_t fi = 0; fi < 9 && f < 0; ++fi)
    for (int64_t mi = 0; mi < 24 && f < 0; ++mi)
      if (TESTCATALOGDESIGNLINE(fi, mi).empty()) f = fi, m = mi;
  ASSERT_GE(f, 0);
  start(f, m);
  ASSERT_FALSE(CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS());
  GAMEEVENTBATCH batch = reportAt(2, 2, 0, 0, 0, 0);
  PRESENTATION.MISSIONRUNTIME.FAILED = VDTRUE;
  const std::string before = picture();
  EXPECT_FALSE(CLIENTREADMISSIONEVENTS(batch));
  EXPECT_EQ(picture(), before);
  // The same report to a mission still open is taken.
  PRESENTATION.MISSIONRUNTIME.FAILED = 0;
  EXPECT_TRUE(CLIENTREADMISSIONEVENTS(batch));
}

TEST_F(SharedBridge, ClientFailsTheMissionAsTheHostReports) {
  struct Case { const char* what; int64_t value1, value2, kind; const char* dialogue; };
  const Case cases[] = {
      {"a failure without misconduct", 0, 0, 0, "The host reported an assignment failure."},
      {"a misconduct kind outside 1..11", 12, 0, 0, "The host reported an assignment failure."},
      {"a misconduct object outside 0..29", 3, 30, 0, "The host reported an assignment failure."},
      {"a misconduct about object 1", 3, 1, 3, "What the hell, hero? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(2, 5);
    GAMEEVENTBATCH batch = reportAt(2, 2, c.value1, c.value2, VDTRUE, 0);
    ASSERT_TRUE(CLIENTREADMISSIONEVENTS(batch));
    const CAMPAIGNMISSIONRUNTIME& r = PRESENTATION.MISSIONRUNTIME;
    EXPECT_EQ(r.FAILED, VDTRUE);
    EXPECT_EQ(r.SUCCEEDED, 0);
    EXPECT_EQ(r.SCRIPTSTATE.FAILED, VDTRUE);
    EXPECT_EQ(r.SCRIPTSTATE.COMPLETE, 0);
    EXPECT_EQ(r.MISCONDUCTKIND, c.kind);
    EXPECT_EQ(r.SCRIPTSTATE.DIALOGUE.rfind(c.dialogue, 0), 0u) << r.SCRIPTSTATE.DIALOGUE;
    CAMPAIGNCATALOGCLOSESTANDALONE();
  }
}

// Without a design the client judges the events itself: those up to the
// report and the local hazard hits after it, nothing else after it.
// A full batch whose report is its last event is judged whole: every event
// from the first to the report, and not one more.
TEST_F(SharedBridge, AFullBatchReportedAtItsLastEventIsJudgedWhole) {
  start(2, 1);
  ASSERT_FALSE(CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS());
  GAMEEVENTBATCH batch = reportAt(GAMEMAXEVENTS, GAMEMAXEVENTS, 0, 0, 0, 0);
  batch.EVENTS[0].KIND = GAMEEVENT_MOVED;
  const CAMPAIGNMISSIONPERFORMANCE before = PRESENTATION.MISSIONRUNTIME.PERFORMANCE;
  ASSERT_TRUE(CLIENTREADMISSIONEVENTS(batch));
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.PERFORMANCE.MOVES, before.MOVES + 1);
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.PERFORMANCE.ACCEPTED, before.ACCEPTED + 1);
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.FAILED, 0);
}

TEST_F(SharedBridge, ClientJudgesTheEventsUpToTheReportAndTheHazardHitsAfterIt) {
  start(2, 1);
  ASSERT_FALSE(CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS());
  GAMEEVENTBATCH batch = batchOf(5, 5);
  const int64_t kinds[] = {GAMEEVENT_MOVED, GAMEEVENT_COMMAND, 24, GAMEEVENT_MOVED, GAMEEVENT_COMMAND};
  for (int64_t i = 0; i < 5; ++i) batch.EVENTS[i].KIND = kinds[i];
  batch.EVENTS[1].VALUE3 = 2;   // the report
  batch.EVENTS[1].MASK = 1;     // the host's mission succeeded
  batch.EVENTS[2].VALUE1 = 3;   // a hazard hit of three points
  batch.EVENTS[4].VALUE3 = 9;   // an accepted event that is no report
  PRESENTATION.MISSIONRUNTIME.SCRIPTSTATE.OBJECTREQUESTCOUNT = 1;
  PRESENTATION.MISSIONRUNTIME.SCRIPTSTATE.RELATIONSHIPREQUESTCOUNT = 1;
  const CAMPAIGNMISSIONPERFORMANCE before = PRESENTATION.MISSIONRUNTIME.PERFORMANCE;
  ASSERT_TRUE(CLIENTREADMISSIONEVENTS(batch));
  const CAMPAIGNMISSIONRUNTIME& r = PRESENTATION.MISSIONRUNTIME;
  EXPECT_EQ(r.PERFORMANCE.MOVES, before.MOVES + 1);
  EXPECT_EQ(r.PERFORMANCE.ACCEPTED, before.ACCEPTED + 1);
  EXPECT_EQ(r.PERFORMANCE.DAMAGE, before.DAMAGE + 3);
  EXPECT_EQ(r.SUCCEEDED, VDTRUE);
  EXPECT_EQ(r.FAILED, 0);
  // The script's requests are the host's to carry out.
  EXPECT_EQ(r.SCRIPTSTATE.OBJECTREQUESTCOUNT, 0);
  EXPECT_EQ(r.SCRIPTSTATE.RELATIONSHIPREQUESTCOUNT, 0);
}

}  // namespace
