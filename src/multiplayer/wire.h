// Wire packets: the one form in which every message between two copies of the
// game travels. A packet is a 16-byte header ("VDNW", version 6, kind,
// payload length, sequence), a payload of at most 262,144 bytes and a 32-bit
// FNV-1a checksum over header and payload; on the stream it is one line of
// upper-case hexadecimal digits. Nothing here holds state or starts a
// thread; every operation reports failure with false and never raises.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/codenumber.h"

// What a message is: a wire kind (1 to 8, the only kinds a packet carries)
// or, between the frame loop and the worker alone, a queue control
// (negative, never on the wire); 0 is the kind of a cleared packet or
// message. One type holds both because one queue carries both. A kind
// becomes a number only in a packet's header, through NETWIREKINDFROMNUMBER
// and NETWIREKINDNUMBER.
enum class NETWIREKIND : int64_t {
  // Inbound: the connection has sent nothing for the worker's silence limit
  // (its payload: the silence in whole seconds, 32-bit little-endian), and,
  // after that, has been heard again.
  QUEUECONTROLPEERHEARD = -6,
  QUEUECONTROLPEERSILENT = -5,
  QUEUECONTROLREMOVEPEER = -4,
  QUEUECONTROLPEERDISCONNECTED = -3,
  QUEUECONTROLPEERCONNECTED = -2,
  QUEUECONTROLSTOP = -1,
  NETWIREKINDNONE = 0,
  NETWIREKINDDISCOVERY = 1,
  NETWIREKINDLOBBY = 2,
  NETWIREKINDCOMMAND = 3,
  NETWIREKINDEVENTS = 4,
  NETWIREKINDSNAPSHOT = 5,
  NETWIREKINDCHECKSUMREPORT = 6,
  NETWIREKINDCHECKSUMREQUEST = 7,
  NETWIREKINDMAPBYTES = 8,
};
using enum NETWIREKIND;
static_assert(sizeof(NETWIREKIND) == sizeof(int64_t));

// True for the kinds a packet carries (1 to 8).
[[nodiscard]] constexpr bool NETWIREVALIDMESSAGEKIND(NETWIREKIND kind) {
  return kind >= NETWIREKINDDISCOVERY && kind <= NETWIREKINDMAPBYTES;
}
// True for the queue's own controls.
[[nodiscard]] constexpr bool NETWIRECONTROLKIND(NETWIREKIND kind) {
  return kind >= QUEUECONTROLPEERHEARD && kind <= QUEUECONTROLSTOP;
}
// The kind a header's number stands for: false, kind untouched, for a
// number no packet carries (controls and 0 never travel).
[[nodiscard]] constexpr bool NETWIREKINDFROMNUMBER(int64_t number, NETWIREKIND& kind) {
  return CODEFROMNUMBER(number, NETWIREKINDDISCOVERY, NETWIREKINDMAPBYTES, kind);
}
// The number a header (or a line of text) carries for a kind.
constexpr int64_t NETWIREKINDNUMBER(NETWIREKIND kind) { return CODENUMBER(kind); }

constexpr int64_t NETWIREMAXPAYLOAD = 262144;
constexpr int64_t NETWIREHEADERSIZE = 16;
constexpr int64_t NETWIREOVERHEAD = 20;  // header and checksum
constexpr uint16_t NETWIREVERSION = 6;

// One packet in memory. A cleared packet has kind 0, sequence 0 and no payload.
struct NETWIREPACKET {
  NETWIREKIND kind = NETWIREKINDNONE;
  uint32_t sequence = 0;
  std::vector<uint8_t> payload;
};

// Sets the three fields when the kind is 1 to 8 and the payload fits; on
// refusal the packet is left as it was.
[[nodiscard]] bool NETWIREPACKETINITIALIZE(NETWIREPACKET& packet, NETWIREKIND kind, uint32_t sequence,
                                           const std::vector<uint8_t>& payload);

// The byte form of the packet; out is emptied first and stays empty on refusal.
[[nodiscard]] bool NETWIREENCODE(const NETWIREPACKET& packet, std::vector<uint8_t>& out);

// Reads a packet from its byte form; out is cleared first and is filled only
// when magic, version, kind, length, size and checksum all hold.
[[nodiscard]] bool NETWIREDECODE(const std::vector<uint8_t>& bytes, NETWIREPACKET& out);
[[nodiscard]] bool NETWIREDECODE(const uint8_t* bytes, size_t size, NETWIREPACKET& out);

// 32-bit FNV-1a; over no bytes it is the offset basis.
uint32_t NETWIRECHECKSUM(const uint8_t* bytes, size_t size);
uint32_t NETWIRECHECKSUM(const std::vector<uint8_t>& bytes);

void NETWIREAPPENDU16(std::vector<uint8_t>& bytes, uint64_t value);
void NETWIREAPPENDU32(std::vector<uint8_t>& bytes, uint64_t value);
// Little-endian reads at a 1-based position; false, value unchanged, when
// the position is below 1 or the bytes do not reach far enough.
[[nodiscard]] bool NETWIREREADU16(const std::vector<uint8_t>& bytes, int64_t position, uint16_t& value);
[[nodiscard]] bool NETWIREREADU32(const std::vector<uint8_t>& bytes, int64_t position, uint32_t& value);

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
int64_t MULTIPLAYERHEXVALUE(int64_t character);
// Two upper-case digits per byte, the high nibble first, no line end.
std::string MULTIPLAYERHEXENCODE(const std::vector<uint8_t>& bytes);
// False for an odd length or a character that is not a digit.
[[nodiscard]] bool MULTIPLAYERHEXDECODE(std::string_view text, std::vector<uint8_t>& out);
