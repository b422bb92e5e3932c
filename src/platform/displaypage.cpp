// The pages and the physical drawing under the logical primitives (see
// displaypage.h). Two fixed blocks hold the pages; they are sized when a
// screen opens or the window is resized, never while a frame is drawn, and
// keep their room, also past the screen's close, for a later page of the same
// size or smaller.
#include "platform/displaypage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/numeric.h"
#include "platform/memory.h"

// A page's block comes from the C allocator on a huge-page boundary.
struct PAGEBLOCKFREE {
  void operator()(uint32_t* block) const { std::free(block); }
};
using PAGEBLOCK = std::unique_ptr<uint32_t[], PAGEBLOCKFREE>;
static PAGEBLOCK PAGE_BUFFERS[2];
static size_t PAGE_ROOM[2] = {0, 0};  // words each block holds
static int64_t PAGE_WIDTH = 0, PAGE_HEIGHT = 0, PAGE_DEPTH = 0, PAGE_COUNT = 0;
static int64_t PAGE_WORK = 0, PAGE_VISIBLE = 0;
static int64_t PAGE_CLIPX1 = 0, PAGE_CLIPY1 = 0, PAGE_CLIPX2 = -1, PAGE_CLIPY2 = -1;

bool PAGE_HOLDCLEARS = true;

// The held-back clear. A fill over the whole work page is not written at
// once: every row owes the fill's word to the span of its columns from
// OWEDLO to OWEDHI (none when OWEDLO > OWEDHI). A later fill over a row takes
// the columns it covers off the row's span when what is left is still one
// span (it overwrites them anyway), and otherwise has the row written first;
// every other write or read of a row has its owed span written first, and
// whatever hands the page's words out writes all of them. A frame's clear
// that the map's background then covers is so written only where the map is
// not.
// Only the work page owes: a change of pages writes what it owes first.
static bool PAGE_OWING = false;
static uint32_t PAGE_OWEDWORD = 0;
static int64_t PAGE_OWEDLO[32767], PAGE_OWEDHI[32767];
static void settleAll();

static bool sizeAcceptable(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= 32767 && height <= 32767 && width * height <= 67108864;
}

// The first `pages` pages as `words` zero words each, in the blocks they
// have where those are large enough. False, with every page as it was, when a
// larger block cannot be had.
static bool clearPages(int64_t pages, size_t words) {
  PAGEBLOCK fresh[2];
  for (int64_t i = 0; i < pages; ++i)
    if (PAGE_ROOM[i] < words) {
      fresh[i].reset(MEMORY_HUGEPAGEWORDS(words));
      if (!fresh[i]) return false;
    }
  for (int64_t i = 0; i < pages; ++i) {
    if (fresh[i]) {
      PAGE_BUFFERS[i] = std::move(fresh[i]);
      PAGE_ROOM[i] = words;
    }
    std::memset(PAGE_BUFFERS[i].get(), 0, words * sizeof(uint32_t));
  }
  return true;
}

static void dropPage(int64_t i) {
  PAGE_BUFFERS[i].reset();
  PAGE_ROOM[i] = 0;
}

bool PAGE_OPEN(int64_t width, int64_t height, int64_t depth, int64_t pages) {
  if (!sizeAcceptable(width, height) || pages < 1 || pages > 2) return false;
  const size_t n = static_cast<size_t>(width * height);
  if (!clearPages(pages, n)) return false;
  PAGE_OWING = false;
  if (pages < 2) dropPage(1);
  PAGE_WIDTH = width;
  PAGE_HEIGHT = height;
  PAGE_DEPTH = depth;
  PAGE_COUNT = pages;
  PAGE_WORK = 0;
  PAGE_VISIBLE = 0;
  PAGE_RESETCLIP();
  return true;
}

void PAGE_CLOSE() {
  settleAll();
  // The blocks stay for the next screen: a screen opened again at the same
  // size (a mode change, a test's next display) needs no new memory.
  PAGE_WIDTH = PAGE_HEIGHT = PAGE_DEPTH = PAGE_COUNT = 0;
  PAGE_WORK = PAGE_VISIBLE = 0;
  PAGE_CLIPX1 = PAGE_CLIPY1 = 0;
  PAGE_CLIPX2 = PAGE_CLIPY2 = -1;
}

bool PAGE_ISOPEN() { return PAGE_COUNT > 0; }

void PAGE_INFO(int64_t* width, int64_t* height, int64_t* depth) {
  if (width) *width = PAGE_WIDTH;
  if (height) *height = PAGE_HEIGHT;
  if (depth) *depth = PAGE_DEPTH;
}

bool PAGE_RESIZE(int64_t width, int64_t height) {
  if (!PAGE_ISOPEN() || !sizeAcceptable(width, height)) return false;
  if (width == PAGE_WIDTH && height == PAGE_HEIGHT) return true;
  const size_t n = static_cast<size_t>(width * height);
  if (!clearPages(PAGE_COUNT, n)) return false;
  PAGE_OWING = false;
  PAGE_WIDTH = width;
  PAGE_HEIGHT = height;
  PAGE_RESETCLIP();
  return true;
}

void PAGE_SELECT(int64_t work, int64_t visible) {
  settleAll();
  // A single-page screen draws on the page it shows.
  PAGE_WORK = (work == 1 && PAGE_COUNT == 2) ? 1 : 0;
  PAGE_VISIBLE = (visible == 1 && PAGE_COUNT == 2) ? 1 : 0;
}

uint32_t* PAGE_WORKPIXELS() {
  if (!PAGE_ISOPEN()) return nullptr;
  settleAll();
  return PAGE_BUFFERS[PAGE_WORK].get();
}

const uint32_t* PAGE_VISIBLEPIXELS() {
  if (!PAGE_ISOPEN()) return nullptr;
  settleAll();
  return PAGE_BUFFERS[PAGE_VISIBLE].get();
}

void PAGE_SETCLIP(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  PAGE_CLIPX1 = std::max<int64_t>(x1, 0);
  PAGE_CLIPY1 = std::max<int64_t>(y1, 0);
  PAGE_CLIPX2 = std::min<int64_t>(x2, PAGE_WIDTH - 1);
  PAGE_CLIPY2 = std::min<int64_t>(y2, PAGE_HEIGHT - 1);
}

void PAGE_RESETCLIP() { PAGE_SETCLIP(0, 0, PAGE_WIDTH - 1, PAGE_HEIGHT - 1); }

void PAGE_GETCLIP(int64_t* x1, int64_t* y1, int64_t* x2, int64_t* y2) {
  *x1 = PAGE_CLIPX1;
  *y1 = PAGE_CLIPY1;
  *x2 = PAGE_CLIPX2;
  *y2 = PAGE_CLIPY2;
}

static bool inClip(int64_t x, int64_t y) {
  return x >= PAGE_CLIPX1 && x <= PAGE_CLIPX2 && y >= PAGE_CLIPY1 && y <= PAGE_CLIPY2;
}

// n words of the page set to word, eight a time in two vector stores where
// the processor has them (the word-at-a-time loop of std::fill is what the
// compiler makes of it otherwise), the rest one by one.
static void fillWords(uint32_t* p, size_t n, uint32_t word) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(word));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), four);
  }
#endif
  for (; i < n; ++i) p[i] = word;
}

// Writes what the rows y1..y2 (inside the page) owe.
static void settleRows(int64_t y1, int64_t y2) {
  if (!PAGE_OWING) return;
  uint32_t* base = PAGE_BUFFERS[PAGE_WORK].get();
  for (int64_t y = std::max<int64_t>(y1, 0); y <= std::min(y2, PAGE_HEIGHT - 1); ++y) {
    const int64_t lo = PAGE_OWEDLO[y], hi = PAGE_OWEDHI[y];
    if (lo > hi) continue;
    fillWords(base + y * PAGE_WIDTH + lo, static_cast<size_t>(hi - lo + 1), PAGE_OWEDWORD);
    PAGE_OWEDLO[y] = 0;
    PAGE_OWEDHI[y] = -1;
  }
}

static void settleAll() {
  if (!PAGE_OWING) return;
  settleRows(0, PAGE_HEIGHT - 1);
  PAGE_OWING = false;
}

static void settleRow(int64_t y) {
  if (PAGE_OWING) settleRows(y, y);
}

// A fill of the columns x1..x2 over the rows y1..y2 (inside the clip) comes:
// each row's owed span loses what the fill covers, or the row is written
// first when the rest would be two spans.
static void fillOverOwed(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  for (int64_t y = y1; y <= y2; ++y) {
    int64_t& lo = PAGE_OWEDLO[y];
    int64_t& hi = PAGE_OWEDHI[y];
    if (lo > hi || x2 < lo || x1 > hi) continue;
    if (x1 <= lo && x2 >= hi) {
      lo = 0;
      hi = -1;
    } else if (x1 <= lo) {
      lo = x2 + 1;
    } else if (x2 >= hi) {
      hi = x1 - 1;
    } else {
      settleRows(y, y);
    }
  }
}

void PAGE_FILLBOX(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t word) {
  if (!PAGE_ISOPEN()) return;
  x1 = std::max(x1, PAGE_CLIPX1);
  y1 = std::max(y1, PAGE_CLIPY1);
  x2 = std::min(x2, PAGE_CLIPX2);
  y2 = std::min(y2, PAGE_CLIPY2);
  if (x2 < x1 || y2 < y1) return;
  if (PAGE_HOLDCLEARS && x1 == 0 && y1 == 0 && x2 == PAGE_WIDTH - 1 && y2 == PAGE_HEIGHT - 1) {
    // Whatever an earlier held fill owed is overwritten.
    std::fill(PAGE_OWEDLO, PAGE_OWEDLO + PAGE_HEIGHT, int64_t{0});
    std::fill(PAGE_OWEDHI, PAGE_OWEDHI + PAGE_HEIGHT, PAGE_WIDTH - 1);
    PAGE_OWING = true;
    PAGE_OWEDWORD = word;
    return;
  }
  if (PAGE_OWING) fillOverOwed(x1, y1, x2, y2);
  uint32_t* base = PAGE_BUFFERS[PAGE_WORK].get();
  const size_t n = static_cast<size_t>(x2 - x1 + 1);
  // Rows as wide as the page lie end to end: one fill for them all.
  if (n == static_cast<size_t>(PAGE_WIDTH)) {
    fillWords(base + y1 * PAGE_WIDTH, n * static_cast<size_t>(y2 - y1 + 1), word);
    return;
  }
  for (int64_t y = y1; y <= y2; ++y) fillWords(base + y * PAGE_WIDTH + x1, n, word);
}

void PAGE_SETPIXEL(int64_t x, int64_t y, uint32_t word) {
  if (!PAGE_ISOPEN() || !inClip(x, y)) return;
  settleRow(y);
  PAGE_BUFFERS[PAGE_WORK][static_cast<size_t>(y * PAGE_WIDTH + x)] = word;
}

uint32_t PAGE_GETPIXEL(int64_t x, int64_t y) {
  if (!PAGE_ISOPEN() || x < 0 || y < 0 || x >= PAGE_WIDTH || y >= PAGE_HEIGHT) return 0;
  settleRow(y);
  return PAGE_BUFFERS[PAGE_WORK][static_cast<size_t>(y * PAGE_WIDTH + x)];
}

// Cuts the real segment to the box with Liang-Barsky; false when nothing of it
// lies inside. Keeps the pixel walk below short whatever coordinates a caller
// passes, and every number converted to an integer afterwards is in range.
static bool clipSegment(double& x1, double& y1, double& x2, double& y2, double bx1, double by1, double bx2,
                            double by2) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - bx1, bx2 - x1, y1 - by1, by2 - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double ox = x1, oy = y1;
  if (t1 < 1.0) { x2 = ox + t1 * dx; y2 = oy + t1 * dy; }
  if (t0 > 0.0) { x1 = ox + t0 * dx; y1 = oy + t0 * dy; }
  return true;
}

void PAGE_LINE(double x1, double y1, double x2, double y2, uint32_t word) {
  if (!PAGE_ISOPEN() || PAGE_CLIPX2 < PAGE_CLIPX1 || PAGE_CLIPY2 < PAGE_CLIPY1) return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  // Cut to the clip widened by a pixel, so that the floored end points of a
  // line that stays inside are exactly those of the uncut line.
  if (!clipSegment(x1, y1, x2, y2, static_cast<double>(PAGE_CLIPX1 - 1), static_cast<double>(PAGE_CLIPY1 - 1),
                       static_cast<double>(PAGE_CLIPX2 + 1) + 0.999, static_cast<double>(PAGE_CLIPY2 + 1) + 0.999))
    return;
  int64_t x = static_cast<int64_t>(std::floor(x1)), y = static_cast<int64_t>(std::floor(y1));
  const int64_t ex = static_cast<int64_t>(std::floor(x2)), ey = static_cast<int64_t>(std::floor(y2));
  const int64_t dx = ex > x ? ex - x : x - ex, dy = -(ey > y ? ey - y : y - ey);
  const int64_t stepx = x < ex ? 1 : -1, stepy = y < ey ? 1 : -1;
  int64_t err = dx + dy;
  if (PAGE_OWING) settleRows(std::max(std::min(y, ey), PAGE_CLIPY1), std::min(std::max(y, ey), PAGE_CLIPY2));
  uint32_t* base = PAGE_BUFFERS[PAGE_WORK].get();
  for (;;) {
    if (inClip(x, y)) base[y * PAGE_WIDTH + x] = word;
    if (x == ex && y == ey) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += stepx; }
    if (e2 <= dx) { err += dx; y += stepy; }
  }
}

// Half-width of the ellipse's row dy (|dy| <= ry), -1 outside it.
static int64_t ellipseHalfWidth(int64_t rx, int64_t ry, int64_t dy) {
  if (dy < -ry || dy > ry) return -1;
  if (ry == 0) return rx;
  const double f = static_cast<double>(dy) / static_cast<double>(ry);
  const double w = static_cast<double>(rx) * std::sqrt(std::max(0.0, 1.0 - f * f));
  // A hair of tolerance so that exact lattice points (3-4-5 and the like)
  // are not lost to the last bit of a square root.
  return static_cast<int64_t>(std::floor(w + 1e-9));
}

void PAGE_ELLIPSE(double cx, double cy, double rx, double ry, uint32_t word, bool filled) {
  if (!PAGE_ISOPEN() || !(rx >= 0.0) || !(ry >= 0.0)) return;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry)) return;
  const double limit = 1e9;  // far beyond any page; keeps every integer below in range
  if (std::fabs(cx) > limit || std::fabs(cy) > limit || rx > limit || ry > limit) return;
  const int64_t x0 = static_cast<int64_t>(std::floor(cx)), y0 = static_cast<int64_t>(std::floor(cy));
  const int64_t irx = VDROUNDEVEN(rx), iry = VDROUNDEVEN(ry);
  const int64_t top = std::max(y0 - iry, PAGE_CLIPY1), bottom = std::min(y0 + iry, PAGE_CLIPY2);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t dy = y - y0;
    const int64_t hw = ellipseHalfWidth(irx, iry, dy);
    if (filled) {
      PAGE_FILLBOX(x0 - hw, y, x0 + hw, y, word);
      continue;
    }
    // The boundary of this row: beyond the narrower neighbouring row, and at
    // least the row's own end pixels.
    const int64_t inner = std::min({ellipseHalfWidth(irx, iry, dy - 1), ellipseHalfWidth(irx, iry, dy + 1), hw - 1});
    PAGE_FILLBOX(x0 - hw, y, x0 - inner - 1, y, word);
    PAGE_FILLBOX(x0 + inner + 1, y, x0 + hw, y, word);
  }
}

int64_t PAGE_WEIGHTOPACITY(uint32_t weight) { return weight <= 254 ? static_cast<int64_t>(weight) - 1 : 255; }

static uint32_t blend(uint32_t colour, uint32_t old, int64_t b) {
  const uint32_t ub = static_cast<uint32_t>(b), inv = 255u - ub;
  const uint32_t r = (ub * ((colour >> 16) & 255u) + inv * ((old >> 16) & 255u)) / 255u;
  const uint32_t g = (ub * ((colour >> 8) & 255u) + inv * ((old >> 8) & 255u)) / 255u;
  const uint32_t bl = (ub * (colour & 255u) + inv * (old & 255u)) / 255u;
  return 0xFF000000u | (r << 16) | (g << 8) | bl;
}

void PAGE_BLENDPIXEL(int64_t x, int64_t y, uint32_t colour, int64_t opacity) {
  if (!PAGE_ISOPEN() || opacity <= 0 || !inClip(x, y)) return;
  settleRow(y);
  uint32_t& px = PAGE_BUFFERS[PAGE_WORK][static_cast<size_t>(y * PAGE_WIDTH + x)];
  px = opacity >= 255 ? colour : blend(colour, px, opacity);
}

bool PAGE_ALPHAPOINTS(const BACKENDALPHAPOINT* points, int64_t n) {
  if (!PAGE_ISOPEN() || PAGE_DEPTH != 32 || n < 0 || (n > 0 && !points)) return false;
  uint32_t* base = PAGE_BUFFERS[PAGE_WORK].get();
  for (int64_t i = 0; i < n; ++i) {
    const BACKENDALPHAPOINT& p = points[i];
    if (!inClip(p.X, p.Y)) continue;
    const int64_t b = PAGE_WEIGHTOPACITY(p.WEIGHT);
    if (b <= 0) continue;
    settleRow(p.Y);
    uint32_t& px = base[static_cast<int64_t>(p.Y) * PAGE_WIDTH + p.X];
    px = b >= 255 ? p.COLOUR : blend(p.COLOUR, px, b);
  }
  return true;
}
