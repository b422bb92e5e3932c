// The text box's patched line metrics against a full pass after edits of
// long texts: see TEXTBOXPROPERTYPATCH.
#include "../tests/support/textboxpatch.h"
#include "guifuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GUIFUZZRUN(TEXTBOXPROPERTYPATCHRUN, data, size);
}
