#include <gtest/gtest.h>

#include <functional>

#include "robots/driver_fixture.h"
#include "support/wordsearch.h"

static int64_t energy(const GAMESTATE& game, int64_t ship, int64_t bank) {
  return game.SHIPS[ship].ENERGY.BANKS[bank].ALLOCATED;
}

static int64_t acting(const GAMESTATE& game) { return OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game); }

TEST(RobotDriver, OnlyAnActiveRobotActs) {
  struct Case {
    const char* what;
    std::function<void(DRIVERSCENE&)> setup;
  };
  const Case cases[] = {
      {"a human ship is acting", [](DRIVERSCENE& s) { s.game->SHIPS[0].ROBOT = 0; }},
      {"the acting robot's world object is out of play",
       [](DRIVERSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(0)].ACTIVE = 0; }},
      {"no operations", [](DRIVERSCENE& s) { s.game->PHASE = PHASE_ALLOCATION; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = DRIVERARMEDROBOT();
    scene.BEGINSCHEDULED();
    c.setup(scene);
    const auto before = std::make_unique<GAMESTATE>(*scene.game);
    EXPECT_FALSE(GAMERUNACTIVEROBOT(*scene.game));
    EXPECT_TRUE(GAMESTATEEQUAL(*scene.game, *before));
  }
}

// The campaign's escort on the player's team hands its sub-turn on at once;
// on another team, or written in capitals, it is an ordinary robot.
TEST(RobotDriver, TheEscortOnTeamZeroOnlyRelinquishes) {
  struct Case {
    const char* what;
    const char* code;
    int64_t team;
    bool fires;
  };
  const Case cases[] = {
      {"the escort on team 0", "vdc-escort", 0, false},
      {"the escort on team 1", "vdc-escort", 1, true},
      {"the code in capitals is no escort", "VDC-ESCORT", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DRIVERSCENE scene = DRIVERARMEDROBOT();
    EXPECT_TRUE(scene.game->SHIPS[0].CLASSCODE.SET(c.code));
    scene.game->TEAM[scene.SLOT(0)] = static_cast<uint8_t>(c.team);
    scene.game->TEAM[scene.SLOT(1)] = static_cast<uint8_t>(1 - c.team);
    scene.BEGINSCHEDULED();
    const CLONESHIP& robot = scene.game->SHIPS[0];
    EXPECT_TRUE(GAMERUNACTIVEROBOT(*scene.game));
    EXPECT_EQ(acting(*scene.game), 1) << "the sub-turn went on";
    EXPECT_EQ(energy(*scene.game, 0, robot.PULSERBANK) < 4, c.fires);
  }
}

// A concealed robot fires nothing but still moves and hands the sub-turn on.
TEST(RobotDriver, AConcealedRobotOnlyMoves) {
  DRIVERSCENE scene = DRIVERARMEDROBOT();
  scene.game->SHIPS[0].CONCEALED = VDTRUE;
  scene.BEGINSCHEDULED();
  const CLONESHIP& robot = scene.game->SHIPS[0];
  EXPECT_TRUE(GAMERUNACTIVEROBOT(*scene.game));
  EXPECT_EQ(energy(*scene.game, 0, robot.PULSERBANK), 4);
  EXPECT_EQ(energy(*scene.game, 0, robot.PHOTONBANK), 6);
  EXPECT_EQ(scene.game->WORLD.OBJECTS[scene.SLOT(0)].X, 40) << "one step towards ship 1";
  EXPECT_EQ(acting(*scene.game), 1);
}

// A robot withdrawing from a pod that lies exactly on it cannot form a
// bearing for its step. It stays where it is, but its sub-turn ends and the
// photons it fired stay fired.
TEST(RobotDriver, AStepThatCannotBeFormedStillEndsTheSubTurn) {
  DRIVERSCENE scene = DRIVERARMEDROBOT();
  scene.game->WORLD.OBJECTS[scene.SLOT(1)].X = 100;  // beyond pulser reach
  scene.game->SHIPS[0].STRATEGY = STRATEGYWITHDRAW;
  ASSERT_GE(GAMECREATEENVIRONMENTALHAZARD(*scene.game, HAZARDKINDPOD, scene.SLOT(1), 0, 0), 0);
  scene.BEGINSCHEDULED();
  const RANDOMWORDS words = scene.game->RANDOMWORDS;
  EXPECT_TRUE(GAMERUNACTIVEROBOT(*scene.game));
  EXPECT_LT(energy(*scene.game, 0, scene.game->SHIPS[0].PHOTONBANK), 6) << "the photons fired";
  EXPECT_FALSE(FIXTURESAMEWORDS(scene.game->RANDOMWORDS, words));
  EXPECT_EQ(scene.game->WORLD.OBJECTS[scene.SLOT(0)].X, 0);
  EXPECT_EQ(scene.game->WORLD.OBJECTS[scene.SLOT(0)].Y, 0);
  EXPECT_EQ(acting(*scene.game), 1) << "the robot no longer holds the sub-turn";
  EXPECT_TRUE(scene.NOPLANOPEN(0));
}

// When the relinquish is refused (its snapshot cannot be taken) the robot
// keeps its sub-turn, and what it did before stays done.
TEST(RobotDriver, ARefusedRelinquishKeepsTheActionsBefore) {
  int needed = 0;
  {
    DRIVERSCENE scene = DRIVERARMEDROBOT();
    scene.BEGINSCHEDULED();
    SNAPSHOTFAILGUARD count(1000);
    ASSERT_TRUE(GAMERUNACTIVEROBOT(*scene.game));
    needed = SNAPSHOTFAILGUARD::ALLOCATIONS;
  }
  ASSERT_GE(needed, 2) << "the commits and the relinquish each take one";
  DRIVERSCENE scene = DRIVERARMEDROBOT();
  scene.BEGINSCHEDULED();
  SNAPSHOTFAILGUARD failLast(needed - 1);
  EXPECT_FALSE(GAMERUNACTIVEROBOT(*scene.game));
  EXPECT_LT(energy(*scene.game, 0, scene.game->SHIPS[0].PULSERBANK), 4) << "the pulsers fired";
  EXPECT_EQ(scene.game->WORLD.OBJECTS[scene.SLOT(0)].X, 40) << "and the robot moved";
  EXPECT_EQ(acting(*scene.game), 0) << "but it still holds the sub-turn";
}

// The whole sequence on the armed robot: one photon at the primary 60 away
// (three rounds, no damaged deflector anywhere), every pulser round at it,
// one step towards it, and the sub-turn handed to ship 1.
TEST(RobotDriver, AnArmedRobotFiresMovesAndRelinquishes) {
  DRIVERSCENE scene = DRIVERARMEDROBOT();
  scene.BEGINSCHEDULED();
  const CLONESHIP& robot = scene.game->SHIPS[0];
  EXPECT_TRUE(GAMERUNACTIVEROBOT(*scene.game));
  EXPECT_EQ(energy(*scene.game, 0, robot.PHOTONBANK), 4) << "one photon round of three";
  EXPECT_EQ(energy(*scene.game, 0, robot.PULSERBANK), 0) << "all four pulser rounds";
  EXPECT_EQ(scene.game->WORLD.OBJECTS[scene.SLOT(0)].X, 40);
  EXPECT_EQ(acting(*scene.game), 1);
  EXPECT_TRUE(scene.NOPLANOPEN(0));
}

// Seed words reach only an earlier-game robot's commits: a robot of this
// game's rules plays exactly as it would without them. Ship 1 is of class F,
// which a K ship of the earlier game's classes fights.
TEST(RobotDriver, SeedWordsOnlyForAnEarlierGameRobot) {
  RANDOMWORDS seed;
  seed.LOW = 1234;
  seed.HIGH = 4321;
  for (const char* code : {"CRUISER", "KCR"}) {
    SCOPED_TRACE(code);
    DRIVERSCENE plain = DRIVERARMEDROBOT();
    DRIVERSCENE seeded = DRIVERARMEDROBOT();
    for (DRIVERSCENE* scene : {&plain, &seeded}) {
      EXPECT_TRUE(scene->game->SHIPS[0].CLASSCODE.SET(code));
      scene->game->CLASSCHAR[scene->SLOT(1)] = 'F';
      scene->BEGINSCHEDULED();
    }
    ASSERT_TRUE(GAMERUNACTIVEROBOT(*plain.game));
    ASSERT_TRUE(GAMERUNACTIVEROBOTSEEDED(*seeded.game, seed));
    EXPECT_EQ(energy(*seeded.game, 0, seeded.game->SHIPS[0].PULSERBANK), 0) << "the pulsers fired";
    EXPECT_EQ(GAMESTATEEQUAL(*plain.game, *seeded.game), std::string(code) == "CRUISER");
  }
}

// So broadly damaged that a critical or two destroy it, with sensors and
// pulsers still whole when `armed`; main power 400 makes its blast hit at
// full strength anywhere inside it.
static void doomed(CLONESHIP& s, bool armed) {
  const int64_t damages[][2] = {{HULLSTRUCTURE, 90}, {SENSORS, armed ? 0 : 100}, {AUXILIARYPOWER, 80}, {MAINPOWER, 100},
                                {PULSERS, armed ? 0 : 100}, {IMPULSEENGINES, 100}, {WARPDRIVE, 41}};
  for (const auto& d : damages) s.CONDITION[d[0]].DAMAGE = d[1];
  ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR));
  s.MAINPOWER = 400;
}

// A robot that dies in the blast of the ship it shot has already handed its
// sub-turn on: it acts no further, the ship now acting keeps its sub-turn,
// and the command counts as done. Which shots kill depends on the draws, so
// seeds are tried until the case comes up.
TEST(RobotDriver, ARobotDestroyedByItsOwnShotActsNoFurther) {
  bool found = false;
  for (uint16_t seed = 1; seed <= 200 && !found; ++seed) {
    DRIVERSCENE scene = DRIVERARMEDROBOT();
    scene.game->WORLD.OBJECTS[scene.SLOT(1)].X = 10;
    doomed(scene.game->SHIPS[0], true);
    doomed(scene.game->SHIPS[1], false);
    scene.BEGINSCHEDULED();
    ORIGINALRANDOMSEEDWORDS(scene.game->RANDOMWORDS, seed, 77);
    const int64_t subturn = scene.game->SUBTURN;
    const bool done = GAMERUNACTIVEROBOT(*scene.game);
    if (GAMEISSHIPACTIVE(*scene.game, 0) || GAMEISSHIPACTIVE(*scene.game, 1)) continue;
    found = true;
    EXPECT_TRUE(done);
    EXPECT_EQ(acting(*scene.game), 2) << "the human ship acts now";
    EXPECT_EQ(scene.game->SUBTURN, subturn) << "and its sub-turn was not handed on";
    EXPECT_TRUE(scene.NOPLANOPEN(0));
  }
  EXPECT_TRUE(found) << "no seed gave a robot destroyed by its target's blast";
}
