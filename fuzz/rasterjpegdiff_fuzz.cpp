// The JPEG decoder's fast paths (one-step Huffman lookup, tabled cosines,
// zero rows skipped, the transform's lanes) against its literal methods on
// every input: the same pixels, or the same message, from both. The input's
// length modulo 3 picks the lanes: the portable forms, AVX2 or AVX-512 (the
// widest the processor has where it lacks the one picked).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imaging/rasterjpeginternal.h"
#include "rasterfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RASTERIMAGE *fast = nullptr, *literal = nullptr;
  std::string fastError, literalError;
  const int level = int(size % 3);
  if (!rasterJpegUseLanes(level <= rasterJpegWidestLanes() ? level : rasterJpegWidestLanes())) std::abort();
  rasterJpegUseReference(false);
  const bool fastOk = RASTERJPEG_DECODE(data, int64_t(size), &fast, &fastError);
  rasterJpegUseReference(true);
  const bool literalOk = RASTERJPEG_DECODE(data, int64_t(size), &literal, &literalError);
  rasterJpegUseReference(false);
  rasterFuzzSame(fastOk, fast, fastError, literalOk, literal, literalError, RASTERFORMAT_JPEG);
  return 0;
}
