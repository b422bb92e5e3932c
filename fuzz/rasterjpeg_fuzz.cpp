// The baseline JPEG decoder over arbitrary bytes: a record within the limits or one of its
// messages, a null record and nothing left allocated.
#include <cstdint>
#include <string>

#include "imaging/rasterjpeg.h"
#include "rasterfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
  std::string error;
  const bool ok = RASTERJPEG_DECODE(data, int64_t(size), &image, &error);
  rasterFuzzCheck(ok, image, error, RASTERFORMAT_JPEG);
  return 0;
}
