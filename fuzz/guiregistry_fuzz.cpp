// The GUI registry under arbitrary work: registration, removal, re-parenting,
// showing, hiding, enabling, modal roots, bring-to-front and update passes
// whose callbacks do the same. After every step the list must be acyclic
// with the right tail, no widget updated twice in a pass, and the focus,
// capture, pointer target and every modal entry registered widgets.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../tests/support/guiproperty.h"
#include "fuzzflags.h"
#include "platform/host.h"
#include "platform/platform.h"

// Every step of a stream walks, sorts and checks the whole registry, so a
// stream's cost grows faster than its length: the 1,500-byte streams the
// fuzzer kept mutating (up to libFuzzer's 4,096) built hundreds of widgets
// and ran about a third as many inputs as streams of 256 bytes, which reach
// the same edges in the same time. 256 bytes still hold 60 to 250 steps.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static char cap[] = "-max_len=256";
  FUZZDEFAULTFLAG(argc, argv, cap);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    if (!BACKEND_INIT(1280, 720, 0, 0, 32)) std::abort();
    GUI_INIT();
    BACKEND_SETRESPONSIVEDISPLAY(false);
    ready = true;
  }
  const std::string fault = GUIPROPERTYRUN(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
