// Multiplayer transport costs, each beside a plain peer:
// - hex lines of the largest payload both ways, beside a bare table loop;
// - queue push and pop of 256 KiB payloads, beside a mutex-guarded deque;
// - one longest line polled through the TCP device (with the system calls
//   it made), beside a plain buffered recv loop;
// - loopback round trips through the workers (a message waits up to one
//   10 ms cycle on each side, so the cycle is their floor), a 256 KiB
//   fan-out to seven peers, and a 78-byte command-sized exchange with seven
//   clients beside the same exchange over plain blocking sockets; the
//   round trips report their median and 99th percentile;
// - one host order reaching seven players through the match layers, and the
//   same with one seated player that has stopped reading (its window full,
//   a snapshot asked for after every order);
// - the same host order with one seated player that floods the host with
//   copies of one unchanged request, thousands a second;
// - a full /24 scan of loopback addresses that all refuse, and that all
//   leave their connects unanswered (about 254 / 16 x 250 ms).
// Every socket is on 127.0.0.0/8; the loopback-only switch is on throughout.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/netguard.h"
#include "multiplayer/checksum.h"
#include "multiplayer/clientmatch.h"
#include "multiplayer/discovery.h"
#include "multiplayer/eventpayload.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/nettest.h"
#include "multiplayer/queue.h"
#include "multiplayer/session.h"
#include "multiplayer/tcpdevice.h"
#include "multiplayer/wire.h"
#include "multiplayer/worker.h"
#include "rules/matchrun.h"
#include "ships/sessiondigest.h"
#include "ships/setup.h"

namespace {

using Clock = std::chrono::steady_clock;

const bool loopbackOnly = [] {
  NETGUARDSETLOOPBACKONLY(true);
  return true;
}();

std::vector<uint8_t> patterned(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

// Median and 99th percentile of the measured durations, in microseconds.
void reportSpread(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

double microsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The plain peers' line reader, as lean as a plain socket program's: one
// recv of whatever has come into a buffer, the line taken from it by a
// search for its LF, and what follows the line kept for the next. The wait
// is bounded by the socket's receive time-out, set once (plainReaderOn),
// not per read.
struct PlainLineReader {
  int descriptor = -1;
  std::vector<char> buffer = std::vector<char>(65536);
  size_t begin = 0, end = 0;
  int64_t recvs = 0;  // recv calls made
};

PlainLineReader plainReaderOn(int descriptor) {
  const timeval limit{static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(nettest::SAFETY).count()), 0};
  ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  PlainLineReader reader;
  reader.descriptor = descriptor;
  return reader;
}

// The next line without its CR LF; false when the peer closed or the time
// ran out first.
bool plainReadLine(PlainLineReader& reader, std::string& line) {
  line.clear();
  for (;;) {
    const char* from = reader.buffer.data() + reader.begin;
    const size_t held = reader.end - reader.begin;
    if (const void* found = std::memchr(from, '\n', held)) {
      const char* lf = static_cast<const char*>(found);
      line.append(from, lf);
      reader.begin += static_cast<size_t>(lf - from) + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(from, held);
    reader.begin = reader.end = 0;
    const ssize_t n = ::recv(reader.descriptor, reader.buffer.data(), reader.buffer.size(), 0);
    ++reader.recvs;
    if (n <= 0) return false;
    reader.end = static_cast<size_t>(n);
  }
}

void BM_HexEncodeDecode(benchmark::State& state) {
  const std::vector<uint8_t> payload = patterned(NETWIREMAXPAYLOAD);
  std::vector<uint8_t> back;
  for (auto _ : state) {
    const std::string text = MULTIPLAYERHEXENCODE(payload);
    benchmark::DoNotOptimize(MULTIPLAYERHEXDECODE(text, back));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_HexEncodeDecode);

// The peer: a bare table-driven loop both ways.
void BM_HexTableLoop(benchmark::State& state) {
  const std::vector<uint8_t> payload = patterned(NETWIREMAXPAYLOAD);
  static const char digits[] = "0123456789ABCDEF";
  int8_t values[256];
  std::fill(std::begin(values), std::end(values), int8_t{-1});
  for (int i = 0; i < 16; ++i) values[static_cast<unsigned char>(digits[i])] = static_cast<int8_t>(i);
  std::string text;
  std::vector<uint8_t> back;
  for (auto _ : state) {
    text.resize(payload.size() * 2);
    for (size_t i = 0; i < payload.size(); ++i) {
      text[2 * i] = digits[payload[i] >> 4];
      text[2 * i + 1] = digits[payload[i] & 15];
    }
    back.resize(payload.size());
    for (size_t i = 0; i < back.size(); ++i)
      back[i] = static_cast<uint8_t>(values[static_cast<unsigned char>(text[2 * i])] << 4 |
                                     values[static_cast<unsigned char>(text[2 * i + 1])]);
    benchmark::DoNotOptimize(back.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_HexTableLoop);

void BM_QueuePushPop(benchmark::State& state) {
  const std::vector<uint8_t> payload = patterned(NETWIREMAXPAYLOAD);
  MULTIPLAYERMESSAGEQUEUE queue;
  MULTIPLAYERMESSAGEQUEUEINITIALIZE(queue);
  MULTIPLAYERQUEUEMESSAGE message;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MULTIPLAYERMESSAGEQUEUEPUSH(queue, NETWIREKINDSNAPSHOT, 0, payload));
    benchmark::DoNotOptimize(MULTIPLAYERMESSAGEQUEUEPOP(queue, message));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_QueuePushPop);

void BM_DequePushPop(benchmark::State& state) {
  const std::vector<uint8_t> payload = patterned(NETWIREMAXPAYLOAD);
  std::mutex lock;
  std::deque<std::vector<uint8_t>> queue;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> guard(lock);
      queue.push_back(payload);
    }
    {
      std::lock_guard<std::mutex> guard(lock);
      out = std::move(queue.front());
      queue.pop_front();
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_DequePushPop);

// A connected pair of sessions on loopback: a client and the host's peer.
struct SessionPair {
  MULTIPLAYERSESSION listener, peer, client;
  bool open() {
    const int64_t port = nettest::freePort();
    return MULTIPLAYERHOSTOPEN(listener, "127.0.0.1", port) && MULTIPLAYERCLIENTCONNECT(client, "127.0.0.1", port) &&
           nettest::waitFor([&] { return MULTIPLAYERHOSTACCEPTPEER(listener, peer); });
  }
  ~SessionPair() {
    MULTIPLAYERSESSIONCLOSE(client);
    MULTIPLAYERSESSIONCLOSE(peer);
    MULTIPLAYERSESSIONCLOSE(listener);
  }
};

// The longest line there is (524,328 characters) written by the client's
// session and polled by the peer's, one byte at a time as the device hands
// them out.
void BM_SessionPollLongLine(benchmark::State& state) {
  SessionPair pair;
  if (!pair.open()) {
    state.SkipWithError("no loopback session pair");
    return;
  }
  const std::vector<uint8_t> payload = patterned(NETWIREMAXPAYLOAD);
  int64_t calls = 0;
  for (auto _ : state) {
    std::thread writer([&] {
      if (!MULTIPLAYERSESSIONSEND(pair.client, NETWIREKINDSNAPSHOT, payload)) std::abort();  // nothing to measure
    });
    const int64_t before = TCPDEVICESYSTEMCALLS();
    NETWIREPACKET packet;
    while (MULTIPLAYERSESSIONPOLL(pair.peer, packet) == MULTIPLAYERPOLLNOTHING) {
    }
    calls += TCPDEVICESYSTEMCALLS() - before;
    writer.join();
    benchmark::DoNotOptimize(packet.payload.data());
  }
  state.counters["syscalls_per_line"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size() * 2));
}
BENCHMARK(BM_SessionPollLongLine)->Unit(benchmark::kMillisecond);

// The peer: the same line read by a plain buffered recv loop.
void BM_RecvLoopLongLine(benchmark::State& state) {
  const int64_t port = nettest::freePort();
  const int listener = nettest::rawListen("127.0.0.1", port);
  const int writer = nettest::rawConnect("127.0.0.1", port);
  const int accepted = listener >= 0 ? ::accept(listener, nullptr, nullptr) : -1;
  if (accepted < 0 || writer < 0) {
    state.SkipWithError("no loopback socket pair");
    return;
  }
  PlainLineReader reader = plainReaderOn(accepted);
  std::string line(2 * (NETWIREMAXPAYLOAD + NETWIREOVERHEAD), 'A');
  line += "\r\n";
  std::string got;
  got.reserve(line.size());
  for (auto _ : state) {
    std::thread send([&] { nettest::rawSendAll(writer, line); });
    if (!plainReadLine(reader, got)) state.SkipWithError("the line did not come");
    send.join();
    benchmark::DoNotOptimize(got.data());
  }
  state.counters["syscalls_per_line"] =
      benchmark::Counter(static_cast<double>(reader.recvs), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
  ::close(accepted);
  ::close(writer);
  ::close(listener);
}
BENCHMARK(BM_RecvLoopLongLine)->Unit(benchmark::kMillisecond);

bool takeMessage(MULTIPLAYERNETWORKWORKER& worker, MULTIPLAYERQUEUEMESSAGE& message, NETWIREKIND kind) {
  return nettest::waitFor(
      [&] { return MULTIPLAYERNETWORKWORKERPOLL(worker, message) && message.kind == kind; },
      std::chrono::milliseconds(0));
}

// A host worker and `count` client workers, all connected.
struct Match {
  MULTIPLAYERNETWORKWORKER host;
  std::vector<std::unique_ptr<MULTIPLAYERNETWORKWORKER>> clients;
  bool open(int count) {
    const int64_t port = nettest::freePort();
    MULTIPLAYERNETWORKWORKERINITIALIZE(host);
    if (!MULTIPLAYERNETWORKWORKERSTARTHOST(host, "127.0.0.1", port) ||
        !nettest::waitFor([&] { return host.listening != 0; }))
      return false;
    for (int i = 0; i < count; ++i) {
      clients.push_back(std::make_unique<MULTIPLAYERNETWORKWORKER>());
      MULTIPLAYERNETWORKWORKERINITIALIZE(*clients.back());
      MULTIPLAYERQUEUEMESSAGE message;
      if (!MULTIPLAYERNETWORKWORKERSTARTCLIENT(*clients.back(), "127.0.0.1", port) ||
          !takeMessage(*clients.back(), message, QUEUECONTROLPEERCONNECTED) ||
          !takeMessage(host, message, QUEUECONTROLPEERCONNECTED))
        return false;
    }
    return true;
  }
  ~Match() {
    for (auto& client : clients) MULTIPLAYERNETWORKWORKERSTOP(*client);
    MULTIPLAYERNETWORKWORKERSTOP(host);
  }
};

void BM_LoopbackRoundTrip(benchmark::State& state) {
  Match match;
  if (!match.open(1)) {
    state.SkipWithError("no loopback match");
    return;
  }
  std::vector<double> micros;
  MULTIPLAYERQUEUEMESSAGE message;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!MULTIPLAYERNETWORKWORKERSEND(*match.clients[0], NETWIREKINDCOMMAND, -1, {1, 2, 3})) std::abort();  // nothing to measure
    takeMessage(match.host, message, NETWIREKINDCOMMAND);
    if (!MULTIPLAYERNETWORKWORKERSEND(match.host, NETWIREKINDEVENTS, message.peer, {4, 5, 6})) std::abort();  // nothing to measure
    takeMessage(*match.clients[0], message, NETWIREKINDEVENTS);
    micros.push_back(microsSince(start));
  }
  reportSpread(state, micros);
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FanOut7(benchmark::State& state) {
  Match match;
  if (!match.open(7)) {
    state.SkipWithError("no loopback match");
    return;
  }
  const std::vector<uint8_t> payload = patterned(NETWIREMAXPAYLOAD);
  MULTIPLAYERQUEUEMESSAGE message;
  for (auto _ : state) {
    if (!MULTIPLAYERNETWORKWORKERSEND(match.host, NETWIREKINDSNAPSHOT, -1, payload)) std::abort();  // nothing to measure
    for (auto& client : match.clients) takeMessage(*client, message, NETWIREKINDSNAPSHOT);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size() * 7));
}
BENCHMARK(BM_FanOut7)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RoundTrip7(benchmark::State& state) {
  Match match;
  if (!match.open(7)) {
    state.SkipWithError("no loopback match");
    return;
  }
  const std::vector<uint8_t> command(78, 3);
  std::vector<double> micros;
  MULTIPLAYERQUEUEMESSAGE message;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!MULTIPLAYERNETWORKWORKERSEND(match.host, NETWIREKINDEVENTS, -1, command)) std::abort();  // nothing to measure
    for (auto& client : match.clients) {
      takeMessage(*client, message, NETWIREKINDEVENTS);
      if (!MULTIPLAYERNETWORKWORKERSEND(*client, NETWIREKINDCOMMAND, -1, command)) std::abort();  // nothing to measure
    }
    for (int answers = 0; answers < 7; ++answers) takeMessage(match.host, message, NETWIREKINDCOMMAND);
    micros.push_back(microsSince(start));
  }
  reportSpread(state, micros);
}
BENCHMARK(BM_RoundTrip7)->Unit(benchmark::kMillisecond)->Iterations(30);

// The peer: the same exchange over plain blocking loopback sockets, each
// client a thread that answers what it reads.
void BM_RoundTrip7Plain(benchmark::State& state) {
  const int64_t port = nettest::freePort();
  const int listener = nettest::rawListen("127.0.0.1", port);
  std::vector<int> hostEnds, clientEnds;
  for (int i = 0; i < 7 && listener >= 0; ++i) {
    clientEnds.push_back(nettest::rawConnect("127.0.0.1", port));
    hostEnds.push_back(::accept(listener, nullptr, nullptr));
    const int on = 1;
    ::setsockopt(hostEnds.back(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(clientEnds.back(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  if (hostEnds.size() != 7 || std::count(hostEnds.begin(), hostEnds.end(), -1) > 0) {
    state.SkipWithError("no loopback sockets");
    return;
  }
  const std::string line = std::string(2 * (78 + NETWIREOVERHEAD), 'A') + "\r\n";
  std::vector<std::thread> clients;
  for (int end : clientEnds)
    clients.emplace_back([end, &line] {
      PlainLineReader reader = plainReaderOn(end);
      std::string got;
      while (plainReadLine(reader, got) && !got.empty()) nettest::rawSendAll(end, line);
    });
  std::vector<PlainLineReader> readers;
  for (int end : hostEnds) readers.push_back(plainReaderOn(end));
  std::vector<double> micros;
  std::string got;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int end : hostEnds) nettest::rawSendAll(end, line);
    for (PlainLineReader& reader : readers)
      if (!plainReadLine(reader, got)) state.SkipWithError("an answer did not come");
    micros.push_back(microsSince(start));
  }
  reportSpread(state, micros);
  for (int end : hostEnds) nettest::rawSendAll(end, "\r\n");  // an empty line ends each client
  for (std::thread& client : clients) client.join();
  for (int end : hostEnds) ::close(end);
  for (int end : clientEnds) ::close(end);
  ::close(listener);
}
BENCHMARK(BM_RoundTrip7Plain)->Unit(benchmark::kMillisecond)->Iterations(30);

// The game checksum of a 30-ship match, which the host and every client take
// per command, beside the whole-match digest of the same state.
std::unique_ptr<GAMESTATE> thirtyShips() {
  auto game = std::make_unique<GAMESTATE>();
  return MATCHSETUPROBOTFLEET(*game, 30, 2, 1999) ? std::move(game) : nullptr;
}

void BM_GameChecksum(benchmark::State& state) {
  const auto game = thirtyShips();
  if (!game) {
    state.SkipWithError("no 30-ship match");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(MULTIPLAYERGAMECHECKSUM(*game));
}
BENCHMARK(BM_GameChecksum);

void BM_SessionDigest(benchmark::State& state) {
  const auto game = thirtyShips();
  uint64_t digest = 0;
  if (!game || !SESSIONDIGEST(*game, digest)) {
    state.SkipWithError("no 30-ship match");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(SESSIONDIGEST(*game, digest));
    benchmark::DoNotOptimize(digest);
  }
}
BENCHMARK(BM_SessionDigest);

bool scriptedHuman(const GAMESTATE& game, int64_t, void*, GAMECOMMAND& command) {
  command.KIND = game.PHASE == PHASE_ALLOCATION ? COMMAND_FINISHALLOCATION : COMMAND_RELINQUISH;
  return true;
}

// A started eight-ship training match whose host player owns every ship:
// connections 0 to `seated` - 1 are bound to slots 1 to `seated`, the first
// `watching` of them with a client match of their own that watches.
struct OrderedMatch {
  std::unique_ptr<MULTIPLAYERHOSTMATCH> host = std::make_unique<MULTIPLAYERHOSTMATCH>();
  std::vector<std::unique_ptr<MULTIPLAYERCLIENTMATCH>> clients;
  int64_t bytes = 0;  // what the watching clients received
  bool open(int64_t seated, int64_t watching) {
    bool set = MULTIPLAYERHOSTMATCHINITIALIZETRAINING(*host, 8);
    for (int64_t k = 0; k < seated && set; ++k) {
      set = MULTIPLAYERHOSTMATCHASSIGNPEER(*host, k, k + 1, 0, k + 1);
      if (k >= watching) continue;
      clients.push_back(std::make_unique<MULTIPLAYERCLIENTMATCH>());
      set = set && MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(*clients.back(), k + 1, 8);
    }
    for (int64_t ship = 0; ship < 8 && set; ++ship) set = MULTIPLAYERHOSTMATCHASSIGNLOCAL(*host, 0, 0, ship);
    return set && MULTIPLAYERHOSTMATCHSTART(*host);
  }
  // The host player's next order, timed from its apply until every watching
  // client's copy equals the host's (events, report, request, snapshot,
  // report). False, the reason given to `state`, when it could not be.
  bool timedOrder(benchmark::State& state, Match& net, std::vector<double>& micros) {
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, host->STATE, scriptedHuman, nullptr);
    GAMECOMMAND command;
    bool human = false;
    if (!MATCHNEXTCOMMAND(host->STATE, run, command, human)) {
      state.SkipWithError("the match has no next command");
      return false;
    }
    const auto start = Clock::now();
    if (!MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(*host, net.host, command)) {
      state.SkipWithError(host->RESULT.MESSAGE.CSTR());
      return false;
    }
    const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(host->STATE);
    MULTIPLAYERQUEUEMESSAGE message;
    const bool inStep = nettest::waitFor(
        [&] {
          // A refused message shows in the checksums this wait compares.
          while (MULTIPLAYERNETWORKWORKERPOLL(net.host, message))
            (void)MULTIPLAYERHOSTMATCHPROCESSMESSAGE(*host, net.host, message);
          bool all = true;
          for (size_t k = 0; k < clients.size(); ++k) {
            while (MULTIPLAYERNETWORKWORKERPOLL(*net.clients[k], message)) {
              bytes += static_cast<int64_t>(message.payload.size());
              (void)MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(*clients[k], *net.clients[k], message);
            }
            all = all && clients[k]->SNAPSHOTPENDING == 0 && MULTIPLAYERGAMECHECKSUM(clients[k]->STATE) == checksum;
          }
          return all;
        },
        std::chrono::milliseconds(0));
    if (!inStep) {
      state.SkipWithError("the clients did not come back in step");
      return false;
    }
    micros.push_back(microsSince(start));
    return true;
  }
};

// One host command reaching seven clients through the match layers. Beside
// BM_RoundTrip7, the same fan-out without the match layers.
void BM_MatchCommand7(benchmark::State& state) {
  Match net;
  OrderedMatch match;
  if (!net.open(7) || !match.open(7, 7)) {
    state.SkipWithError("the loopback match could not be set up");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state)
    if (!match.timedOrder(state, net, micros)) return;
  reportSpread(state, micros);
  state.counters["bytes_per_client"] = static_cast<double>(match.bytes) / 7.0 / static_cast<double>(micros.size());
}
BENCHMARK(BM_MatchCommand7)->Unit(benchmark::kMillisecond)->Iterations(30);

// The loopback match of six watching players and a seventh seated one
// that is a plain socket of the benchmark's own: the socket, or -1 with the
// reason given to `state`.
int openWithPlainSeventh(benchmark::State& state, Match& net, OrderedMatch& match, const char* unconnected) {
  if (!net.open(6) || !match.open(7, 6)) {
    state.SkipWithError("the loopback match could not be set up");
    return -1;
  }
  const int plain = nettest::rawConnect("127.0.0.1", net.host.port);
  MULTIPLAYERQUEUEMESSAGE message;
  if (plain < 0 || !takeMessage(net.host, message, QUEUECONTROLPEERCONNECTED) || message.peer != 6) {
    if (plain >= 0) ::close(plain);
    state.SkipWithError(unconnected);
    return -1;
  }
  return plain;
}

// The same host order with a seated player that has stopped reading: the
// seventh connection is a plain socket that reads nothing, whose window the
// host has filled before the first order, and that asks for a snapshot before
// every order. Beside BM_MatchCommand7: the six players who read get each
// order in step as soon as without it, since no write waits on the stuck
// window (what does not fit waits in that peer's queue).
void BM_MatchCommand7StuckReader(benchmark::State& state) {
  Match net;
  OrderedMatch match;
  const int stuck = openWithPlainSeventh(state, net, match, "the stuck reader did not connect");
  if (stuck < 0) return;
  const int smallest = 4096;
  ::setsockopt(stuck, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
  // The stuck window filled: large writes to it alone until the host's
  // queue for it holds what the socket would not take.
  const std::vector<uint8_t> filler = patterned(NETWIREMAXPAYLOAD);
  const bool filled = nettest::waitFor([&] {
    return MULTIPLAYERNETWORKWORKERSEND(net.host, NETWIREKINDLOBBY, 6, filler) &&
           TCPDEVICEQUEUEDBYTES(net.host.host.peers[6].streamFile) > 0;
  });
  if (!filled) {
    state.SkipWithError("the stuck reader's window never filled");
    return;
  }
  uint32_t asked = 0;
  std::vector<double> micros;
  for (auto _ : state) {
    // The stuck reader asks for the snapshot of a state it does not have.
    std::vector<uint8_t> wrong;
    if (!MULTIPLAYERCHECKSUMREPORTENCODE(MULTIPLAYERCHECKSUMREPORT{match.host->AUTHORITY.TURN, 1}, wrong) ||
        !nettest::rawSendAll(stuck, nettest::packetLine(NETWIREKINDCHECKSUMREQUEST, asked++, wrong) + "\r\n")) {
      state.SkipWithError("the stuck reader could not ask");
      return;
    }
    if (!match.timedOrder(state, net, micros)) return;
  }
  reportSpread(state, micros);
  state.counters["stuck_queued_bytes"] = static_cast<double>(TCPDEVICEQUEUEDBYTES(net.host.host.peers[6].streamFile));
  ::close(stuck);
}
BENCHMARK(BM_MatchCommand7StuckReader)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same host order with a seated player that floods: the seventh
// connection is a plain socket that joins, then sends one unchanged snapshot
// request over and over, as fast as its window takes it (about 20 a
// millisecond), and reads and drops what it is sent. Beside
// BM_MatchCommand7: the six players who play fairly get each order in step
// about as soon as without it, since the flood gets only its share of the
// host's reading and its copies are answered once a state.
void BM_MatchCommand7FloodingPeer(benchmark::State& state) {
  Match net;
  OrderedMatch match;
  const int flooder = openWithPlainSeventh(state, net, match, "the flooding peer did not connect");
  if (flooder < 0) return;
  const std::string join = "discovery host=Vardane Command slots=8";
  std::vector<uint8_t> request;
  if (!MULTIPLAYERCHECKSUMREPORTENCODE(MULTIPLAYERCHECKSUMREPORT{0, 1}, request) ||
      !nettest::rawSendAll(flooder, nettest::packetLine(NETWIREKINDDISCOVERY, 0,
                                                        std::vector<uint8_t>(join.begin(), join.end())) + "\r\n")) {
    state.SkipWithError("the flooding peer could not join");
    return;
  }
  std::atomic<bool> stop{false};
  std::atomic<int64_t> copies{0};
  std::thread flood([&] {
    uint32_t sequence = 1;
    std::string pending;
    char sink[65536];
    while (!stop.load()) {
      while (::recv(flooder, sink, sizeof sink, MSG_DONTWAIT) > 0) {
      }
      if (pending.empty())
        for (int i = 0; i < 20; ++i) pending += nettest::packetLine(NETWIREKINDCHECKSUMREQUEST, sequence++, request) + "\r\n";
      const ssize_t wrote = ::send(flooder, pending.data(), pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (wrote > 0) pending.erase(0, static_cast<size_t>(wrote));
      if (pending.empty()) copies.fetch_add(20);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::vector<double> micros;
  for (auto _ : state)
    if (!match.timedOrder(state, net, micros)) break;
  stop = true;
  flood.join();
  if (micros.empty()) return;
  reportSpread(state, micros);
  state.counters["flooded_copies"] = static_cast<double>(copies.load());
  state.counters["flooder_connected"] = MULTIPLAYERNETWORKWORKERPEERCONNECTED(net.host, 6) ? 1 : 0;
  ::close(flooder);
}
BENCHMARK(BM_MatchCommand7FloodingPeer)->Unit(benchmark::kMillisecond)->Iterations(30);

void runScan(benchmark::State& state, const std::string& network, int64_t port) {
  for (auto _ : state) {
    MULTIPLAYERDISCOVERYSCAN scan;
    if (!MULTIPLAYERDISCOVERYSCANSTART(scan, network, port)) {
      state.SkipWithError("the scan did not start");
      return;
    }
    nettest::waitFor([&] { return MULTIPLAYERDISCOVERYSCANCOMPLETE(scan); }, std::chrono::milliseconds(1));
    MULTIPLAYERDISCOVERYSCANSTOP(scan);
  }
}

void BM_ScanAllRefusing(benchmark::State& state) { runScan(state, "127.0.21.0/24", nettest::freePort()); }
BENCHMARK(BM_ScanAllRefusing)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every address a listener whose accept queue is full, so that its connects
// go unanswered until the 250 ms reachability wait ends them. A listener
// with backlog 0 holds one connection; one filler each makes it full.
void BM_ScanAllUnanswered(benchmark::State& state) {
  // Over 500 descriptors: take what the hard limit allows.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  const int64_t port = nettest::freePort();
  std::vector<int> sockets;
  for (int host = 1; host <= 254; ++host) {
    const std::string address = "127.0.22." + std::to_string(host);
    const int listener = nettest::rawListen(address.c_str(), port, 0);
    if (listener < 0) break;
    sockets.push_back(listener);
    sockets.push_back(nettest::rawConnectStart(address.c_str(), port));
  }
  if (sockets.size() == 2 * 254) runScan(state, "127.0.22.0/24", port);
  else state.SkipWithError("cannot listen on every loopback address");
  for (int s : sockets) ::close(s);
}
BENCHMARK(BM_ScanAllUnanswered)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
