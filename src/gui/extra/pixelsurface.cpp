// The pixel surface's buffers, primitives and screen drawing.
#include "gui/extra/pixelsurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/core/guialloc.h"
#include "gui/core/wide.h"
#include "platform/draw.h"

namespace {

// PIXELSURFACE_DRAWELLIPSE compares its end angle with this double exactly, so a whole ellipse is
// recognised only when the caller passes this very value.
constexpr double TWOPI = 6.283185307179586;
// Bounds the loops that shift an angle by whole turns; 10430 turns cover an angle of about 65,533.
constexpr int64_t MAXANGLESTEPS = 10430;
constexpr int64_t MAXRENDERPOSITION = 1000000;

// The precondition of all drawing: PIXELS holds a colour and PAINTED a flag byte for each pixel,
// both row by row, WIDTH entries to a row. Nothing may index either array before this has held.
bool hasBuffers(const PIXELSURFACE& s) { return s.PIXELS && s.PAINTED && s.WIDTH > 0 && s.HEIGHT > 0; }

// Takes wide coordinates so that sums such as a centre plus an offset are compared before they are
// narrowed. A surface of size 0 has no point inside.
bool inside(const PIXELSURFACE& s, GUIWIDE x, GUIWIDE y) { return x >= 0 && y >= 0 && x < s.WIDTH && y < s.HEIGHT; }

// Drops points outside the surface, so callers need not clip, but does not test the buffers:
// callers check hasBuffers first. The narrowing casts are in range only because they follow the
// inside test.
void plot(PIXELSURFACE& s, GUIWIDE x, GUIWIDE y, uint32_t colour) {
  if (!inside(s, x, y)) return;
  const int64_t at = static_cast<int64_t>(y) * s.WIDTH + static_cast<int64_t>(x);
  s.PIXELS[at] = colour;
  s.PAINTED[at] = 1;
}

// Nearest integer, ties to even: the clipper's rounding.
int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// The Bresenham walk between two points inside the surface; `visit` gets
// each point and says whether to draw it.
template <typename VISIT>
void walkLine(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, VISIT visit) {
  // dx is kept positive and dy negative, so one error term serves both axes. From (0,0) to (3,1),
  // dx is 3, dy is -1 and error starts at 2; the walk gives (0,0), (1,0), (2,1), (3,1).
  const int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int64_t dy = -(y2 > y1 ? y2 - y1 : y1 - y2);
  const int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int64_t error = dx + dy;
  for (;;) {
    // visit runs at every point, drawn or not, because the styled line advances its dash counter
    // inside it.
    if (visit()) plot(s, x1, y1, colour);
    // Tested after the plot, so both ends are drawn and a line of one point still gives a pixel.
    if (x1 == x2 && y1 == y2) break;
    // Taken once before both tests: each must see the error as it was before this step, and when
    // both pass the walk moves diagonally.
    const int64_t e = 2 * error;
    if (e >= dy) {
      error += dy;
      x1 += sx;
    }
    if (e <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

// The segment clipped and rounded; false when nothing remains.
bool clippedEnds(const PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t* out) {
  double a = static_cast<double>(x1), b = static_cast<double>(y1), c = static_cast<double>(x2),
         d = static_cast<double>(y2);
  // Moves the local copies onto the surface. The ends then lie within 0 and the last column or
  // row, so rounding cannot push them out again and walkLine starts and stops inside.
  if (!PIXELSURFACE_CLIPLINE(s, a, b, c, d)) return false;
  out[0] = roundEven(a);
  out[1] = roundEven(b);
  out[2] = roundEven(c);
  out[3] = roundEven(d);
  return true;
}

}  // namespace

// One bit for each side the point is beyond: 1 left, 2 right, 4 above, 8 below, 0 when inside. The
// limits are the last column and row, not the size. On a 10 by 5 surface (12,-1) gives 2 + 4 = 6.
static int64_t PIXELSURFACE_LINEOUTCODE(const PIXELSURFACE& s, double x, double y) {
  int64_t code = 0;
  if (x < 0)
    code |= 1;
  else if (x > static_cast<double>(s.WIDTH - 1))
    code |= 2;
  if (y < 0)
    code |= 4;
  else if (y > static_cast<double>(s.HEIGHT - 1))
    code |= 8;
  return code;
}

// Reads the 16-bit pattern from its highest bit down and repeats it every 16 steps; higher bits of
// style have no effect. With 0xF0F0, steps 0 to 3 draw, 4 to 7 do not, and step 20 acts like step
// 4.
static bool PIXELSURFACE_STYLEDRAWSPIXEL(int64_t style, GUIWIDE k) {
  return (style & (32768 >> static_cast<int64_t>(k % 16))) != 0;
}

// The counter is shared by all four edges and advances even for a gap, so the pattern runs on
// around the corners.
static void PIXELSURFACE_SETSTYLEDRECTANGLEPIXEL(PIXELSURFACE& s, int64_t x, int64_t y, uint32_t colour,
                                                 int64_t style, GUIWIDE& k) {
  if (PIXELSURFACE_STYLEDRAWSPIXEL(style, k)) plot(s, x, y, colour);
  ++k;
}

static void PIXELSURFACE_SETCIRCLEPIXEL(PIXELSURFACE& s, GUIWIDE x, GUIWIDE y, uint32_t colour) { plot(s, x, y, colour); }

// Mirrors one computed point into all eight octants. Where x is 0 or equals y, some of the points
// coincide and are simply written twice.
static void PIXELSURFACE_SETCIRCLEOCTANTS(PIXELSURFACE& s, GUIWIDE cx, GUIWIDE cy, GUIWIDE x, GUIWIDE y,
                                          uint32_t colour) {
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx + y, cy + x, colour);
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx + x, cy + y, colour);
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx - x, cy + y, colour);
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx - y, cy + x, colour);
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx - y, cy - x, colour);
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx - x, cy - y, colour);
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx + x, cy - y, colour);
  PIXELSURFACE_SETCIRCLEPIXEL(s, cx + y, cy - x, colour);
}

// Half away from zero: the ellipse code's rounding.
static double PIXELSURFACE_ROUNDCOORDINATE(double v) { return v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); }

// The longer half axis is always the radius and the aspect shortens the other: radius 100 gives 50
// by 100 at aspect 2 and 100 by 50 at aspect 0.5. An aspect of 0 counts as 1, which also avoids a
// flat ellipse.
static void PIXELSURFACE_GETELLIPSEAXES(int64_t radius, double aspect, double* rx, double* ry) {
  if (aspect == 0) aspect = 1;
  const double r = static_cast<double>(radius);
  if (aspect > 1) {
    *rx = r / aspect;
    *ry = r;
  } else {
    *rx = r;
    *ry = r * aspect;
  }
}

static void PIXELSURFACE_SETELLIPSEPOINT(PIXELSURFACE& s, int64_t cx, int64_t cy, double rx, double ry, double t,
                                         uint32_t colour) {
  const double x = static_cast<double>(cx) + PIXELSURFACE_ROUNDCOORDINATE(std::cos(t) * rx);
  // The sine is subtracted because rows grow downwards, so rising angles run anticlockwise on
  // screen.
  const double y = static_cast<double>(cy) - PIXELSURFACE_ROUNDCOORDINATE(std::sin(t) * ry);
  // Compared as doubles, before the casts to integers.
  if (x < 0 || y < 0 || x >= static_cast<double>(s.WIDTH) || y >= static_cast<double>(s.HEIGHT)) return;
  plot(s, static_cast<int64_t>(x), static_cast<int64_t>(y), colour);
}

// The sample step of an outline, and how many steps lie between the angles;
// false when either is refused.
static bool ellipseSampleCount(double rx, double ry, double from, double to, double* step, int64_t* count) {
  *step = 1.0 / (std::sqrt(rx) * std::sqrt(ry) * 1.5);
  // Written as a negated comparison so that a NaN is refused too; the test of n below does the
  // same.
  if (!(*step > 0)) return false;
  // Rounds to the nearest whole number of steps. With both half axes 10 the step is 1/15, and a
  // full turn gives 94 steps.
  const double n = std::trunc((to - from) / *step + 0.5);
  if (!(n >= 0) || n > static_cast<double>(PIXELSURFACE_MAXSAMPLES)) return false;
  *count = static_cast<int64_t>(n);
  return true;
}

static bool PIXELSURFACE_DRAWELLIPSESAMPLES(PIXELSURFACE& s, int64_t cx, int64_t cy, double rx, double ry,
                                            double from, double to, uint32_t colour) {
  // An ellipse this thin in either direction becomes a single dot at its centre, which also keeps
  // a zero axis out of the step's division.
  if (rx < 0.5 || ry < 0.5) {
    plot(s, cx, cy, colour);
    return true;
  }
  double step = 0;
  int64_t count = 0;
  if (!ellipseSampleCount(rx, ry, from, to, &step, &count)) return false;
  // The count is inclusive so that the starting angle and the last step are both sampled. Each
  // angle is computed from i, so rounding errors do not pile up along the arc.
  for (int64_t i = 0; i <= count; ++i)
    PIXELSURFACE_SETELLIPSEPOINT(s, cx, cy, rx, ry, from + static_cast<double>(i) * step, colour);
  return true;
}

static void PIXELSURFACE_FILLELLIPSE(PIXELSURFACE& s, int64_t cx, int64_t cy, double rx, double ry, uint32_t colour) {
  // Both axes must be tiny for a dot. If only rx is, the row loop below draws a column one pixel
  // wide, since its half widths round to 0.
  if (rx < 0.5 && ry < 0.5) {
    plot(s, cx, cy, colour);
    return;
  }
  const int64_t hx = static_cast<int64_t>(PIXELSURFACE_ROUNDCOORDINATE(rx));
  // Draws a flat ellipse as one row and keeps the division by ry below away from zero.
  if (ry < 0.5) {
    (void)PIXELSURFACE_DRAWLINE(s, cx - hx, cy, cx + hx, cy, colour);
    return;
  }
  const int64_t hy = static_cast<int64_t>(PIXELSURFACE_ROUNDCOORDINATE(ry));
  // Only rows on the surface are visited, so a large ellipse costs no more than the surface's
  // height; columns are clipped by the line drawing.
  const int64_t top = std::max<int64_t>(cy - hy, 0), bottom = std::min<int64_t>(cy + hy, s.HEIGHT - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const double m = static_cast<double>(y - cy) / ry;
    const double f = 1.0 - m * m;
    // hy may be rounded up past ry: with ry 2.5, hy is 3 and the outermost row gives 1 - 1.44,
    // whose square root does not exist.
    if (f < 0) continue;
    const int64_t h = static_cast<int64_t>(PIXELSURFACE_ROUNDCOORDINATE(std::sqrt(f) * rx));
    (void)PIXELSURFACE_DRAWLINE(s, cx - h, y, cx + h, y, colour);
  }
}

static void PIXELSURFACE_DRAWRUN(int64_t x1, int64_t x2, int64_t y, uint32_t colour) {
  if (x1 == x2)
    BACKEND_PSET(x1, y, colour);
  else
    BACKEND_LINE(x1, y, x2, y, colour);
}

// ---- buffers ----

bool PIXELSURFACE_ISVALIDSIZE(int64_t width, int64_t height) {
  // The sides are bounded before they are multiplied, so the product is only formed from checked
  // values. A zero side is valid and means no buffers.
  return width >= 0 && height >= 0 && width <= PIXELSURFACE_MAXSIDE && height <= PIXELSURFACE_MAXSIDE &&
         width * height <= PIXELSURFACE_MAXPIXELS;
}

// Keeps the top left part that the old and new sizes share. A refused size or a failed allocation
// leaves the old surface as it was.
bool PIXELSURFACE_RESIZE(PIXELSURFACE& s, int64_t width, int64_t height) {
  if (!PIXELSURFACE_ISVALIDSIZE(width, height)) return false;
  if (width == 0 || height == 0) {
    PIXELSURFACE_RELEASE(s);
    return true;
  }
  // An unchanged size keeps both the buffers and what is drawn in them; resizing does not clear.
  if (width == s.WIDTH && height == s.HEIGHT && hasBuffers(s)) return true;
  const size_t count = static_cast<size_t>(width * height);
  auto* pixels = static_cast<uint32_t*>(GUI_ALLOCATE(count * sizeof(uint32_t)));
  auto* painted = static_cast<uint8_t*>(GUI_ALLOCATE(count));
  // The old buffers are still held here, so giving back whichever new one was obtained is enough
  // to undo the attempt.
  if (!pixels || !painted) {
    GUI_RELEASE(pixels);
    GUI_RELEASE(painted);
    return false;
  }
  if (hasBuffers(s)) {
    const int64_t w = std::min(s.WIDTH, width), h = std::min(s.HEIGHT, height);
    // Copied row by row because the two buffers have different row lengths. Going from 10 by 5 to
    // 8 by 6 copies 5 rows of 8 pixels.
    for (int64_t y = 0; y < h; ++y) {
      std::memcpy(pixels + y * width, s.PIXELS + y * s.WIDTH, static_cast<size_t>(w) * sizeof(uint32_t));
      std::memcpy(painted + y * width, s.PAINTED + y * s.WIDTH, static_cast<size_t>(w));
    }
  }
  // Must follow the copy, which reads the old buffers, and come before the new fields are set,
  // because it resets the whole structure.
  PIXELSURFACE_RELEASE(s);
  s.PIXELS = pixels;
  s.PAINTED = painted;
  s.WIDTH = width;
  s.HEIGHT = height;
  return true;
}

void PIXELSURFACE_RELEASE(PIXELSURFACE& s) {
  GUI_RELEASE(s.PIXELS);
  GUI_RELEASE(s.PAINTED);
  s = PIXELSURFACE{};
}

// Clears only the flags. The old colours stay in PIXELS, and PIXELSURFACE_READPIXEL still reports
// them, with painted false.
void PIXELSURFACE_CLEAR(PIXELSURFACE& s) {
  if (hasBuffers(s)) std::memset(s.PAINTED, 0, static_cast<size_t>(s.WIDTH * s.HEIGHT));
}

// ---- points and lines ----

bool PIXELSURFACE_SETPIXEL(PIXELSURFACE& s, int64_t x, int64_t y, uint32_t colour) {
  // A point outside counts as done. As this comes before the buffer test, any point on a surface
  // of size 0 by 0 returns true.
  if (!inside(s, x, y)) return true;
  if (!hasBuffers(s)) return false;
  plot(s, x, y, colour);
  return true;
}

bool PIXELSURFACE_READPIXEL(const PIXELSURFACE& s, int64_t x, int64_t y, uint32_t* colour, bool* painted) {
  // Either output may be null. Both are set first, so a refused read leaves 0 and false rather
  // than old values.
  if (colour) *colour = 0;
  if (painted) *painted = false;
  if (!hasBuffers(s) || !inside(s, x, y)) return false;
  const int64_t at = y * s.WIDTH + x;
  if (colour) *colour = s.PIXELS[at];
  if (painted) *painted = s.PAINTED[at] != 0;
  return true;
}

// Cohen-Sutherland clipping, done in place: each pass moves one outside end to an edge it is
// beyond. On a 10 by 10 surface (-4,2) to (4,6) has its first end moved to (0,4). When the result
// is false the ends may already have been moved.
bool PIXELSURFACE_CLIPLINE(const PIXELSURFACE& s, double& x1, double& y1, double& x2, double& y2) {
  const double right = static_cast<double>(s.WIDTH - 1), bottom = static_cast<double>(s.HEIGHT - 1);
  int64_t c1 = PIXELSURFACE_LINEOUTCODE(s, x1, y1), c2 = PIXELSURFACE_LINEOUTCODE(s, x2, y2);
  // The bound ends the loop even if rounding keeps an end just outside; such a line is treated as
  // not visible.
  for (int pass = 0; pass < 8; ++pass) {
    if ((c1 | c2) == 0) return true;
    // Both ends are beyond the same side, so no part can cross the surface.
    if ((c1 & c2) != 0) return false;
    const int64_t out = c1 ? c1 : c2;
    double x = 0, y = 0;
    if (out & 12) {
      if (y2 == y1) return false;
      y = (out & 8) ? bottom : 0.0;
      x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
    } else {
      if (x2 == x1) return false;
      x = (out & 2) ? right : 0.0;
      y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    }
    // When the first end is inside, c1 is 0 and out came from c2, so this comparison tells which
    // end to move.
    if (out == c1) {
      x1 = x;
      y1 = y;
      c1 = PIXELSURFACE_LINEOUTCODE(s, x1, y1);
    } else {
      x2 = x;
      y2 = y;
      c2 = PIXELSURFACE_LINEOUTCODE(s, x2, y2);
    }
  }
  return false;
}

// False only when there are no buffers; a line that misses the surface returns true with nothing
// drawn.
bool PIXELSURFACE_DRAWLINE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
  if (!hasBuffers(s)) return false;
  int64_t e[4];
  if (clippedEnds(s, x1, y1, x2, y2, e)) walkLine(s, e[0], e[1], e[2], e[3], colour, [] { return true; });
  return true;
}

bool PIXELSURFACE_DRAWSTYLEDLINE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                                 int64_t style) {
  if (!hasBuffers(s)) return false;
  int64_t e[4];
  if (!clippedEnds(s, x1, y1, x2, y2, e)) return true;
  // The steps clipped away at the start, so the dashes stay where the whole
  // line would put them.
  GUIWIDE ax = static_cast<GUIWIDE>(e[0]) - x1, ay = static_cast<GUIWIDE>(e[1]) - y1;
  if (ax < 0) ax = -ax;
  if (ay < 0) ay = -ay;
  // The walk takes one step per pixel of the longer axis, so the larger distance is the number of
  // steps skipped. A line from (-20,5) to (30,5) starts at column 0 with k 20, the fifth bit of
  // the pattern.
  GUIWIDE k = ax > ay ? ax : ay;
  walkLine(s, e[0], e[1], e[2], e[3], colour, [&] { return PIXELSURFACE_STYLEDRAWSPIXEL(style, k++); });
  return true;
}

// ---- boxes ----

bool PIXELSURFACE_DRAWRECTANGLE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                                bool filled) {
  if (!hasBuffers(s)) return false;
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (!filled) {
    (void)PIXELSURFACE_DRAWLINE(s, left, top, right, top, colour);
    (void)PIXELSURFACE_DRAWLINE(s, left, bottom, right, bottom, colour);
    (void)PIXELSURFACE_DRAWLINE(s, left, top, left, bottom, colour);
    (void)PIXELSURFACE_DRAWLINE(s, right, top, right, bottom, colour);
    return true;
  }
  // A box wholly outside leaves the first limit above the last, so the loops below do not run.
  const int64_t cl = std::max<int64_t>(left, 0), cr = std::min<int64_t>(right, s.WIDTH - 1);
  const int64_t ct = std::max<int64_t>(top, 0), cb = std::min<int64_t>(bottom, s.HEIGHT - 1);
  for (int64_t y = ct; y <= cb; ++y)
    for (int64_t x = cl; x <= cr; ++x) plot(s, x, y, colour);
  return true;
}

bool PIXELSURFACE_DRAWSTYLEDRECTANGLE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                      uint32_t colour, bool filled, int64_t style) {
  if (!hasBuffers(s)) return false;
  // The style applies to outlines only; a filled box is solid.
  if (filled) return PIXELSURFACE_DRAWRECTANGLE(s, x1, y1, x2, y2, colour, true);
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
  // Past this test the clamped ranges hold at least one column and one row, which the counter
  // arithmetic below relies on.
  if (right < 0 || left >= s.WIDTH || bottom < 0 || top >= s.HEIGHT) return true;
  const int64_t cl = std::max<int64_t>(left, 0), cr = std::min<int64_t>(right, s.WIDTH - 1);
  const int64_t ct = std::max<int64_t>(top, 0), cb = std::min<int64_t>(bottom, s.HEIGHT - 1);
  style &= 0xFFFF;
  // The counter walks the whole outline (bottom, top, right, left edge, each
  // with both corners) and steps over the hidden parts arithmetically.
  const GUIWIDE hiddenleft = static_cast<GUIWIDE>(cl) - left, hiddenright = static_cast<GUIWIDE>(right) - cr;
  const GUIWIDE hiddentop = static_cast<GUIWIDE>(ct) - top, hiddenbottom = static_cast<GUIWIDE>(bottom) - cb;
  // With left -3, right 12 and width 10, three pixels are hidden on each side. The counter starts
  // at 3, is 13 after the visible columns and 19 after the next addition: the 16 pixels of the
  // bottom edge plus the 3 hidden at the start of the top one.
  GUIWIDE k = hiddenleft;
  if (bottom < s.HEIGHT)
    for (int64_t x = cl; x <= cr; ++x) PIXELSURFACE_SETSTYLEDRECTANGLEPIXEL(s, x, bottom, colour, style, k);
  else
    k += cr - cl + 1;
  k += hiddenright + hiddenleft;
  if (top >= 0)
    for (int64_t x = cl; x <= cr; ++x) PIXELSURFACE_SETSTYLEDRECTANGLEPIXEL(s, x, top, colour, style, k);
  else
    k += cr - cl + 1;
  // Finishes the top edge, then skips the part of the right edge above the surface.
  k += hiddenright + hiddentop;
  if (right < s.WIDTH)
    for (int64_t y = ct; y <= cb; ++y) PIXELSURFACE_SETSTYLEDRECTANGLEPIXEL(s, right, y, colour, style, k);
  else
    k += cb - ct + 1;
  // Finishes the right edge, then skips the hidden start of the left one. That edge is the last,
  // so nothing needs counting when it is hidden.
  k += hiddenbottom + hiddentop;
  if (left >= 0)
    for (int64_t y = ct; y <= cb; ++y) PIXELSURFACE_SETSTYLEDRECTANGLEPIXEL(s, left, y, colour, style, k);
  return true;
}

// ---- circles and ellipses ----

bool PIXELSURFACE_DRAWCIRCLE(PIXELSURFACE& s, int64_t cx, int64_t cy, int64_t radius, uint32_t colour) {
  if (radius < 0 || radius > PIXELSURFACE_MAXRADIUS || !hasBuffers(s)) return false;
  // The midpoint method walks one octant in integers, d choosing whether y drops. Radius 3 starts
  // with d -2 and visits (0,3), (1,3) and (2,2); radius 0 gives one pixel.
  int64_t x = 0, y = radius, d = 1 - radius;
  while (x <= y) {
    PIXELSURFACE_SETCIRCLEOCTANTS(s, cx, cy, x, y, colour);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      // Uses y before it is lowered, and x before the increment below; changing the order would
      // alter the shape.
      d += 2 * (x - y) + 5;
      y -= 1;
    }
    x += 1;
  }
  return true;
}

bool PIXELSURFACE_DRAWELLIPSE(PIXELSURFACE& s, int64_t cx, int64_t cy, int64_t radius, double aspect, double start,
                              double end, bool filled, uint32_t colour) {
  const double limit = static_cast<double>(PIXELSURFACE_MAXRADIUS);
  if (radius < 0 || radius > PIXELSURFACE_MAXRADIUS) return false;
  if (std::isnan(start) || std::isnan(end) || std::fabs(start) > limit || std::fabs(end) > limit) return false;
  if (std::isnan(aspect) || aspect < 0 || aspect > limit) return false;
  double rx = 0, ry = 0;
  PIXELSURFACE_GETELLIPSEAXES(radius, aspect, &rx, &ry);
  const double fx = static_cast<double>(cx), fy = static_cast<double>(cy);
  // Keeps the whole ellipse within 32-bit coordinates, so later sums of centre and half axis
  // cannot overflow.
  if (fx - rx < -2147483648.0 || fy - ry < -2147483648.0 || fx + rx > 2147483647.0 || fy + ry > 2147483647.0)
    return false;
  if (!hasBuffers(s)) return false;

  // Only this exact pair of angles means a whole ellipse, and only here does filled matter; an arc
  // is drawn as an outline.
  if (start == 0.0 && end == TWOPI) {
    if (filled) {
      PIXELSURFACE_FILLELLIPSE(s, cx, cy, rx, ry, colour);
      return true;
    }
    // With both half axes equal to the radius the integer circle is used in place of sampling.
    if (rx == static_cast<double>(radius) && ry == static_cast<double>(radius))
      return PIXELSURFACE_DRAWCIRCLE(s, cx, cy, radius, colour);
    return PIXELSURFACE_DRAWELLIPSESAMPLES(s, cx, cy, rx, ry, 0.0, TWOPI, colour);
  }

  // The sign of an angle is only a flag asking for a line from the centre; the angle itself is its
  // absolute value.
  double a = std::fabs(start), b = std::fabs(end);
  // Raises the end by whole turns until it is not below the start: angles 5 and 1 become 5 and
  // about 7.28.
  for (int64_t n = 0; b < a && n < MAXANGLESTEPS; ++n) b += TWOPI;
  if (b < a) return false;
  // Brings the span down to one turn at most by raising the start: 0 to 10 becomes about 6.28 to
  // 10.
  for (int64_t n = 0; b - a > TWOPI && n < MAXANGLESTEPS; ++n) a += TWOPI;
  if (b - a > TWOPI) return false;
  // Checks the sample count before the radius lines are drawn, so a refused arc leaves the surface
  // untouched. Smaller axes end as a dot and need no count.
  if (rx >= 0.5 && ry >= 0.5) {
    double step = 0;
    int64_t count = 0;
    if (!ellipseSampleCount(rx, ry, a, b, &step, &count)) return false;
  }
  // Rounds as the outline's points do, so the line meets the arc's end.
  const auto radiusLine = [&](double t) {
    const int64_t px = cx + static_cast<int64_t>(PIXELSURFACE_ROUNDCOORDINATE(std::cos(t) * rx));
    const int64_t py = cy - static_cast<int64_t>(PIXELSURFACE_ROUNDCOORDINATE(std::sin(t) * ry));
    (void)PIXELSURFACE_DRAWLINE(s, cx, cy, px, py, colour);
  };
  if (start < 0) radiusLine(a);
  if (end < 0) radiusLine(b);
  return PIXELSURFACE_DRAWELLIPSESAMPLES(s, cx, cy, rx, ry, a, b, colour);
}

// ---- the screen ----

void PIXELSURFACE_RENDER(const PIXELSURFACE& s, int64_t x, int64_t y) {
  if (!hasBuffers(s)) return;
  if (x < -MAXRENDERPOSITION || x > MAXRENDERPOSITION || y < -MAXRENDERPOSITION || y > MAXRENDERPOSITION) return;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  if (cw < 1 || ch < 1) return;
  // Only the rows and columns inside the clip are read.
  const int64_t row0 = std::max<int64_t>(0, cy - y), row1 = std::min<int64_t>(s.HEIGHT - 1, cy + ch - 1 - y);
  const int64_t col0 = std::max<int64_t>(0, cx - x), col1 = std::min<int64_t>(s.WIDTH - 1, cx + cw - 1 - x);
  for (int64_t r = row0; r <= row1; ++r) {
    const uint32_t* pixels = s.PIXELS + r * s.WIDTH;
    const uint8_t* painted = s.PAINTED + r * s.WIDTH;
    int64_t c = col0;
    while (c <= col1) {
      // Unpainted pixels are skipped, which leaves whatever was drawn beneath them visible.
      if (!painted[c]) {
        ++c;
        continue;
      }
      // Neighbouring painted pixels of one colour are gathered into a single run, so a plain row
      // costs one drawing call instead of one per pixel.
      const int64_t first = c;
      const uint32_t colour = pixels[c];
      while (c + 1 <= col1 && painted[c + 1] && pixels[c + 1] == colour) ++c;
      PIXELSURFACE_DRAWRUN(x + first, x + c, y + r, colour);
      ++c;
    }
  }
}
