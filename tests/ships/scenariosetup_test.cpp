// Scenario world matches: the objects copied into the match, the ships built
// from the default profile, a built-in definition or an embedded profile, and
// the refusals, each of which leaves the caller's match as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "rules/gamestate.h"
#include "rules/status.h"
#include "rules/terrain.h"
#include "ships/scenario_fixture.h"
#include "ships/scenariosetup.h"
#include "ships/session.h"
#include "weapons/devices.h"

namespace {

// A match the caller already holds: what a refused scenario must leave alone.
std::unique_ptr<GAMESTATE> CallerMatch() {
  // A training match gives the comparison real content: a setup that wiped the match before
  // refusing would show.
  auto game = std::make_unique<GAMESTATE>();
  EXPECT_TRUE(GAMEINITIALIZETRAINING(*game));
  return game;
}

// Sets the scenario up on a copy of the training match; on refusal the
// caller's match must be exactly as it was.
bool StartScenario(const SCENARIOWORLDSTATE& world, std::unique_ptr<GAMESTATE>& game) {
  game = CallerMatch();
  // Copied from the match itself and not built by a second call, so the comparison does not rest
  // on two setups giving equal results.
  auto before = std::make_unique<GAMESTATE>(*game);
  const bool ok = GAMEINITIALIZESCENARIO(*game, world);
  if (ok) {
    // Returning true is not enough; the match must also pass the session's own check.
    EXPECT_TRUE(SESSIONGAMEISVALID(*game));
  } else {
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "a refused scenario changed the caller's match";
  }
  return ok;
}

// One human ship and one robot ship, both with the fixture profile.
std::unique_ptr<SCENARIOWORLDSTATE> TwoProfiledShips() {
  // The ships take slots 0 and 1, so an object that a test adds afterwards lands in slot 2. No
  // saved sub-turn is set, so this world starts fresh although its profiles are complete.
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Vigil", "FFF", 'F', false, 0);
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Raptor", "KFF", 'K', true, 1);
  for (int i = 0; i < 2; ++i) {
    w->SHIPPROFILES[i] = SCENARIOFIXTUREPROFILE();
    w->HASSHIPPROFILE[i] = -1;
  }
  return w;
}

int64_t InstalledCount(const CLONESHIP& ship) {
  int64_t n = 0;
  // A fitted device is marked -1, so the entries that are not zero are counted; adding up the
  // flags would give a negative number.
  for (const DEVICECONDITION& c : ship.CONDITION) n += c.INSTALLED != 0;
  return n;
}

}  // namespace

TEST(ScenarioSetup, ShipWithoutAnyDefinitionGetsTheDefaultProfile) {
  auto w = SCENARIOFIXTUREWORLD();
  // The code matches no built-in class and no embedded profile is set, which leaves the default
  // profile. The code is still stored trimmed and in capitals.
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Wanderer", "  unknown-hull ", 'F', false);
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  ASSERT_EQ(game->SHIPCOUNT, 1);
  const CLONESHIP& s = game->SHIPS[0];
  EXPECT_EQ(s.CLASSCODE.VIEW(), "UNKNOWN-HULL");
  EXPECT_EQ(s.DEFINED, 0);
  EXPECT_EQ(game->RULESMODE, RULESMODE_OWN);
  // The default profile gives the ship values and banks without marking a device as installed. For
  // such a ship the bank indexes, not the conditions, show what can take energy.
  EXPECT_EQ(InstalledCount(s), 0);
  EXPECT_EQ(s.MAINPOWER, 15);
  EXPECT_EQ(s.ENERGY.TOTAL, 15);
  ASSERT_GE(s.SENSORBANK, 0);
  EXPECT_EQ(s.ENERGY.BANKS[s.SENSORBANK].REQUIRED, 1);
  EXPECT_EQ(s.ENERGY.BANKS[s.SENSORBANK].MODE, 1);
  EXPECT_EQ(s.SENSORRADIUS, 1000.0);
  EXPECT_EQ(s.SENSORACCURACY, 100);
  ASSERT_GE(s.DEFLECTORBANK, 0);
  EXPECT_EQ(s.ENERGY.BANKS[s.DEFLECTORBANK].REQUIRED, 5);
  EXPECT_EQ(s.DEFLECTOR.REQUIREMENT, 5);
  EXPECT_EQ(s.DEFLECTOR.OPERATIONAL, 100);
  ASSERT_GE(s.PHOTONBANK, 0);
  EXPECT_EQ(s.ENERGY.BANKS[s.PHOTONBANK].REQUIRED, 4);
  EXPECT_EQ(s.ENERGY.BANKS[s.PHOTONBANK].MODE, 0);
  EXPECT_EQ(s.PHOTONDAMAGE, 16);
  EXPECT_EQ(s.PHOTONACCURACY, 90);
  EXPECT_EQ(s.MOVEMENT.SPEED, 2);
  // No crews without a damage-control device: the turn cycle would refuse them.
  EXPECT_EQ(s.DAMCONBANK, -1);
  EXPECT_EQ(s.DAMCONCAPACITY, 0);
  // Sensors, deflectors and photons. The indexes of the other systems must be -1, so that nothing
  // points at a bank belonging to another device.
  EXPECT_EQ(s.ENERGY.BANKCOUNT, 3);
  for (int64_t bank : {s.IMPULSEBANK, s.TRANSPORTERBANK, s.TRACTORBANK, s.PULSERBANK, s.DISRUPTORBANK, s.PLASMABANK,
                       s.WARPBANK})
    EXPECT_EQ(bank, -1);
  // The ship is human, so the match waits for its allocation before operations.
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(game->ALLOCATINGSHIP, 0);
}

TEST(ScenarioSetup, RulesModeFollowsTheClassCodes) {
  struct Case { const char* what; const char* first; const char* second; GAMERULESMODE mode; };
  // One class outside the earlier game puts the whole match under its own rules. Codes are
  // compared trimmed and without regard to case, so " kbb " counts as KBB, but as a whole: FBBX
  // does not pass for FBB.
  const Case cases[] = {
      {"two earlier-game classes", "FBB", " kbb ", RULESMODE_EARLIER},
      {"one own template", "FBB", "SVC-CUTTER", RULESMODE_OWN},
      {"a four-letter code", "FBBX", "KBB", RULESMODE_OWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = SCENARIOFIXTUREWORLD();
    SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "One", c.first, 'F', false, 0);
    SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Two", c.second, 'K', false, 1);
    std::unique_ptr<GAMESTATE> game;
    ASSERT_TRUE(StartScenario(*w, game));
    EXPECT_EQ(game->RULESMODE, c.mode);
  }
}

TEST(ScenarioSetup, NoShipFlagKeepsTheObjectWithoutAShip) {
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Hulk", "FBB", 'F', false);
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Vigil", "FBB", 'F', false);
  // Takes the object out of the ship list but not out of the world. From here ship and object
  // indexes differ: ship 0 is object 1, and WORLDOBJECT is the link between them.
  w->NONPARTICIPANT[0] = -1;
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  ASSERT_EQ(game->SHIPCOUNT, 1);
  EXPECT_EQ(game->SHIPS[0].WORLDOBJECT, 1);
  EXPECT_EQ(game->WORLD.COUNT, 2);
  EXPECT_EQ(game->OBJECTNAME[0].VIEW(), "Hulk");
  EXPECT_EQ(game->CLASSCHAR[0], 'F');
}

TEST(ScenarioSetup, ClassCharactersOfObjects) {
  struct Case { const char* what; WORLDKIND kind; char classChar; int64_t stored; };
  // No class is stored as -1. A black hole or nebula loses even a valid letter, and a planet loses
  // one that names no faction. On a ship the same 'q' refuses the whole scenario instead.
  const Case cases[] = {
      {"a static hazard has no class", WORLDKIND_BLACKHOLE, 'K', -1},
      {"a nebula has no class", WORLDKIND_IONNEBULA, 'F', -1},
      {"a planet keeps its faction", WORLDKIND_PLANET, 'R', 'R'},
      {"a planet with no faction letter has no class", WORLDKIND_PLANET, 'q', -1},
      {"an asteroid field with byte 0 has no class", WORLDKIND_ASTEROIDS, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = SCENARIOFIXTUREWORLD();
    // A scenario needs at least one ship to start, so the object under test goes into slot 1.
    SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Vigil", "FBB", 'F', false);
    SCENARIOFIXTUREADD(*w, c.kind, "Thing", "", c.classChar, false);
    std::unique_ptr<GAMESTATE> game;
    ASSERT_TRUE(StartScenario(*w, game));
    EXPECT_EQ(game->CLASSCHAR[1], c.stored);
  }
}

TEST(ScenarioSetup, TerrainImagePresentOrGenerated) {
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Vigil", "FBB", 'F', false);
  const int64_t kept = SCENARIOFIXTUREADD(*w, WORLDKIND_PLANET, "Kept", "", 'F', false);
  const int64_t built = SCENARIOFIXTUREADD(*w, WORLDKIND_PLANET, "Built", "", 'F', false);
  // A repeating 1, 0, 0 marks the supplied image, so that a generated one put in its place would
  // show.
  for (int c = 0; c < TERRAINCELLCOUNT; ++c) w->TERRAINCELLS[kept][c] = (c % 3 == 0) ? 1 : 0;
  w->HASTERRAINCELLS[kept] = -1;
  // This planet has no image flag, so its cells are generated from its kind and this id. Building
  // them again with the same two inputs must give the same cells.
  w->STABLEIDS[built] = 4242;
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  for (int c = 0; c < TERRAINCELLCOUNT; ++c) ASSERT_EQ(game->TERRAIN[kept].CELLS[c], (c % 3 == 0) ? 1 : 0) << c;
  uint8_t expected[TERRAINCELLCOUNT];
  TERRAINCELLIMAGEBUILDOPENDATA(expected, WORLDKIND_PLANET, 4242);
  for (int c = 0; c < TERRAINCELLCOUNT; ++c) ASSERT_EQ(game->TERRAIN[built].CELLS[c], expected[c]) << c;
  EXPECT_EQ(game->TERRAIN[kept].STATE, TERRAINSTATEPLANET);
}

TEST(ScenarioSetup, AllRobotScenarioBeginsOperations) {
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "One", "FBB", 'F', true, 0);
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Two", "KBB", 'K', true, 1);
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  // With no human ship there is nobody to wait for, so the match goes straight to operations and
  // -1 stands for no allocating ship.
  EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(game->ALLOCATINGSHIP, -1);
}

TEST(ScenarioSetup, HumanShipAllocatesFirst) {
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Robot", "KBB", 'K', true, 1);
  SCENARIOFIXTUREADD(*w, WORLDKIND_STARBASE, "Haven", "FSB", 'F', false, 0);
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  // The robot in slot 0 is passed over. The starbase counts as a ship, so it is ship 1 and the
  // first to allocate.
  EXPECT_EQ(game->ALLOCATINGSHIP, 1);
  EXPECT_EQ(game->SHIPS[1].STARBASE, -1);
}

// The earlier-game classes that fit sensors without sensor values start
// sensorless instead of refusing the scenario.
TEST(ScenarioSetup, ClassesWithValuelessSensorsStartSensorless) {
  for (const char* code : {"FSB", "FCA", "FDD", "FFF", "KFF"}) {
    SCOPED_TRACE(code);
    SHIPDEFINITION d;
    // The plain lookup gives the table entry with its sensors fitted; the lookup for play clears
    // that flag in the copy it hands out. Checking the first result proves that the second one had
    // something to clear.
    ASSERT_EQ(SHIPDEFINITIONFIND(code, d), 1);
    EXPECT_NE(d.INSTALLED[SENSORS], 0);  // the table itself is unchanged
    ASSERT_EQ(SHIPDEFINITIONFINDFORPLAY(code, d), 1);
    EXPECT_EQ(d.INSTALLED[SENSORS], 0);
    auto w = SCENARIOFIXTUREWORLD();
    // The first letter of each code is also its class character, F or K.
    SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Vigil", code, code[0], false);
    std::unique_ptr<GAMESTATE> game;
    ASSERT_TRUE(StartScenario(*w, game));
    const CLONESHIP& s = game->SHIPS[0];
    // The bank, the condition and the accuracy must agree that there are no sensors; a bank left
    // behind would take energy for a device that is absent.
    EXPECT_EQ(s.SENSORBANK, -1);
    EXPECT_EQ(s.CONDITION[SENSORS].INSTALLED, 0);
    EXPECT_EQ(s.SENSORACCURACY, 0);
  }
  // A class with sensor values keeps them.
  SHIPDEFINITION d;
  ASSERT_EQ(SHIPDEFINITIONFINDFORPLAY("FBB", d), 1);
  EXPECT_NE(d.INSTALLED[SENSORS], 0);
  // An unknown code gives 0, where a class that is found gives 1.
  EXPECT_EQ(SHIPDEFINITIONFINDFORPLAY("NOPE", d), 0);
}

TEST(ScenarioSetup, BuiltInDefinitionGivesTheShipItsValues) {
  auto w = SCENARIOFIXTUREWORLD();
  SCENARIOFIXTUREADD(*w, WORLDKIND_SHIP, "Lance", "kst-guard", 'K', false);
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  SHIPDEFINITION d;
  // Expected values are read from the definition, so the table's figures can change without
  // breaking this test. The scenario gave the code in lower case and must still have found this
  // entry.
  ASSERT_EQ(SHIPDEFINITIONFIND("KST-GUARD", d), 1);
  const CLONESHIP& s = game->SHIPS[0];
  EXPECT_EQ(s.DEFINED, -1);
  EXPECT_EQ(s.MAINPOWER, d.MAINPOWER);
  EXPECT_EQ(s.AUXPOWER, d.AUXPOWER);
  EXPECT_EQ(s.ENERGY.TOTAL, d.MAINPOWER + d.AUXPOWER);
  // The definition's reserve becomes the ship's stock of deflectors, not an active reserve, which
  // is why the next checks expect 0 there.
  EXPECT_EQ(s.DEFLECTORCOUNT, d.DEFLECTORRESERVE);
  EXPECT_EQ(s.DEFLECTORABSORPTION, d.DEFLECTORABSORPTION);
  EXPECT_EQ(s.DEFLECTORRESERVE, 0) << "a reserve is set at allocation";
  EXPECT_EQ(s.DEFLECTORRESERVESTART, 0);
  EXPECT_EQ(s.DRONEFITTED, -1);
  EXPECT_EQ(s.DRONESTOCK, d.DRONESTORE);
  EXPECT_EQ(s.DRONESPEED, d.DRONESPEED);
  EXPECT_EQ(s.DEPLOYSTOCK, d.TRANSPORTERCAPACITY);
  ASSERT_GE(s.WARPBANK, 0);
  // A bank's limit is the cost of one step times the number of steps: energy for each point of
  // warp speed here, energy for each round for the disruptors below.
  EXPECT_EQ(s.ENERGY.BANKS[s.WARPBANK].MODE, d.WARPENERGY * d.WARPSPEED);
  ASSERT_GE(s.DISRUPTORBANK, 0);
  EXPECT_EQ(s.ENERGY.BANKS[s.DISRUPTORBANK].MODE, d.DISRUPTORENERGY * d.DISRUPTORROUNDS);
  EXPECT_EQ(s.MOVEMENT.SPEED, d.WARPSPEED);
  EXPECT_EQ(s.CONDITION[DRONES].INSTALLED, -1);
  EXPECT_EQ(s.CONDITION[DRONES].RELIABILITY, d.RELIABILITY[DRONES]);
  // Every fire control starts closed and empty.
  for (const FIRECONTROLRECORD& plan : s.FIRECONTROL) {
    EXPECT_EQ(plan.OPEN, 0);
    EXPECT_EQ(plan.ROUNDSLEFT, 0);
    EXPECT_EQ(plan.TARGETCOUNT, 0);
  }
}

// Each row breaks one rule; the whole scenario is refused and the caller's
// match stays as it was (checked by SetUp).
TEST(ScenarioSetup, RefusedScenarios) {
  struct Case { const char* what; std::function<void(SCENARIOWORLDSTATE&)> change; };
  // Where a row concerns a limit it goes just past it, as with 81 bytes for a name and 17 for a
  // class code. The row on unequal counts sets OBJECTCOUNT to 1 while the world still holds 2
  // objects, since the two must always agree.
  const Case cases[] = {
      {"no object", [](SCENARIOWORLDSTATE& w) { SCENARIOWORLDINITIALIZE(w); }},
      {"object count unequal to the world's", [](SCENARIOWORLDSTATE& w) { w.OBJECTCOUNT = 1; }},
      {"no ship at all", [](SCENARIOWORLDSTATE& w) { w.NONPARTICIPANT[0] = w.NONPARTICIPANT[1] = -1; }},
      {"team 8", [](SCENARIOWORLDSTATE& w) { w.TEAMS[1] = 8; }},
      {"team 264 (low byte 8)", [](SCENARIOWORLDSTATE& w) { w.TEAMS[1] = 264; }},
      {"team -1", [](SCENARIOWORLDSTATE& w) { w.TEAMS[0] = -1; }},
      {"scan profile 4", [](SCENARIOWORLDSTATE& w) { w.SCANPROFILES[0] = 4; }},
      {"a ship of class 'q'", [](SCENARIOWORLDSTATE& w) { w.CLASSCHARS[1] = 'q'; }},
      {"a ship of class 0", [](SCENARIOWORLDSTATE& w) { w.CLASSCHARS[0] = 0; }},
      {"a ship without a name", [](SCENARIOWORLDSTATE& w) { w.NAMES[0].clear(); }},
      {"a name past 80 bytes", [](SCENARIOWORLDSTATE& w) { w.NAMES[0] = std::string(81, 'n'); }},
      {"a class code past 16 bytes", [](SCENARIOWORLDSTATE& w) { w.TEMPLATECODES[0] = std::string(17, 'C'); }},
      {"an invalid embedded profile", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[1].DEVICES[2].INSTALLED = 0; }},
      {"drones fitted with capacity 0",
       [](SCENARIOWORLDSTATE& w) {
         // This row and the next two each spoil one figure of a launcher: the store in ninth
         // place, the speed in tenth or the strength in fifth. The other figures stay usable, so
         // that the refusal has a single cause.
         w.SHIPPROFILES[0].SEEKER = {1, 0, 0, 10, 5, 0, 90, 2, 0, 8, 200};
       }},
      {"drone speed 11",
       [](SCENARIOWORLDSTATE& w) {
         w.SHIPPROFILES[0].SEEKER = {1, 0, 0, 10, 5, 0, 90, 2, 6, 11, 200};
       }},
      {"drones fitted with strength 0",
       [](SCENARIOWORLDSTATE& w) {
         w.SHIPPROFILES[0].SEEKER = {1, 0, 0, 10, 0, 0, 90, 2, 6, 8, 200};
       }},
      {"damage control fitted with capacity 0",
       [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[1].DEVICES[9].UNITS = 0; }},
      {"a projectile object without its record",
       [](SCENARIOWORLDSTATE& w) { SCENARIOFIXTUREADD(w, WORLDKIND_PROJECTILE, "Drone", "", 'K', false); }},
      {"masking fitted without energy",
       [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[0].DEVICES[5] = {1, 0, 0, 3, 0, 70, 60}; }},
      {"masking fitted with factor 0",
       [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[0].DEVICES[5] = {1, 0, -4, 0, 0, 70, 60}; }},
      {"impulse fitted with no moves", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[0].DEVICES[1].UNITS = 0; }},
      {"photons fitted with no rounds", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[1].WEAPONS[1].UNITS = 0; }},
      {"sensors fitted without energy", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[1].DEVICES[4].ENERGY = 0; }},
      {"warp speed 11", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[0].DEVICES[0].UNITS = 11; }},
      {"plasma that could fire without torpedoes",
       [](SCENARIOWORLDSTATE& w) {
         w.SHIPPROFILES[0].PLASMA = {1, 0, -2, 30, 0, 0, 90, 1, 0, 5, 100};
       }},
      {"a terrain cell other than 0 or 1",
       [](SCENARIOWORLDSTATE& w) {
         SCENARIOFIXTUREADD(w, WORLDKIND_PLANET, "Rock", "", 'F', false);
         w.TERRAINCELLS[2][7] = 2;
         // Without this flag the supplied cells would not be used, and the bad value in them would
         // go unnoticed.
         w.HASTERRAINCELLS[2] = -1;
       }},
      {"a temporary record that cannot resume",
       [](SCENARIOWORLDSTATE& w) {
         SCENARIOFIXTUREADD(w, WORLDKIND_PROJECTILE, "Drone", "", 'K', false);
         // The record is well formed, but this world has no saved sub-turn. It cannot resume
         // operations, and a record in flight cannot be carried into a fresh turn.
         w.TEMPORARYRECORDS[2] = {SCENARIOTEMPORARY_DRONE, 12, 6, 0, 1, 0, 2, 200};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = TwoProfiledShips();
    {
      // Starting the unchanged world first shows that the refusal below comes from the row's
      // change. The block frees this match before the second one is made.
      std::unique_ptr<GAMESTATE> game;
      ASSERT_TRUE(StartScenario(*w, game)) << "the unchanged world must start";
    }
    c.change(*w);
    std::unique_ptr<GAMESTATE> game;
    EXPECT_FALSE(StartScenario(*w, game));
  }
}

TEST(ScenarioSetup, AddShipRefusesWhatIsNoShip) {
  auto w = TwoProfiledShips();
  SCENARIOFIXTUREADD(*w, WORLDKIND_PLANET, "Rock", "", 'F', false);
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  auto before = std::make_unique<GAMESTATE>(*game);
  // Passed with a last argument of 0, which says that there is no embedded profile, so the ship is
  // built from its class code.
  const SCENARIOSHIPPROFILE none;
  // Objects 0 and 1 are ships and 2 is the planet, so index 3 is the first past the world.
  EXPECT_FALSE(GAMEADDSCENARIOSHIP(*game, 2, "Rock", "FBB", 0, 'F', none, 0));  // a planet
  EXPECT_FALSE(GAMEADDSCENARIOSHIP(*game, 3, "Void", "FBB", 0, 'F', none, 0));  // beyond the world
  EXPECT_FALSE(GAMEADDSCENARIOSHIP(*game, -1, "Void", "FBB", 0, 'F', none, 0));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  // The call does not look for a ship already standing on the object: object 0 gets a second one,
  // and the count goes from 2 to 3.
  EXPECT_TRUE(GAMEADDSCENARIOSHIP(*game, 0, "Twin", "FBB", 0, 'F', none, 0));
  EXPECT_EQ(game->SHIPCOUNT, 3);
}

TEST(ScenarioSetup, DefinitionValuesAreGatedByTheirDevices) {
  SHIPDEFINITION d;
  ASSERT_EQ(SHIPDEFINITIONFIND("KST-GUARD", d), 1);
  // Clears the flag alone and leaves the disruptor values in the definition, so the zeros expected
  // below can only come from the gate.
  d.INSTALLED[DISRUPTORS] = 0;
  d.INSTALLED[WARPDRIVE] = 0;
  // The outputs are told apart by position alone: 0 is main power, 3 photon energy, 12 and 15
  // disruptor energy and accuracy, 18 warp speed and 20 damage control capacity. Changing the
  // order of the parameters would shift these indexes.
  int64_t v[21];
  // Filled with 77 so that an output set to 0 can be told from one that was not written.
  for (int64_t& x : v) x = 77;
  GAMEAPPLYSCENARIODEFINITION(true, d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                              v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20]);
  EXPECT_EQ(v[0], d.MAINPOWER);
  EXPECT_EQ(v[3], d.PHOTONENERGY);
  EXPECT_EQ(v[12], 0);  // disruptor energy: not fitted
  EXPECT_EQ(v[15], 0);  // disruptor accuracy
  EXPECT_EQ(v[18], 0);  // warp speed
  EXPECT_EQ(v[20], d.DAMCONCAPACITY);
  // With false as its first argument the call must write nothing, so values that a caller put
  // there beforehand survive.
  for (int64_t& x : v) x = 77;
  GAMEAPPLYSCENARIODEFINITION(false, d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                              v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20]);
  for (int64_t x : v) EXPECT_EQ(x, 77);
}

// The ends of the ranges a scenario object or profile may hold: the last
// value in range is built into the match as it stands, the next is refused.
TEST(ScenarioSetup, RangeEndsAreTakenAndThePastEndRefused) {
  struct Case {
    const char* what;
    std::function<void(SCENARIOWORLDSTATE&)> change;
    bool starts;
    // Reads the finished value out of the match. It is null in a row that expects a refusal and is
    // called only when the scenario starts.
    std::function<int64_t(const GAMESTATE&)> built;
    int64_t expected;
  };
  // Reads ship 1, the one whose profile the sensor rows change. A rating of 0 is a valid value and
  // starts the match; only 101 is past the end.
  const auto sensorAccuracy = [](const GAMESTATE& g) { return g.SHIPS[1].SENSORACCURACY; };
  const Case cases[] = {
      {"sensor rating 100", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[1].DEVICES[4].RATING = 100; }, true,
       sensorAccuracy, 100},
      {"sensor rating 0", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[1].DEVICES[4].RATING = 0; }, true,
       sensorAccuracy, 0},
      {"sensor rating 101", [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[1].DEVICES[4].RATING = 101; }, false,
       nullptr, 0},
      {"scan profile 3", [](SCENARIOWORLDSTATE& w) { w.SCANPROFILES[1] = 3; }, true,
       [](const GAMESTATE& g) { return static_cast<int64_t>(g.SCANLIMIT[1]); }, 3},
      {"team 7", [](SCENARIOWORLDSTATE& w) { w.TEAMS[1] = 7; }, true,
       [](const GAMESTATE& g) { return static_cast<int64_t>(g.TEAM[1]); }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = TwoProfiledShips();
    c.change(*w);
    std::unique_ptr<GAMESTATE> game;
    // Stops the test on a mismatch, so that `built` is not called on a match that was refused.
    ASSERT_EQ(StartScenario(*w, game), c.starts);
    if (c.starts) {
      EXPECT_EQ(c.built(*game), c.expected);
    }
  }
}

// A deflector of strength 1, the least there is, still gets its bank.
TEST(ScenarioSetup, DeflectorsOfStrengthOneHaveTheirBank) {
  auto w = TwoProfiledShips();
  // The deflector entry keeps its strength in the energy field as a negative number, so -1 means
  // strength 1, where the fixture has -5.
  w->SHIPPROFILES[0].DEVICES[8].ENERGY = -1;
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  const CLONESHIP& s = game->SHIPS[0];
  ASSERT_GE(s.DEFLECTORBANK, 0);
  // The requirement is kept in the bank and in the deflector record, and both must show the same
  // strength.
  EXPECT_EQ(s.ENERGY.BANKS[s.DEFLECTORBANK].REQUIRED, 1);
  EXPECT_EQ(s.DEFLECTOR.REQUIREMENT, 1);
}

// A ship with no deflectors fitted has no deflector bank and plays on.
TEST(ScenarioSetup, NoDeflectorsNoBank) {
  auto w = TwoProfiledShips();
  // Clears the whole entry and not just the installed flag, so no strength or reserve remains on a
  // device that is not there.
  w->SHIPPROFILES[0].DEVICES[8] = {};
  std::unique_ptr<GAMESTATE> game;
  ASSERT_TRUE(StartScenario(*w, game));
  // Index -1 tells later code to skip the bank; 0 would name a real one.
  EXPECT_EQ(game->SHIPS[0].DEFLECTORBANK, -1);
  EXPECT_EQ(game->SHIPS[0].CONDITION[DEFLECTORS].INSTALLED, 0);
}
