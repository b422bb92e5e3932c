// Lobby payloads from a peer: no crash or sanitizer report, and a payload
// that decodes encodes again to one that decodes to the very same lobby (the
// map name arrives trimmed and upper-cased, byte 143 is ignored, so the
// bytes themselves may differ).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/support/lobbyequal.h"
#include "decodemark.h"
#include "multiplayer/lobby.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> payload(data, data + size);
  MULTIPLAYERLOBBYSTATE lobby;
  if (!MULTIPLAYERLOBBYDECODE(payload, lobby)) return 0;
  FUZZNOTEDECODED();
  // What decodes is a lobby the rest of the game may rely on.
  if (!MULTIPLAYERLOBBYSTATEVALID(lobby) || MULTIPLAYERLOBBYACTIVESLOTCOUNT(lobby) > lobby.SLOTCOUNT) std::abort();
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i)
    if ((lobby.SLOTACTIVE[i] != 0) != (lobby.SLOTCONTROLLER[i] != MULTIPLAYERLOBBYOPEN)) std::abort();
  std::vector<uint8_t> again;
  if (!MULTIPLAYERLOBBYENCODE(lobby, again) || static_cast<int64_t>(again.size()) != MULTIPLAYERLOBBYPAYLOADBYTES)
    std::abort();
  MULTIPLAYERLOBBYSTATE back;
  if (!MULTIPLAYERLOBBYDECODE(again, back) || !LOBBYSTATEEQUAL(lobby, back)) std::abort();
  return 0;
}
