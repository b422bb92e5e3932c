// Screen snapshot files (see snapshot.h).
//
// The pages hold one 32-bit word per pixel at every depth and need no lock;
// the bytes per pixel and the pitch the file format speaks of follow from
// the depth. The shown page is read directly, so the work page is never
// switched for the capture.
#include "platform/snapshot.h"

#include "common/atomicfile.h"
#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/draw.h"

static constexpr int64_t SNAPSHOT_HEADERBYTES = 54;
static constexpr int64_t SNAPSHOT_INFOBYTES = 40;
static constexpr int64_t SNAPSHOT_PIXELSPERMETRE = 2835;
static constexpr int64_t SNAPSHOT_MAXBYTES = 536870912;

void BACKEND_WRITEBMPBYTE(std::vector<uint8_t>& file, int64_t value) {
  file.push_back(static_cast<uint8_t>(value & 255));
}

void BACKEND_WRITEBMPU16(std::vector<uint8_t>& file, int64_t value) {
  BACKEND_WRITEBMPBYTE(file, value);
  BACKEND_WRITEBMPBYTE(file, value >> 8);
}

void BACKEND_WRITEBMPU32(std::vector<uint8_t>& file, int64_t value) {
  BACKEND_WRITEBMPU16(file, value);
  BACKEND_WRITEBMPU16(file, value >> 16);
}

static void writeHeader(std::vector<uint8_t>& file, int64_t width, int64_t height, int64_t rowbytes) {
  const int64_t pixelbytes = rowbytes * height;
  BACKEND_WRITEBMPBYTE(file, 'B');
  BACKEND_WRITEBMPBYTE(file, 'M');
  BACKEND_WRITEBMPU32(file, SNAPSHOT_HEADERBYTES + pixelbytes);
  BACKEND_WRITEBMPU32(file, 0);
  BACKEND_WRITEBMPU32(file, SNAPSHOT_HEADERBYTES);
  BACKEND_WRITEBMPU32(file, SNAPSHOT_INFOBYTES);
  BACKEND_WRITEBMPU32(file, width);
  BACKEND_WRITEBMPU32(file, height);  // positive: rows bottom-up
  BACKEND_WRITEBMPU16(file, 1);
  BACKEND_WRITEBMPU16(file, 24);
  BACKEND_WRITEBMPU32(file, 0);
  BACKEND_WRITEBMPU32(file, pixelbytes);
  BACKEND_WRITEBMPU32(file, SNAPSHOT_PIXELSPERMETRE);
  BACKEND_WRITEBMPU32(file, SNAPSHOT_PIXELSPERMETRE);
  BACKEND_WRITEBMPU32(file, 0);
  BACKEND_WRITEBMPU32(file, 0);
}

bool BACKEND_SAVESNAPSHOTREGION(const char* path, int64_t x, int64_t y, int64_t width, int64_t height,
                                std::string* message) {
  if (message != nullptr) message->clear();
  if (!path || path[0] == '\0') return false;
  BACKEND_GFX3FLUSHPENDINGPOINTS();
  int64_t sw = 0, sh = 0, depth = 0;
  PAGE_INFO(&sw, &sh, &depth);
  if (sw <= 0 || sh <= 0) return false;
  if (width == 0 && height == 0) {
    x = 0;
    y = 0;
    width = sw;
    height = sh;
  }
  if (x < 0 || y < 0 || width < 1 || height < 1 || x > sw - width || y > sh - height) return false;
  // Only 24- and 32-bit screens: an 8- or 16-bit pixel has no three colour
  // bytes to copy.
  const int64_t bytesperpixel = (depth + 7) / 8;
  if (bytesperpixel <= 2) return false;
  const int64_t padding = (4 - (3 * width) % 4) % 4;
  const int64_t rowbytes = 3 * width + padding;
  const int64_t filebytes = rowbytes * height + SNAPSHOT_HEADERBYTES;
  if (filebytes > SNAPSHOT_MAXBYTES) return false;
  const uint32_t* shown = PAGE_VISIBLEPIXELS();
  if (!shown) return false;

  std::vector<uint8_t> file;
  file.reserve(static_cast<size_t>(filebytes));
  writeHeader(file, width, height, rowbytes);
  for (int64_t row = y + height - 1; row >= y; --row) {
    const uint32_t* pixel = shown + row * sw + x;
    for (int64_t i = 0; i < width; ++i) {
      // The word 0xAARRGGBB lies in memory as blue, green, red, alpha.
      BACKEND_WRITEBMPBYTE(file, pixel[i]);
      BACKEND_WRITEBMPBYTE(file, pixel[i] >> 8);
      BACKEND_WRITEBMPBYTE(file, pixel[i] >> 16);
    }
    for (int64_t p = 0; p < padding; ++p) BACKEND_WRITEBMPBYTE(file, 0);
  }
  ATOMICFILEOPTIONS options;
  options.KEEPBACKUP = false;  // nobody goes back to an older snapshot
  return ATOMICFILEWRITEWITH(path, file.data(), file.size(), options, message);
}

void BACKEND_SAVESNAPSHOT(const char* path) { (void)BACKEND_SAVESNAPSHOTREGION(path, 0, 0, 0, 0); }  // dropped by design
