// The pages: our own CPU frame buffers, one 32-bit word per physical pixel,
// and the physical-pixel drawing the logical primitives end in. At 16 and 32
// bits a word is an ARGB colour; at 1, 4 and 8 bits it is a palette index that
// presentation turns into a colour. Every write honours the physical clip
// rectangle; every procedure does nothing when no page is open (display mode
// -1 or before the first screen). Internal to src/platform.
#pragma once
#include <cstdint>

#include "platform/draw.h"

// Opens two (or one) pages of width x height at the depth, both cleared to 0;
// false when the size is not positive or above 32767 a side or 67,108,864
// pixels, and the old pages then stay.
[[nodiscard]] bool PAGE_OPEN(int64_t width, int64_t height, int64_t depth, int64_t pages);
void PAGE_CLOSE();
// True while pages exist.
[[nodiscard]] bool PAGE_ISOPEN();
// Width, height and depth of the pages; all 0 when none are open.
void PAGE_INFO(int64_t* width, int64_t* height, int64_t* depth);
// Gives the pages a new size (the user resized the window); contents are
// cleared, the clip becomes the whole page. False (nothing changes) when the
// size is refused.
[[nodiscard]] bool PAGE_RESIZE(int64_t width, int64_t height);
// Chooses the page that is drawn and the page that is shown (0 or 1).
void PAGE_SELECT(int64_t work, int64_t visible);
// The drawn page's words (row stride = width); null when none.
uint32_t* PAGE_WORKPIXELS();
// The shown page's words.
const uint32_t* PAGE_VISIBLEPIXELS();

// Physical clip rectangle, inclusive, cut to the page.
void PAGE_SETCLIP(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
void PAGE_RESETCLIP();
void PAGE_GETCLIP(int64_t* x1, int64_t* y1, int64_t* x2, int64_t* y2);

// Filled box over the inclusive physical block. A box over the whole work
// page is held back and written row by row as the rows are next drawn on or
// read, or where a later fill does not cover it (see displaypage.cpp): the
// words every procedure reads or hands out are the same either way. False
// writes every box at once (the tests compare the two).
extern bool PAGE_HOLDCLEARS;
void PAGE_FILLBOX(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t word);
// One-pixel line between two real-valued physical points: each end point is
// the pixel that contains it (floor of each coordinate), joined by Bresenham.
void PAGE_LINE(double x1, double y1, double x2, double y2, uint32_t word);
// Whole ellipse around a real-valued centre: the centre pixel is the one that
// contains it, the radii are rounded (ties to even); filled, every pixel whose
// row span lies inside; outline, the pixels of that disc with a 4-neighbour
// outside it.
void PAGE_ELLIPSE(double cx, double cy, double rx, double ry, uint32_t word, bool filled);
// Word of one drawn-page pixel, 0 outside the page.
uint32_t PAGE_GETPIXEL(int64_t x, int64_t y);
void PAGE_SETPIXEL(int64_t x, int64_t y, uint32_t word);
// Opacity of a stored weight: weight - 1 up to 254, 255 beyond.
int64_t PAGE_WEIGHTOPACITY(uint32_t weight);
// Blends one colour over the pixel by a 0..255 opacity (255 replaces).
void PAGE_BLENDPIXEL(int64_t x, int64_t y, uint32_t colour, int64_t opacity);
// The batched alpha-point draw: every point blended by the opacity of its
// weight, in order, inside the clip. Refused (false, nothing drawn) unless a
// 32-bit page is open or when n is negative.
[[nodiscard]] bool PAGE_ALPHAPOINTS(const BACKENDALPHAPOINT* points, int64_t n);
