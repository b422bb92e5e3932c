// What the editor screen's files share, internal to them: the steps through
// which the screen (editor.cpp: its widgets, its entry, its frame and the
// canvas) reaches the map editor (mapeditorscreen.cpp, on CLIENT.MAPEDITOR)
// and the compatibility editor (compatibilityeditorscreen.cpp, on
// CLIENT.EDITORSCENARIO), and the steps of the screen both editors' input
// uses. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/worldrecord.h"

struct EDITORMAPTRANSFORM;
struct SCENARIOWORLDSTATE;

namespace editorshared {

// The status texts both editors' input sets.
inline constexpr std::string_view NOOBJECTNEAR = "No object near map click";
inline constexpr std::string_view MOVEDEAST = "Moved selected object east";

// One object of either editor's model as the screen reads it. The strings
// belong to the model and last until it changes.
struct EDITOROBJECT {
  const std::string* NAME = nullptr;
  const std::string* CODE = nullptr;  // the ship template's code
  WORLDKIND KIND = WORLDKIND_SHIP;
  int64_t CLASSCODE = 0;              // the ship class character
  int64_t SEED = 0;                   // the terrain image's seed
  int64_t X = 0, Y = 0;               // in map units
};

// What each editor brings to the screen. editor.cpp reaches the one of the
// library in use (the compatibility editor on earlier-game content, the map
// editor otherwise) through its own steps of the same names.
namespace mapeditor {
int64_t objectCount();
// The selected object's index, or -1.
int64_t selectedObject();
// Object i, 0 <= i < objectCount().
EDITOROBJECT object(int64_t i);
// The nebulae, drawn on the map before the objects; the compatibility
// editor's map has none.
void drawNebulae(const EDITORMAPTRANSFORM& transform);
// The text fields and the property line from the model.
void syncFields();
void updateProperties();
// The editor's own buttons and map clicks, after the screen's own steps.
void input();
// True when the selection is a nebula marker, whose overlaps shape a cloud.
bool selectionShapesCloud();
// True when leaving would lose edits the player is asked about first: the
// map's own, or text typed into a field and not applied (the compatibility
// editor's return button says itself that it leaves without saving).
bool unsaved();
// "Reload Map": whether the map has a file to reload (the status says why
// not), and the reload itself, which replaces the edited model.
bool reloadable();
void reload();
// The play test's world and the match's title.
bool buildWorld(SCENARIOWORLDSTATE& world);
std::string matchTitle();
// The model for the custom game's "open_editor" and "edit_selected_copy",
// the status text set; the second is false, the screen left as it is, when
// catalog entry `entry` cannot be edited.
void prepareNew();
bool prepareSelected(int64_t entry);
}  // namespace mapeditor

// The same steps on CLIENT.EDITORSCENARIO, without the nebulae and the
// cloud. Its unsaved edits are the copy's changes since it was made, read
// or saved, and text typed into a field.
namespace compatibilityeditor {
int64_t objectCount();
int64_t selectedObject();
EDITOROBJECT object(int64_t i);
void syncFields();
void updateProperties();
void input();
bool unsaved();
bool reloadable();
void reload();
// The copy as it stands becomes the one its changes are told from (the
// program's start keeps its first, empty copy).
void forgetChanges();
bool buildWorld(SCENARIOWORLDSTATE& world);
std::string matchTitle();
void prepareNew();
bool prepareSelected(int64_t entry);
}  // namespace compatibilityeditor

void status(std::string text);
// The three text fields both editors fill: the map's (or file) name, the
// description and the selected object's name. The editor notes what it has
// just filled into them; a field that shows other text since, differing
// from what the model holds (`held`, none when the field is not read), holds
// typed text not applied yet. Made anew, the fields hold nothing filled.
enum : int64_t { NAMEFIELD, DESCRIPTIONFIELD, OBJECTNAMEFIELD, TEXTFIELDCOUNT };
extern const std::string_view TEXTFIELDIDS[TEXTFIELDCOUNT];
void noteFilledFields();
bool typedInto(int64_t field, const std::string* held);
void forgetFilledFields();
// The fields filled again by `fill` (which notes what it filled) when the
// selection moves: the object's field follows the selection, while a name
// or a description typed and not applied (against `name` and
// `description`, what the model holds) stays as it was typed, and typed.
void refillKeepingTyped(void (*fill)(), const std::string& name, const std::string& description);
// The selected object's name, or an empty text when nothing is selected.
const std::string& selectedName();
// This frame's pointer over the map: inside it or not, the new presses of
// the two buttons, and the map point under it.
struct MAPPOINTER {
  bool INSIDE = false, LEFT = false, RIGHT = false;
  int64_t X = 0, Y = 0;
};
MAPPOINTER mapPointer();
// A roster row that names another object becomes the selection.
void rosterSelects(int64_t& selected, int64_t count);
// Back to the custom game screen; a notice that is not empty (a save the
// leave follows) replaces the line the entrance writes on its action line,
// so that the player sees it where the leave lands.
void leaveForCustomGame(const std::string& notice = {});

}  // namespace editorshared
