// A host's join refusal, as a peer may send it in place of its
// advertisement, through the refusal decoder: no crash, no sanitizer report;
// a refusal it accepts encodes back to the same bytes, and one it refuses
// leaves the reason as it was. The bytes after the mark, taken as a reason,
// are encodable exactly when they are valid text (1 to 64 printable
// characters), and what the encoder makes decodes to that reason again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/discovery.h"
#include "decodemark.h"

namespace {

constexpr std::string_view MARK = "refused ";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> payload(data, data + size);
  std::string reason = "stale";
  if (MULTIPLAYERDISCOVERYDECODEREFUSAL(payload, reason)) {
    FUZZNOTEDECODED();
    std::vector<uint8_t> again;
    if (!MULTIPLAYERDISCOVERYENCODEREFUSAL(reason, again) || again != payload) std::abort();
  } else if (reason != "stale") {
    std::abort();
  }
  const bool marked = size >= MARK.size() && std::string_view(reinterpret_cast<const char*>(data), MARK.size()) == MARK;
  const std::string_view rest = marked ? std::string_view(reinterpret_cast<const char*>(data) + MARK.size(),
                                                           size - MARK.size())
                                       : std::string_view(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> encoded = {1, 2, 3};
  const bool encodable = MULTIPLAYERDISCOVERYENCODEREFUSAL(rest, encoded);
  if (encodable != (!rest.empty() && MULTIPLAYERDISCOVERYVALIDTEXT(rest))) std::abort();
  if (!encodable) {
    if (!encoded.empty()) std::abort();
    return 0;
  }
  std::string decoded;
  if (!MULTIPLAYERDISCOVERYDECODEREFUSAL(encoded, decoded) || decoded != rest) std::abort();
  return 0;
}
