// What the network tests share: a free port of their own on loopback, the
// process's count of open descriptors, and a bounded wait that turns a hang
// into a failure naming what was awaited (no test judges speed by it).
#pragma once
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>

#include "multiplayer/wire.h"

namespace nettest {

// The hexadecimal line of a packet, without its line end; empty when the
// packet cannot be built.
inline std::string packetLine(NETWIREKIND kind, uint32_t sequence, const std::vector<uint8_t>& payload) {
  NETWIREPACKET packet;
  std::vector<uint8_t> bytes;
  if (!NETWIREPACKETINITIALIZE(packet, kind, sequence, payload) || !NETWIREENCODE(packet, bytes)) return {};
  return MULTIPLAYERHEXENCODE(bytes);
}

// Everything on loopback answers within milliseconds; a wait that reaches
// this has hung, and says so long before the test program's own time-out.
constexpr std::chrono::seconds SAFETY{5};

// A port nobody listens on at the moment, found by binding port 0 on the
// given loopback address and closing.
inline int64_t freePort(const char* address = "127.0.0.1") {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = 0;
  ::inet_pton(AF_INET, address, &where.sin_addr);
  socklen_t length = sizeof where;
  int64_t port = 0;
  if (::bind(descriptor, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
      ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&where), &length) == 0)
    port = ntohs(where.sin_port);
  ::close(descriptor);
  return port;
}

inline int64_t openDescriptors() {
  int64_t count = 0;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return -1;
  while (dirent* entry = ::readdir(folder))
    if (entry->d_name[0] != '.') ++count;
  ::closedir(folder);
  return count - 1;  // the folder's own descriptor
}

// Where a test bound runs (the network tests' own program), a wait that ran
// out has failed its test: the test's later waits look once instead of
// waiting out their time again, so that a test whose other end never comes
// (a host that says it listens but never accepts) fails within one safety
// time, not one for each of its waits. The bound switches this on and
// clears `HUNG` as each test starts.
inline std::atomic<bool> SHORTENAFTERHANG{false};
inline std::atomic<bool> HUNG{false};

// What a wait of `limit` may take now: a millisecond once the test has hung.
inline std::chrono::milliseconds allowance(std::chrono::milliseconds limit) {
  return SHORTENAFTERHANG.load() && HUNG.load() ? std::chrono::milliseconds(1) : limit;
}

// A wait that ran out.
inline void ranOut() { HUNG = true; }

// Calls `done` until it answers true or `limit` has passed, resting `step`
// between calls, whatever has hung before; a step below one millisecond is
// taken as one, so that the wait never spins a core away from the threads
// it waits on.
inline bool waitUntilTrue(std::chrono::milliseconds limit, const std::function<bool()>& done,
                          std::chrono::milliseconds step = std::chrono::milliseconds(2)) {
  if (step < std::chrono::milliseconds(1)) step = std::chrono::milliseconds(1);
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

// The same within the test's allowance of `limit`.
inline bool waitWithin(std::chrono::milliseconds limit, const std::function<bool()>& done,
                       std::chrono::milliseconds step = std::chrono::milliseconds(2)) {
  if (waitUntilTrue(allowance(limit), done, step)) return true;
  ranOut();
  return false;
}

// The same within the safety time; the caller checks the answer.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds step = std::chrono::milliseconds(2)) {
  return waitWithin(SAFETY, done, step);
}

// The same, and a wait that runs out says what it waited for beside the
// check of the caller that then fails. (This header is shared with the
// window runs, whose X11 headers cannot sit beside the test framework's.)
inline bool waitFor(const char* what, const std::function<bool()>& done,
                    std::chrono::milliseconds step = std::chrono::milliseconds(2)) {
  if (waitWithin(SAFETY, done, step)) return true;
  std::fprintf(stderr, "gave up after %lld s waiting for %s\n", static_cast<long long>(SAFETY.count()), what);
  return false;
}

// Makes a call that returns only once another thread has ended (a worker's
// finish or stop) and gives it the safety time: one still inside by then has
// hung, and since the test could never go on past it, the program ends at
// once, failed, naming what it waited for.
inline void returnsWithin(const char* what, const std::function<void()>& call,
                          std::chrono::milliseconds limit = SAFETY) {
  std::atomic<bool> returned{false};
  std::thread watch([&] {
    // A call that returns late is not hung: this wait takes its whole limit.
    if (waitUntilTrue(limit, [&] { return returned.load(); }, std::chrono::milliseconds(5))) return;
    std::fprintf(stderr, "gave up after %lld ms waiting for %s\n", static_cast<long long>(limit.count()), what);
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
  });
  call();
  returned = true;
  watch.join();
}

// A plain blocking socket: the other end of a session under test.
inline int rawConnect(const char* address, int64_t port) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address, &where.sin_addr);
  if (::connect(descriptor, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// Starts a connection without waiting for it (a filler for an accept queue).
inline int rawConnectStart(const char* address, int64_t port) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address, &where.sin_addr);
  ::connect(descriptor, reinterpret_cast<sockaddr*>(&where), sizeof where);
  return descriptor;
}

inline int rawListen(const char* address, int64_t port, int backlog = 8) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address, &where.sin_addr);
  if (::bind(descriptor, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(descriptor, backlog) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

inline bool rawSendAll(int descriptor, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t wrote = ::send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return false;
    sent += static_cast<size_t>(wrote);
  }
  return true;
}

// The next connection on a plain listener, or -1 when none came within the
// safety time (a client under test that never connects must not hold the
// test in the accept).
inline int rawAccept(int listener) {
  pollfd waiting{listener, POLLIN, 0};
  if (::poll(&waiting, 1, static_cast<int>(allowance(SAFETY).count())) != 1) {
    std::fprintf(stderr, "gave up after %lld s waiting for a connection\n", static_cast<long long>(SAFETY.count()));
    ranOut();
    return -1;
  }
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

// One byte from the peer within the safety time: what recv answers, so that
// 0 says the peer closed and -1 that it neither closed nor wrote in time.
inline ssize_t rawReadByte(int descriptor, char& byte) {
  const auto allowed = std::chrono::duration_cast<std::chrono::microseconds>(allowance(SAFETY)).count();
  timeval limit{static_cast<time_t>(allowed / 1000000), static_cast<suseconds_t>(allowed % 1000000)};
  ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  const ssize_t got = ::recv(descriptor, &byte, 1, 0);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ranOut();
  return got;
}

// Reads up to the next LF, the whole line within `limit` (the safety time
// unless given), however slowly its bytes come; the line without CR LF.
// False when the time ran out or the peer closed first.
inline bool rawReadLine(int descriptor, std::string& line, std::chrono::milliseconds limit = SAFETY) {
  line.clear();
  const auto until = std::chrono::steady_clock::now() + allowance(limit);
  char c = 0;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      ranOut();
      return false;
    }
    // What is left is above zero here: a time-out of zero would wait for ever.
    timeval wait{static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const ssize_t got = ::recv(descriptor, &c, 1, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ranOut();
    if (got != 1) return false;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.push_back(c);
  }
}

// The next line that is not a keep-alive (an empty line), within `limit`
// however many keep-alives come first.
inline bool rawReadContentLine(int descriptor, std::string& line, std::chrono::milliseconds limit = SAFETY) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !rawReadLine(descriptor, line, left)) return false;
    if (!line.empty()) return true;
  }
}

}  // namespace nettest
