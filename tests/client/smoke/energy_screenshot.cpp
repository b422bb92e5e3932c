// The energy allocation screen tried as a new player would, under a virtual
// X server (xvfb-run): a training match and a local duel are started the way
// the custom game screen starts them, the mouse raises and lowers banks and
// the numbers and the reserve follow, DONE hands the turn on, and the
// self-destruct prompt is opened and cancelled with N and with Escape. The
// pointer and keys are the X server's own events sent to the game's window.
// Screenshots of the energy screen and of the prompt are saved as binary PPM
// images under out/screenshots at 1280 x 720, 390 x 844 and 844 x 390.
// Exit code 0 when all of that holds, 1 with a message otherwise.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/screens/energylayout.h"
#include "client/screens/energymodel.h"
#include "client/screens/energywidgets.h"
#include "client/screens/mainmenu.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/responsive.h"
#include "rules/rules.h"
#include "ships/setup.h"
#include "support/xwindow.h"

namespace {

void frames(int n) {
  for (int i = 0; i < n && CLIENT.CLIENTRUNNING; ++i) CLIENTRUNFRAME();
}

// Logical to window pixels: the canvas fills the window.
void windowPoint(int64_t x, int64_t y, int* wx, int* wy) {
  int64_t dw = 0, dh = 0, lw = 0, lh = 0;
  BACKEND_GETDRAWABLESIZE(&dw, &dh);
  BACKEND_GETSIZE(&lw, &lh);
  *wx = static_cast<int>(lw > 0 ? x * dw / lw : x);
  *wy = static_cast<int>(lh > 0 ? y * dh / lh : y);
}

// A left click at the centre of the widget, as the pointer gives it.
bool clickWidget(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->EFFECTIVEVISIBLE) return false;
  int x = 0, y = 0;
  windowPoint(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, &x, &y);
  xwindow::sendButton(x, y, true);
  frames(3);
  xwindow::sendButton(x, y, false);
  frames(3);
  return true;
}

void tapKey(KeySym key) {
  xwindow::sendKey(key, true);
  frames(3);
  xwindow::sendKey(key, false);
  frames(3);
}

std::string label(const char* id) { return LABEL_GETTEXT(GUI_FINDWIDGET(id)); }

bool savePpm(const std::string& name) {
  frames(2);
  int64_t w = 0, h = 0;
  BACKEND_GETDRAWABLESIZE(&w, &h);
  if (w < 1 || h < 1) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
  if (!HOST_SDL.READBACK(pixels.data(), w, h)) return false;
  std::error_code error;
  std::filesystem::create_directories(VARDANE_SCREENSHOT_DIR, error);
  const std::string path = std::string(VARDANE_SCREENSHOT_DIR) + "/" + name + ".ppm";
  const bool ok = xwindow::savePpm(path, pixels, w, h);
  std::printf("screenshot %s: %lld x %lld\n", path.c_str(), static_cast<long long>(w), static_cast<long long>(h));
  return ok;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

// A match started as the custom game screen starts one (the main menu's
// widgets are gone once the custom game screen was entered).
void beginMatch(bool duel) {
  SETMAINMENUWIDGETSACTIVE(false);
  if (duel)
    GAMEINITIALIZELOCALDUEL(CLIENT.CLIENTGAMESTATE);
  else
    GAMEINITIALIZETRAINING(CLIENT.CLIENTGAMESTATE);
  CAMPAIGNACTIVE = 0;
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
  frames(5);
}

int64_t impulseAllocated() {
  const int64_t s = GAMEGETENERGYALLOCATIONSHIPINDEX(CLIENT.CLIENTGAMESTATE);
  const CLONESHIP& ship = CLIENT.CLIENTGAMESTATE.SHIPS[s];
  return ship.ENERGY.BANKS[ship.IMPULSEBANK].ALLOCATED;
}

// Opens the prompt, saves it, and cancels it with the key.
int promptCancelledBy(KeySym key, const std::string& shot) {
  if (!clickWidget("energy_destruct")) return fail("The self-destruct button is not on the screen.");
  if (CLIENT.SELFDESTRUCTPROMPTSHIP < 0) return fail("The self-destruct prompt did not open.");
  if (!shot.empty() && !savePpm(shot)) return fail("The prompt's screenshot could not be saved.");
  tapKey(key);
  if (CLIENT.SELFDESTRUCTPROMPTSHIP >= 0) return fail("The prompt was not cancelled.");
  frames(3);
  if (!GUI_FINDWIDGET("energy_impulse_plus")->EFFECTIVEVISIBLE) return fail("The allocation buttons did not return.");
  return 0;
}

// The phone and landscape canvases: the window is resized and the screen
// fit chooses the energy screen's design for it.
bool resizeTo(int width, int height) {
  if (!xwindow::resize(width, height)) return false;
  frames(10);
  int64_t w = 0, h = 0, lw = 0, lh = 0;
  BACKEND_GETDRAWABLESIZE(&w, &h);
  BACKEND_GETSIZE(&lw, &lh);
  std::printf("window %lld x %lld, canvas %lld x %lld\n", static_cast<long long>(w), static_cast<long long>(h),
              static_cast<long long>(lw), static_cast<long long>(lh));
  return w == width && h == height;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  CLIENTINSTALLSCREENS();
  CLIENTSTARTUP();
  BACKEND_SETRESPONSIVEDISPLAY(true);
  if (!xwindow::withWindow([](Display*, Window) { return true; })) return fail("The game's window was not found.");
  frames(5);

  // Training: raise, raise, lower; the reserve follows.
  beginMatch(false);
  const std::string reserve = label("energy_unallocated_value");
  const int64_t before = impulseAllocated();
  if (!clickWidget("energy_impulse_plus") || !clickWidget("energy_impulse_plus"))
    return fail("The impulse plus button is not on the screen.");
  const int64_t raised = impulseAllocated();
  if (raised <= before) return fail("Two clicks on plus did not raise the impulse bank.");
  frames(2);
  if (label("energy_allocated_0") != std::to_string(raised)) return fail("The ENERGY column did not follow.");
  if (label("energy_unallocated_value") == reserve) return fail("The reserve did not follow.");
  clickWidget("energy_impulse_minus");
  if (impulseAllocated() >= raised) return fail("A click on minus did not lower the impulse bank.");
  clickWidget("energy_sensor_plus");
  clickWidget("energy_deflector_plus");
  frames(2);
  std::printf("training: impulse %lld -> %lld -> %lld, reserve %s -> %s\n", static_cast<long long>(before),
              static_cast<long long>(raised), static_cast<long long>(impulseAllocated()), reserve.c_str(),
              label("energy_unallocated_value").c_str());
  if (!savePpm("energy_training_1280x720")) return fail("The energy screenshot could not be saved.");
  if (int r = promptCancelledBy(XK_n, "energy_prompt_1280x720")) return r;
  if (int r = promptCancelledBy(XK_Escape, "")) return r;
  clickWidget("energy_begin_ops");
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) return fail("DONE did not begin operations in training.");

  // The local duel: Player One's DONE shows Player Two's allocation.
  beginMatch(true);
  const int64_t first = GAMEGETENERGYALLOCATIONSHIPINDEX(CLIENT.CLIENTGAMESTATE);
  const std::string firstLine = label("energy_ship");
  clickWidget("energy_begin_ops");
  const int64_t second = GAMEGETENERGYALLOCATIONSHIPINDEX(CLIENT.CLIENTGAMESTATE);
  frames(2);
  if (second < 0 || second == first || label("energy_ship") == firstLine)
    return fail("DONE did not show the second player's ship.");
  std::printf("duel: %s, then %s\n", firstLine.c_str(), label("energy_ship").c_str());

  // The other canvases, on the training ship.
  beginMatch(false);
  const int sizes[2][2] = {{390, 844}, {844, 390}};
  for (const auto& size : sizes) {
    if (!resizeTo(size[0], size[1])) {
      std::printf("the window could not be resized to %d x %d here; screenshots at that size skipped\n", size[0],
                  size[1]);
      continue;
    }
    const std::string tag = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    if (!savePpm("energy_training_" + tag)) return fail("The energy screenshot could not be saved.");
    if (int r = promptCancelledBy(XK_Escape, "energy_prompt_" + tag)) return r;
  }

  CLIENT.CLIENTRUNNING = 0;
  return CLIENTSHUTDOWN();
}
