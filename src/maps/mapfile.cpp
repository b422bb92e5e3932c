// The map file reader: bounded whole-file read, byte readers, hash and parse.
#include "maps/mapfile.h"

#include <cstring>

#include "common/atomicfile.h"
#include "common/bytecodec.h"
#include "common/worldrecord.h"
#include "maps/maphash.h"

// Turns the bytes of a map file into a filled map state, or refuses them. The bounded read hands
// its bytes to the parse, which resets the map, settles version, counts, exact size and hash, and
// then runs the slot, object and cross-reference stages. Field access goes through the small
// readers, which take 1-based positions and report a field that does not fit instead of reading
// past the end. The stages depend on their order: the counts must be in the map before slots and
// objects are read, and both must be filled before they are compared.
static constexpr uint8_t MAPMAGIC[4] = {'V', 'D', 'M', '1'};
static constexpr int64_t MAPLASTTEAM = 7;
static constexpr int64_t MAPLASTSCANPROFILE = 3;
// Equals VARDANEMAPCONTROLLER_ROBOT, so a new controller value has to raise this limit too or its
// maps will be refused.
static constexpr int64_t MAPLASTCONTROLLER = 2;

void VARDANEMAPINITIALIZE(VARDANEMAPSTATE& map) {
  map.VERSION = 0;
  map.HASH = 0;
  map.NAME.clear();
  map.DESCRIPTION.clear();
  map.TRAILINGTEXT.clear();
  map.OBJECTCOUNT = 0;
  map.SLOTCOUNT = 0;
  for (int64_t i = 0; i < VARDANEMAPMAXSLOTS; ++i) {
    map.SLOTTEAM[i] = -1;
    map.SLOTCONTROLLER[i] = 0;
    map.SLOTSTABLEID[i] = 0;
  }
  // Resets the whole array, not just the entries in use, so a reused state keeps no object from a
  // larger map parsed earlier.
  for (VARDANEMAPOBJECT& object : map.OBJECTS) {
    object.STABLEID = 0;
    object.KIND = WORLDKIND_SHIP;
    object.CLASSCODE = 0;
    object.TEAM = 0;
    object.TAGS = 0;
    object.SCANPROFILE = 0;
    object.X = 0;
    object.Y = 0;
    object.NAME.clear();
    object.TEMPLATECODE.clear();
  }
}

bool VARDANEMAPREADFILE(std::string_view path, std::vector<uint8_t>& out) {
  out.clear();
  if (path.empty()) return false;
  // One bounded request: a larger file, a folder, a pipe or a file that
  // changes while it is read is refused before its bytes count for anything.
  std::vector<uint8_t> bytes;
  if (!ATOMICFILEREAD(path, VARDANEMAPMAXFILESIZE, bytes)) return false;
  if (bytes.size() < VARDANEMAPHEADERSIZE) return false;
  // The bytes reach the caller only after both checks, which keeps `out` empty on each failing
  // path.
  out.swap(bytes);
  return true;
}

uint32_t VARDANEMAPHASH(std::span<const uint8_t> bytes) { return mapHashSkippingField(bytes, true); }

// True when `count` bytes from 1-based `position` lie within the bytes.
static bool fieldFits(std::span<const uint8_t> bytes, int64_t position, int64_t count) {
  if (position < 1 || count < 0) return false;
  const uint64_t first = static_cast<uint64_t>(position - 1);
  // Subtracting from the size avoids a sum that could overflow. With 110 bytes, position 79 and
  // count 32, first is 78 and 32 <= 32 fits; position 80 leaves 31 and fails.
  return first <= bytes.size() && static_cast<uint64_t>(count) <= bytes.size() - first;
}

// `width` little-endian bytes at 1-based `position`; false, value unchanged,
// when they do not all lie within the bytes.
static bool readField(std::span<const uint8_t> bytes, int64_t position, int width, uint64_t& value) {
  // Position 0 has to be stopped before the cast, since position - 1 would wrap to a huge unsigned
  // offset.
  return position >= 1 && BYTECODECPEEKLE(bytes.data(), bytes.size(), static_cast<size_t>(position - 1), width, value);
}

bool VARDANEMAPREADU8(std::span<const uint8_t> bytes, int64_t position, int64_t& value) {
  uint64_t field = 0;
  if (!readField(bytes, position, 1, field)) return false;
  value = static_cast<int64_t>(field);
  return true;
}

bool VARDANEMAPREADU16(std::span<const uint8_t> bytes, int64_t position, int64_t& value) {
  uint64_t field = 0;
  if (!readField(bytes, position, 2, field)) return false;
  value = static_cast<int64_t>(field);
  return true;
}

bool VARDANEMAPREADU32(std::span<const uint8_t> bytes, int64_t position, uint32_t& value) {
  uint64_t field = 0;
  if (!readField(bytes, position, 4, field)) return false;
  value = static_cast<uint32_t>(field);
  return true;
}

bool VARDANEMAPREADI32(std::span<const uint8_t> bytes, int64_t position, int64_t& value) {
  uint64_t field = 0;
  if (!readField(bytes, position, 4, field)) return false;
  // Narrowing to 32 bits before widening carries the sign over: bytes FF FF FF FF give -1, not
  // 4294967295.
  value = static_cast<int32_t>(static_cast<uint32_t>(field));
  return true;
}

std::string_view VARDANEMAPTRIMSPACES(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  // Text made only of spaces ends with begin equal to end and gives an empty view. The result
  // points into the caller's text, so it must not outlive it.
  return text.substr(begin, end - begin);
}

bool VARDANEMAPREADTEXT(std::span<const uint8_t> bytes, int64_t position, int64_t width, std::string& text) {
  text.clear();
  if (width < 1 || !fieldFits(bytes, position, width)) return false;
  std::string_view field(reinterpret_cast<const char*>(bytes.data()) + (position - 1), static_cast<size_t>(width));
  // The cut comes before the trim, so spaces just ahead of the NUL go as well: "AB", two spaces,
  // NUL and leftover bytes give "AB". A field without a NUL uses its full width.
  const size_t nul = field.find('\0');
  if (nul != std::string_view::npos) field = field.substr(0, nul);
  text = std::string(VARDANEMAPTRIMSPACES(field));
  return true;
}

bool VARDANEMAPPARSESLOTS(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes) {
  for (int64_t i = 0; i < VARDANEMAPMAXSLOTS; ++i) {
    // Slot 0 starts at position 79 and slot 7 at 107, ending on 110, the last header byte.
    const int64_t position = 78 + 4 * i + 1;
    int64_t team = 0, controller = 0, id = 0;
    if (!VARDANEMAPREADU8(bytes, position, team) || !VARDANEMAPREADU8(bytes, position + 1, controller) ||
        !VARDANEMAPREADU16(bytes, position + 2, id))
      return false;
    map.SLOTTEAM[i] = -1;
    map.SLOTCONTROLLER[i] = 0;
    map.SLOTSTABLEID[i] = 0;
    // Relies on SLOTCOUNT being set already. Used slots are range-checked here, while their stable
    // ids wait for VARDANEMAPVALIDATESLOTS because the objects are not read yet.
    if (i < map.SLOTCOUNT) {
      if (team > MAPLASTTEAM || controller > MAPLASTCONTROLLER) return false;
      map.SLOTTEAM[i] = team;
      map.SLOTCONTROLLER[i] = controller;
      map.SLOTSTABLEID[i] = id;
    } else if (team != 0 || controller != 0 || id != 0) {
      return false;
    }
  }
  return true;
}

bool VARDANEMAPPARSEOBJECTS(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes) {
  if (map.OBJECTCOUNT < 0 || map.OBJECTCOUNT > VARDANEMAPMAXOBJECTS) return false;
  for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) {
    // A 0-based offset, hence the + 1 for the first field: object 1 has base 176 and fills
    // positions 177 to 242.
    const int64_t base = static_cast<int64_t>(VARDANEMAPHEADERSIZE + VARDANEMAPOBJECTSIZE * static_cast<size_t>(i));
    if (!fieldFits(bytes, base + 1, static_cast<int64_t>(VARDANEMAPOBJECTSIZE))) return false;
    VARDANEMAPOBJECT& object = map.OBJECTS[i];
    int64_t id = 0, number = 0, classCode = 0, team = 0, scan = 0, x = 0, y = 0;
    uint32_t tags = 0;
    // Id 0 is reserved for slots without a controller, so no object may carry it.
    if (!VARDANEMAPREADU16(bytes, base + 1, id) || id == 0) return false;
    // Comparing with the earlier records is enough, as those were already checked against each
    // other.
    for (int64_t j = 0; j < i; ++j)
      if (map.OBJECTS[j].STABLEID == id) return false;
    WORLDKIND kind = WORLDKIND_SHIP;
    if (!VARDANEMAPREADU8(bytes, base + 3, number) || !WORLDKINDFROMNUMBER(number, kind)) return false;
    if (!VARDANEMAPREADU8(bytes, base + 4, classCode) || !VARDANEMAPREADU8(bytes, base + 5, team) ||
        team > MAPLASTTEAM)
      return false;
    if (!VARDANEMAPREADU32(bytes, base + 6, tags) || !VARDANEMAPREADU8(bytes, base + 10, scan) ||
        scan > MAPLASTSCANPROFILE)
      return false;
    if (!VARDANEMAPREADI32(bytes, base + 11, x) || !VARDANEMAPREADI32(bytes, base + 15, y)) return false;
    // The numbers are stored only once the record's numeric checks have passed; the casts to
    // uint8_t lose nothing because each value came from a single byte.
    object.STABLEID = id;
    object.KIND = kind;
    object.CLASSCODE = static_cast<uint8_t>(classCode);
    object.TEAM = static_cast<uint8_t>(team);
    object.TAGS = tags;
    object.SCANPROFILE = static_cast<uint8_t>(scan);
    object.X = x;
    object.Y = y;
    if (!VARDANEMAPREADTEXT(bytes, base + 19, VARDANEMAPTEXTWIDTH, object.NAME) ||
        !VARDANEMAPREADTEXT(bytes, base + 51, VARDANEMAPTEMPLATEWIDTH, object.TEMPLATECODE))
      return false;
    // A ship or starbase without a template could never become a ship.
    if ((kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE) && object.TEMPLATECODE.empty()) return false;
  }
  return true;
}

bool VARDANEMAPVALIDATESLOTS(const VARDANEMAPSTATE& map) {
  if (map.SLOTCOUNT < 0 || map.SLOTCOUNT > VARDANEMAPMAXSLOTS) return false;
  for (int64_t i = 0; i < map.SLOTCOUNT; ++i) {
    const int64_t id = map.SLOTSTABLEID[i];
    // An uncontrolled slot may keep a team but must not name a ship.
    if (map.SLOTCONTROLLER[i] == VARDANEMAPCONTROLLER_NONE) {
      if (id != 0) return false;
      continue;
    }
    const VARDANEMAPOBJECT* ship = nullptr;
    // OBJECTCOUNT is not checked in this function, so the second bound keeps the search inside the
    // array.
    for (int64_t j = 0; j < map.OBJECTCOUNT && j < VARDANEMAPMAXOBJECTS; ++j)
      if (map.OBJECTS[j].STABLEID == id) {
        ship = &map.OBJECTS[j];
        break;
      }
    if (ship == nullptr || (ship->TAGS & VARDANEMAPNONPARTICIPANTTAG) != 0) return false;
    if (ship->KIND != WORLDKIND_SHIP && ship->KIND != WORLDKIND_STARBASE) return false;
    if (ship->TEAM != map.SLOTTEAM[i]) return false;
    // Two slots may share a team, but never the same ship.
    for (int64_t j = 0; j < i; ++j)
      if (map.SLOTSTABLEID[j] == id) return false;
  }
  return true;
}

bool VARDANEMAPPARSE(VARDANEMAPSTATE& map, std::span<const uint8_t> bytes) {
  VARDANEMAPINITIALIZE(map);
  // The size test comes first so that memcmp never reads beyond a shorter input.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), MAPMAGIC, 4) != 0) return false;
  int64_t version = 0, count = 0, slots = 0, reserved = 0;
  if (!VARDANEMAPREADU16(bytes, 5, version) || (version != VARDANEMAPVERSIONPLAIN && version != VARDANEMAPVERSIONSTANDALONE)) return false;
  map.VERSION = version;
  if (!VARDANEMAPREADU16(bytes, 7, count) || count < 1 || count > VARDANEMAPMAXOBJECTS) return false;
  map.OBJECTCOUNT = count;
  // The count alone fixes where the objects end: two objects give 110 + 132 = 242 bytes, the exact
  // size of a version 1 file, while version 2 needs at least 243.
  const size_t end = VARDANEMAPHEADERSIZE + VARDANEMAPOBJECTSIZE * static_cast<size_t>(count);
  if (version == VARDANEMAPVERSIONPLAIN) {
    if (bytes.size() != end) return false;
  } else {
    if (bytes.size() <= end || bytes.size() > VARDANEMAPMAXFILESIZE) return false;
    map.TRAILINGTEXT.assign(reinterpret_cast<const char*>(bytes.data()) + end, bytes.size() - end);
  }
  if (!VARDANEMAPREADU8(bytes, 9, slots) || slots < 1 || slots > VARDANEMAPMAXSLOTS) return false;
  map.SLOTCOUNT = slots;
  if (!VARDANEMAPREADU8(bytes, 10, reserved) || reserved != 0) return false;
  // A stored 0 is refused even where the bytes happen to hash to 0: the
  // writer never leaves the field unset.
  if (!VARDANEMAPREADU32(bytes, 11, map.HASH) || map.HASH == 0 || map.HASH != VARDANEMAPHASH(bytes)) return false;
  if (!VARDANEMAPREADTEXT(bytes, 15, VARDANEMAPTEXTWIDTH, map.NAME) ||
      !VARDANEMAPREADTEXT(bytes, 47, VARDANEMAPTEXTWIDTH, map.DESCRIPTION))
    return false;
  // Evaluation stops at the first stage that fails, so the cross-check only sees slots and objects
  // that were read completely.
  return VARDANEMAPPARSESLOTS(map, bytes) && VARDANEMAPPARSEOBJECTS(map, bytes) && VARDANEMAPVALIDATESLOTS(map);
}
