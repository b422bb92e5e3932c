// A real host's lobby on 127.0.0.1 against peers that do not behave: port
// checks that connect and close at once, connections that never say a word,
// a lobby whose seats are all taken, and a joined player that stops reading
// while it floods the host. The host is the game's own program (lobbypeer
// lobby-host), the player who then joins another (lobbypeer knock); the
// misbehaving peers are plain sockets of this test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "multiplayer/lobby.h"
#include "multiplayer/nettest.h"
#include "multiplayer/wire.h"
#include "support/childprocess.h"
#include "support/scratch.h"

namespace {

using Peer = childprocess::Peer;

// A wait fails once no program has printed for STRAINQUIET (the host's hello
// limit of 5 s passes in silence), until a program's first line for
// STRAINSTARTQUIET (a sanitized start on a busy machine is slow), and for
// any step after STRAINLIMIT.
constexpr std::chrono::seconds STRAINQUIET{12};
constexpr std::chrono::seconds STRAINSTARTQUIET{60};
constexpr std::chrono::seconds STRAINLIMIT{60};


const std::string STRAINJOIN = "discovery host=Vardane Command slots=8";

// A plain connection that speaks the wire by hand, or not at all.
struct StrainPeer {
  int descriptor = -1;
  uint32_t sequence = 0;
  explicit StrainPeer(int64_t port) : descriptor(nettest::rawConnect("127.0.0.1", port)) {}
  // With a receive buffer of `bytes`, set before it connects so that the
  // window it offers the host is that small from the start.
  StrainPeer(int64_t port, int bytes) {
    descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &where.sin_addr);
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
      ::close(descriptor);
      descriptor = -1;
    }
  }
  StrainPeer(const StrainPeer&) = delete;
  StrainPeer& operator=(const StrainPeer&) = delete;
  ~StrainPeer() {
    if (descriptor >= 0) ::close(descriptor);
  }
  bool send(int64_t kind, const std::vector<uint8_t>& payload) {
    return nettest::rawSendAll(descriptor, nettest::packetLine(kind, sequence++, payload) + "\r\n");
  }
  bool join() { return send(NETWIREKINDDISCOVERY, std::vector<uint8_t>(STRAINJOIN.begin(), STRAINJOIN.end())); }
};

// The next packet of `kind` a plain peer reads, passing over keep-alives
// and every other kind; false when none came within the safety time.
bool readPacketOf(int descriptor, int64_t kind, NETWIREPACKET& packet) {
  std::string line;
  while (nettest::rawReadContentLine(descriptor, line)) {
    std::vector<uint8_t> bytes;
    if (MULTIPLAYERHEXDECODE(line, bytes) && NETWIREDECODE(bytes, packet) && packet.kind == kind) return true;
  }
  return false;
}

// A joined player's program gone wrong: from a thread of its own it sends
// one unchanged copy of its lobby (itself ready) over and over, as fast as
// the host's window takes it, and reads what the host sends, counting the
// lobby copies among it.
struct Flooder {
  StrainPeer peer;
  std::vector<uint8_t> copy;
  std::atomic<bool> stop{false};
  std::atomic<int64_t> copies{0};
  std::atomic<int64_t> lobbies{0};
  std::thread thread;
  explicit Flooder(int64_t port) : peer(port) {}
  ~Flooder() { end(); }
  // Its own copy of the host's lobby, ready in `slot`: false when none came.
  bool readyCopy(int64_t slot) {
    NETWIREPACKET packet;
    MULTIPLAYERLOBBYSTATE lobby;
    if (!readPacketOf(peer.descriptor, NETWIREKINDLOBBY, packet) || !MULTIPLAYERLOBBYDECODE(packet.payload, lobby) ||
        !MULTIPLAYERLOBBYSETSLOT(lobby, slot, MULTIPLAYERLOBBYHUMAN, lobby.SLOTTEAM[slot], -1, -1, 0))
      return false;
    return MULTIPLAYERLOBBYENCODE(lobby, copy) && peer.send(NETWIREKINDLOBBY, copy);
  }
  void flood() {
    thread = std::thread([this] {
      std::string pending, heard;
      char bytes[65536];
      while (!stop.load()) {
        for (ssize_t got; (got = ::recv(peer.descriptor, bytes, sizeof bytes, MSG_DONTWAIT)) > 0;) {
          heard.append(bytes, static_cast<size_t>(got));
          for (size_t end; (end = heard.find('\n')) != std::string::npos; heard.erase(0, end + 1)) {
            std::vector<uint8_t> raw;
            NETWIREPACKET packet;
            std::string line = heard.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (MULTIPLAYERHEXDECODE(line, raw) && NETWIREDECODE(raw, packet) && packet.kind == NETWIREKINDLOBBY)
              lobbies.fetch_add(1);
          }
        }
        if (pending.empty())
          for (int i = 0; i < 50; ++i) pending += nettest::packetLine(NETWIREKINDLOBBY, peer.sequence++, copy) + "\r\n";
        const ssize_t wrote = ::send(peer.descriptor, pending.data(), pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (wrote > 0) pending.erase(0, static_cast<size_t>(wrote));
        if (pending.empty()) copies.fetch_add(50);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  void end() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

class HostStrain : public ScratchTest {
 protected:
  int64_t port = nettest::freePort();
  Peer host, player;

  void TearDown() override {
    childprocess::endAll({&host, &player});
    ScratchTest::TearDown();
  }
  ::testing::AssertionResult runUntil(const std::string& what, const std::function<bool()>& done) {
    const std::string failure = childprocess::awaitLines({&host, &player}, what, done, STRAINQUIET, STRAINLIMIT, STRAINSTARTQUIET);
    if (failure.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failure;
  }
  bool run(Peer& peer, const std::vector<std::string>& arguments) {
    return childprocess::start(peer, VARDANE_LOBBYPEER, arguments);
  }
  void startHost() {
    ASSERT_TRUE(run(host, {"lobby-host", std::to_string(port)}));
    ASSERT_TRUE(runUntil("the host to listen", [&] { return childprocess::hasLine(host, "hosting") || host.exited; }));
    ASSERT_TRUE(childprocess::hasLine(host, "hosting")) << childprocess::lineStarting(host, "lobby host failed");
  }
  // A real player's program joins; true once it says how that went.
  ::testing::AssertionResult knock() {
    if (!run(player, {"knock", std::to_string(port)})) return ::testing::AssertionFailure() << "no player program";
    return runUntil("the joining player to be seated or turned away", [&] {
      return childprocess::hasLine(player, "seated ") || childprocess::hasLine(player, "offline ") || player.exited;
    });
  }
};

}  // namespace

// Seven port checks, one after the other, each connecting and closing at
// once; then a real player joins and takes the first slot.
TEST_F(HostStrain, SevenPortChecksThenARealJoin) {
  startHost();
  for (int check = 0; check < 7; ++check) {
    StrainPeer passer(port);
    ASSERT_GE(passer.descriptor, 0) << "port check " << check;
  }
  ASSERT_TRUE(knock());
  EXPECT_EQ(childprocess::lineStarting(player, "seated "), "seated 1") << childprocess::lineStarting(player, "offline ");
  ASSERT_TRUE(runUntil("the host to seat the player", [&] { return childprocess::hasLine(host, "seated ") || host.exited; }));
  EXPECT_EQ(childprocess::lineStarting(host, "seated "), "seated 1");
  EXPECT_FALSE(childprocess::hasLine(host, "status A player disconnected.")) << "a port check was taken for a player";
}

// Eight connections that never send a byte take every seat the host has, for
// the hello limit only: then they are closed, the host is told, and a player
// waiting behind them is seated.
TEST_F(HostStrain, IdleConnectionsAreClosedAndThePlayerBehindThemIsSeated) {
  startHost();
  std::vector<std::unique_ptr<StrainPeer>> idle;
  for (int i = 0; i < 8; ++i) {
    idle.push_back(std::make_unique<StrainPeer>(port));
    ASSERT_GE(idle.back()->descriptor, 0);
  }
  ASSERT_TRUE(knock());
  EXPECT_EQ(childprocess::lineStarting(player, "seated "), "seated 1") << childprocess::lineStarting(player, "offline ");
  EXPECT_TRUE(childprocess::hasLine(host, "status A connection that never asked to join was closed."));
  // Every idle connection was closed by the host: past the keep-alives it
  // was sent, its end.
  for (size_t i = 0; i < idle.size(); ++i) {
    char byte = 0;
    ssize_t got = 1;
    for (int bytes = 0; bytes < 4096 && got == 1; ++bytes) got = nettest::rawReadByte(idle[i]->descriptor, byte);
    EXPECT_EQ(got, 0) << "idle connection " << i << " is still open";
  }
}

// Seven joined players fill the lobby; the eighth is told why it cannot
// join, and the host's status keeps what it refused.
TEST_F(HostStrain, APlayerTurnedAwayFromAFullLobbyIsToldWhy) {
  startHost();
  std::vector<std::unique_ptr<StrainPeer>> seated;
  for (int i = 0; i < 7; ++i) {
    seated.push_back(std::make_unique<StrainPeer>(port));
    ASSERT_TRUE(seated.back()->join());
  }
  ASSERT_TRUE(runUntil("the host to seat seven players", [&] { return childprocess::hasLine(host, "seated 7") || host.exited; }));
  ASSERT_TRUE(knock());
  EXPECT_EQ(childprocess::lineStarting(player, "offline "), "offline The lobby is full.") << childprocess::lineStarting(player, "seated ");
  ASSERT_TRUE(runUntil("the host to say what it refused",
                       [&] { return childprocess::hasLine(host, "status The lobby is full. Extra peer refused.") || host.exited; }));
  // Nothing of the refused join takes the refusal's place afterwards.
  for (int i = 0; i < 40; ++i) childprocess::waitForOutput({&host});
  childprocess::collect(host);
  EXPECT_EQ(host.lines.back(), "status The lobby is full. Extra peer refused.");
}

// A joined player stops reading and keeps asking the host the LAN scan's
// question, each answered to it alone, for seconds after its window is full
// and the host's answers wait. The host never waits on it: the real player
// beside it readies and sees the host's answer, and the host never gives up
// the reader for a write that timed out. (That the reader is let go with its
// cause once what waits for it passes the bound is the worker's own test.)
TEST_F(HostStrain, AReaderThatStopsHoldsUpNobody) {
  startHost();
  StrainPeer stuck(port, 4096);
  ASSERT_GE(stuck.descriptor, 0);
  ASSERT_TRUE(stuck.join());
  ASSERT_TRUE(runUntil("the host to seat the reader", [&] { return childprocess::hasLine(host, "seated 1") || host.exited; }));
  ASSERT_TRUE(knock());
  ASSERT_EQ(childprocess::lineStarting(player, "seated "), "seated 2") << childprocess::lineStarting(player, "offline ");
  std::string flood;
  for (int i = 0; i < 200; ++i)
    flood += nettest::packetLine(NETWIREKINDDISCOVERY, stuck.sequence++, {6, 0, 0, 0, 0}) + "\r\n";
  // Four seconds of questions it never reads the answers to; a host whose
  // write waited on the full window would hold every player that long and
  // then drop the reader as timed out.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  bool refused = false;
  while (std::chrono::steady_clock::now() < until && !refused) {
    refused = !nettest::rawSendAll(stuck.descriptor, flood);
    childprocess::collect(host);
    childprocess::collect(player);
  }
  int unread = 0;
  ASSERT_EQ(::ioctl(stuck.descriptor, FIONREAD, &unread), 0);
  EXPECT_GT(unread, 0) << "the host's answers never reached the reader";
  std::ofstream("knock-ready") << "now";
  ASSERT_TRUE(runUntil("the player to ready beside the stuck reader", [&] {
    return childprocess::hasLine(player, "readied") || childprocess::hasLine(player, "offline ") || player.exited;
  }));
  EXPECT_TRUE(childprocess::hasLine(player, "readied")) << childprocess::lineStarting(player, "offline ");
  EXPECT_TRUE(runUntil("the host to say the player readied", [&] {
    return childprocess::hasLine(host, "status Player readiness updated.") || host.exited;
  }));
  EXPECT_FALSE(childprocess::hasLine(host, "status A player disconnected.")) << "the host gave up on a write";
}

// Eight connections that ask the LAN scan's question and would stay: each
// has its answer and is closed at once, the host says so, and a player who
// joins after them takes the first slot without waiting for any limit.
TEST_F(HostStrain, ScansThatStayHoldNoSeat) {
  startHost();
  std::vector<std::unique_ptr<StrainPeer>> scanners;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    scanners.push_back(std::make_unique<StrainPeer>(port));
    ASSERT_TRUE(scanners.back()->send(NETWIREKINDDISCOVERY, {6, 0, 0, 0, 0}));
    NETWIREPACKET answer;
    ASSERT_TRUE(readPacketOf(scanners.back()->descriptor, NETWIREKINDDISCOVERY, answer)) << "no answer";
    char byte = 0;
    ssize_t got = 1;
    for (int bytes = 0; bytes < 4096 && got == 1; ++bytes) got = nettest::rawReadByte(scanners.back()->descriptor, byte);
    EXPECT_EQ(got, 0) << "the scan's connection is still open";
  }
  ASSERT_TRUE(knock());
  EXPECT_EQ(childprocess::lineStarting(player, "seated "), "seated 1") << childprocess::lineStarting(player, "offline ");
  EXPECT_TRUE(childprocess::hasLine(host, "status A LAN scan was answered and its connection closed."));
  EXPECT_FALSE(childprocess::hasLine(host, "asked ")) << "a scan was taken for a player";
}

// A seated player's program repeats its unchanged Ready copy thousands of
// times a second. Beside it a real player joins, another player leaves and
// a connection that never speaks waits for its limit: each is taken while
// the flood goes on, the idle one closed at the hello limit, and the host
// sends the flooder no copy of the lobby for a copy that changed nothing.
TEST_F(HostStrain, AFloodOfUnchangedCopiesHoldsUpNobody) {
  startHost();
  StrainPeer leaver(port);
  ASSERT_TRUE(leaver.join());
  ASSERT_TRUE(runUntil("the host to seat the leaver", [&] { return childprocess::hasLine(host, "seated 1") || host.exited; }));
  Flooder flooder(port);
  ASSERT_TRUE(flooder.peer.join());
  ASSERT_TRUE(runUntil("the host to seat the flooder", [&] { return childprocess::hasLine(host, "seated 2") || host.exited; }));
  ASSERT_TRUE(flooder.readyCopy(2));
  ASSERT_TRUE(runUntil("the flooder to be ready", [&] { return childprocess::hasLine(host, "ready 2") || host.exited; }));
  flooder.flood();
  ASSERT_TRUE(knock());
  EXPECT_EQ(childprocess::lineStarting(player, "seated "), "seated 3") << childprocess::lineStarting(player, "offline ");
  StrainPeer idle(port);
  ASSERT_GE(idle.descriptor, 0);
  ::close(leaver.descriptor);
  leaver.descriptor = -1;
  ASSERT_TRUE(runUntil("the host to ask about the player who left",
                       [&] { return childprocess::hasLine(host, "asked ") || host.exited; }));
  EXPECT_EQ(childprocess::lineStarting(host, "asked "), "asked Player 2 disconnected. Choose what to do with their slot.");
  std::ofstream("knock-ready") << "now";
  ASSERT_TRUE(runUntil("the player to ready beside the flood", [&] {
    return (childprocess::hasLine(player, "readied") && childprocess::hasLine(host, "ready 3")) ||
           childprocess::hasLine(player, "offline ") || host.exited;
  }));
  EXPECT_TRUE(childprocess::hasLine(player, "readied")) << childprocess::lineStarting(player, "offline ");
  ASSERT_TRUE(runUntil("the host to close the idle connection", [&] {
    return childprocess::hasLine(host, "status A connection that never asked to join was closed.") || host.exited;
  }));
  char byte = 0;
  ssize_t got = 1;
  for (int bytes = 0; bytes < 4096 && got == 1; ++bytes) got = nettest::rawReadByte(idle.descriptor, byte);
  EXPECT_EQ(got, 0) << "the idle connection is still open";
  const int64_t copies = flooder.copies.load();
  flooder.end();
  EXPECT_GT(copies, 1000) << "the flood was no flood";
  // The newcomer's seat and its ready: nothing for the flood's copies.
  EXPECT_LE(flooder.lobbies.load(), 3);
  EXPECT_FALSE(childprocess::hasLine(host, "asked Player 3")) << "the flooder was taken for gone";
}
