// Whether a text holds only the HTML viewer's display-safe bytes: 9, 10, 13
// and 32..126. Shared by the character layer's tests and fuzz target.
#pragma once
#include <string_view>

inline bool DISPLAYSAFEONLY(std::string_view s) {
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (!(c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 126))) return false;
  }
  return true;
}
