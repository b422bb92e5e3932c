// The text box's observation matcher, render damage and advance over broken
// caller bytes and offsets: see TEXTBOXPROPERTYOBSERVATION.
#include "../tests/support/textboxobservation.h"
#include "guifuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GUIFUZZRUN(TEXTBOXPROPERTYOBSERVATION, data, size);
}
