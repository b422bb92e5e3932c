// Earlier-game scenario files: the header, record and slot readers and the
// whole-file load with its link repair.
#include "maps/earlierscenario.h"

#include <cstring>

#include "common/ascii.h"
#include "common/bytecodec.h"
#include "maps/clonepalette.h"
#include "rules/rules.h"

namespace {

// The first byte, 16, equals the number of characters that follow. The array also holds a
// terminating zero, which SIGNATURESIZE leaves out of the comparison.
constexpr char SIGNATURE[] = "\x10MV Scenario File";
constexpr size_t SIGNATURESIZE = 17;
constexpr uint64_t SHORTESTFILE = 514;  // a file must be longer than 513 bytes
constexpr uint64_t DESCRIPTIONLENGTHAT = 256;
// The length is one byte, so the longest text, 255 bytes, ends at offset 511, just before the
// object count.
constexpr uint64_t DESCRIPTIONAT = 257;
constexpr uint64_t COUNTAT = 512;
constexpr uint64_t FIRSTSLOTAT = 514;
constexpr uint64_t RECORDSIZE = 473;
constexpr uint64_t SUBTURNAT = 14824;
// A longer file has at least 14826 bytes, which covers both bytes of the subturn at 14824 and
// 14825.
constexpr uint64_t LONGESTWITHOUTSUBTURN = 14825;
constexpr int64_t SLOTS = 30;
constexpr size_t NAMESIZE = 20;

// Offsets within a record.
constexpr uint64_t NAMEAT = 2;
constexpr uint64_t CLASSAT = 22;
constexpr uint64_t CODELENGTHAT = 23;
constexpr uint64_t CODEAT = 24;
constexpr uint64_t SPEEDAT = 26;
constexpr uint64_t XAT = 28;
constexpr uint64_t YAT = 30;
constexpr uint64_t CELLSAT = 36;
constexpr uint64_t TRANSIENTAT = 259;  // damage, strength, link, distance, range
// The table begins right after the five 2-byte transient values (259 to 268) and has 120 bytes
// before the weapons at 389, room for twelve blocks.
constexpr uint64_t DEVICEAT = 269;
constexpr uint64_t DEVICESTRIDE = 10;
constexpr uint64_t WEAPONAT = 389;
constexpr uint64_t WEAPONSTRIDE = 14;
constexpr uint64_t LAUNCHERSIZE = 21;

// Keeps the sign of a stored word: the bytes FF FF give -1, not 65535. Positions are loaded
// without it because they are unsigned.
int16_t signed16(const uint8_t* p) { return static_cast<int16_t>(BYTECODECLOADU16LE(p)); }

// Closes the file when the reader leaves, whichever way it leaves.
struct OpenFile {
  EARLIERFILE FILE;
  bool OPEN = false;
  explicit OpenFile(const std::string& path) { OPEN = EARLIERFILESERVICE.OPEN(path, FILE); }
  ~OpenFile() {
    if (OPEN) EARLIERFILESERVICE.CLOSE(FILE);
  }
  // A copy would close the same handle a second time.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

bool readBytes(const EARLIERFILE& file, uint64_t offset, size_t size, uint8_t* out) {
  return EARLIERFILESERVICE.READAT(file, offset, size, out);
}

// A device block and a direct-weapon block open alike: the installed flag,
// the allocation, the second and third values, the damage and the
// reliability in their first nine bytes; only the name of the third value
// differs. Reads block `index` of the `count` blocks STRIDE bytes apart from
// `at` within the record at `base` into `b`, and that opening into `entry`;
// false for an index outside the table or a block not in the file.
template <typename ENTRY, uint64_t STRIDE>
bool readCommonBlock(const EARLIERFILE& file, uint64_t base, uint64_t at, int64_t count, int64_t index,
                     int16_t ENTRY::*third, ENTRY& entry, uint8_t (&b)[STRIDE]) {
  // Cleared before any test, so a refused index or a failed read leaves the defaults and not the
  // values of an earlier block.
  entry = ENTRY{};
  if (index < 0 || index >= count) return false;
  // STRIDE comes from the size of the caller's buffer, so one number sets both the spacing and the
  // bytes read. The caller takes its remaining fields from `b` afterwards.
  if (!readBytes(file, base + at + STRIDE * static_cast<uint64_t>(index), STRIDE, b)) return false;
  entry.INSTALLED = b[0];
  entry.ALLOCATED = signed16(b + 1);
  entry.ENERGY = signed16(b + 3);
  entry.*third = signed16(b + 5);
  entry.DAMAGE = b[7];
  entry.RELIABILITY = b[8];
  return true;
}

void clearPreview(SCENARIOOBJECTPREVIEW& preview) {
  preview.NAME.clear();
  preview.CLASSCHAR = 0;
  preview.TEMPLATECODE.clear();
  preview.SPEED = 0;
  preview.X = 0;
  preview.Y = 0;
  std::memset(preview.TERRAINCELLS, 0, sizeof preview.TERRAINCELLS);
  SCENARIOSHIPPROFILEINITIALIZE(preview.SHIPPROFILE);
  preview.TEMPORARY = SCENARIOTEMPORARYRECORD{};
}

void clearMetadata(SCENARIOMETADATA& metadata) {
  metadata.DESCRIPTION.clear();
  metadata.OBJECTCOUNT = 0;
  metadata.HASSAVEDSUBTURN = 0;
  metadata.SAVEDSUBTURN = 0;
}

// The record form (i below the object count) and the slot form (any of the
// thirty slots) of the record reader.
bool SCENARIOREADOBJECTPREVIEWINTERNAL(const std::string& name, int64_t i, bool slot, SCENARIOOBJECTPREVIEW& preview) {
  // The preview is emptied here and filled only after every read has succeeded, so a failure never
  // leaves half a record.
  clearPreview(preview);
  SCENARIOMETADATA metadata;
  // Checks the signature and supplies the count that bounds the record form. It opens and closes
  // the file by itself, before the open below.
  if (!SCENARIOREADMETADATA(name, metadata)) return false;
  std::string path;
  if (!EARLIERFILESERVICE.RESOLVE(name, path)) return false;
  // With 5 objects, index 7 is refused in the record form but accepted in the slot form, which can
  // thus reach a stale record behind the active ones.
  if (i < 0 || i >= SLOTS || (!slot && i >= metadata.OBJECTCOUNT)) return false;
  OpenFile open(path);
  if (!open.OPEN) return false;
  // Slots have a fixed size, so slot 2 starts at 514 + 2 * 473 = 1460.
  const uint64_t base = FIRSTSLOTAT + RECORDSIZE * static_cast<uint64_t>(i);
  // Two bytes beyond the end of the slot, as the earlier game asks.
  if (open.FILE.SIZE < base + RECORDSIZE + 2) return false;

  // 32 bytes, up to the last byte of y at offset 31, fetched in one read.
  uint8_t head[SPEEDAT + 6] = {};  // name, class, code length, code, speed, x, y
  if (!readBytes(open.FILE, base, sizeof head, head)) return false;
  const uint8_t codeLength = head[CODELENGTHAT];
  if (codeLength == 0 || codeLength > 2) return false;
  const char code[2] = {static_cast<char>(head[CODEAT]), static_cast<char>(head[CODEAT + 1])};
  SCENARIOTEMPORARYRECORD temporary;
  // The kind is decided from the code as stored, before the upper-casing below; the comparison is
  // with lower-case codes and would fail on the converted text.
  temporary.KIND = SCENARIOTEMPORARYKINDFORCONFIGURATION(code, codeLength);
  if (temporary.KIND != SCENARIOTEMPORARY_NONE) {
    uint8_t values[10] = {};
    if (!readBytes(open.FILE, base + TRANSIENTAT, sizeof values, values)) return false;
    temporary.DAMAGE = signed16(values);
    temporary.STRENGTH = signed16(values + 2);
    temporary.LINK = signed16(values + 4);
    // A provisional target: the link as stored, which the link repair of the world load may
    // replace. Owner 0 means none yet, as owners are numbered from 1.
    temporary.TARGET = temporary.LINK;
    temporary.OWNER = 0;
    temporary.DISTANCE = signed16(values + 6);
    temporary.RANGE = signed16(values + 8);
  }
  SCENARIOSHIPPROFILE profile;
  if (!SCENARIOREADSHIPPROFILE(open.FILE, base, profile)) return false;
  uint8_t cells[TERRAINCELLCOUNT] = {};
  if (!readBytes(open.FILE, base + CELLSAT, sizeof cells, cells)) return false;

  // The name fills a fixed field of 20 bytes. Only trailing spaces are cut, so inner and leading
  // ones stay, and a field of spaces alone gives an empty name.
  std::string stored(reinterpret_cast<const char*>(head + NAMEAT), NAMESIZE);
  const size_t last = stored.find_last_not_of(' ');
  preview.NAME = last == std::string::npos ? std::string() : stored.substr(0, last + 1);
  preview.CLASSCHAR = head[CLASSAT];
  // The class character is put before the one or two code characters: 'A' and "b1" give "AB1".
  // CLASSCHAR itself keeps the stored case.
  preview.TEMPLATECODE = VDUPPER(std::string(1, static_cast<char>(head[CLASSAT])) + std::string(code, codeLength));
  preview.SPEED = signed16(head + SPEEDAT);
  preview.X = BYTECODECLOADU16LE(head + XAT);
  preview.Y = BYTECODECLOADU16LE(head + YAT);
  for (int k = 0; k < TERRAINCELLCOUNT; ++k) preview.TERRAINCELLS[k] = cells[k] != 0 ? 1 : 0;
  preview.SHIPPROFILE = profile;
  preview.TEMPORARY = temporary;
  return true;
}

// The square orders distances as the distance itself would, so the nearest object is found without
// a root.
double squaredDistance(const WORLDOBJECT& a, const WORLDOBJECT& b) {
  const double dx = a.X - b.X, dy = a.Y - b.Y;
  return dx * dx + dy * dy;
}

// Expects a freshly initialized world, since each object's index in the world must equal its
// record number. On failure the objects added so far remain, and the caller must clear them.
bool loadObjects(SCENARIOWORLDSTATE& world, const std::string& name, int64_t count) {
  SCENARIOOBJECTPREVIEW preview;
  for (int64_t i = 0; i < count; ++i) {
    if (!SCENARIOREADOBJECTPREVIEW(name, i, preview)) return false;
    const WORLDKIND kind = SCENARIOWORLDKINDFORPREVIEW(preview);
    WORLDOBJECT object;
    object.KIND = kind;
    object.X = static_cast<double>(preview.X);
    object.Y = static_cast<double>(preview.Y);
    if (WORLDADDOBJECT(world.WORLD, object) != i) return false;
    world.NAMES[i] = preview.NAME;
    world.TEMPLATECODES[i] = preview.TEMPLATECODE;
    world.CLASSCHARS[i] = preview.CLASSCHAR;
    world.ROBOTCONTROLLED[i] = SCENARIOWORLDNAMEMARKSROBOT(preview.NAME) ? -1 : 0;
    world.SPEEDS[i] = preview.SPEED;
    world.ORIGINALRECORD[i] = -1;
    world.TEMPORARYRECORDS[i] = preview.TEMPORARY;
    world.STABLEIDS[i] = i + 1;
    std::memcpy(world.TERRAINCELLS[i], preview.TERRAINCELLS, sizeof preview.TERRAINCELLS);
    // The cells are copied for every kind, but this flag is set only for asteroids and planets;
    // test it before using them.
    world.HASTERRAINCELLS[i] = kind == WORLDKIND_ASTEROIDS || kind == WORLDKIND_PLANET ? -1 : 0;
    if (kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE) {
      world.SHIPPROFILES[i] = preview.SHIPPROFILE;
      world.HASSHIPPROFILE[i] = -1;
    }
    world.OBJECTCOUNT += 1;
  }
  // A second pass, because a link may name a later record and an owner may stand behind its mine.
  // Both searches need all objects in place and the final object count.
  for (int64_t i = 0; i < count; ++i) {
    if (!SCENARIOWORLDRESOLVECOMPACTEDLINK(world, name, i)) return false;
    if (!SCENARIOWORLDINFERHAZARDOWNER(world, i)) return false;
  }
  return true;
}

}  // namespace

bool SCENARIOREADMETADATA(const std::string& name, SCENARIOMETADATA& metadata) {
  clearMetadata(metadata);
  std::string path;
  if (!EARLIERFILESERVICE.RESOLVE(name, path)) return false;
  OpenFile open(path);
  if (!open.OPEN) return false;
  // From here the first 514 bytes are known to exist, which covers the signature, the longest
  // description and the object count.
  if (open.FILE.SIZE < SHORTESTFILE) return false;
  uint8_t signature[SIGNATURESIZE] = {};
  if (!readBytes(open.FILE, 0, SIGNATURESIZE, signature) || std::memcmp(signature, SIGNATURE, SIGNATURESIZE) != 0)
    return false;
  uint64_t length = 0, count = 0, subturn = 0;
  if (!EARLIERFILEREADU(open.FILE, DESCRIPTIONLENGTHAT, 1, length)) return false;
  std::string description(static_cast<size_t>(length), '\0');
  auto* text = reinterpret_cast<uint8_t*>(description.data());
  if (length != 0 && !readBytes(open.FILE, DESCRIPTIONAT, description.size(), text)) return false;
  if (!EARLIERFILEREADU(open.FILE, COUNTAT, 2, count)) return false;
  const bool hasSubturn = open.FILE.SIZE > LONGESTWITHOUTSUBTURN;
  if (hasSubturn && !EARLIERFILEREADU(open.FILE, SUBTURNAT, 2, subturn)) return false;
  // Checked while the values are still wide, before the narrowing below. A file without a subturn
  // passes with 0. The metadata is filled only after this last test.
  if (count > static_cast<uint64_t>(SCENARIOFILEMAXOBJECTS) || subturn > static_cast<uint64_t>(SCENARIOFILEMAXSUBTURN))
    return false;
  metadata.DESCRIPTION = std::move(description);
  metadata.OBJECTCOUNT = static_cast<uint16_t>(count);
  // Flags are stored as -1 for yes and 0 for no, here and in the world record.
  metadata.HASSAVEDSUBTURN = hasSubturn ? -1 : 0;
  metadata.SAVEDSUBTURN = static_cast<uint16_t>(subturn);
  return true;
}

bool SCENARIOREADOBJECTPREVIEW(const std::string& name, int64_t i, SCENARIOOBJECTPREVIEW& preview) {
  return SCENARIOREADOBJECTPREVIEWINTERNAL(name, i, false, preview);
}

bool SCENARIOREADOBJECTSLOTPREVIEW(const std::string& name, int64_t i, SCENARIOOBJECTPREVIEW& preview) {
  return SCENARIOREADOBJECTPREVIEWINTERNAL(name, i, true, preview);
}

// `base` is the file offset of the record, not of the table. The shared reader fills the first
// nine bytes' fields, which leaves only the rating in byte 9.
bool SCENARIOREADCOMMONDEVICEPROFILE(const EARLIERFILE& file, uint64_t base, int64_t j, SCENARIOPROFILEDEVICE& entry) {
  uint8_t b[DEVICESTRIDE] = {};
  if (!readCommonBlock(file, base, DEVICEAT, SCENARIOPROFILEDEVICES, j, &SCENARIOPROFILEDEVICE::UNITS, entry, b))
    return false;
  entry.RATING = b[9];
  return true;
}

bool SCENARIOREADCOMMONWEAPONPROFILE(const EARLIERFILE& file, uint64_t base, int64_t w, SCENARIOPROFILEWEAPON& entry) {
  uint8_t b[WEAPONSTRIDE] = {};
  // The member pointer sends the third value of the shared opening to FIRSTVALUE; for a device the
  // same bytes go to UNITS.
  if (!readCommonBlock(file, base, WEAPONAT, SCENARIOPROFILEWEAPONS, w, &SCENARIOPROFILEWEAPON::FIRSTVALUE, entry, b))
    return false;
  entry.UNITS = signed16(b + 9);
  entry.SPARE = signed16(b + 11);
  entry.PERCENT = b[13];
  return true;
}

// `position` counts from the start of the record, so one reader serves both launchers. Their
// layout has two payload values before the damage byte, so the shared block reader does not fit.
bool SCENARIOREADSPECIALWEAPONPROFILE(const EARLIERFILE& file, uint64_t base, uint64_t position,
                                      SCENARIOPROFILELAUNCHER& entry) {
  entry = SCENARIOPROFILELAUNCHER{};
  uint8_t b[LAUNCHERSIZE] = {};
  if (!readBytes(file, base + position, sizeof b, b)) return false;
  entry.INSTALLED = b[0];
  entry.ALLOCATED = signed16(b + 1);
  entry.ENERGY = signed16(b + 3);
  entry.PAYLOADDAMAGE = signed16(b + 5);
  entry.PAYLOADSTRENGTH = signed16(b + 7);
  entry.DAMAGE = b[9];
  entry.RELIABILITY = b[10];
  entry.UNITS = signed16(b + 11);
  entry.CAPACITY = b[13];
  // Bytes 14 to 16 of the block are read but not kept, hence the step from 13 to 17.
  entry.SPEED = signed16(b + 17);
  entry.ENDURANCE = signed16(b + 19);
  return true;
}

bool SCENARIOREADSHIPPROFILE(const EARLIERFILE& file, uint64_t base, SCENARIOSHIPPROFILE& profile) {
  SCENARIOSHIPPROFILEINITIALIZE(profile);
  // Read aside and copied only when complete: if one block fails, the caller keeps an initialized
  // profile without mixed values. `ok` also stops the loops at the first failure.
  SCENARIOSHIPPROFILE read;
  bool ok = true;
  for (int64_t j = 0; ok && j < SCENARIOPROFILEDEVICES; ++j)
    ok = SCENARIOREADCOMMONDEVICEPROFILE(file, base, j, read.DEVICES[j]);
  for (int64_t w = 0; ok && w < SCENARIOPROFILEWEAPONS; ++w)
    ok = SCENARIOREADCOMMONWEAPONPROFILE(file, base, w, read.WEAPONS[w]);
  ok = ok && SCENARIOREADSPECIALWEAPONPROFILE(file, base, SCENARIORECORDPLASMAAT, read.PLASMA);
  ok = ok && SCENARIOREADSPECIALWEAPONPROFILE(file, base, SCENARIORECORDSEEKERAT, read.SEEKER);
  if (ok) profile = read;
  return ok;
}

int64_t SCENARIOTEMPORARYKINDFORCONFIGURATION(const char* code, int64_t length) {
  // Takes the code without its class character, so the length must be exactly 2. The test also
  // guarantees the two bytes read below.
  if (code == nullptr || length != 2) return SCENARIOTEMPORARY_NONE;
  const std::string c(code, 2);
  if (c == "dr") return SCENARIOTEMPORARY_DRONE;
  if (c == "pl") return SCENARIOTEMPORARY_PLASMA;
  if (c == "mn") return SCENARIOTEMPORARY_MINE;
  if (c == "ew") return SCENARIOTEMPORARY_POD;
  return SCENARIOTEMPORARY_NONE;
}

WORLDKIND SCENARIOWORLDKINDFORPREVIEW(const SCENARIOOBJECTPREVIEW& preview) {
  // The temporary kind goes first; the palette is asked only about objects that are not temporary.
  if (preview.TEMPORARY.KIND != SCENARIOTEMPORARY_NONE) return WORLDKIND_PROJECTILE;
  // The palette's table of kinds by code serves the scenario files too.
  return CLONESCENARIOPALETTEKINDFORASSET(preview.TEMPLATECODE);
}

// The space belongs to the mark: "ROBOT Scout" counts in any mix of case, "Robotic" does not.
bool SCENARIOWORLDNAMEMARKSROBOT(const std::string& name) {
  if (name.size() < 6) return false;
  std::string head = name.substr(0, 6);
  for (char& c : head) c = VDASCIILOWER(c);
  return head == "robot ";
}

// Tells whether an active object is still the one a stale slot describes. Speed, cells and profile
// are not compared. Exact comparison of the positions works because whole numbers from 0 to 65535
// convert to double without rounding.
bool SCENARIOWORLDPREVIEWMATCHESACTIVEOBJECT(const SCENARIOWORLDSTATE& world, int64_t j,
                                             const SCENARIOOBJECTPREVIEW& preview) {
  if (j < 0 || j >= world.OBJECTCOUNT || j >= SCENARIOMAXOBJECTS) return false;
  const WORLDOBJECT& object = world.WORLD.OBJECTS[j];
  return world.NAMES[j] == preview.NAME && world.TEMPLATECODES[j] == preview.TEMPLATECODE &&
         world.CLASSCHARS[j] == preview.CLASSCHAR && world.TEMPORARYRECORDS[j].KIND == preview.TEMPORARY.KIND &&
         object.X == static_cast<double>(preview.X) && object.Y == static_cast<double>(preview.Y);
}

bool SCENARIOWORLDRESOLVECOMPACTEDLINK(SCENARIOWORLDSTATE& world, const std::string& name, int64_t i) {
  if (i < 0 || i >= world.OBJECTCOUNT || i >= SCENARIOMAXOBJECTS) return false;
  SCENARIOTEMPORARYRECORD& temporary = world.TEMPORARYRECORDS[i];
  // Other kinds have no target to repair, so they succeed unchanged.
  if (temporary.KIND != SCENARIOTEMPORARY_DRONE && temporary.KIND != SCENARIOTEMPORARY_PLASMA) return true;
  // Links are numbered from 1, so 0 and 31 are refused, and with them the whole load.
  if (temporary.LINK < 1 || temporary.LINK > SLOTS) return false;
  // A link within the count is taken as it stands. With 5 objects, link 3 gives target 3 and link
  // 8 goes on to the search below.
  if (temporary.LINK <= world.OBJECTCOUNT) {
    temporary.TARGET = temporary.LINK;
    return true;
  }
  // The records were closed up since the link was stored: the target is the
  // one object still equal to the stale record in the linked slot.
  SCENARIOOBJECTPREVIEW stale;
  // The slot index is one less than the link: link 8 reads slot 7. If that record equals the
  // object at index 2, the target becomes 3.
  if (!SCENARIOREADOBJECTSLOTPREVIEW(name, temporary.LINK - 1, stale)) return false;
  int64_t found = -1;
  for (int64_t j = 0; j < world.OBJECTCOUNT; ++j) {
    if (j == i || !SCENARIOWORLDPREVIEWMATCHESACTIVEOBJECT(world, j, stale)) continue;
    // Two equal candidates leave the target undecided, so the load fails rather than pick one.
    // Skipping `i` above keeps a projectile from targeting itself.
    if (found >= 0) return false;
    found = j;
  }
  if (found < 0) return false;
  temporary.TARGET = static_cast<int16_t>(found + 1);
  return true;
}

// The file's record gives a mine or pod no owner, so the nearest ship or starbase with the same
// class character is taken. Other kinds succeed unchanged.
bool SCENARIOWORLDINFERHAZARDOWNER(SCENARIOWORLDSTATE& world, int64_t i) {
  if (i < 0 || i >= world.OBJECTCOUNT || i >= SCENARIOMAXOBJECTS) return false;
  SCENARIOTEMPORARYRECORD& temporary = world.TEMPORARYRECORDS[i];
  if (temporary.KIND != SCENARIOTEMPORARY_MINE && temporary.KIND != SCENARIOTEMPORARY_POD) return true;
  int64_t owner = -1;
  double best = 0.0;
  for (int64_t j = 0; j < world.OBJECTCOUNT; ++j) {
    const WORLDKIND kind = world.WORLD.OBJECTS[j].KIND;
    if ((kind != WORLDKIND_SHIP && kind != WORLDKIND_STARBASE) || world.CLASSCHARS[j] != world.CLASSCHARS[i]) continue;
    const double d = squaredDistance(world.WORLD.OBJECTS[j], world.WORLD.OBJECTS[i]);
    // The first candidate is always accepted, as `best` holds nothing yet. The strict comparison
    // then keeps the lower index on equal distance.
    if (owner < 0 || d < best) {
      owner = j;
      best = d;
    }
  }
  // A mine or pod without a ship or starbase of its class character makes the load fail.
  if (owner < 0) return false;
  temporary.OWNER = static_cast<int16_t>(owner + 1);
  return true;
}

bool SCENARIOWORLDLOAD(SCENARIOWORLDSTATE& world, const std::string& name) {
  // The caller's world is cleared before the file is looked at, so its former content is lost even
  // when the load fails.
  SCENARIOWORLDINITIALIZE(world);
  SCENARIOMETADATA metadata;
  if (!SCENARIOREADMETADATA(name, metadata) || static_cast<int64_t>(metadata.OBJECTCOUNT) > SCENARIOFILEMAXOBJECTS)
    return false;
  world.HASSAVEDSUBTURN = metadata.HASSAVEDSUBTURN;
  world.SAVEDSUBTURN = metadata.SAVEDSUBTURN;
  if (!loadObjects(world, name, metadata.OBJECTCOUNT)) {
    // Drops the objects and the subturn taken over before the failure, so a failed load leaves an
    // initialized world.
    SCENARIOWORLDINITIALIZE(world);
    return false;
  }
  return true;
}
