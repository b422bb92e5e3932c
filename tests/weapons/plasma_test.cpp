/*
 * Checks how plasma torpedoes are paid for, launched, flown and damaged inside a whole match
 * state. A launch test opens a fire control plan, assigns rounds to target slots, sometimes alters
 * the match, and then commits the plan. The commit turns rounds into world objects with a plasma
 * record at the same slot index, and a failed commit must leave the match as it was. Flight tests
 * place a torpedo directly and call the advance function move by move. Random words are shared by
 * the whole match, so several tests also count the draws taken.
 */
#include <gtest/gtest.h>

#include "weapons/damageroute.h"
#include "weapons/guided_fixture.h"

// Opens the plan before assigning rounds to it. World objects must be added before this call,
// because a commit refuses a world that grew after the plan opened. The ASSERT macros leave only
// this helper when they fail, so the calling test carries on.
static void planTorpedoes(GAMESTATE& game, int64_t slot, int rounds) {
  ASSERT_TRUE(GAMEBEGINACTIVEPLASMAFIRECONTROL(game));
  for (int i = 0; i < rounds; ++i)
    ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, slot, WEAPON_PLASMA, CONTACT_CLEAR));
}

// The bank is found through the ship's own index, so this may only be called while PLASMABANK
// names a real bank, not after it was set to -1.
static int64_t plasmaEnergy(const GAMESTATE& game) {
  return game.SHIPS[0].ENERGY.BANKS[game.SHIPS[0].PLASMABANK].ALLOCATED;
}

TEST(PlasmaLaunch, EachTorpedoPaysAsItGoes) {
  auto game = FIXTUREGUIDEDDUEL();
  planTorpedoes(*game, 1, 2);
  // The draws are made on a copy, leaving the match's own words untouched until the commit. Each
  // torpedo takes two draws from 0 to 10, first x and then y, so two torpedoes take four.
  RANDOMWORDS words = game->RANDOMWORDS;
  int64_t draws[4] = {};
  for (int64_t& d : draws) ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(words, 11, d));

  // The commit returns the number launched. Two torpedoes at 2 energy each bring the bank from 10
  // to 6.
  EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*game), 2);
  EXPECT_EQ(plasmaEnergy(*game), 6);
  EXPECT_EQ(game->SHIPS[0].PLASMASLAUNCHED, 2);
  EXPECT_EQ(game->SHIPS[0].PLASMASTOCK, 3);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PLASMA].OPEN, 0);
  for (int64_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    // The duel fills slots 0 and 1, so the torpedoes take 2 and 3.
    const int64_t slot = 2 + n;
    const PLASMAPROJECTILERECORD& p = game->PLASMAS[slot];
    EXPECT_EQ(p.ACTIVE, VDTRUE);
    EXPECT_EQ(p.OWNER, 0);
    EXPECT_EQ(p.TARGET, 1);
    EXPECT_EQ(p.SLOT, slot);
    EXPECT_EQ(p.DAMAGE, 10);
    EXPECT_EQ(p.STRENGTH, 4);
    EXPECT_EQ(p.SPEED, 10);
    EXPECT_EQ(p.RANGE, 400);
    // Drone and plasma records are both indexed by world slot, so a slot holding a torpedo must
    // not have a live drone record as well.
    EXPECT_EQ(game->DRONES[slot].ACTIVE, 0);
    // The launch point is the ship's coordinate plus 5 minus the draw. For a ship at 100, a draw
    // of 0 gives 105 and a draw of 10 gives 95.
    EXPECT_EQ(game->WORLD.OBJECTS[slot].X, 105.0 - static_cast<double>(draws[2 * n]));
    EXPECT_EQ(game->WORLD.OBJECTS[slot].Y, 105.0 - static_cast<double>(draws[2 * n + 1]));
    EXPECT_EQ(game->OBJECTNAME[slot].VIEW(), "Plasma Torpedo");
    EXPECT_EQ(game->TEAM[slot], 0);
  }
  // Equal words show that the commit made exactly the four draws predicted above and no others.
  EXPECT_EQ(game->RANDOMWORDS.LOW, words.LOW);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, words.HIGH);
}

TEST(PlasmaLaunch, AnInactiveTargetIsPassedOver) {
  auto game = FIXTUREGUIDEDDUEL();
  // The rock takes slot 2 before the plan opens, so the torpedoes land in slots 3 and 4 and the
  // world count ends at 5.
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 200, 200, "Rock");
  ASSERT_TRUE(GAMEBEGINACTIVEPLASMAFIRECONTROL(*game));
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 1, WEAPON_PLASMA, CONTACT_CLEAR));
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, rock, WEAPON_PLASMA, CONTACT_CLEAR));
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, rock, WEAPON_PLASMA, CONTACT_CLEAR));
  game->WORLD.OBJECTS[1].ACTIVE = 0;  // the first target is gone; the rock remains
  EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*game), 2);
  EXPECT_EQ(game->PLASMAS[3].TARGET, rock);
  EXPECT_EQ(game->PLASMAS[4].TARGET, rock);
  EXPECT_EQ(game->WORLD.COUNT, 5);
  EXPECT_EQ(plasmaEnergy(*game), 6);  // the skipped torpedo cost nothing
  EXPECT_EQ(game->SHIPS[0].PLASMASTOCK, 3);

  // With every target gone nothing is launched, and that fails.
  auto lone = FIXTUREGUIDEDDUEL();
  planTorpedoes(*lone, 1, 2);
  lone->WORLD.OBJECTS[1].ACTIVE = 0;
  const auto before = std::make_unique<GAMESTATE>(*lone);
  EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*lone), 0);
  // The unchanged state also covers the plan, which a successful commit would have closed.
  EXPECT_TRUE(GAMESTATEEQUAL(*lone, *before));
}

TEST(PlasmaLaunch, EveryShipNeedsAClearContact) {
  for (const bool robot : {false, true}) {
    SCOPED_TRACE(robot ? "robot" : "human");
    auto game = FIXTUREGUIDEDDUEL();
    game->SHIPS[0].ROBOT = robot ? VDTRUE : VDFALSE;
    planTorpedoes(*game, 1, 1);
    // The contact is lowered after the round was accepted, so the refusal must come from the
    // commit's own test of the contact class. Robot ships get no exemption.
    game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PLASMA].CONTACTCLASS[1] = CONTACT_DEGRADED;
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*game), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(PlasmaLaunch, AFailureLaterGivesBackTheEnergyAlreadySpent) {
  // The first torpedo takes slot 28 and pays; the second finds no slot.
  auto game = FIXTUREGUIDEDDUEL();
  while (game->WORLD.COUNT < 28) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 900, 900, "Rock");
  planTorpedoes(*game, 1, 2);
  const auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*game), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  // The first torpedo's 2 energy would leave 8; a bank of 10 shows that the payment was undone
  // along with the launch.
  EXPECT_EQ(plasmaEnergy(*game), 10);
}

TEST(PlasmaLaunch, RefusedBeforeAnythingIsCopied) {
  // The lambdas capture nothing, which lets them convert to plain function pointers; whatever a
  // case needs must be reached through the match it is given.
  struct Case { const char* what; void (*spoil)(GAMESTATE&); };
  const Case cases[] = {
      {"the plan is not open", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PLASMA].OPEN = 0; }},
      {"the projectors are not fitted", [](GAMESTATE& g) { g.SHIPS[0].CONDITION[PLASMATORPEDOES].INSTALLED = 0; }},
      {"the projectors are damaged past their reliability",
       [](GAMESTATE& g) { g.SHIPS[0].CONDITION[PLASMATORPEDOES].DAMAGE = 91; }},
      {"no plasma bank", [](GAMESTATE& g) { g.SHIPS[0].PLASMABANK = -1; }},
      {"too little energy for the torpedoes assigned",
       [](GAMESTATE& g) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].PLASMABANK].ALLOCATED = 3; }},
      {"the world grew since the plan opened",
       [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_ASTEROIDS, 0, 0, "Rock"); }},
      {"the ship's world slot is outside the world", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = 2; }},
      {"a negative torpedo damage", [](GAMESTATE& g) { g.SHIPS[0].PLASMADAMAGE = -1; }},
      {"no torpedo strength", [](GAMESTATE& g) { g.SHIPS[0].PLASMASTRENGTH = 0; }},
      {"no torpedo speed", [](GAMESTATE& g) { g.SHIPS[0].PLASMASPEED = 0; }},
      {"no torpedo range", [](GAMESTATE& g) { g.SHIPS[0].PLASMARANGE = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    planTorpedoes(*game, 1, 2);
    // Spoiling comes after planning, so the plan is built from valid values and only the commit
    // can object. For instance, 3 energy is one short of the 4 that two torpedoes cost, and world
    // slot 2 is the first one past a world of two objects.
    c.spoil(*game);
    const auto before = std::make_unique<GAMESTATE>(*game);
    // The guard is set up after the test's own copy, so that copy is not counted. A count of 0
    // then shows that the commit refused before it allocated its snapshot.
    SNAPSHOTFAILGUARD guard(100);
    EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*game), 0);
    EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

// The other side of each refusal above: the last value that still launches.
TEST(PlasmaLaunch, TheLastValuesThatStillLaunch) {
  struct Case { const char* what; void (*change)(GAMESTATE&); };
  const Case cases[] = {
      {"projectors damaged exactly to their reliability",
       [](GAMESTATE& g) { g.SHIPS[0].CONDITION[PLASMATORPEDOES].DAMAGE = g.SHIPS[0].CONDITION[PLASMATORPEDOES].RELIABILITY; }},
      {"a torpedo damage of 0", [](GAMESTATE& g) { g.SHIPS[0].PLASMADAMAGE = 0; }},
      {"a torpedo strength of 1", [](GAMESTATE& g) { g.SHIPS[0].PLASMASTRENGTH = 1; }},
      {"a torpedo speed of 1", [](GAMESTATE& g) { g.SHIPS[0].PLASMASPEED = 1; }},
      {"a torpedo range of 1", [](GAMESTATE& g) { g.SHIPS[0].PLASMARANGE = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    planTorpedoes(*game, 1, 2);
    // Each change sits exactly on a limit: one step further, such as a strength of 0 or damage
    // above reliability, is refused in the test before this one.
    c.change(*game);
    EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*game), 2);
    EXPECT_EQ(game->PLASMAS[2].ACTIVE, VDTRUE);
  }
}

TEST(PlasmaLaunch, ASpeedAboveTenFailsInsideTheLaunch) {
  auto game = FIXTUREGUIDEDDUEL();
  planTorpedoes(*game, 1, 1);
  // The commit's early tests only turn away speeds below 1, while the projectile record accepts 1
  // to 10. A speed of 11 therefore gets as far as the snapshot, and the match has to be restored
  // from it.
  game->SHIPS[0].PLASMASPEED = 11;
  const auto before = std::make_unique<GAMESTATE>(*game);
  SNAPSHOTFAILGUARD guard(100);
  EXPECT_EQ(GAMECOMMITACTIVEPLASMAFIRECONTROL(*game), 0);
  EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 1);  // past the preconditions, refused by the record
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(PlasmaFlight, DamageDecaysAsTheTorpedoFlies) {
  struct Case {
    const char* what;
    int64_t damage;
    double distance;
    int64_t arrivesOn;
    // Only the first arrivesOn - 1 entries are read, since the arriving move does not change the
    // damage.
    int64_t carried[8];  // damage after each flying move
    int64_t dealt;
  };
  const Case cases[] = {
      {"damage 10 at 300: arrives on its eighth move and deals 1", 10, 300, 8, {8, 6, 4, 2, 0, 1, 1}, 1},
      {"damage 10 at 230: arrives on its sixth move and deals 0", 10, 230, 6, {8, 6, 4, 2, 0}, 0},
      {"damage 9 at 230 carries 7, 5, 3, 1, 1", 9, 230, 6, {7, 5, 3, 1, 1}, 1},
      {"damage 0 arriving on its first move deals 0", 0, 30, 1, {}, 0},
      {"damage 0 after one flying move deals 1", 0, 70, 2, {1}, 1},
  };
  // A move covers 40 units. From 300 away, seven moves cover 280 and the eighth covers the last
  // 20. Each flying move takes 2 off the damage, and a result below zero becomes 1, so 10 runs 8,
  // 6, 4, 2, 0, 1, 1 and the buoy loses 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    // A buoy of ship 1 at (300, 300) takes the torpedo's damage point for point.
    const int64_t buoy = FIXTUREPLACEDRONE(*game, 300, 300, 1, 1, 0, 100, 1, 10);
    const int64_t torpedo = FIXTUREPLACEPLASMA(*game, 300 - c.distance, 300, 0, buoy, c.damage, 4, 10, 400, 0);
    for (int64_t move = 1; move <= c.arrivesOn; ++move) {
      SCOPED_TRACE(move);
      ASSERT_TRUE(GAMEADVANCEPLASMAPROJECTILES(*game, torpedo));
      if (move < c.arrivesOn) {
        ASSERT_EQ(game->PLASMAS[torpedo].ACTIVE, VDTRUE);
        EXPECT_EQ(game->PLASMAS[torpedo].DAMAGE, c.carried[move - 1]);
      }
    }
    // Arrival has to clear both the world object and the plasma record.
    EXPECT_EQ(game->WORLD.OBJECTS[torpedo].ACTIVE, 0);
    EXPECT_EQ(game->PLASMAS[torpedo].ACTIVE, 0);
    EXPECT_EQ(game->DRONES[buoy].STRENGTH, 100 - c.dealt);
  }
}

TEST(PlasmaFlight, FlightRulesAreTheDrones) {
  // Speed 2 moves in sub-turns 4 and 9 only; a lost target makes the torpedo
  // vanish without a draw; outside operations nothing moves.
  auto game = FIXTUREGUIDEDDUEL();
  const int64_t torpedo = FIXTUREPLACEPLASMA(*game, 100, 300, 0, 1, 10, 4, 2, 400, 0);
  game->SUBTURN = 3;
  ASSERT_TRUE(GAMEADVANCEPLASMAPROJECTILES(*game, -1));
  EXPECT_EQ(game->PLASMAS[torpedo].FLOWN, 0);
  game->SUBTURN = 4;
  ASSERT_TRUE(GAMEADVANCEPLASMAPROJECTILES(*game, -1));
  EXPECT_EQ(game->PLASMAS[torpedo].FLOWN, 40);
  EXPECT_EQ(game->PLASMAS[torpedo].DAMAGE, 8);

  // The phase is changed on a copy, so the original match can go on flying the torpedo below.
  auto refused = std::make_unique<GAMESTATE>(*game);
  refused->PHASE = PHASE_ALLOCATION;
  const auto before = std::make_unique<GAMESTATE>(*refused);
  EXPECT_FALSE(GAMEADVANCEPLASMAPROJECTILES(*refused, -1));
  EXPECT_FALSE(GAMEADVANCEPLASMAPROJECTILES(*game, 30));
  EXPECT_TRUE(GAMESTATEEQUAL(*refused, *before));

  // Sub-turn 9 is one in which speed 2 moves, so the torpedo vanishes because its target is gone
  // and not because it was waiting.
  game->WORLD.OBJECTS[1].ACTIVE = 0;
  game->SUBTURN = 9;
  const RANDOMWORDS words = game->RANDOMWORDS;
  ASSERT_TRUE(GAMEADVANCEPLASMAPROJECTILES(*game, -1));
  EXPECT_EQ(game->WORLD.OBJECTS[torpedo].ACTIVE, 0);
  EXPECT_EQ(game->PLASMAS[torpedo].ACTIVE, 0);
  EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 0);
  EXPECT_EQ(game->RANDOMWORDS.LOW, words.LOW);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, words.HIGH);
}

TEST(PlasmaDamage, ClassBHalves) {
  for (const int64_t ownerClass : {SHIPCLASSB, int64_t{'V'}}) {
    SCOPED_TRACE(ownerClass);
    auto game = FIXTUREGUIDEDDUEL();
    game->SHIPS[1].CLASSCHAR = ownerClass;
    const int64_t torpedo = FIXTUREPLACEPLASMA(*game, 200, 300, 1, 0, 10, 10, 5, 200);
    RANDOMWORDS words = game->RANDOMWORDS;
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*game, torpedo, 7, words, report, 0));
    // The hit of 7 is odd to show the rounding: for a class B owner it is halved to 3, leaving 10
    // - 3 = 7, and for others all 7 count, leaving 3.
    EXPECT_EQ(game->PLASMAS[torpedo].STRENGTH, ownerClass == SHIPCLASSB ? 7 : 3);
  }
}
