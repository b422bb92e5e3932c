// Drawing primitives, colour mapping, the point queue and the clip stack (see
// draw.h). Everything ends in the physical drawing of displaypage.cpp.
//
// How real numbers become pixels (the lines and circles the block rule hands
// over as real values): a line's end point is the physical pixel containing
// it (each coordinate floored) and the two are joined by Bresenham's walk; a
// circle's centre is the pixel containing the real centre and its radii are
// rounded to the nearest whole pixel, ties to even.
#include "platform/draw.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/numeric.h"
#include "platform/display.h"
#include "platform/drawrecord.h"
#include "platform/displaypage.h"

// Turns drawing calls in logical canvas coordinates into writes on the physical page. A typical
// primitive records its call, flushes the queued alpha points, maps its colour once and then draws
// through BACKEND_NAVIGATIONFILL, which covers whole logical pixels, or through a line or ellipse
// with scaled real coordinates. Translucent drawing hands alpha points to the page in batches and
// does not flush the queue on that path. The clip stack keeps logical rectangles, each cut to the
// one below it, and passes the top one on as the clip in force.
int64_t BACKEND_CLIPX1[BACKEND_CLIPCAPACITY], BACKEND_CLIPY1[BACKEND_CLIPCAPACITY];
int64_t BACKEND_CLIPX2[BACKEND_CLIPCAPACITY], BACKEND_CLIPY2[BACKEND_CLIPCAPACITY];
// Entries in use; the one at BACKEND_CLIPDEPTH - 1 is in force, and 0 means the whole canvas.
int64_t BACKEND_CLIPDEPTH = 0;
// Counts BACKEND_SETCLIP calls made while the stack was full, so that their matching resets do not
// remove real entries.
int64_t BACKEND_CLIPOVERFLOWDEPTH = 0;
// Queued points hold page coordinates and final colours: the flush neither scales nor maps them.
BACKENDALPHAPOINT BACKEND_GFX3PENDINGPOINTS[BACKEND_GFX3POINTCAPACITY];
int64_t BACKEND_GFX3PENDINGPOINTCOUNT = 0;

// Callers pass any 64-bit numbers; box corners are formed without overflow.
static int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  // A sum can overflow just when both numbers have the same sign, so the sign of b tells which end
  // was passed: INT64_MAX - 1 plus 5 gives INT64_MAX.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// Physical pixels per logical pixel on each axis: a view 1280 wide on a canvas 640 wide gives 2.0.
static void drawScales(double* sx, double* sy) {
  *sx = static_cast<double>(ZIBGUI_NAV_VIEW_W) / static_cast<double>(ZIBGUI_NAV_LOGICAL_W);
  *sy = static_cast<double>(ZIBGUI_NAV_VIEW_H) / static_cast<double>(ZIBGUI_NAV_LOGICAL_H);
}

uint32_t BACKEND_NAVIGATIONCOLOR(uint32_t colour) {
  if (!ZIBGUI_NAV_CONTRAST) return colour;
  const uint32_t r = (colour >> 16) & 255u, g = (colour >> 8) & 255u, b = colour & 255u;
  // Has to come before the brightness steps: an orange of 255, 200, 0 has brightness 194 and would
  // otherwise turn white instead of yellow.
  if (r > 200 && g > 150 && b < 160) return 0xFFFFFF00u;
  // The weights add up to 100, so the result stays within 0 to 255; a grey of 128 gives 128 and
  // becomes cyan.
  const uint32_t l = (30 * r + 59 * g + 11 * b) / 100;
  if (l <= 89) return 0xFF000000u;
  if (l <= 179) return 0xFF00FFFFu;
  return 0xFFFFFFFFu;
}

// The result must not be mapped again. At 8 bits it is a palette index, and index 236 read as a
// colour is a blue that would become index 5.
uint32_t MAPCOLOR(uint32_t colour) {
  colour = BACKEND_NAVIGATIONCOLOR(colour);
  const int64_t depth = BACKEND_CURRENTCOLORDEPTH();
  const int64_t r = (colour >> 16) & 255u, g = (colour >> 8) & 255u, b = colour & 255u;
  // At 16 and 32 bits the page holds the colour itself, so just the contrast step above applies.
  if (depth > 15) return colour;
  if (depth == 8) {
    // Channels within 18 of each other count as grey and use the 40 steps from index 216 to 255.
    // Adding 127 before dividing by 255 rounds to the nearest step: grey 128 gives step 20, index
    // 236.
    if (std::max({r, g, b}) - std::min({r, g, b}) <= 18)
      return static_cast<uint32_t>(216 + ((299 * r + 587 * g + 114 * b) / 1000 * 39 + 127) / 255);
    // Other colours go to a 6 by 6 by 6 cube in indices 0 to 215, each channel rounded to 0 to 5.
    // The colour 255, 128, 0 gives 5, 3, 0 and so index 198.
    return static_cast<uint32_t>(((5 * r + 127) / 255) * 36 + ((5 * g + 127) / 255) * 6 + (5 * b + 127) / 255);
  }
  if (depth == 4) {
    int64_t best = 0, bestdistance = INT64_MAX;
    for (int64_t i = 0; i < 16; ++i) {
      int64_t pr = 0, pg = 0, pb = 0;
      BACKEND_GET16COLORPALETTEENTRY(i, &pr, &pg, &pb);
      const int64_t d = (r - pr) * (r - pr) + (g - pg) * (g - pg) + (b - pb) * (b - pb);
      // The strict comparison keeps the lower index when two palette entries are equally near.
      if (d < bestdistance) {
        bestdistance = d;
        best = i;
      }
    }
    return static_cast<uint32_t>(best);
  }
  // The weighted sum runs up to 255000, so grey 127 gives 127000 and bit 0, while grey 128 gives
  // 128000 and bit 1.
  if (depth == 1) return 299 * r + 587 * g + 114 * b > 127999 ? 1u : 0u;
  return colour;
}

// Takes a colour that is already mapped and an inclusive logical block. PAGE_FILLBOX then cuts the
// physical box to the clip.
void BACKEND_NAVIGATIONFILL(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t mapped) {
  int64_t a = 0, b = 0, c = 0, d = 0;
  if (BACKEND_NAVIGATIONBOUNDS(x1, y1, x2, y2, &a, &b, &c, &d)) PAGE_FILLBOX(a, b, c, d, mapped);
}

void BACKEND_NAVIGATIONPLOTPIXEL(int64_t x, int64_t y, uint32_t mapped) { BACKEND_NAVIGATIONFILL(x, y, x, y, mapped); }

void BACKEND_NAVIGATIONLINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t mapped) {
  double sx = 0, sy = 0;
  drawScales(&sx, &sy);
  const double ox = static_cast<double>(ZIBGUI_NAV_OFFSET_X), oy = static_cast<double>(ZIBGUI_NAV_OFFSET_Y);
  // End points are the scaled top left corners of their logical pixels, with no half pixel added:
  // at scale 1.5 and offset 0, x 5 becomes 7.5, which PAGE_LINE floors to 7.
  PAGE_LINE(static_cast<double>(x1) * sx + ox, static_cast<double>(y1) * sy + oy, static_cast<double>(x2) * sx + ox,
            static_cast<double>(y2) * sy + oy, mapped);
}

void BACKEND_NAVIGATIONCIRCLE(int64_t x, int64_t y, int64_t radius, uint32_t mapped, bool filled) {
  if (radius < 0) return;
  double sx = 0, sy = 0;
  drawScales(&sx, &sy);
  // The radius is scaled separately on each axis, so a view stretched in one direction shows an
  // ellipse. Radius 0 still gives the centre pixel.
  PAGE_ELLIPSE(static_cast<double>(x) * sx + static_cast<double>(ZIBGUI_NAV_OFFSET_X),
               static_cast<double>(y) * sy + static_cast<double>(ZIBGUI_NAV_OFFSET_Y), static_cast<double>(radius) * sx,
               static_cast<double>(radius) * sy, mapped, filled);
}

// The span rule with an already mapped colour: axis-parallel lines on a
// screen at least as large as the canvas across them are whole logical
// pixels thick; every other line is a one-pixel line, so nothing vanishes on
// a downscaled window.
static void lineMapped(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t mapped) {
  int64_t sw = 0, sh = 0, sd = 0;
  BACKEND_GETDRAWSCREENINFO(&sw, &sh, &sd);
  const bool wide = sw >= ZIBGUI_NAV_LOGICAL_W, high = sh >= ZIBGUI_NAV_LOGICAL_H;
  // A vertical line has its thickness along x, so the width decides for it, and the height for a
  // horizontal one. A single point has both and needs both.
  const bool span = (x1 == x2 && y1 == y2) ? (wide && high) : ((x1 == x2 && wide) || (y1 == y2 && high));
  if (span) {
    // The end points of a line come in either order, but a block needs its smaller corner first,
    // as PAGE_FILLBOX drops a reversed box.
    BACKEND_NAVIGATIONFILL(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), mapped);
  } else {
    BACKEND_NAVIGATIONLINE(x1, y1, x2, y2, mapped);
  }
}

static void rectMapped(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t mapped, bool filled) {
  if (w < 1 || h < 1) return;
  // Corners are inclusive: x 10 with width 5 ends at 14.
  const int64_t x2 = saturatingAdd(x, w - 1), y2 = saturatingAdd(y, h - 1);
  if (filled) {
    BACKEND_NAVIGATIONFILL(x, y, x2, y2, mapped);
    return;
  }
  int64_t sw = 0, sh = 0, sd = 0;
  BACKEND_GETDRAWSCREENINFO(&sw, &sh, &sd);
  // The same choice as in lineMapped, made once for both horizontal edges and below for both
  // vertical ones. The corners are written twice, which opaque drawing does not show.
  if (sh >= ZIBGUI_NAV_LOGICAL_H) {
    BACKEND_NAVIGATIONFILL(x, y, x2, y, mapped);
    BACKEND_NAVIGATIONFILL(x, y2, x2, y2, mapped);
  } else {
    BACKEND_NAVIGATIONLINE(x, y, x2, y, mapped);
    BACKEND_NAVIGATIONLINE(x, y2, x2, y2, mapped);
  }
  if (sw >= ZIBGUI_NAV_LOGICAL_W) {
    BACKEND_NAVIGATIONFILL(x, y, x, y2, mapped);
    BACKEND_NAVIGATIONFILL(x2, y, x2, y2, mapped);
  } else {
    BACKEND_NAVIGATIONLINE(x, y, x, y2, mapped);
    BACKEND_NAVIGATIONLINE(x2, y, x2, y2, mapped);
  }
}

void BACKEND_PSET(int64_t x, int64_t y, uint32_t colour) {
  DRAWRECORDSCOPE record("BACKEND_PSET", {x, y, static_cast<int64_t>(colour)});
  // Queued points were asked for earlier, so they must reach the page first; flushed later, they
  // would be blended over this pixel.
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  BACKEND_NAVIGATIONFILL(x, y, x, y, MAPCOLOR(colour));
}

// Whether the view shows the canvas pixel for pixel: then the block rule's
// one-pixel block is the logical pixel moved by the offset, drawn when
// unscaledPixelShown says it lies on the canvas and on the view.
static bool viewUnscaled() {
  const int64_t lw = ZIBGUI_NAV_LOGICAL_W, lh = ZIBGUI_NAV_LOGICAL_H;
  return ZIBGUI_NAV_VIEW_W == lw && ZIBGUI_NAV_VIEW_H == lh && lw >= 2 && lh >= 2;
}

static bool unscaledPixelShown(int64_t x, int64_t y) {
  const int64_t lw = ZIBGUI_NAV_LOGICAL_W, lh = ZIBGUI_NAV_LOGICAL_H;
  int64_t pw = 0, ph = 0;
  PAGE_INFO(&pw, &ph, nullptr);
  // The canvas test comes first, so the offsets are added to small numbers and cannot overflow. A
  // negative physical position is left to the page's clip, which starts at 0 or later.
  return x >= 0 && y >= 0 && x < lw && y < lh && x + ZIBGUI_NAV_OFFSET_X <= pw - 1 && y + ZIBGUI_NAV_OFFSET_Y <= ph - 1;
}

void BACKEND_PSETS(const BACKENDPIXEL* pixels, int64_t n) {
  if (!pixels || n <= 0) return;
  const int64_t ox = ZIBGUI_NAV_OFFSET_X, oy = ZIBGUI_NAV_OFFSET_Y;
  // While recording, the pixels go one by one through BACKEND_PSET, which opens a record for each;
  // a scaled view needs its block rule.
  if (DRAWRECORD_ON || !viewUnscaled()) {
    for (int64_t i = 0; i < n; ++i) BACKEND_PSET(pixels[i].X, pixels[i].Y, pixels[i].COLOUR);
    return;
  }
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  uint32_t colour = pixels[0].COLOUR, mapped = MAPCOLOR(colour);
  for (int64_t i = 0; i < n; ++i) {
    const BACKENDPIXEL& p = pixels[i];
    // The mapped colour is kept for a run of equal colours, which saves a palette search per pixel
    // at 4 bits.
    if (p.COLOUR != colour) {
      colour = p.COLOUR;
      mapped = MAPCOLOR(colour);
    }
    if (unscaledPixelShown(p.X, p.Y)) PAGE_SETPIXEL(p.X + ox, p.Y + oy, mapped);
  }
}

void BACKEND_LINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
  DRAWRECORDSCOPE record("BACKEND_LINE", {x1, y1, x2, y2, static_cast<int64_t>(colour)});
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  lineMapped(x1, y1, x2, y2, MAPCOLOR(colour));
}

void BACKEND_RECT(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour, bool filled) {
  DRAWRECORDSCOPE record("BACKEND_RECT", {x, y, width, height, static_cast<int64_t>(colour), filled ? 1 : 0});
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  rectMapped(x, y, width, height, MAPCOLOR(colour), filled);
}

void BACKEND_FILLBANDS(uint32_t colour) {
  int64_t pw = 0, ph = 0;
  PAGE_INFO(&pw, &ph, nullptr);
  // Nothing to do when the view covers the page in both directions.
  if (pw < 2 || ph < 2 || (ZIBGUI_NAV_VIEW_W >= pw && ZIBGUI_NAV_VIEW_H >= ph)) return;
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PAGE_GETCLIP(&x1, &y1, &x2, &y2);
  // The bands lie outside the canvas, where the clip in force would cut them away, so the clip is
  // opened to the whole page and put back at the end.
  PAGE_RESETCLIP();
  // The four bands around the view, each its own fill: a fill of the whole
  // page is one the page may hold back for the canvas to cover.
  const uint32_t word = MAPCOLOR(colour);
  const int64_t left = ZIBGUI_NAV_OFFSET_X, top = ZIBGUI_NAV_OFFSET_Y;
  const int64_t right = left + ZIBGUI_NAV_VIEW_W, bottom = top + ZIBGUI_NAV_VIEW_H;
  // The top and bottom bands take the corners and the side bands just the rows of the view. On a
  // 1000 by 800 page with an 800 by 600 view at 100, 100 these are rows 0 to 99 and 700 to 799,
  // then columns 0 to 99 and 900 to 999 over rows 100 to 699.
  if (top > 0) PAGE_FILLBOX(0, 0, pw - 1, top - 1, word);
  if (bottom < ph) PAGE_FILLBOX(0, bottom, pw - 1, ph - 1, word);
  if (left > 0) PAGE_FILLBOX(0, top, left - 1, bottom - 1, word);
  if (right < pw) PAGE_FILLBOX(right, top, pw - 1, bottom - 1, word);
  PAGE_SETCLIP(x1, y1, x2, y2);
}

void BACKEND_CLEAR(uint32_t colour) {
  DRAWRECORDSCOPE record("BACKEND_CLEAR", {static_cast<int64_t>(colour)});
  // A window larger than the canvas shows it in its middle: the room around
  // it takes the screen's own background, so the block stands on it rather
  // than on bare black bars.
  BACKEND_FILLBANDS(colour);
  // This part obeys the clip in force, unlike the bands: with a small clip set, the canvas is
  // cleared just inside it.
  BACKEND_RECT(0, 0, ZIBGUI_NAV_LOGICAL_W, ZIBGUI_NAV_LOGICAL_H, colour, true);
}

void BACKEND_CIRCLE(int64_t x, int64_t y, int64_t radius, uint32_t colour, bool filled) {
  DRAWRECORDSCOPE record("BACKEND_CIRCLE", {x, y, radius, static_cast<int64_t>(colour), filled ? 1 : 0});
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  BACKEND_NAVIGATIONCIRCLE(x, y, radius, MAPCOLOR(colour), filled);
}

// Inset of row i of a corner arc of radius r.
static int64_t arcInset(int64_t r, int64_t i) {
  // Row 0 is the outermost one and has the full inset r. For r 5, rows 0 to 4 give 5, 2, 1, 1, 1.
  const double q = static_cast<double>(r * r - (r - i) * (r - i));
  return r - static_cast<int64_t>(std::floor(std::sqrt(q > 0 ? q : 0)));
}

void BACKEND_ROUNDRECT(int64_t x, int64_t y, int64_t width, int64_t height, int64_t radius, uint32_t colour,
                       bool filled) {
  DRAWRECORDSCOPE record("BACKEND_ROUNDRECT", {x, y, width, height, radius, static_cast<int64_t>(colour), filled ? 1 : 0});
  if (width < 1 || height < 1) return;
  // Besides the cap of 32, half the size less one keeps opposite arcs apart by at least one row
  // and column: width 10 allows 4. That also keeps height - 2 * r positive below.
  int64_t r = std::min({radius, int64_t{32}, (width - 1) / 2, (height - 1) / 2});
  if (r <= 0) {
    BACKEND_RECT(x, y, width, height, colour, filled);
    return;
  }
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  const uint32_t c = MAPCOLOR(colour);
  const int64_t right = saturatingAdd(x, width - 1), bottom = saturatingAdd(y, height - 1);
  if (filled) {
    // The middle block leaves out the r rows at the top and bottom, which the loop below draws
    // with their insets.
    rectMapped(x, saturatingAdd(y, r), width, height - 2 * r, c, true);
  } else {
    lineMapped(x, saturatingAdd(y, r), x, saturatingAdd(bottom, -r), c);
    lineMapped(right, saturatingAdd(y, r), right, saturatingAdd(bottom, -r), c);
  }
  for (int64_t i = 0; i < r; ++i) {
    const int64_t u = arcInset(r, i);
    const int64_t top = saturatingAdd(y, i), low = saturatingAdd(bottom, -i);
    // The outermost row of an outline is a full edge between the two arcs, so it is drawn like a
    // filled row.
    if (filled || i == 0) {
      lineMapped(saturatingAdd(x, u), top, saturatingAdd(right, -u), top, c);
      lineMapped(saturatingAdd(x, u), low, saturatingAdd(right, -u), low, c);
      continue;
    }
    // An outline row runs from its own inset to that of the row further out, which closes the gap
    // where the inset jumps: with r 5, row 1 covers x + 2 to x + 5.
    const int64_t before = arcInset(r, i - 1);
    for (const int64_t row : {top, low}) {
      lineMapped(saturatingAdd(x, u), row, saturatingAdd(x, before), row, c);
      lineMapped(saturatingAdd(right, -before), row, saturatingAdd(right, -u), row, c);
    }
  }
}

void BACKEND_CURVE(int64_t x0, int64_t y0, int64_t cx, int64_t cy, int64_t x1, int64_t y1, uint32_t colour) {
  DRAWRECORDSCOPE record("BACKEND_CURVE", {x0, y0, cx, cy, x1, y1, static_cast<int64_t>(colour)});
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  const uint32_t c = MAPCOLOR(colour);
  // Samples beyond this are far off any canvas; rounding them stays defined.
  constexpr int64_t far = int64_t{1} << 52;
  int64_t px = x0, py = y0;
  // Draws a quadratic Bezier curve as 20 straight pieces, each starting at the last one's end.
  // With x0 0, cx 100 and x1 0 the middle sample is 50, halfway to the control point.
  for (int k = 1; k <= 20; ++k) {
    const double t = k / 20.0, s = 1.0 - t;
    int64_t nx = 0, ny = 0;
    // The last sample is the given end point itself, so rounding cannot move the end of the curve.
    if (k == 20) {
      nx = x1;
      ny = y1;
    } else {
      const double bx = s * s * static_cast<double>(x0) + 2.0 * t * s * static_cast<double>(cx) + t * t * static_cast<double>(x1);
      const double by = s * s * static_cast<double>(y0) + 2.0 * t * s * static_cast<double>(cy) + t * t * static_cast<double>(y1);
      // A sample out of range ends the curve here; the pieces already drawn stay.
      if (!VDROUNDEVENCHECKED(bx, -far, far, &nx) || !VDROUNDEVENCHECKED(by, -far, far, &ny)) return;
    }
    lineMapped(px, py, nx, ny, c);
    px = nx;
    py = ny;
  }
}

// PAGE_WEIGHTOPACITY undoes this: alpha 128 is stored as 129 and drawn as 128. Alpha 254 is stored
// as 255, which is drawn opaque.
uint32_t BACKEND_GFX3ALPHA(int64_t alpha) {
  if (alpha < 1) return 0;
  if (alpha >= 255) return 255;
  return static_cast<uint32_t>(alpha + 1);
}

void BACKEND_PSETALPHA(int64_t x, int64_t y, uint32_t colour, int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_PSETALPHA", {x, y, static_cast<int64_t>(colour), alpha});
  if (alpha < 1) return;
  if (x < 0 || y < 0 || x >= ZIBGUI_NAV_LOGICAL_W || y >= ZIBGUI_NAV_LOGICAL_H) return;
  int64_t sw = 0, sh = 0, depth = 0;
  PAGE_INFO(&sw, &sh, &depth);
  // At 8 bits and below the page holds palette indices, which cannot be blended, so a visible
  // alpha draws the plain colour.
  if (alpha >= 255 || depth <= 15) {
    BACKEND_PSET(x, y, colour);
    return;
  }
  int64_t a = 0, b = 0, c = 0, d = 0;
  if (!BACKEND_NAVIGATIONBOUNDS(x, y, x, y, &a, &b, &c, &d)) return;
  const uint32_t mapped = MAPCOLOR(colour);
  // A logical pixel covers a block of physical ones on an enlarged view; 256 allows scales up to
  // 16 by 16.
  if ((c - a + 1) * (d - b + 1) <= 256) {
    // One batched call for the block, straight to the page: the queue is not
    // flushed, so the queued text keeps its place.
    BACKENDALPHAPOINT block[256];
    int64_t n = 0;
    for (int64_t py = b; py <= d; ++py)
      for (int64_t px = a; px <= c; ++px)
        block[n++] = BACKENDALPHAPOINT{static_cast<int32_t>(px), static_cast<int32_t>(py), mapped, BACKEND_GFX3ALPHA(alpha)};
    // Refused on a 16-bit page, with nothing drawn, so the way below starts from an untouched
    // block.
    if (PAGE_ALPHAPOINTS(block, n)) return;
  }
  // One background pixel, the block's first, stands for the whole block, which is then filled with
  // a single blended colour.
  const uint32_t old = PAGE_GETPIXEL(a, b);
  const uint32_t ua = static_cast<uint32_t>(alpha), inv = 255u - ua;
  const uint32_t nr = (ua * ((mapped >> 16) & 255u) + inv * ((old >> 16) & 255u)) / 255u;
  const uint32_t ng = (ua * ((mapped >> 8) & 255u) + inv * ((old >> 8) & 255u)) / 255u;
  const uint32_t nb = (ua * (mapped & 255u) + inv * (old & 255u)) / 255u;
  // The blend is already in the screen's colours; it is set as it stands
  // rather than mapped a second time.
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  BACKEND_NAVIGATIONFILL(x, y, x, y, 0xFF000000u | nr << 16 | ng << 8 | nb);
}

void BACKEND_DRAWLINEALPHA(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_DRAWLINEALPHA", {x1, y1, x2, y2, static_cast<int64_t>(colour), alpha});
  // End points this far out are refused: no canvas is that large, and the
  // walk below stays short and free of overflow.
  constexpr int64_t far = int64_t{1} << 24;
  for (const int64_t v : {x1, y1, x2, y2})
    if (v < -far || v > far) return;
  const int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = -(y2 > y1 ? y2 - y1 : y1 - y2);
  const int64_t stepx = x1 < x2 ? 1 : -1, stepy = y1 < y2 ? 1 : -1;
  // Bresenham's walk with dy held negative; err is the running balance between the two axes.
  int64_t err = dx + dy, x = x1, y = y1;
  // Unscaled on a 32-bit page, each translucent pixel BACKEND_PSETALPHA
  // draws is one alpha point on the logical pixel moved by the offset (when
  // it lies on the canvas and the view): the walk hands them to the page in
  // order, a few hundred at a time.
  int64_t depth = 0;
  PAGE_INFO(nullptr, nullptr, &depth);
  // Alpha 1 to 254 is the range that BACKEND_PSETALPHA blends on such a page; 0 draws nothing
  // there and 255 goes through BACKEND_PSET with its flush.
  const bool direct = alpha >= 1 && alpha <= 254 && depth == 32 && viewUnscaled();
  BACKENDALPHAPOINT points[256];
  int64_t n = 0;
  const uint32_t mapped = direct ? MAPCOLOR(colour) : 0, weight = BACKEND_GFX3ALPHA(alpha);
  const int64_t ox = ZIBGUI_NAV_OFFSET_X, oy = ZIBGUI_NAV_OFFSET_Y;
  for (;;) {
    if (!direct) {
      BACKEND_PSETALPHA(x, y, colour, alpha);
    } else if (unscaledPixelShown(x, y)) {
      points[n++] = BACKENDALPHAPOINT{static_cast<int32_t>(x + ox), static_cast<int32_t>(y + oy), mapped, weight};
      // Emptied as soon as it is full, so the next write stays inside the array; the rest goes out
      // after the loop.
      if (n == 256) {
        (void)PAGE_ALPHAPOINTS(points, n);  // a 32-bit page takes them
        n = 0;
      }
    }
    // Tested after drawing, so a line of zero length still gives one pixel.
    if (x == x2 && y == y2) break;
    // Both steps may apply in one turn, which is a diagonal move. From 0, 0 to 4, 2 the walk
    // visits 1, 1 then 2, 1 then 3, 2 then 4, 2.
    const int64_t e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += stepx; }
    if (e2 <= dx) { err += dx; y += stepy; }
  }
  if (n > 0) (void)PAGE_ALPHAPOINTS(points, n);
}

void BACKEND_LINEEX(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, int64_t thickness, int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_LINEEX", {x1, y1, x2, y2, static_cast<int64_t>(colour), thickness, alpha});
  alpha = std::clamp<int64_t>(alpha, 0, 255);
  if (thickness < 1 || alpha < 1) return;
  if (thickness == 1 && alpha == 255) {
    BACKEND_LINE(x1, y1, x2, y2, colour);
    return;
  }
  // A thickness beyond two canvases' width only repeats lines off the canvas.
  thickness = std::min<int64_t>(thickness, 65536);
  // Copies of the line are shifted across its longer direction: along x for a steep line,
  // otherwise along y. Each copy then has logical pixels of its own, and translucent copies do not
  // blend over each other.
  const bool steep = (x2 > x1 ? x2 - x1 : x1 - x2) < (y2 > y1 ? y2 - y1 : y1 - y2);
  // For an even thickness the extra line lies on the positive side: 4 gives shifts -1 to 2, 3
  // gives -1 to 1.
  const int64_t first = -((thickness - 1) / 2), last = thickness - 1 - (thickness - 1) / 2;
  for (int64_t k = first; k <= last; ++k) {
    const int64_t ax = steep ? saturatingAdd(x1, k) : x1, bx = steep ? saturatingAdd(x2, k) : x2;
    const int64_t ay = steep ? y1 : saturatingAdd(y1, k), by = steep ? y2 : saturatingAdd(y2, k);
    if (alpha < 255) BACKEND_DRAWLINEALPHA(ax, ay, bx, by, colour, alpha);
    else BACKEND_LINE(ax, ay, bx, by, colour);
  }
}

void BACKEND_RECTEX(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour, bool filled,
                    int64_t thickness, int64_t alpha) {
  DRAWRECORDSCOPE record("BACKEND_RECTEX", {x, y, width, height, static_cast<int64_t>(colour), filled ? 1 : 0, thickness, alpha});
  if (width < 1 || height < 1) return;
  alpha = std::clamp<int64_t>(alpha, 0, 255);
  if (alpha == 0) return;
  if (alpha == 255 && thickness == 1) {
    BACKEND_RECT(x, y, width, height, colour, filled);
    return;
  }
  const int64_t x2 = saturatingAdd(x, width - 1), y2 = saturatingAdd(y, height - 1);
  // Thickness plays no part in a filled box, so it is checked further down, for outlines.
  if (filled) {
    if (alpha == 255) {
      BACKEND_RECT(x, y, width, height, colour, true);
      return;
    }
    // Pixels off the canvas draw nothing, so the walk keeps to the canvas.
    const int64_t top = std::max<int64_t>(y, 0), bottom = std::min(y2, ZIBGUI_NAV_LOGICAL_H - 1);
    // Without these limits a huge box would be walked pixel by pixel far outside the canvas.
    const int64_t left = std::max<int64_t>(x, 0), right = std::min(x2, ZIBGUI_NAV_LOGICAL_W - 1);
    for (int64_t py = top; py <= bottom; ++py)
      for (int64_t px = left; px <= right; ++px) BACKEND_PSETALPHA(px, py, colour, alpha);
    return;
  }
  if (thickness < 1) return;
  thickness = std::min<int64_t>(thickness, 65536);
  for (int64_t i = 0; i < thickness; ++i) {
    // Ring i lies i pixels inside the outer edge: with x 10 and width 20, ring 2 runs from 12 to
    // 27.
    const int64_t l = saturatingAdd(x, i), r = saturatingAdd(x2, -i), t = saturatingAdd(y, i), b = saturatingAdd(y2, -i);
    BACKEND_LINEEX(l, t, r, t, colour, 1, alpha);
    BACKEND_LINEEX(l, b, r, b, colour, 1, alpha);
    BACKEND_LINEEX(l, t, l, b, colour, 1, alpha);
    BACKEND_LINEEX(r, t, r, b, colour, 1, alpha);
  }
}

// A plain cast could wrap a distant coordinate back onto the page, as 4294967301 would become 5.
// The clamped ends lie outside any clip.
static int32_t physical32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void BACKEND_GFX3QUEUEPIXEL(int64_t x, int64_t y, uint32_t colour, int64_t alpha) {
  // The flush sets the count to 0, so the write below stays within the array.
  if (BACKEND_GFX3PENDINGPOINTCOUNT >= BACKEND_GFX3POINTCAPACITY) BACKEND_GFX3FLUSHPENDINGPOINTS();
  BACKEND_GFX3PENDINGPOINTS[BACKEND_GFX3PENDINGPOINTCOUNT++] =
      BACKENDALPHAPOINT{physical32(x), physical32(y), colour, BACKEND_GFX3ALPHA(alpha)};
}

bool BACKEND_GFX3QUEUEPOINTS(const BACKENDALPHAPOINT* points, int64_t n) {
  if (n < 0 || (n > 0 && !points)) return false;
  if (n == 0) return true;
  // Points are taken just inside a batch on a 32-bit screen; an empty list has already been
  // accepted above.
  if (BACKEND_GFX3DRAWBATCHDEPTH < 1 || BACKEND_GFX3BATCHSCREENDEPTH != 32) return false;
  // WEIGHT is read as a plain alpha here and turned into a stored weight by the queue: 128 goes in
  // as 129 and is drawn at opacity 128.
  for (int64_t i = 0; i < n; ++i)
    BACKEND_GFX3QUEUEPIXEL(points[i].X, points[i].Y, points[i].COLOUR, static_cast<int64_t>(points[i].WEIGHT));
  return true;
}

void BACKEND_GFX3DRAWPENDINGFALLBACK(const BACKENDALPHAPOINT& point) {
  const int64_t b = PAGE_WEIGHTOPACITY(point.WEIGHT);
  if (b <= 0) return;
  if (b >= 255) PAGE_SETPIXEL(point.X, point.Y, point.COLOUR);
  else PAGE_BLENDPIXEL(point.X, point.Y, point.COLOUR, b);
}

void BACKEND_GFX3FLUSHPENDINGPOINTS() {
  if (BACKEND_GFX3PENDINGPOINTCOUNT == 0) return;
  const int64_t n = BACKEND_GFX3PENDINGPOINTCOUNT;
  BACKEND_GFX3PENDINGPOINTCOUNT = 0;
  // A refusal draws nothing, so the points can all be drawn singly below without being blended
  // twice. This is the way taken on pages that are not 32 bits deep.
  if (PAGE_ALPHAPOINTS(BACKEND_GFX3PENDINGPOINTS, n)) return;
  for (int64_t i = 0; i < n; ++i) BACKEND_GFX3DRAWPENDINGFALLBACK(BACKEND_GFX3PENDINGPOINTS[i]);
}

void BACKEND_SETCLIP(int64_t x, int64_t y, int64_t width, int64_t height) {
  DRAWRECORDSCOPE record("BACKEND_SETCLIP", {x, y, width, height});
  // Points are cut by the clip in force when they are flushed, so those queued earlier have to be
  // drawn before it changes.
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  // With the stack full the present clip stays in force and the call is just counted.
  if (BACKEND_CLIPDEPTH >= BACKEND_CLIPCAPACITY) {
    ++BACKEND_CLIPOVERFLOWDEPTH;
    return;
  }
  // One size that is not positive turns both into 1, so width - 1 below is not negative.
  if (width <= 0 || height <= 0) width = height = 1;
  int64_t aw = 0, ah = 0;
  BACKEND_GETSIZE(&aw, &ah);
  if (aw < 1 || ah < 1) aw = ah = 1;
  int64_t x1 = std::max<int64_t>(x, 0), y1 = std::max<int64_t>(y, 0);
  // The far corner comes from the uncut x, so the part left of the canvas is lost: x -5 with width
  // 20 covers 0 to 14.
  int64_t x2 = std::min(saturatingAdd(x, width - 1), aw - 1), y2 = std::min(saturatingAdd(y, height - 1), ah - 1);
  if (BACKEND_CLIPDEPTH > 0) {
    const int64_t t = BACKEND_CLIPDEPTH - 1;
    // Cutting to the entry below means that a nested clip cannot reach beyond the one around it.
    x1 = std::max(x1, BACKEND_CLIPX1[t]);
    y1 = std::max(y1, BACKEND_CLIPY1[t]);
    x2 = std::min(x2, BACKEND_CLIPX2[t]);
    y2 = std::min(y2, BACKEND_CLIPY2[t]);
  }
  // An empty overlap is stored as the single pixel 0, 0, so that stored corners stay in order and
  // BACKEND_GETCLIP answers a size of at least 1.
  if (x2 < x1 || y2 < y1) x1 = y1 = x2 = y2 = 0;
  const int64_t t = BACKEND_CLIPDEPTH++;
  BACKEND_CLIPX1[t] = x1;
  BACKEND_CLIPY1[t] = y1;
  BACKEND_CLIPX2[t] = x2;
  BACKEND_CLIPY2[t] = y2;
  BACKEND_NAVIGATIONCLIP(x1, y1, x2, y2);
}

void BACKEND_RESETCLIP() {
  DRAWRECORDSCOPE record("BACKEND_RESETCLIP", {});
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  // Calls counted past the full stack are undone first, and the clip in force is unchanged by
  // them.
  if (BACKEND_CLIPOVERFLOWDEPTH > 0) {
    --BACKEND_CLIPOVERFLOWDEPTH;
    return;
  }
  // A reset with nothing on the stack is allowed and sets the whole canvas again.
  if (BACKEND_CLIPDEPTH > 0) --BACKEND_CLIPDEPTH;
  if (BACKEND_CLIPDEPTH > 0) {
    const int64_t t = BACKEND_CLIPDEPTH - 1;
    BACKEND_NAVIGATIONCLIP(BACKEND_CLIPX1[t], BACKEND_CLIPY1[t], BACKEND_CLIPX2[t], BACKEND_CLIPY2[t]);
  } else {
    BACKEND_NAVIGATIONCLIP(0, 0, ZIBGUI_NAV_LOGICAL_W - 1, ZIBGUI_NAV_LOGICAL_H - 1);
  }
}

void BACKEND_GETCLIP(int64_t* x, int64_t* y, int64_t* width, int64_t* height) {
  if (BACKEND_CLIPDEPTH > 0) {
    // The stored corners are inclusive, hence the + 1: columns 10 to 14 answer width 5.
    const int64_t t = BACKEND_CLIPDEPTH - 1;
    *x = BACKEND_CLIPX1[t];
    *y = BACKEND_CLIPY1[t];
    *width = BACKEND_CLIPX2[t] - BACKEND_CLIPX1[t] + 1;
    *height = BACKEND_CLIPY2[t] - BACKEND_CLIPY1[t] + 1;
    return;
  }
  *x = 0;
  *y = 0;
  BACKEND_GETSIZE(width, height);
}
