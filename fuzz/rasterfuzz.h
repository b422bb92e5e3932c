// What every raster decoder's fuzz target asks of one result: success gives
// a record of sides 1..4,096 whose buffer answers the image query as the
// decoders require; failure gives a null record and one of the decoders'
// messages. LeakSanitizer sees that nothing stays allocated.
#pragma once
#include <cstdlib>
#include <string>

#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"
#include "decodemark.h"

inline void rasterFuzzCheck(bool ok, RASTERIMAGE* image, const std::string& error, int64_t format) {
  if (!ok) {
    static const char* const prefixes[] = {"ICO ", "GIF ", "JPEG ", "BMP ", "PNG ", "image ", "unable to allocate ",
                                           "unrecognized ", "the graphics layer", "no exclusive "};
    if (image || error.empty()) std::abort();
    for (const char* prefix : prefixes)
      if (error.rfind(prefix, 0) == 0) return;
    std::abort();
  }
  FUZZNOTEDECODED();
  if (!image || !error.empty()) std::abort();
  if (image->WIDTH < 1 || image->HEIGHT < 1 || image->WIDTH > 4096 || image->HEIGHT > 4096) std::abort();
  if (format != 0 && image->FORMAT != format) std::abort();
  BACKENDIMAGEINFO info{};
  if (!rasterQueryTarget(image->IMAGE, image->WIDTH, image->HEIGHT, &info)) std::abort();
  RASTERIMAGE_DESTROY(image);
}

// A fast path and the literal one on the same input: the same answer, the
// same message and, on success, the same pixels; then the usual checks.
inline void rasterFuzzSame(bool fastOk, RASTERIMAGE* fast, const std::string& fastError, bool literalOk,
                           RASTERIMAGE* literal, const std::string& literalError, int64_t format) {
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
  rasterFuzzCheck(fastOk, fast, fastError, format);
  if (literal) RASTERIMAGE_DESTROY(literal);
}
