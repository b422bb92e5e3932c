// Included only by the rules themselves and by their tests: the phase and
// sub-turn steps that the turn cycle and the schedule take for a match.
#pragma once
#include "rules/records.h"

// Allocation -> operations at sub-turn 0; false during operations.
[[nodiscard]] bool SIMULATIONBEGINOPERATIONS(GAMESTATE& game);
// The next sub-turn; after sub-turn 9 back to allocation. False outside operations.
[[nodiscard]] bool SIMULATIONADVANCESUBTURN(GAMESTATE& game);

// Whole-match copies made on this thread so far, by snapshots and restores;
// tests and benchmarks count what one command costs with it.
int64_t snapshotCopyCount();
// The bytes those copies moved: a step's held copy leaves out the ship slots
// beyond the ship count.
int64_t snapshotCopyBytes();

// The one copy a step holds for everything it calls (see withOneSnapshot).
// Open takes it, false when a step already holds one or the copy cannot be
// had; close gives it back and says whether a step inside asked for a
// restore, the match then being back where the step began.
bool snapshotScopeOpen(GAMESTATE& game);
bool snapshotScopeClose(GAMESTATE& game);
// After the second run: the allocation hook is asked afresh again.
void snapshotReplayEnd();

// Runs step (a bool() callable that changes game) so that it copies the
// match once, however many snapshots the procedures it calls take. Each of
// them is all-or-nothing on its own and takes its snapshot as ever, but
// inside the step that snapshot is the step's own copy. A procedure that
// succeeds, as nearly all do, then cost no copy. One that fails restores,
// which puts the match back to where the step began and not to where the
// procedure began, so the step runs once more from there the copying way:
// the rules draw everything from the match, and the second run ends exactly
// where a run with a copy for every procedure would have (a test's allocation
// hook meets the answers it gave the first time). Nested steps share the
// outer one's copy.
template <typename STEP>
bool withOneSnapshot(GAMESTATE& game, STEP step) {
  if (!snapshotScopeOpen(game)) return step();
  const bool done = step();
  if (!snapshotScopeClose(game)) return done;
  const bool again = step();
  snapshotReplayEnd();
  return again;
}
