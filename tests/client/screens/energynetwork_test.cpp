// The energy screen in a network match, with fakes for the network worker,
// the host and client matches and the host route of the order path.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/operations/orderpath.h"
#include "client/presentation/backdrops.h"
#include "gui/widgets/themeframe.h"
#include "energyfixture.h"

namespace {

struct NETFAKES {
  static inline std::vector<MULTIPLAYERQUEUEMESSAGE> INBOX;
  static inline std::vector<int64_t> CUES;
  static inline bool BOUND = true;  // the host match has the peer bound to an active slot
  static inline int64_t BOUNDASKS = 0;
  static inline bool HOSTACCEPTS = true;
  static inline bool CLIENTACCEPTS = true;
  static inline int64_t BATCHESPLAYED = 0;
  static inline int64_t STOPS = 0;
  static inline int64_t MAINMENUS = 0;
  static inline int64_t LOADEDENTRIES = 0;
  static inline std::vector<GAMECOMMAND> HOSTCOMMANDS;
  static inline int64_t PHASEAFTERHOST = 0;

  static void RESET() {
    INBOX.clear();
    CUES.clear();
    BOUND = true;
    BOUNDASKS = 0;
    HOSTACCEPTS = CLIENTACCEPTS = true;
    BATCHESPLAYED = STOPS = MAINMENUS = LOADEDENTRIES = 0;
    HOSTCOMMANDS.clear();
    PHASEAFTERHOST = 0;
  }
  static bool POLL(MULTIPLAYERNETWORKWORKER&, MULTIPLAYERQUEUEMESSAGE& m) {
    if (INBOX.empty()) return false;
    m = INBOX.front();
    INBOX.erase(INBOX.begin());
    return true;
  }
  static bool HOSTPROCESS(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    if (!HOSTACCEPTS) {
      match.RESULT.MESSAGE.SET("The command does not fit the phase.");
      return false;
    }
    match.STATE.PHASE = PHASEAFTERHOST;
    return true;
  }
  static bool PEERGONE(MULTIPLAYERHOSTMATCH&, int64_t) {
    ++BOUNDASKS;
    return BOUND;
  }
  static bool CLIENTPROCESS(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER&, const MULTIPLAYERQUEUEMESSAGE&) {
    if (CLIENTACCEPTS) match.STATE.PHASE = PHASEAFTERHOST;
    return CLIENTACCEPTS;
  }
  static void STOP(MULTIPLAYERNETWORKWORKER&) { ++STOPS; }
  static bool DECISION(int64_t) { return true; }
  static void LOADED() {
    ++LOADEDENTRIES;
    CLIENT.CURRENTSCREEN = CLIENT.CLIENTGAMESTATE.PHASE == 1 ? SCREENOPERATIONS : SCREENENERGYALLOCATION;
  }
  static void MAINMENU() {
    ++MAINMENUS;
    CLIENT.CURRENTSCREEN = SCREENMAINMENU;
  }
  static bool POWER(GAMESTATE&, int64_t, std::string&, int64_t&) { return true; }
  static bool NOPACING() { return false; }
  static void CUE(int64_t cue) { CUES.push_back(cue); }
  static void BATCH(const GAMEEVENTBATCH&) { ++BATCHESPLAYED; }
  // The order path's host route: records the command, the host match
  // takes it as given.
  static bool HOSTCOMMAND(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER&, GAMECOMMAND command) {
    HOSTCOMMANDS.push_back(command);
    match.RESULT.ACCEPTED = 1;
    return true;
  }
};

const ENERGYSCREENSERVICES FAKES = {NETFAKES::POLL,     NETFAKES::HOSTPROCESS, NETFAKES::PEERGONE,
                                    NETFAKES::CLIENTPROCESS, NETFAKES::STOP, NETFAKES::DECISION,
                                    NETFAKES::LOADED,   NETFAKES::MAINMENU,    NETFAKES::POWER,
                                    NETFAKES::NOPACING, NETFAKES::CUE,         NETFAKES::BATCH};

class EnergyNetwork : public EnergyScreenTest {
 protected:
  void SetUp() override {
    EnergyScreenTest::SetUp();
    NETFAKES::RESET();
    ENERGYSCREENSETSERVICES(&FAKES);
    route = ORDERPATHREALSERVICES();
    route.HOSTPROCESSLOCALCOMMAND = NETFAKES::HOSTCOMMAND;
    route.PLAYCUE = NETFAKES::CUE;
    ORDERPATHSETSERVICES(&route);
  }
  void TearDown() override {
    ORDERPATHSETSERVICES(nullptr);
    EnergyScreenTest::TearDown();
  }
  void startAs(bool host) {
    startEnergy();
    enterMatch(true);
    MULTIPLAYERMATCHACTIVE = -1;
    MULTIPLAYERHOSTROLE = host ? -1 : 0;
    MULTIPLAYERHOSTMATCH_.INITIALIZED = -1;
    MULTIPLAYERHOSTMATCH_.STATE = CLIENT.CLIENTGAMESTATE;
    MULTIPLAYERCLIENTMATCH_.STATE = CLIENT.CLIENTGAMESTATE;
  }
  static void arrive(int64_t kind, int64_t peer) { NETFAKES::INBOX.push_back(MULTIPLAYERQUEUEMESSAGE{kind, peer, {}}); }
  ORDERPATHSERVICES route{};
};

TEST_F(EnergyNetwork, ABoundPeerThatLeavesAsksTheHost) {
  startAs(true);
  arrive(QUEUECONTROLPEERDISCONNECTED, 6);
  frame();
  EXPECT_EQ(MULTIPLAYERDISCONNECTPEER, 6);
  EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, "A player disconnected during allocation. Host decision required.");
  EXPECT_EQ(NETFAKES::CUES, std::vector<int64_t>{28});
}

TEST_F(EnergyNetwork, TheDisconnectDialogNamesThePlayerAndOffersNoRemoval) {
  startEnergy();
  // The lobby's dialog, as far as this screen uses it.
  GUI_ADDWIDGET(RECTWIDGET_CREATE("multiplayer_disconnect_backdrop_fill", 0, 0, 1280, 720, 0xFF000000, -1));
  GUI_ADDWIDGET(LABEL_CREATE("multiplayer_disconnect_detail", "", 400, 300, 0xFFFFFFFF, 0));
  GUI_ADDWIDGET(BUTTON_CREATE("multiplayer_disconnect_remove", "Remove", 400, 340, 100, 30, nullptr));
  CLIENTATTACHBACKDROPDIALOG("multiplayer_disconnect_backdrop_fill", "multiplayer_disconnect_", "");
  enterMatch(true);
  MULTIPLAYERMATCHACTIVE = -1;
  MULTIPLAYERHOSTROLE = -1;
  arrive(QUEUECONTROLPEERDISCONNECTED, 6);
  frame();
  EXPECT_EQ(text("multiplayer_disconnect_detail"), "Player 8 disconnected. Transfer to CPU or end the match.");
  EXPECT_FALSE(enabled("multiplayer_disconnect_remove"));
  EXPECT_TRUE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_TRUE(GUI_ISMODALOPEN());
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
  NETFAKES::BOUND = GetParam().bound;
  CLIENT.OPERATIONSSTATUSTEXT = "before";
  arrive(QUEUECONTROLPEERDISCONNECTED, GetParam().peer);
  frame();
  EXPECT_EQ(MULTIPLAYERDISCONNECTPEER, -1);
  EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, "before");
  EXPECT_TRUE(NETFAKES::CUES.empty());
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
}

INSTANTIATE_TEST_SUITE_P(Peers, EnergyNetworkIgnored,
                         ::testing::Values(IgnoredPeer{"PeerSeven", 7, true}, IgnoredPeer{"UnboundProbe", 2, false}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST_F(EnergyNetwork, AnAcceptedChecksumRequestIsSilent) {
  startAs(true);
  arrive(7, 0);
  frame();
  EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, "Host accepted a network allocation command.");
  EXPECT_TRUE(NETFAKES::CUES.empty());
  EXPECT_EQ(NETFAKES::BATCHESPLAYED, 0);
}

TEST_F(EnergyNetwork, AnAcceptedPeerCommandPlaysItsBatch) {
  startAs(true);
  arrive(3, 0);
  frame();
  EXPECT_EQ(NETFAKES::BATCHESPLAYED, 1);
}

TEST_F(EnergyNetwork, ARefusedPeerCommandShowsTheHostsReason) {
  startAs(true);
  NETFAKES::HOSTACCEPTS = false;
  arrive(3, 0);
  frame();
  EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, "The command does not fit the phase.");
  EXPECT_EQ(NETFAKES::CUES, std::vector<int64_t>{2});
}

// A message that leaves the match in operations enters screen 2 in the same
// frame, and the energy screen's input does not run after it.
TEST_F(EnergyNetwork, AMessageThatBeginsOperationsEntersScreenTwo) {
  startAs(false);
  NETFAKES::PHASEAFTERHOST = 1;
  arrive(4, -1);
  const auto steps = frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPERATIONS);
  EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, "Authoritative allocation state synchronized.");
  EXPECT_EQ(NETFAKES::BATCHESPLAYED, 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("input 4")), 0);
}

// A client whose host connection closed ends its side and says so.
TEST_F(EnergyNetwork, AClientThatLosesItsHostReturnsToTheMainMenu) {
  startAs(false);
  arrive(QUEUECONTROLPEERDISCONNECTED, -1);
  frame();
  EXPECT_EQ(NETFAKES::STOPS, 1);
  EXPECT_EQ(MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(MULTIPLAYERHOSTROLE, 0);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(CLIENT.MAINMENUSTATUSTEXT, "Connection to the host was lost.");
  EXPECT_EQ(NETFAKES::CUES, std::vector<int64_t>{28});
}

TEST_F(EnergyNetwork, AClientsDoneWaitsForTheHost) {
  startAs(false);
  static int64_t submitted;
  submitted = 0;
  route.CLIENTSUBMITCOMMAND = [](MULTIPLAYERCLIENTMATCH&, MULTIPLAYERNETWORKWORKER&, int64_t kind, int64_t, double,
                                 double, int64_t, int64_t, int64_t, const GAMEREPAIRPLAN*, const RANDOMWORDS*) {
    submitted = kind;
    return true;
  };
  frame();
  click("energy_begin_ops");
  EXPECT_EQ(submitted, 13);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(CLIENT.OPERATIONSSTATUSTEXT, "Allocation sent. Waiting for host confirmation.");
}

// A plus and a minus of one row pressed in one frame send +1 and then -1.
TEST_F(EnergyNetwork, PlusAndMinusInOneFrameSendPlusThenMinus) {
  startAs(true);
  CLONESHIP& ship = CLIENT.CLIENTGAMESTATE.SHIPS[GAMEGETENERGYALLOCATIONSHIPINDEX(CLIENT.CLIENTGAMESTATE)];
  ASSERT_TRUE(ENERGYADJUSTCONFIGUREDBANK(ship.ENERGY, ship.IMPULSEBANK, 1));  // so that minus is offered too
  frame();
  ASSERT_TRUE(enabled("energy_impulse_plus"));
  ASSERT_TRUE(enabled("energy_impulse_minus"));
  BUTTON_ACTIVATE(widget("energy_impulse_minus"));
  BUTTON_ACTIVATE(widget("energy_impulse_plus"));
  CLIENTENERGYSCREENINPUT();
  ASSERT_EQ(NETFAKES::HOSTCOMMANDS.size(), 2u);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].KIND, 5);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].VALUE2, 1);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[1].VALUE2, -1);
}

// The self-destruct of a network match goes through the order path as
// command 21, so the host's authority decides and broadcasts it.
TEST_F(EnergyNetwork, AConfirmedSelfDestructIsSentAsACommand) {
  startAs(true);
  frame();
  click("energy_destruct");
  frame();
  const int64_t ship = CLIENT.SELFDESTRUCTPROMPTSHIP;
  ASSERT_GE(ship, 0);
  click("energy_destruct_yes");
  ASSERT_EQ(NETFAKES::HOSTCOMMANDS.size(), 1u);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].KIND, 21);
  EXPECT_EQ(CLIENT.SELFDESTRUCTPROMPTSHIP, -1);
  EXPECT_EQ(NETFAKES::HOSTCOMMANDS[0].SHIP, ship);
  // Not armed behind the host's back: the host match (a fake here) decides.
  EXPECT_EQ(CLIENT.CLIENTGAMESTATE.SHIPS[ship].SELFDESTRUCT, 0);
}

}  // namespace
