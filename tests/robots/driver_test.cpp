/*
 * Robot ships choose targets, share out weapon rounds and fire in these tests, which run from the
 * rules that only count rounds to the complete weapon runs. Most tests build a scene, change it
 * through a row's setup function, call BEGIN so that ship 0 is acting, and then compare a returned
 * count with what the plans, banks or guided records hold. A scene owns its whole match, so
 * nothing carries over between rows. Refused calls are compared with a copy of the match taken
 * beforehand, which shows that a refusal changes nothing. The expected numbers rest on the
 * positions and ship order set in fourShips, so a change there shifts many tables at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "robots/driver_fixture.h"
#include "support/wordsearch.h"

// Robot 0 at the origin on team 0, hostile ships 1 and 2 on team 1 at
// (100, 0) and (0, 200), and a friend, ship 3, at (-100, 0).
static DRIVERSCENE fourShips() {
  // The order of these calls fixes the ship indexes 0 to 3 which the tables below use as plain
  // numbers, and it makes 4 the first index past the last ship in the tests of bad arguments.
  DRIVERSCENE scene;
  scene.ADDSHIP(0, 0, 0, true);
  scene.ADDSHIP(1, 100, 0, false);
  scene.ADDSHIP(1, 0, 200, false);
  scene.ADDSHIP(0, -100, 0, false);
  return scene;
}

TEST(RobotWeaponTargets, LastHostileShipWithDamagedDeflectors) {
  // Differs from -1, which the search returns for a ship or class it cannot use, so the checks can
  // tell "no damaged target" from "the question was refused".
  constexpr int64_t FALLBACK = 17;
  struct Case {
    const char* what;
    std::function<void(DRIVERSCENE&)> setup;
    int64_t ship;  // whose world slot is found, -1 for the fallback
  };
  // The threshold is strict: damage of 51 marks a ship and 50 does not. The refusing rows below
  // use 90, far past the threshold, so that only the property named in the row can be what rules
  // the ship out.
  const Case cases[] = {
      {"none damaged: the fallback", [](DRIVERSCENE&) {}, -1},
      {"51 marks a target", [](DRIVERSCENE& s) { s.DAMAGEDEFLECTORS(1, 51); }, 1},
      {"50 does not", [](DRIVERSCENE& s) { s.DAMAGEDEFLECTORS(1, 50); }, -1},
      {"the last by world slot wins",
       [](DRIVERSCENE& s) {
         // The earlier ship has the heavier damage, 90 against 60, yet ship 2 is expected.
         // Position in the world decides, not how badly the deflectors are hurt.
         s.DAMAGEDEFLECTORS(1, 90);
         s.DAMAGEDEFLECTORS(2, 60);
       },
       2},
      {"a friend does not count", [](DRIVERSCENE& s) { s.DAMAGEDEFLECTORS(3, 90); }, -1},
      {"the robot's own deflectors do not count", [](DRIVERSCENE& s) { s.DAMAGEDEFLECTORS(0, 90); }, -1},
      {"unfitted deflectors do not count",
       [](DRIVERSCENE& s) {
         // The damage of 90 stays on the record when INSTALLED is cleared, so the search has to
         // look at both fields. Reading the damage alone would return ship 1.
         s.DAMAGEDEFLECTORS(1, 90);
         s.game->SHIPS[1].CONDITION[DEFLECTORS].INSTALLED = 0;
       },
       -1},
      {"a concealed ship is not attacked under this game's rules",
       [](DRIVERSCENE& s) {
         s.DAMAGEDEFLECTORS(1, 90);
         s.game->SHIPS[1].CONCEALED = VDTRUE;
       },
       -1},
      {"a ship out of play does not count",
       [](DRIVERSCENE& s) {
         // Only the world object is switched off; the ship record and its damage remain. The
         // search must therefore check the world slot as well as the ship.
         s.DAMAGEDEFLECTORS(1, 90);
         s.game->WORLD.OBJECTS[s.SLOT(1)].ACTIVE = 0;
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    c.setup(scene);
    // BEGIN comes after the setup, so operations start from the ships as the row has left them.
    scene.BEGIN();
    const int64_t want = c.ship < 0 ? FALLBACK : scene.SLOT(c.ship);
    EXPECT_EQ(GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(*scene.game, 0, FALLBACK), want);
  }

  // Ship indexes just outside 0 to 3 give -1 and not the fallback, so a caller must not read every
  // negative answer as a lack of damaged ships.
  DRIVERSCENE scene = fourShips();
  scene.BEGIN();
  EXPECT_EQ(GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(*scene.game, -1, FALLBACK), -1);
  EXPECT_EQ(GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(*scene.game, 4, FALLBACK), -1);
  // Seen from ship 1, ship 0 is a target like any other.
  DRIVERSCENE fromOne = fourShips();
  // Ship 1 is not a robot here and ship 0 is the one acting, yet the search answers. It depends on
  // which side the given ship is on, not on its ROBOT flag or its turn.
  fromOne.DAMAGEDEFLECTORS(0, 90);
  fromOne.BEGIN();
  EXPECT_EQ(GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(*fromOne.game, 1, FALLBACK), fromOne.SLOT(0));

  // An earlier-game robot reads the class table and attacks concealed ships.
  DRIVERSCENE earlier;
  // ADDEARLIERSHIP puts every ship on team 0, so hostility here can come only from the class
  // letters. Ships 1 and 2 both carry damage of 60, and ship 2 would win as the later slot if R
  // counted as hostile to K. The answer, ship 1, thus shows two things: the class table is read,
  // and concealment does not protect a ship under these rules.
  earlier.ADDEARLIERSHIP('K', 0, 0, true);
  earlier.ADDEARLIERSHIP('F', 100, 0, false);
  earlier.ADDEARLIERSHIP('R', 0, 100, false);  // friendly to K
  earlier.DAMAGEDEFLECTORS(1, 60);
  earlier.DAMAGEDEFLECTORS(2, 60);
  earlier.game->SHIPS[1].CONCEALED = VDTRUE;
  earlier.BEGIN();
  EXPECT_EQ(GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(*earlier.game, 0, FALLBACK), earlier.SLOT(1));
  // Cut down to eight bits, 'K' + 256 would be 'K' again (75 + 256 = 331, and 331 - 256 = 75). The
  // expected -1 requires the whole value to be checked before the class table is used.
  earlier.game->SHIPS[0].CLASSCHAR = 'K' + 256;
  EXPECT_EQ(GAMEFINDLASTHOSTILEROBOTDAMAGEDDEFLECTORTARGET(*earlier.game, 0, FALLBACK), -1);
}

TEST(RobotWeaponTargets, SecondaryRoundsByRoundsAvailable) {
  struct Case { int64_t available, rounds; };
  // From 2 to 5 rounds the second target gets half, rounded down: 3 gives 1 and 5 gives 2. With
  // fewer than 2 there is nothing to split, and from 6 upward the share drops to 0 instead of
  // growing. A negative count is treated like an empty one.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 0}, {7, 0}, {-2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available);
    DRIVERSCENE scene = fourShips();
    scene.BEGIN();
    // Neither a world slot nor -1, so the check below fails if the function leaves the output
    // unwritten. The candidate must be reported even in the rows that grant 0 rounds.
    int64_t secondary = -2;
    EXPECT_EQ(GAMEROBOTSECONDARYTARGETROUNDS(*scene.game, 0, scene.SLOT(0), scene.SLOT(1), 100, c.available, -1,
                                             secondary),
              c.rounds);
    EXPECT_EQ(secondary, scene.SLOT(1)) << "with no damaged deflectors the primary is the candidate";
  }
}

TEST(RobotWeaponTargets, SecondaryRoundsByDistanceAndLine) {
  struct Case {
    const char* what;
    std::function<void(DRIVERSCENE&)> setup;
    // Passed to the function as it stands. The first three rows leave ship 1 at 100 and alter only
    // this argument, so the rule of 40 is seen to follow the distance the caller gives and not one
    // measured again.
    double primaryDistance;
    // A limit of -1 means no limit: the rows with -1 still grant a round at 100 and at 750. A
    // limit of 300 includes 300 itself and refuses 301.
    int64_t limit, rounds, secondaryShip;
  };
  const auto none = [](DRIVERSCENE&) {};
  // Three rounds are available in every row, so a target that passes gets 3 / 2 = 1. The
  // boundaries 750 and 300 are inclusive, while the primary must be strictly beyond 40. NAN
  // compares false with 40 both ways, and the expected 0 settles that such a distance counts as
  // not beyond it.
  const Case cases[] = {
      {"a primary at 40 takes no secondary rule", none, 40, -1, 0, 1},
      {"a primary just beyond 40 does", none, 40.5, -1, 1, 1},
      {"a primary distance that is no number does not", none, NAN, -1, 0, 1},
      {"a candidate beyond the sensor radius",
       [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(1)].X = 751; }, 751, -1, 0, 1},
      {"a candidate on the sensor radius", [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(1)].X = 750; }, 750,
       -1, 1, 1},
      {"a candidate beyond the limit", [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(1)].X = 301; }, 301, 300,
       0, 1},
      {"a candidate on the limit", [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(1)].X = 300; }, 300, 300, 1, 1},
      {"a planet in the line", [](DRIVERSCENE& s) { s.ADDOBJECT(WORLDKIND_PLANET, 50, 0); }, 100, -1, 0, 1},
      {"a damaged hostile ship is the candidate", [](DRIVERSCENE& s) { s.DAMAGEDEFLECTORS(2, 60); }, 100, -1, 1, 2},
      {"a damaged candidate behind a planet",
       [](DRIVERSCENE& s) {
         // Ship 2 stands at (0, 200), so a planet at (0, 100) is halfway along its line while the
         // line to ship 1 stays open. The 0 rounds show that the line is tested toward the
         // candidate and not the primary; the candidate is still reported.
         s.DAMAGEDEFLECTORS(2, 60);
         s.ADDOBJECT(WORLDKIND_PLANET, 0, 100);
       },
       100, -1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    c.setup(scene);
    scene.BEGIN();
    int64_t secondary = -2;
    EXPECT_EQ(GAMEROBOTSECONDARYTARGETROUNDS(*scene.game, 0, scene.SLOT(0), scene.SLOT(1), c.primaryDistance, 3,
                                             c.limit, secondary),
              c.rounds);
    EXPECT_EQ(secondary, scene.SLOT(c.secondaryShip));
  }
}

// An asteroid field 10 off the line is looked at with one draw from the
// match's words, which stays drawn whether the field blocks or not.
TEST(RobotWeaponTargets, TheClearLineDrawsFromTheMatchWords) {
  struct Case { const char* what; int64_t draw, rounds; };
  const Case cases[] = {{"a draw of 50 lets the line through", 50, 1}, {"a draw of 51 blocks it", 51, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    scene.ADDOBJECT(WORLDKIND_ASTEROIDS, 50, -10);
    scene.BEGIN();
    // Set after BEGIN, so that the next draw out of 100 is the row's number whatever the start of
    // operations does with the words.
    scene.game->RANDOMWORDS = FIXTUREWORDSDRAWING(100, c.draw);
    // Worked out before the call from the same words moved on by one draw. Equality afterwards
    // rules out a second draw, a skipped draw and words put back when the field blocks.
    const RANDOMWORDS after = FIXTUREADVANCEDWORDS(scene.game->RANDOMWORDS, 1);
    int64_t secondary = -1;
    EXPECT_EQ(GAMEROBOTSECONDARYTARGETROUNDS(*scene.game, 0, scene.SLOT(0), scene.SLOT(1), 100, 3, -1, secondary),
              c.rounds);
    EXPECT_TRUE(FIXTURESAMEWORDS(scene.game->RANDOMWORDS, after));
  }
}

TEST(RobotWeaponTargets, DroneRounds) {
  struct Case { int64_t available, freeRecords; bool projectile; int64_t drones; };
  // The free records act as a gate here and not as a cap: 3 give nothing, while 4 let all 5 drones
  // through. The launch itself later stops at the slots that exist, as the drone test below shows
  // with four. Against a projectile the count is halved and rounded down, so 5 becomes 2 and a
  // single drone becomes 0.
  const Case cases[] = {
      {5, 10, false, 5}, {5, 10, true, 2}, {5, 3, false, 0}, {5, 4, false, 5}, {5, 4, true, 2},
      {1, 10, true, 0},  {1, 10, false, 1}, {0, 10, false, 0}, {-3, 10, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.available << " drones, " << c.freeRecords << " free, projectile "
                                    << c.projectile);
    EXPECT_EQ(ROBOTDRONEROUNDSFORTARGET(c.available, c.freeRecords, c.projectile), c.drones);
  }
}

// A pulser round of robot 0 at ship 1 (100 away) or ship 2 (900 away, beyond
// the sensor radius): an earlier-game robot keeps the class it is given, a
// robot of this game's rules looks again.
TEST(RobotWeaponAllocation, ContactClassByRuleSet) {
  struct Case {
    const char* what;
    bool earlier;
    // The class handed in by the caller, which may contradict what the sensors would report. The
    // field stored is the class the plan should hold afterwards, CONTACT_NONE when the round is
    // refused.
    int64_t target, given;
    bool ok;
    int64_t stored;
  };
  const Case cases[] = {
      {"earlier game: a beyond class is no pulser class", true, 1, CONTACT_BEYOND, false, CONTACT_NONE},
      {"earlier game: a clear class is kept out of sensor range", true, 2, CONTACT_CLEAR, true, CONTACT_CLEAR},
      {"own rules: a masked class is seen again as clear", false, 1, CONTACT_MASKED, true, CONTACT_CLEAR},
      {"own rules: a clear class out of sensor range is not", false, 2, CONTACT_CLEAR, false, CONTACT_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene;
    // The x position also picks the role: 0 is the robot, and the others are hostile to it by
    // class or by team. The loop order makes the ship at 100 index 1 and the one at 900 index 2,
    // matching the target column.
    for (double x : {0.0, 100.0, 900.0}) {
      if (c.earlier)
        scene.ADDEARLIERSHIP(x == 0 ? 'K' : 'F', x, 0, x == 0);
      else
        scene.ADDSHIP(x == 0 ? 0 : 1, x, 0, x == 0);
    }
    scene.POWER(0, scene.game->SHIPS[0].PULSERBANK, 4);
    scene.BEGIN();
    GAMESTATE& game = *scene.game;
    // The pulser plan has to be open before a round can be allocated to it, so the test stops here
    // if it cannot be opened.
    ASSERT_TRUE(GAMEBEGINACTIVEPULSERFIRECONTROL(game));
    // A reference to the live plan and not a copy, so the checks below see what each allocation
    // did to it.
    const FIRECONTROLRECORD& plan = game.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER];
    const int64_t slot = scene.SLOT(c.target);
    EXPECT_EQ(GAMEALLOCATEROBOTWEAPONROUND(game, 0, slot, c.given, WEAPON_PULSER), c.ok);
    EXPECT_EQ(plan.ROUNDS[slot], c.ok ? 1 : 0);
    EXPECT_EQ(plan.CONTACTCLASS[slot], c.stored);
    // With three ships, -1 and 3 are the nearest indexes outside the range. The total checked
    // afterwards shows that neither refusal slipped a round into the acting ship's plan.
    EXPECT_FALSE(GAMEALLOCATEROBOTWEAPONROUND(game, -1, slot, CONTACT_CLEAR, WEAPON_PULSER));
    EXPECT_FALSE(GAMEALLOCATEROBOTWEAPONROUND(game, 3, slot, CONTACT_CLEAR, WEAPON_PULSER));
    EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(plan), c.ok ? 1 : 0);
  }
}

TEST(RobotWeaponAllocation, RobotDronesSkipTheContactClassRule) {
  DRIVERSCENE scene = fourShips();
  FIXTUREARMDRONES(scene.game->SHIPS[0]);
  scene.game->SHIPS[0].CONDITION[SENSORS].DAMAGE = 50;  // sees clearly to 375 only
  // Damage of 50 halves the sensor radius from 750 to 375. At 420 the target is past the clear
  // range but inside the full radius, so the contact is degraded and not lost, and the two
  // allocation rules give different answers.
  scene.game->WORLD.OBJECTS[scene.SLOT(1)].X = 420;
  // An object that is added and then switched off keeps a valid slot number, so the refusal
  // further down must come from its inactive state and not from a range check.
  const int64_t gone = scene.ADDOBJECT(WORLDKIND_STARBASE, 50, 50);
  scene.game->WORLD.OBJECTS[gone].ACTIVE = 0;
  scene.BEGIN();
  GAMESTATE& game = *scene.game;
  const int64_t target = scene.SLOT(1);
  ASSERT_EQ(GAMEEVALUATETACTICALCONTACT(game, 0, target), CONTACT_DEGRADED);

  EXPECT_FALSE(GAMEALLOCATEACTIVEROBOTDRONEROUND(game, 0, target)) << "the plan is not open";
  ASSERT_TRUE(GAMEBEGINACTIVEDRONEFIRECONTROL(game));
  // The same target and the same open plan as the robot call that follows. This refusal has to
  // leave the plan as it was, because the robot's round is then expected to be the only one in it.
  EXPECT_FALSE(GAMEALLOCATEACTIVEWEAPONROUND(game, target, WEAPON_DRONE)) << "a player's drone needs a clear contact";
  EXPECT_TRUE(GAMEALLOCATEACTIVEROBOTDRONEROUND(game, 0, target));
  const FIRECONTROLRECORD& plan = game.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE];
  EXPECT_EQ(plan.ROUNDS[target], 1);
  EXPECT_EQ(plan.CONTACTCLASS[target], CONTACT_DEGRADED);

  // A copy by value, whereas plan follows the live record. The five refused calls below must leave
  // both the rounds left and the assigned total of 1 untouched.
  const FIRECONTROLRECORD before = plan;
  EXPECT_FALSE(GAMEALLOCATEACTIVEROBOTDRONEROUND(game, 0, gone)) << "inactive";
  EXPECT_FALSE(GAMEALLOCATEACTIVEROBOTDRONEROUND(game, 0, scene.SLOT(0))) << "no contact with itself";
  EXPECT_FALSE(GAMEALLOCATEACTIVEROBOTDRONEROUND(game, 0, game.WORLD.COUNT));
  EXPECT_FALSE(GAMEALLOCATEACTIVEROBOTDRONEROUND(game, 0, -1));
  EXPECT_FALSE(GAMEALLOCATEACTIVEROBOTDRONEROUND(game, 4, target));
  EXPECT_EQ(plan.ROUNDSLEFT, before.ROUNDSLEFT);
  EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(plan), 1);
}

// Plasma: robot 0 with 3 torpedoes ready against ship 1 on the x axis; ship 2
// is in play only as the damaged second target.
TEST(RobotPlasma, TorpedoesByRangeSecondTargetAndFreeSlots) {
  struct Case {
    const char* what;
    double distance;
    std::function<void(DRIVERSCENE&)> setup;
    int64_t launched, atPrimary, atSecond;
  };
  const auto none = [](DRIVERSCENE&) {};
  // The loop takes ship 2 out of play before it runs the setup, so this puts the ship back before
  // damaging it. Damage of 60 is over the threshold of 50.
  const auto damagedSecond = [](DRIVERSCENE& s) {
    s.game->WORLD.OBJECTS[s.SLOT(2)].ACTIVE = VDTRUE;
    s.DAMAGEDEFLECTORS(2, 60);
  };
  // With 3 torpedoes the second target's share is 3 / 2 = 1. If no other ship is damaged, that one
  // goes to the primary; if one is, the primary gets the remaining 3 - 1 = 2. At 30 the second
  // share does not apply and the primary takes (3 + 1) / 2 = 2. Each launch also needs a free
  // guided slot, so these counts are upper bounds.
  const Case cases[] = {
      {"at 100 the secondary count goes to the primary", 100, none, 1, 1, 0},
      {"at 30 the primary gets half, rounded up", 30, none, 2, 2, 0},
      {"at 250, beyond the primary range, still one", 250, none, 1, 1, 0},
      {"at 350, beyond the secondary range, none", 350, none, 0, 0, 0},
      {"a damaged hostile takes one, the primary two", 100, damagedSecond, 3, 2, 1},
      {"the primary is the damaged ship: one", 100, [](DRIVERSCENE& s) { s.DAMAGEDEFLECTORS(1, 60); }, 1, 1, 0},
      {"one free guided slot goes to the lower slot", 100,
       [&](DRIVERSCENE& s) {
         // This wants three launches, but a world of 28 objects leaves 29 - 28 = 1 guided slot.
         // The primary gets it because ship 1 has the lower world slot.
         damagedSecond(s);
         s.FILLWORLD(28);
       },
       1, 1, 0},
      {"no free guided slot", 30, [](DRIVERSCENE& s) { s.FILLWORLD(29); }, 0, 0, 0},
      {"a planet in the way", 100, [](DRIVERSCENE& s) { s.ADDOBJECT(WORLDKIND_PLANET, 50, 0); }, 0, 0, 0},
      {"a concealed robot launches nothing", 100, [](DRIVERSCENE& s) { s.game->SHIPS[0].CONCEALED = VDTRUE; }, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    scene.game->WORLD.OBJECTS[scene.SLOT(1)].X = c.distance;
    scene.game->WORLD.OBJECTS[scene.SLOT(2)].ACTIVE = 0;  // in play only where a row needs it
    FIXTUREARMPLASMA(scene.game->SHIPS[0], 6);
    // The setup runs after the common placing and arming, so that a row can override them. Moved
    // earlier, the loop would switch ship 2 off again after damagedSecond had put it in play.
    c.setup(scene);
    scene.BEGIN();
    EXPECT_EQ(GAMERUNACTIVEROBOTPLASMA(*scene.game, 0), c.launched);
    EXPECT_EQ(scene.AIMEDAT(true, scene.SLOT(1)), c.atPrimary);
    EXPECT_EQ(scene.AIMEDAT(true, scene.SLOT(2)), c.atSecond);
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }
}

TEST(RobotPlasma, OnlyTheActingShipFires) {
  DRIVERSCENE scene = fourShips();
  FIXTUREARMPLASMA(scene.game->SHIPS[0], 6);
  // Ship 1 is armed as well, so its refusal below can be put down to its not acting and not to
  // empty launchers.
  FIXTUREARMPLASMA(scene.game->SHIPS[1], 6);
  scene.BEGIN();
  // A full copy of the match, held on the heap, against which the three refused runs are compared
  // as a whole.
  const auto before = std::make_unique<GAMESTATE>(*scene.game);
  EXPECT_EQ(GAMERUNACTIVEROBOTPLASMA(*scene.game, 1), 0);
  EXPECT_EQ(GAMERUNACTIVEROBOTPLASMA(*scene.game, -1), 0);
  EXPECT_EQ(GAMERUNACTIVEROBOTPLASMA(*scene.game, 4), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*scene.game, *before));
}

// Drones: robot 0 with 5 drones ready; ship 1 at 100 and a hostile drone at
// (30, 0) homing on the robot.
TEST(RobotDrones, LaunchesByTargetAndFreeSlots) {
  struct Case {
    const char* what;
    bool atDrone;
    std::function<void(DRIVERSCENE&)> setup;
    int64_t launched;
  };
  // The inner function takes count by value because it runs long after this call has returned; a
  // reference to the parameter would dangle by then.
  const auto fill = [](int64_t count) { return [count](DRIVERSCENE& s) { s.FILLWORLD(count); }; };
  // Free slots are 29 less the fill count: 19 leaves 10, 26 leaves 3 and 25 leaves 4. With 4 free
  // the rule asks for all 5 drones, but the launches end when the slots are used up, so 4 fly.
  const Case cases[] = {
      {"all five at a ship with ten free slots", false, fill(19), 5},
      {"half of them at a drone", true, fill(19), 2},
      {"three free slots keep the racks shut", false, fill(26), 0},
      {"four free slots take four", false, fill(25), 4},
      {"a target beyond the sensor radius", false, [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(1)].X = 751; },
       0},
      {"a contact the sensors see only dimly still gets drones", false,
       [](DRIVERSCENE& s) {
         s.game->SHIPS[0].CONDITION[SENSORS].DAMAGE = 50;
         s.game->WORLD.OBJECTS[s.SLOT(1)].X = 420;
       },
       5},
      {"a target out of play", false, [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(1)].ACTIVE = 0; }, 0},
      {"a concealed robot launches nothing", false, [](DRIVERSCENE& s) { s.game->SHIPS[0].CONCEALED = VDTRUE; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    FIXTUREARMDRONES(scene.game->SHIPS[0]);
    scene.game->SHIPS[0].DRONECOUNT = 5;
    // Present in every row and added before the setup, so FILLWORLD counts it. It homes on the
    // robot's slot, which is never the target here, and so AIMEDAT finds only the drones the robot
    // has launched.
    const int64_t drone = scene.ADDGUIDED(false, scene.SLOT(0), 30, 0, 1, 1);
    c.setup(scene);
    scene.BEGIN();
    const int64_t target = c.atDrone ? drone : scene.SLOT(1);
    EXPECT_EQ(GAMERUNACTIVEROBOTDRONE(*scene.game, 0, target), c.launched);
    EXPECT_EQ(scene.AIMEDAT(false, target), c.launched);
    EXPECT_EQ(scene.game->SHIPS[0].DRONESLAUNCHED, c.launched);
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }

  DRIVERSCENE scene = fourShips();
  FIXTUREARMDRONES(scene.game->SHIPS[0]);
  scene.BEGIN();
  const auto before = std::make_unique<GAMESTATE>(*scene.game);
  EXPECT_EQ(GAMERUNACTIVEROBOTDRONE(*scene.game, 0, -1), 0);
  EXPECT_EQ(GAMERUNACTIVEROBOTDRONE(*scene.game, 0, scene.game->WORLD.COUNT), 0);
  // The target slot is a valid one, so the refusal comes from the ship that asks and not from what
  // it aims at.
  EXPECT_EQ(GAMERUNACTIVEROBOTDRONE(*scene.game, 2, scene.SLOT(0)), 0) << "ship 2 is not acting";
  EXPECT_TRUE(GAMESTATEEQUAL(*scene.game, *before));
}

// Pulsers: robot 0 with 4 rounds ready (damage 6, so a reach of 80).
TEST(RobotPulser, OrdinaryTargets) {
  struct Case {
    const char* what;
    double distance;
    std::function<void(DRIVERSCENE&)> setup;
    int64_t fired;
  };
  const auto none = [](DRIVERSCENE&) {};
  // The reach of 80 is inclusive. The sensor row sets the radius to 49 against a target at 50,
  // well inside the reach, so that only the sensors can refuse it. The plasma torpedo at (300,
  // 300) is about 424 away, far outside the reach, and still makes the robot hold its fire: being
  // aimed at is enough.
  const Case cases[] = {
      {"every round at a target in reach", 50, none, 4},
      {"a target exactly at the reach", 80, none, 4},
      {"a target beyond the reach", 81, none, 0},
      {"a target beyond the sensor radius", 50, [](DRIVERSCENE& s) { s.game->SHIPS[0].SENSORRADIUS = 49; }, 0},
      {"an incoming plasma torpedo holds the pulsers for defence", 50,
       [](DRIVERSCENE& s) { s.ADDGUIDED(true, s.SLOT(0), 300, 300, 1, 1); }, 0},
      {"a planet in the line", 50, [](DRIVERSCENE& s) { s.ADDOBJECT(WORLDKIND_PLANET, 25, 0); }, 0},
      {"a concealed robot does not fire", 50, [](DRIVERSCENE& s) { s.game->SHIPS[0].CONCEALED = VDTRUE; }, 0},
      {"a target out of play", 50, [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(1)].ACTIVE = 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    scene.game->WORLD.OBJECTS[scene.SLOT(1)].X = c.distance;
    scene.POWER(0, scene.game->SHIPS[0].PULSERBANK, 4);
    c.setup(scene);
    scene.BEGIN();
    EXPECT_EQ(GAMERUNACTIVEROBOTPULSER(*scene.game, 0, scene.SLOT(1), nullptr), c.fired);
    // A pulser round costs one unit of energy, so what is left in the bank confirms the returned
    // count independently and shows that a robot holding its fire spends nothing.
    EXPECT_EQ(scene.game->SHIPS[0].ENERGY.BANKS[scene.game->SHIPS[0].PULSERBANK].ALLOCATED, 4 - c.fired);
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }

  DRIVERSCENE scene = fourShips();
  scene.POWER(0, scene.game->SHIPS[0].PULSERBANK, 4);
  scene.BEGIN();
  const auto before = std::make_unique<GAMESTATE>(*scene.game);
  EXPECT_EQ(GAMERUNACTIVEROBOTPULSER(*scene.game, 0, -1, nullptr), 0);
  EXPECT_EQ(GAMERUNACTIVEROBOTPULSER(*scene.game, 0, scene.game->WORLD.COUNT, nullptr), 0);
  EXPECT_EQ(GAMERUNACTIVEROBOTPULSER(*scene.game, 1, scene.SLOT(0), nullptr), 0) << "ship 1 is not acting";
  EXPECT_TRUE(GAMESTATEEQUAL(*scene.game, *before));
}

// A drone closing on the robot is shot at one round at a time while it is no
// farther than 40, until it is gone or the rounds run out.
TEST(RobotPulser, GuidedTargetsOneRoundAtATime) {
  struct Case {
    const char* what;
    double distance;
    int64_t strength, fired;
    bool destroyed;
  };
  // A strength of 1000 outlasts all four rounds, so those rows measure how long the robot keeps
  // firing. A strength of 1 shows it stopping after the kill with three rounds unspent.
  const Case cases[] = {
      {"a frail drone at 35 goes with the first round", 35, 1, 1, true},
      {"a tough drone at 35 takes every round", 35, 1000, 4, false},
      {"a drone at 40 is engaged", 40, 1000, 4, false},
      {"a drone at 41 is not, although the pulsers reach 80", 41, 1000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    const int64_t drone = scene.ADDGUIDED(false, scene.SLOT(0), c.distance, 0, 1, 1, c.strength);
    scene.POWER(0, scene.game->SHIPS[0].PULSERBANK, 4);
    scene.BEGIN();
    ASSERT_EQ(GAMEEVALUATETACTICALCONTACT(*scene.game, 0, drone), CONTACT_DEGRADED) << "a drone is its own cover";
    EXPECT_EQ(GAMERUNACTIVEROBOTPULSER(*scene.game, 0, drone, nullptr), c.fired);
    EXPECT_EQ(scene.game->WORLD.OBJECTS[drone].ACTIVE == 0, c.destroyed);
    // A drone that is gone takes its rounds out of the plans with it.
    if (c.fired > 0 && !c.destroyed) {
      // Four rounds were fired, yet the plan shows 1, because each round is planned and committed
      // by itself. One plan holding all the rounds would show 4.
      EXPECT_EQ(scene.game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[drone], 1)
          << "the last plan held one round";
    }
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }
}

// Seed words start each pulser commit afresh: two commits leave the match's
// words where one commit from the same seed leaves them.
TEST(RobotPulser, SeedWordsStartEveryCommit) {
  RANDOMWORDS seed;
  ORIGINALRANDOMSEEDWORDS(seed, 111, 222);
  RANDOMWORDS after[2];
  // One unit of energy buys one round, and each round at a drone is a commit of its own, so this
  // count is also the number of commits.
  for (int64_t rounds = 1; rounds <= 2; ++rounds) {
    DRIVERSCENE scene;
    scene.ADDEARLIERSHIP('K', 0, 0, true);
    scene.ADDEARLIERSHIP('F', 300, 0, false);
    // The strength of 1000 keeps the drone in flight after the first round; otherwise the second
    // pass would have no second commit to compare.
    const int64_t drone = scene.ADDGUIDED(false, scene.SLOT(0), 30, 0, 1, 0, 1000);
    scene.POWER(0, scene.game->SHIPS[0].PULSERBANK, rounds);
    scene.BEGIN();
    EXPECT_EQ(GAMERUNACTIVEROBOTPULSER(*scene.game, 0, drone, &seed), rounds);
    after[rounds - 1] = scene.game->RANDOMWORDS;
  }
  // Without this check the equality below would also hold if a commit merely copied the seed and
  // drew nothing.
  EXPECT_FALSE(FIXTURESAMEWORDS(after[0], seed)) << "the commit draws";
  EXPECT_TRUE(FIXTURESAMEWORDS(after[0], after[1]));
}

// Disruptors (2 energy a round) against guided records homing on robot 0.
TEST(RobotDisruptor, InterceptReachShrinksWithTheSubTurn) {
  struct Case {
    const char* what;
    int64_t subturn;
    double distance;
    int64_t fired;
  };
  // The numbers fit a reach of 40 plus 40 for each sub-turn left before 10: sub-turn 7 gives 40 +
  // 3 * 40 = 160, sub-turn 0 gives 440 and sub-turn 9 gives 80. Unlike the pulser's reach, this
  // limit is exclusive, so 160 and 80 are refused.
  const Case cases[] = {
      {"sub-turn 7: a torpedo at 159 is engaged", 7, 159, 2},
      {"sub-turn 7: one at 160 is not", 7, 160, 0},
      {"sub-turn 0 reaches 440", 0, 439, 2},
      {"sub-turn 9 reaches 80", 9, 80, 0},
      {"sub-turn 9 at 79", 9, 79, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    scene.game->WORLD.OBJECTS[scene.SLOT(1)].ACTIVE = 0;  // nothing ordinary to shoot at
    scene.game->WORLD.OBJECTS[scene.SLOT(2)].ACTIVE = 0;
    scene.ADDGUIDED(true, scene.SLOT(0), c.distance, 0, 1, 1, 1000);
    // Four units at 2 a round make two rounds, and the strength of 1000 keeps the torpedo alive to
    // take both.
    scene.POWER(0, scene.game->SHIPS[0].DISRUPTORBANK, 4);
    scene.BEGIN(c.subturn);
    EXPECT_EQ(GAMERUNACTIVEROBOTDISRUPTOR(*scene.game, 0, nullptr), c.fired);
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }

  DRIVERSCENE scene = fourShips();
  scene.ADDGUIDED(true, scene.SLOT(0), 100, 0, 1, 1, 1000);
  scene.POWER(0, scene.game->SHIPS[0].DISRUPTORBANK, 4);
  // BEGIN has not been called on this scene, so there is no sub-turn to work a reach from, though
  // the torpedo and the energy are both in place.
  const auto allocation = std::make_unique<GAMESTATE>(*scene.game);
  EXPECT_EQ(GAMERUNACTIVEROBOTDISRUPTORPROJECTILEPHASE(*scene.game, 0, false, nullptr), 0) << "no sub-turn outside operations";
  EXPECT_TRUE(GAMESTATEEQUAL(*scene.game, *allocation));
  // A sub-turn past the tenth is none either, even for a torpedo closer than
  // the 40 a sub-turn's reach starts from.
  DRIVERSCENE past = fourShips();
  // At sub-turn 10 the formula would still give 40 + 0 * 40 = 40, and a torpedo at 30 lies within
  // that. The refusal must therefore come from a check of the sub-turn itself.
  past.ADDGUIDED(true, past.SLOT(0), 30, 0, 1, 1, 1000);
  past.POWER(0, past.game->SHIPS[0].DISRUPTORBANK, 4);
  past.BEGIN();
  past.game->SUBTURN = 10;
  const auto closer = std::make_unique<GAMESTATE>(*past.game);
  EXPECT_EQ(GAMERUNACTIVEROBOTDISRUPTORPROJECTILEPHASE(*past.game, 0, false, nullptr), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*past.game, *closer));
}

TEST(RobotDisruptor, DronesOnlyInTheSecondProjectilePhase) {
  DRIVERSCENE scene = fourShips();
  const int64_t drone = scene.ADDGUIDED(false, scene.SLOT(0), 100, 0, 1, 1, 1000);
  scene.POWER(0, scene.game->SHIPS[0].DISRUPTORBANK, 4);
  scene.BEGIN();
  // The flag selects the phase. The first call must pass over the drone and keep its energy, since
  // the second call on the same scene is expected to fire both rounds.
  EXPECT_EQ(GAMERUNACTIVEROBOTDISRUPTORPROJECTILEPHASE(*scene.game, 0, false, nullptr), 0);
  EXPECT_EQ(GAMERUNACTIVEROBOTDISRUPTORPROJECTILEPHASE(*scene.game, 0, true, nullptr), 2);
  // Two rounds were fired but the last plan holds one, as with the pulsers: guided targets are
  // engaged one round at a time.
  EXPECT_EQ(scene.game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].ROUNDS[drone], 1);
}

// The ordinary phase of photons and disruptors: ship 1 the primary, ship 2 at
// (0, 200) in play only where a row needs it, deflectors damaged to 60 where
// a row says.
struct ORDINARYCASE {
  const char* what;
  int64_t rounds;
  double distance;
  // With 1 the primary itself is damaged, and ship 2 stays in play undamaged.
  int64_t damaged;  // ship whose deflectors are damaged, -1 none; ship 2 is then in play
  int64_t fired, atPrimary, atSecond;
};
// Beyond 40 the second share is half, rounded down, for 2 to 5 rounds: 5 rounds give 2 to the
// damaged ship and 5 - 2 = 3 to the primary. With no other damaged ship the primary gets just that
// share, so 4 rounds fire 2. Where no share applies, at 40 or with 1, 6 or 8 rounds, the primary
// takes half rounded up: 3 gives 2, 1 gives 1 and 6 gives 3.
static const ORDINARYCASE ORDINARYCASES[] = {
    {"3 rounds, primary at 100: one round", 3, 100, -1, 1, 1, 0},
    {"with a damaged hostile: two at the primary and one at it", 3, 100, 2, 3, 2, 1},
    {"the primary is the damaged ship: one round", 3, 100, 1, 1, 1, 0},
    {"a primary at 40 takes two of three", 3, 40, -1, 2, 2, 0},
    {"a primary at 40 leaves a damaged hostile alone", 3, 40, 2, 2, 2, 0},
    {"one round at 100", 1, 100, -1, 1, 1, 0},
    {"four rounds at 100: two", 4, 100, -1, 2, 2, 0},
    {"five rounds with a damaged hostile: three and two", 5, 100, 2, 5, 3, 2},
    {"six rounds: no secondary, three at the primary", 6, 100, 2, 3, 3, 0},
    {"eight rounds: at most four", 8, 100, -1, 4, 4, 0},
    {"a primary beyond the sensor radius", 3, 751, -1, 0, 0, 0},
};

static void ordinaryScene(DRIVERSCENE& scene, const ORDINARYCASE& c) {
  // The assignment replaces the caller's whole match, so a reference taken into the old one would
  // no longer be valid.
  scene = fourShips();
  scene.game->WORLD.OBJECTS[scene.SLOT(1)].X = c.distance;
  if (c.damaged < 0) scene.game->WORLD.OBJECTS[scene.SLOT(2)].ACTIVE = 0;
  if (c.damaged >= 0) scene.DAMAGEDEFLECTORS(c.damaged, 60);
}

// Photons and disruptors share the ordinary phase; both cost 2 a round here.
struct ORDINARYWEAPON {
  const char* name;
  int64_t plan;
  // Both phase functions have this signature, so one loop can run the same table over either
  // weapon. The last argument is the optional seed, passed as nullptr in these tests.
  int64_t (*phase)(GAMESTATE&, int64_t, const RANDOMWORDS*);
};
static const ORDINARYWEAPON ORDINARYWEAPONS[] = {
    {"disruptor", FIRECONTROLPLAN_DISRUPTOR, GAMERUNACTIVEROBOTDISRUPTORORDINARYPHASE},
    {"photon", FIRECONTROLPLAN_PHOTON, GAMERUNACTIVEROBOTPHOTONORDINARYPHASE},
};

TEST(RobotOrdinaryPhase, RoundsBySecondTarget) {
  for (const ORDINARYWEAPON& w : ORDINARYWEAPONS) {
    for (const ORDINARYCASE& c : ORDINARYCASES) {
      SCOPED_TRACE(testing::Message() << w.name << ": " << c.what);
      DRIVERSCENE scene;
      ordinaryScene(scene, c);
      // Bound only after ordinaryScene has put the new match in place; bound earlier, it would
      // point into the match that was freed.
      const CLONESHIP& robot = scene.game->SHIPS[0];
      scene.POWER(0, w.plan == FIRECONTROLPLAN_PHOTON ? robot.PHOTONBANK : robot.DISRUPTORBANK, 2 * c.rounds);
      scene.BEGIN();
      EXPECT_EQ(w.phase(*scene.game, 0, nullptr), c.fired);
      const FIRECONTROLRECORD& plan = scene.game->SHIPS[0].FIRECONTROL[w.plan];
      // The plan keeps its round counts after it is closed, which is what makes them readable
      // here. They are compared only when something was fired.
      if (c.fired > 0) {
        EXPECT_EQ(plan.ROUNDS[scene.SLOT(1)], c.atPrimary);
        EXPECT_EQ(plan.ROUNDS[scene.SLOT(2)], c.atSecond);
      }
      EXPECT_TRUE(scene.NOPLANOPEN(0));
    }
  }
}

// Two of our drones within 40 of ship 1 swarm it: the disruptors and the
// photons turn to ship 2.
TEST(RobotOrdinaryPhase, PassesOverSwarmedTargets) {
  for (const ORDINARYWEAPON& w : ORDINARYWEAPONS) {
    SCOPED_TRACE(w.name);
    DRIVERSCENE scene = fourShips();
    // Both drones belong to ship 0 and aim at ship 1, at distances of 10 and about 7 from it, so
    // both are well inside 40.
    scene.ADDGUIDED(false, scene.SLOT(1), 90, 0, 0, 0, 5);
    scene.ADDGUIDED(false, scene.SLOT(1), 95, 5, 0, 0, 5);
    const CLONESHIP& robot = scene.game->SHIPS[0];
    scene.POWER(0, w.plan == FIRECONTROLPLAN_PHOTON ? robot.PHOTONBANK : robot.DISRUPTORBANK, 6);
    scene.BEGIN();
    // Three rounds are ready and ship 2 is 200 away, so the usual share of 3 / 2 = 1 applies to it
    // as the new primary.
    EXPECT_EQ(w.phase(*scene.game, 0, nullptr), 1);
    const FIRECONTROLRECORD& plan = scene.game->SHIPS[0].FIRECONTROL[w.plan];
    EXPECT_EQ(plan.ROUNDS[scene.SLOT(1)], 0);
    EXPECT_EQ(plan.ROUNDS[scene.SLOT(2)], 1);
  }
}

// Seed words start the commit: with no asteroid to look at, a seeded phase
// ends where an unseeded one starting from the seed's words ends.
TEST(RobotDisruptor, SeedWordsStartTheCommit) {
  RANDOMWORDS seed;
  ORIGINALRANDOMSEEDWORDS(seed, 4321, 8765);
  std::unique_ptr<GAMESTATE> results[2];
  for (int seeded = 0; seeded < 2; ++seeded) {
    DRIVERSCENE scene;
    scene.ADDEARLIERSHIP('K', 0, 0, true);
    scene.ADDEARLIERSHIP('F', 100, 0, false);
    scene.POWER(0, scene.game->SHIPS[0].DISRUPTORBANK, 6);
    scene.BEGIN();
    // The unseeded run gets the seed as the match's own words, while the seeded run keeps the
    // words its scene started with. The two matches can end equal only if the commit replaces
    // those words with the seed.
    if (seeded == 0) scene.game->RANDOMWORDS = seed;
    EXPECT_EQ(GAMERUNACTIVEROBOTDISRUPTORORDINARYPHASE(*scene.game, 0, seeded != 0 ? &seed : nullptr), 1);
    // Moves the match out so that it outlives the scene, which must not be used again in this
    // pass.
    results[seeded] = std::move(scene.game);
  }
  EXPECT_FALSE(FIXTURESAMEWORDS(results[1]->RANDOMWORDS, seed));
  EXPECT_TRUE(GAMESTATEEQUAL(*results[0], *results[1]));
}

// Photons: 3 rounds ready; a plasma torpedo of strength 1000 homing on robot 0.
TEST(RobotPhoton, ProjectilesWithin29AndTheLaunchersCondition) {
  struct Case {
    const char* what;
    double torpedo;  // distance, 0: none
    std::function<void(DRIVERSCENE&)> setup;
    int64_t fired;
  };
  const auto none = [](DRIVERSCENE&) {};
  // At 29 the projectile phase uses all three rounds and leaves none for ship 1. At 30 that phase
  // passes and the ordinary one fires 3 / 2 = 1. The rows without a torpedo test the launcher:
  // damage of 90 still fires, while 91 and -1 refuse, as do a photon damage of 0 and an accuracy
  // of 101.
  const Case cases[] = {
      {"a torpedo at 29 takes every round", 29, none, 3},
      {"one at 30 is left alone; the ordinary phase fires one at ship 1", 30, none, 1},
      {"no photon damage", 0, [](DRIVERSCENE& s) { s.game->SHIPS[0].PHOTONDAMAGE = 0; }, 0},
      {"an accuracy above 100", 0, [](DRIVERSCENE& s) { s.game->SHIPS[0].PHOTONACCURACY = 101; }, 0},
      {"a launcher damaged past its reliability", 0,
       [](DRIVERSCENE& s) { s.game->SHIPS[0].CONDITION[PHOTONTORPEDOES].DAMAGE = 91; }, 0},
      {"a launcher damaged to its reliability still fires", 0,
       [](DRIVERSCENE& s) { s.game->SHIPS[0].CONDITION[PHOTONTORPEDOES].DAMAGE = 90; }, 1},
      {"a launcher damage below 0", 0, [](DRIVERSCENE& s) { s.game->SHIPS[0].CONDITION[PHOTONTORPEDOES].DAMAGE = -1; },
       0},
      {"a concealed robot", 0, [](DRIVERSCENE& s) { s.game->SHIPS[0].CONCEALED = VDTRUE; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = fourShips();
    scene.game->WORLD.OBJECTS[scene.SLOT(2)].ACTIVE = 0;
    // Placed on the negative side of the x axis, away from ship 1 at 100, so that it does not lie
    // between the robot and its ordinary target.
    if (c.torpedo > 0) scene.ADDGUIDED(true, scene.SLOT(0), -c.torpedo, 0, 1, 1, 1000);
    scene.POWER(0, scene.game->SHIPS[0].PHOTONBANK, 6);
    c.setup(scene);
    scene.BEGIN();
    EXPECT_EQ(GAMERUNACTIVEROBOTPHOTON(*scene.game, 0, nullptr), c.fired);
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }
}

// A robot that has closed onto its target lies on the very point: no bearing
// can be formed, yet nothing can stand between them. The disruptor, which
// strikes at distance 0, fires; the photon's line of fire is refused at one
// position, so it fires nothing and leaves no plan open. Half a unit apart
// both fire, as at any short range.
TEST(RobotDisruptor, FiresAtATargetOnItsOwnPosition) {
  struct Case { const char* what; double targetX; int64_t disruptor, photon; };
  const Case cases[] = {
      {"on the robot's position", 0, 1, 0},
      {"half a unit away", 0.5, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene;
    scene.ADDSHIP(0, 0, 0, true);
    scene.ADDSHIP(1, c.targetX, 0, false);
    scene.game->SHIPS[0].CLASSCHAR = 'K';
    // Two units are one round for each weapon, and a lone round goes to the primary because half
    // of one is rounded up. Both phases run on the same scene, the photon after the disruptor has
    // had its turn.
    scene.POWER(0, scene.game->SHIPS[0].DISRUPTORBANK, 2);
    scene.POWER(0, scene.game->SHIPS[0].PHOTONBANK, 2);
    scene.BEGIN();
    EXPECT_EQ(GAMERUNACTIVEROBOTDISRUPTORORDINARYPHASE(*scene.game, 0, nullptr), c.disruptor);
    EXPECT_EQ(GAMERUNACTIVEROBOTPHOTONORDINARYPHASE(*scene.game, 0, nullptr), c.photon);
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }
}
