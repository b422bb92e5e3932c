/*
 * Exercises drones from launch through flight to damage, using GoogleTest on a fresh two-ship duel
 * for each scenario. In the launch tests a fire-control plan is opened and filled first, then
 * committed, which turns each assigned round into a world object with a matching drone record in
 * the same slot. The flight and damage tests skip that stage and place drones directly. Launching
 * and moving are both all-or-nothing, so the failure tests copy the whole state beforehand and
 * require it to compare equal afterwards. Random draws count as state too, so their number and
 * order matter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "weapons/damageroute.h"
#include "weapons/guided_fixture.h"

// Adds each comparison as 0 or 1, looking only at the first COUNT entries, so effects of other
// kinds are passed over and anything stored beyond COUNT is ignored.
static int64_t countBursts(const GAMESTATE& game) {
  int64_t n = 0;
  for (int64_t i = 0; i < game.TACTICALEFFECTS.COUNT; ++i)
    n += game.TACTICALEFFECTS.EFFECTS[i].KIND == GAMEEFFECT_IMPACTBURST;
  return n;
}

// Opens ship 0's drone plan and assigns `rounds` drones at the slot.
static void planDrones(GAMESTATE& game, int64_t slot, int rounds) {
  // A failing ASSERT here returns from this helper only. The calling test records the failure but
  // carries on with a plan that may be closed or partly filled.
  ASSERT_TRUE(GAMEBEGINACTIVEDRONEFIRECONTROL(game));
  for (int i = 0; i < rounds; ++i) ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, slot, WEAPON_DRONE, CONTACT_CLEAR));
}

TEST(DroneLaunch, LaunchesIntoNewSlotsOnTheOwnersSide) {
  auto game = FIXTUREGUIDEDDUEL();
  planDrones(*game, 1, 2);
  // Draws from a copy taken before the commit, so the game's own generator is untouched and the
  // test can predict the scatter. Two drones need two draws each, hence four in total.
  RANDOMWORDS words = game->RANDOMWORDS;
  int64_t draws[4] = {};
  for (int64_t& d : draws) ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(words, 11, d));

  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 2);
  EXPECT_EQ(game->WORLD.COUNT, 4);
  EXPECT_EQ(game->OBJECTCOUNT, 4);
  for (int64_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    // The duel's ships hold slots 0 and 1, so with nothing free to reuse the drones are appended
    // at 2 and 3 and the world grows to 4.
    const int64_t slot = 2 + n;
    const DRONEPROJECTILERECORD& d = game->DRONES[slot];
    EXPECT_EQ(d.ACTIVE, VDTRUE);
    EXPECT_EQ(d.OWNER, 0);
    EXPECT_EQ(d.TARGET, 1);
    EXPECT_EQ(d.SLOT, slot);
    EXPECT_EQ(d.DAMAGE, 7);
    EXPECT_EQ(d.STRENGTH, 3);
    EXPECT_EQ(d.SPEED, 5);
    EXPECT_EQ(d.FLOWN, 0);
    EXPECT_EQ(d.RANGE, 200);
    const WORLDOBJECT& o = game->WORLD.OBJECTS[slot];
    EXPECT_EQ(o.ACTIVE, VDTRUE);
    EXPECT_EQ(o.KIND, WORLDKIND_PROJECTILE);
    // x offset drawn first, then y; 5 - draw around the ship.
    EXPECT_EQ(o.X, 105.0 - static_cast<double>(draws[2 * n]));
    EXPECT_EQ(o.Y, 105.0 - static_cast<double>(draws[2 * n + 1]));
    EXPECT_EQ(game->OBJECTNAME[slot].VIEW(), "Drone");
    EXPECT_EQ(game->CLASSCHAR[slot], game->SHIPS[0].CLASSCHAR);
    EXPECT_EQ(game->TEAM[slot], 0);
    EXPECT_EQ(game->HAZARDS[slot].OWNER, -1);
  }
  // The game's generator must end exactly where the copy did after four draws. One extra or
  // missing draw during launch would shift every later random result, and this catches it.
  EXPECT_EQ(game->RANDOMWORDS.LOW, words.LOW);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, words.HIGH);
  EXPECT_EQ(game->SHIPS[0].DRONESLAUNCHED, 2);
  EXPECT_EQ(game->SHIPS[0].DRONESTOCK, 4);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN, 0);
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].PLASMABANK].ALLOCATED, 10);  // drones cost no energy
}

TEST(DroneLaunch, ReusesTheLowestFreeSlotAndTakesItsOwnersTeam) {
  auto game = FIXTUREGUIDEDDUEL();
  // Wreckage of team 1's projectiles at slots 2 and 3: seen by team 0,
  // scanned, locked and scored.
  for (int i = 0; i < 2; ++i) {
    const int64_t slot = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 50, 50, "Drone");
    // Clearing ACTIVE frees the slot for reuse without shrinking the world: COUNT stays at 4 with
    // two ships and two wrecks.
    game->WORLD.OBJECTS[slot].ACTIVE = 0;
    game->TEAM[slot] = 1;
    game->SCANLIMIT[slot] = 2;
    // The scan table is flat, one run of GAMEMAXOBJECTS entries per viewing team, so this is team
    // 0's view of the slot.
    game->SCANSTAGE[0 * GAMEMAXOBJECTS + slot] = 3;
    game->TOWLOCK[slot] = 1;
    game->DOCKLOCK[slot] = 1;
    game->TRANSFERLOCK[slot] = 1;
    game->COMBATSCORE[slot] = 40;
  }
  // With slots 2 and 3 both free, the single drone must take 2. Slot 3 has to keep its old team
  // and stay inactive, which shows that only the reused slot is reset.
  planDrones(*game, 1, 1);
  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 1);
  EXPECT_EQ(game->WORLD.COUNT, 4);
  EXPECT_EQ(game->DRONES[2].ACTIVE, VDTRUE);
  EXPECT_EQ(game->WORLD.OBJECTS[3].ACTIVE, 0);
  // The drone is team 0's, fresh to every scanner and lock; its score stays.
  EXPECT_EQ(game->TEAM[2], 0);
  EXPECT_EQ(game->SCANLIMIT[2], 0);
  EXPECT_EQ(game->SCANSTAGE[0 * GAMEMAXOBJECTS + 2], 0);
  EXPECT_EQ(game->TOWLOCK[2], -1);
  EXPECT_EQ(game->DOCKLOCK[2], -1);
  EXPECT_EQ(game->TRANSFERLOCK[2], -1);
  EXPECT_EQ(game->COMBATSCORE[2], 40);
  EXPECT_EQ(game->TEAM[3], 1);
}

TEST(DroneLaunch, ContactRuleForHumansAndRobots) {
  struct Case { const char* what; bool robot; int64_t contactClass; int64_t launched; };
  const Case cases[] = {
      {"a human ship with a clear contact", false, CONTACT_CLEAR, 1},
      {"a human ship with a degraded contact recorded", false, CONTACT_DEGRADED, 0},
      {"a human ship with contact class 1 recorded", false, CONTACT_BEYOND, 0},
      {"a robot ship launches whatever was recorded", true, CONTACT_DEGRADED, 1},
      {"a robot ship with contact class 1 recorded", true, CONTACT_BEYOND, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    game->SHIPS[0].ROBOT = c.robot ? VDTRUE : VDFALSE;
    planDrones(*game, 1, 1);
    // The plan as a stored match or the robots' planning may leave it.
    game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].CONTACTCLASS[1] = c.contactClass;
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), c.launched);
    if (c.launched == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}

TEST(DroneLaunch, AnInactiveTargetFailsTheWholeLaunch) {
  auto game = FIXTUREGUIDEDDUEL();
  // Added before the plan is opened, since a world that has grown after opening makes the commit
  // refuse for that reason alone and would hide the case under test.
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 200, 200, "Rock");
  planDrones(*game, 1, 1);  // launched first, then undone
  ASSERT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, rock, WEAPON_DRONE, CONTACT_CLEAR));
  game->WORLD.OBJECTS[rock].ACTIVE = 0;
  const auto before = std::make_unique<GAMESTATE>(*game);
  // The result is 0 rather than 1: one bad target cancels the good round as well, so a caller
  // never sees a partial launch.
  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  // The plan must still be open after the failure, with its rounds assigned, since the state
  // equals the copy taken before the commit.
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN, VDTRUE);
}

TEST(DroneLaunch, NoSlotBeyond28) {
  // `filled` is the world count before launch. With 28 objects, slots 0 to 27 are taken and one
  // drone fits in 28. A second would need 29, so both are refused. The rocks stay active, so there
  // is no slot to reuse.
  struct Case { const char* what; int filled; int rounds; int64_t launched; };
  const Case cases[] = {
      {"28 slots in use: one drone takes slot 28", 28, 1, 1},
      {"28 slots in use: a second drone would need slot 29", 28, 2, 0},
      {"29 slots in use and none free", 29, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    while (game->WORLD.COUNT < c.filled) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 900, 900, "Rock");
    // Planning must follow the filling loop, because objects added after the plan opens cause a
    // refusal of their own.
    planDrones(*game, 1, c.rounds);
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), c.launched);
    if (c.launched == 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    } else {
      EXPECT_EQ(game->DRONES[28].ACTIVE, VDTRUE);
    }
  }
}

TEST(DroneLaunch, RefusedBeforeAnythingIsCopied) {
  struct Case { const char* what; void (*spoil)(GAMESTATE&); };
  // Each entry breaks one condition of an otherwise valid plan for two drones. The numbers depend
  // on that: a stock of 1 is short of the 2 assigned, and world slot 2 is the first one outside a
  // world that holds slots 0 and 1.
  const Case cases[] = {
      {"outside operations", [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }},
      {"the plan is not open", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN = 0; }},
      {"the racks are held", [](GAMESTATE& g) { g.SHIPS[0].DRONEHOLD = 1; }},
      {"the racks are damaged past their reliability",
       [](GAMESTATE& g) { g.SHIPS[0].CONDITION[DRONES].DAMAGE = 91; }},
      {"fewer drones left than assigned", [](GAMESTATE& g) { g.SHIPS[0].DRONESTOCK = 1; }},
      {"the racks are spent for the turn", [](GAMESTATE& g) { g.SHIPS[0].DRONESLAUNCHED = 3; }},
      {"no drone assigned",
       [](GAMESTATE& g) { FIRECONTROLCANCEL(g.SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_DRONE]); }},
      {"the world grew since the plan opened",
       [](GAMESTATE& g) { FIXTUREADDOBJECT(g, WORLDKIND_ASTEROIDS, 0, 0, "Rock"); }},
      {"the ship's world slot is outside the world", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    planDrones(*game, 1, 2);
    c.spoil(*game);
    const auto before = std::make_unique<GAMESTATE>(*game);
    SNAPSHOTFAILGUARD guard(100);
    EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 0);
    // Zero allocations shows that these checks run before the snapshot is taken, so a refusal
    // costs no copy of the state and needs no rollback.
    EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(DroneLaunch, NoMemoryForTheSnapshot) {
  auto game = FIXTUREGUIDEDDUEL();
  planDrones(*game, 1, 1);
  const auto before = std::make_unique<GAMESTATE>(*game);
  // The plan is valid here, so the only cause of refusal is the snapshot allocation that the guard
  // makes fail. Without a snapshot nothing could be undone, so the launch must not start.
  SNAPSHOTFAILGUARD guard(0);
  EXPECT_EQ(GAMECOMMITACTIVEDRONEFIRECONTROL(*game), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// Drone flight. The duel's ship 1 stands still at (300, 100).

static int64_t droneFlown(const GAMESTATE& game, int64_t slot) { return game.DRONES[slot].FLOWN; }

TEST(DroneFlight, FortyFortyTwentyAndArrival) {
  // Moves are numbered from 1, so 0 in `arrivesOn` or `spentAfter` means that the event does not
  // happen in that case.
  struct Case { const char* what; int64_t range; int64_t arrivesOn; int64_t spentAfter; };
  const Case cases[] = {
      {"100 units at range 200: 40, 40, then 20 and arrives", 200, 3, 0},
      {"100 units at range 80: falls away after its second move", 80, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    // Speed 10 moves in every sub-turn, so each pass of the loop below yields one move.
    const int64_t drone = FIXTUREPLACEDRONE(*game, 200, 100, 0, 1, 7, 3, 10, c.range, 0);
    const double expectedX[] = {240, 280, 300};
    for (int64_t move = 1; move <= 3; ++move) {
      SCOPED_TRACE(move);
      game->SUBTURN = move - 1;
      // Copied before the advance, so on the third move it still holds the drone at x 280 with 80
      // flown, and the arrival can be replayed on it by hand.
      auto expected = std::make_unique<GAMESTATE>(*game);
      ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, -1));
      if (move == c.spentAfter) {
        // Range spent: out of play, nothing recorded, the target untouched.
        EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE, 0);
        EXPECT_EQ(game->DRONES[drone].ACTIVE, 0);
        EXPECT_EQ(droneFlown(*game, drone), 80);
        EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 0);
        EXPECT_EQ(std::memcmp(&game->SHIPS[1], &expected->SHIPS[1], sizeof(CLONESHIP)), 0);
        break;
      }
      EXPECT_EQ(game->WORLD.OBJECTS[drone].X, expectedX[move - 1]);
      // The last step is cut to the 20 units that remain, so the total is 40, 80, then 100 and not
      // 120.
      EXPECT_EQ(droneFlown(*game, drone), move < 3 ? 40 * move : 100);
      if (c.arrivesOn == 0 || move < c.arrivesOn) {
        EXPECT_EQ(game->DRONES[drone].ACTIVE, VDTRUE);
        continue;
      }
      // Arrival: the burst at the drone's own slot on behalf of ship 0, the
      // drone out of play, then its 7 damage to the target.
      RANDOMWORDS words = expected->RANDOMWORDS;
      GAMEDAMAGEREPORT report;
      GAMEDAMAGEREPORTSTART(report);
      expected->WORLD.OBJECTS[drone].X = 300;
      expected->DRONES[drone].FLOWN = 100;
      expected->DRONES[drone].ACTIVE = 0;
      ASSERT_TRUE(GAMERECORDORIGINALBURST(*expected, 0, drone, 7, 300, 100, words));
      ASSERT_TRUE(GAMEDEACTIVATEWORLDOBJECTTARGET(*expected, drone));
      ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*expected, 1, 7, words, report, 0));
      // One generator copy is passed through the burst and then the damage before being stored.
      // Swapping those two steps could hand each of them different random values and break the
      // comparison.
      expected->RANDOMWORDS = words;
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
    }
  }
}

// A drone moves its 40 units first and arrives if less than 10 then remain. From 49.9 out it stops
// 9.9 short and bursts; exactly 10 is not enough. The flown distance stays 40 in either case, as
// the remaining gap is not added.
TEST(DroneFlight, TheFiftyUnitBoundary) {
  struct Case { const char* what; double start; bool arrives; };
  const Case cases[] = {
      {"49.9 units out ends 9.9 away: arrives", 49.9, true},
      {"exactly 50 units out ends 10 away: still flying", 50.0, false},
      {"50.4 units out ends 10.4 away: still flying", 50.4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    const int64_t drone = FIXTUREPLACEDRONE(*game, 300 - c.start, 100, 0, 1, 7, 3, 10, 200, 0);
    ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, drone));
    EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE != 0, !c.arrives);
    EXPECT_EQ(countBursts(*game), c.arrives ? 1 : 0);
    EXPECT_EQ(droneFlown(*game, drone), 40);
  }
}

TEST(DroneFlight, MovesOnlyInItsSpeedsSubturns) {
  // Over ten sub-turns a drone makes as many moves as its speed: speed 2 moves in sub-turns 4 and
  // 9, covering 80 units. The game is rebuilt for each sub-turn, so the distance flown is either
  // 40 or 0.
  struct Case { int64_t speed; int64_t movesIn[10]; };
  const Case cases[] = {
      {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {2, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    for (int64_t subturn = 0; subturn < 10; ++subturn) {
      SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", sub-turn " << subturn);
      auto game = FIXTUREGUIDEDDUEL();
      const int64_t drone = FIXTUREPLACEDRONE(*game, 200, 100, 0, 1, 7, 3, c.speed, 200, 0);
      game->SUBTURN = subturn;
      ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, -1));
      EXPECT_EQ(droneFlown(*game, drone), c.movesIn[subturn] ? 40 : 0);
    }
  }
}

TEST(DroneFlight, ALostTargetMakesTheDroneFallAwayQuietly) {
  auto game = FIXTUREGUIDEDDUEL();
  const int64_t drone = FIXTUREPLACEDRONE(*game, 200, 100, 0, 1, 7, 3, 10, 200, 0);
  const int64_t astray = FIXTUREPLACEDRONE(*game, 200, 150, 0, 9, 7, 3, 10, 200, 0);  // beyond the world
  // The flag is cleared by hand because GAMEDEACTIVATEWORLDOBJECTTARGET would remove the homing
  // drone itself, leaving the advance no lost target to discover.
  game->WORLD.OBJECTS[1].ACTIVE = 0;
  auto expected = std::make_unique<GAMESTATE>(*game);
  // Losing a target is a normal outcome, so the advance reports success, unlike the malformed
  // records tested further down.
  ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, -1));
  ASSERT_TRUE(GAMEDEACTIVATEWORLDOBJECTTARGET(*expected, drone));
  ASSERT_TRUE(GAMEDEACTIVATEWORLDOBJECTTARGET(*expected, astray));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));  // no draw, no effect, no damage
  EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE, 0);
  EXPECT_EQ(game->DRONES[astray].ACTIVE, 0);

  // Taking the target out of play takes the drones aimed at it at once.
  auto removed = FIXTUREGUIDEDDUEL();
  const int64_t homing = FIXTUREPLACEDRONE(*removed, 200, 100, 0, 1, 7, 3, 10, 200, 0);
  ASSERT_TRUE(GAMEDEACTIVATEWORLDOBJECTTARGET(*removed, 1));
  EXPECT_EQ(removed->DRONES[homing].ACTIVE, 0);
  EXPECT_EQ(removed->WORLD.OBJECTS[homing].ACTIVE, 0);
}

TEST(DroneFlight, TheDamageComesFromTheOwnerOrTheDroneItself) {
  for (const int64_t owner : {int64_t{1}, int64_t{-1}}) {
    SCOPED_TRACE(owner);
    auto game = FIXTUREGUIDEDDUEL();
    // Aimed at ship 0 from 20 units away.
    const int64_t drone = FIXTUREPLACEDRONE(*game, 120, 100, owner, 0, 7, 3, 10, 200);
    ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, -1));
    // Must be an ASSERT: it guarantees at least one recorded effect, so the COUNT - 1 index below
    // cannot go negative.
    ASSERT_EQ(countBursts(*game), 1);
    const GAMETACTICALEFFECT& burst = game->TACTICALEFFECTS.EFFECTS[game->TACTICALEFFECTS.COUNT - 1];
    // OWNER is a ship index while SOURCE is a world slot, hence the lookup through WORLDOBJECT. An
    // owner of -1 has no ship to look up, so the drone's own slot stands as the source.
    EXPECT_EQ(burst.SOURCE, owner == 1 ? game->SHIPS[1].WORLDOBJECT : drone);
    EXPECT_EQ(burst.TARGET, drone);
    EXPECT_EQ(burst.X, 100);
    EXPECT_EQ(burst.Y, 100);
  }
}

// Both drones start about 283 units from their targets with range 400, so two moves of 40 neither
// arrive nor run out, and the flown distance simply counts the moves.
TEST(DroneFlight, OneSlotOrEverySlot) {
  auto game = FIXTUREGUIDEDDUEL();
  const int64_t first = FIXTUREPLACEDRONE(*game, 100, 300, 0, 1, 7, 3, 10, 400, 0);
  const int64_t second = FIXTUREPLACEDRONE(*game, 300, 300, 0, 0, 7, 3, 10, 400, 1);
  ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, second));
  EXPECT_EQ(droneFlown(*game, first), 0);
  EXPECT_EQ(droneFlown(*game, second), 40);
  ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, 0));  // a ship's slot: nothing to move
  EXPECT_EQ(droneFlown(*game, first), 0);
  ASSERT_TRUE(GAMEADVANCEDRONEPROJECTILES(*game, -1));
  EXPECT_EQ(droneFlown(*game, first), 40);
  EXPECT_EQ(droneFlown(*game, second), 80);
}

TEST(DroneFlight, RefusalsAndBadRecordsChangeNothing) {
  struct Case { const char* what; int64_t slot; void (*spoil)(GAMESTATE&, int64_t); };
  // Slot -1 means every drone, so -2 and 30 are the nearest values outside the accepted range. The
  // remaining cases pass -1 and spoil the state or the second drone's record instead.
  const Case cases[] = {
      {"outside operations", -1, [](GAMESTATE& g, int64_t) { g.PHASE = PHASE_ALLOCATION; }},
      {"a slot below -1", -2, [](GAMESTATE&, int64_t) {}},
      {"a slot above 29", 30, [](GAMESTATE&, int64_t) {}},
      {"a record that names another slot", -1, [](GAMESTATE& g, int64_t d) { g.DRONES[d].SLOT = d + 1; }},
      {"a record on an inactive object", -1, [](GAMESTATE& g, int64_t d) { g.WORLD.OBJECTS[d].ACTIVE = 0; }},
      {"a record on an object of another kind", -1,
       [](GAMESTATE& g, int64_t d) { g.WORLD.OBJECTS[d].KIND = WORLDKIND_ASTEROIDS; }},
      {"an owner beyond the ships", -1, [](GAMESTATE& g, int64_t d) { g.DRONES[d].OWNER = 2; }},
      {"a record the move refuses", -1, [](GAMESTATE& g, int64_t d) { g.DRONES[d].RANGE = 0; }},
      {"a target beyond the longest move", -1, [](GAMESTATE& g, int64_t) { g.WORLD.OBJECTS[1].X = 40000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    // A first drone that would move, so a failure must also undo it.
    FIXTUREPLACEDRONE(*game, 100, 300, 0, 1, 7, 3, 10, 400, 0);
    const int64_t drone = FIXTUREPLACEDRONE(*game, 200, 100, 0, 1, 7, 3, 10, 200, 0);
    c.spoil(*game, drone);
    const auto before = std::make_unique<GAMESTATE>(*game);
    // One bad record fails the whole advance, even though the first drone's record is sound and
    // could have moved.
    EXPECT_FALSE(GAMEADVANCEDRONEPROJECTILES(*game, c.slot));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  auto game = FIXTUREGUIDEDDUEL();
  FIXTUREPLACEDRONE(*game, 200, 100, 0, 1, 7, 3, 10, 200, 0);
  const auto before = std::make_unique<GAMESTATE>(*game);
  // Nothing is spoiled in this last scenario, so the false result comes from the snapshot
  // allocation failing before any drone moves.
  SNAPSHOTFAILGUARD guard(0);
  EXPECT_FALSE(GAMEADVANCEDRONEPROJECTILES(*game, -1));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(DroneDamage, ClassBHalvesAndStrengthDecides) {
  struct Case { const char* what; int64_t ownerClass; int64_t strength, damage; int64_t left; bool destroyed; };
  // Worked through: class B takes 7 / 2 = 3, leaving 10 - 3 = 7; another class takes all 7,
  // leaving 3. At strength 7, a hit of 7 leaves 0 and removes the drone, while 6 leaves 1 and it
  // stays in play.
  const Case cases[] = {
      {"a class B drone takes half, truncated: 7 becomes 3", SHIPCLASSB, 10, 7, 7, false},
      {"any other class takes it all", 'V', 10, 7, 3, false},
      {"damage equal to its strength destroys it", 'V', 7, 7, 0, true},
      {"one less leaves it strength 1", 'V', 7, 6, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREGUIDEDDUEL();
    // The halving depends on the class of the ship that owns the drone, so it is set on ship 1,
    // the owner given to the drone below.
    game->SHIPS[1].CLASSCHAR = c.ownerClass;
    const int64_t drone = FIXTUREPLACEDRONE(*game, 200, 300, 1, 0, 7, c.strength, 5, 200);
    RANDOMWORDS words = game->RANDOMWORDS;
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*game, drone, c.damage, words, report, 0));
    EXPECT_EQ(game->DRONES[drone].STRENGTH, c.left);
    EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE == 0, c.destroyed);
  }
}
