// LAN discovery; see discovery.h.
#include "multiplayer/discovery.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "common/bytecodec.h"
#include "common/netguard.h"
#include "multiplayer/adapters.h"
#include "multiplayer/netclock.h"
#include "multiplayer/session.h"

namespace {

// Finds game hosts on one /24 network and encodes and decodes the payloads that probes, hosts and
// joining players exchange. A start checks the network, resets the shared scan and launches the
// threads; each draws host numbers until they run out or the scan is cancelled. A probe goes from
// a cheap reachability test to a session connect, a request and a reply, and publishes a valid
// advertisement. While threads run, stateLock guards the counters, the cancel flag and the
// results, and connectLock admits one session connect at a time. Stopping joins the threads before
// the locks are freed, so it comes before any restart, reset or destruction.
constexpr int64_t LASTHOST = 254;
// The trailing space parts mark and reason. As an advertisement a refusal fails the version check:
// 'r' and 'e' read as the little-endian number 25970, not 6.
constexpr std::string_view REFUSALMARK = "refused ";
constexpr double SECONDSPERDAY = 86400.0;

// Atomic because the probing threads load it while another thread may store a new observer.
std::atomic<MULTIPLAYERDISCOVERYPROBEOBSERVER> probeObserver{nullptr};

void sleepMs(int64_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Raises finished once per thread, after its last probe, so finished reaching created means no
// probe is left. A cancel takes effect at the next take; a probe already under way runs to its
// end.
void MULTIPLAYERDISCOVERYTHREADENTRY(MULTIPLAYERDISCOVERYSCAN* scan) {
  int64_t number = 0;
  while (MULTIPLAYERDISCOVERYTAKEADDRESS(*scan, number))
    MULTIPLAYERDISCOVERYPROBE(*scan, MULTIPLAYERDISCOVERYMAKEADDRESS(scan->prefix, number));
  std::lock_guard<std::mutex> guard(*scan->stateLock);
  ++scan->finished;
}

}  // namespace

void MULTIPLAYERDISCOVERYSETPROBEOBSERVER(MULTIPLAYERDISCOVERYPROBEOBSERVER observer) { probeObserver.store(observer); }

// Printable ASCII, 32 to 126, up to 64 bytes. Empty text passes, so a caller that needs some text
// must test for that itself.
bool MULTIPLAYERDISCOVERYVALIDTEXT(std::string_view text) {
  if (static_cast<int64_t>(text.size()) > MULTIPLAYERDISCOVERYNAMELIMIT) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
  return true;
}

void MULTIPLAYERDISCOVERYAPPENDU16(std::vector<uint8_t>& bytes, uint64_t value) { BYTECODECAPPENDLE(bytes, value, 2); }

// A stored 0 and a missing value both give 0, so a caller that must tell them apart checks the
// size first, as the decoder does.
int64_t MULTIPLAYERDISCOVERYREADU16(const std::vector<uint8_t>& bytes, int64_t position) {
  uint64_t word = 0;
  if (position < 1 || !BYTECODECPEEKLE(bytes.data(), bytes.size(), static_cast<size_t>(position - 1), 2, word)) return 0;
  return static_cast<int64_t>(word);
}

// Layout: version in two bytes, count, host name length, map name length, then both texts without
// terminators. Names of 3 and 4 characters give 5 + 3 + 4 = 12 bytes. The 64 character limit keeps
// each length within its single byte.
bool MULTIPLAYERDISCOVERYENCODE(const MULTIPLAYERDISCOVERYADVERTISEMENT& advertisement, std::vector<uint8_t>& payload) {
  payload.clear();
  if (advertisement.version != MULTIPLAYERDISCOVERYVERSION || advertisement.count < 0 || advertisement.count > 8 ||
      !MULTIPLAYERDISCOVERYVALIDTEXT(advertisement.hostName) || !MULTIPLAYERDISCOVERYVALIDTEXT(advertisement.mapName))
    return false;
  MULTIPLAYERDISCOVERYAPPENDU16(payload, static_cast<uint64_t>(advertisement.version));
  payload.push_back(static_cast<uint8_t>(advertisement.count));
  payload.push_back(static_cast<uint8_t>(advertisement.hostName.size()));
  payload.push_back(static_cast<uint8_t>(advertisement.mapName.size()));
  payload.insert(payload.end(), advertisement.hostName.begin(), advertisement.hostName.end());
  payload.insert(payload.end(), advertisement.mapName.begin(), advertisement.mapName.end());
  return true;
}

// Fields are parsed into locals and copied out at the end, so a refused payload leaves `out` at
// its defaults and never half filled.
bool MULTIPLAYERDISCOVERYDECODE(const std::vector<uint8_t>& payload, MULTIPLAYERDISCOVERYADVERTISEMENT& out) {
  out = MULTIPLAYERDISCOVERYADVERTISEMENT{};
  if (payload.size() < 5) return false;
  const int64_t version = MULTIPLAYERDISCOVERYREADU16(payload, 1);
  const int64_t count = payload[2];
  const size_t hostLength = payload[3];
  const size_t mapLength = payload[4];
  // The size must match exactly, so trailing bytes are refused too. This test also keeps the two
  // text slices below inside the payload.
  if (version != MULTIPLAYERDISCOVERYVERSION || count > 8 ||
      hostLength > static_cast<size_t>(MULTIPLAYERDISCOVERYNAMELIMIT) ||
      mapLength > static_cast<size_t>(MULTIPLAYERDISCOVERYNAMELIMIT) || payload.size() != 5 + hostLength + mapLength)
    return false;
  const std::string hostName(payload.begin() + 5, payload.begin() + 5 + static_cast<ptrdiff_t>(hostLength));
  const std::string mapName(payload.begin() + 5 + static_cast<ptrdiff_t>(hostLength), payload.end());
  if (!MULTIPLAYERDISCOVERYVALIDTEXT(hostName) || !MULTIPLAYERDISCOVERYVALIDTEXT(mapName)) return false;
  out.version = version;
  out.count = count;
  out.hostName = hostName;
  out.mapName = mapName;
  return true;
}

// A request is an advertisement with no slots and no names: the version followed by three zero
// bytes. It therefore passes the advertisement decoder as well, with count 0.
void MULTIPLAYERDISCOVERYENCODEREQUEST(std::vector<uint8_t>& payload) {
  MULTIPLAYERDISCOVERYADVERTISEMENT request;
  request.version = MULTIPLAYERDISCOVERYVERSION;
  (void)MULTIPLAYERDISCOVERYENCODE(request, payload);  // a request carries no text that could be refused
}

bool MULTIPLAYERDISCOVERYISREQUEST(const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> request;
  MULTIPLAYERDISCOVERYENCODEREQUEST(request);
  return payload == request;
}

bool MULTIPLAYERDISCOVERYENCODEREFUSAL(std::string_view reason, std::vector<uint8_t>& payload) {
  payload.clear();
  if (reason.empty() || !MULTIPLAYERDISCOVERYVALIDTEXT(reason)) return false;
  payload.assign(REFUSALMARK.begin(), REFUSALMARK.end());
  payload.insert(payload.end(), reason.begin(), reason.end());
  return true;
}

// A bare mark without a reason is refused, and the size test keeps the comparison from reading
// past the payload. `reason` is untouched on false.
bool MULTIPLAYERDISCOVERYDECODEREFUSAL(const std::vector<uint8_t>& payload, std::string& reason) {
  if (payload.size() <= REFUSALMARK.size() ||
      !std::equal(REFUSALMARK.begin(), REFUSALMARK.end(), payload.begin()))
    return false;
  std::string text(payload.begin() + static_cast<ptrdiff_t>(REFUSALMARK.size()), payload.end());
  if (!MULTIPLAYERDISCOVERYVALIDTEXT(text)) return false;
  reason = std::move(text);
  return true;
}

MULTIPLAYERDISCOVERYSCAN::~MULTIPLAYERDISCOVERYSCAN() { MULTIPLAYERDISCOVERYSCANSTOP(*this); }

// Stops first, since running threads would still be using the fields reset here. Old result
// entries stay in the array, hidden by the zero count.
void MULTIPLAYERDISCOVERYINITIALIZE(MULTIPLAYERDISCOVERYSCAN& scan) {
  MULTIPLAYERDISCOVERYSCANSTOP(scan);
  scan.network.clear();
  scan.prefix.clear();
  scan.port = 0;
  scan.nextHost = 1;
  scan.finished = 0;
  scan.created = 0;
  scan.cancel = 0;
  scan.running = 0;
  scan.resultCount = 0;
}

bool MULTIPLAYERDISCOVERYPARSEIPV4(std::string_view address, int64_t& a, int64_t& b, int64_t& c, int64_t& d) {
  return MULTIPLAYERADAPTERREADIPV4(address, a, b, c, d);
}

bool MULTIPLAYERDISCOVERYCIDRPREFIX(std::string_view network, std::string& prefix) {
  prefix.clear();
  const size_t slash = network.find('/');
  if (slash == std::string_view::npos || network.substr(slash + 1) != "24") return false;
  const std::string_view address = network.substr(0, slash);
  if (!MULTIPLAYERADAPTERISVALIDIPV4(address) || address.size() < 2 || address.substr(address.size() - 2) != ".0")
    return false;
  prefix = std::string(address.substr(0, address.size() - 1));
  return true;
}

// The previous scan is stopped even when the new start is then refused; in that case its results
// remain readable, as the count is reset only after the checks.
bool MULTIPLAYERDISCOVERYSCANSTART(MULTIPLAYERDISCOVERYSCAN& scan, const std::string& network, int64_t port) {
  MULTIPLAYERDISCOVERYSCANSTOP(scan);
  std::string prefix;
  if (port < 1 || port > 65535 || !MULTIPLAYERDISCOVERYCIDRPREFIX(network, prefix)) return false;
  int64_t a = 0, b = 0, c = 0, d = 0;
  // The prefix above was read from this same address.
  (void)MULTIPLAYERDISCOVERYPARSEIPV4(network.substr(0, network.find('/')), a, b, c, d);
  if (NETGUARDLOOPBACKONLY() && a != 127) return false;
  scan.network = network;
  scan.port = port;
  scan.prefix = prefix;
  scan.nextHost = 1;
  scan.finished = 0;
  scan.created = MULTIPLAYERDISCOVERYTHREADS;
  scan.cancel = 0;
  scan.resultCount = 0;
  // Both locks must exist before the first thread starts, because a thread takes stateLock to draw
  // its first number.
  scan.stateLock = new std::mutex;
  scan.connectLock = new std::mutex;
  for (int64_t i = 0; i < MULTIPLAYERDISCOVERYTHREADS; ++i) {
    try {
      scan.threads[i] = std::thread(MULTIPLAYERDISCOVERYTHREADENTRY, &scan);
    } catch (const std::system_error&) {
      {
        // Thread i did not start, so only threads 0 to i - 1 need joining; a failure at i = 5
        // leaves five. They are cancelled and joined before the start reports false.
        std::lock_guard<std::mutex> guard(*scan.stateLock);
        scan.created = i;
      }
      (void)MULTIPLAYERDISCOVERYSCANCANCEL(scan);  // the lock was made above
      MULTIPLAYERDISCOVERYSCANSTOP(scan);
      return false;
    }
  }
  scan.running = -1;
  return true;
}

// A scan that is not running counts as complete. Completion joins nothing: the threads and locks
// stay until the scan is stopped.
bool MULTIPLAYERDISCOVERYSCANCOMPLETE(MULTIPLAYERDISCOVERYSCAN& scan) {
  if (scan.running == 0) return true;
  std::lock_guard<std::mutex> guard(*scan.stateLock);
  return scan.finished >= scan.created;
}

bool MULTIPLAYERDISCOVERYSCANCANCEL(MULTIPLAYERDISCOVERYSCAN& scan) {
  if (scan.stateLock == nullptr) return false;
  std::lock_guard<std::mutex> guard(*scan.stateLock);
  scan.cancel = -1;
  return true;
}

int64_t MULTIPLAYERDISCOVERYSCANRESULTCOUNT(MULTIPLAYERDISCOVERYSCAN& scan) {
  if (scan.stateLock == nullptr) return scan.resultCount;
  std::lock_guard<std::mutex> guard(*scan.stateLock);
  return scan.resultCount;
}

// The count call releases stateLock before it is taken again here; holding it across that call
// would deadlock, as std::mutex is not recursive. The index stays valid in between because a
// running scan only adds results.
bool MULTIPLAYERDISCOVERYSCANGETRESULT(MULTIPLAYERDISCOVERYSCAN& scan, int64_t index, MULTIPLAYERDISCOVERYRESULT& out) {
  if (index < 0 || index >= MULTIPLAYERDISCOVERYSCANRESULTCOUNT(scan)) return false;
  if (scan.stateLock == nullptr) {
    out = scan.results[index];
    return true;
  }
  std::lock_guard<std::mutex> guard(*scan.stateLock);
  out = scan.results[index];
  return true;
}

// The order matters: cancel so threads stop drawing numbers, join them, then delete the locks they
// use up to their last step. Results survive and can then be read without a lock. A second call
// finds no joinable thread and deletes null pointers, which does nothing.
void MULTIPLAYERDISCOVERYSCANSTOP(MULTIPLAYERDISCOVERYSCAN& scan) {
  (void)MULTIPLAYERDISCOVERYSCANCANCEL(scan);  // a scan that never started has no threads to stop
  for (std::thread& thread : scan.threads)
    if (thread.joinable()) thread.join();
  delete scan.stateLock;
  delete scan.connectLock;
  scan.stateLock = nullptr;
  scan.connectLock = nullptr;
  scan.running = 0;
  scan.created = 0;
}

bool MULTIPLAYERDISCOVERYTAKEADDRESS(MULTIPLAYERDISCOVERYSCAN& scan, int64_t& number) {
  std::lock_guard<std::mutex> guard(*scan.stateLock);
  // Numbers run from 1 to 254, leaving out the network address 0 and the broadcast address 255.
  // Drawing under the lock gives each number to one thread.
  if (scan.cancel != 0 || scan.nextHost > LASTHOST) return false;
  number = scan.nextHost++;
  return true;
}

std::string MULTIPLAYERDISCOVERYMAKEADDRESS(std::string_view prefix, int64_t number) {
  return std::string(prefix) + std::to_string(number);
}

bool MULTIPLAYERDISCOVERYADDRESSREACHABLE(std::string_view address, int64_t port) {
  int64_t a = 0, b = 0, c = 0, d = 0;
  if (!MULTIPLAYERDISCOVERYPARSEIPV4(address, a, b, c, d) || port < 1 || port > 65535) return false;
  // On 127.0.0.x only this computer's own address can answer; every other
  // 127.b.c.d is probed like any address.
  if (a == 127 && b == 0 && c == 0) return d == 1;
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return false;
  bool reachable = false;
  const int flags = ::fcntl(descriptor, F_GETFL, 0);
  if (flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr.s_addr = htonl(static_cast<uint32_t>(a << 24 | b << 16 | c << 8 | d));
    const int started = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (started == 0) {
      reachable = true;
    } else if (errno == EINPROGRESS || errno == EWOULDBLOCK) {
      pollfd waiting{descriptor, POLLOUT, 0};
      if (::poll(&waiting, 1, static_cast<int>(MULTIPLAYERDISCOVERYREACHMS)) > 0) {
        int error = 0;
        socklen_t length = sizeof error;
        // Poll also wakes when the connect was refused; SO_ERROR of 0 is what tells a made
        // connection from a failed one.
        reachable = ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
      }
    }
  }
  ::close(descriptor);
  return reachable;
}

void MULTIPLAYERDISCOVERYPUBLISHRESULT(MULTIPLAYERDISCOVERYSCAN& scan, const std::string& address,
                                       const MULTIPLAYERDISCOVERYADVERTISEMENT& advertisement) {
  std::lock_guard<std::mutex> guard(*scan.stateLock);
  // Hosts found after the list holds 32 are dropped without notice.
  if (scan.resultCount >= MULTIPLAYERDISCOVERYRESULTLIMIT) return;
  scan.results[scan.resultCount].address = address;
  scan.results[scan.resultCount].advertisement = advertisement;
  ++scan.resultCount;
}

void MULTIPLAYERDISCOVERYPROBE(MULTIPLAYERDISCOVERYSCAN& scan, const std::string& address) {
  const MULTIPLAYERDISCOVERYPROBEOBSERVER observer = probeObserver.load();
  if (observer != nullptr) observer(address);
  std::vector<uint8_t> request;
  MULTIPLAYERDISCOVERYENCODEREQUEST(request);
  if (!MULTIPLAYERDISCOVERYADDRESSREACHABLE(address, scan.port)) return;
  // The reachability connection is closed by now; this pause separates it from the session's own
  // connection to the same port.
  sleepMs(MULTIPLAYERDISCOVERYSETTLEMS);
  MULTIPLAYERSESSION session;
  bool connected = false;
  {
    // Only the connect is serialized across threads; the request and the wait for its reply run in
    // parallel.
    std::lock_guard<std::mutex> guard(*scan.connectLock);
    connected = MULTIPLAYERCLIENTCONNECTWITHTIMEOUT(session, address, scan.port, MULTIPLAYERDISCOVERYCONNECTMS);
  }
  if (!connected) return;
  if (!MULTIPLAYERSESSIONSEND(session, NETWIREKINDDISCOVERY, request)) {
    MULTIPLAYERSESSIONCLOSE(session);
    return;
  }
  const double sentAt = MULTIPLAYERCLOCKSECONDS();
  for (;;) {
    double waited = MULTIPLAYERCLOCKSECONDS() - sentAt;
    // A negative difference is taken as the clock passing midnight: sent at 86399.9 and read at
    // 0.1 gives -86399.8, which becomes 0.2 seconds.
    if (waited < 0) waited += SECONDSPERDAY;
    if (waited >= MULTIPLAYERDISCOVERYREPLYSECONDS) break;
    NETWIREPACKET reply;
    const MULTIPLAYERPOLLRESULT code = MULTIPLAYERSESSIONPOLL(session, reply);
    if (code == MULTIPLAYERPOLLPACKET) {
      MULTIPLAYERDISCOVERYADVERTISEMENT advertisement;
      // Requiring a slot keeps out an echoed request, which decodes with count 0. The first packet
      // ends the wait whatever it holds, so a refusal is not listed.
      if (reply.kind == NETWIREKINDDISCOVERY && MULTIPLAYERDISCOVERYDECODE(reply.payload, advertisement) &&
          advertisement.count >= 1)
        MULTIPLAYERDISCOVERYPUBLISHRESULT(scan, address, advertisement);
      break;
    }
    if (code == MULTIPLAYERPOLLENDED || code == MULTIPLAYERPOLLERROR) break;
    sleepMs(MULTIPLAYERDISCOVERYPOLLMS);
  }
  MULTIPLAYERSESSIONCLOSE(session);
}
