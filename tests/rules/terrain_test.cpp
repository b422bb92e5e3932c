/*
 * Checks the 15 by 15 cell images of planets and asteroids and how damage wears them down. A
 * record is initialised from the world kind, and applying damage then turns points into erosion; a
 * planet that erodes far enough becomes rubble, with its centre carved by random draws, and rubble
 * that erodes far enough is destroyed. The generator words belong to the caller, so the tests
 * check how far they advance as closely as the record itself. Refused input must leave both the
 * record and the words alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/rulesinternal.h"

// The words after `steps` plain generator steps from `from`.
static RANDOMWORDS stepped(RANDOMWORDS from, int steps) {
  // The words are taken by value, so the caller's copy stays at its old position while this one
  // moves on.
  for (int i = 0; i < steps; ++i) ORIGINALRANDOMNEXT(from);
  return from;
}

static bool sameRecord(const TERRAINRECORD& a, const TERRAINRECORD& b) {
  // Fields are compared one by one, since padding bytes could differ between two equal records.
  return a.STATE == b.STATE && a.EROSION == b.EROSION && a.DEBRIS == b.DEBRIS &&
         std::memcmp(a.CELLS, b.CELLS, sizeof a.CELLS) == 0;
}

TEST(Terrain, CellIndexAndWrite) {
  struct Case { int64_t row, column, index; };
  // Rows and columns count from 1, and the index is (row - 1) * 15 + (column - 1): row 8, column 8
  // gives 7 * 15 + 7 = 112. The bad rows matter because column 16 of row 5 would otherwise land on
  // the first cell of row 6.
  const Case cases[] = {{1, 1, 0}, {1, 15, 14}, {2, 1, 15}, {8, 8, 112}, {15, 15, 224},
                        {0, 5, -1}, {16, 5, -1}, {5, 0, -1}, {5, 16, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    EXPECT_EQ(TERRAINCELLIMAGEINDEX(c.row, c.column), c.index);
  }
  uint8_t cells[TERRAINCELLCOUNT] = {};
  // A cell holds 0 or 1, so the value 2 is refused even at a good position, and row 16 is refused
  // even with a good value.
  EXPECT_FALSE(TERRAINCELLIMAGEWRITE(cells, 3, 3, 2));
  EXPECT_FALSE(TERRAINCELLIMAGEWRITE(cells, 16, 3, 1));
  EXPECT_EQ(TERRAINCELLIMAGEOCCUPIEDCOUNT(cells), 0);
  EXPECT_TRUE(TERRAINCELLIMAGEWRITE(cells, 3, 4, 1));
  // Starts at a value no cell can hold, so a read that reports success without storing its result
  // would show.
  int64_t value = 7;
  EXPECT_TRUE(TERRAINCELLIMAGEREAD(cells, 3, 4, value));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(cells[2 * 15 + 3], 1);
  // A failed read sets the output to 0 and does not leave the 1 from the read before.
  EXPECT_FALSE(TERRAINCELLIMAGEREAD(cells, 0, 4, value));
  EXPECT_EQ(value, 0);
  // The first and the last cell of the image take a write like any other.
  EXPECT_TRUE(TERRAINCELLIMAGEWRITE(cells, 1, 1, 1));
  EXPECT_TRUE(TERRAINCELLIMAGEWRITE(cells, 15, 15, 1));
  EXPECT_EQ(cells[0], 1);
  EXPECT_EQ(cells[TERRAINCELLCOUNT - 1], 1);
  EXPECT_TRUE(TERRAINCELLIMAGEREAD(cells, 1, 1, value));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(TERRAINCELLIMAGEOCCUPIEDCOUNT(cells), 3);
}

TEST(Terrain, DefaultImages) {
  struct Case { const char* what; WORLDKIND kind; int64_t seed, solid; };
  const Case cases[] = {
      {"planet, seed 0", WORLDKIND_PLANET, 0, 115},
      {"asteroid, seed 0", WORLDKIND_ASTEROIDS, 0, 84},
      {"asteroid, seed 1", WORLDKIND_ASTEROIDS, 1, 86},
      {"starbase has no image", WORLDKIND_STARBASE, 0, 0},
      {"a ship has no image", WORLDKIND_SHIP, 0, 0},
      {"star has no image", WORLDKIND_NEUTRONSTAR, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t cells[TERRAINCELLCOUNT];
    // The buffer starts full of ones, so kinds without an image pass only if the builder clears
    // every cell.
    std::memset(cells, 1, sizeof cells);
    TERRAINCELLIMAGEBUILDOPENDATA(cells, c.kind, c.seed);
    EXPECT_EQ(TERRAINCELLIMAGEOCCUPIEDCOUNT(cells), c.solid);
  }
  // Every seed keeps a planet's solid disc and an asteroid's 5 x 5 core.
  for (int64_t seed : {int64_t{-1}, int64_t{0}, int64_t{12345}, INT64_MAX}) {
    SCOPED_TRACE(seed);
    uint8_t planet[TERRAINCELLCOUNT], asteroid[TERRAINCELLCOUNT];
    TERRAINCELLIMAGEBUILDOPENDATA(planet, WORLDKIND_PLANET, seed);
    TERRAINCELLIMAGEBUILDOPENDATA(asteroid, WORLDKIND_ASTEROIDS, seed);
    int64_t disc = 0;
    for (int64_t r = 1; r <= 15; ++r)
      for (int64_t c = 1; c <= 15; ++c) {
        // Squared distance from the centre cell at row 8, column 8. A planet is solid up to 30,
        // which is 97 cells, and empty beyond 38; the 24 cells between depend on the seed. Seed 0
        // fills 18 of them, giving the 115 above.
        const int64_t d = (r - 8) * (r - 8) + (c - 8) * (c - 8);
        if (d <= 30) disc += planet[TERRAINCELLIMAGEINDEX(r, c)];
        if (d > 38) {
          EXPECT_EQ(planet[TERRAINCELLIMAGEINDEX(r, c)], 0);
        }
        // An asteroid may reach a little further out than a planet, to 44, but only its core is
        // certain to be solid.
        if (d > 44) {
          EXPECT_EQ(asteroid[TERRAINCELLIMAGEINDEX(r, c)], 0);
        }
        if (r >= 6 && r <= 10 && c >= 6 && c <= 10) {
          EXPECT_EQ(asteroid[TERRAINCELLIMAGEINDEX(r, c)], 1);
        }
      }
    EXPECT_EQ(disc, 97);
  }
}

TEST(Terrain, InitializeAndValidity) {
  TERRAINRECORD planet, asteroid, star;
  TERRAINDAMAGEINITIALIZE(planet, WORLDKIND_PLANET);
  TERRAINDAMAGEINITIALIZE(asteroid, WORLDKIND_ASTEROIDS);
  // The star's record is filled with leftovers first, to show that initialising clears a record
  // even for a kind without terrain.
  star.EROSION = 5;
  star.DEBRIS = -1;
  star.CELLS[0] = 1;
  TERRAINDAMAGEINITIALIZE(star, WORLDKIND_NEUTRONSTAR);
  EXPECT_EQ(planet.STATE, TERRAINSTATEPLANET);
  // 115 and 84 are the same counts that seed 0 gives for a planet and an asteroid in the image
  // test.
  EXPECT_EQ(TERRAINCELLIMAGEOCCUPIEDCOUNT(planet.CELLS), 115);
  EXPECT_EQ(asteroid.STATE, TERRAINSTATERUBBLE);
  EXPECT_EQ(TERRAINCELLIMAGEOCCUPIEDCOUNT(asteroid.CELLS), 84);
  EXPECT_EQ(star.STATE, TERRAINSTATENONE);
  EXPECT_EQ(star.EROSION, 0);
  EXPECT_EQ(star.DEBRIS, 0);
  EXPECT_EQ(TERRAINCELLIMAGEOCCUPIEDCOUNT(star.CELLS), 0);

  struct Case { const char* what; void (*change)(TERRAINRECORD&); bool valid; };
  // The erosion limit depends on the state: 95 for a planet, 100 for rubble. The debris flag is 0
  // or -1 and is valid on rubble, not on a whole planet.
  const Case cases[] = {
      {"planet as built", [](TERRAINRECORD&) {}, true},
      {"planet at erosion 95", [](TERRAINRECORD& t) { t.EROSION = 95; }, true},
      {"planet at erosion 96", [](TERRAINRECORD& t) { t.EROSION = 96; }, false},
      {"planet with the debris flag", [](TERRAINRECORD& t) { t.DEBRIS = -1; }, false},
      {"rubble at erosion 100 with debris", [](TERRAINRECORD& t) { t.STATE = TERRAINSTATERUBBLE; t.EROSION = 100; t.DEBRIS = -1; }, true},
      {"erosion 101", [](TERRAINRECORD& t) { t.STATE = TERRAINSTATERUBBLE; t.EROSION = 101; }, false},
      {"negative erosion", [](TERRAINRECORD& t) { t.EROSION = -1; }, false},
      {"debris flag 1", [](TERRAINRECORD& t) { t.STATE = TERRAINSTATERUBBLE; t.DEBRIS = 1; }, false},
      {"a cell of 2", [](TERRAINRECORD& t) { t.CELLS[100] = 2; }, false},
      {"no terrain with a solid cell", [](TERRAINRECORD& t) { t.STATE = TERRAINSTATENONE; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row edits a copy, so the planet stays as built for the next one.
    TERRAINRECORD t = planet;
    c.change(t);
    EXPECT_EQ(TERRAINDAMAGESTATEISVALID(t), c.valid);
  }
  EXPECT_TRUE(TERRAINDAMAGESTATEISVALID(star));
}

TEST(Terrain, ErosionCounts) {
  // `counted` is the damage left after division, not the erosion gained. `becameDebris` is
  // expected in both the result and the record's own flag.
  struct Case {
    const char* what;
    WORLDKIND worldKind;
    int64_t erosion, points;
    bool halve;
    int64_t counted;
    TERRAINSTATE state;
    int64_t erosionAfter, becameDebris, destroyed;
  };
  // A planet divides points by 4, or by 8 when halved, and drops the remainder; an asteroid takes
  // them whole or halved. Erosion 96 breaks a planet and restarts at 1 as rubble, and rubble is
  // gone at 95. So 760 points count 190: 96 to break it, then 94 to go from 1 to 95. Erosion stops
  // there, though all points are still reported as counted.
  const Case cases[] = {
      {"planet counts a quarter", WORLDKIND_PLANET, 10, 40, false, 10, TERRAINSTATEPLANET, 20, 0, 0},
      {"planet at 95, 3 points count nothing", WORLDKIND_PLANET, 95, 3, false, 0, TERRAINSTATEPLANET, 95, 0, 0},
      {"planet at 95, 4 points break it", WORLDKIND_PLANET, 95, 4, false, 1, TERRAINSTATERUBBLE, 1, -1, 0},
      {"class B planet at 95, 7 points count nothing", WORLDKIND_PLANET, 95, 7, true, 0, TERRAINSTATEPLANET, 95, 0, 0},
      {"class B planet at 95, 8 points break it", WORLDKIND_PLANET, 95, 8, true, 1, TERRAINSTATERUBBLE, 1, -1, 0},
      {"asteroid at 94 goes with 1 point", WORLDKIND_ASTEROIDS, 94, 1, false, 1, TERRAINSTATERUBBLE, 95, 0, -1},
      {"asteroid at 94, 10 points stop at the first", WORLDKIND_ASTEROIDS, 94, 10, false, 10, TERRAINSTATERUBBLE, 95, 0, -1},
      {"asteroid at 0 goes with its 95th point", WORLDKIND_ASTEROIDS, 0, 95, false, 95, TERRAINSTATERUBBLE, 95, 0, -1},
      {"asteroid at 0 survives 94 points", WORLDKIND_ASTEROIDS, 0, 94, false, 94, TERRAINSTATERUBBLE, 94, 0, 0},
      {"asteroid halved", WORLDKIND_ASTEROIDS, 0, 9, true, 4, TERRAINSTATERUBBLE, 4, 0, 0},
      {"a planet breaks and its debris is gone 94 points later", WORLDKIND_PLANET, 0, 4 * (96 + 94), false, 190, TERRAINSTATERUBBLE, 95, -1, -1},
      {"a planet one point short of losing its debris", WORLDKIND_PLANET, 0, 4 * (96 + 93), false, 189, TERRAINSTATERUBBLE, 94, -1, 0},
      {"zero points", WORLDKIND_PLANET, 0, 0, false, 0, TERRAINSTATEPLANET, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TERRAINRECORD t;
    TERRAINDAMAGEINITIALIZE(t, c.worldKind);
    t.EROSION = c.erosion;
    RANDOMWORDS words;
    ORIGINALRANDOMSEEDWORDS(words, 77, 5);
    const RANDOMWORDS before = words;
    TERRAINDAMAGERESULT r;
    ASSERT_TRUE(TERRAINDAMAGEAPPLY(t, c.points, c.halve, words, r));
    EXPECT_EQ(r.POINTS, c.counted);
    EXPECT_EQ(t.STATE, c.state);
    EXPECT_EQ(t.EROSION, c.erosionAfter);
    EXPECT_EQ(t.DEBRIS, c.becameDebris);
    EXPECT_EQ(r.BECAMEDEBRIS, c.becameDebris);
    EXPECT_EQ(r.DESTROYED, c.destroyed);
    // Only a planet breaking uses random numbers, one for each cell of the 9 by 9 centre. The flag
    // also holds for the row where the debris is destroyed in the same call, so that too draws 81.
    const int draws = c.becameDebris != 0 ? 81 : 0;
    EXPECT_EQ(r.DRAWS, draws);
    // The words must stand exactly 81 plain steps on, or unmoved when nothing broke, since an
    // extra or missing draw would shift every later roll taken from them.
    const RANDOMWORDS expected = stepped(before, draws);
    EXPECT_EQ(words.LOW, expected.LOW);
    EXPECT_EQ(words.HIGH, expected.HIGH);
  }
}

// The carving draws one value per centre cell in row order and clears the
// cell on a draw above 40; nothing outside rows and columns 4..12 changes.
TEST(Terrain, BreakingCarvesOnlyTheCentre) {
  TERRAINRECORD t;
  TERRAINDAMAGEINITIALIZE(t, WORLDKIND_PLANET);
  // One counted point short of breaking, so the 4 points below, which count as 1, set off the
  // carving.
  t.EROSION = 95;
  const TERRAINRECORD before = t;
  RANDOMWORDS words;
  ORIGINALRANDOMSEEDWORDS(words, 1234, 4321);
  // Copied before the damage is applied, so the test can make the same rolls again and predict
  // each cell.
  RANDOMWORDS replay = words;
  TERRAINDAMAGERESULT r;
  ASSERT_TRUE(TERRAINDAMAGEAPPLY(t, 4, false, words, r));
  EXPECT_EQ(r.DRAWS, 81);
  int64_t cleared = 0;
  for (int64_t row = 1; row <= 15; ++row)
    for (int64_t col = 1; col <= 15; ++col) {
      const int64_t i = TERRAINCELLIMAGEINDEX(row, col);
      const bool centre = row >= 4 && row <= 12 && col >= 4 && col <= 12;
      // Outer cells are skipped before any roll is made. Rolling for them too would put the replay
      // out of step with the carving.
      if (!centre) {
        EXPECT_EQ(t.CELLS[i], before.CELLS[i]) << row << "," << col;
        continue;
      }
      int64_t roll = 0;
      ASSERT_TRUE(ORIGINALRANDOMNEXTBOUNDED(replay, 100, roll));
      // A low roll keeps the cell as it was and does not fill it, and a cell that was already
      // empty still uses up its roll.
      EXPECT_EQ(t.CELLS[i], roll > 40 ? 0 : before.CELLS[i]) << row << "," << col;
      if (t.CELLS[i] != before.CELLS[i]) cleared += 1;
    }
  // Guards against a run in which no cell changed, which would prove little about the carving.
  EXPECT_GT(cleared, 0);
  EXPECT_TRUE(TERRAINDAMAGESTATEISVALID(t));
}

TEST(Terrain, ErosionRefusals) {
  struct Case { const char* what; WORLDKIND worldKind; void (*change)(TERRAINRECORD&); int64_t points; };
  const Case cases[] = {
      {"no terrain (a star, a hazard, a starbase)", WORLDKIND_NEUTRONSTAR, [](TERRAINRECORD&) {}, 10},
      {"negative points", WORLDKIND_PLANET, [](TERRAINRECORD&) {}, -1},
      {"invalid record", WORLDKIND_PLANET, [](TERRAINRECORD& t) { t.EROSION = 99; }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TERRAINRECORD t;
    TERRAINDAMAGEINITIALIZE(t, c.worldKind);
    c.change(t);
    // Taken after the row's change, so an invalid record must come back just as it was given, not
    // repaired.
    const TERRAINRECORD before = t;
    RANDOMWORDS words;
    ORIGINALRANDOMSEEDWORDS(words, 3, 4);
    TERRAINDAMAGERESULT r;
    // Stale values from an imagined earlier call. A refusal must reset them to 0, or a caller
    // reading the result could take old numbers for new ones.
    r.POINTS = 9;
    r.DRAWS = 9;
    EXPECT_FALSE(TERRAINDAMAGEAPPLY(t, c.points, false, words, r));
    EXPECT_TRUE(sameRecord(t, before));
    // Seeding with 3 and 4 stores them as the low and high word, so these values show that no draw
    // was made.
    EXPECT_EQ(words.LOW, 3);
    EXPECT_EQ(words.HIGH, 4);
    EXPECT_EQ(r.POINTS, 0);
    EXPECT_EQ(r.DRAWS, 0);
  }
}

// The numbers a session file carries for the states: 0 none, 1 a planet,
// 2 rubble, each read back as its state; any other number is refused and
// leaves the state as it was.
TEST(Terrain, StateNumbers) {
  const TERRAINSTATE states[] = {TERRAINSTATENONE, TERRAINSTATEPLANET, TERRAINSTATERUBBLE};
  for (int64_t number = 0; number < 3; ++number) {
    // The state starts different from the one expected, so a conversion that reports success
    // without writing fails the check.
    TERRAINSTATE state = number == 0 ? TERRAINSTATERUBBLE : TERRAINSTATENONE;
    ASSERT_TRUE(TERRAINSTATEFROMNUMBER(number, state)) << number;
    EXPECT_EQ(state, states[number]) << number;
    EXPECT_EQ(TERRAINSTATENUMBER(state), number);
  }
  for (const int64_t number : {int64_t{-1}, int64_t{3}, INT64_MAX}) {
    TERRAINSTATE state = TERRAINSTATEPLANET;
    EXPECT_FALSE(TERRAINSTATEFROMNUMBER(number, state)) << number;
    EXPECT_EQ(state, TERRAINSTATEPLANET) << number;
  }
}
