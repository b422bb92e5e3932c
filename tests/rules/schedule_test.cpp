/*
 * Checks who acts when in the operations phase, and how sub-turns and the whole turn come to an
 * end. A helper builds a match, writes a playing order and begins operations; the tests then
 * relinquish, skip or deactivate and read the active participant, SUBTURN and PHASE. The schedule
 * sits inside the game state and both are handed to these calls, since ending a sub-turn changes
 * fields of each. Where a refusal is tested, a copy taken beforehand is compared afterwards to
 * show that a false return came without a change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "rules/rulesinternal.h"

static bool sameSchedule(const OPERATIONSSCHEDULE& a, const OPERATIONSSCHEDULE& b) {
  // The comparison is bytewise, so it also covers the array entries past PARTICIPANTCOUNT. A new
  // member that brings padding with it could make equal schedules differ here.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A match of n participants acting in the given order, operations begun.
static std::unique_ptr<GAMESTATE> begun(int64_t n, std::initializer_list<int64_t> order) {
  auto game = std::make_unique<GAMESTATE>();
  // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
  // function that returns the game.
  EXPECT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, n));
  int64_t p = 0;
  // Order {2, 0, 1} passes through 2, 1, 2 on its way from the initial 0, 1, 2. The setter has to
  // accept such a passing duplicate; the check for a proper order is left to OPERATIONSBEGIN,
  // which therefore comes last.
  for (int64_t q : order) EXPECT_TRUE(OPERATIONSSETSCHEDULEPARTICIPANT(game->OPERATIONS, p++, q));
  EXPECT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
  return game;
}

TEST(OperationsSchedule, InitializeAndRefusals) {
  OPERATIONSSCHEDULE s;
  ASSERT_TRUE(OPERATIONSINITIALIZE(s, 3));
  EXPECT_EQ(s.PARTICIPANTCOUNT, 3);
  EXPECT_EQ(s.ACTIVEPARTICIPANT, 0);
  EXPECT_EQ(s.CURRENTRECORD, -1);
  EXPECT_EQ(s.ORDER[2], 2);
  // Entries past the count hold -1 in ORDER but 0 in AVAILABLE, where -1 means available.
  // RECORDORDER is filled up to its entry 29 even for three participants.
  EXPECT_EQ(s.ORDER[3], -1);
  EXPECT_EQ(s.AVAILABLE[2], -1);
  EXPECT_EQ(s.AVAILABLE[3], 0);
  EXPECT_EQ(s.RECORDORDER[29], 29);
  const OPERATIONSSCHEDULE before = s;
  EXPECT_FALSE(OPERATIONSINITIALIZE(s, 0));
  EXPECT_FALSE(OPERATIONSINITIALIZE(s, 31));
  EXPECT_FALSE(OPERATIONSSETSCHEDULEPARTICIPANT(s, 3, 0));
  EXPECT_FALSE(OPERATIONSSETSCHEDULEPARTICIPANT(s, 0, 3));
  EXPECT_FALSE(OPERATIONSSETSCHEDULEPARTICIPANT(s, -1, 0));
  EXPECT_TRUE(sameSchedule(s, before));

  // An order entry equal to the count names no participant.
  OPERATIONSSCHEDULE past = s;
  // The entries 1, 2, 3 are distinct, so a check for duplicates alone would pass them; the range
  // check must catch the 3. With 0 in its place each of the three participants appears once.
  past.ORDER[0] = 1;
  past.ORDER[1] = 2;
  past.ORDER[2] = 3;
  EXPECT_FALSE(OPERATIONSSCHEDULEISVALID(past));
  past.ORDER[2] = 0;
  EXPECT_TRUE(OPERATIONSSCHEDULEISVALID(past));
  // One participant and a full match of 30 are the edges of the count.
  OPERATIONSSCHEDULE edge;
  ASSERT_TRUE(OPERATIONSINITIALIZE(edge, 1));
  EXPECT_TRUE(OPERATIONSSCHEDULEISVALID(edge));
  ASSERT_TRUE(OPERATIONSINITIALIZE(edge, 30));
  EXPECT_EQ(edge.ORDER[29], 29);
  // Swapping the two ends takes two writes, and between them participant 0 is in the order twice.
  EXPECT_TRUE(OPERATIONSSETSCHEDULEPARTICIPANT(edge, 29, 0));
  EXPECT_TRUE(OPERATIONSSETSCHEDULEPARTICIPANT(edge, 0, 29));
  EXPECT_TRUE(OPERATIONSSCHEDULEISVALID(edge));
  // A damaged count, of none or past the 30 entries, makes no schedule.
  for (const int64_t count : {int64_t{0}, int64_t{-1}, int64_t{31}}) {
    SCOPED_TRACE(count);
    // The copy starts out valid, so the count is its sole defect. The lookups must test the count
    // before they loop, or 31 would lead them past the 30 entries.
    OPERATIONSSCHEDULE damaged = edge;
    damaged.PARTICIPANTCOUNT = count;
    EXPECT_FALSE(OPERATIONSSCHEDULEISVALID(damaged));
    EXPECT_EQ(OPERATIONSFINDFIRSTAVAILABLE(damaged), -1);
    EXPECT_FALSE(OPERATIONSHASAVAILABLEPARTICIPANT(damaged));
  }

  ASSERT_TRUE(OPERATIONSSETSCHEDULEPARTICIPANT(s, 0, 1));
  EXPECT_FALSE(OPERATIONSSCHEDULEISVALID(s)) << "participant 1 twice";
  auto game = std::make_unique<GAMESTATE>();
  game->OPERATIONS = s;
  const GAMESTATE gameBefore = *game;
  EXPECT_FALSE(OPERATIONSBEGIN(game->OPERATIONS, *game));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, gameBefore));
  // The order is now 1, 0, 2 and valid, which leaves the phase as the reason for the next refusal.
  ASSERT_TRUE(OPERATIONSSETSCHEDULEPARTICIPANT(game->OPERATIONS, 1, 0));
  game->PHASE = PHASE_OPERATIONS;
  const GAMESTATE during = *game;
  EXPECT_FALSE(OPERATIONSBEGIN(game->OPERATIONS, *game)) << "already in operations";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, during));
}

TEST(OperationsSchedule, BeginStartsWithTheFirstInOrder) {
  auto game = begun(3, {2, 0, 1});
  EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(game->SUBTURN, 0);
  EXPECT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), 2);
  // The result is a position and not a participant: in 2, 0, 1 participant 1 stands at position 2.
  EXPECT_EQ(OPERATIONSFINDSCHEDULEPOSITION(game->OPERATIONS, 1), 2);
  EXPECT_EQ(OPERATIONSFINDSCHEDULEPOSITION(game->OPERATIONS, 5), -1);
  EXPECT_EQ(OPERATIONSFINDNEXTACTIVE(game->OPERATIONS, 2), 0);
  EXPECT_EQ(OPERATIONSFINDNEXTACTIVE(game->OPERATIONS, 1), -1) << "never wraps";
  // The stored ACTIVEPARTICIPANT is still 2 here; the query answers -1 because of the phase.
  game->PHASE = PHASE_ALLOCATION;
  EXPECT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), -1);
}

TEST(OperationsSchedule, RelinquishWalksTheOrderThenTheSubTurns) {
  auto game = begun(3, {2, 0, 1});
  OPERATIONSSCHEDULE& s = game->OPERATIONS;
  ASSERT_TRUE(OPERATIONSSKIPREMAINING(s, *game));  // 2 is done for the turn
  EXPECT_EQ(s.ACTIVEPARTICIPANT, 0);
  ASSERT_TRUE(OPERATIONSRELINQUISH(s, *game));
  EXPECT_EQ(s.ACTIVEPARTICIPANT, 1);
  ASSERT_TRUE(OPERATIONSRELINQUISH(s, *game));  // the last in order ends the sub-turn
  EXPECT_EQ(game->SUBTURN, 1);
  EXPECT_EQ(s.ACTIVEPARTICIPANT, 0) << "the first that has not skipped the turn";
  // Relinquishing marks a participant for the sub-turn and the marks are cleared when the next one
  // starts. A skip is kept in TURNDONE for the whole turn, which is why play resumes with 0 and
  // not with 2.
  EXPECT_EQ(s.SUBTURNDONE[0], 0);
  EXPECT_EQ(s.SUBTURNDONE[1], 0);
  EXPECT_EQ(s.TURNDONE[2], -1);

  // The last participant that had not skipped skips too: the turn ends at once.
  ASSERT_TRUE(OPERATIONSSKIPREMAINING(s, *game));
  EXPECT_EQ(s.ACTIVEPARTICIPANT, 1);
  ASSERT_TRUE(OPERATIONSSKIPREMAINING(s, *game));
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(game->SUBTURN, 0);
  EXPECT_EQ(s.ACTIVEPARTICIPANT, -1);

  const GAMESTATE after = *game;
  EXPECT_FALSE(OPERATIONSRELINQUISH(s, *game)) << "outside operations";
  EXPECT_TRUE(GAMESTATEEQUAL(*game, after));
}

TEST(OperationsSchedule, TenthSubTurnEndsTheTurn) {
  auto game = begun(2, {0, 1});
  OPERATIONSSCHEDULE& s = game->OPERATIONS;
  // Two participants relinquish nine times each, which uses up sub-turns 0 to 8 and leaves SUBTURN
  // at 9, the tenth and last.
  for (int sub = 0; sub < 9; ++sub) {
    ASSERT_TRUE(OPERATIONSRELINQUISH(s, *game));
    ASSERT_TRUE(OPERATIONSRELINQUISH(s, *game));
  }
  EXPECT_EQ(game->SUBTURN, 9);
  ASSERT_TRUE(OPERATIONSRELINQUISH(s, *game));
  EXPECT_EQ(s.ACTIVEPARTICIPANT, 1);
  ASSERT_TRUE(OPERATIONSRELINQUISH(s, *game));
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(s.ACTIVEPARTICIPANT, -1);
}

TEST(OperationsSchedule, RemovingParticipants) {
  struct Case { const char* what; int64_t removed; int64_t active, subturn; GAMEPHASE phase; };
  // Order 2, 0, 1 with 2 acting in sub-turn 0.
  const Case cases[] = {
      {"the acting ship hands on to the next", 2, 0, 0, PHASE_OPERATIONS},
      {"a waiting ship leaves the actor acting", 0, 2, 0, PHASE_OPERATIONS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = begun(3, {2, 0, 1});
    ASSERT_TRUE(OPERATIONSDEACTIVATEPARTICIPANT(game->OPERATIONS, *game, c.removed));
    EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, c.active);
    EXPECT_EQ(game->SUBTURN, c.subturn);
    EXPECT_EQ(game->PHASE, c.phase);
    EXPECT_FALSE(OPERATIONSPARTICIPANTISAVAILABLE(game->OPERATIONS, c.removed));
    const GAMESTATE after = *game;
    EXPECT_FALSE(OPERATIONSDEACTIVATEPARTICIPANT(game->OPERATIONS, *game, c.removed)) << "already out";
    // Participant 3 is one past the last of three, so the refusal here is for range and not for
    // having left.
    EXPECT_FALSE(OPERATIONSDEACTIVATEPARTICIPANT(game->OPERATIONS, *game, 3));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, after));
  }
  // The last in the order acting is removed: the sub-turn ends.
  auto game = begun(3, {2, 0, 1});
  ASSERT_TRUE(OPERATIONSRELINQUISH(game->OPERATIONS, *game));
  ASSERT_TRUE(OPERATIONSRELINQUISH(game->OPERATIONS, *game));
  ASSERT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, 1);
  ASSERT_TRUE(OPERATIONSDEACTIVATEPARTICIPANT(game->OPERATIONS, *game, 1));
  EXPECT_EQ(game->SUBTURN, 1);
  // The new sub-turn starts again at the front of the order, with participant 2, who had
  // relinquished just the previous one.
  EXPECT_EQ(game->OPERATIONS.ACTIVEPARTICIPANT, 2);
  // Outside operations the first available takes the place of the removed one.
  auto idle = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(OPERATIONSINITIALIZE(idle->OPERATIONS, 2));
  ASSERT_TRUE(OPERATIONSDEACTIVATEPARTICIPANT(idle->OPERATIONS, *idle, 0));
  EXPECT_EQ(idle->OPERATIONS.ACTIVEPARTICIPANT, 1);
  ASSERT_TRUE(OPERATIONSDEACTIVATEPARTICIPANT(idle->OPERATIONS, *idle, 1));
  EXPECT_EQ(idle->OPERATIONS.ACTIVEPARTICIPANT, -1);
  EXPECT_FALSE(OPERATIONSHASAVAILABLEPARTICIPANT(idle->OPERATIONS));
  EXPECT_FALSE(OPERATIONSBEGIN(idle->OPERATIONS, *idle)) << "nobody available";
}
