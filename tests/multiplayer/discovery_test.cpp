/*
 * Tests LAN host discovery in two layers: the byte codec for requests, advertisements and join
 * refusals, and the threaded scan that probes 254 addresses of a /24 network. The scan tests put
 * real listeners on loopback addresses, some answering as hosts and some silent or answering
 * wrongly, run a scan against them, then compare its result table with what was planted. An
 * observer records each probed address in a map shared with the scan through a mutex. Listeners
 * have to be up before a scan starts, and observer and clock source are global, so the fixture
 * resets both after each test.
 */
#include "multiplayer/discovery.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "common/netguard.h"
#include "multiplayer/netclock.h"
#include "multiplayer/wire.h"
#include "multiplayer/worker.h"
#include "nettest.h"

namespace {

// The version is fixed at 6, the one the codec accepts. Count and names go in unchecked, so a test
// can build an advertisement that the encoder must refuse.
MULTIPLAYERDISCOVERYADVERTISEMENT advertisementOf(int64_t count, std::string host, std::string map) {
  MULTIPLAYERDISCOVERYADVERTISEMENT advertisement;
  advertisement.version = 6;
  advertisement.count = count;
  advertisement.hostName = std::move(host);
  advertisement.mapName = std::move(map);
  return advertisement;
}

// Every probe's address, counted.
std::mutex probedLock;
// Shared by all tests in the process, so the fixture clears it in SetUp. Access during a scan goes
// through probedLock.
std::map<std::string, int> probed;
void countProbe(const std::string& address) {
  std::lock_guard<std::mutex> guard(probedLock);
  ++probed[address];
}

// A host worker answering with an advertisement on one loopback address.
struct Responder {
  MULTIPLAYERNETWORKWORKER worker;
  // Encodes before anything is started, so unusable fields fail without leaving a running worker.
  // The payload is set once the listener is up; a false return can come from encoding, starting,
  // listening or setting it.
  bool start(const std::string& address, int64_t port, int64_t slots, const std::string& map = "TRAINING") {
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    std::vector<uint8_t> payload;
    if (!MULTIPLAYERDISCOVERYENCODE(advertisementOf(slots, "host-" + address, map), payload)) return false;
    if (!MULTIPLAYERNETWORKWORKERSTARTHOST(worker, address, port)) return false;
    // The wait also ends when the worker stops running, so a failed bind is noticed at once
    // instead of at the timeout. The second test then tells the two outcomes apart.
    if (!nettest::waitFor("a responder's listener", [&] { return worker.listening != 0 || worker.running == 0; }) ||
        worker.listening == 0)
      return false;
    return MULTIPLAYERNETWORKWORKERSETDISCOVERYPAYLOAD(worker, payload);
  }
  // Takes messages until the worker has no more at this moment. A later call can return further
  // ones, so callers that expect a sequence must collect over several calls.
  std::vector<MULTIPLAYERQUEUEMESSAGE> drain() {
    std::vector<MULTIPLAYERQUEUEMESSAGE> messages;
    MULTIPLAYERQUEUEMESSAGE message;
    while (MULTIPLAYERNETWORKWORKERPOLL(worker, message)) messages.push_back(message);
    return messages;
  }
};

// A plain listener that answers each request line with a packet of the
// given kind (none: never answers).
class LineResponder {
 public:
  // The listener is opened before the thread starts because serve() polls it from its first pass.
  // If opening failed, poll() ignores the negative descriptor and just times out, so the thread
  // can still be stopped; ok() reports the failure to the test.
  LineResponder(const char* address, int64_t port, NETWIREKIND replyKind) : kind(replyKind) {
    listener = nettest::rawListen(address, port);
    thread = std::thread([this] { serve(); });
  }
  // Joining comes before closing: the thread appends to connections and uses the listener without
  // a lock, so both may be touched here only once it has ended.
  ~LineResponder() {
    stop = true;
    thread.join();
    for (int c : connections) ::close(c);
    ::close(listener);
  }
  bool ok() const { return listener >= 0; }

 private:
  void serve() {
    while (!stop) {
      pollfd waiting{listener, POLLIN, 0};
      // The 5 ms timeout bounds how long an idle thread takes to notice stop; a blocking accept()
      // would keep the destructor's join waiting.
      if (::poll(&waiting, 1, 5) <= 0) continue;
      const int connection = ::accept(listener, nullptr, nullptr);
      if (connection < 0) continue;
      connections.push_back(connection);
      // The connection stays open and unread, so the prober sees a successful connect and then has
      // to wait out its whole reply time.
      if (kind == NETWIREKINDNONE) continue;
      std::string line;
      // Each recv() gives up after half a second, so a peer that connects and sends nothing cannot
      // hold the thread for good.
      timeval limit{0, 500000};
      ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      // Starts as something other than a line end, so a connection closed without a byte leaves
      // the loop with c still 0 and is skipped below.
      char c = 0;
      while (::recv(connection, &c, 1, 0) == 1 && c != '\n') line.push_back(c);
      if (c != '\n') continue;  // the reachability test's bare connection
      std::vector<uint8_t> payload;
      EXPECT_TRUE(MULTIPLAYERDISCOVERYENCODE(advertisementOf(4, "other", "KIND"), payload));
      // The payload is a valid advertisement with 4 slots, so the packet kind is the one thing
      // that can make a scan reject this reply.
      nettest::rawSendAll(connection, nettest::packetLine(kind, 0, payload) + "\r\n");
    }
  }
  NETWIREKIND kind;
  int listener = -1;
  // Written by the destroying thread and read by the serving one, hence atomic.
  std::atomic<bool> stop{false};
  std::vector<int> connections;
  std::thread thread;
};

// Gives each test an initialized scan and an empty probe count. Its helpers run a scan to its end,
// list the addresses found and check the probe counts.
class Scan : public ::testing::Test {
 protected:
  void SetUp() override {
    probed.clear();
    // Installed before any scan starts, so the first probe is counted too.
    MULTIPLAYERDISCOVERYSETPROBEOBSERVER(countProbe);
    MULTIPLAYERDISCOVERYINITIALIZE(scan);
  }
  // Runs after a failed ASSERT as well. The scan is stopped before the observer and clock are
  // taken away, because a scan still under way may be using both.
  void TearDown() override {
    MULTIPLAYERDISCOVERYSCANSTOP(scan);
    MULTIPLAYERDISCOVERYSETPROBEOBSERVER(nullptr);
    MULTIPLAYERSETCLOCKSOURCE(nullptr);
  }
  // False means either a refused start or a timeout; the timeout alone records a failure here, so
  // callers wrap the call in ASSERT_TRUE.
  bool runToCompletion(const std::string& network, int64_t port) {
    if (!MULTIPLAYERDISCOVERYSCANSTART(scan, network, port)) return false;
    // The scan's own worst case: every thread's share of the 254 probes
    // each waiting out its reach, connect and reply, with the safety time
    // on top.
    const auto probe = std::chrono::milliseconds(MULTIPLAYERDISCOVERYREACHMS + MULTIPLAYERDISCOVERYCONNECTMS +
                                                 static_cast<int64_t>(MULTIPLAYERDISCOVERYREPLYSECONDS * 1000));
    // With 16 threads, 254 / 16 is 15 in integer division, which covers 240 probes. The + 1 allows
    // for the 16th probe that 14 of the threads still have to make.
    const auto limit = probe * (254 / MULTIPLAYERDISCOVERYTHREADS + 1) + nettest::SAFETY;
    if (nettest::waitWithin(limit, [&] { return MULTIPLAYERDISCOVERYSCANCOMPLETE(scan); }, std::chrono::milliseconds(5)))
      return true;
    ADD_FAILURE() << "gave up waiting for the scan of " << network << " to complete";
    return false;
  }
  // Keeps the order of the result table. Tests that expect several hosts must not rely on that
  // order, since the probes run on several threads.
  std::vector<std::string> resultAddresses() {
    std::vector<std::string> addresses;
    for (int64_t i = 0; i < MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan); ++i) {
      MULTIPLAYERDISCOVERYRESULT result;
      EXPECT_TRUE(MULTIPLAYERDISCOVERYSCANGETRESULT(scan, i, result));
      addresses.push_back(result.address);
    }
    return addresses;
  }
  // Every host number of the prefix probed exactly once, .0 and .255 never.
  void expectEachProbedOnce(const std::string& prefix) {
    std::lock_guard<std::mutex> guard(probedLock);
    // The size has to be checked before the loop: operator[] inserts a zero entry for a missing
    // address, which would hide a short map. The same insertion makes a missing address fail as 0
    // against 1.
    EXPECT_EQ(probed.size(), 254u);
    for (int host = 1; host <= 254; ++host) EXPECT_EQ(probed[prefix + std::to_string(host)], 1) << host;
    // count() looks without inserting, so these checks leave the map as it was.
    EXPECT_EQ(probed.count(prefix + "0"), 0u);
    EXPECT_EQ(probed.count(prefix + "255"), 0u);
  }
  MULTIPLAYERDISCOVERYSCAN scan;
};

}  // namespace

// Pins the wire layout: a two-byte version with the low byte first, a count byte, two length
// bytes, then both names without terminators.
TEST(DiscoveryCodec, EncodesAndDecodes) {
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYENCODE(advertisementOf(8, "BRIDGE", "TRAINING"), payload));
  // Five header bytes, 6 for BRIDGE and 8 for TRAINING make 19.
  EXPECT_EQ(payload.size(), 19u);
  EXPECT_EQ(std::vector<uint8_t>(payload.begin(), payload.begin() + 5), (std::vector<uint8_t>{6, 0, 8, 6, 8}));
  MULTIPLAYERDISCOVERYADVERTISEMENT back;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYDECODE(payload, back));
  EXPECT_EQ(back.version, 6);
  EXPECT_EQ(back.count, 8);
  EXPECT_EQ(back.hostName, "BRIDGE");
  EXPECT_EQ(back.mapName, "TRAINING");
  // The vector still holds the 19-byte advertisement, so this also shows that the request replaces
  // old content instead of being appended. A request is the version followed by three zero bytes.
  MULTIPLAYERDISCOVERYENCODEREQUEST(payload);
  EXPECT_EQ(payload, (std::vector<uint8_t>{6, 0, 0, 0, 0}));
  // Positions count from 1 and the low byte comes first: 6 + 1 * 256 = 262.
  EXPECT_EQ(MULTIPLAYERDISCOVERYREADU16({6, 1}, 1), 262);
  // The second byte is absent, and the reader answers 0 rather than reading past the end.
  EXPECT_EQ(MULTIPLAYERDISCOVERYREADU16({6}, 1), 0);
}

// Each row breaks one rule and keeps the other fields valid, so a refusal can be traced to that
// rule.
TEST(DiscoveryCodec, RefusesBadAdvertisements) {
  struct Case { const char* what; MULTIPLAYERDISCOVERYADVERTISEMENT advertisement; };
  MULTIPLAYERDISCOVERYADVERTISEMENT version5 = advertisementOf(1, "a", "b");
  version5.version = 5;
  const Case cases[] = {
      {"version 5", version5},
      {"count 9", advertisementOf(9, "a", "b")},
      {"count -1", advertisementOf(-1, "a", "b")},
      {"65-character name", advertisementOf(1, std::string(65, 'x'), "b")},
      {"control character", advertisementOf(1, "a\tb", "b")},
      {"byte above 126", advertisementOf(1, "a", "caf\xE9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with one byte so that the check below proves a refusal empties the output.
    std::vector<uint8_t> payload = {1};
    EXPECT_FALSE(MULTIPLAYERDISCOVERYENCODE(c.advertisement, payload));
    EXPECT_TRUE(payload.empty());
  }
  std::vector<uint8_t> sixtyFour;
  // The accepted extremes together: count 0, names of 64 characters, and the characters 126 and 32
  // that bound the allowed range. The size is 5 + 64 + 64 = 133.
  EXPECT_TRUE(MULTIPLAYERDISCOVERYENCODE(advertisementOf(0, std::string(64, '~'), std::string(64, ' ')), sixtyFour));
  EXPECT_EQ(sixtyFour.size(), 133u);
  // Both names at their limit read back whole.
  MULTIPLAYERDISCOVERYADVERTISEMENT back;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYDECODE(sixtyFour, back));
  EXPECT_EQ(back.hostName, std::string(64, '~'));
  EXPECT_EQ(back.mapName, std::string(64, ' '));
}

TEST(DiscoveryCodec, DecoderRefusesHostileBytes) {
  struct Case { const char* what; std::vector<uint8_t> payload; };
  // Resized to 70 bytes, which is 5 + 65, so the length field agrees with the payload and only the
  // 64-character limit can refuse it. The map name row below is built the same way.
  std::vector<uint8_t> longName = {6, 0, 1, 65, 0};
  longName.resize(70, 'a');
  std::vector<uint8_t> longMap = {6, 0, 1, 0, 65};
  longMap.resize(70, 'a');
  // The two length rows miss by one byte each way: the first header calls for 5 + 2 = 7 bytes and
  // gets 6, the second calls for 6 and gets 7. The bytes 31 and 127 lie just outside the printable
  // range.
  const Case cases[] = {
      {"4 bytes", {6, 0, 0, 0}},
      {"version 5", {5, 0, 1, 0, 0}},
      {"count 9", {6, 0, 9, 0, 0}},
      {"name length 65", longName},
      {"map name length 65", longMap},
      {"length field longer than the payload", {6, 0, 1, 2, 0, 'a'}},
      {"length field shorter than the payload", {6, 0, 1, 1, 0, 'a', 'b'}},
      {"name byte 31", {6, 0, 1, 1, 0, 31}},
      {"name byte 127", {6, 0, 1, 0, 1, 127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled with valid values beforehand, so the zeros and empty names below show that a failed
    // decode clears its output.
    MULTIPLAYERDISCOVERYADVERTISEMENT out = advertisementOf(3, "x", "y");
    EXPECT_FALSE(MULTIPLAYERDISCOVERYDECODE(c.payload, out));
    EXPECT_EQ(out.version, 0);
    EXPECT_EQ(out.count, 0);
    EXPECT_TRUE(out.hostName.empty());
    EXPECT_TRUE(out.mapName.empty());
  }
}

// A host's refusal of a join: its form, what it can carry, and that neither
// the scan's request nor an advertisement reads as one.
TEST(DiscoveryCodec, JoinRefusal) {
  struct Case {
    const char* what;
    std::string reason;
    bool encodes;
  };
  // The reason follows the limits of the names, 64 printable characters, but unlike a name it must
  // not be empty.
  const Case cases[] = {
      {"the running match", "A match is already running on this host.", true},
      {"one character", "x", true},
      {"64 characters", std::string(64, '~'), true},
      {"65 characters", std::string(65, '~'), false},
      {"empty", "", false},
      {"a line end", "a\nb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> payload = {1};
    EXPECT_EQ(MULTIPLAYERDISCOVERYENCODEREFUSAL(c.reason, payload), c.encodes);
    if (!c.encodes) {
      EXPECT_TRUE(payload.empty());
      continue;
    }
    // The refusal is plain text with no length field: the word, one space, then the reason up to
    // the end of the payload.
    EXPECT_EQ(std::string(payload.begin(), payload.end()), "refused " + c.reason);
    std::string back = "stale";
    ASSERT_TRUE(MULTIPLAYERDISCOVERYDECODEREFUSAL(payload, back));
    EXPECT_EQ(back, c.reason);
    EXPECT_FALSE(MULTIPLAYERDISCOVERYISREQUEST(payload));
  }
  std::vector<uint8_t> request;
  MULTIPLAYERDISCOVERYENCODEREQUEST(request);
  EXPECT_TRUE(MULTIPLAYERDISCOVERYISREQUEST(request));
  std::vector<uint8_t> advertisement;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYENCODE(advertisementOf(8, "BRIDGE", "TRAINING"), advertisement));
  EXPECT_FALSE(MULTIPLAYERDISCOVERYISREQUEST(advertisement));
  const auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  // Near misses of the text form: no reason after the space, no space, a capital letter, the
  // control byte 127, and a reason one character too long.
  const std::vector<uint8_t> notRefusals[] = {request, advertisement, bytes("refused "), bytes("refused"),
                                              bytes("Refused x"), bytes("refused \x7f"),
                                              bytes("refused " + std::string(65, 'a'))};
  for (const auto& payload : notRefusals) {
    // Unlike the advertisement decoder, this one leaves its output untouched on failure, so a
    // caller must go by the return value.
    std::string reason = "kept";
    EXPECT_FALSE(MULTIPLAYERDISCOVERYDECODEREFUSAL(payload, reason));
    EXPECT_EQ(reason, "kept");
  }
}

// The network is matched as text: the prefix is copied as written, so 010 keeps its zero, and the
// ending must be exactly .0/24. A trailing space, a doubled zero or 024 is refused.
TEST(DiscoveryNetwork, OnlyASlash24NetworkGivesAPrefix) {
  struct Case { const char* network; const char* prefix; };
  const Case cases[] = {
      {"192.168.1.0/24", "192.168.1."}, {"127.0.7.0/24", "127.0.7."},  {"010.1.1.0/24", "010.1.1."},
      {"192.168.1.5/24", ""},           {"192.168.1.0/16", ""},        {"192.168.1.0", ""},
      {"192.168.1.0/24 ", ""},          {"192.168.1.00/24", ""},       {"192.168.1.0/024", ""},
      {"/24", ""},                      {"1.2.3.0/24/24", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network);
    // A refused network must clear this. An empty expected prefix in a row also stands for an
    // expected return of false.
    std::string prefix = "x";
    EXPECT_EQ(MULTIPLAYERDISCOVERYCIDRPREFIX(c.network, prefix), c.prefix[0] != 0);
    EXPECT_EQ(prefix, c.prefix);
  }
  EXPECT_EQ(MULTIPLAYERDISCOVERYMAKEADDRESS("127.0.7.", 254), "127.0.7.254");
}

// A scan that was only initialized counts as complete, so a caller can poll it without first
// knowing whether one was started.
TEST_F(Scan, CompleteBeforeAnyStart) {
  EXPECT_TRUE(MULTIPLAYERDISCOVERYSCANCOMPLETE(scan));
  EXPECT_FALSE(MULTIPLAYERDISCOVERYSCANCANCEL(scan));  // no lock yet
  EXPECT_EQ(MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan), 0);
  MULTIPLAYERDISCOVERYRESULT result;
  EXPECT_FALSE(MULTIPLAYERDISCOVERYSCANGETRESULT(scan, 0, result));
}

// 127.0.0.1 is reachable without a probe and every other 127.0.0.x is not:
// one real connection, which the host sees as a short-lived peer.
TEST_F(Scan, OwnLoopbackNetworkMakesOneRealConnection) {
  const int64_t port = nettest::freePort();
  Responder host;
  ASSERT_TRUE(host.start("127.0.0.1", port, 3));
  ASSERT_TRUE(runToCompletion("127.0.0.0/24", port));
  // All 16 threads were created and have finished. The shared counter stands at 255, one past the
  // last host number, 254, so no number was left to hand out.
  EXPECT_EQ(scan.created, 16);
  EXPECT_EQ(scan.finished, 16);
  EXPECT_EQ(scan.nextHost, 255);
  expectEachProbedOnce("127.0.0.");
  ASSERT_EQ(MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan), 1);
  MULTIPLAYERDISCOVERYRESULT result;
  ASSERT_TRUE(MULTIPLAYERDISCOVERYSCANGETRESULT(scan, 0, result));
  EXPECT_EQ(result.address, "127.0.0.1");
  EXPECT_EQ(result.advertisement.count, 3);
  EXPECT_EQ(result.advertisement.hostName, "host-127.0.0.1");
  EXPECT_EQ(result.advertisement.mapName, "TRAINING");
  // What the host's frame loop receives for one probe: connect, the request, disconnect.
  std::vector<MULTIPLAYERQUEUEMESSAGE> trace;
  // Messages arrive over time, so each pass adds what has come to the trace until the disconnect
  // closes it. The size check afterwards would reveal an extra connection recorded in the
  // meantime.
  ASSERT_TRUE(nettest::waitFor([&] {
    for (const MULTIPLAYERQUEUEMESSAGE& m : host.drain()) trace.push_back(m);
    return !trace.empty() && trace.back().kind == QUEUECONTROLPEERDISCONNECTED;
  }));
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0].kind, QUEUECONTROLPEERCONNECTED);
  EXPECT_EQ(trace[1].kind, NETWIREKINDDISCOVERY);
  EXPECT_EQ(trace[1].payload, (std::vector<uint8_t>{6, 0, 0, 0, 0}));
  EXPECT_EQ(trace[2].kind, QUEUECONTROLPEERDISCONNECTED);
  // One peer index through all three messages shows that they belong to the same connection.
  EXPECT_EQ(trace[0].peer, trace[1].peer);
  EXPECT_EQ(trace[1].peer, trace[2].peer);
  MULTIPLAYERDISCOVERYSCANSTOP(scan);
  EXPECT_TRUE(MULTIPLAYERDISCOVERYSCANCOMPLETE(scan));
  EXPECT_EQ(MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan), 1);  // readable after stop
  ASSERT_TRUE(MULTIPLAYERDISCOVERYSCANGETRESULT(scan, 0, result));
  EXPECT_EQ(result.address, "127.0.0.1");
}

// On another loopback /24 every address is probed like a real one: the
// reachability test's bare connection comes before the probe's own.
TEST_F(Scan, ProbeOfAnotherLoopbackAddressConnectsTwice) {
  const int64_t port = nettest::freePort();
  Responder host;
  ASSERT_TRUE(host.start("127.0.9.7", port, 1));
  ASSERT_TRUE(runToCompletion("127.0.9.0/24", port));
  EXPECT_EQ(resultAddresses(), std::vector<std::string>{"127.0.9.7"});
  // Grouped by peer because messages of the two connections may interleave in the queue, while the
  // order within one connection is fixed.
  std::map<int64_t, std::vector<NETWIREKIND>> byPeer;
  int64_t disconnects = 0;
  ASSERT_TRUE(nettest::waitFor([&] {
    for (const MULTIPLAYERQUEUEMESSAGE& m : host.drain()) {
      byPeer[m.peer].push_back(m.kind);
      disconnects += m.kind == QUEUECONTROLPEERDISCONNECTED ? 1 : 0;
    }
    // Each connection ends in one disconnect, so two of them mean that both have been seen whole.
    return disconnects == 2;
  }));
  // Two connections (their slots may coincide): one bare, one with the request.
  std::vector<NETWIREKIND> all;
  for (auto& [peer, kinds] : byPeer) {
    ASSERT_GE(peer, 0);
    all.insert(all.end(), kinds.begin(), kinds.end());
  }
  const std::vector<NETWIREKIND> bare = {QUEUECONTROLPEERCONNECTED, QUEUECONTROLPEERDISCONNECTED};
  const std::vector<NETWIREKIND> withRequest = {QUEUECONTROLPEERCONNECTED, NETWIREKINDDISCOVERY,
                                                QUEUECONTROLPEERDISCONNECTED};
  std::vector<NETWIREKIND> expected = bare;
  expected.insert(expected.end(), withRequest.begin(), withRequest.end());
  // A single index means the second connection reused the slot the first had freed. They cannot
  // have overlapped, so the five messages must be the bare pair followed by the three with the
  // request.
  if (byPeer.size() == 1) {
    EXPECT_EQ(all, expected);
  } else {
    ASSERT_EQ(byPeer.size(), 2u);
    const auto& first = byPeer.begin()->second;
    const auto& second = std::next(byPeer.begin())->second;
    // The map is ordered by peer index, not by time, so either index may hold the bare connection.
    EXPECT_TRUE((first == bare && second == withRequest) || (first == withRequest && second == bare));
  }
}

// One host more than the result table holds: the surplus one has to be dropped without spoiling
// the 32 listed or stopping the probes.
TEST_F(Scan, ThirtyThreeRespondersGiveThirtyTwoResults) {
  const int64_t port = nettest::freePort();
  std::vector<std::unique_ptr<Responder>> responders;
  std::vector<std::string> addresses;
  for (int i = 0; i < 33; ++i) {
    const std::string address = "127.0.7." + std::to_string(3 + i * 7);  // 3, 10, ..., 227
    responders.push_back(std::make_unique<Responder>());
    // Slots run from 1 to 8 and start over, within the encoder's limit and never 0, because a host
    // without a free slot would not be listed.
    ASSERT_TRUE(responders.back()->start(address, port, 1 + i % 8)) << address;
    addresses.push_back(address);
  }
  // On a machine busy with other tests a responder can miss the scan's
  // quarter-second reply window, so the scan runs again, at most three
  // times, until its table is full; no scan may ever list more than 32.
  std::vector<std::string> found;
  for (int scans = 0; scans < 3 && found.size() < 32u; ++scans) {
    {
      // Counts start afresh for each pass, as the check below expects one probe per address. The
      // inner block releases the lock before the scan starts; its probes take the same lock and
      // would otherwise never get on.
      std::lock_guard<std::mutex> guard(probedLock);
      probed.clear();
    }
    ASSERT_TRUE(runToCompletion("127.0.7.0/24", port));
    expectEachProbedOnce("127.0.7.");
    found = resultAddresses();
    ASSERT_LE(found.size(), 32u);
  }
  EXPECT_EQ(found.size(), 32u);
  for (const std::string& address : found)
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), address), addresses.end()) << address;
  // Sorted in a copy because std::unique finds equal neighbours only.
  std::vector<std::string> sorted = found;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());  // each host once
}

// Silent and refusing addresses end within their bounds; replies that are
// not a usable advertisement are skipped.
TEST_F(Scan, ProbesSkipWhatIsNotAHost) {
  const int64_t port = nettest::freePort();
  Responder listed, full;
  ASSERT_TRUE(listed.start("127.0.8.9", port, 2));
  ASSERT_TRUE(full.start("127.0.8.7", port, 0));  // offers no slot
  // The first accepts and never answers; the second sends a well-formed advertisement under the
  // lobby kind.
  LineResponder silent("127.0.8.5", port, NETWIREKINDNONE), otherKind("127.0.8.8", port, NETWIREKINDLOBBY);
  ASSERT_TRUE(silent.ok());
  ASSERT_TRUE(otherKind.ok());
  // A listener whose accept queue is full: its connects go unanswered.
  const int clogged = nettest::rawListen("127.0.8.6", port, 0);
  ASSERT_GE(clogged, 0);
  std::vector<int> clogs;
  // These connects are never accepted and use up the room in the queue, so the scan's own connect
  // has to run into its time limit.
  for (int i = 0; i < 2; ++i) clogs.push_back(nettest::rawConnectStart("127.0.8.6", port));
  ASSERT_TRUE(runToCompletion("127.0.8.0/24", port));
  expectEachProbedOnce("127.0.8.");
  // Of the five addresses set up, .5 is silent, .6 clogged, .7 without a slot and .8 of the wrong
  // kind; .9 alone is listed.
  EXPECT_EQ(resultAddresses(), std::vector<std::string>{"127.0.8.9"});
  for (int c : clogs) ::close(c);
  ::close(clogged);
}

TEST_F(Scan, CancelKeepsWhatWasFound) {
  const int64_t port = nettest::freePort();
  Responder host;
  ASSERT_TRUE(host.start("127.0.10.2", port, 5));
  // Silent addresses keep the scan busy long after the host has answered.
  std::vector<std::unique_ptr<LineResponder>> silent;
  // 181 silent addresses at a quarter second each, shared by 16 threads, take about 2.8 seconds,
  // which leaves ample time to cancel after the host at .2 is found.
  for (int i = 20; i <= 200; ++i) {
    silent.push_back(std::make_unique<LineResponder>(("127.0.10." + std::to_string(i)).c_str(), port, NETWIREKINDNONE));
    ASSERT_TRUE(silent.back()->ok());
  }
  ASSERT_TRUE(MULTIPLAYERDISCOVERYSCANSTART(scan, "127.0.10.0/24", port));
  ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan) == 1; }));
  EXPECT_TRUE(MULTIPLAYERDISCOVERYSCANCANCEL(scan));
  // Cancelling only asks the threads to end; results and probe count are read once they have.
  ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERDISCOVERYSCANCOMPLETE(scan); }));
  EXPECT_EQ(resultAddresses(), std::vector<std::string>{"127.0.10.2"});
  std::lock_guard<std::mutex> guard(probedLock);
  // Fewer than 254 probes prove that the scan was cut short and did not simply run to its end.
  EXPECT_LT(probed.size(), 254u);
}

TEST_F(Scan, RefusedStartsKeepEarlierResults) {
  const int64_t port = nettest::freePort();
  Responder host;
  ASSERT_TRUE(host.start("127.0.0.1", port, 2));
  ASSERT_TRUE(runToCompletion("127.0.0.0/24", port));
  ASSERT_EQ(MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan), 1);
  ASSERT_TRUE(NETGUARDLOOPBACKONLY());  // the test programs' start-up turned it on
  struct Case { const char* network; int64_t port; };
  // The last two rows have a well-formed network and a valid port, so it is the loopback-only
  // guard that refuses them. That is why the guard is asserted above.
  const Case cases[] = {
      {"127.0.0.5/24", port}, {"127.0.0.0/16", port}, {"127.0.0.0", port}, {"127.0.0.0/24", 0},
      {"127.0.0.0/24", 65536}, {"192.168.1.0/24", port}, {"10.0.0.0/24", port},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network);
    EXPECT_FALSE(MULTIPLAYERDISCOVERYSCANSTART(scan, c.network, c.port));
    EXPECT_EQ(scan.running, 0);
    EXPECT_TRUE(MULTIPLAYERDISCOVERYSCANCOMPLETE(scan));
    // A refused start must not have touched the table: it still holds the one host of the
    // completed scan.
    EXPECT_EQ(MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan), 1);
    MULTIPLAYERDISCOVERYRESULT result;
    ASSERT_TRUE(MULTIPLAYERDISCOVERYSCANGETRESULT(scan, 0, result));
    EXPECT_EQ(result.address, "127.0.0.1");
  }
  // The ports at both ends of the range do start a scan (nobody answers there).
  for (const int64_t edge : {int64_t{1}, int64_t{65535}}) {
    SCOPED_TRACE(edge);
    EXPECT_TRUE(runToCompletion("127.0.0.0/24", edge));
    EXPECT_EQ(scan.port, edge);
  }
}

// The reply wait is measured in seconds since midnight: a probe that
// starts just before midnight still ends after its 0.25 s.
namespace {
// Set by the test before it installs nearMidnight, which measures from it.
std::chrono::steady_clock::time_point clockStart;
// Runs at real speed from 86399.9 and wraps after 0.1 s: 0.05 s in it gives 86399.95, 0.2 s in it
// gives 0.1.
double nearMidnight() {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
  return std::fmod(86399.9 + elapsed, 86400.0);
}
}  // namespace

// The silent address is among the first probed, so its wait spans the wrap. A plain subtraction
// would give 0.1 - 86399.9 = -86399.8 after 0.2 s and not reach 0.25, and the scan would hang. The
// host at .200 shows that later probes still work.
TEST_F(Scan, ReplyWaitCrossesMidnight) {
  const int64_t port = nettest::freePort();
  LineResponder silent("127.0.11.4", port, NETWIREKINDNONE);
  ASSERT_TRUE(silent.ok());
  Responder host;
  ASSERT_TRUE(host.start("127.0.11.200", port, 1));
  clockStart = std::chrono::steady_clock::now();
  MULTIPLAYERSETCLOCKSOURCE(nearMidnight);
  ASSERT_TRUE(runToCompletion("127.0.11.0/24", port));
  EXPECT_EQ(resultAddresses(), std::vector<std::string>{"127.0.11.200"});
}

// Any other address is probed: a refused connection is no host, a listener is.
TEST(DiscoveryNetwork, AProbedAddressIsReachableOnlyWhereSomeoneListens) {
  // The port is chosen free on this very address, so the first check meets a refusal and the
  // listener is all that changes before the second.
  const int64_t port = nettest::freePort("127.0.12.9");
  ASSERT_GT(port, 0);
  EXPECT_FALSE(MULTIPLAYERDISCOVERYADDRESSREACHABLE("127.0.12.9", port));
  const int listener = nettest::rawListen("127.0.12.9", port);
  ASSERT_GE(listener, 0);
  EXPECT_TRUE(MULTIPLAYERDISCOVERYADDRESSREACHABLE("127.0.12.9", port));
  ::close(listener);
}

TEST(DiscoveryNetwork, OwnLoopbackAddressIsReachableOnEveryPort) {
  // 127.0.0.x answers without a probe, so the port range alone decides.
  struct Case { const char* address; int64_t port; bool reachable; };
  // Port 1 to 65535 is the accepted range, tested at both ends and just outside. The two rows for
  // other addresses use a valid port, so there the address decides.
  const Case cases[] = {
      {"127.0.0.1", 1, true},      {"127.0.0.1", 65535, true}, {"127.0.0.1", 0, false},
      {"127.0.0.1", 65536, false}, {"127.0.0.2", 1, false},    {"127.0.0.256", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + ":" + std::to_string(c.port));
    EXPECT_EQ(MULTIPLAYERDISCOVERYADDRESSREACHABLE(c.address, c.port), c.reachable);
  }
}
