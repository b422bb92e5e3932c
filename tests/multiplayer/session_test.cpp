#include "multiplayer/session.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "multiplayer/queue.h"
#include "multiplayer/tcpdevice.h"
#include "multiplayer/wire.h"
#include "nettest.h"

namespace {

// A packet's line without its line end.
std::string lineOf(NETWIREKIND kind, uint32_t sequence, const std::vector<uint8_t>& payload) {
  return nettest::packetLine(kind, sequence, payload);
}

// A host session on 127.0.0.1 with one plain socket connected to it.
class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    port = nettest::freePort();
    ASSERT_TRUE(MULTIPLAYERHOSTOPEN(host, "127.0.0.1", port));
    raw = nettest::rawConnect("127.0.0.1", port);
    ASSERT_GE(raw, 0);
    ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERHOSTACCEPT(host); }));
  }
  void TearDown() override {
    if (raw >= 0) ::close(raw);
    MULTIPLAYERSESSIONCLOSE(host);
  }
  // Polls until something other than "no complete line yet" comes back.
  MULTIPLAYERPOLLRESULT pollUntilResult(NETWIREPACKET& packet) {
    MULTIPLAYERPOLLRESULT code = MULTIPLAYERPOLLNOTHING;
    nettest::waitFor("a poll's result", [&] { return (code = MULTIPLAYERSESSIONPOLL(host, packet)) != MULTIPLAYERPOLLNOTHING; });
    return code;
  }
  // Polls until the line buffer holds `size` characters; every poll meanwhile answers 0.
  void pollUntilBuffered(size_t size) {
    NETWIREPACKET packet;
    ASSERT_TRUE(nettest::waitFor([&] {
      EXPECT_EQ(MULTIPLAYERSESSIONPOLL(host, packet), MULTIPLAYERPOLLNOTHING);
      return host.lineBuffer.size() == size;
    }));
  }
  int64_t port = 0;
  int raw = -1;
  MULTIPLAYERSESSION host;
};

}  // namespace

TEST(SessionOptions, TextsAsTheDeviceReadsThem) {
  EXPECT_EQ(TCPDEVICELISTENEROPTIONS("127.0.0.1", 27641), "host=127.0.0.1,port=27641,backlog=8,timeout=1");
  EXPECT_EQ(TCPDEVICECLIENTOPTIONS("10.0.0.2", 1, 250), "host=10.0.0.2,port=1,timeout=250");
  struct Case { const char* text; bool listener, ok; int64_t port, backlog, timeout; };
  const Case cases[] = {
      {"host=127.0.0.1,port=27641,backlog=8,timeout=1", true, true, 27641, 8, 1},
      {"host=127.0.0.1,port=5,timeout=1000", false, true, 5, 0, 1000},
      {"host=127.0.0.1,port=05,timeout=1000", false, false, 0, 0, 0},
      {"host=127.0.0.1,port=+5,timeout=1000", false, false, 0, 0, 0},
      {"host=127.0.0.1,port=5,timeout=1000,", false, false, 0, 0, 0},
      {"host=127.0.0.1,port=5,timeout=1000", true, false, 0, 0, 0},
      {"port=5,host=127.0.0.1,timeout=1000", false, false, 0, 0, 0},
      {"host=,port=5,timeout=1", false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TCPDEVICEOPTIONS parsed;
    ASSERT_EQ(TCPDEVICEPARSEOPTIONS(c.text, c.listener, parsed), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parsed.host, "127.0.0.1");
    EXPECT_EQ(parsed.port, c.port);
    EXPECT_EQ(parsed.backlog, c.backlog);
    EXPECT_EQ(parsed.timeout, c.timeout);
  }
}

TEST_F(Session, CrLfGivesOnePacketAndAnIgnoredEmptyLine) {
  ASSERT_TRUE(nettest::rawSendAll(raw, lineOf(NETWIREKINDLOBBY, 0, {9, 8}) + "\r\n"));
  NETWIREPACKET packet;
  ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLPACKET);
  EXPECT_EQ(packet.kind, NETWIREKINDLOBBY);
  EXPECT_EQ(packet.payload, (std::vector<uint8_t>{9, 8}));
  EXPECT_EQ(MULTIPLAYERSESSIONPOLL(host, packet), MULTIPLAYERPOLLNOTHING);  // the LF's empty line
  EXPECT_TRUE(host.lineBuffer.empty());
  EXPECT_EQ(host.receiveSequence, 1u);
}

TEST_F(Session, SplitLineCompletesOnTheLastPoll) {
  const std::string line = lineOf(NETWIREKINDCOMMAND, 0, std::vector<uint8_t>(40, 0xAB));
  size_t sent = 0;
  for (size_t piece : {size_t{1}, size_t{17}, size_t{50}}) {
    ASSERT_TRUE(nettest::rawSendAll(raw, line.substr(sent, piece)));
    sent += piece;
    pollUntilBuffered(sent);
  }
  ASSERT_TRUE(nettest::rawSendAll(raw, line.substr(sent) + "\n"));
  NETWIREPACKET packet;
  ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLPACKET);
  EXPECT_EQ(packet.payload, std::vector<uint8_t>(40, 0xAB));
}

TEST_F(Session, TwoWaitingLinesNeedTwoPolls) {
  ASSERT_TRUE(nettest::rawSendAll(
      raw, lineOf(NETWIREKINDEVENTS, 0, {1}) + "\r\n" + lineOf(NETWIREKINDEVENTS, 1, {2}) + "\r\n"));
  NETWIREPACKET first, second;
  ASSERT_EQ(pollUntilResult(first), MULTIPLAYERPOLLPACKET);
  EXPECT_EQ(first.payload, std::vector<uint8_t>{1});
  ASSERT_EQ(pollUntilResult(second), MULTIPLAYERPOLLPACKET);
  EXPECT_EQ(second.payload, std::vector<uint8_t>{2});
  EXPECT_EQ(second.sequence, 1u);
}

TEST_F(Session, OverlongLineIsDroppedAndReadingGoesOn) {
  const size_t limit = MULTIPLAYERLINEBUFFERLIMIT;  // 524,335
  ASSERT_TRUE(nettest::rawSendAll(raw, std::string(limit + 1, '0')));
  pollUntilBuffered(limit + 1);  // one more than the limit is still buffered
  ASSERT_TRUE(nettest::rawSendAll(raw, "0"));
  NETWIREPACKET packet;
  ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLERROR);
  EXPECT_EQ(host.lastErrorKind, MULTIPLAYERSESSIONERRORBADLINE);
  EXPECT_EQ(host.lastErrorLength, static_cast<int64_t>(limit + 1));
  EXPECT_TRUE(host.errorText.empty());
  EXPECT_TRUE(host.lineBuffer.empty());
  EXPECT_EQ(host.connected, -1);
  ASSERT_TRUE(nettest::rawSendAll(raw, "\r\n" + lineOf(NETWIREKINDDISCOVERY, 0, {6, 0, 0, 0, 0}) + "\r\n"));
  ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLPACKET);
  EXPECT_EQ(packet.kind, NETWIREKINDDISCOVERY);
}

TEST_F(Session, BadLinesAreRefusedWithTheirKind) {
  std::string wrongSum = lineOf(NETWIREKINDSNAPSHOT, 0, {1, 2, 3});
  wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
  struct Case { const char* what; std::string line; MULTIPLAYERSESSIONERRORKIND kind; };
  const Case cases[] = {
      {"odd number of digits", lineOf(NETWIREKINDSNAPSHOT, 0, {1}) + "A", MULTIPLAYERSESSIONERRORBADLINE},
      {"not a digit", "56444G", MULTIPLAYERSESSIONERRORBADLINE},
      {"wrong checksum", wrongSum, MULTIPLAYERSESSIONERRORNOTPACKET},
      {"too short for a packet", "0A0B", MULTIPLAYERSESSIONERRORNOTPACKET},
      {"longer than the kept text", std::string(300, 'A'), MULTIPLAYERSESSIONERRORNOTPACKET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(nettest::rawSendAll(raw, c.line + "\n"));
    NETWIREPACKET packet;
    ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLERROR);
    EXPECT_EQ(packet.kind, NETWIREKINDNONE);
    EXPECT_EQ(host.lastErrorKind, c.kind);
    EXPECT_EQ(host.lastErrorLength, static_cast<int64_t>(c.line.size()));
    EXPECT_EQ(host.errorText, c.line.substr(0, 128));
    EXPECT_EQ(host.receiveSequence, 0u);
  }
}

TEST_F(Session, AByte255IsDroppedAndTheLineAndTheNextOneStillArrive) {
  // A byte read as 255 is not stored and only ends that poll's reading, so the
  // line around it still decodes and the next message stays in sequence.
  std::string first = lineOf(NETWIREKINDSNAPSHOT, 0, {1});
  first.insert(4, "\xFF");
  first.insert(0, "\xFF\xFF");
  ASSERT_TRUE(nettest::rawSendAll(raw, first + "\r\n" + lineOf(NETWIREKINDSNAPSHOT, 1, {2}) + "\xFF\r\n"));
  NETWIREPACKET packet;
  ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLPACKET);
  EXPECT_EQ(packet.payload, std::vector<uint8_t>{1});
  EXPECT_EQ(packet.sequence, 0u);
  ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLPACKET);
  EXPECT_EQ(packet.payload, std::vector<uint8_t>{2});
  EXPECT_EQ(packet.sequence, 1u);
  EXPECT_EQ(host.receiveSequence, 2u);
  EXPECT_EQ(host.lastErrorKind, MULTIPLAYERSESSIONERRORNONE);
}

TEST_F(Session, SequencesJumpAheadButNeverBack) {
  struct Case { uint32_t sequence; MULTIPLAYERPOLLRESULT code; uint32_t expectedAfter; };
  const MULTIPLAYERPOLLRESULT inSequence = MULTIPLAYERPOLLPACKET, outOfSequence = MULTIPLAYERPOLLOUTOFSEQUENCE;
  const Case cases[] = {
      {0, inSequence, 1}, {1, inSequence, 2}, {5, outOfSequence, 6}, {6, inSequence, 7}, {2, outOfSequence, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    ASSERT_TRUE(nettest::rawSendAll(
        raw, lineOf(NETWIREKINDCHECKSUMREPORT, c.sequence, {static_cast<uint8_t>(c.sequence)}) + "\r\n"));
    NETWIREPACKET packet;
    ASSERT_EQ(pollUntilResult(packet), c.code);
    EXPECT_EQ(packet.sequence, c.sequence);  // out of sequence still hands the packet over
    EXPECT_EQ(host.receiveSequence, c.expectedAfter);
    if (c.code == MULTIPLAYERPOLLOUTOFSEQUENCE) {
      EXPECT_EQ(host.lastErrorKind, MULTIPLAYERSESSIONERRORSEQUENCE);
      EXPECT_EQ(host.errorReceivedSequence, c.sequence);
    }
  }
  EXPECT_EQ(host.errorExpectedSequence, 7u);
}

TEST_F(Session, PeerThatClosesEndsTheSession) {
  ::close(raw);
  raw = -1;
  NETWIREPACKET packet;
  ASSERT_EQ(pollUntilResult(packet), MULTIPLAYERPOLLENDED);
  EXPECT_EQ(host.connected, 0);
  EXPECT_NE(host.streamFile, 0);  // kept until close
  EXPECT_EQ(MULTIPLAYERSESSIONPOLL(host, packet), MULTIPLAYERPOLLENDED);
}

TEST_F(Session, SendCountsOnlyWrittenLines) {
  ASSERT_TRUE(MULTIPLAYERSESSIONSEND(host, NETWIREKINDDISCOVERY, {6, 0, 0, 0, 0}));
  std::string line;
  ASSERT_TRUE(nettest::rawReadLine(raw, line));
  EXPECT_EQ(line, "56444E570600010005000000000000000600000000F835A7A6");
  EXPECT_EQ(host.sendSequence, 1u);
  EXPECT_FALSE(MULTIPLAYERSESSIONSEND(host, QUEUECONTROLSTOP, {}));  // not a wire kind
  EXPECT_EQ(host.sendSequence, 1u);

  MULTIPLAYERSESSION idle;
  idle.sendSequence = 4;
  EXPECT_FALSE(MULTIPLAYERSESSIONSEND(idle, NETWIREKINDLOBBY, {1}));
  EXPECT_EQ(idle.sendSequence, 4u);
  host.connected = 0;
  EXPECT_FALSE(MULTIPLAYERSESSIONSEND(host, NETWIREKINDLOBBY, {1}));
  EXPECT_EQ(host.sendSequence, 1u);
  host.connected = -1;
  char byte = 0;
  EXPECT_EQ(::recv(raw, &byte, 1, MSG_DONTWAIT), -1);  // nothing was written
}

// A peer that stays connected and reads nothing: no write waits on it. What
// its window does not take waits in the file's queue, whole lines in order,
// until a line would take the queue past its limit: that line is refused
// whole with the stuck peer's cause, and what was queued stays. Once the peer
// reads again, every queued line reaches it intact, in order, and the queue
// takes lines again.
TEST_F(Session, WritesToAPeerThatReadsNothingQueueUpToTheirLimit) {
  constexpr size_t LINE = 200000;
  auto lineNumbered = [&](int i) { return std::string(LINE, static_cast<char>('A' + i % 26)); };
  int written = 0;
  int64_t error = 0;
  for (; written < 1000; ++written) {
    TCPDEVICECLEARERROR();
    TCPDEVICEWRITELINE(host.streamFile, lineNumbered(written));
    error = TCPDEVICEERRORNUMBER();
    if (error != 0) break;
  }
  EXPECT_EQ(error, TCPDEVICEERRORSTUCK) << "after " << written << " lines";
  const int64_t queued = TCPDEVICEQUEUEDBYTES(host.streamFile);
  EXPECT_LE(queued, TCPDEVICEWRITEQUEUELIMIT);
  EXPECT_GT(queued, TCPDEVICEWRITEQUEUELIMIT - static_cast<int64_t>(LINE + 2)) << "a line that fitted was refused";
  // A flush with no room to write takes nothing and fails nothing.
  EXPECT_EQ(TCPDEVICEFLUSH(host.streamFile, 0), queued);
  EXPECT_EQ(TCPDEVICEERRORNUMBER(), 0);

  // The peer reads again: every line that was taken arrives, and nothing of
  // the refused one.
  ::fcntl(raw, F_SETFL, O_NONBLOCK);
  std::string arrived;
  const size_t expected = static_cast<size_t>(written) * (LINE + 2);
  char chunk[65536];
  ASSERT_TRUE(nettest::waitFor("every queued line to reach the peer", [&] {
    (void)TCPDEVICEFLUSH(host.streamFile, 0);
    ssize_t got = 0;
    while ((got = ::recv(raw, chunk, sizeof chunk, 0)) > 0) arrived.append(chunk, static_cast<size_t>(got));
    return arrived.size() >= expected;
  }));
  ASSERT_EQ(arrived.size(), expected);
  for (int i = 0; i < written; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(arrived.compare(static_cast<size_t>(i) * (LINE + 2), LINE + 2, lineNumbered(i) + "\r\n"), 0);
  }
  EXPECT_EQ(TCPDEVICEQUEUEDBYTES(host.streamFile), 0);
  TCPDEVICECLEARERROR();
  TCPDEVICEWRITELINE(host.streamFile, "after");
  EXPECT_EQ(TCPDEVICEERRORNUMBER(), 0);
}

// A session's send that the queue refuses ends that connection, with the
// stuck peer as its cause.
TEST_F(Session, ASendPastTheQueueLimitEndsTheConnectionWithItsCause) {
  const int smallest = 4096;
  ::setsockopt(raw, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
  const std::vector<uint8_t> payload(NETWIREMAXPAYLOAD, 7);
  int sends = 0;
  while (sends < 100 && MULTIPLAYERSESSIONSEND(host, NETWIREKINDSNAPSHOT, payload)) ++sends;
  EXPECT_LT(sends, 100);
  EXPECT_EQ(host.connected, 0);
  EXPECT_EQ(host.writeError, TCPDEVICEERRORSTUCK);
  EXPECT_EQ(host.sendSequence, static_cast<uint32_t>(sends)) << "only the sends that were taken are counted";
}

// A peer that reset the connection: the write fails without a SIGPIPE and
// the session is marked not connected.
TEST_F(Session, WriteToAVanishedPeerFails) {
  const linger reset{1, 0};
  ::setsockopt(raw, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(raw);
  raw = -1;
  bool failed = false;
  nettest::waitFor("a send to the vanished peer to fail", [&] {
    failed = !MULTIPLAYERSESSIONSEND(host, NETWIREKINDLOBBY, std::vector<uint8_t>(1000, 1));
    return failed;
  });
  EXPECT_TRUE(failed);
  EXPECT_EQ(host.connected, 0);
  NETWIREPACKET packet;
  EXPECT_EQ(MULTIPLAYERSESSIONPOLL(host, packet), MULTIPLAYERPOLLENDED);
}

TEST(SessionConnect, RefusesBadArgumentsAndLeavesTheSessionInitialised) {
  struct Case { const char* what; const char* address; int64_t port, timeout; };
  const Case cases[] = {
      {"time-out 0", "127.0.0.1", 1, 0},     {"time-out 60,001", "127.0.0.1", 1, 60001},
      {"port 0", "127.0.0.1", 0, 100},       {"port 65,536", "127.0.0.1", 65536, 100},
      {"empty address", "", 1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERSESSION session;
    session.mode = MULTIPLAYERSESSIONCLIENT;
    session.sendSequence = 3;
    session.preferredFile = 9;
    EXPECT_FALSE(MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(session, c.address, c.port, c.timeout));
    EXPECT_EQ(session.mode, MULTIPLAYERSESSIONIDLE);
    EXPECT_EQ(session.sendSequence, 0u);
    EXPECT_EQ(session.streamFile, 0);
    EXPECT_EQ(session.preferredFile, 9);  // kept
  }
  const int64_t port = nettest::freePort();
  struct HostCase { const char* address; int64_t port; };
  const HostCase hostCases[] = {{"127.0.0.1", 0}, {"127.0.0.1", 65536}, {"", port}, {"127.0.0.01x", port}};
  for (const HostCase& c : hostCases) {
    SCOPED_TRACE(c.port);
    MULTIPLAYERSESSION host;
    EXPECT_FALSE(MULTIPLAYERHOSTOPEN(host, c.address, c.port));
    EXPECT_EQ(host.listenerFile, 0);
    EXPECT_EQ(host.mode, MULTIPLAYERSESSIONIDLE);
  }
}

TEST(SessionConnect, FailedConnectLeavesNothingOpen) {
  const int64_t port = nettest::freePort();
  const int64_t descriptors = nettest::openDescriptors();
  const int64_t lowest = TCPDEVICELOWESTFREE();
  for (const char* address : {"127.0.0.1", "127.0.0.256", "localhost"}) {
    SCOPED_TRACE(address);
    MULTIPLAYERSESSION session;
    EXPECT_FALSE(MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(session, address, port, 500));
    EXPECT_EQ(session.streamFile, 0);
    EXPECT_EQ(session.connected, 0);
  }
  EXPECT_EQ(nettest::openDescriptors(), descriptors);
  EXPECT_EQ(TCPDEVICELOWESTFREE(), lowest);
}

TEST(SessionConnect, ClientAndHostTalkBothWays) {
  const int64_t port = nettest::freePort();
  MULTIPLAYERSESSION listener, peer, client;
  ASSERT_TRUE(MULTIPLAYERHOSTOPEN(listener, "127.0.0.1", port));
  EXPECT_EQ(listener.connected, 0);
  client.preferredFile = 300;
  ASSERT_TRUE(MULTIPLAYERCLIENTCONNECT(client, "127.0.0.1", port));
  EXPECT_EQ(MULTIPLAYERSESSIONFILE(client), 300);
  EXPECT_EQ(client.mode, MULTIPLAYERSESSIONCLIENT);
  ASSERT_TRUE(nettest::waitFor([&] { return MULTIPLAYERHOSTACCEPTPEER(listener, peer); }));
  EXPECT_EQ(peer.mode, MULTIPLAYERSESSIONHOST);
  EXPECT_EQ(peer.port, port);
  // The largest payload both ways: its line is longer than a socket buffer.
  std::vector<uint8_t> big(NETWIREMAXPAYLOAD);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31);
  for (int round = 0; round < 2; ++round) {
    MULTIPLAYERSESSION& from = round == 0 ? client : peer;
    MULTIPLAYERSESSION& to = round == 0 ? peer : client;
    NETWIREPACKET packet;
    MULTIPLAYERPOLLRESULT code = MULTIPLAYERPOLLNOTHING;
    std::thread reader([&] {
      nettest::waitFor(
          "the largest packet", [&] { return (code = MULTIPLAYERSESSIONPOLL(to, packet)) != MULTIPLAYERPOLLNOTHING; },
          std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(MULTIPLAYERSESSIONSEND(from, NETWIREKINDSNAPSHOT, big));
    reader.join();
    ASSERT_EQ(code, MULTIPLAYERPOLLPACKET);
    EXPECT_EQ(packet.payload, big);
  }
  MULTIPLAYERSESSIONCLOSE(client);
  EXPECT_FALSE(TCPDEVICEISOPEN(300));
  EXPECT_EQ(client.preferredFile, 300);
  MULTIPLAYERSESSIONCLOSE(peer);
  MULTIPLAYERSESSIONCLOSE(listener);
}

// The lowest free number skips 200 to 208, which the workers' clients and
// the wake-up connection take by name.
TEST(SessionDevice, LowestFreeNumberSkipsThePreferredOnes) {
  std::vector<int64_t> files;
  int ends[2];
  while (TCPDEVICELOWESTFREE() != 0 && TCPDEVICELOWESTFREE() < 209) {
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ::close(ends[1]);
    files.push_back(TCPDEVICEADOPT(ends[0]));
    ASSERT_NE(files.back(), 0);
    EXPECT_TRUE(files.back() < 200 || files.back() > 208) << files.back();
  }
  EXPECT_EQ(TCPDEVICELOWESTFREE(), 209);
  for (int64_t file : files) TCPDEVICECLOSE(file);
}

// The worker's wait: it must answer at once for every kind of waiting input,
// bytes the device already took off the socket included, and time out with 0
// when there is none. The long limit makes a missed input show as a 0, not
// as a slow test.
TEST(SessionDevice, WaitSeesEveryKindOfWaitingInput) {
  struct Case { const char* what; const char* sent; bool readFirstLine, closePeer, wake; int64_t ready; };
  const Case cases[] = {
      {"nothing waiting times out", "", false, false, false, 0},
      {"a byte on the socket", "A", false, false, false, 1},
      {"a line left in the device's buffer", "A\nB\n", true, false, false, 1},
      {"a peer that closed", "", false, true, false, 1},
      {"the wake-up descriptor", "", false, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ends[2];
    int wake[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends), 0);
    ASSERT_EQ(::pipe(wake), 0);
    const int64_t file = TCPDEVICEADOPT(ends[0]);
    ASSERT_NE(file, 0);
    const std::string sent = c.sent;
    if (!sent.empty()) {
      ASSERT_EQ(::write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    }
    if (c.readFirstLine) {
      uint8_t line[8];
      ASSERT_EQ(TCPDEVICEREADTOLINEEND(file, line, sizeof line), 2);
    }
    if (c.closePeer) ::close(ends[1]);
    if (c.wake) {
      ASSERT_EQ(::write(wake[1], "x", 1), 1);
    }
    const int64_t files[] = {0, file, TCPDEVICEMAXFILES + 5};  // numbers that are no open stream are passed over
    const int64_t limit = c.ready == 0 ? 20 : 20000;
    EXPECT_EQ(TCPDEVICEWAITREADABLE(files, 3, wake[0], limit), c.ready);
    TCPDEVICECLOSE(file);
    if (!c.closePeer) ::close(ends[1]);
    ::close(wake[0]);
    ::close(wake[1]);
  }
}

// A host started with its standard input closed is given descriptor 0 for
// a socket: a connection there is waited on like any other.
TEST(SessionDevice, AConnectionOnDescriptorZeroIsWaitedOn) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends), 0);
  const int input = ::dup(0);
  ASSERT_GE(input, 0);
  ASSERT_EQ(::dup2(ends[0], 0), 0);
  ::close(ends[0]);
  const int64_t file = TCPDEVICEADOPT(0);
  EXPECT_NE(file, 0);
  ASSERT_EQ(::write(ends[1], "A", 1), 1);
  EXPECT_EQ(TCPDEVICEWAITREADABLE(&file, 1, -1, 20000), 1);
  TCPDEVICECLOSE(file);  // closes descriptor 0
  ASSERT_EQ(::dup2(input, 0), 0);
  ::close(input);
  ::close(ends[1]);
}

// When the system has no socket to give, an open reports the system's own
// cause, gives its number back and leaves no descriptor.
TEST(SessionDevice, NoSocketToBeHadReportsTheSystemsCause) {
  const int64_t port = nettest::freePort();
  const int64_t descriptors = nettest::openDescriptors();
  const int64_t lowest = TCPDEVICELOWESTFREE();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // the lowest free descriptor
  ASSERT_GE(next, 0);
  ::close(next);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(next);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  int64_t listener = 0, client = 0;
  const int64_t listenError = TCPDEVICEOPENLISTENER(listener, TCPDEVICELISTENEROPTIONS("127.0.0.1", port));
  const int64_t clientError = TCPDEVICEOPENCLIENT(client, TCPDEVICECLIENTOPTIONS("127.0.0.1", port, 500));
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(listenError, EMFILE);
  EXPECT_EQ(clientError, EMFILE);
  EXPECT_EQ(TCPDEVICELOWESTFREE(), lowest);
  EXPECT_EQ(nettest::openDescriptors(), descriptors);
}

TEST(SessionDevice, WaitRefusesMoreFilesThanItHolds) {
  const std::vector<int64_t> files(TCPDEVICEWAITMAXFILES + 1, 1);
  EXPECT_EQ(TCPDEVICEWAITREADABLE(files.data(), static_cast<int64_t>(files.size()), -1, 0), -1);
  EXPECT_EQ(TCPDEVICEERRORNUMBER(), EINVAL);
  EXPECT_EQ(TCPDEVICEWAITREADABLE(nullptr, 1, -1, 0), -1);
  EXPECT_EQ(TCPDEVICEWAITREADABLE(nullptr, 0, -1, 0), 0);
}

namespace {

// The connect's time-out at both ends of what it accepts, against a host
// that listens: each end connects.
TEST(SessionConnect, TheShortestAndLongestTimeOutsConnect) {
  const int64_t port = nettest::freePort();
  MULTIPLAYERSESSION listener;
  ASSERT_TRUE(MULTIPLAYERHOSTOPEN(listener, "127.0.0.1", port));
  for (const int64_t timeout : {int64_t{1}, MULTIPLAYERMAXCONNECTTIMEOUTMS}) {
    SCOPED_TRACE(timeout);
    MULTIPLAYERSESSION client, peer;
    ASSERT_TRUE(MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(client, "127.0.0.1", port, timeout));
    EXPECT_NE(client.connected, 0);
    EXPECT_NE(client.streamFile, 0);
    EXPECT_TRUE(nettest::waitFor([&] { return MULTIPLAYERHOSTACCEPTPEER(listener, peer); })) << "waiting for the accept";
    MULTIPLAYERSESSIONCLOSE(peer);
    MULTIPLAYERSESSIONCLOSE(client);
  }
  // One past either end is refused though the host listens.
  for (const int64_t timeout : {int64_t{0}, MULTIPLAYERMAXCONNECTTIMEOUTMS + 1}) {
    SCOPED_TRACE(timeout);
    MULTIPLAYERSESSION client;
    EXPECT_FALSE(MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(client, "127.0.0.1", port, timeout));
    EXPECT_EQ(client.connected, 0);
  }
  MULTIPLAYERSESSIONCLOSE(listener);
}

// Port 65,535 is the last a host listens on and a player connects to
// (outside the system's range of passing ports, so it is free on loopback).
TEST(SessionConnect, TheLastPortListensAndConnects) {
  MULTIPLAYERSESSION listener, client, peer;
  ASSERT_TRUE(MULTIPLAYERHOSTOPEN(listener, "127.0.13.7", 65535));
  ASSERT_TRUE(MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(client, "127.0.13.7", 65535, 1000));
  EXPECT_TRUE(nettest::waitFor([&] { return MULTIPLAYERHOSTACCEPTPEER(listener, peer); })) << "waiting for the accept";
  MULTIPLAYERSESSIONCLOSE(peer);
  MULTIPLAYERSESSIONCLOSE(client);
  MULTIPLAYERSESSIONCLOSE(listener);
}

// A listener's number is the lowest free one when it opens; its close gives
// that number and the port back, and leaves no descriptor behind.
TEST(SessionConnect, AClosedListenerGivesBackItsNumberAndPort) {
  const int64_t port = nettest::freePort();
  const int64_t descriptors = nettest::openDescriptors();
  const int64_t lowest = TCPDEVICELOWESTFREE();
  ASSERT_NE(lowest, 0);
  MULTIPLAYERSESSION listener;
  ASSERT_TRUE(MULTIPLAYERHOSTOPEN(listener, "127.0.0.1", port));
  EXPECT_EQ(listener.listenerFile, lowest);
  EXPECT_TRUE(TCPDEVICEISOPEN(lowest));
  EXPECT_NE(TCPDEVICELOWESTFREE(), lowest);
  MULTIPLAYERSESSIONCLOSE(listener);
  EXPECT_FALSE(TCPDEVICEISOPEN(lowest));
  EXPECT_EQ(listener.listenerFile, 0);
  EXPECT_EQ(TCPDEVICELOWESTFREE(), lowest);
  EXPECT_EQ(nettest::openDescriptors(), descriptors);
  const int again = nettest::rawListen("127.0.0.1", port);
  EXPECT_GE(again, 0) << "the port is free again";
  if (again >= 0) ::close(again);
}

// Numbers that name no open file: every call refuses them and changes
// nothing; the highest number the device has can be opened by name, one past
// it cannot.
TEST(SessionDevice, NumbersThatNameNoFileAreRefused) {
  const int64_t unopened = TCPDEVICELOWESTFREE();
  ASSERT_NE(unopened, 0);
  for (const int64_t file : {int64_t{0}, int64_t{-1}, unopened, TCPDEVICEMAXFILES, TCPDEVICEMAXFILES + 1}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(TCPDEVICEISOPEN(file));
    TCPDEVICEWRITELINE(file, "00");
    EXPECT_EQ(TCPDEVICEERRORNUMBER(), EBADF);
    uint8_t byte = 7;
    EXPECT_EQ(TCPDEVICEREADTOLINEEND(file, &byte, 1), 0);
    EXPECT_EQ(TCPDEVICEERRORNUMBER(), EBADF);
    EXPECT_EQ(byte, 7);
    EXPECT_TRUE(TCPDEVICEENDED(file));
    EXPECT_TRUE(TCPDEVICENOBYTEWAITING(file));
    EXPECT_EQ(TCPDEVICEACCEPT(file), 0);
    EXPECT_EQ(TCPDEVICEERRORNUMBER(), EBADF);
    TCPDEVICECLOSE(file);  // harmless
    EXPECT_EQ(TCPDEVICELOWESTFREE(), unopened);
  }
  const int64_t port = nettest::freePort();
  const int64_t descriptors = nettest::openDescriptors();
  int64_t file = TCPDEVICEMAXFILES;
  EXPECT_NE(TCPDEVICEOPENLISTENER(file, TCPDEVICELISTENEROPTIONS("127.0.0.1", port)), 0);
  EXPECT_EQ(nettest::openDescriptors(), descriptors);
  file = TCPDEVICEMAXFILES - 1;
  ASSERT_EQ(TCPDEVICEOPENLISTENER(file, TCPDEVICELISTENEROPTIONS("127.0.0.1", port)), 0);
  EXPECT_EQ(file, TCPDEVICEMAXFILES - 1);
  EXPECT_TRUE(TCPDEVICEISOPEN(file));
  // A number in use is not opened twice.
  int64_t same = file;
  EXPECT_NE(TCPDEVICEOPENCLIENT(same, TCPDEVICECLIENTOPTIONS("127.0.0.1", port, 100)), 0);
  TCPDEVICECLOSE(file);
  EXPECT_FALSE(TCPDEVICEISOPEN(file));
  EXPECT_EQ(nettest::openDescriptors(), descriptors);
}

// A read takes at most what it was asked for, even when a line end follows
// right behind; one byte at a time gives the line byte by byte.
TEST(SessionDevice, AReadStopsAtItsLimitAndAtALineEnd) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const int64_t file = TCPDEVICEADOPT(ends[0]);
  ASSERT_NE(file, 0);
  const std::string sent = "ab\ncd\n";
  ASSERT_EQ(::write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  struct Step {
    int64_t max;
    std::string got;
  };
  const Step steps[] = {{2, "ab"}, {1, "\n"}, {1, "c"}, {8, "d\n"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.got);
    uint8_t out[9] = {};
    const int64_t got = TCPDEVICEREADTOLINEEND(file, out, step.max);
    ASSERT_EQ(got, static_cast<int64_t>(step.got.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(got)), step.got);
    EXPECT_EQ(out[step.max], 0) << "nothing written past the limit";
  }
  uint8_t none = 0;
  EXPECT_EQ(TCPDEVICEREADTOLINEEND(file, &none, 1), 0);  // nothing waiting
  EXPECT_EQ(TCPDEVICEERRORNUMBER(), 0);
  TCPDEVICECLOSE(file);
  ::close(ends[1]);
}

// A failed read keeps the system's own cause, both where the read reports it
// and where only the end of the stream is asked; the next call that succeeds,
// a wait among them, starts clean again.
TEST(SessionDevice, AFailedReadKeepsItsCauseUntilACallSucceeds) {
  const int lone = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);  // never connected
  ASSERT_GE(lone, 0);
  const int64_t unconnected = TCPDEVICEADOPT(lone);
  ASSERT_NE(unconnected, 0);
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const int64_t waiting = TCPDEVICEADOPT(ends[0]);
  ASSERT_NE(waiting, 0);
  ASSERT_EQ(::write(ends[1], "A", 1), 1);
  struct Step {
    const char* what;
    std::function<int64_t()> call;
    int64_t answer;
    int64_t error;
  };
  const Step steps[] = {
      {"a read of the unconnected stream",
       [&] {
         uint8_t byte = 0;
         return TCPDEVICEREADTOLINEEND(unconnected, &byte, 1);
       },
       0, ENOTCONN},
      {"a wait that finds a byte", [&] { return TCPDEVICEWAITREADABLE(&waiting, 1, -1, 20000); }, 1, 0},
      {"whether the unconnected stream ended",
       [&] {
         TCPDEVICECLEARERROR();
         return static_cast<int64_t>(TCPDEVICEENDED(unconnected));
       },
       1, ENOTCONN},
      {"a read of the waiting byte",
       [&] {
         uint8_t byte = 0;
         return TCPDEVICEREADTOLINEEND(waiting, &byte, 1);
       },
       1, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.call(), step.answer);
    EXPECT_EQ(TCPDEVICEERRORNUMBER(), step.error);
  }
  TCPDEVICECLOSE(unconnected);
  TCPDEVICECLOSE(waiting);
  ::close(ends[1]);
}

}  // namespace
