// The fast LZX decoder against the one-bit reference on every input (laid
// out as for the decoder's own target): the same result, the same bytes and
// the same message, or the lookup has changed what the decoder does. The
// fast decoder also runs through one workspace kept from input to input, so
// a state or window left by the input before would show as a difference.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzflags.h"
#include "imaging/chmlzx.h"
#include "imaging/chmlzxreference.h"

// An input is decoded three times, each until its content or its stream
// ends, so its length sets its cost. Without a cap of its own libFuzzer takes
// the largest seed's 50,274 bytes; 12,000 keep the seeds whose streams end a
// frame on a cut match or change the reset interval whole, and run over
// twice as many inputs, reaching the same edges in the same time.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static char cap[] = "-max_len=12000";
  FUZZDEFAULTFLAG(argc, argv, cap);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int64_t windowBits = 15 + data[0] % 7;
  const int64_t frames = 1 + data[1] % 4;
  const int64_t length = 1 + (static_cast<int64_t>(data[2]) | (static_cast<int64_t>(data[3]) << 8)) * 3 / 2;
  std::vector<uint8_t> fast, slow;
  std::string fastError, slowError;
  const bool a = CHMLZX_DECOMPRESSRESET(data + 4, size - 4, length, windowBits, frames, fast, fastError);
  const bool b = CHMLZX_DECOMPRESSRESETREFERENCE(data + 4, size - 4, length, windowBits, frames, slow, slowError);
  if (a != b || fast != slow || fastError != slowError) std::abort();
  static CHMLZXWORKSPACE* const workspace = CHMLZX_NEWWORKSPACE();
  std::vector<uint8_t> kept;
  std::string keptError;
  const bool c = CHMLZX_DECOMPRESSRESETWITH(workspace, data + 4, size - 4, length, windowBits, frames, kept, keptError);
  if (c != a || kept != fast || keptError != fastError) std::abort();
  return 0;
}
