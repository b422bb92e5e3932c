/*
 * Checks how a robot ship judges and carries out its tractor, mine, pod, repair-transfer and
 * sabotage actions, and which inputs make it refuse. The tests build a small scene, vary a few
 * facts of it per table row, call one rule on the game state and compare the result with fixed
 * numbers. An action's refusal is checked by copying the whole game state before the call and
 * comparing it afterwards, so the copy has to be taken after the last change to the scene. Some
 * calls take a ship index and others a world slot, and SLOT turns the first into the second. Tests
 * that add ships to a finished scene run ACTIVATE again before they call a rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "robot_fixture.h"
#include "robots/utility.h"
#include "support/wordsearch.h"

// A NaN compares false with every number, so a check written as "greater than the limit" would let
// it through. The tables pass it as a coordinate and as a distance to pin that it is caught.
static constexpr double NOTADISTANCE = std::numeric_limits<double>::quiet_NaN();

// The robot's sensors (radius 750), transporter (one action of 2) and tractor
// (a limited bank of 40 units, one move of 2 in it) are powered; its hold
// carries `stock` hazards.
static void powerRobot(CLONESHIP& s, int64_t stock) {
  // ENERGYASSIGN takes a change and not a new total: tests switch the sensors off by assigning -1
  // and the tractor by -2. The amounts here therefore assume banks that are still at 0. A failed
  // ASSERT leaves just this helper, and the calling test goes on.
  ASSERT_TRUE(ENERGYASSIGN(s.ENERGY, s.SENSORBANK, 1));
  ASSERT_TRUE(ENERGYASSIGN(s.ENERGY, s.TRANSPORTERBANK, 2));
  ASSERT_TRUE(ENERGYCONFIGURELIMITEDBANK(s.ENERGY, s.TRACTORBANK, 2, 80));
  ASSERT_TRUE(ENERGYASSIGN(s.ENERGY, s.TRACTORBANK, 2));
  s.DEPLOYSTOCK = stock;
}

// Damage on devices the robots count, 100 to a device: warp, impulse,
// pulsers, photon tubes, disruptors in that order.
static void damage(CLONESHIP& s, int64_t total) {
  const int64_t kinds[] = {WARPDRIVE, IMPULSEENGINES, PULSERS, PHOTONTORPEDOES, DISRUPTORS};
  for (int64_t kind : kinds) {
    // The part is capped at 100 and the rest is carried on: 250 gives 100, 100, 50, 0, 0. All five
    // devices are written, so damage set earlier on them is replaced, and a total above 500 loses
    // what is left over.
    const int64_t part = total < 100 ? total : 100;
    s.CONDITION[kind].DAMAGE = part;
    total -= part;
  }
}

// An own-rules robot (team 0) at the origin with a hostile own-rules ship
// (team 1) at (hx, hy). Every ship is in play.
struct UTILITYSCENE {
  // Owns the game that the accessors below reach into, so references they return must not outlive
  // the scene.
  ROBOTSCENE scene;
  // Ship index and not a world slot. The robot is added first and the hostile ship second, and
  // some tests rely on that by writing their slots as 0 and 1.
  int64_t robot = -1;
  int64_t hostile = -1;
  // The default stock of 5 is enough for every action, and tests that spend a hazard expect 4
  // afterwards.
  UTILITYSCENE(double hx, double hy, int64_t stock = 5) {
    robot = scene.ADDOWNRULESSHIP('K', 0, 0, 0);
    hostile = scene.ADDOWNRULESSHIP('K', 1, hx, hy);
    powerRobot(game().SHIPS[robot], stock);
    // EXPECT is used because an ASSERT returns from the function it stands in, which a constructor
    // does not allow.
    EXPECT_TRUE(scene.ACTIVATE());
  }
  GAMESTATE& game() { return *scene.game; }
  CLONESHIP& ship(int64_t s) { return game().SHIPS[s]; }
  WORLDOBJECT& object(int64_t slot) { return game().WORLD.OBJECTS[slot]; }
  int64_t SLOT(int64_t s) { return scene.SLOT(s); }
  // Points still in one of the ship's banks; tests read it to see that an action was paid for, 2
  // points before and 0 after.
  int64_t allocated(int64_t s, int64_t bank) { return ship(s).ENERGY.BANKS[bank].ALLOCATED; }
};

// Two rules are told apart. The earlier game takes the stock itself as the reach, from 1 to 127,
// and looks at neither accuracy nor damage. Own rules need a stock above 0 and then take accuracy
// less damage: 90 at 25 % is 67.5, which becomes 68, and 2 at 50 % is 1, the smallest reach that
// still counts.
TEST(RobotUtility, TransporterReach) {
  struct Case { const char* what; bool earlier; int64_t stock, accuracy, damage; bool ok; int64_t reach; };
  const Case cases[] = {
      {"earlier game: the stock is the reach", true, 12, 80, 0, true, 12},
      {"earlier game: whatever the accuracy", true, 12, 5, 0, true, 12},
      {"earlier game: accuracy out of range does not matter", true, 12, 300, 0, true, 12},
      {"earlier game: a wrecked transporter still reaches", true, 12, 80, 100, true, 12},
      {"earlier game: the largest stock", true, 127, 80, 0, true, 127},
      {"earlier game: a stock beyond 127", true, 128, 80, 0, false, 0},
      {"earlier game: an empty stock", true, 0, 80, 0, false, 0},
      {"own rules: accuracy", false, 1, 80, 0, true, 80},
      {"own rules: 90 at 25 % damage", false, 5, 90, 25, true, 68},
      {"own rules: an empty stock reaches nothing", false, 0, 80, 0, false, 0},
      {"own rules: a negative stock", false, -1, 80, 0, false, 0},
      {"own rules: accuracy above 100", false, 5, 101, 0, false, 0},
      {"own rules: accuracy 100", false, 5, 100, 0, true, 100},
      {"own rules: the last point of reach", false, 5, 2, 50, true, 1},
      {"own rules: negative damage", false, 5, 80, -1, false, 0},
      {"own rules: wrecked, reach 0", false, 5, 80, 100, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ROBOTSCENE scene;
    const int64_t s = c.earlier ? scene.ADDSHIP('K', 0, 0, 0, true) : scene.ADDOWNRULESSHIP('K', 0, 0, 0);
    CLONESHIP& ship = scene.game->SHIPS[s];
    ship.DEPLOYSTOCK = c.stock;
    ship.SENSORACCURACY = c.accuracy;
    ship.CONDITION[TRANSPORTERS].DAMAGE = c.damage;
    // Starts at a value no row expects, so a refusal passes only if the call really writes 0.
    int64_t reach = 99;
    EXPECT_EQ(GAMEROBOTTRANSPORTERMAXIMUMDISTANCE(ship, reach), c.ok);
    EXPECT_EQ(reach, c.reach);
  }
}

// Beyond having a reach, the transporter needs a bank that exists, a cost above 0, points for at
// least one action and a device that still works. Nothing activates the scene, as the question
// concerns the ship alone.
TEST(RobotUtility, TransporterReady) {
  struct Case { const char* what; int64_t cost, allocated, damage; bool noBank; bool ok; };
  const Case cases[] = {
      {"powered for one action", 2, 2, 0, false, true},
      {"no cost is no transporter", 0, 2, 0, false, false},
      {"less than one action", 3, 2, 0, false, false},
      {"unpowered bank", 2, 1, 0, false, false},
      {"damaged to its reliability", 2, 2, 90, false, false},
      {"no bank", 2, 2, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ROBOTSCENE scene;
    CLONESHIP& ship = scene.game->SHIPS[scene.ADDOWNRULESSHIP('K', 0, 0, 0)];
    ship.DEPLOYSTOCK = 3;
    ship.TRANSPORTERCOST = c.cost;
    ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.TRANSPORTERBANK, c.allocated));
    ship.CONDITION[TRANSPORTERS].DAMAGE = c.damage;
    // Done after the assignment above, which needs a valid bank index; -1 stands for a ship
    // without this bank.
    if (c.noBank) ship.TRANSPORTERBANK = -1;
    int64_t reach = 99;
    EXPECT_EQ(GAMEROBOTTRANSPORTERCANOPERATE(ship, reach), c.ok);
    // 80 is the reach of an undamaged own-rules ship here; a refusal must clear the value as well
    // as answer no.
    EXPECT_EQ(reach, c.ok ? 80 : 0);
  }
}

// The search returns the world slot of the nearest hostile object, or -1. Its last argument
// decides whether an object already swarmed by guided records is passed over.
TEST(RobotUtility, TransporterHostileTarget) {
  // Own rules: any object of another team counts, not only ships.
  UTILITYSCENE u(0, 60);
  const int64_t rock = FIXTUREADDOBJECT(u.game(), WORLDKIND_ASTEROIDS, 40, 0, "Rock");
  // The team is kept by world slot, for rocks as for ships. At 40 the rock is nearer than the ship
  // at 60 and wins.
  u.game().TEAM[rock] = 1;
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(u.game(), u.robot, true), rock);
  // A tie keeps the lower slot.
  u.object(rock).X = 60;
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(u.game(), u.robot, true), u.SLOT(u.hostile));
  // A concealed ship may not be attacked; beyond the full sensor radius nothing counts.
  u.ship(u.hostile).CONCEALED = VDTRUE;
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(u.game(), u.robot, true), rock);
  // The radius is inclusive: at 751 the rock is out, at 750 it counts. The ship is still
  // concealed, so no other candidate can hide a wrong limit.
  u.object(rock).X = 751;
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(u.game(), u.robot, true), -1);
  u.object(rock).X = 750;
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(u.game(), u.robot, true), rock);
  // Two guided records closing on the rock swarm it.
  u.scene.ADDGUIDED(false, rock, 745, 0);
  u.scene.ADDGUIDED(true, rock, 755, 0);
  // Both records are 5 units from the rock at 750. With false the swarm is ignored and the rock is
  // found; with true it is passed over, and as the ship is concealed nothing remains.
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(u.game(), u.robot, false), rock);
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(u.game(), u.robot, true), -1);

  // Earlier-game classes go by the class table: a K ship is hostile to an F.
  ROBOTSCENE old;
  // The team bytes are set against the class table on purpose: F shares team 0 with K, and R is on
  // team 1 and nearer, at 10 against 30. A search that went by team would return R.
  const int64_t k = old.ADDSHIP('K', 0, 0, 0, true);
  const int64_t f = old.ADDSHIP('F', 0, 30, 0, false);
  old.ADDSHIP('R', 1, 10, 0, false);  // friendly to K whatever the team byte
  ASSERT_TRUE(old.ACTIVATE());
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(*old.game, k, true), old.SLOT(f));
  // There are three ships, so index 7 names none and the search has to answer -1 without reading
  // past them.
  EXPECT_EQ(GAMEFINDROBOTTRANSPORTERHOSTILETARGET(*old.game, 7, true), -1);
}

// The gate joins the checks that transporter actions share: stock, sensors, and a hostile ship it
// may attack within reach and in the clear. The reach is inclusive, 80 passes and 81 does not.
TEST(RobotUtility, ActionGate) {
  struct Case { const char* what; int hostileAt; bool pod, concealedHostile, sensorsOff; int64_t stock; bool ok; };
  const Case cases[] = {
      {"a hostile within reach", 80, false, false, false, 5, true},
      {"a hostile beyond reach", 81, false, false, false, 5, false},
      {"a hostile under a pod's cover", 50, true, false, false, 5, false},
      {"no hostile it may attack", 50, false, true, false, 5, false},
      {"no sensors, no clear contact", 50, false, false, true, 5, false},
      {"an empty hold", 50, false, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UTILITYSCENE u(0, c.hostileAt, c.stock);
    if (c.pod) {
      // Kind 2 is a pod and kind 1 a mine. The result must be 0 or more, or the row would test a
      // scene without its pod.
      ASSERT_GE(GAMECREATEENVIRONMENTALHAZARD(u.game(), 2, u.SLOT(u.hostile), 0, 300), 0);
    }
    u.ship(u.hostile).CONCEALED = c.concealedHostile ? VDTRUE : VDFALSE;
    if (c.sensorsOff) {
      // Takes back the single point that powerRobot gave the sensors.
      ASSERT_TRUE(ENERGYASSIGN(u.ship(u.robot).ENERGY, u.ship(u.robot).SENSORBANK, -1));
    }
    // Both results start at 99, so a refusal has to write reach 0 and slot -1 itself and a caller
    // cannot go on with stale values.
    int64_t reach = 99, own = 99;
    EXPECT_EQ(GAMEROBOTTRANSPORTERACTIONGATE(u.game(), u.robot, reach, own), c.ok);
    EXPECT_EQ(reach, c.ok ? 80 : 0);
    EXPECT_EQ(own, c.ok ? u.SLOT(u.robot) : -1);
  }
}

TEST(RobotUtility, EmptyHoldStopsEveryTransporterAction) {
  // One scene in which the mine, the pod, the transfer and the sabotage each
  // act with hazards in the hold, whatever the transporter energy.
  UTILITYSCENE u(0, 50);
  // The pod is dropped under this strategy; under strategy 0 or 1 that action would refuse for a
  // reason other than the hold.
  u.ship(u.robot).STRATEGY = STRATEGYSTANDOFF;
  u.ship(u.robot).REPAIR.CARRIED = 4;
  const int64_t friendShip = u.scene.ADDOWNRULESSHIP('K', 0, 30, 0);
  // 250 is above the 200 a friend must exceed to receive a transfer.
  damage(u.ship(friendShip), 250);
  FIXTUREADDOBJECT(u.game(), WORLDKIND_PLANET, 600, 600, "Filler");
  // At 60 the drone is inside the mine's window, farther than 55 and nearer than the reach of 80.
  u.scene.ADDGUIDED(false, u.SLOT(u.robot), -60, 0);
  ASSERT_TRUE(u.scene.ACTIVATE());
  // Added to the 2 points already there, so a refusal further down cannot come from a lack of
  // energy.
  ASSERT_TRUE(ENERGYASSIGN(u.ship(u.robot).ENERGY, u.ship(u.robot).TRANSPORTERBANK, 10));
  bool (*const actions[])(GAMESTATE&, int64_t) = {GAMERUNACTIVEROBOTTRANSPORTERMINE,
                                                  GAMERUNACTIVEROBOTTRANSPORTERCOUNTERMEASURE,
                                                  GAMERUNACTIVEROBOTDAMCONTRANSFER, GAMERUNACTIVEROBOTSABOTAGE};
  for (auto action : actions) {
    // Each action gets its own copy, since one that succeeds spends energy or stock the next would
    // need. The stocked run comes first because a refusal proves something about the hold only if
    // the same scene acts with a full one.
    GAMESTATE stocked = u.game();
    EXPECT_TRUE(action(stocked, u.robot));
    GAMESTATE empty = u.game();
    empty.SHIPS[u.robot].DEPLOYSTOCK = 0;
    // Copied after the hold is emptied, so the comparison shows what the action did and not this
    // preparation.
    const GAMESTATE before = empty;
    EXPECT_FALSE(action(empty, u.robot));
    EXPECT_TRUE(GAMESTATEEQUAL(empty, before));
  }
}

// Takes a ship index, a kind and a point. It creates the hazard, pays the transporter cost and,
// under own rules, takes one from the stock. In the earlier game the stock doubles as the reach,
// so spending it would shorten every later action.
TEST(RobotUtility, HazardDeploymentSpendsStockByRules) {
  struct Case { const char* what; bool earlier; int64_t stockAfter; };
  const Case cases[] = {{"own rules spend one of the stock", false, 11},
                        {"the earlier game's stock is its reach and stays", true, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ROBOTSCENE scene;
    const int64_t s = c.earlier ? scene.ADDSHIP('K', 0, 0, 0, true) : scene.ADDOWNRULESSHIP('K', 0, 0, 0);
    CLONESHIP& ship = scene.game->SHIPS[s];
    powerRobot(ship, 12);
    ASSERT_TRUE(scene.ACTIVATE());
    // The reach does not limit the point.
    ASSERT_TRUE(GAMEROBOTDEPLOYTRANSPORTERHAZARD(*scene.game, s, 1, 500, -20));
    EXPECT_EQ(ship.DEPLOYSTOCK, c.stockAfter);
    // The 2 points of powerRobot pay for exactly one action.
    EXPECT_EQ(scene.BANK(s, ship.TRANSPORTERBANK).ALLOCATED, 0);
    // A new object is appended, so the hazard is in the last slot.
    const int64_t slot = scene.game->WORLD.COUNT - 1;
    EXPECT_EQ(scene.game->HAZARDS[slot].ACTIVE, VDTRUE);
    EXPECT_EQ(scene.game->HAZARDS[slot].KIND, 1);
    // The owner is stored as a world slot, although the call was given the ship index.
    EXPECT_EQ(scene.game->HAZARDS[slot].OWNER, scene.SLOT(s));
    EXPECT_EQ(scene.game->WORLD.OBJECTS[slot].X, 500);
    EXPECT_EQ(scene.game->WORLD.OBJECTS[slot].Y, -20);
  }

  // Refusals change nothing: energy that cannot be spent undoes the new
  // hazard, a refused creation and an own-rules empty hold make none.
  struct Refusal { const char* what; int64_t cost, stock, kind; double x; };
  // Every row is valid but for one value. With cost 3 against 2 points in the bank the failure
  // comes after the hazard exists, so the object count and the hazard record have to go back too.
  const Refusal refusals[] = {
      {"the cost is more than the bank holds", 3, 5, 1, 10},
      {"a kind that is neither mine nor pod", 2, 5, 3, 10},
      {"a point off the map", 2, 5, 2, 2e12},
      {"an own-rules ship with an empty hold", 2, 0, 1, 10},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    ROBOTSCENE scene;
    const int64_t s = scene.ADDOWNRULESSHIP('K', 0, 0, 0);
    powerRobot(scene.game->SHIPS[s], r.stock);
    // Set after the bank was filled, so the bank keeps its 2 points whatever the cost is.
    scene.game->SHIPS[s].TRANSPORTERCOST = r.cost;
    ASSERT_TRUE(scene.ACTIVATE());
    const GAMESTATE before = *scene.game;
    EXPECT_FALSE(GAMEROBOTDEPLOYTRANSPORTERHAZARD(*scene.game, s, r.kind, r.x, 0));
    EXPECT_TRUE(GAMESTATEEQUAL(*scene.game, before));
  }
}

// Two questions decide between pulling and pushing: are the target's deflectors low, and is its
// configuration empty. Both take a world slot and must also answer for objects that carry no ship.
TEST(RobotUtility, TractorTargetTests) {
  UTILITYSCENE u(0, 33);
  const int64_t h = u.SLOT(u.hostile);
  CLONESHIP& target = u.ship(u.hostile);
  struct Deflectors { const char* what; int64_t allocated, reserve; bool low; };
  const Deflectors deflectors[] = {
      {"reserve 9 on a powered bank", 5, 9, true},
      {"reserve 10 holds", 5, 10, false},
      {"unpowered bank", 0, 10, true},
      {"a negative reserve reads as 0", 5, -50, true},
  };
  for (const Deflectors& d : deflectors) {
    SCOPED_TRACE(d.what);
    // Written straight into the bank because the rows give totals, while ENERGYASSIGN would add to
    // the value left by the row before.
    target.ENERGY.BANKS[target.DEFLECTORBANK].ALLOCATED = d.allocated;
    target.DEFLECTORRESERVE = d.reserve;
    EXPECT_EQ(GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(u.game(), h), d.low);
  }
  // Shields suppressed inside an ion nebula.
  target.ENERGY.BANKS[target.DEFLECTORBANK].ALLOCATED = 5;
  // Back to a powered bank with reserve 10, the case that holds, so that the nebula alone makes
  // the next answer yes. Switching the nebula off then brings back the no.
  target.DEFLECTORRESERVE = 10;
  const int64_t nebula = FIXTUREADDOBJECT(u.game(), WORLDKIND_IONNEBULA, 0, 33, "Ion");
  EXPECT_TRUE(GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(u.game(), h));
  u.object(nebula).ACTIVE = VDFALSE;
  EXPECT_FALSE(GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(u.game(), h));
  // A ship without a deflector bank has nothing to hold the tractor off and counts as low,
  // whatever its reserve.
  target.DEFLECTORBANK = -1;
  EXPECT_TRUE(GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(u.game(), h));
  EXPECT_TRUE(GAMEROBOTTRACTORTARGETHASLOWDEFLECTORS(u.game(), nebula)) << "no ship there";

  // Without an active ship only wrecks, projectiles and hazards count as empty.
  const bool emptyByKind[12] = {true, false, true, false, false, false, false, false, false, false, false, false};
  for (int64_t k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    // One shipless object takes on each kind of the list in turn, so nothing but the kind can
    // change the answer. It was switched off above, and the kinds at positions 0 and 2 still count
    // as empty.
    u.object(nebula).KIND = WORLDKINDLIST[k];
    EXPECT_EQ(GAMEROBOTTRACTORTARGETHASEMPTYCONFIGURATION(u.game(), nebula), emptyByKind[k]);
  }
  struct Code { const char* code; bool empty; };
  // Blanks around the code are ignored, and fewer than two characters left count as empty: "  X "
  // is one character and empty, "XY" is two and is not.
  const Code codes[] = {{"", true}, {"X", true}, {"  X ", true}, {"XY", false}, {"KBB", false}};
  for (const Code& c : codes) {
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(target.CLASSCODE.SET(c.code));
    EXPECT_EQ(GAMEROBOTTRACTORTARGETHASEMPTYCONFIGURATION(u.game(), h), c.empty);
  }
  // A slot outside the world answers no, so a bad index is never taken for an empty target.
  EXPECT_FALSE(GAMEROBOTTRACTORTARGETHASEMPTYCONFIGURATION(u.game(), 30));
  EXPECT_FALSE(GAMEROBOTTRACTORTARGETHASEMPTYCONFIGURATION(u.game(), -1));
}

// The points lie on the line through both objects. From the origin to (30, 40) is 50 units,
// direction (0.6, 0.8). Pushing gives 50 + 40 = 90 units, (54, 72); pulling gives 25 units, (15,
// 20); the mine goes to 50 - 15 = 35 units, (21, 28).
TEST(RobotUtility, TractorPositions) {
  UTILITYSCENE u(30, 40);
  const int64_t a = u.SLOT(u.robot), b = u.SLOT(u.hostile);
  double x = 1, y = 1;
  ASSERT_TRUE(GAMECALCULATEROBOTTRACTORPOSITION(u.game(), a, b, true, x, y));
  EXPECT_DOUBLE_EQ(x, 54);  // 40 units beyond (30, 40), away from the origin
  EXPECT_DOUBLE_EQ(y, 72);
  ASSERT_TRUE(GAMECALCULATEROBOTTRACTORPOSITION(u.game(), a, b, false, x, y));
  EXPECT_DOUBLE_EQ(x, 15);  // 25 units from the robot
  EXPECT_DOUBLE_EQ(y, 20);
  ASSERT_TRUE(GAMECALCULATEROBOTTRANSPORTERMINEPOSITION(u.game(), a, b, x, y));
  EXPECT_DOUBLE_EQ(x, 21);  // 15 units from (30, 40) toward the robot
  EXPECT_DOUBLE_EQ(y, 28);

  struct Bad { const char* what; int64_t a, b; double bx; bool inactive; };
  // The world holds two objects, so slot 2 is the first outside it. Objects on the same spot, or
  // one object named twice, give no direction and would lead to a division by a length of 0.
  const Bad bad[] = {
      {"the same slot", 0, 0, 30, false}, {"outside the world", 0, 2, 30, false},
      {"one on top of the other", 0, 1, 0, false}, {"a coordinate beyond 1e12", 0, 1, 2e12, false},
      {"a coordinate that is no number", 0, 1, NOTADISTANCE, false}, {"an inactive target", 0, 1, 30, true},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.what);
    // With x at 0 the hostile ship goes to y 0 as well, right on the robot; in the other rows y is
    // 40.
    UTILITYSCENE v(c.bx, c.bx == 0 ? 0 : 40);
    v.object(1).ACTIVE = c.inactive ? VDFALSE : VDTRUE;
    // Starts at 1 so that the zeros a refusal must leave can be told from untouched values. It is
    // set again before the second call for the same reason.
    x = y = 1;
    EXPECT_FALSE(GAMECALCULATEROBOTTRACTORPOSITION(v.game(), c.a, c.b, true, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = y = 1;
    EXPECT_FALSE(GAMECALCULATEROBOTTRANSPORTERMINEPOSITION(v.game(), c.a, c.b, x, y));
    EXPECT_EQ(x, 0);
  }
}

// Which way a target moves depends on what it is. Drones up to 35 units away are pushed; a ship up
// to 40 away with low deflectors is pulled to 25, but one already at 25 or nearer, or with an
// empty configuration, is pushed 40 units on.
TEST(RobotUtility, Tractor) {
  enum Target { SHIP, DRONE, ROCK };
  // Distances lie along y from the robot, so 20 pushed by 40 ends at 60. The reserve and the class
  // code are used in the ship rows alone.
  struct Case {
    const char* what;
    Target target;
    double at;
    int64_t reserve, incoming;
    const char* code;
    bool acts;
    double endsAt;
  };
  const Case cases[] = {
      {"a drone at 30 is pushed 40 further", DRONE, 30, 0, 0, "KBB", true, 70},
      {"a drone beyond 35 is left", DRONE, 36, 0, 0, "KBB", false, 36},
      {"a ship at 33 with reserve 9 is pulled to 25", SHIP, 33, 9, 0, "VDC-CRUISER", true, 25},
      {"reserve 10 holds it", SHIP, 33, 10, 0, "VDC-CRUISER", false, 33},
      {"a ship at 20 is pushed", SHIP, 20, 9, 0, "VDC-CRUISER", true, 60},
      {"a ship at 25 is pushed", SHIP, 25, 0, 0, "VDC-CRUISER", true, 65},
      {"a ship beyond 40 is left", SHIP, 41, 0, 0, "VDC-CRUISER", false, 41},
      {"a ship with an empty configuration is pushed", SHIP, 33, 0, 0, "X", true, 73},
      {"two guided records closing in still allow it", SHIP, 33, 0, 2, "VDC-CRUISER", true, 25},
      {"three keep the tractor for them", SHIP, 33, 0, 3, "VDC-CRUISER", false, 33},
      {"a hostile asteroid field is pulled like a ship", ROCK, 33, 0, 0, "", true, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hostile ship starts beyond the sensor radius of 750, so in the drone and rock rows it
    // cannot be picked in place of the object under test.
    UTILITYSCENE u(0, 1000);
    int64_t t = -1;
    if (c.target == SHIP) {
      t = u.SLOT(u.hostile);
      u.object(t).Y = c.at;
      CLONESHIP& h = u.ship(u.hostile);
      // An unpowered bank would read as low whatever the reserve; with points in it the reserve of
      // 9 or 10 decides.
      ASSERT_TRUE(ENERGYASSIGN(h.ENERGY, h.DEFLECTORBANK, 5));
      h.DEFLECTORRESERVE = c.reserve;
      EXPECT_TRUE(h.CLASSCODE.SET(c.code));
    } else {
      // The first argument is false for a drone and true for a plasma torpedo. The drone homes on
      // slot 0, the robot.
      t = c.target == DRONE ? u.scene.ADDGUIDED(false, 0, 0, c.at)
                            : FIXTUREADDOBJECT(u.game(), WORLDKIND_ASTEROIDS, 0, c.at, "Rock");
      u.game().TEAM[t] = 1;
    }
    // Guided records of the robot's own side homing on it, far away.
    for (int64_t i = 0; i < c.incoming; ++i) u.scene.ADDGUIDED(true, u.SLOT(u.robot), 700, 10.0 * i);
    const GAMESTATE before = u.game();
    EXPECT_EQ(GAMERUNACTIVEROBOTTRACTOR(u.game(), u.robot), c.acts);
    // The robot is at x 0 too, so a move along the line between them must leave x alone.
    EXPECT_EQ(u.object(t).X, 0);
    EXPECT_DOUBLE_EQ(u.object(t).Y, c.endsAt);
    // A move costs all 2 points in the bank, and a refusal must leave even those.
    if (c.acts)
      EXPECT_EQ(u.allocated(u.robot, u.ship(u.robot).TRACTORBANK), 0);
    else
      EXPECT_TRUE(GAMESTATEEQUAL(u.game(), before));
  }
}

// The hostile ship stands at 33, within the tractor's 40 units, and each row takes away one thing
// the action needs.
TEST(RobotUtility, TractorRefusals) {
  struct Case { const char* what; void (*spoil)(UTILITYSCENE&); };
  const Case cases[] = {
      {"a concealed robot never tractors", [](UTILITYSCENE& u) { u.ship(u.robot).CONCEALED = VDTRUE; }},
      {"fewer units than the distance",
       [](UTILITYSCENE& u) {
         CLONESHIP& s = u.ship(u.robot);
         // The points are taken out, the bank is configured anew and the points are put back, so
         // the tractor is powered as before and just its range changes. With 60 in place of 80 it
         // no longer covers 33 units.
         ASSERT_TRUE(ENERGYASSIGN(s.ENERGY, s.TRACTORBANK, -2));
         ASSERT_TRUE(ENERGYCONFIGURELIMITEDBANK(s.ENERGY, s.TRACTORBANK, 2, 60));
         ASSERT_TRUE(ENERGYASSIGN(s.ENERGY, s.TRACTORBANK, 2));
       }},
      {"damage shortens the range", [](UTILITYSCENE& u) { u.ship(u.robot).CONDITION[TRACTORBEAM].DAMAGE = 50; }},
      {"no sensors", [](UTILITYSCENE& u) { EXPECT_TRUE(ENERGYASSIGN(u.ship(u.robot).ENERGY, u.ship(u.robot).SENSORBANK, -1)); }},
      {"an unpowered tractor", [](UTILITYSCENE& u) { EXPECT_TRUE(ENERGYASSIGN(u.ship(u.robot).ENERGY, u.ship(u.robot).TRACTORBANK, -2)); }},
      {"no hostile object",  [](UTILITYSCENE& u) { u.game().TEAM[u.SLOT(u.hostile)] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UTILITYSCENE u(0, 33);
    c.spoil(u);
    // Taken after the row has spoiled the scene, or the change made by the row would itself look
    // like an effect of the tractor.
    const GAMESTATE before = u.game();
    EXPECT_FALSE(GAMERUNACTIVEROBOTTRACTOR(u.game(), u.robot));
    EXPECT_TRUE(GAMESTATEEQUAL(u.game(), before));
  }
}

// A drone gets a mine when it is in slot 3 or later and its distance is above 55 and below the
// reach of 80, both limits exclusive.
TEST(RobotUtility, Mine) {
  struct Case { const char* what; bool filler; double at; bool acts; };
  const Case cases[] = {
      {"a drone from slot 3 at 60 gets a mine 15 ahead of it", true, 60, true},
      {"a drone in slot 2 is never mined", false, 60, false},
      {"at 55 it is too close", true, 55, false},
      {"at the reach it is too far", true, 80, false},
      {"just inside the reach", true, 79, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UTILITYSCENE u(0, 50);
    // The planet takes slot 2 and moves the drone to slot 3. The slot rule can then be tested with
    // distance 60 in both rows.
    if (c.filler) FIXTUREADDOBJECT(u.game(), WORLDKIND_PLANET, 600, 600, "Filler");
    const int64_t drone = u.scene.ADDGUIDED(false, u.SLOT(u.robot), c.at, 0);
    ASSERT_EQ(drone, c.filler ? 3 : 2);
    const GAMESTATE before = u.game();
    EXPECT_EQ(GAMERUNACTIVEROBOTTRANSPORTERMINE(u.game(), u.robot), c.acts);
    if (!c.acts) {
      EXPECT_TRUE(GAMESTATEEQUAL(u.game(), before));
      continue;
    }
    // The mine is appended right behind the drone, the last object until then.
    const int64_t mine = drone + 1;
    EXPECT_EQ(u.game().HAZARDS[mine].KIND, 1);
    EXPECT_EQ(u.game().HAZARDS[mine].OWNER, u.SLOT(u.robot));
    // The mine lies on the robot's side of the drone: for 60 at x 45, for 79 at x 64.
    EXPECT_DOUBLE_EQ(u.object(mine).X, c.at - 15);
    EXPECT_EQ(u.object(mine).Y, 0);
    EXPECT_EQ(u.ship(u.robot).DEPLOYSTOCK, 4);
    EXPECT_EQ(u.allocated(u.robot, u.ship(u.robot).TRANSPORTERBANK), 0);
  }
}

// The code is compared without regard to case or outer blanks, as " kbb " passes like "KBB". The
// order of the letters matters, for "BBK" is refused.
TEST(RobotUtility, CountermeasurePermission) {
  struct Case { const char* code; bool may; };
  const Case cases[] = {{"KBB", true}, {"FCA", true}, {"ZBC", true}, {"RDD", true}, {" kbb ", true},
                        {"KCL", false}, {"BBK", false}, {"VDC-CRUISER", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CLONESHIP ship;
    EXPECT_TRUE(ship.CLASSCODE.SET(c.code));
    EXPECT_EQ(GAMEROBOTMAYDEPLOYCOUNTERMEASURE(ship), c.may);
  }
}

// A pod needs strategy 2 or 4 and a hostile ship farther than 25, and it is held back while a
// guided record of the robot's own class is near. That limit depends on the kind: a drone blocks
// below 60, a plasma torpedo below 40, so a torpedo at 45 does not.
TEST(RobotUtility, Countermeasure) {
  enum Guided { NONE, OWNDRONE, OWNPLASMA, OTHERDRONE };
  struct Case { const char* what; int64_t strategy; double hostileAt; Guided guided; double guidedAt; bool acts; };
  const Case cases[] = {
      {"halfway to a hostile ship at 50", STRATEGYSTANDOFF, 50, NONE, 0, true},
      {"strategy 4 drops pods too", STRATEGYWITHDRAW, 50, NONE, 0, true},
      {"strategy 1 does not", STRATEGYCLOSE, 50, NONE, 0, false},
      {"strategy 0 does not", 0, 50, NONE, 0, false},
      {"strategy 3 is no strategy", 3, 50, NONE, 0, false},
      {"a hostile at 25 is too near", STRATEGYSTANDOFF, 25, NONE, 0, false},
      {"at 26 it is not", STRATEGYSTANDOFF, 26, NONE, 0, true},
      {"a same-class drone within 60", STRATEGYSTANDOFF, 50, OWNDRONE, 59, false},
      {"a same-class drone at 60", STRATEGYSTANDOFF, 50, OWNDRONE, 60, true},
      {"a same-class plasma torpedo within 40", STRATEGYSTANDOFF, 50, OWNPLASMA, 39, false},
      {"a same-class plasma torpedo at 45", STRATEGYSTANDOFF, 50, OWNPLASMA, 45, true},
      {"another class's drone right here", STRATEGYSTANDOFF, 50, OTHERDRONE, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UTILITYSCENE u(0, c.hostileAt);
    u.ship(u.robot).STRATEGY = c.strategy;
    if (c.guided != NONE) {
      const int64_t g = u.scene.ADDGUIDED(c.guided == OWNPLASMA, u.SLOT(u.hostile), -c.guidedAt, 0);
      // Owners of guided records are ship indexes, unlike a hazard's owner, which is a world slot.
      const int64_t launcher = c.guided == OTHERDRONE ? u.hostile : u.robot;
      // Both ships start in class K, so the hostile ship needs another class for its drone to
      // count as foreign. It remains hostile because own rules go by team.
      if (c.guided == OTHERDRONE) u.scene.SETCLASS(u.hostile, 'F');
      // Drone and plasma records share the slot number, so writing the owner to both tables spares
      // a choice by kind.
      u.game().DRONES[g].OWNER = launcher;
      u.game().PLASMAS[g].OWNER = launcher;
    }
    const GAMESTATE before = u.game();
    EXPECT_EQ(GAMERUNACTIVEROBOTTRANSPORTERCOUNTERMEASURE(u.game(), u.robot), c.acts);
    if (!c.acts) {
      EXPECT_TRUE(GAMESTATEEQUAL(u.game(), before));
      continue;
    }
    const int64_t pod = u.game().WORLD.COUNT - 1;
    EXPECT_EQ(u.game().HAZARDS[pod].KIND, 2);
    EXPECT_EQ(u.object(pod).X, 0);
    // Half of 50 is 25 and half of 26 is 13.
    EXPECT_DOUBLE_EQ(u.object(pod).Y, c.hostileAt / 2);
    EXPECT_EQ(u.ship(u.robot).DEPLOYSTOCK, 4);
  }
}

// Kind 3 asks for drones and kind 4 for plasma torpedoes, and the distance is exclusive: the drone
// 30 units away is near for 31 and not for 30. Input that makes no sense answers yes, which for
// the countermeasure means that no pod is dropped.
TEST(RobotUtility, SameClassGuidedRecordTest) {
  UTILITYSCENE u(0, 50);
  const int64_t g = u.scene.ADDGUIDED(false, u.SLOT(u.hostile), 30, 0);
  u.game().DRONES[g].OWNER = u.robot;
  struct Case { const char* what; int64_t kind; double distance; bool near; };
  const Case cases[] = {
      {"a drone nearer than 31", 3, 31, true},        {"not nearer than 30", 3, 30, false},
      {"no plasma torpedo", 4, 100, false},           {"an unknown kind answers yes", 5, 100, true},
      {"a distance that is no number", 3, NOTADISTANCE, true}, {"a distance of 0", 3, 0, true},
      {"a distance beyond 1e12", 3, 2e12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(u.game(), u.robot, c.kind, c.distance), c.near);
  }
  // Class characters run to 255; one past answers yes, whatever lies near.
  const int64_t cls = u.ship(u.robot).CLASSCHAR;
  // The robot itself launched the drone, so the classes agree whatever is set here. At distance 30
  // the true answer is no, and a yes for 256 can come from the range check alone.
  u.ship(u.robot).CLASSCHAR = 255;
  EXPECT_FALSE(GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(u.game(), u.robot, 3, 30)) << "class 255";
  u.ship(u.robot).CLASSCHAR = 256;
  EXPECT_TRUE(GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(u.game(), u.robot, 3, 30)) << "class 256";
  u.ship(u.robot).CLASSCHAR = cls;
  // The drone is still 30 units away, well inside 100, but without a launcher it has no class to
  // compare and is skipped.
  u.game().DRONES[g].OWNER = 29;  // no such ship
  EXPECT_FALSE(GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(u.game(), u.robot, 3, 100));
  EXPECT_TRUE(GAMEROBOTHASNEARBYSAMECLASSGUIDEDRECORD(u.game(), 9, 3, 100)) << "no ship in play";
}

// Candidates are taken in ship order, and a later one replaces the current choice only if it is
// both nearer and more damaged. A receiver must be on the robot's side with damage above 200. The
// sensor radius is exclusive here: 750 is already too far, although the hostile target search
// accepts it.
TEST(RobotUtility, TransferReceiver) {
  struct Friend { double x; int64_t damage; int64_t team; };
  struct Case { const char* what; Friend friends[2]; int receiver; };
  const Case cases[] = {
      {"a more damaged friend farther away is passed over", {{30, 250, 0}, {40, 300, 0}}, 0},
      {"a nearer, more damaged one replaces the first", {{40, 250, 0}, {30, 300, 0}}, 1},
      {"nearer but less damaged is passed over", {{40, 300, 0}, {30, 250, 0}}, 0},
      {"200 is not damaged enough", {{30, 200, 0}, {40, 200, 0}}, -1},
      {"a hostile ship is no receiver", {{30, 250, 1}, {40, 200, 0}}, -1},
      {"beyond the sensor radius", {{750, 300, 0}, {900, 300, 0}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UTILITYSCENE u(0, 50);
    int64_t ships[2];
    for (int i = 0; i < 2; ++i) {
      ships[i] = u.scene.ADDOWNRULESSHIP('K', c.friends[i].team, c.friends[i].x, 0);
      damage(u.ship(ships[i]), c.friends[i].damage);
    }
    ASSERT_TRUE(u.scene.ACTIVATE());
    // The answer is a ship index and not a slot; the row's 0 or 1 picks one of the two friends.
    EXPECT_EQ(GAMEFINDROBOTDAMCONTRANSFERTARGET(u.game(), u.robot), c.receiver < 0 ? -1 : ships[c.receiver]);
  }
}

// The robot hands over damage-control capacity from its allocation (2 of
// crew capacity 2 per unit, 4 points) and `carried` points.
struct TRANSFERSCENE : UTILITYSCENE {
  int64_t taker = -1;
  // The receiver stands at 30 and the enemy at 50, both within the own-rules reach of 80. Its
  // damage of 250 passes the limit of 200.
  TRANSFERSCENE(bool earlier, int64_t allocated, int64_t carried) : UTILITYSCENE(0, 50) {
    taker = scene.ADDOWNRULESSHIP('K', 0, 30, 0);
    damage(ship(taker), 250);
    CLONESHIP& r = ship(robot);
    // The class table makes an F ship the earlier-game robot's enemy.
    if (earlier) {
      // The class code "KBB" is what puts the robot under the earlier game's rules.
      EXPECT_TRUE(r.CLASSCODE.SET("KBB"));
      scene.SETCLASS(hostile, 'F');
    }
    r.DAMCONCAPACITY = 2;
    EXPECT_TRUE(ENERGYASSIGN(r.ENERGY, r.DAMCONBANK, allocated));
    r.REPAIR.CARRIED = carried;
    // A value no calculation here gives, so the tests see whether the robot's own budget was
    // worked out anew or left alone.
    r.REPAIR.BUDGET = 99;
    ship(taker).REPAIR.BUDGET = 10;
    ship(taker).REPAIR.CARRIED = 1;
    EXPECT_TRUE(scene.ACTIVATE());
  }
};

// Capacity is allocation times 2 plus carried points, and half of it, rounded down, is given. For
// 2 and 5 that is 9, so 4 are given. Allocation and carried points are halved the same way, to 1
// and 2, and the new budget is 1 * 2 + 2 = 4. The odd point is lost.
TEST(RobotUtility, DamageControlTransfer) {
  struct Case {
    const char* what;
    bool earlier;
    int64_t allocated, carried;
    bool acts;
    int64_t given, allocationAfter, carriedAfter, budgetAfter;
  };
  const Case cases[] = {
      {"capacity 9 gives 4 and keeps half", false, 2, 5, true, 4, 1, 2, 4},
      {"capacity 1 gives nothing under own rules", false, 0, 1, false, 0, 0, 1, 99},
      {"an earlier-game robot goes through with nothing", true, 0, 1, true, 0, 0, 0, 0},
      {"no carried points: half the allocation's capacity", false, 2, 0, true, 2, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRANSFERSCENE t(c.earlier, c.allocated, c.carried);
    // In the earlier game the default stock of 5 would be a reach of 5, too short for the receiver
    // at 30 and the enemy at 50.
    if (c.earlier) t.ship(t.robot).DEPLOYSTOCK = 100;  // its reach
    const GAMESTATE before = t.game();
    EXPECT_EQ(GAMERUNACTIVEROBOTDAMCONTRANSFER(t.game(), t.robot), c.acts);
    if (!c.acts) {
      EXPECT_TRUE(GAMESTATEEQUAL(t.game(), before));
      continue;
    }
    const CLONESHIP& r = t.ship(t.robot);
    // The points given are added to both the receiver's budget and its carried points, on top of
    // the 10 and 1 it had.
    EXPECT_EQ(t.ship(t.taker).REPAIR.BUDGET, 10 + c.given);
    EXPECT_EQ(t.ship(t.taker).REPAIR.CARRIED, 1 + c.given);
    EXPECT_EQ(r.ENERGY.BANKS[r.DAMCONBANK].ALLOCATED, c.allocationAfter);
    EXPECT_EQ(r.REPAIR.CARRIED, c.carriedAfter);
    EXPECT_EQ(r.REPAIR.BUDGET, c.budgetAfter);
    EXPECT_EQ(r.ENERGY.BANKS[r.TRANSPORTERBANK].ALLOCATED, 0);
  }
  // A damage-control bank in the pool's first slot loses half its energy too.
  TRANSFERSCENE t(false, 2, 5);
  CLONESHIP& r = t.ship(t.robot);
  ASSERT_EQ(r.IMPULSEBANK, 0);
  // Contents and indexes are swapped together, so each device keeps its own energy and just the
  // position changes. Index 0 must work like any other, as a missing bank is -1.
  std::swap(r.ENERGY.BANKS[0], r.ENERGY.BANKS[r.DAMCONBANK]);
  std::swap(r.IMPULSEBANK, r.DAMCONBANK);
  ASSERT_TRUE(GAMERUNACTIVEROBOTDAMCONTRANSFER(t.game(), t.robot));
  EXPECT_EQ(r.ENERGY.BANKS[0].ALLOCATED, 1);
  EXPECT_EQ(t.ship(t.taker).REPAIR.BUDGET, 14);
}

// The unspoiled scene gives 4 points, which sets the limits: 2147483644 + 4 is one too many, and
// the last case below starts from 2147483643 and fits. The robot has to be less damaged than the
// receiver, so equal damage refuses.
TEST(RobotUtility, DamageControlTransferRefusals) {
  struct Case { const char* what; void (*spoil)(TRANSFERSCENE&); };
  const Case cases[] = {
      {"the robot is as damaged as the receiver", [](TRANSFERSCENE& t) { damage(t.ship(t.robot), 250); }},
      {"the receiver is beyond the reach", [](TRANSFERSCENE& t) { t.object(t.SLOT(t.taker)).X = 81; }},
      {"the receiver's reserve is 5",
       [](TRANSFERSCENE& t) {
         CLONESHIP& r = t.ship(t.taker);
         ASSERT_TRUE(ENERGYASSIGN(r.ENERGY, r.DEFLECTORBANK, 5));
         r.DEFLECTORRESERVE = 5;
       }},
      {"the receiver's budget would pass 2147483647",
       [](TRANSFERSCENE& t) { t.ship(t.taker).REPAIR.BUDGET = 2147483646; }},
      {"the receiver's carried points would pass 2147483647",
       [](TRANSFERSCENE& t) { t.ship(t.taker).REPAIR.CARRIED = 2147483644; }},
      {"a negative carried count at the receiver", [](TRANSFERSCENE& t) { t.ship(t.taker).REPAIR.CARRIED = -1; }},
      {"the robot's capacity cannot be computed", [](TRANSFERSCENE& t) { t.ship(t.robot).REPAIR.CARRIED = -1; }},
      {"no enemy within reach", [](TRANSFERSCENE& t) { t.object(t.SLOT(t.hostile)).Y = 81; }},
      {"no snapshot", [](TRANSFERSCENE&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRANSFERSCENE t(false, 2, 5);
    c.spoil(t);
    const GAMESTATE before = t.game();
    // The row is found by its text, so renaming it needs the same change here. With 0 the call
    // gets no snapshot and must refuse before it changes anything; 1000 leaves the other rows to
    // refuse for their own reason.
    SNAPSHOTFAILGUARD guard(std::string(c.what) == "no snapshot" ? 0 : 1000);
    EXPECT_FALSE(GAMERUNACTIVEROBOTDAMCONTRANSFER(t.game(), t.robot));
    EXPECT_TRUE(GAMESTATEEQUAL(t.game(), before));
  }
  // A reserve of 4 still lets the crews through.
  TRANSFERSCENE t(false, 2, 5);
  CLONESHIP& r = t.ship(t.taker);
  // Powered so that the reserve is what is tested, 4 here against the 5 refused above.
  ASSERT_TRUE(ENERGYASSIGN(r.ENERGY, r.DEFLECTORBANK, 5));
  r.DEFLECTORRESERVE = 4;
  EXPECT_TRUE(GAMERUNACTIVEROBOTDAMCONTRANSFER(t.game(), t.robot));
  // The four points given may bring budget and carried points to 2147483647 exactly.
  TRANSFERSCENE full(false, 2, 5);
  full.ship(full.taker).REPAIR.BUDGET = 2147483643;
  full.ship(full.taker).REPAIR.CARRIED = 2147483643;
  ASSERT_TRUE(GAMERUNACTIVEROBOTDAMCONTRANSFER(full.game(), full.robot));
  EXPECT_EQ(full.ship(full.taker).REPAIR.BUDGET, 2147483647);
  EXPECT_EQ(full.ship(full.taker).REPAIR.CARRIED, 2147483647);
}

TEST(RobotUtility, Sabotage) {
  // Roll 85 wrecks the warp drive; roll 10 is a team captured, which
  // changes nothing on the target but still costs the action and the draw.
  struct Case { const char* what; int64_t roll; int64_t warpDamage; };
  const Case cases[] = {{"a boarding party wrecks the warp drive", 85, 100},
                        {"a team captured", 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UTILITYSCENE u(0, 50);
    CLONESHIP& h = u.ship(u.hostile);
    ASSERT_TRUE(ENERGYASSIGN(h.ENERGY, h.DEFLECTORBANK, 5));
    h.DEFLECTORRESERVE = 4;
    // Prepares random words whose next draw gives the wanted roll, which makes the outcome
    // certain.
    const RANDOMWORDS words = FIXTUREWORDSDRAWING(99, c.roll);
    u.game().RANDOMWORDS = words;
    ASSERT_TRUE(GAMERUNACTIVEROBOTSABOTAGE(u.game(), u.robot));
    // Exactly one draw is used in both rows; a second one would shift every later random event of
    // the match.
    EXPECT_TRUE(FIXTURESAMEWORDS(u.game().RANDOMWORDS, FIXTUREADVANCEDWORDS(words, 1)));
    EXPECT_EQ(h.CONDITION[WARPDRIVE].DAMAGE, c.warpDamage);
    EXPECT_EQ(u.allocated(u.robot, u.ship(u.robot).TRANSPORTERBANK), 0);
  }

  // A reserve of 5 stops a robot's party, though a human's gets through.
  UTILITYSCENE u(0, 50);
  CLONESHIP& h = u.ship(u.hostile);
  ASSERT_TRUE(ENERGYASSIGN(h.ENERGY, h.DEFLECTORBANK, 5));
  h.DEFLECTORRESERVE = 5;
  const GAMESTATE before = u.game();
  EXPECT_FALSE(GAMERUNACTIVEROBOTSABOTAGE(u.game(), u.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(u.game(), before));
  // The refusal left the scene as it was, so the same ship with reserve 5 can be tried through the
  // function for a human's party, which takes a world slot.
  ASSERT_TRUE(FIXTUREBEGINOPERATIONS(u.game()));
  int64_t outcome = 0;
  EXPECT_TRUE(GAMESABOTAGEACTIVESHIP(u.game(), u.SLOT(u.hostile), outcome));

  // A roll whose outcome cannot be applied restores everything, the draw included.
  UTILITYSCENE v(0, 50);
  // Damage ends at 100, so 101 makes the warp drive's state invalid and the wreck that roll 85
  // brings cannot be applied.
  v.ship(v.hostile).CONDITION[WARPDRIVE].DAMAGE = 101;
  v.game().RANDOMWORDS = FIXTUREWORDSDRAWING(99, 85);
  // Copied after the random words are set, so the comparison also shows that the draw was given
  // back.
  const GAMESTATE unchanged = v.game();
  EXPECT_FALSE(GAMERUNACTIVEROBOTSABOTAGE(v.game(), v.robot));
  EXPECT_TRUE(GAMESTATEEQUAL(v.game(), unchanged));
}
