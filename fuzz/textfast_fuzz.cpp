// The fast text path against the printers without it, over scenes read
// from the input (page size, background, clip stack, batch, queued points,
// then printer calls with random text, fonts, positions, alpha and scales):
// any page that differs by one word is a failure.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../tests/platform/textdiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEXTDIFFRUNNER* runner = new TEXTDIFFRUNNER();
  TEXTDIFFBYTES in{data, size};
  const TEXTDIFFSCENE scene = TEXTDIFFREAD(in);
  std::string where;
  if (!runner->SAME(scene, &where)) {
    std::fprintf(stderr, "text pages differ: %s\n%s\n", TEXTDIFFDESCRIBE(scene).c_str(), where.c_str());
    std::abort();
  }
  return 0;
}
