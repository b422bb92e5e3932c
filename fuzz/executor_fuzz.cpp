// Random command sequences through the executor: the first byte picks the
// starting match (the training match or the two-player duel, in allocation
// or put straight into operations, or a four-robot fleet awaiting its first
// turn), every further 12 bytes make one command,
// from a local caller or a peer by turns. Any broken property of
// tests/support/executorproperty.h aborts, as does a sanitizer report.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../tests/support/executorproperty.h"
#include "rules/rulesinternal.h"
#include "ships/setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // One match record for every input, set back to a fresh record first.
  static const GAMESTATE* const fresh = new GAMESTATE;
  static GAMESTATE* const game = new GAMESTATE;
  *game = *fresh;
  if ((data[0] & 4) != 0) {
    if (!MATCHSETUPROBOTFLEET(*game, 4, 2, data[0])) std::abort();
  } else {
    const bool set = (data[0] & 1) != 0 ? GAMEINITIALIZETRAINING(*game) : GAMEINITIALIZELOCALDUEL(*game);
    if (!set) std::abort();
    if ((data[0] & 2) != 0 && !OPERATIONSBEGIN(game->OPERATIONS, *game)) std::abort();
  }
  if (FIXTURECHECKSHAPE(*game, game->SHIPCOUNT) != nullptr) std::abort();
  size_t at = 1;
  for (int step = 0; at + FIXTURECOMMANDBYTES <= size && step < 64; ++step, at += FIXTURECOMMANDBYTES) {
    const GAMECOMMAND command = FIXTUREDECODECOMMAND(*game, data + at);
    bool accepted = false;
    if (FIXTURECHECKEDCOMMAND(*game, command, step % 2 == 1, accepted) != nullptr) std::abort();
  }
  return 0;
}
