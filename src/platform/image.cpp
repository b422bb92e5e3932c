// Image buffers, their blits onto the page, the scaled copy for views that
// are not the canvas's size, the temporary image screen of display mode -1
// and the refused GPU surfaces (see image.h).
//
// The blits write the drawn page at physical positions through the physical
// clip; queued alpha points are flushed first so that an image lands on top
// of the text drawn before it.
#include "platform/image.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/imagefile.h"
#include "platform/memory.h"

// The standard allocator, but a word made without a value is left as the
// memory held it: a vector resized without a value takes its memory and
// writes nothing (the unfilled image of a decoder that writes every pixel).
template <typename T>
struct WordAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = WordAllocator<U>;
  };
  WordAllocator() = default;
  template <typename U>
  WordAllocator(const WordAllocator<U>&) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

struct BACKENDIMAGE {
  int64_t WIDTH, HEIGHT, DEPTH, BYTESPERPIXEL, PITCH;
  // Whole words, so that 32-bit rows are aligned; PITCH x HEIGHT bytes.
  std::vector<uint32_t, WordAllocator<uint32_t>> WORDS;
  size_t PRESENTBYTES;  // the leading bytes of WORDS known to be present
};

static constexpr int64_t IMAGE_MAXSIDE = 32767, IMAGE_MAXPIXELS = 67108864;
static constexpr uintptr_t SMALLPAGEBYTES = uintptr_t{1} << 12;
static constexpr int64_t IMAGE_MAXSCALEDPIXELS = 8388608;
// Logical positions beyond this are off every canvas; it keeps the scaling
// arithmetic below far from overflow.
static constexpr int64_t IMAGE_MAXPOSITION = int64_t{1} << 31;

// Whether the pages are the temporary image screen (display mode -1 only).
static bool IMAGE_TEMPORARYSCREEN = false;

// Source column and row of every destination pixel of the last scaled copy;
// they change only when the position, the image size or the view does, so a
// full-canvas picture drawn every frame computes them once.
struct SCALEMAP {
  int64_t AT = 0, LENGTH = 0, VIEW = 0, LOGICAL = 0, OFFSET = 0, FIRST = 0, COUNT = -1;
  std::vector<int32_t> SOURCE;
};
static SCALEMAP IMAGE_COLUMNS, IMAGE_ROWS;

static uint32_t readPixel(const uint8_t* p, int64_t bytes) {
  switch (bytes) {
    case 4: {
      uint32_t w = 0;
      std::memcpy(&w, p, 4);
      return w;
    }
    case 3:
      return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case 2: {
      const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
      const uint32_t r = (v >> 11) & 31u, g = (v >> 5) & 63u, b = v & 31u;
      return 0xFF000000u | ((r * 255u + 15u) / 31u) << 16 | ((g * 255u + 31u) / 63u) << 8 | (b * 255u + 15u) / 31u;
    }
    default:
      return p[0];
  }
}

static void writePixel(uint8_t* p, int64_t bytes, uint32_t word) {
  switch (bytes) {
    case 4:
      std::memcpy(p, &word, 4);
      return;
    case 3:
      p[0] = static_cast<uint8_t>(word);
      p[1] = static_cast<uint8_t>(word >> 8);
      p[2] = static_cast<uint8_t>(word >> 16);
      return;
    case 2: {
      const uint32_t v = ((word >> 19) & 31u) << 11 | ((word >> 10) & 63u) << 5 | ((word >> 3) & 31u);
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      return;
    }
    default:
      p[0] = static_cast<uint8_t>(word);
  }
}

static uint8_t* rowOf(BACKENDIMAGE* image, int64_t y) {
  return reinterpret_cast<uint8_t*>(image->WORDS.data()) + y * image->PITCH;
}

// A new image whose words all hold `word` (0 unless asked: a 32-bit image is
// filled with its colour as its memory is taken, in one pass), or, when not
// `filled`, whatever the memory held; none when the size or depth is refused
// or memory runs out. Without `present` a large picture's pages come in as
// they are first written.
static BACKENDIMAGE* newImage(int64_t width, int64_t height, int64_t depth, uint32_t word = 0, bool filled = true,
                              bool present = true) {
  if (width < 1 || height < 1 || depth < 1 || depth > 32) return nullptr;
  if (width > IMAGE_MAXSIDE || height > IMAGE_MAXSIDE || width * height > IMAGE_MAXPIXELS) return nullptr;
  BACKENDIMAGE* image = new (std::nothrow) BACKENDIMAGE{};
  if (!image) return nullptr;
  image->WIDTH = width;
  image->HEIGHT = height;
  image->DEPTH = depth;
  image->BYTESPERPIXEL = (depth + 7) / 8;
  image->PITCH = (width * image->BYTESPERPIXEL + 3) / 4 * 4;
  const size_t words = static_cast<size_t>(image->PITCH / 4 * height);
  try {
    image->WORDS.resize(words);
  } catch (const std::bad_alloc&) {
    delete image;
    return nullptr;
  }
  // A large picture's memory is asked for in huge pages before its first
  // word is written: one fault takes 2 MiB instead of 4 KiB, which for a
  // decoded photo is most of the time its memory costs. Every page of it is
  // then made present in one call rather than fault by fault as the first
  // writes reach it (the fill, or the decoder that writes every pixel):
  // the pages hold zeros either way, and where the call is refused they
  // fault in as before.
  const size_t bytes = words * sizeof(uint32_t);
  // A small picture's few pages come in at once as they are written.
  image->PRESENTBYTES = present || bytes < MEMORY_HUGEPAGEBYTES ? bytes : 0;
  if (bytes >= MEMORY_HUGEPAGEBYTES) {
    MEMORY_ADVISEHUGEPAGES(image->WORDS.data(), bytes);
#if defined(MADV_POPULATE_WRITE)
    const uintptr_t first = reinterpret_cast<uintptr_t>(image->WORDS.data());
    const uintptr_t page = first & ~(SMALLPAGEBYTES - 1);
    if (present) (void)madvise(reinterpret_cast<void*>(page), first + bytes - page, MADV_POPULATE_WRITE);
#endif
  }
  if (filled) std::fill(image->WORDS.begin(), image->WORDS.end(), word);
  return image;
}

int64_t IMAGE_QUERY(const BACKENDIMAGE* image, BACKENDIMAGEINFO* info) {
  if (!image || !info) return 1;
  info->WIDTH = image->WIDTH;
  info->HEIGHT = image->HEIGHT;
  info->DEPTH = image->DEPTH;
  info->BYTESPERPIXEL = image->BYTESPERPIXEL;
  info->PITCH = image->PITCH;
  info->PIXELS = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(image->WORDS.data()));
  info->SIZE = image->PITCH * image->HEIGHT;
  return 0;
}

bool BACKEND_BEGINTEMPORARYIMAGEMODE() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYNOSCREEN) return true;
  if (IMAGE_TEMPORARYSCREEN) return true;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  const int64_t w = std::max<int64_t>(BACKEND_REQUESTEDWIDTH, 1), h = std::max<int64_t>(BACKEND_REQUESTEDHEIGHT, 1);
  IMAGE_TEMPORARYSCREEN = PAGE_OPEN(w, h, 32, 1);
  return IMAGE_TEMPORARYSCREEN;
}

void BACKEND_ENDTEMPORARYIMAGEMODE() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYNOSCREEN || !IMAGE_TEMPORARYSCREEN) return;
  PAGE_CLOSE();
  IMAGE_TEMPORARYSCREEN = false;
  BACKEND_FRAMEVIEWPORTVALID = 0;
  BACKEND_DOUBLEBUFFERACTIVE = 0;
  BACKEND_GFXWORKPAGE = BACKEND_GFXVISIBLEPAGE = 0;
}

BACKENDIMAGE* BACKEND_CREATEIMAGE(int64_t width, int64_t height, uint32_t fill, int64_t depth) {
  if (width < 1 || height < 1 || depth < 1) return nullptr;
  if (!BACKEND_BEGINTEMPORARYIMAGEMODE()) return nullptr;
  // At 4 bytes a pixel the pitch is 4 x width, so every word is a pixel and
  // the colour goes in with the memory; other depths are written pixel by
  // pixel over the zeroed rows.
  const bool wordPixels = (depth + 7) / 8 == 4;
  BACKENDIMAGE* image = newImage(width, height, depth, wordPixels ? fill : 0);
  if (image && !wordPixels) {
    for (int64_t y = 0; y < height; ++y) {
      uint8_t* row = rowOf(image, y);
      for (int64_t x = 0; x < width; ++x) writePixel(row + x * image->BYTESPERPIXEL, image->BYTESPERPIXEL, fill);
    }
  }
  BACKEND_ENDTEMPORARYIMAGEMODE();
  return image;
}

static BACKENDIMAGE* unfilledImage(int64_t width, int64_t height, bool present) {
  if (width < 1 || height < 1) return nullptr;
  if (!BACKEND_BEGINTEMPORARYIMAGEMODE()) return nullptr;
  BACKENDIMAGE* image = newImage(width, height, 32, 0, false, present);
  BACKEND_ENDTEMPORARYIMAGEMODE();
  return image;
}

BACKENDIMAGE* BACKEND_CREATEUNFILLEDIMAGE(int64_t width, int64_t height) { return unfilledImage(width, height, true); }

BACKENDIMAGE* BACKEND_CREATEUNTOUCHEDIMAGE(int64_t width, int64_t height) {
  return unfilledImage(width, height, false);
}

int64_t BACKEND_PRESENTIMAGEROWS(BACKENDIMAGE* image, int64_t rows) {
  if (!image) return 0;
  if (rows > image->HEIGHT) rows = image->HEIGHT;
  const size_t bytes = image->WORDS.size() * sizeof(uint32_t);
  const size_t wanted = rows < 1 ? 0 : std::min(bytes, static_cast<size_t>(rows * image->PITCH));
  if (wanted > image->PRESENTBYTES) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(image->WORDS.data());
    const uintptr_t end =
        std::min(first + bytes, (first + wanted + MEMORY_HUGEPAGEBYTES - 1) & ~uintptr_t{MEMORY_HUGEPAGEBYTES - 1});
#if defined(MADV_POPULATE_WRITE)
    const uintptr_t from = (first + image->PRESENTBYTES) & ~(SMALLPAGEBYTES - 1);
    (void)madvise(reinterpret_cast<void*>(from), end - from, MADV_POPULATE_WRITE);
#endif
    image->PRESENTBYTES = end - first;
  }
  return std::min<int64_t>(image->HEIGHT, static_cast<int64_t>(image->PRESENTBYTES) / image->PITCH);
}

void BACKEND_DESTROYIMAGE(BACKENDIMAGE* image) { delete image; }

// Decodes into a buffer of its own and copies only a picture that fits the
// image exactly, so that a refused file leaves every pixel as it was.
static int64_t loadInto(const char* path, BACKENDIMAGE* image) {
  if (image->BYTESPERPIXEL != 4) return IMAGELOAD_FORMAT;
  int64_t w = 0, h = 0;
  std::vector<uint32_t> pixels;
  const int64_t error = IMAGEFILE_DECODE(path, &w, &h, pixels);
  if (error != IMAGELOAD_OK) return error;
  if (w != image->WIDTH || h != image->HEIGHT) return IMAGELOAD_SIZEMISMATCH;
  for (int64_t y = 0; y < h; ++y) std::memcpy(rowOf(image, y), pixels.data() + y * w, static_cast<size_t>(w) * 4);
  return IMAGELOAD_OK;
}

int64_t BACKEND_LOADIMAGEFILE(const char* path, BACKENDIMAGE* image) {
  if (!image || !path) return IMAGELOAD_REFUSED;
  const char* p = path;
  while (*p == ' ') ++p;
  if (*p == '\0') return IMAGELOAD_REFUSED;
  if (!BACKEND_BEGINTEMPORARYIMAGEMODE()) return IMAGELOAD_REFUSED;
  const int64_t error = loadInto(path, image);
  BACKEND_ENDTEMPORARYIMAGEMODE();
  return error;
}

int64_t BACKEND_BEGINPNGREAD(const uint8_t* bytes, int64_t count, BACKENDPNGREAD** reader, int64_t* width,
                             int64_t* height) {
  if (!bytes || !reader || !width || !height || count < 1) return IMAGELOAD_REFUSED;
  *reader = nullptr;
  return IMAGEFILE_BEGINPNG(bytes, static_cast<size_t>(count), reader, width, height);
}

int64_t BACKEND_CONTINUEPNGREAD(BACKENDPNGREAD* reader, BACKENDIMAGE* image, double start, double seconds,
                                int64_t* finished) {
  if (!reader || !image || !finished) return IMAGELOAD_REFUSED;
  *finished = 0;
  if (image->BYTESPERPIXEL != 4) return IMAGELOAD_FORMAT;
  int64_t w = 0, h = 0;
  if (!IMAGEFILE_PNGSIZE(reader, &w, &h) || w != image->WIDTH || h != image->HEIGHT) return IMAGELOAD_SIZEMISMATCH;
  return IMAGEFILE_CONTINUEPNG(reader, rowOf(image, 0), image->PITCH, start, seconds, finished);
}

void BACKEND_ENDPNGREAD(BACKENDPNGREAD* reader) { IMAGEFILE_ENDPNG(reader); }

bool BACKEND_CAPTUREIMAGE(int64_t x, int64_t y, int64_t width, int64_t height, BACKENDIMAGE* image) {
  if (!image || width < 1 || height < 1) return false;
  int64_t areaw = 0, areah = 0;
  BACKEND_GETSIZE(&areaw, &areah);
  if (x < 0 || y < 0 || width > areaw || height > areah || x > areaw - width || y > areah - height) return false;
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  BACKENDIMAGEINFO info{};
  if (IMAGE_QUERY(image, &info) != 0 || info.WIDTH < width || info.HEIGHT < height) return false;
  if (info.BYTESPERPIXEL != (BACKEND_GETCOLORDEPTH() + 7) / 8) return false;
  const uint32_t* page = PAGE_WORKPIXELS();
  int64_t pw = 0, ph = 0;
  PAGE_INFO(&pw, &ph, nullptr);
  if (!page) return false;
  // The rectangle was checked against the logical area but is read as
  // physical pixels; any part of it beyond a smaller page reads as 0.
  for (int64_t r = 0; r < height; ++r) {
    uint8_t* out = rowOf(image, r);
    const int64_t sy = y + r;
    for (int64_t c = 0; c < width; ++c) {
      const int64_t sx = x + c;
      const uint32_t word = (sy < ph && sx < pw) ? page[sy * pw + sx] : 0u;
      writePixel(out + c * info.BYTESPERPIXEL, info.BYTESPERPIXEL, word);
    }
  }
  return true;
}

uint32_t BACKEND_BLENDIMAGEPIXEL(uint32_t source, uint32_t destination, void*) {
  const uint32_t a = source >> 24;
  if (a == 0) return destination;
  if (a == 255) return source;
  // Two bytes at a time, each in a 16-bit lane: a lane's sum is at most
  // 255 x (a + 1) + 255 x (255 - a) = 65,280, so no lane spills into the next
  // and the result is exactly the byte-by-byte one.
  const uint32_t sa = a + 1, da = 255 - a;
  const uint32_t blueRed = ((source & 0x00FF00FFu) * sa + (destination & 0x00FF00FFu) * da) >> 8 & 0x00FF00FFu;
  const uint32_t greenAlpha =
      (((source >> 8) & 0x00FF00FFu) * sa + ((destination >> 8) & 0x00FF00FFu) * da) & 0xFF00FF00u;
  return blueRed | greenAlpha;
}

// The per-pixel alpha blit's blend: the colour by the source's alpha, and the
// result as opaque as the two layers together.
static inline __attribute__((always_inline)) uint32_t overPixel(uint32_t source, uint32_t destination) {
  const uint32_t a = source >> 24;
  if (a == 0) return destination;
  if (a == 255) return source;
  const uint32_t inv = 255 - a;
  // The three colour bytes written out one by one: a loop over them kept the
  // shift in a register and cost the blit most of its time.
  const auto channel = [&](int shift) {
    const uint32_t s = (source >> shift) & 255u, d = (destination >> shift) & 255u;
    return ((s * a + d * inv + 127) / 255) << shift;
  };
  const uint32_t out = channel(0) | channel(8) | channel(16);
  const uint32_t da = destination >> 24;
  return out | (a + (da * inv + 127) / 255) << 24;
}

#if defined(__SSE2__)
// overPixel for four pixels at once, each byte in a 16-bit lane. The alpha
// byte follows the colour bytes' rule once the source's alpha byte reads
// 255: (255 x a + da x (255 - a) + 127) div 255 is a + (da x (255 - a) + 127)
// div 255. Alpha 0 and 255 need no case of their own, as the rule gives the
// destination and the source exactly; and a sum, at most 255 x 255 + 127,
// divides by 255 exactly as (sum x 0x8081) >> 23.
static inline __attribute__((always_inline)) void overFour(uint32_t* dst, const uint8_t* src) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i a = _mm_srli_epi32(source, 24);
  const __m128i both = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each pixel's alpha in its two 16-bit halves
  const __m128i alo = _mm_unpacklo_epi32(both, both), ahi = _mm_unpackhi_epi32(both, both);
  const __m128i opaque = _mm_or_si128(source, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m128i k255 = _mm_set1_epi16(255), k127 = _mm_set1_epi16(127);
  const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
  const auto half = [&](__m128i s, __m128i d, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, w), _mm_mullo_epi16(d, _mm_sub_epi16(k255, w))), k127);
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, magic), 7);
  };
  const __m128i lo = half(_mm_unpacklo_epi8(opaque, zero), _mm_unpacklo_epi8(destination, zero), alo);
  const __m128i hi = half(_mm_unpackhi_epi8(opaque, zero), _mm_unpackhi_epi8(destination, zero), ahi);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}
#endif

enum class BLIT { OPAQUE, ALPHA, CUSTOM };

// The graphics layer's blit of a whole image to the physical point, through
// the physical clip. Only 32-bit images carry alpha; the others are copied
// opaque whatever the mode. On an indexed screen colours become palette
// indices (an 8-bit image already holds indices).
static void blitImage(BACKENDIMAGE* image, int64_t px, int64_t py, BLIT mode) {
  uint32_t* page = PAGE_WORKPIXELS();
  if (!page) return;
  int64_t pw = 0, ph = 0, depth = 0;
  PAGE_INFO(&pw, &ph, &depth);
  int64_t cx1 = 0, cy1 = 0, cx2 = -1, cy2 = -1;
  PAGE_GETCLIP(&cx1, &cy1, &cx2, &cy2);
  const int64_t x1 = std::max(px, cx1), y1 = std::max(py, cy1);
  const int64_t x2 = std::min(px + image->WIDTH - 1, cx2), y2 = std::min(py + image->HEIGHT - 1, cy2);
  if (x2 < x1 || y2 < y1) return;
  const int64_t bytes = image->BYTESPERPIXEL;
  const bool indexed = depth <= 8 && bytes > 1;
  if (bytes != 4) mode = BLIT::OPAQUE;
  for (int64_t y = y1; y <= y2; ++y) {
    const uint8_t* src = rowOf(image, y - py) + (x1 - px) * bytes;
    uint32_t* dst = page + y * pw + x1;
    const int64_t n = x2 - x1 + 1;
    if (mode == BLIT::OPAQUE && bytes == 4 && !indexed) {
      std::memcpy(dst, src, static_cast<size_t>(n) * 4);
      continue;
    }
    // The common alpha blit of a 32-bit image onto a 32-bit page, its mode
    // and format settled once for the row rather than for every pixel.
    if (mode == BLIT::ALPHA && bytes == 4 && !indexed) {
      int64_t i = 0;
#if defined(__SSE2__)
      // Four pixels all clear leave the page as it is and four all opaque are
      // the source's words, as the rule gives them: a texture that is mostly
      // clear (the nebulae's over the map) costs a read of its words there.
      const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
      for (; i + 4 <= n; i += 4, src += 16) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i alphas = _mm_and_si128(four, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBytes)) == 0xFFFF)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
        else
          overFour(dst + i, src);
      }
#endif
      for (; i < n; ++i, src += 4) dst[i] = overPixel(readPixel(src, 4), dst[i]);
      continue;
    }
    for (int64_t i = 0; i < n; ++i, src += bytes) {
      const uint32_t word = readPixel(src, bytes);
      if (mode == BLIT::CUSTOM) {
        dst[i] = BACKEND_BLENDIMAGEPIXEL(word, dst[i], nullptr);
      } else if (mode == BLIT::OPAQUE) {
        dst[i] = indexed ? MAPCOLOR(word) : word;
      } else if (!indexed) {
        dst[i] = overPixel(word, dst[i]);
      } else if ((word >> 24) >= 128) {
        // A palette index cannot be blended: the more opaque pixels win.
        dst[i] = MAPCOLOR(word);
      }
    }
  }
}

static int64_t floorScaled(int64_t v, double scale) {
  return static_cast<int64_t>(std::floor(static_cast<double>(v) * scale));
}

// The source index (0 .. length - 1) of each of `count` physical pixels from
// `first` on, for an image `length` logical pixels long at logical `at`: the
// logical pixel whose block (the same floors the boxes use) covers it.
static const int32_t* scaleMap(SCALEMAP& map, int64_t at, int64_t length, int64_t view, int64_t logical,
                               int64_t offset, int64_t first, int64_t count) {
  if (map.AT == at && map.LENGTH == length && map.VIEW == view && map.LOGICAL == logical && map.OFFSET == offset &&
      map.FIRST == first && map.COUNT == count)
    return map.SOURCE.data();
  map.SOURCE.assign(static_cast<size_t>(count), 0);
  const double scale = static_cast<double>(view) / static_cast<double>(logical);
  const int64_t end = first + count;
  for (int64_t u = 0; u < length; ++u) {
    const int64_t lo = std::max(floorScaled(at + u, scale) + offset, first);
    const int64_t hi = std::min(floorScaled(at + u + 1, scale) + offset, end);
    for (int64_t p = lo; p < hi; ++p) map.SOURCE[static_cast<size_t>(p - first)] = static_cast<int32_t>(u);
    if (hi >= end) break;
  }
  map.AT = at;
  map.LENGTH = length;
  map.VIEW = view;
  map.LOGICAL = logical;
  map.OFFSET = offset;
  map.FIRST = first;
  map.COUNT = count;
  return map.SOURCE.data();
}

BACKENDIMAGE* BACKEND_NAVIGATIONIMAGE(BACKENDIMAGE* image, int64_t x, int64_t y, int64_t* physicalx,
                                      int64_t* physicaly) {
  *physicalx = x;
  *physicaly = y;
  const int64_t vw = ZIBGUI_NAV_VIEW_W, vh = ZIBGUI_NAV_VIEW_H, lw = ZIBGUI_NAV_LOGICAL_W, lh = ZIBGUI_NAV_LOGICAL_H;
  const int64_t ox = ZIBGUI_NAV_OFFSET_X, oy = ZIBGUI_NAV_OFFSET_Y;
  if (vw == lw && vh == lh && ox == 0 && oy == 0) return image;
  if (vw < 2 || vh < 2 || lw < 2 || lh < 2) return nullptr;
  BACKENDIMAGEINFO info{};
  if (IMAGE_QUERY(image, &info) != 0 || info.WIDTH < 1 || info.HEIGHT < 1 || info.BYTESPERPIXEL != 4 ||
      !info.PIXELS || info.PITCH < 4 * info.WIDTH || info.SIZE < 1 || info.PITCH * info.HEIGHT > info.SIZE)
    return nullptr;
  if (x < -IMAGE_MAXPOSITION || x > IMAGE_MAXPOSITION || y < -IMAGE_MAXPOSITION || y > IMAGE_MAXPOSITION)
    return nullptr;
  const double sx = static_cast<double>(vw) / static_cast<double>(lw);
  const double sy = static_cast<double>(vh) / static_cast<double>(lh);
  const int64_t x1 = std::max<int64_t>(floorScaled(x, sx) + ox, 0);
  const int64_t y1 = std::max<int64_t>(floorScaled(y, sy) + oy, 0);
  const int64_t x2 = std::min(floorScaled(x + info.WIDTH, sx) + ox, vw);
  const int64_t y2 = std::min(floorScaled(y + info.HEIGHT, sy) + oy, vh);
  if (x1 >= x2 || y1 >= y2) return nullptr;
  const int64_t dw = x2 - x1, dh = y2 - y1;
  if (dw * dh > IMAGE_MAXSCALEDPIXELS) return nullptr;
  BACKENDIMAGE* copy = newImage(dw, dh, 32);
  if (!copy) return nullptr;
  const int32_t* columns = scaleMap(IMAGE_COLUMNS, x, info.WIDTH, vw, lw, ox, x1, dw);
  const int32_t* rows = scaleMap(IMAGE_ROWS, y, info.HEIGHT, vh, lh, oy, y1, dh);
  for (int64_t i = 0; i < dh; ++i) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(info.PIXELS + rows[i] * info.PITCH);
    uint32_t* dst = copy->WORDS.data() + i * dw;
    for (int64_t j = 0; j < dw; ++j) dst[j] = src[columns[j]];
  }
  *physicalx = x1;
  *physicaly = y1;
  return copy;
}

void BACKEND_DRAWIMAGE(int64_t x, int64_t y, BACKENDIMAGE* image, bool alpha, bool custom) {
  if (!image || BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN) return;
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  int64_t px = 0, py = 0;
  BACKENDIMAGE* drawn = BACKEND_NAVIGATIONIMAGE(image, x, y, &px, &py);
  if (!drawn) return;
  BLIT mode = BLIT::OPAQUE;
  if (alpha) mode = (custom && BACKEND_COLORDEPTH == 32) ? BLIT::CUSTOM : BLIT::ALPHA;
  blitImage(drawn, px, py, mode);
  if (drawn != image) BACKEND_DESTROYIMAGE(drawn);
}

int64_t BACKEND_DRAWHORIZONTALSPANS(const void*, int64_t, int64_t, int64_t) { return 0; }
int64_t BACKEND_DRAWALPHAMASK(const void*, int64_t, int64_t, int64_t) { return 0; }
int64_t BACKEND_DRAWIMAGESCALED(const void*, int64_t, int64_t, int64_t) { return 0; }

// Nothing in the program draws through GPU surfaces and the pages have no
// surface form, so the layer makes none: the procedures keep their checks and
// their answers for a caller that tries.
BACKENDGPUSURFACE* BACKEND_CREATEGPUSURFACE(int64_t width, int64_t height, int64_t) {
  if (BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN || width < 1 || height < 1) return nullptr;
  return nullptr;
}

void BACKEND_DESTROYGPUSURFACE(BACKENDGPUSURFACE*) {}

bool BACKEND_DRAWGPUSURFACERECT(BACKENDGPUSURFACE* surface, int64_t sx, int64_t sy, int64_t width, int64_t height,
                                int64_t, int64_t) {
  if (!surface || sx < 0 || sy < 0 || width < 1 || height < 1) return false;
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  return false;
}

bool BACKEND_DRAWGPUSURFACE(BACKENDGPUSURFACE* surface, int64_t x, int64_t y, int64_t width, int64_t height) {
  return BACKEND_DRAWGPUSURFACERECT(surface, 0, 0, width, height, x, y);
}

bool BACKEND_DRAWGPUSURFACESCALED(BACKENDGPUSURFACE* surface, int64_t swidth, int64_t sheight, int64_t, int64_t,
                                  int64_t dwidth, int64_t dheight) {
  if (!surface || swidth < 1 || sheight < 1 || dwidth < 1 || dheight < 1) return false;
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  return false;
}

bool BACKEND_DRAWGPUSURFACERECTSCALED(BACKENDGPUSURFACE* surface, int64_t sx, int64_t sy, int64_t width,
                                      int64_t height, int64_t dx, int64_t dy) {
  return BACKEND_DRAWGPUSURFACERECT(surface, sx, sy, width, height, dx, dy);
}

bool BACKEND_CAPTUREGPUSURFACEAT(BACKENDGPUSURFACE*, int64_t, int64_t, int64_t) { return false; }
bool BACKEND_CAPTUREGPUSURFACE(BACKENDGPUSURFACE* surface, int64_t a, int64_t b, int64_t c) {
  return BACKEND_CAPTUREGPUSURFACEAT(surface, a, b, c);
}
