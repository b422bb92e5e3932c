// The fast LZX decoder against the one-bit reference on every input (laid
// out as for the decoder's own target): the same result, the same bytes and
// the same message, or the lookup has changed what the decoder does. The
// fast decoder runs through one workspace kept from input to input, so a
// state or window left by the input before would show as a difference too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzflags.h"
#include "imaging/chmlzx.h"
#include "imaging/chmlzxreference.h"

// An input is decoded twice, each until its content or its stream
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
  // The reference builds its state and window afresh, so the one fast
  // decode through the kept workspace answers both questions: a lookup that
  // changed a byte or a message, and a state or window the input before
  // left behind, each show as a difference from it.
  static CHMLZXWORKSPACE* const workspace = CHMLZX_NEWWORKSPACE();
  std::vector<uint8_t> kept, slow;
  std::string keptError, slowError;
  const bool a = CHMLZX_DECOMPRESSRESETWITH(workspace, data + 4, size - 4, length, windowBits, frames, kept, keptError);
  const bool b = CHMLZX_DECOMPRESSRESETREFERENCE(data + 4, size - 4, length, windowBits, frames, slow, slowError);
  if (a != b || kept != slow || keptError != slowError) std::abort();
  return 0;
}
