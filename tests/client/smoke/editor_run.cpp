// The map editor's new user, under a virtual X server, through the real
// window in each of three window shapes (1280 x 720, 390 x 844, 844 x 390),
// in a folder of its own with an empty map library: the custom game screen's
// "Create Authored Map" opens the editor on a new map; a ship and a survey
// world are added, Command Ship 2 is picked on the map and moved, its
// template, team and controller cycled (on the phone from its properties
// page), the map named and saved; back on the custom game screen the saved
// map is the selection (a move made after the save is asked about on the way
// out, kept once and then discarded), its full map is inspected and left with a key,
// "Edit Selected Map" opens it again (the play test with a move not saved
// asks first, and is kept editing), and "Play Selected Map" starts it on
// the energy allocation screen, where a termination signal ends the game
// without asking. Each screen is saved as a screenshot under
// out/screenshots and compared with the page the client presented.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "client/client.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

bool editMap(const std::string& shape) {
  const VARDANEMAPEDITORSTATE& e = CLIENT.MAPEDITOR;
  if (!editorPress("editor_add_ship", false, "Added the selected authored object")) return false;
  if (!editorPress("editor_add_asteroid", false, "Added survey world")) return false;
  check(e.MAP.OBJECTCOUNT == 4, "The map does not hold four objects.");
  frames(2);
  screenshot("editor_" + shape + "_map_editor", true);

  // Command Ship 2 picked on the map itself, then moved east.
  const EDITORMAPTRANSFORM& t = CLIENT.FRAME.EDITORMAPTRANSFORM;
  clickAt(OPENEDITORSCREENX(t, e.MAP.OBJECTS[1].X), OPENEDITORSCREENY(t, e.MAP.OBJECTS[1].Y));
  check(e.SELECTED == 1, "A click on Command Ship 2 did not select it (" + CLIENT.EDITORSTATUSTEXT + ").");
  const int64_t x = e.MAP.OBJECTS[1].X;
  if (!editorPress("editor_move_east", false, "Moved selected object east")) return false;
  check(e.MAP.OBJECTS[1].X == x + 20, "Command Ship 2 did not move east.");

  if (!editorPress("editor_cycle_template", true, "Changed the selected ship template")) return false;
  check(e.MAP.OBJECTS[1].TEMPLATECODE == "KST-GUARD", "The template did not cycle to KST-GUARD.");
  if (!editorPress("editor_cycle_team", true, "Changed object and slot team")) return false;
  if (!editorPress("editor_cycle_controller", true, "Changed slot controller")) return false;
  frames(2);
  screenshot("editor_" + shape + "_properties", true);

  // The name, then the save into the open-map folder.
  SETTEXTBOXTEXT("editor_map_name", "Window Ridge");
  if (!editorPress("editor_apply_text", true, "Applied the map's name and description and the object's name.")) return false;
  return editorPress("editor_save", false, "Saved and verified OpenData/maps/WINDOW_RIDGE.VDM");
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  // A folder of this run's own: its map library starts empty.
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path folder = home / ("editor_run." + std::to_string(::getpid()) + "." + shape);
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder / "OpenData" / "maps", error);
  std::filesystem::current_path(folder, error);
  if (!check(!error, "The run's folder could not be made.")) return false;

  start();
  if (!sizeWindow(width, height)) return false;
  frames(3);
  if (!click("main_custom_game", true) || !check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "No custom game screen."))
    return false;
  frames(3);
  check(caption("open_editor") == "Create Authored Map" || caption("open_editor") == "Create Map",
        "The editor button reads \"" + caption("open_editor") + "\".");
  if (!click("open_editor", true) || !check(CLIENT.CURRENTSCREEN == SCREENEDITOR, "The editor did not open."))
    return false;
  frames(3);
  check(caption("editor_title") == "Vardane Command - Map Editor", "The editor's title is " + caption("editor_title"));
  if (!editMap(shape)) return false;

  // A move after the save is an unsaved edit: leaving asks first, "Keep
  // editing" stays with the edit, "Discard edits" leaves it behind.
  const int64_t savedX = CLIENT.MAPEDITOR.MAP.OBJECTS[1].X;
  if (!editorPress("editor_move_east", false, "Moved selected object east")) return false;
  frames(2);
  check(caption("editor_status_summary").find("Unsaved changes") != std::string::npos,
        "The header reads \"" + caption("editor_status_summary") + "\" after a move.");
  if (!click("editor_return", true)) return false;
  if (!check(CLIENT.CURRENTSCREEN == SCREENEDITOR && shown("editor_leave_choice_0") && shown("editor_leave_choice_1"),
             "Custom Game left unsaved edits without asking."))
    return false;
  check(caption("editor_leave_message") == "Any unsaved map edits will be lost.",
        "The question reads \"" + caption("editor_leave_message") + "\".");
  screenshot("editor_" + shape + "_leave_question", true);
  click("editor_leave_choice_0", true);
  frames(3);
  check(CLIENT.CURRENTSCREEN == SCREENEDITOR && !shown("editor_leave_choice_0") && CLIENT.MAPEDITOR.MODIFIED != 0 &&
            CLIENT.MAPEDITOR.MAP.OBJECTS[1].X == savedX + 20,
        "\"Keep editing\" did not stay with the edit.");
  editorPage(false);
  if (!click("editor_return", true) || !click("editor_leave_choice_1", true)) return false;

  // The custom game lists the saved map as its selection, as saved.
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Return did not lead back.")) return false;
  frames(3);
  check(CLIENT.SELECTEDSCENARIOTITLE == "Window Ridge", "The selection is \"" + CLIENT.SELECTEDSCENARIOTITLE + "\".");
  check(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT == 4, "The custom game's world is not the saved map's.");
  screenshot("editor_" + shape + "_custom_game_saved", true);

  if (!click("inspect_selected_map", true) || !check(CLIENT.CURRENTSCREEN == SCREENMAPINSPECTION, "No inspection."))
    return false;
  frames(3);
  check(caption("map_inspection_title") == "Full map: Window Ridge", "The inspection reads " +
                                                                         caption("map_inspection_title"));
  screenshot("editor_" + shape + "_inspection", true);
  key(XK_Escape);
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "A key did not leave the inspection.")) return false;
  frames(3);

  if (!click("edit_selected_copy", true) || !check(CLIENT.CURRENTSCREEN == SCREENEDITOR, "The map did not reopen."))
    return false;
  check(CLIENT.MAPEDITOR.MAP.NAME == "Window Ridge" && CLIENT.MAPEDITOR.MODIFIED == 0, "The reopened map differs.");
  check(CLIENT.MAPEDITOR.MAP.OBJECTS[1].X == savedX, "The discarded move was saved with the map.");
  frames(2);
  // The play test with an unsaved move asks too: its match ends on Custom
  // Game, which has no way back to the edit. "Keep editing" stays.
  editorPage(false);
  if (!editorPress("editor_move_east", false, "Moved selected object east")) return false;
  if (!click("editor_play", true)) return false;
  if (!check(CLIENT.CURRENTSCREEN == SCREENEDITOR && shown("editor_leave_choice_1"),
             "Play Test left unsaved edits without asking."))
    return false;
  check(caption("editor_leave_message") == "The play test ends on Custom Game: unsaved map edits will be lost." &&
            caption("editor_leave_choice_1") == "Play and discard",
        "The play question reads \"" + caption("editor_leave_message") + "\", \"" +
            caption("editor_leave_choice_1") + "\".");
  screenshot("editor_" + shape + "_play_question", true);
  click("editor_leave_choice_0", true);
  frames(3);
  check(CLIENT.CURRENTSCREEN == SCREENEDITOR && !shown("editor_leave_choice_0") && CLIENT.MAPEDITOR.MODIFIED != 0,
        "\"Keep editing\" did not stay with the edit before the play test.");
  editorPage(false);
  if (!click("editor_return", true) || !click("editor_leave_choice_1", true)) return false;
  frames(3);
  if (!click("start_selected_scenario", true) ||
      !check(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION, "The saved map did not start a match."))
    return false;
  check(OPERATIONSSTATE.MATCHTITLE == "Window Ridge", "The match is titled \"" + OPERATIONSSTATE.MATCHTITLE + "\".");
  frames(3);

  // A termination signal in a running match ends the game without asking
  // (a close request would ask "Quit game?" here).
  check(std::raise(SIGTERM) == 0, "SIGTERM could not be raised.");
  frames(3);
  check(CLIENT.CLIENTRUNNING == 0 && CLIENT.QUITDIALOG == nullptr,
        "SIGTERM did not end the game without asking.");
  check(CLIENTSHUTDOWN() == 0, "Shutdown did not answer 0.");
  std::filesystem::current_path(home, error);
  if (failure.empty()) std::filesystem::remove_all(folder, error);
  std::printf("%s: the map editor's run held\n", shape.c_str());
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the map editor's run held in all three window shapes"); }
