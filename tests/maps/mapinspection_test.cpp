/*
 * Checks the map inspection overlay, the transform that maps world positions to screen pixels, and
 * the map editor's own transform. The overlay tests drive one state value through open, dismissal
 * and input swallowing, where the order of frames decides the result. The transform tests build a
 * small world, fit it into a rectangle and compare the outcome with hand-worked numbers, and
 * projection is tried on fitted and hand-written transforms. Most cases sit in tables whose rows
 * run under a trace naming the row, and output values are often filled with junk first, so that a
 * result left unwritten shows up.
 */
#include "maps/mapinspection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "maps/mapfixture.h"
#include "scenarioworld/scenarioworld.h"
#include "rules/rules.h"

namespace {

// Compares the flags as stored numbers, so a flag set to 1 does not equal the -1 these tests
// expect for a set flag.
bool statesEqual(const SCENARIOMAPINSPECTIONSTATE& a, const SCENARIOMAPINSPECTIONSTATE& b) {
  return a.OPEN == b.OPEN && a.FIXEDFRAME == b.FIXEDFRAME && a.ARMED == b.ARMED &&
         a.CONSUMEINPUT == b.CONSUMEINPUT && a.SELECTED == b.SELECTED && a.OBJECTCOUNT == b.OBJECTCOUNT;
}

// The doubles are compared exactly, without tolerance, so expected rows need values that the
// arithmetic reaches without rounding error, such as 0.5 or 152.5.
bool transformsEqual(const SCENARIOMAPINSPECTIONTRANSFORM& a, const SCENARIOMAPINSPECTIONTRANSFORM& b) {
  return a.LEFT == b.LEFT && a.TOP == b.TOP && a.WIDTH == b.WIDTH && a.HEIGHT == b.HEIGHT &&
         a.WORLDMINX == b.WORLDMINX && a.WORLDMINY == b.WORLDMINY && a.OFFSETX == b.OFFSETX &&
         a.OFFSETY == b.OFFSETY && a.SCALE == b.SCALE;
}

// The field order is OPEN, FIXEDFRAME, ARMED, CONSUMEINPUT, SELECTED, OBJECTCOUNT. Here -1 in
// SELECTED means no selection, while in the first four fields -1 means set.
const SCENARIOMAPINSPECTIONSTATE CLOSED{0, 0, 0, 0, -1, 0};

// A world of the given objects, added through the world as every producer does.
struct PLACED {
  // Positions are doubles for the scenario world; the editor test reuses the type and casts them
  // to whole numbers.
  WORLDKIND kind;
  double x, y;
};
std::unique_ptr<SCENARIOWORLDSTATE> worldOf(std::initializer_list<PLACED> objects) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  for (const PLACED& p : objects) {
    WORLDOBJECT o;
    o.KIND = p.kind;
    o.X = p.x;
    o.Y = p.y;
    // The returned index must equal the number of objects added so far. EXPECT is used because
    // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
    // returns a pointer.
    EXPECT_EQ(WORLDADDOBJECT(world->WORLD, o), world->OBJECTCOUNT);
    // The scenario keeps its own count beside the world, and the transform reads that count, so it
    // has to rise with each added object.
    world->OBJECTCOUNT += 1;
  }
  return world;
}

}  // namespace

TEST(MapInspectionOverlay, OpenRefusesWhatItCannotShow) {
  struct Case {
    const char* what;
    int64_t selected, entries, objects;
    bool fixed, ok;
  };
  // The rows sit on both sides of each limit: selection 4 of 5 entries opens and 5 of 5 does not,
  // 30 objects open and 31 do not.
  const Case cases[] = {
      {"the first of one entry", 0, 1, 1, false, true},
      {"the last entry, thirty objects, fixed frame", 4, 5, 30, true, true},
      {"no entries", 0, 0, 3, false, false},
      {"selection past the entries", 5, 5, 3, false, false},
      {"no selection", -1, 5, 3, false, false},
      {"an empty world", 0, 5, 0, false, false},
      {"thirty-one objects", 0, 5, 31, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting with ARMED, CONSUMEINPUT, SELECTED and OBJECTCOUNT all unlike the closed state
    // shows that a refusal clears them instead of just returning false.
    SCENARIOMAPINSPECTIONSTATE state{0, 0, -1, -1, 2, 9};  // armed and swallowing from before
    ASSERT_EQ(SCENARIOMAPINSPECTIONOPEN(state, c.selected, c.entries, c.objects, c.fixed), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(statesEqual(state, CLOSED)) << "a refused open initialises the overlay";
      continue;
    }
    // CONSUMEINPUT stays -1 from the earlier state, while ARMED falls from -1 to 0, so a key held
    // across the open cannot dismiss the new overlay.
    const SCENARIOMAPINSPECTIONSTATE expected{-1, c.fixed ? -1 : 0, 0, -1, c.selected, c.objects};
    EXPECT_TRUE(statesEqual(state, expected)) << "the swallowing goes on, the arming starts again";
  }
}

TEST(MapInspectionOverlay, AKeyDismissesOnlyOnceArmed) {
  struct Frame {
    // One row is one frame: the key state going in, the return value, then OPEN and ARMED as they
    // stand after the call.
    bool keyHeld, dismissed;
    int64_t open, armed;
  };
  // Opened with the key still down: it must be released before any key counts.
  const Frame frames[] = {
      {true, false, -1, 0}, {true, false, -1, 0}, {false, false, -1, -1},
      {false, false, -1, -1}, {true, true, 0, 0},  {true, false, 0, 0},
  };
  SCENARIOMAPINSPECTIONSTATE state;
  SCENARIOMAPINSPECTIONINITIALIZE(state);
  ASSERT_TRUE(SCENARIOMAPINSPECTIONOPEN(state, 1, 3, 4, false));
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    // The two held frames leave ARMED at 0, the first released frame sets it to -1, and the press
    // in the fifth frame closes the overlay. The sixth frame still holds the key but returns
    // false, since a closed overlay has nothing to dismiss.
    EXPECT_EQ(SCENARIOMAPINSPECTIONPROCESSDISMISSAL(state, f.keyHeld), f.dismissed);
    EXPECT_EQ(state.OPEN, f.open);
    EXPECT_EQ(state.ARMED, f.armed);
  }
  // Dismissal resets everything except CONSUMEINPUT, which stays -1 so that the screen below can
  // swallow the key that is still down.
  EXPECT_TRUE(statesEqual(state, SCENARIOMAPINSPECTIONSTATE{0, 0, 0, -1, -1, 0}));
}

// After a dismissal with the key still held the custom game screen ignores
// its input up to and including the first frame with no key held.
TEST(MapInspectionOverlay, TheDismissingKeyDoesNotActUnderneath) {
  SCENARIOMAPINSPECTIONSTATE state;
  SCENARIOMAPINSPECTIONINITIALIZE(state);
  EXPECT_FALSE(SCENARIOMAPINSPECTIONCONSUMERETURNINPUT(state, true)) << "nothing to swallow before a dismissal";
  ASSERT_TRUE(SCENARIOMAPINSPECTIONOPEN(state, 0, 1, 1, true));
  // Dismisses directly, without arming first; arming is only a condition of the key handling, not
  // of this call.
  SCENARIOMAPINSPECTIONDISMISS(state);
  EXPECT_TRUE(statesEqual(state, SCENARIOMAPINSPECTIONSTATE{0, 0, 0, -1, -1, 0}));
  // The third frame is the first with no key held and is still ignored, but it ends the
  // swallowing. The fourth passes, and the new press in the fifth reaches the screen.
  const struct { bool keyHeld, ignored; } frames[] = {{true, true}, {true, true}, {false, true}, {false, false}, {true, false}};
  int n = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(SCENARIOMAPINSPECTIONCONSUMERETURNINPUT(state, f.keyHeld), f.ignored);
  }
  SCENARIOMAPINSPECTIONCLOSE(state);
  EXPECT_TRUE(statesEqual(state, CLOSED));
}

TEST(MapInspectionOverlay, SelectionSteps) {
  struct Case { int64_t index, count, step, expected; };
  // A valid index is moved and clamped without wrapping: 4 of 5 by 7 stays 4, and 2 of 5 by -2
  // gives 0. An index outside the list restarts at 0 whatever the step, so 5 of 5 by -1 gives 0
  // and not 4. A count of zero or less gives -1.
  const Case cases[] = {
      {4, 5, 1, 4},  {4, 5, -5, 0}, {4, 5, 7, 4},  {9, 5, 1, 0},  {-1, 5, 0, 0}, {2, 0, 1, -1},
      {2, 5, 0, 2},  {2, 5, -1, 1}, {2, 5, 1, 3},  {0, 5, -1, 0}, {2, 5, -2, 0}, {2, 5, 2, 4},
      // A one-entry list holds its only entry whatever the step.
      {0, 1, 1, 0},  {0, 1, -1, 0}, {0, 1, 2, 0},  {0, 1, -2, 0}, {0, 1, 0, 0},  {1, 1, 0, 0},
      // The last entry, one past it, and a negative count.
      {3, 5, 1, 4},  {5, 5, -1, 0}, {4, 5, -1, 3}, {1, 5, -1, 0}, {0, -1, 1, -1}, {4, 5, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " of " << c.count << " by " << c.step);
    EXPECT_EQ(SCENARIOMAPINSPECTIONMOVESELECTION(c.index, c.count, c.step), c.expected);
  }
}

TEST(MapInspectionTransform, FitsTheActiveObjects) {
  struct Case {
    const char* what;
    std::unique_ptr<SCENARIOWORLDSTATE> world;
    int64_t left, top, width, height, margin;
    SCENARIOMAPINSPECTIONTRANSFORM expected;
  };
  // Expected values run LEFT, TOP, WIDTH, HEIGHT, WORLDMINX, WORLDMINY, OFFSETX, OFFSETY, SCALE.
  // The scale is the smaller of the two quotients of room inside the margins and span, and the
  // offsets centre the result. For the two ships that is min(400 / 200, 372 / 50) = 2, with
  // offsets (428 - 400) / 2 = 14 and (400 - 100) / 2 = 150.
  Case cases[] = {
      // Spans of 1: SCALE = min(300 - 80, 200 - 80).
      {"a lone asteroid", worldOf({{WORLDKIND_ASTEROIDS, 100, 50}}), 10, 20, 300, 200, 40,
       {10, 20, 300, 200, 100, 50, 90, 40, 120}},
      // Radius 96 each way: a 192 square centred on it.
      {"a lone corrosive nebula", worldOf({{WORLDKIND_CORROSIVENEBULA, 500, 300}}), 0, 0, 272, 400, 40,
       {0, 0, 272, 400, 404, 204, 40, 104, 1}},
      {"two ships, the wider axis keeps the margin", worldOf({{WORLDKIND_SHIP, 0, 0}, {WORLDKIND_SHIP, 200, 50}}), 0,
       0, 428, 400, 14, {0, 0, 428, 400, 0, 0, 14, 150, 2}},
  };
  // Taken by reference because a row owns its world through a unique_ptr and cannot be copied.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCENARIOMAPINSPECTIONTRANSFORM t;
    ASSERT_TRUE(SCENARIOMAPINSPECTIONBUILDTRANSFORM(*c.world, false, c.left, c.top, c.width, c.height, c.margin, t));
    EXPECT_TRUE(transformsEqual(t, c.expected))
        << t.WORLDMINX << " " << t.WORLDMINY << " " << t.OFFSETX << " " << t.OFFSETY << " " << t.SCALE;
  }
  // The lone asteroid projects to the centre of the fitted square.
  auto world = worldOf({{WORLDKIND_ASTEROIDS, 100, 50}});
  SCENARIOMAPINSPECTIONTRANSFORM t;
  ASSERT_TRUE(SCENARIOMAPINSPECTIONBUILDTRANSFORM(*world, false, 10, 20, 300, 200, 40, t));
  int64_t sx = -1, sy = -1;
  // The object lies at WORLDMINX and WORLDMINY, so the scaled part is zero and the pixel is LEFT +
  // OFFSETX = 10 + 90 and TOP + OFFSETY = 20 + 40.
  ASSERT_TRUE(SCENARIOMAPINSPECTIONPROJECT(t, 100, 50, sx, sy));
  EXPECT_EQ(sx, 100);
  EXPECT_EQ(sy, 60);
}

TEST(MapInspectionTransform, InactiveObjectsAreNotFitted) {
  auto world = worldOf({{WORLDKIND_SHIP, 0, 0}, {WORLDKIND_SHIP, 5000, 5000}, {WORLDKIND_SHIP, 100, 100}});
  // Without the ship at 5000 the span is 100, and 200 / 100 gives scale 2; had it been counted,
  // the scale would be 0.04.
  world->WORLD.OBJECTS[1].ACTIVE = 0;
  SCENARIOMAPINSPECTIONTRANSFORM t;
  ASSERT_TRUE(SCENARIOMAPINSPECTIONBUILDTRANSFORM(*world, false, 0, 0, 200, 200, 0, t));
  EXPECT_EQ(t.SCALE, 2);
  EXPECT_EQ(t.WORLDMINX, 0);

  // None active: the rectangle is kept, the scale stays 0 and nothing projects.
  world->WORLD.OBJECTS[0].ACTIVE = 0;
  world->WORLD.OBJECTS[2].ACTIVE = 0;
  // OBJECTCOUNT is still 3 here, so this failure differs from an empty world: the rectangle 5, 6,
  // 200, 200 stays in the transform, where a world without objects leaves it fully reset.
  EXPECT_FALSE(SCENARIOMAPINSPECTIONBUILDTRANSFORM(*world, false, 5, 6, 200, 200, 0, t));
  EXPECT_TRUE(transformsEqual(t, {5, 6, 200, 200, 0, 0, 0, 0, 0}));
  int64_t sx = -1, sy = -1;
  EXPECT_FALSE(SCENARIOMAPINSPECTIONPROJECT(t, 0, 0, sx, sy));
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
}

TEST(MapInspectionTransform, TheFixedFrameShowsTheWholeField) {
  struct Case {
    int64_t width, height, margin;
    double scale, offsetX, offsetY;
  };
  // The numbers follow from a field 640 wide and 305 high at world origin 0, 0. In the last row
  // the scale is min(320 / 640, 305 / 305) = 0.5, and the spare height gives (305 - 152.5) / 2 =
  // 76.25.
  const Case cases[] = {
      {1280, 305, 40, 1, 320, 0},      // the margin is not applied
      {640, 610, 0, 1, 0, 152.5},
      {320, 305, 14, 0.5, 0, 76.25},
  };
  auto world = worldOf({{WORLDKIND_SHIP, 9000, -9000}});  // the objects play no part
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SCENARIOMAPINSPECTIONTRANSFORM t;
    ASSERT_TRUE(SCENARIOMAPINSPECTIONBUILDTRANSFORM(*world, true, 7, 8, c.width, c.height, c.margin, t));
    EXPECT_TRUE(transformsEqual(t, {7, 8, c.width, c.height, 0, 0, c.offsetX, c.offsetY, c.scale}));
  }
}

TEST(MapInspectionTransform, RefusalsLeaveAResetTransform) {
  struct Case {
    const char* what;
    int64_t objects, width, height, margin;
    bool fixed, ok;
  };
  // The margin is taken from both sides, so margin 40 needs more than 80 pixels: 80 leaves nothing
  // and is refused, 81 leaves one and passes.
  const Case cases[] = {
      {"no object", 0, 300, 300, 0, false, false},
      {"no object, fixed frame", 0, 300, 300, 0, true, false},
      {"no width", 1, 0, 300, 0, false, false},
      {"no height", 1, 300, 0, 0, true, false},
      {"a negative margin", 1, 300, 300, -1, false, false},
      {"margin 40 in an 80-wide view", 1, 80, 300, 40, false, false},
      {"margin 40 in an 80-high view, fixed frame", 1, 300, 80, 40, true, false},
      {"margin 40 in an 81-wide view", 1, 81, 300, 40, false, true},
      // The fixed frame applies no margin, so only the check itself refuses,
      // each side on its own.
      {"margin 40 in an 80-wide view, fixed frame", 1, 80, 300, 40, true, false},
      {"margin 40 in an 81-wide, 81-high view, fixed frame", 1, 81, 81, 40, true, true},
      {"thirty objects", 30, 300, 300, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto world = worldOf({});
    for (int64_t i = 0; i < c.objects; ++i) {
      WORLDOBJECT o;
      o.KIND = WORLDKIND_PLANET;
      ASSERT_EQ(WORLDADDOBJECT(world->WORLD, o), i);
      world->OBJECTCOUNT += 1;
    }
    // Nine nonzero values make a refusal that returns early without resetting the output fail the
    // comparison below.
    SCENARIOMAPINSPECTIONTRANSFORM t{1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(SCENARIOMAPINSPECTIONBUILDTRANSFORM(*world, c.fixed, 10, 10, c.width, c.height, c.margin, t), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(transformsEqual(t, SCENARIOMAPINSPECTIONTRANSFORM{}));
    }
  }
  auto crowded = worldOf({{WORLDKIND_PLANET, 0, 0}});
  // Only the count is raised, with one object really added, so the refusal has to come from the
  // count check before any object is read by that count.
  crowded->OBJECTCOUNT = 31;
  SCENARIOMAPINSPECTIONTRANSFORM t;
  EXPECT_FALSE(SCENARIOMAPINSPECTIONBUILDTRANSFORM(*crowded, true, 0, 0, 640, 305, 0, t));
}

TEST(MapInspectionTransform, ProjectionRoundsHalvesToEvenInsideTheView) {
  // With scale 1 and no offsets the pixel is just 10 + x and 20 + y, which keeps the rounding
  // visible in the rows.
  const SCENARIOMAPINSPECTIONTRANSFORM t{10, 20, 100, 50, 0, 0, 0, 0, 1};
  struct Case {
    const char* what;
    double x, y;
    bool inside;
    int64_t sx, sy;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The bounds are tested after rounding. -0.5 gives 9.5, which rounds to the even 10 and is
  // inside, while -1.5 gives 8.5, which rounds to 8 and is outside. The far edge is excluded: 100
  // gives 110 = LEFT + WIDTH.
  const Case cases[] = {
      {"the corner", 0, 0, true, 10, 20},
      {"rounding to LEFT is inside", -0.5, 0, true, 10, 20},
      {"rounding below LEFT is outside", -1.5, 0, false, 0, 0},
      {"half to the even neighbour", 0.5, 1.5, true, 10, 22},
      {"exactly on LEFT + WIDTH is outside", 100, 0, false, 0, 0},
      {"just inside the right edge", 99.4, 0, true, 109, 20},
      {"exactly on TOP + HEIGHT is outside", 0, 50, false, 0, 0},
      {"beyond the 32-bit range", 1e12, 0, false, 0, 0},
      {"not a number", nan, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t sx = -7, sy = -7;
    EXPECT_EQ(SCENARIOMAPINSPECTIONPROJECT(t, c.x, c.y, sx, sy), c.inside);
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
  }
  struct Broken { const char* what; SCENARIOMAPINSPECTIONTRANSFORM t; };
  // At scale 0 any point would land on the corner (10, 20), which is inside the view, so the
  // bounds alone would not refuse it and the scale needs its own check.
  const Broken broken[] = {
      {"scale 0", {10, 20, 100, 50, 0, 0, 0, 0, 0}},
      {"negative scale", {10, 20, 100, 50, 0, 0, 0, 0, -1}},
      {"no width", {10, 20, 0, 50, 0, 0, 0, 0, 1}},
      {"no height", {10, 20, 100, 0, 0, 0, 0, 0, 1}},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.what);
    int64_t sx = -7, sy = -7;
    EXPECT_FALSE(SCENARIOMAPINSPECTIONPROJECT(b.t, 1, 1, sx, sy));
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
  }
}

TEST(MapInspectionTransform, TagText) {
  struct Case { const char* name; const char* tag; };
  // Spaces are trimmed before the cut to 12 characters; otherwise the two leading spaces of the
  // first name would use up part of the tag. A name with nothing left becomes a question mark.
  const Case cases[] = {
      {"  alpha centauri prime ", "ALPHA CENTAU"},
      {"Vigil", "VIGIL"},
      {"exactly12chr", "EXACTLY12CHR"},
      {"", "?"},
      {"    ", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SCENARIOMAPINSPECTIONTAGTEXT(c.name), c.tag);
  }
}

TEST(EditorMapTransform, TheMapEditorFitsTheMap) {
  struct Case {
    const char* what;
    std::initializer_list<PLACED> objects;
    EDITORMAPRECT rect;
    EDITORMAPTRANSFORM expected;
  };
  // Expected values are ORIGINX, ORIGINY, SCALEX, SCALEY, with an inset of 28 on each side. For
  // the pair, 300 - 56 = 244 is the tighter room, and the origin is 300 - 110 * 1.525 = 132.25 and
  // 200 - 100 * 1.525 = 47.5.
  const Case cases[] = {
      {"an empty map about the centre at scale 1", {}, {100, 50, 400, 300, 0}, {300, 200, 1, 1}},
      // Both spans raised to 160 about the pair's middle (110, 100), which
      // lands on the rectangle's centre; 244 / 160 is the tighter scale.
      {"two objects 20 units apart", {{WORLDKIND_SHIP, 100, 100}, {WORLDKIND_SHIP, 120, 100}}, {100, 50, 400, 300, 0},
       {132.25, 47.5, 1.525, 1.525}},
      {"a nebula widened by its radius", {{WORLDKIND_CORROSIVENEBULA, 0, 0}}, {0, 0, 248, 248, 0}, {124, 124, 1, 1}},
      {"a wide map keeps the inset on the tighter axis", {{WORLDKIND_SHIP, 0, 0}, {WORLDKIND_PLANET, 888, 0}},
       {0, 0, 500, 300, 0}, {28, 150, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    VARDANEMAPINITIALIZE(*map);
    for (const PLACED& p : c.objects) {
      VARDANEMAPOBJECT& o = map->OBJECTS[map->OBJECTCOUNT++];
      o.KIND = p.kind;
      o.X = static_cast<int64_t>(p.x);
      o.Y = static_cast<int64_t>(p.y);
    }
    EDITORMAPTRANSFORM t{9, 9, 9, 9};
    ASSERT_TRUE(BUILDEDITORMAPTRANSFORM(*map, true, c.rect, t));
    // These comparisons allow a few units in the last place, because a scale such as 1.525 has no
    // exact binary form.
    EXPECT_DOUBLE_EQ(t.ORIGINX, c.expected.ORIGINX);
    EXPECT_DOUBLE_EQ(t.ORIGINY, c.expected.ORIGINY);
    EXPECT_DOUBLE_EQ(t.SCALEX, c.expected.SCALEX);
    EXPECT_DOUBLE_EQ(t.SCALEY, c.expected.SCALEY);
  }
}

TEST(EditorMapTransform, TheCompatibilityEditorUsesItsOwnScales) {
  auto map = MAPFIXTURE();  // not consulted
  EDITORMAPTRANSFORM t;
  ASSERT_TRUE(BUILDEDITORMAPTRANSFORM(*map, false, {36, 130, 470, 390, 0}, t));
  EXPECT_DOUBLE_EQ(t.ORIGINX, 36);
  EXPECT_DOUBLE_EQ(t.ORIGINY, 130);
  EXPECT_DOUBLE_EQ(t.SCALEX, 0.55);
  EXPECT_DOUBLE_EQ(t.SCALEY, 0.5);
  // A second map, not filled from the fixture, must give the same values, which shows that the
  // result does not depend on the map's objects.
  auto empty = std::make_unique<VARDANEMAPSTATE>();
  EDITORMAPTRANSFORM same;
  ASSERT_TRUE(BUILDEDITORMAPTRANSFORM(*empty, false, {36, 130, 470, 390, 0}, same));
  EXPECT_EQ(same.SCALEX, t.SCALEX);
  EXPECT_EQ(same.ORIGINY, t.ORIGINY);
}

// A rectangle without room gives no transform rather than one that maps
// nothing, or the map mirrored.
TEST(EditorMapTransform, NoRoomNoTransform) {
  struct Case {
    const char* what;
    bool fit;
    EDITORMAPRECT rect;
    bool ok;
  };
  // The inset takes 56 pixels from each axis: a width of 56 leaves 0, a height of 40 leaves -16,
  // which would turn the scale negative, and 57 leaves the single pixel that is enough.
  const Case cases[] = {
      {"no width", true, {10, 10, 0, 300, 0}, false},
      {"no height, compatibility", false, {10, 10, 300, 0, 0}, false},
      {"the inset leaves no width", true, {10, 10, 56, 300, 0}, false},
      {"the inset leaves no height", true, {10, 10, 300, 40, 0}, false},
      {"one pixel inside the inset", true, {10, 10, 57, 57, 0}, true},
  };
  auto map = MAPFIXTURE();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EDITORMAPTRANSFORM t{1, 2, 3, 4};
    ASSERT_EQ(BUILDEDITORMAPTRANSFORM(*map, c.fit, c.rect, t), c.ok);
    if (c.ok) {
      EXPECT_GT(t.SCALEX, 0);
      // Fitting uses one scale for both axes so that the map keeps its proportions, unlike the
      // compatibility scales of 0.55 and 0.5.
      EXPECT_EQ(t.SCALEX, t.SCALEY);
      continue;
    }
    EXPECT_EQ(t.ORIGINX, 0);
    EXPECT_EQ(t.ORIGINY, 0);
    EXPECT_EQ(t.SCALEX, 0);
    EXPECT_EQ(t.SCALEY, 0);
  }
}
