// A malicious host's snapshot bytes through the client's snapshot decoder:
// no crash or sanitizer report; a refused payload leaves the state exactly as
// it was; an accepted one is a valid match whose snapshot is the same bytes
// on which a second client agrees by checksum.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "multiplayer/checksum.h"
#include "multiplayer/snapshot.h"
#include "rules/gamestate.h"
#include "ships/session.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GAMESTATE* live = new GAMESTATE;
  static GAMESTATE* before = new GAMESTATE;
  std::memcpy(static_cast<void*>(before), live, sizeof(GAMESTATE));
  const std::vector<uint8_t> payload(data, data + size);
  if (!MULTIPLAYERSNAPSHOTDECODE(payload, *live)) {
    if (!GAMESTATEEQUAL(*live, *before)) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  if (!SESSIONGAMEISVALID(*live)) std::abort();
  std::vector<uint8_t> again;
  if (!MULTIPLAYERSNAPSHOTENCODE(*live, again) || again != payload) std::abort();
  // A second client that takes the same snapshot agrees on the checksum.
  static GAMESTATE* other = new GAMESTATE;
  if (!MULTIPLAYERSNAPSHOTDECODE(payload, *other) || MULTIPLAYERGAMECHECKSUM(*other) != MULTIPLAYERGAMECHECKSUM(*live))
    std::abort();
  return 0;
}
