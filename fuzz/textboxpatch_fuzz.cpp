// The text box's patched line metrics against a full pass after edits of
// long texts: see TEXTBOXPROPERTYPATCH.
#include "../tests/support/textboxpatch.h"
#include "fuzzflags.h"
#include "guifuzz.h"

// An input is read no further than its settings (two bytes), its text's
// length and seed (two) and 24 edits of at most seven bytes each: 172 bytes.
// Longer inputs change nothing the run does, but the fuzzer would still copy,
// hash and mutate their tails.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static char cap[] = "-max_len=172";
  FUZZDEFAULTFLAG(argc, argv, cap);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GUIFUZZRUN(TEXTBOXPROPERTYPATCHRUN, data, size);
}
