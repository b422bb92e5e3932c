// The byte source under the earlier-game readers and the compatibility
// scenario's loader: how a file name is resolved, how a file is opened, read
// at a fixed offset and closed, and how a folder is listed for a pattern.
// The readers of this folder reach files only through it, so a fuzz target
// or a benchmark can hand them bytes in memory (EARLIERFILEUSEMEMORY) or
// count the opens, and no temporary file is needed.
//
// The real source resolves through the content library, opens regular files
// only (a pipe or a device of that name never makes a reader wait) and lists
// regular, visible files. A pattern is a folder, "/" and a file pattern in
// which "*" and "?" are wild; the file pattern matches without regard to
// case, since a player's "Data" folder may come from a file system that
// ignores case. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One open file: a handle the source gives meaning to and its size.
struct EARLIERFILE {
  int64_t HANDLE = -1;
  uint64_t SIZE = 0;
};

struct EARLIERFILESOURCE {
  // The content library's resolver: true with the path of an existing file.
  bool (*RESOLVE)(const std::string& name, std::string& path);
  // False leaves the file closed.
  bool (*OPEN)(const std::string& path, EARLIERFILE& file);
  // Exactly `size` bytes at `offset`; false when the file cannot supply them.
  bool (*READAT)(const EARLIERFILE& file, uint64_t offset, size_t size, uint8_t* out);
  void (*CLOSE)(EARLIERFILE& file);
  // The names (without their folder) of the listed files that match the
  // pattern, in listing order, at most `limit`; false when the folder
  // cannot be listed.
  bool (*LIST)(const std::string& pattern, int64_t limit, std::vector<std::string>& names);
};
extern EARLIERFILESOURCE EARLIERFILESERVICE;

// Installs a source (null: the real file system).
void EARLIERFILESETSOURCE(const EARLIERFILESOURCE* source);

// Installs a source in which every name resolves to itself and opens as the
// given bytes, which must outlive its use, and no folder lists anything.
void EARLIERFILEUSEMEMORY(const uint8_t* bytes, size_t size);

// The file pattern after the last "/" matched against a name, "*" any run of
// bytes, "?" one byte, letters without regard to case.
[[nodiscard]] bool EARLIERFILENAMEMATCHES(const std::string& pattern, const std::string& name);

// Reads an unsigned little-endian value of `width` bytes (1 or 2) at
// `offset`; false, `value` unchanged, when the bytes are not in the file.
[[nodiscard]] bool EARLIERFILEREADU(const EARLIERFILE& file, uint64_t offset, int width, uint64_t& value);
