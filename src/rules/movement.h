// Movement: warp actions (a budget of whole steps of at most 40 units,
// spread evenly over the ten sub-turns by the warp schedule) and impulse
// moves (at most 40 units, paid from the impulse bank, reach shrinking with
// damage and with the energy left), and the power a ship has to allocate.
// Every refusal is false, with reach and cost outputs 0, and a refused move
// leaves the match as it was.
#pragma once
#include "rules/records.h"

// SPEED = ACTIONSLEFT = speed (0..10), both last sub-turns -1.
[[nodiscard]] bool MOVEMENTINITIALIZE(struct MOVEMENT& movement, int64_t speed);
int64_t MOVEMENTMAXIMUMTURNDISTANCE(const struct MOVEMENT& movement);
int64_t MOVEMENTMAXIMUMACTIONDISTANCE(const struct MOVEMENT& movement);
// subturn is one of the sub-turns (10 * i + 9) / n, i = 0..n-1, of speed n.
[[nodiscard]] bool MOVEMENTSCHEDULECONTAINS(int64_t n, int64_t subturn);
[[nodiscard]] bool MOVEMENTACTIONISAVAILABLE(const struct MOVEMENT& movement, int64_t subturn);
[[nodiscard]] bool MOVEMENTUSEACTION(struct MOVEMENT& movement);
[[nodiscard]] bool MOVEMENTUSEACTIONATSUBTURN(struct MOVEMENT& movement, int64_t subturn);
[[nodiscard]] bool MOVEMENTIMPULSEACTIONISAVAILABLE(const struct MOVEMENT& movement, int64_t subturn);
[[nodiscard]] bool MOVEMENTEXHAUSTIMPULSEATSUBTURN(struct MOVEMENT& movement, int64_t subturn);
// min(40, (500 - 5 * damage) * (energy / cost) / 100).
[[nodiscard]] bool MOVEMENTIMPULSEMAXIMUMDISTANCE(int64_t energy, int64_t cost, int64_t damage, int64_t& out);
// cost * (distance / 5) * (damage + 100) / 100, at least 1.
[[nodiscard]] bool MOVEMENTIMPULSEENERGYCOST(int64_t distance, int64_t cost, int64_t damage, int64_t& out);
[[nodiscard]] bool MOVEMENTDESTINATIONISINSIDERANGE(double dx, double dy, double range);

[[nodiscard]] bool GAMECANACTIVESHIPMOVE(const GAMESTATE& game);
[[nodiscard]] bool GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(const GAMESTATE& game, int64_t& out);
[[nodiscard]] bool GAMECANACTIVESHIPIMPULSEMOVE(const GAMESTATE& game);
// Damage 0..100 and not above reliability (equality still moves); a ship
// without a device model is not restricted.
[[nodiscard]] bool GAMEIMPULSECONDITIONALLOWSMOVEMENT(const CLONESHIP& ship);
[[nodiscard]] bool GAMECALCULATESHIPAVAILABLEPOWER(const CLONESHIP& ship, int64_t& out);
