// Earlier-game ship files: the class code and the stat readers.
#include "maps/earliership.h"

#include "common/ascii.h"
#include "maps/earlierfile.h"
#include "maps/earlierscenario.h"

namespace {

constexpr uint8_t LEADBYTE0 = 1;
constexpr uint8_t LEADBYTE1 = 20;
// The code length at 23 and the two code bytes at 24 and 25 follow the class character directly,
// so one four-byte read from here fetches the whole code.
constexpr uint64_t CLASSAT = 22;

// Checks the file, then reads one block of it through `read`, which is
// given the open file; the caller clears what the class does not carry.
template <typename Entry, typename Read>
bool readStats(const std::string& name, Entry& out, Read read) {
  // Cleared before the first check, so a refusal further down cannot leave values of an earlier
  // call in the output.
  out = Entry{};
  SHIPASSETMETADATA metadata;
  // Called for its checks of size, lead bytes and code length; the class code it returns is not
  // used here. It closes the file again, so the file is opened a second time below.
  if (!SHIPASSETREADMETADATA(name, metadata)) return false;
  std::string path;
  if (!SHIPASSETRESOLVEPATH(name, path)) return false;
  EARLIERFILE file;
  if (!EARLIERFILESERVICE.OPEN(path, file)) return false;
  Entry entry{};
  const bool ok = read(file, entry);
  // Closed before the result is looked at, so a failed block read does not leave the file open.
  EARLIERFILESERVICE.CLOSE(file);
  if (!ok) return false;
  // The energy allocation and the condition damage belong to a ship in play.
  entry.ALLOCATED = 0;
  entry.DAMAGE = 0;
  out = entry;
  return true;
}

}  // namespace

bool SHIPASSETRESOLVEPATH(const std::string& name, std::string& path) {
  path.clear();
  return EARLIERFILESERVICE.RESOLVE(name, path);
}

bool SHIPASSETREADMETADATA(const std::string& name, SHIPASSETMETADATA& metadata) {
  metadata.CLASSCODE.clear();
  std::string path;
  if (!SHIPASSETRESOLVEPATH(name, path)) return false;
  EARLIERFILE file;
  if (!EARLIERFILESERVICE.OPEN(path, file)) return false;
  uint8_t lead[2] = {}, code[4] = {};  // class character, code length, two code bytes
  // The size is tested first, so nothing is read from a file of another length. The outcome is
  // kept in a variable so that the close below runs either way.
  const bool read = file.SIZE == SHIPASSETFILESIZE && EARLIERFILESERVICE.READAT(file, 0, 2, lead) &&
                    EARLIERFILESERVICE.READAT(file, CLASSAT, 4, code);
  EARLIERFILESERVICE.CLOSE(file);
  if (!read || lead[0] != LEADBYTE0 || lead[1] != LEADBYTE1) return false;
  const uint8_t length = code[1];
  // This limit also bounds the loop below: with length 2 it reads code[2] and code[3], the last
  // element.
  if (length == 0 || length > 2) return false;
  // Class character F with length 2 and the bytes c and a gives "FCA"; with length 1 the second
  // byte is ignored and the result is "FC".
  std::string classCode(1, static_cast<char>(code[0]));
  for (uint8_t k = 0; k < length; ++k) classCode.push_back(static_cast<char>(code[2 + k]));
  metadata.CLASSCODE = VDUPPER(classCode);
  return true;
}

bool SHIPASSETREADCOMMONDEVICESTATS(const std::string& name, int64_t j, SCENARIOPROFILEDEVICE& out) {
  out = SCENARIOPROFILEDEVICE{};
  if (j < 0 || j >= SCENARIOPROFILEDEVICES) return false;
  return readStats(name, out, [j](const EARLIERFILE& f, SCENARIOPROFILEDEVICE& e) {
    // Base 0, because a ship file is a single record that starts at the beginning of the file.
    return SCENARIOREADCOMMONDEVICEPROFILE(f, 0, j, e);
  });
}

bool SHIPASSETREADCOMMONWEAPONSTATS(const std::string& name, int64_t w, SCENARIOPROFILEWEAPON& out) {
  out = SCENARIOPROFILEWEAPON{};
  if (w < 0 || w >= SCENARIOPROFILEWEAPONS) return false;
  return readStats(name, out, [w](const EARLIERFILE& f, SCENARIOPROFILEWEAPON& e) {
    return SCENARIOREADCOMMONWEAPONPROFILE(f, 0, w, e);
  });
}

bool SHIPASSETREADPLASMAWEAPONSTATS(const std::string& name, SCENARIOPROFILELAUNCHER& out) {
  return readStats(name, out, [](const EARLIERFILE& f, SCENARIOPROFILELAUNCHER& e) {
    return SCENARIOREADSPECIALWEAPONPROFILE(f, 0, SCENARIORECORDPLASMAAT, e);
  });
}

bool SHIPASSETREADSEEKERWEAPONSTATS(const std::string& name, SCENARIOPROFILELAUNCHER& out) {
  return readStats(name, out, [](const EARLIERFILE& f, SCENARIOPROFILELAUNCHER& e) {
    return SCENARIOREADSPECIALWEAPONPROFILE(f, 0, SCENARIORECORDSEEKERAT, e);
  });
}
