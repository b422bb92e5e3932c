// Turn cycle: energy allocation by the human ships one after another, the
// robots' plans and allocations, the start of operations (masking, repair
// budget, deflectors and speed of every ship, the record order and the armed
// self-destructs), the hand-over of the action within the ten sub-turns, and
// the continue that starts the next allocation.
//
// Match states: allocation (phase 0, the allocating human ship or -1),
// operations (phase 1, allocating ship -1) and turn complete (phase 0,
// TURNCOMPLETE -1, allocating ship -1). Every procedure here succeeds
// completely or leaves the match as it was, except the one marked "inside a
// caller's snapshot", which may write before it refuses.
#pragma once
#include "rules/records.h"

// ENERGYASSIGN on the allocating human ship's pool; refused for any other ship.
bool GAMEASSIGNENERGY(GAMESTATE& game, int64_t ship, int64_t bank, int64_t amount);
// One step (+1 or -1) of a bank in its own mode, for the allocating ship.
bool GAMEADJUSTENERGYBANK(GAMESTATE& game, int64_t ship, int64_t bank, int64_t direction);
// Plasma energy in whole torpedo charges, between 0 and a full charge of
// every projector.
bool GAMEASSIGNPLASMAENERGY(GAMESTATE& game, int64_t ship, int64_t amount);
// Damage-control energy in (amount > 0) or out (amount < 0), within the
// crews' capacity.
bool GAMEASSIGNDAMCONENERGY(GAMESTATE& game, int64_t ship, int64_t amount);
// An active ship with energy on its deflectors and a powered masking device:
// it cannot finish its allocation, and operations cannot begin.
bool GAMESHIPHASMASKINGDEFLECTORCONFLICT(const GAMESTATE& game, int64_t ship);

struct SCENARIOWORLDSTATE;

// Results of finishing an allocation.
enum GAMEALLOCATIONRESULT : int64_t {
  ALLOCATION_REFUSED = 0,
  ALLOCATION_NEXTSHIP = 1,      // the next human ship allocates
  ALLOCATION_OPERATIONS = 2,    // the robots have allocated and operations have begun
};

// Starts an allocation phase: every active ship's pool refilled from its
// power sources with every bank emptied, its deflector reserve and launch
// counters cleared; the first active human ship allocates, or, with none,
// the robots allocate and operations begin. Inside a caller's snapshot.
bool GAMERESETENERGYFORALLOCATION(GAMESTATE& game);

// Finishes the allocating ship's allocation (GAMEALLOCATIONRESULT).
int64_t GAMEADVANCEENERGYALLOCATION(GAMESTATE& game);
// Arms self-destruct for the allocating ship and finishes its allocation; a
// refusal leaves the flag clear. The blast comes when operations begin.
int64_t GAMECONFIRMCURRENTSHIPSELFDESTRUCT(GAMESTATE& game);
// The plan and the allocation of every active robot ship, in ship order, so
// each robot sees what the human ships and the robots before it allocated.
bool GAMEALLOCATEALLROBOTENERGY(GAMESTATE& game);

// Prepares every active ship for operations (masking effect, repair budget
// and roster with a robot's first repair, deflectors, speed), builds the
// record order, begins operations and sets off the armed self-destructs;
// with `advance` -1 the records ahead of the first acting ship move. With a
// scenario world, each ship's speed is the one saved with its world object.
bool GAMEBEGINOPERATIONSINTERNAL(GAMESTATE& game, const SCENARIOWORLDSTATE* world, int64_t advance);
bool GAMEBEGINOPERATIONS(GAMESTATE& game);

// The acting ship ends its action for this sub-turn, or for the rest of the
// turn; its open fire controls are cancelled and the walk moves on.
bool GAMERELINQUISHACTIVESHIP(GAMESTATE& game);
bool GAMESKIPACTIVESHIPREMAINING(GAMESTATE& game);

// Leaves the turn-complete state for the next allocation phase.
bool GAMECONTINUEAFTERTURN(GAMESTATE& game);
