// The byte source of the earlier-game readers: the file system, or bytes in
// memory for the fuzz targets and benchmarks.
#include "maps/earlierfile.h"

#include <dirent.h>

#include "campaign/contentlibrary.h"
#include "common/ascii.h"
#include "common/atomicfile.h"
#include "common/bytecodec.h"

namespace {

bool realResolve(const std::string& name, std::string& path) {
  return CONTENTLIBRARYRESOLVEORIGINALFILE(name, path) != 0;
}

// The descriptor outlives the local reader: HANDLE carries it until CLOSE, so each successful open
// needs one close. The reset comes first, so a refused open leaves HANDLE at -1.
bool realOpen(const std::string& path, EARLIERFILE& file) {
  file = EARLIERFILE{};
  ATOMICFILEREADER reader;
  if (!ATOMICFILEOPENREAD(path, reader)) return false;
  file.HANDLE = reader.FD;
  file.SIZE = reader.SIZE;
  return true;
}

// No read position is kept between calls, so blocks may be read in any order. A closed file
// (HANDLE -1) is refused before the shared reader is called.
bool realReadAt(const EARLIERFILE& file, uint64_t offset, size_t size, uint8_t* out) {
  ATOMICFILEREADER reader;
  reader.FD = static_cast<int>(file.HANDLE);
  reader.SIZE = file.SIZE;
  return file.HANDLE >= 0 && ATOMICFILEREADAT(reader, offset, size, out);
}

void realClose(EARLIERFILE& file) {
  ATOMICFILEREADER reader;
  reader.FD = static_cast<int>(file.HANDLE);
  ATOMICFILECLOSEREAD(reader);
  file = EARLIERFILE{};
}

bool realList(const std::string& pattern, int64_t limit, std::vector<std::string>& names) {
  names.clear();
  const size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash);
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return false;
  // The limit is tested before each entry is fetched, so a limit of 0 answers true with an empty
  // list.
  while (static_cast<int64_t>(names.size()) < limit) {
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr) break;
    const std::string name(entry->d_name);
    // Hidden files and anything but a regular file are left out, as the
    // earlier game's own listing leaves out hidden files and folders.
    if (name.empty() || name.front() == '.' || !EARLIERFILENAMEMATCHES(pattern, name)) continue;
    if (!CONTENTLIBRARYFILEEXISTS(CONTENTLIBRARYJOINPATH(folder, name))) continue;
    names.push_back(name);
  }
  ::closedir(directory);
  return true;
}

const EARLIERFILESOURCE REALSOURCE = {realResolve, realOpen, realReadAt, realClose, realList};

// Borrowed from the caller and never freed here. There is one buffer for the whole source, so
// every open memory file reads the same bytes.
const uint8_t* memoryBytes = nullptr;
size_t memorySize = 0;

bool memoryResolve(const std::string& name, std::string& path) {
  path = name;
  return !name.empty();
}
bool memoryOpen(const std::string& path, EARLIERFILE& file) {
  file = EARLIERFILE{};
  if (path.empty()) return false;
  file.HANDLE = 0;
  file.SIZE = memorySize;
  return true;
}
bool memoryReadAt(const EARLIERFILE& file, uint64_t offset, size_t size, uint8_t* out) {
  // The offset is tested first so that the subtraction cannot wrap. With 10 bytes in memory,
  // offset 8 and size 2 pass, while size 3 fails because only 2 remain.
  if (file.HANDLE != 0 || offset > memorySize || memorySize - offset < size) return false;
  for (size_t k = 0; k < size; ++k) out[k] = memoryBytes[offset + k];
  return true;
}
void memoryClose(EARLIERFILE& file) { file = EARLIERFILE{}; }
bool memoryList(const std::string&, int64_t, std::vector<std::string>& names) {
  names.clear();
  return true;
}

const EARLIERFILESOURCE MEMORYSOURCE = {memoryResolve, memoryOpen, memoryReadAt, memoryClose, memoryList};

bool matchFrom(const std::string& p, size_t pi, const std::string& n, size_t ni) {
  while (pi < p.size()) {
    if (p[pi] == '*') {
      // The star is tried with every length from nothing to the whole rest. For "a*c" and "abbc"
      // it takes "", "b" and then "bb", after which "c" matches and the name ends.
      for (size_t k = ni; k <= n.size(); ++k)
        if (matchFrom(p, pi + 1, n, k)) return true;
      return false;
    }
    if (ni >= n.size()) return false;
    if (p[pi] != '?' && VDASCIIUPPER(p[pi]) != VDASCIIUPPER(n[ni])) return false;
    ++pi;
    ++ni;
  }
  // The pattern is used up, so bytes left in the name mean no match: "ab" does not match "abc".
  return ni == n.size();
}

}  // namespace

EARLIERFILESOURCE EARLIERFILESERVICE = REALSOURCE;

// The table is copied, so the caller's need not outlive the call. Switch only while no file is
// open, since a handle has meaning only to the source that opened it.
void EARLIERFILESETSOURCE(const EARLIERFILESOURCE* source) { EARLIERFILESERVICE = source ? *source : REALSOURCE; }

void EARLIERFILEUSEMEMORY(const uint8_t* bytes, size_t size) {
  memoryBytes = bytes;
  // A null pointer counts as an empty file whatever the size says, so no read can reach through
  // it.
  memorySize = bytes == nullptr ? 0 : size;
  EARLIERFILESERVICE = MEMORYSOURCE;
}

bool EARLIERFILENAMEMATCHES(const std::string& pattern, const std::string& name) {
  const size_t slash = pattern.rfind('/');
  const std::string filePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  return matchFrom(filePattern, 0, name, 0);
}

bool EARLIERFILEREADU(const EARLIERFILE& file, uint64_t offset, int width, uint64_t& value) {
  uint8_t bytes[2] = {};
  // The local buffer holds two bytes, so a larger width must be refused before the read.
  if (width < 1 || width > 2) return false;
  if (!EARLIERFILESERVICE.READAT(file, offset, static_cast<size_t>(width), bytes)) return false;
  value = BYTECODECLOADLE(bytes, width);
  return true;
}
