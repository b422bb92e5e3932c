/*
 * Checks ship repair from the bare arithmetic up to whole-match calls. Damage-control energy times
 * crew gives a budget of points; a repair spends that budget, raises the device's percentage in
 * the roster and lowers its damage by the same amount. The early tests work on a lone repair
 * record or a copied ship, the later ones on a match in operations, where spending budget also
 * shrinks the energy allocated to damage control. Condition, roster and budget describe one state
 * between them, so a test that writes damage directly must synchronize or rebuild the roster
 * before it repairs. Refusals are mostly checked by comparing the whole state before and after.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Compares raw bytes, so a refused call that disturbs any field at all is caught, not just the
// fields a test thought to name.
static bool sameRepairShip(const CLONESHIP& a, const CLONESHIP& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A fixture cruiser (every device fitted, roster in repair order).
static CLONESHIP cruiser(bool robot = false) {
  // The match lives only until this function returns, so the ship is handed back by value and
  // tests can alter it without a game around it.
  auto game = FIXTUREMATCH();
  const int64_t i = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  CLONESHIP ship = game->SHIPS[i];
  ship.ROBOT = robot ? VDTRUE : VDFALSE;
  return ship;
}

// Sets a device's damage and keeps the roster in step with it.
static void damage(CLONESHIP& ship, int64_t kind, int64_t value) {
  // The roster holds the remaining percentage, so damage 30 gives an entry of 70, and damage above
  // 100 gives 0. ASSERT_TRUE needs a void function, and on failure it leaves only this helper: the
  // calling test carries on.
  ship.CONDITION[kind].DAMAGE = value;
  ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR));
}

// Capacity is energy x crew x percent / 100, truncated, plus the carried points: 7 x 7 x 50 / 100
// is 24.5 and gives 24. The result must fit 31 bits. 46340 squared is 2147395600, which leaves
// room for exactly 88047 carried points; 46341 squared would not fit, and that crew is refused
// even with no energy to multiply.
TEST(Repair, Capacity) {
  struct Case { const char* what; int64_t energy, crew, percent, carried; bool ok; int64_t capacity; };
  const Case cases[] = {
      {"6 energy, crew 6, undamaged", 6, 6, 100, 0, true, 36},
      {"device at 25 % damage", 6, 6, 75, 0, true, 27},
      {"carried points add", 6, 6, 100, 5, true, 41},
      {"no damage control: only carried", 0, 0, 100, 12, true, 12},
      {"rounds down", 7, 7, 50, 0, true, 24},
      {"energy above the crew capacity", 7, 6, 100, 0, false, 0},
      {"crew capacity 46341", 0, 46341, 100, 0, false, 0},
      {"the largest crew", 46340, 46340, 100, 0, true, 2147395600},
      {"carried past 31 bits", 46340, 46340, 100, 88048, false, 0},
      {"carried up to 31 bits", 46340, 46340, 100, 88047, true, 2147483647},
      {"negative carried", 1, 1, 100, -1, false, 0},
      {"percent 101", 1, 1, 101, 0, false, 0},
      {"negative energy", -1, 1, 100, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at a value no case expects, so the 0 seen after a refusal must have been written by
    // the call.
    int64_t capacity = -1;
    EXPECT_EQ(REPAIRCALCULATECAPACITY(c.energy, c.crew, c.percent, c.carried, capacity), c.ok);
    EXPECT_EQ(capacity, c.capacity);
  }
}

TEST(Repair, BudgetAndRosterSlots) {
  REPAIRRECORD r;
  // Stale roster entries are planted here to show that preparing a budget clears them, while the
  // carried 4 points are added: 6 x 6 + 4 = 40.
  r.CARRIED = 4;
  r.ROSTERCOUNT = 3;
  r.ROSTER[2] = 50;
  ASSERT_TRUE(REPAIRPREPAREOPERATIONALBUDGET(r, 6, 6, 100));
  EXPECT_EQ(r.BUDGET, 40);
  EXPECT_EQ(r.ROSTERCOUNT, 0);
  EXPECT_EQ(r.ROSTER[2], 0);
  // Energy 7 exceeds crew 6. The refusal must leave the earlier budget of 40 in place, not a
  // half-reset record.
  const REPAIRRECORD before = r;
  EXPECT_FALSE(REPAIRPREPAREOPERATIONALBUDGET(r, 7, 6, 100));
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
  // Initializing drops the carried points, so the budget is 2 x 6 = 12 and not 16.
  ASSERT_TRUE(REPAIRINITIALIZE(r, 2, 6));
  EXPECT_EQ(r.CARRIED, 0);
  EXPECT_EQ(r.BUDGET, 12);

  // Entries are percentages from 0 to 100. A rejected value takes no slot, which is why the first
  // accepted device below still gets slot 0. The return value is the slot, or -1 for a bad
  // percentage or a full roster of 64.
  EXPECT_EQ(REPAIRADDDEVICE(r, 101), -1);
  EXPECT_EQ(REPAIRADDDEVICE(r, -1), -1);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(REPAIRADDDEVICE(r, i % 101), i);
  EXPECT_EQ(REPAIRADDDEVICE(r, 50), -1);
  EXPECT_EQ(r.ROSTERCOUNT, 64);
}

// The points applied are the smallest of the request, the budget and the need, which is 100 minus
// the entry. At 95 % with budget 30 and 10 points asked, the need of 5 wins and 25 stays in the
// budget. A slot outside the roster applies 0 and costs nothing.
TEST(Repair, ApplyOneSlot) {
  struct Case { const char* what; int64_t percent, budget, slot, points, applied, after, budgetAfter; };
  const Case cases[] = {
      {"a slot at 100 % takes nothing", 100, 10, 0, 5, 0, 100, 10},
      {"budget 5, need 50, 10 points apply 5", 50, 5, 0, 10, 5, 55, 0},
      {"need limits", 95, 30, 0, 10, 5, 100, 25},
      {"points limit", 40, 30, 0, 10, 10, 50, 20},
      {"a single point", 40, 10, 0, 1, 1, 41, 9},
      {"a need of one point", 99, 10, 0, 10, 1, 100, 9},
      {"points exactly the need", 90, 30, 0, 10, 10, 100, 20},
      {"a budget of one point", 40, 1, 0, 10, 1, 41, 0},
      {"points exactly the budget", 40, 10, 0, 10, 10, 50, 0},
      {"no budget", 40, 0, 0, 10, 0, 40, 0},
      {"no points", 40, 10, 0, 0, 0, 40, 10},
      {"slot beyond the roster", 40, 10, 1, 10, 0, 40, 10},
      {"negative slot", 40, 10, -1, 10, 0, 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    REPAIRRECORD r;
    r.BUDGET = c.budget;
    ASSERT_EQ(REPAIRADDDEVICE(r, c.percent), 0);
    EXPECT_EQ(REPAIRAPPLY(r, c.slot, c.points), c.applied);
    EXPECT_EQ(r.ROSTER[0], c.after);
    EXPECT_EQ(r.BUDGET, c.budgetAfter);
  }
}

TEST(Repair, RosterBuild) {
  CLONESHIP ship = cruiser();
  ship.CONDITION[WARPDRIVE].DAMAGE = 30;
  // Building appends after the entries already counted, so the count is reset first; otherwise the
  // slots would not match the positions in repair order.
  ship.REPAIR.ROSTERCOUNT = 0;
  ASSERT_TRUE(GAMEBUILDREPAIRROSTER(ship));
  EXPECT_EQ(ship.REPAIR.ROSTERCOUNT, 16);
  for (int64_t p = 0; p < DEVICEREPAIRORDERLENGTH; ++p) {
    int64_t kind = 0;
    ASSERT_TRUE(DEVICECONDITIONGETREPAIRORDERKIND(p, kind));
    EXPECT_EQ(ship.CONDITION[kind].ROSTERSLOT, p);
  }
  EXPECT_EQ(ship.CONDITION[CIC].ROSTERSLOT, -1);
  EXPECT_EQ(ship.REPAIR.ROSTER[ship.CONDITION[WARPDRIVE].ROSTERSLOT], 70);
  EXPECT_EQ(ship.DEFLECTORREPAIRINDEX, ship.CONDITION[DEFLECTORS].ROSTERSLOT);
  EXPECT_TRUE(DEVICECONDITIONSTATEISVALID(ship.CONDITION, ship.REPAIR));

  // A roster already holding 50 entries cannot take 16 more, nor one
  // holding 49, a slot short for the last device in repair order.
  for (const int64_t held : {50, 49}) {
    SCOPED_TRACE(held);
    CLONESHIP full = cruiser();
    full.REPAIR.ROSTERCOUNT = held;
    const CLONESHIP before = full;
    // Room is needed for all 16 devices at once: 49 + 16 = 65 exceeds 64. Although 15 would fit,
    // nothing may be added and no ROSTERSLOT may change.
    EXPECT_FALSE(DEVICECONDITIONBUILDREPAIRROSTER(full.CONDITION, full.REPAIR));
    EXPECT_TRUE(sameRepairShip(full, before));
  }
  CLONESHIP full = cruiser();
  // The exact fit, 48 + 16 = 64. The first device in repair order lands directly after the held
  // entries, in slot 48.
  full.REPAIR.ROSTERCOUNT = 48;
  EXPECT_TRUE(DEVICECONDITIONBUILDREPAIRROSTER(full.CONDITION, full.REPAIR));
  EXPECT_EQ(full.REPAIR.ROSTERCOUNT, 64);
  EXPECT_EQ(full.CONDITION[MAINPOWER].ROSTERSLOT, 48);
}

TEST(Repair, DeflectorSlotOfShipsWithoutTheDevice) {
  struct Case { const char* what; int64_t defined; int64_t index; int64_t count; };
  const Case cases[] = {
      {"built without a definition: an extra last slot", 0, 15, 16},
      {"built from a definition: none", -1, -1, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship = cruiser();
    ship.DEFINED = c.defined;
    // With DEFLECTORS not fitted, the other 15 devices fill slots 0 to 14. When DEFINED is 0 the
    // deflectors still get slot 15, filled from DEFLECTOR.OPERATIONAL since there is no device
    // damage to derive it from; when it is -1 the index stays -1.
    ship.CONDITION[DEFLECTORS].INSTALLED = 0;
    ship.DEFLECTOR.OPERATIONAL = 35;
    ship.REPAIR.ROSTERCOUNT = 0;
    ASSERT_TRUE(GAMEBUILDREPAIRROSTER(ship));
    EXPECT_EQ(ship.DEFLECTORREPAIRINDEX, c.index);
    EXPECT_EQ(ship.REPAIR.ROSTERCOUNT, c.count);
    if (c.index >= 0) {
      EXPECT_EQ(ship.REPAIR.ROSTER[c.index], 35);
    }
  }
}

// Up to damage 100 the roster and the damage move together. Above 100 the entry is stuck at 0, so
// the need has to come from the damage itself: 110 less 10 points is 100 and the entry is still 0,
// while 20 points bring it to 90 and the entry to 10. The budget pays for points in both ranges.
TEST(Repair, OneDeviceCondition) {
  struct Case {
    const char* what;
    int64_t kind, damageBefore, budget, points, repaired, damageAfter, rosterAfter, budgetAfter;
  };
  const Case cases[] = {
      {"warp drive", WARPDRIVE, 30, 20, 10, 10, 20, 80, 10},
      {"warp drive, a single point", WARPDRIVE, 30, 20, 1, 1, 29, 71, 19},
      {"warp drive, its last point", WARPDRIVE, 1, 20, 10, 1, 0, 100, 19},
      {"need limits", WARPDRIVE, 5, 20, 10, 5, 0, 100, 15},
      {"undamaged takes nothing", WARPDRIVE, 0, 20, 10, 0, 0, 100, 20},
      {"disrupted sensors at 110: budget limits", SENSORS, 110, 5, 30, 5, 105, 0, 0},
      {"disrupted sensors down to 100", SENSORS, 110, 50, 10, 10, 100, 0, 40},
      {"disrupted sensors take a single point", SENSORS, 110, 50, 1, 1, 109, 0, 49},
      {"disrupted sensors on the budget's last point", SENSORS, 110, 1, 10, 1, 109, 0, 0},
      {"disrupted sensors repaired back into range", SENSORS, 110, 50, 20, 20, 90, 10, 30},
      {"sensors in range use the roster", SENSORS, 40, 50, 10, 10, 30, 70, 40},
      {"CIC is never repaired", CIC, 20, 50, 10, 0, 20, -1, 50},
      {"kind 17", 17, 0, 50, 10, 0, 0, -1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship = cruiser(true);
    // Kind 17 lies past the end of CONDITION, so the test must not index the array with it; only
    // the call under test receives it. A rosterAfter of -1 likewise means there is no entry to
    // read.
    if (c.kind < GAMEDEVICEKINDS) damage(ship, c.kind, c.damageBefore);
    ship.REPAIR.BUDGET = c.budget;
    EXPECT_EQ(GAMEREPAIRSHIPCONDITION(ship, c.kind, c.points), c.repaired);
    if (c.kind < GAMEDEVICEKINDS) {
      EXPECT_EQ(ship.CONDITION[c.kind].DAMAGE, c.damageAfter);
    }
    if (c.rosterAfter >= 0) {
      EXPECT_EQ(ship.REPAIR.ROSTER[ship.CONDITION[c.kind].ROSTERSLOT], c.rosterAfter);
    }
    EXPECT_EQ(ship.REPAIR.BUDGET, c.budgetAfter);
  }
  // A device that is not fitted or has no roster slot is refused unchanged.
  for (int which = 0; which < 2; ++which) {
    CLONESHIP ship = cruiser();
    damage(ship, TRACTORBEAM, 40);
    ship.REPAIR.BUDGET = 20;
    if (which == 0) ship.CONDITION[TRACTORBEAM].INSTALLED = 0;
    // The fitted cruiser fills slots 0 to 15, so 16 is the first index outside its roster.
    if (which == 1) ship.CONDITION[TRACTORBEAM].ROSTERSLOT = 16;
    const CLONESHIP before = ship;
    EXPECT_EQ(GAMEREPAIRSHIPCONDITION(ship, TRACTORBEAM, 10), 0);
    EXPECT_TRUE(sameRepairShip(ship, before));
  }
}

// A human crew's deflector repair gives reliability back by the band before
// and the band after; a robot crew's gives none.
TEST(Repair, DeflectorReliabilityOnRepair) {
  // Each band is a bonus and both are added: from 65 to 50 gives 60 + 10 + 5 = 75, from 25 to 15
  // gives 60 + 5 + 0 = 65. The damage must therefore be read once before the repair and once after
  // it.
  struct Case { const char* what; bool robot; int64_t damage, reliability, points, damageAfter, reliabilityAfter; };
  const Case cases[] = {
      {"human, 65 down to 50: bands 10 then 5", false, 65, 60, 15, 50, 75},
      {"human, 25 down to 15: band 5 then none", false, 25, 60, 10, 15, 65},
      {"human at reliability 95: none", false, 65, 95, 15, 50, 95},
      {"robot: none", true, 65, 60, 15, 50, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship = cruiser(c.robot);
    damage(ship, DEFLECTORS, c.damage);
    ship.CONDITION[DEFLECTORS].RELIABILITY = c.reliability;
    // Larger than any request in the table, so the full points apply and the bands alone decide
    // the outcome.
    ship.REPAIR.BUDGET = 50;
    EXPECT_EQ(GAMEREPAIRSHIPCONDITION(ship, DEFLECTORS, c.points), c.points);
    EXPECT_EQ(ship.CONDITION[DEFLECTORS].DAMAGE, c.damageAfter);
    EXPECT_EQ(ship.CONDITION[DEFLECTORS].RELIABILITY, c.reliabilityAfter);
  }
  // A refused repair gives nothing back either.
  CLONESHIP ship = cruiser();
  damage(ship, DEFLECTORS, 65);
  ship.CONDITION[DEFLECTORS].RELIABILITY = 60;
  ship.REPAIR.BUDGET = 0;
  const CLONESHIP before = ship;
  EXPECT_EQ(GAMEREPAIRSHIPCONDITION(ship, DEFLECTORS, 15), 0);
  EXPECT_TRUE(sameRepairShip(ship, before));
}

// Energy is paid as allocated x budget now / budget before, truncated. The second argument is the
// budget before the repair, and the return value is the new allocation: 6 x 24 / 36 = 4, then 4 x
// 14 / 24 = 2.
TEST(Repair, DamageControlEnergy) {
  CLONESHIP ship = cruiser();
  ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED = 6;
  ship.REPAIR.BUDGET = 36;
  int64_t budget = 0;
  ASSERT_TRUE(GAMEDAMCONREPAIRALLOCATIONISVALID(ship, budget));
  EXPECT_EQ(budget, 36);
  ship.REPAIR.BUDGET = 24;
  EXPECT_EQ(GAMECONSUMEDAMCONREPAIRALLOCATION(ship, 36), 4);
  ship.REPAIR.BUDGET = 14;
  EXPECT_EQ(GAMECONSUMEDAMCONREPAIRALLOCATION(ship, 24), 2);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED, 2);

  // The budget spent: nothing is left allocated.
  CLONESHIP spent = ship;
  spent.REPAIR.BUDGET = 0;
  EXPECT_EQ(GAMECONSUMEDAMCONREPAIRALLOCATION(spent, 14), 0);
  EXPECT_EQ(spent.ENERGY.BANKS[spent.DAMCONBANK].ALLOCATED, 0);

  // A previous budget of 0 would be a division by zero, so it is answered with -1 and the
  // allocation stays.
  const CLONESHIP before = ship;
  EXPECT_EQ(GAMECONSUMEDAMCONREPAIRALLOCATION(ship, 0), -1);
  EXPECT_TRUE(sameRepairShip(ship, before));

  struct Case { const char* what; void (*change)(CLONESHIP&); };
  const Case cases[] = {
      {"no budget", [](CLONESHIP& s) { s.REPAIR.BUDGET = 0; }},
      {"no damage-control bank", [](CLONESHIP& s) { s.DAMCONBANK = -1; }},
      {"a bank beyond the pool", [](CLONESHIP& s) { s.DAMCONBANK = s.ENERGY.BANKCOUNT; }},
      {"more energy than the crews take", [](CLONESHIP& s) { s.ENERGY.BANKS[s.DAMCONBANK].ALLOCATED = 7; }},
  };
  // Each case starts from the valid state of 6 energy and budget 36 and breaks one thing, so the
  // refusal can be traced to that change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP s = cruiser();
    s.ENERGY.BANKS[s.DAMCONBANK].ALLOCATED = 6;
    s.REPAIR.BUDGET = 36;
    c.change(s);
    EXPECT_FALSE(GAMEDAMCONREPAIRALLOCATIONISVALID(s, budget));
  }
}

// A cruiser in operations with 6 energy in damage control and a budget of 36.
static std::unique_ptr<GAMESTATE> repairingMatch(bool robot) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  // EXPECT is used because ASSERT cannot appear in a function that returns a value.
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  CLONESHIP& ship = game->SHIPS[0];
  ship.ROBOT = robot ? VDTRUE : VDFALSE;
  ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED = 6;
  ship.REPAIR.BUDGET = 36;
  ship.CONDITION[WARPDRIVE].DAMAGE = 40;
  ship.CONDITION[SENSORS].DAMAGE = 20;
  ship.CONDITION[DEFLECTORS].DAMAGE = 30;
  // Kept at 100 minus the deflector damage of 30; the later tests expect both figures to move
  // together.
  ship.DEFLECTOR.OPERATIONAL = 70;
  EXPECT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR));
  return game;
}

// The plan is charged once for its total. Paying per device would truncate twice: 8 points leave 6
// x 28 / 36 = 4, then 4 more leave 4 x 24 / 28 = 3, instead of the 4 expected here. Entries not
// set count as zero.
TEST(Repair, PlanRepairsAndPaysInProportion) {
  auto game = repairingMatch(false);
  CLONESHIP& ship = game->SHIPS[0];
  GAMEREPAIRPLAN plan;
  plan.POINTS[WARPDRIVE] = 8;
  plan.POINTS[DEFLECTORS] = 4;
  EXPECT_EQ(GAMEREPAIRSHIPPLAN(*game, 0, plan), 12);
  EXPECT_EQ(ship.CONDITION[WARPDRIVE].DAMAGE, 32);
  EXPECT_EQ(ship.CONDITION[DEFLECTORS].DAMAGE, 26);
  EXPECT_EQ(ship.DEFLECTOR.OPERATIONAL, 74);
  EXPECT_EQ(ship.REPAIR.BUDGET, 24);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED, 4);  // 6 x 24 / 36
  GAMEREPAIRPLAN more;
  more.POINTS[SENSORS] = 10;
  EXPECT_EQ(GAMEREPAIRSHIPPLAN(*game, 0, more), 10);
  EXPECT_EQ(ship.REPAIR.BUDGET, 14);
  EXPECT_EQ(ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED, 2);  // 4 x 14 / 24, truncated
  EXPECT_TRUE(DEVICECONDITIONSTATEISVALID(ship.CONDITION, ship.REPAIR));
}

// A plan is all or nothing. Several cases pair a good warp drive entry with a bad one, so applying
// entries before checking them all would show up as a changed match. Unlike a single repair, which
// is cut down to the need, a plan asking 30 points for a device that needs 20 is refused outright.
TEST(Repair, PlanRefusals) {
  struct Case { const char* what; void (*setup)(GAMESTATE&, GAMEREPAIRPLAN&); };
  const Case cases[] = {
      {"total above the budget", [](GAMESTATE&, GAMEREPAIRPLAN& p) { p.POINTS[WARPDRIVE] = 30; p.POINTS[SENSORS] = 10; }},
      {"a negative entry", [](GAMESTATE&, GAMEREPAIRPLAN& p) { p.POINTS[WARPDRIVE] = 5; p.POINTS[SENSORS] = -1; }},
      {"30 points for a device at 80 %",
       [](GAMESTATE&, GAMEREPAIRPLAN& p) { p.POINTS[WARPDRIVE] = 5; p.POINTS[SENSORS] = 30; }},
      {"a device not fitted",
       [](GAMESTATE& g, GAMEREPAIRPLAN& p) { g.SHIPS[0].CONDITION[TRACTORBEAM].INSTALLED = 0; p.POINTS[WARPDRIVE] = 5; p.POINTS[TRACTORBEAM] = 1; }},
      {"a device with no roster slot",
       [](GAMESTATE& g, GAMEREPAIRPLAN& p) { g.SHIPS[0].CONDITION[WARPDRIVE].ROSTERSLOT = 20; p.POINTS[WARPDRIVE] = 5; }},
      {"CIC", [](GAMESTATE&, GAMEREPAIRPLAN& p) { p.POINTS[CIC] = 1; }},
      {"an empty plan", [](GAMESTATE&, GAMEREPAIRPLAN&) {}},
      {"carried points but no damage-control bank",
       [](GAMESTATE& g, GAMEREPAIRPLAN& p) { g.SHIPS[0].DAMCONBANK = -1; g.SHIPS[0].REPAIR.CARRIED = 36; p.POINTS[WARPDRIVE] = 5; }},
      {"no budget", [](GAMESTATE& g, GAMEREPAIRPLAN& p) { g.SHIPS[0].REPAIR.BUDGET = 0; p.POINTS[WARPDRIVE] = 5; }},
      {"a ship out of play", [](GAMESTATE& g, GAMEREPAIRPLAN& p) { g.WORLD.OBJECTS[0].ACTIVE = 0; p.POINTS[WARPDRIVE] = 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = repairingMatch(false);
    GAMEREPAIRPLAN plan;
    c.setup(*game, plan);
    // Copied after the setup, so the comparison sees only what the repair calls did. The copy also
    // serves the second call, a request for zero points.
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMEREPAIRSHIPPLAN(*game, 0, plan), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    EXPECT_EQ(GAMEREPAIRSHIPDEVICE(*game, 0, TRACTORBEAM, 0), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

// Energy is kept only when a robot crew repairs a device; deflector repair charges both crews. The
// points come off the budget in every case, 36 to 30.
TEST(Repair, WhoPaysForARepair) {
  struct Case { const char* what; bool robot, deflectors; int64_t energyAfter; };
  const Case cases[] = {
      {"human device repair pays", false, false, 5},
      {"robot device repair keeps its energy", true, false, 6},
      {"human deflector repair pays", false, true, 5},
      {"robot deflector repair pays too", true, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = repairingMatch(c.robot);
    CLONESHIP& ship = game->SHIPS[0];
    const int64_t repaired =
        c.deflectors ? GAMEREPAIRSHIPDEFLECTORS(*game, 0, 6) : GAMEREPAIRSHIPDEVICE(*game, 0, WARPDRIVE, 6);
    EXPECT_EQ(repaired, 6);
    EXPECT_EQ(ship.REPAIR.BUDGET, 30);
    EXPECT_EQ(ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED, c.energyAfter);  // 6 x 30 / 36
    if (c.deflectors) {
      EXPECT_EQ(ship.DEFLECTOR.OPERATIONAL, 76);
      EXPECT_EQ(ship.CONDITION[DEFLECTORS].DAMAGE, 24);
    }
  }
}

// The last points of a budget: one point left still repairs, and a plan may
// spend the whole budget; either way the budget is gone, and so is the
// damage-control energy (allocated x 0 / before).
TEST(Repair, TheLastPointsOfTheBudget) {
  struct Case { const char* what; int64_t budget; int64_t (*repair)(GAMESTATE&); int64_t repaired, warpDamage; };
  const Case cases[] = {
      {"one point left, one device", 1, [](GAMESTATE& g) { return GAMEREPAIRSHIPDEVICE(g, 0, WARPDRIVE, 5); }, 1, 39},
      {"one point left, a plan of one",
       1, [](GAMESTATE& g) { GAMEREPAIRPLAN p; p.POINTS[WARPDRIVE] = 1; return GAMEREPAIRSHIPPLAN(g, 0, p); }, 1, 39},
      {"a plan of the whole budget",
       36, [](GAMESTATE& g) { GAMEREPAIRPLAN p; p.POINTS[WARPDRIVE] = 36; return GAMEREPAIRSHIPPLAN(g, 0, p); }, 36, 4},
      {"no point left", 0, [](GAMESTATE& g) { return GAMEREPAIRSHIPDEVICE(g, 0, WARPDRIVE, 5); }, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = repairingMatch(false);
    CLONESHIP& ship = game->SHIPS[0];
    // Lowered after the match is built, so 6 energy is still allocated against this budget. With
    // one point left, 6 x 0 / 1 clears it.
    ship.REPAIR.BUDGET = c.budget;
    EXPECT_EQ(c.repair(*game), c.repaired);
    EXPECT_EQ(ship.CONDITION[WARPDRIVE].DAMAGE, c.warpDamage);
    // When nothing is repaired no payment is made, so the 6 energy stays even though the budget is
    // already 0.
    EXPECT_EQ(ship.REPAIR.BUDGET, c.repaired > 0 ? 0 : c.budget);
    EXPECT_EQ(ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED, c.repaired > 0 ? 0 : 6);
  }
}

TEST(Repair, DeflectorsOfAShipWithoutTheDevice) {
  auto game = repairingMatch(false);
  CLONESHIP& ship = game->SHIPS[0];
  ship.DEFINED = 0;
  ship.CONDITION[DEFLECTORS].INSTALLED = 0;
  ship.DEFLECTOR.OPERATIONAL = 55;
  // The match already has a roster with a deflector device in it. It is rebuilt from empty so that
  // the deflectors move to the extra last slot.
  ship.REPAIR.ROSTERCOUNT = 0;
  ASSERT_TRUE(GAMEBUILDREPAIRROSTER(ship));
  ASSERT_EQ(ship.DEFLECTORREPAIRINDEX, ship.REPAIR.ROSTERCOUNT - 1);
  // With no device damage to lower, the repair works through that extra slot, and the operational
  // value has to follow it: 55 + 10 = 65 in both places.
  EXPECT_EQ(GAMEREPAIRSHIPDEFLECTORS(*game, 0, 10), 10);
  EXPECT_EQ(ship.DEFLECTOR.OPERATIONAL, 65);
  EXPECT_EQ(ship.REPAIR.ROSTER[ship.DEFLECTORREPAIRINDEX], 65);
  EXPECT_EQ(GAMEREPAIRSHIPDEVICE(*game, 0, DEFLECTORS, 5), 0);  // no condition to repair
}
