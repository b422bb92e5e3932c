// The editor screen's own part: its widgets, the entries from the custom
// game, the frame's presentation and input steps, the map canvas, the play
// test and the leave question. What differs between the map editor and the
// compatibility editor is reached through the editor of the library in use
// (editorshared.h).
#include "client/screens/editor.h"

#include <memory>
#include <string>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/contacts.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/terrain.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/textfit.h"
#include "client/screens/customgame.h"
#include "client/screens/editorshared.h"
#include "client/screens/energywidgets.h"
#include "client/screens/energymodel.h"
#include "client/screens/matchstart.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/listbox.h"
#include "maps/mapeditor.h"
#include "maps/mapinspection.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"
#include "rules/rules.h"
#include "ships/scenariosetup.h"
#include "ships/shipvisual.h"

using namespace editorshared;

namespace {

constexpr uint32_t PANELFILL = 0xFF141C2C, PANELBORDER = 0xFF5F7DA5, HEADING = 0xFF96BEFF;

// The ways out of either editor's edits: back to the custom game, the play
// test (its match ends on the custom game, which has no way back to the
// edited model) and the reload of the saved file. Each asks first while the
// editor holds unsaved edits.
enum WAYOUT : int64_t { LEAVEFORCUSTOMGAME, LEAVEFORPLAY, RELOADMAP };
struct WAYOUTQUESTION {
  std::string_view TITLE, MESSAGE, DISCARD;
};
const WAYOUTQUESTION WAYOUTQUESTIONS[] = {
    {"Leave the editor?", "Any unsaved map edits will be lost.", "Discard edits"},
    {"Play without saving?", "The play test ends on Custom Game: unsaved map edits will be lost.", "Play and discard"},
    {"Reload the map?", "The saved map replaces this one: unsaved map edits will be lost.", "Reload and discard"},
};
// The copy editor's reload reads its copy back.
const WAYOUTQUESTION COPYRELOAD = {"Reload the copy?", "The saved copy replaces this one: unsaved edits will be lost.",
                                   "Reload and discard"};
constexpr std::string_view LEAVEDIALOGID = "editor_leave";
constexpr std::string_view LEAVEKEEP = "Keep editing";
constexpr std::string_view LEAVEUNASKED = "Could not ask before leaving: save the map or try again.";
WIDGET_STRUCT_* LEAVEDIALOG = nullptr;
WAYOUT LEAVEWAY = LEAVEFORCUSTOMGAME;  // what the open question's yes does

// The play test's refusal, in either editor.
constexpr std::string_view NEEDSHIP = "Add at least one valid ship before playing.";

void setActive(std::string_view id, bool shown) { SETWIDGETACTIVE(id, shown ? -1 : 0); }

// The editor of the library in use: the compatibility editor on
// earlier-game content, the map editor otherwise. The flag is also the mode
// of the presentation's editor procedures.
bool ownMap() { return !CLIENTUSESORIGINALDATA(); }
int64_t objectCount() { return ownMap() ? mapeditor::objectCount() : compatibilityeditor::objectCount(); }
int64_t selectedObject() { return ownMap() ? mapeditor::selectedObject() : compatibilityeditor::selectedObject(); }
EDITOROBJECT object(int64_t i) { return ownMap() ? mapeditor::object(i) : compatibilityeditor::object(i); }
void syncFields() { ownMap() ? mapeditor::syncFields() : compatibilityeditor::syncFields(); }
void updateProperties() { ownMap() ? mapeditor::updateProperties() : compatibilityeditor::updateProperties(); }
void editorInput() { ownMap() ? mapeditor::input() : compatibilityeditor::input(); }
bool selectionShapesCloud() { return ownMap() && mapeditor::selectionShapesCloud(); }
bool unsaved() { return ownMap() ? mapeditor::unsaved() : compatibilityeditor::unsaved(); }
bool reloadable() { return ownMap() ? mapeditor::reloadable() : compatibilityeditor::reloadable(); }
void reload() { ownMap() ? mapeditor::reload() : compatibilityeditor::reload(); }
bool buildWorld(SCENARIOWORLDSTATE& world) {
  return ownMap() ? mapeditor::buildWorld(world) : compatibilityeditor::buildWorld(world);
}
std::string matchTitle() { return ownMap() ? mapeditor::matchTitle() : compatibilityeditor::matchTitle(); }
void prepareNew() { ownMap() ? mapeditor::prepareNew() : compatibilityeditor::prepareNew(); }
bool prepareSelected(int64_t entry) {
  return ownMap() ? mapeditor::prepareSelected(entry) : compatibilityeditor::prepareSelected(entry);
}

// The map view: the area black and outlined, the editor's underlay (the
// nebulae) under the objects, every object's symbol with its box reserved,
// then the numbered tags, their leader lines under their boxes.
void drawMap(const EDITORMAPRECT& area, const EDITORMAPTRANSFORM& t, int64_t selected) {
  const int64_t count = objectCount();
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  BACKEND_RECT(area.LEFT, area.TOP, area.WIDTH, area.HEIGHT, 0xFF000000, true);
  BACKEND_RECT(area.LEFT, area.TOP, area.WIDTH, area.HEIGHT, 0xFF6E8CB4, false);
  BACKEND_SETCLIP(area.LEFT, area.TOP, area.WIDTH, area.HEIGHT);
  if (ownMap()) mapeditor::drawNebulae(t);

  OPERATIONSRESERVEDRECTANGLETABLE reserved;
  int64_t px[VARDANEMAPMAXOBJECTS] = {}, py[VARDANEMAPMAXOBJECTS] = {};
  for (int64_t i = 0; i < count; ++i) {
    const EDITOROBJECT o = object(i);
    const WORLDKIND kind = o.KIND;
    const int64_t x = OPENEDITORSCREENX(t, o.X);
    const int64_t y = OPENEDITORSCREENY(t, o.Y);
    px[i] = x;
    py[i] = y;
    if (kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE) {
      SHIPVISUALDRAW(x, y, 7, *o.CODE, o.CLASSCODE, i, kind == WORLDKIND_STARBASE, 0, false, i == selected);
    } else if (kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET) {
      uint8_t cells[TERRAINCELLCOUNT] = {};
      TERRAINCELLIMAGEBUILDOPENDATA(cells, kind, o.SEED);
      CLIENTDRAWTERRAINCELLIMAGE(cells, x, y, 1, CLIENTTERRAINCELLCOLOR(o.CLASSCODE, kind));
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

void playTest() {
  SCENARIOWORLDSTATE& world = CLIENT.EDITORWORLD;
  if (!buildWorld(world) || !GAMEINITIALIZESCENARIO(OPERATIONSSTATE.CLIENTGAMESTATE, world)) {
    status(std::string(NEEDSHIP));
    return;
  }
  CLIENTAPPLYORIGINALSOUNDPREFERENCE(OPERATIONSSTATE.CLIENTGAMESTATE);
  (void)SEEDGAMERANDOMFROMHOSTCLOCK(
      OPERATIONSSTATE.CLIENTGAMESTATE);  // a clock that cannot be read keeps the match's seed
  CLIENTSTARTMATCH(matchTitle(), CLIENTMATCHOWN);
}

// Both editors' way in, once the editor has prepared its model: captions,
// fields and lists for the mode, then the screen.
void enterScreen() {
  CLIENT.EDITORPALETTEINDEX = 0;
  CONFIGUREEDITORWIDGETCAPTIONS(ownMap());
  syncFields();
  updateProperties();
  REFRESHEDITORPALETTELIST(ownMap(), CLIENT.EDITORPALETTE, CLIENT.EDITORPALETTEINDEX);
  REFRESHEDITORSCENARIOLIST(ownMap(), CLIENT.MAPEDITOR, CLIENT.EDITORSCENARIO, selectedObject());
  CLIENT.CURRENTSCREEN = SCREENEDITOR;
  SETCUSTOMGAMECONTROLWIDGETSACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.MAPCATALOG, false,
                                    CLIENT.SELECTEDSCENARIOINDEX);
  SETEDITORPRESENTATIONWIDGETSACTIVE(true);
}

// Takes the way out, the edits left behind.
void takeWayOut(WAYOUT way) {
  switch (way) {
    case LEAVEFORCUSTOMGAME: leaveForCustomGame(); return;
    case LEAVEFORPLAY: playTest(); return;
    case RELOADMAP: reload(); return;
  }
}

// The open leave question takes the editor's input until it is answered:
// true while it stays open or once it has left the editor.
bool leaveQuestion() {
  if (!LEAVEDIALOG) return false;
  const int64_t answer = CONFIRMDIALOG_GETRESULTSTATE(LEAVEDIALOG);
  if (answer == 0) return true;
  (void)GUI_REMOVEWIDGETPTR(LEAVEDIALOG);  // a dialog closed already has nothing to remove
  LEAVEDIALOG = nullptr;
  if (answer == 1) takeWayOut(LEAVEWAY);
  return true;
}

// Whether the edited model gives a match, tried on a scratch match: a play
// test it cannot give is refused before anything is asked.
bool playable() {
  const auto scratch = std::make_unique<GAMESTATE>();
  SCENARIOWORLDSTATE& world = CLIENT.EDITORWORLD;
  if (buildWorld(world) && GAMEINITIALIZESCENARIO(*scratch, world)) return true;
  status(std::string(NEEDSHIP));
  return false;
}

// Every way out of the edits passes here: a way the map cannot take is
// refused with its reason before anything is asked; unsaved edits (typed
// text among them) are asked about before they are left behind.
void leaveOrAsk(WAYOUT way) {
  if (way == LEAVEFORPLAY && !playable()) return;
  if (way == RELOADMAP && !reloadable()) return;
  if (!unsaved()) {
    takeWayOut(way);
    return;
  }
  const WAYOUTQUESTION& q = way == RELOADMAP && !ownMap() ? COPYRELOAD : WAYOUTQUESTIONS[way];
  LEAVEWAY = way;
  LEAVEDIALOG = CLIENTCONFIRMLEAVE(LEAVEDIALOGID, q.TITLE, q.MESSAGE, LEAVEKEEP, q.DISCARD);
  if (!LEAVEDIALOG) status(std::string(LEAVEUNASKED));
}

}  // namespace

void editorshared::status(std::string text) { CLIENT.EDITORSTATUSTEXT = std::move(text); }

static_assert(editorshared::TEXTFIELDCOUNT == CLIENTEDITORTEXTFIELDS, "the screens' record holds every typed field");

const std::string_view editorshared::TEXTFIELDIDS[TEXTFIELDCOUNT] = {"editor_map_name", "editor_description",
                                                                     "editor_object_name"};

void editorshared::noteFilledFields() {
  for (int64_t i = 0; i < TEXTFIELDCOUNT; ++i) SCREENSTATE.EDITORFILLEDTEXT[i] = GETTEXTBOXTEXT(TEXTFIELDIDS[i]);
}

bool editorshared::typedInto(int64_t field, const std::string* held) {
  if (!held || field < 0 || field >= TEXTFIELDCOUNT) return false;
  const std::string shown = GETTEXTBOXTEXT(TEXTFIELDIDS[field]);
  return shown != SCREENSTATE.EDITORFILLEDTEXT[field] && shown != *held;
}

void editorshared::refillKeepingTyped(void (*fill)(), const std::string& name, const std::string& description) {
  const bool typed[] = {typedInto(NAMEFIELD, &name), typedInto(DESCRIPTIONFIELD, &description)};
  const std::string kept[] = {GETTEXTBOXTEXT(TEXTFIELDIDS[NAMEFIELD]), GETTEXTBOXTEXT(TEXTFIELDIDS[DESCRIPTIONFIELD])};
  fill();
  for (const int64_t i : {NAMEFIELD, DESCRIPTIONFIELD})
    if (typed[i]) SETTEXTBOXTEXT(TEXTFIELDIDS[i], kept[i]);
}

void editorshared::forgetFilledFields() {
  for (std::string& text : SCREENSTATE.EDITORFILLEDTEXT) text.clear();
}

const std::string& editorshared::selectedName() {
  static const std::string none;
  const int64_t i = selectedObject();
  if (i < 0 || i >= objectCount()) return none;
  return *object(i).NAME;
}

MAPPOINTER editorshared::mapPointer() {
  MAPPOINTER p;
  const int64_t mx = INPUT_MOUSEX(), my = INPUT_MOUSEY(), buttons = INPUT_MOUSEBUTTONS();
  const EDITORMAPTRANSFORM& t = CLIENT.FRAME.EDITORMAPTRANSFORM;
  p.INSIDE = insideMap(mx, my);
  p.LEFT = (buttons & MOUSEBUTTON_PRIMARY) != 0 && CLIENT.MOUSELEFTWASDOWN == 0;
  p.RIGHT = (buttons & MOUSEBUTTON_SECONDARY) != 0 && OPERATIONSSTATE.MOUSERIGHTWASDOWN == 0;
  p.X = OPENEDITORMAPX(t, mx);
  p.Y = OPENEDITORMAPY(t, my);
  return p;
}

void editorshared::rosterSelects(int64_t& selected, int64_t count) {
  const int64_t r = LISTBOX_GETSELECTEDINDEX(GUI_FINDWIDGET("editor_scenario_list"));
  if (r < 0 || r >= count || r == selected) return;
  selected = r;
  status("Selected " + selectedName());
  syncFields();
}

void editorshared::leaveForCustomGame(const std::string& notice) {
  SETEDITORPRESENTATIONWIDGETSACTIVE(false);
  CLIENTENTERCUSTOMGAME();
  if (!notice.empty()) CLIENTFITLABELCAUSE("simcon_action_detail", notice);
}

void EDITORCREATEWIDGETS() {
  LEAVEDIALOG = nullptr;  // a dialog of an earlier start went with its widgets
  forgetFilledFields();
  compatibilityeditor::forgetChanges();
  CLIENTADDLABEL("editor_title", 36, 32, "", HEADING);
  CLIENTADDLABEL("editor_instructions", 36, 56, "", 0xFFB4B4B4);
  CLIENTADDLABEL("editor_status_summary", 36, 82, "", 0xFFE6E6B4);
  CLIENTADDLABEL("editor_status", 36, 106, "", 0xFFB4B4B4);
  CLIENTADDPANEL("editor_panel", 540, 130, 700, 390, PANELFILL, PANELBORDER);
  CLIENTADDLABEL("editor_controls_heading", 568, 160, "EDITOR CONTROLS", HEADING);
  CLIENTADDLABEL("editor_map_name_label", 568, 166, "MAP NAME", HEADING);
  CLIENTADDFIELD("editor_map_name", 690, 158, 520, 30);
  CLIENTADDLABEL("editor_description_label", 568, 204, "DESCRIPTION", HEADING);
  CLIENTADDFIELD("editor_description", 690, 196, 520, 30);
  CLIENTADDLABEL("editor_object_name_label", 568, 242, "OBJECT NAME", HEADING);
  CLIENTADDFIELD("editor_object_name", 690, 234, 350, 30);
  CLIENTADDBUTTON("editor_apply_text", 1040, 234, 170, 30, "Apply Text");
  CLIENTADDLABEL("editor_selected_properties", 568, 270, "", 0xFFCDD2DC);
  CLIENTADDBUTTON("editor_add_ship", 568, 224, 300, 42, "Add Ship");
  CLIENTADDBUTTON("editor_add_asteroid", 884, 224, 300, 42, "Add Asteroid");
  CLIENTADDBUTTON("editor_move_east", 568, 280, 300, 42, "Move East 20");
  CLIENTADDBUTTON("editor_remove", 884, 280, 300, 42, "Remove Selected");
  CLIENTADDBUTTON("editor_save", 568, 336, 300, 42, "Save Map Copy");
  CLIENTADDBUTTON("editor_load", 884, 336, 300, 42, "Load Map");
  CLIENTADDBUTTON("editor_return", 568, 420, 300, 42, "Return to Custom Game");
  CLIENTADDBUTTON("editor_play", 884, 420, 300, 42, "Play Test");
  CLIENTADDBUTTON("editor_cycle_template", 568, 286, 200, 42, "Template: None");
  CLIENTADDBUTTON("editor_cycle_controller", 568, 286, 200, 42, "Controller: None");
  CLIENTADDBUTTON("editor_cycle_team", 568, 286, 200, 42, "Team: None");
  CLIENTADDBUTTON("editor_cycle_tags", 568, 286, 200, 42, "Tags: None");
  CLIENTADDBUTTON("editor_cycle_scan", 568, 286, 200, 42, "Scan stages: None");
  CLIENTADDPANEL("editor_roster_panel", 36, 544, 1204, 140, PANELFILL, PANELBORDER);
  CLIENTADDLABEL("editor_palette_heading", 60, 558, "AVAILABLE OBJECTS", HEADING);
  CLIENTADDLABEL("editor_scenario_heading", 434, 558, "SCENARIO OBJECTS", HEADING);
  CLIENTADDWIDGET(LISTBOX_CREATE("editor_palette_list", 60, 580, 350, 88));
  CLIENTADDWIDGET(LISTBOX_CREATE("editor_scenario_list", 434, 580, 782, 88));
  CLIENTADDBUTTON("editor_phone_map", 0, 0, 1, 1, "Map and objects");
  CLIENTADDBUTTON("editor_phone_properties", 0, 0, 1, 1, "Properties");
}

void EDITORSHOWWIDGETS(bool current) { SETEDITORPRESENTATIONWIDGETSACTIVE(current); }

void EDITORPRESENT() {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  setActive("resume_session", false);
  SETEDITORPRESENTATIONWIDGETSACTIVE(true);
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(false, ENERGYALLROWS);

  const int64_t count = objectCount();
  const int64_t selected = selectedObject();
  updateProperties();
  CLIENTLAYOUTMAPEDITOR(ownMap(), f.EDITORCOMPACTLAYOUT != 0, CLIENT.EDITORSHOWSPROPERTIES != 0, f.EDITORMAPAREA);
  if (f.EDITORMAPAREA.WIDTH > 0 &&
      !BUILDEDITORMAPTRANSFORM(CLIENT.MAPEDITOR.MAP, ownMap(), f.EDITORMAPAREA, f.EDITORMAPTRANSFORM))
    f.EDITORMAPTRANSFORM = EDITORMAPTRANSFORM{};  // no room for the map: nothing is drawn where no click can land
  REFRESHEDITORSCENARIOLIST(ownMap(), CLIENT.MAPEDITOR, CLIENT.EDITORSCENARIO, selected);

  SETLABELCAPTION("editor_title",
                  CLIENTPRESENTATIONTITLE() + " - " + std::string(CLIENTPRESENTATIONTERM("Map Editor", "Scenario Editor")));
  std::string instructions = "Choose a template to add. Right-click the map to place the selected object.";
  if (f.EDITORMAPAREA.PHONELAYOUT != 0) {
    instructions = CLIENT.EDITORSHOWSPROPERTIES != 0 ? "Edit the map and selected object."
                                                     : "Right-click the map to place the selected object.";
  } else if (selectionShapesCloud()) {
    instructions = "Overlap matching nebula markers to shape a cloud.";
  }
  SETLABELCAPTION("editor_instructions", instructions);
  std::string summary = "Objects: " + std::to_string(count) + "  Selected: " +
                        (selected < 0 ? std::string("None") : std::to_string(selected + 1));
  if (unsaved()) summary += "  Unsaved changes";
  SETLABELCAPTION("editor_status_summary", summary);
  CLIENTFITLABELCAUSE("editor_status", CLIENT.EDITORSTATUSTEXT);

  if (f.EDITORMAPAREA.WIDTH > 0) drawMap(f.EDITORMAPAREA, f.EDITORMAPTRANSFORM, selected);
}

void EDITORINPUT() {
  if (leaveQuestion()) return;
  if (GUI_BUTTONPRESSED("editor_phone_map")) CLIENT.EDITORSHOWSPROPERTIES = 0;
  if (GUI_BUTTONPRESSED("editor_phone_properties")) CLIENT.EDITORSHOWSPROPERTIES = -1;
  const int64_t palette = LISTBOX_GETSELECTEDINDEX(GUI_FINDWIDGET("editor_palette_list"));
  if (palette >= 0) CLIENT.EDITORPALETTEINDEX = palette;
  editorInput();
  if (CLIENT.CURRENTSCREEN != SCREENEDITOR) return;  // a saved copy went back to the custom game
  // The reload replaces the edited model.
  if (GUI_BUTTONPRESSED("editor_load")) {
    leaveOrAsk(RELOADMAP);
    return;
  }
  if (GUI_BUTTONPRESSED("editor_return")) {
    leaveOrAsk(LEAVEFORCUSTOMGAME);
    return;
  }
  if (GUI_BUTTONPRESSED("editor_play")) leaveOrAsk(LEAVEFORPLAY);
}

bool EDITORENTERNEW() {
  prepareNew();
  enterScreen();
  return true;
}

bool EDITORENTERSELECTED() {
  const int64_t entry = CLIENT.SELECTEDSCENARIOINDEX;
  if (entry < 0 || !prepareSelected(entry)) return false;
  enterScreen();
  return true;
}

void EDITORINSTALL() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEEDITOR] = EDITORCREATEWIDGETS;
  // The map changes only by the player's input: an untouched frame rests.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENEDITOR)] = {EDITORSHOWWIDGETS, EDITORPRESENT, EDITORINPUT, [] { return true; },
                                      EDITORQUITLOSS};
}

CLIENTQUITLOSS EDITORQUITLOSS() {
  if (!unsaved()) return {};
  return {WAYOUTQUESTIONS[LEAVEFORCUSTOMGAME].MESSAGE, -1};
}
