// Whole-match digests over the session bytes of a match.
#include "ships/sessiondigest.h"

#include <vector>

#include "ships/session.h"

uint64_t SESSIONDIGESTBYTES(uint64_t digest, const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= SESSIONDIGESTPRIME;
  }
  return digest;
}

bool SESSIONDIGEST(const GAMESTATE& state, uint64_t& digest) {
  std::vector<uint8_t> bytes;
  bytes.reserve(SESSIONMAXBYTES);
  if (!SESSIONENCODE(state, bytes)) return false;
  digest = SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, bytes.data(), bytes.size());
  return true;
}

bool SESSIONDIGESTPARTS(const GAMESTATE& state, SESSIONDIGESTRECORD& record) {
  std::vector<uint8_t> bytes;
  bytes.reserve(SESSIONMAXBYTES);
  if (!SESSIONENCODE(state, bytes)) return false;
  SESSIONDIGESTRECORD parts;
  parts.WHOLE = SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, bytes.data(), bytes.size());
  parts.SHIPCOUNT = state.SHIPCOUNT;
  // The ship records close the file, one after the other; what comes before
  // them is the rest of the match.
  std::vector<uint8_t> ship;
  size_t shipBytes = 0;
  for (int64_t i = 0; i < state.SHIPCOUNT; ++i) {
    ship.clear();
    SESSIONWRITER writer{&ship, false};
    SESSIONWRITESHIP(writer, state.SHIPS[i]);
    parts.SHIPS[i] = SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, ship.data(), ship.size());
    shipBytes += ship.size();
  }
  parts.MATCH = SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, bytes.data(), bytes.size() - shipBytes);
  record = parts;
  return true;
}
