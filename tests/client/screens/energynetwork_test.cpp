// The energy screen in a network match: messages put on the worker's queue,
// fakes in the client's seam for the host and client matches and the host
// route of the order path, the host's decisions taken by the real lobby and
// a host worker on loopback, and what was played read from the sound
// layer's synthesizer calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "client/clientseam.h"
#include "client/presentation/cuerecorder.h"
#include "client/operations/capture.h"
#include "client/operations/departures.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/operationsflow.h"
#include "client/screens/lobby.h"
#include "client/screens/screenstate.h"
#include "gui/widgets/themeframe.h"
#include "multiplayer/disconnect.h"
#include "energyfixture.h"
#include "hostedlobby.h"

namespace {

struct NETFAKES {
  // What an accepted message leaves in a match's batch: a relinquished
  // turn, which the player hears as the acknowledgement.
  static constexpr SOUNDCUE BATCHCUE = SOUNDCUEACKNOWLEDGE;
  static inline bool HOSTACCEPTS = true;
  static inline bool CLIENTACCEPTS = true;
  static inline std::vector<GAMECOMMAND> HOSTCOMMANDS;
  static inline GAMEPHASE PHASEAFTERHOST = PHASE_ALLOCATION;

  static void RESET() {
    HOSTACCEPTS = CLIENTACCEPTS = true;
    HOSTCOMMANDS.clear();
    PHASEAFTERHOST = PHASE_ALLOCATION;
  }
  static void LEAVEBATCH(GAMEEVENTBATCH& batch) {
    GAMEEVENTBATCHINITIALIZE(batch);
    batch.EVENTS[0].KIND = GAMEEVENT_RELINQUISHED;
    batch.COUNT = 1;
  }
  static bool HOSTPROCESS(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    if (!HOSTACCEPTS) {
      EXPECT_TRUE(match.RESULT.MESSAGE.SET("The command does not fit the phase."));
      return false;
    }
    match.STATE.PHASE = PHASEAFTERHOST;
    LEAVEBATCH(match.EVENTS);
    return true;
  }
  static bool CLIENTPROCESS(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    if (!CLIENTACCEPTS) return false;
    match.STATE.PHASE = PHASEAFTERHOST;
    LEAVEBATCH(match.EVENTS);
    return true;
  }
  // The cues the player heard, the batches' among them.
  static std::vector<SOUNDCUE> HEARD() { return CUERECORDER::HEARD(); }
  static bool HEARDCUE(SOUNDCUE cue) {
    const std::vector<SOUNDCUE> heard = HEARD();
    return std::find(heard.begin(), heard.end(), cue) != heard.end();
  }
  // The order path's host route: records the command, the host match
  // takes it as given.
  static bool HOSTCOMMAND(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&, GAMECOMMAND command) {
    HOSTCOMMANDS.push_back(command);
    match.RESULT.ACCEPTED = 1;
    return true;
  }
};

class EnergyNetwork : public EnergyScreenTest {
 protected:
  void SetUp() override {
    EnergyScreenTest::SetUp();
    NETFAKES::RESET();
    MULTIPLAYERNETWORKWORKERINITIALIZE(OPERATIONSSTATE.MULTIPLAYERWORKER);
    CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND = NETFAKES::HOSTCOMMAND;
    CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSMESSAGE = NETFAKES::HOSTPROCESS;
    CLIENTSEAM.MULTIPLAYERCLIENTMATCHPROCESSMESSAGE = NETFAKES::CLIENTPROCESS;
    CUERECORDER::INSTALL();
  }
  void TearDown() override {
    MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
    CLIENTSEAMRESET();
    CUERECORDER::UNINSTALL();
    EnergyScreenTest::TearDown();
  }
  void startAs(bool host) {
    startEnergy();
    enterMatch(true);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = host ? -1 : 0;
    PRESENTATION.HOSTMATCH.INITIALIZED = -1;
    PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    PRESENTATION.CLIENTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    seatEveryPeer();
  }
  // The host match has every joined player seated.
  static void seatEveryPeer() {
    PRESENTATION.HOSTMATCH.INITIALIZED = -1;
    for (int64_t peer = 0; peer < MULTIPLAYERSEATS - 1; ++peer) seat(peer, true);
  }
  // The host match seats peer p in slot p + 1, as the lobby's start binds a
  // joined player, or leaves it unbound, as a LAN probe's connection is.
  static void seat(int64_t peer, bool seated) {
    PRESENTATION.HOSTMATCH.PEERBOUND[peer] = seated ? -1 : 0;
    PRESENTATION.HOSTMATCH.PEERDEPARTED[peer] = 0;
    PRESENTATION.HOSTMATCH.PEERSLOT[peer] = peer + 1;
    PRESENTATION.HOSTMATCH.AUTHORITY.SLOTASSIGNED[peer + 1] = seated ? -1 : 0;
  }
  // A training match on its own machine under campaign pacing.
  void pacedTraining() {
    startEnergy();
    enterMatch(false);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = -1;  // a campaign's own match, on its machine: paced
    // The mission protects an object: its power plan powers the allocating
    // ship's deflectors and transporters.
    PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
    PRESENTATION.MISSIONRUNTIME.PROTECTEDOBJECT = 0;
  }
  // Every bank's allocation of ship 0, the training match's only ship.
  static int64_t allocated() {
    const ENERGYPOOL& pool = OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[0].ENERGY;
    int64_t sum = 0;
    for (int64_t b = 0; b < pool.BANKCOUNT && b < GAMEMAXBANKS; ++b) sum += pool.BANKS[b].ALLOCATED;
    return sum;
  }
  // The lobby's disconnect dialog, as far as these screens use it.
  static void addDisconnectDialog() {
    GUI_ADDWIDGET(RECTWIDGET_CREATE("multiplayer_disconnect_backdrop_fill", 0, 0, 1280, 720, 0xFF000000, -1));
    GUI_ADDWIDGET(LABEL_CREATE("multiplayer_disconnect_detail", "", 400, 300, 0xFFFFFFFF, 0));
    GUI_ADDWIDGET(BUTTON_CREATE("multiplayer_disconnect_remove", "Remove", 280, 340, 100, 30, nullptr));
    GUI_ADDWIDGET(BUTTON_CREATE("multiplayer_disconnect_cpu", "CPU", 400, 340, 100, 30, nullptr));
    GUI_ADDWIDGET(BUTTON_CREATE("multiplayer_disconnect_end", "End", 520, 340, 100, 30, nullptr));
    GUI_ADDWIDGET(BUTTON_CREATE("multiplayer_disconnect_wait", "Wait", 640, 340, 100, 30, nullptr));
    GUI_ADDWIDGET(LABEL_CREATE("multiplayer_disconnect_title", "", 400, 270, 0xFFFFFFFF, 0));
    CLIENTATTACHBACKDROPDIALOG("multiplayer_disconnect_backdrop_fill", "multiplayer_disconnect_", "");
  }
  // The message as the worker's thread would have queued it for the frame.
  static void arrive(NETWIREKIND kind, int64_t peer) {
    EXPECT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound, kind, peer, {}));
  }
};

TEST_F(EnergyNetwork, ABoundPeerThatLeavesAsksTheHost) {
  startAs(true);
  arrive(QUEUECONTROLPEERDISCONNECTED, 6);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 6);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "A player disconnected during allocation. Host decision required.");
  EXPECT_EQ(NETFAKES::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEDISCONNECT});
}

TEST_F(EnergyNetwork, TheDisconnectDialogNamesThePlayerAndOffersNoRemoval) {
  startEnergy();
  addDisconnectDialog();
  enterMatch(true);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  seatEveryPeer();
  arrive(QUEUECONTROLPEERDISCONNECTED, 6);
  frame();
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 8 disconnected. Transfer to CPU or end the match.");
  EXPECT_FALSE(enabled("multiplayer_disconnect_remove"));
  EXPECT_TRUE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_TRUE(GUI_ISMODALOPEN());
}

// The dialog offers what the match accepts now, and follows it: a departure
// during allocation offers no removal; once the host match is in operations
// with the player's ship in play, the operations screen's dialog offers it.
// A second departure meanwhile waits its turn.
TEST_F(EnergyNetwork, TheDialogsOfferFollowsTheMatch) {
  startAs(true);
  addDisconnectDialog();
  arrive(QUEUECONTROLPEERDISCONNECTED, 1);
  frame();
  ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  EXPECT_FALSE(enabled("multiplayer_disconnect_remove"));
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 3 disconnected. Transfer to CPU or end the match.");
  arrive(QUEUECONTROLPEERDISCONNECTED, 2);
  EXPECT_EQ(CLIENTNETWORKSTEP(OPERATIONSNETWORKSTEP), CLIENTNETWORKTAKEN);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1) << "the first departure is still the one asked about";
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDEPARTURES.COUNT, 1);
  PRESENTATION.HOSTMATCH.STATE.PHASE = PHASE_OPERATIONS;
  PRESENTATION.HOSTMATCH.PEERBOUND[1] = -1;
  PRESENTATION.HOSTMATCH.PEERSLOT[1] = 2;
  PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[0] = 2;
  CLIENTREFRESHDEPARTUREDIALOG();
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 3 disconnected. Choose what to do with their slot.");
  EXPECT_TRUE(enabled("multiplayer_disconnect_remove"));
  EXPECT_TRUE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
}

struct IgnoredPeer {
  const char* what;
  int64_t peer;
  bool bound;
};

class EnergyNetworkIgnored : public EnergyNetwork, public ::testing::WithParamInterface<IgnoredPeer> {};

// Peer 7 is outside the slots this screen names; a connection bound to no
// slot (a LAN probe) closing changes nothing at all.
TEST_P(EnergyNetworkIgnored, ChangesNothing) {
  startAs(true);
  if (!GetParam().bound) seat(GetParam().peer, false);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
  arrive(QUEUECONTROLPEERDISCONNECTED, GetParam().peer);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before");
  EXPECT_EQ(NETFAKES::HEARD(), std::vector<SOUNDCUE>{});
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
}

INSTANTIATE_TEST_SUITE_P(Peers, EnergyNetworkIgnored,
                         ::testing::Values(IgnoredPeer{"PeerSeven", 7, true}, IgnoredPeer{"UnboundProbe", 2, false}),
                         [](const auto& c) { return std::string(c.param.what); });

// A checksum answered is no command: nothing is said or played.
TEST_F(EnergyNetwork, AnAcceptedChecksumRequestIsSilent) {
  startAs(true);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
  arrive(NETWIREKINDCHECKSUMREQUEST, 0);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "before");
  EXPECT_EQ(NETFAKES::HEARD(), std::vector<SOUNDCUE>{});
}

TEST_F(EnergyNetwork, AnAcceptedPeerCommandPlaysItsBatch) {
  startAs(true);
  arrive(NETWIREKINDCOMMAND, 0);
  frame();
  EXPECT_EQ(NETFAKES::HEARD(), std::vector<SOUNDCUE>{NETFAKES::BATCHCUE});
}

// The refusal is told as the sending player's order, never as the host's
// own (no refusal cue).
TEST_F(EnergyNetwork, ARefusedPeerCommandShowsTheHostsReason) {
  startAs(true);
  NETFAKES::HOSTACCEPTS = false;
  arrive(NETWIREKINDCOMMAND, 0);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Player 2's order was refused: The command does not fit the phase.");
  EXPECT_EQ(NETFAKES::HEARD(), std::vector<SOUNDCUE>{});
}

// What a joined player is told of another's departure stands over the
// allocation's own line (the waiting line among them) in every frame it
// lasts, and the screen's own words come back once it is gone.
TEST_F(EnergyNetwork, ADeparturesNoticeStandsOverTheAllocationsLine) {
  startAs(false);
  frame();
  const std::string own = text("energy_subtitle");
  ASSERT_FALSE(own.empty());
  HOSTEDLOBBY::HEARPLAYERTHREELEFT();
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(text("energy_subtitle"), "Player 3 left; the host is deciding.");
  }
  CLIENTDEPARTURESCLEAR();
  frame();
  EXPECT_EQ(text("energy_subtitle"), own);
}

// A message that leaves the match in operations enters screen 2 in the same
// frame, and the energy screen's input does not run after it.
TEST_F(EnergyNetwork, AMessageThatBeginsOperationsEntersScreenTwo) {
  startAs(false);
  NETFAKES::PHASEAFTERHOST = PHASE_OPERATIONS;
  arrive(NETWIREKINDEVENTS, -1);
  const auto steps = frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Authoritative allocation state synchronized.");
  EXPECT_TRUE(NETFAKES::HEARDCUE(NETFAKES::BATCHCUE)) << "the host's batch was not played";
  EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("input energy allocation")), 0);
}

// A client whose host connection closed ends its side and says so.
TEST_F(EnergyNetwork, AClientThatLosesItsHostReturnsToTheMainMenu) {
  startAs(false);
  arrive(QUEUECONTROLPEERDISCONNECTED, -1);
  frame();
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.inbound.open, 0) << "the worker was stopped";
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Connection to the host was lost.");
  EXPECT_EQ(NETFAKES::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEDISCONNECT});
}

TEST_F(EnergyNetwork, AClientsDoneWaitsForTheHost) {
  startAs(false);
  static GAMECOMMANDKIND submitted;
  submitted = COMMAND_NONE;
  CLIENTSEAM.MULTIPLAYERCLIENTMATCHSUBMITCOMMAND = [](MULTIPLAYERCLIENTMATCH&, MULTIPLAYERNETWORKWORKER&, GAMECOMMANDKIND kind,
                                                      int64_t, double, double, int64_t, int64_t, int64_t,
                                                      const GAMEREPAIRPLAN*, const RANDOMWORDS*) {
    submitted = kind;
    return true;
  };
  frame();
  click("energy_begin_ops");
  EXPECT_EQ(submitted, COMMAND_FINISHALLOCATION);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Allocation sent. Waiting for host confirmation.");
}

// A plus and a minus of one row pressed in one frame send +1 and then -1.
TEST_F(EnergyNetwork, PlusAndMinusInOneFrameSendPlusThenMinus) {
  startAs(true);
  CLONESHIP& ship =
      OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE)];
  ASSERT_TRUE(ENERGYADJUSTCONFIGUREDBANK(ship.ENERGY, ship.IMPULSEBANK, 1));  // so that minus is offered too
  frame();
  ASSERT_TRUE(enabled("energy_impulse_plus"));
  ASSERT_TRUE(enabled("energy_impulse_minus"));
  BUTTON_ACTIVATE(widget("energy_impulse_minus"));
  BUTTON_ACTIVATE(widget("energy_impulse_plus"));
  CLIENTENERGYSCREENINPUT();
  ASSERT_EQ(NETFAKES::HOSTCOMMANDS.size(), 2u);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].KIND, COMMAND_ALLOCATE);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].VALUE2, 1);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[1].VALUE2, -1);
}

// The self-destruct of a shared bridge goes through the order path as
// command 21, so the host's authority decides and broadcasts it.
TEST_F(EnergyNetwork, AConfirmedSelfDestructIsSentAsACommand) {
  startAs(true);
  PRESENTATION.HOSTMATCH.AUTHORITY.SHAREDBRIDGE = VDTRUE;
  frame();
  click("energy_destruct");
  frame();
  const int64_t ship = CLIENT.SELFDESTRUCTPROMPTSHIP;
  ASSERT_GE(ship, 0);
  click("energy_destruct_yes");
  ASSERT_EQ(NETFAKES::HOSTCOMMANDS.size(), 1u);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].KIND, COMMAND_FINISHSELFDESTRUCT);
  EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].SHIP, ship);
  // Not armed behind the host's back: the host match (a fake here) decides.
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[ship].SELFDESTRUCT, 0);
}

struct DecisionCase {
  const char* what;
  const char* button;
  bool decides;  // the lobby seats the departed player (else it refuses any decision about them)
  MULTIPLAYERDECISION decision;
  const char* status;
  int64_t peerafter;
  CLIENTSCREEN screen;
  bool removeoffered;  // afterwards (allocation never offers it)
};

class EnergyDisconnectDecision : public EnergyNetwork, public ::testing::WithParamInterface<DecisionCase> {};

// The host's decision on a disconnected peer, from the dialog's buttons.
TEST_P(EnergyDisconnectDecision, AppliesTheHostsChoice) {
  const DecisionCase& c = GetParam();
  startEnergy();
  addDisconnectDialog();
  HOSTEDLOBBY::LISTENONLOOPBACK();
  if (c.decides)
    HOSTEDLOBBY::SEATS({0, 1});
  else
    HOSTEDLOBBY::SEATS({0});
  const auto lobby = std::make_unique<MULTIPLAYERLOBBYSTATE>(PRESENTATION.MULTIPLAYERLOBBY);
  enterMatch(true);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
  PRESENTATION.HOSTMATCH.STATE.INTERACTIONBYTE = 77;  // the host match's copy
  seatEveryPeer();
  arrive(QUEUECONTROLPEERDISCONNECTED, 1);
  frame();
  ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
  ASSERT_FALSE(enabled("multiplayer_disconnect_remove"));
  click(c.button);
  // What the decision did to the lobby's seat and the network.
  const MULTIPLAYERLOBBYCONTROLLER seat = HOSTEDLOBBY::SEATOF(1);
  const bool ended = HOSTEDLOBBY::NETWORKENDED();
  if (!c.decides) {
    std::vector<uint8_t> kept, before;
    ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(PRESENTATION.MULTIPLAYERLOBBY, kept));
    ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(*lobby, before));
    EXPECT_EQ(kept, before) << "a refused decision changed the lobby";
    EXPECT_FALSE(ended) << "a refused decision ended the network";
  } else if (c.decision == MULTIPLAYERDECISIONCPU) {
    EXPECT_EQ(seat, MULTIPLAYERLOBBYCPU);
    EXPECT_FALSE(ended);
  } else {
    EXPECT_EQ(seat, MULTIPLAYERLOBBYHUMAN);
    EXPECT_TRUE(ended) << "the end left the network running";
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  }
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, c.status);
  EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, c.peerafter);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, c.screen);
  EXPECT_EQ(visibleFlag("multiplayer_disconnect_backdrop_fill"), c.peerafter >= 0);
  // The main menu an ended match leads to hides the dialog whole (above);
  // on the match screen its remove button says whether it is offered.
  if (c.screen == SCREENENERGYALLOCATION) {
    EXPECT_EQ(enabled("multiplayer_disconnect_remove"), c.removeoffered);
  }
  if (c.decides && c.decision == MULTIPLAYERDECISIONCPU) {
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.INTERACTIONBYTE, 77);  // the host match state taken over
  }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, EnergyDisconnectDecision,
    ::testing::Values(
        DecisionCase{"Cpu", "multiplayer_disconnect_cpu", true, MULTIPLAYERDECISIONCPU, "Player transferred to CPU control.", -1,
                     SCREENENERGYALLOCATION, false},
        DecisionCase{"CpuRefused", "multiplayer_disconnect_cpu", false, MULTIPLAYERDECISIONCPU,
                     "The player could not be transferred safely.", 1, SCREENENERGYALLOCATION, false}),
    [](const auto& c) { return std::string(c.param.what); });

// The dialog's "End Match" ends the match as every other way the host ends
// it, whether or not the lobby would take a decision about the player: the
// network ended, the host on Multiplayer with the same words, no dialog.
TEST_F(EnergyNetwork, TheDialogsEndMatchEndsAsTheHostsOtherEndingsDo) {
  for (const bool seated : {true, false}) {
    SCOPED_TRACE(seated ? "seated" : "not seated");
    startEnergy();
    addDisconnectDialog();
    HOSTEDLOBBY::LISTENONLOOPBACK();
    if (seated)
      HOSTEDLOBBY::SEATS({0, 1});
    else
      HOSTEDLOBBY::SEATS({0});
    enterMatch(true);
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = -1;
    PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    CLIENT.MATCHFROMLOBBY = -1;
    seatEveryPeer();
    arrive(QUEUECONTROLPEERDISCONNECTED, 1);
    frame();
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 1);
    click("multiplayer_disconnect_end");
    EXPECT_TRUE(HOSTEDLOBBY::NETWORKENDED());
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
    EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT, "You ended the match for every player. You are back in Multiplayer.");
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
    EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
    // Each case starts the program afresh: this one's widgets go with it.
    shutDown();
  }
}

// Campaign pacing, with the test flags: the launch from the chart lands here
// and the ship's power and DONE happen without a press.
TEST_F(EnergyNetwork, TheAutoLaunchAllocatesAndFinishesWithoutAPress) {
  pacedTraining();
  CLIENT.ENERGYFROMBRIEFING = -1;
  const int64_t before = allocated();
  frame();
  EXPECT_GT(allocated(), before) << "the mission's power plan was applied";
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
}

// The order path takes DONE and the allocation waits on its answer, as a
// match whose host has not yet confirmed does; every other order goes
// through as ever.
int64_t FINISHESSENT = 0;
bool finishAwaitsItsAnswer(const ORDERPATHORDER& order, std::string& status, const ORDERPATHBOOKS& books) {
  if (order.KIND != COMMAND_FINISHALLOCATION) return ORDERPATHSEND(order, status, books);
  ++FINISHESSENT;
  return true;
}

// The automatic DONE is sent once: while the allocation waits on its
// answer, the frames after it send no second DONE and the ship is not
// powered again.
TEST_F(EnergyNetwork, TheAutoLaunchSendsItsDoneOnce) {
  pacedTraining();
  FINISHESSENT = 0;
  CLIENTSEAM.ORDERPATHSEND = finishAwaitsItsAnswer;
  CLIENT.ENERGYFROMBRIEFING = -1;
  frame();
  const int64_t powered = allocated();
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(FINISHESSENT, 1);
  EXPECT_EQ(CLIENT.ENERGYFROMBRIEFING, 0);
  EXPECT_EQ(allocated(), powered);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, PHASE_ALLOCATION) << "still waiting on the answer";
}

TEST_F(EnergyNetwork, TheChartPressedInTheAutoLaunchFrameWinsOverDone) {
  pacedTraining();
  frame();
  EXPECT_EQ(text("energy_subtitle"), "Auto power readies this ship for its orders.");
  EXPECT_TRUE(visibleFlag("energy_mission_power"));
  EXPECT_TRUE(visibleFlag("energy_campaign_chart"));
  CLIENT.ENERGYFROMBRIEFING = -1;
  CLIENT.CAMPAIGNCHARTSTATUS = "old";
  BUTTON_ACTIVATE(widget("energy_campaign_chart"));
  const int64_t before = allocated();
  CLIENTENERGYSCREENINPUT();
  EXPECT_GT(allocated(), before) << "the mission's power plan was applied";
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Mission power is ready.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNCHART);
  EXPECT_EQ(SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(CLIENT.CAMPAIGNCHARTSTATUS, "");
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, PHASE_ALLOCATION);  // no DONE was sent
}

TEST_F(EnergyNetwork, AFailedPowerPlanStopsTheAutoLaunch) {
  pacedTraining();
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;  // the plan stops at its first step
  CLIENT.ENERGYFROMBRIEFING = -1;
  frame();
  EXPECT_NE(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Mission power is ready.");
  EXPECT_EQ(CLIENT.ENERGYFROMBRIEFING, 0);
  EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
}

TEST_F(EnergyNetwork, WithoutPacingTheRequestIsDropped) {
  startEnergy();
  enterMatch(false);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  CLIENT.ENERGYFROMBRIEFING = -1;
  const int64_t before = allocated();
  frame();
  EXPECT_EQ(CLIENT.ENERGYFROMBRIEFING, 0);
  EXPECT_EQ(allocated(), before) << "no power plan outside pacing";
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_FALSE(visibleFlag("energy_mission_power"));
}

// Outside a campaign the confirmed self-destruct's batches reach the
// queues, and cue 22 plays exactly when the notice batch holds one.
class EnergySelfDestructBatches : public EnergyNetwork, public ::testing::WithParamInterface<bool> {};

TEST_P(EnergySelfDestructBatches, FillTheQueues) {
  startEnergy();
  enterMatch(GetParam());
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  frame();
  click("energy_destruct");
  frame();
  click("energy_destruct_yes");
  const GAMESTATE& game = OPERATIONSSTATE.CLIENTGAMESTATE;
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, std::min<int64_t>(game.CRITICALNOTICES.COUNT, 30));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0, game.TACTICALEFFECTS.COUNT > 0);
  EXPECT_EQ(NETFAKES::HEARDCUE(SOUNDCUECRITICAL), game.CRITICALNOTICES.COUNT > 0);
  std::printf("self-destruct: %lld effects, %lld notices\n", static_cast<long long>(game.TACTICALEFFECTS.COUNT),
              static_cast<long long>(game.CRITICALNOTICES.COUNT));
}

// A notice in the match's batch after the rules' step (put there by hand:
// the arming itself raises none) is queued and plays cue 22.
TEST_F(EnergyNetwork, ANoticeInTheBatchPlaysCue22) {
  startEnergy();
  enterMatch(true);
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  OPERATIONSPRESENTATIONQUEUESCLEAR();
  frame();
  click("energy_destruct");
  frame();
  GAMECRITICALNOTICEBATCH& notices = OPERATIONSSTATE.CLIENTGAMESTATE.CRITICALNOTICES;
  notices.COUNT = 1;
  notices.NOTICES[0] = GAMECRITICALNOTICE{1, 0, -1, 0, 0};  // a secondary explosion on object 0
  click("energy_destruct_yes");
  ASSERT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.CRITICALNOTICES.COUNT, 1);
  EXPECT_GE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT, 1);
  EXPECT_TRUE(NETFAKES::HEARDCUE(SOUNDCUECRITICAL));
}

// The duel hands on to the second ship (result 1); training's only ship
// begins operations (result 2), where the blast comes.
INSTANTIATE_TEST_SUITE_P(Matches, EnergySelfDestructBatches, ::testing::Values(true, false),
                         [](const auto& c) { return std::string(c.param ? "Duel" : "Training"); });

}  // namespace

namespace {

struct SUBMITTED {
  static inline int64_t COUNT = 0;
  static bool SUBMIT(MULTIPLAYERCLIENTMATCH&, MULTIPLAYERNETWORKWORKER&, GAMECOMMANDKIND, int64_t, double, double, int64_t,
                     int64_t, int64_t, const GAMEREPAIRPLAN*, const RANDOMWORDS*) {
    ++COUNT;
    return true;
  }
};

// A duel of the host (slot 0, ship 0) and a joined player (slot 1, ship 1),
// seen from the host's program or the joined player's, started afresh with
// ship `allocating` allocating; the joined player's submissions counted.
struct EnergyDuel : EnergyNetwork {
  // Every case of a table on a fresh client, so that nothing carries over.
  void restart() {
    TearDown();
    SetUp();
    CLIENTSEAM.MULTIPLAYERCLIENTMATCHSUBMITCOMMAND = SUBMITTED::SUBMIT;
    SUBMITTED::COUNT = 0;
  }
  void startDuel(bool host, int64_t allocating) {
    restart();
    startAs(host);
    OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = allocating;
    PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    for (int64_t ship = 0; ship < 2; ++ship) PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[ship] = ship;
    // A joined player's program knows the ships by the lobby it started with.
    PRESENTATION.CLIENTMATCH.INITIALIZED = -1;
    PRESENTATION.CLIENTMATCH.LOCALSLOT = 1;
    for (int64_t slot = 0; slot < 2; ++slot)
      ASSERT_TRUE(
          MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, slot + 1, -1, -1, 0));
  }
};

// The host waiting on a joined player's allocation may decide on that
// player at any time: "Decide (D)" stands where Self-Destruct stands and
// opens the departure dialog with how long the player has not acted, which
// "Keep Waiting" closes; on the host's own ship Self-Destruct is back.
TEST_F(EnergyNetwork, TheHostDecidesOnThePlayerItWaitsOn) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by D" : "by the button");
    TearDown();
    SetUp();
    startAs(true);
    addDisconnectDialog();
    OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = 1;
    PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    for (int64_t ship = 0; ship < 2; ++ship) PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[ship] = ship;
    seatEveryPeer();
    PRESENTATION.HOSTMATCH.STARTED = -1;
    frame();
    ASSERT_EQ(CLIENT.ENERGYSHIPINDEX, 1);
    EXPECT_TRUE(visibleFlag("energy_decide"));
    EXPECT_FALSE(visibleFlag("energy_destruct"));
    if (byKey) {
      INPUT_MOCKKEY(SCANCODE_D, 1);
      frame();
      INPUT_MOCKKEY(SCANCODE_D, 0);
      frame();
    } else {
      click("energy_decide");
    }
    ASSERT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, 0);
    EXPECT_TRUE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
    EXPECT_EQ(text("multiplayer_disconnect_title"), "No orders");
    EXPECT_EQ(text("multiplayer_disconnect_detail").rfind("Player 2 has not acted for ", 0), 0u)
        << text("multiplayer_disconnect_detail");
    EXPECT_TRUE(visibleFlag("multiplayer_disconnect_wait"));
    click("multiplayer_disconnect_wait");
    EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER, -1);
    EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
    // The host's own ship: its own Self-Destruct again.
    OPERATIONSSTATE.CLIENTGAMESTATE.ALLOCATINGSHIP = 0;
    PRESENTATION.HOSTMATCH.STATE = OPERATIONSSTATE.CLIENTGAMESTATE;
    frame();
    EXPECT_FALSE(visibleFlag("energy_decide"));
    EXPECT_TRUE(visibleFlag("energy_destruct"));
  }
}

// The allocation's controls belong to the allocating ship's own player: for
// another player's ship the screen says whose turn it is, DONE and the
// steps are disabled, and a press sends nothing.
TEST_F(EnergyDuel, OnlyTheShipsOwnPlayerAllocatesIt) {
  struct Case {
    const char* what;
    bool host;
    int64_t allocating;  // of the duel's two ships
    int64_t owner;       // the host match's owner slot of that ship
    bool cpuslot;        // the owner's player was handed to the computer
    const char* waiting; // nullptr: the controls are the local player's
    const char* said;    // the subtitle of a ship the local player allocates, when it says why
  };
  const Case cases[] = {
      {"the host's own ship", true, 0, 0, false, nullptr, nullptr},
      {"a joined player's ship on the host", true, 1, 1, false, "Waiting for Player 2 to allocate.", nullptr},
      {"a departed player's ship the host finishes", true, 1, 1, true, nullptr,
       "Player 2 left: finish this allocation; the computer then takes over their ship."},
      {"the host's ship on a joined player's screen", false, 0, 0, false, "Waiting for Player 1 to allocate.",
       nullptr},
      {"the joined player's own ship", false, 1, 1, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startDuel(c.host, c.allocating);
    PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[c.allocating] = c.owner;
    PRESENTATION.HOSTMATCH.SLOTCPU[1] = c.cpuslot ? VDTRUE : VDFALSE;
    frame();
    ASSERT_EQ(CLIENT.ENERGYSHIPINDEX, c.allocating);
    const bool mine = c.waiting == nullptr;
    EXPECT_EQ(enabled("energy_begin_ops"), mine);
    EXPECT_FALSE(enabled("energy_destruct")) << "no self-destruct in a network match";
    if (!mine) {
      EXPECT_EQ(text("energy_subtitle"), c.waiting);
      EXPECT_FALSE(enabled("energy_impulse_plus"));
    } else {
      EXPECT_EQ(text("energy_subtitle").rfind("Waiting", 0), std::string::npos);
      if (c.said) {
        EXPECT_EQ(text("energy_subtitle"), c.said);
      } else {
        EXPECT_EQ(text("energy_subtitle").find("left"), std::string::npos);
      }
    }
    click("energy_begin_ops");
    const int64_t sent = c.host ? static_cast<int64_t>(NETFAKES::HOSTCOMMANDS.size()) : SUBMITTED::COUNT;
    EXPECT_EQ(sent, mine ? 1 : 0);
  }
}

// Self-Destruct is offered only where the match takes the order: on its
// own machine (a duel, a campaign's match) and on a shared bridge; a
// network match off a shared bridge, hosted or joined, greys it out, and
// a press opens no question and sends nothing. The allocating ship is the
// local player's own in every case.
TEST_F(EnergyDuel, SelfDestructIsOfferedOnlyWhereTheMatchTakesIt) {
  struct Case {
    const char* what;
    bool network;
    bool host;
    bool sharedbridge;
    bool campaign;
    bool offered;
  };
  const Case cases[] = {
      {"a duel on one machine", false, false, false, false, true},
      {"a campaign's match", false, false, false, true, true},
      {"the host of a network match", true, true, false, false, false},
      {"a joined player of a network match", true, false, false, false, false},
      {"the host of a shared bridge", true, true, true, false, true},
      {"a joined crew member of a shared bridge", true, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.network) {
      startDuel(c.host, c.host ? 0 : 1);  // the local player's own ship allocates
      PRESENTATION.HOSTMATCH.AUTHORITY.SHAREDBRIDGE = c.sharedbridge && c.host ? VDTRUE : VDFALSE;
      PRESENTATION.STANDALONEACTIVE = c.sharedbridge && !c.host ? VDTRUE : VDFALSE;
    } else if (c.campaign) {
      restart();
      pacedTraining();
    } else {
      restart();
      startEnergy();
      enterMatch(true);
      PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    }
    frame();
    ASSERT_GE(CLIENT.ENERGYSHIPINDEX, 0);
    ASSERT_TRUE(enabled("energy_begin_ops")) << "the allocation is the local player's";
    EXPECT_TRUE(visibleFlag("energy_destruct"));
    EXPECT_EQ(enabled("energy_destruct"), c.offered);
    click("energy_destruct");
    frame();
    EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP >= 0, c.offered);
    if (c.offered) continue;
    // Y and N answer only an open question: neither opens or confirms one.
    for (const auto key : {SCANCODE_Y, SCANCODE_N}) {
      INPUT_MOCKKEY(key, 1);
      frame();
      INPUT_MOCKKEY(key, 0);
      frame();
      EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
    }
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[CLIENT.ENERGYSHIPINDEX].SELFDESTRUCT, 0);
    EXPECT_TRUE(NETFAKES::HOSTCOMMANDS.empty());
    EXPECT_EQ(SUBMITTED::COUNT, 0);
    // A press that reaches the input step all the same is refused with the
    // host's reason and opens nothing.
    SETWIDGETENABLED("energy_destruct", -1);
    BUTTON_ACTIVATE(widget("energy_destruct"));
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "before";
    CLIENTENERGYSCREENINPUT();
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Self-destruct orders require a shared campaign bridge.");
    EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
    EXPECT_TRUE(NETFAKES::HOSTCOMMANDS.empty());
  }
}

}  // namespace
