// The operations screen under a virtual X server (xvfb-run), through the
// real window with synthetic key and pointer events, in three window shapes
// (1280 x 720, 390 x 844 and 844 x 390): a training match started from the
// main menu through the custom game screen, the command bar showing what the
// acting ship can use, Q asking first on the match the allocation changed
// ("Leave the match? It is not saved.") and Escape staying, F1 halting, the
// session saved from the halt box (which says where it went) and F1
// continuing, Q leaving the saved match at once for the custom game screen
// and one more Q for the main menu; then a robot-only match at
// its turn completion dialog (S saves and says where, a failing save says so),
// and a training match decided by the human
// ship's self-destruct on the energy screen, whose match result dialog leads
// back to the custom game screen. Screenshots (binary PPM) of the acting
// human ship, the leave question, the halt, the turn completion and the
// match result are saved
// under out/screenshots for review.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/confirmdialog.h"
#include "platform/display.h"
#include "platform/host.h"
#include "rules/schedule.h"
#include "ships/setup.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

bool humanActing() {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  return ship >= 0 && ship < g.SHIPCOUNT && !g.SHIPS[ship].ROBOT;
}

// Main menu, Custom Game, Quick Training Skirmish: the energy screen.
// From a running robot match, whose robots act every frame (so no command
// key counts), the halt and its exit lead to the custom game screen first:
// the robots changed the match, so the exit asks, and its "Leave" leaves.
bool startTraining() {
  for (int i = 0; i < 100 && CLIENT.CURRENTSCREEN != SCREENMAINMENU && CLIENT.CURRENTSCREEN != SCREENCUSTOMGAME; ++i) {
    if (const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question")) {
      const WIDGET_STRUCT_* go = CONFIRMDIALOG_GETACTIONBUTTON(question, 1);
      if (go) clickAt(go->ABSX + go->WIDTH / 2, go->ABSY + go->HEIGHT / 2);
      frames(1);
    } else if (CLIENT.CURRENTSCREEN == SCREENOPERATIONS && !OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE) {
      key(XK_F1);
      if (OPERATIONSSTATE.OPERATIONSHALTED) key(XK_e);
    } else {
      frames(1);
    }
  }
  if (CLIENT.CURRENTSCREEN == SCREENMAINMENU &&
      !check(click("main_custom_game") && CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Custom Game did not open."))
    return false;
  const CLIENTSCREEN from = CLIENT.CURRENTSCREEN;
  const bool clicked = click("start_training");
  return check(clicked && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION,
               "Quick Training Skirmish did not start a match on the energy screen (screen " + std::to_string(CLIENTSCREENNUMBER(from)) +
                   (clicked ? " to " : ", no button, ") + std::to_string(CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN)) + ").");
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  if (!open(width, height)) return false;
  frames(5);  // the main menu laid out for the new size

  // A training match from the main menu, through the custom game screen.
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
  if (!startTraining()) return false;
  // Allocation done for every human ship: its begin button, clicked.
  for (int i = 0; i < 20 && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION; ++i)
    if (!click("energy_begin_ops")) break;
  if (!check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS, "The energy screen did not hand the match to operations."))
    return false;
  for (int i = 0; i < 60 && !humanActing(); ++i) frames(1);
  frames(3);
  check(humanActing(), "No human ship came to act.");
  check(shown("relinquish") && !shown("return_simcon"), "The command bar does not show relinquish.");
  check(shown("ops_halt") && shown("sensor_scan"), "The command bar does not show the halt and scan buttons.");
  check(!shown("movement_target_panel_fill"), "The movement prompt shows while no destination is chosen.");
  screenshot("operations_" + shape + "_acting");
  // The allocation changed the match since it started: Q asks before the
  // match is lost, over the screen and inside the window, and Escape keeps
  // playing.
  key(XK_q);
  const WIDGET_STRUCT_* question = GUI_FINDWIDGET("ops_leave_question");
  check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS && question && question->EFFECTIVEVISIBLE,
        "Q left a match changed since it started without asking.");
  if (question) {
    const WIDGET_STRUCT_* box = CONFIRMDIALOG_GETWINDOW(question);
    check(box && box->ABSX >= 0 && box->ABSY >= 0 && box->ABSX + box->WIDTH <= ZIBGUI_NAV_LOGICAL_W &&
              box->ABSY + box->HEIGHT <= ZIBGUI_NAV_LOGICAL_H,
          "The leave question does not lie inside the " + shape + " window.");
    const WIDGET_STRUCT_* stay = CONFIRMDIALOG_GETACTIONBUTTON(question, 0);
    check(stay && std::string(BUTTON_GETTEXT(stay)) == "Keep playing" &&
              std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(question, 1))) == "Leave",
          "The leave question does not offer Keep playing and Leave.");
  }
  screenshot("operations_" + shape + "_leave_question");
  key(XK_Escape);
  check(GUI_FINDWIDGET("ops_leave_question") == nullptr && CLIENT.CURRENTSCREEN == SCREENOPERATIONS &&
            CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITCLOSED,
        "Escape did not keep playing after the leave question.");
  check(shown("relinquish"), "The command bar did not come back after the leave question.");
  key(XK_F1);
  check(OPERATIONSSTATE.OPERATIONSHALTED != 0, "F1 did not halt.");
  frames(2);
  check(shown("ops_halt_continue"), "The halt dialog is not shown.");
  screenshot("operations_" + shape + "_halted");
  // Save Session in the halt: the box says where the session went, and
  // continuing keeps that line in the status instead of "OPS resumed.".
  std::error_code error;
  // A save that fails first: the box shows the file system's reason.
  const std::string blockedLine = "Could not save operations_run_blocked: a folder of that name is in the way. Move or rename it.";
  std::filesystem::create_directories("operations_run_blocked", error);
  const std::string keptPath = CLIENT.SESSIONSAVEPATH;
  CLIENT.SESSIONSAVEPATH = "operations_run_blocked";  // a folder where the file should go
  click("ops_halt_save", true);
  frames(2);
  check(OPERATIONSSTATE.OPERATIONSHALTED != 0 && shown("ops_halt_detail") && caption("ops_halt_detail") == blockedLine,
        "After a failed Save Session the halt box reads \"" + caption("ops_halt_detail") + "\".");
  screenshot("operations_" + shape + "_halt_save_failed");
  CLIENT.SESSIONSAVEPATH = keptPath;
  std::filesystem::remove(CLIENT.SESSIONSAVEPATH, error);
  const std::string savedLine = "Saved session: " + CLIENT.SESSIONSAVEPATH;
  click("ops_halt_save", true);
  frames(2);
  check(std::filesystem::is_regular_file(CLIENT.SESSIONSAVEPATH), "Save Session wrote no session file.");
  check(shown("ops_halt_detail") && caption("ops_halt_detail") == savedLine,
        "After Save Session the halt box reads \"" + caption("ops_halt_detail") + "\".");
  screenshot("operations_" + shape + "_halt_saved");
  key(XK_F1);
  check(OPERATIONSSTATE.OPERATIONSHALTED == 0, "F1 did not continue.");
  check(!shown("ops_halt_continue"), "The halt dialog stayed after F1 continued.");
  check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT == savedLine, "Continuing replaced the save's line with \"" +
                                                      OPERATIONSSTATE.OPERATIONSSTATUSTEXT + "\".");
  // Halted again without a save, the box has its own detail back.
  key(XK_F1);
  check(caption("ops_halt_detail") == "Command input is paused. Choose how to proceed.",
        "A new halt still reads \"" + caption("ops_halt_detail") + "\".");
  key(XK_F1);
  check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "OPS resumed.", "A halt without a save resumed with \"" +
                                                           OPERATIONSSTATE.OPERATIONSSTATUSTEXT + "\".");
  // Saved since: Q leaves at once.
  key(XK_q);
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Q did not leave a saved match for the custom game screen."))
    return false;
  key(XK_q);
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "One more Q did not return to the main menu.")) return false;

  // The robot-only match at its turn completion dialog.
  if (!check(MATCHSETUPROBOTFLEET(OPERATIONSSTATE.CLIENTGAMESTATE, 2, 2, 7), "The robot fleet could not be set up."))
    return false;
  enter();
  frames(4);
  check(shown("turn_continue"), "The turn completion dialog is not shown.");
  screenshot("operations_" + shape + "_turn_complete");
  // S at the turn completion: the dialog says where the session went, and
  // a save that fails says so in the same place.
  key(XK_s);
  check(caption("turn_detail") == "Saved End of Turn session: " + CLIENT.SESSIONSAVEPATH,
        "After S the turn completion reads \"" + caption("turn_detail") + "\".");
  const std::string sessionPath = CLIENT.SESSIONSAVEPATH;
  CLIENT.SESSIONSAVEPATH = "operations_run_blocked";
  click("turn_save", true);
  // The failure says the file system's own reason and names the path.
  check(shown("turn_detail") && caption("turn_detail") == blockedLine,
        "A failed save at the turn completion reads \"" + caption("turn_detail") + "\".");
  screenshot("operations_" + shape + "_turn_save_failed");
  CLIENT.SESSIONSAVEPATH = sessionPath;
  key(XK_c);
  check(OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE == 0 && !shown("turn_continue"), "C did not continue the match.");

  // A training match decided on the energy screen: the human ship's
  // self-destruct leaves the other side alone, and the operations screen
  // shows the result once the explosion and its notices have played.
  if (!startTraining()) return false;
  if (!click("energy_destruct")) return check(false, "No self-destruct button on the energy screen.");
  if (!click("energy_destruct_yes")) return check(false, "The self-destruct was not asked to confirm.");
  for (int i = 0; i < 900 && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED; ++i) {
    frames(1);
    // A notice of the explosion waits for a key.
    if (i % 120 == 119 && CLIENT.CURRENTSCREEN == SCREENOPERATIONS &&
        OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED)
      key(XK_space);
  }
  if (!check(OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED,
             "The self-destruct did not bring the match to its result."))
    return false;
  frames(3);
  check(shown("match_result_return"), "The match result dialog is not shown.");
  screenshot("operations_" + shape + "_match_result");
  if (!click("match_result_return")) return check(false, "The match result's return button could not be clicked.");
  check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED,
        "The match result did not lead back to the custom game screen.");

  // Closing asks the quit question on this screen (the main menu's run tests
  // the close); the run shuts down directly.
  CLIENTSHUTDOWN();
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the operations run held in all three window shapes"); }
