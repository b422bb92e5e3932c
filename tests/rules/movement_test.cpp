/*
 * Checks ship movement, first through functions that work on a bare movement record or plain
 * numbers, then through game calls on a whole match. The first group settles schedule, reach, cost
 * and range. The game calls bring in the phase, the sub-turn, the energy banks and engine damage
 * as well. A warp move that succeeds uses up an action, pays from the warp bank if there is one
 * and shifts the ship; impulse draws on a bank of its own and is closed separately for a sub-turn.
 * Many refusals are compared with a copy of the match taken beforehand, so that a half-made move
 * would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Vega acting in operations at sub-turn `subturn` with warp speed `speed`,
// 8 energy on the warp bank and `impulse` on the impulse bank.
static std::unique_ptr<GAMESTATE> acting(int64_t speed, int64_t subturn, int64_t impulse = 8) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 100, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 500, 500, "Altair");
  CLONESHIP& vega = game->SHIPS[0];
  // The amount is added to what the bank holds, so a later call with -5 turns these 8 into 3.
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, 8));
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.IMPULSEBANK, impulse));
  EXPECT_TRUE(MOVEMENTINITIALIZE(vega.MOVEMENT, speed));
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  // Written straight into the match instead of being played up to, so no warp action or impulse
  // has been used when a test starts.
  game->SUBTURN = subturn;
  return game;
}

TEST(Movement, WarpScheduleFollowsTheFormula) {
  // Row n lists the n sub-turns in which speed n acts. They are those where the whole part of n *
  // (s + 1) / 10 exceeds that of n * s / 10: speed 3 acts in 3 because 12 / 10 gives 1 and 9 / 10
  // gives 0. Sub-turn 0 therefore appears at speed 10 alone.
  const char* table[11] = {"", "9", "49", "369", "2479", "13579", "134689", "1245789", "12346789",
                           "123456789", "0123456789"};
  for (int64_t n = 0; n <= 10; ++n) {
    std::string subturns;
    for (int64_t s = 0; s <= 9; ++s)
      if (MOVEMENTSCHEDULECONTAINS(n, s)) subturns += static_cast<char>('0' + s);
    EXPECT_EQ(subturns, table[n]) << "speed " << n;
  }
  // Speeds above 10 and sub-turns outside 0 to 9 count as unscheduled; they are neither clamped
  // nor wrapped.
  EXPECT_FALSE(MOVEMENTSCHEDULECONTAINS(11, 9));
  EXPECT_FALSE(MOVEMENTSCHEDULECONTAINS(10, 10));
  EXPECT_FALSE(MOVEMENTSCHEDULECONTAINS(10, -1));
}

TEST(Movement, RecordOperations) {
  struct MOVEMENT m;
  EXPECT_FALSE(MOVEMENTINITIALIZE(m, 11));
  EXPECT_FALSE(MOVEMENTINITIALIZE(m, -1));
  // After a refused speed the record reads as a stopped ship.
  EXPECT_EQ(m.SPEED, 0);
  EXPECT_EQ(m.LASTWARPSUBTURN, 0);
  ASSERT_TRUE(MOVEMENTINITIALIZE(m, 2));
  // Two actions of 40 units each.
  EXPECT_EQ(MOVEMENTMAXIMUMTURNDISTANCE(m), 80);
  EXPECT_EQ(MOVEMENTMAXIMUMACTIONDISTANCE(m), 40);
  // Speed 2 skipping sub-turn 4 still takes one action in 9 and loses the other.
  EXPECT_FALSE(MOVEMENTUSEACTIONATSUBTURN(m, 3));
  EXPECT_TRUE(MOVEMENTUSEACTIONATSUBTURN(m, 9));
  EXPECT_FALSE(MOVEMENTUSEACTIONATSUBTURN(m, 9)) << "one action per sub-turn";
  // The refusals in sub-turn 3, which speed 2 does not schedule, and of the repeat in 9 cost
  // nothing: 2 - 1 = 1.
  EXPECT_EQ(m.ACTIONSLEFT, 1);
  // Impulse is closed for the named sub-turn, not for the turn, so 9 stays open while 4 is shut.
  EXPECT_TRUE(MOVEMENTEXHAUSTIMPULSEATSUBTURN(m, 4));
  EXPECT_FALSE(MOVEMENTIMPULSEACTIONISAVAILABLE(m, 4));
  EXPECT_TRUE(MOVEMENTIMPULSEACTIONISAVAILABLE(m, 9));
  ASSERT_TRUE(MOVEMENTINITIALIZE(m, 0));
  for (int64_t s = 0; s < 10; ++s) {
    EXPECT_FALSE(MOVEMENTACTIONISAVAILABLE(m, s));
    EXPECT_FALSE(MOVEMENTIMPULSEACTIONISAVAILABLE(m, s)) << "speed 0 has no impulse either";
  }
  EXPECT_EQ(MOVEMENTMAXIMUMACTIONDISTANCE(m), 0);
  EXPECT_FALSE(MOVEMENTUSEACTION(m));
}

TEST(Movement, ImpulseReachAndCost) {
  struct Reach { const char* what; int64_t energy, cost, damage; bool ok; int64_t out; };
  // Reach is whole units of energy / cost, times (500 - 5 * damage), over 100, capped at 40. The
  // first division drops its remainder: 5 energy at cost 2 gives 2, hence 2 * 500 / 100 = 10 and
  // not 12. Multiplying before the cap would overflow for the largest energy.
  const Reach reaches[] = {
      {"8 undamaged", 8, 1, 0, true, 40},
      {"8 at damage 50", 8, 1, 50, true, 20},
      {"8 at damage 100", 8, 1, 100, true, 0},
      {"no energy reaches nowhere", 0, 1, 0, true, 0},
      {"5 at cost 2", 5, 2, 0, true, 10},
      {"capped at 40", 1000, 1, 0, true, 40},
      {"largest energy does not overflow", std::numeric_limits<int64_t>::max(), 1, 0, true, 40},
      {"negative energy", -1, 1, 0, false, 0},
      {"cost 0", 8, 0, 0, false, 0},
      {"damage 101", 8, 1, 101, false, 0},
  };
  for (const Reach& c : reaches) {
    SCOPED_TRACE(c.what);
    // Starting from 99 proves that a refusal writes 0 to the result instead of leaving it alone.
    int64_t out = 99;
    EXPECT_EQ(MOVEMENTIMPULSEMAXIMUMDISTANCE(c.energy, c.cost, c.damage, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
  struct Cost { const char* what; int64_t distance, cost, damage; bool ok; int64_t out; };
  // Cost is distance / 5 in whole units, times the unit cost, times (100 + damage) / 100, and at
  // least 1: 40 at damage 100 costs 8 * 200 / 100 = 16, while 4 / 5 gives 0 and still costs 1. The
  // result must fit a signed 32-bit number: 8 * 268435455 = 2147483640 does, and one more on the
  // unit cost gives 2147483648, which does not.
  const Cost costs[] = {
      {"40 undamaged", 40, 1, 0, true, 8},
      {"40 at damage 100", 40, 1, 100, true, 16},
      {"4 units cost 1", 4, 1, 0, true, 1},
      {"1 unit costs 1", 1, 1, 0, true, 1},
      {"distance 41", 41, 1, 0, false, 0},
      {"distance 0", 0, 1, 0, false, 0},
      {"cost 0", 10, 0, 0, false, 0},
      {"damage -1", 10, 1, -1, false, 0},
      {"just past the limit", 40, 268435456, 0, false, 0},
      {"just inside the limit", 40, 268435455, 0, true, 2147483640},
      {"a cost that overflows the product", 40, std::numeric_limits<int64_t>::max() / 4, 100, false, 0},
  };
  for (const Cost& c : costs) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(MOVEMENTIMPULSEENERGYCOST(c.distance, c.cost, c.damage, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(Movement, DestinationRange) {
  const double nan = std::nan("");
  struct Case { const char* what; double dx, dy, range; bool inside; };
  // The edge counts as inside, since (3, 4) is exactly 5 long, but standing still does not count
  // as a move. Delta and range are limited to 1e12 separately, so a range of 1e13 is refused even
  // for a move of 1.
  const Case cases[] = {
      {"inside", 3, 4, 5, true},     {"on the edge", 3, 4, 5, true},      {"beyond", 3, 4.01, 5, false},
      {"no move", 0, 0, 5, false},   {"NaN", nan, 0, 5, false},           {"range 0", 1, 0, 0, false},
      {"range NaN", 1, 0, nan, false}, {"huge delta", 1e13, 0, 1e12, false}, {"huge range", 1, 0, 1e13, false},
      {"a delta at the coordinate limit", 1e12, 0, 1e12, true}, {"a range at the limit", 1, 0, 1e12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MOVEMENTDESTINATIONISINSIDERANGE(c.dx, c.dy, c.range), c.inside);
  }
}

TEST(Movement, WarpMoves) {
  struct Case { const char* what; double dx, dy, measured; bool ok; };
  // The caller supplies the measured distance, and the real one may exceed it by a fraction of a
  // unit: 40.9 passes as 40, 41.1 does not.
  const Case cases[] = {
      {"40.9 measured as 40", 40.9, 0, 40, true},
      {"41.1 measured as 40", 41.1, 0, 40, false},
      {"measured 40.5", 40.5, 0, 40.5, false},
      {"measured 0", 1, 0, 0, false},
      {"no move", 0, 0, 1, false},
      {"NaN", std::nan(""), 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Speed 10 acts in every sub-turn, so the schedule cannot be the cause of a refusal here.
    auto game = acting(10, 3);
    const GAMESTATE before = *game;
    EXPECT_EQ(GAMEMOVEACTIVESHIPMEASURED(*game, c.dx, c.dy, c.measured), c.ok);
    if (c.ok) {
      // The ship travels the real delta; the measured value serves for the check alone.
      EXPECT_DOUBLE_EQ(game->WORLD.OBJECTS[0].X, 100 + c.dx);
      EXPECT_EQ(game->SHIPS[0].MOVEMENT.ACTIONSLEFT, 9);
      EXPECT_EQ(game->SHIPS[0].MOVEMENT.LASTWARPSUBTURN, 3);
      // The warp move costs 4 of the 8 allocated.
      EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].WARPBANK].ALLOCATED, 4);
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
    }
  }
}

TEST(Movement, WarpAvailability) {
  auto game = acting(1, 8);
  EXPECT_FALSE(GAMECANACTIVESHIPMOVE(*game)) << "speed 1 moves only in sub-turn 9";
  game->SUBTURN = 9;
  EXPECT_TRUE(GAMECANACTIVESHIPMOVE(*game));
  // A 24-32-40 triangle, so the move uses exactly the full action distance.
  ASSERT_TRUE(GAMEMOVEACTIVESHIP(*game, 24, 32));
  EXPECT_EQ(game->WORLD.OBJECTS[0].Y, 132);
  EXPECT_FALSE(GAMECANACTIVESHIPMOVE(*game));

  // A second action in the same sub-turn is refused even with actions left.
  auto twice = acting(10, 5);
  ASSERT_TRUE(GAMEMOVEACTIVESHIP(*twice, 10, 0));
  const GAMESTATE afterOne = *twice;
  EXPECT_FALSE(GAMEMOVEACTIVESHIP(*twice, 10, 0));
  EXPECT_TRUE(GAMESTATEEQUAL(*twice, afterOne));

  // Energy that cannot be spent: the action is not taken.
  auto poor = acting(10, 5);
  CLONESHIP& vega = poor->SHIPS[0];
  // Leaves 8 - 5 = 3 in the bank, one short of the warp cost of 4.
  ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, -5));
  const GAMESTATE poorBefore = *poor;
  EXPECT_FALSE(GAMEMOVEACTIVESHIP(*poor, 10, 0));
  EXPECT_TRUE(GAMESTATEEQUAL(*poor, poorBefore));

  // No warp bank: moves without spending energy.
  auto free = acting(10, 5);
  // -1 stands for no bank, and the byte comparison below covers the whole pool, so a charge to
  // another bank would be caught too.
  free->SHIPS[0].WARPBANK = -1;
  const ENERGYPOOL pool = free->SHIPS[0].ENERGY;
  ASSERT_TRUE(GAMEMOVEACTIVESHIP(*free, 0, -40));
  EXPECT_EQ(free->WORLD.OBJECTS[0].Y, 60);
  EXPECT_EQ(std::memcmp(&pool, &free->SHIPS[0].ENERGY, sizeof pool), 0);

  // The smallest warp cost, and the cost exactly allocated: the bank is spent.
  auto cheap = acting(10, 5);
  cheap->SHIPS[0].WARPCOST = 1;
  // 8 - 7 leaves 1, equal to the cost set above.
  ASSERT_TRUE(ENERGYASSIGN(cheap->SHIPS[0].ENERGY, cheap->SHIPS[0].WARPBANK, -7));
  ASSERT_TRUE(GAMECANACTIVESHIPMOVE(*cheap));
  ASSERT_TRUE(GAMEMOVEACTIVESHIP(*cheap, 10, 0));
  EXPECT_EQ(cheap->SHIPS[0].ENERGY.BANKS[cheap->SHIPS[0].WARPBANK].ALLOCATED, 0);

  // The availability query does not test the phase; moves need an acting ship.
  auto idle = acting(10, 5);
  idle->PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMECANACTIVESHIPMOVE(*idle)) << "no acting ship outside operations";

  // No bound on where a move leads.
  auto far = acting(10, 5);
  far->WORLD.OBJECTS[0].X = 1e15;
  EXPECT_TRUE(GAMEMOVEACTIVESHIP(*far, 40, 0));

  auto toward = acting(10, 5);
  // Takes a destination, not a delta: from (100, 100) this is again (24, 32), 40 units long.
  EXPECT_TRUE(GAMEMOVEACTIVESHIPTOWARD(*toward, 124, 132));
  EXPECT_EQ(toward->WORLD.OBJECTS[0].X, 124);
  // A fresh sub-turn is needed, or the next two moves would be refused for the action already used
  // in 5 and would say nothing about distance.
  toward->SUBTURN = 6;
  const GAMESTATE atSix = *toward;
  EXPECT_FALSE(GAMEMOVEACTIVESHIPTOWARD(*toward, 124, 173)) << "41 away";
  EXPECT_FALSE(GAMEMOVEACTIVESHIPTOWARD(*toward, 124, 132)) << "no distance";
  EXPECT_TRUE(GAMESTATEEQUAL(*toward, atSix));
}

TEST(Movement, ImpulseMoves) {
  // 14 reach: cost 1 with 8 energy at damage 65 gives (500 - 325) * 8 / 100 = 14;
  // a move of 13 or 14 costs 1 * 2 * 165 / 100 = 3.
  struct Case { const char* what; double dx; bool ok; bool closed; int64_t energyLeft; };
  // The rounded distance decides whether impulse closes, but the limit applies to the real one:
  // 14.1 would round to the reach of 14 and is still refused.
  const Case cases[] = {
      {"13.6 rounds to 14 and closes the impulse", 13.6, true, true, 5},
      {"13.4 leaves it open", 13.4, true, false, 5},
      {"14.1 is beyond the reach", 14.1, false, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = acting(10, 2);
    game->SHIPS[0].CONDITION[IMPULSEENGINES].DAMAGE = 65;
    // Reliability has to be at least the damage of 65, or the engine condition alone would forbid
    // the move.
    game->SHIPS[0].CONDITION[IMPULSEENGINES].RELIABILITY = 90;
    int64_t reach = 0;
    ASSERT_TRUE(GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(*game, reach));
    ASSERT_EQ(reach, 14);
    const GAMESTATE before = *game;
    EXPECT_EQ(GAMEIMPULSEMOVEACTIVESHIP(*game, c.dx, 0), c.ok);
    const CLONESHIP& vega = game->SHIPS[0];
    EXPECT_EQ(vega.ENERGY.BANKS[vega.IMPULSEBANK].ALLOCATED, c.energyLeft);
    EXPECT_EQ(vega.MOVEMENT.LASTIMPULSESUBTURN, c.closed ? 2 : -1);
    // Closing outweighs energy: after 13.6 units 5 energy remain, yet no further impulse move is
    // allowed in this sub-turn.
    EXPECT_EQ(GAMECANACTIVESHIPIMPULSEMOVE(*game), !c.closed);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(game->WORLD.OBJECTS[0].X, 100 + c.dx);
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
    }
    if (c.ok && !c.closed) {
      ASSERT_TRUE(GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(*game, reach));
      // (500 - 325) * 5 / 100 = 8.75, cut to 8.
      EXPECT_EQ(reach, 8) << "recomputed from the energy left";
    }
  }

  auto game = acting(10, 2, 0);
  EXPECT_FALSE(GAMECANACTIVESHIPIMPULSEMOVE(*game)) << "no impulse energy";
  auto wrecked = acting(10, 2);
  wrecked->SHIPS[0].CONDITION[IMPULSEENGINES].DAMAGE = 100;
  // Matches the damage so that the engine condition passes and the reach of 0 is what refuses.
  wrecked->SHIPS[0].CONDITION[IMPULSEENGINES].RELIABILITY = 100;
  EXPECT_FALSE(GAMECANACTIVESHIPIMPULSEMOVE(*wrecked)) << "reach 0 at damage 100";
  auto stopped = acting(0, 2);
  EXPECT_FALSE(GAMECANACTIVESHIPIMPULSEMOVE(*stopped)) << "speed 0";
  auto outside = acting(10, 2);
  outside->PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMEIMPULSEMOVEACTIVESHIP(*outside, 5, 0));
  auto toward = acting(10, 2);
  EXPECT_TRUE(GAMEIMPULSEMOVEACTIVESHIPTOWARD(*toward, 100, 140));
  EXPECT_EQ(toward->WORLD.OBJECTS[0].Y, 140);
  EXPECT_EQ(toward->SHIPS[0].MOVEMENT.LASTIMPULSESUBTURN, 2) << "the whole reach of 40";
  auto nan = acting(10, 2);
  const GAMESTATE nanBefore = *nan;
  EXPECT_FALSE(GAMEIMPULSEMOVEACTIVESHIPTOWARD(*nan, std::nan(""), 0));
  // One unit past the largest reach; together with NaN it must leave the match untouched.
  EXPECT_FALSE(GAMEIMPULSEMOVEACTIVESHIP(*nan, 41, 0));
  EXPECT_TRUE(GAMESTATEEQUAL(*nan, nanBefore));
}

// The reach query gives whole units: (500 - 5 x damage) x energy / cost / 100.
// With 1 energy at cost 1, damage 80 leaves a reach of exactly 1 and damage
// 81 one of 0 (95 / 100): the ship at reach 1 still moves its one unit.
TEST(Movement, ImpulseReachOfOne) {
  struct Case { const char* what; int64_t damage; int64_t reach; bool available; };
  const Case cases[] = {
      {"damage 80: reach 1", 80, 1, true},
      {"damage 81: reach 0", 81, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = acting(10, 2, 1);
    game->SHIPS[0].CONDITION[IMPULSEENGINES].DAMAGE = c.damage;
    // Above both damages, so the two rows differ in reach and not in whether the engine works.
    game->SHIPS[0].CONDITION[IMPULSEENGINES].RELIABILITY = 90;
    int64_t reach = 99;
    ASSERT_TRUE(GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(*game, reach));
    EXPECT_EQ(reach, c.reach);
    EXPECT_EQ(GAMECANACTIVESHIPIMPULSEMOVE(*game), c.available);
    const GAMESTATE before = *game;
    // One unit costs 1 * 180 / 100, cut to 1, which the single energy just pays.
    EXPECT_EQ(GAMEIMPULSEMOVEACTIVESHIPTOWARD(*game, 101, 100), c.available);
    if (c.available) {
      EXPECT_DOUBLE_EQ(game->WORLD.OBJECTS[0].X, 101);
      EXPECT_EQ(game->SHIPS[0].MOVEMENT.LASTIMPULSESUBTURN, 2) << "the whole reach closes the impulse";
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
    }
  }
}

TEST(Movement, ImpulseDeviceAndPower) {
  struct Case { const char* what; int64_t defined, installed, reliability, damage; bool allowed; };
  // Flags use -1 for true and 0 for false. Damage up to and including the reliability still allows
  // movement, and a missing engine matters only on a ship marked as defined.
  const Case cases[] = {
      {"damage equal to reliability moves", -1, -1, 50, 50, true},
      {"damage above reliability", -1, -1, 50, 51, false},
      {"damage 100 at reliability 100", -1, -1, 100, 100, true},
      {"damage out of range", -1, -1, 100, 101, false},
      {"not fitted on a defined ship", -1, 0, 0, 0, false},
      {"not fitted on an undefined ship", 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship;
    ship.DEFINED = c.defined;
    ship.CONDITION[IMPULSEENGINES] = DEVICECONDITION{c.installed, c.reliability, c.damage, -1};
    EXPECT_EQ(GAMEIMPULSECONDITIONALLOWSMOVEMENT(ship), c.allowed);
  }
  struct Power { const char* what; int64_t main, mainInstalled, mainDamage, aux; bool ok; int64_t out; };
  // Main power is reduced by its damage when the device is installed, 15 * 60 / 100 = 9, and
  // auxiliary power is then added whole. Zero main power is valid; a negative one fails with 0,
  // even with auxiliary power present.
  const Power powers[] = {
      {"output 15 without a condition counts undamaged", 15, 0, 40, 0, true, 15},
      {"output 15 installed at damage 40", 15, -1, 40, 0, true, 9},
      {"with auxiliary power", 15, -1, 0, 4, true, 19},
      {"no main power, auxiliary power alone", 0, -1, 0, 4, true, 4},
      {"negative main power", -1, -1, 0, 4, false, 0},
  };
  for (const Power& c : powers) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship;
    ship.MAINPOWER = c.main;
    ship.AUXPOWER = c.aux;
    ship.CONDITION[MAINPOWER] = DEVICECONDITION{c.mainInstalled, 90, c.mainDamage, -1};
    int64_t out = 99;
    EXPECT_EQ(GAMECALCULATESHIPAVAILABLEPOWER(ship, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}
