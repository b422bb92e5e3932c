// The map editor's model: a new map, loading and saving, and the edits.
#include "maps/mapeditor.h"

#include <memory>

#include "campaign/contentlibrary.h"
#include "common/ascii.h"
#include "maps/maploader.h"
#include "maps/mapwriter.h"
#include "rules/rules.h"
#include "ships/definitions.h"

namespace {

// CODE must be written in upper case, because OPENMAPEDITORTEMPLATEINDEX compares it with an
// upper-cased code. CLASSCODE and KIND are copied into the placed object as they stand here, not
// taken from the ship definition.
struct EDITORTEMPLATE {
  std::string_view CODE;
  uint8_t CLASSCODE;
  WORLDKIND KIND;
};

// The four ships the editor places, in the order the template cycles.
constexpr EDITORTEMPLATE TEMPLATES[VARDANEMAPEDITORTEMPLATECOUNT] = {
    {"SVC-CUTTER", 'F', WORLDKIND_SHIP},
    {"BST-TENDER", 'B', WORLDKIND_SHIP},
    {"KST-GUARD", 'K', WORLDKIND_SHIP},
    {"RIM-RELAY", 'R', WORLDKIND_STARBASE},
};

// Palette entries 0 to 6; entries 7 to 12 are the static hazards' own captions.
constexpr std::string_view PALETTECAPTIONS[7] = {
    "SVC-CUTTER  Service cutter", "BST-TENDER  Bastion tender",   "KST-GUARD  Kestrel guard",
    "RIM-RELAY  Rime relay",      "DEBRIS  Debris field",         "SURVEY-WORLD  Survey world",
    "STELLAR-HAZARD  Stellar hazard",
};
constexpr int64_t PALETTEFIRSTHAZARD = 7;  // entries 7..12 add the static hazards
// Entries 7 to 12 take both their caption and the kind they place from this array, so the two stay
// in step when it is reordered. Entry 9 is index 2, the ion nebula.
constexpr WORLDKIND PALETTEHAZARDKINDS[6] = {WORLDKIND_CORROSIVENEBULA, WORLDKIND_DAMPENINGNEBULA,
                                             WORLDKIND_IONNEBULA,       WORLDKIND_BLACKHOLE,
                                             WORLDKIND_QUANTUMSINGULARITY, WORLDKIND_CAUSTICNEBULA};
// Must keep the order of captions 4 to 6: debris field, survey world, stellar hazard.
constexpr WORLDKIND PALETTETERRAINKINDS[3] = {WORLDKIND_ASTEROIDS, WORLDKIND_PLANET, WORLDKIND_NEUTRONSTAR};

constexpr std::string_view NEWMAPNAME = "NEW VARDANE";
constexpr std::string_view NEWMAPDESCRIPTION = "Two-command authored skirmish";
constexpr std::string_view SHIPNAME = "Command Ship ";
constexpr std::string_view SURVEYWORLDNAME = "Survey World ";
constexpr std::string_view STELLARHAZARDNAME = "Stellar Hazard ";
constexpr std::string_view DEBRISFIELDNAME = "Debris Field ";
constexpr size_t TEXTLIMIT = VARDANEMAPEDITORTEXTLIMIT;
constexpr int64_t MAXSTABLEID = 65535;
constexpr int64_t TEAMCOUNT = 8;
constexpr int64_t SCANPROFILECOUNT = 4;

bool OPENMAPEDITORTEXTVALID(std::string_view text, size_t n) {
  return VARDANEMAPWRITERTEXTVALID(text, static_cast<int64_t>(n), true);
}

void OPENMAPEDITORCLEAROBJECT(VARDANEMAPOBJECT& object) { object = VARDANEMAPOBJECT{}; }

bool OPENMAPEDITORSTABLEIDUSED(const VARDANEMAPSTATE& map, int64_t id) {
  return VARDANEMAPWRITEROBJECTINDEX(map, id) >= 0;
}

// One above the largest id while that fits; else the lowest free id; 0 when
// every id is taken, which makes every add fail.
int64_t OPENMAPEDITORNEXTSTABLEID(const VARDANEMAPSTATE& map) {
  // Starting at 0 gives the first object of an empty map id 1 and leaves 0 free to mean that no id
  // was found.
  int64_t largest = 0;
  for (int64_t i = 0; i < map.OBJECTCOUNT; ++i)
    if (map.OBJECTS[i].STABLEID > largest) largest = map.OBJECTS[i].STABLEID;
  // Ids 3 and 9 give 10, so gaps are left alone here. Ids 1, 3 and 65535 leave no room above and
  // go on to the search, which gives 2.
  if (largest < MAXSTABLEID) return largest + 1;
  for (int64_t id = 1; id <= MAXSTABLEID; ++id)
    if (!OPENMAPEDITORSTABLEIDUSED(map, id)) return id;
  return 0;
}

bool OPENMAPEDITORSETTEMPLATE(VARDANEMAPOBJECT& object, int64_t index) {
  if (index < 0 || index >= VARDANEMAPEDITORTEMPLATECOUNT) return false;
  const EDITORTEMPLATE& t = TEMPLATES[index];
  // The record holds every bank of a definition: kept off the stack.
  auto definition = std::make_unique<SHIPDEFINITION>();
  // The definition itself is dropped; the lookup just confirms that the code is known. It comes
  // before the assignments, so a refusal leaves the object unchanged.
  if (SHIPDEFINITIONFIND(t.CODE, *definition) != 1) return false;
  object.TEMPLATECODE = std::string(t.CODE);
  object.CLASSCODE = t.CLASSCODE;
  object.KIND = t.KIND;
  return true;
}

// The editor template of a code compared in upper case, -1 for none.
int64_t OPENMAPEDITORTEMPLATEINDEX(std::string_view code) {
  const std::string upper = VDUPPER(code);
  for (int64_t i = 0; i < VARDANEMAPEDITORTEMPLATECOUNT; ++i)
    if (upper == TEMPLATES[i].CODE) return i;
  return -1;
}

// Both -1 and an index past the last object count as no selection. The edits test this before they
// use SELECTED as an index into OBJECTS.
bool hasSelection(const VARDANEMAPEDITORSTATE& editor) {
  return editor.SELECTED >= 0 && editor.SELECTED < editor.MAP.OBJECTCOUNT;
}

// Commits an object built aside as object OBJECTCOUNT, selected.
int64_t commitObject(VARDANEMAPEDITORSTATE& editor, const VARDANEMAPOBJECT& object) {
  // There is no room check here: the caller must already have found OBJECTCOUNT below the save
  // limit.
  const int64_t i = editor.MAP.OBJECTCOUNT;
  editor.MAP.OBJECTS[i] = object;
  editor.MAP.OBJECTCOUNT += 1;
  editor.SELECTED = i;
  // MODIFIED holds -1 for a map with unsaved changes and 0 after a load or a save.
  editor.MODIFIED = -1;
  return i;
}

int64_t OPENMAPEDITORADDSHIPTEMPLATE(VARDANEMAPEDITORSTATE& editor, int64_t t) {
  VARDANEMAPSTATE& map = editor.MAP;
  if (t < 0 || t >= VARDANEMAPEDITORTEMPLATECOUNT) return -1;
  // A ship takes an object and a slot together, so both tables need room before anything is
  // changed.
  if (map.OBJECTCOUNT >= VARDANEMAPSAVEMAXOBJECTS || map.SLOTCOUNT >= VARDANEMAPMAXSLOTS) return -1;
  const int64_t id = OPENMAPEDITORNEXTSTABLEID(map);
  if (id == 0) return -1;
  const int64_t s = map.SLOTCOUNT;
  VARDANEMAPOBJECT ship;
  OPENMAPEDITORCLEAROBJECT(ship);
  ship.STABLEID = id;
  // Teams alternate by slot: the first ship joins team 1, the second team 2, the third team 1
  // again.
  ship.TEAM = s % 2 == 0 ? 1 : 2;
  ship.TAGS = 1;
  ship.SCANPROFILE = 1;
  // Ships are spread to the right over three rows so that new ones do not land on each other. Slot
  // 4 gives X 120 + 320 = 440 and Y 120 + 100 = 220.
  ship.X = 120 + 80 * s;
  ship.Y = 120 + 100 * (s % 3);
  ship.NAME = std::string(SHIPNAME) + std::to_string(s + 1);
  // The last step that can fail, so it stands before the slot is written; otherwise a refusal
  // could leave a slot whose id belongs to no object.
  if (!OPENMAPEDITORSETTEMPLATE(ship, t)) return -1;
  map.SLOTTEAM[s] = ship.TEAM;
  map.SLOTCONTROLLER[s] = s == 0 ? VARDANEMAPCONTROLLER_HUMAN : VARDANEMAPCONTROLLER_ROBOT;
  // The slot refers to its ship by stable id, not by index, so the link holds when removing an
  // earlier object shifts the indices.
  map.SLOTSTABLEID[s] = id;
  map.SLOTCOUNT += 1;
  return commitObject(editor, ship);
}

// Slot s leaves the table: the later slots move up and the freed last slot
// is emptied.
void OPENMAPEDITORREMOVESLOT(VARDANEMAPSTATE& map, int64_t slot) {
  // Slot -1, the answer for an object without a slot, ends here, so removing terrain leaves the
  // slot table alone.
  if (slot < 0 || slot >= map.SLOTCOUNT) return;
  // With four slots, removing slot 1 copies 2 to 1 and 3 to 2; slot 3 is then emptied below.
  for (int64_t s = slot; s + 1 < map.SLOTCOUNT; ++s) {
    map.SLOTTEAM[s] = map.SLOTTEAM[s + 1];
    map.SLOTCONTROLLER[s] = map.SLOTCONTROLLER[s + 1];
    map.SLOTSTABLEID[s] = map.SLOTSTABLEID[s + 1];
  }
  map.SLOTCOUNT -= 1;
  map.SLOTTEAM[map.SLOTCOUNT] = -1;
  map.SLOTCONTROLLER[map.SLOTCOUNT] = VARDANEMAPCONTROLLER_NONE;
  map.SLOTSTABLEID[map.SLOTCOUNT] = 0;
}

}  // namespace

// The new map holds a human SVC-CUTTER of team 1 at 120, 120 and a robot BST-TENDER of team 2 at
// 200, 220. It counts as modified, since it has no file yet.
void VARDANEMAPEDITORINITIALIZE(VARDANEMAPEDITORSTATE& editor) {
  VARDANEMAPINITIALIZE(editor.MAP);
  editor.MAP.VERSION = VARDANEMAPVERSIONPLAIN;
  editor.MAP.NAME = std::string(NEWMAPNAME);
  editor.MAP.DESCRIPTION = std::string(NEWMAPDESCRIPTION);
  editor.SELECTED = -1;
  editor.PATH.clear();
  editor.MODIFIED = -1;
  // Two ships always fit an empty map.
  (void)VARDANEMAPEDITORADDSHIP(editor);
  (void)VARDANEMAPEDITORADDSHIP(editor);
  // Each add selects its own ship, so the selection is put back to the first one.
  editor.SELECTED = 0;
}

bool VARDANEMAPEDITORLOAD(VARDANEMAPEDITORSTATE& editor, std::string_view path) {
  // Loaded aside, so that a file refused below leaves the map being edited, its path and its
  // selection as they were.
  auto scratch = std::make_unique<VARDANEMAPSTATE>();
  if (!VARDANEMAPLOAD(*scratch, path)) return false;
  // A version 2 map carries a standalone mission the editor cannot keep.
  if (scratch->VERSION != VARDANEMAPVERSIONPLAIN || !VARDANEMAPVALIDATEFORSAVE(*scratch)) return false;
  editor.MAP = *scratch;
  editor.SELECTED = 0;
  // Kept as the place the map came from; the next save derives its path from the map's name
  // instead.
  editor.PATH = std::string(path);
  editor.MODIFIED = 0;
  return true;
}

// The file stem a name makes, and the first name rule it breaks.
static int64_t fileStem(std::string_view typed, std::string& stem) {
  // After a refused character the stem holds the part built so far, so callers may use it only
  // when the answer is VARDANEMAPEDITORSAVE_READY.
  stem.clear();
  const std::string name = VDUPPER(VARDANEMAPTRIMSPACES(typed));
  // The length is taken after trimming but before runs of spaces and underscores shrink, so each
  // character of a run counts.
  if (name.size() > VARDANEMAPEDITORNAMELIMIT) return VARDANEMAPEDITORSAVE_NAMETOOLONG;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
      stem += c;
    } else if (c == ' ' || c == '_') {
      // A run of spaces and underscores becomes one underscore, and none is put at the front: "red
      // _ star" gives "RED_STAR".
      if (!stem.empty() && stem.back() != '_') stem += '_';
    } else {
      return VARDANEMAPEDITORSAVE_NAMECHARACTER;  // a full stop or a sign would not survive loading by name
    }
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  // The stem is never longer than the name it was made from.
  return stem.empty() ? VARDANEMAPEDITORSAVE_NAMEEMPTY : VARDANEMAPEDITORSAVE_READY;
}

int64_t VARDANEMAPEDITORNAMEREFUSAL(std::string_view name) {
  std::string stem;
  return fileStem(name, stem);
}

int64_t VARDANEMAPEDITORSAVEREFUSAL(const VARDANEMAPEDITORSTATE& editor) {
  const VARDANEMAPSTATE& map = editor.MAP;
  // The checks run from the most specific reason to the most general, so the first one found is
  // the one reported. VARDANEMAPEDITORSAVE_RULES is left for what the full validation refuses
  // after the others pass.
  if (const int64_t name = VARDANEMAPEDITORNAMEREFUSAL(map.NAME); name != VARDANEMAPEDITORSAVE_READY) return name;
  if (map.SLOTCOUNT < 1) return VARDANEMAPEDITORSAVE_NOSHIP;
  bool texts = OPENMAPEDITORTEXTVALID(map.DESCRIPTION, TEXTLIMIT);
  // Stops at the first text that is not valid. The second bound keeps the index inside the object
  // array even if OBJECTCOUNT is too large.
  for (int64_t i = 0; texts && i < map.OBJECTCOUNT && i < VARDANEMAPMAXOBJECTS; ++i)
    texts = OPENMAPEDITORTEXTVALID(map.OBJECTS[i].NAME, TEXTLIMIT);
  if (!texts) return VARDANEMAPEDITORSAVE_TEXT;
  return VARDANEMAPVALIDATEFORSAVE(map) ? VARDANEMAPEDITORSAVE_READY : VARDANEMAPEDITORSAVE_RULES;
}

bool VARDANEMAPEDITORRESOLVESAVEPATH(const VARDANEMAPEDITORSTATE& editor, std::string& path) {
  path.clear();
  std::string stem;
  if (fileStem(editor.MAP.NAME, stem) != VARDANEMAPEDITORSAVE_READY) return false;
  // Names that make the same stem share a file: "Red Star" and "red_star" both lead to
  // RED_STAR.VDM.
  path = CONTENTLIBRARYOPENMAPPATH(stem + ".VDM");
  return true;
}

bool VARDANEMAPEDITORSAVE(VARDANEMAPEDITORSTATE& editor, std::string* message) {
  if (message != nullptr) message->clear();
  std::string path;
  // A refused name ends here before VARDANEMAPSAVE runs, so the message stays empty in that case.
  // PATH and MODIFIED change only after the save succeeds, so a failed one leaves the map marked
  // as it was.
  if (!VARDANEMAPEDITORRESOLVESAVEPATH(editor, path) || !VARDANEMAPSAVE(editor.MAP, path, message)) return false;
  editor.PATH = path;
  editor.MODIFIED = 0;
  return true;
}

bool VARDANEMAPEDITORSETMETADATA(VARDANEMAPEDITORSTATE& editor, std::string_view name,
                                 std::string_view description) {
  const std::string_view n = VARDANEMAPTRIMSPACES(name);
  const std::string_view d = VARDANEMAPTRIMSPACES(description);
  // Both texts are checked before either is stored, so a bad description does not let a new name
  // through.
  if (VARDANEMAPEDITORNAMEREFUSAL(n) != VARDANEMAPEDITORSAVE_READY || !OPENMAPEDITORTEXTVALID(d, TEXTLIMIT))
    return false;
  editor.MAP.NAME = std::string(n);
  editor.MAP.DESCRIPTION = std::string(d);
  editor.MODIFIED = -1;
  return true;
}

bool VARDANEMAPEDITORSETSELECTEDNAME(VARDANEMAPEDITORSTATE& editor, std::string_view name) {
  const std::string_view n = VARDANEMAPTRIMSPACES(name);
  if (!hasSelection(editor) || !OPENMAPEDITORTEXTVALID(n, TEXTLIMIT)) return false;
  editor.MAP.OBJECTS[editor.SELECTED].NAME = std::string(n);
  editor.MODIFIED = -1;
  return true;
}

std::string_view VARDANEMAPEDITORPALETTECAPTION(int64_t index) {
  if (index >= 0 && index < PALETTEFIRSTHAZARD) return PALETTECAPTIONS[index];
  if (index >= PALETTEFIRSTHAZARD && index < VARDANEMAPEDITORPALETTECOUNT) return WORLDSTATICHAZARDCAPTION(PALETTEHAZARDKINDS[index - PALETTEFIRSTHAZARD]);
  return {};
}

int64_t VARDANEMAPEDITORADDPALETTEOBJECT(VARDANEMAPEDITORSTATE& editor, int64_t index) {
  // Each range is shifted to start at 0 in its own table: entry 5 gives 5 - 4 = 1, a planet, and
  // entry 8 gives 8 - 7 = 1, a dampening nebula.
  if (index >= 0 && index < VARDANEMAPEDITORTEMPLATECOUNT) return OPENMAPEDITORADDSHIPTEMPLATE(editor, index);
  if (index >= VARDANEMAPEDITORTEMPLATECOUNT && index < PALETTEFIRSTHAZARD)
    return VARDANEMAPEDITORADDTERRAIN(editor, PALETTETERRAINKINDS[index - VARDANEMAPEDITORTEMPLATECOUNT]);
  if (index >= PALETTEFIRSTHAZARD && index < VARDANEMAPEDITORPALETTECOUNT)
    return VARDANEMAPEDITORADDTERRAIN(editor, PALETTEHAZARDKINDS[index - PALETTEFIRSTHAZARD]);
  return -1;
}

int64_t VARDANEMAPEDITORADDSHIP(VARDANEMAPEDITORSTATE& editor) {
  // Counts slots rather than objects, so added terrain does not advance the cycle; the fifth ship
  // is a SVC-CUTTER again.
  return OPENMAPEDITORADDSHIPTEMPLATE(editor, editor.MAP.SLOTCOUNT % VARDANEMAPEDITORTEMPLATECOUNT);
}

int64_t VARDANEMAPEDITORADDTERRAIN(VARDANEMAPEDITORSTATE& editor, WORLDKIND kind) {
  const bool plain = kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET || kind == WORLDKIND_NEUTRONSTAR;
  // Beyond the three plain kinds, a kind is accepted only if it has a static hazard radius.
  if (!plain && WORLDSTATICHAZARDRADIUS(kind) == 0) return -1;
  const int64_t i = editor.MAP.OBJECTCOUNT;
  if (i >= VARDANEMAPSAVEMAXOBJECTS) return -1;
  const int64_t id = OPENMAPEDITORNEXTSTABLEID(editor.MAP);
  if (id == 0) return -1;
  VARDANEMAPOBJECT terrain;
  OPENMAPEDITORCLEAROBJECT(terrain);
  terrain.STABLEID = id;
  terrain.KIND = kind;
  terrain.TAGS = 2;
  terrain.SCANPROFILE = 2;
  // The index counts ships as well, so the first debris field added to a new map has i = 2, stands
  // at 300, 360 and is called "Debris Field 3".
  terrain.X = 240 + 30 * i;
  terrain.Y = 360;
  const std::string number = std::to_string(i + 1);
  if (kind == WORLDKIND_PLANET) {
    terrain.NAME = std::string(SURVEYWORLDNAME) + number;
  } else if (kind == WORLDKIND_NEUTRONSTAR) {
    terrain.NAME = std::string(STELLARHAZARDNAME) + number;
  } else if (kind == WORLDKIND_ASTEROIDS) {
    terrain.NAME = std::string(DEBRISFIELDNAME) + number;
  } else {
    // Hazards get no number, so two of one kind share a name and differ by their stable id.
    terrain.NAME = std::string(WORLDSTATICHAZARDCAPTION(kind));
  }
  return commitObject(editor, terrain);
}

int64_t VARDANEMAPEDITORSELECTNEAREST(VARDANEMAPEDITORSTATE& editor, int64_t x, int64_t y, double radius) {
  // Refused before squaring, which would turn -5 into a valid limit of 25. The selection is kept
  // here, while a search that finds nothing clears it.
  if (radius < 0) return -1;
  // Squared distances are compared, so no root is needed. With radius 10, an object 6 across and 8
  // down gives 100 and is still within reach.
  const double limit = radius * radius;
  int64_t candidate = -1;
  double best = 0;
  for (int64_t i = 0; i < editor.MAP.OBJECTCOUNT; ++i) {
    // Converted before the subtraction, so coordinates far apart cannot overflow an integer.
    const double dx = static_cast<double>(editor.MAP.OBJECTS[i].X) - static_cast<double>(x);
    const double dy = static_cast<double>(editor.MAP.OBJECTS[i].Y) - static_cast<double>(y);
    const double d = dx * dx + dy * dy;
    // Strictly closer only, so the lowest index wins a tie.
    if (d <= limit && (candidate < 0 || d < best)) {
      candidate = i;
      best = d;
    }
  }
  editor.SELECTED = candidate;
  return candidate;
}

bool VARDANEMAPEDITORMOVESELECTED(VARDANEMAPEDITORSTATE& editor, int64_t x, int64_t y) {
  if (!hasSelection(editor)) return false;
  editor.MAP.OBJECTS[editor.SELECTED].X = x;
  editor.MAP.OBJECTS[editor.SELECTED].Y = y;
  editor.MODIFIED = -1;
  return true;
}

int64_t VARDANEMAPEDITORSELECTEDSLOT(const VARDANEMAPEDITORSTATE& editor) {
  if (!hasSelection(editor)) return -1;
  // The stable id is the link between an object and its slot; terrain added by the editor has no
  // slot and gives -1.
  const int64_t id = editor.MAP.OBJECTS[editor.SELECTED].STABLEID;
  for (int64_t s = 0; s < editor.MAP.SLOTCOUNT; ++s)
    if (editor.MAP.SLOTSTABLEID[s] == id) return s;
  return -1;
}

bool VARDANEMAPEDITORREMOVESELECTED(VARDANEMAPEDITORSTATE& editor) {
  if (!hasSelection(editor)) return false;
  VARDANEMAPSTATE& map = editor.MAP;
  // Must come before the objects move, because the slot is found through the stable id of the
  // object at SELECTED.
  OPENMAPEDITORREMOVESLOT(map, VARDANEMAPEDITORSELECTEDSLOT(editor));
  for (int64_t i = editor.SELECTED; i + 1 < map.OBJECTCOUNT; ++i) map.OBJECTS[i] = map.OBJECTS[i + 1];
  map.OBJECTCOUNT -= 1;
  // After the shift the old last place still holds a copy of the object now before it, or the
  // removed object itself if that was last.
  OPENMAPEDITORCLEAROBJECT(map.OBJECTS[map.OBJECTCOUNT]);
  // The last remaining object becomes selected; when none remains this gives -1, no selection.
  editor.SELECTED = map.OBJECTCOUNT - 1;
  editor.MODIFIED = -1;
  return true;
}

bool VARDANEMAPEDITORCYCLESELECTEDTEMPLATE(VARDANEMAPEDITORSTATE& editor) {
  // A slot is found only for a valid selection, so this one test also makes the index below valid.
  if (VARDANEMAPEDITORSELECTEDSLOT(editor) < 0) return false;
  VARDANEMAPOBJECT& object = editor.MAP.OBJECTS[editor.SELECTED];
  const int64_t index = OPENMAPEDITORTEMPLATEINDEX(object.TEMPLATECODE);
  // A ship whose code is not among the editor's templates is left unchanged. From RIM-RELAY, index
  // 3, the next is (3 + 1) % 4 = 0, SVC-CUTTER.
  if (index < 0 || !OPENMAPEDITORSETTEMPLATE(object, (index + 1) % VARDANEMAPEDITORTEMPLATECOUNT)) return false;
  editor.MODIFIED = -1;
  return true;
}

bool VARDANEMAPEDITORCYCLESELECTEDCONTROLLER(VARDANEMAPEDITORSTATE& editor) {
  const int64_t slot = VARDANEMAPEDITORSELECTEDSLOT(editor);
  if (slot < 0) return false;
  int64_t& controller = editor.MAP.SLOTCONTROLLER[slot];
  // Any controller other than human becomes human, so a slot set to none joins the cycle there.
  controller = controller == VARDANEMAPCONTROLLER_HUMAN ? VARDANEMAPCONTROLLER_ROBOT : VARDANEMAPCONTROLLER_HUMAN;
  editor.MODIFIED = -1;
  return true;
}

bool VARDANEMAPEDITORCYCLESELECTEDTEAM(VARDANEMAPEDITORSTATE& editor) {
  if (!hasSelection(editor)) return false;
  const int64_t slot = VARDANEMAPEDITORSELECTEDSLOT(editor);
  VARDANEMAPOBJECT& object = editor.MAP.OBJECTS[editor.SELECTED];
  // Runs through teams 0 to 7, and 7 goes back to 0.
  object.TEAM = static_cast<uint8_t>((object.TEAM + 1) % TEAMCOUNT);
  // The slot keeps its own copy of the team, which has to follow the ship's.
  if (slot >= 0) editor.MAP.SLOTTEAM[slot] = object.TEAM;
  editor.MODIFIED = -1;
  return true;
}

bool VARDANEMAPEDITORCYCLESELECTEDTAGS(VARDANEMAPEDITORSTATE& editor) {
  if (!hasSelection(editor)) return false;
  uint32_t& tags = editor.MAP.OBJECTS[editor.SELECTED].TAGS;
  // The cycle is 0, 1, 2, 4, 8 and back to 0, one tag at a time. A combination such as 3 from a
  // loaded map goes to 0 first.
  tags = tags == 0 ? 1u : (tags == 1 || tags == 2 || tags == 4) ? tags * 2 : 0u;
  editor.MODIFIED = -1;
  return true;
}

bool VARDANEMAPEDITORCYCLESELECTEDSCANPROFILE(VARDANEMAPEDITORSTATE& editor) {
  if (!hasSelection(editor)) return false;
  uint8_t& profile = editor.MAP.OBJECTS[editor.SELECTED].SCANPROFILE;
  // Profiles run from 0 to 3, and 3 goes back to 0.
  profile = static_cast<uint8_t>((profile + 1) % SCANPROFILECOUNT);
  editor.MODIFIED = -1;
  return true;
}
