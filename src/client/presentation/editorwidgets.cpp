// The editor screen's shared widgets: show and hide, the mode's captions, the
// map transform's two directions, the compatibility file name, the map
// editor's text fields and property line, and the two lists.
#include <cmath>
#include <cstdio>
#include <memory>

#include "client/presentation/editorscreen.h"
#include "client/clientshared.h"
#include "client/presentation/widgetaccess.h"
#include "common/ascii.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/listbox.h"
#include "maps/clonescenario.h"
#include "maps/mapeditor.h"
#include "rules/rules.h"
#include "client/presentation/vocabulary.h"

namespace {

// Every widget of the screen but the two phone page buttons, in creation
// order; the frame pairs count as two.
constexpr std::string_view SCREENWIDGETS[] = {
    "editor_title",          "editor_instructions",        "editor_status_summary",
    "editor_status",         "editor_panel_fill",          "editor_panel_border",
    "editor_controls_heading", "editor_map_name_label",    "editor_map_name",
    "editor_description_label", "editor_description",      "editor_object_name_label",
    "editor_object_name",    "editor_apply_text",          "editor_selected_properties",
    "editor_add_ship",       "editor_add_asteroid",        "editor_move_east",
    "editor_remove",         "editor_save",                "editor_load",
    "editor_return",         "editor_play",                "editor_cycle_template",
    "editor_cycle_controller", "editor_cycle_team",        "editor_cycle_tags",
    "editor_cycle_scan",     "editor_roster_panel_fill",   "editor_roster_panel_border",
    "editor_palette_heading", "editor_scenario_heading",   "editor_palette_list",
    "editor_scenario_list",
};
// The count has to change together with the table, so an id added or dropped by accident stops the
// build.
static_assert(std::size(SCREENWIDGETS) == 34);

// The cycle buttons only the map editor has.
bool ownOnly(std::string_view id) {
  // Controller cycling is left out of this test because both editors have that button; the four
  // ids here stay hidden while the earlier game's data is in use.
  return id == "editor_cycle_template" || id == "editor_cycle_team" || id == "editor_cycle_tags" ||
         id == "editor_cycle_scan";
}

// Only the ASCII letters A to Z change; digits, underscores and hyphens pass through. The text is
// taken by value, so the caller's string keeps its case.
std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The widget calls take their switches as integers, with -1 for on and 0 for off.
int64_t flag(bool value) { return value ? -1 : 0; }

// The earlier game's file names: the 8 characters of its file system.
constexpr int64_t COMPATIBILITYFILENAMELIMIT = 8;

// A field takes no more characters than the rule that checks it accepts.
void limitField(std::string_view id, int64_t characters) {
  // A field that is not found is skipped, so its limit is set only if the widget exists when the
  // captions are configured.
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id))
    (void)TEXTBOX_SETMAXTEXTBYTES(w, characters);  // one of the screen's text boxes
}

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int64_t nearest(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

int64_t toMap(double origin, double scale, int64_t screen) {
  // Written as a negated test so that a NaN scale is caught along with zero and negative ones;
  // each gives 0 instead of a meaningless division.
  if (!(scale > 0)) return 0;
  return nearest((static_cast<double>(screen) - origin) / scale);
}

// Guards each direct read of OBJECTS by the selection: a negative index means nothing is selected,
// and an index at or past the count has no object behind it.
bool validSelection(const VARDANEMAPEDITORSTATE& editor) {
  return editor.SELECTED >= 0 && editor.SELECTED < editor.MAP.OBJECTCOUNT;
}

// The controller caption of the slot that holds the editor's selection.
std::string_view slotController(const VARDANEMAPEDITORSTATE& editor) {
  // A negative slot means the selection has none, so it must be tested before SLOTCONTROLLER is
  // indexed.
  const int64_t slot = VARDANEMAPEDITORSELECTEDSLOT(editor);
  return slot >= 0 ? OPENEDITORCONTROLLERCAPTION(editor.MAP.SLOTCONTROLLER[slot]) : "Unowned";
}

}  // namespace

// Every id in the table is set on each call, so switching between the two editors also hides the
// buttons the other one showed.
void SETEDITORPRESENTATIONWIDGETSACTIVE(bool active) {
  const bool own = active && !CLIENTUSESORIGINALDATA();
  for (std::string_view id : SCREENWIDGETS) SETWIDGETACTIVE(id, flag(ownOnly(id) ? own : active));
  // The phone page buttons are only ever hidden here. Showing the screen leaves them as they are,
  // since whether they appear does not follow from active alone.
  if (!active) {
    SETWIDGETACTIVE("editor_phone_map", 0);
    SETWIDGETACTIVE("editor_phone_properties", 0);
  }
}

// Both editors share one set of widgets, so each caption that differs is set for both values of
// own; otherwise the text of the editor opened before would remain.
void CONFIGUREEDITORWIDGETCAPTIONS(bool own) {
  SETLABELCAPTION("editor_map_name_label", own ? "Map name" : "File name");
  SETBUTTONCAPTION("editor_add_ship", "Add Selected");
  SETBUTTONCAPTION("editor_add_asteroid", own ? "Add Survey Object" : "Quick Asteroid");
  SETBUTTONCAPTION("editor_move_east", "Move East 20");
  SETBUTTONCAPTION("editor_save", own ? "Save .VDM" : "Save & Exit");
  SETBUTTONCAPTION("editor_load", own ? "Reload Map" : "Reload Copy");
  SETBUTTONCAPTION("editor_play", "Play Test");
  SETBUTTONCAPTION("editor_return", own ? "Custom Game" : "Exit Without Saving");
  // Both editors ask before they leave unsaved changes behind; the
  // compatibility editor's way out is named for discarding them, so Escape
  // does not take it.
  CLIENTSETWAYBACK("editor_return", own);
  const int64_t text = static_cast<int64_t>(VARDANEMAPEDITORTEXTLIMIT);
  // The same box holds a map name in one editor and a file name in the other. The file name limit
  // is the one EDITORCOMPATIBILITYRESOLVEFILEPATH checks.
  limitField("editor_map_name", own ? static_cast<int64_t>(VARDANEMAPEDITORNAMELIMIT) : COMPATIBILITYFILENAMELIMIT);
  limitField("editor_description", own ? text : CLONESCENARIOMAXDESCRIPTION);
  limitField("editor_object_name", own ? text : CLONESCENARIOMAXNAME);
}

// The screen position is origin plus scale times map position, rounded to a whole pixel: origin
// 100, scale 0.5 and x 60 give 130.
int64_t OPENEDITORSCREENX(const EDITORMAPTRANSFORM& t, int64_t x) {
  return nearest(t.ORIGINX + t.SCALEX * static_cast<double>(x));
}
int64_t OPENEDITORSCREENY(const EDITORMAPTRANSFORM& t, int64_t y) {
  return nearest(t.ORIGINY + t.SCALEY * static_cast<double>(y));
}
// The way back is exact only up to rounding. With origin 0 and scale 0.5, map 101 lands on pixel
// 50 (50.5 rounds to even), and pixel 50 reads back as map 100.
int64_t OPENEDITORMAPX(const EDITORMAPTRANSFORM& t, int64_t x) { return toMap(t.ORIGINX, t.SCALEX, x); }
int64_t OPENEDITORMAPY(const EDITORMAPTRANSFORM& t, int64_t y) { return toMap(t.ORIGINY, t.SCALEY, y); }

std::string OPENEDITORKINDCAPTION(WORLDKIND kind) {
  switch (kind) {
    case WORLDKIND_SHIP: return "Ship";
    case WORLDKIND_ASTEROIDS: return "Debris";
    case WORLDKIND_PLANET: return "World";
    case WORLDKIND_STARBASE: return "Station";
    case WORLDKIND_NEUTRONSTAR: return "Stellar hazard";
    default: break;
  }
  // The nebula kinds are tested as a range, so this relies on their enumerators lying together
  // between these two. Kinds outside the range and the switch read "Unknown".
  if (kind >= WORLDKIND_CORROSIVENEBULA && kind <= WORLDKIND_CAUSTICNEBULA) return std::string(WORLDSTATICHAZARDCAPTION(kind));
  return "Unknown";
}

// A controller value that is neither human nor robot reads "Unowned", the same text slotController
// gives for a selection without a slot.
std::string_view OPENEDITORCONTROLLERCAPTION(int64_t controller) {
  return controller == VARDANEMAPCONTROLLER_HUMAN ? "Human" : controller == VARDANEMAPCONTROLLER_ROBOT ? "CPU" : "Unowned";
}

// Checks the normalised name and builds the path from it: "map-1" gives the name "MAP-1" and the
// path "build/map-1.mvc". On failure it returns false with an empty path.
bool EDITORCOMPATIBILITYRESOLVEFILEPATH(std::string_view name, std::string& nameOut, std::string& pathOut) {
  // The output name may be the input's own text: work on a copy.
  std::string normal = VDUPPER(VDTRIM(name));
  // The normalised name is handed out before the checks, so the caller gets it even when the
  // result is false.
  nameOut = normal;
  pathOut.clear();
  // The length is measured after trimming, so surrounding blanks do not count towards the 8
  // characters.
  if (normal.empty() || static_cast<int64_t>(normal.size()) > COMPATIBILITYFILENAMELIMIT) return false;
  for (const char c : normal) {
    // Dots, slashes and inner spaces are refused, so the name can add neither a directory nor an
    // extension of its own to the path built below.
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  pathOut = "build/" + lowered(normal) + ".mvc";
  return true;
}

void SYNCOPENEDITORTEXTFIELDS(const VARDANEMAPEDITORSTATE& editor) {
  SETTEXTBOXTEXT("editor_map_name", editor.MAP.NAME);
  SETTEXTBOXTEXT("editor_description", editor.MAP.DESCRIPTION);
  // Without a valid selection the name field is emptied, so it does not keep the name of an object
  // selected earlier.
  SETTEXTBOXTEXT("editor_object_name", validSelection(editor) ? editor.MAP.OBJECTS[editor.SELECTED].NAME : "");
}

// Two conditions steer this: whether an object is selected, and whether that object has a slot.
// Terrain meets the first but not the second.
void UPDATEOPENEDITORPROPERTYWIDGETS(const VARDANEMAPEDITORSTATE& editor) {
  const bool valid = validSelection(editor);
  const int64_t slot = VARDANEMAPEDITORSELECTEDSLOT(editor);
  std::string line = "Select an object on the tactical map.";
  if (valid) {
    const VARDANEMAPOBJECT& o = editor.MAP.OBJECTS[editor.SELECTED];
    // Eight hexadecimal digits and the terminator need 9 of the 16 bytes; a tag value of 26 prints
    // as 0000001A.
    char tags[16];
    std::snprintf(tags, sizeof tags, "%08X", static_cast<unsigned>(o.TAGS));
    line = OPENEDITORKINDCAPTION(o.KIND) + "  ID " + std::to_string(o.STABLEID) + "  Position " +
           std::to_string(o.X) + ", " + std::to_string(o.Y);
    // An object without a slot shows "Terrain" instead of its template code.
    SETBUTTONCAPTION("editor_cycle_template", "Template: " + (slot < 0 ? std::string("Terrain") : o.TEMPLATECODE));
    SETBUTTONCAPTION("editor_cycle_team", "Team: " + std::to_string(o.TEAM));
    SETBUTTONCAPTION("editor_cycle_tags", std::string("Tags: 0x") + tags);
    SETBUTTONCAPTION("editor_cycle_scan", "Scan stages: " + std::to_string(o.SCANPROFILE));
  } else {
    SETBUTTONCAPTION("editor_cycle_template", "Template: None");
    SETBUTTONCAPTION("editor_cycle_team", "Team: None");
    SETBUTTONCAPTION("editor_cycle_tags", "Tags: None");
    SETBUTTONCAPTION("editor_cycle_scan", "Scan stages: None");
  }
  // Set outside the branch above because slotController copes with a missing selection or slot
  // itself and then gives "Unowned".
  SETBUTTONCAPTION("editor_cycle_controller", "Controller: " + std::string(slotController(editor)));
  SETLABELCAPTION("editor_selected_properties", line);
  // Template and controller belong to a slot, so these two buttons need one; the buttons in the
  // loop below need only a selected object.
  SETWIDGETENABLED("editor_cycle_template", flag(slot >= 0));
  SETWIDGETENABLED("editor_cycle_controller", flag(slot >= 0));
  for (std::string_view id :
       {"editor_cycle_team", "editor_cycle_tags", "editor_cycle_scan", "editor_remove", "editor_move_east"})
    SETWIDGETENABLED(id, flag(valid));
}

void SYNCCOMPATIBILITYEDITORTEXTFIELDS(const CLONESCENARIO& scenario, const std::string& fileName, int64_t selected) {
  SETTEXTBOXTEXT("editor_map_name", fileName);
  SETTEXTBOXTEXT("editor_description", scenario.DESCRIPTION);
  // The selection is a plain index kept by the caller, so it is checked against the scenario's
  // count before OBJECTS is read.
  const bool valid = selected >= 0 && selected < scenario.OBJECTCOUNT;
  SETTEXTBOXTEXT("editor_object_name", valid ? scenario.OBJECTS[selected].NAME : "");
}

// Applies the three text fields together or not at all. Each edit goes to a heap copy, so a
// refused field returns false with scenario, fileName and path unchanged.
bool APPLYCOMPATIBILITYEDITORTEXTFIELDS(CLONESCENARIO& scenario, std::string& fileName, std::string& path,
                                        int64_t selected) {
  auto copy = std::make_unique<CLONESCENARIO>(scenario);
  const std::string description = GETTEXTBOXTEXT("editor_description");
  const std::string objectName = GETTEXTBOXTEXT("editor_object_name");
  const std::string nameText = GETTEXTBOXTEXT("editor_map_name");
  std::string newName, newPath;
  // Resolving into local strings matters because the resolver writes its outputs even when it
  // fails.
  if (!EDITORCOMPATIBILITYRESOLVEFILEPATH(nameText, newName, newPath)) return false;
  if (!CLONESCENARIOSETDESCRIPTION(*copy, description)) return false;
  // A negative selection means there is no object to rename, so the name field is ignored. Any
  // other index goes to the setter, whose refusal abandons the whole apply.
  if (selected >= 0 && !CLONESCENARIOSETOBJECTNAME(*copy, selected, objectName)) return false;
  // From here nothing can be refused, so the scenario and its file name change together.
  scenario = *copy;
  fileName = newName;
  path = newPath;
  return true;
}

void UPDATECOMPATIBILITYEDITORPROPERTYWIDGETS(const CLONESCENARIO& scenario, int64_t selected) {
  const bool valid = selected >= 0 && selected < scenario.OBJECTCOUNT;
  std::string line = "Select a scenario object or map marker.", controller = "Controller: None";
  // Only ships and starbases get an enabled controller button; the caption is still filled in for
  // any valid object.
  bool controllable = false;
  if (valid) {
    const CLONESCENARIOOBJECT& o = scenario.OBJECTS[selected];
    line = OPENEDITORKINDCAPTION(o.KIND) + "  Template " + o.CODE + "  Position " + std::to_string(o.X) + ", " +
           std::to_string(o.Y);
    controller = std::string("Controller: ") +
                 (CLONESCENARIOOBJECTISROBOTCONTROLLED(scenario, selected) ? "Robot" : "Human");
    controllable = o.KIND == WORLDKIND_SHIP || o.KIND == WORLDKIND_STARBASE;
  }
  SETLABELCAPTION("editor_selected_properties", line);
  SETBUTTONCAPTION("editor_cycle_controller", controller);
  SETWIDGETENABLED("editor_cycle_controller", flag(controllable));
  SETWIDGETENABLED("editor_remove", flag(valid));
  SETWIDGETENABLED("editor_move_east", flag(valid));
}

// Rebuilds the list from nothing and corrects the caller's index to fit the rows. If the list
// widget does not exist, the index is left untouched.
void REFRESHEDITORPALETTELIST(bool own, const CLONESCENARIOPALETTE& palette, int64_t& paletteIndex) {
  WIDGET_STRUCT_* list = GUI_FINDWIDGET("editor_palette_list");
  if (list == nullptr) return;
  LISTBOX_CLEAR(list);
  const int64_t rows = own ? VARDANEMAPEDITORPALETTECOUNT : palette.COUNT;
  // A full list shows the entries it holds.
  for (int64_t i = 0; i < rows; ++i)
    (void)LISTBOX_ADDITEM(list, own ? std::string(VARDANEMAPEDITORPALETTECAPTION(i)) : CLONESCENARIOPALETTEENTRYCAPTION(palette, i));
  // The order of these two steps matters. With 5 rows an index of 7 becomes 0; with no rows an
  // index of -1 first becomes 0 and then -1 again, meaning no selection.
  if (paletteIndex < 0 || paletteIndex >= rows) paletteIndex = 0;
  if (rows < 1) paletteIndex = -1;
  (void)LISTBOX_SETSELECTEDINDEX(list, paletteIndex);  // an index past the end leaves no row selected
}

// Updates the list in place: existing rows are rewritten only where their text differs, missing
// rows are added and surplus rows removed. The editor state is not const because its selection is
// borrowed while the rows are built.
void REFRESHEDITORSCENARIOLIST(bool own, VARDANEMAPEDITORSTATE& editor, const CLONESCENARIO& scenario,
                               int64_t selected) {
  WIDGET_STRUCT_* list = GUI_FINDWIDGET("editor_scenario_list");
  if (list == nullptr) return;
  const int64_t n = own ? editor.MAP.OBJECTCOUNT : scenario.OBJECTCOUNT;
  const int64_t existing = LISTBOX_GETITEMCOUNT(list);
  // Template, team and controller are added to a row only when the list is at least 480 wide;
  // narrower lists show just the number and name.
  const bool detailed = list->WIDTH > 479;
  std::string row, old;
  for (int64_t i = 0; i < n; ++i) {
    if (own) {
      const VARDANEMAPOBJECT& o = editor.MAP.OBJECTS[i];
      row = std::to_string(i + 1) + ". " + o.NAME;
      if (detailed) {
        // slotController works from the editor's selection, so the selection is moved to each
        // row's object in turn and put back after the loop.
        editor.SELECTED = i;
        row += "  [" + (o.TEMPLATECODE.empty() ? OPENEDITORKINDCAPTION(o.KIND) : o.TEMPLATECODE) + "]  Team " +
               std::to_string(o.TEAM) + "  " + std::string(slotController(editor));
      }
    } else {
      const CLONESCENARIOOBJECT& o = scenario.OBJECTS[i];
      row = std::to_string(i + 1) + ". " + o.NAME;
      if (detailed)
        row += "  [" + o.CODE + "]  " + (CLONESCENARIOOBJECTISROBOTCONTROLLED(scenario, i) ? "Robot" : "Human");
    }
    if (i < existing) {
      // The comparison avoids writing rows that already show the right text.
      if (LISTBOX_GETITEM(list, i, &old) && old != row) (void)LISTBOX_SETITEM(list, i, row);  // the row was just read
    } else {
      (void)LISTBOX_ADDITEM(list, row);  // a full list shows the rows it holds
    }
  }
  // Ends the borrowing above. The argument is passed by value, so a caller may hand in
  // editor.SELECTED itself and still get it restored.
  if (own) editor.SELECTED = selected;
  // Removing from the end keeps the remaining indices valid: with 7 old rows and 4 objects, rows
  // 6, 5 and 4 go in that order.
  for (int64_t i = existing - 1; i >= n; --i) (void)LISTBOX_REMOVEITEM(list, i);  // rows counted above
  // An index past the end leaves no row selected.
  if (LISTBOX_GETSELECTEDINDEX(list) != selected) (void)LISTBOX_SETSELECTEDINDEX(list, selected);
}
