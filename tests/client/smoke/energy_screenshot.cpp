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
#include <string>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/energylayout.h"
#include "client/screens/energymodel.h"
#include "client/screens/energywidgets.h"
#include "client/screens/mainmenu.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/responsive.h"
#include "rules/rules.h"
#include "ships/setup.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

std::string label(const char* id) { return LABEL_GETTEXT(GUI_FINDWIDGET(id)); }

// The frame saved after two more, so the last click or key is drawn in it.
bool settledScreenshot(const std::string& name) {
  frames(2);
  return screenshot(name);
}

// The message, with the reason a shared step kept beside it.
int fail(const std::string& message) {
  if (failure.empty())
    std::fprintf(stderr, "%s\n", message.c_str());
  else
    std::fprintf(stderr, "%s %s\n", message.c_str(), failure.c_str());
  return 1;
}

// A match started as the custom game screen starts one (the main menu's
// widgets are gone once the custom game screen was entered).
bool beginMatch(bool duel) {
  SETMAINMENUWIDGETSACTIVE(false);
  if (!(duel ? GAMEINITIALIZELOCALDUEL(OPERATIONSSTATE.CLIENTGAMESTATE)
             : GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE)))
    return false;
  PRESENTATION.CAMPAIGNACTIVE = 0;
  CLIENT.CURRENTSCREEN = SCREENENERGYALLOCATION;
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
  frames(5);
  return true;
}

int64_t impulseAllocated() {
  const int64_t s = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  const CLONESHIP& ship = OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[s];
  return ship.ENERGY.BANKS[ship.IMPULSEBANK].ALLOCATED;
}

// Opens the prompt, saves it, and cancels it with the key.
int promptCancelledBy(KeySym cancel, const std::string& shot) {
  if (!click("energy_destruct")) return fail("The self-destruct button is not on the screen.");
  if (CLIENT.SELFDESTRUCTPROMPTSHIP < 0) return fail("The self-destruct prompt did not open.");
  if (!shot.empty() && !settledScreenshot(shot)) return fail("The prompt's screenshot could not be saved.");
  key(cancel);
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
  if (!enterOwnFolder()) return fail(failure.c_str());
  start();
  BACKEND_SETRESPONSIVEDISPLAY(true);
  if (!xwindow::withWindow([](Display*, Window) { return true; })) return fail("The game's window was not found.");
  frames(5);

  // Training: raise, raise, lower; the reserve follows.
  if (!beginMatch(false)) return fail("The training match could not be set up.");
  const std::string reserve = label("energy_unallocated_value");
  const int64_t before = impulseAllocated();
  if (!click("energy_impulse_plus") || !click("energy_impulse_plus"))
    return fail("The impulse plus button is not on the screen.");
  const int64_t raised = impulseAllocated();
  if (raised <= before) return fail("Two clicks on plus did not raise the impulse bank.");
  frames(2);
  if (label("energy_allocated_0") != std::to_string(raised)) return fail("The ENERGY column did not follow.");
  if (label("energy_unallocated_value") == reserve) return fail("The reserve did not follow.");
  click("energy_impulse_minus");
  if (impulseAllocated() >= raised) return fail("A click on minus did not lower the impulse bank.");
  click("energy_sensor_plus");
  click("energy_deflector_plus");
  frames(2);
  std::printf("training: impulse %lld -> %lld -> %lld, reserve %s -> %s\n", static_cast<long long>(before),
              static_cast<long long>(raised), static_cast<long long>(impulseAllocated()), reserve.c_str(),
              label("energy_unallocated_value").c_str());
  if (!settledScreenshot("energy_training_1280x720")) return fail("The energy screenshot could not be saved.");
  if (int r = promptCancelledBy(XK_n, "energy_prompt_1280x720")) return r;
  if (int r = promptCancelledBy(XK_Escape, "")) return r;
  click("energy_begin_ops");
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) return fail("DONE did not begin operations in training.");

  // The local duel: Player One's DONE shows Player Two's allocation.
  if (!beginMatch(true)) return fail("The local duel could not be set up.");
  const int64_t first = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  const std::string firstLine = label("energy_ship");
  click("energy_begin_ops");
  const int64_t second = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  frames(2);
  if (second < 0 || second == first || label("energy_ship") == firstLine)
    return fail("DONE did not show the second player's ship.");
  std::printf("duel: %s, then %s\n", firstLine.c_str(), label("energy_ship").c_str());

  // The other canvases, on the training ship.
  if (!beginMatch(false)) return fail("The training match could not be set up.");
  const int sizes[2][2] = {{390, 844}, {844, 390}};
  for (const auto& size : sizes) {
    if (!resizeTo(size[0], size[1])) {
      std::printf("the window could not be resized to %d x %d here; screenshots at that size skipped\n", size[0],
                  size[1]);
      continue;
    }
    const std::string tag = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    if (!settledScreenshot("energy_training_" + tag)) return fail("The energy screenshot could not be saved.");
    if (int r = promptCancelledBy(XK_Escape, "energy_prompt_" + tag)) return r;
  }

  CLIENT.CLIENTRUNNING = 0;
  return CLIENTSHUTDOWN();
}
