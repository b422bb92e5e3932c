// The snapshot codec over the session file's byte codec.
#include "multiplayer/snapshot.h"

#include <cstring>

#include "multiplayer/queue.h"
#include "ships/session.h"

// Turns a match state into snapshot bytes and back, with one size and magic check for both
// directions: encoding applies it to what it made, decoding to what it was given. Size is tested
// first, so an empty or short payload is refused before its bytes are compared.
bool MULTIPLAYERSNAPSHOTPAYLOADVALID(const std::vector<uint8_t>& payload) {
  const int64_t size = static_cast<int64_t>(payload.size());
  return size >= MULTIPLAYERSNAPSHOTMINBYTES && size <= MULTIPLAYERSNAPSHOTMAXBYTES &&
         std::memcmp(payload.data(), SESSIONMAGIC, sizeof SESSIONMAGIC) == 0;
}

bool MULTIPLAYERSNAPSHOTENCODE(const GAMESTATE& state, std::vector<uint8_t>& payload) {
  payload.clear();
  MULTIPLAYERRUNTIMEIOENTER();
  const bool encoded = SESSIONENCODE(state, payload) && MULTIPLAYERSNAPSHOTPAYLOADVALID(payload);
  MULTIPLAYERRUNTIMEIOLEAVE();
  // A state that encodes to 262,145 bytes fails the check with its bytes still in the payload, so
  // they are dropped here.
  if (!encoded) payload.clear();
  return encoded;
}

bool MULTIPLAYERSNAPSHOTDECODE(const std::vector<uint8_t>& payload, GAMESTATE& state) {
  if (!MULTIPLAYERSNAPSHOTPAYLOADVALID(payload)) return false;
  MULTIPLAYERRUNTIMEIOENTER();
  // The result waits in a local so that the lock is left after a failed decode too.
  const bool decoded = SESSIONDECODE(state, payload.data(), payload.size());
  MULTIPLAYERRUNTIMEIOLEAVE();
  return decoded;
}
