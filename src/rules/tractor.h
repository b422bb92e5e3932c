// Tractor beams: during operations the acting ship grips another world object
// with its tractor and moves it to a nearby point, one move per unit of
// tractor energy. This file holds the tractor's strength and range, the rules
// that decide whether an object may be tractored, the search for the object
// nearest a map point, and the move itself.
//
// Nothing here takes a snapshot: every test comes before the one change, so a
// refusal (a result code other than 1, or false) leaves the match exactly as
// it was.
#pragma once
#include "rules/records.h"

// Results of the evaluation (1..8) and of the move (1..10).
enum TRACTORRESULT : int64_t {
  TRACTOR_ALLOWED = 1,       // allowed / moved
  TRACTOR_NOSHIP = 2,        // the acting participant is not an active ship
  TRACTOR_NORANGE = 3,       // no range (unpowered, no bank, unusable), or the move's energy could not be spent
  TRACTOR_NOCONTACT = 4,     // own slot invalid, target outside the world, the ship itself, or inactive
  TRACTOR_OUTOFRANGE = 5,    // the target is beyond the tractor's range
  TRACTOR_NOTCLEAR = 6,      // the target is not a clear contact
  TRACTOR_DEFLECTORS = 7,    // the target's deflector reserve is too high
  TRACTOR_IMMOVABLE = 8,     // the target cannot be moved by a tractor
  TRACTOR_BADPOINT = 9,      // the destination is not a valid point
  TRACTOR_TOOFAR = 10,       // the destination is more than forty units from the target
};

// The tractor's units (its bank's limit in moves) and its range (the units
// less the damage percent of them). Both are 0 when it fails; the callers
// read neither then.
[[nodiscard]] bool GAMETRACTORSTRENGTH(const CLONESHIP& ship, int64_t& units, int64_t& range);

// The acting ship's tractor range during operations; range 0 and false
// otherwise.
[[nodiscard]] bool GAMEGETACTIVETRACTORRANGE(const GAMESTATE& game, int64_t& range);

// May the acting ship tractor the object in that world slot: a code 1..8.
int64_t GAMEEVALUATEACTIVETRACTORTARGET(const GAMESTATE& game, int64_t target);
[[nodiscard]] bool GAMECANACTIVESHIPTRACTORTARGET(const GAMESTATE& game, int64_t target);

// True unless the slot holds an active ship outside a shield-suppressing
// nebula whose deflector reserve is 6 or more.
[[nodiscard]] bool GAMEACTIVETRACTORTARGETHASLOWDEFLECTORS(const GAMESTATE& game, int64_t target);

// Ships, projectiles and hazards, and starbases move; asteroids, planets,
// neutron stars and the static hazards do not, and an earlier-game ship
// cannot move an object of class character "X".
[[nodiscard]] bool GAMEACTIVETRACTORTARGETISMOVABLE(const GAMESTATE& game, int64_t ship, int64_t target);

// The active object nearest (x, y) within radius (the rim counts), not the
// acting ship's own; the lower slot on a tie; -1 when none. The tractor rules
// are not applied: the caller evaluates the slot it gets.
int64_t GAMEFINDNEARESTACTIVETRACTORTARGET(const GAMESTATE& game, double x, double y, double radius);

