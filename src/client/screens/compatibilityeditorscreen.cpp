// The editor screen with the earlier game's data: the compatibility editor
// on CLIENT.EDITORSCENARIO, which saves ".mvc" copies under "build/" and
// never writes the earlier game's own files.
#include <string>

#include "client/clientstate.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/editorshared.h"
#include "gui/core/button.h"
#include "maps/clonepalette.h"
#include "maps/clonescenario.h"
#include "ships/shipvisual.h"

using namespace editorshared;

namespace {

// The status texts of the compatibility editor.
constexpr std::string_view NAMEANDCHOOSE = "Choose an object and enter a name of 20 characters or fewer.";
constexpr std::string_view NOOTHEROBJECT = "Could not add another object";
constexpr std::string_view REMOVEDOBJECT = "Removed selected object";
constexpr std::string_view APPLIEDCOPY = "Applied filename, description, and object name";
constexpr std::string_view COPYTEXTREFUSED = "Use a DOS filename of 1-8 letters, digits, _ or -; description 45; object name 20.";
constexpr std::string_view CORRECTBEFORESAVE = "Correct the filename, description, or selected object name.";
constexpr std::string_view CHANGEDCONTROLLER = "Changed compatibility controller";
constexpr std::string_view PREFIXTOOLONG = "The selected name is too long to add the Robot prefix.";
constexpr std::string_view NEWCOPY = "New empty MVC1 scenario. Choose an available object.";
constexpr std::string_view NOPALETTE = "No validated compatibility objects are available.";

void keepCopy() {
  CLIENT.EDITORSCENARIOKEPT = CLIENT.EDITORSCENARIO;
  CLIENT.EDITORSCENARIONAMEKEPT = CLIENT.EDITORSCENARIONAME;
}

bool sameCopy(const CLONESCENARIO& a, const CLONESCENARIO& b) {
  if (a.DESCRIPTION != b.DESCRIPTION || a.OBJECTCOUNT != b.OBJECTCOUNT) return false;
  for (int64_t i = 0; i < a.OBJECTCOUNT && i < CLONESCENARIOMAXOBJECTS; ++i) {
    const CLONESCENARIOOBJECT &o = a.OBJECTS[i], &p = b.OBJECTS[i];
    if (o.NAME != p.NAME || o.CODE != p.CODE || o.KIND != p.KIND || o.X != p.X || o.Y != p.Y) return false;
  }
  return true;
}

}  // namespace

namespace editorshared::compatibilityeditor {

int64_t objectCount() { return CLIENT.EDITORSCENARIO.OBJECTCOUNT; }
int64_t selectedObject() { return CLIENT.EDITORSELECTEDOBJECT; }

// The earlier game's objects take their class from the code and their
// terrain seed from their place.
EDITOROBJECT object(int64_t i) {
  const CLONESCENARIOOBJECT& o = CLIENT.EDITORSCENARIO.OBJECTS[i];
  return {&o.NAME, &o.CODE, o.KIND, SHIPVISUALCLASSCODEFORTEMPLATE(o.CODE), i + 1, o.X, o.Y};
}

// The fields filled from the copy, nothing typed in them any more.
void fillFields() {
  SYNCCOMPATIBILITYEDITORTEXTFIELDS(CLIENT.EDITORSCENARIO, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSELECTEDOBJECT);
  noteFilledFields();
}

// A selection that moves refills the object's field; a file name or a
// description typed and not applied stays as it was typed (and typed).
void syncFields() { refillKeepingTyped(fillFields, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSCENARIO.DESCRIPTION); }

bool unsaved() {
  const CLONESCENARIO& scenario = CLIENT.EDITORSCENARIO;
  const int64_t selected = CLIENT.EDITORSELECTEDOBJECT;
  const bool valid = selected >= 0 && selected < scenario.OBJECTCOUNT;
  return !sameCopy(scenario, CLIENT.EDITORSCENARIOKEPT) || CLIENT.EDITORSCENARIONAME != CLIENT.EDITORSCENARIONAMEKEPT ||
         typedInto(NAMEFIELD, &CLIENT.EDITORSCENARIONAME) || typedInto(DESCRIPTIONFIELD, &scenario.DESCRIPTION) ||
         typedInto(OBJECTNAMEFIELD, valid ? &scenario.OBJECTS[selected].NAME : nullptr);
}

void forgetChanges() { keepCopy(); }

// The copy always has its file: "Reload Copy" reads it, or says it could not.
bool reloadable() { return true; }

void reload() {
  CLONESCENARIO& scenario = CLIENT.EDITORSCENARIO;
  // A refused file leaves the scenario empty, as the load does.
  if (CLONESCENARIOLOAD(scenario, CLIENT.EDITORSCENARIOPATH)) {
    CLIENT.EDITORSELECTEDOBJECT = scenario.OBJECTCOUNT - 1;
    status("Loaded " + CLIENT.EDITORSCENARIOPATH);
  } else {
    CLIENT.EDITORSELECTEDOBJECT = -1;
    status("Could not load " + CLIENT.EDITORSCENARIOPATH);
  }
  keepCopy();
  fillFields();
}
void updateProperties() {
  UPDATECOMPATIBILITYEDITORPROPERTYWIDGETS(CLIENT.EDITORSCENARIO, CLIENT.EDITORSELECTEDOBJECT);
}

bool buildWorld(SCENARIOWORLDSTATE& world) { return CLONESCENARIOBUILDWORLD(CLIENT.EDITORSCENARIO, world); }
std::string matchTitle() { return "Editor Scenario"; }

// The compatibility editor's input; every item is tested in every frame.
void input() {
  CLONESCENARIO& scenario = CLIENT.EDITORSCENARIO;
  int64_t& selected = CLIENT.EDITORSELECTEDOBJECT;
  rosterSelects(selected, scenario.OBJECTCOUNT);
  const MAPPOINTER p = mapPointer();
  if (p.INSIDE && p.LEFT && !p.RIGHT) {
    selected = CLONESCENARIOFINDNEARESTOBJECT(scenario, p.X, p.Y, 20);
    status(selected < 0 ? std::string(NOOBJECTNEAR) : "Selected " + selectedName());
    syncFields();
  }
  if (p.INSIDE && p.RIGHT && selected >= 0 && CLONESCENARIOMOVEOBJECT(scenario, selected, p.X, p.Y))
    status("Moved " + selectedName());

  if (GUI_BUTTONPRESSED("editor_add_ship")) {
    CLIENT.EDITOROBJECTNAME = GETTEXTBOXTEXT("editor_object_name");
    selected = CLONESCENARIOPALETTEADDOBJECT(CLIENT.EDITORPALETTE, CLIENT.EDITORPALETTEINDEX, scenario,
                                             CLIENT.EDITOROBJECTNAME, 50, 50);
    if (selected < 0) {
      status(std::string(NAMEANDCHOOSE));
    } else {
      status("Added " + selectedName());
      syncFields();
    }
  }
  if (GUI_BUTTONPRESSED("editor_add_asteroid")) {
    CLIENT.EDITOROBJECTNAME = "Asteroid Field";
    CLIENT.EDITOROBJECTCODE = "XA";
    selected = CLONESCENARIOADDOBJECT(scenario, CLIENT.EDITOROBJECTNAME, CLIENT.EDITOROBJECTCODE, WORLDKIND_ASTEROIDS, 50, 50);
    if (selected < 0) {
      status(std::string(NOOTHEROBJECT));
    } else {
      status("Added " + CLIENT.EDITOROBJECTNAME);
      syncFields();
    }
  }
  if (GUI_BUTTONPRESSED("editor_move_east") && selected >= 0 && selected < scenario.OBJECTCOUNT &&
      CLONESCENARIOMOVEOBJECT(scenario, selected, scenario.OBJECTS[selected].X + 20, scenario.OBJECTS[selected].Y))
    status(std::string(MOVEDEAST));
  if (GUI_BUTTONPRESSED("editor_remove") && selected >= 0 && CLONESCENARIOREMOVEOBJECT(scenario, selected)) {
    selected = scenario.OBJECTCOUNT - 1;
    status(std::string(REMOVEDOBJECT));
    syncFields();
  }
  if (GUI_BUTTONPRESSED("editor_apply_text")) {
    if (APPLYCOMPATIBILITYEDITORTEXTFIELDS(scenario, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSCENARIOPATH, selected)) {
      status(std::string(APPLIEDCOPY));
      fillFields();  // the copy holds what was typed now, as it normalised it
    } else {
      status(std::string(COPYTEXTREFUSED));
    }
  }
  if (GUI_BUTTONPRESSED("editor_cycle_controller") && selected >= 0 && selected < scenario.OBJECTCOUNT) {
    if (CLONESCENARIOSETOBJECTROBOTCONTROLLED(scenario, selected,
                                              !CLONESCENARIOOBJECTISROBOTCONTROLLED(scenario, selected))) {
      status(std::string(CHANGEDCONTROLLER));
      syncFields();
    } else {
      status(std::string(PREFIXTOOLONG));
    }
  }
  if (GUI_BUTTONPRESSED("editor_save")) {
    if (!APPLYCOMPATIBILITYEDITORTEXTFIELDS(scenario, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSCENARIOPATH,
                                            selected)) {
      status(std::string(CORRECTBEFORESAVE));
    } else if (std::string reason; CLONESCENARIOSAVE(scenario, CLIENT.EDITORSCENARIOPATH, &reason)) {
      // Save & Exit: the editor's status goes with the screen.
      keepCopy();
      status("Saved " + CLIENT.EDITORSCENARIOPATH);
      leaveForCustomGame(CLIENT.EDITORSTATUSTEXT);
      return;
    } else {
      status(reason.empty() ? "Could not save " + CLIENT.EDITORSCENARIOPATH : reason);
    }
  }
}

}  // namespace editorshared::compatibilityeditor

namespace {

// The compatibility editor's copy: the file name through the file-name rule.
void nameCopy(std::string_view name) {
  (void)EDITORCOMPATIBILITYRESOLVEFILEPATH(name, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSCENARIOPATH);  // a fixed, valid name
}

}  // namespace

namespace editorshared::compatibilityeditor {

void prepareNew() {
  CLONESCENARIOINITIALIZE(CLIENT.EDITORSCENARIO);
  // An empty palette is said in the status line; the editor opens all the same.
  const bool palette = CLONESCENARIOPALETTELOADORIGINAL(CLIENT.EDITORPALETTE);
  CLIENT.EDITORSELECTEDOBJECT = -1;
  nameCopy("CUSTOM");
  keepCopy();
  status(std::string(palette && CLIENT.EDITORPALETTE.COUNT > 0 ? NEWCOPY : NOPALETTE));
}

bool prepareSelected(int64_t entry) {
  const std::string description = entry < PRESENTATION.CLIENTSCENARIOCATALOG.COUNT
                                      ? PRESENTATION.CLIENTSCENARIOCATALOG.DESCRIPTIONS[entry]
                                      : std::string();
  if (!CLONESCENARIOIMPORTWORLD(CLIENT.EDITORSCENARIO, CLIENT.CUSTOMGAMEWORLD, description)) return false;
  CLIENT.EDITORSELECTEDOBJECT = -1;
  (void)CLONESCENARIOPALETTELOADORIGINAL(CLIENT.EDITORPALETTE);  // an empty palette still edits the copy
  nameCopy("COPY");
  keepCopy();
  status("Imported " + CLIENT.SELECTEDSCENARIOTITLE + " into a MVC1 editor copy");
  return true;
}

}  // namespace editorshared::compatibilityeditor
