// The JPEG decoder's fast paths (one-step Huffman lookup, tabled cosines,
// zero rows skipped, the transform's lanes, the colour conversion in whole
// numbers) against its literal methods on every input: the same pixels, or
// the same message, from both. The input's length modulo 3 picks the lanes:
// the portable forms, AVX2 or AVX-512 (the widest the processor has where it
// lacks the one picked). The input's bytes are also taken as rows of samples
// (luma, a second luma row, Cb, Cr, a quarter each), whose pixels, one row
// and two rows over the same chroma, must be the formula's, so that groups of
// pixels mixing every sort of chroma sample are met, and the same rows with
// their chroma at half the rate across. The first four bytes
// are also a DC coefficient: a block of it alone must come out of the short
// path as the full transform gives it, so that a flat block and a textured
// one of the same level agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
  if (size >= 4) {
    int32_t F[64] = {};
    std::memcpy(&F[0], data, 4);
    uint8_t shortPath[64], full[64];
    RASTERJPEG_INVERSEDCT(F, shortPath);
    inverseDctFormula(F, full);
    if (std::memcmp(shortPath, full, 64) != 0) std::abort();
  }
  const size_t count = size / 4 < 256 ? size / 4 : 256;
  const uint8_t *luma = data, *second = data + count, *cb = data + 2 * count, *cr = data + 3 * count;
  uint32_t one[256], pair[2][256];
  convertColourRow(luma, cb, cr, one, int64_t(count));
  convertColourRows(luma, second, cb, cr, pair[0], pair[1], int64_t(count));
  for (size_t x = 0; x < count; ++x)
    if (one[x] != colourLiteral(luma[x], cb[x], cr[x]) || pair[0][x] != one[x] ||
        pair[1][x] != colourLiteral(second[x], cb[x], cr[x]))
      std::abort();
  // The same rows with their chroma at half the rate across: pixel x takes
  // chroma sample x / 2.
  convertColourRowsHalf(luma, second, cb, cr, pair[0], pair[1], int64_t(count));
  for (size_t x = 0; x < count; ++x)
    if (pair[0][x] != colourLiteral(luma[x], cb[x / 2], cr[x / 2]) ||
        pair[1][x] != colourLiteral(second[x], cb[x / 2], cr[x / 2]))
      std::abort();
  return 0;
}
