// Included only by the rules, weapons and robots themselves and by their tests:
// the allocation steps of the allocating ship, the reset that opens an
// allocation phase and the hand-over within a sub-turn. A screen or a peer
// takes them through the command executor.
#pragma once
#include <cstdint>

#include "rules/records.h"

// ENERGYASSIGN on the allocating human ship's pool; refused for any other ship.
[[nodiscard]] bool GAMEASSIGNENERGY(GAMESTATE& game, int64_t ship, int64_t bank, int64_t amount);
// One step (+1 or -1) of a bank in its own mode, for the allocating ship.
[[nodiscard]] bool GAMEADJUSTENERGYBANK(GAMESTATE& game, int64_t ship, int64_t bank, int64_t direction);
// Plasma energy in whole torpedo charges, between 0 and a full charge of
// every projector.
[[nodiscard]] bool GAMEASSIGNPLASMAENERGY(GAMESTATE& game, int64_t ship, int64_t amount);
// Damage-control energy in (amount > 0) or out (amount < 0), within the
// crews' capacity.
[[nodiscard]] bool GAMEASSIGNDAMCONENERGY(GAMESTATE& game, int64_t ship, int64_t amount);

// Starts an allocation phase: every active ship's pool refilled from its
// power sources with every bank emptied, its deflector reserve and launch
// counters cleared; the first active human ship allocates, or, with none,
// the robots allocate and operations begin. Inside a caller's snapshot.
[[nodiscard]] bool GAMERESETENERGYFORALLOCATION(GAMESTATE& game);

// The acting ship ends its action for this sub-turn, or for the rest of the
// turn; its open fire controls are cancelled and the walk moves on.
[[nodiscard]] bool GAMERELINQUISHACTIVESHIP(GAMESTATE& game);
[[nodiscard]] bool GAMESKIPACTIVESHIPREMAINING(GAMESTATE& game);

// Leaves the turn-complete state for the next allocation phase.
[[nodiscard]] bool GAMECONTINUEAFTERTURN(GAMESTATE& game);
