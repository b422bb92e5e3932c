// Main menu screenshot, run under a virtual X server (xvfb-run) beside the
// window smoke test: starts the client in the real window, steps frames
// through its one-frame entry to the main menu at the display's cadence,
// reads the presented frame back from the host, saves it as a screenshot
// (a binary PPM image) under out/screenshots, then asks the window manager
// protocol to close the window, as its close button does, and checks that
// the client ends at once and shuts down with exit code 0.
// Exit code 0 when all of that holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/host.h"
#include "support/xwindow.h"

namespace {

int fail(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return 1;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  CLIENTINSTALLSCREENS();
  CLIENTSTARTUP();
  if (CLIENT.CURRENTSCREEN != SCREENMAINMENU) return fail("Start-up did not enter the main menu.");

  // Frames at the display's cadence: 30 presented frames take about half a
  // second at 60 frames per second.
  const double start = BACKEND_CLOCK();
  constexpr int FRAMES = 30;
  for (int i = 0; i < FRAMES && CLIENT.CLIENTRUNNING; ++i) CLIENTRUNFRAME();
  const double elapsed = BACKEND_PRESENTATIONELAPSEDSECONDS(start, BACKEND_CLOCK());
  if (!CLIENT.CLIENTRUNNING) return fail("The client stopped on its own.");
  if (elapsed < (FRAMES - 2) / 60.0) {
    std::fprintf(stderr, "%d frames took %.3f s: faster than 60 frames per second.\n", FRAMES, elapsed);
    return 1;
  }

  int64_t w = 0, h = 0;
  BACKEND_GETDRAWABLESIZE(&w, &h);
  if (w < 1 || h < 1) return fail("The window has no drawable size.");
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
  if (!HOST_SDL.READBACK(pixels.data(), w, h)) return fail("The presented frame could not be read back.");
  std::error_code error;
  std::filesystem::create_directories(VARDANE_SCREENSHOT_DIR, error);
  const std::string path = std::string(VARDANE_SCREENSHOT_DIR) + "/main_menu.ppm";
  if (error || !xwindow::savePpm(path, pixels, w, h)) return fail("The screenshot could not be saved.");
  std::printf("main menu: %lld x %lld, %d frames in %.3f s, renderer %s, screenshot %s\n",
              static_cast<long long>(w), static_cast<long long>(h), FRAMES, elapsed, HOST_SDLRENDERERNAME(),
              path.c_str());

  if (!xwindow::sendCloseRequest()) return fail("No window titled \"Vardane\" took the close request.");
  // The request reaches the client's snapshot within a few frames; on the
  // main menu it ends the loop at once.
  int frames = 0;
  for (; frames < 200 && CLIENT.CLIENTRUNNING; ++frames) CLIENTRUNFRAME();
  if (CLIENT.CLIENTRUNNING) return fail("The close request did not end the client.");
  if (CLIENT.QUITDIALOG) return fail("The main menu asked before quitting.");
  const int status = CLIENTSHUTDOWN();
  std::printf("closed after %d frames, exit code %d\n", frames, status);
  return status;
}
