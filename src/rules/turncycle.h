// Turn cycle: energy allocation by the human ships one after another, the
// robots' plans and allocations, the start of operations (masking, repair
// budget, deflectors and speed of every ship, the record order and the armed
// self-destructs), the hand-over of the action within the ten sub-turns, and
// the continue that starts the next allocation.
//
// Match states: allocation (phase 0, the allocating human ship or -1),
// operations (phase 1, allocating ship -1) and turn complete (phase 0,
// TURNCOMPLETE -1, allocating ship -1). Every procedure here succeeds
// completely or leaves the match as it was; the two marked "inside a
// caller's snapshot" may write before they refuse.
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
