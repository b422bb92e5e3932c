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
int64_t FIXTUREADDOBJECT(GAMESTATE& game, int64_t kind, double x, double y, std::string_view name);

// Adds a ship of the given fixture on `team` at (x, y) with its own world
// slot, and returns its ship index, -1 when full.
int64_t FIXTUREADDSHIP(GAMESTATE& game, FIXTURESHIP which, int64_t team, double x, double y,
                       std::string_view name);

// Counts and fails snapshot allocations: FAILAFTER(n) lets n allocations
// succeed and fails the rest, until the guard is destroyed.
struct SNAPSHOTFAILGUARD {
  explicit SNAPSHOTFAILGUARD(int succeedFirst);
  ~SNAPSHOTFAILGUARD();
  static int ALLOCATIONS;  // allocations asked for since the guard was made
};

// Puts every ship of the match into the operations schedule (participant i
// is ship i, acting in index order) and begins the operations phase with
// ship 0 acting; false when the schedule refuses.
bool FIXTUREBEGINOPERATIONS(GAMESTATE& game);
