// Internal to match setup: every setup builds its match on a copy of the
// caller's state and hands the copy over only when every step succeeded, so
// a refused setup leaves the caller's match exactly as it was.
#pragma once
#include "rules/gamestate.h"

// Runs one setup body on a copy of the caller's match and hands the copy over
// only when the body succeeded.
template <typename BODY>
[[nodiscard]] bool setUpOnCopy(GAMESTATE& state, BODY body) {
  GAMESTATE* work = GAMESNAPSHOTTAKE(state);
  if (work == nullptr) return false;
  const bool ok = body(*work);
  if (ok) state = *work;
  GAMESNAPSHOTRELEASE(work);
  return ok;
}
