#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "robot_fixture.h"
#include "robots/movement.h"
#include "support/wordsearch.h"

static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A robot (ship 0) that will act in operations with warp speed 10 and energy
// for two steps, its sensors powered (radius 750, contact reach 900).
struct MOVESCENE {
  ROBOTSCENE scene;
  int64_t robot = -1;
  MOVESCENE(bool earlier, int64_t classChar, double x = 0, double y = 0) { JOIN(earlier, classChar, x, y); }
  // A scene whose first ships are added before the robot JOINs, so that
  // something other than the robot stands in slot 0.
  MOVESCENE() = default;
  void JOIN(bool earlier, int64_t classChar, double x = 0, double y = 0) {
    robot = earlier ? scene.ADDSHIP(classChar, 0, x, y, true) : scene.ADDOWNRULESSHIP(classChar, 0, x, y);
    CLONESHIP& s = ship(robot);
    s.ROBOT = VDTRUE;
    EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.SENSORBANK, 1));
    EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.WARPBANK, 8));
    EXPECT_TRUE(MOVEMENTINITIALIZE(s.MOVEMENT, 10));
  }
  GAMESTATE& game() { return *scene.game; }
  CLONESHIP& ship(int64_t s) { return game().SHIPS[s]; }
  WORLDOBJECT& object(int64_t slot) { return game().WORLD.OBJECTS[slot]; }
  int64_t SLOT(int64_t s) { return scene.SLOT(s); }
  // Operations begin with the robot acting in the given sub-turn, first in
  // the order wherever it stands.
  void BEGIN(int64_t subturn = 0) {
    ASSERT_TRUE(OPERATIONSINITIALIZE(game().OPERATIONS, game().SHIPCOUNT));
    ASSERT_TRUE(OPERATIONSSETSCHEDULEPARTICIPANT(game().OPERATIONS, robot, 0));
    ASSERT_TRUE(OPERATIONSSETSCHEDULEPARTICIPANT(game().OPERATIONS, 0, robot));
    ASSERT_TRUE(OPERATIONSBEGIN(game().OPERATIONS, game()));
    game().SUBTURN = subturn;
  }
  double X() { return object(SLOT(robot)).X; }
  double Y() { return object(SLOT(robot)).Y; }
};

// A point at a robot bearing and distance from the origin.
static double atX(double bearing, double distance) { return std::cos(bearing / DEGREESPERRADIAN) * distance; }
static double atY(double bearing, double distance) { return -std::sin(bearing / DEGREESPERRADIAN) * distance; }

TEST(RobotMovement, BearingOfAVector) {
  struct Case { double dx, dy; bool ok; int64_t bearing; };
  const Case cases[] = {
      {1, 0, true, 0},     {0, -1, true, 90},   {-1, 0, true, 180},        {0, 1, true, 270},
      {1, -1, true, 45},   {3, -4, true, 53},   {100, 1, true, 359},       {-1, -0.0, true, 180},
      {1e12, 0, true, 0},  {0, 0, false, 0},    {NaN, 1, false, 0},        {1, NaN, false, 0},
      {1.5e12, 1, false, 0}, {1, -2e12, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    int64_t out = 77;
    EXPECT_EQ(ROBOTORIGINALBEARINGFORVECTOR(c.dx, c.dy, out), c.ok);
    EXPECT_EQ(out, c.bearing);
  }
  // Between slots: distinct, inside the world and active.
  MOVESCENE m(false, 'K');
  const int64_t north = FIXTUREADDOBJECT(m.game(), WORLDKIND_PLANET, 0, -50, "North");
  int64_t out = 77;
  EXPECT_TRUE(ROBOTORIGINALBEARINGTOTARGET(m.game().WORLD, 0, north, out));
  EXPECT_EQ(out, 90);
  EXPECT_FALSE(ROBOTORIGINALBEARINGTOTARGET(m.game().WORLD, 0, 0, out));
  EXPECT_EQ(out, 0);
  EXPECT_FALSE(ROBOTORIGINALBEARINGTOTARGET(m.game().WORLD, 0, 2, out));
  m.object(north).ACTIVE = VDFALSE;
  EXPECT_FALSE(ROBOTORIGINALBEARINGTOTARGET(m.game().WORLD, 0, north, out));
}

TEST(RobotMovement, StepAtABearing) {
  struct Case { int64_t bearing; double length; bool ok; double dx, dy; };
  const Case cases[] = {
      {0, 40, true, 40, 0},    {90, 40, true, 0, -40},  {45, 40, true, 28, -28}, {180, 40, true, -40, 0},
      {270, 40, true, 0, 40},  {349, 40, true, 39, 8},  {30, 40, true, 35, -20}, {-90, 40, true, 0, 40},
      {450, 40, true, 0, -40}, {720, 40, true, 40, 0},  {-360, 40, true, 40, 0},
      // 57.3 is not 180 / pi: far out, bearing 90 is not straight up.
      {90, 1e6, true, 116, -1000000},
      {721, 40, false, 0, 0},  {-361, 40, false, 0, 0}, {0, 0, false, 0, 0},     {0, -1, false, 0, 0},
      {0, NaN, false, 0, 0},   {0, 2e12, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bearing << " x " << c.length);
    double dx = 5, dy = 5;
    EXPECT_EQ(ROBOTCHOOSEMOVEMENTATBEARING(c.bearing, c.length, dx, dy), c.ok);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

TEST(RobotMovement, ApproachSteps) {
  MOVESCENE m(false, 'K');
  const int64_t near = FIXTUREADDOBJECT(m.game(), WORLDKIND_PLANET, 30, 40, "Near");
  const int64_t far = FIXTUREADDOBJECT(m.game(), WORLDKIND_PLANET, 300, 400, "Far");
  struct Case { const char* what; int64_t from, to; double limit; bool ok; double dx, dy; };
  const Case cases[] = {
      {"the whole way when the limit reaches", 0, near, 100, true, 30, 40},
      {"exactly the limit", 0, near, 50, true, 30, 40},
      {"shortened to the limit", 0, near, 25, true, 15, 20},
      {"no limit", 0, near, 0, false, 0, 0},
      {"a limit that is no number", 0, near, NaN, false, 0, 0},
      {"the same slot", 0, 0, 10, false, 0, 0},
      {"outside the world", 0, 3, 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double dx = 5, dy = 5;
    EXPECT_EQ(ROBOTCHOOSEMOVEMENTTOWARDTARGET(m.game().WORLD, c.from, c.to, c.limit, dx, dy), c.ok);
    EXPECT_DOUBLE_EQ(dx, c.dx);
    EXPECT_DOUBLE_EQ(dy, c.dy);
  }
  // Either end out of play is refused alone.
  for (const int64_t gone : {int64_t{0}, near}) {
    SCOPED_TRACE(gone);
    m.object(gone).ACTIVE = VDFALSE;
    double dx = 5, dy = 5;
    EXPECT_FALSE(ROBOTCHOOSEMOVEMENTTOWARDTARGET(m.game().WORLD, 0, near, 100, dx, dy));
    EXPECT_DOUBLE_EQ(dx, 0);
    m.object(gone).ACTIVE = VDTRUE;
  }
  // Toward the nearest other active object; ties keep the lower slot.
  double dx = 0, dy = 0;
  ASSERT_TRUE(ROBOTCHOOSEMOVEMENT(m.game().WORLD, far, 40, dx, dy));
  EXPECT_DOUBLE_EQ(dx, -24);
  EXPECT_DOUBLE_EQ(dy, -32);
  m.object(0).X = 570;
  m.object(0).Y = 760;  // as far from `far` as `near` is
  ASSERT_TRUE(ROBOTCHOOSEMOVEMENT(m.game().WORLD, far, 40, dx, dy));
  EXPECT_DOUBLE_EQ(dx, 24);
  EXPECT_DOUBLE_EQ(dy, 32);
  m.object(near).X = 300;
  m.object(near).Y = 400;
  EXPECT_FALSE(ROBOTCHOOSEMOVEMENT(m.game().WORLD, far, 40, dx, dy)) << "the nearest lies on it";
  EXPECT_FALSE(ROBOTCHOOSEMOVEMENT(m.game().WORLD, 30, 40, dx, dy));
  EXPECT_FALSE(ROBOTCHOOSEMOVEMENT(m.game().WORLD, far, 0, dx, dy));

  struct Distance { WORLDPOSITION b; bool ok; int64_t d; };
  const Distance distances[] = {{{3, 4}, true, 5},          {{0, 2.5}, true, 2},        {{0, 3.5}, true, 4},
                                {{0, 32767}, true, 32767},  {{0, 32767.5}, false, 0},   {{NaN, 0}, false, 0}};
  for (const Distance& c : distances) {
    SCOPED_TRACE(c.b.Y);
    int64_t d = 9;
    EXPECT_EQ(GAMEROBOTMOVEMENTINTEGERDISTANCE(WORLDPOSITION{0, 0}, c.b, d), c.ok);
    EXPECT_EQ(d, c.d);
  }
}

// An obstructing object is a threat only nearer than 100: one exactly 100
// away leaves the evasive step as it is with nothing there.
TEST(RobotMovement, ObstaclesAreThreatsOnlyNearerThanOneHundred) {
  const auto stepWith = [](bool rock, double x, double y, bool full = false) {
    MOVESCENE m(true, 'K');
    if (rock) FIXTUREADDOBJECT(m.game(), WORLDKIND_PLANET, x, y, "Rock");
    // Far rocks that fill the world to its last slot, none of them a threat.
    while (full && m.game().WORLD.COUNT < GAMEMAXOBJECTS)
      FIXTUREADDOBJECT(m.game(), WORLDKIND_ASTEROIDS, 5000 + 10.0 * static_cast<double>(m.game().WORLD.COUNT), 5000, "Far");
    m.BEGIN();
    m.game().RANDOMWORDS = FIXTUREADVANCEDWORDS(RANDOMWORDS{}, 7);
    EXPECT_TRUE(GAMEROBOTMOVEEVASIVELY(m.game(), m.robot));
    return std::make_pair(m.X(), m.Y());
  };
  const auto alone = stepWith(false, 0, 0);
  EXPECT_EQ(stepWith(true, 80, 60), alone) << "exactly 100 away";
  EXPECT_NE(stepWith(true, 80, 59), alone) << "99.4 away";
  EXPECT_EQ(stepWith(true, 80, 59, true), stepWith(true, 80, 59)) << "in a full world the obstacle counts alike";
}

TEST(RobotMovement, WhatCanObstruct) {
  MOVESCENE m(false, 'K');
  struct Case { const char* what; WORLDKIND kind; int64_t classChar; int guided; bool obstructs; };
  const Case cases[] = {
      {"an asteroid field", WORLDKIND_ASTEROIDS, -1, 0, true},
      {"a planet", WORLDKIND_PLANET, -1, 0, true},
      {"a neutron star", WORLDKIND_NEUTRONSTAR, -1, 0, true},
      {"a starbase", WORLDKIND_STARBASE, -1, 0, false},
      {"a nebula", WORLDKIND_IONNEBULA, -1, 0, false},
      {"a ship of class K", WORLDKIND_SHIP, 'K', 0, false},
      {"a ship of class X", WORLDKIND_SHIP, 'X', 0, true},
      {"a class-X mine", WORLDKIND_PROJECTILE, 'X', 0, true},
      {"a class-X drone", WORLDKIND_PROJECTILE, 'X', 1, false},
      {"a class-X plasma torpedo", WORLDKIND_PROJECTILE, 'X', 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t slot = c.guided == 0 ? FIXTUREADDOBJECT(m.game(), c.kind, 0, 0, "Thing")
                                       : m.scene.ADDGUIDED(c.guided == 2, 0, 0, 0);
    m.game().CLASSCHAR[slot] = c.classChar;
    EXPECT_EQ(GAMEROBOTMOVEMENTOBJECTCANOBSTRUCT(m.game(), slot), c.obstructs);
    EXPECT_EQ(GAMEROBOTMOVEMENTOBJECTISGUIDED(m.game(), slot), c.guided != 0);
  }
  EXPECT_FALSE(GAMEROBOTMOVEMENTOBJECTCANOBSTRUCT(m.game(), 30));
  EXPECT_FALSE(GAMEROBOTMOVEMENTOBJECTCANOBSTRUCT(m.game(), -1));
}

TEST(RobotMovement, Hostility) {
  enum What { SHIP, PLANET, DRONE, HAZARD };
  struct Case { const char* what; bool earlier; What what2; int64_t team, classChar; bool launcherF; bool hostile; };
  const Case cases[] = {
      {"own rules: a ship of another team", false, SHIP, 1, 'K', false, true},
      {"own rules: a ship of its team", false, SHIP, 0, 'K', false, false},
      {"own rules: a planet of another team", false, PLANET, 1, -1, false, false},
      {"own rules: a drone of another team", false, DRONE, 1, -1, false, true},
      {"own rules: a hazard of another team", false, HAZARD, 1, -1, false, true},
      {"earlier game: an F ship", true, SHIP, 0, 'F', false, true},
      {"earlier game: an R ship is a friend", true, SHIP, 1, 'R', false, false},
      {"earlier game: a drone takes its F launcher's class", true, DRONE, 0, -1, true, true},
      {"earlier game: a drone of no launcher", true, DRONE, 0, -1, false, false},
      {"earlier game: a planet of no class", true, PLANET, 1, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(c.earlier, 'K');
    int64_t slot = -1;
    const int64_t f = m.scene.ADDSHIP('F', 1, 900, 900, false);
    if (c.what2 == SHIP)
      slot = m.SLOT(c.earlier ? m.scene.ADDSHIP(c.classChar, c.team, 50, 0, false)
                              : m.scene.ADDOWNRULESSHIP(c.classChar, c.team, 50, 0));
    if (c.what2 == PLANET) slot = FIXTUREADDOBJECT(m.game(), WORLDKIND_PLANET, 50, 0, "Planet");
    if (c.what2 == DRONE) {
      slot = m.scene.ADDGUIDED(false, 0, 50, 0);
      m.game().DRONES[slot].OWNER = c.launcherF ? f : -1;
    }
    if (c.what2 == HAZARD) {
      slot = FIXTUREADDOBJECT(m.game(), WORLDKIND_PROJECTILE, 50, 0, "Mine");
      ASSERT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(m.game().HAZARDS[slot], 1, m.SLOT(f), slot));
    }
    m.game().TEAM[slot] = static_cast<uint8_t>(c.team);
    m.game().CLASSCHAR[slot] = c.classChar;
    ASSERT_TRUE(m.scene.ACTIVATE());
    EXPECT_EQ(GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(m.game(), m.robot, slot), c.hostile);
    EXPECT_FALSE(GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(m.game(), m.robot, m.SLOT(m.robot)));
    m.object(slot).ACTIVE = VDFALSE;
    EXPECT_FALSE(GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(m.game(), m.robot, slot)) << "inactive";
  }
  // An earlier-game robot of a class beyond a byte regards no one as hostile.
  MOVESCENE m(true, 'K');
  const int64_t f = m.scene.ADDSHIP('F', 1, 50, 0, false);
  ASSERT_TRUE(m.scene.ACTIVATE());
  EXPECT_TRUE(GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(m.game(), m.robot, m.SLOT(f)));
  m.ship(m.robot).CLASSCHAR = 256 + 'K';
  EXPECT_FALSE(GAMEROBOTMOVEMENTWORLDOBJECTISHOSTILE(m.game(), m.robot, m.SLOT(f)));
}

TEST(RobotMovement, ContactAndTarget) {
  MOVESCENE m(true, 'K');
  const int64_t a = m.scene.ADDSHIP('F', 1, 900, 0, false);  // exactly at 1.2 x 750
  const int64_t b = m.scene.ADDSHIP('F', 1, 0, 901, false);
  ASSERT_TRUE(m.scene.ACTIVATE());
  EXPECT_TRUE(GAMEROBOTMOVEMENTHASCONTACT(m.game(), m.robot, m.SLOT(a)));
  EXPECT_FALSE(GAMEROBOTMOVEMENTHASCONTACT(m.game(), m.robot, m.SLOT(b)));
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), m.robot, true, false), m.SLOT(a));
  m.ship(a).CONCEALED = VDTRUE;
  EXPECT_FALSE(GAMEROBOTMOVEMENTHASCONTACT(m.game(), m.robot, m.SLOT(a))) << "a concealed ship hides";
  m.ship(a).CONCEALED = VDFALSE;
  const int64_t sensors = m.ship(m.robot).SENSORBANK;
  ASSERT_TRUE(ENERGYASSIGN(m.ship(m.robot).ENERGY, sensors, -1));
  EXPECT_FALSE(GAMEROBOTMOVEMENTHASCONTACT(m.game(), m.robot, m.SLOT(a))) << "unpowered sensors";
  m.ship(m.robot).SENSORBANK = -1;
  EXPECT_TRUE(GAMEROBOTMOVEMENTHASCONTACT(m.game(), m.robot, m.SLOT(b))) << "no sensor bank sees all";
  m.ship(m.robot).SENSORBANK = sensors;
  ASSERT_TRUE(ENERGYASSIGN(m.ship(m.robot).ENERGY, sensors, 1));

  // A hostile drone nearer than the ship: only `ships only` passes it over.
  const int64_t drone = m.scene.ADDGUIDED(false, 20, 300, 0);
  m.game().DRONES[drone].OWNER = a;
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), m.robot, false, false), drone);
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), m.robot, true, false), m.SLOT(a));
  // Two guided records closing on the ship swarm it.
  const int64_t c = m.scene.ADDSHIP('F', 1, 600, 0, false);
  ASSERT_TRUE(ENERGYASSIGN(m.ship(c).ENERGY, m.ship(c).SENSORBANK, 1));  // it sees what closes on it
  ASSERT_TRUE(m.scene.ACTIVATE());
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), m.robot, true, true), m.SLOT(c));
  m.scene.ADDGUIDED(false, m.SLOT(c), 610, 0);
  m.scene.ADDGUIDED(true, m.SLOT(c), 590, 0);
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), m.robot, true, false), m.SLOT(c));
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), m.robot, true, true), m.SLOT(a));
  // A later slot must be strictly nearer.
  m.object(m.SLOT(c)).X = 900;
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), m.robot, true, false), m.SLOT(a));
  EXPECT_EQ(GAMEFINDROBOTMOVEMENTTARGET(m.game(), 9, true, false), -1);
}

TEST(RobotMovement, EvasionIsRequired) {
  struct Case { const char* what; int64_t subturn; bool plasma; double at; int64_t guided, pulserEnergy; bool evade; };
  const Case cases[] = {
      {"a plasma torpedo inside 40 x 10 + 40 in sub-turn 0", 0, true, 439, 1, 0, true},
      {"not at 440", 0, true, 440, 1, 0, false},
      {"in sub-turn 9 the reach is 80", 9, true, 79, 1, 0, true},
      {"and 80 is outside it", 9, true, 80, 1, 0, false},
      {"a plasma torpedo the pulsers could stop is still evaded", 0, true, 100, 1, 2, true},
      {"a drone when nothing can shoot it down", 0, false, 100, 1, 0, true},
      {"two drones against two pulser rounds", 0, false, 100, 2, 2, false},
      {"three drones against two pulser rounds", 0, false, 100, 3, 2, true},
      {"three drones, all too far", 0, false, 440, 3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(true, 'K');
    for (int64_t i = 0; i < c.guided; ++i) m.scene.ADDGUIDED(c.plasma, m.SLOT(m.robot), c.at, 0);
    ASSERT_TRUE(ENERGYASSIGN(m.ship(m.robot).ENERGY, m.ship(m.robot).PULSERBANK, c.pulserEnergy));
    EXPECT_FALSE(GAMEROBOTMOVEMENTEVASIONISREQUIRED(m.game(), m.robot)) << "outside operations";
    m.BEGIN(c.subturn);
    EXPECT_EQ(GAMEROBOTREMAININGWEAPONCAPACITY(m.game(), m.robot), c.pulserEnergy);
    EXPECT_EQ(GAMECOUNTINCOMINGROBOTPLASMARECORDS(m.game(), m.robot), c.plasma ? c.guided : 0);
    EXPECT_EQ(GAMEROBOTMOVEMENTEVASIONISREQUIRED(m.game(), m.robot), c.evade);
  }
}

// A straight line from the robot at the origin to a hostile ship at (tx, ty)
// (300 east unless said otherwise); in its way up to two objects of the
// given kinds, in slot order after the robot.
struct Obstacle { WORLDKIND kind; double x, y; bool xMine; };
struct Obstacles { int count; Obstacle list[2]; };

static int64_t lineScene(MOVESCENE& m, const Obstacles& obstacles, double tx = 300, double ty = 0) {
  for (int i = 0; i < obstacles.count; ++i) {
    const Obstacle& o = obstacles.list[i];
    const int64_t slot = FIXTUREADDOBJECT(m.game(), o.kind, o.x, o.y, "Obstacle");
    if (o.xMine) {
      m.game().CLASSCHAR[slot] = SHIPCLASSX;
      EXPECT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(m.game().HAZARDS[slot], 1, 0, slot));
    }
  }
  const int64_t target = m.scene.ADDSHIP('F', 1, tx, ty, false);
  m.BEGIN();
  return m.SLOT(target);
}

static const Obstacles CLEAR = {0, {}};
static Obstacles one(WORLDKIND kind, double x, double y, bool xMine = false) { return {1, {{kind, x, y, xMine}, {}}}; }
static Obstacles two(Obstacle a, Obstacle b) { return {2, {a, b}}; }

TEST(RobotMovement, Obstruction) {
  const double lateral15X = atX(9, 100), lateral15Y = atY(9, 100);  // lateral sin(9 / 57.3) x 100 = 15.6
  struct Case {
    const char* what;
    Obstacles obstacles;
    int64_t drawValue;    // the first asteroid draw, -1 for any
    int64_t obstruction;  // index into the obstacles, -1 for the target
    int64_t draws;
  };
  const Case cases[] = {
      {"a clear line", CLEAR, -1, -1, 0},
      {"an asteroid field 100 ahead blocks and still draws", one(WORLDKIND_ASTEROIDS, 100, 0), -1, 0, 1},
      {"one at lateral 15 blocks on a draw of 51", one(WORLDKIND_ASTEROIDS, lateral15X, lateral15Y), 51, 0, 1},
      {"and not on a draw of 50", one(WORLDKIND_ASTEROIDS, lateral15X, lateral15Y), 50, -1, 1},
      {"a planet at lateral 15 does not block", one(WORLDKIND_PLANET, lateral15X, lateral15Y), -1, -1, 0},
      {"a neutron star at lateral 31 does", one(WORLDKIND_NEUTRONSTAR, atX(9, 200), atY(9, 200)), -1, 0, 0},
      {"an asteroid field beyond the target takes no draw", one(WORLDKIND_ASTEROIDS, 400, 0), -1, -1, 0},
      {"a nearer obstruction replaces a farther one",
       two({WORLDKIND_ASTEROIDS, 60, 0, false}, {WORLDKIND_PLANET, 50, 0, false}), -1, 1, 1},
      {"a farther one after a nearer one is passed over before its draw",
       two({WORLDKIND_PLANET, 50, 0, false}, {WORLDKIND_ASTEROIDS, 60, 0, false}), -1, 0, 0},
      {"a class-X mine blocks", one(WORLDKIND_PROJECTILE, 50, 0, true), -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(true, 'K');
    const int64_t target = lineScene(m, c.obstacles);
    const RANDOMWORDS words = c.drawValue < 0 ? RANDOMWORDS{} : FIXTUREWORDSDRAWING(100, c.drawValue);
    m.game().RANDOMWORDS = words;
    int64_t out = 77;
    ASSERT_TRUE(GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(m.game(), target, m.SLOT(m.robot), out));
    EXPECT_EQ(out, c.obstruction < 0 ? target : 1 + c.obstruction);
    EXPECT_TRUE(FIXTURESAMEWORDS(m.game().RANDOMWORDS, FIXTUREADVANCEDWORDS(words, c.draws)));
  }

  // Bearings are compared without wrapping: with the target at bearing 5 an
  // object at bearing 355 is 350 apart and never obstructs, however close.
  MOVESCENE m(true, 'K');
  const int64_t target = lineScene(m, one(WORLDKIND_PLANET, atX(355, 20), atY(355, 20)), atX(5, 300), atY(5, 300));
  int64_t out = 77;
  ASSERT_TRUE(GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(m.game(), target, m.SLOT(m.robot), out));
  EXPECT_EQ(out, target);

  // The difference is taken whichever bearing is the larger, and 44 is the
  // widest that still obstructs.
  struct Apart { const char* what; double targetBearing, bearing, distance; WORLDKIND kind; bool obstructs; };
  const Apart aparts[] = {
      {"a planet 10 below the target's bearing, 20 out (lateral 3.5)", 40, 30, 20, WORLDKIND_PLANET, true},
      {"a neutron star 44 above it, 50 out (lateral 34.7)", 0, 44, 50, WORLDKIND_NEUTRONSTAR, true},
      {"45 above it never obstructs", 0, 45, 50, WORLDKIND_NEUTRONSTAR, false},
      {"44 below it obstructs too", 44, 0, 50, WORLDKIND_NEUTRONSTAR, true},
      {"and 45 below it does not", 45, 0, 50, WORLDKIND_NEUTRONSTAR, false},
  };
  for (const Apart& a : aparts) {
    SCOPED_TRACE(a.what);
    MOVESCENE scene(true, 'K');
    const int64_t to = lineScene(scene, one(a.kind, atX(a.bearing, a.distance), atY(a.bearing, a.distance)),
                                 atX(a.targetBearing, 300), atY(a.targetBearing, 300));
    out = 77;
    ASSERT_TRUE(GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(scene.game(), to, scene.SLOT(scene.robot), out));
    EXPECT_EQ(out, a.obstructs ? 1 : to);
  }

  // A target beyond 32767 cannot be measured at all.
  MOVESCENE far(true, 'K');
  const int64_t distant = lineScene(far, CLEAR, 32768, 0);
  out = 77;
  EXPECT_FALSE(GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(far.game(), distant, far.SLOT(far.robot), out));
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(GAMERESOLVEROBOTMOVEMENTOBSTRUCTION(far.game(), 0, 0, out));
}

TEST(RobotMovement, MoveTowardTargetReevaluatesInOrder) {
  // Asteroid fields on the line always block (lateral 0) and each draws once
  // per evaluation, so the draws count the evaluations: four when the
  // obstruction is farther than the avoidance, five for a mine (no distance
  // test), four for a neutron star (no mine or distance test), six for
  // anything else near.
  struct Case {
    const char* what;
    Obstacles obstacles;
    int64_t firstDraw;
    int64_t draws;
    double dx, dy;
  };
  const Case cases[] = {
      {"a clear line steps straight", CLEAR, -1, 0, 40, 0},
      {"an asteroid field 50 ahead: six evaluations and a sidestep", one(WORLDKIND_ASTEROIDS, 50, 0), -1, 6, 0, 40},
      {"one 100 ahead is beyond the avoidance: four and straight", one(WORLDKIND_ASTEROIDS, 100, 0), -1, 4, 40, 0},
      {"a class-X mine in front of an asteroid field: five",
       two({WORLDKIND_ASTEROIDS, 60, 0, false}, {WORLDKIND_PROJECTILE, 50, 0, true}), -1, 5, 0, 40},
      {"a neutron star in front of an asteroid field: four",
       two({WORLDKIND_ASTEROIDS, 60, 0, false}, {WORLDKIND_NEUTRONSTAR, 50, 0, false}), -1, 4, 0, 40},
      {"a field at lateral 15 that lets the ship pass: one",
       one(WORLDKIND_ASTEROIDS, atX(9, 100), atY(9, 100)), 30, 1, 40, 0},
      {"one that blocks at first: four, then straight", one(WORLDKIND_ASTEROIDS, atX(9, 100), atY(9, 100)), 51, 4,
       40, 0},
      {"a planet 200 ahead is far enough", one(WORLDKIND_PLANET, 200, 0), -1, 0, 40, 0},
      {"a neutron star is sidestepped however far", one(WORLDKIND_NEUTRONSTAR, atX(9, 200), atY(9, 200)), -1, 0, 0,
       40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(true, 'K');
    const int64_t target = lineScene(m, c.obstacles);
    const RANDOMWORDS words = c.firstDraw < 0 ? RANDOMWORDS{} : FIXTUREWORDSDRAWING(100, c.firstDraw);
    m.game().RANDOMWORDS = words;
    ASSERT_TRUE(GAMEROBOTMOVETOWARDTARGET(m.game(), m.SLOT(m.robot), target, 70));
    EXPECT_TRUE(FIXTURESAMEWORDS(m.game().RANDOMWORDS, FIXTUREADVANCEDWORDS(words, c.draws)));
    EXPECT_EQ(m.X(), c.dx);
    EXPECT_EQ(m.Y(), c.dy);
  }

  // The sidestep turns away from the obstruction: with the target at bearing
  // 10 and a neutron star at bearing 1, 2 x 1 < 1 + 10 and the step is at 100.
  MOVESCENE m(true, 'K');
  const int64_t target =
      lineScene(m, one(WORLDKIND_NEUTRONSTAR, atX(1, 100), atY(1, 100)), atX(10, 300), atY(10, 300));
  ASSERT_TRUE(GAMEROBOTMOVETOWARDTARGET(m.game(), m.SLOT(m.robot), target, 70));
  EXPECT_EQ(m.X(), -7);
  EXPECT_EQ(m.Y(), -39);
  EXPECT_FALSE(GAMEROBOTMOVETOWARDTARGET(m.game(), m.SLOT(m.robot), target, -1));
  EXPECT_FALSE(GAMEROBOTMOVETOWARDTARGET(m.game(), m.SLOT(m.robot), target, NaN));
}

TEST(RobotMovement, SidestepBearingsComeFromTheLastTwoEvaluations) {
  // A planet 80 ahead always blocks; an asteroid field 50 out at bearing 9
  // (lateral 7.8) in front of it blocks on a draw above 50. The fourth
  // evaluation must find the field (within the avoidance of 70); the fifth
  // gives bA, the sixth bB, and 2 x bA < bB + 0 decides the side.
  struct Case { const char* what; bool fifthBlocks, sixthBlocks; double dy; };
  const Case cases[] = {{"bA 0 from the planet, bB 9 from the field: a step at 90", false, true, -40},
                        {"bA 9 from the field, bB 0 from the planet: a step at 270", true, false, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RANDOMWORDS words = FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
      int64_t r[6] = {};
      for (int64_t& v : r)
        if (!ORIGINALRANDOMNEXTBOUNDED(w, 100, v)) return false;
      return r[3] > 50 && (r[4] > 50) == c.fifthBlocks && (r[5] > 50) == c.sixthBlocks;
    });
    MOVESCENE m(true, 'K');
    const int64_t target = lineScene(m, two({WORLDKIND_PLANET, 80, 0, false},
                                            {WORLDKIND_ASTEROIDS, atX(9, 50), atY(9, 50), false}));
    m.game().RANDOMWORDS = words;
    ASSERT_TRUE(GAMEROBOTMOVETOWARDTARGET(m.game(), m.SLOT(m.robot), target, 70));
    EXPECT_TRUE(FIXTURESAMEWORDS(m.game().RANDOMWORDS, FIXTUREADVANCEDWORDS(words, 6)));
    EXPECT_EQ(m.X(), 0);
    EXPECT_EQ(m.Y(), c.dy);
  }
}

TEST(RobotMovement, LyingOnTheTarget) {
  struct Case { const char* what; bool earlier; double x, y; };
  const Case cases[] = {{"an earlier-game robot steps off at 349", true, 39, 8},
                        {"an authored robot stays", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(c.earlier, 'K');
    const int64_t target = lineScene(m, CLEAR, 0, 0);
    const GAMESTATE before = m.game();
    ASSERT_TRUE(GAMEROBOTMOVETOWARDTARGET(m.game(), m.SLOT(m.robot), target, 70));
    EXPECT_EQ(m.X(), c.x);
    EXPECT_EQ(m.Y(), c.y);
    if (!c.earlier) {
      EXPECT_TRUE(GAMESTATEEQUAL(m.game(), before));
    }
  }
  // No bearing and apart: the step cannot be formed.
  MOVESCENE m(true, 'K');
  const int64_t target = lineScene(m, CLEAR, 10, 0);
  m.object(target).ACTIVE = VDFALSE;
  EXPECT_FALSE(GAMEROBOTMOVETOWARDTARGET(m.game(), m.SLOT(m.robot), target, 70));
  EXPECT_EQ(m.X(), 0);
}

TEST(RobotMovement, EvasiveStep) {
  // A plasma torpedo homing from (30, 50): sums (30, 50), the step away from
  // bearing 301 is at 121. A first draw above 50 keeps y; one at or below it
  // draws again and takes that for y.
  const RANDOMWORDS keep = FIXTUREFINDWORDS([](RANDOMWORDS& w) {
    int64_t r = 0;
    return ORIGINALRANDOMNEXTBOUNDED(w, 390, r) && r == 100;
  });
  const RANDOMWORDS redraw = FIXTUREFINDWORDS([](RANDOMWORDS& w) {
    int64_t r1 = 0, r2 = 0;
    return ORIGINALRANDOMNEXTBOUNDED(w, 390, r1) && r1 <= 50 && ORIGINALRANDOMNEXTBOUNDED(w, 390, r2) && r2 == 0;
  });
  struct Case { const char* what; RANDOMWORDS words; int64_t draws; double x, y; };
  const Case cases[] = {{"one draw", keep, 1, -21, -34}, {"two draws, y from the second", redraw, 2, -40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(true, 'K');
    m.scene.ADDGUIDED(true, m.SLOT(m.robot), 30, 50);
    m.BEGIN();
    m.game().RANDOMWORDS = c.words;
    ASSERT_TRUE(GAMEROBOTMOVEEVASIVELY(m.game(), m.robot));
    EXPECT_TRUE(FIXTURESAMEWORDS(m.game().RANDOMWORDS, FIXTUREADVANCEDWORDS(c.words, c.draws)));
    EXPECT_EQ(m.X(), c.x);
    EXPECT_EQ(m.Y(), c.y);
  }

  // Whatever the threats and the draws, the step never increases x or y:
  // bearings 91..180 only.
  struct Threats { const char* what; double ax, ay, bx, by; };
  const Threats threats[] = {{"behind", -300, 200, -200, 300},
                             {"ahead", 300, -200, 500, -400},
                             {"all round", 300, 300, -600, -600}};
  for (const Threats& t : threats) {
    SCOPED_TRACE(t.what);
    for (int64_t n = 0; n < 40; ++n) {
      MOVESCENE m(true, 'K');
      m.scene.ADDGUIDED(true, m.SLOT(m.robot), t.ax, t.ay);
      m.scene.ADDGUIDED(false, m.SLOT(m.robot), t.bx, t.by);
      FIXTUREADDOBJECT(m.game(), WORLDKIND_PLANET, 60, 70, "Near");  // within 100: a threat too
      m.BEGIN();
      m.game().RANDOMWORDS = FIXTUREADVANCEDWORDS(RANDOMWORDS{}, 7 * n);
      ASSERT_TRUE(GAMEROBOTMOVEEVASIVELY(m.game(), m.robot));
      EXPECT_LE(m.X(), 0);
      EXPECT_LE(m.Y(), 0);
      EXPECT_NEAR(std::hypot(m.X(), m.Y()), 40, 1);
    }
  }

  // A threat beyond 32767 in x cannot be summed: no step, no draw.
  MOVESCENE m(true, 'K');
  m.scene.ADDGUIDED(true, m.SLOT(m.robot), 32768, 0);
  m.BEGIN();
  const GAMESTATE before = m.game();
  EXPECT_FALSE(GAMEROBOTMOVEEVASIVELY(m.game(), m.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(m.game(), before));
}

TEST(RobotMovement, CampaignOpponents) {
  struct Case { const char* what; const char* code; double hostileAt; double x; };
  const Case cases[] = {
      {"a picket never moves", "vdc-picket", 500, 0},
      {"a raider closes from 111", "vdc-raider", 111, 40},
      {"and stops at 110", "vdc-raider", 110, 0},
      {"an interceptor closes from 176", "vdc-interceptor", 176, 40},
      {"and stops at 175", "vdc-interceptor", 175, 0},
      {"an escort holds 175 too", "vdc-escort", 175, 0},
      {"nothing hostile in range: it stays", "vdc-escort", 800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(false, 'K');
    EXPECT_TRUE(m.ship(m.robot).CLASSCODE.SET(c.code));
    m.scene.ADDOWNRULESSHIP('K', 1, c.hostileAt, 0);
    m.BEGIN();
    EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(m.game(), m.robot));
    EXPECT_EQ(m.X(), c.x);
    EXPECT_EQ(m.Y(), 0);
  }
}

TEST(RobotMovement, DecisionList) {
  enum Threat { NONE, PLASMA };
  struct Case {
    const char* what;
    int64_t classChar, strategy, damage;
    Threat threat;
    double hostileAt;
    double x, y;
  };
  const Case cases[] = {
      {"a B ship never evades", 'B', 1, 0, PLASMA, 200, 0, 0},
      {"strategy 1 at damage 299 attacks", 'K', 1, 299, NONE, 200, 40, 0},
      {"at 300 it does not", 'K', 1, 300, NONE, 200, 0, 0},
      {"strategy 4 withdraws: target due east, a step at 180", 'K', 4, 0, NONE, 200, -40, 0},
      {"damage 401 withdraws whatever the strategy", 'K', 2, 401, NONE, 200, -40, 0},
      {"strategy 1 at damage 401 withdraws", 'K', 1, 401, NONE, 200, -40, 0},
      {"damage 400 under strategy 2 stays", 'K', 2, 400, NONE, 200, 0, 0},
      {"withdrawal needs a target in contact", 'K', 4, 0, NONE, 901, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m(true, c.classChar);
    m.ship(m.robot).STRATEGY = c.strategy;
    // Damage on devices the robots count but that do not stop the ship.
    const int64_t kinds[] = {PULSERS, PHOTONTORPEDOES, DISRUPTORS, DRONES, PLASMATORPEDOES};
    int64_t left = c.damage;
    for (int64_t kind : kinds) {
      m.ship(m.robot).CONDITION[kind].DAMAGE = left < 100 ? left : 100;
      left -= m.ship(m.robot).CONDITION[kind].DAMAGE;
    }
    m.scene.ADDSHIP(c.classChar == 'B' ? 'K' : 'F', 1, c.hostileAt, 0, false);
    if (c.threat == PLASMA) m.scene.ADDGUIDED(true, m.SLOT(m.robot), 30, 50);
    m.BEGIN();
    const RANDOMWORDS words = m.game().RANDOMWORDS;
    EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(m.game(), m.robot));
    EXPECT_EQ(m.X(), c.x);
    EXPECT_EQ(m.Y(), c.y);
    EXPECT_TRUE(FIXTURESAMEWORDS(m.game().RANDOMWORDS, words)) << "no draws on these paths";
  }

  // Any other class evades the same torpedo, drawing for it.
  MOVESCENE k(true, 'K');
  k.ship(k.robot).STRATEGY = STRATEGYCLOSE;
  k.scene.ADDSHIP('F', 1, 200, 0, false);
  k.scene.ADDGUIDED(true, k.SLOT(k.robot), 30, 50);
  k.BEGIN();
  const RANDOMWORDS words = k.game().RANDOMWORDS;
  EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(k.game(), k.robot));
  EXPECT_LT(k.X(), 0);
  EXPECT_LE(k.Y(), 0);
  EXPECT_FALSE(FIXTURESAMEWORDS(k.game().RANDOMWORDS, words));
}

// A strategy-4 robot steps 40 away from the nearest hostile in contact, at
// the bearing opposite to it.
TEST(RobotMovement, WithdrawalHeading) {
  struct Case { const char* what; double tx, ty; bool targetInSlot0; double x, y; };
  const Case cases[] = {
      {"a target due north (90): a step at 270", 0, -200, false, 0, 40},
      {"due south (270): a step at 90", 0, 200, false, 0, -40},
      {"north-east (45): a step at 225", 141, -141, false, -28, 28},
      {"south-west (225): a step at 45", -141, 141, false, 28, -28},
      {"a target in slot 0 is withdrawn from too", 200, 0, true, -40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MOVESCENE m;
    if (c.targetInSlot0) m.scene.ADDSHIP('F', 1, c.tx, c.ty, false);
    m.JOIN(true, 'K');
    if (!c.targetInSlot0) m.scene.ADDSHIP('F', 1, c.tx, c.ty, false);
    // A farther hostile in a later slot must not win over the nearest one.
    m.scene.ADDSHIP('F', 1, 0, 800, false);
    m.ship(m.robot).STRATEGY = STRATEGYWITHDRAW;
    m.BEGIN();
    ASSERT_EQ(c.targetInSlot0, m.SLOT(m.robot) == 1);
    EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(m.game(), m.robot));
    EXPECT_EQ(m.X(), c.x);
    EXPECT_EQ(m.Y(), c.y);
  }
}

TEST(RobotMovement, SupportsADamagedFriend) {
  // The friend at (0, 100) sees a hostile ship at (0, 1000) that is beyond the
  // robot's own contact; the robot heads for it.
  // A friend whose sensors are powered and whose engines and pulsers are damaged.
  const auto damagedFriend = [](MOVESCENE& scene) {
    CLONESHIP& f = scene.ship(scene.scene.ADDOWNRULESSHIP('K', 0, 0, 100));
    EXPECT_TRUE(ENERGYASSIGN(f.ENERGY, f.SENSORBANK, 1));
    f.CONDITION[WARPDRIVE].DAMAGE = 100;
    f.CONDITION[IMPULSEENGINES].DAMAGE = 100;
    f.CONDITION[PULSERS].DAMAGE = 50;
  };
  MOVESCENE m(false, 'K');
  m.ship(m.robot).STRATEGY = STRATEGYSTANDOFF;
  damagedFriend(m);
  m.scene.ADDOWNRULESSHIP('K', 1, 0, 1000);
  m.BEGIN();
  ASSERT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(m.game(), m.robot));
  EXPECT_EQ(m.X(), 0);
  EXPECT_EQ(m.Y(), 40);
  // The same with the damaged friend as ship 0 in slot 0 and the robot after it.
  MOVESCENE first;
  damagedFriend(first);
  first.JOIN(false, 'K');
  first.ship(first.robot).STRATEGY = STRATEGYSTANDOFF;
  first.scene.ADDOWNRULESSHIP('K', 1, 0, 1000);
  first.BEGIN();
  ASSERT_EQ(first.robot, 1);
  ASSERT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(first.game(), first.robot));
  EXPECT_EQ(first.X(), 0);
  EXPECT_EQ(first.Y(), 40);
  // Without a damaged friend it has nothing to do.
  MOVESCENE alone(false, 'K');
  alone.ship(alone.robot).STRATEGY = STRATEGYSTANDOFF;
  alone.scene.ADDOWNRULESSHIP('K', 1, 0, 1000);
  alone.BEGIN();
  const GAMESTATE before = alone.game();
  EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(alone.game(), alone.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(alone.game(), before));
}

TEST(RobotMovement, NothingToDoThisSubturn) {
  // Speed 1 moves in sub-turn 9 only: in sub-turn 3 the robot is done at
  // once, though an asteroid field on its way would draw.
  MOVESCENE m(true, 'K');
  ASSERT_TRUE(MOVEMENTINITIALIZE(m.ship(m.robot).MOVEMENT, 1));
  m.ship(m.robot).STRATEGY = STRATEGYCLOSE;
  lineScene(m, one(WORLDKIND_ASTEROIDS, 50, 0));
  m.game().SUBTURN = 3;
  const GAMESTATE before = m.game();
  EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(m.game(), m.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(m.game(), before));
  // Only the acting ship's movement can be run.
  EXPECT_FALSE(GAMERUNACTIVEROBOTMOVEMENT(m.game(), 1));
  EXPECT_FALSE(GAMERUNACTIVEROBOTMOVEMENT(m.game(), -1));
  EXPECT_TRUE(GAMESTATEEQUAL(m.game(), before));
}

TEST(RobotMovement, AStepThatCannotBeFormedEndsTheMovement) {
  // Withdrawing from a pod laid exactly where the robot is: no bearing.
  MOVESCENE pod(false, 'K');
  pod.ship(pod.robot).STRATEGY = STRATEGYWITHDRAW;
  const int64_t layer = pod.scene.ADDOWNRULESSHIP('K', 1, 500, 0);
  const int64_t p = GAMECREATEENVIRONMENTALHAZARD(pod.game(), HAZARDKINDPOD, pod.SLOT(layer), 0, 0);
  ASSERT_GE(p, 0);
  pod.BEGIN();
  ASSERT_EQ(GAMEFINDROBOTMOVEMENTTARGET(pod.game(), pod.robot, false, true), p);
  int64_t bearing = 0;
  ASSERT_FALSE(ROBOTORIGINALBEARINGTOTARGET(pod.game().WORLD, pod.SLOT(pod.robot), p, bearing));
  const GAMESTATE podBefore = pod.game();
  EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(pod.game(), pod.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(pod.game(), podBefore));

  // Attacking a ship beyond 32767 (seen without a sensor bank): the way to it
  // cannot be measured.
  MOVESCENE far(true, 'K');
  far.ship(far.robot).STRATEGY = STRATEGYCLOSE;
  far.ship(far.robot).SENSORBANK = -1;
  const int64_t distant = lineScene(far, CLEAR, 33000, 0);
  ASSERT_FALSE(GAMEROBOTMOVETOWARDTARGET(far.game(), far.SLOT(far.robot), distant, 70));
  const GAMESTATE farBefore = far.game();
  EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(far.game(), far.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(far.game(), farBefore));

  // Evading a torpedo near by while a drone closes from beyond 32767: the
  // threats cannot be summed.
  MOVESCENE evade(true, 'K');
  evade.scene.ADDGUIDED(true, evade.SLOT(evade.robot), 0, 100);
  evade.scene.ADDGUIDED(false, evade.SLOT(evade.robot), 40000, 0);
  evade.BEGIN();
  ASSERT_TRUE(GAMEROBOTMOVEMENTEVASIONISREQUIRED(evade.game(), evade.robot));
  const GAMESTATE evadeBefore = evade.game();
  EXPECT_TRUE(GAMERUNACTIVEROBOTMOVEMENT(evade.game(), evade.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(evade.game(), evadeBefore));
}
