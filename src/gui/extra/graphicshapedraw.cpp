// The graphic shape's drawing: alpha and colour arithmetic, gradients with
// stops, filled spans and boxes, rounded boxes, ellipses and half-ellipses,
// paths with an even-odd fill, curves, fitted text, the placeholder and the
// pictures of the control kinds. Everything is drawn through the back end's
// thick and translucent lines and boxes; only horizontal gradients are drawn
// pixel by pixel.
#include <algorithm>
#include <cmath>
#include <string>

#include "gui/core/focus.h"
#include "gui/core/wide.h"
#include "gui/extra/graphicshapeinternal.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

// The fixed colours of the control pictures.
constexpr uint32_t LISTHIGHLIGHT = 0xFFB4D2F5u;
constexpr uint32_t CALENDARHEADER = 0xFFD2D2D2u;
constexpr uint32_t CALENDARDAY = 0xFFAACDF5u;
constexpr uint32_t TRENDSERIES = 0xFF0078C8u;
constexpr uint32_t TRENDSECONDSERIES = 0xFFC85050u;
constexpr uint32_t TRENDMARKER = 0xFFE6501Eu;
constexpr uint32_t ALARMHEADER = 0xFFE6E6E6u;
constexpr uint32_t ALARMROW = 0xFFFFD7D7u;

// A full outline is 64 straight chords, about 5.6 degrees each. The half arc uses 32 over half the
// turn, so both have the same smoothness.
constexpr int64_t ELLIPSESEGMENTS = 64;
constexpr int64_t HALFELLIPSESEGMENTS = 32;
constexpr int64_t CURVESEGMENTS = 32;
// Matches GRAPHICSHAPE_MAXPOINTS: a row crosses each edge at most once, so a 16-point path needs
// at most 16 slots. Raise both together.
constexpr int64_t MAXCROSSINGS = 16;
constexpr double PI = 3.14159265358979323846;

// Nearest integer, ties to even.
int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A gradient's colours and stops, as the fills pass them on.
struct FILLSTYLE {
  // C1 is the solid colour and the gradient's start; C2 is used only when there are fewer than two
  // stops.
  uint32_t C1, C2;
  int64_t MODE;
  int64_t N;
  // POS and COL are borrowed, not copied. They point into the record or the static tables, so a
  // FILLSTYLE must not outlive the draw call that made it.
  const int64_t* POS;
  const uint32_t* COL;
};

// Rows of the current clip; a row outside draws nothing, so the fills skip
// it without changing what shows.
void clipRows(int64_t* top, int64_t* bottom) {
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  // Both results are inclusive. A clip at row 10 with height 5 gives 10 and 14; a clip of height 0
  // gives a bottom above its top, so every row test fails and nothing is drawn.
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  *top = cy;
  *bottom = cy + ch - 1;
}

void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, int64_t thickness, int64_t alpha) {
  BACKEND_LINEEX(x1, y1, x2, y2, colour, thickness, alpha);
}

void outline(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour, int64_t thickness, int64_t alpha) {
  BACKEND_RECTEX(x, y, w, h, colour, false, thickness, alpha);
}

void fillRect(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour, int64_t thickness, int64_t alpha) {
  BACKEND_RECTEX(x, y, w, h, colour, true, thickness, alpha);
}

}  // namespace

static const int64_t GRAPHICSHAPE_EMPTY_GRADIENT_STOP_POS[GRAPHICSHAPE_MAXSTOPS] = {};
static const uint32_t GRAPHICSHAPE_EMPTY_GRADIENT_STOP_CLR[GRAPHICSHAPE_MAXSTOPS] = {};

// Wraps one colour so that outlines can go through the same span code as fills. With SOLID mode
// and N = 0 the stop tables are never read; they only keep the pointers valid.
static FILLSTYLE solidStyle(uint32_t colour) {
  return FILLSTYLE{colour, colour, GRAPHICSHAPEFILL_SOLID, 0, GRAPHICSHAPE_EMPTY_GRADIENT_STOP_POS,
                   GRAPHICSHAPE_EMPTY_GRADIENT_STOP_CLR};
}

// ---- alpha and colour ----

int64_t GRAPHICSHAPE_CLAMPALPHA(int64_t alpha) { return clampTo(alpha, 0, 255); }

// The product is divided once at the end, rounding down: 128 with 128 gives 16384 / 255 = 64.
// Either side at 255 leaves the other unchanged, and either side at 0 gives 0.
int64_t GRAPHICSHAPE_COMBINEALPHA(int64_t a, int64_t b) {
  return GRAPHICSHAPE_CLAMPALPHA(a) * GRAPHICSHAPE_CLAMPALPHA(b) / 255;
}

// An unknown mode becomes SOLID, not the nearest valid mode: 7 gives 0, not 3.
int64_t GRAPHICSHAPE_CLAMPFILLMODE(int64_t mode) {
  return mode >= GRAPHICSHAPEFILL_SOLID && mode <= GRAPHICSHAPEFILL_MIRRORED ? mode : GRAPHICSHAPEFILL_SOLID;
}

static int64_t GRAPHICSHAPE_COLORCHANNEL(uint32_t colour, int64_t shift) { return (colour >> shift) & 255u; }

// Mixes red, green and blue separately, t parts of c2 against span - t parts of c1, rounding down.
// A channel going from 0 to 255 at t = 1 of 4 gives 255 / 4 = 63. The top byte of a mixed colour
// is always FF, because transparency travels separately as an alpha argument; a span below 1
// returns c1 as it stands.
uint32_t GRAPHICSHAPE_BLENDCOLOR(uint32_t c1, uint32_t c2, int64_t t, int64_t span) {
  if (span < 1) return c1;
  t = clampTo(t, 0, span);
  uint32_t out = 0xFF000000u;
  for (int64_t shift : {16, 8, 0}) {
    // The casts come before the multiplications so that the products are formed in GUIWIDE; a very
    // large span would otherwise overflow int64_t.
    const GUIWIDE mix = static_cast<GUIWIDE>(span - t) * GRAPHICSHAPE_COLORCHANNEL(c1, shift) +
                        static_cast<GUIWIDE>(t) * GRAPHICSHAPE_COLORCHANNEL(c2, shift);
    out |= static_cast<uint32_t>(mix / span) << shift;
  }
  return out;
}

// Looks up position p, in 0..GRAPHICSHAPE_STOPSPAN, among stops that must be in ascending order.
// Before the first stop the first colour holds, and after the last stop the last one does.
static uint32_t GRAPHICSHAPE_GRADIENTSTOPCOLOR(int64_t p, uint32_t c1, int64_t n, const int64_t* pos,
                                               const uint32_t* col) {
  if (n <= 1) return c1;
  // The stop arrays have room for 8 entries, so a larger count must not carry the loop past their
  // end.
  if (n > GRAPHICSHAPE_MAXSTOPS) n = GRAPHICSHAPE_MAXSTOPS;
  if (p <= pos[0]) return col[0];
  for (int64_t i = 1; i < n; ++i) {
    // Passing over the stops below p leaves i at the first stop at or beyond it. Two stops at one
    // position make a hard edge: with stops at 0, 5000, 5000 and 10000, p = 5000 still blends to
    // col[1] while p = 5001 already starts from col[2].
    if (pos[i] < p) continue;
    if (pos[i] <= pos[i - 1]) return col[i];
    return GRAPHICSHAPE_BLENDCOLOR(col[i - 1], col[i], p - pos[i - 1], pos[i] - pos[i - 1]);
  }
  return col[n - 1];
}

// Turns a pixel offset within the box into a distance t out of span along the gradient's axis,
// then blends either the stops or the pair c1 and c2. The offsets count from the whole shape's
// box, so a shortened row of a rounded box keeps the colours it would have in a plain one.
uint32_t GRAPHICSHAPE_GRADIENTCOLOR(int64_t dx, int64_t dy, int64_t width, int64_t height, int64_t mode, uint32_t c1,
                                    uint32_t c2, int64_t n, const int64_t* pos, const uint32_t* col) {
  int64_t t = 0, span = 0;
  if (mode == GRAPHICSHAPEFILL_VERTICAL) {
    t = dy;
    // One less than the height, so the last row lands exactly on the end colour: with 11 rows, row
    // 10 is 10 of 10.
    span = height - 1;
  } else if (mode == GRAPHICSHAPEFILL_HORIZONTAL) {
    t = dx;
    span = width - 1;
  } else if (mode == GRAPHICSHAPEFILL_MIRRORED) {
    span = width - 1;
    // Twice the distance from the middle, which keeps the sum in integers. For width 101 the span
    // is 100: dx = 0 and dx = 100 both give t = 100, and dx = 50 gives 0, so the start colour is
    // in the middle and the end colour at both sides.
    t = 2 * dx - span;
    if (t < 0) t = -t;
  } else {
    return c1;
  }
  // A box one pixel across has no distance to blend over and would divide by zero below.
  if (span < 1) return c1;
  // Stops are placed in units of 10000 whatever the box size, so t is rescaled first: 25 of a span
  // of 100 becomes 2500. A stop count of 0 or 1 falls through to the two-colour blend.
  if (n > 1) return GRAPHICSHAPE_GRADIENTSTOPCOLOR(GUI_NARROW(static_cast<GUIWIDE>(t) * GRAPHICSHAPE_STOPSPAN / span),
                                                   c1, n, pos, col);
  return GRAPHICSHAPE_BLENDCOLOR(c1, c2, t, span);
}

// ---- spans and boxes ----

static void GRAPHICSHAPE_FILLSPAN(int64_t from, int64_t y, int64_t to, int64_t bx, int64_t by, int64_t bw, int64_t bh,
                                  const FILLSTYLE& s, int64_t alpha) {
  // Both ends are inclusive, so from == to still draws one pixel. The reversed spans that a fully
  // rounded corner row can produce are dropped here.
  if (to < from || alpha < 1) return;
  if (s.MODE == GRAPHICSHAPEFILL_SOLID) {
    line(from, y, to, y, s.C1, 1, alpha);
  } else if (s.MODE == GRAPHICSHAPEFILL_VERTICAL) {
    // The colour depends only on the row in this mode, so one line does for the whole span and dx
    // can be passed as 0.
    line(from, y, to, y, GRAPHICSHAPE_GRADIENTCOLOR(0, y - by, bw, bh, s.MODE, s.C1, s.C2, s.N, s.POS, s.COL), 1,
         alpha);
  } else {
    // In the horizontal and mirrored modes the colour changes with x, so each pixel needs its own
    // lookup.
    for (int64_t x = from; x <= to; ++x)
      BACKEND_PSETALPHA(x, y, GRAPHICSHAPE_GRADIENTCOLOR(x - bx, y - by, bw, bh, s.MODE, s.C1, s.C2, s.N, s.POS, s.COL),
                        alpha);
  }
}

static void GRAPHICSHAPE_FILLBOX(int64_t x, int64_t y, int64_t w, int64_t h, const FILLSTYLE& s, int64_t alpha) {
  if (alpha < 1 || w < 1 || h < 1) return;
  if (s.MODE == GRAPHICSHAPEFILL_SOLID) {
    fillRect(x, y, w, h, s.C1, 1, alpha);
    return;
  }
  int64_t top = 0, bottom = 0;
  // Gradient fills cost a call or more per row, so rows outside the clip are passed over before
  // any colour is worked out.
  clipRows(&top, &bottom);
  for (int64_t r = 0; r < h; ++r)
    if (y + r >= top && y + r <= bottom) GRAPHICSHAPE_FILLSPAN(x, y + r, x + w - 1, x, y, w, h, s, alpha);
}

// ---- rounded rectangles ----

int64_t GRAPHICSHAPE_ROUNDRECTINSET(int64_t i, int64_t height, int64_t r) {
  // Returns how many pixels row i loses at each side to a corner of radius r. d is the row's
  // distance from the level of the corner circle's centre, r at the outermost row and 1 at the
  // last curved one. With r = 4 the top rows lose 4, 1, 1 and 0 pixels, and the bottom rows mirror
  // them.
  if (r < 1) return 0;
  int64_t d = 0;
  if (i < r)
    d = r - i;
  else if (i >= height - r)
    d = r + (i - height) + 1;
  if (d < 1) return 0;
  // A row index outside the box would make d larger than r and put a negative number under the
  // root; such a row gets the full inset r instead.
  if (d > r) d = r;
  const double rr = static_cast<double>(r), dd = static_cast<double>(d);
  return r - roundEven(std::sqrt(rr * rr - dd * dd));
}

static void GRAPHICSHAPE_FILLROUNDRECTSPANS(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, const FILLSTYLE& s,
                                            int64_t alpha) {
  if (w < 1 || h < 1 || alpha < 1) return;
  // Half the shorter side is the largest radius at which opposite corners do not overlap. With w
  // and h at least 1 the upper bound is never negative.
  r = clampTo(r, 0, std::min(w / 2, h / 2));
  if (r == 0) {
    GRAPHICSHAPE_FILLBOX(x, y, w, h, s, alpha);
    return;
  }
  for (int64_t i = 0; i < h; ++i) {
    const int64_t inset = GRAPHICSHAPE_ROUNDRECTINSET(i, h, r);
    // When r is half the width the first row can come out empty: w = 8 and r = 4 give a span from
    // x + 4 to x + 3, which GRAPHICSHAPE_FILLSPAN ignores. The full box is passed along as the
    // gradient's reference.
    GRAPHICSHAPE_FILLSPAN(x + inset, y + i, x + w - inset - 1, x, y, w, h, s, alpha);
  }
}

static void GRAPHICSHAPE_DRAWROUNDRECTOUTLINE(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, int64_t t,
                                              uint32_t colour, int64_t alpha) {
  if (alpha < 1 || t < 1) return;
  // The borders from opposite sides meet, leaving no hollow inside, so the whole shape is filled
  // in the line colour.
  if (2 * t >= w || 2 * t >= h) {
    GRAPHICSHAPE_FILLROUNDRECTSPANS(x, y, w, h, r, solidStyle(colour), alpha);
    return;
  }
  // Draws the ring row by row instead of as overlapping strokes, so a translucent border touches
  // each pixel once and keeps an even tone.
  for (int64_t i = 0; i < h; ++i) {
    const int64_t o = GRAPHICSHAPE_ROUNDRECTINSET(i, h, r);
    const int64_t right = x + w - o - 1;
    if (i >= t && i < h - t) {
      // The hole is a rounded box of its own, t smaller on each side and with radius r - t. For a
      // 20 by 20 box with t = 2, a middle row has o = 0 and n = 0 and gets x to x + 1 on the left
      // and x + 18 to x + 19 on the right.
      const int64_t n = GRAPHICSHAPE_ROUNDRECTINSET(i - t, h - 2 * t, std::max<int64_t>(r - t, 0));
      if (x + o < x + t + n) line(x + o, y + i, x + t + n - 1, y + i, colour, 1, alpha);
      if (x + w - t - n <= right) line(x + w - t - n, y + i, right, y + i, colour, 1, alpha);
    } else {
      line(x + o, y + i, right, y + i, colour, 1, alpha);
    }
  }
}

static void GRAPHICSHAPE_DRAWROUNDRECTBOX(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, uint32_t linecolor,
                                          bool filled, const FILLSTYLE& fill, int64_t t, int64_t sA, int64_t fA) {
  if (w <= 0 || h <= 0) return;
  // Without a radius, or in a box under 4 pixels either way, the corners could not show, so plain
  // box calls are used.
  if (r < 1 || w < 4 || h < 4) {
    if (filled) GRAPHICSHAPE_FILLBOX(x, y, w, h, fill, fA);
    if (t > 0) outline(x, y, w, h, linecolor, t, sA);
    return;
  }
  r = std::min({r, w / 2, h / 2});
  // The two-fill method below needs an interior that covers the line colour. With no visible fill
  // it would leave a solid block, so the ring is drawn instead.
  if (!filled || fA < 1) {
    GRAPHICSHAPE_DRAWROUNDRECTOUTLINE(x, y, w, h, r, t, linecolor, sA);
    return;
  }
  // The border is what the first fill shows around the second.
  if (t > 0 && sA > 0) GRAPHICSHAPE_FILLROUNDRECTSPANS(x, y, w, h, r, solidStyle(linecolor), sA);
  // This must follow the line-coloured fill, or the border colour would cover the interior. The
  // inset is t even when sA is 0, so hiding the stroke does not resize the fill.
  if (w - 2 * t > 0 && h - 2 * t > 0)
    GRAPHICSHAPE_FILLROUNDRECTSPANS(x + t, y + t, w - 2 * t, h - 2 * t, std::max<int64_t>(r - t, 0), fill, fA);
}

// ---- ellipses ----

static void GRAPHICSHAPE_DRAWELLIPSEBOX(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t linecolor,
                                        uint32_t fillcolor, bool filled, int64_t t, int64_t sA, int64_t fA) {
  // Too thin for a curve: the radii would be below one pixel, so the box itself is drawn.
  if (w < 2 || h < 2) {
    if (filled) fillRect(x, y, w, h, fillcolor, t, fA);
    outline(x, y, w, h, linecolor, t, sA);
    return;
  }
  const double cx = static_cast<double>(x) + static_cast<double>(w) / 2.0;
  const double cy = static_cast<double>(y) + static_cast<double>(h) / 2.0;
  const double rx = static_cast<double>(w) / 2.0, ry = static_cast<double>(h) / 2.0;
  if (filled && fA >= 1) {
    // Rows are walked outwards from the rounded centre, and each is as wide as the ellipse
    // equation gives at that height.
    const int64_t reach = roundEven(ry), mx = roundEven(cx), my = roundEven(cy);
    int64_t top = 0, bottom = 0;
    clipRows(&top, &bottom);
    for (int64_t i = -reach; i <= reach; ++i) {
      if (my + i < top || my + i > bottom) continue;
      const double m = static_cast<double>(i) / ry;
      // Rounding can push reach past the real radius: h = 7 gives ry = 3.5 and reach = 4, so m
      // would be 1.14 and the root below would be of a negative number.
      if (m < -1.0 || m > 1.0) continue;
      const int64_t half = roundEven(std::sqrt(1.0 - m * m) * rx);
      line(mx - half, my + i, mx + half, my + i, fillcolor, 1, fA);
    }
  }
  if (t < 1 || sA < 1) return;
  // Starts at the rightmost point, angle 0. The last step, k = 64, comes back to it, so the ring
  // closes without an extra line.
  int64_t px = roundEven(rx + cx), py = roundEven(cy);
  for (int64_t k = 1; k <= ELLIPSESEGMENTS; ++k) {
    const double a = 2.0 * PI * static_cast<double>(k) / static_cast<double>(ELLIPSESEGMENTS);
    const int64_t nx = roundEven(std::cos(a) * rx + cx), ny = roundEven(std::sin(a) * ry + cy);
    line(px, py, nx, ny, linecolor, t, sA);
    px = nx;
    py = ny;
  }
}

// The sign of w chooses the side. A negative width means the box runs left from x: x = 50 and w =
// -20 become left = 30 and width = 20, with the curve bulging left. A height below 2, including a
// negative one, draws nothing.
static void GRAPHICSHAPE_DRAWVERTICALCHORDBOX(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t linecolor,
                                              uint32_t fillcolor, bool filled, int64_t t, int64_t sA, int64_t fA) {
  if (w == 0 || h < 2) return;
  const bool towardLeft = w < 0;
  const int64_t width = towardLeft ? -w : w;
  const int64_t left = towardLeft ? x + w : x;
  // One pixel wide leaves no room for an arc, so only an upright line is drawn, and it is not
  // guarded by the fill settings.
  if (width < 2) {
    line(left, y, left, y + h - 1, linecolor, t, sA);
    return;
  }
  const double cx = static_cast<double>(left) + static_cast<double>(width) / 2.0;
  const double cy = static_cast<double>(y) + static_cast<double>(h) / 2.0;
  const double rx = static_cast<double>(width) / 2.0, ry = static_cast<double>(h) / 2.0;
  const int64_t fx = towardLeft ? left + width - 1 : left;
  if (filled && fA > 0) {
    const int64_t reach = roundEven(ry), my = roundEven(cy);
    for (int64_t i = -reach; i <= reach; ++i) {
      const double m = static_cast<double>(i) / ry;
      if (m < -1.0 || m > 1.0) continue;
      const double half = static_cast<double>(roundEven(std::sqrt(1.0 - m * m) * rx));
      if (towardLeft)
        line(roundEven(cx - half), my + i, fx, my + i, fillcolor, 1, fA);
      else
        line(fx, my + i, roundEven(cx + half), my + i, fillcolor, 1, fA);
    }
  }
  if (t <= 0 || sA <= 0) return;
  // Screen y grows downwards, so PI / 2 is the bottom and -PI / 2 the top. Adding half a turn
  // sweeps from the bottom over the left side to the top, or from the top over the right side to
  // the bottom.
  const double from = towardLeft ? PI / 2.0 : -PI / 2.0;
  int64_t px = roundEven(std::cos(from) * rx + cx), py = roundEven(std::sin(from) * ry + cy);
  for (int64_t k = 1; k <= HALFELLIPSESEGMENTS; ++k) {
    const double a = from + PI * static_cast<double>(k) / static_cast<double>(HALFELLIPSESEGMENTS);
    const int64_t nx = roundEven(std::cos(a) * rx + cx), ny = roundEven(std::sin(a) * ry + cy);
    line(px, py, nx, ny, linecolor, t, sA);
    px = nx;
    py = ny;
  }
  line(fx, y, fx, y + h - 1, linecolor, t, sA);
}

// ---- paths and curves ----

static void GRAPHICSHAPE_SORTHITS(double* c, int64_t n) {
  // Plain exchange sort into ascending order; n is at most MAXCROSSINGS, so its quadratic cost
  // stays small.
  for (int64_t i = 0; i + 1 < n; ++i)
    for (int64_t j = i + 1; j < n; ++j)
      if (c[j] < c[i]) std::swap(c[i], c[j]);
}

static void GRAPHICSHAPE_DRAWFILLEDPATH(int64_t x, int64_t y, uint32_t colour, int64_t alpha, int64_t count,
                                        const int64_t* px, const int64_t* py) {
  if (alpha < 1 || count < 3) return;
  // The row range is kept relative to y, like the points themselves; y is added only when
  // comparing with the clip or drawing.
  int64_t lo = py[0], hi = py[0];
  for (int64_t i = 1; i < count; ++i) {
    lo = std::min(lo, py[i]);
    hi = std::max(hi, py[i]);
  }
  int64_t top = 0, bottom = 0;
  clipRows(&top, &bottom);
  // Rows outside the clip draw nothing; the walk starts and ends inside it.
  if (y + lo < top) lo = std::min(hi, top - y);
  if (y + hi > bottom) hi = std::max(lo, bottom - y);
  for (int64_t r = lo; r <= hi; ++r) {
    // Still needed after the trimming, which keeps at least one row. A path on rows 0 to 5 under a
    // clip that starts at 20 is trimmed to row 5, and this test drops it.
    if (y + r < top || y + r > bottom) continue;
    double c[MAXCROSSINGS];
    int64_t n = 0;
    for (int64_t i = 0; i < count; ++i) {
      // The last point joins back to the first, so the caller need not repeat the first point.
      const int64_t j = i + 1 < count ? i + 1 : 0;
      const int64_t y1 = py[i], y2 = py[j];
      // Each edge covers its upper row but not its lower one. Where one edge runs from 0 to 10 and
      // the next from 10 to 20, row 10 counts only for the second, so a shared corner is not hit
      // twice and the crossings stay paired. Level edges have no single crossing, and skipping
      // them also avoids a division by zero.
      if (y1 == y2 || r < std::min(y1, y2) || r >= std::max(y1, y2)) continue;
      if (n == MAXCROSSINGS) break;
      // Interpolates the x where the edge meets this row: from (0, 0) to (10, 4), row 1 gives 1 *
      // 10 / 4 = 2.5. The fraction is kept until drawing so that the sort compares exact places.
      c[n++] = static_cast<double>(px[i]) +
               static_cast<double>((r - y1) * (px[j] - px[i])) / static_cast<double>(y2 - y1);
    }
    if (n < 2) continue;
    GRAPHICSHAPE_SORTHITS(c, n);
    // Even-odd rule: the row is inside between the first and second crossings, outside up to the
    // third, and so on. Overlapping parts of a self-crossing path can therefore stay empty.
    for (int64_t k = 0; k + 1 < n; k += 2) line(x + roundEven(c[k]), y + r, x + roundEven(c[k + 1]), y + r, colour, 1, alpha);
  }
}

static void GRAPHICSHAPE_DRAWPATH(int64_t x, int64_t y, uint32_t linecolor, uint32_t fillcolor, bool filled, int64_t t,
                                  int64_t sA, int64_t fA, bool closed, int64_t count, const int64_t* px,
                                  const int64_t* py) {
  if (count < 2) return;
  // The fill goes first so that the stroke stays visible along the edge. An open path is never
  // filled, whatever the flag says.
  if (filled && closed) GRAPHICSHAPE_DRAWFILLEDPATH(x, y, fillcolor, fA, count, px, py);
  if (t < 1 || sA < 1) return;
  for (int64_t i = 0; i + 1 < count; ++i) line(x + px[i], y + py[i], x + px[i + 1], y + py[i + 1], linecolor, t, sA);
  // With two points the closing line would repeat the only segment and darken a translucent
  // stroke.
  if (closed && count > 2) line(x + px[count - 1], y + py[count - 1], x + px[0], y + py[0], linecolor, t, sA);
}

// Joins the curve's 33 samples; `at` gives the point of parameter u.
template <typename POINTAT>
static void drawSampledCurve(POINTAT at, uint32_t colour, int64_t t, int64_t alpha) {
  if (t < 1 || alpha < 1) return;
  double fx = 0, fy = 0;
  at(0.0, &fx, &fy);
  int64_t px = roundEven(fx), py = roundEven(fy);
  for (int64_t i = 1; i <= CURVESEGMENTS; ++i) {
    // The parameter reaches exactly 1.0 at the last sample, so the curve ends on its end point
    // with no gap.
    at(static_cast<double>(i) / static_cast<double>(CURVESEGMENTS), &fx, &fy);
    const int64_t nx = roundEven(fx), ny = roundEven(fy);
    line(px, py, nx, ny, colour, t, alpha);
    px = nx;
    py = ny;
  }
}

// The curve starts at point 0 and ends at point 2; point 1 only pulls it. Halfway along, the
// weights are 0.25, 0.5 and 0.25.
static void GRAPHICSHAPE_DRAWQUADRATICCURVE(double x0, double y0, double x1, double y1, double x2, double y2,
                                            uint32_t colour, int64_t t, int64_t alpha) {
  drawSampledCurve(
      [&](double u, double* ox, double* oy) {
        const double v = 1.0 - u;
        *ox = v * v * x0 + 2.0 * v * u * x1 + u * u * x2;
        *oy = v * v * y0 + 2.0 * v * u * y1 + u * u * y2;
      },
      colour, t, alpha);
}

// Points 0 and 3 are the ends and the two between them steer the curve. The weights halfway are
// 0.125, 0.375, 0.375 and 0.125.
static void GRAPHICSHAPE_DRAWCUBICCURVE(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                        double y3, uint32_t colour, int64_t t, int64_t alpha) {
  drawSampledCurve(
      [&](double u, double* ox, double* oy) {
        const double v = 1.0 - u;
        *ox = v * v * v * x0 + 3.0 * v * v * u * x1 + 3.0 * v * u * u * x2 + u * u * u * x3;
        *oy = v * v * v * y0 + 3.0 * v * v * u * y1 + 3.0 * v * u * u * y2 + u * u * u * y3;
      },
      colour, t, alpha);
}

// ---- text ----

static int64_t GRAPHICSHAPE_ALIGNEDY(int64_t top, int64_t height, int64_t textheight, int64_t align) {
  // For a box from 10 with height 30 and text 10 high, centring gives 20 and end alignment 30.
  // Text taller than the box gets a negative offset and sticks out above when centred.
  if (align == TEXTALIGNCENTRE) return top + (height - textheight) / 2;
  if (align == TEXTALIGNEND) return top + height - textheight;
  return top;
}

// Fits text by one of three means: plain aligned printing, enlargement by whole factors, or
// spreading the bytes over the width. Text is never shrunk; when it is already as wide as the box
// it is printed plainly.
static void GRAPHICSHAPE_PRINTALIGNEDMAYBEFIT(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour,
                                              std::string_view text, int64_t font, int64_t halign, int64_t valign,
                                              bool fit, int64_t alpha) {
  if (alpha < 1 || text.empty() || w < 1 || h < 1) return;
  if (alpha > 255) alpha = 255;
  const int64_t tw = BACKEND_GETTEXTWIDTHFONT(text, font);
  const int64_t th = BACKEND_GETTEXTHEIGHTFONT(font);
  const int64_t len = static_cast<int64_t>(text.size());
  // Also guards the spread below: at least two bytes mean at least one gap to divide by, and tw <
  // w keeps that gap above zero.
  if (!fit || len < 2 || tw < 1 || tw >= w) {
    BACKEND_PRINTALIGNEDALPHA(x, y, w, h, colour, text, font, halign, valign, alpha);
    return;
  }
  if (th > 0 && 2 * th <= h) {
    // Enlarges only when both directions allow a factor of 2 or more, each capped at 6. A box of
    // 100 by 40 with text of 30 by 16 gives 3 across and 2 down; with text 60 wide the factor
    // across is 1 and the code goes on to spreading.
    const int64_t sx = w / tw, sy = h / th;
    if (sx > 1 && sy > 1) {
      BACKEND_PRINTALIGNEDSCALEDALPHA(x, y, w, h, colour, text, font, halign, valign, std::min<int64_t>(sx, 6),
                                      std::min<int64_t>(sy, 6), alpha);
      return;
    }
  }
  // Wide gaps between letters would hide where the words end, so text with a space is printed
  // normally.
  if (text.find(' ') != std::string_view::npos) {
    BACKEND_PRINTALIGNEDALPHA(x, y, w, h, colour, text, font, halign, valign, alpha);
    return;
  }
  // Spread: each byte on its own, the gaps shared out so that the last byte
  // ends on the box's right edge.
  const int64_t ty = GRAPHICSHAPE_ALIGNEDY(y, h, th, valign);
  // The spare width is shared equally: 100 wide with 70 of text in 4 bytes gives 3 gaps of 10. The
  // pen stays fractional and is rounded only for drawing, so rounding errors do not add up. HALIGN
  // has no effect here because the text fills the whole width.
  const double gap = static_cast<double>(w - tw) / static_cast<double>(len - 1);
  double pen = static_cast<double>(x);
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view one = text.substr(i, 1);
    BACKEND_PRINTFONTALPHA(roundEven(pen), ty, colour, one, font, alpha);
    pen += static_cast<double>(BACKEND_GETTEXTWIDTHFONT(one, font)) + gap;
  }
}

static void GRAPHICSHAPE_DRAWCONTROLLABEL(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour,
                                          std::string_view text, int64_t font, int64_t alpha) {
  // Labels vanish in areas of 8 pixels or less either way, including the negative widths that
  // callers get after subtracting margins from a small box.
  if (!text.empty() && w > 8 && h > 8 && alpha > 0)
    BACKEND_PRINTALIGNEDALPHA(x, y, w, h, colour, text, font, 0, 1, alpha);
}

static void GRAPHICSHAPE_DRAWPLACEHOLDER(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour, int64_t t,
                                         int64_t alpha, std::string_view text) {
  if (t > 0 && alpha > 0) {
    outline(x, y, w, h, colour, t, alpha);
    line(x, y, x + w, y + h, colour, t, alpha);
    line(x + w, y, x, y + h, colour, t, alpha);
  }
  // The text does not depend on the line width, so a placeholder with t = 0 still shows its
  // caption.
  if (!text.empty() && w > 24 && h > 14) BACKEND_PRINTALIGNEDALPHA(x + 3, y + 3, w - 6, h - 6, colour, text, 1, 0, 0, alpha);
}

static std::string_view GRAPHICSHAPE_SELECTEDLABEL(const GRAPHICSHAPEDATA& d, std::string_view text) {
  // The index is checked against both the item count and the array size before use. With no valid
  // selection the widget's own text stands in. The result is a view, valid only while the text
  // behind it is unchanged.
  if (d.SELECTEDINDEX >= 0 && d.SELECTEDINDEX < d.ITEMCOUNT && d.ITEMCOUNT <= GRAPHICSHAPE_MAXITEMS)
    return GUITEXT_VIEW(d.ITEMS[d.SELECTEDINDEX]);
  return text;
}

// ---- the control pictures ----

namespace {

// What every drawing of one frame needs: the box, the record, the derived
// alphas and the texts.
struct SHAPEFRAME {
  int64_t X, Y, W, H;
  const GRAPHICSHAPEDATA* D;
  // SA and FA are the stroke and fill alphas scaled by the object alpha; TA is the object alpha
  // alone, so text stays visible when both stroke and fill are hidden.
  int64_t SA, FA, TA;
  std::string_view TEXT, LABEL;
  // Does not look at FILLED: the control pictures paint their box even in an unfilled style, and a
  // fill alpha of 0 is what hides it.
  void BOXFILL(int64_t x, int64_t y, int64_t w, int64_t h) const { fillRect(x, y, w, h, D->FILLCOLOR, D->LINEWIDTH, FA); }
  void OUTLINE(int64_t x, int64_t y, int64_t w, int64_t h) const { outline(x, y, w, h, D->LINECOLOR, D->LINEWIDTH, SA); }
  void FRAMEBOX() const {
    BOXFILL(X, Y, W, H);
    OUTLINE(X, Y, W, H);
  }
  void STROKE(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const { line(x1, y1, x2, y2, D->LINECOLOR, D->LINEWIDTH, SA); }
  void LABELAT(int64_t x, int64_t y, int64_t w, int64_t h, std::string_view text) const {
    // Labels take the line colour and stroke alpha, not TEXTCOLOR, so they fade together with the
    // outline.
    GRAPHICSHAPE_DRAWCONTROLLABEL(x, y, w, h, D->LINECOLOR, text, D->FONT, SA);
  }
  // Only the rectangle and the rounded box ask for this style; the other fills use FILLCOLOR
  // alone. The stop pointers lead into the record, which must outlive the result.
  FILLSTYLE FILL() const {
    return FILLSTYLE{D->FILLCOLOR, D->FILLENDCOLOR, D->FILLMODE, D->GRADIENTSTOPCOUNT, D->GRADIENTSTOPPOSITION,
                     D->GRADIENTSTOPCOLOR};
  }
};

}  // namespace

static void GRAPHICSHAPE_DRAWCHECKBOX(const SHAPEFRAME& f) {
  const int64_t x = f.X, y = f.Y, h = f.H;
  // The box leaves 2 pixels above and below but stays between 8 and 16: height 14 gives 10, height
  // 30 gives 16.
  const int64_t s = clampTo(h - 4, 8, 16);
  f.BOXFILL(x, y + (h - s) / 2, s, s);
  f.OUTLINE(x, y + (h - s) / 2, s, s);
  if (f.D->VALUE != 0) {
    // The tick is two strokes sharing their lowest point, so both must use the same middle
    // coordinates. Any value other than 0 counts as checked.
    line(x + 3, y + h / 2, x + s / 2, y + (h + s) / 2 - 3, f.D->LINECOLOR, 2, f.SA);
    line(x + s / 2, y + (h + s) / 2 - 3, x + s - 2, y + (h - s) / 2 + 2, f.D->LINECOLOR, 2, f.SA);
  }
  f.LABELAT(x + s + 4, y, f.W - s - 4, h, f.TEXT);
}

static void GRAPHICSHAPE_DRAWCOMBOBOX(const SHAPEFRAME& f) {
  const int64_t x = f.X, y = f.Y, w = f.W, h = f.H;
  int64_t b = h < 12 ? 12 : h;
  // Applied after the minimum of 12 so that it wins in narrow boxes: w = 20 and h = 30 bring b
  // from 30 down to 10, leaving half the width for the label.
  if (b > w / 2) b = w / 2;
  f.FRAMEBOX();
  f.STROKE(x + w - b, y, x + w - b, y + h);
  const int64_t cx = x + w - b / 2, cy = y + h / 2;
  f.STROKE(cx - 4, cy - 2, cx, cy + 3);
  f.STROKE(cx, cy + 3, cx + 4, cy - 2);
  f.LABELAT(x + 3, y, w - b - 6, h, f.LABEL);
}

static void GRAPHICSHAPE_DRAWLISTBOX(const SHAPEFRAME& f) {
  const int64_t x = f.X, y = f.Y, w = f.W, h = f.H;
  const GRAPHICSHAPEDATA& d = *f.D;
  f.FRAMEBOX();
  if (d.ITEMCOUNT > 0) {
    // The rows share the inner height equally and there is no scrolling. The surrounding test
    // keeps the divisor above zero, and a row is at least 1 pixel high, so items that do not fit
    // are cut off by the break below.
    int64_t r = (h - 2) / d.ITEMCOUNT;
    if (r < 1) r = 1;
    for (int64_t i = 0; i < d.ITEMCOUNT; ++i) {
      const int64_t ry = y + i * r + 1;
      if (ry >= y + h - 1) break;
      // Painted before the label, which would otherwise be covered by the highlight.
      if (i == d.SELECTEDINDEX) fillRect(x + 1, ry, w - 2, r, LISTHIGHLIGHT, 1, f.FA);
      // A row of 8 pixels or less shows no label: 16 items in a height of 100 get rows of 98 / 16
      // = 6 and appear as bare lines.
      f.LABELAT(x + 3, ry, w - 6, r, GUITEXT_VIEW(d.ITEMS[i]));
      line(x + 2, ry + r - 1, x + w - 3, ry + r - 1, d.LINECOLOR, 1, f.SA / 3);
    }
    return;
  }
  // An empty list shows ruled lines every 18 pixels, with the widget's text in the first row.
  for (int64_t ly = y + 18; ly <= y + h - 4; ly += 18) line(x + 2, ly, x + w - 3, ly, d.LINECOLOR, 1, f.SA / 2);
  f.LABELAT(x + 3, y + 1, w - 6, 16, f.TEXT);
}

static void GRAPHICSHAPE_DRAWCALENDARBOX(const SHAPEFRAME& f) {
  const int64_t x = f.X, y = f.Y, w = f.W, h = f.H;
  const GRAPHICSHAPEDATA& d = *f.D;
  const int64_t hh = std::min<int64_t>(12, h / 3);
  f.FRAMEBOX();
  fillRect(x, y, w, hh, CALENDARHEADER, d.LINEWIDTH, f.FA);
  f.STROKE(x, y + hh, x + w, y + hh);
  const int64_t g = y + hh;
  if (d.VALUE >= 1 && d.VALUE <= 31) {
    // Days fill the grid from the top left, seven to a row, without regard to weekdays: day 17
    // gives column 2 and row 2, counted from 0. The largest day, 31, lands in row 4, the last of
    // the five.
    const int64_t c = (d.VALUE - 1) % 7, r = (d.VALUE - 1) / 7;
    // Multiplying before dividing puts the cell's corner beside the grid line drawn below: w * 6 /
    // 7 for a width of 100 is 85, whereas 6 * (w / 7) would drift to 84.
    fillRect(x + w * c / 7 + 1, g + (h - hh) * r / 5 + 1, w / 7 - 1, (h - hh) / 5 - 1, CALENDARDAY, 1, f.FA);
    BACKEND_PRINTFONTALPHA(x + 3, y, d.LINECOLOR, std::to_string(d.VALUE), 0, f.SA);
  }
  for (int64_t i = 1; i <= 6; ++i) line(x + w * i / 7, g, x + w * i / 7, y + h, d.LINECOLOR, 1, f.SA / 3);
  for (int64_t j = 1; j <= 4; ++j) line(x, g + (h - hh) * j / 5, x + w, g + (h - hh) * j / 5, d.LINECOLOR, 1, f.SA / 3);
}

static void GRAPHICSHAPE_DRAWRADIOBUTTONGROUP(const SHAPEFRAME& f) {
  const int64_t x = f.X, y = f.Y, h = f.H;
  f.FRAMEBOX();
  f.LABELAT(x + 3, y + 1, f.W - 6, 14, f.TEXT);
  // The picture has three buttons whatever the item count, sharing the height under the caption
  // but at least 10 pixels apart.
  int64_t p = (h - 16) / 3;
  if (p < 10) p = 10;
  for (int64_t i = 0; i < 3; ++i) {
    const int64_t by = y + i * p;
    // A circle's lowest point is by + 22 plus its radius of 4; a button that would reach the
    // bottom edge is left out, along with those after it.
    if (by + 26 >= y + h) break;
    BACKEND_CIRCLE(x + 9, by + 22, 4, f.D->LINECOLOR, false);
    if (i == f.D->SELECTEDINDEX) BACKEND_CIRCLE(x + 9, by + 22, 2, f.D->LINECOLOR, true);
  }
}

static void GRAPHICSHAPE_DRAWTRENDBOX(const SHAPEFRAME& f) {
  const int64_t x = f.X, y = f.Y, w = f.W, h = f.H;
  const GRAPHICSHAPEDATA& d = *f.D;
  f.FRAMEBOX();
  for (int64_t i = 1; i <= 4; ++i) {
    line(x + w * i / 5, y + 1, x + w * i / 5, y + h - 1, d.LINECOLOR, 1, f.SA / 4);
    line(x + 1, y + h * i / 5, x + w - 1, y + h * i / 5, d.LINECOLOR, 1, f.SA / 4);
  }
  // The series is a fixed picture made from fractions of the box; no stored data goes into it.
  line(x + 4, y + 2 * h / 3, x + w / 3, y + h / 3, TRENDSERIES, 1, f.SA);
  line(x + w / 3, y + h / 3, x + 2 * w / 3, y + h / 2, TRENDSERIES, 1, f.SA);
  line(x + 2 * w / 3, y + h / 2, x + w - 4, y + 4, TRENDSERIES, 1, f.SA);
  if (d.KIND == GRAPHICSHAPEKIND_TRENDPAIR) line(x + 4, y + h / 3, x + w - 4, y + 2 * h / 3, TRENDSECONDSERIES, 1, f.SA);
  if (d.KIND != GRAPHICSHAPEKIND_TRENDPAIR && d.INTERACTIVE && d.VALUE >= 0) {
    // The value is read as a percentage and capped at 100. Scaling by w - 1 puts 100 on the last
    // column: a width of 201 places 50 at x + 100. A negative value shows no marker.
    const int64_t mx = x + std::min<int64_t>(d.VALUE, 100) * (w - 1) / 100;
    line(mx, y + 1, mx, y + h - 2, TRENDMARKER, 2, f.SA);
  }
}

static void GRAPHICSHAPE_DRAWALARMCLIENT(const SHAPEFRAME& f) {
  const int64_t x = f.X, y = f.Y, w = f.W, h = f.H;
  f.FRAMEBOX();
  fillRect(x + 1, y + 1, w - 2, 16, ALARMHEADER, 1, f.FA);
  f.LABELAT(x + 4, y + 1, w - 8, 15, f.LABEL);
  // The rows are empty bars at a pitch of 18 pixels. Item texts do not appear in them; just the
  // selected one can show, in the header.
  for (int64_t ry = y + 18; ry <= y + h - 12; ry += 18) {
    fillRect(x + 2, ry, w - 4, 14, ALARMROW, 1, f.FA);
    line(x + 2, ry + 14, x + w - 3, ry + 14, f.D->LINECOLOR, 1, f.SA / 3);
  }
}

// ---- the kinds ----

static void drawShapeText(const SHAPEFRAME& f) {
  const GRAPHICSHAPEDATA& d = *f.D;
  // The 3-pixel margins need room, so boxes up to 18 wide or 12 high show no text.
  if (!f.TEXT.empty() && f.W > 18 && f.H > 12)
    GRAPHICSHAPE_PRINTALIGNEDMAYBEFIT(f.X + 3, f.Y + 3, f.W - 6, f.H - 6, d.TEXTCOLOR, f.TEXT, d.FONT, d.HALIGN,
                                      d.VALIGN, d.FITTEXT != 0, f.TA);
}

static void drawKind(const SHAPEFRAME& f) {
  const GRAPHICSHAPEDATA& d = *f.D;
  const int64_t x = f.X, y = f.Y, w = f.W, h = f.H;
  // The count comes from the record and is limited to the array size before any point is read.
  const int64_t points = clampTo(d.PATHPOINTCOUNT, 0, GRAPHICSHAPE_MAXPOINTS);
  const bool filled = d.FILLED != 0;
  switch (d.KIND) {
    case GRAPHICSHAPEKIND_POLYLINE:
      if (points >= 2) {
        GRAPHICSHAPE_DRAWPATH(x, y, d.LINECOLOR, d.FILLCOLOR, false, d.LINEWIDTH, f.SA, f.FA, false, points, d.PATHX,
                              d.PATHY);
        return;
      }
      // One point or none makes no path, so the shape falls back to the diagonal of its box.
      [[fallthrough]];
    case GRAPHICSHAPEKIND_LINE:
    case GRAPHICSHAPEKIND_STRAIGHTLINE:
      f.STROKE(x, y, x + w, y + h);
      return;
    case GRAPHICSHAPEKIND_POLYGON:
      if (points >= 3) {
        GRAPHICSHAPE_DRAWPATH(x, y, d.LINECOLOR, d.FILLCOLOR, filled, d.LINEWIDTH, f.SA, f.FA, true, points, d.PATHX,
                              d.PATHY);
        drawShapeText(f);
        return;
      }
      // Fewer than three points enclose nothing, so the polygon is drawn as a rectangle.
      [[fallthrough]];
    case GRAPHICSHAPEKIND_RECTANGLE:
      if (filled) GRAPHICSHAPE_FILLBOX(x, y, w, h, f.FILL(), f.FA);
      f.OUTLINE(x, y, w, h);
      drawShapeText(f);
      return;
    case GRAPHICSHAPEKIND_ROUNDRECT:
      GRAPHICSHAPE_DRAWROUNDRECTBOX(x, y, w, h, d.CORNERRADIUS, d.LINECOLOR, filled, f.FILL(), d.LINEWIDTH, f.SA, f.FA);
      drawShapeText(f);
      return;
    case GRAPHICSHAPEKIND_ELLIPSE:
      GRAPHICSHAPE_DRAWELLIPSEBOX(x, y, w, h, d.LINECOLOR, d.FILLCOLOR, filled, d.LINEWIDTH, f.SA, f.FA);
      return;
    case GRAPHICSHAPEKIND_CURVE: {
      // Path points are stored relative to the box, so its corner is added to give screen
      // coordinates.
      const auto P = [&](int64_t i, bool ofy) { return static_cast<double>(ofy ? y + d.PATHY[i] : x + d.PATHX[i]); };
      // Four or more points use the first four as a cubic, and three make a quadratic. With fewer,
      // an arch joins the bottom corners with its control point at the top middle; it rises to
      // half the height, since y + h counts for half the weight at its peak.
      if (points >= 4)
        GRAPHICSHAPE_DRAWCUBICCURVE(P(0, false), P(0, true), P(1, false), P(1, true), P(2, false), P(2, true),
                                    P(3, false), P(3, true), d.LINECOLOR, d.LINEWIDTH, f.SA);
      else if (points == 3)
        GRAPHICSHAPE_DRAWQUADRATICCURVE(P(0, false), P(0, true), P(1, false), P(1, true), P(2, false), P(2, true),
                                        d.LINECOLOR, d.LINEWIDTH, f.SA);
      else
        GRAPHICSHAPE_DRAWQUADRATICCURVE(static_cast<double>(x), static_cast<double>(y + h),
                                        static_cast<double>(x + w / 2), static_cast<double>(y),
                                        static_cast<double>(x + w), static_cast<double>(y + h), d.LINECOLOR,
                                        d.LINEWIDTH, f.SA);
      return;
    }
    case GRAPHICSHAPEKIND_TEXT:
      GRAPHICSHAPE_PRINTALIGNEDMAYBEFIT(x, y, w, h, d.TEXTCOLOR, f.TEXT, d.FONT, d.HALIGN, d.VALIGN, d.FITTEXT != 0,
                                        f.TA);
      return;
    case GRAPHICSHAPEKIND_TEXTFIELD:
      f.FRAMEBOX();
      GRAPHICSHAPE_PRINTALIGNEDMAYBEFIT(x + 3, y + 3, w - 6, h - 6, d.TEXTCOLOR, f.TEXT, d.FONT, d.HALIGN, d.VALIGN,
                                        d.FITTEXT != 0, f.TA);
      return;
    case GRAPHICSHAPEKIND_BUTTON: {
      // A pressed button moves as a whole, box and caption together, one pixel right and down.
      const int64_t ox = d.PRESSED ? x + 1 : x, oy = d.PRESSED ? y + 1 : y;
      f.BOXFILL(ox, oy, w, h);
      f.OUTLINE(ox, oy, w, h);
      GRAPHICSHAPE_PRINTALIGNEDMAYBEFIT(ox + 4, oy + 2, w - 8, h - 4, d.TEXTCOLOR, f.TEXT, d.FONT, d.HALIGN, d.VALIGN,
                                        d.FITTEXT != 0, f.TA);
      return;
    }
    case GRAPHICSHAPEKIND_ELLIPSEBASE:
      GRAPHICSHAPE_DRAWELLIPSEBOX(x, y, w, h, d.LINECOLOR, d.FILLCOLOR, false, d.LINEWIDTH, f.SA, f.FA);
      f.STROKE(x, y + h, x + w, y + h);
      return;
    case GRAPHICSHAPEKIND_ELLIPSERADIUS:
      GRAPHICSHAPE_DRAWELLIPSEBOX(x, y, w, h, d.LINECOLOR, d.FILLCOLOR, filled, d.LINEWIDTH, f.SA, f.FA);
      f.STROKE(x + w / 2, y + h / 2, x + w, y + h / 2);
      return;
    case GRAPHICSHAPEKIND_HALFELLIPSE:
      // Magnitudes are compared so that negative sizes choose by shape too: taller than wide takes
      // the upright chord, anything else an ellipse with a base line.
      if ((w < 0 ? -w : w) < (h < 0 ? -h : h)) {
        GRAPHICSHAPE_DRAWVERTICALCHORDBOX(x, y, w, h, d.LINECOLOR, d.FILLCOLOR, filled, d.LINEWIDTH, f.SA, f.FA);
      } else {
        GRAPHICSHAPE_DRAWELLIPSEBOX(x, y, w, h, d.LINECOLOR, d.FILLCOLOR, filled, d.LINEWIDTH, f.SA, f.FA);
        f.STROKE(x, y + h, x + w, y + h);
      }
      return;
    case GRAPHICSHAPEKIND_LEVEL: {
      // An interactive level appends its value to its text, as in "Tank 42". The string is built
      // here and must live until the placeholder call returns, because only a view of it is passed
      // on.
      const std::string text = d.INTERACTIVE ? std::string(f.TEXT) + " " + std::to_string(d.VALUE) : std::string(f.LABEL);
      GRAPHICSHAPE_DRAWPLACEHOLDER(x, y, w, h, d.LINECOLOR, d.LINEWIDTH, f.SA, text);
      return;
    }
    case GRAPHICSHAPEKIND_LABELFIELD:
      f.FRAMEBOX();
      GRAPHICSHAPE_DRAWCONTROLLABEL(x + 3, y, w - 6, h, d.TEXTCOLOR, f.TEXT, d.FONT, f.TA);
      return;
    case GRAPHICSHAPEKIND_CHECKBOX:
      GRAPHICSHAPE_DRAWCHECKBOX(f);
      return;
    case GRAPHICSHAPEKIND_COMBOBOX:
    case GRAPHICSHAPEKIND_DROPDOWN:
      GRAPHICSHAPE_DRAWCOMBOBOX(f);
      return;
    case GRAPHICSHAPEKIND_LISTBOX:
      GRAPHICSHAPE_DRAWLISTBOX(f);
      return;
    case GRAPHICSHAPEKIND_CALENDAR:
      GRAPHICSHAPE_DRAWCALENDARBOX(f);
      return;
    case GRAPHICSHAPEKIND_RADIOGROUP:
      GRAPHICSHAPE_DRAWRADIOBUTTONGROUP(f);
      return;
    case GRAPHICSHAPEKIND_TRENDLEVEL:
    case GRAPHICSHAPEKIND_TREND:
    case GRAPHICSHAPEKIND_TRENDPAIR:
      GRAPHICSHAPE_DRAWTRENDBOX(f);
      return;
    case GRAPHICSHAPEKIND_ALARMLIST:
      GRAPHICSHAPE_DRAWALARMCLIENT(f);
      return;
    default:
      GRAPHICSHAPE_DRAWPLACEHOLDER(x, y, w, h, d.LINECOLOR, d.LINEWIDTH, f.SA, f.TEXT);
      return;
  }
}

// Works from a record alone, so no widget is needed. It derives the alphas and the label once,
// draws the kind, then puts the focus marks on top, all under the same clip.
void graphicShapeDraw(int64_t x, int64_t y, int64_t w, int64_t h, const GRAPHICSHAPEDATA& d, std::string_view text,
                      bool focused) {
  // Stops before any drawing, so a fully transparent object shows no focus frame or caret either.
  if (d.OBJECTALPHA <= 0) return;
  SHAPEFRAME f{x, y, w, h, &d, GRAPHICSHAPE_COMBINEALPHA(d.OBJECTALPHA, d.STROKEALPHA),
               GRAPHICSHAPE_COMBINEALPHA(d.OBJECTALPHA, d.FILLALPHA), GRAPHICSHAPE_CLAMPALPHA(d.OBJECTALPHA), text,
               GRAPHICSHAPE_SELECTEDLABEL(d, text)};
  // A line may have a negative width or height, which makes no usable clip rectangle, so clipping
  // is applied only to positive sizes.
  const bool clip = d.CLIPTOBOUNDS && w > 0 && h > 0;
  // Must come before drawKind, because the fills read the current clip to decide which rows to
  // skip.
  if (clip) BACKEND_SETCLIP(x, y, w, h);
  drawKind(f);
  if (d.INTERACTIVE && focused && w > 2 && h > 2) {
    outline(x + 1, y + 1, w - 2, h - 2, d.TEXTCOLOR, 1, f.TA);
    // The caret follows the measured end of the text and its visibility depends on the clock, so
    // it blinks only as far as the widget keeps being redrawn.
    if ((d.KIND == GRAPHICSHAPEKIND_TEXTFIELD || d.KIND == GRAPHICSHAPEKIND_LABELFIELD) &&
        GUI_CARETBLINKVISIBLE(BACKEND_CLOCK()))
      BACKEND_PRINTFONTALPHA(x + 3 + BACKEND_GETTEXTWIDTHFONT(text, d.FONT),
                             y + (h - BACKEND_GETTEXTHEIGHTFONT(d.FONT)) / 2, d.TEXTCOLOR, "|", d.FONT, f.TA);
  }
  // Reached after each kind, since drawKind returns here from all its cases; leaving the clip set
  // would cut off whatever is drawn next.
  if (clip) BACKEND_RESETCLIP();
}

void GRAPHICSHAPE_RENDER(WIDGET_STRUCT_* w) {
  const GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  // GRAPHICSHAPE_DATA gives none for a widget of another type, so a wrong widget draws nothing.
  if (!d) return;
  graphicShapeDraw(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, *d, GUITEXT_VIEW(d->TEXT), w->HASFOCUS != 0);
}
