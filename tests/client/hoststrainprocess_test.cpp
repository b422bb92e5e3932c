// A real host's lobby on 127.0.0.1 against peers that do not behave: port
// checks that connect and close at once, connections that never say a word,
// a lobby whose seats are all taken, a joined player that stops reading
// while it floods the host, a program that reconnects as soon as it is
// closed or connects and closes hundreds of times a second, and a player
// that says its join again in a running match. The host is the game's own
// program (lobbypeer lobby-host, or host for the match), the players who
// then join others (lobbypeer knock); the misbehaving peers are plain
// sockets of this test. What the bad peers cost the players (a seated
// player's Ready round trip, a joiner's time to its seat) is said in the
// test's output beside the same without them; no check here times anything.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "multiplayer/discovery.h"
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
// The host's line while it makes room out of connections that never joined.
const std::string STRAINTURNINGAWAY =
    "status Turning connections away: one that had not asked to join was closed to make room.";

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
  bool send(NETWIREKIND kind, const std::vector<uint8_t>& payload) {
    return nettest::rawSendAll(descriptor, nettest::packetLine(kind, sequence++, payload) + "\r\n");
  }
  bool join() { return send(NETWIREKINDDISCOVERY, std::vector<uint8_t>(STRAINJOIN.begin(), STRAINJOIN.end())); }
};

// The next packet of `kind` a plain peer reads, passing over keep-alives
// and every other kind; false when none came within the safety time.
bool readPacketOf(int descriptor, NETWIREKIND kind, NETWIREPACKET& packet) {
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

// A connection to the host within a tenth of a second, or -1 (a host whose
// backlog is full does not answer it).
int connectSoon(int64_t port) {
  const int descriptor = nettest::rawConnectStart("127.0.0.1", port);
  pollfd writable{descriptor, POLLOUT, 0};
  int error = 0;
  socklen_t length = sizeof error;
  if (::poll(&writable, 1, 100) != 1 || ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
      error != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// A program gone wrong that connects to the host again and again from a
// thread of its own, every few milliseconds, and says nothing: one that
// holds keeps each connection until the host closes it (and so always has
// the next one waiting), one that churns closes each as soon as it is made.
struct BadPeer {
  int64_t port;
  bool holds;
  std::atomic<bool> stop{false};
  std::atomic<int64_t> opened{0};
  std::atomic<int64_t> closedByHost{0};
  std::thread thread;
  BadPeer(int64_t to, bool holding) : port(to), holds(holding) {}
  ~BadPeer() { end(); }
  void start() {
    thread = std::thread([this] {
      std::vector<int> open;
      while (!stop.load()) {
        for (size_t i = 0; i < open.size();) {
          char bytes[4096];
          const ssize_t got = ::recv(open[i], bytes, sizeof bytes, MSG_DONTWAIT);
          if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
            ++i;
            continue;
          }
          ::close(open[i]);
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
          closedByHost.fetch_add(1);
        }
        if (open.size() < 64) {
          const int descriptor = connectSoon(port);
          if (descriptor >= 0) {
            opened.fetch_add(1);
            if (holds)
              open.push_back(descriptor);
            else
              ::close(descriptor);
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
      }
      for (const int descriptor : open) ::close(descriptor);
    });
  }
  void end() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

// A seated player of this test's own: it changes its ready flag and back,
// `rounds` times, each once the host's lobby has shown the last; how long
// each change took to come back from the host, in milliseconds. Empty when
// a change never came back.
std::vector<double> readyRoundTrips(StrainPeer& seated, int64_t slot, int rounds) {
  std::vector<double> trips;
  NETWIREPACKET packet;
  MULTIPLAYERLOBBYSTATE lobby;
  if (!readPacketOf(seated.descriptor, NETWIREKINDLOBBY, packet) || !MULTIPLAYERLOBBYDECODE(packet.payload, lobby))
    return {};
  for (int round = 0; round < rounds; ++round) {
    const int64_t wanted = lobby.SLOTREADY[slot] != 0 ? 0 : -1;
    std::vector<uint8_t> copy;
    if (!MULTIPLAYERLOBBYSETSLOT(lobby, slot, MULTIPLAYERLOBBYHUMAN, lobby.SLOTTEAM[slot], wanted, -1, 0) ||
        !MULTIPLAYERLOBBYENCODE(lobby, copy) || !seated.send(NETWIREKINDLOBBY, copy))
      return {};
    const auto sent = std::chrono::steady_clock::now();
    do {
      if (!readPacketOf(seated.descriptor, NETWIREKINDLOBBY, packet) || !MULTIPLAYERLOBBYDECODE(packet.payload, lobby))
        return {};
    } while (lobby.SLOTREADY[slot] != wanted);
    trips.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
  }
  return trips;
}

// "p50 … p90 … max …" of the figures, in milliseconds.
std::string spread(std::vector<double> figures) {
  if (figures.empty()) return "none";
  std::sort(figures.begin(), figures.end());
  char text[96];
  std::snprintf(text, sizeof text, "p50 %.1f ms, p90 %.1f ms, max %.1f ms", figures[figures.size() / 2],
                figures[figures.size() * 9 / 10], figures.back());
  return text;
}

class HostStrain : public ScratchTest {
 protected:
  int64_t port = nettest::freePort();
  Peer host, player, second;

  void TearDown() override {
    childprocess::endAll({&host, &player, &second});
    ScratchTest::TearDown();
  }
  ::testing::AssertionResult runUntil(const std::string& what, const std::function<bool()>& done) {
    const std::string failure =
        childprocess::awaitLines({&host, &player, &second}, what, done, STRAINQUIET, STRAINLIMIT, STRAINSTARTQUIET);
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
  ::testing::AssertionResult knock(Peer& joiner) {
    if (!run(joiner, {"knock", std::to_string(port)})) return ::testing::AssertionFailure() << "no player program";
    return runUntil("the joining player to be seated or turned away", [&] {
      return childprocess::hasLine(joiner, "seated ") || childprocess::hasLine(joiner, "offline ") || joiner.exited;
    });
  }
  ::testing::AssertionResult knock() { return knock(player); }
  // The same, timed from the program's start to its seat, in milliseconds.
  double timedKnock(Peer& joiner, ::testing::AssertionResult& result) {
    const auto started = std::chrono::steady_clock::now();
    result = knock(joiner);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  }
  // A seated player of the test's own, in slot `slot`.
  void seat(StrainPeer& seated, int64_t slot) {
    ASSERT_TRUE(seated.join());
    const std::string line = "seated " + std::to_string(slot);
    ASSERT_TRUE(runUntil("the host to seat the test's player", [&] { return childprocess::hasLine(host, line) || host.exited; }));
  }
  // A seated player's ready round trips and a real joiner's time to its
  // seat, before and beside the bad peer, said in the test's output; both
  // joiners are seated and the seated player is never taken for gone.
  void measureBeside(BadPeer& bad, const char* kind, const std::function<bool()>& under) {
    StrainPeer seated(port);
    seat(seated, 1);
    const std::vector<double> alone = readyRoundTrips(seated, 1, 20);
    ASSERT_EQ(alone.size(), 20u) << "a ready change never came back";
    ::testing::AssertionResult joined = ::testing::AssertionSuccess();
    const double seatAlone = timedKnock(player, joined);
    ASSERT_TRUE(joined);
    ASSERT_EQ(childprocess::lineStarting(player, "seated "), "seated 2") << childprocess::lineStarting(player, "offline ");
    bad.start();
    ASSERT_TRUE(runUntil(std::string("the ") + kind + " to be under way", [&] { return under() || host.exited; }));
    const std::vector<double> beside = readyRoundTrips(seated, 1, 40);
    ASSERT_EQ(beside.size(), 40u) << "a ready change never came back beside the " << kind;
    const double seatBeside = timedKnock(second, joined);
    ASSERT_TRUE(joined);
    // Its slot is whichever place the bad peer's connections left free.
    EXPECT_TRUE(childprocess::hasLine(second, "seated ")) << childprocess::lineStarting(second, "offline ");
    bad.end();
    EXPECT_FALSE(childprocess::hasLine(host, "asked ")) << "a seated player was taken for gone";
    std::printf("[ measure  ] ready round trip alone: %s; beside the %s (%lld connections): %s\n", spread(alone).c_str(),
                kind, static_cast<long long>(bad.opened.load()), spread(beside).c_str());
    std::printf("[ measure  ] a joiner's program start to its seat: alone %.0f ms, beside the %s %.0f ms\n", seatAlone,
                kind, seatBeside);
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

// Eight connections that never send a byte take every place the host has:
// a player who comes behind them is seated at once in the place of the
// oldest, which the host closes saying it turns connections away, and the
// others are closed at the hello limit.
TEST_F(HostStrain, IdleConnectionsAreClosedAndThePlayerBehindThemIsSeated) {
  startHost();
  std::vector<std::unique_ptr<StrainPeer>> idle;
  for (int i = 0; i < 8; ++i) {
    idle.push_back(std::make_unique<StrainPeer>(port));
    ASSERT_GE(idle.back()->descriptor, 0);
  }
  ASSERT_TRUE(knock());
  EXPECT_TRUE(childprocess::hasLine(player, "seated ")) << childprocess::lineStarting(player, "offline ");
  EXPECT_TRUE(runUntil("the host to say it turns connections away",
                       [&] { return childprocess::hasLine(host, STRAINTURNINGAWAY) || host.exited; }));
  EXPECT_TRUE(runUntil("the host to close the idle connections", [&] {
    return childprocess::hasLine(host, "status A connection that never asked to join was closed.") || host.exited;
  }));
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
  const auto readying = std::chrono::steady_clock::now();
  ASSERT_TRUE(runUntil("the player to ready beside the flood", [&] {
    return (childprocess::hasLine(player, "readied") && childprocess::hasLine(host, "ready 3")) ||
           childprocess::hasLine(player, "offline ") || host.exited;
  }));
  EXPECT_TRUE(childprocess::hasLine(player, "readied")) << childprocess::lineStarting(player, "offline ");
  std::printf("[ measure  ] a real player's Ready beside the flood of unchanged copies: %.0f ms to the host's lobby\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readying).count());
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

// A program reconnects as soon as the host closes it, says nothing and so
// always has connections waiting behind every place the host has. The host
// makes room out of them: a real player who joins beside it is seated, the
// host says it is turning connections away, and a seated player's Ready
// goes on being answered.
TEST_F(HostStrain, AReconnectingPeerHoldsNoPlaceFromARealJoiner) {
  startHost();
  BadPeer reconnecting(port, true);
  measureBeside(reconnecting, "reconnecting peer", [&] {
    return reconnecting.closedByHost.load() > 20 && childprocess::hasLine(host, STRAINTURNINGAWAY);
  });
  EXPECT_TRUE(childprocess::hasLine(host, STRAINTURNINGAWAY));
}

// A program connects and closes at once, hundreds of times a second. The
// seated player's Ready and a real player's join are taken all the same.
TEST_F(HostStrain, AConnectAndClosePeerDelaysNoSeatedPlayer) {
  startHost();
  BadPeer churning(port, false);
  measureBeside(churning, "connect-and-close peer", [&] { return churning.opened.load() > 100; });
  EXPECT_FALSE(childprocess::hasLine(host, "status A player disconnected.")) << "a churned connection was taken for a player";
}

// A seated player's program says its join again once the match runs: the
// host neither refuses nor closes it. The connection goes on, its next
// question (the LAN scan's, which a player may ask too) is answered, and
// the host asks nothing about the player.
TEST_F(HostStrain, AJoinSaidAgainInAMatchKeepsThePlayer) {
  ASSERT_TRUE(run(host, {"host", std::to_string(port)}));
  ASSERT_TRUE(runUntil("the host to listen", [&] { return childprocess::hasLine(host, "hosting") || host.exited; }));
  StrainPeer seated(port);
  ASSERT_TRUE(seated.join());
  NETWIREPACKET packet;
  MULTIPLAYERLOBBYSTATE lobby;
  ASSERT_TRUE(readPacketOf(seated.descriptor, NETWIREKINDLOBBY, packet));
  ASSERT_TRUE(MULTIPLAYERLOBBYDECODE(packet.payload, lobby));
  ASSERT_EQ(lobby.ASSIGNEDSLOT, 1);
  std::vector<uint8_t> ready;
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, lobby.SLOTTEAM[1], -1, -1, 0));
  ASSERT_TRUE(MULTIPLAYERLOBBYENCODE(lobby, ready));
  ASSERT_TRUE(seated.send(NETWIREKINDLOBBY, ready));
  do {
    ASSERT_TRUE(readPacketOf(seated.descriptor, NETWIREKINDLOBBY, packet)) << "the match never started";
    ASSERT_TRUE(MULTIPLAYERLOBBYDECODE(packet.payload, lobby));
  } while (lobby.STARTED == 0);
  ASSERT_TRUE(runUntil("the host to enter the match", [&] { return childprocess::hasLine(host, "screen ") || host.exited; }));
  ASSERT_TRUE(seated.join());
  ASSERT_TRUE(seated.send(NETWIREKINDDISCOVERY, {6, 0, 0, 0, 0}));
  ASSERT_TRUE(readPacketOf(seated.descriptor, NETWIREKINDDISCOVERY, packet)) << "the connection was closed";
  std::string refusal;
  EXPECT_FALSE(MULTIPLAYERDISCOVERYDECODEREFUSAL(packet.payload, refusal)) << "refused: " << refusal;
  MULTIPLAYERDISCOVERYADVERTISEMENT advertisement;
  EXPECT_TRUE(MULTIPLAYERDISCOVERYDECODE(packet.payload, advertisement)) << "the scan's answer was not the advertisement";
  childprocess::collect(host);
  EXPECT_FALSE(childprocess::hasLine(host, "dialog ")) << childprocess::lineStarting(host, "dialog ");
}
