// The session's line reassembly fed through a real stream (a socketpair in
// the TCP device), in chunks the input chooses:
// - the input's own bytes as hostile traffic: no crash, every poll answers a
//   known code, the line buffer stays within its bound; once the sender
//   hangs up, the polls end with "ended";
// - valid lines built from the input and split where it says: the polls
//   give exactly those packets, in order, whatever the split.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "multiplayer/session.h"
#include "multiplayer/tcpdevice.h"
#include "multiplayer/wire.h"

namespace {

struct Pair {
  int writer = -1;
  MULTIPLAYERSESSION session;
  bool open() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    writer = ends[0];
    session.mode = MULTIPLAYERSESSIONCLIENT;
    session.streamFile = TCPDEVICEADOPT(ends[1]);
    session.connected = -1;
    return session.streamFile != 0;
  }
  ~Pair() {
    MULTIPLAYERSESSIONCLOSE(session);
    if (writer >= 0) ::close(writer);
  }
};

// Polls until a poll answers "nothing yet" or "ended", and returns that
// answer; the packets it handed out are appended.
MULTIPLAYERPOLLRESULT drain(MULTIPLAYERSESSION& session, std::vector<NETWIREPACKET>& packets) {
  for (;;) {
    NETWIREPACKET packet;
    const MULTIPLAYERPOLLRESULT code = MULTIPLAYERSESSIONPOLL(session, packet);
    if (code < MULTIPLAYERPOLLERROR || code > MULTIPLAYERPOLLOUTOFSEQUENCE) std::abort();
    if (static_cast<int64_t>(session.lineBuffer.size()) > MULTIPLAYERLINEBUFFERLIMIT + 1) std::abort();
    if (code == MULTIPLAYERPOLLPACKET || code == MULTIPLAYERPOLLOUTOFSEQUENCE) packets.push_back(packet);
    if (code == MULTIPLAYERPOLLNOTHING || code == MULTIPLAYERPOLLENDED) return code;
  }
}

bool sendAll(int descriptor, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::send(descriptor, bytes, size, MSG_NOSIGNAL);
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return true;
}

// Feeds the bytes in chunks whose sizes come from `splits` (at least one
// whenever there are bytes), polling after each.
void feed(Pair& pair, const std::vector<uint8_t>& bytes, const uint8_t* splits, size_t splitCount,
          std::vector<NETWIREPACKET>& packets) {
  size_t at = 0;
  for (size_t i = 0; at < bytes.size(); ++i) {
    const size_t chunk = 1 + splits[i % splitCount] % 61;
    const size_t take = chunk < bytes.size() - at ? chunk : bytes.size() - at;
    if (!sendAll(pair.writer, bytes.data() + at, take)) std::abort();
    at += take;
    drain(pair.session, packets);
  }
}

// Without a stream the target would check nothing: it says so and stops.
[[noreturn]] void noPair() {
  std::perror("sessionpoll_fuzz: no socket pair");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // a socketpair's buffer takes it without a reader
  {
    Pair hostile;
    if (!hostile.open()) noPair();
    std::vector<NETWIREPACKET> ignored;
    feed(hostile, std::vector<uint8_t>(data, data + size), data, size, ignored);
    // The sender hangs up: whatever it left is polled, then the end. A byte
    // 255 ends a poll early, so each drain takes at least one byte until the
    // end is seen.
    ::close(hostile.writer);
    hostile.writer = -1;
    size_t drains = 0;
    while (drain(hostile.session, ignored) != MULTIPLAYERPOLLENDED)
      if (++drains > size) std::abort();
  }
  // Valid lines from the input: up to three packets, the payload of each a
  // slice of the input, the line ends chosen by the input too.
  if (size < 2) return 0;
  Pair pair;
  if (!pair.open()) noPair();
  std::vector<uint8_t> stream;
  std::vector<NETWIREPACKET> sent;
  const size_t count = 1 + data[0] % 3;
  for (size_t i = 0; i < count; ++i) {
    NETWIREPACKET packet;
    const size_t from = (i * size) / count, to = ((i + 1) * size) / count;
    NETWIREKIND kind = NETWIREKINDNONE;
    if (!NETWIREKINDFROMNUMBER(1 + (data[from] % 8), kind) ||
        !NETWIREPACKETINITIALIZE(packet, kind, static_cast<uint32_t>(i), std::vector<uint8_t>(data + from, data + to)))
      std::abort();
    std::vector<uint8_t> bytes;
    if (!NETWIREENCODE(packet, bytes)) std::abort();
    const std::string line = MULTIPLAYERHEXENCODE(bytes);
    stream.insert(stream.end(), line.begin(), line.end());
    const char* ending = (data[1] & (1u << i)) != 0 ? "\r\n" : "\n";
    stream.insert(stream.end(), ending, ending + (ending[1] != 0 ? 2 : 1));
    sent.push_back(packet);
  }
  std::vector<NETWIREPACKET> received;
  feed(pair, stream, data + 1, size - 1, received);
  if (received.size() != sent.size()) std::abort();
  for (size_t i = 0; i < sent.size(); ++i)
    if (received[i].kind != sent[i].kind || received[i].sequence != sent[i].sequence ||
        received[i].payload != sent[i].payload)
      std::abort();
  return 0;
}
