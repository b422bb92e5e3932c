// Match-state lifetime: snapshots for all-or-nothing rules operations, and the
// four SIMULATION procedures that keep the phase, the sub-turn and the object
// count. A rules procedure that changes the match in several steps takes a
// snapshot first and returns GAMERESTORESNAPSHOT(game, snapshot) when a step
// fails, so a failed operation leaves the match (random words included) as it
// was.
#pragma once
#include "rules/records.h"

// A separately allocated copy of game, or nullptr when the allocation fails
// (the caller then refuses before changing anything). Inside a command that
// keeps one copy for all its steps, the answer is that command's copy, which
// holds only what the command's steps may change: it is for handing back to
// GAMERESTORESNAPSHOT or GAMESNAPSHOTRELEASE only, never for reading, and no
// caller reads through a snapshot.
GAMESTATE* GAMESNAPSHOTTAKE(const GAMESTATE& game);

// Gives back a snapshot that is no longer needed and empties the reference.
// Its block may serve a later snapshot of the same thread, so a released
// snapshot must not be read again.
void GAMESNAPSHOTRELEASE(GAMESTATE*& snapshot);

// Copies the snapshot back over game, releases it and empties the reference.
// Always false, so a failing procedure can return it directly; with no
// snapshot it changes nothing.
bool GAMERESTORESNAPSHOT(GAMESTATE& game, GAMESTATE*& snapshot);

// Tests make snapshot allocations fail through this hook: while it is set,
// each allocation first asks it and fails when it answers false.
using GAMESNAPSHOTALLOCATIONHOOK = bool (*)();
void GAMESNAPSHOTSETALLOCATIONHOOK(GAMESNAPSHOTALLOCATIONHOOK hook);

// Phase 0, sub-turn 0, object count 0.
void SIMULATIONINITIALIZE(GAMESTATE& game);
// count 0..30 into GAMESTATE.OBJECTCOUNT; false and no change otherwise.
[[nodiscard]] bool SIMULATIONSETOBJECTCOUNT(GAMESTATE& game, int64_t count);
// The sub-turn as the earlier game counts it, 10 down to 1; 0 outside operations.
int64_t SIMULATIONGETORIGINALSUBTURNNUMBER(const GAMESTATE& game);

// The scan limit of a slot as the rules count it: 0 counts as 1, above 3 as 3.
int64_t GAMEEFFECTIVESCANLIMIT(const GAMESTATE& game, int64_t slot);

// Field-by-field equality of two match states (texts compared as texts).
[[nodiscard]] bool GAMESTATEEQUAL(const GAMESTATE& a, const GAMESTATE& b);
