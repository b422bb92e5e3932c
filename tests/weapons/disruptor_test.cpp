/*
 * Checks the disruptor from its arithmetic up to a whole fire commit. The first tests pin the miss
 * threshold, roll, fall-off, splash, scatter, contact penalty and nebula bonus as separate
 * functions. The commit tests then build a match with disruptorMatch, add targets, open a weapon
 * plan and commit it, reading the outcome from the returned round count, the bank, the tactical
 * effects and the random words. Order matters: the random words are set before the commit, and the
 * world must not change once the plan is open. A commit that returns 0 must leave the match
 * exactly as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "support/weaponplan.h"
#include "support/wordsearch.h"

// Accuracy 70, device damage 20, distance 155.5 rounded to 156.
TEST(DisruptorHitRoll, WorkedThresholds) {
  // The threshold is (100 - accuracy) + device damage / 2 + distance / 10 + penalty, here 30 + 10
  // + 15 + 0 = 55. A degraded contact adds 50 and makes it 105. A roll hits when roll + 1 reaches
  // the threshold less the nebula bonus, so 105 - 30 = 75 needs a roll of 74.
  struct Case { const char* what; int64_t contactClass, bonus, threshold, lowestHit; };
  const Case cases[] = {
      {"clear contact, no nebula", CONTACT_CLEAR, 0, 55, 54},
      {"degraded contact: no roll hits", CONTACT_DEGRADED, 0, 105, -1},
      {"degraded contact, both in ion nebulae: 75 is compared", CONTACT_DEGRADED, 30, 105, 74},
      {"earlier-game degraded contact, one in an ion nebula", CONTACT_BEYOND, 15, 105, 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t penalty = -1, threshold = -1;
    ASSERT_TRUE(GAMEGETDEGRADEDCONTACTPENALTY(c.contactClass, DEGRADEDCONTACTPENALTY, penalty));
    ASSERT_TRUE(DISRUPTORCALCULATEMISSTHRESHOLD(70, 20, 156, penalty, threshold));
    EXPECT_EQ(threshold, c.threshold);
    int64_t lowest = -1;
    // Counting down leaves the smallest hitting roll in lowest. It stays -1 when no roll from 0 to
    // 99 hits.
    for (int64_t roll = 99; roll >= 0; --roll) {
      int64_t hit = 0;
      ASSERT_TRUE(DISRUPTORROLLHITS(threshold - c.bonus, roll, hit));
      if (hit == VDTRUE) lowest = roll;
      else EXPECT_EQ(hit, VDFALSE);
    }
    EXPECT_EQ(lowest, c.lowestHit);
  }
  int64_t damage = -1, splash = -1;
  // The hit loses one point for each full 120 units: 30 - 156 / 120 = 29. The splash is a quarter
  // of that, 29 / 4 = 7, both rounded down.
  ASSERT_TRUE(DISRUPTORCALCULATEDAMAGE(30, 156, damage));
  ASSERT_TRUE(DISRUPTORCALCULATESPLASHDAMAGE(damage, splash));
  EXPECT_EQ(damage, 29);
  EXPECT_EQ(splash, 7);
}

TEST(DisruptorHitRoll, ThresholdLimits) {
  struct Case { const char* what; int64_t accuracy, device, distance, penalty; bool ok; int64_t out; };
  // The highest row adds 100 + 50 + 3276 + 90 = 3516. The odd row gives 50 + 21 / 2 + 19 / 10 + 50
  // = 50 + 10 + 1 + 50 = 111, so each quotient is cut off before the sum. Penalties of 0, 50 and
  // 90 pass while 10 is refused, so the penalty is not checked as a plain range.
  const Case cases[] = {
      {"lowest", 100, 0, 0, 0, true, 0},
      {"highest", 0, 100, 32767, 90, true, 3516},
      {"odd device damage and distance truncate", 50, 21, 19, 50, true, 111},
      {"accuracy -1", -1, 0, 0, 0, false, 0},
      {"accuracy 101", 101, 0, 0, 0, false, 0},
      {"device damage -1", 50, -1, 0, 0, false, 0},
      {"device damage 101", 50, 101, 0, 0, false, 0},
      {"distance -1", 50, 0, -1, 0, false, 0},
      {"distance 32768", 50, 0, 32768, 0, false, 0},
      {"penalty 10", 50, 0, 0, 10, false, 0},
      {"penalty -50", 50, 0, 0, -50, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATEMISSTHRESHOLD(c.accuracy, c.device, c.distance, c.penalty, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

// The roll 0..99 counts as 1..100 and hits when that number is at least the threshold. Anything at
// or below 1 therefore hits on each roll, and 101 is out of reach. The threshold may be negative,
// since a nebula bonus can push it there; the roll may not leave 0..99.
TEST(DisruptorHitRoll, RollAgainstThreshold) {
  struct Case { const char* what; int64_t threshold, roll; bool ok; int64_t hit; };
  const Case cases[] = {
      {"threshold 1 hits on roll 0", 1, 0, true, VDTRUE},
      {"threshold 0 hits on roll 0", 0, 0, true, VDTRUE},
      {"a negative threshold always hits", -40, 0, true, VDTRUE},
      {"threshold 100 hits on roll 99", 100, 99, true, VDTRUE},
      {"threshold 101 never hits", 101, 99, true, VDFALSE},
      {"threshold 55, roll 53 misses", 55, 53, true, VDFALSE},
      {"threshold 55, roll 54 hits", 55, 54, true, VDTRUE},
      {"roll -1", 10, -1, false, VDFALSE},
      {"roll 100", 10, 100, false, VDFALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t hit = 5;
    EXPECT_EQ(DISRUPTORROLLHITS(c.threshold, c.roll, hit), c.ok);
    EXPECT_EQ(hit, c.hit);
  }
}

TEST(DisruptorDamage, FallOffSplashAndScatter) {
  struct Case { const char* what; int64_t damage, distance; bool ok; int64_t out; };
  // The loss is distance / 120 in whole points: none at 119, one at 120, and 273 at 32767, where
  // the result stops at 0. That 0 is a successful answer, unlike the 0 written when the input is
  // refused.
  const Case damages[] = {
      {"119 units cost nothing", 30, 119, true, 30},
      {"120 units cost one point", 30, 120, true, 29},
      {"long range falls to 0, not below", 1, 32767, true, 0},
      {"damage 0", 0, 10, false, 0},
      {"distance -1", 30, -1, false, 0},
      {"distance 32768", 30, 32768, false, 0},
  };
  for (const Case& c : damages) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATEDAMAGE(c.damage, c.distance, out), c.ok);
    EXPECT_EQ(out, c.out);
  }

  struct Splash { int64_t damage; bool ok; int64_t out; };
  // A splash is damage / 4 rounded down, so 3 gives nothing and 401 gives 100. Zero damage is
  // accepted here, though the fall-off function refuses it as a starting value.
  const Splash splashes[] = {{0, true, 0}, {3, true, 0}, {4, true, 1}, {401, true, 100}, {-1, false, 0}};
  for (const Splash& c : splashes) {
    SCOPED_TRACE(c.damage);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATESPLASHDAMAGE(c.damage, out), c.ok);
    EXPECT_EQ(out, c.out);
  }

  struct Scatter { const char* what; int64_t coordinate, draw; bool ok; int64_t out; };
  // The result is coordinate + draw - 10, so the shift runs from -10 to +9 and is not symmetric.
  // Both the input and the result must fit -32768..32767: 32768 with draw 0 would land on 32758
  // and is still refused.
  const Scatter scatters[] = {
      {"draw 0 is -10", 100, 0, true, 90},
      {"draw 19 is +9", 100, 19, true, 109},
      {"32767 with draw 10 stays", 32767, 10, true, 32767},
      {"32767 with draw 11 leaves the range", 32767, 11, false, 0},
      {"-32768 with draw 9 leaves the range", -32768, 9, false, 0},
      {"-32768 with draw 10 stays", -32768, 10, true, -32768},
      {"coordinate 32768", 32768, 10, false, 0},
      {"coordinate 32768 though the draw would bring it back", 32768, 0, false, 0},
      {"coordinate -32769 though the draw would bring it back", -32769, 19, false, 0},
      {"draw -1", 0, -1, false, 0},
      {"draw 20", 0, 20, false, 0},
  };
  for (const Scatter& c : scatters) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(DISRUPTORCALCULATESCATTERCOORDINATE(c.coordinate, c.draw, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(DisruptorHitRoll, DegradedContactPenalty) {
  struct Case { int64_t contactClass, penalty; bool ok; int64_t out; };
  // A clear contact costs nothing; degraded and beyond contacts cost the penalty passed in. Other
  // classes are refused, and so is a negative penalty, even for a clear contact that would not use
  // it.
  const Case cases[] = {
      {CONTACT_CLEAR, 50, true, 0},    {CONTACT_BEYOND, 50, true, 50}, {CONTACT_DEGRADED, 50, true, 50},
      {CONTACT_DEGRADED, 0, true, 0},  {CONTACT_NONE, 50, false, 0},   {CONTACT_MASKED, 50, false, 0},
      {CONTACT_DEGRADED + 1, 50, false, 0}, {CONTACT_CLEAR, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.contactClass << " penalty " << c.penalty);
    int64_t out = 99;
    EXPECT_EQ(GAMEGETDEGRADEDCONTACTPENALTY(c.contactClass, c.penalty, out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(DisruptorHitRoll, IonNebulaBonus) {
  auto game = FIXTUREMATCH();
  FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 0, 0, "Ion Nebula");  // radius 125
  const int64_t inside = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 30, 0, "inside");
  // Exactly the nebula's radius away, so this object settles that the rim counts as inside.
  const int64_t rim = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 125, 0, "on the rim");
  const int64_t outside = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 500, 0, "outside");
  const int64_t asleep = FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 20, 0, "inactive, inside");
  game->WORLD.OBJECTS[asleep].ACTIVE = VDFALSE;
  // Placed right on the object called outside, so that object does sit in a nebula, just not an
  // ion one.
  FIXTUREADDOBJECT(*game, WORLDKIND_DAMPENINGNEBULA, 500, 0, "Dampening Nebula");
  struct Case { const char* what; int64_t shooter, target, bonus; };
  // Each end of the shot that lies in an ion nebula is worth 15, so both give 30. A slot number
  // that is out of range counts as outside and does not fail the call.
  const Case cases[] = {
      {"neither", outside, outside, 0},        {"shooter only", inside, outside, 15},
      {"target only", outside, inside, 15},    {"both", inside, rim, 30},
      {"inactive counts as outside", inside, asleep, 15},
      {"out of range counts as outside", -1, 30, 0},
      {"another nebula gives nothing", outside, outside, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bonus is taken off the threshold by the caller, as the worked thresholds above do.
    EXPECT_EQ(GAMEIONNEBULAACCURACYBONUS(game->WORLD, c.shooter, c.target), c.bonus);
  }
}

// Ship 0, this game's cruiser, on slot 0 at the origin with its disruptor set
// to the worked example: accuracy 70, device damage 20, damage 30, two energy
// per round and `energy` in the bank.
static std::unique_ptr<GAMESTATE> disruptorMatch(int64_t energy) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vanguard");
  CLONESHIP& ship = game->SHIPS[0];
  ship.DISRUPTORACCURACY = 70;
  ship.DISRUPTORDAMAGE = 30;
  ship.CONDITION[DISRUPTORS].DAMAGE = 20;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.DISRUPTORBANK, energy));
  return game;
}

static int64_t disruptorAllocated(const GAMESTATE& game) {
  return game.SHIPS[0].ENERGY.BANKS[game.SHIPS[0].DISRUPTORBANK].ALLOCATED;
}

// Returns the first matching effect or nullptr. The pointer leads into the match's own array, so
// it is good only while that match lives and its effects stay as they are.
static const GAMETACTICALEFFECT* findEffect(const GAMESTATE& game, int64_t kind, int64_t target) {
  for (int64_t i = 0; i < game.TACTICALEFFECTS.COUNT; ++i)
    if (game.TACTICALEFFECTS.EFFECTS[i].KIND == kind && game.TACTICALEFFECTS.EFFECTS[i].TARGET == target)
      return &game.TACTICALEFFECTS.EFFECTS[i];
  return nullptr;
}

// The worked example through the commit: a planet without terrain 155.5 below
// (it takes no damage and draws nothing), so the draws are the roll, then the
// scatter of a miss or the burst of a hit (80 display draws).
TEST(DisruptorCommit, WorkedExampleRolls) {
  struct Case { const char* what; int64_t contactClass; bool inNebula; int64_t roll; bool hits; };
  const Case cases[] = {
      {"threshold 55, roll 53 misses", CONTACT_CLEAR, false, 53, false},
      {"threshold 55, roll 54 hits", CONTACT_CLEAR, false, 54, true},
      {"threshold 105, roll 99 misses", CONTACT_DEGRADED, false, 99, false},
      {"75 in ion nebulae, roll 73 misses", CONTACT_DEGRADED, true, 73, false},
      {"75 in ion nebulae, roll 74 hits", CONTACT_DEGRADED, true, 74, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = disruptorMatch(4);
    const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0.4, -155.5, "Tarsis");
    // One nebula over both, and never splashed: it is a static hazard.
    if (c.inNebula) FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 0, -78, "Ion Nebula");
    // Picks words whose next draw below 100 is the wanted roll. The commit's first draw is the hit
    // roll, so this decides hit or miss.
    game->RANDOMWORDS = FIXTUREWORDSDRAWING(100, c.roll);
    // Each plan entry names the target slot, the number of rounds and the contact class.
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 1, c.contactClass}}));

    // A separate copy follows the draws the commit should make: one for the roll, then either two
    // for the scatter or 80 for the burst. Comparing it with the match's words afterwards catches
    // an extra, missing or reordered draw.
    RANDOMWORDS words = FIXTUREADVANCEDWORDS(game->RANDOMWORDS, 1);
    int64_t x = 0, y = -156;  // 0.4 and -155.5 rounded, halves to even
    if (!c.hits) {
      int64_t dx = 0, dy = 0;
      // The x shift is drawn before the y shift. Swapping the two would move the expected landing
      // point.
      ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(words, 20, dx));
      ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(words, 20, dy));
      x += dx - 10;
      y += dy - 10;
    } else {
      words = FIXTUREADVANCEDWORDS(words, 80);
    }
    EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 1);
    // One round at 2 energy leaves 2 of the 4 in the bank, whether it hits or misses.
    EXPECT_EQ(disruptorAllocated(*game), 2);
    EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].OPEN, VDFALSE);
    EXPECT_TRUE(FIXTURESAMEWORDS(game->RANDOMWORDS, words));
    const GAMETACTICALEFFECT* shot = findEffect(*game, GAMEEFFECT_DISRUPTORSHOT, target);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->SOURCE, 0);
    EXPECT_EQ(shot->VALUE, 0);
    EXPECT_EQ(shot->X, x);
    EXPECT_EQ(shot->Y, y);
    const GAMETACTICALEFFECT* burst = findEffect(*game, GAMEEFFECT_IMPACTBURST, target);
    EXPECT_EQ(burst != nullptr, c.hits);
    if (burst != nullptr) {
      // 29 / 2 is 14, so the cap of 8 applies.
      EXPECT_EQ(burst->VALUE, 8);  // 29 / 2, at most 8
    }
    // A hit leaves the shot and the burst, a miss the shot alone. The planet and the nebula stand
    // near the impact but add no splash effect.
    EXPECT_EQ(game->TACTICALEFFECTS.COUNT, c.hits ? 2 : 1);
  }
}

// Accuracy 100 on an undamaged disruptor gives a threshold of distance / 10;
// an ion nebula over the shooter and everything within 125 of it takes 30
// off, so every round at up to 125 hits. Call before the targets are added.
static void sureShot(GAMESTATE& game) {
  // At 100 units the threshold is 10, less 30 in the nebula, which gives -20, so even roll 0 hits.
  game.SHIPS[0].DISRUPTORACCURACY = 100;
  game.SHIPS[0].CONDITION[DISRUPTORS].DAMAGE = 0;
  FIXTUREADDOBJECT(game, WORLDKIND_IONNEBULA, 0, 0, "Ion Nebula");
}

// A drone with the given strength on a new slot at (x, y); no owner ship.
static int64_t disruptorAddDrone(GAMESTATE& game, double x, double y, int64_t strength) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, x, y, "Drone");
  game.CLASSCHAR[slot] = 'V';
  // A projectile object needs this record. Without one, a splash that reaches it makes the whole
  // commit fail, as a row of the refusal table below shows.
  EXPECT_TRUE(DRONEPROJECTILERESTORE(game.DRONES[slot], -1, 0, slot, 1, strength, 1, 0, 10));
  return slot;
}

// A hit on a planet 5 east of the shooter: damage 30, splash 7 around (5, 0).
TEST(DisruptorCommit, SplashAroundTheImpactPoint) {
  auto game = disruptorMatch(4);
  sureShot(*game);
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 5, 0, "Tarsis");
  // The impact is at (5, 0). This drone is 6 and 7.9 away, 9.92 in all, and inside; the next is 6
  // and 8 away, exactly 10, and outside. The splash radius is therefore strict: 10 itself is not
  // reached.
  const int64_t near = disruptorAddDrone(*game, 11, 7.9, 50);       // 9.92 away
  const int64_t corner = disruptorAddDrone(*game, 11, 8, 50);       // exactly 10 away
  const int64_t edge = disruptorAddDrone(*game, 15, 0, 50);         // 10 in x
  // This nebula lies 2 from the impact and so within reach, yet it must be passed over. The drone
  // added next stands in it and must still be hit.
  const int64_t nebula = FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 5, 2, "Ion Nebula");
  const int64_t inNebula = disruptorAddDrone(*game, 5, -3, 50);
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 1, 2}}));
  // Kept so that the shooter's damage can be compared before and after. Its ship is 5 from the
  // impact and is caught by its own splash.
  const auto before = std::make_unique<GAMESTATE>(*game);
  ASSERT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 1);
  // The shooter's deflectors hold no energy: its 7 points become device damage.
  int64_t damageBefore = 0, damageAfter = 0;
  // The sum over the kinds is compared because the test does not fix which device takes the
  // points.
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) {
    damageBefore += before->SHIPS[0].CONDITION[k].DAMAGE;
    damageAfter += game->SHIPS[0].CONDITION[k].DAMAGE;
  }
  EXPECT_GT(damageAfter, damageBefore);

  struct Case { const char* what; int64_t object; bool splashed; int64_t x, y; };
  // Positions in the effect are rounded, so the drone at y 7.9 is reported at 8. Rows that expect
  // no splash carry zeros that are not looked at.
  const Case cases[] = {
      {"the shooter itself", 0, true, 0, 0},
      {"9.92 away", near, true, 11, 8},
      {"exactly 10 away", corner, false, 0, 0},
      {"10 away in x", edge, false, 0, 0},
      {"a static hazard never", nebula, false, 0, 0},
      {"an object in an ion nebula", inNebula, true, 5, -3},
      {"the target takes the hit, not the splash", target, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GAMETACTICALEFFECT* splash = findEffect(*game, GAMEEFFECT_BLASTHIT, c.object);
    ASSERT_EQ(splash != nullptr, c.splashed);
    if (splash == nullptr) continue;
    EXPECT_EQ(splash->SOURCE, 0);
    EXPECT_EQ(splash->VALUE, 7);
    EXPECT_EQ(splash->X, c.x);
    EXPECT_EQ(splash->Y, c.y);
    EXPECT_EQ(splash->EXTRA, 0);
  }
  EXPECT_EQ(game->TACTICALEFFECTS.DROPPED, 0);
}

// A splash of 101 is dealt in full; only its effect, above the shown range,
// is dropped.
TEST(DisruptorCommit, SplashAbove100IsDealtButNotShown) {
  auto game = disruptorMatch(4);
  sureShot(*game);
  // At 100 units nothing falls off, so the splash is 404 / 4 = 101, one above what an effect may
  // show.
  game->SHIPS[0].DISRUPTORDAMAGE = 404;
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
  const int64_t drone = disruptorAddDrone(*game, 3, -100, 101);
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 1, 2}}));
  ASSERT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 1);
  EXPECT_EQ(findEffect(*game, GAMEEFFECT_BLASTHIT, drone), nullptr);
  // The dropped effect is counted, so the missing entry can be told from a splash that was never
  // dealt.
  EXPECT_EQ(game->TACTICALEFFECTS.DROPPED, 1);
  EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE, VDFALSE);  // 101 points on strength 101
}

// A miss splashes around the point it scattered to.
TEST(DisruptorCommit, MissSplashesWhereItLands) {
  auto game = disruptorMatch(4);
  // Accuracy 0 adds 100, the device damage 10 and the distance 10. With no nebula added, 120 is
  // above the highest possible roll.
  game->SHIPS[0].DISRUPTORACCURACY = 0;  // threshold 120: never hits
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
  const int64_t drone = disruptorAddDrone(*game, 17, -100, 50);  // 17 from the target, 8 from where the round lands
  // Any roll, then scatter draws 19 (+9) and 10 (0).
  game->RANDOMWORDS = FIXTUREFINDWORDS([](RANDOMWORDS& w) {
    int64_t roll = 0, dx = 0, dy = 0;
    return ORIGINALRANDOMNEXTBOUNDED(w, 100, roll) && ORIGINALRANDOMNEXTBOUNDED(w, 20, dx) &&
           ORIGINALRANDOMNEXTBOUNDED(w, 20, dy) && dx == 19 && dy == 10;
  });
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 1, 2}}));
  ASSERT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 1);
  const GAMETACTICALEFFECT* shot = findEffect(*game, GAMEEFFECT_DISRUPTORSHOT, target);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->X, 9);
  EXPECT_EQ(shot->Y, -100);
  EXPECT_EQ(findEffect(*game, GAMEEFFECT_IMPACTBURST, target), nullptr);
  // The drone is 17 from the planet, beyond the radius of 10, so an effect here proves that the
  // splash is centred on the landing point.
  const GAMETACTICALEFFECT* splash = findEffect(*game, GAMEEFFECT_BLASTHIT, drone);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->VALUE, 7);  // a quarter of 30, hit or miss
}

// Damage that falls to 0 at long range still hits and bursts, and nothing splashes.
TEST(DisruptorCommit, NoDamageAtLongRangeNoSplash) {
  auto game = disruptorMatch(4);
  sureShot(*game);
  game->SHIPS[0].DISRUPTORDAMAGE = 1;
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -240, "Tarsis");  // 1 - 240 / 120
  const int64_t drone = disruptorAddDrone(*game, 2, -240, 1);
  // The target is outside the nebula, so just the shooter's 15 comes off: 240 / 10 - 15 = 9. Roll
  // 99 hits with ease.
  game->RANDOMWORDS = FIXTUREWORDSDRAWING(100, 99);
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 1, 2}}));
  ASSERT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 1);
  const GAMETACTICALEFFECT* burst = findEffect(*game, GAMEEFFECT_IMPACTBURST, target);
  ASSERT_NE(burst, nullptr);
  // Zero damage gives a burst of 0 / 2 = 0: the effect is still recorded, with the value 0.
  EXPECT_EQ(burst->VALUE, 0);
  EXPECT_EQ(findEffect(*game, GAMEEFFECT_BLASTHIT, drone), nullptr);
  // The drone has strength 1 and is 2 from the impact, so a single point of splash would have
  // destroyed it.
  EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE, VDTRUE);
}

// A target that an earlier round removed takes no more rounds, and pays for
// none; a later slot still fires.
TEST(DisruptorCommit, DestroyedTargetTakesNoMoreRounds) {
  auto game = disruptorMatch(6);
  sureShot(*game);
  const int64_t drone = disruptorAddDrone(*game, 0, -50, 1);
  const int64_t planet = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 100, "Tarsis");
  // Three rounds are planned for 6 energy. The first destroys the drone, the drone's second round
  // is skipped, and the planet in the later slot still gets its own.
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{drone, 2, 2}, {planet, 1, 2}}));
  EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 2);
  EXPECT_EQ(disruptorAllocated(*game), 2);  // two rounds at 2 of the 6
  EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE, VDFALSE);
  EXPECT_NE(findEffect(*game, GAMEEFFECT_DISRUPTORSHOT, planet), nullptr);
}

// A miss at a target whose rounded x is 32767 leaves the coordinate range
// on a scatter draw of 11 or more, and the whole commit fails.
TEST(DisruptorCommit, ScatterAtTheEdgeOfTheMap) {
  struct Case { const char* what; int64_t draw; int64_t fired; };
  const Case cases[] = {{"draw 10 lands on 32767", 10, 1}, {"draw 11 fails the commit", 11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = disruptorMatch(4);
    // Moves the shooter to within about 100 units of the target, where accuracy 0 gives threshold
    // 120 and a certain miss. That makes the scatter draw decide the result.
    game->WORLD.OBJECTS[0].X = 32667;
    game->SHIPS[0].DISRUPTORACCURACY = 0;
    const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 32767.4, 0, "Tarsis");
    // The y draw is left free: the target's y is 0, so a shift of -10 to +9 cannot leave the
    // range.
    game->RANDOMWORDS = FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
      int64_t roll = 0, dx = 0;
      return ORIGINALRANDOMNEXTBOUNDED(w, 100, roll) && ORIGINALRANDOMNEXTBOUNDED(w, 20, dx) && dx == c.draw;
    });
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 1, 2}}));
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), c.fired);
    if (c.fired == 0) {
      // The failure comes after the roll and a scatter draw have been made, so the random words
      // have to be put back along with the rest of the match.
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    } else {
      EXPECT_EQ(findEffect(*game, GAMEEFFECT_DISRUPTORSHOT, target)->X, 32767);
    }
  }
}

// The same seed words and the same match give the same outcome; the seed is
// only read, and the match's words end as the seed advanced by every draw.
TEST(DisruptorCommit, SeedWordsGiveTheSameOutcome) {
  auto game = disruptorMatch(6);
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -60, "Tarsis");
  disruptorAddDrone(*game, 4, -60, 3);
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 3, 2}}));
  // The copies are taken after the plan is opened and before any commit, so the three matches
  // start equal.
  auto again = std::make_unique<GAMESTATE>(*game);
  auto unseeded = std::make_unique<GAMESTATE>(*game);
  const RANDOMWORDS seed{777, 31337};
  // Passing no seed makes the commit use the match's own words. Setting them to the seed must
  // therefore give the same result as passing the seed.
  unseeded->RANDOMWORDS = seed;
  EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, &seed), 3);
  EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*again, &seed), 3);
  EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*unseeded, nullptr), 3);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *again));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *unseeded));
  EXPECT_TRUE(FIXTURESAMEWORDS(seed, RANDOMWORDS{777, 31337}));
  // Guards against a commit that gives equal results merely because it never advanced the words.
  EXPECT_FALSE(FIXTURESAMEWORDS(game->RANDOMWORDS, seed));
}

// Every refusal, before or after the snapshot, leaves the match bit-identical
// with the plan still open.
TEST(DisruptorCommit, RefusalsAndFailuresChangeNothing) {
  struct Case { const char* what; void (*spoil)(GAMESTATE&, int64_t target); };
  // The rows up to the comment inside the table are refused before a snapshot exists; the later
  // ones fail with the commit under way and need the restore. The plan holds two rounds at 2
  // energy for a bank of 4, so a bank of 3 is already too small.
  const Case cases[] = {
      {"no operations phase", [](GAMESTATE& g, int64_t) { g.PHASE = PHASE_ALLOCATION; }},
      {"plan not open", [](GAMESTATE& g, int64_t) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].OPEN = 0; }},
      {"accuracy 101", [](GAMESTATE& g, int64_t) { g.SHIPS[0].DISRUPTORACCURACY = 101; }},
      {"disruptor not fitted", [](GAMESTATE& g, int64_t) { g.SHIPS[0].CONDITION[DISRUPTORS].INSTALLED = 0; }},
      {"no disruptor bank", [](GAMESTATE& g, int64_t) { g.SHIPS[0].DISRUPTORBANK = -1; }},
      {"shooter beyond the world", [](GAMESTATE& g, int64_t) { g.SHIPS[0].WORLDOBJECT = g.WORLD.COUNT; }},
      {"no rounds assigned",
       [](GAMESTATE& g, int64_t) { FIRECONTROLCANCEL(g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR]); }},
      {"the bank no longer pays for the rounds",
       [](GAMESTATE& g, int64_t) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].DISRUPTORBANK].ALLOCATED = 3; }},
      {"the world changed since the plan opened",
       [](GAMESTATE& g, int64_t) { FIXTUREADDOBJECT(g, WORLDKIND_PLANET, 500, 500, "Late"); }},
      {"a slot with a negative count hides rounds from the energy test",
       [](GAMESTATE& g, int64_t t) {
         // The sum 5 - 3 = 2 would cost 4 and fit the bank, while the five rounds really due would
         // cost 10. A plan with a negative count must be refused, not netted.
         FIRECONTROLRECORD& p = g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR];
         p.ROUNDS[t] = 5;
         p.ROUNDS[t + 1] = -3;
       }},
      // After the snapshot.
      {"the only target is already out of play", [](GAMESTATE& g, int64_t t) { g.WORLD.OBJECTS[t].ACTIVE = 0; }},
      {"a contact class the penalty refuses",
       [](GAMESTATE& g, int64_t t) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].CONTACTCLASS[t] = CONTACT_MASKED; }},
      {"target moved beyond 32767", [](GAMESTATE& g, int64_t t) { g.WORLD.OBJECTS[t].Y = -40000; }},
      {"a splash victim whose damage fails: a projectile slot without a record",
       [](GAMESTATE& g, int64_t t) {
         // Accuracy 100 and no device damage leave a threshold of 10, so rolls 9 to 99 hit. The
         // second planet, 3 from the impact, becomes a projectile without a drone record. Changing
         // it in place keeps the object count, so the plan is not turned away for a changed world.
         g.SHIPS[0].DISRUPTORACCURACY = 100;
         g.SHIPS[0].CONDITION[DISRUPTORS].DAMAGE = 0;
         g.WORLD.OBJECTS[t + 1].KIND = WORLDKIND_PROJECTILE;
         g.WORLD.OBJECTS[t + 1].Y = -97;
       }},
      {"device damage beyond the threshold's range",
       [](GAMESTATE& g, int64_t) {
         // Damage 101 stays below reliability 120, so the device still passes as usable; the
         // threshold calculation, which takes at most 100, is what refuses it.
         g.SHIPS[0].CONDITION[DISRUPTORS].RELIABILITY = 120;
         g.SHIPS[0].CONDITION[DISRUPTORS].DAMAGE = 101;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = disruptorMatch(4);
    const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
    FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 100, "Vega");
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 2, 2}}));
    // Spoiled after the plan is open, so the commit and not the opening has to deal with it. The
    // copy is taken after this step, so the comparison expects the spoiled state back.
    c.spoil(*game, target);
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  auto game = disruptorMatch(4);
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {{target, 2, 2}}));
  const auto before = std::make_unique<GAMESTATE>(*game);
  // Set up after the copy above and in force until the test ends. The match and its plan are
  // sound, so the 0 that follows is due to the guard.
  SNAPSHOTFAILGUARD guard(0);
  EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// The charge is rounds fired times energy per round, formed without leaving
// 64 bits at the top of the range.
TEST(DisruptorCommit, ChargeAtTheTopOfTheEnergyRange) {
  struct Case { const char* what; int64_t energy, rounds, negativeSlot; int64_t fired, left; };
  // Two rounds at 2^62 cost 2^63, one more than INT64_MAX, so a plain product would overflow. In
  // the last row the counts add up to 2 - 1 = 1, whose cost would fit, but the commit still has to
  // refuse.
  const Case cases[] = {
      {"one round of the largest energy", INT64_MAX, 1, 0, 1, 0},
      {"two rounds that the bank cannot pay", INT64_C(1) << 62, 2, 0, 0, INT64_MAX},
      {"two rounds hidden behind a negative slot", INT64_C(1) << 62, 2, -1, 0, INT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = disruptorMatch(2);
    const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
    const int64_t other = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 100, "Vega");
    // Opened empty, with the rounds written in by hand below, so that the extreme values meet the
    // commit's own checks.
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_DISRUPTOR, {}));
    CLONESHIP& ship = game->SHIPS[0];
    ship.DISRUPTORENERGY = c.energy;
    ship.ENERGY.BANKS[ship.DISRUPTORBANK].ALLOCATED = INT64_MAX;
    FIRECONTROLRECORD& plan = ship.FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR];
    plan.ROUNDS[target] = c.rounds;
    plan.CONTACTCLASS[target] = CONTACT_CLEAR;
    plan.ROUNDS[other] = c.negativeSlot;
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEDISRUPTORFIRECONTROL(*game, nullptr), c.fired);
    // A single round priced at INT64_MAX empties the bank to exactly 0, so a charge equal to the
    // whole balance is allowed.
    EXPECT_EQ(disruptorAllocated(*game), c.left);
    if (c.fired == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}
