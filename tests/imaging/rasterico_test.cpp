// The icon decoder: directory checks, the first bitmap's header, palette and
// masks, and every failure message.
#include "imaging/rasterico.h"

#include <gtest/gtest.h>

#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"
#include "imagewriters.h"

using namespace imagewriters;

namespace {

// A 3 x 2 icon at the given depth: left column masked (black), the rest
// palette entries 1 and 2 (or their colours at 24 bits).
IconImage smallIcon(int bits) {
  // Pixels and mask are listed row by row from the top. At 4 and 8 bits the palette gets a fourth
  // entry, so coloursUsed is 4. The failure tests start from this icon and spoil one thing.
  IconImage icon;
  icon.width = 3;
  icon.height = 2;
  icon.bits = bits;
  if (bits == 24) {
    icon.pixels = {0x000000, 0x102030, 0x405060, 0x000000, 0x708090, 0xA0B0C0};
  } else {
    icon.palette = {0x000000, 0x102030, 0x405060};
    if (bits != 1) icon.palette.push_back(0x708090);
    icon.coloursUsed = uint32_t(icon.palette.size());
    icon.pixels = bits == 1 ? std::vector<uint32_t>{0, 1, 1, 0, 0, 1} : std::vector<uint32_t>{0, 1, 2, 0, 3, 1};
    // The palette began with three entries, but one bit can only index two, so both the palette
    // and the count stored just above are cut back to 2.
    if (bits == 1) icon.palette.resize(2), icon.coloursUsed = 2;
  }
  // Entries 0 and 3 are the left column of the two rows. Their pixels are black, which lets the
  // decoder turn them into plain transparency.
  icon.mask = {1, 0, 0, 1, 0, 0};
  return icon;
}

// On success the caller owns the image and must release it with RASTERIMAGE_DESTROY.
bool decodeIco(const Bytes& b, RASTERIMAGE** image, std::string* error) {
  return RASTERICO_DECODE(b.data(), int64_t(b.size()), image, error);
}

}  // namespace

TEST(RasterIco, DepthsDecodeTopToBottom) {
  struct Case {
    int bits;
    std::vector<uint32_t> pixels;
  };
  // Expected values are alpha, red, green, blue. A masked pixel becomes 0, while an unmasked black
  // one keeps its alpha: at 1 bit the fifth pixel has index 0 and mask 0, so it must come out as
  // 0xFF000000.
  const Case cases[] = {
      {1, {0, 0xFF102030, 0xFF102030, 0, 0xFF000000, 0xFF102030}},
      {4, {0, 0xFF102030, 0xFF405060, 0, 0xFF708090, 0xFF102030}},
      {8, {0, 0xFF102030, 0xFF405060, 0, 0xFF708090, 0xFF102030}},
      {24, {0, 0xFF102030, 0xFF405060, 0, 0xFF708090, 0xFFA0B0C0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    RASTERIMAGE* image = nullptr;
    // Starts non-empty to prove that a successful decode clears the old message.
    std::string error = "stale";
    ASSERT_TRUE(decodeIco(icoFile({smallIcon(c.bits)}), &image, &error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(image->WIDTH, 3);
    EXPECT_EQ(image->HEIGHT, 2);
    EXPECT_EQ(image->FORMAT, RASTERFORMAT_ICO);
    EXPECT_EQ(image->TRANSPARENCY, -1);
    EXPECT_EQ(pixelsOf(image), c.pixels);
    RASTERIMAGE_DESTROY(image);
    // The second decode writes into buffers whose rows are longer than the pixels need. A decoder
    // that stepped by width instead of pitch would pass the first round and fail here.
    RASTERIMAGE_SETPLATFORM(paddedPlatform());
    ASSERT_TRUE(decodeIco(icoFile({smallIcon(c.bits)}), &image, &error)) << error;
    RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
    // The platform is already back to the default, but this image keeps its padded rows, so the
    // reader has to be told about the extra.
    EXPECT_EQ(pixelsOf(image, PADDEDEXTRA), c.pixels) << "into padded rows";
    RASTERIMAGE_DESTROY(image);
  }
}

// A directory entry has one byte each for width and height, so 256 cannot be stored and is written
// as 0. The decoder must read that 0 as 256 and still find it in agreement with the bitmap header.
TEST(RasterIco, Icon256FromZeroDirectoryBytes) {
  IconImage icon;
  icon.width = icon.height = 256;
  icon.bits = 4;
  icon.palette = {0x000000, 0xFFFFFF};
  icon.coloursUsed = 2;
  icon.pixels.assign(256 * 256, 1);
  // One odd pixel in a corner shows the orientation: if the rows came out upside down, the black
  // pixel would be at index 255 * 256 instead of 0.
  icon.pixels[0] = 0;  // top-left black
  RASTERIMAGE* image = nullptr;
  std::string error;
  const Bytes b = icoFile({icon});
  // Bytes 6 and 7 are the width and height of the first entry, right after the 6-byte header. If
  // the writer put anything but 0 there, the test would not reach its case.
  ASSERT_EQ(b[6], 0);
  ASSERT_EQ(b[7], 0);
  ASSERT_TRUE(decodeIco(b, &image, &error)) << error;
  EXPECT_EQ(image->WIDTH, 256);
  EXPECT_EQ(image->HEIGHT, 256);
  const auto p = pixelsOf(image);
  EXPECT_EQ(p[0], 0xFF000000u);
  EXPECT_EQ(p[1], 0xFFFFFFFFu);
  EXPECT_EQ(p[256 * 256 - 1], 0xFFFFFFFFu);
  RASTERIMAGE_DESTROY(image);
}

TEST(RasterIco, PaletteOfColoursUsed) {
  IconImage full;  // 8 bits, colours used 0: all 256 entries are read
  full.width = 2;
  full.height = 1;
  full.bits = 8;
  // Entry i has red and blue equal to i and green 0, so the colour tells which entry was read:
  // index 255 gives FF00FF and index 16 gives 100010.
  for (uint32_t i = 0; i < 256; ++i) full.palette.push_back(i << 16 | i);
  full.pixels = {255, 16};
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decodeIco(icoFile({full}), &image, &error)) << error;
  EXPECT_EQ(pixelsOf(image), (std::vector<uint32_t>{0xFFFF00FF, 0xFF100010}));
  RASTERIMAGE_DESTROY(image);

  IconImage sixteen = full;
  sixteen.palette.resize(16);
  sixteen.coloursUsed = 16;
  // Index 15 is the last valid one with 16 colours and 16 the first beyond them, although 8 bits
  // could hold it.
  sixteen.pixels = {15, 16};
  // A non-null marker that must not be dereferenced; it proves that a failed decode sets the
  // pointer to null.
  image = reinterpret_cast<RASTERIMAGE*>(1);
  EXPECT_FALSE(decodeIco(icoFile({sixteen}), &image, &error));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(error, "ICO pixel refers outside its palette");
}

TEST(RasterIco, Failures) {
  const Bytes good = icoFile({smallIcon(8)});
  IconImage white = smallIcon(8);
  white.palette[0] = 0xFFFFFF;  // masked pixels are index 0: now white under the mask
  IconImage deep = smallIcon(24);
  deep.bits = 32;
  deep.pixels.clear();
  // Four bits can index 2^4 = 16 colours, so 17 is the first count that is too large.
  IconImage tooMany = smallIcon(4);
  tooMany.coloursUsed = 17;
  IconImage usedAt24 = smallIcon(24);
  usedAt24.coloursUsed = 2;
  IconImage header41 = smallIcon(8);
  header41.headerSize = 41;
  IconImage planes2 = smallIcon(8);
  planes2.planes = 2;
  IconImage compressed = smallIcon(8);
  compressed.compression = 1;
  // The field is read whole: its top byte alone makes it compressed.
  IconImage compressedTop = smallIcon(8);
  compressedTop.compression = 0x01000000;
  IconImage wide = smallIcon(8);
  wide.bitmapWidth = 4;
  IconImage topDown = smallIcon(8);
  // An icon's bitmap height counts the colour rows and the mask rows, 2 + 2 = 4 here. Negating it
  // would mean top-down rows, which the decoder refuses.
  topDown.bitmapHeight = uint32_t(-4);
  IconImage single = smallIcon(8);
  single.bitmapHeight = 2;
  IconImage shortMask = smallIcon(8);
  // The directory claims one byte less than the bitmap takes up, and the mask comes last, so the
  // mask is what runs short.
  shortMask.resourceAdjust = -1;
  IconImage pastFileEnd = smallIcon(8);  // its resource claims a byte the file does not hold
  pastFileEnd.resourceAdjust = 1;
  IconImage reserved = smallIcon(8);
  reserved.reserved = 7;
  const Bytes png{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  Bytes pastEnd = icoFile({smallIcon(8), smallIcon(8), smallIcon(8)});
  // 6 header bytes and two 16-byte entries come before the third entry, and its offset field
  // starts at byte 12 within it.
  pastEnd[6 + 32 + 12] = 0xFF, pastEnd[6 + 32 + 13] = 0xFF;  // third offset far past the end
  Bytes zeroEntries = good;
  zeroEntries[4] = 0;
  Bytes manyEntries = good;
  // Nine entries would need 6 + 9 x 16 = 150 bytes for the directory alone.
  manyEntries[4] = 9;
  Bytes zeroResource = good;
  // Bytes 14 to 17 are the first entry's resource size, little-endian.
  zeroResource[14] = zeroResource[15] = zeroResource[16] = zeroResource[17] = 0;
  Bytes resource39 = good;  // one byte short of the bitmap header alone
  resource39[14] = 39, resource39[15] = resource39[16] = resource39[17] = 0;
  Bytes insideDirectory = good;
  insideDirectory[18] = 21;  // offset below 6 + 16 x n
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // 21 bytes is one short of the header and a single entry. The cases with a bad third entry show
  // that the whole directory is checked, even though the picture comes from the first entry.
  const Case cases[] = {
      {"21 bytes", Bytes(good.begin(), good.begin() + 21), "ICO directory is truncated or invalid"},
      {"no entries", zeroEntries, "ICO directory is truncated or invalid"},
      {"more entries than fit", manyEntries, "ICO directory is truncated or invalid"},
      {"third entry past the end", pastEnd, "ICO directory is truncated or invalid"},
      {"third entry's reserved byte 7", icoFile({smallIcon(8), smallIcon(8), reserved}),
       "ICO directory is truncated or invalid"},
      {"resource of 0 bytes", zeroResource, "ICO directory is truncated or invalid"},
      {"resource one byte past the end of the file", icoFile({pastFileEnd}), "ICO directory is truncated or invalid"},
      {"resource of 39 bytes", resource39, "ICO requires a 40-byte uncompressed bitmap header"},
      {"offset inside the directory", insideDirectory, "ICO directory is truncated or invalid"},
      {"PNG first, bitmap later", icoFile({}, {png}), "ICO requires a 40-byte uncompressed bitmap header"},
      {"header size 41", icoFile({header41}), "ICO requires a 40-byte uncompressed bitmap header"},
      {"two planes", icoFile({planes2}), "ICO requires a 40-byte uncompressed bitmap header"},
      {"compressed", icoFile({compressed}), "ICO requires a 40-byte uncompressed bitmap header"},
      {"compressed in the top byte", icoFile({compressedTop}), "ICO requires a 40-byte uncompressed bitmap header"},
      {"bitmap wider than the directory says", icoFile({wide}), "ICO directory and bitmap dimensions disagree"},
      {"top-down bitmap", icoFile({topDown}), "ICO directory and bitmap dimensions disagree"},
      {"height not doubled", icoFile({single}), "ICO directory and bitmap dimensions disagree"},
      {"32 bits", icoFile({deep}), "ICO bitmap depth is not supported (expected 1, 4, 8, or 24 bits)"},
      {"17 colours at 4 bits", icoFile({tooMany}), "ICO bitmap depth is not supported (expected 1, 4, 8, or 24 bits)"},
      {"colours used at 24 bits", icoFile({usedAt24}),
       "ICO bitmap depth is not supported (expected 1, 4, 8, or 24 bits)"},
      {"mask one byte short", icoFile({shortMask}), "ICO bitmap palette or masks are truncated"},
      {"white under the mask", icoFile({white}), "ICO destination-dependent XOR pixels are not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
    std::string error;
    EXPECT_FALSE(decodeIco(c.bytes, &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(error, c.message);
  }
  // A PNG-compressed first entry fails even with a good bitmap after it.
  Bytes mixed = icoFile({}, {png, iconBitmap(smallIcon(8))});
  RASTERIMAGE* image = nullptr;
  std::string error;
  EXPECT_FALSE(decodeIco(mixed, &image, &error));
  EXPECT_EQ(error, "ICO requires a 40-byte uncompressed bitmap header");
}

TEST(RasterIco, BufferFailures) {
  const Bytes good = icoFile({smallIcon(8)});
  struct Case {
    const char* what;
    RASTERPLATFORM platform;
  };
  RASTERPLATFORM none, narrowPitch, noPixels;
  none.CREATEIMAGE = [](int64_t, int64_t, uint32_t, int64_t) -> BACKENDIMAGE* { return nullptr; };
  // Runs the real query first and then spoils one field, so that the rest of the answer stays
  // valid. For the 3-pixel icon the pitch becomes 8 bytes where a row needs 12.
  narrowPitch.QUERYIMAGE = [](const BACKENDIMAGE* i, BACKENDIMAGEINFO* info) {
    const int64_t r = IMAGE_QUERY(i, info);
    info->PITCH = 4 * info->WIDTH - 4;
    return r;
  };
  noPixels.QUERYIMAGE = [](const BACKENDIMAGE* i, BACKENDIMAGEINFO* info) {
    const int64_t r = IMAGE_QUERY(i, info);
    info->PIXELS = nullptr;
    return r;
  };
  const Case cases[] = {{"no buffer", none}, {"pitch too small", narrowPitch}, {"no pixel address", noPixels}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE_SETPLATFORM(c.platform);
    RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
    std::string error;
    EXPECT_FALSE(decodeIco(good, &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(error, "unable to allocate ICO pixels");
  }
  // The platform is shared by the whole process and this test has no fixture to restore it, so the
  // default goes back here for the tests that follow.
  RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
}
