// Outside bytes through the line and packet decoders: no crash, no
// sanitizer report; the input is tried both as a line of hexadecimal text
// and as the bytes of a packet, and whatever decodes encodes back to the
// very same bytes (a packet has one spelling).
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "multiplayer/wire.h"
#include "decodemark.h"

namespace {

void checkPacketBytes(const std::vector<uint8_t>& bytes) {
  NETWIREPACKET packet;
  if (!NETWIREDECODE(bytes, packet)) {
    if (packet.kind != NETWIREKINDNONE || packet.sequence != 0 || !packet.payload.empty()) std::abort();
    return;
  }
  std::vector<uint8_t> again;
  if (!NETWIREENCODE(packet, again) || again != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> bytes;
  if (MULTIPLAYERHEXDECODE(text, bytes)) {
    FUZZNOTEDECODED();
    if (bytes.size() * 2 != size) std::abort();
    checkPacketBytes(bytes);
    // Upper-case digits are the one spelling the encoder writes.
    const std::string back = MULTIPLAYERHEXENCODE(bytes);
    for (size_t i = 0; i < size; ++i)
      if (MULTIPLAYERHEXVALUE(back[i]) != MULTIPLAYERHEXVALUE(static_cast<unsigned char>(text[i]))) std::abort();
  }
  checkPacketBytes(std::vector<uint8_t>(data, data + size));
  return 0;
}
