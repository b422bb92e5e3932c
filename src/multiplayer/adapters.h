// Local addresses: up to eight usable IPv4 addresses of this computer, taken
// from its adapter list, and the /24 network of the first one, which the
// lobby offers to the LAN scan. Also the one strict dotted-quad reader that
// every address text of the multiplayer code goes through: four parts of 1
// to 3 decimal digits, 0 to 255 each, leading zeros read as decimal
// ("010" is 10), nothing else and nothing after the fourth part.
//
// The adapter list comes through a replaceable source, so that tests hand the
// catalog a list of their own; only the system's own source reads the real
// interfaces.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int64_t MULTIPLAYERADAPTERCAPACITY = 8;

struct MULTIPLAYERADAPTERCATALOG {
  int64_t count = 0;
  std::string network;  // "a.b.c.0/24" of the first address, empty while none
  std::string addresses[MULTIPLAYERADAPTERCAPACITY];
};

// The adapter list: the first IPv4 address of each adapter, as text, in the
// order the system lists the adapters; false when the list cannot be had.
using MULTIPLAYERADAPTERSOURCE = bool (*)(std::vector<std::string>& addresses);
// Replaces the source; nullptr restores the system's own.
void MULTIPLAYERADAPTERSETSOURCE(MULTIPLAYERADAPTERSOURCE source);
// The system's own source: reads the interfaces as they are now.
[[nodiscard]] bool MULTIPLAYERADAPTERSYSTEMADDRESSES(std::vector<std::string>& addresses);

void MULTIPLAYERADAPTERINITIALIZE(MULTIPLAYERADAPTERCATALOG& catalog);
[[nodiscard]] bool MULTIPLAYERADAPTERDETECT(MULTIPLAYERADAPTERCATALOG& catalog);
// Reads the adapter list into the catalog (the name is the earlier game's).
[[nodiscard]] bool MULTIPLAYERADAPTERDETECTWINDOWS(MULTIPLAYERADAPTERCATALOG& catalog);
[[nodiscard]] bool MULTIPLAYERADAPTERADDADDRESS(MULTIPLAYERADAPTERCATALOG& catalog, std::string_view address);
[[nodiscard]] bool MULTIPLAYERADAPTERADDRESSUSABLE(std::string_view address);
[[nodiscard]] bool MULTIPLAYERADAPTERREADIPV4(std::string_view text, int64_t& a, int64_t& b, int64_t& c, int64_t& d);
// Reads the part at the 1-based position up to the next dot and moves the
// position past it.
[[nodiscard]] bool MULTIPLAYERADAPTERPARSEPART(std::string_view text, int64_t& position, int64_t& value);
[[nodiscard]] bool MULTIPLAYERADAPTERISVALIDIPV4(std::string_view text);
[[nodiscard]] bool MULTIPLAYERADAPTERBUILDCIDR(std::string_view address, std::string& network);

[[nodiscard]] bool MULTIPLAYERADAPTERHOSTISBIGENDIAN();
uint32_t MULTIPLAYERADAPTERBYTESWAPU32(uint32_t value);
uint16_t MULTIPLAYERADAPTERBYTESWAPU16(uint16_t value);
uint32_t MULTIPLAYERADAPTERNETWORKTOHOSTU32(uint32_t value);
uint32_t MULTIPLAYERADAPTERHOSTTONETWORKU32(uint32_t value);
uint16_t MULTIPLAYERADAPTERHOSTTONETWORKU16(uint16_t value);
