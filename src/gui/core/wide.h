// Wide sums for the core's geometry: positions and sizes are whatever a
// widget holds, and no edge may overflow on the way to a comparison.
#pragma once
#include <cstdint>

__extension__ typedef __int128 GUIWIDE;

// The value held to the int64_t range.
inline int64_t GUI_NARROW(GUIWIDE v) {
  constexpr GUIWIDE hi = INT64_MAX, lo = INT64_MIN;
  return static_cast<int64_t>(v > hi ? hi : (v < lo ? lo : v));
}
