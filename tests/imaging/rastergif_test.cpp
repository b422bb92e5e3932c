// The GIF decoder: the block walk, the canvas rule, interlacing, the LZW
// decompressor's code widths, and every failure message.
#include "imaging/rastergif.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "imaging/rastergifinternal.h"
#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"
#include "imagewriters.h"

using namespace imagewriters;

namespace {

const std::vector<uint32_t> FOUR = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

bool decode(const Bytes& b, RASTERIMAGE** image, std::string* error) {
  return RASTERGIF_DECODE(b.data(), int64_t(b.size()), image, error);
}

GifFrame frame(int left, int top, int w, int h, uint8_t index = 1) {
  GifFrame f;
  f.left = left, f.top = top, f.width = w, f.height = h;
  f.indices.assign(size_t(w) * h, index);
  return f;
}

}  // namespace

TEST(RasterGif, FrameOnItsScreen) {
  RASTERIMAGE* image = nullptr;
  std::string error;
  // 4 x 4 at (6, 6) on 10 x 10: the uncovered canvas is background 2, opaque.
  ASSERT_TRUE(decode(gifFile(10, 10, FOUR, frame(6, 6, 4, 4), 2), &image, &error)) << error;
  EXPECT_EQ(image->WIDTH, 10);
  EXPECT_EQ(image->HEIGHT, 10);
  EXPECT_EQ(image->FORMAT, RASTERFORMAT_GIF);
  EXPECT_EQ(image->TRANSPARENCY, 0);
  auto p = pixelsOf(image);
  EXPECT_EQ(p[0], 0xFF00FF00u);
  EXPECT_EQ(p[6 * 10 + 5], 0xFF00FF00u);
  EXPECT_EQ(p[6 * 10 + 6], 0xFFFF0000u);
  EXPECT_EQ(p[99], 0xFFFF0000u);
  RASTERIMAGE_DESTROY(image);
  // The same pixels into a buffer whose rows are padded.
  RASTERIMAGE_SETPLATFORM(paddedPlatform());
  ASSERT_TRUE(decode(gifFile(10, 10, FOUR, frame(6, 6, 4, 4), 2), &image, &error)) << error;
  RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
  EXPECT_EQ(pixelsOf(image, PADDEDEXTRA), p);
  RASTERIMAGE_DESTROY(image);

  image = reinterpret_cast<RASTERIMAGE*>(1);
  EXPECT_FALSE(decode(gifFile(10, 10, FOUR, frame(7, 6, 4, 4)), &image, &error));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(error, "GIF image rectangle lies outside its logical screen");
}

TEST(RasterGif, CanvasAndTransparency) {
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t uncovered, covered;
    int64_t transparency;
  };
  GifFrame transparent = frame(1, 0, 1, 1, 3);
  transparent.transparent = 3;
  GifFrame local = frame(1, 0, 1, 1, 1);
  local.localTable = FOUR;
  GifFrame index200 = frame(1, 0, 1, 1, 200);
  index200.transparent = 200;
  index200.minimumCodeSize = 8;
  Bytes twoControls = gifHeader(2, 1, FOUR, 2);
  graphicsControl(twoControls, 3);
  graphicsControl(twoControls, -2);
  gifFrame(twoControls, frame(1, 0, 1, 1, 3));
  twoControls.push_back(0x3B);
  Bytes comment = gifHeader(2, 1, FOUR, 2);
  comment.insert(comment.end(), {0x21, 0xFE, 3, 'a', 'b', 'c', 2, 'd', 'e', 0});
  gifFrame(comment, frame(1, 0, 1, 1, 1));
  const Case cases[] = {
      {"background 2 of 4, opaque", gifFile(2, 1, FOUR, frame(1, 0, 1, 1), 2), 0xFF00FF00, 0xFFFF0000, 0},
      {"background index past the table", gifFile(2, 1, FOUR, frame(1, 0, 1, 1), 9), 0, 0xFFFF0000, 0},
      {"transparent index: canvas 0", gifFile(2, 1, FOUR, transparent, 2), 0, 0, -1},
      {"no global table, local one: canvas 0, not transparent", gifFile(2, 1, {}, local, 2), 0, 0xFFFF0000, 0},
      {"transparent 200 of 4 entries", gifFile(2, 1, FOUR, index200, 2), 0, 0, -1},
      {"a later control without transparency wins", twoControls, 0xFF00FF00, 0xFF0000FF, 0},
      {"other extensions are skipped", comment, 0xFF00FF00, 0xFFFF0000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* image = nullptr;
    std::string error;
    ASSERT_TRUE(decode(c.bytes, &image, &error)) << error;
    EXPECT_EQ(pixelsOf(image), (std::vector<uint32_t>{c.uncovered, c.covered}));
    EXPECT_EQ(image->TRANSPARENCY, c.transparency);
    RASTERIMAGE_DESTROY(image);
  }
}

TEST(RasterGif, InterlacedRowsComeInFourPasses) {
  GifFrame f = frame(0, 0, 1, 5);
  f.interlaced = true;
  f.indices = {0, 1, 2, 3, 0};  // rows 0, 4, 2, 1, 3
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decode(gifFile(1, 5, FOUR, f), &image, &error)) << error;
  // Row 0 index 0, row 1 index 3, row 2 index 2, row 3 index 0, row 4 index 1.
  EXPECT_EQ(pixelsOf(image), (std::vector<uint32_t>{0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF000000, 0xFFFF0000}));
  RASTERIMAGE_DESTROY(image);
}

// A full table of 256 colours, global or the frame's own: the first and the
// last entry both paint their colours, and the background is the last.
TEST(RasterGif, AllOf256TableEntriesAreRead) {
  std::vector<uint32_t> table(256);
  for (uint32_t i = 0; i < 256; ++i) table[i] = (0x010203u * i ^ 0x5A0000u) & 0xFFFFFFu;
  GifFrame first = frame(0, 0, 3, 1);
  first.indices = {0, 255, 128};
  first.minimumCodeSize = 8;
  GifFrame own = first;
  own.localTable = table;
  struct Case { const char* what; Bytes bytes; };
  const Case cases[] = {
      {"the global table", gifFile(4, 1, table, first, 255)},
      {"the frame's own table", gifFile(4, 1, table, own, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* image = nullptr;
    std::string error;
    ASSERT_TRUE(decode(c.bytes, &image, &error)) << error;
    EXPECT_EQ(pixelsOf(image), (std::vector<uint32_t>{0xFF000000u | table[0], 0xFF000000u | table[255],
                                                     0xFF000000u | table[128], 0xFF000000u | table[255]}));
    RASTERIMAGE_DESTROY(image);
  }
}

TEST(RasterGif, OnlyTheFirstImageIsRead) {
  Bytes b = gifHeader(2, 1, FOUR);
  gifFrame(b, frame(0, 0, 2, 1, 3));
  b.insert(b.end(), {0x2C, 0xFF, 0xFF, 0x77});  // a malformed second image, never examined
  RASTERIMAGE* image = nullptr;
  std::string error;
  ASSERT_TRUE(decode(b, &image, &error)) << error;
  EXPECT_EQ(pixelsOf(image), (std::vector<uint32_t>{0xFF0000FF, 0xFF0000FF}));
  RASTERIMAGE_DESTROY(image);
}

// The LZW tests run in the plain stack walk and in the direct
// decompressor alike.
class RasterGifLzwModes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { rasterGifUseReference(GetParam()); }
  void TearDown() override { rasterGifUseReference(false); }
};
INSTANTIATE_TEST_SUITE_P(Both, RasterGifLzwModes, ::testing::Values(false, true));

TEST_P(RasterGifLzwModes, ExtraCodesUnreadAndEarlyEnd) {
  std::vector<uint8_t> indices;
  std::string error;
  // Three pixels' codes then garbage codes that would be undefined: never read.
  CodeWriter w;
  w.put(4, 3);
  for (uint32_t c : {1, 2, 3, 7, 7, 7}) w.put(c, 3);
  Bytes data = w.finish();
  ASSERT_TRUE(RASTERGIF_DECODELZW(data.data(), int64_t(data.size()), 2, 3, &indices, &error)) << error;
  EXPECT_EQ(indices, (std::vector<uint8_t>{1, 2, 3}));
  // The end code after two of three pixels.
  data = lzwCodes({1, 2}, 2);
  EXPECT_FALSE(RASTERGIF_DECODELZW(data.data(), int64_t(data.size()), 2, 3, &indices, &error));
  EXPECT_EQ(error, "GIF LZW stream produced the wrong pixel count");
}

// Codes grow from 9 to 10 bits once the next free code reaches 512
// (minimum size 8), and at 4,095 the table stops growing until a clear;
// the same in the plain stack walk and in the direct decompressor.
TEST_P(RasterGifLzwModes, CodeWidths) {
  CodeWriter w;
  int width = 9;
  w.put(256, width);
  std::vector<uint8_t> expected;
  int64_t next = 258;
  // After the first code each code adds an entry; code 0 each time.
  w.put(0, width);
  expected.push_back(0);
  while (next < 4096) {
    w.put(0, width);
    expected.push_back(0);
    ++next;
    if (next == (int64_t(1) << width) && width < 12) ++width;
  }
  EXPECT_EQ(width, 12);
  // The table is full: more codes stay 12 bits and define nothing, so code
  // 4,095 stays the last entry and the next free code (4,096) is undefined.
  w.put(5, 12);
  expected.push_back(5);
  w.put(4095, 12);  // the entry made last: "0" + "0"
  expected.insert(expected.end(), {0, 0});
  // A clear brings width 9 back.
  w.put(256, 12);
  w.put(7, 9);
  expected.push_back(7);
  Bytes data = w.finish();
  std::vector<uint8_t> indices;
  std::string error;
  ASSERT_TRUE(RASTERGIF_DECODELZW(data.data(), int64_t(data.size()), 8, int64_t(expected.size()), &indices, &error))
      << error;
  EXPECT_EQ(indices.size(), expected.size());
  EXPECT_TRUE(indices == expected);

  // Exactly at 512 the width grows: a 9-bit code right after would be misread.
  CodeWriter v;
  v.put(256, 9);
  v.put(1, 9);
  for (int64_t n = 258; n < 511; ++n) v.put(1, 9);  // entries 258..510
  v.put(2, 9);                                         // defines 511; next becomes 512 -> 10 bits
  v.put(3, 10);
  data = v.finish();
  const int64_t count = 1 + (511 - 258) + 1 + 1;
  ASSERT_TRUE(RASTERGIF_DECODELZW(data.data(), int64_t(data.size()), 8, count, &indices, &error)) << error;
  EXPECT_EQ(indices.back(), 3);
  EXPECT_EQ(indices[size_t(count) - 2], 2);
}

namespace {

// A code stream that follows the decoder's own table (long strings, the code
// about to be defined, clears, the 12-bit ceiling, now and then an undefined
// code or an early end), and the pixels it stands for until it stops.
struct CodeStream {
  Bytes data;
  int64_t total = 0;
};

CodeStream randomCodeStream(std::mt19937& random, int m) {
  const int64_t clear = int64_t(1) << m;
  CodeWriter w;
  int width = m + 1;
  int64_t next = clear + 2, previous = -1, total = 0;
  std::vector<int64_t> lengths(4096, 1);
  w.put(uint32_t(clear), width);
  const int codes = 1 + int(random() % 6000);
  for (int i = 0; i < codes; ++i) {
    const uint32_t pick = random() % 1000;
    int64_t code;
    if (pick < 3) {
      code = clear;
    } else if (pick < 5) {
      code = clear + 1;
    } else if (pick < 7) {
      code = next + 1 + random() % 3;
    } else if (previous < 0 || pick < 300) {
      code = random() % clear;
    } else {
      code = next - int64_t(random() % std::min<int64_t>(next - clear - 1, 40));
      if (code == clear || code == clear + 1) code = next;
    }
    if (code >= (int64_t(1) << width)) code = random() % clear;
    w.put(uint32_t(code), width);
    if (code == clear) {
      width = m + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == clear + 1 || code > next) break;
    const int64_t length = code < clear ? 1 : code == next ? lengths[size_t(previous)] + 1 : lengths[size_t(code)];
    total += length;
    if (previous >= 0 && next <= 4095) {
      lengths[size_t(next)] = lengths[size_t(previous)] + 1;
      ++next;
      if (next == (int64_t(1) << width) && width < 12) ++width;
    }
    previous = code;
    if (total > 200000) break;
  }
  return CodeStream{w.finish(), total};
}

}  // namespace

// Random code streams cut at and around their pixel count: the direct
// decompressor gives the plain stack walk's indices or its message.
TEST(RasterGifLzw, DirectMatchesTheStackWalkOnStreams) {
  std::mt19937 random(45);
  int64_t compared = 0, succeeded = 0;
  for (int stream = 0; stream < 400; ++stream) {
    const int m = 2 + int(random() % 7);
    const CodeStream codes = randomCodeStream(random, m);
    const Bytes& data = codes.data;
    const int64_t total = codes.total;
    for (const int64_t count : {total, total - 1, total + 1, total / 2 + 1, int64_t(1)}) {
      if (count < 1) continue;
      std::vector<uint8_t> direct, walked;
      std::string directError, walkedError;
      rasterGifUseReference(false);
      const bool directOk = RASTERGIF_DECODELZW(data.data(), int64_t(data.size()), m, count, &direct, &directError);
      rasterGifUseReference(true);
      const bool walkedOk = RASTERGIF_DECODELZW(data.data(), int64_t(data.size()), m, count, &walked, &walkedError);
      rasterGifUseReference(false);
      ASSERT_EQ(directOk, walkedOk) << "stream " << stream << " count " << count << ": " << walkedError;
      if (walkedOk) {
        ASSERT_EQ(direct.size(), size_t(count));
        ASSERT_TRUE(direct == walked) << "stream " << stream << " count " << count;
        ++succeeded;
      } else {
        ASSERT_EQ(directError, walkedError) << "stream " << stream << " count " << count;
      }
      ++compared;
    }
  }
  // Both outcomes were exercised, not only failures.
  EXPECT_GT(succeeded, 400);
  EXPECT_GT(compared - succeeded, 100);
}

// Whole files of those streams, as frames of whole rows (the strings
// decompressed straight into the canvas as pixels) covering the screen or
// between bands of background, with a transparent index or none and palettes
// that lack some of the stream's indices; and as a frame narrower than its
// screen, or interlaced, which take the indices: every decode gives the
// canvas, or the message, of the plain stack walk painted row by row.
TEST(RasterGif, CanvasFramesMatchTheStackWalkPaintedRowByRow) {
  std::mt19937 random(82);
  int64_t compared = 0, succeeded = 0, missing = 0;
  const std::string missingMessage = "GIF pixel references a missing palette entry";
  for (int stream = 0; stream < 1000; ++stream) {
    const int m = 2 + int(random() % 7);
    const CodeStream codes = randomCodeStream(random, m);
    // Rows that take all of the stream's pixels, most of them, or one more.
    const int64_t wanted = std::max<int64_t>(1, codes.total + (random() % 8 == 0 ? 1 : -int64_t(random() % 3)));
    const int width = 1 + int(random() % 40);
    const int height = int(std::clamp<int64_t>(wanted / width + (wanted % width != 0 && random() % 8 == 0), 1, 4096));
    const int shape = int(random() % 4);  // covering, under a band, narrower, interlaced
    const int band = shape == 1 ? int(random() % 3) : 0, below = shape == 1 ? 1 + int(random() % 2) : 0;
    const int margin = shape == 2 ? 1 + int(random() % 3) : 0;
    // A palette of all of the stream's indices, or of half of them.
    const size_t entries = size_t(1) << (random() % 3 == 0 ? std::max(1, m - 1) : m);
    std::vector<uint32_t> palette(entries);
    for (uint32_t& c : palette) c = random() & 0xFFFFFF;
    Bytes b = gifHeader(width + margin, band + height + below, palette, int(random() % 4));
    if (random() % 3 == 0) graphicsControl(b, int(random() % (size_t(1) << m)));
    b.push_back(0x2C);
    put16le(b, uint32_t(margin));
    put16le(b, uint32_t(band));
    put16le(b, uint32_t(width));
    put16le(b, uint32_t(height));
    b.push_back(shape == 3 ? 0x40 : 0);
    b.push_back(uint8_t(m));
    subBlocks(b, codes.data);
    b.push_back(0x3B);
    RASTERIMAGE *fast = nullptr, *literal = nullptr;
    std::string fastError, literalError;
    rasterGifUseReference(false);
    const bool fastOk = decode(b, &fast, &fastError);
    rasterGifUseReference(true);
    const bool literalOk = decode(b, &literal, &literalError);
    rasterGifUseReference(false);
    ASSERT_EQ(fastOk, literalOk) << "stream " << stream << ": " << literalError;
    ASSERT_EQ(fastError, literalError) << "stream " << stream;
    if (fastOk) {
      ASSERT_EQ(fast->TRANSPARENCY, literal->TRANSPARENCY);
      ASSERT_TRUE(pixelsOf(fast) == pixelsOf(literal)) << "stream " << stream;
      ++succeeded;
    }
    missing += literalError == missingMessage;
    RASTERIMAGE_DESTROY(fast);
    RASTERIMAGE_DESTROY(literal);
    ++compared;
  }
  // Pictures, missing entries and the decompressor's own failures were all met.
  EXPECT_GT(succeeded, 100) << compared << " compared, " << missing << " missing";
  EXPECT_GT(missing, 10);
  EXPECT_GT(compared - succeeded - missing, 30);
}

TEST(RasterGifLzw, ReadCodeBounds) {
  const uint8_t data[2] = {0xAB, 0xCD};
  int64_t position = 4;
  EXPECT_EQ(RASTERGIF_READCODE(data, 2, &position, 12), 0xCDA);
  EXPECT_EQ(position, 16);
  EXPECT_EQ(RASTERGIF_READCODE(data, 2, &position, 2), -1);
  position = 0;
  EXPECT_EQ(RASTERGIF_READCODE(data, 2, &position, 13), -1);
  EXPECT_EQ(RASTERGIF_READCODE(data, 2, &position, 1), -1);
  position = -1;
  EXPECT_EQ(RASTERGIF_READCODE(data, 2, &position, 3), -1);
}

TEST(RasterGif, Failures) {
  const Bytes good = gifFile(2, 1, FOUR, frame(0, 0, 2, 1));
  const size_t image = 13 + 12;  // the 2C byte
  auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
  auto with = [](Bytes b, std::initializer_list<uint8_t> tail) {
    b.insert(b.end(), tail);
    return b;
  };
  const Bytes head = gifHeader(2, 1, FOUR);
  Bytes zeroScreen = good;
  zeroScreen[6] = 0;
  Bytes wideFrame = good;
  wideFrame[image + 5] = 0x01, wideFrame[image + 6] = 0x10;
  Bytes localCut = head;
  localCut.insert(localCut.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x81, 1, 2, 3});
  Bytes noTable = gifHeader(2, 1, {});
  noTable.insert(noTable.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 1, 0x44, 0});
  Bytes badCodeSize = good;
  badCodeSize[image + 10] = 9;
  Bytes codeSizeOne = good;
  codeSizeOne[image + 10] = 1;
  GifFrame missing = frame(0, 0, 2, 1, 3);
  missing.localTable = {0x000000, 0xFFFFFF};
  missing.minimumCodeSize = 2;
  CodeWriter firstBad;
  firstBad.put(4, 3);
  firstBad.put(6, 3);
  CodeWriter undefined;
  undefined.put(1, 3);
  undefined.put(7, 3);
  Bytes lzwHead = head;
  lzwHead.insert(lzwHead.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2});
  auto withData = [&](const Bytes& codes) {
    Bytes b = lzwHead;
    subBlocks(b, codes);
    return b;
  };
  CodeWriter ranOut;
  ranOut.put(4, 3);
  ranOut.put(1, 3);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"12 bytes", cut(12), "GIF logical screen descriptor is truncated"},
      {"screen of width 0", zeroScreen, "image dimensions must be positive"},
      {"global table cut", cut(20), "GIF global color table is truncated"},
      {"21 last", with(head, {0x21}), "GIF extension label is truncated"},
      {"F9 last", with(head, {0x21, 0xF9}), "GIF graphics-control extension is truncated"},
      {"control block size 5", with(head, {0x21, 0xF9, 5, 0, 0, 0, 0, 0}), "GIF graphics-control extension is malformed"},
      {"control bytes cut", with(head, {0x21, 0xF9, 4, 1, 0}), "GIF graphics-control extension is malformed"},
      {"control bytes one short", with(head, {0x21, 0xF9, 4, 1, 0, 0}), "GIF graphics-control extension is malformed"},
      {"control terminator missing", with(head, {0x21, 0xF9, 4, 1, 0, 0, 3, 9}), "GIF graphics-control terminator is missing"},
      {"control terminator past the end", with(head, {0x21, 0xF9, 4, 1, 0, 0, 3}), "GIF graphics-control terminator is missing"},
      {"extension length missing", with(head, {0x21, 0xFE, 2, 'a', 'b'}), "GIF extension sub-block list is truncated"},
      {"extension block past the end", with(head, {0x21, 0xFE, 9, 'a'}), "GIF extension sub-block extends beyond the file"},
      {"descriptor cut", with(head, {0x2C, 0, 0, 0, 0, 2, 0, 1, 0}), "GIF image descriptor is truncated"},
      {"frame 4,097 wide", wideFrame, "image dimension exceeds the 4,096 pixel safety limit"},
      {"local table cut", localCut, "GIF local color table is truncated"},
      {"no colour table", noTable, "GIF image has no color table"},
      {"code size missing", with(head, {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0}), "GIF LZW code size is missing"},
      {"data length missing", with(head, {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 1, 0x44}), "GIF data sub-block list is truncated"},
      {"data block past the end", with(head, {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 5, 0x44}), "GIF data sub-block extends beyond the file"},
      {"no data", with(head, {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 0}), "GIF image has no compressed pixel data"},
      {"code size 9", badCodeSize, "GIF has an unsupported LZW minimum code size"},
      {"code size 1", codeSizeOne, "GIF has an unsupported LZW minimum code size"},
      {"codes run out", withData(ranOut.finish()), "GIF LZW stream ended before all pixels were decoded"},
      {"first code after a clear is not a colour", withData(firstBad.finish()), "GIF LZW stream begins with an invalid code"},
      {"code past the next free one", withData(undefined.finish()), "GIF LZW stream references an undefined code"},
      {"early end code", withData(lzwCodes({1}, 2)), "GIF LZW stream produced the wrong pixel count"},
      {"unknown block", with(head, {0x2D}), "GIF contains an unknown top-level block"},
      {"trailer first", with(head, {0x3B}), "GIF contains no image frame"},
      {"nothing after the table", head, "GIF contains no image frame"},
      {"index past the palette", gifFile(2, 1, {}, missing), "GIF pixel references a missing palette entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* record = reinterpret_cast<RASTERIMAGE*>(1);
    std::string error;
    EXPECT_FALSE(decode(c.bytes, &record, &error));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(error, c.message);
  }
}

TEST(RasterGif, CanvasFailures) {
  const Bytes good = gifFile(2, 1, FOUR, frame(0, 0, 2, 1));
  struct Case {
    const char* what;
    RASTERPLATFORM platform;
    const char* message;
  };
  RASTERPLATFORM none, refused, threeBytes;
  none.CREATEIMAGE = [](int64_t, int64_t, uint32_t, int64_t) -> BACKENDIMAGE* { return nullptr; };
  refused.QUERYIMAGE = [](const BACKENDIMAGE*, BACKENDIMAGEINFO*) -> int64_t { return 1; };
  threeBytes.QUERYIMAGE = [](const BACKENDIMAGE* i, BACKENDIMAGEINFO* info) {
    const int64_t r = IMAGE_QUERY(i, info);
    info->BYTESPERPIXEL = 3;
    return r;
  };
  const Case cases[] = {
      {"no canvas", none, "unable to allocate the GIF pixel buffer"},
      {"query refused", refused, "the graphics layer returned an invalid GIF pixel buffer"},
      {"3 bytes a pixel", threeBytes, "the graphics layer returned an invalid GIF pixel buffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE_SETPLATFORM(c.platform);
    RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
    std::string error;
    EXPECT_FALSE(decode(good, &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(error, c.message);
  }
  RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
}
