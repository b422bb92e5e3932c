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

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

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
