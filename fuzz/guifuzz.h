// The one body of the GUI property fuzz targets: a headless display with the
// 10-pixel font in face 0, then one property run whose fault aborts.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/support/guifixture.h"
#include "platform/host.h"
#include "platform/platform.h"

inline int GUIFUZZRUN(std::string (*property)(const uint8_t*, size_t), const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    if (!BACKEND_INIT(1280, 720, 0, 0, 32)) std::abort();
    GUI_INIT();
    if (!GUIFIXTURELOADFIXEDFONT(10)) std::abort();
    ready = true;
  }
  const std::string fault = property(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
