// Number conventions shared by every subsystem: a real value becomes an
// integer by rounding to the nearest, halves to the even neighbour, in the
// default rounding mode; integer division truncates toward zero (C++'s own).
// Never std::round or std::lround: they round halves away from zero.
#pragma once
#include <cmath>
#include <cstdint>

// The nearest integer to x, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// The caller keeps x finite and within the int64_t range.
inline int64_t VDROUNDEVEN(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

// True when x is finite and its rounding fits in lo..hi; then *out holds it.
[[nodiscard]] inline bool VDROUNDEVENCHECKED(double x, int64_t lo, int64_t hi, int64_t* out) {
  if (!std::isfinite(x)) return false;
  const double r = std::nearbyint(x);
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return false;
  *out = static_cast<int64_t>(r);
  return true;
}

// a * b when the product fits in int64_t, else false: the rules test their
// limits before they multiply, so no value read from a file can overflow.
[[nodiscard]] inline bool VDMULCHECKED(int64_t a, int64_t b, int64_t* out) {
  return !__builtin_mul_overflow(a, b, out);
}
[[nodiscard]] inline bool VDADDCHECKED(int64_t a, int64_t b, int64_t* out) {
  return !__builtin_add_overflow(a, b, out);
}
