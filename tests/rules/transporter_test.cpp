/*
 * Tests the transporter: its range, the ships it can lock on, sending damage-control points to a
 * friend, and boarding a foe for sabotage or capture. duel sets up an acting ship and one target,
 * and the rows change a few fields before the call. A transfer or boarding that goes through costs
 * 2 transporter energy, and a boarding also takes one random draw that picks its outcome from a
 * table of bands. Many expected states are edited copies of the match, so a side effect outside
 * the edited fields fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "robots/relationships.h"
#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "support/wordsearch.h"

namespace {
// Vanguard (ship 0) acts at (100, 100) with sensors and four energy in its
// transporter (cost 2, accuracy 80: range 80); Corsair (ship 1) is on `team`
// at `distance` to the east, its deflector bank empty.
std::unique_ptr<GAMESTATE> duel(int64_t team, double distance, FIXTURESHIP vanguard = FIXTURESHIP::CRUISER) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, vanguard, 0, 100, 100, "Vanguard");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, team, 100 + distance, 100, "Corsair");
  CLONESHIP& s = game->SHIPS[0];
  EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.SENSORBANK, 1));
  EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.TRANSPORTERBANK, 4));
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// Writing through this reference bypasses ENERGYASSIGN, so tests can set values such as -1 while
// AVAILABLE stays as it was. The index is not checked: pass a bank the ship has.
int64_t& allocated(CLONESHIP& ship, int64_t bank) { return ship.ENERGY.BANKS[bank].ALLOCATED; }

// A copy of the match to compare a refused operation against.
std::unique_ptr<GAMESTATE> copyOfMatch(const GAMESTATE& game) { return std::make_unique<GAMESTATE>(game); }
}  // namespace

// Range is the sensor accuracy less the damage percentage, with the loss truncated: 90 at 25
// percent loses 22 of 22.5 and reaches 68, and 80 at 89 percent loses 71 and reaches 9. Damage
// equal to the reliability already refuses, unlike the tractor, where equality still works.
TEST(Transporter, Range) {
  struct Case {
    const char* what;
    int64_t accuracy, damage, reliability, fitted, defined, allocation, required, cost;
    GAMEPHASE phase;
    bool ok;
    int64_t range;
  };
  // The allocation has to meet two separate minimums, the bank's REQUIRED and the transporter's
  // cost: 1 meets a requirement of 1 but not cost 2, and 2 meets the cost but not a requirement of
  // 3. Accuracy 0 is accepted with range 0, while values outside 0 to 100 are refused.
  const Case cases[] = {
      {"accuracy 90 at 25 percent damage reaches 68", 90, 25, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, true, 68},
      {"undamaged reaches its accuracy", 80, 0, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, true, 80},
      {"damage 89 truncates the loss", 80, 89, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, true, 9},
      {"damage at its reliability may not be used", 80, 90, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, false, 0},
      {"accuracy 100 reaches 100", 100, 0, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, true, 100},
      {"accuracy 0 reaches nowhere", 0, 0, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, true, 0},
      {"accuracy 101 is refused", 101, 0, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, false, 0},
      {"negative accuracy is refused", -1, 0, 90, 1, -1, 4, 2, 2, PHASE_OPERATIONS, false, 0},
      {"operational but less than one cost", 80, 0, 90, 1, -1, 1, 1, 2, PHASE_OPERATIONS, false, 0},
      {"allocation below what the bank needs", 80, 0, 90, 1, -1, 2, 3, 2, PHASE_OPERATIONS, false, 0},
      {"cost 0 is no transporter", 80, 0, 90, 1, -1, 4, 2, 0, PHASE_OPERATIONS, false, 0},
      {"missing on a defined ship", 80, 0, 90, 0, -1, 4, 2, 2, PHASE_OPERATIONS, false, 0},
      {"unfitted on an undefined ship still works", 80, 0, 0, 0, 0, 4, 2, 2, PHASE_OPERATIONS, true, 80},
      {"outside operations", 80, 0, 90, 1, -1, 4, 2, 2, PHASE_ALLOCATION, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(1, 50);
    CLONESHIP& s = game->SHIPS[0];
    s.SENSORACCURACY = c.accuracy;
    s.DEFINED = c.defined;
    s.CONDITION[TRANSPORTERS] = DEVICECONDITION{c.fitted, c.reliability, c.damage, s.CONDITION[TRANSPORTERS].ROSTERSLOT};
    s.ENERGY.BANKS[s.TRANSPORTERBANK].REQUIRED = c.required;
    allocated(s, s.TRANSPORTERBANK) = c.allocation;
    s.TRANSPORTERCOST = c.cost;
    game->PHASE = c.phase;
    // No row expects -7, so a 0 after a refusal must have been written by the call.
    int64_t range = -7;
    EXPECT_EQ(GAMEGETACTIVETRANSPORTERRANGE(*game, range), c.ok);
    EXPECT_EQ(range, c.range);
  }
}

TEST(Transporter, RangeNeedsAnActiveActingShip) {
  auto game = duel(1, 50);
  game->WORLD.OBJECTS[0].ACTIVE = 0;
  int64_t range = -7;
  EXPECT_FALSE(GAMEGETACTIVETRANSPORTERRANGE(*game, range));
  EXPECT_EQ(range, 0);
}

// A reserve counts while the deflector bank has energy and no ion nebula covers the ship. Having
// no bank or no energy is a valid answer of 0, whereas a negative allocation or a bad bank or ship
// index makes the call return false. Both put 0 in the output, so callers need the return value to
// tell them apart.
TEST(Transporter, DeflectorReserve) {
  struct Case { const char* what; int64_t bank, allocation, reserve; bool nebula; int64_t ship; bool ok; int64_t out; };
  const Case cases[] = {
      {"powered deflectors hold their reserve", 0, 5, 40, false, 1, true, 40},
      {"an ion nebula suppresses a reserve of 40", 0, 5, 40, true, 1, true, 0},
      {"no deflector bank", -1, 5, 40, false, 1, true, 0},
      {"unpowered deflectors", 0, 0, 40, false, 1, true, 0},
      {"a negative reserve reads as 0", 0, 5, -3, false, 1, true, 0},
      {"a negative allocation is refused", 0, -1, 40, false, 1, false, 0},
      {"a bank beyond the pool is refused", 64, 5, 40, false, 1, false, 0},
      {"a ship outside the match is refused", 0, 5, 40, false, 2, false, 0},
      {"ship -1 is refused", 0, 5, 40, false, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(1, 50);
    CLONESHIP& t = game->SHIPS[1];
    // In this table 0 stands for the ship's own deflector bank, whatever its index. Another value
    // replaces the index, and the row's allocation is then not used.
    if (c.bank == 0) allocated(t, t.DEFLECTORBANK) = c.allocation;
    else t.DEFLECTORBANK = c.bank;
    t.DEFLECTORRESERVE = c.reserve;
    if (c.nebula) FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 150, 100, "Ion Veil");
    int64_t reserve = -7;
    EXPECT_EQ(GAMEGETTRANSPORTERTARGETDEFLECTORRESERVE(*game, c.ship, reserve), c.ok);
    EXPECT_EQ(reserve, c.out);
  }
}

// The caller passes the highest reserve it accepts, inclusive, and the relation it wants: 5 and
// hostile for boarding, 9 and friendly for crews. An EARLIERCLASS actor skips the relation test,
// even for the value 7, but cannot reach class X. The result is the ship index, or -1 with no
// reason given.
TEST(Transporter, TargetShip) {
  struct Case {
    const char* what;
    int64_t team;
    double distance;
    int64_t reserve, largest, relation;
    FIXTURESHIP vanguard;
    int64_t targetClass;
    int64_t expected;  // ship index or -1
  };
  const FIXTURESHIP own = FIXTURESHIP::CRUISER;
  const FIXTURESHIP earlier = FIXTURESHIP::EARLIERCLASS;
  const Case cases[] = {
      {"hostile with reserve 5 can be boarded", 1, 50, 5, 5, ROBOTHOSTILE, own, 'V', 1},
      {"hostile with reserve 6 cannot", 1, 50, 6, 5, ROBOTHOSTILE, own, 'V', -1},
      {"friendly with reserve 9 takes crews", 0, 50, 9, 9, ROBOTFRIENDLY, own, 'V', 1},
      {"friendly with reserve 10 does not", 0, 50, 10, 9, ROBOTFRIENDLY, own, 'V', -1},
      {"a friend is no boarding target", 0, 50, 0, 5, ROBOTHOSTILE, own, 'V', -1},
      {"a foe takes no crews", 1, 50, 0, 9, ROBOTFRIENDLY, own, 'V', -1},
      {"an unknown relation is refused", 1, 50, 0, 9, 2, own, 'V', -1},
      {"a negative largest reserve is refused", 1, 50, 0, -1, ROBOTHOSTILE, own, 'V', -1},
      {"exactly at the range", 1, 80, 0, 5, ROBOTHOSTILE, own, 'V', 1},
      {"80.5 rounds to even 80 and is inside", 1, 80.5, 0, 5, ROBOTHOSTILE, own, 'V', 1},
      {"80.6 rounds to 81 and is outside", 1, 80.6, 0, 5, ROBOTHOSTILE, own, 'V', -1},
      {"an own-rules ship can reach class X", 1, 50, 0, 5, ROBOTHOSTILE, own, SHIPCLASSX, 1},
      {"an earlier-game ship cannot reach class X", 1, 50, 0, 5, ROBOTHOSTILE, earlier, SHIPCLASSX, -1},
      {"an earlier-game ship ignores relations", 0, 50, 0, 5, ROBOTHOSTILE, earlier, 'V', 1},
      {"an earlier-game ship takes any relation value", 1, 50, 0, 9, 7, earlier, 'V', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(c.team, c.distance, c.vanguard);
    CLONESHIP& t = game->SHIPS[1];
    // Without energy in this bank the reserve would read as 0, and the rows with 6 and 10 would be
    // accepted.
    allocated(t, t.DEFLECTORBANK) = 5;
    t.DEFLECTORRESERVE = c.reserve;
    // The lock takes the class from the ship itself, while the tractor tests set it in the match's
    // CLASSCHAR array.
    t.CLASSCHAR = c.targetClass;
    EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, 1, c.largest, c.relation), c.expected);
  }
}

TEST(Transporter, TargetShipRefusals) {
  auto game = duel(1, 50);
  EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, 0, 5, ROBOTHOSTILE), -1) << "the acting ship itself";
  EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, 2, 5, ROBOTHOSTILE), -1) << "a slot beyond the world";
  EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, -1, 5, ROBOTHOSTILE), -1) << "slot -1";
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 120, 100, "Rock");
  EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, rock, 5, ROBOTHOSTILE), -1) << "no ship in the slot";
  // A pod the target owns covers it: no clear contact, no transporter lock.
  const int64_t pod = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 500, 500, "Countermeasure Pod");
  // The arguments after the kind are the owner, ship 1, and the pod's own slot. The pod lies at
  // (500, 500), far from Corsair, and still covers it: ownership counts here, not distance.
  ASSERT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(game->HAZARDS[pod], HAZARDKINDPOD, 1, pod));
  EXPECT_FALSE(GAMEACTIVETRANSPORTERHASCLEARCONTACT(*game, 1));
  EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, 1, 5, ROBOTHOSTILE), -1) << "covered by its pod";
  // Clearing the hazard record is enough to end the cover; the pod's object stays in the world.
  game->HAZARDS[pod].ACTIVE = 0;
  EXPECT_TRUE(GAMEACTIVETRANSPORTERHASCLEARCONTACT(*game, 1));
  EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, 1, 5, ROBOTHOSTILE), 1);
  game->WORLD.OBJECTS[1].X = std::nan("");
  EXPECT_EQ(GAMEGETACTIVETRANSPORTERTARGETSHIP(*game, 1, 5, ROBOTHOSTILE), -1) << "a broken position";
}

// Distance is rounded half to even before the comparison: 2.5 becomes 2 and reaches range 2, but
// 1.5 becomes 2 and misses range 1. A rounded value above 32767 fails whatever the range, so
// 32767.5 is refused at 40000. The sign is judged on the raw distance, since -0.1 would otherwise
// round to 0 and pass.
TEST(Transporter, ReachesDistance) {
  struct Case { double distance; int64_t range; bool ok; };
  const Case cases[] = {
      {0, 0, true}, {0.5, 0, true}, {1.5, 1, false}, {2.5, 2, true}, {32767, 32767, true},
      {32767.5, 40000, false}, {-0.1, 10, false}, {std::nan(""), 10, false}, {INFINITY, 10, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TRANSPORTERREACHESDISTANCE(c.distance, c.range), c.ok) << c.distance;
}

// Capacity is the allocation times DAMCONCAPACITY, reduced by the damage, plus the points carried:
// 8 x 8 = 64, of which 25 percent is 16, and 4 more make 20. Without a bank the carried points are
// what is left. An allocation of 9 against a DAMCONCAPACITY of 8 is refused, not cut down.
TEST(Transporter, DamconCapacity) {
  struct Case { const char* what; int64_t bank, allocation, crews, damage, fitted, carried; bool ok; int64_t out; };
  const Case cases[] = {
      {"crews at 75 percent damage with 4 carried", 0, 8, 8, 75, 1, 4, true, 20},
      {"undamaged crews", 0, 6, 6, 0, 1, 0, true, 36},
      {"no bank: only what is carried", -1, 8, 8, 0, 1, 7, true, 7},
      {"negative carried points", 0, 8, 8, 0, 1, -1, false, 0},
      {"crews not fitted", 0, 8, 8, 0, 0, 0, false, 0},
      {"a bank beyond the pool", 64, 8, 8, 0, 1, 0, false, 0},
      {"allocation above the crew capacity", 0, 9, 8, 0, 1, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(0, 50);
    CLONESHIP& s = game->SHIPS[0];
    if (c.bank == 0) allocated(s, s.DAMCONBANK) = c.allocation;
    else s.DAMCONBANK = c.bank;
    s.DAMCONCAPACITY = c.crews;
    s.CONDITION[DAMAGECONTROL].DAMAGE = c.damage;
    s.CONDITION[DAMAGECONTROL].INSTALLED = c.fitted;
    s.REPAIR.CARRIED = c.carried;
    int64_t capacity = -7;
    EXPECT_EQ(GAMEROBOTGETDAMCONTRANSFERCAPACITY(s, capacity), c.ok);
    EXPECT_EQ(capacity, c.out);
    int64_t active = -7;
    // The match-level query must agree with the per-ship one while the transporter works. They
    // part outside operations, as shown after the loop, because the per-ship query is given a ship
    // and no phase.
    EXPECT_EQ(GAMEGETACTIVEDAMCONTRANSFERCAPACITY(*game, active), c.ok);
    EXPECT_EQ(active, c.out);
  }
  auto game = duel(0, 50);
  game->PHASE = PHASE_ALLOCATION;
  int64_t capacity = -7;
  EXPECT_FALSE(GAMEGETACTIVEDAMCONTRANSFERCAPACITY(*game, capacity)) << "no transporter range outside operations";
  EXPECT_EQ(capacity, 0);
}

// The own-rules example: capacity 20 with 4 carried, allocation 8, 10 sent.
TEST(Transporter, TransferOwnRulesExample) {
  auto game = duel(0, 50);
  CLONESHIP& giver = game->SHIPS[0];
  // The crews give 8 x 8 at 25 percent = 16, and 4 carried make 20. The budget is set to the same
  // 20, so the 10 points can be followed from one ship to the other.
  allocated(giver, giver.DAMCONBANK) = 8;
  giver.DAMCONCAPACITY = 8;
  giver.CONDITION[DAMAGECONTROL].DAMAGE = 75;
  giver.REPAIR.CARRIED = 4;
  giver.REPAIR.BUDGET = 20;
  game->SHIPS[1].REPAIR.BUDGET = 3;
  game->SHIPS[1].REPAIR.CARRIED = 1;
  const int64_t available = giver.ENERGY.AVAILABLE;
  EXPECT_EQ(GAMETRANSFERACTIVEDAMCON(*game, 1, 10), 10);
  EXPECT_EQ(allocated(giver, giver.DAMCONBANK), 5);  // 8 x (16 + 4 - 10) / 16
  // The 10 points that remain are now held by the allocation alone, so nothing is carried and the
  // budget matches the new allocation.
  EXPECT_EQ(giver.REPAIR.CARRIED, 0);
  EXPECT_EQ(giver.REPAIR.BUDGET, 10);  // 25 % of 5 x 8
  EXPECT_EQ(giver.ENERGY.AVAILABLE, available) << "the crews' energy is not returned";
  EXPECT_EQ(allocated(giver, giver.TRANSPORTERBANK), 2);
  EXPECT_EQ(game->SHIPS[1].REPAIR.BUDGET, 13);
  EXPECT_EQ(game->SHIPS[1].REPAIR.CARRIED, 11);
}

// An earlier-game giver scales its allocation by what is left of its whole
// capacity and keeps what it carries.
TEST(Transporter, TransferEarlierGame) {
  struct Case { const char* what; int64_t carried, amount, allocation, budget; };
  // In the first row sending 38 takes the allocation to 0, yet the 2 carried points stay and make
  // up the budget. In the second, 6 x 26 / 36 = 4.33 truncates to 4, and the budget becomes 4 x 6
  // = 24, two less than the 26 points not sent.
  const Case cases[] = {
      {"the full capacity of 36 plus 2 carried leaves allocation 0", 2, 38, 0, 2},
      {"10 of 36 leaves 6 x 26 / 36, truncated", 0, 10, 4, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(0, 50, FIXTURESHIP::EARLIERCLASS);
    CLONESHIP& giver = game->SHIPS[0];
    allocated(giver, giver.DAMCONBANK) = 6;
    giver.DAMCONCAPACITY = 6;
    giver.REPAIR.CARRIED = c.carried;
    EXPECT_EQ(GAMETRANSFERACTIVEDAMCON(*game, 1, c.amount), c.amount);
    EXPECT_EQ(allocated(giver, giver.DAMCONBANK), c.allocation);
    EXPECT_EQ(giver.REPAIR.CARRIED, c.carried);
    EXPECT_EQ(giver.REPAIR.BUDGET, c.budget);
    EXPECT_EQ(game->SHIPS[1].REPAIR.CARRIED, c.amount);
  }
}

TEST(Transporter, TransferRefusalsChangeNothing) {
  struct Case { const char* what; int64_t amount, team, receiverBudget, slot, transporterDamage; };
  // The crews' capacity is 6 x 6 = 36, so 37 is one too many. 2147483643 + 5 is 2147483648, one
  // past the allowed budget.
  const Case cases[] = {
      {"a transfer of 0", 0, 0, 0, 1, 0},
      {"more than the capacity", 37, 0, 0, 1, 0},
      {"to a foe", 5, 1, 0, 1, 0},
      {"a receiver with a negative budget", 5, 0, -1, 1, 0},
      {"a receiver budget that would pass 2^31 - 1", 5, 0, 2147483643, 1, 0},
      {"to its own slot", 5, 0, 0, 0, 0},
      {"a transporter that may not be used", 5, 0, 0, 1, 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(c.team, 50);
    CLONESHIP& giver = game->SHIPS[0];
    allocated(giver, giver.DAMCONBANK) = 6;
    giver.DAMCONCAPACITY = 6;
    giver.CONDITION[TRANSPORTERS].DAMAGE = c.transporterDamage;
    game->SHIPS[1].REPAIR.BUDGET = c.receiverBudget;
    const auto before = copyOfMatch(*game);
    EXPECT_EQ(GAMETRANSFERACTIVEDAMCON(*game, c.slot, c.amount), 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  auto game = duel(0, 50);
  allocated(game->SHIPS[0], game->SHIPS[0].DAMCONBANK) = 6;
  const auto before = copyOfMatch(*game);
  {
    // The guard makes the snapshot fail while it is alive, and the braces end it before the
    // comparison. A transfer that could not be rolled back must not start.
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_EQ(GAMETRANSFERACTIVEDAMCON(*game, 1, 5), 0) << "no snapshot, no transfer";
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// Both ends of each band are tested, so a shifted boundary shows up. Valid rolls run from 0 to 98,
// which is why the later tests draw from 99 values; -1 and 99 are refused. Applying a roll
// directly spends no transporter energy and takes no random draw, since both belong to
// GAMESABOTAGEACTIVESHIP.
TEST(Transporter, SabotageRollBands) {
  struct Case { int64_t roll, outcome, kind; };  // kind -1: no device is hit
  const Case cases[] = {
      {0, SABOTAGE_TEAMCAPTURED, -1}, {25, SABOTAGE_TEAMCAPTURED, -1},
      {26, SABOTAGE_TEAMFAILED, -1}, {50, SABOTAGE_TEAMFAILED, -1},
      {51, SABOTAGE_DISRUPTORS, DISRUPTORS}, {55, SABOTAGE_DISRUPTORS, DISRUPTORS},
      {56, SABOTAGE_PHOTONS, PHOTONTORPEDOES}, {60, SABOTAGE_PHOTONS, PHOTONTORPEDOES},
      {61, SABOTAGE_PLASMA, PLASMATORPEDOES}, {65, SABOTAGE_PLASMA, PLASMATORPEDOES},
      {66, SABOTAGE_DRONES, DRONES}, {70, SABOTAGE_DRONES, DRONES},
      {71, SABOTAGE_PULSERS, PULSERS}, {75, SABOTAGE_PULSERS, PULSERS},
      {76, SABOTAGE_SENSORS, SENSORS}, {80, SABOTAGE_SENSORS, SENSORS},
      {81, SABOTAGE_WARP, WARPDRIVE}, {90, SABOTAGE_WARP, WARPDRIVE},
      {91, SABOTAGE_SHIPCAPTURED, -1}, {98, SABOTAGE_SHIPCAPTURED, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    auto game = duel(1, 50);
    CLONESHIP& t = game->SHIPS[1];
    // Every kind the table can hit is present, each bank holding energy.
    t.PLASMABANK = ENERGYADDDEVICE(t.ENERGY, 2);
    t.DRONEFITTED = VDTRUE;
    for (int64_t bank : {t.WARPBANK, t.SENSORBANK, t.PULSERBANK, t.PHOTONBANK, t.DISRUPTORBANK, t.PLASMABANK})
      allocated(t, bank) = 2;
    t.MOVEMENT.SPEED = 4;
    const auto before = copyOfMatch(*game);
    int64_t outcome = -7;
    EXPECT_TRUE(GAMEAPPLYTRANSPORTERSABOTAGEROLL(*game, 0, 1, c.roll, outcome));
    EXPECT_EQ(outcome, c.outcome);
    auto expected = copyOfMatch(*before);
    CLONESHIP& e = expected->SHIPS[1];
    // A hit sets the damage to 100, clears the device's roster entry and empties its bank. Drone
    // racks have no bank, so the index looked up for them must not be used. Losing the warp drive
    // also stops the ship.
    if (c.kind >= 0) {
      e.CONDITION[c.kind].DAMAGE = 100;
      e.REPAIR.ROSTER[e.CONDITION[c.kind].ROSTERSLOT] = 0;
      const int64_t bank = GAMESENSORREPORTCONDITIONBANKINDEX(e, c.kind);
      if (c.kind != DRONES) allocated(e, bank) = 0;
      if (c.kind == WARPDRIVE) e.MOVEMENT.SPEED = 0;
    }
    if (c.outcome == SABOTAGE_SHIPCAPTURED) expected->TEAM[1] = 0;
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
  }
  for (int64_t roll : {-1, 99}) {
    auto game = duel(1, 50);
    const auto before = copyOfMatch(*game);
    int64_t outcome = -7;
    EXPECT_FALSE(GAMEAPPLYTRANSPORTERSABOTAGEROLL(*game, 0, 1, roll, outcome)) << roll;
    EXPECT_EQ(outcome, SABOTAGE_NONE);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(Transporter, SabotagedDeviceLosesItsEnergy) {
  auto game = duel(1, 50);
  CLONESHIP& t = game->SHIPS[1];
  allocated(t, t.DISRUPTORBANK) = 2;
  const int64_t available = t.ENERGY.AVAILABLE;
  ASSERT_TRUE(GAMETRANSPORTERSABOTAGEDEVICE(t, DISRUPTORS));
  EXPECT_EQ(allocated(t, t.DISRUPTORBANK), 0);
  EXPECT_EQ(t.ENERGY.AVAILABLE, available) << "sabotaged energy is lost, not pooled";
  // A device already wrecked is left as it is.
  allocated(t, t.DISRUPTORBANK) = 2;
  // The bank has been refilled to show that a second call on a wrecked device returns true and
  // leaves even its energy alone.
  const auto wrecked = copyOfMatch(*game);
  EXPECT_TRUE(GAMETRANSPORTERSABOTAGEDEVICE(t, DISRUPTORS));
  EXPECT_EQ(allocated(t, t.DISRUPTORBANK), 2);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *wrecked));
}

// Sensors need INSTALLED in their condition, photon tubes need a bank, and drone racks, which have
// none, need DRONEFITTED. hasBank follows the kind and not the ship: it is -1 for photon tubes
// even when their bank is missing, and 0 for drones. TRANSPORTERS count as absent although the row
// marks them installed.
TEST(Transporter, DeviceIsInstalled) {
  struct Case { const char* what; int64_t kind; bool dronesFitted, conditionFitted, noBank; bool present; int64_t hasBank; };
  const Case cases[] = {
      {"warp drive", WARPDRIVE, false, true, false, true, -1},
      {"sensors without their condition", SENSORS, false, false, false, false, -1},
      {"photon tubes without a bank", PHOTONTORPEDOES, false, true, true, false, -1},
      {"drone racks have no bank", DRONES, true, true, false, true, 0},
      {"drone racks not fitted", DRONES, false, true, false, false, 0},
      {"transporters are never sabotaged", TRANSPORTERS, false, true, false, false, -1},
      {"kind 17 is no device", 17, false, true, false, false, -1},
      {"kind -1 is no device", -1, false, true, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(1, 50);
    CLONESHIP& t = game->SHIPS[1];
    t.DRONEFITTED = c.dronesFitted ? VDTRUE : VDFALSE;
    // Kind -1 has no element in CONDITION; the bounds test keeps the write inside the array.
    if (c.kind >= 0 && c.kind < GAMEDEVICEKINDS) t.CONDITION[c.kind].INSTALLED = c.conditionFitted ? 1 : 0;
    if (c.noBank) t.PHOTONBANK = -1;
    int64_t bank = 7;
    int64_t hasBank = 7;
    EXPECT_EQ(GAMETRANSPORTERSABOTAGEDEVICEISINSTALLED(t, c.kind, bank, hasBank), c.present);
    EXPECT_EQ(hasBank, c.hasBank);
    if (c.kind == WARPDRIVE) {
      EXPECT_EQ(bank, t.WARPBANK);
    }
  }
}

// The earlier game reported a device the target does not carry as sabotaged:
// the attempt succeeds with its outcome and only the attacker's energy is spent.
TEST(Transporter, SabotageOfAbsentPhotonTubesIsReportedSabotaged) {
  auto game = duel(1, 50);
  CLONESHIP& t = game->SHIPS[1];
  t.PHOTONBANK = -1;
  t.CONDITION[PHOTONTORPEDOES].INSTALLED = 0;
  // A draw of 58 falls in the photon band, 56 to 60. The words are set before the copy is made, so
  // both matches start from the same random state, and advancing the copy once checks that exactly
  // one draw is used.
  game->RANDOMWORDS = FIXTUREWORDSDRAWING(99, 58);
  auto expected = copyOfMatch(*game);
  ORIGINALRANDOMNEXT(expected->RANDOMWORDS);
  allocated(expected->SHIPS[0], expected->SHIPS[0].TRANSPORTERBANK) -= 2;
  int64_t outcome = -7;
  EXPECT_TRUE(GAMESABOTAGEACTIVESHIP(*game, 1, outcome));
  EXPECT_EQ(outcome, SABOTAGE_PHOTONS);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
}

TEST(Transporter, FailedBoardingStillSpendsTheCost) {
  // 25 and 26 lie on either side of the boundary between a captured and a failed team. Both count
  // as completed attempts: the call returns true, one draw and 2 energy are gone, and the target
  // is untouched.
  for (int64_t roll : {25, 26}) {
    SCOPED_TRACE(roll);
    auto game = duel(1, 50);
    game->RANDOMWORDS = FIXTUREWORDSDRAWING(99, roll);
    auto expected = copyOfMatch(*game);
    ORIGINALRANDOMNEXT(expected->RANDOMWORDS);
    allocated(expected->SHIPS[0], expected->SHIPS[0].TRANSPORTERBANK) -= 2;
    int64_t outcome = -7;
    EXPECT_TRUE(GAMESABOTAGEACTIVESHIP(*game, 1, outcome));
    EXPECT_EQ(outcome, roll == 25 ? SABOTAGE_TEAMCAPTURED : SABOTAGE_TEAMFAILED);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
  }
}

// Sensor damage beyond 100 (as a loaded match may hold) refuses the sensor
// outcome, and the draw is put back with the rest of the match.
TEST(Transporter, SabotageOfOverdamagedSensorsIsRefused) {
  auto game = duel(1, 50);
  game->SHIPS[1].CONDITION[SENSORS].DAMAGE = 104;
  // The draw of 78 hits the sensor band, 76 to 80. This copy holds the random words too, so
  // equality afterwards shows that the draw was undone.
  game->RANDOMWORDS = FIXTUREWORDSDRAWING(99, 78);
  const auto before = copyOfMatch(*game);
  int64_t outcome = -7;
  EXPECT_FALSE(GAMESABOTAGEACTIVESHIP(*game, 1, outcome));
  EXPECT_EQ(outcome, 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

TEST(Transporter, SabotageRefusals) {
  struct Case { const char* what; int64_t team, reserve; bool noSnapshot; };
  const Case cases[] = {
      {"a friendly ship", 0, 0, false},
      {"a reserve of 6", 1, 6, false},
      {"no snapshot", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(c.team, 50);
    // Deflector energy is needed for the reserve of 6 to count; unpowered it would read as 0 and
    // pass the boarding limit of 5.
    allocated(game->SHIPS[1], game->SHIPS[1].DEFLECTORBANK) = 5;
    game->SHIPS[1].DEFLECTORRESERVE = c.reserve;
    const auto before = copyOfMatch(*game);
    int64_t outcome = -7;
    {
      // 0 makes the snapshot fail, while 1000 lets it succeed, so the other two rows are refused
      // for their relation and their reserve.
      SNAPSHOTFAILGUARD guard(c.noSnapshot ? 0 : 1000);
      EXPECT_FALSE(GAMESABOTAGEACTIVESHIP(*game, 1, outcome));
    }
    EXPECT_EQ(outcome, SABOTAGE_NONE);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(Transporter, SabotageInsideAnIonNebula) {
  auto game = duel(1, 50);
  allocated(game->SHIPS[1], game->SHIPS[1].DEFLECTORBANK) = 5;
  game->SHIPS[1].DEFLECTORRESERVE = 40;
  FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 150, 100, "Ion Veil");
  // In open space a reserve of 40 would refuse the boarding. Inside the nebula it reads as 0, the
  // attempt goes ahead, and 30 lands in the failed-team band, 26 to 50.
  game->RANDOMWORDS = FIXTUREWORDSDRAWING(99, 30);
  int64_t outcome = -7;
  EXPECT_TRUE(GAMESABOTAGEACTIVESHIP(*game, 1, outcome));
  EXPECT_EQ(outcome, SABOTAGE_TEAMFAILED);
}

TEST(Transporter, SabotageCapturesTheShip) {
  auto game = duel(3, 50);
  // 95 lies in the capture band, 91 to 98. Corsair starts on team 3 and has to end on team 0, the
  // captor's.
  game->RANDOMWORDS = FIXTUREWORDSDRAWING(99, 95);
  int64_t outcome = -7;
  EXPECT_TRUE(GAMESABOTAGEACTIVESHIP(*game, 1, outcome));
  EXPECT_EQ(outcome, SABOTAGE_SHIPCAPTURED);
  EXPECT_EQ(game->TEAM[1], 0);
  EXPECT_TRUE(GAMEROBOTSHIPSAREFRIENDLY(*game, 0, 1));
}

// An EARLIERCLASS captor marks its prize by class and not by team. Its class character K replaces
// the first letter of the code, so RCA becomes KCA, and is written to the ship and to the match's
// array alike. A CRUISER captor changes the team and nothing else, as the roll bands show.
TEST(Transporter, CaptureByAnEarlierGameCaptor) {
  struct Case { const char* what; const char* code; const char* after; };
  const Case cases[] = {
      {"the captor's class goes first, the rest is kept", "RCA", "KCA"},
      {"an empty class code stays empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = duel(1, 50, FIXTURESHIP::EARLIERCLASS);
    CLONESHIP& t = game->SHIPS[1];
    EXPECT_TRUE(t.CLASSCODE.SET(c.code));
    t.CLASSCHAR = 'R';
    game->CLASSCHAR[1] = 'R';
    const uint8_t team = game->TEAM[1];
    EXPECT_TRUE(GAMECAPTURESHIPFROMTRANSPORTER(*game, 0, 1));
    EXPECT_EQ(t.CLASSCODE.VIEW(), c.after);
    EXPECT_EQ(t.CLASSCHAR, 'K');
    EXPECT_EQ(game->CLASSCHAR[1], 'K');
    EXPECT_EQ(game->TEAM[1], team) << "an earlier-game capture leaves the team";
    EXPECT_EQ(t.ROBOT, 0);
  }
}

// The captured ship's pods change sides with it, so every hazard still
// carries its owner's class as the session check asks.
TEST(Transporter, CaptureCarriesTheShipsHazards) {
  auto game = duel(1, 50, FIXTURESHIP::EARLIERCLASS);
  game->SHIPS[1].CLASSCHAR = 'R';
  game->CLASSCHAR[1] = 'R';
  const int64_t pod = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 600, 600, "Countermeasure Pod");
  ASSERT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(game->HAZARDS[pod], HAZARDKINDPOD, 1, pod));
  // CLASSCHAR is indexed by world slot, so hazards have entries beside the ships. The pod belongs
  // to ship 1 and starts as R like its owner; the mine belongs to the captor, is K already and
  // must stay so.
  game->CLASSCHAR[pod] = 'R';
  const int64_t other = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 700, 600, "Proximity Mine");
  ASSERT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(game->HAZARDS[other], HAZARDKINDMINE, 0, other));
  game->CLASSCHAR[other] = 'K';
  EXPECT_TRUE(GAMECAPTURESHIPFROMTRANSPORTER(*game, 0, 1));
  EXPECT_EQ(game->CLASSCHAR[pod], 'K');
  EXPECT_EQ(game->CLASSCHAR[other], 'K');
}

TEST(Transporter, CaptureRefusals) {
  auto game = duel(1, 50);
  const auto before = copyOfMatch(*game);
  EXPECT_FALSE(GAMECAPTURESHIPFROMTRANSPORTER(*game, 0, 0)) << "itself";
  EXPECT_FALSE(GAMECAPTURESHIPFROMTRANSPORTER(*game, 0, 2)) << "no such ship";
  EXPECT_FALSE(GAMECAPTURESHIPFROMTRANSPORTER(*game, -1, 1)) << "no captor";
  game->WORLD.OBJECTS[1].ACTIVE = 0;
  // Switching the target off changes the match, so this refusal needs its own reference copy.
  // Setting ACTIVE back and comparing with the first copy then covers the four refusals together.
  auto inactive = copyOfMatch(*game);
  EXPECT_FALSE(GAMECAPTURESHIPFROMTRANSPORTER(*game, 0, 1)) << "a target out of play";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *inactive));
  game->WORLD.OBJECTS[1].ACTIVE = VDTRUE;
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// A roster that cannot mirror the wrecked device refuses the sabotage and
// puts the damage, the bank and the speed back.
TEST(Transporter, SabotageWithABrokenRosterChangesNothing) {
  auto game = duel(1, 50);
  CLONESHIP& t = game->SHIPS[1];
  allocated(t, t.WARPBANK) = 4;
  t.MOVEMENT.SPEED = 3;
  // GAMEMAXROSTER is no valid roster index, so the damage cannot be mirrored. The device function
  // is called directly, without GAMESABOTAGEACTIVESHIP around it, and so has to restore the fields
  // itself. Speed 3 and energy 4 are nonzero to make a missed restoration visible.
  t.CONDITION[WARPDRIVE].ROSTERSLOT = GAMEMAXROSTER;
  const auto before = copyOfMatch(*game);
  EXPECT_FALSE(GAMETRANSPORTERSABOTAGEDEVICE(t, WARPDRIVE));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}
