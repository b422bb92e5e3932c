// The editor screen with own content: the map editor on CLIENT.MAPEDITOR,
// which saves and reloads maps through the map writer and loader and hands a
// saved map to the custom game as its selection.
#include <memory>
#include <string>

#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/terrain.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/editorshared.h"
#include "gui/core/button.h"
#include "gui/widgets/listbox.h"
#include "maps/mapcatalog.h"
#include "maps/mapeditor.h"
#include "maps/mapwriter.h"
#include "maps/maploader.h"
#include "rules/rules.h"

using namespace editorshared;

namespace {

// The status texts of the map editor.
constexpr std::string_view SLOTLIMIT = "The selected object exceeds a map or slot limit.";
constexpr std::string_view SHIPSFULL = "The map holds 8 ships: remove one to add another.";
constexpr std::string_view OBJECTSFULL = "The map holds 24 objects: remove one to add another.";
static_assert(VARDANEMAPMAXSLOTS == 8 && VARDANEMAPSAVEMAXOBJECTS == 24, "the refusals name the limits");
constexpr std::string_view ADDEDAUTHORED = "Added the selected authored object";
constexpr std::string_view TRANSIENTSLOTS = "The map must preserve six transient object slots.";
constexpr std::string_view ADDEDSURVEY = "Added survey world";
constexpr std::string_view REMOVED = "Removed selected object and any owned slot";
constexpr std::string_view APPLIED = "Applied the map's name and description and the object's name.";
constexpr std::string_view SAVEREFUSED = "Could not save. Check text, slots, teams, and objects.";
constexpr std::string_view SAVEPREFIX = "Could not save. ";
constexpr std::string_view DESCRIPTIONREFUSED = "The description must be 1 to 32 printable characters.";
constexpr std::string_view OBJECTNAMEREFUSED = "The object name must be 1 to 32 printable characters.";

// What the player must change, by the first save rule the map breaks.
std::string_view saveRule(int64_t refusal) {
  switch (refusal) {
    case VARDANEMAPEDITORSAVE_NAMEEMPTY: return "The map name needs a letter or a digit.";
    case VARDANEMAPEDITORSAVE_NAMETOOLONG: return "The map name is longer than 27 characters.";
    case VARDANEMAPEDITORSAVE_NAMECHARACTER:
      return "The map name may hold only letters, digits, spaces, \"-\" and \"_\".";
    case VARDANEMAPEDITORSAVE_NOSHIP: return "The map has no ship: add one.";
    case VARDANEMAPEDITORSAVE_TEXT: return "The description and every object's name must be 1 to 32 printable characters.";
    default: return {};
  }
}
// Why the palette's entry could not be added: the map's ships or its
// objects are at their limit, else the entry itself.
std::string addRefusal(const VARDANEMAPEDITORSTATE& editor) {
  const bool ship = CLIENT.EDITORPALETTEINDEX >= 0 && CLIENT.EDITORPALETTEINDEX < VARDANEMAPEDITORTEMPLATECOUNT;
  if (editor.MAP.OBJECTCOUNT >= VARDANEMAPSAVEMAXOBJECTS) return std::string(OBJECTSFULL);
  if (ship && editor.MAP.SLOTCOUNT >= VARDANEMAPMAXSLOTS) return std::string(SHIPSFULL);
  return std::string(SLOTLIMIT);
}
constexpr std::string_view RELOADFIRST = "Save the new map before reloading it.";
constexpr std::string_view NEWMAP = "New authored map. Edit metadata, ships, and survey objects.";
constexpr std::string_view EDITING = "Editing ";
constexpr std::string_view UNLOADABLE = "The selected authored map could not be loaded.";

// The text typed into the three fields and not applied yet (the object's
// field only while an object is selected, as the apply reads it).
struct TYPEDTEXT {
  bool FIELD[TEXTFIELDCOUNT];
  bool any() const { return FIELD[NAMEFIELD] || FIELD[DESCRIPTIONFIELD] || FIELD[OBJECTNAMEFIELD]; }
};
TYPEDTEXT typedText() {
  const VARDANEMAPEDITORSTATE& editor = CLIENT.MAPEDITOR;
  const bool selected = editor.SELECTED >= 0 && editor.SELECTED < editor.MAP.OBJECTCOUNT;
  const std::string* held[TEXTFIELDCOUNT] = {&editor.MAP.NAME, &editor.MAP.DESCRIPTION,
                                             selected ? &editor.MAP.OBJECTS[editor.SELECTED].NAME : nullptr};
  TYPEDTEXT typed{};
  for (int64_t i = 0; i < TEXTFIELDCOUNT; ++i) typed.FIELD[i] = typedInto(i, held[i]);
  return typed;
}

// The fields filled from the map, nothing typed in them any more.
void fillFields() {
  SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);
  noteFilledFields();
}

}  // namespace

namespace editorshared::mapeditor {

int64_t objectCount() { return CLIENT.MAPEDITOR.MAP.OBJECTCOUNT; }
int64_t selectedObject() { return CLIENT.MAPEDITOR.SELECTED; }

EDITOROBJECT object(int64_t i) {
  const VARDANEMAPOBJECT& o = CLIENT.MAPEDITOR.MAP.OBJECTS[i];
  return {&o.NAME, &o.TEMPLATECODE, o.KIND, o.CLASSCODE, o.STABLEID, o.X, o.Y};
}

// The nebulae under the objects.
void drawNebulae(const EDITORMAPTRANSFORM& t) {
  const VARDANEMAPSTATE& map = CLIENT.MAPEDITOR.MAP;
  auto nebulae = std::make_unique<WORLD>();
  WORLDINITIALIZE(*nebulae);
  for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) {
    const VARDANEMAPOBJECT& o = map.OBJECTS[i];
    if (WORLDNEBULARADIUS(o.KIND) == 0) continue;
    WORLDOBJECT nebula;
    nebula.ACTIVE = -1;
    nebula.KIND = o.KIND;
    nebula.X = static_cast<double>(o.X);
    nebula.Y = static_cast<double>(o.Y);
    (void)WORLDADDOBJECT(*nebulae, nebula);  // at most 24 objects: the world has room for them all
  }
  CLIENTDRAWNEBULAFIELDS(*nebulae, CLIENTMAPVIEW{t.ORIGINX, t.ORIGINY, t.SCALEX, t.SCALEY});
}

// A selection that moves refills the object's field; a map name or a
// description typed and not applied stays as it was typed (and typed).
void syncFields() { refillKeepingTyped(fillFields, CLIENT.MAPEDITOR.MAP.NAME, CLIENT.MAPEDITOR.MAP.DESCRIPTION); }
void updateProperties() { UPDATEOPENEDITORPROPERTYWIDGETS(CLIENT.MAPEDITOR); }

bool selectionShapesCloud() {
  const VARDANEMAPEDITORSTATE& editor = CLIENT.MAPEDITOR;
  return editor.SELECTED >= 0 && editor.SELECTED < editor.MAP.OBJECTCOUNT &&
         WORLDNEBULARADIUS(editor.MAP.OBJECTS[editor.SELECTED].KIND) != 0;
}

// Typed text is an edit as much as a moved ship.
bool unsaved() { return CLIENT.MAPEDITOR.MODIFIED != 0 || typedText().any(); }
bool buildWorld(SCENARIOWORLDSTATE& world) { return VARDANEMAPBUILDSCENARIO(CLIENT.MAPEDITOR.MAP, world); }
std::string matchTitle() { return CLIENT.MAPEDITOR.MAP.NAME; }

}  // namespace editorshared::mapeditor

namespace {

// A saved map becomes the custom game's selection. Its world is loaded with
// it, so that the title, the preview and the start all name the saved map;
// when that load fails, the index and title point at the entry as before.
void selectSavedMap() {
  VARDANEMAPCATALOG& catalog = CLIENT.MAPCATALOG;
  // Read as the custom game reads its library; an unreadable folder leaves
  // an empty catalog, and no selection.
  (void)CLIENTSEAM.VARDANEMAPCATALOGLOAD(catalog);
  CLIENT.SELECTEDSCENARIOINDEX = -1;
  for (int64_t i = 0; i < catalog.COUNT; ++i) {
    if (catalog.PATH[i] != CLIENT.MAPEDITOR.PATH) continue;
    if (!CLIENTSELECTCUSTOMGAMESCENARIO(PRESENTATION.CLIENTSCENARIOCATALOG, catalog, CLIENT.SELECTEDMAP,
                                        CLIENT.CUSTOMGAMEWORLD, CLIENT.SELECTEDSCENARIOTITLE,
                                        CLIENT.SELECTEDSCENARIOINDEX, i)) {
      CLIENT.SELECTEDSCENARIOINDEX = i;
      CLIENT.SELECTEDSCENARIOTITLE = catalog.MAPNAME[i];
    }
    // The selection shows the custom game's actions; they stay hidden while
    // the editor is on screen, also in the frame of the save.
    SETCUSTOMGAMECONTROLWIDGETSACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, catalog, false, CLIENT.SELECTEDSCENARIOINDEX);
    return;
  }
}

// Text is applied to a copy, and kept only when every field is accepted;
// the rule the first refused field breaks, or nothing.
std::string_view applyText() {
  auto scratch = std::make_unique<VARDANEMAPEDITORSTATE>(CLIENT.MAPEDITOR);
  const std::string name = GETTEXTBOXTEXT("editor_map_name");
  const std::string description = GETTEXTBOXTEXT("editor_description");
  const std::string objectName = GETTEXTBOXTEXT("editor_object_name");
  const bool named = VARDANEMAPEDITORSETMETADATA(*scratch, name, description);
  if (!named || (scratch->SELECTED >= 0 && !VARDANEMAPEDITORSETSELECTEDNAME(*scratch, objectName))) {
    // The field that broke its rule is named; the map name's rule is the
    // save's own.
    const std::string_view why = saveRule(VARDANEMAPEDITORNAMEREFUSAL(name));
    if (!why.empty()) return why;
    return named ? OBJECTNAMEREFUSED : DESCRIPTIONREFUSED;
  }
  CLIENT.MAPEDITOR = *scratch;
  fillFields();  // the fields show the text as the map keeps it
  return {};
}

// A name typed for the selected object goes to it before the selection
// moves on; a name its rule refuses keeps the selection, and says why.
bool settleObjectName() {
  if (!typedText().FIELD[OBJECTNAMEFIELD]) return true;
  if (VARDANEMAPEDITORSETSELECTEDNAME(CLIENT.MAPEDITOR, GETTEXTBOXTEXT(TEXTFIELDIDS[OBJECTNAMEFIELD]))) return true;
  status(std::string(OBJECTNAMEREFUSED));
  return false;
}

struct CYCLE {
  std::string_view ID;
  bool (*STEP)(VARDANEMAPEDITORSTATE&);
  std::string_view DONE;
};
const CYCLE CYCLES[] = {
    {"editor_cycle_template", VARDANEMAPEDITORCYCLESELECTEDTEMPLATE, "Changed the selected ship template"},
    {"editor_cycle_controller", VARDANEMAPEDITORCYCLESELECTEDCONTROLLER, "Changed slot controller"},
    {"editor_cycle_team", VARDANEMAPEDITORCYCLESELECTEDTEAM, "Changed object and slot team"},
    {"editor_cycle_tags", VARDANEMAPEDITORCYCLESELECTEDTAGS, "Changed deterministic object tags"},
    {"editor_cycle_scan", VARDANEMAPEDITORCYCLESELECTEDSCANPROFILE, "Changed survey-stage profile"},
};

}  // namespace

namespace editorshared::mapeditor {

// The map editor's input; every item is tested in every frame.
void input() {
  VARDANEMAPEDITORSTATE& editor = CLIENT.MAPEDITOR;
  const MAPPOINTER p = mapPointer();
  const double scale = CLIENT.FRAME.EDITORMAPTRANSFORM.SCALEX;
  const bool pick = p.INSIDE && p.LEFT && !p.RIGHT && scale > 0;
  const int64_t row = LISTBOX_GETSELECTEDINDEX(GUI_FINDWIDGET("editor_scenario_list"));
  const bool addShip = GUI_BUTTONPRESSED("editor_add_ship");
  const bool addTerrain = GUI_BUTTONPRESSED("editor_add_asteroid");
  // Every step that moves the selection to another object waits for the
  // name typed for this one (a removed object takes its name with it).
  const bool moves = pick || addShip || addTerrain || (row >= 0 && row < editor.MAP.OBJECTCOUNT && row != editor.SELECTED);
  const bool settled = !moves || settleObjectName();

  if (settled) rosterSelects(editor.SELECTED, editor.MAP.OBJECTCOUNT);
  if (settled && pick) {
    // 20 pixels, in map units.
    (void)VARDANEMAPEDITORSELECTNEAREST(editor, p.X, p.Y, 20 / scale);
    status(editor.SELECTED < 0 ? std::string(NOOBJECTNEAR) : "Selected " + selectedName());
    syncFields();
  }
  if (p.INSIDE && p.RIGHT && VARDANEMAPEDITORMOVESELECTED(editor, p.X, p.Y))
    status("Moved " + selectedName());

  if (settled && addShip) {
    if (VARDANEMAPEDITORADDPALETTEOBJECT(editor, CLIENT.EDITORPALETTEINDEX) < 0) {
      status(addRefusal(editor));
    } else {
      status(std::string(ADDEDAUTHORED));
      syncFields();
    }
  }
  if (settled && addTerrain) {
    if (VARDANEMAPEDITORADDTERRAIN(editor, WORLDKIND_PLANET) < 0) {
      status(std::string(TRANSIENTSLOTS));
    } else {
      status(std::string(ADDEDSURVEY));
      syncFields();
    }
  }
  if (GUI_BUTTONPRESSED("editor_move_east") && editor.SELECTED >= 0 && editor.SELECTED < editor.MAP.OBJECTCOUNT) {
    const VARDANEMAPOBJECT& o = editor.MAP.OBJECTS[editor.SELECTED];
    if (VARDANEMAPEDITORMOVESELECTED(editor, o.X + 20, o.Y)) status(std::string(MOVEDEAST));
  }
  if (GUI_BUTTONPRESSED("editor_remove") && VARDANEMAPEDITORREMOVESELECTED(editor)) {
    status(std::string(REMOVED));
    syncFields();
  }
  if (GUI_BUTTONPRESSED("editor_apply_text")) {
    const std::string_view refusal = applyText();
    status(std::string(refusal.empty() ? APPLIED : refusal));
  }
  for (const CYCLE& c : CYCLES)
    if (GUI_BUTTONPRESSED(c.ID) && c.STEP(editor)) status(std::string(c.DONE));
  if (GUI_BUTTONPRESSED("editor_save")) {
    // Typed text is saved with the map, or the save says which field keeps
    // it from being saved; a broken save rule is named; the file system's
    // refusal is said as it is (a full disk is no fault of the map).
    std::string reason;
    const std::string_view refused = typedText().any() ? applyText() : std::string_view();
    if (!refused.empty()) {
      status(std::string(SAVEPREFIX) + std::string(refused));
    } else if (VARDANEMAPEDITORSAVE(editor, &reason)) {
      status("Saved and verified " + editor.PATH);
      selectSavedMap();
    } else {
      const std::string_view rule = saveRule(VARDANEMAPEDITORSAVEREFUSAL(editor));
      status(!reason.empty() ? reason : rule.empty() ? std::string(SAVEREFUSED) : std::string(SAVEPREFIX) + std::string(rule));
    }
  }
}

bool reloadable() {
  if (!CLIENT.MAPEDITOR.PATH.empty()) return true;
  status(std::string(RELOADFIRST));
  return false;
}

void reload() {
  VARDANEMAPEDITORSTATE& editor = CLIENT.MAPEDITOR;
  const std::string path = editor.PATH;
  if (!path.empty() && VARDANEMAPEDITORLOAD(editor, path)) {
    status("Reloaded " + path);
    fillFields();
  } else {
    status(std::string(RELOADFIRST));
  }
}

void prepareNew() {
  VARDANEMAPEDITORINITIALIZE(CLIENT.MAPEDITOR);
  // The new map is the editor's starting point, not an edit: nothing is
  // unsaved, and nothing is lost by leaving, until the player changes it.
  CLIENT.MAPEDITOR.MODIFIED = 0;
  fillFields();
  status(std::string(NEWMAP));
}

bool prepareSelected(int64_t entry) {
  if (entry >= CLIENT.MAPCATALOG.COUNT || !VARDANEMAPEDITORLOAD(CLIENT.MAPEDITOR, CLIENT.MAPCATALOG.PATH[entry])) {
    status(std::string(UNLOADABLE));
    return false;
  }
  fillFields();
  status(std::string(EDITING) + CLIENT.SELECTEDSCENARIOTITLE + ".");
  return true;
}

}  // namespace editorshared::mapeditor
