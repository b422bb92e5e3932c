// A new user's first run, under a virtual X server (xvfb-run), through the
// real window with synthetic pointer and key events, once in each of three
// window shapes (1280 x 720, a phone held upright 390 x 844, and a short
// landscape 844 x 390): start the program, read the main menu, switch the
// sound off and on again, open Options, choose the other library and read
// the status line, go back with Escape, quit with the window's close button.
// The main menu and the options screen of every shape are saved as
// screenshots (binary PPM images) under out/screenshots for review.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/presentation/soundeffects.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/host.h"
#include "support/xwindow.h"

namespace {

std::string failure;

bool check(bool condition, const std::string& message) {
  if (!condition && failure.empty()) failure = message;
  return condition;
}

void frames(int count) {
  for (int i = 0; i < count && CLIENT.CLIENTRUNNING; ++i) CLIENTRUNFRAME();
}

// The window's pixels per logical pixel, each way.
void scale(double& sx, double& sy) {
  int64_t pw = 0, ph = 0;
  BACKEND_GETDRAWABLESIZE(&pw, &ph);
  sx = static_cast<double>(pw) / static_cast<double>(ZIBGUI_NAV_LOGICAL_W);
  sy = static_cast<double>(ph) / static_cast<double>(ZIBGUI_NAV_LOGICAL_H);
}

// A click in the middle of the button, as the user's pointer gives it.
bool click(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!check(w && w->EFFECTIVEVISIBLE, std::string("No button \"") + id + "\" to click.")) return false;
  double sx = 1, sy = 1;
  scale(sx, sy);
  const int64_t x = static_cast<int64_t>((w->ABSX + w->WIDTH / 2) * sx);
  const int64_t y = static_cast<int64_t>((w->ABSY + w->HEIGHT / 2) * sy);
  if (!check(xwindow::sendButton(x, y, true), "The pointer could not reach the window.")) return false;
  frames(3);
  xwindow::sendButton(x, y, false);
  frames(3);
  return true;
}

std::string caption(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return "";
  if (BUTTON_ISBUTTON(w)) return std::string(BUTTON_GETTEXT(w));
  return LABEL_ISLABEL(w) ? LABEL_GETTEXT(w) : "";
}

bool screenshot(const std::string& name) {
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
  std::printf("%s: %lld x %lld (canvas %lld x %lld)\n", path.c_str(), static_cast<long long>(w),
              static_cast<long long>(h), static_cast<long long>(ZIBGUI_NAV_LOGICAL_W),
              static_cast<long long>(ZIBGUI_NAV_LOGICAL_H));
  return true;
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  CLIENTINSTALLSCREENS();
  CLIENTSTARTUP();
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
  frames(2);
  if (!check(xwindow::resize(width, height), "The window could not be resized.")) return false;
  int64_t pw = 0, ph = 0;
  for (int i = 0; i < 300 && (pw != width || ph != height); ++i) {
    frames(1);
    BACKEND_GETDRAWABLESIZE(&pw, &ph);
  }
  if (!check(pw == width && ph == height, "The window did not take the size " + shape + ".")) return false;
  frames(5);

  // The main menu as a new user reads it.
  check(caption("vdc_title") == "Vardane Command", "The main menu's title is \"" + caption("vdc_title") + "\".");
  check(caption("main_audio_toggle") == "Sound effects: On", "Sound starts off.");
  screenshot("newuser_" + shape + "_main_menu");

  // Sound off, then on again.
  click("main_audio_toggle");
  check(!SOUNDEFFECTSISENABLED() && caption("main_audio_toggle") == "Sound effects: Off",
        "The sound switch did not turn the sound off.");
  click("main_audio_toggle");
  check(SOUNDEFFECTSISENABLED() && caption("main_audio_toggle") == "Sound effects: On",
        "The sound switch did not turn the sound on.");

  // Options: the other library's card, and what the status line says.
  click("main_options");
  if (!check(CLIENT.CURRENTSCREEN == SCREENOPTIONS, "Options did not open.")) return false;
  frames(3);
  check(caption("options_status") == "Current library: OpenData Release",
        "The options screen says \"" + caption("options_status") + "\".");
  click("options_original");
  check(caption("options_status") == "Apply to switch to Original Morvek Data",
        "After choosing the other library the status reads \"" + caption("options_status") + "\".");
  frames(2);
  screenshot("newuser_" + shape + "_options");

  // Back with Escape.
  xwindow::sendKey(XK_Escape, true);
  frames(4);
  xwindow::sendKey(XK_Escape, false);
  frames(2);
  check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Escape did not lead back to the main menu.");
  check(CONTENTSELECTION == 1, "Going back changed the library in use.");

  // Quit with the window's close button.
  if (!check(xwindow::sendCloseRequest(), "No game window took the close request.")) return false;
  int count = 0;
  for (; count < 200 && CLIENT.CLIENTRUNNING; ++count) CLIENTRUNFRAME();
  check(!CLIENT.CLIENTRUNNING, "The close request did not end the game.");
  check(CLIENTSHUTDOWN() == 0, "Shutdown did not answer 0.");
  std::printf("%s: closed after %d frames\n", shape.c_str(), count);
  return failure.empty();
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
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
  std::printf("the new user's run held in all three window shapes\n");
  return 0;
}
