// The icon decoder. Every offset is checked against the byte count before it
// is read, and the buffer is destroyed before any failure is reported.
#include "imaging/rasterico.h"

#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"

namespace {

// One fixed text per kind of refusal: a bad offset in any directory entry reads the same as a file
// that is too short.
const char* const MESSAGE_DIRECTORY = "ICO directory is truncated or invalid";
const char* const MESSAGE_HEADER = "ICO requires a 40-byte uncompressed bitmap header";
const char* const MESSAGE_DIMENSIONS = "ICO directory and bitmap dimensions disagree";
const char* const MESSAGE_DEPTH = "ICO bitmap depth is not supported (expected 1, 4, 8, or 24 bits)";
const char* const MESSAGE_TRUNCATED = "ICO bitmap palette or masks are truncated";
const char* const MESSAGE_PIXELS = "unable to allocate ICO pixels";
const char* const MESSAGE_PALETTE = "ICO pixel refers outside its palette";
const char* const MESSAGE_XOR = "ICO destination-dependent XOR pixels are not supported";

// Returns false so that a check can refuse in one statement. It frees nothing: once the pixel
// buffer exists, the caller destroys it first.
bool fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool RASTERICO_DECODE(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  uint32_t entries = 0;
  // 22 bytes are the 6-byte header and one 16-byte entry.
  if (!bytes || count < 22 || !RASTERIMAGE_READU16LE(bytes, count, 4, &entries)) return fail(error, MESSAGE_DIRECTORY);
  // Keeps the whole directory inside the bytes, which the direct read of bytes[entry + 3] below
  // relies on: 54 bytes have room for (54 - 6) / 16 = 3 entries.
  if (entries == 0 || entries > uint32_t((count - 6) / 16)) return fail(error, MESSAGE_DIRECTORY);
  const int64_t directoryEnd = 6 + 16 * int64_t(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    const int64_t entry = 6 + 16 * int64_t(i);
    uint32_t size = 0, offset = 0;
    if (!RASTERIMAGE_READU32LE(bytes, count, entry + 8, &size) ||
        !RASTERIMAGE_READU32LE(bytes, count, entry + 12, &offset))
      return fail(error, MESSAGE_DIRECTORY);
    if (int64_t(offset) < directoryEnd || int64_t(offset) > count) return fail(error, MESSAGE_DIRECTORY);
    // The offset is at most count here, so the difference cannot be negative; an offset equal to
    // count leaves no room and fails for any size.
    if (size < 1 || int64_t(size) > count - int64_t(offset)) return fail(error, MESSAGE_DIRECTORY);
    if (bytes[entry + 3] != 0) return fail(error, MESSAGE_DIRECTORY);
  }

  uint32_t resource = 0, offset32 = 0, headerSize = 0, bitmapWidth = 0, bitmapHeight = 0, planes = 0, bits = 0,
           compression = 0, used = 0;
  // The first entry's size and offset, read and checked with the directory above.
  if (!RASTERIMAGE_READU32LE(bytes, count, 14, &resource) || !RASTERIMAGE_READU32LE(bytes, count, 18, &offset32))
    return fail(error, MESSAGE_DIRECTORY);
  // Widened to 64 bits so that the sums built on it below cannot wrap.
  const int64_t offset = offset32;
  if (resource < 40 || !RASTERIMAGE_READU32LE(bytes, count, offset, &headerSize) || headerSize != 40 ||
      !RASTERIMAGE_READU16LE(bytes, count, offset + 12, &planes) || planes != 1 ||
      !RASTERIMAGE_READU32LE(bytes, count, offset + 16, &compression) || compression != 0)
    return fail(error, MESSAGE_HEADER);
  const int64_t width = bytes[6] == 0 ? 256 : bytes[6];
  // The bitmap's height counts the colour rows and the mask rows together, so a 32-pixel icon must
  // say 64. A negative height, read as unsigned, never matches, which leaves only bottom-up rows.
  const int64_t height = bytes[7] == 0 ? 256 : bytes[7];
  // The 40-byte header lies within the file (its resource holds at least that).
  if (!RASTERIMAGE_READU32LE(bytes, count, offset + 4, &bitmapWidth) ||
      !RASTERIMAGE_READU32LE(bytes, count, offset + 8, &bitmapHeight) || bitmapWidth != uint32_t(width) ||
      bitmapHeight != uint32_t(2 * height))
    return fail(error, MESSAGE_DIMENSIONS);
  if (!RASTERIMAGE_READU16LE(bytes, count, offset + 14, &bits) ||
      !RASTERIMAGE_READU32LE(bytes, count, offset + 32, &used))
    return fail(error, MESSAGE_HEADER);
  int64_t colours = used;
  if (bits == 1 || bits == 4 || bits == 8) {
    if (colours == 0) colours = int64_t(1) << bits;
    // Also keeps the palette within the 256 slots of colourOf.
    if (colours > (int64_t(1) << bits)) return fail(error, MESSAGE_DEPTH);
  } else if (bits == 24) {
    if (colours != 0) return fail(error, MESSAGE_DEPTH);
  } else {
    return fail(error, MESSAGE_DEPTH);
  }

  // Rows are padded to whole 4-byte units: 17 pixels of 4 bits are 68 bits, (68 + 31) / 32 = 3
  // units, 12 bytes.
  const int64_t xorStride = ((width * bits + 31) / 32) * 4;
  const int64_t andStride = ((width + 31) / 32) * 4;
  const int64_t palette = offset + 40;
  const int64_t xorStart = palette + colours * 4;
  const int64_t andStart = xorStart + height * xorStride;
  // This one check covers every palette, colour and mask read below, since the resource itself
  // ends within count. A 32 x 32 icon with 16 colours needs 40 + 64 + 512 + 128 = 744 bytes.
  if (andStart + height * andStride > offset + int64_t(resource)) return fail(error, MESSAGE_TRUNCATED);
  uint32_t colourOf[256];
  for (int64_t j = 0; j < colours; ++j) {
    const uint8_t* entry = bytes + palette + 4 * j;
    // The file stores blue, green, red and a fourth byte that is ignored: 10 20 30 00 in hex
    // becomes 0xFF302010.
    colourOf[j] = 0xFF000000u | uint32_t(entry[2]) << 16 | uint32_t(entry[1]) << 8 | entry[0];
  }

  BACKENDIMAGE* buffer = rasterCreateImage(width, height, 0);
  BACKENDIMAGEINFO info{};
  if (!buffer || !rasterQueryTarget(buffer, width, height, &info)) {
    if (buffer) BACKEND_DESTROYIMAGE(buffer);
    return fail(error, MESSAGE_PIXELS);
  }
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* xorRow = bytes + xorStart + (height - 1 - y) * xorStride;
    const uint8_t* andRow = bytes + andStart + (height - 1 - y) * andStride;
    uint32_t* target = reinterpret_cast<uint32_t*>(info.PIXELS + y * info.PITCH);
    for (int64_t x = 0; x < width; ++x) {
      uint32_t colour;
      if (bits == 24) {
        const uint8_t* p = xorRow + 3 * x;
        colour = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
      } else {
        const int64_t p = x * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives p = 4 and a shift of
        // 0, the low half of byte 0. Depths 1, 4 and 8 never straddle two bytes.
        const uint32_t index = (xorRow[p / 8] >> (8 - (p % 8) - bits)) & ((1u << bits) - 1);
        // Possible when the palette is shorter than the depth allows; colourOf is unset past
        // `colours`.
        if (index >= colours) {
          BACKEND_DESTROYIMAGE(buffer);
          return fail(error, MESSAGE_PALETTE);
        }
        colour = colourOf[index];
      }
      if (andRow[x / 8] & (0x80 >> (x % 8))) {
        if ((colour & 0x00FFFFFFu) != 0) {
          BACKEND_DESTROYIMAGE(buffer);
          return fail(error, MESSAGE_XOR);
        }
        target[x] = 0;
      } else {
        target[x] = colour | 0xFF000000u;
      }
    }
  }
  if (error) error->clear();
  // The record takes the buffer over, or destroys it on failure, so nothing is freed here.
  return RASTERIMAGE_NEWRECORD(buffer, int32_t(width), int32_t(height), RASTERFORMAT_ICO, -1, image, error);
}
