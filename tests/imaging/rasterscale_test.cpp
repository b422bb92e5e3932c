// Scaling to fit: the target size rules, nearest and smooth sampling, and
// the failures that leave the record untouched.
#include <gtest/gtest.h>

#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"
#include "imagewriters.h"

using namespace imagewriters;

namespace {

// Wraps a fresh 32-bit buffer, filled pixel by pixel from colour, in a PNG record with
// transparency -1. The callers release only the record, through RASTERIMAGE_DESTROY, and never the
// buffer. The checks are EXPECT because a gtest ASSERT cannot leave a function that returns a
// value.
RASTERIMAGE* makeImage(int w, int h, uint32_t (*colour)(int x, int y)) {
  BACKENDIMAGE* buffer = BACKEND_CREATEIMAGE(w, h, 0, 32);
  BACKENDIMAGEINFO info{};
  EXPECT_EQ(IMAGE_QUERY(buffer, &info), 0);
  // Each row starts at a multiple of PITCH rather than of w, so rows with padding are filled
  // correctly; x counts whole 32-bit pixels only after the cast.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(info.PIXELS + y * info.PITCH)[x] = colour(x, y);
  RASTERIMAGE* image = nullptr;
  EXPECT_TRUE(RASTERIMAGE_NEWRECORD(buffer, w, h, RASTERFORMAT_PNG, -1, &image, nullptr));
  return image;
}

// Opaque, with the column number times 10 in the low bits, so a scaled pixel tells which source
// column it came from. Up to column 25 the value stays within the blue byte.
uint32_t byColumn(int x, int) { return 0xFF000000u | uint32_t(x * 10); }

}  // namespace

// A limit of 0 or less does not count. The width limit applies first and the height limit then
// works on that result: 400 x 200 under 100 x 30 becomes 100 x 50, then 60 x 30. A side that would
// fall below one pixel is kept at 1, as for 1 x 1000 under a height of 10.
TEST(RasterScale, TargetSizes) {
  struct Case {
    const char* what;
    int w, h, maxW, maxH;
    bool enlarge;
    int newW, newH;
  };
  const Case cases[] = {
      {"no limits", 400, 200, 0, 0, true, 400, 200},
      {"negative limits", 400, 200, -1, -5, true, 400, 200},
      {"width limit", 400, 200, 100, 0, false, 100, 50},
      {"larger width limit without enlarging", 400, 200, 800, 0, false, 400, 200},
      {"larger width limit, enlarging", 400, 200, 800, 0, true, 800, 400},
      {"both limits", 400, 200, 100, 30, false, 60, 30},
      {"height raised to 1", 1, 1000, 0, 10, false, 1, 10},
      {"height limit of 1", 400, 200, 0, 1, false, 2, 1},
      {"width only limits 1 x 1000 nothing", 1, 1000, 5, 0, false, 1, 1000},
      {"height limit, enlarging", 100, 50, 0, 100, true, 200, 100},
      {"larger height limit without a width limit, not enlarging", 100, 50, 0, 100, false, 100, 50},
      {"larger height limit under a larger width limit, not enlarging", 100, 50, 300, 100, false, 100, 50},
      {"enlarging to the width, then shrunk to the height", 100, 100, 300, 200, true, 200, 200},
      {"same size", 100, 50, 100, 50, false, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* image = makeImage(c.w, c.h, byColumn);
    BACKENDIMAGE* before = image->IMAGE;
    std::string error;
    ASSERT_TRUE(RASTERIMAGE_SCALETOFIT(image, c.maxW, c.maxH, &error, c.enlarge, false)) << error;
    EXPECT_EQ(image->WIDTH, c.newW);
    EXPECT_EQ(image->HEIGHT, c.newH);
    BACKENDIMAGEINFO info{};
    // The buffer is asked for its own size, since the record's fields could be right while the
    // pixels behind them are not.
    ASSERT_EQ(IMAGE_QUERY(image->IMAGE, &info), 0);
    EXPECT_EQ(info.WIDTH, c.newW);
    EXPECT_EQ(info.HEIGHT, c.newH);
    // When the size does not change, the record must keep the very same buffer, not an equal copy.
    if (c.newW == c.w && c.newH == c.h) {
      EXPECT_EQ(image->IMAGE, before) << "no buffer made";
    }
    EXPECT_EQ(image->FORMAT, RASTERFORMAT_PNG);
    EXPECT_EQ(image->TRANSPARENCY, -1);
    RASTERIMAGE_DESTROY(image);
  }
}

TEST(RasterScale, NearestPicksTruncatedSourcePixels) {
  // Column 1 is the one that tells truncation from rounding: 5 / 3 is 1.67, which rounding would
  // turn into column 2, blue 20 instead of 10.
  RASTERIMAGE* image = makeImage(5, 1, byColumn);
  std::string error;
  ASSERT_TRUE(RASTERIMAGE_SCALETOFIT(image, 3, 0, &error, false, false));
  // Columns 0 x 5 / 3 = 0, 1 x 5 / 3 = 1, 2 x 5 / 3 = 3; height 1 x 3 / 5 -> 1.
  EXPECT_EQ(pixelsOf(image), (std::vector<uint32_t>{0xFF000000, 0xFF00000A, 0xFF00001E}));
  RASTERIMAGE_DESTROY(image);
}

TEST(RasterScale, SmoothSampling) {
  RASTERIMAGE* image = makeImage(5, 1, byColumn);
  std::string error;
  ASSERT_TRUE(RASTERIMAGE_SCALETOFIT(image, 10, 0, &error, true, true)) << error;
  ASSERT_EQ(image->WIDTH, 10);
  ASSERT_EQ(image->HEIGHT, 2);
  const auto p = pixelsOf(image);
  // Column 9: sx = 5 x 9.5 / 10 - 0.5 = 4.25 over columns 4 and 4 (clamped):
  // blue 40. Column 0: sx = -0.25 raised to 0: blue 0. Column 1: sx 0.25:
  // 0.75 x 0 + 0.25 x 10 = 2.5 -> 3. Column 5: sx 2.25 -> 22.5 -> 23.
  EXPECT_EQ(p[9], 0xFF000028u);
  EXPECT_EQ(p[0], 0xFF000000u);
  EXPECT_EQ(p[1], 0xFF000003u);
  EXPECT_EQ(p[5], 0xFF000017u);
  // Index 10 starts the second row. The source has a single row, so both output rows blend it with
  // itself and must match.
  EXPECT_EQ(p[10 + 9], 0xFF000028u);
  RASTERIMAGE_DESTROY(image);

  // Alpha weighting: a transparent neighbour adds nothing to the colour.
  const uint32_t upper[2] = {0xFFFF0000u, 0x000000FFu};
  // Alpha is 0.5 x 255 = 127.5, rounded to 128 (0x80). Red stays 255 because colour is weighted by
  // alpha; a plain average would halve it and let in the blue of the transparent pixel.
  EXPECT_EQ(RASTERIMAGE_SMOOTHPIXEL(upper, upper, 0, 1, 0.5, 0.0), 0x80FF0000u);
  const uint32_t clear[2] = {0, 0};
  // With four transparent neighbours the alpha weights sum to 0, so there is nothing to divide the
  // colour by; the result has to be 0.
  EXPECT_EQ(RASTERIMAGE_SMOOTHPIXEL(clear, clear, 0, 1, 0.3, 0.7), 0u);
  const uint32_t opaque[2] = {0xFF102030u, 0xFF302010u};
  EXPECT_EQ(RASTERIMAGE_SMOOTHPIXEL(opaque, opaque, 0, 1, 0.5, 0.5) >> 24, 255u);
  // Each channel from its own byte of the four neighbours, weighted
  // 3/8, 1/8, 3/8 and 1/8: red 16, 48, 64, 96 -> 48; green 32, 32, 80, 80
  // -> 56; blue 48, 16, 96, 64 -> 64.
  const uint32_t lower[2] = {0xFF405060u, 0xFF605040u};
  EXPECT_EQ(RASTERIMAGE_SMOOTHPIXEL(opaque, lower, 0, 1, 0.25, 0.5), 0xFF303840u);

  struct Case {
    double value;
    uint32_t channel;
  };
  // Halves round up, not to the even number (2.5 gives 3), and values outside 0 to 255 are
  // clamped.
  const Case channels[] = {{-3, 0}, {0, 0}, {0.49, 0}, {0.5, 1}, {2.5, 3}, {254.6, 255}, {300, 255}};
  for (const Case& c : channels) EXPECT_EQ(RASTERIMAGE_SCALEDCHANNEL(c.value), c.channel) << c.value;

  // All transparent stays all 0; fully opaque keeps alpha 255.
  image = makeImage(7, 3, [](int, int) { return 0u; });
  ASSERT_TRUE(RASTERIMAGE_SCALETOFIT(image, 13, 0, &error, true, true));
  for (uint32_t v : pixelsOf(image)) EXPECT_EQ(v, 0u);
  RASTERIMAGE_DESTROY(image);
  image = makeImage(7, 3, [](int x, int y) { return 0xFF000000u | uint32_t(x * 30 + y); });
  ASSERT_TRUE(RASTERIMAGE_SCALETOFIT(image, 4, 0, &error, false, true));
  for (uint32_t v : pixelsOf(image)) EXPECT_EQ(v >> 24, 255u);
  RASTERIMAGE_DESTROY(image);
}

// Each platform replaces one hook, so each case stops at a different step of the scaling.
TEST(RasterScale, FailuresLeaveTheRecord) {
  RASTERPLATFORM noTarget, badSource, shortSource, badTarget, shortTarget;
  noTarget.CREATEIMAGE = [](int64_t, int64_t, uint32_t, int64_t) -> BACKENDIMAGE* { return nullptr; };
  // Static because the hooks are lambdas without captures and can still name it. It lets them tell
  // the source buffer from the newly made target, and is set again for each case.
  static BACKENDIMAGE* sourceBuffer = nullptr;
  badSource.QUERYIMAGE = [](const BACKENDIMAGE* i, BACKENDIMAGEINFO* info) -> int64_t {
    const int64_t r = IMAGE_QUERY(i, info);
    if (i == sourceBuffer) info->BYTESPERPIXEL = 2;
    return r;
  };
  shortSource.QUERYIMAGE = [](const BACKENDIMAGE* i, BACKENDIMAGEINFO* info) -> int64_t {
    const int64_t r = IMAGE_QUERY(i, info);
    if (i == sourceBuffer) info->SIZE -= 1;
    return r;
  };
  badTarget.QUERYIMAGE = [](const BACKENDIMAGE* i, BACKENDIMAGEINFO* info) -> int64_t {
    // The source still passes, so the refusal comes only once a target has been allocated.
    if (i != sourceBuffer) return 1;
    return IMAGE_QUERY(i, info);
  };
  shortTarget.QUERYIMAGE = [](const BACKENDIMAGE* i, BACKENDIMAGEINFO* info) -> int64_t {
    const int64_t r = IMAGE_QUERY(i, info);
    if (i != sourceBuffer) info->WIDTH += 1;
    return r;
  };
  struct Case {
    const char* what;
    RASTERPLATFORM platform;
    int maxW;
    bool enlarge;
    const char* message;
  };
  // Only the first case enlarges: without that flag 100 x 100 would stay as it is under a limit of
  // 5000. The others shrink to 50 because an unchanged size makes no target buffer.
  const Case cases[] = {
      {"enlarged past 4,096", {}, 5000, true, "image dimension exceeds the 4,096 pixel safety limit"},
      {"source not 32-bit", badSource, 50, false, "the source is not a valid 32-bit image of the graphics layer"},
      {"source memory short", shortSource, 50, false, "source image dimensions or pitch are invalid"},
      {"no target", noTarget, 50, false, "unable to allocate a scaled image buffer"},
      {"target query refused", badTarget, 50, false, "the graphics layer returned an invalid scaled image buffer"},
      {"target of another size", shortTarget, 50, false, "scaled image dimensions or pitch are invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* image = makeImage(100, 100, byColumn);
    sourceBuffer = image->IMAGE;
    // This copy shares the buffer with the record, so it can only show a changed pointer or size;
    // the pixels are copied separately.
    const RASTERIMAGE before = *image;
    const auto pixels = pixelsOf(image);
    RASTERIMAGE_SETPLATFORM(c.platform);
    std::string error;
    EXPECT_FALSE(RASTERIMAGE_SCALETOFIT(image, c.maxW, 0, &error, c.enlarge, false));
    // The platform setting outlives the call, so the default goes back before later checks and
    // cases run. The EXPECT above, unlike an ASSERT, lets this line run even when it fails.
    RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(image->IMAGE, before.IMAGE);
    EXPECT_EQ(image->WIDTH, before.WIDTH);
    EXPECT_EQ(image->HEIGHT, before.HEIGHT);
    EXPECT_EQ(pixelsOf(image), pixels);
    RASTERIMAGE_DESTROY(image);
  }
  std::string error;
  EXPECT_FALSE(RASTERIMAGE_SCALETOFIT(nullptr, 10, 10, &error, false, false));
  EXPECT_EQ(error, "image is not initialized");
  RASTERIMAGE bare{};
  EXPECT_FALSE(RASTERIMAGE_SCALETOFIT(&bare, 10, 10, &error, false, false));
  EXPECT_EQ(error, "image is not initialized");
  // A real buffer gets the record past the initialization check, so that the width of 0 is what is
  // refused.
  bare.IMAGE = BACKEND_CREATEIMAGE(1, 1, 0, 32);
  bare.WIDTH = 0, bare.HEIGHT = 1;
  EXPECT_FALSE(RASTERIMAGE_SCALETOFIT(&bare, 10, 10, &error, false, false));
  EXPECT_EQ(error, "image dimensions must be positive");
  // The record is a local variable, so only its buffer is released.
  BACKEND_DESTROYIMAGE(bare.IMAGE);
}
