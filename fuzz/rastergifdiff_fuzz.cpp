// The GIF decoder's direct decompressor (each string written straight into
// its place: as pixels into the canvas for a frame of whole rows that are
// not interlaced, as indices painted row by row for any other) against the
// plain stack walk on every input: the same pixels, or the same message,
// from both.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imaging/rastergifinternal.h"
#include "imaging/rastergif.h"
#include "rasterfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RASTERIMAGE *fast = nullptr, *literal = nullptr;
  std::string fastError, literalError;
  rasterGifUseReference(false);
  const bool fastOk = RASTERGIF_DECODE(data, int64_t(size), &fast, &fastError);
  rasterGifUseReference(true);
  const bool literalOk = RASTERGIF_DECODE(data, int64_t(size), &literal, &literalError);
  rasterGifUseReference(false);
  rasterFuzzSame(fastOk, fast, fastError, literalOk, literal, literalError, RASTERFORMAT_GIF);
  return 0;
}
