// Outside command payloads through the host authority against a four-ship
// training match: byte 0 picks the connection slot (0..8) and, with its top
// bit, the shared bridge; the rest is the payload. No crash or sanitizer
// report; a payload that decodes and encodes again gives the same bytes; a refused
// command leaves the match's session bytes and the sequence as they were, an
// accepted one raises the sequence by one.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "multiplayer/command.h"
#include "multiplayer/hostmatch.h"
#include "ships/session.h"
#include "ships/setup.h"

namespace {
const GAMESTATE& startingMatch() {
  static GAMESTATE* match = [] {
    auto* state = new GAMESTATE;
    if (!GAMEINITIALIZEMULTIPLAYERFLEET(*state, 4) || !MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(*state)) std::abort();
    return state;
  }();
  return *match;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static GAMESTATE* state = new GAMESTATE;
  static std::vector<uint8_t> before;
  static std::vector<uint8_t> after;
  *state = startingMatch();
  const std::vector<uint8_t> payload(data + 1, data + size);
  GAMECOMMAND command;
  int64_t turn = 0;
  if (MULTIPLAYERCOMMANDDECODE(payload, command, turn)) {
    // The decoder reads team, ship, target and phase as any signed 16-bit
    // value (the checks after it judge them); what the encoder takes back
    // must come out byte for byte.
    std::vector<uint8_t> again;
    if (MULTIPLAYERCOMMANDENCODE(command, turn, again) && again != payload) std::abort();
  }
  MULTIPLAYERAUTHORITYSTATE authority;
  MULTIPLAYERAUTHORITYINITIALIZE(authority, 1);
  for (int64_t slot = 0; slot < 4; ++slot)
    if (!MULTIPLAYERAUTHORITYASSIGNSHIP(authority, slot, 0, slot)) std::abort();
  authority.SHAREDBRIDGE = (data[0] & 0x80) != 0 ? VDTRUE : VDFALSE;
  const int64_t slot = (data[0] & 0x7F) % 9;
  GAMEOBJECTIDENTITYTABLE identities;
  if (!GAMEOBJECTIDENTITYBUILDSEQUENTIAL(identities, state->WORLD)) std::abort();
  before.clear();
  if (!SESSIONENCODE(*state, before)) std::abort();
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH batch;
  const bool applied =
      MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(authority, *state, identities, payload, slot, result, batch);
  if (applied != (authority.NEXTSEQUENCE == 1)) std::abort();
  if (!applied) {
    after.clear();
    if (!SESSIONENCODE(*state, after) || after != before || batch.COUNT != 0) std::abort();
  }
  return 0;
}
