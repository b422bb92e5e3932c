// The tactical map under a virtual X server (xvfb-run), through the real
// window with synthetic key, pointer and touch events, as a new user would
// try it: a crowded match of the shared fixture (15 ships of several
// factions and both sides, three nebulae, a black hole, mines and pods,
// rocks and planets; 30 effects in flight) is handed to the client the way
// a loaded session is; F2 and "ops_tag" step the tag modes, F3 toggles the
// grid, a pinch and a drag with fingers (pushed into SDL's event queue, as
// the input adapter's tests do, since the virtual screen has no touch
// device) zoom and pan the map, "Fit map" fits it again, a mine position is
// chosen on the map and the mine deployed, the ship moved through the
// movement close-up, and on 390 x 844 the map-only
// view is switched on and off. Screenshots (binary PPM) of the map at
// 1280 x 720, 390 x 844 (with and without the map-only view) and 844 x 390
// are saved under out/screenshots.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <SDL.h>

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
#include "client/operations/availability.h"
#include "client/operations/commandbar.h"
#include "client/operations/crowdedeffects.h"
#include "client/operations/display.h"
#include "client/operations/effectqueue.h"
#include "client/operations/mapcamera.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/tacticaleffects.h"
#include "client/presentation/presentationstate.h"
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

// Two slots stay free for the mine the run deploys. The acting ship 0 gets
// powered transporters and a deployment in stock.
void crowdedMatch() {
  std::unique_ptr<GAMESTATE> game = FIXTURECROWDEDMATCH(2);
  if (!check(game != nullptr, "The crowded match could not begin.")) return;
  CLONESHIP& acting = game->SHIPS[0];
  acting.ENERGY.BANKS[acting.TRANSPORTERBANK].ALLOCATED = acting.TRANSPORTERCOST;
  acting.DEPLOYSTOCK = 2;
  OPERATIONSSTATE.CLIENTGAMESTATE = *game;
  FIXTURELAYCROWDEDEFFECTS(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
}

// A finger event at a logical point, in SDL's normalised window position.
void finger(Uint32 type, SDL_FingerID id, double x, double y) {
  SDL_Event e{};
  e.type = type;
  e.common.timestamp = SDL_GetTicks();
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = static_cast<float>(x / static_cast<double>(ZIBGUI_NAV_LOGICAL_W));
  e.tfinger.y = static_cast<float>(y / static_cast<double>(ZIBGUI_NAV_LOGICAL_H));
  check(SDL_PushEvent(&e) == 1, std::string("A touch event could not be queued: ") + SDL_GetError());
}

// Fingers 1 and 2 go down at their first points, move in `steps` frames to
// their last points and lift; finger 2 only while `two`.
void gesture(bool two, double x1, double y1, double x2, double y2, double tx1, double ty1, double tx2, double ty2,
             int steps) {
  finger(SDL_FINGERDOWN, 1, x1, y1);
  if (two) finger(SDL_FINGERDOWN, 2, x2, y2);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    finger(SDL_FINGERMOTION, 1, x1 + (tx1 - x1) * t, y1 + (ty1 - y1) * t);
    if (two) finger(SDL_FINGERMOTION, 2, x2 + (tx2 - x2) * t, y2 + (ty2 - y2) * t);
    frames(1);
  }
  finger(SDL_FINGERUP, 1, tx1, ty1);
  if (two) finger(SDL_FINGERUP, 2, tx2, ty2);
  frames(3);
}


int64_t activeHazards(const GAMESTATE& game, int64_t kind) {
  int64_t n = 0;
  for (int64_t i = 0; i < game.WORLD.COUNT && i < GAMEMAXOBJECTS; ++i)
    n += game.WORLD.OBJECTS[i].ACTIVE != 0 && game.HAZARDS[i].ACTIVE != 0 && game.HAZARDS[i].KIND == kind ? 1 : 0;
  return n;
}

// Pinch the map open to twice its zoom about its middle, drag it, then
// "Fit map" brings the view back to the fit the screen opened with.
void pinchDragAndFit() {
  if (!check(CLIENT.FRAME.MAPTOUCHCAMERA != nullptr, "The operations map has no camera.")) return;
  CLIENTMAPCAMERA& camera = *CLIENT.FRAME.MAPTOUCHCAMERA;
  const double zoom = camera.ZOOM, cx = camera.CENTERX, cy = camera.CENTERY;
  const double mx = static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPWIDTH) / 2;
  const double my = static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPTOP) +
                    static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPHEIGHT) / 2;
  const double spread = std::fmin(static_cast<double>(OPERATIONSSTATE.OPERATIONSMAPWIDTH) / 8, 60);
  gesture(true, mx - spread / 2, my, mx + spread / 2, my, mx - spread, my, mx + spread, my, 6);
  check(std::fabs(camera.ZOOM - std::fmin(zoom * 2, 8)) < 0.05 * zoom,
        "A pinch from " + std::to_string(spread) + " to " + std::to_string(2 * spread) +
            " pixels did not double the zoom (" + std::to_string(zoom) + " to " + std::to_string(camera.ZOOM) + ").");
  const double px = camera.CENTERX, py = camera.CENTERY;
  gesture(false, mx, my, 0, 0, mx - 40, my - 30, 0, 0, 5);
  check(std::fabs(camera.CENTERX - px) > 1e-4 || std::fabs(camera.CENTERY - py) > 1e-4,
        "A drag of one finger did not pan the map.");
  check(std::fabs(camera.ZOOM - std::fmin(zoom * 2, 8)) < 0.05 * zoom, "A drag changed the zoom.");
  frames(2);
  check(click("map_fit"), "The fit button is not shown away from the fit.");
  frames(2);
  check(camera.FITPENDING == 0 && std::fabs(camera.ZOOM - zoom) < 1e-9 && std::fabs(camera.CENTERX - cx) < 1e-9 &&
            std::fabs(camera.CENTERY - cy) < 1e-9,
        "Fit map did not bring the view back to the fit.");
}

// With four units of impulse energy at speed 10 (a move every subturn) the
// acting ship reaches 20 units, a ring too small on the fitted map: the
// move button starts the targeting and opens the close-up, which stands
// clear of "Fit map", and a click 10 units right of its centre, at its own
// scale, is the impulse move.
void moveThroughTheCloseUp() {
  CLONESHIP& acting = OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[0];
  acting.ENERGY.BANKS[acting.IMPULSEBANK].ALLOCATED = 4 * acting.IMPULSECOST;
  acting.MOVEMENT.SPEED = 10;
  frames(2);
  if (!check(click("move_control"), "The move button is not shown with impulse energy.")) return;
  if (!check(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE,
             "The move button did not start movement targeting: " + OPERATIONSSTATE.OPERATIONSSTATUSTEXT))
    return;
  const OPERATIONSMOVEMENTCLOSEUPRECORD closeup = OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP;
  if (!check(closeup.SCALE > 0, "The close-up is not shown for a 20-unit ring on the fitted map.")) return;
  if (const WIDGET_STRUCT_* fit = GUI_FINDWIDGET("map_fit"); fit != nullptr && fit->EFFECTIVEVISIBLE) {
    const bool apart = closeup.X + closeup.WIDTH <= fit->ABSX || fit->ABSX + fit->WIDTH <= closeup.X ||
                       closeup.Y + closeup.HEIGHT <= fit->ABSY || fit->ABSY + fit->HEIGHT <= closeup.Y;
    check(apart, "The close-up lies under the \"Fit map\" button.");
  }
  screenshot("tacticalmap_1280x720_move_closeup");
  const double x0 = OPERATIONSSTATE.CLIENTGAMESTATE.WORLD.OBJECTS[acting.WORLDOBJECT].X;
  const int64_t step = static_cast<int64_t>(std::nearbyint(10 * closeup.SCALE));
  clickAt(closeup.CENTREX + step, closeup.CENTREY);
  const double moved =
      OPERATIONSSTATE.CLIENTGAMESTATE.WORLD.OBJECTS[OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[0].WORLDOBJECT].X - x0;
  check(std::fabs(moved - static_cast<double>(step) / closeup.SCALE) < 1e-6,
        "The click in the close-up did not move the ship by its offset at the close-up's scale (moved " +
            std::to_string(moved) + "): " + OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
  check(OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE, "Movement targeting stayed on after the move.");
}

// "deploy_mine", then a point 40 units to the acting ship's right, inside
// the deployment ring: one more mine, one deployment less in stock.
void deployMine() {
  OPERATIONSTACTICALEFFECTINITIALIZE(
      OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);  // the effects have had their screenshots
  frames(2);
  if (!check(click("deploy_mine"), "The mine deployment button is not shown.")) return;
  check(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE == OPERATIONSDEPLOYMENTMINE, "The mine deployment did not start.");
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t mines = activeHazards(g, 1), stock = g.SHIPS[0].DEPLOYSTOCK;
  const WORLDOBJECT& own = g.WORLD.OBJECTS[g.SHIPS[0].WORLDOBJECT];
  const int64_t x = OPERATIONSSTATE.OPERATIONSORIGINX +
                    static_cast<int64_t>(std::nearbyint((own.X + 40) * OPERATIONSSTATE.OPERATIONSMAPXSCALE));
  const int64_t y = OPERATIONSSTATE.OPERATIONSORIGINY +
                    static_cast<int64_t>(std::nearbyint(own.Y * OPERATIONSSTATE.OPERATIONSMAPYSCALE));
  clickAt(x, y);
  check(activeHazards(OPERATIONSSTATE.CLIENTGAMESTATE, 1) == mines + 1, "No mine was deployed at the chosen point: " +
                                                                  OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
  check(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPS[0].DEPLOYSTOCK == stock - 1,
        "The deployment was not taken from the stock.");
  check(OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE == OPERATIONSDEPLOYMENTNONE, "The deployment mode stayed on after the mine was laid.");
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
  check(OPERATIONSSTATE.OPERATIONSMAPWIDTH > 0 && OPERATIONSSTATE.OPERATIONSMAPHEIGHT > 0,
        "The tactical map has no area.");
  screenshot("tacticalmap_" + shape);

  // F2 and the tag button each step the tag mode; F3 turns the grid on.
  const int64_t tag = OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE;
  key(XK_F2);
  check(OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE == OPERATIONSDISPLAYNEXTTAGMODE(tag),
        "F2 did not step the tag mode.");
  check(click("ops_tag"), "The tag button is not shown.");
  check(OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE == OPERATIONSDISPLAYNEXTTAGMODE(OPERATIONSDISPLAYNEXTTAGMODE(tag)),
        "The tag button did not step the tag mode.");
  const int64_t grid = OPERATIONSSTATE.OPERATIONSDISPLAY.GRID;
  key(XK_F3);
  check(OPERATIONSSTATE.OPERATIONSDISPLAY.GRID != grid, "F3 did not toggle the grid.");
  screenshot("tacticalmap_" + shape + "_tags_grid");

  pinchDragAndFit();
  if (width == 1280) {
    deployMine();
    screenshot("tacticalmap_" + shape + "_mine_deployed");
    moveThroughTheCloseUp();
  }

  if (width == 390) {
    check(click("ops_map_view"), "The map view button is not shown.");
    check(PRESENTATION.BRIDGEMAPONLY != 0, "The map-only view did not come on.");
    frames(2);
    screenshot("tacticalmap_" + shape + "_map_only");
    check(click("ops_map_view"), "The map view button is not shown in the map-only view.");
    check(PRESENTATION.BRIDGEMAPONLY == 0, "The map-only view did not go off.");
  }
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  CLIENTSHUTDOWN();
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the tactical map run held in all three window shapes"); }
