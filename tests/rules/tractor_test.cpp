/*
 * Tests the tractor beam by building a small match, changing one condition and comparing the
 * returned code or range. tractorMatch places Vega and Altair and starts operations; the tables
 * then run a fresh match per row, so rows cannot affect one another. The checks go from the beam's
 * strength, through range and target evaluation, to the move that spends energy. Result codes
 * share one scale: 1 accepts, 2 to 8 refuse the ship or the target, 9 and 10 refuse the
 * destination. Comparing whole matches shows that queries and refused moves leave no trace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

static constexpr int64_t TOP = std::numeric_limits<int64_t>::max();
static const double NOTANUMBER = std::nan("");
static const double INFINITE = std::numeric_limits<double>::infinity();

// A tractor bank of the given limit and allocation on a fixture cruiser
// (tractor cost 2, the tractor fitted at reliability 90, damage 0).
static void powerTractor(CLONESHIP& ship, int64_t limit, int64_t allocated) {
  // A fatal assertion leaves this helper only, so the calling test goes on after a failure. With
  // cost 2, a limit of 120 means 60 units and an allocation of 4 pays for two moves.
  ASSERT_TRUE(ENERGYCONFIGURELIMITEDBANK(ship.ENERGY, ship.TRACTORBANK, ship.TRACTORCOST, limit));
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.TRACTORBANK, allocated));
}

// Vega acting at the origin with a tractor of 60 units and energy for two
// moves, its sensors powered; Altair, a second cruiser, at (x, 0).
static std::unique_ptr<GAMESTATE> tractorMatch(double x, FIXTURESHIP vega = FIXTURESHIP::CRUISER) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, vega, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, x, 0, "Altair");
  for (int64_t i = 0; i < 2; ++i) EXPECT_TRUE(ENERGYASSIGN(game->SHIPS[i].ENERGY, game->SHIPS[i].SENSORBANK, 1));
  powerTractor(game->SHIPS[0], 120, 4);
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// Units are the bank's limit divided by the cost; the range is the units less the damage
// percentage, with the loss truncated. Limit 120 at cost 2 gives 60, and 25 percent damage takes
// 15 and leaves 45. The allocation does not scale the range, it just has to cover one unit's cost.
TEST(Tractor, StrengthAndRange) {
  struct Case {
    const char* what;
    int64_t mode, allocated, cost, bank;  // bank -2: the ship's own tractor bank
    int64_t installed, reliability, damage, defined;
    bool ok;
    int64_t units, range;
  };
  // Damage may equal the reliability but not exceed it: 40 against 40 leaves 60 - 24 = 36, while
  // 30 against 25 is refused. Truncating the loss favours the ship, so one unit at 99 percent
  // loses 0. At the largest limit, multiplying units by damage before dividing by 100 would
  // overflow; the 99 percent row expects a hundredth of TOP, rounded up.
  const Case cases[] = {
      {"limit 120, cost 2, 25 percent damage: 60 units, range 45", 120, 4, 2, -2, 1, 90, 25, -1, true, 60, 45},
      {"undamaged", 120, 2, 2, -2, 1, 90, 0, -1, true, 60, 60},
      {"the reduction truncates: 7 units at 50 percent lose 3", 14, 2, 2, -2, 1, 90, 50, -1, true, 7, 4},
      {"100 percent damage at reliability 100: range 0", 120, 2, 2, -2, 1, 100, 100, -1, true, 60, 0},
      {"damage equal to reliability", 120, 2, 2, -2, 1, 40, 40, -1, true, 60, 36},
      {"damage above reliability", 120, 2, 2, -2, 1, 25, 30, -1, false, 0, 0},
      {"reliability 0, undamaged", 120, 2, 2, -2, 1, 0, 0, -1, true, 60, 60},
      {"reliability 0, damaged", 120, 2, 2, -2, 1, 0, 1, -1, false, 0, 0},
      {"reliability above 100", 120, 2, 2, -2, 1, 101, 0, -1, false, 0, 0},
      {"negative damage", 120, 2, 2, -2, 1, 90, -1, -1, false, 0, 0},
      {"less than one unit allocated", 120, 1, 2, -2, 1, 90, 0, -1, false, 0, 0},
      {"nothing allocated", 120, 0, 2, -2, 1, 90, 0, -1, false, 0, 0},
      // The training ship's tractor: cost 1, a limit of one unit.
      {"cost 1, one unit", 1, 1, 1, -2, 1, 90, 0, -1, true, 1, 1},
      {"cost 1, one unit at 99 percent damage", 1, 1, 1, -2, 1, 100, 99, -1, true, 1, 1},
      {"cost 1, one unit at 100 percent damage", 1, 1, 1, -2, 1, 100, 100, -1, true, 1, 0},
      {"cost 1, one unit, nothing allocated", 1, 0, 1, -2, 1, 90, 0, -1, false, 0, 0},
      {"a limit of exactly one unit of cost 2", 2, 2, 2, -2, 1, 90, 0, -1, true, 1, 1},
      {"100 units at 1 percent lose one", 100, 1, 1, -2, 1, 90, 1, -1, true, 100, 99},
      {"a limit that is not a whole number of units", 121, 2, 2, -2, 1, 90, 0, -1, false, 0, 0},
      {"a plain bank has no limit", 0, 2, 2, -2, 1, 90, 0, -1, false, 0, 0},
      {"a deflector-mode bank", -1, 2, 2, -2, 1, 90, 0, -1, false, 0, 0},
      {"cost 0", 120, 2, 0, -2, 1, 90, 0, -1, false, 0, 0},
      {"no tractor bank", 120, 2, 2, -1, 1, 90, 0, -1, false, 0, 0},
      {"a bank beyond the pool", 120, 2, 2, 63, 1, 90, 0, -1, false, 0, 0},
      {"a defined ship without a fitted tractor", 120, 2, 2, -2, 0, 0, 0, -1, false, 0, 0},
      {"an undefined ship without one tractors at full range", 120, 2, 2, -2, 0, 0, 0, 0, true, 60, 60},
      // A save can carry any limit: units near the top of the 64-bit range
      // must not overflow on their way to the reduction.
      {"the largest limit at 50 percent", TOP, 1, 1, -2, 1, 100, 50, -1, true, TOP, TOP - TOP / 2},
      {"the largest limit at 99 percent", TOP, 1, 1, -2, 1, 100, 99, -1, true, TOP, 92233720368547759},
      {"the largest limit at 100 percent", TOP, 1, 1, -2, 1, 100, 100, -1, true, TOP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREMATCH();
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
    CLONESHIP& ship = game->SHIPS[0];
    if (c.bank != -2) ship.TRACTORBANK = c.bank;
    // The row without a tractor bank still needs an element to write to, so -1 becomes 0 here. The
    // ship itself keeps -1, which the call must refuse.
    ENERGYBANK& bank = ship.ENERGY.BANKS[game->SHIPS[0].TRACTORBANK < 0 ? 0 : game->SHIPS[0].TRACTORBANK];
    bank.MODE = c.mode;
    bank.ALLOCATED = c.allocated;
    ship.TRACTORCOST = c.cost;
    ship.CONDITION[TRACTORBEAM] = DEVICECONDITION{c.installed, c.reliability, c.damage, -1};
    ship.DEFINED = c.defined;
    // No row expects 77, so the zeros after a refusal show that the call clears both outputs.
    int64_t units = 77;
    int64_t range = 77;
    EXPECT_EQ(GAMETRACTORSTRENGTH(ship, units, range), c.ok);
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(range, c.range);
  }
}

// The match-level query also asks for the operations phase and an acting ship still in play. It
// works from the state at the time of the call, so new damage turns 60 into 45 at once.
TEST(Tractor, ActiveRange) {
  auto game = tractorMatch(40);
  int64_t range = -5;
  EXPECT_TRUE(GAMEGETACTIVETRACTORRANGE(*game, range));
  EXPECT_EQ(range, 60);
  game->SHIPS[0].CONDITION[TRACTORBEAM].DAMAGE = 25;
  EXPECT_TRUE(GAMEGETACTIVETRACTORRANGE(*game, range));
  EXPECT_EQ(range, 45);

  game->PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMEGETACTIVETRACTORRANGE(*game, range));
  EXPECT_EQ(range, 0);
  game->PHASE = PHASE_OPERATIONS;
  game->WORLD.OBJECTS[0].ACTIVE = 0;  // the acting ship is no longer in play
  // The refusal above left 0 here; a nonzero start is needed again to see the next one clear it.
  range = 9;
  EXPECT_FALSE(GAMEGETACTIVETRACTORRANGE(*game, range));
  EXPECT_EQ(range, 0);
}

// Codes: 2 phase or acting ship, 3 no range, 4 no such target, 5 distance, 6 contact, 7
// deflectors, 8 movability. Rows that break two rules fix which is reported: range before a bad
// slot, distance before contact, deflectors before movability. Reordering those checks changes the
// answers.
TEST(Tractor, Evaluation) {
  struct Case {
    const char* what;
    double x;  // Altair's distance from Vega
    std::function<void(GAMESTATE&)> change;
    // A world slot: 0 is Vega, 1 is Altair, and an object added by the row's change lands in 2.
    int64_t target;
    int64_t code;
  };
  // Calling an empty std::function throws, so rows without a change carry this instead.
  const auto none = [](GAMESTATE&) {};
  // Distance is rounded to the nearest integer, halves to the even one, before it meets the range:
  // 60.5 becomes 60 and is in, 60.6 becomes 61 and is out. With range 0 the same rule accepts 0.5
  // and stops 0.6. A distance that is not a number counts as out of range.
  const Case cases[] = {
      {"a clear ship within range", 40, none, 1, 1},
      {"at exactly the range", 60, none, 1, 1},
      {"60.5 rounds to 60: in range", 60.5, none, 1, 1},
      {"60.6 rounds to 61: out of range", 60.6, none, 1, 5},
      {"outside operations", 40, [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }, 1, 2},
      {"the acting ship's object is gone", 40, [](GAMESTATE& g) { g.WORLD.OBJECTS[0].ACTIVE = 0; }, 1, 2},
      {"less than one unit allocated: no range",
       40, [](GAMESTATE& g) { EXPECT_TRUE(ENERGYASSIGN(g.SHIPS[0].ENERGY, g.SHIPS[0].TRACTORBANK, -3)); }, 1, 3},
      {"less than one unit and an impossible target", 40,
       [](GAMESTATE& g) { EXPECT_TRUE(ENERGYASSIGN(g.SHIPS[0].ENERGY, g.SHIPS[0].TRACTORBANK, -3)); }, 0, 3},
      {"a defined ship without a fitted tractor", 40,
       [](GAMESTATE& g) { g.SHIPS[0].CONDITION[TRACTORBEAM].INSTALLED = 0; }, 1, 3},
      {"an undefined ship without one", 40,
       [](GAMESTATE& g) {
         // This alone gives 3, as in the row before; clearing DEFINED as well lets the missing
         // device pass.
         g.SHIPS[0].CONDITION[TRACTORBEAM].INSTALLED = 0;
         g.SHIPS[0].DEFINED = 0;
       },
       1, 1},
      {"its own slot", 40, none, 0, 4},
      {"a slot beyond the world", 40, none, 2, 4},
      {"slot 30", 40, none, 30, 4},
      {"a negative slot", 40, none, -1, 4},
      {"an inactive target", 40, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].ACTIVE = 0; }, 1, 4},
      {"a target at an unmeasurable distance", 40, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = NOTANUMBER; }, 1, 5},
      {"a target beyond any integer distance", 40, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 3e9; }, 1, 5},
      {"100 percent damage: rounded distance 0 only", 0.5,
       [](GAMESTATE& g) { g.SHIPS[0].CONDITION[TRACTORBEAM] = DEVICECONDITION{1, 100, 100, -1}; }, 1, 1},
      {"100 percent damage: 0.6 is out of range", 0.6,
       [](GAMESTATE& g) { g.SHIPS[0].CONDITION[TRACTORBEAM] = DEVICECONDITION{1, 100, 100, -1}; }, 1, 5},
      {"a concealed target is no clear contact", 40, [](GAMESTATE& g) { g.SHIPS[1].CONCEALED = VDTRUE; }, 1, 6},
      {"the range is checked before the contact", 61, [](GAMESTATE& g) { g.SHIPS[1].CONCEALED = VDTRUE; }, 1, 5},
      {"deflector reserve 6 holds", 40, [](GAMESTATE& g) { g.SHIPS[1].DEFLECTORRESERVE = 6; }, 1, 7},
      {"deflector reserve 5 does not", 40, [](GAMESTATE& g) { g.SHIPS[1].DEFLECTORRESERVE = 5; }, 1, 1},
      {"a negative reserve counts as 0", 40, [](GAMESTATE& g) { g.SHIPS[1].DEFLECTORRESERVE = -50; }, 1, 1},
      {"reserve 6 inside an ion nebula", 40,
       [](GAMESTATE& g) {
         // Reserve 6 alone gives 7. The nebula is centred on Altair at (40, 0) and suppresses the
         // reserve, so the beam takes hold.
         g.SHIPS[1].DEFLECTORRESERVE = 6;
         FIXTUREADDOBJECT(g, WORLDKIND_IONNEBULA, 40, 0, "");
       },
       1, 1},
      {"reserve 6 inside a corrosive nebula still holds", 40,
       [](GAMESTATE& g) {
         g.SHIPS[1].DEFLECTORRESERVE = 6;
         FIXTUREADDOBJECT(g, WORLDKIND_CORROSIVENEBULA, 40, 0, "");
       },
       1, 7},
      {"a ship out of play keeps no reserve", 40,
       [](GAMESTATE& g) {
         g.SHIPS[1].DEFLECTORRESERVE = 50;
         g.OPERATIONS.AVAILABLE[1] = 0;
       },
       1, 1},
      {"deflectors are checked before movability", 40,
       [](GAMESTATE& g) {
         // Slot 1 still leads to ship 1's reserve although its object is now a planet, so two
         // rules fail and 7 is the one reported.
         g.SHIPS[1].DEFLECTORRESERVE = 6;
         g.WORLD.OBJECTS[1].KIND = WORLDKIND_PLANET;
       },
       1, 7},
      {"a starbase moves", 40, [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_STARBASE, 30, 30, "Dock"); }, 2, 1},
      {"a projectile moves", 40, [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 0, 20, ""); }, 2, 1},
      {"an asteroid does not", 40, [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_ASTEROIDS, 0, 20, ""); }, 2, 8},
      {"a planet does not", 40, [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_PLANET, 0, 20, ""); }, 2, 8},
      {"a neutron star does not", 40, [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_NEUTRONSTAR, 0, 20, ""); },
       2, 8},
      {"a black hole does not", 40, [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_BLACKHOLE, 0, 20, ""); }, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = tractorMatch(c.x);
    c.change(*game);
    // Copied after the row's change, so the comparison below covers the two queries alone.
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEEVALUATEACTIVETRACTORTARGET(*game, c.target), c.code);
    EXPECT_EQ(GAMECANACTIVESHIPTRACTORTARGET(*game, c.target), c.code == 1);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(Tractor, Movability) {
  auto game = tractorMatch(40);
  // Runs in step with WORLDKINDLIST: the kinds at 0, 2 and 4 can be moved, the other nine cannot.
  // Reordering or extending that list means changing this table and the loop bound.
  const bool movable[12] = {true, false, true, false, true, false, false, false, false, false, false, false};
  for (int64_t k = 0; k < 12; ++k) {
    game->WORLD.OBJECTS[1].KIND = WORLDKINDLIST[k];
    EXPECT_EQ(GAMEACTIVETRACTORTARGETISMOVABLE(*game, 0, 1), movable[k]) << "kind " << k;
  }
  // The loop ends on an immovable kind, which would refuse by itself. With a ship in slot 1 again,
  // the bad index is what the refusals below depend on.
  game->WORLD.OBJECTS[1].KIND = WORLDKIND_SHIP;
  EXPECT_FALSE(GAMEACTIVETRACTORTARGETISMOVABLE(*game, 2, 1)) << "a ship beyond the match";
  EXPECT_FALSE(GAMEACTIVETRACTORTARGETISMOVABLE(*game, -1, 1));
  EXPECT_FALSE(GAMEACTIVETRACTORTARGETISMOVABLE(*game, 0, 2)) << "a slot beyond the world";

  // The class character "X" is immovable to a three-letter class only; the
  // code is trimmed and upper-cased first.
  struct Case { const char* what; const char* code; bool movable; };
  const Case classes[] = {
      {"this game's class moves an X", "VDC-CRUISER", true},
      {"an earlier-game class cannot", "KBB", false},
      {"lower case and blanks still make three letters", " kbb ", false},
      {"four letters are not the earlier game's", "KBBX", true},
  };
  // The class is set in the match's array by slot, not on the ship, and stays X while the loop
  // changes Vega's class code.
  game->CLASSCHAR[1] = SHIPCLASSX;
  for (const Case& c : classes) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(game->SHIPS[0].CLASSCODE.SET(c.code));
    EXPECT_EQ(GAMEACTIVETRACTORTARGETISMOVABLE(*game, 0, 1), c.movable);
    EXPECT_EQ(GAMEEVALUATEACTIVETRACTORTARGET(*game, 1), c.movable ? 1 : 8);
  }
  game->CLASSCHAR[1] = 'K';
  EXPECT_EQ(GAMEEVALUATEACTIVETRACTORTARGET(*game, 1), 1) << "any other class moves";
}

// A slot without a ship has no reserve to resist with, so a rock and the unused slot 29 both count
// as low. Whether the slot holds a target is for the evaluation to check, with code 4.
TEST(Tractor, LowDeflectorsOfObjectsThatAreNotShips) {
  auto game = tractorMatch(40);
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 0, 20, "");
  EXPECT_TRUE(GAMEACTIVETRACTORTARGETHASLOWDEFLECTORS(*game, rock));
  EXPECT_TRUE(GAMEACTIVETRACTORTARGETHASLOWDEFLECTORS(*game, 29));
  game->SHIPS[1].DEFLECTORRESERVE = 6;
  EXPECT_FALSE(GAMEACTIVETRACTORTARGETHASLOWDEFLECTORS(*game, 1));
}

// A move may cover 40 units, rounded half to even like the range: 40.5 counts as 40, 41.5 as 42.
// The straight line is measured, so 30 by 40 makes 50 and is refused, while 24 by 32 makes exactly
// 40.
TEST(Tractor, MoveRulesAndRounding) {
  struct Case {
    const char* what;
    double x, y;  // destination; Altair starts at (40, 0)
    int64_t code;
  };
  // Code 9 marks a destination that is no usable point, 10 a valid one too far away. 1e12 is still
  // on the map and gives 10; -1.5e12 is off it and gives 9.
  const Case cases[] = {
      {"exactly 40 units", 80, 0, 1},
      {"40.5 rounds to 40", 80.5, 0, 1},
      {"40.6 rounds to 41", 80.6, 0, 10},
      {"41.5 rounds to 42", 81.5, 0, 10},
      {"a diagonal of 30 by 40 is 50", 70, 40, 10},
      {"a diagonal of 24 by 32 is 40", 64, 32, 1},
      {"no move at all", 40, 0, 1},
      {"x not a number", NOTANUMBER, 0, 9},
      {"y not a number", 40, NOTANUMBER, 9},
      {"x infinite", INFINITE, 0, 9},
      {"y beyond the map", 40, -1.5e12, 9},
      {"a point at the map's edge is valid but far", 1e12, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = tractorMatch(40);
    // Drift and concealment start out set, so the comparison catches a move that clears the drift
    // or a refusal that reveals Vega.
    game->WORLD.OBJECTS[1].VX = 3;
    game->WORLD.OBJECTS[1].VY = -2;
    game->SHIPS[0].CONCEALED = VDTRUE;
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEMOVEACTIVETRACTORTARGET(*game, 1, c.x, c.y), c.code);
    if (c.code != 1) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "a refused move changes nothing";
      continue;
    }
    // The move changes exactly the target's position, one unit of tractor
    // energy and the acting ship's concealment; drift and all else stay.
    auto expected = std::make_unique<GAMESTATE>(*before);
    expected->WORLD.OBJECTS[1].X = c.x;
    expected->WORLD.OBJECTS[1].Y = c.y;
    // One unit costs 2. The row that moves nowhere pays it too and also ends the concealment.
    expected->SHIPS[0].ENERGY.BANKS[expected->SHIPS[0].TRACTORBANK].ALLOCATED -= 2;
    expected->SHIPS[0].CONCEALED = VDFALSE;
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
  }
}

TEST(Tractor, MovesLastAsLongAsTheEnergy) {
  auto game = tractorMatch(40);
  CLONESHIP& vega = game->SHIPS[0];
  ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.TRACTORBANK, -1));  // 3 left: one move and a remainder
  EXPECT_EQ(GAMEMOVEACTIVETRACTORTARGET(*game, 1, 80, 0), 1);
  EXPECT_EQ(vega.ENERGY.BANKS[vega.TRACTORBANK].ALLOCATED, 1);
  EXPECT_EQ(game->WORLD.OBJECTS[1].X, 80);
  const auto before = std::make_unique<GAMESTATE>(*game);
  // One energy cannot pay for a unit, so 3 is reported although Altair, now at 80, is beyond the
  // range as well.
  EXPECT_EQ(GAMEMOVEACTIVETRACTORTARGET(*game, 1, 60, 0), 3);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));

  // The range is measured to where the object is before each move, never to
  // the destination: two moves of 40 carry it from 10 to 90 units, beyond
  // the tractor's 60, and only then is it out of reach.
  auto again = tractorMatch(10);
  CLONESHIP& ship = again->SHIPS[0];
  EXPECT_EQ(GAMEMOVEACTIVETRACTORTARGET(*again, 1, 50, 0), 1);
  EXPECT_EQ(GAMEMOVEACTIVETRACTORTARGET(*again, 1, 90, 0), 1);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.TRACTORBANK].ALLOCATED, 0);
  // Both moves together used the 4 energy; without this refill the next call would give 3 before
  // the distance is looked at.
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.TRACTORBANK, 2));
  EXPECT_EQ(GAMEMOVEACTIVETRACTORTARGET(*again, 1, 60, 0), 5);
}

// Searches around a free point, not around Vega, and returns a slot or -1. Whether the tractor
// could take the object is not asked: asteroids, which the evaluation refuses with 8, are found
// here.
TEST(Tractor, NearestObjectToAPoint) {
  struct Case {
    const char* what;
    double x, y, radius;
    std::function<void(GAMESTATE&)> change;
    // From (50, 50) slots 1, 2 and 3 are each about 70.7 away, so 1 wins at radius 500 and radius
    // 70 finds nothing. From (100, 10) Altair is 10 away; without it the rock in slot 3, at 90, is
    // next.
    int64_t slot;
  };
  const auto none = [](GAMESTATE&) {};
  // Slots: 0 Vega (0, 0), 1 Altair (100, 0), 2 rock (0, 100), 3 rock (100, 100), 4 rock (-100, 0).
  const Case cases[] = {
      {"the nearest of several", 90, 10, 500, none, 1},
      {"the own ship is skipped", 1, 1, 500, none, 1},
      {"an equal distance keeps the lower slot", 50, 50, 500, none, 1},
      {"an object exactly on the radius counts", 100, 50, 50, none, 1},
      {"nothing within the radius", 50, 50, 70, none, -1},
      {"radius 0 on an object", 0, 100, 0, none, 2},
      {"an inactive object is skipped", 100, 10, 500, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].ACTIVE = 0; }, 3},
      {"an object at no number is skipped", 100, 10, 500, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = NOTANUMBER; }, 3},
      {"x not a number", NOTANUMBER, 0, 500, none, -1},
      {"radius not a number", 0, 0, NOTANUMBER, none, -1},
      {"a negative radius", 100, 0, -1, none, -1},
      {"a radius beyond the map", 100, 0, 1.5e12, none, -1},
      {"y beyond the map", 0, -2e12, 500, none, -1},
      {"outside operations", 100, 0, 500, [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }, -1},
      {"the acting ship out of play", 100, 0, 500, [](GAMESTATE& g) { g.WORLD.OBJECTS[0].ACTIVE = 0; }, -1},
      {"the tractor rules are not applied", -90, 0, 500,
       [](GAMESTATE& g) { EXPECT_TRUE(ENERGYASSIGN(g.SHIPS[0].ENERGY, g.SHIPS[0].TRACTORBANK, -4)); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = tractorMatch(100);
    // The order of these calls gives the rocks slots 2, 3 and 4, on which the expected results
    // rely.
    FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 0, 100, "");
    FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 100, 100, "");
    FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, -100, 0, "");
    c.change(*game);
    EXPECT_EQ(GAMEFINDNEARESTACTIVETRACTORTARGET(*game, c.x, c.y, c.radius), c.slot);
  }
}
