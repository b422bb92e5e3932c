// The compatibility editor in the real window, under a virtual X server,
// once in each of three window shapes (1280 x 720, 390 x 844, 844 x 390): in
// a folder of its own with a generated Data folder (three scenario files and
// the palette's ship files the fixture generator writes), the earlier game's
// library is applied; Custom Game's "Edit Selected Copy" imports the first
// scenario as a copy, its first object is picked in the object list, moved east and
// renamed, the copy saved as build/copy.mvc ("Save & Exit" back to Custom
// Game), imported again and reloaded from the saved file. Each editor frame
// saved as a screenshot is compared with the page the client presented.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/client.h"
#include "client/clientstate.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "support/earliergame.h"
#include "support/xwindow.h"
#include "client/smoke/windowrun.h"

namespace {

using namespace windowrun;

bool enterFolder(const std::string& shape) {
  if (!enterRunFolder("compatibility_run", shape)) return false;
  std::string message;
  return check(EARLIERGAMEFIXTUREWRITE("Data", EARLIERGAMESCENARIOMANY(3), message), message) &&
         check(EARLIERGAMEFIXTUREWRITE("Data", EARLIERGAMEPALETTE(), message), message);
}

bool importCopy() {
  if (!click("edit_selected_copy", true) || !check(CLIENT.CURRENTSCREEN == SCREENEDITOR, "The copy did not open."))
    return false;
  frames(3);
  return check(CLIENT.EDITORSTATUSTEXT == "Imported SCEN001.MV into a MVC1 editor copy",
               "The import says \"" + CLIENT.EDITORSTATUSTEXT + "\".") &&
         check(CLIENT.EDITORSCENARIOPATH == "build/copy.mvc", "The copy's path is " + CLIENT.EDITORSCENARIOPATH);
}

bool edit(const std::string& shape) {
  const CLONESCENARIO& s = CLIENT.EDITORSCENARIO;
  check(caption("editor_title") == "Morvek - Scenario Editor", "The editor's title is " + caption("editor_title"));
  check(CLIENT.EDITORPALETTE.COUNT > 0, "The palette of the generated ship files is empty.");
  screenshot("compatibility_" + shape + "_editor", true);

  // The first object picked in the list of the scenario's objects (the
  // generated scenario's ships lie beyond the earlier game's field of view).
  editorPage(false);
  int64_t rx = 0, ry = 0, rw = 0, rh = 0;
  if (!check(LISTBOX_GETITEMBOUNDS(GUI_FINDWIDGET("editor_scenario_list"), 0, &rx, &ry, &rw, &rh),
             "The object list shows no first row."))
    return false;
  clickAt(rx + rw / 2, ry + rh / 2);
  if (!check(CLIENT.EDITORSELECTEDOBJECT == 0, "A click on the first row did not select it (" +
                                                   CLIENT.EDITORSTATUSTEXT + ")."))
    return false;
  check(CLIENT.EDITORSTATUSTEXT == "Selected " + s.OBJECTS[0].NAME, "The pick says " + CLIENT.EDITORSTATUSTEXT);
  const int64_t x = s.OBJECTS[0].X;
  if (!editorPress("editor_move_east", false, "Moved selected object east")) return false;
  check(s.OBJECTS[0].X == x + 20, "The object did not move east.");

  editorPage(true);
  SETTEXTBOXTEXT("editor_object_name", "Renamed");
  if (!editorPress("editor_apply_text", true, "Applied filename, description, and object name")) return false;
  check(s.OBJECTS[0].NAME == "Renamed", "The object was not renamed.");
  frames(2);
  screenshot("compatibility_" + shape + "_properties", true);
  if (!editorPress("editor_save", true, "Saved build/copy.mvc")) return false;
  return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Save & Exit did not lead back to Custom Game.") &&
         check(std::filesystem::exists("build/copy.mvc"), "No build/copy.mvc was written.");
}

bool run(int64_t width, int64_t height) {
  const std::string shape = std::to_string(width) + "x" + std::to_string(height);
  const std::filesystem::path home = std::filesystem::current_path();
  if (!enterFolder(shape)) return false;
  start();
  bool ok = check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Start-up did not enter the main menu.") &&
            sizeWindow(width, height) && (frames(5), chooseEarlierLibrary());
  ok = ok && click("main_custom_game", true) && check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "No Custom Game.");
  ok = ok && (frames(3), importCopy()) && edit(shape);
  // The copy imported afresh, then reloaded from the saved file.
  ok = ok && (frames(3), importCopy()) && editorPress("editor_load", false, "Loaded build/copy.mvc") &&
       check(CLIENT.EDITORSCENARIO.OBJECTS[0].NAME == "Renamed", "The reloaded copy lost the new name.");
  if (ok) {
    frames(2);
    check(CLIENTSHUTDOWN() == 0, "Shutdown did not answer 0.");
  }
  std::error_code error;
  std::filesystem::current_path(home, error);
  if (failure.empty())
    std::filesystem::remove_all(home / ("compatibility_run." + std::to_string(::getpid())), error);
  std::printf("%s: %s\n", shape.c_str(), failure.empty() ? "the compatibility editor's run held" : "failed");
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the compatibility editor's run held in all three window shapes"); }
