// Disconnect decisions on the lobby and worker side, on the host match side,
// and the host's listening address.
#include "multiplayer/disconnect.h"

#include <gtest/gtest.h>

#include <memory>

#include "matchtest.h"
#include "multiplayer/hostmatch.h"
#include "nettest.h"
#include "rules/gamestate.h"

namespace {

// Compares two lobbies by their encoded bytes. If either cannot be encoded the answer is false, so
// two failed encodings do not pass as equal. Fields that the encoding leaves out are not compared.
bool sameLobby(const MULTIPLAYERLOBBYSTATE& a, const MULTIPLAYERLOBBYSTATE& b) {
  std::vector<uint8_t> x, y;
  return MULTIPLAYERLOBBYENCODE(a, x) && MULTIPLAYERLOBBYENCODE(b, y) && x == y;
}

// Host in slot 0, peers 0 and 1 in slots 1 (team 2, value 5) and 2.
MULTIPLAYERLOBBYSTATE twoPeers() {
  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  // Peer p sits in slot p + 1 because the host takes slot 0. Slot 1 gets team 2 and value 5 so
  // that the tests can see whether a decision keeps or clears them. EXPECT is used since gtest's
  // ASSERT macros need a function returning void.
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 5));
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 2, MULTIPLAYERLOBBYHUMAN, 3, -1, -1, 0));
  return lobby;
}

struct DisconnectDecision : ::testing::Test {
  MULTIPLAYERNETWORKWORKER worker;
  void SetUp() override {
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    // Starts a real host worker, since a decision on a stopped one is refused. It listens on the
    // local machine only, on a port that was free when asked for.
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(worker, "127.0.0.1", nettest::freePort()));
  }
  // Runs also after the test that ends the session, where the worker is already stopped, so
  // stopping twice has to work.
  void TearDown() override { MULTIPLAYERNETWORKWORKERSTOP(worker); }
};

TEST_F(DisconnectDecision, LobbySide) {
  struct Case {
    const char* what;
    int64_t peer;
    MULTIPLAYERDECISION decision;
    bool ok;
    MULTIPLAYERLOBBYCONTROLLER controller;
    int64_t team, value;
  };
  // Removal opens the slot and clears its team and value; handing it to the computer keeps both.
  // For the refused rows the last three columns are not read, because the loop compares the whole
  // lobby with its copy and moves on.
  const Case cases[] = {
      {"remove frees the slot", 0, MULTIPLAYERDECISIONREMOVE, true, MULTIPLAYERLOBBYOPEN, -1, 0},
      {"cpu keeps team and value", 0, MULTIPLAYERDECISIONCPU, true, MULTIPLAYERLOBBYCPU, 2, 5},
      {"peer 7 has no slot", 7, MULTIPLAYERDECISIONREMOVE, false, MULTIPLAYERLOBBYHUMAN, 2, 5},
      {"peer -1", -1, MULTIPLAYERDECISIONCPU, false, MULTIPLAYERLOBBYHUMAN, 2, 5},
      {"a slot beyond the count", 3, MULTIPLAYERDECISIONREMOVE, false, MULTIPLAYERLOBBYHUMAN, 2, 5},
      {"an unknown decision", 0, static_cast<MULTIPLAYERDECISION>(4), false, MULTIPLAYERLOBBYHUMAN, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERLOBBYSTATE lobby = twoPeers();
    const MULTIPLAYERLOBBYSTATE before = lobby;
    EXPECT_EQ(MULTIPLAYERAPPLYDISCONNECTDECISION(lobby, worker, c.peer, c.decision), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(sameLobby(lobby, before));
      continue;
    }
    EXPECT_EQ(lobby.SLOTCONTROLLER[1], c.controller);
    EXPECT_EQ(lobby.SLOTTEAM[1], c.team);
    EXPECT_EQ(lobby.SLOTVALUE[1], c.value);
    EXPECT_EQ(lobby.SLOTREADY[1], 0);
    EXPECT_EQ(lobby.SLOTCONNECTED[1], 0);
    // Freeing a slot in the middle does not shrink the lobby, so the later players keep their slot
    // numbers and their link to their peers.
    EXPECT_EQ(lobby.SLOTCOUNT, 3);
  }
  // The slot at the count is outside the lobby, whatever its record says.
  MULTIPLAYERLOBBYSTATE stale = twoPeers();
  // Peer 2 maps to slot 3, which equals the count of 3 and so lies just outside. Marking it active
  // leaves the count as the only ground for refusal.
  stale.SLOTACTIVE[3] = -1;
  const MULTIPLAYERLOBBYSTATE staleBefore = stale;
  EXPECT_FALSE(MULTIPLAYERAPPLYDISCONNECTDECISION(stale, worker, 2, MULTIPLAYERDECISIONREMOVE));
  EXPECT_EQ(stale.SLOTCOUNT, 3);
  EXPECT_EQ(stale.SLOTACTIVE[3], -1);
  EXPECT_EQ(stale.SLOTCONTROLLER[3], staleBefore.SLOTCONTROLLER[3]);
  EXPECT_EQ(stale.SLOTTEAM[3], staleBefore.SLOTTEAM[3]);
  // A full lobby: the eighth player's slot (peer 6, slot 7) is decided like
  // the second's.
  MULTIPLAYERLOBBYSTATE full;
  MULTIPLAYERLOBBYINITIALIZE(full);
  // Each slot's value is its own number, so the 7 checked below shows that slot 7 was kept and not
  // replaced by a neighbour.
  for (int64_t slot = 0; slot < 8; ++slot)
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(full, slot, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, slot));
  ASSERT_EQ(full.SLOTCOUNT, 8);
  EXPECT_TRUE(MULTIPLAYERAPPLYDISCONNECTDECISION(full, worker, 6, MULTIPLAYERDECISIONCPU));
  EXPECT_EQ(full.SLOTCONTROLLER[7], MULTIPLAYERLOBBYCPU);
  EXPECT_EQ(full.SLOTTEAM[7], 2);
  EXPECT_EQ(full.SLOTVALUE[7], 7);
  EXPECT_EQ(full.SLOTCONTROLLER[6], MULTIPLAYERLOBBYHUMAN) << "peer 5's slot untouched";
  // An inactive slot refuses every decision, the end included.
  MULTIPLAYERLOBBYSTATE lobby = twoPeers();
  // Removing peer 1 makes slot 2 inactive, which sets up the three refusals that follow.
  ASSERT_TRUE(MULTIPLAYERAPPLYDISCONNECTDECISION(lobby, worker, 1, MULTIPLAYERDECISIONREMOVE));
  for (MULTIPLAYERDECISION decision : {MULTIPLAYERDECISIONREMOVE, MULTIPLAYERDECISIONCPU, MULTIPLAYERDECISIONEND})
    EXPECT_FALSE(MULTIPLAYERAPPLYDISCONNECTDECISION(lobby, worker, 1, decision));
  // The refused end decision must not have stopped the worker. The same decision on peer 0, whose
  // slot is still active, does stop it.
  EXPECT_NE(worker.threadStarted, 0);
  EXPECT_TRUE(MULTIPLAYERAPPLYDISCONNECTDECISION(lobby, worker, 0, MULTIPLAYERDECISIONEND));
  EXPECT_EQ(worker.threadStarted, 0);
}

TEST(DisconnectDecisionWorker, AStoppedWorkerLeavesTheSlotAsItWas) {
  MULTIPLAYERNETWORKWORKER worker;
  MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
  MULTIPLAYERLOBBYSTATE lobby = twoPeers();
  const MULTIPLAYERLOBBYSTATE before = lobby;
  // The worker was initialised but not started. The decision must fail before it touches the
  // lobby; otherwise the lobby would show an open slot while the worker had not been told to drop
  // the peer.
  EXPECT_FALSE(MULTIPLAYERAPPLYDISCONNECTDECISION(lobby, worker, 0, MULTIPLAYERDECISIONREMOVE));
  EXPECT_TRUE(sameLobby(lobby, before));
}

// A connected player decided on is told why only when the outbound queue
// holds both the refusal and the removal behind it; with one place left the
// removal alone goes, untold. The worker runs no thread here, so the queue
// keeps exactly what the decision put in it.
TEST(DisconnectDecisionWorker, TheRefusalGoesOutOnlyWithRoomForTheRemovalBehindIt) {
  struct Case { const char* what; int64_t free; bool told; };
  const Case cases[] = {{"three free places", 3, true}, {"two free places", 2, true}, {"one free place", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERNETWORKWORKER worker;
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    // Host mode and the connected peer are set by hand, which makes the decision queue its
    // messages with no thread there to take them out.
    worker.mode = MULTIPLAYERWORKERHOST;
    MULTIPLAYERHOSTSTATEINITIALIZE(worker.host);
    worker.host.peers[0].connected = -1;
    // Fills the queue until exactly the wanted number of places is free. The filler goes to peer
    // 1, while the decision is about peer 0.
    for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY - c.free; ++i)
      ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(worker.outbound, NETWIREKINDDISCOVERY, 1, {1}));
    MULTIPLAYERLOBBYSTATE lobby = twoPeers();
    ASSERT_TRUE(MULTIPLAYERAPPLYDISCONNECTDECISION(lobby, worker, 0, MULTIPLAYERDECISIONREMOVE));
    EXPECT_EQ(lobby.SLOTCONTROLLER[1], MULTIPLAYERLOBBYOPEN);
    std::vector<MULTIPLAYERQUEUEMESSAGE> added;
    MULTIPLAYERQUEUEMESSAGE message;
    // Empties the queue and keeps only what lies beyond the filler. The position has to decide,
    // because the filler and the refusal are of the same message kind.
    for (int64_t i = 0; MULTIPLAYERMESSAGEQUEUEPOP(worker.outbound, message); ++i)
      if (i >= MULTIPLAYERQUEUECAPACITY - c.free) added.push_back(message);
    ASSERT_EQ(added.size(), c.told ? 2u : 1u);
    if (c.told) {
      EXPECT_EQ(added[0].kind, NETWIREKINDDISCOVERY);
      EXPECT_EQ(added[0].peer, 0);
    }
    // The removal is the last message in both cases, so a refusal, when there is one, is handled
    // before the peer is dropped.
    EXPECT_EQ(added.back().kind, QUEUECONTROLREMOVEPEER);
    EXPECT_EQ(added.back().peer, 0);
    // Takes back the state set by hand before stopping, so the stop does not find a connected peer
    // with no real connection behind it.
    worker.host.peers[0].connected = 0;
    worker.mode = MULTIPLAYERWORKEROFF;
    MULTIPLAYERNETWORKWORKERSTOP(worker);
  }
}

// An address range says who may join and cannot itself be bound to, so the host listens on all
// IPv4 interfaces instead. A single address is used as given.
TEST(ListenAddress, RangeListensEverywhere) {
  EXPECT_EQ(MULTIPLAYERLISTENADDRESS("192.168.4.0/24"), "0.0.0.0");
  EXPECT_EQ(MULTIPLAYERLISTENADDRESS("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(MULTIPLAYERLISTENADDRESS(""), "");
}

// Three ships: the host (slot 0, ship 0), peer 0 in slot 1 (ship 1), peer 1
// in slot 2 (ship 2); the match in its operations phase.
struct HostMatchDecision : ::testing::Test {
  std::unique_ptr<MULTIPLAYERHOSTMATCH> match = std::make_unique<MULTIPLAYERHOSTMATCH>();
  void SetUp() override {
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, 3));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 0));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 0, 1, 1, 1));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 1, 2, 1, 2));
    // Peer 0 has dropped out in every test of this fixture, while peer 1 remains as the player
    // whose ship and slot should be left alone.
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED(*match, 0));
  }
  std::vector<uint8_t> stateBytes() const { return matchtest::sessionBytes(match->STATE); }
};

TEST_F(HostMatchDecision, RemoveTakesTheShipsOutOfPlay) {
  ASSERT_TRUE(GAMEISSHIPACTIVE(match->STATE, 1));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*match, 0, MULTIPLAYERDECISIONREMOVE));
  EXPECT_FALSE(GAMEISSHIPACTIVE(match->STATE, 1));
  // Only the ships of the decided slot leave play; peer 1's ship stays active.
  EXPECT_TRUE(GAMEISSHIPACTIVE(match->STATE, 2));
  EXPECT_EQ(match->AUTHORITY.SLOTASSIGNED[1], VDFALSE);
  EXPECT_EQ(match->PEERBOUND[0], VDFALSE);
  EXPECT_EQ(match->PEERSLOT[0], -1);
  // The peer is unbound now: a second decision on it is refused.
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*match, 0, MULTIPLAYERDECISIONCPU));
}

TEST_F(HostMatchDecision, RefusalsLeaveTheMatchAsItWas) {
  struct Case {
    const char* what;
    void (*prepare)(MULTIPLAYERHOSTMATCH&);
    int64_t peer;
    MULTIPLAYERDECISION decision;
  };
  const Case cases[] = {
      {"peer 7", [](MULTIPLAYERHOSTMATCH&) {}, 7, MULTIPLAYERDECISIONCPU},
      {"an unbound peer", [](MULTIPLAYERHOSTMATCH&) {}, 3, MULTIPLAYERDECISIONCPU},
      {"an unknown decision", [](MULTIPLAYERHOSTMATCH&) {}, 0, static_cast<MULTIPLAYERDECISION>(4)},
      {"remove during allocation", [](MULTIPLAYERHOSTMATCH& m) { m.STATE.PHASE = PHASE_ALLOCATION; }, 0, MULTIPLAYERDECISIONREMOVE},
      {"remove with no active ship left",
       [](MULTIPLAYERHOSTMATCH& m) { EXPECT_TRUE(GAMEDEACTIVATESHIP(m.STATE, 1)); }, 0, MULTIPLAYERDECISIONREMOVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called by hand to start every row from a new match, since gtest runs it only once per test
    // and the rows alter the phase and the ships.
    SetUp();
    c.prepare(*match);
    // The whole match, not its session bytes: a match in allocation with
    // operations under way has none, and two empty encodings always agree.
    const auto before = std::make_unique<GAMESTATE>(match->STATE);
    // Peer 0's binding is watched in every row, including those about another peer, so a decision
    // aimed at a wrong number cannot disturb it unnoticed.
    const int64_t bound = match->PEERBOUND[0], slot = match->PEERSLOT[0];
    EXPECT_FALSE(MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*match, c.peer, c.decision));
    EXPECT_TRUE(GAMESTATEEQUAL(match->STATE, *before));
    EXPECT_EQ(match->PEERBOUND[0], bound);
    EXPECT_EQ(match->PEERSLOT[0], slot);
    EXPECT_EQ(match->INITIALIZED, VDTRUE);
  }
}

TEST_F(HostMatchDecision, CpuDuringAllocationSparesTheAllocatingShip) {
  // Slot 1 owns ships 1 and 2 here; ship 1 is the one allocating now. A
  // number just past the match's ships that names the slot is no ship.
  match->AUTHORITY.SHIPOWNER[2] = 1;
  match->AUTHORITY.SHIPOWNER[3] = 1;
  match->STATE.PHASE = PHASE_ALLOCATION;
  match->STATE.ALLOCATINGSHIP = 1;
  // The flag is set beforehand so that finding it false afterwards shows the decision cleared it.
  // A ship in the middle of its allocation is not handed to the computer at that point.
  match->STATE.SHIPS[1].ROBOT = VDTRUE;
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*match, 0, MULTIPLAYERDECISIONCPU));
  EXPECT_EQ(match->STATE.SHIPS[1].ROBOT, VDFALSE);
  EXPECT_EQ(match->STATE.SHIPS[2].ROBOT, VDTRUE);
  EXPECT_EQ(match->STATE.SHIPS[0].ROBOT, VDFALSE);
  EXPECT_EQ(match->STATE.SHIPS[3].ROBOT, VDFALSE);
  // The slot as a whole still counts as computer-run, although its allocating ship is not flagged
  // as a robot.
  EXPECT_EQ(match->SLOTCPU[1], VDTRUE);
}

TEST_F(HostMatchDecision, EndLeavesTheMatchUninitialised) {
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*match, 0, MULTIPLAYERDECISIONEND));
  EXPECT_EQ(match->INITIALIZED, VDFALSE);
  // Peer 1 was never decided on, yet even another end is refused once the match is uninitialised.
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*match, 1, MULTIPLAYERDECISIONEND));
}

TEST_F(HostMatchDecision, SharedBridgeOnlyUnassignsTheSlot) {
  match->AUTHORITY.SHAREDBRIDGE = VDTRUE;
  // On a shared bridge no ship changes hands, so the encoded match must be the same before and
  // after. The decision only frees the slot, and even a computer decision leaves SLOTCPU unset.
  const std::vector<uint8_t> before = stateBytes();
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(*match, 0, MULTIPLAYERDECISIONCPU));
  EXPECT_EQ(stateBytes(), before);
  EXPECT_EQ(match->AUTHORITY.SLOTASSIGNED[1], VDFALSE);
  EXPECT_EQ(match->SLOTCPU[1], VDFALSE);
}

}  // namespace
