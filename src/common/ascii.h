// Byte-safe ASCII text helpers: only the bytes 'a'..'z' change case and only
// space, tab, CR and LF are trimmed; every other byte (UTF-8 included) is kept
// as it is. Never std::toupper on a char, which is undefined for negative ones.
#pragma once
#include <string>
#include <string_view>

inline char VDASCIIUPPER(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char VDASCIILOWER(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
[[nodiscard]] inline bool VDASCIISPACE(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline std::string_view VDTRIM(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && VDASCIISPACE(s[b])) ++b;
  while (e > b && VDASCIISPACE(s[e - 1])) --e;
  return s.substr(b, e - b);
}

inline std::string VDUPPER(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = VDASCIIUPPER(c);
  return out;
}
