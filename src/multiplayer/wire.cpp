// Wire packets and their hexadecimal lines; see wire.h.
#include "multiplayer/wire.h"

#include "common/bytecodec.h"

namespace {

// Turns packets into checksummed little-endian bytes and back, and bytes into hexadecimal text and
// back. A sender encodes the packet first and then the resulting bytes as hex; a receiver decodes
// the hex first and hands the bytes to the packet decoder. The append helpers build the header
// field by field, so their call order is the layout that the decoder's fixed offsets rely on. The
// functions share only constants, and results go to the caller's buffers.
constexpr uint8_t MAGIC[4] = {'V', 'D', 'N', 'W'};
constexpr char HEXDIGITS[] = "0123456789ABCDEF";
constexpr uint32_t FNVBASIS = 2166136261u;
constexpr uint32_t FNVPRIME = 16777619u;

}  // namespace

bool NETWIREPACKETINITIALIZE(NETWIREPACKET& packet, NETWIREKIND kind, uint32_t sequence,
                             const std::vector<uint8_t>& payload) {
  if (!NETWIREVALIDMESSAGEKIND(kind) || static_cast<int64_t>(payload.size()) > NETWIREMAXPAYLOAD) return false;
  packet.kind = kind;
  packet.sequence = sequence;
  packet.payload = payload;
  return true;
}

// The output must not be the packet's own payload vector, because it is emptied before the payload
// is read.
bool NETWIREENCODE(const NETWIREPACKET& packet, std::vector<uint8_t>& out) {
  out.clear();
  if (!NETWIREVALIDMESSAGEKIND(packet.kind) || static_cast<int64_t>(packet.payload.size()) > NETWIREMAXPAYLOAD)
    return false;
  out.reserve(packet.payload.size() + NETWIREOVERHEAD);
  out.insert(out.end(), MAGIC, MAGIC + 4);
  NETWIREAPPENDU16(out, NETWIREVERSION);
  NETWIREAPPENDU16(out, static_cast<uint64_t>(NETWIREKINDNUMBER(packet.kind)));
  NETWIREAPPENDU32(out, packet.payload.size());
  NETWIREAPPENDU32(out, packet.sequence);
  out.insert(out.end(), packet.payload.begin(), packet.payload.end());
  // The checksum is computed while the buffer holds only header and payload, then appended, so it
  // does not cover itself. A 3-byte payload hashes 19 bytes and gives a 23-byte packet.
  NETWIREAPPENDU32(out, NETWIRECHECKSUM(out));
  return true;
}

bool NETWIREDECODE(const uint8_t* bytes, size_t size, NETWIREPACKET& out) {
  out = NETWIREPACKET{};
  // This minimum keeps the fixed-offset header reads below inside the buffer.
  if (size < static_cast<size_t>(NETWIREOVERHEAD)) return false;
  for (int i = 0; i < 4; ++i)
    if (bytes[i] != MAGIC[i]) return false;
  if (BYTECODECLOADU16LE(bytes + 4) != NETWIREVERSION) return false;
  NETWIREKIND kind = NETWIREKINDNONE;
  if (!NETWIREKINDFROMNUMBER(BYTECODECLOADU16LE(bytes + 6), kind)) return false;
  const uint32_t length = BYTECODECLOADU32LE(bytes + 8);
  if (length > NETWIREMAXPAYLOAD) return false;
  // An exact match refuses both truncated packets and trailing bytes, and it must come before the
  // checksum read, whose offset depends on the claimed length.
  if (size != length + static_cast<size_t>(NETWIREOVERHEAD)) return false;
  if (BYTECODECLOADU32LE(bytes + NETWIREHEADERSIZE + length) != NETWIRECHECKSUM(bytes, NETWIREHEADERSIZE + length))
    return false;
  out.kind = kind;
  out.sequence = BYTECODECLOADU32LE(bytes + 12);
  out.payload.assign(bytes + NETWIREHEADERSIZE, bytes + NETWIREHEADERSIZE + length);
  return true;
}

bool NETWIREDECODE(const std::vector<uint8_t>& bytes, NETWIREPACKET& out) {
  return NETWIREDECODE(bytes.data(), bytes.size(), out);
}

uint32_t NETWIRECHECKSUM(const uint8_t* bytes, size_t size) {
  uint32_t hash = FNVBASIS;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    // Unsigned overflow wraps modulo 2^32, which the hash relies on.
    hash *= FNVPRIME;
  }
  return hash;
}

uint32_t NETWIRECHECKSUM(const std::vector<uint8_t>& bytes) { return NETWIRECHECKSUM(bytes.data(), bytes.size()); }

void NETWIREAPPENDU16(std::vector<uint8_t>& bytes, uint64_t value) { BYTECODECAPPENDLE(bytes, value, 2); }

void NETWIREAPPENDU32(std::vector<uint8_t>& bytes, uint64_t value) { BYTECODECAPPENDLE(bytes, value, 4); }

bool NETWIREREADU16(const std::vector<uint8_t>& bytes, int64_t position, uint16_t& value) {
  uint64_t word = 0;
  // Position 1 means offset 0. Testing for values below 1 first keeps the subtraction from
  // becoming a huge unsigned offset.
  if (position < 1 || !BYTECODECPEEKLE(bytes.data(), bytes.size(), static_cast<size_t>(position - 1), 2, word))
    return false;
  value = static_cast<uint16_t>(word);
  return true;
}

bool NETWIREREADU32(const std::vector<uint8_t>& bytes, int64_t position, uint32_t& value) {
  uint64_t word = 0;
  if (position < 1 || !BYTECODECPEEKLE(bytes.data(), bytes.size(), static_cast<size_t>(position - 1), 4, word))
    return false;
  value = static_cast<uint32_t>(word);
  return true;
}

int64_t MULTIPLAYERHEXVALUE(int64_t character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

std::string MULTIPLAYERHEXENCODE(const std::vector<uint8_t>& bytes) {
  std::string text(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    text[2 * i] = HEXDIGITS[bytes[i] >> 4];
    text[2 * i + 1] = HEXDIGITS[bytes[i] & 15];
  }
  return text;
}

bool MULTIPLAYERHEXDECODE(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  if (text.size() % 2 != 0) return false;
  out.resize(text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    const int64_t high = MULTIPLAYERHEXVALUE(static_cast<unsigned char>(text[2 * i]));
    const int64_t low = MULTIPLAYERHEXVALUE(static_cast<unsigned char>(text[2 * i + 1]));
    if (high < 0 || low < 0) {
      // Bytes decoded before the bad digit are dropped, so a failure leaves no partial result.
      out.clear();
      return false;
    }
    // The first digit is the high nibble: "3F" gives 3 << 4 | 15, which is 63.
    out[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}
