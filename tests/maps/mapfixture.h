// Small maps for the map tests: one valid map of two ships, an asteroid and a
// starbase with a human and a robot slot, its file bytes, and the byte edits
// the reader tests make (with the stored hash made right again).
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "maps/mapfile.h"
#include "maps/mapwriter.h"

// Offsets of the file layout.
constexpr size_t MAPFIXTURESLOT = 78;     // slot i at 78 + 4i
constexpr size_t MAPFIXTUREOBJECT = 110;  // object i at 110 + 66i

inline size_t MAPFIXTUREOBJECTAT(size_t i) { return MAPFIXTUREOBJECT + 66 * i; }

inline void MAPFIXTURESETOBJECT(VARDANEMAPOBJECT& o, int64_t id, WORLDKIND kind, char classCode, uint8_t team,
                                const std::string& name, const std::string& code, int64_t x, int64_t y) {
  o.STABLEID = id;
  o.KIND = kind;
  o.CLASSCODE = static_cast<uint8_t>(classCode);
  o.TEAM = team;
  o.TAGS = 0;
  o.SCANPROFILE = 2;
  o.X = x;
  o.Y = y;
  o.NAME = name;
  o.TEMPLATECODE = code;
}

// "RIDGE": ship 10 (team 0, human slot 0), asteroid 11, ship 12 (team 1, no
// slot), starbase 13 (team 1, robot slot 1). Every save rule holds.
inline std::unique_ptr<VARDANEMAPSTATE> MAPFIXTURE() {
  auto map = std::make_unique<VARDANEMAPSTATE>();
  VARDANEMAPINITIALIZE(*map);
  map->VERSION = 1;
  map->NAME = "RIDGE";
  map->DESCRIPTION = "Two fleets at the ridge";
  map->OBJECTCOUNT = 4;
  MAPFIXTURESETOBJECT(map->OBJECTS[0], 10, WORLDKIND_SHIP, 'F', 0, "Vigil", "SVC-CUTTER", -500, 200);
  MAPFIXTURESETOBJECT(map->OBJECTS[1], 11, WORLDKIND_ASTEROIDS, 0, 0, "Debris", "", 0, 0);
  MAPFIXTURESETOBJECT(map->OBJECTS[2], 12, WORLDKIND_SHIP, 'K', 1, "Raptor", "KST-GUARD", 600, -100);
  MAPFIXTURESETOBJECT(map->OBJECTS[3], 13, WORLDKIND_STARBASE, 'B', 1, "Anchor", "BST-TENDER", 900, 900);
  map->SLOTCOUNT = 2;
  map->SLOTTEAM[0] = 0;
  map->SLOTCONTROLLER[0] = VARDANEMAPCONTROLLER_HUMAN;
  map->SLOTSTABLEID[0] = 10;
  map->SLOTTEAM[1] = 1;
  map->SLOTCONTROLLER[1] = VARDANEMAPCONTROLLER_ROBOT;
  map->SLOTSTABLEID[1] = 13;
  return map;
}

// The file bytes of a map (the serialiser sets its hash).
inline std::vector<uint8_t> MAPFIXTUREBYTES(const VARDANEMAPSTATE& map) {
  auto copy = std::make_unique<VARDANEMAPSTATE>(map);
  std::vector<uint8_t> bytes;
  if (!VARDANEMAPWRITERSERIALIZE(*copy, bytes)) bytes.clear();
  return bytes;
}

inline std::vector<uint8_t> MAPFIXTUREBYTES() { return MAPFIXTUREBYTES(*MAPFIXTURE()); }

inline void MAPFIXTUREPUTU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

inline void MAPFIXTUREPUTTEXT(std::vector<uint8_t>& bytes, size_t offset, size_t width, const std::string& text) {
  std::memset(bytes.data() + offset, ' ', width);
  std::memcpy(bytes.data() + offset, text.data(), text.size() < width ? text.size() : width);
}

// Stores the hash the bytes now have, so that a test reaches the check it
// means instead of the hash check.
inline void MAPFIXTURERESTAMP(std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 14) MAPFIXTUREPUTU32(bytes, 10, VARDANEMAPHASH(bytes));
}

// Every field of two maps, texts byte for byte.
inline bool MAPFIXTUREEQUAL(const VARDANEMAPSTATE& a, const VARDANEMAPSTATE& b) {
  if (a.VERSION != b.VERSION || a.HASH != b.HASH || a.NAME != b.NAME || a.DESCRIPTION != b.DESCRIPTION ||
      a.TRAILINGTEXT != b.TRAILINGTEXT || a.OBJECTCOUNT != b.OBJECTCOUNT || a.SLOTCOUNT != b.SLOTCOUNT)
    return false;
  for (int s = 0; s < VARDANEMAPMAXSLOTS; ++s)
    if (a.SLOTTEAM[s] != b.SLOTTEAM[s] || a.SLOTCONTROLLER[s] != b.SLOTCONTROLLER[s] ||
        a.SLOTSTABLEID[s] != b.SLOTSTABLEID[s])
      return false;
  for (int i = 0; i < VARDANEMAPMAXOBJECTS; ++i) {
    const VARDANEMAPOBJECT &x = a.OBJECTS[i], &y = b.OBJECTS[i];
    if (x.STABLEID != y.STABLEID || x.KIND != y.KIND || x.CLASSCODE != y.CLASSCODE || x.TEAM != y.TEAM ||
        x.TAGS != y.TAGS || x.SCANPROFILE != y.SCANPROFILE || x.X != y.X || x.Y != y.Y || x.NAME != y.NAME ||
        x.TEMPLATECODE != y.TEMPLATECODE)
      return false;
  }
  return true;
}

// A random map that meets every save rule: 1 to 24 objects of every kind,
// ships and starbases with an editor template, texts of printable bytes that
// may start or end with spaces, and 1 to 8 slots on distinct ships of their
// own team (controller 0 once no ship is left).
template <class Random>
inline std::unique_ptr<VARDANEMAPSTATE> MAPFIXTURERANDOM(Random& random) {
  auto pick = [&](int64_t low, int64_t high) {
    return low + static_cast<int64_t>(random() % static_cast<uint64_t>(high - low + 1));
  };
  auto text = [&](int64_t low, int64_t high) {
    std::string t(static_cast<size_t>(pick(low, high)), ' ');
    for (char& c : t) c = static_cast<char>(pick(0, 3) == 0 ? ' ' : pick(32, 126));
    return t;
  };
  static const char* const templates[] = {"SVC-CUTTER", "BST-TENDER", "KST-GUARD", "RIM-RELAY", " rim-relay "};
  auto map = std::make_unique<VARDANEMAPSTATE>();
  VARDANEMAPINITIALIZE(*map);
  map->VERSION = pick(1, 2);
  if (map->VERSION == 2) {
    map->TRAILINGTEXT = text(1, 300);
    map->TRAILINGTEXT[0] = static_cast<char>(pick(0, 255));  // opaque bytes, NUL included
  }
  map->NAME = text(1, 32);
  map->DESCRIPTION = text(1, 32);
  map->OBJECTCOUNT = pick(1, VARDANEMAPSAVEMAXOBJECTS);
  for (int64_t i = 0; i < map->OBJECTCOUNT; ++i) {
    VARDANEMAPOBJECT& o = map->OBJECTS[i];
    o.STABLEID = 1 + i * 2700 + pick(0, 2699);  // distinct, up to 64,800
    (void)WORLDKINDFROMNUMBER(pick(0, 11), o.KIND);  // every number picked is a kind
    o.CLASSCODE = static_cast<uint8_t>(pick(0, 255));
    o.TEAM = static_cast<uint8_t>(pick(0, 7));
    o.TAGS = static_cast<uint32_t>(random());
    o.SCANPROFILE = static_cast<uint8_t>(pick(0, 3));
    o.X = pick(INT32_MIN, INT32_MAX);
    o.Y = pick(-5000, 5000);
    o.NAME = text(1, 32);
    const bool ship = o.KIND == WORLDKIND_SHIP || o.KIND == WORLDKIND_STARBASE;
    o.TEMPLATECODE = ship ? templates[pick(0, 4)] : (pick(0, 1) ? text(0, 16) : "");
  }
  map->SLOTCOUNT = pick(1, VARDANEMAPMAXSLOTS);
  int64_t next = 0;
  for (int64_t s = 0; s < map->SLOTCOUNT; ++s) {
    while (next < map->OBJECTCOUNT &&
           ((map->OBJECTS[next].KIND != WORLDKIND_SHIP && map->OBJECTS[next].KIND != WORLDKIND_STARBASE) ||
            (map->OBJECTS[next].TAGS & VARDANEMAPNONPARTICIPANTTAG) != 0))
      ++next;
    if (next < map->OBJECTCOUNT && pick(0, 4) != 0) {
      map->SLOTTEAM[s] = map->OBJECTS[next].TEAM;
      map->SLOTCONTROLLER[s] = pick(1, 2);
      map->SLOTSTABLEID[s] = map->OBJECTS[next].STABLEID;
      ++next;
    } else {
      map->SLOTTEAM[s] = pick(0, 7);
      map->SLOTCONTROLLER[s] = 0;
      map->SLOTSTABLEID[s] = 0;
    }
  }
  return map;
}

// The map as the reader gives it back: every text trimmed of spaces, the hash
// the serialiser stored.
inline std::unique_ptr<VARDANEMAPSTATE> MAPFIXTURETRIMMED(const VARDANEMAPSTATE& map) {
  auto trimmed = std::make_unique<VARDANEMAPSTATE>(map);
  trimmed->NAME = std::string(VARDANEMAPTRIMSPACES(map.NAME));
  trimmed->DESCRIPTION = std::string(VARDANEMAPTRIMSPACES(map.DESCRIPTION));
  for (VARDANEMAPOBJECT& o : trimmed->OBJECTS) {
    o.NAME = std::string(VARDANEMAPTRIMSPACES(o.NAME));
    o.TEMPLATECODE = std::string(VARDANEMAPTRIMSPACES(o.TEMPLATECODE));
  }
  return trimmed;
}
