// Window smoke test, run under a virtual X server (xvfb-run): opens the real
// window through the SDL host, draws a known pattern, presents it, reads the
// presented frame back from the renderer and compares it with the page.
// Exit code 0 when every pixel matches, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/displaypage.h"
#include "platform/host.h"
#include "platform/platform.h"

int main() {
  // A real X11 window, not the dummy or offscreen driver.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  BACKEND_SETRENDERDRIVER(BACKEND_STARTUPRENDERDRIVER(std::getenv("SDL_RENDER_DRIVER")));
  if (!BACKEND_INIT(1280, 720, 0, 1, 32)) {
    std::fprintf(stderr, "The window could not be opened.\n");
    return 1;
  }
  if (BACKEND_GETCOLORDEPTH() != 32) {
    std::fprintf(stderr, "The screen reports %lld bits per pixel, not 32.\n", static_cast<long long>(BACKEND_GETCOLORDEPTH()));
    return 1;
  }
  // Bars, a box outline, a diagonal and a disc: every primitive family once.
  BACKEND_CLEAR(0xFF000000u);
  const uint32_t bars[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  for (int64_t i = 0; i < 4; ++i) BACKEND_RECT(i * 320, 0, 320, 100, bars[i], true);
  BACKEND_RECT(100, 200, 400, 300, 0xFFFFFF00u, false);
  BACKEND_LINE(0, 719, 1279, 120, 0xFF00FFFFu);
  BACKEND_CIRCLE(900, 450, 120, 0xFFFF00FFu, true);
  BACKEND_PSETALPHA(640, 600, 0xFFFFFFFFu, 128);
  int64_t w = 0, h = 0, depth = 0;
  PAGE_INFO(&w, &h, &depth);
  std::vector<uint32_t> drawn(PAGE_WORKPIXELS(), PAGE_WORKPIXELS() + w * h);
  BACKEND_FLIP(true);
  std::vector<uint32_t> shown(static_cast<size_t>(w * h), 0u);
  if (!HOST_SDL.READBACK(shown.data(), w, h)) {
    std::fprintf(stderr, "The presented frame could not be read back.\n");
    return 1;
  }
  int64_t wrong = 0;
  for (size_t i = 0; i < shown.size(); ++i) wrong += (shown[i] & 0xFFFFFFu) != (drawn[i] & 0xFFFFFFu);
  std::printf("window %lld x %lld, renderer %s, %lld of %lld pixels differ\n", static_cast<long long>(w),
              static_cast<long long>(h), HOST_SDLRENDERERNAME(), static_cast<long long>(wrong),
              static_cast<long long>(shown.size()));
  BACKEND_EXIT();
  return wrong == 0 ? 0 : 1;
}
