// The text box's model layer over arbitrary bytes: see TEXTBOXPROPERTYBOUNDARIES.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../tests/support/guifixture.h"
#include "../tests/support/textboxproperty.h"
#include "platform/host.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    if (!BACKEND_INIT(1280, 720, 0, 0, 32)) std::abort();
    GUI_INIT();
    if (!GUIFIXTURELOADFIXEDFONT(10)) std::abort();
    ready = true;
  }
  const std::string fault = TEXTBOXPROPERTYBOUNDARIES(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
