// Compatibility scenario: editing, validity, and its ".mvc" file.
#include "maps/clonescenario.h"

#include <cstring>
#include <vector>

#include "campaign/campaignsave.h"
#include "common/ascii.h"
#include "common/atomicfile.h"
#include "common/bytecodec.h"

namespace {

// loadFrom compares these four bytes and the version after them exactly, so a file with another
// version is refused outright.
constexpr char MAGIC[4] = {'M', 'V', 'C', '1'};
constexpr uint8_t VERSION = 1;
// Valid kind numbers run from 0 to 5, in memory and in the file alike.
constexpr int64_t KINDS = 6;  // ship, asteroid field, projectile, planet, starbase, neutron star
constexpr char ROBOTPREFIX[] = "Robot ";
// The prefix with its blank, without the terminating zero. It must change together with
// ROBOTPREFIX and the lower-case text in CLONESCENARIOOBJECTISROBOTCONTROLLED.
constexpr int64_t ROBOTPREFIXLENGTH = 6;

// The one index test of the editing calls; the second upper bound guards the array should
// OBJECTCOUNT be too large.
bool inUse(const CLONESCENARIO& scenario, int64_t i) {
  return i >= 0 && i < scenario.OBJECTCOUNT && i < CLONESCENARIOMAXOBJECTS;
}

// Counts bytes, not characters, and both ends are allowed.
bool lengthWithin(const std::string& text, int64_t low, int64_t high) {
  const auto n = static_cast<int64_t>(text.size());
  return n >= low && n <= high;
}

void emptyObject(CLONESCENARIOOBJECT& object) {
  object.NAME.clear();
  object.CODE.clear();
  object.KIND = WORLDKIND_SHIP;
  object.X = 0;
  object.Y = 0;
}

// The length takes one byte, so a text must not exceed 255 bytes if it is to be read back.
void appendText(std::vector<uint8_t>& bytes, const std::string& text) {
  BYTECODECAPPENDLE(bytes, text.size(), 1);
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// The layout must match loadFrom and CLONESCENARIOFILEREADOBJECT field by field. Coordinates take
// two bytes, low byte first, so 300 is stored as 2C 01; an object with code "CA" and name "Hood"
// takes 1 + 2 + 2 + 3 + 5 = 13 bytes. The scenario must have passed
// CLONESCENARIOFILESCENARIOISWRITABLE, since nothing is checked here.
std::vector<uint8_t> fileBytes(const CLONESCENARIO& scenario) {
  std::vector<uint8_t> bytes(MAGIC, MAGIC + 4);
  BYTECODECAPPENDLE(bytes, VERSION, 1);
  appendText(bytes, scenario.DESCRIPTION);
  BYTECODECAPPENDLE(bytes, static_cast<uint64_t>(scenario.OBJECTCOUNT), 1);
  for (int64_t i = 0; i < scenario.OBJECTCOUNT; ++i) {
    const CLONESCENARIOOBJECT& o = scenario.OBJECTS[i];
    BYTECODECAPPENDLE(bytes, static_cast<uint64_t>(o.KIND), 1);
    BYTECODECAPPENDLE(bytes, static_cast<uint64_t>(o.X), 2);
    BYTECODECAPPENDLE(bytes, static_cast<uint64_t>(o.Y), 2);
    appendText(bytes, o.CODE);
    appendText(bytes, o.NAME);
  }
  return bytes;
}

// The temporary file must hold exactly the bytes meant for it before it
// replaces the scenario saved last.
struct EXPECTEDFILE {
  // Borrowed from CLONESCENARIOSAVE, where the bytes outlive the write call that uses them.
  const std::vector<uint8_t>* BYTES;
};
bool fileReadsBack(const std::string& temporaryPath, void* context) {
  const std::vector<uint8_t>& expected = *static_cast<EXPECTEDFILE*>(context)->BYTES;
  std::vector<uint8_t> read;
  // The limit is one byte above the expected size, so that a file that is too long can be told
  // from an exact one.
  return ATOMICFILEREAD(temporaryPath, expected.size() + 1, read) && read == expected;
}

// Reads `length` bytes at the 1-based position when they lie in the file,
// and moves past them.
bool readAt(const EARLIERFILE& file, int64_t size, int64_t& position, int64_t length, uint8_t* out) {
  // The position moves only on success. A length of 0 succeeds without touching the file, which
  // lets an empty description load.
  if (!CLONESCENARIOFILECANREAD(position, length, size)) return false;
  const auto offset = static_cast<uint64_t>(position - 1);
  if (length > 0 && !EARLIERFILESERVICE.READAT(file, offset, static_cast<size_t>(length), out)) return false;
  position += length;
  return true;
}

// The text is sized before the bounds are checked, so `length` must already be known to be small
// and not negative; the callers take it from a single byte. After a failure the text is not
// usable.
bool readText(const EARLIERFILE& file, int64_t size, int64_t& position, int64_t length, std::string& text) {
  text.assign(static_cast<size_t>(length), '\0');
  return readAt(file, size, position, length, reinterpret_cast<uint8_t*>(text.data()));
}

// Expects a freshly emptied scenario and may leave it partly filled on failure; CLONESCENARIOLOAD
// sees to both.
bool loadFrom(CLONESCENARIO& scenario, const EARLIERFILE& file) {
  // Capped so that the signed position arithmetic holds for a huge reported size.
  const auto size = static_cast<int64_t>(file.SIZE < static_cast<uint64_t>(INT64_MAX) ? file.SIZE : INT64_MAX);
  int64_t position = 1;
  uint8_t head[5] = {};
  if (!readAt(file, size, position, 5, head)) return false;
  if (std::memcmp(head, MAGIC, 4) != 0 || head[4] != VERSION) return false;
  uint8_t length = 0;
  if (!readAt(file, size, position, 1, &length) || length > CLONESCENARIOMAXDESCRIPTION) return false;
  std::string description;
  if (!readText(file, size, position, length, description)) return false;
  uint8_t count = 0;
  if (!readAt(file, size, position, 1, &count) || count > CLONESCENARIOMAXOBJECTS) return false;
  if (!CLONESCENARIOSETDESCRIPTION(scenario, description)) return false;
  for (int64_t i = 0; i < count; ++i) {
    WORLDKIND kind = WORLDKIND_SHIP;
    int64_t x = 0, y = 0;
    std::string code, name;
    if (!CLONESCENARIOFILEREADOBJECT(file, size, position, kind, x, y, code, name)) return false;
    // Objects go through the same checks as in the editor, which also puts the code in upper case.
    // Starting from an empty scenario, each must land at its index in the file.
    if (CLONESCENARIOADDOBJECT(scenario, name, code, kind, x, y) != i) return false;
  }
  return true;
}

}  // namespace

// Empties the slots beyond the count as well, so a reused scenario carries nothing over.
void CLONESCENARIOINITIALIZE(CLONESCENARIO& scenario) {
  scenario.DESCRIPTION.clear();
  scenario.OBJECTCOUNT = 0;
  for (CLONESCENARIOOBJECT& object : scenario.OBJECTS) emptyObject(object);
}

// A text that is too long is refused, not cut, and the old one stays.
bool CLONESCENARIOSETDESCRIPTION(CLONESCENARIO& scenario, const std::string& text) {
  if (static_cast<int64_t>(text.size()) > CLONESCENARIOMAXDESCRIPTION) return false;
  scenario.DESCRIPTION = text;
  return true;
}

bool CLONESCENARIOSETOBJECTNAME(CLONESCENARIO& scenario, int64_t i, const std::string& name) {
  if (!inUse(scenario, i) || !lengthWithin(name, 1, CLONESCENARIOMAXNAME)) return false;
  scenario.OBJECTS[i].NAME = name;
  return true;
}

// Appends at the end, so earlier indices stay valid. Returns -1 with nothing changed when the
// scenario is full or a value is invalid. Coordinates have no upper limit here; the file's limit
// is applied when saving.
int64_t CLONESCENARIOADDOBJECT(CLONESCENARIO& scenario, const std::string& name, const std::string& code, WORLDKIND kind,
                               int64_t x, int64_t y) {
  if (scenario.OBJECTCOUNT < 0 || scenario.OBJECTCOUNT >= CLONESCENARIOMAXOBJECTS) return -1;
  if (!CLONESCENARIOOBJECTDATAISVALID(name, code, kind, x, y)) return -1;
  const int64_t i = scenario.OBJECTCOUNT;
  CLONESCENARIOOBJECT& object = scenario.OBJECTS[i];
  object.NAME = name;
  object.CODE = VDUPPER(code);
  object.KIND = kind;
  object.X = x;
  object.Y = y;
  scenario.OBJECTCOUNT += 1;
  return i;
}

bool CLONESCENARIOMOVEOBJECT(CLONESCENARIO& scenario, int64_t i, int64_t x, int64_t y) {
  if (!inUse(scenario, i) || x < 0 || y < 0) return false;
  scenario.OBJECTS[i].X = x;
  scenario.OBJECTS[i].Y = y;
  return true;
}

// Keeps the order by moving later objects down one slot, so an index held above i is off by one
// afterwards: removing 1 of 0 to 3 makes 2 into 1 and 3 into 2, and empties slot 3.
bool CLONESCENARIOREMOVEOBJECT(CLONESCENARIO& scenario, int64_t i) {
  if (!inUse(scenario, i)) return false;
  for (int64_t k = i; k + 1 < scenario.OBJECTCOUNT; ++k) scenario.OBJECTS[k] = scenario.OBJECTS[k + 1];
  scenario.OBJECTCOUNT -= 1;
  emptyObject(scenario.OBJECTS[scenario.OBJECTCOUNT]);
  return true;
}

// Compares squared distances, so no root is needed, and in double, so large coordinates do not
// overflow an integer. With radius 5 an object 3 across and 4 down is on the rim (25 against 25)
// and is found; radius 0 finds only an object exactly at the point. Of equally near objects the
// lowest index wins.
int64_t CLONESCENARIOFINDNEARESTOBJECT(const CLONESCENARIO& scenario, int64_t x, int64_t y, int64_t radius) {
  if (radius < 0) return -1;
  const double r = static_cast<double>(radius);
  double best = r * r;
  int64_t found = -1;
  for (int64_t i = 0; i < scenario.OBJECTCOUNT && i < CLONESCENARIOMAXOBJECTS; ++i) {
    const double dx = static_cast<double>(scenario.OBJECTS[i].X) - static_cast<double>(x);
    const double dy = static_cast<double>(scenario.OBJECTS[i].Y) - static_cast<double>(y);
    const double d = dx * dx + dy * dy;
    // The rim counts only while nothing nearer has been taken.
    if (d < best || (d == best && found < 0)) {
      best = d;
      found = i;
    }
  }
  return found;
}

// Robot control is kept in the name itself, not in a field, so renaming an object can switch it.
// Case does not matter but the blank does: "ROBOT Hood" counts, "Robots" does not.
bool CLONESCENARIOOBJECTISROBOTCONTROLLED(const CLONESCENARIO& scenario, int64_t i) {
  if (!inUse(scenario, i)) return false;
  const std::string& name = scenario.OBJECTS[i].NAME;
  if (static_cast<int64_t>(name.size()) < ROBOTPREFIXLENGTH) return false;
  std::string head = name.substr(0, ROBOTPREFIXLENGTH);
  for (char& c : head) c = VDASCIILOWER(c);
  return head == "robot ";
}

// An object already in the wanted state is a success and stays as it is, so the prefix is not
// added twice. A false result leaves the name unchanged.
bool CLONESCENARIOSETOBJECTROBOTCONTROLLED(CLONESCENARIO& scenario, int64_t i, bool robot) {
  if (!inUse(scenario, i)) return false;
  std::string& name = scenario.OBJECTS[i].NAME;
  const bool isRobot = CLONESCENARIOOBJECTISROBOTCONTROLLED(scenario, i);
  if (robot) {
    if (isRobot) return true;
    // The prefix counts towards the name limit; a name too long to take it is refused rather than
    // cut.
    if (static_cast<int64_t>(name.size()) + ROBOTPREFIXLENGTH > CLONESCENARIOMAXNAME) return false;
    name = ROBOTPREFIX + name;
    return true;
  }
  if (!isRobot) return true;
  if (static_cast<int64_t>(name.size()) == ROBOTPREFIXLENGTH) return false;  // nothing would be left
  name.erase(0, ROBOTPREFIXLENGTH);
  return true;
}

// Goes through the number so that editor and file reader share one range test.
bool CLONESCENARIOKINDISVALID(WORLDKIND kind) { return CLONESCENARIOFILEKINDISVALID(WORLDKINDNUMBER(kind)); }

// The rules for an object in memory. CLONESCENARIOADDOBJECT applies them on entry and the save
// check applies them again, because the fields can be written directly.
bool CLONESCENARIOOBJECTDATAISVALID(const std::string& name, const std::string& code, WORLDKIND kind, int64_t x,
                                    int64_t y) {
  return lengthWithin(name, 1, CLONESCENARIOMAXNAME) && lengthWithin(code, 1, CLONESCENARIOMAXCODE) &&
         CLONESCENARIOKINDISVALID(kind) && x >= 0 && y >= 0;
}

bool CLONESCENARIORUNTIMEOBJECTISVALID(const CLONESCENARIOOBJECT& object) {
  return CLONESCENARIOOBJECTDATAISVALID(object.NAME, object.CODE, object.KIND, object.X, object.Y);
}

// Adds the file's limits to those in memory: coordinates must fit the format's two-byte fields.
// The count is checked before the loop, which keeps the loop inside the array.
bool CLONESCENARIOFILESCENARIOISWRITABLE(const CLONESCENARIO& scenario) {
  if (static_cast<int64_t>(scenario.DESCRIPTION.size()) > CLONESCENARIOMAXDESCRIPTION) return false;
  if (scenario.OBJECTCOUNT < 0 || scenario.OBJECTCOUNT > CLONESCENARIOMAXOBJECTS) return false;
  for (int64_t i = 0; i < scenario.OBJECTCOUNT; ++i) {
    const CLONESCENARIOOBJECT& o = scenario.OBJECTS[i];
    if (!CLONESCENARIORUNTIMEOBJECTISVALID(o) || o.X > CLONESCENARIOMAXCOORDINATE || o.Y > CLONESCENARIOMAXCOORDINATE)
      return false;
  }
  return true;
}

bool CLONESCENARIOSAVE(const CLONESCENARIO& scenario, const std::string& path, std::string* message) {
  if (message != nullptr) message->clear();
  // Returns with an empty message here, so a caller cannot rely on a text after each failure.
  if (path.empty() || !CLONESCENARIOFILESCENARIOISWRITABLE(scenario)) return false;
  // The editor saves under "build", which a fresh installation lacks.
  if (CAMPAIGNSAVEENSUREPARENTDIRECTORY(path, message) == 0) return false;
  const std::vector<uint8_t> bytes = fileBytes(scenario);
  EXPECTEDFILE expected{&bytes};
  ATOMICFILEOPTIONS options;
  options.KEEPBACKUP = true;
  options.UNIQUETEMPORARY = true;
  // fileReadsBack gets the temporary file's path and compares its content with `expected`, which
  // must stay alive until the write returns.
  options.CHECK = fileReadsBack;
  options.CHECKCONTEXT = &expected;
  return ATOMICFILEWRITEWITH(path, bytes.data(), bytes.size(), options, message);
}

// The scenario is emptied before the file is opened, so its former content is lost even when the
// file is not found. A caller that wants to keep it must load into another one.
bool CLONESCENARIOLOAD(CLONESCENARIO& scenario, const std::string& path) {
  CLONESCENARIOINITIALIZE(scenario);
  if (path.empty()) return false;
  EARLIERFILE file;
  if (!EARLIERFILESERVICE.OPEN(path, file)) return false;
  const bool loaded = loadFrom(scenario, file);
  // Closed before the result is looked at, so a failed load does not leave the file open.
  EARLIERFILESERVICE.CLOSE(file);
  if (!loaded) CLONESCENARIOINITIALIZE(scenario);
  return loaded;
}

bool CLONESCENARIOFILECANREAD(int64_t position, int64_t length, int64_t size) {
  // Subtracts instead of adding position and length, which could overflow. With size 10, 3 bytes
  // at position 8 fit (7 <= 7) and at 9 do not (8 > 7); 0 bytes at position 11, just past the end,
  // are allowed.
  return position >= 1 && length >= 0 && size >= 0 && length <= size && position - 1 <= size - length;
}

// Reads through a copy of the position and into local values, so a false result leaves the
// position and the outputs as they were. The code is returned as stored, without a change of case.
bool CLONESCENARIOFILEREADOBJECT(const EARLIERFILE& file, int64_t size, int64_t& position, WORLDKIND& kind, int64_t& x,
                                 int64_t& y, std::string& code, std::string& name) {
  int64_t at = position;
  uint8_t head[6] = {};  // kind, x, y, code length
  WORLDKIND readKind = WORLDKIND_SHIP;
  // The fixed part is read in one go. Even the shortest object has 3 more bytes, so a file ending
  // within these 6 holds no complete object.
  if (!readAt(file, size, at, 6, head) || !CLONESCENARIOFILEKINDISVALID(head[0]) || !WORLDKINDFROMNUMBER(head[0], readKind))
    return false;
  const int64_t codeLength = head[5];
  std::string readCode, readName;
  if (codeLength < 1 || codeLength > CLONESCENARIOMAXCODE || !readText(file, size, at, codeLength, readCode))
    return false;
  uint8_t nameLength = 0;
  if (!readAt(file, size, at, 1, &nameLength) || nameLength < 1 || nameLength > CLONESCENARIOMAXNAME ||
      !readText(file, size, at, nameLength, readName))
    return false;
  // Nothing can fail from here on, so the outputs change together.
  kind = readKind;
  x = BYTECODECLOADU16LE(head + 1);
  y = BYTECODECLOADU16LE(head + 3);
  code = std::move(readCode);
  name = std::move(readName);
  position = at;
  return true;
}

// Takes a wide integer so that a raw file byte such as 200 is tested before it becomes a
// WORLDKIND.
bool CLONESCENARIOFILEKINDISVALID(int64_t byte) { return byte >= 0 && byte < KINDS; }
