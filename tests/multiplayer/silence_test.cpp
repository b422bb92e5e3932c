// Silence on a connection: the keep-alive a side writes while it has nothing
// else to say and its frame loop plays on, none once the frame loop stops,
// the report of a peer that has ended no line for the limit, its repetition
// and its end, a slow but live peer never taken for a frozen one, a line
// trickled that never ends taken for silence, and a removed player that is
// still connected told why before its connection closes. The limit is shortened to a few hundred milliseconds,
// so that no test waits for the real one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "multiplayer/disconnect.h"
#include "multiplayer/discovery.h"
#include "multiplayer/lobby.h"
#include "multiplayer/worker.h"
#include "nettest.h"

namespace {

using std::chrono::milliseconds;

constexpr int64_t SILENCETESTLIMITMS = 240;

// The next inbound message that is not a peer's connection.
bool nextSilenceReport(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERQUEUEMESSAGE& message) {
  return nettest::waitFor("a silence report", [&] {
    return MULTIPLAYERNETWORKWORKERPOLL(worker, message) && message.kind != QUEUECONTROLPEERCONNECTED;
  });
}

// Whether a silence report arrives within `span`; any other message is passed over.
bool silenceReportedWithin(MULTIPLAYERNETWORKWORKER& worker, milliseconds span) {
  MULTIPLAYERQUEUEMESSAGE message;
  // Its answer is expected either way: a span without one is no hang.
  return nettest::waitUntilTrue(span, [&] {
    return MULTIPLAYERNETWORKWORKERPOLL(worker, message) && message.kind == QUEUECONTROLPEERSILENT;
  });
}

// A frame loop that plays on: it says so to the worker every few
// milliseconds until it is stopped (or destroyed), as a program's frames do.
class FrameLoop {
 public:
  explicit FrameLoop(MULTIPLAYERNETWORKWORKER& worker) : worker_(worker), thread_([this] {
    while (!stopped_) {
      MULTIPLAYERNETWORKWORKERALIVE(worker_);
      std::this_thread::sleep_for(milliseconds(5));
    }
  }) {}
  ~FrameLoop() { hang(); }
  // The frame loop hangs: it says nothing more, while the worker runs on.
  void hang() {
    stopped_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  MULTIPLAYERNETWORKWORKER& worker_;
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

uint32_t silenceSecondsOf(const MULTIPLAYERQUEUEMESSAGE& message) {
  uint32_t seconds = 0;
  EXPECT_TRUE(NETWIREREADU32(message.payload, 1, seconds)) << "the report carries its silence";
  return seconds;
}

// A host worker with the short limit and one plain socket as its peer 0.
class SilentPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    port = nettest::freePort();
    MULTIPLAYERNETWORKWORKERINITIALIZE(host);
    host.silenceLimitMs = SILENCETESTLIMITMS;
    ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port));
    ASSERT_TRUE(nettest::waitFor("the host to listen", [&] { return host.listening != 0 || host.running == 0; }));
    beforeConnect = std::chrono::steady_clock::now();
    raw = nettest::rawConnect("127.0.0.1", port);
    ASSERT_GE(raw, 0);
    MULTIPLAYERQUEUEMESSAGE message;
    ASSERT_TRUE(nettest::waitFor("the peer's connection", [&] { return MULTIPLAYERNETWORKWORKERPOLL(host, message); }));
    ASSERT_EQ(message.kind, QUEUECONTROLPEERCONNECTED);
    ASSERT_EQ(message.peer, 0);
  }
  void TearDown() override {
    nettest::returnsWithin("the host worker to stop", [&] { MULTIPLAYERNETWORKWORKERSTOP(host); });
    if (raw >= 0) ::close(raw);
  }
  int64_t port = 0;
  int raw = -1;
  // Taken before the connection, so before the worker starts its silence.
  std::chrono::steady_clock::time_point beforeConnect;
  MULTIPLAYERNETWORKWORKER host;
};

}  // namespace

TEST_F(SilentPeer, IsReportedAfterTheLimitAgainAfterEachFurtherLimitAndHeardWhenItsNextLineEnds) {
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nextSilenceReport(host, message));
  const auto reported = std::chrono::steady_clock::now();
  // The worker counts whole milliseconds, so its limit may end up to one
  // millisecond early by this clock.
  EXPECT_GE(reported - beforeConnect, milliseconds(SILENCETESTLIMITMS - 1)) << "not before the limit";
  EXPECT_EQ(message.kind, QUEUECONTROLPEERSILENT);
  EXPECT_EQ(message.peer, 0);
  // The whole seconds of the silence measured, so at most those since before
  // the connection: none unless a cycle delayed under load passed a second.
  EXPECT_LE(silenceSecondsOf(message),
            std::chrono::duration_cast<std::chrono::seconds>(reported - beforeConnect).count());
  EXPECT_TRUE(MULTIPLAYERNETWORKWORKERPEERCONNECTED(host, 0)) << "a silent peer keeps its connection";
  // One more limit of silence, one more report.
  ASSERT_TRUE(nextSilenceReport(host, message));
  EXPECT_EQ(message.kind, QUEUECONTROLPEERSILENT);
  // The first byte of a line is no answer; the line's end is (the packet
  // it carried comes in first).
  const std::string line = nettest::packetLine(NETWIREKINDCHECKSUMREQUEST, 0, {}) + "\r\n";
  ASSERT_TRUE(nettest::rawSendAll(raw, line.substr(0, 1)));
  ASSERT_TRUE(nextSilenceReport(host, message));
  EXPECT_EQ(message.kind, QUEUECONTROLPEERSILENT);
  ASSERT_TRUE(nettest::rawSendAll(raw, line.substr(1)));
  ASSERT_TRUE(nextSilenceReport(host, message));
  EXPECT_EQ(message.kind, NETWIREKINDCHECKSUMREQUEST);
  ASSERT_TRUE(nextSilenceReport(host, message));
  EXPECT_EQ(message.kind, QUEUECONTROLPEERHEARD);
  EXPECT_EQ(message.peer, 0);
  EXPECT_EQ(host.errors, 0);
}

TEST_F(SilentPeer, KeepingWaitingCountsTheNextLimitFromThen) {
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nextSilenceReport(host, message));
  ASSERT_EQ(message.kind, QUEUECONTROLPEERSILENT);
  std::this_thread::sleep_for(milliseconds(SILENCETESTLIMITMS * 2 / 3));
  const auto waited = std::chrono::steady_clock::now();
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERKEEPWAITING(host, 0));
  ASSERT_TRUE(nextSilenceReport(host, message));
  EXPECT_EQ(message.kind, QUEUECONTROLPEERSILENT);
  EXPECT_GE(std::chrono::steady_clock::now() - waited, milliseconds(SILENCETESTLIMITMS - 1))
      << "a whole limit after the choice, not after the last report";
  for (const int64_t peer : {-2, 8}) EXPECT_FALSE(MULTIPLAYERNETWORKWORKERKEEPWAITING(host, peer)) << peer;
}

TEST_F(SilentPeer, AnIdleHostWritesEmptyLinesThatTakeNoSequence) {
  // Nothing was sent to the peer and the host's frame loop plays on: within
  // a sixth of the limit and a cycle or two it reads an empty line, then
  // another.
  FrameLoop frames(host);
  std::string line = "unread";
  ASSERT_TRUE(nettest::rawReadLine(raw, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(nettest::rawReadLine(raw, line));
  EXPECT_EQ(line, "");
  // The first packet after them still carries sequence 0.
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSEND(host, NETWIREKINDLOBBY, 0, {5}));
  ASSERT_TRUE(nettest::rawReadContentLine(raw, line)) << "the packet within the safety time";
  std::vector<uint8_t> bytes;
  NETWIREPACKET packet;
  ASSERT_TRUE(MULTIPLAYERHEXDECODE(line, bytes) && NETWIREDECODE(bytes, packet)) << line;
  EXPECT_EQ(packet.sequence, 0u);
  EXPECT_EQ(packet.payload, std::vector<uint8_t>{5});
}

TEST_F(SilentPeer, AHostWhoseFrameLoopSaysNothingWritesNoKeepAlive) {
  // The host's frame loop never says it plays on: two keep-alive intervals
  // and more pass without an empty line; once it plays on, one comes.
  char byte = 0;
  timeval wait{0, static_cast<suseconds_t>(SILENCETESTLIMITMS / 2 * 1000)};
  ASSERT_EQ(::setsockopt(raw, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait), 0);
  EXPECT_EQ(::recv(raw, &byte, 1, 0), -1) << "a keep-alive came from a frame loop that said nothing";
  FrameLoop frames(host);
  std::string line = "unread";
  ASSERT_TRUE(nettest::rawReadLine(raw, line));
  EXPECT_EQ(line, "");
}

TEST_F(SilentPeer, ASlowButLivePeerIsNeverReported) {
  // Each line dribbled in three pieces a sixth of the limit apart, so that
  // it ends well inside the limit, over four limits: no report. Then the
  // peer stops and is reported.
  const std::string line = nettest::packetLine(NETWIREKINDCOMMAND, 0, {9}) + "\r\n";
  const size_t third = line.size() / 3;
  const auto until = std::chrono::steady_clock::now() + milliseconds(4 * SILENCETESTLIMITMS);
  while (std::chrono::steady_clock::now() < until) {
    for (size_t at = 0; at < line.size(); at += third) {
      ASSERT_TRUE(nettest::rawSendAll(raw, line.substr(at, third)));
      std::this_thread::sleep_for(milliseconds(SILENCETESTLIMITMS / 6));
    }
  }
  MULTIPLAYERQUEUEMESSAGE message;
  while (MULTIPLAYERNETWORKWORKERPOLL(host, message)) EXPECT_NE(message.kind, QUEUECONTROLPEERSILENT);
  EXPECT_TRUE(silenceReportedWithin(host, nettest::SAFETY));
}

TEST_F(SilentPeer, ALineTrickledThatNeverEndsIsSilence) {
  // One byte of a line that never ends, a sixth of the limit apart: the peer
  // sends all the time and is reported all the same, and again after a
  // further limit.
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    while (trickling && nettest::rawSendAll(raw, "0")) std::this_thread::sleep_for(milliseconds(SILENCETESTLIMITMS / 6));
  });
  MULTIPLAYERQUEUEMESSAGE message;
  const bool first = nextSilenceReport(host, message) && message.kind == QUEUECONTROLPEERSILENT;
  const bool second = first && nextSilenceReport(host, message) && message.kind == QUEUECONTROLPEERSILENT;
  trickling = false;
  trickle.join();
  EXPECT_TRUE(first) << "a trickled line was taken for an answer";
  EXPECT_TRUE(second) << "the silence was not reported again";
  EXPECT_EQ(message.peer, 0);
}

TEST(SilenceBetweenWorkers, TwoIdleWorkersHearEachOthersKeepAlives) {
  const int64_t port = nettest::freePort();
  MULTIPLAYERNETWORKWORKER host, client;
  MULTIPLAYERNETWORKWORKERINITIALIZE(host);
  MULTIPLAYERNETWORKWORKERINITIALIZE(client);
  host.silenceLimitMs = client.silenceLimitMs = SILENCETESTLIMITMS;
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port));
  ASSERT_TRUE(nettest::waitFor("the host to listen", [&] { return host.listening != 0 || host.running == 0; }));
  ASSERT_TRUE(MULTIPLAYERNETWORKWORKERSTARTCLIENT(client, "127.0.0.1", port));
  ASSERT_TRUE(nettest::waitFor("the client to connect", [&] { return MULTIPLAYERNETWORKWORKERCONNECTEDCOUNT(host) == 1; }));
  // Neither sends a packet for four limits while both frame loops play on:
  // the keep-alives alone keep both sides from calling the other silent.
  FrameLoop hostFrames(host), clientFrames(client);
  EXPECT_FALSE(silenceReportedWithin(host, milliseconds(4 * SILENCETESTLIMITMS)));
  EXPECT_FALSE(silenceReportedWithin(client, milliseconds(SILENCETESTLIMITMS)));
  // A host whose frame loop hangs while its worker runs on falls silent: it
  // is reported to the client as silent, -1.
  hostFrames.hang();
  MULTIPLAYERQUEUEMESSAGE message;
  ASSERT_TRUE(nettest::waitFor("the client to call its host silent", [&] {
    return MULTIPLAYERNETWORKWORKERPOLL(client, message) && message.kind == QUEUECONTROLPEERSILENT;
  }));
  EXPECT_EQ(message.peer, -1);
  nettest::returnsWithin("the workers to stop", [&] {
    MULTIPLAYERNETWORKWORKERSTOP(client);
    MULTIPLAYERNETWORKWORKERSTOP(host);
  });
}

TEST_F(SilentPeer, ARemovedPlayerStillConnectedIsToldWhyBeforeItsConnectionCloses) {
  struct Case { const char* what; MULTIPLAYERDECISION decision; const char* told; };
  const Case cases[] = {
      {"removed", MULTIPLAYERDECISIONREMOVE, "You were removed from the match; your ship is out of play."},
      {"given to the computer", MULTIPLAYERDECISIONCPU,
       "You were removed from the match; the computer has your ship."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t peer = 0;
    if (raw < 0) {
      raw = nettest::rawConnect("127.0.0.1", port);
      ASSERT_GE(raw, 0);
      MULTIPLAYERQUEUEMESSAGE message;
      ASSERT_TRUE(nettest::waitFor("the peer's connection", [&] {
        return MULTIPLAYERNETWORKWORKERPOLL(host, message) && message.kind == QUEUECONTROLPEERCONNECTED;
      }));
      peer = message.peer;
      ASSERT_LT(peer, 7);
    }
    MULTIPLAYERLOBBYSTATE lobby;
    MULTIPLAYERLOBBYINITIALIZE(lobby);
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
    ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, peer + 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0));
    ASSERT_TRUE(MULTIPLAYERAPPLYDISCONNECTDECISION(lobby, host, peer, c.decision));
    std::string line;
    ASSERT_TRUE(nettest::rawReadContentLine(raw, line)) << "the refusal comes before the end";
    std::vector<uint8_t> bytes;
    NETWIREPACKET packet;
    std::string reason;
    ASSERT_TRUE(MULTIPLAYERHEXDECODE(line, bytes) && NETWIREDECODE(bytes, packet));
    EXPECT_EQ(packet.kind, NETWIREKINDDISCOVERY);
    ASSERT_TRUE(MULTIPLAYERDISCOVERYDECODEREFUSAL(packet.payload, reason));
    EXPECT_EQ(reason, c.told);
    char byte = 0;
    ssize_t got = 0;
    const auto until = std::chrono::steady_clock::now() + nettest::SAFETY;
    while ((got = nettest::rawReadByte(raw, byte)) == 1 && (byte == '\r' || byte == '\n') &&
           std::chrono::steady_clock::now() < until) {
    }
    EXPECT_EQ(got, 0) << "then the connection closes, within the safety time";
    ::close(raw);
    raw = -1;
  }
}

TEST(WorkerStart, APortOutsideTheRangeIsRefusedWithItsCause) {
  struct Case { const char* what; int64_t port; bool started; int64_t error; };
  const Case cases[] = {
      {"65536", 65536, false, MULTIPLAYERWORKERERRORPORT},
      {"70000", 70000, false, MULTIPLAYERWORKERERRORPORT},
      {"0", 0, false, MULTIPLAYERWORKERERRORPORT},
      {"a free port", nettest::freePort(), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERNETWORKWORKER worker;
    MULTIPLAYERNETWORKWORKERINITIALIZE(worker);
    worker.startError = EADDRINUSE;  // an earlier start's cause is not kept
    EXPECT_EQ(MULTIPLAYERNETWORKWORKERSTARTHOST(worker, "127.0.0.1", c.port), c.started);
    EXPECT_EQ(worker.threadStarted != 0, c.started);
    if (c.started) {
      ASSERT_TRUE(nettest::waitFor("the host to listen", [&] { return worker.listening != 0 || worker.running == 0; }));
    }
    EXPECT_EQ(worker.startError, c.error);
    nettest::returnsWithin("the worker to stop", [&] { MULTIPLAYERNETWORKWORKERSTOP(worker); });
  }
}
