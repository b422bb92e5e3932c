// The accelerated text paths. When the page has exactly the canvas size a
// whole string goes out as one batch of alpha points (the shared point queue
// inside a draw batch, else a private array drawn in one call); when the page
// is smaller than the canvas each glyph is drawn straight into physical
// pixels, every pixel the area-weighted average of the glyph pixels it
// covers, so small windows show even, legible text. A page larger than the
// canvas takes neither: the per-pixel path maps each logical pixel to its
// block. Also the span-image hook, which always declines.
#include <cmath>
#include <cstdlib>

#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/textinternal.h"

static constexpr int64_t MAXSTRINGPOINTS = 262144;

void* BACKEND_FONTSPANIMAGE = nullptr;
uint32_t* BACKEND_FONTSPANPIXELS = nullptr;
int64_t BACKEND_FONTSPANWIDTH = 0, BACKEND_FONTSPANHEIGHT = 0, BACKEND_FONTSPANPITCH = 0;

bool BACKEND_DRAWTEXTGFX3(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t sx,
                          int64_t sy, int64_t alpha) {
  if (alpha < 1 || sx < 1 || sy < 1) return true;
  // So far off every page that nothing shows; it also keeps the pen sums
  // below inside 64 bits.
  if (x <= -TEXT_FARTHESTPEN || x >= TEXT_FARTHESTPEN || y <= -TEXT_FARTHESTPEN || y >= TEXT_FARTHESTPEN) return true;
  if (alpha > 255) alpha = 255;
  int64_t pw = 0, ph = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&pw, &ph, &depth);
  if (depth != 32 || pw != ZIBGUI_NAV_LOGICAL_W || ph != ZIBGUI_NAV_LOGICAL_H || ZIBGUI_NAV_OFFSET_X != 0 ||
      ZIBGUI_NAV_OFFSET_Y != 0)
    return false;
  if (sx > MAXSTRINGPOINTS || sy > MAXSTRINGPOINTS) return false;  // every glyph with pixels is too many

  // Counting pass: the work is bounded before a single point is made.
  int64_t total = 0;
  bool toomany = false;
  TEXT_WALK(text, font, x, sx, 1, [&](int64_t, const FONTCHARDATA* g, int64_t, int64_t, int64_t, int64_t, int64_t) {
    total += static_cast<int64_t>(g->WIDTH) * g->HEIGHT * sx * sy;
    toomany = total > MAXSTRINGPOINTS;
    return !toomany;
  });
  if (toomany) return false;
  if (total == 0) return true;

  const bool shared = BACKEND_GFX3DRAWBATCHDEPTH >= 1 && total <= BACKEND_GFX3POINTCAPACITY;
  BACKENDALPHAPOINT* points = nullptr;
  if (shared) {
    // The whole string fits the queue without a flush in between.
    if (BACKEND_GFX3PENDINGPOINTCOUNT + total > BACKEND_GFX3POINTCAPACITY) BACKEND_GFX3FLUSHPENDINGPOINTS();
  } else {
    points = static_cast<BACKENDALPHAPOINT*>(std::calloc(static_cast<size_t>(total), sizeof(BACKENDALPHAPOINT)));
    if (!points) return false;
  }
  int64_t emitted = 0;
  TEXT_WALK(text, font, x, sx, 1, [&](int64_t, const FONTCHARDATA* g, int64_t, int64_t dx, int64_t, int64_t bx,
                                      int64_t by) {
    const int64_t w = g->WIDTH, h = g->HEIGHT;
    for (int64_t r = 0; r < h; ++r)
      for (int64_t c = 0; c < w; ++c) {
        const int64_t a = alpha * g->COVERAGE[r * w + c] / 255;
        if (a <= 0) continue;
        for (int64_t k = 0; k < sy; ++k)
          for (int64_t l = 0; l < sx; ++l) {
            const int64_t px = dx + sx * (bx + c) + l, py = y + sy * (by + r) + k;
            if (shared) {
              BACKEND_GFX3QUEUEPIXEL(px, py, colour, a);
            } else if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX) {
              // Off the 32-bit range lies off every page; a wrapped point would not.
              points[emitted++] = BACKENDALPHAPOINT{static_cast<int32_t>(px), static_cast<int32_t>(py), colour,
                                                    BACKEND_GFX3ALPHA(a)};
            }
          }
      }
    return true;
  });
  if (shared) return true;
  bool drawn = true;
  if (emitted > 0) {
    BACKEND_GFX3FLUSHPENDINGPOINTS();  // earlier points land first
    drawn = PAGE_ALPHAPOINTS(points, emitted);
  }
  std::free(points);
  return drawn;
}

int64_t BACKEND_REDUCEDGLYPHCOVERAGE(const FONTCHARDATA* glyph, int64_t j, int64_t i, int64_t dw, int64_t dh,
                                     int64_t alpha) {
  const int64_t gw = glyph->WIDTH, gh = glyph->HEIGHT;
  if (gw < 1 || gh < 1 || dw < 1 || dh < 1) return 0;
  int64_t sum = 0;
  for (int64_t r = (i * gh) / dh; r <= (i * gh + gh - 1) / dh && r < gh; ++r) {
    const int64_t vy = std::min((i + 1) * gh, (r + 1) * dh) - std::max(i * gh, r * dh);
    if (vy <= 0) continue;
    for (int64_t c = (j * gw) / dw; c <= (j * gw + gw - 1) / dw && c < gw; ++c) {
      const int64_t vx = std::min((j + 1) * gw, (c + 1) * dw) - std::max(j * gw, c * dw);
      if (vx > 0) sum += glyph->COVERAGE[r * gw + c] * vx * vy;
    }
  }
  return ((sum + (gw * gh) / 2) / (gw * gh)) * alpha / 255;
}

bool BACKEND_DRAWREDUCEDGLYPH(int64_t x, int64_t y, const FONTCHARDATA* glyph, uint32_t colour, int64_t alpha) {
  int64_t pw0 = 0, ph0 = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&pw0, &ph0, &depth);
  const int64_t lw = ZIBGUI_NAV_LOGICAL_W, lh = ZIBGUI_NAV_LOGICAL_H;
  if (depth != 32 || pw0 <= 1 || ph0 <= 1 || pw0 > lw || ph0 > lh || (pw0 == lw && ph0 == lh)) return false;
  const int64_t w = glyph->WIDTH, h = glyph->HEIGHT;
  if (w == 0 || h == 0 || x >= lw || y >= lh || x + w <= 0 || y + h <= 0) return true;
  const double fx = static_cast<double>(pw0) / static_cast<double>(lw);
  const double fy = static_cast<double>(ph0) / static_cast<double>(lh);
  int64_t px = static_cast<int64_t>(std::floor(static_cast<double>(x) * fx));
  int64_t py = static_cast<int64_t>(std::floor(static_cast<double>(y) * fy));
  const int64_t dw = static_cast<int64_t>(std::floor(static_cast<double>(x + w) * fx)) - px;
  const int64_t dh = static_cast<int64_t>(std::floor(static_cast<double>(y + h) * fy)) - py;
  px += ZIBGUI_NAV_OFFSET_X;
  py += ZIBGUI_NAV_OFFSET_Y;
  int64_t cx1 = 0, cy1 = 0, cx2 = pw0 - 1, cy2 = ph0 - 1;
  if (BACKEND_CLIPDEPTH >= 1) {
    const int64_t top = BACKEND_CLIPDEPTH - 1;
    if (!BACKEND_NAVIGATIONBOUNDS(BACKEND_CLIPX1[top], BACKEND_CLIPY1[top], BACKEND_CLIPX2[top], BACKEND_CLIPY2[top],
                                  &cx1, &cy1, &cx2, &cy2))
      return true;
  }
  for (int64_t i = 0; i < dh; ++i) {
    if (py + i < cy1 || py + i > cy2) continue;
    for (int64_t j = 0; j < dw; ++j) {
      if (px + j < cx1 || px + j > cx2) continue;
      const int64_t weight = BACKEND_REDUCEDGLYPHCOVERAGE(glyph, j, i, dw, dh, alpha);
      if (weight != 0) BACKEND_GFX3QUEUEPIXEL(px + j, py + i, colour, weight);
    }
  }
  if (BACKEND_GFX3DRAWBATCHDEPTH < 1) BACKEND_GFX3FLUSHPENDINGPOINTS();
  return true;
}

bool BACKEND_DRAWTEXTGFX3PERCENT(int64_t, int64_t, uint32_t, std::string_view, int64_t, bool) { return false; }

int64_t BACKEND_FONTSPANDEPTH() {
  if (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN) return 0;
  int64_t w = 0, h = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&w, &h, &depth);
  return depth;
}

void* BACKEND_FONTSPANBEGIN(int64_t, int64_t, int64_t) { return nullptr; }

int64_t BACKEND_FONTSPANDIRECT() { return 0; }

uint32_t BACKEND_FONTSPANBLEND(uint32_t source, uint32_t page, const uint32_t* colour) {
  const uint32_t a = source >> 24;
  if (!colour || a == 0) return page;
  if (a == 255) return *colour;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t t = ((*colour >> shift) & 0xFF) * a + ((page >> shift) & 0xFF) * (255 - a);
    out |= (((t + (t >> 8) + 1) >> 8) & 0xFF) << shift;
  }
  return out;
}

int64_t BACKEND_FONTSPANEND(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour) {
  if (!BACKEND_FONTSPANIMAGE || !BACKEND_FONTSPANPIXELS) return 0;
  if (width < 1 || height < 1 || width > BACKEND_FONTSPANWIDTH || height > BACKEND_FONTSPANHEIGHT) return -1;
  BACKEND_FONTSPANDIRECT();
  for (int64_t r = 0; r < height; ++r)
    for (int64_t c = 0; c < width; ++c)
      PAGE_SETPIXEL(x + c, y + r,
                    BACKEND_FONTSPANBLEND(BACKEND_FONTSPANPIXELS[r * BACKEND_FONTSPANPITCH + c],
                                          PAGE_GETPIXEL(x + c, y + r), &colour));
  return -1;
}

void BACKEND_FONTSPANRELEASE() {
  BACKEND_FONTSPANIMAGE = nullptr;
  BACKEND_FONTSPANPIXELS = nullptr;
  BACKEND_FONTSPANWIDTH = BACKEND_FONTSPANHEIGHT = BACKEND_FONTSPANPITCH = 0;
}
