// Content selection file bytes, as a player's folder may hold them, through
// the selection reader and the start-up read from a scratch file: no crash,
// no sanitizer report; the reader accepts exactly six bytes of "VDCO",
// version 1 and kind 0 or 1, gives that kind and leaves the kind as it was
// when it refuses; the start-up read falls back on the ".bak" (here a valid
// file of the other kind) and else on kind 1; and a kind the reader accepted
// saves back to the same six bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "campaign/contentlibrary.h"
#include "common/atomicfile.h"
#include "decodemark.h"
#include "scratchfolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64) return 0;
  const std::string path = FUZZSCRATCHFOLDER("contentselection") + "/vardane.cfg";
  const std::string backup = path + ".bak";
  if (!FUZZWRITEWHOLEFILE(path, data, size)) std::abort();
  std::remove(backup.c_str());

  const bool valid = size == 6 && std::memcmp(data, "VDCO", 4) == 0 && data[4] == 1 && data[5] <= 1;
  int64_t kind = 77;
  if ((CONTENTLIBRARYREADSELECTIONFILE(kind, path) != 0) != valid) std::abort();
  if (kind != (valid ? data[5] : 77)) std::abort();

  // Without a backup the start-up read gives the file's kind or the default.
  int64_t loaded = 77;
  if ((CONTENTLIBRARYLOADSELECTION(loaded, path) != 0) != valid) std::abort();
  if (loaded != (valid ? data[5] : CONTENTLIBRARYDEFAULTKIND)) std::abort();
  // A valid backup of kind 0 speaks only for a main file that is not valid.
  const uint8_t earlier[6] = {'V', 'D', 'C', 'O', 1, 0};
  if (!FUZZWRITEWHOLEFILE(backup, earlier, sizeof earlier)) std::abort();
  if (CONTENTLIBRARYLOADSELECTION(loaded, path) == 0 || loaded != (valid ? data[5] : 0)) std::abort();
  std::remove(backup.c_str());
  if (!valid) return 0;
  FUZZNOTEDECODED();

  const std::string saved = FUZZSCRATCHFOLDER("contentselection") + "/saved.cfg";
  if (CONTENTLIBRARYSAVESELECTION(kind, saved) == 0) std::abort();
  std::vector<uint8_t> bytes;
  if (!ATOMICFILEREAD(saved, 64, bytes) || bytes != std::vector<uint8_t>(data, data + size)) std::abort();
  std::remove(saved.c_str());
  std::remove((saved + ".bak").c_str());
  return 0;
}
