// The tabled inverse transform, in both its instruction sets, against its
// literal definition (every cosine evaluated where it is used) on arbitrary
// coefficient blocks: the samples must be identical, so neither the table nor
// the lanes change anything the decoder produces.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imaging/rasterjpeg.h"
#include "imaging/rasterjpeginternal.h"

// A block of a DC alone included: the decoder's short path for it must give
// the full formula's samples.
static void literalInverseDct(const int32_t F[64], uint8_t out[64]) {
  const double pi = 3.141592653589793;
  double t[8][8];
  for (int v = 0; v < 8; ++v)
    for (int x = 0; x < 8; ++x) {
      double sum = 0;
      for (int u = 0; u < 8; ++u)
        sum += (u == 0 ? 0.7071067811865476 : 1.0) * F[v * 8 + u] * std::cos(pi * (2 * x + 1) * u / 16);
      t[v][x] = sum;
    }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int v = 0; v < 8; ++v)
        s += (v == 0 ? 0.7071067811865476 : 1.0) * t[v][x] * std::cos(pi * (2 * y + 1) * v / 16);
      const double r = std::nearbyint(s / 4 + 128);
      out[y * 8 + x] = uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes a coefficient (the range a 16-bit table times a small value
  // reaches), scaled by the first byte so larger magnitudes occur too.
  if (size < 1) return 0;
  int32_t F[64] = {};
  const int shift = data[0] % 16;
  for (size_t i = 0; i < 64 && 1 + 2 * i + 1 < size; ++i) {
    int16_t v;
    std::memcpy(&v, data + 1 + 2 * i, 2);
    F[i] = int32_t(v) * (int32_t(1) << shift);
  }
  uint8_t fast[64], literal[64];
  literalInverseDct(F, literal);
  // The SSE2 lanes and, where the processor has them, the AVX2 and AVX-512 ones.
  for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
    if (!rasterJpegUseLanes(level)) std::abort();
    RASTERJPEG_INVERSEDCT(F, fast);
    if (std::memcmp(fast, literal, 64) != 0) std::abort();
  }
  return 0;
}
