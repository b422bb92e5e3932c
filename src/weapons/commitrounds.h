// Internal to the weapons rules: what the direct-fire commits share around
// their rounds. A commit tests its plan and its energy before it takes its
// snapshot, fires round by round, and charges the rounds actually fired at
// the end; a failure after the snapshot restores it and fires nothing.
#pragma once
#include <cstdint>

#include "common/numeric.h"
#include "rules/energy.h"
#include "rules/gamestate.h"
#include "weapons/firecontrol.h"
#include "weapons/shipbanks.h"

// The rounds a plan assigns, or -1 for a plan that fire control cannot have
// built: a target count beyond the world's slots, or a slot holding a negative
// count or one so large that the sum would leave 64 bits. A negative slot
// would hide rounds from the energy test, and the commit would then fire more
// than the bank pays for.
inline int64_t WEAPONSCOMMITPLANROUNDS(const FIRECONTROLRECORD& plan) {
  if (plan.TARGETCOUNT < 0 || plan.TARGETCOUNT > GAMEMAXOBJECTS) return -1;
  for (int64_t t = 0; t < plan.TARGETCOUNT; ++t)
    if (plan.ROUNDS[t] < 0 || plan.ROUNDS[t] > INT64_MAX / GAMEMAXOBJECTS) return -1;
  return FIRECONTROLASSIGNEDROUNDS(plan);
}

// Spends fired rounds at energy each from the bank. The product is formed
// only when it fits in 64 bits; one that does not cannot be paid for.
[[nodiscard]] inline bool WEAPONSCHARGEROUNDS(CLONESHIP& ship, int64_t bank, int64_t fired, int64_t energy) {
  int64_t cost = 0;
  if (!WEAPONSSHIPHASBANK(ship, bank) || !VDMULCHECKED(fired, energy, &cost)) return false;
  return ENERGYUSE(ship.ENERGY, bank, cost);
}

// A commit that fails after its snapshot: the match as it was, and 0 rounds.
inline int64_t WEAPONSABANDONCOMMIT(GAMESTATE& game, GAMESTATE*& snapshot) {
  GAMERESTORESNAPSHOT(game, snapshot);
  return 0;
}

// The end of a commit that fired `fired` rounds: none fired, or a charge the
// bank refuses, abandons it (0); else the working words become the match's,
// the plan closes, the snapshot goes, and the result is the rounds fired.
[[nodiscard]] inline int64_t WEAPONSFINISHCOMMIT(GAMESTATE& game, GAMESTATE*& snapshot, int64_t ship, int64_t plan, int64_t bank,
                                   int64_t energy, int64_t fired, const RANDOMWORDS& words) {
  if (fired < 1 || !WEAPONSCHARGEROUNDS(game.SHIPS[ship], bank, fired, energy))
    return WEAPONSABANDONCOMMIT(game, snapshot);
  game.RANDOMWORDS = words;
  game.SHIPS[ship].FIRECONTROL[plan].OPEN = VDFALSE;
  GAMESNAPSHOTRELEASE(snapshot);
  return fired;
}
