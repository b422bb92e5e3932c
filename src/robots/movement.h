// Robot movement: the last action of a computer-controlled ship's operations
// sub-turn, at most one warp step of 40 units chosen by a fixed list.
// Campaign opponents close on the nearest hostile object and hold a stand-off
// distance; other robots evade guided projectiles closing in, close on
// hostile ships (strategy 1), withdraw (strategy 4 or heavy damage) or head
// for the enemy of a damaged friend. A step toward a target goes around
// asteroid fields, planets, neutron stars and class-X objects in its way.
//
// The arithmetic is the earlier game's robot's: whole-degree bearings of
// -atan2(dy, dx) x 57.3 (57.3 degrees per radian both ways, so a vector
// turned into a bearing and back is not reproduced exactly; bearing 0 points
// to increasing x, 90 to decreasing y), steps rounded to whole units, and
// draws from the match's words at fixed points. These bearings are not the
// pulser's, which are taken the other way round.
//
// Every step goes through the measured warp move, so a robot obeys the same
// warp schedule and energy as a human ship. A step that cannot be formed or
// made (a zero vector, a distance beyond 32767, a refused move) leaves the
// ship where it is and keeps the draws already taken; the decision list then
// counts the robot's movement as finished, so the ship gives up its sub-turn
// instead of holding it with nothing left it could do.
#pragma once
#include <cstdint>

#include "rules/records.h"
#include "rules/world.h"

// Geometry. Bearings are whole degrees 0..359; out-parameters are 0 on false.
// false for a coordinate difference that is NaN or above 1e12 in size, or
// a zero vector.
[[nodiscard]] bool ROBOTORIGINALBEARINGFORVECTOR(double dx, double dy, int64_t& out);
// From slot `from` to slot `to`: both in the world, distinct and active.
[[nodiscard]] bool ROBOTORIGINALBEARINGTOTARGET(const WORLD& world, int64_t from, int64_t to, int64_t& out);
// The step of `length` at a bearing -360..720, each part rounded halves to even.
[[nodiscard]] bool ROBOTCHOOSEMOVEMENTATBEARING(int64_t bearing, double length, double& dx, double& dy);
// A straight step of at most `limit` from one slot toward another.
[[nodiscard]] bool ROBOTCHOOSEMOVEMENTTOWARDTARGET(const WORLD& world, int64_t from, int64_t to, double limit, double& dx,
                                     double& dy);
// The same toward the nearest other active object of all 30 slots.
[[nodiscard]] bool ROBOTCHOOSEMOVEMENT(const WORLD& world, int64_t from, double limit, double& dx, double& dy);
// A distance taken into integer arithmetic: at most 32767, rounded.
[[nodiscard]] bool GAMEROBOTMOVEMENTINTEGERDISTANCE(WORLDPOSITION a, WORLDPOSITION b, int64_t& out);

// Tests and searches; none of them changes the match.
[[nodiscard]] bool GAMEROBOTMOVEMENTOBJECTISGUIDED(const GAMESTATE& game, int64_t slot);
// Asteroid fields, planets, neutron stars and anything of class X stand in a
// robot's way; guided projectiles never do. Active flags are the caller's
// concern.
[[nodiscard]] bool GAMEROBOTMOVEMENTOBJECTCANOBSTRUCT(const GAMESTATE& game, int64_t slot);
// Own rules: ships, guided projectiles and hazards of another team. Earlier
// game: the class table, a projectile of unknown class taking its launcher's.
[[nodiscard]] bool GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(const GAMESTATE& game, int64_t ship, int64_t slot);
// Within 1.2 times the sensor radius and not hidden by masking; a ship
// without a sensor bank sees everything.
[[nodiscard]] bool GAMEROBOTMOVEMENTHASCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot);
// The nearest hostile object in contact (only ships with shipsOnly), passing
// over objects swarmed by guided records with avoidGuided; -1 when none.
int64_t GAMEFINDROBOTMOVEMENTTARGET(const GAMESTATE& game, int64_t ship, bool shipsOnly, bool avoidGuided);
int64_t GAMECOUNTINCOMINGROBOTPLASMARECORDS(const GAMESTATE& game, int64_t ship);
// Rounds of all five weapons the ship could still fire now.
int64_t GAMEROBOTREMAININGWEAPONCAPACITY(const GAMESTATE& game, int64_t ship);
// A plasma torpedo, or more guided projectiles than the robot can shoot
// down, is nearer than 40 x n + 40 with n the earlier game's sub-turn number.
[[nodiscard]] bool GAMEROBOTMOVEMENTEVASIONISREQUIRED(const GAMESTATE& game, int64_t ship);

// What stands nearest in the way from `own` to `target` (the target itself
// when nothing does). It draws once from the match's words for every asteroid
// field it looks at closely, so two calls may answer differently.
[[nodiscard]] bool GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(GAMESTATE& game, int64_t target, int64_t own, int64_t& obstruction);

// Actions of the acting ship, each at most one warp step. false when the step
// could not be formed or made; draws taken stay taken.
[[nodiscard]] bool GAMEROBOTMOVEATBEARING(GAMESTATE& game, int64_t bearing);
[[nodiscard]] bool GAMEROBOTMOVETOWARDTARGET(GAMESTATE& game, int64_t own, int64_t target, double avoidance);
[[nodiscard]] bool GAMEROBOTMOVEEVASIVELY(GAMESTATE& game, int64_t ship);

// The decision list of the acting robot ship: true when its movement for the
// sub-turn is finished (moved, nothing to do, or a chosen step that could
// not be formed or made); false, with nothing changed, when `ship` is not the
// acting ship.
[[nodiscard]] bool GAMERUNACTIVEROBOTMOVEMENT(GAMESTATE& game, int64_t ship);
