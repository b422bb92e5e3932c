// The tactical map under a virtual X server (xvfb-run), through the real
// window with synthetic key and pointer events, as a new user would try it:
// a crowded match built here (the world's 30 slots full: 15 ships of both
// sides, nebulae, rocks and planets; 30 effects in flight) is handed to the
// client the way a loaded session is; F2 and "ops_tag" step the tag modes,
// F3 toggles the grid, and on 390 x 844 the map-only view is switched on and
// off. Screenshots (binary PPM) of the map at 1280 x 720, 390 x 844 (with and
// without the map-only view) and 844 x 390 are saved under out/screenshots.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/commandbar.h"
#include "client/operations/display.h"
#include "client/operations/effectqueue.h"
#include "client/operations/tacticaleffects.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/host.h"
#include "rules/schedule.h"
#include "support/match_builder.h"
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

void crowdedMatch() {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  for (int64_t i = 0; i < 15; ++i)
    FIXTUREADDSHIP(*game, i % 5 == 4 ? FIXTURESHIP::EARLIERCLASS : FIXTURESHIP::CRUISER, 1 + i % 2,
                   100.0 + static_cast<double>(i % 5) * 500.0, 100.0 + static_cast<double>(i / 5) * 350.0,
                   "Ship " + std::to_string(i));
  for (int64_t i = 0; i < 15; ++i)
    FIXTUREADDOBJECT(*game, i < 3 ? 6 + i : 1 + 2 * (i % 2), 300.0 + static_cast<double>(i % 5) * 450.0,
                     250.0 + static_cast<double>(i / 5) * 300.0, "Object " + std::to_string(i));
  check(game->WORLD.COUNT == 30 && FIXTUREBEGINOPERATIONS(*game), "The crowded match could not begin.");
  CLIENT.CLIENTGAMESTATE = *game;
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSTACTICALEFFECTS);
  for (int64_t i = 0; i < 30; ++i)
    OPERATIONSTACTICALEFFECTS.EFFECTS[OPERATIONSTACTICALEFFECTS.COUNT++] = OPERATIONSTACTICALEFFECT{
        i % 3 == 0 ? TACTICALEFFECT_EARLIEREXPLOSION : TACTICALEFFECT_PHOTON, i, (i + 1) % 30, 100, 500, 400,
        static_cast<int32_t>(i * 7919), 50, 120};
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

  crowdedMatch();
  if (!failure.empty()) return false;
  enter();
  frames(4);
  if (!check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS, "The crowded match did not open on the operations screen."))
    return false;
  check(OPERATIONSMAPWIDTH > 0 && OPERATIONSMAPHEIGHT > 0, "The tactical map has no area.");
  screenshot("tacticalmap_" + shape);

  // F2 and the tag button each step the tag mode; F3 turns the grid on.
  const int64_t tag = OPERATIONSDISPLAY.TAGMODE;
  key(XK_F2);
  check(OPERATIONSDISPLAY.TAGMODE == OPERATIONSDISPLAYNEXTTAGMODE(tag), "F2 did not step the tag mode.");
  check(click("ops_tag"), "The tag button is not shown.");
  check(OPERATIONSDISPLAY.TAGMODE == OPERATIONSDISPLAYNEXTTAGMODE(OPERATIONSDISPLAYNEXTTAGMODE(tag)),
        "The tag button did not step the tag mode.");
  const int64_t grid = OPERATIONSDISPLAY.GRID;
  key(XK_F3);
  check(OPERATIONSDISPLAY.GRID != grid, "F3 did not toggle the grid.");
  screenshot("tacticalmap_" + shape + "_tags_grid");

  if (width == 390) {
    check(click("ops_map_view"), "The map view button is not shown.");
    check(BRIDGEMAPONLY != 0, "The map-only view did not come on.");
    frames(2);
    screenshot("tacticalmap_" + shape + "_map_only");
    check(click("ops_map_view"), "The map view button is not shown in the map-only view.");
    check(BRIDGEMAPONLY == 0, "The map-only view did not go off.");
  }
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSTACTICALEFFECTS);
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
  std::printf("the tactical map run held in all three window shapes\n");
  return 0;
}
