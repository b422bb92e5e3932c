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

// The three channels' rounded sums, whole numbers within -300..600, as
// opaque pixel words: saturated to 0..65535, then to 0..255, which is the
// scalar channel's clamp for such values, and each pixel's bytes gathered
// (blue lowest, then green, red and alpha) from the four channels laid out
// side by side.
__attribute__((target("avx2"))) inline __m128i channelWordsAvx2(__m128i red, __m128i green, __m128i blue) {
  const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(blue, green), _mm_packus_epi32(red, _mm_set1_epi32(255)));
  return _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
}

// Opaque pixel words.
__attribute__((target("avx2"))) inline __m128i colourWordsAvx2(__m256d y, const ColourTermsAvx2& t) {
  return channelWordsAvx2(_mm256_cvtpd_epi32(_mm256_add_pd(y, t.RED)),
                          _mm256_cvtpd_epi32(_mm256_sub_pd(_mm256_sub_pd(y, t.CB), t.CR)),
                          _mm256_cvtpd_epi32(_mm256_add_pd(y, t.BLUE)));
}

struct ColourTermsAvx512 {
  __m512d RED, CB, CR, BLUE;
};

__attribute__((target("avx512f"))) inline ColourTermsAvx512 colourTermsAvx512(__m512d cb, __m512d cr) {
  const __m512d b = _mm512_sub_pd(cb, _mm512_set1_pd(128.0)), r = _mm512_sub_pd(cr, _mm512_set1_pd(128.0));
  return ColourTermsAvx512{_mm512_mul_pd(_mm512_set1_pd(1.402), r), _mm512_mul_pd(_mm512_set1_pd(0.344136), b),
                           _mm512_mul_pd(_mm512_set1_pd(0.714136), r), _mm512_mul_pd(_mm512_set1_pd(1.772), b)};
}

// Eight pixels as channelWordsAvx2 makes four, each half of the lanes apart.
__attribute__((target("avx512f"))) inline __m256i colourWordsAvx512(__m512d y, const ColourTermsAvx512& t) {
  const __m256i red = _mm512_cvtpd_epi32(_mm512_add_pd(y, t.RED));
  const __m256i green = _mm512_cvtpd_epi32(_mm512_sub_pd(_mm512_sub_pd(y, t.CB), t.CR));
  const __m256i blue = _mm512_cvtpd_epi32(_mm512_add_pd(y, t.BLUE));
  const __m256i bytes =
      _mm256_packus_epi16(_mm256_packus_epi32(blue, green), _mm256_packus_epi32(red, _mm256_set1_epi32(255)));
  const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                         13, 2, 6, 10, 14, 3, 7, 11, 15);
  return _mm256_shuffle_epi8(bytes, order);
}
#endif
