// Image loading from memory over arbitrary bytes, every format through one
// entry point. The staged BMP and PNG load is replaced by one that hands the
// graphics layer's decoder the bytes in memory, so no scratch directory is
// made per input; the header checks and the buffer are the real ones, and
// the header's size must be the size the decoder gives.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/imagefile.h"
#include "rasterfuzz.h"

namespace {

const uint8_t* stagedBytes = nullptr;
int64_t stagedCount = 0;

int64_t loadFromMemory(const char*, BACKENDIMAGE* image) {
  int64_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  const int64_t error =
      IMAGEFILE_DECODEBYTES(std::vector<uint8_t>(stagedBytes, stagedBytes + stagedCount), &width, &height, pixels);
  if (error != IMAGELOAD_OK) return error;
  // The buffer is made 32-bit at the size the loader's header check read, so
  // a decoded picture of another size means the header check and the decoder
  // disagree: a file the decoder takes would be refused as mismatched.
  BACKENDIMAGEINFO info{};
  if (IMAGE_QUERY(image, &info) != 0 || info.BYTESPERPIXEL != 4) std::abort();
  if (width != info.WIDTH || height != info.HEIGHT) std::abort();
  for (int64_t y = 0; y < height; ++y)
    std::memcpy(info.PIXELS + y * info.PITCH, pixels.data() + y * width, size_t(width) * 4);
  return IMAGELOAD_OK;
}

bool stageInMemory(const uint8_t* bytes, int64_t count, int64_t format, RASTERIMAGE** image, std::string* error) {
  stagedBytes = bytes;
  stagedCount = count;
  return RASTERIMAGE_LOADGFXFILE("<memory>", bytes, count, format, image, error);
}

}  // namespace

// Every picture the loaders accept is at most 4096 x 4096 words (64 MiB), so
// one allocation of 256 MiB or more is a fault whatever the input: the
// fuzzer stops on it, in the seed replay too (its own bound, 2 GiB, let a
// damaged PNG text chunk take 1.9 GiB unseen).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static char bound[] = "-malloc_limit_mb=256";
  args.assign(*argv, *argv + *argc);
  args.push_back(bound);
  args.push_back(nullptr);
  *argc = int(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = [] {
    RASTERPLATFORM platform;
    platform.LOADIMAGEFILE = loadFromMemory;
    platform.LOADGFXMEMORY = stageInMemory;
    RASTERIMAGE_SETPLATFORM(platform);
    return true;
  }();
  (void)installed;
  RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
  std::string error;
  const bool ok = RASTERIMAGE_LOADMEMORY(data, int64_t(size), &image, &error);
  rasterFuzzCheck(ok, image, error, 0);
  return 0;
}
