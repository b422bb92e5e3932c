// Host and client matches over real TCP on loopback, in one process: every
// accepted command brings every client back in step; a hostile peer on a raw
// connection changes nothing; a dropped peer and a LAN scan bind no one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "matchtest.h"
#include "multiplayer/checksum.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/discovery.h"
#include "multiplayer/eventpayload.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/wire.h"
#include "nettest.h"

namespace {

struct Client {
  MULTIPLAYERNETWORKWORKER worker;
  std::unique_ptr<MULTIPLAYERCLIENTMATCH> match = std::make_unique<MULTIPLAYERCLIENTMATCH>();
  int64_t index = -1;  // its connection on the host
  int64_t slot = -1;
  int64_t snapshots = 0;
};

// A raw connection that speaks the wire by hand.
struct RawPeer {
  int descriptor = -1;
  uint32_t sequence = 0;
  int64_t index = -1;
  bool send(NETWIREKIND kind, const std::vector<uint8_t>& payload) {
    return nettest::rawSendAll(descriptor, nettest::packetLine(kind, sequence++, payload) + "\r\n");
  }
  bool sendLine(const std::string& line) { return nettest::rawSendAll(descriptor, line + "\r\n"); }
  ~RawPeer() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

class MatchNet : public ::testing::Test {
 protected:
  int64_t port = 0;
  MULTIPLAYERNETWORKWORKER host;
  std::unique_ptr<MULTIPLAYERHOSTMATCH> match = std::make_unique<MULTIPLAYERHOSTMATCH>();
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<int64_t> connected;              // indices reported connected, in order
  std::map<int64_t, int64_t> disconnects;      // index -> disconnects reported
  std::map<int64_t, int64_t> disconnectsOfPlayers;
  std::map<int64_t, int64_t> hellos;           // index -> join requests heard
  std::map<int64_t, std::vector<uint8_t>> lastPayload;  // index -> the payload of its last packet handled
  int64_t refused = 0;

  void SetUp() override {
    port = nettest::freePort();
    MULTIPLAYERNETWORKWORKERINITIALIZE(host);
    // The raw peers here speak without a hello.
    host.helloLimitMs = 600000;
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port));
    // The worker thread opens the listener: a client must not come sooner.
    ASSERT_TRUE(nettest::waitFor([&] { return host.listening != 0; }));
  }
  void TearDown() override {
    for (auto& client : clients)
      nettest::returnsWithin("a client worker to stop", [&] { MULTIPLAYERNETWORKWORKERSTOP(client->worker); });
    nettest::returnsWithin("the host worker to stop", [&] { MULTIPLAYERNETWORKWORKERSTOP(host); });
  }

  void pumpHost() {
    MULTIPLAYERQUEUEMESSAGE message;
    while (MULTIPLAYERNETWORKWORKERPOLL(host, message)) {
      if (message.kind == QUEUECONTROLPEERCONNECTED) {
        connected.push_back(message.peer);
        continue;
      }
      // The lobby's part: a player's join request.
      if (message.kind == NETWIREKINDDISCOVERY) {
        hellos[message.peer] += 1;
        continue;
      }
      if (message.kind == QUEUECONTROLPEERDISCONNECTED) {
        disconnects[message.peer] += 1;
        if (MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, host, message)) disconnectsOfPlayers[message.peer] += 1;
        continue;
      }
      lastPayload[message.peer] = message.payload;
      if (!MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, host, message)) refused += 1;
    }
  }
  void pumpClients() {
    for (auto& client : clients) {
      MULTIPLAYERQUEUEMESSAGE message;
      while (MULTIPLAYERNETWORKWORKERPOLL(client->worker, message)) {
        if (message.kind == NETWIREKINDSNAPSHOT) client->snapshots += 1;
        // A message the client refuses shows in its match, which the tests compare.
        (void)MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(*client->match, client->worker, message);
      }
    }
  }
  void pump() {
    pumpHost();
    pumpClients();
  }
  bool waitPumping(const std::function<bool()>& done) {
    return nettest::waitFor([&] {
      pump();
      return done();
    });
  }
  // The next connection's index on the host, or -1 when none came (the
  // caller's check fails on it).
  int64_t nextConnection(size_t before) {
    (void)waitPumping([&] { return connected.size() > before; });
    return connected.size() > before ? connected[before] : -1;
  }

  // A training match of `ships`: the host player ship 0, client k slot k + 1,
  // ship k + 1. A step that fails says which, and the caller's assertion
  // ends the test there rather than let it reach for a client never made.
  ::testing::AssertionResult startMatch(int64_t ships, int64_t clientCount) {
    if (!MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*match, ships))
      return ::testing::AssertionFailure() << "the host match of " << ships << " ships was refused";
    if (!MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, 0))
      return ::testing::AssertionFailure() << "ship 0 could not be the host player's";
    for (int64_t k = 0; k < clientCount; ++k) {
      auto client = std::make_unique<Client>();
      MULTIPLAYERNETWORKWORKERINITIALIZE(client->worker);
      const size_t before = connected.size();
      if (!MULTIPLAYERNETWORKWORKERSTARTCLIENT(client->worker, "127.0.0.1", port))
        return ::testing::AssertionFailure() << "client " << k << " did not start";
      client->index = nextConnection(before);
      if (client->index < 0)
        return ::testing::AssertionFailure() << "client " << k << " never reached the host within "
                                             << nettest::SAFETY.count() << " s";
      // A player's program asks to join first, as the lobby's Join does.
      const std::string request = "discovery host=Vardane Command slots=8";
      const int64_t index = client->index;
      if (!MULTIPLAYERNETWORKWORKERSEND(client->worker, NETWIREKINDDISCOVERY, -1,
                                        std::vector<uint8_t>(request.begin(), request.end())) ||
          !waitPumping([&] { return hellos[index] > 0; }))
        return ::testing::AssertionFailure() << "client " << k << "'s join request never reached the host";
      client->slot = k + 1;
      if (!MULTIPLAYERHOSTMATCHASSIGNPEER(*match, client->index, client->slot, 0, client->slot))
        return ::testing::AssertionFailure() << "client " << k << " could not be seated on slot " << client->slot;
      if (!MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*client->match, client->slot, ships))
        return ::testing::AssertionFailure() << "client " << k << "'s match was refused";
      clients.push_back(std::move(client));
    }
    // The ships no client plays are the host player's until a test seats
    // a raw peer on one.
    for (int64_t ship = clientCount + 1; ship < ships; ++ship)
      if (!MULTIPLAYERHOSTMATCHASSIGNLOCAL(*match, 0, 0, ship))
        return ::testing::AssertionFailure() << "ship " << ship << " could not be the host player's";
    if (!MULTIPLAYERHOSTMATCHSTART(*match))
      return ::testing::AssertionFailure() << "the match did not start: " << match->RESULT.MESSAGE.STR();
    return ::testing::AssertionSuccess();
  }
  // Every client has its snapshot, the host's sequence and, but for the
  // excused one (a client changed on purpose, which only the next report can
  // reveal), the host's checksum.
  bool inStep(const Client* excused = nullptr) const {
    const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(match->STATE);
    for (const auto& client : clients)
      if (client->match->SNAPSHOTPENDING != 0 ||
          (client.get() != excused && MULTIPLAYERGAMECHECKSUM(client->match->STATE) != checksum) ||
          client->match->NEXTSEQUENCE != match->AUTHORITY.NEXTSEQUENCE)
        return false;
    return true;
  }
  Client* owner(int64_t ship) {
    for (auto& client : clients)
      if (client->slot == match->AUTHORITY.SHIPOWNER[ship]) return client.get();
    return nullptr;
  }
  // The acting ship's player relinquishes: the host's own order or a client's.
  bool playOne(const Client* excused = nullptr) {
    // A client orders once it has learned the sequence of the last command.
    if (!waitPumping([&] { return inStep(excused); })) return false;
    const int64_t ship = matchtest::activeShip(match->STATE);
    if (ship < 0) return false;
    const int64_t before = match->AUTHORITY.NEXTSEQUENCE;
    if (match->AUTHORITY.SHIPOWNER[ship] == 0)
      return MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, host, matchtest::relinquish(match->STATE, 0, 0));
    Client* client = owner(ship);
    if (client == nullptr ||
        !MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*client->match, client->worker, COMMAND_RELINQUISH, ship, 0, 0, -1, 0, 0,
                                             nullptr, nullptr))
      return false;
    return waitPumping([&] { return match->AUTHORITY.NEXTSEQUENCE > before; });
  }
  RawPeer rawPeer() {
    RawPeer peer;
    const size_t before = connected.size();
    peer.descriptor = nettest::rawConnect("127.0.0.1", port);
    peer.index = nextConnection(before);
    EXPECT_GE(peer.index, 0) << "the raw peer never reached the host";
    return peer;
  }
};

TEST_F(MatchNet, EveryAcceptedCommandBringsEveryClientBackInStep) {
  ASSERT_TRUE(startMatch(4, 3));
  ASSERT_TRUE(inStep());
  for (int command = 0; command < 16; ++command) {
    ASSERT_TRUE(playOne()) << "command " << command << ": " << match->RESULT.MESSAGE.STR();
    ASSERT_TRUE(waitPumping([&] { return inStep(); })) << "command " << command;
  }
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 16);
  EXPECT_EQ(refused, 0);
  // A client changed on purpose is back in step after one snapshot.
  Client& changed = *clients[1];
  const int64_t snapshots = changed.snapshots;
  changed.match->STATE.WORLD.OBJECTS[0].X += 33;
  ASSERT_TRUE(playOne(&changed));
  ASSERT_TRUE(waitPumping([&] { return inStep(); }));
  EXPECT_GE(changed.snapshots, snapshots + 1);
}

TEST_F(MatchNet, ARefusingHookStillTellsEveryClient) {
  ASSERT_TRUE(startMatch(3, 2));
  match->BATCHHOOK = [](GAMESTATE&, GAMEEVENTBATCH&) { return false; };
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*match, host, matchtest::relinquish(match->STATE, 0, 0)));
  EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, 1);
  ASSERT_TRUE(waitPumping([&] { return inStep(); }));
  // The next client's order carries the learned sequence and is accepted.
  ASSERT_EQ(matchtest::activeShip(match->STATE), 1);
  ASSERT_TRUE(MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(*clients[0]->match, clients[0]->worker, COMMAND_RELINQUISH, 1, 0, 0,
                                                  -1, 0, 0, nullptr, nullptr));
  EXPECT_TRUE(waitPumping([&] { return match->AUTHORITY.NEXTSEQUENCE == 2 && inStep(); }));
}

// A bound peer on a raw connection tries everything; the host's match stays
// as a host that never saw it, and the peer's own slot still plays.
TEST_F(MatchNet, AHostilePeerChangesNothing) {
  ASSERT_TRUE(startMatch(3, 1));  // client slot 1 ship 1; the raw peer takes slot 2, ship 2
  RawPeer hostile = rawPeer();
  ASSERT_GE(hostile.index, 0);
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, hostile.index, 2, 0, 2));
  ASSERT_TRUE(playOne());  // ship 0
  ASSERT_TRUE(playOne());  // ship 1
  ASSERT_TRUE(waitPumping([&] { return inStep(); }));
  ASSERT_EQ(matchtest::activeShip(match->STATE), 2);
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  const int64_t sequence = match->AUTHORITY.NEXTSEQUENCE;
  const GAMECOMMAND valid = matchtest::relinquish(match->STATE, 2, sequence);
  const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(match->STATE);
  std::vector<uint8_t> ownReport;
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(MULTIPLAYERCHECKSUMREPORT{1, checksum}, ownReport));
  std::vector<uint8_t> wrongReport;
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(MULTIPLAYERCHECKSUMREPORT{1, checksum ^ 1}, wrongReport));
  uint8_t marks = 0;
  const auto settle = [&] {
    // A marker after each attempt, a request the host refuses as malformed:
    // once the host has handled it, it has handled everything sent before.
    const std::vector<uint8_t> marker = {0xEE, ++marks};
    hostile.send(NETWIREKINDCHECKSUMREQUEST, marker);
    return waitPumping([&] { return lastPayload[hostile.index] == marker; });
  };
  struct Attempt {
    const char* what;
    std::function<void()> send;
  };
  std::vector<uint8_t> oversized(NETWIREMAXPAYLOAD, 0);
  GAMECOMMAND forgedTeam = valid;
  forgedTeam.SLOT = 1;
  GAMECOMMAND forgedShip = valid;
  forgedShip.SHIP = 1;
  GAMECOMMAND wrongTurn = valid;
  GAMECOMMAND forgedIdentity = valid;
  forgedIdentity.SHIPIDENTITY = 2;  // ship 1's identity beside ship 2's index
  GAMECOMMAND unknownIdentity = valid;
  unknownIdentity.SHIPIDENTITY = 4000000000u;
  GAMECOMMAND oldSequence = valid;
  oldSequence.SEQUENCE = sequence - 1;
  GAMECOMMAND selfDestruct = valid;
  selfDestruct.KIND = COMMAND_FINISHSELFDESTRUCT;
  std::vector<uint8_t> longCommand = matchtest::payloadOf(valid);
  longCommand.push_back(0);
  const Attempt attempts[] = {
      {"not hexadecimal", [&] { hostile.sendLine("NOT A PACKET"); }},
      {"odd digits", [&] { hostile.sendLine("ABC"); }},
      {"wrong packet checksum",
       [&] {
         std::string line = nettest::packetLine(NETWIREKINDCOMMAND, hostile.sequence, matchtest::payloadOf(valid));
         line[line.size() - 1] = line[line.size() - 1] == '0' ? '1' : '0';
         hostile.sendLine(line);
       }},
      {"out of sequence",
       [&] {
         hostile.sendLine(nettest::packetLine(NETWIREKINDCOMMAND, hostile.sequence - 1, matchtest::payloadOf(forgedTeam)));
       }},
      {"forged team", [&] { hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(forgedTeam)); }},
      {"another slot's ship", [&] { hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(forgedShip)); }},
      {"wrong turn", [&] { hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(wrongTurn, 2)); }},
      {"forged identity", [&] { hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(forgedIdentity)); }},
      {"unknown identity", [&] { hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(unknownIdentity)); }},
      {"repeated sequence", [&] { hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(oldSequence)); }},
      {"self-destruct", [&] { hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(selfDestruct)); }},
      {"79-byte command", [&] { hostile.send(NETWIREKINDCOMMAND, longCommand); }},
      {"oversized command", [&] { hostile.send(NETWIREKINDCOMMAND, oversized); }},
      {"oversized events", [&] { hostile.send(NETWIREKINDEVENTS, oversized); }},
      {"a snapshot to the host", [&] { hostile.send(NETWIREKINDSNAPSHOT, matchtest::sessionBytes(match->STATE)); }},
      {"flood of checksum requests",
       [&] {
         for (int i = 0; i < 300; ++i) hostile.send(NETWIREKINDCHECKSUMREQUEST, ownReport);
       }},
      {"flood of snapshot requests",
       [&] {
         for (int i = 0; i < 300; ++i) hostile.send(NETWIREKINDCHECKSUMREQUEST, wrongReport);
       }},
      {"malformed checksum request", [&] { hostile.send(NETWIREKINDCHECKSUMREQUEST, {1, 2, 3}); }},
  };
  for (const Attempt& attempt : attempts) {
    const int64_t sentBefore = host.sent;
    attempt.send();
    ASSERT_TRUE(settle()) << attempt.what;
    // A flood of one request is answered once for the state it asks about.
    EXPECT_LE(host.sent - sentBefore, 2) << attempt.what;
    EXPECT_EQ(matchtest::sessionBytes(match->STATE), before) << attempt.what;
    EXPECT_EQ(match->AUTHORITY.NEXTSEQUENCE, sequence) << attempt.what;
    EXPECT_TRUE(MULTIPLAYERHOSTMATCHPEERISPLAYER(*match, hostile.index)) << attempt.what;
  }
  EXPECT_GT(refused, 0);
  // The peer's own slot still plays.
  ASSERT_TRUE(hostile.send(NETWIREKINDCOMMAND, matchtest::payloadOf(valid)));
  ASSERT_TRUE(waitPumping([&] { return match->AUTHORITY.NEXTSEQUENCE == sequence + 1; }));
  EXPECT_TRUE(waitPumping([&] { return inStep(); }));
}

// A client whose socket is shut down while the host broadcasts: exactly one
// disconnect for its index, and the broadcast still reaches the others.
TEST_F(MatchNet, ABrokenPeerYieldsOneDisconnect) {
  ASSERT_TRUE(startMatch(4, 2));
  RawPeer broken = rawPeer();
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHASSIGNPEER(*match, broken.index, 3, 0, 3));
  ::shutdown(broken.descriptor, SHUT_RDWR);
  for (int i = 0; i < 3; ++i) {
    const int64_t ship = matchtest::activeShip(match->STATE);
    if (match->AUTHORITY.SHIPOWNER[ship] == 3) break;
    ASSERT_TRUE(playOne());
  }
  ASSERT_TRUE(waitPumping([&] { return inStep() && disconnects[broken.index] >= 1; }));
  // More broadcasts: still one.
  ASSERT_TRUE(MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*match, host, [&] {
    MULTIPLAYERQUEUEMESSAGE request;
    request.kind = NETWIREKINDCHECKSUMREQUEST;
    request.peer = clients[0]->index;
    EXPECT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(MULTIPLAYERCHECKSUMREPORT{1, 0}, request.payload));
    return request;
  }()));
  ASSERT_TRUE(waitPumping([&] { return inStep(); }));
  EXPECT_EQ(disconnects[broken.index], 1);
  EXPECT_EQ(disconnectsOfPlayers[broken.index], 1);
  EXPECT_FALSE(MULTIPLAYERHOSTMATCHPEERISPLAYER(*match, broken.index));
  EXPECT_EQ(match->PEERBOUND[broken.index], VDTRUE);  // held for the decision
}

// After peer 2 drops, a raw connection that lands on its index and sends a
// valid command for its slot's ship is refused, and nothing changes.
TEST_F(MatchNet, ALaterConnectionOnADepartedIndexIsNotAPlayer) {
  ASSERT_TRUE(startMatch(4, 3));
  Client& dropped = *clients[1];
  const int64_t index = dropped.index;
  const int64_t slot = dropped.slot;
  MULTIPLAYERNETWORKWORKERSTOP(dropped.worker);
  ASSERT_TRUE(waitPumping([&] { return disconnectsOfPlayers[index] == 1; }));
  clients.erase(clients.begin() + 1);
  // A departed index goes to a new connection only once every other is taken.
  std::vector<std::unique_ptr<RawPeer>> others;
  while (MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host) < MULTIPLAYERMAXPEERS - 1) {
    others.emplace_back(new RawPeer(rawPeer()));
    ASSERT_NE(others.back()->index, index);
    ASSERT_GE(others.back()->index, 0);
  }
  RawPeer later = rawPeer();
  ASSERT_EQ(later.index, index);
  // Every other ship acts once at most before the departed slot's turn.
  for (int64_t turn = 0;; ++turn) {
    const int64_t ship = matchtest::activeShip(match->STATE);
    ASSERT_GE(ship, 0) << "no ship acts";
    if (match->AUTHORITY.SHIPOWNER[ship] == slot) break;
    ASSERT_LT(turn, 4) << "slot " << slot << "'s ship never came to act";
    ASSERT_TRUE(playOne());
  }
  ASSERT_TRUE(waitPumping([&] { return inStep(); }));
  const std::vector<uint8_t> before = matchtest::sessionBytes(match->STATE);
  const int64_t refusedBefore = refused;
  later.send(NETWIREKINDCOMMAND,
             matchtest::payloadOf(matchtest::relinquish(match->STATE, slot, match->AUTHORITY.NEXTSEQUENCE)));
  ASSERT_TRUE(waitPumping([&] { return refused > refusedBefore; }));
  EXPECT_EQ(match->RESULT.CODE, GAMERESULT_WRONGSHIP);
  EXPECT_EQ(match->RESULT.MESSAGE.STR(), "The peer has no assigned command slot.");
  EXPECT_EQ(matchtest::sessionBytes(match->STATE), before);
}

// A LAN scan of 127.0.0.0/24 during the match: its probes reach the host as
// connections, and no binding changes.
TEST_F(MatchNet, ALanScanBindsNobody) {
  ASSERT_TRUE(startMatch(3, 2));
  const auto kept = std::make_unique<MULTIPLAYERHOSTMATCH>(*match);
  MULTIPLAYERDISCOVERYSCAN scan;
  MULTIPLAYERDISCOVERYINITIALIZE(scan);
  const size_t before = connected.size();
  ASSERT_TRUE(MULTIPLAYERDISCOVERYSCANSTART(scan, "127.0.0.0/24", port));
  ASSERT_TRUE(waitPumping([&] { return MULTIPLAYERDISCOVERYSCANCOMPLETE(scan); }));
  MULTIPLAYERDISCOVERYSCANSTOP(scan);
  ASSERT_TRUE(waitPumping([&] {
    int64_t ended = 0;
    for (size_t i = before; i < connected.size(); ++i) ended += 1;
    int64_t gone = 0;
    for (const auto& [index, count] : disconnects) gone += count;
    return static_cast<int64_t>(connected.size() - before) > 0 && gone >= ended;
  }));
  EXPECT_EQ(std::memcmp(match->PEERBOUND, kept->PEERBOUND, sizeof match->PEERBOUND), 0);
  EXPECT_EQ(std::memcmp(match->PEERSLOT, kept->PEERSLOT, sizeof match->PEERSLOT), 0);
  EXPECT_EQ(std::memcmp(match->PEERDEPARTED, kept->PEERDEPARTED, sizeof match->PEERDEPARTED), 0);
  EXPECT_TRUE(disconnectsOfPlayers.empty());
  ASSERT_TRUE(playOne());
  EXPECT_TRUE(waitPumping([&] { return inStep(); }));
}

}  // namespace
