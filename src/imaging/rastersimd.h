// The x86 vector intrinsics for the decoders' run-time chosen lanes.
#pragma once
#if defined(__x86_64__)
#if defined(__clang__)
#include <immintrin.h>
#else
// GCC 12 takes the AVX-512 headers' deliberately undefined starting vectors
// for uninitialised ones once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif
#endif
