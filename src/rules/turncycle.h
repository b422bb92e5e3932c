// Turn cycle: energy allocation by the human ships one after another, the
// robots' plans and allocations, the start of operations (masking, repair
// budget, deflectors and speed of every ship, the record order and the armed
// self-destructs), the hand-over of the action within the ten sub-turns, and
// the continue that starts the next allocation.
//
// Match states: allocation (PHASE_ALLOCATION, the allocating human ship or
// -1), operations (PHASE_OPERATIONS, allocating ship -1) and turn complete
// (PHASE_ALLOCATION, TURNCOMPLETE -1, allocating ship -1). Every procedure here succeeds
// completely or leaves the match as it was. The per-ship allocation steps,
// the reset and the hand-over within a sub-turn are the rules' own
// (rules/turncycleinternal.h).
#pragma once
#include "rules/records.h"

// An active ship with energy on its deflectors and a powered masking device:
// it cannot finish its allocation, and operations cannot begin.
[[nodiscard]] bool GAMESHIPHASMASKINGDEFLECTORCONFLICT(const GAMESTATE& game, int64_t ship);

struct SCENARIOWORLDSTATE;

// Results of finishing an allocation: a scoped type, a number only in the
// allocation-finished event that carries it (GAMEALLOCATIONRESULTNUMBER).
enum class GAMEALLOCATIONRESULT : int64_t {
  ALLOCATION_REFUSED = 0,
  ALLOCATION_NEXTSHIP = 1,      // the next human ship allocates
  ALLOCATION_OPERATIONS = 2,    // the robots have allocated and operations have begun
};
using enum GAMEALLOCATIONRESULT;
constexpr int64_t GAMEALLOCATIONRESULTNUMBER(GAMEALLOCATIONRESULT result) { return static_cast<int64_t>(result); }

// Finishes the allocating ship's allocation (GAMEALLOCATIONRESULT).
GAMEALLOCATIONRESULT GAMEADVANCEENERGYALLOCATION(GAMESTATE& game);
// Arms self-destruct for the allocating ship and finishes its allocation; a
// refusal leaves the flag clear. The blast comes when operations begin.
GAMEALLOCATIONRESULT GAMECONFIRMCURRENTSHIPSELFDESTRUCT(GAMESTATE& game);
// The plan and the allocation of every active robot ship, in ship order, so
// each robot sees what the human ships and the robots before it allocated.
[[nodiscard]] bool GAMEALLOCATEALLROBOTENERGY(GAMESTATE& game);

// Prepares every active ship for operations (masking effect, repair budget
// and roster with a robot's first repair, deflectors, speed), builds the
// record order, begins operations and sets off the armed self-destructs;
// with `advance` -1 the records ahead of the first acting ship move. With a
// scenario world, each ship's speed is the one saved with its world object.
[[nodiscard]] bool GAMEBEGINOPERATIONSINTERNAL(GAMESTATE& game, const SCENARIOWORLDSTATE* world, int64_t advance);
[[nodiscard]] bool GAMEBEGINOPERATIONS(GAMESTATE& game);

