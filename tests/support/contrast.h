// The contrast of two opaque colours as the readability rule measures it
// (4.5 : 1 is the least a text may have against what is beneath it).
#pragma once
#include <cstdint>

#include "gui/core/button.h"

inline double TESTCONTRAST(uint32_t a, uint32_t b) {
  return BUTTON_LUMINANCECONTRAST(BUTTON_RELATIVELUMINANCE(a), BUTTON_RELATIVELUMINANCE(b));
}
