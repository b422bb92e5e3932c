/*
 * Covers pulser fire from its arithmetic up to whole commits. The first tests take damage,
 * bearing, distance and line of fire separately; the commit tests then combine them by opening a
 * plan, firing it and comparing the match afterwards. Each round resolves what it strikes, does
 * damage by the range to that object, draws its presentation values and records an effect, and the
 * rounds fired are charged to the pulser bank. Random words run through all of this in a fixed
 * order, so the tests predict them on a copy and compare. A commit that fails must leave the match
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "support/weaponplan.h"
#include "support/wordsearch.h"

TEST(PulserDamage, WorkedExamplesAndLimits) {
  struct Case { const char* what; int64_t base, device, range; bool ok; int64_t damage; };
  const Case cases[] = {
      {"10 at range 95 loses four points to range", 10, 0, 95, true, 6},
      {"half-damaged pulser at range 0", 10, 50, 0, true, 5},
      {"30 percent and range 150 fall below zero", 8, 30, 150, true, 0},
      {"a fully damaged pulser does nothing", 10, 100, 0, true, 0},
      {"range 19 costs nothing", 10, 0, 19, true, 10},
      {"range 20 costs one point", 10, 0, 20, true, 9},
      {"the smallest base fires", 1, 0, 0, true, 1},
      {"range 32767", 2000, 0, 32767, true, 362},
      {"largest base at 50 percent", 42949672, 50, 0, true, 21474836},
      {"an undamaged pulser takes any base", INT64_MAX, 0, 0, true, INT64_MAX},
      {"base one above the 31-bit limit at 50 percent", 42949673, 50, 0, false, 0},
      {"base 0", 0, 0, 0, false, 0},
      {"negative base", -5, 0, 0, false, 0},
      {"device damage -1", 10, -1, 0, false, 0},
      {"device damage 101", 10, 101, 0, false, 0},
      {"range -1", 10, 0, -1, false, 0},
      {"range 32768", 10, 0, 32768, false, 0},
  };
  // Device damage takes its percentage off the base, then each full 20 units of range takes one
  // point, and the result stops at 0. Range 95 costs 4, so 10 becomes 6; range 32767 costs 1638,
  // so 2000 becomes 362. At 50 percent, 42949672 x 50 = 2147483600 still fits in 31 bits while
  // 42949673 x 50 = 2147483650 does not and is refused. An undamaged pulser is not held to that
  // limit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The marker 99 shows that a refusal also writes the output, as 0.
    int64_t out = 99;
    EXPECT_EQ(GAMECALCULATEPULSERDAMAGE(c.base, c.device, c.range, out), c.ok);
    EXPECT_EQ(out, c.damage);
  }
}

TEST(PulserGeometry, BearingsInWholeDegreesAt57Point3) {
  struct Case { const char* what; double dx, dy; bool ok; int64_t bearing; };
  const Case cases[] = {
      {"b east of a", 1, 0, true, 180},
      {"b west of a", -1, 0, true, 0},
      {"b below a", 0, 1, true, 90},
      {"b above a", 0, -1, true, 270},
      {"diagonal", 1, 1, true, 135},
      // 57.29578 would give 325 and 35 here.
      {"57.3 degrees per radian, one side", -16, -11, true, 326},
      {"57.3 degrees per radian, other side", -16, 11, true, 34},
      {"359.73 rounds to 360 and folds to 0", -1, -0.005, true, 0},
      {"359.50 stays 359", -1, -0.009, true, 359},
      {"difference 32767 is allowed", 32767, 0, true, 180},
      {"x difference above 32767", 32767.5, 0, false, 0},
      {"y difference below -32767", 0, -32768, false, 0},
      {"one position", 0, 0, false, 0},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 1, false, 0},
      {"infinite", 1, std::numeric_limits<double>::infinity(), false, 0},
  };
  // The results fit 180 minus atan2(dy, dx) times 57.3, rounded to a whole degree. For (-16, 11)
  // the angle is 145.50, which leaves 34.498 and so 34; the exact factor would leave 34.509 and so
  // 35. A result of 360 becomes 0, which keeps bearings within 0 to 359.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    // The first point is away from the origin, so the limit of 32767 is seen to apply to the
    // difference between the points. Two points at one position have no bearing and are refused.
    EXPECT_EQ(PULSERORIGINALBEARING(WORLDPOSITION{5, 7}, WORLDPOSITION{5 + c.dx, 7 + c.dy}, out), c.ok);
    EXPECT_EQ(out, c.bearing);
  }
}

TEST(PulserGeometry, IntegerDistance) {
  struct Case { const char* what; double x, y; bool ok; int64_t distance; };
  const Case cases[] = {
      {"3-4-5", 3, 4, true, 5},         {"2.5 rounds to even", 2.5, 0, true, 2},
      {"3.5 rounds to even", 3.5, 0, true, 4}, {"zero", 0, 0, true, 0},
      {"32767", 0, 32767, true, 32767}, {"32767.2 is above the limit", 32767.2, 0, false, 0},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, false, 0},
      {"infinite", std::numeric_limits<double>::infinity(), 0, false, 0},
  };
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The limit is tested before
  // rounding: 32767.2 would round to 32767 but is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t out = 99;
    EXPECT_EQ(PULSERINTEGERDISTANCE(WORLDPOSITION{0, 0}, WORLDPOSITION{c.x, c.y}, out), c.ok);
    EXPECT_EQ(out, c.distance);
  }
  // Going through the whole list of kinds means that a kind added to it later is expected not to
  // obstruct until this test says otherwise.
  for (const WORLDKIND kind : WORLDKINDLIST)
    EXPECT_EQ(PULSEROBJECTCANOBSTRUCT(kind),
              kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET || kind == WORLDKIND_NEUTRONSTAR)
        << "kind " << WORLDKINDNUMBER(kind);
}

namespace {
// The case tables fill this by position, so the order of the fields matters.
struct OBSTACLE {
  WORLDKIND kind;
  double x, y;
  bool active;
};
}  // namespace

// Slot 0 the shooter at the origin, slot 1 the target, then the obstacles.
static WORLD lineOfFireWorld(double targetX, double targetY, const OBSTACLE* obstacles, int count) {
  // Obstacle i lands in slot 2 + i. In the tables below, a hit of 1 is therefore the target, 2 the
  // first obstacle and 3 the second.
  WORLD world;
  world.OBJECTS[0] = WORLDOBJECT{VDTRUE, WORLDKIND_SHIP, 0, 0, 0, 0};
  world.OBJECTS[1] = WORLDOBJECT{VDTRUE, WORLDKIND_SHIP, targetX, targetY, 0, 0};
  for (int i = 0; i < count; ++i)
    world.OBJECTS[2 + i] =
        WORLDOBJECT{obstacles[i].active ? VDTRUE : VDFALSE, obstacles[i].kind, obstacles[i].x, obstacles[i].y, 0, 0};
  world.COUNT = 2 + count;
  return world;
}

// The target lies 100 below the shooter (bearing 90); an obstacle at (x, -50)
// is about x off the line. The comments give the lateral offset the resolver
// computes from the whole-degree bearing difference.
TEST(PulserLineOfFire, ObstaclesByKindAndOffset) {
  // Asteroid draws run from 0 to 99, so -1 cannot be mistaken for one.
  constexpr int64_t ANY = -1;
  struct Case {
    const char* what;
    OBSTACLE obstacles[2];
    int count;
    int64_t draw;  // the asteroid draw the words are set up to give, ANY when none matters
    int64_t hit, draws;
  };
  const Case cases[] = {
      {"nothing in the way", {}, 0, ANY, 1, 0},
      {"planet at 4.36 blocks", {{WORLDKIND_PLANET, 4, -50, true}}, 1, ANY, 2, 0},
      {"planet at 4.36 on the other side blocks", {{WORLDKIND_PLANET, -4, -50, true}}, 1, ANY, 2, 0},
      {"planet at 5.23 does not", {{WORLDKIND_PLANET, 5, -50, true}}, 1, ANY, 1, 0},
      {"neutron star at 37.9 blocks", {{WORLDKIND_NEUTRONSTAR, 38, -50, true}}, 1, ANY, 2, 0},
      {"neutron star at 40.27 does not", {{WORLDKIND_NEUTRONSTAR, 40, -50, true}}, 1, ANY, 1, 0},
      {"neutron star at 4.36 blocks", {{WORLDKIND_NEUTRONSTAR, 4, -50, true}}, 1, ANY, 2, 0},
      {"planet 44 degrees off at 4.86 blocks", {{WORLDKIND_PLANET, 4.9, -5.1, true}}, 1, ANY, 2, 0},
      {"planet 45 degrees off at 4.95 is outside the window", {{WORLDKIND_PLANET, 5, -5, true}}, 1, ANY, 1, 0},
      {"planet as far as the target after rounding", {{WORLDKIND_PLANET, 4, -99.6, true}}, 1, ANY, 1, 0},
      {"planet one unit nearer than the target", {{WORLDKIND_PLANET, 4, -99.4, true}}, 1, ANY, 2, 0},
      {"planet beyond the target", {{WORLDKIND_PLANET, 1, -150, true}}, 1, ANY, 1, 0},
      {"inactive planet", {{WORLDKIND_PLANET, 4, -50, false}}, 1, ANY, 1, 0},
      {"a starbase never obstructs", {{WORLDKIND_STARBASE, 0, -50, true}}, 1, ANY, 1, 0},
      {"a projectile never obstructs", {{WORLDKIND_PROJECTILE, 0, -50, true}}, 1, ANY, 1, 0},
      {"nearer of two planets, nearer first", {{WORLDKIND_PLANET, 4, -50, true}, {WORLDKIND_PLANET, 3, -60, true}}, 2, ANY, 2, 0},
      {"nearer of two planets, farther first", {{WORLDKIND_PLANET, 3, -60, true}, {WORLDKIND_PLANET, 4, -50, true}}, 2, ANY, 3, 0},
      {"two planets at one distance keep the lower slot", {{WORLDKIND_PLANET, 4, -50, true}, {WORLDKIND_PLANET, -4, -50, true}}, 2, ANY, 2, 0},
      {"asteroids at 15.2, draw 51 blocks", {{WORLDKIND_ASTEROIDS, 15, -50, true}}, 1, 51, 2, 1},
      {"asteroids at 15.2, draw 99 blocks", {{WORLDKIND_ASTEROIDS, 15, -50, true}}, 1, 99, 2, 1},
      {"asteroids at 15.2, draw 50 passes", {{WORLDKIND_ASTEROIDS, 15, -50, true}}, 1, 50, 1, 1},
      {"asteroids at 15.2, draw 0 passes", {{WORLDKIND_ASTEROIDS, 15, -50, true}}, 1, 0, 1, 1},
      {"asteroids at 18.1, draw 51 blocks", {{WORLDKIND_ASTEROIDS, 18, -50, true}}, 1, 51, 2, 1},
      {"asteroids at 4.36 block on draw 0, and the draw is made", {{WORLDKIND_ASTEROIDS, 4, -50, true}}, 1, 0, 2, 1},
      {"asteroids at 4.36 block on draw 50, and the draw is made", {{WORLDKIND_ASTEROIDS, 4, -50, true}}, 1, 50, 2, 1},
      {"asteroids at 20.2 take no draw", {{WORLDKIND_ASTEROIDS, 20, -50, true}}, 1, 99, 1, 0},
      {"asteroids beyond the target take no draw", {{WORLDKIND_ASTEROIDS, 0, -150, true}}, 1, 99, 1, 0},
      // Only a candidate nearer than the current hit draws, so slot order
      // decides how many draws a line costs.
      {"asteroids behind an earlier planet take no draw", {{WORLDKIND_PLANET, 3, -40, true}, {WORLDKIND_ASTEROIDS, 15, -50, true}}, 2, 99, 2, 0},
      {"asteroids before a nearer planet still draw", {{WORLDKIND_ASTEROIDS, 15, -50, true}, {WORLDKIND_PLANET, 3, -40, true}}, 2, 99, 3, 1},
  };
  // The offset is the rounded distance times the sine of the bearing difference. A planet at (4,
  // -50) is 50 away and 5 degrees off, giving 50 x sin 5 = 4.36, which blocks; at (5, -50) it is 6
  // degrees off, giving 5.23, which does not. Distances are compared after rounding, too: at (4,
  // -99.6) the planet counts as 100 away, no nearer than the target, and at (4, -99.4) as 99,
  // which is nearer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WORLD world = lineOfFireWorld(0, -100, c.obstacles, c.count);
    // For asteroid cases the words are chosen so that the first draw below 100 is the wanted one.
    // In the outer band, at offsets such as 15.2 and 18.1, a draw of 51 or more blocks and 50 or
    // less passes; at 4.36 the asteroids block whatever is drawn.
    const RANDOMWORDS start = c.draw == ANY ? RANDOMWORDS{1234, 77} : FIXTUREWORDSDRAWING(100, c.draw);
    RANDOMWORDS words = start;
    int64_t hit = 99;
    // The target slot comes before the shooter slot in this call.
    ASSERT_TRUE(PULSERRESOLVEIMPACTWORLDOBJECT(world, 1, 0, words, hit));
    EXPECT_EQ(hit, c.hit);
    // Comparing with the start words moved on by the expected number of draws catches a draw too
    // many or too few, even when the hit is right.
    EXPECT_TRUE(FIXTURESAMEWORDS(words, FIXTUREADVANCEDWORDS(start, c.draws)));
  }
}

// The earlier game subtracts bearings without wrapping at 0/360: a target at
// bearing 2 and a planet at bearing 358, four degrees apart on the map, are
// 356 apart for the line of fire.
TEST(PulserLineOfFire, BearingDifferenceDoesNotWrap) {
  int64_t targetBearing = 0, planetBearing = 0, mirroredBearing = 0;
  // The three bearings are checked first, since the cases below mean nothing unless the planet
  // really lies at 358 and its mirror image at 2.
  ASSERT_TRUE(PULSERORIGINALBEARING(WORLDPOSITION{100, -3.5}, WORLDPOSITION{0, 0}, targetBearing));
  ASSERT_TRUE(PULSERORIGINALBEARING(WORLDPOSITION{50, 1.75}, WORLDPOSITION{0, 0}, planetBearing));
  ASSERT_TRUE(PULSERORIGINALBEARING(WORLDPOSITION{50, -1.75}, WORLDPOSITION{0, 0}, mirroredBearing));
  ASSERT_EQ(targetBearing, 2);
  ASSERT_EQ(planetBearing, 358);
  ASSERT_EQ(mirroredBearing, 2);

  struct Case { const char* what; double planetY; int64_t hit; };
  const Case cases[] = {
      {"planet at bearing 358 does not obstruct bearing 2", 1.75, 1},
      {"the same planet on the target's side does", -1.75, 2},
  };
  // A wrapped difference of 4 degrees would put the planet 50 x sin 4 = 3.5 off the line, close
  // enough to block. The plain difference of 356 is outside the 45-degree window, so the round
  // goes on to the target. The mirrored planet differs by 0 and blocks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OBSTACLE planet[] = {{WORLDKIND_PLANET, 50, c.planetY, true}};
    const WORLD world = lineOfFireWorld(100, -3.5, planet, 1);
    RANDOMWORDS words{5, 6};
    int64_t hit = 99;
    ASSERT_TRUE(PULSERRESOLVEIMPACTWORLDOBJECT(world, 1, 0, words, hit));
    EXPECT_EQ(hit, c.hit);
  }
}

TEST(PulserLineOfFire, Refusals) {
  // These asteroids are 15.2 off the line and would cost a draw if the resolver got that far, so
  // unchanged words show that it refused before looking at obstacles.
  const OBSTACLE asteroids[] = {{WORLDKIND_ASTEROIDS, 15, -50, true}};
  const WORLD good = lineOfFireWorld(0, -100, asteroids, 1);
  struct Case { const char* what; int64_t count, target, shooter; bool targetActive, shooterActive; double targetY; };
  const Case cases[] = {
      {"empty world", 0, 1, 0, true, true, -100},
      {"world count above 30", 31, 1, 0, true, true, -100},
      {"target beyond the world", 3, 3, 0, true, true, -100},
      {"negative shooter", 3, 1, -1, true, true, -100},
      {"shooter at itself", 3, 0, 0, true, true, -100},
      {"inactive target", 3, 1, 0, false, true, -100},
      {"inactive shooter", 3, 1, 0, true, false, -100},
      {"target on the shooter", 3, 1, 0, true, true, 0},
      {"target beyond 32767", 3, 1, 0, true, true, -32767.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WORLD world = good;
    world.COUNT = c.count;
    world.OBJECTS[1].ACTIVE = c.targetActive ? VDTRUE : VDFALSE;
    world.OBJECTS[0].ACTIVE = c.shooterActive ? VDTRUE : VDFALSE;
    world.OBJECTS[1].Y = c.targetY;
    RANDOMWORDS words{11, 12};
    int64_t hit = 99;
    EXPECT_FALSE(PULSERRESOLVEIMPACTWORLDOBJECT(world, c.target, c.shooter, words, hit));
    // A refusal sets the hit to -1, because 0 is a valid slot and could be taken for the shooter.
    EXPECT_EQ(hit, -1);
    EXPECT_TRUE(FIXTURESAMEWORDS(words, RANDOMWORDS{11, 12}));
  }
  // A full world of 30 is still one the pulser fires in.
  const OBSTACLE none[] = {{WORLDKIND_PLANET, 900, 900, false}};
  WORLD full = lineOfFireWorld(0, -100, none, 1);
  // The count is raised to the maximum without filling the slots, so the resolver walks over the
  // whole table and must skip the inactive entries.
  full.COUNT = GAMEMAXOBJECTS;
  RANDOMWORDS words{11, 12};
  int64_t hit = 99;
  EXPECT_TRUE(PULSERRESOLVEIMPACTWORLDOBJECT(full, 1, 0, words, hit));
  EXPECT_EQ(hit, 1);
}

TEST(PulserPresentation, ShownValueOffsetsSeedAndBeamDraws) {
  struct Case { const char* what; int64_t damage; bool classB, sound; int64_t firstDraw, draws; };
  const Case cases[] = {
      {"plain round, damage 5, draw 3 shows +2", 5, false, false, 3, 3},
      {"plain round, damage 5, draw 0 shows -1", 5, false, false, 0, 3},
      {"damage 1 and draw 0 shows 0", 1, false, false, 0, 3},
      {"damage 0 shows 0 and still draws", 0, false, false, 3, 3},
      {"class B beam, silent", 7, true, false, 1, 203},
      {"class B beam with the earlier game's sound", 7, true, true, 2, 403},
      {"damage at the top of the range", INT64_MAX, false, false, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first draw, 0 to 3, sets the shown value: damage plus draw minus 1. It is forced here so
    // that both ends, -1 and +2, are reached.
    const RANDOMWORDS start = FIXTUREWORDSDRAWING(4, c.firstDraw);
    // The offsets and the seed follow from the words after the first draw.
    RANDOMWORDS expected = FIXTUREADVANCEDWORDS(start, 1);
    int64_t ox = 0, oy = 0;
    // Each offset is a draw from 0 to 7 minus 3, so it lies between -3 and 4, with x drawn before
    // y.
    ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(expected, 8, ox));
    ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(expected, 8, oy));
    // The seed is taken after three draws and before the beam's own. A class B beam then uses 200
    // more draws, or 400 with the earlier sound, for totals of 203 and 403.
    const int32_t expectedSeed = GAMEPRESENTATIONSEED(expected);

    RANDOMWORDS words = start;
    int64_t shown = -9, offsetX = -9, offsetY = -9;
    int32_t seed = 0;
    ASSERT_TRUE(GAMECONSUMEPULSERPRESENTATIONRANDOM(words, c.damage, c.classB, c.sound, shown, offsetX, offsetY,
                                                    seed));
    int64_t expectedShown = 0;
    // Adding a draw of 3 and taking off 1 would pass the top of 64 bits, so the shown value stays
    // at the maximum. Damage of 0 shows 0 whatever was drawn, but the draws are still made.
    if (c.damage == INT64_MAX) expectedShown = INT64_MAX;
    else if (c.damage > 0) expectedShown = c.damage + c.firstDraw - 1;
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(offsetX, ox - 3);
    EXPECT_EQ(offsetY, oy - 3);
    EXPECT_EQ(seed, expectedSeed);
    EXPECT_TRUE(FIXTURESAMEWORDS(words, FIXTUREADVANCEDWORDS(start, c.draws)));
  }
}

// Ship 0, this game's cruiser, on slot 0 at the origin with `energy` in its
// pulser bank: one energy per round, damage 6, four mounts, device undamaged.
static std::unique_ptr<GAMESTATE> pulserMatch(int64_t energy) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vanguard");
  CLONESHIP& ship = game->SHIPS[0];
  // EXPECT is used because an ASSERT macro cannot stand in a function that returns a value.
  EXPECT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.PULSERBANK, energy));
  return game;
}

// Reads through the ship's bank index, so it must not be called once PULSERBANK has been set out
// of range.
static int64_t pulserAllocated(const GAMESTATE& game) {
  return game.SHIPS[0].ENERGY.BANKS[game.SHIPS[0].PULSERBANK].ALLOCATED;
}

// The presentation draws of one round, as the commit must make them.
struct EXPECTEDROUND {
  int64_t SHOWN, OFFSETX, OFFSETY;
  int32_t SEED;
};
// Moves the caller's words on, so calls made one after another give the rounds in firing order. A
// test must pass the damage each round does at what it strikes, because the shown value depends on
// it.
static EXPECTEDROUND expectedRound(RANDOMWORDS& words, int64_t damage, bool classB, bool sound) {
  EXPECTEDROUND r{};
  EXPECT_TRUE(GAMECONSUMEPULSERPRESENTATIONRANDOM(words, damage, classB, sound, r.SHOWN, r.OFFSETX, r.OFFSETY,
                                                  r.SEED));
  return r;
}

// Two rounds at a planet 100 below (no terrain: it takes no damage and draws
// nothing), so every draw of the commit is a presentation draw.
TEST(PulserCommit, RoundsRecordEffectsChargeAndClose) {
  struct Case { const char* what; int64_t classChar; GAMERULESMODE rulesMode; int64_t kind; bool classB, sound; };
  const Case cases[] = {
      {"this game's shooter", 'V', RULESMODE_OWN, GAMEEFFECT_PULSERROUND, false, false},
      {"class B shooter", SHIPCLASSB, RULESMODE_OWN, GAMEEFFECT_CLASSBPULSERROUND, true, false},
      {"class B shooter with the earlier game's sound", SHIPCLASSB, RULESMODE_EARLIERSOUND, GAMEEFFECT_CLASSBPULSERROUND, true, true},
      {"sound alone changes nothing for others", 'K', RULESMODE_EARLIERSOUND, GAMEEFFECT_PULSERROUND, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = pulserMatch(4);
    const int64_t planet = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
    game->CLASSCHAR[0] = c.classChar;
    game->RULESMODE = c.rulesMode;
    game->RANDOMWORDS = RANDOMWORDS{321, 654};
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{planet, 2, 2}}));

    // This copy is taken before the commit and ends up holding the words that the match should
    // have afterwards.
    RANDOMWORDS words = game->RANDOMWORDS;
    const EXPECTEDROUND first = expectedRound(words, 1, c.classB, c.sound);  // 6 - 100 / 20
    const EXPECTEDROUND second = expectedRound(words, 1, c.classB, c.sound);

    EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 2);
    // Four energy less two rounds at one each.
    EXPECT_EQ(pulserAllocated(*game), 2);
    const FIRECONTROLRECORD& plan = game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER];
    EXPECT_EQ(plan.OPEN, VDFALSE);
    EXPECT_EQ(plan.ROUNDS[planet], 2);  // the counts stay until the plan opens again
    EXPECT_TRUE(FIXTURESAMEWORDS(game->RANDOMWORDS, words));
    ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 2);
    const EXPECTEDROUND* expected[] = {&first, &second};
    // Effects are stored in firing order. Their position is that of the struck object plus the
    // drawn offset, and the seed is kept only for a class B round.
    for (int i = 0; i < 2; ++i) {
      const GAMETACTICALEFFECT& f = game->TACTICALEFFECTS.EFFECTS[i];
      EXPECT_EQ(f.KIND, c.kind);
      EXPECT_EQ(f.SOURCE, 0);
      EXPECT_EQ(f.TARGET, planet);
      EXPECT_EQ(f.VALUE, expected[i]->SHOWN);
      EXPECT_EQ(f.X, expected[i]->OFFSETX);
      EXPECT_EQ(f.Y, -100 + expected[i]->OFFSETY);
      EXPECT_EQ(f.EXTRA, c.classB ? expected[i]->SEED : 0);
    }
  }
}

// What a round strikes, and the damage it does there, decide its effect.
TEST(PulserCommit, RoundStrikesTheObstacle) {
  auto game = pulserMatch(4);
  // The planned target is the planet, but the neutron star stands in the way, so the effect names
  // the star. Damage follows the range to the object struck: the star is 45 away and takes 6 - 2 =
  // 4, where the planet at 100 would have taken 1. Drawing with the wrong damage would give
  // another shown value.
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
  const int64_t star = FIXTUREADDOBJECT(*game, WORLDKIND_NEUTRONSTAR, 20, -40, "Neutron Star");  // 37.9 off
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{target, 1, 2}}));
  RANDOMWORDS words = game->RANDOMWORDS;
  const EXPECTEDROUND round = expectedRound(words, 4, false, false);  // 6 - 45 / 20 at the star
  ASSERT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 1);
  ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 1);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].TARGET, star);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].VALUE, round.SHOWN);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].X, 20 + round.OFFSETX);
}

// A fully damaged pulser that may still fire does no damage, but every round
// is fired, shown as 0 and charged.
TEST(PulserCommit, FullyDamagedPulserStillFiresAndPays) {
  auto game = pulserMatch(4);
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -10, "Tarsis");
  DEVICECONDITION& pulsers = game->SHIPS[0].CONDITION[PULSERS];
  // Damage equal to the reliability may still fire, so raising the reliability to 100 is what lets
  // a wholly damaged pulser through the commit's test.
  pulsers.RELIABILITY = 100;
  pulsers.DAMAGE = 100;
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{target, 3, 2}}));
  EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 3);
  // Three rounds are charged at one energy each, although none did damage.
  EXPECT_EQ(pulserAllocated(*game), 1);
  ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[i].VALUE, 0);
}

// Seed words start the draws on every machine alike and become the match's
// words; the caller's words are only read.
TEST(PulserCommit, SeedWordsGiveTheSameDraws) {
  auto game = pulserMatch(4);
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
  // Class B rounds take 203 draws each instead of 3, so two rounds make a long sequence in which
  // any difference would show.
  game->CLASSCHAR[0] = SHIPCLASSB;
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{target, 2, 2}}));
  // Copied before either commit, so both start from the same open plan.
  auto again = std::make_unique<GAMESTATE>(*game);
  const RANDOMWORDS seed{4242, 999};
  EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, &seed), 2);
  EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*again, &seed), 2);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *again));
  EXPECT_TRUE(FIXTURESAMEWORDS(seed, RANDOMWORDS{4242, 999}));
  // The final words follow from the seed alone; the words the match held before have no influence.
  EXPECT_TRUE(FIXTURESAMEWORDS(game->RANDOMWORDS, FIXTUREADVANCEDWORDS(seed, 2 * 203)));
}

// Every refusal before the snapshot leaves the match bit-identical.
TEST(PulserCommit, RefusalsChangeNothing) {
  struct Case { const char* what; void (*spoil)(GAMESTATE&); };
  const Case cases[] = {
      {"no operations phase", [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }},
      {"plan not open", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN = VDFALSE; }},
      {"no pulser bank", [](GAMESTATE& g) { g.SHIPS[0].PULSERBANK = -1; }},
      {"bank beyond the pool", [](GAMESTATE& g) { g.SHIPS[0].PULSERBANK = g.SHIPS[0].ENERGY.BANKCOUNT; }},
      {"pulser damage beyond its reliability", [](GAMESTATE& g) { g.SHIPS[0].CONDITION[PULSERS].DAMAGE = 91; }},
      {"no rounds assigned", [](GAMESTATE& g) { FIRECONTROLCANCEL(g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER]); }},
      {"energy per round 0", [](GAMESTATE& g) { g.SHIPS[0].PULSERENERGY = 0; }},
      {"too little energy for the rounds", [](GAMESTATE& g) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].PULSERBANK].ALLOCATED = 1; }},
      {"the world changed since the plan opened",
       [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_PLANET, 500, 500, "Late"); }},
      {"shooter without a world object", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = -1; }},
      {"shooter beyond the world", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = g.WORLD.COUNT; }},
      {"a slot with a negative count hides rounds from the energy test",
       [](GAMESTATE& g) {
         // The counts 3 and -2 add up to 1, which the bank of 2 could pay, yet slot 1 alone would
         // fire 3 rounds. Each count therefore has to be checked for itself and not only their
         // sum.
         FIRECONTROLRECORD& p = g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER];
         p.ROUNDS[1] = 3;
         p.ROUNDS[2] = -2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two energy pays exactly for the two rounds planned below, so an unspoiled match would fire
    // and each refusal is due to its own case.
    auto game = pulserMatch(2);
    const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
    FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 100, "Vega");
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{target, 2, 2}}));
    // Runs after the plan was accepted, so it is the commit that has to notice the change.
    c.spoil(*game);
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  // No memory for the snapshot.
  auto game = pulserMatch(2);
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{target, 2, 2}}));
  const auto before = std::make_unique<GAMESTATE>(*game);
  // With an allowance of 0 the snapshot cannot be allocated, and the commit must give up before
  // changing anything. The test's own copy is made before this point, as it would fail too.
  SNAPSHOTFAILGUARD guard(0);
  EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// A failure while firing restores the match, also after earlier rounds went out.
TEST(PulserCommit, FailuresWhileFiringRestoreTheMatch) {
  struct Case { const char* what; double shooterX, targetX, targetY; bool deactivate; };
  const Case cases[] = {
      {"struck object beyond the effect coordinates", 20000, 32763.5, 0, false},
      {"target on the shooter's position", 0, 0, 0, false},
      {"every target already out of play", 0, 0, -100, true},
  };
  // The first two cases pass the commit's opening tests and fail only at the second target. A
  // target on the shooter's position, for example, has no bearing, so its line of fire cannot be
  // resolved. In the last case no target is left to fire at, and a commit without a round fired
  // returns 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = pulserMatch(4);
    game->WORLD.OBJECTS[0].X = c.shooterX;
    // A first target that takes its round before the second one fails.
    const int64_t first = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, c.shooterX, 50, "Vega");
    const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, c.targetX, c.targetY, "Tarsis");
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{first, 1, 2}, {target, 1, 2}}));
    // Targets are taken out of play only after the plan holds their rounds.
    if (c.deactivate) {
      game->WORLD.OBJECTS[first].ACTIVE = VDFALSE;
      game->WORLD.OBJECTS[target].ACTIVE = VDFALSE;
    }
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 0);
    // The first target's round had already left an effect and used draws, so equality requires
    // those to be undone along with any charge.
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

// The charge is rounds fired times energy per round; at the top of the range
// it must be formed without leaving 64 bits.
TEST(PulserCommit, ChargeAtTheTopOfTheEnergyRange) {
  struct Case { const char* what; int64_t energy, allocated, rounds, negativeSlot; int64_t fired, left; };
  const Case cases[] = {
      {"one round of the largest energy", INT64_MAX, INT64_MAX, 1, 0, 1, 0},
      {"two rounds that the bank cannot pay", INT64_C(1) << 62, INT64_MAX, 2, 0, 0, INT64_MAX},
      {"two rounds hidden behind a negative slot", INT64_C(1) << 62, INT64_MAX, 2, -1, 0, INT64_MAX},
  };
  // Two rounds at 2 to the power 62 cost 2 to the power 63, one more than a signed 64-bit number
  // can hold, so the test against the bank must not rely on that product. In the last case the
  // counts 2 and -1 sum to 1, which looks affordable, but the two rounds in the first slot are
  // not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = pulserMatch(2);
    const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
    const int64_t other = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 100, "Vega");
    // The plan is opened empty and its counts are written by hand, so that the commit is the code
    // that meets these extreme values.
    ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {}));
    CLONESHIP& ship = game->SHIPS[0];
    ship.PULSERENERGY = c.energy;
    ship.ENERGY.BANKS[ship.PULSERBANK].ALLOCATED = c.allocated;
    FIRECONTROLRECORD& plan = ship.FIRECONTROL[FIRECONTROLPLAN_PULSER];
    plan.ROUNDS[target] = c.rounds;
    plan.CONTACTCLASS[target] = CONTACT_CLEAR;
    plan.ROUNDS[other] = c.negativeSlot;
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), c.fired);
    EXPECT_EQ(pulserAllocated(*game), c.left);
    // Only a refusal must leave the match unchanged; the single round that is paid for empties the
    // bank and alters the state.
    if (c.fired == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}

// Three rounds at a drone that the first round destroys: one round is fired
// and paid for.
TEST(PulserCommit, DestroyedTargetTakesNoMoreRounds) {
  auto game = pulserMatch(4);
  const int64_t drone = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 0, -50, "Drone");
  game->CLASSCHAR[drone] = 'V';
  // Strength 1 means that the first hit destroys the drone: at range 50 the round does 6 - 2 = 4.
  // An owner of -1 is accepted by a restore, though a launch would refuse it.
  ASSERT_TRUE(DRONEPROJECTILERESTORE(game->DRONES[drone], -1, 0, drone, 1, 1, 1, 0, 10));
  const int64_t planet = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 100, "Tarsis");
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{drone, 3, 2}}));
  EXPECT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 1);
  // Only the round fired is charged, so 4 becomes 3 although three rounds were assigned.
  EXPECT_EQ(pulserAllocated(*game), 3);
  EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE, VDFALSE);
  EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 1);
  EXPECT_EQ(game->WORLD.OBJECTS[planet].ACTIVE, VDTRUE);
}

// Every round resolves its line again: the first of two rounds erodes away
// the rubble it strikes, and the second passes on to the target.
TEST(PulserCommit, EachRoundResolvesItsLineAgain) {
  auto game = pulserMatch(4);
  const int64_t target = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, -100, "Tarsis");
  // This close to the line the asteroids block on any draw, so the first round strikes them
  // whatever the match's random words are.
  const int64_t rubble = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 4, -50, "Debris");  // 4.36 off
  TERRAINDAMAGEINITIALIZE(game->TERRAIN[rubble], WORLDKIND_ASTEROIDS);
  game->TERRAIN[rubble].EROSION = 94;  // one more point erodes it away
  ASSERT_TRUE(FIXTUREOPENWEAPONPLAN(*game, WEAPON_PULSER, {{target, 2, 2}}));
  ASSERT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*game, nullptr), 2);
  ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 2);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].TARGET, rubble);
  // Had the line been resolved once for both rounds, this effect would name the rubble as well.
  // The eroded object is inactive by now and the resolver passes over it.
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[1].TARGET, target);
  EXPECT_EQ(game->WORLD.OBJECTS[rubble].ACTIVE, VDFALSE);
}
