// Window smoke test, run under a virtual X server (xvfb-run): opens the real
// window through the SDL host, draws a known pattern, presents it, then reads
// the window's rectangle off the X server's root window and compares it with
// the page, and a few pixels with the colours the pattern put there.
// Exit code 0 when every pixel matches, 1 with a message otherwise.
//
// The host's own read-back draws the last page into the renderer once more
// before reading it, so it proves the drawing, not that a present reached the
// screen. Only the X server knows what the window really shows, so the test
// asks it through Xlib on a connection of its own (the shared window support
// the client's window runs use too); it never sees SDL, which stays inside
// src/platform.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/displaypage.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/xwindow.h"

namespace {

struct Probe {
  const char* what;
  int64_t x, y;
  uint32_t rgb;
};

// Points of the pattern drawn below whose colour follows from the drawing calls.
const Probe probes[] = {
    {"red bar", 10, 10, 0xFF0000u},
    {"green bar", 330, 99, 0x00FF00u},
    {"blue bar", 959, 50, 0x0000FFu},
    {"white bar", 1279, 0, 0xFFFFFFu},
    {"below the bars", 640, 100, 0x000000u},
    {"box corner", 100, 200, 0xFFFF00u},
    {"box inside", 300, 350, 0x000000u},
    {"disc centre", 900, 450, 0xFF00FFu},
    {"line's first end", 0, 719, 0x00FFFFu},
    {"bottom right corner", 1279, 719, 0x000000u},
};

}  // namespace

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

  // The window as the X server shows it must be the page, pixel for pixel,
  // and the probes the colours the drawing calls put there.
  std::vector<uint32_t> shown;
  const std::string mismatch = xwindow::matchPage(drawn.data(), w, h, shown);
  const Probe* missed = nullptr;
  for (const Probe& p : probes)
    if (!missed && !shown.empty() && shown[static_cast<size_t>(p.y * w + p.x)] != p.rgb) missed = &p;
  std::printf("window %lld x %lld, renderer %s: %s\n", static_cast<long long>(w), static_cast<long long>(h),
              HOST_SDLRENDERERNAME(), mismatch.empty() ? "every pixel on the screen is the page's" : mismatch.c_str());
  if (missed)
    std::printf("the %s at %lld,%lld shows %06X, not %06X\n", missed->what, static_cast<long long>(missed->x),
                static_cast<long long>(missed->y), shown[static_cast<size_t>(missed->y * w + missed->x)], missed->rgb);
  // The default wish names no renderer SDL has: the window must get the
  // software one, not a graphics context an emulated card is slow to start.
  const char* wish = std::getenv("SDL_RENDER_DRIVER");
  const bool softwareByDefault = (wish && wish[0] != '\0') || std::strcmp(HOST_SDLRENDERERNAME(), "software") == 0;
  if (!softwareByDefault) std::printf("the default wish got the %s renderer, not the software one\n", HOST_SDLRENDERERNAME());
  BACKEND_EXIT();
  return mismatch.empty() && !shown.empty() && !missed && softwareByDefault ? 0 : 1;
}
