// The map editor's model: the authored map being edited, the selected
// object, the file it came from, a modified flag, and every editing
// operation the editor screen offers. The operations keep the map within the
// save rules (mapwriter.h) where they can: at most 24 objects and 8 slots,
// every ship added here with one of the four editor templates and a slot of
// its own, a slot's team always its ship's. Objects keep their stable ids for
// their whole life; removing one never renumbers the others. Removing the
// last ship leaves a map without a slot, which the save refuses until a ship
// is added again.
//
// Operations that return an index give -1 on failure, the others false; a
// failing operation leaves the editor exactly as it was. Nothing here shows a
// message: the editor screen words what the user sees. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/mapfile.h"

constexpr int64_t VARDANEMAPEDITORTEMPLATECOUNT = 4;
constexpr int64_t VARDANEMAPEDITORPALETTECOUNT = 13;
constexpr size_t VARDANEMAPEDITORSTEMLIMIT = 27;  // ".VDM" added, a name the loader resolves
// The map's name makes the file's, so it takes the file stem's limit: a name
// the editor accepts is a name it can save under.
constexpr size_t VARDANEMAPEDITORNAMELIMIT = VARDANEMAPEDITORSTEMLIMIT;
constexpr size_t VARDANEMAPEDITORTEXTLIMIT = VARDANEMAPTEXTWIDTH;  // the description and an object's name

// Why a save would be refused, the first rule the map breaks in this order:
// its name (nothing to make a file name of, too long, a character a file
// name cannot carry), no ship, a description or object name out of bounds,
// then any other save rule (mapwriter.h).
enum VARDANEMAPEDITORSAVECHECK : int64_t {
  VARDANEMAPEDITORSAVE_READY = 0,
  VARDANEMAPEDITORSAVE_NAMEEMPTY = 1,      // no letter, digit or "-" once trimmed
  VARDANEMAPEDITORSAVE_NAMETOOLONG = 2,    // more than VARDANEMAPEDITORNAMELIMIT characters
  VARDANEMAPEDITORSAVE_NAMECHARACTER = 3,  // other than letters, digits, spaces, "_" and "-"
  VARDANEMAPEDITORSAVE_NOSHIP = 4,         // no slot: the last ship was removed
  VARDANEMAPEDITORSAVE_TEXT = 5,           // the description or an object's name
  VARDANEMAPEDITORSAVE_RULES = 6,          // objects, teams or slots break another rule
};

struct VARDANEMAPEDITORSTATE {
  VARDANEMAPSTATE MAP;
  int64_t SELECTED = 0;  // object index, -1 for none
  std::string PATH;      // the file last loaded or saved; empty for a new map
  int64_t MODIFIED = 0;  // -1 after an edit, 0 after a load or a save
};

// A new map: "NEW VARDANE", "Two-command authored skirmish", version 1, with
// Command Ship 1 (human) and Command Ship 2 (robot); the first selected, the
// path empty, modified.
void VARDANEMAPEDITORINITIALIZE(VARDANEMAPEDITORSTATE& editor);

// Loads a map file to edit; refused for a file that does not load, a version
// 2 map (it carries a standalone mission) and a map the save rules refuse.
[[nodiscard]] bool VARDANEMAPEDITORLOAD(VARDANEMAPEDITORSTATE& editor, std::string_view path);

// The name rules of a save alone, for a name as typed: READY or one of the
// three NAME causes.
int64_t VARDANEMAPEDITORNAMEREFUSAL(std::string_view name);

// The first save rule the editor's map breaks (READY when none); a save can
// still fail on the file system.
int64_t VARDANEMAPEDITORSAVEREFUSAL(const VARDANEMAPEDITORSTATE& editor);

// The path a save goes to, made from the map's name: trimmed, 1 to 27
// characters, upper-cased, letters, digits and "-" kept, a run of spaces and
// "_" becoming one "_", trailing "_" dropped, in the open-map directory with
// ".VDM" ("  Ridge  7__" -> OpenData/maps/RIDGE_7.VDM). Any other character,
// the full stop included, gives no path. `path` is emptied first.
[[nodiscard]] bool VARDANEMAPEDITORRESOLVESAVEPATH(const VARDANEMAPEDITORSTATE& editor, std::string& path);

// Saves to the name's path (never to PATH); on success PATH becomes that
// path and the map is no longer modified. A save the file system refused
// leaves its reason in `message` (when given); a map or name that breaks a
// save rule leaves it empty (VARDANEMAPEDITORSAVEREFUSAL says which).
[[nodiscard]] bool VARDANEMAPEDITORSAVE(VARDANEMAPEDITORSTATE& editor, std::string* message = nullptr);

// Sets the map's name and description, each trimmed, letter case as typed:
// a name the save accepts (VARDANEMAPEDITORNAMEREFUSAL READY) and a
// description of 1 to 32 printable characters.
[[nodiscard]] bool VARDANEMAPEDITORSETMETADATA(VARDANEMAPEDITORSTATE& editor, std::string_view name,
                                               std::string_view description);

// Renames the selected object (trimmed, 1 to 32 printable characters).
[[nodiscard]] bool VARDANEMAPEDITORSETSELECTEDNAME(VARDANEMAPEDITORSTATE& editor, std::string_view name);

// The caption of palette entry 0..12; empty for any other index.
std::string_view VARDANEMAPEDITORPALETTECAPTION(int64_t index);

// Adds what palette entry `index` makes (0..3 a ship of that template, 4..6
// terrain of kinds 1, 3 and 5, 7..12 the static hazards of kinds 6..11); the
// new object's index.
int64_t VARDANEMAPEDITORADDPALETTEOBJECT(VARDANEMAPEDITORSTATE& editor, int64_t index);

// A ship of template SLOTCOUNT mod 4 with the next slot; its index.
int64_t VARDANEMAPEDITORADDSHIP(VARDANEMAPEDITORSTATE& editor);

// A terrain object of kind 1, 3, 5 or a static hazard kind 6..11; its index.
int64_t VARDANEMAPEDITORADDTERRAIN(VARDANEMAPEDITORSTATE& editor, WORLDKIND kind);

// Selects the object closest to (x, y) within `radius` map units, the lowest
// index among equally close ones, or none (-1); a negative radius changes
// nothing and gives -1. The new selection; the modified flag is untouched.
int64_t VARDANEMAPEDITORSELECTNEAREST(VARDANEMAPEDITORSTATE& editor, int64_t x, int64_t y, double radius);

// Puts the selected object at (x, y); the save rules limit the values.
[[nodiscard]] bool VARDANEMAPEDITORMOVESELECTED(VARDANEMAPEDITORSTATE& editor, int64_t x, int64_t y);

// The first slot whose ship is the selected object; -1 without a selection
// or such a slot.
int64_t VARDANEMAPEDITORSELECTEDSLOT(const VARDANEMAPEDITORSTATE& editor);

// Removes the selected object and its slot (the later slots and objects move
// up); the last object is selected afterwards, none when no object is left.
[[nodiscard]] bool VARDANEMAPEDITORREMOVESELECTED(VARDANEMAPEDITORSTATE& editor);

// The selected slot ship's next editor template (SVC-CUTTER, BST-TENDER,
// KST-GUARD, RIM-RELAY and round), with its class code and kind: the third
// ship becomes a starbase and the starbase a ship again.
[[nodiscard]] bool VARDANEMAPEDITORCYCLESELECTEDTEMPLATE(VARDANEMAPEDITORSTATE& editor);

// The selected slot's controller: human to robot, anything else to human.
[[nodiscard]] bool VARDANEMAPEDITORCYCLESELECTEDCONTROLLER(VARDANEMAPEDITORSTATE& editor);

// The selected object's team plus one, modulo 8; its slot follows.
[[nodiscard]] bool VARDANEMAPEDITORCYCLESELECTEDTEAM(VARDANEMAPEDITORSTATE& editor);

// The selected object's tag word: 0, 1, 2, 4, 8 and back to 0; any other
// word goes to 0.
[[nodiscard]] bool VARDANEMAPEDITORCYCLESELECTEDTAGS(VARDANEMAPEDITORSTATE& editor);

// The selected object's scan profile plus one, modulo 4.
[[nodiscard]] bool VARDANEMAPEDITORCYCLESELECTEDSCANPROFILE(VARDANEMAPEDITORSTATE& editor);
