/*
 * Checks what taking a ship, projectile or hazard out of a running match does to the rest of the
 * state: fire plans aimed at the slot, projectiles homing on it, the acting ship, the sub-turn and
 * the phase. The cases start from three ships in operations, and the helpers add projectiles,
 * hazards and fire plans before the removal runs. World slots fill in order, so the ships hold 0
 * to 2 and the first added object gets 3, which the literal slot numbers rely on. Refusal cases
 * copy the state just before the call and compare it afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

namespace {
// Three cruisers in operations, ship i on world slot i, Vega (0) acting.
std::unique_ptr<GAMESTATE> threeShipsInOperations() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 300, 0, "Altair");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 600, 0, "Deneb");
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// A projectile slot (kind 2) with a flying drone or torpedo aimed at target.
int64_t addDrone(GAMESTATE& game, int64_t owner, int64_t target, double x) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, x, 50, "Drone");
  // The projectile record sits at the same index as its world object. EXPECT is used because
  // gtest's ASSERT macros need a function returning void, and this helper returns the slot.
  EXPECT_TRUE(DRONEPROJECTILECONFIGURE(game.DRONES[slot], owner, target, slot, 12, 4, 4, 200));
  return slot;
}

int64_t addPlasma(GAMESTATE& game, int64_t owner, int64_t target, double x) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, x, 80, "Plasma");
  EXPECT_TRUE(PLASMAPROJECTILECONFIGURE(game.PLASMAS[slot], owner, target, slot, 20, 6, 5, 300));
  return slot;
}

int64_t addHazard(GAMESTATE& game, int64_t kind, int64_t owner, double x) {
  // Hazards share the world kind of drones and torpedoes, so the kind alone does not tell them
  // apart. The y offsets 50, 80 and -50 keep objects added at the same x from coinciding.
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, x, -50, kind == HAZARDKINDPOD ? "Pod" : "Mine");
  EXPECT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(game.HAZARDS[slot], kind, owner, slot));
  return slot;
}

// A plan with `rounds` left and `assigned` rounds at each of the slots.
void openPlan(FIRECONTROLRECORD& plan, int64_t rounds, std::initializer_list<std::pair<int64_t, int64_t>> assigned) {
  // A failed ASSERT here leaves only this helper; the calling test runs on.
  ASSERT_TRUE(FIRECONTROLINITIALIZE(plan, rounds, GAMEMAXOBJECTS));
  plan.OPEN = VDTRUE;
  // Each allocated round comes out of ROUNDSLEFT: 4 rounds with 2 at slot 2 and 1 at slot 1 leave
  // 1.
  for (const auto& [slot, count] : assigned)
    for (int64_t i = 0; i < count; ++i) ASSERT_TRUE(FIRECONTROLALLOCATEROUND(plan, slot, 2));
}
}  // namespace

TEST(Removal, WorldObjectOutsideTheWorldIsRefusedWithoutChange) {
  auto game = threeShipsInOperations();
  addDrone(*game, 0, 1, 100);
  const GAMESTATE before = *game;
  // Three ships and a drone make a world count of 4, so slot 4 is the first unused one and 29 the
  // last array element. Lying inside the arrays is not enough to be accepted.
  for (int64_t slot : {int64_t{-1}, int64_t{4}, int64_t{29}, int64_t{30}}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(GAMEDEACTIVATEWORLDOBJECTTARGET(*game, slot));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
  }
  // A damaged world count beyond the arrays does not open slot 30 up.
  game->WORLD.COUNT = 40;
  // A fresh copy is needed because the changed count already differs from the first one.
  const GAMESTATE damaged = *game;
  EXPECT_FALSE(GAMEDEACTIVATEWORLDOBJECTTARGET(*game, 30));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, damaged));
}

TEST(Removal, ClearRemovedTargetPurgesThePlansThatReachTheSlot) {
  auto game = threeShipsInOperations();
  CLONESHIP& ship = game->SHIPS[0];
  openPlan(ship.FIRECONTROL[FIRECONTROLPLAN_PHOTON], 4, {{2, 2}, {1, 1}});
  openPlan(ship.FIRECONTROL[FIRECONTROLPLAN_DRONE], 3, {{2, 3}});
  // A plan whose target count stops short of the slot is skipped, whatever
  // lies beyond its count.
  ship.FIRECONTROL[FIRECONTROLPLAN_PULSER].TARGETCOUNT = 2;
  // A target count of 2 covers slots 0 and 1 only. These 5 rounds must neither be cleared nor
  // credited to ROUNDSLEFT, which stays 0.
  ship.FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[2] = 5;
  EXPECT_TRUE(GAMECLEARREMOVEDTARGET(ship, 2));
  const FIRECONTROLRECORD& photon = ship.FIRECONTROL[FIRECONTROLPLAN_PHOTON];
  EXPECT_EQ(photon.ROUNDS[2], 0);
  EXPECT_EQ(photon.ROUNDS[1], 1) << "other targets keep their rounds";
  // One round was left, and the 2 purged from slot 2 come back: 1 + 2 = 3.
  EXPECT_EQ(photon.ROUNDSLEFT, 3);
  EXPECT_EQ(photon.OPEN, VDTRUE) << "purging a target does not close the plan";
  EXPECT_EQ(ship.FIRECONTROL[FIRECONTROLPLAN_DRONE].ROUNDSLEFT, 3);
  EXPECT_EQ(ship.FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[2], 5);
  EXPECT_EQ(ship.FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDSLEFT, 0);

  // The purge stops at the first plan that refuses; later plans are untouched.
  CLONESHIP broken = game->SHIPS[1];
  openPlan(broken.FIRECONTROL[FIRECONTROLPLAN_PHOTON], 2, {{0, 1}});
  broken.FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].TARGETCOUNT = 3;
  // A negative round count makes this plan refuse the purge, between a photon plan that is purged
  // before it and a plasma plan that would come after.
  broken.FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].ROUNDS[0] = -1;
  openPlan(broken.FIRECONTROL[FIRECONTROLPLAN_PLASMA], 2, {{0, 2}});
  EXPECT_FALSE(GAMECLEARREMOVEDTARGET(broken, 0));
  // The photon purge stays in place although the call failed. This function does not roll back, so
  // a caller that needs all or nothing must restore the ship itself.
  EXPECT_EQ(broken.FIRECONTROL[FIRECONTROLPLAN_PHOTON].ROUNDS[0], 0);
  EXPECT_EQ(broken.FIRECONTROL[FIRECONTROLPLAN_PLASMA].ROUNDS[0], 2);

  const CLONESHIP untouched = game->SHIPS[2];
  EXPECT_FALSE(GAMECLEARREMOVEDTARGET(game->SHIPS[2], -1));
  EXPECT_EQ(std::memcmp(&untouched, &game->SHIPS[2], sizeof untouched), 0);
}

TEST(Removal, ShipWithAnOpenPulserPlanGetsItsRoundsBackAndOthersLoseTheirs) {
  auto game = threeShipsInOperations();
  CLONESHIP& vega = game->SHIPS[0];
  // 3 of the 4 rounds are aimed at Altair, leaving 1; removing Vega must bring the count back to
  // 4.
  openPlan(vega.FIRECONTROL[FIRECONTROLPLAN_PULSER], 4, {{1, 3}});
  vega.SELFDESTRUCT = VDTRUE;
  // All 3 rounds are assigned. Only the 2 aimed at Vega's slot return, while the one at Deneb
  // stays, so ROUNDSLEFT ends at 2.
  openPlan(game->SHIPS[1].FIRECONTROL[FIRECONTROLPLAN_PHOTON], 3, {{0, 2}, {2, 1}});
  openPlan(game->SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR], 2, {{0, 2}});
  game->COMBATSCORE[0] = 40;
  const GAMESTATE before = *game;

  ASSERT_TRUE(GAMEDEACTIVATESHIP(*game, 0));

  for (int plan = 0; plan < GAMEFIRECONTROLPLANS; ++plan) {
    SCOPED_TRACE(plan);
    EXPECT_EQ(vega.FIRECONTROL[plan].OPEN, 0);
    EXPECT_EQ(FIRECONTROLASSIGNEDROUNDS(vega.FIRECONTROL[plan]), 0);
  }
  EXPECT_EQ(vega.FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDSLEFT, 4);
  EXPECT_EQ(vega.SELFDESTRUCT, 0);
  const FIRECONTROLRECORD& altair = game->SHIPS[1].FIRECONTROL[FIRECONTROLPLAN_PHOTON];
  EXPECT_EQ(altair.ROUNDS[0], 0);
  EXPECT_EQ(altair.ROUNDS[2], 1);
  EXPECT_EQ(altair.ROUNDSLEFT, 2);
  EXPECT_EQ(altair.OPEN, VDTRUE);
  EXPECT_EQ(game->SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].ROUNDSLEFT, 2);

  EXPECT_EQ(game->WORLD.OBJECTS[0].ACTIVE, 0);
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, 0));
  EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, 1) << "the action passes on";
  EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(game->TURNCOMPLETE, before.TURNCOMPLETE);
  // What removal leaves alone.
  EXPECT_EQ(game->WORLD.COUNT, before.WORLD.COUNT);
  // A removed ship keeps its index, its world slot and its descriptive data. Nothing is compacted,
  // so the indices other records hold remain valid.
  EXPECT_EQ(game->TEAM[0], before.TEAM[0]);
  EXPECT_EQ(game->COMBATSCORE[0], 40);
  EXPECT_TRUE(game->OBJECTNAME[0] == before.OBJECTNAME[0]);
  EXPECT_EQ(game->SHIPS[0].WORLDOBJECT, 0);
  EXPECT_EQ(game->CLASSCHAR[0], before.CLASSCHAR[0]);
}

TEST(Removal, ProjectilesHomingOnARemovedObjectGoWithItButPodsStay) {
  auto game = threeShipsInOperations();
  const int64_t drone = addDrone(*game, 0, 1, 250);          // homing on Altair
  // The target is a world slot, not a ship number. This makes a chain: removing Altair removes the
  // drone, and removing the drone removes this torpedo.
  const int64_t plasma = addPlasma(*game, 2, drone, 240);    // homing on that drone
  const int64_t other = addDrone(*game, 1, 2, 500);          // homing on Deneb
  const int64_t otherPlasma = addPlasma(*game, 0, 2, 550);   // homing on Deneb too
  const int64_t pod = addHazard(*game, HAZARDKINDPOD, 1, 320);  // laid by Altair
  openPlan(game->SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_PULSER], 3, {{drone, 1}, {plasma, 1}});

  ASSERT_TRUE(GAMEDEACTIVATESHIP(*game, 1));

  EXPECT_EQ(game->WORLD.OBJECTS[drone].ACTIVE, 0);
  EXPECT_EQ(game->DRONES[drone].ACTIVE, 0);
  EXPECT_EQ(game->DRONES[drone].TARGET, 1) << "the record keeps its other members";
  EXPECT_EQ(game->WORLD.OBJECTS[plasma].ACTIVE, 0);
  EXPECT_EQ(game->PLASMAS[plasma].ACTIVE, 0);
  EXPECT_EQ(game->PLASMAS[plasma].DAMAGE, 20);
  EXPECT_EQ(game->SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDSLEFT, 3)
      << "rounds at the removed projectiles come back too";
  // Altair launched this drone, yet it survives: the target decides what goes along with a removed
  // ship, not the owner.
  EXPECT_NE(game->WORLD.OBJECTS[other].ACTIVE, 0);
  EXPECT_NE(game->DRONES[other].ACTIVE, 0);
  EXPECT_NE(game->WORLD.OBJECTS[otherPlasma].ACTIVE, 0) << "a torpedo at another target flies on";
  EXPECT_NE(game->PLASMAS[otherPlasma].ACTIVE, 0);
  EXPECT_NE(game->WORLD.OBJECTS[pod].ACTIVE, 0);
  EXPECT_NE(game->HAZARDS[pod].ACTIVE, 0);
  EXPECT_EQ(game->HAZARDS[pod].OWNER, 1);
  EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, 0) << "a ship that was not acting hands nothing on";
}

TEST(Removal, RemovedHazardSlotReturnsToTheFreeForm) {
  auto game = threeShipsInOperations();
  const int64_t mine = addHazard(*game, HAZARDKINDMINE, 0, 150);
  ASSERT_TRUE(GAMEDEACTIVATEWORLDOBJECTTARGET(*game, mine));
  EXPECT_EQ(game->WORLD.OBJECTS[mine].ACTIVE, 0);
  // Unlike a drone or torpedo, which only loses its active flag, a hazard record is reset whole,
  // so it is compared byte by byte with a newly initialized one.
  ENVIRONMENTALHAZARDRECORD free;
  ENVIRONMENTALHAZARDINITIALIZE(free);
  EXPECT_EQ(std::memcmp(&free, &game->HAZARDS[mine], sizeof free), 0);
  EXPECT_EQ(game->WORLD.COUNT, 4);
}

TEST(Removal, ShipRemovalRefusalsLeaveTheMatchUnchanged) {
  // A snapshots value of 0 makes the state copy fail for lack of memory; the other cases pass 1 so
  // that they are refused for their own reason.
  struct Case { const char* what; int64_t ship; void (*spoil)(GAMESTATE&); int snapshots; };
  const Case cases[] = {
      {"outside operations", 0, [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }, 1},
      {"ship -1", -1, [](GAMESTATE&) {}, 1},
      {"ship beyond the count", 3, [](GAMESTATE&) {}, 1},
      {"ship already out of the schedule", 1, [](GAMESTATE& g) { g.OPERATIONS.AVAILABLE[1] = VDFALSE; }, 1},
      {"ship whose world object is gone", 1, [](GAMESTATE& g) { g.WORLD.OBJECTS[1].ACTIVE = 0; }, 1},
      {"no memory for the snapshot", 0, [](GAMESTATE&) {}, 0},
      {"another ship's plan refuses to let go of the slot",
       0,
       [](GAMESTATE& g) {
         g.SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_DRONE].TARGETCOUNT = 5;
         g.SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_DRONE].ROUNDS[0] = -2;
       },
       1},
      {"a drone homing on the ship cannot be removed with it",
       0,
       [](GAMESTATE& g) {
         const int64_t drone = addDrone(g, 1, 0, 100);
         // The drone is in slot 3, so a target count of 4 just reaches it. The refusal then comes
         // from the follow-on removal of the drone, not from the ship's own slot.
         g.SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].TARGETCOUNT = drone + 1;
         g.SHIPS[2].FIRECONTROL[FIRECONTROLPLAN_DISRUPTOR].ROUNDS[drone] = -1;
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeShipsInOperations();
    // These plans and the self-destruct flag are things a successful removal would change, so a
    // refusal partway through shows up unless it is undone.
    openPlan(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER], 4, {{1, 2}});
    openPlan(game->SHIPS[1].FIRECONTROL[FIRECONTROLPLAN_PHOTON], 3, {{0, 2}});
    game->SHIPS[0].SELFDESTRUCT = VDTRUE;
    c.spoil(*game);
    // Copied after the spoiling, so that the deliberate damage does not count as a change.
    const GAMESTATE before = *game;
    SNAPSHOTFAILGUARD guard(c.snapshots);
    EXPECT_FALSE(GAMEDEACTIVATESHIP(*game, c.ship));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
  }
}

TEST(Removal, RemovingTheLastShipToActInSubTurnNineEndsTheTurn) {
  // The stale allocating ship 5 becomes -1 only where the turn ends; in sub-turn 3 it must
  // survive.
  struct Case { const char* what; int64_t subturn; GAMEPHASE phase; int64_t nextSubturn, turnComplete, allocating, acting; };
  const Case cases[] = {
      {"sub-turn 9: the turn ends and waits for the continue command", 9, PHASE_ALLOCATION, 0, VDTRUE, -1, -1},
      {"sub-turn 3: the next sub-turn begins", 3, PHASE_OPERATIONS, 4, 0, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeShipsInOperations();
    game->SUBTURN = c.subturn;
    game->ALLOCATINGSHIP = 5;  // a stale value the end of the turn must clear
    // Altair has acted in this sub-turn, Deneb is out for the turn: Vega is
    // the last ship to act, and no record is current.
    game->OPERATIONS.SUBTURNDONE[1] = VDTRUE;
    // SUBTURNDONE lapses with the sub-turn but TURNDONE does not, which is why Altair and not
    // Deneb acts in sub-turn 4.
    game->OPERATIONS.TURNDONE[2] = VDTRUE;
    ASSERT_EQ(game->OPERATIONS.CURRENTRECORD, -1);
    ASSERT_TRUE(GAMEDEACTIVATESHIP(*game, 0));
    EXPECT_EQ(game->PHASE, c.phase);
    EXPECT_EQ(game->SUBTURN, c.nextSubturn);
    EXPECT_EQ(game->TURNCOMPLETE, c.turnComplete);
    EXPECT_EQ(game->ALLOCATINGSHIP, c.allocating);
    EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, c.acting);
  }
}

TEST(Removal, SubTurnNineRemovalAdvancesTheRemainingRecordsBeforeTheTurnEnds) {
  auto game = threeShipsInOperations();
  const int64_t drone = addDrone(*game, 1, 2, 100);  // follows Vega's record in operations order
  game->SUBTURN = 9;
  game->OPERATIONS.SUBTURNDONE[1] = VDTRUE;
  // With both other ships done, removing Vega ends the sub-turn, and after sub-turn 9 the turn as
  // well.
  game->OPERATIONS.SUBTURNDONE[2] = VDTRUE;
  // CURRENTRECORD is a position in the record order, not a slot. Here the two agree, so the drone
  // in slot 3 comes after Vega and is still owed its move.
  game->OPERATIONS.CURRENTRECORD = 0;  // Vega's record (the record order is the identity)
  const double x = game->WORLD.OBJECTS[drone].X;
  ASSERT_TRUE(GAMEDEACTIVATESHIP(*game, 0));
  EXPECT_NE(game->WORLD.OBJECTS[drone].X, x) << "the drone after Vega's record was advanced";
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(game->TURNCOMPLETE, VDTRUE);
  EXPECT_EQ(game->ALLOCATINGSHIP, -1);
  EXPECT_EQ(game->OPERATIONS.CURRENTRECORD, -1);
}

TEST(Removal, ShipDestroyedDuringAHazardAdvanceSkipsTheRecordTransition) {
  auto game = threeShipsInOperations();
  const int64_t drone = addDrone(*game, 1, 2, 100);
  game->OPERATIONS.CURRENTRECORD = 0;
  // The flag marks an advance already in progress; starting another inside it would move records
  // out of turn.
  game->OPERATIONS.ADVANCING = VDTRUE;  // a mine's record is being advanced
  const GAMESTATE before = *game;
  ASSERT_TRUE(GAMEDEACTIVATESHIP(*game, 0));
  EXPECT_EQ(game->WORLD.OBJECTS[drone].X, before.WORLD.OBJECTS[drone].X) << "no record advanced";
  EXPECT_EQ(game->DRONES[drone].FLOWN, before.DRONES[drone].FLOWN);
  EXPECT_EQ(game->OPERATIONS.CURRENTRECORD, 0) << "the walk that is running owns the current record";
  // Only the record walk is held back; the schedule still passes the action to Altair.
  EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, 1);
}
