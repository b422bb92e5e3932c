// Temporary-record slots: the world slots of WORLDKIND_PROJECTILE that carry
// one drone, plasma torpedo or environmental hazard record. A new record takes
// the lowest free WORLDKIND_PROJECTILE slot below the world count, else a new
// slot at the end, and never a slot above 28: slot 29 is kept out of reach of
// every launch. Occupying a slot writes everything a fresh projectile object
// carries (world object, name, class character, team, scan and lock bytes,
// terrain) but none of the three records, which the caller fills. Refusals are
// -1 or false and change nothing.
#pragma once
#include <string_view>

#include "rules/records.h"

constexpr int64_t TEMPORARYSLOTLIMIT = 28;  // highest world slot a temporary record may take

// A slot is free for a new record: inactive, of WORLDKIND_PROJECTILE, and
// holding no active drone, plasma or hazard record.
[[nodiscard]] bool GAMETEMPORARYRECORDSLOTISFREE(const GAMESTATE& game, int64_t slot);

// The slot the next temporary record takes: the lowest free slot below the
// world count, else the world count itself; -1 when that would be beyond
// slot 28, when the slot at the end still holds an active record, or when
// the world count lies outside 0..30.
int64_t GAMEFINDFREETEMPORARYRECORDSLOT(const GAMESTATE& game);

// Puts a fresh kind-2 object at (x, y) into slot (a free slot, or the slot
// equal to the world count, which then grows by one): active, no drift, the
// name and class character given, the team of the owner's world slot, scan
// limit and every team's scan stage 0, tow, transfer and dock locks free
// (-1), the terrain of a projectile, and the slot's hazard record emptied.
// The slot's combat score is left as it was. Refused for a slot that
// GAMEFINDFREETEMPORARYRECORDSLOT would not give, an owner slot outside the
// world, a position that is not finite, or a name longer than 80 bytes.
[[nodiscard]] bool GAMEOCCUPYTEMPORARYRECORDSLOT(GAMESTATE& game, int64_t slot, double x, double y, std::string_view name,
                                   int64_t classChar, int64_t ownerSlot);
