// Local addresses and the strict dotted-quad reader; see adapters.h.
#include "multiplayer/adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <bit>
#include <cstring>

namespace {
// The null start value stands for the system's own source; MULTIPLAYERADAPTERDETECTWINDOWS makes
// that substitution when it reads the pointer. Being atomic, it can be replaced on one thread
// while another detects.
std::atomic<MULTIPLAYERADAPTERSOURCE> adapterSource{nullptr};
}  // namespace

// getifaddrs lists one entry per address; the first AF_INET entry of each
// interface name is that adapter's first address.
bool MULTIPLAYERADAPTERSYSTEMADDRESSES(std::vector<std::string>& addresses) {
  addresses.clear();
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0 || list == nullptr) return false;
  std::vector<std::string> seenNames;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr, so that test must come before the
    // family is read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_name == nullptr) continue;
    bool seen = false;
    for (const std::string& name : seenNames) seen = seen || name == entry->ifa_name;
    if (seen) continue;
    seenNames.emplace_back(entry->ifa_name);
    char text[INET_ADDRSTRLEN] = {};
    const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (::inet_ntop(AF_INET, &inet->sin_addr, text, sizeof text) != nullptr) addresses.emplace_back(text);
  }
  ::freeifaddrs(list);
  return true;
}

void MULTIPLAYERADAPTERSETSOURCE(MULTIPLAYERADAPTERSOURCE source) { adapterSource.store(source); }

void MULTIPLAYERADAPTERINITIALIZE(MULTIPLAYERADAPTERCATALOG& catalog) { catalog = MULTIPLAYERADAPTERCATALOG{}; }

// Clears the catalog before filling it, because MULTIPLAYERADAPTERDETECTWINDOWS itself adds to
// whatever entries are there.
bool MULTIPLAYERADAPTERDETECT(MULTIPLAYERADAPTERCATALOG& catalog) {
  MULTIPLAYERADAPTERINITIALIZE(catalog);
  return MULTIPLAYERADAPTERDETECTWINDOWS(catalog);
}

bool MULTIPLAYERADAPTERDETECTWINDOWS(MULTIPLAYERADAPTERCATALOG& catalog) {
  // Loaded once into a local, so that the pointer tested for null below is also the one called,
  // even if the source is replaced meanwhile.
  const MULTIPLAYERADAPTERSOURCE source = adapterSource.load();
  std::vector<std::string> addresses;
  if (!(source != nullptr ? source : MULTIPLAYERADAPTERSYSTEMADDRESSES)(addresses)) return false;
  // An unusable address, or one past the catalogue's room, is passed over.
  for (const std::string& address : addresses) (void)MULTIPLAYERADAPTERADDADDRESS(catalog, address);
  return catalog.count > 0;
}

// True means the address is in the catalog afterwards, whether added now or listed before; false
// means it is unusable or there is no room.
bool MULTIPLAYERADAPTERADDADDRESS(MULTIPLAYERADAPTERCATALOG& catalog, std::string_view address) {
  if (!MULTIPLAYERADAPTERADDRESSUSABLE(address)) return false;
  // Looked up before the capacity test, so a repeated address still succeeds when the catalog is
  // full.
  for (int64_t i = 0; i < catalog.count; ++i)
    if (catalog.addresses[i] == address) return true;
  if (catalog.count >= MULTIPLAYERADAPTERCAPACITY) return false;
  catalog.addresses[catalog.count++] = std::string(address);
  // The address was found usable above, so its network reads too.
  if (catalog.network.empty()) (void)MULTIPLAYERADAPTERBUILDCIDR(address, catalog.network);
  return true;
}

// Refuses by the first part 0, 127 (loopback) and 169, then the ranges below; text that is no
// strict dotted quad is refused as well.
bool MULTIPLAYERADAPTERADDRESSUSABLE(std::string_view address) {
  int64_t a = 0, b = 0, c = 0, d = 0;
  if (!MULTIPLAYERADAPTERREADIPV4(address, a, b, c, d)) return false;
  if (a == 0 || a == 127 || a == 169) return false;
  // 224 and above are multicast and reserved addresses.
  if (a > 223) return false;
  const int64_t abc = a << 16 | b << 8 | c;
  // The first three parts packed into one number are compared with the documentation networks
  // 192.0.2, 198.51.100 and 203.0.113.
  if (abc == (192 << 16 | 0 << 8 | 2) || abc == (198 << 16 | 51 << 8 | 100) || abc == (203 << 16 | 0 << 8 | 113))
    return false;
  // In a /24 network, 0 is the network itself and 255 its broadcast address.
  return d != 0 && d != 255;
}

// The position moves on even when the part is then refused, but the value is written only on
// success.
bool MULTIPLAYERADAPTERPARSEPART(std::string_view text, int64_t& position, int64_t& value) {
  if (position < 1 || position > static_cast<int64_t>(text.size()) + 1) return false;
  const size_t start = static_cast<size_t>(position - 1);
  size_t stop = text.find('.', start);
  if (stop == std::string_view::npos) stop = text.size();
  const std::string_view part = text.substr(start, stop - start);
  position = static_cast<int64_t>(stop) + 2;
  if (part.empty() || part.size() > 3) return false;
  int64_t number = 0;
  // Only decimal digits: a part that begins with 0 is still read as decimal
  // ("010" is 10), and "0a" or "0x1" are refused like "1a".
  for (char c : part) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > 255) return false;
  value = number;
  return true;
}

// The four results are written only after all parts have been read, so a failure leaves the
// caller's values untouched.
bool MULTIPLAYERADAPTERREADIPV4(std::string_view text, int64_t& a, int64_t& b, int64_t& c, int64_t& d) {
  int64_t values[4] = {};
  int64_t position = 1;
  for (int i = 0; i < 4; ++i) {
    // Every part but the last must end at a dot, and the last at the end.
    const size_t start = static_cast<size_t>(position - 1);
    if (start > text.size()) return false;
    const size_t dot = text.find('.', start);
    // "1.2.3" fails at the third part, which has no dot after it, and "1.2.3.4.5" at the fourth,
    // which has one.
    if ((i < 3) != (dot != std::string_view::npos)) return false;
    if (!MULTIPLAYERADAPTERPARSEPART(text, position, values[i])) return false;
  }
  a = values[0];
  b = values[1];
  c = values[2];
  d = values[3];
  return true;
}

bool MULTIPLAYERADAPTERISVALIDIPV4(std::string_view text) {
  int64_t a = 0, b = 0, c = 0, d = 0;
  return MULTIPLAYERADAPTERREADIPV4(text, a, b, c, d);
}

bool MULTIPLAYERADAPTERBUILDCIDR(std::string_view address, std::string& network) {
  network.clear();
  int64_t a = 0, b = 0, c = 0, d = 0;
  if (!MULTIPLAYERADAPTERREADIPV4(address, a, b, c, d)) return false;
  network = std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + ".0/24";
  return true;
}

bool MULTIPLAYERADAPTERHOSTISBIGENDIAN() { return std::endian::native == std::endian::big; }

// Moves each byte to its mirrored place: 0x11223344 becomes 0x44332211.
uint32_t MULTIPLAYERADAPTERBYTESWAPU32(uint32_t value) {
  return (value & 0xFFu) << 24 | (value & 0xFF00u) << 8 | (value >> 8 & 0xFF00u) | value >> 24;
}

// The shift is done in int, and the cast drops the bits above 16: 0x1234 gives 0x123412, then
// 0x3412.
uint16_t MULTIPLAYERADAPTERBYTESWAPU16(uint16_t value) { return static_cast<uint16_t>(value << 8 | value >> 8); }

uint32_t MULTIPLAYERADAPTERNETWORKTOHOSTU32(uint32_t value) {
  return MULTIPLAYERADAPTERHOSTISBIGENDIAN() ? value : MULTIPLAYERADAPTERBYTESWAPU32(value);
}

// Swapping twice restores the value, so one function serves both directions.
uint32_t MULTIPLAYERADAPTERHOSTTONETWORKU32(uint32_t value) { return MULTIPLAYERADAPTERNETWORKTOHOSTU32(value); }

uint16_t MULTIPLAYERADAPTERHOSTTONETWORKU16(uint16_t value) {
  return MULTIPLAYERADAPTERHOSTISBIGENDIAN() ? value : MULTIPLAYERADAPTERBYTESWAPU16(value);
}
