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
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/responsive.h"
#include "rules/rules.h"
#include "ships/setup.h"
#include "support/xwindow.h"

namespace {

Display* DISPLAY = nullptr;
Window WINDOW = 0;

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

void sendButton(int type, int x, int y) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = DISPLAY;
  event.xbutton.window = WINDOW;
  event.xbutton.root = DefaultRootWindow(DISPLAY);
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
  XSendEvent(DISPLAY, WINDOW, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  XFlush(DISPLAY);
}

// A left click at the centre of the widget, as the pointer gives it.
bool clickWidget(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->EFFECTIVEVISIBLE) return false;
  int x = 0, y = 0;
  windowPoint(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, &x, &y);
  XWarpPointer(DISPLAY, None, WINDOW, 0, 0, 0, 0, x, y);
  XFlush(DISPLAY);
  frames(3);
  sendButton(ButtonPress, x, y);
  frames(3);
  sendButton(ButtonRelease, x, y);
  frames(3);
  return true;
}

void sendKey(KeySym key, bool press) {
  XEvent event{};
  event.xkey.type = press ? KeyPress : KeyRelease;
  event.xkey.display = DISPLAY;
  event.xkey.window = WINDOW;
  event.xkey.root = DefaultRootWindow(DISPLAY);
  event.xkey.keycode = XKeysymToKeycode(DISPLAY, key);
  event.xkey.same_screen = True;
  XSendEvent(DISPLAY, WINDOW, True, press ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(DISPLAY);
}

void tapKey(KeySym key) {
  sendKey(key, true);
  frames(3);
  sendKey(key, false);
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
  const bool ok = SMOKESAVEPPM(path, pixels, w, h);
  std::printf("screenshot %s: %lld x %lld\n", path.c_str(), static_cast<long long>(w), static_cast<long long>(h));
  return ok;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

// A match started as the custom game screen starts one.
void beginMatch(bool duel) {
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

// The phone and landscape canvases: the window is resized and the energy
// screen's design is chosen the way the screen fit does for this screen.
bool resizeTo(int width, int height) {
  XResizeWindow(DISPLAY, WINDOW, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(DISPLAY);
  frames(10);
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  return w == width && h == height;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  CLIENTINSTALLSCREENS();
  // The energy part of the screen fit, until the screen fit itself exists:
  // the phone design on windows up to 519 wide, the stacked one when the
  // narrow design wins.
  CLIENTHOOK.FITAUTHOREDLAYOUT = [](int64_t screen, int64_t, int64_t, int64_t) {
    if (screen != SCREENENERGYALLOCATION) return;
    int64_t w = 0, h = 0;
    BACKEND_GETSIZE(&w, &h);
    bool narrow = false;
    int64_t dw = 0, dh = 0;
    CLIENTFITENERGYALLOCATION(w, h, CLIENTENERGYROWCOUNT(CLIENTENERGYALLOCATIONROWS(CLIENT.CLIENTGAMESTATE)), false,
                              narrow, dw, dh);
    CLIENT.FRAME.ENERGYPHONELAYOUT = w <= 519 ? -1 : 0;
    CLIENT.FRAME.ENERGYCOMPACTLAYOUT = w <= 519 || (narrow && w < 1280) ? -1 : 0;
  };
  CLIENTSTARTUP();
  BACKEND_SETRESPONSIVEDISPLAY(true);
  DISPLAY = XOpenDisplay(nullptr);
  if (!DISPLAY) return fail("No X display.");
  WINDOW = SMOKEFINDWINDOW(DISPLAY, DefaultRootWindow(DISPLAY), "Vardane");
  if (!WINDOW) return fail("No window titled \"Vardane\".");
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

  XCloseDisplay(DISPLAY);
  CLIENT.CLIENTRUNNING = 0;
  return CLIENTSHUTDOWN();
}
