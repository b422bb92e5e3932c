// The label's layout over arbitrary texts, widths, line limits, borders and
// alignments: it always ends, never paints more lines than the limit, and
// measures exactly what it paints.
#include "../tests/support/labelproperty.h"
#include "guifuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GUIFUZZRUN(LABELPROPERTYRUN, data, size);
}
