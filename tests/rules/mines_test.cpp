/*
 * Exercises environmental hazards, that is mines and pods, from laying them to their effect on
 * ships and projectiles. A hazard occupies a world slot and the HAZARDS record of the same index,
 * with arrays such as CLASSCHAR, TEAM and SCANSTAGE running parallel. Creation fills a slot;
 * deployment adds range, stock and energy of the acting ship; the advance visits one slot or,
 * given -1, the whole world. Refusals are checked by copying the whole state beforehand and
 * comparing afterwards, so a partial change shows up. Distances and random draws are chosen so
 * that the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/numeric.h"
#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "support/wordsearch.h"

namespace {
// Minelayer (ship 0, team 2) acts at (100, 100) with four energy in its
// transporter (cost 2, range 80) and three hazards in stock; Target (ship 1,
// team 1) waits at (400, 100).
std::unique_ptr<GAMESTATE> minefield() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 2, 100, 100, "Minelayer");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 400, 100, "Target");
  CLONESHIP& s = game->SHIPS[0];
  EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.SENSORBANK, 1));
  // Four energy pays for two deployments at a cost of 2, while the stock below allows three, so
  // energy runs out first.
  EXPECT_TRUE(ENERGYASSIGN(s.ENERGY, s.TRANSPORTERBANK, 4));
  s.DEPLOYSTOCK = 3;
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// The copy lives on the heap and serves as the before picture for GAMESTATEEQUAL. Take it after
// the last setup step, or the setup itself counts as a change.
std::unique_ptr<GAMESTATE> copyOf(const GAMESTATE& game) { return std::make_unique<GAMESTATE>(game); }

int64_t transporterEnergy(const GAMESTATE& game) {
  const CLONESHIP& s = game.SHIPS[0];
  return s.ENERGY.BANKS[s.TRANSPORTERBANK].ALLOCATED;
}

// A removed projectile slot, free for the next temporary record.
int64_t addFreeProjectileSlot(GAMESTATE& game) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, 0, 0, "Spent Drone");
  // Only the active flag is cleared. The kind stays projectile, which is what lets creation reuse
  // the slot; a removed asteroid slot is passed over.
  game.WORLD.OBJECTS[slot].ACTIVE = 0;
  return slot;
}
}  // namespace

TEST(Mines, CreationFillsTheSlot) {
  auto game = minefield();
  // Slot 2 is dirtied before it is used, to show what creation resets. SCANSTAGE is indexed by
  // team * GAMEMAXOBJECTS + slot, so this is team 3's view of slot 2.
  game->SCANSTAGE[3 * GAMEMAXOBJECTS + 2] = 2;
  game->SCANLIMIT[2] = 3;
  game->COMBATSCORE[2] = 45;
  game->TERRAIN[2].STATE = TERRAINSTATEPLANET;
  // 0 is a real slot number, so a lock left at 0 would differ from the free value -1 expected
  // below.
  game->TOWLOCK[2] = 0;
  const int64_t slot = GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDPOD, 0, 130.25, -70);
  ASSERT_EQ(slot, 2);
  EXPECT_EQ(game->WORLD.COUNT, 3);
  // The two counts must move together: creation refuses a state in which they differ.
  EXPECT_EQ(game->OBJECTCOUNT, 3);
  const WORLDOBJECT& o = game->WORLD.OBJECTS[2];
  EXPECT_EQ(o.ACTIVE, -1);
  EXPECT_EQ(o.KIND, WORLDKIND_PROJECTILE);
  EXPECT_EQ(o.X, 130.25);
  EXPECT_EQ(o.Y, -70);
  EXPECT_EQ(o.VX, 0);
  EXPECT_EQ(o.VY, 0);
  const ENVIRONMENTALHAZARDRECORD& h = game->HAZARDS[2];
  EXPECT_EQ(h.ACTIVE, -1);
  EXPECT_EQ(h.KIND, HAZARDKINDPOD);
  EXPECT_EQ(h.OWNER, 0);
  // SLOT repeats the record's own index. The advance fails as a whole when the two disagree.
  EXPECT_EQ(h.SLOT, 2);
  EXPECT_EQ(h.STRENGTH, 20);
  EXPECT_EQ(game->OBJECTNAME[2].VIEW(), "Countermeasure Pod");
  // Class character and team are taken from the owner, here ship 0 of team 2. The mine laid for
  // slot 1 further down gets team 1 in the same way.
  EXPECT_EQ(game->CLASSCHAR[2], 'V');
  EXPECT_EQ(game->TEAM[2], 2);
  EXPECT_EQ(game->SCANLIMIT[2], 0);
  for (int64_t t = 0; t < GAMEMAXTEAMS; ++t) EXPECT_EQ(game->SCANSTAGE[t * GAMEMAXOBJECTS + 2], 0) << t;
  EXPECT_EQ(game->TOWLOCK[2], -1);
  EXPECT_EQ(game->TRANSFERLOCK[2], -1);
  EXPECT_EQ(game->DOCKLOCK[2], -1);
  EXPECT_EQ(game->TERRAIN[2].STATE, TERRAINSTATENONE);
  EXPECT_EQ(game->COMBATSCORE[2], 45) << "the slot's score is left as it was";
  EXPECT_EQ(game->SHIPS[0].DEPLOYSTOCK, 3) << "creation spends no stock";
  EXPECT_EQ(transporterEnergy(*game), 4) << "creation spends no energy";
  // The second hazard has another owner and kind, so values fixed to the first one would be
  // caught: strength 10 instead of 20, team 1 instead of 2.
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), 3);
  EXPECT_EQ(game->OBJECTNAME[3].VIEW(), "Proximity Mine");
  EXPECT_EQ(game->HAZARDS[3].STRENGTH, 10);
  EXPECT_EQ(game->TEAM[3], 1);
}

TEST(Mines, CreationTakesTheLowestFreeProjectileSlot) {
  auto game = minefield();
  const int64_t drone = addFreeProjectileSlot(*game);   // slot 2, but its drone record still flies
  game->DRONES[drone].ACTIVE = VDTRUE;
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 0, 0, "Rock");  // slot 3
  game->WORLD.OBJECTS[rock].ACTIVE = 0;  // a removed slot of another kind is never reused
  const int64_t spent = addFreeProjectileSlot(*game);  // slot 4
  addFreeProjectileSlot(*game);                        // slot 5
  // Slot 2 is passed over for its active drone record and slot 3 for its kind, which leaves 4 as
  // the lowest free slot. Reuse keeps the world count at 6.
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), spent);
  EXPECT_EQ(game->WORLD.COUNT, 6);
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), 5);
  // With 4 and 5 taken again nothing is left to reuse, so the hazard is appended and the count
  // rises to 7.
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 1, 0, 0), 6);
  EXPECT_EQ(game->WORLD.COUNT, 7);
}

TEST(Mines, CreationRefusals) {
  struct Case { const char* what; int64_t kind, owner; double x, y; int mutate; };
  // mutate: 0 nothing, 1 owner inactive, 2 object count off by one, 3 world count 31,
  // 4 owner class -1, 5 owner class 256, 6 stale record beyond the world
  const Case cases[] = {
      {"kind 0", 0, 0, 0, 0, 0},
      {"kind 3", 3, 0, 0, 0, 0},
      {"owner -1", HAZARDKINDMINE, -1, 0, 0, 0},
      {"owner beyond the world", HAZARDKINDMINE, 2, 0, 0, 0},
      {"owner out of play", HAZARDKINDMINE, 0, 0, 0, 1},
      {"object count disagrees with the world", HAZARDKINDMINE, 0, 0, 0, 2},
      {"world count 31", HAZARDKINDMINE, 0, 0, 0, 3},
      {"x not a number", HAZARDKINDMINE, 0, std::nan(""), 0, 0},
      {"y beyond 1e12", HAZARDKINDMINE, 0, 0, -1.0000001e12, 0},
      {"x infinite", HAZARDKINDMINE, 0, INFINITY, 0, 0},
      {"owner without a class character", HAZARDKINDMINE, 0, 0, 0, 4},
      {"owner class above a byte", HAZARDKINDMINE, 0, 0, 0, 5},
      {"the appended slot still holds a plasma record", HAZARDKINDMINE, 0, 0, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    if (c.mutate == 1) game->WORLD.OBJECTS[0].ACTIVE = 0;
    // The world holds 2 objects, so 3 makes the counts disagree.
    if (c.mutate == 2) game->OBJECTCOUNT = 3;
    // Both counts are raised together, so that the refusal comes from the size and not from a
    // mismatch.
    if (c.mutate == 3) game->WORLD.COUNT = game->OBJECTCOUNT = 31;
    if (c.mutate == 4) game->CLASSCHAR[0] = -1;
    if (c.mutate == 5) game->CLASSCHAR[0] = 256;
    // Slot 2 is the next to be appended. A projectile record still active there would share the
    // slot with the new hazard.
    if (c.mutate == 6) game->PLASMAS[2].ACTIVE = VDTRUE;
    const auto before = copyOf(*game);
    EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, c.kind, c.owner, c.x, c.y), -1);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  auto game = minefield();
  const int64_t mine = GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 0, 1e12, -1e12);
  ASSERT_EQ(mine, 2) << "1e12 itself is a valid coordinate";
  {
    // Class characters run 0 to 255, both ends included.
    for (const int64_t classChar : {0, 255}) {
      SCOPED_TRACE(classChar);
      auto edge = minefield();
      edge->CLASSCHAR[0] = classChar;
      const int64_t laid = GAMECREATEENVIRONMENTALHAZARD(*edge, HAZARDKINDMINE, 0, 0, 0);
      ASSERT_EQ(laid, 2);
      // The hazard carries its owner's class character, which is why an owner outside 0 to 255 is
      // refused: the rows above try -1 and 256.
      EXPECT_EQ(edge->CLASSCHAR[laid], classChar);
    }
  }
  const auto before = copyOf(*game);
  // The mine's slot is inside the world and active, so those two owner checks alone would let it
  // through.
  EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDPOD, mine, 0, 0), -1) << "a mine lays no pods";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// Hazards never go beyond slot 28: with 29 slots in use and none of them a
// free projectile slot, creation is refused although the world could hold 30.
TEST(Mines, TwentyNineSlotLimit) {
  struct Case { const char* what; int64_t used; bool freeSlot29; int64_t expected; };
  const Case cases[] = {
      {"28 slots in use: the hazard takes slot 28", 28, false, 28},
      {"29 slots in use: refused", 29, false, -1},
      {"30 in use with slot 29 free: still refused", 30, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    while (game->WORLD.COUNT < c.used) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 900, 900, "Rock");
    if (c.freeSlot29) {
      // The last rock is turned into a free projectile slot. At a lower index it would be reused;
      // index 29 lies past the highest slot a hazard may take.
      game->WORLD.OBJECTS[29].KIND = WORLDKIND_PROJECTILE;
      game->WORLD.OBJECTS[29].ACTIVE = 0;
    }
    const auto before = copyOf(*game);
    EXPECT_EQ(GAMECREATEENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 0, 0, 0), c.expected);
    if (c.expected < 0) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    } else {
      EXPECT_EQ(game->WORLD.COUNT, c.used + 1);
    }
  }
}

TEST(Mines, DeploymentRange) {
  auto game = minefield();
  // The -7 is no possible range, so the call has to write its output. On failure it writes 0,
  // which the later checks confirm.
  int64_t range = -7;
  EXPECT_TRUE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range));
  EXPECT_EQ(range, 80);
  game->SHIPS[0].DEPLOYSTOCK = 0;
  EXPECT_FALSE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range)) << "nothing left to deploy";
  EXPECT_EQ(range, 0);
  game->SHIPS[0].DEPLOYSTOCK = 1;
  // Damage shortens the range in proportion: 80 * (100 - 25) / 100 = 60.
  game->SHIPS[0].CONDITION[TRANSPORTERS].DAMAGE = 25;
  EXPECT_TRUE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range));
  EXPECT_EQ(range, 60);
  game->PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(*game, range)) << "outside operations";
  EXPECT_EQ(range, 0);
}

TEST(Mines, Deployment) {
  struct Case { const char* what; int64_t kind; double dx, dy; int64_t stock; bool ok; };
  // dx and dy are offsets from the ship at (100, 100). The distance is rounded half to even before
  // it is held against 80, so 80.5 becomes 80 and passes while 80.6 becomes 81 and fails. The row
  // with stock 1 shows that the last hazard can still be laid.
  const Case cases[] = {
      {"a mine at 50", HAZARDKINDMINE, 50, 0, 3, true},
      {"a pod at the full range of 80", HAZARDKINDPOD, 0, 80, 3, true},
      {"80.5 rounds to 80 and is inside", HAZARDKINDMINE, 80.5, 0, 3, true},
      {"80.6 rounds to 81 and is outside", HAZARDKINDMINE, 80.6, 0, 3, false},
      {"32767.5 is refused before rounding", HAZARDKINDMINE, 32767.5, 0, 3, false},
      {"on the ship itself", HAZARDKINDPOD, 0, 0, 1, true},
      {"kind 3", 3, 10, 0, 3, false},
      {"kind 0", 0, 10, 0, 3, false},
      {"no stock left", HAZARDKINDMINE, 10, 0, 0, false},
      {"x not a number", HAZARDKINDMINE, std::nan(""), 0, 3, false},
      {"y beyond 1e12", HAZARDKINDMINE, 0, 2e12, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    game->SHIPS[0].DEPLOYSTOCK = c.stock;
    const auto before = copyOf(*game);
    const int64_t slot = GAMEDEPLOYENVIRONMENTALHAZARD(*game, c.kind, 100 + c.dx, 100 + c.dy);
    if (!c.ok) {
      EXPECT_EQ(slot, -1);
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
      continue;
    }
    ASSERT_EQ(slot, 2);
    EXPECT_EQ(game->HAZARDS[2].KIND, c.kind);
    EXPECT_EQ(game->HAZARDS[2].OWNER, 0) << "the owner is the ship's world slot";
    // The position is stored as given, without the rounding used for the range: an offset of 80.5
    // leaves the mine at 180.5.
    EXPECT_EQ(game->WORLD.OBJECTS[2].X, 100 + c.dx);
    EXPECT_EQ(game->SHIPS[0].DEPLOYSTOCK, c.stock - 1);
    // One deployment costs 2 of the 4 energy.
    EXPECT_EQ(transporterEnergy(*game), 2);
  }
}

// The transporter holds two costs: the third deployment finds no energy and
// leaves stock, world and records as they were.
TEST(Mines, DeploymentWithoutEnergyChangesNothing) {
  // Two deployments bring the energy from 4 to 0 and the stock from 3 to 1. The stock left over
  // matters: it shows that the third one fails for want of energy alone.
  auto game = minefield();
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 120, 100), 2);
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDPOD, 100, 140), 3);
  EXPECT_EQ(transporterEnergy(*game), 0);
  const auto before = copyOf(*game);
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 100, 60), -1);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_EQ(game->SHIPS[0].DEPLOYSTOCK, 1);
  EXPECT_EQ(game->WORLD.COUNT, 4);
}

TEST(Mines, DeploymentRefusedWithoutASnapshotOrASlot) {
  auto game = minefield();
  const auto before = copyOf(*game);
  {
    // Deployment needs a snapshot to fall back on and refuses when it cannot have one. The braces
    // end the guard before the second half of the test, which must fail for a different reason.
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 120, 100), -1);
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  while (game->WORLD.COUNT < 29) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 900, 900, "Rock");
  // Energy, stock and range are all sufficient here, so the refusal comes from the 29 slots in
  // use. Equality with this copy shows that no energy or stock was lost on the way.
  const auto full = copyOf(*game);
  EXPECT_EQ(GAMEDEPLOYENVIRONMENTALHAZARD(*game, HAZARDKINDMINE, 120, 100), -1);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *full));
}

TEST(Mines, SensorDisruption) {
  struct Case { const char* what; int64_t fitted, damage, points; bool ok; int64_t after; };
  // One disruption carries 0 to 10 points. The sum stops at 100, so 95 + 10 gives 100, but damage
  // already above 100 is kept: 120 is neither raised nor cut back.
  const Case cases[] = {
      {"10 points on whole sensors", 1, 0, 10, true, 10},
      {"0 points change nothing", 1, 37, 0, true, 37},
      {"95 saturates at wrecked", 1, 95, 10, true, 100},
      {"120 stays 120 instead of wrapping to -126", 1, 120, 10, true, 120},
      {"unfitted sensors are disrupted too", 0, 20, 5, true, 25},
      {"11 points are refused", 1, 0, 11, false, 0},
      {"negative points are refused", 1, 0, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    CLONESHIP& t = game->SHIPS[1];
    t.CONDITION[SENSORS].INSTALLED = c.fitted;
    t.CONDITION[SENSORS].DAMAGE = c.damage;
    if (c.fitted == 0) {
      // Without sensors the roster has no sensor slot; build it afresh.
      ASSERT_TRUE(GAMEBUILDREPAIRROSTER(t));
    }
    const auto before = copyOf(*game);
    EXPECT_EQ(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 1, c.points), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
      continue;
    }
    EXPECT_EQ(t.CONDITION[SENSORS].DAMAGE, c.after);
    if (c.fitted != 0) {
      // The roster holds what is left of the device, not its damage: 37 damage reads 63, and
      // anything from 100 up reads 0. Unfitted sensors have no roster slot to compare.
      const int64_t percent = c.after > 100 ? 0 : 100 - c.after;
      EXPECT_EQ(t.REPAIR.ROSTER[t.CONDITION[SENSORS].ROSTERSLOT], percent) << "the roster follows";
    }
  }
}

TEST(Mines, SensorDisruptionLeavesOtherSlotsAlone) {
  auto game = minefield();
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 0, 0, "Rock");
  const auto before = copyOf(*game);
  EXPECT_TRUE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, rock, 10)) << "no ship in the slot";
  EXPECT_TRUE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 29, 10)) << "a slot beyond the world";
  game->WORLD.OBJECTS[1].ACTIVE = 0;
  // A separate copy is needed because taking the ship out of play is itself a change to the state.
  auto removed = copyOf(*game);
  EXPECT_TRUE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 1, 10)) << "a ship out of play";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *removed));
  game->WORLD.OBJECTS[1].ACTIVE = VDTRUE;
  // With the ship back in play the state must match the first copy, which also covers the two
  // calls made before the removal.
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  // A roster that cannot follow refuses and keeps the old damage.
  game->SHIPS[1].CONDITION[SENSORS].ROSTERSLOT = GAMEMAXROSTER;
  const auto broken = copyOf(*game);
  EXPECT_FALSE(GAMEAPPLYCOUNTERMEASURESENSORDISRUPTION(*game, 1, 4));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *broken));
}

// ---- Advancing mines and pods ----------------------------------------------

namespace {
// A drone of Target's in a new slot at (x, y) with strength 1000, homing on
// `target`: a probe whose lost strength is the damage it was dealt.
int64_t addProbe(GAMESTATE& game, double x, double y, int64_t target = 1) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, x, y, "Seeker Drone");
  // Strength 1000 is far more than the 50 points a mine can deal, so the drone survives and its
  // loss can be read off exactly.
  EXPECT_TRUE(DRONEPROJECTILERESTORE(game.DRONES[slot], 1, target, slot, 10, 1000, 4, 0, 100));
  game.CLASSCHAR[slot] = game.CLASSCHAR[1];
  return slot;
}

// Holds only for drones made by addProbe, which start at 1000.
int64_t lostStrength(const GAMESTATE& game, int64_t probe) { return 1000 - game.DRONES[probe].STRENGTH; }

// A hazard of `kind` laid by Minelayer's slot at (x, y), without energy or stock.
int64_t lay(GAMESTATE& game, int64_t kind, double x, double y) {
  // Uses creation rather than deployment, so a hazard can lie far beyond the transporter's range
  // of 80. The places used around (700, 700) also keep both ships out of a mine's reach.
  const int64_t slot = GAMECREATEENVIRONMENTALHAZARD(game, kind, 0, x, y);
  EXPECT_GE(slot, 0);
  return slot;
}

// How worn a ship is: its device damage less its deflector reserve.
int64_t wear(const CLONESHIP& ship) {
  // The reserve counts negatively so that points it soaks up show as well: a reserve falling from
  // 10 to 4 raises the wear by 6, just as 6 points of device damage would.
  int64_t sum = -ship.DEFLECTORRESERVE;
  for (const DEVICECONDITION& c : ship.CONDITION) sum += c.DAMAGE;
  return sum;
}
}  // namespace

TEST(Mines, DetonationDamageByDistance) {
  struct Case { const char* what; double distance; bool detonates; int64_t damage; };
  // Damage is 50 less the rounded distance, and a mine goes off only below 40. Rounding is half to
  // even: 38.5 becomes 38 and deals 12, while 39.5 becomes 40 and does not trigger.
  const Case cases[] = {
      {"at distance 0 the full 50", 0, true, 50},
      {"at 39 it deals 11", 39, true, 11},
      {"39.4 rounds to 39", 39.4, true, 11},
      {"38.5 rounds to even 38", 38.5, true, 12},
      {"39.5 rounds to even 40: no trigger", 39.5, false, 0},
      {"40 is out of reach", 40, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    const int64_t mine = lay(*game, HAZARDKINDMINE, 700, 700);
    const int64_t probe = addProbe(*game, 700, 700 + c.distance);
    const auto before = copyOf(*game);
    ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
    if (!c.detonates) {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "an idle mine draws nothing and changes nothing";
      continue;
    }
    EXPECT_EQ(game->WORLD.OBJECTS[mine].ACTIVE, 0);
    EXPECT_EQ(game->HAZARDS[mine].ACTIVE, 0);
    EXPECT_EQ(game->HAZARDS[mine].OWNER, -1) << "the record returns to its free form";
    EXPECT_EQ(lostStrength(*game, probe), c.damage);
    // One burst is recorded for the one object damaged. It is placed on the target, not on the
    // mine, in rounded coordinates: a probe at 738.5 gives 738.
    ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 1);
    const GAMETACTICALEFFECT& burst = game->TACTICALEFFECTS.EFFECTS[0];
    EXPECT_EQ(burst.KIND, GAMEEFFECT_IMPACTBURST);
    EXPECT_EQ(burst.SOURCE, 0) << "the owner is the source";
    EXPECT_EQ(burst.TARGET, probe);
    EXPECT_EQ(burst.X, 700);
    EXPECT_EQ(burst.Y, VDROUNDEVEN(700 + c.distance));
    EXPECT_FALSE(FIXTURESAMEWORDS(game->RANDOMWORDS, before->RANDOMWORDS)) << "the burst's draws are kept";
  }
}

TEST(Mines, MinesIgnoreOneAnother) {
  auto game = minefield();
  const int64_t a = lay(*game, HAZARDKINDMINE, 700, 700);
  // The mines lie 5 apart and the nebula right on the first one, well within the trigger distance
  // of 40, so only their kinds can keep the mines quiet.
  const int64_t b = lay(*game, HAZARDKINDMINE, 705, 700);
  FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 700, 700, "Ion Veil");  // static hazards do not count either
  const auto before = copyOf(*game);
  EXPECT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_EQ(game->HAZARDS[a].ACTIVE, -1);
  EXPECT_EQ(game->HAZARDS[b].ACTIVE, -1);
}

// A pod at 39 sets a mine off and is dealt 11; the mine beside it is neither
// set off nor damaged by the blast.
TEST(Mines, APodSetsAMineOff) {
  auto game = minefield();
  const int64_t mine = lay(*game, HAZARDKINDMINE, 700, 700);
  const int64_t other = lay(*game, HAZARDKINDMINE, 700, 710);
  const int64_t pod = lay(*game, HAZARDKINDPOD, 739, 700);
  // Only this mine's slot is advanced, so neither the other mine nor the pod acts on its own.
  ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, mine));
  EXPECT_EQ(game->HAZARDS[mine].ACTIVE, 0);
  EXPECT_EQ(game->HAZARDS[pod].STRENGTH, 20 - 11);
  EXPECT_EQ(game->HAZARDS[other].ACTIVE, -1);
  // At a distance of 10 the blast would have dealt 40, far more than the other mine's strength of
  // 10, so an unchanged 10 means it was left out.
  EXPECT_EQ(game->HAZARDS[other].STRENGTH, 10);
  ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 1);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].TARGET, pod);
}

TEST(Mines, TheOwnerTriggersItsOwnMine) {
  auto game = minefield();
  const int64_t before = wear(game->SHIPS[0]);
  lay(*game, HAZARDKINDMINE, 110, 100);
  ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
  ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 1);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].SOURCE, 0);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].TARGET, 0);
  // The mine lies 10 from the owner, hence 50 - 10 = 40. How the points spread over reserve and
  // devices is left open, so only a rise in wear is checked.
  EXPECT_GT(wear(game->SHIPS[0]), before) << "40 points reached the owner";
}

// Slot -1 visits from the highest slot down; one detonation damages in
// ascending slot order, each burst recorded before its hit.
TEST(Mines, AdvanceVisitsTheHighestSlotFirst) {
  auto game = minefield();
  const int64_t low = lay(*game, HAZARDKINDMINE, 700, 700);
  const int64_t high = lay(*game, HAZARDKINDMINE, 1500, 700);
  const int64_t p1 = addProbe(*game, 700, 720);
  const int64_t p2 = addProbe(*game, 1500, 690);
  const int64_t p3 = addProbe(*game, 1520, 700);
  // p1 has the lowest slot of the three probes, yet its burst comes last because its mine is
  // visited last. Within the higher mine's blast p2 comes before p3 by slot. Distances of 20, 10
  // and 20 give losses of 30, 40 and 30.
  ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
  EXPECT_EQ(game->HAZARDS[low].ACTIVE, 0);
  EXPECT_EQ(game->HAZARDS[high].ACTIVE, 0);
  ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 3);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].TARGET, p2);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[1].TARGET, p3);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[2].TARGET, p1);
  EXPECT_EQ(lostStrength(*game, p1), 30);
  EXPECT_EQ(lostStrength(*game, p2), 40);
  EXPECT_EQ(lostStrength(*game, p3), 30);
}

// A world filled to all 30 slots: the walk and the mine's trigger both
// reach the last slot, whether the mine or what it hits lies there.
TEST(Mines, AFullWorldIsWalkedToItsLastSlot) {
  struct Case { const char* what; bool mineLast; };
  const Case cases[] = {{"the probe in the last slot", false}, {"the mine in the last slot", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    while (game->WORLD.COUNT < GAMEMAXOBJECTS - 2) FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 3000, 3000, "Rock");
    // With 28 slots filled the mine takes slot 28, the highest open to a hazard, and the probe
    // takes 29.
    int64_t mine = lay(*game, HAZARDKINDMINE, 700, 700);
    int64_t probe = addProbe(*game, 700, 720);
    ASSERT_EQ(mine, GAMEMAXOBJECTS - 2);
    ASSERT_EQ(probe, GAMEMAXOBJECTS - 1);
    ASSERT_EQ(game->WORLD.COUNT, GAMEMAXOBJECTS);
    // Creation will not put a mine in slot 29, so that case is made by swapping the two finished
    // objects.
    if (c.mineLast) {
      // the two change places, each record with its slot
      std::swap(game->WORLD.OBJECTS[mine], game->WORLD.OBJECTS[probe]);
      std::swap(game->DRONES[mine], game->DRONES[probe]);
      std::swap(game->HAZARDS[mine], game->HAZARDS[probe]);
      std::swap(game->CLASSCHAR[mine], game->CLASSCHAR[probe]);
      // After the swap each record still names its old slot. Without these two corrections the
      // advance would reject the hazard as inconsistent.
      game->HAZARDS[probe].SLOT = probe;
      game->DRONES[mine].SLOT = mine;
      // The names follow the objects, so the checks below serve both cases.
      std::swap(mine, probe);
    }
    ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
    EXPECT_EQ(game->HAZARDS[mine].ACTIVE, 0);
    EXPECT_EQ(game->WORLD.OBJECTS[mine].ACTIVE, 0);
    ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 1);
    EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].TARGET, probe);
    EXPECT_EQ(lostStrength(*game, probe), 30);
  }
}

TEST(Mines, AnInconsistentRecordFailsTheWholeAdvance) {
  struct Case { const char* what; int mutate; };
  // 1 SLOT not its index, 2 world object out of play, 3 world kind not a projectile, 4 strength 11
  const Case cases[] = {{"a record naming another slot", 1}, {"an inactive world object", 2},
                        {"a world object that is no projectile", 3}, {"an invalid strength", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = minefield();
    // Laid first, the broken mine has the lower slot and is reached last, after the intact one has
    // done its work.
    const int64_t broken = lay(*game, HAZARDKINDMINE, 700, 700);
    lay(*game, HAZARDKINDMINE, 1500, 700);
    addProbe(*game, 1500, 710);  // the higher mine goes off first, then the advance fails
    if (c.mutate == 1) game->HAZARDS[broken].SLOT = broken + 1;
    if (c.mutate == 2) game->WORLD.OBJECTS[broken].ACTIVE = 0;
    if (c.mutate == 3) game->WORLD.OBJECTS[broken].KIND = WORLDKIND_ASTEROIDS;
    if (c.mutate == 4) game->HAZARDS[broken].STRENGTH = 11;
    const auto before = copyOf(*game);
    EXPECT_FALSE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
    // Equality here means a rollback: the higher mine's burst, the probe's lost strength and the
    // random draws are all undone when a later record fails.
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(Mines, AdvanceRefusalsAndEmptySlots) {
  auto game = minefield();
  const int64_t mine = lay(*game, HAZARDKINDMINE, 700, 700);
  // The probe sits right on the mine, so any advance that really reached the mine would set it
  // off. That gives the comparison below its force.
  addProbe(*game, 700, 700);
  const auto before = copyOf(*game);
  EXPECT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, 1)) << "a ship's slot holds no hazard";
  EXPECT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, 29)) << "a slot beyond the world";
  // Slots 0 to 29 are valid arguments even when they hold no hazard, and visiting one succeeds
  // without doing anything. Only numbers outside that range, other than -1, are refused.
  EXPECT_FALSE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, 30));
  EXPECT_FALSE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -2));
  {
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_FALSE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, mine)) << "no snapshot, no advance";
  }
  game->PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1)) << "outside operations";
  // The phase has to go back before the comparison, since it is part of the compared state.
  game->PHASE = PHASE_OPERATIONS;
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  // The single-hazard functions take the random words and the damage report from their caller, so
  // the test supplies its own.
  RANDOMWORDS words = game->RANDOMWORDS;
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  EXPECT_FALSE(GAMEADVANCEPROXIMITYMINE(*game, 1, words, report)) << "a ship is no mine";
  {
    // A mine whose record is out of play advances no more, though its object
    // still stands.
    auto spent = copyOf(*game);
    spent->HAZARDS[mine].ACTIVE = 0;
    const auto spentBefore = copyOf(*spent);
    // Here false means that no mine is there to advance, while the walk above treats an empty slot
    // as success.
    EXPECT_FALSE(GAMEADVANCEPROXIMITYMINE(*spent, mine, words, report));
    EXPECT_TRUE(GAMESTATEEQUAL(*spent, *spentBefore));
  }
  EXPECT_FALSE(GAMEADVANCECOUNTERMEASUREPOD(*game, mine, words, report)) << "a mine is no pod";
}

namespace {
// Earlier-game rules for pods: Minelayer is class K; Target is made class F,
// which K regards as hostile, and sits `distance` east of a pod at (700, 700).
std::unique_ptr<GAMESTATE> podField(double distance, int64_t& pod) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, 0, 100, 100, "Minelayer");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 700 + distance, 700, "Target");
  // The class is kept twice, in the ship and in the per-slot table, and both are changed so that
  // they agree.
  game->SHIPS[1].CLASSCHAR = 'F';
  game->CLASSCHAR[1] = 'F';
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  // The pod lies about 849 from Minelayer, so its own ship stays out of its reach of 200 and
  // cannot add draws.
  pod = lay(*game, HAZARDKINDPOD, 700, 700);
  return game;
}
}  // namespace

TEST(Mines, PodSensorDisruption) {
  struct Case { const char* what; double distance; int64_t targetClass, draw, sensor; bool draws; int64_t after; };
  // The reach is judged on the rounded distance and must be below 200: 199.4 becomes 199 and
  // counts, 199.5 becomes 200 and does not.
  const Case cases[] = {
      {"a hostile ship within reach", 150, 'F', 7, 0, true, 7},
      {"a draw of 0 changes nothing but is drawn", 150, 'F', 0, 30, true, 30},
      {"disruption saturates at wrecked", 150, 'F', 10, 95, true, 100},
      {"199.4 rounds into reach", 199.4, 'F', 4, 0, true, 4},
      {"199.5 rounds to 200: out of reach", 199.5, 'F', 4, 0, false, 0},
      {"a friendly class is left alone", 150, 'R', 4, 0, false, 0},
      {"an unknown class is left alone", 150, 'V', 4, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t pod = -1;
    auto game = podField(c.distance, pod);
    game->SHIPS[1].CLASSCHAR = c.targetClass;
    game->CLASSCHAR[1] = c.targetClass;
    game->SHIPS[1].CONDITION[SENSORS].DAMAGE = c.sensor;
    // Sets the generator up so that its next draw bounded by 11, which yields 0 to 10, is the
    // value the row asks for.
    game->RANDOMWORDS = FIXTUREWORDSDRAWING(11, c.draw);
    const RANDOMWORDS start = game->RANDOMWORDS;
    ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, pod));
    EXPECT_EQ(game->SHIPS[1].CONDITION[SENSORS].DAMAGE, c.draws ? c.after : c.sensor);
    // The draw count is checked apart from the damage because a draw of 0 leaves the sensors alone
    // but still moves the generator on, which shifts every later result.
    EXPECT_TRUE(FIXTURESAMEWORDS(game->RANDOMWORDS, FIXTUREADVANCEDWORDS(start, c.draws ? 1 : 0)));
    EXPECT_EQ(game->HAZARDS[pod].ACTIVE, -1) << "a pod has no time limit";
  }
}

// Every hostile-class object in reach costs a draw, ship or not.
TEST(Mines, PodDrawsForHostileObjectsThatAreNoShips) {
  int64_t pod = -1;
  auto game = podField(1000, pod);
  // Target is 1000 away, so the rocks alone decide the draws: this one at 50 costs one, the far
  // one at 250 costs none.
  const int64_t rock = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 750, 700, "Rock");
  game->CLASSCHAR[rock] = 'O';
  const int64_t far = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 950, 700, "Far Rock");
  game->CLASSCHAR[far] = 'O';
  // The expected state is the present one with the generator moved on by a single draw, so nothing
  // else may change.
  auto expected = copyOf(*game);
  expected->RANDOMWORDS = FIXTUREADVANCEDWORDS(game->RANDOMWORDS, 1);
  ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, pod));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
}

TEST(Mines, PodLuresProjectilesAimedAtItsOwner) {
  struct Case { const char* what; bool plasma; double distance; int64_t aimedAt; int64_t projectileClass; bool lured; int64_t draws; };
  // aimedAt: 0 the pod's owner, 1 Target, -1 the pod itself
  const Case cases[] = {
      {"a drone aimed at the owner turns and is worn down", false, 100, 0, 'V', true, 1},
      {"a plasma torpedo the same", true, 100, 0, 'V', true, 1},
      {"one already homing on the pod is worn down", false, 100, -1, 'V', true, 1},
      {"one aimed elsewhere is left alone", false, 100, 1, 'V', false, 0},
      {"one out of reach is left alone", false, 250, 0, 'V', false, 0},
      {"a hostile-class drone: disruption draw first, then the damage", false, 100, 0, 'F', true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t pod = -1;
    auto game = podField(1000, pod);
    const int64_t slot = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 700, 700 + c.distance, "Seeker");
    const int64_t target = c.aimedAt == 0 ? 0 : (c.aimedAt == 1 ? 1 : pod);
    if (c.plasma) {
      ASSERT_TRUE(PLASMAPROJECTILERESTORE(game->PLASMAS[slot], 1, target, slot, 10, 1000, 4, 0, 100));
    } else {
      ASSERT_TRUE(DRONEPROJECTILERESTORE(game->DRONES[slot], 1, target, slot, 10, 1000, 4, 0, 100));
    }
    game->CLASSCHAR[slot] = c.projectileClass;
    const RANDOMWORDS start = game->RANDOMWORDS;
    RANDOMWORDS probe = start;
    int64_t damage = 0;
    // Replays the draws on a copy of the generator to learn the damage. The last one is bounded by
    // 6, giving 0 to 5 points; an earlier one, present only for the hostile drone, is the
    // disruption draw bounded by 11. With 0 draws the loop does not run and damage stays 0.
    for (int64_t i = 0; i < c.draws; ++i) EXPECT_TRUE(ORIGINALRANDOMNEXTBOUNDED(probe, i + 1 == c.draws ? 6 : 11, damage));
    ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, pod));
    // The lure rewrites TARGET in the projectile's own record, so it is read back from whichever
    // array holds the seeker.
    const int64_t nowTarget = c.plasma ? game->PLASMAS[slot].TARGET : game->DRONES[slot].TARGET;
    const int64_t strength = c.plasma ? game->PLASMAS[slot].STRENGTH : game->DRONES[slot].STRENGTH;
    EXPECT_EQ(nowTarget, c.lured ? pod : target);
    EXPECT_EQ(strength, 1000 - (c.lured ? damage : 0));
    EXPECT_TRUE(FIXTURESAMEWORDS(game->RANDOMWORDS, FIXTUREADVANCEDWORDS(start, c.draws)));
  }
}

TEST(Mines, PodWithAnOwnerOutsideTheWorldFails) {
  int64_t pod = -1;
  auto game = podField(150, pod);
  // The world holds three objects, so owner 20 names an unused slot. The advance must fail as a
  // whole rather than skip the pod.
  game->HAZARDS[pod].OWNER = 20;
  const auto before = copyOf(*game);
  EXPECT_FALSE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// A ship a mine destroys is the mine owner's kill, and the wreck leaves play
// inside the same advance. Whether the hit destroys it depends on the draws:
// seeds are tried until one does.
TEST(Mines, AMineKillIsCreditedToItsOwner) {
  bool destroyed = false;
  for (int64_t seed = 1; seed <= 200 && !destroyed; ++seed) {
    auto game = minefield();
    CLONESHIP& t = game->SHIPS[1];
    // So broadly damaged that the first critical that completes destroys it.
    const int64_t damages[][2] = {{HULLSTRUCTURE, 90}, {SENSORS, 100}, {AUXILIARYPOWER, 80}, {MAINPOWER, 100},
                                  {PULSERS, 100}, {IMPULSEENGINES, 100}, {WARPDRIVE, 41}};
    for (const auto& d : damages) t.CONDITION[d[0]].DAMAGE = d[1];
    // Damage was written straight into the devices, so the repair roster has to be brought into
    // line before the mine hits.
    ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(t.CONDITION, t.REPAIR));
    ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, seed, 77);
    // The mine lies 5 from Target and deals 45 points; Minelayer, 300 away, is untouched.
    lay(*game, HAZARDKINDMINE, 400, 105);
    // The victim is the acting ship: called directly, the advance is marked
    // as one, so the removal starts no second walk of the records.
    int64_t record = 0;
    while (game->OPERATIONS.RECORDORDER[record] != game->SHIPS[1].WORLDOBJECT) ++record;
    game->OPERATIONS.ACTIVEPARTICIPANT = 1;
    game->OPERATIONS.CURRENTRECORD = record;
    ASSERT_TRUE(GAMEADVANCEENVIRONMENTALHAZARDS(*game, -1));
    // Target survived this seed. The next round builds a new match, so damage does not add up
    // across seeds.
    if (GAMEISSHIPACTIVE(*game, 1)) continue;
    destroyed = true;
    EXPECT_EQ(game->OPERATIONS.CURRENTRECORD, record) << "the walk that runs owns the current record";
    EXPECT_EQ(game->WORLD.OBJECTS[1].ACTIVE, 0);
    // The kill moves 50 points: the owner's slot gains them and the victim's slot loses them.
    EXPECT_EQ(game->COMBATSCORE[0], 50) << "the owner's slot is credited";
    EXPECT_EQ(game->COMBATSCORE[1], -50);
    EXPECT_EQ(game->OPERATIONS.ADVANCING, 0) << "the advance leaves no mark behind";
  }
  // Without this check the test would pass with nothing verified if Target outlived all 200 seeds.
  EXPECT_TRUE(destroyed) << "no seed let the mine destroy its victim";
}
