// Code numbers: the one road between a scoped code family and the numbers
// its bytes carry. A family whose codes run without a gap from `first` to
// `last` turns a number read from bytes into a code with CODEFROMNUMBER,
// which refuses (false, code untouched) a number outside the run, and a code
// into the number its bytes carry with CODENUMBER. Each family names its own
// pair (NETWIREKINDFROMNUMBER, ...) on top of these, so that a reader sees
// which family a number becomes.
#pragma once
#include <cstdint>
#include <type_traits>

template <typename CODE>
[[nodiscard]] constexpr bool CODEFROMNUMBER(int64_t number, CODE first, CODE last, CODE& code) {
  static_assert(std::is_enum_v<CODE>);
  if (number < static_cast<int64_t>(first) || number > static_cast<int64_t>(last)) return false;
  code = static_cast<CODE>(static_cast<std::underlying_type_t<CODE>>(number));
  return true;
}

template <typename CODE>
constexpr int64_t CODENUMBER(CODE code) {
  static_assert(std::is_enum_v<CODE>);
  return static_cast<int64_t>(code);
}
