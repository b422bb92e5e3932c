#include "multiplayer/worker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <set>

#include "multiplayer/discovery.h"
#include "multiplayer/tcpdevice.h"
#include "multiplayer/wire.h"
#include "nettest.h"

namespace {

// A packet's line with its CR LF, as a peer writes it.
std::string workerLineOf(NETWIREKIND kind, uint32_t sequence, const std::vector<uint8_t>& payload) {
  return nettest::packetLine(kind, sequence, payload) + "\r\n";
}

// The packet a plain peer reads off its socket.
bool readPacket(int raw, NETWIREPACKET& packet) {
  std::string line;
  std::vector<uint8_t> bytes;
  if (!nettest::rawReadLine(raw, line)) {
    ADD_FAILURE() << "no line reached the plain peer within " << nettest::SAFETY.count() << " s, or its connection ended";
    return false;
  }
  return MULTIPLAYERHEXDECODE(line, bytes) && NETWIREDECODE(bytes, packet);
}

bool nextMessage(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERQUEUEMESSAGE& message) {
  return nettest::waitFor("an inbound message", [&] { return MULTIPLAYERNETWORKWORKERPOLL(worker, message); });
}

void expectMessage(MULTIPLAYERNETWORKWORKER& worker, NETWIREKIND kind, int64_t peer) {
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nextMessage(worker, message)) << "waiting for kind " << NETWIREKINDNUMBER(kind) << " peer " << peer;
  EXPECT_EQ(message.kind, kind);
  EXPECT_EQ(message.peer, peer);
}

// A client worker connected to a plain listener on a port of its own, and the
// plain socket the listener took from it; the worker is stopped and both
// sockets closed at the end.
struct RawHostedClient {
  int listener = -1;
  int raw = -1;
  MULTIPLAYERNETWORKWORKER client;
  // False when the client never connected or never reported it (the
  // caller's check says so).
  bool connect() {
    const int64_t port = nettest::freePort();
    listener = nettest::rawListen("127.0.0.1", port);
    MULTIPLAYERNETWORKWORKERINITIALIZE(client);
    if (listener < 0 || !MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", port)) return false;
    raw = nettest::rawAccept(listener);
    MULTIPLAYERQUEUEMESSAGE message;
    return raw >= 0 && nextMessage(client, message) && message.kind == QUEUECONTROLPEERCONNECTED && message.peer == -1;
  }
  ~RawHostedClient() {
    MULTIPLAYERNETWORKWORKERSTOP(client);
    if (raw >= 0) ::close(raw);
    if (listener >= 0) ::close(listener);
  }
};

// A host worker on a port of its own, with plain sockets as its peers.
class HostWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    port = nettest::freePort();
    MULTIPLAYERNETWORKWORKERINITIALIZE(host);
    // These plain peers speak without a hello; the tests of the hello limit
    // set their own.
    host.helloLimitMs = 600000;
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port));
    ASSERT_TRUE(nettest::waitFor([&] { return host.listening != 0 || host.running == 0; }));
    ASSERT_NE(host.listening, 0);
  }
  void TearDown() override {
    nettest::returnsWithin("the host worker to stop", [&] { MULTIPLAYERNETWORKWORKERSTOP(host); });
    EXPECT_EQ(host.listening, 0) << "a stopped host listens no more";
    for (int raw : peers)
      if (raw >= 0) ::close(raw);
  }
  // Connects one more plain peer and waits for the slot it was given.
  int64_t connectPeer() {
    const int raw = nettest::rawConnect("127.0.0.1", port);
    EXPECT_GE(raw, 0);
    peers.push_back(raw);
    MULTIPLAYERQUEUEMESSAGE message;
    EXPECT_TRUE(nettest::waitFor("the host to accept the new connection and report it",
                                 [&] { return MULTIPLAYERNETWORKWORKERPOLL(host, message); }));
    EXPECT_EQ(message.kind, QUEUECONTROLPEERCONNECTED);
    return message.peer;
  }
  int64_t port = 0;
  MULTIPLAYERNETWORKWORKER host;
  std::vector<int> peers;
};

}  // namespace

// The join request a player's program sends first.
std::vector<uint8_t> joinRequest() {
  const std::string request = "discovery host=Vardane Command slots=8";
  return std::vector<uint8_t>(request.begin(), request.end());
}

// The reason a disconnection's payload carries: one byte a reason has, and
// none for anything else.
TEST(GoneCause, ReadFromTheOneBytePayload) {
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
    MULTIPLAYERGONEREASON reason;
  };
  const Case cases[] = {
      {"no payload", {}, MULTIPLAYERGONENONE},          {"a reader that stopped", {2}, MULTIPLAYERGONESTUCK},
      {"the last reason", {4}, MULTIPLAYERGONECROWDED}, {"a byte no reason has", {5}, MULTIPLAYERGONENONE},
      {"two bytes", {2, 2}, MULTIPLAYERGONENONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MULTIPLAYERGONEREASONNUMBER(MULTIPLAYERGONECAUSE(c.payload)), MULTIPLAYERGONEREASONNUMBER(c.reason));
  }
}

// Eight players hold every place: a ninth connection waits, and no player
// is closed to make room for it.
TEST_F(HostWorker, EightPeersThenTheNinthWaitsForAFreedSlot) {
  for (int64_t i = 0; i < 8; ++i) {
    EXPECT_EQ(connectPeer(), i);
    ASSERT_TRUE(nettest::rawSendAll(peers.back(), workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
    expectMessage(host, NETWIREKINDDISCOVERY, i);
  }
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 8);
  const int ninth = nettest::rawConnect("127.0.0.1", port);  // the listener's backlog takes it
  ASSERT_GE(ninth, 0);
  peers.push_back(ninth);
  // Long enough for the accept thread to have found it waiting, several times.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The ninth is not accepted while all eight slots are held: the host
  // answers a marker on every slot before anything else arrives inbound.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, -1, {42}));
  for (int64_t i = 0; i < 8; ++i) {
    NETWIREPACKET packet;
    ASSERT_TRUE(readPacket(peers[i], packet));
    EXPECT_EQ(packet.payload, std::vector<uint8_t>{42});
  }
  MULTIPLAYERQUEUEMESSAGE message;
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 8);

  ::close(peers[3]);
  peers[3] = -1;
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 3);
  expectMessage(host, QUEUECONTROLPEERCONNECTED, 3);  // the ninth, in the freed slot
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 8));
  // Its sequences start again at 0 both ways.
  ASSERT_TRUE(nettest::rawSendAll(ninth, workerLineOf(NETWIREKINDCOMMAND, 0, {7})));
  ASSERT_TRUE(nextMessage(host, message));
  EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
  EXPECT_EQ(message.peer, 3);
  EXPECT_EQ(message.payload, std::vector<uint8_t>{7});
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, 3, {8}));
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(ninth, packet));
  EXPECT_EQ(packet.sequence, 0u);
  EXPECT_EQ(host.sequenceErrors, 0);
}

// Every place held and a newcomer waiting: one connection that never asked
// to join makes room, told why, and the newcomer takes its place. The one to
// go is in a seat before the last place, one that said nothing before one
// that has begun a line, the oldest first; a player is never the one.
TEST_F(HostWorker, AFullHostMakesRoomOutOfAConnectionThatNeverJoined) {
  for (int64_t i = 0; i < 8; ++i) ASSERT_EQ(connectPeer(), i);
  ASSERT_TRUE(nettest::rawSendAll(peers[2], workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
  expectMessage(host, NETWIREKINDDISCOVERY, 2);
  ASSERT_TRUE(nettest::rawSendAll(peers[0], "0"));  // a line begun, never ended
  // The worker has read that byte once a marker sent behind it comes back.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, 0, {42}));
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(peers[0], packet));
  struct Case { const char* what; int64_t going; };
  const Case cases[] = {
      {"the oldest silent one in a seat", 1},
      {"the next silent one, passing the player", 3},
      {"the next after it", 4},
      {"the older ones still waiting", 5},
      {"the last of them in a seat", 6},
      {"a newcomer in a seat before an older one in the last place", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int newcomer = nettest::rawConnect("127.0.0.1", port);
    ASSERT_GE(newcomer, 0);
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nextMessage(host, message));
    EXPECT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
    EXPECT_EQ(message.peer, c.going);
    EXPECT_EQ(MULTIPLAYERGONECAUSE(message.payload), MULTIPLAYERGONECROWDED);
    expectMessage(host, QUEUECONTROLPEERCONNECTED, c.going);
    std::string told;
    ASSERT_TRUE(readPacket(peers[static_cast<size_t>(c.going)], packet));
    EXPECT_EQ(packet.kind, NETWIREKINDDISCOVERY);
    ASSERT_TRUE(MULTIPLAYERDISCOVERYDECODEREFUSAL(packet.payload, told));
    EXPECT_EQ(told, MULTIPLAYERTOLDCROWDED);
    char byte = 0;
    EXPECT_EQ(nettest::rawReadByte(peers[static_cast<size_t>(c.going)], byte), 0) << "its connection is still open";
    ::close(peers[static_cast<size_t>(c.going)]);
    peers[static_cast<size_t>(c.going)] = newcomer;
  }
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 2)) << "the player was closed";
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 8);
}

// The host decides on a departed player by its index: the next connection
// takes another free index until the frame loop removes that peer, and only
// when none other is free does it take the departed one's. Only a
// connection that asked to join is such a player.
TEST_F(HostWorker, ADepartedPeersIndexWaitsForItsRemoval) {
  EXPECT_EQ(connectPeer(), 0);
  EXPECT_EQ(connectPeer(), 1);
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
  expectMessage(host, NETWIREKINDDISCOVERY, 0);
  ::close(peers[0]);
  peers[0] = -1;
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 0);
  EXPECT_EQ(connectPeer(), 2);
  // The removal and then a marker to peer 1: once the marker is read, the
  // worker has carried out the removal.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREMOVEPEER(host, 0));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, 1, {42}));
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(peers[1], packet));
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 2);
  EXPECT_EQ(connectPeer(), 0);
  // A join refused by closed joins took no seat: its index is free at once.
  EXPECT_EQ(connectPeer(), 3);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(host, "A match is already running on this host."));
  ASSERT_TRUE(nettest::rawSendAll(peers[4], workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 3);
  EXPECT_EQ(connectPeer(), 3);
  // Nor did a LAN scan's probe, which only asked its question.
  EXPECT_EQ(connectPeer(), 4);
  ASSERT_TRUE(nettest::rawSendAll(peers[6], workerLineOf(NETWIREKINDDISCOVERY, 0, {6, 0, 0, 0, 0})));
  expectMessage(host, NETWIREKINDDISCOVERY, 4);
  ::close(peers[6]);
  peers[6] = -1;
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 4);
  EXPECT_EQ(connectPeer(), 4);
  // Nor did connections that said nothing at all, as a port check makes
  // them: seven of them, one after the other, leave the lowest index free.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(host, ""));
  for (int knock = 0; knock < 7; ++knock) {
    SCOPED_TRACE(knock);
    EXPECT_EQ(connectPeer(), 5);
    ::close(peers.back());
    peers.back() = -1;
    expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 5);
  }
  EXPECT_EQ(connectPeer(), 5);
}

// A connection that took a departed player's index because no other was
// free, and ends without joining, leaves that index waiting for the host's
// decision all the same: the next connection takes another free one.
TEST_F(HostWorker, ADepartedPeersIndexStillWaitsAfterAConnectionThatTookItLeaves) {
  EXPECT_EQ(connectPeer(), 0);
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
  expectMessage(host, NETWIREKINDDISCOVERY, 0);
  ::close(peers[0]);
  peers[0] = -1;
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 0);
  for (int64_t i = 1; i < MULTIPLAYERMAXPEERS; ++i) ASSERT_EQ(connectPeer(), i);
  ASSERT_EQ(connectPeer(), 0) << "with no other free, the departed index is taken";
  // It and another connection leave without joining.
  for (size_t raw : {size_t{1}, peers.size() - 1}) {
    ::close(peers[raw]);
    peers[raw] = -1;
  }
  std::set<int64_t> gone;
  MULTIPLAYERQUEUEMESSAGE message;
  while (gone.size() < 2) {
    ASSERT_TRUE(nextMessage(host, message));
    ASSERT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
    gone.insert(message.peer);
  }
  EXPECT_EQ(gone, (std::set<int64_t>{0, 1}));
  EXPECT_EQ(connectPeer(), 1) << "the departed player's index went to the next connection before the host decided";
}

TEST_F(HostWorker, EveryPeerOrOnlyTheOneAddressed) {
  for (int64_t i = 0; i < 4; ++i) ASSERT_EQ(connectPeer(), i);
  // The first and the last peer addressed alone.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, 0, {0}));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, 3, {3}));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, -1, {99}));
  for (int64_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    NETWIREPACKET packet;
    if (i == 0 || i == 3) {
      ASSERT_TRUE(readPacket(peers[i], packet));
      EXPECT_EQ(packet.payload, std::vector<uint8_t>{static_cast<uint8_t>(i)});
    }
    ASSERT_TRUE(readPacket(peers[i], packet));
    EXPECT_EQ(packet.payload, std::vector<uint8_t>{99});
  }
  // Peer 5 is not connected: nobody gets it.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, 5, {5}));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, -1, {100}));
  for (int64_t i = 0; i < 4; ++i) {
    NETWIREPACKET packet;
    ASSERT_TRUE(readPacket(peers[i], packet));
    EXPECT_EQ(packet.payload, std::vector<uint8_t>{100});
  }
  EXPECT_TRUE(nettest::waitFor([&] { return host.sent == 2; }));  // only the single writes to peers 0 and 3
}

// The scan's question: without an advertisement nobody answers, with one
// the answer comes; either way the request arrives and then the connection,
// which seats nobody, is closed.
TEST_F(HostWorker, AdvertisementAnswersADiscoveryRequest) {
  const std::vector<uint8_t> request = {6, 0, 0, 0, 0};
  const std::vector<uint8_t> advertisement = {6, 0, 3, 2, 0, 'H', 'Q'};
  for (bool advertised : {false, true}) {
    SCOPED_TRACE(advertised ? "advertised" : "no advertisement");
    if (advertised) {
      ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(host, advertisement));
    }
    ASSERT_EQ(connectPeer(), 0);
    ASSERT_TRUE(nettest::rawSendAll(peers.back(), workerLineOf(NETWIREKINDDISCOVERY, 0, request)));
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nextMessage(host, message));
    EXPECT_EQ(message.kind, NETWIREKINDDISCOVERY);
    EXPECT_EQ(message.payload, request);
    ASSERT_TRUE(nextMessage(host, message));
    EXPECT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
    EXPECT_EQ(MULTIPLAYERGONECAUSE(message.payload), MULTIPLAYERGONESCANNED);
    std::string line;
    const bool answered = nettest::rawReadContentLine(peers.back(), line);
    EXPECT_EQ(answered, advertised);
    if (answered) {
      std::vector<uint8_t> bytes;
      NETWIREPACKET packet;
      ASSERT_TRUE(MULTIPLAYERHEXDECODE(line, bytes) && NETWIREDECODE(bytes, packet));
      EXPECT_EQ(packet.kind, NETWIREKINDDISCOVERY);
      EXPECT_EQ(packet.sequence, 0u);
      EXPECT_EQ(packet.payload, advertisement);
      char rest = 0;
      EXPECT_EQ(nettest::rawReadByte(peers.back(), rest), 0) << "the scan's connection stays open";
    }
  }
}

// With joins closed a join is answered with the refusal and its connection
// closed; a seated peer (its join said again included), the LAN scan and,
// once joins open again, a join go on as before.
TEST_F(HostWorker, ClosedJoinsRefuseAJoinAndAnswerTheScan) {
  const std::vector<uint8_t> scan = {6, 0, 0, 0, 0};
  const std::vector<uint8_t> join = {'j', 'o', 'i', 'n'};
  const std::vector<uint8_t> advertisement = {6, 0, 3, 2, 0, 'H', 'Q'};
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(host, advertisement));
  ASSERT_EQ(connectPeer(), 0);  // seated before the match
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDDISCOVERY, 0, join)));
  expectMessage(host, NETWIREKINDDISCOVERY, 0);
  NETWIREPACKET answer;
  ASSERT_TRUE(readPacket(peers[0], answer)) << "waiting for the seated peer's advertisement";
  const std::string reason = "A match is already running on this host.";
  // What the refusal cannot carry changes nothing.
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(host, std::string(65, 'x')));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(host, "line\nend"));
  EXPECT_TRUE(host.joinRefusal.empty());
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(host, reason));
  // The seated peer's join said again in the match: neither refused nor
  // answered nor passed on.
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDDISCOVERY, 1, join)));
  ASSERT_EQ(connectPeer(), 1);
  ASSERT_TRUE(nettest::rawSendAll(peers[1], workerLineOf(NETWIREKINDDISCOVERY, 0, join)));
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(peers[1], packet)) << "waiting for the refusal";
  EXPECT_EQ(packet.kind, NETWIREKINDDISCOVERY);
  std::string heard;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYDECODEREFUSAL(packet.payload, heard));
  EXPECT_EQ(heard, reason);
  char rest = 0;
  EXPECT_EQ(nettest::rawReadByte(peers[1], rest), 0) << "the host closes the refused connection";
  // The frame loop hears the connection end, never the join.
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 1);
  // A seated peer's messages and the scan are untouched.
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDCOMMAND, 2, {7})));
  expectMessage(host, NETWIREKINDCOMMAND, 0);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, 0, {42}));
  ASSERT_TRUE(readPacket(peers[0], answer));
  EXPECT_EQ(answer.payload, std::vector<uint8_t>{42}) << "the seated peer heard something before the marker";
  ASSERT_EQ(connectPeer(), 1);
  ASSERT_TRUE(nettest::rawSendAll(peers[2], workerLineOf(NETWIREKINDDISCOVERY, 0, scan)));
  ASSERT_TRUE(readPacket(peers[2], packet)) << "waiting for the advertisement";
  EXPECT_EQ(packet.payload, advertisement);
  expectMessage(host, NETWIREKINDDISCOVERY, 1);
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 1);  // the scan answered, its connection closed
  // Open again: a join reaches the frame loop and gets the advertisement.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(host, ""));
  ASSERT_EQ(connectPeer(), 1);
  ASSERT_TRUE(nettest::rawSendAll(peers[3], workerLineOf(NETWIREKINDDISCOVERY, 0, join)));
  ASSERT_TRUE(readPacket(peers[3], packet)) << "waiting for the advertisement";
  EXPECT_EQ(packet.payload, advertisement);
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nextMessage(host, message)) << "waiting for the join";
  EXPECT_EQ(message.kind, NETWIREKINDDISCOVERY);
  EXPECT_EQ(message.payload, join);
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 1));
  // A client worker has no joins to refuse; a new start opens them.
  MULTIPLAYERNETWORKWORKER client;
  MULTIPLAYERNETWORKWORKERINITIALIZE(client);
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(client, reason));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREFUSEJOINS(host, reason));
  MULTIPLAYERNETWORKWORKERSTOP(host);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", nettest::freePort()));
  EXPECT_TRUE(host.joinRefusal.empty());
}

namespace {

// Sends the plain peer (connection `index`) a lobby packet carrying `marker`
// through the worker and reads the peer's lines until it arrives, passing
// over keep-alives (empty lines) and anything else; false when it has not
// come within the safety time, however many lines came meanwhile. The
// worker's cycle reads the peers before it sends what is queued, so when
// this returns, every cycle that reads afterwards began after the call.
bool workerMarkerRoundTrip(MULTIPLAYERNETWORKWORKER& host, int raw, uint8_t marker, int64_t index = 0) {
  if (!MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, index, {marker})) {
    ADD_FAILURE() << "marker " << int{marker} << " could not be queued";
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + nettest::SAFETY;
  int64_t lines = 0;
  std::string last;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    std::string line;
    if (left.count() <= 0 || !nettest::rawReadContentLine(raw, line, left)) break;
    ++lines;
    last = line;
    std::vector<uint8_t> bytes;
    NETWIREPACKET packet;
    if (MULTIPLAYERHEXDECODE(line, bytes) && NETWIREDECODE(bytes, packet) && packet.kind == NETWIREKINDLOBBY &&
        packet.payload == std::vector<uint8_t>{marker})
      return true;
  }
  ADD_FAILURE() << "marker " << int{marker} << " did not reach the plain peer within "
                << nettest::SAFETY.count() << " s (" << lines << " other packets read; the last: \""
                << last.substr(0, 80) << "\")";
  return false;
}

// The hello limit: connections that have not asked to join within it are
// closed and reported gone with the cause, whether they said nothing, only
// kept alive, or asked the LAN scan's question and stayed; a player who
// asked to join stays.
TEST_F(HostWorker, ConnectionsThatDoNotJoinAreClosed) {
  std::vector<uint8_t> advertisement;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYENCODE(MULTIPLAYERDISCOVERYADVERTISEMENT{MULTIPLAYERDISCOVERYVERSION, 8, "H", "M"},
                                         advertisement));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(host, advertisement));
  for (int64_t i = 0; i < 4; ++i) ASSERT_EQ(connectPeer(), i);
  ASSERT_TRUE(nettest::rawSendAll(peers[1], "\r\n\r\n"));
  ASSERT_TRUE(nettest::rawSendAll(peers[3], workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
  expectMessage(host, NETWIREKINDDISCOVERY, 3);
  // The scan's question is answered and its connection closed at once,
  // long before the hello limit, with that cause.
  ASSERT_TRUE(nettest::rawSendAll(peers[2], workerLineOf(NETWIREKINDDISCOVERY, 0, {6, 0, 0, 0, 0})));
  expectMessage(host, NETWIREKINDDISCOVERY, 2);
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nextMessage(host, message));
  EXPECT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
  EXPECT_EQ(message.peer, 2);
  EXPECT_EQ(MULTIPLAYERGONECAUSE(message.payload), MULTIPLAYERGONESCANNED);
  NETWIREPACKET answer;
  ASSERT_TRUE(readPacket(peers[2], answer));
  EXPECT_EQ(answer.kind, NETWIREKINDDISCOVERY);
  EXPECT_EQ(answer.payload, advertisement);
  char byte = 0;
  EXPECT_EQ(nettest::rawReadByte(peers[2], byte), 0) << "the scan's connection was not closed";
  host.helloLimitMs = 200;
  std::set<int64_t> gone;
  while (gone.size() < 2) {
    ASSERT_TRUE(nextMessage(host, message)) << "waiting for the two connections that never joined to be closed";
    ASSERT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED) << "peer " << message.peer;
    EXPECT_EQ(MULTIPLAYERGONECAUSE(message.payload), MULTIPLAYERGONEIDLE) << "peer " << message.peer;
    gone.insert(message.peer);
  }
  EXPECT_EQ(gone, (std::set<int64_t>{0, 1}));
  EXPECT_EQ(nettest::rawReadByte(peers[0], byte), 0) << "the silent connection was closed";
  // The player is past the limit too, and stays.
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[3], 200, 3));
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 3));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message))
      << "kind " << NETWIREKINDNUMBER(message.kind) << " peer " << message.peer;
  // Their slots are free for the next connection at once.
  host.helloLimitMs = 600000;
  EXPECT_EQ(connectPeer(), 0);
}

// A joined player that asks the scan's question over and over, and joins
// over and over, is answered once for each, its repeats not passed on, and
// stays the player it is.
TEST_F(HostWorker, TheScansQuestionIsAnsweredOnceAConnection) {
  std::vector<uint8_t> advertisement;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYENCODE(MULTIPLAYERDISCOVERYADVERTISEMENT{MULTIPLAYERDISCOVERYVERSION, 8, "H", "M"},
                                         advertisement));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(host, advertisement));
  ASSERT_EQ(connectPeer(), 0);
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
  expectMessage(host, NETWIREKINDDISCOVERY, 0);
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(peers[0], packet));  // the join's own advertisement
  std::string asked;
  for (uint32_t sequence = 1; sequence <= 20; ++sequence)
    asked += workerLineOf(NETWIREKINDDISCOVERY, sequence,
                          sequence % 2 == 1 ? std::vector<uint8_t>{6, 0, 0, 0, 0} : joinRequest());
  ASSERT_TRUE(nettest::rawSendAll(peers[0], asked));
  MULTIPLAYERQUEUEMESSAGE scan;
  ASSERT_TRUE(nextMessage(host, scan));
  EXPECT_EQ(scan.kind, NETWIREKINDDISCOVERY);
  EXPECT_EQ(scan.payload, (std::vector<uint8_t>{6, 0, 0, 0, 0}));
  // Once the marker is back every question was read.
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDCOMMAND, 21, {9})));
  expectMessage(host, NETWIREKINDCOMMAND, 0);
  MULTIPLAYERQUEUEMESSAGE message;
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message)) << "kind " << NETWIREKINDNUMBER(message.kind);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, 0, {77}));
  int64_t answers = 0;
  for (;;) {
    ASSERT_TRUE(readPacket(peers[0], packet));
    if (packet.kind == NETWIREKINDLOBBY) break;
    EXPECT_EQ(packet.kind, NETWIREKINDDISCOVERY);
    EXPECT_EQ(packet.payload, advertisement);
    ++answers;
  }
  EXPECT_EQ(answers, 1);
  // Its end is a player's, for the host to decide on.
  ::close(peers[0]);
  peers[0] = -1;
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 0);
  EXPECT_EQ(connectPeer(), 1) << "the departed player's index was given away before the host decided";
}

// A peer that sends fast gets its share of the inbound queue and no more:
// while the frame loop takes nothing, the queue holds six of its packets,
// and the other peer's packet and a new connection's report still get in.
// Once the frame loop takes them, the flood's next packets follow in order.
TEST_F(HostWorker, APeerThatFloodsTakesOnlyItsShareOfTheInboundQueue) {
  ASSERT_EQ(connectPeer(), 0);
  ASSERT_EQ(connectPeer(), 1);
  std::string flood;
  constexpr uint32_t FLOODED = 400;
  for (uint32_t sequence = 0; sequence < FLOODED; ++sequence)
    flood += workerLineOf(NETWIREKINDLOBBY, sequence, {static_cast<uint8_t>(sequence % 256)});
  ASSERT_TRUE(nettest::rawSendAll(peers[0], flood));
  // The flood is read before the other peer speaks: the marker's round trip
  // comes after a cycle that had the flood waiting.
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 200));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 201));
  ASSERT_TRUE(nettest::rawSendAll(peers[1], workerLineOf(NETWIREKINDCOMMAND, 0, {5})));
  const int late = nettest::rawConnect("127.0.0.1", port);
  ASSERT_GE(late, 0);
  peers.push_back(late);
  ASSERT_TRUE(nettest::waitFor("the other peer's packet and the new connection", [&] {
    return MULTIPLAYERMESSAGEQUEUECOUNT(host.inbound) >= MULTIPLAYERINBOUNDSHARE + 2;
  }));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 202));
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(host.inbound), MULTIPLAYERINBOUNDSHARE + 2);
  MULTIPLAYERQUEUEMESSAGE message;
  bool other = false, connected = false;
  int64_t fromFlood = 0;
  // Exactly what the queue held: the worker fills up the share again as
  // soon as one of the flood's packets is taken.
  for (int64_t taken = 0; taken < MULTIPLAYERINBOUNDSHARE + 2; ++taken) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
    if (message.peer == 0) {
      EXPECT_EQ(message.payload, std::vector<uint8_t>{static_cast<uint8_t>(fromFlood)});
      ++fromFlood;
    }
    other = other || (message.peer == 1 && message.kind == NETWIREKINDCOMMAND);
    connected = connected || (message.peer == 2 && message.kind == QUEUECONTROLPEERCONNECTED);
  }
  EXPECT_EQ(fromFlood, MULTIPLAYERINBOUNDSHARE);
  EXPECT_TRUE(other) << "the other peer's packet waited on the flood";
  EXPECT_TRUE(connected) << "the new connection's report waited on the flood";
  // Taken as the frame loop takes them, the rest follow in their order.
  ASSERT_TRUE(nettest::waitFor("the rest of the flood", [&] {
    while (MULTIPLAYERNETWORKWORKERPOLL(host, message)) {
      if (message.peer != 0) continue;
      EXPECT_EQ(message.payload, std::vector<uint8_t>{static_cast<uint8_t>(fromFlood % 256)});
      ++fromFlood;
    }
    return fromFlood >= FLOODED;
  }));
  EXPECT_EQ(host.sequenceErrors, 0);
}

// A peer that stops reading while the host writes to it: the host does not
// wait on it. What it does not read is queued for it until its bound, then
// it is dropped and reported gone with that cause; the other peer's traffic
// goes on throughout.
TEST_F(HostWorker, APeerThatStopsReadingIsDroppedWithItsCauseAndTheOthersGoOn) {
  ASSERT_EQ(connectPeer(), 0);
  ASSERT_EQ(connectPeer(), 1);
  const std::vector<uint8_t> big(NETWIREMAXPAYLOAD, 5);
  MULTIPLAYERQUEUEMESSAGE message;
  bool dropped = false;
  int rounds = 0;
  for (; rounds < 200 && !dropped; ++rounds) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDSNAPSHOT, 0, big));
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, 1, {static_cast<uint8_t>(rounds)}));
    NETWIREPACKET packet;
    ASSERT_TRUE(readPacket(peers[1], packet)) << "round " << rounds;
    EXPECT_EQ(packet.payload, std::vector<uint8_t>{static_cast<uint8_t>(rounds)});
    while (MULTIPLAYERNETWORKWORKERPOLL(host, message)) {
      ASSERT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
      ASSERT_EQ(message.peer, 0);
      EXPECT_EQ(MULTIPLAYERGONECAUSE(message.payload), MULTIPLAYERGONESTUCK);
      dropped = true;
    }
  }
  if (!dropped) {
    ASSERT_TRUE(nextMessage(host, message)) << "the reader that stopped was never dropped";
    EXPECT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
    EXPECT_EQ(message.peer, 0);
    EXPECT_EQ(MULTIPLAYERGONECAUSE(message.payload), MULTIPLAYERGONESTUCK);
  }
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 0));
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 1));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[1], 201, 1));
}


}  // namespace

TEST_F(HostWorker, AFullInboundQueueHoldsThePeersPacketsBack) {
  ASSERT_EQ(connectPeer(), 0);
  // The frame loop falls behind: the inbound queue is full before the peer sends.
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY; ++i)
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(host.inbound, NETWIREKINDLOBBY, 7, {static_cast<uint8_t>(i)}));
  // Every read after the round trip finds the queue full: a cycle that had
  // looked at the queue while this test was still filling it could read the
  // packets and lose one to the full queue.
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 200));
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDCOMMAND, 0, {1}) + workerLineOf(NETWIREKINDCOMMAND, 1, {2})));
  // Two more: the second is sent by a cycle that began after the first was
  // sent, so one whole cycle read the peer with its packets waiting.
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 201));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 202));
  ASSERT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(host.inbound), MULTIPLAYERQUEUECAPACITY);
  ASSERT_EQ(host.errors, 0) << "nothing was pushed into the full queue";
  MULTIPLAYERQUEUEMESSAGE message;
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY; ++i) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
    ASSERT_EQ(message.peer, 7) << "the earlier messages come first";
  }
  for (const uint8_t value : {1, 2}) {
    ASSERT_TRUE(nextMessage(host, message)) << "packet " << int{value} << " was kept, not dropped";
    EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
    EXPECT_EQ(message.peer, 0);
    EXPECT_EQ(message.payload, std::vector<uint8_t>{value});
  }
  EXPECT_EQ(host.errors, 0);
  EXPECT_EQ(host.sequenceErrors, 0);
}

namespace {

// The worker looked at the inbound queue, found one place and read a
// packet (or a connection's end); before its push, the accept thread took a
// connection and its report took that place. The seam's poll reads the peer
// and then, when the reading gave `raceOn`, pushes the accept thread's
// report itself, once, for the worker it is armed for.
std::atomic<MULTIPLAYERNETWORKWORKER*> raceWorker{nullptr};
std::atomic<MULTIPLAYERPOLLRESULT> raceOn{MULTIPLAYERPOLLPACKET};
std::atomic<int64_t> raceFired{0};  // 1 once the report went in, -1 when it could not

MULTIPLAYERPOLLRESULT pollThenAnAcceptTakesTheLastPlace(MULTIPLAYERHOSTSTATE& state, int64_t index, NETWIREPACKET& out) {
  const MULTIPLAYERPOLLRESULT result = MULTIPLAYERHOSTSTATEPOLL(state, index, out);
  MULTIPLAYERNETWORKWORKER* worker = raceWorker.load();
  if (result == raceOn && worker != nullptr && &worker->host == &state) {
    raceWorker = nullptr;
    raceFired = MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(worker->inbound, QUEUECONTROLPEERCONNECTED, 5) ? 1 : -1;
  }
  return result;
}

// A host worker whose poll races the accept thread as above.
class HostWorkerRace : public HostWorker {
 protected:
  void SetUp() override {
    raceWorker = nullptr;
    raceOn = MULTIPLAYERPOLLPACKET;
    raceFired = 0;
    // Before the worker thread starts, and put back after it has stopped.
    MULTIPLAYERWORKERSEAM.HOSTSTATEPOLL = pollThenAnAcceptTakesTheLastPlace;
    HostWorker::SetUp();
  }
  void TearDown() override {
    HostWorker::TearDown();
    MULTIPLAYERWORKERSEAMRESET();
  }
  // Leaves one place inbound and arms the seam for `result`.
  bool leaveOnePlace(MULTIPLAYERPOLLRESULT result) {
    for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY - 1; ++i)
      if (!MULTIPLAYERMESSAGEQUEUEPUSH(host.inbound, NETWIREKINDLOBBY, 7, {static_cast<uint8_t>(i)})) return false;
    raceOn = result;
    raceWorker = &host;
    return true;
  }
  // With one place left inbound, peer 0 sends commands {1} and {2}; the
  // first is read for that place and the accept thread's report takes it.
  // True once the cycle that read it is over.
  bool raceTheFirstOfTwoCommands() {
    if (!leaveOnePlace(MULTIPLAYERPOLLPACKET)) return false;
    const std::string commands = workerLineOf(NETWIREKINDCOMMAND, 0, {1}) + workerLineOf(NETWIREKINDCOMMAND, 1, {2});
    if (!nettest::rawSendAll(peers[0], commands) ||
        !nettest::waitFor("the read of the first command", [] { return raceFired != 0; }))
      return false;
    EXPECT_EQ(raceFired, 1) << "the accept thread's report found its place";
    return workerMarkerRoundTrip(host, peers[0], 200);
  }
  // The 63 messages that were waiting and the accept thread's report.
  void takeTheEarlierMessages() {
    MULTIPLAYERQUEUEMESSAGE message;
    for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY - 1; ++i) {
      ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
      ASSERT_EQ(message.peer, 7) << "the earlier messages come first";
    }
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
    EXPECT_EQ(message.kind, QUEUECONTROLPEERCONNECTED);
    EXPECT_EQ(message.peer, 5);
  }
};

}  // namespace

TEST_F(HostWorkerRace, APacketReadAsTheAcceptThreadTookTheLastPlaceWaitsWithItsPeer) {
  ASSERT_EQ(connectPeer(), 0);
  ASSERT_TRUE(raceTheFirstOfTwoCommands());
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(host.inbound), MULTIPLAYERQUEUECAPACITY);
  EXPECT_EQ(host.errors, 0) << "the command that did not fit was counted lost";
  takeTheEarlierMessages();
  MULTIPLAYERQUEUEMESSAGE message;
  for (const uint8_t value : {1, 2}) {
    ASSERT_TRUE(nextMessage(host, message)) << "command " << int{value};
    EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
    EXPECT_EQ(message.peer, 0);
    EXPECT_EQ(message.payload, std::vector<uint8_t>{value}) << "the peer's commands in the order it sent them";
  }
  EXPECT_EQ(host.errors, 0);
  EXPECT_EQ(host.sequenceErrors, 0);
}

// The frame loop removes the peer while its packet is held: the packet goes
// with it and never reaches the frame loop as the next connection's.
TEST_F(HostWorkerRace, ARemovedPeerTakesItsHeldPacketWithIt) {
  ASSERT_EQ(connectPeer(), 0);
  ASSERT_TRUE(raceTheFirstOfTwoCommands());
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERREMOVEPEER(host, 0));
  ASSERT_TRUE(nettest::waitFor("the removal", [&] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host) == 0; }));
  takeTheEarlierMessages();
  ASSERT_EQ(connectPeer(), 0) << "the next connection takes the freed slot, and nothing of the last comes first";
  ASSERT_TRUE(nettest::rawSendAll(peers[1], workerLineOf(NETWIREKINDCOMMAND, 0, {9})));
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nextMessage(host, message));
  EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
  EXPECT_EQ(message.peer, 0);
  EXPECT_EQ(message.payload, std::vector<uint8_t>{9});
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[1], 201));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message))
      << "kind " << NETWIREKINDNUMBER(message.kind) << " peer " << message.peer;
  EXPECT_EQ(host.sequenceErrors, 0);
}

// The same race with a player's end: the frame loop still hears who left,
// and the slot is not given away before it has.
TEST_F(HostWorkerRace, AnEndReadAsTheAcceptThreadTookTheLastPlaceIsReportedLater) {
  ASSERT_EQ(connectPeer(), 0);
  ASSERT_EQ(connectPeer(), 1);
  // A player: it asked to join.
  ASSERT_TRUE(nettest::rawSendAll(peers[1], workerLineOf(NETWIREKINDDISCOVERY, 0, joinRequest())));
  expectMessage(host, NETWIREKINDDISCOVERY, 1);
  ASSERT_TRUE(leaveOnePlace(MULTIPLAYERPOLLENDED));
  ::close(peers[1]);
  peers[1] = -1;
  ASSERT_TRUE(nettest::waitFor("the read of the end", [] { return raceFired != 0; }));
  EXPECT_EQ(raceFired, 1) << "the accept thread's report found its place";
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 200));  // the cycle that read the end is over
  EXPECT_EQ(host.errors, 0) << "the end that did not fit was counted lost";
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 1));
  takeTheEarlierMessages();
  expectMessage(host, QUEUECONTROLPEERDISCONNECTED, 1);
  // Its slot was marked departed when it closed: the next connection takes another.
  EXPECT_EQ(connectPeer(), 2);
  EXPECT_EQ(host.errors, 0);
}

// The frame loop is behind when two players connect: the accept thread's
// reports find the inbound queue full. Each is made once the queue has room,
// and before anything its player sent.
TEST_F(HostWorker, ConnectionsReportedIntoAFullQueueAreReportedOnceItHasRoom) {
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY; ++i)
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(host.inbound, NETWIREKINDLOBBY, 7, {static_cast<uint8_t>(i)}));
  for (int i = 0; i < 2; ++i) {
    peers.push_back(nettest::rawConnect("127.0.0.1", port));
    ASSERT_GE(peers.back(), 0);
  }
  // The accept thread takes one connection after the other: once the second
  // is connected, the first one's report has been tried.
  ASSERT_TRUE(nettest::waitFor("both connections", [&] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host) == 2; }));
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDCOMMAND, 0, {1})));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 200));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 201));
  EXPECT_EQ(host.errors, 0) << "a connection's report was counted lost";
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(host.inbound), MULTIPLAYERQUEUECAPACITY);
  MULTIPLAYERQUEUEMESSAGE message;
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY; ++i) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
    ASSERT_EQ(message.peer, 7) << "the earlier messages come first";
  }
  // The two players' reports may come in either order; each player's own
  // come in its order.
  std::vector<MULTIPLAYERQUEUEMESSAGE> arrived;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(nextMessage(host, message)) << "message " << i << " after the earlier ones";
    arrived.push_back(message);
  }
  auto at = [&](NETWIREKIND kind, int64_t peer) {
    for (size_t i = 0; i < arrived.size(); ++i)
      if (arrived[i].kind == kind && arrived[i].peer == peer) return static_cast<int64_t>(i);
    return int64_t{-1};
  };
  ASSERT_GE(at(QUEUECONTROLPEERCONNECTED, 0), 0) << "the first player's connection was reported";
  ASSERT_GE(at(QUEUECONTROLPEERCONNECTED, 1), 0) << "the second player's connection was reported";
  ASSERT_GE(at(NETWIREKINDCOMMAND, 0), 0) << "the first player's command arrived";
  EXPECT_LT(at(QUEUECONTROLPEERCONNECTED, 0), at(NETWIREKINDCOMMAND, 0)) << "a player is reported before its command";
  EXPECT_EQ(arrived[at(NETWIREKINDCOMMAND, 0)].payload, std::vector<uint8_t>{1});
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 202));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message))
      << "kind " << NETWIREKINDNUMBER(message.kind) << " peer " << message.peer;
  EXPECT_EQ(host.errors, 0);
}

// A silent player is heard again by the packet that takes the inbound
// queue's last place: the report that it was heard waits for room.
TEST_F(HostWorker, AHeardReportThatFindsTheQueueFullIsMadeOnceItHasRoom) {
  ASSERT_EQ(connectPeer(), 0);
  host.silenceLimitMs = 240;
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nettest::waitFor("the silence report", [&] {
    return MULTIPLAYERNETWORKWORKERPOLL(host, message) && message.kind == QUEUECONTROLPEERSILENT;
  }));
  EXPECT_EQ(message.peer, 0);
  // No further limit falls within the test; every cycle after the round
  // trip has read the new one.
  host.silenceLimitMs = 1000000;
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 200));
  while (MULTIPLAYERMESSAGEQUEUECOUNT(host.inbound) < MULTIPLAYERQUEUECAPACITY - 1)
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(host.inbound, NETWIREKINDLOBBY, 7, {0}));
  ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDCOMMAND, 0, {1})));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 201));
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 202));  // the cycle that read the command is over
  EXPECT_EQ(host.errors, 0) << "the report that the player was heard was counted lost";
  ASSERT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(host.inbound), MULTIPLAYERQUEUECAPACITY) << "the command took the last place";
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY - 1; ++i) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
    ASSERT_NE(message.peer, 0) << "kind " << NETWIREKINDNUMBER(message.kind) << ": the earlier messages come first";
  }
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
  EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
  EXPECT_EQ(message.peer, 0);
  expectMessage(host, QUEUECONTROLPEERHEARD, 0);
  ASSERT_TRUE(workerMarkerRoundTrip(host, peers[0], 203));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message))
      << "the player is heard once: kind " << NETWIREKINDNUMBER(message.kind);
  EXPECT_EQ(host.errors, 0);
}

TEST_F(HostWorker, StopAcceptingKeepsTheConnectedPeers) {
  ASSERT_EQ(connectPeer(), 0);
  ASSERT_NE(host.acceptRunning, 0);
  MULTIPLAYERNETWORKWORKERSTOPACCEPTING(host);
  EXPECT_EQ(host.acceptRunning, 0);
  EXPECT_FALSE(host.acceptThread.joinable());
  MULTIPLAYERNETWORKWORKERSTOPACCEPTING(host);  // a second time is harmless
  const int late = nettest::rawConnect("127.0.0.1", port);  // waits in the backlog for good
  ASSERT_GE(late, 0);
  peers.push_back(late);
  // The stop's wake-up connection may have been accepted before the accept
  // thread saw the stop; it ends by itself.
  ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host) == 1; }));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, -1, {9}));
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(peers[0], packet));
  EXPECT_EQ(packet.payload, std::vector<uint8_t>{9});
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 1);
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 0));
}

TEST_F(HostWorker, RefusedOperations) {
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(host, {}));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(host, std::vector<uint8_t>(NETWIREMAXPAYLOAD + 1)));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERREMOVEPEER(host, 8));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERREMOVEPEER(host, -1));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port));  // already started
  ASSERT_EQ(connectPeer(), 0);
  // A free index is queued and changes nothing.
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERREMOVEPEER(host, 4));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, -1, {1}));
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(peers[0], packet));
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 1);
  // Removing a connected one closes it, with no disconnect message.
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERREMOVEPEER(host, 0));
  char byte = 0;
  EXPECT_EQ(nettest::rawReadByte(peers[0], byte), 0) << "the host closes the removed connection";
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 0);
  MULTIPLAYERQUEUEMESSAGE message;
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message));

  MULTIPLAYERNETWORKWORKER client;
  MULTIPLAYERNETWORKWORKERINITIALIZE(client);
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(client, {1}));  // off
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "", port));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", 65536));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", port));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(client, {1}));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERREMOVEPEER(client, 0));
  MULTIPLAYERNETWORKWORKERSTOP(client);
}

// A failed write is an ended connection: closed at once, reported with its
// index, its slot free. Each peer here is really gone, and the device is
// told to fail the write to it, so that the write (not the poll) finds it.
namespace {
std::atomic<int64_t> vanishedFile{0};
bool failWriteToVanished(int64_t file) { return file == vanishedFile.load(); }
}  // namespace

TEST_F(HostWorker, PeersWhoseWriteFailedAreClosedAndReported) {
  ASSERT_EQ(connectPeer(), 0);  // stays, to keep the worker's count above 0
  const int64_t descriptors = nettest::openDescriptors();
  TCPDEVICESETWRITEFAULT(failWriteToVanished);
  int64_t disconnects = 0;
  for (int round = 0; round < 100; ++round) {
    const int raw = nettest::rawConnect("127.0.0.1", port);
    ASSERT_GE(raw, 0);
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nextMessage(host, message));
    ASSERT_EQ(message.kind, QUEUECONTROLPEERCONNECTED);
    const int64_t index = message.peer;
    vanishedFile = host.host.peers[index].streamFile;
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, index, {1}));
    ASSERT_TRUE(nextMessage(host, message));
    EXPECT_EQ(message.kind, QUEUECONTROLPEERDISCONNECTED);
    EXPECT_EQ(message.peer, index);
    disconnects += message.kind == QUEUECONTROLPEERDISCONNECTED ? 1 : 0;
    ::close(raw);
    ASSERT_TRUE(nettest::waitFor([&] { return !TCPDEVICEISOPEN(vanishedFile); }));
  }
  TCPDEVICESETWRITEFAULT(nullptr);
  EXPECT_EQ(disconnects, 100);
  EXPECT_EQ(host.failedSends, 100);
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 1);
  EXPECT_EQ(nettest::openDescriptors(), descriptors);
}

namespace {
// Counts the client worker's ended cycles: its wait comes after the cycle's
// report of a failed write.
std::atomic<int64_t> cyclesEnded{0};
void countTheCycle(MULTIPLAYERNETWORKWORKER& worker) {
  cyclesEnded = cyclesEnded + 1;
  MULTIPLAYERWORKERWAITFORWORK(worker);
}
// Puts the real wait and writes back once the worker below it has stopped.
struct CountedCycles {
  CountedCycles() { MULTIPLAYERWORKERSEAM.WAITFORWORK = countTheCycle; }
  ~CountedCycles() {
    TCPDEVICESETWRITEFAULT(nullptr);
    MULTIPLAYERWORKERSEAMRESET();
  }
};
}  // namespace

// A client's write to the host fails while the frame loop is behind: the
// notice that the host is gone waits for room instead of being lost.
TEST(ClientWorker, AFailedWriteIntoAFullQueueIsReportedOnceItHasRoom) {
  const CountedCycles counted;
  RawHostedClient hosted;
  ASSERT_TRUE(hosted.connect());
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY; ++i)
    ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSH(hosted.client.inbound, NETWIREKINDLOBBY, 7, {static_cast<uint8_t>(i)}));
  vanishedFile = hosted.client.client.streamFile;
  TCPDEVICESETWRITEFAULT(failWriteToVanished);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(hosted.client, NETWIREKINDCOMMAND, -1, {1}));
  ASSERT_TRUE(nettest::waitFor("the failed write", [&] { return hosted.client.failedSends != 0; }));
  const int64_t cycles = cyclesEnded;
  ASSERT_TRUE(nettest::waitFor("the end of the failed write's cycle", [&] { return cyclesEnded > cycles; }));
  EXPECT_EQ(hosted.client.errors, 0) << "the host's end was counted lost";
  MULTIPLAYERQUEUEMESSAGE message;
  for (int64_t i = 0; i < MULTIPLAYERQUEUECAPACITY; ++i) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERPOLL(hosted.client, message));
    ASSERT_EQ(message.peer, 7) << "the earlier messages come first";
  }
  expectMessage(hosted.client, QUEUECONTROLPEERDISCONNECTED, -1);
  ASSERT_TRUE(nettest::waitFor("the stream's close", [&] { return !TCPDEVICEISOPEN(vanishedFile); }));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(hosted.client, message))
      << "the end is told once: kind " << NETWIREKINDNUMBER(message.kind);
  EXPECT_EQ(hosted.client.failedSends, 1);
  EXPECT_EQ(hosted.client.errors, 0);
}

// The host counts a peer's packet out of sequence, old or ahead, and passes
// it over; the peer's next packet in step still arrives.
TEST_F(HostWorker, OutOfSequencePacketsAreCountedAndPassedOver) {
  ASSERT_EQ(connectPeer(), 0);
  const std::pair<uint32_t, uint8_t> sent[] = {{0, 1}, {0, 2}, {3, 3}, {4, 4}};
  for (const auto& [sequence, byte] : sent)
    ASSERT_TRUE(nettest::rawSendAll(peers[0], workerLineOf(NETWIREKINDCOMMAND, sequence, {byte})));
  for (const uint8_t byte : {uint8_t{1}, uint8_t{4}}) {
    SCOPED_TRACE(static_cast<int>(byte));
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nextMessage(host, message));
    EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
    EXPECT_EQ(message.payload, std::vector<uint8_t>{byte});
  }
  EXPECT_EQ(host.sequenceErrors, 2);
  EXPECT_EQ(host.errors, 0);
}

TEST(HostState, AcceptBroadcastRemoveAndCount) {
  const int64_t port = nettest::freePort();
  MULTIPLAYERHOSTSTATE state;
  int64_t index = 7;
  EXPECT_FALSE(MULTIPLAYERHOSTSTATEACCEPT(state, index));  // no lock yet
  EXPECT_EQ(index, -1);
  EXPECT_EQ(MULTIPLAYERHOSTSTATEBROADCAST(state, NETWIREKINDLOBBY, {1}), 0);
  NETWIREPACKET packet;
  EXPECT_EQ(MULTIPLAYERHOSTSTATEPOLL(state, 0, packet), MULTIPLAYERPOLLERROR);
  ASSERT_TRUE(MULTIPLAYERHOSTSTATEOPEN(state, "127.0.0.1", port));
  EXPECT_FALSE(MULTIPLAYERHOSTSTATEACCEPT(state, index));  // nothing pending
  std::vector<int> raws;
  for (int64_t expected = 0; expected < 3; ++expected) {
    raws.push_back(nettest::rawConnect("127.0.0.1", port));
    ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERHOSTSTATEACCEPT(state, index); }));
    EXPECT_EQ(index, expected);
  }
  EXPECT_EQ(state.accepted, 3);
  EXPECT_EQ(MULTIPLAYERHOSTSTATECONNECTEDCOUNT(state), 3);
  EXPECT_EQ(MULTIPLAYERHOSTSTATEBROADCAST(state, NETWIREKINDLOBBY, {5}), 3);
  for (int raw : raws) {
    ASSERT_TRUE(readPacket(raw, packet));
    EXPECT_EQ(packet.payload, std::vector<uint8_t>{5});
  }
  EXPECT_EQ(MULTIPLAYERHOSTSTATEPOLL(state, 8, packet), MULTIPLAYERPOLLERROR);
  EXPECT_EQ(MULTIPLAYERHOSTSTATEPOLL(state, 5, packet), MULTIPLAYERPOLLENDED);  // free slot
  EXPECT_FALSE(MULTIPLAYERHOSTSTATEPEERCONNECTED(state, -1));
  EXPECT_TRUE(MULTIPLAYERHOSTSTATEREMOVEPEER(state, 1));
  EXPECT_FALSE(MULTIPLAYERHOSTSTATEREMOVEPEER(state, 1));  // already free
  EXPECT_FALSE(MULTIPLAYERHOSTSTATEREMOVEPEER(state, 8));
  EXPECT_EQ(state.accepted, 2);
  EXPECT_EQ(MULTIPLAYERHOSTSTATECONNECTEDCOUNT(state), 2);
  // The freed slot is the lowest free one for the next connection.
  raws.push_back(nettest::rawConnect("127.0.0.1", port));
  ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERHOSTSTATEACCEPT(state, index); }));
  EXPECT_EQ(index, 1);
  state.accepted = 0;  // the count never goes below 0
  EXPECT_TRUE(MULTIPLAYERHOSTSTATEREMOVEPEER(state, 0));
  EXPECT_EQ(state.accepted, 0);
  const int64_t listenerFile = state.listener.listenerFile;
  state.lock.waitMs = 50;  // a lock the close kept would answer the next open within this
  MULTIPLAYERHOSTSTATECLOSE(state);
  EXPECT_FALSE(TCPDEVICEISOPEN(listenerFile));
  EXPECT_EQ(MULTIPLAYERHOSTSTATECONNECTEDCOUNT(state), 0);
  EXPECT_EQ(state.lockReady, -1);  // the lock kept for the next open
  // The close left its lock: the state opens again and the first slot takes
  // the next connection.
  const int64_t again = nettest::freePort();
  ASSERT_TRUE(MULTIPLAYERHOSTSTATEOPEN(state, "127.0.0.1", again));
  raws.push_back(nettest::rawConnect("127.0.0.1", again));
  ASSERT_TRUE(nettest::waitFor("the reopened state's accept", [&] { return MULTIPLAYERHOSTSTATEACCEPT(state, index); }));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(MULTIPLAYERHOSTSTATECONNECTEDCOUNT(state), 1);
  MULTIPLAYERHOSTSTATECLOSE(state);
  for (int raw : raws) ::close(raw);
}

// A host-state lock that someone holds and never leaves: every ask of the
// state answers "nothing" within the lock's wait instead of deadlocking the
// frame loop, the worker reads no peer meanwhile, and once the lock is left
// the peer's message arrives and the worker stops as usual.
TEST(HostWorkerLock, AHeldLockAnswersFalseAndDeadlocksNobody) {
  const int64_t port = nettest::freePort();
  MULTIPLAYERNETWORKWORKER host;
  MULTIPLAYERNETWORKWORKERINITIALIZE(host);
  host.host.lock.waitMs = 20;
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port));
  ASSERT_TRUE(nettest::waitFor("the host to listen", [&] { return host.listening != 0 || host.running == 0; }));
  const int raw = nettest::rawConnect("127.0.0.1", port);
  ASSERT_GE(raw, 0);
  expectMessage(host, QUEUECONTROLPEERCONNECTED, 0);
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    if (!MULTIPLAYERQUEUELOCKENTER(host.host.lock)) return;
    held = true;
    // Left within the safety time even when the test failed before it let go.
    nettest::waitFor([&] { return release.load(); }, std::chrono::milliseconds(1));
    MULTIPLAYERQUEUELOCKLEAVE(host.host.lock);
  });
  ASSERT_TRUE(nettest::waitFor("the other thread to take the lock", [&] { return held.load(); }));
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 0);
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 0));
  EXPECT_TRUE(nettest::rawSendAll(raw, workerLineOf(NETWIREKINDCOMMAND, 0, {9})));
  MULTIPLAYERQUEUEMESSAGE message;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // several worker cycles without the lock
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPOLL(host, message));
  release = true;
  holder.join();
  ASSERT_TRUE(nextMessage(host, message)) << "the command sent while the lock was held";
  EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
  EXPECT_EQ(message.payload, std::vector<uint8_t>{9});
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 1);
  MULTIPLAYERNETWORKWORKERSTOP(host);
  EXPECT_EQ(host.running, 0);
  ::close(raw);
}

TEST(ClientWorker, UnreachableHostEndsQuietly) {
  const int64_t port = nettest::freePort();
  MULTIPLAYERNETWORKWORKER client;
  MULTIPLAYERNETWORKWORKERINITIALIZE(client);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", port));
  ASSERT_TRUE(nettest::waitFor([&] { return client.running == 0; }));
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(client.inbound), 0);
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(client), 0);
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", port));
  MULTIPLAYERNETWORKWORKERSTOP(client);
  EXPECT_EQ(client.outbound.open, 0);
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", port));  // queues reopened
  EXPECT_EQ(client.outbound.open, -1);
  MULTIPLAYERNETWORKWORKERSTOP(client);
}

// Finishing sends every message queued before it to every peer, then closes
// each connection and ends the worker; a plain stop takes none of them.
TEST_F(HostWorker, FinishSendsWhatWasQueuedThenCloses) {
  for (int64_t i = 0; i < 3; ++i) ASSERT_EQ(connectPeer(), i);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, 1, {7}));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, -1, {8}));
  nettest::returnsWithin("the worker to finish", [&] { MULTIPLAYERNETWORKWORKERFINISH(host); });
  EXPECT_EQ(host.threadStarted, 0);
  EXPECT_EQ(host.running, 0);
  EXPECT_EQ(host.listening, 0);
  for (int64_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    NETWIREPACKET packet;
    if (i == 1) {
      ASSERT_TRUE(readPacket(peers[i], packet));
      EXPECT_EQ(packet.payload, std::vector<uint8_t>{7});
    }
    ASSERT_TRUE(readPacket(peers[i], packet));
    EXPECT_EQ(packet.payload, std::vector<uint8_t>{8});
    std::string line;
    EXPECT_FALSE(nettest::rawReadLine(peers[i], line)) << "the connection stays open";
  }
  // A finished worker finishes again quietly.
  nettest::returnsWithin("the finished worker to finish again", [&] { MULTIPLAYERNETWORKWORKERFINISH(host); });
  EXPECT_EQ(host.threadStarted, 0);
}

TEST(ClientWorker, StopQueuedBehindTwoMessages) {
  RawHostedClient hosted;
  ASSERT_TRUE(hosted.connect()) << "the client never connected";
  MULTIPLAYERNETWORKWORKER& client = hosted.client;
  const int raw = hosted.raw;
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(client), 1);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(client, NETWIREKINDCOMMAND, -1, {1}));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(client, NETWIREKINDCOMMAND, -1, {2}));
  ASSERT_TRUE(MULTIPLAYERMESSAGEQUEUEPUSHCONTROL(client.outbound, QUEUECONTROLSTOP, -1));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(client, NETWIREKINDCOMMAND, -1, {3}));
  NETWIREPACKET packet;
  ASSERT_TRUE(readPacket(raw, packet));
  EXPECT_EQ(packet.payload, std::vector<uint8_t>{1});
  ASSERT_TRUE(readPacket(raw, packet));
  EXPECT_EQ(packet.payload, std::vector<uint8_t>{2});
  EXPECT_EQ(packet.sequence, 1u);
  std::string line;
  EXPECT_FALSE(nettest::rawReadLine(raw, line));  // the worker closed the connection
  EXPECT_TRUE(line.empty());
  ASSERT_TRUE(nettest::waitFor([&] { return client.running == 0; }));
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(client.outbound), 1);  // the third, discarded by stop
  MULTIPLAYERNETWORKWORKERSTOP(client);
  EXPECT_EQ(MULTIPLAYERMESSAGEQUEUECOUNT(client.outbound), 0);
}

// The client counts every packet out of sequence; an old or repeated one is
// passed over, one from ahead still reaches the frame loop and the count
// follows on from it.
TEST(ClientWorker, OutOfSequencePacketsAreCountedAndOnlyOnesAheadArrive) {
  RawHostedClient hosted;
  ASSERT_TRUE(hosted.connect()) << "the client never connected";
  MULTIPLAYERNETWORKWORKER& client = hosted.client;
  const int raw = hosted.raw;
  const std::pair<uint32_t, uint8_t> sent[] = {{0, 1}, {0, 2}, {4, 3}, {5, 4}, {1, 5}};
  for (const auto& [sequence, byte] : sent)
    ASSERT_TRUE(nettest::rawSendAll(raw, workerLineOf(NETWIREKINDEVENTS, sequence, {byte})));
  ASSERT_TRUE(nettest::rawSendAll(raw, workerLineOf(NETWIREKINDEVENTS, 6, {6})));
  for (const uint8_t byte : {uint8_t{1}, uint8_t{3}, uint8_t{4}, uint8_t{6}}) {
    SCOPED_TRACE(static_cast<int>(byte));
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nextMessage(client, message));
    EXPECT_EQ(message.kind, NETWIREKINDEVENTS);
    EXPECT_EQ(message.peer, -1);
    EXPECT_EQ(message.payload, std::vector<uint8_t>{byte});
  }
  EXPECT_EQ(client.sequenceErrors, 3);
  EXPECT_EQ(client.errors, 0);
}

TEST(ClientWorker, TalksToAHostWorkerBothWays) {
  const int64_t port = nettest::freePort();
  MULTIPLAYERNETWORKWORKER host, client;
  MULTIPLAYERNETWORKWORKERINITIALIZE(host);
  MULTIPLAYERNETWORKWORKERINITIALIZE(client);
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port));
  ASSERT_TRUE(nettest::waitFor([&] { return host.listening != 0; }));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", port));
  expectMessage(client, QUEUECONTROLPEERCONNECTED, -1);
  expectMessage(host, QUEUECONTROLPEERCONNECTED, 0);
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 0));
  EXPECT_FALSE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(client, 0));
  for (uint8_t round = 0; round < 5; ++round) {
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(client, NETWIREKINDCOMMAND, -1, {round}));
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nextMessage(host, message));
    EXPECT_EQ(message.kind, NETWIREKINDCOMMAND);
    EXPECT_EQ(message.peer, 0);
    EXPECT_EQ(message.payload, std::vector<uint8_t>{round});
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDEVENTS, -1, {static_cast<uint8_t>(round + 100)}));
    ASSERT_TRUE(nextMessage(client, message));
    EXPECT_EQ(message.kind, NETWIREKINDEVENTS);
    EXPECT_EQ(message.peer, -1);
    EXPECT_EQ(message.payload, std::vector<uint8_t>{static_cast<uint8_t>(round + 100)});
  }
  EXPECT_EQ(client.sent, 5);
  MULTIPLAYERNETWORKWORKERSTOP(host);
  expectMessage(client, QUEUECONTROLPEERDISCONNECTED, -1);
  EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(client), 0);
  MULTIPLAYERNETWORKWORKERSTOP(client);
}

TEST(ClientWorker, PreferredFileNumbersCycle) {
  MULTIPLAYERNETWORKWORKER worker;
  // Other tests of this program initialise workers too: find 200 first.
  for (int i = 0; i < 8 && worker.client.preferredFile != 200; ++i) MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
  ASSERT_EQ(worker.client.preferredFile, 200);
  for (int64_t expected : {201, 202, 203, 204, 205, 206, 207, 200}) {
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    EXPECT_EQ(worker.client.preferredFile, expected);
  }
}

// The frame loop asks a host worker for its connections straight after the
// start, while the worker thread opens the host state, and while it fails to
// open it on a port another listener holds; every answer is "none yet", and
// the state's lock stays the frame loop's to take throughout.
TEST(HostWorkerLife, QueriesWhileTheWorkerOpensOrFailsToOpenItsState) {
  const int64_t taken = nettest::freePort();
  MULTIPLAYERSESSION holder;
  MULTIPLAYERSESSIONINITIALIZE(holder);
  ASSERT_TRUE(MULTIPLAYERHOSTOPEN(holder, "127.0.0.1", taken));
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const bool opens = round % 2 == 0;
    MULTIPLAYERNETWORKWORKER host;
    MULTIPLAYERNETWORKWORKERINITIALIZE(host);
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", opens ? nettest::freePort() : taken));
    int64_t asked = 0, answeredSome = 0;
    ASSERT_TRUE(nettest::waitFor([&] {
      for (int i = 0; i < 64; ++i, ++asked) {
        answeredSome += MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host);
        answeredSome += MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, asked % MULTIPLAYERMAXPEERS) ? 1 : 0;
      }
      return opens ? host.listening != 0 : host.running == 0;
    }));
    EXPECT_GT(asked, 0);
    EXPECT_EQ(answeredSome, 0);
    EXPECT_EQ(host.listening != 0, opens);
    MULTIPLAYERNETWORKWORKERSTOP(host);
    EXPECT_EQ(MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host), 0);
  }
  MULTIPLAYERSESSIONCLOSE(holder);
}
