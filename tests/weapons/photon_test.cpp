#include <gtest/gtest.h>

#include <climits>

#include "support/match_builder.h"
#include "support/wordsearch.h"
#include "weapons/damageroute.h"
#include "weapons/guided_fixture.h"
#include "weapons/photon.h"

static int64_t draw(RANDOMWORDS& w, int64_t bound) {
  int64_t v = 0;
  EXPECT_TRUE(ORIGINALRANDOMNEXTBOUNDED(w, bound, v));
  return v;
}

// Ship 0 (the shooter, acting) at the origin with 8 energy in its photon bank
// (4 rounds at 2 each), accuracy 80 and its photon launcher entry not fitted
// (its damage of 40 must count for nothing); ship 1 at (x, y).
static std::unique_ptr<GAMESTATE> photonDuel(double x, double y) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Lance");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, x, y, "Warden");
  CLONESHIP& s = game->SHIPS[0];
  EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.PHOTONBANK, 8));
  s.PHOTONACCURACY = 80;
  s.PHOTONDAMAGE = 20;
  s.CONDITION[PHOTONTORPEDOES].INSTALLED = 0;
  s.CONDITION[PHOTONTORPEDOES].DAMAGE = 40;
  s.CONDITION[PHOTONTORPEDOES].ROSTERSLOT = -1;  // an unfitted device has no place on the roster
  FIXTUREBEGINOPERATIONS(*game);
  return game;
}

// A drone of ship 1 parked at (x, y) that takes damage point for point.
static int64_t addBuoy(GAMESTATE& game, double x, double y, int64_t strength) {
  return FIXTUREPLACEDRONE(game, x, y, 1, 1, 0, strength, 1, 10);
}

static void planPhoton(GAMESTATE& game, int64_t slot, int rounds, int64_t contactClass) {
  ASSERT_TRUE(GAMEBEGINACTIVEPHOTONFIRECONTROL(game));
  for (int i = 0; i < rounds; ++i)
    ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, slot, WEAPON_PHOTON, contactClass));
}

static int64_t countEffects(const GAMESTATE& game, int64_t kind) {
  int64_t n = 0;
  for (int64_t i = 0; i < game.TACTICALEFFECTS.COUNT; ++i) n += game.TACTICALEFFECTS.EFFECTS[i].KIND == kind;
  return n;
}

TEST(PhotonFire, Calculations) {
  struct Case { const char* what; int64_t accuracy, device, distance, penalty; bool ok; int64_t threshold; };
  const Case thresholds[] = {
      {"worked example: degraded contact at 102", 80, 0, 102, 50, true, 90},
      {"an installed launcher at damage 40 adds 20", 80, 40, 102, 50, true, 110},
      {"clear contact at point blank", 100, 0, 0, 0, true, 0},
      {"penalty 90 and the longest distance", 0, 100, 32767, 90, true, 90 + 50 + 6553 + 100},
      {"accuracy above 100", 101, 0, 0, 0, false, 0},
      {"negative device damage", 50, -1, 0, 0, false, 0},
      {"distance beyond 32767", 50, 0, 32768, 0, false, 0},
      {"a penalty the threshold does not know", 50, 0, 0, 40, false, 0},
  };
  for (const Case& c : thresholds) {
    SCOPED_TRACE(c.what);
    int64_t out = -7;
    EXPECT_EQ(PHOTONCALCULATEMISSTHRESHOLD(c.accuracy, c.device, c.distance, c.penalty, out), c.ok);
    EXPECT_EQ(out, c.threshold);
  }
  // Worked example: threshold 90 hits on rolls 89 to 99.
  int64_t hit = 0;
  ASSERT_TRUE(PHOTONROLLHITS(90, 89, hit));
  EXPECT_EQ(hit, VDTRUE);
  ASSERT_TRUE(PHOTONROLLHITS(90, 88, hit));
  EXPECT_EQ(hit, VDFALSE);
  EXPECT_FALSE(PHOTONROLLHITS(90, 100, hit));

  struct DamageCase { int64_t damage; bool ok; int64_t direct, splash; };
  const DamageCase damages[] = {{20, true, 20, 2}, {7, true, 7, 0}, {8, true, 8, 1}, {1, true, 1, 0},
                                {32767, true, 32767, 4095}, {0, false, 0, 0}, {32768, false, 0, 0}};
  for (const DamageCase& c : damages) {
    SCOPED_TRACE(c.damage);
    int64_t direct = -1, splash = -1;
    EXPECT_EQ(PHOTONCALCULATEDIRECTDAMAGE(c.damage, direct), c.ok);
    EXPECT_EQ(PHOTONCALCULATESPLASHDAMAGE(c.damage, splash), c.ok);
    EXPECT_EQ(direct, c.direct);
    EXPECT_EQ(splash, c.splash);
  }
  int64_t x = 0;
  EXPECT_TRUE(PHOTONCALCULATESCATTERCOORDINATE(32767, 10, x));
  EXPECT_EQ(x, 32767);
  EXPECT_FALSE(PHOTONCALCULATESCATTERCOORDINATE(32767, 11, x));
  EXPECT_FALSE(PHOTONCALCULATESCATTERCOORDINATE(0, 20, x));
}

TEST(PhotonFire, ConditionAllowsFire) {
  struct Case { const char* what; int64_t damage, accuracy, installed, reliability, deviceDamage; bool allows; };
  const Case cases[] = {
      {"no launcher entry fitted does not stop photons", 12, 70, 0, 0, 100, true},
      {"a fitted launcher at its reliability", 12, 70, -1, 90, 90, true},
      {"a fitted launcher past its reliability", 12, 70, -1, 90, 91, false},
      {"a fitted launcher with negative damage", 12, 70, -1, 90, -1, false},
      {"photon damage 1 fires", 1, 70, 0, 0, 0, true},
      {"no photon damage", 0, 70, 0, 0, 0, false},
      {"accuracy above 100", 12, 101, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship;
    ship.PHOTONDAMAGE = c.damage;
    ship.PHOTONACCURACY = c.accuracy;
    ship.CONDITION[PHOTONTORPEDOES] = DEVICECONDITION{c.installed, c.reliability, c.deviceDamage, -1};
    EXPECT_EQ(GAMEPHOTONCONDITIONALLOWSFIRE(ship), c.allows);
  }
}

// What a successful commit leaves besides its effects and damage: the words
// it drew, the rounds charged, the plan closed.
static void settle(GAMESTATE& game, const RANDOMWORDS& words, int64_t rounds) {
  game.RANDOMWORDS = words;
  game.SHIPS[0].ENERGY.BANKS[game.SHIPS[0].PHOTONBANK].ALLOCATED -= rounds * game.SHIPS[0].PHOTONENERGY;
  game.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = 0;
}

TEST(PhotonFire, WorkedThresholdDecidesTheRoll) {
  // Accuracy 80, no launcher, a class-1 contact at 102.5 (rounds to 102):
  // threshold 90, so roll 89 hits and roll 88 misses.
  for (const int64_t roll : {89, 88}) {
    SCOPED_TRACE(roll);
    auto game = photonDuel(102.5, 0);
    planPhoton(*game, 1, 1, CONTACT_BEYOND);
    const RANDOMWORDS seed = FIXTUREWORDSDRAWING(100, roll);
    auto expected = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, &seed), 1);

    RANDOMWORDS words = seed;
    draw(words, 100);
    if (roll == 89) {
      // The hit lands on the target's rounded position with its burst and
      // the full 20 damage; nothing else lies within 20 to be splashed.
      GAMEDAMAGEREPORT report;
      GAMEDAMAGEREPORTSTART(report);
      GAMERECORDTACTICALEFFECT(*expected, GAMEEFFECT_PHOTONSHOT, 0, 1, 0, 102, 0, 0);
      ASSERT_TRUE(GAMERECORDORIGINALBURST(*expected, 0, 1, 20, 102, 0, words));
      ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*expected, 1, 20, words, report, 0));
    } else {
      // The miss scatters x, then y, by draw - 10 around the target, and
      // does no damage.
      const int64_t dx = draw(words, 20) - 10;
      const int64_t dy = draw(words, 20) - 10;
      GAMERECORDTACTICALEFFECT(*expected, GAMEEFFECT_PHOTONSHOT, 0, 1, 0, 102 + dx, dy, 0);
    }
    settle(*expected, words, 1);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
  }
}

TEST(PhotonFire, AnObstacleTakesTheRoundAndSplashesTheTarget) {
  // An asteroid field 90 out on the line to a target 100 out: it is struck
  // (its draw is made though it blocks anyway), the distance is its own, and
  // the target 10 beyond it takes the splash of 2, shown as 5.
  auto game = photonDuel(100, 0);
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 90, 0, "Rock");
  game->TERRAIN[rock].STATE = TERRAINSTATERUBBLE;
  planPhoton(*game, 1, 1, CONTACT_CLEAR);
  // Threshold at the rock: 0 + 0 + 90 / 5 - 80 + 100 = 38.
  const RANDOMWORDS seed = FIXTUREFINDWORDS([](RANDOMWORDS& w) {
    draw(w, 100);
    return draw(w, 100) == 37;
  });
  auto expected = std::make_unique<GAMESTATE>(*game);
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, &seed), 1);

  RANDOMWORDS words = seed;
  draw(words, 100);
  draw(words, 100);
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  GAMERECORDTACTICALEFFECT(*expected, GAMEEFFECT_PHOTONSHOT, 0, rock, 0, 90, 0, 0);
  ASSERT_TRUE(GAMERECORDORIGINALBURST(*expected, 0, rock, 20, 90, 0, words));
  ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*expected, rock, 20, words, report, 0));
  GAMERECORDTACTICALEFFECT(*expected, GAMEEFFECT_BLASTHIT, 0, 1, 5, 100, 0, 0);
  ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*expected, 1, 2, words, report, 0));
  settle(*expected, words, 1);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
}

TEST(PhotonFire, TheSplashMayStrikeTheShooterButNeverAHazard) {
  // Shooter and target 15 apart inside one ion nebula: bonus 30 makes every
  // roll hit, the shooter lies within 20 of the impact point, the nebula at
  // the impact point is never splashed.
  auto game = photonDuel(15, 0);
  const int64_t nebula = FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 15, 0, "Nebula");
  planPhoton(*game, 1, 1, CONTACT_CLEAR);
  const RANDOMWORDS seed = FIXTUREWORDSDRAWING(100, 0);
  auto expected = std::make_unique<GAMESTATE>(*game);
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, &seed), 1);

  RANDOMWORDS words = seed;
  draw(words, 100);
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  GAMERECORDTACTICALEFFECT(*expected, GAMEEFFECT_PHOTONSHOT, 0, 1, 0, 15, 0, 0);
  ASSERT_TRUE(GAMERECORDORIGINALBURST(*expected, 0, 1, 20, 15, 0, words));
  ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*expected, 1, 20, words, report, 0));
  GAMERECORDTACTICALEFFECT(*expected, GAMEEFFECT_BLASTHIT, 0, 0, 5, 0, 0, 0);
  ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*expected, 0, 2, words, report, 0));
  settle(*expected, words, 1);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
  for (int64_t i = 0; i < game->TACTICALEFFECTS.COUNT; ++i) EXPECT_NE(game->TACTICALEFFECTS.EFFECTS[i].TARGET, nebula);
}

TEST(PhotonFire, SplashEffectsAndSplashDamage) {
  struct Case { const char* what; int64_t damage; int64_t shown; int64_t strengthLeft; int64_t dropped; };
  const Case cases[] = {
      {"damage 403 shows a ring of 100 and splashes 50", 403, 100, 50, 0},
      {"damage 404 splashes 50, but its ring of 101 is dropped", 404, -1, 50, 1},
      {"damage 8 splashes 1 with a ring of 2", 8, 2, 99, 0},
      {"damage 7 gives no splash and no splash effect", 7, -1, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = photonDuel(500, 500);
    const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 100, 0, "Rock");
    game->TERRAIN[rock].STATE = TERRAINSTATERUBBLE;
    const int64_t buoy = addBuoy(*game, 105, 0, 100);
    // A wreck out of play within the splash takes nothing and shows nothing.
    const int64_t gone = addBuoy(*game, 95, 0, 100);
    game->WORLD.OBJECTS[gone].ACTIVE = 0;
    game->DRONES[gone].ACTIVE = 0;
    game->SHIPS[0].PHOTONDAMAGE = c.damage;
    game->SHIPS[0].PHOTONACCURACY = 100;
    planPhoton(*game, rock, 1, CONTACT_CLEAR);
    // Threshold 0 + 0 + 20 - 100 + 100 = 20: roll 19 hits.
    const RANDOMWORDS seed = FIXTUREWORDSDRAWING(100, 19);
    EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, &seed), 1);
    EXPECT_EQ(game->DRONES[buoy].STRENGTH, c.strengthLeft);
    EXPECT_EQ(game->DRONES[gone].STRENGTH, 100);
    EXPECT_EQ(countEffects(*game, GAMEEFFECT_BLASTHIT), c.shown < 0 ? 0 : 1);
    for (int64_t i = 0; i < game->TACTICALEFFECTS.COUNT; ++i) {
      const GAMETACTICALEFFECT& e = game->TACTICALEFFECTS.EFFECTS[i];
      if (e.KIND != GAMEEFFECT_BLASTHIT) continue;
      EXPECT_EQ(e.TARGET, buoy);
      EXPECT_EQ(e.VALUE, c.shown);
      EXPECT_EQ(e.X, 105);
    }
    EXPECT_EQ(game->TACTICALEFFECTS.DROPPED, c.dropped);
  }
}

TEST(PhotonFire, AScatterBeyondTheMapFailsTheCommit) {
  // Accuracy 0 against a target at x 32767: threshold 113, every round
  // misses; an x scatter draw of 11 or more would land beyond 32767.
  struct Case { int64_t scatter; int64_t fired; };
  for (const Case c : {Case{10, 1}, Case{11, 0}}) {
    SCOPED_TRACE(c.scatter);
    auto game = photonDuel(32767, 0);
    game->WORLD.OBJECTS[0].X = 32700;
    game->SHIPS[0].PHOTONACCURACY = 0;
    planPhoton(*game, 1, 1, CONTACT_CLEAR);
    const RANDOMWORDS seed = FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
      draw(w, 100);
      return draw(w, 20) == c.scatter;
    });
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, &seed), c.fired);
    if (c.fired == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    } else {
      EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].X, 32767);
    }
  }
}

TEST(PhotonFire, RoundsAtADestroyedTargetAreNotFiredOrCharged) {
  auto game = photonDuel(500, 500);
  const int64_t buoy = addBuoy(*game, 100, 0, 1);
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 300, 0, "Rock");
  game->TERRAIN[rock].STATE = TERRAINSTATERUBBLE;
  game->SHIPS[0].PHOTONACCURACY = 100;
  planPhoton(*game, buoy, 3, CONTACT_CLEAR);
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, rock, WEAPON_PHOTON, CONTACT_CLEAR));
  // Threshold 20 at the buoy: the first round hits on 19 or more and
  // destroys it; the round at the rock counts whatever it rolls.
  const RANDOMWORDS seed = FIXTUREFINDWORDS([](RANDOMWORDS& w) { return draw(w, 100) >= 19; });
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, &seed), 2);
  EXPECT_EQ(game->WORLD.OBJECTS[buoy].ACTIVE, 0);
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].PHOTONBANK].ALLOCATED, 4);
  EXPECT_EQ(countEffects(*game, GAMEEFFECT_PHOTONSHOT), 2);
}

TEST(PhotonFire, TheLargestChargeIsFormedWithoutOverflow) {
  // Two rounds at half the 64-bit range each: the charge is computed checked
  // and is exactly what the bank holds.
  auto game = photonDuel(100, 0);
  CLONESHIP& s = game->SHIPS[0];
  s.PHOTONENERGY = INT64_MAX / 2;
  s.ENERGY.BANKS[s.PHOTONBANK].ALLOCATED = INT64_MAX - 1;
  planPhoton(*game, 1, 2, CONTACT_CLEAR);
  RANDOMWORDS seed;
  ORIGINALRANDOMSEEDWORDS(seed, 99, 7);
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, &seed), 2);
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].PHOTONBANK].ALLOCATED, 0);
}

TEST(PhotonFire, SeedWordsGiveTheSameOutcome) {
  auto first = photonDuel(60, 0);
  planPhoton(*first, 1, 3, CONTACT_CLEAR);
  auto second = std::make_unique<GAMESTATE>(*first);
  auto third = std::make_unique<GAMESTATE>(*first);
  RANDOMWORDS seed;
  ORIGINALRANDOMSEEDWORDS(seed, 1234, 5678);
  const RANDOMWORDS kept = seed;
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*first, &seed), 3);
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*second, &seed), 3);
  EXPECT_TRUE(GAMESTATEEQUAL(*first, *second));
  EXPECT_EQ(seed.LOW, kept.LOW);
  EXPECT_EQ(seed.HIGH, kept.HIGH);
  // Without seed words the match's own words start the draws.
  third->RANDOMWORDS = seed;
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*third, nullptr), 3);
  EXPECT_TRUE(GAMESTATEEQUAL(*first, *third));
}

TEST(PhotonFire, RefusedBeforeAnythingIsCopied) {
  struct Case { const char* what; void (*spoil)(GAMESTATE&); };
  const Case cases[] = {
      {"outside operations", [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }},
      {"the plan is not open", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN = 0; }},
      {"the launcher is damaged past its reliability",
       [](GAMESTATE& g) {
         g.SHIPS[0].CONDITION[PHOTONTORPEDOES].INSTALLED = VDTRUE;
         g.SHIPS[0].CONDITION[PHOTONTORPEDOES].DAMAGE = 91;
       }},
      {"no photon bank", [](GAMESTATE& g) { g.SHIPS[0].PHOTONBANK = -1; }},
      {"too little energy for the rounds assigned",
       [](GAMESTATE& g) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].PHOTONBANK].ALLOCATED = 3; }},
      {"no round assigned", [](GAMESTATE& g) { FIRECONTROLCANCEL(g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON]); }},
      {"the world grew since the plan opened",
       [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_ASTEROIDS, 0, 0, "Rock"); }},
      {"the ship's world slot is outside the world", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = photonDuel(100, 0);
    planPhoton(*game, 1, 2, CONTACT_CLEAR);
    c.spoil(*game);
    const auto before = std::make_unique<GAMESTATE>(*game);
    SNAPSHOTFAILGUARD guard(100);
    EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, nullptr), 0);
    EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(PhotonFire, FailuresWhileFiringRestoreEverything) {
  struct Case { const char* what; int allowSnapshots; void (*spoil)(GAMESTATE&); };
  const Case cases[] = {
      {"no memory for the snapshot", 0, [](GAMESTATE&) {}},
      {"a photon damage above 32767 passes the checks and fails the first round", 100,
       [](GAMESTATE& g) { g.SHIPS[0].PHOTONDAMAGE = 32768; }},
      {"a masked contact recorded with the rounds", 100,
       [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].CONTACTCLASS[1] = CONTACT_MASKED; }},
      {"the only target is already out of play", 100, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].ACTIVE = 0; }},
      {"a target beyond the longest distance", 100, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].X = 40000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = photonDuel(100, 0);
    planPhoton(*game, 1, 2, CONTACT_CLEAR);
    c.spoil(*game);
    const auto before = std::make_unique<GAMESTATE>(*game);
    SNAPSHOTFAILGUARD guard(c.allowSnapshots);
    EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, nullptr), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN, VDTRUE);
  }
}

// The splash goes through the damage route like the hit: a victim whose
// damage fails (a projectile slot that holds no record) fails the round, and
// the commit restores everything.
TEST(PhotonFire, ASplashThatCannotBeDealtFailsTheCommit) {
  auto game = photonDuel(100, 0);
  game->SHIPS[0].PHOTONACCURACY = 100;  // a sure hit: the splash is centred on the target
  game->SHIPS[0].PHOTONDAMAGE = 100;    // and it splashes 50
  FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 104, 0, "Broken");
  planPhoton(*game, 1, 1, CONTACT_CLEAR);
  const auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_EQ(GAMECOMMITACTIVEPHOTONFIRECONTROL(*game, nullptr), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(PhotonFire, SplashRefusals) {
  auto game = photonDuel(100, 0);
  RANDOMWORDS words = game->RANDOMWORDS;
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  const auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMEAPPLYPHOTONSPLASH(*game, 2, 0, 0, 2, 5, words, report, 0));
  EXPECT_FALSE(GAMEAPPLYPHOTONSPLASH(*game, -1, 0, 0, 2, 5, words, report, 0));
  EXPECT_FALSE(GAMEAPPLYPHOTONSPLASH(*game, 1, 0, 0, -1, 5, words, report, 0));
  EXPECT_FALSE(GAMEAPPLYPHOTONSPLASH(*game, 1, 0, 0, 2, -1, words, report, 0));
  EXPECT_TRUE(GAMEAPPLYPHOTONSPLASH(*game, 1, 0, 0, 0, 5, words, report, 0));  // nothing to splash
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}
