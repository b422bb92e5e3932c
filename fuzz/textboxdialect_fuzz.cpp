// The dialect highlighter over arbitrary bytes: see TEXTBOXPROPERTYSEMANTICINDEX.
#include "../tests/support/textboxdialectproperty.h"
#include "guifuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GUIFUZZRUN(TEXTBOXPROPERTYSEMANTICINDEX, data, size);
}
