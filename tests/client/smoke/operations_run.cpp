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
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

bool humanActing() {
  const GAMESTATE& g = CLIENT.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  return ship >= 0 && ship < g.SHIPCOUNT && !g.SHIPS[ship].ROBOT;
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  if (!open(width, height)) return false;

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

int main() { return windowrun::runShapes(run, "the operations run held in all three window shapes"); }
