/*
 * Checks what CLIENTDRAWTACTICALEFFECTS and its colour and random helpers produce, by recording
 * the backend's drawing calls and comparing their names and arguments with values worked out by
 * hand. Most tests queue effects with add(), set the frame themselves and read the calls back
 * through draw(), so no time passes and frames can be visited in any order; the rest call the
 * helpers directly. The drawing code reads the globals OPERATIONSSTATE and PRESENTATION, so SetUp
 * writes them afresh before each test.
 */
#include "client/operations/tacticaleffects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/commandbar.h"
#include "client/operations/operationsstate.h"
#include "client/operations/terrain.h"
#include "client/presentation/presentationstate.h"
#include "platform/drawrecord.h"
#include "mapprojectionsaver.h"
#include "support/drawlog.h"
#include "support/headlessdisplay.h"

namespace {

// Fixture with a world of three objects, one of them a ship, and an effect queue that starts out
// empty. Expected coordinates in the tests depend on the object positions and the projection
// chosen in SetUp, so changing either invalidates them.
class TacticalEffects : public HeadlessDisplay {
 protected:
  std::unique_ptr<GAMESTATE> game = std::make_unique<GAMESTATE>();
  INTERFACETHEMEPROFILE given;
  OPERATIONSTACTICALEFFECTQUEUE queue;
  // As a member it is constructed before SetUp writes the projection into OPERATIONSSTATE and
  // destroyed after TearDown has run.
  MAPPROJECTIONSAVER savedProjection;

  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(320, 200, 320, 200);
    // With zero origins and, below, scales of 1.0, a world position equals its screen pixel:
    // object 1 at (200, 150) is drawn at pixel (200, 150). Tests that alter the top or a scale
    // rely on the next SetUp to put it back.
    OPERATIONSSTATE.OPERATIONSORIGINX = 0, OPERATIONSSTATE.OPERATIONSORIGINY = 0, OPERATIONSSTATE.OPERATIONSMAPTOP = 0;
    OPERATIONSSTATE.OPERATIONSMAPWIDTH = 320, OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 180;
    OPERATIONSSTATE.OPERATIONSMAPXSCALE = 1.0, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.0;
    // Selection 0 gives the fixed colours that most tests expect as literals; with 1 the colours
    // come from an interface theme instead.
    PRESENTATION.CONTENTSELECTION = 0;
    // Object 0 at (100, 100), object 1 at (200, 150), object 2 at (50, 60).
    const double positions[][2] = {{100, 100}, {200, 150}, {50, 60}};
    for (int i = 0; i < 3; ++i) {
      game->WORLD.OBJECTS[i].ACTIVE = -1;
      game->WORLD.OBJECTS[i].X = positions[i][0];
      game->WORLD.OBJECTS[i].Y = positions[i][1];
    }
    game->WORLD.COUNT = 3;
    // Only object 0 belongs to a ship. Objects 1 and 2 are valid sources and targets without a
    // faction, which the colour tests use to reach the given profile.
    game->SHIPCOUNT = 1;
    game->SHIPS[0].WORLDOBJECT = 0;
    game->CLASSCHAR[0] = 'O';
    // The three theme colours differ from one another, so a helper that picks the wrong field
    // fails its comparison.
    given.THEME.EMPHASIS = 0xFF123456;
    given.THEME.HIGHLIGHT = 0xFF654321;
    given.HEADINGTEXT = 0xFF0F0F0F;
    OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    // The selection is global and outlives the fixture, so it is left at 1 rather than at the 0
    // set for these tests.
    PRESENTATION.CONTENTSELECTION = 1;
    HeadlessDisplay::TearDown();
  }
  // Appends an effect and returns a reference into the queue, so a test can change its frame, kind
  // or magnitude between draws without queueing it again. The random word comes last here to have
  // a default, while in the struct it sits between y and frame.
  OPERATIONSTACTICALEFFECT& add(int64_t kind, int64_t source, int64_t target, int64_t magnitude, int64_t x,
                                int64_t y, int64_t frame, int64_t frames, int32_t word = 0x12345678) {
    OPERATIONSTACTICALEFFECT& e = queue.EFFECTS[queue.COUNT++];
    e = OPERATIONSTACTICALEFFECT{kind, source, target, magnitude, x, y, word, frame, frames};
    return e;
  }
  // The drawing calls between the map clip and its reset.
  std::vector<DRAWRECORDENTRY> draw() {
    DRAWRECORD_START();
    CLIENTDRAWTACTICALEFFECTS(*game, queue, given);
    DRAWRECORD_STOP();
    // The entries are copied out because the next recording reuses the log; tests keep the results
    // of several draws side by side.
    std::vector<DRAWRECORDENTRY> out;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL != "BACKEND_SETCLIP" && e.CALL != "BACKEND_RESETCLIP") out.push_back(e);
    return out;
  }
};

// The empty case must leave no calls at all, not even a clip and its reset. It reads the raw log
// because draw() removes those two calls.
TEST_F(TacticalEffects, EmptyQueueDrawsNothingAndAnyOtherIsClippedToTheMap) {
  DRAWRECORD_START();
  CLIENTDRAWTACTICALEFFECTS(*game, queue, given);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
  add(GAMEEFFECT_PHOTONSHOT, 0, 1, 5, 200, 150, 3, 9);
  // Moving the map down by 20 separates the clip's y from its x: the expected rectangle is x 0, y
  // 20, width 320, height 180. The entry after the clip must also carry 20 as the clip in force
  // when it was drawn.
  OPERATIONSSTATE.OPERATIONSMAPTOP = 20;
  DRAWRECORD_START();
  CLIENTDRAWTACTICALEFFECTS(*game, queue, given);
  DRAWRECORD_STOP();
  const auto& log = DRAWRECORD_LOG();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front().CALL, "BACKEND_SETCLIP");
  EXPECT_EQ(log.front().ARGS, (std::vector<int64_t>{0, 20, 320, 180}));
  EXPECT_EQ(log[1].CLIPY, 20);
  EXPECT_EQ(log.back().CALL, "BACKEND_RESETCLIP");
}

TEST_F(TacticalEffects, AnEffectWithoutAValidTargetIsNeverDrawn) {
  for (const int64_t kind : {1, 2, 3, 4, 5, 6, 7, 8}) {
    OPERATIONSTACTICALEFFECTINITIALIZE(queue);
    // Frame 3 lies inside both frame counts and the source is valid, so the target is what hides
    // the effect. Targets -1 and 3 lie just outside the valid 0 to 2 of a world with three
    // objects.
    add(kind, 0, -1, 5, 200, 150, 3, kind <= 2 ? 20 : 9);
    add(kind, 0, 3, 5, 200, 150, 3, kind <= 2 ? 20 : 9);  // past the world's count
    EXPECT_TRUE(draw().empty()) << "kind " << kind;
  }
  OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  // Here the target is valid but the kind is one past the last known kind, 8, and nothing may be
  // drawn either.
  add(9, 0, 1, 5, 200, 150, 3, 9);
  EXPECT_TRUE(draw().empty());
}

TEST_F(TacticalEffects, ProjectilesMoveFromTheSourceToThePoint) {
  // Progress is frame / (frames - 1), here 4 / 8. Halfway from the source (100, 100) to the point
  // (200, 150) is (150, 125), the centre of the expected circle.
  add(GAMEEFFECT_PHOTONSHOT, 0, 1, 5, 200, 150, 4, 9);  // progress 0.5
  const auto log = draw();
  ASSERT_EQ(log.size(), 19u);  // circle, two diagonals, 16 pixels
  EXPECT_EQ(log[0].CALL, "BACKEND_CIRCLE");
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{150, 125, 6, 0xFFFF5555, 0}));
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{146, 121, 154, 129, 0xFFFF5555}));
  EXPECT_EQ(log[18].ARGS, (std::vector<int64_t>{154, 128, 0xFFFF5555}));

  OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  // On frame 0 the progress is 0, so the bolt is still centred on the source: its first line runs
  // from 95 to 105 at y 100.
  add(GAMEEFFECT_DISRUPTORSHOT, 0, 1, 5, 200, 150, 0, 9);
  const auto bolt = draw();
  ASSERT_EQ(bolt.size(), 9u);
  EXPECT_EQ(bolt[0].ARGS, (std::vector<int64_t>{95, 100, 105, 100, 0xFF55FF55}));
  // An invalid source hides a projectile.
  queue.EFFECTS[0].SOURCE = 7;
  EXPECT_TRUE(draw().empty());
}

TEST_F(TacticalEffects, PulserBeamsAndTheirImpactDisc) {
  struct Row {
    int64_t magnitude;
    double scale;
    int64_t radius;  // 0: no disc
  };
  // The disc's radius is the magnitude times the map scale, with at least one pixel for a nonzero
  // magnitude: 1 x 0.3 still gives 1, 10 x 0.25 = 2.5 gives 2, and 10 x 1.0 gives 10. Magnitude 0
  // leaves the beam alone.
  for (const Row& row : {Row{0, 1.0, 0}, Row{1, 0.3, 1}, Row{10, 0.25, 2}, Row{10, 1.0, 10}}) {
    OPERATIONSTACTICALEFFECTINITIALIZE(queue);
    OPERATIONSSTATE.OPERATIONSMAPXSCALE = row.scale;
    OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.0;
    add(GAMEEFFECT_PULSERROUND, 0, 1, row.magnitude, 200, 150, 0, 9);
    const auto log = draw();
    ASSERT_EQ(log.size(), row.radius ? 2u : 1u) << row.magnitude;
    EXPECT_EQ(log[0].CALL, "BACKEND_LINE");
    EXPECT_EQ(log[0].ARGS[4], 0xFF55FF55);
    if (row.radius) {
      EXPECT_EQ(log[1].CALL, "BACKEND_CIRCLE");
      EXPECT_EQ(log[1].ARGS[2], row.radius);
      EXPECT_EQ(log[1].ARGS[3], CLIENTVGAPALETTECOLOR(4));
      EXPECT_EQ(log[1].ARGS[4], 1);
    }
  }
}

TEST_F(TacticalEffects, RingsGrowAndCarryTheirMarks) {
  // The effect's own point is (0, 0), yet the ring is expected at (200, 150): rings are centred on
  // the target object. The radius is magnitude x (frame + 1) / frames, so frame 19 of 20 gives 20
  // and frame 0 gives 1.
  add(GAMEEFFECT_EXPLOSION, 0, 1, 20, 0, 0, 19, 20);  // full radius 20
  auto log = draw();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{200, 150, 20, 0xFFFFFF00, 0}));
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{180, 150, 220, 150, 0xFFFFFF00}));
  EXPECT_EQ(log[2].ARGS, (std::vector<int64_t>{200, 130, 200, 170, 0xFFFFFF00}));
  // Only the kind changes, so the ring keeps its radius of 20; the two crossing lines give way to
  // a second circle two pixels smaller.
  queue.EFFECTS[0].KIND = GAMEEFFECT_BLASTHIT;
  log = draw();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{200, 150, 18, 0xFFFFFF00, 0}));
  queue.EFFECTS[0].FRAME = 0;  // radius 1: the circle alone
  log = draw();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].ARGS[2], 1);
  // The marks come with a radius of 3, on frame 2; past the last frame the
  // ring is gone.
  struct Row { int64_t kind, frame; size_t calls; int64_t radius; };
  const Row rows[] = {{GAMEEFFECT_EXPLOSION, 1, 1, 2}, {GAMEEFFECT_EXPLOSION, 2, 3, 3},
                      {GAMEEFFECT_BLASTHIT, 1, 1, 2},  {GAMEEFFECT_BLASTHIT, 2, 2, 3},
                      {GAMEEFFECT_EXPLOSION, 20, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " frame " << r.frame);
    queue.EFFECTS[0].KIND = r.kind;
    queue.EFFECTS[0].FRAME = r.frame;
    log = draw();
    ASSERT_EQ(log.size(), r.calls);
    if (r.calls > 0) {
      EXPECT_EQ(log[0].ARGS[2], r.radius);
    }
    if (r.kind == GAMEEFFECT_BLASTHIT && r.calls == 2) {
      EXPECT_EQ(log[1].ARGS[2], r.radius - 2);
    }
  }
}

// Each stage read on its first and last frame, from the draw record: the
// core's flash, the ring alone, the ring with its sparks, then the black
// centre eating it in three steps; a frame before the first or past the last
// draws nothing.
TEST_F(TacticalEffects, BurstFlashesThenIsEatenFromTheCentre) {
  // The burst is centred on its own point (50, 60), not on its target at (200, 150). The reference
  // stays good through the loop because nothing else is queued.
  OPERATIONSTACTICALEFFECT& burst = add(GAMEEFFECT_IMPACTBURST, 0, 1, 8, 50, 60, 0, 63);
  const int64_t core = CLIENTVGAPALETTECOLOR(11), ring = CLIENTVGAPALETTECOLOR(14), black = 0xFF000000;
  struct Row { int64_t frame; size_t sparks; int64_t discRadius, discColour, centreRadius; };
  // A discRadius of -1 means that nothing is drawn, a centreRadius of -1 that there is no black
  // centre yet. For magnitude 8 the flash is 8 x 3 / 4 = 6, the ring 8 / 4 = 2, and the centre
  // grows through 4, 6 and 8 from frames 33, 43 and 53.
  const Row rows[] = {
      {0, 0, 6, core, -1},  {2, 0, 6, core, -1},   {3, 0, 2, ring, -1},   {12, 0, 2, ring, -1},
      {13, 40, 2, ring, -1}, {32, 40, 2, ring, -1}, {33, 40, 2, ring, 4},  {42, 40, 2, ring, 4},
      {43, 40, 2, ring, 6},  {52, 40, 2, ring, 6},  {53, 40, 2, ring, 8},  {62, 40, 2, ring, 8},
      {-1, 0, -1, 0, -1},    {63, 0, -1, 0, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "frame " << r.frame);
    burst.FRAME = r.frame;
    const auto log = draw();
    if (r.discRadius < 0) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    const size_t circles = r.centreRadius < 0 ? 1 : 2;
    ASSERT_EQ(log.size(), circles + r.sparks);
    EXPECT_EQ(DRAWLOGCALLS(log, "BACKEND_PSET").size(), r.sparks);
    EXPECT_EQ(log.front().CALL, "BACKEND_CIRCLE");
    EXPECT_EQ(log.front().ARGS, (std::vector<int64_t>{50, 60, r.discRadius, r.discColour, 1}));
    if (r.centreRadius >= 0) {
      // The centre has to be the last call: it is a filled black disc, and only when painted after
      // the ring and sparks does it cover them.
      EXPECT_EQ(log.back().CALL, "BACKEND_CIRCLE");
      EXPECT_EQ(log.back().ARGS, (std::vector<int64_t>{50, 60, r.centreRadius, black, 1}));
    }
  }
}

// The small bursts on the frames where their stages begin: the core's flash
// is m x 3 / 4 (none for magnitude 1), the ring m / 4 (none below 4), the
// sparks fall inside the square of their own spread, and the black centre
// is drawn only once its radius reaches one pixel.
TEST_F(TacticalEffects, SmallBurstsDrawEachStageAtItsOwnRadius) {
  OPERATIONSTACTICALEFFECT& burst = add(GAMEEFFECT_IMPACTBURST, 0, 1, 1, 50, 60, 0, 63);
  const int64_t core = CLIENTVGAPALETTECOLOR(11), ring = CLIENTVGAPALETTECOLOR(14),
                spark = CLIENTVGAPALETTECOLOR(12), black = 0xFF000000;
  struct Row { int64_t magnitude, frame, coreRadius, ringRadius; size_t sparks; int64_t centreRadius; };
  // A radius of -1 means no such disc. Below magnitude 4 the first two centre steps are empty and
  // only the last, from frame 53, draws, at the full magnitude: magnitude 3 has no centre on frame
  // 43, though 3 x 3 / 4 would give 2, and a centre of 3 on frame 53.
  const Row rows[] = {
      {1, 0, -1, -1, 0, -1},  {1, 2, -1, -1, 0, -1},  {1, 3, -1, -1, 0, -1},  {1, 13, -1, -1, 40, -1},
      {1, 52, -1, -1, 40, -1}, {1, 53, -1, -1, 40, 1},
      {2, 0, 1, -1, 0, -1},   {2, 2, 1, -1, 0, -1},   {2, 3, -1, -1, 0, -1},  {2, 33, -1, -1, 40, -1},
      {2, 53, -1, -1, 40, 2},
      {3, 0, 2, -1, 0, -1},   {3, 2, 2, -1, 0, -1},   {3, 3, -1, -1, 0, -1},  {3, 12, -1, -1, 0, -1},
      {3, 13, -1, -1, 40, -1}, {3, 43, -1, -1, 40, -1}, {3, 53, -1, -1, 40, 3},
      {8, 0, 6, -1, 0, -1},   {8, 2, 6, -1, 0, -1},   {8, 3, -1, 2, 0, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "magnitude " << r.magnitude << ", frame " << r.frame);
    burst.MAGNITUDE = r.magnitude;
    burst.FRAME = r.frame;
    const std::vector<DRAWRECORDENTRY> log = draw();
    std::vector<std::vector<int64_t>> discs;
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_CIRCLE")) discs.push_back(e.ARGS);
    std::vector<std::vector<int64_t>> expected;
    if (r.coreRadius >= 0) expected.push_back({50, 60, r.coreRadius, core, 1});
    if (r.ringRadius >= 0) expected.push_back({50, 60, r.ringRadius, ring, 1});
    if (r.centreRadius >= 0) expected.push_back({50, 60, r.centreRadius, black, 1});
    // Comparing whole lists checks the order as well as the radii, and catches a disc drawn when
    // its radius should have ruled it out.
    EXPECT_EQ(discs, expected);
    const auto sparks = DRAWLOGCALLS(log, "BACKEND_PSET");
    ASSERT_EQ(sparks.size(), r.sparks);
    // Discs and sparks must account for the whole log, so a call of any other sort fails here.
    ASSERT_EQ(log.size(), discs.size() + sparks.size());
    const int64_t m = r.magnitude;
    for (size_t i = 0; i < sparks.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "spark " << i);
      const std::vector<int64_t>& a = sparks[i].ARGS;
      // the first twenty spread over m + 1 pixels up and left of (m / 2, m / 2),
      // the other twenty over 2m pixels up and left of (m, m)
      const bool inner = i < 20;
      // Offsets from the burst's point. For magnitude 3 the inner sparks range from -2 to 1, which
      // is m + 1 = 4 pixels, and the outer ones from -2 to 3, which is 2m = 6 pixels.
      const int64_t hi = inner ? m / 2 : m, lo = inner ? m / 2 - m : 1 - m;
      EXPECT_GE(a[0], 50 + lo);
      EXPECT_LE(a[0], 50 + hi);
      EXPECT_GE(a[1], 60 + lo);
      EXPECT_LE(a[1], 60 + hi);
      EXPECT_EQ(a[2], inner ? ring : spark);
    }
  }
}

TEST_F(TacticalEffects, ExplosionParticlesGrowTo400) {
  // Frame 4 is the last before the particles and shows a single filled disc on the target. After
  // it the count is (frame - 4) x 10, held at 400: frame 43 gives 390, frame 44 gives 400, and
  // frame 119 still 400.
  OPERATIONSTACTICALEFFECT& boom = add(GAMEEFFECT_ORIGINALEXPLOSION, 0, 1, 60, 0, 0, 4, 120);
  auto log = draw();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{200, 150, 10, 0xFF55FFFF, 1}));
  struct Row {
    int64_t frame;
    size_t particles;
  };
  for (const Row& row : {Row{5, 10}, Row{6, 20}, Row{43, 390}, Row{44, 400}, Row{119, 400}}) {
    boom.FRAME = row.frame;
    log = draw();
    EXPECT_EQ(log.size(), row.particles) << row.frame;
    for (const DRAWRECORDENTRY& e : log) {
      EXPECT_EQ(e.CALL, "BACKEND_PSET");
      const uint32_t c = static_cast<uint32_t>(e.ARGS[2]);
      EXPECT_TRUE(c == CLIENTVGAPALETTECOLOR(12) || c == CLIENTVGAPALETTECOLOR(13) || c == CLIENTVGAPALETTECOLOR(14));
    }
  }
  boom.FRAME = 120;
  EXPECT_TRUE(draw().empty());
  // Frame 50 is well inside the particle stage, so the magnitude of 0 alone accounts for the empty
  // result.
  boom.FRAME = 50;
  boom.MAGNITUDE = 0;
  EXPECT_TRUE(draw().empty());
}

// Particles are replayed from each effect's stored word on every draw. If drawing advanced the
// match's own generator, the state of the game would depend on how often the screen is painted.
TEST_F(TacticalEffects, TheReplayLeavesTheMatchGeneratorAloneAndRepeats) {
  game->RULESMODE = RULESMODE_EARLIERSOUND;
  game->RANDOMWORDS.LOW = 1234;
  game->RANDOMWORDS.HIGH = 5678;
  add(GAMEEFFECT_ORIGINALEXPLOSION, 0, 1, 60, 0, 0, 30, 120);
  add(GAMEEFFECT_IMPACTBURST, 0, 1, 8, 50, 60, 20, 63, 0x0BADF00D);
  add(GAMEEFFECT_CLASSBPULSERROUND, 0, 1, 0, 50, 60, 7, 9, 0x00C0FFEE);
  const auto first = draw();
  const auto second = draw();
  EXPECT_EQ(game->RANDOMWORDS.LOW, 1234);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, 5678);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].ARGS, second[i].ARGS) << i;
  // The sound draws of rules mode 2 move the particles.
  game->RULESMODE = RULESMODE_OWN;
  const auto quiet = draw();
  // The counts must match before the entries are compared by index. Sound draws shift the random
  // sequence but do not change how many calls are made.
  ASSERT_EQ(quiet.size(), first.size());
  bool moved = false;
  for (size_t i = 0; i < quiet.size(); ++i) moved = moved || quiet[i].ARGS != first[i].ARGS;
  EXPECT_TRUE(moved);
  // The explosion's own particles, alone: its sound draws move them too.
  OPERATIONSTACTICALEFFECTINITIALIZE(queue);
  // In the mixed queue above, a single moved entry from any of the three effects is enough to
  // pass. With the explosion alone, the difference has to come from its own particles.
  add(GAMEEFFECT_ORIGINALEXPLOSION, 0, 1, 60, 0, 0, 30, 120);
  const auto alone = draw();
  game->RULESMODE = RULESMODE_EARLIERSOUND;
  const auto loud = draw();
  ASSERT_EQ(alone.size(), loud.size());
  moved = false;
  for (size_t i = 0; i < alone.size(); ++i) moved = moved || alone[i].ARGS != loud[i].ARGS;
  EXPECT_TRUE(moved);
}

TEST_F(TacticalEffects, ColoursOfOwnContentComeFromTheSourceFaction) {
  PRESENTATION.CONTENTSELECTION = 1;
  INTERFACETHEMEPROFILE orison = given;
  // Ship 0 stands on object 0, so effects from source 0 must take the colours of the profile built
  // for its faction. Object 2 carries no ship, and its effects fall back to the profile passed in.
  ASSERT_TRUE(INTERFACETHEMEBUILDPROFILE(INTERFACETHEMEFACTIONFORSHIP(*game, 0), orison));
  OPERATIONSTACTICALEFFECT fromShip{GAMEEFFECT_PHOTONSHOT, 0, 1, 5, 0, 0, 0, 0, 9};
  OPERATIONSTACTICALEFFECT fromRock{GAMEEFFECT_PHOTONSHOT, 2, 1, 5, 0, 0, 0, 0, 9};
  EXPECT_EQ(CLIENTTACTICALEFFECTCOLOR(*game, fromShip, given), orison.THEME.EMPHASIS);
  EXPECT_EQ(CLIENTPULSERIMPACTCOLOR(*game, fromShip, given), orison.THEME.HIGHLIGHT);
  EXPECT_EQ(CLIENTTACTICALEFFECTCOLOR(*game, fromRock, given), 0xFF123456u);
  EXPECT_EQ(CLIENTPULSERIMPACTCOLOR(*game, fromRock, given), 0xFF654321u);
  uint32_t core = 0, ring = 0, spark = 0;
  CLIENTORIGINALBURSTCOLORS(*game, fromRock, given, core, ring, spark);
  EXPECT_EQ(core, 0xFF123456u);
  EXPECT_EQ(ring, 0xFF0F0F0Fu);
  EXPECT_EQ(spark, 0xFF654321u);
  // With selection 0 the colour depends on the kind alone: the source is still the ship, yet its
  // faction's colours must not appear.
  PRESENTATION.CONTENTSELECTION = 0;
  const struct {
    int64_t kind;
    uint32_t colour;
  } earlier[] = {{1, 0xFFFFFF00}, {2, 0xFFFFFF00}, {3, 0xFFFF5555}, {4, 0xFF55FF55},
                 {5, 0xFF55FF55}, {6, 0xFF55FF55}, {7, 0xFFFFFF00}, {8, 0xFFFFFF00}};
  for (const auto& row : earlier) {
    fromShip.KIND = row.kind;
    EXPECT_EQ(CLIENTTACTICALEFFECTCOLOR(*game, fromShip, given), row.colour) << row.kind;
  }
}

TEST_F(TacticalEffects, FlickeringBeamColour) {
  OPERATIONSTACTICALEFFECT beam{GAMEEFFECT_CLASSBPULSERROUND, 2, 1, 0, 0, 0, 0x00C0FFEE, 3, 9};
  // Replayed by hand: seven draws of 0..14, the colour of the last.
  RANDOMWORDS state;
  // The effect's word 0x00C0FFEE seeds the generator in two halves, the lower 16 bits in LOW and
  // the upper 16 in HIGH. Frame 3 then takes 2 x 3 + 1 = 7 draws.
  state.LOW = 0xFFEE;
  state.HIGH = 0x00C0;
  int64_t c = 0;
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(CLIENTORIGINALBURSTRANDOM(state, 15, c));
  EXPECT_EQ(CLIENTCLASSBPULSERCOLOR(*game, beam, given), CLIENTVGAPALETTECOLOR(c));
  PRESENTATION.CONTENTSELECTION = 1;
  // The fifteen possible values fall into three equal bands of theme colours: 0 to 4, 5 to 9 and
  // 10 to 14.
  EXPECT_EQ(CLIENTCLASSBPULSERCOLOR(*game, beam, given),
            c <= 4 ? given.THEME.HIGHLIGHT : (c <= 9 ? given.THEME.EMPHASIS : given.HEADINGTEXT));
  // Valid frames run from 0 to 8 here. On either side of that range no flicker is replayed and the
  // plain emphasis colour is returned.
  beam.FRAME = 9;
  EXPECT_EQ(CLIENTCLASSBPULSERCOLOR(*game, beam, given), given.THEME.EMPHASIS);
  beam.FRAME = -1;
  EXPECT_EQ(CLIENTCLASSBPULSERCOLOR(*game, beam, given), given.THEME.EMPHASIS);
  // A long beam: two draws a frame and one more up to frame 99, then never
  // more than 200.
  const auto drawn = [](int64_t draws) {
    RANDOMWORDS replay;
    replay.LOW = 0xFFEE;
    replay.HIGH = 0x00C0;
    int64_t v = 0;
    for (int64_t i = 0; i < draws; ++i) EXPECT_TRUE(CLIENTORIGINALBURSTRANDOM(replay, 15, v));
    return v;
  };
  // Should draws 199 and 200 give the same value, the rows for frames 99 and 100 could not show
  // whether the last step was taken, so a new word has to be chosen with this in mind.
  ASSERT_NE(drawn(199), drawn(200)) << "the word must tell frame 99 from frame 100";
  PRESENTATION.CONTENTSELECTION = 0;
  beam.FRAMECOUNT = 240;
  // The count of draws is 2 x frame + 1, held at 200: frame 99 gives 199, frame 100 would give 201
  // and stops at 200, and so does frame 239.
  const struct { int64_t frame, draws; } frames[] = {{0, 1}, {1, 3}, {98, 197}, {99, 199}, {100, 200}, {239, 200}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    beam.FRAME = f.frame;
    EXPECT_EQ(CLIENTCLASSBPULSERCOLOR(*game, beam, given), CLIENTVGAPALETTECOLOR(drawn(f.draws)));
  }
}

TEST_F(TacticalEffects, BurstRandomBounds) {
  RANDOMWORDS state;
  state.LOW = 1;
  state.HIGH = 2;
  int64_t value = 99;
  // The accepted limits are 0 to 200. A refused call must change neither the generator nor the
  // output, which is why value starts at 99, a number the checks can recognise.
  EXPECT_FALSE(CLIENTORIGINALBURSTRANDOM(state, -1, value));
  EXPECT_FALSE(CLIENTORIGINALBURSTRANDOM(state, 201, value));
  EXPECT_EQ(state.LOW, 1);
  EXPECT_EQ(value, 99);
  // A limit of 0 is accepted and yields 0, but it still uses up one step of the generator;
  // skipping that step would shift every later draw of a replay.
  EXPECT_TRUE(CLIENTORIGINALBURSTRANDOM(state, 0, value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(state.LOW == 1 && state.HIGH == 2);  // one step taken
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(CLIENTORIGINALBURSTRANDOM(state, 200, value));
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 200);
  }
}

}  // namespace
