// A new user's first run, under a virtual X server (xvfb-run), through the
// real window with synthetic pointer and key events, once in each of three
// window shapes (1280 x 720, a phone held upright 390 x 844, and a short
// landscape 844 x 390): start the program, read the main menu, switch the
// sound off and on again, open Options, choose the other library and read
// the status line, go back with Escape, quit with the window's close button.
// Then the custom game: the empty library shows the install hint, "Quick
// Training Skirmish" starts a training match on the energy allocation
// screen, the custom game again (entered as the main menu enters it) with a
// fixture library of seven maps, and one press of Q back to the main menu.
// The main menu, the options screen and both custom game libraries of every
// shape are saved as screenshots (binary PPM images) under out/screenshots
// for review.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <string>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/clientseam.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/customgame.h"
#include "client/screens/mainmenu.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

// A click in the middle of the button, with the reason kept when it fails.
bool clickButton(const char* id) { return click(id, true); }

// A screenshot whose printed size has the logical canvas beside it.
bool canvasScreenshot(const std::string& name) { return screenshot(name, true); }

// The fixture library: seven maps that all read as the map tests' "RIDGE".
int64_t fixtureCatalog(VARDANEMAPCATALOG& catalog) {
  catalog.COUNT = 7;
  for (int64_t i = 0; i < 7; ++i) {
    catalog.FILENAME[i] = "fixture" + std::to_string(i) + ".vdm";
    catalog.PATH[i] = "maps/" + catalog.FILENAME[i];
    catalog.MAPNAME[i] = "Fixture Ridge " + std::to_string(i + 1);
    catalog.DESCRIPTION[i] = "Two fleets at the ridge, variant " + std::to_string(i + 1);
    catalog.OBJECTCOUNT[i] = 4;
    catalog.SLOTCOUNT[i] = 2;
  }
  return 7;
}
bool fixtureMap(VARDANEMAPSTATE& map, std::string_view) {
  map = *MAPFIXTURE();
  return true;
}

bool customGame(const std::string& shape) {
  clickButton("main_custom_game");
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Custom Game did not open.")) return false;
  frames(3);
  check(caption("simcon_action_detail") == "Install a validated .VDM map under OpenData/maps to play.",
        "The empty library says \"" + caption("simcon_action_detail") + "\".");
  check(caption("simcon_selected") == "Selected: No authored map installed",
        "The empty library's selection reads \"" + caption("simcon_selected") + "\".");
  canvasScreenshot("newuser_" + shape + "_custom_game_empty");

  clickButton("start_training");
  if (!check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION, "Quick Training Skirmish did not start a match."))
    return false;
  check(OPERATIONSSTATE.MATCHTITLE == "Training" && OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT > 0,
        "The training match is not set up.");
  frames(3);

  // Back on the custom game screen, now with the fixture library.
  const CLIENTSEAMS installed = CLIENTSEAM;
  CLIENTSEAM.VARDANEMAPCATALOGLOAD = fixtureCatalog;
  CLIENTSEAM.VARDANEMAPLOAD = fixtureMap;
  CLIENT.MAPCATALOG.COUNT = 0;
  CLIENTENTERCUSTOMGAME();
  frames(4);
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "The custom game screen did not come back.")) return false;
  check(CLIENT.SELECTEDSCENARIOTITLE == "Fixture Ridge 1", "The fixture library's first map is not selected.");
  canvasScreenshot("newuser_" + shape + "_custom_game_library");
  CLIENTSEAM = installed;
  CLIENT.MAPCATALOG.COUNT = 0;

  key(XK_q, true);
  return check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "One press of Q did not return to the main menu.");
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  start();
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
  if (!sizeWindow(width, height)) return false;
  frames(5);

  // The main menu as a new user reads it.
  check(caption("vdc_title") == "Vardane Command", "The main menu's title is \"" + caption("vdc_title") + "\".");
  check(caption("main_audio_toggle") == "Sound effects: On", "Sound starts off.");
  canvasScreenshot("newuser_" + shape + "_main_menu");

  // Sound off, then on again.
  clickButton("main_audio_toggle");
  check(!SOUNDEFFECTSISENABLED() && caption("main_audio_toggle") == "Sound effects: Off",
        "The sound switch did not turn the sound off.");
  clickButton("main_audio_toggle");
  check(SOUNDEFFECTSISENABLED() && caption("main_audio_toggle") == "Sound effects: On",
        "The sound switch did not turn the sound on.");

  // Options: the other library's card, and what the status line says.
  clickButton("main_options");
  if (!check(CLIENT.CURRENTSCREEN == SCREENOPTIONS, "Options did not open.")) return false;
  frames(3);
  check(caption("options_status") == "Current library: OpenData Release",
        "The options screen says \"" + caption("options_status") + "\".");
  clickButton("options_original");
  check(caption("options_status") == "Apply to switch to Original Morvek Data",
        "After choosing the other library the status reads \"" + caption("options_status") + "\".");
  frames(2);
  canvasScreenshot("newuser_" + shape + "_options");

  // Back with Escape.
  key(XK_Escape);
  check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Escape did not lead back to the main menu.");
  check(PRESENTATION.CONTENTSELECTION == 1, "Going back changed the library in use.");
  if (!customGame(shape)) return false;

  // Quit with the window's close button.
  if (!check(xwindow::sendCloseRequest(), "No game window took the close request.")) return false;
  int count = 0;
  for (; count < 200 && CLIENT.CLIENTRUNNING; ++count) frames(1);
  check(!CLIENT.CLIENTRUNNING, "The close request did not end the game.");
  check(CLIENTSHUTDOWN() == 0, "Shutdown did not answer 0.");
  std::printf("%s: closed after %d frames\n", shape.c_str(), count);
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the new user's run held in all three window shapes"); }
