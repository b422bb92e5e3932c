// The text box's model layer over arbitrary bytes: see TEXTBOXPROPERTYROWS.
#include "../tests/support/textboxproperty.h"
#include "guifuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GUIFUZZRUN(TEXTBOXPROPERTYROWS, data, size);
}
