// The incoming damage route: every point a weapon round, projectile, mine,
// static hazard or blast deals to a world slot enters here and is routed by
// what occupies the slot: a projectile (drone, plasma torpedo, mine, pod), a
// ship, or terrain. On a ship the points pass masking first, then the
// deflectors (when up and not suppressed) and the starbase halving, wear the
// deflectors once per damage band, and what is left becomes residual device
// damage. A ship destroyed by weapon damage scores for its attacker and
// explodes, and its blast comes back through this route.
//
// The route works in place on the caller's match and generator words. A false
// result may leave partial changes: every caller works on a snapshot and
// restores it. The early refusals (bad slot or ship, negative points, a
// projectile slot that is not exactly one projectile) change nothing.
#pragma once
#include <cstdint>

#include "rules/records.h"
#include "weapons/destruction.h"

// The single entry for damage to a world slot; attacker is the world slot
// credited with a kill (score, loss mask, campaign hits).
[[nodiscard]] bool GAMEAPPLYWEAPONDAMAGETOOBJECT(GAMESTATE& game, int64_t slot, int64_t points, RANDOMWORDS& words,
                                   GAMEDAMAGEREPORT& report, int64_t attacker);

// Damage to a ship: the hit itself, the campaign hit slots, and on
// destruction the score and the wreck's blast.
[[nodiscard]] bool GAMEAPPLYWEAPONDAMAGE(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words,
                           GAMEDAMAGEREPORT& report, int64_t attacker);

// One hit on an active ship through masking, deflectors and residual damage.
// residual: the points left for device damage; destroyed -1 when the ship
// was destroyed (it is then out of play); lastCode: 7 all points resolved, 6
// destroyed.
[[nodiscard]] bool GAMEAPPLYRANDOMINCOMINGDAMAGE(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words,
                                   int64_t& residual, int64_t& destroyed, int64_t& lastCode);

// Damage to the one projectile record of a kind-2 slot (halved for class B);
// a destroyed projectile leaves play. destroyed is -1 then, else 0.
[[nodiscard]] bool GAMEDAMAGEPROJECTILE(GAMESTATE& game, int64_t slot, int64_t damage, int64_t& destroyed);
