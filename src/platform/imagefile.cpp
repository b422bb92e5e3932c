// BMP and PNG files into 32-bit ARGB pixels (see imagefile.h). Neither
// decoder is our own: SDL reads BMP files (every header form and compression
// it knows), libpng reads PNG files through its simplified interface, which
// also turns palettes, grey levels and 16-bit samples into 8-bit colour with
// straight (not premultiplied) alpha.
#include "platform/imagefile.h"

#include <SDL.h>
#include <png.h>

#include <bit>
#include <cstring>

#include "common/atomicfile.h"
#include "common/bytecodec.h"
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

static int64_t decodePng(const std::vector<uint8_t>& bytes, int64_t* width, int64_t* height,
                         std::vector<uint32_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return IMAGELOAD_DAMAGED;
  const int64_t w = image.width, h = image.height;
  if (w < 1 || h < 1) {
    png_image_free(&image);
    return IMAGELOAD_DAMAGED;
  }
  if (sideTooLarge(w, h)) {
    png_image_free(&image);
    return IMAGELOAD_TOOLARGE;
  }
  // Blue, green, red, alpha in memory is the word 0xAARRGGBB on a
  // little-endian machine; the other order serves a big-endian one.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  std::vector<uint32_t> decoded(static_cast<size_t>(w * h));
  if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) {
    png_image_free(&image);
    return IMAGELOAD_DAMAGED;
  }
  png_image_free(&image);
  *width = w;
  *height = h;
  pixels.swap(decoded);
  return IMAGELOAD_OK;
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
  SDL_FreeSurface(loaded);
  if (!argb) return IMAGELOAD_DAMAGED;
  if (argb->w != w || argb->h != h || SDL_LockSurface(argb) != 0) {
    SDL_FreeSurface(argb);
    return IMAGELOAD_DAMAGED;
  }
  std::vector<uint32_t> decoded(static_cast<size_t>(w * h));
  const uint8_t* row = static_cast<const uint8_t*>(argb->pixels);
  for (int64_t y = 0; y < h; ++y, row += argb->pitch)
    std::memcpy(decoded.data() + y * w, row, static_cast<size_t>(w) * sizeof(uint32_t));
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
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
