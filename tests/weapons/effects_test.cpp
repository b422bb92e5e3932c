/*
 * Pins down how tactical effects and critical notices are stored, and how many generator steps
 * presentation draws spend. The storage tests call a record or append function and compare COUNT,
 * DROPPED and the stored fields. The draw tests copy the generator's two words, make the call and
 * let stepsBetween count how far the words moved; for bursts and explosions that distance follows
 * the rules mode, not the size. Refused calls must leave the generator where it was.
 */
#include <gtest/gtest.h>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Generator steps from `before` to `after`, -1 when more than `limit`.
static int64_t stepsBetween(RANDOMWORDS before, RANDOMWORDS after, int64_t limit = 5000) {
  // `before` is a copy, so the walk leaves the caller's words alone. Comparing ahead of stepping
  // makes equal words give 0, and the inclusive bound lets a distance of exactly `limit` still be
  // found.
  for (int64_t n = 0; n <= limit; ++n) {
    if (before.LOW == after.LOW && before.HIGH == after.HIGH) return n;
    ORIGINALRANDOMNEXT(before);
  }
  return -1;
}

// A match with three plain objects, slots 0..2.
static std::unique_ptr<GAMESTATE> threeObjects() {
  // Three objects make 3 the first index past the world. The refusal cases use 3 as a target,
  // object or slot, so a fourth object here would turn them into valid calls.
  auto game = FIXTUREMATCH();
  FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 0, "Tarsis");
  FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 50, 0, "");
  FIXTUREADDOBJECT(*game, WORLDKIND_SHIP, 100, 0, "Vega");
  return game;
}

TEST(TacticalEffects, RecordValidity) {
  struct Case { const char* what; int64_t kind, source, target, value; bool stored; };
  const Case cases[] = {
      {"plain effect", 5, 0, 2, 12, true},   {"kind 8, value 100", 8, 1, 1, 100, true},
      {"kind 9", 9, 0, 1, 1, false},         {"kind 0", 0, 0, 1, 1, false},
      {"value 101", 2, 0, 1, 101, false},    {"negative value", 2, 0, 1, -1, false},
      {"source -1", 2, -1, 1, 1, false},     {"target beyond the world", 2, 0, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeObjects();
    // The last three arguments differ from one another, so swapped X, Y and EXTRA fields would
    // show; the negative X is kept as it is.
    GAMERECORDTACTICALEFFECT(*game, c.kind, c.source, c.target, c.value, -7, 9, 44);
    EXPECT_EQ(game->TACTICALEFFECTS.COUNT, c.stored ? 1 : 0);
    EXPECT_EQ(game->TACTICALEFFECTS.DROPPED, c.stored ? 0 : 1);
    if (c.stored) {
      const GAMETACTICALEFFECT& f = game->TACTICALEFFECTS.EFFECTS[0];
      EXPECT_EQ(f.KIND, c.kind);
      EXPECT_EQ(f.SOURCE, c.source);
      EXPECT_EQ(f.TARGET, c.target);
      EXPECT_EQ(f.VALUE, c.value);
      EXPECT_EQ(f.X, -7);
      EXPECT_EQ(f.Y, 9);
      EXPECT_EQ(f.EXTRA, 44);
    }
  }
}

TEST(TacticalEffects, ThirtyFirstIsDropped) {
  auto game = threeObjects();
  // The values run 0 to 30 against 30 places. Entry 29 must hold 29, which shows that the newest
  // effect is dropped and no older one is overwritten.
  for (int i = 0; i < 31; ++i) GAMERECORDTACTICALEFFECT(*game, 4, 0, 1, i, 0, 0, 0);
  EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 30);
  EXPECT_EQ(game->TACTICALEFFECTS.DROPPED, 1);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[29].VALUE, 29);
  // These arguments are a valid notice of type 1, so only the full batch can refuse the last one.
  for (int i = 0; i < 31; ++i) GAMERECORDCRITICALNOTICE(*game, 1, 0, -1, 0, 0);
  EXPECT_EQ(game->CRITICALNOTICES.COUNT, 30);
  EXPECT_EQ(game->CRITICALNOTICES.DROPPED, 1);
}

// Which fields are legal depends on the type. Type 1 wants device -1 and no value; type 2 takes
// devices 0 to 11, a value of at least 0 and no extra; type 3 wants device 12 and refuses extras 0
// and 4; type 4 wants device 13. A refused notice still raises DROPPED.
TEST(CriticalNotices, RecordValidity) {
  struct Case { const char* what; int64_t type, object, device, value, extra; bool stored; };
  const Case cases[] = {
      {"secondary explosion", 1, 0, -1, 0, 0, true},
      {"secondary explosion with a value", 1, 0, -1, 3, 0, false},
      {"secondary explosion naming a device", 1, 0, 0, 0, 0, false},
      {"device hit", 2, 2, 11, 6, 0, true},
      {"device hit on device 0", 2, 2, 0, 0, 0, true},
      {"device hit on device 12", 2, 2, 12, 0, 0, false},
      {"device hit with a negative value", 2, 2, 4, -1, 0, false},
      {"device hit with an extra", 2, 2, 4, 0, 1, false},
      {"cosmetic hit, variant 3", 3, 1, 12, 0, 3, true},
      {"cosmetic hit, extra 0", 3, 1, 12, 0, 0, false},
      {"cosmetic hit, extra 4", 3, 1, 12, 0, 4, false},
      {"cosmetic hit on device 11", 3, 1, 11, 0, 1, false},
      {"containment breach", 4, 1, 13, 0, 0, true},
      {"containment breach on device 12", 4, 1, 12, 0, 0, false},
      {"type 5", 5, 1, 13, 0, 0, false},
      {"object beyond the world", 1, 3, -1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeObjects();
    GAMERECORDCRITICALNOTICE(*game, c.type, c.object, c.device, c.value, c.extra);
    EXPECT_EQ(game->CRITICALNOTICES.COUNT, c.stored ? 1 : 0);
    EXPECT_EQ(game->CRITICALNOTICES.DROPPED, c.stored ? 0 : 1);
    if (c.stored) {
      const GAMECRITICALNOTICE& n = game->CRITICALNOTICES.NOTICES[0];
      EXPECT_EQ(n.TYPE, c.type);
      EXPECT_EQ(n.OBJECT, c.object);
      EXPECT_EQ(n.DEVICE, c.device);
      EXPECT_EQ(n.VALUE, c.value);
      EXPECT_EQ(n.EXTRA, c.extra);
    }
  }
}

TEST(TacticalEffects, AppendCountsWhatDoesNotFit) {
  GAMETACTICALEFFECTBATCH destination, source;
  GAMETACTICALEFFECTBATCHINITIALIZE(destination);
  GAMETACTICALEFFECTBATCHINITIALIZE(source);
  // With 28 of 30 places taken, two of the five source entries fit: 10 and 11 land at 28 and 29.
  // The other three are added to the drops both batches already had, 1 + 3 + 2 = 6.
  destination.COUNT = 28;
  destination.DROPPED = 1;
  source.COUNT = 5;
  source.DROPPED = 2;
  for (int i = 0; i < 5; ++i) source.EFFECTS[i].VALUE = 10 + i;
  GAMEAPPENDTACTICALEFFECTBATCH(destination, source);
  EXPECT_EQ(destination.COUNT, 30);
  EXPECT_EQ(destination.EFFECTS[28].VALUE, 10);
  EXPECT_EQ(destination.EFFECTS[29].VALUE, 11);
  EXPECT_EQ(destination.DROPPED, 1 + 3 + 2);

  GAMECRITICALNOTICEBATCH to, from;
  GAMECRITICALNOTICEBATCHINITIALIZE(to);
  GAMECRITICALNOTICEBATCHINITIALIZE(from);
  to.COUNT = 1;
  from.COUNT = 2;
  from.DROPPED = 4;
  from.NOTICES[1].TYPE = 4;
  GAMEAPPENDCRITICALNOTICEBATCH(to, from);
  EXPECT_EQ(to.COUNT, 3);
  EXPECT_EQ(to.NOTICES[2].TYPE, 4);
  EXPECT_EQ(to.DROPPED, 4);

  // A stored batch with a wild count reads and writes nothing out of bounds.
  from.COUNT = 1000;
  to.COUNT = -3;
  // The source count is cut to the 30 entries a batch can hold, and a negative destination count
  // leaves no room, so those 30 are counted as dropped and the count stays -3.
  GAMEAPPENDCRITICALNOTICEBATCH(to, from);
  EXPECT_EQ(to.COUNT, -3);
  EXPECT_EQ(to.DROPPED, 4 + 30 + 4);
}

TEST(PresentationDraws, SeedAndSingleDraws) {
  RANDOMWORDS w;
  EXPECT_EQ(GAMEPRESENTATIONSEED(w), 0);
  ORIGINALRANDOMNEXT(w);
  EXPECT_EQ(GAMEPRESENTATIONSEED(w), 1);
  // The low word is given first and the high word second; the seed joins them as high then low.
  ORIGINALRANDOMSEEDWORDS(w, 0x5678, 0x1234);
  EXPECT_EQ(GAMEPRESENTATIONSEED(w), 0x12345678);
  // The joined words are read as a signed 32-bit number, so 0xFFFF0000 becomes -65536.
  ORIGINALRANDOMSEEDWORDS(w, 0, 0xFFFF);
  EXPECT_EQ(GAMEPRESENTATIONSEED(w), -65536);

  struct Case { int64_t bound; bool ok; int64_t steps; };
  const Case cases[] = {{0, true, 1}, {1, true, 1}, {200, true, 1}, {201, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    ORIGINALRANDOMSEEDWORDS(w, 99, 98);
    const RANDOMWORDS before = w;
    // Starting from 5 shows that bound 0 really writes a 0 and does not just leave the variable
    // alone.
    int64_t value = 5;
    EXPECT_EQ(GAMECONSUMEORIGINALPRESENTATIONDRAW(w, c.bound, value), c.ok);
    EXPECT_EQ(stepsBetween(before, w), c.steps);
    if (c.bound == 0) {
      EXPECT_EQ(value, 0);
    }
  }
  ORIGINALRANDOMSEEDWORDS(w, 99, 98);
  const RANDOMWORDS before = w;
  // The first number is how many draws to make, the second their bound. No draws is a success, but
  // bound 0 is refused here although a single draw accepts it. Distances are counted from the same
  // start, so 25 must not grow.
  EXPECT_TRUE(GAMECONSUMEORIGINALSPEAKERDRAWS(w, 25, 200));
  EXPECT_EQ(stepsBetween(before, w), 25);
  EXPECT_TRUE(GAMECONSUMEORIGINALSPEAKERDRAWS(w, 0, 200));
  EXPECT_EQ(stepsBetween(before, w), 25);
  EXPECT_FALSE(GAMECONSUMEORIGINALSPEAKERDRAWS(w, -1, 200));
  EXPECT_FALSE(GAMECONSUMEORIGINALSPEAKERDRAWS(w, 5, 0));
  EXPECT_FALSE(GAMECONSUMEORIGINALSPEAKERDRAWS(w, 5, 201));
  EXPECT_EQ(stepsBetween(before, w), 25);
}

// The stored value is half the magnitude, rounded down and capped at 8: 12 gives 6, 1 gives 0, 30
// gives 15 and so 8. The 80 steps do not change with it; the sound mode adds 125.
TEST(PresentationDraws, BurstBudget) {
  struct Case { const char* what; GAMERULESMODE mode; int64_t magnitude, value, steps; };
  const Case cases[] = {
      {"this game's own rules", RULESMODE_OWN, 12, 6, 80},
      {"the earlier game's rules", RULESMODE_EARLIER, 12, 6, 80},
      {"its sound adds the speaker", RULESMODE_EARLIERSOUND, 12, 6, 80 + 125},
      {"magnitude 1: h 0", RULESMODE_EARLIER, 1, 0, 80},
      {"magnitude 30 is capped at 8", RULESMODE_EARLIER, 30, 8, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeObjects();
    game->RULESMODE = c.mode;
    ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, 321, 654);
    const RANDOMWORDS before = game->RANDOMWORDS;
    ASSERT_TRUE(GAMERECORDORIGINALBURST(*game, 0, 2, c.magnitude, 40, -30, game->RANDOMWORDS));
    EXPECT_EQ(stepsBetween(before, game->RANDOMWORDS), c.steps);
    ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 1);
    const GAMETACTICALEFFECT& f = game->TACTICALEFFECTS.EFFECTS[0];
    EXPECT_EQ(f.KIND, 7);
    EXPECT_EQ(f.SOURCE, 0);
    EXPECT_EQ(f.TARGET, 2);
    EXPECT_EQ(f.VALUE, c.value);
    EXPECT_EQ(f.X, 40);
    EXPECT_EQ(f.Y, -30);
    // EXTRA is the seed as it stood before the burst's own draws, hence the copy taken ahead of
    // the call.
    EXPECT_EQ(f.EXTRA, GAMEPRESENTATIONSEED(before));
  }
}

// With h 0 the second half of a burst asks for bound 0: plain steps, which
// the bounded draw would have refused.
TEST(PresentationDraws, BurstWithNoMagnitudeTakesPlainSteps) {
  auto game = threeObjects();
  game->RULESMODE = RULESMODE_EARLIER;
  RANDOMWORDS words;
  ORIGINALRANDOMSEEDWORDS(words, 5, 6);
  ASSERT_TRUE(GAMERECORDORIGINALBURST(*game, 1, 1, 0, 0, 0, words));
  RANDOMWORDS expected;
  ORIGINALRANDOMSEEDWORDS(expected, 5, 6);
  int64_t value = 0;
  // The replay makes 40 draws bounded by 1 and then 40 plain steps, the same 80 as any other burst
  // without sound.
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(ORIGINALRANDOMNEXTBOUNDED(expected, 1, value));
  for (int i = 0; i < 40; ++i) ORIGINALRANDOMNEXT(expected);
  EXPECT_EQ(words.LOW, expected.LOW);
  EXPECT_EQ(words.HIGH, expected.HIGH);
}

// The radius does not change the cost: 1 and 40 both take 1400 steps with sound, 200 of them for
// the sound.
TEST(PresentationDraws, ExplosionBudget) {
  struct Case { const char* what; GAMERULESMODE mode; int64_t radius, steps; };
  const Case cases[] = {
      {"radius 40, the earlier game's rules", RULESMODE_EARLIER, 40, 1200},
      {"radius 40, with its sound", RULESMODE_EARLIERSOUND, 40, 1400},
      {"radius 1, with its sound", RULESMODE_EARLIERSOUND, 1, 1400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeObjects();
    game->RULESMODE = c.mode;
    RANDOMWORDS words;
    ORIGINALRANDOMSEEDWORDS(words, 11, 12);
    const RANDOMWORDS before = words;
    ASSERT_TRUE(GAMERECORDORIGINALEXPLOSION(*game, 2, c.radius, 100, 0, words));
    EXPECT_EQ(stepsBetween(before, words), c.steps);
    ASSERT_EQ(game->TACTICALEFFECTS.COUNT, 1);
    const GAMETACTICALEFFECT& f = game->TACTICALEFFECTS.EFFECTS[0];
    EXPECT_EQ(f.KIND, 8);
    EXPECT_EQ(f.SOURCE, 2);
    EXPECT_EQ(f.TARGET, 2);
    EXPECT_EQ(f.VALUE, c.radius);
    EXPECT_EQ(f.EXTRA, GAMEPRESENTATIONSEED(before));
  }
}

// An explosion above radius 100 still spends its draws, but its effect
// cannot carry the radius (effect values are 0..100) and is counted as dropped.
TEST(PresentationDraws, WideExplosionDrawsButDropsItsEffect) {
  auto game = threeObjects();
  game->RULESMODE = RULESMODE_EARLIER;
  RANDOMWORDS words;
  const RANDOMWORDS before = words;
  // Radius 200 is the largest accepted. The call returns true although nothing is stored, so its
  // result speaks for the draws and not for the effect.
  ASSERT_TRUE(GAMERECORDORIGINALEXPLOSION(*game, 1, 200, 0, 0, words));
  EXPECT_EQ(stepsBetween(before, words), 1200);
  EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 0);
  EXPECT_EQ(game->TACTICALEFFECTS.DROPPED, 1);
}

TEST(PresentationDraws, RefusalsDrawNothing) {
  struct Case { const char* what; bool (*call)(GAMESTATE&, RANDOMWORDS&); };
  const Case cases[] = {
      {"burst from -1", [](GAMESTATE& g, RANDOMWORDS& w) { return GAMERECORDORIGINALBURST(g, -1, 0, 4, 0, 0, w); }},
      {"burst at slot 3", [](GAMESTATE& g, RANDOMWORDS& w) { return GAMERECORDORIGINALBURST(g, 0, 3, 4, 0, 0, w); }},
      {"burst of negative magnitude",
       [](GAMESTATE& g, RANDOMWORDS& w) { return GAMERECORDORIGINALBURST(g, 0, 1, -1, 0, 0, w); }},
      {"explosion of radius 0", [](GAMESTATE& g, RANDOMWORDS& w) { return GAMERECORDORIGINALEXPLOSION(g, 0, 0, 0, 0, w); }},
      {"explosion of radius 201",
       [](GAMESTATE& g, RANDOMWORDS& w) { return GAMERECORDORIGINALEXPLOSION(g, 0, 201, 0, 0, w); }},
      {"explosion at slot 3", [](GAMESTATE& g, RANDOMWORDS& w) { return GAMERECORDORIGINALEXPLOSION(g, 3, 40, 0, 0, w); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeObjects();
    // The sound mode spends the most draws, and they come from the match's own generator, so a
    // step taken ahead of a refusal would show when the match is compared with its copy.
    game->RULESMODE = RULESMODE_EARLIERSOUND;
    ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, 8, 9);
    const GAMESTATE before = *game;
    EXPECT_FALSE(c.call(*game, game->RANDOMWORDS));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, before));
  }
}
