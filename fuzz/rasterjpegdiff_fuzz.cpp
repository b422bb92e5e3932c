// The JPEG decoder's fast paths (one-step Huffman lookup, tabled cosines,
// zero rows skipped) against its literal methods on every input: the same
// pixels, or the same message, from both.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imaging/rasterjpeginternal.h"
#include "rasterfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RASTERIMAGE *fast = nullptr, *literal = nullptr;
  std::string fastError, literalError;
  rasterJpegUseReference(false);
  const bool fastOk = RASTERJPEG_DECODE(data, int64_t(size), &fast, &fastError);
  rasterJpegUseReference(true);
  const bool literalOk = RASTERJPEG_DECODE(data, int64_t(size), &literal, &literalError);
  rasterJpegUseReference(false);
  if (fastOk != literalOk || fastError != literalError) std::abort();
  if (fastOk) {
    BACKENDIMAGEINFO a{}, b{};
    if (!rasterQueryTarget(fast->IMAGE, fast->WIDTH, fast->HEIGHT, &a) ||
        !rasterQueryTarget(literal->IMAGE, literal->WIDTH, literal->HEIGHT, &b) || a.WIDTH != b.WIDTH ||
        a.HEIGHT != b.HEIGHT)
      std::abort();
    for (int64_t y = 0; y < a.HEIGHT; ++y)
      for (int64_t x = 0; x < a.WIDTH; ++x)
        if (reinterpret_cast<const uint32_t*>(a.PIXELS + y * a.PITCH)[x] !=
            reinterpret_cast<const uint32_t*>(b.PIXELS + y * b.PITCH)[x])
          std::abort();
  }
  rasterFuzzCheck(fastOk, fast, fastError, RASTERFORMAT_JPEG);
  if (literal) RASTERIMAGE_DESTROY(literal);
  return 0;
}
