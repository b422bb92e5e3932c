// The tactical map under a virtual X server (xvfb-run), through the real
// window with synthetic key and pointer events, as a new user would try it:
// a crowded match built here (the world's 30 slots full: 15 ships of both
// sides, nebulae, rocks and planets; 30 effects in flight) is handed to the
// client the way a loaded session is; F2 and "ops_tag" step the tag modes,
// F3 toggles the grid, "Fit map" fits a zoomed view again, and on 390 x 844
// the map-only view is switched on and off. Screenshots (binary PPM) of the
// map at 1280 x 720, 390 x 844 (with and without the map-only view) and
// 844 x 390 are saved under out/screenshots.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <cmath>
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
#include "client/operations/mapcamera.h"
#include "client/operations/tacticaleffects.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/host.h"
#include "rules/schedule.h"
#include "support/match_builder.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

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
  if (!open(width, height)) return false;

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

  // "Fit map" brings a zoomed view back to the fit of the known contacts the
  // screen opened with (the zoom is set directly, standing in for a pinch).
  if (check(CLIENT.FRAME.MAPTOUCHCAMERA != nullptr, "The operations map has no camera.")) {
    CLIENTMAPCAMERA& camera = *CLIENT.FRAME.MAPTOUCHCAMERA;
    const double zoom = camera.ZOOM, cx = camera.CENTERX, cy = camera.CENTERY;
    camera.ZOOM = zoom * 2 > 4 ? 4 : zoom * 2;
    camera.CENTERX = cx + 0.05;
    frames(2);
    check(click("map_fit"), "The fit button is not shown away from the fit.");
    frames(2);
    check(camera.FITPENDING == 0 && std::fabs(camera.ZOOM - zoom) < 1e-9 && std::fabs(camera.CENTERX - cx) < 1e-9 &&
              std::fabs(camera.CENTERY - cy) < 1e-9,
          "Fit map did not bring the view back to the fit.");
  }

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

int main() { return windowrun::runShapes(run, "the tactical map run held in all three window shapes"); }
