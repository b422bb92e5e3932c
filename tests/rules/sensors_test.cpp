/*
 * Checks what a ship's sensors make of another object, from the contact arithmetic up to scan
 * reports. A contact is judged from distance, effective radius, masking and cover, and comes out
 * as a class: 0 none, 2 clear, 3 masked, 4 degraded. The class then decides map icons, direct
 * fire, robot attacks and whether a report can be built. The tests start from two ships with
 * powered sensors, Vega acting at the origin and Altair on the x axis, and change fields directly
 * between calls. The functions under test read the state afresh, so one match can serve a row of
 * changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Vega acting at the origin with its sensor bank powered; Altair at (x, 0).
static std::unique_ptr<GAMESTATE> twoShips(double x, double radius = 750) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, x, 0, "Altair");
  for (int64_t i = 0; i < 2; ++i) {
    CLONESHIP& s = game->SHIPS[i];
    s.SENSORRADIUS = radius;
    // Altair's bank gets its unit too, which the report test later reads as energy 1 on its
    // sensors.
    EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.SENSORBANK, 1));
  }
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// What a contact is judged from, each value as the contact class weighs it;
// nothing is gathered where the class is 0 before any of it counts.
TEST(Sensors, GatheredContactValues) {
  auto game = twoShips(300, 750);
  // Accuracy is passed on as it is, while damage shortens the radius: 750 at damage 20 leaves 600.
  game->SHIPS[0].SENSORACCURACY = 70;
  game->SHIPS[0].CONDITION[SENSORS].DAMAGE = 20;
  game->SHIPS[1].CONCEALED = VDTRUE;
  const int64_t pod = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 310, 0, "Pod");  // Altair's own
  game->HAZARDS[pod].ACTIVE = VDTRUE;
  game->HAZARDS[pod].KIND = HAZARDKINDPOD;
  game->HAZARDS[pod].OWNER = 1;
  TACTICALCONTACTINPUTS seen;
  ASSERT_TRUE(GAMEGATHERTACTICALCONTACT(*game, 0, 1, seen));
  EXPECT_EQ(seen.DISTANCE, 300);
  EXPECT_EQ(seen.RADIUS, 600);
  EXPECT_EQ(seen.AFFECTED, VDTRUE);
  EXPECT_EQ(seen.ACCURACY, 70);
  // A concealed ship without masking counts with the full strength of 100.
  EXPECT_EQ(seen.STRENGTH, 100);
  EXPECT_EQ(seen.COVERED, VDTRUE);
  // The same record is used again after a successful call, so the zeros below show that a refusal
  // clears the old values.
  EXPECT_FALSE(GAMEGATHERTACTICALCONTACT(*game, 0, 0, seen)) << "its own object";
  EXPECT_EQ(seen.DISTANCE, 0);
  EXPECT_EQ(seen.RADIUS, 0);
  EXPECT_EQ(seen.COVERED, 0);
  game->SHIPS[0].CONDITION[SENSORS].DAMAGE = 100;
  EXPECT_FALSE(GAMEGATHERTACTICALCONTACT(*game, 0, 1, seen)) << "no sensor radius";
}

TEST(Sensors, ContactPrimitives) {
  // Clear reaches to the radius and degraded to 1.2 times the radius, both ends included: 750 and
  // 900 here. Within reach, masking hides the target when its strength is at least the accuracy,
  // so 80 against 80 gives 3 and 80 against 81 gives 4. Cover lowers an otherwise clear contact to
  // 4. Flags are 0 or -1, so an affected value of 1 is refused with class 0, like a NaN distance
  // or an accuracy above 100.
  struct Case { const char* what; double distance, radius; int64_t affected, accuracy, strength, covered, cls; };
  const Case cases[] = {
      {"at the radius is clear", 750, 750, 0, 80, 0, 0, 2},
      {"1.1 times is degraded", 825, 750, 0, 80, 0, 0, 4},
      {"exactly 1.2 times is degraded", 900, 750, 0, 80, 0, 0, 4},
      {"beyond 1.2 times is nothing", 900.01, 750, 0, 80, 0, 0, 0},
      {"masked: strength 80 against accuracy 80", 100, 750, -1, 80, 80, 0, 3},
      {"weakened: strength 80 against accuracy 81", 100, 750, -1, 81, 80, 0, 4},
      {"covered", 100, 750, 0, 80, 0, -1, 4},
      {"radius 0", 0, 0, 0, 80, 0, 0, 0},
      {"NaN distance", std::nan(""), 750, 0, 80, 0, 0, 0},
      {"accuracy 101", 100, 750, 0, 101, 0, 0, 0},
      {"affected 1", 100, 750, 1, 80, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SENSOREVALUATECONTACTQUALITY(c.distance, c.radius, c.affected, c.accuracy, c.strength, c.covered), c.cls);
  }
  // This simpler function accepts a radius of 0, with distance 0 inside and 1 beyond it. A third
  // argument other than 0 gives masked before the distance counts, as the 5 shows at distance 1.
  EXPECT_EQ(SENSOREVALUATECONTACT(0, 0, 0), CONTACT_CLEAR);
  EXPECT_EQ(SENSOREVALUATECONTACT(1, 0, 0), CONTACT_BEYOND);
  EXPECT_EQ(SENSOREVALUATECONTACT(1, 0, 5), CONTACT_MASKED);
  EXPECT_EQ(SENSOREVALUATECONTACT(-1, 0, 0), CONTACT_NONE);
  // Indexed by contact class: a degraded contact (4) still has an icon, a masked one (3) has none.
  // Direct fire needs class 2.
  const bool icon[5] = {false, true, true, false, true};
  for (int64_t k = 0; k < 5; ++k) {
    EXPECT_EQ(SENSORSHOWSMAPICON(k), icon[k]) << k;
    EXPECT_EQ(SENSORCANUSEDIRECTFIRE(k), k == 2) << k;
  }
}

// twoShips with Vega's sensor device damaged and its bank powered or not.
static std::unique_ptr<GAMESTATE> vegaSensors(double radius, int64_t damage, int64_t reliability, bool powered) {
  auto game = twoShips(100, radius);
  CLONESHIP& vega = game->SHIPS[0];
  vega.CONDITION[SENSORS].DAMAGE = damage;
  vega.CONDITION[SENSORS].RELIABILITY = reliability;
  if (!powered) {
    // ENERGYASSIGN takes a signed change, so -1 withdraws the one unit that twoShips assigned.
    EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.SENSORBANK, -1));
  }
  return game;
}

// The state says why the radius is 0, unpowered before damaged: the power
// is what the player sets first. Each row also names the radius the state
// stands for, so a state and a radius that drift apart both show.
TEST(Sensors, StateSaysWhyTheSensorsAreBlind) {
  // The radius left is radius times (100 - damage) / 100, so 1000 at damage 99 still sees 10.
  // Sensors count as damaged when damage exceeds reliability, but also at 100 against 100, where
  // nothing of the radius is left.
  struct Case {
    const char* what;
    double radius;
    int64_t damage, reliability;
    bool powered;
    SENSORSTATE state;
    double seen;
  };
  const Case cases[] = {
      {"powered and sound", 1000, 0, 90, true, SENSORS_WORKING, 1000},
      {"damaged but still seeing", 1000, 50, 50, true, SENSORS_WORKING, 500},
      {"damage that leaves the last hundredth", 1000, 99, 100, true, SENSORS_WORKING, 10},
      {"a radius of 1 and no damage", 1, 0, 90, true, SENSORS_WORKING, 1},
      {"unpowered", 1000, 0, 90, false, SENSORS_UNPOWERED, 0},
      {"unpowered and damaged", 1000, 60, 50, false, SENSORS_UNPOWERED, 0},
      {"damage above reliability", 1000, 60, 50, true, SENSORS_DAMAGED, 0},
      {"damage that takes the whole radius", 1000, 100, 100, true, SENSORS_DAMAGED, 0},
      {"no radius at all", 0, 0, 90, true, SENSORS_ABSENT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = vegaSensors(c.radius, c.damage, c.reliability, c.powered);
    EXPECT_EQ(GAMEGETSHIPSENSORSTATE(*game, 0), c.state);
    EXPECT_EQ(GAMEGETSHIPSENSORRADIUS(*game, 0), c.seen);
  }
  auto game = twoShips(100);
  // A bank index of -1 means that the ship has no such bank, which is reported as absent and not
  // as unpowered.
  game->SHIPS[0].SENSORBANK = -1;
  EXPECT_EQ(GAMEGETSHIPSENSORSTATE(*game, 0), SENSORS_ABSENT) << "no sensor bank";
  EXPECT_EQ(GAMEGETSHIPSENSORSTATE(*game, 5), SENSORS_ABSENT) << "no such ship";
}

TEST(Sensors, Radius) {
  // Damage equal to reliability still works, so 50 against 50 halves the radius, while 60 against
  // 50 blinds the ship. A radius of 1e300 is rejected as a whole and gives 0, not some largest
  // allowed value.
  struct Case { const char* what; double radius; int64_t damage, reliability; bool powered; double out; };
  const Case cases[] = {
      {"1000 at damage 25", 1000, 25, 50, true, 750},
      {"damage above reliability", 1000, 60, 50, true, 0},
      {"damage equal to reliability still sees", 1000, 50, 50, true, 500},
      {"unpowered", 1000, 0, 90, false, 0},
      {"radius 0", 0, 0, 90, true, 0},
      {"a radius beyond any map", 1e300, 10, 90, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = vegaSensors(c.radius, c.damage, c.reliability, c.powered);
    EXPECT_EQ(GAMEGETSHIPSENSORRADIUS(*game, 0), c.out);
    // Vega is ship 0 and acting, so the query for the active ship must agree with the one by
    // index.
    EXPECT_EQ(GAMEGETACTIVESENSORRADIUS(*game), c.out);
  }
  auto game = twoShips(100);
  game->SHIPS[0].CONDITION[SENSORS].INSTALLED = 0;
  EXPECT_EQ(GAMEGETSHIPSENSORRADIUS(*game, 0), 750) << "no sensor condition: full radius";
  EXPECT_EQ(GAMEGETSHIPSENSORRADIUS(*game, 5), 0);
  game->SHIPS[0].SENSORRADIUS = -5;
  EXPECT_EQ(GAMEGETSHIPSENSORRADIUS(*game, 0), 0) << "a negative radius sees nothing";
  // Comparisons with NaN are false, so a test for a radius of 0 or less would let it through; it
  // needs its own check.
  game->SHIPS[0].SENSORRADIUS = std::nan("");
  EXPECT_EQ(GAMEGETSHIPSENSORRADIUS(*game, 0), 0) << "nor does one that is not a number";
  // A slot past the world is no contact, whatever an old record there holds.
  auto stale = twoShips(100);
  // The copy of Altair would be a clear contact by its contents. COUNT is not raised, so the slot
  // remains outside the world.
  stale->WORLD.OBJECTS[stale->WORLD.COUNT] = stale->WORLD.OBJECTS[1];
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*stale, 0, stale->WORLD.COUNT), CONTACT_NONE);
  EXPECT_FALSE(GAMEWORLDOBJECTHASCOUNTERMEASUREMASK(*stale, stale->WORLD.COUNT));
}

TEST(Sensors, TacticalContacts) {
  auto game = twoShips(750);
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 2);
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 0), 0) << "never its own object";
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 30), 0);
  // Moving the world object is enough, as the distance is worked out on each call. 900 is exactly
  // 1.2 times 750 and still degraded; 901 is out.
  game->WORLD.OBJECTS[1].X = 900;
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 4);
  game->WORLD.OBJECTS[1].X = 901;
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 0);

  // A concealed ship without masking is masked within 1.2 x the radius.
  game->WORLD.OBJECTS[1].X = 100;
  game->SHIPS[1].CONCEALED = VDTRUE;
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 3);
  EXPECT_FALSE(GAMEROBOTMAYATTACKSHIP(*game, 1));
  EXPECT_TRUE(GAMESHIPCONCEALSMAPICON(*game, 1));
  // Concealment is switched off again so that the masking set up next is the sole cause of what
  // follows.
  game->SHIPS[1].CONCEALED = VDFALSE;

  // Masking of strength 80 with enough effect: accuracy 80 is masked, 81 weakened.
  CLONESHIP& altair = game->SHIPS[1];
  ASSERT_TRUE(SIGNALMASKINGCONFIGURE(altair.MASKING, 0, 5, 10, 80));
  altair.MASKING.EFFECT = altair.MASKING.EFFECTSTART = 30;
  // Vega's accuracy is still the fixture's 80 here, equal to the masking strength.
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 3);
  game->SHIPS[0].SENSORACCURACY = 81;
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 4);
  altair.MASKING.EFFECT = 4;  // below one step: no longer affects contacts
  EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, 1), 2);
  EXPECT_TRUE(GAMEROBOTMAYATTACKSHIP(*game, 1));
  EXPECT_FALSE(GAMESHIPCONCEALSMAPICON(*game, 1));
  altair.MASKING.EFFECT = 11;
  EXPECT_TRUE(GAMESHIPCONCEALSMAPICON(*game, 1));
  game->WORLD.OBJECTS[1].ACTIVE = 0;
  EXPECT_FALSE(GAMESHIPCONCEALSMAPICON(*game, 1));
  EXPECT_FALSE(GAMEROBOTMAYATTACKSHIP(*game, 1));
}

// A pod's owner, the pod, a drone in flight and its target are at best degraded.
TEST(Sensors, Cover) {
  auto game = twoShips(100);
  const int64_t pod = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 50, 50, "Pod");
  const int64_t drone = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 60, 60, "Drone");
  const int64_t bystander = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 70, 70, "Rock");
  game->HAZARDS[pod].ACTIVE = VDTRUE;
  game->HAZARDS[pod].KIND = HAZARDKINDPOD;
  game->HAZARDS[pod].OWNER = 1;
  game->DRONES[drone].ACTIVE = VDTRUE;
  game->DRONES[drone].TARGET = bystander;
  // The four slots lie well within 750 and would be clear without cover. They come out as 4 for
  // four different reasons: pod owner, pod, drone and drone target.
  for (int64_t slot : {int64_t{1}, pod, drone, bystander}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(GAMEEVALUATETACTICALCONTACT(*game, 0, slot), 4);
  }
  EXPECT_TRUE(GAMEWORLDOBJECTHASCOUNTERMEASUREMASK(*game, 1));
  EXPECT_FALSE(GAMEWORLDOBJECTHASCOUNTERMEASUREMASK(*game, 0));
  EXPECT_TRUE(GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(*game, bystander));
  // Altair is covered as the owner of the pod, but nothing is flying at it. The two masks are
  // separate questions, and either is enough to degrade a contact.
  EXPECT_FALSE(GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(*game, 1));
  EXPECT_FALSE(GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(*game, 30));
  // A plasma torpedo counts where its slot holds no drone.
  game->PLASMAS[pod].ACTIVE = VDTRUE;
  game->PLASMAS[pod].TARGET = 0;
  EXPECT_TRUE(GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(*game, 0));
  // This slot now holds both a drone and a plasma torpedo. The drone is aimed at the rock, so the
  // torpedo's target, Altair, is not counted.
  game->PLASMAS[drone].ACTIVE = VDTRUE;
  game->PLASMAS[drone].TARGET = 1;
  EXPECT_FALSE(GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(*game, 1)) << "the drone in that slot decides";
}

TEST(Sensors, ScanningAndReport) {
  auto game = twoShips(100);
  EXPECT_TRUE(GAMECANACTIVESHIPSCAN(*game, 1));
  EXPECT_TRUE(GAMECANACTIVESHIPSCAN(*game, 0)) << "a ship may scan itself";
  EXPECT_FALSE(GAMECANACTIVESHIPSCAN(*game, 2));
  EXPECT_TRUE(GAMECANACTIVESHIPINSPECTALLOCATIONS(*game)) << "accuracy 80";
  // These two changes give the report something to show: 2 units on the pulsers and 70 percent
  // left on a warp drive with damage 30.
  ASSERT_TRUE(ENERGYASSIGN(game->SHIPS[1].ENERGY, game->SHIPS[1].PULSERBANK, 2));
  game->SHIPS[1].CONDITION[WARPDRIVE].DAMAGE = 30;

  GAMESENSORREPORT report;
  ASSERT_TRUE(GAMEBUILDACTIVESENSORREPORT(*game, 1, report));
  EXPECT_EQ(report.SHIP, 1);
  EXPECT_EQ(report.OBJECT, 1);
  EXPECT_EQ(report.DISTANCE, 100);
  EXPECT_EQ(report.ALLOCATIONSSHOWN, -1);
  ASSERT_EQ(report.COUNT, 16) << "all 16 repairable systems fitted";
  // Positions in the report are fixed, so a system is looked up by its place. HASENERGY is -1
  // where the system has an energy bank, even one holding 0 as on the warp drive, and 0 where it
  // has none.
  struct Entry { int64_t position, kind, percent, hasEnergy, energy; };
  const Entry entries[] = {
      {0, MAINPOWER, 100, -1, 20}, {1, AUXILIARYPOWER, 100, -1, 4}, {2, WARPDRIVE, 70, -1, 0},
      {4, SENSORS, 100, -1, 1},    {10, PULSERS, 100, -1, 2},       {13, PLASMATORPEDOES, 100, 0, 0},
      {14, DRONES, 100, 0, 0},     {15, HULLSTRUCTURE, 100, 0, 0},  {6, SIGNALMASKING, 100, 0, 0},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.position);
    const GAMESENSORREPORTSYSTEM& s = report.SYSTEMS[e.position];
    EXPECT_EQ(s.KIND, e.kind);
    EXPECT_EQ(s.PERCENT, e.percent);
    EXPECT_EQ(s.HASENERGY, e.hasEnergy);
    EXPECT_EQ(s.ENERGY, e.energy);
  }
  // Less accurate sensors see the systems but no energy.
  game->SHIPS[0].SENSORACCURACY = 79;
  ASSERT_TRUE(GAMEBUILDACTIVESENSORREPORT(*game, 1, report));
  EXPECT_EQ(report.ALLOCATIONSSHOWN, 0);
  for (int64_t i = 0; i < report.COUNT; ++i) EXPECT_EQ(report.SYSTEMS[i].HASENERGY, 0) << i;
  ASSERT_TRUE(GAMEBUILDACTIVESENSORREPORT(*game, 0, report));
  EXPECT_EQ(report.ALLOCATIONSSHOWN, -1) << "its own allocations";
  // Out of clear contact: no report, and the report is cleared.
  game->WORLD.OBJECTS[1].X = 800;
  EXPECT_FALSE(GAMEBUILDACTIVESENSORREPORT(*game, 1, report));
  GAMESENSORREPORT cleared;
  GAMECLEARSENSORREPORT(cleared);
  // The bytewise comparison includes the unused system entries, so clearing must reset those left
  // by the previous report too.
  EXPECT_EQ(std::memcmp(&report, &cleared, sizeof report), 0);
  EXPECT_EQ(report.SHIP, -1);

  // A full report refuses a 17th entry.
  GAMESENSORREPORT full;
  full.COUNT = 16;
  EXPECT_FALSE(GAMESENSORREPORTADDSYSTEM(game->SHIPS[1], WARPDRIVE, -1, full));
  // The hull has no energy bank, hence the -1 and the missing energy in its report entry.
  EXPECT_EQ(GAMESENSORREPORTCONDITIONBANKINDEX(game->SHIPS[1], HULLSTRUCTURE), -1);
  EXPECT_EQ(GAMESENSORREPORTCONDITIONBANKINDEX(game->SHIPS[1], DEFLECTORS), game->SHIPS[1].DEFLECTORBANK);
}

TEST(Sensors, NearestScanTarget) {
  auto game = twoShips(100);
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 0, 100, "Deneb");
  // twoShips has already begun operations, and beginning again is refused in that phase. Going
  // back to allocation lets the third ship join the schedule.
  game->PHASE = PHASE_ALLOCATION;
  ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  // The search keeps the first ship at the smallest distance, so a tie goes to the lower index:
  // (50, 50) is about 70.7 from the three ships and gives 0. From (100, 100) Altair and Deneb are
  // both 100 away and Vega about 141, which gives 1. The maximum is inclusive, so 10 from (110, 0)
  // still reaches Altair, but a negative one finds nothing even right on top of Vega.
  struct Case { const char* what; double x, y, maximum; int64_t ship; };
  const Case cases[] = {
      {"equal distance keeps the lower index", 50, 50, 200, 0},
      {"nearest to Altair", 90, 0, 200, 1},
      {"nearest to Deneb", 0, 90, 200, 2},
      {"Altair and Deneb tie", 100, 100, 200, 1},
      {"nothing within reach", 1000, 1000, 10, -1},
      {"negative maximum", 0, 0, -1, -1},
      {"exactly at the maximum", 110, 0, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEFINDNEARESTACTIVESCANTARGET(*game, c.x, c.y, c.maximum), c.ship);
  }
}
