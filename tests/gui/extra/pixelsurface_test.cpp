// The pixel surface: sizes and their refusals, kept pixels, the clipper
// (with a property test over random segments), dashed lines and boxes that
// keep their phase when clipped, circles, ellipses and arcs, and the screen
// drawing by runs.
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>

#include "gui/extra/pixelsurface.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

using PixelSurfaceTest = GuiTest;
constexpr uint32_t SURFACERED = 0xFFFF0000u, SURFACEBLUE = 0xFF0000FFu;

// Owns one surface for the length of a test. The destructor releases it, so copying is deleted:
// two owners would release the same buffers twice. Tests that need a snapshot copy the plain
// member S instead, and that copy is never released.
struct Surface {
  PIXELSURFACE S{};
  Surface() = default;
  // A constructor cannot use ASSERT_TRUE, which returns from the function, so a refused size is
  // reported here and the test carries on.
  Surface(int64_t w, int64_t h) { EXPECT_TRUE(PIXELSURFACE_RESIZE(S, w, h)); }
  ~Surface() { PIXELSURFACE_RELEASE(S); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  // False for an unpainted pixel and also when the read is refused, so callers can ask about
  // positions off the surface and get "not painted".
  bool PAINTED(int64_t x, int64_t y) const {
    uint32_t c = 0;
    bool p = false;
    return PIXELSURFACE_READPIXEL(S, x, y, &c, &p) && p;
  }
  // Leaves the painted flag out of the answer: a pixel can keep a colour while it no longer counts
  // as painted.
  uint32_t COLOUR(int64_t x, int64_t y) const {
    uint32_t c = 0;
    bool p = false;
    (void)PIXELSURFACE_READPIXEL(S, x, y, &c, &p);
    return c;
  }
  // Collects the (x, y) pairs in a set, so two drawings compare equal whatever order their pixels
  // were painted in. With a zero side the loops don't run and the set is empty.
  std::set<std::pair<int64_t, int64_t>> PAINTEDSET() const {
    std::set<std::pair<int64_t, int64_t>> out;
    for (int64_t y = 0; y < S.HEIGHT; ++y)
      for (int64_t x = 0; x < S.WIDTH; ++x)
        if (PAINTED(x, y)) out.insert({x, y});
    return out;
  }
};

TEST_F(PixelSurfaceTest, SizesAndRefusals) {
  // The wanted size of a refused case is the starting 10 x 6, because a refusal must change
  // nothing.
  struct Case { const char* what; int64_t w, h; bool ok; int64_t wantw, wanth; };
  const Case cases[] = {
      {"the largest square", 2048, 2048, true, 2048, 2048},
      {"a side too long", 2049, 1, false, 10, 6},
      {"a negative side", -1, 5, false, 10, 6},
      {"the same size", 10, 6, true, 10, 6},
      {"an empty side empties it", 0, 5, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(10, 6);
    ASSERT_TRUE(PIXELSURFACE_SETPIXEL(s.S, 3, 2, SURFACERED));
    // A shallow copy holding the old buffer pointers. They are compared only after a refusal,
    // where equal pointers show that the buffers were not replaced.
    const PIXELSURFACE before = s.S;
    EXPECT_EQ(PIXELSURFACE_RESIZE(s.S, c.w, c.h), c.ok);
    EXPECT_EQ(s.S.WIDTH, c.wantw);
    EXPECT_EQ(s.S.HEIGHT, c.wanth);
    if (!c.ok) {
      EXPECT_EQ(s.S.PIXELS, before.PIXELS);
      EXPECT_EQ(s.S.PAINTED, before.PAINTED);
      EXPECT_TRUE(s.PAINTED(3, 2));
    }
    if (c.wantw == 0) {
      EXPECT_EQ(s.S.PIXELS, nullptr);
    }
  }
  // One row more than the largest square is refused, while a zero side is a valid size: it is how
  // a surface is emptied.
  EXPECT_FALSE(PIXELSURFACE_ISVALIDSIZE(2048, 2049));
  EXPECT_TRUE(PIXELSURFACE_ISVALIDSIZE(2048, 0));
}

TEST_F(PixelSurfaceTest, GrowingAndShrinkingKeepTheTopLeft) {
  Surface s(4, 3);
  ASSERT_TRUE(PIXELSURFACE_SETPIXEL(s.S, 0, 0, SURFACERED));
  // The far corner of the 4 x 3 surface. It would land elsewhere if growing to 8 columns kept the
  // pixels in sequence instead of row by row.
  ASSERT_TRUE(PIXELSURFACE_SETPIXEL(s.S, 3, 2, SURFACEBLUE));
  ASSERT_TRUE(PIXELSURFACE_RESIZE(s.S, 8, 5));
  EXPECT_EQ(s.COLOUR(0, 0), SURFACERED);
  EXPECT_EQ(s.COLOUR(3, 2), SURFACEBLUE);
  EXPECT_TRUE(s.PAINTED(3, 2));
  EXPECT_FALSE(s.PAINTED(7, 4));
  EXPECT_EQ(s.COLOUR(7, 4), 0u);
  EXPECT_EQ(s.PAINTEDSET().size(), 2u);
  // Shrinking to 2 x 2 cuts off (3, 2), so only the pixel at (0, 0) is left.
  ASSERT_TRUE(PIXELSURFACE_RESIZE(s.S, 2, 2));
  EXPECT_EQ(s.PAINTEDSET(), (std::set<std::pair<int64_t, int64_t>>{{0, 0}}));
}

TEST_F(PixelSurfaceTest, ResizeOutOfMemoryKeepsTheSurface) {
  Surface s(4, 3);
  ASSERT_TRUE(PIXELSURFACE_SETPIXEL(s.S, 1, 1, SURFACERED));
  const PIXELSURFACE before = s.S;
  // The resize has to fail with no allocation allowed and also with one. In the second round it
  // can already hold a new block when it fails, and the unchanged block count shows that the block
  // was given back.
  for (int64_t allowed = 0; allowed < 2; ++allowed) {
    SCOPED_TRACE(allowed);
    const int64_t blocks = GUI_LIVEBLOCKS();
    {
      // The guard lives only in this inner scope, so the checks below run after it has ended.
      GUIFAILGUARD guard(allowed);
      EXPECT_FALSE(PIXELSURFACE_RESIZE(s.S, 9, 9));
    }
    EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
    // Comparing the bytes takes in the sizes and pointers together, so a resize that changed one
    // of them before failing would show.
    EXPECT_EQ(std::memcmp(&before, &s.S, sizeof before), 0);
    EXPECT_TRUE(s.PAINTED(1, 1));
  }
}

TEST_F(PixelSurfaceTest, PixelsOutsideAndEmptySurfaces) {
  Surface s(5, 4);
  const auto painted = s.PAINTEDSET();
  // Writing outside the surface counts as success and paints nothing. Column 5 is the first one
  // past a width of 5.
  EXPECT_TRUE(PIXELSURFACE_SETPIXEL(s.S, -1, 0, SURFACERED));
  EXPECT_TRUE(PIXELSURFACE_SETPIXEL(s.S, 5, 0, SURFACERED));
  EXPECT_EQ(s.PAINTEDSET(), painted);
  Surface empty;
  EXPECT_TRUE(PIXELSURFACE_SETPIXEL(empty.S, 0, 0, SURFACERED));
  EXPECT_EQ(empty.S.PIXELS, nullptr);
  // On an empty surface the drawing calls return false, unlike SETPIXEL above, which still reports
  // success.
  EXPECT_FALSE(PIXELSURFACE_DRAWLINE(empty.S, 0, 0, 1, 1, SURFACERED));
  EXPECT_FALSE(PIXELSURFACE_DRAWSTYLEDLINE(empty.S, 0, 0, 1, 1, SURFACERED, 65535));
  EXPECT_FALSE(PIXELSURFACE_DRAWRECTANGLE(empty.S, 0, 0, 1, 1, SURFACERED, true));
  EXPECT_FALSE(PIXELSURFACE_DRAWSTYLEDRECTANGLE(empty.S, 0, 0, 1, 1, SURFACERED, false, 65535));
  EXPECT_FALSE(PIXELSURFACE_DRAWCIRCLE(empty.S, 0, 0, 1, SURFACERED));
  EXPECT_FALSE(PIXELSURFACE_DRAWELLIPSE(empty.S, 0, 0, 1, 1, 0, 1, false, SURFACERED));
  // Both start with values the call must overwrite: a refused read still has to set the colour to
  // 0 and the flag to false.
  uint32_t c = 7;
  bool p = true;
  EXPECT_FALSE(PIXELSURFACE_READPIXEL(empty.S, 0, 0, &c, &p));
  EXPECT_EQ(c, 0u);
  EXPECT_FALSE(p);
}

TEST_F(PixelSurfaceTest, ClearKeepsColoursButShowsNothing) {
  Surface s(6, 6);
  ASSERT_TRUE(PIXELSURFACE_DRAWLINE(s.S, 0, 0, 5, 0, SURFACERED));
  PIXELSURFACE_CLEAR(s.S);
  uint32_t c = 0;
  // Starts as true so that the false expected below can only come from the read.
  bool p = true;
  ASSERT_TRUE(PIXELSURFACE_READPIXEL(s.S, 2, 0, &c, &p));
  EXPECT_EQ(c, SURFACERED);
  EXPECT_FALSE(p);
  DRAWRECORD_START();
  PIXELSURFACE_RENDER(s.S, 10, 10);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
}

TEST_F(PixelSurfaceTest, LinesAreClippedBeforeTheWalk) {
  Surface s(10, 5);
  // Both ends lie left of column 0, so the line misses the surface. That is a success with nothing
  // painted, not a refusal.
  EXPECT_TRUE(PIXELSURFACE_DRAWLINE(s.S, -10, 5, -2, 9, SURFACERED));
  EXPECT_TRUE(s.PAINTEDSET().empty());
  EXPECT_TRUE(PIXELSURFACE_DRAWLINE(s.S, -5, 2, 14, 2, SURFACERED));
  std::set<std::pair<int64_t, int64_t>> row;
  for (int64_t x = 0; x < 10; ++x) row.insert({x, 2});
  EXPECT_EQ(s.PAINTEDSET(), row);
  Surface d(10, 10);
  // The falling diagonal x + y = 9 paints one pixel per step, 10 in all, and (4, 5) is one of
  // them.
  EXPECT_TRUE(PIXELSURFACE_DRAWLINE(d.S, 9, 0, 0, 9, SURFACEBLUE));
  EXPECT_EQ(d.PAINTEDSET().size(), 10u);
  EXPECT_TRUE(d.PAINTED(0, 9) && d.PAINTED(9, 0) && d.PAINTED(4, 5));
  // The distance between these ends does not fit in int64_t, and a walk over every step would not
  // finish. The line has to be cut to columns 0 to 9 first.
  EXPECT_TRUE(PIXELSURFACE_DRAWLINE(d.S, INT64_MIN, 3, INT64_MAX, 3, SURFACERED)) << "far ends cost nothing";
  EXPECT_TRUE(d.PAINTED(0, 3) && d.PAINTED(9, 3));
}

TEST_F(PixelSurfaceTest, ClipperProperty) {
  // The fixed seed gives the same segments on every run, so a failure can be repeated.
  std::mt19937 random(20261216);
  // The range passes the 100 x 80 surface on all four sides, which yields segments inside it,
  // crossing it and missing it.
  std::uniform_int_distribution<int> coordinate(-60, 160);
  Surface s(100, 80);
  int64_t kept = 0;
  for (int i = 0; i < 20000; ++i) {
    const double x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random), y2 = coordinate(random);
    // Whether the closed segment meets the rectangle, by parameter clipping.
    double t0 = 0, t1 = 1;
    bool meets = true;
    // The edges come in the order left, right, top, bottom, and the point at parameter t is inside
    // edge k when p[k] * t <= q[k]. For x1 = -50 and x2 = 50 the left edge has p = -100 and q =
    // -50, so the segment enters at t = 0.5, where x is 0.
    const double p[4] = {-(x2 - x1), x2 - x1, -(y2 - y1), y2 - y1};
    const double q[4] = {x1, 99 - x1, y1, 79 - y1};
    for (int k = 0; k < 4 && meets; ++k) {
      // A segment parallel to this edge never crosses it, so there is nothing to divide by. It is
      // inside or outside as a whole, and q alone tells which.
      if (p[k] == 0) {
        meets = q[k] >= 0;
      } else {
        const double t = q[k] / p[k];
        // A negative p means the segment is heading inwards, so the crossing raises the start of
        // the kept part; a positive p lowers its end. Once the start passes the end nothing is
        // left, while equality is a single shared point and still counts as meeting.
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        meets = t0 <= t1;
      }
    }
    // The clipper moves the ends it is given, so it works on copies and the original segment stays
    // available for measuring the distance.
    double a = x1, b = y1, c = x2, d = y2;
    const bool clipped = PIXELSURFACE_CLIPLINE(s.S, a, b, c, d);
    SCOPED_TRACE(testing::Message() << "(" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")");
    ASSERT_EQ(clipped, meets);
    if (!clipped) continue;
    ++kept;
    const double length = std::hypot(x2 - x1, y2 - y1);
    for (const auto& [px, py] : {std::pair{a, b}, std::pair{c, d}}) {
      ASSERT_GE(px, 0);
      ASSERT_LE(px, 99);
      ASSERT_GE(py, 0);
      ASSERT_LE(py, 79);
      // The rounded end lies within half a pixel of the original line.
      const double rx = std::nearbyint(px), ry = std::nearbyint(py);
      // The cross product divided by the length is the distance from the rounded end to the
      // original line. A segment of length 0 has no direction, so the distance to its single point
      // is used. An end cut at an edge has one whole coordinate already, so rounding shifts only
      // the other, by at most 0.5.
      const double distance =
          length == 0 ? std::hypot(rx - x1, ry - y1) : std::fabs((x2 - x1) * (y1 - ry) - (x1 - rx) * (y2 - y1)) / length;
      ASSERT_LE(distance, 0.5 + 1e-9);
    }
  }
  // Makes sure the loop did not pass merely because nearly every segment missed the surface and
  // skipped the distance checks.
  EXPECT_GT(kept, 1000);
}

TEST_F(PixelSurfaceTest, StyledLinesKeepTheirPhase) {
  Surface s(64, 4);
  // 32768 has only the highest of the 16 style bits set, so one step in 16 is painted: steps 0,
  // 16, 32 and 48.
  ASSERT_TRUE(PIXELSURFACE_DRAWSTYLEDLINE(s.S, 0, 1, 63, 1, SURFACERED, 32768));
  EXPECT_EQ(s.PAINTEDSET(), (std::set<std::pair<int64_t, int64_t>>{{0, 1}, {16, 1}, {32, 1}, {48, 1}}));
  Surface clipped(30, 4);
  // Steps are counted from the unclipped start at -20, so the painted ones fall on x = -20, -4, 12
  // and 28, of which 12 and 28 are visible. Counting from the clipped end would paint 0 and 16
  // instead.
  ASSERT_TRUE(PIXELSURFACE_DRAWSTYLEDLINE(clipped.S, -20, 1, 40, 1, SURFACERED, 32768));
  EXPECT_EQ(clipped.PAINTEDSET(), (std::set<std::pair<int64_t, int64_t>>{{12, 1}, {28, 1}}))
      << "the same positions as the unclipped line from -20";
  Surface none(10, 2);
  ASSERT_TRUE(PIXELSURFACE_DRAWSTYLEDLINE(none.S, 0, 0, 9, 0, SURFACERED, 0));
  EXPECT_TRUE(none.PAINTEDSET().empty());
  ASSERT_TRUE(PIXELSURFACE_DRAWSTYLEDLINE(none.S, 0, 0, 9, 0, SURFACERED, 65535));
  EXPECT_EQ(none.PAINTEDSET().size(), 10u);
}

TEST_F(PixelSurfaceTest, StyledRectanglesShowTheUnclippedPixels) {
  // ox and oy say where the small surface's origin lies on the large one.
  struct Case { const char* what; int64_t ox, oy; int64_t style; };
  const Case cases[] = {
      {"left and top hidden", 30, 30, 0xF0F0},  {"right and bottom hidden", -40, -40, 0xCCC3},
      {"every edge cut", 10, 10, 0x9249},       {"only the middle shown", 20, 18, 0x8001},
      {"inside", -2, -2, 0x5A5A},
  };
  Surface whole(120, 120);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIXELSURFACE_CLEAR(whole.S);
    // Drawn from (70, 60) to (5, 5), whereas the part below is drawn from the opposite corner, so
    // the comparison also requires that the order of the corners makes no difference to the
    // pattern.
    ASSERT_TRUE(PIXELSURFACE_DRAWSTYLEDRECTANGLE(whole.S, 70, 60, 5, 5, SURFACERED, false, c.style));
    Surface part(40, 35);
    ASSERT_TRUE(PIXELSURFACE_DRAWSTYLEDRECTANGLE(part.S, 5 - c.ox, 5 - c.oy, 70 - c.ox, 60 - c.oy, SURFACERED, false, c.style));
    // Pixel (x, y) of the part must match (x + ox, y + oy) of the whole. With an offset of -2 the
    // box starts at (7, 7) on the part, which is compared with (5, 5).
    for (int64_t y = 0; y < 35; ++y)
      for (int64_t x = 0; x < 40; ++x) ASSERT_EQ(part.PAINTED(x, y), whole.PAINTED(x + c.ox, y + c.oy)) << x << "," << y;
  }
  // The counter runs bottom, top, right, left, each edge with both corners:
  // on a 4 x 4 box the top edge's last corner is step 7, so steps 8 and 12
  // are the first pixels of the right and the left edge.
  Surface small(6, 6);
  // Step n is painted when bit 32768 >> n is set. Both corners also belong to the top edge, as
  // steps 7 and 4, but those bits are clear, so here they are painted by the right and left edges,
  // which therefore start at the top.
  ASSERT_TRUE(PIXELSURFACE_DRAWSTYLEDRECTANGLE(small.S, 0, 0, 3, 3, SURFACERED, false, (32768 >> 8) | (32768 >> 12)));
  EXPECT_EQ(small.PAINTEDSET(), (std::set<std::pair<int64_t, int64_t>>{{3, 0}, {0, 0}}));
  Surface s(10, 10);
  EXPECT_TRUE(PIXELSURFACE_DRAWSTYLEDRECTANGLE(s.S, 20, 20, 30, 30, SURFACERED, false, 65535));
  EXPECT_TRUE(s.PAINTEDSET().empty());
  EXPECT_TRUE(PIXELSURFACE_DRAWSTYLEDRECTANGLE(s.S, 2, 2, 4, 4, SURFACERED, true, 0)) << "a filled box ignores the style";
  EXPECT_EQ(s.PAINTEDSET().size(), 9u);
}

TEST_F(PixelSurfaceTest, CirclesAndEllipses) {
  Surface s(40, 40);
  EXPECT_TRUE(PIXELSURFACE_DRAWCIRCLE(s.S, 20, 20, 0, SURFACERED));
  EXPECT_EQ(s.PAINTEDSET(), (std::set<std::pair<int64_t, int64_t>>{{20, 20}}));
  EXPECT_FALSE(PIXELSURFACE_DRAWCIRCLE(s.S, 20, 20, -1, SURFACERED));
  EXPECT_FALSE(PIXELSURFACE_DRAWCIRCLE(s.S, 20, 20, 65537, SURFACERED));
  PIXELSURFACE_CLEAR(s.S);
  ASSERT_TRUE(PIXELSURFACE_DRAWCIRCLE(s.S, 20, 20, 10, SURFACERED));
  EXPECT_TRUE(s.PAINTED(30, 20) && s.PAINTED(20, 10) && s.PAINTED(10, 20) && s.PAINTED(20, 30));
  EXPECT_FALSE(s.PAINTED(20, 20));
  // The eight octants are drawn alike: the circle is its own mirror image
  // across both axes and the diagonal.
  const std::set<std::pair<int64_t, int64_t>> circle = s.PAINTEDSET();
  // Reflecting about the centre (20, 20) turns x into 40 - x. Swapping x and y is a valid mirror
  // only because both centre coordinates are equal.
  for (const auto& [x, y] : circle)
    EXPECT_TRUE(circle.count({40 - x, y}) && circle.count({x, 40 - y}) && circle.count({y, x})) << x << ", " << y;

  // The whole ellipse needs exactly 2 pi; a near value is a sampled arc,
  // where the fill flag does nothing.
  Surface filled(40, 40), arc(40, 40), arcfilled(40, 40);
  ASSERT_TRUE(PIXELSURFACE_DRAWELLIPSE(filled.S, 20, 20, 10, 0.5, 0, 6.283185307179586, true, SURFACERED));
  EXPECT_TRUE(filled.PAINTED(20, 20));
  EXPECT_TRUE(filled.PAINTED(29, 20));
  EXPECT_FALSE(filled.PAINTED(20, 14)) << "aspect 0.5 halves the height";
  ASSERT_TRUE(PIXELSURFACE_DRAWELLIPSE(arc.S, 20, 20, 10, 0.5, 0, 6.2832, false, SURFACERED));
  ASSERT_TRUE(PIXELSURFACE_DRAWELLIPSE(arcfilled.S, 20, 20, 10, 0.5, 0, 6.2832, true, SURFACERED));
  EXPECT_EQ(arc.PAINTEDSET(), arcfilled.PAINTEDSET());
  EXPECT_FALSE(arc.PAINTED(20, 20));

  // Negative angles add the radius lines.
  Surface pie(40, 40), parts(40, 40);
  ASSERT_TRUE(PIXELSURFACE_DRAWELLIPSE(pie.S, 20, 20, 12, 1, -1, -2, false, SURFACERED));
  // Gives the end of the radius at angle t. Rows count downwards, so the sine is subtracted to
  // make positive angles go up.
  const auto at = [](double t, int64_t* x, int64_t* y) {
    // Half away from zero, as the ellipse code rounds.
    *x = 20 + static_cast<int64_t>(std::round(std::cos(t) * 12));
    *y = 20 - static_cast<int64_t>(std::round(std::sin(t) * 12));
  };
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  at(1, &x1, &y1);
  at(2, &x2, &y2);
  ASSERT_TRUE(PIXELSURFACE_DRAWLINE(parts.S, 20, 20, x1, y1, SURFACERED));
  ASSERT_TRUE(PIXELSURFACE_DRAWLINE(parts.S, 20, 20, x2, y2, SURFACERED));
  // Angles -1 and -2 must give the same pixels as the plain arc from 1 to 2 together with the two
  // radius lines.
  ASSERT_TRUE(PIXELSURFACE_DRAWELLIPSE(parts.S, 20, 20, 12, 1, 1, 2, false, SURFACERED));
  EXPECT_EQ(pie.PAINTEDSET(), parts.PAINTEDSET());
  EXPECT_TRUE(pie.PAINTED(20, 20));
}

TEST_F(PixelSurfaceTest, EllipseRefusals) {
  struct Case { const char* what; int64_t cx, radius; double aspect, start, end; };
  // Each row spoils one argument and leaves the rest acceptable. NAN needs its own row because
  // every ordered comparison with it is false, so a test for "too large" alone would let it
  // through.
  const Case cases[] = {
      {"radius", 5, 65537, 1, 0, 1},         {"not a number", 5, 4, 1, NAN, 1},
      {"huge angle", 5, 4, 1, 0, 70000},     {"negative aspect", 5, 4, -1, 0, 1},
      {"aspect too large", 5, 4, 70000, 0, 1}, {"extent", INT64_C(2147483647), 4, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(10, 10);
    EXPECT_FALSE(PIXELSURFACE_DRAWELLIPSE(s.S, c.cx, 5, c.radius, c.aspect, c.start, c.end, false, SURFACERED));
    EXPECT_TRUE(s.PAINTEDSET().empty());
  }
}

// An arc whose end lies below its start is carried up by whole turns, at
// most 10,430 of them: a start the 10,430th turn reaches is drawn, one just
// past it is refused with nothing painted.
TEST_F(PixelSurfaceTest, AnArcTakesAtMost10430TurnsToItsStart) {
  constexpr double TURN = 6.283185307179586;
  double reached = 0.5;
  // Each addition rounds, so this sum can differ in its last bits from 10430 * TURN. The second
  // case sits only one double above the limit and needs the very same sum.
  for (int turn = 0; turn < 10430; ++turn) reached += TURN;  // as the drawing adds them
  struct Case { const char* what; double start; bool drawn; };
  const Case cases[] = {
      {"a radian short of the 10,430th turn", reached - 1, true},
      {"just past the 10,430th turn", std::nextafter(reached, 1e9), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(20, 20);
    EXPECT_EQ(PIXELSURFACE_DRAWELLIPSE(s.S, 10, 10, 6, 1, c.start, 0.5, false, SURFACERED), c.drawn);
    EXPECT_EQ(s.PAINTEDSET().empty(), !c.drawn);
  }
}

TEST_F(PixelSurfaceTest, RenderingDrawsRunsInsideTheClip) {
  Surface s(6, 3);
  for (int64_t x = 0; x < 3; ++x) ASSERT_TRUE(PIXELSURFACE_SETPIXEL(s.S, x, 0, SURFACERED));
  ASSERT_TRUE(PIXELSURFACE_SETPIXEL(s.S, 3, 0, SURFACEBLUE));
  DRAWRECORD_START();
  PIXELSURFACE_RENDER(s.S, 100, 50);
  DRAWRECORD_STOP();
  const auto log = DRAWRECORD_LOG();
  // The three red neighbours become one line from 100 to 102, and the single blue pixel becomes a
  // point at 103.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].CALL, "BACKEND_LINE");
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{100, 50, 102, 50, SURFACERED}));
  EXPECT_EQ(log[1].CALL, "BACKEND_PSET");
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{103, 50, SURFACEBLUE}));
  // Leaves only columns 101 and 102 of row 50 visible: the red run is trimmed to them and the blue
  // pixel at 103 is dropped.
  BACKEND_SETCLIP(101, 50, 2, 1);
  DRAWRECORD_START();
  PIXELSURFACE_RENDER(s.S, 100, 50);
  DRAWRECORD_STOP();
  // Reset before the far-off position is tried, so that the empty log there cannot be the work of
  // this clip.
  BACKEND_RESETCLIP();
  ASSERT_EQ(DRAWRECORD_LOG().size(), 1u);
  EXPECT_EQ(DRAWRECORD_LOG()[0].ARGS, (std::vector<int64_t>{101, 50, 102, 50, SURFACERED}));
  DRAWRECORD_START();
  PIXELSURFACE_RENDER(s.S, 1000001, 0);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
  // On the page: painted pixels only.
  BACKEND_CLEAR(0xFFFFFFFFu);
  PIXELSURFACE_RENDER(s.S, 100, 50);
  EXPECT_EQ(PIXEL(101, 50), SURFACERED);
  EXPECT_EQ(PIXEL(103, 50), SURFACEBLUE);
  EXPECT_EQ(PIXEL(104, 50), 0xFFFFFFFFu);
}

}  // namespace
