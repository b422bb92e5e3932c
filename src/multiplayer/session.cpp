// TCP sessions; see session.h.
#include "multiplayer/session.h"

#include "multiplayer/netclock.h"
#include "multiplayer/queue.h"
#include "multiplayer/tcpdevice.h"

namespace {

bool validPort(int64_t port) { return port >= 1 && port <= 65535; }

// Under the run-time I/O lock.
void recordLineError(MULTIPLAYERSESSION& session, MULTIPLAYERSESSIONERRORKIND kind, const std::string& line) {
  session.lastErrorKind = kind;
  session.lastErrorLength = static_cast<int64_t>(line.size());
  session.errorText = line.substr(0, MULTIPLAYERERRORTEXTLIMIT);
}

}  // namespace

void MULTIPLAYERSESSIONINITIALIZE(MULTIPLAYERSESSION& session) {
  MULTIPLAYERRUNTIMEIOENTER();
  const int64_t preferred = session.preferredFile;
  session = MULTIPLAYERSESSION{};
  session.preferredFile = preferred;
  MULTIPLAYERRUNTIMEIOLEAVE();
}

bool MULTIPLAYERHOSTOPEN(MULTIPLAYERSESSION& session, const std::string& address, int64_t port) {
  MULTIPLAYERSESSIONINITIALIZE(session);
  if (address.empty() || !validPort(port)) return false;
  MULTIPLAYERRUNTIMEIOENTER();
  session.mode = MULTIPLAYERSESSIONHOST;
  session.host = address;
  session.port = port;
  MULTIPLAYERRUNTIMEIOLEAVE();
  MULTIPLAYERRUNTIMEIOENTER();
  int64_t file = 0;
  const int64_t error = TCPDEVICEOPENLISTENER(file, TCPDEVICELISTENEROPTIONS(address, port));
  session.listenerFile = error == 0 ? file : 0;
  MULTIPLAYERRUNTIMEIOLEAVE();
  if (error != 0) {
    MULTIPLAYERSESSIONCLOSE(session);
    session.openError = error;
    return false;
  }
  return true;
}

bool MULTIPLAYERHOSTACCEPTPEER(MULTIPLAYERSESSION& listener, MULTIPLAYERSESSION& peer) {
  if (listener.mode != MULTIPLAYERSESSIONHOST || listener.listenerFile == 0) return false;
  MULTIPLAYERSESSIONINITIALIZE(peer);
  MULTIPLAYERRUNTIMEIOENTER();
  peer.mode = MULTIPLAYERSESSIONHOST;
  peer.host = listener.host;
  peer.port = listener.port;
  MULTIPLAYERRUNTIMEIOLEAVE();
  const int64_t file = TCPDEVICEACCEPT(listener.listenerFile);
  if (file == 0) {
    MULTIPLAYERSESSIONINITIALIZE(peer);
    return false;
  }
  peer.streamFile = file;
  peer.heardAtMs = peer.wroteAtMs = MULTIPLAYERSTEADYMS();
  peer.connected = -1;
  peer.sendSequence = 0;
  peer.receiveSequence = 0;
  return true;
}

bool MULTIPLAYERHOSTACCEPT(MULTIPLAYERSESSION& session) {
  if (session.mode != MULTIPLAYERSESSIONHOST || session.listenerFile == 0) return false;
  if (session.connected != 0) return true;
  const int64_t file = TCPDEVICEACCEPT(session.listenerFile);
  if (file == 0) return false;
  session.streamFile = file;
  session.heardAtMs = session.wroteAtMs = MULTIPLAYERSTEADYMS();
  session.connected = -1;
  session.sendSequence = 0;
  session.receiveSequence = 0;
  return true;
}

bool MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(MULTIPLAYERSESSION& session, const std::string& address, int64_t port,
                                         int64_t milliseconds) {
  MULTIPLAYERSESSIONINITIALIZE(session);
  if (address.empty() || !validPort(port) || milliseconds < 1 || milliseconds > MULTIPLAYERMAXCONNECTTIMEOUTMS)
    return false;
  MULTIPLAYERRUNTIMEIOENTER();
  session.mode = MULTIPLAYERSESSIONCLIENT;
  session.host = address;
  session.port = port;
  MULTIPLAYERRUNTIMEIOLEAVE();
  // The number is chosen and the stream opened in one step of the device,
  // without the run-time I/O lock, so a slow connect holds up nobody.
  int64_t file = session.preferredFile >= 1 ? session.preferredFile : 0;
  const int64_t error = TCPDEVICEOPENCLIENT(file, TCPDEVICECLIENTOPTIONS(address, port, milliseconds));
  if (error != 0) {
    session.streamFile = 0;
    MULTIPLAYERSESSIONCLOSE(session);
    session.openError = error;
    return false;
  }
  session.streamFile = file;
  session.heardAtMs = session.wroteAtMs = MULTIPLAYERSTEADYMS();
  session.connected = -1;
  return true;
}

bool MULTIPLAYERCLIENTCONNECT(MULTIPLAYERSESSION& session, const std::string& address, int64_t port) {
  return MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(session, address, port, MULTIPLAYERCONNECTTIMEOUTMS);
}

bool MULTIPLAYERSESSIONSEND(MULTIPLAYERSESSION& session, NETWIREKIND kind, const std::vector<uint8_t>& payload) {
  if (session.connected == 0) return false;
  MULTIPLAYERRUNTIMEIOENTER();
  NETWIREPACKET packet;
  std::vector<uint8_t> bytes;
  bool ok = NETWIREPACKETINITIALIZE(packet, kind, session.sendSequence, payload) && NETWIREENCODE(packet, bytes);
  if (ok) {
    const std::string line = MULTIPLAYERHEXENCODE(bytes);
    TCPDEVICECLEARERROR();
    TCPDEVICEWRITELINE(session.streamFile, line);
    if (TCPDEVICEERRORNUMBER() != 0) {
      session.writeError = TCPDEVICEERRORNUMBER();
      session.connected = 0;
      ok = false;
    } else {
      ++session.sendSequence;
      session.wroteAtMs = MULTIPLAYERSTEADYMS();
    }
  }
  MULTIPLAYERRUNTIMEIOLEAVE();
  return ok;
}

MULTIPLAYERPOLLRESULT MULTIPLAYERSESSIONPOLL(MULTIPLAYERSESSION& session, NETWIREPACKET& out) {
  out = NETWIREPACKET{};
  if (session.connected == 0) return MULTIPLAYERPOLLENDED;
  if (session.streamFile == 0) return MULTIPLAYERPOLLERROR;
  std::string line;
  bool complete = false;
  // Bytes are taken from the device a run at a time, each run ending at a
  // line end, at the byte that would overflow the buffer or at the poll's
  // byte budget, so every byte meets the same rule a one-byte read would.
  uint8_t run[4096];
  for (int64_t budget = MULTIPLAYERPOLLBYTELIMIT; budget > 0 && !complete;) {
    MULTIPLAYERRUNTIMEIOENTER();
    TCPDEVICECLEARERROR();
    if (TCPDEVICEENDED(session.streamFile)) {
      MULTIPLAYERRUNTIMEIOLEAVE();
      session.connected = 0;
      return MULTIPLAYERPOLLENDED;
    }
    if (TCPDEVICENOBYTEWAITING(session.streamFile)) {
      MULTIPLAYERRUNTIMEIOLEAVE();
      break;
    }
    const int64_t buffered = static_cast<int64_t>(session.lineBuffer.size());
    const int64_t room = buffered > MULTIPLAYERLINEBUFFERLIMIT ? 0 : MULTIPLAYERLINEBUFFERLIMIT + 1 - buffered;
    int64_t want = room + 1;
    if (want > budget) want = budget;
    if (want > static_cast<int64_t>(sizeof run)) want = sizeof run;
    const int64_t got = TCPDEVICEREADTOLINEEND(session.streamFile, run, want);
    if (TCPDEVICEERRORNUMBER() != 0) {
      MULTIPLAYERRUNTIMEIOLEAVE();
      session.connected = 0;
      return MULTIPLAYERPOLLENDED;
    }
    if (got == 0) {
      MULTIPLAYERRUNTIMEIOLEAVE();
      break;
    }
    budget -= got;
    const uint8_t last = run[got - 1];
    const bool ended = last == '\r' || last == '\n';
    // A peer is heard when a line of it ends: bytes of a line that never
    // ends prove nothing.
    if (ended) session.heardAtMs = MULTIPLAYERSTEADYMS();
    // A byte read as 255 is never part of a line: it is dropped and ends
    // this poll's reading, the rest of the line following on the next poll.
    const bool stopped = last == 255;
    const int64_t text = ended || stopped ? got - 1 : got;
    // Only the run's last byte can find the buffer already over its limit.
    const bool overflows = !ended && !stopped && got == room + 1;
    session.lineBuffer.append(reinterpret_cast<const char*>(run), static_cast<size_t>(overflows ? text - 1 : text));
    if (overflows) {
      // A line longer than any packet can be is dropped whole; its text is
      // not kept, only its length.
      session.lastErrorKind = MULTIPLAYERSESSIONERRORBADLINE;
      session.lastErrorLength = static_cast<int64_t>(session.lineBuffer.size());
      session.lineBuffer.clear();
      MULTIPLAYERRUNTIMEIOLEAVE();
      return MULTIPLAYERPOLLERROR;
    }
    if (ended) {
      line.swap(session.lineBuffer);
      session.lineBuffer.clear();
      complete = !line.empty();
    }
    MULTIPLAYERRUNTIMEIOLEAVE();
    if (stopped) break;
  }
  if (!complete) return MULTIPLAYERPOLLNOTHING;

  MULTIPLAYERRUNTIMEIOENTER();
  std::vector<uint8_t> bytes;
  MULTIPLAYERPOLLRESULT result = MULTIPLAYERPOLLPACKET;
  if (!MULTIPLAYERHEXDECODE(line, bytes)) {
    recordLineError(session, MULTIPLAYERSESSIONERRORBADLINE, line);
    result = MULTIPLAYERPOLLERROR;
  } else if (!NETWIREDECODE(bytes, out)) {
    recordLineError(session, MULTIPLAYERSESSIONERRORNOTPACKET, line);
    result = MULTIPLAYERPOLLERROR;
  } else if (out.sequence == session.receiveSequence) {
    ++session.receiveSequence;
  } else {
    recordLineError(session, MULTIPLAYERSESSIONERRORSEQUENCE, line);
    session.errorReceivedSequence = out.sequence;
    session.errorExpectedSequence = session.receiveSequence;
    // A sequence that jumped ahead is followed on from; an old or repeated
    // one leaves the expectation where it was.
    if (session.receiveSequence < out.sequence) session.receiveSequence = out.sequence + 1;
    result = MULTIPLAYERPOLLOUTOFSEQUENCE;
  }
  MULTIPLAYERRUNTIMEIOLEAVE();
  return result;
}

bool MULTIPLAYERSESSIONKEEPALIVE(MULTIPLAYERSESSION& session) {
  if (session.connected == 0 || session.streamFile == 0) return false;
  MULTIPLAYERRUNTIMEIOENTER();
  TCPDEVICECLEARERROR();
  TCPDEVICEWRITELINE(session.streamFile, "");
  const bool ok = TCPDEVICEERRORNUMBER() == 0;
  if (ok) {
    session.wroteAtMs = MULTIPLAYERSTEADYMS();
  } else {
    session.writeError = TCPDEVICEERRORNUMBER();
    session.connected = 0;
  }
  MULTIPLAYERRUNTIMEIOLEAVE();
  return ok;
}

bool MULTIPLAYERSESSIONFLUSH(MULTIPLAYERSESSION& session) {
  if (session.connected == 0 || session.streamFile == 0) return true;
  MULTIPLAYERRUNTIMEIOENTER();
  TCPDEVICECLEARERROR();
  const int64_t left = TCPDEVICEFLUSH(session.streamFile, 0);
  if (TCPDEVICEERRORNUMBER() != 0) {
    session.writeError = TCPDEVICEERRORNUMBER();
    session.connected = 0;
  }
  MULTIPLAYERRUNTIMEIOLEAVE();
  return left == 0 || session.connected == 0;
}

void MULTIPLAYERSESSIONCLOSE(MULTIPLAYERSESSION& session) {
  MULTIPLAYERRUNTIMEIOENTER();
  if (session.streamFile != 0) TCPDEVICECLOSE(session.streamFile);
  if (session.listenerFile != 0) TCPDEVICECLOSE(session.listenerFile);
  MULTIPLAYERSESSIONINITIALIZE(session);
  MULTIPLAYERRUNTIMEIOLEAVE();
}

int64_t MULTIPLAYERSESSIONFILE(const MULTIPLAYERSESSION& session) { return session.streamFile; }
