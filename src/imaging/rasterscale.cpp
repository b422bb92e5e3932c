// Scaling to fit: the target size from the limits, then one pass over a new
// buffer, nearest or alpha-weighted bilinear. The record changes only once
// the new buffer is complete.
#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"

namespace {

// The failure texts of RASTERIMAGE_SCALETOFIT, handed out through fail; a refused size gets its
// text from RASTERIMAGE_VALIDATEDIMENSIONS instead.
const char* const MESSAGE_NOTINITIALIZED = "image is not initialized";
const char* const MESSAGE_SOURCEINVALID = "the source is not a valid 32-bit image of the graphics layer";
const char* const MESSAGE_SOURCEGEOMETRY = "source image dimensions or pitch are invalid";
const char* const MESSAGE_NOTARGET = "unable to allocate a scaled image buffer";
const char* const MESSAGE_TARGETINVALID = "the graphics layer returned an invalid scaled image buffer";
const char* const MESSAGE_TARGETGEOMETRY = "scaled image dimensions or pitch are invalid";

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// text.
bool fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

// Status, depth and pixels first, then the geometry, so each fault gets its
// own message.
int checkBuffer(const BACKENDIMAGE* image, int64_t width, int64_t height, BACKENDIMAGEINFO* info) {
  if (rasterQueryImage(image, info) != 0 || info->BYTESPERPIXEL != 4 || !info->PIXELS) return 1;
  // The pixel loops rely on this: at width 100 and height 50 the pitch must be at least 400, and
  // with a pitch of 416 the size at least 20800, so each row pointer stays inside the buffer.
  if (info->WIDTH != width || info->HEIGHT != height || info->PITCH < 4 * width || info->SIZE < info->PITCH * height)
    return 2;
  return 0;
}

}  // namespace

// Rounds halves up and clamps to a byte: 127.5 gives 128. The clamps come before the cast, so a
// sum slightly off through floating-point error cannot spill into the neighbouring channel.
uint32_t RASTERIMAGE_SCALEDCHANNEL(double value) {
  if (value <= 0.0) return 0;
  if (value >= 255.0) return 255;
  return static_cast<uint32_t>(std::floor(value + 0.5));
}

// Blends four neighbours with each colour weighted by its alpha, so the hidden colour of a
// transparent pixel does not bleed into an edge. Halfway between opaque red 0xFFFF0000 and
// transparent green 0x0000FF00 the alpha sum is 127.5 and red is 255 * 127.5 / 127.5, which gives
// 0x80FF0000.
uint32_t RASTERIMAGE_SMOOTHPIXEL(const uint32_t* upper, const uint32_t* lower, int64_t left, int64_t right,
                                 double fx, double fy) {
  const uint32_t pixels[4] = {upper[left], upper[right], lower[left], lower[right]};
  const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  double a = 0, r = 0, g = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    const double e = weights[i] * double(pixels[i] >> 24);
    a += e;
    r += double((pixels[i] >> 16) & 0xFF) * e;
    g += double((pixels[i] >> 8) & 0xFF) * e;
    b += double(pixels[i] & 0xFF) * e;
  }
  // With no alpha there is nothing to divide by; the result is transparent black.
  if (a <= 0) return 0;
  return RASTERIMAGE_SCALEDCHANNEL(a) << 24 | RASTERIMAGE_SCALEDCHANNEL(r / a) << 16 |
         RASTERIMAGE_SCALEDCHANNEL(g / a) << 8 | RASTERIMAGE_SCALEDCHANNEL(b / a);
}

// A limit of 0 or less leaves that side free. On failure the record keeps its buffer and size; on
// a change of size the old buffer is destroyed, so pointers into it must not be kept.
bool RASTERIMAGE_SCALETOFIT(RASTERIMAGE* image, int32_t maxWidth, int32_t maxHeight, std::string* error,
                            bool enlarge, bool smooth) {
  if (error) error->clear();
  if (!image || !image->IMAGE) return fail(error, MESSAGE_NOTINITIALIZED);
  if (maxWidth <= 0 && maxHeight <= 0) return true;
  const int64_t w = image->WIDTH, h = image->HEIGHT;
  if (!RASTERIMAGE_VALIDATEDIMENSIONS(w, h, error)) return false;
  int64_t newWidth = w, newHeight = h;
  // Width first: 400x300 under limits 200 and 100 becomes 200x150 here, then 133x100 below. The
  // divisions round down, so a thin image is held at 1 pixel.
  if (maxWidth >= 1 && (maxWidth < newWidth || enlarge)) {
    newHeight = std::max<int64_t>(1, h * maxWidth / w);
    newWidth = maxWidth;
  }
  // Works on the result of the width step, so the height limit has the last word. It enlarges only
  // without a width limit; otherwise it just shrinks: 100x50 enlarged under 400 and 100 goes to
  // 400x200, then 200x100.
  if (maxHeight >= 1 && (maxHeight < newHeight || (enlarge && maxWidth <= 0))) {
    newWidth = std::max<int64_t>(1, newWidth * maxHeight / newHeight);
    newHeight = maxHeight;
  }
  if (newWidth == w && newHeight == h) return true;
  if (!RASTERIMAGE_VALIDATEDIMENSIONS(newWidth, newHeight, error)) return false;

  BACKENDIMAGEINFO source{}, target{};
  const int sourceCheck = checkBuffer(image->IMAGE, w, h, &source);
  if (sourceCheck == 1) return fail(error, MESSAGE_SOURCEINVALID);
  if (sourceCheck == 2) return fail(error, MESSAGE_SOURCEGEOMETRY);
  // Every pixel of the target is written below.
  BACKENDIMAGE* scaled = rasterCreateUnfilledImage(newWidth, newHeight, 0);
  if (!scaled) return fail(error, MESSAGE_NOTARGET);
  const int targetCheck = checkBuffer(scaled, newWidth, newHeight, &target);
  if (targetCheck != 0) {
    // The new buffer is not yet in the record, so it must be destroyed here or it would leak.
    BACKEND_DESTROYIMAGE(scaled);
    return fail(error, targetCheck == 1 ? MESSAGE_TARGETINVALID : MESSAGE_TARGETGEOMETRY);
  }
  const auto sourceRow = [&](int64_t y) { return reinterpret_cast<const uint32_t*>(source.PIXELS + y * source.PITCH); };
  // The nearest source column of each target column, worked out once: a
  // division a pixel cost more than the copying.
  std::vector<int32_t> columns;
  if (!smooth) {
    columns.resize(static_cast<size_t>(newWidth));
    // Since x stays below newWidth, the result stays below w; 4 columns reduced to 2 take columns
    // 0 and 2.
    for (int64_t x = 0; x < newWidth; ++x) columns[static_cast<size_t>(x)] = static_cast<int32_t>(x * w / newWidth);
  }
  for (int64_t y = 0; y < newHeight; ++y) {
    uint32_t* out = reinterpret_cast<uint32_t*>(target.PIXELS + y * target.PITCH);
    if (!smooth) {
      const uint32_t* row = sourceRow(y * h / newHeight);
      for (int64_t x = 0; x < newWidth; ++x) out[x] = row[columns[static_cast<size_t>(x)]];
      continue;
    }
    // Maps pixel centres, not corners. Reducing 4 rows to 2 gives 0.5 and 2.5, an even blend of
    // two rows each; enlarging 2 to 4 starts at -0.25, which is clamped to 0.
    double sy = double(h) * (double(y) + 0.5) / double(newHeight) - 0.5;
    if (sy < 0) sy = 0;
    // The last row is its own lower neighbour, so the blend never reads past the source.
    const int64_t y0 = int64_t(std::floor(sy)), y1 = std::min<int64_t>(y0 + 1, h - 1);
    const double fy = sy - double(y0);
    for (int64_t x = 0; x < newWidth; ++x) {
      double sx = double(w) * (double(x) + 0.5) / double(newWidth) - 0.5;
      if (sx < 0) sx = 0;
      const int64_t x0 = int64_t(std::floor(sx)), x1 = std::min<int64_t>(x0 + 1, w - 1);
      out[x] = RASTERIMAGE_SMOOTHPIXEL(sourceRow(y0), sourceRow(y1), x0, x1, sx - double(x0), fy);
    }
  }
  // The old buffer goes only now, after the last failure return, and before its pointer is
  // overwritten.
  BACKEND_DESTROYIMAGE(image->IMAGE);
  image->IMAGE = scaled;
  image->WIDTH = int32_t(newWidth);
  image->HEIGHT = int32_t(newHeight);
  return true;
}
