// The host's mission report on a shared bridge: the batch applied to the
// running standalone mission and its last accepted event carrying progress,
// position, failure and success.
#include "client/campaign/sharedbridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "campaign/standalone.h"
#include "client/campaign/standaloneplay.h"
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
    STANDALONEACTIVE = 0;
    CAMPAIGNACTIVE = 0;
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
    STANDALONEACTIVE = c.standalone ? VDTRUE : 0;
    GAMEEVENTBATCH batch = batchOf(c.count, c.lastKind);
    const GAMEEVENTBATCH before = batch;
    EXPECT_FALSE(CLIENTHOSTMISSIONEVENTS(*match, batch));
    EXPECT_EQ(std::memcmp(&batch, &before, sizeof batch), 0);
  }
}

TEST_F(SharedBridge, ReportCarriesProgressPositionAndOutcome) {
  // A designed mission of four objectives.
  int64_t f = -1, m = -1;
  for (int64_t fi = 0; fi < 9 && f < 0; ++fi)
    for (int64_t mi = 12; mi < 24 && f < 0; ++mi)
      if (!TESTCATALOGDESIGNLINE(fi, mi).empty() && TESTBUNDLEOBJECTIVECOUNT(mi) >= 4) f = fi, m = mi;
  ASSERT_GE(f, 0);
  start(f, m);
  ASSERT_TRUE(CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS());
  ASSERT_GE(CAMPAIGNMISSIONRUNTIME_.OBJECTIVECOUNT, 4);
  // Every objective closed and needing the most actions, so that the batch
  // neither completes nor recounts one and the counters travel as they are.
  const int64_t progress[4] = {5, 0, 31, 2};
  for (int64_t i = 0; i < 4; ++i) {
    CAMPAIGNMISSIONRUNTIME_.OBJECTIVES[i].REQUIRED = 32;
    CAMPAIGNSTATE_.OBJECTIVES[i] = 0;
    CAMPAIGNMISSIONRUNTIME_.PROGRESS[i] = progress[i];
  }
  GAMEEVENTBATCH batch = batchOf(3, 1);
  ASSERT_TRUE(CLIENTHOSTMISSIONEVENTS(*match, batch));
  const GAMEEVENT& e = batch.EVENTS[2];
  EXPECT_EQ(e.VALUE1, 5);
  EXPECT_EQ(e.VALUE2, 159);  // 31 + 2 x 64
  EXPECT_EQ(e.VALUE3, 3);
  EXPECT_EQ(e.VALUE4, 0);
  EXPECT_EQ(e.MASK, 0);
}

TEST_F(SharedBridge, SuccessSetsTheMaskAndAMissionWithoutDesignReportsNoProgress) {
  start(2, 1);
  ASSERT_FALSE(CLIENTSHAREDBRIDGEUSESREPORTEDPROGRESS());
  CAMPAIGNMISSIONRUNTIME_.PROGRESS[0] = 3;
  CAMPAIGNMISSIONRUNTIME_.SUCCEEDED = VDTRUE;
  GAMEEVENTBATCH batch = batchOf(1, 1);
  ASSERT_TRUE(CLIENTHOSTMISSIONEVENTS(*match, batch));
  const GAMEEVENT& e = batch.EVENTS[0];
  EXPECT_EQ(e.VALUE1, 0);
  EXPECT_EQ(e.VALUE2, 0);
  EXPECT_EQ(e.VALUE3, 1);
  EXPECT_EQ(e.VALUE4, 0);
  EXPECT_EQ(e.MASK, 1);
}

}  // namespace
