// The steps the window runs share under a virtual X server: the first
// failure kept, frames run, keys and clicks sent through the real window,
// screenshots saved under out/screenshots, a session handed to the client as
// a loaded one, the client started and its window sized, and every window
// shape run in turn.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clientstate.h"
#include "client/screens/operationsflow.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/host.h"
#include "support/xwindow.h"

namespace windowrun {

inline std::string failure;

inline bool check(bool condition, const std::string& message) {
  if (!condition && failure.empty()) failure = message;
  return condition;
}

inline void frames(int count) {
  for (int i = 0; i < count && CLIENT.CLIENTRUNNING; ++i) CLIENTRUNFRAME();
}

// A key pressed and released through the window, three frames each; false
// when the press did not reach the window. With `explain` that is kept as
// the failure and nothing more is sent.
inline bool key(KeySym sym, bool explain = false) {
  const bool sent = xwindow::sendKey(sym, true);
  if (explain && !check(sent, "The key could not reach the window.")) return false;
  frames(3);
  xwindow::sendKey(sym, false);
  frames(3);
  return sent;
}

// The window's pixels per logical pixel, each way.
inline void scale(double& sx, double& sy) {
  int64_t pw = 0, ph = 0;
  BACKEND_GETDRAWABLESIZE(&pw, &ph);
  sx = static_cast<double>(pw) / static_cast<double>(ZIBGUI_NAV_LOGICAL_W);
  sy = static_cast<double>(ph) / static_cast<double>(ZIBGUI_NAV_LOGICAL_H);
}

// A click in the middle of the widget, as the user's pointer gives it; false
// when the widget is not shown or the pointer cannot reach the window, and
// with `explain` that reason kept as the failure.
inline bool click(const char* id, bool explain = false) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  const bool found = w && w->EFFECTIVEVISIBLE;
  if (explain) check(found, std::string("No button \"") + id + "\" to click.");
  if (!found) return false;
  double sx = 1, sy = 1;
  scale(sx, sy);
  const int64_t x = static_cast<int64_t>((w->ABSX + w->WIDTH / 2) * sx);
  const int64_t y = static_cast<int64_t>((w->ABSY + w->HEIGHT / 2) * sy);
  const bool pressed = xwindow::sendButton(x, y, true);
  if (explain) check(pressed, "The pointer could not reach the window.");
  if (!pressed) return false;
  frames(3);
  xwindow::sendButton(x, y, false);
  frames(3);
  return true;
}

// A left click at a logical point of the canvas through the real window.
inline void clickAt(int64_t x, int64_t y) {
  double sx = 1, sy = 1;
  scale(sx, sy);
  const int64_t wx = static_cast<int64_t>(static_cast<double>(x) * sx + 0.5);
  const int64_t wy = static_cast<int64_t>(static_cast<double>(y) * sy + 0.5);
  check(xwindow::sendButton(wx, wy, true), "The map could not be clicked.");
  frames(3);
  xwindow::sendButton(wx, wy, false);
  frames(3);
}

inline bool shown(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->EFFECTIVEVISIBLE;
}

// The presented frame saved as out/screenshots/<name>.ppm and its size
// printed, with the logical canvas beside it when `canvas` is set.
inline bool screenshot(const std::string& name, bool canvas = false) {
  int64_t w = 0, h = 0;
  BACKEND_GETDRAWABLESIZE(&w, &h);
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
  if (!check(w > 0 && h > 0 && HOST_SDL.READBACK(pixels.data(), w, h), "The frame could not be read back."))
    return false;
  std::error_code error;
  std::filesystem::create_directories(VARDANE_SCREENSHOT_DIR, error);
  const std::string path = std::string(VARDANE_SCREENSHOT_DIR) + "/" + name + ".ppm";
  if (!check(!error && xwindow::savePpm(path, pixels, w, h), "The screenshot " + path + " could not be saved."))
    return false;
  if (canvas)
    std::printf("%s: %lld x %lld (canvas %lld x %lld)\n", path.c_str(), static_cast<long long>(w),
                static_cast<long long>(h), static_cast<long long>(ZIBGUI_NAV_LOGICAL_W),
                static_cast<long long>(ZIBGUI_NAV_LOGICAL_H));
  else
    std::printf("%s: %lld x %lld\n", path.c_str(), static_cast<long long>(w), static_cast<long long>(h));
  return true;
}

inline void enter() {
  ENTERLOADEDSESSIONSCREEN(CLIENT.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                           CLIENT.WEAPONCONTROLMODE, CLIENT.SCANTARGETING, CLIENT.OPERATIONSHALTED);
}

// Starts the client on its first screen.
inline void start() {
  CLIENTINSTALLSCREENS();
  CLIENTSTARTUP();
}

// Sizes the started client's window after its first frames; false (with the
// failure kept) when the window does not take the size.
inline bool sizeWindow(int64_t width, int64_t height) {
  frames(2);
  if (!check(xwindow::resize(width, height), "The window could not be resized.")) return false;
  int64_t pw = 0, ph = 0;
  for (int i = 0; i < 300 && (pw != width || ph != height); ++i) {
    frames(1);
    BACKEND_GETDRAWABLESIZE(&pw, &ph);
  }
  return check(pw == width && ph == height,
               "The window did not take the size " + std::to_string(width) + "x" + std::to_string(height) + ".");
}

// Starts the client and sizes its window.
inline bool open(int64_t width, int64_t height) {
  start();
  return sizeWindow(width, height);
}

// Runs every window shape in turn; the exit code of the program.
template <class RUN>
int runShapes(RUN run, const char* held) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int64_t shapes[3][2] = {{1280, 720}, {390, 844}, {844, 390}};
  for (const auto& s : shapes) {
    if (!run(s[0], s[1])) {
      std::fprintf(stderr, "%lld x %lld: %s\n", static_cast<long long>(s[0]), static_cast<long long>(s[1]),
                   failure.c_str());
      if (CLIENT.CLIENTRUNNING) CLIENTSHUTDOWN();
      return 1;
    }
  }
  std::printf("%s\n", held);
  return 0;
}

}  // namespace windowrun
