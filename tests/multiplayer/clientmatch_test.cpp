// The client match against a worker that is never started.
#include "multiplayer/clientmatch.h"

#include <gtest/gtest.h>

#include "matchtest.h"
#include "multiplayer/checksum.h"
#include "multiplayer/eventpayload.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/snapshot.h"
#include "multiplayer/wire.h"

namespace {

// The tests play the host by hand: receive() passes a message straight to the match, and sent()
// takes out what the match has queued for the worker.
struct ClientMatch : ::testing::Test {
  std::unique_ptr<MULTIPLAYERCLIENTMATCH> match = std::make_unique<MULTIPLAYERCLIENTMATCH>();
  MULTIPLAYERNETWORKWORKER worker;

  void SetUp() override {
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    // Slot 1 is the local player. The hosts in the tests below are set up with the same 4, so that
    // both sides start from equal states.
    ASSERT_TRUE(MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*match, 1, 4));
  }
  // Empties the outbound queue, so each call returns only what was queued since the one before. A
  // test may also call it just to throw earlier messages away.
  std::vector<MULTIPLAYERQUEUEMESSAGE> sent() {
    std::vector<MULTIPLAYERQUEUEMESSAGE> out;
    MULTIPLAYERQUEUEMESSAGE message;
    while (MULTIPLAYERMESSAGEQUEUEPOP(worker.outbound, message)) out.push_back(message);
    return out;
  }
  // Returns the match's own answer, so a test sees whether the message was taken. The peer is -1,
  // as it is in the messages the client queues.
  bool receive(NETWIREKIND kind, std::vector<uint8_t> payload) {
    MULTIPLAYERQUEUEMESSAGE message;
    message.kind = kind;
    message.peer = -1;
    message.payload = std::move(payload);
    return MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(*match, worker, message);
  }
  // Serves both directions: as a report from the host, and as the bytes expected in the client's
  // request, which has the same layout.
  static std::vector<uint8_t> report(int64_t turn, uint32_t checksum) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(MULTIPLAYERCHECKSUMREPORT{turn, checksum}, bytes));
    return bytes;
  }
  // The sequences keep the order given, so a test can put the highest one anywhere in the batch.
  static std::vector<uint8_t> events(std::initializer_list<int64_t> sequences) {
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    for (const int64_t sequence : sequences) {
      GAMEEVENT& event = batch.EVENTS[batch.COUNT++];
      event.KIND = GAMEEVENT_COMMAND;
      event.SEQUENCE = sequence;
    }
    std::vector<uint8_t> payload;
    EXPECT_TRUE(MULTIPLAYEREVENTENCODE(batch, payload));
    return payload;
  }
  uint32_t own() const { return MULTIPLAYERGAMECHECKSUM(match->STATE); }
};

TEST_F(ClientMatch, SetUp) {
  EXPECT_EQ(match->INITIALIZED, VDTRUE);
  EXPECT_EQ(match->LOCALSLOT, 1);
  EXPECT_EQ(match->TURN, 1);
  EXPECT_EQ(match->NEXTSEQUENCE, 0);
  // No report has come in yet; the first one taken stores its own turn here.
  EXPECT_EQ(match->REPORTTURN, -1);
  EXPECT_EQ(match->STATE.PHASE, PHASE_OPERATIONS);
  // Host and client set up the same match.
  auto host = std::make_unique<MULTIPLAYERHOSTMATCH>();
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*host, 4));
  EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(host->STATE), own());
  // Slot 8 is out of range, as is -1 below. A refused set-up also clears the mark of the earlier
  // good one, so the calls that follow meet a match that isn't set up.
  EXPECT_FALSE(MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*match, 8, 4));
  EXPECT_EQ(match->INITIALIZED, 0);
  EXPECT_FALSE(MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*match, -1, 4));
  // Ship -1 needs no identity, so only the set-up guard refuses.
  EXPECT_FALSE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_RELINQUISH, -1, 0, 0, -1, 0, 0, nullptr, nullptr));
  EXPECT_TRUE(sent().empty());
  // The batch itself is valid, so incoming messages are shut out as well as outgoing orders.
  EXPECT_FALSE(receive(NETWIREKINDEVENTS, events({1})));
}

TEST_F(ClientMatch, EventsRaiseTheNextSequence) {
  ASSERT_TRUE(receive(NETWIREKINDEVENTS, events({4, 7, 5})));
  // The highest sequence counts, not the last in the batch: 7 gives 8, although 5 came after it.
  EXPECT_EQ(match->NEXTSEQUENCE, 8);
  // Older sequences never lower the value: 6 would give 7, so 8 stays.
  ASSERT_TRUE(receive(NETWIREKINDEVENTS, events({3, 6})));
  EXPECT_EQ(match->NEXTSEQUENCE, 8);
  ASSERT_TRUE(receive(NETWIREKINDEVENTS, events({8})));
  EXPECT_EQ(match->NEXTSEQUENCE, 9);
  // A single byte is no batch, and a refused payload teaches nothing.
  EXPECT_FALSE(receive(NETWIREKINDEVENTS, {1}));
  EXPECT_EQ(match->NEXTSEQUENCE, 9);
  EXPECT_TRUE(sent().empty());
}

// A full batch of 32 events whose highest sequence is the last one: the
// joined player's next order carries the sequence after it. A batch of 33
// cannot be encoded and its bytes are refused, the sequence left as it was.
TEST_F(ClientMatch, AFullBatchTeachesTheSequenceOfItsLastEvent) {
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  for (int64_t i = 0; i < GAMEMAXEVENTS; ++i) {
    GAMEEVENT& event = batch.EVENTS[batch.COUNT++];
    event.KIND = GAMEEVENT_COMMAND;
    // The 32 events run from 10 to 41, so the next sequence must be 42.
    event.SEQUENCE = 10 + i;
  }
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYEREVENTENCODE(batch, payload));
  ASSERT_TRUE(receive(NETWIREKINDEVENTS, payload));
  EXPECT_EQ(match->EVENTS.COUNT, GAMEMAXEVENTS);
  EXPECT_EQ(match->NEXTSEQUENCE, 10 + GAMEMAXEVENTS);
  ASSERT_TRUE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_HAIL, 0, 0, 0, 0, 0, 0, nullptr, nullptr));
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  GAMECOMMAND command;
  int64_t turn = 0;
  ASSERT_TRUE(MULTIPLAYERCOMMANDDECODE(out[0].payload, command, turn));
  EXPECT_EQ(command.SEQUENCE, 10 + GAMEMAXEVENTS);

  batch.COUNT = GAMEMAXEVENTS + 1;
  std::vector<uint8_t> refused;
  EXPECT_FALSE(MULTIPLAYEREVENTENCODE(batch, refused));
  // The same bytes with a count of 33 and one more event after them.
  std::vector<uint8_t> longer = payload;
  // The extra event is taken from the untouched payload, because a vector may not insert a range
  // of its own elements into itself.
  longer.insert(longer.end(), payload.end() - MULTIPLAYEREVENTBYTES, payload.end());
  // Rewrites the count, which starts at byte 1, to match the longer data. Count and length then
  // agree, and only the limit on events is left to refuse the batch.
  ASSERT_TRUE(MULTIPLAYEREVENTWRITEU16(longer, 1, GAMEMAXEVENTS + 1));
  EXPECT_FALSE(receive(NETWIREKINDEVENTS, longer));
  EXPECT_EQ(match->NEXTSEQUENCE, 10 + GAMEMAXEVENTS);
}

TEST_F(ClientMatch, ReportsCompareChecksumsOnly) {
  // Equal: in step.
  ASSERT_TRUE(receive(NETWIREKINDCHECKSUMREPORT, report(1, own())));
  EXPECT_EQ(match->SNAPSHOTPENDING, 0);
  EXPECT_TRUE(sent().empty());
  // Different: a request with the client's own turn and checksum.
  ASSERT_TRUE(receive(NETWIREKINDCHECKSUMREPORT, report(1, own() ^ 1)));
  EXPECT_EQ(match->SNAPSHOTPENDING, VDTRUE);
  // The host's checksum is what the match keeps, while the request checked below carries the
  // client's own.
  EXPECT_EQ(match->REPORTCHECKSUM, static_cast<int64_t>(own() ^ 1));
  auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, NETWIREKINDCHECKSUMREQUEST);
  EXPECT_EQ(out[0].peer, -1);
  EXPECT_EQ(out[0].payload, report(1, own()));
  // Orders wait for the snapshot.
  EXPECT_FALSE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_RELINQUISH, -1, 0, 0, -1, 0, 0, nullptr, nullptr));
  EXPECT_TRUE(sent().empty());
  // A report equal to the client's own clears it, even with another turn.
  ASSERT_TRUE(receive(NETWIREKINDCHECKSUMREPORT, report(7, own())));
  EXPECT_EQ(match->SNAPSHOTPENDING, 0);
  // The client takes its turn from the report, here from 1 to 7, so differing turns alone are no
  // reason to ask for a snapshot.
  EXPECT_EQ(match->TURN, 7);
  EXPECT_EQ(match->REPORTTURN, 7);
  // Three bytes are too few for a report, and the turn stored by the last good one stays.
  EXPECT_FALSE(receive(NETWIREKINDCHECKSUMREPORT, {1, 2, 3}));
  EXPECT_EQ(match->REPORTTURN, 7);
}

TEST_F(ClientMatch, OrdersCarryIdentitiesAndTheLearnedSequence) {
  // An event with sequence 2 makes 3 the next one, which the order below must carry.
  ASSERT_TRUE(receive(NETWIREKINDEVENTS, events({2})));
  const GAMEREPAIRPLAN* noPlan = nullptr;
  const RANDOMWORDS words{11, 12};
  ASSERT_TRUE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_WEAPON, 1, 1.5, -2.25, 3, 4, -5, noPlan, &words));
  auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, NETWIREKINDCOMMAND);
  EXPECT_EQ(out[0].peer, -1);
  GAMECOMMAND command;
  int64_t turn = 0;
  ASSERT_TRUE(MULTIPLAYERCOMMANDDECODE(out[0].payload, command, turn));
  EXPECT_EQ(turn, 1);
  EXPECT_EQ(command.SEQUENCE, 3);
  EXPECT_EQ(command.SLOT, 1);
  EXPECT_EQ(command.SHIP, 1);
  // In this match an identity is the ship's index plus one: ship 1 has 2, target 3 has 4 and ship
  // 0 has 1. That leaves 0 for an order that names no ship.
  EXPECT_EQ(command.SHIPIDENTITY, 2);
  EXPECT_EQ(command.TARGET, 3);
  EXPECT_EQ(command.TARGETIDENTITY, 4);
  EXPECT_EQ(command.PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(command.X, 1.5);
  EXPECT_EQ(command.Y, -2.25);
  EXPECT_EQ(command.VALUE1, 4);
  EXPECT_EQ(command.VALUE2, -5);
  // The marker is set because this call passed random words along with the order.
  EXPECT_EQ(command.SEEDMARKER, VDTRUE);
  EXPECT_EQ(command.SEEDWORDS.LOW, 11);
  // The sequence is not raised by submitting.
  EXPECT_EQ(match->NEXTSEQUENCE, 3);
  // Ship -1 needs no identity; ships or targets beyond the table fail unqueued.
  GAMEREPAIRPLAN plan;
  plan.POINTS[3] = 9;
  ASSERT_TRUE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_REPAIR, -1, 0, 0, -1, 0, 0, &plan, nullptr));
  out = sent();
  ASSERT_EQ(out.size(), 1u);
  ASSERT_TRUE(MULTIPLAYERCOMMANDDECODE(out[0].payload, command, turn));
  EXPECT_EQ(command.SHIPIDENTITY, 0);
  EXPECT_EQ(command.REPAIRPLAN.POINTS[3], 9);
  // Ship 0 and target 0 are looked up like any other.
  ASSERT_TRUE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_HAIL, 0, 0, 0, 0, 0, 0, nullptr, nullptr));
  out = sent();
  ASSERT_EQ(out.size(), 1u);
  ASSERT_TRUE(MULTIPLAYERCOMMANDDECODE(out[0].payload, command, turn));
  EXPECT_EQ(command.SHIP, 0);
  EXPECT_EQ(command.SHIPIDENTITY, 1);
  EXPECT_EQ(command.TARGET, 0);
  EXPECT_EQ(command.TARGETIDENTITY, 1);
  // The ships here are numbered 0 to 3, so 4 is the first number without an identity. It is
  // refused as the ship here and as the target in the next call.
  EXPECT_FALSE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_RELINQUISH, 4, 0, 0, -1, 0, 0, nullptr, nullptr));
  EXPECT_FALSE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_HAIL, 1, 0, 0, 4, 0, 0, nullptr, nullptr));
  // The ship is a good one and no target is named; it is the X of 1e12 that keeps this order from
  // being queued.
  EXPECT_FALSE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*match, worker, COMMAND_WARP, 1, 1e12, 0, -1, 0, 0, nullptr, nullptr));
  EXPECT_TRUE(sent().empty());
}

TEST_F(ClientMatch, SnapshotsReplaceTheCopyOnlyWhenValid) {
  auto host = std::make_unique<MULTIPLAYERHOSTMATCH>();
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*host, 4));
  // Moves an object on the host's side only, so that the two checksums differ and the report below
  // makes the client wait for a snapshot.
  host->STATE.WORLD.OBJECTS[1].X += 25;
  ASSERT_TRUE(receive(NETWIREKINDCHECKSUMREPORT, report(1, MULTIPLAYERGAMECHECKSUM(host->STATE))));
  ASSERT_EQ(match->SNAPSHOTPENDING, VDTRUE);
  // Throws away the request that the mismatch queued.
  sent();
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  std::vector<uint8_t> broken = matchtest::sessionBytes(host->STATE);
  // One byte short at the very end, so the fault shows only once nearly everything has been read.
  broken.pop_back();
  EXPECT_FALSE(receive(NETWIREKINDSNAPSHOT, broken));
  EXPECT_FALSE(receive(NETWIREKINDSNAPSHOT, {'M', 'V', 'S', '1'}));
  // After both refusals the client is still waiting, so orders stay blocked, and its state is the
  // same byte for byte: a bad snapshot is not applied in part.
  EXPECT_EQ(match->SNAPSHOTPENDING, VDTRUE);
  EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
  std::vector<uint8_t> snapshot;
  ASSERT_TRUE(MULTIPLAYERSNAPSHOTENCODE(host->STATE, snapshot));
  ASSERT_TRUE(receive(NETWIREKINDSNAPSHOT, snapshot));
  EXPECT_EQ(match->SNAPSHOTPENDING, 0);
  EXPECT_EQ(own(), MULTIPLAYERGAMECHECKSUM(host->STATE));
  // A client match takes neither lobby messages nor commands. The second call carries a valid
  // snapshot, which shows that the kind decides and not the payload.
  EXPECT_FALSE(receive(NETWIREKINDLOBBY, {}));
  EXPECT_FALSE(receive(NETWIREKINDCOMMAND, snapshot));
}

// Stands in for a hook that turns every batch down; its answer becomes the result of processing
// the message.
bool refuseEvents(GAMEEVENTBATCH&) { return false; }

TEST_F(ClientMatch, BatchHookAnswersForTheEvents) {
  match->BATCHHOOK = refuseEvents;
  EXPECT_FALSE(receive(NETWIREKINDEVENTS, events({5})));
  EXPECT_EQ(match->NEXTSEQUENCE, 6);  // learned all the same
}

// The slot always holds a procedure: a match is set up with the one that
// takes the batch as it is, over whatever an earlier match left there.
TEST_F(ClientMatch, SetUpPutsTheAcceptingHookBack) {
  EXPECT_EQ(match->BATCHHOOK, &MULTIPLAYERCLIENTBATCHACCEPT);
  // Leaves a refusing hook behind, as an earlier match might, before the same object is set up
  // again.
  match->BATCHHOOK = refuseEvents;
  ASSERT_TRUE(MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*match, 1, 4));
  EXPECT_EQ(match->BATCHHOOK, &MULTIPLAYERCLIENTBATCHACCEPT);
  // Had the old hook survived the set-up, this batch would be refused.
  EXPECT_TRUE(receive(NETWIREKINDEVENTS, events({2})));
}

}  // namespace
