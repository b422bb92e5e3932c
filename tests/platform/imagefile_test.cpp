// The image loader on files made by an outside encoder (netpbm, see
// data/make-fixtures.sh), and on damaged or unfitting files.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/clock.h"
#include "platform/displaypage.h"
#include "platform/image.h"
#include "support/pngcrc.h"
#include "support/scratch.h"

#ifndef VARDANE_PLATFORM_DATA_DIR
#error "VARDANE_PLATFORM_DATA_DIR names the platform tests' data folder; the test build defines it"
#endif

namespace {

std::string fixture(const char* name) { return std::string(VARDANE_PLATFORM_DATA_DIR) + "/" + name; }

std::vector<uint32_t> pixelsOf(BACKENDIMAGE* image) {
  BACKENDIMAGEINFO info{};
  EXPECT_EQ(IMAGE_QUERY(image, &info), 0);
  std::vector<uint32_t> out(static_cast<size_t>(info.WIDTH * info.HEIGHT));
  for (int64_t y = 0; y < info.HEIGHT; ++y)
    std::memcpy(&out[y * info.WIDTH], info.PIXELS + y * info.PITCH, info.WIDTH * 4);
  return out;
}

// The 3 x 2 picture of the fixtures: red, green, blue over dark blue-grey,
// white and orange-brown.
const std::vector<uint32_t> RGB3X2 = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                      0xFF0A141Eu, 0xFFFFFFFFu, 0xFFC86432u};

class ImageFiles : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    BACKEND_EXIT();
  }
};

}  // namespace

TEST_F(ImageFiles, OutsideFilesLoadWithTheirPixels) {
  struct Case { const char* file; int64_t w, h; std::vector<uint32_t> pixels; };
  const Case cases[] = {
      {"rgb3x2.png", 3, 2, RGB3X2},
      {"rgb3x2.bmp", 3, 2, RGB3X2},
      {"indexed3x2.bmp", 3, 2, RGB3X2},
      // Straight alpha, colour kept even where the pixel is fully transparent.
      {"rgba2x2.png", 2, 2, {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x40102030u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    BACKENDIMAGE* image = BACKEND_CREATEIMAGE(c.w, c.h, 0x12345678u, 32);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(BACKEND_LOADIMAGEFILE(fixture(c.file).c_str(), image), IMAGELOAD_OK);
    EXPECT_EQ(pixelsOf(image), c.pixels);
    BACKEND_DESTROYIMAGE(image);
  }
}

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A one-row 16-bit BMP of the given pixels: BI_BITFIELDS with the three
// masks after the header, or BI_RGB (5-5-5) when they are not given.
std::vector<uint8_t> bmp16(const std::vector<uint16_t>& pixels, const std::vector<uint32_t>& masks) {
  const uint32_t offset = 14 + 40 + 4 * uint32_t(masks.size());
  const uint32_t stride = (uint32_t(pixels.size()) * 2 + 3) & ~3u;
  std::vector<uint8_t> b{'B', 'M'};
  put32(b, offset + stride);
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, uint32_t(pixels.size()));
  put32(b, 1);
  put16(b, 1);
  put16(b, 16);
  put32(b, masks.empty() ? 0 : 3);
  put32(b, stride);
  for (int i = 0; i < 4; ++i) put32(b, 0);
  for (uint32_t m : masks) put32(b, m);
  for (uint16_t p : pixels) put16(b, p);
  while (b.size() < offset + stride) b.push_back(0);
  return b;
}

}  // namespace

// Each colour field of a 16-bit pixel reaches 0..255 in proportion, rounded,
// as an 8-bit sample stands: every level of the 6-bit green of 5-6-5 and of
// the 5-bit fields of 5-6-5 and 5-5-5 (21 of 63 is 85, 3 of 31 is 25).
TEST_F(ImageFiles, SixteenBitFieldsScaleRounded) {
  const auto level = [](uint32_t v, uint32_t maximum) { return uint32_t(std::lround(v * 255.0 / maximum)); };
  std::vector<uint16_t> rgb565, rgb555;
  std::vector<uint32_t> expected565, expected555;
  for (uint32_t i = 0; i < 64; ++i) {
    const uint32_t r = i % 32, g = i, b = 31 - i % 32;
    rgb565.push_back(uint16_t(r << 11 | g << 5 | b));
    expected565.push_back(0xFF000000u | level(r, 31) << 16 | level(g, 63) << 8 | level(b, 31));
  }
  for (uint32_t i = 0; i < 32; ++i) {
    rgb555.push_back(uint16_t(i << 10 | (31 - i) << 5 | i));
    expected555.push_back(0xFF000000u | level(i, 31) << 16 | level(31 - i, 31) << 8 | level(i, 31));
  }
  EXPECT_EQ(expected565[21] >> 8 & 0xFF, 85u);
  EXPECT_EQ(expected555[3] & 0xFF, 25u);
  struct Case { const char* what; std::vector<uint8_t> bytes; std::vector<uint32_t> pixels; };
  const Case cases[] = {
      {"5-6-5 bit fields", bmp16(rgb565, {0xF800, 0x07E0, 0x001F}), expected565},
      {"5-5-5 without bit fields", bmp16(rgb555, {}), expected555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = scratchPath("short.bmp");
    writeBytes(path, c.bytes);
    BACKENDIMAGE* image = BACKEND_CREATEIMAGE(int64_t(c.pixels.size()), 1, 0, 32);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(BACKEND_LOADIMAGEFILE(path.c_str(), image), IMAGELOAD_OK);
    EXPECT_EQ(pixelsOf(image), c.pixels);
    BACKEND_DESTROYIMAGE(image);
  }
}

TEST_F(ImageFiles, LoadsInDisplayModeMinusOne) {
  ASSERT_TRUE(BACKEND_INIT(320, 200, -1, 0, 32));
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(3, 2, 0, 32);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(BACKEND_LOADIMAGEFILE(fixture("rgb3x2.png").c_str(), image), IMAGELOAD_OK);
  EXPECT_EQ(pixelsOf(image), RGB3X2);
  EXPECT_FALSE(PAGE_ISOPEN());
  BACKEND_DESTROYIMAGE(image);
  BACKEND_EXIT();
}

TEST_F(ImageFiles, BlankPathIsRefusedWithoutLookingAtTheFileSystem) {
  // A real picture under the blank name: were the name looked up, it would load.
  writeBytes(scratchPath("   "), readBytes(fixture("rgb3x2.png")));
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(3, 2, 0x12345678u, 32);
  EXPECT_EQ(BACKEND_LOADIMAGEFILE("   ", image), IMAGELOAD_REFUSED);
  EXPECT_EQ(BACKEND_LOADIMAGEFILE("", image), IMAGELOAD_REFUSED);
  EXPECT_EQ(BACKEND_LOADIMAGEFILE(nullptr, image), IMAGELOAD_REFUSED);
  EXPECT_EQ(BACKEND_LOADIMAGEFILE(fixture("rgb3x2.png").c_str(), nullptr), IMAGELOAD_REFUSED);
  EXPECT_EQ(pixelsOf(image), std::vector<uint32_t>(6, 0x12345678u));
  BACKEND_DESTROYIMAGE(image);
}

TEST_F(ImageFiles, RefusedFilesLeaveTheImageUnchanged) {
  const std::vector<uint8_t> png = readBytes(fixture("rgb3x2.png"));
  const std::vector<uint8_t> bmp = readBytes(fixture("rgb3x2.bmp"));
  ASSERT_EQ(png.size(), 101u);
  ASSERT_EQ(bmp.size(), 78u);
  writeBytes(scratchPath("text.png"), {'h', 'e', 'l', 'l', 'o'});
  writeBytes(scratchPath("cut.png"), std::vector<uint8_t>(png.begin(), png.begin() + 40));
  writeBytes(scratchPath("cut.bmp"), std::vector<uint8_t>(bmp.begin(), bmp.begin() + 58));
  writeBytes(scratchPath("bm.bmp"), {'B', 'M'});
  std::vector<uint8_t> wide = bmp;
  wide[18] = 0x88;  // width 5,000 (0x1388)
  wide[19] = 0x13;
  writeBytes(scratchPath("wide.bmp"), wide);
  std::vector<uint8_t> empty = bmp;
  empty[22] = 0;  // height 0
  empty[23] = 0;
  writeBytes(scratchPath("flat.bmp"), empty);
  // One byte more than 32 MiB, made sparse so that it costs no disk.
  {
    const int fd = ::open(scratchPath("huge.png").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, png.data(), png.size()), static_cast<ssize_t>(png.size()));
    ASSERT_EQ(::ftruncate(fd, IMAGELOAD_MAXBYTES + 1), 0);
    ::close(fd);
  }
  std::filesystem::create_directory(scratchPath("folder.png"));

  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(3, 2, 0x12345678u, 32);
  BACKENDIMAGE* square = BACKEND_CREATEIMAGE(2, 2, 0x12345678u, 32);
  BACKENDIMAGE* deep = BACKEND_CREATEIMAGE(3, 2, 0x12345678u, 24);
  struct Case { const char* what; std::string path; BACKENDIMAGE* image; int64_t error; };
  const Case cases[] = {
      {"missing file", scratchPath("nothing.png"), image, IMAGELOAD_UNREADABLE},
      {"a folder", scratchPath("folder.png"), image, IMAGELOAD_UNREADABLE},
      {"neither BMP nor PNG", scratchPath("text.png"), image, IMAGELOAD_UNKNOWN},
      {"PNG cut short", scratchPath("cut.png"), image, IMAGELOAD_DAMAGED},
      {"BMP cut short", scratchPath("cut.bmp"), image, IMAGELOAD_DAMAGED},
      {"\"BM\" alone", scratchPath("bm.bmp"), image, IMAGELOAD_DAMAGED},
      {"BMP of height 0", scratchPath("flat.bmp"), image, IMAGELOAD_DAMAGED},
      {"BMP 5,000 wide", scratchPath("wide.bmp"), image, IMAGELOAD_TOOLARGE},
      {"PNG 4,097 wide", fixture("wide4097x1.png"), image, IMAGELOAD_TOOLARGE},
      {"file above 32 MiB", scratchPath("huge.png"), image, IMAGELOAD_TOOLARGE},
      {"3 x 2 picture into a 2 x 2 image", fixture("rgb3x2.png"), square, IMAGELOAD_SIZEMISMATCH},
      {"3 x 2 BMP into a 2 x 2 image", fixture("rgb3x2.bmp"), square, IMAGELOAD_SIZEMISMATCH},
      {"into a 24-bit image", fixture("rgb3x2.png"), deep, IMAGELOAD_FORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BACKENDIMAGEINFO before{};
    ASSERT_EQ(IMAGE_QUERY(c.image, &before), 0);
    const std::vector<uint8_t> memory(before.PIXELS, before.PIXELS + before.SIZE);
    EXPECT_EQ(BACKEND_LOADIMAGEFILE(c.path.c_str(), c.image), c.error);
    BACKENDIMAGEINFO after{};
    ASSERT_EQ(IMAGE_QUERY(c.image, &after), 0);
    EXPECT_EQ(std::vector<uint8_t>(after.PIXELS, after.PIXELS + after.SIZE), memory);
    EXPECT_EQ(after.WIDTH, before.WIDTH);
    EXPECT_EQ(after.HEIGHT, before.HEIGHT);
  }
  BACKEND_DESTROYIMAGE(image);
  BACKEND_DESTROYIMAGE(square);
  BACKEND_DESTROYIMAGE(deep);
}

// A PNG read a few rows at a time: the rows come out as the whole load gives
// them, and the reader refuses what the whole load refuses at the header, a
// cut file at the row it reaches, and an image of another size or depth.
TEST_F(ImageFiles, APngReadInRowsGivesTheWholeLoadsPixels) {
  const std::vector<uint8_t> png = readBytes(fixture("rgba2x2.png"));
  BACKENDPNGREAD* reader = nullptr;
  int64_t w = 0, h = 0;
  ASSERT_EQ(BACKEND_BEGINPNGREAD(png.data(), static_cast<int64_t>(png.size()), &reader, &w, &h), IMAGELOAD_OK);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  BACKENDIMAGE* square = BACKEND_CREATEIMAGE(2, 2, 0, 32);
  BACKENDIMAGE* wide = BACKEND_CREATEIMAGE(3, 2, 0, 32);
  BACKENDIMAGE* deep = BACKEND_CREATEIMAGE(2, 2, 0, 24);
  int64_t finished = 7;
  EXPECT_EQ(BACKEND_CONTINUEPNGREAD(reader, wide, BACKEND_CLOCK(), 0, &finished), IMAGELOAD_SIZEMISMATCH);
  EXPECT_EQ(BACKEND_CONTINUEPNGREAD(reader, deep, BACKEND_CLOCK(), 0, &finished), IMAGELOAD_FORMAT);
  EXPECT_EQ(finished, 0);
  // No time allowed: one row a call.
  EXPECT_EQ(BACKEND_CONTINUEPNGREAD(reader, square, BACKEND_CLOCK(), 0, &finished), IMAGELOAD_OK);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(BACKEND_CONTINUEPNGREAD(reader, square, BACKEND_CLOCK(), 0, &finished), IMAGELOAD_OK);
  EXPECT_EQ(finished, -1);
  EXPECT_EQ(pixelsOf(square), (std::vector<uint32_t>{0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x40102030u}));
  EXPECT_EQ(BACKEND_CONTINUEPNGREAD(reader, square, BACKEND_CLOCK(), 0, &finished), IMAGELOAD_DAMAGED)
      << "nothing is left to read";
  BACKEND_ENDPNGREAD(reader);

  const std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
  const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'};
  const std::vector<uint8_t> wider = readBytes(fixture("wide4097x1.png"));
  struct Case { const char* what; const std::vector<uint8_t>* bytes; int64_t begun; };
  const Case cases[] = {
      {"neither BMP nor PNG", &text, IMAGELOAD_UNKNOWN},
      {"PNG 4,097 wide", &wider, IMAGELOAD_TOOLARGE},
      {"PNG cut in its first chunks", &cut, IMAGELOAD_DAMAGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reader = nullptr;
    EXPECT_EQ(BACKEND_BEGINPNGREAD(c.bytes->data(), static_cast<int64_t>(c.bytes->size()), &reader, &w, &h), c.begun);
    EXPECT_EQ(reader, nullptr);
  }
  const std::vector<uint8_t> rgb = readBytes(fixture("rgb3x2.png"));
  const std::vector<uint8_t> rowsCut(rgb.begin(), rgb.end() - 20);
  ASSERT_EQ(BACKEND_BEGINPNGREAD(rowsCut.data(), static_cast<int64_t>(rowsCut.size()), &reader, &w, &h), IMAGELOAD_OK);
  int64_t answer = IMAGELOAD_OK;
  finished = 0;
  for (int i = 0; i < 4 && answer == IMAGELOAD_OK && !finished; ++i)
    answer = BACKEND_CONTINUEPNGREAD(reader, wide, BACKEND_CLOCK(), 1, &finished);
  EXPECT_EQ(answer, IMAGELOAD_DAMAGED) << "a file cut in its picture";
  BACKEND_ENDPNGREAD(reader);
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(3, 2, 0, 32);
  writeBytes(scratchPath("rowscut.png"), rowsCut);
  EXPECT_EQ(BACKEND_LOADIMAGEFILE(scratchPath("rowscut.png").c_str(), image), IMAGELOAD_DAMAGED) << "as the whole load";
  BACKEND_DESTROYIMAGE(image);
  BACKEND_DESTROYIMAGE(square);
  BACKEND_DESTROYIMAGE(wide);
  BACKEND_DESTROYIMAGE(deep);
}

namespace {

// The PNG with a chunk of the given type and data put before its last chunk
// (the end marker), its length field as given.
std::vector<uint8_t> withChunkBeforeEnd(const std::vector<uint8_t>& png, const char* type, const std::string& data,
                                        uint32_t length) {
  std::vector<uint8_t> chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(length >> shift));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  chunk.insert(chunk.end(), body.begin(), body.end());
  const uint32_t crc = pngChunkCrc(body.data(), body.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
  std::vector<uint8_t> out(png.begin(), png.end() - 12);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.end() - 12, png.end());
  return out;
}

}  // namespace

// Text and profile chunks are passed over: a sound one changes nothing, and
// one whose length runs past the file's end is a damaged file, found where
// the read reaches it. (That libpng no longer takes memory of such a length
// first is held by the image-load fuzz target's allocation bound, which the
// damaged file among its seeds meets with the old loader.)
TEST_F(ImageFiles, TextChunksArePassedOverAndOneLongerThanTheFileIsDamage) {
  const std::vector<uint8_t> png = readBytes(fixture("rgb3x2.png"));
  ASSERT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
  const std::string comment = std::string("Comment") + '\0' + "three by two";
  struct Case { const char* what; std::vector<uint8_t> bytes; int64_t loaded; };
  const Case cases[] = {
      {"a sound text chunk", withChunkBeforeEnd(png, "tEXt", comment, uint32_t(comment.size())), IMAGELOAD_OK},
      {"a sound profile chunk", withChunkBeforeEnd(png, "iCCP", std::string("p") + '\0' + '\0' + "xyz", 6), IMAGELOAD_OK},
      {"a text chunk stating 1,970,172,517 bytes", withChunkBeforeEnd(png, "tEXt", comment, 0x756E7265u),
       IMAGELOAD_DAMAGED},
      {"a compressed text chunk stating 2 GiB less one", withChunkBeforeEnd(png, "zTXt", comment, 0x7FFFFFFFu),
       IMAGELOAD_DAMAGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(scratchPath("chunk.png"), c.bytes);
    BACKENDIMAGE* image = BACKEND_CREATEIMAGE(3, 2, 0x12345678u, 32);
    EXPECT_EQ(BACKEND_LOADIMAGEFILE(scratchPath("chunk.png").c_str(), image), c.loaded);
    EXPECT_EQ(pixelsOf(image), c.loaded == IMAGELOAD_OK ? RGB3X2 : std::vector<uint32_t>(6, 0x12345678u));
    // Read in rows: the chunk lies after the picture, so the rows come out
    // and the end answers as the whole load does.
    BACKENDPNGREAD* reader = nullptr;
    int64_t w = 0, h = 0, finished = 0, answer = IMAGELOAD_OK;
    ASSERT_EQ(BACKEND_BEGINPNGREAD(c.bytes.data(), int64_t(c.bytes.size()), &reader, &w, &h), IMAGELOAD_OK);
    BACKENDIMAGE* rows = BACKEND_CREATEIMAGE(3, 2, 0, 32);
    for (int i = 0; i < 4 && answer == IMAGELOAD_OK && !finished; ++i)
      answer = BACKEND_CONTINUEPNGREAD(reader, rows, BACKEND_CLOCK(), 1, &finished);
    EXPECT_EQ(answer, c.loaded);
    if (c.loaded == IMAGELOAD_OK) {
      EXPECT_EQ(pixelsOf(rows), RGB3X2);
    }
    BACKEND_ENDPNGREAD(reader);
    BACKEND_DESTROYIMAGE(rows);
    BACKEND_DESTROYIMAGE(image);
  }
}
