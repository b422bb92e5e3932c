/*
 * Checks how a robot ship picks its posture and strategy, and the counts, distances and target
 * searches behind that choice. The early tests pin the small helpers on single ships or plain
 * numbers; PostureAndStrategy then runs GAMEPLANROBOTTACTICS on whole scenes where damage,
 * contacts, guided records and weapon energy combine. Each scene test builds its own game state,
 * and where the planner or a search runs, ships are added first and ACTIVATE is called before the
 * query. Some functions take a ship index and others a world slot, with scene.SLOT converting the
 * first into the second. Many rows sit on either side of a limit, so changing a strict comparison
 * to an inclusive one shows up here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "robots/plan.h"
#include "robots/robotslots.h"
#include "robot_fixture.h"

TEST(RobotPlan, BaseStrategyTable) {
  // Letters in one string share a row but are tested one by one, so "FRZ" covers three classes.
  // Postures outside 0 to 2 and unknown class letters give 0, which no valid pair in the table
  // gives.
  struct Case { const char* classes; int64_t posture0, posture1, posture2; };
  const Case cases[] = {
      {"B", 1, 1, 1}, {"K", 1, 1, 5}, {"FRZ", 1, 2, 5}, {"CGX", 2, 4, 5}, {"O", 1, 4, 5},
  };
  for (const Case& c : cases) {
    for (const char* p = c.classes; *p != 0; ++p) {
      SCOPED_TRACE(*p);
      EXPECT_EQ(GAMEROBOTPLANNERBASESTRATEGY(*p, 0), c.posture0);
      EXPECT_EQ(GAMEROBOTPLANNERBASESTRATEGY(*p, 1), c.posture1);
      EXPECT_EQ(GAMEROBOTPLANNERBASESTRATEGY(*p, 2), c.posture2);
      EXPECT_EQ(GAMEROBOTPLANNERBASESTRATEGY(*p, 3), 0);
      EXPECT_EQ(GAMEROBOTPLANNERBASESTRATEGY(*p, -1), 0);
    }
  }
  EXPECT_EQ(GAMEROBOTPLANNERBASESTRATEGY('V', 0), 0);
}

TEST(RobotPlan, RoundsAndSharedGuidedSlots) {
  struct Rounds { int64_t available, primary; };
  // The primary target gets half the rounds, rounded up and capped at 4: 3 gives 2, 7 gives 4, and
  // 9 still gives 4. Zero and negative counts give 0. The INT64_MAX row rules out rounding up by
  // adding one first, which would overflow.
  const Rounds rounds[] = {{1, 1}, {2, 1}, {3, 2}, {7, 4}, {8, 4}, {9, 4}, {0, 0}, {-3, 0}, {INT64_MAX, 4}};
  for (const Rounds& r : rounds) {
    SCOPED_TRACE(r.available);
    EXPECT_EQ(GAMEROBOTPRIMARYTARGETROUNDS(r.available), r.primary);
  }

  // p and q are the primary and secondary slots, each with the rounds wanted, and free is what
  // both must share. The lower slot number is served first whichever role it has: with slot 7
  // wanting 2, slot 4 wanting 2 and 3 free, slot 4 gets 2 and slot 7 the 1 left.
  struct Share { const char* what; int64_t p, pRounds, q, qRounds, free, pAfter, qAfter; };
  const Share shares[] = {
      {"the lower secondary slot is served first", 7, 2, 4, 2, 3, 1, 2},
      {"the lower primary slot is served first", 4, 2, 7, 2, 3, 2, 1},
      {"no secondary rounds: the primary takes what is free", 7, 5, 4, 0, 3, 3, 0},
      {"no free slot: nothing at all", 4, 2, 7, 2, 0, 0, 0},
      {"enough for both", 4, 2, 7, 2, 9, 2, 2},
      {"the same slot counts as the primary first", 5, 3, 5, 3, 4, 3, 1},
      {"a single secondary round at the lower slot goes first", 7, 2, 4, 1, 2, 1, 1},
  };
  for (const Share& s : shares) {
    SCOPED_TRACE(s.what);
    // The limiter changes both counts in place through references, so each row works on copies.
    int64_t p = s.pRounds, q = s.qRounds;
    GAMELIMITROBOTGUIDEDTARGETPLAN(s.p, p, s.q, q, s.free);
    EXPECT_EQ(p, s.pAfter);
    EXPECT_EQ(q, s.qAfter);
  }
  // Corrupted counts stop at the int64 range instead of wrapping.
  int64_t p = INT64_MIN, q = 5;
  // The negative count uses up no slots, so the second target keeps all 5 rounds although only 3
  // are free. Subtracting INT64_MIN from 3 would overflow, which is the wrap this case guards
  // against.
  GAMELIMITROBOTGUIDEDTARGETPLAN(1, p, 2, q, 3);
  EXPECT_EQ(p, INT64_MIN);
  EXPECT_EQ(q, 5);
}

TEST(RobotPlan, Potentials) {
  struct Add { int64_t potential, x, sum; };
  // A negative addend is ignored rather than subtracted, so 5 and -3 stay 5. A sum past the cap
  // stops at the cap, also for 1 + INT64_MAX, where a plain addition would overflow before it
  // could be compared.
  const Add adds[] = {{0, 5, 5},
                      {5, 0, 5},
                      {5, -3, 5},
                      {ROBOTPOTENTIALCAP, 5, ROBOTPOTENTIALCAP},
                      {ROBOTPOTENTIALCAP - 1, 5, ROBOTPOTENTIALCAP},
                      {1, INT64_MAX, ROBOTPOTENTIALCAP}};
  for (const Add& a : adds) {
    SCOPED_TRACE(a.potential);
    EXPECT_EQ(GAMEROBOTPLANNERADDPOTENTIAL(a.potential, a.x), a.sum);
  }

  ROBOTSCENE scene;
  const int64_t s = scene.ADDSHIP('K', 1, 0, 0, true);
  CLONESHIP& ship = scene.game->SHIPS[s];
  struct Rounds { const char* what; int64_t allocated, perRound, kind, bank, rounds; };
  // Rounds are the allocated energy divided by the size of the cost, so 7 at 2 gives 3. INT64_MIN
  // has no positive counterpart in int64, so its size cannot be taken by negating it.
  const Rounds rounds[] = {
      {"allocated over the cost, rounded toward zero", 7, 2, PULSERS, ship.PULSERBANK, 3},
      {"a negative cost counts by its size", 7, -2, PULSERS, ship.PULSERBANK, 3},
      {"the most negative cost is no overflow", 7, INT64_MIN, PULSERS, ship.PULSERBANK, 0},
      {"no cost, no rounds", 7, 0, PULSERS, ship.PULSERBANK, 0},
      {"nothing allocated", 0, 2, PULSERS, ship.PULSERBANK, 0},
      {"one allocated at 1 a round", 1, 1, PULSERS, ship.PULSERBANK, 1},
      {"a cost of -1 counts as 1", 7, -1, PULSERS, ship.PULSERBANK, 7},
      {"a negative allocation", -3, 2, PULSERS, ship.PULSERBANK, 0},
      {"no such bank", 7, 2, PULSERS, 40, 0},
      {"no bank at all", 7, 2, PULSERS, -1, 0},
      {"a device kind out of range", 7, 2, 17, ship.PULSERBANK, 0},
  };
  for (const Rounds& r : rounds) {
    SCOPED_TRACE(r.what);
    // The energy goes into the real pulser bank in every row, also those that ask for bank 40,
    // bank -1 or device kind 17. Their 0 therefore comes from the range checks and not from an
    // empty bank.
    ship.ENERGY.BANKS[ship.PULSERBANK].ALLOCATED = r.allocated;
    EXPECT_EQ(GAMEROBOTPLANNERPOTENTIALROUNDS(ship, r.bank, r.perRound, r.kind), r.rounds);
  }

  // Pulser: 6 allocated at 1 per round; none once the device has reached its reliability.
  ship.ENERGY.BANKS[ship.PULSERBANK].ALLOCATED = 6;
  EXPECT_EQ(GAMEROBOTPLANNERPULSERPOTENTIAL(ship), 6);
  ship.CONDITION[PULSERS].DAMAGE = 90;
  EXPECT_EQ(GAMEROBOTPLANNERPULSERPOTENTIAL(ship), 0);
  // The damage is cleared first so that the next 0 can only come from PULSERDAMAGE.
  ship.CONDITION[PULSERS].DAMAGE = 0;
  ship.PULSERDAMAGE = 0;
  EXPECT_EQ(GAMEROBOTPLANNERPULSERPOTENTIAL(ship), 0);

  // Other weapons: 3 photon rounds (6 at 2), 2 disruptor rounds (4 at 2), 2
  // plasma launches left of 3, and 2 drones left of 4 per turn but only 2 in stock.
  ship.ENERGY.BANKS[ship.PHOTONBANK].ALLOCATED = 6;
  ship.ENERGY.BANKS[ship.DISRUPTORBANK].ALLOCATED = 4;
  ship.PLASMASTRENGTH = 1;
  ship.PLASMACOUNT = 3;
  ship.PLASMASLAUNCHED = 1;
  ship.DRONEFITTED = VDTRUE;
  ship.DRONECOUNT = 4;
  ship.DRONESLAUNCHED = 1;
  ship.DRONESTOCK = 2;
  EXPECT_EQ(GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(ship), 3 + 2 + 2 + 2);
  ship.DRONESTOCK = 1;  // the last drone in stock still counts
  EXPECT_EQ(GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(ship), 3 + 2 + 2 + 1);
  ship.DISRUPTORDAMAGE = 0;  // disruptors that do no damage are no potential, powered or not
  EXPECT_EQ(GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(ship), 3 + 2 + 1);
  ship.DISRUPTORDAMAGE = 10;
  // 3 - 5 must count as 0 and not as -2, or it would eat into the rounds of the other weapons.
  // With the drone stock at 0 too, just 3 photon and 2 disruptor rounds remain.
  ship.PLASMASLAUNCHED = 5;  // more launched than allowed counts as none left
  ship.DRONESTOCK = 0;
  EXPECT_EQ(GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(ship), 3 + 2);
  // Two different reasons silence the last two weapons: photons do no damage, while the disruptor
  // device itself is too damaged to use.
  ship.PHOTONDAMAGE = 0;
  ship.CONDITION[DISRUPTORS].DAMAGE = 95;
  EXPECT_EQ(GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(ship), 0);
  // INT64_MAX - (-5) does not fit in int64, so the launches left have to be limited before they
  // join the sum.
  ship.PLASMACOUNT = INT64_MAX;
  ship.PLASMASLAUNCHED = -5;  // a damaged record saturates rather than wraps
  EXPECT_EQ(GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(ship), ROBOTPOTENTIALCAP);
}

TEST(RobotPlan, DamageAndSensorRadius) {
  ROBOTSCENE scene;
  CLONESHIP& ship = scene.game->SHIPS[scene.ADDSHIP('K', 1, 0, 0, true)];
  // Only warp, sensors, impulse, tractor, transporter and the five weapons count.
  const bool counts[GAMEDEVICEKINDS] = {true,  true,  false, false, true,  true, true, false, false,
                                        false, false, true,  true,  true,  true, true, false};
  for (int64_t kind = 0; kind < GAMEDEVICEKINDS; ++kind) {
    SCOPED_TRACE(kind);
    // One device at a time is damaged, so the total equals either its 7 or nothing. The
    // single-device query reports 7 for every kind, including those the total leaves out.
    ship.CONDITION[kind].DAMAGE = 7;
    EXPECT_EQ(GAMEROBOTPLANNERTOTALDAMAGE(ship), counts[kind] ? 7 : 0);
    EXPECT_EQ(GAMEROBOTPLANNERCONDITIONDAMAGE(ship, kind), 7);
    // A device that is not installed has no damage to report, even though its record still holds
    // 7.
    ship.CONDITION[kind].INSTALLED = 0;
    EXPECT_EQ(GAMEROBOTPLANNERCONDITIONDAMAGE(ship, kind), 0);
    EXPECT_EQ(GAMEROBOTPLANNERTOTALDAMAGE(ship), 0);
    // Both fields are put back so that the next kind is again the only damaged one.
    ship.CONDITION[kind].INSTALLED = VDTRUE;
    ship.CONDITION[kind].DAMAGE = 0;
  }
  EXPECT_EQ(GAMEROBOTPLANNERCONDITIONDAMAGE(ship, 17), 0);
  EXPECT_EQ(GAMEROBOTPLANNERCONDITIONDAMAGE(ship, -1), 0);
  ship.CONDITION[WARPDRIVE].DAMAGE = INT64_MAX;
  ship.CONDITION[PULSERS].DAMAGE = INT64_MAX;
  // Two devices at INT64_MAX would wrap to a negative sum and make a wreck look undamaged; the
  // total stops at INT64_MAX instead.
  EXPECT_EQ(GAMEROBOTPLANNERTOTALDAMAGE(ship), INT64_MAX);

  struct Radius { const char* what; double radius; int64_t damage, installed; double planned; };
  // The planned radius is the radius times (100 - damage) / 100: 750 at 20 gives 600, at 95 gives
  // 37.5, and at -10 gives 825. Damage 127 would give a negative radius and is held at 0. NaN also
  // gives 0, so later distance comparisons get a real number.
  const Radius radii[] = {
      {"undamaged", 750, 0, VDTRUE, 750},
      {"20 percent damage", 750, 20, VDTRUE, 600},
      {"reliability does not matter", 750, 95, VDTRUE, 37.5},
      {"negative damage widens it", 750, -10, VDTRUE, 825},
      {"never negative", 750, 127, VDTRUE, 0},
      {"no sensors", 750, 0, VDFALSE, 0},
      {"no number at all", NAN, 0, VDTRUE, 0},
  };
  for (const Radius& r : radii) {
    SCOPED_TRACE(r.what);
    ship.SENSORRADIUS = r.radius;
    ship.CONDITION[SENSORS].DAMAGE = r.damage;
    ship.CONDITION[SENSORS].INSTALLED = r.installed;
    EXPECT_DOUBLE_EQ(GAMEROBOTPLANNERSENSORRADIUS(ship), r.planned);
  }
}

TEST(RobotPlan, GuidedRecordsClosingIn) {
  ROBOTSCENE scene;
  GAMESTATE& g = *scene.game;
  const int64_t robot = scene.ADDSHIP('K', 1, 0, 0, true);
  const int64_t other = scene.ADDSHIP('F', 2, 1000, 0, false);
  ASSERT_TRUE(scene.ACTIVATE());
  const int64_t own = scene.SLOT(robot);
  // The first argument of ADDGUIDED is false for a drone and true for a plasma torpedo. In
  // GAMEFINDNEARESTINCOMINGROBOTPROJECTILE below the flag runs the other way: true asks for a
  // drone.
  const int64_t nearDrone = scene.ADDGUIDED(false, own, 30, 0);
  const int64_t nearPlasma = scene.ADDGUIDED(true, own, 0, 39);
  const int64_t farPlasma = scene.ADDGUIDED(true, own, 500, 0);
  const int64_t elsewhere = scene.ADDGUIDED(false, scene.SLOT(other), 20, 0);
  const int64_t edge = scene.ADDGUIDED(false, own, 40, 0);  // exactly 40 is not nearer than 40
  scene.BANK(robot, g.SHIPS[robot].SENSORBANK).ALLOCATED = 1;  // sensors up: 900 of reach

  // The total and the nearest search take a ship index, while the plasma and nearby counts take a
  // world slot. The four records heading for the robot are 30, 39, 40 and 500 away, so two are
  // nearby; the fifth heads for the other ship.
  EXPECT_EQ(GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(g, robot), 4);
  EXPECT_EQ(GAMEROBOTPLANNERINCOMINGPLASMACOUNT(g, own), 2);
  EXPECT_EQ(GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(g, own), 2);
  EXPECT_EQ(GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(g, robot, true), nearDrone);
  EXPECT_EQ(GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(g, robot, false), nearPlasma);
  EXPECT_EQ(GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(g, other), 1);
  EXPECT_EQ(GAMEROBOTPLANNERINCOMINGPLASMACOUNT(g, scene.SLOT(other)), 0);

  // Out of range asks get the neutral answers.
  EXPECT_EQ(GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(g, 9), 0);
  EXPECT_EQ(GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(g, -1), 0);
  EXPECT_EQ(GAMEROBOTPLANNERINCOMINGPLASMACOUNT(g, 30), 0);
  EXPECT_EQ(GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(g, -1), 0);
  EXPECT_EQ(GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(g, 9, true), -1);

  // A record that is no longer in flight, or whose object left play, does not count.
  g.PLASMAS[farPlasma].ACTIVE = 0;
  g.WORLD.OBJECTS[edge].ACTIVE = 0;
  EXPECT_EQ(GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(g, robot), 2);
  EXPECT_EQ(GAMEROBOTPLANNERINCOMINGPLASMACOUNT(g, own), 1);
  (void)elsewhere;

  // A ship sees a record within 1.2 times its sensor radius; with no energy in
  // its sensor bank it sees nothing, but a ship without a sensor bank (or an
  // object that is no ship) is taken to see everything.
  g.SHIPS[robot].SENSORRADIUS = 25;  // 30 is the reach
  EXPECT_TRUE(GAMEROBOTTARGETDETECTSGUIDEDRECORD(g, own, nearDrone));
  EXPECT_FALSE(GAMEROBOTTARGETDETECTSGUIDEDRECORD(g, own, nearPlasma));
  EXPECT_EQ(GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(g, own), 1);
  scene.BANK(robot, g.SHIPS[robot].SENSORBANK).ALLOCATED = 0;
  EXPECT_FALSE(GAMEROBOTTARGETDETECTSGUIDEDRECORD(g, own, nearDrone));
  EXPECT_EQ(GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(g, own), 0);
  // The radius is still 25 and the plasma 39 away, so this passes only because a missing sensor
  // bank skips the range test. An empty bank, just above, has the opposite effect.
  g.SHIPS[robot].SENSORBANK = -1;
  EXPECT_TRUE(GAMEROBOTTARGETDETECTSGUIDEDRECORD(g, own, nearPlasma));
  EXPECT_TRUE(GAMEROBOTTARGETDETECTSGUIDEDRECORD(g, nearDrone, nearPlasma));
  EXPECT_FALSE(GAMEROBOTTARGETDETECTSGUIDEDRECORD(g, own, edge));  // out of play
  EXPECT_FALSE(GAMEROBOTTARGETDETECTSGUIDEDRECORD(g, own, 29));
}

TEST(RobotPlan, FreeGuidedSlots) {
  ROBOTSCENE scene;
  GAMESTATE& g = *scene.game;
  scene.ADDSHIP('K', 1, 0, 0, true);
  const int64_t flying = scene.ADDGUIDED(false, 0, 10, 10);
  const int64_t spent = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 0, 0, "Spent");
  const int64_t planet = FIXTUREADDOBJECT(g, WORLDKIND_PLANET, 0, 0, "Planet");
  // Slots are handed out in order: ship 0, flying drone 1, spent projectile 2, planet 3, mine 4.
  // The planet is inactive too but is never free, because only projectile slots are reused.
  const int64_t mine = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 0, 0, "Mine");
  g.WORLD.OBJECTS[spent].ACTIVE = 0;
  g.WORLD.OBJECTS[planet].ACTIVE = 0;
  g.WORLD.OBJECTS[mine].ACTIVE = 0;
  g.HAZARDS[mine].ACTIVE = VDTRUE;  // a hazard record keeps its slot
  (void)flying;
  // Five slots in use, of which only the spent projectile is free; slots 5 to
  // 28 are free and slot 29 is never used for a launch.
  EXPECT_EQ(GAMECOUNTFREEGUIDEDRECORDS(g), 1 + 24);
  g.HAZARDS[mine].ACTIVE = 0;
  EXPECT_EQ(GAMECOUNTFREEGUIDEDRECORDS(g), 2 + 24);
  // With the count at 30 there are no unused slots past the end, so only slots 2 and 4 can be
  // reused.
  g.WORLD.COUNT = 30;
  EXPECT_EQ(GAMECOUNTFREEGUIDEDRECORDS(g), 2);
}

namespace {
// A scene around one robot ship 0 at the origin. Unless a row says
// otherwise: an earlier-game class F robot, sensor radius 750, nothing damaged.
struct PlanScene : ROBOTSCENE {
  int64_t robot = -1;
  explicit PlanScene(int64_t classChar) { robot = ADDSHIP(classChar, 1, 0, 0, true); }
  CLONESHIP& R() { return game->SHIPS[robot]; }
  // Pulser and photon energy that gives a ship 2 pulser and `photonRounds` photon rounds.
  void ARM(int64_t ship, int64_t photonRounds) {
    // A pulser round costs 1 and a photon round 2, hence 2 for two pulser rounds and twice
    // photonRounds for the photons.
    BANK(ship, game->SHIPS[ship].PULSERBANK).ALLOCATED = 2;
    BANK(ship, game->SHIPS[ship].PHOTONBANK).ALLOCATED = 2 * photonRounds;
  }
  // Four armed K ships, 150 to 300 away, all with the robot in sensor range.
  void FOURARMEDHOSTILES() {
    // Called on a scene that holds just the robot, this adds ships 1 to 4 at 150, 200, 250 and
    // 300. Cases rely on that and change ship 4, the farthest, to remove one threat.
    for (int i = 0; i < 4; ++i) ARM(ADDSHIP('K', 2, 150.0 + 50.0 * i, 0, false), 1);
  }
};
}  // namespace

TEST(RobotPlan, PostureAndStrategy) {
  // arrange is a plain function pointer, so the lambdas cannot capture anything and must reach all
  // they need through the scene.
  struct Case { const char* what; int64_t classChar; void (*arrange)(PlanScene&); int64_t posture, strategy; };
  const Case cases[] = {
      {"no hostile anywhere: unalerted K moves by strategy 5", 'K', [](PlanScene&) {}, POSTUREUNALERTED, 5},
      {"a class B robot moves by strategy 1 whatever else holds", SHIPCLASSB,
       [](PlanScene& s) { s.R().CONDITION[WARPDRIVE].DAMAGE = 100; s.FOURARMEDHOSTILES(); }, POSTUREENGAGED, STRATEGYCLOSE},
      {"total damage 51 engages", 'F', [](PlanScene& s) { s.R().CONDITION[WARPDRIVE].DAMAGE = 51; }, POSTUREENGAGED, STRATEGYCLOSE},
      {"total damage 50 does not", 'F', [](PlanScene& s) { s.R().CONDITION[WARPDRIVE].DAMAGE = 50; }, POSTUREUNALERTED, 5},
      {"hull damage is not counted", 'F', [](PlanScene& s) { s.R().CONDITION[HULLSTRUCTURE].DAMAGE = 80; }, POSTUREUNALERTED, 5},
      {"one drone heading for it engages", 'F', [](PlanScene& s) { s.ADDGUIDED(false, s.SLOT(s.robot), 600, 0); },
       POSTUREENGAGED, STRATEGYCLOSE},
      {"a drone heading elsewhere does not", 'F', [](PlanScene& s) {
         const int64_t friendShip = s.ADDSHIP('F', 1, 900, 0, false);
         s.ADDGUIDED(false, s.SLOT(friendShip), 600, 0);
       }, POSTUREUNALERTED, 5},
      {"only contact 300 away beyond a radius of 250: alerted", 'F',
       [](PlanScene& s) { s.R().SENSORRADIUS = 250; s.ADDSHIP('K', 2, 300, 0, false); }, POSTUREALERTED, STRATEGYSTANDOFF},
      {"radius 300: still alerted, the radius must exceed the distance", 'F',
       [](PlanScene& s) { s.R().SENSORRADIUS = 300; s.ADDSHIP('K', 2, 300, 0, false); }, POSTUREALERTED, STRATEGYSTANDOFF},
      {"radius 301: engaged", 'F', [](PlanScene& s) { s.R().SENSORRADIUS = 301; s.ADDSHIP('K', 2, 300, 0, false); },
       POSTUREENGAGED, STRATEGYCLOSE},
      {"sensor damage shrinks the radius: 400 at 30 percent is 280", 'F', [](PlanScene& s) {
         s.R().SENSORRADIUS = 400;
         s.R().CONDITION[SENSORS].DAMAGE = 30;
         s.ADDSHIP('K', 2, 300, 0, false);
       }, POSTUREALERTED, STRATEGYSTANDOFF},
      {"a contact of a ship of its class alerts it", 'F', [](PlanScene& s) {
         s.ADDOWNRULESSHIP('F', 1, 500, 0);  // sees the team-2 cruiser as its enemy
         s.ADDOWNRULESSHIP('F', 2, 800, 0);  // an F ship: the robot's friend
       }, POSTUREALERTED, STRATEGYSTANDOFF},
      {"... and without that enemy it stays unalerted", 'F', [](PlanScene& s) {
         s.ADDOWNRULESSHIP('F', 1, 500, 0);
         s.ADDOWNRULESSHIP('F', 1, 800, 0);
       }, POSTUREUNALERTED, 5},
      {"threat balance 100 + 400 - 100 = 400 > 399 withdraws", 'F',
       [](PlanScene& s) { s.R().CONDITION[WARPDRIVE].DAMAGE = 100; s.FOURARMEDHOSTILES(); }, POSTUREENGAGED, STRATEGYWITHDRAW},
      {"a second friend keeps the base strategy", 'F', [](PlanScene& s) {
         s.R().CONDITION[WARPDRIVE].DAMAGE = 100;
         s.FOURARMEDHOSTILES();
         // With the robot as the only friend 100 is taken off the balance; this second friend
         // takes off enough more to bring it to 399 or below.
         s.ADDSHIP('F', 1, -200, 0, false);
       }, POSTUREENGAGED, STRATEGYCLOSE},
      {"damage 99: the balance is 399, not above", 'F',
       [](PlanScene& s) { s.R().CONDITION[WARPDRIVE].DAMAGE = 99; s.FOURARMEDHOSTILES(); }, POSTUREENGAGED, STRATEGYCLOSE},
      {"an unarmed hostile is no threat", 'F', [](PlanScene& s) {
         s.R().CONDITION[WARPDRIVE].DAMAGE = 100;
         s.FOURARMEDHOSTILES();
         // Both weapons have to be emptied, or ship 4 would still count as armed. Three threats
         // then give 100 + 300 - 100 = 300, well under the limit.
         s.BANK(4, s.game->SHIPS[4].PULSERBANK).ALLOCATED = 0;
         s.BANK(4, s.game->SHIPS[4].PHOTONBANK).ALLOCATED = 0;
       }, POSTUREENGAGED, STRATEGYCLOSE},
      {"a hostile whose sensors fall short is no threat", 'F', [](PlanScene& s) {
         s.R().CONDITION[WARPDRIVE].DAMAGE = 100;
         s.FOURARMEDHOSTILES();
         s.game->SHIPS[4].SENSORRADIUS = 299;  // 300 away
       }, POSTUREENGAGED, STRATEGYCLOSE},
      {"... one whose sensors reach exactly to it is", 'F', [](PlanScene& s) {
         s.R().CONDITION[WARPDRIVE].DAMAGE = 100;
         s.FOURARMEDHOSTILES();
         s.game->SHIPS[4].SENSORRADIUS = 300;
       }, POSTUREENGAGED, STRATEGYWITHDRAW},
      {"armed contact 90 away, 20 x 5 = 100 > sensor condition 99", 'F', [](PlanScene& s) {
         s.R().CONDITION[SENSORS].DAMAGE = 1;
         // Only the 5 photon rounds enter the product. If the 2 pulser rounds that ARM also powers
         // counted, the next row would reach 140 and stand off as well.
         s.ARM(s.ADDSHIP('K', 2, 90, 0, false), 5);
       }, POSTUREENGAGED, STRATEGYSTANDOFF},
      {"... 100 is not above sensor condition 100", 'F',
       [](PlanScene& s) { s.ARM(s.ADDSHIP('K', 2, 90, 0, false), 5); }, POSTUREENGAGED, STRATEGYCLOSE},
      {"... and a contact 100 away is not close", 'F', [](PlanScene& s) {
         s.R().CONDITION[SENSORS].DAMAGE = 1;
         // The distance must be below 100 to be close, so this contact misses by the smallest step
         // although its 100 still exceeds the sensor condition of 99.
         s.ARM(s.ADDSHIP('K', 2, 100, 0, false), 5);
       }, POSTUREENGAGED, STRATEGYCLOSE},
      {"sensor condition 40, one plasma torpedo, no heavy weapons: 0 < 1 closes", 'C', [](PlanScene& s) {
         // Class C is used because its engaged base strategy is to stand off, as the next row
         // shows, so the switch to closing is visible. An engaged class F closes anyway and would
         // prove nothing.
         s.R().CONDITION[SENSORS].DAMAGE = 60;
         s.ADDGUIDED(true, s.SLOT(s.robot), 600, 0);
       }, POSTUREENGAGED, STRATEGYCLOSE},
      {"... two heavy rounds answer it: 1 is not below 1", 'C', [](PlanScene& s) {
         s.R().CONDITION[SENSORS].DAMAGE = 60;
         s.ADDGUIDED(true, s.SLOT(s.robot), 600, 0);
         // 4 energy at 2 a round gives two photon rounds, enough to answer one torpedo.
         s.BANK(s.robot, s.R().PHOTONBANK).ALLOCATED = 4;
       }, POSTUREENGAGED, STRATEGYSTANDOFF},
      {"sensor condition 40, an unanswered drone: 0 < 1 - 0 stands off", 'F', [](PlanScene& s) {
         // For drones the reaction is the reverse of the plasma one: the robot stands off. Class F
         // closes by default when engaged, so that change is visible here.
         s.R().CONDITION[SENSORS].DAMAGE = 60;
         s.ADDGUIDED(false, s.SLOT(s.robot), 600, 0);
       }, POSTUREENGAGED, STRATEGYSTANDOFF},
      {"... its own pulsers answer it", 'F', [](PlanScene& s) {
         s.R().CONDITION[SENSORS].DAMAGE = 60;
         s.ADDGUIDED(false, s.SLOT(s.robot), 600, 0);
         // One energy is one pulser round, and 1 is not below the single drone.
         s.BANK(s.robot, s.R().PULSERBANK).ALLOCATED = 1;
       }, POSTUREENGAGED, STRATEGYCLOSE},
      {"sensor condition 49 is poor", 'F', [](PlanScene& s) {
         s.R().CONDITION[SENSORS].DAMAGE = 51;
         s.ADDGUIDED(false, s.SLOT(s.robot), 600, 0);
       }, POSTUREENGAGED, STRATEGYSTANDOFF},
      {"sensor condition 50 is not poor", 'F', [](PlanScene& s) {
         // Sensor damage of 50 does not engage the robot by itself, as the total must exceed 50.
         // The drone does that, so the row tests the strategy limit alone.
         s.R().CONDITION[SENSORS].DAMAGE = 50;
         s.ADDGUIDED(false, s.SLOT(s.robot), 600, 0);
       }, POSTUREENGAGED, STRATEGYCLOSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanScene scene(c.classChar);
    c.arrange(scene);
    ASSERT_TRUE(scene.ACTIVATE());
    // Strategy starts at 0, which the base table gives only for an unknown class or posture, so a
    // plan that returned true without writing would be caught.
    scene.R().POSTURE = POSTUREUNALERTED;
    scene.R().STRATEGY = 0;
    // The copy is taken after all setup, so any difference later is the plan's own doing.
    auto before = std::make_unique<GAMESTATE>(*scene.game);
    ASSERT_TRUE(GAMEPLANROBOTTACTICS(*scene.game, scene.robot));
    EXPECT_EQ(scene.R().POSTURE, c.posture);
    EXPECT_EQ(scene.R().STRATEGY, c.strategy);
    // The plan writes the two values and nothing else.
    before->SHIPS[scene.robot].POSTURE = c.posture;
    before->SHIPS[scene.robot].STRATEGY = c.strategy;
    EXPECT_TRUE(GAMESTATEEQUAL(*before, *scene.game));
  }
}

TEST(RobotPlan, RefusalsWriteNothing) {
  struct Case { const char* what; void (*spoil)(PlanScene&); };
  const Case cases[] = {
      {"not a robot", [](PlanScene& s) { s.R().ROBOT = 0; }},
      {"out of play", [](PlanScene& s) { s.game->WORLD.OBJECTS[s.SLOT(s.robot)].ACTIVE = 0; }},
      {"class character 322 is no class, though its low byte reads B", [](PlanScene& s) { s.R().CLASSCHAR = 322; }},
      {"an unknown class", [](PlanScene& s) { s.R().CLASSCHAR = 'V'; }},
      {"no schedule, so no ship in play", [](PlanScene& s) { s.game->OPERATIONS.PARTICIPANTCOUNT = 0; }},
  };
  // Each spoiler runs after ACTIVATE, on a scene that could otherwise be planned, so the refusal
  // has a single cause. 322 is 256 + 66, and 66 is 'B': cutting the value down to a byte would
  // turn it into a valid class.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanScene scene('K');
    scene.ADDSHIP('F', 2, 100, 0, false);
    ASSERT_TRUE(scene.ACTIVATE());
    // These differ from the usual starting values, so a refusal that reset either field would fail
    // the comparison.
    scene.R().POSTURE = POSTUREALERTED;
    scene.R().STRATEGY = STRATEGYWITHDRAW;
    c.spoil(scene);
    auto before = std::make_unique<GAMESTATE>(*scene.game);
    EXPECT_FALSE(GAMEPLANROBOTTACTICS(*scene.game, scene.robot));
    EXPECT_TRUE(GAMESTATEEQUAL(*before, *scene.game));
  }
  PlanScene scene('K');
  ASSERT_TRUE(scene.ACTIVATE());
  // This scene holds only ship 0, so index 1 names no ship in it.
  EXPECT_FALSE(GAMEPLANROBOTTACTICS(*scene.game, 1));
  EXPECT_FALSE(GAMEPLANROBOTTACTICS(*scene.game, -1));
}

TEST(RobotPlan, NearestHostiles) {
  PlanScene scene('F');
  GAMESTATE& g = *scene.game;
  const int64_t far = scene.ADDSHIP('K', 2, 900, 0, false);    // beyond the 750 of the sensors
  const int64_t masked = scene.ADDSHIP('K', 2, 50, 0, false);  // concealed: robots may not attack it
  const int64_t tieLow = scene.ADDSHIP('K', 2, 0, 400, false);
  const int64_t tieHigh = scene.ADDSHIP('K', 2, 400, 0, false);
  scene.ADDSHIP('F', 1, 10, 0, false);                          // a friend, nearest of all
  ASSERT_TRUE(scene.ACTIVATE());
  g.SHIPS[masked].CONCEALED = VDTRUE;
  const int64_t own = scene.SLOT(scene.robot);

  // The searches take a ship index but return a world slot. The friend at 10 and the concealed
  // ship at 50 are passed over, and of the two ships at 400 the lower slot wins.
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(g, scene.robot), scene.SLOT(tieLow));
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(g, scene.robot, false), scene.SLOT(tieLow));

  // Two guided records close to the nearest one and seen by it make it swarmed.
  const int64_t sensorBank = g.SHIPS[tieLow].SENSORBANK;
  // Without energy in its sensor bank the ship would see no guided record and could never count as
  // swarmed.
  scene.BANK(tieLow, sensorBank).ALLOCATED = 1;
  scene.ADDGUIDED(false, scene.SLOT(tieLow), 0, 420);
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(g, scene.robot, true), scene.SLOT(tieLow));
  // Both records are 20 away from the ship, inside the limit of 40. One is not enough; the second
  // makes the filtered searches move on to the other ship at 400, while the unfiltered search
  // below keeps its answer.
  scene.ADDGUIDED(true, scene.SLOT(tieLow), 0, 380);
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(g, scene.robot, true), scene.SLOT(tieHigh));
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(g, scene.robot, true), scene.SLOT(tieHigh));
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(g, scene.robot), scene.SLOT(tieLow));

  // Only the ordinary search looks past the sensor radius, and it never picks a projectile.
  g.WORLD.OBJECTS[scene.SLOT(tieLow)].ACTIVE = 0;
  g.WORLD.OBJECTS[scene.SLOT(tieHigh)].ACTIVE = 0;
  const int64_t hostileDrone = scene.ADDGUIDED(false, own, 600, 0);
  // The class character of its slot makes the drone a hostile. The two earlier records, nearer at
  // about 420 and 380, get none here and are not picked.
  g.CLASSCHAR[hostileDrone] = 'K';
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(g, scene.robot), hostileDrone);
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(g, scene.robot, false), scene.SLOT(far));
  // Starting at -1 shows that the function really writes the distance.
  double distance = -1;
  EXPECT_EQ(GAMEROBOTPLANNERORDINARYCONTACT(g, scene.robot, distance), scene.SLOT(far));
  EXPECT_DOUBLE_EQ(distance, 900);

  // Once the masking lapses the nearest ship may be attacked again.
  g.SHIPS[masked].CONCEALED = 0;
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(g, scene.robot), scene.SLOT(masked));
  // Only the search bound by the sensor radius goes blind. The ordinary search does not use the
  // radius and still finds the ship at 50.
  g.SHIPS[scene.robot].SENSORRADIUS = NAN;  // a damaged record reaches nothing
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(g, scene.robot), -1);
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(g, scene.robot, false), scene.SLOT(masked));
  // The radius is restored so that the refusals below come from their own causes and not from the
  // sensors.
  g.SHIPS[scene.robot].SENSORRADIUS = 750;

  // Refusals.
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(g, 30), -1);
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(g, -1, false), -1);
  g.SHIPS[scene.robot].CLASSCHAR = 322;
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(g, scene.robot), -1);
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(g, scene.robot, false), -1);
  g.SHIPS[scene.robot].CLASSCHAR = 'F';
  g.WORLD.OBJECTS[own].ACTIVE = 0;
  distance = -1;
  EXPECT_EQ(GAMEROBOTPLANNERORDINARYCONTACT(g, scene.robot, distance), -1);
  // A refusal also sets the distance to 0, so callers must test the returned slot: 0 alone does
  // not mean a contact at no distance.
  EXPECT_EQ(distance, 0);

  // Ship 0 in slot 0 is excluded like any other while concealed, and found
  // first when it is not.
  ROBOTSCENE first;
  const int64_t hidden = first.ADDSHIP('K', 2, 50, 0, false);
  const int64_t hunter = first.ADDSHIP('F', 1, 0, 0, true);
  const int64_t seen = first.ADDSHIP('K', 2, 100, 0, false);
  ASSERT_TRUE(first.ACTIVATE());
  ASSERT_EQ(first.SLOT(hidden), 0);
  first.game->SHIPS[hidden].CONCEALED = VDTRUE;
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(*first.game, hunter), first.SLOT(seen));
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(*first.game, hunter, false), first.SLOT(seen));
  first.game->SHIPS[hidden].CONCEALED = 0;
  // Slot 0 is a real answer and -1 means none, so a result has to be compared with 0 and not
  // tested for truth.
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(*first.game, hunter), 0);
  EXPECT_EQ(GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(*first.game, hunter, false), 0);
}

// The searches look ships up by slot in a table built once; it must name the
// ship that GAMEFINDACTIVESHIPBYWORLDOBJECT names for every slot, also where
// two ships stand on one slot, a ship stands outside the world, a ship is
// out of play, or the counts are damaged.
TEST(RobotPlan, ShipsBySlotAgreeWithTheShipSearch) {
  struct Case { const char* what; void (*change)(ROBOTSCENE&); };
  const Case cases[] = {
      {"every ship on its own slot", [](ROBOTSCENE&) {}},
      {"the lower of two ships on one slot is out of play",
       [](ROBOTSCENE& s) {
         // Ship 3 now shares a slot with ship 1, and ship 1 is out of play. The table must pass
         // over the unavailable ship and not let it hide the other; the next row swaps the roles.
         s.game->SHIPS[3].WORLDOBJECT = s.SLOT(1);
         s.game->OPERATIONS.AVAILABLE[1] = VDFALSE;
       }},
      {"the higher of two ships on one slot is out of play",
       [](ROBOTSCENE& s) {
         s.game->SHIPS[3].WORLDOBJECT = s.SLOT(1);
         s.game->OPERATIONS.AVAILABLE[3] = VDFALSE;
       }},
      {"ships outside the world", [](ROBOTSCENE& s) {
         s.game->SHIPS[0].WORLDOBJECT = -1;
         // WORLD.COUNT is the first slot past those in use, so together with -1 both ends of the
         // range are tried. Using either as an index unchecked would write outside the slots in
         // use.
         s.game->SHIPS[2].WORLDOBJECT = s.game->WORLD.COUNT;
       }},
      {"an inactive world object", [](ROBOTSCENE& s) { s.game->WORLD.OBJECTS[s.SLOT(2)].ACTIVE = 0; }},
      {"a damaged ship count", [](ROBOTSCENE& s) { s.game->SHIPCOUNT = GAMEMAXSHIPS + 1; }},
      {"a schedule that does not match the ships", [](ROBOTSCENE& s) { s.game->OPERATIONS.PARTICIPANTCOUNT = 2; }},
  };
  int64_t found = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ROBOTSCENE scene;
    for (int64_t i = 0; i < 4; ++i) scene.ADDSHIP('K', i % 2, 100.0 * static_cast<double>(i), 0, i == 0);
    // This adds a slot in use that carries no ship, where both lookups have to agree as well.
    scene.ADDGUIDED(false, scene.SLOT(1), 50, 50);
    ASSERT_TRUE(scene.ACTIVATE());
    c.change(scene);
    // The array is left uninitialised, so the builder must fill every slot in use, including those
    // without a ship.
    int64_t ships[GAMEMAXOBJECTS];
    ROBOTSHIPSBYSLOT(*scene.game, ships);
    for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(*scene.game); ++slot) {
      EXPECT_EQ(ships[slot], GAMEFINDACTIVESHIPBYWORLDOBJECT(*scene.game, slot)) << "slot " << slot;
      // Counts the slots that name a ship over all cases. Without it the test would pass even if
      // both lookups found nothing anywhere.
      found += ships[slot] >= 0;
    }
  }
  EXPECT_GT(found, 0) << "premise: the table found ships";
}
