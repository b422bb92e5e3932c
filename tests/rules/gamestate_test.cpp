/*
 * Checks the match record GAMESTATE: its state when constructed, how it is copied, compared and
 * saved, and how its phase moves on. Most cases build a match with FIXTUREMATCH, change something
 * and compare whole records with GAMESTATEEQUAL, so the copy and snapshot results lean on that
 * comparison being complete. A snapshot is a raw pointer that goes from GAMESNAPSHOTTAKE to either
 * GAMESNAPSHOTRELEASE or GAMERESTORESNAPSHOT, and both leave the caller's pointer null. The
 * simulation, scan limit and text cases use small objects of their own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Every byte of a constructed match is zero, the -1 sentinels included.
TEST(GameState, ConstructedRecordIsAllZero) {
  auto game = std::make_unique<GAMESTATE>();
  EXPECT_EQ(game->OPERATIONS.CURRENTRECORD, 0);
  EXPECT_EQ(game->DRONES[5].OWNER, 0);
  EXPECT_EQ(game->TOWLOCK[0], 0);
  EXPECT_EQ(game->HAIL[7], 0);
  EXPECT_EQ(game->SHIPS[29].MOVEMENT.LASTWARPSUBTURN, 0);
  EXPECT_TRUE(game->SHIPS[3].NAME.EMPTY());
  auto zero = std::make_unique<GAMESTATE>();
  // The cast to void* marks the raw write over a class object as intended, which keeps compilers
  // from warning about it.
  std::memset(static_cast<void*>(zero.get()), 0, sizeof(GAMESTATE));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *zero));
}

// A simulation started again on a used record sets every value it owns.
TEST(GameState, SimulationStartsAgainOnAUsedRecord) {
  auto game = std::make_unique<GAMESTATE>();
  // All three fields start away from the values expected below, so one that SIMULATIONINITIALIZE
  // left alone would fail the test.
  game->PHASE = PHASE_OPERATIONS;
  game->SUBTURN = 5;
  game->OBJECTCOUNT = 7;
  SIMULATIONINITIALIZE(*game);
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(game->SUBTURN, 0);
  EXPECT_EQ(game->OBJECTCOUNT, 0);
}

TEST(GameState, CopyIsIndependentAndEqual) {
  auto game = FIXTUREMATCH();
  // The first ship added takes slot 0, and its name is held twice, in SHIPS and in OBJECTNAME, so
  // both are changed and checked below.
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 200, "Vega");
  auto copy = std::make_unique<GAMESTATE>(*game);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *copy));
  EXPECT_TRUE(copy->SHIPS[0].NAME.SET("Altair"));
  EXPECT_TRUE(copy->OBJECTNAME[0].SET("Altair"));
  EXPECT_EQ(game->SHIPS[0].NAME, "Vega");
  EXPECT_EQ(game->OBJECTNAME[0], "Vega");
  EXPECT_FALSE(GAMESTATEEQUAL(*game, *copy));
}

// Equality looks at every field: one changed value anywhere is found.
TEST(GameState, EqualityFindsAChangeInEveryArea) {
  auto base = FIXTUREMATCH();
  FIXTUREADDSHIP(*base, FIXTURESHIP::CRUISER, 0, 100, 200, "Vega");
  // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
  // Several cases use a high index, such as SCANSTAGE[239] or CRITICALHISTORY[11], so a comparison
  // that stops early in an array is caught.
  struct Case { const char* what; void (*change)(GAMESTATE&); };
  const Case cases[] = {
      {"phase", [](GAMESTATE& g) { g.PHASE = PHASE_OPERATIONS; }},
      {"schedule", [](GAMESTATE& g) { g.OPERATIONS.SUBTURNDONE[29] = -1; }},
      {"world double", [](GAMESTATE& g) { g.WORLD.OBJECTS[0].VY = 0.5; }},
      {"random word", [](GAMESTATE& g) { g.RANDOMWORDS.HIGH = 9; }},
      {"scan stage", [](GAMESTATE& g) { g.SCANSTAGE[239] = 2; }},
      {"interaction byte", [](GAMESTATE& g) { g.INTERACTIONBYTE = 7; }},
      {"object name", [](GAMESTATE& g) { EXPECT_TRUE(g.OBJECTNAME[29].SET("Debris")); }},
      {"terrain cell", [](GAMESTATE& g) { g.TERRAIN[3].CELLS[224] = 1; }},
      {"hazard", [](GAMESTATE& g) { g.HAZARDS[29].STRENGTH = 3; }},
      {"ship class code", [](GAMESTATE& g) { EXPECT_TRUE(g.SHIPS[0].CLASSCODE.SET("KBB")); }},
      {"ship sensor radius", [](GAMESTATE& g) { g.SHIPS[0].SENSORRADIUS = 751; }},
      {"ship last field", [](GAMESTATE& g) { g.SHIPS[29].CRITICALHISTORY[11] = -1; }},
      {"effect extra", [](GAMESTATE& g) { g.TACTICALEFFECTS.EFFECTS[29].EXTRA = 5; }},
      {"notice", [](GAMESTATE& g) { g.CRITICALNOTICES.NOTICES[0].EXTRA = 2; }},
      {"campaign hit", [](GAMESTATE& g) { g.CAMPAIGNHITS[1].VICTIM = 4; }},
      {"self-destruct mask", [](GAMESTATE& g) { g.PLAYERSELFDESTRUCTMASK = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own copy: if one were reused, the phase change of the first case would
    // make all later comparisons unequal and hide a missed field.
    auto changed = std::make_unique<GAMESTATE>(*base);
    c.change(*changed);
    EXPECT_FALSE(GAMESTATEEQUAL(*base, *changed));
  }
}

TEST(GameState, RestoreSnapshot) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 200, "Vega");
  // The restore sets the caller's pointer to null, so it has to be given a variable. With nothing
  // to restore it returns false and leaves the match alone.
  GAMESTATE* none = nullptr;
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMERESTORESNAPSHOT(*game, none));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));

  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(*game);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(game->SHIPS[0].NAME.SET("Changed"));
  game->RANDOMWORDS.LOW = 77;
  game->WORLD.OBJECTS[0].X = -5;
  // The answer is false here too, although the match has been put back. The return value therefore
  // does not tell this case from the null one above. The snapshot is used up by the call, so no
  // release follows.
  EXPECT_FALSE(GAMERESTORESNAPSHOT(*game, snapshot));
  EXPECT_EQ(snapshot, nullptr);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  EXPECT_EQ(game->SHIPS[0].NAME, "Vega");
}

TEST(GameState, SnapshotAllocationHookRefuses) {
  auto game = FIXTUREMATCH();
  {
    // The guard's argument is how many snapshots are let through: with 1, the first take succeeds
    // and the second gives null. The refused request is counted as well, hence 2. The inner braces
    // end the guard before the take further down, which must succeed again.
    SNAPSHOTFAILGUARD guard(1);
    GAMESTATE* first = GAMESNAPSHOTTAKE(*game);
    GAMESTATE* second = GAMESNAPSHOTTAKE(*game);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 2);
    GAMESNAPSHOTRELEASE(first);
  }
  GAMESTATE* after = GAMESNAPSHOTTAKE(*game);
  EXPECT_NE(after, nullptr);
  GAMESNAPSHOTRELEASE(after);
}

// A released snapshot's block may serve the next one: the new snapshot holds
// the match as it is now, never what the block held before, and the hook is
// still asked for every snapshot, a ready block or not.
TEST(GameState, SnapshotAfterReleaseCopiesTheMatchAsItIsNow) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 200, "Vega");
  // More snapshots at once than any thread keeps blocks for, released out of
  // order, so some come back from spare blocks and some fresh.
  constexpr int held = 7;
  GAMESTATE* snapshots[held] = {};
  for (int i = 0; i < held; ++i) {
    game->RANDOMWORDS.LOW = 100 + i;
    snapshots[i] = GAMESNAPSHOTTAKE(*game);
    ASSERT_NE(snapshots[i], nullptr);
  }
  // The marks 100 to 106 are read back only once all seven snapshots exist. If two shared a block,
  // the later one would have overwritten the earlier mark.
  for (int i = 0; i < held; ++i) EXPECT_EQ(snapshots[i]->RANDOMWORDS.LOW, 100 + i);
  for (int i : {3, 0, 6, 1, 5, 2, 4}) GAMESNAPSHOTRELEASE(snapshots[i]);
  for (GAMESTATE* s : snapshots) EXPECT_EQ(s, nullptr);

  // The match must now differ from what the released blocks held. Two texts, a position and
  // RANDOMWORDS.LOW change, the last from 100-106 to 200-206, so left-over data in a reused block
  // would break the comparison.
  EXPECT_TRUE(game->SHIPS[0].NAME.SET("Rigel"));
  EXPECT_TRUE(game->OBJECTNAME[0].SET("Rigel"));
  game->WORLD.OBJECTS[0].X = 321;
  for (int i = 0; i < held; ++i) {
    SCOPED_TRACE(i);
    game->RANDOMWORDS.LOW = 200 + i;
    snapshots[i] = GAMESNAPSHOTTAKE(*game);
    ASSERT_NE(snapshots[i], nullptr);
    EXPECT_TRUE(GAMESTATEEQUAL(*snapshots[i], *game));
  }
  auto now = std::make_unique<GAMESTATE>(*game);
  game->WORLD.OBJECTS[0].X = -1;
  // The snapshot at index 6 was taken after the last RANDOMWORDS change, so it equals now, and
  // restoring it undoes the X of -1. It is used up by that, which is why the next loop releases
  // only indexes 0 to 5.
  EXPECT_FALSE(GAMERESTORESNAPSHOT(*game, snapshots[held - 1]));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *now));
  for (int i = 0; i < held - 1; ++i) GAMESNAPSHOTRELEASE(snapshots[i]);

  // With none let through, even the first take is refused, although blocks were released just
  // above.
  SNAPSHOTFAILGUARD guard(0);
  EXPECT_EQ(GAMESNAPSHOTTAKE(*game), nullptr);
  EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 1);
}

#if defined(__SANITIZE_ADDRESS__)
// A block kept for the next snapshot is out of bounds until it is handed out
// again, so the sanitizer still catches a snapshot read after its release.
TEST(GameStateDeathTest, ASnapshotReadAfterItsReleaseIsCaught) {
  auto game = FIXTUREMATCH();
  // The statement runs in a child process that must die with a matching message. A second pointer
  // is needed because the release sets snapshot to null, and reading through that would be a
  // different error. Printing the value keeps the read from being optimised away. The pattern
  // accepts both a block that was kept and poisoned and one given back to the heap.
  EXPECT_DEATH(
      {
        GAMESTATE* snapshot = GAMESNAPSHOTTAKE(*game);
        GAMESTATE* const kept = snapshot;
        GAMESNAPSHOTRELEASE(snapshot);
        std::printf("%d\n", static_cast<int>(kept->RANDOMWORDS.LOW));
      },
      "use-after-poison|heap-use-after-free");
}
#endif

TEST(Simulation, ObjectCount) {
  struct Case { int64_t count; bool ok; int64_t after; };
  // Counts from 0 to 30 are taken. A refused count leaves the 12 that was there before.
  const Case cases[] = {{30, true, 30}, {0, true, 0}, {31, false, 12}, {-1, false, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    GAMESTATE game;
    game.OBJECTCOUNT = 12;
    EXPECT_EQ(SIMULATIONSETOBJECTCOUNT(game, c.count), c.ok);
    EXPECT_EQ(game.OBJECTCOUNT, c.after);
  }
}

TEST(Simulation, PhaseAndSubturn) {
  struct Case {
    const char* what;
    GAMEPHASE phase;
    int64_t subturn;
    bool (*op)(GAMESTATE&);
    bool ok;
    GAMEPHASE phaseAfter;
    int64_t subturnAfter;
  };
  // An advance from sub-turn 3 gives 4, while one from 9 ends operations, sets the sub-turn to 0
  // and still returns true. A step asked for in the wrong phase returns false and changes neither
  // value.
  const Case cases[] = {
      {"begin from allocation", PHASE_ALLOCATION, 0, SIMULATIONBEGINOPERATIONS, true, PHASE_OPERATIONS, 0},
      {"begin during operations keeps the sub-turn", PHASE_OPERATIONS, 4, SIMULATIONBEGINOPERATIONS, false, PHASE_OPERATIONS, 4},
      {"advance", PHASE_OPERATIONS, 3, SIMULATIONADVANCESUBTURN, true, PHASE_OPERATIONS, 4},
      {"advance past sub-turn 9 returns to allocation", PHASE_OPERATIONS, 9, SIMULATIONADVANCESUBTURN, true, PHASE_ALLOCATION, 0},
      {"advance during allocation", PHASE_ALLOCATION, 0, SIMULATIONADVANCESUBTURN, false, PHASE_ALLOCATION, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAMESTATE game;
    game.PHASE = c.phase;
    game.SUBTURN = c.subturn;
    EXPECT_EQ(c.op(game), c.ok);
    EXPECT_EQ(game.PHASE, c.phaseAfter);
    EXPECT_EQ(game.SUBTURN, c.subturnAfter);
  }
}

TEST(Simulation, OriginalSubturnNumber) {
  struct Case { GAMEPHASE phase; int64_t subturn, expected; };
  // During operations the number counts down as 10 less the sub-turn: 0 gives 10, 4 gives 6 and 9
  // gives 1. In allocation the answer is 0 whatever the sub-turn holds.
  const Case cases[] = {
      {PHASE_OPERATIONS, 0, 10}, {PHASE_OPERATIONS, 9, 1},   {PHASE_OPERATIONS, 4, 6},
      {PHASE_ALLOCATION, 0, 0},  {PHASE_ALLOCATION, 5, 0},   {PHASE_OPERATIONS, 10, 0},
  };
  for (const Case& c : cases) {
    GAMESTATE game;
    game.PHASE = c.phase;
    game.SUBTURN = c.subturn;
    EXPECT_EQ(SIMULATIONGETORIGINALSUBTURNNUMBER(game), c.expected) << GAMEPHASENUMBER(c.phase) << "/" << c.subturn;
  }
}

TEST(GameState, EffectiveScanLimit) {
  GAMESTATE game;
  // Each pair is a stored limit and the limit that takes effect. The stored value is held within 1
  // to 3, so 0 counts as 1, and both 4 and 255 count as 3.
  const int64_t limits[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {255, 3}};
  for (const auto& l : limits) {
    game.SCANLIMIT[5] = static_cast<uint8_t>(l[0]);
    EXPECT_EQ(GAMEEFFECTIVESCANLIMIT(game, 5), l[1]) << l[0];
  }
}

// Only the match setup writes the -1 sentinels; a fresh record has locks 0.
TEST(GameState, LocksAreFreeOnlyAfterSetup) {
  GAMESTATE fresh;
  EXPECT_EQ(fresh.TOWLOCK[0], 0);
  auto set = FIXTUREMATCH();
  EXPECT_EQ(set->TOWLOCK[0], -1);
  EXPECT_EQ(set->DOCKLOCK[29], -1);
  EXPECT_EQ(set->HAIL[0], -1);
}

TEST(FixedText, RefusesOverflowAndKeepsOldText) {
  OBJECTNAMETEXT name;
  // The capacity is exactly 80 characters. A longer text is refused whole rather than cut, so the
  // 80 letters set first must survive.
  EXPECT_TRUE(name.SET(std::string(80, 'a')));
  EXPECT_EQ(name.SIZE(), 80u);
  EXPECT_FALSE(name.SET(std::string(81, 'b')));
  EXPECT_EQ(name.VIEW(), std::string(80, 'a'));
  CLASSCODETEXT code;
  // Here 16 characters fit and 17 do not. Since the refusal keeps the 16, dropping the first 2 of
  // them below leaves the 14 expected at the end.
  EXPECT_TRUE(code.SET("0123456789abcdef"));
  EXPECT_FALSE(code.SET("0123456789abcdefg"));
  EXPECT_TRUE(code.SET(code.VIEW().substr(2)));  // a text may be set from itself
  EXPECT_EQ(code, "23456789abcdef");
}
