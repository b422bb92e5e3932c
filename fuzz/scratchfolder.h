// A folder of the fuzz target's own for the files it hands a reader that
// takes a path: made once, under TMPDIR (else /tmp), and removed with what it
// holds when the target ends normally; a target that stops on a finding
// leaves it for a look.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string& fuzzScratchFolderPath() {
  static std::string path;
  return path;
}

inline const std::string& FUZZSCRATCHFOLDER(const char* name) {
  std::string& path = fuzzScratchFolderPath();
  if (!path.empty()) return path;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/vardane-" + name + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(fuzzScratchFolderPath(), ignored);
  });
  return path;
}

// Writes the bytes as the whole of the file at `path`; false when the file
// could not be made or written.
inline bool FUZZWRITEWHOLEFILE(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}
