// The map save rules, the serialiser and the crash-safe save.
#include "maps/mapwriter.h"

#include <cstring>
#include <memory>

#include "campaign/contentlibrary.h"
#include "common/atomicfile.h"
#include "common/bytecodec.h"
#include "common/worldrecord.h"
#include "maps/maphash.h"
#include "maps/maploader.h"
#include "ships/definitions.h"

// Checks a map against the save rules, turns it into the bytes of a map file and hands them to the
// atomic file writer. The save runs in a fixed order: validation, serialisation, then the write
// with a read-back check. Serialisation appends fixed-width fields one after another and patches
// the hash in at the end. It also stores that hash in the map, and the read-back compares the
// reloaded file with it. The serialiser on its own checks counts and sizes, not content, so the
// content rules rest on the validation before it.
static constexpr int64_t MAPLASTTEAM = 7;
static constexpr int64_t MAPLASTSCANPROFILE = 3;
static constexpr int64_t MAPLASTCONTROLLER = 2;
static constexpr int64_t MAPMAXSTABLEID = 65535;

// These kinds need a playable ship definition, and only they can be assigned to a player slot.
static bool isShipKind(WORLDKIND kind) { return kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE; }

bool VARDANEMAPWRITERTEXTVALID(std::string_view text, int64_t maximum, bool required) {
  if (required && text.empty()) return false;
  // The sign is tested first, because the cast would turn a negative maximum into a huge limit.
  if (maximum < 0 || text.size() > static_cast<uint64_t>(maximum)) return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) return false;
  }
  return true;
}

int64_t VARDANEMAPWRITEROBJECTINDEX(const VARDANEMAPSTATE& map, int64_t stableId) {
  // The second bound keeps the search inside the array when the count has not been validated.
  for (int64_t i = 0; i < map.OBJECTCOUNT && i < VARDANEMAPMAXOBJECTS; ++i)
    if (map.OBJECTS[i].STABLEID == stableId) return i;
  return -1;
}

bool VARDANEMAPVALIDATEFORSAVE(const VARDANEMAPSTATE& map) {
  // Version and trailing text must agree: a plain map has none, a standalone map must have some.
  if (!((map.VERSION == VARDANEMAPVERSIONPLAIN && map.TRAILINGTEXT.empty()) ||
        (map.VERSION == VARDANEMAPVERSIONSTANDALONE && !map.TRAILINGTEXT.empty())))
    return false;
  // This limit is lower than the one the serialiser and VARDANEMAPBUILDSCENARIO accept, so a map
  // can be playable and still be refused here.
  if (map.OBJECTCOUNT < 1 || map.OBJECTCOUNT > VARDANEMAPSAVEMAXOBJECTS) return false;
  if (map.SLOTCOUNT < 1 || map.SLOTCOUNT > VARDANEMAPMAXSLOTS) return false;
  if (!VARDANEMAPWRITERTEXTVALID(map.NAME, VARDANEMAPTEXTWIDTH, true) ||
      !VARDANEMAPWRITERTEXTVALID(map.DESCRIPTION, VARDANEMAPTEXTWIDTH, true))
    return false;
  for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) {
    const VARDANEMAPOBJECT& o = map.OBJECTS[i];
    // Ids are stored in two bytes, and 0 is kept for slots without a controller.
    if (o.STABLEID < 1 || o.STABLEID > MAPMAXSTABLEID) return false;
    // Slots refer to objects by id, and the lookup returns the first match, so a duplicate would
    // make the later object unreachable.
    for (int64_t j = 0; j < i; ++j)
      if (map.OBJECTS[j].STABLEID == o.STABLEID) return false;
    if (!WORLDKINDISKNOWN(o.KIND) || o.TEAM > MAPLASTTEAM || o.SCANPROFILE > MAPLASTSCANPROFILE) return false;
    // Coordinates are written as four bytes; anything larger would lose its upper bits without
    // notice.
    if (o.X < INT32_MIN || o.X > INT32_MAX || o.Y < INT32_MIN || o.Y > INT32_MAX) return false;
    if (!VARDANEMAPWRITERTEXTVALID(o.NAME, VARDANEMAPTEXTWIDTH, true) ||
        !VARDANEMAPWRITERTEXTVALID(o.TEMPLATECODE, VARDANEMAPTEMPLATEWIDTH, false))
      return false;
    if (isShipKind(o.KIND)) {
      // The lookup match setup uses, so that a map that saves can also start.
      SHIPDEFINITION definition;
      if (o.TEMPLATECODE.empty() || SHIPDEFINITIONFINDFORPLAY(o.TEMPLATECODE, definition) != 1) return false;
    }
  }
  for (int64_t s = 0; s < map.SLOTCOUNT; ++s) {
    const int64_t team = map.SLOTTEAM[s], controller = map.SLOTCONTROLLER[s], id = map.SLOTSTABLEID[s];
    if (team < 0 || team > MAPLASTTEAM || controller < 0 || controller > MAPLASTCONTROLLER) return false;
    // An unused slot must carry id 0. It skips the checks below, so several unused slots may share
    // that id.
    if (controller == VARDANEMAPCONTROLLER_NONE) {
      if (id != 0) return false;
      continue;
    }
    const int64_t index = VARDANEMAPWRITEROBJECTINDEX(map, id);
    if (index < 0) return false;
    const VARDANEMAPOBJECT& ship = map.OBJECTS[index];
    // The slot's object must be a ship or starbase that takes part in the match, and its team must
    // equal the slot's own.
    if ((ship.TAGS & VARDANEMAPNONPARTICIPANTTAG) != 0 || !isShipKind(ship.KIND) || ship.TEAM != team) return false;
    // No ship may be held by two slots. Unused slots can't match here, since the id was found
    // among objects and is therefore at least 1.
    for (int64_t t = 0; t < s; ++t)
      if (map.SLOTSTABLEID[t] == id) return false;
  }
  return true;
}

// The hash field is counted like any other bytes. The result equals the field-skipping form only
// while those four bytes are 0, as they are when the serialiser calls this.
uint32_t VARDANEMAPWRITERHASH(std::span<const uint8_t> bytes) { return mapHashSkippingField(bytes, false); }

void VARDANEMAPWRITERAPPENDU8(std::vector<uint8_t>& bytes, int64_t value) {
  // Only the low eight bits are kept: -1 becomes 255 and 256 becomes 0.
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

void VARDANEMAPWRITERAPPENDU16(std::vector<uint8_t>& bytes, int64_t value) {
  BYTECODECAPPENDLE(bytes, static_cast<uint64_t>(value), 2);
}

void VARDANEMAPWRITERAPPENDU32(std::vector<uint8_t>& bytes, uint32_t value) { BYTECODECAPPENDLE(bytes, value, 4); }

void VARDANEMAPWRITERAPPENDI32(std::vector<uint8_t>& bytes, int64_t value) {
  // Going through unsigned types keeps the low 32 bits, so -2 is written as FE FF FF FF.
  VARDANEMAPWRITERAPPENDU32(bytes, static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

void VARDANEMAPWRITERAPPENDTEXT(std::vector<uint8_t>& bytes, std::string_view text, size_t width) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  for (size_t n = text.size(); n < width; ++n) bytes.push_back(' ');
}

// The string may contain zero bytes (5 gives 05 00), so use its size and don't treat it as a C
// string.
std::string VARDANEMAPWRITERU16TEXT(int64_t value) {
  std::vector<uint8_t> two;
  BYTECODECAPPENDLE(two, static_cast<uint64_t>(value), 2);
  return std::string(two.begin(), two.end());
}

std::string VARDANEMAPWRITERU32TEXT(uint32_t value) {
  std::vector<uint8_t> four;
  BYTECODECAPPENDLE(four, value, 4);
  return std::string(four.begin(), four.end());
}

bool VARDANEMAPWRITERSERIALIZE(VARDANEMAPSTATE& map, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // These bounds protect the array reads below. They are looser than the save rules: a map with no
  // objects passes here.
  if (map.OBJECTCOUNT < 0 || map.OBJECTCOUNT > VARDANEMAPMAXOBJECTS || map.SLOTCOUNT < 0 ||
      map.SLOTCOUNT > VARDANEMAPMAXSLOTS)
    return false;
  bytes.reserve(VARDANEMAPHEADERSIZE + VARDANEMAPOBJECTSIZE * static_cast<size_t>(map.OBJECTCOUNT) +
                map.TRAILINGTEXT.size());
  // Four letters, two 2-byte numbers and two single bytes make 10 bytes, so the zeroed hash that
  // follows starts at MAPHASHFIELD. A field added or widened before it would make the final store
  // overwrite the wrong bytes.
  bytes.insert(bytes.end(), {'V', 'D', 'M', '1'});
  VARDANEMAPWRITERAPPENDU16(bytes, map.VERSION);
  VARDANEMAPWRITERAPPENDU16(bytes, map.OBJECTCOUNT);
  VARDANEMAPWRITERAPPENDU8(bytes, map.SLOTCOUNT);
  VARDANEMAPWRITERAPPENDU8(bytes, 0);
  VARDANEMAPWRITERAPPENDU32(bytes, 0);  // the hash, written last
  VARDANEMAPWRITERAPPENDTEXT(bytes, map.NAME, VARDANEMAPTEXTWIDTH);
  VARDANEMAPWRITERAPPENDTEXT(bytes, map.DESCRIPTION, VARDANEMAPTEXTWIDTH);
  // Every slot is written, used or not, so the header keeps its fixed size. Unused ones go out as
  // zeros, which keeps stale slot values out of the file and its hash.
  for (int64_t s = 0; s < VARDANEMAPMAXSLOTS; ++s) {
    const bool used = s < map.SLOTCOUNT;
    VARDANEMAPWRITERAPPENDU8(bytes, used ? map.SLOTTEAM[s] : 0);
    VARDANEMAPWRITERAPPENDU8(bytes, used ? map.SLOTCONTROLLER[s] : 0);
    VARDANEMAPWRITERAPPENDU16(bytes, used ? map.SLOTSTABLEID[s] : 0);
  }
  for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) {
    const VARDANEMAPOBJECT& o = map.OBJECTS[i];
    VARDANEMAPWRITERAPPENDU16(bytes, o.STABLEID);
    VARDANEMAPWRITERAPPENDU8(bytes, WORLDKINDNUMBER(o.KIND));
    VARDANEMAPWRITERAPPENDU8(bytes, o.CLASSCODE);
    VARDANEMAPWRITERAPPENDU8(bytes, o.TEAM);
    VARDANEMAPWRITERAPPENDU32(bytes, o.TAGS);
    VARDANEMAPWRITERAPPENDU8(bytes, o.SCANPROFILE);
    VARDANEMAPWRITERAPPENDI32(bytes, o.X);
    VARDANEMAPWRITERAPPENDI32(bytes, o.Y);
    VARDANEMAPWRITERAPPENDTEXT(bytes, o.NAME, VARDANEMAPTEXTWIDTH);
    VARDANEMAPWRITERAPPENDTEXT(bytes, o.TEMPLATECODE, VARDANEMAPTEMPLATEWIDTH);
  }
  // A text longer than its field shifts everything behind it.
  const size_t end = VARDANEMAPHEADERSIZE + VARDANEMAPOBJECTSIZE * static_cast<size_t>(map.OBJECTCOUNT);
  // The comparison must come before the trailing text is added, as the fixed part alone has a
  // known size. One name a single byte too long makes the size end + 1 and is caught here. The
  // trailing text may fill only what the file size limit leaves.
  if (bytes.size() != end || map.TRAILINGTEXT.size() > VARDANEMAPMAXFILESIZE - end) {
    bytes.clear();
    return false;
  }
  bytes.insert(bytes.end(), map.TRAILINGTEXT.begin(), map.TRAILINGTEXT.end());
  // Taken once the trailing text is in and while the hash field is still 0; hashing after the
  // store would give a value that the field-skipping form does not reproduce.
  const uint32_t hash = VARDANEMAPWRITERHASH(bytes);
  if (!BYTECODECSTORELE(bytes.data(), bytes.size(), MAPHASHFIELD, hash, 4)) {
    bytes.clear();
    return false;
  }
  // The read-back during a save compares against this value, so it must be set before the file is
  // written.
  map.HASH = hash;
  return true;
}

bool VARDANEMAPWRITERREMOVEOWNEDFILE(std::string_view path) {
  if (path.empty()) return false;
  return CONTENTLIBRARYREMOVEOWNEDFILE(path) != 0;
}

bool VARDANEMAPWRITERMOVEOWNEDFILE(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  return CONTENTLIBRARYMOVEOWNEDFILE(from, to) != 0;
}

// The read-back of the temporary file: it must load as a map file and agree
// with the map being saved on hash, counts and name.
static bool mapReadsBack(const std::string& temporaryPath, void* context) {
  // The context is the map that VARDANEMAPSAVE passes as CHECKCONTEXT.
  const auto& expected = *static_cast<const VARDANEMAPSTATE*>(context);
  auto loaded = std::make_unique<VARDANEMAPSTATE>();
  if (!VARDANEMAPLOAD(*loaded, temporaryPath)) return false;
  return loaded->HASH == expected.HASH && loaded->OBJECTCOUNT == expected.OBJECTCOUNT &&
         loaded->SLOTCOUNT == expected.SLOTCOUNT && loaded->NAME == expected.NAME;
}

bool VARDANEMAPSAVE(VARDANEMAPSTATE& map, std::string_view path, std::string* message) {
  if (message != nullptr) message->clear();
  if (path.empty() || path.size() > VARDANEMAPMAXPATH) return false;
  // Validation runs before serialisation, so a map that breaks a rule keeps its old HASH and
  // nothing reaches the disk.
  if (!VARDANEMAPVALIDATEFORSAVE(map)) return false;
  std::vector<uint8_t> bytes;
  if (!VARDANEMAPWRITERSERIALIZE(map, bytes)) return false;
  ATOMICFILEOPTIONS options;
  options.KEEPBACKUP = true;
  options.UNIQUETEMPORARY = true;
  options.CHECK = mapReadsBack;
  // The check reads the map through this pointer, including the HASH just set, so the map must not
  // change until the write returns.
  options.CHECKCONTEXT = &map;
  return ATOMICFILEWRITEWITH(path, bytes.data(), bytes.size(), options, message);
}
