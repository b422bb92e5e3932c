/*
 * Checks the pieces that match setups are built from, one at a time: the interaction, metadata and
 * projectile resets, the energy banks, the device conditions and the adding of contacts. Leftover
 * or marker values go in first, so that a reset has to write its fields and a refused call has to
 * write nothing. Most refusals are checked by copying the pool, ship or match before the call and
 * comparing the whole of it afterwards. The reset tests also look at neighbouring fields, because
 * the work is split between several resets and each must keep to its own part.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ships/setup.h"

namespace {

// Compares raw bytes, so a change in a bank or field that the test does not name is caught too.
// This works while the pool holds plain values; a pointer member would be compared by address and
// not by content.
bool SamePool(const ENERGYPOOL& a, const ENERGYPOOL& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameSetupShip(const CLONESHIP& a, const CLONESHIP& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A pool of 100 with one plain bank of each given requirement.
ENERGYPOOL PoolWithBanks(std::initializer_list<int64_t> requirements) {
  // The checks in here are EXPECT and not ASSERT, because a failing ASSERT returns without a value
  // and so cannot stand in a function that returns the pool.
  ENERGYPOOL pool;
  EXPECT_TRUE(ENERGYINITIALIZE(pool, 100));
  for (int64_t r : requirements) EXPECT_GE(ENERGYADDDEVICE(pool, r), 0);
  return pool;
}

}  // namespace

TEST(SetupInteraction, ResetFreesLocksHailsAndChoices) {
  auto game = std::make_unique<GAMESTATE>();
  // Leftovers of an earlier match in every field the reset owns.
  for (int s = 0; s < GAMEMAXOBJECTS; ++s) {
    // Each leftover differs from the value the reset gives that field, so a skipped field cannot
    // pass by chance: TEAM has to go from 3 to 0 and TOWLOCK from 4 to -1.
    game->TEAM[s] = 3;
    game->SCANLIMIT[s] = 2;
    game->TOWLOCK[s] = 4;
    game->TRANSFERLOCK[s] = 5;
    game->DOCKLOCK[s] = 6;
  }
  for (int i = 0; i < GAMEMAXTEAMS * GAMEMAXOBJECTS; ++i) game->SCANSTAGE[i] = 3;
  for (int t = 0; t < GAMEMAXTEAMS; ++t) {
    game->HAIL[t] = 9;
    game->CHOICE[t] = 2;
  }
  game->INTERACTIONBYTE = 29;
  game->CLASSCHAR[4] = 'K';  // not the interaction reset's field
  GAMEINITIALIZEINTERACTION(*game);
  EXPECT_EQ(game->INTERACTIONBYTE, 6);
  for (int s = 0; s < GAMEMAXOBJECTS; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(game->TEAM[s], 0);
    EXPECT_EQ(game->SCANLIMIT[s], 0);
    // A free lock is -1 and not 0, because the locks hold object slots and slot 0 is a real
    // object.
    EXPECT_EQ(game->TOWLOCK[s], -1);
    EXPECT_EQ(game->TRANSFERLOCK[s], -1);
    EXPECT_EQ(game->DOCKLOCK[s], -1);
    // The scan stages are one flat array with a whole row of objects for each team: team 1's stage
    // for object 2 is at GAMEMAXOBJECTS + 2.
    for (int t = 0; t < GAMEMAXTEAMS; ++t) EXPECT_EQ(game->SCANSTAGE[t * GAMEMAXOBJECTS + s], 0);
  }
  for (int t = 0; t < GAMEMAXTEAMS; ++t) {
    EXPECT_EQ(game->HAIL[t], -1);
    EXPECT_EQ(game->CHOICE[t], -1);
  }
  // GAMEINITIALIZEWORLDMETADATA is what clears the class character, to -1; the interaction reset
  // on its own must not reach it.
  EXPECT_EQ(game->CLASSCHAR[4], 'K');
}

// A measured bank stores step times units as its MODE, so 4 times 3 gives 12. The step must equal
// the bank's requirement, units must be at least 1, and the product may not pass 2147483647. With
// step 2 the limit lies between 1073741823 units, which give 2147483646, and 1073741824, which
// would give 2147483648. INT64_MAX units need a bound that is tested without multiplying first,
// since that product overflows even 64 bits.
TEST(SetupEnergy, MeasuredBank) {
  struct Case { const char* what; int64_t requirement, bank, step, units; bool ok; int64_t mode; };
  const Case cases[] = {
      {"product above 2147483647", 70000, 0, 70000, 40000, false, 0},
      {"one unit step, 2147483647 units", 1, 0, 1, 2147483647, true, 2147483647},
      {"largest product that fits", 2, 0, 2, 1073741823, true, 2147483646},
      {"one unit more overflows 31 bits", 2, 0, 2, 1073741824, false, 0},
      {"huge units cannot overflow the test", 3, 0, 3, INT64_MAX, false, 0},
      {"ordinary bank", 4, 0, 4, 3, true, 12},
      {"step differs from the requirement", 4, 0, 2, 3, false, 0},
      {"step 0", 4, 0, 0, 3, false, 0},
      {"units 0", 4, 0, 4, 0, false, 0},
      {"negative units", 4, 0, 4, -1, false, 0},
      {"bank -1", 4, -1, 4, 3, false, 0},
      {"bank past the pool", 4, 1, 4, 3, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ENERGYPOOL pool = PoolWithBanks({c.requirement});
    const ENERGYPOOL before = pool;
    EXPECT_EQ(GAMECONFIGUREMEASUREDENERGYBANK(pool, c.bank, c.step, c.units), c.ok);
    if (c.ok) {
      // Success may change one field and no other, so the expected pool is the old one with the
      // new MODE put in.
      ENERGYPOOL expected = before;
      expected.BANKS[0].MODE = c.mode;
      EXPECT_TRUE(SamePool(pool, expected));
    } else {
      EXPECT_TRUE(SamePool(pool, before));
    }
  }
}

// A requirement of 0 or less means that the ship lacks the device, which is a success with bank
// -1. A refusal gives bank -1 as well, so a caller has to read the return value to tell the two
// apart. A full pool of 64 banks refuses a new device but still accepts a request that adds
// nothing.
TEST(SetupEnergy, OptionalDevice) {
  struct Case { const char* what; int64_t requirement; int existing; bool ok; int64_t bank; };
  const Case cases[] = {
      {"requirement 0: no device, no bank", 0, 2, true, -1},
      {"negative requirement: no device", -3, 2, true, -1},
      {"requirement 1 is the next bank", 1, 2, true, 2},
      {"first bank of an empty pool", 5, 0, true, 0},
      {"full pool refuses", 1, 64, false, -1},
      {"full pool, but nothing to add", 0, 64, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ENERGYPOOL pool;
    ASSERT_TRUE(ENERGYINITIALIZE(pool, 10));
    // The 64 banks of the full-pool rows require 64 units against a total of 10, so adding a bank
    // is limited by the number of banks and not by the energy at hand.
    for (int i = 0; i < c.existing; ++i) ASSERT_GE(ENERGYADDDEVICE(pool, 1), 0);
    const ENERGYPOOL before = pool;
    // 77 is no expected result, so the call must write the bank in every row, the refused one
    // included.
    int64_t bank = 77;
    EXPECT_EQ(GAMEADDOPTIONALENERGYDEVICE(pool, c.requirement, bank), c.ok);
    EXPECT_EQ(bank, c.bank);
    if (c.bank >= 0) {
      // The new bank goes at the end, and its index is the old count: with 2 banks present the
      // device becomes bank 2 and the count 3.
      EXPECT_EQ(pool.BANKCOUNT, c.existing + 1);
      EXPECT_EQ(pool.BANKS[c.bank].REQUIRED, c.requirement);
    } else {
      EXPECT_TRUE(SamePool(pool, before));
    }
  }
}

TEST(SetupConditions, FromADefinition) {
  SHIPDEFINITION kbb;
  ASSERT_EQ(SHIPDEFINITIONFIND("KBB", kbb), 1);
  CLONESHIP ship;
  // The one damage figure, 20, goes to each installed device, while reliability comes from the
  // definition kind by kind.
  ASSERT_TRUE(GAMEINITIALIZESCENARIODEVICECONDITIONS(ship, true, kbb, 20));
  for (int k = 0; k < GAMEDEVICEKINDS; ++k) {
    SCOPED_TRACE(k);
    // CIC counts as installed whatever the definition's flag says; the next test clears that flag
    // to prove it.
    const bool installed = k == CIC || kbb.INSTALLED[k];
    // Installed is stored as -1 and absent as 0. An absent device also gets reliability 0 and
    // damage 0, so the 20 does not show up on a device the ship lacks.
    EXPECT_EQ(ship.CONDITION[k].INSTALLED, installed ? -1 : 0);
    EXPECT_EQ(ship.CONDITION[k].RELIABILITY, installed ? kbb.RELIABILITY[k] : 0);
    EXPECT_EQ(ship.CONDITION[k].DAMAGE, installed ? 20 : 0);
    EXPECT_EQ(ship.CONDITION[k].ROSTERSLOT, -1);
  }
}

// Kind 10 has no device of its own to leave out: a definition that marks it
// absent still gives the ship one, at the definition's reliability.
TEST(SetupConditions, InternalSystemAlwaysInstalled) {
  SHIPDEFINITION fcx;
  ASSERT_EQ(SHIPDEFINITIONFIND("FCX", fcx), 1);
  // Cleared by hand, so that the test does not depend on what the built-in definition says of this
  // kind.
  fcx.INSTALLED[CIC] = 0;
  CLONESHIP ship;
  ASSERT_TRUE(GAMEINITIALIZESCENARIODEVICECONDITIONS(ship, true, fcx, 0));
  EXPECT_EQ(ship.CONDITION[CIC].INSTALLED, -1);
  EXPECT_EQ(ship.CONDITION[CIC].RELIABILITY, 97);
}

TEST(SetupConditions, WithoutADefinitionEveryDeviceIsAbsent) {
  SHIPDEFINITION found;
  ASSERT_EQ(SHIPDEFINITIONFIND("FBB", found), 1);
  // A definition that was never filled counts as none, even when the caller says there is one.
  const SHIPDEFINITION never;  // DEFINED 0
  // The first case passes a fully filled definition with `has` false, so the flag has to win over
  // the contents.
  struct Case { const char* what; bool has; const SHIPDEFINITION* definition; };
  const Case cases[] = {{"no definition", false, &found}, {"definition never filled", true, &never}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship;
    // An installed device is planted in kind 3, so the call must write the absent entries and
    // cannot rely on finding them empty.
    ship.CONDITION[3] = DEVICECONDITION{-1, 50, 10, 2};  // left from an earlier ship
    ASSERT_TRUE(GAMEINITIALIZESCENARIODEVICECONDITIONS(ship, c.has, *c.definition, 0));
    for (int k = 0; k < GAMEDEVICEKINDS; ++k) {
      EXPECT_EQ(ship.CONDITION[k].INSTALLED, 0);
      EXPECT_EQ(ship.CONDITION[k].RELIABILITY, 0);
      EXPECT_EQ(ship.CONDITION[k].ROSTERSLOT, -1);
    }
  }
}

// One bad value for a single kind refuses the whole call. Damage of 85 fails because auxiliary
// power allows no more than 80, even if other kinds could take it, and a reliability of 101 in the
// CIC entry fails with damage 0. Such values have to be found before anything is written.
TEST(SetupConditions, RefusedDamageLeavesTheShipAsItWas) {
  SHIPDEFINITION kbb;
  ASSERT_EQ(SHIPDEFINITIONFIND("KBB", kbb), 1);
  struct Case { const char* what; int64_t damage; int64_t reliability10; };
  const Case cases[] = {
      {"85 is beyond auxiliary power's 80", 85, 90},
      {"negative damage", -1, 90},
      {"reliability above 100", 0, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SHIPDEFINITION d = kbb;
    d.RELIABILITY[CIC] = c.reliability10;
    CLONESHIP ship;
    // Marks one entry with values of its own, so that a call which wrote some kinds before meeting
    // the bad one would show up in the comparison.
    ship.CONDITION[7] = DEVICECONDITION{-1, 40, 12, 3};
    const CLONESHIP before = ship;
    EXPECT_FALSE(GAMEINITIALIZESCENARIODEVICECONDITIONS(ship, true, d, c.damage));
    EXPECT_TRUE(sameSetupShip(ship, before));
  }
}

// The same step for one kind: installed 0 succeeds without writing, installed -1 fills the entry,
// and a kind outside the table, here 17 or -1, is refused.
TEST(SetupConditions, SingleKind) {
  SHIPDEFINITION kbb;
  ASSERT_EQ(SHIPDEFINITIONFIND("KBB", kbb), 1);
  CLONESHIP ship;
  // Four values that the call would not produce, so a skipped entry can be told from one that was
  // rewritten.
  ship.CONDITION[6] = DEVICECONDITION{0, 11, 22, 33};
  const CLONESHIP before = ship;
  // Not installed: the entry is left alone and the step succeeds.
  EXPECT_TRUE(GAMECONFIGURECONDITION(ship, kbb, 6, 0, 50));
  EXPECT_TRUE(sameSetupShip(ship, before));
  EXPECT_TRUE(GAMECONFIGURECONDITION(ship, kbb, 6, -1, 50));
  EXPECT_EQ(ship.CONDITION[6].INSTALLED, -1);
  // Reliability 80 is read from the definition's entry for kind 6, while the damage of 50 is the
  // argument.
  EXPECT_EQ(ship.CONDITION[6].RELIABILITY, 80);
  EXPECT_EQ(ship.CONDITION[6].DAMAGE, 50);
  EXPECT_EQ(ship.CONDITION[6].ROSTERSLOT, -1);
  // A second copy is needed because the accepted call above has changed the ship since `before`.
  const CLONESHIP after = ship;
  EXPECT_FALSE(GAMECONFIGURECONDITION(ship, kbb, 17, -1, 0));
  EXPECT_FALSE(GAMECONFIGURECONDITION(ship, kbb, -1, -1, 0));
  EXPECT_TRUE(sameSetupShip(ship, after));
}

// The banks are added in a fixed order, and the ship keeps each one's index. With a main power of
// 15, the sensor takes 1, the transporter and the tractor 1 each and the deflector 5, which leaves
// 15 - 8 = 7. The photon bank is added with requirement 4 but starts empty.
TEST(SetupEnergy, TrainingEnergyBanksInOrder) {
  CLONESHIP ship;
  ship.MAINPOWER = 15;
  ship.AUXPOWER = 9;  // never counted for a training ship
  int64_t deflector = -7;
  // The arguments after the ship are damage, sensor, utility, deflector and photon requirements.
  // The one utility figure serves both the transporter and the tractor.
  ASSERT_TRUE(GAMEINITIALIZETRAININGENERGY(ship, 0, 1, 1, 5, 4, deflector));
  EXPECT_EQ(ship.ENERGY.TOTAL, 15);
  EXPECT_EQ(ship.ENERGY.AVAILABLE, 7);
  ASSERT_EQ(ship.ENERGY.BANKCOUNT, 5);
  struct Bank { const char* what; int64_t required, allocated, mode; };
  const Bank banks[] = {
      {"sensor", 1, 1, 1}, {"transporter", 1, 1, 1}, {"tractor", 1, 1, 1}, {"deflector", 5, 5, -1},
      {"photon", 4, 0, 0},
  };
  for (int b = 0; b < 5; ++b) {
    SCOPED_TRACE(banks[b].what);
    EXPECT_EQ(ship.ENERGY.BANKS[b].REQUIRED, banks[b].required);
    EXPECT_EQ(ship.ENERGY.BANKS[b].ALLOCATED, banks[b].allocated);
    EXPECT_EQ(ship.ENERGY.BANKS[b].MODE, banks[b].mode);
  }
  EXPECT_EQ(ship.SENSORBANK, 0);
  EXPECT_EQ(ship.TRANSPORTERBANK, 1);
  EXPECT_EQ(ship.TRACTORBANK, 2);
  EXPECT_EQ(ship.DEFLECTORBANK, 3);
  // The deflector's index is handed back as well as stored in the ship, and the two must agree.
  EXPECT_EQ(deflector, 3);
  EXPECT_EQ(ship.PHOTONBANK, 4);
}

// Damage is a percentage off the main power before any bank is filled: 20 % of 15 is 3, which
// leaves 12, and 12 - 1 - 2 - 5 = 4 stays available. A power of 7 is refused because the filled
// banks need 8. The photon requirement may be 0, since that bank is not filled here, but not
// negative.
TEST(SetupEnergy, TrainingEnergyPowerDamageAndRefusals) {
  struct Case { const char* what; int64_t main, damage, s, u, f, p; bool ok; int64_t total; };
  const Case cases[] = {
      {"20 % damage takes 3 of 15", 15, 20, 1, 1, 5, 4, true, 12},
      {"larger units", 40, 0, 2, 3, 6, 0, true, 40},
      {"utility requirement 0", 15, 0, 1, 0, 5, 4, false, 0},
      {"sensor requirement 0 cannot be limited", 15, 0, 0, 1, 5, 4, false, 0},
      {"deflector requirement 0", 15, 0, 1, 1, 0, 4, false, 0},
      {"negative photon requirement", 15, 0, 1, 1, 5, -1, false, 0},
      {"damage above 100", 15, 101, 1, 1, 5, 4, false, 0},
      {"not enough power to fill the banks", 7, 0, 1, 1, 5, 4, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship;
    ship.MAINPOWER = c.main;
    // A refused call must not leave a new bank index behind, so the old one is given a value to
    // lose.
    ship.SENSORBANK = 42;
    const CLONESHIP before = ship;
    int64_t deflector = -7;
    EXPECT_EQ(GAMEINITIALIZETRAININGENERGY(ship, c.damage, c.s, c.u, c.f, c.p, deflector), c.ok);
    if (c.ok) {
      EXPECT_EQ(ship.ENERGY.TOTAL, c.total);
      // The utility requirement counts twice, once for each bank it fills: 40 - 2 - 2 * 3 - 6 = 26
      // in the second row.
      EXPECT_EQ(ship.ENERGY.AVAILABLE, c.total - c.s - 2 * c.u - c.f);
    } else {
      EXPECT_TRUE(sameSetupShip(ship, before));
      EXPECT_EQ(deflector, -7);
    }
  }
}

namespace {

// A match left over from play: every field the metadata reset owns holds
// something else than its reset value.
std::unique_ptr<GAMESTATE> UsedMatch() {
  auto game = std::make_unique<GAMESTATE>();
  game->RULESMODE = RULESMODE_EARLIERSOUND;
  game->PLAYERKILLMASK = 5;
  game->PLAYERSELFDESTRUCTMASK = 9;
  game->TACTICALEFFECTS.COUNT = 3;
  game->TACTICALEFFECTS.EFFECTS[2].KIND = 4;
  game->CRITICALNOTICES.COUNT = 1;
  game->CRITICALNOTICES.DROPPED = 2;
  for (int s = 0; s < GAMEMAXOBJECTS; ++s) {
    EXPECT_TRUE(game->OBJECTNAME[s].SET("Wreck"));
    game->CLASSCHAR[s] = 'R';
    game->COMBATSCORE[s] = -400;
    game->TERRAIN[s].STATE = TERRAINSTATEPLANET;
    game->TERRAIN[s].CELLS[112] = 1;
    // Hazards, drones and torpedoes are all set active because two tests share this match: one
    // expects the hazards cleared and the drones left alone, the other the reverse.
    game->HAZARDS[s].ACTIVE = -1;
    game->HAZARDS[s].KIND = 1;
    game->DRONES[s].ACTIVE = -1;
    game->PLASMAS[s].ACTIVE = -1;
    game->TOWLOCK[s] = 3;
  }
  game->HAIL[0] = 4;
  game->INTERACTIONBYTE = 0;
  // A ship's name is not the metadata reset's field; it is here to be found again afterwards.
  EXPECT_TRUE(game->SHIPS[2].NAME.SET("Kept"));
  return game;
}

}  // namespace

TEST(SetupReset, WorldMetadata) {
  auto game = UsedMatch();
  GAMEINITIALIZEWORLDMETADATA(*game);
  EXPECT_EQ(game->RULESMODE, RULESMODE_OWN);
  // The metadata reset covers the interaction fields too, so this byte, the hails, the locks and
  // the teams come back as in the first test.
  EXPECT_EQ(game->INTERACTIONBYTE, 6);
  EXPECT_EQ(game->PLAYERKILLMASK, 0);
  EXPECT_EQ(game->PLAYERSELFDESTRUCTMASK, 0);
  EXPECT_EQ(game->HAIL[0], -1);
  EXPECT_EQ(game->CHOICE[7], -1);
  // Emptied the way the rules empty a batch between commands.
  GAMETACTICALEFFECTBATCH effects;
  GAMETACTICALEFFECTBATCHINITIALIZE(effects);
  GAMECRITICALNOTICEBATCH notices;
  GAMECRITICALNOTICEBATCHINITIALIZE(notices);
  EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 0);
  // Setting the count to 0 is not enough: the old entry behind it must go as well, or the byte
  // comparison below would find it.
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[2].KIND, 0);
  EXPECT_EQ(game->CRITICALNOTICES.DROPPED, 0);
  EXPECT_EQ(std::memcmp(&game->TACTICALEFFECTS, &effects, sizeof effects), 0);
  EXPECT_EQ(std::memcmp(&game->CRITICALNOTICES, &notices, sizeof notices), 0);
  for (int s = 0; s < GAMEMAXOBJECTS; ++s) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(game->OBJECTNAME[s].EMPTY());
    EXPECT_EQ(game->CLASSCHAR[s], -1);
    EXPECT_EQ(game->COMBATSCORE[s], 0);
    EXPECT_EQ(game->TERRAIN[s].STATE, TERRAINSTATENONE);
    EXPECT_EQ(TERRAINCELLIMAGEOCCUPIEDCOUNT(game->TERRAIN[s].CELLS), 0);
    EXPECT_EQ(game->TOWLOCK[s], -1);
    EXPECT_EQ(game->TRANSFERLOCK[s], -1);
    EXPECT_EQ(game->DOCKLOCK[s], -1);
    EXPECT_EQ(game->TEAM[s], 0);
    EXPECT_EQ(game->SCANLIMIT[s], 0);
    EXPECT_EQ(game->HAZARDS[s].ACTIVE, 0);
    // Owner and slot are -1 because 0 would name a real object.
    EXPECT_EQ(game->HAZARDS[s].OWNER, -1);
    EXPECT_EQ(game->HAZARDS[s].SLOT, -1);
    EXPECT_TRUE(ENVIRONMENTALHAZARDSTATEISVALID(game->HAZARDS[s]));
    // Drones and torpedoes have resets of their own.
    EXPECT_EQ(game->DRONES[s].ACTIVE, -1);
  }
  // Ships are written whole when they are added, not by the reset.
  EXPECT_EQ(game->SHIPS[2].NAME, "Kept");
}

TEST(SetupReset, ProjectileRecords) {
  auto game = UsedMatch();
  // Each kind of projectile has its own reset, and neither touches the hazards, which belong to
  // the metadata reset.
  GAMEINITIALIZEDRONEPROJECTILES(*game);
  GAMEINITIALIZEPLASMAPROJECTILES(*game);
  for (int s = 0; s < GAMEMAXOBJECTS; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(game->DRONES[s].ACTIVE, 0);
    EXPECT_EQ(game->DRONES[s].OWNER, -1);
    EXPECT_EQ(game->DRONES[s].TARGET, -1);
    EXPECT_EQ(game->DRONES[s].SLOT, -1);
    EXPECT_EQ(game->PLASMAS[s].ACTIVE, 0);
    EXPECT_EQ(game->PLASMAS[s].OWNER, -1);
    EXPECT_EQ(game->PLASMAS[s].SLOT, -1);
    EXPECT_EQ(game->HAZARDS[s].ACTIVE, -1);  // untouched
  }
}

namespace {

// An empty world after the metadata reset, as a setup's preamble leaves it.
std::unique_ptr<GAMESTATE> EmptyWorld() {
  auto game = std::make_unique<GAMESTATE>();
  // The world's object list is emptied separately, because the names, classes and terrain that the
  // metadata reset clears are tables outside WORLD, indexed by the same slots.
  WORLDINITIALIZE(game->WORLD);
  GAMEINITIALIZEWORLDMETADATA(*game);
  return game;
}

}  // namespace

TEST(SetupContact, FillsTheLastSlotThenRefuses) {
  // Fills slots 0 to 28, so that the next add takes the last one. The ASSERT in the loop ends the
  // test at a refusal, which would otherwise leave COUNT below 29 for ever.
  auto game = EmptyWorld();
  while (game->WORLD.COUNT < 29) ASSERT_TRUE(GAMEADDCAMPAIGNCONTACT(*game, "Rock", WORLDKIND_ASTEROIDS, 10.0, 20.0, -1));
  ASSERT_TRUE(GAMEADDCAMPAIGNCONTACT(*game, "Last Rock", WORLDKIND_ASTEROIDS, 30.0, 40.0, -1));
  EXPECT_EQ(game->WORLD.COUNT, 30);
  EXPECT_EQ(game->WORLD.OBJECTS[29].ACTIVE, -1);
  EXPECT_EQ(game->WORLD.OBJECTS[29].X, 30.0);
  EXPECT_EQ(game->OBJECTNAME[29], "Last Rock");
  const auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMEADDCAMPAIGNCONTACT(*game, "One Too Many", WORLDKIND_ASTEROIDS, 0.0, 0.0, -1));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(SetupContact, NameLongerThanAWorldNameIsRefused) {
  auto game = EmptyWorld();
  const auto before = std::make_unique<GAMESTATE>(*game);
  // A world name holds 80 characters: 81 are refused outright and not cut short, and 80 are
  // accepted on the same match.
  EXPECT_FALSE(GAMEADDCAMPAIGNCONTACT(*game, std::string(81, 'n'), WORLDKIND_STARBASE, 0.0, 0.0, 'F'));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_TRUE(GAMEADDCAMPAIGNCONTACT(*game, std::string(80, 'n'), WORLDKIND_STARBASE, 0.0, 0.0, 'F'));
}

// A contact's class is kept whole. Cut to a byte, 0x146 would become 0x46, which is 'F', and the
// starbase would pass for an ordinary one of that class.
TEST(SetupContact, TerrainSeededBySlotAndClassKeptWhole) {
  struct Case { const char* what; WORLDKIND kind; int64_t classChar; TERRAINSTATE mode; };
  const Case cases[] = {
      {"planet", WORLDKIND_PLANET, -1, TERRAINSTATEPLANET},
      {"asteroid", WORLDKIND_ASTEROIDS, -1, TERRAINSTATERUBBLE},
      {"starbase keeps a class beyond a byte", WORLDKIND_STARBASE, 0x146, TERRAINSTATENONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = EmptyWorld();
    // Takes slot 0, so that the contact under test lands in slot 1 and its terrain seed is 2.
    ASSERT_TRUE(GAMEADDCAMPAIGNCONTACT(*game, "First", WORLDKIND_STARBASE, 100.0, 100.0, 'F'));
    ASSERT_TRUE(GAMEADDCAMPAIGNCONTACT(*game, "Contact", c.kind, 300.0, 200.0, c.classChar));
    const int64_t slot = 1;
    EXPECT_EQ(game->WORLD.OBJECTS[slot].KIND, c.kind);
    EXPECT_EQ(game->WORLD.OBJECTS[slot].Y, 200.0);
    uint8_t expected[TERRAINCELLCOUNT];
    TERRAINCELLIMAGEBUILDOPENDATA(expected, c.kind, slot + 1);
    EXPECT_EQ(std::memcmp(game->TERRAIN[slot].CELLS, expected, sizeof expected), 0);
    EXPECT_EQ(game->TERRAIN[slot].STATE, c.mode);
    EXPECT_TRUE(TERRAINDAMAGESTATEISVALID(game->TERRAIN[slot]));
    EXPECT_EQ(game->OBJECTNAME[slot], "Contact");
    EXPECT_EQ(game->CLASSCHAR[slot], c.classChar);
    EXPECT_EQ(game->SCANLIMIT[slot], 3);
    EXPECT_EQ(game->TEAM[slot], 0);
    // A contact is a world object but not a ship of the match, so the ship count stays 0.
    EXPECT_EQ(game->SHIPCOUNT, 0);
    // A starbase has no terrain state, so the check on the seed is left to the planet and the
    // asteroids.
    if (c.kind != WORLDKIND_STARBASE) {
      // The seed is the slot plus one, not the slot: another seed gives another outline.
      uint8_t other[TERRAINCELLCOUNT];
      TERRAINCELLIMAGEBUILDOPENDATA(other, c.kind, slot);
      EXPECT_NE(std::memcmp(game->TERRAIN[slot].CELLS, other, sizeof other), 0);
    }
  }
}
