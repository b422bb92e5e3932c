/*
 * Checks the turn cycle of a match: ships allocate energy one after another, operations begin and
 * walk through ten sub-turns, and the finished turn waits for continue before the next allocation.
 * Most tests build a fresh match, set the fields that matter directly, take a full copy and call
 * one rule function. A refused call must leave the match equal to that copy, so these tests also
 * hold the rules to all-or-nothing changes. The TurnCycleAllocation tests start from
 * allocationMatch, which names the allocating ship by hand; the TurnCycle tests that need an
 * allocation already reset start from cycleMatch. Tables of cases give each row its own match,
 * except in StatesOfAMatch, whose steps build on each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "scenarioworld/scenarioworld.h"
#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// The two ends of the 64-bit range are passed as energy amounts. The lowest value has no positive
// counterpart in 64 bits, so a rule that simply negates an amount before checking it would
// overflow on that row.
static constexpr int64_t LOWEST = std::numeric_limits<int64_t>::min();
static constexpr int64_t HIGHEST = std::numeric_limits<int64_t>::max();

// Two cruisers in the allocation phase of a new match, ship 0 allocating.
static std::unique_ptr<GAMESTATE> allocationMatch() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Resolute");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 300, 0, "Kestrel");
  // This is EXPECT and not ASSERT because googletest's fatal assertions need a function that
  // returns void, and this helper returns the match. The ships must already be in place, since the
  // operations record is sized by SHIPCOUNT.
  EXPECT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT));
  game->ALLOCATINGSHIP = 0;
  return game;
}

// A plasma bank of 3 per charge and two projectors on ship 0.
static void fitPlasma(CLONESHIP& ship) {
  // With 3 energy per torpedo and two projectors, the bank may hold 0, 3 or 6. The tests below
  // count on these numbers.
  ship.PLASMABANK = ENERGYADDDEVICE(ship.ENERGY, 3);
  ship.PLASMAENERGY = 3;
  ship.PLASMACOUNT = 2;
}

// A masking bank of step 2 on the ship.
static void fitMasking(CLONESHIP& ship) {
  const int64_t bank = ENERGYADDDEVICE(ship.ENERGY, 2);
  // A failed ASSERT here ends only this helper; the calling test runs on with the failure
  // recorded.
  ASSERT_TRUE(SIGNALMASKINGCONFIGURE(ship.MASKING, bank, 2, 3, 50));
}

TEST(TurnCycleAllocation, OnlyTheAllocatingShipSteps) {
  // Each row assigns 4 (or the row's amount) to a bank, then steps the
  // deflector bank up once; "steps" says whether that step is taken.
  struct Case { const char* what; int64_t ship; GAMEPHASE phase; int64_t turnComplete, bank, amount; bool ok, steps; };
  // The table needs bank indexes before any row has its own match. Each match from allocationMatch
  // is built the same way, so the index read from this one fits the later ones too.
  auto probe = allocationMatch();
  const int64_t warp = probe->SHIPS[0].WARPBANK;
  // The fixture cruiser's pool holds 24: assigning 4 leaves 20, and 25 is one too many. BANKCOUNT
  // itself is the first index past the banks. In the two rows where only the bank or the amount is
  // wrong, the step on the deflector bank still succeeds, because ship, phase and turn state are
  // all in order.
  const Case cases[] = {
      {"the allocating ship", 0, PHASE_ALLOCATION, 0, warp, 4, true, true},
      {"another ship", 1, PHASE_ALLOCATION, 0, warp, 4, false, false},
      {"during operations", 0, PHASE_OPERATIONS, 0, warp, 4, false, false},
      {"while the turn waits for continue", 0, PHASE_ALLOCATION, -1, warp, 4, false, false},
      {"a bank past the pool", 0, PHASE_ALLOCATION, 0, probe->SHIPS[0].ENERGY.BANKCOUNT, 1, false, true},
      {"more than the pool holds", 0, PHASE_ALLOCATION, 0, warp, 25, false, true},
      {"no ship", -1, PHASE_ALLOCATION, 0, warp, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = allocationMatch();
    game->PHASE = c.phase;
    game->TURNCOMPLETE = c.turnComplete;
    // The copy is made after the row's phase and turn flag are set, so a later difference can only
    // come from the call under test.
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEASSIGNENERGY(*game, c.ship, c.bank, c.amount), c.ok);
    if (c.ok) {
      EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[warp].ALLOCATED, 4);
      EXPECT_EQ(game->SHIPS[0].ENERGY.AVAILABLE, 20);
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
    // A second copy is needed because an accepted assignment has already changed the match;
    // comparing with the first one would blame the step for it.
    auto stepBefore = std::make_unique<GAMESTATE>(*game);
    const int64_t deflector = game->SHIPS[0].DEFLECTORBANK;
    EXPECT_EQ(GAMEADJUSTENERGYBANK(*game, c.ship, deflector, +1), c.steps);
    if (c.steps) {
      // One step of +1 takes the bank from 0 straight to 5, not to 1. The 20 or more energy left
      // in the pool covers it.
      EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[deflector].ALLOCATED, 5) << "the deflector bank jumps to its need";
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *stepBefore));
    }
  }
  // The table tries only +1 on the deflector bank, so the step size and the warp bank of a ship
  // whose turn it is not are tried here.
  auto game = allocationMatch();
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMEADJUSTENERGYBANK(*game, 0, warp, 2)) << "a step is +1 or -1";
  EXPECT_FALSE(GAMEADJUSTENERGYBANK(*game, 1, warp, 1)) << "not the allocating ship";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(TurnCycleAllocation, PlasmaInWholeCharges) {
  struct Case { const char* what; int64_t held, amount; bool ok; int64_t after; };
  // An amount must be a whole number of charges and must leave the bank between 0 and 6. From 3,
  // adding 6 would give 9 and is refused; from 6, taking 3 back gives 3. Taking back 4 is refused
  // although enough is held, since it would break a charge. An amount of 0 is accepted and changes
  // nothing.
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
    // The starting energy goes into the pool directly, not through the function under test, so a
    // fault in that function cannot spoil the setup.
    ASSERT_TRUE(ENERGYASSIGN(game->SHIPS[0].ENERGY, game->SHIPS[0].PLASMABANK, c.held));
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEASSIGNPLASMAENERGY(*game, 0, c.amount), c.ok);
    EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].PLASMABANK].ALLOCATED, c.after);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}

TEST(TurnCycleAllocation, PlasmaTakesTheSmallestAndLargestCharges) {
  // One energy a torpedo and one projector is the least a bank may hold; a
  // full charge of exactly 31 bits is the most (one past it is refused below).
  struct Case { const char* what; int64_t energy, count, amount; };
  // The second row assigns 0 because the pool could never pay for a charge of that size. The call
  // then succeeds only if the limit on the full charge, 2147483647 times 1, lets that value
  // through.
  const Case cases[] = {
      {"one energy, one projector", 1, 1, 1},
      {"a full charge of 31 bits", 2147483647, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = allocationMatch();
    fitPlasma(game->SHIPS[0]);
    game->SHIPS[0].PLASMAENERGY = c.energy;
    game->SHIPS[0].PLASMACOUNT = c.count;
    EXPECT_TRUE(GAMEASSIGNPLASMAENERGY(*game, 0, c.amount));
    EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].PLASMABANK].ALLOCATED, c.amount);
  }
}

TEST(TurnCycleAllocation, PlasmaRefusesBadTorpedoValues) {
  struct Case { const char* what; void (*damage)(GAMESTATE&); };
  // Each entry breaks one precondition of an otherwise valid match. In the 31-bit row, 1073741824
  // times 2 projectors is 2147483648, one more than the largest full charge accepted above. The
  // lambdas capture nothing, which lets them convert to the plain function pointer in the table.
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
    // An amount of 3 is one whole charge and is accepted on an undamaged match, so the refusal
    // must come from the damage.
    EXPECT_FALSE(GAMEASSIGNPLASMAENERGY(*game, 0, 3));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(TurnCycleAllocation, DamageControlWithinCrewCapacity) {
  // The fixture's crews take 6; the bank needs 2 per use.
  struct Case { const char* what; int64_t held, amount; bool ok; int64_t after; };
  // The bank must stay between 0 and the crews' capacity of 6: 2 plus 4 just fits, 2 plus 5 does
  // not. Unlike plasma, the amount need not match whole uses, so taking 3 from 4 and leaving 1 is
  // accepted.
  const Case cases[] = {
      {"into the bank", 0, 4, true, 4},
      {"up to the capacity", 2, 4, true, 6},
      {"past the capacity", 2, 5, false, 2},
      {"out of the bank", 4, -3, true, 1},
      {"all of it out", 4, -4, true, 0},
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
  // The test itself changed the bank after taking the copy. It is put back first, so that the
  // comparison shows only what the refused calls did.
  game->SHIPS[0].DAMCONBANK = before->SHIPS[0].DAMCONBANK;
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(TurnCycleAllocation, MaskingAndDeflectorConflict) {
  struct Case { const char* what; bool masking; int64_t deflector, mask; bool active; bool conflict; };
  // A conflict needs all of it at once: a ship in play, energy on its deflector bank and at least
  // one full step, here 2, on its masking bank. The other rows each take away one of these
  // conditions.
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
    // Without a masking device there is no masking bank to assign to, so the row's mask value is
    // left out of use.
    if (c.masking) {
      fitMasking(ship);
      ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.MASKING.BANK, c.mask));
    }
    // Both banks are filled through the pool, past the allocation rules, because the test needs
    // the conflicting state itself and not the way a player gets there.
    ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.DEFLECTORBANK, c.deflector));
    if (!c.active) game->WORLD.OBJECTS[ship.WORLDOBJECT].ACTIVE = 0;
    EXPECT_EQ(GAMESHIPHASMASKINGDEFLECTORCONFLICT(*game, 0), c.conflict);
  }
  auto game = allocationMatch();
  fitMasking(game->SHIPS[0]);
  game->SHIPS[0].MASKING.BANK = 64;
  EXPECT_FALSE(GAMESHIPHASMASKINGDEFLECTORCONFLICT(*game, 0)) << "a masking bank past the pool";
  // The match has ships 0 and 1 only. A ship index out of range answers no conflict.
  EXPECT_FALSE(GAMESHIPHASMASKINGDEFLECTORCONFLICT(*game, 2));
}

// The whole cycle on fixture cruisers: ship i on world slot i, 600 apart on a
// line, all human unless a robot is asked for, with the new match put into
// its first allocation phase.
static std::unique_ptr<GAMESTATE> cycleMatch(std::initializer_list<bool> robots) {
  auto game = FIXTUREMATCH();
  int64_t i = 0;
  for (bool robot : robots) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, i, 600.0 * static_cast<double>(i), 0, "Ship");
    game->SHIPS[ship].ROBOT = robot ? VDTRUE : VDFALSE;
    i += 1;
  }
  // The ships come first, since the operations record takes their number and the energy reset
  // works on their pools. The match returned has ship 0 allocating, which the first step of
  // StatesOfAMatch confirms.
  EXPECT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT));
  EXPECT_TRUE(GAMERESETENERGYFORALLOCATION(*game));
  return game;
}

// A fleet of the most ships a match holds starts its allocation like any other.
TEST(TurnCycle, AFullFleetResetsItsEnergy) {
  auto game = FIXTUREMATCH();
  for (int64_t i = 0; i < GAMEMAXSHIPS; ++i)
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, i % 8, 600.0 * static_cast<double>(i), 0, "Ship");
  ASSERT_EQ(game->SHIPCOUNT, GAMEMAXSHIPS);
  ASSERT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT));
  // The ship with the highest index is the one a loop that stops too early would miss.
  CLONESHIP& last = game->SHIPS[GAMEMAXSHIPS - 1];
  last.ENERGY.AVAILABLE = 0;  // as a turn spent leaves it
  EXPECT_TRUE(GAMERESETENERGYFORALLOCATION(*game));
  // Without this check the next line could pass with both values at 0, the very state the test put
  // the pool in.
  ASSERT_GT(last.ENERGY.TOTAL, 0);
  EXPECT_EQ(last.ENERGY.AVAILABLE, last.ENERGY.TOTAL) << "the last ship's pool is reset too";
}

// A ship whose pool holds as many banks as a pool can starts its allocation
// like any other; a pool that claims more is refused, and no pool changes.
TEST(TurnCycle, APoolOfTheMostBanksResetsItsEnergy) {
  auto game = cycleMatch({false, false});
  // This is a reference into the match, so it shows the pool's current values after each reset
  // below.
  ENERGYPOOL& pool = game->SHIPS[1].ENERGY;
  while (pool.BANKCOUNT < GAMEMAXBANKS) ASSERT_GE(ENERGYADDDEVICE(pool, 1), 0);
  game->SHIPS[1].ENERGY.AVAILABLE = 0;
  EXPECT_TRUE(GAMERESETENERGYFORALLOCATION(*game));
  EXPECT_EQ(pool.AVAILABLE, pool.TOTAL);
  // The count is written by hand, as the pool has no room for another real bank.
  pool.BANKCOUNT = GAMEMAXBANKS + 1;
  pool.AVAILABLE = 0;
  // Both pools are emptied so that any refill would show. Ship 0 comes before the bad pool, which
  // means every pool has to be checked before the first one is written.
  game->SHIPS[0].ENERGY.AVAILABLE = 0;
  EXPECT_FALSE(GAMERESETENERGYFORALLOCATION(*game));
  EXPECT_EQ(pool.AVAILABLE, 0);
  EXPECT_EQ(game->SHIPS[0].ENERGY.AVAILABLE, 0) << "the other ship's pool waits too";
}

// The three fields that together tell where a match stands in its cycle. An allocating value of -1
// means that no ship is allocating, as during operations or while the turn waits for continue.
struct MATCHSTATE { GAMEPHASE phase; int64_t turnComplete, allocating; };

static MATCHSTATE stateOf(const GAMESTATE& game) { return {game.PHASE, game.TURNCOMPLETE, game.ALLOCATINGSHIP}; }

// EXPECT_EQ needs this operator to compare two states, and the stream operator below lets a
// failure print the fields instead of raw bytes.
static bool operator==(const MATCHSTATE& a, const MATCHSTATE& b) {
  return a.phase == b.phase && a.turnComplete == b.turnComplete && a.allocating == b.allocating;
}

static std::ostream& operator<<(std::ostream& out, const MATCHSTATE& s) {
  return out << "{phase " << GAMEPHASENUMBER(s.phase) << ", turn complete " << s.turnComplete << ", allocating " << s.allocating << "}";
}

// Every acting ship relinquishes until the turn is over; the actions taken.
static int relinquishToTheEnd(GAMESTATE& game) {
  int actions = 0;
  // The limit of 400 keeps a match whose turn never ends from hanging the test. Two ships acting
  // through ten sub-turns need 20 actions, so a run that hits the limit returns 400 and fails the
  // count the caller expects. A refused relinquish gives -1.
  while (game.PHASE == PHASE_OPERATIONS && actions < 400) {
    if (!GAMERELINQUISHACTIVESHIP(game)) return -1;
    actions += 1;
  }
  return actions;
}

TEST(TurnCycle, StatesOfAMatch) {
  auto game = cycleMatch({false, false});
  struct Step { const char* what; bool (*act)(GAMESTATE&); MATCHSTATE after; };
  // The steps run in order on one match, each starting from the state the last one left, so moving
  // or removing a step changes what the later ones see. The count of 20 is two ships times ten
  // sub-turns. Continue is tried twice: the first call leaves the turn-complete state, so the
  // second must be refused.
  const Step steps[] = {
      {"a new match allocates with its first human ship", [](GAMESTATE&) { return true; }, {PHASE_ALLOCATION, 0, 0}},
      {"the first ship hands the allocation on",
       [](GAMESTATE& g) { return GAMEADVANCEENERGYALLOCATION(g) == ALLOCATION_NEXTSHIP; }, {PHASE_ALLOCATION, 0, 1}},
      {"the last ship begins operations",
       [](GAMESTATE& g) { return GAMEADVANCEENERGYALLOCATION(g) == ALLOCATION_OPERATIONS; }, {PHASE_OPERATIONS, 0, -1}},
      {"relinquishing through ten sub-turns completes the turn",
       [](GAMESTATE& g) { return relinquishToTheEnd(g) == 20; }, {PHASE_ALLOCATION, -1, -1}},
      {"allocation is refused while the turn waits",
       [](GAMESTATE& g) { return GAMEADVANCEENERGYALLOCATION(g) == ALLOCATION_REFUSED; }, {PHASE_ALLOCATION, -1, -1}},
      {"continue starts the next allocation", [](GAMESTATE& g) { return GAMECONTINUEAFTERTURN(g); }, {PHASE_ALLOCATION, 0, 0}},
      {"continue is refused outside the turn-complete state",
       [](GAMESTATE& g) { return !GAMECONTINUEAFTERTURN(g); }, {PHASE_ALLOCATION, 0, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_TRUE(s.act(*game));
    EXPECT_EQ(stateOf(*game), s.after);
  }
}

TEST(TurnCycle, AllocationPhaseRefillsEveryActiveShip) {
  auto game = cycleMatch({false, false, false});
  CLONESHIP& ship = game->SHIPS[0];
  // Energy is spent and the fields below are set to values other than 0, so that the refill has
  // something to clear.
  ASSERT_TRUE(GAMEASSIGNENERGY(*game, 0, ship.WARPBANK, 8));
  ship.DEFLECTORRESERVE = ship.DEFLECTORRESERVESTART = 7;
  ship.DRONESLAUNCHED = ship.PLASMASLAUNCHED = 1;
  ship.CONDITION[MAINPOWER].DAMAGE = 50;                          // main power 20 now gives 10
  // Ship 2's pool is set to 3, well short of full, so a refill that did not skip ships out of play
  // would show.
  game->WORLD.OBJECTS[game->SHIPS[2].WORLDOBJECT].ACTIVE = 0;     // out of play: keeps its values
  game->SHIPS[2].ENERGY.AVAILABLE = 3;
  // The flag is set by hand to stand for a turn played to its end; the phase is already
  // allocation, as it is after a real turn.
  game->TURNCOMPLETE = VDTRUE;
  ASSERT_TRUE(GAMECONTINUEAFTERTURN(*game));
  // Of the pool's 24, main power gave 20. At 50 damage it gives 10, and the other 4 are untouched,
  // which makes 14.
  EXPECT_EQ(ship.ENERGY.TOTAL, 14);
  EXPECT_EQ(ship.ENERGY.AVAILABLE, 14);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.WARPBANK].ALLOCATED, 0);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.WARPBANK].REQUIRED, 4) << "requirements stay";
  EXPECT_EQ(ship.DEFLECTORRESERVE, 0);
  EXPECT_EQ(ship.DEFLECTORRESERVESTART, 0);
  EXPECT_EQ(ship.DRONESLAUNCHED, 0);
  EXPECT_EQ(ship.PLASMASLAUNCHED, 0);
  EXPECT_EQ(game->SHIPS[2].ENERGY.AVAILABLE, 3);
  EXPECT_EQ(game->ALLOCATINGSHIP, 0);

  // A power source the rules refuse refuses the whole phase start, and
  // continue keeps the turn-complete state.
  game->TURNCOMPLETE = VDTRUE;
  // Damage runs to 100, so 101 is the first refused value. It sits on ship 1, after a sound ship
  // 0, to show that ship 0 is not refilled before the refusal.
  game->SHIPS[1].CONDITION[MAINPOWER].DAMAGE = 101;
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMECONTINUEAFTERTURN(*game));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(TurnCycle, ConflictRefusesFinishingTheAllocation) {
  struct Case { const char* what; int64_t conflicted; };
  // The last ship's advance would begin operations for the whole match, so a conflict on either
  // ship has to stop it, not just one on the ship now allocating.
  const Case cases[] = {{"the allocating last ship", 1}, {"an earlier ship", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = cycleMatch({false, false});
    CLONESHIP& ship = game->SHIPS[c.conflicted];
    const int64_t bank = ENERGYADDDEVICE(ship.ENERGY, 2);
    ASSERT_TRUE(SIGNALMASKINGCONFIGURE(ship.MASKING, bank, 2, 3, 50));
    ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, bank, 2));
    ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.DEFLECTORBANK, 5));
    // Setting the allocating ship by hand skips ship 0's own advance, which could itself be
    // refused when ship 0 has the conflict.
    game->ALLOCATINGSHIP = 1;
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_REFUSED);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    // Confirming self-destruct also ends the ship's allocation, so it meets the same conflict. The
    // flag must not stay set when that advance is refused.
    EXPECT_EQ(GAMECONFIRMCURRENTSHIPSELFDESTRUCT(*game), ALLOCATION_REFUSED);
    EXPECT_EQ(game->SHIPS[1].SELFDESTRUCT, 0) << "the flag stays clear";
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(TurnCycle, WarpAllocationGivesTheSpeed) {
  struct Case { const char* what; int64_t warpBank, warpCost, allocation, oldSpeed; bool ok; int64_t speed; };
  // Speed is the energy on warp divided by the cost, rounded down, and may not pass 10: 7 / 2
  // gives 3, 21 / 2 gives 10, 22 / 2 gives 11 and is refused. The rows with an old speed show the
  // difference between no energy on warp, which sets 0, and no warp bank, which leaves the 6
  // alone.
  const Case cases[] = {
      {"7 at cost 2 is speed 3", 0, 2, 7, 0, true, 3},
      {"nothing on warp is speed 0", 0, 2, 0, 4, true, 0},
      {"21 at cost 2 is the top speed 10", 0, 2, 21, 0, true, 10},
      {"22 at cost 2 would be speed 11", 0, 2, 22, 0, false, 0},
      {"a warp cost below 1", 0, 0, 4, 0, false, 0},
      {"no warp bank keeps the speed", -1, 2, 0, 6, true, 6},
      {"a warp bank past the pool", 64, 2, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With a single ship, one advance is enough to begin operations.
    auto game = cycleMatch({false});
    CLONESHIP& ship = game->SHIPS[0];
    // The energy must be assigned while the ship still has its real warp bank; the cost and bank
    // are changed only afterwards.
    ASSERT_TRUE(GAMEASSIGNENERGY(*game, 0, ship.WARPBANK, c.allocation));
    ship.WARPCOST = c.warpCost;
    ship.MOVEMENT.SPEED = static_cast<int32_t>(c.oldSpeed);
    // A warpBank of 0 in the table keeps the fixture's own bank; other values replace it.
    if (c.warpBank != 0) ship.WARPBANK = c.warpBank;
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEADVANCEENERGYALLOCATION(*game), c.ok ? ALLOCATION_OPERATIONS : ALLOCATION_REFUSED);
    if (c.ok) {
      EXPECT_EQ(ship.MOVEMENT.SPEED, c.speed);
      EXPECT_EQ(ship.MOVEMENT.ACTIONSLEFT, c.speed);
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "the start of operations fails as a whole";
    }
  }
}

TEST(TurnCycle, StartOfOperationsPreparesEveryShip) {
  auto game = cycleMatch({false, false});
  CLONESHIP& ship = game->SHIPS[0];
  const int64_t mask = ENERGYADDDEVICE(ship.ENERGY, 2);
  ASSERT_TRUE(SIGNALMASKINGCONFIGURE(ship.MASKING, mask, 2, 3, 50));
  ASSERT_TRUE(GAMEASSIGNENERGY(*game, 0, mask, 4));
  ASSERT_TRUE(GAMEASSIGNENERGY(*game, 0, ship.DAMCONBANK, 4));
  // Damage and carried points are set after the energy is assigned; the budget is worked out when
  // operations begin and takes both into account.
  ship.CONDITION[DAMAGECONTROL].DAMAGE = 50;
  ship.REPAIR.CARRIED = 3;
  // Only the allocating ship may assign energy, so ship 0 has to finish before ship 1 can fill its
  // deflector bank.
  ASSERT_TRUE(GAMEADVANCEENERGYALLOCATION(*game) == ALLOCATION_NEXTSHIP);
  ASSERT_TRUE(GAMEASSIGNENERGY(*game, 1, game->SHIPS[1].DEFLECTORBANK, 7));
  ASSERT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_OPERATIONS);
  // 4 energy makes two steps of 2, and each step counts 3, giving 6.
  EXPECT_EQ(ship.MASKING.EFFECT, 6) << "4 energy at factor 3 per step 2";
  // 4 times 6 is 24, half of that is 12, and the 3 carried points bring the budget to 15.
  EXPECT_EQ(ship.REPAIR.BUDGET, 4 * 6 * 50 / 100 + 3) << "energy 4, crews 6, half the crews, 3 carried";
  EXPECT_EQ(game->SHIPS[1].DEFLECTOR.ALLOCATION, 7);
  EXPECT_EQ(ship.DEFLECTOR.ALLOCATION, 0);
  // CURRENTRECORD is -1 while the walk has no position, so this must hold before it is used as an
  // index in the next check.
  ASSERT_GE(game->OPERATIONS.CURRENTRECORD, 0);
  EXPECT_EQ(game->OPERATIONS.RECORDORDER[game->OPERATIONS.CURRENTRECORD], ship.WORLDOBJECT)
      << "the walk stands at ship 0's record";
}

TEST(TurnCycle, BeginOperationsRefusals) {
  struct Case { const char* what; void (*damage)(GAMESTATE&); int64_t advance; };
  // Each row needs one refusal before anything is written. The advance column takes VDTRUE or 0; a
  // plain 1 is neither and is refused. The damaged field is on ship 1 in some rows, so the ships
  // before it must not be prepared yet.
  const Case cases[] = {
      {"the turn waits for continue", [](GAMESTATE& g) { g.TURNCOMPLETE = VDTRUE; }, VDTRUE},
      {"an advance flag of 1", [](GAMESTATE&) {}, 1},
      {"a damage-control device beyond 100", [](GAMESTATE& g) { g.SHIPS[1].CONDITION[DAMAGECONTROL].DAMAGE = 101; },
       VDTRUE},
      {"no damage-control device but a bank",
       [](GAMESTATE& g) { g.SHIPS[1].CONDITION[DAMAGECONTROL].INSTALLED = 0; }, VDTRUE},
      {"a deflector bank past the pool", [](GAMESTATE& g) { g.SHIPS[0].DEFLECTORBANK = 64; }, VDTRUE},
      {"a masking bank past the pool",
       [](GAMESTATE& g) { EXPECT_TRUE(SIGNALMASKINGCONFIGURE(g.SHIPS[0].MASKING, 63, 2, 3, 50)); }, VDTRUE},
      {"already in operations", [](GAMESTATE& g) { g.PHASE = PHASE_OPERATIONS; }, VDTRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = cycleMatch({false, false});
    c.damage(*game);
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_FALSE(GAMEBEGINOPERATIONSINTERNAL(*game, nullptr, c.advance));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  auto game = cycleMatch({false, false});
  auto before = std::make_unique<GAMESTATE>(*game);
  {
    // The braces keep the guard to this one call. The comparison copy was made before it, while
    // memory was still to be had.
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_FALSE(GAMEBEGINOPERATIONS(*game)) << "no memory for the snapshot";
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(TurnCycle, ScenarioSpeedsReplaceTheWarpSpeed) {
  struct Case { const char* what; int64_t objects; bool saved; int16_t speed; bool ok; };
  // A scenario is accepted only if its object count equals the match's 2, each ship has a saved
  // record and each saved speed lies between 0 and 10.
  const Case cases[] = {
      {"the saved speed", 2, true, 8, true},
      {"a saved speed of 0", 2, true, 0, true},
      {"no speed saved for the ship", 2, false, 4, false},
      {"a saved speed of 10, the top speed", 2, true, 10, true},
      {"a saved speed of 11", 2, true, 11, false},
      {"a negative saved speed", 2, true, -1, false},
      {"a scenario of another size", 3, true, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = cycleMatch({false, false});
    // The saved speeds that succeed are 8, 0 and 10, so none can be mistaken for the 2 that this
    // warp energy would give.
    ASSERT_TRUE(GAMEASSIGNENERGY(*game, 0, game->SHIPS[0].WARPBANK, 8));  // speed 2 from warp
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    world->OBJECTCOUNT = c.objects;
    for (int64_t slot = 0; slot < 2; ++slot) {
      world->ORIGINALRECORD[slot] = VDTRUE;
      // Ship 1 has nothing on warp, so its speed of 5 after the start can only come from the
      // scenario.
      world->SPEEDS[slot] = 5;
    }
    // Row values go in after the loop so that they replace the sound defaults for ship 0 only.
    world->ORIGINALRECORD[0] = c.saved ? VDTRUE : VDFALSE;
    world->SPEEDS[0] = c.speed;
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEBEGINOPERATIONSINTERNAL(*game, world.get(), 0), c.ok);
    if (c.ok) {
      EXPECT_EQ(game->SHIPS[0].MOVEMENT.SPEED, c.speed);
      EXPECT_EQ(game->SHIPS[1].MOVEMENT.SPEED, 5);
      EXPECT_EQ(game->OPERATIONS.CURRENTRECORD, -1) << "without the advance the caller positions the walk";
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}

TEST(TurnCycle, SelfDestructIsArmedInAllocationAndResolvedWhenOperationsBegin) {
  // On the first of two human ships: the allocation passes on, the flag
  // stays armed (and the generator may no longer be reseeded) until
  // operations begin.
  auto game = cycleMatch({false, false, false});
  const int64_t slot0 = game->SHIPS[0].WORLDOBJECT;
  ASSERT_TRUE(GAMESEEDRANDOMDOSCLOCK(*game, 1, 2, 3, 4)) << "reseeding is allowed before anyone arms";
  // Arming also ends ship 0's allocation, which is why this call returns the same result as an
  // ordinary advance.
  EXPECT_EQ(GAMECONFIRMCURRENTSHIPSELFDESTRUCT(*game), ALLOCATION_NEXTSHIP);
  EXPECT_EQ(game->SHIPS[0].SELFDESTRUCT, VDTRUE);
  EXPECT_EQ(game->ALLOCATINGSHIP, 1);
  auto armed = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMESEEDRANDOMDOSCLOCK(*game, 1, 2, 3, 4));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *armed));
  EXPECT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_NEXTSHIP);
  EXPECT_EQ(game->WORLD.OBJECTS[slot0].ACTIVE, VDTRUE) << "nothing blows up during allocation";
  EXPECT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_OPERATIONS);
  // The flag is resolved only now, when the last ship's advance begins operations: the ship leaves
  // play, its flag is cleared, and the walk starts at ship 1 instead of ship 0.
  EXPECT_EQ(game->WORLD.OBJECTS[slot0].ACTIVE, 0);
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, 0));
  EXPECT_EQ(game->SHIPS[0].SELFDESTRUCT, 0);
  EXPECT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), 1);

  // On the last human ship: operations begin and the blast comes at once.
  auto last = cycleMatch({false, false});
  ASSERT_EQ(GAMEADVANCEENERGYALLOCATION(*last), ALLOCATION_NEXTSHIP);
  EXPECT_EQ(GAMECONFIRMCURRENTSHIPSELFDESTRUCT(*last), ALLOCATION_OPERATIONS);
  EXPECT_EQ(last->PHASE, PHASE_OPERATIONS);
  EXPECT_FALSE(GAMEISSHIPACTIVE(*last, 1));
  EXPECT_EQ(last->SHIPS[1].SELFDESTRUCT, 0);

  // Armed twice, or with nobody allocating: refused without change.
  auto twice = cycleMatch({false, false});
  twice->SHIPS[0].SELFDESTRUCT = VDTRUE;
  auto before = std::make_unique<GAMESTATE>(*twice);
  EXPECT_EQ(GAMECONFIRMCURRENTSHIPSELFDESTRUCT(*twice), ALLOCATION_REFUSED);
  twice->ALLOCATINGSHIP = -1;
  // The copy gets the same change as the match, so that the final comparison covers both refused
  // calls.
  before->ALLOCATINGSHIP = -1;
  EXPECT_EQ(GAMECONFIRMCURRENTSHIPSELFDESTRUCT(*twice), ALLOCATION_REFUSED);
  EXPECT_TRUE(GAMESTATEEQUAL(*twice, *before));
}

TEST(TurnCycle, EndingAnAction) {
  auto game = cycleMatch({false, false});
  ASSERT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_NEXTSHIP);
  ASSERT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_OPERATIONS);
  // An open plan of the acting ship is cancelled with its action.
  CLONESHIP& ship = game->SHIPS[0];
  FIRECONTROLRECORD& plan = ship.FIRECONTROL[FIRECONTROLPLAN_PULSER];
  ASSERT_TRUE(FIRECONTROLINITIALIZE(plan, 2, GAMEMAXOBJECTS));
  // The plan is opened directly, without the rules for planning fire, since only its cancelling
  // matters here.
  plan.OPEN = VDTRUE;
  ASSERT_TRUE(FIRECONTROLALLOCATEROUND(plan, 1, 2));
  ASSERT_TRUE(GAMERELINQUISHACTIVESHIP(*game));
  // Cancelling returns the assigned rounds: 2 are left to assign again and none stay on entry 1.
  EXPECT_EQ(plan.ROUNDSLEFT, 2);
  EXPECT_EQ(plan.ROUNDS[1], 0);
  EXPECT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), 1);

  // Ship 1 skips the turn; ship 0 acts alone from the next sub-turn on.
  ASSERT_TRUE(GAMESKIPACTIVESHIPREMAINING(*game));
  EXPECT_EQ(game->SUBTURN, 1);
  EXPECT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), 0);
  // Ship 1 has left the turn, so ship 0 acts alone in sub-turns 1 to 9, one action in each.
  EXPECT_EQ(relinquishToTheEnd(*game), 9);
  EXPECT_EQ(stateOf(*game), (MATCHSTATE{PHASE_ALLOCATION, -1, -1}));

  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMERELINQUISHACTIVESHIP(*game)) << "no ship acts outside operations";
  EXPECT_FALSE(GAMESKIPACTIVESHIPREMAINING(*game));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(TurnCycle, ProjectilesFlyOnAfterEveryShipSkipsInSubTurnThree) {
  auto game = cycleMatch({false, false});
  ASSERT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_NEXTSHIP);
  ASSERT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_OPERATIONS);
  // A drone of speed 10 and a plasma torpedo of speed 4 launched before the
  // turn, aimed at ship 1 from far away.
  const int64_t drone = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 0, 3000, "Drone");
  ASSERT_TRUE(DRONEPROJECTILERESTORE(game->DRONES[drone], 0, 1, drone, 5, 3, 10, 0, 1000));
  const int64_t plasma = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 0, -3000, "Plasma Torpedo");
  ASSERT_TRUE(PLASMAPROJECTILERESTORE(game->PLASMAS[plasma], 0, 1, plasma, 40, 3, 4, 0, 1000));
  // Two ships relinquish in each of sub-turns 0, 1 and 2, six actions in all, which brings the
  // walk to sub-turn 3.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(GAMERELINQUISHACTIVESHIP(*game));
  ASSERT_EQ(game->SUBTURN, 3);
  // Once both ships have skipped, no one is left to act, but the walk must still run the remaining
  // sub-turns for the projectiles. If it stopped here, the drone would miss its flights in
  // sub-turns 4 to 9.
  ASSERT_TRUE(GAMESKIPACTIVESHIPREMAINING(*game));
  ASSERT_TRUE(GAMESKIPACTIVESHIPREMAINING(*game));
  EXPECT_EQ(stateOf(*game), (MATCHSTATE{PHASE_ALLOCATION, -1, -1}));
  // Added at sub-turn 0 after the walk had passed them, the drone flew in
  // sub-turns 1 to 9 and the torpedo in 2, 4, 7 and 9.
  EXPECT_EQ(game->DRONES[drone].FLOWN, 9 * 40);
  EXPECT_EQ(game->PLASMAS[plasma].FLOWN, 4 * 40);
}

TEST(TurnCycle, ContinueWithNoShipLeftIsRefused) {
  auto game = cycleMatch({false, false});
  game->TURNCOMPLETE = VDTRUE;
  for (int i = 0; i < 2; ++i) game->WORLD.OBJECTS[game->SHIPS[i].WORLDOBJECT].ACTIVE = 0;
  auto before = std::make_unique<GAMESTATE>(*game);
  // With every ship out of play nobody can allocate, so the match stays where it was instead of
  // starting an empty turn.
  EXPECT_FALSE(GAMECONTINUEAFTERTURN(*game));
  EXPECT_EQ(game->TURNCOMPLETE, VDTRUE);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// Robots of the fixture fly class F: a class the robot rules know.
static void makeRobot(GAMESTATE& game, int64_t ship) {
  CLONESHIP& s = game.SHIPS[ship];
  s.ROBOT = VDTRUE;
  s.CLASSCHAR = 'F';
  game.CLASSCHAR[s.WORLDOBJECT] = 'F';
}

TEST(TurnCycle, RobotsAllocateAfterTheLastHumanShip) {
  auto game = cycleMatch({false, false, false});
  makeRobot(*game, 1);
  // The match was built with ship 1 as a human, so its allocation is started again now that it is
  // a robot.
  ASSERT_TRUE(GAMERESETENERGYFORALLOCATION(*game));
  EXPECT_EQ(game->ALLOCATINGSHIP, 0);
  ASSERT_TRUE(GAMEASSIGNENERGY(*game, 0, game->SHIPS[0].WARPBANK, 8));
  EXPECT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_NEXTSHIP);
  EXPECT_EQ(game->ALLOCATINGSHIP, 2) << "the robot between the two is passed over";
  EXPECT_EQ(game->SHIPS[1].ENERGY.AVAILABLE, game->SHIPS[1].ENERGY.TOTAL) << "the robot has not allocated yet";
  ASSERT_TRUE(GAMEASSIGNENERGY(*game, 2, game->SHIPS[2].DISRUPTORBANK, 2));
  // What the robot's plan and allocation make of the match as the last human
  // ship leaves it, allocations of ships 0 and 2 included.
  auto expected = std::make_unique<GAMESTATE>(*game);
  ASSERT_TRUE(GAMEPLANROBOTTACTICS(*expected, 1));
  ASSERT_TRUE(GAMEALLOCATEROBOTENERGY(*expected, 1));
  EXPECT_EQ(GAMEADVANCEENERGYALLOCATION(*game), ALLOCATION_OPERATIONS);
  EXPECT_EQ(game->SHIPS[1].POSTURE, expected->SHIPS[1].POSTURE);
  EXPECT_EQ(game->SHIPS[1].STRATEGY, expected->SHIPS[1].STRATEGY);
  EXPECT_LT(game->SHIPS[1].ENERGY.AVAILABLE, game->SHIPS[1].ENERGY.TOTAL) << "the robot has allocated";
  for (int64_t b = 0; b < game->SHIPS[1].ENERGY.BANKCOUNT; ++b)
    EXPECT_EQ(game->SHIPS[1].ENERGY.BANKS[b].ALLOCATED, expected->SHIPS[1].ENERGY.BANKS[b].ALLOCATED) << b;
  // Energy of 8 on warp gives the fixture cruiser speed 2.
  EXPECT_EQ(game->SHIPS[0].MOVEMENT.SPEED, 2) << "ship 0's allocation stood";
}

TEST(TurnCycle, RobotsOnlyGoStraightIntoOperations) {
  auto game = cycleMatch({false, false});
  makeRobot(*game, 0);
  makeRobot(*game, 1);
  game->TURNCOMPLETE = VDTRUE;
  // With no human to wait for, one call resets the energy, lets both robots allocate and begins
  // operations, so no state with an allocating ship is ever seen from outside.
  ASSERT_TRUE(GAMECONTINUEAFTERTURN(*game));
  EXPECT_EQ(stateOf(*game), (MATCHSTATE{PHASE_OPERATIONS, 0, -1}));
  EXPECT_GE(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), 0);
  for (int64_t i = 0; i < 2; ++i) EXPECT_LT(game->SHIPS[i].ENERGY.AVAILABLE, game->SHIPS[i].ENERGY.TOTAL) << i;
}

TEST(TurnCycle, RobotRepairAtTheStartOfOperationsIsBestEffort) {
  // Posture 2 repairs deflectors from damage 11 on; the other devices are
  // whole. The budget is carried points only: no damage-control energy.
  struct Case { const char* what; int64_t deflectorDamage; bool crews; int64_t budget, damageAfter; };
  // Each point takes off one point of damage: 5 points bring 40 down to 35 and leave a budget of
  // 0. Damage of 5 lies below the 11 where repair starts, so the points stay in the budget, as
  // they do for a ship without crews.
  const Case cases[] = {
      {"carried points repair the chosen device", 40, true, 0, 35},
      {"carried points with nothing to repair stay unspent", 5, true, 5, 5},
      {"carried points without a damage-control bank stay unspent", 40, false, 5, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = cycleMatch({false, false});
    makeRobot(*game, 1);
    CLONESHIP& robot = game->SHIPS[1];
    robot.POSTURE = POSTUREUNALERTED;
    robot.REPAIR.CARRIED = 5;
    robot.CONDITION[DEFLECTORS].DAMAGE = c.deflectorDamage;
    if (!c.crews) {
      // The device, its bank and its capacity go together. A bank left behind without its device
      // would have the start of operations refused, as BeginOperationsRefusals shows.
      robot.CONDITION[DAMAGECONTROL].INSTALLED = 0;
      robot.DAMCONBANK = -1;
      robot.DAMCONCAPACITY = 0;
    }
    ASSERT_TRUE(GAMEBEGINOPERATIONS(*game)) << "the start of operations goes on";
    EXPECT_EQ(robot.REPAIR.BUDGET, c.budget);
    EXPECT_EQ(robot.CONDITION[DEFLECTORS].DAMAGE, c.damageAfter);
    EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  }
}

TEST(TurnCycle, TwoRobotsPlayFiftyTurns) {
  auto game = cycleMatch({false, false});
  makeRobot(*game, 0);
  makeRobot(*game, 1);
  game->SHIPS[0].CONDITION[DEFLECTORS].DAMAGE = 40;  // a repair is due at any posture
  game->SHIPS[1].CONDITION[SENSORS].DAMAGE = 60;     // poor sensors change the plan
  // The loop begins with continue, so the match must first stand as if a turn had just ended. Each
  // pass ends in that same state, ready for the next.
  game->TURNCOMPLETE = VDTRUE;
  for (int turn = 0; turn < 50; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_TRUE(GAMECONTINUEAFTERTURN(*game));
    ASSERT_EQ(game->PHASE, PHASE_OPERATIONS);
    // The robots only relinquish here, so the test covers their planning, allocation and repair
    // but not their actions. A count of 20 each turn also shows that both ships are still in play.
    // The ASSERTs stop at the first bad turn, and the trace names it.
    ASSERT_EQ(relinquishToTheEnd(*game), 20);
    ASSERT_EQ(stateOf(*game), (MATCHSTATE{PHASE_ALLOCATION, -1, -1}));
  }
  EXPECT_LT(game->SHIPS[0].CONDITION[DEFLECTORS].DAMAGE, 40) << "the robot repaired its deflectors";
}
