// The TCP device over POSIX sockets; see tcpdevice.h.
#include "multiplayer/tcpdevice.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "multiplayer/adapters.h"

namespace {

constexpr size_t READCHUNK = 65536;

struct DeviceFile {
  int descriptor = -1;
  bool reserved = false;  // taken by an open still under way
  bool listener = false;
  int64_t acceptWaitMs = 0;
  // Bytes received but not yet handed out; only the thread that drives the
  // file touches them.
  std::unique_ptr<uint8_t[]> buffer;
  size_t start = 0;
  size_t end = 0;
  // Bytes written but not yet taken by the socket, from `sentOut` on; the
  // same thread's alone. `queuedOut` is their count, for the wait and the
  // count asked by other threads (under the table lock).
  std::string out;
  size_t sentOut = 0;
  size_t queuedOut = 0;
};

std::mutex tableLock;
// Made on first use and never destroyed, so that a worker or a session
// that outlives the others at exit still finds its files.
DeviceFile* deviceTable() {
  static DeviceFile* const files = new DeviceFile[TCPDEVICEMAXFILES];
  return files;
}
thread_local int64_t errorNumber = 0;
std::atomic<int64_t> systemCalls{0};
std::atomic<TCPDEVICEWRITEFAULT> writeFault{nullptr};

bool validNumber(int64_t file) { return file >= 1 && file < TCPDEVICEMAXFILES; }

// Under the table lock: the lowest number that is neither open nor reserved.
// The numbers the workers' clients ask for by name are never handed out
// here, so that a busy process cannot take them from under a worker.
int64_t lowestFreeLocked() {
  for (int64_t file = 1; file < TCPDEVICEMAXFILES; ++file) {
    if (file >= TCPDEVICEPREFERREDFIRST && file <= TCPDEVICEPREFERREDLAST) continue;
    if (deviceTable()[file].descriptor < 0 && !deviceTable()[file].reserved) return file;
  }
  return 0;
}

// Takes `file` (or the lowest free number when it is 0) for an open under
// way; false when that number is in use.
bool reserveNumber(int64_t& file) {
  std::lock_guard<std::mutex> guard(tableLock);
  if (file == 0) file = lowestFreeLocked();
  if (!validNumber(file) || deviceTable()[file].descriptor >= 0 || deviceTable()[file].reserved) return false;
  deviceTable()[file].reserved = true;
  return true;
}

void settleNumber(int64_t file, int descriptor, bool listener, int64_t acceptWaitMs) {
  std::lock_guard<std::mutex> guard(tableLock);
  DeviceFile& entry = deviceTable()[file];
  entry.reserved = false;
  entry.descriptor = descriptor;
  entry.listener = listener;
  entry.acceptWaitMs = acceptWaitMs;
  entry.start = entry.end = 0;
  entry.out.clear();
  entry.sentOut = entry.queuedOut = 0;
}

DeviceFile* fileOf(int64_t file) {
  if (!validNumber(file)) return nullptr;
  std::lock_guard<std::mutex> guard(tableLock);
  return deviceTable()[file].descriptor >= 0 ? &deviceTable()[file] : nullptr;
}

bool readDecimal(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return true;
}

// Takes "key=value" off the front of the text, up to the next comma.
bool takeField(std::string_view& text, std::string_view key, std::string_view& value) {
  if (text.substr(0, key.size()) != key || text.size() <= key.size() || text[key.size()] != '=') return false;
  text.remove_prefix(key.size() + 1);
  const size_t comma = text.find(',');
  value = text.substr(0, comma);
  text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  return comma == std::string_view::npos || !text.empty();
}

bool socketAddress(std::string_view host, int64_t port, sockaddr_in& address) {
  int64_t a = 0, b = 0, c = 0, d = 0;
  if (!MULTIPLAYERADAPTERREADIPV4(host, a, b, c, d) || port < 1 || port > 65535) return false;
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(static_cast<uint32_t>(a << 24 | b << 16 | c << 8 | d));
  return true;
}

int newStreamSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

void noDelay(int descriptor) {
  const int on = 1;
  ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Refills an empty read buffer with what is waiting; 1 when bytes came, 0
// when nothing is waiting, -1 when the connection has ended or failed.
int fill(DeviceFile& entry) {
  if (entry.start < entry.end) return 1;
  if (!entry.buffer) entry.buffer.reset(new uint8_t[READCHUNK]);
  for (;;) {
    systemCalls.fetch_add(1, std::memory_order_relaxed);
    const ssize_t got = ::recv(entry.descriptor, entry.buffer.get(), READCHUNK, MSG_DONTWAIT);
    if (got > 0) {
      entry.start = 0;
      entry.end = static_cast<size_t>(got);
      return 1;
    }
    if (got == 0) return -1;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    errorNumber = errno;
    return -1;
  }
}

void noteQueued(DeviceFile& entry) {
  std::lock_guard<std::mutex> guard(tableLock);
  entry.queuedOut = entry.out.size() - entry.sentOut;
}

// Sends what the write queue holds until the socket takes no more; false
// (the error number set) when the connection failed.
bool sendQueued(DeviceFile& entry) {
  while (entry.sentOut < entry.out.size()) {
    systemCalls.fetch_add(1, std::memory_order_relaxed);
    const ssize_t wrote =
        ::send(entry.descriptor, entry.out.data() + entry.sentOut, entry.out.size() - entry.sentOut, MSG_NOSIGNAL);
    if (wrote > 0) {
      entry.sentOut += static_cast<size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      errorNumber = errno;
      return false;
    }
    break;  // the peer's window is full: the rest waits
  }
  if (entry.sentOut == entry.out.size()) {
    entry.out.clear();
    entry.sentOut = 0;
  } else if (entry.sentOut > entry.out.size() / 2) {
    // What has gone is let go once it is the larger part, so the queue's
    // memory follows what still waits.
    entry.out.erase(0, entry.sentOut);
    entry.sentOut = 0;
  }
  noteQueued(entry);
  return true;
}

}  // namespace

int64_t TCPDEVICELOWESTFREE() {
  std::lock_guard<std::mutex> guard(tableLock);
  return lowestFreeLocked();
}

std::string TCPDEVICELISTENEROPTIONS(std::string_view address, int64_t port) {
  return "host=" + std::string(address) + ",port=" + std::to_string(port) + ",backlog=8,timeout=1";
}

std::string TCPDEVICECLIENTOPTIONS(std::string_view address, int64_t port, int64_t milliseconds) {
  return "host=" + std::string(address) + ",port=" + std::to_string(port) + ",timeout=" + std::to_string(milliseconds);
}

bool TCPDEVICEPARSEOPTIONS(std::string_view text, bool listener, TCPDEVICEOPTIONS& out) {
  out = TCPDEVICEOPTIONS{};
  std::string_view host, port, backlog, timeout;
  if (!takeField(text, "host", host) || !takeField(text, "port", port)) return false;
  if (listener && !takeField(text, "backlog", backlog)) return false;
  if (!takeField(text, "timeout", timeout) || !text.empty()) return false;
  out.host = std::string(host);
  if (!readDecimal(port, out.port) || !readDecimal(timeout, out.timeout)) return false;
  if (listener && !readDecimal(backlog, out.backlog)) return false;
  return !out.host.empty();
}

int64_t TCPDEVICEOPENLISTENER(int64_t& file, std::string_view options) {
  errorNumber = 0;
  TCPDEVICEOPTIONS parsed;
  sockaddr_in address;
  if (!TCPDEVICEPARSEOPTIONS(options, true, parsed) || !socketAddress(parsed.host, parsed.port, address))
    return errorNumber = TCPDEVICEERRORPROTOCOL;
  if (!reserveNumber(file)) return errorNumber = EMFILE;
  const int descriptor = newStreamSocket();
  const int on = 1;
  if (descriptor < 0 || ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(descriptor, static_cast<int>(parsed.backlog)) != 0) {
    errorNumber = errno != 0 ? errno : EIO;
    if (descriptor >= 0) ::close(descriptor);
    settleNumber(file, -1, false, 0);
    return errorNumber;
  }
  settleNumber(file, descriptor, true, parsed.timeout);
  return 0;
}

int64_t TCPDEVICEOPENCLIENT(int64_t& file, std::string_view options) {
  errorNumber = 0;
  TCPDEVICEOPTIONS parsed;
  sockaddr_in address;
  if (!TCPDEVICEPARSEOPTIONS(options, false, parsed) || !socketAddress(parsed.host, parsed.port, address))
    return errorNumber = TCPDEVICEERRORPROTOCOL;
  if (!reserveNumber(file)) return errorNumber = EMFILE;
  const int descriptor = newStreamSocket();
  int error = descriptor < 0 ? errno : 0;
  if (error == 0 && ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd waiting{descriptor, POLLOUT, 0};
      const int ready = ::poll(&waiting, 1, static_cast<int>(parsed.timeout));
      socklen_t length = sizeof error;
      if (ready <= 0) error = ready == 0 ? ETIMEDOUT : errno;
      else if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    }
  }
  if (error != 0) {
    if (descriptor >= 0) ::close(descriptor);
    settleNumber(file, -1, false, 0);
    return errorNumber = error;
  }
  noDelay(descriptor);
  settleNumber(file, descriptor, false, 0);
  return 0;
}

int64_t TCPDEVICEACCEPT(int64_t listenerFile) {
  errorNumber = 0;
  DeviceFile* listener = fileOf(listenerFile);
  if (listener == nullptr || !listener->listener) {
    errorNumber = EBADF;
    return 0;
  }
  pollfd waiting{listener->descriptor, POLLIN, 0};
  if (::poll(&waiting, 1, static_cast<int>(listener->acceptWaitMs)) <= 0) return 0;
  const int descriptor = ::accept4(listener->descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (descriptor < 0) return 0;
  int64_t file = 0;
  if (!reserveNumber(file)) {
    ::close(descriptor);
    errorNumber = EMFILE;
    return 0;
  }
  noDelay(descriptor);
  settleNumber(file, descriptor, false, 0);
  return file;
}

void TCPDEVICEWRITELINE(int64_t file, std::string_view text) {
  errorNumber = 0;
  DeviceFile* entry = fileOf(file);
  if (entry == nullptr || entry->listener) {
    errorNumber = EBADF;
    return;
  }
  const TCPDEVICEWRITEFAULT fault = writeFault.load();
  if (fault != nullptr && fault(file)) {
    errorNumber = EPIPE;
    return;
  }
  // What waits goes first, so the lines keep their order; a line that would
  // take the queue past its limit is refused whole, and the queue keeps
  // only whole lines.
  if (!sendQueued(*entry)) return;
  const size_t waiting = entry->out.size() - entry->sentOut;
  if (waiting + text.size() + 2 > static_cast<size_t>(TCPDEVICEWRITEQUEUELIMIT)) {
    errorNumber = TCPDEVICEERRORSTUCK;
    return;
  }
  entry->out.append(text);
  entry->out.append("\r\n");
  (void)sendQueued(*entry);
}

int64_t TCPDEVICEFLUSH(int64_t file, int64_t milliseconds) {
  errorNumber = 0;
  DeviceFile* entry = fileOf(file);
  if (entry == nullptr || entry->listener) {
    errorNumber = EBADF;
    return 0;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (!sendQueued(*entry)) return static_cast<int64_t>(entry->out.size() - entry->sentOut);
    const int64_t left = static_cast<int64_t>(entry->out.size() - entry->sentOut);
    const int64_t remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left == 0 || remaining <= 0) return left;
    pollfd waiting{entry->descriptor, POLLOUT, 0};
    if (::poll(&waiting, 1, static_cast<int>(remaining)) < 0 && errno != EINTR) {
      errorNumber = errno;
      return left;
    }
  }
}

int64_t TCPDEVICEQUEUEDBYTES(int64_t file) {
  if (!validNumber(file)) return 0;
  std::lock_guard<std::mutex> guard(tableLock);
  const DeviceFile& entry = deviceTable()[file];
  return entry.descriptor >= 0 ? static_cast<int64_t>(entry.queuedOut) : 0;
}

bool TCPDEVICEENDED(int64_t file) {
  DeviceFile* entry = fileOf(file);
  if (entry == nullptr || entry->listener) return true;
  return fill(*entry) < 0;
}

bool TCPDEVICENOBYTEWAITING(int64_t file) {
  DeviceFile* entry = fileOf(file);
  if (entry == nullptr || entry->listener) return true;
  return fill(*entry) <= 0;
}

int64_t TCPDEVICEPEERADDRESS(int64_t file) {
  const DeviceFile* entry = fileOf(file);
  if (entry == nullptr || entry->listener) return -1;
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  if (::getpeername(entry->descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET)
    return -1;
  return static_cast<int64_t>(ntohl(peer.sin_addr.s_addr));
}

bool TCPDEVICECONNECTIONWAITING(int64_t listenerFile) {
  const DeviceFile* listener = fileOf(listenerFile);
  if (listener == nullptr || !listener->listener) return false;
  pollfd waiting{listener->descriptor, POLLIN, 0};
  return ::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0;
}

int64_t TCPDEVICEREADTOLINEEND(int64_t file, uint8_t* out, int64_t max) {
  errorNumber = 0;
  DeviceFile* entry = fileOf(file);
  if (entry == nullptr || entry->listener) {
    errorNumber = EBADF;
    return 0;
  }
  if (max < 1) return 0;
  const int state = fill(*entry);
  if (state <= 0) {
    if (state < 0 && errorNumber == 0) errorNumber = ECONNRESET;
    return 0;
  }
  const uint8_t* from = entry->buffer.get() + entry->start;
  const size_t waiting = entry->end - entry->start;
  size_t take = waiting < static_cast<size_t>(max) ? waiting : static_cast<size_t>(max);
  for (size_t i = 0; i < take; ++i)
    if (from[i] == '\r' || from[i] == '\n' || from[i] == 255) {
      take = i + 1;
      break;
    }
  std::memcpy(out, from, take);
  entry->start += take;
  return static_cast<int64_t>(take);
}

int64_t TCPDEVICEWAITREADABLE(const int64_t* files, int64_t count, int wakeDescriptor, int64_t milliseconds) {
  errorNumber = 0;
  if (count < 0 || count > TCPDEVICEWAITMAXFILES || (count > 0 && files == nullptr)) {
    errorNumber = EINVAL;
    return -1;
  }
  pollfd waiting[TCPDEVICEWAITMAXFILES + 1];
  nfds_t used = 0;
  int64_t buffered = 0;
  {
    std::lock_guard<std::mutex> guard(tableLock);
    for (int64_t i = 0; i < count; ++i) {
      if (!validNumber(files[i])) continue;
      const DeviceFile& entry = deviceTable()[files[i]];
      if (entry.descriptor < 0 || entry.listener) continue;
      // Bytes already taken off the socket would never wake the poll.
      if (entry.start < entry.end) ++buffered;
      // Nor would room for bytes that wait to be written, unless asked for.
      const short events = entry.queuedOut > 0 ? POLLIN | POLLOUT : POLLIN;
      waiting[used++] = pollfd{entry.descriptor, events, 0};
    }
  }
  if (buffered > 0) return buffered;
  if (wakeDescriptor >= 0) waiting[used++] = pollfd{wakeDescriptor, POLLIN, 0};
  const int timeout = milliseconds < 0 ? 0 : static_cast<int>(milliseconds);
  const int ready = ::poll(waiting, used, timeout);
  if (ready >= 0) return ready;
  // A signal cuts the wait short; the caller's cycle simply comes sooner.
  if (errno == EINTR) return 0;
  errorNumber = errno;
  return -1;
}

int64_t TCPDEVICEADOPT(int descriptor) {
  int64_t file = 0;
  if (descriptor < 0 || !reserveNumber(file)) return 0;
  settleNumber(file, descriptor, false, 0);
  return file;
}

void TCPDEVICECLOSE(int64_t file) {
  if (!validNumber(file)) return;
  std::lock_guard<std::mutex> guard(tableLock);
  DeviceFile& entry = deviceTable()[file];
  if (entry.descriptor >= 0) ::close(entry.descriptor);
  entry.descriptor = -1;
  entry.listener = false;
  entry.start = entry.end = 0;
  entry.buffer.reset();
  entry.out = std::string();
  entry.sentOut = entry.queuedOut = 0;
}

bool TCPDEVICEISOPEN(int64_t file) { return fileOf(file) != nullptr; }

int64_t TCPDEVICEERRORNUMBER() { return errorNumber; }
void TCPDEVICECLEARERROR() { errorNumber = 0; }
int64_t TCPDEVICESYSTEMCALLS() { return systemCalls.load(); }
void TCPDEVICESETWRITEFAULT(TCPDEVICEWRITEFAULT fault) { writeFault.store(fault); }
