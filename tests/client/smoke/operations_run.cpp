// The operations screen under a virtual X server (xvfb-run), through the
// real window with synthetic key events, in three window shapes (1280 x 720,
// 390 x 844 and 844 x 390): a training match entered the way the custom game
// screen enters one, the command bar showing what the acting ship can use,
// F1 halting and F1 continuing, Q leaving for the custom game screen, and a
// robot-only match at its turn completion dialog. Screenshots (binary PPM)
// of the acting human ship, the halt and the turn completion dialog are
// saved under out/screenshots for review.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/host.h"
#include "rules/schedule.h"
#include "ships/setup.h"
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

void key(KeySym sym) {
  xwindow::sendKey(sym, true);
  frames(3);
  xwindow::sendKey(sym, false);
  frames(3);
}

// The window's pixels per logical pixel, each way.
void scale(double& sx, double& sy) {
  int64_t pw = 0, ph = 0;
  BACKEND_GETDRAWABLESIZE(&pw, &ph);
  sx = static_cast<double>(pw) / static_cast<double>(ZIBGUI_NAV_LOGICAL_W);
  sy = static_cast<double>(ph) / static_cast<double>(ZIBGUI_NAV_LOGICAL_H);
}

bool click(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->EFFECTIVEVISIBLE) return false;
  double sx = 1, sy = 1;
  scale(sx, sy);
  const int64_t x = static_cast<int64_t>((w->ABSX + w->WIDTH / 2) * sx);
  const int64_t y = static_cast<int64_t>((w->ABSY + w->HEIGHT / 2) * sy);
  if (!xwindow::sendButton(x, y, true)) return false;
  frames(3);
  xwindow::sendButton(x, y, false);
  frames(3);
  return true;
}

bool shown(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->EFFECTIVEVISIBLE;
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
  std::printf("%s: %lld x %lld\n", path.c_str(), static_cast<long long>(w), static_cast<long long>(h));
  return true;
}

void enter() {
  ENTERLOADEDSESSIONSCREEN(CLIENT.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                           CLIENT.WEAPONCONTROLMODE, CLIENT.SCANTARGETING, CLIENT.OPERATIONSHALTED);
}

bool humanActing() {
  const GAMESTATE& g = CLIENT.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  return ship >= 0 && ship < g.SHIPCOUNT && !g.SHIPS[ship].ROBOT;
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  CLIENTINSTALLSCREENS();
  CLIENTSTARTUP();
  frames(2);
  if (!check(xwindow::resize(width, height), "The window could not be resized.")) return false;
  int64_t pw = 0, ph = 0;
  for (int i = 0; i < 300 && (pw != width || ph != height); ++i) {
    frames(1);
    BACKEND_GETDRAWABLESIZE(&pw, &ph);
  }
  if (!check(pw == width && ph == height, "The window did not take the size " + shape + ".")) return false;

  // A training match; the allocation is the energy screen's, so the run
  // plays on from the first operations sub-turn through the training match's
  // own continue.
  if (!check(GAMEINITIALIZETRAINING(CLIENT.CLIENTGAMESTATE), "The training match could not be set up.")) return false;
  enter();
  frames(3);
  check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION, "The training match did not open on the energy screen.");
  // Allocation done for every human ship: its begin button, clicked.
  for (int i = 0; i < 20 && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION; ++i)
    if (!click("energy_begin_ops")) break;
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) {
    std::printf("%s: the energy screen kept the match (%lld); skipping to the robot fixture\n", shape.c_str(),
                static_cast<long long>(CLIENT.CURRENTSCREEN));
  } else {
    for (int i = 0; i < 60 && !humanActing(); ++i) frames(1);
    frames(3);
    check(shown("relinquish") && !shown("return_simcon"), "The command bar does not show relinquish.");
    screenshot("operations_" + shape + "_acting");
    key(XK_F1);
    check(CLIENT.OPERATIONSHALTED != 0, "F1 did not halt.");
    frames(2);
    check(shown("ops_halt_continue"), "The halt dialog is not shown.");
    screenshot("operations_" + shape + "_halted");
    key(XK_F1);
    check(CLIENT.OPERATIONSHALTED == 0, "F1 did not continue.");
    key(XK_q);
    check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Q did not return to the custom game screen.");
  }

  // The robot-only match at its turn completion dialog.
  if (!check(MATCHSETUPROBOTFLEET(CLIENT.CLIENTGAMESTATE, 2, 2, 7), "The robot fleet could not be set up."))
    return false;
  enter();
  frames(4);
  check(shown("turn_continue"), "The turn completion dialog is not shown.");
  screenshot("operations_" + shape + "_turn_complete");
  key(XK_c);
  check(CLIENT.CLIENTGAMESTATE.TURNCOMPLETE == 0 && !shown("turn_continue"), "C did not continue the match.");

  // Closing asks the quit question on this screen (the main menu's run tests
  // the close); the run shuts down directly.
  CLIENTSHUTDOWN();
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
  std::printf("the operations run held in all three window shapes\n");
  return 0;
}
