/*
 * Checks the random generator, whose 32-bit state is held as two 16-bit words, from single steps
 * up to seeding a match from clock values. Each step multiplies the state by 134775813 and adds 1,
 * modulo 2^32, and returns the new state. Bounded draws scale that value, and refused draws or
 * seeds leave the state alone.
 */
#include <gtest/gtest.h>

#include <random>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

TEST(Random, FirstStepsFromZero) {
  RANDOMWORDS w;
  EXPECT_EQ(ORIGINALRANDOMNEXT(w), 1u);
  EXPECT_EQ(w.LOW, 1);
  EXPECT_EQ(w.HIGH, 0);
  // 1 * 134775813 + 1, which splits into 2056 * 65536 + 33798 for the two words checked next.
  EXPECT_EQ(ORIGINALRANDOMNEXT(w), 134775814u);
  EXPECT_EQ(w.LOW, 33798);
  EXPECT_EQ(w.HIGH, 2056);
  EXPECT_EQ(ORIGINALRANDOMNEXT(w), 3698175007u);
}

TEST(Random, MatchesTheStandardEngineForAMillionSteps) {
  // A modulus of 0 means 2^32 for this engine type, the same wrap as 32-bit arithmetic.
  std::linear_congruential_engine<uint32_t, 134775813u, 1u, 0u> reference(0u);
  RANDOMWORDS w;
  ORIGINALRANDOMSEEDWORDS(w, 0, 0);
  // seed 0 of the std engine is replaced by its default seed, so start from 1.
  ORIGINALRANDOMNEXT(w);
  // One step from state 0 gives 1, so both generators now hold the same state and their next
  // outputs can be compared.
  reference.seed(1u);
  for (int i = 0; i < 1000000; ++i) {
    const uint32_t ours = ORIGINALRANDOMNEXT(w);
    const uint32_t theirs = reference();
    if (ours != theirs) {
      // Leaves the test at the first difference, since later steps depend on the state that
      // already differs.
      FAIL() << "step " << i << ": " << ours << " != " << theirs;
    }
  }
}

TEST(Random, BoundedDraw) {
  struct Case { int64_t bound; bool ok; };
  // Valid bounds are 1 to 65535.
  const Case cases[] = {{1, true}, {2, true}, {65535, true}, {0, false}, {-1, false}, {65536, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    RANDOMWORDS w;
    ORIGINALRANDOMSEEDWORDS(w, 1234, 5678);
    int64_t out = 99;
    EXPECT_EQ(ORIGINALRANDOMNEXTBOUNDED(w, c.bound, out), c.ok);
    if (c.ok) {
      EXPECT_GE(out, 0);
      EXPECT_LT(out, c.bound);
      // Even bound 1, whose result can only be 0, must advance the state.
      EXPECT_FALSE(w.LOW == 1234 && w.HIGH == 5678);
    } else {
      // Unlike the movement functions, a refused draw keeps the caller's value, and it uses up no
      // step.
      EXPECT_EQ(out, 99);
      EXPECT_EQ(w.LOW, 1234);
      EXPECT_EQ(w.HIGH, 5678);
    }
  }
}

// The draw scales the whole 32-bit value: from state 0 the first value is 1,
// the second 134775814, the third 3698175007.
TEST(Random, BoundedDrawScalesTheWholeValue) {
  RANDOMWORDS w;
  int64_t out = -1;
  ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(w, 100, out));
  EXPECT_EQ(out, 0);  // 100 * 1 >> 32
  ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(w, 100, out));
  EXPECT_EQ(out, 3);  // 100 * 134775814 >> 32
  ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(w, 100, out));
  EXPECT_EQ(out, 86);  // 100 * 3698175007 >> 32
}

TEST(Random, SeedWordsTakeModulo65536) {
  RANDOMWORDS w;
  // 65543 wraps to 7 and -1 to 65535.
  ORIGINALRANDOMSEEDWORDS(w, 65536 + 7, -1);
  EXPECT_EQ(w.LOW, 7);
  EXPECT_EQ(w.HIGH, 65535);
}

TEST(Random, ClockSeeding) {
  struct Case { int64_t h, m, s, c; bool ok; uint16_t low, high; };
  // Hour and minute form the low word, second and hundredth the high one: 23 * 256 + 59 = 5947 and
  // 59 * 256 + 99 = 15203. The refused rows expect the earlier seed, 11 and 22.
  const Case cases[] = {
      {23, 59, 59, 99, true, 5947, 15203},
      {0, 0, 0, 0, true, 0, 0},
      {24, 0, 0, 0, false, 11, 22},
      {0, 60, 0, 0, false, 11, 22},
      {0, 0, 60, 0, false, 11, 22},
      {0, 0, 0, 100, false, 11, 22},
      {-1, 0, 0, 0, false, 11, 22},
      {0, 0, 0, -1, false, 11, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s << "." << c.c);
    RANDOMWORDS w;
    ORIGINALRANDOMSEEDWORDS(w, 11, 22);
    EXPECT_EQ(ORIGINALRANDOMSEEDDOSCLOCK(w, c.h, c.m, c.s, c.c), c.ok);
    EXPECT_EQ(w.LOW, c.low);
    EXPECT_EQ(w.HIGH, c.high);
  }
}

TEST(Random, MatchSeedingOnlyAtTheStartOfAllocation) {
  struct Case { const char* what; void (*prepare)(GAMESTATE&); bool ok; };
  // Apart from the first, each row breaks one condition for seeding; a self-destruct armed on the
  // second ship is enough.
  const Case cases[] = {
      {"allocation", [](GAMESTATE&) {}, true},
      {"operations", [](GAMESTATE& g) { g.PHASE = PHASE_OPERATIONS; }, false},
      {"turn complete", [](GAMESTATE& g) { g.TURNCOMPLETE = -1; }, false},
      {"self-destruct armed", [](GAMESTATE& g) { g.SHIPS[1].SELFDESTRUCT = -1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREMATCH();
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "A");
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 10, 0, "B");
    // Runs after both ships are added, because one row changes SHIPS[1], and before the copy, so
    // the comparison sees only what seeding did.
    c.prepare(*game);
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_EQ(GAMESEEDRANDOMDOSCLOCK(*game, 12, 30, 15, 50), c.ok);
    if (c.ok) {
      EXPECT_EQ(game->RANDOMWORDS.LOW, 12 * 256 + 30);
      EXPECT_EQ(game->RANDOMWORDS.HIGH, 15 * 256 + 50);
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
    }
  }
}
