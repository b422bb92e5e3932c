// Drawing primitives on the logical canvas: points, lines, boxes, rounded
// boxes, circles, curves, thick and translucent lines and boxes, the clip
// stack that confines them, colour mapping for the screen's depth, and the
// queue of batched alpha points the text drawing fills.
//
// Coordinates are logical pixels; each primitive maps them with the block rule
// of display.h. Nothing here fails visibly: a primitive with nothing to draw
// draws nothing. Colours are 0xAARRGGBB words; only the alpha operations
// blend, by their own 0..255 argument.
#pragma once
#include <cstdint>

// One batched alpha point, in physical pixels; WEIGHT is a stored opacity as
// BACKEND_GFX3ALPHA makes it.
struct BACKENDALPHAPOINT {
  int32_t X;
  int32_t Y;
  uint32_t COLOUR;
  uint32_t WEIGHT;
};
static_assert(sizeof(BACKENDALPHAPOINT) == 16, "an alpha point is 16 bytes");

// The clip stack: inclusive logical rectangles, entries 0..127.
constexpr int64_t BACKEND_CLIPCAPACITY = 128;
extern int64_t BACKEND_CLIPX1[BACKEND_CLIPCAPACITY], BACKEND_CLIPY1[BACKEND_CLIPCAPACITY];
extern int64_t BACKEND_CLIPX2[BACKEND_CLIPCAPACITY], BACKEND_CLIPY2[BACKEND_CLIPCAPACITY];
extern int64_t BACKEND_CLIPDEPTH;          // 0..128
extern int64_t BACKEND_CLIPOVERFLOWDEPTH;  // pushes refused while the stack was full

// The pending point queue.
constexpr int64_t BACKEND_GFX3POINTCAPACITY = 16384;
extern BACKENDALPHAPOINT BACKEND_GFX3PENDINGPOINTS[BACKEND_GFX3POINTCAPACITY];
extern int64_t BACKEND_GFX3PENDINGPOINTCOUNT;

void BACKEND_CLEAR(uint32_t colour);
// Fills the room a window larger than the canvas shows around it (nothing
// when the canvas fills the window); the canvas itself is left as it is.
void BACKEND_FILLBANDS(uint32_t colour);
void BACKEND_PSET(int64_t x, int64_t y, uint32_t colour);
void BACKEND_PSETALPHA(int64_t x, int64_t y, uint32_t colour, int64_t alpha);
// n single pixels (a burst's particles), in order, each exactly as
// BACKEND_PSET draws it; on a screen whose pixels are the canvas's own (no
// scaling) with no draw recording they go straight to the page.
struct BACKENDPIXEL {
  int64_t X, Y;
  uint32_t COLOUR;
};
void BACKEND_PSETS(const BACKENDPIXEL* pixels, int64_t n);
void BACKEND_LINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour);
void BACKEND_LINEEX(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, int64_t thickness, int64_t alpha);
void BACKEND_DRAWLINEALPHA(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, int64_t alpha);
void BACKEND_RECT(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour, bool filled);
void BACKEND_RECTEX(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour, bool filled,
                    int64_t thickness, int64_t alpha);
void BACKEND_ROUNDRECT(int64_t x, int64_t y, int64_t width, int64_t height, int64_t radius, uint32_t colour,
                       bool filled);
void BACKEND_CIRCLE(int64_t x, int64_t y, int64_t radius, uint32_t colour, bool filled);
void BACKEND_CURVE(int64_t x0, int64_t y0, int64_t cx, int64_t cy, int64_t x1, int64_t y1, uint32_t colour);

void BACKEND_SETCLIP(int64_t x, int64_t y, int64_t width, int64_t height);
void BACKEND_RESETCLIP();
void BACKEND_GETCLIP(int64_t* x, int64_t* y, int64_t* width, int64_t* height);

// The colour (or palette index) for the screen's depth, after high contrast.
uint32_t MAPCOLOR(uint32_t colour);
uint32_t BACKEND_NAVIGATIONCOLOR(uint32_t colour);

// Mapped building blocks; the colour is already mapped.
void BACKEND_NAVIGATIONFILL(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t mapped);
void BACKEND_NAVIGATIONPLOTPIXEL(int64_t x, int64_t y, uint32_t mapped);
void BACKEND_NAVIGATIONLINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t mapped);
void BACKEND_NAVIGATIONCIRCLE(int64_t x, int64_t y, int64_t radius, uint32_t mapped, bool filled);

// Stored weight of an alpha: 0 below 1, alpha + 1 for 1..254, 255 above.
uint32_t BACKEND_GFX3ALPHA(int64_t alpha);
void BACKEND_GFX3QUEUEPIXEL(int64_t x, int64_t y, uint32_t colour, int64_t alpha);
// Appends n points whose WEIGHT fields hold a 0..255 alpha; false when n < 0,
// the array is missing, or no 32-bit draw batch is open.
[[nodiscard]] bool BACKEND_GFX3QUEUEPOINTS(const BACKENDALPHAPOINT* points, int64_t n);
void BACKEND_GFX3FLUSHPENDINGPOINTS();
void BACKEND_GFX3DRAWPENDINGFALLBACK(const BACKENDALPHAPOINT& point);
