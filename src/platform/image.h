// Image buffers: pixel rectangles kept apart from the screen, made empty or
// loaded from a BMP or PNG file, filled from the screen, and drawn onto the
// page at a logical position. When the view is not the size of the canvas a
// drawn image is scaled to the physical view (nearest pixel), so that a
// picture made for logical pixels covers exactly the physical block of its
// logical rectangle and lines up with boxes drawn at the same coordinates.
//
// An image holds rows top to bottom, each PITCH bytes long (a multiple of 4).
// Its pixel size follows the depth it was made with: 32 bits are 0xAARRGGBB
// words, 24 bits are blue, green, red bytes, 16 bits are 5-6-5 words and 8 bits
// or less one palette index a byte. Files always load as 32-bit pixels.
//
// GPU surfaces are not provided: this back end draws everything on its own
// pages, so a surface is never created and every surface operation refuses.
//
// Every refusal is silent: creation answers none, drawing draws nothing,
// loading answers an error number (below), capture and surface operations
// answer false.
#pragma once
#include <cstdint>

// An image buffer; only the procedures here make and free one.
struct BACKENDIMAGE;
// A GPU surface; none is ever made.
struct BACKENDGPUSURFACE;

// What an image is, as the drawing and decoding code reads it.
struct BACKENDIMAGEINFO {
  int64_t WIDTH, HEIGHT;   // pixels
  int64_t DEPTH;           // bits, as created
  int64_t BYTESPERPIXEL;   // 1, 2, 3 or 4
  int64_t PITCH;           // bytes per row
  uint8_t* PIXELS;         // first byte of the top row
  int64_t SIZE;            // bytes of pixel memory (PITCH x HEIGHT)
};

// The errors of the image-file loader; BACKEND_LOADIMAGEFILE answers one of
// these (or 0 when the image was loaded).
enum : int64_t {
  IMAGELOAD_OK = 0,
  IMAGELOAD_REFUSED = 1,     // no image given, an empty path, or no temporary screen
  IMAGELOAD_UNREADABLE = 2,  // the file could not be opened or read
  IMAGELOAD_TOOLARGE = 3,    // the file exceeds 32 MiB or a side exceeds 4,096 pixels
  IMAGELOAD_UNKNOWN = 4,     // neither a BMP nor a PNG file
  IMAGELOAD_DAMAGED = 5,     // the decoder refused the file's contents
  IMAGELOAD_SIZEMISMATCH = 6,// the picture is not the size of the image it was to fill
  IMAGELOAD_FORMAT = 7,      // the image to fill does not hold 32-bit pixels
};

// Limits of the loader: file bytes and pixels a side.
constexpr int64_t IMAGELOAD_MAXBYTES = 33554432;
constexpr int64_t IMAGELOAD_MAXSIDE = 4096;

// The image query: 0 and the image's description, or 1 (info untouched)
// when no image is given.
[[nodiscard]] int64_t IMAGE_QUERY(const BACKENDIMAGE* image, BACKENDIMAGEINFO* info);

// A new image of width x height at the depth (1..32 bits), every pixel the
// fill colour; none when a size or the depth is out of range (a side above
// 32,767, more than 67,108,864 pixels, a depth above 32) or, in display mode
// -1, when the temporary image screen cannot be opened.
BACKENDIMAGE* BACKEND_CREATEIMAGE(int64_t width, int64_t height, uint32_t fill, int64_t depth);
// A new 32-bit image of width x height, refused as BACKEND_CREATEIMAGE
// refuses one, whose pixels are left as the memory held them: only for a
// caller that writes every pixel before the image is queried for anything
// but its pixels' address, read or drawn, and destroys it on any failure.
BACKENDIMAGE* BACKEND_CREATEUNFILLEDIMAGE(int64_t width, int64_t height);
// The same, but a large image's memory is not made present as it is taken:
// its pages (huge ones where the system has them) come in as the first
// writes reach them, for a caller that writes the picture over several
// frames and so spreads what they cost.
BACKENDIMAGE* BACKEND_CREATEUNTOUCHEDIMAGE(int64_t width, int64_t height);
// The memory of an untouched image's first `rows` rows made present now, on
// to the end of the huge page the last of them ends in (which its first
// write would fault in whole), so that a caller writing the picture over
// several frames meets what its memory costs at a moment it chooses and can
// time, not inside the writing. Pixels already written keep their values.
// The rows whose memory is now present (all of them for an image made
// present at its creation, and where the system declines: their pages come
// in as they are written); with no rows asked for, those present already.
int64_t BACKEND_PRESENTIMAGEROWS(BACKENDIMAGE* image, int64_t rows);
void BACKEND_DESTROYIMAGE(BACKENDIMAGE* image);
// Loads a BMP or PNG file into the image, which must already have the
// picture's size and 32-bit pixels; on any error the image is unchanged.
[[nodiscard]] int64_t BACKEND_LOADIMAGEFILE(const char* path, BACKENDIMAGE* image);
// A PNG file's bytes decoded into an image a few rows at a time, so that a
// caller with a frame's budget can spread a large picture over frames. The
// begin answers IMAGELOAD_OK with the reader and the picture's size, or the
// error BACKEND_LOADIMAGEFILE gives for the same bytes at their header; the
// bytes stay with the caller until the reader ends. Each continue decodes
// at least one row into the image (32-bit, the picture's size), until
// `seconds` have passed since the clock reading `start` or the picture is
// done (`finished` -1); the rows come out as BACKEND_LOADIMAGEFILE gives
// them, and every pixel is written by the time it is done. An error
// (IMAGELOAD_DAMAGED, or IMAGELOAD_SIZEMISMATCH or IMAGELOAD_FORMAT for an
// image that does not fit) leaves the reader only to end.
struct BACKENDPNGREAD;
[[nodiscard]] int64_t BACKEND_BEGINPNGREAD(const uint8_t* bytes, int64_t count, BACKENDPNGREAD** reader,
                                           int64_t* width, int64_t* height);
[[nodiscard]] int64_t BACKEND_CONTINUEPNGREAD(BACKENDPNGREAD* reader, BACKENDIMAGE* image, double start,
                                              double seconds, int64_t* finished);
void BACKEND_ENDPNGREAD(BACKENDPNGREAD* reader);
// Copies the physical screen rectangle (x, y)-(x + width - 1, y + height - 1)
// of the work page into the image's top-left corner. The rectangle is
// checked against the logical drawing area (BACKEND_GETSIZE).
[[nodiscard]] bool BACKEND_CAPTUREIMAGE(int64_t x, int64_t y, int64_t width, int64_t height, BACKENDIMAGE* image);
// Draws the image with its top-left corner at the logical point: opaque, or
// with its per-pixel alpha, through BACKEND_BLENDIMAGEPIXEL when `custom` is
// also set on a 32-bit screen. Clipped by the current clip rectangle.
void BACKEND_DRAWIMAGE(int64_t x, int64_t y, BACKENDIMAGE* image, bool alpha, bool custom);
// The image to draw at the logical point and its physical position: the image
// itself at one-to-one scale, else a new scaled copy the caller destroys, or
// none when nothing is to be drawn.
BACKENDIMAGE* BACKEND_NAVIGATIONIMAGE(BACKENDIMAGE* image, int64_t x, int64_t y, int64_t* physicalx,
                                      int64_t* physicaly);
// The blend of the custom blit: every byte, alpha included, by the source's
// alpha a: (s x (a + 1) + d x (255 - a)) div 256; a = 0 keeps the destination,
// a = 255 takes the source.
uint32_t BACKEND_BLENDIMAGEPIXEL(uint32_t source, uint32_t destination, void* user);
// In display mode -1 there are no pages; these open and close the one-page
// screen without a window that image work borrows. Elsewhere they do nothing
// (the first answers true).
[[nodiscard]] bool BACKEND_BEGINTEMPORARYIMAGEMODE();
void BACKEND_ENDTEMPORARYIMAGEMODE();

// Accelerated paths this back end does not provide: always 0, and the caller
// draws by its own means.
int64_t BACKEND_DRAWHORIZONTALSPANS(const void* buffer, int64_t a, int64_t b, int64_t c);
int64_t BACKEND_DRAWALPHAMASK(const void* buffer, int64_t a, int64_t b, int64_t c);
int64_t BACKEND_DRAWIMAGESCALED(const void* buffer, int64_t a, int64_t b, int64_t c);

// GPU surfaces (physical coordinates). Creation answers none; the draws
// check their arguments and then answer false, as no surface exists.
BACKENDGPUSURFACE* BACKEND_CREATEGPUSURFACE(int64_t width, int64_t height, int64_t depth);
void BACKEND_DESTROYGPUSURFACE(BACKENDGPUSURFACE* surface);
[[nodiscard]] bool BACKEND_DRAWGPUSURFACE(BACKENDGPUSURFACE* surface, int64_t x, int64_t y, int64_t width, int64_t height);
[[nodiscard]] bool BACKEND_DRAWGPUSURFACERECT(BACKENDGPUSURFACE* surface, int64_t sx, int64_t sy, int64_t width, int64_t height,
                                int64_t dx, int64_t dy);
[[nodiscard]] bool BACKEND_DRAWGPUSURFACESCALED(BACKENDGPUSURFACE* surface, int64_t swidth, int64_t sheight, int64_t dx, int64_t dy,
                                  int64_t dwidth, int64_t dheight);
[[nodiscard]] bool BACKEND_DRAWGPUSURFACERECTSCALED(BACKENDGPUSURFACE* surface, int64_t sx, int64_t sy, int64_t width,
                                      int64_t height, int64_t dx, int64_t dy);
[[nodiscard]] bool BACKEND_CAPTUREGPUSURFACE(BACKENDGPUSURFACE* surface, int64_t a, int64_t b, int64_t c);
[[nodiscard]] bool BACKEND_CAPTUREGPUSURFACEAT(BACKENDGPUSURFACE* surface, int64_t a, int64_t b, int64_t c);
