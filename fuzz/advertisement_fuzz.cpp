// Outside bytes through the LAN advertisement decoder: no crash; a refused
// payload leaves a cleared advertisement, and an accepted one encodes back
// to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "multiplayer/discovery.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> payload(data, data + size);
  MULTIPLAYERDISCOVERYADVERTISEMENT advertisement;
  advertisement.hostName = "stale";
  if (!MULTIPLAYERDISCOVERYDECODE(payload, advertisement)) {
    if (advertisement.version != 0 || advertisement.count != 0 || !advertisement.hostName.empty() ||
        !advertisement.mapName.empty())
      std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  std::vector<uint8_t> again;
  if (!MULTIPLAYERDISCOVERYENCODE(advertisement, again) || again != payload) std::abort();
  return 0;
}
