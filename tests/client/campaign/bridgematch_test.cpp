// A shared bridge in one process: the host and one client each prepare the
// exported standalone mission on their match, and the messages their workers
// queue are carried from one side's outbound queue to the other's handling
// by hand, so every batch goes through both hooks. The campaign records are
// the program's one set, so each side's copy is swapped in while it acts.
#include "client/campaign/bridgematch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/standalone.h"
#include "client/clienthooks.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/campaignreport.h"
#include "client/campaign/sharedbridge.h"
#include "maps/maploader.h"
#include "maps/missionexport.h"
#include "multiplayer/checksum.h"
#include "multiplayer/wire.h"
#include "reportfixture.h"
#include "rules/matchrun.h"

namespace {

// One side's campaign records.
struct SIDE {
  CAMPAIGNSTATE STATE;
  CAMPAIGNMISSIONRUNTIME RUNTIME;
  int64_t HOSTROLE = 0;
};

// The allocating human ship powers its pulsers and photons a few steps each
// and finishes; in operations the human ship is the client's to play.
bool allocateWeapons(const GAMESTATE& game, int64_t ship, void*, GAMECOMMAND& command) {
  if (game.PHASE != PHASE_ALLOCATION) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  for (const int64_t bank : {s.PULSERBANK, s.PHOTONBANK}) {
    if (bank < 0 || bank >= s.ENERGY.BANKCOUNT || s.ENERGY.BANKS[bank].ALLOCATED >= 4) continue;
    command.KIND = COMMAND_ALLOCATE;
    command.VALUE1 = bank;
    command.VALUE2 = 1;
    return true;
  }
  command.KIND = COMMAND_FINISHALLOCATION;
  return true;
}

// Every human ship finishes its allocation at once and hands its sub-turns
// on, so the turns pass.
bool passTurns(const GAMESTATE& game, int64_t, void*, GAMECOMMAND& command) {
  command.KIND = game.PHASE == PHASE_ALLOCATION ? COMMAND_FINISHALLOCATION : COMMAND_RELINQUISH;
  return true;
}

class BridgeCrew : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    installCatalog();
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    MULTIPLAYERNETWORKWORKERINITIALIZE(clientWorker);
  }
  void TearDown() override {
    PRESENTATION.STANDALONEACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    CAMPAIGNCATALOGCLOSESTANDALONE();
    MULTIPLAYERHOSTMATCHRESET(PRESENTATION.HOSTMATCH);
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    ReportTest::TearDown();
  }

  // Runs `step` with that side's records in place and keeps what it left.
  template <class STEP>
  auto as(SIDE& side, STEP step) {
    PRESENTATION.PLAYERCAMPAIGN = side.STATE;
    PRESENTATION.MISSIONRUNTIME = side.RUNTIME;
    PRESENTATION.MULTIPLAYERHOSTROLE = side.HOSTROLE;
    struct Keep {
      SIDE& side;
      ~Keep() {
        side.STATE = PRESENTATION.PLAYERCAMPAIGN;
        side.RUNTIME = PRESENTATION.MISSIONRUNTIME;
      }
    } keep{side};
    return step();
  }

  // Faction f's mission m exported and prepared on both sides: the host
  // player in slot 0, the client in slot 1 on connection 0.
  void crew(int64_t f, int64_t m, std::string trailer = {}) {
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(f, m, 1, "Bridge", "Bridge", fileName, *map, VDTRUE), VDTRUE);
    map->TRAILINGTEXT += trailer;
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*map, *world));
    host.HOSTROLE = VDTRUE;
    ASSERT_TRUE(as(host, [&] { return CLIENTPREPAREAUTHOREDMATCH(*map, *world, true, 0); }));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(PRESENTATION.HOSTMATCH, 0, map->SLOTTEAM[0], 0));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(PRESENTATION.HOSTMATCH, 0, 1, 0, 0));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(PRESENTATION.HOSTMATCH)) << PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR();
    ASSERT_TRUE(as(client, [&] { return CLIENTPREPAREAUTHOREDMATCH(*map, *world, false, 1); }));
    PRESENTATION.MULTIPLAYERMATCHACTIVE = VDTRUE;
    ASSERT_EQ(PRESENTATION.STANDALONEACTIVE, VDTRUE);
  }

  // Carries every queued message across until both queues are empty; false
  // when a side refused one.
  bool exchange() {
    bool handled = true;
    for (bool moved = true; moved;) {
      moved = false;
      MULTIPLAYERQUEUEMESSAGE message;
      while (MULTIPLAYERMESSAGEQUEUEPOP(OPERATIONSSTATE.MULTIPLAYERWORKER.outbound, message)) {
        moved = true;
        handled &= as(client, [&] {
          return MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(PRESENTATION.CLIENTMATCH, clientWorker, message);
        });
      }
      while (MULTIPLAYERMESSAGEQUEUEPOP(clientWorker.outbound, message)) {
        moved = true;
        message.peer = 0;
        handled &= as(host, [&] {
          return MULTIPLAYERHOSTMATCHPROCESSMESSAGE(PRESENTATION.HOSTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER, message);
        });
      }
    }
    return handled;
  }

  bool inStep() const {
    const uint32_t theirs = MULTIPLAYERGAMECHECKSUM(PRESENTATION.CLIENTMATCH.STATE);
    const uint32_t ours = MULTIPLAYERGAMECHECKSUM(PRESENTATION.HOSTMATCH.STATE);
    return PRESENTATION.CLIENTMATCH.SNAPSHOTPENDING == 0 && theirs == ours;
  }

  // The host gives the match's next command (through its hook); false when
  // a human ship must act and `human` gives nothing, or the host refused.
  bool hostCommands(MATCHHUMANPROC human) {
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, PRESENTATION.HOSTMATCH.STATE, human, nullptr);
    GAMECOMMAND command;
    bool humanShip = false;
    if (!MATCHNEXTCOMMAND(PRESENTATION.HOSTMATCH.STATE, run, command, humanShip)) return false;
    return as(host, [&] {
      return MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(PRESENTATION.HOSTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER,
                                                     command);
    });
  }

  // The host plays the match on until a human ship must act in operations,
  // or the mission has ended.
  void hostPlaysOn(MATCHHUMANPROC human) {
    for (int64_t n = 0; n < 400; ++n) {
      if (host.RUNTIME.FAILED != 0 || host.RUNTIME.SUCCEEDED != 0) return;
      const int64_t before = PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE;
      if (!hostCommands(human)) {
        ASSERT_EQ(PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE, before) << PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR();
        return;
      }
      ASSERT_TRUE(exchange());
      ASSERT_TRUE(inStep()) << "after host command " << n;
    }
    FAIL() << "the host played 400 commands";
  }

  // The client's order, carried to the host and the host's answer back.
  bool clientOrders(GAMECOMMANDKIND kind, int64_t ship, int64_t target, int64_t value1, int64_t value2) {
    const bool queued = as(client, [&] {
      return MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(PRESENTATION.CLIENTMATCH, clientWorker, kind, ship, 0, 0, target,
                                                 value1, value2, nullptr, nullptr);
    });
    return queued && exchange() && inStep();
  }

  SIDE host, client;
  MULTIPLAYERNETWORKWORKER clientWorker;
};

// The mission's match holds the design's opponent beyond the objects the
// map carries: the client names it like the host, so its volley at the
// opponent is accepted and the hit counts for the repel order on both sides.
// A standalone map whose mission record cannot be opened prepares neither
// side's match: the host and a joined player alike say so, and no mission
// is left running on either.
TEST_F(BridgeCrew, AMissionThatCannotStartPreparesNeitherSide) {
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 5, 1, "Bridge", "Bridge", fileName, *map, VDTRUE), VDTRUE);
  ASSERT_EQ(map->VERSION, VARDANEMAPVERSIONSTANDALONE);
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*map, *world));
  map->TRAILINGTEXT = "no record";
  struct Case { const char* what; bool host; int64_t slot; };
  for (const Case& c : {Case{"the host", true, 0}, Case{"a joined player", false, 1}}) {
    SCOPED_TRACE(c.what);
    SIDE& side = c.host ? host : client;
    side.HOSTROLE = c.host ? VDTRUE : VDFALSE;
    EXPECT_FALSE(as(side, [&] { return CLIENTPREPAREAUTHOREDMATCH(*map, *world, c.host, c.slot); }));
    EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
    EXPECT_EQ(STANDALONEFACTION, -1) << "no record left open";
  }
}

TEST_F(BridgeCrew, AClientsHitOnTheOpponentCountsForTheRepelOrder) {
  crew(2, 2);
  const CAMPAIGNMISSIONRUNTIME& mission = host.RUNTIME;
  int64_t repel = -1;
  for (int64_t i = 0; i < mission.OBJECTIVECOUNT; ++i)
    if (mission.OBJECTIVES[i].EVENTKIND == GAMEEVENT_CAMPAIGNHITS) repel = i;
  ASSERT_GE(repel, 0);
  const int64_t opponent = mission.OBJECTIVES[repel].TARGET;
  ASSERT_GE(opponent, mission.FLEETCOUNT + mission.SITECOUNT);
  ASSERT_LT(opponent, PRESENTATION.CLIENTMATCH.STATE.WORLD.COUNT);
  ASSERT_TRUE(inStep());
  hostPlaysOn(allocateWeapons);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(PRESENTATION.HOSTMATCH.STATE.PHASE, PHASE_OPERATIONS);
  const GAMESTATE& authoritative = PRESENTATION.HOSTMATCH.STATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(authoritative.OPERATIONS, authoritative);
  ASSERT_EQ(ship, 0);
  // Point-blank, on both copies alike.
  for (GAMESTATE* state : {&PRESENTATION.HOSTMATCH.STATE, &PRESENTATION.CLIENTMATCH.STATE}) {
    const WORLDOBJECT& target = state->WORLD.OBJECTS[opponent];
    WORLDOBJECT& own = state->WORLD.OBJECTS[state->SHIPS[ship].WORLDOBJECT];
    own.X = target.X - 20;
    own.Y = target.Y;
  }
  ASSERT_TRUE(inStep());
  // The first weapon the ship carries opens its plan.
  int64_t weapon = -1;
  for (const WEAPONKIND kind : {WEAPONKIND{WEAPON_PULSER}, WEAPONKIND{WEAPON_PHOTON}})
    if (weapon < 0 && clientOrders(COMMAND_WEAPON, ship, opponent, WEAPONKINDNUMBER(kind), WEAPONACTION_BEGIN))
      weapon = WEAPONKINDNUMBER(kind);
  ASSERT_GE(weapon, 0) << PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR();
  int64_t rounds = 0;
  while (rounds < 4 && clientOrders(COMMAND_WEAPON, ship, opponent, weapon, WEAPONACTION_ALLOCATE)) ++rounds;
  ASSERT_GE(rounds, 1) << PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR();
  ASSERT_TRUE(clientOrders(COMMAND_WEAPON, ship, opponent, weapon, WEAPONACTION_COMMIT))
      << PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR();
  EXPECT_GE(host.RUNTIME.PROGRESS[repel], 1);
  EXPECT_EQ(client.RUNTIME.PROGRESS[repel], host.RUNTIME.PROGRESS[repel]);
}

// The host's hook refuses a batch that was full before the accepted event
// could be appended; the host still sends it, the client refuses it too, and
// both go on in step with the next command, whose report both missions take.
TEST_F(BridgeCrew, TheBridgeGoesOnAfterABatchWithoutRoomForTheReport) {
  crew(2, 1);
  PRESENTATION.HOSTMATCH.BATCHHOOK = [](GAMESTATE& state, GAMEEVENTBATCH& batch) {
    while (batch.COUNT < GAMEMAXEVENTS) batch.EVENTS[batch.COUNT++].KIND = GAMEEVENT_TACTICALEFFECT;
    return CLIENTHOSTMISSIONEVENTS(state, batch);
  };
  const CAMPAIGNMISSIONPERFORMANCE before = host.RUNTIME.PERFORMANCE;
  EXPECT_FALSE(hostCommands(passTurns));
  EXPECT_EQ(PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE, 1);  // applied all the same
  EXPECT_FALSE(exchange());                                   // the client found no report in it
  EXPECT_TRUE(inStep());
  EXPECT_EQ(host.RUNTIME.PERFORMANCE.ACCEPTED, before.ACCEPTED);
  PRESENTATION.HOSTMATCH.BATCHHOOK = CLIENTHOSTMISSIONEVENTS;
  ASSERT_TRUE(hostCommands(passTurns)) << PRESENTATION.HOSTMATCH.RESULT.MESSAGE.STR();
  EXPECT_TRUE(exchange());
  EXPECT_TRUE(inStep());
  EXPECT_EQ(host.RUNTIME.PERFORMANCE.ACCEPTED, before.ACCEPTED + 1);
  EXPECT_EQ(client.RUNTIME.PERFORMANCE.ACCEPTED, host.RUNTIME.PERFORMANCE.ACCEPTED);
}

// A mission without pickup watches that fails without misconduct (its script
// fails it at the first turn change): the host reports a plain failure, and
// the client fails its mission with the fallback dialogue instead of
// refusing the report and falling out of step with the host.
TEST_F(BridgeCrew, APlainFailureReachesTheClient) {
  crew(2, 1, "abandon|turn_changed|0|fail|0|0|The watch was abandoned.\n");
  ASSERT_EQ(host.RUNTIME.PICKUPWATCHES, 0);
  hostPlaysOn(passTurns);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(host.RUNTIME.FAILED, VDTRUE);
  ASSERT_EQ(host.RUNTIME.MISCONDUCTKIND, 0);
  const GAMEEVENTBATCH& batch = PRESENTATION.CLIENTMATCH.EVENTS;  // the failing batch, as it arrived
  int64_t report = -1;
  for (int64_t i = 0; i < batch.COUNT; ++i)
    if (batch.EVENTS[i].KIND == GAMEEVENT_COMMAND && batch.EVENTS[i].VALUE3 == i + 1) report = i;
  ASSERT_GE(report, 0);
  EXPECT_EQ(batch.EVENTS[report].VALUE1, 0);
  EXPECT_EQ(batch.EVENTS[report].VALUE4, VDTRUE);
  EXPECT_EQ(client.RUNTIME.FAILED, VDTRUE);
  EXPECT_EQ(client.RUNTIME.SCRIPTSTATE.DIALOGUE, "The host reported an assignment failure.");
}

// The report screens take one message a frame before their own input: the
// host on the briefing applies a client's order, on the debrief it drops it
// and still answers the client's checksum request; the screen's match
// follows the side's.
TEST_F(BridgeCrew, TheReportScreensPollTheBridge) {
  struct Case {
    const char* what;
    CLIENTSCREEN screen;
    int64_t sequenceAfter;
    NETWIREKIND firstReplyKind;
  };
  const Case cases[] = {
      {"briefing: the order is applied and broadcast", SCREENCAMPAIGNBRIEFING, 1, NETWIREKINDEVENTS},
      {"debrief: the order is dropped", SCREENCAMPAIGNDEBRIEF, 0, NETWIREKINDNONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTINSTALLCAMPAIGNREPORTSCREENS();
    crew(2, 1);
    CLIENT.CURRENTSCREEN = c.screen;
    const auto screenSlot = CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(c.screen)].INPUT;
    ASSERT_NE(screenSlot, CLIENTHOOKSEMPTY().SCREENS[CLIENTSCREENINDEX(c.screen)].INPUT) << "the report screens fill their input";
    const auto screenInput = [screenSlot] { screenSlot(CLIENTROOTKEY()); };
    GAMESTATE& screen = OPERATIONSSTATE.CLIENTGAMESTATE;
    const int64_t ship = PRESENTATION.HOSTMATCH.STATE.ALLOCATINGSHIP;
    ASSERT_TRUE(as(client, [&] {
      return MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(PRESENTATION.CLIENTMATCH, clientWorker, COMMAND_FINISHALLOCATION, ship,
                                                 0, 0, -1, 0, 0, nullptr, nullptr);
    }));
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(clientWorker.outbound, message));
    ASSERT_TRUE(
        MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, message.kind, 0, message.payload));
    as(host, screenInput);
    EXPECT_EQ(PRESENTATION.HOSTMATCH.AUTHORITY.NEXTSEQUENCE, c.sequenceAfter);
    MULTIPLAYERQUEUEMESSAGE reply;
    const bool replied = MULTIPLAYERMESSAGEQUEUEPOP(OPERATIONSSTATE.MULTIPLAYERWORKER.outbound, reply);
    EXPECT_EQ(replied ? reply.kind : NETWIREKINDNONE, c.firstReplyKind);
    while (MULTIPLAYERMESSAGEQUEUEPOP(OPERATIONSSTATE.MULTIPLAYERWORKER.outbound, reply)) {
    }
    // The checksum request is answered on either screen, to that client.
    ASSERT_TRUE(
        as(client, [&] { return MULTIPLAYERCLIENTMATCHREQUESTSNAPSHOT(PRESENTATION.CLIENTMATCH, clientWorker); }));
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(clientWorker.outbound, message));
    ASSERT_EQ(message.kind, NETWIREKINDCHECKSUMREQUEST);
    ASSERT_TRUE(
        MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, message.kind, 0, message.payload));
    as(host, screenInput);
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPOP(OPERATIONSSTATE.MULTIPLAYERWORKER.outbound, reply));
    EXPECT_EQ(reply.peer, 0);
    EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(screen), MULTIPLAYERGAMECHECKSUM(PRESENTATION.HOSTMATCH.STATE));
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.screen);
    // The client's screen takes what its match accepted.
    screen = *std::make_unique<GAMESTATE>();
    do {
      ASSERT_TRUE(
          MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, reply.kind, -1, reply.payload));
    } while (MULTIPLAYERMESSAGEQUEUEPOP(OPERATIONSSTATE.MULTIPLAYERWORKER.outbound, reply));
    client.HOSTROLE = 0;
    while (MULTIPLAYERMESSAGEQUEUECOUNT(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound) > 0)
      as(client, screenInput);
    EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(screen), MULTIPLAYERGAMECHECKSUM(PRESENTATION.HOSTMATCH.STATE));
    // The player's connection closes: its index answers for it no more, so a
    // later connection there is nobody's player.
    ASSERT_TRUE(
        MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, QUEUECONTROLPEERDISCONNECTED, 0));
    as(host, screenInput);
    EXPECT_FALSE(MULTIPLAYERHOSTMATCHPEERISPLAYER(PRESENTATION.HOSTMATCH, 0));
    TearDown();
    SetUp();
  }
}

}  // namespace
