/*
 * Runs the complete training, duel, multiplayer and academy setups, and the placing of a single
 * training ship, against matches that already hold other data. An accepted setup must replace the
 * earlier match's phase, random words, world and ships in use, which ExpectFreshMatch checks for
 * all of them alike. A refused one must leave the match equal to a copy taken before the call. The
 * academy setup asks a lookup function for its starbase's name, and a fake with shared globals
 * stands in for it, so a test sets the name before the call and reads the recorded question after
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ships/setup.h"
#include "support/match_builder.h"

namespace {

// The campaign's contact-name lookup as the academy setup sees it: a fake
// that answers a fixed name and remembers what it was asked.
std::string gFakeContactName;
int64_t gAsked[3];
// The count is needed because the academy setup asks for 0, 0, 0, which is also what gAsked holds
// before any call.
int gAskCount;
std::string FakeContactName(int64_t faction, int64_t mission, int64_t site) {
  gAsked[0] = faction;
  gAsked[1] = mission;
  gAsked[2] = site;
  ++gAskCount;
  return gFakeContactName;
}

// A match that has been played a little: refusals must leave all of it.
std::unique_ptr<GAMESTATE> PlayedMatch() {
  // Starts from a real setup so that the match is well formed, then moves phase, sub-turn and
  // random words away from their fresh values. An accepted setup has to put them back, and a
  // refused one has to keep them.
  auto game = std::make_unique<GAMESTATE>();
  EXPECT_TRUE(GAMEINITIALIZETRAINING(*game));
  game->PHASE = PHASE_OPERATIONS;
  game->SUBTURN = 4;
  game->RANDOMWORDS = RANDOMWORDS{123, 456};
  game->SHIPS[0].MOVEMENT.ACTIONSLEFT = 1;
  // Ship 7 lies beyond the two ships of the training match, so this name shows whether a setup
  // writes to ship slots it does not use.
  EXPECT_TRUE(game->SHIPS[7].NAME.SET("Left over"));
  return game;
}

// Ships and objects are counted apart because a starbase is an object but not a ship: the academy
// match has 1 ship and 2 objects.
void ExpectFreshMatch(const GAMESTATE& game, int64_t ships, int64_t objects, uint16_t low, uint16_t high) {
  EXPECT_EQ(game.PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(game.SUBTURN, 0);
  EXPECT_EQ(game.TURNCOMPLETE, 0);
  EXPECT_EQ(game.ALLOCATINGSHIP, 0);
  EXPECT_EQ(game.RULESMODE, RULESMODE_OWN);
  EXPECT_EQ(game.SHIPCOUNT, ships);
  EXPECT_EQ(game.WORLD.COUNT, objects);
  // The object count is held both in the world and in the match, and a setup has to bring the two
  // to the same number.
  EXPECT_EQ(game.OBJECTCOUNT, objects);
  EXPECT_EQ(game.OPERATIONS.PARTICIPANTCOUNT, ships);
  // A fresh match lists its participants in ship order, so ship 0 comes first and is also the one
  // allocating.
  for (int64_t i = 0; i < ships; ++i) EXPECT_EQ(game.OPERATIONS.ORDER[i], i);
  EXPECT_EQ(game.RANDOMWORDS.LOW, low);
  EXPECT_EQ(game.RANDOMWORDS.HIGH, high);
}

}  // namespace

// The two setups share placements, classes and teams. They differ in the names and in the second
// ship, which is a robot in training (flag -1) and a human in the duel (flag 0).
TEST(TrainingSetup, TrainingAndDuelPlacements) {
  struct Ship { const char* name; double x, y; int64_t robot, classChar, team; };
  struct Case { const char* what; bool (*setup)(GAMESTATE&); Ship ships[2]; };
  const Case cases[] = {
      {"training", GAMEINITIALIZETRAINING,
       {{"Training Alpha", 100, 100, 0, 'F', 0}, {"Training Beta", 700, 500, -1, 'K', 1}}},
      {"local duel", GAMEINITIALIZELOCALDUEL,
       {{"Player One", 100, 100, 0, 'F', 0}, {"Player Two", 700, 500, 0, 'K', 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = PlayedMatch();
    ASSERT_TRUE(c.setup(*game));
    ExpectFreshMatch(*game, 2, 2, 0, 0);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const Ship& e = c.ships[i];
      const CLONESHIP& ship = game->SHIPS[i];
      // The tables of names, classes, teams and scan limits are indexed by world object and not by
      // ship, so the ship's WORLDOBJECT is the way to them. Here both numbers are the same.
      const int64_t slot = ship.WORLDOBJECT;
      EXPECT_EQ(slot, i);
      EXPECT_EQ(ship.NAME, e.name);
      EXPECT_EQ(ship.ROBOT, e.robot);
      EXPECT_EQ(ship.CLASSCHAR, e.classChar);
      EXPECT_EQ(game->WORLD.OBJECTS[slot].ACTIVE, -1);
      EXPECT_EQ(game->WORLD.OBJECTS[slot].KIND, WORLDKIND_SHIP);
      EXPECT_EQ(game->WORLD.OBJECTS[slot].X, e.x);
      EXPECT_EQ(game->WORLD.OBJECTS[slot].Y, e.y);
      // Name and class are stored twice, in the ship and in the tables by world object, and both
      // copies have to match.
      EXPECT_EQ(game->OBJECTNAME[slot], e.name);
      EXPECT_EQ(game->CLASSCHAR[slot], e.classChar);
      EXPECT_EQ(game->TEAM[slot], e.team);
      EXPECT_EQ(game->SCANLIMIT[slot], 3);
      EXPECT_EQ(game->TERRAIN[slot].STATE, TERRAINSTATENONE);
    }
    // Slots beyond the ship count are not ships of the match and keep what they held.
    EXPECT_EQ(game->SHIPS[7].NAME, "Left over");
  }
}

// The training ship, field by field as the training ship's table gives it.
TEST(TrainingSetup, TrainingShipRecord) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZETRAINING(*game));
  const CLONESHIP& s = game->SHIPS[0];
  // The class code is empty and DEFINED is 0 because this ship does not come from a ship
  // definition.
  EXPECT_TRUE(s.CLASSCODE.EMPTY());
  EXPECT_EQ(s.DEFINED, 0);
  EXPECT_EQ(s.POSTURE, POSTUREUNALERTED);
  EXPECT_EQ(s.STRATEGY, 0);
  EXPECT_EQ(s.CONCEALED, 0);
  EXPECT_EQ(s.STARBASE, 0);
  EXPECT_EQ(s.SELFDESTRUCT, 0);
  EXPECT_EQ(s.SENSORRADIUS, 1000.0);
  EXPECT_EQ(s.SENSORACCURACY, 100);
  EXPECT_EQ(s.MASKING.CONFIGURED, 0);
  EXPECT_EQ(s.MASKING.BANK, -1);
  EXPECT_EQ(s.MAINPOWER, 15);
  EXPECT_EQ(s.AUXPOWER, 0);
  EXPECT_EQ(s.IMPULSECOST, 1);
  EXPECT_EQ(s.TRANSPORTERCOST, 1);
  EXPECT_EQ(s.DEPLOYSTOCK, 6);
  EXPECT_EQ(s.TRACTORCOST, 1);
  // A bank index of -1 marks a weapon or drive the ship does not have, since 0 is the index of a
  // real bank, here the sensor's.
  EXPECT_EQ(s.PULSERBANK, -1);
  EXPECT_EQ(s.DISRUPTORBANK, -1);
  EXPECT_EQ(s.DRONEFITTED, 0);
  EXPECT_EQ(s.DRONESTOCK, 0);
  EXPECT_EQ(s.PLASMABANK, -1);
  EXPECT_EQ(s.WARPBANK, -1);
  EXPECT_EQ(s.WARPCOST, 0);
  EXPECT_EQ(s.DEFLECTORCOUNT, 100);
  EXPECT_EQ(s.DEFLECTORABSORPTION, 100);
  EXPECT_EQ(s.DEFLECTORRESERVE, 0);
  EXPECT_EQ(s.PHOTONENERGY, 4);
  EXPECT_EQ(s.PHOTONDAMAGE, 16);
  EXPECT_EQ(s.PHOTONACCURACY, 95);
  EXPECT_EQ(s.DAMCONCAPACITY, 6);
  for (int p = 0; p < GAMEFIRECONTROLPLANS; ++p) {
    EXPECT_EQ(s.FIRECONTROL[p].OPEN, 0);
    EXPECT_EQ(s.FIRECONTROL[p].ROUNDSLEFT, 0);
    EXPECT_EQ(s.FIRECONTROL[p].TARGETCOUNT, 0);
  }
  // Pool: 15 from the main power, 8 placed in sensor, transporter, tractor and deflector.
  EXPECT_EQ(s.ENERGY.TOTAL, 15);
  EXPECT_EQ(s.ENERGY.AVAILABLE, 7);
  // Five banks are those of GAMEINITIALIZETRAININGENERGY, in its order. Impulse and damage control
  // follow as banks 5 and 6 and start empty, so the 7 units available are unchanged by them.
  ASSERT_EQ(s.ENERGY.BANKCOUNT, 7);
  struct Bank { const char* what; int64_t index, required, allocated, mode; };
  const Bank banks[] = {
      {"sensor", s.SENSORBANK, 1, 1, 1},      {"transporter", s.TRANSPORTERBANK, 1, 1, 1},
      {"tractor", s.TRACTORBANK, 1, 1, 1},    {"deflector", s.DEFLECTORBANK, 5, 5, -1},
      {"photon", s.PHOTONBANK, 4, 0, 0},      {"impulse", s.IMPULSEBANK, 1, 0, 4},
      {"damage control", s.DAMCONBANK, 1, 0, 6},
  };
  for (int b = 0; b < 7; ++b) {
    SCOPED_TRACE(banks[b].what);
    EXPECT_EQ(banks[b].index, b);
    EXPECT_EQ(s.ENERGY.BANKS[b].REQUIRED, banks[b].required);
    EXPECT_EQ(s.ENERGY.BANKS[b].ALLOCATED, banks[b].allocated);
    EXPECT_EQ(s.ENERGY.BANKS[b].MODE, banks[b].mode);
  }
  // The deflector keeps its own record of requirement and allocation, which must agree with its
  // bank's 5 and 5.
  EXPECT_EQ(s.DEFLECTOR.REQUIREMENT, 5);
  EXPECT_EQ(s.DEFLECTOR.ALLOCATION, 5);
  EXPECT_EQ(s.DEFLECTOR.OPERATIONAL, 100);
  EXPECT_EQ(s.MOVEMENT.SPEED, 2);
  EXPECT_EQ(s.MOVEMENT.ACTIONSLEFT, 2);
  // -1 stands for no move yet; 0 would not do, because a fresh match is at sub-turn 0.
  EXPECT_EQ(s.MOVEMENT.LASTWARPSUBTURN, -1);
  EXPECT_EQ(s.MOVEMENT.LASTIMPULSESUBTURN, -1);
  // No repair energy yet: nothing to spend and nothing carried.
  EXPECT_EQ(s.REPAIR.BUDGET, 0);
  EXPECT_EQ(s.REPAIR.CARRIED, 0);
  // Devices: no warp drive, so it moves by impulse only; kind 10 at 94 %.
  const int64_t fitted[] = {1, 2, 4, 5, 6, 7, 8, 9, 12};
  for (int k = 0; k < GAMEDEVICEKINDS; ++k) {
    SCOPED_TRACE(k);
    // Kind 10 is kept out of the list because its reliability is 94 and not 100. A kind in neither
    // place must be absent, with reliability 0.
    bool isFitted = k == 10;
    for (int64_t f : fitted) isFitted = isFitted || f == k;
    EXPECT_EQ(s.CONDITION[k].INSTALLED, isFitted ? -1 : 0);
    EXPECT_EQ(s.CONDITION[k].RELIABILITY, k == 10 ? 94 : isFitted ? 100 : 0);
    EXPECT_EQ(s.CONDITION[k].DAMAGE, 0);
  }
  for (int i = 0; i < GAMECRITICALTARGETS; ++i) EXPECT_EQ(s.CRITICALHISTORY[i], 0);
  // What a session file would check of it.
  EXPECT_TRUE(DEVICECONDITIONSTATEISVALID(s.CONDITION, s.REPAIR));
  EXPECT_TRUE(TERRAINDAMAGESTATEISVALID(game->TERRAIN[0]));
}

// Each ship stands 120 further along X and 60 along Y than the one before, starting at 100, 100.
// Ship 30 is 29 steps on: 100 + 29 * 120 = 3580 and 100 + 29 * 60 = 1840. The fleet holds 1 to 30
// ships.
TEST(TrainingSetup, MultiplayerFleet) {
  struct Case { int64_t count; const char* lastName; double x, y; int64_t classChar; };
  const Case cases[] = {
      {1, "Multiplayer Ship 1", 100, 100, 'F'},
      {2, "Multiplayer Ship 2", 220, 160, 'K'},
      {30, "Multiplayer Ship 30", 3580, 1840, 'K'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    auto game = PlayedMatch();
    ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*game, c.count));
    // The fleet's size goes into the high random word, so a fleet of 30 starts from 0 and 30,
    // while the other setups here start from 0 and 0.
    ExpectFreshMatch(*game, c.count, c.count, 0, static_cast<uint16_t>(c.count));
    const CLONESHIP& last = game->SHIPS[c.count - 1];
    EXPECT_EQ(last.NAME, c.lastName);
    EXPECT_EQ(last.CLASSCHAR, c.classChar);
    EXPECT_EQ(last.ROBOT, 0);
    EXPECT_EQ(game->WORLD.OBJECTS[last.WORLDOBJECT].X, c.x);
    EXPECT_EQ(game->WORLD.OBJECTS[last.WORLDOBJECT].Y, c.y);
    // The whole fleet is on team 0, unlike the training pair, whose second ship is on team 1.
    for (int64_t i = 0; i < c.count; ++i) EXPECT_EQ(game->TEAM[game->SHIPS[i].WORLDOBJECT], 0);
    EXPECT_EQ(game->SHIPS[0].CLASSCHAR, 'F');
  }
}

TEST(TrainingSetup, RefusedSetupsLeaveTheMatchAsItWas) {
  // The setup is a plain function pointer, so the lambdas below can capture nothing and pass the
  // contact name through the global.
  struct Case { const char* what; bool (*setup)(GAMESTATE&); };
  const Case cases[] = {
      {"fleet of 0", [](GAMESTATE& g) { return GAMEINITIALIZEMULTIPLAYERFLEET(g, 0); }},
      {"fleet of 31", [](GAMESTATE& g) { return GAMEINITIALIZEMULTIPLAYERFLEET(g, 31); }},
      {"negative fleet", [](GAMESTATE& g) { return GAMEINITIALIZEMULTIPLAYERFLEET(g, -1); }},
      {"academy with an empty contact name",
       [](GAMESTATE& g) {
         gFakeContactName = "";
         return GAMEINITIALIZEACADEMYSHUTTLE(g, FakeContactName);
       }},
      {"academy with a contact name longer than a world name",
       [](GAMESTATE& g) {
         gFakeContactName = std::string(81, 'n');
         return GAMEINITIALIZEACADEMYSHUTTLE(g, FakeContactName);
       }},
      {"academy without a campaign lookup", [](GAMESTATE& g) { return GAMEINITIALIZEACADEMYSHUTTLE(g, nullptr); }},
      {"training without memory for its copy",
       [](GAMESTATE& g) {
         // The guard stays in force until the return expression has been evaluated, so it covers
         // the whole setup call and is gone before the comparison.
         SNAPSHOTFAILGUARD fail(0);
         return GAMEINITIALIZETRAINING(g);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = PlayedMatch();
    // The copy is made before the setup runs, and so before the guard of the last case can make a
    // copy fail.
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_FALSE(c.setup(*game));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(TrainingSetup, AcademyShuttleAndItsStarbase) {
  // A contact name as long as a world name still fits.
  const std::string names[] = {"Academy Docking Frame", std::string(80, 'n')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    gFakeContactName = name;
    // Counted afresh for each name, since the counter is shared by the whole program.
    gAskCount = 0;
    auto game = PlayedMatch();
    ASSERT_TRUE(GAMEINITIALIZEACADEMYSHUTTLE(*game, FakeContactName));
    EXPECT_EQ(gAskCount, 1);
    EXPECT_EQ(gAsked[0], 0);
    EXPECT_EQ(gAsked[1], 0);
    EXPECT_EQ(gAsked[2], 0);
    ExpectFreshMatch(*game, 1, 2, 0, 0);
    EXPECT_EQ(game->SHIPS[0].NAME, "Academy Shuttle");
    EXPECT_EQ(game->SHIPS[0].CLASSCODE, "SVC-SHUTTLE");
    EXPECT_EQ(game->SHIPS[0].ROBOT, 0);
    EXPECT_EQ(game->SHIPS[0].CLASSCHAR, 'F');
    EXPECT_EQ(game->SHIPS[0].WORLDOBJECT, 0);
    EXPECT_EQ(game->WORLD.OBJECTS[0].X, 100.0);
    EXPECT_EQ(game->WORLD.OBJECTS[0].Y, 100.0);
    EXPECT_EQ(game->CLASSCHAR[0], 'F');
    // The shuttle is placed first and takes slot 0, so the starbase is in slot 1.
    const int64_t slot = 1;
    EXPECT_EQ(game->WORLD.OBJECTS[slot].KIND, WORLDKIND_STARBASE);
    EXPECT_EQ(game->WORLD.OBJECTS[slot].X, 140.0);
    EXPECT_EQ(game->WORLD.OBJECTS[slot].Y, 110.0);
    EXPECT_EQ(game->OBJECTNAME[slot], name);
    EXPECT_EQ(game->CLASSCHAR[slot], 'F');
    EXPECT_EQ(game->SCANLIMIT[slot], 3);
    EXPECT_EQ(game->TEAM[slot], 0);
  }
}


// A placement the training ship cannot take is refused with the whole match
// as it was, so that the setup that asked refuses in turn.
TEST(TrainingSetup, RefusedPlacementWritesNothing) {
  // `shipCount` overrides the count the fleet left, for a ship table whose
  // count the world does not bound.
  struct Case { const char* what; int64_t ships, contacts; size_t nameLength; int64_t shipCount; };
  // The rows separate two limits. With 29 ships placed and 30 counted, the world still has a slot
  // and the ship count alone refuses. With 1 ship and 29 contacts, the count is fine but the
  // world's 30 slots are full.
  const Case cases[] = {
      {"thirty ships already placed", 30, 0, 8, 30},
      {"thirty ships counted though the world has room", 29, 0, 8, 30},
      {"a negative ship count", 1, 0, 8, -1},
      {"a world full of contacts", 1, 29, 8, 1},
      {"a name longer than a ship name", 1, 0, 81, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*game, c.ships));
    // Set after the fleet is built, so the world keeps the real number of objects while the ship
    // count says something else.
    game->SHIPCOUNT = c.shipCount;
    for (int64_t i = 0; i < c.contacts; ++i)
      ASSERT_TRUE(GAMEADDCAMPAIGNCONTACT(*game, "Beacon", WORLDKIND_STARBASE, 10.0 * static_cast<double>(i), 0.0, 'F'));
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_FALSE(GAMEADDTRAININGSHIP(*game, std::string(c.nameLength, 'n'), 500.0, 500.0, false, 'F'));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  // One step inside each edge the same placement is taken.
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*game, 1));
  // One ship and 28 contacts make 29 objects, which leaves a single free slot for the placement
  // below.
  for (int64_t i = 0; i < 28; ++i) ASSERT_TRUE(GAMEADDCAMPAIGNCONTACT(*game, "Beacon", WORLDKIND_STARBASE, 0.0, 0.0, 'F'));
  // The class character is kept as one byte: 0x1C6 is stored as 0xC6.
  EXPECT_TRUE(GAMEADDTRAININGSHIP(*game, std::string(80, 'n'), 500.0, 500.0, false, 0x1C6));
  EXPECT_EQ(game->SHIPCOUNT, 2);
  EXPECT_EQ(game->WORLD.COUNT, 30);
  // The byte is read back as 198, without a sign: a signed byte would give -58. A contact added by
  // GAMEADDCAMPAIGNCONTACT keeps its class whole instead.
  EXPECT_EQ(game->SHIPS[1].CLASSCHAR, 0xC6);
  EXPECT_EQ(game->CLASSCHAR[game->SHIPS[1].WORLDOBJECT], 0xC6);
}
