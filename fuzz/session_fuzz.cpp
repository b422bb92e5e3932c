// Outside bytes through the session decoder: no crash, no sanitizer report;
// a refused input leaves the live state exactly as it was; and every accepted
// input is a valid match that encodes back to the very same bytes (the format
// has one spelling for each match).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "rules/gamestate.h"
#include "ships/session.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GAMESTATE* live = new GAMESTATE;
  static GAMESTATE* before = new GAMESTATE;
  static std::vector<uint8_t> again;
  std::memcpy(static_cast<void*>(before), live, sizeof(GAMESTATE));
  if (!SESSIONDECODE(*live, data, size)) {
    if (!GAMESTATEEQUAL(*live, *before)) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  if (!SESSIONGAMEISVALID(*live)) std::abort();
  again.clear();
  if (!SESSIONENCODE(*live, again)) std::abort();
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  return 0;
}
