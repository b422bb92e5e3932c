// Reading and writing the parts of a text box's render observation, shared
// by the observation and the render damage. Offsets are checked by the
// callers before they read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/textbox/textboxinternal.h"

// The movement part's 64-bit values: the text length and the six positions.
constexpr int64_t TEXTBOXOBSERVATION_POSITIONS = 7;

inline void TEXTBOXOBSERVATION_PUT(char* at, int64_t v) {
  const uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
inline void TEXTBOXOBSERVATION_APPEND(std::string& out, int64_t v) {
  char bytes[8];
  TEXTBOXOBSERVATION_PUT(bytes, v);
  out.append(bytes, 8);
}
// The 64-bit value at offset; the caller has checked offset + 8 <= size.
inline int64_t TEXTBOXOBSERVATION_READ(std::string_view s, int64_t offset) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[static_cast<size_t>(offset + i)]);
  return static_cast<int64_t>(v);
}
// The bytes of a caller's text; false for none or a text whose length
// cannot be right.
[[nodiscard]] inline bool TEXTBOXOBSERVATION_VIEW(const GUITEXT* t, std::string_view& out) {
  if (!t || t->LENGTH < 0 || (!t->BYTES && t->LENGTH != 0)) return false;
  out = GUITEXT_VIEW(*t);
  return true;
}

[[nodiscard]] bool TEXTBOXOBSERVATION_CARETDRAWN(const TEXTBOXDATA* d);
void TEXTBOXOBSERVATION_FILLPOSITIONS(const TEXTBOXDATA* d, int64_t positions[TEXTBOXOBSERVATION_POSITIONS]);
// Whether the first 584 bytes are the fields block the box would give now.
[[nodiscard]] bool TEXTBOXOBSERVATION_FIELDSMATCH(const TEXTBOXDATA* d, std::string_view stored);
