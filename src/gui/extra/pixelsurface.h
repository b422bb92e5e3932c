// The pixel surface: a software buffer of at most 2048 x 2048 (and at most
// 4,194,304) 32-bit ARGB pixels, each with its own painted byte, painted
// with points, clipped lines, 16-bit dashed lines and boxes, circles and
// ellipses or arcs, and shown on the screen with only its painted pixels,
// one back-end call per run of equal colour. Colours are stored as given.
//
// A surface is a plain record owned by whoever embeds it (the picture box
// keeps one); all-zero is an empty surface, and the owner calls
// PIXELSURFACE_RELEASE before discarding it. Both buffers come from
// GUI_ALLOCATE. Pixels outside the surface are skipped silently and the
// drawing still succeeds; every drawing procedure but PIXELSURFACE_SETPIXEL
// fails on an empty surface. A refused size or a failed allocation keeps
// the previous buffers, size and pixels.
//
// Two roundings are used and never mixed: the line clipper rounds its end
// points to the nearest integer with ties to even; the ellipse code rounds
// half away from zero.
#pragma once
#include <cstdint>

constexpr int64_t PIXELSURFACE_MAXSIDE = 2048;
constexpr int64_t PIXELSURFACE_MAXPIXELS = 4194304;
constexpr int64_t PIXELSURFACE_MAXRADIUS = 65536;
constexpr int64_t PIXELSURFACE_MAXSAMPLES = 750000;

struct PIXELSURFACE {
  uint32_t* PIXELS;  // WIDTH x HEIGHT colours, row-major
  uint8_t* PAINTED;  // WIDTH x HEIGHT bytes, 1 once drawn
  int64_t WIDTH;
  int64_t HEIGHT;
};

[[nodiscard]] bool PIXELSURFACE_ISVALIDSIZE(int64_t width, int64_t height);
// True when the surface has the size afterwards; 0 for either side empties
// it. Overlapping top-left pixels are kept; new ones are unpainted colour 0.
[[nodiscard]] bool PIXELSURFACE_RESIZE(PIXELSURFACE& s, int64_t width, int64_t height);
void PIXELSURFACE_RELEASE(PIXELSURFACE& s);
// Every pixel unpainted; the colours stay.
void PIXELSURFACE_CLEAR(PIXELSURFACE& s);

[[nodiscard]] bool PIXELSURFACE_SETPIXEL(PIXELSURFACE& s, int64_t x, int64_t y, uint32_t colour);
[[nodiscard]] bool PIXELSURFACE_READPIXEL(const PIXELSURFACE& s, int64_t x, int64_t y, uint32_t* colour, bool* painted);
[[nodiscard]] bool PIXELSURFACE_DRAWLINE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour);
// A 16-bit dash pattern, the most significant bit first; a line clipped at
// its start keeps the phase of the whole line.
[[nodiscard]] bool PIXELSURFACE_DRAWSTYLEDLINE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                                 int64_t style);
// Corners in any order, both inclusive.
[[nodiscard]] bool PIXELSURFACE_DRAWRECTANGLE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                                bool filled);
[[nodiscard]] bool PIXELSURFACE_DRAWSTYLEDRECTANGLE(PIXELSURFACE& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                      uint32_t colour, bool filled, int64_t style);
// Radius 0..65,536; never filled.
[[nodiscard]] bool PIXELSURFACE_DRAWCIRCLE(PIXELSURFACE& s, int64_t cx, int64_t cy, int64_t radius, uint32_t colour);
// Angles in radians, 0 at the right, counter-clockwise on the screen. The
// whole ellipse is start exactly 0 and end exactly 6.283185307179586; any
// other pair is an arc (the fill flag is then not used), and a negative
// angle adds a line from the centre to its end of the arc.
[[nodiscard]] bool PIXELSURFACE_DRAWELLIPSE(PIXELSURFACE& s, int64_t cx, int64_t cy, int64_t radius, double aspect, double start,
                              double end, bool filled, uint32_t colour);
// Draws the painted pixels with the top-left pixel at the screen position,
// inside the current clip.
void PIXELSURFACE_RENDER(const PIXELSURFACE& s, int64_t x, int64_t y);

// The clipper, for its property test: the segment cut to 0..WIDTH-1 x
// 0..HEIGHT-1 on doubles; false when nothing of it remains.
[[nodiscard]] bool PIXELSURFACE_CLIPLINE(const PIXELSURFACE& s, double& x1, double& y1, double& x2, double& y2);
