// Window smoke test, run under a virtual X server (xvfb-run): opens the real
// window through the SDL host, draws a known pattern, presents it, then reads
// the window's rectangle off the X server's root window and compares it with
// the page, and a few pixels with the colours the pattern put there.
// Exit code 0 when every pixel matches, 1 with a message otherwise.
//
// The host's own read-back draws the last page into the renderer once more
// before reading it, so it proves the drawing, not that a present reached the
// screen. Only the X server knows what the window really shows, so this one
// program talks to it through Xlib on a connection of its own; it never sees
// SDL, which stays inside src/platform.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/displaypage.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/xwindow.h"

namespace {

// One colour channel of an X pixel brought to 8 bits, whatever the visual's mask.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255u / top);
}

uint32_t rgbOf(XImage* image, int64_t x, int64_t y) {
  const unsigned long p = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
  return channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 | channel(p, image->blue_mask);
}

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

void pause50ms() {
  timespec t{0, 50 * 1000 * 1000};
  nanosleep(&t, nullptr);
}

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

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "The X server could not be reached.\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const Window window = xwindow::findWindow(display, root);
  XWindowAttributes shape{};
  int left = 0, top = 0;
  Window child = 0;
  if (!window || !XGetWindowAttributes(display, window, &shape) ||
      !XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child)) {
    std::fprintf(stderr, "No window titled \"Vardane\" is on the screen.\n");
    return 1;
  }
  XWindowAttributes screen{};
  XGetWindowAttributes(display, root, &screen);
  if (shape.width != w || shape.height != h || left < 0 || top < 0 || left + w > screen.width ||
      top + h > screen.height) {
    std::fprintf(stderr, "The window is %d x %d at %d,%d on a %d x %d screen; the page is %lld x %lld.\n",
                 shape.width, shape.height, left, top, screen.width, screen.height, static_cast<long long>(w),
                 static_cast<long long>(h));
    return 1;
  }

  // The renderer hands its frame to the X server on its own connection, which
  // may not have been flushed yet: the screen gets a moment (at most two
  // seconds) to catch up before a difference counts.
  int64_t wrong = w * h;
  const Probe* missed = nullptr;
  uint32_t missedRgb = 0;
  for (int attempt = 0; attempt < 40 && (wrong != 0 || missed); ++attempt) {
    if (attempt > 0) pause50ms();
    XSync(display, False);
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    if (!image) continue;
    wrong = 0;
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x) wrong += rgbOf(image, x, y) != (drawn[y * w + x] & 0xFFFFFFu);
    missed = nullptr;
    for (const Probe& p : probes) {
      if (rgbOf(image, p.x, p.y) != p.rgb) {
        missed = &p;
        missedRgb = rgbOf(image, p.x, p.y);
        break;
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  std::printf("window %lld x %lld at %d,%d, renderer %s, %lld of %lld pixels on the screen differ from the page\n",
              static_cast<long long>(w), static_cast<long long>(h), left, top, HOST_SDLRENDERERNAME(),
              static_cast<long long>(wrong), static_cast<long long>(w * h));
  if (missed)
    std::printf("the %s at %lld,%lld shows %06X, not %06X\n", missed->what, static_cast<long long>(missed->x),
                static_cast<long long>(missed->y), missedRgb, missed->rgb);
  BACKEND_EXIT();
  return wrong == 0 && !missed ? 0 : 1;
}
