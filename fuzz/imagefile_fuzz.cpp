// The image-file loader over arbitrary bytes: a BMP or PNG decoded or refused
// without a fault, a refusal leaving the outputs as they were, and a decoded
// picture inside the loader's limits with exactly one word per pixel.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image.h"
#include "platform/imagefile.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  int64_t width = -7, height = -7;
  std::vector<uint32_t> pixels(3, 0x12345678u);
  const int64_t error = IMAGEFILE_DECODEBYTES(bytes, &width, &height, pixels);
  if (error != IMAGELOAD_OK) {
    if (width != -7 || height != -7 || pixels.size() != 3 || pixels[0] != 0x12345678u) std::abort();
    if (error < IMAGELOAD_UNREADABLE || error > IMAGELOAD_FORMAT) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  if (width < 1 || height < 1 || width > IMAGELOAD_MAXSIDE || height > IMAGELOAD_MAXSIDE) std::abort();
  if (pixels.size() != static_cast<size_t>(width * height)) std::abort();
  return 0;
}
