// Loading maps by path, name or bytes, and building their scenario worlds.
#include "maps/maploader.h"

#include <memory>

#include "campaign/contentlibrary.h"
#include "common/ascii.h"
#include "rules/rules.h"

static constexpr size_t MAPNAMELIMIT = 31;  // before the extension is added
static constexpr std::string_view MAPEXTENSION = ".VDM";

bool VARDANEMAPLOAD(VARDANEMAPSTATE& map, std::string_view path) {
  std::vector<uint8_t> bytes;
  if (!VARDANEMAPREADFILE(path, bytes)) {
    VARDANEMAPINITIALIZE(map);
    return false;
  }
  return VARDANEMAPLOADBYTES(map, bytes);
}

bool VARDANEMAPLOADBYTES(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes) {
  VARDANEMAPINITIALIZE(map);
  // The record holds thirty objects with their strings: kept off the stack.
  auto scratch = std::make_unique<VARDANEMAPSTATE>();
  if (!VARDANEMAPPARSE(*scratch, bytes)) return false;
  map = *scratch;
  return true;
}

static bool nameCharacterAllowed(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

static bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool VARDANEMAPRESOLVEPATH(std::string_view name, std::string& path) {
  path.clear();
  std::string file = VDUPPER(VARDANEMAPTRIMSPACES(name));
  if (file.empty() || file.size() > MAPNAMELIMIT) return false;
  // No slash, colon, space, control byte or byte above 127 gets through, so
  // the file name can never leave the map directory.
  for (char c : file)
    if (!nameCharacterAllowed(c)) return false;
  if (!endsWith(file, MAPEXTENSION)) file += MAPEXTENSION;
  path = CONTENTLIBRARYOPENMAPPATH(file);
  return true;
}

bool VARDANEMAPREADBYTESBYNAME(std::string_view name, std::vector<uint8_t>& bytes) {
  std::string path;
  if (!VARDANEMAPRESOLVEPATH(name, path)) return false;
  return VARDANEMAPREADFILE(path, bytes);
}

bool VARDANEMAPLOADBYNAME(VARDANEMAPSTATE& map, std::string_view name) {
  std::string path;
  if (!VARDANEMAPRESOLVEPATH(name, path)) return false;
  return VARDANEMAPLOAD(map, path);
}

// The robot flag of a map object: the first slot that names it decides.
static int64_t robotControlled(const VARDANEMAPSTATE& map, int64_t stableId) {
  for (int64_t s = 0; s < map.SLOTCOUNT && s < VARDANEMAPMAXSLOTS; ++s)
    if (map.SLOTSTABLEID[s] == stableId) return map.SLOTCONTROLLER[s] == VARDANEMAPCONTROLLER_ROBOT ? -1 : 0;
  return 0;
}

bool VARDANEMAPBUILDSCENARIO(const VARDANEMAPSTATE& map, SCENARIOWORLDSTATE& world) {
  if (map.VERSION != VARDANEMAPVERSIONPLAIN && map.VERSION != VARDANEMAPVERSIONSTANDALONE) return false;
  if (map.OBJECTCOUNT < 1 || map.OBJECTCOUNT > VARDANEMAPMAXOBJECTS) return false;
  SCENARIOWORLDINITIALIZE(world);
  for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) {
    const VARDANEMAPOBJECT& object = map.OBJECTS[i];
    WORLDOBJECT placed;
    placed.KIND = object.KIND;
    placed.X = static_cast<double>(object.X);
    placed.Y = static_cast<double>(object.Y);
    // Match setup relies on object i standing in slot i.
    if (WORLDADDOBJECT(world.WORLD, placed) != i) {
      SCENARIOWORLDINITIALIZE(world);
      return false;
    }
    world.NAMES[i] = object.NAME;
    world.TEMPLATECODES[i] = object.TEMPLATECODE;
    world.CLASSCHARS[i] = object.CLASSCODE;
    world.ROBOTCONTROLLED[i] = robotControlled(map, object.STABLEID);
    world.STABLEIDS[i] = object.STABLEID;
    world.TEAMS[i] = object.TEAM;
    world.TAGS[i] = object.TAGS;
    world.NONPARTICIPANT[i] = (object.TAGS & VARDANEMAPNONPARTICIPANTTAG) != 0 ? -1 : 0;
    world.SCANPROFILES[i] = object.SCANPROFILE;
    world.OBJECTCOUNT += 1;
  }
  return true;
}
