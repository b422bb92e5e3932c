#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "rules/rules.h"
#include "support/match_builder.h"

static constexpr int64_t LOWEST = std::numeric_limits<int64_t>::min();
static constexpr int64_t HIGHEST = std::numeric_limits<int64_t>::max();

// Two cruisers in the allocation phase of a new match, ship 0 allocating.
static std::unique_ptr<GAMESTATE> allocationMatch() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Resolute");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 300, 0, "Kestrel");
  EXPECT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT));
  game->ALLOCATINGSHIP = 0;
  return game;
}

// A plasma bank of 3 per charge and two projectors on ship 0.
static void fitPlasma(CLONESHIP& ship) {
  ship.PLASMABANK = ENERGYADDDEVICE(ship.ENERGY, 3);
  ship.PLASMAENERGY = 3;
  ship.PLASMACOUNT = 2;
}

// A masking bank of step 2 on the ship.
static void fitMasking(CLONESHIP& ship) {
  const int64_t bank = ENERGYADDDEVICE(ship.ENERGY, 2);
  ASSERT_TRUE(SIGNALMASKINGCONFIGURE(ship.MASKING, bank, 2, 3, 50));
}

TEST(TurnCycleAllocation, OnlyTheAllocatingShipSteps) {
  // Each row assigns 4 (or the row's amount) to a bank, then steps the
  // deflector bank up once; "steps" says whether that step is taken.
  struct Case { const char* what; int64_t ship, phase, turnComplete, bank, amount; bool ok, steps; };
  auto probe = allocationMatch();
  const int64_t warp = probe->SHIPS[0].WARPBANK;
  const Case cases[] = {
      {"the allocating ship", 0, 0, 0, warp, 4, true, true},
      {"another ship", 1, 0, 0, warp, 4, false, false},
      {"during operations", 0, 1, 0, warp, 4, false, false},
      {"while the turn waits for continue", 0, 0, -1, warp, 4, false, false},
      {"a bank past the pool", 0, 0, 0, probe->SHIPS[0].ENERGY.BANKCOUNT, 1, false, true},
      {"more than the pool holds", 0, 0, 0, warp, 25, false, true},
      {"no ship", -1, 0, 0, warp, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = allocationMatch();
    game->PHASE = c.phase;
    game->TURNCOMPLETE = c.turnComplete;
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEASSIGNENERGY(*game, c.ship, c.bank, c.amount), c.ok);
    if (c.ok) {
      EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[warp].ALLOCATED, 4);
      EXPECT_EQ(game->SHIPS[0].ENERGY.AVAILABLE, 20);
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
    auto stepBefore = std::make_unique<GAMESTATE>(*game);
    const int64_t deflector = game->SHIPS[0].DEFLECTORBANK;
    EXPECT_EQ(GAMEADJUSTENERGYBANK(*game, c.ship, deflector, +1), c.steps);
    if (c.steps) {
      EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[deflector].ALLOCATED, 5) << "the deflector bank jumps to its need";
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *stepBefore));
    }
  }
  auto game = allocationMatch();
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMEADJUSTENERGYBANK(*game, 0, warp, 2)) << "a step is +1 or -1";
  EXPECT_FALSE(GAMEADJUSTENERGYBANK(*game, 1, warp, 1)) << "not the allocating ship";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(TurnCycleAllocation, PlasmaInWholeCharges) {
  struct Case { const char* what; int64_t held, amount; bool ok; int64_t after; };
  const Case cases[] = {
      {"one charge", 0, 3, true, 3},
      {"both charges", 0, 6, true, 6},
      {"half a charge", 0, 2, false, 0},
      {"past both projectors", 3, 6, false, 3},
      {"one charge back", 6, -3, true, 3},
      {"more back than held", 3, -6, false, 3},
      {"a broken charge back", 6, -4, false, 6},
      {"nothing", 3, 0, true, 3},
      {"the largest amount", 0, HIGHEST, false, 0},
      {"the lowest amount", 3, LOWEST, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = allocationMatch();
    fitPlasma(game->SHIPS[0]);
    ASSERT_TRUE(ENERGYASSIGN(game->SHIPS[0].ENERGY, game->SHIPS[0].PLASMABANK, c.held));
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEASSIGNPLASMAENERGY(*game, 0, c.amount), c.ok);
    EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].PLASMABANK].ALLOCATED, c.after);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}

TEST(TurnCycleAllocation, PlasmaRefusesBadTorpedoValues) {
  struct Case { const char* what; void (*damage)(GAMESTATE&); };
  const Case cases[] = {
      {"no energy per torpedo", [](GAMESTATE& g) { g.SHIPS[0].PLASMAENERGY = 0; }},
      {"no projector", [](GAMESTATE& g) { g.SHIPS[0].PLASMACOUNT = 0; }},
      {"a full charge past 31 bits",
       [](GAMESTATE& g) { g.SHIPS[0].PLASMAENERGY = 1073741824; g.SHIPS[0].PLASMACOUNT = 2; }},
      {"no plasma bank", [](GAMESTATE& g) { g.SHIPS[0].PLASMABANK = -1; }},
      {"a plasma bank past the pool", [](GAMESTATE& g) { g.SHIPS[0].PLASMABANK = 64; }},
      {"a ship out of play", [](GAMESTATE& g) { g.WORLD.OBJECTS[g.SHIPS[0].WORLDOBJECT].ACTIVE = 0; }},
      {"a ship that is not allocating", [](GAMESTATE& g) { g.ALLOCATINGSHIP = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = allocationMatch();
    fitPlasma(game->SHIPS[0]);
    c.damage(*game);
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_FALSE(GAMEASSIGNPLASMAENERGY(*game, 0, 3));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(TurnCycleAllocation, DamageControlWithinCrewCapacity) {
  // The fixture's crews take 6; the bank needs 2 per use.
  struct Case { const char* what; int64_t held, amount; bool ok; int64_t after; };
  const Case cases[] = {
      {"into the bank", 0, 4, true, 4},
      {"up to the capacity", 2, 4, true, 6},
      {"past the capacity", 2, 5, false, 2},
      {"out of the bank", 4, -3, true, 1},
      {"more out than held", 1, -2, false, 1},
      {"the lowest amount", 1, LOWEST, false, 1},
      {"the largest amount", 0, HIGHEST, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = allocationMatch();
    const int64_t bank = game->SHIPS[0].DAMCONBANK;
    ASSERT_TRUE(ENERGYASSIGN(game->SHIPS[0].ENERGY, bank, c.held));
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEASSIGNDAMCONENERGY(*game, 0, c.amount), c.ok);
    EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[bank].ALLOCATED, c.after);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
  auto game = allocationMatch();
  game->SHIPS[0].DAMCONCAPACITY = LOWEST;
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMEASSIGNDAMCONENERGY(*game, 0, 1)) << "a room that does not fit 64 bits";
  game->SHIPS[0].DAMCONBANK = -1;
  EXPECT_FALSE(GAMEASSIGNDAMCONENERGY(*game, 0, 1));
  game->SHIPS[0].DAMCONCAPACITY = before->SHIPS[0].DAMCONCAPACITY;
  game->SHIPS[0].DAMCONBANK = before->SHIPS[0].DAMCONBANK;
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(TurnCycleAllocation, MaskingAndDeflectorConflict) {
  struct Case { const char* what; bool masking; int64_t deflector, mask; bool active; bool conflict; };
  const Case cases[] = {
      {"deflectors up and masking powered", true, 5, 2, true, true},
      {"no deflector energy", true, 0, 2, true, false},
      {"masking below its step", true, 5, 1, true, false},
      {"no masking device", false, 5, 0, true, false},
      {"a ship out of play", true, 5, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = allocationMatch();
    CLONESHIP& ship = game->SHIPS[0];
    if (c.masking) {
      fitMasking(ship);
      ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.MASKING.BANK, c.mask));
    }
    ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.DEFLECTORBANK, c.deflector));
    if (!c.active) game->WORLD.OBJECTS[ship.WORLDOBJECT].ACTIVE = 0;
    EXPECT_EQ(GAMESHIPHASMASKINGDEFLECTORCONFLICT(*game, 0), c.conflict);
  }
  auto game = allocationMatch();
  fitMasking(game->SHIPS[0]);
  game->SHIPS[0].MASKING.BANK = 64;
  EXPECT_FALSE(GAMESHIPHASMASKINGDEFLECTORCONFLICT(*game, 0)) << "a masking bank past the pool";
  EXPECT_FALSE(GAMESHIPHASMASKINGDEFLECTORCONFLICT(*game, 2));
}
