// What the editor screen's files share, internal to them: the slots through
// which the screen (editor.cpp: its widgets, its entry, its frame and the
// canvas) reaches the editor of the library in use, the map editor
// (mapeditorscreen.cpp, on CLIENT.MAPEDITOR) or the compatibility editor
// (compatibilityeditorscreen.cpp, on CLIENT.EDITORSCENARIO), and the steps of
// the screen both editors' input uses. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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
  int64_t KIND = 0;                   // a world kind
  int64_t CLASSCODE = 0;              // the ship class character
  int64_t SEED = 0;                   // the terrain image's seed
  int64_t X = 0, Y = 0;               // in map units
};

// What an editor brings to the screen; every slot is filled but UNDERLAY.
struct EDITORSLOTS {
  // The mode flag of the presentation's editor procedures: true for the map
  // editor.
  bool OWN;
  int64_t (*OBJECTCOUNT)();
  // The selected object's index, or -1.
  int64_t (*SELECTEDOBJECT)();
  // Object i, 0 <= i < OBJECTCOUNT().
  EDITOROBJECT (*OBJECT)(int64_t i);
  // Drawn on the map before the objects (the map editor's nebulae); none for
  // the compatibility editor.
  void (*UNDERLAY)(const EDITORMAPTRANSFORM& transform);
  // The text fields and the property line from the model.
  void (*SYNCFIELDS)();
  void (*UPDATEPROPERTIES)();
  // The editor's own buttons and map clicks, after the screen's own steps.
  void (*INPUT)();
  // True when the selection is a nebula marker, whose overlaps shape a cloud.
  bool (*SELECTIONSHAPESCLOUD)();
  // True when leaving would lose edits the player is asked about first; the
  // compatibility editor's return button says itself that it leaves without
  // saving.
  bool (*UNSAVED)();
  // The play test's world and the match's title.
  bool (*BUILDWORLD)(SCENARIOWORLDSTATE& world);
  std::string (*MATCHTITLE)();
  // The model for the custom game's "open_editor" and "edit_selected_copy",
  // the status text set; the second is false, the screen left as it is, when
  // catalog entry `entry` cannot be edited.
  void (*PREPARENEW)();
  bool (*PREPARESELECTED)(int64_t entry);
};

extern const EDITORSLOTS MAPEDITORSLOTS;
extern const EDITORSLOTS COMPATIBILITYEDITORSLOTS;

// The editor of the library in use.
const EDITORSLOTS& currentEditor();

void status(std::string text);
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
