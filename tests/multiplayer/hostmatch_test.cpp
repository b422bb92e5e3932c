// The host match against a worker that is never started: what the host
// queues is read straight from the outbound queue.
#include "multiplayer/hostmatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "matchtest.h"
#include "nettest.h"
#include "multiplayer/checksum.h"
#include "multiplayer/eventpayload.h"
#include "multiplayer/snapshot.h"
#include "multiplayer/wire.h"
#include "ships/scenario_fixture.h"
#include "support/executor_fixture.h"
#include "weapons/firecontrol.h"

namespace {

struct HostMatch : ::testing::Test {
  std::unique_ptr<MULTIPLAYERHOSTMATCH> match = std::make_unique<MULTIPLAYERHOSTMATCH>();
  MULTIPLAYERNETWORKWORKER worker;

  // Four ships: slot 0 the host player (ship 0), peer 0 plays slot 1 (ship 1),
  // slot 2 a CPU (ship 2), peer 2 plays slot 3 (ship 3).
  void SetUp() override {
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, 4));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 0));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 0, 1, 0, 1));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNCPU(*match, 2, 0, 2));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 2, 3, 0, 3));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(*match)) << match->RESULT.MESSAGE.STR();
  }

  std::vector<MULTIPLAYERQUEUEMESSAGE> sent() {
    std::vector<MULTIPLAYERQUEUEMESSAGE> out;
    MULTIPLAYERQUEUEMESSAGE message;
    while (MULTIPLAYERMESSAGEQUEUEPOP(worker.outbound, message)) out.push_back(message);
    return out;
  }
  static MULTIPLAYERQUEUEMESSAGE from(int64_t peer, NETWIREKIND kind, std::vector<uint8_t> payload) {
    MULTIPLAYERQUEUEMESSAGE message;
    message.kind = kind;
    message.peer = peer;
    message.payload = std::move(payload);
    return message;
  }
  std::vector<uint8_t> report(int64_t turn, uint32_t checksum) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(MULTIPLAYERCHECKSUMREPORT{turn, checksum}, bytes));
    return bytes;
  }
  // Plays ships until the acting one is `ship` (relinquishing for the others
  // as the host would for its player, peers and CPU).
  int64_t active() const { return matchtest::activeShip(match->STATE); }
};

TEST_F(HostMatch, SetUpStartsInOperationsWithTurnOne) {
  EXPECT_EQ(match->INITIALIZED, VDTRUE);
  EXPECT_EQ(match->STATE.PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(match->AUTHORITY.TURN, 1);
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 0);
  EXPECT_EQ(match->IDENTITIES.COUNT, 4);
  EXPECT_EQ(match->PEERSLOT[2], 3);
  EXPECT_EQ(match->SLOTCPU[2], VDTRUE);
  EXPECT_EQ(match->STATE.SHIPS[2].ROBOT, VDTRUE);
  EXPECT_EQ(match->LOCALSLOTASSIGNED, VDTRUE);
  int64_t index = 0;
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHRESOLVEOBJECTID(*match, 3, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHRESOLVEOBJECTID(*match, 5, index));
  EXPECT_EQ(index, -1);
  auto fresh = std::make_unique<MULTIPLAYERHOSTMATCH>();
  MULTIPLAYERHOSTMATCHRESET(*fresh);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*fresh, 0, 0, 0));
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*fresh, 31));
  EXPECT_EQ(fresh->INITIALIZED, 0);
}

// A reset leaves nothing of the match before: no peer bound (peer 0, the
// first, among them), none departed, no slot a CPU's, no hook; a second
// match hosted over the record starts as a fresh one does.
TEST_F(HostMatch, AResetLeavesNothingForTheNextMatch) {
  match->PEERDEPARTED[0] = VDTRUE;
  match->PEERDEPARTED[MULTIPLAYERMAXPEERS - 1] = VDTRUE;
  match->BATCHHOOK = [](GAMESTATE&, GAMEEVENTBATCH&) { return true; };
  match->EVENTS.COUNT = 3;
  ASSERT_TRUE(match->RESULT.MESSAGE.SET("an earlier refusal"));
  MULTIPLAYERHOSTMATCHRESET(*match);
  auto fresh = std::make_unique<MULTIPLAYERHOSTMATCH>();
  MULTIPLAYERHOSTMATCHRESET(*fresh);
  const auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(match->INITIALIZED, fresh->INITIALIZED);
    EXPECT_EQ(match->STARTED, fresh->STARTED);
    EXPECT_EQ(match->LOCALSLOTASSIGNED, fresh->LOCALSLOTASSIGNED);
    EXPECT_EQ(match->BATCHHOOK, fresh->BATCHHOOK);
    EXPECT_EQ(match->BATCHHOOK, &MULTIPLAYERHOSTBATCHACCEPT);  // a procedure in the slot, never none
    EXPECT_EQ(match->EVENTS.COUNT, fresh->EVENTS.COUNT);
    EXPECT_EQ(match->RESULT.MESSAGE.STR(), fresh->RESULT.MESSAGE.STR());
    EXPECT_EQ(match->IDENTITIES.COUNT, fresh->IDENTITIES.COUNT);
    EXPECT_EQ(match->AUTHORITY.ACTIVE, fresh->AUTHORITY.ACTIVE);
    EXPECT_EQ(match->AUTHORITY.TURN, fresh->AUTHORITY.TURN);
    EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, fresh->AUTHORITY.NEXTSEQUENCE);
    for (int64_t peer = 0; peer < MULTIPLAYERMAXPEERS; ++peer) {
      SCOPED_TRACE(testing::Message() << "peer " << peer);
      EXPECT_EQ(match->PEERBOUND[peer], VDFALSE);
      EXPECT_EQ(match->PEERSLOT[peer], -1);
      EXPECT_EQ(match->PEERDEPARTED[peer], VDFALSE);
      EXPECT_FALSE(MULTIPLAYERHOSTMATCHPEERISPLAYER(*match, peer));
    }
    for (int64_t slot = 0; slot < MULTIPLAYERSEATS; ++slot) {
      EXPECT_EQ(match->SLOTCPU[slot], VDFALSE) << "slot " << slot;
      EXPECT_EQ(match->AUTHORITY.SLOTASSIGNED[slot], fresh->AUTHORITY.SLOTASSIGNED[slot]) << "slot " << slot;
    }
  };
  compare("after the reset");
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, 4));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*fresh, 4));
  compare("a second match hosted over the record");
}

// The match starts only once every ship has a player; the refusals change
// nothing.
TEST_F(HostMatch, StartsOnlyWithEveryShipSeated) {
  struct Case {
    const char* what;
    int64_t ships;           // of the training fleet
    int64_t localShip;       // the host's ship, -1 for none
    int64_t peerShips;       // ships 1.. given to peers 0.., one each
    int64_t shared;
    bool initialized;
    bool started;
    const char* message;
  };
  const Case cases[] = {
      {"every ship seated", 3, 0, 2, VDFALSE, true, true, ""},
      {"the last ship has no player", 3, 0, 1, VDFALSE, true, false, "The match cannot start: a ship has no player."},
      {"the host's slot has no ship", 2, -1, 1, VDFALSE, true, false, "The host player has no command slot."},
      {"on a shared bridge the opponents belong to nobody", 3, 0, 0, VDTRUE, true, true, ""},
      {"no match set up", 2, 0, 1, VDFALSE, false, false, "The host match is not set up."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fresh = std::make_unique<MULTIPLAYERHOSTMATCH>();
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*fresh, c.ships));
    EXPECT_EQ(fresh->STARTED, VDFALSE);
    if (c.localShip >= 0) {
      ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*fresh, 0, 0, c.localShip));
    }
    fresh->AUTHORITY.SHAREDBRIDGE = c.shared;
    for (int64_t k = 0; k < c.peerShips; ++k) ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*fresh, k, k + 1, 0, k + 1));
    if (!c.initialized) fresh->INITIALIZED = VDFALSE;
    const std::vector<uint8_t> before = matchtest::sessionBytes(fresh->STATE);
    EXPECT_EQ(MULTIPLAYERHOSTMATCHSTART(*fresh), c.started);
    EXPECT_EQ(fresh->STARTED, c.started ? VDTRUE : VDFALSE);
    EXPECT_EQ(fresh->RESULT.MESSAGE.STR(), c.message);
    EXPECT_EQ(matchtest::sessionBytes(fresh->STATE), before);
  }
}

// Before the start no order is taken, the host's, a peer's or a CPU slot's,
// each refused with its reason; a checksum request is still answered.
TEST_F(HostMatch, NoOrderBeforeTheStart) {
  match->STARTED = VDFALSE;
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  const char* reason = "The match has not started: not every player has joined yet.";
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)));
  EXPECT_EQ(match->RESULT.CODE, GAMERESULT_NOTNOW);
  EXPECT_EQ(match->RESULT.MESSAGE.STR(), reason);
  GAMECOMMAND peerOrder = matchtest::relinquish(match->STATE, 1, 0);
  peerOrder.SHIP = 1;
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(0, NETWIREKINDCOMMAND, matchtest::payloadOf(peerOrder))));
  EXPECT_EQ(match->RESULT.CODE, GAMERESULT_NOTNOW);
  EXPECT_EQ(match->RESULT.MESSAGE.STR(), reason);
  // The acting ship made a CPU slot's: still nothing.
  ASSERT_EQ(active(), 0);
  match->SLOTCPU[0] = VDTRUE;
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker));
  EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 0);
  EXPECT_TRUE(sent().empty());
  const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(match->STATE);
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, NETWIREKINDCHECKSUMREQUEST, report(1, checksum))));
  EXPECT_EQ(sent().size(), 1u);
  // Started, the CPU plays.
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(*match));
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker))
      << match->RESULT.MESSAGE.STR();
}

TEST_F(HostMatch, EqualChecksumRequestGetsOneReportDifferentGetsSnapshotThenReport) {
  const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(match->STATE);
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, NETWIREKINDCHECKSUMREQUEST, report(1, checksum))));
  auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, NETWIREKINDCHECKSUMREPORT);
  EXPECT_EQ(out[0].peer, 2);
  EXPECT_EQ(out[0].payload, report(1, checksum));
  // The report once per state and peer too: the same request again, the
  // match unchanged, is answered with nothing; another peer gets its own.
  struct Repeat { const char* what; int64_t peer; bool answered; };
  const Repeat repeats[] = {{"the same peer again", 2, false}, {"and again", 2, false}, {"another peer", 0, true}};
  for (const Repeat& r : repeats) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(
        MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(r.peer, NETWIREKINDCHECKSUMREQUEST, report(1, checksum))));
    out = sent();
    ASSERT_EQ(out.size(), r.answered ? 1u : 0u);
    if (r.answered) {
      EXPECT_EQ(out[0].peer, r.peer);
    }
  }
  // A snapshot once per state, peer and request: a peer that asks the same
  // again before the match has moved has it already and is sent nothing;
  // another peer, the same one once the match has changed, or the same one
  // whose state went astray again (another checksum of its own), gets its
  // own.
  struct Case { const char* what; int64_t peer; std::vector<uint8_t> request; bool moved, answered; };
  const Case cases[] = {
      {"a differing checksum", 0, report(1, checksum ^ 1), false, true},
      {"the same request again, the match unchanged", 0, report(1, checksum ^ 1), false, false},
      {"the same request of another turn, the match unchanged", 0, report(2, checksum ^ 1), false, false},
      {"the same peer astray again, the match unchanged", 0, report(1, checksum ^ 2), false, true},
      {"another peer", 2, report(1, checksum ^ 1), false, true},
      {"the first peer once the match changed", 0, report(1, checksum ^ 1), true, true},
      {"and again", 0, report(1, checksum ^ 1), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.moved) match->STATE.WORLD.OBJECTS[0].X += 7;
    const uint32_t now = MULTIPLAYERGAMECHECKSUM(match->STATE);
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(c.peer, NETWIREKINDCHECKSUMREQUEST, c.request)));
    out = sent();
    if (!c.answered) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, NETWIREKINDSNAPSHOT);
    EXPECT_EQ(out[0].peer, c.peer);
    EXPECT_EQ(out[0].payload, matchtest::sessionBytes(match->STATE));
    EXPECT_EQ(out[1].kind, NETWIREKINDCHECKSUMREPORT);
    EXPECT_EQ(out[1].peer, c.peer);
    EXPECT_EQ(out[1].payload, report(1, now));
  }
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(0, NETWIREKINDCHECKSUMREQUEST, {1, 2, 3})));
  EXPECT_EQ(match->RESULT.MESSAGE.STR(), "The checksum request was malformed.");
  EXPECT_TRUE(sent().empty());
}

TEST_F(HostMatch, UnboundConnectionsHaveNoSlot) {
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  const GAMECOMMAND command = matchtest::relinquish(match->STATE, 0, 0);
  for (const NETWIREKIND kind : {NETWIREKINDCOMMAND, NETWIREKINDCHECKSUMREQUEST}) {
    EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(1, kind, matchtest::payloadOf(command))));
    EXPECT_EQ(match->RESULT.CODE, GAMERESULT_WRONGSHIP);
    EXPECT_EQ(match->RESULT.MESSAGE.STR(), "The peer has no assigned command slot.");
  }
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(8, NETWIREKINDCOMMAND, {})));
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(0, NETWIREKINDLOBBY, {})));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 0);
}

TEST_F(HostMatch, PeerCommandIsAppliedAndBroadcast) {
  // Ship 0 (the host's) acts first: its player relinquishes.
  ASSERT_EQ(active(), 0);
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)))
      << match->RESULT.MESSAGE.STR();
  auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, NETWIREKINDEVENTS);
  EXPECT_EQ(out[0].peer, -1);
  GAMEEVENTBATCH events;
  ASSERT_TRUE(MULTIPLAYEREVENTDECODE(out[0].payload, events));
  EXPECT_EQ(events.COUNT, match->EVENTS.COUNT);
  EXPECT_EQ(events.EVENTS[0].SEQUENCE, 0);
  EXPECT_EQ(out[1].kind, NETWIREKINDCHECKSUMREPORT);
  EXPECT_EQ(out[1].payload, report(1, MULTIPLAYERGAMECHECKSUM(match->STATE)));
  // Now ship 1 acts: peer 0's order passes, peer 2's would not.
  ASSERT_EQ(active(), 1);
  const GAMECOMMAND order = matchtest::relinquish(match->STATE, 1, 1);
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  GAMECOMMAND forged = order;
  forged.SLOT = 3;
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, NETWIREKINDCOMMAND, matchtest::payloadOf(forged))));
  EXPECT_EQ(match->RESULT.CODE, GAMERESULT_WRONGSHIP);
  EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
  EXPECT_TRUE(sent().empty());
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(0, NETWIREKINDCOMMAND, matchtest::payloadOf(order))))
      << match->RESULT.MESSAGE.STR();
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 2);
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(HostMatch, CpuTurnOnlyForTheCpuSlotsShipInOperations) {
  ASSERT_EQ(active(), 0);  // the host player's ship
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(
      *match, worker, from(0, NETWIREKINDCOMMAND, matchtest::payloadOf(matchtest::relinquish(match->STATE, 1, 1)))));
  sent();
  ASSERT_EQ(active(), 2);  // the CPU's ship
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker)) << match->RESULT.MESSAGE.STR();
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 3);
  auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, NETWIREKINDEVENTS);
  EXPECT_EQ(out[1].kind, NETWIREKINDCHECKSUMREPORT);
  // In the allocation phase it does nothing.
  const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(match->STATE);
  match->STATE.PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker));
  match->STATE.PHASE = PHASE_OPERATIONS;
  EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(match->STATE), checksum);
  EXPECT_TRUE(sent().empty());
}

// A robot order the authority refuses is no played turn: nothing is sent,
// the sequence stays and the refusal is the result.
TEST_F(HostMatch, ARefusedCpuOrderIsNotReportedAsPlayed) {
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(
      *match, worker, from(0, NETWIREKINDCOMMAND, matchtest::payloadOf(matchtest::relinquish(match->STATE, 1, 1)))));
  sent();
  ASSERT_EQ(active(), 2);
  match->AUTHORITY.ACTIVE = VDFALSE;
  const int64_t sequence = match->AUTHORITY.NEXTSEQUENCE;
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker));
  EXPECT_EQ(match->RESULT.MESSAGE.STR(), "The host authority is not accepting commands.");
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, sequence);
  EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
  EXPECT_TRUE(sent().empty());
}

TEST_F(HostMatch, OnASharedBridgeTheHostPlaysTheRobotShipsNoSlotOwns) {
  // Two ships: the crew's (the host's slot) and a robot opponent that no CPU
  // slot owns, as a standalone mission sets them up.
  for (const int64_t shared : {VDFALSE, VDTRUE}) {
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, 2));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 0));
    match->AUTHORITY.SHAREDBRIDGE = shared;
    // Off the bridge a player's slot owns the opponent, or the match could
    // not start.
    if (shared == VDFALSE) {
      ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 1, 1, 0, 1));
    }
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(*match)) << match->RESULT.MESSAGE.STR();
    match->STATE.SHIPS[1].ROBOT = VDTRUE;
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)))
        << match->RESULT.MESSAGE.STR();
    sent();
    ASSERT_EQ(active(), 1);
    const int64_t sequence = match->AUTHORITY.NEXTSEQUENCE;
    if (shared == VDFALSE) {
      // Off the bridge only a CPU slot's ship is the host's to play.
      EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker));
      EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, sequence);
      EXPECT_TRUE(sent().empty());
      continue;
    }
    EXPECT_TRUE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker)) << match->RESULT.MESSAGE.STR();
    EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, sequence + 1);
    auto out = sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, NETWIREKINDEVENTS);
    EXPECT_EQ(out[1].kind, NETWIREKINDCHECKSUMREPORT);
    // The crew's own ship is never taken over.
    if (active() == 0) {
      EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSCPUTURN(*match, worker));
      EXPECT_EQ(match->STATE.SHIPS[0].ROBOT, VDFALSE);
    }
  }
}

TEST_F(HostMatch, SharedBridgePeersGetSlotsWithoutShips) {
  match->AUTHORITY.SHAREDBRIDGE = VDTRUE;
  // Slot 0 is the host's own; peers take 1..7.
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 4, 0, 0, 0));
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 4, 8, 0, 0));
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 8, 3, 0, 0));
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, -1, 3, 0, 0));
  EXPECT_EQ(match->PEERBOUND[4], 0) << "refused assignments bind nothing";
  const MULTIPLAYERAUTHORITYSTATE before = match->AUTHORITY;
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 4, 3, 6, 1));
  EXPECT_EQ(match->AUTHORITY.SLOTASSIGNED[3], VDTRUE);
  EXPECT_EQ(match->AUTHORITY.SLOTTEAM[3], 0);
  EXPECT_EQ(match->AUTHORITY.SLOTCOUNT, 4);
  EXPECT_EQ(match->PEERSLOT[4], 3);
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 5, 5, 0, 0));
  EXPECT_EQ(match->AUTHORITY.SLOTCOUNT, 6);
  EXPECT_EQ(match->SLOTCPU[5], 0);
  // The first and last peer slots.
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 6, 1, 0, 0));
  EXPECT_EQ(match->PEERSLOT[6], 1);
  EXPECT_EQ(match->AUTHORITY.SLOTTEAM[1], 0);
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 7, 7, 0, 0));
  EXPECT_EQ(match->AUTHORITY.SLOTCOUNT, 8);
  // No ship changed hands.
  for (int i = 0; i < GAMEMAXSHIPS; ++i) EXPECT_EQ(match->AUTHORITY.SHIPOWNER[i], before.SHIPOWNER[i]) << i;
}

TEST_F(HostMatch, HostOrderForAnotherSlotsShip) {
  // A fresh match in which slot 2 is a peer's and owns ship 1.
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, 3));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 0));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 1, 2, 0, 1));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 2));
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(*match)) << match->RESULT.MESSAGE.STR();
  GAMECOMMAND order = matchtest::relinquish(match->STATE, 0, 0);
  order.SHIP = 1;
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, order));
  EXPECT_EQ(match->RESULT.CODE, GAMERESULT_WRONGSHIP);
  EXPECT_EQ(match->RESULT.MESSAGE.STR(), "The selected ship is owned by another slot.");
  // On a shared bridge the authority lets it through (the rules then judge it).
  match->AUTHORITY.SHAREDBRIDGE = VDTRUE;
  (void)MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, order);  // the rules' verdict is not what is tested
  EXPECT_NE(match->RESULT.MESSAGE.STR(), "The selected ship is owned by another slot.");
  match->AUTHORITY.SHAREDBRIDGE = VDFALSE;
  // During allocation, a ship of a CPU slot whose robot flag is clear is
  // ordered as its owner.
  match->SLOTCPU[2] = VDTRUE;
  match->STATE.SHIPS[1].ROBOT = VDFALSE;
  match->STATE.PHASE = PHASE_ALLOCATION;
  order.PHASE = PHASE_ALLOCATION;
  order.KIND = COMMAND_FINISHALLOCATION;
  (void)MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, order);  // the rules' verdict is not what is tested
  EXPECT_NE(match->RESULT.MESSAGE.STR(), "The selected ship is owned by another slot.");
  EXPECT_NE(match->RESULT.MESSAGE.STR(), "The command slot is not assigned to this connection.");
  sent();
}

// Every refusal of the host player's order reaches the caller with a code and
// a reason, never an empty message or the last command's answer: the screens
// write this message into their status line.
TEST_F(HostMatch, LocalOrderRefusalsCarryTheirReason) {
  struct Row {
    const char* what;
    void (*arrange)(MULTIPLAYERHOSTMATCH&, GAMECOMMAND&);
    GAMERESULTCODE code;
    const char* message;
  };
  const Row rows[] = {
      {"match not set up", [](MULTIPLAYERHOSTMATCH& m, GAMECOMMAND&) { m.INITIALIZED = VDFALSE; }, GAMERESULT_NOTNOW,
       "The host match is not set up."},
      {"no local slot", [](MULTIPLAYERHOSTMATCH& m, GAMECOMMAND&) { m.LOCALSLOTASSIGNED = VDFALSE; }, GAMERESULT_WRONGSHIP,
       "The host player has no command slot."},
      {"match not started", [](MULTIPLAYERHOSTMATCH& m, GAMECOMMAND&) { m.STARTED = VDFALSE; }, GAMERESULT_NOTNOW,
       "The match has not started: not every player has joined yet."},
      {"order outside the payload", [](MULTIPLAYERHOSTMATCH&, GAMECOMMAND& c) { c.X = 3.0e6; }, GAMERESULT_BADARGUMENT,
       "The order does not fit the command payload."},
      {"authority inactive", [](MULTIPLAYERHOSTMATCH& m, GAMECOMMAND&) { m.AUTHORITY.ACTIVE = 0; }, GAMERESULT_NOTNOW,
       "The host authority is not accepting commands."},
      {"shared bridge, host slot unassigned",
       [](MULTIPLAYERHOSTMATCH& m, GAMECOMMAND&) {
         m.AUTHORITY.SHAREDBRIDGE = VDTRUE;
         m.AUTHORITY.SLOTASSIGNED[0] = VDFALSE;
       },
       GAMERESULT_WRONGSHIP, "The command slot has no place on the shared bridge."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, 2));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 0));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 0, 1, 0, 1));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHSTART(*match)) << match->RESULT.MESSAGE.STR();
    // A refused order first leaves a message of its own behind.
    GAMECOMMAND stale = matchtest::relinquish(match->STATE, 0, 0);
    stale.SHIP = 1;
    ASSERT_FALSE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, stale));
    ASSERT_EQ(match->RESULT.MESSAGE.STR(), "The selected ship is owned by another slot.");
    GAMECOMMAND order = matchtest::relinquish(match->STATE, 0, 0);
    row.arrange(*match, order);
    const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
    EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, order));
    EXPECT_EQ(match->RESULT.ACCEPTED, 0);
    EXPECT_EQ(match->RESULT.CODE, row.code);
    EXPECT_EQ(match->RESULT.MESSAGE.STR(), row.message);
    EXPECT_EQ(match->EVENTS.COUNT, 0);
    EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 0);
    EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
    EXPECT_TRUE(sent().empty());
  }
}

bool refusingHook(GAMESTATE&, GAMEEVENTBATCH&) { return false; }

TEST_F(HostMatch, RefusingHookKeepsTheCommandAndStillBroadcasts) {
  match->BATCHHOOK = refusingHook;
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)));
  EXPECT_EQ(match->RESULT.MESSAGE.STR(), "The match's batch hook refused the authoritative event batch.");
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 1);
  EXPECT_EQ(active(), 1);
  auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, NETWIREKINDEVENTS);
  EXPECT_EQ(out[1].kind, NETWIREKINDCHECKSUMREPORT);
  EXPECT_EQ(out[1].payload, report(1, MULTIPLAYERGAMECHECKSUM(match->STATE)));
}

// A departed player's binding is held for the decision, but answers no more.
TEST_F(HostMatch, DepartedPlayersAndLaterConnectionsAreNotPlayers) {
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHPEERISPLAYER(*match, 2));
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPEERISPLAYER(*match, 1));
  // An unbound connection's disconnect changes nothing.
  const auto kept = std::make_unique<MULTIPLAYERHOSTMATCH>(*match);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(1, QUEUECONTROLPEERDISCONNECTED, {})));
  EXPECT_EQ(std::memcmp(match->PEERDEPARTED, kept->PEERDEPARTED, sizeof match->PEERDEPARTED), 0);
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, QUEUECONTROLPEERDISCONNECTED, {})));
  EXPECT_EQ(match->PEERBOUND[2], VDTRUE);  // held for the decision
  EXPECT_EQ(match->PEERSLOT[2], 3);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPEERISPLAYER(*match, 2));
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, QUEUECONTROLPEERDISCONNECTED, {})));
  // A later connection on index 2 sends a valid command for slot 3's ship.
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)));
  sent();
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  GAMECOMMAND order = matchtest::relinquish(match->STATE, 3, 1);
  order.SHIP = 3;
  for (const NETWIREKIND kind : {NETWIREKINDCOMMAND, NETWIREKINDCHECKSUMREQUEST}) {
    EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, kind, matchtest::payloadOf(order))));
    EXPECT_EQ(match->RESULT.CODE, GAMERESULT_WRONGSHIP);
    EXPECT_EQ(match->RESULT.MESSAGE.STR(), "The peer has no assigned command slot.");
  }
  EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
  EXPECT_TRUE(sent().empty());
  // Once the lobby binds it again it plays.
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, 2, 3, 0, 3));
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHPEERISPLAYER(*match, 2));
}

// The outbound queue is full while the frame loop holds the run-time I/O
// lock: the send gets through as soon as the worker, which needs that lock
// to pop, has drained one message.
TEST_F(HostMatch, SendRetriesLetTheWorkerDrain) {
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY; ++i)
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDEVENTS, -1, {0, 0}));
  ASSERT_FALSE(MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDEVENTS, -1, {0, 0}));
  std::atomic<bool> started{false};
  std::atomic<int64_t> drained{0};
  MULTIPLAYERRUNTIMEIOENTER();
  MULTIPLAYERRUNTIMEIOENTER();
  std::thread drainer([&] {
    started = true;
    MULTIPLAYERRUNTIMEIOENTER();  // as the worker does before it pops
    MULTIPLAYERQUEUEMESSAGE message;
    if (MULTIPLAYERMESSAGEQUEUEPOP(worker.outbound, message)) drained += 1;
    MULTIPLAYERRUNTIMEIOLEAVE();
  });
  EXPECT_TRUE(nettest::waitFor("the drainer to start", [&] { return started.load(); }));
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDCHECKSUMREPORT, -1, report(1, 5)));
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 2);
  MULTIPLAYERRUNTIMEIOLEAVE();
  MULTIPLAYERRUNTIMEIOLEAVE();
  drainer.join();
  EXPECT_EQ(drained, 1);
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(worker.outbound), MULTIPLAYERQUEUECAPACITY);
}

// The host match opens in operations or not at all: a state whose
// allocation cannot end there is refused, and so is a match built on one.
TEST(HostMatchAdvance, OnlyAnAllocationThatReachesOperationsAdvances) {
  auto fleet = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*fleet, 3));
  ASSERT_EQ(fleet->PHASE, PHASE_ALLOCATION);
  auto advanced = std::make_unique<GAMESTATE>(*fleet);
  EXPECT_TRUE(MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(*advanced));
  EXPECT_EQ(advanced->PHASE, PHASE_OPERATIONS);
  struct Case {
    const char* what;
    void (*spoil)(GAMESTATE&);
  };
  const Case cases[] = {
      {"an empty state", [](GAMESTATE& state) { state = GAMESTATE{}; }},
      {"a state already in operations", [](GAMESTATE& state) { (void)MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(state); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = std::make_unique<GAMESTATE>(*fleet);
    c.spoil(*state);
    const auto before = std::make_unique<GAMESTATE>(*state);
    EXPECT_FALSE(MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(*state));
    EXPECT_TRUE(GAMESTATEEQUAL(*state, *before));
  }
  // A scenario with no ship has no allocation to end: no match, no start.
  auto match = std::make_unique<MULTIPLAYERHOSTMATCH>();
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(*match, *world));
  EXPECT_EQ(match->INITIALIZED, VDFALSE);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHSTART(*match));
  EXPECT_EQ(match->STARTED, VDFALSE);
}

// Host and clients name the objects by their stable identities: a scenario
// whose identities cannot all be told apart makes no match, not one with
// half a table.
TEST(HostMatchAdvance, AScenarioWithARepeatedIdentityMakesNoMatch) {
  auto world = SCENARIOFIXTUREWORLD();
  for (int64_t i = 0; i < 2; ++i) {
    const int64_t slot = SCENARIOFIXTUREADD(*world, WORLDKIND_SHIP, "Ship " + std::to_string(i + 1), "FFF", 'F', false,
                                            0, 100, 100 + 40.0 * static_cast<double>(i));
    world->STABLEIDS[slot] = 7001 + slot;
  }
  auto match = std::make_unique<MULTIPLAYERHOSTMATCH>();
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(*match, *world)) << "the fixture itself makes a match";
  EXPECT_EQ(match->INITIALIZED, VDTRUE);
  world->STABLEIDS[1] = world->STABLEIDS[0];
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(*match, *world));
  EXPECT_EQ(match->INITIALIZED, VDFALSE);
  EXPECT_EQ(match->IDENTITIES.COUNT, 0);
}

// Peers never choose their own dice: two peers sending the same commit with
// different resolver words get the same outcome; the host player's own
// seeded commit draws from its words.
TEST(HostMatchSeeds, OnlyTheHostsOwnCommandsDrawFromTheirWords) {
  const auto commitMatch = [] {
    auto game = FIXTUREEXECUTORMATCH();
    game->TEAM[2] = 1;
    GAMECOMMAND begin = FIXTUREORDER(COMMAND_WEAPON);
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    EXPECT_TRUE(GAMEAPPLYCOMMAND(*game, begin, result, events, 0));
    EXPECT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 2, WEAPON_PULSER, CONTACT_CLEAR));
    EXPECT_TRUE(game->SHIPS[0].CLASSCODE.SET("KBB"));
    game->RANDOMWORDS = RANDOMWORDS{17, 23};
    return game;
  };
  const auto hostOver = [&](MULTIPLAYERHOSTMATCH& match) {
    MULTIPLAYERHOSTMATCHRESET(match);
    match.STATE = *commitMatch();
    EXPECT_TRUE(GAMEOBJECTIDENTITYBUILDSEQUENTIAL(match.IDENTITIES, match.STATE.WORLD));
    MULTIPLAYERAUTHORITYINITIALIZE(match.AUTHORITY, 1);
    match.INITIALIZED = VDTRUE;
    match.STARTED = VDTRUE;  // the fixture's other ships belong to nobody: the record is made by hand
    EXPECT_TRUE(MULTIPLAYERHOSTMATCHASSIGNLOCAL(match, 0, 0, 0));
  };
  GAMECOMMAND commit = FIXTUREORDER(COMMAND_WEAPON);
  commit.SEQUENCE = 0;
  commit.SLOT = 0;
  commit.VALUE2 = WEAPONACTION_COMMIT;
  commit.SEEDMARKER = VDTRUE;
  MULTIPLAYERNETWORKWORKER worker;
  MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
  std::unique_ptr<GAMESTATE> outcomes[2];
  const RANDOMWORDS words[2] = {{4242, 999}, {1, 65535}};
  for (int peer = 0; peer < 2; ++peer) {
    auto match = std::make_unique<MULTIPLAYERHOSTMATCH>();
    hostOver(*match);
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, peer, 0, 0, 0));
    commit.SEEDWORDS = words[peer];
    MULTIPLAYERQUEUEMESSAGE message;
    message.kind = NETWIREKINDCOMMAND;
    message.peer = peer;
    ASSERT_TRUE(MULTIPLAYERCOMMANDENCODE(commit, 1, message.payload));
    ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, message)) << match->RESULT.MESSAGE.STR();
    outcomes[peer] = std::make_unique<GAMESTATE>(match->STATE);
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*outcomes[0], *outcomes[1]));
  auto local = std::make_unique<MULTIPLAYERHOSTMATCH>();
  hostOver(*local);
  commit.SEEDWORDS = words[0];
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*local, worker, commit)) << local->RESULT.MESSAGE.STR();
  // The same commit drawn from the host player's words, straight through the rules.
  auto reference = commitMatch();
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  ASSERT_TRUE(GAMEAPPLYCOMMAND(*reference, commit, result, events, 0));
  EXPECT_TRUE(GAMESTATEEQUAL(local->STATE, *reference));
  EXPECT_FALSE(FIXTURESAMEWORDS(local->STATE.RANDOMWORDS, outcomes[0]->RANDOMWORDS)) << "the words made a difference";
}

}  // namespace

// Every answer starts clean: whatever the call, the events and the result of
// the command before it are gone, or the screen would replay an old batch
// beside an answer that made none.
TEST_F(HostMatch, EachCallDropsTheLastCommandsEventsAndResult) {
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, matchtest::relinquish(match->STATE, 0, 0)))
      << match->RESULT.MESSAGE.STR();
  const GAMEEVENTBATCH played = match->EVENTS;
  const GAMECOMMANDRESULT answered = match->RESULT;
  ASSERT_GT(played.COUNT, 0);
  ASSERT_NE(answered.ACCEPTED, 0);
  (void)sent();
  const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(match->STATE);
  struct Row {
    const char* what;
    std::function<bool()> call;
    bool answer;
    const char* message;
  };
  const Row rows[] = {
      {"an equal checksum request",
       [&] { return MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, NETWIREKINDCHECKSUMREQUEST, report(1, checksum))); },
       true, ""},
      {"a peer without a slot",
       [&] { return MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(1, NETWIREKINDCOMMAND, {})); }, false,
       "The peer has no assigned command slot."},
      {"a kind the host does not take",
       [&] { return MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(0, NETWIREKINDLOBBY, {})); }, false, ""},
      {"a player's departure",
       [&] { return MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, worker, from(2, QUEUECONTROLPEERDISCONNECTED, {})); },
       true, ""},
      {"a local order that does not fit the payload",
       [&] {
         GAMECOMMAND order = matchtest::relinquish(match->STATE, 0, 0);
         order.X = 3.0e6;
         return MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, order);
       },
       false, "The order does not fit the command payload."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    match->EVENTS = played;
    match->RESULT = answered;
    EXPECT_EQ(row.call(), row.answer);
    EXPECT_EQ(match->EVENTS.COUNT, 0);
    EXPECT_EQ(match->RESULT.ACCEPTED, 0);
    EXPECT_EQ(match->RESULT.MESSAGE.STR(), row.message);
    (void)sent();
  }
}

namespace {

// The host's own order for a ship number past the last, in the allocation
// phase where a CPU slot's ship keeps its owner's slot: refused by the
// authority, the match unchanged, and nothing of the order read past the
// ship tables (the sanitizers' builds see a read past them).
TEST_F(HostMatch, TheHostsOrderForAShipPastTheLastIsRefused) {
  match->STATE.PHASE = PHASE_ALLOCATION;
  const uint32_t before = MULTIPLAYERGAMECHECKSUM(match->STATE);
  for (const int64_t ship : {int64_t{GAMEMAXSHIPS}, int64_t{GAMEMAXSHIPS} + 1}) {
    SCOPED_TRACE(ship);
    GAMECOMMAND order = matchtest::relinquish(match->STATE, 0, 0);
    order.PHASE = PHASE_ALLOCATION;
    order.KIND = COMMAND_FINISHALLOCATION;
    order.SHIP = ship;
    EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, worker, order));
    EXPECT_NE(match->RESULT.CODE, GAMERESULT_ACCEPTED);
    EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(match->STATE), before);
  }
}

}  // namespace
