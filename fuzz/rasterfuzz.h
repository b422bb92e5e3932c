// What every raster decoder's fuzz target asks of one result: success gives
// a record of sides 1..4,096 whose buffer answers the image query as the
// decoders require; failure gives a null record and one of the decoders'
// messages. LeakSanitizer sees that nothing stays allocated.
#pragma once
#include <cstdlib>
#include <string>

#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"

inline void rasterFuzzCheck(bool ok, RASTERIMAGE* image, const std::string& error, int64_t format) {
  if (!ok) {
    static const char* const prefixes[] = {"ICO ", "GIF ", "JPEG ", "BMP ", "PNG ", "image ", "unable to allocate ",
                                           "unrecognized ", "the graphics layer", "no exclusive "};
    if (image || error.empty()) std::abort();
    for (const char* prefix : prefixes)
      if (error.rfind(prefix, 0) == 0) return;
    std::abort();
  }
  if (!image || !error.empty()) std::abort();
  if (image->WIDTH < 1 || image->HEIGHT < 1 || image->WIDTH > 4096 || image->HEIGHT > 4096) std::abort();
  if (format != 0 && image->FORMAT != format) std::abort();
  BACKENDIMAGEINFO info{};
  if (!rasterQueryTarget(image->IMAGE, image->WIDTH, image->HEIGHT, &info)) std::abort();
  RASTERIMAGE_DESTROY(image);
}
