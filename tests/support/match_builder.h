// A test-only match builder with a few fixture ships, for rules tests that
// need a match before the real match setups exist. It is not a match setup and
// checks nothing, but it builds each ship's energy pool and device conditions
// through the rules' own procedures: a pool of 24 from main power 20 and
// auxiliary power 4, plain banks (the deflector bank in deflector mode), all
// 17 devices fitted at reliability 90 and damage 0, and the repair roster laid
// out in repair order.
#pragma once
#include <memory>
#include <string_view>

#include "rules/rulesinternal.h"
#include "ships/setup.h"

enum class FIXTURESHIP {
  CRUISER,         // this game's rules, all 17 devices fitted
  EARLIERCLASS,    // an earlier-game three-letter class
  STARBASE,
  NODEFLECTORBANK, // a ship without a deflector bank
};

// A heap-allocated match as every setup begins one (the setup preamble with
// seed 0, 0: phase 0, locks and hails free (-1), interaction byte 6, class
// characters -1, presentation batches empty), with nobody allocating.
std::unique_ptr<GAMESTATE> FIXTUREMATCH();

// Adds a world object of the given kind at (x, y) and returns its slot, -1 when full.
int64_t FIXTUREADDOBJECT(GAMESTATE& game, WORLDKIND kind, double x, double y, std::string_view name);

// Adds a ship of the given fixture on `team` at (x, y) with its own world
// slot, and returns its ship index, -1 when full.
int64_t FIXTUREADDSHIP(GAMESTATE& game, FIXTURESHIP which, int64_t team, double x, double y,
                       std::string_view name);

// A crowded match for the map views: 15 ships of both teams and of several
// factions (every fifth of an earlier-game class), each ship's own proximity
// mine or countermeasure pod for four of them, three nebulae of different
// kinds, a black hole, then rocks and planets until the world's 30 slots
// are full but `freeSlots` (0..5) at the end; all of it inside the 853 x 800
// world units the operations map shows at zoom 1. The operations phase has
// begun with ship 0 acting; nullptr when the fixture could not be built.
std::unique_ptr<GAMESTATE> FIXTURECROWDEDMATCH(int64_t freeSlots);

// The worst operations frame's match (the client benchmark's, and the test
// that compares that frame's pages): the world's 30 slots full, 15 fixture
// cruisers of teams 1 and 2 on a 5 x 3 grid 500 by 350 units apart, each in
// its own slot, and 15 objects on a grid 450 by 300 apart, the first four of
// them nebulae (kinds 6, 7, 8, 6), the rest rocks and planets by turns. The
// operations phase has not begun.
std::unique_ptr<GAMESTATE> FIXTUREWORSTFRAMEMATCH();

// Counts and fails snapshot allocations: a guard made with n lets n
// allocations succeed and fails the rest, until the guard is destroyed.
struct SNAPSHOTFAILGUARD {
  explicit SNAPSHOTFAILGUARD(int succeedFirst);
  ~SNAPSHOTFAILGUARD();
  static int ALLOCATIONS;  // allocations asked for since the guard was made
};

// Puts every ship of the match into the operations schedule (participant i
// is ship i, acting in index order) and begins the operations phase with
// ship 0 acting; false when the schedule refuses.
bool FIXTUREBEGINOPERATIONS(GAMESTATE& game);

// Two fixture cruisers: "Resolute" of team 0 at (x, y) and "Vigil" of team 1
// `apart` units east of it, the operations phase begun with Resolute acting
// and the match's phase set to operations; nullptr when the fixture could not
// be built.
std::unique_ptr<GAMESTATE> FIXTURECRUISERPAIR(double x, double y, double apart);

// The cruiser pair 12 units apart at (400, 400) with Resolute's sensors damaged
// by 40 and its crews ready to mend them: sensors, transporters and damage
// control powered, a repair budget of 3 and 60 on the sensors' roster line;
// nullptr when the fixture could not be built.
std::unique_ptr<GAMESTATE> FIXTURECRUISERPAIRUNDERREPAIR();
