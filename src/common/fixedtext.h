// A text of at most N bytes stored inline, so that records holding names stay
// flat and trivially copyable: a whole match state copies as one block.
// Assigning a longer text is refused and leaves the old text in place. A
// record copied in from outside may carry any length word: every reader
// clamps it to the capacity, so a damaged length never reads past the text.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <size_t N>
struct FIXEDTEXT {
  static_assert(N > 0 && N < 65535, "capacity must fit the length word");
  uint16_t LENGTH = 0;
  // Always NUL-filled after LENGTH bytes; sized so the record is a whole
  // number of 8-byte words and a following 64-bit field needs no padding.
  char BYTES[((N + 1 + 2 + 7) / 8) * 8 - 2] = {};

  static constexpr size_t CAPACITY = N;

  // Replaces the text; false (and no change) when it is longer than N bytes.
  [[nodiscard]] bool SET(std::string_view text) {
    if (text.size() > N) return false;
    if (!text.empty()) std::memmove(BYTES, text.data(), text.size());  // the text may be our own
    std::memset(BYTES + text.size(), 0, sizeof BYTES - text.size());
    LENGTH = static_cast<uint16_t>(text.size());
    return true;
  }
  void CLEAR() { (void)SET({}); }  // the empty text always fits
  std::string_view VIEW() const { return std::string_view(BYTES, SIZE()); }
  std::string STR() const { return std::string(VIEW()); }
  const char* CSTR() const { return BYTES; }
  size_t SIZE() const { return LENGTH < N ? LENGTH : N; }
  [[nodiscard]] bool EMPTY() const { return SIZE() == 0; }
  bool operator==(const FIXEDTEXT& other) const { return VIEW() == other.VIEW(); }
  bool operator==(std::string_view other) const { return VIEW() == other; }
};
