/*
 * Checks how short-lived objects such as drones and plasma torpedoes get a place in the world. One
 * function finds a slot, preferring the lowest free one and otherwise the one just past the end,
 * and a second fills it, taking the side of the owner. The world object and the drone, plasma,
 * hazard and terrain records share one slot number, so a slot is free only when none of the first
 * four is active there. Filling must also wipe what the last occupant left, and a refusal must
 * change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// A match with a ship on team 3 at slot 0 and `extra` inactive kind-2 slots
// after it, as wreckage of earlier projectiles leaves them.
static std::unique_ptr<GAMESTATE> matchWithFreeSlots(int extra) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 3, 100, 100, "Owner");
  for (int i = 0; i < extra; ++i) {
    // The object is added active and then switched off, so it keeps its projectile kind and still
    // counts in the world. The free slots are therefore 1 up to `extra`.
    const int64_t slot = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 0, 0, "Drone");
    game->WORLD.OBJECTS[slot].ACTIVE = 0;
  }
  return game;
}

TEST(TemporarySlots, FreeSlotRule) {
  struct Case {
    const char* what;
    int64_t slot;  // the slot made unusable, -1 none
    int how;       // 0 active, 1 kind 0, 2 drone record, 3 plasma record, 4 hazard record
    int64_t expected;
  };
  // Slots 1 and 2 are free at the start. Spoiling slot 1 must give 2, the next free slot, and not
  // 3, the end of the world.
  const Case cases[] = {
      {"the lowest free slot first", -1, 0, 1},
      {"an active projectile is passed over", 1, 0, 2},
      {"an inactive ship wreck is never reused", 1, 1, 2},
      {"a slot still holding a drone record", 1, 2, 2},
      {"a slot still holding a plasma record", 1, 3, 2},
      {"a slot still holding a hazard record", 1, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = matchWithFreeSlots(2);
    if (c.slot >= 0) {
      switch (c.how) {
        case 0: game->WORLD.OBJECTS[c.slot].ACTIVE = VDTRUE; break;
        // The object stays inactive here; its kind alone rules the slot out.
        case 1: game->WORLD.OBJECTS[c.slot].KIND = WORLDKIND_SHIP; break;
        // The world object is inactive while the record at the same number is still in use, so
        // checking the object alone would hand out an occupied slot.
        case 2: game->DRONES[c.slot].ACTIVE = VDTRUE; break;
        case 3: game->PLASMAS[c.slot].ACTIVE = VDTRUE; break;
        default: game->HAZARDS[c.slot].ACTIVE = VDTRUE; break;
      }
    }
    EXPECT_EQ(GAMEFINDFREETEMPORARYRECORDSLOT(*game), c.expected);
  }
}

TEST(TemporarySlots, NeverBeyondSlot28) {
  struct Case { const char* what; int filled; int64_t freeSlot; int64_t expected; };
  // With 28 objects slots 0 to 27 are taken and the world may grow to slot 28. With 29 the next
  // would be slot 29, which is refused although the world has room for it.
  const Case cases[] = {
      {"28 slots in use: the new slot 28", 28, -1, 28},
      {"29 slots in use, none free: refused below the 30-slot world", 29, -1, -1},
      {"29 slots in use, slot 28 free", 29, 28, 28},
      {"30 slots in use, none free", 30, -1, -1},
      {"30 slots in use, only slot 29 free: slot 29 is never taken", 30, 29, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREMATCH();
    for (int i = 0; i < c.filled; ++i) FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, i, 0, "Drone");
    if (c.freeSlot >= 0) game->WORLD.OBJECTS[c.freeSlot].ACTIVE = 0;
    EXPECT_EQ(GAMEFINDFREETEMPORARYRECORDSLOT(*game), c.expected);
  }
  auto wild = FIXTUREMATCH();
  // A count beyond the 30 slots is refused outright and not used as an index.
  wild->WORLD.COUNT = 31;
  EXPECT_EQ(GAMEFINDFREETEMPORARYRECORDSLOT(*wild), -1);
  // A record left active beyond the world would share its slot.
  auto stale = FIXTUREMATCH();
  FIXTUREADDOBJECT(*stale, WORLDKIND_SHIP, 0, 0, "Owner");
  // The world holds one object, so slot 1 is the one at the end. The search answers -1 and does
  // not try slot 2, which would leave a gap.
  stale->HAZARDS[1].ACTIVE = VDTRUE;
  EXPECT_EQ(GAMEFINDFREETEMPORARYRECORDSLOT(*stale), -1);
}

TEST(TemporarySlots, OccupyTakesTheOwnersSideAndClearsTheOldOccupant) {
  auto game = matchWithFreeSlots(1);
  // What the last occupant of slot 1 left behind.
  game->TEAM[1] = 5;
  game->SCANLIMIT[1] = 3;
  // Scan stages lie in one flat array, a block of GAMEMAXOBJECTS entries per team, so the slot has
  // one entry in every team's block to clear.
  for (int t = 0; t < GAMEMAXTEAMS; ++t) game->SCANSTAGE[t * GAMEMAXOBJECTS + 1] = 2;
  game->TOWLOCK[1] = 4;
  game->TRANSFERLOCK[1] = 4;
  game->DOCKLOCK[1] = 4;
  game->COMBATSCORE[1] = 77;
  game->HAZARDS[1].KIND = HAZARDKINDMINE;  // an inactive hazard record not yet emptied
  game->TERRAIN[1].STATE = TERRAINSTATERUBBLE;
  game->WORLD.OBJECTS[1].VX = 3;

  // The last argument is the owner's object index. Ship 0 is on team 3, so the slot's stale team 5
  // must become 3.
  ASSERT_TRUE(GAMEOCCUPYTEMPORARYRECORDSLOT(*game, 1, 12.5, -4, "Drone", 'V', 0));
  const WORLDOBJECT& o = game->WORLD.OBJECTS[1];
  EXPECT_EQ(o.ACTIVE, VDTRUE);
  EXPECT_EQ(o.KIND, WORLDKIND_PROJECTILE);
  EXPECT_EQ(o.X, 12.5);
  EXPECT_EQ(o.Y, -4);
  EXPECT_EQ(o.VX, 0);
  EXPECT_EQ(game->OBJECTNAME[1].VIEW(), "Drone");
  EXPECT_EQ(game->CLASSCHAR[1], 'V');
  EXPECT_EQ(game->TEAM[1], 3);
  EXPECT_EQ(game->SCANLIMIT[1], 0);
  for (int t = 0; t < GAMEMAXTEAMS; ++t) EXPECT_EQ(game->SCANSTAGE[t * GAMEMAXOBJECTS + 1], 0);
  // Locks and the hazard's owner are emptied to -1, while the scan fields go back to 0.
  EXPECT_EQ(game->TOWLOCK[1], -1);
  EXPECT_EQ(game->TRANSFERLOCK[1], -1);
  EXPECT_EQ(game->DOCKLOCK[1], -1);
  // The combat score is the one leftover here that survives the change of occupant.
  EXPECT_EQ(game->COMBATSCORE[1], 77);
  EXPECT_EQ(game->HAZARDS[1].KIND, 0);
  EXPECT_EQ(game->HAZARDS[1].OWNER, -1);
  EXPECT_EQ(game->TERRAIN[1].STATE, TERRAINSTATENONE);
  EXPECT_EQ(game->WORLD.COUNT, 2);  // a reused slot does not grow the world

  // The slot at the end grows the world and the object count with it.
  ASSERT_TRUE(GAMEOCCUPYTEMPORARYRECORDSLOT(*game, 2, 0, 0, "Plasma Torpedo", 'V', 0));
  EXPECT_EQ(game->WORLD.COUNT, 3);
  EXPECT_EQ(game->OBJECTCOUNT, 3);
}

TEST(TemporarySlots, OccupyRefusals) {
  struct Case { const char* what; int64_t slot; double x; int64_t owner; size_t nameLength; };
  const double nan = std::nan("");
  // The world has slots 0 and 1, so 2 is the only new slot allowed and 3 would leave a hole; owner
  // 2 names no object. Each row breaks one condition and keeps the rest good.
  const Case cases[] = {
      {"the owner's own active slot", 0, 0, 0, 5},
      {"a slot beyond the one at the end", 3, 0, 0, 5},
      {"a negative slot", -1, 0, 0, 5},
      {"an owner outside the world", 1, 0, 2, 5},
      {"a position that is not a number", 1, nan, 0, 5},
      {"an infinite position", 1, HUGE_VAL, 0, 5},
      {"a name longer than 80 bytes", 1, 0, 0, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = matchWithFreeSlots(1);
    // The full copy catches a partial write: all checks must pass before the first field is
    // changed.
    const auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_FALSE(GAMEOCCUPYTEMPORARYRECORDSLOT(*game, c.slot, c.x, 0, std::string(c.nameLength, 'D'), 'V', c.owner));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
  // Slot 0 is a slot like any other once it is free: the owner need not be
  // the first object.
  auto first = FIXTUREMATCH();
  const int64_t wreck = FIXTUREADDOBJECT(*first, WORLDKIND_PROJECTILE, 0, 0, "Drone");
  first->WORLD.OBJECTS[wreck].ACTIVE = 0;
  FIXTUREADDSHIP(*first, FIXTURESHIP::CRUISER, 3, 100, 100, "Owner");
  ASSERT_EQ(wreck, 0);
  EXPECT_EQ(GAMEFINDFREETEMPORARYRECORDSLOT(*first), 0);
  // The owner sits at slot 1, after the slot being filled, and its team 3 is copied down to slot
  // 0.
  EXPECT_TRUE(GAMEOCCUPYTEMPORARYRECORDSLOT(*first, 0, 0, 0, "Drone", 'V', 1));
  EXPECT_EQ(first->TEAM[0], 3);
  // A name of exactly 80 bytes is a name the slot takes.
  auto named = matchWithFreeSlots(1);
  EXPECT_TRUE(GAMEOCCUPYTEMPORARYRECORDSLOT(*named, 1, 0, 0, std::string(80, 'D'), 'V', 0));
  EXPECT_EQ(named->OBJECTNAME[1].SIZE(), 80);
  auto full = FIXTUREMATCH();
  FIXTUREADDSHIP(*full, FIXTURESHIP::CRUISER, 0, 0, 0, "Owner");
  // The ship and 28 projectiles fill slots 0 to 28. Slot 29 is then the one at the end, but
  // filling it is refused under the same limit the search keeps.
  for (int i = 1; i < 29; ++i) FIXTUREADDOBJECT(*full, WORLDKIND_PROJECTILE, i, 0, "Drone");
  const auto before = std::make_unique<GAMESTATE>(*full);
  EXPECT_FALSE(GAMEOCCUPYTEMPORARYRECORDSLOT(*full, 29, 0, 0, "Drone", 'V', 0));
  EXPECT_TRUE(GAMESTATEEQUAL(*full, *before));
}
