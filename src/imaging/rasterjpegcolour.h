// The JPEG colour formula several pixels side by side, in AVX2 (four) or
// AVX-512 (eight) double lanes: each lane takes the scalar pixel's operations
// in their order (Y + 1.402 x Cr, (Y - 0.344136 x Cb) - 0.714136 x Cr,
// Y + 1.772 x Cb, with Cb and Cr less 128); the build fuses no multiply into
// an add. The chroma terms are taken apart from the luma, so that pixels
// sharing their chroma samples can share them too: each is the very product
// a pixel of its own would take. Each sum is converted to an integer in the
// current rounding mode, the one the scalar rounding (adding and taking away
// 1.5 x 2^52, or nearbyint) rounds in: to the nearest, ties to even. The sums
// lie within -300..600, so the conversion is exact, and the whole result is
// clamped into 0..255 as the scalar channel clamps it.
#pragma once
#include "imaging/rastersimd.h"

#if defined(__x86_64__)
struct ColourTermsAvx2 {
  __m256d RED, CB, CR, BLUE;  // 1.402 x Cr, 0.344136 x Cb, 0.714136 x Cr, 1.772 x Cb
};

// Samples held as whole doubles within 0..255.
__attribute__((target("avx2"))) inline ColourTermsAvx2 colourTermsAvx2(__m256d cb, __m256d cr) {
  const __m256d b = _mm256_sub_pd(cb, _mm256_set1_pd(128.0)), r = _mm256_sub_pd(cr, _mm256_set1_pd(128.0));
  return ColourTermsAvx2{_mm256_mul_pd(_mm256_set1_pd(1.402), r), _mm256_mul_pd(_mm256_set1_pd(0.344136), b),
                         _mm256_mul_pd(_mm256_set1_pd(0.714136), r), _mm256_mul_pd(_mm256_set1_pd(1.772), b)};
}

// Opaque pixel words.
__attribute__((target("avx2"))) inline __m128i colourWordsAvx2(__m256d y, const ColourTermsAvx2& t) {
  const __m128i noLevel = _mm_setzero_si128(), fullLevel = _mm_set1_epi32(255);
#define LEVEL(value) _mm_min_epi32(_mm_max_epi32(_mm256_cvtpd_epi32(value), noLevel), fullLevel)
  const __m128i red = LEVEL(_mm256_add_pd(y, t.RED));
  const __m128i green = LEVEL(_mm256_sub_pd(_mm256_sub_pd(y, t.CB), t.CR));
  const __m128i blue = LEVEL(_mm256_add_pd(y, t.BLUE));
#undef LEVEL
  return _mm_or_si128(_mm_or_si128(_mm_set1_epi32(int32_t(0xFF000000u)), _mm_slli_epi32(red, 16)),
                      _mm_or_si128(_mm_slli_epi32(green, 8), blue));
}

struct ColourTermsAvx512 {
  __m512d RED, CB, CR, BLUE;
};

__attribute__((target("avx512f"))) inline ColourTermsAvx512 colourTermsAvx512(__m512d cb, __m512d cr) {
  const __m512d b = _mm512_sub_pd(cb, _mm512_set1_pd(128.0)), r = _mm512_sub_pd(cr, _mm512_set1_pd(128.0));
  return ColourTermsAvx512{_mm512_mul_pd(_mm512_set1_pd(1.402), r), _mm512_mul_pd(_mm512_set1_pd(0.344136), b),
                           _mm512_mul_pd(_mm512_set1_pd(0.714136), r), _mm512_mul_pd(_mm512_set1_pd(1.772), b)};
}

__attribute__((target("avx512f"))) inline __m256i colourWordsAvx512(__m512d y, const ColourTermsAvx512& t) {
  const __m256i noLevel = _mm256_setzero_si256(), fullLevel = _mm256_set1_epi32(255);
#define LEVEL(value) _mm256_min_epi32(_mm256_max_epi32(_mm512_cvtpd_epi32(value), noLevel), fullLevel)
  const __m256i red = LEVEL(_mm512_add_pd(y, t.RED));
  const __m256i green = LEVEL(_mm512_sub_pd(_mm512_sub_pd(y, t.CB), t.CR));
  const __m256i blue = LEVEL(_mm512_add_pd(y, t.BLUE));
#undef LEVEL
  return _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(int32_t(0xFF000000u)), _mm256_slli_epi32(red, 16)),
                         _mm256_or_si256(_mm256_slli_epi32(green, 8), blue));
}
#endif
