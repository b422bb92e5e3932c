// BMP and PNG files into 32-bit ARGB pixels (see imagefile.h). Neither
// decoder is our own: SDL reads BMP files (every header form and compression
// it knows), libpng reads PNG files, turning palettes, grey levels and 16-bit
// samples into 8-bit colour with straight (not premultiplied) alpha. The
// samples stand as the file stores them: no gamma step is taken.
#include "platform/imagefile.h"

#include <SDL.h>
#include <png.h>

#include <bit>
#include <cstring>
#include <new>

#include "common/atomicfile.h"
#include "common/bytecodec.h"
#include "platform/clock.h"
#include "platform/image.h"

static const uint8_t IMAGEFILE_PNGSIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Header fields at offsets the caller has checked against the size.
static int64_t readLE32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(BYTECODECLOADU32LE(b.data() + at));
}

static int64_t readLE16(const std::vector<uint8_t>& b, size_t at) { return BYTECODECLOADU16LE(b.data() + at); }

static bool sideTooLarge(int64_t width, int64_t height) {
  return width > IMAGELOAD_MAXSIDE || height > IMAGELOAD_MAXSIDE;
}

// The file's bytes as libpng reads them; reading past the end is an error.
struct PNGSOURCE {
  const uint8_t* BYTES;
  size_t SIZE;
  size_t AT;
};

static void pngReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<PNGSOURCE*>(png_get_io_ptr(png));
  if (count > source->SIZE - source->AT) png_error(png, "file cut short");
  std::memcpy(out, source->BYTES + source->AT, count);
  source->AT += count;
}

// The file's bytes for libpng to read. The ancillary chunks whose data libpng
// takes into memory of their stated length (text, profiles, palettes
// suggested, metadata) are passed over unread, as unknown chunks are: the
// loader uses none of them, and a damaged length would otherwise have libpng
// ask for up to 2 GiB for a file of a few hundred bytes before finding it
// cut. Passed over, such a chunk is read past in small pieces, and a cut one
// still fails where libpng reaches the file's end.
static void pngReadFrom(png_structp png, PNGSOURCE* source) {
  png_set_read_fn(png, source, pngReadBytes);
  static const png_byte unread[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                    'i', 'C', 'C', 'P', '\0', 's', 'P', 'L', 'T', '\0', 'e', 'X', 'I', 'f', '\0',
                                    'p', 'C', 'A', 'L', '\0', 's', 'C', 'A', 'L', '\0'};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unread, int(sizeof unread / 5));
}

// libpng's errors come back through the jump buffer without a word on the
// console; its warnings (a damaged ancillary chunk) change nothing read.
static void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
static void pngWarn(png_structp, png_const_charp) {}

// The two steps below set a jump point for libpng's errors, so they hold no
// object with a destructor: the pixel buffer lives in their caller.
//
// Reads the header and asks for 8-bit blue, green, red, alpha in memory (the
// word 0xAARRGGBB on a little-endian machine; alpha, red, green, blue serves
// a big-endian one): palettes and grey levels expand to colour, a
// transparency chunk becomes alpha, 16-bit samples round to the nearest
// 8-bit level, and no gamma step touches a sample, whatever chunk the file
// holds. False for a file libpng refuses.
static bool pngReadHeader(png_structp png, png_infop info, int64_t* width, int64_t* height, int64_t* passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((type & PNG_COLOR_MASK_COLOR) == 0 && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (transparency) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  constexpr bool little = std::endian::native == std::endian::little;
  if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
    png_set_filler(png, 0xFF, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  if (little)
    png_set_bgr(png);
  else
    png_set_swap_alpha(png);
  *passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<size_t>(*width) * 4;
}

// Decodes every row (all passes of an interlaced file) and the chunks after
// the picture; false for a damaged or cut file.
static bool pngReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

static int64_t decodePng(const std::vector<uint8_t>& bytes, int64_t* width, int64_t* height,
                         std::vector<uint32_t>& pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
  if (!png) return IMAGELOAD_DAMAGED;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return IMAGELOAD_DAMAGED;
  }
  PNGSOURCE source{bytes.data(), bytes.size(), 0};
  pngReadFrom(png, &source);
  int64_t w = 0, h = 0, passes = 0;
  int64_t result = IMAGELOAD_OK;
  if (!pngReadHeader(png, info, &w, &h, &passes) || w < 1 || h < 1)
    result = IMAGELOAD_DAMAGED;
  else if (sideTooLarge(w, h))
    result = IMAGELOAD_TOOLARGE;
  std::vector<uint32_t> decoded;
  std::vector<png_bytep> rows;
  if (result == IMAGELOAD_OK) {
    decoded.resize(static_cast<size_t>(w * h));
    rows.resize(static_cast<size_t>(h));
    for (int64_t y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(decoded.data() + y * w);
    if (!pngReadRows(png, info, rows.data())) result = IMAGELOAD_DAMAGED;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (result != IMAGELOAD_OK) return result;
  *width = w;
  *height = h;
  pixels.swap(decoded);
  return IMAGELOAD_OK;
}

// A PNG read a few rows at a time: libpng's state, the file's bytes (the
// caller's) and the next row of the pass to read.
struct BACKENDPNGREAD {
  png_structp PNG;
  png_infop INFO;
  PNGSOURCE SOURCE;
  int64_t WIDTH, HEIGHT;
  int64_t PASSES, PASS, ROW;
};

int64_t IMAGEFILE_BEGINPNG(const uint8_t* bytes, size_t count, BACKENDPNGREAD** reader, int64_t* width,
                           int64_t* height) {
  if (count > static_cast<size_t>(IMAGELOAD_MAXBYTES)) return IMAGELOAD_TOOLARGE;
  if (count < sizeof IMAGEFILE_PNGSIGNATURE || std::memcmp(bytes, IMAGEFILE_PNGSIGNATURE, sizeof IMAGEFILE_PNGSIGNATURE) != 0)
    return IMAGELOAD_UNKNOWN;
  auto* r = new (std::nothrow) BACKENDPNGREAD{};
  if (!r) return IMAGELOAD_DAMAGED;
  r->PNG = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
  if (r->PNG) r->INFO = png_create_info_struct(r->PNG);
  if (!r->INFO) {
    IMAGEFILE_ENDPNG(r);
    return IMAGELOAD_DAMAGED;
  }
  r->SOURCE = PNGSOURCE{bytes, count, 0};
  pngReadFrom(r->PNG, &r->SOURCE);
  int64_t result = IMAGELOAD_OK;
  if (!pngReadHeader(r->PNG, r->INFO, &r->WIDTH, &r->HEIGHT, &r->PASSES) || r->WIDTH < 1 || r->HEIGHT < 1 ||
      r->PASSES < 1)
    result = IMAGELOAD_DAMAGED;
  else if (sideTooLarge(r->WIDTH, r->HEIGHT))
    result = IMAGELOAD_TOOLARGE;
  if (result != IMAGELOAD_OK) {
    IMAGEFILE_ENDPNG(r);
    return result;
  }
  *width = r->WIDTH;
  *height = r->HEIGHT;
  *reader = r;
  return IMAGELOAD_OK;
}

static double secondsSince(double start) {
  const double now = BACKEND_CLOCK();
  return now < start ? now + 86400.0 - start : now - start;
}

// The rows in the order png_read_image reads them (every row of a pass,
// then the next pass), so the pixels come out as a whole read gives them;
// after the last row the chunks after the picture. False for a damaged or
// cut file.
static bool pngReadSomeRows(BACKENDPNGREAD* r, uint8_t* pixels, int64_t pitch, double start, double seconds) {
  if (setjmp(png_jmpbuf(r->PNG))) return false;
  // Another row is begun only while one as long as the call's slowest so
  // far, and a quarter more (rows vary by about that), still fits: one
  // begun just before the end ran a frame past its budget.
  volatile double rowstart = secondsSince(start), slowest = 0;
  while (r->PASS < r->PASSES) {
    png_read_row(r->PNG, pixels + r->ROW * pitch, nullptr);
    if (++r->ROW == r->HEIGHT) {
      r->ROW = 0;
      ++r->PASS;
    }
    if (r->PASS == r->PASSES) {
      png_read_end(r->PNG, r->INFO);
      break;
    }
    const double now = secondsSince(start);
    if (now - rowstart > slowest) slowest = now - rowstart;
    rowstart = now;
    if (now + slowest * 1.25 >= seconds) break;
  }
  return true;
}

int64_t IMAGEFILE_CONTINUEPNG(BACKENDPNGREAD* reader, uint8_t* pixels, int64_t pitch, double start, double seconds,
                              int64_t* finished) {
  *finished = 0;
  if (reader->PASS >= reader->PASSES) return IMAGELOAD_DAMAGED;
  if (!pngReadSomeRows(reader, pixels, pitch, start, seconds)) {
    reader->PASS = reader->PASSES;  // libpng's state is spent
    return IMAGELOAD_DAMAGED;
  }
  if (reader->PASS == reader->PASSES) *finished = -1;
  return IMAGELOAD_OK;
}

bool IMAGEFILE_PNGSIZE(const BACKENDPNGREAD* reader, int64_t* width, int64_t* height) {
  if (!reader) return false;
  *width = reader->WIDTH;
  *height = reader->HEIGHT;
  return true;
}

void IMAGEFILE_ENDPNG(BACKENDPNGREAD* reader) {
  if (!reader) return;
  if (reader->PNG) png_destroy_read_struct(&reader->PNG, reader->INFO ? &reader->INFO : nullptr, nullptr);
  delete reader;
}

// The picture's size as the BMP header gives it (the 12-byte core header has
// 16-bit sides); false when the header is too short to hold one.
static bool bmpHeaderSize(const std::vector<uint8_t>& bytes, int64_t* width, int64_t* height) {
  if (bytes.size() < 26) return false;
  if (readLE32(bytes, 14) == 12) {
    *width = readLE16(bytes, 18);
    *height = readLE16(bytes, 20);
    return true;
  }
  *width = readLE32(bytes, 18);
  *height = readLE32(bytes, 22);
  // A negative height marks rows stored top-down.
  if (*height < 0) *height = -*height;
  return true;
}

// A colour field of a 16-bit pixel scaled to 0..255, rounded, as an 8-bit
// sample stands (21 of 63 is 85), where the graphics layer's conversion
// leaves many levels one below (84). Every maximum is odd, so no value lies
// halfway.
static uint32_t scaledField(uint32_t pixel, uint32_t mask, int shift) {
  const uint32_t maximum = mask >> shift;
  if (maximum == 0) return 0;
  return (((pixel & mask) >> shift) * 255 + maximum / 2) / maximum;
}

// The colours of a 16-bit picture from its own pixels, over those of its
// conversion (whose alpha stays as the graphics layer reads it).
static void scaleShortPixels(SDL_Surface* loaded, std::vector<uint32_t>& decoded, int64_t w, int64_t h) {
  const SDL_PixelFormat* f = loaded->format;
  if (f->BytesPerPixel != 2 || f->palette || SDL_LockSurface(loaded) != 0) return;
  const uint8_t* row = static_cast<const uint8_t*>(loaded->pixels);
  for (int64_t y = 0; y < h; ++y, row += loaded->pitch)
    for (int64_t x = 0; x < w; ++x) {
      uint16_t pixel = 0;
      std::memcpy(&pixel, row + x * 2, 2);
      uint32_t& out = decoded[static_cast<size_t>(y * w + x)];
      out = (out & 0xFF000000u) | scaledField(pixel, f->Rmask, f->Rshift) << 16 |
            scaledField(pixel, f->Gmask, f->Gshift) << 8 | scaledField(pixel, f->Bmask, f->Bshift);
    }
  SDL_UnlockSurface(loaded);
}

static int64_t decodeBmp(const std::vector<uint8_t>& bytes, int64_t* width, int64_t* height,
                         std::vector<uint32_t>& pixels) {
  int64_t w = 0, h = 0;
  if (!bmpHeaderSize(bytes, &w, &h) || w < 1 || h < 1) return IMAGELOAD_DAMAGED;
  // Checked before SDL sees the file, so a hostile header never makes it
  // allocate for a picture this loader would refuse anyway.
  if (sideTooLarge(w, h)) return IMAGELOAD_TOOLARGE;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return IMAGELOAD_DAMAGED;
  SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
  if (!loaded) return IMAGELOAD_DAMAGED;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    SDL_FreeSurface(loaded);
    return IMAGELOAD_DAMAGED;
  }
  if (argb->w != w || argb->h != h || loaded->w != w || loaded->h != h || SDL_LockSurface(argb) != 0) {
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    return IMAGELOAD_DAMAGED;
  }
  std::vector<uint32_t> decoded(static_cast<size_t>(w * h));
  const uint8_t* row = static_cast<const uint8_t*>(argb->pixels);
  for (int64_t y = 0; y < h; ++y, row += argb->pitch)
    std::memcpy(decoded.data() + y * w, row, static_cast<size_t>(w) * sizeof(uint32_t));
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  scaleShortPixels(loaded, decoded, w, h);
  SDL_FreeSurface(loaded);
  *width = w;
  *height = h;
  pixels.swap(decoded);
  return IMAGELOAD_OK;
}

int64_t IMAGEFILE_DECODE(const char* path, int64_t* width, int64_t* height, std::vector<uint32_t>& pixels) {
  if (!path) return IMAGELOAD_UNREADABLE;
  std::vector<uint8_t> bytes;
  ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::NONE;
  if (!ATOMICFILEREAD(path, static_cast<size_t>(IMAGELOAD_MAXBYTES), bytes, nullptr, &failure))
    return failure == ATOMICFILEREADFAILURE::SIZE ? IMAGELOAD_TOOLARGE : IMAGELOAD_UNREADABLE;
  return IMAGEFILE_DECODEBYTES(bytes, width, height, pixels);
}

int64_t IMAGEFILE_DECODEBYTES(const std::vector<uint8_t>& bytes, int64_t* width, int64_t* height,
                              std::vector<uint32_t>& pixels) {
  if (bytes.size() > static_cast<size_t>(IMAGELOAD_MAXBYTES)) return IMAGELOAD_TOOLARGE;
  if (bytes.size() >= sizeof IMAGEFILE_PNGSIGNATURE &&
      std::memcmp(bytes.data(), IMAGEFILE_PNGSIGNATURE, sizeof IMAGEFILE_PNGSIGNATURE) == 0)
    return decodePng(bytes, width, height, pixels);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decodeBmp(bytes, width, height, pixels);
  return IMAGELOAD_UNKNOWN;
}
