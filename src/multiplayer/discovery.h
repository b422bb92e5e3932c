// LAN discovery: sixteen scan threads probe the 254 host addresses of one
// IPv4 /24 network on the game port, and every host that answers the
// discovery request with its advertisement is listed, up to 32 hosts. A
// probe first tests that the port answers within 250 ms, then connects,
// sends the five-byte request as a NETWIREKINDDISCOVERY packet and waits
// 0.25 s for the reply. While the loopback-only switch (common/netguard.h) is
// on, a start on any network outside 127.0.0.0/8 is refused.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

constexpr int64_t MULTIPLAYERDISCOVERYVERSION = 6;
constexpr int64_t MULTIPLAYERDISCOVERYNAMELIMIT = 64;
constexpr int64_t MULTIPLAYERDISCOVERYTHREADS = 16;
constexpr int64_t MULTIPLAYERDISCOVERYRESULTLIMIT = 32;
constexpr int64_t MULTIPLAYERDISCOVERYREACHMS = 250;
constexpr int64_t MULTIPLAYERDISCOVERYSETTLEMS = 25;
constexpr int64_t MULTIPLAYERDISCOVERYCONNECTMS = 250;
constexpr double MULTIPLAYERDISCOVERYREPLYSECONDS = 0.25;
constexpr int64_t MULTIPLAYERDISCOVERYPOLLMS = 5;

struct MULTIPLAYERDISCOVERYADVERTISEMENT {
  int64_t version = 0;
  int64_t count = 0;  // player slots the host offers, 0 to 8
  std::string hostName;
  std::string mapName;
};

struct MULTIPLAYERDISCOVERYRESULT {
  std::string address;
  MULTIPLAYERDISCOVERYADVERTISEMENT advertisement;
};

// Not copyable: it owns its threads and locks.
struct MULTIPLAYERDISCOVERYSCAN {
  std::string network;
  int64_t port = 0;
  std::string prefix;
  int64_t nextHost = 1;
  int64_t finished = 0;
  int64_t created = 0;
  int64_t cancel = 0;
  int64_t running = 0;
  std::mutex* stateLock = nullptr;
  std::mutex* connectLock = nullptr;
  std::thread threads[MULTIPLAYERDISCOVERYTHREADS];
  MULTIPLAYERDISCOVERYRESULT results[MULTIPLAYERDISCOVERYRESULTLIMIT];
  int64_t resultCount = 0;

  MULTIPLAYERDISCOVERYSCAN() = default;
  MULTIPLAYERDISCOVERYSCAN(const MULTIPLAYERDISCOVERYSCAN&) = delete;
  MULTIPLAYERDISCOVERYSCAN& operator=(const MULTIPLAYERDISCOVERYSCAN&) = delete;
  ~MULTIPLAYERDISCOVERYSCAN();
};

[[nodiscard]] bool MULTIPLAYERDISCOVERYENCODE(const MULTIPLAYERDISCOVERYADVERTISEMENT& advertisement, std::vector<uint8_t>& payload);
[[nodiscard]] bool MULTIPLAYERDISCOVERYDECODE(const std::vector<uint8_t>& payload, MULTIPLAYERDISCOVERYADVERTISEMENT& out);
void MULTIPLAYERDISCOVERYENCODEREQUEST(std::vector<uint8_t>& payload);
// True for the scan's five-byte request (a join request is any other
// NETWIREKINDDISCOVERY payload a peer sends).
[[nodiscard]] bool MULTIPLAYERDISCOVERYISREQUEST(const std::vector<uint8_t>& payload);
// A host's refusal of a join, sent as a NETWIREKINDDISCOVERY payload in place
// of the advertisement: "refused " and the reason, 1 to 64 printable
// characters. The encoder leaves an empty payload for a reason it cannot
// carry; the decoder fills `reason` only for a well-formed refusal.
[[nodiscard]] bool MULTIPLAYERDISCOVERYENCODEREFUSAL(std::string_view reason, std::vector<uint8_t>& payload);
[[nodiscard]] bool MULTIPLAYERDISCOVERYDECODEREFUSAL(const std::vector<uint8_t>& payload, std::string& reason);
[[nodiscard]] bool MULTIPLAYERDISCOVERYVALIDTEXT(std::string_view text);
void MULTIPLAYERDISCOVERYAPPENDU16(std::vector<uint8_t>& bytes, uint64_t value);
// The 16-bit value at the 1-based position; 0 when the bytes end before it.
int64_t MULTIPLAYERDISCOVERYREADU16(const std::vector<uint8_t>& bytes, int64_t position);

void MULTIPLAYERDISCOVERYINITIALIZE(MULTIPLAYERDISCOVERYSCAN& scan);
[[nodiscard]] bool MULTIPLAYERDISCOVERYSCANSTART(MULTIPLAYERDISCOVERYSCAN& scan, const std::string& network, int64_t port);
[[nodiscard]] bool MULTIPLAYERDISCOVERYSCANCOMPLETE(MULTIPLAYERDISCOVERYSCAN& scan);
[[nodiscard]] bool MULTIPLAYERDISCOVERYSCANCANCEL(MULTIPLAYERDISCOVERYSCAN& scan);
int64_t MULTIPLAYERDISCOVERYSCANRESULTCOUNT(MULTIPLAYERDISCOVERYSCAN& scan);
[[nodiscard]] bool MULTIPLAYERDISCOVERYSCANGETRESULT(MULTIPLAYERDISCOVERYSCAN& scan, int64_t index, MULTIPLAYERDISCOVERYRESULT& out);
void MULTIPLAYERDISCOVERYSCANSTOP(MULTIPLAYERDISCOVERYSCAN& scan);

[[nodiscard]] bool MULTIPLAYERDISCOVERYCIDRPREFIX(std::string_view network, std::string& prefix);
[[nodiscard]] bool MULTIPLAYERDISCOVERYTAKEADDRESS(MULTIPLAYERDISCOVERYSCAN& scan, int64_t& number);
std::string MULTIPLAYERDISCOVERYMAKEADDRESS(std::string_view prefix, int64_t number);
void MULTIPLAYERDISCOVERYPROBE(MULTIPLAYERDISCOVERYSCAN& scan, const std::string& address);
[[nodiscard]] bool MULTIPLAYERDISCOVERYADDRESSREACHABLE(std::string_view address, int64_t port);
[[nodiscard]] bool MULTIPLAYERDISCOVERYPARSEIPV4(std::string_view address, int64_t& a, int64_t& b, int64_t& c, int64_t& d);
void MULTIPLAYERDISCOVERYPUBLISHRESULT(MULTIPLAYERDISCOVERYSCAN& scan, const std::string& address,
                                       const MULTIPLAYERDISCOVERYADVERTISEMENT& advertisement);

// A test hook: told the address of every probe as it begins.
using MULTIPLAYERDISCOVERYPROBEOBSERVER = void (*)(const std::string& address);
void MULTIPLAYERDISCOVERYSETPROBEOBSERVER(MULTIPLAYERDISCOVERYPROBEOBSERVER observer);
