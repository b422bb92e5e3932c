// Outside bytes as a compiled help archive, through an in-memory file: open,
// then read every listed member. No crash, no sanitizer report; a refused
// open gives a null handle and a message; an open archive keeps every member
// inside its section; no read returns more than its limit or other than the
// member's length, and a failed read returns no bytes and a message.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/chmarchive.h"
#include "decodemark.h"

static const uint8_t* gData = nullptr;
static size_t gSize = 0;

static bool memoryOpen(const std::string&, ATOMICFILEREADER& reader) {
  reader.FD = 1000;  // never a real descriptor: nothing is closed
  reader.SIZE = gSize;
  return true;
}
static bool memoryRead(const ATOMICFILEREADER&, uint64_t offset, size_t size, uint8_t* out) {
  if (offset > gSize || size > gSize - offset) return false;
  std::memcpy(out, gData + offset, size);
  return true;
}
static void memoryClose(ATOMICFILEREADER&) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static const CHMARCHIVESEAM seam{memoryOpen, memoryRead, memoryClose, nullptr};
  CHMARCHIVE_SETSEAM(&seam);
  gData = data;
  gSize = size;
  std::string error;
  CHMARCHIVE* a = CHMARCHIVE_OPEN("fuzz.chm", error);
  if (a == nullptr) {
    if (error.empty()) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  if (!error.empty() || a->MEMBERCOUNT < 1 || a->MEMBERCOUNT > CHMARCHIVEMAXMEMBERS) std::abort();
  const int64_t limit = 1 << 18;
  std::vector<uint8_t> bytes;
  for (int64_t i = 0; i < a->MEMBERCOUNT; ++i) {
    const CHMARCHIVEENTRY& e = a->MEMBERS[i];
    const int64_t room = e.SECTION == 0 ? a->FILESIZE - a->CONTENTOFFSET : a->UNCOMPRESSEDLENGTH;
    if (e.OFFSET < 0 || e.LENGTH < 0 || e.OFFSET > room || e.LENGTH > room - e.OFFSET) std::abort();
    std::string name;
    int64_t section = 0;
    if (!CHMARCHIVE_GETMEMBERINFO(a, i, name, section) || name != e.NAME || section != e.SECTION) std::abort();
    const bool ok = CHMARCHIVE_READFILE(a, name, bytes, error, limit);
    if (ok && (static_cast<int64_t>(bytes.size()) > limit || !error.empty())) std::abort();
    if (ok && CHMARCHIVE_FINDENTRY(a, name) == i && static_cast<int64_t>(bytes.size()) != e.LENGTH) std::abort();
    if (!ok && (!bytes.empty() || error.empty())) std::abort();
  }
  CHMARCHIVE_CLOSE(a);
  CHMARCHIVE_SETSEAM(nullptr);
  return 0;
}
