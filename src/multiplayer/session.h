// TCP sessions: one end of one connection, or a host's listening endpoint,
// over the TCP device. A session writes each wire packet as one hexadecimal
// line and reassembles incoming lines into packets without ever blocking,
// checking that each direction's packets arrive in sequence. Every use of
// the device and of the session's texts runs under the run-time I/O lock,
// except a client's connect and a listener's accept.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "multiplayer/wire.h"

// What a session is, what went wrong with its last line, and what a poll
// found. None of them is written to bytes or becomes a number.
enum class MULTIPLAYERSESSIONMODE : int64_t {
  MULTIPLAYERSESSIONIDLE = 0,
  MULTIPLAYERSESSIONHOST = 1,
  MULTIPLAYERSESSIONCLIENT = 2,
};
using enum MULTIPLAYERSESSIONMODE;
static_assert(sizeof(MULTIPLAYERSESSIONMODE) == sizeof(int64_t));

enum class MULTIPLAYERSESSIONERRORKIND : int64_t {
  MULTIPLAYERSESSIONERRORNONE = 0,
  MULTIPLAYERSESSIONERRORBADLINE = 1,
  MULTIPLAYERSESSIONERRORNOTPACKET = 2,
  MULTIPLAYERSESSIONERRORSEQUENCE = 3,
};
using enum MULTIPLAYERSESSIONERRORKIND;
static_assert(sizeof(MULTIPLAYERSESSIONERRORKIND) == sizeof(int64_t));

// Poll results.
enum class MULTIPLAYERPOLLRESULT : int64_t {
  MULTIPLAYERPOLLERROR = -1,
  MULTIPLAYERPOLLNOTHING = 0,
  MULTIPLAYERPOLLPACKET = 1,
  MULTIPLAYERPOLLENDED = 2,
  MULTIPLAYERPOLLOUTOFSEQUENCE = 3,
};
using enum MULTIPLAYERPOLLRESULT;
static_assert(sizeof(MULTIPLAYERPOLLRESULT) == sizeof(int64_t));

// A buffer that already holds this many characters overflows on the next;
// the longest packet line is 2 x (262,144 + 20) characters.
constexpr int64_t MULTIPLAYERLINEBUFFERLIMIT = 524335;
constexpr int64_t MULTIPLAYERPOLLBYTELIMIT = 524338;
constexpr int64_t MULTIPLAYERERRORTEXTLIMIT = 128;
constexpr int64_t MULTIPLAYERCONNECTTIMEOUTMS = 1000;
constexpr int64_t MULTIPLAYERMAXCONNECTTIMEOUTMS = 60000;

// A truth value (-1 or 0) or counter that one thread writes and another
// reads: atomic, yet copied like a plain word when its record is copied.
struct MULTIPLAYERSHAREDWORD {
  std::atomic<int64_t> value{0};
  MULTIPLAYERSHAREDWORD() = default;
  MULTIPLAYERSHAREDWORD(int64_t initial) : value(initial) {}
  MULTIPLAYERSHAREDWORD(const MULTIPLAYERSHAREDWORD& other) : value(other.value.load()) {}
  MULTIPLAYERSHAREDWORD& operator=(const MULTIPLAYERSHAREDWORD& other) {
    value.store(other.value.load());
    return *this;
  }
  MULTIPLAYERSHAREDWORD& operator=(int64_t next) {
    value.store(next);
    return *this;
  }
  operator int64_t() const { return value.load(); }
};

struct MULTIPLAYERSESSION {
  MULTIPLAYERSESSIONMODE mode = MULTIPLAYERSESSIONIDLE;
  int64_t listenerFile = 0;
  int64_t streamFile = 0;
  // Read by the frame loop's counts and the accept thread while the worker
  // drives the session.
  MULTIPLAYERSHAREDWORD connected;
  uint32_t sendSequence = 0;
  uint32_t receiveSequence = 0;
  MULTIPLAYERSESSIONERRORKIND lastErrorKind = MULTIPLAYERSESSIONERRORNONE;
  int64_t lastErrorLength = 0;
  uint32_t errorReceivedSequence = 0;
  uint32_t errorExpectedSequence = 0;
  std::string errorText;
  std::string lineBuffer;
  std::string host;
  int64_t port = 0;
  int64_t preferredFile = 0;  // 0: a connect takes the lowest free number
  // Why the last listen or connect failed: the device's error number, 0 when
  // it did not fail.
  int64_t openError = 0;
  // Why the last write failed (the device's error number: TCPDEVICEERRORSTUCK
  // for a peer that stopped reading), 0 while none has.
  int64_t writeError = 0;
  // When the connection was opened, last ended a line (an empty line or a
  // whole packet's; bytes of a line still open do not count) and was last
  // written to, on the steady clock (netclock.h); 0 while it is not open.
  int64_t heardAtMs = 0;
  int64_t wroteAtMs = 0;
};

void MULTIPLAYERSESSIONINITIALIZE(MULTIPLAYERSESSION& session);
[[nodiscard]] bool MULTIPLAYERHOSTOPEN(MULTIPLAYERSESSION& session, const std::string& address, int64_t port);
[[nodiscard]] bool MULTIPLAYERHOSTACCEPTPEER(MULTIPLAYERSESSION& listener, MULTIPLAYERSESSION& peer);
[[nodiscard]] bool MULTIPLAYERHOSTACCEPT(MULTIPLAYERSESSION& session);
[[nodiscard]] bool MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(MULTIPLAYERSESSION& session, const std::string& address, int64_t port,
                                         int64_t milliseconds);
[[nodiscard]] bool MULTIPLAYERCLIENTCONNECT(MULTIPLAYERSESSION& session, const std::string& address, int64_t port);
[[nodiscard]] bool MULTIPLAYERSESSIONSEND(MULTIPLAYERSESSION& session, NETWIREKIND kind,
                                          const std::vector<uint8_t>& payload);
// One of the poll results above; out is cleared first and filled for 1 and 3.
[[nodiscard]] MULTIPLAYERPOLLRESULT MULTIPLAYERSESSIONPOLL(MULTIPLAYERSESSION& session, NETWIREPACKET& out);
// Writes an empty line (CR LF alone): bytes on the stream that every reader
// skips without a result and that take no sequence number, so that a peer
// that waits in silence is still heard. False, and the session marked not
// connected, when the write fails; false when not connected.
[[nodiscard]] bool MULTIPLAYERSESSIONKEEPALIVE(MULTIPLAYERSESSION& session);
// Sends what waits in the connection's write queue (what the peer's window
// did not take yet), without waiting: true once nothing waits. A failed
// connection is marked not connected, its cause in writeError.
[[nodiscard]] bool MULTIPLAYERSESSIONFLUSH(MULTIPLAYERSESSION& session);
void MULTIPLAYERSESSIONCLOSE(MULTIPLAYERSESSION& session);
int64_t MULTIPLAYERSESSIONFILE(const MULTIPLAYERSESSION& session);
