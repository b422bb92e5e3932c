// The earlier game's scenario library in the real window, under a virtual X
// server, once in each of three window shapes (1280 x 720, 390 x 844 and
// 844 x 390): in a folder of its own with a generated Data folder (three
// scenario files the fixture generator writes), Options, the earlier game's
// library and Apply; Custom Game lists the three files with their
// descriptions and selects the first; "start_selected_scenario" starts it on
// the energy allocation screen. Then one unreadable scenario file joins the
// others: entering Custom Game again lists nothing and says why. Every
// library is saved as a screenshot under out/screenshots, each compared with
// the page the client presented.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/client.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/screens/customgame.h"
#include "client/screens/mainmenu.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "support/earliergame.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

// A fresh folder for the shape, entered, with the generated Data folder.
bool enterFolder(const std::string& shape) {
  if (!enterRunFolder("earlierlibrary_run", shape)) return false;
  std::string message;
  return check(EARLIERGAMEFIXTUREWRITE("Data", EARLIERGAMESCENARIOMANY(3), message), message);
}

bool library(const std::string& shape) {
  click("main_custom_game", true);
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Custom Game did not open.")) return false;
  frames(4);
  check(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT == 3, "The library lists " +
                                                           std::to_string(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT) +
                                                           " scenarios, not the three generated ones.");
  check(caption("simcon_title") == "Morvek version 1.3", "The title reads \"" + caption("simcon_title") + "\".");
  check(caption("scenario_0") == "SCEN001.MV" && caption("scenario_2") == "SCEN003.MV",
        "The rows read \"" + caption("scenario_0") + "\" ... \"" + caption("scenario_2") + "\".");
  check(CLIENT.SELECTEDSCENARIOTITLE == "SCEN001.MV", "The first scenario is not selected.");
  check(caption("simcon_metadata") == "Duel 1", "The selection's description reads \"" + caption("simcon_metadata") + "\".");
  if (shown("simcon_description_0"))
    check(caption("simcon_description_0") == "Duel 1",
          "The first row's description reads \"" + caption("simcon_description_0") + "\".");
  screenshot("earlierlibrary_" + shape + "_list", true);

  click("start_selected_scenario", true);
  if (!check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION, "The selected scenario did not start: \"" +
                                                                 caption("simcon_action_detail") + "\"."))
    return false;
  check(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT == 2, "The started scenario does not hold its two ships.");
  frames(3);

  // One unreadable file empties the list, and the screen says why.
  std::string message;
  std::vector<EARLIERGAMEFIXTURE> bad = EARLIERGAMESCENARIOMANY(1);
  bad[0].FILENAME = "BROKEN.MV";
  bad[0].BYTES[16] = 'E';
  check(EARLIERGAMEFIXTUREWRITE("Data", bad, message), message);
  // As the program finds it at start-up, or after a change of library:
  // no list read yet and nothing selected.
  SCENARIOCATALOGINITIALIZE(PRESENTATION.CLIENTSCENARIOCATALOG);
  CLIENT.SELECTEDSCENARIOINDEX = -1;
  CLIENT.SELECTEDSCENARIOTITLE = "No scenario selected";
  CLIENTENTERCUSTOMGAME();
  frames(4);
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "The custom game screen did not come back.")) return false;
  check(PRESENTATION.CLIENTSCENARIOCATALOG.COUNT == 0, "A library with an unreadable file still lists scenarios.");
  check(!shown("start_selected_scenario") && !shown("scenario_0"), "An empty library offers a scenario to play.");
  check(caption("simcon_action_detail") == CUSTOMGAMEUNREADABLESCENARIO,
        "The library with an unreadable file says \"" + caption("simcon_action_detail") + "\".");
  screenshot("earlierlibrary_" + shape + "_unreadable", true);
  key(XK_q, true);
  return check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "One press of Q did not return to the main menu.");
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  const std::filesystem::path home = std::filesystem::current_path();
  if (!enterFolder(shape)) return false;
  start();
  const bool ok = check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Start-up did not enter the main menu.") &&
                  sizeWindow(width, height) && (frames(5), chooseEarlierLibrary()) && library(shape);
  if (ok) {
    check(xwindow::sendCloseRequest(), "No game window took the close request.");
    for (int count = 0; count < 200 && CLIENT.CLIENTRUNNING; ++count) frames(1);
    check(!CLIENT.CLIENTRUNNING, "The close request did not end the game.");
    check(CLIENTSHUTDOWN() == 0, "Shutdown did not answer 0.");
  }
  std::error_code error;
  std::filesystem::current_path(home, error);
  if (failure.empty()) std::filesystem::remove_all(home / ("earlierlibrary_run." + std::to_string(::getpid())), error);
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the earlier game's library held in all three window shapes"); }
