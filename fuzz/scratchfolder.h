// A folder of the fuzz target's own for the files it hands a reader that
// takes a path: made once, under TMPDIR (else /tmp), and removed with what it
// holds when the target ends normally; a target that stops on a finding
// leaves it for a look.
#pragma once
#include <stdlib.h>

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
