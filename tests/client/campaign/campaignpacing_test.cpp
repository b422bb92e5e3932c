// Campaign pacing's watch and radio reply on the fixture cruisers (Vega,
// Altair, Rigel): the commands the watch sends for the acting participant,
// each of its stops and its limit, and the reply's refusals and its hail.
// The order path's recorder stands in for the rules and the mission: it
// answers each command and changes the match as a test's step says.
#include "client/campaign/campaignpacing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignwatch.h"
#include "client/clientseam.h"
#include "client/operations/orderpath.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/energyscreen.h"
#include "client/screens/menufixture.h"
#include "support/executor_fixture.h"

namespace {

// Drives the campaign watch, the radio reply and mission power, and checks the orders they send
// without carrying any out. SetUp installs recordPaced as the order sender, so each order lands in
// PACEDSENT and STEP may then change the match as if the order had taken effect. A test sets STEP,
// ACCEPTS and the PRESENTATION flags, calls the client function, then reads the order list, the
// status and the cues. These variables outlive a test, so SetUp resets them and TearDown puts the
// real sender back.
std::vector<ORDERPATHORDER> PACEDSENT;
// Not owned. It must point at the same match the client function is called with; a test that swaps
// its match sets it again before the next call, because recordPaced dereferences it whenever STEP
// is set.
GAMESTATE* WATCHED = nullptr;
// What the recorder does on the n-th command (1 on), and whether it accepts.
void (*STEP)(GAMESTATE& match, int64_t n, std::string& status) = nullptr;
bool ACCEPTS = true;

// Records the order before deciding on it, so a refused command still counts in PACEDSENT. An
// accepted command without a step leaves the status as the caller had it.
bool recordPaced(const ORDERPATHORDER& c, std::string& status, const ORDERPATHBOOKS&) {
  PACEDSENT.push_back(c);
  if (!ACCEPTS) {
    status = "It is not this ship's sub-turn.";
    return false;
  }
  // The size after the push is the command's number, 1 for the first. A loop over cases must clear
  // PACEDSENT, or its steps fire at the wrong command.
  if (STEP) STEP(*WATCHED, static_cast<int64_t>(PACEDSENT.size()), status);
  return true;
}

class CampaignPacing : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PACEDSENT.clear();
    STEP = nullptr;
    ACCEPTS = true;
    match = FIXTUREEXECUTORMATCH();
    WATCHED = match.get();
    CLIENTSEAM.ORDERPATHSEND = recordPaced;
    // The flags use -1 for set and 0 for clear. The standalone and network flags are not set here;
    // TearDown clears all three.
    PRESENTATION.CAMPAIGNACTIVE = -1;
    PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
    PRESENTATION.PLAYERCAMPAIGN = CAMPAIGNSTATE{};
  }
  void TearDown() override {
    // The recorder works on this file's variables, so leaving it installed would let later tests
    // fill PACEDSENT and run a stale STEP.
    CLIENTSEAM.ORDERPATHSEND = ORDERPATHSEND;
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
    PRESENTATION.PLAYERCAMPAIGN = CAMPAIGNSTATE{};
    // The fixture's match is destroyed after TearDown, so the pointer is cleared while the match
    // still exists.
    WATCHED = nullptr;
    MenuTest::TearDown();
  }
  bool watch(bool waitfordrive) { return CLIENTADVANCECAMPAIGNWATCH(*match, status, sequence, waitfordrive); }
  // Vega's drive is not ready until a step powers it again.
  void driveNotReady() {
    // The assertion below returns only from this helper: a drive that is still ready fails the
    // test, but the calling case goes on.
    setDrive(*match, 0);
    ASSERT_FALSE(CAMPAIGNDRIVEREADY(*match));
  }
  // Static, so that the captureless lambdas in the case tables can call it without a fixture
  // object. In these tests 0 in both banks leaves the drive not ready and 8 makes it ready.
  static void setDrive(GAMESTATE& g, int64_t energy) {
    CLONESHIP& vega = g.SHIPS[0];
    vega.ENERGY.BANKS[vega.WARPBANK].ALLOCATED = energy;
    vega.ENERGY.BANKS[vega.IMPULSEBANK].ALLOCATED = energy;
  }
  std::unique_ptr<GAMESTATE> match;
  // A marker text: finding it unchanged after a call shows that the call left the status alone.
  std::string status = "before";
  int64_t sequence = 0;
};

TEST_F(CampaignPacing, NoWatchWithoutPacingOrWithTheDriveReady) {
  struct Case {
    const char* what;
    int64_t campaign, standalone, network;
    bool waitfordrive;
  };
  const Case cases[] = {
      {"no campaign", 0, 0, 0, false},
      {"a standalone mission", -1, -1, 0, false},
      {"a network match", -1, 0, -1, false},
      {"the drive already ready", -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = c.network;
    // The drive is ready in every row, but only the last row asks the watch to wait for it.
    ASSERT_TRUE(CAMPAIGNDRIVEREADY(*match));
    EXPECT_TRUE(watch(c.waitfordrive));
    EXPECT_TRUE(PACEDSENT.empty());
    EXPECT_EQ(status, "before");
  }
  // The banks keep the energy that counted as ready in the loop above, so the phase alone turns
  // the answer.
  match->PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(CAMPAIGNDRIVEREADY(*match)) << "never in the allocation phase";
}

// Each stop of the watch, with its status; the commands go for the acting
// participant, the robot's command for a robot.
TEST_F(CampaignPacing, TheWatchStopsAndSaysWhy) {
  struct Case {
    const char* what;
    bool waitfordrive;
    void (*step)(GAMESTATE&, int64_t, std::string&);
    // True only in the row where the awaited drive opens; a completed turn counts as false like
    // the other stops.
    bool result;
    // Equals the n at which the step fires, since the watch looks at the match after each command:
    // a drive powered on command 2 gives 2, not 3.
    int64_t commands;
    std::string status;
  };
  const Case cases[] = {
      {"the drive becomes ready", true,
       [](GAMESTATE& g, int64_t n, std::string&) {
         if (n == 2) setDrive(g, 8);
       },
       true, 2, "Waiting for a drive opening."},
      {"two ships hit: the lower index named", false,
       [](GAMESTATE& g, int64_t n, std::string&) {
         // Rigel is hit harder and written first, yet the status names Altair, so neither the size
         // nor the order of the losses decides the name.
         if (n == 3) g.SHIPS[2].DEFLECTOR.OPERATIONAL -= 5, g.SHIPS[1].DEFLECTOR.OPERATIONAL -= 1;
       },
       false, 3, "Watch paused. Shields damaged on Altair."},
      {"the turn completes", false,
       [](GAMESTATE& g, int64_t n, std::string&) {
         if (n == 4) g.TURNCOMPLETE = -1;
       },
       false, 4, "Watch complete. Continue when ready."},
      {"the mission ends", true,
       [](GAMESTATE&, int64_t n, std::string&) {
         // The step writes no text here, so the watch supplies its own; the next row's step does
         // write one, and that text is kept.
         if (n == 2) PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
       },
       false, 2, "Watch paused for your orders."},
      {"the mission's own text stays", false,
       [](GAMESTATE&, int64_t n, std::string& s) {
         if (n == 1) PRESENTATION.MISSIONRUNTIME.FAILED = -1, s = "The convoy was lost.";
       },
       false, 1, "The convoy was lost."},
      {"the limit: ten commands a ship", true, nullptr, false, 30, "Waiting for a drive opening."},
      {"the limit without the drive wait", false, nullptr, false, 30, "Finishing the watch."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The steps change shields, banks and TURNCOMPLETE, so each case needs an untouched match. It
    // is copied into the old object, not swapped in, which keeps the address in WATCHED valid.
    auto fresh = FIXTUREEXECUTORMATCH();
    *match = *fresh;
    // Must follow the copy, which brings the ready drive back.
    driveNotReady();
    PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
    PACEDSENT.clear();
    STEP = c.step;
    status = "before";
    EXPECT_EQ(watch(c.waitfordrive), c.result);
    // Without a step nothing ends the watch before its limit: three ships times ten commands are
    // 30.
    EXPECT_EQ(static_cast<int64_t>(PACEDSENT.size()), c.commands);
    EXPECT_EQ(status, c.status);
    // No step passes the sub-turn on, so ship 0 stays the acting participant for the whole run.
    for (const ORDERPATHORDER& sent : PACEDSENT) {
      EXPECT_EQ(sent.KIND, COMMAND_RELINQUISH);
      EXPECT_EQ(sent.SHIP, 0);
      EXPECT_EQ(sent.TARGET, -1);
    }
  }
  // A robot participant plays its own sub-turn; a refusal stops with its text.
  match->SHIPS[0].ROBOT = -1;
  PACEDSENT.clear();
  STEP = nullptr;
  ACCEPTS = false;
  EXPECT_FALSE(watch(false));
  // One command where the limit would allow 30: the watch does not try again after a refusal.
  ASSERT_EQ(PACEDSENT.size(), 1u);
  EXPECT_EQ(PACEDSENT[0].KIND, COMMAND_ROBOT);
  EXPECT_EQ(PACEDSENT[0].SHIP, 0) << "the robot participant's own sub-turn";
  EXPECT_EQ(PACEDSENT[0].TARGET, -1);
  EXPECT_EQ(status, "It is not this ship's sub-turn.");
}

// A one-ship match's watch sends at most ten commands; a match whose ship
// count is out of range sends none and leaves the status.
TEST_F(CampaignPacing, TheWatchLimitFollowsTheShipCount) {
  auto single = FIXTUREMATCH();
  FIXTUREADDSHIP(*single, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*single));
  setDrive(*single, 0);
  WATCHED = single.get();
  EXPECT_FALSE(CLIENTADVANCECAMPAIGNWATCH(*single, status, sequence, true));
  EXPECT_EQ(PACEDSENT.size(), 10u);
  PACEDSENT.clear();
  // Unlike the cases without pacing, which return true, a ship count of 0 returns false, though
  // neither sends a command.
  single->SHIPCOUNT = 0;
  status = "before";
  EXPECT_FALSE(CLIENTADVANCECAMPAIGNWATCH(*single, status, sequence, true));
  EXPECT_TRUE(PACEDSENT.empty());
  EXPECT_EQ(status, "before");
}

// The reply: no open channel, a channel to an object out of play, a dialogue
// order that expects another contact, and the hail sent when an order takes
// any contact.
TEST_F(CampaignPacing, TheReplyOnTheOpenChannel) {
  // One row of a mission's orders. The state goes to PLAYERCAMPAIGN and the other two to
  // MISSIONRUNTIME, joined by the same index.
  struct OBJECTIVE {
    int64_t state, eventkind, target;
  };
  struct Case {
    const char* what;
    int64_t channel;
    std::vector<OBJECTIVE> objectives;
    bool sent;
    std::string status;
  };
  const std::string altair = GAMEGETWORLDOBJECTTARGETNAME(*match, 1);
  const std::string rigel = GAMEGETWORLDOBJECTTARGETNAME(*match, 2);
  ASSERT_FALSE(altair.empty());
  // With equal names the expected texts could not tell which contact was meant.
  ASSERT_NE(altair, rigel);
  const Case cases[] = {
      {"no channel", -1, {}, false, "Hail the contact to open a channel."},
      {"past the world", 40, {}, false, "Hail the contact to open a channel."},
      {"an object out of play", 7, {}, false, "Hail the contact to open a channel."},
      {"two orders for other contacts: the first named", 1,
       {{1, GAMEEVENT_CHOICE, 2}, {1, GAMEEVENT_CHOICE, 4}}, false, "Hail " + rigel + " to answer this order."},
      {"an order for any contact", 1, {{1, GAMEEVENT_CHOICE, 2}, {1, GAMEEVENT_CHOICE, -1}}, true,
       "Reply sent to " + altair + "."},
      {"an order for this contact", 1, {{1, GAMEEVENT_CHOICE, 2}, {1, GAMEEVENT_CHOICE, 1}}, true,
       "Reply sent to " + altair + "."},
      {"finished and other orders do not count", 1, {{2, GAMEEVENT_CHOICE, 2}, {1, GAMEEVENT_HAIL, 2}}, true,
       "Reply sent to " + altair + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    match->HAIL[0] = static_cast<int8_t>(c.channel);
    // Only the runtime is renewed for each case. A row with fewer objectives placed after a longer
    // one would leave old states in PLAYERCAMPAIGN past its count.
    PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
    PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT = static_cast<int64_t>(c.objectives.size());
    for (size_t i = 0; i < c.objectives.size(); ++i) {
      PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = c.objectives[i].state;
      PRESENTATION.MISSIONRUNTIME.OBJECTIVES[i].EVENTKIND = c.objectives[i].eventkind;
      PRESENTATION.MISSIONRUNTIME.OBJECTIVES[i].TARGET = c.objectives[i].target;
    }
    PACEDSENT.clear();
    CUERECORDER::PLAYED.clear();
    EXPECT_EQ(CLIENTREPLYONCAMPAIGNCHANNEL(*match, status, sequence), c.sent);
    EXPECT_EQ(status, c.status);
    if (c.sent) {
      ASSERT_EQ(PACEDSENT.size(), 1u);
      EXPECT_EQ(PACEDSENT[0].KIND, COMMAND_HAIL);
      EXPECT_EQ(PACEDSENT[0].SHIP, -1) << "the acting ship's order: the command path names the ship";
      EXPECT_EQ(PACEDSENT[0].X, 0);
      EXPECT_EQ(PACEDSENT[0].Y, 0);
      // Every row that sends has channel 1 open, so the hail must go to object 1.
      EXPECT_EQ(PACEDSENT[0].TARGET, 1);
      EXPECT_EQ(PACEDSENT[0].VALUE1, 1);
      EXPECT_EQ(PACEDSENT[0].VALUE2, 0);
      EXPECT_TRUE(CUERECORDER::PLAYED.empty()) << "the command path plays the hail's cue";
    } else {
      EXPECT_TRUE(PACEDSENT.empty());
      // No order leaves on a refusal, so the reply itself plays the cue, exactly once.
      EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEREFUSED}));
    }
  }
}

}  // namespace

namespace {

// Mission power on Vega allocating (no orders: warp, impulse, sensor,
// transporter, tractor and damage control, each one step).
class MissionPower : public CampaignPacing {
 protected:
  void SetUp() override {
    CampaignPacing::SetUp();
    // Replacing the match destroys the one the base SetUp built, so WATCHED has to be pointed at
    // the new one.
    match = FIXTUREEXECUTORALLOCATION();
    WATCHED = match.get();
    PRESENTATION.MISSIONRUNTIME.PROTECTEDOBJECT = -1;
    CUERECORDER::PLAYED.clear();
  }
};

TEST_F(MissionPower, OneAllocationStepPerPlanEntry) {
  struct Case {
    const char* what;
    void (*step)(GAMESTATE&, int64_t, std::string&);
    bool accepts;
    bool result;
    size_t commands;
    std::string status;
    bool readycue;
  };
  const Case cases[] = {
      {"the whole plan", nullptr, true, true, 6, "Mission power is ready.", true},
      {"a refused step stops the plan with its refusal", nullptr, false, false, 1, "It is not this ship's sub-turn.",
       false},
      {"a step that fails the mission stops it",
       [](GAMESTATE&, int64_t n, std::string& s) {
         if (n == 2) PRESENTATION.MISSIONRUNTIME.FAILED = -1, s = "Mission failed. Retry is available.";
       },
       true, false, 2, "Mission failed. Retry is available.", false},
      {"a step that completes the mission stops it",
       [](GAMESTATE&, int64_t n, std::string&) {
         if (n == 3) PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
       },
       true, false, 3, "before", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PACEDSENT.clear();
    CUERECORDER::PLAYED.clear();
    // Resets just these two fields, because a new runtime would lose the PROTECTEDOBJECT set in
    // SetUp. The match needs no rebuild: the steps touch only the mission runtime, so each plan
    // starts from the same allocation.
    PRESENTATION.MISSIONRUNTIME.FAILED = PRESENTATION.MISSIONRUNTIME.SUCCEEDED = 0;
    status = "before";
    STEP = c.step;
    ACCEPTS = c.accepts;
    EXPECT_EQ(CLIENTAPPLYMISSIONPOWER(*match, 0, status, sequence), c.result);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(PACEDSENT.size(), c.commands);
    const CLONESHIP& v = match->SHIPS[0];
    const int64_t order[] = {v.WARPBANK, v.IMPULSEBANK, v.SENSORBANK, v.TRANSPORTERBANK, v.TRACTORBANK, v.DAMCONBANK};
    // The count check above does not end the test, so the bound of 6 keeps the index inside order
    // when too many commands were sent.
    for (size_t i = 0; i < PACEDSENT.size() && i < 6; ++i) {
      EXPECT_EQ(PACEDSENT[i].KIND, COMMAND_ALLOCATE);
      EXPECT_EQ(PACEDSENT[i].SHIP, 0);
      EXPECT_EQ(PACEDSENT[i].TARGET, -1);
      EXPECT_EQ(PACEDSENT[i].VALUE1, order[i]);
      EXPECT_EQ(PACEDSENT[i].VALUE2, 1);
    }
    EXPECT_EQ(CUERECORDER::PLAYED, c.readycue ? CUERECORDER::CUES({SOUNDCUEACKNOWLEDGE}) : CUERECORDER::CUES({}));
  }
}

TEST_F(MissionPower, AnEmptyPlanIsReadyAtOnce) {
  // With no ship allocating the plan has no entries, which counts as success: the same status and
  // cue as after six accepted steps.
  match->ALLOCATINGSHIP = -1;
  EXPECT_TRUE(CLIENTAPPLYMISSIONPOWER(*match, 0, status, sequence));
  EXPECT_TRUE(PACEDSENT.empty());
  EXPECT_EQ(status, "Mission power is ready.");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::CUES({SOUNDCUEACKNOWLEDGE}));
}

}  // namespace
