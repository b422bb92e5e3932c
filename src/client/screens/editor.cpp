#include "client/screens/editor.h"

#include <memory>
#include <string>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/contacts.h"
#include "client/operations/orderpath.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/terrain.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/energywidgets.h"
#include "client/screens/energymodel.h"
#include "client/screens/matchstart.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/themeframe.h"
#include "maps/clonepalette.h"
#include "maps/clonescenario.h"
#include "maps/mapcatalog.h"
#include "maps/mapeditor.h"
#include "maps/mapinspection.h"
#include "maps/maploader.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"
#include "rules/rules.h"
#include "ships/scenariosetup.h"
#include "ships/shipvisual.h"

namespace {

constexpr uint32_t PANELFILL = 0xFF141C2C, PANELBORDER = 0xFF5F7DA5, HEADING = 0xFF96BEFF;

// The question before unsaved map edits are left behind for the custom game.
constexpr std::string_view LEAVEDIALOGID = "editor_leave";
constexpr std::string_view LEAVETITLE = "Leave the editor?";
constexpr std::string_view LEAVEMESSAGE = "Any unsaved map edits will be lost.";
constexpr std::string_view LEAVEKEEP = "Keep editing";
constexpr std::string_view LEAVEDISCARD = "Discard edits";
constexpr std::string_view LEAVEUNASKED = "Could not ask before leaving: save the map or try again.";
WIDGET_STRUCT_* LEAVEDIALOG = nullptr;

// The status texts of the map editor.
constexpr std::string_view NOOBJECTNEAR = "No object near map click";
constexpr std::string_view SLOTLIMIT = "The selected object exceeds a map or slot limit.";
constexpr std::string_view ADDEDAUTHORED = "Added the selected authored object";
constexpr std::string_view TRANSIENTSLOTS = "The map must preserve six transient object slots.";
constexpr std::string_view ADDEDSURVEY = "Added survey world";
constexpr std::string_view MOVEDEAST = "Moved selected object east";
constexpr std::string_view REMOVED = "Removed selected object and any owned slot";
constexpr std::string_view APPLIED = "Applied bounded map and object text";
constexpr std::string_view TEXTREFUSED = "Text must be printable and fit the displayed field limits.";
constexpr std::string_view SAVEREFUSED = "Could not save. Check text, slots, teams, and objects.";
constexpr std::string_view RELOADFIRST = "Save the new map before reloading it.";
constexpr std::string_view NEEDSHIP = "Add at least one valid ship before playing.";
constexpr std::string_view NEWMAP = "New authored map. Edit metadata, ships, and survey objects.";
constexpr std::string_view UNLOADABLE = "The selected authored map could not be loaded.";
// And those of the compatibility editor.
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

void add(WIDGET_STRUCT_* w) {
  if (w) GUI_ADDWIDGET(w);
}
void label(std::string_view id, int64_t x, int64_t y, std::string_view text, uint32_t colour) {
  add(LABEL_CREATE(id, text, x, y, colour, 0));
}
void button(std::string_view id, int64_t x, int64_t y, int64_t w, int64_t h, std::string_view caption) {
  add(BUTTON_CREATE(id, caption, x, y, w, h, nullptr));
}
void frame(std::string_view prefix, int64_t x, int64_t y, int64_t w, int64_t h) {
  add(THEMEFRAME_CREATE(std::string(prefix) + "_fill", x, y, w, h, PANELFILL, -1));
  add(THEMEFRAME_CREATE(std::string(prefix) + "_border", x, y, w, h, PANELBORDER, 0));
}
void field(std::string_view id, int64_t x, int64_t y, int64_t w, int64_t h) {
  add(TEXTBOX_CREATE(id, "", x, y, w, h, 0, 0, 1));
}
void setActive(std::string_view id, bool shown) { SETWIDGETACTIVE(id, shown ? -1 : 0); }


int64_t objectCount() { return !CLIENTUSESORIGINALDATA() ? CLIENT.MAPEDITOR.MAP.OBJECTCOUNT : CLIENT.EDITORSCENARIO.OBJECTCOUNT; }
int64_t selectedObject() { return !CLIENTUSESORIGINALDATA() ? CLIENT.MAPEDITOR.SELECTED : CLIENT.EDITORSELECTEDOBJECT; }

const std::string& selectedName() {
  static const std::string none;
  const int64_t i = selectedObject();
  if (i < 0 || i >= objectCount()) return none;
  return !CLIENTUSESORIGINALDATA() ? CLIENT.MAPEDITOR.MAP.OBJECTS[i].NAME : CLIENT.EDITORSCENARIO.OBJECTS[i].NAME;
}

void status(std::string text) { CLIENT.EDITORSTATUSTEXT = std::move(text); }

// The map view: the area black and outlined, the nebulae under the objects,
// every object's symbol with its box reserved, then the numbered tags, their
// leader lines under their boxes.
void drawMap(const EDITORMAPRECT& area, const EDITORMAPTRANSFORM& t, int64_t selected) {
  const VARDANEMAPSTATE& map = CLIENT.MAPEDITOR.MAP;
  const int64_t count = objectCount();
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  BACKEND_RECT(area.LEFT, area.TOP, area.WIDTH, area.HEIGHT, 0xFF000000, true);
  BACKEND_RECT(area.LEFT, area.TOP, area.WIDTH, area.HEIGHT, 0xFF6E8CB4, false);
  BACKEND_SETCLIP(area.LEFT, area.TOP, area.WIDTH, area.HEIGHT);

  if (!CLIENTUSESORIGINALDATA()) {
    auto nebulae = std::make_unique<WORLD>();
    WORLDINITIALIZE(*nebulae);
    for (int64_t i = 0; i < count; ++i) {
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

  OPERATIONSRESERVEDRECTANGLETABLE reserved;
  int64_t px[VARDANEMAPMAXOBJECTS] = {}, py[VARDANEMAPMAXOBJECTS] = {};
  const bool own = !CLIENTUSESORIGINALDATA();
  const CLONESCENARIO& scenario = CLIENT.EDITORSCENARIO;
  for (int64_t i = 0; i < count; ++i) {
    // The object's facts in either model; the earlier game's objects take
    // their class from the code and their terrain seed from their place.
    const int64_t kind = own ? map.OBJECTS[i].KIND : scenario.OBJECTS[i].KIND;
    const std::string& code = own ? map.OBJECTS[i].TEMPLATECODE : scenario.OBJECTS[i].CODE;
    const int64_t classChar = own ? map.OBJECTS[i].CLASSCODE : SHIPVISUALCLASSCODEFORTEMPLATE(code);
    const int64_t seed = own ? map.OBJECTS[i].STABLEID : i + 1;
    const int64_t x = OPENEDITORSCREENX(t, own ? map.OBJECTS[i].X : scenario.OBJECTS[i].X);
    const int64_t y = OPENEDITORSCREENY(t, own ? map.OBJECTS[i].Y : scenario.OBJECTS[i].Y);
    px[i] = x;
    py[i] = y;
    if (kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE) {
      SHIPVISUALDRAW(x, y, 7, code, classChar, i, kind == WORLDKIND_STARBASE, 0, false, i == selected);
    } else if (kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET) {
      uint8_t cells[TERRAINCELLCOUNT] = {};
      TERRAINCELLIMAGEBUILDOPENDATA(cells, kind, seed);
      CLIENTDRAWTERRAINCELLIMAGE(cells, x, y, 1, CLIENTTERRAINCELLCOLOR(classChar, kind));
    } else if (WORLDSTATICHAZARDRADIUS(kind) > 0) {
      CLIENTDRAWSTATICHAZARDMARKER(kind, x, y, 5);
    } else {
      BACKEND_CIRCLE(x, y, 5, kind == WORLDKIND_NEUTRONSTAR ? 0xFFFF7850 : 0xFF00DCDC, true);
    }
    // A ship shows its selection in its own symbol's brackets.
    if (i == selected && kind != WORLDKIND_SHIP && kind != WORLDKIND_STARBASE) BACKEND_CIRCLE(x, y, 8, 0xFFFFEB00, false);
    OPERATIONSRESERVELAYOUTRECTANGLE(reserved, x - 13, y - 13, x + 13, y + 13);
  }

  std::string texts[VARDANEMAPMAXOBJECTS];
  int64_t tx[VARDANEMAPMAXOBJECTS] = {}, ty[VARDANEMAPMAXOBJECTS] = {};
  for (int64_t i = 0; i < count; ++i) {
    texts[i] = std::to_string(i + 1);
    CLIENTPLACEMAPTAG(i, px[i], py[i], texts[i], reserved, tx[i], ty[i], area.LEFT, area.TOP, area.WIDTH,
                      area.HEIGHT);
  }
  for (int64_t i = 0; i < count; ++i) {
    if (texts[i].empty()) continue;
    const int64_t ex = px[i] < tx[i] ? tx[i] - 3 : tx[i] + BACKEND_GETTEXTWIDTH(texts[i]) + 3;
    BACKEND_LINE(px[i], py[i], ex, ty[i] + h / 2, 0xFF5A7396);
  }
  for (int64_t i = 0; i < count; ++i) {
    if (texts[i].empty()) continue;
    BACKEND_RECT(tx[i] - 3, ty[i] - 2, BACKEND_GETTEXTWIDTH(texts[i]) + 6, h + 4, 0xFF121826, true);
    BACKEND_PRINT(tx[i], ty[i], 0xFFEBEBEB, texts[i]);
  }
  BACKEND_RESETCLIP();
}

bool insideMap(int64_t x, int64_t y) {
  const EDITORMAPRECT& a = CLIENT.FRAME.EDITORMAPAREA;
  return x >= a.LEFT && x < a.LEFT + a.WIDTH && y >= a.TOP && y < a.TOP + a.HEIGHT;
}

void syncFields() {
  if (!CLIENTUSESORIGINALDATA())
    SYNCOPENEDITORTEXTFIELDS(CLIENT.MAPEDITOR);
  else
    SYNCCOMPATIBILITYEDITORTEXTFIELDS(CLIENT.EDITORSCENARIO, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSELECTEDOBJECT);
}

void leaveForCustomGame() {
  SETEDITORPRESENTATIONWIDGETSACTIVE(false);
  ENTERCUSTOMGAMEMENU(CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, CLIENT.SELECTEDMAP, CLIENT.CUSTOMGAMEWORLD,
                      CLIENT.SELECTEDSCENARIOTITLE, CLIENT.CURRENTSCREEN, CLIENT.SELECTEDSCENARIOINDEX);
}

// A saved map becomes the custom game's selection. Its world is loaded with
// it, so that the title, the preview and the start all name the saved map;
// when that load fails, the index and title point at the entry as before.
void selectSavedMap() {
  VARDANEMAPCATALOG& catalog = CLIENT.MAPCATALOG;
  (void)VARDANEMAPCATALOGLOAD(catalog);  // an unreadable folder leaves an empty catalog, and no selection
  CLIENT.SELECTEDSCENARIOINDEX = -1;
  for (int64_t i = 0; i < catalog.COUNT; ++i) {
    if (catalog.PATH[i] != CLIENT.MAPEDITOR.PATH) continue;
    if (!CLIENTSELECTCUSTOMGAMESCENARIO(CLIENTSCENARIOCATALOG, catalog, CLIENT.SELECTEDMAP, CLIENT.CUSTOMGAMEWORLD,
                                        CLIENT.SELECTEDSCENARIOTITLE, CLIENT.SELECTEDSCENARIOINDEX, i)) {
      CLIENT.SELECTEDSCENARIOINDEX = i;
      CLIENT.SELECTEDSCENARIOTITLE = catalog.MAPNAME[i];
    }
    // The selection shows the custom game's actions; they stay hidden while
    // the editor is on screen, also in the frame of the save.
    SETCUSTOMGAMECONTROLWIDGETSACTIVE(CLIENTSCENARIOCATALOG, catalog, false, CLIENT.SELECTEDSCENARIOINDEX);
    return;
  }
}

void playTest() {
  SCENARIOWORLDSTATE& world = CLIENT.EDITORWORLD;
  const bool built = !CLIENTUSESORIGINALDATA() ? VARDANEMAPBUILDSCENARIO(CLIENT.MAPEDITOR.MAP, world)
                               : CLONESCENARIOBUILDWORLD(CLIENT.EDITORSCENARIO, world);
  if (!built || !GAMEINITIALIZESCENARIO(CLIENT.CLIENTGAMESTATE, world)) {
    status(std::string(NEEDSHIP));
    return;
  }
  CLIENTAPPLYORIGINALSOUNDPREFERENCE(CLIENT.CLIENTGAMESTATE);
  (void)SEEDGAMERANDOMFROMHOSTCLOCK(CLIENT.CLIENTGAMESTATE);  // a clock that cannot be read keeps the match's seed
  CLIENTSTARTMATCH(!CLIENTUSESORIGINALDATA() ? CLIENT.MAPEDITOR.MAP.NAME : "Editor Scenario", CLIENTMATCHOWN);
}

// Text is applied to a copy, and kept only when every field is accepted.
void applyText() {
  auto scratch = std::make_unique<VARDANEMAPEDITORSTATE>(CLIENT.MAPEDITOR);
  const std::string name = GETTEXTBOXTEXT("editor_map_name");
  const std::string description = GETTEXTBOXTEXT("editor_description");
  const std::string objectName = GETTEXTBOXTEXT("editor_object_name");
  bool ok = VARDANEMAPEDITORSETMETADATA(*scratch, name, description);
  if (ok && scratch->SELECTED >= 0) ok = VARDANEMAPEDITORSETSELECTEDNAME(*scratch, objectName);
  if (!ok) {
    status(std::string(TEXTREFUSED));
    return;
  }
  CLIENT.MAPEDITOR = *scratch;
  status(std::string(APPLIED));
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

// This frame's pointer over the map: inside it or not, the new presses of
// the two buttons, and the map point under it.
struct MAPPOINTER {
  bool INSIDE = false, LEFT = false, RIGHT = false;
  int64_t X = 0, Y = 0;
};
MAPPOINTER mapPointer() {
  MAPPOINTER p;
  const int64_t mx = INPUT_MOUSEX(), my = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  const EDITORMAPTRANSFORM& t = CLIENT.FRAME.EDITORMAPTRANSFORM;
  p.INSIDE = insideMap(mx, my);
  p.LEFT = (buttons & MOUSEBUTTON_PRIMARY) != 0 && CLIENT.MOUSELEFTWASDOWN == 0;
  p.RIGHT = (buttons & MOUSEBUTTON_SECONDARY) != 0 && CLIENT.MOUSERIGHTWASDOWN == 0;
  p.X = OPENEDITORMAPX(t, mx);
  p.Y = OPENEDITORMAPY(t, my);
  return p;
}

// A roster row that names another object becomes the selection.
void rosterSelects(int64_t& selected, int64_t count) {
  const int64_t r = LISTBOX_GETSELECTEDINDEX(GUI_FINDWIDGET("editor_scenario_list"));
  if (r < 0 || r >= count || r == selected) return;
  selected = r;
  status("Selected " + selectedName());
  syncFields();
}

// The map editor's input; every item is tested in every frame.
void ownInput() {
  VARDANEMAPEDITORSTATE& editor = CLIENT.MAPEDITOR;
  rosterSelects(editor.SELECTED, editor.MAP.OBJECTCOUNT);
  const MAPPOINTER p = mapPointer();
  const double scale = CLIENT.FRAME.EDITORMAPTRANSFORM.SCALEX;
  if (p.INSIDE && p.LEFT && !p.RIGHT && scale > 0) {
    // 20 pixels, in map units.
    (void)VARDANEMAPEDITORSELECTNEAREST(editor, p.X, p.Y, 20 / scale);
    status(editor.SELECTED < 0 ? std::string(NOOBJECTNEAR) : "Selected " + selectedName());
    syncFields();
  }
  if (p.INSIDE && p.RIGHT && VARDANEMAPEDITORMOVESELECTED(editor, p.X, p.Y))
    status("Moved " + selectedName());

  if (GUI_BUTTONPRESSED("editor_add_ship")) {
    if (VARDANEMAPEDITORADDPALETTEOBJECT(editor, CLIENT.EDITORPALETTEINDEX) < 0) {
      status(std::string(SLOTLIMIT));
    } else {
      status(std::string(ADDEDAUTHORED));
      syncFields();
    }
  }
  if (GUI_BUTTONPRESSED("editor_add_asteroid")) {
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
  if (GUI_BUTTONPRESSED("editor_apply_text")) applyText();
  for (const CYCLE& c : CYCLES)
    if (GUI_BUTTONPRESSED(c.ID) && c.STEP(editor)) status(std::string(c.DONE));
  if (GUI_BUTTONPRESSED("editor_save")) {
    // The rules' refusal asks the player to check the map; the file system's
    // is said as it is (a full disk is no fault of the map).
    std::string reason;
    if (VARDANEMAPEDITORSAVE(editor, &reason)) {
      status("Saved and verified " + editor.PATH);
      selectSavedMap();
    } else {
      status(reason.empty() ? std::string(SAVEREFUSED) : reason);
    }
  }
  if (GUI_BUTTONPRESSED("editor_load")) {
    const std::string path = editor.PATH;
    if (!path.empty() && VARDANEMAPEDITORLOAD(editor, path)) {
      status("Reloaded " + path);
      syncFields();
    } else {
      status(std::string(RELOADFIRST));
    }
  }
}

// The compatibility editor's input; every item is tested in every frame.
void compatibilityInput() {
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
    selected = CLONESCENARIOADDOBJECT(scenario, CLIENT.EDITOROBJECTNAME, CLIENT.EDITOROBJECTCODE, 1, 50, 50);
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
      syncFields();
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
      status("Saved " + CLIENT.EDITORSCENARIOPATH);
      leaveForCustomGame();
      return;
    } else {
      status(reason.empty() ? "Could not save " + CLIENT.EDITORSCENARIOPATH : reason);
    }
  }
  if (GUI_BUTTONPRESSED("editor_load")) {
    // A refused file leaves the scenario empty, as the load does.
    if (CLONESCENARIOLOAD(scenario, CLIENT.EDITORSCENARIOPATH)) {
      selected = scenario.OBJECTCOUNT - 1;
      status("Loaded " + CLIENT.EDITORSCENARIOPATH);
      syncFields();
    } else {
      selected = -1;
      status("Could not load " + CLIENT.EDITORSCENARIOPATH);
    }
  }
}

// The compatibility editor's copy: the file name through the file-name rule.
void nameCopy(std::string_view name) {
  (void)EDITORCOMPATIBILITYRESOLVEFILEPATH(name, CLIENT.EDITORSCENARIONAME, CLIENT.EDITORSCENARIOPATH);  // a fixed, valid name
}

// Both editors' way in: captions, fields and lists for the mode, then the
// screen.
void enterScreen() {
  const bool own = !CLIENTUSESORIGINALDATA();
  CLIENT.EDITORPALETTEINDEX = 0;
  CONFIGUREEDITORWIDGETCAPTIONS(own);
  syncFields();
  if (own)
    UPDATEOPENEDITORPROPERTYWIDGETS(CLIENT.MAPEDITOR);
  else
    UPDATECOMPATIBILITYEDITORPROPERTYWIDGETS(CLIENT.EDITORSCENARIO, CLIENT.EDITORSELECTEDOBJECT);
  REFRESHEDITORPALETTELIST(own, CLIENT.EDITORPALETTE, CLIENT.EDITORPALETTEINDEX);
  REFRESHEDITORSCENARIOLIST(own, CLIENT.MAPEDITOR, CLIENT.EDITORSCENARIO, selectedObject());
  CLIENT.CURRENTSCREEN = SCREENEDITOR;
  SETCUSTOMGAMECONTROLWIDGETSACTIVE(CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, false, CLIENT.SELECTEDSCENARIOINDEX);
  SETEDITORPRESENTATIONWIDGETSACTIVE(true);
}

}  // namespace

void EDITORCREATEWIDGETS() {
  LEAVEDIALOG = nullptr;  // a dialog of an earlier start went with its widgets
  label("editor_title", 36, 32, "", HEADING);
  label("editor_instructions", 36, 56, "", 0xFFB4B4B4);
  label("editor_status_summary", 36, 82, "", 0xFFE6E6B4);
  label("editor_status", 36, 106, "", 0xFFB4B4B4);
  frame("editor_panel", 540, 130, 700, 390);
  label("editor_controls_heading", 568, 160, "EDITOR CONTROLS", HEADING);
  label("editor_map_name_label", 568, 166, "MAP NAME", HEADING);
  field("editor_map_name", 690, 158, 520, 30);
  label("editor_description_label", 568, 204, "DESCRIPTION", HEADING);
  field("editor_description", 690, 196, 520, 30);
  label("editor_object_name_label", 568, 242, "OBJECT NAME", HEADING);
  field("editor_object_name", 690, 234, 350, 30);
  button("editor_apply_text", 1040, 234, 170, 30, "Apply Text");
  label("editor_selected_properties", 568, 270, "", 0xFFCDD2DC);
  button("editor_add_ship", 568, 224, 300, 42, "Add Ship");
  button("editor_add_asteroid", 884, 224, 300, 42, "Add Asteroid");
  button("editor_move_east", 568, 280, 300, 42, "Move East 20");
  button("editor_remove", 884, 280, 300, 42, "Remove Selected");
  button("editor_save", 568, 336, 300, 42, "Save Map Copy");
  button("editor_load", 884, 336, 300, 42, "Load Map");
  button("editor_return", 568, 420, 300, 42, "Return to Custom Game");
  button("editor_play", 884, 420, 300, 42, "Play Test");
  button("editor_cycle_template", 568, 286, 200, 42, "Template: None");
  button("editor_cycle_controller", 568, 286, 200, 42, "Controller: None");
  button("editor_cycle_team", 568, 286, 200, 42, "Team: None");
  button("editor_cycle_tags", 568, 286, 200, 42, "Tags: None");
  button("editor_cycle_scan", 568, 286, 200, 42, "Scan stages: None");
  frame("editor_roster_panel", 36, 544, 1204, 140);
  label("editor_palette_heading", 60, 558, "AVAILABLE OBJECTS", HEADING);
  label("editor_scenario_heading", 434, 558, "SCENARIO OBJECTS", HEADING);
  add(LISTBOX_CREATE("editor_palette_list", 60, 580, 350, 88));
  add(LISTBOX_CREATE("editor_scenario_list", 434, 580, 782, 88));
  button("editor_phone_map", 0, 0, 1, 1, "Map and objects");
  button("editor_phone_properties", 0, 0, 1, 1, "Properties");
}

void EDITORSHOWWIDGETS(bool current) { SETEDITORPRESENTATIONWIDGETSACTIVE(current); }

void EDITORPRESENT() {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  const bool own = !CLIENTUSESORIGINALDATA();
  setActive("resume_session", false);
  SETEDITORPRESENTATIONWIDGETSACTIVE(true);
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(false, ENERGYALLROWS);

  const int64_t count = objectCount();
  const int64_t selected = selectedObject();
  if (own)
    UPDATEOPENEDITORPROPERTYWIDGETS(CLIENT.MAPEDITOR);
  else
    UPDATECOMPATIBILITYEDITORPROPERTYWIDGETS(CLIENT.EDITORSCENARIO, selected);
  CLIENTLAYOUTMAPEDITOR(own, f.EDITORCOMPACTLAYOUT != 0, CLIENT.EDITORSHOWSPROPERTIES != 0, f.EDITORMAPAREA);
  if (f.EDITORMAPAREA.WIDTH > 0 &&
      !BUILDEDITORMAPTRANSFORM(CLIENT.MAPEDITOR.MAP, own, f.EDITORMAPAREA, f.EDITORMAPTRANSFORM))
    f.EDITORMAPTRANSFORM = EDITORMAPTRANSFORM{};  // no room for the map: nothing is drawn where no click can land
  REFRESHEDITORSCENARIOLIST(own, CLIENT.MAPEDITOR, CLIENT.EDITORSCENARIO, selected);

  SETLABELCAPTION("editor_title",
                  CLIENTPRESENTATIONTITLE() + " - " + std::string(CLIENTPRESENTATIONTERM("Map Editor", "Scenario Editor")));
  std::string instructions = "Choose a template to add. Right-click the map to place the selected object.";
  if (f.EDITORMAPAREA.PHONELAYOUT != 0) {
    instructions = CLIENT.EDITORSHOWSPROPERTIES != 0 ? "Edit the map and selected object."
                                                     : "Right-click the map to place the selected object.";
  } else if (own && selected >= 0 && selected < count &&
             WORLDNEBULARADIUS(CLIENT.MAPEDITOR.MAP.OBJECTS[selected].KIND) != 0) {
    instructions = "Overlap matching nebula markers to shape a cloud.";
  }
  SETLABELCAPTION("editor_instructions", instructions);
  std::string summary = "Objects: " + std::to_string(count) + "  Selected: " +
                        (selected < 0 ? std::string("None") : std::to_string(selected + 1));
  if (own && CLIENT.MAPEDITOR.MODIFIED != 0) summary += "  Unsaved changes";
  SETLABELCAPTION("editor_status_summary", summary);
  SETLABELCAPTION("editor_status", CLIENT.EDITORSTATUSTEXT);

  if (f.EDITORMAPAREA.WIDTH > 0) drawMap(f.EDITORMAPAREA, f.EDITORMAPTRANSFORM, selected);
}

namespace {

// The open leave question takes the editor's input until it is answered:
// true while it stays open or once it has left the editor.
bool leaveQuestion() {
  if (!LEAVEDIALOG) return false;
  const int64_t answer = CONFIRMDIALOG_GETRESULTSTATE(LEAVEDIALOG);
  if (answer == 0) return true;
  (void)GUI_REMOVEWIDGETPTR(LEAVEDIALOG);  // a dialog closed already has nothing to remove
  LEAVEDIALOG = nullptr;
  if (answer != 1) return true;
  leaveForCustomGame();
  return true;
}

}  // namespace

void EDITORINPUT() {
  if (leaveQuestion()) return;
  if (GUI_BUTTONPRESSED("editor_phone_map")) CLIENT.EDITORSHOWSPROPERTIES = 0;
  if (GUI_BUTTONPRESSED("editor_phone_properties")) CLIENT.EDITORSHOWSPROPERTIES = -1;
  const int64_t palette = LISTBOX_GETSELECTEDINDEX(GUI_FINDWIDGET("editor_palette_list"));
  if (palette >= 0) CLIENT.EDITORPALETTEINDEX = palette;
  if (!CLIENTUSESORIGINALDATA())
    ownInput();
  else
    compatibilityInput();
  if (CLIENT.CURRENTSCREEN != SCREENEDITOR) return;  // a saved copy went back to the custom game
  if (GUI_BUTTONPRESSED("editor_return")) {
    // Unsaved edits of an own map are asked about first; the copy editor's
    // button says itself that it leaves without saving.
    if (CLIENTUSESORIGINALDATA() || CLIENT.MAPEDITOR.MODIFIED == 0) {
      leaveForCustomGame();
      return;
    }
    LEAVEDIALOG = CLIENTCONFIRMLEAVE(LEAVEDIALOGID, LEAVETITLE, LEAVEMESSAGE, LEAVEKEEP, LEAVEDISCARD);
    if (!LEAVEDIALOG) status(std::string(LEAVEUNASKED));
    return;
  }
  if (GUI_BUTTONPRESSED("editor_play")) playTest();
}

bool EDITORENTERNEW() {
  if (!CLIENTUSESORIGINALDATA()) {
    VARDANEMAPEDITORINITIALIZE(CLIENT.MAPEDITOR);
    status(std::string(NEWMAP));
  } else {
    CLONESCENARIOINITIALIZE(CLIENT.EDITORSCENARIO);
    // An empty palette is said in the status line; the editor opens all the same.
    const bool palette = CLONESCENARIOPALETTELOADORIGINAL(CLIENT.EDITORPALETTE);
    CLIENT.EDITORSELECTEDOBJECT = -1;
    nameCopy("CUSTOM");
    status(std::string(palette && CLIENT.EDITORPALETTE.COUNT > 0 ? NEWCOPY : NOPALETTE));
  }
  enterScreen();
  return true;
}

bool EDITORENTERSELECTED() {
  const int64_t entry = CLIENT.SELECTEDSCENARIOINDEX;
  if (entry < 0) return false;
  if (CLIENTUSESORIGINALDATA()) {
    const std::string description =
        entry < CLIENTSCENARIOCATALOG.COUNT ? CLIENTSCENARIOCATALOG.DESCRIPTIONS[entry] : std::string();
    if (!CLONESCENARIOIMPORTWORLD(CLIENT.EDITORSCENARIO, CLIENT.CUSTOMGAMEWORLD, description)) return false;
    CLIENT.EDITORSELECTEDOBJECT = -1;
    (void)CLONESCENARIOPALETTELOADORIGINAL(CLIENT.EDITORPALETTE);  // an empty palette still edits the copy
    nameCopy("COPY");
    status("Imported " + CLIENT.SELECTEDSCENARIOTITLE + " into a MVC1 editor copy");
    enterScreen();
    return true;
  }
  if (entry >= CLIENT.MAPCATALOG.COUNT || !VARDANEMAPEDITORLOAD(CLIENT.MAPEDITOR, CLIENT.MAPCATALOG.PATH[entry])) {
    status(std::string(UNLOADABLE));
    return false;
  }
  status("Editing " + CLIENT.SELECTEDSCENARIOTITLE + " through the production .VDM writer");
  enterScreen();
  return true;
}

void EDITORINSTALL() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEEDITOR] = EDITORCREATEWIDGETS;
  // The map changes only by the player's input: an untouched frame rests.
  CLIENTHOOK.SCREENS[SCREENEDITOR] = {EDITORSHOWWIDGETS, EDITORPRESENT, EDITORINPUT, [] { return true; }};
  CLIENTHOOK.MAPEDITORMODIFIED = [] { return CLIENT.MAPEDITOR.MODIFIED != 0; };
}
