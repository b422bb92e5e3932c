// The text box's model layer over arbitrary bytes: see TEXTBOXPROPERTYBOUNDARIES.
#include "../tests/support/textboxproperty.h"
#include "guifuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GUIFUZZRUN(TEXTBOXPROPERTYBOUNDARIES, data, size);
}
