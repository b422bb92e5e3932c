// Outside event batch and checksum report payloads: no crash or sanitizer
// report, and what decodes encodes back to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "multiplayer/eventpayload.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> payload(data, data + size);
  GAMEEVENTBATCH batch;
  if (MULTIPLAYEREVENTDECODE(payload, batch)) {
    FUZZNOTEDECODED();
    std::vector<uint8_t> again;
    if (!MULTIPLAYEREVENTENCODE(batch, again) || again != payload) std::abort();
  }
  MULTIPLAYERCHECKSUMREPORT report;
  if (MULTIPLAYERCHECKSUMREPORTDECODE(payload, report)) {
    std::vector<uint8_t> again;
    if (!MULTIPLAYERCHECKSUMREPORTENCODE(report, again) || again != payload) std::abort();
  } else if (report.TURN != -1 || report.CHECKSUM != 0) {
    std::abort();
  }
  return 0;
}
